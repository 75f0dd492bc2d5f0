/*
 * Queues a test's scripted actions and feeds them to the modal dialogs one at a time, while time
 * moves only by jumps of a manual clock. Script methods turn each call into a closure and append
 * it to one queue. A modal loop then alternates between TakeInput, which plays the head of that
 * queue, and WaitForInput, which moves the clock to the next timer or action or reports a failure.
 * Message boxes and file dialogs take their answers from queues of their own. One mutex guards the
 * script, answers, box and file records and console text, and it isn't recursive, so methods that
 * lock it must not call each other while holding it.
 */
#include <gtest/gtest.h>

#include "tests/support/ScriptedDesktop.h"

#include <chrono>
#include <sstream>
#include <utility>

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"

namespace {

// A control is credited to the dialog that is its direct parent. A window that is neither a dialog
// nor the child of one gives 0.
int DialogIdOf(CWnd& window) {
    CDialog* dialog = dynamic_cast<CDialog*>(&window);
    if (!dialog) dialog = dynamic_cast<CDialog*>(window.GetParent());
    return dialog ? static_cast<int>(dialog->TemplateId()) : 0;
}

UserInput Input(UserInput::Kind kind, int controlId = 0) {
    UserInput input;
    input.kind = kind;
    input.controlId = controlId;
    return input;
}

// An input that does nothing, a Run without a function. It lets an action that has nothing to
// send, or that failed, still use up its turn so the script goes on.
UserInput Nothing() {
    return Input(UserInput::Kind::Run);
}

// Walks the tree one path segment per level. For "Serial ports/Point-3" the slash is at 12, so the
// roots are searched for "Serial ports", then start becomes 13 and its children are searched for
// "Point-3". Of siblings with equal text the first is taken, with no going back to try the next. A
// segment that isn't found gives null.
HTREEITEM FindTreeItem(CTreeCtrl& tree, const std::string& path) {
    HTREEITEM item = tree.GetRootItem();
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        while (item && tree.GetItemText(item) != name)
            item = tree.GetNextSiblingItem(item);
        if (!item || slash == std::string::npos) return item;
        item = tree.GetChildItem(item);
        start = slash + 1;
    }
}

} // namespace

// installedClock_ is built from clock_, so clock_ has to stay declared before it: members are
// built in that order and destroyed in reverse. The previous desktop and sink are kept for the
// destructor to put back.
ScriptedDesktop::ScriptedDesktop() : installedClock_(clock_) {
    previousDesktop_ = SetDesktop(this);
    previousSink_ = SetConsoleSink([this](const std::string& text) {
        // Worker threads may print while the test thread reads the text.
        std::lock_guard<std::mutex> lock(mutex_);
        console_ += text;
    });
}

ScriptedDesktop::~ScriptedDesktop() {
    SetConsoleSink(std::move(previousSink_));
    SetDesktop(previousDesktop_);
    // The timer failure switch is set outside this object, so it is cleared here or a test that
    // used FailTimers would pass it on to the next.
    SetTimerFailureForTest(false);
    const std::string pending = Pending();
    if (!pending.empty())
        ADD_FAILURE() << "Scripted desktop: left unused at the end of the test:\n" << pending;
}

// Script ---------------------------------------------------------------------------

ScriptedDesktop::Script& ScriptedDesktop::Script::Add(std::string what,
                                                      std::function<UserInput(CDialog&)> make) {
    // The description ends up in the list of unused actions and in the list of ignored ones. The
    // closure isn't run here but when the action is played, so it sees the dialog as it is then.
    Action action;
    action.dialogId = dialogId_;
    action.delayMs = delay_;
    action.what = "dialog " + std::to_string(dialogId_) + ": " + what;
    action.make = std::move(make);
    // A delay belongs to one action only: in After(300).Click(1).Click(2) the second click has
    // none.
    delay_ = 0;
    std::lock_guard<std::mutex> lock(desktop_.mutex_);
    desktop_.script_.push_back(std::move(action));
    return *this;
}

// Adds no action by itself. A second After before the next action replaces the first instead of
// adding to it.
ScriptedDesktop::Script& ScriptedDesktop::Script::After(int ms) {
    delay_ = ms;
    return *this;
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Click(int id) {
    return Add("click " + std::to_string(id), [id](CDialog&) { return Input(UserInput::Kind::Click, id); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::DoubleClick(int id) {
    return Add("double-click " + std::to_string(id),
               [id](CDialog&) { return Input(UserInput::Kind::DoubleClick, id); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::DoubleClickItem(int id, int index) {
    return Add("double-click item " + std::to_string(index) + " of " + std::to_string(id),
               [id, index](CDialog&) {
                   UserInput input = Input(UserInput::Kind::DoubleClick, id);
                   input.index = index;
                   return input;
               });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::SetText(int id, std::string text) {
    return Add("type \"" + text + "\" into " + std::to_string(id), [id, text](CDialog&) {
        UserInput input = Input(UserInput::Kind::SetText, id);
        input.text = text;
        return input;
    });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Select(int id, int index) {
    return Add("select item " + std::to_string(index) + " of " + std::to_string(id), [id, index](CDialog&) {
        UserInput input = Input(UserInput::Kind::Select, id);
        input.index = index;
        return input;
    });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Check(int id, bool checked) {
    return Add(std::string(checked ? "tick " : "clear ") + std::to_string(id),
               [id, checked](CDialog& dialog) {
                   // The state is read when the action is played, since the dialog may have
                   // changed the box by then. Any state other than unchecked, the indeterminate
                   // one included, counts as ticked.
                   const bool isChecked = dialog.IsDlgButtonChecked(id) != BST_UNCHECKED;
                   return isChecked == checked ? Nothing() : Input(UserInput::Kind::Click, id);
               });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::SelectTreeItem(int id, std::string path) {
    return Add("select tree item \"" + path + "\" of " + std::to_string(id), [id, path](CDialog& dialog) {
        CTreeCtrl* tree = dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(id));
        // A missing control, a control that isn't a tree and a path that isn't found all end in a
        // null item and the same failure.
        HTREEITEM item = tree ? FindTreeItem(*tree, path) : nullptr;
        if (!item) {
            ADD_FAILURE() << "Scripted desktop: no tree item \"" << path << "\" in control " << id;
            return Nothing();
        }
        UserInput input = Input(UserInput::Kind::SelectTreeItem, id);
        input.item = item;
        return input;
    });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Focus(int id) {
    return Add("focus " + std::to_string(id), [id](CDialog&) { return Input(UserInput::Kind::Focus, id); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Enter() {
    return Add("press Enter", [](CDialog&) { return Input(UserInput::Kind::Enter); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Escape() {
    return Add("press Esc", [](CDialog&) { return Input(UserInput::Kind::Escape); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::CloseBox() {
    return Add("close box", [](CDialog&) { return Input(UserInput::Kind::Close); });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Mouse(UINT message, int x, int y, UINT flags) {
    return MouseOn(0, message, x, y, flags);
}

ScriptedDesktop::Script& ScriptedDesktop::Script::MouseOn(int id, UINT message, int x, int y, UINT flags) {
    const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return Add("mouse " + std::to_string(message) + " at " + at + (id ? " of " + std::to_string(id) : ""),
               [=](CDialog& dialog) {
                   // The input's controlId stays 0 even for a point on a control, so TakeInput
                   // doesn't check that control for being disabled or hidden.
                   UserInput input = Input(UserInput::Kind::Mouse);
                   input.mouse = {message, flags, x, y};
                   if (id == 0) return input;
                   const CWnd* control = dialog.GetDlgItem(id);
                   if (!control || !control->Template()) {
                       ADD_FAILURE() << "Scripted desktop: no control " << id << " for the mouse";
                       return Nothing();
                   }
                   RECT placed{};
                   if (!control->GetPlacement(&placed)) {
                       placed.left = control->Template()->col * kGridUnitPixels;
                       placed.top = control->Template()->row * kGridUnitPixels;
                   }
                   // Moves the point from the control's coordinates to the dialog's: with the
                   // control placed at (40, 20), the point (5, 3) becomes (45, 23).
                   input.mouse.x += placed.left;
                   input.mouse.y += placed.top;
                   return input;
               });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Minimize() {
    return Add("minimise", [](CDialog&) {
        UserInput input = Input(UserInput::Kind::SysCommand);
        // The system command travels in the index field.
        input.index = static_cast<int>(SC_MINIMIZE);
        return input;
    });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Restore() {
    return Add("restore", [](CDialog&) {
        UserInput input = Input(UserInput::Kind::SysCommand);
        input.index = static_cast<int>(SC_RESTORE);
        return input;
    });
}

ScriptedDesktop::Script& ScriptedDesktop::Script::Do(std::function<void(CDialog&)> step) {
    return Add("test step", [step](CDialog&) {
        UserInput input = Input(UserInput::Kind::Run);
        // The step is only handed over here; it runs when the receiver of the input calls it.
        input.run = step;
        return input;
    });
}

// Answers and records -------------------------------------------------------------

void ScriptedDesktop::AnswerMessageBox(int answer, std::string textFragment) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxAnswers_.push_back({answer, std::move(textFragment)});
}

void ScriptedDesktop::AnswerMessageBoxAfter(int upMs, int answer, std::string textFragment) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxAnswers_.push_back({answer, std::move(textFragment), upMs});
}

void ScriptedDesktop::AnswerFileDialog(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    fileAnswers_.emplace_back(std::move(path));
}

void ScriptedDesktop::CancelFileDialog() {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty optional is a scripted cancel, which differs from an empty queue, where a file
    // dialog fails the test.
    fileAnswers_.emplace_back(std::nullopt);
}

// Records and console text are kept; only what has yet to be played or answered goes.
void ScriptedDesktop::Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.clear();
    boxAnswers_.clear();
    fileAnswers_.clear();
}

// Takes the mutex itself, so the caller must not hold it. Empty when nothing is left, which is
// what the destructor tests for.
std::string ScriptedDesktop::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    for (const Action& action : script_)
        out << "  action: " << action.what << "\n";
    for (const BoxAnswer& answer : boxAnswers_)
        out << "  message box answer: " << MessageBoxAnswerName(answer.answer)
            << (answer.fragment.empty() ? "" : " for \"" + answer.fragment + "\"") << "\n";
    for (const auto& answer : fileAnswers_)
        out << "  file dialog answer: " << answer.value_or("(cancel)") << "\n";
    return out.str();
}

// Returns a copy made under the lock, because a reference could be read while another thread adds
// a record.
std::vector<MessageBoxRecord> ScriptedDesktop::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

std::vector<FileDialogRecord> ScriptedDesktop::FileDialogs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_;
}

std::string ScriptedDesktop::Console() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return console_;
}

std::vector<std::string> ScriptedDesktop::ConsoleLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Console());
    // A last line without a newline still counts, and a trailing newline adds no empty line:
    // "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Searches from the newest paint backwards. The pointer leads into paints_, so it holds only until
// the next finished paint, which may move the vector's storage.
const PaintRecord* ScriptedDesktop::LastPaint(int dialogId, int controlId) const {
    for (auto it = paints_.rbegin(); it != paints_.rend(); ++it)
        if (it->dialogId == dialogId && it->controlId == controlId) return &*it;
    return nullptr;
}

void ScriptedDesktop::FailTimers(bool fail) {
    SetTimerFailureForTest(fail);
}

// Desktop --------------------------------------------------------------------------

void ScriptedDesktop::DialogOpened(CDialog& dialog) {
    opened_.push_back(static_cast<int>(dialog.TemplateId()));
}

void ScriptedDesktop::WindowChanged(CWnd& window, WindowChange change) {
    // Controls report changes here too, but only those of dialogs are kept, so a changed edit
    // field doesn't appear among the titles.
    if (!dynamic_cast<CDialog*>(&window)) return;
    if (change == WindowChange::Text) titles_.push_back({DialogIdOf(window), window.GetWindowText()});
    if (change == WindowChange::Iconic) iconic_.push_back({DialogIdOf(window), window.IsIconic() != FALSE});
}

Canvas& ScriptedDesktop::BeginPaint(CWnd& target) {
    const CanvasPoint size = ClientSize(target);
    // The record lives on the heap so that the address of its canvas, which is both the returned
    // reference and the key in painting_, stays fixed until EndPaint, even when several paints are
    // open at once.
    auto record = std::make_unique<PaintRecord>(
        PaintRecord{DialogIdOf(target), target.GetDlgCtrlID(), RecordingCanvas(size.x, size.y)});
    Canvas& canvas = record->canvas;
    painting_[&canvas] = std::move(record);
    return canvas;
}

void ScriptedDesktop::EndPaint(CWnd& target, Canvas& canvas) {
    (void)target;
    auto it = painting_.find(&canvas);
    if (it == painting_.end()) return;
    // Only a finished paint becomes visible to the test. The record is moved out before its entry
    // is erased, and the canvas reference from BeginPaint is dead afterwards.
    paints_.push_back(std::move(*it->second));
    painting_.erase(it);
}

int ScriptedDesktop::MessageBox(const MessageBoxRequest& request) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Used whenever the script gives no valid answer, so the code that raised the box can go on
    // after the failure is noted.
    int answer = MessageBoxDefaultAnswer(request.type);
    if (!boxAnswers_.empty() && boxAnswers_.front().upMs > 0) {
        // The time is zeroed before waiting, so a box raised by a timer tick meanwhile, which
        // would find the same answer at the front, doesn't wait for it again.
        const int upMs = std::exchange(boxAnswers_.front().upMs, 0);
        // The pumped messages may run code that prints or raises another box, and both need this
        // mutex.
        lock.unlock();
        // Time passes in steps of 100 ms so that ticks are dispatched along the way rather than
        // all at the end. An upMs of 250 takes three steps, 300 ms.
        for (int waited = 0; waited < upMs; waited += 100) {
            clock_.Advance(100);
            while (PumpMessage()) {
            }
        }
        lock.lock();
    }
    // Checked afresh, since the messages pumped above may have used up answers. On a fragment
    // mismatch the answer stays in the queue for the box it was meant for, while an answer that is
    // no button of this box is used up.
    if (boxAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected message box \"" << request.caption << "\": " << request.text;
    } else if (!boxAnswers_.front().fragment.empty() &&
               request.text.find(boxAnswers_.front().fragment) == std::string::npos) {
        ADD_FAILURE() << "Message box \"" << request.text
                      << "\" came where the script expects one containing \"" << boxAnswers_.front().fragment
                      << "\"";
    } else {
        const int scripted = boxAnswers_.front().answer;
        boxAnswers_.pop_front();
        const std::vector<int> buttons = MessageBoxButtons(request.type);
        if (std::find(buttons.begin(), buttons.end(), scripted) == buttons.end())
            ADD_FAILURE() << "Scripted answer " << MessageBoxAnswerName(scripted)
                          << " is not a button of the message box \"" << request.text << "\"";
        else
            answer = scripted;
    }
    boxes_.push_back({request.text, request.caption, request.type, answer});
    return answer;
}

std::optional<std::string> ScriptedDesktop::FileDialog(const FileDialogRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<std::string> answer;
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected " << (request.open ? "open" : "save") << " file dialog for \""
                      << request.fileName << "\"";
    } else {
        answer = fileAnswers_.front();
        fileAnswers_.pop_front();
    }
    // An unexpected dialog is recorded too, with the same empty answer as a cancelled one.
    files_.push_back({request, answer});
    return answer;
}

// Looks only at the first action, so one for another dialog holds back those behind it even if
// their dialog is on top.
std::optional<std::int64_t> ScriptedDesktop::HeadReadyAt() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (script_.empty()) return std::nullopt;
    CDialog* top = TopModalDialog();
    Action& head = script_.front();
    if (!top || static_cast<int>(top->TemplateId()) != head.dialogId) return std::nullopt;
    // Fixed once and then kept: a delay of 300 first asked about at 1000 gives 1300, and still
    // 1300 when asked at 1200. Computed anew on each call, it would stay 300 ahead of the clock
    // and the action would never be played.
    if (!head.readyAt) head.readyAt = MonotonicMs() + head.delayMs;
    return head.readyAt;
}

std::optional<UserInput> ScriptedDesktop::TakeInput() {
    const std::optional<std::int64_t> readyAt = HeadReadyAt();
    if (!readyAt || *readyAt > MonotonicMs()) return std::nullopt;
    Action action;
    {
        // The lock covers just the removal, because HeadReadyAt below locks the same mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        action = std::move(script_.front());
        script_.pop_front();
    }
    HeadReadyAt(); // the next action's delay counts from now when its dialog is on top
    // Not null here, as HeadReadyAt gave a time only because the action's dialog is on top.
    CDialog* top = TopModalDialog();
    UserInput input = action.make(*top);
    input.window = top->m_hWnd;
    if (input.controlId) {
        CWnd* control = top->GetDlgItem(input.controlId);
        // The input is still returned; the note is for the test and for the report of a dialog
        // that waits forever, where a click on a disabled button is a likely cause.
        if (!control || !control->IsWindowEnabled() || !control->IsWindowVisible())
            ignored_.push_back(action.what + (control ? " (disabled or hidden)" : " (no such control)"));
    }
    return input;
}

// True tells the modal loop to look for work again, false to end the dialog.
bool ScriptedDesktop::WaitForInput(std::optional<std::int64_t> dueMs) {
    // A wake-up already posted goes first, before virtual time moves on.
    if (wake_.Take()) return true;
    const std::int64_t now = MonotonicMs();
    std::optional<std::int64_t> next = HeadReadyAt();
    if (next && *next <= now) return true;
    // The earlier of the two wins: at 1000, with an action ready at 1300 and a timer due at 1200,
    // the clock advances by 200.
    if (dueMs && (!next || *dueMs < *next)) next = dueMs;
    CDialog* top = TopModalDialog();
    const std::string dialog = "dialog " + std::to_string(top ? top->TemplateId() : 0);
    if (next) {
        // The limit is compared with the clock's own reading, not with how long this dialog has
        // been up. An event exactly at the limit still runs.
        if (*next > timeLimitMs_) {
            ADD_FAILURE() << "Scripted desktop: " << dialog << " still running at the virtual-time limit of "
                          << timeLimitMs_ << " ms; ended with Cancel.\n"
                          << Pending();
            return false;
        }
        clock_.Advance(*next - now); // virtual time jumps to the next timer or action
        return true;
    }
    // Only a worker thread could still post something.
    if (wake_.WaitFor(std::chrono::milliseconds(threadGraceMs_))) return true;
    std::string ignored;
    for (const std::string& what : ignored_)
        ignored += "  ignored: " + what + "\n";
    ADD_FAILURE() << "Scripted desktop: " << dialog
                  << " would wait forever (no timer, no scripted action for it); ended with Cancel.\n"
                  << Pending() << ignored;
    return false;
}

// The failure is non-fatal, so the call returns and the test runs on.
void ScriptedDesktop::UsageError(const std::string& what) {
    ADD_FAILURE() << "Dialog model misuse: " << what;
}
