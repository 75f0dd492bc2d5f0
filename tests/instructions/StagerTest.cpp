// The stager dialogs: the alternate/paralleling layout texts and its accept, the
// proportional stager's automatic RES_BIT runs, overlap and summary, the leader
// calculator's summary and refusals, the staggered start's checks, and the
// setpoint registers each reads and writes.

#include <gtest/gtest.h>

#include "instructions/AlternadoSimultaneo.h"
#include "instructions/LeaderCalculator.h"
#include "instructions/ProportionalStagerWithSubstages.h"
#include "instructions/StaggeredStart.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "resources/celmora/StagerTemplates.h"
#include "sim/Controller.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Checks the stagers at two levels. The plain tests call the functions that lay out register runs
// and build the summaries, which need neither device nor dialog. The fixture tests put setpoints
// into the simulated controller, give a block to Hand, queue the expected message boxes and then
// let RunDialog play a script; this order matters because the dialog reads its block and registers
// on opening. The outcome is read from g_instructionAccepted, from Record() and from the
// registers. RunDialog's last argument is true where the dialog must still be open after the
// script.
class Stager : public InstructionDialogTest {
protected:
    // Registers ADF-1..6 of an alternate/paralleling block: 2 stages, leader 1,
    // timers 1 and 2, set point 0, band 0.
    void StoreAlterRegisters() {
        const float values[] = {2, 1, 1, 2, 0, 0};
        // Point counts from zero while register names count from one, so k = 0 fills ADF-1.
        for (int k = 0; k < 6; ++k)
            link.Device().Point(kSimADF, k).value = values[k];
    }
};

// The language argument of AlterStageLayout. It changes the operand prefixes as well as the
// wording: BI-3 is shown as EB-3 in Spanish and BO-1 as SB-1.
constexpr int kEnglish = 1;
constexpr int kSpanish = 0;

// --- alternate and paralleling: the layout ---

TEST(AlterStageLayout, DescribesTheRunsOfEachOperand) {
    // With no option set there are no input runs, and of the six reserved registers just the first
    // two are in use. The outputs follow the stage count: 2 stages from BO-1 end at BO-2.
    const AlterStageTexts fresh =
        AlterStageLayout({kObjBI, kObjBO, kObjADF, kObjAI}, {1, 1, 1, 1}, 0, 2, kEnglish);
    EXPECT_FALSE(fresh.inputsUsed);
    EXPECT_EQ(fresh.inputs, "No external feedback or enable");
    EXPECT_EQ(fresh.outputs, "BO-1..2 Stage outputs");
    EXPECT_EQ(fresh.registers, "Variables saved in ADF-1..6");
    EXPECT_EQ(fresh.labels,
              (std::array<std::string, 6>{"ADF-1", "ADF-2", "Unused", "Unused", "Unused", "Unused"}));

    // The enable run follows the feedback run: 4 stages from BI-5 give feedback 5..8 and enables
    // from 5 + 4 = 9 to 12. Feedback brings the fourth register into use, ADB-10 + 3 = ADB-13,
    // while the third stays unused.
    const AlterStageTexts both = AlterStageLayout({kObjBI, kObjResBit, kObjADB, kObjAI}, {5, 40, 10, 1},
                                                  kAlterFeedback | kAlterEnable, 4, kEnglish);
    EXPECT_TRUE(both.inputsUsed);
    EXPECT_EQ(both.inputs, "BI-5..8 Feedback, BI-9..12 External enable");
    EXPECT_EQ(both.outputs, "RES_BIT-40..43 Stage outputs");
    EXPECT_EQ(both.registers, "Variables saved in ADB-10..15\nNote: Do not forget to set up the timers.");
    EXPECT_EQ(both.labels[3], "ADB-13");
    EXPECT_EQ(both.labels[2], "Unused");

    // Without feedback the enables start at the operand itself, 3..5 for 3 stages, and the fourth
    // register goes unused. Paralleling and the analog option together bring in the third, fifth
    // and sixth.
    const AlterStageTexts paralleling =
        AlterStageLayout({kObjBI, kObjBO, kObjADI, kObjAI}, {3, 1, 20, 1},
                         kAlterParalleling | kAlterEnable | kAlterAnalog, 3, kSpanish);
    EXPECT_EQ(paralleling.inputs, "EB-3..5 Habilitar externo");
    EXPECT_EQ(paralleling.outputs, "SB-1..3 Salida de etapas");
    EXPECT_EQ(paralleling.registers,
              "Variables guardadas en ADI-20..25\nNota: No olvide dar de alta los timers.");
    EXPECT_EQ(paralleling.labels,
              (std::array<std::string, 6>{"ADI-20", "ADI-21", "ADI-22", "NoUsado", "ADI-24", "ADI-25"}));
}

// --- proportional stager: ranges and summary ---

TEST(ProportionalStagerLayout, AutomaticRunsFollowTheOutputs) {
    // The three zeros are filled in by the call: 4 x 3 outputs from 40 end at 51, so the hour bits
    // start at 52; with 4 main stages the feedback starts at 56 and the alarms at 60.
    StagerLayout s{1, 4, 3, 0, 1, 40, 0, 0, 0, kStagerHours | kStagerFeedback};
    PlaceRangesAfterOutputs(s);
    EXPECT_EQ(s.hourBit, 52.0f);
    EXPECT_EQ(s.feedbackBit, 56.0f);
    EXPECT_EQ(s.alarmBit, 60.0f);
    EXPECT_TRUE(RangesInsideUserBits(s));

    s.options = kStagerFeedback | kStagerPerSubStage; // no hour counters: feedback starts where they would
    PlaceRangesAfterOutputs(s);
    EXPECT_EQ(s.hourBit, 52.0f);
    EXPECT_EQ(s.feedbackBit, 52.0f);
    EXPECT_EQ(s.alarmBit, 64.0f) << "feedback per sub-stage: 12 bits";

    // 8 x 4 = 32 outputs from 170 reach 170 + 31 = 201, past the last user bit, 199. No option is
    // set, so the outputs alone cause this, and the summary carries the warning as its last line.
    StagerLayout wide{1, 8, 4, 0, 1, 170, 0, 0, 0, 0};
    PlaceRangesAfterOutputs(wide);
    EXPECT_FALSE(RangesInsideUserBits(wide)) << "outputs end at RES_BIT-201";
    const std::string summary = ProportionalStagerSummary(kObjADB, 1, wide, true);
    EXPECT_TRUE(
        summary.ends_with("*** The use for the RES_BIT registers from 40 to 199 is outside range ***\n"))
        << summary;

    // Bit 39 lies just under the first user bit, 40, so this layout fails at the lower end
    // although its two outputs are far from the upper one.
    StagerLayout low{1, 2, 1, 0, 1, 39, 0, 0, 0, 0};
    EXPECT_FALSE(RangesInsideUserBits(low));
}

TEST(ProportionalStagerLayout, OnlyAdbSetpointsOverlapTheEnableRegisters) {
    // Setpoints fill ten registers from the operand, and enables take one per main stage, 15 to 18
    // here. They meet when the start is at most 18 and the start plus 9 is at least 15. Counting
    // all 12 stages would stretch the enables to 26 and catch the ADB-19 case as well.
    const StagerLayout s{1, 4, 3, 15, 1, 40, 52, 56, 60, 3};
    EXPECT_TRUE(SetpointsOverlapEnables(kObjADB, 10, s));
    EXPECT_FALSE(SetpointsOverlapEnables(kObjADF, 10, s));
    EXPECT_TRUE(SetpointsOverlapEnables(kObjADB, 6, s)) << "ADB-6..15 meets ADB-15";
    EXPECT_FALSE(SetpointsOverlapEnables(kObjADB, 5, s)) << "ADB-5..14 ends before ADB-15";
    EXPECT_FALSE(SetpointsOverlapEnables(kObjADB, 19, s)) << "ADB-19.. starts after ADB-18";
    // An enable start of 0 means that no enables are used, so even setpoints from ADB-1 have
    // nothing to meet.
    const StagerLayout none{1, 4, 3, 0, 1, 40, 52, 56, 60, 3};
    EXPECT_FALSE(SetpointsOverlapEnables(kObjADB, 1, none));
}

TEST(ProportionalStagerLayout, TheSummaryOfTheDefaults) {
    const StagerLayout s{1, 4, 3, 0, 1, 40, 52, 56, 60, kStagerHours | kStagerFeedback};
    // The whole text is compared, tabs and spacing included. The alarm line goes with the feedback
    // option: it is filled here and reads NOT USED in the second summary, where that option is
    // off.
    EXPECT_EQ(ProportionalStagerSummary(kObjADB, 1, s, false),
              "Proportional stager using 10 indexed setpoints stored in ADB-1 to 10\n"
              "Number of main stages = (4), number of sub-stages = (3)\nTotal number of stages \t\t[12]\n"
              "Inter-stage timer used \t\tTMR-1\n"
              "*** Enable register for each main stage is not used\n"
              "Output of each individual stage \tRES_BIT-40 to 51 \t(12 total)\n"
              "Hour counter for each main stage \tRES_BIT-52 to 55 \t(4 total)\n"
              "Input from each stage feedback \tRES_BIT-56 to 59  \t(4 total)\n"
              "Output of each stage alarm \t\tRES_BIT-60 to 63  \t(4 total)\n"
              "    Feedback and alarm outputs are per main stage only\n");
    // Unused runs take no bits, so the three starts all stand at 42, right after the outputs 40 to
    // 41. The options, not these starts, decide that the lines read NOT USED.
    const StagerLayout bare{2, 2, 1, 20, 1, 40, 42, 42, 42, 0};
    EXPECT_EQ(ProportionalStagerSummary(kObjADF, 5, bare, false),
              "Proportional stager using 10 indexed setpoints stored in ADF-5 to 14\n"
              "Number of main stages = (2), number of sub-stages = (1)\nTotal number of stages \t\t[2]\n"
              "Inter-stage timer used \t\tTMR-2\n"
              "Enable register for each main stage \tADB-20 to 21 \t(2 total)\n"
              "Output of each individual stage \tRES_BIT-40 to 41 \t(2 total)\n"
              "Hour counter for each main stage \t** NOT USED **\n"
              "Input from each stage feedback \t** NOT USED **\n"
              "Output of each stage alarm \t\t** NOT USED **\n");
}

TEST(StagerSummaries, LeaderCalculatorAndStaggeredStart) {
    // The summary describes the run without judging it: 95 + 7 = 102 is printed although ADF ends
    // at 100. The dialog refuses such a run on accept.
    EXPECT_EQ(LeaderCalculatorSummary({kObjADF, kObjResFlt, kObjADB, kObjNone}, {95, 3, 1, 1}, 8, false),
              "Leader calculator for 8 stages\n\n"
              "Operand 1: Array containing run time hours:               \t ADF-[95 to 102]\n"
              "Operand 2: Result of leader calulation will be stored in: \t RES_FLT-3\n"
              "Operand 3: Array containing stage enable flags:           \t ADB-[1 to 8]\n");
    EXPECT_TRUE(LeaderCalculatorSummary({kObjADF, kObjResFlt, kObjADB, kObjKByte}, {1, 1, 1, 2}, 2, true)
                    .starts_with("Lagger calculator for 2 stages\n\n"));
    // The staggered start has five setpoints, so a run from ADF-96 ends at 100. The last three
    // arguments are the timer, the stage count and the first enable register.
    EXPECT_EQ(StaggeredStartSummary({kObjRemote, kObjResFlt, kObjADF, kObjBI}, {10, 1, 96, 1}, 3, 4, 61),
              "Staggered stager using 5 indexed setpoints stored in ADF-96 to 100\n"
              "Number of stages \t\t\t4\n"
              "Inter-stage timer used \t\tTMR-3\n"
              "Enable register for each stage \tADB-61 to 64 \t(4 total)\n"
              "Output of each individual stage \tREMT-10 to 13 \t(4 total)\n");
    EXPECT_TRUE(StaggeredStartSummary({kObjAI, kObjResFlt, kObjTimer, kObjBI}, {1, 1, 1, 1}, 1, 8, 0)
                    .ends_with("*** Enable register for each main stage is not used\n"
                               "Output of each individual stage \tNULL-1 to 8 \t(8 total)\n"));
}

// --- the dialogs ---

TEST_F(Stager, AlternateKeepsARefusedAcceptOpenAndWritesTheLeaderClipped) {
    StoreAlterRegisters();
    // BO-61 is refused and the dialog stays open with the edits.
    Hand(Block({kTypeAlterParall, kObjBI, 1, kObjBO, 61, kObjADF, 1, kObjAI, 1, 0}));
    // Two stages from BO-61 would need BO-61..62, past the last output, 60.
    desktop.AnswerMessageBox(IDOK, "Number for binary outputs\nBO-1..60");
    const auto refused = RunDialog<CAlternadoSimultaneo>(
        IDD_ALTER_PARALL, [](auto& s) { s.Click(IDOK); }, true); // the Cancel after it finds the dialog open
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_EQ(g_instructionAccepted, 0);

    // A leader of 6 with three stages is written as 1; the new count is warned after the writes.
    auto& device = link.Device();
    device.Point(kSimADF, 1).value = 6;
    Hand(Block({kTypeAlterParall, kObjBI, 1, kObjBO, 1, kObjADF, 1, kObjAI, 1, kAlterDown | 32}));
    desktop.AnswerMessageBox(IDOK, "ATTENTION: You have changed the operating mode or number of stages");
    RunDialog<CAlternadoSimultaneo>(
        IDD_ALTER_PARALL,
        [](auto& s) {
            // The stored 6 is shown as it is and clipped only on accept. List entry 1 stands for
            // three stages, and a leader above that count goes back to 1, not down to 3.
            s.Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_ALT_LEADER), "6"); })
                .Select(IDC_ALT_STAGES, 1)
                .Enter();
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(Record().p9, kAlterDown) << "bits 5..7 cleared, the rest unshifted";
    EXPECT_EQ(device.Point(kSimADF, 0).value, 3.0f);
    EXPECT_EQ(device.Point(kSimADF, 1).value, 1.0f);
}

TEST_F(Stager, AlternateWithoutThePortAcceptsNothing) {
    StoreAlterRegisters();
    Hand(Block({kTypeAlterParall, kObjBI, 1, kObjBO, 1, kObjADF, 1, kObjAI, 1, 0}));
    link.Device().Point(kSimADF, 0).value = 9; // no such stage count: read as failed
    desktop.AnswerMessageBox(IDOK, "Could not read from the controller: ADF-1.");
    RunDialog<CAlternadoSimultaneo>(
        IDD_ALTER_PARALL,
        [this](auto& s) {
            // The preset 2 stands in for the unreadable count. The port is closed inside the
            // script because opening the dialog still needs it; the accept is what must find it
            // gone.
            s.Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_ALT_STAGES), "2"); }).Do([this](CDialog&) {
                // The port is closed meanwhile and cannot be opened again.
                g_deviceOpenedAndOnLine = 0;
                OpenCommPort(g_portName, 0);
                link.FailOpen(true);
                desktop.AnswerMessageBox(IDOK, Tr6(kSerialPortErrorText));
            });
            s.Click(IDOK);
        },
        false);
    // Undone before the checks so that the link can be opened again whatever they report.
    link.FailOpen(false);
    EXPECT_EQ(g_instructionAccepted, 0);
    EXPECT_EQ(link.Device().Point(kSimADF, 0).value, 9.0f) << "nothing written";
}

TEST_F(Stager, ProportionalStagerChecksItsSetpointRun) {
    struct Case {
        const char* name;
        const char* setpoint; // operand 3, ADB
        int result;           // operand 2's kind
        const char* refusal;
    };
    // Ten registers from 91 end at 100, from 92 at 101. From 80 they end at 89 and run over the
    // enables 85 to 88, while 91 starts clear of them.
    const Case cases[] = {
        {"ADB-91", "91", kObjResFlt, nullptr},
        {"ADB-92", "92", kObjResFlt, "The ten indexed setpoints must lie between registers 1 and 100"},
        {"a BO result", "91", kObjBO, "The result of the stager should be stored on a RES_FLT register"},
        {"setpoints ADB-80..89 over enables ADB-85..88", "80", kObjResFlt,
         "The ten indexed setpoints and the enable registers"},
    };
    // ADB-91 .. 100 hold a sound set: timer 1, 4 x 3 stages, enables from ADB-85, leader 1, outputs from 40.
    const float values[] = {1, 4, 3, 85, 1, 40, 52, 56, 60, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew for each case, since an accepted case writes its setpoints back.
        for (int k = 0; k < 10; ++k)
            link.Device().Point(kSimADB, 90 + k).value = values[k];
        // Handed over with ADB-91 in each case so that the sound set is read on opening; the
        // case's own start is typed in after that.
        Hand(Block({kTypePropStager, kObjBI, 1, kObjResFlt, 1, kObjADB, 91, kObjAI, 1, 10}));
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        RunDialog<CProportionalStagerWithSubstages>(
            IDD_PROP_STAGER,
            [&](auto& s) {
                s.Do([&](CDialog& d) {
                     EXPECT_EQ(d.GetDlgItemText(IDC_STAGER_ENABLE), "85");
                     d.SetDlgItemText(IDC_INSTR_NUMBER3, c.setpoint);
                     static_cast<CComboBox*>(d.GetDlgItem(IDC_INSTR_KIND2))->SetCurSel(c.result);
                 }).Click(IDC_INSTR_ACCEPT);
            },
            c.refusal != nullptr);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
    }
}

TEST_F(Stager, ProportionalStagerTruncatesIntoByteRegisters) {
    // Operand kinds of 0 make the dialog fall back to its defaults after the box. These give 4 x 3
    // outputs from 40 and so the starts 52, 56 and 60.
    Hand(Block({kTypePropStager, 0, 1, 0, 1, 0, 1, 0, 1, 10}));
    desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
    RunDialog<CProportionalStagerWithSubstages>(
        IDD_PROP_STAGER,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_STAGER_HOUR_BIT), "52");
                 EXPECT_EQ(d.GetDlgItemText(IDC_STAGER_FEEDBACK_BIT), "56");
                 EXPECT_EQ(d.GetDlgItemText(IDC_STAGER_ALARM_BIT), "60");
             })
                .SetText(IDC_STAGER_TIMER, "2.9")
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(Record(), Block({kTypePropStager, kObjBI, 1, kObjResFlt, 1, kObjADB, 1, kObjAI, 1, 10}));
    // ADB registers hold whole numbers, so 2.9 is cut to 2 rather than rounded to 3.
    EXPECT_EQ(link.Device().Point(kSimADB, 0).value, 2.0f);
    // The registers follow the field order of the layout: the seventh holds the hour start and the
    // tenth the options.
    EXPECT_EQ(link.Device().Point(kSimADB, 6).value, 52.0f);
    EXPECT_EQ(link.Device().Point(kSimADB, 9).value, 3.0f);
}

TEST_F(Stager, LeaderCalculatorRefusals) {
    struct Case {
        const char* name;
        LogicBlock shown;
        std::vector<const char*> boxes; // at opening and at OK
    };
    // The last field is the stage count and sets the length of the runs: 93 + 7 = 100 fits, 95 + 7
    // = 102 does not, and 55 + 7 = 62 passes BO-60. A wrong result kind is reported twice, on
    // opening and again on accept.
    const Case cases[] = {
        {"ADF-93 with 8 stages",
         Block({kTypeLeaderCalc, kObjADF, 93, kObjResFlt, 1, kObjADB, 1, 0, 1, 8}),
         {}},
        {"1 stage",
         Block({kTypeLeaderCalc, kObjADF, 1, kObjResFlt, 1, kObjADB, 1, 0, 1, 1}),
         {"Number of stages must be between 2 to 8"}},
        {"a BI result",
         Block({kTypeLeaderCalc, kObjADF, 1, kObjBI, 1, kObjADB, 1, 0, 1, 2}),
         {"Operand 2 to store result", "Operand 2 to store result"}},
        {"ADF-95 with 8 stages",
         Block({kTypeLeaderCalc, kObjADF, 95, kObjResFlt, 1, kObjADB, 1, 0, 1, 8}),
         {"ADF-1..100"}},
        {"enables from BO-55 with 8 stages",
         Block({kTypeLeaderCalc, kObjADF, 1, kObjResFlt, 1, kObjBO, 55, 0, 1, 8}),
         {"BO-1..60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(c.shown);
        for (const char* box : c.boxes)
            desktop.AnswerMessageBox(IDOK, box);
        RunDialog<CLeaderCalculator>(
            IDD_LEADER_CALC, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, !c.boxes.empty());
        EXPECT_EQ(g_instructionAccepted, c.boxes.empty() ? 1 : 0);
        if (c.boxes.empty()) {
            EXPECT_EQ(Record(), c.shown);
        }
    }
}

TEST_F(Stager, LeaderCalculatorStoresTheModeInOperand4) {
    // KByte 2 in operand 4 marks the lagger mode; no operand, with number 1, marks the leader
    // mode. The summary follows the check box at once, before anything is accepted.
    Hand(Block({kTypeLeaderCalc, kObjADF, 1, kObjResFlt, 1, kObjADB, 1, kObjKByte, 2, 3}));
    RunDialog<CLeaderCalculator>(
        IDD_LEADER_CALC,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_TRUE(
                     d.GetDlgItemText(IDC_STAGER_SUMMARY).starts_with("Lagger calculator for 3 stages"));
             })
                .Check(IDC_LEADER_LAGGER, false)
                .Do([](CDialog& d) {
                    EXPECT_TRUE(
                        d.GetDlgItemText(IDC_STAGER_SUMMARY).starts_with("Leader calculator for 3 stages"));
                })
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(Record(), Block({kTypeLeaderCalc, kObjADF, 1, kObjResFlt, 1, kObjADB, 1, kObjNone, 1, 3}));
}

TEST_F(Stager, StaggeredStartChecks) {
    struct Case {
        const char* name;
        int setpoint; // operand 3, ADF
        const char* stages;
        const char* leader;
        const char* enable;
        std::vector<const char*> refusals; // at OK
    };
    // Five setpoints from 96 end at 100 and from 97 at 101; the refusal speaks of ten because its
    // text is the one the proportional stager gives. Forty enables from 61 end at 100, from 62 at
    // 101. Eight outputs from BO-55 end at 62, past BO-60.
    const Case cases[] = {
        {"ADF-96", 96, "8", "1", "0", {}},
        {"ADF-97", 97, "8", "1", "0", {"The ten indexed setpoints must lie between registers 1 and 100"}},
        {"40 stages, enables from 61", 1, "40", "1", "61", {}},
        {"40 stages, enables from 62", 1, "40", "1", "62", {"ADB to store enable bit"}},
        {"41 stages", 1, "41", "1", "0", {"Number of stages must be between 1 to 40"}},
        {"leader 0", 1, "8", "0", "0", {"Leader must be less or equal"}},
        {"outputs past BO-60", 1, "8", "1", "0", {"BO-1..60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(Block({kTypeStaggeredStart, 0, 1, 0, 1, 0, 1, 0, 1, 5}));
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        for (const char* refusal : c.refusals)
            desktop.AnswerMessageBox(IDOK, refusal);
        RunDialog<CStaggeredStart>(
            IDD_STAGGERED_START,
            [&](auto& s) {
                s.Select(IDC_INSTR_KIND3, kObjADF)
                    .Do([&](CDialog& d) {
                        // Typed in without leaving the fields: only OK checks them.
                        d.SetDlgItemText(IDC_INSTR_NUMBER1,
                                         c.name == std::string("outputs past BO-60") ? "55" : "1");
                        d.SetDlgItemText(IDC_INSTR_NUMBER3, std::to_string(c.setpoint));
                        d.SetDlgItemText(IDC_STAGER_MAIN_STAGES, c.stages);
                        d.SetDlgItemText(IDC_STAGER_SUB_STAGES, c.leader);
                        d.SetDlgItemText(IDC_STAGER_ENABLE, c.enable);
                    })
                    .Click(IDC_INSTR_ACCEPT);
            },
            !c.refusals.empty());
        EXPECT_EQ(g_instructionAccepted, c.refusals.empty() ? 1 : 0);
    }
}

TEST_F(Stager, AStoredModeOfZeroSelectsNothingAndWritesZero) {
    const float values[] = {2, 6, 3, 0, 0};
    for (int k = 0; k < 5; ++k)
        link.Device().Point(kSimADI, 10 + k).value = values[k];
    Hand(Block({kTypeStaggeredStart, kObjRemote, 1, kObjResFlt, 2, kObjADI, 11, kObjBI, 1, 5}));
    RunDialog<CStaggeredStart>(
        IDD_STAGGERED_START,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 // The mode field is one less than the register: 0 becomes -1, which leaves no
                 // button selected, and the accept turns it back into 0.
                 EXPECT_EQ(static_cast<CStaggeredStart&>(d).m_mode, -1);
                 EXPECT_NE(d.GetDlgItemText(IDC_STAGER_SUMMARY).find("REMT-1 to 6"), std::string::npos);
             }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(link.Device().Point(kSimADI, 14).value, 0.0f);
    EXPECT_EQ(link.Device().Point(kSimADI, 12).value, 3.0f);
}

} // namespace

namespace {

TEST_F(Stager, AlternateHoldsTheEndsOfItsArrays) {
    struct Case {
        const char* name;
        LogicBlock shown;
        const char* refusal;
    };
    const int both = kAlterFeedback | kAlterEnable;
    // Feedback and enable take 4 inputs each, so 33 + 7 = 40 fits and 34 + 7 = 41 does not;
    // feedback alone fits from 37. With neither option the input run is empty and BI-40 passes.
    // Four outputs from BO-58 end at 61.
    const Case cases[] = {
        {"feedback and enable BI-33..40, 4 stages",
         Block({kTypeAlterParall, kObjBI, 33, kObjBO, 1, kObjADF, 1, kObjAI, 1, both}), nullptr},
        {"feedback and enable BI-34..41",
         Block({kTypeAlterParall, kObjBI, 34, kObjBO, 1, kObjADF, 1, kObjAI, 1, both}), "BI-1..40"},
        {"feedback only BI-37..40",
         Block({kTypeAlterParall, kObjBI, 37, kObjBO, 1, kObjADF, 1, kObjAI, 1, kAlterFeedback}), nullptr},
        {"no inputs from BI-40", Block({kTypeAlterParall, kObjBI, 40, kObjBO, 1, kObjADF, 1, kObjAI, 1, 0}),
         nullptr},
        {"outputs BO-58..61", Block({kTypeAlterParall, kObjBI, 1, kObjBO, 58, kObjADF, 1, kObjAI, 1, 0}),
         "BO-1..60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreAlterRegisters();
        // Set after StoreAlterRegisters, which puts 2 there. The dialog takes the stage count from
        // this register and not from the block, so it decides how long the runs are.
        link.Device().Point(kSimADF, 0).value = 4;
        Hand(c.shown);
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        RunDialog<CAlternadoSimultaneo>(
            IDD_ALTER_PARALL, [](auto& s) { s.Click(IDOK); }, c.refusal != nullptr);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
    }
}

TEST_F(Stager, AnUnreadSetpointKeepsItsPresetAndIsNotWrittenBack) {
    const float values[] = {1, 4, 3, 0, 1, 40, 52, 56, 60, 3};
    for (int k = 0; k < 10; ++k)
        link.Device().Point(kSimADB, k).value = values[k];
    // Made to differ from the preset 3, so that writing the preset back would be noticed.
    link.Device().Point(kSimADB, 2).value = 2; // the sub-stages, which cannot be read
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF170202",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    Hand(Block({kTypePropStager, kObjBI, 1, kObjResFlt, 1, kObjADB, 1, kObjAI, 1, 10}));
    desktop.AnswerMessageBox(IDOK, "Could not read from the controller: ADB-3.");
    const std::size_t before = link.Frames().size();
    RunDialog<CProportionalStagerWithSubstages>(
        IDD_PROP_STAGER,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_STAGER_SUB_STAGES), "3");
             }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    int writes = 0;
    const std::vector<std::string> frames = link.Frames();
    for (std::size_t i = before; i < frames.size(); ++i) {
        if (!frames[i].starts_with(">FF27")) continue;
        ++writes;
        EXPECT_FALSE(frames[i].starts_with(">FF2702")) << "the constructor's 3 must not replace the stored 2";
    }
    // Ten setpoints less the one that was not read; the accept itself still goes through.
    EXPECT_EQ(writes, 9);
    EXPECT_EQ(link.Device().Point(kSimADB, 2).value, 2.0f);
}

} // namespace
