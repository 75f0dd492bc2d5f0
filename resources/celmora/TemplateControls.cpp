/*
 * Fills in ControlTemplate records so that a dialog's template need state only what varies from
 * control to control. Each builder fixes the kind, passes on the grid position, and supplies
 * whatever its parameters leave out, such as an empty text or a standard height. The result is
 * plain data returned by value: a caller may still change a field before the dialog is registered.
 */
#include "resources/celmora/TemplateControls.h"

#include <utility>

namespace template_controls {

ControlTemplate Static(int id, std::string text, int row, int col, int width, int height) {
    return {id, ControlKind::Static, std::move(text), 0, row, col, width, height};
}

// The style passed replaces the header's default, it is not added to it: a call with ES_NUMBER
// alone drops ES_AUTOHSCROLL.
ControlTemplate Edit(int id, int row, int col, int width, unsigned style) {
    return {id, ControlKind::Edit, "", style, row, col, width, 2};
}

ControlTemplate Button(int id, std::string text, int row, int col, int width, unsigned style) {
    return {id, ControlKind::Button, std::move(text), style, row, col, width, 2};
}

ControlTemplate Check(int id, std::string text, int row, int col, int width, unsigned style) {
    return {id, ControlKind::CheckBox, std::move(text), style, row, col, width, 2};
}

ControlTemplate Combo(int id, int row, int col, int width) {
    return {id, ControlKind::ComboBox, "", CBS_DROPDOWNLIST, row, col, width, 2};
}

ControlTemplate Progress(int id, int row, int col, int width) {
    return {id, ControlKind::Progress, "", 0, row, col, width, 1};
}

ControlTemplate Group(int id, std::string text, int row, int col, int width, int height) {
    return {id, ControlKind::GroupBox, std::move(text), 0, row, col, width, height};
}

ControlTemplate Picture(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Picture, "", 0, row, col, width, height};
}

// Pass first for the earliest button of a set only: a second WS_GROUP would split the set into two
// independent choices.
ControlTemplate Radio(int id, std::string text, int row, int col, int width, bool first) {
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u, row, col, width, 2};
}

ControlTemplate Gateway(int row, int col) {
    return Check(2501, "Access Gtw7 database", row, col, 24, WS_DISABLED);
}

} // namespace template_controls
