// The variable name checker: its verdicts by the rules of the script language,
// and the dialog that passes a good name unseen and proposes a corrected one.

#include <gtest/gtest.h>

#include "wizards/qJnameChecker.h"

#include "compiler/Keywords.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/RunMode.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

class NameChecker : public DialogTest {
protected:
    KeptStateGroups keptLanguage_{g_runMode};

    NameChecker() { RegisterWizardTemplates(); }
    ~NameChecker() override { ResetKeywordTable(); }
};

TEST_F(NameChecker, VerdictsFollowTheRulesOfTheScriptLanguage) {
    struct Case {
        std::string name;
        int language;
        NameVerdict verdict;
        std::string after; // the name as the checker leaves it
    } cases[] = {
        {"ROOM TEMP", 1, NameVerdict::InvalidCharacters, "ROOM_TEMP"},
        {"T\xe9mp-1", 1, NameVerdict::InvalidCharacters, "T_mp_1"}, // a byte above 127 too
        {"1ST_FLOOR", 1, NameVerdict::LeadingDigit, "1ST_FLOOR"},
        {std::string(33, 'A'), 1, NameVerdict::TooLong, std::string(33, 'A')},
        {std::string(32, 'A'), 1, NameVerdict::Passed, std::string(32, 'A')},
        {"", 1, NameVerdict::Empty, ""},
        {"AI_1", 1, NameVerdict::DatabaseObject, "AI_1"},
        {"ea_3", 0, NameVerdict::DatabaseObject, "ea_3"}, // names are case-insensitive
        {"MINUTEUR", 2, NameVerdict::Keyword, "MINUTEUR"},
        {"MINUTEUR", 1, NameVerdict::Passed, "MINUTEUR"}, // a French keyword is a name in English
        {"timer", 2, NameVerdict::Keyword, "timer"},      // English keywords count in every language
        {"SUPPLY_FAN_2", 1, NameVerdict::Passed, "SUPPLY_FAN_2"},
    };
    for (Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(CheckVariableName(name, c.language), c.verdict) << c.name;
        EXPECT_EQ(name, c.after) << c.name;
    }
}

TEST_F(NameChecker, AGoodNamePassesUnseenAndACorrectedOneIsProposed) {
    CqJnameChecker good;
    good.m_name = "ROOM_TEMP";
    EXPECT_EQ(good.DoModal(), IDOK);

    desktop.AnswerMessageBox(IDOK, "The variable name contained invalid characters, validate proposed change.");
    desktop.When(IDD_QJ_NAME_CHECKER)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_CHECKED_NAME), "ROOM_TEMP");
            EXPECT_EQ(d.GetWindowText(), "qJ variable name checker");
        })
        .Click(IDOK);
    CqJnameChecker corrected;
    corrected.m_name = "ROOM TEMP";
    EXPECT_EQ(corrected.DoModal(), IDOK);
    EXPECT_EQ(corrected.m_name, "ROOM_TEMP");

    desktop.AnswerMessageBox(IDOK, "The variable name is same as a keyword, please correct.");
    desktop.When(IDD_QJ_NAME_CHECKER).CloseBox();
    CqJnameChecker refused;
    refused.m_name = "TIMER";
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
}

} // namespace
