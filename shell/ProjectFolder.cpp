/*
 * Finds, records and changes the active project folder through one-line marker files and a dialog
 * that asks which project to use. A chosen marker path goes into g_ProyectoTq8, and the dialog
 * cuts that value to its folder after writing the uncut form to both marker copies.
 * AskAboutCurrentProject raises g_showProjectQuestion before the dialog opens, because
 * initialisation clears the flag and closes the dialog when it finds it at 0. The create and
 * select buttons rely on this: they run the initialisation a second time to settle the choice and
 * end the dialog.
 */
#include "shell/ProjectFolder.h"

#include <cctype>

#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ProjectTemplates.h"
#include "device/PathVerify.h"
#include "state/Language.h"
#include "state/Project.h"

namespace {

std::optional<std::string> FirstLine(const std::string& path) {
    TextFile file;
    if (!file.OpenToRead(path, kProjectMarkerLargest)) return std::nullopt;
    std::string line;
    // A marker that opens but holds no line gives an empty string, which is not the same as the
    // nullopt of a file that does not open.
    if (!file.Gets(line, kProjectMarkerLine)) line.clear();
    return line;
}

// Each table holds its texts in the order Spanish, English, French, German, Italian, Dutch, and a
// new table must keep it. Texts with letters beyond ASCII go through W.
const Texts6 kQuestionTitle = {
    "Confirmar que se sobrescriben archivos del proyecto actual",
    "Confirm to overwrite files in current project",
    "Confirmer le remplacement des fichiers du projet actuel",
    W("Überschreiben von Dateien im aktuellen Projekt bestätigen"),
    "Confermare la sovrascrittura dei file del progetto attuale",
    "Bevestig het overschrijven van bestanden in het huidige project",
};
const Texts6 kQuestionText = {
    W("El qJ setup, el asistente de aplicaciones y el compilador de scripts sobrescribirán archivos del "
      "proyecto "
      "actual.\n¿Es aceptable, o desea crear un proyecto nuevo?"),
    "The qJ setup, App Wizard and Script compiler will overwrite current project files.\nIs this accptable, "
    "or "
    "you want to  create a new project?",
    W("Le qJ setup, l'assistant d'application et le compilateur de scripts remplaceront des fichiers du "
      "projet "
      "actuel.\nEst-ce acceptable, ou voulez-vous créer un nouveau projet ?"),
    W("qJ-Setup, Anwendungsassistent und Skript-Compiler überschreiben Dateien des aktuellen Projekts.\nIst "
      "das "
      "in Ordnung, oder möchten Sie ein neues Projekt anlegen?"),
    "Il qJ setup, la procedura guidata e il compilatore di script sovrascriveranno file del progetto "
    "attuale.\n"
    "Va bene, oppure si desidera creare un nuovo progetto?",
    "De qJ-setup, de applicatiewizard en de scriptcompiler overschrijven bestanden van het huidige "
    "project.\nIs "
    "dat goed, of wilt u een nieuw project maken?",
};
const Texts6 kUseCurrent = {
    "Usar el proyecto actual",     "Use current project",       "Utiliser le projet actuel",
    "Aktuelles Projekt verwenden", "Usare il progetto attuale", "Huidig project gebruiken",
};
const Texts6 kSelectExisting = {
    "Seleccionar un proyecto existente",  "Select an existing project",
    W("Sélectionner un projet existant"), W("Vorhandenes Projekt auswählen"),
    "Selezionare un progetto esistente",  "Een bestaand project selecteren",
};
const Texts6 kCreateNew = {
    "Crear un proyecto nuevo", "Create a new project",     W("Créer un nouveau projet"),
    "Neues Projekt anlegen",   "Creare un nuovo progetto", "Een nieuw project maken",
};

// Compares case-sensitively, so a path ending in ".tq8" is not taken for a marker file.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::optional<std::string> ReadProjectMarker() {
    // An empty marker in the TQ8 folder still counts as found, so the current folder's copy is not
    // consulted then.
    if (auto line = FirstLine(MapWindowsPath(kProjectMarkerTq8))) return line;
    return FirstLine(kProjectMarker);
}

// For "c:\prj\a" the cut moves to 3 and then to 7, giving "c:\prj\": a last part without a closing
// separator is treated as a file name and dropped. A line without any separator gives an empty
// string.
std::string ProjectFolderPart(std::string_view line) {
    std::size_t cut = 0;
    for (std::size_t i = 0; i < line.size() && i < kProjectMarkerLine; ++i) {
        if (line[i] == '\n') break;
        if (line[i] == '\\' || line[i] == '/') cut = i + 1;
    }
    return std::string(line.substr(0, cut));
}

std::string WithClosingSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    // The drive letter test catches names without a backslash: "c:prj" becomes "c:prj\", while
    // "/srv/prj" becomes "/srv/prj/".
    const bool windowsForm =
        folder.find('\\') != std::string::npos ||
        (folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0])));
    return folder + (windowsForm ? "\\" : "/");
}

bool WriteMarkerFile(const std::string& path, const std::string& value) {
    return WriteTextFile(path, value + "\n");
}

void WriteProjectMarkers(const std::string& value) {
    WriteMarkerFile(kProjectMarker, value);
    WriteMarkerFile(MapWindowsPath(kProjectMarkerTq8), value);
}

std::string OwnMarkerPath(const std::string& projectFolder) {
    if (EndsWith(projectFolder, "TQ8")) return MapWindowsPath(projectFolder);
    return JoinPath(MapWindowsPath(projectFolder), kProjectMarker);
}

bool ActiveProjectMarkerOpens() {
    if (g_ProyectoTq8.empty()) return false;
    const std::string path =
        EndsWith(g_ProyectoTq8, ".TQ8") ? MapWindowsPath(g_ProyectoTq8) : ProjectFilePath(kProjectMarker);
    TextFile file;
    return file.OpenToRead(path, kProjectMarkerLargest);
}

std::string ProjectChooserFolder() {
    std::string folder = MapWindowsPath(ProjectFolderPart(g_ProyectoTq8));
    // Climbs one level per pass: a missing "/a/b/c/" loses its closing slash, then is cut after
    // the last remaining one to "/a/b/". The inner loop keeps a lone "/", so the climb of an
    // absolute path ends at the root. A relative name runs out of slashes and ends as an empty
    // string.
    while (!folder.empty() && !FolderExists(folder)) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    return folder;
}

CFileDialog ProjectMarkerChooser(bool open) {
    CFileDialog dialog(open ? TRUE : FALSE, "TQ8", open ? "*.TQ8" : kProjectMarker,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dialog.SetInitialFolder(ProjectChooserFolder());
    return dialog;
}

// --- the project question ---

CqJaskAboutCurrentProject::CqJaskAboutCurrentProject(CWnd* parent) : CDialog(IDD_ASK_PROJECT, parent) {
    ON_BN_CLICKED(IDC_ASK_PROJECT_CREATE, &CqJaskAboutCurrentProject::OnCreateNewProject);
    ON_BN_CLICKED(IDC_ASK_PROJECT_SELECT, &CqJaskAboutCurrentProject::OnSelectExistingProject);
}

void CqJaskAboutCurrentProject::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ASK_PROJECT_PATH, m_projectPath);
    DDV_MaxChars(pDX, m_projectPath, static_cast<int>(kProjectMarkerLine));
}

BOOL CqJaskAboutCurrentProject::OnInitDialog() {
    CDialog::OnInitDialog();
    // Not asked for: it closes, but still settles the folder and the markers.
    if (g_showProjectQuestion == 0) EndDialog(IDOK);
    // The flag is spent on the first run, so the next call of OnInitDialog from a button handler
    // ends the dialog with IDOK.
    g_showProjectQuestion = 0;
    m_projectPath = g_ProyectoTq8;
    // The markers take the value before it is cut, so after a choice they hold the full path of
    // the chosen file. Readers therefore have to pass the line through ProjectFolderPart.
    WriteProjectMarkers(m_projectPath);
    SetDlgItemText(IDC_ASK_PROJECT_PATH, m_projectPath);
    // A folder must arrive here with its closing separator, otherwise its last part is lost. A
    // chosen "/srv/p1/project.TQ8" leaves "/srv/p1/" in g_ProyectoTq8, the form to which file
    // names are appended.
    m_projectPath = ProjectFolderPart(m_projectPath);
    SetDlgItemText(IDC_ASK_PROJECT_PATH, m_projectPath);
    g_ProyectoTq8 = m_projectPath;
    ConsoleWrite("\nProject folder: " + g_ProyectoTq8 + "\n");
    SetWindowText(Tr6(kQuestionTitle));
    SetDlgItemText(IDC_ASK_PROJECT_TEXT, Tr6(kQuestionText));
    SetDlgItemText(IDCANCEL, Tr6(kUseCurrent));
    SetDlgItemText(IDC_ASK_PROJECT_SELECT, Tr6(kSelectExisting));
    SetDlgItemText(IDC_ASK_PROJECT_CREATE, Tr6(kCreateNew));
    return TRUE;
}

void CqJaskAboutCurrentProject::TakeChosenProject(const std::string& path, bool verify) {
    m_projectPath = path;
    SetDlgItemText(IDC_ASK_PROJECT_PATH, m_projectPath);
    g_ProyectoTq8 = path;
    ConsoleWrite("\nProject chosen: " + path + "\n");
    if (verify) {
        // Its warnings do not stop the choice.
        CPathVerify check;
        check.m_checkedPath = path;
        check.DoModal();
    }
    // The chosen file is itself the project's own marker, so it is rewritten to name its own path.
    // For an existing project this replaces the line it held, which matters when the folder was
    // moved or copied.
    WriteMarkerFile(path, path);
    WriteProjectMarkers(path);
}

void CqJaskAboutCurrentProject::OnCreateNewProject() {
    CFileDialog dialog = ProjectMarkerChooser(false);
    if (dialog.DoModal() == IDOK) TakeChosenProject(dialog.GetPathName(), false);
    // Runs after a cancelled chooser too: the previous project is then settled again and the
    // question closes, without returning to the three choices.
    OnInitDialog();
}

void CqJaskAboutCurrentProject::OnSelectExistingProject() {
    CFileDialog dialog = ProjectMarkerChooser(true);
    if (dialog.DoModal() == IDOK) TakeChosenProject(dialog.GetPathName(), true);
    OnInitDialog();
}

void AskAboutCurrentProject() {
    // Must come before DoModal, or the dialog would close during its own initialisation.
    g_showProjectQuestion = 1;
    CqJaskAboutCurrentProject question;
    question.DoModal();
}
