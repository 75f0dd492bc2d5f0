/*
 * Edits a jump block through g_instructionExchange. The jump uses the record's fields in its own
 * way: p1 is the conditional flag, p2 the distance, p3 and p4 the condition operand and p7 the
 * inversion, so LoadOperands and StoreOperands don't fit here. The remaining parameter fields are
 * not written and keep their values.
 */
#include "instructions/Jump.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

const Texts6 kJumpCaption = {
    W("Operación bloque [%d] SALTO"),  "Block operation [%d] JUMP",   W("Opération de bloc [%d] SAUT"),
    "Blockbetrieb [%dd] SPRINGEN",     "Operazione block [%d] SALTO", "Blok operation [%d] JUMP",
};

} // namespace

CJump::CJump(CWnd* parent) : CInstructionDialog(IDD_JUMP, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CJump::OnAccept);
}

void CJump::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_Text(pDX, IDC_JUMP_DISTANCE, m_distance);
    DDV_MinMaxUInt(pDX, m_distance, 1, 200);
    // The condition uses the controls of slot 2, though it is the dialog's one operand.
    ExchangeOperand(pDX, 2, m_condition.kind, m_condition.number);
    DDX_Check(pDX, IDC_JUMP_CONDITIONAL, m_conditional);
    DDX_Check(pDX, IDC_JUMP_INVERT, m_inverted);
}

BOOL CJump::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    FillKindList(*this, IDC_INSTR_KIND2);
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    m_conditional = r.p1 != 0 ? 1 : 0;
    // A negative value would wrap to a huge UINT, so it is shown as 0; OK then asks for a distance
    // of 1..200.
    m_distance = static_cast<UINT>(std::max(0, r.p2));
    m_condition = {r.p3, static_cast<UINT>(std::max(0, r.p4))};
    m_inverted = r.p7 != 0 ? 1 : 0;
    // Takes the flag from the member, as the box is not filled until UpdateData(FALSE).
    GateLogicInversion(*this, IDC_JUMP_INVERT, m_inverted != 0);
    UpdateData(FALSE);
    SetDlgItemText(IDC_INSTR_CAPTION, Format(Tr6(kJumpCaption).c_str(), r.blockNumber));
    return TRUE;
}

bool CJump::EditsType(int type) const {
    return type == kTypeJump;
}

void CJump::OnAccept() {
    if (!UpdateData(TRUE)) return;
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    r.p1 = m_conditional != 0 ? 1 : 0;
    r.p2 = static_cast<int>(m_distance);
    r.p3 = m_condition.kind;
    r.p4 = static_cast<int>(m_condition.number);
    r.p7 = m_inverted != 0 ? 1 : 0;
    if (!CheckOperandRanges(std::array{m_condition}, {})) return;
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
