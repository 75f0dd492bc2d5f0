// The override of a universal input.

#include <gtest/gtest.h>

#include "config/UIoverride.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Opens the override dialog with numbers just outside the range, 0 and 41, and with 40, the
// highest one accepted. A bad number ends DoModal with IDCANCEL after a message, while a bad value
// only brings a message, so the same dialog can be corrected and closed with OK.
TEST_F(PanelTest, AnInputOverrideForNoUniversalInputEndsWithoutOverriding) {
    for (int number : {0, 41}) {
        desktop.AnswerMessageBox(IDOK, "Wrong UI channel number");
        CUIoverride dialog;
        dialog.m_uiNumber = number;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(PanelTest, AnInputOverrideThatIsNoNumberStaysOpen) {
    desktop.AnswerMessageBox(IDOK, "Please enter a number.");
    // The first OK meets "warm" and uses up the message answer; reading the title afterwards shows
    // the dialog is still open for the second OK.
    desktop.When(IDD_UI_OVERRIDE)
        .SetText(IDC_UI_OVERRIDE_VALUE, "warm")
        .Click(IDOK)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), "UI-40 override"); })
        .SetText(IDC_UI_OVERRIDE_VALUE, "-3.5")
        .Select(IDC_UI_OVERRIDE_STATE, 1)
        .Click(IDOK);
    CUIoverride dialog;
    dialog.m_uiNumber = 40;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // -3.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(dialog.m_aiOverrideValue, -3.5f);
    EXPECT_EQ(dialog.m_biOverrideState, 1);
}

} // namespace
