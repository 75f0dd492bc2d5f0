// CJump and CCallSub: what each stores for its fields, the condition's range
// check, the multiple-of-256 target, and the firmware gates at exactly their
// versions (2.27 the call, 2.74 the inversion, 3.13 the target PLC).

#include <gtest/gtest.h>

#include "device/VersionID.h"
#include "instructions/CallSub.h"
#include "instructions/Jump.h"
#include "resources/celmora/ShellTemplates.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Drives the jump and subroutine-call dialogs from end to end: a block goes in through the global
// exchange record, a scripted user works the controls, and the record is read back to see what was
// written. The template argument is the simulated controller's firmware in thousandths, so 2270
// stands for 2.27, and the aliases sit on either side of a gate. Scripts and message-box answers
// are queued before the dialog runs, because its modal loop does not return to the test until the
// dialog ends.
template <int Firmware> class At : public InstructionDialogTest {
protected:
    At() : InstructionDialogTest(Firmware) {}
    bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
};
using JumpCall = At<3200>;

TEST_F(JumpCall, JumpStoresItsFieldsAndChecksItsCondition) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDesktop::Script&)> steps;
        LogicBlock record; // exchange form
        const char* refusal;
    };
    // In the record p1 is the conditional flag, p2 the distance, p3 and p4 the condition's kind
    // and number, and p7 the inversion. The RES_FLT-41 case leaves the conditional box unticked
    // and is refused all the same, so the condition's range holds for an unconditional jump too.
    const Case cases[] = {
        {"conditional on BI-3, skipping 5",
         [](auto& s) {
             s.SetText(IDC_JUMP_DISTANCE, "5")
                 .Select(IDC_INSTR_KIND2, kObjBI)
                 .SetText(IDC_INSTR_NUMBER2, "3")
                 .Check(IDC_JUMP_CONDITIONAL)
                 .Check(IDC_JUMP_INVERT);
         },
         Block({kTypeJump, 1, 5, kObjBI, 3, 0, 1, 1, 1, 1}), nullptr},
        {"unconditional, 200", [](auto& s) { s.SetText(IDC_JUMP_DISTANCE, "200"); },
         Block({kTypeJump, 0, 200, 0, 1, 0, 1, 0, 1, 1}), nullptr},
        {"RES_FLT-41 as condition",
         [](auto& s) { s.Select(IDC_INSTR_KIND2, kObjResFlt).SetText(IDC_INSTR_NUMBER2, "41"); }, {},
         "RES_FLT-1..40"},
        {"201 blocks", [](auto& s) { s.SetText(IDC_JUMP_DISTANCE, "201"); }, {}, "between 1 and 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(Block({kTypeJump, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        // The refusal pointer doubles as the cancelAfter flag: a refused accept leaves the dialog
        // open, and the added Cancel is what ends DoModal.
        const auto texts = RunDialog<CJump>(
            IDD_JUMP,
            [&](auto& s) {
                c.steps(s);
                s.Click(IDC_INSTR_ACCEPT);
            },
            c.refusal);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
        EXPECT_EQ(texts.size(), c.refusal ? 1u : 0u);
        if (!c.refusal) {
            EXPECT_EQ(Record(), c.record);
        }
    }
}

TEST_F(JumpCall, CallTargetsAroundTheByteBoundary) {
    struct Case {
        const char* target;
        int p5, p6; // exchange form: p6 is stored minus one
        bool notice;
    };
    // In this form the target is p5 * 256 + p6, so 400 is 1 * 256 + 144. An entry of 256 comes
    // back as 1 and 1, which is block 257, together with a notice. The pair given for 512 is never
    // compared, since that target is refused.
    const Case cases[] = {{"255", 0, 255, false}, {"256", 1, 1, true}, {"257", 1, 1, false},
                          {"400", 1, 144, false}, {"1", 0, 1, false},   {"512", 2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Hand(Block({kTypeSubCall, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
        if (c.notice) desktop.AnswerMessageBox(IDOK, "blocks multiple of 256 can not be stored");
        const bool tooFar = std::string(c.target) == "512";
        if (tooFar) desktop.AnswerMessageBox(IDOK, "between 1 and 400");
        const auto texts = RunDialog<CCallSub>(
            IDD_SUB_CALL, [&](auto& s) { s.SetText(IDC_CALL_TARGET, c.target).Click(IDC_INSTR_ACCEPT); },
            tooFar);
        if (tooFar) {
            EXPECT_EQ(g_instructionAccepted, 0);
            continue;
        }
        EXPECT_EQ(g_instructionAccepted, 1);
        EXPECT_EQ(texts.size(), c.notice ? 1u : 0u);
        EXPECT_EQ(Record().p5, c.p5);
        EXPECT_EQ(Record().p6, c.p6);
        // The low part is stored as p6 - 1 and blocks count from 1: for 257 that is 1 * 256 + 0 +
        // 1.
        EXPECT_EQ((Record().p5 * 256) + (Record().p6 - 1) + 1, c.notice ? 257 : std::stoi(c.target));
    }
}

TEST_F(JumpCall, CallOpensWithItsStoredTargetAndPlc) {
    // Stored p5 1, p6 0: block 257. A stored target past 400 shows 400.
    const std::pair<LogicBlock, std::string> blocks[] = {
        {Block({kTypeSubCall, 1, 1, kObjBO, 4, 1, 1, 0, 3, 1}), "257"},
        {Block({kTypeSubCall, 0, 1, 0, 1, 3, 10, 0, 1, 1}), "400"},
    };
    for (const auto& entry : blocks) {
        const std::string target = entry.second;
        // The second block works out at 3 * 256 + 10 = 778, which is why its field shows the cap.
        Hand(entry.first, 33);
        RunDialog<CCallSub>(
            IDD_SUB_CALL,
            [&](auto& s) {
                s.Do([&](CDialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(IDC_CALL_TARGET), target);
                    EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_CAPTION), "Instruction [33] JUMP");
                });
            },
            true);
    }
    // Accepting 257 untouched has to give back the same record, with p8 still 3 because this
    // firmware is past the 3.13 gate.
    Hand(Block({kTypeSubCall, 1, 1, kObjBO, 4, 1, 1, 0, 3, 1}));
    RunDialog<CCallSub>(IDD_SUB_CALL, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, false);
    EXPECT_EQ(Record(), Block({kTypeSubCall, 1, 1, kObjBO, 4, 1, 1, 0, 3, 1})) << "as it came";
}

using At226 = At<2260>;
using At227 = At<2270>;

TEST_F(At226, TheCallNeedsItsFirmware) {
    Hand(Block({kTypeSubCall, 0, 1, 0, 1, 0, 10, 0, 1, 1}));
    // The refused accept brings up the version dialog, which the script closes with OK; the call
    // dialog is still open after it and needs the Cancel.
    RunDialog<CCallSub>(
        IDD_SUB_CALL, [](auto& s) { s.Click(IDC_INSTR_ACCEPT).When(IDD_VERSION_ID).Click(IDOK); }, true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

TEST_F(At227, TheCallPassesItsGate) {
    // The block is the one 2.26 turns down, so acceptance here shows that the gate lets its own
    // version through.
    Hand(Block({kTypeSubCall, 0, 1, 0, 1, 0, 10, 0, 1, 1}));
    RunDialog<CCallSub>(IDD_SUB_CALL, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, false);
    EXPECT_EQ(g_instructionAccepted, 1);
}

using At273 = At<2730>;
using At274 = At<2740>;
using At312 = At<3120>;
using At313 = At<3130>;

// Below 2.74 a stored inversion is said and kept; from 2.74 the box is free.
TEST_F(At273, AStoredInversionIsSaidAndKept) {
    for (const int type : {kTypeJump, kTypeSubCall}) {
        SCOPED_TRACE(type);
        // One block serves both dialogs: the jump takes p2 as its distance, 3, while the call
        // reads its target from p5 and p6, 0 * 256 + 2.
        Hand(Block({type, 1, 3, kObjBI, 1, 0, 2, 1, 1, 1}));
        desktop.AnswerMessageBox(IDOK, "Logic inversion is only supported starting from v2.74.0");
        auto steps = [this](auto& s) {
            s.Do([this](CDialog& d) { EXPECT_FALSE(Enabled(d, IDC_JUMP_INVERT)); }).Click(IDC_INSTR_ACCEPT);
        };
        const auto texts = type == kTypeJump ? RunDialog<CJump>(IDD_JUMP, steps, false)
                                             : RunDialog<CCallSub>(IDD_SUB_CALL, steps, false);
        EXPECT_EQ(texts.size(), 1u);
        // The disabled box must not cost the block its inversion.
        EXPECT_EQ(Record().p7, 1);
    }
}

TEST_F(At274, TheInversionBoxIsFree) {
    for (const int type : {kTypeJump, kTypeSubCall}) {
        Hand(Block({type, 1, 3, kObjBI, 1, 0, 2, 1, 1, 1}));
        auto steps = [this](auto& s) {
            s.Do([this](CDialog& d) { EXPECT_TRUE(Enabled(d, IDC_JUMP_INVERT)); })
                .Check(IDC_JUMP_INVERT, false)
                .Click(IDC_INSTR_ACCEPT);
        };
        const auto texts = type == kTypeJump ? RunDialog<CJump>(IDD_JUMP, steps, false)
                                             : RunDialog<CCallSub>(IDD_SUB_CALL, steps, false);
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(Record().p7, 0);
    }
}

TEST_F(At312, TheTargetPlcIsAlwaysTheSame) {
    Hand(Block({kTypeSubCall, 0, 1, 0, 1, 0, 10, 0, 3, 1}));
    RunDialog<CCallSub>(
        IDD_SUB_CALL,
        [this](auto& s) {
            s.Do([this](CDialog& d) { EXPECT_FALSE(Enabled(d, IDC_CALL_PLC)); }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    // p8 went in as 3: below 3.13 the accept writes 1 over the stored choice.
    EXPECT_EQ(Record().p8, 1);
}

TEST_F(At313, TheTargetPlcIsChosen) {
    Hand(Block({kTypeSubCall, 0, 1, 0, 1, 0, 10, 0, 1, 1}));
    RunDialog<CCallSub>(IDD_SUB_CALL, [](auto& s) { s.Select(IDC_CALL_PLC, 3).Click(IDC_INSTR_ACCEPT); }, false);
    // The list index counts from 0 and p8 from 1, so index 3 is stored as 4.
    EXPECT_EQ(Record().p8, 4);
}

} // namespace
