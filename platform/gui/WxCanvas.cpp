#include "platform/gui/WxCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "platform/gui/WxConvert.h"
#include "platform/ui/Bitmaps.h"
#include "platform/ui/Gdi.h"

namespace {

wxPenStyle PenStyleOf(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return wxPENSTYLE_SHORT_DASH;
    case PenStyle::Dot:
        return wxPENSTYLE_DOT;
    case PenStyle::DashDot:
        return wxPENSTYLE_DOT_DASH;
    case PenStyle::Null:
        return wxPENSTYLE_TRANSPARENT;
    case PenStyle::Solid:
        break;
    }
    return wxPENSTYLE_SOLID;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Windows faces the dialogs name, as the families a Linux desktop has.
wxFontFamily FamilyOf(const std::string& face) {
    const std::string f = Lower(face);
    if (f.find("courier") != std::string::npos || f == "fixedsys" || f == "terminal" ||
        f.find("console") != std::string::npos || f.find("mono") != std::string::npos)
        return wxFONTFAMILY_TELETYPE;
    if (f.find("times") != std::string::npos || f.find("roman") != std::string::npos || f.find("serif") == 0)
        return wxFONTFAMILY_ROMAN;
    return wxFONTFAMILY_SWISS;
}

// Windows' "Courier" is a bitmap face whose smallest size has a 13-pixel cell: a
// smaller request (a caption of a panel drawn at a reduced scale) gets that size,
// never a smaller one. The other faces the dialogs name scale to any size.
constexpr int kCourierSmallestPixels = 13;

int SmallestHeight(const std::string& face) {
    return Lower(face) == "courier" ? kCourierSmallestPixels : 1;
}

wxPoint P(CanvasPoint p) {
    return {p.x, p.y};
}

} // namespace

namespace {

// Fitting a pixel height measures text, so each distinct font is made once.
using FontKey = std::tuple<int, bool, int, bool, bool, std::string>;
std::map<FontKey, wxFont>& FontCache() {
    static std::map<FontKey, wxFont> cache;
    return cache;
}

FontKey KeyOf(const CanvasFont& font) {
    return {font.height, font.characterHeight, font.weight, font.italic, font.underline, font.face};
}

// Polling dialogs draw the same pictures and texts on every tick: what the
// toolkit made of them once is kept, so a repaint costs a copy. Each cache is
// bounded; when one fills up it starts afresh.
constexpr std::size_t kCacheLimit = 512;

template <class Key, class Value> class Cache {
public:
    const Value* Find(const Key& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Value& Put(const Key& key, Value value) {
        if (entries_.size() >= kCacheLimit) entries_.clear();
        return entries_.insert_or_assign(key, std::move(value)).first->second;
    }
    void Clear() { entries_.clear(); }

private:
    std::map<Key, Value> entries_;
};

// A picture as scaled for a destination; the registry's picture is held so that
// a picture registered again under the same id is a new key.
using PictureKey = std::tuple<const RgbaImage*, int, int, int, int, int, int>;
struct ScaledPicture {
    std::shared_ptr<const RgbaImage> picture;
    wxBitmap bitmap;
};
Cache<PictureKey, ScaledPicture>& Pictures() {
    static Cache<PictureKey, ScaledPicture> cache;
    return cache;
}

using TextKey = std::tuple<std::string, FontKey>;
Cache<TextKey, CanvasPoint>& Extents() {
    static Cache<TextKey, CanvasPoint> cache;
    return cache;
}

// Text on its own background, as the screen shows it.
using CellKey = std::tuple<std::string, FontKey, COLORREF, COLORREF>;
Cache<CellKey, wxBitmap>& Cells() {
    static Cache<CellKey, wxBitmap> cache;
    return cache;
}

} // namespace

void ForgetScreenFonts() {
    FontCache().clear();
    Pictures().Clear();
    Extents().Clear();
    Cells().Clear();
}

wxFont ScreenFont(const CanvasFont& font) {
    auto& cache = FontCache();
    const FontKey key = KeyOf(font);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // A pixel size is fitted to the cell; the characters' height is the em size,
    // which a point size gives at the screen's resolution.
    const int height = std::max(font.height, SmallestHeight(font.face));
    wxFontInfo info = font.characterHeight
                          ? wxFontInfo(height * 72.0 / std::max(GetScreenMetrics().pixelsPerInch, 1))
                          : wxFontInfo(wxSize(0, height));
    // Windows faces are rarely installed: the desktop's generic face of the family.
    const wxFontFamily family = FamilyOf(font.face);
    info.Family(family).Italic(font.italic).Underlined(font.underline);
    info.FaceName(family == wxFONTFAMILY_TELETYPE ? "Monospace"
                  : family == wxFONTFAMILY_ROMAN  ? "Serif"
                                                  : "Sans");
    info.Weight(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900));
    wxFont screen(info);
    cache.emplace(key, screen);
    return screen;
}

WxCanvas::WxCanvas(wxDC& dc, CanvasPoint size) : dc_(dc), size_(size) {
    if (wxGraphicsContext* gc = dc_.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void WxCanvas::Use(const CanvasPen& pen) {
    if (pen.style == PenStyle::Null) {
        dc_.SetPen(*wxTRANSPARENT_PEN);
        return;
    }
    // Windows draws wide pens solid whatever their style.
    const int width = std::max(pen.width, 1);
    wxPen p(ToWx(pen.color), width, width > 1 ? wxPENSTYLE_SOLID : PenStyleOf(pen.style));
    p.SetCap(width > 1 ? wxCAP_ROUND : wxCAP_BUTT);
    dc_.SetPen(p);
}

void WxCanvas::Use(const CanvasBrush& brush) {
    if (brush.hollow)
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    else
        dc_.SetBrush(wxBrush(ToWx(brush.color)));
}

void WxCanvas::Line(CanvasPoint from, CanvasPoint to, const CanvasPen& pen) {
    record_.Line(from, to, pen);
    if (noteOnly_) return;
    Use(pen);
    dc_.DrawLine(P(from), P(to));
}

void WxCanvas::Rectangle(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) {
    record_.Rectangle(r, pen, brush);
    if (noteOnly_) return;
    Use(pen);
    Use(brush);
    dc_.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void WxCanvas::Ellipse(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) {
    record_.Ellipse(r, pen, brush);
    if (noteOnly_) return;
    Use(pen);
    Use(brush);
    dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void WxCanvas::EllipticArc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, bool radials) {
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const double cx = r.left + w / 2;
    const double cy = r.top + h / 2;
    // The angle of the radial through a point, in the ellipse's own parameter,
    // which is what wx's elliptic arc takes (y grows downwards on the screen).
    auto angle = [&](CanvasPoint p) { return std::atan2(-(p.y - cy) / (h / 2), (p.x - cx) / (w / 2)); };
    const double a0 = angle(start);
    const double a1 = angle(end);
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    dc_.DrawEllipticArc(r.left, r.top, r.right - r.left, r.bottom - r.top, a0 * kDegrees, a1 * kDegrees);
    if (!radials) return;
    auto onEllipse = [&](double a) {
        return wxPoint(static_cast<int>(std::lround(cx + w / 2 * std::cos(a))),
                       static_cast<int>(std::lround(cy - h / 2 * std::sin(a))));
    };
    const wxPoint centre(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
    dc_.DrawLine(centre, onEllipse(a0));
    dc_.DrawLine(centre, onEllipse(a1));
}

void WxCanvas::Arc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen) {
    record_.Arc(r, start, end, pen);
    if (noteOnly_) return;
    Use(pen);
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    EllipticArc(r, start, end, false);
}

void WxCanvas::Pie(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen,
                   const CanvasBrush& brush) {
    record_.Pie(r, start, end, pen, brush);
    if (noteOnly_) return;
    Use(pen);
    Use(brush);
    EllipticArc(r, start, end, true);
}

void WxCanvas::Polyline(const std::vector<CanvasPoint>& points, const CanvasPen& pen) {
    record_.Polyline(points, pen);
    if (noteOnly_) return;
    if (points.size() < 2) return;
    Use(pen);
    std::vector<wxPoint> wx;
    for (const CanvasPoint& p : points)
        wx.push_back(P(p));
    dc_.DrawLines(static_cast<int>(wx.size()), wx.data());
}

void WxCanvas::Polygon(const std::vector<CanvasPoint>& points, const CanvasPen& pen,
                       const CanvasBrush& brush) {
    record_.Polygon(points, pen, brush);
    if (noteOnly_) return;
    if (points.size() < 2) return;
    Use(pen);
    Use(brush);
    std::vector<wxPoint> wx;
    for (const CanvasPoint& p : points)
        wx.push_back(P(p));
    // The framework's default fill mode is ALTERNATE, the even-odd rule.
    dc_.DrawPolygon(static_cast<int>(wx.size()), wx.data(), 0, 0, wxODDEVEN_RULE);
}

void WxCanvas::FillRect(const CanvasRect& r, COLORREF color) {
    record_.FillRect(r, color);
    if (noteOnly_) return;
    if (r.right <= r.left || r.bottom <= r.top) return;
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToWx(color)));
    dc_.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void WxCanvas::SetPixel(CanvasPoint p, COLORREF color) {
    FillRect({p.x, p.y, p.x + 1, p.y + 1}, color);
}

void WxCanvas::Text(CanvasPoint at, const std::string& text, const CanvasFont& font,
                    const CanvasText& style) {
    record_.Text(at, text, font, style);
    if (noteOnly_) return;
    if (!style.opaque) {
        dc_.SetFont(ScreenFont(font));
        dc_.SetTextForeground(ToWx(style.color));
        dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc_.DrawText(ToScreen(text), at.x, at.y);
        return;
    }
    const CellKey key{text, KeyOf(font), style.color, style.background};
    const wxBitmap* cell = Cells().Find(key);
    if (!cell) {
        const CanvasPoint size = TextExtent(text, font);
        wxBitmap drawn(std::max(size.x, 1), std::max(size.y, 1));
        {
            wxMemoryDC dc(drawn);
            dc.SetBackground(wxBrush(ToWx(style.background)));
            dc.Clear();
            dc.SetFont(ScreenFont(font));
            dc.SetTextForeground(ToWx(style.color));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.DrawText(ToScreen(text), 0, 0);
        }
        cell = &Cells().Put(key, drawn);
    }
    dc_.DrawBitmap(*cell, at.x, at.y, false);
}

void WxCanvas::Bitmap(int resourceId, const CanvasRect& source, const CanvasRect& destination) {
    record_.Bitmap(resourceId, source, destination);
    if (noteOnly_) return;
    const auto picture = FindBitmap(resourceId);
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    if (!picture || width <= 0 || height <= 0) return;
    wxRect part(source.left, source.top, source.right - source.left, source.bottom - source.top);
    part.Intersect(wxRect(0, 0, picture->width, picture->height));
    if (part.IsEmpty()) return;
    const PictureKey key{picture.get(), part.x, part.y, part.width, part.height, width, height};
    const ScaledPicture* scaled = Pictures().Find(key);
    if (!scaled) {
        wxImage image = ToWxImage(*picture).GetSubImage(part);
        if (image.GetWidth() != width || image.GetHeight() != height)
            image.Rescale(width, height, wxIMAGE_QUALITY_NEAREST);
        scaled = &Pictures().Put(key, ScaledPicture{picture, wxBitmap(image)});
    }
    dc_.DrawBitmap(scaled->bitmap, destination.left, destination.top, true);
}

CanvasPoint WxCanvas::TextExtent(const std::string& text, const CanvasFont& font) {
    const TextKey key{text, KeyOf(font)};
    if (const CanvasPoint* known = Extents().Find(key)) return *known;
    dc_.SetFont(ScreenFont(font));
    wxCoord width = 0;
    wxCoord height = 0;
    dc_.GetTextExtent(ToScreen(text), &width, &height);
    return Extents().Put(key, {width, std::max<int>(height, dc_.GetCharHeight())});
}
