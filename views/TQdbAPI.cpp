/*
 * Queries database objects one at a time and shows the request, the reply and its decoding. The
 * read, step and report paths lead to QueryObject, which takes type and number from the controls,
 * checks them, sends the frame and leaves its outcome in m_request, m_reply, m_decoded and
 * m_decodeError. ReportType drives the same function over a range, so it must put each number into
 * the controls first and then copies the outcome into its file. In gateway mode a scoped device
 * address surrounds each exchange, and the number may be mapped before it is sent.
 */
#include "views/TQdbAPI.h"

#include "device/GatewayScopeNote.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kLongFormFirmware = 3.02f;
constexpr int kGatewayLast = 2048;
constexpr int kScopedLast = 255;
constexpr int kUnscopedFirst = 1001;
constexpr int kExpandedLast = 255;

constexpr const char* kTypeFileNames[12] = {"Null", "AI", "BI", "AO", "BO", "DF", "DI", "DB", "RB", "RF", "TM", "RP"};
// Highest number per type on a standard controller, indexed like kTypeFileNames: entry 1 gives AI
// 40, entry 8 gives RB 255. Entry 0 gives 0, which makes a report range of 1 to 0, so nothing is
// queried.
constexpr int kHighest[12] = {0, 40, 40, 10, 60, 100, 100, 100, 255, 40, 16, 50};

const Texts6 kNvramWarning = {
    W("Atención: \n\nLa memoria NVRAM de 32K está instalada pero los puntos remotos expandidos no están "
      "habilitados."),
    "Attention: \n\nThe 32K-NVRAM memory is installed but the expanded remote points are not enabled.",
    W("Attention : \n\nLa mémoire NVRAM de 32K est installée mais les points distants étendus ne sont pas "
      "activés."),
    W("Achtung: \n\nDer 32K-NVRAM-Speicher ist eingebaut, aber die erweiterten Fernpunkte sind nicht aktiviert."),
    "Attenzione: \n\nLa memoria NVRAM da 32K è installata ma i punti remoti estesi non sono abilitati.",
    "Let op: \n\nHet 32K-NVRAM-geheugen is aanwezig, maar de uitgebreide externe punten zijn niet ingeschakeld."};

} // namespace

// Four controls share OnRead, so picking another type or switching between configuration and value
// queries the object at once, without the read button.
CTQdbAPI::CTQdbAPI() : CDialogEx(IDD_TQ_DB_API) {
    ON_BN_CLICKED(IDC_API_READ, &CTQdbAPI::OnRead);
    ON_CBN_SELCHANGE(IDC_API_TYPE, &CTQdbAPI::OnRead);
    ON_BN_CLICKED(IDC_API_CONFIGURATION, &CTQdbAPI::OnRead);
    ON_BN_CLICKED(IDC_API_VALUE, &CTQdbAPI::OnRead);
    ON_BN_CLICKED(IDC_API_PREVIOUS, &CTQdbAPI::OnPrevious);
    ON_BN_CLICKED(IDC_API_NEXT, &CTQdbAPI::OnNext);
    ON_BN_CLICKED(IDC_API_MANUAL_RANGE, &CTQdbAPI::OnManualRange);
    ON_BN_CLICKED(IDC_API_REPORT, &CTQdbAPI::GenerateApiReport);
    ON_BN_CLICKED(IDC_API_SCOPE_NOTE, &CTQdbAPI::ShowScopeNote);
}

void CTQdbAPI::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_API_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_API_PROGRESS, m_progress);
    DDX_CBIndex(pDX, IDC_API_TYPE, m_type);
    DDX_Text(pDX, IDC_API_NUMBER, m_number);
    DDX_Radio(pDX, IDC_API_CONFIGURATION, m_queryKind);
    DDX_Check(pDX, IDC_API_ALL_TYPES, m_allTypes);
    DDX_Check(pDX, IDC_API_MANUAL_RANGE, m_manualRange);
    DDX_Text(pDX, IDC_API_RANGE_FROM, m_rangeFrom);
    // The limits are checked on each UpdateData(TRUE), even while the manual range is switched
    // off. A bad range therefore also stops reads and steps.
    DDV_MinMaxInt(pDX, m_rangeFrom, 1, kGatewayLast);
    DDX_Text(pDX, IDC_API_RANGE_TO, m_rangeTo);
    DDV_MinMaxInt(pDX, m_rangeTo, 1, kGatewayLast);
}

BOOL CTQdbAPI::OnInitDialog() {
    // The list is filled before the base class runs its first data exchange, which selects entry
    // m_type; an empty list would have nothing to select. The combo is fetched by id because
    // m_typeCombo is only bound in that exchange.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_API_TYPE)))
        for (const std::string& item : ObjectTypeItems())
            combo->AddString(item);
    CDialogEx::OnInitDialog();
    if (g_gtw7DatabaseMode) {
        SetWindowText("GTW7 database API viewer");
        SetDlgItemText(IDC_API_TYPE_LABEL, "Object type + use GTW7 scoped or unscoped channel numbers");
        SetDlgItemText(IDC_API_NUMBER_LABEL, "Object nr. sc.(1..255) uns.(1001..2048)");
        // With the value button disabled, m_queryKind stays at 0 and gateway objects get
        // configuration queries only.
        GetDlgItem(IDC_API_VALUE)->EnableWindow(FALSE);
    } else {
        GetDlgItem(IDC_API_SCOPE_NOTE)->ShowWindow(SW_HIDE);
    }
    // The font is a member because the control only refers to it and does not keep a copy; it has
    // to live as long as the dialog.
    m_resultFont.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier new");
    GetDlgItem(IDC_API_RESULT)->SetFont(&m_resultFont);
    SetDlgItemText(IDC_API_RESULT, "Select an TQ database object and press read");
    m_dualCore = DetectDualCore();
    m_nvram32k = Nvram32kFitted() != 0;
    // Whether expanded remotes are enabled is asked only when the memory is fitted. The result
    // later selects the RES_FLT limit in QueryObject.
    m_expandedRemotes = m_nvram32k && ExpandedRemotesEnabled();
    if (m_dualCore) {
        SetDlgItemText(IDC_API_CONTROLLER, "Dual core active");
    } else if (m_nvram32k) {
        SetDlgItemText(IDC_API_CONTROLLER, m_expandedRemotes ? "NVRAM32K XP memory found, remotes active"
                                                             : "NVRAM32K XP memory found, remotes NOT active");
        if (!m_expandedRemotes) AfxMessageBox(Tr6(kNvramWarning));
    } else {
        SetDlgItemText(IDC_API_CONTROLLER, "Standard TQ controller");
    }
    // Brings the two range fields into line with the check box before the user first sees them.
    OnManualRange();
    return TRUE;
}

void CTQdbAPI::OnManualRange() {
    // Reads the box directly instead of through UpdateData, so a half-typed number elsewhere
    // cannot block the switch.
    const BOOL manual = IsDlgButtonChecked(IDC_API_MANUAL_RANGE) != BST_UNCHECKED;
    GetDlgItem(IDC_API_RANGE_FROM)->EnableWindow(manual);
    GetDlgItem(IDC_API_RANGE_TO)->EnableWindow(manual);
}

// Runs one complete query for the object shown in the controls. Each early return sets
// m_decodeError, which is how ReportType learns that it must stop the range.
void CTQdbAPI::QueryObject() {
    m_decodeError = false;
    if (!UpdateData(TRUE)) {
        m_decodeError = true;
        return;
    }
    const bool gateway = g_gtw7DatabaseMode != 0;
    const bool scoped = m_number >= 1 && m_number <= kScopedLast;
    if (!gateway && !scoped) {
        AfxMessageBox("Object number must be between 1 and 255");
        m_decodeError = true;
        return;
    }
    // The gateway accepts two separate ranges: 200 passes as scoped, 1500 as unscoped, while 500
    // lies in the gap and is refused before anything is sent.
    if (gateway && !scoped && !(m_number >= kUnscopedFirst && m_number <= kGatewayLast)) {
        AfxMessageBox("Object number for GTW7 database must be either between 1 and 255 (scoped) or 1001 to 2048 "
                      "(unscoped).");
        m_decodeError = true;
        return;
    }
    // Declared at function level so that the gateway address stays in force until the function
    // returns, past SendAndWait. In controller mode it stays empty.
    std::optional<ScopedDeviceAddress> scope;
    EnterGatewayScope(scope);
    ApiObject object{m_type, m_number};
    if (gateway) {
        // The mapping can change both type and number. The result is written back to the controls,
        // so the dialog shows the object actually queried and Previous and Next step from there.
        object = MapGatewayScope(object);
        m_type = object.type;
        m_number = object.number;
        UpdateData(FALSE);
    }
    const bool configuration = m_queryKind == 0;
    m_request = ApiQueryFrame(g_busAddress, object, configuration, gateway);
    // An exchange counts as answered only if it succeeded and the reply starts with "A"; other
    // replies are shown raw but never reach the decoder.
    const bool answered = SendAndWait(m_request, m_reply) == 0 && m_reply.starts_with("A");
    ApiDecodeContext context;
    context.longForm = g_firmwareVersion >= kLongFormFirmware;
    context.gatewayDatabase = gateway;
    context.number = object.number;
    context.resFltLimit = m_expandedRemotes ? 50 : 40;
    context.label = [object, gateway] { return ApiPointLabel(object.type, object.number, gateway); };
    const std::optional<std::string> decoded =
        answered ? DecodeApiReply(object.type, configuration, m_reply, context) : std::nullopt;
    m_decoded = decoded.value_or("-Decode error");
    // Failure has two forms: no decoding at all, or a decoder that returns the text "Decode
    // error". Both must set the flag.
    if (!decoded || *decoded == "Decode error") m_decodeError = true;
    SetDlgItemText(IDC_API_RESULT, Format("%s%s\n  TX: %s\n  RX: %s\n%s",
                                          configuration ? "Configuration query" : "Value query",
                                          gateway ? "\n** GTW7 database API **\n" : "", m_request.c_str(),
                                          m_reply.c_str(), m_decoded.c_str()));
}

void CTQdbAPI::OnPrevious() {
    if (!UpdateData(TRUE)) return;
    if (m_number > 1) --m_number;
    // The new number has to reach the control before QueryObject, whose UpdateData(TRUE) would
    // otherwise read the old one back. At 1 the number stays and the object is simply read again.
    UpdateData(FALSE);
    QueryObject();
}

void CTQdbAPI::OnNext() {
    if (!UpdateData(TRUE)) return;
    // The upper stop depends on the mode: 255 for the controller, 2048 for the gateway.
    if (m_number < (g_gtw7DatabaseMode ? kGatewayLast : kScopedLast)) ++m_number;
    UpdateData(FALSE);
    QueryObject();
}

// Fills the caller's optional, so the address lasts exactly as long as the caller's variable;
// outside gateway mode nothing is set.
void CTQdbAPI::EnterGatewayScope(std::optional<ScopedDeviceAddress>& scope) {
    if (g_gtw7DatabaseMode) scope.emplace(g_gtw7BusAddress);
}

int CTQdbAPI::HighestNumber(int type) const {
    // Types outside the table give 0, an empty range. With the 32K memory or dual core a type goes
    // up to 255, so AI grows from 40 to 255, while timers keep their table value.
    if (type < 0 || type > kObjRemote) return 0;
    if ((m_nvram32k || m_dualCore) && type != kObjTimer) return kExpandedLast;
    return kHighest[type];
}

void CTQdbAPI::GenerateApiReport() {
    if (!UpdateData(TRUE)) return;
    const int selected = m_type;
    // ReportType pumps messages between queries, so a second click could otherwise start a report
    // inside the running one.
    GetDlgItem(IDC_API_REPORT)->EnableWindow(FALSE);
    const int first = m_allTypes ? kObjAI : selected;
    const int last = m_allTypes ? kObjRemote : selected;
    for (int type = first; type <= last; ++type)
        if (!ReportType(type)) break;
    GetDlgItem(IDC_API_REPORT)->EnableWindow(TRUE);
}

bool CTQdbAPI::ReportType(int type) {
    const char* name = kTypeFileNames[type >= 0 && type <= kObjRemote ? type : 0];
    // One file per type: type 3 goes to "TQ_db_API_log-AO.TXT". A type outside the table uses the
    // name "Null".
    ReportWriter file(Format("TQ_db_API_log-%s.TXT", name), {.failureText = "Error writing to disc"});
    if (!file.Open()) return false;
    file.Row(Format("Configuration for [%s]:", name));
    std::string reply;
    // Without an answer to the link check nothing of this type is queried, and no further type follows.
    const bool linked = [&reply] {
        // This scope ends with the lambda, so QueryObject later enters its own instead of nesting
        // in it.
        std::optional<ScopedDeviceAddress> scope;
        EnterGatewayScope(scope);
        return SendAndWait(CommandFFrame(), reply) == 0 && reply.starts_with("A");
    }();
    // Both limits are fixed before the loop, because each QueryObject reads the controls again and
    // the user may edit them meanwhile.
    const int from = m_manualRange ? m_rangeFrom : 1;
    const int to = m_manualRange ? m_rangeTo : HighestNumber(type);
    if (linked) {
        CWaitCursor wait; // once for the range: a wait cursor per number would never be undone
        m_progress.SetRange32(from, to);
        for (int number = from; number <= to; ++number) {
            m_type = type; // the gateway's scope map may have moved it
            m_number = number;
            // QueryObject starts by reading the controls, so type and number must be written there
            // first or the previous object would be queried again.
            UpdateData(FALSE);
            PumpMessage();
            // The message pump may have closed the dialog, after which its controls must not be
            // used.
            if (IsEnded()) break;
            m_progress.SetPos(number);
            QueryObject();
            // The raw reply and the decoding go in as they are, line ends and all.
            file.Text(Format("\n[%s-%d] - %s\n%s\n", name, number, m_reply.c_str(), m_decoded.c_str()));
            // Checked after writing, so the failing object is the last entry in the file. Only
            // this type ends here; the return value still lets the next one follow.
            if (m_decodeError) break;
        }
        m_progress.SetPos(0);
    }
    file.Close();
    // A single-type report leaves the dialog on object 1 of that type with fresh data; a run over
    // all types skips this extra query.
    if (!m_allTypes && !IsEnded()) {
        m_type = type;
        m_number = 1;
        UpdateData(FALSE);
        QueryObject();
    }
    file.Show();
    return linked && !IsEnded();
}

void CTQdbAPI::ShowScopeNote() {
    ShowGatewayScopeNote();
}
