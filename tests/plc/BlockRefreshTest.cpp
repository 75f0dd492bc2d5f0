// ReadBlock against tq8sim: the reads of each instruction family, the hand-off
// record, the firmware edges, comment chains, live-read and port failures and
// the fast scan.

#include <gtest/gtest.h>

#include "link/ControllerFacts.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Drives the block editor against the simulated controller and checks what one refresh reads,
// shows and hands over. A test stores blocks and point values in the simulator, then Run opens an
// editor and passes it to the test body, where Refresh selects a block and reads it. Results are
// checked in three places: the editor's m_view record, its dialog texts and the global
// g_instructionExchange. Several tests also count the frames sent since MarkFrames. Firmware
// version, expansion and scan mode are globals, so a test sets them before the refresh that
// depends on them.
class BlockRefresh : public PlcEditor {
protected:
    // Shows block `number` and refreshes it.
    static void Refresh(CLogic& e, int number) {
        Show(e, number);
        e.ReadBlock();
    }
};

// One row of the family table. setUp may be null when the simulator needs no values, and gateway
// is copied to m_gtw7Database before the refresh.
struct FamilyCase {
    const char* name;
    LogicBlock block;
    std::function<void(Controller&)> setUp;
    std::function<void(CLogic&)> check;
    int gateway = 0;
};

// The rows share one simulated controller, so a value set by one row is still there for the next.
// A new row must set or clear each point that its checks depend on.
TEST_F(BlockRefresh, EachFamilyReadsWhatItsDescriptionShows) {
    const FamilyCase cases[] = {
        {"ADD into RES_FLT-12, read as ADF-112", Block({kTypeAdd, kObjADF, 0, 0, 0, 0, 0, 0, 0, 11}),
         [](Controller& c) { c.Point(kSimADF, 111).value = 7.5f; },
         [](CLogic& e) {
             EXPECT_FLOAT_EQ(e.m_view.resultValue, 7.5f);
             EXPECT_NE(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION).find("RES_FLT:[ 12 ] = 7.500"),
                       std::string::npos);
             // The hand-off counts from one while the stored block counts from zero, so the 11 in
             // p9 arrives as 12 and the 0 in p2 as 1.
             EXPECT_EQ(g_instructionExchange.p9, 12);
             EXPECT_EQ(g_instructionExchange.p2, 1);
         }},
        {"AND into RES_BIT-5", Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4}),
         [](Controller& c) { c.SetResBit(4, true); }, [](CLogic& e) { EXPECT_EQ(e.m_view.resultBit, 1); }},
        {"TIMER 3: its count and control bit", Block({kTypeTimer, 1, 5, 0, 0, 0, 0, 0, 0, 2}),
         [](Controller& c) {
             // The timer's stored index 2 is added to two bases: its count is ADI index 100 + 2
             // and its control bit RES_BIT index 20 + 2.
             c.Point(kSimADI, 102).value = 30;
             c.SetResBit(22, true);
         },
         [](CLogic& e) {
             EXPECT_FLOAT_EQ(e.m_view.resultValue, 30);
             EXPECT_EQ(e.m_view.timerControlBit, 1);
             EXPECT_NE(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION).find("[ TM_ST-03 ] actual = 30"),
                       std::string::npos);
         }},
        {"OUT_ASSIGN to BO-4: value and override byte", Block({kTypeOutAssign, kObjADF, 0, kObjBO, 3}),
         [](Controller& c) {
             c.Point(kSimBO, 3).overridden = true;
             c.Point(kSimBO, 3).forced = 1;
         },
         [](CLogic& e) {
             // The override forces the output to 1, and that is the value the result must show.
             EXPECT_EQ(e.m_view.resultBit, 1);
             EXPECT_EQ(e.m_view.destOverride, 0x45); // overridden through the ports, priority 5
         }},
        {"OUT_ASSIGN to RES_FLT-1: no override byte", Block({kTypeOutAssign, kObjADF, 0, kObjResFlt, 0}),
         [](Controller& c) { c.Point(kSimADF, 100).value = 2.5f; },
         [](CLogic& e) {
             EXPECT_FLOAT_EQ(e.m_view.resultValue, 2.5f);
             EXPECT_EQ(e.m_view.destOverride, 0);
         }},
        {"OUT_ASSIGN to TM-3 shows RES_BIT-23", Block({kTypeOutAssign, kObjADF, 0, kObjTimer, 2}),
         [](Controller& c) { c.SetResBit(22, true); },
         [](CLogic& e) {
             // A timer as destination is shown through its control bit, index 20 + 2 = 22, which
             // is RES_BIT-23 when counted from one. The bit fills both the bit and the float
             // result.
             EXPECT_EQ(e.m_view.resultBit, 1);
             EXPECT_FLOAT_EQ(e.m_view.resultValue, 1);
         }},
        {"OUT_ASSIGN in the gateway database, destination index 300",
         Block({kTypeOutAssign, kObjADF, 0, 0x10 | kObjRemote, 44}),
         [](Controller& c) {
             // The block stores 44 with the 0x10 flag beside it, which means 256 + 44 = 300. The
             // view record gets the unpacked object and index.
             c.Plc().gatewayValues[{kObjRemote, 300}] = 4.5f;
         },
         [](CLogic& e) {
             EXPECT_FLOAT_EQ(e.m_view.resultValue, 4.5f);
             // The bit result is the float cut to a whole number, so 4.5 gives 4.
             EXPECT_EQ(e.m_view.resultBit, 4);
             EXPECT_EQ(e.m_view.block.p3, kObjRemote);
             EXPECT_EQ(e.m_view.block.p4, 300);
             EXPECT_EQ(g_instructionExchange.p3, 0x10 | kObjRemote) << "the hand-off keeps the packed bytes";
         },
         1},
        {"conditional JUMP on K_BYTE 5, inverted", Block({kTypeJump, 1, 3, kObjKByte, 4, 0, 0, 1}), nullptr,
         [](CLogic& e) { EXPECT_FLOAT_EQ(e.m_view.operandValue, 4); }},
        {"LIGHT_GROUP 6 under BO-46", Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 45}),
         [](Controller& c) { c.Point(kSimBO, 45).value = 1; },
         [](CLogic& e) {
             EXPECT_EQ(e.m_view.resultBit, 1);
             EXPECT_NE(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION).find("Control = SB:[ 46 ] = 1"),
                       std::string::npos);
             // Only the control output is turned into a number from one here: the stored 45
             // becomes 46, while the circuit in p2 stays 2.
             EXPECT_EQ(g_instructionExchange.p2, 2) << "circuits go as stored";
             EXPECT_EQ(g_instructionExchange.p9, 46);
         }},
        {"PROP_STAGER: set points, enables, stage outputs and timer",
         Block({kTypePropStager, kObjBI, 0, kObjBO, 0, kObjADF, 10, kObjAI, 0}),
         [](Controller& c) {
             const float setPoints[] = {2, 3, 2, 20, 1, 9};
             // The set points are six neighbouring ADF registers, and the first of them is index
             // 10, the one stored in p6.
             for (int i = 0; i < 6; ++i)
                 c.Point(kSimADF, 10 + i).value = setPoints[i];
             // The enables are ADB indexes 19, 20 and 21. Index 20 is left off, so the check of
             // the middle enable would catch a read shifted by one.
             c.Point(kSimADB, 19).value = 1;
             c.Point(kSimADB, 21).value = 1;
             // The stage outputs start at RES_BIT index 8, so this is the first of the 32
             // characters. Index 22 is 14 places further on, which makes it the 15th.
             c.SetResBit(8, true);
             c.SetResBit(22, false); // set by an earlier case; it would show as the 15th output
             c.Point(kSimADI, 101).value = 17;
         },
         [](CLogic& e) {
             EXPECT_EQ(e.m_view.stagerTotalStages, 6);
             EXPECT_EQ(e.m_view.stagerMainStages, 3);
             EXPECT_EQ(e.m_view.stagerLeader, 1);
             EXPECT_EQ(e.m_view.stagerEnable[0], 1.0f);
             EXPECT_EQ(e.m_view.stagerEnable[1], 0.0f);
             EXPECT_EQ(e.m_view.stagerEnable[2], 1.0f);
             EXPECT_EQ(e.m_view.stageOutputBits, "10000000" + std::string(24, '0'));
             EXPECT_FLOAT_EQ(e.m_view.stagerTimerCount, 17);
             EXPECT_EQ(e.m_view.opState, (std::array<int, 4>{1, 1, 1, 1}));
         }},
        {"disabled 0x85: described at once", Block({0x85, kObjBI, 0, 0, 0, 0, 0, 0, 0, 3}), nullptr,
         [](CLogic& e) {
             EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION), "Type=85 hex [Disabled]");
             // 133 is 0x85, so the hand-off keeps the disabled bit in the type.
             EXPECT_EQ(g_instructionExchange.type, 133);
         }},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetBlock(0, 6, c.block);
        if (c.setUp) c.setUp(link.Device());
        Run([&](CLogic& e) {
            e.m_gtw7Database = c.gateway;
            Refresh(e, 6);
            EXPECT_TRUE(g_instructionExchange.filled);
            c.check(e);
        });
    }
}

// With expansion active, result index 44 is read as AI 44, while index 11 is still read as ADF 100
// + 11. Each point holds its own value, so a read of the wrong object would not match.
TEST_F(BlockRefresh, ExpandedResultRegistersAreReadAsTheirOwnObjects) {
    link.Device().Point(kSimAI, 44).value = 3.25f;
    link.Device().Point(kSimADF, 111).value = 1.5f;
    for (const std::pair<int, float>& c : {std::pair{44, 3.25f}, std::pair{11, 1.5f}}) {
        SetBlock(0, 1, Block({kTypeAdd, 0, 0, 0, 0, 0, 0, 0, 0, c.first}));
        Run([&](CLogic& e) {
            // After the start-up, which sets them from the controller.
            g_expandedPointsActive = 1;
            g_dualCoreActive = 0;
            Refresh(e, 1);
            EXPECT_FLOAT_EQ(e.m_view.resultValue, c.second) << c.first;
        });
    }
}

TEST_F(BlockRefresh, DisabledBlocksReadNothingFurther) {
    // Setting 0x80 on the type disables the block. An active ADD would go on to read its result
    // register, which is what the frame count excludes.
    SetBlock(0, 2, Block({0x80 | kTypeAdd, 0, 0, 0, 0, 0, 0, 0, 0, 11}));
    MarkFrames();
    Run([](CLogic& e) { Refresh(e, 2); });
    EXPECT_EQ(link.Frames().size() - mark_, 2u) << "the result read and the live read only";
}

TEST_F(BlockRefresh, FirmwareEdgesOfTheResultReadAndTheActivityByte) {
    SetBlock(0, 5, Block({kTypeAnd, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    struct Case {
        float firmware;
        const char* status;
        bool activityRead;
    };
    // Each pair of rows stands on both sides of an edge. The result text appears in the status
    // from 3.123 on, and the activity byte is read from 1.14 on.
    const Case cases[] = {
        {3.122f, "Reading instruction 5 ", true},
        {3.123f, "Reading instruction 5 (RB=0)", true},
        {1.14f, "Reading instruction 5 ", true},
        {1.13f, "Reading instruction 5 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        g_firmwareVersion = c.firmware;
        Run([&](CLogic& e) {
            ResetBlockRefreshState(); // the start-up's refreshes read the byte already
            // Starting from 0 makes the count after the refresh 0 or 1, depending only on whether
            // this refresh saw the activity byte change.
            e.m_view.plcIdleReads = 0;
            Refresh(e, 5);
            EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STATUS), c.status);
            EXPECT_EQ(g_plcActivity == link.Device().Plc().activity, c.activityRead);
            EXPECT_EQ(g_plcActivityChanged, c.activityRead ? 1 : 0);
            EXPECT_EQ(e.m_view.plcIdleReads, c.activityRead ? 0 : 1) << "an unchanged byte counts as idle";
        });
    }
}

TEST_F(BlockRefresh, ABlockNumberOutsideTheProgramReadsBlock1) {
    // 0 lies just below the first block and 401 just past the last of the 400.
    for (int number : {0, 401})
        Run([&](CLogic& e) {
            Refresh(e, number);
            EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_BLOCK_NUMBER), "1");
        });
}

TEST_F(BlockRefresh, ACommentChainOpenedAtItsThirdBlockShowsItsFirst) {
    const std::vector<LogicBlock> chain = CommentChainBlocks("Pump room ventilation");
    // The loop below indexes three blocks and the frame count relies on three, so the test stops
    // here if the text is split differently.
    ASSERT_EQ(chain.size(), 3u);
    for (int i = 0; i < 3; ++i)
        SetBlock(0, 10 + i, chain[static_cast<std::size_t>(i)]);
    MarkFrames();
    Run([&](CLogic& e) {
        // Block 12 is read first and turns out to be the third of its chain, so the editor steps
        // back to block 10 and refreshes there. Each refresh costs a result read and a live read,
        // which gives the 2 + 2 in the count.
        Refresh(e, 12);
        EXPECT_EQ(e.m_blockNumber, 10u);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION),
                  "TYPE=99 [ COMMENT ] \nLength 21, blocks 3\nText: [Pump room ventilation]");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STATUS), "Reading instruction 10 (na)");
        EXPECT_EQ(LogicFrames("1E").size(), 2u + 2u + 3u)
            << "two refreshes and the three blocks of the decode";
        MarkFrames();
        e.ReadBlock();
        EXPECT_EQ(LogicFrames("1E").size(), 2u) << "the same chain is not decoded again";
    });
}

TEST_F(BlockRefresh, BrokenAndCorruptChains) {
    SetBlock(0, 4, Block({kTypeComment, 0x00, 1, 'x'}));  // no chain count
    // The high digit of the byte is the length of the chain and the low digit the place in it.
    // 0x33 at block 12 therefore puts the first block at 10.
    SetBlock(0, 12, Block({kTypeComment, 0x33, 1, 'x'})); // third of three, but block 10 is no comment
    desktop.AnswerMessageBox(IDOK, "seems to have a corrupt sequence");
    desktop.AnswerMessageBox(IDOK, "seems to have a broken sequence");
    Run([&](CLogic& e) {
        Refresh(e, 4);
        EXPECT_EQ(e.m_blockNumber, 1u);
        Refresh(e, 4);
        EXPECT_EQ(e.m_blockNumber, 1u) << "no second message until a sound chain was read";
        Refresh(e, 12);
        EXPECT_EQ(e.m_blockNumber, 12u) << "back on the block the refresh began with";
    });
    // Three refreshes met a bad chain but only two messages came: one for the corrupt block 4,
    // none for its second reading, and one for the broken chain at 12.
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(BlockRefresh, SixLiveReadFailuresEndTheEditor) {
    g_firmwareVersion = 3.0f;
    SetBlock(0, 3, Block({kTypeOr, kObjBI, 1}));
    desktop.AnswerMessageBox(IDOK, "Comm fail on read 2.");
    const int result = Run(
        [&](CLogic& e) {
            // This read succeeds before the fault is added, so the record holds an OR block that
            // the later failures must leave in place.
            Refresh(e, 3);
            EXPECT_TRUE(g_instructionExchange.filled);
            // Only the live read is answered with an error. The fault repeats, so it also meets
            // the second editor further down.
            link.Site().AddFault({.match = FaultMatch::Command,
                                  .text = "1E6901",
                                  .kind = FaultKind::NReply,
                                  .code = "10",
                                  .repeat = true});
            const std::int64_t start = desktop.Clock().MonotonicMs();
            for (int i = 0; i < 5; ++i)
                e.ReadBlock();
            // Five failures use up the credit without ending the editor, and each takes at least
            // 250 ms on the scripted clock. The sixth read finds no credit left, shows the message
            // and ends the dialog.
            EXPECT_EQ(e.m_readCredit, 0);
            EXPECT_GE(desktop.Clock().MonotonicMs() - start, 5 * 250);
            EXPECT_FALSE(g_instructionExchange.filled) << "a failed read leaves no block to hand over";
            EXPECT_EQ(e.m_view.block.type, kTypeOr) << "the record keeps the last block read";
            e.ReadBlock();
        },
        false);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);

    // Shown once per process: the next editor that runs out ends quietly.
    const int again = Run(
        [](CLogic& e) {
            // With the credit already at 0, a single failed read is enough to end this editor.
            e.m_readCredit = 0;
            Refresh(e, 3);
        },
        false);
    EXPECT_EQ(again, IDCANCEL);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(BlockRefresh, PortFailuresEndTheEditorAndTheThirdQuietly) {
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    const int result = Run(
        [](CLogic& e) {
            SimLink closed({.openFails = true}); // the port lost after the opening
            // The first two failures each show a message, and the third ends the editor without
            // one. That is why two answers are scripted for three reads.
            for (int i = 0; i < 3; ++i)
                e.ReadBlock();
            EXPECT_EQ(e.m_portFailCount, 3);
        },
        false);
    EXPECT_EQ(result, IDCANCEL) << "a port that cannot be opened is no success";
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);

    SimLink closed({.openFails = true});
    // In command-line mode the port failure is written to the console, and no message box is
    // scripted for it.
    g_commandLineMode = 1;
    CLogic editor; // the opening's own refresh
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop.Console().ends_with("ComPortErr,"));
}

TEST_F(BlockRefresh, FastScanOnlyDecodesTheBlock) {
    // Blocks 1 and 2 form the start of a chain of three, so a normal refresh of block 2 would step
    // back to block 1.
    SetBlock(0, 2, Block({kTypeComment, 0x32, 1, 'a'}));
    SetBlock(0, 1, Block({kTypeComment, 0x31, 1, 'b'}));
    g_blockFastScan = 1;
    MarkFrames();
    Run([&](CLogic& e) {
        Refresh(e, 2);
        EXPECT_EQ(e.m_blockNumber, 2u) << "no chain step";
        EXPECT_EQ(e.m_view.block.type, kTypeComment);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_DESCRIPTION), "");
        EXPECT_EQ(g_instructionExchange.type, 0) << "no hand-off";
    });
    // The result read goes out before the live read, and both name index 1, which is block 2. No
    // definition read for the chain follows.
    EXPECT_EQ(LogicFrames("1E"), (std::vector<std::string>{">FF1E69020001", ">FF1E69010001"}));
}

} // namespace

namespace {

// An object number past 255 has no place in a frame: the read is not sent (the
// low byte would name another object) and counts as failed.
TEST_F(BlockRefresh, ObjectsPast255AreNotRead) {
    // The 9 is placed where a number cut to its low byte would lead: 279 becomes 23, 300 becomes
    // 44 and 280 becomes 24.
    link.Device().Point(kSimADF, (99 + 180) & 0xFF).value = 9;  // RMT-100 without expansion: ADF 279
    link.Device().Point(kSimADI, (200 + 100) & 0xFF).value = 9; // TIMER 201's count: ADI 300
    link.Device().Point(kSimADF, (180 + 100) & 0xFF).value = 9; // RES_FLT-181: ADF 280
    const LogicBlock blocks[] = {
        Block({kTypeOutAssign, kObjADF, 0, kObjRemote, 99}),
        Block({kTypeTimer, 1, 0, 0, 0, 0, 0, 0, 0, 200}),
        Block({kTypeAdd, 0, 0, 0, 0, 0, 0, 0, 0, 180}),
    };
    for (const LogicBlock& block : blocks) {
        SetBlock(0, 8, block);
        Run([](CLogic& e) {
            Refresh(e, 8);
            // A 9 here would mean that the read went to the wrong object instead of being dropped.
            EXPECT_EQ(e.m_view.resultValue, 0.0f);
        });
    }
}

} // namespace
