// The main window and the project folder: the check that a project is selected,
// the change of project, the recent-project list and the project-change offer of
// the connect routine.

#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "schedules/PointLabels.h"
#include "shell/CelmoraDlg.h"
#include "device/PathVerify.h"
#include "shell/ProjectFolder.h"
#include "shell/ProjectList.h"
#include "shell/RecentProjects.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr int kPickSelectExisting = 17;

// The project folder's own marker and the TQ8 folder's copy name the folder.
void WriteFolderMarkers() {
    WriteMarkerFile(OwnMarkerPath(g_ProyectoTq8), g_ProyectoTq8);
    WriteMarkerFile(MapWindowsPath(kProjectMarkerTq8), g_ProyectoTq8);
}

} // namespace

void CCelmoraDlg::CheckProjectFile() {
    if (g_commandLineMode || !g_mainPollingEnabled || m_checkProjectRunning) return;
    m_checkProjectRunning = 1;
    if (!ActiveProjectMarkerOpens()) {
        AfxMessageBox(Tr6(kSelectProject));
        AskAboutCurrentProject();
    }
    m_checkProjectRunning = 0;
}

void CCelmoraDlg::OnChangeProject() {
    CFileDialog dialog = ProjectMarkerChooser(true);
    g_mainPollingEnabled = 0;
    if (dialog.DoModal() == IDOK) {
        const std::string path = dialog.GetPathName();
        CPathVerify verify;
        verify.m_checkedPath = path;
        verify.DoModal();
        g_ProyectoTq8 = path;
        ConsoleWrite("\nProject: " + g_ProyectoTq8 + "\n");
        UpdateData(FALSE);
        WriteProjectMarkers(g_ProyectoTq8);
    }
    g_mainPollingEnabled = 1;
    OnTq8OnLineAbout(); // it reads the marker back and keeps the folder
}

// A row of the recent-project list becomes the active project.
void CCelmoraDlg::TakeRecentPick(int pick) {
    g_ProyectoTq8 = g_recentProjects.paths[static_cast<std::size_t>(pick - 1)];
    ConsoleWrite("\nProject: " + g_ProyectoTq8 + "\n");
    CheckProjectFile();
    ConsoleWrite("\nProject checked: " + g_ProyectoTq8 + "\n");
    SetDlgItemText(IDC_PROJECT_FOLDER, g_ProyectoTq8);
}

void CCelmoraDlg::OnProjectList() {
    CProjectList list;
    list.DoModal();
    CreateFolder(MapWindowsPath("c:\\helvane\\tq8"));
    const int pick = list.m_recentPick;
    if (pick == kPickSelectExisting)
        OnChangeProject();
    else if (pick >= 1 && pick <= kRecentProjects)
        TakeRecentPick(pick);
    if (pick != 0) WriteFolderMarkers();
    OnTq8OnLineAbout();
}

void CCelmoraDlg::OfferProjectChange() {
    if (g_projectOfferRunning) return;
    g_projectOfferRunning = 1;
    if (g_recentListLoads == 0 && ReadRecentProjects(g_recentProjects)) g_recentListLoads = 1;
    if (g_controllerModelText != g_recentProjects.names[0]) {
        CProjectList list;
        ++g_recentListLoads;
        bool ran = false;
        // A count of 1 means there was no list to offer: nothing is asked.
        if (g_recentListLoads > 1) {
            if (m_autoProgChange && !g_commandLineMode) {
                list.DoModal();
                ran = true;
                const int pick = list.m_recentPick;
                if (pick >= 1 && pick <= kPickSelectExisting) {
                    if (pick == kPickSelectExisting)
                        OnChangeProject();
                    else
                        TakeRecentPick(pick);
                    WriteFolderMarkers();
                    g_recentListLoads = 0;
                    m_firstConnectPending = 1;
                }
            }
            // Another controller: its labels, not the last one's.
            InvalidateLabelCache();
            GetPointLabel(kObjBI, 1, 1);
        }
        if (ran && list.m_recentPick != 0)
            WriteRecentProjects(g_recentProjects, g_controllerModelText, g_ProyectoTq8);
    }
    g_recentProjects.names[0] = g_controllerModelText;
    g_projectOfferRunning = 0;
}
