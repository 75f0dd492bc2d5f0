// Message boxes and file dialogs, answered by the scripted desktop and by the
// headless one of unattended runs.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/ui/FileDialog.h"
#include "platform/ui/HeadlessDesktop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/OutstandingWork.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/platform/ui/ProbeDialog.h"
#include "tests/support/ScriptedDesktop.h"

using ::testing::HasSubstr;

namespace {

class Questions : public DialogTest {
protected:
    void SetUp() override {
        RegisterProbeTemplates();
        SetApplicationName("Celmora");
    }
    void TearDown() override { SetApplicationName(""); }
};

TEST_F(Questions, MessageBoxAnswersAreTakenInOrderAndRecorded) {
    desktop.AnswerMessageBox(IDNO, "Overwrite");
    desktop.AnswerMessageBox(IDRETRY);
    EXPECT_EQ(AfxMessageBox("Overwrite existing file ?\n\nADB.INI", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Port busy", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    const auto boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Celmora");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION) << "the framework's default icon";
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].type, MB_RETRYCANCEL | MB_ICONERROR);
}

TEST_F(Questions, WindowMessageBoxKeepsItsCaptionAndAddsNoIcon) {
    CProbeDlg dialog;
    desktop.AnswerMessageBox(IDOK);
    desktop.When(IDD_PROBE).Do([](CDialog& d) { EXPECT_EQ(d.MessageBox("Done", "Backup"), IDOK); }).Escape();
    dialog.DoModal();
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].caption, "Backup");
    EXPECT_EQ(desktop.MessageBoxes()[0].type, MB_OK);
}

TEST_F(Questions, UnexpectedOrMismatchedMessageBoxFailsTheTest) {
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = AfxMessageBox("Use IP connection ?", MB_YESNO | MB_DEFBUTTON2),
                            "Unexpected message box");
    EXPECT_EQ(answer, IDNO) << "answered with its default button";

    desktop.AnswerMessageBox(IDYES, "Overwrite");
    EXPECT_NONFATAL_FAILURE(AfxMessageBox("Error writing to disc"), "expects one containing \"Overwrite\"");
    EXPECT_EQ(AfxMessageBox("Overwrite existing file ?", MB_YESNO), IDYES) << "the answer waited for its box";

    desktop.AnswerMessageBox(IDYES);
    EXPECT_NONFATAL_FAILURE(answer = AfxMessageBox("Error setting timer."), "is not a button");
    EXPECT_EQ(answer, IDOK);
}

TEST_F(Questions, FileDialogAnswersAndTheNameParts) {
    desktop.AnswerFileDialog("/home/user/Projects/Example/project");
    desktop.CancelFileDialog();
    CFileDialog save(FALSE, "TQ8", "project.TQ8", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Projects (*.TQ8)|*.TQ8|All files (*.*)|*.*||");
    save.m_ofn.lpstrInitialDir = "/home/user/Projects";
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/home/user/Projects/Example/project.TQ8")
        << "the default extension is added";
    EXPECT_EQ(save.GetFileName(), "project.TQ8");
    EXPECT_EQ(save.GetFileExt(), "TQ8");
    EXPECT_EQ(save.GetFileTitle(), "project");
    EXPECT_EQ(save.GetFolderPath(), "/home/user/Projects/Example");

    CFileDialog open(TRUE, "LIB", "*.LIB");
    EXPECT_EQ(open.DoModal(), IDCANCEL);

    const auto dialogs = desktop.FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    const FileDialogRequest& request = dialogs[0].request;
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.defaultExtension, "TQ8");
    EXPECT_EQ(request.fileName, "project.TQ8");
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(request.initialFolder, "/home/user/Projects");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, "Projects (*.TQ8)");
    EXPECT_EQ(request.filters[0].second, "*.TQ8");
    EXPECT_TRUE(dialogs[1].request.open);

    EXPECT_NONFATAL_FAILURE(open.DoModal(), "Unexpected open file dialog");
}

TEST_F(Questions, ConsoleTextIsRecordedByLine) {
    ConsoleWrite("\n=>Loading ADB...\n");
    ConsoleWrite("ComPortErr,");
    EXPECT_EQ(desktop.Console(), "\n=>Loading ADB...\nComPortErr,");
    EXPECT_EQ(desktop.ConsoleLines(), (std::vector<std::string>{"", "=>Loading ADB...", "ComPortErr,"}));
}

// The unattended front end, installed for one test.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbeTemplates();
        previous_ = SetDesktop(&headless);
    }
    void TearDown() override { SetDesktop(previous_); }

    std::string report;
    HeadlessDesktop headless{[this](const std::string& text) { report += text; }};

private:
    Desktop* previous_ = nullptr;
};

TEST_F(Headless, AnswersEveryQuestionWithItsDefaultButtonAndSaysSo) {
    EXPECT_EQ(AfxMessageBox("Use IP connection ?", MB_YESNO), IDYES);
    EXPECT_THAT(report, HasSubstr("Use IP connection ?"));
    EXPECT_THAT(report, HasSubstr("[Yes/No]"));
    EXPECT_THAT(report, HasSubstr("-> Yes"));
    report.clear();
    EXPECT_EQ(AfxMessageBox("Do you want to replace with data from disk ?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_THAT(report, HasSubstr("-> No"));
    EXPECT_EQ(AfxMessageBox("Communication error", MB_RETRYCANCEL), IDRETRY);
    CFileDialog open(TRUE, "TQ8", "*.TQ8");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_THAT(report, HasSubstr("Open file dialog for \"*.TQ8\"\n  -> Cancel"));
}

TEST_F(Headless, DialogThatWouldWaitForAPersonIsEnded) {
    CProbeDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(report, HasSubstr("Dialog 900 \"Probe\" waits for input that an unattended run cannot give: "
                                  "ended with Cancel"));
}

// The main window's timer keeps ticking beneath every dialog of a command-line
// run: it answers none of them. A dialog that ticks itself runs on.
TEST_F(Headless, AnOwnersTimerDoesNotKeepAWaitingDialogOpen) {
    CProbeDlg waiting(IDD_INNER);
    CProbeDlg ticking(IDD_INNER);
    ticking.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 20);
        return TRUE;
    };
    ticking.onTimer = [](CProbeDlg& d, UINT_PTR) { d.EndDialog(IDOK); };
    INT_PTR waited = 0, ticked = 0;
    int ownerTicks = 0;
    bool inWaiting = false, guardEnded = false;
    CProbeDlg owner;
    owner.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 5);
        return TRUE;
    };
    owner.onTimer = [&](CProbeDlg& d, UINT_PTR) {
        if (++ownerTicks > 1) {
            // Only the owner's ticks could end the waiting dialog: 200 stand for "never".
            if (ownerTicks > 200 && inWaiting && !guardEnded) {
                guardEnded = true;
                waiting.EndDialog(IDABORT);
            }
            return;
        }
        inWaiting = true;
        waited = waiting.DoModal();
        inWaiting = false;
        ticked = ticking.DoModal();
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(owner.DoModal(), IDOK);
    EXPECT_FALSE(guardEnded);
    EXPECT_EQ(waited, IDCANCEL);
    EXPECT_EQ(ticked, IDOK);
    EXPECT_THAT(report, HasSubstr("Dialog 901 "));
    EXPECT_THAT(report, HasSubstr("waits for input that an unattended run cannot give: ended with Cancel"));
    EXPECT_EQ(report.find("Dialog 900"), std::string::npos) << report;
}

TEST_F(Headless, TimersRunOnRealTimeAndPostsWakeTheWait) {
    CProbeDlg ticking;
    ticking.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 20);
        return TRUE;
    };
    ticking.onTimer = [](CProbeDlg& d, UINT_PTR) { d.EndDialog(IDOK); };
    EXPECT_EQ(ticking.DoModal(), IDOK);

    CProbeDlg waiting;
    std::thread worker;
    waiting.onInit = [&](CProbeDlg& d) {
        d.SetTimer(1, ScaledMs(60'000)); // only a post can end the dialog in time
        HWND window = d.GetSafeHwnd();
        worker = std::thread([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::PostMessage(window, WM_WORKER_DONE, IDOK, 0);
        });
        return TRUE;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiting.DoModal(), IDOK);
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ScaledMs(10'000)));
    EXPECT_EQ(report, "");
}

// A dialog's own wait as a link's request makes it (the reply, not the dialog's
// timers, ends it; the caller goes on whatever a wait returns), run from the
// dialog's first paint for `ms` or until `done`; returns the waits taken.
int WaitLikeALink(int ms, const std::atomic<bool>& done) {
    const std::int64_t end = MonotonicMs() + ms;
    int waits = 0;
    while (!done && MonotonicMs() < end) {
        if (PumpMessage()) continue;
        ++waits;
        GetDesktop().WaitForInput(end);
    }
    return waits;
}

std::size_t CancelReports(const std::string& report) {
    std::size_t count = 0;
    for (std::size_t at = report.find("ended with Cancel"); at != std::string::npos;
         at = report.find("ended with Cancel", at + 1))
        ++count;
    return count;
}

// Work on its way holds an idle dialog open, without a timer of its own, and its
// waits block until the work wakes them; a dialog with nothing on its way still
// ends as cancelled, said once, however often its waits are asked again.
TEST_F(Headless, AnIdleDialogWaitsForOutstandingWorkNotForAPerson) {
    struct Case {
        const char* name;
        bool work;       // work is outstanding while the dialog waits
        bool postsDone;  // the worker ends the dialog with a post before its work ends
        bool ownWait;    // the dialog waits as a link's exchange does, ignoring what a wait returns
        INT_PTR result;
        std::size_t reports;
    };
    const Case cases[] = {
        {"a worker's job, then its post", true, true, false, IDOK, 0},
        {"a worker's job that ends without a post", true, false, false, IDCANCEL, 1},
        {"a link's exchange waiting on its request", true, false, true, IDOK, 0},
        {"an exchange with nothing on its way", false, false, true, IDOK, 1},
        {"nothing but a person", false, false, false, IDCANCEL, 1},
    };
    constexpr int kWorkMs = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.clear();
        std::atomic<bool> done{false};
        std::thread worker;
        int waits = -1;
        CProbeDlg dialog;
        dialog.onInit = [&](CProbeDlg& d) {
            if (!c.work) return TRUE;
            auto work = std::make_shared<OutstandingWork>(); // taken before the first wait
            worker = std::thread([&, work, window = d.GetSafeHwnd()]() mutable {
                std::this_thread::sleep_for(std::chrono::milliseconds(kWorkMs));
                done = true;
                if (c.postsDone) ::PostMessage(window, WM_WORKER_DONE, IDOK, 0);
                work.reset();
            });
            return TRUE;
        };
        if (c.ownWait)
            dialog.onPaint = [&](CProbeDlg& d) {
                waits = WaitLikeALink(kWorkMs, done);
                d.EndDialog(IDOK);
            };
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dialog.DoModal(), c.result);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (worker.joinable()) worker.join();
        EXPECT_EQ(CancelReports(report), c.reports) << report.substr(0, 400);
        if (c.work) EXPECT_GE(elapsed, std::chrono::milliseconds(kWorkMs));
        // Each wait lasts until the work wakes it or its time is up: no pass of a busy loop.
        if (c.ownWait) EXPECT_LE(waits, 3);
    }
}

} // namespace
