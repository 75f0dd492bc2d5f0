// The gateway's SPI bridge cache statistics against the simulated gateway.

#include <gtest/gtest.h>

#include "remote/GTW7spiBridgeCache.h"

#include "resources/celmora/GatewayDiagnosticsTemplates.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

// The bus address is set twice, on the simulated controller and on the link, and the two values
// must agree for the gateway to answer.
SimLinkOptions GatewayOnTheLine() {
    SimLinkOptions options = ControllerAt(3170);
    options.controller.gatewayDatabase = true;
    options.controller.busAddress = 254;
    options.busAddress = 254;
    return options;
}

// The constructor seeds distinct figures before a dialog opens, so a swapped field shows up in the
// texts. The tests first script the desktop, then call Run, and look at the recorded frames once
// it has returned.
class SpiCacheTest : public RemoteTest {
protected:
    SpiCacheTest() : RemoteTest(GatewayOnTheLine()) {
        // 3.07.0 is the lowest version the dialog accepts, so the other tests run right at the
        // boundary.
        Firmware(3, 0, 7, 0);
        SimGatewayDiagnostics& d = Device().Diagnostics();
        d.missWait = 40;
        d.readSize = 60;
        d.readHits = 900;
        d.readMisses = 12;
        d.writeSize = 15;
        d.writeHits = 80;
        d.writeMisses = 3;
        d.plcMsActual = 9;
        d.plcMsMaximum = 31;
        d.plcLoops = 110;
        d.plcBlocks = 44000;
    }
    // The four version bytes go to EEPROM addresses 4 to 7, in the order given.
    void Firmware(int b4, int b5, int b6, int b7) {
        const int bytes[] = {b4, b5, b6, b7};
        for (int i = 0; i < 4; ++i)
            Device().SetEeprom(4 + i, static_cast<std::uint8_t>(bytes[i]));
    }
    // The cast is unchecked: the id must belong to a progress control that exists in the dialog.
    static int Bar(CDialog& d, int id) { return static_cast<CProgressCtrl*>(d.GetDlgItem(id))->GetPos(); }
    // DoModal blocks until the script or the dialog itself ends it, so scripts and message box
    // answers have to be in place before this call.
    void Run() {
        CGTW7spiBridgeCache dialog;
        dialog.DoModal();
    }
};

TEST_F(SpiCacheTest, ThePollShowsBothCachesAndThePlcTimingAndLoadsTheSettings) {
    desktop.When(IDD_SPI_BRIDGE_CACHE)
        .After(700)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_SUMMARY),
                      "Cache miss pause:\t 100 ms\nCache miss wait:\t\t 40 ms\n\nPLC ms act.:\t\t9\nPLC ms "
                      "max:\t\t31\nPLC loop/s.:\t\t110\nPLC block/s.:\t\t44000\n");
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_READ),
                      "Expire K:\t 500 ms.\nSize:\t 60\nHits:\t 900\nMiss:\t 12");
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_WRITE),
                      "Expire K:\t 300 ms.\nSize:\t 15\nHits:\t 80\nMiss:\t 3");
            // The bars show the size as a share of 75 entries: 60 / 75 is 80 percent and 15 / 75
            // is 20 percent.
            EXPECT_EQ(Bar(d, IDC_CACHE_READ_BAR), 80);
            EXPECT_EQ(Bar(d, IDC_CACHE_WRITE_BAR), 20);
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_PAUSE), "100");
            // Expiries are edited in steps of 100 ms, so 5 here is the 500 ms of the text above.
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_READ_EXPIRY), "5");
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_WRITE_EXPIRY), "3");
        })
        .Escape();
    Run();
    // Address 4 is where the version bytes start, and they are asked for once in the whole run.
    EXPECT_EQ(FramesOf("1E6B000004").size(), 1u);
}

TEST_F(SpiCacheTest, SetWritesOneEepromByteAndTheNextPollReloadsTheEdits) {
    desktop.When(IDD_SPI_BRIDGE_CACHE)
        .After(700)
        .SetText(IDC_CACHE_PAUSE, "150")
        .Click(IDC_CACHE_SET_PAUSE)
        .SetText(IDC_CACHE_WRITE_EXPIRY, "76") // beyond its range: nothing is written
        .Click(IDC_CACHE_SET_WRITE)
        .SetText(IDC_CACHE_WRITE_EXPIRY, "3")
        .SetText(IDC_CACHE_READ_EXPIRY, "9")
        .Click(IDC_CACHE_SET_READ)
        .SetText(IDC_CACHE_PAUSE, "77") // typed, not set: the reload puts the gateway's value back
        .After(2500)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_PAUSE), "150");
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_READ_EXPIRY), "9");
            // The summary text follows the new setting too: 9 steps of 100 ms make 900 ms.
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_READ),
                      "Expire K:\t 900 ms.\nSize:\t 60\nHits:\t 900\nMiss:\t 12");
        })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 2 and 75.");
    Run();
    std::vector<std::string> writes;
    for (const WriteRecord& w : TableWrites(0x6B))
        writes.push_back(Format("%d=%d", w.address, w.data.at(0)));
    // Two writes in click order: the refused 76 and the 77 that was typed without a click leave no
    // trace.
    EXPECT_EQ(writes, (std::vector<std::string>{"66=150", "64=9"}));
    // The same write as it goes over the wire: address 66 is 0042 in hex and 150 is 96.
    EXPECT_EQ(FramesOf("2E6B00004296").size(), 1u);
}

// 3.06.9 is the version directly below the limit. No script is set for the dialog, so it has to
// close by itself after the message box.
TEST_F(SpiCacheTest, FirmwareBelow307IsRefusedBeforeAnyStatisticsRead) {
    Firmware(3, 0, 6, 9);
    desktop.AnswerMessageBox(IDOK, "This instruction needs version >= 3.07.0 of firmware installed in GTW7");
    Run();
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_TRUE(FramesOf("1E6F69").empty());
}

TEST_F(SpiCacheTest, AFailedReadKeepsTheFiguresAndAFailedClearEndsTheDialog) {
    // The read is made to fail after a first good poll, so there are figures on screen that the
    // later failed polls could wipe. The script has no Escape at its end: the failed clear must
    // close the dialog, or Run would not return.
    desktop.When(IDD_SPI_BRIDGE_CACHE)
        .After(700)
        .Do([this](CDialog&) { FailCommand("1E6F69"); })
        .After(2000)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CACHE_READ),
                      "Expire K:\t 500 ms.\nSize:\t 60\nHits:\t 900\nMiss:\t 12");
            EXPECT_EQ(Bar(d, IDC_CACHE_READ_BAR), 80);
        })
        .Do([this](CDialog&) { FailCommand("2E6F65"); })
        .Click(IDC_CACHE_CLEAR);
    Run();
    // The clear was sent, and sent once: its failure is not followed by a second try.
    EXPECT_EQ(FramesOf("2E6F650001").size(), 1u);
}

} // namespace
