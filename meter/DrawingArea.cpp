/*
 * Repaints a control, then draws over it at once, scaled down if it is too small.
 */
#include "meter/DrawingArea.h"

#include <algorithm>

namespace kwatrix {

void DrawInto(CWnd* area, int width, int height, const std::function<void(CDC&)>& draw) {
    if (!area) return;
    area->Invalidate();
    // Erases now; a pending paint would wipe the drawing later.
    area->UpdateWindow();
    CDC* dc = area->GetDC();
    CRect client;
    area->GetClientRect(&client);
    if (client.Width() < width || client.Height() < height) {
        // With MM_ISOTROPIC the window extent must be set before the viewport extent.
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(width, height);
        dc->SetViewportExt(std::max(client.Width(), 1), std::max(client.Height(), 1));
    }
    draw(*dc);
    area->ReleaseDC(dc);
}

} // namespace kwatrix
