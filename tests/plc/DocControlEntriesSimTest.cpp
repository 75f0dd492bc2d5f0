// The control group of documentation entries against tq8sim: a comment chain
// on the walk (its decode, its cache entries, its step, the checksum), the
// section label of a jump's target, the look-up's frames, and register reads
// that fail.

#include <gtest/gtest.h>

#include <algorithm>

#include "plc/DocControlBoxes.h"
#include "plc/LogicFile.h"
#include "plc/ProgramWalk.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Runs the documentation report from the editor against a simulated controller and checks both the
// text written and the frames sent. The programs are placed in the simulator, the editor walks
// them inside Run, and the report file is examined after Run returns. Faults refuse chosen frames,
// so the same program shows what an entry prints when a read fails. The look-up test works without
// an editor and calls ReadSectionLabelAt directly.
constexpr const char* kComment = "Boiler room pumps 1-3"; // three blocks

class ControlEntriesOnController : public PlcEditor {
protected:
    // The editor reference is handed over for the length of Run, so expectations about editor
    // members belong inside the steps; those about the report file can follow.
    void Offline(const std::function<void(CLogic&)>& steps) {
        Run(
            [&](CLogic& e) {
                e.ToggleOnLine();
                steps(e);
                e.ExitEditor();
            },
            false);
    }
    // The report of the program in the layout, with every frame that begins
    // with `failing` refused.
    void Document(int ladder, const char* failing = nullptr) {
        // The fault is added after the editor has toggled its line state and taken the layout, so
        // frames sent before that are still answered. Its repeat flag refuses every later frame
        // with the prefix, not just the first.
        Offline([&](CLogic& e) {
            Layout(e, ladder);
            if (failing)
                link.Site().AddFault({.match = FaultMatch::Prefix,
                                      .text = failing,
                                      .kind = FaultKind::NReply,
                                      .code = "10",
                                      .repeat = true});
            e.GenerateDocumentation();
        });
    }
    void Layout(CLogic& e, int ladder) {
        // UpdateData(FALSE) copies the member into the controls. Without it a later
        // UpdateData(TRUE) would bring the old layout back.
        e.m_ladderLayout = ladder;
        e.UpdateData(FALSE);
    }
    std::string Report() const { return FileBytes(folder / "LOGIC_BLOCKS.TXT"); }
    static int Occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        // The search resumes one character after a match, so overlapping matches count: "aa"
        // occurs twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // AND, ADD, seven empty blocks, the comment's chain from block 10, OR and the end.
    static std::vector<LogicBlock> CommentProgram() {
        std::vector<LogicBlock> program = {Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 3}),
                                           Block({kTypeAdd, kObjADF, 1, kObjADF, 2, 0, 0, 0, 0, 5})};
        // Indices 2 to 8 become default blocks, which puts the chain at indices 9 to 11 (blocks 10
        // to 12), OR at index 12 and the end at index 13.
        program.resize(9);
        for (const LogicBlock& block : CommentChainBlocks(kComment))
            program.push_back(block);
        program.push_back(Block({kTypeOr, kObjBI, 2, 0, 0, 0, 0, 0, 0, 4}));
        program.push_back(Block({kTypeEnd}));
        return program;
    }
    static LogicBlock SectionLabel(std::string_view name) {
        LogicBlock label = Block({kTypeSectionLabel});
        SetSectionLabelName(label, name);
        return label;
    }
};

TEST_F(ControlEntriesOnController, ACommentChainIsDecodedOnceStepsTheWalkAndKeepsTheChecksum) {
    const std::vector<LogicBlock> program = CommentProgram();
    std::vector<std::string> boxes;
    Offline([&](CLogic& e) {
        PutFileBytes(folder / "LOGIC.INI", SectionText(program));
        // The reply is queued before the call that opens the box; the same holds for the checksum
        // box below.
        desktop.AnswerMessageBox(IDYES, "Do you want to replace");
        e.RestoreLogicFromDisk();
        Layout(e, 0);
        Show(e, 3);
        MarkFrames();
        desktop.AnswerMessageBox(IDOK, "Checksum OK");
        e.ShowProgramChecksum();
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            boxes.push_back(box.text);

        // The documentation walk alone: the chain's blocks are read by its decode only.
        Show(e, 3);
        // Marking comes after Show, so the read that displays block 3 is not counted among the
        // walk's frames.
        MarkFrames();
        e.GenerateDocumentation();
        const std::vector<std::string> reads = LogicFrames("1E");
        // Compares whole frames. The last four digits are the PLC digit and a zero-based index in
        // three hex digits, so "0009" asks PLC 0 for block 10.
        const auto reads_of = [&reads](const char* index) {
            return std::count(reads.begin(), reads.end(), std::string(">FF1E6900") + index);
        };
        EXPECT_EQ(reads_of("0009"), 2) << "the walk's read and the decode's";
        EXPECT_EQ(reads_of("000A"), 1);
        EXPECT_EQ(reads_of("000B"), 1);
        EXPECT_EQ(reads_of("000C"), 1) << "the walk goes on after the chain";
        // The slots of all three chain blocks hold the chain's first block, not their own
        // contents.
        for (int index = 9; index <= 11; ++index)
            EXPECT_EQ(e.m_blockCache.blocks[static_cast<std::size_t>(index)], program[9]) << index;
        EXPECT_EQ(e.m_chains.text, kComment);
        EXPECT_EQ(e.m_chains.length, 3);
        EXPECT_EQ(e.m_chains.position, 1);
        // The chain's first block is kept one-based: index 9 is stored as 10.
        EXPECT_EQ(e.m_chains.first, 10);
        EXPECT_EQ(e.m_blockNumber, 3u) << "the walk puts the shown block back";
    });
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Checksum OK"), boxes.end());
    const std::string report = Report();
    EXPECT_EQ(Occurrences(report, kComment), 1);
    EXPECT_NE(report.find("[BLOCK  10]\r\n\r\nTYPE=99 [ COMMENT  ] \r\nBoiler room pumps 1-3\r\n====="),
              std::string::npos)
        << "the block after the chain follows";
    EXPECT_EQ(report.find("[BLOCK  11]"), std::string::npos);
    EXPECT_EQ(report.find("[BLOCK  12]"), std::string::npos);
    EXPECT_NE(report.find("[BLOCK  13]"), std::string::npos);
}

TEST_F(ControlEntriesOnController, ACommentBelowFirmware274AndAChainAtBlock1) {
    const std::vector<LogicBlock> chain = CommentChainBlocks(kComment);
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 1 + static_cast<int>(i), chain[i]);
    SetBlock(0, 4, Block({kTypeAnd, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    // Blocks 6 and 7 are what is left of a chain whose first block was overwritten.
    SetBlock(0, 5, Block({kTypeAnd, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
    // The high digit of p1 is the chain's length and the low digit the position. 0x32 is the
    // second of three, so one more block is stepped over and the walk resumes at block 8.
    SetBlock(0, 6, Block({kTypeComment, 0x32, 1, 'x'}));
    SetBlock(0, 7, Block({kTypeComment, 0x33, 1, 'y'}));
    SetBlock(0, 8, Block({kTypeEnd}));
    for (const float firmware : {3.2f, 2.73f}) {
        SCOPED_TRACE(firmware);
        g_firmwareVersion = firmware;
        // Text left in the shared dialog by some other chain; it must not reach the report under
        // either firmware.
        g_sectionLabelDialog.text = "Another chain's text";
        Document(1);
        const std::string report = Report();
        EXPECT_EQ(Occurrences(report, "Another chain's text"), 0);
        EXPECT_EQ(Occurrences(report, kComment), firmware > 2.74f ? 1 : 0) << "decoded, also at block 1";
        EXPECT_NE(report.find("TYPE=099 [ COMMENT ]"), std::string::npos);
        // Holds for both versions, because block 6 is not the first of its chain and so has no
        // text to decode.
        EXPECT_NE(report.find("|  Corrupted long message !"), std::string::npos);
        EXPECT_NE(report.find("<INSTR#-006>"), std::string::npos);
        EXPECT_EQ(report.find("<INSTR#-007>"), std::string::npos) << "the rest of its own chain stepped over";
        EXPECT_NE(report.find("<INSTR#-008>"), std::string::npos);
        EXPECT_EQ(report.find("<INSTR#-002>"), std::string::npos);
        EXPECT_EQ(report.find("<INSTR#-003>"), std::string::npos);
    }
}

TEST_F(ControlEntriesOnController, AJumpNamesItsTargetsLabelAndBlanksForAFailedRead) {
    // The stored byte is one below the character, so 0xFF wraps to 0 and 0x1F gives a space. Both
    // print as blanks: "B I ERS".
    LogicBlock odd = SectionLabel("B?I?ERS");
    odd.p2 = 0xFF; // character 2 would be 0
    odd.p4 = 0x1F; // character 4 would be 0x20
    SetBlock(0, 1, Block({kTypeJump, 0, 1}));              // to block 4
    // The target index is the jump's own index + p2 + 2: here 1 + 3 + 2 = 6, which is block 7. The
    // next jump reaches it as 2 + 2 + 2.
    SetBlock(0, 2, Block({kTypeJump, 1, 3, kObjBI, 0}));   // to block 7, whose read fails once
    SetBlock(0, 3, Block({kTypeJump, 0, 2}));              // to block 7 again
    SetBlock(0, 4, odd);
    SetBlock(0, 7, SectionLabel("PUMPS"));
    SetBlock(0, 8, Block({kTypeEnd}));
    Offline([&](CLogic& e) {
        Layout(e, 1);
        // The first read of block 7 is the second jump's look-up.
        link.Site().AddFault({.match = FaultMatch::Prefix,
                                      .text = ">FF1E69000006",
                                      .kind = FaultKind::NReply,
                                      .code = "10"});
        e.GenerateDocumentation();
    });
    const std::string report = Report();
    const std::size_t first = report.find("[ B I ERS   ]");
    const std::size_t blanks = report.find("[           ]");
    const std::size_t again = report.find("[ PUMPS     ]");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(blanks, std::string::npos);
    ASSERT_NE(again, std::string::npos);
    EXPECT_LT(first, blanks);
    EXPECT_LT(blanks, again) << "a failed read shows blanks, never the label read before";
    EXPECT_NE(report.find("JUMPS TO INSTR. = 004"), std::string::npos);
}

TEST_F(ControlEntriesOnController, TheSectionLabelLookUpAsksWithThePlcDigit) {
    g_activePlc = 1;
    SetBlock(1, 16, SectionLabel("PLC2 LBL"));
    // Both PLCs hold a label at block 16, so the name that comes back tells which one was asked.
    SetBlock(0, 16, SectionLabel("PLC1 LBL"));
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    MarkFrames();
    EXPECT_EQ(ReadSectionLabelAt(15), "PLC2 LBL ");
    // Index 15 is 00F in hex, and the 1 before it is the active PLC.
    EXPECT_EQ(LogicFrames("1E"), std::vector<std::string>{">FF1E6900100F"});

    MarkFrames();
    EXPECT_EQ(ReadSectionLabelAt(399), std::string(9, ' ')) << "an empty block is no label";
    EXPECT_EQ(ReadSectionLabelAt(400), std::string(9, ' ')) << "refused past the last block";
    EXPECT_EQ(ReadSectionLabelAt(4095), std::string(9, ' '));
    // 399, 400 and 4095 are 18F, 190 and FFF. All three are sent, so the blanks come from the
    // controller's answers and not from a range check.
    EXPECT_EQ(LogicFrames("1E"), (std::vector<std::string>{">FF1E6900118F", ">FF1E69001190", ">FF1E69001FFF"}));

    // From 4096 on the index would spill into the PLC digit: nothing is sent.
    MarkFrames();
    EXPECT_EQ(ReadSectionLabelAt(4096 + 15), std::string(9, ' '));
    EXPECT_EQ(ReadSectionLabelAt(-1), std::string(9, ' '));
    EXPECT_TRUE(LogicFrames("1E").empty());
    OpenCommPort(g_portName, 0);
}

TEST_F(ControlEntriesOnController, ATimersCountAndControlBitAsTheWalkReadThem) {
    SetBlock(0, 1, Block({kTypeTimer, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    SetBlock(0, 2, Block({kTypeEnd}));
    // Timer 1's count sits at point 100, which is the hex 64 that ends the refused prefix below.
    link.Device().Point(kSimADI, 100).value = 37; // timer 1's count
    link.Device().SetResBit(20, true);            // its control bit, RES_BIT-21
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        Document(0, failing ? ">FF1664" : nullptr);
        const std::string report = Report();
        EXPECT_NE(report.find(failing ? "[ TM_ST-01 ] actual = 0 (" : "[ TM_ST-01 ] actual = 37 ("), std::string::npos);
        // Expected in both rounds: refusing the count's frame leaves the control bit's read
        // untouched.
        EXPECT_NE(report.find("Bit de control [ RES_BIT-21 ] = 1 ("), std::string::npos);
        EXPECT_NE(report.find("Tipo Timer:[ 1/10 seg ]\r\n====="), std::string::npos);
    }
}

TEST_F(ControlEntriesOnController, APidsRegisterReadsFailing) {
    SetBlock(0, 1, Block({kTypePid, kObjBO, 0, kObjAO, 0, kObjADF, 29, kObjAI, 0, 3}));
    SetBlock(0, 2, Block({kTypeEnd}));
    // OP3's number is 29, so registers 5 and 6 are points 34 and 35.
    link.Device().Point(kSimADF, 34).value = 12; // register 5: RES_FLT index
    link.Device().Point(kSimADF, 35).value = 1;  // register 6: output scale
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        Document(1, failing ? ">FF15" : nullptr);
        const std::string report = Report();
        // With index 12 the third output band names RES_FLT 12 + 2 = 14. A refused read counts as
        // 0, giving 2 here and 0 for the first band.
        EXPECT_NE(report.find(failing ? "RES_FLT-2   " : "RES_FLT-14  "), std::string::npos);
        EXPECT_NE(report.find(failing ? "RES_FLT-0   " : "RES_FLT-12  "), std::string::npos);
        // A refused scale also counts as 0, and with a scale of 0 the fourth band is not an output
        // band.
        EXPECT_EQ(report.find("+--------] [-------->>> OP_IDX[ 04 ]") != std::string::npos, !failing)
            << "the scale decides band 4";
    }
}

} // namespace
