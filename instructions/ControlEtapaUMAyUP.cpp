/*
 * Edits a stage-control block whose settings live in two places: four operands in the exchange
 * record, and six parameters in consecutive controller registers starting at operand 3. The
 * constructor ties each parameter to its register, OnInitDialog reads them all, and OnOK writes
 * them back through the port. The block is accepted only after that write succeeds, so it does not
 * refer to registers that were left unset. ShowRegisterMap keeps the on-screen map in step with
 * operand 3 and doubles as the check of its kind.
 */
#include "instructions/ControlEtapaUMAyUP.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/OperandKinds.h"
#include "device/PortReport.h"
#include "device/VersionID.h"
#include "link/CommPort.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"

namespace {

// Operand 3 at n therefore occupies n to n + 5.
constexpr int kParameters = 6;
constexpr int kLastTimer = 16;
constexpr float kFirmwareNotice = 2.28f;
constexpr int kEnglish = 1; // the register map names the kinds alike in every language

// The list index equals the timer number, with 0 for no timer, so it can be stored in the register
// without conversion.
const char* const kTimerEntries[] = {"NULL", "1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                     "9",    "10", "11", "12", "13", "14", "15", "16"};

// Tests the kind only; whether six registers fit after the number is left to SixRegisterFault.
bool KeepsRegisters(int kind) {
    return kind == kObjADF || kind == kObjADI || kind == kObjADB || kind == kObjResFlt;
}

const char* const kOperand3Kinds =
    "The types allowed for operand 3: ADF-1..100 or ADI-1..100 or ADB-1..100 or RES_FLT-1..40. Note that the RES_FLT "
    "option should only be used if the controller has a battery and you must disable the option to delete the "
    "RES_FLT when the equipment is reset, otherwise the parameters will be cleared in a reset or with a power failure "
    "And the block will be inoperative.";

} // namespace

// Returns an empty text when the registers fit or the kind is not a register kind. The limits
// leave room for five more: RES_FLT-35 ends at 40 and ADF-95 at 100, while ADF-97 would run to
// 102.
std::string SixRegisterFault(const DialogOperand& operand3) {
    if (operand3.kind == kObjResFlt)
        return operand3.number > 35 ? "Operand 3 uses 6 RES_FLT so it must be <= RES_FLT-35" : "";
    if (operand3.kind == kObjADF || operand3.kind == kObjADI || operand3.kind == kObjADB) {
        const std::string name(DocKindName(operand3.kind, kEnglish));
        return operand3.number > 95 ? "Operand 3 uses 6 registers so it must be <= " + name + "-95" : "";
    }
    return {};
}

CControlEtapaUMAyUP::CControlEtapaUMAyUP(CWnd* parent) : CInstructionDialog(IDD_AHU_STAGE, parent) {
    ON_CBN_SELCHANGE(IDC_INSTR_KIND3, &CControlEtapaUMAyUP::OnRegisterFieldChange);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER3, &CControlEtapaUMAyUP::OnRegisterFieldChange);
    for (int id : {IDC_AHU_OFF_TIMER, IDC_AHU_ON_TIMER, IDC_AHU_STAGE_TIMER})
        ON_CBN_SELCHANGE(id, &CControlEtapaUMAyUP::OnRegisterFieldChange);
    // The register is worked out when it is needed, not here, so changing operand 3 moves all six
    // parameters to the new place.
    const auto kept = [this](int k) { return [this, k] { return KeptRegister(m_kind[2], m_number[2], k); }; };
    // The offsets passed to kept fix the layout: setpoint 0, differential 1, the three timers 2 to
    // 4, mode 5. Blocks already stored rely on it, and ShowRegisterMap shows the same order.
    m_registers.Add(kept(0), m_setpoint);
    m_registers.Add(kept(1), m_differential);
    int k = 2;
    for (int* timer : {&m_offTimer, &m_onTimer, &m_stageTimer}) {
        // The pointer is captured by value because the loop variable is gone when these functions
        // run. An empty selection (-1) is written as 0, and a register value outside 0..16, NaN
        // included, is read as no timer.
        m_registers.Add(
            kept(k++), [timer] { return static_cast<float>(std::max(0, *timer)); },
            [timer](float v) { *timer = v >= 0 && v <= kLastTimer ? TruncateToInt(v) : 0; });
    }
    // After the three timers k has reached 5, the last of the six registers. Any nonzero value
    // read selects mode 1.
    m_registers.Add(
        kept(k), [this] { return static_cast<float>(std::max(0, m_mode)); },
        [this](float v) { m_mode = v != 0 ? 1 : 0; });
}

void CControlEtapaUMAyUP::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_CBIndex(pDX, IDC_AHU_OFF_TIMER, m_offTimer);
    DDX_CBIndex(pDX, IDC_AHU_ON_TIMER, m_onTimer);
    DDX_Text(pDX, IDC_AHU_SP, m_setpoint);
    DDV_MinMaxFloat(pDX, m_setpoint, -99999.0f, 99999.0f);
    DDX_Text(pDX, IDC_AHU_DIFFERENTIAL, m_differential);
    DDV_MinMaxFloat(pDX, m_differential, 0.0f, 99999.0f);
    DDX_CBIndex(pDX, IDC_AHU_STAGE_TIMER, m_stageTimer);
    DDX_Radio(pDX, IDC_AHU_HEATING, m_mode);
}

bool CControlEtapaUMAyUP::EditsType(int type) const {
    return type == kTypeAhuStage;
}

BOOL CControlEtapaUMAyUP::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    for (int id : {IDC_AHU_OFF_TIMER, IDC_AHU_ON_TIMER, IDC_AHU_STAGE_TIMER})
        FillList(*this, id, kTimerEntries);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    // Cleared first so that a block without operand 3, whose registers are not read, opens with
    // zeros.
    m_setpoint = 0;
    m_differential = 0;
    m_offTimer = m_onTimer = m_stageTimer = 0;
    m_mode = 0;
    if (m_kind[2] != kObjNone) m_registers.ReadAll();
    UpdateData(FALSE);
    // Comes after the push to the screen, because it starts by reading the controls back.
    ShowRegisterMap();
    return TRUE;
}

void CControlEtapaUMAyUP::OnRegisterFieldChange() {
    ShowRegisterMap();
}

// Returns false when the controls cannot be read or operand 3 is not a register kind; OnOK relies
// on that to refuse the block.
bool CControlEtapaUMAyUP::ShowRegisterMap() {
    if (!UpdateData(TRUE)) return false;
    const int kind = m_kind[2];
    if (!KeepsRegisters(kind)) {
        AfxMessageBox(kOperand3Kinds);
        return false;
    }
    // RES_FLT is allowed, so this is a caution and the map is still drawn.
    if (kind == kObjResFlt) AfxMessageBox(kOperand3Kinds, MB_ICONWARNING);
    const std::string name(DocKindName(kind, kEnglish));
    const int n = static_cast<int>(m_number[2]);
    const bool timers = m_offTimer > 0 || m_onTimer > 0 || m_stageTimer > 0;
    SetDlgItemText(IDC_AHU_MAP, Format(timers ? "Variables guardades en %s-%d..%d\nNOTA: No olvide dar de alta los "
                                                "timers seleccionados."
                                              : "Variables guardades en %s-%d..%d",
                                       name.c_str(), n, n + kParameters - 1));
    const auto named = [&](int k) { return Format("%s-%d", name.c_str(), n + k); };
    // A timer left at NULL is shown as unused, yet its register keeps its place in the six, so the
    // names after it do not shift.
    const bool used[3] = {m_offTimer > 0, m_onTimer > 0, m_stageTimer > 0};
    SetDlgItemText(IDC_AHU_MAP + 1, named(0));
    SetDlgItemText(IDC_AHU_MAP + 2, named(1));
    for (int t = 0; t < 3; ++t)
        SetDlgItemText(IDC_AHU_MAP + 3 + t, used[t] ? named(2 + t) : "NoUsado");
    SetDlgItemText(IDC_AHU_MAP + 6, named(5));
    return true;
}

void CControlEtapaUMAyUP::OnOK() {
    OnTypeChange();
    // The result is only kept for now, so that the range faults of the other operands are reported
    // before the method gives up.
    const bool kept = ShowRegisterMap();
    if (!UpdateData(TRUE)) return;
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    StoreOperands(m_kind, m_number);
    r.p9 = 0;
    const std::array<DialogOperand, 4> operands = Operands(m_kind, m_number);
    std::string fault = OperandRangeFault(operands, {});
    // Operand 3's own refusal names its six registers.
    const std::string six = SixRegisterFault(operands[2]);
    // The six-register text wins when there is no other fault or when the fault found is operand
    // 3's own; a fault of another operand keeps its message.
    if (!six.empty() && (fault.empty() || fault == OperandRangeFault(std::span(&operands[2], 1), {}))) fault = six;
    if (!fault.empty()) {
        AfxMessageBox(fault);
        return;
    }
    if (!kept) return;
    // A port that does not open would leave the registers as they were under a
    // block that needs them: the block is not taken either.
    if (!OpenPortOrReport()) {
        EndDialog(IDCANCEL);
        return;
    }
    const bool written = m_registers.WriteAll(*this);
    // Runs before the result is tested, so the port gets the same treatment after a failed write.
    OpenCommPort(g_portName, 0);
    if (!written) return;
    // Only a notice: unlike a refusal, the version dialog's outcome is not tested and the block is
    // accepted either way.
    if (g_firmwareVersion < kFirmwareNotice) {
        CVersionID gate;
        gate.m_requiredVersion = kFirmwareNotice;
        gate.DoModal();
    }
    g_instructionAccepted = 1;
    CDialog::OnOK();
}
