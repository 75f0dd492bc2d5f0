// The historic event log against the simulated controller.

#include <gtest/gtest.h>

#include "views/Log.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/RunMode.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the event log dialog against a simulated controller that holds prepared events. Each test
// fills the device log, queues clicks and answers, and lets DoModal play them. The results are
// then read from the five visible rows, from the exported LOG.INI or from the frames sent. The
// plain format test covers the count and line texts on which these expectations rest.
class EventLog : public ViewTest {
protected:
    CurrentFolderGuard here{folder.Path()}; // "LOG.INI" goes to the current folder

    // The default event is 8:05 on 14 March with code 2, POWER_ON, and three zero parameters.
    void AddEvents(int count, SimLogEvent event = {8, 5, 14, 3, 2, 0, 0, 0}) {
        for (int i = 0; i < count; ++i)
            Device().AddLogEvent(event);
    }
    std::string Export() const { return FileBytes(folder / "LOG.INI"); }
    // atoi stops at the tab after the entry number, so "191\t..." gives 191. A row that shows "End
    // (4)" would give 0.
    int FirstShown(CDialog& d) { return std::atoi(TextOf(d, IDC_LOG_LINE_FIRST).c_str()); }

    TextViewerGuard viewer{folder.Path()};
};

TEST(EventLogFormats, CountsNamesAndLines) {
    EXPECT_EQ(LogEntryCount(3, 0), 3);
    EXPECT_EQ(LogEntryCount(200, 0), 200);
    // With a tail of 0 the head is the count. Once the buffer has wrapped, all 200 places are in
    // use wherever the head stands.
    EXPECT_EQ(LogEntryCount(17, 18), 200) << "wrapped";
    EXPECT_STREQ(LogEventName(40), "UNKNOWN");
    LogEntry e{1, 7, 5, 3, 13, 40, 0, 1, 22, 255};
    EXPECT_EQ(LogScreenLine(12, e), "12\t 7:05\t 3/13\t\t[000],  1, 22,255,\t  UNKNOWN (40)");
    EXPECT_EQ(LogFileLine(12, e), "12\t 7:05\t 3/???\t\t[000],  1, 22,255,  UNKNOWN (40)");
}

TEST_F(EventLog, ThreeEntriesShowThenTheEndAndExportLikewise) {
    AddEvents(2);
    Device().AddLogEvent({23, 59, 31, 12, 19, 23, 31, 12});
    desktop.When(IDD_LOG)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 3, circular buffer [head:3/tail:0]");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST), "1\t 8:05\t14/03\t\t[002],  0,  0,  0,\t  POWER_ON (2)");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 2),
                      "3\t23:59\t31/12\t\t[019], 23, 31, 12,\t  CLOCK SET*USB h:d/m (19)");
            // Rows past the last entry go on counting, so three events leave End (4) and End (5)
            // in the five rows.
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 3), "End (4)");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 4), "End (5)");
        })
        .Click(IDC_LOG_EXPORT)
        .After(kAfterWork)
        .Escape();
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(Export(), "[Start event log]\r\n[Head=3 / Tail=0]\r\n"
                        "1\t 8:05\t14/Mar\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n"
                        "2\t 8:05\t14/Mar\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n"
                        "3\t23:59\t31/Dec\t\t[019], 23, 31, 12,  CLOCK SET*USB h:d/m (19)\r\n"
                        "[End (4)]\r\n");
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
}

TEST_F(EventLog, DutchExportStartsInEnglishAndEndsInDutch) {
    g_language = 5;
    AddEvents(1);
    desktop.When(IDD_LOG).Click(IDC_LOG_EXPORT).After(kAfterWork).Escape();
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
    // The two opening lines stay in English, while the month name and the end mark follow the
    // language.
    EXPECT_EQ(Export(), "[Start event log]\r\n[Head=1 / Tail=0]\r\n"
                        "1\t 8:05\t14/Maa\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n[Einde (2)]\r\n");
}

TEST_F(EventLog, PagingStaysBetweenTheFirstAndTheLastFiveEntries) {
    AddEvents(201); // wrapped: all 200 count
    std::vector<int> shown;
    // The lambda keeps a reference to shown and runs inside DoModal, so the vector has to outlive
    // the dialog.
    auto note = [&](CDialog& d) { shown.push_back(FirstShown(d)); };
    auto script = desktop.When(IDD_LOG);
    script.Do([](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 200, circular buffer [head:1/tail:2]");
    });
    // 38 steps of five from the top lead to offset 190, whose first row is entry 191.
    for (int i = 0; i < 38; ++i)
        script.Click(IDC_LOG_FORWARD_FIVE);
    script.Do(note).Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_FIVE).Do(note); // 190, 191 -> 195
    script.Click(IDC_LOG_FORWARD_ONE).Do(note).Click(IDC_LOG_FORWARD_FIVE).Do(note); // stays at 195
    script.Do([](CDialog& d) { EXPECT_TRUE(TextOf(d, IDC_LOG_LINE_FIRST + 4).starts_with("200\t")); });
    script.Click(IDC_LOG_BACK_FIVE);
    // The click before the loop goes from 195 to 190, and 38 more reach 0. The 39th must change
    // nothing.
    for (int i = 0; i < 39; ++i)
        script.Click(IDC_LOG_BACK_FIVE);
    script.Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_ONE).Do(note); // 3
    script.Click(IDC_LOG_BACK_FIVE).Do(note).Click(IDC_LOG_BACK_ONE).Do(note).Escape();               // 0, 0
    CLog dialog;
    dialog.DoModal();
    // Entries are numbered from 1, so each value is one above the offset noted beside the clicks.
    EXPECT_EQ(shown, (std::vector<int>{191, 196, 196, 196, 4, 1, 1}));
}

TEST_F(EventLog, EraseAsksFirstAndTheControllerLogsTheErase) {
    AddEvents(5);
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to delete the events");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the events");
    desktop.When(IDD_LOG)
        .Click(IDC_LOG_ERASE)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 5, circular buffer [head:5/tail:0]");
        })
        .Click(IDC_LOG_ERASE)
        .Do([](CDialog& d) {
            // The erase leaves one event, its own ERASE_LOG record, not an empty log.
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 1, circular buffer [head:1/tail:0]");
            EXPECT_NE(TextOf(d, IDC_LOG_LINE_FIRST).find("ERASE_LOG (10)"), std::string::npos);
        })
        .Escape();
    CLog dialog;
    dialog.DoModal();
    // A single erase frame for two clicks shows that answering No sent nothing.
    EXPECT_EQ(FramesOf("2E6A010001").size(), 1u);
}

TEST_F(EventLog, AnEntryThatCannotBeReadIsNeverTheEntryBeforeAgain) {
    AddEvents(4);
    FailCommand("1E6A000003", "10"); // entry 3
    desktop.When(IDD_LOG).Click(IDC_LOG_EXPORT).After(kAfterWork).Escape();
    for (int i = 0; i < 2; ++i) // the refresh, then the export
        desktop.AnswerMessageBox(IDOK, "Error al leer LOG de eventos");
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
    const std::string file = Export();
    EXPECT_NE(file.find("\r\n2\t 8:05\t14/Mar\t\t[002]"), std::string::npos);
    // The failed entry keeps its number and gets a line of its own, so entry 4 does not move up
    // and the end mark still says 5.
    EXPECT_NE(file.find("\r\n3\t[Read error]\r\n4\t 8:05"), std::string::npos) << file;
    EXPECT_TRUE(file.ends_with("[End (5)]\r\n"));
}

TEST_F(EventLog, ThreeFailedReadsInARowCloseTheLog) {
    FailCommand("1E6A", "10");
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, "Error al leer LOG de eventos");
    CLog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Three messages and three frames: after the third failure the dialog ends without asking for
    // anything more.
    EXPECT_EQ(FramesOf("1E6A").size(), 3u);
}

} // namespace
