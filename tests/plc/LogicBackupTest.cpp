// "Save to disk" and "Restore from disk" against tq8sim: the section file the
// backup writes (stop rule, output assignments, a failed read keeping the old
// file), the restore's blocks and table-0x71 words with the check file, the files
// it refuses before any write, and the questions.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/io/ProcessExit.h"
#include "plc/LogicFile.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Fixture for the two file commands. A test fills the simulator's blocks or the program file,
// scripts the answers to the questions, runs the command in an off line editor, and then compares
// files, frames and stored blocks.
class ProgramFiles : public PlcEditor {
protected:
    // The editor off line, as a person has it when the file buttons are enabled.
    // Nothing else is scripted meanwhile: the walks take one pending message per block.
    void RunOffLine(const std::function<void(CLogic&)>& steps) {
        Run(
            [&](CLogic& e) {
                // The mark is set after the switch to off line, so the frames sent while the
                // editor opens and switches are not taken for frames of the command under test.
                e.ToggleOnLine();
                MarkFrames();
                steps(e);
                // Closes the dialog so that the run returns. Whatever a test wants from the
                // controls has to be read inside `steps`, before this line.
                e.EndDialog(IDCANCEL);
            },
            false);
    }
    // Gives the frames since the mark that carry `command` for table 0x71, in the order they were
    // sent. The command starts at index 3, after ">FF", and the last three characters are cut off
    // so that expected texts end with the data.
    std::vector<std::string> WordFrames(const std::string& command) const {
        std::vector<std::string> found;
        const std::vector<std::string> frames = link.Frames();
        for (std::size_t i = mark_; i < frames.size(); ++i)
            if (frames[i].compare(3, 4, command + "71") == 0)
                found.push_back(frames[i].substr(0, frames[i].size() - 3));
        return found;
    }
    // A word is stored with its high byte at the lower address: the bytes 0x00 and 0x03 read as 3.
    int StoredWord(int address) {
        return link.Device().Eeprom(address) << 8 | link.Device().Eeprom(address + 1);
    }
};

// --- backup ---

TEST_F(ProgramFiles, BackupSavesUpToTheLastReachableEndInTheDeviceForm) {
    // The index counts from 0, so 1 is PLC-2: its file is LOGIC2.INI and its block addresses start
    // at 0x1000.
    g_activePlc = 1;
    SetBlock(1, 1, Block({kTypeAdd, kObjADF, 1, kObjADF, 2, 0, 0, 0, 0, 3}));
    SetBlock(1, 2, Block({kTypeOutAssign, kObjADF, 4, kObjAO, 1, 3, 2, 5, 6, 0}));
    // Differs from block 2 in the mark in p9, which makes it a dual assignment, so its second pair
    // has to survive in the file.
    SetBlock(1, 3, Block({kTypeOutAssign, 0x25, 4, kObjAO, 1, 3, 2, 5, 6, kDualAssignMark}));
    // A jump lands on its own block number plus p2 plus 2, here 5 + 7 + 2 = 14. That is past the
    // end in block 10, so this end does not stop the backup. The one in block 15 does, and the AND
    // in block 16 stays out of the file.
    SetBlock(1, 5, Block({kTypeJump, 0, 7}));
    SetBlock(1, 10, Block({kTypeEnd}));
    SetBlock(1, 15, Block({kTypeEnd}));
    SetBlock(1, 16, Block({kTypeAnd}));
    // The expected records are read from the simulator before the run, with the unused blocks
    // between the filled ones included, because the file has no gaps.
    std::vector<LogicBlock> expected;
    for (int b = 1; b <= 15; ++b)
        expected.push_back(Stored(1, b));
    expected[1] = Block({kTypeOutAssign, kObjADF, 4, kObjAO, 1}); // a single assignment loses its second pair

    RunOffLine([](CLogic& e) {
        e.BackupLogicToDisk();
        EXPECT_EQ(e.m_blockNumber, 1u) << "block 1 is shown afterwards";
    });
    EXPECT_EQ(FileBytes(folder / "LOGIC2.INI"), SectionText(expected));
    std::vector<std::string> reads;
    // Only frames with 00 at index 7 are counted, which gives one read for each saved block.
    for (const std::string& frame : LogicFrames("1E"))
        if (frame.compare(7, 2, "00") == 0) reads.push_back(frame);
    // Asserted, because `front` and `back` on an empty list would be undefined.
    ASSERT_EQ(reads.size(), 15u);
    EXPECT_EQ(reads.front(), ">FF1E69001000");
    // Block 15 is the last one read: 15 - 1 = 14 = 0x0E above the start at 0x1000. Nothing is read
    // past the end that stops the walk.
    EXPECT_EQ(reads.back(), ">FF1E6900100E");
    EXPECT_TRUE(LogicFrames("2E").empty()) << "the controller's blocks stay as they are";
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ProgramFiles, ViewOnSaveShowsEachBlockButSavesTheDeviceForm) {
    // A single assignment with values left in p5 to p8. In the backup above such a block loses
    // them; with the view ticked, the file is expected to hold 3, 2, 5, 6 as stored.
    const LogicBlock single = Block({kTypeOutAssign, kObjADF, 4, kObjAO, 1, 3, 2, 5, 6, 0});
    SetBlock(0, 1, single);
    SetBlock(0, 2, Block({kTypeEnd}));
    std::string progress;
    RunOffLine([&](CLogic& e) {
        e.m_viewOnSave = 1;
        // Copies the members to the controls. Without it, a later UpdateData(TRUE) would bring the
        // old state of the tick back into the member.
        e.UpdateData(FALSE);
        e.BackupLogicToDisk();
        progress = e.GetDlgItemText(IDC_LOGIC_STATUS);
    });
    EXPECT_EQ(FileBytes(folder / "LOGIC.INI"), SectionText({single, Block({kTypeEnd})}));
    EXPECT_NE(progress.find("Reading instruction 1"), std::string::npos) << "block 1 is shown at the end";
}

TEST_F(ProgramFiles, BackupWithoutTheStopRuleSavesEveryBlock) {
    // No jump passes this end, so with the stop rule on, the file would hold three records.
    // Unticking the rule is what makes the difference to 400.
    SetBlock(0, 3, Block({kTypeEnd}));
    RunOffLine([&](CLogic& e) {
        e.m_stopAtFirstEnd = 0;
        e.UpdateData(FALSE);
        e.BackupLogicToDisk();
    });
    const LogicSectionRead read = ReadLogicSection(FileBytes(folder / "LOGIC.INI"), LogicBlock{});
    EXPECT_EQ(read.problem, LogicFileProblem::None);
    EXPECT_EQ(read.blocks.size(), 400u);
}

TEST_F(ProgramFiles, AFailedReadAtBlock57KeepsThePreviousFile) {
    PutFileBytes(folder / "LOGIC.INI", "previous\r\n");
    // Block addresses count from 0, so 0x38 = 56 is block 57. The fault repeats, so asking again
    // for the same block cannot succeed either.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69000038",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?\n\n" + folder.Path() + "/LOGIC.INI");
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    RunOffLine([](CLogic& e) {
        // Without the stop rule the walk is bound to get as far as block 57.
        e.m_stopAtFirstEnd = 0;
        e.UpdateData(FALSE);
        e.BackupLogicToDisk();
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STATUS).find("Saving"), std::string::npos);
    });
    // The old content stays byte for byte although the overwrite was confirmed: a yes alone does
    // not give up the file while the reads can still fail.
    EXPECT_EQ(FileBytes(folder / "LOGIC.INI"), "previous\r\n");
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(ProgramFiles, OverwriteQuestionAndOutputAssignmentReport) {
    // Blocks 1 and 2 differ only in p9, and that mark alone decides which of the two counts in the
    // report they fall under.
    SetBlock(0, 1, Block({kTypeOutAssign, kObjADF, 4, kObjAO, 1, 3, 2, 5, 6, 0}));
    SetBlock(0, 2, Block({kTypeOutAssign, kObjADF, 4, kObjAO, 1, 3, 2, 5, 6, kDualAssignMark}));
    SetBlock(0, 3, Block({kTypeEnd}));
    PutFileBytes(folder / "LOGIC.INI", "previous\r\n");
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?");
    RunOffLine([](CLogic& e) { e.BackupLogicToDisk(); });
    EXPECT_EQ(FileBytes(folder / "LOGIC.INI"), "previous\r\n");
    // The question comes before the walk, so a no costs no block read.
    EXPECT_TRUE(LogicFrames("1E").empty());

    // Just below 2.50, where the two assignments are reported: one simple, one dual. The file is
    // written all the same.
    g_firmwareVersion = 2.49f;
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDOK, "2 output instructions were found.\n\n\t[1] simple.\n\t[1] dual.\n\nThis "
                                   "feature is only available from version 2.50.");
    RunOffLine([](CLogic& e) { e.BackupLogicToDisk(); });
    EXPECT_NE(FileBytes(folder / "LOGIC.INI"), "previous\r\n");

    g_firmwareVersion = 2.50f; // the same program from 2.50 on: no report
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    RunOffLine([](CLogic& e) { e.BackupLogicToDisk(); });
    // Four boxes over three runs: the question answered no, the question answered yes, the report,
    // and the question of the last run.
    EXPECT_EQ(desktop.MessageBoxes().size(), 4u);
}

TEST_F(ProgramFiles, TheButtonsRunTheCommandsOffLineOnly) {
    SetBlock(0, 1, Block({kTypeEnd}));
    // The first click comes while the editor is on line and must leave no file. After the switch
    // the same click has to work, and the wait lets the backup finish before the dialog is
    // cancelled.
    desktop.When(IDD_LOGIC)
        .Click(IDC_LOGIC_SAVE_TO_DISK) // on line: the button is locked
        .Do([this](CDialog&) { EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC.INI")); })
        .Click(IDC_LOGIC_ON_OFF_LINE)
        .Click(IDC_LOGIC_SAVE_TO_DISK)
        .After(30000)
        .Click(IDCANCEL);
    // The dialog runs modally here and is driven only by clicks, so this also covers the way from
    // the buttons to the command, which the tests calling the methods directly leave out.
    CLogic editor;
    editor.DoModal();
    EXPECT_EQ(FileBytes(folder / "LOGIC.INI"), SectionText({Block({kTypeEnd})}));
}

// --- restore ---

TEST_F(ProgramFiles, RestoreWritesTheBlocksThenTheProgramWords) {
    const std::vector<LogicBlock> program = {Block({kTypeAdd, kObjADF, 1, kObjADF, 2, 0, 0, 0, 0, 3}),
                                             Block({kTypeJump, 0, 7}), Block({kTypeEnd})};
    PutFileBytes(folder / "LOGIC2.INI", SectionText(program));
    // The file holds three records, so this fourth block shows whether the restore touches
    // anything after them.
    SetBlock(1, 4, Block({kTypeAnd, 1, 2}));
    g_activePlc = 1;
    // The time stamp comes from the local clock, so the clock is fixed to make the stored bytes
    // and the check line predictable.
    desktop.Clock().SetLocalTime(March15th2024());
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?\n\n" + folder.Path() +
                                        "/LOGIC2.INI");
    std::string checkShown;
    RunOffLine([&](CLogic& e) {
        e.RestoreLogicFromDisk();
        checkShown = e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS);
        EXPECT_EQ(e.m_blockNumber, 1u);
        EXPECT_EQ(e.m_checksum, ProgramChecksum(program, 1));
    });
    // Block numbers count from 1 and the vector from 0, hence b - 1.
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(Stored(1, b), program[static_cast<std::size_t>(b - 1)]) << b;
    EXPECT_EQ(Stored(1, 4), Block({kTypeAnd, 1, 2})) << "blocks after the file keep what they held";
    const int checksum = ProgramChecksum(program, 1);
    // Three writes in this order: checksum, end block, time stamp. The stamp is two packed words.
    // 0x306F is 24 << 9 | 3 << 5 | 15, the date 24/03/15. 0x4D32 is 9 << 11 | 41 << 5 | 18, the
    // time 09:41:36, with the seconds stored halved.
    EXPECT_EQ(WordFrames("2E"), (std::vector<std::string>{Format(">FF2E71007E1002%04X", checksum),
                                                          ">FF2E71007E16020003", ">FF2E71007E7204306F4D32"}));
    // Each of the three addresses is also read exactly once, and nothing else in the table is
    // asked for.
    EXPECT_EQ(WordFrames("1E"),
              (std::vector<std::string>{">FF1E71007E10", ">FF1E71007E16", ">FF1E71007E72"}));
    // 32272 is 0x7E10 and 32278 is 0x7E16, the addresses seen in the write frames, so the values
    // did arrive in the simulator's memory.
    EXPECT_EQ(StoredWord(32272), checksum);
    EXPECT_EQ(StoredWord(32278), 3);
    const std::string line =
        Format("PLC2: Checksum:[0x%04X]-[1-3], Time stamp:[24/03/15]-[09:41:36]", checksum);
    EXPECT_EQ(checkShown, line);
    // The file holds the same line as the status text, ended by CR LF.
    EXPECT_EQ(FileBytes(folder / "LOGIC2_CHK.TXT"), line + "\r\n");
}

TEST_F(ProgramFiles, AnEmptyProgramStoresChecksumOneAndEndBlockOne) {
    // A well formed file without records is no error: the restore goes on to the program words and
    // writes the check file.
    PutFileBytes(folder / "LOGIC.INI", "[INICIO LOGICA]\r\n[FIN]\r\n");
    desktop.AnswerMessageBox(IDYES, "Do you want to replace");
    RunOffLine([](CLogic& e) { e.RestoreLogicFromDisk(); });
    EXPECT_TRUE(LogicFrames("2E").empty());
    // Only the start of the line is compared, because this test does not fix the clock and the
    // stamp may vary.
    EXPECT_TRUE(
        FileBytes(folder / "LOGIC1_CHK.TXT").starts_with("PLC1: Checksum:[0x0001]-[1-1], Time stamp:["))
        << FileBytes(folder / "LOGIC1_CHK.TXT");
}

TEST_F(ProgramFiles, RefusedFilesTouchNothing) {
    const std::string head = "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n";
    struct Case {
        const char* name;
        // No value means that the file does not exist at all, which is different from an empty
        // one.
        std::optional<std::string> file;
    };
    // The last row holds a whole record but no "[FIN]" and is refused. The library reader is more
    // lenient and takes the end of the file after whole records as their end.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"a value past a byte", head + "9\r\n256\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n"},
        {"a record cut short", head + "9\r\n1\r\n[FIN]\r\n"},
        {"no end", head + "9\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the row before; otherwise a row without a file would read that
        // one.
        std::filesystem::remove(folder / "LOGIC.INI");
        if (c.file) PutFileBytes(folder / "LOGIC.INI", *c.file);
        // The question is asked before the file is looked at, so even the row with no file gets it
        // first and the error after it.
        desktop.AnswerMessageBox(IDYES, "Do you want to replace");
        desktop.AnswerMessageBox(IDOK, "Error reading from disk");
        RunOffLine([](CLogic& e) {
            e.RestoreLogicFromDisk();
            // The buttons must come back after a refusal, or the editor could not be used for
            // another try.
            EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_SAVE_TO_DISK)->IsWindowEnabled());
        });
        EXPECT_TRUE(LogicFrames("2E").empty());
        EXPECT_TRUE(WordFrames("2E").empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC1_CHK.TXT"));
    }
}

// A file read and refused: the line and the reason the reader found, or that it is
// larger than any program file. The Part's text for one that cannot be opened as
// a file (a FIFO would hang the restore, a link to a device would grow it without
// end), and why.
TEST_F(ProgramFiles, ARefusedFileEndsACommandLineRunWith23AndSaysWhy) {
    const std::string path = folder / "LOGIC.INI";
    struct Case {
        const char* name;
        // Creates the object at `path` for this row. It is a function because some rows need
        // something other than a file with bytes, and because it may run only after the previous
        // row's object is gone.
        std::function<void()> make;
        std::string reason;
        bool read; // opened, and refused for what it holds
    };
    const Case cases[] = {
        {"a record cut short", [&] { PutFileBytes(path, "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n9\r\n"); },
         "line 4: a record is cut short", true},
        {"a value past a byte",
         [&] { PutFileBytes(path, "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n9\r\n300\r\n"); },
         "line 4: a value lies outside 0..255", true},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "cannot open " + path + ": not a regular file", false},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         "cannot open " + path + ": not a regular file", false},
        {"larger than any program", [&] { PutFileBytes(path, std::string(kLogicSectionLargest + 1, '\n')); },
         Format("cannot open %s: %ju bytes, more than the %ju bytes a file of its kind can hold",
                path.c_str(), kLogicSectionLargest + 1, kLogicSectionLargest),
         true},
    };
    // With both flags set, a failure ends the process with a code and no message box waits for an
    // answer. The tests see that exit as a ProcessExit exception.
    g_commandLineMode = 1;
    g_projectTransferActive = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a symbolic link takes away the link and not its target, so the device behind it
        // is left alone.
        std::filesystem::remove(path);
        c.make();
        desktop.Forget();
        try {
            RunOffLine([](CLogic& e) { e.RestoreLogicFromDisk(); });
            // Reached only if the restore returned normally, which means that the refusal did not
            // end the run.
            ADD_FAILURE() << "the run went on";
        } catch (const ProcessExit& exit) {
            EXPECT_EQ(exit.code, 23);
        }
        const std::string said =
            c.read ? "\n=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" : "\n=>ERROR OPENING FILE: [";
        // The reason must be the last thing on the console, so nothing may be printed after it.
        EXPECT_TRUE(desktop.Console().ends_with(said + path + "]\n" + c.reason + "\n")) << desktop.Console();
        EXPECT_TRUE(LogicFrames("2E").empty());
    }
    // The flag is global and would otherwise still be set when the next test runs.
    g_projectTransferActive = 0;
    desktop.Forget();
}

// A command-line restore marks every step of its walk with a dot, the step that
// meets "[FIN]" included; a file of 400 records has no such step.
TEST_F(ProgramFiles, ACommandLineRestoreMarksEachRecordAndTheEnd) {
    // Two records give three dots, one for each and one for "[FIN]". With 400 records the walk is
    // at its limit after the last one, and 400 dots remain.
    struct Case {
        std::size_t records;
        std::size_t dots;
    } const cases[] = {{0, 1}, {2, 3}, {400, 400}};
    g_commandLineMode = 1; // outside a project transfer, which would restore on the editor's own timer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        std::vector<LogicBlock> blocks(c.records, Block({kTypeAnd}));
        // `back` on an empty vector is undefined, so the row without records skips the end block.
        if (!blocks.empty()) blocks.back() = Block({kTypeEnd});
        PutFileBytes(folder / "LOGIC.INI", SectionText(blocks));
        desktop.AnswerMessageBox(IDYES, "Do you want to replace");
        std::string console;
        RunOffLine([&](CLogic& e) {
            // Remembers how long the console text already is, so only the output of the restore
            // itself is examined.
            const std::size_t before = desktop.Console().size();
            e.RestoreLogicFromDisk();
            console = desktop.Console().substr(before);
        });
        const std::size_t done = console.find("done\n");
        ASSERT_NE(done, std::string::npos) << console;
        // Counting stops at "done", so dots in any text after it do not add to the steps.
        EXPECT_EQ(static_cast<std::size_t>(std::count(console.begin(), console.begin() + done, '.')), c.dots)
            << console;
    }
}

TEST_F(ProgramFiles, TheFirstBlockNotTakenStopsTheRestoreBeforeTheProgramWords) {
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeAnd}), Block({kTypeOr}), Block({kTypeEnd})}));
    // The controller refuses block 2 of three: block 1 is already written by then and block 3 is
    // still to come.
    Plc().refusedBlocks = {2};
    desktop.AnswerMessageBox(IDYES, "Do you want to replace");
    desktop.AnswerMessageBox(IDOK, "Error saving PLC-1 instruction");
    RunOffLine([](CLogic& e) { e.RestoreLogicFromDisk(); });
    // Two writes, block 1 and the refused block 2: the refused one is not sent again and the walk
    // does not go on to block 3.
    EXPECT_EQ(LogicFrames("2E").size(), 2u);
    EXPECT_EQ(Stored(0, 3), LogicBlock{});
    // The checksum and end block describe a whole program, so after a partial restore they must
    // not be written, and no check file may claim success.
    EXPECT_TRUE(WordFrames("2E").empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC1_CHK.TXT"));
}

TEST_F(ProgramFiles, ProgramWordsNotTakenGiveNoCheckLine) {
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeEnd})}));
    // Matches each write to table 0x71 but no block write, so the failure falls after the program
    // itself is in the controller.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "2E71",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDYES, "Do you want to replace");
    desktop.AnswerMessageBox(
        IDOK, "The controller did not store the checksum, end block and time stamp of the PLC-1 program.");
    std::string checkShown;
    RunOffLine([&](CLogic& e) {
        e.RestoreLogicFromDisk();
        checkShown = e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS);
    });
    // The block stays written. Only the proof of success is withheld: no check line on the screen
    // and no check file.
    EXPECT_EQ(Stored(0, 1).type, kTypeEnd);
    EXPECT_EQ(checkShown, "");
    EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC1_CHK.TXT"));
}

TEST_F(ProgramFiles, QuestionsAndTheGatewaysThirdPlc) {
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeEnd})}));
    desktop.AnswerMessageBox(IDNO, "Do you want to replace");
    RunOffLine([](CLogic& e) {
        e.RestoreLogicFromDisk();
        // A no leaves the editor as it was, with the button enabled again.
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_RESTORE_FROM_DISK)->IsWindowEnabled());
    });
    EXPECT_TRUE(LogicFrames("2E").empty());

    // Index 2 is PLC-3. With the gateway's database ticked, both commands return before their
    // question, so no answers are scripted here.
    g_activePlc = 2;
    RunOffLine([](CLogic& e) {
        e.m_gtw7Database = 1;
        e.UpdateData(FALSE);
        e.RestoreLogicFromDisk();
        e.BackupLogicToDisk();
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_RESTORE_FROM_DISK)->IsWindowEnabled());
    });
    EXPECT_TRUE(LogicFrames("2E").empty());
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "neither asks on the gateway's PLC-3";
}

} // namespace
