#pragma once
// The model's process-wide machinery: window handles, the modal stack, the
// focus, posted messages and timers. Internal to the model.

#include <cstdint>
#include <optional>

#include "platform/ui/Afx.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Wnd.h"

class CDialog;

namespace ui {

struct WindowState;

// Window handles. Register and Unregister run on the user-interface thread.
HWND RegisterWindow(WindowState& window);
void UnregisterWindow(WindowState& window);
WindowState* FindWindow(HWND hwnd);
// A registered window has set a timer: the message loop looks at it from now on.
void NoteTimerSet(WindowState& window);

// The modal stack: running dialogs, and blockers for message boxes and file
// dialogs, which take user input away from every dialog.
void PushModal(CDialog* dialog); // nullptr pushes a blocker
void PopModal(CDialog* dialog);

// Focus: one focused control in the process.
WindowState* FocusedWindow();
void MoveFocus(WindowState* target); // sends the focus-lost and focus-gained notifications
void DropFocus();                    // the owner of a new modal window loses the focus
void RestoreFocus();                 // the dialog on top gets back its last focused control

// Notifications to the control's dialog.
void NotifyParent(WindowState& control, UINT code);
LRESULT NotifyParent(WindowState& control, NMHDR& header);
void Changed(WindowState& window, WindowChange change);
void ReportUsageError(const std::string& what);

std::optional<std::int64_t> NextTimerDue();
bool TimerFailureForced();

// Control notifications to a dialog are dropped while its UpdateData runs, as the
// framework locks them out.
class NotificationLockout {
public:
    explicit NotificationLockout(HWND dialog);
    ~NotificationLockout();
    NotificationLockout(const NotificationLockout&) = delete;
    NotificationLockout& operator=(const NotificationLockout&) = delete;

private:
    HWND previous_;
};
bool NotificationsLockedOut(HWND dialog);

// While a message box or file dialog is up, no dialog takes user input and the
// focused control loses the focus until it closes.
class ModalBlock {
public:
    ModalBlock();
    ~ModalBlock();
    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    bool active_;
};

bool OnUiThread();
void ApplyUserInput(const UserInput& input);

} // namespace ui
