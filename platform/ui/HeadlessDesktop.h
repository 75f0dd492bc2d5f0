#pragma once
// The front end of unattended runs: real time, no display. Every message box is
// written to standard error with the answer taken, its default button; file
// dialogs are cancelled; a dialog that would wait for a person forever is ended
// with IDCANCEL, said once. Nothing ever waits for a person; a dialog whose work
// is on its way (OutstandingWork) waits for that.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/Desktop.h"
#include "platform/ui/WakeSignal.h"

class NullCanvas;

class HeadlessDesktop : public Desktop {
public:
    // Reports go to standard error unless a writer is given (tests).
    explicit HeadlessDesktop(std::function<void(const std::string&)> report = {});
    ~HeadlessDesktop() override;

    Canvas& BeginPaint(CWnd& target) override;
    void EndPaint(CWnd& target, Canvas& canvas) override;
    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    bool WaitForInput(std::optional<std::int64_t> dueMs) override;
    void Wake() override;
    void UsageError(const std::string& what) override;

private:
    void Report(const std::string& text);

    std::function<void(const std::string&)> report_;
    std::mutex reportMutex_;
    WakeSignal wake_;
    // The dialog last ended as cancelled (nullptr: none was up): a wait of its
    // own that goes on after that is not said again.
    std::optional<HWND> cancelled_;
    std::unique_ptr<NullCanvas> canvas_;
};
