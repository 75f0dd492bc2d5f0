// "Library export" and "Library import" against tq8sim: the two dialogs' checks,
// radio and browse behaviour and clear-log button, an export and import round
// trip through the project folder into another block and PLC-2 with the
// confirmation and log texts, the overwrite question, an export cut by a read
// failure, and the import's refusals, none of which writes a block.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "plc/CopyMoveClear.h"
#include "plc/LibraryFile.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Fixture with a known program in PLC-1: blocks 20 to 35 hold ADD blocks that differ from each
// other, so a test can tell by content which block landed where. PLCs are counted from 0 here, so
// index 1 is the PLC-2 of the texts.
class Library : public PlcEditor {
protected:
    Library() {
        CreateFolder(link.HelvaneFolder() + "/TQ8");
        // Operands b and b + 1 with result b % 7 make neighbours distinct; block 20 gets operands
        // 20 and 21 and result 6, the values the as-saved import later expects literally.
        for (int b = 20; b <= 35; ++b)
            SetBlock(0, b, Block({kTypeAdd, kObjADF, b, kObjADF, b + 1, 0, 0, 0, 0, b % 7}));
    }

    // The editor off line at block `at` on `plc` runs `command` in one step (its
    // long work takes the pending input, so nothing else is scripted for the
    // editor), finds its commands enabled again and ends; the dialog's script follows.
    ScriptedDesktop::Script Open(int at, void (CLogic::*command)(), int dialog, int plc = 0) {
        // The step runs later, inside DoModal, when Open has long returned; that is why at, plc
        // and command are captured by value.
        return desktop.When(IDD_LOGIC)
            .Do([this, at, plc, command](CDialog& d) {
                auto& e = static_cast<CLogic&>(d);
                // This is a toggle, so it gives the off-line state only because the editor opens
                // on line.
                e.ToggleOnLine();
                // A global that outlives the editor; setting it in each Open keeps a run on PLC-2
                // from leaking into the next one.
                g_activePlc = plc;
                Show(e, at);
                // Marked just before the command, so that LogicFrames counts the command's own
                // traffic and not what opening and positioning the editor sent.
                MarkFrames();
                (e.*command)();
                // Reached after success, refusal, failure or a cancelled dialog alike, so each
                // test that goes through Open also checks that its outcome gives the commands
                // back.
                EXPECT_TRUE(d.GetDlgItem(IDC_LOGIC_LIBRARY_EXPORT)->IsWindowEnabled());
                EXPECT_TRUE(d.GetDlgItem(IDC_LOGIC_COPY_BLOCKS)->IsWindowEnabled());
                e.EndDialog(IDCANCEL);
            })
            .When(dialog);
    }
    // Plays what has been queued: scripts and message box answers must be in place before this
    // call, as it returns only when the editor has ended.
    void RunEditor() {
        CLogic editor;
        editor.DoModal();
    }
    // The path behind the bare default name that both dialogs propose; tests that type no other
    // name read and write here.
    std::string LibraryFile() const { return folder / kDefaultLibraryName; }
    // The whole log as bytes; comparing it with an empty string is how the tests say that nothing
    // was logged.
    std::string Log() const { return FileBytes(CopyMoveEraseLogPath()); }
    // Exports 20..35 with a two-line description into the default file.
    void Export() {
        // The answers are queued in the order the boxes appear: the confirmation before any work,
        // the result after it.
        desktop.AnswerMessageBox(IDYES,
                                 "The library will be created: \tLibreria_PLC_Tq8.LIB\n\n.Starting in "
                                 "the block: \t20\nEnding in the block: \t35\n\nIs the information correct?");
        desktop.AnswerMessageBox(IDOK, "The library was successfully exported to disk.");
        // The start field is left alone because the dialog opens with the editor's block, here 20,
        // in both the start and the last field.
        Open(20, &CLogic::ExportLibrary, IDD_PLC_EXPORT)
            .SetText(IDC_PLCEXP_LAST, "35")
            .SetText(IDC_PLCEXP_DESCRIPTION, "Pumps\r\nlead and lag")
            .Click(IDC_PLCEXP_EXPORT);
        RunEditor();
    }
};

// Walks one dialog through three refusals and a declined confirmation, correcting one thing at a
// time, and shows that it stays open with its fields until Cancel.
TEST_F(Library, ExportDialogChecksBeforeItConfirms) {
    desktop.AnswerMessageBox(IDOK,
                             "The start block is greater than or equal to the end block. Please correct.");
    // Belongs to start 401 with the last block still at 37. Range and order are both wrong then,
    // so this text also proves that the range is checked before the order.
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 400.");
    desktop.AnswerMessageBox(IDOK, "The library name must be a file name without a folder.");
    // 10 to 11 is the smallest range accepted: the last block has to be greater than the first.
    desktop.AnswerMessageBox(IDNO, "The library will be created: \tLibreria_PLC_Tq8.LIB\n\n.Starting in the "
                                   "block: \t10\nEnding in the block: \t11\n\nIs the information correct?");
    // Presses the real button instead of calling the method as Open does. The editor's script
    // therefore goes on in a new When(IDD_LOGIC) each time a dialog has closed.
    desktop.When(IDD_LOGIC)
        .Do([this](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            e.ToggleOnLine();
            Show(e, 37);
            MarkFrames();
        })
        .Click(IDC_LOGIC_LIBRARY_EXPORT)
        .When(IDD_PLC_EXPORT)
        .Do([](CDialog& d) {
            // Start and last both take the block shown, 37, so an unedited dialog describes one
            // block and the first Export click is refused.
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCEXP_NAME), kDefaultLibraryName);
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCEXP_START), "37");
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCEXP_LAST), "37");
            EXPECT_EQ(static_cast<CEdit*>(d.GetDlgItem(IDC_PLCEXP_NAME))->GetLimitText(), 50u);
            EXPECT_EQ(static_cast<CEdit*>(d.GetDlgItem(IDC_PLCEXP_DESCRIPTION))->GetLimitText(), 400u);
        })
        .Click(IDC_PLCEXP_EXPORT) // one block is no range
        .SetText(IDC_PLCEXP_START, "401")
        .Click(IDC_PLCEXP_EXPORT)
        .SetText(IDC_PLCEXP_START, "10")
        .SetText(IDC_PLCEXP_LAST, "11")
        .SetText(IDC_PLCEXP_NAME, "../outside.LIB")
        .Click(IDC_PLCEXP_EXPORT)
        .SetText(IDC_PLCEXP_NAME, kDefaultLibraryName)
        .Click(IDC_PLCEXP_EXPORT) // answered No: the dialog stays
        .Do([](CDialog& d) {
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCEXP_START), "10");
        })
        .Click(IDCANCEL);
    // Back in the editor after the cancelled export: its button must work again before the import
    // dialog is tried the same way.
    desktop.When(IDD_LOGIC)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_LOGIC_LIBRARY_EXPORT)->IsWindowEnabled()); })
        .Click(IDC_LOGIC_LIBRARY_IMPORT)
        .When(IDD_PLC_IMPORT)
        .Click(IDCANCEL);
    desktop.When(IDD_LOGIC)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_LOGIC_LIBRARY_IMPORT)->IsWindowEnabled()); })
        .Click(IDCANCEL);
    RunEditor();
    EXPECT_FALSE(FileExists(LibraryFile()));
    // Where the file would have landed had the typed name simply been joined to the project
    // folder.
    EXPECT_FALSE(FileExists(folder / "../outside.LIB"));
    EXPECT_TRUE(LogicFrames("1E").empty()) << "no block read for a dialog that was not confirmed";
}

// Compares the exported file byte for byte with one assembled here, then loads it at block 100 of
// PLC-2, so that neither the place nor the PLC can match by accident.
TEST_F(Library, RoundTripIntoAnotherBlockOfPlc2) {
    Export();
    std::string expected = LibraryHead(20, 35, "Pumps\nlead and lag");
    // The records are built from what the simulator holds, not from the constructor's numbers, so
    // the file is checked against the controller's contents.
    for (int b = 20; b <= 35; ++b)
        expected += LibraryRecord(b, Stored(0, b));
    expected += kLibraryEnd;
    // The expected text is put together with bare line feeds and widened here, since the file ends
    // its lines, those of the typed description included, with carriage return and line feed.
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(FileBytes(LibraryFile()), crlf);

    // 20 and 35 come from the library's header, 100 from the dialog and PLC-2 from the active PLC;
    // the description comes back with plain line feeds.
    const std::string question =
        "You are about to load the library from disk:\n\n\tLibreria_PLC_Tq8.LIB\n\nThat starts in:\t20\nAnd "
        "ends "
        "at:\t35\n\nAnd will be loaded starting at block [ 100 ] in PLC-2.\n\n\tIs this correct ?\n\n"
        "==========================================\n\tLibrary description:\n"
        "==========================================\nPumps\nlead and lag\n";
    desktop.AnswerMessageBox(IDYES, question);
    desktop.AnswerMessageBox(IDOK, "The library was imported to the PLC starting at the specified block.");
    Open(100, &CLogic::ImportLibrary, IDD_PLC_IMPORT, 1)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCIMP_FILE), kDefaultLibraryName);
            // The start field already shows the editor's block but stays disabled while "as saved"
            // is chosen; the other radio button enables it without changing the number.
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCIMP_START), "100");
            EXPECT_FALSE(d.GetDlgItem(IDC_PLCIMP_START)->IsWindowEnabled());
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_PLCIMP_AS_SAVED), 1u);
        })
        .Click(IDC_PLCIMP_AT_CURRENT)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_PLCIMP_START)->IsWindowEnabled()); })
        .Click(IDC_PLCIMP_IMPORT);
    RunEditor();
    // The offset within the library is kept: 20 goes to 100 and 35 to 115.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Stored(1, 100 + i), Stored(0, 20 + i));
    // The first block behind the sixteen imported ones; anything here would mean the import ran
    // one too far.
    EXPECT_EQ(Stored(1, 116), Block({}));
    EXPECT_EQ(Stored(1, 20), Block({})) << "not at the library's own place";
    // The complete log is compared, so this also shows that the export before it logged nothing.
    // The entry is Spanish although the boxes are English.
    EXPECT_EQ(
        Log(),
        W("\r\n-------------------------\r\nImportar librería: Libreria_PLC_Tq8.LIB\r\n\r\nQue inicia en el "
          "bloque:\t20\r\nY termina en el bloque:\t35\r\n\r\nCargada iniciando en el bloque [ 100 ] del "
          "PLC-2 del TQ8.\r\n\r\n\r\n"));
}

// With "as saved" left chosen the library returns to its own blocks, whatever block the editor
// shows.
TEST_F(Library, ImportAsSavedIntoPlc1NamesPlainPlcInTheLog) {
    Export();
    // The originals are wiped after the export, so what is found in these blocks afterwards can
    // only come from the file.
    for (int b = 20; b <= 35; ++b)
        SetBlock(0, b, Block({}));
    g_language = 3; // German: the success text is the English one
    // Names block 20 although the editor stands at 300, which shows that the start field is
    // ignored in this mode.
    desktop.AnswerMessageBox(IDYES, "ab Block [ 20 ] in SPS-1 geladen");
    desktop.AnswerMessageBox(IDOK, "The library was imported to the PLC starting at the specified block.");
    Open(300, &CLogic::ImportLibrary, IDD_PLC_IMPORT).Click(IDC_PLCIMP_IMPORT);
    RunEditor();
    // Written out as numbers because the original was cleared and nothing is left to compare with;
    // 6 is 20 % 7.
    EXPECT_EQ(Stored(0, 20), Block({kTypeAdd, kObjADF, 20, kObjADF, 21, 0, 0, 0, 0, 6}));
    EXPECT_EQ(Stored(0, 300), Block({}));
    // The log stays Spanish under the German setting and gives PLC-1 no number, unlike the PLC-2
    // entry.
    EXPECT_NE(Log().find("del PLC del TQ8."), std::string::npos);
}

// The overwrite question comes after the confirmation and before the first block read, so No costs
// no traffic.
TEST_F(Library, OverwriteNoLeavesTheFileAndTheEditorOpen) {
    PutFileBytes(LibraryFile(), "previous\r\n");
    desktop.AnswerMessageBox(IDYES, "The library will be created");
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?\n\n" + LibraryFile());
    Open(20, &CLogic::ExportLibrary, IDD_PLC_EXPORT).SetText(IDC_PLCEXP_LAST, "21").Click(IDC_PLCEXP_EXPORT);
    RunEditor();
    EXPECT_EQ(FileBytes(LibraryFile()), "previous\r\n");
    EXPECT_TRUE(LogicFrames("1E").empty());
}

TEST_F(Library, AReadFailureLeavesNoNewLibrary) {
    // The block number in the frame counts from zero, hexadecimal 19 being 25 for block 26. With
    // repeat set, a retried read fails as well, and so does the second export further down.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69000019",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true}); // block 26
    desktop.AnswerMessageBox(IDYES, "The library will be created");
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    Open(20, &CLogic::ExportLibrary, IDD_PLC_EXPORT).SetText(IDC_PLCEXP_LAST, "35").Click(IDC_PLCEXP_EXPORT);
    RunEditor();
    // The range starts six blocks before the fault, yet no partly filled library is left behind.
    EXPECT_FALSE(FileExists(LibraryFile()));

    // Same failure with a library already there and its overwriting agreed to: the old contents
    // must survive, so the file may not be touched until the blocks have been read.
    PutFileBytes(LibraryFile(), "previous\r\n");
    desktop.AnswerMessageBox(IDYES, "The library will be created");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    Open(20, &CLogic::ExportLibrary, IDD_PLC_EXPORT).SetText(IDC_PLCEXP_LAST, "35").Click(IDC_PLCEXP_EXPORT);
    RunEditor();
    EXPECT_EQ(FileBytes(LibraryFile()), "previous\r\n");
}

TEST_F(Library, ImportRefusalsWriteNothing) {
    // The header promises 20 to 35 but just one record follows. Unchanged, this text still gets as
    // far as the confirmation, as the case answered No shows, so each other case fails for its own
    // defect.
    const std::string library =
        "[LIBRERIA TQ8]\r\n20=[INICIO]\r\n35=[FIN]\r\n[DESCRIPCION LIBRERIA]\r\nd\r\n"
        "[INICIO LOGICA]\r\n[BLOQUE 020]\r\n9\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
        "[FIN]\r\n";
    struct Case {
        const char* name;
        std::string file; // empty: no file
        int start;        // 0: as saved
        // The boxes in the order they appear, each with the answer given.
        std::vector<std::pair<int, std::string>> answers;
    };
    // substr(16) drops the first line, 14 characters and its line end. Loading at 390 would reach
    // 390 + 15 = 405, past block 400. The last edit replaces the single 9 by 300 and keeps the
    // line end, so only the value is wrong.
    const Case cases[] = {
        {"no file", "", 0, {{IDOK, "Error importing library."}}},
        {"damaged header", "[LIBRERIA]\r\n" + library.substr(16), 0, {{IDOK, "Damaged library."}}},
        {"too large at 390",
         library,
         390,
         {{IDOK,
           "The size of the library will exceed block 400 when loading it, correct the start block data."}}},
        {"a value past 255",
         library.substr(0, library.find("9\r\n")) + "300" + library.substr(library.find("9\r\n") + 1),
         0,
         {{IDOK, "Damaged library."}}},
        {"answered No",
         library,
         0,
         {{IDNO, "You are about to load"}, {IDOK, "Library import cancelled by user."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so that an empty text really means a missing library.
        RemoveFile(LibraryFile());
        if (!c.file.empty()) PutFileBytes(LibraryFile(), c.file);
        for (const auto& [answer, text] : c.answers)
            desktop.AnswerMessageBox(answer, text);
        // The script is kept in a variable because the start block's steps are added only for some
        // cases, and the Import click has to come last.
        auto script = Open(5, &CLogic::ImportLibrary, IDD_PLC_IMPORT);
        // The radio button goes first: the start field is disabled until it is chosen.
        if (c.start != 0)
            script.Click(IDC_PLCIMP_AT_CURRENT).SetText(IDC_PLCIMP_START, std::to_string(c.start));
        script.Click(IDC_PLCIMP_IMPORT);
        RunEditor();
        EXPECT_TRUE(LogicFrames("2E").empty());
    }
    // Covers all the cases above, the import declined by the user included.
    EXPECT_EQ(Log(), "");

    // What is no regular file, or larger than any library, is refused unread: a
    // FIFO would hang the import, a link to a device would grow it without end.
    struct Unreadable {
        const char* name;
        // Creates the object under the library's name. An ASSERT inside it leaves just the
        // function, not the test.
        std::function<void()> make;
    } const unreadable[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(LibraryFile().c_str(), 0600), 0); }},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", LibraryFile()); }},
        {"larger than any library",
         [&] { PutFileBytes(LibraryFile(), library + std::string(kLibraryLargest, '\n')); }},
    };
    for (const Unreadable& u : unreadable) {
        SCOPED_TRACE(u.name);
        // Needed before each make: mkfifo and create_symlink fail on an existing name, and writing
        // a file over a leftover link would go to the device.
        RemoveFile(LibraryFile());
        u.make();
        desktop.AnswerMessageBox(IDOK, "Error importing library.");
        Open(5, &CLogic::ImportLibrary, IDD_PLC_IMPORT).Click(IDC_PLCIMP_IMPORT);
        RunEditor();
        EXPECT_TRUE(LogicFrames("2E").empty());
    }
    RemoveFile(LibraryFile());

    // Spanish: here the text carries a number that the English one lacks. The first three lines
    // match the good header; the fourth is not the bracketed line expected there.
    g_language = 0;
    PutFileBytes(LibraryFile(), "[LIBRERIA TQ8]\r\n20=[INICIO]\r\n35=[FIN]\r\nDESCRIPCION\r\n");
    desktop.AnswerMessageBox(IDOK, W("Librería dañada (3)."));
    Open(5, &CLogic::ImportLibrary, IDD_PLC_IMPORT).Click(IDC_PLCIMP_IMPORT);
    RunEditor();
}

// Loads at 100 with block 103 refused, so three blocks go through before the import stops; no
// success box is queued.
TEST_F(Library, ARefusedBlockStopsTheImportWithoutSuccessOrLog) {
    Export();
    Plc().refusedBlocks.insert(103);
    desktop.AnswerMessageBox(IDYES, "You are about to load");
    desktop.AnswerMessageBox(IDOK, "Error saving PLC-1 instruction");
    Open(100, &CLogic::ImportLibrary, IDD_PLC_IMPORT).Click(IDC_PLCIMP_AT_CURRENT).Click(IDC_PLCIMP_IMPORT);
    RunEditor();
    // Blocks written before the refusal stay in the controller; nothing is rolled back.
    EXPECT_EQ(Stored(0, 102), Stored(0, 22));
    EXPECT_EQ(Stored(0, 104), Block({})) << "nothing after the refused block";
    EXPECT_EQ(Log(), "");
}

// The first of each pair of answers declines and the second accepts, so both the unchanged and the
// changed state are checked.
TEST_F(Library, BrowseAndClearLog) {
    PutFileBytes(CopyMoveEraseLogPath(), "old\r\n");
    desktop.CancelFileDialog();
    desktop.AnswerFileDialog("/srv/libs/Boilers.LIB");
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to delete the history?");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the history?");
    Open(5, &CLogic::ImportLibrary, IDD_PLC_IMPORT)
        .Click(IDC_PLCIMP_AT_CURRENT)
        .SetText(IDC_PLCIMP_START, "77")
        .Click(IDC_PLCIMP_BROWSE)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PLCIMP_FILE), kDefaultLibraryName); })
        .Click(IDC_PLCIMP_BROWSE)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCIMP_FILE), "/srv/libs/Boilers.LIB");
            EXPECT_EQ(d.GetDlgItemText(IDC_PLCIMP_START), "77") << "the other fields stay as typed";
        })
        .Click(IDC_PLCIMP_CLEAR_LOG)
        .Do([this](CDialog&) { EXPECT_EQ(Log(), "old\r\n"); })
        .Click(IDC_PLCIMP_CLEAR_LOG)
        .Click(IDCANCEL);
    RunEditor();
    // Clearing replaces the history by this one line; the log is not left empty.
    EXPECT_EQ(Log(), "-- OK --\r\n");
    // One request for each Browse click, the cancelled one included.
    ASSERT_EQ(desktop.FileDialogs().size(), 2u);
    EXPECT_TRUE(desktop.FileDialogs()[0].request.open);
    EXPECT_EQ(desktop.FileDialogs()[0].request.defaultExtension, "LIB");
    EXPECT_EQ(desktop.FileDialogs()[0].request.fileName, "*.LIB");
}

} // namespace
