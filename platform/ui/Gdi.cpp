/*
 * Models GDI drawing on top of an abstract canvas. Pens, brushes, fonts and bitmaps hold a shared
 * handle, and a device context selects an object by sharing that handle, so the selection outlives
 * the object. Drawing calls map logical coordinates through the window and viewport origins and
 * extents to device pixels, derive the canvas pen, brush or font from the selected handles and
 * pass the shape on; with no canvas they draw nothing. Stock objects and screen metrics are shared
 * by the whole process.
 */
#include "platform/ui/Gdi.h"

#include "platform/ui/Bitmaps.h"
#include "platform/ui/RecordingCanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Read at the moment of a call by SetMapMode, GetDeviceCaps and CreatePointFont. Changing the
// metrics leaves the extents already set in a device context as they are until its mapping mode is
// set again.
ScreenMetrics g_screen;

// Nearest integer, halves upward, kept inside int so huge inputs cannot overflow.
int Round(double v) {
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -1e9, 1e9));
}

// The framework's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The 64-bit product cannot overflow for int factors. Rounding works on magnitudes and the
    // sign is put back last: -5 * 1 / 2 gives (5 + 1) / 2 = 3, so -3, where Round(-2.5) gives -2.
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

template <class Base, class Data> struct StockObject final : Base {
    // Attach makes the stock object the owner of its handle, so Wrap can hand back this very
    // object when the handle is deselected.
    explicit StockObject(Data data) { this->Attach(std::make_shared<GdiHandle>(GdiHandle{data, nullptr})); }
};

// Stands for an object whose handle is still selected after the object itself went away.
template <class Base> struct StandIn final : Base {
    explicit StandIn(std::shared_ptr<GdiHandle> handle) { this->Adopt(std::move(handle)); }
};

LOGFONT StockFont(int height, int weight, const char* face) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

struct StockTable {
    StockObject<CBrush, BrushData> white{BrushData{false, RGB(255, 255, 255)}};
    StockObject<CBrush, BrushData> ltGray{BrushData{false, RGB(192, 192, 192)}};
    StockObject<CBrush, BrushData> gray{BrushData{false, RGB(128, 128, 128)}};
    StockObject<CBrush, BrushData> dkGray{BrushData{false, RGB(64, 64, 64)}};
    StockObject<CBrush, BrushData> black{BrushData{false, RGB(0, 0, 0)}};
    StockObject<CBrush, BrushData> null{BrushData{true, RGB(0, 0, 0)}};
    StockObject<CPen, PenData> whitePen{PenData{PS_SOLID, 0, RGB(255, 255, 255)}};
    StockObject<CPen, PenData> blackPen{PenData{PS_SOLID, 0, RGB(0, 0, 0)}};
    StockObject<CPen, PenData> nullPen{PenData{PS_NULL, 0, RGB(0, 0, 0)}};
    StockObject<CFont, LOGFONT> oemFixed{StockFont(12, FW_NORMAL, "Terminal")};
    StockObject<CFont, LOGFONT> ansiFixed{StockFont(13, FW_NORMAL, "Courier")};
    StockObject<CFont, LOGFONT> ansiVar{StockFont(13, FW_NORMAL, "MS Sans Serif")};
    StockObject<CFont, LOGFONT> system{StockFont(16, FW_BOLD, "System")};
    StockObject<CFont, LOGFONT> systemFixed{StockFont(15, FW_NORMAL, "Fixedsys")};
    StockObject<CFont, LOGFONT> gui{StockFont(-11, FW_NORMAL, "MS Shell Dlg")};
    // What a fresh memory context holds. Its resource id 0 marks it as having no picture, and
    // StretchBlt refuses to copy from it.
    StockObject<CBitmap, BitmapData> blankBitmap{BitmapData{0, 1, 1}};
};

StockTable& Stock() {
    // Built on first use, since the CDC constructor already needs the black pen, white brush and
    // system font.
    static StockTable table;
    return table;
}

PenStyle CanvasStyle(int style) {
    switch (style) {
    case PS_DASH:
        return PenStyle::Dash;
    case PS_DOT:
        return PenStyle::Dot;
    case PS_DASHDOT:
    // The canvas has one style for both patterns. PS_INSIDEFRAME, which CreatePen also accepts,
    // falls to the default and is drawn solid.
    case PS_DASHDOTDOT:
        return PenStyle::DashDot;
    case PS_NULL:
        return PenStyle::Null;
    default:
        return PenStyle::Solid;
    }
}

constexpr int kDefaultFontHeight = 16; // device pixels, for a font of height 0

} // namespace

const ScreenMetrics& GetScreenMetrics() {
    return g_screen;
}
void SetScreenMetrics(const ScreenMetrics& metrics) {
    g_screen = metrics;
}

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// ---- GDI objects --------------------------------------------------------------

CGdiObject::~CGdiObject() {
    // The handle may live on in a device context, so the back pointer must go or Wrap would return
    // a destroyed object. The test matters because a handle shared through CreateStockObject is
    // owned by the stock object, whose claim has to stay.
    if (handle_ && handle_->owner == this) handle_->owner = nullptr;
}

void CGdiObject::Attach(std::shared_ptr<GdiHandle> handle) {
    // The old handle is released first, and the new one must not be null because its owner is
    // written right after.
    DeleteObject();
    handle_ = std::move(handle);
    handle_->owner = this;
}

bool CGdiObject::DeleteObject() {
    if (!handle_) return false;
    if (handle_->owner == this) handle_->owner = nullptr;
    // Gives up only this object's share. A device context that has the handle selected keeps
    // drawing with it.
    handle_.reset();
    return true;
}

bool CGdiObject::CreateStockObject(int index) {
    const CGdiObject* stock = GetStockObject(index);
    // A wrong index or kind, such as BLACK_PEN asked of a brush, fails before anything is
    // released, so the object keeps what it had.
    if (!stock || stock->Kind() != Kind()) return false;
    DeleteObject();
    // The handle is shared without taking ownership. Wrap therefore reports the stock object, not
    // this one, and deleting this one leaves the stock object untouched.
    handle_ = stock->handle_;
    return true;
}

CGdiObject* GetStockObject(int index) {
    StockTable& s = Stock();
    switch (index) {
    case WHITE_BRUSH:
        return &s.white;
    case LTGRAY_BRUSH:
        return &s.ltGray;
    case GRAY_BRUSH:
        return &s.gray;
    case DKGRAY_BRUSH:
        return &s.dkGray;
    case BLACK_BRUSH:
        return &s.black;
    case NULL_BRUSH:
        return &s.null;
    case WHITE_PEN:
        return &s.whitePen;
    case BLACK_PEN:
        return &s.blackPen;
    case NULL_PEN:
        return &s.nullPen;
    case OEM_FIXED_FONT:
        return &s.oemFixed;
    case ANSI_FIXED_FONT:
        return &s.ansiFixed;
    case ANSI_VAR_FONT:
        return &s.ansiVar;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return &s.system;
    case SYSTEM_FIXED_FONT:
        return &s.systemFixed;
    case DEFAULT_GUI_FONT:
        return &s.gui;
    default:
        return nullptr;
    }
}

bool CPen::CreatePen(int style, int width, COLORREF color) {
    // Checked before Attach, so a refused style leaves the current pen in place.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return false;
    Attach(std::make_shared<GdiHandle>(GdiHandle{PenData{style, width, color}, nullptr}));
    return true;
}

const PenData* CPen::Data() const {
    return DataAs<PenData>();
}

bool CBrush::CreateSolidBrush(COLORREF color) {
    Attach(std::make_shared<GdiHandle>(GdiHandle{BrushData{false, color}, nullptr}));
    return true;
}

const BrushData* CBrush::Data() const {
    return DataAs<BrushData>();
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, int italic,
                       int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                       int quality, int pitchAndFamily, const std::string& faceName) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfUnderline = underline;
    f.lfStrikeOut = strikeOut;
    f.lfCharSet = charSet;
    f.lfOutPrecision = outPrecision;
    f.lfClipPrecision = clipPrecision;
    f.lfQuality = quality;
    f.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(f.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&f);
}

bool CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return false;
    LOGFONT f = *logFont;
    // The caller's array may be filled to the end, and CanvasFontOf reads the name as a terminated
    // string.
    f.lfFaceName[LF_FACESIZE - 1] = '\0';
    Attach(std::make_shared<GdiHandle>(GdiHandle{f, nullptr}));
    return true;
}

bool CFont::CreatePointFont(int pointSize, const std::string& faceName, CDC* dc) {
    const int ppi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : g_screen.pixelsPerInch;
    // The size is in tenths of a point and an inch has 72 points, hence 720: size 90 at 96 pixels
    // per inch gives 96 * 90 / 720 = 12 pixels, and a height of -12.
    SIZE size{0, MulDiv(ppi, pointSize, 720)};
    // With a context the pixel height becomes logical units, so that DeviceFont scales it back to
    // about the same pixels when the text is painted.
    if (dc) dc->DPtoLP(&size);
    LOGFONT f;
    f.lfHeight = -std::abs(size.cy); // negative: the character height, as the framework asks for it
    std::strncpy(f.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&f);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    const LOGFONT* f = Data();
    if (!f || !logFont) return 0;
    *logFont = *f;
    return static_cast<int>(sizeof(LOGFONT));
}

const LOGFONT* CFont::Data() const {
    return DataAs<LOGFONT>();
}

CanvasFont CanvasFontOf(const LOGFONT& f) {
    CanvasFont font;
    // The magnitude is taken in 64 bits and capped, because the lowest int has no positive
    // counterpart. The sign survives in characterHeight: negative heights measure the character,
    // positive ones the cell.
    font.height = f.lfHeight == 0 ? kDefaultFontHeight
                                  : static_cast<int>(std::min<long long>(std::llabs(f.lfHeight), INT_MAX));
    font.characterHeight = f.lfHeight < 0;
    font.weight = f.lfWeight == FW_DONTCARE ? FW_NORMAL : f.lfWeight;
    font.italic = f.lfItalic != 0;
    font.underline = f.lfUnderline != 0;
    if (f.lfFaceName[0] != '\0') font.face = f.lfFaceName;
    return font;
}

bool CBitmap::LoadBitmap(int resourceId) {
    const auto picture = FindBitmap(resourceId);
    if (!picture) return false;
    // The handle holds the id and the size but no pixels; drawing passes the id to the canvas. An
    // unknown id returns earlier and keeps the bitmap loaded before.
    Attach(std::make_shared<GdiHandle>(
        GdiHandle{BitmapData{resourceId, picture->width, picture->height}, nullptr}));
    return true;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    const BitmapData* b = Data();
    if (!b || !bitmap) return 0;
    *bitmap = BITMAP{};
    bitmap->bmWidth = b->width;
    bitmap->bmHeight = b->height;
    // Reported as four bytes per pixel, so a picture 10 pixels wide has rows of 40 bytes.
    bitmap->bmWidthBytes = b->width * 4;
    return static_cast<int>(sizeof(BITMAP));
}

const BitmapData* CBitmap::Data() const {
    return DataAs<BitmapData>();
}

// ---- Device context: objects ---------------------------------------------------

CDC::CDC()
    : pen_(Stock().blackPen.Handle()), brush_(Stock().white.Handle()), font_(Stock().system.Handle()) {}

// Delegating first gives the context its default pen, brush and font, which the drawing calls read
// without a null check. Only the address of the canvas is kept, so the canvas must outlive the
// context.
CDC::CDC(Canvas& canvas) : CDC() {
    canvas_ = &canvas;
}

CDC::~CDC() = default;

bool CDC::CreateCompatibleDC(CDC* /*dc*/) {
    // A context is either bound to a canvas or a memory context, and it must be deleted before it
    // can be made into one again.
    if (canvas_ || memory_) return false;
    memory_ = true;
    // StretchBlt reads the bitmap slot of a memory context without a null check, so the slot is
    // filled from the start.
    bitmap_ = Stock().blankBitmap.Handle();
    return true;
}

bool CDC::DeleteDC() {
    if (!canvas_ && !memory_) return false;
    canvas_ = nullptr;
    memory_ = false;
    bitmap_.reset();
    return true;
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZSIZE:
        return g_screen.widthMm;
    case VERTSIZE:
        return g_screen.heightMm;
    case HORZRES:
        return g_screen.widthPixels;
    case VERTRES:
        return g_screen.heightPixels;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return g_screen.pixelsPerInch;
    default:
        return 0;
    }
}

template <class T> T* CDC::Wrap(const std::shared_ptr<GdiHandle>& handle) {
    if (!handle) return nullptr;
    if (T* owner = dynamic_cast<T*>(handle->owner)) return owner;
    for (const auto& standIn : standIns_)
        if (standIn->handle_ == handle) return static_cast<T*>(standIn.get());
    standIns_.push_back(std::make_unique<StandIn<T>>(handle));
    return static_cast<T*>(standIns_.back().get());
}

template <class T> T* CDC::Select(T* object, std::shared_ptr<GdiHandle>& slot) {
    // An object that was never created, or was already deleted, is refused. This keeps the slot
    // from becoming null.
    if (!object || !object->handle_) return nullptr;
    // Holds the old handle alive until Wrap has found or made an object for it, as the slot may
    // have had the last share.
    std::shared_ptr<GdiHandle> previous = std::move(slot);
    slot = object->handle_;
    return Wrap<T>(previous);
}

CPen* CDC::SelectObject(CPen* pen) {
    return Select(pen, pen_);
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return Select(brush, brush_);
}
CFont* CDC::SelectObject(CFont* font) {
    return Select(font, font_);
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Bitmaps can be selected into memory contexts only.
    return memory_ ? Select(bitmap, bitmap_) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    // Goes through the typed overloads, so each slot only receives its own kind of data and the
    // bitmap rule still applies.
    switch (object->Kind()) {
    case GdiKind::Pen:
        return SelectObject(static_cast<CPen*>(object));
    case GdiKind::Brush:
        return SelectObject(static_cast<CBrush*>(object));
    case GdiKind::Font:
        return SelectObject(static_cast<CFont*>(object));
    case GdiKind::Bitmap:
        return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    return SelectObject(GetStockObject(index));
}

CPen* CDC::GetCurrentPen() {
    return Wrap<CPen>(pen_);
}
CBrush* CDC::GetCurrentBrush() {
    return Wrap<CBrush>(brush_);
}
CFont* CDC::GetCurrentFont() {
    return Wrap<CFont>(font_);
}
CBitmap* CDC::GetCurrentBitmap() {
    return Wrap<CBitmap>(bitmap_);
}

// ---- Device context: mapping ---------------------------------------------------

int CDC::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int previous = mapMode_;
    // Re-selecting a scalable mode keeps the extents a caller has set.
    if (mode == previous && (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC)) return previous;
    const ScreenMetrics& s = g_screen;
    // The negative height turns the y axis: in the metric and English modes y grows upwards, while
    // device rows grow downwards.
    const CSize device{s.widthPixels, -s.heightPixels};
    switch (mode) {
    case MM_TEXT:
        windowExt_ = viewportExt_ = CSize{1, 1};
        break;
    case MM_LOMETRIC:
    case MM_ISOTROPIC: // starts from the low-metric extents
        // Units are tenths of a millimetre. A screen 320 mm and 1280 pixels wide gets extents 3200
        // and 1280, so 100 units, or 10 mm, become 40 pixels.
        windowExt_ = {s.widthMm * 10, s.heightMm * 10};
        viewportExt_ = device;
        break;
    case MM_HIMETRIC:
        windowExt_ = {s.widthMm * 100, s.heightMm * 100};
        viewportExt_ = device;
        break;
    case MM_LOENGLISH:
        // Hundredths of an inch: 254 mm are 10 inches, and 254 * 1000 / 254 gives 1000 units.
        windowExt_ = {MulDiv(s.widthMm, 1000, 254), MulDiv(s.heightMm, 1000, 254)};
        viewportExt_ = device;
        break;
    case MM_HIENGLISH:
        windowExt_ = {MulDiv(s.widthMm, 10000, 254), MulDiv(s.heightMm, 10000, 254)};
        viewportExt_ = device;
        break;
    case MM_TWIPS:
        // An inch has 1440 twips. The factor 14400 goes with 254 tenths of a millimetre per inch,
        // so 254 mm give 14400 units.
        windowExt_ = {MulDiv(s.widthMm, 14400, 254), MulDiv(s.heightMm, 14400, 254)};
        viewportExt_ = device;
        break;
    case MM_ANISOTROPIC: // keeps the extents of the previous mode
        break;
    }
    // Only the extents and the mode change; both origins keep their values across a mode switch.
    mapMode_ = mode;
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    return std::exchange(windowOrg_, CPoint{x, y});
}

CPoint CDC::SetViewportOrg(int x, int y) {
    return std::exchange(viewportOrg_, CPoint{x, y});
}

CSize CDC::SetWindowExt(int cx, int cy) {
    return SetExtent(windowExt_, cx, cy);
}

CSize CDC::SetViewportExt(int cx, int cy) {
    return SetExtent(viewportExt_, cx, cy);
}

// Outside the scalable modes, and for a zero extent, nothing changes.
CSize CDC::SetExtent(CSize& extent, int cx, int cy) {
    const CSize previous = extent;
    // Zero is refused because the mapping divides by the extents in both directions. The returned
    // value is the old extent whether or not the call took effect.
    if ((mapMode_ == MM_ISOTROPIC || mapMode_ == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        extent = {cx, cy};
        // The fix only ever shrinks the viewport extent. Callers should set the window extent
        // first, as changing it afterwards can shrink the viewport again but never restores its
        // earlier size.
        if (mapMode_ == MM_ISOTROPIC) FixIsotropic();
    }
    return previous;
}

// Isotropic: shrink the viewport extent of the axis with the larger scale so that
// a logical unit is as long on both axes (device pixels taken as square).
void CDC::FixIsotropic() {
    const double xScale = std::abs(static_cast<double>(viewportExt_.cx) / windowExt_.cx);
    const double yScale = std::abs(static_cast<double>(viewportExt_.cy) / windowExt_.cy);
    const auto shrink = [](int& extent, double ratio) {
        const int sign = extent < 0 ? -1 : 1;
        // Keeps the direction of the axis and never reaches zero, which would break DPtoLP. With a
        // window of 100 by 100 and a viewport of 200 by 100 the scales are 2 and 1, so the width
        // becomes 200 * 0.5 = 100.
        extent = sign * std::max(1, Round(std::abs(extent) * ratio));
    };
    if (xScale > yScale)
        shrink(viewportExt_.cx, yScale / xScale);
    else if (yScale > xScale)
        shrink(viewportExt_.cy, xScale / yScale);
}

namespace {

// One direction of the mapping: from one space's origin and extent to the other's.
void Transform(POINT* points, int count, POINT fromOrg, SIZE fromExt, POINT toOrg, SIZE toExt) {
    for (int i = 0; points && i < count; ++i) {
        POINT& p = points[i];
        // With window origin 10 and extent 100, viewport origin 0 and extent 200, x = 15 maps to
        // (15 - 10) * 200 / 100 + 0 = 10. Swapping the two spaces gives the way back, up to
        // rounding.
        p.x = Round(static_cast<double>(p.x - fromOrg.x) * toExt.cx / fromExt.cx + toOrg.x);
        p.y = Round(static_cast<double>(p.y - fromOrg.y) * toExt.cy / fromExt.cy + toOrg.y);
    }
}

void TransformRect(RECT* rect, POINT fromOrg, SIZE fromExt, POINT toOrg, SIZE toExt) {
    if (!rect) return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    // The corners are not put in order here: under a flipped axis top may end up greater than
    // bottom. The four-coordinate ToDevice does order them.
    Transform(corners, 2, fromOrg, fromExt, toOrg, toExt);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Sizes keep their sign: only the magnitudes of the extents scale them.
void TransformSize(SIZE* size, SIZE fromExt, SIZE toExt) {
    if (!size) return;
    size->cx = MulDiv(size->cx, std::abs(toExt.cx), std::abs(fromExt.cx));
    size->cy = MulDiv(size->cy, std::abs(toExt.cy), std::abs(fromExt.cy));
}

} // namespace

void CDC::LPtoDP(POINT* points, int count) const {
    Transform(points, count, windowOrg_, windowExt_, viewportOrg_, viewportExt_);
}

void CDC::DPtoLP(POINT* points, int count) const {
    Transform(points, count, viewportOrg_, viewportExt_, windowOrg_, windowExt_);
}

void CDC::LPtoDP(RECT* rect) const {
    TransformRect(rect, windowOrg_, windowExt_, viewportOrg_, viewportExt_);
}

void CDC::DPtoLP(RECT* rect) const {
    TransformRect(rect, viewportOrg_, viewportExt_, windowOrg_, windowExt_);
}

void CDC::LPtoDP(SIZE* size) const {
    TransformSize(size, windowExt_, viewportExt_);
}

void CDC::DPtoLP(SIZE* size) const {
    TransformSize(size, viewportExt_, windowExt_);
}

CanvasPoint CDC::ToDevice(int x, int y) const {
    POINT p{x, y};
    LPtoDP(&p);
    return {p.x, p.y};
}

// Corners mapped, then ordered: a flipped axis must not turn a shape inside out.
CanvasRect CDC::ToDevice(int x1, int y1, int x2, int y2) const {
    const CanvasPoint a = ToDevice(x1, y1);
    const CanvasPoint b = ToDevice(x2, y2);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<CanvasPoint> CDC::ToDevice(const POINT* points, int count) const {
    std::vector<CanvasPoint> device;
    device.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        device.push_back(ToDevice(points[i].x, points[i].y));
    return device;
}

int CDC::DeviceLength(int logical, bool vertical) const {
    // The horizontal scale serves pen widths and the vertical one font heights. The result is
    // never negative, even when an axis is flipped.
    const double scale = vertical ? static_cast<double>(viewportExt_.cy) / windowExt_.cy
                                  : static_cast<double>(viewportExt_.cx) / windowExt_.cx;
    return Round(std::abs(logical * scale));
}

CanvasPen CDC::DevicePen() const {
    const PenData& p = std::get<PenData>(pen_->data);
    // Width 0 means one device pixel in any mapping. Scaled widths are held to at least 1, so a
    // width of 2 at scale 0.1 does not vanish.
    return {CanvasStyle(p.style), p.width <= 0 ? 1 : std::max(1, DeviceLength(p.width, false)), p.color};
}

CanvasBrush CDC::DeviceBrush() const {
    const BrushData& b = std::get<BrushData>(brush_->data);
    return {b.hollow, b.color};
}

CanvasFont CDC::DeviceFont() const {
    const LOGFONT& f = std::get<LOGFONT>(font_->data);
    // Supplies face, weight and the other attributes; its unscaled height is replaced below. A
    // height of 0 takes the default in device pixels, whatever the mapping.
    CanvasFont font = CanvasFontOf(f);
    // Painted text takes either sign of height as its cell, scaled to the device.
    font.height = f.lfHeight == 0 ? kDefaultFontHeight : std::max(1, DeviceLength(f.lfHeight, true));
    font.characterHeight = false;
    return font;
}

// ---- Device context: drawing ---------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(textColor_, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(bkColor_, color);
}

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(bkMode_, mode);
}

bool CDC::TextOut(int x, int y, const std::string& text) {
    if (!canvas_) return false;
    canvas_->Text(ToDevice(x, y), text, DeviceFont(), CanvasText{textColor_, bkColor_, bkMode_ == OPAQUE});
    return true;
}

bool CDC::TextOut(int x, int y, const char* text, int count) {
    if (!text || count < 0) return false;
    // The count may be larger than the text, so a terminator ends it early: "abc" with count 10
    // draws three characters. Without a terminator, count characters must be readable.
    const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(count));
    const auto length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                            : static_cast<std::size_t>(count);
    return TextOut(x, y, std::string(text, length));
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const CanvasFont font = DeviceFont();
    // Text can be measured without a canvas too, using fixed metrics. Either result is in pixels
    // and is converted to logical units for the caller.
    const CanvasPoint device = canvas_ ? canvas_->TextExtent(text, font) : FixedTextExtent(text, font);
    SIZE size{device.x, device.y};
    DPtoLP(&size);
    return size;
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(position_, CPoint{x, y});
}

bool CDC::LineTo(int x, int y) {
    // The position moves on even when there is no canvas and the call returns false.
    const CPoint from = std::exchange(position_, CPoint{x, y});
    if (!canvas_) return false;
    canvas_->Line(ToDevice(from.x, from.y), ToDevice(x, y), DevicePen());
    return true;
}

bool CDC::Rectangle(int x1, int y1, int x2, int y2) {
    if (!canvas_) return false;
    canvas_->Rectangle(ToDevice(x1, y1, x2, y2), DevicePen(), DeviceBrush());
    return true;
}

void CDC::FillRect(const RECT* r, CBrush* brush) {
    const BrushData* b = brush ? brush->Data() : nullptr;
    // A hollow brush paints nothing, so the area keeps what it had.
    if (!canvas_ || !r || !b || b->hollow) return;
    canvas_->FillRect(ToDevice(r->left, r->top, r->right, r->bottom), b->color);
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
    if (!r) return;
    // The background colour stays changed after the call, also without a canvas, and later opaque
    // text uses it.
    SetBkColor(color);
    if (canvas_) canvas_->FillRect(ToDevice(r->left, r->top, r->right, r->bottom), color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

bool CDC::Ellipse(int x1, int y1, int x2, int y2) {
    if (!canvas_) return false;
    canvas_->Ellipse(ToDevice(x1, y1, x2, y2), DevicePen(), DeviceBrush());
    return true;
}

bool CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!canvas_) return false;
    // The bounding box is ordered by its corners, but the start and end points are mapped singly
    // and keep their roles: exchanging them would select the other part of the ellipse.
    canvas_->Arc(ToDevice(x1, y1, x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), DevicePen());
    return true;
}

bool CDC::Arc(const RECT* r, POINT start, POINT end) {
    return r && Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
}

bool CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!canvas_) return false;
    canvas_->Pie(ToDevice(x1, y1, x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), DevicePen(), DeviceBrush());
    return true;
}

bool CDC::Pie(const RECT* r, POINT start, POINT end) {
    return r && Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
}

bool CDC::Polyline(const POINT* points, int count) {
    // Besides refusing a shape with no line in it, the count test keeps a negative count away from
    // the reserve in ToDevice, where it would turn into a huge size.
    if (!canvas_ || !points || count < 2) return false;
    canvas_->Polyline(ToDevice(points, count), DevicePen());
    return true;
}

bool CDC::Polygon(const POINT* points, int count) {
    if (!canvas_ || !points || count < 2) return false;
    canvas_->Polygon(ToDevice(points, count), DevicePen(), DeviceBrush());
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (canvas_) canvas_->SetPixel(ToDevice(x, y), color);
    return color;
}

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 std::uint32_t rop) {
    // Equal logical sizes can still scale the picture, since each block is mapped by its own
    // context.
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

// The copy block may be larger than the picture: only the picture's part of it is
// copied, and the rest of the block keeps what was there.
bool CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, std::uint32_t rop) {
    if (!canvas_ || !source || !source->memory_ || rop != SRCCOPY) return false;
    const BitmapData& picture = std::get<BitmapData>(source->bitmap_->data);
    if (picture.resourceId == 0) return false;
    const CanvasRect dst = ToDevice(x, y, x + width, y + height);
    const CanvasRect src = source->ToDevice(xSource, ySource, xSource + sourceWidth, ySource + sourceHeight);
    // An empty block counts as done, and leaving here keeps the scale factors below from dividing
    // by zero.
    if (dst.right == dst.left || dst.bottom == dst.top || src.right == src.left || src.bottom == src.top)
        return true;
    const CanvasRect clipped{std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, picture.width),
                             std::min(src.bottom, picture.height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return true;
    // The scale comes from the whole blocks, not the clipped part. Copying a 20 by 20 block of a
    // 16 by 16 picture to 40 by 40 pixels has scale 2, so the picture fills 32 by 32 and the rest
    // is left alone.
    const double fx = static_cast<double>(dst.right - dst.left) / (src.right - src.left);
    const double fy = static_cast<double>(dst.bottom - dst.top) / (src.bottom - src.top);
    const CanvasRect target{
        dst.left + Round((clipped.left - src.left) * fx), dst.top + Round((clipped.top - src.top) * fy),
        dst.left + Round((clipped.right - src.left) * fx), dst.top + Round((clipped.bottom - src.top) * fy)};
    canvas_->Bitmap(picture.resourceId, clipped, target);
    return true;
}

bool CDC::DrawIcon(int x, int y, int iconResourceId) {
    constexpr int kIconSize = 32;
    const auto icon = FindBitmap(iconResourceId);
    if (!canvas_ || !icon) return false;
    // Only the corner is mapped. The whole picture is always fitted into 32 by 32 device pixels,
    // so a mapping mode moves an icon but does not resize it.
    const CanvasPoint at = ToDevice(x, y);
    canvas_->Bitmap(iconResourceId, {0, 0, icon->width, icon->height},
                    {at.x, at.y, at.x + kIconSize, at.y + kIconSize});
    return true;
}
