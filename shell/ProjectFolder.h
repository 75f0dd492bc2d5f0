#pragma once
// The project marker "project.TQ8": one line naming the active project folder. A
// copy in the TQ8 folder and one in the current folder remember the folder between
// runs; a project folder holds one of its own, which says it is a project.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/FileDialog.h"
#include "platform/ui/Framework.h"
#include "state/Project.h"

inline constexpr const char* kProjectMarker = "project.TQ8";
inline constexpr const char* kProjectMarkerTq8 = "c:\\helvane\\tq8\\project.TQ8";
inline constexpr std::size_t kProjectMarkerLine = 250;
// A marker holds one line: the folder, within the reader's buffer, and its CR LF.
inline constexpr std::uintmax_t kProjectMarkerLargest = kProjectMarkerLine + 1;

// The first line of the TQ8 folder's copy, else of the current folder's, read
// with its 250-character limit; nothing when neither opens.
std::optional<std::string> ReadProjectMarker();

// The folder part of a marker line: up to and including its last separator ("\"
// as the program writes it, or "/" of a folder on this system); the scan stops at
// a line feed, at the end, or after 250 characters. A full path of a marker file
// and its folder with the trailing separator name the same folder.
std::string ProjectFolderPart(std::string_view line);

// The folder with one closing separator, as project files are named by folder +
// name: "\\" for a folder in the Windows form (a backslash or a drive letter in
// it), "/" for a folder of this system; an empty folder stays empty.
std::string WithClosingSeparator(const std::string& folder);

// Writes "%s\n" into the file, emptying it; false when it cannot be created.
bool WriteMarkerFile(const std::string& path, const std::string& value);
// Both copies: the current folder's and the TQ8 folder's. A copy that cannot be
// created is skipped.
void WriteProjectMarkers(const std::string& value);

// The marker of the project folder itself: the file g_ProyectoTq8 names when it
// ends in "TQ8", else "project.TQ8" in that folder.
std::string OwnMarkerPath(const std::string& projectFolder);

// Whether the active project is a project: g_ProyectoTq8 is not empty and its
// marker (the file itself when it ends in ".TQ8") opens.
bool ActiveProjectMarkerOpens();

// The folder a project chooser opens in: the active project's, else the nearest
// folder above it that exists; "" (the current folder) for a project named
// without a folder.
std::string ProjectChooserFolder();

// The chooser of a project's marker, opening in ProjectChooserFolder(): "*.TQ8"
// to select an existing project, "project.TQ8" to save a new one.
CFileDialog ProjectMarkerChooser(bool open);

// --- the project question ---

// Keep the current project, select an existing one or create a new one. Every
// run, shown or not, cuts g_ProyectoTq8 to its folder (with the closing
// backslash) and rewrites both marker copies. IDOK when it closed itself,
// IDCANCEL for "Use current project".
class CqJaskAboutCurrentProject : public CDialog {
public:
    explicit CqJaskAboutCurrentProject(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    std::string m_projectPath; // edit 1641, shown only

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnCreateNewProject();
    void OnSelectExistingProject();
    void TakeChosenProject(const std::string& path, bool verify);
};

// The project check's question: shows CqJaskAboutCurrentProject.
void AskAboutCurrentProject();
