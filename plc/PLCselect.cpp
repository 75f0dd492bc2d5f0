/*
 * Runs the hub from which the user goes on to one of three PLCs, the script compiler or the
 * wizard. Initialise does the work on opening, and again after an accepted memory-sharing dialog:
 * it saves the bus address, asks the controller for its cores and memories, and enables the PLC
 * buttons that fit. Old firmware, a missing identity answer or a running file transfer ends the
 * dialog from there. A choice travels to the opener in m_nextTool and g_activePlc, both set before
 * EndDialog; core count and memory allotment stay in globals.
 */
#include "plc/PLCselect.h"

#include "device/DeviceDialog.h"
#include "device/LogicBlock.h"
#include "device/ShellHooks.h"
#include "device/VersionID.h"
#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/PlcEditor.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kFirmwareHub = 2.26f;           // below it the editor opens on PLC-1 at once
constexpr float kFirmwareTools = 2.68f;         // the wizard and the script programming
constexpr float kFirmwareMemorySharing = 2.74f; // the memory-sharing map

// EEPROM 0x2C, the installed-memory byte: which box each bit sets.
constexpr int kMemExpansion1 = 0x04;
constexpr int kMemDatabase64k = 0x02;
constexpr int kMemExpansion2 = 0x10;
// EEPROM 0x7DFC: both bits tell the firmware that the database has 64K.
constexpr int kEepromDatabaseSize = 0x7DFC;
constexpr int kDatabase64kBits = 0x30;
// MarkDatabase64k waits this long on both sides of its write, so that the read before it and
// whatever request follows do not run into it.
constexpr int kWriteSettleMs = 50;

// The six texts stand in the order Spanish, English, French, German, Italian, Dutch. The other
// text tables here keep the same order, and a swapped entry would show the wrong language without
// any error.
const Texts6 kTitle = {
    W("Seleccionar PLC del control con doble núcleo"),
    "Select the PLC of control with dual core",
    W("Sélectionnez le API/CLP de contrôle avec double noyau"),
    W("Wählen Sie die SPS-Steuerung mit Doppelkern"),
    "Selezionare il CLP de controllo con doppio nucleo",
    "Selecteert u de PLC-besturing met dual core",
};

// Kept apart from the caption table because two controls use it: the PLC-2 note from the start,
// and the PLC-3 note once ApplyMemorySharing has enabled the PLCs by the map.
const Texts6 kSecondaryPlcNote = {
    W("PLC secundario \nNúcleo #1"), "Secondary PLC \nCore #1",    "API/CLP secondaire \nNoyau #1",
    W("Sekundäre SPS \nKern #1"),    "CLP secondario \nNucleo #1", "Secundaire PLC \nKern #1",
};

const DialogCaption kCaptions[] = {
    {IDC_PLCSEL_LADDER_GROUP,
     {W("Lógica de escalera, controlador lógico programable"), "Ladder logic, Programmable Logic Controller",
      W("Logique à contacts, automate programmable (API/CLP)"),
      "Kontaktplan, speicherprogrammierbare Steuerung (SPS)",
      "Logica ladder, controllore logico programmabile (CLP)",
      "Ladderlogica, programmeerbare logische besturing (PLC)"}},
    {IDC_PLCSEL_PLC1, {"PLC-1", "PLC-1", "API/CLP-1", "SPS-1", "CLP-1", "PLC-1"}},
    {IDC_PLCSEL_PLC2, {"PLC-2", "PLC-2", "API/CLP-2", "SPS-2", "CLP-2", "PLC-2"}},
    {IDC_PLCSEL_PLC3, {"PLC-3", "PLC-3", "API/CLP-3", "SPS-3", "CLP-3", "PLC-3"}},
    {IDC_PLCSEL_PLC1_NOTE,
     {W("PLC primario \nNúcleo #1"), "Primary PLC \nCore #1", "API/CLP primaire \nNoyau #1",
      W("Primäre SPS \nKern #1"), "CLP primario \nNucleo #1", "Primaire PLC \nKern #1"}},
    {IDC_PLCSEL_PLC2_NOTE, kSecondaryPlcNote},
    {IDC_PLCSEL_PLC3_NOTE,
     {W("PLC\nNúcleo #2"), "PLC\nCore #2", "API/CLP\nNoyau #2", "SPS\nKern #2", "CLP\nNucleo #2",
      "PLC\nKern #2"}},
    {IDC_PLCSEL_WIZARD_GROUP,
     {W("Asistente generador de aplicaciones para automatización de edificios"),
      "Wizard App generator for building automation",
      W("Assistant générateur d'applications pour la gestion technique du bâtiment"),
      W("Assistent zur Anwendungserstellung für die Gebäudeautomation"),
      "Procedura guidata per generare applicazioni di automazione degli edifici",
      "Wizard voor het genereren van toepassingen voor gebouwautomatisering"}},
    {IDC_PLCSEL_WIZARD,
     {W("Asistente fácil de aplicaciones HVAC"), "Easy HVAC application wizard",
      "Assistant simple d'applications CVC", "Einfacher HLK-Anwendungsassistent",
      "Procedura guidata semplice per applicazioni HVAC", "Eenvoudige HVAC-toepassingswizard"}},
    {IDC_PLCSEL_SCRIPT_GROUP,
     {W("Programación por script y cargador de programas"), "Script programming and program loader",
      "Programmation par script et chargeur de programmes", "Skriptprogrammierung und Programmlader",
      "Programmazione script e caricatore di programmi", "Scriptprogrammering en programmalader"}},
    {IDC_PLCSEL_SCRIPT,
     {W("Programación por script"), "Script programming", "Programmation par script", "Skriptprogrammierung",
      "Programmazione script", "Scriptprogrammering"}},
    {IDC_PLCSEL_SYSTEM_GROUP,
     {W("Información del sistema y de la memoria"), "System and memory information",
      W("Informations sur le système et la mémoire"), "System- und Speicherinformationen",
      "Informazioni sul sistema e sulla memoria", "Systeem- en geheugeninformatie"}},
    {IDC_PLCSEL_MEMORY_SHARING,
     {"Gestionar la memoria compartida entre objetos de la base de datos",
      "Manage memory sharing between database objects",
      W("Gérer le partage de la mémoire entre les objets de la base de données"),
      "Speicheraufteilung zwischen Datenbankobjekten verwalten",
      "Gestire la condivisione della memoria tra gli oggetti del database",
      "Geheugendeling tussen databaseobjecten beheren"}},
    {IDC_PLCSEL_OS_FLASH,
     {"Memoria del SO 128K FLASH", "OS memory 128K FLASH", W("Mémoire du SE 128K FLASH"),
      "Betriebssystemspeicher 128K FLASH", "Memoria del SO 128K FLASH", "OS-geheugen 128K FLASH"}},
    {IDC_PLCSEL_DB_32K,
     {"Memoria de base de datos 32K EEPROM", "Database memory 32K EEPROM",
      W("Mémoire de base de données 32K EEPROM"), "Datenbankspeicher 32K EEPROM",
      "Memoria database 32K EEPROM", "Databasegeheugen 32K EEPROM"}},
    {IDC_PLCSEL_DB_64K,
     {"Memoria de base de datos 64K EEPROM", "Database memory 64K EEPROM",
      W("Mémoire de base de données 64K EEPROM"), "Datenbankspeicher 64K EEPROM",
      "Memoria database 64K EEPROM", "Databasegeheugen 64K EEPROM"}},
    {IDC_PLCSEL_EXP_128K_1,
     {W("Expansión de memoria 128K EEPROM (1ª)"), "Memory expansion 128K EEPROM (1st)",
      W("Extension de mémoire 128K EEPROM (1re)"), "Speichererweiterung 128K EEPROM (1.)",
      W("Espansione di memoria 128K EEPROM (1ª)"), "Geheugenuitbreiding 128K EEPROM (1e)"}},
    {IDC_PLCSEL_EXP_128K_2,
     {W("Expansión de memoria 128K EEPROM (2ª)"), "Memory expansion 128K EEPROM (2nd)",
      W("Extension de mémoire 128K EEPROM (2e)"), "Speichererweiterung 128K EEPROM (2.)",
      W("Espansione di memoria 128K EEPROM (2ª)"), "Geheugenuitbreiding 128K EEPROM (2e)"}},
    {IDC_PLCSEL_NVRAM_32K,
     {W("Expansión de memoria 32K NVRAM"), "Memory expansion 32K NVRAM", W("Extension de mémoire 32K NVRAM"),
      "Speichererweiterung 32K NVRAM", "Espansione di memoria 32K NVRAM", "Geheugenuitbreiding 32K NVRAM"}},
    {IDC_PLCSEL_NVRAM_8K,
     {W("Expansión de memoria 8K NVRAM"), "Memory expansion 8K NVRAM", W("Extension de mémoire 8K NVRAM"),
      "Speichererweiterung 8K NVRAM", "Espansione di memoria 8K NVRAM", "Geheugenuitbreiding 8K NVRAM"}},
};

// Used as a format string with one number, so each translation must keep exactly one %1.2f.
const Texts6 kFirmwareText = {
    W("Versión del firmware TQ: %1.2f"), "TQ firmware version: %1.2f",  "Version du firmware TQ : %1.2f",
    "TQ-Firmwareversion: %1.2f",         "Versione firmware TQ: %1.2f", "TQ-firmwareversie: %1.2f",
};

// The version is written out in each text: a change of kFirmwareTools has to be repeated here six
// times.
const Texts6 kNeedsFirmware268 = {
    W("Esta opción necesita la versión 2.68 del firmware instalado"),
    "This option needs version 2.68 of firmware installed",
    W("Cette option a besoin de la version 2.68 du firmware installé"),
    W("Diese Auswahl benötigt Version 2.68 der Firmware installiert"),
    "Questa selezione ha bisogno la versione 2.68 del firmware installato",
    W("Deze keuze heeft versie 2.68 van de firmware geïnstalleerd nodig"),
};

// Both ends count as valid: 1 and 255 pass, 0 and 256 do not.
bool BusAddressValid(int address) {
    return address >= 1 && address <= 255;
}

// Covers both directions of a command-line transfer. Initialise and ManageMemorySharing use it to
// close the hub with IDCANCEL instead of waiting for a user.
bool FileTransferRuns() {
    return g_batchSaveAction == kBatchStoreFile || g_batchSaveAction == kBatchFetchFile;
}

} // namespace

CPLCselect::CPLCselect(CWnd* parent) : CDialog(IDD_PLC_SELECT, parent) {
    ON_BN_CLICKED(IDC_PLCSEL_PLC1, &CPLCselect::ChoosePlc1);
    ON_BN_CLICKED(IDC_PLCSEL_PLC2, &CPLCselect::ChoosePlc2);
    ON_BN_CLICKED(IDC_PLCSEL_PLC3, &CPLCselect::ChoosePlc3);
    ON_BN_CLICKED(IDC_PLCSEL_WIZARD, &CPLCselect::ChooseEasyHvacWizard);
    ON_BN_CLICKED(IDC_PLCSEL_SCRIPT, &CPLCselect::ChooseScriptProgramming);
    // The memory boxes are for display, so their clicks share one handler that writes the member
    // values back over whatever the click changed.
    for (int id : {IDC_PLCSEL_OS_FLASH, IDC_PLCSEL_DB_32K, IDC_PLCSEL_DB_64K, IDC_PLCSEL_EXP_128K_1,
                   IDC_PLCSEL_EXP_128K_2, IDC_PLCSEL_NVRAM_32K, IDC_PLCSEL_NVRAM_8K})
        ON_BN_CLICKED(id, &CPLCselect::RefreshHub);
    ON_BN_CLICKED(IDC_PLCSEL_MEMORY_SHARING, &CPLCselect::ManageMemorySharing);
}

CPLCselect::~CPLCselect() = default;

void CPLCselect::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PLCSEL_OS_FLASH, m_osFlash);
    DDX_Check(pDX, IDC_PLCSEL_DB_32K, m_db32k);
    DDX_Check(pDX, IDC_PLCSEL_DB_64K, m_db64k);
    DDX_Check(pDX, IDC_PLCSEL_EXP_128K_1, m_exp128k1);
    DDX_Check(pDX, IDC_PLCSEL_EXP_128K_2, m_exp128k2);
    DDX_Check(pDX, IDC_PLCSEL_NVRAM_32K, m_nvram32k);
    DDX_Check(pDX, IDC_PLCSEL_NVRAM_8K, m_nvram8k);
}

// Puts back the address found on opening, for the case that something changed g_busAddress
// meanwhile. With 12 saved and 40 current, 12 returns. With 0 saved, both the global and the saved
// value become 255, whatever the current address is.
void CPLCselect::RestoreBusAddress() {
    if (g_busAddress == m_savedBusAddress && BusAddressValid(g_busAddress)) return;
    if (BusAddressValid(m_savedBusAddress))
        g_busAddress = m_savedBusAddress;
    else
        g_busAddress = m_savedBusAddress = 255;
}

BOOL CPLCselect::OnInitDialog() {
    CDialog::OnInitDialog();
    Initialise();
    return TRUE;
}

// The controller is asked afresh; every way out leaves the normal cursor.
void CPLCselect::Initialise() {
    // Saving comes first. The two values are then equal, so the call below changes something only
    // when the address found is outside 1 to 255.
    m_savedBusAddress = g_busAddress;
    RestoreBusAddress();
    BeginWaitCursor();
    if (!g_emulatorMode) RunHook(g_shellHooks.detectInstalledMemory);
    SetCaptions();
    // Set before the first early exit, so that the old-firmware path hands the opener PLC-1
    // together with m_nextTool 1.
    g_activePlc = 0;
    if (g_firmwareVersion < kFirmwareHub) {
        m_nextTool = 1;
        EndWaitCursor();
        EndDialog(IDOK);
        return;
    }
    if (g_emulatorMode) {
        OfferEmulatorPlcs();
        EndWaitCursor();
        // A command-line transfer has nobody to close the hub.
        if (FileTransferRuns()) EndDialog(IDCANCEL);
        return;
    }
    // A controller that does not answer its identity is not asked anything more.
    if (!ReadCores()) {
        m_nextTool = 0;
        EndWaitCursor();
        EndDialog(IDOK);
        return;
    }
    // The order matters: the boxes must hold the reported memories before ApplyMemorySharing
    // passes them on through Memories().
    ReadInstalledMemories();
    SetDlgItemText(IDC_PLCSEL_FIRMWARE, Format(Tr6(kFirmwareText).c_str(), g_firmwareVersion));
    // Shows the boxes now, because ApplyMemorySharing returns without an update of its own when
    // the firmware or the hook is missing.
    UpdateData(FALSE);
    ApplyMemorySharing();
    EndWaitCursor();
    if (FileTransferRuns()) EndDialog(IDCANCEL);
}

void CPLCselect::SetCaptions() {
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
}

void CPLCselect::Enable(int id, bool enable) {
    GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

void CPLCselect::OfferEmulatorPlcs() {
    g_plcCore2Present = 0;
    m_nextTool = 1;
    for (int id :
         {IDC_PLCSEL_PLC1, IDC_PLCSEL_PLC2, IDC_PLCSEL_PLC3, IDC_PLCSEL_PLC2_NOTE, IDC_PLCSEL_PLC3_NOTE})
        Enable(id, true);
    // Read in pairs as ApplyMemorySharing does, even entries for PLC-2 and odd ones for PLC-3:
    // here the first and the third pair are given to both.
    g_plcMemoryAllotment = {1, 1, 0, 0, 1, 1};
}

// Returns false when the identity gives no core digit, and then no global and no button has been
// touched. '0' means one core; any other character counts as a second core, which offers PLC-2 and
// PLC-3 together.
bool CPLCselect::ReadCores() {
    const std::optional<char> coreDigit = ReadCoreDigit();
    if (!coreDigit) return false;
    const bool secondCore = *coreDigit != '0';
    g_plcCore2Present = secondCore ? 1 : 0;
    // One core: PLC-2 is the standalone gateway's second PLC.
    const bool plc2 = secondCore || g_gtw7Standalone;
    Enable(IDC_PLCSEL_PLC1, true);
    Enable(IDC_PLCSEL_PLC2, plc2);
    // With a second core the PLC-2 note is left as it stands; with one core it follows its button.
    if (!secondCore) Enable(IDC_PLCSEL_PLC2_NOTE, plc2);
    Enable(IDC_PLCSEL_PLC3, secondCore);
    return true;
}

// The boxes only ever gain what the controller reports.
void CPLCselect::ReadInstalledMemories() {
    int byte = 0;
    // A failed read leaves the boxes at their present values. A byte of 0x16 holds 0x10, 0x04 and
    // 0x02, and so ticks both 128K expansions and the 64K database.
    if (!ReadEepromByte(kEepromInstalledMemory, byte)) return;
    if (byte & kMemExpansion1) m_exp128k1 = 1;
    if (byte & kMemDatabase64k) m_db64k = 1;
    if (byte & kMemExpansion2) m_exp128k2 = 1;
    if (byte & kMemNvram32k) m_nvram32k = 1;
    if (byte & kMemNvram8k) m_nvram8k = 1;
}

// The braces fill the struct by position, so these seven values must stay in the order in which
// PlcMemoryFlags declares its fields.
PlcMemoryFlags CPLCselect::Memories() const {
    return {m_osFlash, m_db32k, m_db64k, m_exp128k1, m_exp128k2, m_nvram32k, m_nvram8k};
}

// Without the memory-sharing dialog every controller is one below 2.74: no
// area holds another PLC's program.
void CPLCselect::ApplyMemorySharing() {
    if (g_firmwareVersion < kFirmwareMemorySharing || g_runMemorySharing == nullptr) {
        // Cleared and not just skipped, so that an allotment from an earlier controller or from
        // the emulator does not remain.
        g_plcMemoryAllotment = {};
        return;
    }
    const MemorySharingResult sharing = g_runMemorySharing(Memories(), true);
    g_plcMemoryAllotment = sharing.allotment;
    // The 32K and 64K boxes exclude each other: the map's answer sets one and clears the other,
    // overriding what ReadInstalledMemories found.
    if (sharing.db64k) {
        m_db32k = 0;
        m_db64k = 1;
        MarkDatabase64k();
    } else {
        m_db32k = 1;
        m_db64k = 0;
    }
    UpdateData(FALSE);
    // With no configured map and a 32K database there is nothing to add, and the buttons stay as
    // ReadCores left them.
    if (!sharing.mapConfigured && !sharing.db64k) return;
    const auto& a = g_plcMemoryAllotment;
    // From here the map replaces the choice made by ReadCores. With one core and only a[1] set,
    // PLC-3 is enabled and PLC-2 disabled; a second core enables both whatever the entries say.
    const bool plc2 = g_plcCore2Present || a[0] || a[2] || a[4];
    const bool plc3 = g_plcCore2Present || a[1] || a[3] || a[5];
    Enable(IDC_PLCSEL_PLC2, plc2);
    Enable(IDC_PLCSEL_PLC2_NOTE, plc2);
    Enable(IDC_PLCSEL_PLC3, plc3);
    Enable(IDC_PLCSEL_PLC3_NOTE, plc3);
    SetDlgItemText(IDC_PLCSEL_PLC3_NOTE, Tr6(kSecondaryPlcNote));
}

void CPLCselect::MarkDatabase64k() {
    int byte = 0;
    // Writes only when needed: a failed read, or both bits already set, ends here. Otherwise the
    // bits are added and the rest of the byte is kept, so 0x41 is written back as 0x71.
    if (!ReadEepromByte(kEepromDatabaseSize, byte) || (byte & kDatabase64kBits) == kDatabase64kBits) return;
    Sleep(kWriteSettleMs);
    std::string reply;
    SendAndWait(EepromWriteFrame(kEepromDatabaseSize, byte | kDatabase64kBits), reply);
    Sleep(kWriteSettleMs);
}

// --- buttons ---

void CPLCselect::ChoosePlc1() {
    ChoosePlc(0);
}
void CPLCselect::ChoosePlc2() {
    ChoosePlc(1);
}
void CPLCselect::ChoosePlc3() {
    ChoosePlc(2);
}

// Takes the PLC counted from zero, so PLC-3 arrives as 2. The bus address is put back before the
// dialog closes, since the opener goes on with the global.
void CPLCselect::ChoosePlc(int plc) {
    RestoreBusAddress();
    g_activePlc = plc;
    m_nextTool = 1;
    EndDialog(IDOK);
}

// Tells the user itself when the firmware is too old, so a caller only has to return and the hub
// stays open.
bool CPLCselect::FirmwareAllowsTools() {
    if (g_firmwareVersion >= kFirmwareTools) return true;
    AfxMessageBox(Tr6(kNeedsFirmware268), MB_OK | MB_ICONINFORMATION);
    return false;
}

// The project question's answer is not used here: it only settles the project folder.
void CPLCselect::ChooseScriptProgramming() {
    RunHook(g_shellHooks.runProjectQuestion);
    RestoreBusAddress();
    if (!FirmwareAllowsTools()) return;
    m_nextTool = 2;
    // Both flags are cleared so that a compile or automatic run asked for earlier does not start
    // when the script tool opens.
    g_compileRequested = 0;
    g_autoRunScript = 0;
    EndDialog(IDOK);
}

void CPLCselect::ChooseEasyHvacWizard() {
    RunHook(g_shellHooks.runProjectQuestion);
    if (!FirmwareAllowsTools()) return;
    m_nextTool = 3;
    EndDialog(IDOK);
}

// The boxes only show what the controller reports: a click puts them back.
void CPLCselect::RefreshHub() {
    UpdateData(FALSE);
}

void CPLCselect::ManageMemorySharing() {
    if (g_firmwareVersion < kFirmwareMemorySharing) {
        // For older firmware the version dialog decides: only m_versionOk lets the user go on.
        CVersionID gate;
        gate.m_requiredVersion = kFirmwareMemorySharing;
        gate.DoModal();
        if (!gate.m_versionOk) return;
    }
    if (g_emulatorMode) {
        RunHook(g_shellHooks.showEmulatorNotice);
        return;
    }
    // A declined dialog changes nothing in the hub. After an accepted one the map may offer other
    // PLCs, so the whole initialisation runs again, which also saves the bus address anew and sets
    // g_activePlc back to 0.
    if (!RunMemorySharingDialog(Memories())) return;
    if (FileTransferRuns())
        EndDialog(IDCANCEL);
    else
        Initialise();
}
