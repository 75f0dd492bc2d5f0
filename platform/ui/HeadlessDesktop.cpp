#include "platform/ui/HeadlessDesktop.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/io/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/NullCanvas.h"
#include "platform/ui/OutstandingWork.h"

namespace {

std::string ButtonNames(UINT type) {
    std::string names;
    for (int button : MessageBoxButtons(type)) {
        if (!names.empty()) names += '/';
        names += MessageBoxAnswerName(button);
    }
    return names;
}

} // namespace

HeadlessDesktop::HeadlessDesktop(std::function<void(const std::string&)> report)
    : report_(std::move(report)), canvas_(std::make_unique<NullCanvas>()) {}

HeadlessDesktop::~HeadlessDesktop() = default;

void HeadlessDesktop::Report(const std::string& text) {
    std::lock_guard<std::mutex> lock(reportMutex_);
    if (report_) {
        report_(text);
        return;
    }
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

Canvas& HeadlessDesktop::BeginPaint(CWnd& target) {
    canvas_->SetSize(ClientSize(target));
    return *canvas_;
}

void HeadlessDesktop::EndPaint(CWnd& target, Canvas& canvas) {
    (void)target;
    (void)canvas;
}

int HeadlessDesktop::MessageBox(const MessageBoxRequest& request) {
    const int answer = MessageBoxDefaultAnswer(request.type);
    Report("Message box \"" + request.caption + "\" [" + ButtonNames(request.type) + "]: " + request.text +
           "\n  -> " + MessageBoxAnswerName(answer) + " (default answer, unattended run)\n");
    return answer;
}

std::optional<std::string> HeadlessDesktop::FileDialog(const FileDialogRequest& request) {
    std::string line = request.open ? "Open" : "Save";
    line += " file dialog for \"" + request.fileName + "\"\n  -> Cancel (unattended run)\n";
    Report(line);
    return std::nullopt;
}

bool HeadlessDesktop::WaitForInput(std::optional<std::int64_t> dueMs) {
    if (wake_.Take()) return true;
    // Nothing is queued. Only the dialog's own timers, or work on its way (a link's
    // request, a worker's job: its end or its reply wakes this wait), can still
    // move it: an owner's timers (the main window's) keep ticking beneath it and
    // never answer it.
    CDialog* dialog = TopModalDialog();
    if (!WorkOutstanding() && (dialog ? !HasOwnTimer(*dialog) : !dueMs)) {
        const HWND window = dialog ? dialog->m_hWnd : nullptr;
        if (cancelled_ != window) {
            cancelled_ = window;
            std::string title;
            if (dialog) dialog->GetWindowText(title);
            Report("Dialog " + std::to_string(dialog ? dialog->TemplateId() : 0) + " \"" + title +
                   "\" waits for input that an unattended run cannot give: ended with Cancel\n");
            return false;
        }
        // A wait of the dialog's own that goes on after the cancel: said once, and
        // each further wait sleeps until its due time rather than coming back at once.
        if (dueMs) wake_.WaitFor(std::chrono::milliseconds(*dueMs - MonotonicMs()));
        return false;
    }
    if (dueMs)
        wake_.WaitFor(std::chrono::milliseconds(*dueMs - MonotonicMs()));
    else
        wake_.Wait();
    return true;
}

void HeadlessDesktop::Wake() {
    wake_.Notify();
}

void HeadlessDesktop::UsageError(const std::string& what) {
    Report("Dialog model misuse: " + what + "\n");
}
