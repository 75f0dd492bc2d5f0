#pragma once
// CProportionalStagerWithSubstages: the PROP_STAGER dialog. The instruction
// switches 1 to 8 main stages of 1 to 4 sub-stages each from a requested-stages
// input. Ten setpoints from operand 3; the outputs, hour counters, feedback
// inputs and alarms are RES_BIT runs inside 40..199, laid out one after the
// other unless the user places them.

#include <string>

#include "instructions/IndexedSetpointDialog.h"

// The option bits of the tenth setpoint.
enum StagerOption : int { kStagerHours = 1, kStagerFeedback = 2, kStagerPerSubStage = 4 };

// The parameters the summary and the automatic ranges work on.
struct StagerLayout {
    float timer = 1, mainStages = 4, subStages = 3, enable = 11, leader = 1;
    float outputBit = 40, hourBit = 40, feedbackBit = 40, alarmBit = 40;
    int options = 0; // StagerOption bits
};
int TotalStages(const StagerLayout& s);
int FeedbackCount(const StagerLayout& s);
// The hour-counter, feedback and alarm runs placed right after the outputs.
void PlaceRangesAfterOutputs(StagerLayout& s);
// Whether the four RES_BIT runs lie inside 40..199, whatever the options.
bool RangesInsideUserBits(const StagerLayout& s);
// Setpoints in ADB registers operand 3 .. + 9 that share registers with the enable run.
bool SetpointsOverlapEnables(int setpointKind, UINT firstSetpoint, const StagerLayout& s);
// The ten pieces of the summary.
std::string ProportionalStagerSummary(int setpointKind, UINT firstSetpoint, const StagerLayout& s,
                                      bool outsideRange);

class CProportionalStagerWithSubstages : public CIndexedSetpointDialog {
public:
    explicit CProportionalStagerWithSubstages(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void SetDefaultValues() override;

    StagerLayout m_layout; // 2592 .. 2605
    float m_optionValue = 0;
    int m_feedback = 1;    // 2608
    int m_manual = 0;      // 2609
    int m_hours = 1;       // 2610
    int m_perSubStage = 0; // 2611

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool CheckAndSummarize() override;
    void AfterRead() override;
};
