// The names dialog: paging, row labels by language, the OK walk through the
// name checker (every slot, or only the named ones after ResetEntries), a
// corrected name reaching its entry, and the analog input setup copied back on OK only.

#include <gtest/gtest.h>

#include "wizards/qJnameIO.h"

#include "compiler/Keywords.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/RunMode.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"
#include "wizards/qJaiConfig.h"

namespace {

// Runs the names dialog together with the dialogs it opens. The language and the keyword table are
// global, so the first is restored and the second reset after each test.
class NamesDialog : public DialogTest {
protected:
    KeptStateGroups keptLanguage_{g_runMode};

    NamesDialog() { RegisterWizardTemplates(); }
    ~NamesDialog() override { ResetKeywordTable(); }
};

// Joins the three labels of one row so that a single comparison covers them. The row is the
// position on the screen, counted from 1, not the number of the input or output.
std::string RowLabels(CDialog& d, int row) {
    const QjNameRow r = QjNameRowControls(row);
    return d.GetDlgItemText(r.inputLabel) + " " + d.GetDlgItemText(r.outputLabel) + " " + d.GetDlgItemText(r.aoLabel);
}

// Four pages of ten rows show inputs and binary outputs 1 to 40, so row 3 of the second page is
// number 13. The analog outputs do not page: row 10 is AO_10 even beside BI_40. Previous on the
// first page goes to the last, and Next on the last goes to the first.
TEST_F(NamesDialog, PagesCycleBothWaysAndRowsAreLabelledInTheUsersLanguage) {
    CqJnameIO names;
    names.m_entries[13].analog = 1;
    desktop.When(IDD_QJ_NAME_IO)
        .Do([](CDialog& d) { EXPECT_EQ(RowLabels(d, 1), "BI_1 BO_1 AO_1"); })
        .Click(IDC_QJ_PREVIOUS)
        .Do([](CDialog& d) { EXPECT_EQ(RowLabels(d, 10), "BI_40 BO_40 AO_10"); })
        .Click(IDC_QJ_NEXT)
        .Click(IDC_QJ_NEXT)
        .Do([](CDialog& d) {
            EXPECT_EQ(RowLabels(d, 3), "AI_13 BO_13 AO_3");
            // The setup button of a row is enabled only while its input is analog.
            EXPECT_TRUE(d.GetDlgItem(QjNameRowControls(3).config)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(QjNameRowControls(4).config)->IsWindowEnabled());
        })
        .Check(QjNameRowControls(3).analog, false)
        .Do([](CDialog& d) { EXPECT_EQ(RowLabels(d, 3), "BI_13 BO_13 AO_3"); })
        .Click(IDC_QJ_NEXT)
        .Click(IDC_QJ_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(RowLabels(d, 1), "BI_31 BO_31 AO_1"); })
        .Click(IDC_QJ_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(RowLabels(d, 1), "BI_1 BO_1 AO_1"); })
        .Click(IDCANCEL);
    EXPECT_EQ(names.DoModal(), IDCANCEL);
    // Changing the page stores the rows in m_entries, and the later Cancel does not undo that.
    EXPECT_EQ(names.m_entries[13].analog, 0) << "the page went back into the entries";

    // Row 1 is made analog and row 2 left binary, so both input prefixes are seen in each
    // language. 9 has no labels of its own and gets the English ones.
    struct Case {
        int language;
        const char* analogRow;
        const char* binaryRow;
    } cases[] = {
        {0, "EA_1 SB_1 SA_1", "EB_2 SB_2 SA_2"}, {2, "EA_1 SB_1 SA_1", "EB_2 SB_2 SA_2"},
        {3, "AE_1 BA_1 AA_1", "BE_2 BA_2 AA_2"}, {4, "IA_1 UB_1 UA_1", "IB_2 UB_2 UA_2"},
        {5, "AI_1 BU_1 AU_1", "BI_2 BU_2 AU_2"}, {9, "AI_1 BO_1 AO_1", "BI_2 BO_2 AO_2"},
    };
    for (const Case& c : cases) {
        g_language = c.language;
        CqJnameIO dialog;
        dialog.m_entries[1].analog = 1;
        // The block refers to c, which is still alive because DoModal runs it within the same pass
        // of the loop.
        desktop.When(IDD_QJ_NAME_IO)
            .Do([&c](CDialog& d) {
                EXPECT_EQ(RowLabels(d, 1), c.analogRow) << c.language;
                EXPECT_EQ(RowLabels(d, 2), c.binaryRow) << c.language;
            })
            .Click(IDCANCEL);
        dialog.DoModal();
    }
}

TEST_F(NamesDialog, OkWalksEveryNameGivenAndStopsAtTheFirstRefusal) {
    // Nothing preset: the 80 empty input and output names each go to the checker,
    // which the user answers; the analog outputs start as free slots.
    CqJnameIO fresh;
    desktop.When(IDD_QJ_NAME_IO).Click(IDC_QJ_NAMES_OK);
    // Each name takes two rounds. The empty name is reported and "NAME 1" typed; its space is then
    // reported, and the proposed "NAME_1" accepted. That makes two message boxes for each of the
    // 80 names.
    for (int n = 1; n <= 80; ++n) {
        desktop.AnswerMessageBox(IDOK, "The variable name is empty.");
        desktop.When(IDD_QJ_NAME_CHECKER).SetText(IDC_QJ_CHECKED_NAME, "NAME " + std::to_string(n)).Click(IDOK);
        desktop.AnswerMessageBox(IDOK, "The variable name contained invalid characters");
        desktop.When(IDD_QJ_NAME_CHECKER).Click(IDOK);
    }
    EXPECT_EQ(fresh.DoModal(), IDOK);
    EXPECT_EQ(fresh.m_entries[1].name, "NAME_1") << "the corrected name reaches the entry";
    // The 40 inputs are walked before the 40 binary outputs, so the last output gets number 80.
    EXPECT_EQ(fresh.m_binaryOutputNames[40], "NAME_80");
    // Three spaces mark a free slot, which the walk passes over.
    EXPECT_EQ(fresh.m_analogOutputNames[9], "   ");

    // Prepared with ResetEntries: only the named slots are checked; a refused one keeps the dialog open.
    CqJnameIO prepared;
    // Turns every slot into a free one, so that only the three names set below are walked.
    prepared.ResetEntries();
    prepared.m_entries[1].name = "ROOM_TEMP";
    // ROOM_TEMP passes without a dialog, so this is the first name refused. Closing the checker
    // stops the walk before slot 4.
    prepared.m_binaryOutputNames[3] = "1ST_FAN";
    prepared.m_binaryOutputNames[4] = "BAD NAME";
    desktop.AnswerMessageBox(IDOK, "The variable name can not start with a number.");
    desktop.When(IDD_QJ_NAME_IO).Click(IDC_QJ_NAMES_OK);
    desktop.When(IDD_QJ_NAME_CHECKER).CloseBox();
    desktop.When(IDD_QJ_NAME_IO).Click(IDCANCEL);
    EXPECT_EQ(prepared.DoModal(), IDCANCEL);
    // 160 boxes from the first dialog and one for 1ST_FAN; a check of BAD NAME would have made it
    // 162.
    EXPECT_EQ(desktop.MessageBoxes().size(), 161u) << "BAD NAME never reached the checker";
    // The values ResetEntries gives an input that nobody has set up.
    EXPECT_EQ(prepared.m_entries[2].aiType, 4);
    EXPECT_FLOAT_EQ(prepared.m_entries[2].calibration, 10.0f);
}

TEST_F(NamesDialog, TheAnalogInputSetupIsCopiedBackOnOkOnly) {
    CqJnameIO names;
    names.ResetEntries();
    // The row has to be analog first, because its setup button is disabled otherwise.
    desktop.When(IDD_QJ_NAME_IO).Check(QjNameRowControls(2).analog).Click(QjNameRowControls(2).config);
    desktop.When(IDD_QJ_AI_CONFIG)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_NUMBER), "2"); })
        .Select(IDC_QJ_AI_TYPE, 13)
        .SetText(IDC_QJ_AI_CALIBRATION, "2.5")
        .Click(IDCANCEL);
    // Back in the names dialog after the Cancel, the entry still has its reset values; then the
    // setup is opened a second time.
    desktop.When(IDD_QJ_NAME_IO)
        .Do([&names](CDialog&) {
            EXPECT_EQ(names.m_entries[2].aiType, 4);
            EXPECT_FLOAT_EQ(names.m_entries[2].calibration, 10.0f);
        })
        .Click(QjNameRowControls(2).config);
    // The same input as before, this time ended with OK, so only the way of closing can explain
    // the difference.
    desktop.When(IDD_QJ_AI_CONFIG).Select(IDC_QJ_AI_TYPE, 13).SetText(IDC_QJ_AI_CALIBRATION, "2.5").Click(IDC_QJ_AI_OK);
    desktop.When(IDD_QJ_NAME_IO).Click(IDC_QJ_NAMES_OK);
    EXPECT_EQ(names.DoModal(), IDOK);
    EXPECT_EQ(names.m_entries[2].aiType, 13);
    EXPECT_FLOAT_EQ(names.m_entries[2].calibration, 2.5f);
    EXPECT_EQ(names.m_entries[2].analog, 1);
}

} // namespace
