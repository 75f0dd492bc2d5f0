/*
 * Implements the dialog controls as thin views: their data lives in a WindowState, which methods
 * fetch through Live or State, and a null result makes them do nothing or return a neutral or
 * error value. A change is first stored in that state and then reported with ui::Changed, naming
 * what kind of thing changed. Combo and list boxes share the functions of the inner list
 * namespace, and tree items are handles looked up in the window's node map. CImageList is the
 * exception, holding its resource ids itself.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/io/Encoding.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WindowState.h"

using ui::WindowState;

namespace {

constexpr int kErr = -1; // CB_ERR and LB_ERR
constexpr int kLargestEditLimit = 0x7FFFFFFE;

int Lower(char c) {
    // The cast matters: cp1252 letters above 127 can be negative as char, and tolower is undefined
    // for those.
    return std::tolower(static_cast<unsigned char>(c));
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// Combo and list box behaviour, on the window behind either view.
namespace list {

int Count(const WindowState* w) {
    // A missing window counts as -1, which lets Find reject it together with an empty list.
    return w ? static_cast<int>(w->items.size()) : kErr;
}
bool Valid(const WindowState* w, int index) {
    return w && index >= 0 && index < Count(w);
}

bool Sorted(const WindowState& w) {
    return w.kind == ControlKind::ComboBox ? (w.style & CBS_SORT) != 0 : (w.style & LBS_SORT) != 0;
}

void ShowSelectionInEdit(WindowState& w) {
    if (!w.IsEditableCombo()) return;
    // With no valid selection the edit part is emptied.
    std::string text = Valid(&w, w.curSel) ? w.items[static_cast<std::size_t>(w.curSel)].text : std::string();
    if (text == w.text) return;
    w.text = std::move(text);
    ui::Changed(w, WindowChange::Text);
}

int Insert(WindowState* w, int index, const std::string& text) {
    if (!w) return kErr;
    // A negative index appends, and an index equal to the count is accepted as the end. The list's
    // sort style is not consulted here.
    if (index < 0) index = Count(w);
    if (index > Count(w)) return kErr;
    w->items.insert(w->items.begin() + index, ui::ListItem{text, 0});
    // Keeps the selection on the same item: with item 1 selected, inserting at 1 makes it 2. No
    // selection (-1) is below every valid index and stays -1.
    if (w->curSel >= index) ++w->curSel;
    ui::Changed(*w, WindowChange::Items);
    return index;
}

int Add(WindowState* w, const std::string& text) {
    if (!w) return kErr;
    int index = Count(w);
    if (Sorted(*w)) {
        // The binary search relies on the items being in order already, which InsertString can
        // upset. Equal texts go after those present: "b" added to A, B, C lands at index 2.
        auto it = std::upper_bound(
            w->items.begin(), w->items.end(), text,
            [](const std::string& t, const ui::ListItem& item) { return LessNoCase(t, item.text); });
        index = static_cast<int>(it - w->items.begin());
    }
    return Insert(w, index, text);
}

int Delete(WindowState* w, UINT index) {
    // A value too large for int turns negative here and is then refused by Valid.
    const int i = static_cast<int>(index);
    if (!Valid(w, i)) return kErr;
    w->items.erase(w->items.begin() + i);
    // Deleting the selected item leaves no selection; deleting one above it moves the index up
    // with its item, so 3 becomes 2.
    if (w->curSel == i)
        w->curSel = -1;
    else if (w->curSel > i)
        --w->curSel;
    ui::Changed(*w, WindowChange::Items);
    return Count(w);
}

void Reset(WindowState* w) {
    if (!w) return;
    w->items.clear();
    w->curSel = -1;
    ui::Changed(*w, WindowChange::Items);
    if (w->IsEditableCombo()) {
        w->text.clear();
        ui::Changed(*w, WindowChange::Text);
    }
}

int SetCurSel(WindowState* w, int index) {
    if (!w) return kErr;
    // An invalid index, -1 included, clears the selection, and the call then returns kErr even
    // though the clearing worked.
    const int selected = Valid(w, index) ? index : -1;
    if (selected != w->curSel) {
        w->curSel = selected;
        ui::Changed(*w, WindowChange::Selection);
    }
    // Done even when the index did not change, because the edit text may differ from the selected
    // item's text by now.
    ShowSelectionInEdit(*w);
    return w->curSel == -1 ? kErr : index;
}

int GetText(const WindowState* w, int index, std::string& text) {
    // On an error the caller's text is left untouched.
    if (!Valid(w, index)) return kErr;
    text = w->items[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

template <class Match> int Find(const WindowState* w, int startAfter, Match match) {
    const int n = Count(w);
    if (n <= 0) return kErr;
    // The search starts after startAfter, wraps round and looks at startAfter itself last: with 4
    // items and startAfter 2 the order is 3, 0, 1, 2. A startAfter outside the list begins at item
    // 0.
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(w->items[static_cast<std::size_t>(i)].text)) return i;
    }
    return kErr;
}

int FindPrefix(const WindowState* w, int startAfter, const std::string& prefix) {
    return Find(w, startAfter, [&](const std::string& t) { return StartsNoCase(t, prefix); });
}

int FindExact(const WindowState* w, int startAfter, const std::string& text) {
    return Find(w, startAfter, [&](const std::string& t) { return EqualsNoCase(t, text); });
}

int Select(WindowState* w, int startAfter, const std::string& prefix) {
    const int i = FindPrefix(w, startAfter, prefix);
    // When nothing matches, the present selection stays.
    return i == kErr ? kErr : SetCurSel(w, i);
}

int SetData(WindowState* w, int index, DWORD_PTR data) {
    if (!Valid(w, index)) return kErr;
    w->items[static_cast<std::size_t>(index)].data = data;
    return 0;
}

DWORD_PTR GetData(const WindowState* w, int index) {
    // The error value becomes all one bits in the unsigned type, so an item whose data is that
    // same value looks like an error.
    return Valid(w, index) ? w->items[static_cast<std::size_t>(index)].data : static_cast<DWORD_PTR>(kErr);
}

} // namespace list

// Splits at "\n" and drops one "\r" before it. There is one line more than there are "\n":
// "a\r\nb\n" gives "a", "b" and an empty line, and empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

void ClampProgress(WindowState& w) {
    // A range may be given upside down, and std::clamp needs its lower bound first.
    const int lo = std::min(w.lower, w.upper);
    const int hi = std::max(w.lower, w.upper);
    const int pos = std::clamp(w.pos, lo, hi);
    if (pos == w.pos) return;
    w.pos = pos;
    ui::Changed(w, WindowChange::Position);
}

} // namespace

// CStatic ------------------------------------------------------------------------

int CStatic::SetBitmap(int resourceId) {
    WindowState* w = Live("SetBitmap");
    if (!w) return 0;
    const int previous = w->bitmap;
    w->bitmap = resourceId;
    ui::Changed(*w, WindowChange::Image);
    return previous;
}

int CStatic::GetBitmap() const {
    return State() ? State()->bitmap : 0;
}

// CButton ------------------------------------------------------------------------

void CButton::SetCheck(int check) {
    WindowState* w = Live("SetCheck");
    // Setting the same value again reports no change.
    if (!w || w->check == check) return;
    w->check = check;
    ui::Changed(*w, WindowChange::Check);
}

int CButton::GetCheck() const {
    return State() ? State()->check : 0;
}

// CEdit --------------------------------------------------------------------------

void CEdit::SetLimitText(UINT maxChars) {
    WindowState* w = Live("SetLimitText");
    if (!w) return;
    // Zero asks for the largest limit. The comparison is made unsigned, so a huge value is capped
    // instead of turning into a negative int. Text already longer than the new limit is not cut.
    const int limit = maxChars == 0 || maxChars > static_cast<UINT>(kLargestEditLimit) ? kLargestEditLimit
                                                                                      : static_cast<int>(maxChars);
    // Data exchange sets the limit again on every exchange.
    if (limit == w->limit) return;
    w->limit = limit;
    ui::Changed(*w, WindowChange::Limit);
}

UINT CEdit::GetLimitText() const {
    return State() ? static_cast<UINT>(State()->limit) : 0;
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    (void)noScroll;
    WindowState* w = Live("SetSel");
    if (!w) return;
    const int length = static_cast<int>(w->text.size());
    if (start < 0) {
        // A negative start drops the selection and leaves the caret at its old end, pulled back
        // into the text if that has become shorter.
        w->selStart = w->selEnd = std::clamp(w->selEnd, 0, length); // no selection, the caret stays
    } else {
        // A negative end means the end of the text, so (0, -1) selects everything. The two ends
        // may come in either order: in a text of 5 characters (4, 2) selects 2 to 4, and (9, 3)
        // selects 3 to 5.
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
        w->selStart = std::min(start, end);
        w->selEnd = std::max(start, end);
    }
    ui::Changed(*w, WindowChange::Selection);
}

void CEdit::GetSel(int& start, int& end) const {
    start = State() ? State()->selStart : 0;
    end = State() ? State()->selEnd : 0;
}

void CEdit::ReplaceSel(const std::string& text, BOOL canUndo) {
    (void)canUndo;
    WindowState* w = Live("ReplaceSel");
    if (!w) return;
    const int length = static_cast<int>(w->text.size());
    // The text may have become shorter since the selection was set, so both ends are brought
    // inside it before they are used as positions.
    const int start = std::clamp(w->selStart, 0, length);
    const int end = std::clamp(w->selEnd, start, length);
    // The room is the limit less what remains once the selection is gone. With 8 characters, 3 of
    // them selected and a limit of 10, it is 10 - 5 = 5, so a 7-character text is cut to 5. A text
    // already over its limit gives 0 rather than a negative length.
    const int room = std::max(0, w->limit - (length - (end - start)));
    const std::string inserted = text.substr(0, static_cast<std::size_t>(room));
    w->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
    w->selStart = w->selEnd = start + static_cast<int>(inserted.size());
    ui::Changed(*w, WindowChange::Text);
    // The parent hears of the change only after text and caret are in place, so a handler that
    // reads the control sees the new contents. EN_MAXTEXT follows when part of the text was cut.
    ui::NotifyParent(*w, EN_UPDATE);
    ui::NotifyParent(*w, EN_CHANGE);
    if (inserted.size() < text.size()) ui::NotifyParent(*w, EN_MAXTEXT);
}

void CEdit::SetReadOnly(BOOL readOnly) {
    WindowState* w = Live("SetReadOnly");
    if (!w) return;
    w->readOnly = readOnly != FALSE;
    // The read-only state is reported under the same kind of change as the text limit.
    ui::Changed(*w, WindowChange::Limit);
}

int CEdit::GetLineCount() const {
    const WindowState* w = State();
    if (!w) return 0;
    // A single-line edit has one line whatever its text contains.
    if (!(w->style & ES_MULTILINE)) return 1;
    return static_cast<int>(SplitLines(w->text).size());
}

int CEdit::GetLine(int index, std::string& text) const {
    // Cleared first, so that a failed call leaves no old text behind. A result of 0 can therefore
    // mean an empty line as well as a missing one.
    text.clear();
    const WindowState* w = State();
    if (!w || index < 0) return 0;
    const auto lines = SplitLines(w->text);
    if (index >= static_cast<int>(lines.size())) return 0;
    text = lines[static_cast<std::size_t>(index)];
    return static_cast<int>(text.size());
}

int CEdit::GetFirstVisibleLine() const {
    return State() ? State()->firstVisibleLine : 0;
}

void CEdit::LineScroll(int lines, int chars) {
    (void)chars;
    WindowState* w = Live("LineScroll");
    if (!w || !(w->style & ES_MULTILINE)) return;
    const int last = GetLineCount() - 1;
    w->firstVisibleLine = std::clamp(w->firstVisibleLine + lines, 0, std::max(last, 0));
    ui::Changed(*w, WindowChange::Position);
}

// Combo and list boxes ---------------------------------------------------------

namespace ui {

int ListControl::AddString(const std::string& text) {
    // The list methods below pass the window to the shared functions, null included, and those do
    // the checking. The name given to Live is that of the calling method.
    return list::Add(Live("AddString"), text);
}
int ListControl::InsertString(int index, const std::string& text) {
    return list::Insert(Live("InsertString"), index, text);
}
int ListControl::DeleteString(UINT index) {
    return list::Delete(Live("DeleteString"), index);
}
void ListControl::ResetContent() {
    list::Reset(Live("ResetContent"));
}
int ListControl::GetCount() const {
    return list::Count(State());
}
int ListControl::SetCurSel(int index) {
    return list::SetCurSel(Live("SetCurSel"), index);
}
int ListControl::GetCurSel() const {
    // -1 stands both for no selection and for no window.
    return State() ? State()->curSel : kErr;
}
int ListControl::ItemText(int index, std::string& text) const {
    return list::GetText(State(), index, text);
}
int ListControl::FindString(int startAfter, const std::string& prefix) const {
    return list::FindPrefix(State(), startAfter, prefix);
}
int ListControl::FindStringExact(int startAfter, const std::string& text) const {
    return list::FindExact(State(), startAfter, text);
}
int ListControl::SelectString(int startAfter, const std::string& prefix) {
    return list::Select(Live("SelectString"), startAfter, prefix);
}
int ListControl::SetItemData(int index, DWORD_PTR data) {
    return list::SetData(Live("SetItemData"), index, data);
}
DWORD_PTR ListControl::GetItemData(int index) const {
    return list::GetData(State(), index);
}

} // namespace ui

std::string CComboBox::GetLBText(int index) const {
    std::string text;
    // The result is not checked: for an invalid index the text stays empty. GetLBTextLen tells the
    // cases apart, with -1 for the invalid index and 0 for an empty item.
    ItemText(index, text);
    return text;
}

int CComboBox::GetLBTextLen(int index) const {
    std::string text;
    return ItemText(index, text);
}

std::string CListBox::GetText(int index) const {
    std::string text;
    // As in the combo box, an invalid index gives an empty string here and -1 from GetTextLen.
    ItemText(index, text);
    return text;
}

int CListBox::GetTextLen(int index) const {
    std::string text;
    return ItemText(index, text);
}

// CProgressCtrl ------------------------------------------------------------------

void CProgressCtrl::SetRange(short lower, short upper) {
    SetRange32(lower, upper);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    WindowState* w = Live("SetRange");
    if (!w) return;
    w->lower = lower;
    w->upper = upper;
    ui::Changed(*w, WindowChange::Range);
    // The new range may leave the old position outside it, so the position is clamped after both
    // bounds are stored.
    ClampProgress(*w);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = State() ? State()->lower : 0;
    upper = State() ? State()->upper : 0;
}

int CProgressCtrl::SetPos(int pos) {
    WindowState* w = Live("SetPos");
    if (!w) return 0;
    const int previous = w->pos;
    w->pos = pos;
    ui::Changed(*w, WindowChange::Position);
    // A position outside the range ends at the nearer bound: 150 in a range of 0 to 100 becomes
    // 100, with a second position report. The returned value is the position before the call.
    ClampProgress(*w);
    return previous;
}

int CProgressCtrl::GetPos() const {
    return State() ? State()->pos : 0;
}

int CProgressCtrl::OffsetPos(int delta) {
    // Returns the position before the move, as SetPos does.
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step) {
    WindowState* w = Live("SetStep");
    if (!w) return 0;
    const int previous = w->step;
    w->step = step;
    ui::Changed(*w, WindowChange::Range);
    return previous;
}

int CProgressCtrl::StepIt() {
    WindowState* w = Live("StepIt");
    if (!w) return 0;
    const int previous = w->pos;
    const int span = w->upper - w->lower;
    int pos = w->pos + w->step;
    // A step past the end wraps round instead of stopping. In a range of 0 to 100, 95 plus a step
    // of 10 gives 105 and then 5; landing exactly on the upper bound does not wrap. The span must
    // be positive for the remainder, so an empty or reversed range is left to the clamp below.
    if (span > 0 && pos > w->upper) pos = (pos - w->lower) % span + w->lower;
    // The same for a negative step: 5 less 10 gives -5, whose remainder stays -5, and adding the
    // upper bound of 100 makes 95.
    if (span > 0 && pos < w->lower) pos = (pos - w->lower) % span + w->upper;
    w->pos = pos;
    ui::Changed(*w, WindowChange::Position);
    ClampProgress(*w);
    return previous;
}

// CImageList ---------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    (void)flags;
    (void)grow;
    cx_ = cx;
    cy_ = cy;
    images_.clear();
    // A negative count would become a huge size after the cast, so it is raised to 0 first.
    images_.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    return TRUE;
}

int CImageList::Add(int resourceId) {
    images_.push_back(resourceId);
    // The index of the new image, which tree items use to refer to it.
    return static_cast<int>(images_.size()) - 1;
}

int CImageList::GetImageResource(int index) const {
    return index >= 0 && index < GetImageCount() ? images_[static_cast<std::size_t>(index)] : 0;
}

BOOL CImageList::DeleteImageList() {
    images_.clear();
    return TRUE;
}

// CTreeCtrl ----------------------------------------------------------------------

namespace {

std::uintptr_t ItemKey(HTREEITEM item) {
    return reinterpret_cast<std::uintptr_t>(item);
}

std::vector<HTREEITEM>* Siblings(WindowState& w, HTREEITEM parent) {
    // Top-level items have a null parent and are kept in the window's own list. For a parent that
    // no longer exists the result is null.
    if (!parent) return &w.roots;
    ui::TreeNode* node = w.Node(parent);
    return node ? &node->children : nullptr;
}

void RemoveSubtree(WindowState& w, HTREEITEM item) {
    ui::TreeNode* node = w.Node(item);
    if (!node) return;
    // Works on a copy of the list, so the loop does not depend on the node while the recursion
    // erases others from the map.
    const std::vector<HTREEITEM> children = node->children;
    for (HTREEITEM child : children)
        RemoveSubtree(w, child);
    // The selection must not keep the handle of an erased item. The caller has to take the top
    // item out of its parent's list, as this function erases nodes only.
    if (w.selectedItem == item) w.selectedItem = nullptr;
    w.nodes.erase(ItemKey(item));
}

} // namespace

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(text, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    WindowState* w = Live("InsertItem");
    if (!w) return nullptr;
    // Stored as null, so that top-level items have one form of parent throughout.
    if (parent == TVI_ROOT) parent = nullptr;
    std::vector<HTREEITEM>* siblings = Siblings(*w, parent);
    if (!siblings) return nullptr;
    // The default is the end, which also serves when `after` is not among these siblings.
    auto position = siblings->end();
    if (after == TVI_FIRST) {
        position = siblings->begin();
    } else if (after == TVI_SORT) {
        // Goes before the first sibling that sorts after it, so equal texts keep their order of
        // insertion. This needs each handle in the list to have its node in the map.
        position = std::find_if(siblings->begin(), siblings->end(),
                                [&](HTREEITEM s) { return LessNoCase(text, w->Node(s)->text); });
    } else if (after != TVI_LAST) {
        auto it = std::find(siblings->begin(), siblings->end(), after);
        if (it != siblings->end()) position = it + 1;
    }
    // Handles are numbers from a counter that deletions do not turn back, so a handle kept from a
    // deleted item does not come to mean a newer one.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(w->nextItem++);
    siblings->insert(position, item);
    ui::TreeNode node;
    node.text = text;
    node.image = image;
    node.selectedImage = selectedImage;
    node.parent = parent;
    w->nodes[ItemKey(item)] = std::move(node);
    ui::Changed(*w, WindowChange::Items);
    return item;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    // A null item clears the whole tree, just as TVI_ROOT does, so a caller with a failed lookup
    // in hand must check it first.
    if (item == TVI_ROOT || item == nullptr) return DeleteAllItems();
    WindowState* w = Live("DeleteItem");
    ui::TreeNode* node = w ? w->Node(item) : nullptr;
    if (!node) return FALSE;
    std::vector<HTREEITEM>* siblings = Siblings(*w, node->parent);
    // Unlinked from its siblings before the subtree goes, because the node that names the parent
    // is erased by RemoveSubtree.
    siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
    RemoveSubtree(*w, item);
    ui::Changed(*w, WindowChange::Items);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    WindowState* w = Live("DeleteAllItems");
    if (!w) return FALSE;
    w->nodes.clear();
    w->roots.clear();
    w->selectedItem = nullptr;
    ui::Changed(*w, WindowChange::Items);
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    return State() ? static_cast<UINT>(State()->nodes.size()) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return State() ? State()->selectedItem : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    WindowState* w = Live("SelectItem");
    // The cause passed on is TVC_UNKNOWN, the code for a selection made neither by mouse nor by
    // keyboard.
    return w && ui::SelectTreeItem(*w, item, TVC_UNKNOWN) ? TRUE : FALSE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    const ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    return node ? node->text : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
    WindowState* w = Live("SetItemText");
    ui::TreeNode* node = w ? w->Node(item) : nullptr;
    if (!node) return FALSE;
    node->text = text;
    ui::Changed(*w, WindowChange::Items);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    const ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    // For an unknown item both output values stay as the caller left them.
    if (!node) return FALSE;
    image = node->image;
    selectedImage = node->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    WindowState* w = Live("SetItemImage");
    ui::TreeNode* node = w ? w->Node(item) : nullptr;
    if (!node) return FALSE;
    node->image = image;
    node->selectedImage = selectedImage;
    ui::Changed(*w, WindowChange::Image);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    const ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    // An unknown item gives 0, the same as an item whose data is 0.
    return node ? node->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    if (!node) return FALSE;
    // No change is reported for the data, unlike the item's text and images.
    node->data = data;
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    WindowState* w = Live("Expand");
    ui::TreeNode* node = w ? w->Node(item) : nullptr;
    if (!node) return FALSE;
    // Toggle is tested first. Otherwise the two low bits decide, so further flags in the code are
    // ignored: TVE_EXPAND opens the item and other values close it.
    const bool expanded = code == TVE_TOGGLE ? !node->expanded : (code & 0x3u) == TVE_EXPAND;
    if (expanded != node->expanded) {
        node->expanded = expanded;
        ui::Changed(*w, WindowChange::Items);
    }
    // TRUE says that the item exists, even if it was already in the wanted state.
    return TRUE;
}

BOOL CTreeCtrl::IsExpanded(HTREEITEM item) const {
    const ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    return node && node->expanded ? TRUE : FALSE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    // Follows GetChildItem, so for null or TVI_ROOT it tells whether the tree has items at all.
    return GetChildItem(item) ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return State() && !State()->roots.empty() ? State()->roots.front() : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    WindowState* w = State();
    if (!w) return nullptr;
    // The children of the root are the top-level items, and the first of them is returned.
    if (item == TVI_ROOT || item == nullptr) return GetRootItem();
    const ui::TreeNode* node = w->Node(item);
    return node && !node->children.empty() ? node->children.front() : nullptr;
}

namespace {
HTREEITEM Neighbour(WindowState* w, HTREEITEM item, int step) {
    const ui::TreeNode* node = w ? w->Node(item) : nullptr;
    if (!node) return nullptr;
    const std::vector<HTREEITEM>* siblings = Siblings(*w, node->parent);
    auto it = std::find(siblings->begin(), siblings->end(), item);
    // The step is applied to the item's place among its siblings, found by a linear search. Before
    // the first or after the last there is no neighbour, and the result is null.
    const auto index = (it - siblings->begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(siblings->size())) return nullptr;
    return (*siblings)[static_cast<std::size_t>(index)];
}
} // namespace

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    return Neighbour(State(), item, +1);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    return Neighbour(State(), item, -1);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    const ui::TreeNode* node = State() ? State()->Node(item) : nullptr;
    // Null for a top-level item as well as for an unknown one.
    return node ? node->parent : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    // The root and caret codes ignore the item. Codes not listed here give null.
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(item);
    case TVGN_PARENT:
        return GetParentItem(item);
    case TVGN_CHILD:
        return GetChildItem(item);
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return nullptr;
    }
}

CImageList* CTreeCtrl::SetImageList(CImageList* imageList, int type) {
    (void)type;
    WindowState* w = Live("SetImageList");
    if (!w) return nullptr;
    CImageList* previous = w->imageList;
    // Only the pointer is kept, so the list must live as long as the window uses it. The type is
    // ignored: there is one list per tree, and setting another kind replaces it.
    w->imageList = imageList;
    ui::Changed(*w, WindowChange::Image);
    return previous;
}

CImageList* CTreeCtrl::GetImageList(int type) const {
    (void)type;
    return State() ? State()->imageList : nullptr;
}

// CIPAddressCtrl -----------------------------------------------------------------

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
    WindowState* w = Live("SetAddress");
    if (!w) return;
    w->address = {f0, f1, f2, f3};
    ui::Changed(*w, WindowChange::Address);
}

void CIPAddressCtrl::SetAddress(DWORD address) {
    // The highest byte is the first field: 0x01020304 sets 1, 2, 3, 4.
    SetAddress(static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16),
               static_cast<BYTE>(address >> 8), static_cast<BYTE>(address));
}

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
    // A blank field is held as -1, which a BYTE could not express; without a window all four count
    // as blank.
    const std::array<int, 4> a = State() ? State()->address : std::array<int, 4>{-1, -1, -1, -1};
    BYTE* out[4] = {&f0, &f1, &f2, &f3};
    int filled = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        *out[i] = static_cast<BYTE>(a[i] < 0 ? 0 : a[i]);
        if (a[i] >= 0) ++filled;
    }
    // Blank fields are handed out as 0, so only this count shows that some were not filled in.
    return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    BYTE f[4];
    const int filled = GetAddress(f[0], f[1], f[2], f[3]);
    // Widened to DWORD before shifting, because a BYTE is promoted to int and a first field of 128
    // or more would reach its sign bit.
    address = (DWORD{f[0]} << 24) | (DWORD{f[1]} << 16) | (DWORD{f[2]} << 8) | DWORD{f[3]};
    return filled;
}

void CIPAddressCtrl::ClearAddress() {
    WindowState* w = Live("ClearAddress");
    if (!w) return;
    w->address = {-1, -1, -1, -1};
    ui::Changed(*w, WindowChange::Address);
}

BOOL CIPAddressCtrl::IsBlank() const {
    const WindowState* w = State();
    if (!w) return TRUE;
    // One filled field is enough to make the address not blank, even if it holds 0.
    return std::all_of(w->address.begin(), w->address.end(), [](int f) { return f < 0; }) ? TRUE : FALSE;
}

// CLinkCtrl ----------------------------------------------------------------------

BOOL CLinkCtrl::SetItemUrl(int item, const std::string& url) {
    WindowState* w = Live("SetItemUrl");
    // The control holds a single link, so 0 is the one valid item.
    if (!w || item != 0) return FALSE;
    w->url = url;
    ui::Changed(*w, WindowChange::Text);
    return TRUE;
}

BOOL CLinkCtrl::GetItemUrl(int item, std::string& url) const {
    // On failure the caller's string is not changed.
    if (!State() || item != 0) return FALSE;
    url = State()->url;
    return TRUE;
}
