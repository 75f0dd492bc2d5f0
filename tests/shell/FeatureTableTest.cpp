// The feature buttons of the main window and the navigation panels open the
// dialogs of their rows.

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/FeatureTable.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Looks up feature rows by panel and control number with FindFeature and calls each row's open
// function directly, with an empty FeatureContext, so no main window, click or button state takes
// part. Each round queues the desktop script before calling open, because the dialog runs inside
// that call and the script's Escape is what ends it. The dialog opened last is then compared with
// the expected one. The unit buttons share a single dialog, so they are told apart by the first
// matching request it sends over the link.
TEST_F(CurrentFirmwareView, TheMainWindowAndPanelButtonsOpenRestartStatisticsAndCalibration) {
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } buttons[] = {{kMainWindowPanel, 1156, IDD_RESET},
                   {kConfigurationPanel, 1156, IDD_RESET},
                   {kMainWindowPanel, 1801, IDD_COMM_STATUS_EXPANDED},
                   {kMainWindowPanel, 1434, IDD_CALIB_AI},
                   {kViewPanel, 1434, IDD_CALIB_AI}};
    for (const auto& b : buttons) {
        const FeatureRow* row = FindFeature(b.panel, b.control);
        // The row is tested before its open function, and a failure ends the whole test, so
        // nothing is called through a null pointer.
        ASSERT_TRUE(row && row->open) << b.control;
        desktop.When(b.dialog).Escape();
        row->open(FeatureContext{});
        // The list of opened dialogs grows over the rounds, so only its last entry belongs to this
        // button.
        EXPECT_EQ(desktop.OpenedDialogs().back(), b.dialog) << b.control;
    }
}

TEST_F(UnitPanel, TheMainWindowAndViewPanelButtonsOpenTheUnitsAndTheOperatorPanels) {
    const struct {
        FeaturePanel panel;
        int control;
        // The offset each button's dialog must ask for first: 1718 and 1568 both start at 0, the
        // others 8 apart.
        int offset;
    } units[] = {{kMainWindowPanel, 1718, 0},  {kMainWindowPanel, 1568, 0},  {kMainWindowPanel, 1569, 8},
                 {kMainWindowPanel, 1570, 16}, {kMainWindowPanel, 1572, 24}, {kMainWindowPanel, 1573, 32}};
    for (const auto& u : units) {
        // Marks where this round's traffic starts; without it the search below would find the 0000
        // request of the first button again for each later one.
        const std::size_t before = link.Frames().size();
        const FeatureRow* row = FindFeature(u.panel, u.control);
        ASSERT_TRUE(row && row->open) << u.control;
        // The dialog stays open for a while before Escape, so that it has time to send its first
        // request.
        desktop.When(IDD_TQ8).After(700).Escape();
        row->open(FeatureContext{});
        const std::vector<std::string> bodies = Bodies(before);
        const auto first = std::find_if(bodies.begin(), bodies.end(),
                                        [](const std::string& b) { return b.starts_with("1E6F06"); });
        ASSERT_NE(first, bodies.end()) << u.control;
        // The offset is sent as four hexadecimal digits: 24 gives 1E6F060018 and 32 gives
        // 1E6F060020.
        EXPECT_EQ(*first, Format("1E6F06%04X", u.offset)) << u.control;
    }
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } panels[] = {{kMainWindowPanel, 1279, IDD_OPERAR},
                  {kViewPanel, 1279, IDD_OPERAR},
                  {kMainWindowPanel, 1385, IDD_PRIORITY},
                  {kViewPanel, 1385, IDD_PRIORITY}};
    for (const auto& p : panels) {
        const FeatureRow* row = FindFeature(p.panel, p.control);
        ASSERT_TRUE(row && row->open) << p.control;
        desktop.When(p.dialog).Escape();
        row->open(FeatureContext{});
        EXPECT_EQ(desktop.OpenedDialogs().back(), p.dialog);
    }
}

TEST_F(ApiAndQuery, TheirButtonsOpenTheseDialogs) {
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } buttons[] = {
        {kViewPanel, 1327, IDD_TQ_DB_API},
        {kViewPanel, 1028, IDD_TQ_DDX},
        {kMainWindowPanel, 2868, IDD_RZ_HARDWARE_VIEWER},
        {kMainWindowPanel, 1698, IDD_BRENZIA},
    };
    for (const auto& b : buttons) {
        const FeatureRow* row = FindFeature(b.panel, b.control);
        // The two checks are separate so that a failure tells a missing row from a row without an
        // open function.
        ASSERT_NE(row, nullptr) << b.control;
        ASSERT_NE(row->open, nullptr) << b.control;
        desktop.When(b.dialog).Escape();
        row->open(FeatureContext{});
        EXPECT_EQ(desktop.OpenedDialogs().back(), b.dialog) << b.control;
    }
}

} // namespace
