// The set point dialog: the proportional band's limits of +/-0.25, and its two
// names through the checker, a corrected name taken back.

#include <gtest/gtest.h>

#include "wizards/qJsetPoint.h"

#include "compiler/Keywords.h"
#include "resources/celmora/WizardTemplates.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

// Registers the templates and resets the keyword table afterwards, since the names of this dialog
// go through the variable name checker.
class SetPointDialog : public DialogTest {
protected:
    SetPointDialog() { RegisterWizardTemplates(); }
    ~SetPointDialog() override { ResetKeywordTable(); }
};

TEST_F(SetPointDialog, TheBandMustBeAtLeastAQuarterAwayFromZero) {
    // 0.25 is accepted with either sign, while 0.2, -0.1 and 0 lie between the two limits and are
    // refused.
    struct Case {
        const char* band;
        bool accepted;
    } cases[] = {{"0.25", true}, {"-0.25", true}, {"0.2", false}, {"-0.1", false}, {"0", false}, {"3", true}};
    for (const Case& c : cases) {
        CqJsetPoint dialog;
        // Both names are good ones, so the checker stays unseen and the band alone decides the
        // outcome.
        dialog.m_setPointName = "ROOM_SP";
        dialog.m_propBandName = "ROOM_PB";
        if (!c.accepted) desktop.AnswerMessageBox(IDOK, "Proportional band must be >= +/-0.25");
        auto script = desktop.When(IDD_QJ_SET_POINT).SetText(IDC_QJ_PROP_BAND, c.band).Click(IDC_QJ_SP_OK);
        // A refused band leaves the dialog open, so only those cases need a Cancel to end it.
        if (!c.accepted) script.Click(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.band;
    }
}

// In the first round the space in "ROOM SP" is corrected and accepted, then AI_2 is refused and
// its checker closed. The set point dialog is open again with ROOM_SP already in its field, so the
// second round has only the band's name to replace.
TEST_F(SetPointDialog, BothNamesGoToTheCheckerAndACorrectedOneIsKept) {
    CqJsetPoint dialog;
    dialog.m_setPointName = "ROOM SP";
    dialog.m_propBandName = "AI_2";
    desktop.When(IDD_QJ_SET_POINT)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_SET_POINT), "22.5");
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_PROP_BAND), "1.5");
        })
        .Click(IDC_QJ_SP_OK);
    desktop.AnswerMessageBox(IDOK, "The variable name contained invalid characters");
    desktop.When(IDD_QJ_NAME_CHECKER).Click(IDOK);
    desktop.AnswerMessageBox(IDOK, "The name of the variable is the same as an object in the database");
    desktop.When(IDD_QJ_NAME_CHECKER).CloseBox();
    desktop.When(IDD_QJ_SET_POINT)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QJ_SP_NAME), "ROOM_SP"); })
        .SetText(IDC_QJ_PB_NAME, "ROOM_PB")
        .Click(IDC_QJ_SP_OK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_setPointName, "ROOM_SP");
    EXPECT_EQ(dialog.m_propBandName, "ROOM_PB");
}

} // namespace
