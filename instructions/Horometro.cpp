/*
 * Edits an hour-meter block held in g_instructionExchange. Opening copies the record into the
 * members and then into the controls; OK goes the other way, and the record changes after the last
 * check has passed. The rule that operand 2 is an ADF is tested twice: as a warning when its kind
 * list changes and as a refusal at OK.
 */
#include "instructions/Horometro.h"

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

const Texts6 kHoursRegisterText = {
    "El operando 2 debe ser: ADF-1..100.",    "Operand 2 must be: ADF-1..100.",
    W("L'opérande 2 doit être: ADF-1..100."), "Operand 2 muss sein: ADF-1..100.",
    "L'operando 2 deve essere: ADF-1..100.",  "Operand 2 moet zijn: ADF-1..100.",
};

} // namespace

CHorometro::CHorometro(CWnd* parent) : CInstructionDialog(IDD_HOUR_METER, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CHorometro::OnAccept);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND2, &CHorometro::OnHoursRegisterChange);
}

void CHorometro::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    // Operand 2's number is tested with the data registers at OK.
    ExchangeOperands(pDX, m_kind, m_number, 0b0010);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_result);
    DDV_MinMaxUInt(pDX, m_result, 1, 40);
}

// The lists are filled before UpdateData(FALSE) because the type and the kinds are selected by
// index, which needs the entries in place.
BOOL CHorometro::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    m_result = static_cast<UINT>(g_instructionExchange.p9);
    UpdateData(FALSE);
    return TRUE;
}

bool CHorometro::EditsType(int type) const {
    return type == kTypeHourMeter;
}

// Warns but leaves the new selection standing; OnAccept repeats the test.
void CHorometro::OnHoursRegisterChange() {
    if (!UpdateData(TRUE)) return;
    if (m_kind[1] != kObjADF) AfxMessageBox(Tr6(kHoursRegisterText));
}

void CHorometro::OnAccept() {
    if (!UpdateData(TRUE)) return;
    if (m_kind[1] != kObjADF) {
        AfxMessageBox(Tr6(kHoursRegisterText));
        return;
    }
    // Operand 2 skipped the 1..255 test in DoDataExchange, so ADF-300 gets this far and is stopped
    // here by the data limit of 100.
    if (!CheckOperandRanges(Operands(m_kind, m_number), {})) return; // limits never raised here
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_result);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
