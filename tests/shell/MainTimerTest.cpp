// The main timer: the first connection, the periodic identification every 12th
// tick (22nd on IP), the status line, the trend log and the log reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "device/FactoryTest.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "state/Identity.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Runs the real main window on virtual time and watches what its timer does. Some tests hook
// afterTick, which sees the window after each tick and ends it at a chosen one; others let
// RunMainWindow run the window for a while and then call a step on it. Results are read from the
// console text, the window's members, the files it writes and the global state shared with the
// link. That state is set before the window runs or inside a step, and desktop scripts are queued
// before the dialogs they answer.
class MainTimer : public ShellTest {
protected:
    MainTimer() { MakeExampleProject(); }
};

// The ticks at which each tag's identification was asked for, and when each tick came.
struct TickLog {
    std::map<int, std::vector<int>> tags; // tag -> tick numbers
    std::vector<std::int64_t> at;         // virtual time of each tick
};

TEST_F(MainTimer, PeriodicIdentificationEvery12thTickAnd22ndOnIp) {
    for (bool ip : {false, true}) {
        SCOPED_TRACE(ip ? "IP" : "serial");
        // The serial pass leaves its global state behind, so each pass starts by clearing it;
        // g_batchRunActive has to be set after this.
        ResetShellStateForTest();
        g_batchRunActive = 1; // every identification is only traced: the cadence alone
        TickLog log;
        // The console keeps the text of both passes. Starting at its present length keeps the
        // serial pass's lines out of the IP log.
        std::size_t seen = desktop.Console().size();
        TestMainWindow window;
        window.afterTick = [&](TestMainWindow& w) {
            log.at.push_back(MonotonicMs());
            const std::string console = desktop.Console();
            static const std::regex avoided("Avoided from \\((\\d)\\)");
            const std::string fresh = console.substr(seen);
            // One tick can print several lines, so every match in the new text is recorded under
            // its tag digit.
            for (std::sregex_iterator it(fresh.begin(), fresh.end(), avoided), end; it != end; ++it)
                log.tags[std::stoi((*it)[1])].push_back(w.ticks);
            seen = console.size();
        };
        // One tick more than the second expected periodic identification, 24 or 44, so the log
        // must hold exactly two of them.
        const int ticks = ip ? 45 : 25;
        desktop.When(IDD_CELMORA_DIALOG)
            .Do([ip](CDialog& d) {
                if (!ip) return;
                auto& w = static_cast<TestMainWindow&>(d);
                w.m_useIpCheck = 1;
                // Copies the member into the check box. A paint reads the box back into the
                // member, so setting the member alone would be undone.
                w.UpdateData(FALSE);
                g_useIp = 1;
            })
            .Do([ticks](CDialog& d) {
                auto& w = static_cast<TestMainWindow&>(d);
                // The recording hook is kept and called first, so the last tick is logged before
                // the window is told to close.
                const auto previous = w.afterTick;
                w.afterTick = [previous, ticks](TestMainWindow& self) {
                    previous(self);
                    if (self.ticks == ticks) self.EndDialog(IDOK);
                };
            });
        EXPECT_EQ(window.DoModal(), IDOK);
        // Indexing a tag that was never seen gives an empty list, so a missing identification
        // shows as a failed comparison.
        EXPECT_EQ(log.tags[2], std::vector<int>{ip ? 2 : 1}); // IP counts down one tick first
        EXPECT_EQ(log.tags[3], (ip ? std::vector<int>{22, 44} : std::vector<int>{12, 24}));
        // The interval between the fifth and sixth ticks, well after the first connection; the
        // bounds below allow up to 100 ms of delay.
        const std::int64_t period = log.at[5] - log.at[4];
        EXPECT_GE(period, ip ? 3000 : 1000);
        EXPECT_LT(period, ip ? 3100 : 1100);
    }
}

TEST_F(MainTimer, TheNetworkProjectWindowOpensOnceBehindItsSwitchAndHoldsTheIdentificationsMeanwhile) {
    ResetShellStateForTest();
    g_networkProjectEnabled = 1;
    g_batchRunActive = 1; // every identification is only traced
    std::vector<int> recheckTicks;
    std::size_t seen = desktop.Console().size();
    TestMainWindow window;
    window.afterTick = [&](TestMainWindow& w) {
        const std::string fresh = desktop.Console().substr(seen);
        seen = desktop.Console().size();
        // Tag 3 marks the periodic identification; the first connection prints tag 2 and is not
        // counted here.
        if (fresh.find("Avoided from (3)") != std::string::npos) recheckTicks.push_back(w.ticks);
        if (w.ticks == 30) w.EndDialog(IDOK);
    };
    int windows = 0;
    // The script runs while the project window is open, so the minimised main window and the open
    // flag can only be checked here. Both are checked again after everything has closed.
    desktop.When(IDD_DORV_QJ)
        .Do([&](CDialog&) {
            ++windows;
            EXPECT_TRUE(window.IsIconic());
            EXPECT_EQ(g_networkProjectOpen, 1);
        })
        .After(14000) // past the main window's first periodic identification
        .Escape();
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(window.IsIconic());
    EXPECT_EQ(g_networkProjectOpen, 0);
    ASSERT_FALSE(recheckTicks.empty()) << "the identifications resume once the window is closed";
    // At one tick a second, the 14 seconds cover tick 12, when the first periodic identification
    // would fall. An entry at 12 would mean that the open window had not held it back.
    EXPECT_GT(recheckTicks.front(), 14);
    const std::vector<int>& opened = desktop.OpenedDialogs();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_DORV_QJ), 1);
}

TEST_F(MainTimer, FirstTickConnectsAndIdentifiesTwice) {
    TestMainWindow window;
    // The first tick comes after 2000 ms and the next ones a second apart, so at 2500 ms exactly
    // one has run.
    RunMainWindow(window, 2500, [this](TestMainWindow& w) {
        EXPECT_EQ(w.ticks, 1);
        EXPECT_EQ(g_identifyCount, 2); // the paint made the second identification at once
        EXPECT_TRUE(w.GetDlgItem(IDC_MENU_OPERATE)->IsWindowEnabled());
        // ... and the button shows its own picture before another tick comes.
        const PaintRecord* operate = desktop.LastPaint(IDD_CELMORA_DIALOG, IDC_MENU_OPERATE);
        ASSERT_NE(operate, nullptr);
        ASSERT_GT(operate->canvas.Count<BitmapOp>(), 0u);
        // A paint may draw several bitmaps; the last one lies on top and is what the user sees.
        EXPECT_EQ(operate->canvas.All<BitmapOp>().back().resourceId, 297);
    });
    EXPECT_NE(desktop.Console().find("\nCalled from (2):\n"), std::string::npos);
}

TEST_F(MainTimer, StatusLineNamesTheLinkAndTheCounters) {
    TestMainWindow window;
    RunMainWindow(window, 2500, [](TestMainWindow& w) {
        // Called directly, so that the title is built from the same counters the expected text
        // reads, with no tick in between.
        w.UpdateStatusLine();
        const CommStats& s = g_commStats;
        // Shows that the link has really carried traffic, so the counters compared below are not
        // all zero.
        EXPECT_GT(s.accepted, 0);
        EXPECT_EQ(
            w.GetWindowText(),
            Format("TQ v3.17.0 @ 5/Nov/2024         [==>  Using serial interface  <==]        Threads:[1] "
                   "Comm stat.:[%d,%d,%d,%d,%d] Log",
                   s.transactions, s.accepted, s.noReply, s.rejected, s.n00Recoveries));
        EXPECT_TRUE(w.GetDlgItem(IDC_ICON_SERIAL)->IsWindowVisible());
        EXPECT_FALSE(w.GetDlgItem(IDC_ICON_EMULATOR)->IsWindowVisible());

        g_emulatorMode = 1;
        g_language = 0;
        w.UpdateStatusLine();
        EXPECT_NE(w.GetWindowText().find("[==>  Conectado al emulador  <==]"), std::string::npos);
        EXPECT_TRUE(w.GetDlgItem(IDC_ICON_EMULATOR)->IsWindowVisible());
        EXPECT_FALSE(w.GetDlgItem(IDC_ICON_SERIAL)->IsWindowVisible());

        // The emulator mode is still on here, so this also shows that the factory test text takes
        // precedence over the link's name.
        g_factoryTestMode = 1;
        w.UpdateStatusLine();
        EXPECT_EQ(w.GetWindowText(), "*** FACTORY TEST MODE IS ACTIVE ***");
        // These are globals and the window goes on running after the step, so they are put back
        // before it returns.
        g_factoryTestMode = 0;
        g_emulatorMode = 0;
        g_language = 1;
    });
}

TEST_F(MainTimer, TrendLogReadsTheRecordsThenWritesRowsOverSeveralSteps) {
    // Trend 1: AI-3; trend 2: RES_FLT-2 (ADF 101); trend 3: a RES_BIT, not logged.
    auto putTrend = [this](int trend, int type, int point) {
        link->Device().Trend(trend).header = {0, static_cast<std::uint8_t>(type),
                                              static_cast<std::uint8_t>(point - 1)};
    };
    putTrend(0, kObjAI, 3);
    putTrend(1, kObjResFlt, 2);
    putTrend(2, kObjResBit, 1);
    link->Device().Point(kObjAI, 2).value = 21.5f;
    link->Device().Point(kObjADF, 101).value = 3.25f;

    TestMainWindow window;
    RunMainWindow(window, 0, [this](TestMainWindow& w) {
        // The log goes to the project folder, here the test's own. The path needs its closing
        // slash.
        g_ProyectoTq8 = cwd.Path() + "/";
        g_connectRunning = 1; // as inside the connect routine: a tick that comes meanwhile connects nothing
        // Marks a sample as due by hand, so the steps can be called one by one without the button
        // or the timer.
        w.m_trendSampleDue = 1;
        w.TrendLogStep(); // eight records
        EXPECT_EQ(w.m_trendIndex, 8);
        EXPECT_EQ(w.m_trendLogReady, 0);
        w.TrendLogStep(); // the other eight, and the header
        EXPECT_EQ(w.m_trendLogReady, 1);
        EXPECT_EQ(w.m_trendType[0], kObjAI);
        // The member counts points from one again: the header's 1 for RES_FLT-2 is read back as 2.
        EXPECT_EQ(w.m_trendPoint[1], 2);

        // A failed read ends the row for this step; the next one resumes there.
        w.m_trendSampleNo = 1;
        // AI-3 is still read, but the read of RES_FLT-2 uses the failing command. The index
        // therefore stops at 1 and the sample stays due. The fault repeats, so that trying again
        // within the step cannot succeed.
        link->Site().AddFault({.match = FaultMatch::Command, .text = "15", .repeat = true});
        w.TrendLogStep();
        EXPECT_EQ(w.m_trendIndex, 1);
        EXPECT_EQ(w.m_trendSampleDue, 1);
        link->Site().With([](SimSite& s) -> int {
            s.Faults().Clear();
            return 0;
        });
        // Resumes at the second trend and finishes the row; 21.500 must therefore appear only once
        // in the file.
        w.TrendLogStep();
        EXPECT_EQ(w.m_trendSampleDue, 0);
    });
    const std::string log = FileBytes(Here("GraphLog.CSV"));
    std::string columns;
    for (int i = 1; i <= 16; ++i)
        columns += Format(",GR-%d", i);
    // The whole file has to match, so a second header or a repeated value would fail. The sixteen
    // columns are the two values, ERR(8) for the RES_BIT trend and thirteen xxx(0) for the trends
    // left unset.
    EXPECT_TRUE(
        std::regex_match(log, std::regex("\r\nLog started at, 10:00:\\d\\d, 2026/01/15" + columns +
                                         "\r\nSample 1, 10:0\\d, 2026/01/15,21.500,3.250,ERR\\(8\\)," +
                                         [] {
                                             std::string rest;
                                             for (int i = 0; i < 13; ++i)
                                                 rest += "xxx\\(0\\),";
                                             return rest;
                                         }() +
                                         "\r\n")))
        << log;
}

TEST_F(MainTimer, TrendLoggingStartsFiveTicksAfterTheButton) {
    TestMainWindow window;
    int dueAt = 0;
    window.afterTick = [&](TestMainWindow& w) {
        // Only the first tick that finds the sample number at 1 is kept. If none does, dueAt stays
        // 0 and the last check fails.
        if (w.m_trendSampleNo == 1 && dueAt == 0) dueAt = w.ticks;
        if (w.ticks == 12) w.EndDialog(IDOK);
    };
    // The click at 2500 ms falls between tick 1 at 2000 and tick 2 at 3000, so ticks 2 to 6 are
    // the five counted.
    desktop.When(IDD_CELMORA_DIALOG).After(2500).Click(IDC_LOG_TRENDS);
    window.DoModal();
    EXPECT_EQ(window.m_trendLogOn, 1);
    EXPECT_EQ(dueAt, 6); // clicked after tick 1: due five ticks later
}

TEST_F(MainTimer, ComLogResetStartsBothLogsAfresh) {
    CreateFolder(JoinPath(link->HelvaneFolder(), "TQ8"));
    // Queued before the window runs, because the reset handler reports with a message box that has
    // to be answered.
    desktop.AnswerMessageBox(IDOK, "have been reset");
    TestMainWindow window;
    RunMainWindow(window, 0, [](TestMainWindow& w) {
        // Gives the sequence log some content first, so its absence afterwards shows that the
        // reset deleted it. The other two logs are begun again with a heading instead.
        WriteTextFile(LinkLogPath(kCommSeqLog), "old");
        w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMLOG_RESET, BN_CLICKED), 0);
    });
    EXPECT_FALSE(FileExists(LinkLogPath(kCommSeqLog)));
    // Stops before the last digit of the seconds, so the reset may fall anywhere in the first ten
    // seconds of the virtual clock's minute.
    const std::string expected = std::string(68, '-') + "\r\nLOG RESET: TIME: 10:00:0";
    EXPECT_TRUE(FileBytes(LinkLogPath(kCommOkLog)).starts_with(expected));
    EXPECT_TRUE(FileBytes(LinkLogPath(kCommErrLog)).starts_with(expected));
    EXPECT_TRUE(FileBytes(LinkLogPath(kCommErrLog)).ends_with(" DATE: 15/01/2026\r\n"));
}

} // namespace
