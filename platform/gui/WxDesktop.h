#pragma once
// The front end for people: every model dialog becomes a real window on the
// desktop (wxWidgets on GTK). The model keeps running its own modal loops; this
// desktop feeds them with the wx events a person causes and keeps wx's event
// loop turning while they wait:
// - TakeInput (every pump step) dispatches whatever wx has pending, without
//   waiting, and hands over the first of the user actions that produced; so a
//   handler that pumps sees clicks and ticks arrive inside it.
// - WaitForInput blocks in wx's event loop until an event comes, another thread
//   posts (Wake), or the model's next timer is due.
// - Model changes are mirrored onto the widgets before each of those steps;
//   a paint is drawn into the window's kept surface and shown at once.
// - A message box or file dialog is wx's native one; while it is up a wx timer
//   keeps pumping the model, so its timers and posted messages go on.
// Create it on the thread that runs wx, after wx started; it installs itself as
// the process's desktop until it is destroyed (WxSession does all of this).

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "platform/gui/WxDialogWindow.h"
#include "platform/ui/Desktop.h"

class WxDesktop : public Desktop, private DialogHost {
public:
    WxDesktop();
    ~WxDesktop() override;
    WxDesktop(const WxDesktop&) = delete;
    WxDesktop& operator=(const WxDesktop&) = delete;
    bool InputNeedsPolling() const override { return true; }

    // Answer the native questions in place of a person (tests; programs run for a
    // demonstration). A hook gets the native dialog as it would have been shown
    // and returns what the person chose: a wx button id (wxID_YES ...), or the
    // chosen path (nothing: cancelled). The model is pumped while a hook runs, as
    // under the real dialog.
    void SetMessageBoxHook(std::function<int(wxMessageDialog&)> hook);
    void SetFileDialogHook(std::function<std::optional<wxString>(wxFileDialog&)> hook);
    // Opens a link control's address; by default in the desktop's browser (xdg-open).
    void SetLinkOpener(std::function<void(const std::string& url)> opener);
    // Called once a dialog's window is on the screen (tests walking the dialogs).
    void SetDialogOpenedHook(std::function<void(CDialog&)> hook);
    // Runs a step on a dialog from its own modal loop, as the next user action
    // for it; dropped if the dialog is no longer the one a person could use.
    void Run(const CDialog& dialog, std::function<void(CDialog&)> step);

    // The window showing a running dialog (nullptr before it opens and after it
    // closes), and one of its controls.
    DialogWindow* WindowOf(const CDialog& dialog) const;
    wxWindow* WidgetOf(const CDialog& dialog, int controlId) const;
    const GridMetrics& Metrics();

    // Desktop.
    void DialogOpened(CDialog& dialog) override;
    void DialogClosed(CDialog& dialog) override;
    void WindowChanged(CWnd& window, WindowChange change) override;
    CanvasPoint ClientSize(const CWnd& window) override;
    CanvasPoint GridUnit() override;
    Canvas& BeginPaint(CWnd& target) override;
    void EndPaint(CWnd& target, Canvas& canvas) override;
    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    void WaitCursor(bool shown) override;
    std::optional<UserInput> TakeInput() override;
    bool WaitForInput(std::optional<std::int64_t> dueMs) override;
    void Wake() override;
    void UsageError(const std::string& what) override;

private:
    struct Scratch;
    class QuestionPump;

    // DialogHost.
    void Queue(UserInput input, HWND control) override;
    bool InputPending(HWND control) const override;
    bool Mirroring() const override { return mirroring_ > 0; }
    bool TakesKeys(const CDialog& dialog) const override;
    void OpenLink(const std::string& url) override;

    DialogWindow* Find(const CDialog* dialog) const;
    DialogWindow* FindByHandle(HWND dialog) const;
    wxWindow* TopWindow() const;
    void WaitUntilDrawn(const CDialog& dialog, const DialogWindow& window);
    void Flush();
    void PollNative();
    template <class T> T OnGuiThread(std::function<T()> ask, T otherwise);
    int ShowMessageBox(const MessageBoxRequest& request);
    std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

    std::map<const CDialog*, DialogWindow*> windows_;
    std::deque<std::pair<UserInput, HWND>> inputs_;
    std::map<const Canvas*, std::unique_ptr<Scratch>> scratch_;
    std::optional<GridMetrics> metrics_;
    std::int64_t lastNativePoll_ = 0;
    int mirroring_ = 0;
    bool busy_ = false;
    bool firstWindowMade_ = false; // for the start's trace
    std::atomic<bool> woken_{false};
    std::shared_ptr<std::atomic<bool>> alive_;
    Desktop* previous_ = nullptr;

    std::function<int(wxMessageDialog&)> messageBoxHook_;
    std::function<std::optional<wxString>(wxFileDialog&)> fileDialogHook_;
    std::function<void(const std::string&)> linkOpener_;
    std::function<void(CDialog&)> dialogOpenedHook_;
};
