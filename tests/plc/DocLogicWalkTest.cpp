// The logic, function-box, lighting-group and array entries in the documentation
// walk against tq8sim: one program of every such type in both forms, with the
// live values the controller holds and the lighting group's output read.

#include <gtest/gtest.h>

#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Every type of these entries, in block order, then the end.
const LogicBlock kProgram[] = {
    {kTypeLightGroup, 1, 2, 0, 0, 0, 0, 0, 0, 2},  // under RES_BIT-3 (the block the editor shows)
    {kTypeLightGroup, 3, 0, 0, 7, 0, 0, 0, 0, 40}, // under BO-41
    {kTypeAnd, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 4},
    {kTypeNand, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 5},
    {kTypeOr, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 6},
    {kTypeNor, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 7},
    {kTypeXor, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 8},
    {kTypeNxor, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 9},
    {kTypeInvert, kObjAI, 0, 0, 0, 0, 0, 0, 0, 10},
    {kTypeAdd, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 4},
    {kTypeSubtract, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 5},
    {kTypeMultiply, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 6},
    {kTypeDivide, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 7},
    {kTypeCompareGreater, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 11},
    {kTypeCompareGreaterEqual, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 12},
    {kTypeCompareLess, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 13},
    {kTypeCompareLessEqual, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 14},
    {kTypeCompareEqual, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 15},
    {kTypeCompareNotEqual, kObjADF, 0, kObjKByte, 3, 0, 0, 0, 0, 16},
    {kTypeHystInRange, kObjADF, 0, kObjADF, 1, kObjAI, 0, 0, 6, 17},
    {kTypeStartStop, 0, 0, kObjBI, 0, kObjBI, 1, 0, 0, 18},
    {kTypeAndOr, kObjBI, 0, kObjBI, 1, kObjBI, 2, 0, 0, 19},
    {kTypeAndNorInv, kObjBI, 0, kObjBI, 1, kObjBI, 2, 0, 0, 20},
    {kTypeLeaderCalc, kObjADI, 10, kObjADI, 20, kObjResBit, 30, 0, 0, 3},
    {kTypeLimits, kObjAI, 0, kObjKByte, 10, kObjKByte, 90, 0, 0, 8},
    {kTypeMultiTransfer, kObjADF, 10, kObjADF, 20, 0, 0, 0, 0, 2},
    {kTypeOnlineRmt, kObjRemote, 60, 0, 0, 0, 0, 0, 0, 21},
    {kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 4, 0, 0, 22},          // the bit test
    {kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 4, kObjResBit, 8, 23}, // the bit set/reset
    {kTypeEnd},
};

// Fixture for the whole-program walk. The constructor loads kProgram into ladder 0 of the
// simulated controller and sets the live values. Report then runs the documentation walk once and
// returns the file it wrote, and TextEntry cuts single entries out of that text. Faults must be
// added before Report, because the controller is queried during the walk.
class LogicEntriesWalk : public PlcEditor {
protected:
    LogicEntriesWalk() {
        int number = 1;
        // Block numbers are one-based while kProgram counts from zero, so block `number` is
        // kProgram[number - 1] throughout the tests.
        for (const LogicBlock& block : kProgram)
            SetBlock(0, number++, block);
        // Point indexes are zero-based: index 40 is shown as BO-41, the output of the second
        // lighting group.
        link.Device().Point(kSimBO, 40).value = 1;      // the group's output is on
        // The ADD is block 10 and its last field is 4, so its result is RES_FLT-5. The simulator
        // holds that register at ADF index 100 + 4 = 104.
        link.Device().Point(kSimADF, 104).value = 2.5f; // RES_FLT-5, the ADD's result
        link.Device().SetResBit(12, true);              // RES_BIT-13, the COMPARE >='s result
    }
    // A ladder value of 0 gives the text form and 1 the drawn form; both end up in the same file
    // name.
    std::string Report(int ladder) {
        WalkDocumentation(ladder);
        return FileBytes(folder / "LOGIC_BLOCKS.TXT");
    }
    // The entry under the heading of block `number` (one-based), up to the next heading.
    static std::string TextEntry(const std::string& report, int number) {
        // The heading must match with its closing bracket and blank line, so that looking for
        // block 1 does not stop at block 10.
        const std::string heading = Format("[BLOCK  %d]\r\n\r\n", number);
        const std::size_t from = report.find(heading);
        // A missing heading gives an empty entry, which fails the caller's comparison instead of
        // throwing from substr.
        if (from == std::string::npos) return "";
        const std::size_t start = from + heading.size();
        // An entry ends at the ruler line of the next heading. For the last entry find returns
        // npos, the count stays larger than what is left, and substr takes the rest of the report.
        return report.substr(start, report.find("\r\n====", start) - start);
    }
    // Only the start of the frame, with index 40 written as hexadecimal 28. Both users compare it
    // as a prefix, so whatever follows in the frame does not matter.
    static constexpr const char* kBoQuery = ">FF142802"; // BO, index 40, its value
};

TEST_F(LogicEntriesWalk, TextFormWithTheControllersLiveValues) {
    const std::string report = Report(0);
    // Stops one short of the array size, since the last element is the end mark and has no entry
    // of its own.
    for (int number = 1; number < static_cast<int>(std::size(kProgram)); ++number) {
        const std::string entry = TextEntry(report, number);
        EXPECT_TRUE(entry.starts_with(Format("TYPE=%d [ ", kProgram[number - 1].type)))
            << number << ": " << entry;
    }
    // Block 2 has 40 in its last field, which prints as BO 41 and as group 01. The circuits are
    // its eight operand fields in order, so the 3 and the 7 land in places one and four.
    EXPECT_EQ(TextEntry(report, 2), "TYPE=1 [ GPO_ILUM_01 ]\r\nControl = BO:[ 41 ] = 1 \r\n"
                                    "CIRCUITOS: [03] [00] [00] [07] [00] [00] [00] [00]");
    // With 2 in the last field the same type prints as RES_BIT 3 and group 03. That bit was not
    // set in the constructor, so it shows 0.
    EXPECT_EQ(TextEntry(report, 1), "TYPE=1 [ GPO_ILUM_03 ]\r\nControl = RES_BIT:[ 3 ] = 0 \r\n"
                                    "CIRCUITOS: [01] [02] [00] [00] [00] [00] [00] [00]");
    EXPECT_TRUE(TextEntry(report, 10).starts_with("TYPE=9 [ SUMA ]\r\nRES_FLT:[ 5 ] = 2.500 ("));
    EXPECT_TRUE(TextEntry(report, 15).starts_with("TYPE=14 [ COMPARAR >= ]\r\nRES_BIT:[ 13 ] = 1 ("));
    EXPECT_TRUE(TextEntry(report, 16).starts_with("TYPE=15 [ COMPARAR < ] \r\nRES_BIT:[ 14 ] = 0 ("));
    // Counts the frames that reached the link, which catches a second read of the output that the
    // report text would not reveal.
    int boQueries = 0;
    for (const std::string& frame : link.Frames())
        boQueries += frame.starts_with(kBoQuery);
    EXPECT_EQ(boQueries, 1) << "the group under an output reads it once";
}

// BO index 40 holds 1 in the simulator, so the 0 expected here can only come from the refused
// read. The fault repeats, so a retry cannot succeed either.
TEST_F(LogicEntriesWalk, AFailedOutputReadShowsTheGroupOff) {
    // The controller refuses the query: the read fails and the link stays up.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = kBoQuery,
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    const std::string report = Report(0);
    EXPECT_EQ(TextEntry(report, 2), "TYPE=1 [ GPO_ILUM_01 ]\r\nControl = BO:[ 41 ] = 0 \r\n"
                                    "CIRCUITOS: [03] [00] [00] [07] [00] [00] [00] [00]");
    // Block 3 follows the failed group directly, so its entry shows that the walk was not cut
    // short.
    EXPECT_TRUE(TextEntry(report, 3).starts_with("TYPE=2 [ AND ]")) << "the walk goes on";
}

// Checks presence, not order: each title has to occur somewhere in the report. The transfer block
// starts at the zero-based indexes 10 and 20, so its third rung is 10 + 2 and 20 + 2, drawn as
// ADF-13 and ADF-23.
TEST_F(LogicEntriesWalk, LadderFormDrawsEveryBoxInWholeRows) {
    const std::string report = Report(1);
    // Comparing with an empty list makes a failure print the offending rows themselves.
    EXPECT_EQ(RowsOfAnotherWidth(report), std::vector<std::string>{});
    for (const char* title : {"LIGHTING GROUP    01",
                              "LIGHTING GROUP    03",
                              " AND ",
                              " NAND ",
                              " OR ",
                              " NOR ",
                              " XOR ",
                              " NXOR ",
                              "INVERT.",
                              "ADDITION",
                              "SUBTRACTION",
                              "MULTIPLICATION",
                              " DIVISION ",
                              "COMPARE  >",
                              "COMPARE  >=",
                              "COMPARE  <",
                              "COMPARE  <=",
                              "COMPARE  ==",
                              "COMPARE  !=",
                              "[ HYST/InRANGE ]",
                              "[ START/STOP + ENERG.STOP ]",
                              "[ AND / OR ]",
                              "[ AND / NOR (inverted) ]",
                              "LEADER CALCULATOR",
                              " LIMITS ",
                              "MULTIPLE TRANSFER",
                              "ONLINE RMT",
                              "AND (BIT_TEST_16_bit)",
                              "AND (BIT_SET/RESET_16_bit)"})
        EXPECT_NE(report.find(title), std::string::npos) << title;
    EXPECT_EQ(report.find("UKNOWN"), std::string::npos);
    // Three transfer rungs, ADF-11..13 to ADF-21..23.
    EXPECT_NE(report.find("|      ADF-13                                                                     "
                          "         ADF-23 "),
              std::string::npos);
}

} // namespace
