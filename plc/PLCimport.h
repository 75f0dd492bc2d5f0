#pragma once
// CPLCimport: asks for the library file to load and where its blocks go: at the
// block typed (enabled with "Currently selected instruction") or at the
// library's own first block. It also shows and clears the edit log. The editor
// checks and loads the file afterwards.

#include <string>

#include "platform/ui/Framework.h"

class CPLCimport : public CDialog {
public:
    explicit CPLCimport(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnBrowse();
    void OnImportLibrary();
    void OnClearLog();
    void OnStartAtCurrent();
    void OnStartAsSaved();
    void ViewCopyMoveEraseLog();

    // --- fields bound to the controls ---
    std::string m_libraryFile; // 1983: a name of the project folder, or a full path from "Browse"
    int m_startBlock = 1;      // 1978, 1..400
    int m_startChoice = 1;     // 2152 current instruction (0), 2153 as saved in the library (1)
    // Set by the caller: the editor's current block.
    int m_currentBlock = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
