#pragma once
// CPathVerify: checks a project path for what breaks the project files, blanks
// and excessive length, and says so. The dialog itself is never seen: it closes
// in its initialisation; the caller may read m_pathInvalid afterwards.

#include <string>
#include <vector>

#include "platform/ui/Framework.h"

class CPathVerify : public CDialogEx {
public:
    CPathVerify();

    std::string m_checkedPath;            // set by the caller
    std::string& m_path = m_checkedPath;  // the configuration tools' name for it
    BYTE m_pathInvalid = 0;               // result
    BYTE& m_pathRejected = m_pathInvalid; // the configuration tools' name for it

    BOOL OnInitDialog() override;
};

// The checks alone: the messages a path earns, in order (one per blank, one for
// the length above 230 characters).
std::vector<std::string> PathProblems(const std::string& path);
