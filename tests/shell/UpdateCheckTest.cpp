// The update check: the version page's keys, the verdict against the program's
// own version, and the thread against a local HTTP server on the virtual clock,
// with its day file in a Helvane folder of the test's own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/io/Paths.h"
#include "shell/UpdateCheck.h"
#include "state/RunMode.h"
#include "tests/platform/io/Loopback.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

std::string Page(const std::string& major, const std::string& minor, const std::string& subrev,
                 const std::string& date, const std::string& title = "<TITLE>TQ_version</TITLE>") {
    return "<HTML>\n" + title + "\n<BODY>\ng_version_MAJOR = " + major + "\ng_version_MINOR = " + minor +
           "\ng_version_SUBREV = " + subrev + "\ng_version_DATE = " + date + "\n</BODY></HTML>\n";
}

TEST(VersionPage, KeysAndTheirValues) {
    struct Case {
        std::string page;
        int keys;
        PublishedVersion read;
    } const cases[] = {
        {Page("3", "17", "0", "5/Nov/2024"), 5, {3, 17, "0", "5/Nov/2024"}},
        {Page("3", "18", "b7", "1/Jan/2025"), 5, {3, 18, "b", "1/Jan/2025"}}, // sub-revision: first character
        {Page("3", "17", "0", "5/Nov/2024", "<title>tq_VERSION</title>"),
         5,
         {3, 17, "0", "5/Nov/2024"}}, // the title is compared without case
        {Page("3", "17", "0", "5/Nov/2024", "<TITLE>TQ_versio</TITLE>"), 4, {3, 17, "0", "5/Nov/2024"}},
        {Page("10", "17", "0", "5/Nov/2024"), 4, {10, 17, "0", "5/Nov/2024"}}, // major outside 2..9
        {Page("3", "100", "0", "5/Nov/2024"), 4, {3, 100, "0", "5/Nov/2024"}},
        {Page("3", "17", "-", "5/Nov/2024"), 4, {3, 17, "-", "5/Nov/2024"}},
        {Page("3", "17", "0", "0/Nov/2024"), 4, {3, 17, "0", "0/Nov/2024"}},
        // Without the separator token the value read is the token after the next.
        {"<TITLE>TQ_version<\ng_version_MAJOR 3 g_version_MINOR = 17", 2, {0, 17, "", ""}},
        // Only the first 500 characters are read.
        {std::string(500, ' ') + Page("3", "17", "0", "5/Nov/2024"), 0, {}},
        {Page("3", "17", "0", std::string(120, '1')), 5, {3, 17, "0", std::string(99, '1')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 80));
        PublishedVersion read;
        EXPECT_EQ(ScanVersionPage(c.page, read), c.keys);
        EXPECT_EQ(read.major, c.read.major);
        EXPECT_EQ(read.minor, c.read.minor);
        EXPECT_EQ(read.subRevision, c.read.subRevision);
        EXPECT_EQ(read.date, c.read.date);
    }
}

TEST(VersionVerdict, AgainstTheProgramsOwnVersion) {
    const ProgramVersion own{3, 17, "0", "5/Nov/2024"};
    struct Case {
        PublishedVersion published;
        VersionVerdict verdict;
    } const cases[] = {
        {{3, 17, "0", "x"}, VersionVerdict::Current},
        {{3, 18, "0", "x"}, VersionVerdict::NewerPublished},
        {{4, 0, "0", "x"}, VersionVerdict::NewerPublished},
        {{3, 16, "9", "x"}, VersionVerdict::ReleaseCandidate},
        {{2, 99, "9", "x"}, VersionVerdict::ReleaseCandidate},
        {{3, 17, "1", "x"}, VersionVerdict::NewerPublished}, // a higher sub-revision is newer
        {{3, 17, "a", "x"}, VersionVerdict::NewerPublished},
        {{3, 17, "", "x"}, VersionVerdict::NewerPublished}, // one sub-revision empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareWithProgram(c.published, own), c.verdict)
            << c.published.major << "." << c.published.minor << "." << c.published.subRevision;
    const ProgramVersion later{3, 17, "2", "x"};
    EXPECT_EQ(CompareWithProgram({3, 17, "1", "x"}, later), VersionVerdict::ReleaseCandidate);
}

// Serves one page to every request, one connection each, and counts the requests.
class VersionPageServer {
public:
    explicit VersionPageServer(std::string page) : page_(std::move(page)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = listener_.Accept(20);
                if (fd < 0) continue;
                ReadUntil(fd, "\r\n\r\n", 2000);
                ++requests_;
                const std::string response =
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                    "Content-Length: " +
                    std::to_string(page_.size()) + "\r\n\r\n" + page_;
                ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
                ::close(fd);
            }
        });
    }
    ~VersionPageServer() {
        stop_ = true;
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(listener_.Port()) + "/tq_ver.htm"; }
    int Requests() const { return requests_; }

private:
    std::string page_;
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

class UpdateCheck : public DialogTest {
protected:
    UpdateCheck() {
        if (const char* home = std::getenv("HELVANE_HOME")) previousHome_ = home;
        ::setenv("HELVANE_HOME", helvane.Path().c_str(), 1);
        CreateFolder(helvane / "TQ8");
    }
    ~UpdateCheck() override {
        if (previousHome_)
            ::setenv("HELVANE_HOME", previousHome_->c_str(), 1);
        else
            ::unsetenv("HELVANE_HOME");
        ResetUpdateCheck();
    }
    // One run of the thread's procedure on this thread; the virtual time it waited.
    std::int64_t Check(const std::string& address) {
        g_versionPageAddress = address;
        const std::int64_t before = desktop.Clock().TotalSlept();
        EXPECT_EQ(UpdateCheckThread(nullptr), 0u);
        return desktop.Clock().TotalSlept() - before;
    }
    std::string DayFile() const { return FileBytes(helvane / "TQ8/dayCheck.ini"); }

    TempFolder helvane;

private:
    std::optional<std::string> previousHome_;
    KeptStateGroups keptAddress_{g_versionPageAddress};
};

TEST_F(UpdateCheck, CurrentVersionIsToldOnceADay) {
    VersionPageServer server(Page("3", "17", "0", "5/Nov/2024"));
    desktop.AnswerMessageBox(IDOK, "The version of the program is the most updated.");
    EXPECT_EQ(Check(server.Url()), 60000); // the first wait, then the page at once
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(g_versionKeyCount, 6);
    EXPECT_EQ(DayFile(), "14\r\n"); // 15 January: day 14 of the year

    // The same day: the page is read, nothing more is said.
    EXPECT_EQ(Check(server.Url()), 60000);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// 1 January is day 0 of the year: the check the user asks for then still goes
// on to its result after the start-up check of that day.
TEST_F(UpdateCheck, AUserCheckOnTheFirstOfJanuaryReachesItsResult) {
    desktop.Clock().SetLocalTime({.year = 2027, .month = 1, .day = 1, .hour = 9});
    VersionPageServer server(Page("3", "17", "0", "5/Nov/2024"));
    const char* current = "The version of the program is the most updated.";
    desktop.AnswerMessageBox(IDOK, current);
    Check(server.Url());
    EXPECT_EQ(DayFile(), "0\r\n");

    ForgetTodaysUpdateCheck(); // what the user's check does before its thread
    EXPECT_NE(DayFile(), "0\r\n");
    g_versionKeyCount = 0;
    g_manualUpdateCheck = 1;
    desktop.AnswerMessageBox(IDOK, current);
    Check(server.Url());
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(DayFile(), "0\r\n");
}

TEST_F(UpdateCheck, NewerAndOlderPublishedVersions) {
    VersionPageServer newer(Page("3", "17", "4", "9/Dec/2024"));
    desktop.AnswerMessageBox(IDOK, "A new version of the program is available.");
    Check(newer.Url());
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        desktop.MessageBoxes()[0].text,
        "A new version of the program is available.\n\nVersion:\t\t 3.17.4 \nDated at:\t\t 9/Dec/2024\n\n"
        "Download:\n\thttps://helvane.example/downloads/celmora/\n\nMirror download:\n\t"
        "https://helvane.example/downloads/celmora/archive/");

    // Another day, an older published version: this program is a release candidate.
    desktop.Clock().Advance(24 * 3600 * 1000);
    VersionPageServer older(Page("3", "16", "0", "1/Oct/2024"));
    desktop.AnswerMessageBox(IDOK,
                             "This is a release candidate (RC) version 3.17.0 dated on 5/Nov/2024\n\nThe "
                             "stable release 3.16.0 dated on 1/Oct/2024 is available for download at:\n\t");
    Check(older.Url());
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(DayFile(), "15\r\n");
}

TEST_F(UpdateCheck, InvalidPageIsTriedFourTimesAndSaysNothing) {
    VersionPageServer server(Page("10", "17", "0", "5/Nov/2024"));
    EXPECT_EQ(Check(server.Url()), 60000 + 3 * 120000);
    EXPECT_EQ(server.Requests(), 4);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(DayFile(), "14\r\n"); // the check got past the page all the same
}

TEST_F(UpdateCheck, UserCheckWaitsLessAndSaysWhenThePageIsMissing) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/tq_ver.htm";
    g_manualUpdateCheck = 1;
    desktop.AnswerMessageBox(IDOK, "URL not found: " + nowhere);
    EXPECT_EQ(Check(nowhere), 1000 + 3 * 5000);
    EXPECT_EQ(g_manualUpdateCheck, 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(UpdateCheck, UserCheckWithoutAnAddressSaysSoAtOnce) {
    g_versionPageAddress.clear();
    StartUpdateCheckThread(); // the automatic check: nothing to ask, nothing to say
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    g_manualUpdateCheck = 1;
    desktop.AnswerMessageBox(IDOK, "URL not found: ");
    StartUpdateCheckThread();
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(g_manualUpdateCheck, 0);
}

TEST_F(UpdateCheck, CommandLineRunShowsNothingButKeepsTheDay) {
    VersionPageServer server(Page("3", "18", "0", "1/Jan/2025"));
    g_updateCheckSilent = 1;
    Check(server.Url());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(DayFile(), "14\r\n");
    EXPECT_EQ(g_versionKeyCount, 6);
}

} // namespace
