#pragma once
// A canvas that keeps every primitive it is given, in device coordinates with
// the resolved pen, brush, font and colours, so tests can assert on what was
// painted ("a red filled rectangle at (10,20)-(30,40)") and render it to a PNG.

#include "platform/ui/Canvas.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct LineOp {
    CanvasPoint from, to;
    CanvasPen pen;
    bool operator==(const LineOp&) const = default;
};
struct RectangleOp {
    CanvasRect rect;
    CanvasPen pen;
    CanvasBrush brush;
    bool operator==(const RectangleOp&) const = default;
};
struct EllipseOp {
    CanvasRect rect;
    CanvasPen pen;
    CanvasBrush brush;
    bool operator==(const EllipseOp&) const = default;
};
struct ArcOp {
    CanvasRect rect;
    CanvasPoint start, end;
    CanvasPen pen;
    bool operator==(const ArcOp&) const = default;
};
struct PieOp {
    CanvasRect rect;
    CanvasPoint start, end;
    CanvasPen pen;
    CanvasBrush brush;
    bool operator==(const PieOp&) const = default;
};
struct PolylineOp {
    std::vector<CanvasPoint> points;
    CanvasPen pen;
    bool operator==(const PolylineOp&) const = default;
};
struct PolygonOp {
    std::vector<CanvasPoint> points;
    CanvasPen pen;
    CanvasBrush brush;
    bool operator==(const PolygonOp&) const = default;
};
struct FillRectOp {
    CanvasRect rect;
    COLORREF color = 0;
    bool operator==(const FillRectOp&) const = default;
};
struct PixelOp {
    CanvasPoint at;
    COLORREF color = 0;
    bool operator==(const PixelOp&) const = default;
};
struct TextOp {
    CanvasPoint at;
    std::string text;
    CanvasFont font;
    CanvasText style;
    bool operator==(const TextOp&) const = default;
};
struct BitmapOp {
    int resourceId = 0;
    CanvasRect source, destination;
    bool operator==(const BitmapOp&) const = default;
};

using DrawOp = std::variant<LineOp, RectangleOp, EllipseOp, ArcOp, PieOp, PolylineOp, PolygonOp, FillRectOp,
                            PixelOp, TextOp, BitmapOp>;

// One line a primitive, for failure messages and for people reading a recording.
std::string Describe(const DrawOp& op);
// Draws recorded primitives again, in their order, onto another canvas.
void Replay(const std::vector<DrawOp>& ops, Canvas& canvas);
std::ostream& operator<<(std::ostream& out, const DrawOp& op);

// The text metric of the recording canvas and of the PNG renderer: every
// character is half the font's height wide (rounded up), the cell as high as the font.
CanvasPoint FixedTextExtent(const std::string& text, const CanvasFont& font);

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(int width = 800, int height = 600) : size_{width, height} {}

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

    const std::vector<DrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    std::string Dump() const; // Describe() of every primitive, a line each

    // Every primitive of one kind, in drawing order.
    template <class T> std::vector<T> All() const {
        std::vector<T> found;
        for (const DrawOp& op : ops_)
            if (const T* t = std::get_if<T>(&op)) found.push_back(*t);
        return found;
    }
    template <class T> std::size_t Count() const { return All<T>().size(); }
    bool Contains(const DrawOp& op) const;
    // The texts containing fragment, in drawing order (all texts for an empty fragment).
    std::vector<TextOp> Texts(std::string_view fragment = {}) const;
    // The first text equal to text, or nullptr.
    const TextOp* FindText(std::string_view text) const;

private:
    CanvasPoint size_;
    std::vector<DrawOp> ops_;
};
