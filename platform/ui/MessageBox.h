#pragma once
// Message boxes: the framework's AfxMessageBox and CWnd::MessageBox, answered by
// the installed desktop. On the user-interface thread a message box is modal:
// dialogs take no input while it is up, but their timers and posted messages go
// on being dispatched by the front end. A worker thread may ask too.

#include <string>

#include "platform/ui/Afx.h"

// Adds the framework's default icon when the type names none: exclamation for
// OK and OK/Cancel, question for Yes/No and Yes/No/Cancel. The caption is the
// application's name.
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);

// The program's name: the caption of AfxMessageBox and of a MessageBox without one.
void SetApplicationName(const std::string& name);
const char* AfxGetAppName();

namespace ui {
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);
} // namespace ui
