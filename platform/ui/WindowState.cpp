/*
 * Looks up a dialog's controls and a tree's nodes, decides what can take the focus, changes a
 * tree's selection and parses IP address text. A selection change updates the record first and
 * then notifies the dialog.
 */
#include "platform/ui/WindowState.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Controls.h"
#include "platform/ui/Runtime.h"

namespace ui {

WindowState* WindowState::Child(int childId) const {
    for (const auto& child : children)
        if (child->id == childId) return child.get();
    return nullptr;
}

TreeNode* WindowState::Node(HTREEITEM item) {
    // The handle serves only as a key into nodes and is not dereferenced.
    auto it = nodes.find(reinterpret_cast<std::uintptr_t>(item));
    return it == nodes.end() ? nullptr : &it->second;
}

bool WindowState::IsFocusable() const {
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Progress:
    case ControlKind::Picture:
        return false;
    default:
        return !isDialog;
    }
}

bool SelectTreeItem(WindowState& tree, HTREEITEM item, UINT action) {
    // A null item passes and clears the selection; an unknown one leaves it untouched.
    if (item && !tree.Node(item)) return false;
    if (tree.selectedItem == item) return true;
    NMTREEVIEW nm;
    nm.hdr = {tree.hwnd, static_cast<UINT_PTR>(tree.id), TVN_SELCHANGED};
    nm.action = action;
    nm.itemOld.hItem = tree.selectedItem;
    nm.itemNew.hItem = item;
    if (const TreeNode* node = tree.Node(tree.selectedItem))
        nm.itemOld.lParam = static_cast<LPARAM>(node->data);
    if (const TreeNode* node = tree.Node(item)) nm.itemNew.lParam = static_cast<LPARAM>(node->data);
    // Set after the old item is copied into nm and before the notification, so a handler that
    // reads the selection sees the new item.
    tree.selectedItem = item;
    Changed(tree, WindowChange::Selection);
    NotifyParent(tree, nm.hdr);
    return true;
}

std::array<int, 4> ParseIpAddress(const std::string& text) {
    std::array<int, 4> fields{-1, -1, -1, -1};
    std::size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        std::size_t end = text.find('.', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        // "10.300..7" gives 10, 255, -1, 7, and "1.2" leaves the last two fields at -1. The
        // three-digit limit also keeps atoi within range.
        if (!part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string::npos)
            fields[static_cast<std::size_t>(i)] = std::min(std::atoi(part.c_str()), 255);
        start = end + 1;
    }
    return fields;
}

} // namespace ui
