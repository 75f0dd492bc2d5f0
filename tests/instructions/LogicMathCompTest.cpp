// CLogicMathComp against tq8sim: the result and operand limits with their
// flags, the layout by type, the HYST/InRANGE option word, the notes and the
// firmware gates at exactly their versions.

#include <gtest/gtest.h>

#include "instructions/LogicMathComp.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

using LogicMathComp = InstructionDialogTest;

// Puts the logic, math and comparison dialog through its accept: a block and its family go in
// through the exchange record, the limit flags are set as globals, and the outcome is judged by
// the accepted flag, the record and the message boxes. Three outcomes are told apart: a broken
// limit keeps the dialog open until Cancel, a note is shown and the accept still goes through, and
// a firmware gate brings up the version dialog. Family 1 stands for a float result and family 2
// for a bit result.
TEST(HystOptions, TheWordCarriesModeInclusiveAndInvert) {
    EXPECT_EQ(HystOptionWord(false, false, false), 0);
    EXPECT_EQ(HystOptionWord(true, false, false), 1);
    // The first argument is worth 1 and the other two together 6, which makes the full word 7.
    EXPECT_EQ(HystOptionWord(false, true, true), 6);
    EXPECT_EQ(HystOptionWord(true, true, true), 7);
}

TEST_F(LogicMathComp, ResultAndOperandLimitsWithTheirFlags) {
    struct Case {
        const char* name;
        LogicBlock shown; // as handed over
        int family;
        Flags flags;
        const char* refusal; // a fragment of the message, nullptr: accepted
    };
    // p9 is the result number. A float result stops at 40, or at 255 with dual core or the gateway
    // alone; expanded memory does not raise it, though it does raise the RES_FLT operand limit. A
    // bit result reaches 255 with no flag set. The last two cases show the reach and order of the
    // checks: ADF-101 in operand 4 is refused although INVERT does not use that slot, and with
    // ADF-101 in operand 1 and BI-41 in operand 2 it is the input limits that are reported.
    const Case cases[] = {
        {"math result 41", Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 41}), 1, {}, "between 1 and 40"},
        {"math result 41, dual core",
         Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 41}),
         1,
         {.dualCore = true},
         nullptr},
        {"math result 41, gateway alone",
         Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 41}),
         1,
         {.standalone = true},
         nullptr},
        {"math result 256, dual core",
         Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 256}),
         1,
         {.dualCore = true},
         "between 1 and 255"},
        {"math result 41 with expanded memory only",
         Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 41}),
         1,
         {.expanded = true},
         "between 1 and 40"},
        {"RES_BIT 256 does not exist",
         Block({kTypeAnd, kObjBI, 1, 0, 1, 0, 1, 0, 1, 256}),
         2,
         {},
         "between 1 and 255"},
        {"RES_BIT 255", Block({kTypeAnd, kObjBI, 1, 0, 1, 0, 1, 0, 1, 255}), 2, {}, nullptr},
        {"RES_FLT-41 operand",
         Block({kTypeAnd, kObjResFlt, 41, 0, 1, 0, 1, 0, 1, 3}),
         2,
         {},
         "RES_FLT-1..40"},
        {"RES_FLT-41 operand, expanded",
         Block({kTypeAnd, kObjResFlt, 41, 0, 1, 0, 1, 0, 1, 3}),
         2,
         {.expanded = true},
         nullptr},
        {"AI-41", Block({kTypeAnd, kObjAI, 41, 0, 1, 0, 1, 0, 1, 3}), 2, {}, "AI-1..40\nBI-1..40"},
        {"AI-41, gateway alone",
         Block({kTypeAnd, kObjAI, 41, 0, 1, 0, 1, 0, 1, 3}),
         2,
         {.standalone = true},
         nullptr},
        {"AO-11", Block({kTypeAnd, kObjAO, 11, 0, 1, 0, 1, 0, 1, 3}), 2, {}, "AO-1..10"},
        {"BO-61 in operand 3", Block({kTypeAnd, 0, 1, 0, 1, kObjBO, 61, 0, 1, 3}), 2, {}, "BO-1..60"},
        {"TM-17", Block({kTypeAnd, kObjTimer, 17, 0, 1, 0, 1, 0, 1, 3}), 2, {.dualCore = true}, "TM-1..16"},
        {"RMT-51", Block({kTypeAnd, kObjRemote, 51, 0, 1, 0, 1, 0, 1, 3}), 2, {}, "RMT-1..50"},
        {"RMT-200, dual core",
         Block({kTypeAnd, kObjRemote, 200, 0, 1, 0, 1, 0, 1, 3}),
         2,
         {.dualCore = true},
         nullptr},
        {"a disabled slot is tested too",
         Block({kTypeInvert, kObjBI, 1, 0, 1, 0, 1, kObjADF, 101, 3}),
         2,
         {},
         "ADF-1..100"},
        {"inputs before data", Block({kTypeAnd, kObjADF, 101, kObjBI, 41, 0, 1, 0, 1, 3}), 2, {}, "AI-1..40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set writes the three globals together, so a flag raised for one case cannot carry over
        // into the next.
        Set(c.flags);
        Hand(c.shown, 5, c.family);
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        const auto texts = RunDialog<CLogicMathComp>(
            IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, c.refusal);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
        if (!c.refusal) {
            // An accept without changes has to write back what came in, unused operands included.
            EXPECT_EQ(Record(), c.shown);
        }
        // A refusal shows exactly one box, even in the case with two operands out of range.
        EXPECT_EQ(texts.size(), c.refusal ? 1u : 0u);
    }
}

TEST_F(LogicMathComp, SpanishNamesTheInputsInItsOwnPrefixes) {
    g_language = 0;
    Hand(Block({kTypeAnd, kObjBO, 61, 0, 1, 0, 1, 0, 1, 3}), 5, 2);
    // With language 0 the limit that reads BO-1..60 in English is named with SB.
    desktop.AnswerMessageBox(IDOK, "SB-1..60");
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, true);
}

TEST_F(LogicMathComp, TheLayoutFollowsTheTypeAndRefusesOtherFamilies) {
    Hand(Block({kTypeAdd, 0, 1, 0, 1, 0, 1, 0, 1, 1}), 7, 1);
    desktop.AnswerMessageBox(IDOK, "Type not allowed for this instruction.");
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP,
        [](auto& s) {
            s.Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_CAPTION), "Instruction [7] result FLOAT");
                EXPECT_EQ(d.GetDlgItemText(IDC_LMC_RESULT_CAPTION), "Result:\nRES_FLT");
                EXPECT_TRUE(d.GetDlgItem(IDC_INSTR_KIND4)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_LMC_LEGEND_FIRST)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_LMC_HYSTERESIS)->IsWindowVisible());
            });
            s.Select(IDC_INSTR_TYPE, kTypeTimer);
            // The refused type had already been picked in the list, so the dialog must put both
            // m_type and the list selection back to ADD. List positions equal type codes, which is
            // why the selection can be compared with kTypeAdd directly.
            s.Do([](CDialog& d) {
                EXPECT_EQ(static_cast<CLogicMathComp&>(d).m_type, kTypeAdd);
                EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_INSTR_TYPE))->GetCurSel(), kTypeAdd);
            });
            s.Select(IDC_INSTR_TYPE, kTypeInvert);
            s.Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_CAPTION), "Instruction [7] result BOOL");
                EXPECT_EQ(d.GetDlgItemText(IDC_LMC_RESULT_CAPTION), "Result:\nRES_BIT");
                EXPECT_TRUE(d.GetDlgItem(IDC_INSTR_NUMBER1)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_INSTR_NUMBER2)->IsWindowEnabled());
                EXPECT_TRUE(d.GetDlgItem(IDC_LMC_LEGEND_FIRST)->IsWindowEnabled());
                // Moving from ADD to INVERT rewrites the family in the exchange record at once,
                // without waiting for an accept.
                EXPECT_EQ(g_instructionExchange.family, 2);
            });
            s.Select(IDC_INSTR_TYPE, kTypeStartStop);
            s.Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_LMC_OPERAND_CAPTION1), "Orerand 1:   (Emergency stop)");
                // The caption ids run on from the first, so + 3 is operand 4, which START/STOP
                // leaves unused and disabled.
                EXPECT_EQ(d.GetDlgItemText(IDC_LMC_OPERAND_CAPTION1 + 3), "Orerand 4:   (Unused)");
                EXPECT_FALSE(d.GetDlgItem(IDC_INSTR_KIND4)->IsWindowEnabled());
            });
        },
        true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

TEST_F(LogicMathComp, HysteresisDropsInvertAndStoresTheOptionWord) {
    Hand(Block({kTypeHystInRange, kObjADF, 1, kObjADF, 2, kObjAI, 3, 0, 1, 9}), 5, 2);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP,
        [](auto& s) {
            s.Check(IDC_LMC_INVERT).Click(IDC_LMC_HYSTERESIS);
            s.Do([](CDialog& d) {
                EXPECT_FALSE(d.GetDlgItem(IDC_LMC_INVERT)->IsWindowVisible());
                EXPECT_TRUE(d.GetDlgItem(IDC_LMC_INCLUSIVE)->IsWindowVisible());
            });
            s.Check(IDC_LMC_INCLUSIVE).Click(IDC_INSTR_ACCEPT);
        },
        false);
    ASSERT_EQ(g_instructionAccepted, 1);
    // In exchange form p8 is the option word plus one: the 7 here is a stored 6, which
    // FromShownForm brings back below.
    EXPECT_EQ(Record(), Block({kTypeHystInRange, kObjADF, 1, kObjADF, 2, kObjAI, 3, 0, 7, 9}));
    EXPECT_EQ(FromShownForm(Record()).p8, 6);
}

TEST_F(LogicMathComp, AStoredOptionWordOpensAsItsControls) {
    Hand(Block({kTypeHystInRange, kObjADF, 1, kObjADF, 2, kObjAI, 3, 0, 1 + 3, 9}), 5, 2);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP,
        [](auto& s) {
            s.Do([](CDialog& d) {
                auto& dialog = static_cast<CLogicMathComp&>(d);
                // The stored word is 3, handed over as 1 + 3. Its lowest bit is the mode: when
                // set, it opens as m_rangeMode 0, the layout in which the invert box is shown.
                EXPECT_EQ(dialog.m_rangeMode, 0);
                EXPECT_EQ(dialog.m_invert, 1);
                EXPECT_EQ(dialog.m_inclusive, 1);
                EXPECT_TRUE(d.GetDlgItem(IDC_LMC_INVERT)->IsWindowVisible());
            });
        },
        true);
}

TEST_F(LogicMathComp, NotesDoNotStopTheAccept) {
    struct Case {
        const char* name;
        LogicBlock shown;
        Flags flags;
        const char* note; // nullptr: none
    };
    // The OR note depends on both the result bit and the operands: a remote point alone into
    // RES_BIT-240 brings it, while RES_BIT-241 or a second operand does not. AND with RES_FLT in
    // operand 2 and ADI in operand 3 is taken as a decode while operand 4 is empty, and as an
    // encode once operand 4 holds a RES_BIT.
    const Case cases[] = {
        {"OR of a remote point into RES_BIT-240",
         Block({kTypeOr, kObjRemote, 3, 0, 1, 0, 1, 0, 1, 240}),
         {},
         "The OR instruction is being used to test the status of a remote point."},
        {"ONLINE_RMT of RES_FLT-41",
         Block({kTypeOnlineRmt, kObjResFlt, 41, 0, 1, 0, 1, 0, 1, 245}),
         {.dualCore = true},
         "The ONLINE_REMOTE instruction"},
        {"OR of AI while the gateway stands alone",
         Block({kTypeOr, kObjAI, 3, 0, 1, 0, 1, 0, 1, 245}),
         {.standalone = true},
         "The OR instruction"},
        {"OR with a second operand",
         Block({kTypeOr, kObjRemote, 3, kObjBI, 1, 0, 1, 0, 1, 240}),
         {},
         nullptr},
        {"OR into another bit", Block({kTypeOr, kObjRemote, 3, 0, 1, 0, 1, 0, 1, 241}), {}, nullptr},
        {"AND decodes", Block({kTypeAnd, 0, 1, kObjResFlt, 2, kObjADI, 3, 0, 1, 50}), {}, "(DECODE)"},
        {"AND encodes",
         Block({kTypeAnd, 0, 1, kObjResFlt, 2, kObjADI, 3, kObjResBit, 4, 50}),
         {},
         "(ENCODE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        Hand(c.shown, 5, 2);
        if (c.note) desktop.AnswerMessageBox(IDOK, c.note);
        // No Cancel is queued, since the dialog has to close on its own accept once the note is
        // answered.
        const auto texts = RunDialog<CLogicMathComp>(
            IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, false);
        EXPECT_EQ(g_instructionAccepted, 1);
        EXPECT_EQ(texts.size(), c.note ? 1u : 0u);
    }
}

TEST_F(LogicMathComp, HelpJoinsEncodeAndDecode) {
    Hand(Block({kTypeAnd, 0, 1, 0, 1, 0, 1, 0, 1, 1}), 5, 2);
    // The expected fragment spans the seam between the two texts: the end of the encode help, the
    // line breaks, then the start of the decode help. Neither text alone would match it.
    desktop.AnswerMessageBox(IDOK, "OP4 = RES_BIT-XXX. \n\n\n(DECODE) \n\nThe AND function");
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_LMC_HELP); }, true);
}

TEST_F(LogicMathComp, EnterInAFieldEndsWithoutAccepting) {
    Hand(Block({kTypeAdd, kObjADF, 1, 0, 1, 0, 1, 0, 1, 2}), 5, 1);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP,
        [](auto& s) { s.SetText(IDC_INSTR_NUMBER1, "9").Focus(IDC_INSTR_NUMBER1).Enter(); }, false);
    EXPECT_EQ(g_instructionAccepted, 0);
    // The field held 9 when Enter closed the dialog, yet p2 keeps the 1 it was handed: edits reach
    // the record through the accept, not through Enter.
    EXPECT_EQ(g_instructionExchange.p2, 1);
}

// The gates ask the controller itself: at exactly the version they pass.
class LogicMathCompAt268 : public InstructionDialogTest {
protected:
    LogicMathCompAt268() : InstructionDialogTest(2680) {}
};

TEST_F(LogicMathCompAt268, CompoundLogicPassesAndLimitsDoNot) {
    Hand(Block({kTypeStartStop, kObjBI, 1, kObjBI, 2, kObjBI, 3, 0, 1, 60}), 5, 2);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, false);
    EXPECT_EQ(g_instructionAccepted, 1);

    // A fresh Hand sets g_instructionAccepted back to 0; without it the 1 from the START/STOP run
    // would still stand after the refusal.
    Hand(Block({kTypeLimits, kObjADF, 1, kObjADF, 2, kObjADF, 3, 0, 1, 4}), 5, 1);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT).When(IDD_VERSION_ID).Click(IDOK); },
        true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

class LogicMathCompAt274 : public InstructionDialogTest {
protected:
    LogicMathCompAt274() : InstructionDialogTest(2740) {}
};

TEST_F(LogicMathCompAt274, LimitsPass) {
    // This is the LIMITS block that 2.68 turns down, so its gate opens above 2.68 and no later
    // than 2.74.
    Hand(Block({kTypeLimits, kObjADF, 1, kObjADF, 2, kObjADF, 3, 0, 1, 4}), 5, 1);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, false);
    EXPECT_EQ(g_instructionAccepted, 1);
}

class LogicMathCompAt267 : public InstructionDialogTest {
protected:
    LogicMathCompAt267() : InstructionDialogTest(2670) {}
};

TEST_F(LogicMathCompAt267, CompoundLogicIsRefusedBelowItsVersion) {
    // The operands and the result are within their limits, which leaves the version as the cause
    // of the refusal. It is one step below 2.68, where START/STOP passes.
    Hand(Block({kTypeAndOr, kObjBI, 1, kObjBI, 2, kObjBI, 3, kObjBI, 4, 60}), 5, 2);
    RunDialog<CLogicMathComp>(
        IDD_LOGIC_MATH_COMP, [](auto& s) { s.Click(IDC_INSTR_ACCEPT).When(IDD_VERSION_ID).Click(IDOK); },
        true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

} // namespace
