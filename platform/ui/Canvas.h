#pragma once
// The surface a CDC draws on, in device pixels. The windowed front end paints it
// for real; tests record it and can render the recording to a PNG.
// Coordinate mapping, selected objects and text alignment are the CDC's business:
// a canvas only sees finished device coordinates and resolved colours.

#include <cstdint>
#include <string>
#include <vector>

using COLORREF = std::uint32_t; // 0x00BBGGRR, as the framework stores colours

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CanvasRect&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

struct CanvasPen {
    PenStyle style = PenStyle::Solid;
    int width = 1; // device pixels
    COLORREF color = RGB(0, 0, 0);
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    bool hollow = false;
    COLORREF color = RGB(255, 255, 255);
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    int height = 16;              // cell height in device pixels
    bool characterHeight = false; // height is the characters' (em) height, not the cell's
    int weight = 400;             // 700 bold
    bool italic = false;
    bool underline = false;
    std::string face = "MS Sans Serif";
    bool operator==(const CanvasFont&) const = default;
};

struct CanvasText {
    COLORREF color = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    bool opaque = true; // fill the text cell with the background colour
    bool operator==(const CanvasText&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void Line(CanvasPoint from, CanvasPoint to, const CanvasPen& pen) = 0;
    // Rectangle-like shapes follow the framework's rule: right and bottom are exclusive.
    virtual void Rectangle(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) = 0;
    virtual void Ellipse(const CanvasRect& r, const CanvasPen& pen, const CanvasBrush& brush) = 0;
    // Counter-clockwise from the radial through start to the radial through end.
    virtual void Arc(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen) = 0;
    virtual void Pie(const CanvasRect& r, CanvasPoint start, CanvasPoint end, const CanvasPen& pen,
                     const CanvasBrush& brush) = 0;
    virtual void Polyline(const std::vector<CanvasPoint>& points, const CanvasPen& pen) = 0;
    virtual void Polygon(const std::vector<CanvasPoint>& points, const CanvasPen& pen, const CanvasBrush& brush) = 0;
    virtual void FillRect(const CanvasRect& r, COLORREF color) = 0;
    virtual void SetPixel(CanvasPoint p, COLORREF color) = 0;
    // Text is Windows-1252; (x, y) is the top-left corner of the text cell.
    virtual void Text(CanvasPoint at, const std::string& text, const CanvasFont& font, const CanvasText& style) = 0;
    // Copies part of a registered bitmap (by resource id), scaled to the destination.
    virtual void Bitmap(int resourceId, const CanvasRect& source, const CanvasRect& destination) = 0;
    // Size of a text cell in device pixels for the given font.
    virtual CanvasPoint TextExtent(const std::string& text, const CanvasFont& font) = 0;
    // Size of the surface (the window's client area).
    virtual CanvasPoint Size() const = 0;
};
