/*
 * Puts message boxes to the installed desktop on behalf of any caller, and holds the application
 * name, shared under a mutex, that AfxMessageBox passes as the caption.
 */
#include "platform/ui/MessageBox.h"

#include <mutex>

#include "platform/ui/Desktop.h"
#include "platform/ui/Runtime.h"

namespace {

std::mutex g_nameMutex;
std::string& AppName() {
    static std::string name;
    return name;
}

} // namespace

namespace ui {

int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) {
    // Lives until the desktop has answered, then hands focus back. On a thread other than the
    // user-interface one it does nothing, so a worker's question leaves focus alone.
    ModalBlock block;
    return GetDesktop().MessageBox({text, caption, type});
}

} // namespace ui

int AfxMessageBox(const std::string& text, UINT type, UINT helpId) {
    (void)helpId;
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ui::ShowMessageBox(text, AfxGetAppName(), type);
}

void SetApplicationName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_nameMutex);
    AppName() = name;
}

const char* AfxGetAppName() {
    std::lock_guard<std::mutex> lock(g_nameMutex);
    return AppName().c_str();
}
