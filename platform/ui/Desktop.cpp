/*
 * Keeps the process's current front end and supplies what needs no screen: a window's size worked
 * out from its model state, and the buttons and default answer of a message box. The installed
 * desktop sits in one atomic pointer; while that is null, lookups fall to a headless desktop built
 * on first use.
 */
#include "platform/ui/Desktop.h"

#include <atomic>
#include <cstdio>

#include "platform/ui/HeadlessDesktop.h"
#include "platform/ui/WindowState.h"
#include "platform/ui/Wnd.h"

namespace {

HeadlessDesktop& DefaultDesktop() {
    static HeadlessDesktop desktop;
    return desktop;
}

std::atomic<Desktop*> g_desktop{nullptr};

} // namespace

Desktop& GetDesktop() {
    Desktop* desktop = g_desktop.load();
    return desktop ? *desktop : DefaultDesktop();
}

// Stores the bare pointer without taking ownership, so a desktop must outlive its installation.
// The result is never null and can be passed back here to restore the earlier desktop.
Desktop* SetDesktop(Desktop* desktop) {
    Desktop* previous = g_desktop.exchange(desktop);
    return previous ? previous : &DefaultDesktop();
}

void Desktop::UsageError(const std::string& what) {
    std::fprintf(stderr, "Dialog model misuse: %s\n", what.c_str());
}

CanvasPoint Desktop::ClientSize(const CWnd& window) {
    const ui::WindowState* w = window.State();
    GridSize size{640, 480};
    // Without a work area, a maximised dialog falls through to its template's size.
    if (w && w->isDialog && w->zoomed)
        if (const std::optional<CanvasPoint> area = WorkArea()) return *area;
    if (w && w->isDialog && w->dialogTemplate)
        size = DialogClientPixels(*w->dialogTemplate);
    else if (w && w->moved)
        size = {w->placed.right - w->placed.left, w->placed.bottom - w->placed.top};
    else if (w && !w->isDialog)
        size = ControlPixels(w->control);
    return {size.width, size.height};
}

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultAnswer(UINT type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    // MB_YESNO with MB_DEFBUTTON2 (0x100) gives index 1, so IDNO; MB_OK with it points past its
    // single button and falls back to IDOK.
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

const char* MessageBoxAnswerName(int answer) {
    switch (answer) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "?";
    }
}
