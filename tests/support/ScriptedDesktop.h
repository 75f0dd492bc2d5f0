#pragma once
// The front end of dialog tests. It runs on a virtual clock, plays a script of
// user actions into the dialogs ("when dialog 134 is up, click 1019"), answers
// message boxes and file dialogs from lists, and records what the dialogs showed.
// Anything unexpected is a test failure: a message box or file dialog nobody
// scripted, a modal loop that would wait forever, running past the virtual-time
// limit, script or answers left unused at the end, a misuse of the dialog model.
//
//   ScriptedDesktop desktop;                       // installs itself and a manual clock
//   desktop.When(134).After(300).SetText(1065, "12").Click(1064).Escape();
//   desktop.AnswerMessageBox(IDYES, "Overwrite");
//   CDatoByte dialog;
//   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
//   EXPECT_EQ(desktop.MessageBoxes().size(), 1u);

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/WakeSignal.h"

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

struct FileDialogRecord {
    FileDialogRequest request;
    std::optional<std::string> answer;
};

struct PaintRecord {
    int dialogId = 0;  // template id of the dialog
    int controlId = 0; // 0 for the dialog itself
    RecordingCanvas canvas;
};

struct TitleRecord {
    int dialogId = 0;
    std::string title;
};

struct IconicRecord {
    int dialogId = 0;
    bool iconic = false; // minimised, else restored
};

class ScriptedDesktop : public Desktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop() override;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    ManualClock& Clock() { return clock_; }

    // User actions for one dialog, played in the order written (across all
    // dialogs) when that dialog is the one on top. After(ms) delays the next
    // action by that much virtual time from the moment it could be played.
    class Script {
    public:
        Script& After(int ms);
        Script& Click(int id);
        Script& DoubleClick(int id);
        Script& DoubleClickItem(int id, int index);       // a list box item
        Script& SetText(int id, std::string text);        // typed over; an IP field takes "a.b.c.d"
        Script& Select(int id, int index);                // combo box or list box item
        Script& Check(int id, bool checked = true);       // clicks only when the box differs
        Script& SelectTreeItem(int id, std::string path); // texts from the root, "Serial ports/Point-3"
        Script& Focus(int id);
        Script& Enter();
        Script& Escape();
        Script& CloseBox();
        // A mouse button (WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK) on the dialog's own
        // area at a point of its client area, or at a point of control `id` as it
        // stands when the action is played (moved by its program, else on its grid).
        Script& Mouse(UINT message, int x, int y, UINT flags = 0);
        Script& MouseOn(int id, UINT message, int x, int y, UINT flags = 0);
        Script& Minimize();
        Script& Restore();
        Script& Do(std::function<void(CDialog&)> step); // any code, run as one step on the dialog
        Script When(int dialogId) { return desktop_.When(dialogId); } // goes on with another dialog

    private:
        friend class ScriptedDesktop;
        Script(ScriptedDesktop& desktop, int dialogId) : desktop_(desktop), dialogId_(dialogId) {}
        Script& Add(std::string what, std::function<UserInput(CDialog&)> make);
        ScriptedDesktop& desktop_;
        int dialogId_;
        int delay_ = 0;
    };
    Script When(int dialogId) { return Script(*this, dialogId); }

    // Answers, taken in order. A fragment, when given, must occur in the text of
    // the message box that takes the answer.
    void AnswerMessageBox(int answer, std::string textFragment = {});
    // The same, after the box stood `upMs` of virtual time, during which due timer
    // ticks reach their windows, as a real message box's loop dispatches them.
    void AnswerMessageBoxAfter(int upMs, int answer, std::string textFragment = {});
    void AnswerFileDialog(std::string path);
    void CancelFileDialog();
    // Drops what is left of the script and the answers without failing the test.
    void Forget();

    // What the dialogs showed.
    std::vector<MessageBoxRecord> MessageBoxes() const;
    std::vector<FileDialogRecord> FileDialogs() const;
    std::string Console() const;
    std::vector<std::string> ConsoleLines() const;
    const std::vector<TitleRecord>& Titles() const { return titles_; }
    const std::vector<IconicRecord>& IconicChanges() const { return iconic_; }
    const std::vector<PaintRecord>& Paints() const { return paints_; }
    const PaintRecord* LastPaint(int dialogId, int controlId = 0) const;
    const std::vector<int>& OpenedDialogs() const { return opened_; }
    const std::vector<std::string>& IgnoredActions() const { return ignored_; }
    bool WaitCursorShown() const { return waitCursor_; }

    // Settings.
    void SetVirtualTimeLimit(std::int64_t ms) { timeLimitMs_ = ms; }
    // Real time a modal loop with nothing else to do waits for a worker thread's post.
    void SetThreadGrace(int ms) { threadGraceMs_ = ms; }
    void FailTimers(bool fail);
    // The screen a maximised dialog fills, its client area all of it: a laptop's by default.
    void SetScreenSize(CanvasPoint size) { screen_ = size; }

    // Desktop.
    void DialogOpened(CDialog& dialog) override;
    void WindowChanged(CWnd& window, WindowChange change) override;
    Canvas& BeginPaint(CWnd& target) override;
    void EndPaint(CWnd& target, Canvas& canvas) override;
    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    std::optional<CanvasPoint> WorkArea() override { return screen_; }
    void WaitCursor(bool shown) override { waitCursor_ = shown; }
    std::optional<UserInput> TakeInput() override;
    bool WaitForInput(std::optional<std::int64_t> dueMs) override;
    void Wake() override { wake_.Notify(); }
    void UsageError(const std::string& what) override;

private:
    struct Action {
        int dialogId = 0;
        int delayMs = 0;
        std::string what;
        std::function<UserInput(CDialog&)> make;
        std::optional<std::int64_t> readyAt;
    };
    struct BoxAnswer {
        int answer = 0;
        std::string fragment;
        int upMs = 0;
    };
    // When the head of the script can be played, if its dialog is on top; its delay
    // counts from the first time it is asked.
    std::optional<std::int64_t> HeadReadyAt();
    std::string Pending() const;

    ManualClock clock_;
    ScopedClock installedClock_;
    Desktop* previousDesktop_ = nullptr;
    ConsoleSink previousSink_;

    mutable std::mutex mutex_; // answers and records, which worker threads may reach
    std::deque<Action> script_;
    std::deque<BoxAnswer> boxAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<FileDialogRecord> files_;
    std::string console_;

    std::vector<TitleRecord> titles_;
    std::vector<IconicRecord> iconic_;
    std::vector<PaintRecord> paints_;
    std::map<const Canvas*, std::unique_ptr<PaintRecord>> painting_;
    std::vector<int> opened_;
    std::vector<std::string> ignored_;
    bool waitCursor_ = false;

    std::int64_t timeLimitMs_ = 3600 * 1000;
    CanvasPoint screen_{1366, 768};
    int threadGraceMs_ = 1000;
    WakeSignal wake_;
};

// A test with a scripted desktop of its own.
class DialogTest : public ::testing::Test {
protected:
    ScriptedDesktop desktop;
};
