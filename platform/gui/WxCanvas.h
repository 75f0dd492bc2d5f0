#pragma once
// A Canvas on a wxWidgets device context: what a CDC draws in device pixels,
// replayed with wx pens, brushes and fonts. Antialiasing is off so that lines
// and fills land on whole pixels as the framework's GDI draws them.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <wx/dc.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RecordingCanvas.h"

class WxCanvas final : public Canvas {
public:
    WxCanvas(wxDC& dc, CanvasPoint size);

    void Line(CanvasPoint from, CanvasPoint to, const CanvasPen& pen) override;
    void Rectangle(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) override;
    void Ellipse(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) override;
    void Arc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen) override;
    void Pie(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen,
             const CanvasBrush& brush) override;
    void Polyline(const std::vector<CanvasPoint>& points, const CanvasPen& pen) override;
    void Polygon(const std::vector<CanvasPoint>& points, const CanvasPen& pen,
                 const CanvasBrush& brush) override;
    void FillRect(const CanvasRect& r, COLORREF color) override;
    void SetPixel(CanvasPoint p, COLORREF color) override;
    void Text(CanvasPoint at, const std::string& text, const CanvasFont& font,
              const CanvasText& style) override;
    void Bitmap(int resourceId, const CanvasRect& source, const CanvasRect& destination) override;
    CanvasPoint TextExtent(const std::string& text, const CanvasFont& font) override;
    CanvasPoint Size() const override { return size_; }
    // What was drawn so far (measuring text draws nothing), primitive by primitive.
    const std::vector<DrawOp>& Drawn() const { return record_.Ops(); }
    void ForgetDrawn() { record_.Clear(); }
    // Only noted, not drawn: the context then serves to measure texts alone.
    void NoteOnly() { noteOnly_ = true; }

private:
    void Use(const CanvasPen& pen);
    void Use(const CanvasBrush& brush);
    void EllipticArc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, bool radials);

    wxDC& dc_;
    CanvasPoint size_;
    RecordingCanvas record_;
    bool noteOnly_ = false;
};

// The screen font for a canvas font: the cell (or characters') height in pixels,
// weight, slant, underline, and the Windows face mapped to the desktop's family.
wxFont ScreenFont(const CanvasFont& font);
// Drops the fonts made so far, before wx shuts down.
void ForgetScreenFonts();
