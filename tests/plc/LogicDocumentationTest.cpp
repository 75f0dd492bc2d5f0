// The documentation report on the program walk against tq8sim: a small
// program in both forms, a block that cannot be read, a report that cannot be
// created, and Cancel during the walk.

#include <filesystem>

#include "plc/LogicFile.h"
#include "plc/ProgramWalk.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

class Documentation : public PlcEditor {
protected:
    Documentation() {
        SetBlock(0, 1, Block({kTypeAnd, kObjAI, 0, 0, 0, 0, 0, 0, 0, 4})); // RES_BIT-5 = AI-1
        SetBlock(0, 2, Block({kTypeJump, 0, 0}));                          // over the end in block 3
        SetBlock(0, 3, Block({kTypeEnd}));
        SetBlock(0, 4, Block({DisabledType(kTypeAnd)}));
        SetBlock(0, 5, Block({kTypeEnd}));
    }
    std::string Report() const { return FileBytes(folder / "LOGIC_BLOCKS.TXT"); }
};

TEST_F(Documentation, TextFormOfASmallProgram) {
    Document(0);
    const std::string report = Report();
    ASSERT_TRUE(report.starts_with("[PLC START]\r\n\r\n\r\n=====")) << report.substr(0, 200);
    for (const std::string& part : {
             std::string("[BLOCK  1]\r\n\r\nTYPE=2 [ AND ] \r\nRES_BIT:[ 5 ] = 0 ("),
             std::string("[BLOCK  3]\r\n\r\nTYPE=255 [ ULTIMO_BLOQUE ] (programa contin\xFA"
                         "a)\r\n"),
             std::string("[BLOCK  4]\r\n\r\nTYPE=82 hex [DISABLED     ]\r\n"),
             std::string("[BLOCK  5]\r\n\r\nTYPE=255 [ ULTIMO_BLOQUE ]\r\n[FIN]\r\n"),
             std::string("     Resume:   4 instructions used from 400,  99.00% available\r\n"),
             std::string("TYP_AND             1\r\n"),
             std::string("\tRES_BIT-05  \tName:   ["),
             std::string("\t\t\tIn instr.#:\t[001], \r\n"),
             std::string(
                 "002     [JUMP        ]  ---( Jump to instruction         [  4] )---> [         ]\r\n"),
         })
        EXPECT_NE(report.find(part), std::string::npos) << part;
    EXPECT_TRUE(report.ends_with("005     [PROGRAM_END ]  ***( Last PLC instruction     )***\r\n"));
    EXPECT_EQ(viewer.Opened(), folder / "LOGIC_BLOCKS.TXT");
}

TEST_F(Documentation, LadderFormRowsAreLadderRows) {
    Document(1);
    const std::string report = Report();
    // From the start separator to the end mark every row is 107 columns.
    EXPECT_EQ(RowsOfAnotherWidth(report), std::vector<std::string>{});
    EXPECT_NE(report.find("+---(program continues)"), std::string::npos);
    EXPECT_NE(report.find("TYPE= 82 hex [DISABLED     ]"), std::string::npos);
}

TEST_F(Documentation, AFailedBlockReadLeavesItsLineAndTheWalkGoesOn) {
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69000001",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    Document(0);
    const std::string report = Report();
    EXPECT_NE(report.find("[BLOCK  2]\r\n\r\nError reading from device\r\n\r\n====="), std::string::npos);
    EXPECT_NE(report.find("[FIN]"), std::string::npos);
}

TEST_F(Documentation, AReportThatCannotBeCreatedIsSaidAndNotShown) {
    std::filesystem::create_directory(folder / "LOGIC_BLOCKS.TXT");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    MarkFrames();
    Document(1);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "LOGIC_BLOCKS.TXT"));
    EXPECT_FALSE(std::filesystem::exists(folder / "viewer-opened.txt"));
}

} // namespace
