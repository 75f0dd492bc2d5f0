#include "platform/ui/PaintDC.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/NullCanvas.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WindowState.h"

namespace {

// A paint on a window that does not exist goes nowhere.
NullCanvas& Nowhere() {
    static NullCanvas canvas;
    return canvas;
}

Canvas& CanvasOf(CWnd* window) {
    if (!window || !window->State()) {
        ui::ReportUsageError("drawing on a window that does not exist");
        return Nowhere();
    }
    return GetDesktop().BeginPaint(*window);
}

} // namespace

CClientDC::CClientDC(CWnd* window) : CDC(CanvasOf(window)), m_pWnd(window) {}

CClientDC::~CClientDC() {
    if (GetCanvas() != &Nowhere() && m_pWnd && m_pWnd->State()) GetDesktop().EndPaint(*m_pWnd, *GetCanvas());
}

CPaintDC::CPaintDC(CWnd* window) : CClientDC(window) {
    if (window && window->State()) window->State()->needsPaint = false;
}

CDC* CWnd::GetDC() {
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    delete dc;
    return 1;
}

void CWnd::GetClientRect(RECT* rect) const {
    if (!rect) return;
    const CanvasPoint size = m_state ? GetDesktop().ClientSize(*this) : CanvasPoint{0, 0};
    *rect = RECT{0, 0, size.x, size.y};
}

int CStatic::SetBitmap(const CBitmap& bitmap) {
    const BitmapData* data = bitmap.Data();
    return SetBitmap(data ? data->resourceId : 0);
}
