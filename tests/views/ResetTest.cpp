// The restart dialog against the simulated controller.

#include <gtest/gtest.h>

#include "views/Reset.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the restart dialog with scripted clicks and queued message box answers, then checks the
// frames sent, the simulated device's state and the globals the dialog leaves behind. Globals such
// as g_gtw7Standalone and g_identityText are set before the dialog is created, and the answers are
// queued in the order in which the boxes come up. Firmware older than 2.53 has its own fixture,
// since there the bootloader command is refused.
class Restart : public CurrentFirmwareView {};

TEST_F(Restart, ARestartIsOneFrameThenAWaitForTheDeviceToComeBack) {
    struct Case {
        bool gateway;
        const char* frame;
        int waitMs;
        int databaseMode;
    };
    for (const Case& c : {Case{false, ">FF0800", 5000, 0}, Case{true, ">FE0800", 12000, 1}}) {
        g_gtw7Standalone = c.gateway ? 1 : 0;
        // Starts at the opposite of the value expected below, so the final check passes only if
        // the dialog wrote it: 1 must become 0 for the controller, 0 must become 1 for the
        // gateway.
        g_gtw7DatabaseMode = c.gateway ? 0 : 1;
        g_busAddress = 255;
        const std::size_t framesBefore = link.Frames().size();
        desktop.When(IDD_RESET)
            .Do([c](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_RESET_GATEWAY), c.gateway ? 1 : 0); })
            .Click(IDC_RESET_DEVICE)
            .Click(IDC_RESET_DEVICE);
        desktop.AnswerMessageBox(IDNO, "If you send a RESET command control TQ8 can affect the process");
        desktop.AnswerMessageBox(IDYES, "If you send a RESET command control TQ8 can affect the process");
        std::int64_t slept = 0;
        {
            CReset dialog;
            const std::int64_t before = desktop.Clock().TotalSlept();
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            slept = desktop.Clock().TotalSlept() - before;
        }
        std::vector<std::string> frames = link.Frames();
        // The link's log keeps growing over both passes, so the frames of the earlier pass are cut
        // off here; otherwise the gateway case would count two.
        frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(framesBefore));
        ASSERT_EQ(frames.size(), 1u) << c.frame << ": No sent nothing, Yes one frame, never retried";
        EXPECT_EQ(frames[0].substr(0, 7), c.frame);
        EXPECT_GE(slept, c.waitMs);
        EXPECT_EQ(g_gtw7DatabaseMode, c.databaseMode);
        EXPECT_EQ(g_busAddress, 255) << "the gateway's address does not outlive the dialog";
    }
    // Two restart frames went out but one restart is counted: the frame to FF (255) reached the
    // simulated controller, the one to FE (254) is addressed to the gateway.
    EXPECT_EQ(Device().Restarts(), 1);
}

// Sends the command twice from one dialog. The first is refused through the fault and must bring
// the error box; the second is accepted and must bring the bootloader message, after which the
// dialog ends without an Escape in the script.
TEST_F(Restart, BootloaderModeOnlyWhenTheControllerTakesTheCommand) {
    FailCommand("1E6F0D");
    desktop.When(IDD_RESET)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_RESET_BOOTLOADER)->IsWindowEnabled()); })
        .Check(IDC_RESET_BOOTLOADER_ENABLE)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_RESET_BOOTLOADER)->IsWindowEnabled()); })
        .Click(IDC_RESET_BOOTLOADER)
        .Do([this](CDialog&) {
            // The reply refused it; the model took it all the same: put it back.
            link.Site().With([](SimSite& site) { site.Faults().Clear(); });
            Device().LeaveBootloader();
        })
        .Click(IDC_RESET_BOOTLOADER);
    desktop.AnswerMessageBox(IDYES, "If you send a RESET command");
    desktop.AnswerMessageBox(IDOK, "The controller did not accept the bootloader command");
    desktop.AnswerMessageBox(IDYES, "If you send a RESET command");
    desktop.AnswerMessageBox(IDOK,
                             "Now the control is in bootloader mode. \n \n You have to load the program");
    CReset dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Device().InBootloader());
    EXPECT_EQ(FramesOf("1E6F0D0000").back(), FinishedAt255(TableReadFrame(kTableRam, kRamBootloader, 0)));
    EXPECT_EQ(FramesOf("09").size(), 2u) << "the firmware gate identifies before each";
}

// A Hw2 identity or a standalone gateway is enough to close the switch. An empty identity leaves
// it open, so a controller not yet identified is not shut out here.
TEST_F(Restart, TheBootloaderSwitchIsClosedToHw2BoardsAndTheGateway) {
    struct Case {
        const char* identity;
        int standalone;
        bool open;
    };
    for (const Case& c : {Case{"TQ5 v3.20 Hw2 ...", 0, false}, Case{"TQ5 v3.20 Hw1 ...", 1, false},
                          Case{"TQ5 v3.20 Hw1 ...", 0, true}, Case{"", 0, true}}) {
        g_identityText = c.identity;
        g_gtw7Standalone = c.standalone;
        desktop.When(IDD_RESET)
            .Do([c](CDialog& d) {
                EXPECT_EQ(d.GetDlgItem(IDC_RESET_BOOTLOADER_ENABLE)->IsWindowEnabled(), c.open) << c.identity;
                EXPECT_FALSE(d.GetDlgItem(IDC_RESET_GATEWAY)->IsWindowEnabled()) << "a serial link";
            })
            .Click(IDC_RESET_HELP)
            .Escape();
        desktop.AnswerMessageBox(IDOK, "From version 2.53 uses extended control instructions");
        CReset dialog;
        dialog.DoModal();
    }
    EXPECT_TRUE(link.Frames().empty());
}

// Firmware is given in thousandths: 2520 is version 2.52, the last step below the 2.53 limit.
class OldFirmwareRestart : public CurrentFirmwareView {
protected:
    OldFirmwareRestart() : CurrentFirmwareView(WithFirmware(2520)) {}
};

// The refusal brings up the version dialog on top, so the script escapes that one first and then
// returns to the restart dialog to close it.
TEST_F(OldFirmwareRestart, BelowVersion253TheGateRefusesAndNothingIsSent) {
    desktop.When(IDD_RESET)
        .Check(IDC_RESET_BOOTLOADER_ENABLE)
        .Click(IDC_RESET_BOOTLOADER)
        .When(IDD_VERSION_ID)
        .Escape()
        .When(IDD_RESET)
        .Escape();
    CReset dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("1E6F0D").empty());
    EXPECT_FALSE(Device().InBootloader());
}

} // namespace
