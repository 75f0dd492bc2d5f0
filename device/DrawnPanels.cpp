/*
 * Fits a panel's logical units to its dialog and draws pictures and text in the result. The
 * scaling changes the mapping of the device context itself, so it has to come before the drawing
 * calls, whose coordinates are read under that mapping.
 */
#include "device/DrawnPanels.h"

#include "state/Settings.h"

namespace {

constexpr float kFramedShare = 0.95f; // the panels keep a margin unless a large editor is open

} // namespace

float ScaleToDialog(CDC& dc, CWnd& dialog, float share) {
    dc.SetViewportOrg(0, 0);
    dc.SetMapMode(MM_ISOTROPIC);
    CRect client;
    dialog.GetClientRect(&client);
    // Read after SetMapMode, because entering the isotropic mode sets new extents. Their y part is
    // negative (y upwards), and the negation below turns y downwards.
    const CSize start = dc.GetViewportExt();
    const int width = client.Width() > 0 ? client.Width() : 1;
    // A larger scale widens the window extent, so a logical unit covers fewer pixels. With a
    // viewport 1920 wide, a client width of 960 and zoom and share at 1, the scale is 2 and the
    // window extent 1920.
    float scale = static_cast<float>(start.cx) / static_cast<float>(width) * g_zoomFactor * share;
    if (!g_plcEditorOrTrendsOpen) scale *= kFramedShare;
    dc.SetWindowExt(static_cast<int>(static_cast<float>(client.Width()) * scale),
                    static_cast<int>(static_cast<float>(client.Height()) * scale));
    dc.SetViewportExt(start.cx, -start.cy);
    return scale;
}

void ScaleDrawnPanel(CDC& dc, CWnd& dialog, CWnd& frame) {
    g_panelScale = ScaleToDialog(dc, dialog, 1.0f);
    frame.Invalidate();
    frame.UpdateWindow();
}

void DrawPicture(CDC& dc, int picture, int x, int y, int width, int height) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.LoadBitmap(picture);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory context, and GDI cannot delete a bitmap that is
    // still selected.
    memory.SelectObject(previous);
}

void DrawText(CDC& dc, int x, int y, const std::string& text, COLORREF colour, COLORREF background) {
    dc.SetTextColor(colour);
    dc.SetBkColor(background);
    dc.TextOut(x, y, text);
}

void CreatePanelFont(CFont& font, int height, int weight, bool italic, const char* face) {
    font.CreateFont(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face);
}
