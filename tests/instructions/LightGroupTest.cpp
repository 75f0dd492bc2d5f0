// CLightGroup: the empty block's circuits, the source's kind by its range, and
// the source check.

#include <gtest/gtest.h>

#include "instructions/LightGroup.h"
#include "platform/io/Encoding.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

using LightGroup = InstructionDialogTest;

// Checks how the lighting-group dialog keeps its circuit fields apart from the source held in p9.
// The tests hand a block over, script the controls, and then look at the dialog's members, the
// exchange record or the accepted flag. Circuits run from 0 to 40, and a BO source starts at 41,
// just past them.
TEST_F(LightGroup, ANewGroupShowsNoCircuitsAndTheFirstResBit) {
    Hand(Block({kTypeLightGroup, 0, 1, 0, 1, 0, 1, 0, 1, 1}), 7); // an empty block, exchange form
    RunDialog<CLightGroup>(
        IDD_LIGHT_GROUP,
        [](auto& s) {
            s.Do([](CDialog& d) {
                auto& g = static_cast<CLightGroup&>(d);
                // An empty block arrives with 1 in p2, p4, p6 and p8, and these must not show up
                // as circuit 1.
                for (UINT circuit : g.m_circuit)
                    EXPECT_EQ(circuit, 0u);
                EXPECT_EQ(g.m_source, 1u);
                EXPECT_EQ(g.m_sourceKind, 0);
                EXPECT_EQ(d.GetDlgItemText(IDC_LIGHT_CIRCUIT1 + 1), "0");
                EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_CAPTION), W("Operación bloque [7] GRUPO_ILUMINACION"));
            });
        },
        true);
}

TEST_F(LightGroup, TheSourceMustFitItsKind) {
    struct Case {
        const char* name;
        const char* source;
        int kind; // radio index
        bool accepted;
    };
    const Case cases[] = {
        {"RES_BIT-20", "20", 0, true},  {"BO-41 under RES_BIT", "41", 0, false},
        {"BO-60", "60", 1, true},       {"RES_BIT-5 under BO", "5", 1, false},
        {"BO-40 is a circuit", "40", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand(Block({kTypeLightGroup, 3, 4, 0, 0, 0, 0, 0, 40, 1}));
        if (!c.accepted) desktop.AnswerMessageBox(IDOK, "Number must be:  RES_BIT-1..20 or BO-41..60.");
        RunDialog<CLightGroup>(
            IDD_LIGHT_GROUP,
            [&](auto& s) {
                s.SetText(IDC_INSTR_RESULT, c.source)
                    .Click(c.kind == 0 ? IDC_LIGHT_SOURCE_RES_BIT : IDC_LIGHT_SOURCE_BO)
                    .Click(IDC_INSTR_ACCEPT);
            },
            !c.accepted);
        EXPECT_EQ(g_instructionAccepted, c.accepted ? 1 : 0);
        if (c.accepted) {
            // The record has no field for the kind: the two ranges do not overlap, so p9 alone
            // tells 20 as RES_BIT from 60 as BO.
            EXPECT_EQ(Record(), Block({kTypeLightGroup, 3, 4, 0, 0, 0, 0, 0, 40, std::stoi(c.source)}));
        }
    }
}

TEST_F(LightGroup, ACircuitPastBo40IsRefusedByItsField) {
    Hand(Block({kTypeLightGroup, 3, 4, 0, 0, 0, 0, 0, 40, 1}));
    // 41 would do as a source but not as a circuit. The message names the field's own range, which
    // tells this refusal from the source check.
    desktop.AnswerMessageBox(IDOK, "between 0 and 40");
    RunDialog<CLightGroup>(
        IDD_LIGHT_GROUP, [](auto& s) { s.SetText(IDC_LIGHT_CIRCUIT1 + 7, "41").Click(IDC_INSTR_ACCEPT); }, true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

} // namespace
