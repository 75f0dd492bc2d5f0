#pragma once
// Dialog templates: what the resource editor held for each dialog (title,
// controls with kind, default text and style) plus a simple grid position that
// the front ends lay out. Each program registers its table at start-up; tests
// register their own.

#include <string>
#include <vector>

#include "platform/ui/Afx.h"

enum class ControlKind {
    Static,
    Edit,
    Button,      // push button; BS_DEFPUSHBUTTON marks the default one
    CheckBox,    // toggles itself when clicked
    RadioButton, // checks itself and clears the rest of its group when clicked
    ComboBox,    // drop-down list, or drop-down with an edit part (CBS_DROPDOWN)
    ListBox,
    Progress,
    GroupBox,
    Tree,
    IpAddress,
    Picture, // a paint target
    Link,    // text with an address; a click notifies the dialog
};

// Controls are shown unless their template style carries TS_HIDDEN (the resource
// compiler added WS_VISIBLE by default, so templates rarely need to say it).
constexpr unsigned TS_HIDDEN = 0x20000000u; // the bit of WS_MINIMIZE, which means nothing for a control

// Suggested size of one grid unit in pixels; the scripted front end sizes its
// canvases with it.
constexpr int kGridUnitPixels = 8;

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;   // default text (Windows-1252); a link's may hold <a href="...">...</a>
    unsigned style = 0; // WS_DISABLED, WS_GROUP, ES_*, BS_*, CBS_*, TS_HIDDEN ...
    int row = 0;
    int col = 0;
    int width = 10;
    int height = 2;
};

struct DialogTemplate {
    int id = 0;
    std::string title;
    std::vector<ControlTemplate> controls; // in tab order: radio groups follow it
    int width = 0;                         // grid units; 0 means "wide enough for the controls"
    int height = 0;
};

// Registers (or replaces) the template with the same id.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
void RegisterDialogTemplates(const std::vector<DialogTemplate>& table);
const DialogTemplate* FindDialogTemplate(int id);
// The ids of every registered template, in order.
std::vector<int> DialogTemplateIds();
void UnregisterDialogTemplate(int id);

// Client size of a dialog or one control in pixels, from the grid.
struct GridSize {
    int width = 0;
    int height = 0;
};
GridSize DialogClientPixels(const DialogTemplate& dialogTemplate);
GridSize ControlPixels(const ControlTemplate& control);
