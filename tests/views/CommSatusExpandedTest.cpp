// The port statistics dialog against the simulated controller.

#include <gtest/gtest.h>

#include "views/CommSatusExpanded.h"
#include "views/PortStatistics.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "device/ShellHooks.h"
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

// Runs the port statistics dialog against counters with known values. The fixture fills the
// simulated controller, the dialog fetches one page per timer tick with a 1E79 request, and the
// tests compare the panels' texts and the frames sent. The next page number and the values read
// outlive the dialog, so reopening continues from them. Other tests cover the bridge cache hook,
// clearing, a failed read and the change of state messages.
class Statistics : public CurrentFirmwareView {
protected:
    Statistics() {
        SimPortStatistics& s = Device().PortStatistics();
        s.com1 = {100, 90, 10};
        // Received and failed do not add up to the total: 200 - 150 - 30 leaves the 20 shown as
        // lost.
        s.com2 = {200, 150, 30};
        // Scan times count in units of 200 ms, so 5, 12 and 50 appear as 1.0, 2.4 and 10.0
        // seconds.
        s.scanTime = {5, 12, 50};
        s.optoMaster = {1, 2, 3, 4, 5, 6};
        s.optoTm = {7, 8};
        s.optoDr = {9, 10};
        s.optoXp = 11;
        s.loopCounter = 500;
        s.metasysId = 21;
        // The two bytes differ, so a swap would show 513 instead of 258.
        s.modbusIndex = 0x0102;
        s.modbusMaster = {3, 17, 6, 9};
        s.modbusWrites = 300;
        s.usbBridge = {1, 2};
        s.com1Bridge = {3, 4};
        s.spiBridge = {5, 6};
        // The total is in bytes and the panel divides by 1000, giving 12.35.
        s.spi = {12345, 7, 8};
        g_controllerModelText = "TQ5-S";
        g_identityText = "TQ5 v3.20";
    }
    // Builds a page request: Page(3, 100) is 1E79030064. That is ten characters, which is why the
    // tests cut ten from a frame after skipping its three-character start.
    static std::string Page(int page, int address = 0) { return Format("1E79%02X%04X", page, address); }
};

// The cache lives in the gateway: its dialog runs at the gateway's own database,
// and the statistics end once it is closed.
TEST_F(Statistics, TheBridgeCacheButtonOpensTheCacheAtTheGatewaysDatabase) {
    KeptStateGroups kept{g_connection};
    const ShellHooks hooks = g_shellHooks;
    int addressSeen = 0;
    int modeSeen = 0;
    // The hook notes the address and mode during the call, since both are expected to be back to
    // normal afterwards. It refers to locals of this test, so the old hooks must be put back
    // before the test ends.
    g_shellHooks.openSpiBridgeCache = [&] {
        addressSeen = g_busAddress;
        modeSeen = g_gtw7DatabaseMode;
    };
    g_useIp = 1; // the button serves IP links only
    desktop.When(IDD_COMM_STATUS_EXPANDED).Click(IDC_STATS_BRIDGE_CACHE);
    int result = 0;
    {
        CCommSatusExpanded dialog;
        result = dialog.DoModal();
    }
    g_shellHooks = hooks;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(addressSeen, 254);
    EXPECT_EQ(modeSeen, 1);
    // The switch to the gateway must be undone, or later traffic would go to address 254.
    EXPECT_EQ(g_gtw7DatabaseMode, 0);
    EXPECT_EQ(g_busAddress, 255);
}

TEST_F(Statistics, EachTickReadsTheNextPageIntoItsPanels) {
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .After(2000) // the four pages: 250 ms, then every 500 ms
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STATS_COMM_STATUS),
                      "Addr.:\t\t[ 255 ]\nName: \t\t[ TQ5-S ]\nVer.:\t3.20\t[ TQ5 v3.20]");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t100\nRxOK:\t\t90\nRxErr:\t\t10");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM2),
                      "Total:\t\t200\nRxOK:\t\t150 \t(75.0%) \nRxErr:\t\t30 \t(15.0%)\n"
                      "Lost:\t\t20\t(10.0%)");
            EXPECT_EQ(TextOf(d, IDC_STATS_SCAN_TIME),
                      "Last:\t\t1.0 seg.\nCurr.:\t\t2.4 seg.\nMax.:\t\t10.0 sec.");
            EXPECT_EQ(TextOf(d, IDC_STATS_MODBUS),
                      "Idx.:\t\t258 [9]\tstMch:(3)\nAddr.:\t\t17\nFunc.code:\t6, Writes=300");
            EXPECT_EQ(TextOf(d, IDC_STATS_OPTO),
                      "Idx.:\t\t1\tstM:(2) hdix:(6)\nAddr.:\t\t3\nReg/Obj:\t4/5\n"
                      "Flags:\t\txp=[11] dr=[9,10] tm=[7.8]\nLoop ctr:\t500\nID/COS Metasys:\t21/0");
            EXPECT_EQ(TextOf(d, IDC_STATS_SPI), "Total:\t\t12.35 (K bytes)\nRxOK:\t\t7\nRxErr:\t\t8");
            EXPECT_EQ(TextOf(d, IDC_STATS_USB_BRIDGE), "Tx:\t\t1\nRx:\t\t2");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1_BRIDGE), "Tx:\t\t3\nRx:\t\t4");
            EXPECT_EQ(TextOf(d, IDC_STATS_SPI_BRIDGE), "Tx:\t\t5\nRx:\t\t6");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM3), "Total:\t\t0\nRxOK:\t\t0\nRxErr:\t\t0") << "not an RZ";
            EXPECT_EQ(TextOf(d, IDC_STATS_XEEPROM), "XEEPROM write counter: 0");
            EXPECT_FALSE(d.GetDlgItem(IDC_STATS_BRIDGE_CACHE)->IsWindowEnabled()) << "a serial link";
        })
        .Escape();
    {
        CCommSatusExpanded dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    const std::vector<std::string> reads = FramesOf("1E79");
    // Ticks fall at about 250, 750, 1250 and 1750 ms, so four pages fit into the 2000 ms wait.
    // Further requests are allowed.
    ASSERT_GE(reads.size(), 4u);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(reads[static_cast<std::size_t>(page)].substr(3, 10), Page(page));

    // Reopened: the panels show what was read, and the pages go on where they stopped.
    const int next = g_portStatisticsPage;
    // The controller's counters change while the dialog is closed. The old 100 shown on reopening
    // therefore comes from the kept values, not from a new read.
    Device().PortStatistics().com1 = {1, 1, 0};
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t100\nRxOK:\t\t90\nRxErr:\t\t10");
        })
        .After(300)
        .Escape();
    CCommSatusExpanded again;
    again.DoModal();
    // The old request count is the index of the first request after reopening; the 300 ms wait
    // leaves time for that tick.
    EXPECT_EQ(FramesOf("1E79").at(reads.size()).substr(3, 10), Page(next));
}

// The PC's own counters drop to zero with the click, while the controller is asked to clear on the
// following tick.
TEST_F(Statistics, ClearAsksTheControllerAndZeroesThePcCounters) {
    // Starting at page 2 makes the sequence visible: page 2, then the clearing request, then page
    // 0 again.
    g_portStatisticsPage = 2;
    g_commStats = CommStats{7, 6, 1, 0, 0};
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .After(300)
        .Click(IDC_STATS_CLEAR)
        .Do([](CDialog&) { EXPECT_EQ(g_commStats.transactions, 0); })
        .After(1600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t0\nRxOK:\t\t0\nRxErr:\t\t0"); })
        .Escape();
    CCommSatusExpanded dialog;
    dialog.DoModal();
    const std::vector<std::string> reads = FramesOf("1E79");
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads[0].substr(3, 10), Page(2));
    EXPECT_EQ(reads[1].substr(3, 10), Page(3, 100)) << "whatever the page, the next request clears";
    EXPECT_EQ(reads[2].substr(3, 10), Page(0));
}

TEST_F(Statistics, AFailedReadClosesTheDialog) {
    FailCommand("1E79");
    CCommSatusExpanded dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A single request shows that the dialog closes at the first failure, with neither a retry nor
    // another tick.
    EXPECT_EQ(FramesOf("1E79").size(), 1u);
}

// Counts of 0 and 101 lie just outside the limits and bring up a message without sending. The two
// runs of 3 differ in the acknowledge box, and Init sends a message of its own.
TEST_F(Statistics, ChangeOfStateTestAndInit) {
    constexpr int kLoopDone = 5000;
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .SetText(IDC_STATS_COS_COUNT, "0")
        .Click(IDC_STATS_COS_TEST)
        .SetText(IDC_STATS_COS_COUNT, "101")
        .Click(IDC_STATS_COS_TEST)
        .SetText(IDC_STATS_COS_COUNT, "3")
        .Check(IDC_STATS_COS_ACK)
        .Click(IDC_STATS_COS_TEST)
        .After(kLoopDone) // the loop takes one pending message per frame: the next actions wait for it
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_STATS_COS_RESULT), "# 3\nMSG: >aa05cc\r\nACK: A\r"); })
        .Check(IDC_STATS_COS_ACK, false)
        .Click(IDC_STATS_COS_TEST)
        .After(kLoopDone)
        .Check(IDC_STATS_COS_ALL)
        .Click(IDC_STATS_COS_INIT)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STATS_COS_RESULT), "INIT\nMSG: >aa1E7A010000cc\r\nACK: A\r");
        })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "between 1 and 100");
    desktop.AnswerMessageBox(IDOK, "between 1 and 100");
    CCommSatusExpanded dialog;
    dialog.DoModal();
    // With the acknowledge box checked the message is 05, without it 04. Three of each make the
    // test count of 6, which Init does not change.
    EXPECT_EQ(FramesOf("05").size(), 3u);
    EXPECT_EQ(FramesOf("04").size(), 3u);
    EXPECT_EQ(g_cosTestCount, 6);
    EXPECT_EQ(Device().CosInits(), 1);
    EXPECT_EQ(FramesOf("1E7A010000").size(), 1u);
}

} // namespace
