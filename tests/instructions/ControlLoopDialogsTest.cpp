// The dialogs whose parameters live in controller registers beside the block:
// proportional control (a pair and a triple from two operands), PID (ten ADF
// registers) and the AHU stage (six registers). Their wire addressing, their
// accept checks, and their reads and writes against tq8sim.

#include <gtest/gtest.h>

#include "instructions/ControlEtapaUMAyUP.h"
#include "instructions/PIDwithStages.h"
#include "instructions/ProportionalControl.h"
#include "resources/celmora/PlcPictures.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Gives the dialog tests direct access to the registers of the simulated controller and a view of
// the point writes it gets. A test seeds registers through Object, hands a block over, calls
// MarkWrites and plays a script on the dialog; PointWrites then returns what arrived after the
// mark. The mark has to come after an earlier pass and before the dialog runs, or old writes are
// counted again.
class ControlLoop : public InstructionDialogTest {
protected:
    using InstructionDialogTest::InstructionDialogTest;
    // Returns a reference, so the same call seeds a register before the dialog opens and reads it
    // back afterwards. The index is one below the operand's number: ADF-10 is Object(kSimADF, 9).
    float& Object(int type, int zeroBased) { return link.Device().Point(type, zeroBased).value; }
    // Point writes the controller received since MarkFrames, without checksum.
    std::vector<std::string> PointWrites() const {
        std::vector<std::string> found;
        const std::vector<std::string> frames = link.Frames();
        // The command starts at position 3, after '>FF', so '>FF2500...' is kept as a point write.
        // '2E' also starts with 2 but writes a logic block and is left out. compare throws on a
        // frame of fewer than three characters.
        for (std::size_t i = mark_; i < frames.size(); ++i)
            if (frames[i].compare(3, 1, "2") == 0 && frames[i].compare(3, 2, "2E") != 0)
                found.push_back(frames[i].substr(0, frames[i].size() - 3));
        return found;
    }
    void MarkWrites() { mark_ = link.Frames().size(); }
    // A PID's stored index R and stage count in its registers from ADF-n.
    void StorePidRegisters(int n = 1) {
        // The offsets are zero-based from the first register of the group: with n = 1, R goes to
        // object 5 (ADF-6) and the stage count to object 7 (ADF-8). Both must be in range, since
        // the accept checks refuse 0 stages.
        Object(kSimADF, n + 4) = 4;
        Object(kSimADF, n + 6) = 1;
    }
    // Makes the simulator answer frames that start with the prefix with an NReply. repeat keeps
    // the fault in place after its first match, so a second attempt would fail as well.
    void FailFrame(const std::string& prefix) {
        link.Site().AddFault(
            {.match = FaultMatch::Prefix, .text = prefix, .kind = FaultKind::NReply, .code = "10", .repeat = true});
    }

private:
    std::size_t mark_ = 0;
};

// KeptRegister turns a one-based operand number plus an offset into a zero-based object. RES_FLT
// registers are addressed as ADF objects: RES_FLT-n is object 99 + n, so RES_FLT-30 with offset 5
// is 30 + 5 + 99 = 134. Numbers out of range and the kinds AI and BO give -1.
TEST(KeptRegister, OperandKindAndNumberToWireObject) {
    struct Case {
        int kind;
        unsigned number;
        int offset;
        RegisterObject expected;
    };
    const Case cases[] = {
        {kObjADF, 1, 0, {kObjADF, 0}},      {kObjADI, 100, 0, {kObjADI, 99}}, {kObjADB, 7, 2, {kObjADB, 8}},
        {kObjResFlt, 5, 0, {kObjADF, 104}}, {kObjResFlt, 5, 1, {kObjADF, 105}},
        {kObjResFlt, 30, 5, {kObjADF, 134}}, {kObjResFlt, 40, 0, {kObjADF, 139}},
        {kObjResFlt, 41, 0, {0, -1}},       {kObjADF, 101, 0, {0, -1}},       {kObjADF, 0, 0, {0, -1}},
        {kObjAI, 1, 0, {0, -1}},            {kObjBO, 3, 1, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "-" << c.number << "+" << c.offset);
        const RegisterObject o = KeptRegister(c.kind, c.number, c.offset);
        EXPECT_EQ(o.number, c.expected.number);
        if (c.expected.number >= 0) {
            EXPECT_EQ(o.type, c.expected.type);
        }
    }
}

TEST(PidSummary, TextsForEachSetPointAndOutput) {
    struct Case {
        bool fixed, scaled;
        const char* note;
        const char* third;
        const char* fourth;
    };
    // With R = 4 the PID takes RES_FLT-4 to 7. The third, R + 2 = 6, holds a variable setpoint and
    // is free when the setpoint is fixed; the fourth, R + 3 = 7, holds the scaled output and is
    // free without scaling.
    const Case cases[] = {
        {true, true, "\n*** RES_FLT-6 is not used", "--free-- (using fixed setpoint)", "PID scaled output"},
        {true, false, "\n*** RES_FLT-6 and 7 are not used", "--free-- (using fixed setpoint)",
         "--free-- (no PID scaled output)"},
        {false, false, "\n*** RES_FLT-7 is not used", "Variable setpoint", "--free-- (no PID scaled output)"},
        {false, true, "", "Variable setpoint", "PID scaled output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixed << c.scaled);
        // The fixed setpoint is the tenth register. From ADF-3 the group ends at 3 + 10 - 1 = 12
        // with it and at 11 without it.
        const UINT count = c.fixed ? 10 : 9;
        const PidSummary s = DescribePid(count, 3, 4, c.fixed, c.scaled);
        EXPECT_EQ(s.functionality,
                  std::string("PID using ") + (c.fixed ? "10" : "9") + " indexed setpoints stored in ADF-3 to " +
                      (c.fixed ? "12" : "11") + "\nFor temporary registers uses RES_FLT-4 to 7" + c.note +
                      "\nSetpoint is a " + (c.fixed ? "fixed value (ADF)" : "variable (RES_FLT)") + "\n" +
                      (c.scaled ? "PID has standard limited + scaled output" : "PID has only a standard limited output"));
        EXPECT_EQ(s.working, std::string("RES_FLT-4:\tIntegral\nRES_FLT-5:\tPrev. error\nRES_FLT-6:\t") + c.third +
                                 "\nRES_FLT-7:\t" + c.fourth);
        EXPECT_EQ(s.setpoints, std::string("# of indexed setpoints (ADF-3 to ") + (c.fixed ? "12)" : "11)"));
    }
}

// --- proportional control ---

TEST_F(ControlLoop, ANewProportionalBlockReadsItsFiveDefaultRegisters) {
    for (int k = 0; k < 5; ++k)
        Object(kSimADF, k) = 10.0f + static_cast<float>(k);
    // Operands of kind 0 and number 0 are not valid, so the dialog says so and puts in its
    // defaults before it reads the registers.
    Hand(Block({kTypePropControl, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
    desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
    RunDialog<CProportionalControl>(
        IDD_PROPORTIONAL,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_SP), "10");
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_INT), "14");
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_SP_NAME), "ADF-1");
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_INT_NAME), "ADF-5");
             }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    // The default groups adjoin without overlapping: the pair takes ADF-1 and 2, the triple ADF-3
    // to 5. The last field, 7, is kept from the block handed over.
    EXPECT_EQ(Record(), Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjADF, 3, kObjAO, 1, 7}));
}

TEST_F(ControlLoop, AResFltPairIsReadAndWrittenAsAdfObjects) {
    Object(kSimADF, 104) = 21.5f;
    Object(kSimADF, 105) = 3.0f;
    Hand(Block({kTypePropControl, kObjAI, 1, kObjResFlt, 5, kObjADF, 3, kObjAO, 1, 0}));
    MarkWrites();
    RunDialog<CProportionalControl>(
        IDD_PROPORTIONAL,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_SP), "21.5");
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_SP_NAME), "R_F-5");
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_PB_NAME), "R_F-6");
             })
                .SetText(IDC_PROP_SP, "22")
                .SetText(IDC_PROP_PB, "4")
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(Object(kSimResFlt, 4), 22.0f) << "RES_FLT-5 is ADF object 104";
    EXPECT_EQ(Object(kSimADF, 105), 4.0f);
    const auto writes = PointWrites();
    // The pair comes first and the triple follows, which makes 2 + 3 writes. Hex 68 and 69 are
    // objects 104 and 105.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].substr(0, 7), ">FF2568");
    EXPECT_EQ(writes[1].substr(0, 7), ">FF2569");
}

// Checks the accept limits from both sides. A group is refused when its last register leaves the
// range, even if its first is valid: the pair needs n + 1 and the triple n + 2 to exist.
TEST_F(ControlLoop, ProportionalAcceptChecks) {
    struct Case {
        const char* name;
        LogicBlock block;
        bool dualCore;
        const char* refusal; // nullptr: accepted
    };
    // ADF-100 fails as a pair because it would end at 101, while ADF-99 ends at 100. For the
    // triple, RES_FLT-39 would end at 41 and RES_FLT-38 ends at 40. The dual core flag lets the
    // input be RES_FLT-200, but the output stays limited to 40.
    const Case cases[] = {
        {"BO output", Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjADF, 3, kObjBO, 1, 0}), false,
         "Operand 4 should be: Analog outout 1..10 or RES_FLT-1..40"},
        {"RES_FLT-200 input on dual core", Block({kTypePropControl, kObjResFlt, 200, kObjADF, 1, kObjADF, 3, kObjAO, 1, 0}),
         true, nullptr},
        {"RES_FLT-200 input on one core",
         Block({kTypePropControl, kObjResFlt, 200, kObjADF, 1, kObjADF, 3, kObjAO, 1, 0}), false,
         "Number for results of type float\nRES_FLT-1..40"},
        {"RES_FLT-41 output", Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjADF, 3, kObjResFlt, 41, 0}), true,
         "Number for results of type float\nRES_FLT-1..40"},
        {"pair at ADF-100", Block({kTypePropControl, kObjAI, 1, kObjADF, 100, kObjADF, 3, kObjAO, 1, 0}), false,
         "Number for data\nADF-1..100\nADI-1..100\nADB-1..100"},
        {"pair at ADF-99", Block({kTypePropControl, kObjAI, 1, kObjADF, 99, kObjADF, 3, kObjAO, 1, 0}), false, nullptr},
        {"triple at RES_FLT-39", Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjResFlt, 39, kObjAO, 1, 0}), false,
         "Number for results of type float\nRES_FLT-1..40"},
        {"triple at RES_FLT-38", Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjResFlt, 38, kObjAO, 1, 0}), false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({.dualCore = c.dualCore});
        Hand(c.block);
        if (c.refusal != nullptr) desktop.AnswerMessageBox(IDOK, c.refusal);
        const auto texts = RunDialog<CProportionalControl>(
            IDD_PROPORTIONAL, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, c.refusal != nullptr);
        EXPECT_EQ(g_instructionAccepted, c.refusal == nullptr ? 1 : 0);
        if (c.refusal != nullptr) {
            EXPECT_EQ(texts, std::vector<std::string>{c.refusal});
        }
    }
}

// An operand of a kind that has no registers does not block the accept. The dialog shows the
// allowed kinds, leaves the pair out, and still writes the triple and takes the block.
TEST_F(ControlLoop, AnOperandWithoutRegistersSaysTheAllowedKindsAndWritesNone) {
    Hand(Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjADF, 3, kObjAO, 1, 0}));
    MarkWrites();
    desktop.AnswerMessageBox(IDOK, "Allowed types for this operand:");
    const auto texts = RunDialog<CProportionalControl>(
        IDD_PROPORTIONAL,
        [](auto& s) {
            s.Select(IDC_INSTR_KIND2, kObjBI).SetText(IDC_INSTR_NUMBER2, "2").Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_PROP_PB_NAME), "Error");
             }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Allowed types for this operand:\nADF-1..100\nADI-1..100\nADB-1..100\nR_F-1..40"});
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(PointWrites().size(), 3u) << "only the triple";
}

TEST_F(ControlLoop, EnterEndsTheProportionalDialogWithoutAccepting) {
    Hand(Block({kTypePropControl, kObjAI, 1, kObjADF, 1, kObjADF, 3, kObjAO, 1, 0}));
    MarkWrites();
    RunDialog<CProportionalControl>(IDD_PROPORTIONAL, [](auto& s) { s.Focus(IDC_PROP_SP).Enter(); }, false);
    EXPECT_EQ(g_instructionAccepted, 0);
    EXPECT_TRUE(PointWrites().empty());
}

// --- PID ---

TEST_F(ControlLoop, ANewPidWritesItsTenDefaultsInOrder) {
    // Both passes open with the fixed setpoint on and ten registers. Clearing the box drops the
    // tenth register, so the second pass writes nine and stores 9 as the last field of the block.
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        Hand(Block({kTypePid, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        MarkWrites();
        RunDialog<CPIDwithStages>(
            IDD_PID,
            [&](auto& s) {
                s.Do([](CDialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(IDC_PID_WORKING).substr(0, 10), "RES_FLT-4:");
                    EXPECT_NE(d.GetDlgItemText(IDC_PID_SUMMARY).find("10 indexed setpoints stored in ADF-1 to 10"),
                              std::string::npos);
                });
                if (!fixed) s.Check(IDC_PID_FIXED_SP_BOX, false);
                s.Click(IDC_INSTR_ACCEPT);
            },
            false);
        EXPECT_EQ(g_instructionAccepted, 1);
        EXPECT_EQ(Record(), Block({kTypePid, kObjResFlt, 1, kObjResFlt, 2, kObjADF, 1, kObjResFlt, 3, fixed ? 10 : 9}));
        const auto writes = PointWrites();
        ASSERT_EQ(writes.size(), fixed ? 10u : 9u);
        // The first frame is compared whole and so fixes the value as well as the address; the
        // loop then checks that the object numbers rise from 00 without a gap.
        EXPECT_EQ(writes[0], ">FF2500399D4952");
        for (std::size_t k = 0; k < writes.size(); ++k)
            EXPECT_EQ(writes[k].substr(0, 7), Format(">FF25%02X", static_cast<int>(k)));
    }
}

// The registers are written one at a time from ADF-1, and the first failure ends the sequence.
// Object 4 is ADF-5, the 'p-5' of the message. A count of five also means that the failed write is
// not repeated.
TEST_F(ControlLoop, AFailedPidWriteStopsThereAndAcceptsNothing) {
    StorePidRegisters();
    FailFrame(">FF2504");
    Hand(Block({kTypePid, kObjResFlt, 1, kObjResFlt, 2, kObjADF, 1, kObjResFlt, 3, 10}));
    desktop.AnswerMessageBox(IDOK, "Error writing p-5");
    MarkWrites();
    CPIDwithStages dialog;
    desktop.When(IDD_PID).Click(IDC_INSTR_ACCEPT);
    dialog.DoModal();
    EXPECT_EQ(g_instructionAccepted, 0);
    EXPECT_EQ(PointWrites().size(), 5u) << "four written and the failed fifth";
}

TEST_F(ControlLoop, PidAcceptChecks) {
    struct Case {
        const char* name;
        LogicBlock block;
        bool dualCore;
        std::function<void(ScriptedDesktop::Script&)> steps;
        const char* refusal;
    };
    const LogicBlock base = Block({kTypePid, kObjResFlt, 1, kObjResFlt, 2, kObjADF, 1, kObjResFlt, 3, 10});
    // The PID uses four registers from R. R = 38 would reach 38 + 3 = 41, one past the single-core
    // limit of 40, but is well inside 255 on dual core.
    const char* const index = "Index to ** RES_FLT indexed registers exceeds range 1..40\n or 1..255 for dual core or "
                              "expanded points.";
    const auto withIndex = [](const char* r) { return [r](auto& s) { s.SetText(IDC_PID_INDEX, r); }; };
    const auto withStages = [](const char* n) { return [n](auto& s) { s.SetText(IDC_PID_STAGES, n); }; };
    const auto nothing = [](auto&) {};
    // ADF-92 plus nine more registers would end at 101. Without the fixed setpoint the group is
    // nine long and ends at 92 + 8 = 100, which is accepted.
    LogicBlock adf92 = base;
    adf92.p6 = 92;
    LogicBlock same = base;
    same.p4 = 1;
    const Case cases[] = {
        {"R = 38 on one core", base, false, withIndex("38"), index},
        {"R = 38 on dual core", base, true, withIndex("38"), nullptr},
        {"operand 1 = operand 2", same, false, nothing, "Operand 1 and operand 2 can't be the same register"},
        {"ADF-92 with fixed SP", adf92, false, nothing, "Operand 3 range must be between ADF-1 and ADF-91"},
        {"ADF-92 without fixed SP", adf92, false, [](auto& s) { s.Check(IDC_PID_FIXED_SP_BOX, false); }, nullptr},
        {"stages 0", base, false, withStages("0"), "Number of stages mus be between 1 and 100"},
        {"stages 101", base, false, withStages("101"), "Number of stages mus be between 1 and 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({.dualCore = c.dualCore});
        // Stored again for each case at the group's own first register, since an accepted case
        // writes its values into the controller and the next one would open on them.
        StorePidRegisters(c.block.p6);
        Hand(c.block);
        if (c.refusal != nullptr) desktop.AnswerMessageBox(IDOK, c.refusal);
        const auto texts = RunDialog<CPIDwithStages>(
            IDD_PID,
            [&](auto& s) {
                c.steps(s);
                s.Click(IDC_INSTR_ACCEPT);
            },
            c.refusal != nullptr);
        EXPECT_EQ(g_instructionAccepted, c.refusal == nullptr ? 1 : 0);
        if (c.refusal != nullptr) {
            EXPECT_EQ(texts.back(), c.refusal);
        }
    }
}

// Follows what the two boxes do to the other fields. Clearing the scale box sets the scale to 0
// and disables the field, and checking it again puts in 1. Checking the setpoint box raises the
// count from 9 to 10.
TEST_F(ControlLoop, PidToggles) {
    StorePidRegisters(3);
    // The group starts at ADF-3, zero-based 2, and the scale is its seventh register: object 8,
    // between R at object 7 and the stage count at object 9.
    Object(kSimADF, 2 + 6) = 2.5f; // output scale
    Hand(Block({kTypePid, kObjResFlt, 1, kObjResFlt, 2, kObjADF, 3, kObjResFlt, 3, 4})); // count 4 opens as 9
    RunDialog<CPIDwithStages>(
        IDD_PID,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_PID_COUNT), "9");
                 EXPECT_EQ(d.IsDlgButtonChecked(IDC_PID_FIXED_SP_BOX), 0u);
                 EXPECT_EQ(d.GetDlgItemText(IDC_PID_SCALE), "2.5");
             })
                .Check(IDC_PID_SCALE_BOX, false)
                .Do([](CDialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(IDC_PID_SCALE), "0");
                    EXPECT_FALSE(d.GetDlgItemText(IDC_PID_WORKING).find("--free-- (no PID scaled output)") ==
                                 std::string::npos);
                    EXPECT_EQ(d.GetDlgItem(IDC_PID_SCALE)->IsWindowEnabled(), 0);
                })
                .Check(IDC_PID_SCALE_BOX, true)
                .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PID_SCALE), "1"); }) // not the 2.5 before
                .Check(IDC_PID_FIXED_SP_BOX, true)
                .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PID_COUNT), "10"); });
        },
        true);
}

// Passes 2200 as the firmware number, for which the AHU dialog shows a version notice after OK.
class OldAhuFirmware : public ControlLoop {
protected:
    OldAhuFirmware() : ControlLoop(2200) {}
};

// The register check runs while the notice is open, which is what proves the order: ADF-10 already
// holds 19 before the notice is closed. Closing it does not undo the accept.
TEST_F(OldAhuFirmware, TheNoticeComesAfterTheWritesAndTheBlockIsStillTaken) {
    Hand(Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjADF, 10, kObjAI, 1, 0}));
    desktop.When(IDD_AHU_STAGE)
        .SetText(IDC_AHU_SP, "19")
        .Click(IDOK)
        .When(IDD_VERSION_ID)
        .Do([this](CDialog&) { EXPECT_EQ(Object(kSimADF, 9), 19.0f); })
        .Click(IDOK);
    CControlEtapaUMAyUP dialog;
    dialog.DoModal();
    EXPECT_EQ(g_instructionAccepted, 1);
    const std::vector<int>& opened = desktop.OpenedDialogs();
    EXPECT_NE(std::find(opened.begin(), opened.end(), IDD_VERSION_ID), opened.end());
}

// --- AHU stage ---

TEST_F(ControlLoop, AnAhuStageAtResFlt30WritesAdfObjects129To134) {
    // RES_FLT-30 is object 129, so the six registers are 129 to 134 and the OFF and ON timers are
    // the third and fourth. An OFF timer of 20 shows as 'NoUsado' and is written back as 0; an ON
    // timer of 3.7 is written back as the whole number 3.
    Object(kSimADF, 131) = 20.0f; // OFF timer past 16: not used
    Object(kSimADF, 132) = 3.7f;  // ON timer 3
    Hand(Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjResFlt, 30, kObjAI, 1, 0}));
    MarkWrites();
    for (int shown = 0; shown < 2; ++shown) // the battery warning, at opening and at OK
        desktop.AnswerMessageBox(IDOK, "Note that the RES_FLT option should only be used");
    RunDialog<CControlEtapaUMAyUP>(
        IDD_AHU_STAGE,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_AHU_MAP + 1), "RES_FLT-30");
                 EXPECT_EQ(d.GetDlgItemText(IDC_AHU_MAP + 3), "NoUsado");
                 EXPECT_EQ(d.GetDlgItemText(IDC_AHU_MAP + 4), "RES_FLT-33");
             })
                .SetText(IDC_AHU_SP, "21")
                .Click(IDOK);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(Record().p9, 0);
    const auto writes = PointWrites();
    ASSERT_EQ(writes.size(), 6u);
    for (std::size_t k = 0; k < writes.size(); ++k)
        EXPECT_EQ(writes[k].substr(0, 7), Format(">FF25%02X", 129 + static_cast<int>(k)));
    EXPECT_EQ(Object(kSimResFlt, 29), 21.0f);
    EXPECT_EQ(Object(kSimADF, 131), 0.0f);
    EXPECT_EQ(Object(kSimADF, 132), 3.0f);
}

// The stage needs six registers in a row, so the last valid start is 40 - 5 = 35 for RES_FLT and
// 100 - 5 = 95 for ADF and ADI.
TEST_F(ControlLoop, AhuStageRefusals) {
    const std::pair<LogicBlock, const char*> cases[] = {
        {Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjResFlt, 36, kObjAI, 1, 0}),
         "Operand 3 uses 6 RES_FLT so it must be <= RES_FLT-35"},
        {Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjADF, 96, kObjAI, 1, 0}),
         "Operand 3 uses 6 registers so it must be <= ADF-95"},
        {Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjADI, 100, kObjAI, 1, 0}),
         "Operand 3 uses 6 registers so it must be <= ADI-95"},
        {Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjBI, 3, kObjAI, 1, 0}), nullptr}, // the kinds message only
    };
    for (const auto& [block, refusal] : cases) {
        SCOPED_TRACE(block.p6);
        Hand(block);
        MarkWrites();
        const bool resFlt = block.p5 == kObjResFlt;
        // The kinds (or, for RES_FLT, the battery warning) are said at opening and again at OK.
        if (resFlt || refusal == nullptr) {
            desktop.AnswerMessageBox(IDOK, "The types allowed for operand 3:");
            desktop.AnswerMessageBox(IDOK, "The types allowed for operand 3:");
        }
        // A BI operand has no refusal of its own: the repeated message about the kinds is what
        // stops it, so that is its last text.
        if (refusal != nullptr) desktop.AnswerMessageBox(IDOK, refusal);
        const auto texts =
            RunDialog<CControlEtapaUMAyUP>(IDD_AHU_STAGE, [](auto& s) { s.Click(IDOK); }, true);
        EXPECT_EQ(g_instructionAccepted, 0);
        EXPECT_TRUE(PointWrites().empty());
        ASSERT_FALSE(texts.empty());
        if (refusal != nullptr)
            EXPECT_EQ(texts.back(), refusal);
        else
            EXPECT_TRUE(texts.back().starts_with("The types allowed for operand 3:"));
    }
}

// The second argument gives a link whose port does not open, so neither the reads at opening nor
// the writes at OK reach the controller.
class AhuWithoutPort : public ControlLoop {
protected:
    AhuWithoutPort() : ControlLoop(2790, true) {}
};

// OK is clicked, but the dialog returns IDCANCEL, so the caller sees the same result as for a
// cancelled dialog. ADF-10 staying at 0 shows that the 21 typed in was not written.
TEST_F(AhuWithoutPort, APortThatDoesNotOpenAcceptsNothing) {
    Hand(Block({kTypeAhuStage, kObjBI, 1, kObjBO, 1, kObjADF, 10, kObjAI, 1, 0}));
    desktop.AnswerMessageBox(IDOK, "Could not read from the controller");
    desktop.AnswerMessageBox(IDOK, Tr6(kSerialPortErrorText));
    CControlEtapaUMAyUP dialog;
    desktop.When(IDD_AHU_STAGE).SetText(IDC_AHU_SP, "21").Click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_instructionAccepted, 0);
    EXPECT_EQ(Object(kSimADF, 9), 0.0f);
}

// --- the chooser and the editor ---

TEST_F(ControlLoop, TheChooserNamesItsModuleAndDrawsItsPictures) {
    RegisterPlcPictures();
    // Cancel leaves the choice at 0, which a caller can tell from 1 for PI and 2 for PID.
    for (const auto& [button, choice] : {std::pair<int, int>{IDC_CHOOSE_PI, 1}, {IDC_CHOOSE_PID, 2}, {IDCANCEL, 0}}) {
        desktop.When(IDD_PROPORTIONAL_CHOOSER).Click(button);
        CProportionalControlSelector chooser;
        chooser.DoModal();
        EXPECT_EQ(chooser.m_choice, choice);
    }
    // A 140 x 110 block from the top-left corner; the PID picture is only 108 high.
    const std::tuple<int, int, int> pictures[] = {{IDC_CHOOSE_PI, IDB_PLC_PROP_CONTROL, 110}, {IDC_CHOOSE_PID, IDB_PLC_PID, 108}};
    for (const auto& [button, bitmap, height] : pictures) {
        const PaintRecord* paint = desktop.LastPaint(IDD_PROPORTIONAL_CHOOSER, button);
        ASSERT_NE(paint, nullptr);
        const auto blits = paint->canvas.All<BitmapOp>();
        ASSERT_FALSE(blits.empty());
        EXPECT_EQ(blits.back().resourceId, bitmap);
        EXPECT_EQ(blits.back().source, (CanvasRect{0, 0, 140, height}));
    }
}

class ControlLoopEditor : public ControlLoop {
protected:
    // Runs `steps` on block 5 (empty) in the editor; returns the frames of the
    // block writes and the point writes, in the order they came.
    std::vector<std::string> InEditor(const std::function<void(CLogic&)>& steps) {
        SetBlock(0, 5, LogicBlock{});
        std::vector<std::string> writes;
        Run(
            [&](CLogic& e) {
                Show(e, 5);
                e.ReadBlock();
                const std::size_t before = link.Frames().size();
                steps(e);
                const std::vector<std::string> frames = link.Frames();
                // Unlike PointWrites this keeps the block writes, whose '2E' also begins with 2,
                // so their place among the point writes can be checked.
                for (std::size_t i = before; i < frames.size(); ++i)
                    if (frames[i].starts_with(">FF2")) writes.push_back(frames[i].substr(0, 7));
                e.ExitEditor();
            },
            false);
        return writes;
    }
};

// The ten registers go out first, so by the time the PID block is stored its registers are in
// place.
TEST_F(ControlLoopEditor, ANewPidWritesItsRegistersThenTheBlock) {
    const auto writes = InEditor([&](CLogic& e) {
        desktop.When(IDD_PROPORTIONAL_CHOOSER).Click(IDC_CHOOSE_PID);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        desktop.When(IDD_PID).Click(IDC_INSTR_ACCEPT);
        e.CreateProportionalBlock();
    });
    ASSERT_EQ(writes.size(), 11u);
    EXPECT_EQ(writes[9], ">FF2509");
    EXPECT_EQ(writes[10], ">FF2E69");
    // The stored form counts from zero: the operand numbers and the last field are one lower than
    // shown, so RES_FLT-1 is stored as 0 and the count of 10 as 9.
    EXPECT_EQ(Stored(0, 5), (LogicBlock{kTypePid, kObjResFlt, 0, kObjResFlt, 1, kObjADF, 0, kObjResFlt, 2, 9}));
}

// The block write depends on all the register writes having succeeded. After the refused fifth
// register the editor sends no further write, and block 5 stays empty.
TEST_F(ControlLoopEditor, AFailedRegisterWriteWritesNoBlock) {
    FailFrame(">FF2504");
    const auto writes = InEditor([&](CLogic& e) {
        desktop.When(IDD_PROPORTIONAL_CHOOSER).Click(IDC_CHOOSE_PID);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        desktop.AnswerMessageBox(IDOK, "Error writing p-5");
        desktop.When(IDD_PID).Click(IDC_INSTR_ACCEPT);
        e.CreateProportionalBlock();
    });
    EXPECT_EQ(writes, (std::vector<std::string>{">FF2500", ">FF2501", ">FF2502", ">FF2503", ">FF2504"}));
    EXPECT_EQ(Stored(0, 5), LogicBlock{});
}

// Three attempts in one editor session: a cancelled chooser, a cancelled PI dialog and a cancelled
// AHU dialog. The messages about defaults and allowed kinds come up on opening, so they need
// answers even though nothing is accepted.
TEST_F(ControlLoopEditor, CancelWritesNothingAndACancelledChooserOpensNothing) {
    const auto writes = InEditor([&](CLogic& e) {
        desktop.When(IDD_PROPORTIONAL_CHOOSER).Click(IDCANCEL);
        e.CreateProportionalBlock();
        desktop.When(IDD_PROPORTIONAL_CHOOSER).Click(IDC_CHOOSE_PI);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        desktop.When(IDD_PROPORTIONAL).Click(IDCANCEL);
        e.CreateProportionalBlock();
        desktop.When(IDD_AHU_STAGE).Click(IDCANCEL);
        desktop.AnswerMessageBox(IDOK, "The types allowed for operand 3:");
        e.CreateAhuStageBlock();
    });
    EXPECT_TRUE(writes.empty());
    const std::vector<int>& opened = desktop.OpenedDialogs();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_PROPORTIONAL), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_PID), 0);
}

} // namespace
