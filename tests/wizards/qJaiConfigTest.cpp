// The analog input setup: the value kind and help text of the chosen type, in
// the user's language (English for codes 18 to 23 outside Spanish).

#include <gtest/gtest.h>

#include "wizards/qJaiConfig.h"

#include "platform/io/Encoding.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/RunMode.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

// Registers the dialog templates and puts the run mode state back afterwards, because the test
// switches g_language to French halfway through.
class AiConfigDialog : public DialogTest {
protected:
    KeptStateGroups keptLanguage_{g_runMode};

    AiConfigDialog() { RegisterWizardTemplates(); }
};

TEST(AiTypes, TheTableGivesKindsAndHelpByLanguage) {
    // The 24 items carry the codes 0 to 23, which is why 24 and -1 below are the nearest values
    // outside the table and get the error text.
    ASSERT_EQ(AiTypeItems().size(), 24u);
    EXPECT_EQ(AiTypeItems()[1], W("1kNI_°C                 // 1000 ohms Nickel (°C) TE-6x00 JCI, 5.4  ohms/°C 1000 Ohms @ 21 °C"));
    // Runs through the whole table, so a change in the kind of any code shows up, not only a
    // change in the four multipliers.
    for (int code = 0; code < kAiTypeCount; ++code)
        EXPECT_EQ(AiTypeIsMultiplier(code), code == 4 || code == 5 || code == 9 || code == 13) << code;
    EXPECT_EQ(AiTypeHelp(24, 1), "ERROR, analog input without specific type");
    EXPECT_EQ(AiTypeHelp(-1, 0), "ERROR, analog input without specific type");
    // Code 17 is the last one before the range without translations, and 20 lies inside it.
    // Together they show that the fallback to English applies to the range and not to the whole
    // language.
    for (int language : {2, 3, 4, 5}) {
        EXPECT_EQ(AiTypeHelp(20, language), AiTypeHelp(20, 1)) << language;
        EXPECT_NE(AiTypeHelp(17, language), AiTypeHelp(17, 1)) << language;
    }
    EXPECT_NE(AiTypeHelp(20, 0), AiTypeHelp(20, 1)) << "Spanish has its own";
    EXPECT_EQ(AiTypeHelp(3, 9), AiTypeHelp(3, 1)) << "English for any other value";
    EXPECT_EQ(AiTypeHelp(1, 1), W("Temperature Sensor 1000 Ohms \n@ 21 °C Nickel. \nThe DIP-SW must be ON. \n"
                                  "The offset value is added or subtracted from the read value."));
}

// Type 13 is set before DoModal, so the first block sees the texts of the opening state. Type 5 is
// a multiplier as well and leaves the kind as it was; only the step to 6 shows that the label
// follows the selection.
TEST_F(AiConfigDialog, TheChosenTypeSaysItsKindAndHelpBeforeAndAfterAChange) {
    CqJaiConfig dialog;
    dialog.m_aiType = 13;
    dialog.m_inputNumber = 7;
    desktop.When(IDD_QJ_AI_CONFIG)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Analog input configuration");
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_VALUE_KIND), "The value is a multiplier (X)");
            EXPECT_TRUE(d.GetDlgItemText(IDC_QJ_AI_HELP).starts_with("Current transformer with 1000: 1 ratio"));
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_NUMBER), "7");
        })
        .Select(IDC_QJ_AI_TYPE, 5)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_VALUE_KIND), "The value is a multiplier (X)"); })
        .Select(IDC_QJ_AI_TYPE, 6)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_VALUE_KIND), "The value is an offset (+/-)"); })
        .Click(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // Set before the new dialog opens, since its texts are filled in on opening. Code 20 has no
    // French help, so the help is English while the kind beside it is French.
    g_language = 2;
    CqJaiConfig french;
    french.m_aiType = 20;
    desktop.When(IDD_QJ_AI_CONFIG)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_HELP), AiTypeHelp(20, 1));
            EXPECT_EQ(d.GetDlgItemText(IDC_QJ_AI_VALUE_KIND), "La valeur est un offset (+/-)");
        })
        .Click(IDCANCEL);
    french.DoModal();
}

} // namespace
