#pragma once
// How the framework's questions become wx's native dialogs: the buttons, icon
// and default button of a message box type, the answer a pressed button means,
// and the open and save dialogs' wildcard and style.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "platform/ui/Desktop.h"

// wx has OK, Cancel, Yes and No buttons: the framework's other buttons are put
// on them with their own labels ("Abort", "Retry", "Ignore").
struct NativeMessageBox {
    long style = 0; // wxOK, wxCANCEL, wxYES_NO, wxICON_*, wxNO_DEFAULT, wxCANCEL_DEFAULT
    std::vector<std::pair<int, int>> answers;        // (wx button id, framework answer)
    std::vector<std::pair<int, std::string>> labels; // wx buttons with another label
};
NativeMessageBox NativeMessageBoxFor(UINT type);
// The framework's answer for what the native box returned; a box closed from the
// window manager (no button) answers with its last button (Cancel, No or OK).
int AnswerFromNative(const NativeMessageBox& box, int wxId);

// Paths are the file system's bytes (UTF-8 names), which the programs pass on to
// the file calls unchanged: they are not Windows-1252 text and are not converted.
struct NativeFileDialog {
    long style = 0;    // wxFD_OPEN or wxFD_SAVE, wxFD_OVERWRITE_PROMPT, wxFD_FILE_MUST_EXIST
    wxString wildcard; // "Text (*.txt)|*.txt;*.TXT|..."
    wxString defaultDir;
    wxString defaultFile; // empty when the initial name is only a pattern ("*.TQ8")
    wxString title;
};
NativeFileDialog NativeFileDialogFor(const FileDialogRequest& request);
