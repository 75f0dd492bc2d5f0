// Projects: the marker's folder part, the recent-project list (its file,
// duplicates, 16 rows, clearing, the offer after a new controller answered), the
// path check, and the spreadsheet and browser path files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "device/ExternalPrograms.h"
#include "platform/io/TextFile.h"
#include "device/Directorios.h"
#include "device/PathVerify.h"
#include "shell/ProjectFolder.h"
#include "shell/ProjectList.h"
#include "shell/RecentProjects.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Checks how project folders are cut from text, remembered in the recent-project table and its
// file, and vetted before use, and how the spreadsheet is started from its path file. The first
// two tests work on plain values; the others use a fixture with scripted dialogs and a TQ8 folder
// on disk. Data goes from a prepared file or global table through the dialog or function under
// test, and comes back as globals and raw file bytes. Dialog scripts have to be queued before
// DoModal, which returns only when the dialog has closed.
TEST(ProjectMarker, FolderPartOfALine) {
    // The backslashes stand at indexes 240 and 261; only the first is within the scan, so 241
    // characters are kept.
    const std::string deep = std::string(240, 'a').append("\\").append(20, 'b').append("\\c");
    struct Case {
        std::string line, folder;
    } cases[] = {
        {"C:\\Helvane\\Projects\\Plant\\project.TQ8\n", "C:\\Helvane\\Projects\\Plant\\"},
        {"C:\\Helvane\\Projects\\Plant\\\n", "C:\\Helvane\\Projects\\Plant\\"},
        {"/home/eng/plant/project.TQ8\n", "/home/eng/plant/"},
        {"\nC:\\other\\", ""},
        {"", ""},
        {"project.TQ8", ""},
        {deep, std::string(240, 'a').append("\\")}, // the scan stops after 250 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectFolderPart(c.line), c.folder) << c.line;
}

// Fills rows from the front and leaves the rest as a new table has them. Each path is derived from
// its name, so an expected table also says which path belongs in each row. The index is not
// checked, so the list must not be longer than the table.
RecentProjects Table(std::initializer_list<const char*> names) {
    RecentProjects t;
    std::size_t k = 0;
    for (const char* name : names) {
        t.names[k] = name;
        t.paths[k] = std::string("C:\\P\\") + name + "\\";
        ++k;
    }
    return t;
}

TEST(RecentProjectTable, DuplicateDevicesKeepTheNewestEntry) {
    // Entry 1 and 5 name the same device: row 5 goes, the rows after it move up.
    RecentProjects t = Table({"A", "B", "C", "D", "A", "E", "F"});
    RemoveDuplicateDevices(t);
    EXPECT_EQ(t, Table({"A", "B", "C", "D", "E", "F"}));

    // Three in a row: the step back compares the entry that moved up.
    t = Table({"A", "B", "B", "B", "C", "B"});
    // Once the B in row 3 is removed, the next B moves up into row 3. Going straight on to row 4
    // would leave it there beside the B in row 2.
    RemoveDuplicateDevices(t);
    EXPECT_EQ(t, Table({"A", "B", "C"}));

    // Entries 15 and 16 are never compared with each other.
    t = Table({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "X", "X"});
    // The copy is needed because the removal changes the table in place.
    const RecentProjects full = t;
    RemoveDuplicateDevices(t);
    EXPECT_EQ(t, full);
}

class RecentProjectsFile : public ShellTest {
protected:
    // The tests write their list and path files straight into this folder, so it has to exist
    // before a test body runs.
    RecentProjectsFile() { CreateFolder(JoinPath(link->HelvaneFolder(), "TQ8")); }
};

TEST_F(RecentProjectsFile, SixteenPairsReadAndWrittenAsTheProgramDoes) {
    std::string text;
    // One pair more than the table holds, to show that reading stops at the sixteenth instead of
    // running past the end.
    for (int k = 1; k <= 17; ++k)
        text += Format("dev%d\n[PRJ]:C:\\P\\%d\\\n", k, k);
    WriteTextFile(Tq8("TQ8project.ini"), text);
    RecentProjects t;
    ASSERT_TRUE(ReadRecentProjects(t));
    EXPECT_EQ(t.names[0], "dev1");
    EXPECT_EQ(t.paths[15], "C:\\P\\16\\"); // 16 pairs, the 17th is not read
    EXPECT_EQ(t.names[15], "dev16");

    // A name of 19 characters or more is cut, and its rest is read as the path line.
    WriteTextFile(Tq8("TQ8project.ini"), "ABCDEFGHIJKLMNOPQRSTU\n[PRJ]:C:\\x\\\n");
    // The name has 21 letters. Nineteen characters are taken and the last, S, is dropped in the
    // place of a line end, which leaves 18 letters in the name and "TU" for the next read. From
    // there on, names and paths are one line out of step.
    RecentProjects cut;
    ASSERT_TRUE(ReadRecentProjects(cut));
    EXPECT_EQ(cut.names[0], "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(cut.paths[0], "");              // "TU\n" less six characters
    EXPECT_EQ(cut.names[1], "[PRJ]:C:\\x\\"); // the real path line, read as a name

    // Writing puts the connected device first and drops the 16th entry.
    ASSERT_TRUE(WriteRecentProjects(t, "NewPlant", "C:\\P\\new\\"));
    const std::string written = FileBytes(Tq8("TQ8project.ini"));
    EXPECT_TRUE(written.starts_with("NewPlant\r\n[PRJ]:C:\\P\\new\\\r\ndev1\r\n[PRJ]:C:\\P\\1\\\r\n"));
    EXPECT_TRUE(written.ends_with("dev15\r\n[PRJ]:C:\\P\\15\\\r\n"));
    // The new pair and the 15 kept ones make 16 pairs of two lines each, so the file never
    // outgrows what a read takes in.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 32);
}

TEST_F(RecentProjectsFile, ListShowsSixteenRowsMarksTheControllerAndClears) {
    // Row 1 is taken as the previous controller and row 2 matches the connected one, so the marker
    // belongs on row 2. Row 4 repeats that name and has to be gone by the time the dialog is
    // scripted.
    g_recentProjects = Table({"Old", "Plant", "B", "Plant"});
    g_controllerModelText = "Plant";
    g_ProyectoTq8 = "C:\\P\\Plant\\";
    desktop.When(IDD_PROJECT_LIST)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(RecentNameId(4)), ""); // the second "Plant" went
            EXPECT_EQ(d.GetDlgItemText(RecentPickId(2)), "-->");
            EXPECT_EQ(d.GetDlgItemText(RecentPickId(1)), " ");
            EXPECT_EQ(d.GetDlgItemText(RecentFolderId(3)), "C:\\P\\B\\");
            EXPECT_NE(d.GetDlgItemText(IDC_PROJECT_QUESTION)
                          .find("Previous control:\t[ Old ]\nCurrent control:\t[ Plant ]"),
                      std::string::npos);
        })
        .Click(IDC_CLEAR_LIST)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(RecentNameId(2)), ""); })
        .Escape();
    CProjectList list;
    EXPECT_EQ(list.DoModal(), IDCANCEL);
    // Leaving by Escape picks no row, which the caller sees as 0.
    EXPECT_EQ(list.m_recentPick, 0);
    // Exit restores the table as the last initialisation (after the clearing) found it.
    EXPECT_EQ(g_recentProjects, Table({"Old"}));
    EXPECT_TRUE(
        FileBytes(Tq8("TQ8project.ini")).starts_with("Plant\r\n[PRJ]:C:\\P\\Plant\\\r\nOld\r\n[PRJ]:C:"));

    // Nothing to offer before a controller gave its name, or unattended.
    for (auto setUp : {+[] { g_controllerModelText.assign(1, ' '); }, +[] { g_commandLineMode = 1; }}) {
        // The name is restored before each setup, so the second round is closed by the
        // command-line mode alone and not by the blank name of the first.
        g_controllerModelText = "Plant";
        setUp();
        CProjectList closed;
        EXPECT_EQ(closed.DoModal(), IDCANCEL);
        g_commandLineMode = 0;
    }
}

TEST_F(RecentProjectsFile, NewControllerOffersTheListAndAPickBecomesTheProject) {
    MakeExampleProject();
    const std::string other = JoinPath(link->HelvaneFolder(), "Projects/Other");
    std::filesystem::create_directories(other);
    WriteTextFile(JoinPath(other, "project.TQ8"), other + "/\n");
    // The simulator's entry starts in row 2, so finding it first in the file afterwards proves
    // that it was moved up.
    WriteTextFile(Tq8("TQ8project.ini"),
                  "Someone else\n[PRJ]:C:\\x\\\nTQ8 simulator\n[PRJ]:" + other + "/\n");
    TestMainWindow window;
    desktop.When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) {
            auto& w = static_cast<TestMainWindow&>(d);
            w.m_autoProgChange = 1; // "Auto detect"
            // Copies the member to its control, so that a later read of the controls does not undo
            // the setting.
            w.UpdateData(FALSE);
            // The project list opens from within this call. That is why the script goes from the
            // main window to the list and back to the main window, which is closed last.
            w.OnTq8OnLineAbout();
        })
        .When(IDD_PROJECT_LIST)
        .Click(RecentPickId(2))
        .When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) { d.EndDialog(IDOK); });
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_EQ(g_ProyectoTq8, other + "/");
    // The picked folder is written to two markers, the one in the TQ8 folder and the project's
    // own, and they must agree.
    EXPECT_EQ(FileBytes(Tq8("project.TQ8")), other + "/\r\n");
    EXPECT_EQ(FileBytes(JoinPath(other, "project.TQ8")), other + "/\r\n");
    EXPECT_TRUE(FileBytes(Tq8("TQ8project.ini")).starts_with("TQ8 simulator\r\n[PRJ]:" + other + "/\r\n"));
    EXPECT_EQ(g_recentProjects.names[0], "TQ8 simulator");
}

TEST_F(RecentProjectsFile, PathCheckReportsEachBlankAndAnOverlongPath) {
    struct Case {
        std::string path;
        // The first path has one blank in "a b" and two in "c d e", hence three messages. The
        // others have 3 + 228 = 231 and 3 + 227 = 230 characters, so 230 is the longest length
        // accepted.
        std::size_t messages;
    } cases[] = {
        {"C:\\a b\\c d e\\", 3}, {"C:\\" + std::string(228, 'x'), 1}, {"C:\\" + std::string(227, 'x'), 0}};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.messages; ++i)
            desktop.AnswerMessageBox(IDOK, c.path);
        CPathVerify verify;
        verify.m_checkedPath = c.path;
        // The desktop's record of message boxes grows over the cases, so only the difference
        // belongs to this one.
        const std::size_t before = desktop.MessageBoxes().size();
        EXPECT_EQ(verify.DoModal(), IDOK);
        EXPECT_EQ(desktop.MessageBoxes().size() - before, c.messages) << c.path.size();
        // DoModal gives IDOK for a rejected path too; this member is what tells a caller the
        // outcome.
        EXPECT_EQ(verify.m_pathRejected, c.messages > 0 ? 1 : 0);
    }
}

TEST_F(RecentProjectsFile, PathFilesLoadFromTheTq8FolderAndSaveInTheCurrentOne) {
    // Only the first line counts as the path. No browser file is written, so the browser path
    // checked below is the built-in default.
    WriteTextFile(Tq8("tq8_excel.ini"), "/opt/sheets/bin/sheet\nignored\n");
    CDirectorios load;
    load.m_autoClose = 1;
    EXPECT_EQ(load.DoModal(), IDOK);
    EXPECT_EQ(load.m_excelPath, "/opt/sheets/bin/sheet");
    EXPECT_EQ(load.m_browserPath, "C:\\Program Files\\Mozilla Firefox\\firefox.exe");

    desktop.When(IDD_DIRECTORIOS).Click(IDC_CHROME).Click(IDC_DIRECTORIES_OK);
    CDirectorios edit;
    EXPECT_EQ(edit.DoModal(), IDOK);
    // Saving writes both files, including the spreadsheet path that was loaded and not edited.
    EXPECT_EQ(FileBytes(Here("tq8_excel.ini")), "/opt/sheets/bin/sheet\r\n");
    EXPECT_EQ(FileBytes(Here("tq8_explorer.ini")),
              "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe\r\n");
}

TEST_F(RecentProjectsFile, SpreadsheetStartsWithItsFileAsOneArgumentNeverThroughAShell) {
    const std::string program = Here("sheet.sh");
    const std::string record = Here("arguments.txt");
    // The script prints a bar after each argument it receives, so a name split at its blanks would
    // leave several bars in the record.
    PutFileBytes(program, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record + "'\n");
    ::chmod(program.c_str(), 0755);
    WriteTextFile(Here("tq8_excel.ini"), program + "\n");
    // Had a shell read this name, the substitution would have created the file pwned, and the
    // semicolon and ampersand would have ended the command early.
    const std::string file = "trend $(touch pwned); `id` & data.csv";
    const ProcessResult started = StartSpreadsheet(file);
    ASSERT_TRUE(started.started) << started.error;
    // The redirection creates the record empty before printf fills it, so the wait is for the full
    // size, the name plus one bar, and not for the file to exist.
    ASSERT_TRUE(WaitUntil([&] { return FileBytes(record).size() == file.size() + 1; }, 5000));
    EXPECT_EQ(FileBytes(record), file + "|");
    EXPECT_FALSE(FileExists(Here("pwned")));
}

} // namespace
