/*
 * Keeps what is painted as a list of values instead of drawing it. Each drawing method appends one
 * operation to ops_ in call order, and the list can then be printed as text, searched, compared or
 * sent on to another canvas. Printing and replaying both go through std::visit with one overload
 * for each kind in DrawOp, so a new kind needs an overload in both visitors or the build fails.
 */
#include "platform/ui/RecordingCanvas.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

std::string Colour(COLORREF c) {
    // The longest channel values give RGB(255,255,255), 16 characters and a terminator, which
    // fits.
    char buf[24];
    std::snprintf(buf, sizeof buf, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

std::string Point(CanvasPoint p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Rect(const CanvasRect& r) {
    return Point({r.left, r.top}) + "-" + Point({r.right, r.bottom});
}

std::string Points(const std::vector<CanvasPoint>& points) {
    std::string s;
    for (const CanvasPoint& p : points)
        s += (s.empty() ? "" : " ") + Point(p);
    return s;
}

std::string Pen(const CanvasPen& pen) {
    // Indexed by the numeric value of the pen's style, so the order here must match that
    // enumeration, and a style added there needs a name here.
    static const char* const kStyles[] = {"solid", "dash", "dot", "dashdot", "null"};
    return std::string(" pen ") + kStyles[static_cast<int>(pen.style)] + " " + std::to_string(pen.width) +
           "px " + Colour(pen.color);
}

std::string Brush(const CanvasBrush& brush) {
    return brush.hollow ? " hollow" : " fill " + Colour(brush.color);
}

struct Describer {
    std::string operator()(const LineOp& o) const {
        return "line " + Point(o.from) + "-" + Point(o.to) + Pen(o.pen);
    }
    std::string operator()(const RectangleOp& o) const {
        return "rectangle " + Rect(o.rect) + Pen(o.pen) + Brush(o.brush);
    }
    std::string operator()(const EllipseOp& o) const {
        return "ellipse " + Rect(o.rect) + Pen(o.pen) + Brush(o.brush);
    }
    std::string operator()(const ArcOp& o) const {
        return "arc " + Rect(o.rect) + " from " + Point(o.start) + " to " + Point(o.end) + Pen(o.pen);
    }
    std::string operator()(const PieOp& o) const {
        return "pie " + Rect(o.rect) + " from " + Point(o.start) + " to " + Point(o.end) + Pen(o.pen) +
               Brush(o.brush);
    }
    std::string operator()(const PolylineOp& o) const { return "polyline " + Points(o.points) + Pen(o.pen); }
    std::string operator()(const PolygonOp& o) const {
        return "polygon " + Points(o.points) + Pen(o.pen) + Brush(o.brush);
    }
    std::string operator()(const FillRectOp& o) const {
        return "fill " + Rect(o.rect) + " " + Colour(o.color);
    }
    std::string operator()(const PixelOp& o) const { return "pixel " + Point(o.at) + " " + Colour(o.color); }
    std::string operator()(const TextOp& o) const {
        // The word OK at (10,20) in a 13-pixel font with face Sans and weight 400, black and not
        // opaque, reads: text (10,20) "OK" Sans 13px w400 RGB(0,0,0) transparent. The background
        // colour is printed only for opaque text.
        std::string s = "text " + Point(o.at) + " \"" + o.text + "\" " + o.font.face + " " +
                        std::to_string(o.font.height) + "px w" + std::to_string(o.font.weight) +
                        (o.font.italic ? " italic" : "") + (o.font.underline ? " underline" : "") + " " +
                        Colour(o.style.color);
        return s + (o.style.opaque ? " on " + Colour(o.style.background) : " transparent");
    }
    std::string operator()(const BitmapOp& o) const {
        return "bitmap " + std::to_string(o.resourceId) + " " + Rect(o.source) + " to " + Rect(o.destination);
    }
};

} // namespace

std::string Describe(const DrawOp& op) {
    return std::visit(Describer{}, op);
}

std::ostream& operator<<(std::ostream& out, const DrawOp& op) {
    return out << Describe(op);
}

// A height of 13 gives cells (13 + 1) / 2 = 7 wide, so "Save" measures 28 by 13. Heights below 1
// count as 1, which keeps the cell from vanishing or turning negative. Empty text has no width but
// keeps the full height. Each byte counts as one character, a line break included.
CanvasPoint FixedTextExtent(const std::string& text, const CanvasFont& font) {
    const int height = std::max(font.height, 1);
    return {static_cast<int>(text.size()) * ((height + 1) / 2), height};
}

// Goes through the Canvas interface only, so the target may be a renderer or another recording,
// which then gains equal operations after those it already holds. The ops must not be the target
// recording's own list: appending to it during the loop would invalidate the iteration.
void Replay(const std::vector<DrawOp>& ops, Canvas& canvas) {
    struct Draw {
        Canvas& c;
        void operator()(const LineOp& o) { c.Line(o.from, o.to, o.pen); }
        void operator()(const RectangleOp& o) { c.Rectangle(o.rect, o.pen, o.brush); }
        void operator()(const EllipseOp& o) { c.Ellipse(o.rect, o.pen, o.brush); }
        void operator()(const ArcOp& o) { c.Arc(o.rect, o.start, o.end, o.pen); }
        void operator()(const PieOp& o) { c.Pie(o.rect, o.start, o.end, o.pen, o.brush); }
        void operator()(const PolylineOp& o) { c.Polyline(o.points, o.pen); }
        void operator()(const PolygonOp& o) { c.Polygon(o.points, o.pen, o.brush); }
        void operator()(const FillRectOp& o) { c.FillRect(o.rect, o.color); }
        void operator()(const PixelOp& o) { c.SetPixel(o.at, o.color); }
        void operator()(const TextOp& o) { c.Text(o.at, o.text, o.font, o.style); }
        void operator()(const BitmapOp& o) { c.Bitmap(o.resourceId, o.source, o.destination); }
    };
    for (const DrawOp& op : ops)
        std::visit(Draw{canvas}, op);
}

// Here as in the other drawing methods, the arguments are stored as given, with no clipping,
// reordering of corners or merging with earlier operations. The braces fill the struct in
// declaration order, so reordering fields in the header changes what is stored.
void RecordingCanvas::Line(CanvasPoint from, CanvasPoint to, const CanvasPen& pen) {
    ops_.push_back(LineOp{from, to, pen});
}

void RecordingCanvas::Rectangle(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) {
    ops_.push_back(RectangleOp{r, pen, brush});
}

void RecordingCanvas::Ellipse(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) {
    ops_.push_back(EllipseOp{r, pen, brush});
}

void RecordingCanvas::Arc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen) {
    ops_.push_back(ArcOp{r, start, end, pen});
}

void RecordingCanvas::Pie(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen,
                          const CanvasBrush& brush) {
    ops_.push_back(PieOp{r, start, end, pen, brush});
}

// The points are copied, so the caller may reuse or change its vector afterwards.
void RecordingCanvas::Polyline(const std::vector<CanvasPoint>& points, const CanvasPen& pen) {
    ops_.push_back(PolylineOp{points, pen});
}

void RecordingCanvas::Polygon(const std::vector<CanvasPoint>& points, const CanvasPen& pen,
                              const CanvasBrush& brush) {
    ops_.push_back(PolygonOp{points, pen, brush});
}

void RecordingCanvas::FillRect(const CanvasRect& r, COLORREF color) {
    ops_.push_back(FillRectOp{r, color});
}

void RecordingCanvas::SetPixel(CanvasPoint p, COLORREF color) {
    ops_.push_back(PixelOp{p, color});
}

void RecordingCanvas::Text(CanvasPoint at, const std::string& text, const CanvasFont& font,
                           const CanvasText& style) {
    ops_.push_back(TextOp{at, text, font, style});
}

// Keeps the resource number and the two rectangles, not the pixels.
void RecordingCanvas::Bitmap(int resourceId, const CanvasRect& source, const CanvasRect& destination) {
    ops_.push_back(BitmapOp{resourceId, source, destination});
}

// Measuring leaves no trace in the recording, and the result depends on text length and font
// height alone, not on the fonts installed.
CanvasPoint RecordingCanvas::TextExtent(const std::string& text, const CanvasFont& font) {
    return FixedTextExtent(text, font);
}

std::string RecordingCanvas::Dump() const {
    std::string s;
    for (const DrawOp& op : ops_)
        s += Describe(op) + "\n";
    return s;
}

// Matches only when the kind and every field are equal, so a rectangle with the right corners but
// another pen width is not found.
bool RecordingCanvas::Contains(const DrawOp& op) const {
    return std::find(ops_.begin(), ops_.end(), op) != ops_.end();
}

std::vector<TextOp> RecordingCanvas::Texts(std::string_view fragment) const {
    std::vector<TextOp> found;
    // An empty fragment is found at position 0 of any string, which is how the default argument
    // returns all texts. The search is case-sensitive and the results are copies.
    for (const TextOp& t : All<TextOp>())
        if (t.text.find(fragment) != std::string::npos) found.push_back(t);
    return found;
}

// The pointer leads into ops_ itself, so it holds only until the next drawing call or Clear(). Use
// Texts() for copies that outlive further recording.
const TextOp* RecordingCanvas::FindText(std::string_view text) const {
    for (const DrawOp& op : ops_)
        if (const TextOp* t = std::get_if<TextOp>(&op); t && t->text == text) return t;
    return nullptr;
}
