// The gateway's MS/TP, tunnelling and bridging diagnostics against the simulated gateway.

#include <gtest/gtest.h>

#include "remote/DiagnosticsTunnelBridgeIP.h"

#include "resources/celmora/GatewayDiagnosticsTemplates.h"
#include "tests/remote/RemoteTestSupport.h"
#include "tests/support/TextViewerGuard.h"

namespace {

SimLinkOptions GatewayOnTheLine() {
    SimLinkOptions options = ControllerAt(3170);
    options.controller.gatewayDatabase = true;
    options.controller.busAddress = 254;
    options.busAddress = 254;
    return options;
}

class Diagnostics : public RemoteTest {
protected:
    Diagnostics() : RemoteTest(GatewayOnTheLine()) {
        SimMstpSegment& segment = Device().Mstp();
        segment.Gateway().mac = 5;
        segment.AddDevice(20, 2020, "AHU-2");
        segment.AddDevice(10, 1010, "AHU-1");
        segment.AddDevice(90, 9090, "Chiller").online = false;
        SimGatewayDiagnostics& d = Gateway();
        d.nodes[5] = {.maxPfm = 1, .counters = {11, 1, 2, 3, 4, 5, 6, 7}, .treply = 12, .tusage = 13};
        d.nodes[20] = {.maxPfm = 2, .counters = {22, 0, 0, 0, 0, 0, 0, 0}};
        d.nodes[10] = {.maxPfm = 3, .counters = {33, 0, 0, 0, 0, 0, 0, 0}};
        d.tenancyAverage = 30;
        d.latencyAverage = 90;
        d.missedFrames = 4;
        d.windowFrames = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        d.accumulatedFrames = {100, 200, 300, 400, 500, 600, 700, 800, 900, 0, 0, 0};
        d.com1 = {1, 2, 3, 41, 5, 6, 7, 8, 9, 10};
        d.com2 = {1, 2, 3, 42, 5, 6, 7, 8, 9, 20};
        d.spi = {1, 2, 3, 43, 5, 6, 7, 8, 9, 30};
    }
    SimGatewayDiagnostics& Gateway() { return Device().Diagnostics(); }
    static std::vector<std::string> ListEntries(CDialog& d) {
        std::vector<std::string> entries;
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(IDC_DIAG_NODE_LIST));
        for (int i = 0; i < list->GetCount(); ++i)
            entries.push_back(list->GetLBText(i));
        return entries;
    }
    void Run() {
        CDiagnosticsTunnelBridgeIP dialog;
        dialog.DoModal();
    }
};

TEST_F(Diagnostics, APollShowsTheNodesTheSegmentAndTheTunnelCounters) {
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_EQ(ListEntries(d), (std::vector<std::string>{"5 (This GTW7)", "10", "20"}));
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_NODE_GROUP), "Per node frame counters, MAC=5, [L1/N1]");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_NODE_TOKEN), "11");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_NODE_TUSAGE), "13");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_FULL_CYCLE), "120");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_ACTIVE_NODES), "3");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_HIGHEST_NODE), "20");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_OWN_MAC), "5");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_BANDWIDTH), "25.00");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_HEAL_TIME), "6.00");
            EXPECT_EQ(d.GetDlgItemText(2962), "41"); // COM1 requests
            EXPECT_EQ(d.GetDlgItemText(2970), "42"); // COM2 requests
            EXPECT_EQ(d.GetDlgItemText(1626), "20"); // COM2 no-master errors
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_FRAMES_GROUP), "Total frame counters, accumulated");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_FRAME_FIRST), "100");
            // Totalled with the missed frames of the segment as last read: none before the first read.
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_TOTAL_PACKETS), "4500");
        })
        .After(3000)
        .Do([this](CDialog& d) {
            EXPECT_EQ(FramesOf("1E6F6D0000").size(), 2u) << "two polls";
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_TOTAL_PACKETS), "4504");
        })
        .Escape();
    Run();
    EXPECT_EQ(FramesOf("1E6F6E").size(), 0u) << "the SPI counters are read for a report only";
}

TEST_F(Diagnostics, TheChosenNodeIsMonitoredByItsIndexAndListEntry) {
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .After(1000)
        .Select(IDC_DIAG_NODE_LIST, 2)
        .Click(IDC_DIAG_MINUS) // the list loses the focus: the polls go on
        .After(2500)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_NODE_GROUP), "Per node frame counters, MAC=20, [L3/N3]");
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_NODE_TOKEN), "22");
            EXPECT_EQ(ListEntries(d).size(), 3u) << "the list stays filled between refills";
        })
        .Escape();
    Run();
}

TEST_F(Diagnostics, ARangeWithoutRoomIsRefusedAndThePollsWaitForTheNextEdit) {
    std::size_t pollsBefore = 0;
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .After(1000)
        .SetText(IDC_DIAG_FIRST_MAC, "30")
        .SetText(IDC_DIAG_LAST_MAC, "30")
        .Click(IDC_DIAG_SET)
        .Do([&](CDialog&) { pollsBefore = FramesOf("1E6F6D0000").size(); })
        .After(5000)
        .Do([&](CDialog&) { EXPECT_EQ(FramesOf("1E6F6D0000").size(), pollsBefore) << "paused"; })
        .SetText(IDC_DIAG_FIRST_MAC, "10")
        .Click(IDC_DIAG_SET)
        .After(2500)
        .Do([&](CDialog& d) {
            EXPECT_GT(FramesOf("1E6F6D0000").size(), pollsBefore) << "polling again";
            EXPECT_EQ(ListEntries(d), (std::vector<std::string>{"5 (This GTW7)", "10", "20"}));
        })
        .Click(IDC_DIAG_ALL)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "The starting MAC must be less than Ending MAC.");
    Run();
    EXPECT_EQ(FramesOf("1E6F6D00040A1E").size(), 1u);
    EXPECT_EQ(FramesOf("1E6F6D0004007F").size(), 1u) << "All sets 0..127";
    EXPECT_EQ(Gateway().rangeSets, 2);
}

TEST_F(Diagnostics, TheClearButtonsClearTheirCounters) {
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .After(1000)
        .Click(IDC_DIAG_CLEAR_COM1)
        .Click(IDC_DIAG_CLEAR_COM2)
        .Click(IDC_DIAG_CLEAR_SPI)
        .Escape();
    Run();
    std::vector<std::string> clears;
    for (const std::string& frame : link.Frames())
        if (frame.find("000100") == 9) clears.push_back(frame.substr(3, 12));
    EXPECT_EQ(clears,
              (std::vector<std::string>{"1E6F6B000100", "1E6F6D000100", "1E6F6C000100", "1E6F6E000100"}));
    EXPECT_EQ(Gateway().com1, (std::array<int, 10>{}));
    EXPECT_EQ(Gateway().com2, (std::array<int, 10>{}));
    EXPECT_EQ(Gateway().spi, (std::array<int, 10>{}));
    EXPECT_EQ(Gateway().accumulatedFrames, (std::array<int, 12>{}));
}

TEST_F(Diagnostics, TheReportHoldsTheAccumulatedCountersWhileTheDialogShowsTheWindow) {
    TextViewerGuard viewer(folder.Path());
    const auto window = [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_FRAMES_GROUP), "Total frame counters, curr. 10 sec window");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_FRAME_FIRST), "1");
    };
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .Check(IDC_DIAG_CURRENT)
        .After(3000)
        .Do(window)
        .Click(IDC_DIAG_REPORT)
        .After(3000)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_DIAG_REPORT)->IsWindowEnabled()); })
        .After(3000)
        .Do(window)
        .Escape();
    Run();
    EXPECT_EQ(viewer.Opened(), ProjectFile(kMstpReportName));
    const std::string report = Read(kMstpReportName);
    for (const char* part :
         {"  0's    |                      5                |\r\n",
          " 10's    | 10                                    |\r\n", "         Active nodes = 3\r\n",
          "  MSTP nodes diagnosed in the MAC address range of 0 to 127\r\n",
          " 1/ 3,    [  5],      1,    11,", " <== This GTW7\r\n", " 2/ 3,    [ 10],      3,    33,",
          " 3/ 3,    [ 20],      2,    22,", "  120 \t Token full round trip",
          "  100 \t Frame type: Token \r\n", "  900 \t Frame type: Quorin Optomux Tunneling",
          "   43 \t Query request counter \r\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

TEST_F(Diagnostics, AReportPollWithAFailedReadKeepsThePreviousReport) {
    TextViewerGuard viewer(folder.Path());
    Write(kMstpReportName, "the report of yesterday\r\n");
    FailCommand("1E6F6E"); // the SPI counters, read by the report's poll only
    desktop.When(IDD_DIAGNOSTICS_TUNNEL_BRIDGE)
        .After(1000)
        .Click(IDC_DIAG_REPORT)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_DIAG_REPORT)->IsWindowEnabled()); })
        .After(2500)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_DIAG_REPORT)->IsWindowEnabled()); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    Run();
    EXPECT_EQ(Read(kMstpReportName), "the report of yesterday\r\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u) << "the report and the viewer's script: no temporary left";
}

} // namespace
