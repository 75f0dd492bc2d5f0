// The program walk: its stop rules (a table of programs), the comment chains it
// takes as one, and the frame against tq8sim: blocks read, counters, cache,
// program end, the quiet walk's texts, Exit during a walk.

#include <gtest/gtest.h>

#include <map>

#include "plc/ProgramWalk.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Where the stop rules end a walk over `program` (blocks not given are empty).
int LastBlock(const std::map<int, LogicBlock>& program, WalkStopOptions options) {
    // The stops remember the targets seen so far, so the blocks must be fed in order and each one
    // raised before it is tested. The index is zero-based for EndsAfter and one-based for Raise
    // and the program map.
    WalkStops stops(options);
    for (int index = 0; index < kProgramBlocks; ++index) {
        const auto found = program.find(index + 1);
        const LogicBlock block = found != program.end() ? found->second : LogicBlock{};
        if (!IsDisabledType(block.type)) stops.Raise(index + 1, block);
        if (stops.EndsAfter(index, block.type)) return index + 1;
    }
    // Reached only if no block ended the walk, the last included; cases without a usable end
    // expect 400, so a 0 fails them.
    return 0;
}

TEST(WalkStops, EndAtTheFirstProgramEndBeyondEveryTarget) {
    const LogicBlock end = Block({kTypeEnd});
    const LogicBlock jumpTo80 = Block({kTypeJump, 0, 68}); // in block 10: 10 + 68 + 2
    // The target counts from zero: 99 in p6 means block 100.
    const LogicBlock callTo100 = Block({kTypeSubCall, 0, 0, 0, 0, 0, 99});
    const WalkStopOptions stop{.stopAtFirstEnd = true};
    const WalkStopOptions noStop{};
    const WalkStopOptions toStored120{.stopAtFirstEnd = true, .toStoredEnd = true, .storedEndBlock = 120};
    const struct {
        const char* name;
        std::map<int, LogicBlock> program;
        WalkStopOptions options;
        int last;
    } cases[] = {
        {"an end in block 1 does not stop it", {{1, end}}, stop, 400},
        {"an end in block 2 does", {{1, end}, {2, end}}, stop, 2},
        {"a jump to 80: not at 50 nor 80, at 81",
         {{10, jumpTo80}, {50, end}, {80, end}, {81, end}},
         stop,
         81},
        {"a disabled jump leads nowhere",
         {{10, Block({DisabledType(kTypeJump), 0, 68})}, {50, end}},
         stop,
         50},
        {"a call to 100", {{5, callTo100}, {60, end}, {120, end}}, stop, 120},
        {"unticked: all 400", {{50, end}, {81, end}}, noStop, 400},
        {"the stored end 120: past 60 to the first end from 120", {{60, end}, {130, end}}, toStored120, 130},
        {"an end at the stored end block", {{60, end}, {120, end}}, toStored120, 120},
        {"the stored end, unticked", {{120, end}}, {.toStoredEnd = true, .storedEndBlock = 120}, 400},
        {"no end", {}, stop, 400},
    };
    // A jump target and the stored end are compared differently. With the jump to 80 an end in 80
    // is passed and 81 stops the walk; with the stored end 120 an end in 120 itself is enough.
    for (const auto& c : cases)
        EXPECT_EQ(LastBlock(c.program, c.options), c.last) << c.name;
}

TEST(WalkStops, ACommentChainIsTakenWhole) {
    // p1 packs the chain's length in its high hex digit and the block's position in the low one.
    // The span is what is left of the chain: 0x31 gives 3, 0x32 gives 3 - 2 + 1 = 2. Values that
    // do not fit, such as 0x34, give 1, so a walk still moves on.
    const auto comment = [](int p1) { return Block({kTypeComment, p1, 1}); };
    EXPECT_EQ(CommentChainSpan(10, comment(0x31)), 3);
    EXPECT_EQ(CommentChainSpan(11, comment(0x32)), 2) << "the rest of its chain";
    EXPECT_EQ(CommentChainSpan(10, comment(0x00)), 1) << "a corrupt block alone";
    EXPECT_EQ(CommentChainSpan(10, comment(0x34)), 1) << "a position past the length";
    EXPECT_EQ(CommentChainSpan(399, comment(0x31)), 2) << "never past block 400";
}

class ProgramWalk : public PlcEditor {
protected:
    // The steps are followed by ExitEditor, hence false for Run's own Exit. Capturing them by
    // reference holds because Run returns only after the dialog is closed.
    void RunAndExit(std::function<void(CLogic&)> steps) {
        Run(
            [&](CLogic& e) {
                steps(e);
                e.ExitEditor();
            },
            false);
    }
    // Blocks whose definition (sub 0) was read since MarkFrames.
    std::vector<int> DefinitionsRead() const {
        // In ">FF1E69..." the sub number stands at position 7 and the zero-based block index in
        // three hex digits at 10: "013" is 19, so block 20.
        std::vector<int> blocks;
        for (const std::string& frame : LogicFrames("1E"))
            if (frame.compare(7, 2, "00") == 0)
                blocks.push_back(std::stoi(frame.substr(10, 3), nullptr, 16) + 1);
        return blocks;
    }
};

TEST_F(ProgramWalk, TheFrameReadsCountsAndCachesUpToTheProgramEnd) {
    SetBlock(0, 1, Block({kTypeAnd, kObjBI, 0, 0, 0, 0, 0, 0, 0, 1}));
    const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler room sequence"); // blocks 2..4
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 2 + static_cast<int>(i), chain[i]);
    SetBlock(0, 5, Block({DisabledType(kTypeAnd)}));
    SetBlock(0, 6, Block({100}));
    SetBlock(0, 7, Block({kTypeJump, 0, 10})); // to block 19
    // Passed over, since the jump in block 7 reaches to 19. Block 20 is the first end beyond it,
    // and block 21 must not be read.
    SetBlock(0, 10, Block({kTypeEnd}));
    SetBlock(0, 20, Block({kTypeEnd}));
    SetBlock(0, 21, Block({kTypeAnd}));
    RunAndExit([&](CLogic& e) {
        e.ToggleOnLine();
        Show(e, 7);
        MarkFrames();
        e.m_quietWalk = 1;
        EXPECT_EQ(e.WalkProgram(), WalkResult::Completed);
        e.m_quietWalk = 0;
        EXPECT_EQ(e.m_searchLimit, 20);
        EXPECT_EQ(e.m_blockNumber, 7u) << "the block shown before";
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_BLOCK), "program end: 20");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STATUS).substr(0, 8), "Reading ") << "the block is shown again";
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled());
        EXPECT_EQ(e.m_busy, 0);
        // Cache places are zero-based, so 3 is block 4, the last of the chain, and it holds the
        // first block's content.
        EXPECT_EQ(e.m_blockCache.blocks[3], chain[0]) << "the chain's first block stands for all of it";
        EXPECT_EQ(e.m_blockCache.blocks[6], Block({kTypeJump, 0, 10}));
        EXPECT_EQ(e.m_blockCache.lastIndex, 19);
    });
    // The frame reads the chain's first block only; its entry decodes the chain
    // (blocks 2 to 4), the jump's entry reads its target's label (block 19).
    std::vector<int> expected = {1, 2, 2, 3, 4};
    for (int b = 5; b <= 20; ++b) {
        expected.push_back(b);
        if (b == 7) expected.push_back(19);
    }
    EXPECT_EQ(DefinitionsRead(), expected);
    EXPECT_EQ(g_typeCount[kTypeComment], 1);
    EXPECT_EQ(g_typeCount[kTypeEnd], 2);
    // These are blocks 8, 9 and 11 to 19. The chain enters the counts twice, once as a comment and
    // again as three blocks among the other types.
    EXPECT_EQ(g_typeCount[kTypeNull], 11);
    EXPECT_EQ(g_otherTypeCount, 4) << "three chain blocks and a special block";
    EXPECT_EQ(g_disabledCount, 1);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ProgramWalk, WithoutAnEndTheWalkEndsAfterBlock400) {
    // p5 is the high byte of the target: 1 * 256 + 244 = 500, zero-based, hence block 501.
    SetBlock(0, 3, Block({kTypeSubCall, 0, 0, 0, 0, 1, 244})); // a call to block 501
    RunAndExit([&](CLogic& e) {
        e.ToggleOnLine();
        MarkFrames();
        EXPECT_EQ(e.WalkProgram(), WalkResult::Completed);
        EXPECT_EQ(e.m_searchLimit, 400) << "a target past the program is no end";
    });
    // The call's documentation entry looks up its target's section label.
    EXPECT_EQ(DefinitionsRead().size(), 401u);
}

TEST_F(ProgramWalk, ExitDuringTheWalkEndsItBeforeTheNextBlock) {
    SetBlock(0, 300, Block({kTypeEnd}));
    // Run has queued an Exit behind this step. It is handled when the walk pumps messages, before
    // the first block is read, so the end in block 300 plays no part.
    const int result = Run([&](CLogic& e) {
        e.ToggleOnLine();
        MarkFrames();
        EXPECT_EQ(e.WalkProgram(), WalkResult::Cancelled); // the queued Exit comes in at the first pump
        EXPECT_EQ(e.m_searchLimit, 0);
        EXPECT_EQ(e.m_busy, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(DefinitionsRead().empty());
}

} // namespace
