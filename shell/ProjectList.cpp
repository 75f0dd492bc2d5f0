/*
 * Shows the recent projects table and reports the user's choice in m_recentPick, leaving the
 * switch of folder to the caller. Showing the table also removes duplicates from the shared
 * g_recentProjects, so a copy is kept first for OnCancel to put back.
 */
#include "shell/ProjectList.h"

#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

CProjectList::CProjectList() : CDialog(IDD_PROJECT_LIST) {
    for (int row = 1; row <= kRecentProjects; ++row)
        ON_COMMAND_RANGE(RecentPickId(row), RecentPickId(row), &CProjectList::OnPick);
    ON_BN_CLICKED(IDC_SELECT_EXISTING, &CProjectList::OnSelectExisting);
    ON_BN_CLICKED(IDC_CLEAR_LIST, &CProjectList::OnClearList);
}

BOOL CProjectList::OnInitDialog() {
    CDialog::OnInitDialog();
    // Nothing to offer unattended, or before a controller gave its name.
    if (g_batchRunActive || g_autoRunScript || g_commandLineMode == 1 ||
        g_controllerModelText.starts_with(" ")) {
        m_recentPick = 0;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowTable();
    return TRUE;
}

void CProjectList::ShowTable() {
    RecentProjects& table = g_recentProjects;
    SetDlgItemText(IDC_PROJECT_QUESTION, Format(Tr6(kProjectChangeQuestion).c_str(), table.names[0].c_str(),
                                                g_controllerModelText.c_str(), g_ProyectoTq8.c_str()));
    // Taken before duplicates go, so cancelling restores them as well. OnClearList comes through
    // here again, and from then on the copy is the cleared table.
    m_undo = table;
    RemoveDuplicateDevices(table);
    bool marked = false;
    for (int row = 1; row <= kRecentProjects; ++row) {
        const std::size_t k = static_cast<std::size_t>(row - 1);
        SetDlgItemText(RecentNameId(row), table.names[k]);
        SetDlgItemText(RecentFolderId(row), table.paths[k]);
        // Only the first row with the connected controller's name gets the arrow; the others get a
        // space, which wipes an arrow from an earlier pass.
        const bool current = !marked && table.names[k] == g_controllerModelText;
        marked = marked || current;
        SetDlgItemText(RecentPickId(row), current ? "-->" : " ");
    }
}

void CProjectList::OnPick(UINT id) {
    for (int row = 1; row <= kRecentProjects; ++row)
        if (RecentPickId(row) == static_cast<int>(id)) m_recentPick = row;
    OnOK();
}

void CProjectList::OnSelectExisting() {
    m_recentPick = 17;
    OnOK();
}

void CProjectList::OnClearList() {
    // Row 0 is kept. The file written below then starts with the current controller and project,
    // followed by that row and empty ones.
    for (std::size_t k = 1; k < kRecentProjects; ++k) {
        g_recentProjects.names[k].clear();
        g_recentProjects.paths[k].clear();
    }
    ShowTable();
    WriteRecentProjects(g_recentProjects, g_controllerModelText, g_ProyectoTq8);
}

void CProjectList::OnCancel() {
    m_recentPick = 0;
    g_recentProjects = m_undo;
    CDialog::OnCancel();
}
