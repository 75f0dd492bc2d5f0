#include "platform/ui/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// 5x7 glyphs of the printable ASCII characters, a byte a column, bit 0 the top row.
constexpr std::uint8_t kGlyphs[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x14, 0x08, 0x3E, 0x08, 0x14}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x09, 0x01},
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x3F, 0x40, 0x38, 0x40, 0x3F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x07, 0x08, 0x70, 0x08, 0x07}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x0C, 0x52, 0x52, 0x52, 0x3E},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

// Windows-1252 letters 0xC0..0xFF without their accents.
constexpr char kUnaccented[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
static_assert(sizeof kUnaccented == 65);

const std::uint8_t* Glyph(unsigned char c) {
    if (c >= 0xC0)
        c = static_cast<unsigned char>(kUnaccented[c - 0xC0]);
    else if (c == 0xA1)
        c = '!';
    else if (c == 0xBF)
        c = '?';
    else if (c == 0x91 || c == 0x92 || c == 0xB4)
        c = '\'';
    else if (c == 0x93 || c == 0x94)
        c = '"';
    else if (c < 0x20)
        c = ' ';
    else if (c >= 0x7F)
        c = '?';
    return kGlyphs[c - 0x20];
}

struct PointF {
    double x, y;
};

// Rounded down and kept well inside int, so far-off shapes cannot overflow.
int Floor(double v) {
    return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
}
int Ceil(double v) {
    return static_cast<int>(std::clamp(std::ceil(v), -1e9, 1e9));
}

// The ellipse inscribed in a rectangle, in continuous coordinates (pixel edges).
struct EllipseShape {
    double cx, cy, rx, ry;
    explicit EllipseShape(const CanvasRect& r)
        : cx((0.0 + r.left + r.right) / 2), cy((0.0 + r.top + r.bottom) / 2),
          rx((0.0 + r.right - r.left) / 2), ry((0.0 + r.bottom - r.top) / 2) {}

    // Counter-clockwise on the screen, as the framework measures it (y grows downward).
    double Angle(CanvasPoint p) const { return std::atan2(cy - (p.y + 0.5), (p.x + 0.5) - cx); }

    // Points from the radial through start counter-clockwise to the one through end;
    // the whole ellipse when both radials are the same. inset pulls the points in.
    std::vector<PointF> Arc(CanvasPoint start, CanvasPoint end, double inset) const {
        const double from = Angle(start);
        double sweep = std::fmod(Angle(end) - from, 2 * std::numbers::pi);
        if (sweep <= 1e-9) sweep += 2 * std::numbers::pi;
        const double ax = std::max(rx - inset, 0.0), ay = std::max(ry - inset, 0.0);
        const int steps = std::clamp(Ceil(sweep * std::max(ax, ay) / 2), 8, 2048);
        std::vector<PointF> points;
        for (int i = 0; i <= steps; ++i) {
            const double a = from + sweep * i / steps;
            points.push_back({cx + ax * std::cos(a), cy - ay * std::sin(a)});
        }
        return points;
    }
    std::vector<PointF> Whole(double inset) const { return Arc({0, 0}, {0, 0}, inset); }
};

std::vector<CanvasPoint> ToPixels(const std::vector<PointF>& points) {
    std::vector<CanvasPoint> pixels;
    for (const PointF& p : points)
        pixels.push_back({Floor(p.x), Floor(p.y)});
    return pixels;
}

std::vector<PointF> ToContinuous(const std::vector<CanvasPoint>& points) {
    std::vector<PointF> continuous;
    for (const CanvasPoint& p : points)
        continuous.push_back({p.x + 0.5, p.y + 0.5});
    return continuous;
}

class Painter {
public:
    explicit Painter(RgbaImage& image) : image_(image) {}

    void operator()(const LineOp& o) { Stroke({o.from, o.to}, o.pen, false); }
    void operator()(const RectangleOp& o) {
        const CanvasRect& r = o.rect;
        if (r.right <= r.left || r.bottom <= r.top) return;
        if (!o.brush.hollow) FillBox(r, o.brush.color);
        Stroke({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}},
               o.pen, true);
    }
    void operator()(const EllipseOp& o) {
        const EllipseShape e(o.rect);
        if (!o.brush.hollow) Fill(e.Whole(0), o.brush.color);
        Stroke(ToPixels(e.Whole(0.5)), o.pen, false);
    }
    void operator()(const ArcOp& o) {
        Stroke(ToPixels(EllipseShape(o.rect).Arc(o.start, o.end, 0.5)), o.pen, false);
    }
    void operator()(const PieOp& o) {
        const EllipseShape e(o.rect);
        std::vector<PointF> wedge = e.Arc(o.start, o.end, 0);
        wedge.insert(wedge.begin(), PointF{e.cx, e.cy});
        if (!o.brush.hollow) Fill(wedge, o.brush.color);
        std::vector<CanvasPoint> outline = ToPixels(e.Arc(o.start, o.end, 0.5));
        const CanvasPoint centre{Floor(e.cx), Floor(e.cy)};
        outline.insert(outline.begin(), centre);
        Stroke(outline, o.pen, true);
    }
    void operator()(const PolylineOp& o) { Stroke(o.points, o.pen, false); }
    void operator()(const PolygonOp& o) {
        if (!o.brush.hollow) Fill(ToContinuous(o.points), o.brush.color);
        Stroke(o.points, o.pen, true);
    }
    void operator()(const FillRectOp& o) { FillBox(o.rect, o.color); }
    void operator()(const PixelOp& o) { Plot(o.at.x, o.at.y, o.color); }
    void operator()(const TextOp& o);
    void operator()(const BitmapOp& o);

private:
    void Plot(int x, int y, COLORREF c) {
        if (image_.Contains(x, y)) image_.SetPixel(x, y, c);
    }

    void FillBox(const CanvasRect& r, COLORREF c) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image_.height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, image_.width); ++x)
                image_.SetPixel(x, y, c);
    }

    // Even-odd fill, sampled at pixel centres.
    void Fill(const std::vector<PointF>& polygon, COLORREF c);

    void Stroke(const std::vector<CanvasPoint>& points, const CanvasPen& pen, bool closed);
    void Segment(CanvasPoint a, CanvasPoint b, const CanvasPen& pen, int& phase);
    bool PenOn(PenStyle style, int phase) const;

    RgbaImage& image_;
};

void Painter::Fill(const std::vector<PointF>& polygon, COLORREF c) {
    if (polygon.size() < 3) return;
    double top = polygon[0].y, bottom = polygon[0].y;
    for (const PointF& p : polygon)
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int first = std::max(0, Floor(top));
    const int last = std::min(image_.height - 1, Ceil(bottom));
    std::vector<double> crossings;
    for (int y = first; y <= last; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const PointF& a = polygon[i];
            const PointF& b = polygon[(i + 1) % polygon.size()];
            if ((a.y <= yc) != (b.y <= yc)) crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int x0 = std::max(0, Ceil(crossings[i] - 0.5));
            const int x1 = std::min(image_.width, Ceil(crossings[i + 1] - 0.5));
            for (int x = x0; x < x1; ++x)
                image_.SetPixel(x, y, c);
        }
    }
}

// Dash patterns in pixels, alternately on and off, starting on.
bool Painter::PenOn(PenStyle style, int phase) const {
    static constexpr std::array<int, 2> kDash{18, 6}, kDot{3, 3};
    static constexpr std::array<int, 4> kDashDot{9, 6, 3, 6};
    const auto on = [phase](const auto& pattern) {
        int total = 0;
        for (int run : pattern)
            total += run;
        int at = phase % total;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (at < pattern[i]) return i % 2 == 0;
            at -= pattern[i];
        }
        return true;
    };
    switch (style) {
    case PenStyle::Dash:
        return on(kDash);
    case PenStyle::Dot:
        return on(kDot);
    case PenStyle::DashDot:
        return on(kDashDot);
    case PenStyle::Null:
        return false;
    case PenStyle::Solid:
        break;
    }
    return true;
}

void Painter::Stroke(const std::vector<CanvasPoint>& points, const CanvasPen& pen, bool closed) {
    if (pen.style == PenStyle::Null || points.empty()) return;
    int phase = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Segment(points[i], points[i + 1], pen, phase);
    if (closed && points.size() > 2) Segment(points.back(), points.front(), pen, phase);
    if (points.size() == 1) Segment(points[0], points[0], pen, phase);
}

// Bresenham with a square pen tip, after clipping the segment to the image (with
// a margin for the pen) so far-off coordinates cost nothing.
void Painter::Segment(CanvasPoint a, CanvasPoint b, const CanvasPen& pen, int& phase) {
    const int width = std::max(pen.width, 1);
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double lo = -width, hiX = image_.width + width, hiY = image_.height + width;
    const auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, a.x - lo) || !clip(dx, hiX - a.x) || !clip(-dy, a.y - lo) || !clip(dy, hiY - a.y)) return;
    int x = static_cast<int>(std::lround(a.x + t0 * dx)), y = static_cast<int>(std::lround(a.y + t0 * dy));
    const int xEnd = static_cast<int>(std::lround(a.x + t1 * dx)),
              yEnd = static_cast<int>(std::lround(a.y + t1 * dy));
    const int ax = std::abs(xEnd - x), ay = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    int err = ax + ay;
    for (;;) {
        if (PenOn(pen.style, phase++)) {
            const int x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
            for (int py = std::max(y0, 0); py < std::min(y0 + width, image_.height); ++py)
                for (int px = std::max(x0, 0); px < std::min(x0 + width, image_.width); ++px)
                    image_.SetPixel(px, py, pen.color);
        }
        if (x == xEnd && y == yEnd) break;
        const int e2 = 2 * err;
        if (e2 >= ay) err += ay, x += sx;
        if (e2 <= ax) err += ax, y += sy;
    }
}

void Painter::operator()(const TextOp& o) {
    const CanvasPoint cell = FixedTextExtent(o.text, o.font);
    const int height = cell.y;
    const int advance = (height + 1) / 2;
    if (o.style.opaque) FillBox({o.at.x, o.at.y, o.at.x + cell.x, o.at.y + height}, o.style.background);
    const bool bold = o.font.weight >= 600;
    for (std::size_t i = 0; i < o.text.size(); ++i) {
        const int left = o.at.x + static_cast<int>(i) * advance;
        if (left > image_.width || left + advance < 0) continue;
        const std::uint8_t* glyph = Glyph(static_cast<unsigned char>(o.text[i]));
        for (int py = 0; py < height; ++py) {
            const int gy = py * 8 / height;
            const int slant = o.font.italic ? (height - 1 - py) / 5 : 0;
            const int y = o.at.y + py;
            if (o.font.underline && py == height - 1) {
                for (int px = 0; px < advance; ++px)
                    Plot(left + px, y, o.style.color);
                continue;
            }
            for (int px = 0; px < advance; ++px) {
                const int gx = px * 6 / advance;
                if (gx >= 5 || gy >= 7 || !((glyph[gx] >> gy) & 1)) continue;
                Plot(left + px + slant, y, o.style.color);
                if (bold) Plot(left + px + slant + 1, y, o.style.color);
            }
        }
    }
}

// Each target pixel takes the nearest source pixel; the picture's alpha blends it.
void Painter::operator()(const BitmapOp& o) {
    const auto picture = FindBitmap(o.resourceId);
    const CanvasRect& s = o.source;
    const CanvasRect& d = o.destination;
    if (!picture || d.right <= d.left || d.bottom <= d.top || s.right <= s.left || s.bottom <= s.top) return;
    for (int y = std::max(d.top, 0); y < std::min(d.bottom, image_.height); ++y) {
        const int sy =
            s.top + static_cast<int>((0LL + y - d.top) * (0LL + s.bottom - s.top) / (0LL + d.bottom - d.top));
        for (int x = std::max(d.left, 0); x < std::min(d.right, image_.width); ++x) {
            const int sx = s.left + static_cast<int>((0LL + x - d.left) * (0LL + s.right - s.left) /
                                                     (0LL + d.right - d.left));
            if (!picture->Contains(sx, sy)) continue;
            const int alpha = picture->Alpha(sx, sy);
            const COLORREF from = picture->Pixel(sx, sy), to = image_.Pixel(x, y);
            const auto mix = [alpha](int f, int t) { return (f * alpha + t * (255 - alpha) + 127) / 255; };
            image_.SetPixel(x, y,
                            RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                mix(GetBValue(from), GetBValue(to))));
        }
    }
}

} // namespace

RgbaImage RenderToImage(const RecordingCanvas& recording, int width, int height) {
    RgbaImage image = RgbaImage::Filled(width, height, RGB(255, 255, 255));
    if (!image.Valid()) return image;
    Painter painter(image);
    for (const DrawOp& op : recording.Ops())
        std::visit(painter, op);
    return image;
}

RgbaImage RenderToImage(const RecordingCanvas& recording) {
    const CanvasPoint size = recording.Size();
    return RenderToImage(recording, size.x, size.y);
}
