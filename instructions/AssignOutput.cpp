/*
 * Edits an output-assignment block: one source copied to one destination, or two such pairs.
 * OnInitDialog unpacks g_instructionExchange into m_kind, m_number and m_scope, indexed by operand
 * from zero, so even entries are sources and odd ones destinations. The handlers read the controls
 * with UpdateData(TRUE), change the members and show them with UpdateData(FALSE). Skipping the
 * first step loses what the user typed, skipping the last loses the change. OnAccept then takes
 * one of two routes, range checks for plain operands or scope conversion and packing for gateway
 * ones, and both end in WriteRecord. The gateway choice is shared with the rest of the program
 * through g_gtw7DatabaseMode.
 */
#include "instructions/AssignOutput.h"

#include <algorithm>

#include "device/ExternalPrograms.h"
#include "device/GatewayScopeNote.h"
#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/OperandKinds.h"
#include "device/VersionID.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// 2.5 has an exact float value, so a controller at exactly this version passes the "less than"
// test in OnDualAssignmentToggle.
constexpr float kFirmwareDoubleAssignment = 2.5f;
// Loading compares p9 only with kDouble, so any other stored value opens as a single assignment.
constexpr int kSingle = 1;   // p9 of the record: one assignment
constexpr int kDouble = 128; // two
// The largest eleven-bit number, three bits more than one number byte can hold.
constexpr UINT kGatewayNumbers = 2047;
constexpr UINT kByteNumbers = 255;
// The file naming the address of the maker's TQ/RZ/GTW7 mapping-table document.
constexpr const char* kMappingTablePathFile = "GTW7_MAPPING_TABLE.TXT";

// This table and the three below are parallel: index k is the zero-based operand in each, so they
// must keep the same order.
constexpr int kScopeLists[4] = {IDC_AO_SCOPE1, IDC_AO_SCOPE2, IDC_AO_SCOPE3, IDC_AO_SCOPE4};
constexpr int kScopeCaptions[4] = {IDC_AO_SCOPE_CAPTION1, IDC_AO_SCOPE_CAPTION1 + 1, IDC_AO_SCOPE_CAPTION1 + 2,
                                   IDC_AO_SCOPE_CAPTION1 + 3};
constexpr int kOperandTexts[4] = {IDC_AO_TEXT1, IDC_AO_TEXT2, IDC_AO_TEXT3, IDC_AO_TEXT4};
constexpr int kResBitNotes[4] = {IDC_AO_NOTE1, IDC_AO_NOTE2, IDC_AO_NOTE3, IDC_AO_NOTE4};

// The list position is stored in m_scope and compared with the kScope constants, so the order here
// must follow their values.
const char* const kScopeNames[kOperandScopes] = {"TQ database",   "SPI.TQ database", "GTW7 database",
                                                 "GTW7.RMT.COM1", "GTW7.RMT.COM2",   "GTW7.RMT.IP"};

// Fills the "%s" that opens each scope note, so the user can tell which operand the message is
// about.
const char* const kOperandHeaders[4] = {"[Source operand #1]\n\n", "[Destination operand #1]\n\n",
                                        "[Source operand #2]\n\n", "[Destination operand #2]\n\n"};

// The text must hold exactly one "%s", because ShowScopeRemapping formats it with a single
// argument.
struct ScopeNote {
    const char* text;
    UINT icon;
    bool always; // shown even while "Show scoping warnings" is off
};
// Indexed by the scope the user picked, in the order of kScopeNames. Only the local TQ entry
// ignores the warnings switch, since it reports a choice that cannot work over IP.
const ScopeNote kScopeNotes[kOperandScopes] = {
    {"%sIs trying to use the local TQ database, this is not possible when using IP communication on the GTW7.\n"
     "This will default to use the unscoped database access.",
     MB_ICONERROR, true},
    {"%sIs using the database of the TQ connected on the SPI bus.\nAdding more than 50 registers on the chache of "
     "the SPI bridge can overload it's bandwidth.\nTry to limit the number of SPI::TQ registers used on the "
     "GTW7's PLCs to a minimum.",
     MB_ICONEXCLAMATION, false},
    {"%sIs using the local database of the GTW7", MB_ICONINFORMATION, false},
    {"%sIs using the remote points of COM1 on the local database of the GTW7", MB_ICONINFORMATION, false},
    {"%sIs using the remote points of COM2 on the local database of the GTW7", MB_ICONINFORMATION, false},
    {"%sIs using the IP client remote points on the local database of the GTW7", MB_ICONINFORMATION, false},
};

const Texts6 kScopingErrorText = {
    "Error de alcance, revise el mapeo de sus bases de datos", "Scoping error, check your database mappings",
    W("Erreur de portée, vérifiez vos correspondances de bases de données"),
    "Bereichsfehler, Datenbankzuordnungen überprüfen",
    "Errore di ambito, controllare le mappature dei database",
    "Bereikfout, controleer uw databasetoewijzingen",
};

constexpr const char* kEepromWarning =
    "Writing continuously to EEPROM registers can damage memory after 1,000,000 cycles.\n Just do this operation "
    "in a controlled environment in the program!";
constexpr const char* kInputDestination = "The output operand 2 can not be analog or binary inputs.";
constexpr const char* kActiveRemoteResFlt =
    "When there are active remote points, the valid RES_FLT are:\nRES_FLT-1..40 + RES_FLT-51..255";
constexpr const char* kSecondRemoteLimit = "Number for remote points\nRMT-1..50 (Or up to 255 for dual core).";
constexpr const char* kReadOnlyRemote = "The remote point RMT-55 is read-only.";
constexpr const char* kFixedTimerBits =
    "RES_BIT-37..39 are fixed timers of 1, 2, 4 seconds should not be modified by the user.";
constexpr const char* kPowerOnBits =
    "RES_BIT-247..253 are +1, +5, +10 second power-on reset bits, should not to be modified by the user.";
constexpr const char* kRemoteStatusNote =
    "The Output assign instruction is being used to test the status of a remote point.\nXEEPROM memory position "
    "XEE_SYS_RET_n1M_ON_OFFLINE_RMT @32454 must be 255";

// The kinds whose use as a destination brings up the EEPROM wear warning.
bool IsData(int kind) {
    return kind == kObjADF || kind == kObjADI || kind == kObjADB;
}
bool IsInput(int kind) {
    return kind == kObjAI || kind == kObjBI;
}
bool Raised() {
    return RaisedWhileExpanded().raised;
}

// Whether an operand can take the assignment's value.
bool WritableDestination(DialogOperand d) {
    // Zero when not raised, so std::max falls back to the basic limit: RES_FLT stops at 40
    // normally and at 255 when raised, remote points at 50 and 255.
    const UINT raised = Raised() ? 255 : 0;
    switch (d.kind) {
    case kObjAO: return d.number >= 1 && d.number <= 10;
    case kObjBO: return d.number >= 1 && d.number <= 60;
    case kObjADF:
    case kObjADI:
    case kObjADB: return d.number >= 1 && d.number <= 100;
    case kObjResBit: return d.number >= 1 && d.number <= 255;
    case kObjResFlt: return d.number >= 1 && d.number <= std::max(40u, raised);
    case kObjTimer: return d.number >= 1 && d.number <= 16;
    case kObjRemote: return d.number >= 1 && d.number <= std::max(50u, raised);
    default: return false; // NULL, inputs, constants
    }
}

} // namespace

// The timer kind is caught before the language lookup, so it reads the same in all languages.
std::string OperandKindText(int kind) {
    if (kind == kObjTimer) return "TIMER";
    return std::string(DocKindName(kind, g_language));
}

// Looks the number up in a table of ranges and formats that row's note. A note without "%d" simply
// ignores the number passed to it.
std::string ResBitNote(int kind, UINT number) {
    if (kind != kObjResBit) return {};
    struct Row {
        // Both ends are inclusive, so a single bit has first equal to last.
        UINT first, last;
        const char* note;
        int offset; // subtracted for the "%d"
    };
    // The rows run from 1 to 255 without gaps or overlaps; a new row must split an existing range
    // to keep that so. The offset restarts the count inside a group: RES_BIT-25 falls in 21..36
    // with offset 20 and reads TIMER-5.
    static const Row kRows[] = {
        {1, 20, "Bit de control GRUPO_ILUMINACION-%d", 0},
        {21, 36, "Bit de control TIMER-%d", 20},
        {37, 37, "Bit de Timer fijo 1 segundo", 0},
        {38, 38, "Bit de Times fijo 2 segundos", 0},
        {39, 39, "Bit de Timer fijo 4 segundos", 0},
        {40, 246, "Bits de resultados LIBRES PARA USUARIO", 0},
        {247, 247, "Bit de en línea como esclavo en COM1", 0},
        {248, 248, "Bit de en línea como esclavo en COM2", 0},
        {249, 249, "Bit de Timer fijo 1 minuto", 0},
        {250, 250, "Bits de resultados LIBRES PARA USUARIO", 0},
        {251, 251, "Bit de Power ON reset +1 segundo", 0},
        {252, 252, "Bit de Power ON reset +5 segundos", 0},
        {253, 253, "Bit de Power ON reset +10 segundos", 0},
        {254, 254, "LED Verde pantalla LCD de operador", 0},
        {255, 255, "LED Rojo pantalla LCD de operador", 0},
    };
    for (const Row& r : kRows)
        if (number >= r.first && number <= r.last)
            return Format(W(r.note).c_str(), static_cast<int>(number) - r.offset);
    return {}; // past the controller's 255 bits: nothing to name
}

// Kind lists refresh on selection, but number fields only when they lose the focus, so a
// half-typed number is not range-checked at each keystroke.
CAssignOutput::CAssignOutput(CWnd* parent) : CInstructionDialog(IDD_ASSIGN_OUTPUT, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CAssignOutput::OnAccept);
    ON_BN_CLICKED(IDC_AO_DOUBLE, &CAssignOutput::OnDualAssignmentToggle);
    ON_BN_CLICKED(IDC_AO_SWAP, &CAssignOutput::OnSwapAssignments);
    ON_BN_CLICKED(IDC_AO_GATEWAY, &CAssignOutput::OnGatewayDatabaseToggle);
    ON_BN_CLICKED(IDC_AO_SHOW_WARNINGS, &CAssignOutput::OnShowScopingWarnings);
    ON_BN_CLICKED(IDC_AO_SCOPE_NOTE, &CAssignOutput::ShowGatewayScopeNote);
    ON_NOTIFY(NM_CLICK, IDC_AO_MAPPING_LINK, &CAssignOutput::OnMappingLink);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND1, &CAssignOutput::OnFirstAssignmentChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND2, &CAssignOutput::OnFirstAssignmentChange);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER1, &CAssignOutput::OnFirstAssignmentChange);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER2, &CAssignOutput::OnFirstAssignmentChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND3, &CAssignOutput::RefreshSecondAssignment);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND4, &CAssignOutput::RefreshSecondAssignment);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER3, &CAssignOutput::RefreshSecondAssignment);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER4, &CAssignOutput::RefreshSecondAssignment);
    ON_CBN_SELCHANGE(IDC_AO_SCOPE1, &CAssignOutput::OnScope1Change);
    ON_CBN_SELCHANGE(IDC_AO_SCOPE2, &CAssignOutput::OnScope2Change);
    ON_CBN_SELCHANGE(IDC_AO_SCOPE3, &CAssignOutput::OnScope3Change);
    ON_CBN_SELCHANGE(IDC_AO_SCOPE4, &CAssignOutput::OnScope4Change);
}

void CAssignOutput::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_Check(pDX, IDC_AO_GATEWAY, m_gatewayAccess); // before the numbers: it sets their range
    // Kind and number controls alternate in the resource ids, hence the step of 2: operand 4 (k =
    // 3) sits 6 ids past operand 1. Renumbering one of these controls breaks the loop.
    for (int k = 0; k < 4; ++k) {
        DDX_CBIndex(pDX, IDC_INSTR_KIND1 + 2 * k, m_kind[static_cast<std::size_t>(k)]);
        DDX_Text(pDX, IDC_INSTR_NUMBER1 + 2 * k, m_number[static_cast<std::size_t>(k)]);
        // One number byte holds only 1..255 unless the gateway packs the index bits.
        DDV_MinMaxUInt(pDX, m_number[static_cast<std::size_t>(k)], 1,
                       m_gatewayAccess != 0 ? kGatewayNumbers : kByteNumbers);
    }
    DDX_Check(pDX, IDC_AO_DOUBLE, m_double);
    for (int k = 0; k < 4; ++k)
        DDX_CBIndex(pDX, kScopeLists[k], m_scope[static_cast<std::size_t>(k)]);
    DDX_Check(pDX, IDC_AO_SHOW_REMAPPING, m_showRemapping);
    DDX_Check(pDX, IDC_AO_SHOW_WARNINGS, m_showWarnings);
}

bool CAssignOutput::EditsType(int type) const {
    return type == kTypeOutAssign;
}

// The order matters here: lists are filled before selections are shown, and members are pushed to
// the controls before any handler that reads them back.
BOOL CAssignOutput::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int k = 0; k < 4; ++k) {
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
        FillList(*this, kScopeLists[k], kScopeNames);
    }
    m_gatewayAccess = g_gtw7DatabaseMode;
    m_showWarnings = g_showScopingWarnings;
    UpdateData(FALSE);
    // Called early because it clears m_gatewayAccess under the emulator, and the code below
    // chooses the scopes, the title and the decoding by that value.
    OnGatewayDatabaseToggle();
    // Starting scope for operands that carry none: the TQ database without IP or under the
    // emulator, SPI:TQ over IP without the gateway database, otherwise GTW7. It is set after the
    // toggle, whose UpdateData(TRUE) would overwrite m_scope from the lists.
    int start = kScopeGtw7;
    if (g_emulatorMode != 0 || g_useIp == 0)
        start = kScopeTqDatabase;
    else if (g_gtw7DatabaseMode == 0)
        start = kScopeSpiTq;
    m_scope.fill(start);

    SetWindowText(m_gatewayAccess != 0 ? "Transfer instruction GTW7 <--> SPI:TQ" : "Output assign");
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    m_double = r.p9 == kDouble ? 1 : 0;
    // The record's p1..p8 are four kind and number pairs, in the order source 1, destination 1,
    // source 2, destination 2.
    const ExchangePairs4 pairs{{{r.p1, r.p2}, {r.p3, r.p4}, {r.p5, r.p6}, {r.p7, r.p8}}};
    // A single assignment leaves operands 3 and 4 at their defaults instead of showing whatever
    // p5..p8 hold.
    const int loaded = m_double != 0 ? 4 : 2;
    if (m_gatewayAccess != 0) {
        // For a single assignment the second pair is replaced by an empty kind with number 1, so
        // leftover bytes are not unpacked as operands.
        ExchangePairs4 held{{{r.p1, r.p2}, {r.p3, r.p4}, {kObjNone, 1}, {kObjNone, 1}}};
        if (m_double != 0) held = pairs;
        const GatewayPoints4 stored = UnpackOperands(held);
        for (std::size_t k = 0; k < 4; ++k) {
            // Turns the gateway database's number back into the numbering of the scope it belongs
            // to; AcceptInGatewayMode goes the opposite way through ConvertScopedOperand.
            const ScopedOperand shown = ClassifyOperandScope(stored[k]);
            m_kind[k] = shown.point.kind;
            m_number[k] = static_cast<UINT>(shown.point.number);
            m_scope[k] = shown.scope;
        }
    } else {
        // A gateway block opened without the gateway's database keeps only the kind.
        for (std::size_t k = 0; k < static_cast<std::size_t>(loaded); ++k) {
            m_kind[k] = OperandKind(pairs[k].kindByte);
            // A negative stored value becomes 0; cast directly to unsigned it would turn into a
            // huge number.
            m_number[k] = static_cast<UINT>(std::max(0, pairs[k].numberByte));
        }
    }
    ShowControl(*this, IDC_AO_SHOW_WARNINGS, m_gatewayAccess != 0);
    // Must come before OnDualAssignmentToggle, which begins by reading the controls and would
    // otherwise replace the loaded operands with the old screen contents.
    UpdateData(FALSE);
    OnDualAssignmentToggle();
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    RefreshFirstAssignment();
    return TRUE;
}

// Works from the members only, so callers must have run UpdateData(TRUE) first. The note is set
// even when empty, which clears the one left by an earlier operand.
void CAssignOutput::RefreshAssignment(int first) {
    for (int k = first; k < first + 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string label = GetPointLabel(static_cast<std::uint8_t>(m_kind[i]),
                                                static_cast<std::uint8_t>(m_number[i] & 0xFF), 0);
        SetDlgItemText(kOperandTexts[k], Format("%s-%d   [%s]", OperandKindText(m_kind[i]).c_str(),
                                                m_number[i], label.c_str()));
        SetDlgItemText(kResBitNotes[k], ResBitNote(m_kind[i], m_number[i]));
    }
}

// Serves both as a screen refresh and as the destination test in AcceptAssignment. It also returns
// false when the controls cannot be read, in which case the texts stay as they were.
bool CAssignOutput::RefreshFirstAssignment() {
    if (!UpdateData(TRUE)) return false;
    RefreshAssignment(0);
    return WritableDestination({m_kind[1], m_number[1]});
}

// Drops the result: while editing, an unwritable destination is tolerated, and it is refused only
// on accept.
void CAssignOutput::OnFirstAssignmentChange() {
    RefreshFirstAssignment();
}

void CAssignOutput::RefreshSecondAssignment() {
    if (!UpdateData(TRUE)) return;
    RefreshAssignment(2);
}

void CAssignOutput::OnDualAssignmentToggle() {
    if (!UpdateData(TRUE)) return;
    // With firmware 2.4 the box is cleared again before the version dialog appears. That dialog's
    // outcome is not consulted, so the second assignment stays off.
    if (m_double != 0 && g_firmwareVersion < kFirmwareDoubleAssignment) {
        m_double = 0;
        UpdateData(FALSE);
        CVersionID gate;
        gate.m_requiredVersion = kFirmwareDoubleAssignment;
        gate.DoModal();
    }
    for (int id : {+IDC_INSTR_KIND3, +IDC_INSTR_KIND4, +IDC_INSTR_NUMBER3, +IDC_INSTR_NUMBER4, +IDC_AO_SWAP})
        EnableControl(*this, id, m_double != 0);
    // The scope lists of operands 3 and 4 depend on m_double too, so their state is worked out
    // again here.
    OnGatewayDatabaseToggle();
}

void CAssignOutput::OnSwapAssignments() {
    if (!UpdateData(TRUE)) return;
    std::swap(m_kind[0], m_kind[2]);
    std::swap(m_number[0], m_number[2]);
    std::swap(m_kind[1], m_kind[3]);
    std::swap(m_number[1], m_number[3]);
    // The refreshes below start with UpdateData(TRUE); without this push they would read the old
    // order back and undo the swap.
    UpdateData(FALSE);
    RefreshFirstAssignment();
    RefreshSecondAssignment();
}

// Besides handling the check box, this is the common routine that sets the state of the scope
// controls, so OnInitDialog and OnDualAssignmentToggle call it as well.
void CAssignOutput::OnGatewayDatabaseToggle() {
    if (g_useIp != 0) EnableControl(*this, IDC_AO_GATEWAY, true);
    if (!UpdateData(TRUE)) return;
    // The emulator has no gateway access, so the tick is removed before the mode is published to
    // the global.
    if (g_emulatorMode != 0) m_gatewayAccess = 0;
    g_gtw7DatabaseMode = m_gatewayAccess;
    UpdateData(FALSE);
    const bool gateway = g_gtw7DatabaseMode != 0;
    for (int k = 0; k < 4; ++k) {
        ShowControl(*this, kScopeLists[k], g_useIp != 0);
        ShowControl(*this, kScopeCaptions[k], g_useIp != 0);
        // Over IP the lists stay visible but greyed until the gateway database is chosen; those of
        // operands 3 and 4 also need the second assignment.
        const bool enabled = gateway && (k < 2 || m_double != 0);
        EnableControl(*this, kScopeLists[k], enabled);
        EnableControl(*this, kScopeCaptions[k], enabled);
    }
    ShowControl(*this, IDC_AO_SCOPE_NOTE, gateway);
    ShowControl(*this, IDC_AO_SHOW_REMAPPING, gateway);
    UpdateData(FALSE);
}

void CAssignOutput::OnShowScopingWarnings() {
    if (!UpdateData(TRUE)) return;
    // Kept in the global so that the next opening of the dialog starts with the same choice.
    g_showScopingWarnings = static_cast<std::uint8_t>(m_showWarnings != 0 ? 1 : 0);
}

void CAssignOutput::OnScope1Change() {
    OnScopeChange(1);
}
void CAssignOutput::OnScope2Change() {
    OnScopeChange(2);
}
void CAssignOutput::OnScope3Change() {
    OnScopeChange(3);
}
void CAssignOutput::OnScope4Change() {
    OnScopeChange(4);
}

// Defaults come first because the remapping step classifies the kind and number they have just
// set. The operand is one-based here, and the helpers subtract 1 to index the arrays.
void CAssignOutput::OnScopeChange(int operand) {
    if (!UpdateData(TRUE)) return;
    const int chosen = m_scope[static_cast<std::size_t>(operand - 1)];
    // A list without a selection gives a negative index, which must not reach the kScopeNotes
    // lookup.
    if (chosen < 0 || chosen >= kOperandScopes) return; // no entry chosen
    SetScopeDefaults(operand);
    ShowScopeRemapping(operand);
    UpdateData(FALSE);
}

// Replaces the operand's kind and number with a valid starting point for the new scope, discarding
// what was entered under the old one.
void CAssignOutput::SetScopeDefaults(int operand) {
    const auto i = static_cast<std::size_t>(operand - 1);
    switch (m_scope[i]) {
    case kScopeGtw7Com1:
    case kScopeGtw7Ip: m_kind[i] = kObjRemote; m_number[i] = 1; break;
    // COM2 remote points start at 1001 in this numbering. Such a number passes the range check
    // only in gateway mode, where the limit is 2047 and not 255.
    case kScopeGtw7Com2: m_kind[i] = kObjRemote; m_number[i] = 1001; break;
    default: m_kind[i] = kObjResFlt; m_number[i] = 1; break;
    }
    UpdateData(FALSE);
}

void CAssignOutput::ShowScopeRemapping(int operand) {
    const auto i = static_cast<std::size_t>(operand - 1);
    // Copied before m_scope is overwritten: classification may settle on another scope, yet the
    // note must describe the one the user picked.
    const int chosen = m_scope[i];
    const ScopedOperand shown =
        ClassifyOperandScope({m_kind[i], static_cast<int>(m_number[i])}, chosen);
    m_kind[i] = shown.point.kind;
    m_number[i] = static_cast<UINT>(shown.point.number);
    m_scope[i] = shown.scope;
    UpdateData(FALSE);
    // Turning this box off silences all notes, including the one marked as always shown.
    if (m_showRemapping == 0) return;
    const ScopeNote& note = kScopeNotes[chosen];
    if (note.always || m_showWarnings != 0) AfxMessageBox(Format(note.text, kOperandHeaders[i]), note.icon);
}

// The leading "::" selects the free function of the same name; without it the method would call
// itself without end.
void CAssignOutput::ShowGatewayScopeNote() {
    ::ShowGatewayScopeNote();
}

void CAssignOutput::OnMappingLink(NMHDR*, LRESULT* result) {
    OpenMappingTable();
    *result = 0;
}

void CAssignOutput::OpenMappingTable() {
    // A file that cannot be read and an empty one are treated alike: the user is told which file
    // should hold the address and no browser is started.
    const std::string address = ReadPathFile(kMappingTablePathFile).value_or("");
    if (address.empty()) {
        AfxMessageBox(Format("No address of the mapping table document is set (%s).", kMappingTablePathFile),
                      MB_ICONINFORMATION);
        return;
    }
    StartBrowser(address);
}

// Checks the pair starting at index first, 0 or 2, and stops at the first refusal, so the order of
// the tests decides which message the user sees.
bool CAssignOutput::AcceptAssignment(int first) {
    const auto s = static_cast<std::size_t>(first);
    const DialogOperand source{m_kind[s], m_number[s]};
    const DialogOperand destination{m_kind[s + 1], m_number[s + 1]};
    OperandRangeRules rules = RaisedWhileExpanded();
    if (IsInput(source.kind) && source.number > 40) return CheckOperandRanges(std::array{source}, rules);
    if (IsInput(destination.kind)) {
        AfxMessageBox(kInputDestination);
        return false;
    }
    // The second assignment names the dual core in its remote-point limit.
    const bool ownRemoteText = first == 2;
    // In the second assignment, remote points are masked as kObjNone in this copy, so the shared
    // check does not judge them. The test that follows applies the limit with its own message,
    // using the unmasked source and destination.
    std::array<DialogOperand, 2> ranged{source, destination};
    if (ownRemoteText)
        for (DialogOperand& d : ranged)
            if (d.kind == kObjRemote) d.kind = kObjNone;
    if (!CheckOperandRanges(ranged, rules)) return false;
    // RMT-60 is refused with the basic limit of 50 and passes this test once the limits are
    // raised.
    const UINT remoteLimit = Raised() ? 255 : 50;
    if (ownRemoteText && ((source.kind == kObjRemote && source.number > remoteLimit) ||
                          (destination.kind == kObjRemote && destination.number > remoteLimit))) {
        AfxMessageBox(kSecondRemoteLimit);
        return false;
    }
    // Applies to source and destination alike: with expanded memory active, RES_FLT-45 is refused
    // while 40 and 51 pass this test.
    if (g_expandedMemoryActive == 1)
        for (const DialogOperand& d : {source, destination})
            if (d.kind == kObjResFlt && d.number >= 41 && d.number <= 50) {
                AfxMessageBox(kActiveRemoteResFlt);
                return false;
            }
    // Only writing is refused; RMT-55 remains usable as a source.
    if (destination.kind == kObjRemote && destination.number == 55) {
        AfxMessageBox(kReadOnlyRemote);
        return false;
    }
    if (first == 0) {
        // Reads the controls again and updates the texts on the way, then gives the verdict on
        // operand 2. The second pair is tested directly on the local copy.
        if (!RefreshFirstAssignment()) return false;
    } else if (!WritableDestination(destination)) {
        return false;
    }
    // These system bits are barred only as destinations, so a program can still copy their state
    // elsewhere.
    if (destination.kind == kObjResBit && destination.number >= 37 && destination.number <= 39) {
        AfxMessageBox(kFixedTimerBits);
        return false;
    }
    if (destination.kind == kObjResBit && destination.number >= 247 && destination.number <= 253) {
        AfxMessageBox(kPowerOnBits);
        return false;
    }
    return true;
}

// The common end of both accept routes. The caller must have finished its checks, because this
// raises the accepted flag and closes the dialog. The kinds may be plain kinds or packed gateway
// bytes; p9 tells how many pairs count.
void CAssignOutput::WriteRecord(const OperandKinds4& kinds, const OperandNumbers4& numbers) {
    g_instructionExchange.type = m_type;
    StoreOperands(kinds, numbers);
    g_instructionExchange.p9 = m_double != 0 ? kDouble : kSingle;
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}

void CAssignOutput::OnAccept() {
    if (!UpdateData(TRUE)) return;
    if (m_gatewayAccess != 0) {
        AcceptInGatewayMode();
        return;
    }
    // Only a warning: the accept goes on after the message is closed.
    if (IsData(m_kind[1]) || IsData(m_kind[3])) AfxMessageBox(kEepromWarning);
    if (!AcceptAssignment(0)) return;
    if (m_double != 0 && !AcceptAssignment(2)) return;
    WriteRecord(m_kind, m_number);
}

void CAssignOutput::AcceptInGatewayMode() {
    // True when a remote point or an AO is copied into RES_BIT-240 or RES_BIT-245, the case the
    // status note is about. The argument is the source's index; the destination is the next one.
    auto testsRemote = [this](std::size_t source) {
        const bool remote = m_kind[source] == kObjRemote || m_kind[source] == kObjAO;
        const bool status = m_kind[source + 1] == kObjResBit &&
                            (m_number[source + 1] == 240 || m_number[source + 1] == 245);
        return remote && status;
    };
    if (testsRemote(0) || testsRemote(2)) AfxMessageBox(kRemoteStatusNote, MB_ICONINFORMATION);

    // Converted on a copy: a refused OK leaves the user's entries to correct.
    m_scopingError = 0;
    GatewayPoints4 stored{};
    // Goes through all four operands even after a failure, so several bad scopes still give one
    // message.
    for (std::size_t k = 0; k < 4; ++k) {
        const GatewayPoint entered{m_kind[k], static_cast<int>(m_number[k])};
        const std::optional<GatewayPoint> converted = ConvertScopedOperand(entered, m_scope[k]);
        if (!converted) m_scopingError = 1;
        // The entered value is just a filler after a failed conversion: the error flag makes the
        // method return before anything is packed.
        stored[k] = converted.value_or(entered);
    }
    if (m_scopingError != 0) {
        AfxMessageBox(Tr6(kScopingErrorText), MB_OK);
        return;
    }
    const ExchangePairs4 packed = PackOperands(stored);
    OperandKinds4 kinds{};
    OperandNumbers4 numbers{};
    for (std::size_t k = 0; k < 4; ++k) {
        // From here the arrays carry packed bytes, not the kinds and numbers on screen, which is
        // why they are kept apart from m_kind and m_number.
        kinds[k] = packed[k].kindByte;
        numbers[k] = static_cast<UINT>(packed[k].numberByte);
    }
    WriteRecord(kinds, numbers);
}
