/*
 * Polls up to four database regions with one request frame and shows and logs the values.
 * RunDdxQuery does the work, either from the Test button or from OnTimer while on line: it checks
 * the fields, builds the frame, exchanges it, decodes the reply and passes the sample to
 * LogSample. A successful query sets m_enabled, which lets the timer enable the on-line button; a
 * failed check or exchange clears it along with m_onLine. The block members mirror the controls,
 * so they must be read with UpdateData before use and written back after a change.
 */
#include "views/TQddx.h"

#include <optional>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"

namespace {

constexpr UINT kSlowPeriodMs = 3000;
constexpr UINT kFastPeriodMs = 1000;
// Off-line ticks for which the last decoding stays readable. A query sets the counter to 5, five
// ticks count it down to 0, and the sixth puts up the off-line note.
constexpr int kOffLineTicks = 5;
constexpr float kDualCoreFirmware = 2.48f;
constexpr float kDdxFirmware = 2.71f;
constexpr int kGatewayStart = 1001;
constexpr int kControllerLast = 255;
constexpr int kGatewayLast = 2048;
constexpr int kSettingsLines = 17; // the path, 16 values; "[END]" is not read
constexpr std::size_t kSettingsLineChars = 256;

constexpr const char* kTextLog = "TqDDX data log.TXT";
constexpr const char* kCsvLog = "TqDDX data log.CSV";
constexpr const char* kDefaultSettingsFile = "multipleReadCommand.DDX";

// After a failed field check: BI, AI, BO, AO from 1 (the gateway: ADB, ADI, ADF, RES_FLT from 1001).
constexpr std::array<int, kDdxBlocks> kCheckRegions{2, 1, 4, 3};
// Region indexes for the gateway's own database; they replace whichever controller set was asked
// for when the gateway box is ticked.
constexpr std::array<int, kDdxBlocks> kGatewayRegions{7, 6, 5, 9};
constexpr std::array<int, kDdxBlocks> kDefaultQuantities{8, 8, 2, 2};

const Texts6 kOperandsOutOfRange = {
    "Operandos fuera de rango.",         "Operands are out of range.", W("Opérandes hors limites."),
    W("Operanden außerhalb des Bereichs."), "Operandi fuori intervallo.", "Operanden buiten bereik.",
};
const Texts6 kVersionRequired = {
    W("Se requiere la versión 2.71 o superior para acceder a DDX-TQ."),
    "Version 2.71 or higher is required to access DDX-TQ.",
    W("La version 2.71 ou supérieure est nécessaire pour accéder à DDX-TQ."),
    W("Für den Zugriff auf DDX-TQ ist Version 2.71 oder höher erforderlich."),
    W("Per accedere a DDX-TQ è necessaria la versione 2.71 o superiore."),
    "Versie 2.71 of hoger is vereist voor toegang tot DDX-TQ.",
};
const Texts6 kDualCoreActive = {W("Doble núcleo activo."), "Dual core active.",   W("Double cœur actif."),
                                "Dual-Core aktiv.",        "Doppio core attivo.", "Dual core actief."};
const Texts6 kDualCoreInactive = {W("Doble núcleo inactivo."), "Dual core inactive.",   W("Double cœur inactif."),
                                  "Dual-Core inaktiv.",        "Doppio core inattivo.", "Dual core inactief."};
const Texts6 kGatewayDatabase = {"Base de datos GTW7.", "GTW7 database.", W("Base de données GTW7."),
                                 "GTW7-Datenbank.",     "Database GTW7.", "GTW7-database."};
const Texts6 kDeleteHistory = {
    W("¿Está seguro de que desea borrar el historial?"),
    "Are you sure you want to delete the history?",
    W("Voulez-vous vraiment supprimer l'historique ?"),
    W("Möchten Sie den Verlauf wirklich löschen?"),
    "Eliminare davvero la cronologia?",
    "Weet u zeker dat u de geschiedenis wilt wissen?",
};

constexpr const char* kFieldsError = "Error in fields!";
constexpr const char* kReadError = "Currently ON-LINE\n *** Error reading data ***";
constexpr const char* kEncodingOff = "Encoding show disabled";
constexpr const char* kOffLineNote = "Currently OFF-LINE, press ON-LINE to start reading data";

} // namespace

CTQddx::CTQddx() : CDeviceDialog(IDD_TQ_DDX) {
    ON_BN_CLICKED(IDC_DDX_TEST, &CTQddx::RunDdxQuery);
    ON_BN_CLICKED(IDC_DDX_ON_LINE, &CTQddx::ToggleOnLine);
    ON_CBN_SELCHANGE(IDC_DDX_BLOCKS, &CTQddx::ApplyBlockCount);
    ON_BN_CLICKED(IDC_DDX_SAVE, &CTQddx::SaveDdxSettings);
    ON_BN_CLICKED(IDC_DDX_RESTORE, &CTQddx::RestoreDdxSettings);
    ON_BN_CLICKED(IDC_DDX_OPEN_LOG, &CTQddx::OpenLog);
    ON_BN_CLICKED(IDC_DDX_OPEN_CSV, &CTQddx::OpenCsv);
    ON_BN_CLICKED(IDC_DDX_CLEAR_LOG, &CTQddx::ClearLog);
    ON_BN_CLICKED(IDC_DDX_CLEAR_CSV, &CTQddx::ClearCsv);
}

void CTQddx::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DDX_LOG, m_logToFile);
    DDX_Check(pDX, IDC_DDX_SHOW_ENCODING, m_showEncoding);
    DDX_Check(pDX, IDC_DDX_FLOAT24, m_use24bitFloat);
    DDX_Check(pDX, IDC_DDX_ONE_SECOND, m_oneSecond);
    DDX_Check(pDX, kGatewayBoxId, m_gateway); // before the starts, whose range it sets
    DDX_CBIndex(pDX, IDC_DDX_BLOCKS, m_blockIndex);
    // The upper limit follows the gateway box just read: a start of 1001 is valid for the gateway
    // and refused for the controller.
    const int lastStart = m_gateway ? kGatewayLast : kControllerLast;
    for (std::size_t b = 0; b < kDdxBlocks; ++b) {
        const int offset = static_cast<int>(b);
        // The control ids of the four blocks are consecutive, so block b is found at the first id
        // plus b. The resource ids must keep that order.
        DDX_CBIndex(pDX, IDC_DDX_REGION_FIRST + offset, m_regions[b]);
        DDX_Text(pDX, IDC_DDX_START_FIRST + offset, m_starts[b]);
        DDV_MinMaxInt(pDX, m_starts[b], 1, lastStart);
        DDX_Text(pDX, IDC_DDX_QUANTITY_FIRST + offset, m_quantities[b]);
        DDV_MinMaxInt(pDX, m_quantities[b], 1, kDdxMaxQuantity);
    }
}

BOOL CTQddx::OnInitDialog() {
    // The lists are filled before the base class call, whose data exchange selects entries in them
    // by index.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DDX_BLOCKS)))
        for (const char* count : {"1", "2", "3", "4"})
            combo->AddString(count);
    for (int b = 0; b < kDdxBlocks; ++b)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DDX_REGION_FIRST + b)))
            for (const std::string& item : DdxRegionItems())
                combo->AddString(item);
    // Gateway choice and starting blocks are set before the base class call so that its first
    // exchange shows them. The quantities keep their defaults of 8, 8, 2 and 2.
    m_gateway = g_gtw7Standalone ? 1 : 0;
    if (m_gateway) {
        m_regions = kGatewayRegions;
        m_starts.fill(kGatewayStart);
    }
    CDeviceDialog::OnInitDialog();
    EnableGatewayBox();
    m_periodMs = kSlowPeriodMs;
    StartTimer(kSlowPeriodMs);
    m_onLine = m_enabled = m_tickBusy = false;
    m_offLineCountdown = 0;
    m_samples = 0;
    // On-line reading has to be earned by a successful test; from here on OnTimer sets the button
    // from m_enabled.
    GetDlgItem(IDC_DDX_ON_LINE)->EnableWindow(FALSE);
    g_dualCoreActive = 0;
    // The flag is cleared first and the controller is asked only from firmware 2.48 on, so older
    // firmware always counts as single core. CheckDdxFields passes the flag to the field
    // validation.
    if (g_firmwareVersion >= kDualCoreFirmware && DetectDualCore()) g_dualCoreActive = 1;
    // Below 2.71 the dialog says why and closes itself before the user can send a query.
    if (g_firmwareVersion < kDdxFirmware) {
        Tell(Tr6(kVersionRequired));
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

// Packs all four blocks whatever the selected count; the request and decoder get the count
// separately.
std::array<DdxBlock, kDdxBlocks> CTQddx::Blocks() const {
    std::array<DdxBlock, kDdxBlocks> blocks{};
    for (std::size_t b = 0; b < kDdxBlocks; ++b)
        blocks[b] = {m_regions[b], m_starts[b], m_quantities[b]};
    return blocks;
}

// The one-second choice and the gateway box are not part of the saved settings.
DdxSettings CTQddx::Settings() const {
    DdxSettings settings;
    settings.logToFile = m_logToFile;
    settings.use24bitFloat = m_use24bitFloat;
    settings.showEncoding = m_showEncoding;
    settings.blockIndex = m_blockIndex;
    settings.blocks = Blocks();
    return settings;
}

// Changes the members only. The caller must follow with UpdateData(FALSE), or the next read of the
// controls brings the old values back.
void CTQddx::Apply(const DdxSettings& settings) {
    m_logToFile = settings.logToFile;
    m_use24bitFloat = settings.use24bitFloat;
    m_showEncoding = settings.showEncoding;
    m_blockIndex = settings.blockIndex;
    for (std::size_t b = 0; b < kDdxBlocks; ++b) {
        m_regions[b] = settings.blocks[b].region;
        m_starts[b] = settings.blocks[b].start;
        m_quantities[b] = settings.blocks[b].quantity;
    }
}

void CTQddx::SetDefaultBlocks(const std::array<int, kDdxBlocks>& controllerRegions) {
    // The regions passed in count only for the controller; in gateway mode the fixed gateway
    // regions and start 1001 take their place.
    m_regions = m_gateway ? kGatewayRegions : controllerRegions;
    m_starts.fill(m_gateway ? kGatewayStart : 1);
    m_quantities = kDefaultQuantities;
}

// All four blocks take part, also those past the selected count.
bool CTQddx::CheckDdxFields() {
    // The order matters: UpdateData fills the members that Blocks() then packs, and a failed
    // exchange skips the second check.
    if (UpdateData(TRUE) && DdxFieldsValid(Blocks(), g_dualCoreActive != 0, m_gateway != 0)) return true;
    m_onLine = false;
    // A failed check discards the entries of all four blocks, not just the wrong one, and leaves
    // the dialog off line with valid defaults.
    SetDefaultBlocks(kCheckRegions);
    UpdateData(FALSE);
    Tell(Tr6(kOperandsOutOfRange));
    return false;
}

void CTQddx::RunDdxQuery() {
    commFail = 0;
    m_offLineCountdown = kOffLineTicks;
    if (!CheckDdxFields()) {
        // CheckDdxFields has already gone off line and restored the fields; clearing m_enabled as
        // well means a new successful test is needed before polling.
        m_onLine = m_enabled = false;
        UpdateData(FALSE);
        SetDlgItemText(IDC_DDX_ENCODING, kFieldsError);
        return;
    }
    // Blocks, count and float format are copied before the exchange, which dispatches messages and
    // may let the user edit the fields. The reply must be decoded with exactly the values that
    // built the request.
    const std::array<DdxBlock, kDdxBlocks> blocks = Blocks();
    // The combo index starts at 0, so index 0 asks for one block and index 3 for all four.
    const int count = m_blockIndex + 1;
    const bool use24bitFloat = m_use24bitFloat != 0;
    const std::string request = DdxRequestFrame(blocks, count, use24bitFloat, m_gateway != 0);
    std::string reply;
    int result = 0;
    {
        // The port belongs to this brace block only and is released before decoding and messages.
        // If it cannot be had, the function returns with m_onLine unchanged, so a polling dialog
        // tries again at the next tick.
        OperationPort port(*this);
        if (!port) return;
        // Declared after the port, hence destroyed before it: the gateway address is in force only
        // while the port is held.
        std::optional<ScopedDeviceAddress> gateway;
        if (m_gateway) gateway.emplace(g_gtw7BusAddress);
        result = SendAndWait(request, reply);
    }
    // A failed transaction is never decoded; an accepted reply shorter than its blocks is no sample either.
    const std::optional<DdxDecoding> decoding =
        result == 0 ? DecodeDdxReply(blocks, count, use24bitFloat, m_onLine, reply) : std::nullopt;
    if (!decoding) {
        SetDlgItemText(IDC_DDX_DECODING, kReadError);
        Tell(DdxErrorText(reply));
        // One failure ends polling, so a dead link does not raise the same message on every tick.
        m_onLine = m_enabled = false;
        UpdateData(FALSE);
        return;
    }
    m_enabled = true;
    // Cleared first, so values of blocks no longer asked for do not linger from an earlier, larger
    // query.
    m_blockValues = {};
    ++m_samples;
    for (std::size_t b = 0; b < decoding->values.size() && b < kDdxBlocks; ++b)
        m_blockValues[b] = decoding->values[b];
    const std::string encoding = Format("%s\n%sLength = %d, count = %d", request.c_str(), reply.c_str(),
                                        static_cast<int>(reply.size()), m_samples);
    SetDlgItemText(IDC_DDX_ENCODING, m_showEncoding ? encoding : std::string(kEncodingOff));
    SetDlgItemText(IDC_DDX_DECODING, decoding->text);
    // A null pointer tells LogSample that the raw request and reply are not to be logged.
    if (m_logToFile) LogSample(*decoding, m_showEncoding ? &encoding : nullptr);
}

// A CSV log that cannot be opened skips the sample; a text log that cannot be opened ends the logging.
void CTQddx::LogSample(const DdxDecoding& decoding, const std::string* encoding) {
    ReportWriter csv(kCsvLog, {.mode = TextMode::Append});
    if (!csv.Open()) return;
    ReportWriter text(kTextLog, {.mode = TextMode::Append});
    if (!text.TryOpen()) {
        // Member and check box are both cleared; with the member alone, the next UpdateData(TRUE)
        // would switch logging on again from the box.
        m_logToFile = 0;
        CheckDlgButton(IDC_DDX_LOG, BST_UNCHECKED);
        csv.Close();
        text.TellFailure();
        return;
    }
    // Taken once, so the CSV line and the text entry of one sample carry the same time.
    const LocalTime now = GetLocalTime();
    csv.Text(DdxCsvLine(now, m_samples, decoding));
    text.Text(DdxTextEntry(now, m_use24bitFloat != 0, decoding, encoding));
    text.Close();
    csv.Close();
}

void CTQddx::ToggleOnLine() {
    if (!UpdateData(TRUE)) return;
    m_onLine = !m_onLine;
    // The rate is picked up only here, so changing the one-second box while on line has no effect
    // until the next toggle. The running timer takes the new period when OnTimer rearms it.
    m_periodMs = m_oneSecond ? kFastPeriodMs : kSlowPeriodMs;
    UpdateData(FALSE);
    m_samples = 0;
    // Going off line also withdraws the permission, so another successful test must come before
    // the next start.
    if (!m_onLine) m_enabled = false;
}

void CTQddx::EnableBlockControls(bool enable, int blocks) {
    for (int b = 0; b < kDdxBlocks; ++b) {
        // With blocks = 2 the controls of blocks 0 and 1 are enabled and those of 2 and 3
        // disabled; enable = false locks all of them.
        const BOOL on = enable && b < blocks;
        for (int id : {IDC_DDX_REGION_FIRST + b, IDC_DDX_START_FIRST + b, IDC_DDX_QUANTITY_FIRST + b})
            GetDlgItem(id)->EnableWindow(on);
    }
}

void CTQddx::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    GetDlgItem(IDC_DDX_ON_LINE)->EnableWindow(m_enabled);
    // The gateway box is read from the control itself, so the label follows a click without
    // waiting for a data exchange.
    const Texts6& line = IsDlgButtonChecked(kGatewayBoxId) != BST_UNCHECKED ? kGatewayDatabase
                         : g_dualCoreActive                                 ? kDualCoreActive
                                                                            : kDualCoreInactive;
    SetDlgItemText(IDC_DDX_CONTROLLER, Tr6(line));
    // A tick arriving during a query's message dispatch finds the flag set; it refreshes the label
    // and rearms the timer but starts no second query.
    if (!m_tickBusy) {
        m_tickBusy = true;
        if (m_onLine) {
            RunDdxQuery();
            // The fields stay locked while polling. If the query just failed, the dialog is
            // already off line and the next tick unlocks them.
            GetDlgItem(IDC_DDX_TEST)->EnableWindow(FALSE);
            GetDlgItem(IDC_DDX_BLOCKS)->EnableWindow(FALSE);
            EnableBlockControls(false, 0);
        } else {
            if (m_offLineCountdown > 0)
                --m_offLineCountdown;
            else
                SetDlgItemText(IDC_DDX_DECODING, kOffLineNote);
            GetDlgItem(IDC_DDX_TEST)->EnableWindow(TRUE);
            GetDlgItem(IDC_DDX_BLOCKS)->EnableWindow(TRUE);
            // Runs the field check on every off-line tick, so an invalid entry is found and
            // replaced by defaults even if no button is pressed.
            ApplyBlockCount();
        }
        m_tickBusy = false;
    }
    RearmTimer(m_periodMs);
}

void CTQddx::ApplyBlockCount() {
    if (!CheckDdxFields()) return;
    EnableBlockControls(true, m_blockIndex + 1);
}

void CTQddx::SaveDdxSettings() {
    // Takes the current entries from the controls; if one is out of range, nothing is saved.
    if (!UpdateData(TRUE)) return;
    CFileDialog dialog(FALSE, "DDX", kDefaultSettingsFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "DDX settings (*.DDX)|*.DDX||", this);
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    if (!WriteTextFile(path, DdxSettingsText(path, Settings()))) Tell(Tr6(kTextWriteDisc));
}

void CTQddx::RestoreDdxSettings() {
    CFileDialog dialog(TRUE, "DDX", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "*.DDX|*.DDX||", this);
    if (dialog.DoModal() != IDOK) return;
    TextFile file;
    // Seventeen lines and "[END]", each within the reader's buffer and its CR LF.
    if (!file.OpenToRead(dialog.GetPathName(), (kSettingsLines + 1) * (kSettingsLineChars + 1))) {
        Tell(Tr6(kTextReadDisk));
        return;
    }
    // The lines the settings stand on, by position; the rest of an overlong line is skipped.
    std::string text;
    std::string line;
    for (int i = 0; i < kSettingsLines && file.Gets(line, kSettingsLineChars); ++i) {
        // An overlong line arrives in pieces. Only the first is kept and the others are read and
        // dropped, so the next pass starts on a real new line and the position of each setting
        // holds.
        std::string rest = line;
        while (!rest.ends_with('\n') && file.Gets(rest, kSettingsLineChars)) {
        }
        // A cut line, or a last line without a line end, gets one here so that it still counts as
        // one line for the parser.
        if (!line.ends_with('\n')) line += '\n';
        text += line;
    }
    Apply(ParseDdxSettings(text, Settings()));
    // Shows the restored values; without this the next UpdateData(TRUE) would overwrite them with
    // the old control contents.
    UpdateData(FALSE);
}

void CTQddx::OpenLog() {
    ShowInTextViewer(kTextLog);
}

void CTQddx::OpenCsv() {
    ShowInTextViewer(kCsvLog);
}

void CTQddx::ClearFile(const char* name) {
    if (!AskYesNo(Tr6(kDeleteHistory))) return;
    // The file is not deleted but replaced by a single line, to which later samples are appended.
    if (!WriteTextFile(name, "Log cleared\n")) Tell(Tr6(kTextWriteDisc));
}

void CTQddx::ClearLog() {
    ClearFile(kTextLog);
}

void CTQddx::ClearCsv() {
    ClearFile(kCsvLog);
}
