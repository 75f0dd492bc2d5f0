// CMultipleTransfer: the defaults of a new or unsound block, the range texts,
// the object count, and the limits of both arrays (first and last element,
// the hidden operands too).

#include <gtest/gtest.h>

#include "instructions/MultipleTransfer.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

using MultipleTransfer = InstructionDialogTest;

// Covers the multiple-transfer dialog, whose block names the first source element in p1 and p2,
// the first destination element in p3 and p4, and the object count in p9. Opening checks the block
// and may fall back to defaults, a refresh rebuilds the two range texts, and the accept holds both
// arrays to the controller's limits. The helper compares both range lines whole, padding and tab
// included, and is called from steps inside the running dialog.
void ExpectRanges(CDialog& d, const std::string& source, const std::string& destination) {
    EXPECT_EQ(d.GetDlgItemText(IDC_MT_RANGE1), "Operand. 1:   1st index of source array      \t" + source);
    EXPECT_EQ(d.GetDlgItemText(IDC_MT_RANGE2), "Operand. 2:   1st index of destination array \t" + destination);
}

TEST_F(MultipleTransfer, UnsoundBlocksOpenWithTheDefaults) {
    const LogicBlock blocks[] = {
        Block({kTypeMultiTransfer, 0, 1, 0, 1, 0, 1, 0, 1, 1}),              // a new block
        Block({kTypeMultiTransfer, kObjADF, 1, kObjADF, 50, 0, 1, 0, 1, 41}), // 41 objects
        Block({kTypeMultiTransfer, kObjADF, 0, kObjADF, 50, 0, 1, 0, 1, 4}),  // number 0
    };
    for (const LogicBlock& shown : blocks) {
        SCOPED_TRACE(shown.p9);
        Hand(shown);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        const auto texts = RunDialog<CMultipleTransfer>(
            IDD_MULTI_TRANSFER,
            [](auto& s) {
                s.Do([](CDialog& d) { ExpectRanges(d, "BI-[1 to 2]", "BO-[1 to 2]"); }).Click(IDC_INSTR_ACCEPT);
            },
            false);
        EXPECT_EQ(texts.size(), 1u);
        // The defaults replace the two arrays and the count, giving two objects from BI-1 to BO-1;
        // p5 to p8 stay as handed over.
        EXPECT_EQ(Record(), Block({kTypeMultiTransfer, kObjBI, 1, kObjBO, 1, shown.p5, shown.p6, shown.p7,
                                   shown.p8, 2}));
    }
}

TEST_F(MultipleTransfer, FortyObjectsOpenAsStored) {
    const LogicBlock shown = Block({kTypeMultiTransfer, kObjADF, 1, kObjADF, 50, kObjTimer, 3, 0, 1, 40});
    Hand(shown);
    RunDialog<CMultipleTransfer>(
        IDD_MULTI_TRANSFER,
        [](auto& s) {
            // The last element is first + count - 1, here 50 + 40 - 1 = 89. Operand 3 is TM-3 and
            // passes although 3 + 39 would lie past TM-16, so the count is not applied to the
            // hidden operands.
            s.Do([](CDialog& d) { ExpectRanges(d, "ADF-[1 to 40]", "ADF-[50 to 89]"); }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(Record(), shown) << "operands 3 and 4 go back as they came";
}

TEST_F(MultipleTransfer, ACountPastFortyIsSaidWhenTheFieldIsLeft) {
    // 41 fits the field's 1 to 256 and is caught by the transfer rule; 300 is stopped by the
    // field's own range.
    const std::pair<const char*, const char*> entries[] = {
        {"41", "Transfer number must be between 1 and 40"},
        {"300", "Please enter an integer between 1 and 256."},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.first);
        Hand(Block({kTypeMultiTransfer, kObjADF, 1, kObjADF, 50, 0, 1, 0, 1, 4}));
        desktop.AnswerMessageBox(IDOK, entry.second);
        const auto texts = RunDialog<CMultipleTransfer>(
            IDD_MULTI_TRANSFER,
            [&](auto& s) {
                // The refresh that leaving any of the fields runs.
                s.Do([&](CDialog& d) {
                    d.SetDlgItemText(IDC_INSTR_RESULT, entry.first);
                    EXPECT_FALSE(static_cast<CMultipleTransfer&>(d).RefreshTransferRanges());
                    d.SetDlgItemText(IDC_INSTR_RESULT, "40");
                    EXPECT_TRUE(static_cast<CMultipleTransfer&>(d).RefreshTransferRanges());
                    // The accept is called within the same step, after the count is corrected, so
                    // the dialog closes without a Cancel.
                    static_cast<CMultipleTransfer&>(d).OnAccept();
                });
            },
            false);
        // One text in total: the refresh with 40 and the accept must add no box of their own.
        EXPECT_EQ(texts, std::vector<std::string>{entry.second});
        EXPECT_EQ(Record().p9, 40);
    }
}

TEST_F(MultipleTransfer, BothArraysAreHeldToTheirLimits) {
    struct Case {
        const char* name;
        LogicBlock shown;
        Flags flags;
        const char* refusal;
    };
    // The last element counts as well as the first: AO-8 with 10 objects ends at 17, and ADF-92
    // with 10 ends at 101. For a RES_FLT array either dual core or expanded memory is enough to
    // pass 40. In the last case both arrays fit, and TM-17 in operand 4 alone causes the refusal.
    const Case cases[] = {
        {"AO-1 with 10 objects", Block({kTypeMultiTransfer, kObjAO, 1, kObjADF, 1, 0, 1, 0, 1, 10}), {}, nullptr},
        {"AO-8 with 10 objects runs past AO-10",
         Block({kTypeMultiTransfer, kObjAO, 8, kObjADF, 1, 0, 1, 0, 1, 10}), {}, "AO-1..10"},
        {"destination AI-5", Block({kTypeMultiTransfer, kObjADF, 1, kObjAI, 5, 0, 1, 0, 1, 3}), {}, nullptr},
        {"destination AI-41", Block({kTypeMultiTransfer, kObjADF, 1, kObjAI, 41, 0, 1, 0, 1, 1}), {}, "AI-1..40"},
        {"destination ending at ADF-101",
         Block({kTypeMultiTransfer, kObjBI, 1, kObjADF, 92, 0, 1, 0, 1, 10}), {}, "ADF-1..100"},
        {"RES_FLT-45 single core", Block({kTypeMultiTransfer, kObjResFlt, 45, kObjADF, 1, 0, 1, 0, 1, 2}), {},
         "RES_FLT-1..40"},
        {"RES_FLT-45 dual core", Block({kTypeMultiTransfer, kObjResFlt, 45, kObjADF, 1, 0, 1, 0, 1, 2}),
         {.dualCore = true}, nullptr},
        {"RES_FLT-45 expanded", Block({kTypeMultiTransfer, kObjResFlt, 45, kObjADF, 1, 0, 1, 0, 1, 2}),
         {.expanded = true}, nullptr},
        {"hidden operand 4 past TM-16",
         Block({kTypeMultiTransfer, kObjADF, 1, kObjADF, 20, 0, 1, kObjTimer, 17, 2}), {}, "TM-1..16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        Hand(c.shown);
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        const auto texts = RunDialog<CMultipleTransfer>(
            IDD_MULTI_TRANSFER, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, c.refusal);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
        EXPECT_EQ(texts.size(), c.refusal ? 1u : 0u);
        if (!c.refusal) {
            EXPECT_EQ(Record(), c.shown);
        }
    }
    // The flags are globals and outlive the loop; this leaves them at zero whatever case ends the
    // table.
    Set({});
}

TEST_F(MultipleTransfer, TheRangeTextFollowsTheKind) {
    Hand(Block({kTypeMultiTransfer, kObjAO, 8, kObjADF, 1, 0, 1, 0, 1, 10}));
    RunDialog<CMultipleTransfer>(
        IDD_MULTI_TRANSFER,
        [](auto& s) {
            // The range text is plain arithmetic on number and count with no limit applied: AO-8
            // to 17 is shown although an accept refuses it. A new destination kind changes the
            // prefix and leaves the numbers and the source line as they were.
            s.Do([](CDialog& d) { ExpectRanges(d, "AO-[8 to 17]", "ADF-[1 to 10]"); })
                .Select(IDC_INSTR_KIND2, kObjTimer)
                .Do([](CDialog& d) { ExpectRanges(d, "AO-[8 to 17]", "TM_ST-[1 to 10]"); });
        },
        true);
}

} // namespace
