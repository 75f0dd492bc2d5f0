// CHorometro and CEspecial: their own checks and the common ranges with their
// fixed or raised limits.

#include <gtest/gtest.h>

#include "instructions/Horometro.h"
#include "instructions/Especial.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

using HourMeter = InstructionDialogTest;

// Clicks OK on each block just as it was handed over. A refusal shows one message and accepts
// nothing; otherwise the record must equal the whole block shown, with the operands the hour meter
// does not use.
TEST_F(HourMeter, AcceptOrRefuse) {
    struct Case {
        const char* name;
        LogicBlock shown;
        Flags flags;
        const char* refusal;
    };
    // After the type come three pairs of kind and number, then p7, p8 and the result, so kObjBI, 4
    // is BI-4. The RES_FLT row sets both flags to show that the limit of 40 stays where it is.
    const Case cases[] = {
        {"BI run input, ADF hours",
         Block({kTypeHourMeter, kObjBI, 4, kObjADF, 7, 0, 1, 0, 1, 12}),
         {},
         nullptr},
        {"a new block: NULL operands",
         Block({kTypeHourMeter, 0, 1, 0, 1, 0, 1, 0, 1, 1}),
         {},
         "Operand 2 must be: ADF-1..100."},
        {"ADI keeps no hours",
         Block({kTypeHourMeter, kObjBI, 4, kObjADI, 7, 0, 1, 0, 1, 12}),
         {},
         "Operand 2 must be: ADF-1..100."},
        {"ADF-101 passes the field and not the check",
         Block({kTypeHourMeter, kObjBI, 4, kObjADF, 101, 0, 1, 0, 1, 12}),
         {},
         "ADF-1..100"},
        {"RES_FLT-41 even with the second core",
         Block({kTypeHourMeter, kObjResFlt, 41, kObjADF, 7, 0, 1, 0, 1, 12}),
         {.dualCore = true, .expanded = true},
         "RES_FLT-1..40"},
        {"unused operands go back as they came",
         Block({kTypeHourMeter, kObjBI, 4, kObjADF, 7, kObjTimer, 3, 5, 9, 1}),
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        Hand(c.shown);
        if (c.refusal) desktop.AnswerMessageBox(IDOK, c.refusal);
        // The pointer converts to true when a refusal is expected, the case in which OK does not
        // end the dialog.
        const auto texts = RunDialog<CHorometro>(
            IDD_HOUR_METER, [](auto& s) { s.Click(IDC_INSTR_ACCEPT); }, c.refusal);
        EXPECT_EQ(g_instructionAccepted, c.refusal ? 0 : 1);
        if (!c.refusal) {
            EXPECT_EQ(Record(), c.shown);
        }
        EXPECT_EQ(texts.size(), c.refusal ? 1u : 0u);
    }
}

TEST_F(HourMeter, ChoosingTheHoursRegisterSaysAtOnceWhenItIsNoAdf) {
    Hand(Block({kTypeHourMeter, kObjBI, 4, kObjADF, 7, 0, 1, 0, 1, 12}));
    desktop.AnswerMessageBox(IDOK, "Operand 2 must be: ADF-1..100.");
    desktop.AnswerMessageBox(IDOK, "Type not allowed for this instruction.");
    RunDialog<CHorometro>(
        IDD_HOUR_METER,
        [](auto& s) {
            // Choosing ADI brings the first message, going back to ADF none, and the type change
            // the second.
            s.Select(IDC_INSTR_KIND2, kObjADI)
                .Select(IDC_INSTR_KIND2, kObjADF)
                .Select(IDC_INSTR_TYPE, kTypeAdd);
            // The refused type does not stick: the dialog remains an hour meter.
            s.Do([](CDialog& d) { EXPECT_EQ(static_cast<CHorometro&>(d).m_type, kTypeHourMeter); });
        },
        true);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

} // namespace
