// What the block search asks of a block: the result and operand places of each
// type (tables of cases), the rules that read configuration registers (a fake
// reader), the program end, and the two small services of the walk: the block
// cache and the patch report's number test.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "plc/SearchCriteria.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// Builds small LogicBlocks, asks MatchSearch about them and compares the verdict with the expected
// one. Most cases go through Matches, which looks at the match flag alone; the program end test
// calls MatchSearch directly, because there the stop flag matters too. Blocks store zero-based
// numbers while a search names one-based ones, so an expected number is usually the stored one
// plus 1, and number 0 asks for any number of that kind. Where the places depend on configuration
// registers, FakeRegisters supplies them and records the reads, so a test can also prove that
// nothing was read.
constexpr int kResults = 0;
constexpr int kOperands = 1;
constexpr int kBoth = 2;

// Number is one-based, or 0 for any number of the kind. The function member keeps its default, so
// the search goes by variable alone.
SearchCriteria Variable(int kind, int number, int where) {
    return {.byVariable = 1, .kind = kind, .number = number, .where = where};
}

// Registers by (type, zero-based number); anything else cannot be read. Counts the reads.
struct FakeRegisters {
    // Keyed by zero-based number, one below the ADF number in a block comment: ADF-97 is the entry
    // {kObjADF, 96}.
    std::map<std::pair<int, int>, float> values;
    int reads = 0;
    // Starts below any valid number, so that a read of register 0 also raises it.
    int highestAsked = -1;
    // The lambda keeps a pointer to this object, so the object must outlive the reader. In return,
    // values changed between two searches are seen by the next one.
    RegisterReader Reader() {
        return [this](int type, int number) -> std::optional<float> {
            // Counted before the lookup, so a failed read counts as well; the tests that expect
            // zero reads rely on that.
            ++reads;
            highestAsked = std::max(highestAsked, number);
            if (auto v = values.find({type, number}); v != values.end()) return v->second;
            return std::nullopt;
        };
    }
};

// Without registers an empty local set stands in, so every read fails. Block number 10 and program
// end 0 are fixed, and the stop flag is dropped; use MatchSearch itself where either matters.
bool Matches(const LogicBlock& block, const SearchCriteria& criteria, FakeRegisters* registers = nullptr) {
    FakeRegisters none;
    FakeRegisters& r = registers ? *registers : none;
    return MatchSearch(criteria, block, 10, 0, r.Reader()).match;
}

// One row of the table: the block, the query and whether it should match. All rows share one
// assertion, so the name is what identifies a failing row.
struct PlaceCase {
    const char* name;
    LogicBlock block;
    int kind;
    int number;
    int where;
    bool found;
};

// Table R and table O, without registers.
TEST(SearchCriteria, ResultAndOperandPlacesOfEachType) {
    // The values after the type fill p1 to p9 in order. Here p2 = 3 is ADF 4, p4 = 0 is RES_FLT 1,
    // and p9 = 7 puts the result in RES_FLT 8.
    const LogicBlock multiply = Block({kTypeMultiply, kObjADF, 3, kObjResFlt, 0, 0, 0, 0, 0, 7});
    // A timer's bit lies 20 above the usual place: p9 = 2 gives 2 + 1 + 20 = RES_BIT 23. It is
    // found in results and in operands alike.
    const LogicBlock timer = Block({kTypeTimer, 1, 4, 0, 0, 0, 0, 0, 0, 2});
    // The value of p9 decides which kind the control source is: 5 stands for a RES_BIT here, 45 in
    // the next block for a BO. The circuit in p1 is already one-based, so 3 means BO 3, not BO 4.
    const LogicBlock lightByBit = Block({kTypeLightGroup, 3, 0, 0, 0, 0, 0, 0, 0, 5});
    const LogicBlock lightByBo = Block({kTypeLightGroup, 0, 0, 0, 0, 0, 0, 0, 0, 45});
    const LogicBlock average = Block({kTypeAverage, kObjADF, 0, kObjADF, 1, 0, 0, 0, 0, 4});
    // Index 299 is number 300, whose low byte is 300 - 256 = 44. The row asking for ADF 44 fails
    // if the number is ever cut to a byte.
    const LogicBlock outAssign299 = Block({kTypeOutAssign, kObjADF, 299, kObjAO, 0});
    const LogicBlock dualAssign = Block({kTypeOutAssign, kObjADF, 1, kObjAO, 2, kObjADI, 3, kObjBO, 4, 127});
    // The plain number 43 would read as ADF 44, so the row proves that the packed kind keeps the
    // operand from matching.
    const LogicBlock packedAnd = Block({kTypeAnd, PackOperandKind(300, kObjADF), 43});
    const LogicBlock jumpAlways = Block({kTypeJump, 0, 5, kObjResBit, 4});
    const LogicBlock jumpIf = Block({kTypeJump, 1, 5, kObjResBit, 4});
    // p4 = 9 starts a run of two, ADF 10 and 11, and p6 = 20 a run of three, ADF 21 to 23. The
    // rows probe the last number inside a run and the first one past it.
    const LogicBlock propControl = Block({kTypePropControl, kObjAI, 0, kObjADF, 9, kObjADF, 20, kObjAO, 1});
    const LogicBlock totalizer = Block({kTypeTotalizer, kObjAI, 1, 0, 0, 0, 6, kObjADF, 30, 2});
    // In mode 3 the operands are the pairs from p3 on, so p2 no longer names an ADI: ADI 1 must
    // not match, while (p5, p6) gives ADF 9.
    const LogicBlock timerMode3 = Block({kTypeTimer, 3, 0, kObjADI, 7, kObjADF, 8, 0, 0, 1});
    // p9 = 3 means four transfers: sources ADF 11 to 14 and destinations AO 1 to 4.
    const LogicBlock multiTransfer = Block({kTypeMultiTransfer, kObjADF, 10, kObjAO, 0, 0, 0, 0, 0, 3});

    const PlaceCase cases[] = {
        {"MULTIPLY: its RES_FLT result", multiply, kObjResFlt, 8, kResults, true},
        {"MULTIPLY: an ADF operand", multiply, kObjADF, 4, kOperands, true},
        {"MULTIPLY: a RES_FLT operand", multiply, kObjResFlt, 1, kOperands, true},
        {"MULTIPLY: an operand is no result", multiply, kObjADF, 4, kResults, false},
        {"MULTIPLY: any ADF in results", multiply, kObjADF, 0, kResults, true},
        {"TIMER p9 = 2: RES_BIT 23 in results", timer, kObjResBit, 23, kResults, true},
        {"TIMER p9 = 2: RES_BIT 23 in operands", timer, kObjResBit, 23, kOperands, true},
        {"TIMER mode 1: its ADI operand", timer, kObjADI, 5, kOperands, true},
        {"TIMER mode 3: no ADI p2 + 1", timerMode3, kObjADI, 1, kOperands, false},
        {"TIMER mode 3: its third operand", timerMode3, kObjADF, 9, kOperands, true},
        {"LIGHT_GROUP by a RES_BIT: any RES_BIT result", lightByBit, kObjResBit, 0, kResults, true},
        {"LIGHT_GROUP by a BO: no RES_BIT result", lightByBo, kObjResBit, 0, kResults, false},
        {"LIGHT_GROUP by a BO: any BO result", lightByBo, kObjBO, 0, kResults, true},
        {"LIGHT_GROUP: its circuit holds a one-based number", lightByBit, kObjBO, 3, kOperands, true},
        {"LIGHT_GROUP: the control source is no operand", lightByBit, kObjResBit, 6, kOperands, false},
        {"AVERAGE: no operand search finds it", average, kObjADF, 1, kOperands, false},
        {"AVERAGE: any ADF operand neither", average, kObjADF, 0, kOperands, false},
        {"AVERAGE: its RES_FLT result", average, kObjResFlt, 5, kResults, true},
        {"OUT_ASSIGN: index 299 is no number up to 255", outAssign299, kObjADF, 44, kBoth, false},
        {"OUT_ASSIGN: its destination", outAssign299, kObjAO, 1, kResults, true},
        {"OUT_ASSIGN dual: the second destination", dualAssign, kObjBO, 5, kResults, true},
        {"OUT_ASSIGN dual: the second source", dualAssign, kObjADI, 4, kOperands, true},
        {"a packed operand is never found", packedAnd, kObjADF, 44, kOperands, false},
        {"JUMP always: nothing, also not its condition", jumpAlways, kObjResBit, 5, kBoth, false},
        {"JUMP conditional: its condition", jumpIf, kObjResBit, 5, kBoth, true},
        {"PROP_CONTROL: the run of two set points", propControl, kObjADF, 11, kOperands, true},
        {"PROP_CONTROL: past the run of two", propControl, kObjADF, 12, kOperands, false},
        {"PROP_CONTROL: the run of three", propControl, kObjADF, 23, kOperands, true},
        {"PROP_CONTROL: its output p8 + 1 as result", propControl, kObjAO, 2, kResults, true},
        {"PROP_CONTROL: its process value is no result", propControl, kObjAI, 1, kResults, false},
        {"TOTALIZER: any ADF result when p7 is 5", totalizer, kObjADF, 0, kResults, true},
        {"TOTALIZER: RES_FLT p6 + 1", totalizer, kObjResFlt, 7, kResults, true},
        {"TOTALIZER: the place (p7, p8)", totalizer, kObjADF, 31, kResults, true},
        {"MULTI_TRANSF: the last of p9 + 1 sources", multiTransfer, kObjADF, 14, kOperands, true},
        {"MULTI_TRANSF: one past them", multiTransfer, kObjADF, 15, kOperands, false},
        {"MULTI_TRANSF: its destinations", multiTransfer, kObjAO, 4, kResults, true},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const PlaceCase& c : cases)
        EXPECT_EQ(Matches(c.block, Variable(c.kind, c.number, c.where)), c.found) << c.name;
}

// With number 0 the type alone decides: the blocks name no RES_BIT in their parameters, yet the
// listed types match.
TEST(SearchCriteria, AnyRes_BitInResultsFindsTheBitResultTypes) {
    for (int type = 0; type <= kTypeLastInstruction; ++type) {
        // Written out by type number as a second source beside the searched code. The loop runs up
        // to kTypeLastInstruction, so a newly added type with a bit result must be entered here
        // too.
        const bool bitResult = type == 1 || (type >= 2 && type <= 8) || (type >= 13 && type <= 19) ||
                               (type >= 32 && type <= 35) || type == 37 || type == 42;
        EXPECT_EQ(Matches(Block({type}), Variable(kObjResBit, 0, kResults)), bitResult) << type;
    }
}

// Such blocks may hold parameters that look like operands, so the type has to be ruled out before
// any place is compared.
TEST(SearchCriteria, DisabledCommentAndSpecialBlocksNeverMatch) {
    for (int type : {DisabledType(kTypeAnd), static_cast<int>(kTypeComment), 100, 126}) {
        SCOPED_TRACE(type);
        // p1 and p2 read as RES_BIT 1, which would be a hit if the type were not excluded. The
        // loops below ask for exactly that number and for any.
        const LogicBlock block = Block({type, kObjResBit, 0, kObjResBit, 1, 0, 0, 0, 0, 0});
        // A disabled AND must not be found by a search for AND.
        EXPECT_FALSE(Matches(block, {.function = kTypeAnd}));
        for (int where : {kResults, kOperands, kBoth})
            for (int number : {0, 1})
                EXPECT_FALSE(Matches(block, Variable(kObjResBit, number, where)));
    }
}

// The end of the program: function searches and searches in results pass over
// program ends before it; a search in operands only stops at the first.
TEST(SearchCriteria, ProgramEnds) {
    const LogicBlock end = Block({kTypeEnd});
    const auto verdict = [&](const SearchCriteria& c, int blockNumber, int programEnd) {
        // No reader is passed, since the verdict on an end block has to come from the block number
        // and the known program end alone.
        const SearchVerdict v = MatchSearch(c, end, blockNumber, programEnd, nullptr);
        return std::pair{v.match, v.stop};
    };
    const SearchCriteria function{.function = kTypeAnd};
    EXPECT_EQ(verdict(function, 30, 50), std::pair(false, false));
    // At the known end a function search reports a match but no stop; the variable searches below
    // report both.
    EXPECT_EQ(verdict(function, 50, 50), std::pair(true, false));
    EXPECT_EQ(verdict(function, 7, 0), std::pair(true, false)) << "no end known: the first one met";
    EXPECT_EQ(verdict({.function = kTypeNull}, 3, 0), std::pair(true, false));
    EXPECT_TRUE(Matches(Block({kTypeNull}), {.function = kTypeNull}));
    for (int where : {kResults, kBoth}) {
        // Block 30 lies before the end at 50 and is passed over, while 51 is past it and ends the
        // search. Being at or beyond the end counts, not equality.
        EXPECT_EQ(verdict(Variable(kObjADF, 1, where), 30, 50), std::pair(false, false)) << where;
        EXPECT_EQ(verdict(Variable(kObjADF, 1, where), 51, 50), std::pair(true, true)) << where;
    }
    // The same block 30 that the loop above passed over ends a search in operands, although the
    // end is known to be at 50.
    EXPECT_EQ(verdict(Variable(kObjADF, 1, kOperands), 30, 50), std::pair(true, true));
}

// --- rules that read configuration registers ---

TEST(SearchCriteria, PidReadsItsOutputsFromItsSixthAndSeventhSetPoints) {
    // first set point ADF-92 (i = 92): base from ADF-96, scale from ADF-97 (one-based 97, 98)
    const LogicBlock pid = Block({kTypePid, kObjResFlt, 0, kObjResFlt, 1, kObjADF, 91, kObjAI, 0, 8});
    // The base 30.7 is cut to 30. Results are then RES_FLT 30 and 31, plus 33 when the scale is
    // not zero; 32 belongs to the operands.
    FakeRegisters r;
    r.values = {{{kObjADF, 96}, 30.7f}, {{kObjADF, 97}, 2.0f}};
    EXPECT_TRUE(Matches(pid, Variable(kObjResFlt, 30, kResults), &r)) << "base, truncated";
    EXPECT_TRUE(Matches(pid, Variable(kObjResFlt, 31, kResults), &r));
    EXPECT_TRUE(Matches(pid, Variable(kObjResFlt, 33, kResults), &r)) << "scaled";
    EXPECT_FALSE(Matches(pid, Variable(kObjResFlt, 32, kResults), &r));
    EXPECT_TRUE(Matches(pid, Variable(kObjResFlt, 32, kOperands), &r)) << "p9 = 8: base + 2";
    EXPECT_TRUE(Matches(pid, Variable(kObjADF, 92, kOperands), &r));
    // p6 = 91 starts the run at ADF 92, and p9 + 1 = 9 set points end it at ADF 100.
    EXPECT_TRUE(Matches(pid, Variable(kObjADF, 100, kOperands), &r)) << "the p9 + 1 set points";
    EXPECT_FALSE(Matches(pid, Variable(kObjADF, 101, kOperands), &r));
    r.values[{kObjADF, 97}] = 0.0f;
    EXPECT_FALSE(Matches(pid, Variable(kObjResFlt, 33, kResults), &r)) << "no scale";

    // first set point ADF-95: only the plain places, no read
    LogicBlock high = pid;
    // Base and scale are not looked up for this block, so RES_FLT 30 and 32 drop out, while
    // RES_FLT 1 still matches from p2 = 0.
    high.p6 = 94;
    FakeRegisters counted;
    EXPECT_FALSE(Matches(high, Variable(kObjResFlt, 30, kResults), &counted));
    EXPECT_FALSE(Matches(high, Variable(kObjResFlt, 32, kOperands), &counted));
    EXPECT_TRUE(Matches(high, Variable(kObjResFlt, 1, kResults), &counted));
    EXPECT_EQ(counted.reads, 0);
}

TEST(SearchCriteria, StagerOutputsAndInputsFromItsRegisterBlock) {
    // register block ADF-10..19 (p6 = 9): c0 timer, c1 stages, c2 substages, c3 feedback
    // ADB, c5 outputs, c6 stage bits, c7 enables, c8 groups, c9 flags
    const LogicBlock stager = Block({kTypePropStager, kObjAI, 0, kObjResBit, 0, kObjADF, 9, kObjAI, 1});
    // With these values the timer bit is 3 + 20 = 23, the outputs are 2 stages x 2 substages =
    // RES_BIT 100 to 103, and the flags value 3 sets bits 0 and 1.
    FakeRegisters r;
    const float block[10] = {3, 2, 2, 50, 0, 100, 120, 140, 160, 3};
    for (int j = 0; j < 10; ++j)
        r.values[{kObjADF, 9 + j}] = block[j];
    // Each run is probed at its last number and, for most, one past it: with two stages, c6 = 120
    // covers 120 and 121, and c3 = 50 covers ADB 50 and 51.
    const struct {
        int kind;
        int number;
        int where;
        bool found;
    } cases[] = {
        {kObjResBit, 23, kResults, true},   // c0 + 20
        {kObjResBit, 100, kResults, true},  // c5 .. c5 + 2 x 2 - 1
        {kObjResBit, 103, kResults, true},  //
        {kObjResBit, 104, kResults, false}, //
        {kObjResBit, 121, kResults, true},  // flags bit 0: c6 .. c6 + stages - 1
        {kObjResBit, 122, kResults, false}, //
        {kObjResBit, 161, kResults, true},  // flags bit 1: c8, groups = stages
        {kObjResBit, 141, kOperands, true}, // flags bit 1: c7
        {kObjResBit, 142, kOperands, false}, {kObjADB, 50, kOperands, true}, // feedbacks c3 .. c3 + c1 - 1
        {kObjADB, 51, kOperands, true},      {kObjADB, 52, kOperands, false},
        {kObjADF, 19, kOperands, true}, // the plain run of ten
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matches(stager, Variable(c.kind, c.number, c.where), &r), c.found)
            << c.kind << "-" << c.number;
    // Key 12 is 9 + 3, so this is c3. A start of 0 means no feedback inputs, not a run starting at
    // 0.
    r.values[{kObjADF, 12}] = 0; // no feedbacks
    EXPECT_FALSE(Matches(stager, Variable(kObjADB, 50, kOperands), &r));
    // Key 18 is 9 + 9, the flags. The value 4 leaves bits 0 and 1 clear, so the stage bits from c6
    // are no longer results.
    r.values[{kObjADF, 18}] = 4; // groups are the outputs now, flags bits 0 and 1 clear
    EXPECT_FALSE(Matches(stager, Variable(kObjResBit, 121, kResults), &r));
}

TEST(SearchCriteria, StaggeredStartAndAlternation) {
    const LogicBlock staggered =
        Block({kTypeStaggeredStart, kObjBO, 9, kObjResBit, 0, kObjADF, 29, kObjAI, 0});
    FakeRegisters r;
    // Keys 29, 30 and 32 are c0, c1 and c3. So the timer bit is 5 + 20 = 25, the outputs are BO 10
    // to 12 and the feedbacks ADB 70 to 72.
    r.values = {{{kObjADF, 29}, 5}, {{kObjADF, 30}, 3}, {{kObjADF, 32}, 70}};
    EXPECT_TRUE(Matches(staggered, Variable(kObjResBit, 25, kResults), &r));
    EXPECT_TRUE(Matches(staggered, Variable(kObjBO, 12, kResults), &r)) << "p2 + 1 .. p2 + c1";
    EXPECT_FALSE(Matches(staggered, Variable(kObjBO, 13, kResults), &r));
    EXPECT_TRUE(Matches(staggered, Variable(kObjADB, 72, kOperands), &r));
    EXPECT_FALSE(Matches(staggered, Variable(kObjADB, 73, kOperands), &r));

    // inputs and their enables (p9 bits 2 and 3), outputs, set points; (p7, p8) whatever n is
    LogicBlock alter = Block({kTypeAlterParall, kObjBI, 0, kObjBO, 10, kObjADF, 20, kObjADF, 40, 12});
    FakeRegisters a;
    // With n = 3 the inputs are BI 1 to 3 and their enables BI 4 to 6, which makes BI 7 the first
    // miss.
    a.values = {{{kObjADF, 20}, 3}};
    for (int bi : {1, 3, 4, 6})
        EXPECT_TRUE(Matches(alter, Variable(kObjBI, bi, kOperands), &a)) << bi;
    EXPECT_FALSE(Matches(alter, Variable(kObjBI, 7, kOperands), &a));
    EXPECT_TRUE(Matches(alter, Variable(kObjBO, 13, kOperands), &a));
    EXPECT_TRUE(Matches(alter, Variable(kObjADF, 26, kOperands), &a));
    EXPECT_FALSE(Matches(alter, Variable(kObjADF, 27, kOperands), &a));
    EXPECT_FALSE(Matches(alter, Variable(kObjBO, 11, kResults), &a)) << "no result places";
    // With n = 9 even the first input no longer matches, but the pair (p7, p8) still gives ADF 41.
    a.values[{kObjADF, 20}] = 9;
    EXPECT_FALSE(Matches(alter, Variable(kObjBI, 1, kOperands), &a));
    EXPECT_TRUE(Matches(alter, Variable(kObjADF, 41, kOperands), &a));
}

// A register that cannot be read, or whose number would pass 255, matches nothing.
TEST(SearchCriteria, UnreadableRegistersMatchNothing) {
    FakeRegisters nothing;
    const LogicBlock pid = Block({kTypePid, kObjResFlt, 0, kObjResFlt, 1, kObjADF, 9, kObjAI, 0, 8});
    EXPECT_FALSE(Matches(pid, Variable(kObjResFlt, 1, kOperands), &nothing));
    const LogicBlock stager = Block({kTypePropStager, kObjAI, 0, kObjResBit, 0, kObjADF, 9, kObjAI, 1});
    // RES_BIT 20 is the number that would match if an unreadable c0 were taken as 0, since 0 + 20
    // = 20.
    EXPECT_FALSE(Matches(stager, Variable(kObjResBit, 20, kResults), &nothing));
    EXPECT_FALSE(Matches(stager, Variable(kObjADB, 1, kOperands), &nothing));
    // Guards the test itself: the misses above must come from failed reads, not from a search that
    // never asked.
    EXPECT_GT(nothing.reads, 0);
    FakeRegisters counted;
    // p5 is 0 although p6 still holds 9, so the number alone must not start a read.
    const LogicBlock unset = Block({kTypePropStager, kObjAI, 0, kObjResBit, 0, 0, 9, kObjAI, 1});
    EXPECT_FALSE(Matches(unset, Variable(kObjResBit, 20, kResults), &counted));
    EXPECT_EQ(counted.reads, 0) << "no operand in the register place: nothing to read";

    // registers 250..259: the flags (259) are beyond a byte, the first one is not
    const LogicBlock high = Block({kTypePropStager, kObjAI, 0, kObjResBit, 0, kObjADF, 250, kObjAI, 1});
    FakeRegisters r;
    for (int n = 250; n <= 259; ++n)
        r.values[{kObjADF, n}] = 3;
    // c0 sits in register 250 and can be read: 3 + 20 = 23.
    EXPECT_TRUE(Matches(high, Variable(kObjResBit, 23, kResults), &r));
    EXPECT_FALSE(Matches(high, Variable(kObjResBit, 200, kOperands), &r));
    EXPECT_FALSE(Matches(high, Variable(kObjResBit, 200, kResults), &r));
    // The last two queries find nothing and so try the later registers as well; 255 is the highest
    // number that reaches the reader.
    EXPECT_EQ(r.highestAsked, 255);
}

// --- the walk's services ---

TEST(SearchCriteria, NeedsPatchReportUnlessBothAreGatewayChannels) {
    // Both ends, 1001 and 2047, still count as gateway channels. Of the numbers between them, 1024
    // and 1792, both multiples of 256, need the report all the same.
    EXPECT_FALSE(NeedsPatchReport(1001, 1500));
    EXPECT_FALSE(NeedsPatchReport(2047, 1001));
    EXPECT_TRUE(NeedsPatchReport(1024, 1500));
    EXPECT_TRUE(NeedsPatchReport(1500, 1792));
    EXPECT_TRUE(NeedsPatchReport(1001, 256));
    EXPECT_TRUE(NeedsPatchReport(1000, 1500));
    EXPECT_TRUE(NeedsPatchReport(1500, 2048));
}

TEST(SearchCriteria, TheCacheKeepsBlocksAndSectionLabels) {
    BlockCache cache;
    // The even places hold one less than the character: p2 = 75 becomes L (76) and p4 = 77 becomes
    // N (78), while p1 = 80 is P as it stands. The 0 in p7 and the 31 in p9 come out as spaces.
    const LogicBlock label = Block({kTypeSectionLabel, 80, 75, 65, 77, 84, 64, 0, 31, 31});
    CacheBlock(cache, 4, label);
    EXPECT_EQ(cache.blocks[4], label);
    EXPECT_EQ(std::string(cache.labels[4].data()), "PLANTA   ");
    EXPECT_EQ(cache.lastIndex, 4);
    const LogicBlock add = Block({kTypeAdd, 200, 75});
    CacheBlock(cache, 399, add);
    // A block that is no section label gets nine spaces, not an empty text, even if its parameters
    // would make letters.
    EXPECT_EQ(std::string(cache.labels[399].data()), std::string(9, ' '));
    EXPECT_EQ(cache.lastIndex, 399);
    // 399 is the last slot. Indexes just outside on both sides must leave lastIndex alone as well
    // as the arrays.
    CacheBlock(cache, 400, label);
    CacheBlock(cache, -1, label);
    EXPECT_EQ(cache.lastIndex, 399) << "nothing stored outside 0..399";
}

TEST(SearchCriteria, TheSearchesOwnTypeNames) {
    EXPECT_STREQ(SearchFunctionName(0), "NULL");
    EXPECT_STREQ(SearchFunctionName(9), "SUMA");
    EXPECT_STREQ(SearchFunctionName(35), "AND_OR_inv");
    // A type without a name gives an empty string, never a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(SearchFunctionName(36), "");
    EXPECT_STREQ(SearchFunctionName(42), "");
}

} // namespace
