// The report writer: the bytes of its rows and banners, the width check, and
// what it says and does when the file cannot be written or the viewer cannot
// start, or when nobody is there to see the report.

#include <gtest/gtest.h>

#include "device/ReportWriter.h"
#include "device/LadderRows.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"

namespace {

class ReportWriting : public DialogTest {
protected:
    ReportWriting() {
        ResetRunMode();
        g_ProyectoTq8 = folder.Path() + "/";
    }
    std::string Report() const { return FileBytes(folder / "REPORT.TXT"); }

    KeptStateGroups kept{g_runMode, g_project};
    TempFolder folder;
    TextViewerGuard viewer{folder.Path()};
};

TEST_F(ReportWriting, BannersRowsAndUnreadRowsInTheProjectFolder) {
    {
        ReportWriter report = ReportWriter::InProject("REPORT.TXT");
        ASSERT_TRUE(report.Open());
        EXPECT_EQ(report.Path(), folder / "REPORT.TXT");
        report.Banner({"  Title", "  Second\n"});
        report.Row("");
        report.Row("[A-1]\t1.000\n"); // a row that brings its line end keeps one
        report.NotRead("[A-2]");
        report.Text("[A-3]");
        report.Text("\t3\n\n");
        EXPECT_TRUE(report.Close());
    }
    const std::string rule(53, '=');
    EXPECT_EQ(Report(), rule + "\r\n  Title\r\n  Second\r\n" + rule +
                            "\r\n\r\n[A-1]\t1.000\r\n[A-2]\t(not read)\r\n[A-3]\t3\r\n\r\n");

    // A writer dropped while open (its dialog ended) keeps what it wrote, silently.
    {
        ReportWriter report(folder / "REPORT.TXT");
        ASSERT_TRUE(report.Open());
        report.Row("cut short");
    }
    EXPECT_EQ(Report(), "cut short\r\n");
}

TEST_F(ReportWriting, RowsWiderThanTheReportAreWrittenWholeAndNoted) {
    const std::string full(107, '-');
    struct Case {
        const char* what;
        std::size_t width;
        std::vector<std::string> pieces; // as the caller hands them over, through Text
        std::vector<ReportWriter::OverlongRow> overlong;
    };
    const Case cases[] = {
        {"rows of the width", 107, {full + "\n", "|" + std::string(105, ' ') + "|\n"}, {}},
        {"one character more", 107, {full + "\n", full + "+\n"}, {{2, 108}}},
        {"a row built by pieces",
         107,
         {"|" + std::string(60, ' '), std::string(60, ' ') + "|\n"},
         {{1, 122}}},
        {"several rows in one text", 10, {"short\n0123456789A\n\nalso too long\n"}, {{2, 11}, {4, 13}}},
        {"a last row without its end", 4, {"abcd\nabcde"}, {{2, 5}}},
        {"any width", kAnyWidth, {std::string(500, 'x') + "\n"}, {}},
    };
    for (const Case& c : cases) {
        ReportWriter report(folder / "REPORT.TXT", {.width = c.width});
        ASSERT_TRUE(report.Open()) << c.what;
        std::string expected;
        for (const std::string& piece : c.pieces) {
            report.Text(piece);
            expected += piece;
        }
        EXPECT_TRUE(report.Close()) << c.what;
        ASSERT_EQ(report.OverlongRows().size(), c.overlong.size()) << c.what;
        for (std::size_t i = 0; i < c.overlong.size(); ++i) {
            EXPECT_EQ(report.OverlongRows()[i].row, c.overlong[i].row) << c.what;
            EXPECT_EQ(report.OverlongRows()[i].length, c.overlong[i].length) << c.what;
        }
        std::string crlf;
        for (char ch : expected)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(Report(), crlf) << c.what;
    }
    // Rows are checked the same way.
    ReportWriter report(folder / "REPORT.TXT", {.width = 5});
    ASSERT_TRUE(report.Open());
    report.Row("12345");
    report.NotRead("[X]"); // "[X]\t(not read)": 14
    report.Banner({});     // two rules of 53
    ASSERT_EQ(report.OverlongRows().size(), 3u);
    EXPECT_EQ(report.OverlongRows()[0].row, 2);
    EXPECT_EQ(report.OverlongRows()[0].length, 14u);
    EXPECT_EQ(report.OverlongRows()[2].row, 4);
}

TEST_F(ReportWriting, AFileThatCannotBeCreatedIsSaidInTheReportsOwnWords) {
    const std::string missing = folder / "missing/REPORT.TXT";
    {
        g_language = 3;
        desktop.AnswerMessageBox(IDOK, "Fehler beim Schreiben auf die Festplatte");
        ReportWriter report(missing);
        EXPECT_FALSE(report.Open());
        EXPECT_FALSE(report.IsOpen());
        report.Row("nowhere"); // nothing to write to, nothing breaks
        EXPECT_FALSE(report.Close());
    }
    {
        desktop.AnswerMessageBox(IDOK, "Error writing to disc");
        ReportWriter report(missing, {.failureText = "Error writing to disc"});
        EXPECT_FALSE(report.Open());
    }
    {
        ReportWriter quiet(missing, {.failureText = ""});
        EXPECT_FALSE(quiet.Open());
        ReportWriter later(missing);
        EXPECT_FALSE(later.TryOpen());
        EXPECT_EQ(desktop.MessageBoxes().size(), 2u) << "TryOpen leaves the saying to its caller";
        g_language = 1;
        desktop.AnswerMessageBox(IDOK, "Error writing to disc");
        later.TellFailure();
    }
    ASSERT_EQ(desktop.MessageBoxes().size(), 3u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text, "Fehler beim Schreiben auf die Festplatte");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ReportWriting, WhatDidNotReachTheDiscIsSaidAndThePreviousReportStays) {
    PutFileBytes(folder / "REPORT.TXT", "previous\r\n");
    PutFileBytes(folder / "LOG.CSV", "kept\r\n");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");

    // A full disk: the process may write no byte into a file.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = previous;
    full.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    ReportWriter report(folder / "REPORT.TXT");
    const bool opened = report.Open();
    report.Row("new");
    const bool closed = report.Close();
    ReportWriter log(folder / "LOG.CSV", {.mode = TextMode::Append});
    const bool logOpened = log.Open();
    log.Text("sample\n");
    const bool logClosed = log.Close();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(logOpened);
    EXPECT_FALSE(logClosed);
    EXPECT_EQ(Report(), "previous\r\n");
    EXPECT_EQ(FileBytes(folder / "LOG.CSV"), "kept\r\n");
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(ReportWriting, TheViewerShowsTheReportUnlessNobodyIsThere) {
    ReportWriter report(folder / "REPORT.TXT");
    report.Show(); // also a report never written: the viewer says what it finds
    EXPECT_EQ(viewer.Opened(), folder / "REPORT.TXT");

    viewer.Missing();
    desktop.AnswerMessageBox(IDOK, "Error loading NOTEPAD.");
    report.Show();
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text, "Error loading NOTEPAD.\n\n" + folder / "REPORT.TXT")
        << "the box says where the report is";

    // An unattended run starts nothing and has nothing to say about it.
    g_commandLineMode = 1;
    report.Show();
    ShowInTextViewer(folder / "REPORT.TXT");
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

} // namespace

namespace {

// A project save or restore opens its documents only when "Open created
// documents" is ticked, and a viewer that cannot start never stops it.
TEST_F(ReportWriting, AProjectTransferOpensDocumentsOnlyWhenAskedAndNeverWaits) {
    struct Case {
        int openCreated;
        bool viewerMissing;
        bool opened;
        bool traced;
    };
    const Case cases[] = {{0, false, false, false}, {1, false, true, false}, {1, true, false, true},
                          {0, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticked " << c.openCreated << ", viewer missing " << c.viewerMissing);
        TempFolder place;
        TextViewerGuard shown{place.Path()};
        if (c.viewerMissing) shown.Missing();
        g_projectTransferActive = 1;
        g_openCreatedDocuments = c.openCreated;
        const std::size_t consoleBefore = desktop.Console().size();
        ShowInTextViewer(folder / "REPORT.TXT");
        if (c.opened) {
            EXPECT_EQ(shown.Opened(), folder / "REPORT.TXT");
        }
        EXPECT_EQ(desktop.Console().substr(consoleBefore),
                  c.traced ? "Error loading NOTEPAD.\n\n" + folder / "REPORT.TXT" + "\n" : "");
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ReportWriting, RungRowsComposedPatchedAndWrittenAsComposed) {
    const std::string rail = "|" + std::string(105, ' ') + "|";
    EXPECT_EQ(LadderBlankRow(), rail + "\n");

    RungRows rows;
    rows.Compose(0, rail);                       // the line end is added
    rows.Composef(1, "+%-105s+\n", "---] [---"); // it is not doubled
    rows.Compose(2, rail + "\n");
    rows.Put(2, 5, "100% AIR");             // a "%" stays as it is
    rows.Put(3, 100, "0123456789");         // never over the rail's line end
    rows.Put(3, 200, "x");                  // nor past the row
    rows.Put(7, 0, "x");                    // nor into a row that is not there
    rows.Compose(4, std::string(300, '-')); // a template cut to the buffer
    EXPECT_EQ(rows.Row(1).size(), kLadderWidth + 1);
    EXPECT_EQ(rows.Row(2).substr(0, 14), "|    100% AIR ");
    EXPECT_EQ(rows.Row(3), "|" + std::string(99, ' ') + "0123456\n");
    EXPECT_EQ(rows.Row(4).size(), kRungRowCapacity - 1);

    {
        ReportWriter report(folder / "REPORT.TXT", {.width = kLadderWidth});
        ASSERT_TRUE(report.Open());
        rows.Compose(4, rail);
        rows.WriteTo(report);
        ASSERT_TRUE(report.Close());
        EXPECT_TRUE(report.OverlongRows().empty());
    }
    const std::string bytes = Report();
    EXPECT_EQ(bytes.size(), 5 * (kLadderWidth + 2));
    EXPECT_EQ(bytes.substr(kLadderWidth, 2), "\r\n");
    EXPECT_NE(bytes.find("|    100% AIR "), std::string::npos);
}

} // namespace
