// CLogic's start-up: captions and title in the user's language, the option
// bytes and warnings read from the controller, the first block on line, timer 1
// and a command-line run's start; the on-line/off-line switch and the control
// state it sets.

#include <algorithm>

#include "device/DeviceDialog.h"
#include "device/DrawnPanels.h"
#include "device/FactoryTest.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/EditorCommands.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// clang-format off
const DialogCaption kCaptions[] = {
    // group boxes
    {IDC_LOGIC_GROUP_BLOCK, {"Bloque # 1..400", "Block # 1..400", "Bloc # 1..400", "Block # 1..400", "Blocco # 1..400", "Blok # 1..400"}},
    {IDC_LOGIC_GROUP_CREATE, {"Crear nuevo", "Create new", W("Créer nouveau"), "Neu erstellen", "Crea nuovo", "Nieuw maken"}},
    {IDC_LOGIC_GROUP_OPTIONS, {"Opciones", "Options", "Options", "Optionen", "Opzioni", "Opties"}},
    {IDC_LOGIC_GROUP_SEARCH, {"Buscar", "Search", "Recherche", "Suche", "Ricerca", "Zoeken"}},
    {IDC_LOGIC_GROUP_STORAGE, {"Almacenamiento", "Storage", "Stockage", "Speicherung", "Archiviazione", "Opslag"}},
    // search area
    {IDC_LOGIC_SEARCH_BACK_LABEL, {W("Atrás"), "Back", "Retour", W("Zurück"), "Indietro", "Terug"}},
    {IDC_LOGIC_SEARCH_START_LABEL, {"Inicio", "Start", W("Début"), "Anfang", "Inizio", "Begin"}},
    {IDC_LOGIC_SEARCH_FORWARD_LABEL, {"Adelante", "Forward", "Avant", "Vorwärts", "Avanti", "Vooruit"}},
    {IDC_LOGIC_SEARCH_TYPE_LABEL, {"Tipo", "Type", "Type", "Typ", "Tipo", "Type"}},
    {IDC_LOGIC_SEARCH_NUMBER_LABEL, {W("Número (0=todos)"), "Number (0=any)", W("Numéro (0=tous)"), "Nummer (0=alle)", "Numero (0=tutti)", "Nummer (0=alle)"}},
    {IDC_LOGIC_SEARCH_RANGE, {"Buscar", "Search", "Recherche", "Suche", "Ricerca", "Zoeken"}},
    {IDC_LOGIC_SEARCH_FUNCTION, {W("Función"), "Function", "Fonction", "Funktion", "Funzione", "Functie"}},
    {IDC_LOGIC_SEARCH_VARIABLE, {"Variable", "Variable", "Variable", "Variable", "Variabile", "Variabele"}},
    {IDC_LOGIC_SEARCH_END_AUTO, {"Buscar END auto", "Search END auto", "Recherche END auto", "END-Suche auto", "Ricerca END auto", "Zoek END auto"}},
    {IDC_LOGIC_SEARCH_IN_RESULT, {"Buscar en resultado", "Search in result", W("Chercher dans le résultat"), "Im Ergebnis suchen", "Cerca nel risultato", "Zoeken in resultaat"}},
    {IDC_LOGIC_SEARCH_IN_OPERANDS, {"Buscar en operandos", "Search in operands", W("Chercher dans les opérandes"), "In Operanden suchen", "Cerca negli operandi", "Zoeken in operanden"}},
    {IDC_LOGIC_SEARCH_IN_BOTH, {"Buscar en ambos", "Search in both", "Chercher dans les deux", "In beiden suchen", "Cerca in entrambi", "Zoeken in beide"}},
    {IDC_LOGIC_STOP_AT_FIRST_END, {"Parar al encontrar 1ra.", "Stop when finding 1st.", W("Arrêter à la 1re"), "Anhalten bei 1.", "Fermarsi alla 1a", "Stoppen bij 1e"}},
    {IDC_LOGIC_END_INSTRUCTION, {W("instrucción END"), "END instruction", "instruction END", "END-Anweisung", "istruzione END", "END-instructie"}},
    // status and options
    {IDC_LOGIC_EXPANDED_REMOTES, {"Puntos remotos expandidos activos", "Expanded remote points active", W("Points distants étendus actifs"), "Erweiterte Fernpunkte aktiv", "Punti remoti estesi attivi", "Uitgebreide externe punten actief"}},
    {IDC_LOGIC_CORE2_ACTIVE, {W("Núcleo 2 activo"), "Core 2 active", "Noyau 2 actif", "Kern 2 aktiv", "Core 2 attivo", "Kern 2 actief"}},
    {IDC_LOGIC_LADDER_LAYOUT, {"Documento del PLC en diagrama de escalera", "PLC ladder diagram document", W("Document API en schéma à contacts"), "SPS-Dokument als Kontaktplan", "Documento PLC in diagramma ladder", "PLC-document als ladderdiagram"}},
    {IDC_LOGIC_CHECK_OUTPUT_ASSIGN, {"Verificar asignar salida", "Check output assignament", W("Vérifier l'affectation de sortie"), W("Ausgangszuweisung prüfen"), "Verifica assegnazione uscita", "Uitgangstoewijzing controleren"}},
    {IDC_LOGIC_VIEW_ON_SAVE, {"Ver al respaldar", "View on save", "Voir en enregistrant", "Beim Speichern anzeigen", "Vedi al salvataggio", "Tonen bij opslaan"}},
    {IDC_LOGIC_INC_RESULT, {"Auto incrementar RES", "Auto increment RES", W("Incrémenter RES auto"), "RES automatisch erhöhen", "Incremento automatico RES", "RES automatisch verhogen"}},
    {IDC_LOGIC_SHOW_NUMBERS, {"Variable", "Variable", "Variable", "Variable", "Variabile", "Variabele"}},
    {IDC_LOGIC_SHOW_NAMES, {"Nombre", "Name", "Nom", "Name", "Nome", "Naam"}},
    // block commands
    {IDC_LOGIC_PLC, {"PLC", "PLC", "API", "SPS", "CLP", "PLC"}},
    {IDC_LOGIC_READ, {"Leer", "Read", "Lire", "Lesen", "Leggi", "Lezen"}},
    {IDC_LOGIC_ON_OFF_LINE, {W("En/Fuera de línea"), "On/Off line", "En/Hors ligne", "Online/Offline", "In/Fuori linea", "On/Off line"}},
    {IDC_LOGIC_MODIFY, {"Modificar", "Modify", "Modifier", W("Ändern"), "Modifica", "Wijzigen"}},
    // create buttons
    {IDC_LOGIC_LOGICAL, {W("Instrucciones lógicas"), "Logical instructions", "Instructions logiques", "Logische Anweisungen", "Istruzioni logiche", "Logische instructies"}},
    {IDC_LOGIC_MATH, {W("Instrucciones matemáticas"), "Math instructions", W("Instructions mathématiques"), "Mathematische Anweisungen", "Istruzioni matematiche", "Wiskundige instructies"}},
    {IDC_LOGIC_COMPARE, {W("Instrucciones de comparación"), "Compare instructions", "Instructions de comparaison", "Vergleichsanweisungen", "Istruzioni di confronto", "Vergelijkingsinstructies"}},
    {IDC_LOGIC_LIGHT_GROUP, {W("Grupo de iluminación"), "Lighting group", W("Groupe d'éclairage"), "Beleuchtungsgruppe", "Gruppo di illuminazione", "Verlichtingsgroep"}},
    {IDC_LOGIC_OUTPUT_ASSIGN, {"Asignar salida", "Output assignament", "Affectation de sortie", "Ausgangszuweisung", "Assegnazione uscita", "Uitgangstoewijzing"}},
    {IDC_LOGIC_PROPORTIONAL, {"Control proporcional", "Proportional control", W("Régulation proportionnelle"), "Proportionalregelung", "Controllo proporzionale", "Proportionele regeling"}},
    {IDC_LOGIC_STAGER, {"Alternado y paralelo", "Alternate and paralleling", W("Alternance et mise en parallèle"), "Wechsel- und Parallelbetrieb", "Alternanza e parallelo", "Afwisselen en parallel"}},
    {IDC_LOGIC_AHU_STAGE, {"Etapa UMA y UP (HVAC)", "AHU and RTU stage (HVAC)", W("Étage CTA et RTU (CVC)"), W("Stufe RLT und Dachgerät (HLK)"), "Stadio UTA e RTU (HVAC)", "Trap LBK en dakunit (HVAC)"}},
    {IDC_LOGIC_SECTION_LABEL, {W("Etiqueta de sección"), "Section label", "Étiquette de section", "Abschnittsbezeichnung", "Etichetta di sezione", "Sectielabel"}},
    {IDC_LOGIC_SPECIAL, {"Instrucciones especiales de usuario", "User special instructions", W("Instructions spéciales utilisateur"), "Benutzer-Sonderanweisungen", "Istruzioni speciali utente", "Speciale gebruikersinstructies"}},
    {IDC_LOGIC_PROGRAM_END, {W("Instrucción fin de programa"), "Program END instruction", "Instruction fin de programme", "Programmende-Anweisung", "Istruzione fine programma", "Instructie programma-einde"}},
    {IDC_LOGIC_DISABLE, {W("Deshabilitar instrucción"), "Instruction disable", W("Désactiver l'instruction"), "Anweisung deaktivieren", "Disabilita istruzione", "Instructie uitschakelen"}},
    {IDC_LOGIC_ENABLE, {W("Rehabilitar instrucción"), "Instruction re-enable", W("Réactiver l'instruction"), "Anweisung reaktivieren", "Riabilita istruzione", "Instructie weer inschakelen"}},
    {IDC_LOGIC_ERASE, {W("Borrar instrucción"), "Delete instruction", "Effacer l'instruction", W("Anweisung löschen"), "Cancella istruzione", "Instructie wissen"}},
    // group operations and files
    {IDC_LOGIC_COPY_BLOCKS, {"Copiar bloque de instrucciones", "Copy instruction block", "Copier un bloc d'instructions", "Anweisungsblock kopieren", "Copia blocco di istruzioni", "Instructieblok kopiëren"}},
    {IDC_LOGIC_MOVE_BLOCKS, {"Mover bloque de instrucciones", "Move instruction block", W("Déplacer un bloc d'instructions"), "Anweisungsblock verschieben", "Sposta blocco di istruzioni", "Instructieblok verplaatsen"}},
    {IDC_LOGIC_ERASE_BLOCKS, {"Borrar bloque de instrucciones", "Delete instruction block", "Effacer un bloc d'instructions", W("Anweisungsblock löschen"), "Cancella blocco di istruzioni", "Instructieblok wissen"}},
    {IDC_LOGIC_LIBRARY_EXPORT, {W("Exportar librería"), "Library export", W("Exporter la bibliothèque"), "Bibliothek exportieren", "Esporta libreria", "Bibliotheek exporteren"}},
    {IDC_LOGIC_LIBRARY_IMPORT, {W("Importar librería"), "Library import", W("Importer la bibliothèque"), "Bibliothek importieren", "Importa libreria", "Bibliotheek importeren"}},
    {IDC_LOGIC_TEMPLATES, {"Plantillas pgm.", "Pgm. templates", "Modèles pgm.", "Pgm.-Vorlagen", "Modelli pgm.", "Pgm.-sjablonen"}},
    {IDC_LOGIC_DOCUMENTATION, {W("Generar documentación del PLC"), "Generate PLC documentation", W("Générer la documentation API"), "SPS-Dokumentation erstellen", "Genera documentazione PLC", "PLC-documentatie maken"}},
    {IDC_LOGIC_SAVE_TO_DISK, {"Respaldar a disco", "Save to disk", "Enregistrer sur disque", "Auf Festplatte speichern", "Salva su disco", "Opslaan op schijf"}},
    {IDC_LOGIC_RESTORE_FROM_DISK, {"Restaurar de disco", "Restore from disk", "Restaurer depuis le disque", "Von Festplatte wiederherstellen", "Ripristina da disco", "Herstellen van schijf"}},
    // clipboard and other dialogs
    {IDC_LOGIC_COPY, {"Copiar", "Copy", "Copier", "Kopieren", "Copia", W("Kopiëren")}},
    {IDC_LOGIC_PASTE, {"Pegar", "Paste", "Coller", "Einfügen", "Incolla", "Plakken"}},
    {IDC_LOGIC_PASTE_INCREMENT, {"Pegar ++", "Paste ++", "Coller ++", W("Einfügen ++"), "Incolla ++", "Plakken ++"}},
    {IDC_LOGIC_LABELS, {"Etiquetas", "Labels", W("Étiquettes"), "Bezeichnungen", "Etichette", "Labels"}},
    {IDC_LOGIC_ADJUST, {"Ajustar", "Adjust", "Ajuster", "Einstellen", "Regola", "Aanpassen"}},
    {IDC_LOGIC_VIEW_STATUS, {"Ver Ed.", "View St.", "Voir Et.", "Zust. zeigen", "Vedi St.", "Toon St."}},
    {IDC_LOGIC_OPERATE, {"Oper.1X", "Oper.1X", "Oper.1X", "Oper.1X", "Oper.1X", "Oper.1X"}},
    {IDCANCEL, {"Salir", "Exit", "Quitter", "Verlassen", "Lasciare", "Vertrekken"}},
};
// clang-format on

const Texts6 kTitle = {
    "Programa PLC:      %s", "PLC program:     %s",    "Programme API/CLP:      %s",
    "Programm SPS:      %s", "Programma CLP:      %s", "Programma PLC:      %s",
};
// Shown as it stands, without Format: the X before the seconds is literal text in all six
// languages, not a placeholder to fill.
const Texts6 kSlaveWarning = {
    W("Atención; este equipo está configurado como esclavo de COM1 o COM2, por lo que las salidas "
      "analógicas y binarias locales irán a sus valores por defecto tras X segundos fuera de línea."),
    "Attention; This device is configured as COM1 or COM2 slave, so local analog and binary outputs will be "
    "forced to go to default values after X seconds of being offline.",
    W("Attention ; cet appareil est configuré en esclave COM1 ou COM2 : les sorties analogiques et binaires "
      "locales passeront à leurs valeurs par défaut après X secondes hors ligne."),
    W("Achtung; dieses Gerät ist als COM1- oder COM2-Slave konfiguriert, daher gehen die lokalen analogen "
      "und "
      "binären Ausgänge nach X Sekunden offline auf ihre Vorgabewerte."),
    W("Attenzione; questo dispositivo è configurato come slave COM1 o COM2, quindi le uscite analogiche e "
      "binarie locali andranno ai valori predefiniti dopo X secondi fuori linea."),
    "Let op; dit apparaat is ingesteld als COM1- of COM2-slave, dus de lokale analoge en binaire uitgangen "
    "gaan na X seconden offline naar hun standaardwaarden.",
};
// ReadStartupOptions shows this only while the second PLC is the active one.
const Texts6 kPlc2DisabledWarning = {
    W("Atención; el PLC dos del controlador de doble núcleo está deshabilitado."),
    "Attention; The PLC two of dual core controller is disabled.",
    W("Attention ; l'API deux du contrôleur double cœur est désactivé."),
    "Achtung; die SPS zwei der Dual-Core-Steuerung ist deaktiviert.",
    W("Attenzione; il PLC due del controllore dual core è disabilitato."),
    "Let op; de PLC twee van de dual-core controller is uitgeschakeld.",
};

// Older firmware is not asked at all: below 2.48 the && in OnInitDialog skips DetectDualCore, and
// g_dualCoreActive stays 0.
constexpr float kFirmwareDualCore = 2.48f;
constexpr int kEepromSlaveBytes = 0x0000; // data bytes 2 and 7: 0 for a COM1/COM2 slave
constexpr int kEepromPlc2Bytes = 0x2572;  // data byte 13: 0xFF while PLC-2 runs
// Compared for equality, so any other value in the byte, not just 0, counts as disabled and brings
// the warning.
constexpr int kPlc2EnabledMark = 0xFF;
constexpr int kSettleMs = 20;
// Slept once after timer 1 is set and once more when a command-line run has minimised the window,
// 100 ms in all.
constexpr int kStartMs = 50;
// Timer 1's one period. The emulator is an IP link: its automation, due on the
// first tick, comes after 4000 ms (the period is chosen by the link, not the mode).
constexpr UINT kSerialPeriodMs = 1500;
// A project save or restore without the emulator or factory test starts on the fourth tick, as
// AutomationTick lets three pass: 4 x 1500 = 6000 ms on a serial link and 4 x 4000 = 16000 ms over
// IP, at the earliest.
constexpr UINT kIpPeriodMs = 4000;
constexpr int kStatusBank0Flags = 60;
constexpr int kStatusBank1Flags = 40;
// Index in g_statusBits where the second run of flags begins. With the two counts above, start-up
// clears indexes 0 to 59 and 256 to 295 and leaves those between them as they were.
constexpr int kStatusBank1 = 256;

// The data bytes of one EEPROM system-byte read; empty for a reply not accepted.
std::optional<std::string> ReadEepromSystemBytes(int address, int bytes) {
    std::string reply;
    // The order matters: ReplyHasBytes looks at the reply only after SendAndWait has returned 0.
    // Both failures give nullopt, so a caller cannot tell a failed exchange from a reply that
    // fails the byte check.
    if (SendAndWait(EepromReadFrame(address), reply) != 0 || !ReplyHasBytes(reply, bytes))
        return std::nullopt;
    // The whole reply goes back, not a cut-out of its data, so callers must find data byte n
    // through ReplyByteOffset(n).
    return reply;
}

// The commands that change the program, which the on-line view locks.
constexpr int kEditorControls[] = {
    IDC_LOGIC_READ,
    IDC_LOGIC_MODIFY,
    IDC_LOGIC_ERASE,
    IDC_LOGIC_DISABLE,
    IDC_LOGIC_ENABLE,
    IDC_LOGIC_PROGRAM_END,
    IDC_LOGIC_COPY,
    IDC_LOGIC_SAVE_TO_DISK,
    IDC_LOGIC_RESTORE_FROM_DISK,
    IDC_LOGIC_DOCUMENTATION,
    IDC_LOGIC_LIBRARY_EXPORT,
    IDC_LOGIC_LIBRARY_IMPORT,
    IDC_LOGIC_TEMPLATES,
    IDC_LOGIC_COPY_BLOCKS,
    IDC_LOGIC_MOVE_BLOCKS,
    IDC_LOGIC_ERASE_BLOCKS,
    IDC_LOGIC_LABELS,
    IDC_LOGIC_ADJUST,
    IDC_LOGIC_VIEW_STATUS,
    IDC_LOGIC_OPERATE,
    IDC_LOGIC_STOP_AT_FIRST_END,
    IDC_LOGIC_VIEW_ON_SAVE,
    IDC_LOGIC_CHECK_OUTPUT_ASSIGN,
    IDC_LOGIC_LADDER_LAYOUT,
    IDC_LOGIC_DB_CHECK,
    IDC_LOGIC_SHORT_END,
    IDC_LOGIC_SHORT_DISABLE,
    IDC_LOGIC_SHORT_ENABLE,
    IDC_LOGIC_SHORT_CLEAR,
    IDC_LOGIC_SHORT_COPY,
    IDC_LOGIC_SHORT_MOVE,
    IDC_LOGIC_SHORT_CLEAR_BLOCKS,
};
// Paste and the increments: only with a block on the clipboard.
constexpr int kClipboardControls[] = {
    IDC_LOGIC_PASTE,        IDC_LOGIC_PASTE_INCREMENT, IDC_LOGIC_INC_RESULT,   IDC_LOGIC_INC_OPERAND1,
    IDC_LOGIC_INC_OPERAND2, IDC_LOGIC_INC_OPERAND3,    IDC_LOGIC_INC_OPERAND4,
};
// These work in opposition to the function list: UpdateSearchModeControls enables them for a
// search by variable and greys them for a search by function.
constexpr int kVariableSearchControls[] = {IDC_LOGIC_SEARCH_IN_RESULT, IDC_LOGIC_SEARCH_IN_OPERANDS,
                                           IDC_LOGIC_SEARCH_IN_BOTH, IDC_LOGIC_SEARCH_TYPE,
                                           IDC_LOGIC_SEARCH_NUMBER};

} // namespace

// Builds the editor's state in an order the later steps rely on: the fields are reset before the
// first ReadBlock, the on-line switch follows that read, and timer 1 starts after both, so that no
// tick meets a half-built editor. Either read can end the dialog, so IsEnded is checked after
// each. Each way out returns TRUE, even when the dialog has already been ended.
BOOL CLogic::OnInitDialog() {
    CDialog::OnInitDialog();
    FillSearchLists();
    // OnTimer returns at once while m_busy or m_closing is set; a 1 left in either would make the
    // ticks do nothing.
    m_busy = 0;
    m_closing = 0;
    m_patchReport = 0;
    m_gtw7Database = g_gtw7Standalone;
    UpdateData(FALSE);
    // The database choice can be changed only over an IP link; on a serial link the box keeps the
    // value just shown, greyed.
    if (CWnd* box = GetDlgItem(IDC_LOGIC_GTW7_DATABASE)) box->EnableWindow(g_useIp != 0);

    m_cancelled = 0;
    m_readCredit = 5;
    g_fullScalePictures = 1;
    m_walkToStoredEnd = 0;
    m_view.reloadSetpoints = true;
    m_view.stageOutputBits = std::string(40, '-');
    m_chains.text.clear();
    m_view.stagerEnable.fill(0);
    m_view.stagerTimerCount = 0;
    m_view.opValue.fill(0);
    m_view.resultValue = 0;
    m_view.operandValue = 0;
    SetCaptions();
    ShowZoomCaption();

    // While this is 0, InteractiveTick goes on even off line, so the first tick still looks at
    // commFail and can close the editor after a failed start. Later ticks return early when off
    // line.
    m_firstTickDone = 0;
    if (!g_dualCoreModel) {
        // One non-zero share is enough to enable the PLC button on a single-core model: shares of
        // 0 and 3 enable it, 0 and 0 grey it unless g_gtw7Standalone is set. A dual-core model
        // skips this test and leaves the button as it is.
        const bool allotted = std::any_of(g_plcMemoryShare.begin(), g_plcMemoryShare.end(),
                                          [](int share) { return share != 0; });
        if (CWnd* plc = GetDlgItem(IDC_LOGIC_PLC)) plc->EnableWindow(allotted || g_gtw7Standalone != 0);
    }
    // Cleared first because the next line only ever sets it; otherwise a 1 from an earlier
    // controller would survive the opening of the editor on a single-core one.
    g_dualCoreActive = 0;
    if (g_firmwareVersion >= kFirmwareDualCore && DetectDualCore()) g_dualCoreActive = 1;

    m_searchStop = 0;
    m_quietWalk = 0;
    m_suspendDrawing = 0;
    m_portFailCount = 0;
    m_view.block = LogicBlock{};
    if (m_progress.GetSafeHwnd()) m_progress.SetRange(0, 255);
    m_view.alterStageTimerCount = 0;
    m_view.alterAlarmTimerCount = 0;
    // Makes the editor open on line: further down m_onLine is set to 0, the opposite of the wanted
    // state, and ToggleOnLine turns it to 1.
    m_autoOnLine = 1;
    // AutomationTick sets this to 1 just before it runs the save, restore or factory step, which
    // makes that work one-shot. It must be 0 again, with the tick count, each time the editor
    // opens.
    m_automationDone = 0;
    m_automationTicks = 0;
    UpdateSearchModeControls();
    UpdateData(FALSE);

    // Cleared before the first ReadBlock, so that flags left from an earlier session are not taken
    // for this controller's.
    std::fill_n(g_statusBits.begin(), kStatusBank0Flags, 0);
    std::fill_n(g_statusBits.begin() + kStatusBank1, kStatusBank1Flags, 0);
    Sleep(kSettleMs);
    ReadBlock();
    if (IsEnded()) return TRUE; // the refresh gave up on the link
    m_onLine = m_autoOnLine ? 0 : 1;
    m_view.alterSetupRead = false;
    // Set before the on-line switch, since EnableEditorControls reads it: paste and the increments
    // stay grey off line until a block has been copied and this is 1.
    m_clipboardValid = 0;
    Sleep(kSettleMs);
    // Reads the block a second time, unless g_walkingToEnd is set, now with the on-line state and
    // the locked controls in place. That read can end the dialog too, hence the check after it.
    ToggleOnLine();
    if (IsEnded()) return TRUE;

    // Called before SetTimer on purpose of order: its message boxes run a message loop, and with
    // timer 1 already going, ticks would be handled behind an open warning.
    ReadStartupOptions();

    if (CWnd* check = GetDlgItem(IDC_LOGIC_DB_CHECK)) check->ShowWindow(g_gtw7Standalone ? SW_SHOW : SW_HIDE);
    // The result is kept because 0 means that no timer was made. OnTimer does both the on-line
    // refresh and the unattended work, so without it neither would happen.
    m_timerId = SetTimer(1, g_useIp ? kIpPeriodMs : kSerialPeriodMs);
    if (m_timerId == 0) {
        AfxMessageBox(Tr6(kTimerFailureText));
        // No tick would ever come to do the unattended work: the editor ends now.
        const bool unattended = g_projectTransferActive || (g_factoryTestMode == 1 && g_factoryTestStep != 0);
        if (unattended) {
            for (int plc = 0; plc < kPlcCount; ++plc) {
                // One failure record is written for each PLC selected in a project transfer. With
                // two selected, two records are written; a factory test, which is no project
                // transfer, writes none and goes straight to EndDialog.
                if (!g_plcTransferSelect[static_cast<std::size_t>(plc)] || !g_projectTransferActive) continue;
                BeginTransferRecord();
                // The section must be set between BeginTransferRecord and EndTransferRecord,
                // before the problem is noted, as no backup or restore runs here to set it. A PLC
                // without a section file name gets an empty one.
                m_transferSection = LogicSectionFileName(plc, m_gtw7Database != 0).value_or("");
                NoteTransferProblem("timer 1 cannot be started");
                EndTransferRecord();
            }
            // Returns right after ending the dialog, so a command-line run does not report that
            // the PLC is loading when no tick will come to load it.
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    Sleep(kStartMs);
    // Only announces the run and minimises the window. The transfer itself is started later by
    // AutomationTick, from the ticks of timer 1.
    if (g_commandLineMode) {
        ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
        ConsoleWrite("\n=>Loading PLC...\n");
        ReportStatus("=>Loading PLC...\n", 95);
        ShowWindow(SW_MINIMIZE);
        Sleep(kStartMs);
    }
    return TRUE;
}

// Fixed captions come first, then those of the command table, so a command's caption wins where
// both name the same control. A command with a caption must have its main button in buttons[0];
// one without a caption is left alone.
void CLogic::SetCaptions() {
    SetDialogCaptions(*this, kCaptions);
    for (const EditorCommand* command : EditorCommands())
        if (command->caption) SetDlgItemText(command->buttons[0], Tr6(*command->caption));
    // The project name is passed as the %s argument and not joined to the format, so a percent
    // sign in it is shown as plain text.
    SetWindowText(Format(Tr6(kTitle).c_str(), g_ProyectoTq8.c_str()));
}

// Expanded remote points, the slave warning and PLC-2's state, from the
// EEPROM's system bytes. A read that is not accepted ticks nothing and warns of
// nothing.
void CLogic::ReadStartupOptions() {
    // The && is evaluated before the ?:, so the field is 1 only when both hold, and
    // ExpandedRemotesEnabled is not called when the 32k memory is not fitted.
    m_expandedRemotes = Nvram32kFitted() && ExpandedRemotesEnabled() ? 1 : 0;
    UpdateData(FALSE);
    // The global copy is what lasts: ToggleOnLine reloads m_expandedRemotes from it on each
    // switch, so a value kept only in the member would be lost there.
    g_expandedMemoryActive = m_expandedRemotes;
    m_core2Active = g_dualCoreActive;
    UpdateData(FALSE);

    // Eight bytes, numbered 0 to 7, are the fewest that include byte 7. The reply is checked for
    // that length before either byte is decoded.
    const std::optional<std::string> system = ReadEepromSystemBytes(kEepromSlaveBytes, 8);
    // One zero is enough: bytes 2 and 7 holding 01 and 00 bring the warning, 01 and 01 do not. The
    // box waits for an answer, and a project transfer is among the cases that skip it.
    if (system && !g_projectTransferActive && !g_gtw7Standalone &&
        (HexToByte(ReplyByteOffset(2), *system) == 0 || HexToByte(ReplyByteOffset(7), *system) == 0))
        AfxMessageBox(Tr6(kSlaveWarning));
    // g_activePlc counts from 0, so 1 is the second PLC, the one OnTimer's header shows as 2. The
    // 14 bytes asked for are numbered 0 to 13 and so just reach the mark.
    if (g_activePlc == 1 && !g_gtw7Standalone) {
        const std::optional<std::string> plc2 = ReadEepromSystemBytes(kEepromPlc2Bytes, 14);
        // An unaccepted read is told apart from a disabled PLC by the optional: no value means no
        // warning, FF means running, and a byte such as 00 warns.
        if (plc2 && HexToByte(ReplyByteOffset(13), *plc2) != kPlc2EnabledMark)
            AfxMessageBox(Tr6(kPlc2DisabledWarning));
    }
}

// Flips m_onLine and locks or frees the editing controls to match, then reads the block again in
// the new state. A caller that wants a given state must first set m_onLine to the opposite, as
// OnInitDialog and ReturnToViewMode do.
void CLogic::ToggleOnLine() {
    // A failure left over from before would make InteractiveTick close the editor on its next
    // pass, so each switch starts with a clean count.
    commFail = 0;
    m_view.reloadSetpoints = true;
    if (m_onLine == 0) {
        m_onLine = 1;
        DisableEditorControls();
    } else {
        m_onLine = 0;
        EnableEditorControls();
    }
    // Both indicators are taken from the globals again before UpdateData(FALSE), so they show the
    // controller's state and not whatever the tick boxes held.
    m_expandedRemotes = g_expandedMemoryActive;
    m_core2Active = g_dualCoreActive;
    UpdateData(FALSE);
    // A walk to the program's end also passes through here; the flag keeps this switch from adding
    // a read of its own in the middle of it.
    if (!g_walkingToEnd) ReadBlock();
}

// Ends in the state m_autoOnLine asks for, whatever the state before: with 1, m_onLine is set to 0
// and toggled to 1; with 0, it is set to 1 and toggled to 0. Going through ToggleOnLine keeps the
// controls in step and refreshes the block.
void CLogic::ReturnToViewMode() {
    m_onLine = m_autoOnLine ? 0 : 1;
    ToggleOnLine();
}

// Block numbers start at 1, not 0. The number is put on screen before the read, so the two agree
// while the link is busy.
void CLogic::ShowFirstBlock() {
    m_blockNumber = 1;
    UpdateData(FALSE);
    ReadBlock();
}

// Locks the controls for the on-line view. An id that the dialog lacks gives a null control and is
// skipped, here and in the loops below, so the lists may name more than one layout holds.
void CLogic::DisableEditorControls() {
    for (int id : kEditorControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    EnableCommandButtons(FALSE);
    for (int id : kClipboardControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    // The exception to the lock: the checksum is enabled on going on line, and
    // EnableEditorControls leaves it alone.
    if (CWnd* checksum = GetDlgItem(IDC_LOGIC_CHECKSUM)) checksum->EnableWindow(TRUE);
}

// Not a plain mirror of the lock: paste and the increments come back only if m_clipboardValid is
// 1. Setting that field does not touch the controls, so a change made while off line needs its own
// enabling.
void CLogic::EnableEditorControls() {
    for (int id : kEditorControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
    EnableCommandButtons(TRUE);
    for (int id : kClipboardControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_clipboardValid == 1);
}

// A command can have several buttons, and they change together. An id of 0 marks an unused place
// in the list and is never passed to GetDlgItem.
void CLogic::EnableCommandButtons(BOOL enable) {
    for (const EditorCommand* command : EditorCommands())
        for (const int id : command->buttons)
            if (CWnd* control = id != 0 ? GetDlgItem(id) : nullptr) control->EnableWindow(enable);
}

void CLogic::UpdateSearchModeControls() {
    // The choice must come from the screen first. This also overwrites the other exchanged members
    // with their controls' values, so a caller with unsaved member values has to show them with
    // UpdateData(FALSE) beforehand.
    UpdateData(TRUE);
    // Only 1 means a search by variable; any other value falls back to the search by function, so
    // one of the two groups is enabled at a time.
    const bool byVariable = m_searchByVariable == 1;
    if (CWnd* list = GetDlgItem(IDC_LOGIC_SEARCH_FUNCTION_LIST)) list->EnableWindow(!byVariable);
    for (int id : kVariableSearchControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(byVariable);
}
