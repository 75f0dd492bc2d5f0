#pragma once
// Device contexts on a window's canvas, which the desktop provides: CPaintDC for
// OnPaint (it also marks the window painted), CClientDC for drawing at any other
// time (CWnd::GetDC hands out one, to be given back with ReleaseDC).

#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

protected:
    CWnd* m_pWnd;
};

class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(CWnd* window);
};
