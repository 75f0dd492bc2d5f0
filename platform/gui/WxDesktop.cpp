#include "platform/gui/WxDesktop.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <optional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "platform/gui/WxConvert.h"
#include "platform/gui/WxKeyboard.h"
#include "platform/gui/WxQuestions.h"
#include "platform/io/Clock.h"
#include "platform/io/Process.h"
#include "platform/io/StartTrace.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"

namespace {

// Longest single wait in wx's loop when no timer of the model is due sooner: a
// lost wake-up costs no more than this. Another thread's post wakes the loop at
// once; each needless wake-up of an idle window costs a pass over the toolkit's
// event sources and the windows.
constexpr long kMaxWaitMs = 5000;
// How often the model is pumped while a native question is up.
constexpr int kQuestionPumpMs = 10;
// The least time between two updates of the screen and looks at the toolkit's
// events while the model pumps (25 a second).
constexpr std::int64_t kNativePollMs = 40;
// The longest a new dialog waits for the window manager to map it and the
// toolkit to draw it.
constexpr std::int64_t kFirstDrawWaitMs = 2000;

// GTK's own modality, as wxDialog::ShowModal sets it: the owners take no input
// and keep their look. wx has no call for a dialog that is shown modelessly, so
// the toolkit's function is looked up in the process, where wx loaded it.
void SetNativeModal(wxWindow* window, bool modal) {
    using SetModal = void (*)(void*, int);
    static const auto setModal = reinterpret_cast<SetModal>(dlsym(RTLD_DEFAULT, "gtk_window_set_modal"));
    if (setModal && window && window->GetHandle()) setModal(window->GetHandle(), modal ? 1 : 0);
}

// One non-blocking pass of the toolkit's main loop.
void DispatchReady(wxEventLoopBase& loop) {
    using Iterate = int (*)(int);
    static const auto iterate = reinterpret_cast<Iterate>(dlsym(RTLD_DEFAULT, "gtk_main_iteration_do"));
    if (iterate)
        iterate(0);
    else
        loop.DispatchTimeout(0);
}

void OpenInBrowser(const std::string& url) {
    // A browser that runs in a terminal must not take the one that started this run.
    const ProcessResult result = StartProcess({"xdg-open", url}, {.detached = true});
    if (!result.started) std::fprintf(stderr, "Cannot open %s: %s\n", url.c_str(), result.error.c_str());
}

} // namespace

// A paint on a window that shows no surface (an edit, a hidden dialog): drawn
// where nobody looks, but measured with the screen's fonts.
struct WxDesktop::Scratch {
    explicit Scratch(CanvasPoint size)
        : bitmap(std::max(size.x, 1), std::max(size.y, 1)), dc(bitmap), canvas(dc, size) {}
    wxBitmap bitmap;
    wxMemoryDC dc;
    WxCanvas canvas;
};

// Keeps the model's timers and posted messages going while a native dialog runs
// its own loop. An exception from a handler (a process exit) cannot pass through
// the toolkit's C code: it waits until the question is answered. The toolkit
// made the question (or its owner) the keyboard's focus before its loop began:
// where this program may not take the keyboard, the keys go back where they went.
// A message box or a file chooser is placed as the dialogs' own windows are.
class WxDesktop::QuestionPump : public wxTimer {
public:
    explicit QuestionPump(wxWindow& question, const wxWindow* owner = nullptr, bool placed = false)
        : question_(question) {
        if (placed) placement_.emplace(owner);
        Start(kQuestionPumpMs);
    }
    ~QuestionPump() override { Stop(); }
    void Notify() override {
        keyboard_.PutBack();
        if (placement_) placement_->Keep(question_);
        if (running_ || error_) return;
        running_ = true;
        // Back to the toolkit's loop soon, even while the model has more to do
        // (a tick that takes longer than its period): the question's own events,
        // and the placement that waits on them, go on meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuestionPumpMs);
        try {
            for (int i = 0; i < 50 && PumpMessage() && std::chrono::steady_clock::now() < until; ++i) {
            }
        } catch (...) {
            error_ = std::current_exception();
        }
        running_ = false;
    }
    void RethrowPending() {
        Stop();
        if (error_) std::rethrow_exception(error_);
    }

private:
    wxWindow& question_;
    KeyboardHolder keyboard_; // noted before the toolkit shows the question
    std::optional<NativePlacement> placement_;
    bool running_ = false;
    std::exception_ptr error_;
};

WxDesktop::WxDesktop() : alive_(std::make_shared<std::atomic<bool>>(true)), linkOpener_(OpenInBrowser) {
    previous_ = SetDesktop(this);
}

WxDesktop::~WxDesktop() {
    *alive_ = false;
    SetDesktop(previous_);
    for (auto& [dialog, window] : windows_) {
        window->Retire();
        window->Destroy();
    }
    if (busy_) wxEndBusyCursor();
}

void WxDesktop::SetMessageBoxHook(std::function<int(wxMessageDialog&)> hook) {
    messageBoxHook_ = std::move(hook);
}

void WxDesktop::SetFileDialogHook(std::function<std::optional<wxString>(wxFileDialog&)> hook) {
    fileDialogHook_ = std::move(hook);
}

void WxDesktop::SetLinkOpener(std::function<void(const std::string&)> opener) {
    linkOpener_ = std::move(opener);
}

void WxDesktop::SetDialogOpenedHook(std::function<void(CDialog&)> hook) {
    dialogOpenedHook_ = std::move(hook);
}

void WxDesktop::Run(const CDialog& dialog, std::function<void(CDialog&)> step) {
    UserInput input;
    input.kind = UserInput::Kind::Run;
    input.window = dialog.m_hWnd;
    input.run = std::move(step);
    Queue(std::move(input), dialog.m_hWnd);
}

const GridMetrics& WxDesktop::Metrics() {
    if (!metrics_) {
        auto* probe = new wxFrame(nullptr, wxID_ANY, wxString());
        metrics_ = MeasureGrid(probe);
        probe->Destroy();
    }
    return *metrics_;
}

DialogWindow* WxDesktop::Find(const CDialog* dialog) const {
    auto it = windows_.find(dialog);
    return it == windows_.end() ? nullptr : it->second;
}

DialogWindow* WxDesktop::FindByHandle(HWND dialog) const {
    for (const auto& [model, window] : windows_)
        if (model->m_hWnd == dialog) return window;
    return nullptr;
}

DialogWindow* WxDesktop::WindowOf(const CDialog& dialog) const {
    return Find(&dialog);
}

wxWindow* WxDesktop::WidgetOf(const CDialog& dialog, int controlId) const {
    DialogWindow* window = Find(&dialog);
    return window ? window->WidgetOf(controlId) : nullptr;
}

wxWindow* WxDesktop::TopWindow() const {
    const std::vector<CDialog*> running = RunningDialogs();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (DialogWindow* window = Find(*it)) return window;
    return nullptr;
}

// Dialogs --------------------------------------------------------------------------

void WxDesktop::DialogOpened(CDialog& dialog) {
    // The owner is the running dialog below this one. A minimised one is passed
    // over: a window manager hides the windows of a minimised owner with it,
    // where Windows shows a dialog opened over it.
    wxWindow* owner = nullptr;
    const std::vector<CDialog*> running = RunningDialogs();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (*it != &dialog && !(*it)->IsIconic() && (owner = Find(*it))) break;
    ++mirroring_;
    auto* window = new DialogWindow(dialog, owner, *this, Metrics());
    windows_[&dialog] = window;
    window->PlaceAtOpening();
    SetNativeModal(window, true);
    // One that opens minimised stays off the screen (see DialogWindow).
    if (dialog.IsIconic()) {
        window->Hide(); // a new toplevel counts as shown until told otherwise
    } else {
        // Raising also asks for the keyboard: for the program's first window, or
        // while it has the keyboard. Without a window manager a new window is on
        // top already.
        const bool takesKeyboard = !KeyboardFollowsPointer() && (!owner || MayTakeKeyboard());
        if (!takesKeyboard) LeaveKeyboardOnShowing(*window);
        window->Show(dialog.State()->visible);
        if (takesKeyboard) window->Raise();
    }
    window->Flush();
    --mirroring_;
    const bool first = !firstWindowMade_;
    firstWindowMade_ = true;
    if (first) TraceStartStep("first window made");
    WaitUntilDrawn(dialog, *window);
    if (first) TraceStartStep(window->Drawn() ? "first window drawn" : "first window not drawn yet");
    if (dialogOpenedHook_) dialogOpenedHook_(dialog);
}

// On Windows a dialog is on the screen, drawn, when its first message is
// handled. Under a window manager the toolkit draws a new window only once the
// manager has framed and mapped it, which may take longer than a handler runs:
// a person (or a screenshot) would see a blank window until then.
void WxDesktop::WaitUntilDrawn(const CDialog& dialog, const DialogWindow& window) {
    const ui::WindowState* state = dialog.State();
    if (!state || !state->visible || dialog.IsIconic()) return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) return;
    const std::int64_t deadline = MonotonicMs() + kFirstDrawWaitMs;
    while (!window.Drawn() && MonotonicMs() < deadline)
        loop->DispatchTimeout(10);
}

void WxDesktop::DialogClosed(CDialog& dialog) {
    DialogWindow* window = Find(&dialog);
    if (!window) return;
    windows_.erase(&dialog);
    const HWND handle = dialog.m_hWnd;
    inputs_.erase(std::remove_if(inputs_.begin(), inputs_.end(),
                                 [&](const auto& queued) { return queued.first.window == handle; }),
                  inputs_.end());
    SetNativeModal(window, false);
    window->Retire();
    window->Destroy();
}

void WxDesktop::WindowChanged(CWnd& window, WindowChange change) {
    const ui::WindowState* state = window.State();
    DialogWindow* shown = state ? Find(state->dialog) : nullptr;
    if (!shown) return;
    ++mirroring_;
    shown->Changed(*state, change);
    --mirroring_;
}

CanvasPoint WxDesktop::ClientSize(const CWnd& window) {
    const ui::WindowState* state = window.State();
    if (!state) return Desktop::ClientSize(window);
    wxSize size;
    if (DialogWindow* shown = Find(state->dialog))
        size = shown->ClientSizeOf(*state);
    else if (state->isDialog && state->dialogTemplate && state->zoomed)
        // Maximised before its window is made: the frame of the window on top
        // stands for the one it will get.
        size = MaximisedClientSize(DialogClientSize(*state->dialogTemplate, Metrics()),
                                   RoomOnScreen(TopWindow(), TopWindow()));
    else if (state->isDialog && state->dialogTemplate)
        size = DialogClientSize(*state->dialogTemplate, Metrics());
    else if (!state->isDialog)
        size = ControlRect(state->control, Metrics()).GetSize();
    else
        return Desktop::ClientSize(window);
    return {size.x, size.y};
}

CanvasPoint WxDesktop::GridUnit() {
    return {Metrics().unitX, Metrics().unitY};
}

// Painting ------------------------------------------------------------------------------

Canvas& WxDesktop::BeginPaint(CWnd& target) {
    const ui::WindowState* state = target.State();
    DialogWindow* shown = state ? Find(state->dialog) : nullptr;
    if (PaintSurface* surface = shown ? shown->SurfaceOf(*state) : nullptr) return surface->Begin();
    auto scratch = std::make_unique<Scratch>(ClientSize(target));
    Canvas& canvas = scratch->canvas;
    scratch_[&canvas] = std::move(scratch);
    return canvas;
}

void WxDesktop::EndPaint(CWnd& target, Canvas& canvas) {
    if (scratch_.erase(&canvas)) return;
    const ui::WindowState* state = target.State();
    DialogWindow* shown = state ? Find(state->dialog) : nullptr;
    PaintSurface* surface = shown ? shown->SurfaceOf(*state) : nullptr;
    if (!surface || !surface->End()) return;
    ++mirroring_;
    shown->Present(*state);
    --mirroring_;
}

// Input and waiting -----------------------------------------------------------------------

void WxDesktop::Queue(UserInput input, HWND control) {
    inputs_.emplace_back(std::move(input), control);
}

bool WxDesktop::InputPending(HWND control) const {
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [&](const auto& queued) { return queued.second == control; });
}

bool WxDesktop::TakesKeys(const CDialog& dialog) const {
    return TopModalDialog() == &dialog;
}

void WxDesktop::OpenLink(const std::string& url) {
    if (linkOpener_) linkOpener_(url);
}

void WxDesktop::Flush() {
    ++mirroring_;
    for (auto& [dialog, window] : windows_)
        window->Flush();
    --mirroring_;
}

void WxDesktop::PollNative() {
    lastNativePoll_ = MonotonicMs();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) return;
    // Never blocks. Each step dispatches what is ready, in the toolkit's order of
    // priority, so that redraws and idle work get their turn once input is done
    // (a zero wait of wx's loop would add a ready source that always comes first).
    for (int i = 0; i < 100 && loop->Pending(); ++i)
        DispatchReady(*loop);
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

std::optional<UserInput> WxDesktop::TakeInput() {
    if (!wxThread::IsMain()) return std::nullopt;
    // A model waiting for a reply pumps about once a millisecond: the screen and
    // the toolkit's events are brought up to date at a person's pace instead,
    // which also spares the screen the states a handler passes through.
    const std::int64_t now = MonotonicMs();
    if (now - lastNativePoll_ >= kNativePollMs || now < lastNativePoll_) {
        Flush();
        PollNative();
    }
    if (inputs_.empty()) return std::nullopt;
    UserInput input = std::move(inputs_.front().first);
    inputs_.pop_front();
    // Whatever the model makes of the input (it may refuse it), the widgets show
    // the model's values afterwards.
    if (DialogWindow* window = FindByHandle(input.window)) window->MarkAllValues();
    return input;
}

bool WxDesktop::WaitForInput(std::optional<std::int64_t> dueMs) {
    Flush();
    if (woken_.exchange(false) || !inputs_.empty()) return true;
    PollNative();
    if (!inputs_.empty()) return true;
    long wait = kMaxWaitMs;
    if (dueMs) wait = static_cast<long>(std::clamp<std::int64_t>(*dueMs - MonotonicMs(), 0, kMaxWaitMs));
    if (wait <= 0 || woken_.load()) return true;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->DispatchTimeout(static_cast<unsigned long>(wait));
    else
        wxMilliSleep(static_cast<unsigned long>(wait));
    return true;
}

void WxDesktop::Wake() {
    woken_ = true;
    if (*alive_) wxWakeUpIdle();
}

void WxDesktop::WaitCursor(bool shown) {
    if (!wxThread::IsMain() || shown == busy_) return;
    busy_ = shown;
    if (shown)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void WxDesktop::UsageError(const std::string& what) {
    std::fprintf(stderr, "Dialog model misuse: %s\n", what.c_str());
}

// Questions ----------------------------------------------------------------------------------

// A worker thread's question is shown by the user-interface thread, which
// keeps its loops going meanwhile; the worker waits for the answer.
template <class T> T WxDesktop::OnGuiThread(std::function<T()> ask, T otherwise) {
    if (!*alive_ || !wxTheApp) return otherwise;
    auto answer = std::make_shared<std::promise<T>>();
    std::future<T> future = answer->get_future();
    auto alive = alive_;
    wxTheApp->CallAfter([alive, answer, ask, otherwise] {
        try {
            answer->set_value(*alive ? ask() : otherwise);
        } catch (...) {
            answer->set_exception(std::current_exception());
        }
    });
    wxWakeUpIdle();
    while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        if (!*alive) return otherwise;
    return future.get();
}

int WxDesktop::MessageBox(const MessageBoxRequest& request) {
    if (!wxThread::IsMain())
        return OnGuiThread<int>([this, request] { return ShowMessageBox(request); },
                                MessageBoxDefaultAnswer(request.type));
    return ShowMessageBox(request);
}

std::optional<std::string> WxDesktop::FileDialog(const FileDialogRequest& request) {
    if (!wxThread::IsMain())
        return OnGuiThread<std::optional<std::string>>([this, request] { return ShowFileDialog(request); },
                                                       std::nullopt);
    return ShowFileDialog(request);
}

int WxDesktop::ShowMessageBox(const MessageBoxRequest& request) {
    Flush();
    const NativeMessageBox box = NativeMessageBoxFor(request.type);
    // Centred on the window it belongs to, or on the screen before there is one:
    // the toolkit's own centring leaves it a title bar low under a window
    // manager, and the placement puts it where the dialogs' own windows go.
    wxWindow* owner = TopWindow();
    wxMessageDialog dialog(owner, ToScreen(request.text), ToScreen(request.caption), box.style | wxCENTRE);
    auto label = [&](int id) -> wxMessageDialog::ButtonLabel {
        for (const auto& [button, text] : box.labels)
            if (button == id) return wxMessageDialog::ButtonLabel(ToScreen(text));
        return wxMessageDialog::ButtonLabel(id);
    };
    if (box.style & wxYES_NO)
        dialog.SetYesNoCancelLabels(label(wxID_YES), label(wxID_NO), label(wxID_CANCEL));
    else
        dialog.SetOKCancelLabels(label(wxID_OK), label(wxID_CANCEL));
    int id = wxID_CANCEL;
    QuestionPump pump(dialog, owner, true);
    id = messageBoxHook_ ? messageBoxHook_(dialog) : dialog.ShowModal();
    pump.RethrowPending();
    return AnswerFromNative(box, id);
}

std::optional<std::string> WxDesktop::ShowFileDialog(const FileDialogRequest& request) {
    Flush();
    const NativeFileDialog native = NativeFileDialogFor(request);
    wxWindow* owner = TopWindow();
    wxFileDialog dialog(owner, native.title.empty() ? wxString(wxFileSelectorPromptStr) : native.title,
                        native.defaultDir, native.defaultFile, native.wildcard, native.style);
    std::optional<wxString> chosen;
    QuestionPump pump(dialog, owner, true);
    if (fileDialogHook_)
        chosen = fileDialogHook_(dialog);
    else if (dialog.ShowModal() == wxID_OK)
        chosen = dialog.GetPath();
    pump.RethrowPending();
    if (!chosen) return std::nullopt;
    const wxScopedCharBuffer path = chosen->utf8_str(); // the file system's bytes, as NativeFileDialog says
    return std::string(path.data(), path.length());
}
