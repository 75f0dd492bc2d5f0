#pragma once
// CFileDialog: the system's open and save dialogs, answered by the desktop.

#include <string>

#include "platform/ui/Afx.h"

class CWnd;

// The fields of the system's dialog record that callers set before DoModal.
struct OPENFILENAME {
    DWORD Flags = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    const char* lpstrDefExt = nullptr;
};

class CFileDialog {
public:
    // filter: "Text (*.txt)|*.txt|All files (*.*)|*.*||"
    explicit CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr,
                         const char* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* filter = nullptr, CWnd* parent = nullptr, DWORD size = 0,
                         BOOL vistaStyle = TRUE);
    virtual ~CFileDialog() = default;

    // IDOK with a path, IDCANCEL when the user cancelled. A chosen name without an
    // extension gets the default extension, as the system adds it.
    virtual INT_PTR DoModal();

    void SetInitialFolder(const std::string& folder) { initialFolder_ = folder; }

    std::string GetPathName() const { return path_; }
    std::string GetFileName() const;  // "name.ext"
    std::string GetFileExt() const;   // "ext"
    std::string GetFileTitle() const; // "name"
    std::string GetFolderPath() const;

    OPENFILENAME m_ofn;

private:
    bool open_;
    std::string defaultExtension_;
    std::string fileName_;
    std::string filter_;
    std::string initialFolder_;
    std::string path_;
};
