#pragma once
// What a person would find wrong with a dialog on the screen, for the window
// walks of both programs: a text cut off by its control, or a control standing
// (partly) outside the dialog's client area.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <filesystem>
#include <string>
#include <vector>

#include <wx/image.h>

class DialogWindow;

// The faults, each naming its control. The sizes are the toolkit's own idea of
// what each text needs.
std::vector<std::string> LayoutFaults(DialogWindow& window);

// Writes the window's picture to file and adds its faults, each after the file's
// name; false when the picture could not be written.
bool RecordWindow(DialogWindow& window, const wxImage& shot, const std::filesystem::path& file,
                  std::vector<std::string>& faults);
