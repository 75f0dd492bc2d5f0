#pragma once
// The model's record of one window: a running dialog or one of its controls.
// Internal to the model; front ends read it through CWnd and the control classes.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Gdi.h"

class CDialog;
class CImageList;
class CWnd;

namespace ui {

struct ListItem {
    std::string text;
    DWORD_PTR data = 0;
};

struct TreeNode {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    DWORD_PTR data = 0;
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
    bool expanded = false;
};

struct Timer {
    std::int64_t period = 0;
    std::int64_t due = 0;
};

constexpr int kDefaultEditLimit = 32767;

struct WindowState {
    HWND hwnd = nullptr;
    bool isDialog = false;
    CDialog* dialog = nullptr;     // the dialog this window belongs to (itself for a dialog)
    WindowState* parent = nullptr; // the dialog's record, for a control
    int id = 0;
    ControlKind kind = ControlKind::Static;
    unsigned style = 0;
    ControlTemplate control;                        // controls only
    const DialogTemplate* dialogTemplate = nullptr; // dialogs only

    std::string text;
    bool enabled = true;
    bool visible = true;
    bool iconic = false;
    bool zoomed = false; // maximised (dialogs); kept while minimised, to come back to
    CFont font; // a copy of the font set on the window; null: the dialog's font

    // Buttons.
    int check = 0;
    // Edits.
    int limit = kDefaultEditLimit;
    int selStart = 0;
    int selEnd = 0;
    int firstVisibleLine = 0;
    bool readOnly = false;
    // Combo and list boxes.
    std::vector<ListItem> items;
    int curSel = -1;
    // Progress bars.
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int step = 10;
    // Trees.
    std::map<std::uintptr_t, TreeNode> nodes;
    std::vector<HTREEITEM> roots;
    HTREEITEM selectedItem = nullptr;
    std::uintptr_t nextItem = 1;
    CImageList* imageList = nullptr;
    // IP address fields: -1 is a blank field.
    std::array<int, 4> address{-1, -1, -1, -1};
    // Picture frames.
    int bitmap = 0;
    // Link controls.
    std::string url;

    // Controls moved by their program (MoveWindow), in the dialog's client
    // pixels; until then a control stands where the front end lays out its template.
    bool moved = false;
    RECT placed{};

    // Any window.
    std::map<UINT_PTR, Timer> timers;
    bool needsPaint = false;

    // Dialogs: controls in template order, and the state of the modal run.
    std::vector<std::unique_ptr<WindowState>> children;
    bool opened = false;
    bool ended = false;
    int lastFocusId = 0;
    int defaultId = 0; // default push button, 0 for none

    // Views: the one GetDlgItem hands out (a bound member, else ownView) and all
    // views to empty when the window goes away.
    std::unique_ptr<CWnd> ownView;
    CWnd* primary = nullptr;
    std::vector<CWnd*> views;

    WindowState* Child(int childId) const;
    TreeNode* Node(HTREEITEM item);
    bool IsEdit() const { return kind == ControlKind::Edit; }
    bool IsList() const { return kind == ControlKind::ComboBox || kind == ControlKind::ListBox; }
    bool IsEditableCombo() const { return kind == ControlKind::ComboBox && (style & 3u) == CBS_DROPDOWN; }
    bool IsFocusable() const;
};

// Selects a tree item and sends TVN_SELCHANGED when the selection changes
// (action TVC_UNKNOWN for the program, TVC_BYMOUSE for the user).
bool SelectTreeItem(WindowState& tree, HTREEITEM item, UINT action);
// The template's text of a new control (a link's markup, an address's fields).
void InitialText(WindowState& w, const std::string& text);
// "a.b.c.d" into four fields; an empty or unreadable field is blank (-1).
std::array<int, 4> ParseIpAddress(const std::string& text);

} // namespace ui
