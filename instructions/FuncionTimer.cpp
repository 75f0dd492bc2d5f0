/*
 * Edits a timer block whose reload value lives in an ADI register while its mode, operands and
 * timer number travel in the shared record. The constructor ties m_reload to the register m_adi
 * names, opening fills the fields from the record and then from the controller, and accepting
 * writes the register before the record. The mode decides which controls are enabled.
 */
#include "instructions/FuncionTimer.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

constexpr int kFirstTimerControlBit = 20; // TM-n reloads on RES_BIT-(20 + n)

// The position in this list is the mode stored in p1, and TimerMode names the first three, so
// reordering would change the meaning of stored blocks.
const char* const kTimerModes[] = {
    "Timer OFF",
    "Timer res. 1 sec.",
    "Timer res. 1/10 sec (100 ms)",
    "Osc. res. 1/10 sec. (100 ms)",
    "Val --> Freq. res. 1/10 sec. (100 ms)",
};
enum TimerMode : int { kTimerOff = 0, kTimerSeconds = 1, kTimerTenths = 2 };

} // namespace

CFuncionTimer::CFuncionTimer(CWnd* parent) : CInstructionDialog(IDD_TIMER, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CFuncionTimer::OnAccept);
    ON_CBN_SELCHANGE(IDC_TIMER_MODE, &CFuncionTimer::OnTimerModeChange);
    ON_EN_KILLFOCUS(IDC_INSTR_RESULT, &CFuncionTimer::ShowTimerControlBit);
    // The register is looked up at each read and write, so if the user changes the ADI number, the
    // reload value goes to the newly named one.
    m_registers.Add(kObjADI, [this] { return ReloadRegister(); }, m_reload);
}

void CFuncionTimer::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_CBIndex(pDX, IDC_TIMER_MODE, m_mode);
    DDX_Text(pDX, IDC_TIMER_ADI, m_adi);
    DDV_MinMaxUInt(pDX, m_adi, 1, 100);
    DDX_Text(pDX, IDC_TIMER_RELOAD, m_reload);
    DDV_MinMaxUInt(pDX, m_reload, 0, 9999);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_timer);
    DDV_MinMaxUInt(pDX, m_timer, 1, 16);
    ExchangeOperand(pDX, 2, m_operand[0].kind, m_operand[0].number);
    ExchangeOperand(pDX, 3, m_operand[1].kind, m_operand[1].number);
}

// ADI-5 is object 4. A number outside 1..100 gives -1, which makes both register passes skip the
// entry.
int CFuncionTimer::ReloadRegister() const {
    return m_adi >= 1 && m_adi <= 100 ? static_cast<int>(m_adi) - 1 : -1;
}

BOOL CFuncionTimer::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    FillList(*this, IDC_TIMER_MODE, kTimerModes);
    FillKindList(*this, IDC_INSTR_KIND2);
    FillKindList(*this, IDC_INSTR_KIND3);
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    m_mode = r.p1;
    // A negative value cast straight to UINT would become a huge number, so it is raised to 0
    // first.
    m_adi = static_cast<UINT>(std::max(0, r.p2));
    m_operand[0] = {r.p3, static_cast<UINT>(std::max(0, r.p4))};
    m_operand[1] = {r.p5, static_cast<UINT>(std::max(0, r.p6))};
    m_timer = static_cast<UINT>(std::max(0, r.p9));
    // Needs m_adi from the record, and has to precede UpdateData(FALSE) so that the value read
    // reaches the screen.
    m_registers.ReadAll();
    UpdateData(FALSE);
    OnTimerModeChange();
    ShowTimerControlBit();
    SetDlgItemText(IDC_INSTR_CAPTION, Format(W("Operación bloque [%d] TIMER").c_str(), r.blockNumber));
    return TRUE;
}

bool CFuncionTimer::EditsType(int type) const {
    return type == kTypeTimer;
}

void CFuncionTimer::OnTimerModeChange() {
    if (!UpdateData(TRUE)) return;
    const bool timer = m_mode == kTimerSeconds || m_mode == kTimerTenths;
    // Modes 3 and 4 use the two operands, 1 and 2 the ADI and its reload; with mode 0 or no
    // selection both groups are disabled.
    const bool operands = m_mode > kTimerTenths;
    EnableControl(*this, IDC_TIMER_ADI, timer);
    EnableControl(*this, IDC_TIMER_RELOAD, timer);
    for (int id : {IDC_INSTR_KIND2, IDC_INSTR_NUMBER2, IDC_INSTR_KIND3, IDC_INSTR_NUMBER3})
        EnableControl(*this, id, operands);
}

void CFuncionTimer::ShowTimerControlBit() {
    UpdateData(TRUE);
    // TM-3 shows RES_BIT-23.
    SetDlgItemText(IDC_TIMER_CONTROL_BIT, Format("TM-%d   bit de control  =  RES_BIT-%d", m_timer,
                                                 m_timer + kFirstTimerControlBit));
    UpdateData(FALSE);
}

void CFuncionTimer::OnAccept() {
    if (!UpdateData(TRUE)) return;
    InstructionExchangeRecord& r = g_instructionExchange;
    // On a failed write WriteAll has already ended the dialog, so returning here leaves the record
    // as it was.
    if (!m_registers.WriteAll(*this)) return;
    r.type = m_type;
    r.p1 = m_mode;
    r.p2 = static_cast<int>(m_adi);
    r.p3 = m_operand[0].kind;
    r.p4 = static_cast<int>(m_operand[0].number);
    r.p5 = m_operand[1].kind;
    r.p6 = static_cast<int>(m_operand[1].number);
    r.p9 = static_cast<int>(m_timer);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
