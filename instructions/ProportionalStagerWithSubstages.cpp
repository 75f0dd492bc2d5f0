/*
 * Edits a stager whose ten parameters are themselves kept as indexed setpoints in the registers
 * from operand 3. The free functions work on a StagerLayout alone: they count stages, place the
 * RES_BIT runs, test ranges and write the summary. The dialog copies the layout to and from
 * controls and registers, with the option bits packed into the tenth value. CheckAndSummarize
 * brings it together: it rebuilds the options from the check boxes, then places the runs unless
 * manual placement is on, then checks and describes the result. That order matters, because the
 * placement depends on the options.
 */
#include "instructions/ProportionalStagerWithSubstages.h"

#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

namespace {

constexpr UINT kSetpoints = 10;
// Ten registers from 91 end at 100.
constexpr UINT kLastFirstSetpoint = 91;
constexpr int kFirstUserBit = 40;
constexpr int kLastUserBit = 199;
constexpr int kLastEnableRegister = 100;

// The parameters are floats, as the register list exchanges them; counts and register numbers are
// converted here.
int Whole(float value) {
    return TruncateToInt(value);
}

// The last register is first + count - 1, so 12 outputs from 40 end at 51, and a run of 12 may
// start no later than 188.
bool RunInside(float first, int count) {
    return Whole(first) >= kFirstUserBit && Whole(first) + count - 1 <= kLastUserBit;
}

} // namespace

int TotalStages(const StagerLayout& s) {
    return Whole(s.mainStages * s.subStages);
}

// With 4 main stages of 3 sub-stages this gives 12 per sub-stage, otherwise 4. The count does not
// depend on the feedback option itself.
int FeedbackCount(const StagerLayout& s) {
    return (s.options & kStagerPerSubStage) ? TotalStages(s) : Whole(s.mainStages);
}

// For 12 stages from RES_BIT-40 the hour counters start at 52, the feedback of 4 main stages at 56
// and the alarms at 60. Without hour counters their run takes no room, so the feedback starts at
// 52 as well.
void PlaceRangesAfterOutputs(StagerLayout& s) {
    s.hourBit = s.outputBit + static_cast<float>(TotalStages(s));
    s.feedbackBit = s.hourBit + ((s.options & kStagerHours) ? s.mainStages : 0.0f);
    s.alarmBit = s.feedbackBit + static_cast<float>(FeedbackCount(s));
}

// The largest automatic layout, 8 main stages of 4 with feedback per sub-stage, needs 32 + 8 + 32
// + 32 = 104 bits, so its outputs can start at 96 at the latest.
bool RangesInsideUserBits(const StagerLayout& s) {
    return RunInside(s.outputBit, TotalStages(s)) && RunInside(s.hourBit, Whole(s.mainStages)) &&
           RunInside(s.feedbackBit, FeedbackCount(s)) && RunInside(s.alarmBit, FeedbackCount(s));
}

// Enable registers are ADB, so setpoints of another kind can't collide with them, and an enable of
// 0 means they are not used. Otherwise two runs overlap when each starts no later than the other
// ends: setpoints from ADB-1 reach ADB-10, so enables from 10 collide and enables from 11 do not.
bool SetpointsOverlapEnables(int setpointKind, UINT firstSetpoint, const StagerLayout& s) {
    const int enable = Whole(s.enable);
    if (setpointKind != kObjADB || enable == 0) return false;
    const int first = static_cast<int>(firstSetpoint);
    return first <= enable + Whole(s.mainStages) - 1 && enable <= first + 9;
}

// Prints the values as they stand without checking them; the caller passes in the result of the
// range test. Runs whose option is off are reported as not used, even though the layout still
// holds numbers for them.
std::string ProportionalStagerSummary(int setpointKind, UINT firstSetpoint, const StagerLayout& s,
                                      bool outsideRange) {
    const int main = Whole(s.mainStages);
    const int total = TotalStages(s);
    const int feedback = FeedbackCount(s);
    std::string text = Format("Proportional stager using 10 indexed setpoints stored in %s-%d to %d\n",
                              SetpointKindName(setpointKind).c_str(), firstSetpoint, firstSetpoint + 9);
    text +=
        Format("Number of main stages = (%d), number of sub-stages = (%d)\nTotal number of stages \t\t[%d]\n",
               main, Whole(s.subStages), total);
    text += Format("Inter-stage timer used \t\tTMR-%d\n", Whole(s.timer));
    const int enable = Whole(s.enable);
    if (enable != 0)
        text += Format("Enable register for each main stage \tADB-%d to %d \t(%d total)\n", enable,
                       enable + main - 1, main);
    else
        text += "*** Enable register for each main stage is not used\n";
    const int output = Whole(s.outputBit);
    text += Format("Output of each individual stage \tRES_BIT-%d to %d \t(%d total)\n", output,
                   output + total - 1, total);
    if (s.options & kStagerHours) {
        const int hour = Whole(s.hourBit);
        text += Format("Hour counter for each main stage \tRES_BIT-%d to %d \t(%d total)\n", hour,
                       hour + main - 1, main);
    } else {
        text += "Hour counter for each main stage \t** NOT USED **\n";
    }
    if (s.options & kStagerFeedback) {
        const int input = Whole(s.feedbackBit);
        const int alarm = Whole(s.alarmBit);
        text += Format("Input from each stage feedback \tRES_BIT-%d to %d  \t(%d total)\n", input,
                       input + feedback - 1, feedback);
        text += Format("Output of each stage alarm \t\tRES_BIT-%d to %d  \t(%d total)\n", alarm,
                       alarm + feedback - 1, feedback);
        text += (s.options & kStagerPerSubStage)
                    ? "*** Each individual sub-stage has feedback and alarm output\n"
                    : "    Feedback and alarm outputs are per main stage only\n";
    } else {
        text += "Input from each stage feedback \t** NOT USED **\n";
        text += "Output of each stage alarm \t\t** NOT USED **\n";
    }
    if (outsideRange) text += "*** The use for the RES_BIT registers from 40 to 199 is outside range ***\n";
    return text;
}

CProportionalStagerWithSubstages::CProportionalStagerWithSubstages(CWnd* parent)
    : CIndexedSetpointDialog(IDD_PROP_STAGER, kSetpoints, kLastFirstSetpoint, parent) {
    for (int id : std::initializer_list<int>{IDC_STAGER_LEADER, IDC_STAGER_OUTPUT_BIT, IDC_STAGER_HOUR_BIT,
                                             IDC_STAGER_FEEDBACK_BIT, IDC_STAGER_ALARM_BIT})
        ON_EN_KILLFOCUS(id, &CProportionalStagerWithSubstages::OnUpdate);
    for (int id : std::initializer_list<int>{IDC_STAGER_FEEDBACK, IDC_STAGER_MANUAL, IDC_STAGER_HOURS,
                                             IDC_STAGER_PER_SUB_STAGE})
        ON_BN_CLICKED(id, &CProportionalStagerWithSubstages::OnUpdate);
    StagerLayout& s = m_layout;
    // The order here is the register order: the first setpoint is the timer, the tenth the
    // options. Changing it would make stored instructions read back into the wrong fields.
    float* const fields[] = {&s.timer,     &s.mainStages, &s.subStages,   &s.enable,   &s.leader,
                             &s.outputBit, &s.hourBit,    &s.feedbackBit, &s.alarmBit, &m_optionValue};
    // The location is computed on each call, so it follows operand 3. The local array only holds
    // pointers to members, which outlive the constructor.
    for (UINT k = 0; k < kSetpoints; ++k)
        m_registers.Add([this, k] { return RegisterObject{SetpointType(), SetpointObject(k)}; }, *fields[k]);
}

void CProportionalStagerWithSubstages::DoDataExchange(CDataExchange* pDX) {
    CIndexedSetpointDialog::DoDataExchange(pDX);
    StagerLayout& s = m_layout;
    const std::pair<int, float*> edits[] = {
        {IDC_STAGER_TIMER, &s.timer},          {IDC_STAGER_MAIN_STAGES, &s.mainStages},
        {IDC_STAGER_SUB_STAGES, &s.subStages}, {IDC_STAGER_ENABLE, &s.enable},
        {IDC_STAGER_LEADER, &s.leader},        {IDC_STAGER_OUTPUT_BIT, &s.outputBit},
        {IDC_STAGER_HOUR_BIT, &s.hourBit},     {IDC_STAGER_FEEDBACK_BIT, &s.feedbackBit},
        {IDC_STAGER_ALARM_BIT, &s.alarmBit},
    };
    for (const auto& [id, field] : edits)
        DDX_Text(pDX, id, *field);
    // The option value has no control of its own; CheckAndSummarize builds it from three of these
    // boxes. The manual box is not part of it.
    DDX_Check(pDX, IDC_STAGER_FEEDBACK, m_feedback);
    DDX_Check(pDX, IDC_STAGER_MANUAL, m_manual);
    DDX_Check(pDX, IDC_STAGER_HOURS, m_hours);
    DDX_Check(pDX, IDC_STAGER_PER_SUB_STAGE, m_perSubStage);
}

BOOL CProportionalStagerWithSubstages::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenWithSetpoints();
    return TRUE;
}

void CProportionalStagerWithSubstages::AfterRead() {
    // Only the low eight bits count. A stored 3 ticks hours and feedback and leaves the
    // per-sub-stage box clear.
    const int options = Whole(m_optionValue) & 0xFF;
    m_hours = (options & kStagerHours) ? 1 : 0;
    m_feedback = (options & kStagerFeedback) ? 1 : 0;
    m_perSubStage = (options & kStagerPerSubStage) ? 1 : 0;
}

void CProportionalStagerWithSubstages::SetDefaultValues() {
    m_kind = {kObjBI, kObjResFlt, kObjADB, kObjAI};
    m_number = {1, 1, 1, 1};
    m_count = kSetpoints;
    // With automatic placement, CheckAndSummarize replaces the last three bit positions with 52,
    // 56 and 60. The manual setting is left as it was.
    m_layout = {1, 4, 3, 0, 1, 40, 44, 56, 68, kStagerHours | kStagerFeedback};
    m_optionValue = 3;
    m_hours = 1;
    m_feedback = 1;
    m_perSubStage = 0;
    UpdateData(FALSE);
    UpdateInstructionSummary();
}

// Returns true when something is wrong. Failed checks don't stop it, so several messages may
// appear in turn, and the summary is still written from the values as they are.
bool CProportionalStagerWithSubstages::CheckAndSummarize() {
    StagerLayout& s = m_layout;
    bool error = false;
    const auto check = [&error](bool ok, const char* text) {
        if (ok) return;
        AfxMessageBox(text);
        error = true;
    };
    const int main = Whole(s.mainStages);
    check(main >= 1 && main <= 8, "Number of main stages must be between 1 to 8");
    check(Whole(s.leader) >= 1 && Whole(s.leader) <= main, kLeaderRangeText);
    check(Whole(s.subStages) >= 1 && Whole(s.subStages) <= 4, "Number of sub stages must be between 1 to 4");
    UpdateData(FALSE);
    // Has to be done before PlaceRangesAfterOutputs, which looks at the hour and per-sub-stage
    // bits.
    s.options = m_hours * kStagerHours + m_feedback * kStagerFeedback + m_perSubStage * kStagerPerSubStage;
    m_optionValue = static_cast<float>(s.options);
    // Computed positions are locked against editing; in manual mode a position can be edited only
    // while its option is on.
    if (m_manual == 0) {
        PlaceRangesAfterOutputs(s);
        for (int id :
             std::initializer_list<int>{IDC_STAGER_HOUR_BIT, IDC_STAGER_FEEDBACK_BIT, IDC_STAGER_ALARM_BIT})
            EnableControl(*this, id, false);
    } else {
        EnableControl(*this, IDC_STAGER_HOUR_BIT, m_hours != 0);
        EnableControl(*this, IDC_STAGER_FEEDBACK_BIT, m_feedback != 0);
        EnableControl(*this, IDC_STAGER_ALARM_BIT, m_feedback != 0);
    }
    // Shows the positions just computed.
    UpdateData(FALSE);
    check(HoldsSetpoints(m_kind[2]), kSetpointKindText);
    check(m_number[2] >= 1 && m_number[2] <= kLastFirstSetpoint, kSetpointRangeText);
    check(!SetpointsOverlapEnables(m_kind[2], m_number[2], s),
          "The ten indexed setpoints and the enable registers for main stages overlap");
    check(m_kind[1] == kObjResFlt, kStagerResultText);
    check(Whole(s.timer) >= 1 && Whole(s.timer) <= 16, kStagerTimerText);
    // Four main stages may have enables from ADB-97 at the latest, ending at 100. An unused enable
    // of 0 passes.
    check(Whole(s.enable) + main - 1 <= kLastEnableRegister, kEnableRegistersText);
    // Kept apart from the other checks because the summary needs the result too.
    const bool outside = !RangesInsideUserBits(s);
    if (outside)
        AfxMessageBox(
            "RES_BITs ranges for output bits for use in this instruction must be between 40 and 199");
    SetDlgItemText(IDC_STAGER_SUMMARY, ProportionalStagerSummary(m_kind[2], m_number[2], s, outside));
    SetDlgItemText(IDC_STAGER_SETPOINTS_TEXT,
                   Format("# of indexed setpoints (%s-%d to %d)", SetpointKindName(m_kind[2]).c_str(),
                          m_number[2], static_cast<int>(m_number[2] + m_count) - 1));
    return error || outside;
}
