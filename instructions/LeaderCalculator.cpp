/*
 * Edits a block that works out a leader or lagger stage: operand 1 starts an array of run hours,
 * operand 2 receives the result and operand 3 starts an array of enable flags. Opening takes the
 * record or, if it is unusable, defaults; changes to the fields refresh the summary through
 * UpdateInstructionSummary. OnAccept tests the stage count, the result kind and the array ends
 * before it writes the record. The lagger choice has no field of its own in the record and travels
 * as a constant in operand 4.
 */
#include "instructions/LeaderCalculator.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/OperandKinds.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

namespace {

constexpr int kEnglish = 1;        // the summary names the kinds alike in every language
constexpr int kLaggerConstant = 2; // K_BYTE-2 holds the constant 1

// The message in UpdateInstructionSummary lists these same kinds; change both together.
bool HoldsResult(int kind) {
    return kind == kObjAO || kind == kObjADF || kind == kObjADI || kind == kObjADB || kind == kObjResFlt ||
           kind == kObjRemote;
}

std::string Name(int kind) {
    return std::string(DocKindName(kind, kEnglish));
}

} // namespace

std::string LeaderCalculatorSummary(const OperandKinds4& kinds, const OperandNumbers4& numbers, UINT stages,
                                    bool lagger) {
    // An array of n elements ends n - 1 past its first: ADF-3 with 4 stages prints ADF-[3 to 6].
    const int last = static_cast<int>(stages) - 1;
    return Format("%s calculator for %d stages\n\n", lagger ? "Lagger" : "Leader", stages) +
           Format("Operand 1: Array containing run time hours:               \t %s-[%d to %d]\n",
                  Name(kinds[0]).c_str(), numbers[0], static_cast<int>(numbers[0]) + last) +
           Format("Operand 2: Result of leader calulation will be stored in: \t %s-%d\n",
                  Name(kinds[1]).c_str(), numbers[1]) +
           Format("Operand 3: Array containing stage enable flags:           \t %s-[%d to %d]\n",
                  Name(kinds[2]).c_str(), numbers[2], static_cast<int>(numbers[2]) + last);
}

CLeaderCalculator::CLeaderCalculator(CWnd* parent) : CDialog(IDD_LEADER_CALC, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CLeaderCalculator::OnAccept);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CLeaderCalculator::OpenLabelsEditor);
    ON_BN_CLICKED(IDC_STAGER_UPDATE, &CLeaderCalculator::OnUpdate);
    ON_BN_CLICKED(IDC_LEADER_LAGGER, &CLeaderCalculator::OnLaggerClick);
    for (int id : std::initializer_list<int>{IDC_INSTR_NUMBER1, IDC_INSTR_NUMBER2, IDC_INSTR_NUMBER3,
                                             IDC_INSTR_NUMBER4, IDC_LEADER_STAGES})
        ON_EN_KILLFOCUS(id, &CLeaderCalculator::OnUpdate);
    for (int id : std::initializer_list<int>{IDC_INSTR_KIND1, IDC_INSTR_KIND2, IDC_INSTR_KIND3})
        ON_CBN_SELCHANGE(id, &CLeaderCalculator::OnUpdate);
}

void CLeaderCalculator::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_Text(pDX, IDC_LEADER_STAGES, m_stages);
    // Wider than the 2..8 that OnAccept demands, so a smaller count gets through the exchange and
    // is refused at OK with its own message.
    DDV_MinMaxUInt(pDX, m_stages, 0, 8);
    DDX_Check(pDX, IDC_LEADER_LAGGER, m_lagger);
}

BOOL CLeaderCalculator::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    m_stages = static_cast<UINT>(std::max(0, g_instructionExchange.p9));
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    // One stage is enough to show a stored block; OK still asks for two.
    if (m_stages >= 1 && m_stages <= 8 && m_kind[0] != kObjNone && m_kind[2] != kObjNone) {
        UpdateData(FALSE);
    } else {
        AfxMessageBox("Incorrect indexes, setting default values!");
        SetDefaultValues();
    }
    // Recovers the box from a stored block. After the defaults operand 4 is kObjNone, so the test
    // is false then.
    if (m_kind[3] == kObjKByte && m_number[3] == kLaggerConstant) {
        m_lagger = 1;
        UpdateData(FALSE);
    }
    UpdateInstructionSummary();
    UpdateData(FALSE);
    return TRUE;
}

void CLeaderCalculator::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

// Operand 4 is unused but gets number 1, since the exchange holds the numbers to 1..255. Two
// stages is the smallest count OnAccept takes.
void CLeaderCalculator::SetDefaultValues() {
    m_kind = {kObjADF, kObjResFlt, kObjADB, kObjNone};
    m_number = {1, 1, 1, 1};
    m_stages = 2;
    UpdateData(FALSE);
    UpdateInstructionSummary();
}

void CLeaderCalculator::OnUpdate() {
    UpdateInstructionSummary();
}

void CLeaderCalculator::OnLaggerClick() {
    if (UpdateData(TRUE)) UpdateInstructionSummary();
}

// A wrong result kind is reported, but the summary is still refreshed. Unreadable fields also
// return true, which keeps OnAccept from closing.
bool CLeaderCalculator::UpdateInstructionSummary() {
    if (!UpdateData(TRUE)) return true;
    bool error = false;
    if (!HoldsResult(m_kind[1])) {
        AfxMessageBox("Operand 2 to store result of leader calculation can only be:\nAO, ADF, ADI, ADB, "
                      "RES_FLT or RMT");
        error = true;
    }
    SetDlgItemText(IDC_STAGER_SUMMARY, LeaderCalculatorSummary(m_kind, m_number, m_stages, m_lagger != 0));
    return error;
}

void CLeaderCalculator::OnAccept() {
    if (!UpdateData(TRUE)) return;
    if (m_stages < 2 || m_stages > 8) {
        AfxMessageBox("Number of stages must be between 2 to 8");
        return;
    }
    if (UpdateInstructionSummary()) return;
    // Both arrays hold one element per stage: their last elements are held to
    // the same limits as their first.
    const OperandArray arrays[] = {{1, m_stages}, {3, m_stages}};
    // ADF-95 with 8 stages ends at ADF-102 and is refused, though ADF-95 alone would pass.
    if (!CheckOperandRanges(m_kind, m_number, arrays, RaisedWhileExpanded())) return;
    // The box decides operand 4 and replaces what its controls held. OnInitDialog looks for
    // exactly this pair to set the box again.
    if (m_lagger != 0) {
        m_kind[3] = kObjKByte;
        m_number[3] = kLaggerConstant;
    } else {
        m_kind[3] = kObjNone;
        m_number[3] = 1;
    }
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_stages);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
