// The documentation report on the program walk against tq8sim: a small
// program in both forms against its golden report and frames, a block that
// cannot be read, a live value that cannot be read, Cancel during the walk, a
// report that cannot be created, and a command-line save.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>

#include "device/DeviceDialog.h"
#include "plc/LogicFile.h"
#include "plc/ProgramWalk.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

const std::filesystem::path kGoldens = std::filesystem::path(PLC_TEST_DATA) / "documentation";

class Documentation : public PlcEditor {
protected:
    // AND, a JUMP over the END in block 3, a call past the END in block 9, a
    // comment of three blocks, a disabled block, the subroutine and its END.
    Documentation() {
        SetBlock(0, 1, Block({kTypeAnd, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 4})); // RES_BIT-5 = AI-1 & BI-2
        SetBlock(0, 2, Block({kTypeJump, 0, 0}));                               // to block 4
        SetBlock(0, 3, Block({kTypeEnd}));
        SetBlock(0, 4, Block({kTypeSubCall, 0, 0, 0, 0, 0, 10})); // block 11
        const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler room sequence");
        for (std::size_t i = 0; i < chain.size(); ++i)
            SetBlock(0, 5 + static_cast<int>(i), chain[i]); // blocks 5..7
        SetBlock(0, 8, Block({DisabledType(kTypeAnd)}));
        SetBlock(0, 9, Block({kTypeEnd}));
        SetBlock(0, 11, Block({kTypeOr, kObjBI, 2, kObjResBit, 4, 0, 0, 0, 0, 5})); // RES_BIT-6
        SetBlock(0, 12, Block({kTypeEnd}));
        link.Device().SetResBit(4, true);
    }
    // The walk of button 1480 up to the first END past every target; the frames it sent.
    std::vector<std::string> Document(int ladder) {
        std::vector<std::string> sent;
        Run(
            [&](CLogic& e) {
                e.ToggleOnLine();
                e.m_ladderLayout = ladder;
                e.m_stopAtFirstEnd = 1;
                e.UpdateData(FALSE);
                MarkFrames();
                e.GenerateDocumentation();
                const std::vector<std::string> frames = link.Frames();
                for (std::size_t i = mark_; i < frames.size(); ++i)
                    sent.push_back(frames[i].substr(0, frames[i].find('\r')));
                e.ExitEditor();
            },
            false);
        return sent;
    }
    std::string Report() const { return FileText(folder / "LOGIC_BLOCKS.TXT"); }
    // The report without what changes from run to run: the folder, the time, the version.
    std::string Steady(std::string report) const {
        report = SteadyFolderRows(std::move(report));
        for (std::size_t at; (at = report.find(folder.Path())) != std::string::npos;)
            report.replace(at, folder.Path().size(), "<project>");
        report = std::regex_replace(report, std::regex(R"(\d\d/\d\d/\d{4}        \d\d:\d\d:\d\d)"),
                                    "dd/mm/yyyy        hh:mm:ss");
        return std::regex_replace(report, std::regex(R"(TQ8-WIN: \d+\.\d\d)"), "TQ8-WIN: #.##");
    }
    // The ladder form wraps the project folder over up to three rows of 93
    // characters, so its rows depend on where the test runs: they become one row
    // naming "<project>/", as wide as every ladder row.
    std::string SteadyFolderRows(std::string report) const {
        const std::string pgm = "| Pgm.      ";
        const std::size_t at = report.find("\n" + pgm);
        if (at == std::string::npos) return report;
        const std::size_t folderSize = folder.Path().size() + 1; // with its separator
        const std::size_t rows = std::min<std::size_t>(3, (folderSize + 92) / 93);
        std::size_t end = at + 1;
        for (std::size_t row = 0; row < rows && end != 0; ++row)
            end = report.find('\n', end) + 1;
        if (end == 0) return report;
        std::string steady = pgm + "<project>/";
        steady += std::string(106 - steady.size(), ' ') + "|\n";
        return report.replace(at + 1, end - at - 1, steady);
    }
    static std::string Lines(const std::vector<std::string>& frames) {
        std::string text;
        for (const std::string& frame : frames)
            text += frame + "\n";
        return text;
    }
};

// The goldens follow the instruction entries: after a change of an entry, run
// with CELMORA_UPDATE_GOLDENS=1 and review the diff.
TEST_F(Documentation, TextFormOfASmallProgram) {
    const std::vector<std::string> frames = Document(0);
    const std::string report = Report();
    ExpectGolden(kGoldens / "small-text.txt", Steady(report));
    ExpectGolden(kGoldens / "small-text-frames.txt", Lines(frames));

    // What does not depend on the entries.
    ASSERT_TRUE(report.starts_with("[PLC START]\n\n\n=====")) << report.substr(0, 200);
    for (const std::string& part : {
             std::string("[BLOCK  3]\n\nTYPE=255 [ ULTIMO_BLOQUE ] (programa contin\xFA"
                         "a)\n"),
             std::string("[BLOCK  5]\n\n"),
             std::string("\n[BLOCK  8]\n\nTYPE=82 hex [DISABLED     ]\n"),
             std::string("[BLOCK  9]\n\nTYPE=255 [ ULTIMO_BLOQUE ] (programa contin\xFA"
                         "a)\n"),
             std::string("[BLOCK  12]\n\nTYPE=255 [ ULTIMO_BLOQUE ]\n[FIN]\n"),
             std::string("     Resume:  10 instructions used from 400,  97.50% available\n"),
             std::string("TYP_AND             1\n"),
             std::string("\tRES_BIT-05  \tName:   ["),
             std::string("\t\t\tIn instr.#:\t[001], [011], \n"),
             std::string(
                 "002     [JUMP        ]  ---( Jump to instruction         [  4] )---> [         ]\n"),
         })
        EXPECT_NE(report.find(part), std::string::npos) << part;
    EXPECT_EQ(report.find("[BLOCK  6]"), std::string::npos) << "a comment chain is one entry";
    EXPECT_EQ(report.find("[BLOCK  13]"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

TEST_F(Documentation, LadderFormOfASmallProgram) {
    const std::vector<std::string> frames = Document(1);
    const std::string report = Report();
    ExpectGolden(kGoldens / "small-ladder.txt", Steady(report));
    ExpectGolden(kGoldens / "small-ladder-frames.txt", Lines(frames));

    // From the start separator to the end mark every row is 107 columns.
    EXPECT_EQ(RowsOfAnotherWidth(report), std::vector<std::string>{});
    EXPECT_EQ(Occurrences(report, "+---(program continues)"), 2);
    EXPECT_NE(report.find("TYPE= 82 hex [DISABLED     ]"), std::string::npos);
    EXPECT_NE(report.find("<INSTR#-011>"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

TEST_F(Documentation, AFailedBlockReadLeavesItsLineAndTheWalkGoesOn) {
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69000001",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    Document(0);
    const std::string report = Report();
    EXPECT_NE(report.find("[BLOCK  2]\n\nError reading from device\n\n====="), std::string::npos);
    // Block 2's jump is not seen: the walk stops at the END of block 3.
    EXPECT_NE(report.find("[BLOCK  3]\n\nTYPE=255 [ ULTIMO_BLOQUE ]\n[FIN]\n"), std::string::npos) << report;
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

// A result written twice is a possible error: its totals line and the message,
// in the user's language.
TEST_F(Documentation, PossibleErrorsAreSaidInTheUsersLanguage) {
    SetBlock(0, 2, Block({kTypeAnd, kObjBI, 0, 0, 0, 0, 0, 0, 0, 4})); // RES_BIT-5 again
    g_language = 3;
    desktop.AnswerMessageBox(IDOK, "M\xF6gliche Fehler gefunden !!!\nSiehe Zusammenfassung");
    Document(0);
    EXPECT_NE(Report().find("\nGefundene Fehler insgesamt: 1\n"), std::string::npos);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

// A live value that cannot be read is written as 0, never as the value of the
// block before: the report is the one of a result bit that is 0.
TEST_F(Documentation, AFailedLiveReadIsWrittenAsZero) {
    SetBlock(0, 2, Block({kTypeAnd, kObjBI, 0, 0, 0, 0, 0, 0, 0, 5})); // RES_BIT-6, after RES_BIT-5 read as 1
    link.Device().SetResBit(5, false);
    Document(0);
    const std::string expected = Report();
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
    std::filesystem::remove(folder / "viewer-opened.txt"); // the second walk's viewer notes again

    link.Device().SetResBit(5, true);
    link.Site().AddFault(
        {.match = FaultMatch::Prefix, .text = ">FF1E6C050005", .kind = FaultKind::NReply, .code = "10"});
    MarkFrames();
    const std::vector<std::string> frames = Document(0);
    EXPECT_NE(std::find_if(frames.begin(), frames.end(),
                           [](const std::string& f) { return f.starts_with(">FF1E6C050005"); }),
              frames.end())
        << "the live read was sent";
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

// The same for a TIMER's control bit, which the walk leaves to the drawing.
TEST_F(Documentation, AFailedControlBitReadIsZero) {
    SetBlock(0, 2, Block({kTypeTimer, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // control bit RES_BIT 20
    SetBlock(0, 3, Block({kTypeTimer, 0, 0, 0, 0, 0, 0, 0, 0, 1})); // control bit RES_BIT 21
    SetBlock(0, 4, Block({kTypeEnd}));
    link.Device().SetResBit(20, true);
    link.Device().SetResBit(21, true);
    link.Site().AddFault(
        {.match = FaultMatch::Prefix, .text = ">FF1E6C150015", .kind = FaultKind::NReply, .code = "10"});
    std::optional<int> controlBit;
    Run(
        [&](CLogic& e) {
            e.ToggleOnLine();
            e.m_ladderLayout = 1;
            e.m_stopAtFirstEnd = 1;
            e.UpdateData(FALSE);
            e.GenerateDocumentation();
            controlBit = e.m_view.timerControlBit; // block 1, shown again, is no timer
            e.ExitEditor();
        },
        false);
    EXPECT_EQ(controlBit, 0);
    EXPECT_NE(Report().find("<INSTR#-004>"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

// Exit during the walk: the blocks before it, the cancel line, and the report
// closed; no closing sections, no message, no viewer.
TEST_F(Documentation, CancelAtABlockEndsTheReportWithTheCancelLine) {
    viewer.Missing(); // a viewer started would say "Error loading NOTEPAD."
    bool waitCursorAfterWalk = true;
    auto script = desktop.When(IDD_LOGIC).Do([&](CDialog& d) {
        auto& e = static_cast<CLogic&>(d);
        e.ToggleOnLine();
        e.m_ladderLayout = 0;
        e.UpdateData(FALSE);
        e.GenerateDocumentation();
        waitCursorAfterWalk = desktop.WaitCursorShown();
    });
    // The walk takes one queued input before each block: Exit comes in before block 4.
    for (int block = 1; block <= 3; ++block)
        script.Do([](CDialog&) {});
    script.Click(IDCANCEL);
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);

    const std::string report = Report();
    EXPECT_NE(report.find("[BLOCK  3]\n\nTYPE=255 [ ULTIMO_BLOQUE ] (programa contin\xFA"
                          "a)\n *** CANCEL SEARCH ***\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with(" *** CANCEL SEARCH ***\n"));
    EXPECT_EQ(report.find("[BLOCK  4]"), std::string::npos);
    EXPECT_EQ(report.find("[FIN]"), std::string::npos);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_FALSE(waitCursorAfterWalk);
}

TEST_F(Documentation, AReportThatCannotBeCreatedIsSaidAndNotShown) {
    std::filesystem::create_directory(folder / "LOGIC_BLOCKS.TXT");
    viewer.Missing();
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    Document(1);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "LOGIC_BLOCKS.TXT"));
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "no \"Error loading NOTEPAD.\"";
}

class CommandLineSave : public Documentation {
protected:
    CommandLineSave() {
        g_commandLineMode = 1;
        g_projectTransferActive = 1;
        g_createDocumentation = 1;
        g_stopAtFirstEnd = 1;
        g_plcTransferSelect = {1, 1, 0};
        SetBlock(1, 1, Block({kTypeOr}));
        SetBlock(1, 2, Block({kTypeEnd}));
        viewer.Missing(); // a viewer started would say "Error loading NOTEPAD."
    }
    // g_projectTransferActive (of g_project) comes back with the editor's kept groups.
    ~CommandLineSave() override { ResetSectionTransfers(); }
};

TEST_F(CommandLineSave, DocumentsEachSavedPlcAndStartsNoViewer) {
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_TRUE(std::filesystem::exists(folder / "LOGIC.INI"));
    // In the editor's layout, ladder, up to the END past the call.
    const std::string first = FileText(folder / "LOGIC_BLOCKS.TXT");
    EXPECT_NE(first.find("<INSTR#-012>"), std::string::npos);
    EXPECT_EQ(first.find("<INSTR#-013>"), std::string::npos);
    EXPECT_NE(first.find("\n[FIN]\n"), std::string::npos);
    const std::string second = FileText(folder / "LOGIC_BLOCKS2.TXT");
    EXPECT_NE(second.find("<INSTR#-002>"), std::string::npos);
    EXPECT_EQ(second.find("<INSTR#-003>"), std::string::npos);
    EXPECT_NE(second.find("\n[FIN]\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC_BLOCKS3.TXT"));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(desktop.Console().find("NOTEPAD"), std::string::npos) << desktop.Console();
}

TEST_F(CommandLineSave, AnUncreatableReportIsAConsoleLine) {
    g_plcTransferSelect = {1, 0, 0};
    std::filesystem::create_directory(folder / "LOGIC_BLOCKS.TXT");
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_NE(desktop.Console().find("\nError writing to disc " + folder.Path() + "/LOGIC_BLOCKS.TXT\n"),
              std::string::npos)
        << desktop.Console();
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
