// The PLC editor's block transfers against tq8sim: WriteBlock with its refusals,
// block-1 read-back and the emulator's echo, the command-line exit 21, EraseBlock,
// and ReadBlock with its reads per instruction family, firmware edges, comment
// chains, live-read and port failures and the fast scan.

#include <gtest/gtest.h>

#include "device/DrawnPanels.h"
#include "link/CommPort.h"
#include "platform/io/ProcessExit.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// --- WriteBlock ---

TEST_F(PlcEditor, WriteSendsTheBlockToTheActivePlc) {
    g_activePlc = 1;
    const LogicBlock add = Block({kTypeAdd, kObjADF, 4, kObjADF, 5, 0, 0, 0, 0, 11});
    Run([&](CLogic& e) {
        e.m_view.block = add;
        Show(e, 2);
        e.WriteBlock();
    });
    EXPECT_EQ(Stored(1, 2), add);
    // The frame reads as sub 00, PLC digit 1, block index 001 (block 2, counted from 0), then the
    // block's ten bytes: type 09, 05 04 and 05 05 for the two ADF operands, four zeros, and 0B for
    // 11.
    EXPECT_EQ(LogicFrames("2E"), std::vector<std::string>{">FF2E690010010905040505000000000B"});
    EXPECT_TRUE(LogicFrames("1E").empty()) << "block 2 is not read back";
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// The failures take two routes to the same message: a refused write stops there with no read,
// whereas block 1, once taken, is read back and its type compared. PLC index 2 is shown as PLC-3
// in the text and as the digit 2 in the read frame.
TEST_F(PlcEditor, WriteFailuresShowTheMessage) {
    struct Case {
        const char* name;
        int block;
        bool refuse;
        bool wrongType;
    };
    const Case cases[] = {
        {"refused write of block 2", 2, true, false},
        {"refused write of block 1", 1, true, false},
        {"block 1 taken but read back as another type", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plc().refusedBlocks.clear();
        if (c.refuse) Plc().refusedBlocks.insert(c.block);
        Plc().wrongResultTypeOfBlock1 = c.wrongType;
        g_activePlc = 2;
        desktop.AnswerMessageBox(IDOK,
                                 "Error saving PLC-3 instruction, verify that the memory sharing options "
                                 "are correct.");
        MarkFrames();
        Run([&](CLogic& e) {
            e.m_view.block = Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4});
            Show(e, c.block);
            e.WriteBlock();
        });
        const std::vector<std::string> reads = LogicFrames("1E");
        if (c.block == 1 && !c.refuse)
            EXPECT_EQ(reads, std::vector<std::string>{">FF1E69022000"}) << "sub 2 of block 1, same PLC";
        else
            EXPECT_TRUE(reads.empty());
    }
    EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
}

// 0 and 401 lie just outside 1..400. No write goes out, yet View on save still refreshes: the two
// reads, sub 02 and sub 01, both carry index 000, which is block 1 and not the number asked for.
TEST_F(PlcEditor, WriteOutsideTheProgramSendsNothing) {
    for (int number : {0, 401}) {
        MarkFrames();
        Run([&](CLogic& e) {
            e.m_viewOnSave = 1;
            e.m_view.block = Block({kTypeEnd});
            Show(e, number);
            e.WriteBlock();
            EXPECT_EQ(e.m_blockNumber, 1u) << "the refresh of View on save shows block 1";
        });
        EXPECT_TRUE(LogicFrames("2E").empty());
        EXPECT_EQ(LogicFrames("1E"), (std::vector<std::string>{">FF1E69020000", ">FF1E69010000"}));
    }
}

// The reply decides how often the frame goes out. A matching echo settles it with one; a bare
// acknowledgement and a wrong index each lead to a second, and the wrong index is also logged. In
// all three cases the block ends up stored and no message is shown.
TEST_F(PlcEditor, EmulatorWritesAreCheckedAgainstTheirEcho) {
    struct Case {
        SimPlcWriteReply reply;
        std::size_t writes;
        bool logged;
    };
    const Case cases[] = {
        {SimPlcWriteReply::Ack, 2, false},    // a bare "A": sent once more
        {SimPlcWriteReply::Echo, 1, false},   // the data and the index echoed
        {SimPlcWriteReply::BadEcho, 2, true}, // another block's index: one rewrite, logged
    };
    for (const Case& c : cases) {
        // A new link for each case gives it its own frame list and log, so the counts are not
        // mixed with those of the case before.
        SimLink logged({.logs = true});
        // The emulator chosen while the serial port is still open: frames go out through it.
        ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        g_emulatorMode = 1; // after the link, which starts from the plain settings
        logged.Device().Plc().writeReply = c.reply;
        Run([&](CLogic& e) {
            e.m_view.block = Block({kTypeOr, kObjBI, 1});
            Show(e, 5);
            e.WriteBlock();
        });
        std::size_t writes = 0;
        for (const std::string& frame : logged.Frames())
            writes += frame.compare(3, 4, "2E69") == 0;
        EXPECT_EQ(writes, c.writes);
        const std::string log = logged.Log("CommSeq.LOG");
        const std::string line = "--->[*** Emulator PLC rewrite due to mismatch! ***]";
        EXPECT_EQ(log.find(line) != std::string::npos, c.logged) << log;
        // First and last position agree when the line occurs once, and also when it is absent and
        // both are npos, so this rules out a second rewrite notice.
        EXPECT_EQ(log.find(line), log.rfind(line));
        EXPECT_EQ(logged.Device().Plc().Block(0, 5).bytes[0], kTypeOr);
        EXPECT_TRUE(desktop.MessageBoxes().empty());
    }
}

TEST_F(PlcEditor, ACommandLineRunEndsWithCode21AtARefusedBlock) {
    g_commandLineMode = 1;
    g_activePlc = 2;
    Plc().refusedBlocks = {9};
    // The process exit arrives as an exception, so reaching the statement after Run means that the
    // editor carried on past the refusal. Catching it here lets the code and the script error file
    // be checked.
    try {
        Run(
            [&](CLogic& e) {
                e.m_view.block = Block({kTypeEnd});
                Show(e, 9);
                e.WriteBlock();
            },
            false);
        ADD_FAILURE() << "the run went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 21);
    }
    EXPECT_EQ(FileBytes(folder / "script_error.txt"), "Script_PLC-3_load_error\r\n");
    EXPECT_TRUE(desktop.Console().ends_with("\nScript_PLC-3_load_error\n")) << desktop.Console();
    desktop.Forget();
}

// --- EraseBlock ---

TEST_F(PlcEditor, EraseAsksForBlocksThatHoldSomethingAndKeepsCommentChains) {
    struct Case {
        const char* name;
        LogicBlock block;
        bool asked;
        bool erased;
    };
    // An empty block and an END are erased without a question, even when the END carries
    // parameters. A live comment is asked about and then kept with a second message; with 0x80 set
    // in its type it is no longer held back as part of a chain and goes like an ordinary
    // instruction.
    const Case cases[] = {
        {"empty", Block({0}), false, true},
        {"program end", Block({kTypeEnd, 1, 2}), false, true},
        {"an instruction", Block({kTypeAnd, kObjBI, 1}), true, true},
        {"a comment", Block({kTypeComment, 0x31, 1, 'a', 'b'}), true, false},
        {"a disabled comment", Block({kTypeComment | 0x80, 0x31, 1, 'a', 'b'}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBlock(0, 7, c.block);
        if (c.asked)
            desktop.AnswerMessageBox(IDYES, "Current instruction is not empty, do you want to erase it?");
        if (c.block.type == kTypeComment)
            desktop.AnswerMessageBox(IDOK, "3 multiple linked instructions must be cleared in block");
        const std::size_t boxes = desktop.MessageBoxes().size();
        Run([&](CLogic& e) {
            e.m_view.block = c.block;
            Show(e, 7);
            e.EraseBlock();
        });
        EXPECT_EQ(Stored(0, 7) == LogicBlock{}, c.erased);
        // Counts the question and the linked-blocks notice separately: 0 for an empty block, 1 for
        // the AND, 2 for the live comment.
        EXPECT_EQ(desktop.MessageBoxes().size() - boxes, (c.asked ? 1u : 0u) + (c.erased ? 0u : 1u));
    }
}

TEST_F(PlcEditor, EraseAnsweredNoLeavesTheBlock) {
    SetBlock(0, 3, Block({kTypeTimer, 1, 2}));
    desktop.AnswerMessageBox(IDNO, "do you want to erase it?");
    Run([&](CLogic& e) {
        e.m_view.block = Block({kTypeTimer, 1, 2});
        Show(e, 3);
        e.EraseBlock();
    });
    EXPECT_EQ(Stored(0, 3).type, kTypeTimer);
    EXPECT_TRUE(LogicFrames("2E").empty());
}

} // namespace

namespace {

// --- the copy tool's transfers and the quiet decode ---

TEST_F(PlcEditor, CopyToolReadsAndWritesByBlockNumber) {
    // These transfers run without an editor, so the test opens the port itself. Neither call names
    // a PLC: block 400 comes from index 1 and block 399 is found stored there, which shows that
    // g_activePlc is followed.
    g_activePlc = 1;
    SetBlock(1, 400, Block({kTypeJump, 0, 3}));
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    LogicBlock block = Block({kTypeAdd, 1});
    EXPECT_TRUE(ReadBlockAt(400, block));
    EXPECT_EQ(block, Block({kTypeJump, 0, 3}));
    EXPECT_TRUE(WriteBlockAt(399, block));
    EXPECT_EQ(Stored(1, 399), block);

    MarkFrames();
    for (int outside : {0, 401}) {
        EXPECT_FALSE(ReadBlockAt(outside, block));
        EXPECT_FALSE(WriteBlockAt(outside, block));
    }
    EXPECT_TRUE(link.Frames().size() == mark_) << "nothing is sent for a block outside 1..400";

    // The fault refuses the read of a valid block number, which exercises the failure after
    // sending; the buffer must still hold the jump read from block 400.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "1E69", .kind = FaultKind::NReply, .code = "10"});
    EXPECT_FALSE(ReadBlockAt(1, block));
    EXPECT_EQ(block, Block({kTypeJump, 0, 3})) << "a failed read leaves the buffer";
    Plc().refusedBlocks.insert(7);
    EXPECT_FALSE(WriteBlockAt(7, block)) << "a refused write is no write";
    OpenCommPort(g_portName, 0);
}

TEST_F(PlcEditor, QuietDecodeReadsTheChainFromFirmware274) {
    // The 17 characters are split seven to a block: "Boiler ", "sequenc" and "e A". A refused
    // second read leaves seven blanks in place of the middle piece, so the third keeps its
    // position and the count remains 3.
    const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler sequence A");
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 20 + static_cast<int>(i), chain[i]);
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    // No editor is open here, so the exchange globals supply what the decode starts from: the
    // first block's type, its first parameter and its block number.
    g_instructionExchange.type = kTypeComment;
    g_instructionExchange.p1 = chain[0].p1;
    g_sectionLabelDialog.firstBlock = 20;

    g_firmwareVersion = 2.73f;
    EXPECT_FALSE(RunSectionLabelQuietDecode());
    EXPECT_EQ(g_sectionLabelDialog.text, "");

    g_firmwareVersion = 2.74f;
    link.Site().AddFault({.match = FaultMatch::NthFrame, .n = 2, .kind = FaultKind::NReply, .code = "10"});
    EXPECT_TRUE(RunSectionLabelQuietDecode());
    EXPECT_EQ(g_sectionLabelDialog.text, "Boiler        e A") << "seven blanks for the block that failed";
    EXPECT_EQ(g_sectionLabelDialog.blockCount, 3);
    OpenCommPort(g_portName, 0);
}

} // namespace

namespace {

// Every control the editor's message map and data exchange name is in template 149.
TEST_F(PlcEditor, TemplateHoldsEveryControlTheEditorNames) {
    // Raw numbers rather than names, so the check does not move along with a changed constant; 2
    // is the standard IDCANCEL.
    const int ids[] = {
        1184, 1197, 1198, 1203, 1201, 1202, 1199, 1221, 1183, 1223, 1219, 1222, 1028, 1239, 1238, 1204,
        1200, 1242, 1243, 1333, 1480, 1482, 1483, 1484, 1491, 1492, 1240, 1029, 1507, 1508, 1509, 1539,
        1540, 1541, 1537, 1543, 1538, 1558, 1559, 1560, 1205, 1462, 1463, 1464, 1241, 1544, 1814, 1951,
        1952, 1953, 1954, 1955, 1956, 1957, 1958, 1959, 1960, 1961, 1962, 1963, 1964, 1965, 1966, 1967,
        1968, 1969, 1970, 1971, 1972, 1973, 1974, 1561, 2149, 2150, 2160, 2159, 2154, 1975, 1206, 2285,
        2,    2465, 2466, 2467, 2501, 2818, 1158, 1185, 1449, 1542, 1347, 1489, 1485, 1486, 1487, 1493,
        1450, 1832, 2000, 2143, 2144, 2151, 1214, 1287, 1288, 1813, 1927, 1976, 1977,
    };
    std::vector<int> missing;
    g_fullScalePictures = 1; // as the editor's opening sets it
    // Missing ids are gathered rather than failed one at a time, so a single run names them all.
    Run([&](CLogic& e) {
        for (int id : ids)
            if (e.GetDlgItem(id) == nullptr) missing.push_back(id);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_BLOCK_NUMBER), "1");
        EXPECT_EQ(e.IsDlgButtonChecked(IDC_LOGIC_STOP_AT_FIRST_END), 1u);
        EXPECT_EQ(e.IsDlgButtonChecked(IDC_LOGIC_SEARCH_IN_BOTH), 1u);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_NUMBER), "1");
    });
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_EQ(g_fullScalePictures, 0) << "Exit clears it";
}

} // namespace
