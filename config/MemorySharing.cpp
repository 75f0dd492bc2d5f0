/*
 * Shows and changes how a controller's memory is divided between its features, through a small map
 * stored in the controller. Open reads the installed memories and the map and decodes it into one
 * option per segment, m_segUse; RefreshMemoryView derives the PLC placement, the script areas and
 * the enabled controls from it. CommitMemoryMap compares the options with m_openingOptions and
 * writes a new map when needed, and WriteMemoryMap turns the outcome into the end of the dialog.
 * The same path serves queries that close by themselves and script transfers from the command
 * line.
 */
#include "config/MemorySharing.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "views/Eeprom.h"

namespace {

constexpr int kPlcBlocks = 400;
constexpr int kStoreAction = 8;
constexpr int kRecoverAction = 9;

const Texts6 kShareQuestion = {
    W("Si acepta los cambios, la memoria se compartirá y los datos existentes en las áreas modificadas se "
      "sobrescribirán.\n\n¿Está seguro de que desea continuar?"),
    "If you accept the changes, memory will be shared and existing data in changed areas will be "
    "overwritten.\n\nAre you sure you want to proceed?",
    W("Si vous acceptez les modifications, la mémoire sera partagée et les données existantes des zones "
      "modifiées seront écrasées.\n\nÊtes-vous sûr de vouloir continuer ?"),
    W("Wenn Sie die Änderungen annehmen, wird der Speicher aufgeteilt und vorhandene Daten in den geänderten "
      "Bereichen werden überschrieben.\n\nMöchten Sie wirklich fortfahren?"),
    W("Se accetta le modifiche, la memoria verrà condivisa e i dati esistenti nelle aree modificate verranno "
      "sovrascritti.\n\nÈ sicuro di voler procedere?"),
    "Als u de wijzigingen accepteert, wordt het geheugen gedeeld en worden bestaande gegevens in de "
    "gewijzigde "
    "gebieden overschreven.\n\nWeet u zeker dat u wilt doorgaan?",
};
const Texts6 kErasePlcsQuestion = {
    W("¿Está seguro de que desea borrar el PLC2 y el PLC3?"),
    "Are you sure you want to erase PLC2 and PLC3?",
    W("Êtes-vous sûr de vouloir effacer l'API/CLP2 et l'API/CLP3 ?"),
    W("Möchten Sie SPS2 und SPS3 wirklich löschen?"),
    W("È sicuro di voler cancellare il CLP2 e il CLP3?"),
    "Weet u zeker dat u PLC2 en PLC3 wilt wissen?",
};
// A block the controller did not take: the PLC and the block.
const Texts6 kClearRefused = {
    "Error al borrar el PLC%d: el bloque %d no fue aceptado por el controlador.",
    "Error clearing PLC%d: the controller did not take block %d.",
    W("Erreur à l'effacement de l'API/CLP%d : le contrôleur n'a pas accepté le bloc %d."),
    W("Fehler beim Löschen von SPS%d: die Steuerung hat den Baustein %d nicht angenommen."),
    "Errore nella cancellazione del CLP%d: il controllore non ha accettato il blocco %d.",
    "Fout bij het wissen van PLC%d: de regelaar heeft blok %d niet aangenomen.",
};
constexpr const char* kConflictText =
    "Changes to conflicting configuration setup were made for the +200 alternate labels sections.";

// Position carries meaning in these three arrays: DoDataExchange binds entry i to entry i of the
// matching member array, and ShowIndicators fills those by index. For expansion 1, entry s stands
// for trends in segment s and entry s + 3 for a script there.
constexpr int kNvramIndicators[] = {IDC_MS_NVRAM_REMOTES, IDC_MS_NVRAM_RESFLT, IDC_MS_NVRAM_PLC2,
                                    IDC_MS_NVRAM_PLC3,    IDC_MS_NVRAM_SCRIPT, IDC_MS_NVRAM_LABELS};
constexpr int kExp1Indicators[] = {IDC_MS_EXP1_TRENDS1, IDC_MS_EXP1_TRENDS2, IDC_MS_EXP1_TRENDS3,
                                   IDC_MS_EXP1_SCRIPT1, IDC_MS_EXP1_SCRIPT2, IDC_MS_EXP1_SCRIPT3};
constexpr int kExp2Indicators[] = {IDC_MS_EXP2_REMOTES, IDC_MS_EXP2_RESFLT, IDC_MS_EXP2_PLC2,
                                   IDC_MS_EXP2_PLC3,    IDC_MS_EXP2_SCRIPT, IDC_MS_EXP2_LABELS};

bool TransferAsked() {
    return g_commandLineMode && (g_batchSaveAction == kStoreAction || g_batchSaveAction == kRecoverAction);
}

// A message box, or the console line of a command-line run.
void Say(const std::string& text) {
    if (g_commandLineMode)
        ConsoleWrite(text + "\n");
    else
        AfxMessageBox(text);
}

} // namespace

CMemorySharing::CMemorySharing() : CDeviceDialog(IDD_MEMORY_SHARING) {
    ON_BN_CLICKED(IDOK, &CMemorySharing::WriteMemoryMap);
    ON_BN_CLICKED(IDC_MS_FORCE_SAVE, &CMemorySharing::ForceWriteMemoryMap);
    ON_BN_CLICKED(IDC_MS_DEFAULTS, &CMemorySharing::ApplyDefaultMap);
    ON_BN_CLICKED(IDC_MS_CLEAR_PLCS, &CMemorySharing::ClearPlc2Plc3);
    ON_BN_CLICKED(IDC_MS_STORE_SCRIPT, &CMemorySharing::StoreScriptFile);
    ON_BN_CLICKED(IDC_MS_RECOVER_SCRIPT, &CMemorySharing::RecoverScriptFile);
    // Every option but the alternate labels, and the indicators but theirs, redraw.
    for (int id : {IDC_MS_SEG1, IDC_MS_SEG1_SCRIPT, IDC_MS_SEG1_SCRIPT32K, IDC_MS_SEG2, IDC_MS_SEG2_SCRIPT,
                   IDC_MS_SEG2_PLC3, IDC_MS_SEG3, IDC_MS_SEG3_SCRIPT, IDC_MS_SEG3_EMAIL, IDC_MS_SEG3_SMS,
                   IDC_MS_SEG3_PLC2})
        ON_BN_CLICKED(id, &CMemorySharing::RefreshMemoryView);
    for (int id : kNvramIndicators)
        if (id != IDC_MS_NVRAM_LABELS) ON_BN_CLICKED(id, &CMemorySharing::RefreshMemoryView);
    for (int id : kExp1Indicators)
        ON_BN_CLICKED(id, &CMemorySharing::RefreshMemoryView);
    for (int id : kExp2Indicators)
        if (id != IDC_MS_EXP2_LABELS) ON_BN_CLICKED(id, &CMemorySharing::RefreshMemoryView);
}

void CMemorySharing::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // Each radio group exchanges the index of its chosen button, or -1 when none is chosen, so the
    // order of the buttons has to match the kOption values.
    DDX_Radio(pDX, IDC_MS_SEG1, m_segUse[0]);
    DDX_Radio(pDX, IDC_MS_SEG2, m_segUse[1]);
    DDX_Radio(pDX, IDC_MS_SEG3, m_segUse[2]);
    DDX_Check(pDX, IDC_MS_PLC1_PRIORITY, m_plc1HighPriority);
    DDX_Check(pDX, IDC_MS_CLEAR_PLC2, m_clearPlc2);
    DDX_Check(pDX, IDC_MS_CLEAR_PLC3, m_clearPlc3);
    for (std::size_t i = 0; i < 6; ++i) {
        DDX_Check(pDX, kNvramIndicators[i], m_nvramIndicators[i]);
        DDX_Check(pDX, kExp1Indicators[i], m_exp1Indicators[i]);
        DDX_Check(pDX, kExp2Indicators[i], m_exp2Indicators[i]);
    }
    DDX_Control(pDX, IDC_MS_PROGRESS, m_progress);
}

MemorySharingResult CMemorySharing::Result() const {
    return {{m_plc2InBase, m_plc3InBase, m_plc2InCore1, m_plc3InCore1, m_plc2Spare, m_plc3Spare},
            m_memBase64k,
            m_mapValid};
}

MemoryFlags CMemorySharing::Memories() const {
    return {m_memBase64k != 0, m_memExpansion1 != 0, m_memExpansion2 != 0, m_memNvram != 0,
            m_memExtra8k != 0};
}

void CMemorySharing::Enable(int id, bool enable) {
    GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

// --- opening ---

BOOL CMemorySharing::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    Open();
    return TRUE;
}

// The whole opening, also run again by ApplyDefaultMap.
bool CMemorySharing::Open() {
    if (!ReadController()) {
        EndUnread();
        return false;
    }
    // This is how the query mode ends without a user: WriteMemoryMap asks nothing then, and calls
    // EndDialog unless the data exchange fails.
    if (m_autoClose) WriteMemoryMap();
    // One transfer per opening, however often the opening runs.
    if (TransferAsked() && !m_transferRan) {
        m_transferRan = true;
        if (g_batchSaveAction == kStoreAction)
            StoreScriptFile();
        else
            RecoverScriptFile();
        WriteMemoryMap();
    }
    // An erased map gets the defaults once: a controller that does not take
    // them would otherwise bring them back at every reading.
    if (m_openingMarker == kMapErased && !m_defaultsApplied) {
        // Set before the call because ApplyDefaultMap runs Open again; with the flag already set,
        // that inner opening does not come back here and the recursion stops at one level.
        m_defaultsApplied = true;
        ApplyDefaultMap();
    }
    return true;
}

// The map is decoded last, because DecodeSegmentCodes needs the installed memories, the firmware
// version and the controller kind, and the kind comes from m_deviceInfo once its dialog has run.
bool CMemorySharing::ReadController() {
    m_conflict = false;
    {
        CEeprom detection;
        detection.m_closeAfterDetection = 1;
        detection.DoModal();
    }
    m_deviceInfo.m_closeAfterRead = 1;
    m_deviceInfo.DoModal();

    int installed = 0;
    if (!ReadEepromByte(kEepromInstalledMemory, installed)) return false;
    // Only raises the flag: a 1 handed in by RunMemorySharing is kept when the bit is not set.
    if (installed & kInstalledBase64k) m_memBase64k = 1;
    const std::optional<MemoryMap> map = ReadMap();
    if (!map) return false;
    m_openingMarker = (*map)[0];
    m_mapValid = m_openingMarker == kMapWritten ? 1 : 0;
    m_plc1HighPriority = (*map)[4] == 1 ? 1 : 0;

    const DecodedSegments decoded = DecodeSegmentCodes(
        *map, {m_memExpansion2 != 0, m_memNvram != 0, m_deviceInfo.ControllerKind(), g_firmwareVersion});
    m_conflict = decoded.conflict;
    // The three copies start equal and then part: m_segUse follows the user, m_openingOptions is
    // the baseline of SegmentsChanged, and m_heldOptions is what the controller is known to hold.
    // Resolving conflicts comes after this, so an option altered there counts as a change.
    m_segUse = m_openingOptions = m_heldOptions = decoded.options;
    ResolveAndTell();
    // Has to precede RefreshMemoryView, which begins by loading the controls into the members and
    // would otherwise replace the decoded options with the old screen state.
    UpdateData(FALSE);
    RefreshMemoryView();
    return true;
}

std::optional<MemoryMap> CMemorySharing::ReadMap() {
    std::string reply;
    if (SendAndWait(EepromReadFrame(kMemoryMapAddress), reply) != 0 || !ReplyHasBytes(reply, kMemoryMapBytes))
        return std::nullopt;
    MemoryMap map{};
    for (int i = 0; i < kMemoryMapBytes; ++i)
        map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return map;
}

// Nothing that was not read is decoded or written: no map, no PLC placement.
void CMemorySharing::EndUnread() {
    m_mapValid = 0;
    // The placement also depends on the installed memories, so empty options alone might still put
    // a PLC in core 1; the next line clears that.
    SetPlacement({});
    m_plc2InCore1 = m_plc3InCore1 = 0;
    // A command-line transfer that could not start is recorded as failed, once. A query says
    // nothing, and its caller sees the invalid map in the result.
    if (TransferAsked() && !m_transferRan) {
        m_transferRan = true;
        const bool store = g_batchSaveAction == kStoreAction;
        Report(store ? "-FILE_S..." : "-FILE_R...", "Error reading the memory-sharing map.");
        g_scriptTransfer.outcome = ScriptTransferOutcome::Failed;
    } else if (!m_autoClose) {
        Say(Tr6(kTextReadDevice));
    }
    EndDialog(IDCANCEL);
}

void CMemorySharing::ResolveAndTell() {
    // The flag is only raised here, never cleared, so a conflict found while decoding survives and
    // makes CommitMemoryMap go on to the write even when no option moved.
    if (ResolveLabelConflicts(m_segUse, m_memExpansion2 != 0, m_memNvram != 0)) m_conflict = true;
    if (m_conflict) Say(kConflictText);
}

void CMemorySharing::SetPlacement(const SegmentOptions& options) {
    const PlcPlacement p = PlacementOf(options, Memories());
    m_plc2InBase = p.plc2InBase;
    m_plc3InBase = p.plc3InBase;
    m_plc2InCore1 = p.plc2InCore1;
    m_plc3InCore1 = p.plc3InCore1;
}

// --- the view ---

void CMemorySharing::RefreshMemoryView() {
    // The controls are loaded first and stored back at the end, so that choices forced in between
    // reach the screen. An indicator whose click leads here is computed anew by ShowIndicators and
    // returns to the state the memories give it.
    if (!UpdateData(TRUE)) return;
    const MemoryFlags m = Memories();
    const int kind = m_deviceInfo.ControllerKind();
    if (kind == kSmsControllerKind) {
        m_segUse[2] = kOptionSms;
        for (int id : {IDC_MS_SEG3, IDC_MS_SEG3_SCRIPT, IDC_MS_SEG3_EMAIL, IDC_MS_SEG3_PLC2})
            Enable(id, false);
    } else {
        Enable(IDC_MS_SEG3_SMS, false);
    }
    if (m.base64k) SetDlgItemText(IDC_MS_BASE_GROUP, "Database memory stored on base 64K EEPROM");
    if (!m.nvram) {
        if (m.base64k) {
            Enable(IDC_MS_NVRAM_REMOTES, false);
            Enable(IDC_MS_NVRAM_RESFLT, false);
            SetDlgItemText(IDC_MS_NVRAM_GROUP, "Base memory 64K EEPROM");
        } else {
            for (int id : kNvramIndicators)
                Enable(id, false);
        }
    } else if (m.base64k) {
        SetDlgItemText(IDC_MS_NVRAM_GROUP, "Base mem. 64K EEPROM + 32 KNVRAM");
    }
    ShowIndicators(m);
    if (!m.expansion1) {
        for (int id : kExp1Indicators)
            Enable(id, false);
        Enable(IDC_MS_SEG1_SCRIPT32K, false);
        // Without expansion 1 these options cannot stay selected, so segment 1 falls back to
        // trends.
        if (m_segUse[0] == kOptionScript32k || m_segUse[0] > kOptionLabels) m_segUse[0] = kOptionTrends;
    } else if (m_segUse[0] == kOptionScript) {
        m_segUse[0] = kOptionTrends; // the 8 KB storage gives way to the 32 KB one
    }
    if (!m.expansion2)
        for (int id : kExp2Indicators)
            Enable(id, false);
    // The label options are switched on only from a certain firmware, without expansion 2, and not
    // when the 64K base stands alone; a 64K base with NVRAM beside it still gets them.
    if (g_firmwareVersion >= kFirmwareLabels && !m.expansion2 && !(m.base64k && !m.nvram))
        for (int id : {IDC_MS_SEG1_LABELS, IDC_MS_SEG2_LABELS, IDC_MS_SEG3_LABELS})
            Enable(id, true);
    if (m.nvram || m.expansion2 || m.base64k)
        for (int id : {IDC_MS_SEG2_PLC3, IDC_MS_SEG3_PLC2, IDC_MS_SEG1_SCRIPT})
            Enable(id, false);
    if (m.expansion1) {
        SetDlgItemText(IDC_MS_SEG2_SCRIPT, "Script storage 32K Bytes in 128K EEPROM");
        SetDlgItemText(IDC_MS_SEG3_SCRIPT, "Script storage 32K Bytes in 128K EEPROM");
    }
    // The placement first: the information text shows it.
    SetPlacement(m_segUse);
    m_areas = ComputeScriptAreas(m, m_segUse);
    const MemoryInfo info{m_deviceInfo.ModelName(), kind, m_deviceInfo.WebServerAddress(), g_firmwareVersion};
    SetDlgItemText(IDC_MS_INFO,
                   MemoryInformationText(info, m, m_segUse, PlacementOf(m_segUse, m), m_areas.totalKb));
    const bool plcs = m_plc2InBase || m_plc2InCore1 || m_plc2Spare || m_plc3InBase || m_plc3InCore1 ||
                      m_plc3Spare || m.expansion2;
    for (int id : {IDC_MS_CLEAR_PLCS, IDC_MS_CLEAR_PLC2, IDC_MS_CLEAR_PLC3})
        Enable(id, plcs);
    Enable(IDC_MS_STORE_SCRIPT, m_areas.totalKb > 0);
    Enable(IDC_MS_RECOVER_SCRIPT, m_areas.totalKb > 0);
    UpdateData(FALSE);
}

void CMemorySharing::ShowIndicators(const MemoryFlags& m) {
    const bool inCore1 = m.base64k || m.nvram;
    m_nvramIndicators = {m.nvram, m.nvram, inCore1, inCore1, inCore1, m.base64k};
    if (m.expansion1) {
        for (std::size_t s = 0; s < 3; ++s) {
            // With expansion 1 each segment lights exactly one of its two boxes: trends, e-mail,
            // trends gives 1, 0, 1, 0, 1, 0.
            const bool trends = m_segUse[s] == kOptionTrends;
            m_exp1Indicators[s] = trends;
            m_exp1Indicators[s + 3] = !trends;
        }
    } else {
        m_exp1Indicators = {};
    }
    m_exp2Indicators.fill(m.expansion2 ? 1 : 0);
}

// --- the map ---

bool CMemorySharing::SegmentsChanged() const {
    return m_segUse != m_openingOptions;
}

bool CMemorySharing::AskToShare() {
    return AfxMessageBox(Tr6(kShareQuestion), MB_YESNO) == IDYES;
}

// Steps 1 to 6 of "Ok": the question, the labels, the map composed and written.
CMemorySharing::MapWrite CMemorySharing::CommitMemoryMap() {
    if (!UpdateData(TRUE)) return MapWrite::Declined;
    if (!m_autoClose && SegmentsChanged() && !AskToShare()) return MapWrite::Declined;
    ResolveAndTell();
    // Bytes 1..3 follow the installed memories as they are now.
    int installed = 0;
    // The result is kept and judged only when a write is really needed, so a failed read does not
    // disturb a run that changes nothing.
    const bool installedRead = ReadEepromByte(kEepromInstalledMemory, installed);
    // Set before the early returns, because a query can leave through one of them and
    // CheckEmailMemory reads the flag afterwards.
    if (m_segUse[2] == kOptionEmail) m_emailSelected = 1;
    if (!m_conflict && !SegmentsChanged()) return MapWrite::Unneeded;
    // Found in the automatic mode, a moved option alone is not written.
    if (m_autoClose && !m_conflict && !m_defaultsApplied) return MapWrite::Kept;
    if (!installedRead) {
        Say(Tr6(kTextReadDevice));
        return MapWrite::Failed;
    }
    const MemoryMap map = EncodeMemoryMap(m_segUse, installed, m_plc1HighPriority != 0, g_firmwareVersion);
    std::string reply;
    if (SendAndWait(ExtMemoryWriteFrame(kBankSystem, kMemoryMapAddress, map), reply) != 0) {
        Say(Tr6(kSerialPortErrorText));
        return MapWrite::Failed;
    }
    // Updated only after a successful write, so that a later failure still reports the placement
    // the controller was last known to have.
    m_heldOptions = m_segUse;
    return MapWrite::Written;
}

// Declined leaves the dialog open so that the user can go on editing. Written, Unneeded and Kept
// all end it with IDOK.
void CMemorySharing::WriteMemoryMap() {
    switch (CommitMemoryMap()) {
    case MapWrite::Declined:
        return;
    case MapWrite::Failed:
        // The caller learns the map the controller still holds.
        m_mapValid = m_openingMarker == kMapWritten ? 1 : 0;
        // m_segUse may hold choices that were not stored, so the placement that Result returns is
        // rebuilt from the options last known to be in the controller.
        SetPlacement(m_heldOptions);
        EndDialog(IDCANCEL);
        return;
    default:
        EndDialog(IDOK);
        return;
    }
}

void CMemorySharing::ForceWriteMemoryMap() {
    // No option has the value -1, so SegmentsChanged turns true and a write follows even if the
    // user changed nothing. The question is still asked, and after a refusal the baseline stays
    // altered, so a later OK also counts as a change.
    m_openingOptions[0] = -1;
    WriteMemoryMap();
}

// Works in two writes: a bare map of marker and zeros, then, after a new opening, the map that
// EncodeMemoryMap composes from the options and the installed memories, which the bare one does
// not reflect.
void CMemorySharing::ApplyDefaultMap() {
    if (!UpdateData(TRUE)) return;
    if (!m_autoClose && !AskToShare()) return;
    // Once an opening: the reading that follows must not bring the defaults
    // back when the controller did not take them.
    m_defaultsApplied = true;
    MemoryMap defaults{};
    defaults[0] = kMapWritten;
    std::string reply;
    // The outcome is not tested because the Open that follows reads the map back from the
    // controller.
    SendAndWait(ExtMemoryWriteFrame(kBankSystem, kMemoryMapAddress, defaults), reply);
    if (!Open()) return;
    // Has to come after Open, since ReadController sets the baseline anew; -1 in all three
    // segments then forces the write.
    m_openingOptions = {-1, -1, -1};
    WriteMemoryMap();
}

// --- PLC-2 and PLC-3 ---

void CMemorySharing::ClearPlc2Plc3() {
    if (!UpdateData(TRUE)) return;
    if (AfxMessageBox(Tr6(kErasePlcsQuestion), MB_YESNO) != IDYES) return;
    if (!OpenPort()) {
        EndDialog(IDCANCEL);
        return;
    }
    constexpr std::uint8_t kProgramEnd[10] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int plc : {2, 3}) {
        if ((plc == 2 ? m_clearPlc2 : m_clearPlc3) == 0) continue;
        for (int block = 1; block <= kPlcBlocks; ++block) {
            CWaitCursor wait;
            std::string reply;
            // Blocks count from 1 and addresses from 0: block 1 of PLC2 lies at kLogicPlcStride,
            // block 400 of PLC3 at 2 * kLogicPlcStride + 399.
            const int address = (plc - 1) * kLogicPlcStride + block - 1;
            // The first refusal ends the whole job: blocks already written stay cleared, and PLC3
            // is not tried after an error in PLC2.
            if (SendAndWait(TableWriteFrame(kTableLogicBlocks, 0, address, kProgramEnd), reply) != 0) {
                const std::string text = Format(Tr6(kClearRefused).c_str(), plc, block);
                SetDlgItemText(IDC_MS_CLEAR_STATUS, text);
                ClosePort();
                AfxMessageBox(text);
                return;
            }
            SetDlgItemText(IDC_MS_CLEAR_STATUS, Format("Clear PLC%d-[%d]", plc, block));
        }
        SetDlgItemText(IDC_MS_CLEAR_STATUS, "Done.");
    }
    ClosePort();
}

// --- the hook ---

MemorySharingResult RunMemorySharing(const PlcMemoryFlags& memories, bool query) {
    CMemorySharing dialog;
    // The flags are set before DoModal because the opening uses them at once. ReadController can
    // add the 64K base, but takes the other memories as given here.
    dialog.m_memBase64k = memories.db64k != 0;
    dialog.m_memExpansion1 = memories.exp128k1 != 0;
    dialog.m_memExpansion2 = memories.exp128k2 != 0;
    dialog.m_memNvram = memories.nvram32k != 0;
    dialog.m_memExtra8k = memories.nvram8k != 0;
    dialog.m_autoClose = query ? 1 : 0;
    dialog.DoModal();
    return dialog.Result();
}
