#pragma once
// A canvas that draws nothing, for painting where nobody looks (unattended runs,
// a paint on a window that does not exist). Text is measured with the recording
// canvas's metric so that layout code gets the same numbers everywhere.

#include "platform/ui/Canvas.h"
#include "platform/ui/RecordingCanvas.h"

class NullCanvas final : public Canvas {
public:
    explicit NullCanvas(CanvasPoint size = {640, 480}) : size_(size) {}
    void Line(CanvasPoint, CanvasPoint, const CanvasPen&) override {}
    void Rectangle(const CanvasRect&, const CanvasPen&, const CanvasBrush&) override {}
    void Ellipse(const CanvasRect&, const CanvasPen&, const CanvasBrush&) override {}
    void Arc(const CanvasRect&, CanvasPoint, CanvasPoint, const CanvasPen&) override {}
    void Pie(const CanvasRect&, CanvasPoint, CanvasPoint, const CanvasPen&, const CanvasBrush&) override {}
    void Polyline(const std::vector<CanvasPoint>&, const CanvasPen&) override {}
    void Polygon(const std::vector<CanvasPoint>&, const CanvasPen&, const CanvasBrush&) override {}
    void FillRect(const CanvasRect&, COLORREF) override {}
    void SetPixel(CanvasPoint, COLORREF) override {}
    void Text(CanvasPoint, const std::string&, const CanvasFont&, const CanvasText&) override {}
    void Bitmap(int, const CanvasRect&, const CanvasRect&) override {}
    CanvasPoint TextExtent(const std::string& text, const CanvasFont& font) override {
        return FixedTextExtent(text, font);
    }
    CanvasPoint Size() const override { return size_; }
    void SetSize(CanvasPoint size) { size_ = size; }

private:
    CanvasPoint size_;
};
