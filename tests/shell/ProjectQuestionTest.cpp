// The project question: the folder it cuts from the project text, shown or not,
// the marker copies it rewrites, and a new project whose save dialog is
// confirmed or cancelled.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/Paths.h"
#include "resources/celmora/ProjectTemplates.h"
#include "shell/ProjectFolder.h"
#include "state/Project.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

// Runs the project question in throwaway folders and checks the folder it leaves in g_ProyectoTq8
// and the bytes of the marker files. The fixture points HELVANE_HOME at one temporary folder and
// makes another the current folder, so Tq8() and Here() name markers that belong to the test.
// Tests that open the question first set the project text and the show flag, because it takes its
// input from those globals, and script the desktop before DoModal when the dialog is to appear.
// The last test calls the chooser's folder search directly.
class ProjectQuestion : public DialogTest {
protected:
    ProjectQuestion() {
        RegisterProjectTemplates();
        // Inside this if, home is the variable's text and hides the member of that name; the lines
        // below use the temporary folder again. The text is copied because the setenv that follows
        // may invalidate the pointer.
        if (const char* home = std::getenv("HELVANE_HOME")) previousHome_ = home;
        ::setenv("HELVANE_HOME", home.Path().c_str(), 1);
        std::filesystem::create_directories(home / "TQ8");
    }
    ~ProjectQuestion() override {
        if (previousHome_)
            ::setenv("HELVANE_HOME", previousHome_->c_str(), 1);
        else
            ::unsetenv("HELVANE_HOME");
    }
    std::string Here() { return work / "project.TQ8"; }
    std::string Tq8() { return home / "TQ8/project.TQ8"; }

    TempFolder home, work;
    // Declared after work, so the folder exists when the guard is built and the guard is destroyed
    // before the folder is.
    CurrentFolderGuard inWork{work.Path()};
    KeptStateGroups kept{g_project, g_projectQuestion};

private:
    std::optional<std::string> previousHome_;
};

TEST_F(ProjectQuestion, UnshownItCutsTheTextToItsFolderAndWritesTheUncutText) {
    // The backslashes stand at indexes 2, 243 and 264. The last lies beyond the scan, so the cut
    // falls after index 243 and keeps 244 characters.
    const std::string longText = "C:\\" + std::string(240, 'a') + "\\" + std::string(20, 'b') + "\\x";
    struct Case {
        std::string text, folder;
    } cases[] = {
        {"C:\\p\\x\\project.TQ8", "C:\\p\\x\\"},
        {"C:\\p\\x\\", "C:\\p\\x\\"}, // a second run leaves it as it is
        {"project.TQ8", ""},
        {"", ""},
        {"\nC:\\p\\", ""},
        {longText, "C:\\" + std::string(240, 'a') + "\\"}, // the last backslash within 250 characters
    };
    for (const Case& c : cases) {
        g_ProyectoTq8 = c.text;
        g_showProjectQuestion = 0;
        CqJaskAboutCurrentProject question;
        EXPECT_EQ(question.DoModal(), IDOK) << c.text;
        EXPECT_EQ(g_ProyectoTq8, c.folder) << c.text;
        std::string written = c.text + "\n"; // as text mode writes it
        // After the insertion the line feed stands at at + 1, so the search resumes at at + 2; one
        // less would find the same line feed forever.
        for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 2))
            written.insert(at, "\r");
        EXPECT_EQ(FileBytes(Here()), written);
        EXPECT_EQ(FileBytes(Tq8()), written);
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ProjectQuestion, ShownItClearsItsFlagAndUseCurrentKeepsTheFolder) {
    g_ProyectoTq8 = work / "project.TQ8";
    g_showProjectQuestion = 1;
    desktop.When(IDD_ASK_PROJECT)
        .Do([&](CDialog& d) {
            EXPECT_EQ(g_showProjectQuestion, 0);
            EXPECT_EQ(d.GetDlgItemText(IDC_ASK_PROJECT_PATH), work.Path() + "/");
            EXPECT_EQ(d.GetWindowText(), "Confirm to overwrite files in current project");
        })
        .Click(IDCANCEL);
    CqJaskAboutCurrentProject question;
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    EXPECT_EQ(g_ProyectoTq8, work.Path() + "/");
}

TEST_F(ProjectQuestion, ANewProjectHoldsItsOwnPathAndACancelledOneKeepsTheFolder) {
    TempFolder other;
    g_ProyectoTq8 = work.Path() + "/";
    // The cancelled round comes first, while the project is still work; the confirmed one then
    // leaves the markers checked after the loop.
    for (bool confirm : {false, true}) {
        if (confirm)
            desktop.AnswerFileDialog(other / "project.TQ8");
        else
            desktop.CancelFileDialog();
        // Showing the question clears this flag, so each round has to set it again.
        g_showProjectQuestion = 1;
        desktop.When(IDD_ASK_PROJECT).Click(IDC_ASK_PROJECT_CREATE);
        CqJaskAboutCurrentProject question;
        EXPECT_EQ(question.DoModal(), IDOK) << "the question closes itself either way";
        EXPECT_EQ(g_ProyectoTq8, (confirm ? other : work).Path() + "/");
    }
    for (const std::string& marker : {other / "project.TQ8", Here(), Tq8()})
        EXPECT_EQ(FileBytes(marker), other / "project.TQ8\r\n") << marker;
}

// A chooser opens in the project's folder, or the nearest one above it that
// exists; a project named without a folder leaves it in the current folder.
TEST_F(ProjectQuestion, ChooserOpensInTheProjectsFolderOrTheNearestAboveThatExists) {
    std::filesystem::create_directories(home / "Projects/Example");
    const struct {
        std::string project, folder;
    } cases[] = {
        {"C:\\Helvane\\Projects\\Example\\", home / "Projects/Example/"},
        {"C:\\Helvane\\Projects\\Example\\project.TQ8", home / "Projects/Example/"},
        {"C:\\Helvane\\Projects\\Gone\\Deeper\\", home / "Projects/"},
        {work / "project.TQ8", work.Path() + "/"},
        {"project.TQ8", ""},
        {"", ""},
        {"Q:\\Nowhere\\", ""},
    };
    for (const auto& c : cases) {
        g_ProyectoTq8 = c.project;
        EXPECT_EQ(ProjectChooserFolder(), c.folder) << c.project;
    }
}

} // namespace
