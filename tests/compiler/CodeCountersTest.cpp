// The instruction counter and the stack counters at their limits, the RES_BIT
// stack switch, the highest registers a program names, and the presets of a
// compile.

#include <gtest/gtest.h>

#include "compiler/CodeCounters.h"

#include <functional>

#include "tests/compiler/CompilerTestSupport.h"

namespace {

using CodeCounters = CompilerTest;

// The number of the call that first answers true, or 0 within `calls`.
int FirstTrue(int calls, const std::function<bool()>& count) {
    // Stops at the first true, so the counter has then been called exactly i times. The tests rely
    // on this when they compare the counters afterwards.
    for (int i = 1; i <= calls; ++i)
        if (count()) return i;
    return 0;
}

TEST_F(CodeCounters, TheCompileStartsAtTheFirstInstructionAndEmptyStacks) {
    // Every value checked below is first set to something a reset must change, except the RES_BIT
    // depth and limit, which keep the fixture's values.
    compiler.m_currentPlc = 3;
    compiler.m_currentInstruction = 77;
    compiler.m_plcInstructionCount = {0, 9, 9, 9};
    compiler.m_resBitMaxDepth = compiler.m_resFltMaxDepth = 5;
    compiler.progMaxResBit = compiler.progMaxResFlt = 30;
    ResetCompileState(compiler);
    EXPECT_EQ(compiler.m_currentPlc, 1);
    EXPECT_EQ(compiler.m_currentInstruction, 1);
    // Entry 0 belongs to no PLC and stays 0; entries 1 to 3 start at 1, the number of the next
    // instruction.
    EXPECT_EQ(compiler.m_plcInstructionCount, (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(compiler.m_resBitMaxDepth + compiler.m_resFltMaxDepth + compiler.m_resBitDepth, 0);
    EXPECT_EQ(compiler.progMaxResBit, 1);
    EXPECT_EQ(compiler.progMaxResFlt, 1);
    EXPECT_EQ(compiler.m_resBitLimit, kSmallResBitStack);
}

TEST_F(CodeCounters, FourHundredBlocksWithoutDualAssignments) {
    compiler.m_dualOutputAssignments = 0;
    EXPECT_EQ(FirstTrue(1000, [&] { return CountInstruction(compiler); }), 400);
    // The count starts at 1 and the call that reports the overflow still advances it, so 400 calls
    // leave 401.
    EXPECT_EQ(compiler.m_plcInstructionCount[1], 401);
}

TEST_F(CodeCounters, EightHundredBeforeTheOptimiserAndEachPlcOnItsOwn) {
    EXPECT_EQ(FirstTrue(1000, [&] { return CountInstruction(compiler); }), 800);
    compiler.m_currentPlc = 2;
    // Set by hand because changing m_currentPlc alone does not restart the instruction number.
    // Five calls from 1 then leave 6, and PLC-1 keeps its 801.
    compiler.m_currentInstruction = 1;
    EXPECT_EQ(FirstTrue(5, [&] { return CountInstruction(compiler); }), 0);
    EXPECT_EQ(compiler.m_plcInstructionCount, (std::array<int, 4>{0, 801, 6, 1}));
    EXPECT_EQ(compiler.m_currentInstruction, 6);
    compiler.m_currentPlc = 7; // no such PLC: only the instruction number moves
    CountInstruction(compiler);
    EXPECT_EQ(compiler.m_plcInstructionCount, (std::array<int, 4>{0, 801, 6, 1}));
    EXPECT_EQ(compiler.m_currentInstruction, 7);
}

TEST_F(CodeCounters, TheTenthResFltOverflows) {
    EXPECT_EQ(FirstTrue(20, [&] { return PushResFlt(compiler); }), 10);
    EXPECT_EQ(compiler.m_resFltMaxDepth, 10);
    // Only the depth goes back to 0. The next push makes it 1, below the recorded maximum, so the
    // maximum stays at 10.
    compiler.m_resFltDepth = 0; // the next statement
    EXPECT_FALSE(PushResFlt(compiler));
    EXPECT_EQ(compiler.m_resFltMaxDepth, 10);
}

TEST_F(CodeCounters, TheResBitStackFollowsTheStackStatementFromThereOn) {
    // The 300 calls have to exceed both stack limits, or FirstTrue would return 0 instead of the
    // limit.
    EXPECT_EQ(FirstTrue(300, [&] { return PushResBit(compiler); }), kSmallResBitStack);
    EXPECT_EQ(compiler.m_resBitMaxDepth, kSmallResBitStack);

    // The depth is cleared so that the count under the large stack starts from nothing; otherwise
    // the earlier pushes would count towards it.
    compiler.m_resBitDepth = 0;
    SetResBitStack(compiler, false); // COMPILER_LARGE_STACK
    EXPECT_EQ(compiler.m_smallResBitStack, 0);
    EXPECT_EQ(FirstTrue(300, [&] { return PushResBit(compiler); }), kLargeResBitStack);

    ResetCompileState(compiler); // the option carries over into the next compile
    EXPECT_EQ(compiler.m_resBitLimit, kLargeResBitStack);
    // The reset above has emptied the stack but kept the large limit, so this switch alone
    // accounts for the smaller result below.
    SetResBitStack(compiler, true); // COMPILER_SMALL_STACK
    EXPECT_EQ(FirstTrue(300, [&] { return PushResBit(compiler); }), kSmallResBitStack);
}

TEST_F(CodeCounters, HighestRegistersTheProgramNames) {
    struct Use {
        int type;
        int number;
        int maxFlt;
        int maxBit;
    };
    // The rows run in order on one compiler, so each expectation includes what earlier rows left.
    // RES_FLT 41 and RES_BIT 241 are ignored while 40 and 240 count, and another object type
    // changes neither maximum. A lower number never reduces one: RES_FLT 3 after 40 leaves 40.
    for (const Use& u :
         {Use{kObjResFlt, 41, 1, 1}, Use{kObjResBit, 241, 1, 1}, Use{kObjADF, 99, 1, 1},
          Use{kObjResBit, 240, 1, 240}, Use{kObjResFlt, 12, 12, 240}, Use{kObjResFlt, 40, 40, 240},
          Use{kObjResFlt, 3, 40, 240}, Use{kObjResBit, 0, 40, 240}}) {
        TrackMaxRegisterUse(compiler, u.type, u.number);
        EXPECT_EQ(compiler.progMaxResFlt, u.maxFlt) << u.type << " " << u.number;
        EXPECT_EQ(compiler.progMaxResBit, u.maxBit) << u.type << " " << u.number;
    }
}

} // namespace
