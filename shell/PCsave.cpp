// CPCsave: construction, initialisation, the selections, the save, the restore,
// the two project buttons and the EEPROM dump.

#include "shell/PCsave.h"

#include <algorithm>

#include "device/DeviceDialog.h"
#include "device/Passwords.h"
#include "device/PathVerify.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ProjectTemplates.h"
#include "shell/FeatureGates.h"
#include "shell/ProjectFolder.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

using S = ProjectSection;

// DoDataExchange passes this limit to DDV_MaxChars for the project path field. Both transfers
// begin with UpdateData(TRUE) and return at once when that exchange fails, so a path that breaks
// the limit stops them before any global is touched.
constexpr int kProjectPathChars = 250;
constexpr int kHexDumpLines = 2048; // 16 bytes each: EEPROM 0x0000..0x7FFF
constexpr const char* kHexDumpFile = "EEPROM_32K_TQ8.HEX";
constexpr float kClearFirmware = 3.0f;    // the controller clears its data registers on request
constexpr int kClearDataRegisters = 0x02; // clear section code of ADF, ADI and ADB
// The test is a strict "greater than": a PLC with 2 compiled blocks is left out and one with 3 is
// loaded. RunRestorePlcStep applies it to each of the three PLCs.
constexpr int kPlcBlocksWorthLoading = 2; // a compiled PLC loads with more blocks than this

// --- texts ---

const Texts6 kTitle = {
    W("Guardar y restaurar programa y datos de configuración hacia y desde el disco"),
    "Save and restore program and configuration data to and from disk",
    W("Enregistrer et restaurer le programme et la configuration sur et depuis le disque"),
    "Programm und Konfigurationsdaten auf Festplatte sichern und von dort wiederherstellen",
    "Salvare e ripristinare programma e dati di configurazione su e da disco",
    "Programma en configuratiegegevens opslaan op en terugzetten van schijf",
};

// The captions the initialisation sets; 1355, 1578, 1186, 1187 and 2954..2959 keep the template's.
const DialogCaption kCaptions[] = {
    {1445,
     {"EEPROM byte   (8 bit)    ADB-1..100", "EEPROM byte   (8 bit)    ADB-1..100",
      "EEPROM octet   (8 bit)    ADB-1..100", "EEPROM Byte   (8 Bit)    ADB-1..100",
      "EEPROM byte   (8 bit)    ADB-1..100", "EEPROM byte   (8 bit)    ADB-1..100"}},
    {1446,
     {"EEPROM word  (16 bit)  ADI-1..100", "EEPROM word  (16 bit)  ADI-1..100",
      "EEPROM mot  (16 bit)  ADI-1..100", "EEPROM Wort  (16 Bit)  ADI-1..100",
      "EEPROM word  (16 bit)  ADI-1..100", "EEPROM woord  (16 bit)  ADI-1..100"}},
    {1447,
     {"EEPROM float  (32 bit)   ADF-1..100", "EEPROM float  (32 bit)   ADF-1..100",
      "EEPROM float  (32 bit)   ADF-1..100", "EEPROM Float  (32 Bit)   ADF-1..100",
      "EEPROM float  (32 bit)   ADF-1..100", "EEPROM float  (32 bit)   ADF-1..100"}},
    {1356,
     {W("Etiquetas LABEL-1.200"), "Label tags LABEL-1.200", W("Étiquettes LABEL-1.200"),
      "Bezeichnungen LABEL-1.200", "Etichette LABEL-1.200", "Labels LABEL-1.200"}},
    {1357,
     {W("Configuración de festivos HOLIDAY-1..25"), "Holiday configuration HOLIDAY-1..25",
      W("Configuration des jours fériés HOLIDAY-1..25"), "Feiertagskonfiguration HOLIDAY-1..25",
      W("Configurazione festività HOLIDAY-1..25"), "Configuratie feestdagen HOLIDAY-1..25"}},
    {1354,
     {W("Configuración de gráficas GRAPH-1..16"), "Graphics configuration GRAPH-1..16",
      "Configuration des graphiques GRAPH-1..16", "Grafikkonfiguration GRAPH-1..16",
      "Configurazione grafici GRAPH-1..16", "Configuratie grafieken GRAPH-1..16"}},
    {1185,
     {"Horarios generales SCH-201..400", "General schedules SCH-201..400",
      W("Horaires généraux SCH-201..400"), "Allgemeine Zeitprogramme SCH-201..400",
      "Orari generali SCH-201..400", "Algemene schema's SCH-201..400"}},
    {1184,
     {W("Horarios de iluminación SCH-1..200"), "Lighting schedules SCH-1..200",
      W("Horaires d'éclairage SCH-1..200"), "Beleuchtungszeitprogramme SCH-1..200",
      "Orari illuminazione SCH-1..200", "Verlichtingsschema's SCH-1..200"}},
    {1183,
     {"Programa PLC LOGIC-1..400", "PLC program LOGIC-1..400", "Programme PLC LOGIC-1..400",
      "PLC-Programm LOGIC-1..400", "Programma PLC LOGIC-1..400", "PLC-programma LOGIC-1..400"}},
    {1358,
     {W("Configuración general del sistema, COM1 y COM2"), "General system configuration, COM1 y COM2",
      W("Configuration générale du système, COM1 et COM2"), "Allgemeine Systemkonfiguration, COM1 und COM2",
      "Configurazione generale del sistema, COM1 e COM2", "Algemene systeemconfiguratie, COM1 en COM2"}},
    {1359,
     {W("Calibración y configuración de entradas analógicas CAL_AI-1..40"),
      "Analog input calibration and configuration CAL_AI-1..40",
      W("Étalonnage et configuration des entrées analogiques CAL_AI-1..40"),
      W("Kalibrierung und Konfiguration der Analogeingänge CAL_AI-1..40"),
      "Calibrazione e configurazione ingressi analogici CAL_AI-1..40",
      "Kalibratie en configuratie analoge ingangen CAL_AI-1..40"}},
    {1326,
     {W("Configuración inalámbrica WLS-1..10"), "Wireless configuration WLS-1..10",
      "Configuration sans fil WLS-1..10", "Funkkonfiguration WLS-1..10", "Configurazione wireless WLS-1..10",
      "Draadloze configuratie WLS-1..10"}},
    {1327,
     {"Etiquetas LCD de puntos remotos LCD_LABEL-1..50", "LCD remote point labels LCD_LABEL-1..50",
      W("Étiquettes LCD des points distants LCD_LABEL-1..50"),
      "LCD-Bezeichnungen der Fernpunkte LCD_LABEL-1..50", "Etichette LCD dei punti remoti LCD_LABEL-1..50",
      "LCD-labels van externe punten LCD_LABEL-1..50"}},
    {1577,
     {W("Configuración de alarmas ALM-1..8"), "Alarm configuration ALM-1..8",
      "Configuration des alarmes ALM-1..8", "Alarmkonfiguration ALM-1..8", "Configurazione allarmi ALM-1..8",
      "Configuratie alarmen ALM-1..8"}},
    {1025,
     {W("Límites, mínimo y máximo"), "Limits, minimum and maximum", "Limites, minimum et maximum",
      "Grenzwerte, Minimum und Maximum", "Limiti, minimo e massimo", "Grenzen, minimum en maximum"}},
    {1026,
     {"Pantalla LCD personalizada del usuario", "User personalized LCD screen",
      W("Écran LCD personnalisé de l'utilisateur"), "Benutzerdefinierte LCD-Anzeige",
      "Schermata LCD personalizzata dall'utente", "Door de gebruiker aangepast LCD-scherm"}},
    {IDC_PCSAVE_STOP_AT_END,
     {W("Parar en la primera instrucción END válida"), "Stop on first valid END instruction",
      W("Arrêter à la première instruction END valide"), W("Bei der ersten gültigen END-Anweisung anhalten"),
      "Fermarsi alla prima istruzione END valida", "Stoppen bij de eerste geldige END-instructie"}},
    {IDC_PCSAVE_DOCUMENTATION,
     {W("Crear documentación de los elementos seleccionados al guardar"),
      "Create documentation of selected items on save",
      W("Créer la documentation des éléments sélectionnés à l'enregistrement"),
      W("Beim Sichern eine Dokumentation der gewählten Elemente erstellen"),
      "Creare la documentazione degli elementi selezionati al salvataggio",
      "Documentatie van de geselecteerde onderdelen maken bij het opslaan"}},
    {IDC_PCSAVE_GROUP,
     {"Seleccione lo que se va a guardar o restaurar", "Select what is to be saved or restored",
      W("Sélectionnez ce qui doit être enregistré ou restauré"),
      W("Wählen Sie, was gesichert oder wiederhergestellt werden soll"),
      "Selezionare cosa salvare o ripristinare", "Selecteer wat moet worden opgeslagen of teruggezet"}},
    {IDC_PCSAVE_OPEN_DOCUMENTS,
     {"Abrir los documentos creados", "Open created documents", W("Ouvrir les documents créés"),
      W("Erstellte Dokumente öffnen"), "Aprire i documenti creati", "Gemaakte documenten openen"}},
    {IDC_PCSAVE_EXISTING, {"Existentes", "Existing", "Existants", "Vorhandene", "Esistenti", "Bestaande"}},
    {IDC_PCSAVE_ALL, {"Todos", "All", "Tous", "Alle", "Tutti", "Alle"}},
    {IDC_PCSAVE_NONE, {"Ninguno", "None", "Aucun", "Keine", "Nessuno", "Geen"}},
    {IDC_PCSAVE_CREATE_PROJECT,
     {"Crear un proyecto nuevo", "Create new project", W("Créer un nouveau projet"), "Neues Projekt anlegen",
      "Creare un nuovo progetto", "Nieuw project maken"}},
    {IDC_PCSAVE_SELECT_PROJECT,
     {"Seleccionar un proyecto existente", "Select an existing project", W("Sélectionner un projet existant"),
      W("Vorhandenes Projekt auswählen"), "Selezionare un progetto esistente",
      "Een bestaand project selecteren"}},
    {IDC_PCSAVE_HEX_DUMP,
     {"Generar archivo HEX de EEPROM para depurar", "Generate debug HEX file from EEPROM",
      W("Générer un fichier HEX de débogage depuis l'EEPROM"), "Debug-HEX-Datei aus dem EEPROM erzeugen",
      "Generare file HEX di debug dalla EEPROM", "Debug-HEX-bestand uit EEPROM maken"}},
    {IDCANCEL, {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"}},
    {IDC_PCSAVE_SAVE_TO_DISK,
     {"Guardar en disco", "Save to disk", "Enregistrer sur disque", "Auf Festplatte sichern",
      "Salva su disco", "Opslaan op schijf"}},
    {IDC_PCSAVE_RESTORE_FROM_DISK,
     {"Restaurar desde disco", "Restore from disk", W("Restaurer depuis le disque"),
      "Von Festplatte wiederherstellen", "Ripristina da disco", "Terugzetten van schijf"}},
};

// Asked in OnSaveToDisk right after a box that shows the project path, so the person sees which
// folder is about to be overwritten. An answer other than Yes leaves the dialog open with nothing
// written. A command-line save does not ask.
const Texts6 kSaveQuestion = {
    W("¡ATENCIÓN! \n\nLos archivos en el disco de su PC serán sobrescritos con los programas de la memoria "
      "del "
      "equipo. \n\n¿Está seguro de que desea continuar?"),
    "ATTENTION! \n\nFiles in the drive of your PC will be overwritten with programs in the device memory. "
    "\n\nAre "
    "you sure you want to continue?",
    W("ATTENTION ! \n\nLes fichiers du disque de votre PC seront remplacés par les programmes de la mémoire "
      "de "
      "l'appareil. \n\nVoulez-vous vraiment continuer ?"),
    W("ACHTUNG! \n\nDateien auf dem Laufwerk Ihres PCs werden mit den Programmen aus dem Gerätespeicher "
      "überschrieben. \n\nMöchten Sie wirklich fortfahren?"),
    "ATTENZIONE! \n\nI file sul disco del PC saranno sovrascritti con i programmi della memoria del "
    "dispositivo. \n\nContinuare?",
    "LET OP! \n\nBestanden op de schijf van uw pc worden overschreven met de programma's uit het geheugen "
    "van "
    "het apparaat. \n\nWeet u zeker dat u wilt doorgaan?",
};

// Asked in OnRestoreFromDisk after the password dialog and the box with the project path. It is
// skipped only when g_batchRunActive is 1.
const Texts6 kRestoreQuestion = {
    W("¡ATENCIÓN! \n\nEl programa de la memoria del equipo será sobrescrito con el programa guardado en el "
      "disco "
      "de su PC. \n\n¿Está seguro de que desea continuar?"),
    "ATTENTION ! \n\nThe program in the device memory will be overwritten with the program that is stored on "
    "the "
    "disk of your PC. \n\nAre you sure you want to continue?",
    W("ATTENTION ! \n\nLe programme de la mémoire de l'appareil sera remplacé par le programme enregistré "
      "sur le "
      "disque de votre PC. \n\nVoulez-vous vraiment continuer ?"),
    W("ACHTUNG! \n\nDas Programm im Gerätespeicher wird mit dem auf der Festplatte Ihres PCs gespeicherten "
      "Programm überschrieben. \n\nMöchten Sie wirklich fortfahren?"),
    W("ATTENZIONE! \n\nIl programma nella memoria del dispositivo sarà sovrascritto con il programma salvato "
      "sul "
      "disco del PC. \n\nContinuare?"),
    "LET OP! \n\nHet programma in het geheugen van het apparaat wordt overschreven met het programma dat op "
    "de "
    "schijf van uw pc staat. \n\nWeet u zeker dat u wilt doorgaan?",
};

// Used when the outcome is TransferEnd::Whole. With no warnings it is the entire box; with
// warnings it becomes the first paragraph and kWarningHeading follows with the records concerned.
const Texts6 kSaved = {
    W("Los elementos seleccionados se guardaron en el disco del PC."),
    "The selected items were backed up to the PC drive.",
    W("Les éléments sélectionnés ont été sauvegardés sur le disque du PC."),
    W("Die gewählten Elemente wurden auf dem PC-Laufwerk gesichert."),
    "Gli elementi selezionati sono stati salvati sul disco del PC.",
    "De geselecteerde onderdelen zijn op de pc-schijf opgeslagen.",
};

const Texts6 kRestored = {
    W("Los elementos seleccionados se restauraron en la memoria del equipo con los datos guardados en el "
      "disco "
      "del PC."),
    "The selected items were restored to the device memory with data stored on the disk of the PC.",
    W("Les éléments sélectionnés ont été restaurés dans la mémoire de l'appareil avec les données "
      "enregistrées "
      "sur le disque du PC."),
    W("Die gewählten Elemente wurden mit den auf der PC-Festplatte gespeicherten Daten im Gerätespeicher "
      "wiederhergestellt."),
    "Gli elementi selezionati sono stati ripristinati nella memoria del dispositivo con i dati salvati sul "
    "disco del PC.",
    "De geselecteerde onderdelen zijn in het geheugen van het apparaat teruggezet met de gegevens op de "
    "schijf "
    "van de pc.",
};

// When nothing failed but ticked sections were passed over, named below it.
const Texts6 kSavedPassingOver = {
    W("Los elementos seleccionados se guardaron en el disco del PC, salvo los omitidos que se indican "
      "abajo."),
    "The selected items were backed up to the PC drive, apart from those passed over below.",
    W("Les éléments sélectionnés ont été sauvegardés sur le disque du PC, sauf ceux ignorés ci-dessous."),
    W("Die gewählten Elemente wurden auf dem PC-Laufwerk gesichert, bis auf die unten übergangenen."),
    "Gli elementi selezionati sono stati salvati sul disco del PC, tranne quelli saltati qui sotto.",
    "De geselecteerde onderdelen zijn op de pc-schijf opgeslagen, behalve de hieronder overgeslagen.",
};
const Texts6 kRestoredPassingOver = {
    W("Los elementos seleccionados se restauraron en la memoria del equipo, "
      "salvo los omitidos que se indican abajo."),
    "The selected items were restored to the device memory, apart from those passed over below.",
    W("Les éléments sélectionnés ont été restaurés dans la mémoire de l'appareil, "
      "sauf ceux ignorés ci-dessous."),
    W("Die gewählten Elemente wurden im Gerätespeicher wiederhergestellt, bis auf die unten übergangenen."),
    "Gli elementi selezionati sono stati ripristinati nella memoria del dispositivo, "
    "tranne quelli saltati qui sotto.",
    "De geselecteerde onderdelen zijn in het geheugen van het apparaat teruggezet, "
    "behalve de hieronder overgeslagen.",
};

// When nothing failed and every ticked section was passed over.
const Texts6 kSavedNone = {
    W("Ninguno de los elementos seleccionados se guardó en el disco del PC: todos se omitieron, como se "
      "indica abajo."),
    "None of the selected items was backed up to the PC drive: each was passed over, as said below.",
    W("Aucun des éléments sélectionnés n'a été sauvegardé sur le disque du PC : tous ont été ignorés, "
      "comme indiqué ci-dessous."),
    W("Keines der gewählten Elemente wurde auf dem PC-Laufwerk gesichert: alle wurden übergangen, wie unten "
      "angegeben."),
    W("Nessuno degli elementi selezionati è stato salvato sul disco del PC: sono stati tutti saltati, come "
      "indicato qui sotto."),
    "Geen van de geselecteerde onderdelen is op de pc-schijf opgeslagen: ze zijn alle overgeslagen, zoals "
    "hieronder vermeld.",
};
const Texts6 kRestoredNone = {
    W("Ninguno de los elementos seleccionados se restauró en la memoria del equipo: todos se omitieron, "
      "como se indica abajo."),
    "None of the selected items was restored to the device memory: each was passed over, as said below.",
    W("Aucun des éléments sélectionnés n'a été restauré dans la mémoire de l'appareil : tous ont été "
      "ignorés, comme indiqué ci-dessous."),
    W("Keines der gewählten Elemente wurde im Gerätespeicher wiederhergestellt: alle wurden übergangen, wie "
      "unten angegeben."),
    W("Nessuno degli elementi selezionati è stato ripristinato nella memoria del dispositivo: sono stati "
      "tutti saltati, come indicato qui sotto."),
    "Geen van de geselecteerde onderdelen is in het geheugen van het apparaat teruggezet: ze zijn alle "
    "overgeslagen, zoals hieronder vermeld.",
};

// When a section failed or could not run: what the completion says instead.
const Texts6 kSaveIncomplete = {
    W("No todos los elementos seleccionados se guardaron en el disco del PC."),
    "Not every selected item was backed up to the PC drive.",
    W("Les éléments sélectionnés n'ont pas tous été sauvegardés sur le disque du PC."),
    W("Nicht alle gewählten Elemente wurden auf dem PC-Laufwerk gesichert."),
    "Non tutti gli elementi selezionati sono stati salvati sul disco del PC.",
    "Niet alle geselecteerde onderdelen zijn op de pc-schijf opgeslagen.",
};
const Texts6 kRestoreIncomplete = {
    W("No todos los elementos seleccionados se restauraron en la memoria del equipo."),
    "Not every selected item was restored to the device memory.",
    W("Les éléments sélectionnés n'ont pas tous été restaurés dans la mémoire de l'appareil."),
    W("Nicht alle gewählten Elemente wurden im Gerätespeicher wiederhergestellt."),
    "Non tutti gli elementi selezionati sono stati ripristinati nella memoria del dispositivo.",
    "Niet alle geselecteerde onderdelen zijn in het geheugen van het apparaat teruggezet.",
};
// This heading and those after it open a paragraph of the closing box, followed by one line for
// each note. They are translated, while the console lines for the same notes use the fixed English
// words in kNoteKinds, so a change of meaning has to be made in both places.
const Texts6 kFailedHeading = {
    "Con errores:", "Failed:", W("En échec :"), "Fehlgeschlagen:", "Con errori:", "Mislukt:",
};
const Texts6 kWarningHeading = {
    W("Guardados, pero una restauración no devolverá estos registros tal como se leyeron:"),
    "Saved, but a restore will not give these records back as read:",
    W("Enregistrés, mais une restauration ne rendra pas ces enregistrements tels qu'ils ont été lus :"),
    W("Gesichert, aber eine Wiederherstellung gibt diese Datensätze nicht so zurück, wie sie gelesen "
      "wurden:"),
    W("Salvati, ma un ripristino non restituirà questi record come sono stati letti:"),
    "Opgeslagen, maar een terugzetting geeft deze records niet terug zoals ze gelezen zijn:",
};
const Texts6 kNotOnEmulatorHeading = {
    W("El enlace del emulador no transporta estas secciones; un enlace serie o IP sí:"),
    "The emulator link does not carry these sections; a serial or IP link does:",
    W("La liaison de l'émulateur ne transporte pas ces sections ; une liaison série ou IP le fait :"),
    W("Die Emulator-Verbindung überträgt diese Abschnitte nicht, eine serielle oder IP-Verbindung schon:"),
    W("Il collegamento dell'emulatore non trasporta queste sezioni; un collegamento seriale o IP sì:"),
    W("De emulatorverbinding draagt deze secties niet over; een seriële of IP-verbinding wel:"),
};
const Texts6 kRestoreOnlyHeading = {
    W("Un guardado de proyecto no incluye estas secciones; solo una restauración:"),
    "A project save does not take these sections; only a restore does:",
    W("Un enregistrement de projet ne prend pas ces sections ; seule une restauration le fait :"),
    "Eine Projektsicherung umfasst diese Abschnitte nicht, nur eine Wiederherstellung:",
    "Un salvataggio del progetto non comprende queste sezioni; solo un ripristino:",
    "Een projectopslag neemt deze secties niet mee; alleen een terugzetting doet dat:",
};
const Texts6 kLeftAsItWasHeading = {
    W("Omitidas, el equipo no tiene lo que necesitan estas secciones:"),
    "Passed over, the controller lacks what these sections need:",
    W("Ignorées, l'appareil n'a pas ce dont ces sections ont besoin :"),
    W("Übergangen, dem Gerät fehlt, was diese Abschnitte brauchen:"),
    W("Saltate, al dispositivo manca ciò che serve a queste sezioni:"),
    "Overgeslagen, het apparaat mist wat deze secties nodig hebben:",
};
const Texts6 kUnavailableHeading = {
    W("No disponibles en esta versión:"),   "Not available in this build:",
    "Non disponibles dans cette version :", W("In dieser Version nicht verfügbar:"),
    "Non disponibili in questa versione:",  "Niet beschikbaar in deze versie:",
};

const Texts6 kEepromReadError = {
    "Error leyendo datos de la EEPROM del sistema.",
    "Error reading system EEPROM data.",
    W("Erreur de lecture des données EEPROM du système."),
    "Fehler beim Lesen der System-EEPROM-Daten.",
    "Errore di lettura dei dati EEPROM di sistema.",
    "Fout bij het lezen van de systeem-EEPROM-gegevens.",
};
// These texts are format strings: OnDebugHexFile passes them to Format with kHexDumpFile as the
// one argument, so each translation has to keep exactly one %s.
const Texts6 kHexFileError = {
    "No se puede crear el archivo %s.",        "The file %s cannot be created.",
    W("Le fichier %s ne peut pas être créé."), "Die Datei %s kann nicht angelegt werden.",
    "Impossibile creare il file %s.",          "Het bestand %s kan niet worden gemaakt.",
};

// Shown by OnInitDialog when the gateway is standalone and g_gtw7Port is 0. A command-line run
// skips it, as nobody is there to close the box.
constexpr const char* kGatewayNote =
    "NOTE: Be aware that GTW7 in stand alone does not support certain save/restore options yet!";

// These three sections follow the opposite rule to the rest: the selections tick them only for a
// standalone gateway, and DisableControlsOfTheLink greys out the gateway-only boxes on other
// links. A new gateway section has to be added here, or All would tick it for a controller
// instead.
bool IsGatewaySection(S section) {
    return section == S::RemotesGTW7com1 || section == S::RemotesGTW7com2 ||
           section == S::RemotesGTW7ipClient;
}

// Selected by All in every mode, and checked by Existing in every mode (PLCs aside).
bool InEveryMode(S section) {
    switch (section) {
    case S::Adb:
    case S::Adi:
    case S::Adf:
    case S::Labels:
    case S::Festivos:
    case S::HorGrales:
        return true;
    default:
        return false;
    }
}

// The gateway's own dialogs open for the person to operate in a restore that
// someone watches (they restore by themselves in an unattended one).
bool OperatedByAPerson(S section) {
    // RunStep passes this on as forAPerson, which keeps RunDialogStep from opening the dialog
    // minimised. If it were false in a watched run, the person would have to find the window
    // before being able to operate it.
    return IsGatewaySection(section) && !g_commandLineMode && g_batchRunActive != 1;
}

// What a save passes over on a controller without it, by the columns of the
// save order.
struct HardwareNeed {
    // A pointer to one of the bool columns of TransferStep, so RunStep can test any need with the
    // same loop. A further hardware requirement takes a new column and a new row in
    // kHardwareNeeds, with no change to the loop.
    bool TransferStep::*needs;
    const HardwareCheck& check;
};
// The order matters for a step that has both columns set: RunStep returns at the first need that
// is not met, so the second-core note is the one reported and the NVRAM check is not asked.
const HardwareNeed kHardwareNeeds[] = {
    {&TransferStep::secondCoreOnly, kSecondCoreCheck},
    {&TransferStep::nvramOnly, kNvram32kCheck},
};

// Every save but a command-line "save" passes over what the controller lacks:
// "save -all" ticks every section for every controller, and a person reads the
// closing box. A "save" ticks the sections whose files the folder holds, so one
// its controller cannot give fails there (exit 100), as the folder's restore would.
bool PassesOverWhatTheControllerLacks() {
    // RunStep asks the hardware checks only when this is true. It depends on OnSaveToDisk setting
    // g_projectRestore to 0 before the first step; during a restore it is 1, and the steps go
    // straight to their dialogs.
    return !g_projectRestore && (!g_commandLineMode || g_batchSaveAction == kBatchSaveAll);
}

// The PLC boxes are run together by RunSavePlcStep and RunRestorePlcStep. NoteRestoreOnlySections
// therefore counts them as saved without looking for them in SaveOrder.
bool IsPlc(S section) {
    return section == S::Plc || section == S::Plc2 || section == S::Plc3;
}

// A box's words as they read on one line: its caption's runs of spaces line up
// the columns of the dialog, not words.
std::string OneSpaced(const std::string& text) {
    // A space is kept only after a character that is not a space, which drops leading ones and
    // shortens runs: "EEPROM byte   (8 bit)    ADB-1..100" becomes "EEPROM byte (8 bit)
    // ADB-1..100". Tabs and line breaks count as words and stay.
    std::string words;
    for (char c : text)
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    // The loop above lets one space through after the last word, and it has to go because a colon
    // or a closing bracket may be put right behind the text.
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words;
}

// The caption of a box as the dialog shows it: the initialisation's, in the
// language of the run, else the template's.
std::string BoxCaption(int controlId) {
    // kCaptions is searched first because the template holds one language only. An id found in
    // neither place gives an empty string, which Named replaces with the section's file name.
    for (const DialogCaption& caption : kCaptions)
        if (caption.id == controlId) return Tr6(caption.text);
    if (const DialogTemplate* form = FindDialogTemplate(IDD_PCSAVE))
        for (const ControlTemplate& control : form->controls)
            if (control.id == controlId) return control.text;
    return {};
}

// The box whose caption speaks for all the PLCs in the notes. With the English texts PlcStepNote
// yields the words "PLC program LOGIC-1..400", even when only the second or third PLC is ticked.
constexpr int kPlcBox = 1183;
constexpr const char* kBacnetDiscoveryWords = "BACnet discovery ranges";

// The PLC step runs the PLCs of three boxes as one; the compiler's download knows it as "LOGIC".
SectionNote PlcStepNote() {
    return {"LOGIC", OneSpaced(BoxCaption(kPlcBox)), {}};
}

// Flattens the problems or warnings of a transfer record so that each note takes one line:
// "a\nb\n" becomes "a; b". Trailing breaks are removed first, otherwise the text would end in a
// stray "; ".
std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // The search goes on from the place just replaced. That is now a semicolon, so the loop moves
    // forward and ends after the last line break.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    return text;
}

// The disabled boxes of each link kind.
constexpr int kNotOnTheGateway[] = {1354, 1184, 1359, 1358, 1326, 1327, 1577,
                                    1025, 1026, 1355, 1578, 2954, 2955, 2956};
// Greyed out when the link is not a standalone gateway. Disabling affects the mouse and keyboard
// only: the selection methods still write the members and the check marks of these boxes.
constexpr int kGatewayOnly[] = {2957, 2958, 2959};
// OnDebugHexFile pumps messages between lines, so clicks are still delivered while it runs.
// Disabling these buttons keeps a click from starting a save or a second dump on the same port, or
// from leaving the dialog halfway through the loop.
constexpr int kDumpLocked[] = {IDC_PCSAVE_ALL, IDC_PCSAVE_SAVE_TO_DISK, IDC_PCSAVE_HEX_DUMP, IDCANCEL};

} // namespace

// The closing box shows the words without the file name, for example "PLC program LOGIC-1..400:
// the dialog ended without its transfer". Without a detail the colon is left out too.
std::string SectionNote::ForAPerson() const {
    return detail.empty() ? words : words + ": " + detail;
}

// The console adds the file name in front, as in "LOGIC (PLC program LOGIC-1..400): the dialog
// ended without its transfer". The BACnet discovery note has no file, so its words stand alone
// without brackets.
std::string SectionNote::OnTheConsole() const {
    const std::string name = file.empty() ? words : file + " (" + words + ")";
    return detail.empty() ? name : name + ": " + detail;
}

// Builds one line of the dump: four hex digits of address, sixteen groups of a dash and two
// digits, then a line break, 53 characters in all. Address 16 starts the line with "0010-". The
// mask holds the address to four digits, and the reference to an array of 16 makes the compiler
// refuse a buffer of another size.
std::string EepromHexLine(int address, const std::uint8_t (&bytes)[16]) {
    std::string line = Format("%04X", address & 0xFFFF);
    for (std::uint8_t byte : bytes)
        line += Format("-%02X", byte);
    return line + "\n";
}

// --- construction ---

CPCsave::CPCsave(CWnd* parent) : CDialog(IDD_PCSAVE, parent) {
    // The buttons are tied to their handlers here. Several of these handlers are also called
    // directly: RunAutomaticTransfer uses the save, the restore and the selections, so they have
    // to work without a click.
    ON_BN_CLICKED(IDC_PCSAVE_SAVE_TO_DISK, &CPCsave::OnSaveToDisk);
    ON_BN_CLICKED(IDC_PCSAVE_ALL, &CPCsave::OnSelectAll);
    ON_BN_CLICKED(IDC_PCSAVE_HEX_DUMP, &CPCsave::OnDebugHexFile);
    ON_BN_CLICKED(IDC_PCSAVE_CREATE_PROJECT, &CPCsave::OnCreateNewProject);
    ON_BN_CLICKED(IDC_PCSAVE_NONE, &CPCsave::OnSelectNone);
    ON_BN_CLICKED(IDC_PCSAVE_EXISTING, &CPCsave::SelectExistingSections);
    ON_BN_CLICKED(IDC_PCSAVE_RESTORE_FROM_DISK, &CPCsave::OnRestoreFromDisk);
    ON_BN_CLICKED(IDC_PCSAVE_SELECT_PROJECT, &CPCsave::OnSelectExistingProject);
    ON_BN_CLICKED(IDC_PCSAVE_OPEN_DOCUMENTS, &CPCsave::OnOpenCreatedDocuments);
}

// Each row of the section table holds a pointer to the int member behind its box. This lets the
// selections, the data exchange and the steps loop over the table, and a section whose row lacks
// the right pointer would be read and written through the wrong box.
int& CPCsave::Box(ProjectSection section) {
    return this->*SectionRow(section).box;
}

int CPCsave::Box(ProjectSection section) const {
    return this->*SectionRow(section).box;
}

// Makes the note a section is reported under, with the detail left empty for the caller to fill.
// SectionFileNow gives the file name that applies at the moment; if it is empty the fixed name of
// the row is used, so the note still identifies the section.
SectionNote CPCsave::Named(ProjectSection section) {
    const ProjectSectionRow& row = SectionRow(section);
    const std::string file = SectionFileNow(row);
    std::string words = OneSpaced(BoxCaption(row.controlId));
    return {file.empty() ? row.file : file, words.empty() ? row.file : std::move(words), {}};
}

// Dual-core mode 4 is tested first and wins: with mode 4 and a non-zero NVRAM mode the result is
// 2. In any other dual-core mode the NVRAM setting alone decides between 1 and 0.
int CPCsave::ModbusExpandedStorageSelector() const {
    if (m_scriptDualCoreMode == 4) return 2;
    return m_scriptNvramMode != 0 ? 1 : 0;
}

// Runs in both directions. With UpdateData(TRUE) the check marks on the screen overwrite the
// section members, so a selection made in code has to be shown with ShowSectionBoxes first or it
// is lost when the save or restore begins.
void CPCsave::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (const ProjectSectionRow& row : ProjectSections())
        DDX_Check(pDX, row.controlId, this->*row.box);
    DDX_Check(pDX, IDC_PCSAVE_STOP_AT_END, m_stopAtFirstEnd);
    DDX_Check(pDX, IDC_PCSAVE_DOCUMENTATION, m_createDocumentation);
    DDX_Text(pDX, IDC_PCSAVE_PROJECT_PATH, m_projectPath);
    DDV_MaxChars(pDX, m_projectPath, kProjectPathChars);
    DDX_Control(pDX, IDC_PCSAVE_PROGRESS, m_progress);
}

// --- initialisation ---

BOOL CPCsave::OnInitDialog() {
    CDialog::OnInitDialog();
    // Has to come before TakeProjectFolder, which in a command-line run copies this global into
    // m_projectPath and into the project markers as it stands.
    g_ProyectoTq8 = WithClosingSeparator(g_ProyectoTq8);

    // A command-line run states its action first. A value that is none of the four known actions
    // still gets a line here, but RunAutomaticTransfer then starts no transfer for it.
    if (g_commandLineMode) {
        const char* text = g_batchSaveAction == kBatchRestore    ? "-RESTORE selected\n"
                           : g_batchSaveAction == kBatchSave     ? "-SAVE selected\n"
                           : g_batchSaveAction == kBatchSaveAll  ? "-SAVE ALL selected\n"
                           : g_batchSaveAction == kBatchSaveNone ? "-SAVE/RESTORE NULL error happened\n"
                                                                 : "-SAVE/RESTORE WTF error happened\n";
        ReportStatus(text, 0);
        ShowWindow(SW_MINIMIZE);
    }
    if (g_gtw7Standalone && g_gtw7Port == 0 && !g_commandLineMode) AfxMessageBox(kGatewayNote);
    // OnOpenCreatedDocuments flips this value on each click instead of reading the check box, so
    // it needs a known start.
    g_openCreatedDocuments = 0;
    // The folder has to be settled before the next call, because SelectExistingSections ticks a
    // box only if its file is found among the project files.
    TakeProjectFolder();
    SelectExistingSections();
    ApplyCaptions();
    // An unattended transfer runs to its end inside the initialisation, including its EndDialog,
    // so the dialog closes without anyone touching it. It comes after the captions are set, and
    // the folder and the first selection are already in place. In an ordinary interactive run this
    // call does nothing.
    RunAutomaticTransfer();
    DisableControlsOfTheLink();
    return TRUE;
}

// The folder has two sources. A command-line run trusts g_ProyectoTq8 and writes it to the
// markers; an interactive one reads the marker and then overwrites g_ProyectoTq8 from it. On
// return the member, the global and the text field hold the same path in both cases.
void CPCsave::TakeProjectFolder() {
    if (g_commandLineMode) {
        m_projectPath = g_ProyectoTq8;
        WriteProjectMarkers(m_projectPath);
        SetDlgItemText(IDC_PCSAVE_PROJECT_PATH, m_projectPath);
    } else {
        if (const std::optional<std::string> marker = ReadProjectMarker()) {
            m_projectPath = *marker;
        } else {
            // With no marker to read, an empty path is written out as the new marker, so the next
            // read finds one. The path then goes through the same steps below as one that was
            // read.
            m_projectPath.clear();
            WriteProjectMarkers(m_projectPath);
        }
        m_projectPath = ProjectFolderPart(m_projectPath);
        SetDlgItemText(IDC_PCSAVE_PROJECT_PATH, m_projectPath);
        g_ProyectoTq8 = m_projectPath;
    }
    ConsoleWrite("\nCPCsave project: " + g_ProyectoTq8 + "\n");
}

void CPCsave::ApplyCaptions() {
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
}

// Chooses boxes and then calls the handler a click would call. The choice differs by cause:
// compiled sections for a compile and download, sections with a file for a plain restore or save,
// everything for "save -all". With neither command-line mode nor a batch run active, it leaves the
// dialog to the person.
void CPCsave::RunAutomaticTransfer() {
    if (g_commandLineMode) {
        switch (g_batchSaveAction) {
        case kBatchRestore:
            if (g_cliAction == kCompileDownloadAction) {
                // The boxes are cleared first because SelectCompiledSections assigns only part of
                // them. Without this, m_plc2 and m_plc3 would keep the ticks the initialisation
                // gave them for files found in the folder.
                OnSelectNone();
                SelectCompiledSections();
            } else {
                SelectExistingSections();
            }
            // Applied last, since a non-zero mask overrides the boxes chosen just above.
            // OnRestoreFromDisk can still untick some of them afterwards when their files are
            // absent.
            ApplyLoadAreaMask();
            OnRestoreFromDisk();
            break;
        case kBatchSave:
            SelectExistingSections();
            OnSaveToDisk();
            break;
        case kBatchSaveAll:
            OnSelectAll();
            OnSaveToDisk();
            break;
        default:
            break;
        }
    } else if (g_batchRunActive == 1) {
        // An automatic download outside the command line uses the compiled selection only: the
        // load area mask is not applied here, though ReportOutcome still prints it.
        OnSelectNone();
        SelectCompiledSections();
        OnRestoreFromDisk();
    }
}

void CPCsave::DisableControlsOfTheLink() {
    if (g_gtw7Standalone) {
        for (int id : kNotOnTheGateway)
            GetDlgItem(id)->EnableWindow(FALSE);
    } else {
        for (int id : kGatewayOnly)
            GetDlgItem(id)->EnableWindow(FALSE);
    }
}

// --- selections ---

// Only the section boxes: the two options and the project field keep what the
// person set in them.
void CPCsave::ShowSectionBoxes() {
    // Copies the members to the screen. The selection methods end with this call because
    // OnSaveToDisk and OnRestoreFromDisk read the boxes back through UpdateData(TRUE), so a member
    // changed without it would return to what the screen shows.
    for (const ProjectSectionRow& row : ProjectSections())
        CheckDlgButton(row.controlId, this->*row.box ? BST_CHECKED : BST_UNCHECKED);
}

void CPCsave::OnSelectAll() {
    for (const ProjectSectionRow& row : ProjectSections()) {
        // Labels, schedules, setpoints and PLCs are ticked on any link. The others are ticked when
        // "is a gateway section" equals "is a standalone gateway": on a controller a gateway
        // section compares true with false and gets 0, while an ordinary one compares false with
        // false and gets 1.
        if (InEveryMode(row.section) || IsPlc(row.section))
            Box(row.section) = 1;
        else
            Box(row.section) = IsGatewaySection(row.section) == (g_gtw7Standalone != 0) ? 1 : 0;
    }
    ShowSectionBoxes();
}

void CPCsave::OnSelectNone() {
    for (const ProjectSectionRow& row : ProjectSections())
        Box(row.section) = 0;
    ShowSectionBoxes();
}

// Only a file that is not there is missing. One that is there but cannot be read
// (no regular file, too large, a link loop, no permission) counts as present: its
// section's own reader refuses it, with that section's error and the reason,
// rather than the section being passed over as missing and the restore said OK.
int CPCsave::ProjectFileExists(const std::string& name) {
    TextFile file;
    return file.Open(ProjectFilePath(name), TextMode::Read) || !file.Absent() ? 1 : 0;
}

// First decides whether a section belongs to the link, then lets the presence of its file decide
// the tick. On a standalone gateway the sections for every mode, the PLCs and the gateway's own
// qualify; on a controller all but the gateway's do.
void CPCsave::SelectExistingSections() {
    OnSelectNone();
    for (const ProjectSectionRow& row : ProjectSections()) {
        const bool gatewayBox = IsGatewaySection(row.section);
        bool checked = InEveryMode(row.section);
        if (g_gtw7Standalone)
            checked = checked || IsPlc(row.section) || gatewayBox;
        else
            checked = checked || !gatewayBox;
        // A section without a file name at this moment stays unticked, as there is nothing to look
        // for. This differs from OnSelectAll, which ticks sections without asking about files.
        const std::string file = SectionFileNow(row);
        if (checked && !file.empty()) Box(row.section) = ProjectFileExists(file);
    }
    ShowSectionBoxes();
}

void CPCsave::ApplyLoadAreaMask() {
    const int mask = g_loadAreaFlags;
    // A mask of 0 means no restriction, and the boxes stay as they were chosen. Any other value
    // rewrites the boxes listed below, including those whose bit is clear: a mask of 9 (bits 0 and
    // 3) ticks the PLC and the labels and unticks the rest of the list. Boxes not listed, such as
    // m_plc2, keep their state.
    if (mask == 0) return;
    auto bit = [mask](int n) { return (mask >> n) & 1; };
    // Cleared first because bits 1 and 2 can only add to these three. If both bits are clear, none
    // of them is restored.
    m_adb = m_adi = m_adf = 0;
    m_plc = bit(0);
    // Bit 2 takes the three setpoint sections one by one from the download selection, while bit 1
    // takes all three. Bit 1 is handled second, so with both set the result is all three.
    if (bit(2)) {
        m_adb = g_downloadSelection.adb;
        m_adi = g_downloadSelection.adi;
        m_adf = g_downloadSelection.adf;
    }
    if (bit(1)) m_adb = m_adi = m_adf = 1;
    m_labels = bit(3);
    m_horGrales = bit(4);
    m_graficas = bit(5);
    m_remotos = m_remotosModbus = m_wireless = bit(6);
    m_calib = bit(8);
    m_limitesMinMax = bit(9);
    m_alarmasTQ8 = bit(10);
    ShowSectionBoxes();
}

void CPCsave::SelectCompiledSections() {
    const DownloadSelection& d = g_downloadSelection;
    // The three setpoint sections count only if the download includes setpoints at all; otherwise
    // they become 0 whatever their own flags say. Labels are held back in the same way when the
    // compiled labels have no content.
    m_adb = d.setpoints ? d.adb : 0;
    m_adi = d.setpoints ? d.adi : 0;
    m_adf = d.setpoints ? d.adf : 0;
    m_labels = d.labelsHaveContent ? d.labels : 0;
    m_graficas = d.trends;
    m_horGrales = d.generalSchedules;
    m_wireless = d.wireless;
    m_plc = d.plcProgram;
    m_calib = d.aiCalibration;
    m_limitesMinMax = d.limits;
    m_alarmasTQ8 = d.alarms;
    m_remotos = d.remoteOptomux;
    m_remotosModbus = d.remoteModbus;
    m_remotesDualCore = d.remoteDualCore;
    m_remotesNvram = d.remoteNvram;
    m_remotesModbusDcNv = d.remoteModbusDcNv;
    m_remotesGTW7com1 = d.gtw7Com1;
    m_remotesGTW7com2 = d.gtw7Com2;
    m_remotesGTW7ipClient = d.gtw7IpClient;
    ShowSectionBoxes();
}

// --- the steps ---

void CPCsave::RunDialogStep(const SectionNote& what, SectionDialogFactory factory, bool interactiveOnly,
                            bool expectsRecord, bool forAPerson) {
    // A section with no dialog to run it is noted as unavailable and not counted in ran. The run
    // goes on with the next step.
    if (!factory) {
        m_outcome.unavailable.push_back(what);
        return;
    }
    // Such a dialog waits for a person: an unattended run does not open it.
    if (interactiveOnly && g_commandLineMode) {
        // Reported as a failure and not as passed over, so an unattended run with such a section
        // ticked does not count as complete. It is not added to ran, as no dialog was opened.
        m_outcome.failed.push_back(
            {what.file, what.words, "it is restored by a person only, not in a command-line run"});
        return;
    }
    ++m_outcome.ran;
    // The dialog reports by appending to g_sectionTransfers. The size taken before it is created
    // marks where its own records begin, so records of earlier steps are not counted again.
    const std::size_t before = g_sectionTransfers.size();
    std::unique_ptr<CDialog> dialog = factory(*this);
    // A step that runs by itself stays off the screen: this window says which runs.
    if (!interactiveOnly && !forAPerson) dialog->OpenMinimised();
    SetDlgItemText(IDC_PCSAVE_STATUS, what.Name());
    dialog->DoModal();
    SetDlgItemText(IDC_PCSAVE_STATUS, " ");
    bool reported = false;
    for (std::size_t i = before; i < g_sectionTransfers.size(); ++i) {
        reported = true;
        // One dialog may leave several records, and each that is not ok makes a note of its own.
        // The warnings are tested apart from this, so the same record can give both a failure and
        // a warning.
        if (!g_sectionTransfers[i].ok)
            m_outcome.failed.push_back({what.file, what.words, OneLine(g_sectionTransfers[i].problems)});
        if (!g_sectionTransfers[i].warnings.empty())
            m_outcome.warnings.push_back({what.file, what.words, OneLine(g_sectionTransfers[i].warnings)});
    }
    // Silence counts as a failure for a step that was bound to transfer something. It is accepted
    // from an interactive dialog, which a person may close without transferring, and from a step
    // whose caller passed expectsRecord as false.
    if (!reported && !interactiveOnly && expectsRecord)
        m_outcome.failed.push_back({what.file, what.words, "the dialog ended without its transfer"});
}

// Gates one section in a fixed order: unticked sections leave no trace, then come the emulator
// link and the controller's hardware, and only then does the dialog open. A section stopped at a
// gate leaves one note, in the list that tells why.
void CPCsave::RunStep(const TransferStep& step) {
    const ProjectSectionRow& row = SectionRow(step.section);
    if (!Box(step.section)) return;
    if (step.notEmulator && g_emulatorMode) {
        m_outcome.notOnEmulator.push_back(Named(step.section));
        return;
    }
    // Asked of the controller: a command-line run never went through the connect dialog.
    if (PassesOverWhatTheControllerLacks())
        for (const HardwareNeed& need : kHardwareNeeds) {
            if (!(step.*need.needs)) continue;
            // The answer has three states: fitted, not fitted, and no answer at all. Only a
            // definite "fitted" goes on to the next need; the other two stop the section here.
            const std::optional<bool> fitted = need.check.fitted();
            if (fitted.value_or(false)) continue;
            // Named whether or not the folder holds a file of it; one it holds is
            // never deleted: the folder may be another controller's backup too. A
            // check read that was refused or failed fails the section: the
            // controller never said it lacks the part.
            SectionNote note = Named(step.section);
            // This tests whether there was an answer, not what it was. An answer of false gives
            // the "lacking" text and goes to lacksHardware, while no answer gives the "unread"
            // text and goes to failed.
            note.detail = fitted ? need.check.lacking : need.check.unread;
            if (ProjectFileExists(note.file))
                note.detail += "; " + ProjectFilePath(note.file) + " was left as it was";
            (fitted ? m_outcome.lacksHardware : m_outcome.failed).push_back(std::move(note));
            return;
        }
    // Reaching this point means the section is ticked, the link carries it, and no hardware need
    // stopped it. The true asks RunDialogStep to treat a missing transfer record as a failure.
    RunDialogStep(Named(step.section), row.makeDialog, row.interactiveOnly, true,
                  OperatedByAPerson(step.section));
}

// The boxes that only a restore reads (the Modbus expanded points, the gateway's
// points): ticked for a save, they bring no file.
void CPCsave::NoteRestoreOnlySections() {
    // A ticked section that is neither a PLC nor in SaveOrder was not run by any save step.
    // Without this note the closing message would claim that all selected items were saved.
    for (const ProjectSectionRow& row : ProjectSections()) {
        const bool saved = IsPlc(row.section) ||
                           std::any_of(SaveOrder().begin(), SaveOrder().end(),
                                       [&](const TransferStep& step) { return step.section == row.section; });
        if (Box(row.section) && !saved) m_outcome.restoreOnly.push_back(Named(row.section));
    }
}

void CPCsave::RunSavePlcStep() {
    // Set even when no PLC is ticked, and therefore before the return, so that a selection from an
    // earlier transfer does not linger in this global.
    g_plcTransferSelect = {m_plc, m_plc2, m_plc3};
    if (!m_plc && !m_plc2 && !m_plc3) return;
    RunDialogStep(PlcStepNote(), kPlcEditorDialog, false);
}

void CPCsave::RunRestorePlcStep() {
    // Only a command-line run works out the load flags here; otherwise they keep the values they
    // already had. With bit 0 of the load mask set they come from the compiled block counts, so
    // counts of 5, 2 and 0 give flags 1, 0 and 0. Without that bit they follow the three boxes.
    if (g_commandLineMode) {
        if (g_loadAreaFlags & 1) {
            for (std::size_t p = 0; p < 3; ++p)
                g_plcLoadFlags[p] = g_compiledBlockCount[p] > kPlcBlocksWorthLoading ? 1 : 0;
        } else {
            g_plcLoadFlags = {m_plc, m_plc2, m_plc3};
        }
    }
    const bool anyLoad = g_plcLoadFlags[0] || g_plcLoadFlags[1] || g_plcLoadFlags[2];
    // The step is dropped only if no box is ticked and no flag is set. A flag alone is enough to
    // go on, because a compiler download can load a PLC whose box is not ticked.
    if (!m_plc && !m_plc2 && !m_plc3 && !anyLoad) return;
    // During a compiler download the first PLC follows its load flag, and the second and third
    // follow their compiled block counts. Otherwise the three boxes are taken as they are.
    if (g_compilerDownloadActive)
        g_plcTransferSelect = {g_plcLoadFlags[0], g_compiledBlockCount[1] > kPlcBlocksWorthLoading ? 1 : 0,
                               g_compiledBlockCount[2] > kPlcBlocksWorthLoading ? 1 : 0};
    else
        g_plcTransferSelect = {m_plc, m_plc2, m_plc3};
    writeSequence(Format("m_plc restore = %d %d %d", g_plcTransferSelect[0] == 1 ? 1 : 0,
                         g_plcTransferSelect[1] == 1 ? 1 : 0, g_plcTransferSelect[2] == 1 ? 1 : 0),
                  1);
    // Only a PLC that is both selected and flagged for loading would be loaded.
    bool loads = false;
    for (std::size_t p = 0; p < 3; ++p)
        loads = loads || (g_plcTransferSelect[p] && g_plcLoadFlags[p]);
    // If the editor dialog exists it opens even with nothing to load, and passing loads as
    // expectsRecord then keeps its silence from counting as a failure. If it does not exist, the
    // step is reported as unavailable only when something would have been loaded: a selection of
    // 1, 0, 0 with flags 0, 1, 0 gives no note.
    if (kPlcEditorDialog || loads) RunDialogStep(PlcStepNote(), kPlcEditorDialog, false, loads);
}

// Asks the controller to clear the registers of all three setpoint sections at once.
// g_resetRequested is raised only around this one exchange, while g_extraWriteDelay stays set when
// the method returns. The pause of one second comes before the restore goes on to its first
// section.
void CPCsave::ClearDataRegisters() {
    g_extraWriteDelay = 1;
    g_resetRequested = 1;
    std::string reply;
    SendAndWait(TableWriteFrame(kTableRam, kRamCommit, kClearDataRegisters, {}), reply);
    g_resetRequested = 0;
    Sleep(1000);
    // OnRestoreFromDisk puts this back to 0 shortly before it decides on the clear, so in this
    // class it becomes 1 only once the request has gone out.
    g_skipZeroValues = 1;
}

// Unticks each section in this order that has no file name or whose file is absent, so its step
// does not run and leaves no note. The boxes on the screen are then brought into line. Sections
// outside this order keep their ticks.
void CPCsave::CheckRestoreFiles() {
    for (ProjectSection section : RestoreExistenceOrder()) {
        const std::string file = SectionFileNow(SectionRow(section));
        if (file.empty() || !ProjectFileExists(file)) Box(section) = 0;
    }
    ShowSectionBoxes();
}

// --- save ---

void CPCsave::OnSaveToDisk() {
    // Brings the check marks, the options and the path into the members. If the exchange fails,
    // the method returns with the dialog still open and the transfer globals unchanged.
    if (!UpdateData(TRUE)) return;
    if (g_commandLineMode) {
        ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
        ConsoleWrite("\n=>Loading overriding Q/A session before save...\n");
    } else {
        AfxMessageBox(m_projectPath, MB_ICONINFORMATION);
        if (AfxMessageBox(Tr6(kSaveQuestion), MB_YESNO) != IDYES) return;
    }
    // Starts with empty notes, so the closing report speaks of this run only. It comes after the
    // questions, so an answer of No leaves the earlier outcome as it was.
    m_outcome = ProjectTransferOutcome{};
    // These globals are set before the first step because the section dialogs are created without
    // them as arguments. PassesOverWhatTheControllerLacks also reads g_projectRestore, and a value
    // left at 1 would turn the hardware checks off.
    g_stopAtFirstEnd = m_stopAtFirstEnd;
    g_createDocumentation = g_commandLineMode ? 0 : m_createDocumentation;
    g_projectTransferActive = 1;
    g_projectRestore = 0;

    for (const TransferStep& step : SaveOrder())
        RunStep(step);
    RunSavePlcStep();
    NoteRestoreOnlySections();

    g_projectRestore = 0;
    g_projectTransferActive = 0;
    // Set before the report, as ReportOutcome judges the run from this outcome.
    m_outcome.finished = true;
    ReportOutcome(false);
    // A save closes the dialog with IDCANCEL and a restore with IDOK, so the result of DoModal
    // does not tell whether a save succeeded. That is in m_outcome.
    EndDialog(IDCANCEL);
}

// --- restore ---

void CPCsave::OnRestoreFromDisk() {
    if (!UpdateData(TRUE)) return;
    // Only an active batch run skips the password and the question. The test is on
    // g_batchRunActive and not on the command-line flag, unlike the one in OnSaveToDisk. Refusing
    // at either point returns before the outcome or any global is changed.
    if (g_batchRunActive != 1) {
        CpassrordTQ8open unlock;
        if (unlock.DoModal() != IDOK) return;
        AfxMessageBox(m_projectPath, MB_ICONINFORMATION);
        if (AfxMessageBox(Tr6(kRestoreQuestion), MB_YESNO) != IDYES) return;
    }
    m_outcome = ProjectTransferOutcome{};
    g_stopAtFirstEnd = m_stopAtFirstEnd;
    // Has to follow UpdateData, which would otherwise tick the boxes again from the screen, and
    // has to precede the clear below, which looks at three of the boxes it may untick.
    CheckRestoreFiles();
    g_projectTransferActive = 1;
    g_projectRestore = 1;
    g_skipZeroValues = 0;
    // The request clears all three setpoint sections together, so it is sent only when all three
    // are still ticked after the file check. If one were missing, its registers would be emptied
    // and nothing would be written back to them.
    if (g_compilerDownloadActive && g_firmwareVersion >= kClearFirmware && m_adb && m_adi && m_adf)
        ClearDataRegisters();

    // Writes the sequence log before the step runs, so the last entry names the step that was
    // under way if the run stops. For RemotesGTW7com1 the logged value also covers the second
    // port, while RunStep goes by the section's own box.
    auto traced = [this](const TransferStep& step) {
        int value = Box(step.section);
        if (step.section == S::RemotesGTW7com1) value = m_remotesGTW7com1 || m_remotesGTW7com2;
        writeSequence(step.traceLabel, value);
        RunStep(step);
    };
    for (const TransferStep& step : RestoreOrderFirst()) {
        traced(step);
        // The BACnet ranges have no box of their own: they follow the labels, directly after that
        // step, if the labels are ticked and the link is not a standalone gateway. On the command
        // line they also need the restore action.
        if (step.section == S::Labels && m_labels && !g_gtw7Standalone &&
            (!g_commandLineMode || g_batchSaveAction == kBatchRestore))
            RunDialogStep({"", kBacnetDiscoveryWords, {}}, kBacnetDiscoveryDialog, false);
    }
    // The shared steps have run by now. One of two further orders follows, depending on the link,
    // and the PLCs come last.
    for (const TransferStep& step : g_gtw7Standalone ? RestoreOrderGateway() : RestoreOrderController())
        traced(step);
    RunRestorePlcStep();

    ReportStatus("-TRACE: Post load PLC\n", 102);
    writeSequence("Done!", 1);
    g_projectRestore = 0;
    g_projectTransferActive = 0;
    m_outcome.finished = true;
    ReportOutcome(true);
    EndDialog(IDOK);
}

// --- what a save or restore tells ---

namespace {

// One kind of note: its heading in the closing box and its console line. The
// command line and the closing box name the same sections from this one table.
struct NoteKind {
    // A pointer to one of the note lists of the outcome. One row thus ties the list to its
    // heading, its console words and its place in the report, and a new kind of note needs only a
    // list and a row.
    std::vector<SectionNote> ProjectTransferOutcome::*notes;
    const Texts6* heading;
    const char* console;   // the console line up to the note, or up to the verb
    const char* afterVerb; // nullptr: no verb; else the verb ("saved", "restored") and this come next
    bool passedOver;       // said before the run's closing lines, as not a fault of the run
    bool status;           // also written to the status files
};
// In the order of the closing box.
const NoteKind kNoteKinds[] = {
    {&ProjectTransferOutcome::failed, &kFailedHeading, "=>Not ", ": ", false, true},
    {&ProjectTransferOutcome::unavailable, &kUnavailableHeading, "=>Not ",
     ", not available in this build: ", false, true},
    {&ProjectTransferOutcome::notOnEmulator, &kNotOnEmulatorHeading,
     "=>Passed over, the emulator link does not carry it (a serial or IP link does): ", nullptr, true, false},
    {&ProjectTransferOutcome::restoreOnly, &kRestoreOnlyHeading,
     "=>Passed over, a project save does not take it (only a restore does): ", nullptr, true, false},
    {&ProjectTransferOutcome::lacksHardware, &kLeftAsItWasHeading, "=>Passed over: ", nullptr, true, true},
    {&ProjectTransferOutcome::warnings, &kWarningHeading, "=>Saved with a warning: ", nullptr, false, true},
};

// Writes the notes of one group, so ReportOutcome calls it twice: first for what was passed over,
// later for the rest. A failed PLC step in a save reads "=>Not saved: LOGIC (PLC program
// LOGIC-1..400): ..." and the same row gives "=>Not restored: ..." in a restore. The status files
// get the line without the leading break.
void WriteNotes(const ProjectTransferOutcome& outcome, bool restore, bool passedOver) {
    const char* verb = restore ? "restored" : "saved";
    for (const NoteKind& kind : kNoteKinds) {
        if (kind.passedOver != passedOver) continue;
        for (const SectionNote& note : outcome.*kind.notes) {
            std::string line = kind.console;
            if (kind.afterVerb) line += std::string(verb) + kind.afterVerb;
            line += note.OnTheConsole() + "\n";
            ConsoleWrite("\n" + line);
            if (kind.status) ReportStatus(line, 0);
        }
    }
}

} // namespace

void CPCsave::ReportOutcome(bool restore) {
    // Decides between console and message box. A batch run counts as unattended only for a
    // restore, so a save outside the command line ends with a box even while g_batchRunActive is
    // 1.
    const bool unattended = g_commandLineMode || (restore && g_batchRunActive == 1);
    // Passed over by the transfer's order or the controller's hardware: said first, and no failure of the
    // run.
    if (unattended) WriteNotes(m_outcome, restore, true);
    // Tested before the command-line case, so a batch restore started from the command line gets
    // this closing line as well. The status line for success is written only when the outcome is
    // complete. A command-line restore outside a batch run has no closing line, only its notes.
    if (restore && g_batchRunActive == 1) {
        ConsoleWrite(Format(m_outcome.Complete()
                                ? "\n-All selected sections restored to device [-OL:%d]...\n"
                                : "\n-Not all selected sections restored to device [-OL:%d]...\n",
                            g_loadAreaFlags));
        if (m_outcome.Complete()) ReportStatus("-TRACE: All selected sections restored to device\n", 500);
    } else if (!restore && g_commandLineMode) {
        ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
        ConsoleWrite("\n=>Loading overriding Q/A session after save...\n");
    }
    if (unattended) {
        WriteNotes(m_outcome, restore, false);
        return;
    }

    const TransferEnd end = m_outcome.End();
    // The short box is kept for a run with nothing to add. A whole run that has warnings goes on
    // below, where the same sentence is followed by the warnings.
    if (end == TransferEnd::Whole && m_outcome.warnings.empty()) {
        AfxMessageBox(Tr6(restore ? kRestored : kSaved), MB_ICONINFORMATION);
        return;
    }
    std::string text;
    switch (end) {
    case TransferEnd::Whole:
        text = Tr6(restore ? kRestored : kSaved);
        break;
    case TransferEnd::PassedOver:
        text = Tr6(restore ? kRestoredPassingOver : kSavedPassingOver);
        break;
    case TransferEnd::AllPassedOver:
        text = Tr6(restore ? kRestoredNone : kSavedNone);
        break;
    case TransferEnd::Incomplete:
        text = Tr6(restore ? kRestoreIncomplete : kSaveIncomplete);
        break;
    }
    // Uses the same table as the console, so the two reports cannot name different sections. Kinds
    // without notes are skipped together with their heading.
    for (const NoteKind& kind : kNoteKinds) {
        const std::vector<SectionNote>& notes = m_outcome.*kind.notes;
        if (notes.empty()) continue;
        text += "\n\n" + Tr6(*kind.heading);
        for (const SectionNote& note : notes)
            text += "\n" + note.ForAPerson();
    }
    AfxMessageBox(text, MB_ICONWARNING);
}

// Logs one step with the project path and the local time. The value is reduced to a flag: 1 is
// written as 1 and anything else, 2 included, as 0. The same entry is appended to two files, one
// at the link log path and one under a bare file name.
void CPCsave::writeSequence(const std::string& label, int value) {
    const LocalTime t = GetLocalTime();
    const std::string entry =
        Format("\n\n[%s]", g_ProyectoTq8.c_str()) + std::string(117, '-') +
        Format("\n[TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d] ", t.hour, t.minute, t.second,
               t.millisecond, t.day, t.month, t.year) +
        Format("--->[CPCsave::writeSequence]--->[%s] / [%d]\n\n", label.c_str(), value == 1 ? 1 : 0);
    AppendTextFile(LinkLogPath(kCommSeqLog), entry);
    AppendTextFile("CommSeq.LOG", entry);
}

// --- the project buttons ---

void CPCsave::OnCreateNewProject() {
    CFileDialog dialog = ProjectMarkerChooser(false);
    if (dialog.DoModal() == IDOK) {
        // Both hold the full path of the chosen file for the moment. OnInitDialog below reduces it
        // to the folder through ProjectFolderPart.
        m_projectPath = g_ProyectoTq8 = dialog.GetPathName();
        ConsoleWrite("\nNew project: " + m_projectPath + "\n");
        WriteMarkerFile(m_projectPath, m_projectPath);
        // The markers have to be written before OnInitDialog, because outside the command line
        // TakeProjectFolder takes the path from the marker and would otherwise bring the previous
        // project back.
        WriteProjectMarkers(m_projectPath);
    }
    // Runs the whole initialisation again to take the new folder and tick the files found in it.
    // This also happens after Cancel, when the marker still names the earlier project; ticks set
    // by hand are replaced in both cases.
    OnInitDialog();
}

void CPCsave::OnSelectExistingProject() {
    CFileDialog dialog = ProjectMarkerChooser(true);
    if (dialog.DoModal() == IDOK) {
        m_projectPath = g_ProyectoTq8 = dialog.GetPathName();
        ConsoleWrite("\nProject selected: " + m_projectPath + "\n");
        SetDlgItemText(IDC_PCSAVE_PROJECT_PATH, m_projectPath);
        CPathVerify verify;
        // The path has to be set before the dialog runs, as it is the only input given to it. Its
        // result is not used: the markers are written whichever way it is closed.
        verify.m_checkedPath = m_projectPath;
        verify.DoModal();
        WriteProjectMarkers(m_projectPath);
    }
    OnInitDialog();
}

void CPCsave::OnOpenCreatedDocuments() {
    // Any value other than 1 becomes 1, so the first click after the initialisation turns the
    // option on and the next one turns it off.
    g_openCreatedDocuments = g_openCreatedDocuments == 1 ? 0 : 1;
}

// --- the EEPROM dump ---

void CPCsave::OnDebugHexFile() {
    if (!OpenPortOrReport()) return;
    TextFile file;
    // Opened before any control is disabled, so this failure can return without having to enable
    // them again. The call on the port is still needed, as in the normal ending, because the port
    // was opened above.
    if (!file.Open(kHexDumpFile, TextMode::Write)) {
        AfxMessageBox(Format(Tr6(kHexFileError).c_str(), kHexDumpFile));
        OpenCommPort(g_portName, 0);
        return;
    }
    BeginWaitCursor();
    for (int id : kDumpLocked)
        GetDlgItem(id)->EnableWindow(FALSE);
    m_progress.SetRange32(1, kHexDumpLines);

    bool failed = false;
    for (int i = 0; i < kHexDumpLines && !failed; ++i) {
        const int address = i * 16;
        std::string reply;
        // Two conditions have to hold: the exchange returns 0 and the reply holds 16 bytes. The
        // length is tested before the decoding below, which would otherwise read past the end of a
        // short reply.
        if (SendAndWait(TableReadFrame(kTableEeprom, 0, address), reply) != 0 || !ReplyHasBytes(reply, 16)) {
            failed = true;
            break;
        }
        std::uint8_t bytes[16];
        for (int b = 0; b < 16; ++b)
            bytes[b] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(b), reply));
        file.Puts(EepromHexLine(address, bytes));
        m_progress.SetPos(i + 1);
        SetDlgItemText(IDC_PCSAVE_STATUS, Format("%04X hex    %1.1f%%", address,
                                                 static_cast<double>(i) / kHexDumpLines * 100.0));
        // Lets the window repaint and the progress move during the 2048 exchanges, which run on
        // the dialog's own thread. It also delivers clicks, which is why the buttons in
        // kDumpLocked are disabled.
        PumpMessage();
    }
    file.Close();
    // After an error the status text and the progress bar stay at the last line that was read,
    // which shows how far the dump got. The file keeps the lines written before it. Only a full
    // dump resets both.
    if (failed) {
        AfxMessageBox(Tr6(kEepromReadError));
    } else {
        SetDlgItemText(IDC_PCSAVE_STATUS, " ");
        m_progress.SetPos(0);
    }
    EndWaitCursor();
    // Reached after success and failure alike, since the loop leaves by break and not by return. A
    // return added between the disabling and this point would leave the buttons grey and the wait
    // cursor on.
    for (int id : kDumpLocked)
        GetDlgItem(id)->EnableWindow(TRUE);
    OpenCommPort(g_portName, 0);
}
