// CTotalizador: the period code both ways, and its own checks of the input,
// the last-period and the EEPROM registers as the user changes them.

#include <gtest/gtest.h>

#include "instructions/Totalizador.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Plays edits into the totalizer dialog and compares the boxes it raised and the block it handed
// back. The input, last-period and EEPROM operands are checked against the chosen period, so an
// operand that suits a running total can be refused once the period changes, and the order of the
// steps in a case matters. The period codes and their list entries are pinned on their own first.
// The starting blocks hold the period code in the fourth field and the result register in the
// last.
constexpr const char* kInputShort =
    "Type allowed for the input operand of this function:\nBI-1..40\nBO-1..60\nRES_BIT-1..255";
// The text for a refused kind; a number past the end of an allowed kind, such as BO-61, gets the
// short one. RES_FLT is let in as input for the energy total but not for a quarter.
constexpr const char* kInputLong = "Type allowed for the input operand of this "
                                   "function:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 (for "
                                   "power).";
constexpr const char* kEepromKind = "Type allowed to store to EEPROM ADF-1..100.";
constexpr const char* kEepromPeriodic =
    "Store to the EEPROM only valid for ACCUMULATOR TOTALIZER or ENERGY TOTALIZER.";
constexpr const char* kSameRecord =
    "The current and previous period can not be saved in the same RES_FLOAT record.";

TEST(TotalizerPeriod, CodesAndListIndexBothWays) {
    const int codes[] = {0, 1, 5, 10, 15, 20, 30, 60, 254};
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(TotalizerPeriodCode(index), codes[index]);
        EXPECT_EQ(TotalizerPeriodIndex(codes[index]), index);
    }
    // A code that lies between two entries belongs to the next higher one: 6 gives entry 3, whose
    // code is 10. Both 61 and 255 give the last entry.
    const std::pair<int, int> stored[] = {{2, 2},  {6, 3},  {11, 4}, {12, 4}, {16, 5},
                                          {21, 6}, {31, 7}, {61, 8}, {255, 8}};
    for (const auto& [code, index] : stored)
        EXPECT_EQ(TotalizerPeriodIndex(code), index) << "code " << code;
}

using Totalizer = InstructionDialogTest;

// Handed over: BI-1 counted on any change into RES_FLT-5.
const LogicBlock kRunning = Block({kTypeTotalizer, kObjBI, 1, 0, 3, 0, 1, kObjADF, 10, 5});
// Code 254 selects the energy total: the current period goes to RES_FLT-5 and the last one to
// RES_FLT-6, with no EEPROM copy.
const LogicBlock kEnergy = Block({kTypeTotalizer, kObjBI, 1, 254, 3, kObjResFlt, 6, 0, 1, 5});
const LogicBlock kQuarter = Block({kTypeTotalizer, kObjBI, 1, 15, 3, kObjResFlt, 6, 0, 1, 5});

TEST_F(Totalizer, AcceptOrRefuse) {
    struct Case {
        const char* name;
        LogicBlock shown;
        std::function<void(ScriptedDesktop::Script&)> steps;
        std::vector<std::string> messages;
        // Left empty when the accept must be refused, in which case the dialog is also expected to
        // stay open.
        std::optional<LogicBlock> accepted;
    };
    const Case cases[] = {
        {"BO-45",
         kRunning,
         [](auto& s) { s.Select(IDC_TOT_INPUT_KIND, kObjBO).SetText(IDC_TOT_INPUT, "45"); },
         {},
         Block({kTypeTotalizer, kObjBO, 45, 0, 3, 0, 1, kObjADF, 10, 5})},
        {"BO-61",
         kRunning,
         [](auto& s) { s.Select(IDC_TOT_INPUT_KIND, kObjBO).SetText(IDC_TOT_INPUT, "61"); },
         {kInputShort},
         std::nullopt},
        {"AI-1",
         kRunning,
         [](auto& s) { s.Select(IDC_TOT_INPUT_KIND, kObjAI); },
         {kInputLong, kInputLong},
         std::nullopt},
        {"RES_FLT-5 counts power",
         kEnergy,
         [](auto& s) { s.Select(IDC_TOT_INPUT_KIND, kObjResFlt).SetText(IDC_TOT_INPUT, "5"); },
         {},
         Block({kTypeTotalizer, kObjResFlt, 5, 254, 3, kObjResFlt, 6, 0, 1, 5})},
        {"RES_FLT-5 in a periodic totalizer",
         kQuarter,
         [](auto& s) { s.Select(IDC_TOT_INPUT_KIND, kObjResFlt).SetText(IDC_TOT_INPUT, "5"); },
         {kInputLong, kInputLong},
         std::nullopt},
        {"a running total needs its ADF",
         kRunning,
         [](auto& s) { s.Select(IDC_TOT_EEPROM_KIND, kObjNone); },
         {kEepromKind},
         std::nullopt},
        {"ADF-10 kept from the running total",
         kRunning,
         [](auto& s) {
             // Entry 4 is the quarter, code 15. The ADF-10 that the running total needed is still
             // in the block and is refused for a periodic total.
             s.Select(IDC_TOT_TYPE, 4).Select(IDC_TOT_LAST_KIND, kObjResFlt).SetText(IDC_TOT_LAST, "6");
         },
         {kEepromPeriodic},
         std::nullopt},
        {"ADI-10 kept from the running total",
         kRunning,
         [](auto& s) {
             // The order counts: ADI is picked while the total is still a running one, which
             // raises the box about the kind. After the change to entry 4 the ADI-10 passes,
             // unlike the ADF-10 above, and stays in the accepted block.
             s.Select(IDC_TOT_EEPROM_KIND, kObjADI)
                 .Select(IDC_TOT_TYPE, 4)
                 .Select(IDC_TOT_LAST_KIND, kObjResFlt)
                 .SetText(IDC_TOT_LAST, "6");
         },
         {kEepromKind},
         Block({kTypeTotalizer, kObjBI, 1, 15, 3, kObjResFlt, 6, kObjADI, 10, 5})},
        {"last period in the result's register",
         kEnergy,
         [](auto& s) { s.SetText(IDC_TOT_LAST, "5"); },
         {std::string(kSameRecord)
              .append(
                  " For energy the RES_FLT record of the current period is the total of energy for 5 "
                  "minutes and the RES_FLOAT record of the previous period is the number of samples during "
                  "that same period.")},
         std::nullopt},
        {"a last period of another kind becomes RES_FLT",
         kQuarter,
         [](auto& s) { s.Select(IDC_TOT_LAST_KIND, kObjADF); },
         {"Type allowed for this operand: RES_FLT-1..40."},
         kQuarter},
        {"a stored 12 is a quarter",
         Block({kTypeTotalizer, kObjBI, 1, 12, 8, kObjResFlt, 6, 0, 1, 5}),
         [](auto&) {},
         {},
         Block({kTypeTotalizer, kObjBI, 1, 15, 3, kObjResFlt, 6, 0, 1, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(c.shown);
        for (const std::string& message : c.messages)
            desktop.AnswerMessageBox(IDOK, message);
        const auto steps = c.steps;
        const auto texts = RunDialog<CTotalizador>(
            IDD_TOTALIZER,
            [steps](auto& s) {
                steps(s);
                s.Click(IDC_INSTR_ACCEPT);
            },
            !c.accepted);
        // Compares whole texts in order, so a missing or an extra box fails the case as much as a
        // different wording.
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(g_instructionAccepted, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(Record(), *c.accepted);
        }
    }
}

TEST_F(Totalizer, TheTypeStaysAndTheRowsFollowTheTotalizer) {
    Hand(kRunning);
    desktop.AnswerMessageBox(IDOK, "Type not allowed for this instruction.");
    RunDialog<CTotalizador>(
        IDD_TOTALIZER,
        [](auto& s) {
            // A running total has no last period but does have its EEPROM copy; after the change
            // to entry 2 the rows are the other way round.
            s.Do([](CDialog& d) {
                EXPECT_FALSE(d.GetDlgItem(IDC_TOT_LAST_KIND)->IsWindowEnabled());
                EXPECT_TRUE(d.GetDlgItem(IDC_TOT_EEPROM)->IsWindowEnabled());
            });
            s.Select(IDC_INSTR_TYPE, kTypeHourMeter).Select(IDC_TOT_TYPE, 2);
            s.Do([](CDialog& d) {
                // The refused type is put back after the box, so the block stays a totalizer.
                EXPECT_EQ(static_cast<CTotalizador&>(d).m_type, kTypeTotalizer);
                EXPECT_TRUE(d.GetDlgItem(IDC_TOT_LAST_KIND)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_TOT_EEPROM_KIND)->IsWindowEnabled());
            });
        },
        true);
}

} // namespace
