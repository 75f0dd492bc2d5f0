// The copy, move and erase tool: its range checks and the order of a run's
// transfers as tables, then runs from the editor's group buttons against
// tq8sim with the frames, the blocks and the edit log checked, the refusals,
// the port failure (also in a command-line run), a failed read in the middle of
// a move, the note on moved subroutine calls, the clear-log and view-log
// buttons and the factory test's step 8.

#include <gtest/gtest.h>

#include "plc/CopyMoveClear.h"

#include "device/FactoryTest.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "tests/plc/PlcEditorTestSupport.h"
#include "tests/support/TextViewerGuard.h"

namespace {

// --- pure ---

TEST(GroupRange, Table) {
    struct Case {
        int operation, source, destination, count;
        GroupRefusal refusal;
    };
    // The last block a range may reach is 399, so start + count - 1 decides: 390 with 10 blocks
    // ends at 399 and passes, 391 ends at 400 and fails. A copy also needs source and destination
    // at least count blocks apart, while a move may overlap. Equal source and destination are
    // reported as SameBlocks even though such ranges overlap too.
    const Case cases[] = {
        {kGroupCopy, 10, 200, 10, GroupRefusal::None},
        {kGroupCopy, 400, 1, 1, GroupRefusal::CopyRange},  // block 400 is out of reach
        {kGroupCopy, 391, 1, 10, GroupRefusal::CopyRange}, // 391..400
        {kGroupCopy, 390, 1, 10, GroupRefusal::None},      // 390..399
        {kGroupCopy, 1, 391, 10, GroupRefusal::CopyRange},
        {kGroupCopy, 1, 390, 10, GroupRefusal::None},
        {kGroupCopy, 1, 11, 10, GroupRefusal::None}, // touching
        {kGroupCopy, 11, 1, 10, GroupRefusal::None},
        {kGroupCopy, 1, 10, 10, GroupRefusal::CopyRange}, // overlapping
        {kGroupCopy, 10, 1, 10, GroupRefusal::CopyRange},
        {kGroupCopy, 5, 5, 1, GroupRefusal::SameBlocks},
        {kGroupMove, 1, 10, 10, GroupRefusal::None}, // overlapping moves are fine
        {kGroupMove, 391, 1, 10, GroupRefusal::MoveRange},
        {kGroupMove, 1, 391, 10, GroupRefusal::MoveRange},
        {kGroupMove, 390, 1, 10, GroupRefusal::None},
        {kGroupMove, 7, 7, 3, GroupRefusal::SameBlocks},
        {kGroupErase, 391, 5, 10, GroupRefusal::EraseRange},
        {kGroupErase, 390, 400, 10, GroupRefusal::None}, // the destination is not looked at
        {kGroupErase, 5, 5, 3, GroupRefusal::None},
        {kGroupErase, 400, 1, 1, GroupRefusal::EraseRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckGroupRange(c.operation, c.source, c.destination, c.count), c.refusal)
            << c.operation << " " << c.source << " -> " << c.destination << " x" << c.count;
}

TEST(GroupPlan, MovesRunAwayFromTheDestinationAndClearWhatItLeaves) {
    using Steps = std::vector<GroupStep>;
    // A step holds the block to read, the block to write and the block to clear afterwards, with 0
    // for none. Moving up starts at the top, because writing 10 to 12 first would destroy block 12
    // before it was read. Only 10 and 11 are cleared, since 12 to 14 lie inside the destination 12
    // to 16.
    EXPECT_EQ(GroupPlan(kGroupMove, 10, 12, 5),
              (Steps{{14, 16, 0}, {13, 15, 0}, {12, 14, 0}, {11, 13, 11}, {10, 12, 10}}));
    // Moving down starts at the bottom for the same reason. The destination is 10 to 14, so the
    // blocks left behind are 15 and 16.
    EXPECT_EQ(GroupPlan(kGroupMove, 12, 10, 5),
              (Steps{{12, 10, 0}, {13, 11, 0}, {14, 12, 0}, {15, 13, 15}, {16, 14, 16}}));
    // Separate ranges share no block, so each source block is cleared right after its copy is
    // written.
    EXPECT_EQ(GroupPlan(kGroupMove, 1, 50, 3), (Steps{{3, 52, 3}, {2, 51, 2}, {1, 50, 1}}));
    // One block up clears the first source block, one block down the last.
    EXPECT_EQ(GroupPlan(kGroupMove, 20, 21, 3), (Steps{{22, 23, 0}, {21, 22, 0}, {20, 21, 20}}));
    EXPECT_EQ(GroupPlan(kGroupMove, 21, 20, 3), (Steps{{21, 20, 0}, {22, 21, 0}, {23, 22, 23}}));
    EXPECT_EQ(GroupPlan(kGroupCopy, 10, 200, 2), (Steps{{10, 200, 0}, {11, 201, 0}}));
    // An erase reads nothing, so the first field is 0 and the range from the source argument
    // becomes the block to write. The destination of 99 has no effect.
    EXPECT_EQ(GroupPlan(kGroupErase, 30, 99, 2), (Steps{{0, 30, 0}, {0, 31, 0}}));
}

// --- the dialog against the simulated controller ---

class GroupTool : public PlcEditor {
protected:
    // The tool keeps state from one opening to the next, so it is reset before and after each
    // test. Blocks 1 to 30 each hold different operands, so a block that lands in the wrong place
    // can be told from the right one.
    GroupTool() {
        ResetCopyMoveToolState();
        CreateFolder(link.HelvaneFolder() + "/TQ8");
        for (int b = 1; b <= 30; ++b)
            SetBlock(0, b, Block({kTypeAdd, kObjADF, b, kObjADF, b + 1}));
    }
    ~GroupTool() override { ResetCopyMoveToolState(); }

    // The editor off line at block `at`; `button` opens the tool, whose script follows.
    ScriptedDesktop::Script Open(int at, int button) {
        // Returns the script of the tool dialog, so the caller can go on chaining input for it.
        // The frames are marked after the block is shown, which keeps the editor's own reads and
        // writes up to that point out of Written().
        return desktop.When(IDD_LOGIC)
            .Do([this, at](CDialog& d) {
                auto& e = static_cast<CLogic&>(d);
                e.ToggleOnLine();
                Show(e, at);
                MarkFrames();
            })
            .Click(button)
            .When(IDD_COPY_MOVE_CLEAR);
    }
    void RunEditor() {
        // This entry is queued behind the one made by Open, so it applies when the editor is back
        // after the tool has closed. It must therefore be called after the tool's script is
        // complete.
        desktop.When(IDD_LOGIC).Click(IDCANCEL);
        CLogic editor;
        editor.DoModal();
    }
    std::string Log() const { return FileBytes(CopyMoveEraseLogPath()); }
    // A log entry as the text file holds it: every line end CR LF.
    static std::string Entry(const std::string& question) {
        std::string entry;
        for (char c : "\n-------------------------\n" + question + "\n")
            entry += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return entry;
    }
    // The blocks written, in order, as ">FF2E69" frames name them (one-based).
    std::vector<int> Written() const {
        std::vector<int> blocks;
        // For PLC 0 the four digits at position 9 are the plain block index in hex. 00C7 is 199,
        // which is block 200.
        for (const std::string& frame : LogicFrames("2E"))
            blocks.push_back(std::stoi(frame.substr(9, 4), nullptr, 16) + 1);
        return blocks;
    }
};

TEST_F(GroupTool, CopyRunWritesTheRangeAndLogsTheQuestion) {
    // It lies inside the copied range, yet only the question is scripted, so a note about the call
    // would show up as an unexpected message.
    SetBlock(0, 12, Block({kTypeSubCall, 0, 0, 0, 0, 0, 40})); // a copy notes no subroutine call
    desktop.AnswerMessageBox(IDYES, "COPY blocks:\t\t[10-19]\nTo Blocks:\t\t[200-209]\n\nOK ?");
    Open(10, IDC_LOGIC_COPY_BLOCKS)
        .Do([](CDialog& d) {
            // Both fields start at the editor's block 10. The destination has to be changed before
            // OK, or the tool would refuse equal ranges.
            EXPECT_EQ(d.GetDlgItemText(IDC_CMC_SOURCE), "10");
            EXPECT_EQ(d.GetDlgItemText(IDC_CMC_DESTINATION), "10");
            EXPECT_EQ(d.GetDlgItemText(IDOK), "Copy");
            EXPECT_FALSE(d.GetDlgItem(IDC_CMC_FILL_END)->IsWindowEnabled());
            // Composed before the fields took the editor's block.
            EXPECT_EQ(d.GetDlgItemText(IDC_CMC_STATUS), "Copy 1 block(s), from:[001] --> to:[001]");
        })
        .SetText(IDC_CMC_DESTINATION, "200")
        .SetText(IDC_CMC_COUNT, "10")
        .Click(IDOK);
    RunEditor();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Stored(0, 200 + i), Stored(0, 10 + i));
    EXPECT_EQ(Stored(0, 10), Block({kTypeAdd, kObjADF, 10, kObjADF, 11})) << "a copy leaves its source";
    // A copy writes in ascending order and adds no clearing writes: ten blocks, ten frames.
    EXPECT_EQ(Written(), (std::vector<int>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209}));
    EXPECT_EQ(Log(), Entry("COPY blocks:\t\t[10-19]\nTo Blocks:\t\t[200-209]\n\nOK ?"));
}

TEST_F(GroupTool, MoveUpRunsBackwardsClearsTheLeftBlocksAndNotesSubroutineCalls) {
    // One active and one disabled subroutine call are moved, and the note expected below counts 1,
    // so the disabled one is left out.
    SetBlock(0, 11, Block({kTypeSubCall, 0, 0, 0, 0, 0, 40}));
    SetBlock(0, 12, Block({DisabledType(kTypeSubCall), 0, 0, 0, 0, 0, 40}));
    // The blocks are kept before the run because the ranges overlap: 12 to 14 are overwritten by
    // the move itself.
    const std::vector<LogicBlock> before = {Stored(0, 10), Stored(0, 11), Stored(0, 12), Stored(0, 13),
                                            Stored(0, 14)};
    // Language 0 gives the Spanish texts, so the question, the note and the button caption are all
    // checked in Spanish here.
    g_language = 0;
    const std::string question =
        W("MOVER los bloques:\t\t[10-14]\nA los bloques:\t\t[12-16]\n\n¿ Correcto ?");
    desktop.AnswerMessageBox(IDYES, question);
    desktop.AnswerMessageBox(
        IDOK, W("¡ Nota importante !\n\nEn los bloques movidos se encontro(aron) 1 bloque(s)"));
    Open(10, IDC_LOGIC_SHORT_MOVE)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDOK), "Mover"); })
        .SetText(IDC_CMC_DESTINATION, "12")
        .SetText(IDC_CMC_COUNT, "5")
        .Click(IDOK);
    RunEditor();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Stored(0, 12 + i), before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Stored(0, 10), Block({}));
    EXPECT_EQ(Stored(0, 11), Block({}));
    // Blocks 14, 13 and 12 go to 16, 15 and 14 without clearing. Then 11 goes to 13 and is
    // cleared, and 10 goes to 12 and is cleared, which puts the clearing writes between the
    // others.
    EXPECT_EQ(Written(), (std::vector<int>{16, 15, 14, 13, 11, 12, 10}));
    EXPECT_EQ(Log(), Entry(question));
}

TEST_F(GroupTool, MoveDownAndEraseWithEnd) {
    // Taken before the move, since block 20 is empty afterwards.
    const LogicBlock at20 = Stored(0, 20);
    desktop.AnswerMessageBox(IDYES, "MOVE block:\t\t[20]\nTo block:\t\t\t[5]\n\nOK ?");
    // The count is not set and stays at one block, which is why the question speaks of a single
    // block.
    Open(20, IDC_LOGIC_MOVE_BLOCKS).SetText(IDC_CMC_DESTINATION, "5").Click(IDOK);
    RunEditor();
    EXPECT_EQ(Stored(0, 5), at20);
    EXPECT_EQ(Stored(0, 20), Block({})) << "separate ranges: every source block is cleared";

    desktop.AnswerMessageBox(IDYES, "ERASE blocks:\t[3-5]\nBlocks = END\n\nOK ?");
    Open(3, IDC_LOGIC_ERASE_BLOCKS)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_CMC_FILL_END)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_CMC_DESTINATION)->IsWindowEnabled());
        })
        .SetText(IDC_CMC_COUNT, "3")
        .Click(IDC_CMC_FILL_END)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CMC_STATUS),
                      "Erase 3 block(s), starting on:[003], fill with con END");
        })
        .Click(IDOK);
    RunEditor();
    // Block 5 had just received the contents of block 20 and is erased along with the rest. Block
    // 6 lies right behind the range and must be unchanged.
    for (int b = 3; b <= 5; ++b)
        EXPECT_EQ(Stored(0, b), Block({kTypeEnd}));
    EXPECT_EQ(Stored(0, 6), Block({kTypeAdd, kObjADF, 6, kObjADF, 7}));
    // The second run adds its entry behind the first, so the log holds both questions in the order
    // they were confirmed.
    EXPECT_EQ(Log(), Entry("MOVE block:\t\t[20]\nTo block:\t\t\t[5]\n\nOK ?") +
                         Entry("ERASE blocks:\t[3-5]\nBlocks = END\n\nOK ?"));
}

// One dialog stays open through five attempts, and fields not set again keep their values. In
// order: a copy of 9-13 onto 12-16 overlaps, 9 to 9 is the same block, a move to 396 with 5 blocks
// would end at 400, a valid copy is answered with No, and an erase at 400 is out of reach.
TEST_F(GroupTool, RefusalsAndNoWriteNothingAndKeepTheDialogOpen) {
    desktop.AnswerMessageBox(IDOK, "The ranges to copy overlap or are outside range.");
    desktop.AnswerMessageBox(IDOK, "Source and destination can't be the same.");
    desktop.AnswerMessageBox(IDOK, "The ranges to move instruction blocks are outside range.");
    desktop.AnswerMessageBox(IDNO, "COPY block:\t\t[9]\nTo block:\t\t\t[30]\n\n OK ?");
    desktop.AnswerMessageBox(IDOK, "The ranges for clear instruction blocks are outside of range.");
    Open(9, IDC_LOGIC_COPY_BLOCKS)
        .SetText(IDC_CMC_DESTINATION, "12")
        .SetText(IDC_CMC_COUNT, "5")
        .Click(IDOK)
        .SetText(IDC_CMC_DESTINATION, "9")
        .Click(IDOK)
        .Click(IDC_CMC_MOVE)
        .SetText(IDC_CMC_DESTINATION, "396")
        .Click(IDOK)
        .Click(IDC_CMC_COPY)
        .SetText(IDC_CMC_DESTINATION, "30")
        .SetText(IDC_CMC_COUNT, "1")
        .Click(IDOK)
        .Click(IDC_CMC_ERASE)
        .SetText(IDC_CMC_SOURCE, "400")
        .Click(IDOK)
        .Do([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); })
        .Click(IDCANCEL);
    RunEditor();
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(Log(), "") << "no log entry";
}

TEST_F(GroupTool, AFailedReadStopsAMoveBeforeItClearsAnything) {
    // 10..14 to 20..24 runs backwards: 14, 13, then the read of 12 fails.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E6900000B",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    const LogicBlock at12 = Stored(0, 12);
    desktop.AnswerMessageBox(IDYES, "MOVE blocks:\t\t[10-14]");
    desktop.AnswerMessageBox(IDOK, "Block 12 could not be read: the operation stopped at that block.");
    Open(10, IDC_LOGIC_MOVE_BLOCKS)
        .SetText(IDC_CMC_DESTINATION, "20")
        .SetText(IDC_CMC_COUNT, "5")
        .Click(IDOK);
    RunEditor();
    // The ranges are separate, so each block is cleared directly after its copy: 14 and 13 have
    // already moved when the run stops, while 12, 11 and 10 are still in place. A stopped run
    // leaves the program in this half-moved state and writes no log entry.
    EXPECT_EQ(Written(), (std::vector<int>{24, 14, 23, 13}));
    EXPECT_EQ(Stored(0, 12), at12) << "the block not read stays where it was";
    EXPECT_EQ(Stored(0, 22), Block({kTypeAdd, kObjADF, 22, kObjADF, 23})) << "nothing stale is written";
    EXPECT_EQ(Log(), "");
}

TEST_F(GroupTool, ARefusedWriteStopsBeforeTheSourceIsCleared) {
    // The simulator refuses block 24, the first one written, because 10-14 to 20-24 runs from the
    // top.
    Plc().refusedBlocks.insert(24);
    const LogicBlock at14 = Stored(0, 14);
    desktop.AnswerMessageBox(IDYES, "MOVE blocks:\t\t[10-14]");
    desktop.AnswerMessageBox(IDOK,
                             "The controller did not take block 24: the operation stopped at that block.");
    Open(10, IDC_LOGIC_MOVE_BLOCKS)
        .SetText(IDC_CMC_DESTINATION, "20")
        .SetText(IDC_CMC_COUNT, "5")
        .Click(IDOK);
    RunEditor();
    EXPECT_EQ(Stored(0, 14), at14);
    // The frame for 24 was sent and refused. A 14 behind it would mean that the source was cleared
    // although its copy was never stored.
    EXPECT_EQ(Written(), (std::vector<int>{24}));
    EXPECT_EQ(Log(), "");
}

TEST_F(GroupTool, APortThatCannotOpenEndsTheToolUntouched) {
    desktop.AnswerMessageBox(IDYES, "ERASE block:\t[7]\nBlocks = NULL\n\nOK ?");
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    // The editor's refresh after the tool and its return to the on-line view say it too.
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.When(IDD_LOGIC)
        .Do([this](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            e.ToggleOnLine();
            Show(e, 7);
            MarkFrames();
            // The closed port exists only inside this step. It must be in place before the call
            // that opens the tool, so that the erase and not the editor's start meets the failure.
            SimLink closed({.openFails = true});
            e.EraseBlockGroup();
        })
        .When(IDD_COPY_MOVE_CLEAR)
        .Click(IDOK);
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(Stored(0, 7), Block({kTypeAdd, kObjADF, 7, kObjADF, 8}));
}

TEST_F(GroupTool, ACommandLineRunSaysThePortFailureOnTheConsole) {
    desktop.AnswerMessageBox(IDYES, "ERASE block:\t[7]\nBlocks = NULL\n\nOK ?");
    desktop.When(IDD_LOGIC)
        .Do([this](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            e.ToggleOnLine();
            Show(e, 7);
            SimLink closed({.openFails = true});
            // The mode is switched on only around the tool, so the editor around it starts and
            // ends as in a normal run.
            g_commandLineMode = 1;
            e.EraseBlockGroup();
            g_commandLineMode = 0;
            EXPECT_TRUE(desktop.Console().starts_with("ComPortErr,")) << desktop.Console();
        })
        .When(IDD_COPY_MOVE_CLEAR)
        .Click(IDOK);
    CLogic editor;
    editor.DoModal();
    // The erase is still confirmed through a message box in command-line mode. Only the port
    // failure moves to the console.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "only the question";
    EXPECT_EQ(Stored(0, 7), Block({kTypeAdd, kObjADF, 7, kObjADF, 8}));
}

TEST_F(GroupTool, ClearAndViewTheLog) {
    TextViewerGuard viewer{folder.Path()};
    // Known contents are needed to tell the two answers apart: No must leave these bytes as they
    // are, and Yes must replace them.
    PutFileBytes(CopyMoveEraseLogPath(), "old entries\r\n");
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to delete the history?");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the history?");
    Open(1, IDC_LOGIC_COPY_BLOCKS)
        .Click(IDC_CMC_CLEAR_LOG)
        .Do([this](CDialog&) { EXPECT_EQ(Log(), "old entries\r\n"); })
        .Click(IDC_CMC_CLEAR_LOG)
        .Click(IDC_CMC_VIEW_LOG)
        .Click(IDCANCEL);
    RunEditor();
    // Clearing does not leave an empty file, as the log then holds this one line.
    EXPECT_EQ(Log(), "Log cleared\r\n");
    EXPECT_EQ(viewer.Opened(), CopyMoveEraseLogPath());
}

TEST_F(GroupTool, FactoryStep8OpensTheEraseToolAtTheCurrentBlock) {
    // Block 41 is the first one behind the range of 40, so it shows whether the erase stops in
    // time.
    SetBlock(0, 41, Block({kTypeAnd, kObjBI, 1}));
    // Mode and step are set before the editor is created, since its opening starts the step. No
    // button is clicked in the editor: the tool comes up by itself at block 1, already set to
    // erase.
    g_factoryTestMode = 1;
    g_factoryTestStep = 8;
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nClear PLC program instructions 1..40 to END");
    desktop.AnswerMessageBox(IDYES, "ERASE blocks:\t[1-40]\nBlocks = END\n\nOK ?");
    desktop.When(IDD_COPY_MOVE_CLEAR)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDOK), "Erase"); })
        .SetText(IDC_CMC_COUNT, "40")
        .Click(IDC_CMC_FILL_END)
        .Click(IDOK);
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    for (int b : {1, 30, 40})
        EXPECT_EQ(Stored(0, b), Block({kTypeEnd}));
    EXPECT_EQ(Stored(0, 41), Block({kTypeAnd, kObjBI, 1}));
    // The factory test state is global and would otherwise carry over into later tests.
    ResetFactoryTest();
}

} // namespace
