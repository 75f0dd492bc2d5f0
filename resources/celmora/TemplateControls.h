#pragma once
// Short builders for the controls of a dialog template, by kind, at a grid position.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace template_controls {

using Controls = std::vector<ControlTemplate>;

inline ControlTemplate Static(int id, std::string text, int row, int col, int width, int height = 2) {
    return {id, ControlKind::Static, std::move(text), 0, row, col, width, height};
}
inline ControlTemplate Edit(int id, int row, int col, int width, unsigned style = ES_AUTOHSCROLL) {
    return {id, ControlKind::Edit, "", style, row, col, width, 2};
}
inline ControlTemplate Button(int id, std::string text, int row, int col, int width, unsigned style = 0) {
    return {id, ControlKind::Button, std::move(text), style, row, col, width, 2};
}
inline ControlTemplate Check(int id, std::string text, int row, int col, int width, unsigned style = 0) {
    return {id, ControlKind::CheckBox, std::move(text), style, row, col, width, 2};
}
inline ControlTemplate Combo(int id, int row, int col, int width) {
    return {id, ControlKind::ComboBox, "", CBS_DROPDOWNLIST, row, col, width, 2};
}
inline ControlTemplate Progress(int id, int row, int col, int width) {
    return {id, ControlKind::Progress, "", 0, row, col, width, 1};
}
inline ControlTemplate Group(int id, std::string text, int row, int col, int width, int height) {
    return {id, ControlKind::GroupBox, std::move(text), 0, row, col, width, height};
}
inline ControlTemplate Picture(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Picture, "", 0, row, col, width, height};
}
// A radio button; the first of a group carries WS_GROUP.
inline ControlTemplate Radio(int id, std::string text, int row, int col, int width, bool first = false) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u, row, col, width, 2};
}
// "Access Gtw7 database", id 2501 in every dialog that has it: disabled until the link is IP.
inline ControlTemplate Gateway(int row, int col) {
    return Check(2501, "Access Gtw7 database", row, col, 24, WS_DISABLED);
}

} // namespace template_controls
