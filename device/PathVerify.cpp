/*
 * Collects the messages a project path earns and shows each in its own box while the dialog
 * initialises, then ends the dialog.
 */
#include "device/PathVerify.h"

#include <vector>

#include "device/DeviceTexts.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"

namespace {
constexpr std::size_t kLongestPath = 230;
}

std::vector<std::string> PathProblems(const std::string& path) {
    std::vector<std::string> problems;
    // The loop goes on after a blank: "a b c" gives the same message twice, so two boxes.
    for (char c : path)
        if (c == ' ') problems.push_back(Format(Tr6(kPathHasBlanks).c_str(), path.c_str()));
    if (path.size() > kLongestPath)
        problems.push_back(Format(Tr6(kProjectPathTooLong).c_str(), path.c_str()));
    return problems;
}

CPathVerify::CPathVerify() : CDialogEx(IDD_PATH_VERIFY) {}

BOOL CPathVerify::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Cleared first, so a second run does not keep the earlier result.
    m_pathInvalid = 0;
    for (const std::string& problem : PathProblems(m_checkedPath)) {
        m_pathInvalid = 1;
        AfxMessageBox(problem);
    }
    EndDialog(IDOK);
    return TRUE;
}
