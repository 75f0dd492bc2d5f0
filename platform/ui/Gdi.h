#pragma once
// The framework's drawing vocabulary on top of a Canvas: device contexts with
// mapping modes, pens, brushes, fonts and bitmaps, so that painting code reads
// line by line like the dialogs it comes from.
//
// A CDC works in logical units and hands the canvas finished device coordinates
// and resolved colours. Selected objects are shared handles: deleting or
// destroying an object while it is selected never leaves the DC with a dangling
// pointer, and SelectObject returns the object that owns the previous handle
// (or a DC-owned stand-in once that object is gone), as the framework does.

#include "platform/ui/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// ---- Geometry ----------------------------------------------------------------

struct POINT {
    int x = 0;
    int y = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}
    void Offset(int dx, int dy) { x += dx, y += dy; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    CPoint operator+(const SIZE& s) const { return {x + s.cx, y + s.cy}; }
    CPoint operator-(const SIZE& s) const { return {x - s.cx, y - s.cy}; }
};

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect();
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // The framework passes a CRect wherever a RECT pointer is wanted.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};

// ---- Constants, with the framework's values -----------------------------------

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int OEM_CHARSET = 255;
constexpr int OUT_DEFAULT_PRECIS = 0;
constexpr int CLIP_DEFAULT_PRECIS = 0;
constexpr int DEFAULT_QUALITY = 0;
constexpr int PROOF_QUALITY = 2;
constexpr int DEFAULT_PITCH = 0;
constexpr int FIXED_PITCH = 1;
constexpr int VARIABLE_PITCH = 2;
constexpr int FF_DONTCARE = 0x00;
constexpr int FF_ROMAN = 0x10;
constexpr int FF_SWISS = 0x20;
constexpr int FF_MODERN = 0x30;

constexpr std::uint32_t SRCCOPY = 0x00CC0020;

constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    int lfItalic = 0;
    int lfUnderline = 0;
    int lfStrikeOut = 0;
    int lfCharSet = DEFAULT_CHARSET;
    int lfOutPrecision = OUT_DEFAULT_PRECIS;
    int lfClipPrecision = CLIP_DEFAULT_PRECIS;
    int lfQuality = DEFAULT_QUALITY;
    int lfPitchAndFamily = DEFAULT_PITCH;
    char lfFaceName[LF_FACESIZE] = {};
};

struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 32;
};

// The screen behind every DC: the fixed metric and English modes and the
// extents that the isotropic mode starts with come from it. The windowed front
// end sets the real one at start-up; the default is a 1920 x 1080 screen at 96 dpi.
struct ScreenMetrics {
    int widthPixels = 1920;
    int heightPixels = 1080;
    int widthMm = 508;
    int heightMm = 286;
    int pixelsPerInch = 96;
};
const ScreenMetrics& GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

// ---- GDI objects --------------------------------------------------------------

enum class GdiKind { Pen, Brush, Font, Bitmap };

struct PenData {
    int style = PS_SOLID;
    int width = 1; // logical units; 0 is always one device pixel
    COLORREF color = RGB(0, 0, 0);
};
struct BrushData {
    bool hollow = false;
    COLORREF color = RGB(255, 255, 255);
};
struct BitmapData {
    int resourceId = 0; // 0: the blank bitmap a memory DC starts with
    int width = 1;
    int height = 1;
};

class CDC;
class CGdiObject;

// What a framework handle refers to. Shared by the object that created it and
// by every DC it is selected into.
struct GdiHandle {
    std::variant<PenData, BrushData, LOGFONT, BitmapData> data;
    CGdiObject* owner = nullptr; // the live object holding it, if any
};

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    virtual GdiKind Kind() const = 0;
    bool DeleteObject();
    // Shares one of the stock objects (WHITE_BRUSH, BLACK_PEN, SYSTEM_FONT, ...)
    // of this object's kind; false for an index of another kind.
    bool CreateStockObject(int index);
    bool IsNull() const { return handle_ == nullptr; }

    const std::shared_ptr<GdiHandle>& Handle() const { return handle_; }

protected:
    void Attach(std::shared_ptr<GdiHandle> handle);
    void Adopt(std::shared_ptr<GdiHandle> handle) { handle_ = std::move(handle); } // no ownership
    template <class T> const T* DataAs() const { return handle_ ? std::get_if<T>(&handle_->data) : nullptr; }

private:
    friend class CDC;
    std::shared_ptr<GdiHandle> handle_;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    GdiKind Kind() const override { return GdiKind::Pen; }
    bool CreatePen(int style, int width, COLORREF color);
    const PenData* Data() const;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    GdiKind Kind() const override { return GdiKind::Brush; }
    bool CreateSolidBrush(COLORREF color);
    const BrushData* Data() const;
};

class CFont : public CGdiObject {
public:
    GdiKind Kind() const override { return GdiKind::Font; }
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, int italic,
                    int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                    int quality, int pitchAndFamily, const std::string& faceName);
    bool CreateFontIndirect(const LOGFONT* logFont);
    // pointSize in tenths of a point. Without a DC the height is in screen
    // pixels, as the framework computes it from the screen's resolution.
    bool CreatePointFont(int pointSize, const std::string& faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;
    const LOGFONT* Data() const;
};

class CBitmap : public CGdiObject {
public:
    GdiKind Kind() const override { return GdiKind::Bitmap; }
    // A picture of the bitmap registry (Bitmaps.h); false when none is registered.
    bool LoadBitmap(int resourceId);
    int GetBitmap(BITMAP* bitmap) const;
    const BitmapData* Data() const;
};

// A font whose height is in screen pixels (a control's font), as a canvas shows
// it: a negative height is the characters' height, a positive one the cell's.
CanvasFont CanvasFontOf(const LOGFONT& font);

// Permanent stock objects; nullptr for an unknown index.
CGdiObject* GetStockObject(int index);

// ---- Device context -----------------------------------------------------------

class CDC {
public:
    // A DC with no surface, to become a memory DC with CreateCompatibleDC.
    CDC();
    explicit CDC(Canvas& canvas);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    Canvas* GetCanvas() const { return canvas_; }
    bool IsMemoryDC() const { return memory_; }

    // A memory DC: the source of BitBlt and StretchBlt for the bitmap selected into it.
    bool CreateCompatibleDC(CDC* dc);
    bool DeleteDC();
    int GetDeviceCaps(int index) const;

    // Objects. Each returns the previously selected object, or nullptr on failure.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap); // memory DCs only
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen();
    CBrush* GetCurrentBrush();
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap();

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const { return mapMode_; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return windowOrg_; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return viewportOrg_; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return windowExt_; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return viewportExt_; }
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;

    // Text.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return bkColor_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }
    bool TextOut(int x, int y, const std::string& text);
    bool TextOut(int x, int y, const char* text, int count);
    CSize GetTextExtent(const std::string& text) const;

    // Lines and shapes.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return position_; }
    bool Rectangle(int x1, int y1, int x2, int y2);
    bool Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    void FillRect(const RECT* r, CBrush* brush);
    // Like the framework, leaves the background colour set to the fill colour.
    void FillSolidRect(const RECT* r, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    bool Ellipse(int x1, int y1, int x2, int y2);
    bool Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    bool Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool Arc(const RECT* r, POINT start, POINT end);
    bool Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool Pie(const RECT* r, POINT start, POINT end);
    bool Polyline(const POINT* points, int count);
    bool Polygon(const POINT* points, int count);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }

    // Pictures: only copies from a memory DC holding a registered bitmap, with SRCCOPY.
    bool BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                std::uint32_t rop);
    bool StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, std::uint32_t rop);
    // An icon is a registered picture, named by its resource id; it is drawn at the
    // system's icon size (32 x 32 device pixels) with its top left at (x, y).
    bool DrawIcon(int x, int y, int iconResourceId);
    bool DrawIcon(POINT p, int iconResourceId) { return DrawIcon(p.x, p.y, iconResourceId); }

private:
    template <class T> T* Select(T* object, std::shared_ptr<GdiHandle>& slot);
    template <class T> T* Wrap(const std::shared_ptr<GdiHandle>& handle);
    CSize SetExtent(CSize& extent, int cx, int cy);
    void FixIsotropic();
    CanvasPoint ToDevice(int x, int y) const;
    CanvasRect ToDevice(int x1, int y1, int x2, int y2) const;
    int DeviceLength(int logical, bool vertical) const;
    CanvasPen DevicePen() const;
    CanvasBrush DeviceBrush() const;
    CanvasFont DeviceFont() const;
    std::vector<CanvasPoint> ToDevice(const POINT* points, int count) const;

    Canvas* canvas_ = nullptr;
    bool memory_ = false;

    // Selected objects.
    std::shared_ptr<GdiHandle> pen_, brush_, font_, bitmap_;
    std::vector<std::unique_ptr<CGdiObject>> standIns_; // returned for objects already gone

    // Mapping.
    int mapMode_ = MM_TEXT;
    CPoint windowOrg_, viewportOrg_;
    CSize windowExt_{1, 1}, viewportExt_{1, 1};

    // Text and drawing state.
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    CPoint position_;
};
