#pragma once
// What a person would find wrong with a dialog on the screen, for the window
// walks of both programs: a text cut off by its control (at its side or at its
// bottom, a line's descenders included), two controls over each other, a row of
// tabbed fields out of line with the rows of its column, a picture larger than
// its button, a group label or frame over a control, a control standing (partly)
// outside the dialog's client area, the window (its frame included) reaching
// off the screen, or a dialog too large to be shown whole (it scrolls), or one
// that scrolls without a scroll bar in sight.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/image.h>

class CDialog;
class DialogWindow;
class WxDesktop;

// The faults, each naming its control. The sizes are the toolkit's own idea of
// what each text needs.
std::vector<std::string> LayoutFaults(DialogWindow& window);

// Whether the picture is of one colour: a window that is not on the screen, or not drawn.
bool ShowsOneColour(const wxImage& shot);

// Writes the window's picture to file and adds its faults, each after the file's
// name (a picture of one colour among them); false when the picture could not be
// written.
bool RecordWindow(DialogWindow& window, const wxImage& shot, const std::filesystem::path& file,
                  std::vector<std::string>& faults);

// "[<window manager>-]<prefix>-<template id>-<title, letters and digits only>.png".
std::string ShotName(const std::string& prefix, const CDialog& dialog);

// Runs a plain dialog of each template, hands it to inspect as it opened and closes it.
void OpenEachTemplate(WxDesktop& desktop, const std::vector<int>& ids, const std::function<void(CDialog&)>& inspect);
