// CEspecial: the code's field range and the common ranges, raised while the
// second core runs.

#include <gtest/gtest.h>

#include "instructions/Especial.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

using Special = InstructionDialogTest;

// Plays the code field and the accept button on one block per case and looks at the outcome from
// three sides: the accept flag, the messages raised and the record handed back. The code is the
// type field of the block, so a typed code replaces it there and the other fields must come back
// unchanged.
TEST_F(Special, AcceptOrRefuse) {
    struct Case {
        const char* name;
        LogicBlock shown;
        const char* code; // typed into the code field, nullptr: as handed over
        Flags flags;
        const char* refusal;
    };
    // Codes 126 and 127 lie on either side of the upper limit, and eleven set points, the last
    // field, are one over the ten allowed. RES_FLT-200 passes once the dual core flag is set.
    const Case cases[] = {
        {"a new block opens with code 0",
         Block({0, 0, 1, 0, 1, 0, 1, 0, 1, 1}),
         nullptr,
         {},
         "between 100 and 126"},
        {"code 127", Block({0, 0, 1, 0, 1, 0, 1, 0, 1, 1}), "127", {}, "between 100 and 126"},
        {"code 126", Block({0, 0, 1, 0, 1, 0, 1, 0, 1, 1}), "126", {}, nullptr},
        {"RES_FLT-200 result, single core",
         Block({123, 0, 1, kObjResFlt, 200, 0, 1, kObjAI, 2, 3}),
         nullptr,
         {},
         "RES_FLT-1..40"},
        {"RES_FLT-200 result, dual core",
         Block({123, 0, 1, kObjResFlt, 200, 0, 1, kObjAI, 2, 3}),
         nullptr,
         {.dualCore = true},
         nullptr},
        {"eleven set points",
         Block({123, 0, 1, kObjResFlt, 2, 0, 1, kObjAI, 2, 11}),
         nullptr,
         {},
         "between 1 and 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        Hand(c.shown);
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        const char* code = c.code;
        const auto texts = RunDialog<CEspecial>(
            IDD_SPECIAL,
            [code](auto& s) {
                if (code) s.SetText(IDC_SPECIAL_CODE, code);
                s.Click(IDC_INSTR_ACCEPT);
            },
            c.refusal);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
        EXPECT_EQ(texts.size(), c.refusal ? 1u : 0u);
        if (!c.refusal) {
            LogicBlock expected = c.shown;
            if (code) expected.type = std::stoi(code);
            EXPECT_EQ(Record(), expected);
        }
    }
}

TEST_F(Special, TheDualCoreNote) {
    // Both globals are set before the dialog runs, because the note is checked as soon as it is
    // open; language 2 gives the French text.
    g_dualCoreActive = 1;
    g_language = 2;
    Hand(Block({110, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    RunDialog<CEspecial>(
        IDD_SPECIAL,
        [](auto& s) {
            s.Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_DUAL_CORE), "Dual core actif."); });
        },
        true);
}

} // namespace
