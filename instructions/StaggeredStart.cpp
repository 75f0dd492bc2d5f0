/*
 * Lets the user edit the setpoints of a staggered start and describes the result in words. The
 * constructor ties five fields to consecutive setpoint places, and the base class moves values
 * between them and the dialog. The mode travels through m_modeRegister, which AfterRead and
 * BeforeWrite convert to and from the radio index. CheckAndSummarize tests the entries and
 * rewrites the summary.
 */
#include "instructions/StaggeredStart.h"

#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

namespace {

constexpr UINT kSetpoints = 5;
// Five setpoints in a row from 96 end at 100.
constexpr UINT kLastFirstSetpoint = 96;
constexpr UINT kMaxStages = 40;
constexpr UINT kLastEnableRegister = 100;

// "NULL" for a kind that cannot drive the stages.
std::string OutputKindName(int kind) {
    switch (kind) {
    case kObjBO:
        return "BO";
    case kObjResBit:
        return "RES_BIT";
    case kObjResFlt:
        return "RES_FLT";
    case kObjRemote:
        return "REMT";
    default:
        return "NULL";
    }
}

} // namespace

std::string StaggeredStartSummary(const OperandKinds4& kinds, const OperandNumbers4& numbers, UINT timer,
                                  UINT stages, UINT enable) {
    // The outputs and the enable registers each take one object per stage, so a run ends at first
    // + n - 1: 8 stages from BO-1 end at BO-8.
    const int n = static_cast<int>(stages);
    std::string text = Format("Staggered stager using 5 indexed setpoints stored in %s-%d to %d\n",
                              SetpointKindName(kinds[2]).c_str(), numbers[2], numbers[2] + 4);
    text += Format("Number of stages \t\t\t%d\n", n);
    text += Format("Inter-stage timer used \t\tTMR-%d\n", timer);
    if (enable != 0)
        text += Format("Enable register for each stage \tADB-%d to %d \t(%d total)\n", enable,
                       static_cast<int>(enable) + n - 1, n);
    else
        text += "*** Enable register for each main stage is not used\n";
    text += Format("Output of each individual stage \t%s-%d to %d \t(%d total)\n",
                   OutputKindName(kinds[0]).c_str(), numbers[0], static_cast<int>(numbers[0]) + n - 1, n);
    return text;
}

CStaggeredStart::CStaggeredStart(CWnd* parent)
    : CIndexedSetpointDialog(IDD_STAGGERED_START, kSetpoints, kLastFirstSetpoint, parent) {
    ON_CBN_SELCHANGE(IDC_INSTR_KIND1, &CStaggeredStart::OnUpdate);
    // The order here is the order of the setpoints: m_timer is the first and m_modeRegister the
    // fifth. Each lambda keeps its own k but asks for the type and object when it is called, so it
    // follows a later change of operand 3.
    UINT* const fields[] = {&m_timer, &m_stages, &m_leader, &m_enable, &m_modeRegister};
    for (UINT k = 0; k < kSetpoints; ++k)
        m_registers.Add([this, k] { return RegisterObject{SetpointType(), SetpointObject(k)}; }, *fields[k]);
}

void CStaggeredStart::DoDataExchange(CDataExchange* pDX) {
    CIndexedSetpointDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STAGER_TIMER, m_timer);
    DDX_Text(pDX, IDC_STAGER_MAIN_STAGES, m_stages);
    DDX_Text(pDX, IDC_STAGER_SUB_STAGES, m_leader);
    DDX_Text(pDX, IDC_STAGER_ENABLE, m_enable);
    DDX_Radio(pDX, IDC_STAGGERED_START, m_mode);
}

BOOL CStaggeredStart::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenWithSetpoints();
    return TRUE;
}

// A register holding 0 gives -1, which leaves no radio button checked; 3 gives 2, start and stop.
void CStaggeredStart::AfterRead() {
    m_mode = static_cast<int>(m_modeRegister) - 1;
}

void CStaggeredStart::BeforeWrite() {
    m_modeRegister = static_cast<UINT>(m_mode + 1);
}

void CStaggeredStart::SetDefaultValues() {
    m_kind = {kObjBO, kObjResFlt, kObjADB, kObjBI};
    m_number = {1, 1, 1, 1};
    m_count = kSetpoints;
    m_timer = 1;
    m_stages = 8;
    m_leader = 1;
    m_enable = 0;
    m_mode = 2;
    UpdateData(FALSE);
    UpdateInstructionSummary();
}

std::vector<OperandArray> CStaggeredStart::Arrays() const {
    return {{1, m_stages}};
}

// Returns true when something is wrong. Every check runs, so several messages may follow one
// another, and the summary is written even after an error.
bool CStaggeredStart::CheckAndSummarize() {
    bool error = false;
    const auto check = [&error](bool ok, const char* text) {
        if (ok) return;
        AfxMessageBox(text);
        error = true;
    };
    check(m_timer >= 1 && m_timer <= 16, kStagerTimerText);
    check(m_stages >= 1 && m_stages <= kMaxStages, "Number of stages must be between 1 to 40");
    check(m_leader >= 1 && m_leader <= m_stages, kLeaderRangeText);
    // The last enable register is m_enable + m_stages - 1. With 8 stages, 93 is the highest first
    // register: 93 + 8 = 101 passes and the run ends at 100.
    check(m_stages + m_enable <= kLastEnableRegister + 1, kEnableRegistersText);
    UpdateData(FALSE);
    check(OutputKindName(m_kind[0]) != "NULL", "Output region must be BO, RES_BIT, RES_FLT or RMT");
    check(HoldsSetpoints(m_kind[2]), kSetpointKindText);
    check(m_number[2] >= 1 && m_number[2] <= kLastFirstSetpoint, kSetpointRangeText);
    check(m_kind[1] == kObjResFlt, kStagerResultText);
    SetDlgItemText(IDC_STAGER_SUMMARY, StaggeredStartSummary(m_kind, m_number, m_timer, m_stages, m_enable));
    return error;
}
