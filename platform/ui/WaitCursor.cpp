/*
 * Counts nested wait-cursor requests in one process-wide depth and tells the desktop when the
 * hourglass must appear, vanish or be shown again.
 */
#include "platform/ui/WaitCursor.h"

#include "platform/ui/Desktop.h"

namespace {
int g_waitCursorDepth = 0; // user-interface thread only
}

namespace ui {

void ChangeWaitCursor(int delta) {
    const int before = g_waitCursorDepth;
    g_waitCursorDepth += delta;
    if (g_waitCursorDepth < 0) g_waitCursorDepth = 0; // an extra End restores the arrow, no more
    // Going from 1 to 2 sends nothing; a delta of 0 always resends the current state.
    if (delta == 0 || (before == 0) != (g_waitCursorDepth == 0))
        GetDesktop().WaitCursor(g_waitCursorDepth > 0);
}

} // namespace ui

CWaitCursor::CWaitCursor() {
    ui::ChangeWaitCursor(+1);
}
CWaitCursor::~CWaitCursor() {
    ui::ChangeWaitCursor(-1);
}
void CWaitCursor::Restore() {
    ui::ChangeWaitCursor(0);
}

int WaitCursorDepth() {
    return g_waitCursorDepth;
}
