#pragma once
// The real window of one running model dialog: a wxDialog whose client area and
// controls are built from the dialog's template. The model owns every value: a
// person's input goes to the desktop as the model's user actions, and what the
// model changes is mirrored onto the widgets when the desktop flushes.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>
#include <wx/treectrl.h>

#include "platform/gui/GridLayout.h"
#include "platform/gui/WxCanvas.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/WindowState.h"

class wxTextCtrl;

// The grid units of the desktop's font and theme.
GridMetrics MeasureGrid(wxWindow* parent);

// The work area of the screen that shows `on` (none: the first screen); and that
// less the window manager's frame of `framed`, as far as it is known (none: no frame).
wxRect WorkAreaOf(const wxWindow* on);
// Where a top-level window's frame stands on the screen, as the X server has it
// once the window is shown (before: where it is to be placed). wx's own position
// of a framed window may be that of its client area, while a move places the frame.
wxRect FrameOnScreen(const wxWindow* window);
wxSize RoomOnScreen(const wxWindow* on, const wxWindow* framed);
// The client area of a maximised dialog: the room the screen's work area leaves
// inside the window's frame, or more where its layout needs more (it scrolls).
wxSize MaximisedClientSize(wxSize laidOut, wxSize room);
// Where a window's frame stands centred on `around` (its owner's frame, or the
// work area), and that place moved as little as keeps the frame wholly in `area`.
wxPoint CentredOn(const wxRect& frame, const wxRect& around);
wxPoint WhollyIn(const wxRect& frame, const wxRect& area);

// A native dialog of the toolkit's own (a message box, the file chooser), which
// wx neither sizes nor moves: once it is on the screen it is made no larger than
// the room the screen leaves it, centred on its owner the first time and kept
// wholly on the screen, as the dialogs' own windows are. Keep is called while it
// runs.
class NativePlacement {
public:
    explicit NativePlacement(const wxWindow* owner) : owner_(owner) {}
    void Keep(wxWindow& native);

private:
    const wxWindow* owner_;
    bool placed_ = false;
    wxSize placedSize_; // its frame's size when it was last placed
    wxSize asked_;      // the size last asked for
};

// What a dialog window hands back to the desktop.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void Queue(UserInput input, HWND control) = 0;
    virtual bool InputPending(HWND control) const = 0;
    virtual bool Mirroring() const = 0; // widgets are being set from the model: not a person's input
    // A window takes keys only while its dialog is the one a person can use: not
    // while a dialog or a question of its own is open over it (where the pointer,
    // not the window on top, chooses which window a key reaches).
    virtual bool TakesKeys(const CDialog& dialog) const = 0;
    virtual void OpenLink(const std::string& url) = 0;
};

// What paints of one window (the dialog, a picture frame, a push button) have
// drawn, kept so that the screen can show it again at any time, as the window
// would have it on Windows. Paints may nest; they share one canvas. A paint only
// notes its steps; they are drawn when the surface is committed, and then only
// when they differ from the steps the screen shows: a polling tick repainting an
// unchanged panel costs neither drawing nor the screen anything. Steps painted
// over what the screen shows, without the face being cleared first (a client
// context drawing on every tick), are drawn on top of it alone and then kept as
// part of that picture, so that the steps never pile up.
class PaintSurface {
public:
    PaintSurface(wxSize size, wxColour base);
    ~PaintSurface();
    Canvas& Begin();
    bool End(); // true when the last open paint ended
    // Back to the window's own face: its colour, a button's label, a frame's picture.
    void Clear(const wxString& label = {});
    void SetPicture(int resourceId) { picture_ = resourceId; }
    // Takes what was drawn for the screen; false when the screen already shows it.
    bool Commit();
    // Where the last commit that took a new drawing changed what the screen shows.
    wxRect Changed() const { return changed_; }
    const wxBitmap& Shown() const;
    // A part of what the screen shows, for a redraw of that part alone.
    wxBitmap ShownPart(const wxRect& area) const;
    // How many pixels were made into a bitmap for the screen since the surface was made.
    std::size_t PixelsConverted() const { return pixelsConverted_; }
    // The screen shows the bare face colour: nothing to copy to it.
    bool FaceOnly() const { return faceOnly_; }
    const wxImage& ShownImage() const { return shownImage_; }
    // Where the screen's face has pictures drawn (empty: none), to be checked
    // against the face's size.
    wxRect Pictures() const;
    wxSize Size() const { return size_; }
    bool Drawn() const { return drawn_; } // a paint ended since the last Clear
    bool IsOpen() const { return open_ > 0; }
    // How many steps the face keeps besides the drawing it shows (they never pile up).
    std::size_t StepsKept() const { return steps_.drawn.size() + (shownSteps_ ? shownSteps_->drawn.size() : 0); }
    // How many steps the last commit drew: a step repeated on top of the one it
    // drew last time, where nothing else touches its pixels, is not drawn again.
    std::size_t StepsDrawn() const { return stepsDrawn_; }
    // A new size, blank: the window's owner paints it again.
    void Resize(wxSize size);

private:
    void Render();

    // How the face came about since it was last cleared; the same steps again
    // give the same pixels.
    struct Steps {
        wxString label;
        int picture = 0;
        unsigned pictures = 0; // the picture registry's generation
        // The steps already drawn into the backing, kept as that drawing: 0 none,
        // else which drawing (a number never used twice).
        std::uint64_t beneath = 0;
        std::vector<DrawOp> drawn;
        bool operator==(const Steps&) const = default;
    };

    // Draws the steps that do not repeat the last ones drawn on top; where they
    // changed the backing, when that is known.
    std::optional<wxRect> RenderOnTop(const std::vector<DrawOp>& drawn);
    // The backing's drawing context, kept from commit to commit.
    wxMemoryDC& Drawing();
    // The backing's pixels in `area`, as the context drew them.
    wxImage Read(const wxRect& area);
    std::optional<wxImage> ReadBack(const wxRect& area);
    WxCanvas& DrawingCanvas();
    // The steps the screen shows, with later ones added on top of them alone.
    bool ExtendsShown() const;

    wxSize size_;
    wxColour base_;
    wxBitmap backing_;
    wxImage shownImage_;
    // Made afresh from shownImage_ when it is asked for (the backing's own caches
    // may lag behind it): a tick that changed a few pixels converts only those.
    mutable wxBitmap shown_;
    mutable bool shownStale_ = true;
    mutable std::size_t pixelsConverted_ = 0;
    wxRect changed_;
    int picture_ = 0;
    int open_ = 0;
    bool drawn_ = false;
    bool touched_ = false; // the steps changed since the last commit
    bool faceOnly_ = false;
    Steps steps_;
    std::optional<Steps> shownSteps_;
    std::uint64_t drawings_ = 0; // numbers the drawings kept in the backing
    wxRect shownPictures_;       // where the shown face has pictures drawn
    std::vector<DrawOp> lastOnTop_; // the steps drawn last, on top of all else
    std::size_t stepsDrawn_ = 0;
    std::unique_ptr<wxMemoryDC> drawing_;
    std::unique_ptr<WxCanvas> drawingCanvas_;
    wxBitmap measureBitmap_{1, 1};
    std::unique_ptr<wxMemoryDC> measure_; // texts are measured here while a paint notes its steps
    std::unique_ptr<WxCanvas> canvas_;
};

class DialogWindow : public wxDialog {
public:
    DialogWindow(CDialog& model, wxWindow* owner, DialogHost& host, const GridMetrics& metrics);
    ~DialogWindow() override;

    CDialog& Model() const { return model_; }
    // A change the model reported: redraws happen at once (a paint follows), the
    // rest waits for Flush.
    void Changed(const ui::WindowState& window, WindowChange change);
    void MarkAllValues(); // after input: whatever the model did with it, show its values
    void Flush();
    // The model's dialog is gone: no handler may touch it any more.
    void Retire();
    // Before it is first shown: centred on its owner, wholly on the screen.
    void PlaceAtOpening();

    PaintSurface* SurfaceOf(const ui::WindowState& window);
    void Present(const ui::WindowState& window); // show a surface after a paint
    wxSize ClientSizeOf(const ui::WindowState& window) const;
    // The face a control's paints show on, and where pictures were drawn on it.
    const PaintSurface* FaceOf(const ui::WindowState& window) const;
    wxWindow* WidgetOf(int controlId) const;
    // Every control with the widget that shows it, in the template's order.
    std::vector<std::pair<const ui::WindowState*, wxWindow*>> Controls() const;
    wxWindow* ClientArea() const { return client_; }
    // The toolkit has drawn the client area on the screen at least once.
    bool Drawn() const { return drawn_; }

private:
    struct View {
        const ui::WindowState* state = nullptr;
        std::size_t index = 0; // of its control in the template
        wxWindow* widget = nullptr;
        std::unique_ptr<PaintSurface> surface;
        std::string label;              // the text last shown as the widget's label
        std::optional<CanvasFont> font; // the model's font last set on the widget
        bool paintedFace = false;       // a push button shows its painting instead of its label
        wxSize need;                    // what its text needs (GridLayout::Need)
        bool measure = true;            // its text changed since need was measured
        std::map<std::uintptr_t, wxTreeItemId> items;
        wxTreeItemId pressed;
        bool pressedWasSelected = false;
        unsigned dirty = 0;
    };

    void Build();
    void Create(View& v);
    wxSize Needs(View& v) const;
    void Relayout();
    void Place(View& v);
    wxRect RectOf(const View& v) const; // where its program moved it, else its cells
    void FitToScreen();
    wxRect WorkArea() const;
    wxSize Room() const;
    wxSize ContentSize() const; // the client area: its layout's, or more when maximised
    void PlaceOnScreen();
    void CreateWidget(View& v, const wxRect& r);
    void Bind(View& v);
    void BindFocus(View& v, wxWindow* window);
    void BindMouse(wxWindow* window);
    void Send(UserInput::Kind kind, const View* v, std::string text = {}, int index = -1,
              HTREEITEM item = nullptr);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIconize(wxIconizeEvent& event);

    void FlushChanges();
    void SyncDialog(unsigned dirty);
    void Sync(View& v, unsigned dirty);
    void SyncEnabled(View& v);
    void SyncLabel(View& v);
    void SyncItems(View& v);
    void SyncTree(View& v);
    void SyncSelection(View& v);
    void SyncEditText(View& v);
    void SyncAddress(View& v);
    void SyncFont(View& v);
    void SyncFocus();
    void PresentButton(View& v);

    View* Find(HWND hwnd);
    const View* Find(HWND hwnd) const;

    CDialog& model_;
    DialogHost& host_;
    GridMetrics metrics_;
    std::unique_ptr<GridLayout> layout_;
    bool relayout_ = false;             // a text changed: the layout may need to grow
    wxScrolledWindow* frame_ = nullptr; // scrolls the client area where the screen is too small
    wxWindow* client_ = nullptr;
    std::unique_ptr<PaintSurface> surface_; // the dialog's own paints
    std::vector<std::unique_ptr<View>> views_;
    unsigned dialogDirty_ = 0;
    bool focusDirty_ = false;
    View* keysTaken_ = nullptr; // greyed while it had the keys
    bool pending_ = false; // some change waits for Flush
    bool retired_ = false;
    // A dialog that opens minimised works unattended: its window stays off the
    // screen until the dialog is restored (without a window manager nothing could
    // keep it as an icon, and the toolkit brings up a window to focus in it).
    bool offScreen_ = false;
    bool shown_ = false;     // placed on the screen once: it keeps its place from then on
    bool framed_ = false;    // seen in the window manager's frame (or on the screen without one)
    wxPoint placedAt_;       // where its frame was put when it was last placed
    wxPoint movedFrom_;      // and where it stood then
    bool centreOnGrowth_ = false; // grown where it was put: centred again at its new size
    bool fittedZoomed_ = false; // maximised when it was last fitted to the screen
    wxSize placedSize_;         // its frame's size when it was last placed on the screen
    bool placeDeferred_ = false; // a placement waits for the window manager to frame the window
    bool drawn_ = false;
    wxSize decorations_;     // the window manager's frame when the window was last fitted
};
