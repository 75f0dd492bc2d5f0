#pragma once
// Short builders for the controls of a dialog template, by kind, at a grid position.
// Defined in TemplateControls.cpp, not inline: GCC 12 at -O2 takes a control built
// from a long literal and moved into a table for an out-of-bounds copy (a false
// -Warray-bounds) when it sees the literal's length.

#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace template_controls {

using Controls = std::vector<ControlTemplate>;

ControlTemplate Static(int id, std::string text, int row, int col, int width, int height = 2);
ControlTemplate Edit(int id, int row, int col, int width, unsigned style = ES_AUTOHSCROLL);
ControlTemplate Button(int id, std::string text, int row, int col, int width, unsigned style = 0);
ControlTemplate Check(int id, std::string text, int row, int col, int width, unsigned style = 0);
ControlTemplate Combo(int id, int row, int col, int width);
ControlTemplate Progress(int id, int row, int col, int width);
ControlTemplate Group(int id, std::string text, int row, int col, int width, int height);
ControlTemplate Picture(int id, int row, int col, int width, int height);
// A radio button; the first of a group carries WS_GROUP.
ControlTemplate Radio(int id, std::string text, int row, int col, int width, bool first = false);
// "Access Gtw7 database", id 2501 in every dialog that has it: disabled until the link is IP.
ControlTemplate Gateway(int row, int col);

} // namespace template_controls
