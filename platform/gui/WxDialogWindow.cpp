#include "platform/gui/WxDialogWindow.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <tuple>
#include <variant>
#include <set>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/graphics.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/gui/DialogStaticText.h"
#include "platform/gui/WxConvert.h"
#include "platform/gui/WxKeyboard.h"
#include "platform/ui/Bitmaps.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

using ui::WindowState;

namespace {

unsigned Bit(WindowChange change) {
    return 1u << static_cast<unsigned>(change);
}
// Everything but the item lists, which are rebuilt only when they change.
const unsigned kValues = ~Bit(WindowChange::Items) & ~Bit(WindowChange::Redraw);

wxColour FaceColour() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

// The toolkit's scroll bars float over the content and show only while the
// pointer moves over it: a dialog larger than the screen looked whole, its
// right column or its last rows simply missing. Bars of their own, always
// shown while it scrolls, as on Windows; wx has no call for it, so the
// toolkit's functions are looked up in the process, where wx loaded them.
void ClassicScrollBars(wxWindow* scrolled) {
    using GetType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using SetProperty = void (*)(void*, const char*, ...);
    static const auto type = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto set = reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "g_object_set"));
    void* widget = scrolled->GetHandle();
    if (!type || !isA || !set || !widget || !isA(widget, type())) return;
    set(widget, "overlay-scrolling", 0, nullptr);
}

// A window that gets paint events keeps the theme's font and colours as its own:
// each paint event's context asks the window for them, and one that has none of
// its own asks the theme for its defaults afresh every time.
void OwnDefaultLook(wxWindow* window) {
    // None of ours takes an erase event: with the toolkit's default style GTK
    // makes a drawing context for one on every redraw of the window, a clock's
    // tick included, only to fill the same face colour the theme fills.
    window->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    window->SetOwnFont(window->GetFont());
    window->SetOwnForegroundColour(window->GetForegroundColour());
    window->SetOwnBackgroundColour(window->GetBackgroundColour());
}

// A window that shows a paint surface: the dialog's client area (parent of the
// controls) and picture frames.
class SurfaceWindow : public wxPanel {
public:
    SurfaceWindow(wxWindow* parent, const wxRect& rect, PaintSurface& surface, bool focusable,
                  std::function<void()> drawn = {})
        : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE),
          surface_(surface), focusable_(focusable) {

        // The face colour is the toolkit's to fill; only a drawing is copied over it
        // (a window-sized picture sent to the display on every redraw costs more
        // than all the rest of an idle window).
        SetBackgroundColour(FaceColour());
        OwnDefaultLook(this);
        // A bare face needs no context: the client area under a picture redrawn
        // on every tick is one.
        wxPanel::Bind(wxEVT_PAINT, [this, drawn = std::move(drawn)](wxPaintEvent&) {
            if (!surface_.FaceOnly()) {
                // Only the part to redraw: a clock's tick changes a few characters.
                const wxRect part = GetUpdateRegion().GetBox().Intersect(wxRect(surface_.Size()));
                if (!part.IsEmpty()) Copy(surface_.ShownPart(part), part.GetPosition());
            }
            if (drawn) drawn();
        });
    }
    bool AcceptsFocus() const override { return focusable_ && wxPanel::AcceptsFocus(); }

private:
    // A copy needs none of what a paint context sets up (font, pen, brush), which
    // costs more than the copy itself: the toolkit's own context takes it.
    void Copy(const wxBitmap& bitmap, wxPoint at) {
#ifdef __WXGTK3__
        if (cairo_t* context = GTKPaintContext()) {
            bitmap.Draw(context, at.x, at.y, false);
            return;
        }
#endif
        wxPaintDC(this).DrawBitmap(bitmap, at);
    }

    PaintSurface& surface_;
    bool focusable_;
};

// Item data of a tree item: the model's handle.
class TreeItemHandle : public wxTreeItemData {
public:
    explicit TreeItemHandle(HTREEITEM item) : item(item) {}
    HTREEITEM item;
};

std::uintptr_t Key(HTREEITEM item) {
    return reinterpret_cast<std::uintptr_t>(item);
}

bool HasFocusIn(const wxWindow* widget) {
    const wxWindow* focus = wxWindow::FindFocus();
    for (; focus; focus = focus->GetParent())
        if (focus == widget) return true;
    return false;
}

// A model offset in "\r\n" text as an offset in the widget's "\n" text.
long WidgetOffset(const std::string& text, int offset, bool multiLine) {
    offset = std::clamp(offset, 0, static_cast<int>(text.size()));
    if (!multiLine) return offset;
    long crs = 0;
    for (int i = 0; i < offset; ++i)
        if (text[static_cast<std::size_t>(i)] == '\r') ++crs;
    return offset - crs;
}

// A static text of more than one row wraps its text within its width.
bool WrapsLabel(const WindowState& w) {
    return w.kind == ControlKind::Static && w.control.height > 2;
}

// A label wider than its button breaks into lines at its blanks (a picture
// button shows its label until its picture is painted).
wxString WrappedLabel(const wxWindow& widget, const wxString& label, int width) {
    if (widget.GetTextExtent(label).x <= width) return label;
    wxString wrapped;
    wxString line;
    for (const wxString& word : wxSplit(label, ' ', '\0')) {
        const wxString longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && widget.GetTextExtent(longer).x > width) {
            wrapped += line + '\n';
            line = word;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

wxImage BlankImage(int width, int height) {
    wxImage image(width, height);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return image;
}

} // namespace

// Layout -------------------------------------------------------------------------

GridMetrics MeasureGrid(wxWindow* parent) {
    GridMetrics m;
    auto* text = new wxTextCtrl(parent, wxID_ANY, "Xg");
    // The templates' buttons fit their labels, as this one does.
    auto* button = new wxButton(parent, wxID_ANY, "Xg", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* choice = new wxChoice(parent, wxID_ANY);
    auto* picture =
        new wxButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    picture->SetBitmap(wxBitmap(8, 8));
    // Two rows hold a field or a button, and a line of text with room around it.
    const int rowPair =
        std::max({text->GetBestSize().y, button->GetBestSize().y, parent->GetCharHeight() + 7});
    m.unitX = std::max(kGridUnitPixels, parent->GetCharWidth());
    m.unitY = std::max(kGridUnitPixels, (rowPair + 1) / 2);
    m.comboHeight = choice->GetBestSize().y;
    m.buttonPadding = picture->GetBestSize() - wxSize(8, 8);
    m.groupLabelHeight = parent->GetCharHeight() + 2;
    for (wxWindow* w : std::initializer_list<wxWindow*>{text, button, choice, picture})
        w->Destroy();
    return m;
}

// Paint surfaces -------------------------------------------------------------------

namespace {

// The smallest rectangle that holds every pixel where two images of one size
// differ; nothing when they are the same.
std::optional<wxRect> DifferingArea(const wxImage& a, const wxImage& b) {
    const int width = a.GetWidth();
    const int height = a.GetHeight();
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    auto rowDiffers = [&](int y) { return std::memcmp(pa + y * row, pb + y * row, row) != 0; };
    int top = 0;
    while (top < height && !rowDiffers(top))
        ++top;
    if (top == height) return std::nullopt;
    int bottom = height - 1;
    while (!rowDiffers(bottom))
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const unsigned char* ra = pa + y * row;
        const unsigned char* rb = pb + y * row;
        for (int x = 0; x < left; ++x)
            if (std::memcmp(ra + x * 3, rb + x * 3, 3) != 0) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (std::memcmp(ra + x * 3, rb + x * 3, 3) != 0) {
                right = x;
                break;
            }
    }
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

} // namespace

PaintSurface::PaintSurface(wxSize size, wxColour base)
    : size_(wxSize(std::max(size.x, 1), std::max(size.y, 1))), base_(base), backing_(size_) {
    Clear();
    Commit();
}

PaintSurface::~PaintSurface() = default;

void PaintSurface::Resize(wxSize size) {
    size = wxSize(std::max(size.x, 1), std::max(size.y, 1));
    if (size == size_ || IsOpen()) return;
    size_ = size;
    drawingCanvas_.reset();
    drawing_.reset();
    lastOnTop_.clear();
    backing_ = wxBitmap(size_);
    shownImage_ = wxImage();
    shownSteps_.reset();
    Clear();
    Commit();
}

// A paint only notes its steps; texts are measured on a context of the surface's own.
Canvas& PaintSurface::Begin() {
    if (!canvas_) {
        if (!measure_) measure_ = std::make_unique<wxMemoryDC>(measureBitmap_);
        canvas_ = std::make_unique<WxCanvas>(*measure_, CanvasPoint{size_.x, size_.y});
        canvas_->NoteOnly();
    }
    ++open_;
    return *canvas_;
}

bool PaintSurface::End() {
    if (open_ == 0 || --open_ > 0) return false;
    if (!canvas_->Drawn().empty()) {
        steps_.drawn.insert(steps_.drawn.end(), canvas_->Drawn().begin(), canvas_->Drawn().end());
        touched_ = true;
    }
    canvas_.reset();
    drawn_ = true;
    return true;
}

void PaintSurface::Clear(const wxString& label) {
    if (canvas_) canvas_->ForgetDrawn(); // a paint's background: what it drew before is gone
    steps_ = Steps{label, picture_, BitmapRegistryGeneration(), 0, {}};
    drawn_ = false;
    touched_ = true;
}

namespace {

wxRect PicturesDrawn(const std::vector<DrawOp>& drawn) {
    wxRect pictures;
    for (const DrawOp& op : drawn)
        if (const auto* bitmap = std::get_if<BitmapOp>(&op)) {
            const CanvasRect& d = bitmap->destination;
            const wxRect at(d.left, d.top, d.right - d.left, d.bottom - d.top);
            pictures = pictures.IsEmpty() ? at : pictures.Union(at);
        }
    return pictures;
}

wxRect Union(const wxRect& a, const wxRect& b) {
    return a.IsEmpty() ? b : b.IsEmpty() ? a : a.Union(b);
}

} // namespace

namespace {

// The pixels of a cairo image surface, looked up in the process where the
// toolkit loaded cairo (no headers of its own here).
struct CairoPixels {
    using Target = void* (*)(void*);
    using Flush = void (*)(void*);
    using Int = int (*)(void*);
    using Data = unsigned char* (*)(void*);
    Target target = reinterpret_cast<Target>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
    Flush flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
    Int type = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "cairo_surface_get_type"));
    Int format = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_format"));
    Int width = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_width"));
    Int height = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_height"));
    Int stride = reinterpret_cast<Int>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_stride"));
    Data data = reinterpret_cast<Data>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_data"));
    bool Usable() const { return target && flush && type && format && width && height && stride && data; }
};

constexpr int kCairoImageSurface = 0;
constexpr int kCairoArgb32 = 0;
constexpr int kCairoRgb24 = 1;

} // namespace

// What the kept context drew, read from its surface: the bitmap's own converted
// copy is made once and lags behind a context that stays open.
std::optional<wxImage> PaintSurface::ReadBack(const wxRect& area) {
    static const CairoPixels cairo;
    wxGraphicsContext* gc = drawing_ ? drawing_->GetGraphicsContext() : nullptr;
    void* context = gc ? gc->GetNativeContext() : nullptr;
    void* surface = context && cairo.Usable() ? cairo.target(context) : nullptr;
    if (!surface || cairo.type(surface) != kCairoImageSurface) return std::nullopt;
    const int format = cairo.format(surface);
    if (format != kCairoArgb32 && format != kCairoRgb24) return std::nullopt;
    if (cairo.width(surface) != size_.x || cairo.height(surface) != size_.y) return std::nullopt;
    cairo.flush(surface);
    const unsigned char* data = cairo.data(surface);
    const int stride = cairo.stride(surface);
    if (!data) return std::nullopt;
    wxImage image(area.width, area.height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < area.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(area.y + y) * stride);
        for (int x = 0; x < area.width; ++x) {
            // Native-endian 0xAARRGGBB; the backing is opaque, so nothing is premultiplied away.
            const std::uint32_t pixel = row[area.x + x];
            *out++ = static_cast<unsigned char>(pixel >> 16);
            *out++ = static_cast<unsigned char>(pixel >> 8);
            *out++ = static_cast<unsigned char>(pixel);
        }
    }
    return image;
}

// Making a drawing context costs more than the few steps a polling tick draws:
// the backing keeps one.
wxMemoryDC& PaintSurface::Drawing() {
    if (!drawing_) drawing_ = std::make_unique<wxMemoryDC>(backing_);
    return *drawing_;
}

WxCanvas& PaintSurface::DrawingCanvas() {
    if (!drawingCanvas_) drawingCanvas_ = std::make_unique<WxCanvas>(Drawing(), CanvasPoint{size_.x, size_.y});
    return *drawingCanvas_;
}

// The face, then every step drawn on it since it was cleared.
void PaintSurface::Render() {
    wxMemoryDC& dc = Drawing();
    dc.SetBackground(wxBrush(base_));
    dc.Clear();
    WxCanvas& canvas = DrawingCanvas();
    if (const auto picture = steps_.picture ? FindBitmap(steps_.picture) : nullptr) {
        const CanvasRect whole{0, 0, picture->width, picture->height};
        canvas.Bitmap(steps_.picture, whole, whole);
    }
    if (!steps_.label.empty()) {
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.DrawLabel(wxStripMenuCodes(steps_.label), wxRect(size_), wxALIGN_CENTER);
    }
    Replay(steps_.drawn, canvas);
    canvas.ForgetDrawn();
    stepsDrawn_ = steps_.drawn.size();
    lastOnTop_ = steps_.drawn; // drawn last, on top of the face
}

namespace {

// Where a step may put pixels, for the steps whose extent is plain; none for the others.
std::optional<wxRect> StepArea(const DrawOp& op, Canvas& measure) {
    if (const auto* fill = std::get_if<FillRectOp>(&op)) {
        const CanvasRect& r = fill->rect;
        return wxRect(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0));
    }
    if (const auto* bitmap = std::get_if<BitmapOp>(&op)) {
        const CanvasRect& d = bitmap->destination;
        return wxRect(d.left, d.top, std::max(d.right - d.left, 0), std::max(d.bottom - d.top, 0));
    }
    if (const auto* text = std::get_if<TextOp>(&op)) {
        const CanvasPoint size = measure.TextExtent(text->text, text->font);
        return wxRect(text->at.x, text->at.y, std::max(size.x, 1), std::max(size.y, 1));
    }
    return std::nullopt;
}

// A step that gives the same pixels when drawn again over its own drawing: a
// fill, an opaque text cell, a picture without half-transparent pixels.
bool DrawnAgainIsTheSame(const DrawOp& op) {
    if (std::holds_alternative<FillRectOp>(op)) return true;
    if (const auto* text = std::get_if<TextOp>(&op)) return text->style.opaque;
    if (const auto* bitmap = std::get_if<BitmapOp>(&op)) {
        const auto picture = FindBitmap(bitmap->resourceId);
        if (!picture) return true; // draws nothing
        for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
            if (picture->rgba[i] != 0 && picture->rgba[i] != 255) return false;
        return true;
    }
    return false;
}

bool Overlap(const wxRect& a, const wxRect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.Intersects(b);
}

// Which steps of a repeated paint need drawing: each step that differs from the
// one at its place in the steps drawn last, and each step whose pixels another
// step of either paint may touch. A paint of another length draws everything.
std::vector<bool> StepsToDraw(const std::vector<DrawOp>& drawn, const std::vector<DrawOp>& last, Canvas& measure) {
    std::vector<bool> draw(drawn.size(), true);
    if (drawn.size() != last.size()) return draw;
    std::vector<wxRect> areas;
    areas.reserve(drawn.size() * 2);
    for (const std::vector<DrawOp>* steps : {&drawn, &last})
        for (const DrawOp& op : *steps) {
            const std::optional<wxRect> area = StepArea(op, measure);
            if (!area) return draw;
            areas.push_back(*area);
        }
    const std::size_t n = drawn.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!(drawn[i] == last[i]) || !DrawnAgainIsTheSame(drawn[i])) continue;
        bool alone = true;
        for (std::size_t j = 0; alone && j < n; ++j)
            alone = j == i || (!Overlap(areas[i], areas[j]) && !Overlap(areas[i], areas[n + j]));
        draw[i] = !alone;
    }
    return draw;
}

} // namespace

// Only the steps after those shown, drawn on the shown face.
std::optional<wxRect> PaintSurface::RenderOnTop(const std::vector<DrawOp>& drawn) {
    WxCanvas& canvas = DrawingCanvas();
    const std::vector<bool> draw = StepsToDraw(drawn, lastOnTop_, canvas);
    std::vector<DrawOp> fresh;
    std::optional<wxRect> area = wxRect();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!draw[i]) continue;
        fresh.push_back(drawn[i]);
        const std::optional<wxRect> at = area ? StepArea(drawn[i], canvas) : std::nullopt;
        if (at)
            area = Union(*area, *at);
        else
            area.reset();
    }
    Replay(fresh, canvas);
    canvas.ForgetDrawn();
    stepsDrawn_ = fresh.size();
    lastOnTop_ = drawn;
    if (area) area->Intersect(wxRect(size_));
    return area;
}

wxImage PaintSurface::Read(const wxRect& area) {
    if (std::optional<wxImage> read = ReadBack(area)) return *std::move(read);
    // Elsewhere the context gives its drawing to the bitmap when it lets go of it.
    drawingCanvas_.reset();
    drawing_.reset();
    return area == wxRect(size_) ? backing_.ConvertToImage() : backing_.GetSubBitmap(area).ConvertToImage();
}

bool PaintSurface::ExtendsShown() const {
    if (!shownSteps_ || !shownImage_.IsOk()) return false;
    const Steps& shown = *shownSteps_;
    return steps_.label == shown.label && steps_.picture == shown.picture && steps_.pictures == shown.pictures &&
           steps_.beneath == shown.beneath && steps_.drawn.size() > shown.drawn.size() &&
           std::equal(shown.drawn.begin(), shown.drawn.end(), steps_.drawn.begin());
}

bool PaintSurface::Commit() {
    if (!touched_ || IsOpen()) return false;
    touched_ = false;
    stepsDrawn_ = 0;
    // A face cleared and drawn with the same steps as the one shown (a polling
    // tick's repaint of an unchanged button) is the same picture: nothing is
    // drawn, converted or sent to the screen.
    if (shownSteps_ && steps_ == *shownSteps_) return false;
    std::optional<wxRect> touched; // where the backing may differ from the screen; none: anywhere
    if (ExtendsShown()) {
        const std::vector<DrawOp> added(steps_.drawn.begin() + static_cast<std::ptrdiff_t>(shownSteps_->drawn.size()),
                                        steps_.drawn.end());
        touched = RenderOnTop(added);
        shownPictures_ = Union(shownPictures_, PicturesDrawn(added));
        // The whole drawing stands in the backing now: its steps are that drawing.
        steps_.beneath = ++drawings_;
        steps_.drawn.clear();
    } else {
        Render();
        shownPictures_ = PicturesDrawn(steps_.drawn);
    }
    shownSteps_ = steps_;
    faceOnly_ = steps_.label.empty() && steps_.picture == 0 && steps_.beneath == 0 && steps_.drawn.empty();
    if (touched && shownImage_.IsOk()) {
        // Only the part the steps drew is read back and compared.
        if (touched->IsEmpty()) return false;
        const wxImage part = Read(*touched);
        const std::optional<wxRect> changed = DifferingArea(part, shownImage_.GetSubImage(*touched));
        if (!changed) return false;
        changed_ = *changed;
        changed_.Offset(touched->GetPosition());
        shownImage_.Paste(part, touched->x, touched->y);
    } else {
        wxImage image = Read(wxRect(size_));
        if (!shownImage_.IsOk()) {
            changed_ = wxRect(size_);
        } else {
            const std::optional<wxRect> changed = DifferingArea(image, shownImage_);
            if (!changed) return false;
            changed_ = *changed;
        }
        shownImage_ = image;
    }
    shownStale_ = true;
    return true;
}

const wxBitmap& PaintSurface::Shown() const {
    if (shownStale_) {
        shown_ = wxBitmap(shownImage_);
        pixelsConverted_ += static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y);
        shownStale_ = false;
    }
    return shown_;
}

wxBitmap PaintSurface::ShownPart(const wxRect& area) const {
    if (area == wxRect(size_)) return Shown();
    pixelsConverted_ += static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
    return wxBitmap(shownImage_.GetSubImage(area));
}

wxRect PaintSurface::Pictures() const {
    wxRect pictures;
    if (!shownSteps_) return pictures;
    if (const auto picture = shownSteps_->picture ? FindBitmap(shownSteps_->picture) : nullptr)
        pictures = wxRect(0, 0, picture->width, picture->height);
    return Union(pictures, shownPictures_);
}

wxRect WorkAreaOf(const wxWindow* on) {
    int display = on ? wxDisplay::GetFromWindow(on) : 0;
    if (display == wxNOT_FOUND) display = 0;
    return wxDisplay(static_cast<unsigned>(display)).GetClientArea();
}

namespace {

// The toolkit's window of a widget, where it is viewable on the screen (mapped,
// not minimised away by a window manager); else none.
void* ViewableWindow(void* widget) {
    using GetWindow = void* (*)(void*);
    using IsViewable = int (*)(void*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto viewable = reinterpret_cast<IsViewable>(dlsym(RTLD_DEFAULT, "gdk_window_is_viewable"));
    void* gdk = widget && getWindow ? getWindow(widget) : nullptr;
    return gdk && viewable && viewable(gdk) ? gdk : nullptr;
}

void* ViewableWindow(const wxWindow* window) {
    return window->IsShownOnScreen() ? ViewableWindow(window->GetHandle()) : nullptr;
}

// Where a viewable window's frame stands, as the X server has it.
std::optional<wxRect> FrameOf(void* viewable) {
    struct Rectangle {
        int x, y, width, height;
    };
    using GetFrameExtents = void (*)(void*, Rectangle*);
    static const auto frameExtents =
        reinterpret_cast<GetFrameExtents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    if (!viewable || !frameExtents) return std::nullopt;
    Rectangle frame{};
    frameExtents(viewable, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

} // namespace

wxRect FrameOnScreen(const wxWindow* window) {
    return FrameOf(ViewableWindow(window)).value_or(window->GetRect());
}

wxSize RoomOnScreen(const wxWindow* on, const wxWindow* framed) {
    const wxRect area = WorkAreaOf(on);
    const wxSize frame = framed ? framed->GetSize() - framed->GetClientSize() : wxSize();
    return {area.width - std::max(frame.x, 0), area.height - std::max(frame.y, 0)};
}

wxSize MaximisedClientSize(wxSize laidOut, wxSize room) {
    return {std::max(laidOut.x, room.x), std::max(laidOut.y, room.y)};
}

wxPoint CentredOn(const wxRect& frame, const wxRect& around) {
    return {around.x + (around.width - frame.width) / 2, around.y + (around.height - frame.height) / 2};
}

wxPoint WhollyIn(const wxRect& frame, const wxRect& area) {
    return {std::clamp(frame.x, area.x, std::max(area.x, area.GetRight() + 1 - frame.width)),
            std::clamp(frame.y, area.y, std::max(area.y, area.GetBottom() + 1 - frame.height))};
}

void NativePlacement::Keep(wxWindow& native) {
    using GetSize = void (*)(void*, int*, int*);
    using SetSize = void (*)(void*, int, int);
    static const auto getSize = reinterpret_cast<GetSize>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    static const auto resize = reinterpret_cast<SetSize>(dlsym(RTLD_DEFAULT, "gtk_window_resize"));
    static const auto move = reinterpret_cast<SetSize>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
    // The toolkit shows it and chose its size itself: wx knows neither.
    void* window = native.GetHandle();
    const std::optional<wxRect> shown = FrameOf(ViewableWindow(window));
    if (!shown || !getSize || !resize || !move) return;
    const wxRect frame = *shown;
    if (placed_ && frame.GetSize() == placedSize_) return;
    wxSize client;
    getSize(window, &client.x, &client.y);
    const wxRect area = WorkAreaOf(owner_ ? owner_ : &native);
    const wxSize decorations = frame.GetSize() - client;
    const wxSize room(area.width - std::max(decorations.x, 0), area.height - std::max(decorations.y, 0));
    const wxSize fitted(std::min(client.x, room.x), std::min(client.y, room.y));
    if (fitted != client) {
        // Placed once the new size shows; a window that cannot get smaller (its
        // least size) is asked once.
        if (fitted != asked_) {
            asked_ = fitted;
            resize(window, fitted.x, fitted.y);
            return;
        }
    }
    // A frame that cannot hold the window yet, or none round it while the window
    // manager frames its owner: the window manager has not framed it at its size
    // (a busy machine's lag); it is placed once it has.
    const bool ownerFramed =
        owner_ && ViewableWindow(owner_) && FrameOnScreen(owner_).GetSize() != owner_->GetClientSize();
    if (frame.width < client.x || frame.height < client.y || (ownerFramed && frame.GetSize() == client))
        return;
    wxRect placed = frame;
    // An owner off the screen (minimised) has no place to be centred on.
    if (!placed_ && !(owner_ && !ViewableWindow(owner_)))
        placed.SetPosition(CentredOn(frame, owner_ ? FrameOnScreen(owner_) : area));
    placed.SetPosition(WhollyIn(placed, area));
    placed_ = true;
    placedSize_ = frame.GetSize();
    // The toolkit moves the frame's corner there.
    if (placed.GetPosition() != frame.GetPosition()) move(window, placed.x, placed.y);
}

// Construction ---------------------------------------------------------------------

DialogWindow::DialogWindow(CDialog& model, wxWindow* owner, DialogHost& host, const GridMetrics& metrics)
    : wxDialog(owner, wxID_ANY, ToScreen(model.GetWindowText()), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX),
      model_(model), host_(host), metrics_(metrics) {
    OwnDefaultLook(this);
    offScreen_ = model_.IsIconic() != FALSE;
    Build();
    KeepKeysWithoutFocus(*this);
    wxDialog::Bind(wxEVT_CHAR_HOOK, &DialogWindow::OnCharHook, this);
    wxDialog::Bind(wxEVT_CLOSE_WINDOW, &DialogWindow::OnClose, this);
    wxDialog::Bind(wxEVT_ICONIZE, &DialogWindow::OnIconize, this);
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::Build() {
    const WindowState& d = *model_.State();
    layout_ = std::make_unique<GridLayout>(*d.dialogTemplate, metrics_);
    const wxSize size = layout_->ClientSize();
    surface_ = std::make_unique<PaintSurface>(size, FaceColour());
    frame_ = new wxScrolledWindow(this, wxID_ANY, wxPoint(0, 0), size, wxHSCROLL | wxVSCROLL | wxBORDER_NONE);
    ClassicScrollBars(frame_);
    OwnDefaultLook(frame_);
    // The scrolled frame draws nothing of its own: left to itself it would make a
    // drawing context for its empty drawing on every redraw beneath it.
    frame_->Bind(wxEVT_PAINT, [](wxPaintEvent&) {});
    client_ = new SurfaceWindow(frame_, wxRect(wxPoint(0, 0), size), *surface_, true, [this] { drawn_ = true; });
    BindMouse(client_);
    for (const auto& child : d.children) {
        auto v = std::make_unique<View>();
        v->state = child.get();
        v->index = views_.size(); // the children follow the template's controls
        Create(*v);
        if (v->widget) Bind(*v);
        views_.push_back(std::move(v));
    }
    dialogDirty_ = kValues;
    for (auto& v : views_)
        v->dirty = kValues | Bit(WindowChange::Items);
    focusDirty_ = true;
    pending_ = true;
    relayout_ = true;
    Flush();
    FitToScreen();
}

void DialogWindow::Create(View& v) {
    const WindowState& w = *v.state;
    const wxRect r = RectOf(v);
    // The toolkit complains about a box or radio button smaller than its label;
    // it gets its own size until the layout has made room for it.
    const bool box = w.kind == ControlKind::CheckBox || w.kind == ControlKind::RadioButton;
    CreateWidget(v, box ? wxRect(r.GetPosition(), wxDefaultSize) : r);
    // The size it was made with is no minimum: its best size is its text's.
    v.widget->SetMinSize(wxDefaultSize);
    if (box) v.widget->SetSize(r.x, r.y, std::max(r.width, v.widget->GetBestSize().x), r.height);
}

// What a control's text needs, measured with the screen's font: the toolkit's
// own idea of the control's size for its label, items or value.
wxSize DialogWindow::Needs(View& v) const {
    const WindowState& w = *v.state;
    wxWindow* widget = v.widget;
    if (!widget) return {};
    switch (w.kind) {
    case ControlKind::Static: {
        if (w.text.empty()) return {};
        const wxSize best = widget->GetBestSize();
        // A text of several rows wraps within its width and may need more rows;
        // one of a single row may be taller than its row (a line with its
        // descenders, or two lines).
        if (WrapsLabel(w)) return {0, best.y};
        return best;
    }
    case ControlKind::Button:
        // A button taller than a row of controls carries a picture, which its
        // owner paints over the label.
        if (v.paintedFace || w.text.empty() || w.control.height > 2) return {};
        return {widget->GetBestSize().x, 0};
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Link:
    case ControlKind::ComboBox:
        return {widget->GetBestSize().x, 0};
    case ControlKind::GroupBox: {
        if (w.text.empty()) return {};
        return {widget->GetTextExtent(ToScreen(w.text)).x + 4 * metrics_.unitX, 0};
    }
    case ControlKind::Edit:
    case ControlKind::IpAddress: {
        if (w.kind == ControlKind::Edit && (w.style & ES_MULTILINE)) return {};
        const auto* edit = static_cast<const wxTextCtrl*>(widget);
        const wxString value = edit->GetValue();
        if (value.empty()) return {};
        return {edit->GetSizeFromTextSize(edit->GetTextExtent(value).x).x, 0};
    }
    case ControlKind::ListBox:
    case ControlKind::Progress:
    case ControlKind::Tree:
    case ControlKind::Picture:
        return {};
    }
    return {};
}

// The grid grows where a text needs it; then every control takes its cells.
void DialogWindow::Relayout() {
    relayout_ = false;
    std::vector<GridLayout::Need> needs;
    for (auto& v : views_) {
        if (v->measure) {
            v->need = Needs(*v);
            v->measure = false;
        }
        if (v->need != wxSize()) needs.push_back({v->index, v->need});
    }
    if (!layout_->Fit(needs) && client_->GetSize() == ContentSize()) return;
    const wxSize size = ContentSize();
    client_->SetSize(size);
    surface_->Resize(size);
    for (auto& v : views_)
        Place(*v);
    // A dialog that grows as its values come in, standing where it was put (or
    // where it stood before, while the window manager has yet to move it), stays
    // centred on its owner; one a person moved keeps its place.
    const wxPoint at = FrameOnScreen(this).GetPosition();
    centreOnGrowth_ = framed_ && GetParent() && (at == placedAt_ || at == movedFrom_);
    FitToScreen();
}

wxRect DialogWindow::RectOf(const View& v) const {
    const WindowState& w = *v.state;
    if (!w.moved) return layout_->Rect(v.index);
    return {w.placed.left, w.placed.top, w.placed.right - w.placed.left, w.placed.bottom - w.placed.top};
}

void DialogWindow::Place(View& v) {
    if (!v.widget) return;
    const wxRect r = RectOf(v);
    if (v.widget->GetRect() == r) return;
    const bool wider = v.widget->GetSize().x != r.width;
    v.widget->SetSize(r);
    if (wider && WrapsLabel(*v.state))
        static_cast<DialogStaticText*>(v.widget)->SetWrappedLabel(ToScreen(v.state->text), r.width);
    if (!v.surface) return;
    const wxSize face = v.state->kind == ControlKind::Button ? r.GetSize() - metrics_.buttonPadding : r.GetSize();
    if (face == v.surface->Size()) return;
    v.surface->Resize(face);
    if (v.state->kind == ControlKind::Button && !v.paintedFace) v.surface->Clear(ToScreen(v.state->text));
    // The model paints its frames and faces again at their new size.
    model_.Invalidate(FALSE);
}

// A window larger than the screen's work area scrolls, so that all of it can be
// reached; otherwise it shows its client area whole. A maximised one fills the
// work area whatever its content.
void DialogWindow::FitToScreen() {
    decorations_ = GetSize() - GetClientSize();
    fittedZoomed_ = model_.State()->zoomed;
    const wxSize content = ContentSize();
    if (client_->GetSize() != content) {
        client_->SetSize(content);
        surface_->Resize(content);
        model_.Invalidate(FALSE); // it paints itself again at its new size
    }
    const wxSize room = Room();
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    wxSize shown = content;
    if (content.y > room.y) shown = wxSize(std::min(content.x + bar, room.x), room.y);
    if (shown.x > room.x) shown = wxSize(room.x, std::min(shown.y + bar, room.y));
    frame_->SetVirtualSize(content);
    frame_->SetScrollRate(shown == content ? 0 : metrics_.unitX, shown == content ? 0 : metrics_.unitY);
    frame_->SetSize(shown);
    SetClientSize(shown);
    PlaceOnScreen();
}

wxSize DialogWindow::Room() const {
    return RoomOnScreen(GetParent() ? GetParent() : this, this);
}

wxSize DialogWindow::ContentSize() const {
    const wxSize laidOut = layout_->ClientSize();
    return model_.State()->zoomed ? MaximisedClientSize(laidOut, Room()) : laidOut;
}

wxRect DialogWindow::WorkArea() const {
    return WorkAreaOf(GetParent() ? GetParent() : this);
}

// Centred on its owner (or the screen) until it is shown and once more when its
// frame is first seen, and always wholly on the screen, its frame included: a
// window that grows later keeps its place as far as the screen allows, unless
// it is a dialog still standing where it was put (see Relayout).
void DialogWindow::PlaceOnScreen() {
    // A minimised window (or one on its way there or back) has no place on the
    // screen to keep: it comes back where it was.
    if (shown_ && (model_.IsIconic() || IsIconized())) return;
    // Not mapped yet, or a frame that cannot hold the client area (below): the
    // window manager has not caught up with the window (a busy machine's lag);
    // it is placed once it has.
    placeDeferred_ = true;
    if (shown_ && !ViewableWindow(this)) return;
    const wxRect area = WorkArea();
    // The frame where it stands (its client area's place read back and moved to
    // would shift the window by its frame on every placement).
    const wxRect frame = shown_ ? FrameOnScreen(this) : GetRect();
    // A frame of another size than the toolkit gives the window is one a window
    // manager has yet to put round it (a busy machine's window manager maps it
    // late: until then the window reads back unframed), or is taking away
    // (minimising) or bringing back: its place is not known yet. One of the size
    // it was placed at stays where it stands: the person's place, or the window
    // manager's.
    if (shown_ && frame.GetSize() != GetSize()) return;
    placeDeferred_ = false;
    const wxWindow* owner = GetParent();
    // The first sight of its frame. The place asked for before the window was
    // mapped does not always reach the window manager (the toolkit, unsure of
    // the frame's size, may map it at the screen's corner), and the frame may
    // be larger than the toolkit guessed: it is centred once more then, on its
    // owner while the owner stands on the screen to be centred on.
    const bool firstFramed = shown_ && !framed_;
    if (shown_) framed_ = true;
    const bool grown = centreOnGrowth_ && frame.GetSize() != placedSize_;
    const bool recentre = (firstFramed || grown) && (!owner || ViewableWindow(owner));
    if (shown_ && !recentre && !model_.State()->zoomed && frame.GetSize() == placedSize_) return;
    if (frame.GetSize() != placedSize_) centreOnGrowth_ = false;
    placedSize_ = frame.GetSize();
    wxRect placed = frame;
    if (model_.State()->zoomed) {
        placed.SetPosition(area.GetPosition());
    } else if (!shown_ || recentre) {
        placed.SetPosition(CentredOn(placed, owner ? FrameOnScreen(owner) : area));
    }
    placed.SetPosition(WhollyIn(placed, area));
    placedAt_ = placed.GetPosition();
    movedFrom_ = placedAt_;
    if (placed.GetPosition() == frame.GetPosition()) return;
    movedFrom_ = frame.GetPosition(); // until the window manager has moved it
    // The toolkit moves nothing to where it believes the window stands already
    // (the place asked for before the window was mapped, which may not be where
    // the window manager put it).
    if (GetPosition() == placed.GetPosition()) Move(placed.GetPosition() + wxPoint(1, 1));
    Move(placed.GetPosition());
}

void DialogWindow::PlaceAtOpening() {
    PlaceOnScreen();
    // A window never moved from where it was made is placed by the toolkit's own
    // rule when mapped (centred on its owner at the size it was made with, which
    // a window as large as the screen outgrows): the toolkit is told the place
    // even when it is the one the window was made at.
    const wxPoint at = GetPosition();
    Move(at + wxPoint(1, 1));
    Move(at);
    shown_ = true;
    placeDeferred_ = true; // and centred once more when first seen framed
}

void DialogWindow::CreateWidget(View& v, const wxRect& r) {
    const WindowState& w = *v.state;
    const wxString text = ToScreen(w.text);
    wxWindow* p = client_;
    switch (w.kind) {
    case ControlKind::Static:
        v.widget =
            // Drawn by wx itself: a new text repaints the control alone, where the
            // toolkit's label would lay the whole window out again (a status line
            // that changes several times a second).
            new DialogStaticText(p, r.GetPosition(), r.GetSize());
        break;
    case ControlKind::Edit: {
        long style = 0;
        if (w.style & ES_MULTILINE) style |= wxTE_MULTILINE;
        if (w.style & ES_PASSWORD) style |= wxTE_PASSWORD;
        v.widget = new wxTextCtrl(p, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), style);
        break;
    }
    case ControlKind::Button:
        // Exact fit: its best size is what the label needs, not a standard button's.
        v.widget = new wxButton(p, wxID_ANY, text, r.GetPosition(), r.GetSize(), wxBU_EXACTFIT);
        // A painting covers the face inside the button's frame: that is its client area.
        v.surface = std::make_unique<PaintSurface>(r.GetSize() - metrics_.buttonPadding, FaceColour());
        v.surface->Clear(text);
        break;
    case ControlKind::CheckBox:
        v.widget = new wxCheckBox(p, wxID_ANY, text, r.GetPosition(), r.GetSize(), wxCHK_3STATE);
        break;
    case ControlKind::RadioButton: {
        // A radio group starts at a control marked WS_GROUP, as the model counts it.
        bool starts = (w.style & WS_GROUP) != 0;
        for (auto it = views_.rbegin(); !starts && it != views_.rend(); ++it) {
            if ((*it)->state->kind == ControlKind::RadioButton) break;
            if ((*it)->state->style & WS_GROUP) starts = true;
        }
        if (views_.empty()) starts = true;
        v.widget =
            new wxRadioButton(p, wxID_ANY, text, r.GetPosition(), r.GetSize(), starts ? wxRB_GROUP : 0);
        break;
    }
    case ControlKind::ComboBox:
        if (w.IsEditableCombo() || (w.style & 3u) == CBS_SIMPLE)
            v.widget = new wxComboBox(p, wxID_ANY, wxString(), r.GetPosition(), r.GetSize());
        else
            v.widget = new wxChoice(p, wxID_ANY, r.GetPosition(), r.GetSize());
        break;
    case ControlKind::ListBox:
        v.widget = new wxListBox(p, wxID_ANY, r.GetPosition(), r.GetSize(), 0, nullptr, wxLB_SINGLE);
        break;
    case ControlKind::Progress:
        v.widget = new wxGauge(p, wxID_ANY, 100, r.GetPosition(), r.GetSize());
        break;
    case ControlKind::GroupBox:
        v.widget = new wxStaticBox(p, wxID_ANY, text, r.GetPosition(), r.GetSize());
        break;
    case ControlKind::Tree:
        v.widget = new wxTreeCtrl(p, wxID_ANY, r.GetPosition(), r.GetSize(),
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
        break;
    case ControlKind::IpAddress: {
        // One field for "a.b.c.d": four of the toolkit's entries would not fit
        // where a Windows address control does.
        wxTextValidator digitsAndDots(wxFILTER_INCLUDE_CHAR_LIST);
        digitsAndDots.SetCharIncludes("0123456789.");
        auto* field = new wxTextCtrl(p, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), 0, digitsAndDots);
        field->SetMaxLength(15);
        v.widget = field;
        break;
    }
    case ControlKind::Picture:
        v.surface = std::make_unique<PaintSurface>(r.GetSize(), (w.style & SS_WHITERECT) == SS_WHITERECT
                                                                     ? *wxWHITE
                                                                     : FaceColour());
        // A bitmap set in OnInitDialog came before this window existed: its face
        // shows it from the start, whether or not anything paints the frame.
        v.surface->SetPicture(w.bitmap);
        v.surface->Clear();
        v.surface->Commit();
        v.widget = new SurfaceWindow(p, r, *v.surface, false);
        break;
    case ControlKind::Link: {
        const wxString url = w.url.empty() ? wxString("about:blank") : ToScreen(w.url);
        v.widget = new wxHyperlinkCtrl(p, wxID_ANY, text.empty() ? url : text, url, r.GetPosition(),
                                       r.GetSize(), wxHL_ALIGN_LEFT | wxNO_BORDER);
        break;
    }
    }
}

// User input -------------------------------------------------------------------------

void DialogWindow::Send(UserInput::Kind kind, const View* v, std::string text, int index, HTREEITEM item) {
    if (retired_ || host_.Mirroring()) return;
    UserInput input;
    input.kind = kind;
    input.window = model_.m_hWnd;
    input.controlId = v ? v->state->id : 0;
    input.text = std::move(text);
    input.index = index;
    input.item = item;
    host_.Queue(std::move(input), v ? v->state->hwnd : model_.m_hWnd);
}

void DialogWindow::BindFocus(View& v, wxWindow* window) {
    window->Bind(wxEVT_SET_FOCUS, [this, &v](wxFocusEvent& event) {
        event.Skip();
        Send(UserInput::Kind::Focus, &v);
    });
}

void DialogWindow::Bind(View& v) {
    View* pv = &v;
    wxWindow* widget = v.widget;
    using K = UserInput::Kind;
    switch (v.state->kind) {
    case ControlKind::Static:
    case ControlKind::Picture:
        if (v.state->style & SS_NOTIFY)
            widget->Bind(wxEVT_LEFT_DOWN, [this, pv](wxMouseEvent& e) {
                e.Skip();
                Send(K::Click, pv);
            });
        else
            BindMouse(widget); // a plain text or frame lets the mouse through to its dialog
        return;
    case ControlKind::Button:
        widget->Bind(wxEVT_BUTTON, [this, pv](wxCommandEvent&) { Send(K::Click, pv); });
        break;
    case ControlKind::CheckBox:
        widget->Bind(wxEVT_CHECKBOX, [this, pv](wxCommandEvent&) { Send(K::Click, pv); });
        break;
    case ControlKind::RadioButton:
        widget->Bind(wxEVT_RADIOBUTTON, [this, pv](wxCommandEvent&) { Send(K::Click, pv); });
        break;
    case ControlKind::Edit: {
        const bool multiLine = (v.state->style & ES_MULTILINE) != 0;
        widget->Bind(wxEVT_TEXT, [this, pv, multiLine](wxCommandEvent& e) {
            Send(K::SetText, pv, multiLine ? FromScreenLines(e.GetString()) : FromScreen(e.GetString()));
        });
        break;
    }
    case ControlKind::ComboBox:
        if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
            combo->Bind(wxEVT_COMBOBOX,
                        [this, pv](wxCommandEvent& e) { Send(K::Select, pv, {}, e.GetInt()); });
            // Choosing an item also writes the edit part: that is no typing.
            combo->Bind(wxEVT_TEXT, [this, pv, combo](wxCommandEvent& e) {
                if (combo->GetSelection() == wxNOT_FOUND) Send(K::SetText, pv, FromScreen(e.GetString()));
            });
        } else {
            widget->Bind(wxEVT_CHOICE,
                         [this, pv](wxCommandEvent& e) { Send(K::Select, pv, {}, e.GetInt()); });
        }
        break;
    case ControlKind::ListBox:
        widget->Bind(wxEVT_LISTBOX, [this, pv](wxCommandEvent& e) { Send(K::Select, pv, {}, e.GetInt()); });
        // The selection already went with the first click.
        widget->Bind(wxEVT_LISTBOX_DCLICK, [this, pv](wxCommandEvent&) { Send(K::DoubleClick, pv); });
        break;
    case ControlKind::Tree: {
        auto* tree = static_cast<wxTreeCtrl*>(widget);
        auto handle = [tree](const wxTreeItemId& id) -> HTREEITEM {
            auto* data = id.IsOk() ? static_cast<TreeItemHandle*>(tree->GetItemData(id)) : nullptr;
            return data ? data->item : nullptr;
        };
        tree->Bind(wxEVT_TREE_SEL_CHANGED, [this, pv, handle](wxTreeEvent& e) {
            if (HTREEITEM item = handle(e.GetItem())) Send(K::SelectTreeItem, pv, {}, -1, item);
        });
        tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this, pv, handle](wxTreeEvent& e) {
            Send(K::DoubleClick, pv, {}, -1, handle(e.GetItem()));
        });
        // A click on the item that is already selected changes nothing, but the
        // tree still reports the click.
        tree->Bind(wxEVT_LEFT_DOWN, [pv, tree](wxMouseEvent& e) {
            e.Skip();
            int flags = 0;
            pv->pressed = tree->HitTest(e.GetPosition(), flags);
            pv->pressedWasSelected = pv->pressed.IsOk() && pv->pressed == tree->GetSelection();
        });
        tree->Bind(wxEVT_LEFT_UP, [this, pv, tree](wxMouseEvent& e) {
            e.Skip();
            int flags = 0;
            if (pv->pressedWasSelected && tree->HitTest(e.GetPosition(), flags) == pv->pressed)
                Send(K::Click, pv);
            pv->pressedWasSelected = false;
        });
        break;
    }
    case ControlKind::IpAddress:
        widget->Bind(wxEVT_TEXT,
                     [this, pv](wxCommandEvent& e) { Send(K::SetText, pv, FromScreen(e.GetString())); });
        break;
    case ControlKind::Link:
        widget->Bind(wxEVT_HYPERLINK, [this, pv](wxHyperlinkEvent&) {
            if (retired_ || host_.Mirroring()) return;
            const std::string url = pv->state->url;
            Send(K::Click, pv);
            if (!url.empty()) host_.OpenLink(url);
        });
        break;
    case ControlKind::Progress:
    case ControlKind::GroupBox:
        return;
    }
    BindFocus(v, widget);
}

// Mouse buttons on the dialog's own area (or a control that lets them through)
// reach the dialog at the point of its client area.
void DialogWindow::BindMouse(wxWindow* window) {
    const std::pair<wxEventTypeTag<wxMouseEvent>, UINT> buttons[] = {
        {wxEVT_LEFT_DOWN, WM_LBUTTONDOWN},   {wxEVT_LEFT_UP, WM_LBUTTONUP},
        {wxEVT_LEFT_DCLICK, WM_LBUTTONDBLCLK}, {wxEVT_RIGHT_DOWN, WM_RBUTTONDOWN},
        {wxEVT_RIGHT_UP, WM_RBUTTONUP},       {wxEVT_RIGHT_DCLICK, WM_RBUTTONDBLCLK},
    };
    for (const auto& [type, button] : buttons) {
        window->Bind(type, [this, window, message = button](wxMouseEvent& e) {
            e.Skip();
            if (retired_ || host_.Mirroring()) return;
            const wxPoint at = e.GetPosition() + (window == client_ ? wxPoint() : window->GetPosition());
            UINT flags = 0;
            if (e.LeftIsDown()) flags |= MK_LBUTTON;
            if (e.RightIsDown()) flags |= MK_RBUTTON;
            if (e.ShiftDown()) flags |= MK_SHIFT;
            if (e.ControlDown()) flags |= MK_CONTROL;
            UserInput input;
            input.kind = UserInput::Kind::Mouse;
            input.window = model_.m_hWnd;
            input.mouse = {message, flags, at.x, at.y};
            host_.Queue(std::move(input), model_.m_hWnd);
        });
    }
}

void DialogWindow::OnCharHook(wxKeyEvent& event) {
    // Not skipped: neither this window nor its controls see the key. Without a
    // window manager a key reaches the window under the pointer: the main
    // window's Escape is its Exit.
    if (retired_ || !host_.TakesKeys(model_)) return;
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        Send(UserInput::Kind::Escape, nullptr);
        return;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    // A multi-line edit that wants Enter takes it as a new line.
    for (const auto& v : views_) {
        const unsigned style = v->state->style;
        if (v->state->kind == ControlKind::Edit && (style & ES_MULTILINE) && (style & ES_WANTRETURN) &&
            HasFocusIn(v->widget)) {
            event.Skip();
            return;
        }
    }
    Send(UserInput::Kind::Enter, nullptr);
}

void DialogWindow::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) event.Veto();
    Send(UserInput::Kind::Close, nullptr);
}

void DialogWindow::OnIconize(wxIconizeEvent& event) {
    if (retired_ || host_.Mirroring() || event.IsIconized() == (model_.IsIconic() != FALSE)) return;
    UserInput input;
    input.kind = UserInput::Kind::SysCommand;
    input.window = model_.m_hWnd;
    input.index = static_cast<int>(event.IsIconized() ? SC_MINIMIZE : SC_RESTORE);
    host_.Queue(std::move(input), model_.m_hWnd);
}

// Model to screen ---------------------------------------------------------------------

DialogWindow::View* DialogWindow::Find(HWND hwnd) {
    for (auto& v : views_)
        if (v->state->hwnd == hwnd) return v.get();
    return nullptr;
}

const DialogWindow::View* DialogWindow::Find(HWND hwnd) const {
    for (const auto& v : views_)
        if (v->state->hwnd == hwnd) return v.get();
    return nullptr;
}

wxWindow* DialogWindow::WidgetOf(int controlId) const {
    for (const auto& v : views_)
        if (v->state->id == controlId) return v->widget;
    return nullptr;
}

std::vector<std::pair<const WindowState*, wxWindow*>> DialogWindow::Controls() const {
    std::vector<std::pair<const WindowState*, wxWindow*>> controls;
    for (const auto& v : views_)
        controls.emplace_back(v->state, v->widget);
    return controls;
}

void DialogWindow::Changed(const WindowState& window, WindowChange change) {
    if (retired_) return;
    pending_ = true;
    if (window.isDialog) {
        dialogDirty_ |= Bit(change);
        return;
    }
    View* v = Find(window.hwnd);
    if (!v) return;
    if (change == WindowChange::Focus) focusDirty_ = true;
    if (change == WindowChange::Default) dialogDirty_ |= Bit(change);
    // At once: the program reads the new client size back and paints at it.
    if (change == WindowChange::Placement) {
        Place(*v);
        return;
    }
    // A paint of the control follows at once: its face must be fresh before it.
    if (v->surface && (change == WindowChange::Redraw || change == WindowChange::Image)) {
        v->surface->SetPicture(window.kind == ControlKind::Picture ? window.bitmap : 0);
        // A button's face cleared inside a paint of the button is the painting's
        // background: the painting brings its own caption (a picture button), and
        // the label, in a font wider than the one the picture was made for, would
        // peek out around the picture.
        const bool label = window.kind == ControlKind::Button && !v->surface->IsOpen();
        v->surface->Clear(label ? ToScreen(window.text) : wxString());
        if (!v->surface->IsOpen()) Present(window); // else when the paint that cleared it ends
        return;
    }
    v->dirty |= Bit(change);
}

void DialogWindow::MarkAllValues() {
    pending_ = true;
    dialogDirty_ |= kValues;
    for (auto& v : views_)
        v->dirty |= kValues;
    focusDirty_ = true;
}

void DialogWindow::Flush() {
    // The window manager told its frame once the window was mapped: the window
    // is fitted and kept on the screen again with it.
    if (!retired_ && GetSize() - GetClientSize() != decorations_)
        FitToScreen();
    else if (!retired_ && placeDeferred_)
        PlaceOnScreen();
    // A model that pumps while it waits flushes often: nothing changed, nothing to do.
    if (retired_ || !pending_) return;
    FlushChanges();
    if (relayout_) Relayout();
}

void DialogWindow::FlushChanges() {
    pending_ = false;
    const unsigned dialogDirty = dialogDirty_;
    dialogDirty_ = 0;
    for (auto& v : views_) {
        if (!v->dirty) continue;
        // The person is ahead of the model while input for the control waits.
        if (host_.InputPending(v->state->hwnd)) {
            pending_ = true;
            continue;
        }
        const unsigned dirty = v->dirty;
        v->dirty = 0;
        Sync(*v, dirty);
    }
    SyncDialog(dialogDirty);
    if (focusDirty_) SyncFocus();
    focusDirty_ = false;
}

void DialogWindow::SyncDialog(unsigned dirty) {
    const WindowState& d = *model_.State();
    if (dirty & Bit(WindowChange::Text)) {
        const wxString title = ToScreen(d.text);
        if (GetTitle() != title) SetTitle(title);
    }
    if ((dirty & Bit(WindowChange::Enabled)) && client_->IsThisEnabled() != d.enabled)
        client_->Enable(d.enabled);
    if (dirty & Bit(WindowChange::Default))
        for (auto& v : views_)
            if (v->state->kind == ControlKind::Button && v->state->id == d.defaultId)
                static_cast<wxButton*>(v->widget)->SetDefault();
    if (dirty & Bit(WindowChange::Iconic)) {
        if (!d.iconic) offScreen_ = false; // restored: a window like any other from now on
        if (!offScreen_ && IsIconized() != d.iconic) Iconize(d.iconic);
    }
    // Input marks every value to be shown again: only a new state is fitted anew.
    if ((dirty & Bit(WindowChange::Zoomed)) && d.zoomed != fittedZoomed_) FitToScreen();
    const bool shown = d.visible && !offScreen_;
    if ((dirty & (Bit(WindowChange::Visible) | Bit(WindowChange::Iconic))) && d.opened && IsShown() != shown)
        Show(shown);
}

void DialogWindow::Sync(View& v, unsigned dirty) {
    const WindowState& w = *v.state;
    wxWindow* widget = v.widget;
    if (!widget) return;
    if (widget->IsThisEnabled() != w.enabled) SyncEnabled(v);
    if (widget->IsShown() != w.visible) widget->Show(w.visible);
    if (dirty & Bit(WindowChange::Items)) SyncItems(v);
    if (dirty & Bit(WindowChange::Font)) SyncFont(v);
    switch (w.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
        SyncLabel(v);
        break;
    case ControlKind::Button:
        if (!v.paintedFace) SyncLabel(v);
        break;
    case ControlKind::CheckBox: {
        auto* box = static_cast<wxCheckBox*>(widget);
        const wxCheckBoxState state = w.check == 1   ? wxCHK_CHECKED
                                      : w.check == 2 ? wxCHK_UNDETERMINED
                                                     : wxCHK_UNCHECKED;
        SyncLabel(v);
        if (box->Get3StateValue() != state) box->Set3StateValue(state);
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = static_cast<wxRadioButton*>(widget);
        SyncLabel(v);
        if (radio->GetValue() != (w.check != 0)) radio->SetValue(w.check != 0);
        break;
    }
    case ControlKind::Edit: {
        auto* edit = static_cast<wxTextCtrl*>(widget);
        if (edit->IsEditable() == w.readOnly) edit->SetEditable(!w.readOnly);
        // GTK caps an entry's limit at 65536 characters; 0 means none.
        if ((dirty & Bit(WindowChange::Limit)) && !(w.style & ES_MULTILINE))
            edit->SetMaxLength(w.limit >= 65536 ? 0 : static_cast<unsigned long>(w.limit));
        SyncEditText(v);
        if (dirty & Bit(WindowChange::Selection)) {
            const bool multi = (w.style & ES_MULTILINE) != 0;
            edit->SetSelection(WidgetOffset(w.text, w.selStart, multi),
                               WidgetOffset(w.text, w.selEnd, multi));
        }
        break;
    }
    case ControlKind::ComboBox:
        SyncSelection(v);
        if (auto* combo = dynamic_cast<wxComboBox*>(widget); combo && combo->GetSelection() == wxNOT_FOUND)
            if (FromScreen(combo->GetValue()) != w.text) combo->ChangeValue(ToScreen(w.text));
        break;
    case ControlKind::ListBox:
        SyncSelection(v);
        break;
    case ControlKind::Progress: {
        auto* gauge = static_cast<wxGauge*>(widget);
        const int lo = std::min(w.lower, w.upper);
        const int range = std::max(std::abs(w.upper - w.lower), 1);
        if (gauge->GetRange() != range) gauge->SetRange(range);
        const int value = std::clamp(w.pos - lo, 0, range);
        if (gauge->GetValue() != value) gauge->SetValue(value);
        break;
    }
    case ControlKind::Tree:
        if (dirty & (Bit(WindowChange::Selection) | Bit(WindowChange::Image))) {
            if (dirty & Bit(WindowChange::Image)) SyncTree(v);
            auto* tree = static_cast<wxTreeCtrl*>(widget);
            auto it = v.items.find(Key(w.selectedItem));
            if (it != v.items.end()) {
                if (tree->GetSelection() != it->second) tree->SelectItem(it->second);
            } else if (tree->GetSelection().IsOk()) {
                tree->UnselectAll();
            }
        }
        break;
    case ControlKind::IpAddress:
        SyncAddress(v);
        break;
    case ControlKind::Link: {
        auto* link = static_cast<wxHyperlinkCtrl*>(widget);
        SyncLabel(v);
        if (!w.url.empty() && link->GetURL() != ToScreen(w.url)) link->SetURL(ToScreen(w.url));
        break;
    }
    case ControlKind::Picture:
        break;
    }
}

// A control greyed while it has the keys (a button during its work) gets them
// back when it is enabled again, unless a person gave them to another meanwhile.
void DialogWindow::SyncEnabled(View& v) {
    const bool enable = v.state->enabled;
    if (!enable && HasFocusInside(*this, *v.widget)) keysTaken_ = &v;
    v.widget->Enable(enable);
    if (!enable || keysTaken_ != &v) return;
    keysTaken_ = nullptr;
    if (!HasFocusInside(*this) && v.widget->IsShown()) FocusInsideWindow(*v.widget);
}

// Labels are compared with what was last set: the toolkit may show them
// changed (a wrapped static text).
void DialogWindow::SyncLabel(View& v) {
    const WindowState& w = *v.state;
    if (v.label == w.text) return;
    v.label = w.text;
    v.measure = relayout_ = true;
    // A link with no text shows its address.
    const bool bareLink = w.kind == ControlKind::Link && w.text.empty();
    const wxString label = ToScreen(bareLink ? w.url : w.text);
    if (w.kind == ControlKind::Button && w.control.height > 2)
        v.widget->SetLabel(WrappedLabel(*v.widget, label, v.widget->GetSize().x - metrics_.buttonPadding.x));
    else if (WrapsLabel(w))
        static_cast<DialogStaticText*>(v.widget)->SetWrappedLabel(label, v.widget->GetSize().x);
    else
        v.widget->SetLabel(label);
}

void DialogWindow::SyncItems(View& v) {
    const WindowState& w = *v.state;
    if (w.kind == ControlKind::Tree) {
        SyncTree(v);
        return;
    }
    auto* list = dynamic_cast<wxItemContainer*>(v.widget);
    if (!list) return;
    wxArrayString items;
    for (const ui::ListItem& item : w.items)
        items.Add(ToScreen(item.text));
    bool same = list->GetCount() == items.size();
    for (unsigned i = 0; same && i < items.size(); ++i)
        same = list->GetString(i) == items[i];
    if (!same) {
        list->Set(items);
        SyncSelection(v);
        v.measure = relayout_ = true;
    }
}

void DialogWindow::SyncSelection(View& v) {
    const WindowState& w = *v.state;
    auto* list = dynamic_cast<wxItemContainer*>(v.widget);
    if (!list) return;
    const int sel = w.curSel >= 0 && w.curSel < static_cast<int>(list->GetCount()) ? w.curSel : wxNOT_FOUND;
    if (auto* box = dynamic_cast<wxListBox*>(v.widget)) {
        if (box->GetSelection() == sel) return;
        if (sel == wxNOT_FOUND)
            box->DeselectAll();
        else
            box->SetSelection(sel);
        return;
    }
    if (auto* choice = dynamic_cast<wxChoice*>(v.widget)) {
        if (choice->GetSelection() != sel) choice->SetSelection(sel);
        return;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(v.widget)) {
        if (combo->GetSelection() != sel) combo->SetSelection(sel);
        if (sel == wxNOT_FOUND && FromScreen(combo->GetValue()) != w.text)
            combo->ChangeValue(ToScreen(w.text));
    }
}

void DialogWindow::SyncTree(View& v) {
    const WindowState& w = *v.state;
    auto* tree = static_cast<wxTreeCtrl*>(v.widget);
    // Keep open what the person opened; the model only knows its own expansions.
    std::set<std::uintptr_t> open;
    for (const auto& [key, id] : v.items)
        if (id.IsOk() && tree->ItemHasChildren(id) && tree->IsExpanded(id)) open.insert(key);
    tree->DeleteAllItems();
    v.items.clear();
    const CImageList* images = w.imageList;
    if (images && images->GetImageCount() > 0) {
        auto* list = new wxImageList(images->Width(), images->Height(), true);
        for (int i = 0; i < images->GetImageCount(); ++i) {
            const auto picture = FindBitmap(images->GetImageResource(i));
            wxImage image = picture ? ToWxImage(*picture) : BlankImage(images->Width(), images->Height());
            image.Rescale(images->Width(), images->Height(), wxIMAGE_QUALITY_NEAREST);
            list->Add(wxBitmap(image));
        }
        tree->AssignImageList(list);
    } else {
        tree->SetImageList(nullptr);
    }
    const int imageCount = images ? images->GetImageCount() : 0;
    auto imageIndex = [&](int index) { return index >= 0 && index < imageCount ? index : -1; };
    const wxTreeItemId root = tree->AddRoot(wxString());
    std::function<void(HTREEITEM, const wxTreeItemId&)> add = [&](HTREEITEM item,
                                                                  const wxTreeItemId& parent) {
        const ui::TreeNode* node = const_cast<WindowState&>(w).Node(item);
        if (!node) return;
        const wxTreeItemId id = tree->AppendItem(parent, ToScreen(node->text), imageIndex(node->image),
                                                 imageIndex(node->selectedImage), new TreeItemHandle(item));
        v.items[Key(item)] = id;
        for (HTREEITEM child : node->children)
            add(child, id);
        if (!node->children.empty() && (node->expanded || open.count(Key(item)))) tree->Expand(id);
    };
    for (HTREEITEM item : w.roots)
        add(item, root);
    auto it = v.items.find(Key(w.selectedItem));
    if (it != v.items.end()) tree->SelectItem(it->second);
}

void DialogWindow::SyncAddress(View& v) {
    // What the person is typing ("192.168.") stays as long as it means the
    // model's address; a field over 255, which the model takes as 255, does not.
    auto* field = static_cast<wxTextCtrl*>(v.widget);
    const std::string shown = FromScreen(field->GetValue());
    std::array<int, 4> fields{-1, -1, -1, -1};
    bool readable = true;
    std::size_t start = 0;
    for (std::size_t i = 0; readable && start <= shown.size(); ++i) {
        std::size_t end = shown.find('.', start);
        if (end == std::string::npos) end = shown.size();
        const std::string part = shown.substr(start, end - start);
        readable = i < 4 && part.size() <= 3 && (part.empty() || std::atoi(part.c_str()) <= 255);
        if (readable && !part.empty()) fields[i] = std::atoi(part.c_str());
        start = end + 1;
    }
    if (readable && fields == v.state->address) return;
    field->ChangeValue(ToScreen(v.state->primary ? v.state->primary->GetWindowText() : std::string()));
    field->SetInsertionPointEnd();
    v.measure = relayout_ = true;
}

void DialogWindow::SyncFont(View& v) {
    const LOGFONT* logFont = v.state->font.Data();
    const std::optional<CanvasFont> font =
        logFont ? std::optional<CanvasFont>(CanvasFontOf(*logFont)) : std::nullopt;
    if (v.font == font) return;
    v.font = font;
    // wxNullFont gives the widget the desktop's font again.
    v.widget->SetFont(font ? ScreenFont(*font) : wxNullFont);
    v.widget->Refresh();
    v.measure = relayout_ = true;
}

void DialogWindow::SyncEditText(View& v) {
    const WindowState& w = *v.state;
    auto* edit = static_cast<wxTextCtrl*>(v.widget);
    const bool multi = (w.style & ES_MULTILINE) != 0;
    const std::string shown = multi ? FromScreenLines(edit->GetValue()) : FromScreen(edit->GetValue());
    if (shown == w.text) return;
    edit->ChangeValue(multi ? ToScreenLines(w.text) : ToScreen(w.text));
    edit->SetInsertionPointEnd();
    v.measure = relayout_ = true;
}

void DialogWindow::SyncFocus() {
    if (offScreen_) return; // the toolkit would bring its window up for it
    CWnd* focus = CWnd::GetFocus();
    const WindowState* w = focus ? focus->State() : nullptr;
    if (!w || w->dialog != &model_) return;
    View* v = Find(w->hwnd);
    if (!v || !v->widget || HasFocusIn(v->widget)) return;
    // wx asks for the keyboard for a window that does not have it: only for the
    // window a person can use, while the program has the keyboard.
    if (HasKeyboard(*this) || (host_.TakesKeys(model_) && MayTakeKeyboard()))
        v->widget->SetFocus();
    else
        FocusInsideWindow(*v->widget);
}

// Paints --------------------------------------------------------------------------------

PaintSurface* DialogWindow::SurfaceOf(const WindowState& window) {
    if (retired_) return nullptr;
    if (window.isDialog) return surface_.get();
    View* v = Find(window.hwnd);
    return v ? v->surface.get() : nullptr;
}

void DialogWindow::Present(const WindowState& window) {
    if (retired_) return;
    if (window.isDialog) {
        // Only what changed is redrawn: a clock ticking on a large dialog does
        // not make the toolkit draw every control again.
        if (surface_->Commit()) client_->RefreshRect(surface_->Changed(), false);
        return;
    }
    View* v = Find(window.hwnd);
    if (!v || !v->surface) return;
    if (window.kind == ControlKind::Button)
        PresentButton(*v);
    else if (v->surface->Commit()) {
        v->widget->RefreshRect(v->surface->Changed(), false);
    }
}

void DialogWindow::PresentButton(View& v) {
    auto* button = static_cast<wxButton*>(v.widget);
    if (!v.surface->Drawn() && !v.paintedFace) return; // never painted on: the plain button stays
    // The painting covers the face, inside the button's frame; its label is in it.
    if (!v.surface->Commit() && v.paintedFace) return;
    button->SetBitmap(v.surface->Shown());
    if (!v.paintedFace) button->SetLabel(wxString());
    v.paintedFace = true;
}

wxSize DialogWindow::ClientSizeOf(const WindowState& window) const {
    if (retired_) return {0, 0};
    if (window.isDialog) return client_->GetClientSize();
    const View* v = Find(window.hwnd);
    if (v && v->surface) return v->surface->Size();
    return v && v->widget ? v->widget->GetSize() : wxSize(0, 0);
}

const PaintSurface* DialogWindow::FaceOf(const WindowState& window) const {
    const View* v = retired_ ? nullptr : Find(window.hwnd);
    return v ? v->surface.get() : nullptr;
}

void DialogWindow::Retire() {
    retired_ = true;
    Hide();
}
