/*
 * Edits a block whose type code is itself a field, together with its four operands and p9. Values
 * come from g_instructionExchange on opening and return there only once the field limits and
 * operand ranges have passed.
 */
#include "instructions/Especial.h"

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "link/ControllerFacts.h"
#include "resources/celmora/InstructionTemplates.h"

CEspecial::CEspecial(CWnd* parent) : CDialog(IDD_SPECIAL, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CEspecial::OnAccept);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CEspecial::OpenLabelsEditor);
}

void CEspecial::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPECIAL_CODE, m_code);
    DDV_MinMaxUInt(pDX, m_code, kTypeSpecialFirst, kTypeSpecialLast);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_setpoints);
    DDV_MinMaxUInt(pDX, m_setpoints, 1, 10);
}

BOOL CEspecial::OnInitDialog() {
    CDialog::OnInitDialog();
    // Kind and number controls alternate, so the kinds are two ids apart: 1225, 1227, 1229, 1231.
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_code = static_cast<UINT>(g_instructionExchange.type);
    LoadOperands(m_kind, m_number);
    m_setpoints = static_cast<UINT>(g_instructionExchange.p9);
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    UpdateData(FALSE);
    return TRUE;
}

// The leading :: reaches the global function; without it the method would call itself without end.
void CEspecial::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

void CEspecial::OnAccept() {
    if (!UpdateData(TRUE)) return;
    // A refusal here leaves the dialog open and the record untouched.
    if (!CheckOperandRanges(Operands(m_kind, m_number), RaisedWhileExpanded())) return;
    g_instructionExchange.type = static_cast<int>(m_code);
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_setpoints);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
