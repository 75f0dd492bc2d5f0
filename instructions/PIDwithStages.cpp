/*
 * Edits a PID instruction whose parameter values sit in consecutive ADF registers, while
 * g_instructionExchange carries only the type, four operands and a count. Opening loads the
 * operands first, because operand 3 says which registers to read the values from. Edits rebuild
 * the summary through DescribePid. Accepting runs the checks, fills the exchange, writes the
 * registers and only then sets g_instructionAccepted. The handlers begin by pulling the controls
 * into the members, so members changed in code must be pushed with UpdateData(FALSE) before
 * another handler runs.
 */
#include "instructions/PIDwithStages.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"

namespace {

constexpr UINT kLastFirstAdf = 92; // ten registers from ADF-92 end at ADF-101
constexpr UINT kMaxStages = 100;
// Nine values from P to the offset, plus the fixed set point as the tenth.
constexpr UINT kFixedCount = 10;
constexpr UINT kVariableCount = 9;

} // namespace

// Builds the texts from its arguments alone and checks no range. Of the four RES_FLT registers
// from index, the third serves a variable set point and the fourth the scaled output. With index
// 4, a fixed set point and no scaling, the note names RES_FLT-6 and 7 as not used; with a variable
// set point and scaling it stays empty.
PidSummary DescribePid(UINT count, UINT firstAdf, UINT index, bool fixedSetpoint, bool scaledOutput) {
    const int n = static_cast<int>(firstAdf);
    const int c = static_cast<int>(count);
    const int r = static_cast<int>(index);
    std::string note;
    if (fixedSetpoint && scaledOutput)
        note = Format("\n*** RES_FLT-%d is not used", r + 2);
    else if (fixedSetpoint)
        note = Format("\n*** RES_FLT-%d and %d are not used", r + 2, r + 3);
    else if (!scaledOutput)
        note = Format("\n*** RES_FLT-%d is not used", r + 3);
    PidSummary s;
    s.functionality = Format("PID using %d indexed setpoints stored in ADF-%d to %d\nFor temporary registers uses "
                             "RES_FLT-%d to %d%s\nSetpoint is a %s\n%s",
                             c, n, n + c - 1, r, r + 3, note.c_str(),
                             fixedSetpoint ? "fixed value (ADF)" : "variable (RES_FLT)",
                             scaledOutput ? "PID has standard limited + scaled output"
                                          : "PID has only a standard limited output");
    s.working = Format("RES_FLT-%d:\tIntegral\nRES_FLT-%d:\tPrev. error\nRES_FLT-%d:\t%s\nRES_FLT-%d:\t%s", r, r + 1,
                       r + 2, fixedSetpoint ? "--free-- (using fixed setpoint)" : "Variable setpoint", r + 3,
                       scaledOutput ? "PID scaled output" : "--free-- (no PID scaled output)");
    s.setpoints = Format("# of indexed setpoints (ADF-%d to %d)", n, n + c - 1);
    return s;
}

CPIDwithStages::CPIDwithStages(CWnd* parent) : CDialog(IDD_PID, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CPIDwithStages::OnAccept);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CPIDwithStages::OpenLabelsEditor);
    ON_BN_CLICKED(IDC_PID_DEFAULTS, &CPIDwithStages::SetDefaultValues);
    ON_BN_CLICKED(IDC_PID_SCALE_BOX, &CPIDwithStages::OnOutputScaleToggle);
    ON_BN_CLICKED(IDC_PID_FIXED_SP_BOX, &CPIDwithStages::OnFixedSetPointToggle);
    ON_BN_CLICKED(IDC_PID_UPDATE, &CPIDwithStages::UpdateInstructionSummary);
    for (int k = 0; k < 4; ++k) {
        ON_CBN_SELCHANGE(IDC_INSTR_KIND1 + 2 * k, &CPIDwithStages::UpdateInstructionSummary);
        ON_EN_KILLFOCUS(IDC_INSTR_NUMBER1 + 2 * k, &CPIDwithStages::UpdateInstructionSummary);
    }
    for (int id : {IDC_PID_P, IDC_PID_I, IDC_PID_D, IDC_PID_LIMIT_MIN, IDC_PID_LIMIT_MAX, IDC_PID_INDEX,
                   IDC_PID_SCALE, IDC_PID_STAGES, IDC_PID_OFFSET, IDC_PID_FIXED_SP})
        ON_EN_KILLFOCUS(id, &CPIDwithStages::UpdateInstructionSummary);
    // ADF-n .. ADF-n+9, the tenth only with the fixed set point.
    const auto adf = [this](int offset) {
        // Evaluated on demand, so the location follows later changes to operand 3 and m_fixed. An
        // operand 3 of the wrong kind or range gives an empty object.
        return [this, offset] {
            if (offset == 9 && m_fixed == FALSE) return RegisterObject{};
            return m_kind[2] == kObjADF && m_number[2] >= 1 && m_number[2] <= kLastFirstAdf
                       ? KeptRegister(kObjADF, m_number[2], offset)
                       : RegisterObject{};
        };
    };
    // The offset decides which register holds which value: with operand 3 at ADF-1, P is in ADF-1
    // and the fixed set point in ADF-10.
    m_registers.Add(adf(0), m_p);
    m_registers.Add(adf(1), m_i);
    m_registers.Add(adf(2), m_d);
    m_registers.Add(adf(3), m_limitMin);
    m_registers.Add(adf(4), m_limitMax);
    m_registers.Add(adf(5), m_index);
    m_registers.Add(adf(6), m_scale);
    m_registers.Add(adf(7), m_stages);
    m_registers.Add(adf(8), m_offset);
    m_registers.Add(adf(9), m_fixedSetpoint);
}

void CPIDwithStages::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_Text(pDX, IDC_PID_COUNT, m_count);
    DDV_MinMaxUInt(pDX, m_count, 1, 10);
    DDX_Text(pDX, IDC_PID_P, m_p);
    DDX_Text(pDX, IDC_PID_I, m_i);
    DDX_Text(pDX, IDC_PID_D, m_d);
    DDX_Text(pDX, IDC_PID_LIMIT_MIN, m_limitMin);
    DDX_Text(pDX, IDC_PID_LIMIT_MAX, m_limitMax);
    DDX_Text(pDX, IDC_PID_INDEX, m_index);
    // Only the widest range is held here; OnAccept narrows it to 1..37 or 1..252.
    DDV_MinMaxUInt(pDX, m_index, 1, 255);
    DDX_Text(pDX, IDC_PID_SCALE, m_scale);
    DDX_Text(pDX, IDC_PID_STAGES, m_stages);
    DDX_Text(pDX, IDC_PID_OFFSET, m_offset);
    DDX_Text(pDX, IDC_PID_FIXED_SP, m_fixedSetpoint);
    DDX_Check(pDX, IDC_PID_FIXED_SP_BOX, m_fixed);
    DDX_Check(pDX, IDC_PID_SCALE_BOX, m_scaled);
}

BOOL CPIDwithStages::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    m_count = static_cast<UINT>(std::max(0, g_instructionExchange.p9));
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    // The count doubles as the set point mode: 10 means fixed, and anything unexpected, a negative
    // p9 included, falls back to 9, the variable one.
    if (m_count != kFixedCount && m_count != kVariableCount) m_count = kVariableCount;
    m_fixed = m_count == kFixedCount ? TRUE : FALSE;
    if (m_kind[2] == kObjADF && m_number[2] >= 1 && m_number[2] <= kLastFirstAdf) {
        // All ten are read, the fixed set point also when it is not used.
        const BOOL fixed = m_fixed;
        // The tenth location is empty while m_fixed is FALSE, so the flag is raised for the read
        // and then put back.
        m_fixed = TRUE;
        m_registers.ReadAll();
        m_fixed = fixed;
    } else {
        AfxMessageBox("Incorrect indexes, setting default values!");
        SetDefaultValues();
    }
    // No separate flag is stored for scaling: a scale of 0 stands for no scaled output.
    m_scaled = m_scale != 0 ? TRUE : FALSE;
    EnableControl(*this, IDC_PID_SCALE, m_scaled != FALSE);
    EnableControl(*this, IDC_PID_FIXED_SP, m_fixed != FALSE);
    // Must come before the summary, which reads the controls back and would otherwise overwrite
    // the loaded members.
    UpdateData(FALSE);
    UpdateInstructionSummary();
    return TRUE;
}

// The :: in the body picks the free function; without it the method would call itself.
void CPIDwithStages::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

// The defaults keep the registers apart: the operands take RES_FLT-1 to 3 and the loop RES_FLT-4
// to 7. The toggles at the end set m_count and enable the edits, and they reread the controls,
// hence the UpdateData(FALSE) before them.
void CPIDwithStages::SetDefaultValues() {
    m_kind = {kObjResFlt, kObjResFlt, kObjADF, kObjResFlt};
    m_number = {1, 2, 1, 3};
    m_p = 0.0003f;
    m_i = 0.0005f;
    m_d = 0.0002f;
    m_limitMin = 0;
    m_limitMax = 1;
    m_index = 4;
    m_scale = 1;
    m_scaled = TRUE;
    m_stages = 1;
    m_offset = 0;
    m_fixedSetpoint = 1;
    m_fixed = TRUE;
    UpdateData(FALSE);
    OnOutputScaleToggle();
    OnFixedSetPointToggle();
}

// Switching the box replaces a typed scale with 1 or 0, so that the stored value agrees with the
// box.
void CPIDwithStages::OnOutputScaleToggle() {
    if (!UpdateData(TRUE)) return;
    m_scale = m_scaled != FALSE ? 1.0f : 0.0f;
    UpdateData(FALSE);
    EnableControl(*this, IDC_PID_SCALE, m_scaled != FALSE);
    UpdateInstructionSummary();
}

void CPIDwithStages::OnFixedSetPointToggle() {
    if (!UpdateData(TRUE)) return;
    m_count = m_fixed != FALSE ? kFixedCount : kVariableCount;
    UpdateData(FALSE);
    EnableControl(*this, IDC_PID_FIXED_SP, m_fixed != FALSE);
    UpdateInstructionSummary();
}

// Returns true when there is a fault, and reports only the first one. Operand 4 is not looked at
// here; OnAccept passes it to CheckOperandRanges.
bool CPIDwithStages::SayWrongKind() {
    const char* fault = m_kind[0] != kObjResFlt   ? "Operand 1 region for 'dt' track must be RES_FLT"
                        : m_kind[1] != kObjResFlt ? "Operand 2 region for output must be RES_FLT"
                        : m_kind[2] != kObjADF    ? "Operand 3 region for set points must be ADF"
                                                  : nullptr;
    if (fault != nullptr) AfxMessageBox(fault);
    return fault != nullptr;
}

void CPIDwithStages::UpdateInstructionSummary() {
    if (!UpdateData(TRUE) || SayWrongKind()) return;
    const PidSummary s = DescribePid(m_count, m_number[2], m_index, m_fixed != FALSE, m_scaled != FALSE);
    SetDlgItemText(IDC_PID_SUMMARY, s.functionality);
    SetDlgItemText(IDC_PID_WORKING, s.working);
    SetDlgItemText(IDC_PID_SP_RANGE, s.setpoints);
}

void CPIDwithStages::OnAccept() {
    if (!UpdateData(TRUE) || SayWrongKind()) return;
    const OperandRangeRules rules = RaisedWhileExpanded();
    // The loop needs the index and three registers after it, so the last index allowed below is 37
    // with a limit of 40 and 252 with 255.
    const UINT resFltLimit = rules.raised ? 255 : 40;
    const char* fault = nullptr;
    // Comparing numbers is enough, since SayWrongKind has already required both to be RES_FLT.
    if (m_number[0] == m_number[1])
        fault = "Operand 1 and operand 2 can't be the same register";
    else if (m_number[2] > kLastFirstAdf)
        fault = "Operand 3 range must be between ADF-1 and ADF-92";
    else if (m_fixed != FALSE && m_number[2] == kLastFirstAdf)
        // the fixed set point would land past ADF-100, on RES_FLT-1
        fault = "Operand 3 range must be between ADF-1 and ADF-91";
    else if (m_index < 1 || m_index > resFltLimit - 3)
        fault = "Index to ** RES_FLT indexed registers exceeds range 1..40\n or 1..255 for dual core or expanded points.";
    else if (m_stages < 1 || m_stages > kMaxStages)
        fault = "Number of stages mus be between 1 and 100";
    if (fault != nullptr) {
        AfxMessageBox(fault);
        return;
    }
    const std::array<DialogOperand, 3> tested{{{m_kind[0], m_number[0]}, {m_kind[1], m_number[1]}, {m_kind[3], m_number[3]}}};
    if (!CheckOperandRanges(tested, rules)) return;
    CWaitCursor wait;
    // The count edit accepts 1 to 10, so the stored count is derived from the check box again.
    m_count = m_fixed != FALSE ? kFixedCount : kVariableCount;
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_count);
    // A failed write leaves the dialog open and the accepted flag unset, although the exchange
    // already holds the new operands.
    if (!m_registers.WriteAll(*this)) return;
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
