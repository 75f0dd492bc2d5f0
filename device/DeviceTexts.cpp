/*
 * Holds the message texts and button captions that the device dialogs share, as constant tables
 * with no logic. Each Texts6 carries one text in six languages in the fixed order Spanish,
 * English, French, German, Italian, Dutch, so a string's position alone tells its language.
 * Strings with letters outside ASCII go through W from the encoding header. Several texts are
 * printf-style formats: the caller supplies the arguments, so number, type and order of the
 * placeholders must agree across the six strings and with the call. The header has to come first
 * because its extern declarations give these const objects external linkage; a namespace-scope
 * const is otherwise private to its source file.
 */
#include "device/DeviceTexts.h"

#include "platform/io/Encoding.h"

// Takes one string argument, set off by a blank line below the question. As in the other formats
// here, a literal percent sign added to the wording would have to be doubled.
const Texts6 kTextOverwrite = {
    W("¿Sobrescribir el archivo existente?\n\n%s"), "Overwrite existing file ?\n\n%s",
    W("Écraser le fichier existant ?\n\n%s"),       W("Vorhandene Datei überschreiben?\n\n%s"),
    "Sovrascrivere il file esistente?\n\n%s",       "Bestaand bestand overschrijven?\n\n%s",
};
// Same shape as the overwrite question, one string after a blank line, so both can be filled in by
// the same kind of call.
const Texts6 kTextReplace = {
    W("¿Seguro quiere escribir los datos con los del disco?\n\n%s"),
    "Do you want to replace with data from disk ?\n\n%s",
    W("Voulez-vous remplacer par des données du disqu ?\n\n%s"),
    W("Möchten Sie mit den Daten von der Festplatte ersetzen möchten ?\n\n%s"),
    "Vuoi sostituire con i dati dal disco ?\n\n%s",
    "Wilt u wilt vervangen met de gegevens van de schijf ?\n\n%s",
};
// Complete as it stands: there is no placeholder, so a file name passed along with it would not
// show up.
const Texts6 kTextWriteDisc = {
    "Error al escribir en el disco",      "Error writing to disc",
    W("Erreur d'écriture sur le disque"), "Fehler beim Schreiben auf die Festplatte",
    "Errore di scrittura sul disco",      "Fout bij het schrijven naar de schijf",
};
// Takes two strings whose order matters: first the list of records, then the file. With "A\nB" and
// "x.txt" the English text shows A and B on their own lines, then a blank line and "x.txt was left
// as it was." Both are %s, so swapped arguments would compile and print a wrong statement. A
// translation has to keep the list before the file even where its grammar would favour the
// reverse.
const Texts6 kTextUnreadKept = {
    W("No se pudieron leer estos registros:\n%s\n\n%s se dejó como estaba."),
    "These records could not be read:\n%s\n\n%s was left as it was.",
    W("Ces enregistrements n'ont pas pu être lus :\n%s\n\n%s a été laissé tel quel."),
    W("Diese Datensätze konnten nicht gelesen werden:\n%s\n\n%s wurde unverändert gelassen."),
    W("Questi record non sono stati letti:\n%s\n\n%s è stato lasciato com'era."),
    "Deze records konden niet worden gelezen:\n%s\n\n%s is gelaten zoals het was.",
};
// Reports a save that did succeed, with a warning about its content, unlike the text above where
// the file stays untouched. The longer translations are split into adjacent literals that join
// into one string; a comma between two pieces would turn them into separate items, so commas
// belong only between languages.
const Texts6 kTextSavedInexact = {
    W("El archivo se guardó, pero una restauración no devolverá estos registros tal como se leyeron:\n\n%s"),
    "The file was saved, but a restore will not give these records back as read:\n\n%s",
    W("Le fichier a été enregistré, mais une restauration ne rendra pas ces enregistrements tels qu'ils ont "
      "été lus :\n\n%s"),
    W("Die Datei wurde gesichert, aber eine Wiederherstellung gibt diese Datensätze nicht so zurück, wie sie "
      "gelesen wurden:\n\n%s"),
    W("Il file è stato salvato, ma un ripristino non restituirà questi record come sono stati letti:\n\n%s"),
    "Het bestand is opgeslagen, maar een terugzetting geeft deze records niet terug zoals ze gelezen "
    "zijn:\n\n%s",
};
// Has no placeholder and names only the failed direction and medium; the write error for the disk
// is a separate text, so the caller picks by operation.
const Texts6 kTextReadDisk = {
    "Error al leer del disco",     "Error reading from disk",
    "Erreur de lecture du disque", "Fehler beim Lesen von der Festplatte",
    "Errore di lettura dal disco", "Fout bij het lezen van de schijf",
};
// The device counterpart of the disk write error, kept apart so that the user can tell which side
// of a transfer failed.
const Texts6 kTextWriteDevice = {
    "Error al escribir en el dispositivo",  "Error writing to device",
    W("Erreur d'écriture dans l'appareil"), W("Fehler beim Schreiben in das Gerät"),
    "Errore di scrittura nel dispositivo",  "Fout bij het schrijven naar het apparaat",
};
const Texts6 kTextReadDevice = {
    "Error al leer del dispositivo",      "Error reading from device",
    W("Erreur de lecture de l'appareil"), W("Fehler beim Lesen vom Gerät"),
    "Errore di lettura dal dispositivo",  "Fout bij het lezen van het apparaat",
};
// The list begins on the line right after the colon, so it should arrive with its own line breaks
// between registers. An empty list would leave the sentence ending in a bare colon, which makes
// the text useful only when at least one register failed.
const Texts6 kTextUnreadRegisters = {
    W("No se pudieron leer estos registros; quedan vacíos:\n%s"),
    "These registers could not be read; they are left empty:\n%s",
    W("Ces registres n'ont pas pu être lus ; ils restent vides :\n%s"),
    "Diese Register konnten nicht gelesen werden; sie bleiben leer:\n%s",
    "Questi registri non sono stati letti; restano vuoti:\n%s",
    "Deze registers konden niet worden gelezen; ze blijven leeg:\n%s",
};
// One string argument, the rejected lines. The wording promises that these lines were not written,
// so it fits only a caller that skips them.
const Texts6 kTextUnparsedLines = {
    W("Estas líneas del archivo no son valores válidos y no se escribieron:\n%s"),
    "These lines of the file are not valid values and were not written:\n%s",
    W("Ces lignes du fichier ne sont pas des valeurs valides et n'ont pas été écrites :\n%s"),
    W("Diese Zeilen der Datei sind keine gültigen Werte und wurden nicht geschrieben:\n%s"),
    "Queste righe del file non sono valori validi e non sono state scritte:\n%s",
    "Deze regels van het bestand zijn geen geldige waarden en zijn niet geschreven:\n%s",
};
// Takes two floating-point values, the detected version first and the required one second; an
// integer or a string passed here would be undefined behaviour. Each prints with three decimals,
// so 1.25 appears as 1.250. The values are rounded for display: a detected 1.2996 against a
// required 1.3 would read 1.300 in both places.
const Texts6 kFirmwareRefusal = {
    W("Versión de firmware detectada: %1.3f\n\nSe requiere la versión %1.3f o superior para acceder a esta "
      "función."),
    "Detected firmware version: %1.3f\n\nVersion %1.3f or higher is required to access this feature.",
    W("Version du firmware détectée : %1.3f\n\nLa version %1.3f ou supérieure est requise pour accéder à "
      "cette fonction."),
    W("Erkannte Firmware-Version: %1.3f\n\nFür diese Funktion ist Version %1.3f oder höher erforderlich."),
    W("Versione firmware rilevata: %1.3f\n\nPer accedere a questa funzione è richiesta la versione %1.3f o "
      "superiore."),
    "Gedetecteerde firmwareversie: %1.3f\n\nVoor deze functie is versie %1.3f of hoger vereist.",
};
// Differs from the administrator text only in the level it names, so a change of wording in one
// belongs in the other too.
const Texts6 kProgrammerLevelText = {
    "Clave de acceso incorrecta para el nivel programador.",
    "Incorrect access key programmer level.",
    W("Clé d'accès incorrecte pour le niveau programmeur."),
    W("Falscher Zugangsschlüssel für die Programmiererebene."),
    "Chiave di accesso errata per il livello programmatore.",
    "Onjuiste toegangssleutel voor het programmeursniveau.",
};
const Texts6 kAdministratorLevelText = {
    "Clave de acceso incorrecta para el nivel administrador.",
    "Incorrect access key administrator level.",
    W("Clé d'accès incorrecte pour le niveau administrateur."),
    W("Falscher Zugangsschlüssel für die Administratorebene."),
    "Chiave di accesso errata per il livello amministratore.",
    "Onjuiste toegangssleutel voor het beheerdersniveau.",
};

// From here on come short captions without placeholders, meant to be shown as they are.
const Texts6 kCaptionRead = {"Leer", "Read", "Lire", "Lesen", "Leggi", "Lezen"};
const Texts6 kCaptionSaveChanges = {
    "Guardar cambios",         "Save changes",    "Enregistrer les modifications",
    W("Änderungen speichern"), "Salva modifiche", "Wijzigingen opslaan",
};
// Kept separate from the cancel caption because the two words differ in all six languages.
const Texts6 kCaptionExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};
const Texts6 kCaptionCancel = {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"};
// The Spanish caption shows the direction of the transfer with an arrow towards the PC, while the
// other languages say it in words. The restore caption mirrors it with the arrow reversed, so the
// pair has to be changed together.
const Texts6 kCaptionSaveToDisk = {
    "Respaldar: TQ8  -->  PC",  "Save to disk",   "Enregistrer sur disque",
    "Auf Festplatte speichern", "Salva su disco", "Opslaan op schijf",
};
const Texts6 kCaptionRestoreFromDisk = {
    "Restaurar: TQ8  <--  PC",         "Restore from disk",   "Restaurer depuis le disque",
    "Von Festplatte wiederherstellen", "Ripristina da disco", "Herstellen van schijf",
};

// English and German share the same word, so a language can't be recognised from the caption text,
// only from its position.
const Texts6 kCaptionName = {"Nombre", "Name", "Nom", "Name", "Nome", "Naam"};
// MIN/MAX stays untranslated in all six languages.
const Texts6 kCaptionLimitsBox = {
    W("Habilitar límites MIN/MAX"), "Enable limits MIN/MAX",  "Activer les limites MIN/MAX",
    "Grenzen MIN/MAX aktivieren",   "Abilita limiti MIN/MAX", "Grenzen MIN/MAX inschakelen",
};

// One row per register range, in ascending order, with two tabs between the range and its meaning.
// The outer braces belong to std::array and its inner array. The row count is fixed at 11 here and
// in the header: a twelfth row fails to compile, while a missing one leaves an empty last element.
// Numbers within a range run in parallel, so timer n sits at register 20 + n and timer 16 at 36.
// The user range opens with a line break, which sets it off from the rows before it and makes that
// row two lines high. Registers 221 to 245 have no row.
const std::array<Texts6, 11> kResBitLegend = {{
    {"RES_BIT-1..20\t\tGrupos de alumbrado 1..20", "RES_BIT-1..20\t\tLighting groups 1..20",
     W("RES_BIT-1..20\t\tGroupes d'éclairage 1..20"), "RES_BIT-1..20\t\tBeleuchtungsgruppen 1..20",
     "RES_BIT-1..20\t\tGruppi di illuminazione 1..20", "RES_BIT-1..20\t\tVerlichtingsgroepen 1..20"},
    {"RES_BIT-21..36\t\tTemporizadores 1..16", "RES_BIT-21..36\t\tTimers 1..16",
     "RES_BIT-21..36\t\tMinuteries 1..16", "RES_BIT-21..36\t\tTimer 1..16", "RES_BIT-21..36\t\tTimer 1..16",
     "RES_BIT-21..36\t\tTimers 1..16"},
    {"RES_BIT-37,38,39\t\tTemporizadores fijos 1,2,4 segundos",
     "RES_BIT-37,38,39\t\tFixed timers 1,2,4 seconds", "RES_BIT-37,38,39\t\tMinuteries fixes 1,2,4 secondes",
     "RES_BIT-37,38,39\t\tFeste Timer 1,2,4 Sekunden", "RES_BIT-37,38,39\t\tTimer fissi 1,2,4 secondi",
     "RES_BIT-37,38,39\t\tVaste timers 1,2,4 seconden"},
    {"\nRES_BIT-40..220\t\tLibres para el usuario", "\nRES_BIT-40..220\t\tUser free",
     "\nRES_BIT-40..220\t\tLibres pour l'utilisateur", W("\nRES_BIT-40..220\t\tFrei für den Benutzer"),
     "\nRES_BIT-40..220\t\tLiberi per l'utente", "\nRES_BIT-40..220\t\tVrij voor de gebruiker"},
    {"RES_BIT-246\t\tDebugger breakpoint PLC stall (default)",
     "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)",
     "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)",
     "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)",
     "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)",
     "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)"},
    {W("RES_BIT-247..248\t\tEn línea como esclavo en COM2"), "RES_BIT-247..248\t\tOnline as slave COM1/2",
     "RES_BIT-247..248\t\tEn ligne comme esclave COM1/2", "RES_BIT-247..248\t\tOnline als Slave COM1/2",
     "RES_BIT-247..248\t\tIn linea come slave COM1/2", "RES_BIT-247..248\t\tOnline als slave COM1/2"},
    {"RES_BIT-249\t\tTemporizador fijo 1 minuto", "RES_BIT-249\t\tFixed timer 1 minute",
     "RES_BIT-249\t\tMinuterie fixe 1 minute", "RES_BIT-249\t\tFester Timer 1 Minute",
     "RES_BIT-249\t\tTimer fisso 1 minuto", "RES_BIT-249\t\tVaste timer 1 minuut"},
    {"RES_BIT-250\t\tForzado local PB1", "RES_BIT-250\t\tLocal override PB1",
     W("RES_BIT-250\t\tForçage local PB1"), W("RES_BIT-250\t\tLokale Übersteuerung PB1"),
     "RES_BIT-250\t\tForzatura locale PB1", "RES_BIT-250\t\tLokale overbrugging PB1"},
    {"RES_BIT-251..253\t\tTemporizador de encendido +1, +5, +10 segundos",
     "RES_BIT-251..253\t\tPower ON timer +1, +5, +10 seconds",
     "RES_BIT-251..253\t\tMinuterie de mise sous tension +1, +5, +10 secondes",
     "RES_BIT-251..253\t\tEinschalttimer +1, +5, +10 Sekunden",
     "RES_BIT-251..253\t\tTimer di accensione +1, +5, +10 secondi",
     "RES_BIT-251..253\t\tInschakeltimer +1, +5, +10 seconden"},
    {"RES_BIT-254\t\tLED verde", "RES_BIT-254\t\tLED green", "RES_BIT-254\t\tLED verte",
     W("RES_BIT-254\t\tLED grün"), "RES_BIT-254\t\tLED verde", "RES_BIT-254\t\tLED groen"},
    {"RES_BIT-255\t\tLED rojo", "RES_BIT-255\t\tLED red", "RES_BIT-255\t\tLED rouge",
     "RES_BIT-255\t\tLED rot", "RES_BIT-255\t\tLED rosso", "RES_BIT-255\t\tLED rood"},
}};

// A fixed sentence for system data in the EEPROM, apart from the general device read error, which
// names no memory.
const Texts6 kEepromReadErrorText = {
    "Error al leer los datos de sistema de la EEPROM.",
    "Error reading system EEPROM data.",
    W("Erreur de lecture des données système de l'EEPROM."),
    "Fehler beim Lesen der EEPROM-Systemdaten.",
    "Errore di lettura dei dati di sistema della EEPROM.",
    "Fout bij het lezen van de EEPROM-systeemgegevens.",
};

// A complete sentence without placeholder, so it does not say which feature was asked for.
const Texts6 kNotAvailableText = {
    W("Esta función no está disponible en esta versión del programa."),
    "This feature is not available in this build.",
    "Cette fonction n'est pas disponible dans cette version du programme.",
    W("Diese Funktion ist in dieser Programmversion nicht verfügbar."),
    W("Questa funzione non è disponibile in questa versione del programma."),
    "Deze functie is niet beschikbaar in deze versie van het programma.",
};

// The path goes in last, after a blank line, so a long one does not break up the sentence. Where a
// sentence runs over several literals, the space between words sits at the end of a piece; losing
// it would fuse two words.
const Texts6 kPathHasBlanks = {
    W("El nombre del archivo o de las carpetas que lo contienen no debe tener espacios, cambie el nombre del "
      "archivo o de los directorios que lo contienen.\n\n%s"),
    "The name of the file or folders containing it must not have spaces, plese rename the file or "
    "directories "
    "containing it.\n\n%s",
    W("Le nom du fichier ou des dossiers qui le contiennent ne doit pas comporter d'espaces, veuillez "
      "renommer "
      "le fichier ou les dossiers qui le contiennent.\n\n%s"),
    W("Der Name der Datei oder der Ordner, die sie enthalten, darf keine Leerzeichen haben; bitte benennen "
      "Sie "
      "die Datei oder die Ordner um.\n\n%s"),
    "Il nome del file o delle cartelle che lo contengono non deve contenere spazi, rinominare il file o le "
    "cartelle che lo contengono.\n\n%s",
    "De naam van het bestand of van de mappen waarin het staat mag geen spaties bevatten, hernoem het "
    "bestand "
    "of de mappen waarin het staat.\n\n%s",
};

// The limit of 230 is written into each of the six strings and is not an argument, so a different
// limit means editing all of them along with the check that leads here. By the wording 230
// characters still pass and 231 do not. The only argument is the path, placed last.
const Texts6 kProjectPathTooLong = {
    W("El tamaño de la ruta que contiene el proyecto supera los 230 caracteres, esto puede causar problemas "
      "al "
      "guardar archivos. Debe corregirlo cambiando la ruta o acortando los nombres de los "
      "directorios.\n\n%s"),
    "The size of the path containing the project exceeds 230 characters, this can cause problems when "
    "storing "
    "files. You have to correct this by changing the path or making the names of the directories "
    "smaller.\n\n%s",
    W("La longueur du chemin contenant le projet dépasse 230 caractères, cela peut poser des problèmes lors "
      "de "
      "l'enregistrement des fichiers. Corrigez-le en changeant le chemin ou en raccourcissant les noms des "
      "dossiers.\n\n%s"),
    W("Der Pfad, der das Projekt enthält, ist länger als 230 Zeichen, das kann beim Speichern von Dateien "
      "Probleme verursachen. Ändern Sie den Pfad oder kürzen Sie die Namen der Verzeichnisse.\n\n%s"),
    W("La lunghezza del percorso che contiene il progetto supera i 230 caratteri, ciò può causare problemi "
      "durante il salvataggio dei file. Correggere cambiando il percorso o accorciando i nomi delle "
      "cartelle.\n\n%s"),
    "Het pad met het project is langer dan 230 tekens, dit kan problemen geven bij het opslaan van "
    "bestanden. "
    "Los dit op door het pad te wijzigen of de mapnamen korter te maken.\n\n%s",
};
