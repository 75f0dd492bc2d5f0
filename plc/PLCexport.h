#pragma once
// CPLCexport: asks for the library file name, the range of blocks and a
// description for "Library export", refuses a range that is not at least two
// blocks, and ends with OK only after the user confirmed. The editor writes the
// file afterwards.

#include <string>

#include "platform/ui/Framework.h"

class CPLCexport : public CDialog {
public:
    explicit CPLCexport(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnExportLibrary();

    // --- fields bound to the controls ---
    std::string m_libraryName; // 1983, at most 50 characters, a plain file name
    int m_startBlock = 1;      // 1978, 1..400
    int m_lastBlock = 1;       // 1979, 1..400
    std::string m_description; // 1984, at most 400 characters
    // Set by the caller: the editor's current block.
    int m_currentBlock = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
