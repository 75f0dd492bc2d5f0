// What the instruction dialogs share: the exchange rule between stored blocks
// and the record, the operand range check and its variants, the type and kind
// lists, the labels button.

#include <gtest/gtest.h>

#include "instructions/InstructionDialog.h"
#include "device/OperandKinds.h"
#include "device/ShellHooks.h"
#include "instructions/Horometro.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Checks the rules the instruction dialogs have in common, first as plain functions and then
// through an open hour meter dialog. Stored blocks count from 0 and dialogs from 1, so a block is
// converted to its shown form on the way in and back at OK; which bytes move depends on the type.
// The range check returns the text of a single fault, or an empty string. The lists are filled
// from the instruction catalogue and the kind texts, and an entry's index is its type or kind
// number.
TEST(ExchangeRule, EveryTypeComesBackByteForByte) {
    for (int type = 0; type <= 255; ++type) {
        const LogicBlock stored = Block({type, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        const LogicBlock shown = ToShownForm(stored);
        EXPECT_EQ(FromShownForm(shown), stored) << "type " << type;
    }
    // Only these rows differ from the standard one.
    EXPECT_EQ(ToShownForm(Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
              Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    // Here p2, p4, p6 and p8 go up by one and p9 stays, while the lighting group above raises p9
    // alone.
    EXPECT_EQ(ToShownForm(Block({kTypeAlterParall, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
              Block({kTypeAlterParall, 1, 3, 3, 5, 5, 7, 7, 9, 9}));
    // These types raise p2, p4, p6, p8 and p9, so the bytes 1 to 9 are shown as 1, 3, 3, 5, 5, 7,
    // 7, 9, 10.
    for (int type : {kTypeSectionLabel, kTypeComment, kTypeNull, kTypeSpecialFirst})
        EXPECT_EQ(ToShownForm(Block({type, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
                  Block({type, 1, 3, 3, 5, 5, 7, 7, 9, 10}))
            << "type " << type;
}

// Only one fault is reported, picked by a fixed order of kinds and not by the order of the
// operands: with TM-17 listed before RES_FLT-41, the text is about RES_FLT.
TEST(OperandRanges, FirstKindInTheFixedOrderWithItsVariants) {
    struct Case {
        const char* name;
        std::vector<DialogOperand> operands;
        OperandRangeRules rules;
        const char* fault; // "" when every operand is within
    };
    const Case cases[] = {
        {"all at their limits", {{kObjAI, 40}, {kObjAO, 10}, {kObjBO, 60}, {kObjADB, 100}}, {}, ""},
        {"RES_FLT before TM although TM comes first",
         {{kObjTimer, 17}, {kObjResFlt, 41}},
         {},
         "Number for results of type float\nRES_FLT-1..40"},
        {"RES_FLT and RMT raised", {{kObjResFlt, 255}, {kObjRemote, 255}}, {.raised = true}, ""},
        {"TM is never raised", {{kObjTimer, 17}}, {.raised = true}, "Number for timers\nTM-1..16"},
        {"data is never raised", {{kObjADI, 101}}, {.raised = true}, "Number for data\nADF-1..100"},
        {"I/O and remotes skipped",
         {{kObjBI, 200}, {kObjBO, 200}, {kObjRemote, 200}},
         {.skipIoAndRemote = true},
         ""},
        {"RES_FLT still tested when skipping",
         {{kObjResFlt, 41}},
         {.skipIoAndRemote = true},
         "RES_FLT-1..40"},
        {"RES_BIT, KByte and NULL have no limit",
         {{kObjResBit, 255}, {kObjKByte, 255}, {kObjNone, 255}},
         {},
         ""},
        {"RMT", {{kObjRemote, 51}}, {}, "Number for remote points\nRMT-1..50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = OperandRangeFault(c.operands, c.rules);
        // An empty text needs its own comparison, since find("") succeeds in every string and
        // would hide an unexpected fault.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(DialogLists, TheCataloguesColumnsHoldEveryEntry) {
    int types = 0;
    // Rows with an empty list text are in the catalogue but do not count as entries of the dialog
    // list.
    for (const InstructionInfo& row : InstructionCatalogue())
        types += row.dialogListText.empty() ? 0 : 1;
    EXPECT_EQ(types, 43);
    EXPECT_EQ(FindInstruction(kTypeHystInRange)->dialogListText, "Hysteresis and in range compare");
    EXPECT_EQ(KindListText(kObjKByte), "K_BYTE+1___Val. K = (0..254) + 1");
    // The kinds run from 0 to 12, so 13 is the first number past the end and yields an empty text.
    EXPECT_EQ(KindListText(13), "");
}

using SharedControls = InstructionDialogTest;

TEST_F(SharedControls, ListsAreFilledInCp1252) {
    Hand(Block({kTypeHourMeter, kObjBI, 1, kObjADF, 1, 0, 1, 0, 1, 1}));
    RunDialog<CHorometro>(
        IDD_HOUR_METER,
        [](auto& s) {
            s.Do([](CDialog& d) {
                auto* types = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_INSTR_TYPE));
                ASSERT_EQ(types->GetCount(), 43);
                // The literal is split because a hex escape takes every hex digit that follows,
                // and the final e would become part of \xE9.
                EXPECT_EQ(types->GetLBText(kTypeAlterParall),
                          "ALTERNATE        Altern+Simult/Alternate+Parallel/Altern\xE9+Simultan\xE9"
                          "e");
                auto* kinds = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_INSTR_KIND1));
                ASSERT_EQ(kinds->GetCount(), 13);
                EXPECT_EQ(kinds->GetLBText(kObjResBit), "RES-BIT_____RAM-Result. bit (1..255)");
            });
        },
        true);
}

TEST_F(SharedControls, TheLabelsButtonRunsTheLabelEditorTheShellHandsOver) {
    const ShellHooks shell = g_shellHooks;
    int opened = 0;
    g_shellHooks.openLabelEditor = [&] { ++opened; };
    Hand(Block({kTypeHourMeter, kObjBI, 1, kObjADF, 1, 0, 1, 0, 1, 1}));
    RunDialog<CHorometro>(IDD_HOUR_METER, [](auto& s) { s.Click(IDC_INSTR_LABELS); }, true);
    // The hook is global and its lambda refers to a local counter, so the saved hooks must be back
    // before the test ends.
    g_shellHooks = shell;
    EXPECT_EQ(opened, 1);
}

} // namespace
