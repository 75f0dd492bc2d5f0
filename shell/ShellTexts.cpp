/*
 * Supplies the shell's visible wording in six languages. Two tables pair a control id with its
 * captions, the Texts6 constants hold the messages, and two functions return a language's own name
 * and a month's abbreviation. Position decides the language throughout: Spanish 0, English 1,
 * French 2, German 3, Italian 4, Dutch 5, so a text in the wrong place compiles and then appears
 * in the wrong language. The data is read-only, and only the month lookup reads shared state,
 * g_language. The header has to stay included, because its extern declarations give these const
 * objects external linkage.
 */
#include "shell/ShellTexts.h"

#include "platform/io/Encoding.h"
#include "platform/ui/Afx.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/RunMode.h"

// Texts6 holds cp1252: every literal with letters outside ASCII goes through W().

const std::vector<MainCaption> kMainCaptions = {
    {IDC_GROUP_ADDRESS,
     {W("Dirección para comunicaciones"), "Address for communications", "Adresse de communication",
      "Kommunikationsadresse", "Indirizzo per le comunicazioni", "Communicatieadres"}},
    {IDC_GROUP_DEVICE,
     {"Estado del dispositivo", "Device state", W("État de l'appareil"), W("Gerätezustand"),
      "Stato del dispositivo", "Apparaatstatus"}},
    {IDC_GROUP_PROJECT,
     {"Proyecto activo", "Active project", "Projet actif", "Aktives Projekt", "Progetto attivo",
      "Actief project"}},
    {IDC_AUTOSEARCH,
     {W("Autobúsqueda COMM"), "Autosearch COMM", "Recherche auto COMM", "COMM automatisch suchen",
      "Ricerca automatica COMM", "COMM automatisch zoeken"}},
    {IDC_USE_IP,
     {"Usar IP       ( URL o dir. IP)", "Use IP       ( URL or IP add)",
      "Utiliser IP       ( URL ou adr. IP)", "IP verwenden       ( URL oder IP-Adr.)",
      "Usa IP       ( URL o ind. IP)", "IP gebruiken       ( URL of IP-adres)"}},
    {IDC_AUTO_DETECT,
     {"Autodetectar", "Auto detect", W("Détection auto"), "Automatisch erkennen", "Rilevamento automatico",
      "Automatisch detecteren"}},
    {IDC_NO_AUTO_UPDATE,
     {W("Sin actualización automática"), "No auto update", W("Pas de mise à jour auto"),
      "Keine automatische Aktualisierung", "Nessun aggiornamento automatico", "Geen automatische update"}},
    {IDC_COMM_LOCK,
     {"Bloquear COMM #", "Lock COMM #", "Verrouiller COMM #", "COMM # sperren", "Blocca COMM #",
      "COMM # vergrendelen"}},
    {IDC_MENU_OPERATE, {"Mando", "Command", "Commande", "Bedienen", "Comando", "Bediening"}},
    {IDC_MENU_VIEW,
     {"Ver estado", "View status", W("Voir l'état"), "Status anzeigen", "Visualizza stato",
      "Status bekijken"}},
    {IDC_MENU_LABELS, {"Etiquetas", "Lablels", W("Étiquettes"), "Bezeichnungen", "Etichette", "Labels"}},
    {IDC_MENU_SCHEDULES, {"Horarios", "Schedules", "Horaires", W("Zeitpläne"), "Orari", "Schema's"}},
    {IDC_MENU_TRENDS, {W("Gráficas"), "Trends", "Tendances", "Trends", "Andamenti", "Trends"}},
    {IDC_MENU_WEB, {"Servidor web", "Web server", "Serveur web", "Webserver", "Server web", "Webserver"}},
    {IDC_MENU_PLC,
     {"Programa PLC", "PLC program", "Programme PLC", "SPS-Programm", "Programma PLC", "PLC-programma"}},
    {IDC_MENU_SETUP,
     {W("Ajuste de parámetros"), "Parameter setup", W("Réglage des paramètres"), "Parametereinstellung",
      "Impostazione parametri", "Parameterinstelling"}},
    {IDC_MENU_CONFIG,
     {W("Configuración"), "Configuration", "Configuration", "Konfiguration", "Configurazione",
      "Configuratie"}},
    {IDCANCEL, {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"}},
    {IDC_CONNECT,
     {"Verificar com.", "Check comm.", W("Vérifier comm."), W("Komm. prüfen"), "Verifica com.",
      "Comm. controleren"}},
    {IDC_STATS,
     {W("Estadísticas"), "Statistics", "Statistiques", "Statistik", "Statistiche", "Statistieken"}},
    {IDC_CHANGE_PROJECT, {"Cambiar", "Change", "Changer", W("Ändern"), "Cambia", "Wijzigen"}},
    {IDC_PROJECT_LIST, {"Lista", "List", "Liste", "Liste", "Elenco", "Lijst"}},
    {IDC_ALARMS,
     {W("Hay alarmas presentes, pulse aquí para verlas"), "Alarms are present, press here to see them",
      W("Des alarmes sont présentes, appuyez ici pour les voir"),
      W("Alarme liegen an, hier drücken, um sie anzuzeigen"),
      "Sono presenti allarmi, premere qui per vederli", "Er zijn alarmen, druk hier om ze te bekijken"}},
    {IDC_MENU_PASSWORDS,
     {"Claves de acceso", "Access passwords", W("Mots de passe d'accès"), W("Zugangspasswörter"),
      "Password di accesso", "Toegangswachtwoorden"}},
    {IDC_VERSIONS, {"Versiones", "Versions", "Versions", "Versionen", "Versioni", "Versies"}},
    {IDC_EMULATOR, {"Emulador", "Emulator", W("Émulateur"), "Emulator", "Emulatore", "Emulator"}},
    {IDC_LOG_TRENDS,
     {W("Registrar gráficas en disco"), "Log trends to disk", "Enregistrer les tendances sur disque",
      "Trends auf Festplatte protokollieren", "Registra andamenti su disco", "Trends naar schijf loggen"}},
    {IDC_DOWNLOAD_LINK,
     {"Descargar actualizaciones...", "Download updates...", W("Télécharger les mises à jour..."),
      "Aktualisierungen herunterladen...", "Scarica aggiornamenti...", "Updates downloaden..."}},
};

// Kept apart from kMainCaptions although eleven of these twelve controls are in both tables,
// IDC_QJ being the one listed only here. Several captions are shorter in this table: "Parameter
// setup" becomes "Param. setup" and "Access passwords" becomes "Password". Renaming a menu
// therefore means editing both. The picture numbers do not follow the row order (297, 303, 366,
// 299), so a picture cannot be worked out from a row's position. Both vectors are filled during
// static initialisation, so a static object in another source file must not read them from its
// constructor.
const std::vector<MenuButtonPicture> kMenuButtonPictures = {
    {IDC_MENU_OPERATE, 297, {"Mando", "Command", "Commande", "Bedienen", "Comando", "Bediening"}},
    {IDCANCEL, 303, {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"}},
    {IDC_QJ,
     366,
     {W("Inicio fácil"), "Easy start", W("Démarrage facile"), "Schnellstart", "Avvio facile", "Snelstart"}},
    {IDC_MENU_SCHEDULES, 299, {"Horarios", "Schedules", "Horaires", W("Zeitpläne"), "Orari", "Schema's"}},
    {IDC_MENU_TRENDS, 300, {W("Gráficas"), "Trends", "Tendances", "Trends", "Andamenti", "Trends"}},
    {IDC_MENU_WEB,
     301,
     {"Servidor web", "Web server", "Serveur web", "Webserver", "Server web", "Webserver"}},
    {IDC_MENU_CONFIG,
     302,
     {"Configurar", "Configure", "Configurer", "Konfigurieren", "Configura", "Configureren"}},
    {IDC_MENU_SETUP,
     298,
     {W("Ajuste parám."), "Param. setup", W("Réglage param."), "Param.-Einst.", "Impost. param.",
      "Param.-instelling"}},
    {IDC_MENU_VIEW,
     305,
     {"Ver  estado", "View  status", W("Voir  état"), "Status  anzeigen", "Vedi  stato", "Status  bekijken"}},
    {IDC_MENU_PLC, 304, {"PLC", "PLC", "PLC", "SPS", "PLC", "PLC"}},
    {IDC_MENU_LABELS, 306, {"Etiquetas", "Labels", W("Étiquettes"), "Bezeichnungen", "Etichette", "Labels"}},
    {IDC_MENU_PASSWORDS, 311, {"Clave", "Password", "Mot de passe", "Passwort", "Password", "Wachtwoord"}},
};

// Plain pointers to literals whose accented letters are already written as cp1252 bytes, so W() is
// not involved. "Fran\xE7" and "ais" are separate pieces because a hex escape takes every hex
// digit that follows it: written together, the a would become part of the escape. "Espa\xF1ol"
// needs no split, since o is not a hex digit.
const std::array<const char*, 6> kLanguageNames = {"Espa\xF1ol",
                                                   "English",
                                                   "Fran\xE7"
                                                   "ais",
                                                   "Deutsch",
                                                   "Italiano",
                                                   "Nederlands"};

// Tests both ends before the cast, because a negative int turned into size_t would become a huge
// index. LanguageName(3) gives "Deutsch", while -1 and 6 both give "English". The result points to
// a string literal: it stays valid for the whole run and the caller must not free it.
const char* LanguageName(int index) {
    return index >= 0 && index < 6 ? kLanguageNames[static_cast<std::size_t>(index)] : "English";
}

// Uses the month directly as the column. Each row has 13 entries, the placeholder at 0 and then
// the twelve names, so January is column 1 and nothing is subtracted. The table is static, which
// keeps the returned pointer valid after the call. "D\xE9" and "c" are split for the same reason
// as in kLanguageNames: c is a hex digit.
const char* MonthAbbreviation(int month) {
    // cp1252 bytes: E9 e acute, E4 a umlaut.
    static const char* const kMonths[6][13] = {
        {"???", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
        {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"???", "Ene", "F\xE9v", "Mar", "Avr", "Mai", "Jun", "Jul", "Aou", "Sep", "Oct", "Nov",
         "D\xE9"
         "c"},
        {"???", "Ene", "Feb", "M\xE4r", "Abr", "Mai", "Jun", "Jul", "Ago", "Sep", "Okt", "Nov", "Dez"},
        {"???", "Gen", "Feb", "Mar", "Abr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"},
        {"???", "Ene", "Feb", "Maa", "Abr", "Mei", "Jun", "Jul", "Ago", "Sep", "Okt", "Nov", "Dic"},
    };
    // A value of g_language outside 0..5 selects row 1, English, the same fallback as in
    // LanguageName. Without the test the row index could leave the table.
    const int language = g_language >= 0 && g_language < 6 ? g_language : 1;
    return kMonths[language][month >= 0 && month <= 12 ? month : 0];
}

// The entries of a Texts6 are read from left to right, then down. Here a source row holds three
// languages, Spanish, English and French above German, Italian and Dutch; other constants have two
// to a row, so count positions before replacing a text.
const Texts6 kUseIpQuestion = {
    W("¿Usar conexión IP ?"),    "Use IP connection ?",       "Utiliser la connexion IP ?",
    "IP-Verbindung verwenden ?", "Usare la connessione IP ?", "IP-verbinding gebruiken ?",
};

// A format text with one %d, the address now in use, and 255 written out as part of the wording.
// With address 12 the English text reads "Currently the address is: [12]". A translation has to
// keep exactly one %d, because the same argument is passed whichever language is picked.
const Texts6 kMasterAddressQuestion = {
    W("Para comunicar con el control maestro debe usar la dirección 255 en el campo de 'dirección de "
      "comunicaciones' \n\nActualmente la dirección es: [%d], lo que indica que desea conectar con el "
      "dispositivo esclavo de esa dirección, \n\n¿Es correcto ?"),
    "To communicate with the master control, you must use the address 255 in the field of 'communications "
    "address' \n\nCurrently the address is: [%d] so this indicates that you want to connect to the slave "
    "device with that address, \n\nIs this correct ?",
    W("Pour communiquer avec le contrôleur maître, vous devez utiliser l'adresse 255 dans le champ 'adresse "
      "de communication' \n\nL'adresse actuelle est : [%d], ce qui indique que vous voulez vous connecter à "
      "l'appareil esclave de cette adresse, \n\nEst-ce correct ?"),
    W("Um mit der Master-Steuerung zu kommunizieren, müssen Sie im Feld 'Kommunikationsadresse' die Adresse "
      "255 verwenden \n\nDie Adresse ist zurzeit: [%d], Sie wollen also eine Verbindung mit dem Slave-Gerät "
      "dieser Adresse herstellen, \n\nIst das richtig ?"),
    W("Per comunicare con il controllore master occorre usare l'indirizzo 255 nel campo 'indirizzo per le "
      "comunicazioni' \n\nL'indirizzo attuale è: [%d], quindi si intende collegarsi al dispositivo slave con "
      "quell'indirizzo, \n\nÈ corretto ?"),
    "Om met de masterregelaar te communiceren moet u adres 255 gebruiken in het veld 'communicatieadres' "
    "\n\nHet adres is nu: [%d], dus u wilt verbinden met het slave-apparaat op dat adres, \n\nIs dat juist ?",
};

// The single %d is the number of the GTW7 port, not the address: with 2 the text reads "COM2 of
// GTW7". The range 1..254 is fixed wording, and it leaves out 255, which kMasterAddressQuestion
// gives as the master's address.
const Texts6 kGtw7ComQuestion = {
    W("Para comunicar con un dispositivo esclavo en el COM%d del GTW7, la dirección debe estar entre 1..254, "
      "¿desea cambiarla?"),
    "To communicate with a slave device in COM%d of GTW7, the address must be between 1..254, do you want to "
    "change?",
    W("Pour communiquer avec un appareil esclave sur le COM%d du GTW7, l'adresse doit être comprise entre "
      "1..254, voulez-vous la changer ?"),
    W("Um mit einem Slave-Gerät an COM%d des GTW7 zu kommunizieren, muss die Adresse zwischen 1..254 liegen, "
      "möchten Sie sie ändern?"),
    "Per comunicare con un dispositivo slave sulla COM%d del GTW7 l'indirizzo deve essere compreso tra "
    "1..254, si desidera cambiarlo?",
    "Om met een slave-apparaat op COM%d van de GTW7 te communiceren moet het adres tussen 1..254 liggen, "
    "wilt "
    "u het wijzigen?",
};

const Texts6 kWaitCommunication = {
    W("Espere comunicación..."),  "Wait comunication...",       "Attendez la communication...",
    "Warte auf Kommunikation...", "Attendere comunicazione...", "Wacht op communicatie...",
};

const Texts6 kSelectProject = {
    W("Seleccione un proyecto TQ válido"), "Select a valid TQ project",
    W("Sélectionnez un projet TQ valide"), W("Wählen Sie ein gültiges TQ-Projekt"),
    "Selezionare un progetto TQ valido",   "Selecteer een geldig TQ-project",
};

// Takes a string and then two unsigned counts, in that order in all six languages. With "host", 3
// and 10 the English text ends in "[host]" and "Cnt.=3/10". The brackets make an empty string
// visible as "[]".
const Texts6 kIpErrorText = {
    "Error en IP\nDir.IP/URL:\n[%s]\nCnt.=%u/%u", "Error in IP\nAddr.IP/URL:\n[%s]\nCnt.=%u/%u",
    "Erreur IP\nAdr.IP/URL:\n[%s]\nCnt.=%u/%u",   "Fehler bei IP\nAdr.IP/URL:\n[%s]\nCnt.=%u/%u",
    "Errore IP\nInd.IP/URL:\n[%s]\nCnt.=%u/%u",   "Fout in IP\nAdres IP/URL:\n[%s]\nCnt.=%u/%u",
};

// Takes a string and then an int: "COM4" and 255 give "Error in COM4" and, on the next line,
// "Address:255 (USB)".
const Texts6 kUsbErrorText = {
    W("Error en %s\nDirección:%d (USB)"), "Error in %s\nAddress:%d (USB)",
    "Erreur sur %s\nAdresse:%d (USB)",    "Fehler an %s\nAdresse:%d (USB)",
    "Errore su %s\nIndirizzo:%d (USB)",   "Fout op %s\nAdres:%d (USB)",
};

// Has the same arguments in the same order as kUsbErrorText and differs from it only in the
// ending, so one set of arguments fits either text. Changing the conversions in one of them means
// changing the other too.
const Texts6 kSerialErrorText = {
    W("Error en %s\nDirección:%d (RS485/RS232)"), "Error in %s\nAddress:%d (RS485/RS232)",
    "Erreur sur %s\nAdresse:%d (RS485/RS232)",    "Fehler an %s\nAdresse:%d (RS485/RS232)",
    "Errore su %s\nIndirizzo:%d (RS485/RS232)",   "Fout op %s\nAdres:%d (RS485/RS232)",
};

// Only the label: it has no conversion for the number of days, which has to be added by the code
// that shows it.
const Texts6 kDaysInService = {
    W("Días en servicio"), "Days in service",    "Jours en service",
    "Tage in Betrieb",     "Giorni in servizio", "Dagen in bedrijf",
};

// The limit of 230 is spelled out in each of the six texts, not inserted by a conversion. If the
// length that triggers the message changes, all six have to be edited with it.
const Texts6 kPathTooLong = {
    W("El tamaño de la ruta es mayor de 230 caracteres, esto puede generar problemas al guardar."),
    "The size of the path is greater thab 230 characters this can generate problems when saving.",
    W("La longueur du chemin dépasse 230 caractères, cela peut poser des problèmes lors de "
      "l'enregistrement."),
    W("Der Pfad ist länger als 230 Zeichen, das kann beim Speichern Probleme verursachen."),
    W("La lunghezza del percorso supera i 230 caratteri, ciò può causare problemi durante il salvataggio."),
    "Het pad is langer dan 230 tekens, dit kan problemen geven bij het opslaan.",
};

// The firmware range 2.77.0 to 2.78.3 and the version v2.79 are fixed wording in every language,
// so a change of either means six edits. Neighbouring literals are joined without a separator,
// before W() sees them; the blank at the end of a piece, as in "thru ", keeps two words from
// running together.
const Texts6 kUrgentNotice = {
    W("AVISO URGENTE:\n\n--------------------------------------------------------\nLas versiones de firmware "
      "2.77.0 a 2.78.3 tienen un error que puede dañar la memoria XEEPROM, actualice el firmware a la v2.79 "
      "para evitar daños en la memoria del controlador."),
    "URGENT NOTICE:\n\n--------------------------------------------------------\nFirmware versions 2.77.0 "
    "thru "
    "2.78.3 have a bug that potentially can damage XEEPROM memory, please update firmware to v2.79 to avoid "
    "controller memory damage.",
    W("AVIS URGENT :\n\n--------------------------------------------------------\nLes versions de firmware "
      "2.77.0 à 2.78.3 ont un défaut qui peut endommager la mémoire XEEPROM, veuillez mettre à jour le "
      "firmware en v2.79 pour éviter d'endommager la mémoire du contrôleur."),
    W("DRINGENDER HINWEIS:\n\n--------------------------------------------------------\nDie "
      "Firmware-Versionen "
      "2.77.0 bis 2.78.3 haben einen Fehler, der den XEEPROM-Speicher beschädigen kann; bitte aktualisieren "
      "Sie die Firmware auf v2.79, um Schäden am Speicher der Steuerung zu vermeiden."),
    W("AVVISO URGENTE:\n\n--------------------------------------------------------\nLe versioni firmware da "
      "2.77.0 a 2.78.3 hanno un difetto che può danneggiare la memoria XEEPROM, aggiornare il firmware alla "
      "v2.79 per evitare danni alla memoria del controllore."),
    "DRINGENDE MELDING:\n\n--------------------------------------------------------\nFirmwareversies 2.77.0 "
    "t/m 2.78.3 bevatten een fout die het XEEPROM-geheugen kan beschadigen; werk de firmware bij naar v2.79 "
    "om schade aan het geheugen van de regelaar te voorkomen.",
};

const Texts6 kUnknownDevice = {
    W("El dispositivo en esta dirección no se reconoce."),
    "The device in this address unrecognized.",
    W("L'appareil à cette adresse n'est pas reconnu."),
    W("Das Gerät an dieser Adresse wurde nicht erkannt."),
    W("Il dispositivo a questo indirizzo non è riconosciuto."),
    "Het apparaat op dit adres wordt niet herkend.",
};

// Worded for a yes or no answer, whereas kClockSynchronized only reports that the clock has been
// set.
const Texts6 kClockQuestion = {
    W("El reloj de tiempo real del controlador es incorrecto. \n¿Desea corregirlo automáticamente?"),
    "The real-time clock in the controller is incorrect. \nDo you want to correct it automatically?",
    W("L'horloge temps réel du contrôleur est incorrecte. \nVoulez-vous la corriger automatiquement ?"),
    W("Die Echtzeituhr der Steuerung geht falsch. \nMöchten Sie sie automatisch korrigieren?"),
    W("L'orologio in tempo reale del controllore non è corretto. \nSi desidera correggerlo automaticamente?"),
    "De realtimeklok van de regelaar is onjuist. \nWilt u deze automatisch corrigeren?",
};

const Texts6 kClockSynchronized = {
    W("El reloj interno del dispositivo se sincronizó con el PC."),
    "Internal device clock was synchronized with PC.",
    W("L'horloge interne de l'appareil a été synchronisée avec le PC."),
    W("Die interne Uhr des Geräts wurde mit dem PC synchronisiert."),
    W("L'orologio interno del dispositivo è stato sincronizzato con il PC."),
    "De interne klok van het apparaat is gesynchroniseerd met de pc.",
};

const Texts6 kFirmwareReadError = {
    W("Error al leer la versión de firmware"),     "Error reading firmware version",
    "Erreur de lecture de la version du firmware", "Fehler beim Lesen der Firmware-Version",
    "Errore di lettura della versione firmware",   "Fout bij het lezen van de firmwareversie",
};

// This text, kLinkIp and kLinkSerial describe three alternative kinds of link. A new kind of link
// needs its own constant here and its declaration in the header.
const Texts6 kLinkEmulator = {
    "Conectado al emulador",  "Attached to emulator",    W("Connecté à l'émulateur"),
    "Mit Emulator verbunden", "Collegato all'emulatore", "Verbonden met emulator",
};

const Texts6 kLinkIp = {
    W("Conectado vía IP"),  "Connected via IP", W("Connecté via IP"),
    W("Über IP verbunden"), "Collegato via IP", "Verbonden via IP",
};

const Texts6 kLinkSerial = {
    "Usando interfaz serie",        "Using serial interface",
    W("Interface série utilisée"),  "Serielle Schnittstelle wird verwendet",
    "Uso dell'interfaccia seriale", W("Seriële interface in gebruik"),
};

// The names CommOK.LOG and CommERR.LOG stay untranslated in every text, so that they match the
// files on disk. Renaming a log means editing all six.
const Texts6 kLogsReset = {
    W("Archivos de registro de comunicación: CommOK.LOG + CommERR.LOG han sido reiniciados."),
    "Communication log files: CommOK.LOG + CommERR.LOG have been reset.",
    W("Fichiers journaux de communication : CommOK.LOG + CommERR.LOG ont été réinitialisés."),
    W("Kommunikationsprotokolle: CommOK.LOG + CommERR.LOG wurden zurückgesetzt."),
    "File di log delle comunicazioni: CommOK.LOG + CommERR.LOG sono stati azzerati.",
    "Communicatielogbestanden: CommOK.LOG + CommERR.LOG zijn gewist.",
};

// The blank at the start belongs to the text in all six languages and sets it off from whatever is
// drawn to its left.
const Texts6 kWrongClock = {
    W(" ¡Reloj mal ajustado !"), " Wrong clock setting !",     W(" Horloge mal réglée !"),
    " Uhr falsch eingestellt !", " Orologio impostato male !", " Klok verkeerd ingesteld !",
};

// The blanks are part of the layout: two in front, and enough behind to bring the six texts to
// almost the same length. A reworded label needs its trailing blanks adjusted. The French padding
// is counted in characters, which works because the o with circumflex is a single byte in cp1252.
const Texts6 kControllerName = {
    "  Nombre del controlador:        ",     "  Controller name:               ",
    W("  Nom du contrôleur :             "), "  Name der Steuerung:             ",
    "  Nome del controllore:           ",    "  Naam van de regelaar:           ",
};

// Takes three strings in a fixed order: the previous control, the current control and the active
// project. All have the same conversion, so swapping two of them in a translation would still
// format without an error but name the wrong controller or folder. The tabs line up the two
// control names below each other. The finished message grows with the three strings, so its length
// cannot be judged from the template alone.
const Texts6 kProjectChangeQuestion = {
    W("¿Desea cambiar el proyecto activo?\n\nSe ha seleccionado un control nuevo.\n\nControl anterior:\t[ %s "
      "]\nControl actual:\t[ %s ]\n\nVerifique que el proyecto es el que corresponde para no sobrescribir "
      "los "
      "archivos de otro proyecto.\n\nProyecto activo:\n[ %s ]"),
    "Do you want to change the active project?\n\nA new control has been selected.\n\nPrevious control:\t[ "
    "%s "
    "]\nCurrent control:\t[ %s ]\n\nVerify that the project is the corresponding one to avoid overwriting "
    "the "
    "files of another project.\n\nActive project:\n[ %s ]",
    W("Voulez-vous changer de projet actif ?\n\nUn nouveau contrôleur a été sélectionné.\n\nContrôleur "
      "précédent :\t[ %s ]\nContrôleur actuel :\t[ %s ]\n\nVérifiez que le projet est bien celui qui "
      "correspond, pour ne pas écraser les fichiers d'un autre projet.\n\nProjet actif :\n[ %s ]"),
    W("Möchten Sie das aktive Projekt wechseln?\n\nEine neue Steuerung wurde ausgewählt.\n\nVorherige "
      "Steuerung:\t[ %s ]\nAktuelle Steuerung:\t[ %s ]\n\nPrüfen Sie, ob das Projekt das passende ist, damit "
      "die Dateien eines anderen Projekts nicht überschrieben werden.\n\nAktives Projekt:\n[ %s ]"),
    W("Si desidera cambiare il progetto attivo?\n\nÈ stato selezionato un nuovo controllore.\n\nControllore "
      "precedente:\t[ %s ]\nControllore attuale:\t[ %s ]\n\nVerificare che il progetto sia quello "
      "corrispondente, per non sovrascrivere i file di un altro progetto.\n\nProgetto attivo:\n[ %s ]"),
    "Wilt u het actieve project wijzigen?\n\nEr is een nieuwe regelaar geselecteerd.\n\nVorige regelaar:\t[ "
    "%s "
    "]\nHuidige regelaar:\t[ %s ]\n\nControleer of het project het juiste is, zodat u de bestanden van een "
    "ander project niet overschrijft.\n\nActief project:\n[ %s ]",
};

