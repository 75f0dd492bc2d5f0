#pragma once
// The front end behind the dialog model. The model owns all the state; a
// front end shows it (a real window, a script of a test, or nothing at all),
// answers the questions that need a person (message boxes, file dialogs) and
// hands user input back to the model. One desktop is installed per process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogTemplate.h"

class CDialog;
class CWnd;

// What changed in a window, so that a front end can mirror it.
enum class WindowChange {
    Text, // window text, dialog title, edit text, link text
    Enabled,
    Visible,
    Iconic, // minimised or restored
    Zoomed, // maximised or back to its own size
    Check,
    Items,     // combo box, list box or tree content
    Selection, // current item, edit selection, tree selection
    Range,     // progress range and step
    Position,  // progress position, first visible line of an edit
    Address,   // IP address field
    Image,     // picture frame bitmap, tree image list or item images
    Redraw,    // a control was invalidated: draw its face again
    Limit,     // edit text limit, read-only state
    Focus,
    Default, // default push button
    Font,    // the font of a control's text
    Placement, // a control moved or resized by its program
};

// One user action, aimed at the dialog that is on top. The model ignores
// input for any other window, as Windows disables the owners of a modal dialog.
struct UserInput {
    enum class Kind {
        Click,       // button, check box, radio, link; any control takes the focus
        DoubleClick, // button, list box item (index), tree item (item)
        SetText,     // edit or editable combo box typed over (one change); IP field "a.b.c.d"
        Select,      // combo box or list box item (index)
        SelectTreeItem,
        Focus,
        Enter,
        Escape,
        Close,      // the close box
        SysCommand, // index holds SC_MINIMIZE, SC_RESTORE ...
        Mouse,      // a mouse button on the dialog's own area (mouse), where no control takes it
        Run,        // a function run on the dialog, as a test's step
    };
    struct Mouse {
        UINT message = 0; // WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK
        UINT flags = 0;   // MK_*
        int x = 0;        // in the dialog's client pixels
        int y = 0;
    };
    Kind kind = Kind::Click;
    HWND window = nullptr;
    int controlId = 0;
    std::string text;
    int index = -1;
    HTREEITEM item = nullptr;
    Mouse mouse;
    std::function<void(CDialog&)> run;
};

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT type = MB_OK; // buttons | icon | default button
};

// The buttons of a message box type, left to right; the default answer (first
// button, or the one MB_DEFBUTTONn names); and the English name of an answer.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultAnswer(UINT type);
const char* MessageBoxAnswerName(int answer);

struct FileDialogRequest {
    bool open = true;
    std::string defaultExtension; // without the dot
    std::string fileName;         // initial name; may be a pattern such as "*.TQ8"
    DWORD flags = 0;              // OFN_*
    std::vector<std::pair<std::string, std::string>> filters; // (description, patterns)
    std::string initialFolder;
    std::string title;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // A dialog after its OnInitDialog, about to run its modal loop; and the same
    // dialog when its window goes away. A dialog ended inside OnInitDialog is never
    // opened.
    virtual void DialogOpened(CDialog& dialog) { (void)dialog; }
    virtual void DialogClosed(CDialog& dialog) { (void)dialog; }
    virtual void WindowChanged(CWnd& window, WindowChange change) {
        (void)window;
        (void)change;
    }

    // Size of a window's client area in pixels; the canvas of its paints has it.
    // By default from the template's grid, or for a maximised dialog the work area.
    virtual CanvasPoint ClientSize(const CWnd& window);
    // The screen less its panels, which a maximised dialog's client area fills
    // (this desktop's windows have no frame). Nothing where there is no screen:
    // a maximised dialog keeps its template's size.
    virtual std::optional<CanvasPoint> WorkArea() { return std::nullopt; }
    // The pixels one unit of the templates' grid takes here, across and down. The
    // grid's own unit, kGridUnitPixels, stands for the original's pixels: a
    // desktop with taller widgets stretches its grid, and a size in its pixels
    // divided by the stretch is a size in the original's.
    virtual CanvasPoint GridUnit() { return {kGridUnitPixels, kGridUnitPixels}; }

    // The surface a paint of the window (dialog or control) draws on, and the end
    // of that paint.
    virtual Canvas& BeginPaint(CWnd& target) = 0;
    virtual void EndPaint(CWnd& target, Canvas& canvas) = 0;

    // May be called from any thread (a worker thread may ask the user). A desktop
    // that waits for a person here keeps calling PumpMessage() on the user-interface
    // thread meanwhile, so that timers and posted messages go on, as under a real
    // message box; the model keeps user input away from the dialogs until it returns.
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    virtual void WaitCursor(bool shown) { (void)shown; }

    // The next user action, if one is ready. Called on every pump step.
    virtual std::optional<UserInput> TakeInput() { return std::nullopt; }
    // Waits until input may be ready, a message was posted (Wake), or the process
    // clock's MonotonicMs() reaches dueMs (the next timer). Returns false when no
    // input can ever come: the modal loop then ends its dialog with IDCANCEL.
    virtual bool WaitForInput(std::optional<std::int64_t> dueMs) = 0;
    // A message was posted, maybe from another thread: end a WaitForInput.
    virtual void Wake() {}
    // Whether a person's input arrives only while the user-interface thread looks
    // for it (a window toolkit's event queue): a long wait then has to come back
    // often to keep the windows alive. Otherwise input, posted messages and Wake
    // all end a WaitForInput, which may then last until the next timer is due.
    virtual bool InputNeedsPolling() const { return false; }

    // A dialog used the model wrongly (a data exchange with a missing control, a
    // control member used before it was bound).
    virtual void UsageError(const std::string& what);
};

Desktop& GetDesktop();
// Installs a desktop for the process (nullptr restores the headless default).
// Returns the previous one.
Desktop* SetDesktop(Desktop* desktop);
