/*
 * Offers a choice between two kinds of proportional control, and edits the simpler one. The
 * chooser only records m_choice and closes. The editing dialog takes type, operands and options
 * from g_instructionExchange, but its five values from controller registers located by operands 2
 * and 3, so the operands have to be settled before the registers are read. As operands change, the
 * names of the registers in use are shown again. Accepting checks the ranges, fills the exchange,
 * writes the registers and then sets g_instructionAccepted.
 */
#include "instructions/ProportionalControl.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "link/ControllerFacts.h"
#include "state/Identity.h"

namespace {

constexpr float kChooserShare = 0.23f;
constexpr CSize kChooserPicture{140, 110};
constexpr ChooserPicture kPictures[] = {
    {IDC_CHOOSE_PI, IDB_PLC_PROP_CONTROL},
    {IDC_CHOOSE_PID, IDB_PLC_PID},
};

// Slots count from 1 like the operands on screen, so array accesses subtract 1.
constexpr int kBand = 2;  // operand 2: SP, PB
constexpr int kLimit = 3; // operand 3: MIN, MAX, INT

bool KeepsRegisters(int kind) {
    return kind == kObjADF || kind == kObjADI || kind == kObjADB || kind == kObjResFlt;
}

} // namespace

CProportionalControlSelector::CProportionalControlSelector(CWnd* parent)
    : CDialogEx(IDD_PROPORTIONAL_CHOOSER, parent) {
    ON_BN_CLICKED(IDC_CHOOSE_PI, &CProportionalControlSelector::OnProportional);
    ON_BN_CLICKED(IDC_CHOOSE_PID, &CProportionalControlSelector::OnPid);
}

BOOL CProportionalControlSelector::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DrawPictures();
    return TRUE;
}

// The base paints first, so the pictures end up on top and come back after each repaint.
void CProportionalControlSelector::OnPaint() {
    CDialogEx::OnPaint();
    DrawPictures();
}

void CProportionalControlSelector::DrawPictures() {
    DrawChooserPictures(*this, kPictures, kChooserShare, kChooserPicture);
}

// The choice is set before OnOK ends the dialog, so it is in place when the caller looks at it.
void CProportionalControlSelector::OnProportional() {
    m_choice = 1;
    OnOK();
}

void CProportionalControlSelector::OnPid() {
    m_choice = 2;
    OnOK();
}

CProportionalControl::CProportionalControl(CWnd* parent) : CInstructionDialog(IDD_PROPORTIONAL, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CProportionalControl::OnAccept);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND2, &CProportionalControl::OnBandKindChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND3, &CProportionalControl::OnLimitKindChange);
    ON_EN_CHANGE(IDC_INSTR_NUMBER2, &CProportionalControl::ShowBandRegisters);
    ON_EN_CHANGE(IDC_INSTR_NUMBER3, &CProportionalControl::ShowLimitRegisters);
    // Slot and offset are captured by value, while kind and number are read at the call, so the
    // location follows the operand as edited. With operand 3 at ADF-3, the minimum is in ADF-3,
    // the maximum in ADF-4 and the integration in ADF-5.
    const auto kept = [this](int slot, int offset) {
        return [this, slot, offset] { return KeptRegister(m_kind[slot - 1], m_number[slot - 1], offset); };
    };
    m_registers.Add(kept(kBand, 0), m_sp);
    m_registers.Add(kept(kBand, 1), m_pb);
    m_registers.Add(kept(kLimit, 0), m_min);
    m_registers.Add(kept(kLimit, 1), m_max);
    m_registers.Add(kept(kLimit, 2), m_int);
}

void CProportionalControl::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_CBIndex(pDX, IDC_INSTR_KIND1, m_kind[0]);
    DDX_Text(pDX, IDC_INSTR_NUMBER1, m_number[0]);
    // Operand 1 may go up to 255 and the others up to 100; limits that depend on the kind are left
    // to OnAccept.
    DDV_MinMaxUInt(pDX, m_number[0], 1, 255);
    for (int k = 1; k < 4; ++k) {
        DDX_CBIndex(pDX, IDC_INSTR_KIND1 + 2 * k, m_kind[k]);
        DDX_Text(pDX, IDC_INSTR_NUMBER1 + 2 * k, m_number[k]);
        DDV_MinMaxUInt(pDX, m_number[k], 1, 100);
    }
    DDX_Text(pDX, IDC_PROP_OPTIONS, m_options);
    const std::pair<int, float*> values[] = {
        {IDC_PROP_SP, &m_sp}, {IDC_PROP_PB, &m_pb}, {IDC_PROP_MIN, &m_min}, {IDC_PROP_MAX, &m_max}, {IDC_PROP_INT, &m_int}};
    for (const auto& [id, value] : values) {
        DDX_Text(pDX, id, *value);
        // Each check directly follows its own exchange, because a failed DDV check returns the
        // focus to the control exchanged last.
        DDV_MinMaxFloat(pDX, *value, -9999.0f, 9999.0f);
    }
}

bool CProportionalControl::EditsType(int type) const {
    return type == kTypePropControl;
}

BOOL CProportionalControl::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    // A negative p9 turns into 0 here, as the field is unsigned.
    m_options = static_cast<UINT>(std::max(0, g_instructionExchange.p9));
    // A missing kind for operand 3 replaces all four operands. The defaults put the pair in ADF-1
    // and 2 and the triple in ADF-3 to 5, so they don't overlap. This has to precede ReadAll,
    // which takes its locations from these operands.
    if (m_kind[2] == kObjNone) {
        AfxMessageBox("Incorrect indexes, setting default values!");
        m_kind = {kObjAI, kObjADF, kObjADF, kObjAO};
        m_number = {1, 1, 3, 1};
    }
    m_registers.ReadAll();
    // The controls must hold the loaded values before the calls below, since the two Show methods
    // read them back.
    UpdateData(FALSE);
    OnTypeChange();
    ShowBandRegisters();
    ShowLimitRegisters();
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    return TRUE;
}

// Relies on the statics having consecutive ids. Operand 3 at ADI-7 with a count of 3 shows ADI-7,
// ADI-8 and ADI-9; a kind that keeps no registers shows "Error" in each.
void CProportionalControl::ShowRegisterNames(int slot, int firstId, int count) {
    const int kind = m_kind[slot - 1];
    const char* format = kind == kObjADF   ? "ADF-%d"
                         : kind == kObjADI ? "ADI-%d"
                         : kind == kObjADB ? "ADB-%d"
                         : kind == kObjResFlt ? "R_F-%d"
                                              : nullptr;
    for (int k = 0; k < count; ++k)
        SetDlgItemText(firstId + k, format != nullptr ? Format(format, m_number[slot - 1] + k) : "Error");
}

void CProportionalControl::ShowBandRegisters() {
    if (!UpdateData(TRUE)) return;
    ShowRegisterNames(kBand, IDC_PROP_SP_NAME, 2);
}

void CProportionalControl::ShowLimitRegisters() {
    if (!UpdateData(TRUE)) return;
    ShowRegisterNames(kLimit, IDC_PROP_MIN_NAME, 3);
}

namespace {

void SayAllowedKinds() {
    AfxMessageBox("Allowed types for this operand:\nADF-1..100\nADI-1..100\nADB-1..100\nR_F-1..40");
}

} // namespace

// A kind that can't hold the pair brings up a message only: the selection stays, and the names
// shown are not refreshed here.
void CProportionalControl::OnBandKindChange() {
    if (!UpdateData(TRUE)) return;
    if (KeepsRegisters(m_kind[kBand - 1]))
        ShowBandRegisters();
    else
        SayAllowedKinds();
}

void CProportionalControl::OnLimitKindChange() {
    if (!UpdateData(TRUE)) return;
    if (KeepsRegisters(m_kind[kLimit - 1]))
        ShowLimitRegisters();
    else
        SayAllowedKinds();
}

void CProportionalControl::OnAccept() {
    if (!UpdateData(TRUE)) return;
    const DialogOperand output{m_kind[3], m_number[3]};
    const char* outputFault = nullptr;
    // Numbers below 1 have already been stopped by DoDataExchange, so only the upper limits are
    // tested.
    if (output.kind == kObjAO && output.number > 10)
        outputFault = "Number for analog outputs\nAO-1..10";
    else if (output.kind == kObjResFlt && output.number > 40)
        outputFault = "Number for results of type float\nRES_FLT-1..40";
    else if (output.kind != kObjAO && output.kind != kObjResFlt)
        outputFault = "Operand 4 should be: Analog outout 1..10 or RES_FLT-1..40";
    if (outputFault != nullptr) {
        AfxMessageBox(outputFault);
        return;
    }
    // The last register of the pair and of the triple is held to its kind's
    // limit too: past it, PB, MAX or INT would land on another register.
    std::array<DialogOperand, 6> tested{};
    const std::array<DialogOperand, 4> operands = Operands(m_kind, m_number);
    std::copy(operands.begin(), operands.end(), tested.begin());
    const std::pair<int, UINT> lastRegister[] = {{kBand, 1}, {kLimit, 2}};
    // Entries 0 to 3 are the operands themselves, 4 and 5 the ends of the pair and the triple.
    // Operand 3 at ADF-99 adds ADF-101 as entry 5. For a kind that keeps no registers the entry
    // stays at its default.
    for (std::size_t k = 0; k < std::size(lastRegister); ++k) {
        const auto [slot, offset] = lastRegister[k];
        const DialogOperand& first = operands[static_cast<std::size_t>(slot - 1)];
        if (KeepsRegisters(first.kind)) tested[4 + k] = {first.kind, first.number + offset};
    }
    if (!CheckOperandRanges(tested, {.raised = g_dualCoreActive == 1, .raisedOperands = 1u})) return;
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_options);
    // If the registers can't be written the dialog stays open and the instruction is not marked as
    // accepted.
    if (!m_registers.WriteAll(*this)) return;
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
