// The statement compiler over one-statement scripts through stages 1 and 2:
// the lines each statement kind writes, and the error that ends a statement
// (its own, then error 9 of the line driver; error 8 naming IF for an IF).

#include <gtest/gtest.h>

#include "compiler/Statements.h"

#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/Expressions.h"
#include "compiler/InstructionLine.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

// The lines a statement writes after the START_PLC label at block 1: an
// instruction body takes the next block from 2 on; an entry beginning with a
// tab (a data line) or "*" (a message) is written as it stands.
std::string Expected(const std::vector<std::string>& lines, int firstBlock = 2) {
    std::string text;
    // Blocks advance only for instruction bodies. With the IF example the data line takes none, so
    // its OUT_ASSGN sits in block 2, CMP_GT in 3, INVERT in 4, JUMP_C in 5, the assignment in 6
    // and the label in 7.
    int block = firstBlock;
    for (const std::string& line : lines) {
        // Raw lines get their newline here, while InstructionLine supplies the whole text of a
        // numbered line. A "*" message therefore stands between instructions without shifting the
        // block numbers after it.
        if (line.starts_with('\t') || line.starts_with('*'))
            text += line + "\n";
        else
            text += InstructionLine(1, block++, line);
    }
    return text;
}

// CompileErrorLine gives the text without a line end. Adding it here lets several error lines be
// joined and matched against the very end of the listing.
std::string ErrorLine(int code) {
    return CompileErrorLine(code) + "\n";
}

// One table row: a script, the lines it must write and the way it ends. For a refused statement
// the lines are those written before the error, so an empty list demands that nothing came out
// ahead of it.
struct Case {
    std::string script;
    std::vector<std::string> lines;
    // A positive value is the statement's own error number. A negative one means it fails without
    // a numbered error of its own: its "**" message stands in lines and only the driver's line
    // follows.
    int error = 0; // 0: the statement compiled
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failing row is then shown by its script and not as a dump of bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << OneLine(c.script);
}

// Runs a script through both stages, cuts the generated part out of the stage 2 text and compares
// it with the row. Every suite and single test here derives from it, and because GoogleTest builds
// a new fixture for each test, option changes made in one test do not reach the next.
class StatementTest : public CompilerTest {
protected:
    // Fixes the options the expected texts depend on: plain JUMP_C after an INVERT, and labels
    // that take a block of their own. Tests for the other settings change a single field before
    // running a script. The expected lines count bit temporaries down from RES_BIT_240, so the
    // stack is prepared here as well.
    StatementTest() {
        compiler.m_usePlc1 = 1;
        compiler.m_suppressJumpLabels = 0;
        compiler.m_invertedJumpLogic = 0;
        compiler.m_dualOutputAssignments = 0;
        SetResBitStack(compiler, true);
    }

    // What the script's statements wrote after the START_PLC label, up to the
    // program end or the error banner.
    static std::string Generated(const Stages& s) {
        // The newline is part of the search text, so the cut begins at the first character of the
        // line after the label, which is where block 2 or a data line starts.
        const std::string start = "LABEL START_PLC\n";
        std::size_t from = s.pr2.find(start);
        // Without the label the whole text is returned. It then fails the comparison and shows in
        // the failure message what was written instead.
        if (from == std::string::npos) return s.pr2;
        from += start.size();
        // The banner comes ahead of the numbered error lines, so cutting there leaves just what
        // the statement wrote, including any "**" message printed before the banner.
        std::size_t to = s.pr2.find(kErrorBanner);
        if (to == std::string::npos) {
            to = s.pr2.find("\n{EOF}");
            // The inner search finds the last instruction line before the end mark, the outer one
            // the line before that. Starting at one less than the inner hit keeps it from being
            // found twice. A data line has no "  {", so a script that writes only \tADF[007] is
            // still cut in the right place.
            to = s.pr2.rfind("  {", s.pr2.rfind("  {", to) - 1); // before END and SCRIPT_LAST
        }
        std::string text = s.pr2.substr(from, to - from);
        // Listing lines of further statements are no part of what was generated.
        std::string kept;
        // Walks the slice line by line. The end index lies just past the newline, so a kept line
        // is copied with its line end and the result can be compared byte for byte with Expected.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at) + 1;
            if (text[at] != '[') kept += text.substr(at, end - at);
            at = end;
        }
        return kept;
    }

    // The driver line is a parameter because the closing error depends on the statement: error 9
    // after most kinds, but error 8 naming the keyword after an IF.
    void Check(const Case& c, const std::string& driverLine = ErrorLine(9)) {
        const Stages s = RunStages(c.script);
        // Stage 2 works on what stage 1 made, so a script that stage 1 refuses would make the
        // later checks meaningless. The test stops here and prints the stage 1 text.
        ASSERT_EQ(s.stage1, 0) << s.pre;
        // Compared for refused scripts too: a statement may write lines before it finds its error.
        // TMR_4 = TIMER 3 ... writes the ADI data line and the TIMER line, and only then ends with
        // error 66 over the mismatched timer.
        EXPECT_EQ(Generated(s), Expected(c.lines)) << s.pr2;
        if (c.error == 0) {
            EXPECT_EQ(s.stage2, 0) << s.pr2;
        } else {
            EXPECT_EQ(s.stage2, 1);
            // For a negative code the own part is empty, so the text need only end with the driver
            // line. The statement's message was already compared through Generated.
            const std::string own = c.error > 0 ? ErrorLine(c.error) : std::string();
            // Matching the end of the text proves two things at once: the own error comes directly
            // before the driver's, and nothing is compiled or listed after them.
            EXPECT_TRUE(s.pr2.ends_with(own + driverLine)) << s.pr2;
            EXPECT_NE(s.pr2.find(kErrorBanner), std::string::npos) << s.pr2;
        }
    }
};

// --- assignments, logic, arithmetic, latches, windows, timers ---

class AssignmentKinds : public StatementTest, public ::testing::WithParamInterface<Case> {};

// Whole constants in these rows become KBYT registers one above their value: OPEN or 0 gives
// KBYT_1, ON gives KBYT_2, 3 gives KBYT_4 and 5 gives KBYT_6. A fractional constant needs an ADF
// register from the top of the pool instead: 2.5 writes the data line for ADF_100 and an OUT_ASSGN
// that copies it to RES_FLT_40 before it is used.
TEST_P(AssignmentKinds, WriteTheirLinesOrTheirError) {
    Check(GetParam());
}

// Operands are folded from the left. ADD of seven takes four into RES_FLT_40, then that result and
// three more into RES_FLT_39; DIVIDE takes two at a time. A RES_BIT destination of XOR, a latch or
// a window is written directly, while a BO goes through RES_BIT_240 and a closing OUT_ASSGN.
// Latches and windows also copy the BO into that temporary first. START_STOP operands come out as
// enable, start, stop in whatever order the script names them, with KBYT_2 as the enable when
// EMRG_STOP is absent.
INSTANTIATE_TEST_SUITE_P(
    Statements, AssignmentKinds,
    ::testing::Values(
        Case{"BO_5 = AI_3\n", {"OUT_ASSGN AI_3 BO_5"}},
        Case{"RES_FLT_2 = AI_1 + AI_2\n",
             {"ADD RES_FLT_40 AI_1 AI_2 NULL_1 NULL_1", "OUT_ASSGN RES_FLT_40 RES_FLT_2"}},
        Case{"AO_1 = MAX AI_1 AI_2\n",
             {"MAX RES_FLT_40 AI_1 AI_2 NULL_1 NULL_1", "OUT_ASSGN RES_FLT_40 AO_1"}},
        Case{"AI_1 = 5\n", {}, 26}, Case{"BO_1 AI_1\n", {}, 27}, Case{"BO_1 < AI_1\n", {}, 28},
        Case{"BO_1 = THEN\n", {}, 55},
        // A four-token assignment that ends on a keyword copies nothing.
        Case{"BO_1 = AI_1 THEN\n", {}, 29}, Case{"BO_1 = AI_1 THEN AI_2\n", {}, 56},
        Case{"ADF_7 = 12.5 INITIALIZE\n", {"\tADF[007] 12.500000"}},
        Case{"ADI_7 = 70000 INITIALIZE\n", {}, 79}, Case{"ADB_3 = 300 INITIALIZE\n", {}, 79},
        Case{"ADB_3 = 7 INITIALIZE\n", {"\tADB[003] 7"}},
        Case{"RES_FLT_1 = 5 INITIALIZE\n",
             {"\tTOKEN[1] RES_FLT_1", "\tTOKEN[2] =", "\tTOKEN[3] KBYT_6", "\tTOKEN[4] INITIALIZE"},
             204},
        Case{"ADF_7 = AI_1 ON\n", {}, 78}, Case{"ADF_7 = 3\n", {"OUT_ASSGN KBYT_4 ADF_7"}},
        Case{"RES_FLT_1 += 2.5\n",
             {"\tADF[100] 2.500000", "OUT_ASSGN ADF_100 RES_FLT_40",
              "ADD RES_FLT_40 RES_FLT_1 RES_FLT_40 NULL_1 NULL_1", "OUT_ASSGN RES_FLT_40 RES_FLT_1"}},
        Case{"RES_FLT_1 *= AI_2\n",
             {"MULTIPLY RES_FLT_40 RES_FLT_1 AI_2 NULL_1 NULL_1", "OUT_ASSGN RES_FLT_40 RES_FLT_1"}},
        Case{"RES_FLT_1 += AI_1 + AI_2 AI_3\n",
             {"ADD RES_FLT_40 AI_1 AI_2 NULL_1 NULL_1", "ADD RES_FLT_40 RES_FLT_1 RES_FLT_40 NULL_1 NULL_1",
              "OUT_ASSGN RES_FLT_40 RES_FLT_1"},
             29},
        Case{"BO_1 = ON\n", {"OUT_ASSGN KBYT_2 BO_1"}}, Case{"BO_1 = OPEN\n", {"OUT_ASSGN KBYT_1 BO_1"}},
        Case{"RES_FLT_3 = ADD AI_1 AI_2 AI_3 AI_4 AI_5 AI_6 AI_7\n",
             {"ADD RES_FLT_40 AI_1 AI_2 AI_3 AI_4", "ADD RES_FLT_39 RES_FLT_40 AI_5 AI_6 AI_7",
              "OUT_ASSGN RES_FLT_39 RES_FLT_3"}},
        Case{"RES_FLT_3 = DIVIDE AI_1 AI_2 AI_3\n",
             {"DIVIDE RES_FLT_40 AI_1 AI_2 NULL_1 NULL_1", "DIVIDE RES_FLT_39 RES_FLT_40 AI_3 NULL_1 NULL_1",
              "OUT_ASSGN RES_FLT_39 RES_FLT_3"}},
        // A float constant in a chain keeps the result of the instruction before.
        Case{"RES_FLT_3 = - AI_1 AI_2 AI_3 AI_4 1.5\n",
             {"SUBTRACT RES_FLT_40 AI_1 AI_2 AI_3 AI_4", "\tADF[100] 1.500000",
              "OUT_ASSGN ADF_100 RES_FLT_39", "SUBTRACT RES_FLT_38 RES_FLT_40 RES_FLT_39 NULL_1 NULL_1",
              "OUT_ASSGN RES_FLT_38 RES_FLT_3"}},
        Case{"RES_FLT_3 = MULTIPLY AI_1 AI_2 AI_3 AI_4 AI_5 AI_6 AI_7 AI_8 AI_9 AI_10 AI_11\n", {}, 33},
        Case{"RES_FLT_3 = ADD AI_1 FOO\n", {}, 32},
        Case{"BO_1 = NAND BI_1 BI_2\n",
             {"AND RES_BIT_240 BI_1 BI_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "OUT_ASSGN RES_BIT_239 BO_1"}},
        Case{"RES_BIT_9 = OR BI_1 BI_2 BI_3 BI_4 BI_5\n",
             {"OR RES_BIT_240 BI_1 BI_2 BI_3 BI_4", "OR RES_BIT_239 RES_BIT_240 BI_5 NULL_1 NULL_1",
              "OUT_ASSGN RES_BIT_239 RES_BIT_9"}},
        Case{"BO_1 = AND BI_1 BI_2 BI_3 BI_4 BI_5 BI_6 BI_7 BI_8 BI_9 BI_10 BI_11 BI_12 BI_13 BI_14 BI_15 "
             "BI_16 BI_17 BI_18 BI_19 BI_20 BI_21\n",
             {},
             35},
        Case{"BO_1 = AND BI_1 FOO\n", {}, 34},
        Case{"BO_1 = XOR BI_1 BI_2\n",
             {"XOR RES_BIT_240 BI_1 BI_2 NULL_1 NULL_1", "OUT_ASSGN RES_BIT_240 BO_1"}},
        Case{"RES_BIT_7 = NXOR BI_1 BI_2\n", {"NXOR RES_BIT_7 BI_1 BI_2 NULL_1 NULL_1"}},
        Case{"BO_1 = XOR BI_1\n", {}, 38}, Case{"BO_1 = XOR BI_1 FOO\n", {}, 39},
        Case{"BO_1 = INVERT BI_1\n",
             {"INVERT RES_BIT_240 BI_1 NULL_1 NULL_1 NULL_1", "OUT_ASSGN RES_BIT_240 BO_1"}},
        Case{"BO_1 = INVERT BI_1 BI_2\n", {}, 36},
        Case{"RES_BIT_7 = AND_NOR BI_1 BI_2 BI_3 BI_4\n", {"AND_NOR RES_BIT_7 BI_1 BI_2 BI_3 BI_4"}},
        Case{"RES_BIT_7 = AND_OR BI_1 BI_2 BI_3\n", {}, 40},
        Case{"BO_1 = START BI_1 STOP BI_2\n",
             {"OUT_ASSGN BO_1 RES_BIT_240", "START_STOP RES_BIT_240 KBYT_2 BI_1 BI_2 NULL_1",
              "OUT_ASSGN RES_BIT_240 BO_1"}},
        Case{"BO_1 = STOP BI_2 START BI_1\n",
             {"OUT_ASSGN BO_1 RES_BIT_240", "START_STOP RES_BIT_240 KBYT_2 BI_1 BI_2 NULL_1",
              "OUT_ASSGN RES_BIT_240 BO_1"}},
        Case{"RES_BIT_4 = EMRG_STOP BI_3 STOP BI_2 START BI_1\n",
             {"START_STOP RES_BIT_4 BI_3 BI_1 BI_2 NULL_1"}},
        Case{"RES_BIT_4 = START BI_1 STOP BI_2 EMRG_STOP BI_3\n",
             {"START_STOP RES_BIT_4 BI_3 BI_1 BI_2 NULL_1"}},
        Case{"RES_BIT_4 = RESET BI_2 SET BI_1\n", {"START_STOP RES_BIT_4 KBYT_2 BI_1 BI_2 NULL_1"}},
        Case{"RES_BIT_4 = SET BI_1 RESET BI_2 BI_3\n", {}, 42}, Case{"RES_BIT_4 = START BI_1 STOP\n", {}, 43},
        Case{"RES_BIT_4 = SET BI_1 STOP BI_2\n", {}, 45},
        Case{"RES_BIT_4 = START BI_1 STOP BI_2 SET BI_3\n", {}, 46},
        Case{"RES_BIT_4 = EMRG_STOP BI_3 START BI_1\n", {}, 45},
        Case{"RES_BIT_4 = SET FOO RESET BI_2\n", {}, 44},
        Case{"RES_BIT_5 = OUTSIDE AI_1 ADF_1 ADF_2 INVERT\n",
             {"HYST_InRANGE RES_BIT_5 AI_1 ADF_1 ADF_2 NULL_1"}},
        Case{"BO_2 = INSIDE AI_1 ADF_1 ADF_2\n",
             {"OUT_ASSGN BO_2 RES_BIT_240", "HYST_InRANGE RES_BIT_240 AI_1 ADF_1 ADF_2 NULL_1",
              "OUT_ASSGN RES_BIT_240 BO_2"}},
        Case{"RES_BIT_5 = HYSTERESIS AI_1 ADF_1 ADF_2\n", {"HYST_InRANGE RES_BIT_5 AI_1 ADF_1 ADF_2 NULL_5"}},
        Case{"RES_BIT_5 = INSIDE AI_1 ADF_1 ADF_2 ON\n", {}, 47},
        Case{"RES_BIT_5 = INSIDE AI_1 ADF_1\n", {}, 48},
        Case{"RES_BIT_5 = HYSTERESIS AI_1 ADF_1 ADF_2 INVERT\n", {}, 49},
        Case{"RES_BIT_5 = HYSTERESIS AI_1 ADF_1 FOO\n", {}, 50},
        Case{"TMR_3 = TIMER 3 ADI_10 60 SEC_1_10\n", {"\tADI[010] 60", "TIMER SEC_1_10 TMR_3 ADI_10"}},
        Case{"BO_3 = TIMER 3 ADI_10 90.7\n",
             {"\tADI[010] 90", "TIMER SEC TMR_3 ADI_10", "OUT_ASSGN TMR_3 BO_3"}},
        Case{"TMR_4 = TIMER 3 ADI_10 60 SEC_1_10\n", {"\tADI[010] 60", "TIMER SEC_1_10 TMR_3 ADI_10"}, 66},
        Case{"TMR_3 = TIMER 17 ADI_10 60\n", {}, 60}, Case{"TMR_3 = TIMER 3 ADF_10 60\n", {}, 63},
        Case{"TMR_3 = TIMER 3 ADI_10 0\n", {}, 64}, Case{"TMR_3 = TIMER 3 ADI_10 60 MINUTES\n", {}, 65},
        Case{"BO_1 = TIMER 2 OSCILLATOR 5\n", {"TIMER OSCILLATOR TMR_2 KBYT_6 BO_1"}},
        Case{"RES_BIT_3 = TIMER 2 FREQUENCY AI_4\n", {"TIMER FREQUENCY TMR_2 AI_4 RES_BIT_3"}},
        // The float constant's pool register stands in the line.
        Case{"TMR_2 = TIMER 2 OSCILLATOR 2.5\n",
             {"\tADF[100] 2.500000", "OUT_ASSGN ADF_100 RES_FLT_40",
              "TIMER OSCILLATOR TMR_2 RES_FLT_40 TMR_2"}},
        Case{"BO_1 = TIMER 2 OSCILLATOR 1000\n", {}, 68}, Case{"BO_1 = TIMER 2 OSCILLATOR 0\n", {}, 68},
        Case{"AO_1 = TIMER 2 OSCILLATOR 5\n", {}, 67}, Case{"TMR_5 = TIMER 2 OSCILLATOR 5\n", {}, 66}));

// This message carries the token, line and file, which the table's bare error number cannot
// express, so it has a test of its own. The good first statement makes the line number 2 and shows
// that it is counted and not fixed.
TEST_F(StatementTest, AnUnknownFirstTokenNamesTokenLineAndFile) {
    const Stages s = RunStages("BO_1 = ON\nFOO = 5\n");
    EXPECT_TRUE(s.pr2.ends_with(
        "***** ERROR [025]\t INCORRECT KEYWORD OR OPERAND [FOO] IN FIRST TOKEN IN LINE [2] OF FILE "
        "[SCRIPT_1.TXT] *****\n" +
        ErrorLine(9)))
        << s.pr2;
}

// The flag is raised for ADF, ADI and ADB destinations by a plain, compound, MAX or ON assignment.
// INITIALIZE leaves it alone because that form writes a data line and no instruction, and AO_7
// shows that other destinations do not count.
TEST_F(StatementTest, EepromAssignmentWarningForEveryKindButInitialisation) {
    const struct {
        const char* script;
        int warning;
    } cases[] = {
        {"ADF_7 = 3\n", 1},  {"ADF_7 += AI_1\n", 1},           {"ADI_7 = MAX AI_1 AI_2\n", 1},
        {"ADB_7 = ON\n", 1}, {"ADF_7 = 12.5 INITIALIZE\n", 0}, {"AO_7 = 3\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The rows share one compiler, so the flag is cleared first. Otherwise a 1 left by an
        // earlier row could satisfy this one, or fail the two rows that expect 0.
        compiler.m_warnEepromAssign = 0;
        const Stages s = RunStages(c.script);
        ASSERT_EQ(s.stage2, 0) << s.pr2;
        EXPECT_EQ(compiler.m_warnEepromAssign, c.warning);
    }
}

// The script orders its destinations 12 before 5, so a tracker that kept the latest number and not
// the highest would report 5.
TEST_F(StatementTest, TheRegistersADestinationNamesAreTracked) {
    const Stages s = RunStages("RES_FLT_12 = AI_1\nRES_BIT_30 = XOR BI_1 BI_2\nRES_FLT_5 = ADD AI_1 AI_2\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // The temporary RES_FLT_40 that the ADD goes through must not count either, or the result
    // would be 40.
    EXPECT_EQ(compiler.progMaxResFlt, 12);
    // A RES_BIT destination of one-instruction logic is its own result, not recorded.
    EXPECT_EQ(compiler.progMaxResBit, 1);
}

// --- the expression layer's limits ---

TEST_F(StatementTest, TheTwentyFirstFloatConstantIsRefusedAfterItsLines) {
    // The same value is used each time on purpose: equal constants are not shared, so each
    // statement takes a new pool register, from ADF_100 for the first down to ADF_80 for the
    // twenty-first.
    std::string script;
    for (int i = 0; i < 21; ++i)
        script += "RES_FLT_1 += 1.5\n";
    const Stages s = RunStages(script);
    EXPECT_EQ(s.stage2, 1);
    // Each statement writes one data line and three instructions, so twenty of them fill blocks 2
    // to 61 and the last one loads its constant in block 62. That the error number is 62 as well
    // is a coincidence. The ADD and the final assignment of this statement never appear.
    EXPECT_TRUE(s.pr2.ends_with(InstructionLine(1, 62, "OUT_ASSGN ADF_80 RES_FLT_40") + kErrorBanner +
                                ErrorLine(62) + ErrorLine(9)))
        << s.pr2;
    // The refused constant is counted too: the count goes up before the limit ends the statement.
    EXPECT_EQ(compiler.m_floatConstCount, 21);
}

// Constants and intermediate results draw on the same stack of RES_FLT temporaries. A statement
// can thus run out well before its operands are used up, even though ten of them are fewer than
// the eleven that error 33 refuses for MULTIPLY.
TEST_F(StatementTest, TheTenthFloatTemporaryOfAStatementOverflowsTheStack) {
    const Stages s = RunStages("RES_FLT_1 = ADD 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5\n");
    EXPECT_EQ(s.stage2, 1);
    // Eight constants, ADF_100 to ADF_93, and two ADDs, one over the first four and one over that
    // result and the next three, take RES_FLT_40 down to RES_FLT_31 in blocks 2 to 11. The tenth
    // temporary's line is still written before the message. No numbered error of its own follows,
    // just the banner and error 9.
    EXPECT_TRUE(s.pr2.ends_with(InstructionLine(1, 11, "OUT_ASSGN ADF_93 RES_FLT_31") +
                                "**STACK FOR RES_FLOAT HAS BEEN EXCEEDED**\n" + kErrorBanner + ErrorLine(9)))
        << s.pr2;
}

// Block 400 is the program end's: an instruction there leaves no room for it.
TEST_F(StatementTest, TheCapacityMessageEndsAStatement) {
    // A bit copy is one instruction, so after START_PLC in block 1 the 398 statements fill blocks
    // 2 to 399 exactly. A change in the number of blocks per statement would need a new count
    // here.
    std::string script;
    for (int i = 0; i < 398; ++i)
        script += "BO_1 = BI_1\n";
    // NAND takes more than one instruction: its AND lands in block 400 and is still listed, then
    // the capacity message cuts off the INVERT and the assignment.
    script += "BO_1 = NAND BI_1 BI_2\n";
    const Stages s = RunStages(script);
    EXPECT_EQ(s.stage2, 1);
    EXPECT_TRUE(s.pr2.ends_with(InstructionLine(1, 400, "AND RES_BIT_240 BI_1 BI_2 NULL_1 NULL_1") +
                                "**PLC INSTRUCTION NUMBER CAPACITY HAS BEEN EXCEEDED**\n" + kErrorBanner +
                                ErrorLine(9)))
        << s.pr2.substr(s.pr2.size() - 400);
}

// --- IF ---

const std::vector<std::string> kIfExample{"\tADF[100] 25.500000",
                                          "OUT_ASSGN ADF_100 RES_FLT_40",
                                          "CMP_GT RES_BIT_240 AI_1 RES_FLT_40 NULL_1 NULL_1",
                                          "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1",
                                          "JUMP_C RES_BIT_239 LAB_T_001",
                                          "OUT_ASSGN KBYT_2 BO_1",
                                          "LABEL LAB_T_001"};

// A false condition has to skip the THEN part. JUMP_C jumps when its bit is set, so the compare
// result is inverted first and the jump goes to the label after the last THEN statement.
TEST_F(StatementTest, TheIfExampleLineForLine) {
    Check({"IF AI_1 > 25.5 THEN BO_1 = ON\n", kIfExample});
    // The label is numbered 1 and sits in block 7, since the data line takes no block. The next
    // free label moves to 2, so a following IF cannot reuse the name.
    EXPECT_EQ(compiler.m_highestTempLabel, 1);
    EXPECT_EQ(compiler.m_tempLabelInstruction[1], 7);
    EXPECT_EQ(compiler.m_nextTempLabel, 2);
}

TEST_F(StatementTest, TheIfExampleWithTheInvertedJump) {
    // JUMP_CI tests the opposite state and can take the compare result RES_BIT_240 itself. The
    // INVERT and its temporary drop out, which moves the label from block 7 to 6.
    compiler.m_invertedJumpLogic = 1;
    Check({"IF AI_1 > 25.5 THEN BO_1 = ON\n",
           {"\tADF[100] 25.500000", "OUT_ASSGN ADF_100 RES_FLT_40",
            "CMP_GT RES_BIT_240 AI_1 RES_FLT_40 NULL_1 NULL_1", "JUMP_CI RES_BIT_240 LAB_T_001",
            "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}});
}

// A suppressed label takes no block: it names the block after it.
TEST_F(StatementTest, TheIfExampleWithSuppressedLabels) {
    // Expected gives each body a block of its own and cannot describe two lines that share block
    // 7, so this test searches for the lines and does not use Check.
    compiler.m_suppressJumpLabels = 1;
    const Stages s = RunStages("IF AI_1 > 25.5 THEN BO_1 = ON\nBO_2 = BI_2\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(
        s.pr2.find(InstructionLine(1, 6, "OUT_ASSGN KBYT_2 BO_1") + InstructionLine(1, 7, "LABEL LAB_T_001")),
        std::string::npos)
        << s.pr2;
    // The second statement starts in the block number already printed with the label, so a jump to
    // LAB_T_001 lands on its first instruction.
    EXPECT_NE(s.pr2.find(InstructionLine(1, 7, "OUT_ASSGN BI_2 BO_2")), std::string::npos) << s.pr2;
    EXPECT_EQ(compiler.m_tempLabelInstruction[1], 7);
}

// A separate suite from the assignments because a failing IF ends with a different driver line.
// The rows themselves have the same form.
class IfShapes : public StatementTest, public ::testing::WithParamInterface<Case> {};

TEST_P(IfShapes, WriteTheirLinesOrTheirError) {
    // The line driver reports an IF by its keyword position and name, so this text replaces error
    // 9 after the statement's own error.
    Check(GetParam(), "***** ERROR [008]:\t ERROR PROCESSING KEYWORD [1] [IF] *****\n");
}

// NOT does not produce an instruction but picks the opposite compare: NOT >= gives CMP_LT and IS
// NOT < gives CMP_GET. With ELSE, the THEN part ends in JUMP LAB_T_002 so that it passes over the
// ELSE part, which starts at LAB_T_001. RUN and LOAD set the bit numbered 20 above the timer, to
// KBYT_1 and KBYT_2: RUN TMR_2 writes RES_BIT_22 and LOAD TMR_3 writes RES_BIT_23. In the rows
// that fail after THEN, the compare and jump are already written but the closing label is not.
INSTANTIATE_TEST_SUITE_P(
    Statements, IfShapes,
    ::testing::Values(
        Case{"IF AI_1 IS NOT AI_2 THEN BO_1 = ON\n",
             {"CMP_NEQ RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        Case{"IF AI_1 IS NOT < AI_2 THEN BO_1 = ON\n",
             {"CMP_GET RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        Case{"IF AI_1 IS AI_2 THEN BO_1 = ON\n",
             {"CMP_EQ RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        Case{"IF AI_1 NOT >= AI_2 THEN BO_1 = ON\n",
             {"CMP_LT RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        // NOT must follow the left operand.
        Case{
            "IF NOT AI_1 > AI_2 THEN BO_1 = ON\n",
            {"**TOKEN #2 IN LINE 1 FROM FILE SCRIPT_1.TXT IS INCORRECT**", "\tTOKEN[1] IF", "\tTOKEN[2] NOT"},
            -1},
        // Four compares combine at once; the fifth joins their result.
        Case{"IF AI_1 > AI_2 AND AI_3 > AI_4 AND AI_5 > AI_6 AND AI_7 > AI_8 AND AI_9 > AI_10 THEN BO_1 = "
             "ON\n",
             {"CMP_GT RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1", "CMP_GT RES_BIT_239 AI_3 AI_4 NULL_1 NULL_1",
              "CMP_GT RES_BIT_238 AI_5 AI_6 NULL_1 NULL_1", "CMP_GT RES_BIT_237 AI_7 AI_8 NULL_1 NULL_1",
              "AND RES_BIT_236 RES_BIT_240 RES_BIT_239 RES_BIT_238 RES_BIT_237",
              "CMP_GT RES_BIT_235 AI_9 AI_10 NULL_1 NULL_1",
              "AND RES_BIT_234 RES_BIT_236 RES_BIT_235 NULL_1 NULL_1",
              "INVERT RES_BIT_233 RES_BIT_234 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_233 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        // Strictly left to right: (A OR B) AND C.
        Case{"IF AI_1 < AI_2 OR AI_3 < AI_4 AND AI_5 < AI_6 THEN BO_1 = ON\n",
             {"CMP_LT RES_BIT_240 AI_1 AI_2 NULL_1 NULL_1", "CMP_LT RES_BIT_239 AI_3 AI_4 NULL_1 NULL_1",
              "OR RES_BIT_238 RES_BIT_240 RES_BIT_239 NULL_1 NULL_1",
              "CMP_LT RES_BIT_237 AI_5 AI_6 NULL_1 NULL_1",
              "AND RES_BIT_236 RES_BIT_238 RES_BIT_237 NULL_1 NULL_1",
              "INVERT RES_BIT_235 RES_BIT_236 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_235 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "LABEL LAB_T_001"}},
        Case{"IF BI_1 == ON THEN BO_1 = ON ELSE BO_1 = OFF\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "JUMP LAB_T_002", "LABEL LAB_T_001", "OUT_ASSGN KBYT_1 BO_1",
              "LABEL LAB_T_002"}},
        Case{"IF BI_1 == ON THEN RES_FLT_1 = AI_1 + AI_2 ELSE RES_FLT_1 = AI_3 ALSO END\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "ADD RES_FLT_40 AI_1 AI_2 NULL_1 NULL_1", "OUT_ASSGN RES_FLT_40 RES_FLT_1", "JUMP LAB_T_002",
              "LABEL LAB_T_001", "OUT_ASSGN AI_3 RES_FLT_1", "END", "LABEL LAB_T_002"}},
        Case{"IF BI_1 == ON THEN SET BO_1 ALSO RUN TMR_2 ALSO RESET BO_2 ALSO LOAD TMR_3 ALSO JUMP LOOP ALSO "
             "CALL SUB\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYTE_2 BO_1 ", "OUT_ASSGN KBYT_1 RES_BIT_22", "OUT_ASSGN KBYTE_1 BO_2 ",
              "OUT_ASSGN KBYT_2 RES_BIT_23", "JUMP LOOP", "CALL SUB", "LABEL LAB_T_001"}},
        Case{"IF BI_1 == ON THEN BO_1 = ON ELSE BO_1 = OFF ELSE BO_2 = ON\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1", "JUMP LAB_T_002", "LABEL LAB_T_001", "OUT_ASSGN KBYT_1 BO_1"},
             72},
        Case{"IF BI_1 == ON THEN BO_1 = ON THEN BO_2 = ON\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_2 BO_1"},
             73},
        Case{"IF BI_1 == ON THEN RUN TMR_1 THEN BO_2 = ON\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001",
              "OUT_ASSGN KBYT_1 RES_BIT_21"},
             73},
        Case{"IF BI_1 == ON THEN RUN AI_1\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001"},
             71},
        Case{"IF BI_1 == ON THEN SET BI_2\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001"},
             70},
        Case{"IF BI_1 == ON THEN BO_1 < ON\n",
             {"CMP_EQ RES_BIT_240 BI_1 KBYT_2 NULL_1 NULL_1",
              "INVERT RES_BIT_239 RES_BIT_240 NULL_1 NULL_1 NULL_1", "JUMP_C RES_BIT_239 LAB_T_001"},
             69},
        Case{"IF MAX AI_1 > 5 THEN BO_1 = ON\n",
             {"**AT LEAST TWO OPERANDS EXPECTED FOR A MIN/MAX/AVG INSTRUCTION**"},
             -1},
        Case{"IF AI_1 + > 5 THEN BO_1 = ON\n",
             {"**SECOND OPERAND OF COMPOUND COMPARE EXPRESSION IS INCORRECT**"},
             -1},
        Case{"IF AI_1 > 5 ELSE BO_1 = ON\n", {"CMP_GT RES_BIT_240 AI_1 KBYT_6 NULL_1 NULL_1"}, 22}));

TEST_F(StatementTest, TemporaryLabelsAboveTheTableSetTheOverflow) {
    // Starting at 250 gives the IF with ELSE the labels 250 and 251, one on each side of the
    // table's end.
    compiler.m_nextTempLabel = 250;
    const Stages s = RunStages("IF BI_1 == ON THEN BO_1 = ON ELSE BO_1 = OFF\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // A label past the table is still printed and the stage still succeeds. The excess shows only
    // in the overflow flag, while the highest recorded label stays at 250.
    EXPECT_NE(s.pr2.find("LABEL LAB_T_251\n"), std::string::npos);
    EXPECT_EQ(compiler.m_highestTempLabel, 250);
    EXPECT_EQ(compiler.m_tempLabelOverflow, 1);
}

// Calls the parser directly, since its hour and minute results are not visible through a script.
// The opening brace is required and the closing one is not: "{7:30" is accepted, "7:30" ends in
// error 57, a missing colon in 58 and an hour of 24 in 59.
TEST_F(StatementTest, TimesOfDay) {
    const struct {
        const char* token;
        int result, hour, minute, error;
    } cases[] = {
        {"{7:30", 1, 7, 30, 0},     {"{07:30}", 1, 7, 30, 0}, {"{23:59}", 1, 23, 59, 0},
        {"{24:00}", 0, 24, 60, 59}, {"7:30", 0, 24, 60, 57},  {"{0730}", 0, 24, 60, 58},
    };
    g_quietMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // A new file for each row, so its bytes hold this row's output alone. With the pending
        // flag cleared, the error line is expected at the very start of the file.
        StageFile stage;
        compiler.m_firstErrorPending = 0;
        std::string token = c.token;
        // Zero is a valid hour and minute, so starting from it shows that a refused token really
        // stores 24 and 60. Both lie outside the valid range and cannot be taken for a time of
        // day.
        int hour = 0, minute = 0;
        EXPECT_EQ(ParseTimeOfDay(compiler, stage.file, token, hour, minute), c.result);
        EXPECT_EQ(hour, c.hour);
        EXPECT_EQ(minute, c.minute);
        const std::string bytes = stage.Bytes();
        if (c.error)
            EXPECT_TRUE(bytes.starts_with(CompileErrorLine(c.error))) << bytes;
        else
            EXPECT_EQ(bytes, "");
    }
}

// --- function blocks and schedules ---

class FunctionBlocks : public StatementTest, public ::testing::WithParamInterface<Case> {};

// Function blocks end like assignments on failure, so Check keeps its default of error 9. The
// numbered error before it tells which of the block's parameters was refused.
TEST_P(FunctionBlocks, WriteTheirLinesOrTheirError) {
    Check(GetParam());
}

// Settings go to consecutive registers from the given base in a fixed order: PROP_CTRL on ADF_10
// fills ADF_10 to ADF_14, and PID settings fill ADF_10 to ADF_19. Names may be followed by "=" or
// not, with the same result. Counts become KBYTE registers one above their value, so PID_SP_NR 10
// gives KBYTE_11. In the TOTALIZE rows the second register must follow the first: RES_FLT_6 with 7
// passes, with 9 it is error 97. The stager's four equal PS_RB_ bases of 40 come out as 40, 46, 49
// and 52.
INSTANTIATE_TEST_SUITE_P(
    Statements, FunctionBlocks,
    ::testing::Values(
        Case{"BO_1 = SCHEDULE WEEK {mtwtf---} ON {7:30}\n", {"\tSCH[001] BO_1 WEEK {11111---} ON 7 30"}},
        Case{"BO_2 = SCHEDULE WEEK {-------H} ON {6:00} OFF {18:30} PERIOD\n",
             {"\tSCH[001] BO_2 WEEK {-------1} ON_PERIOD 6 0 18 30"}},
        Case{"BO_2 = SCHEDULE WEEK {-------H} ON {6:00} OFF {18:30}\n",
             {"\tSCH[001] BO_2 WEEK {-------1} ON_OFF 6 0 18 30"}},
        Case{"ADF_5 = SCHEDULE WEEK {MTWTFSSH} VALUE 21.5 {7:00}\n",
             {"\tSCH[001] ADF_5 WEEK {11111111} VALUE 7 0 21.500000 "}},
        Case{"RES_BIT_3 = SCHEDULE DAY 29 MONTH 2 OFF {8:00}\n",
             {"\tSCH[001] RES_BIT_3 DAY 29 MONTH 2 OFF 8 0"}},
        Case{"RES_BIT_3 = SCHEDULE DAY 31 MONTH 4 ON {8:00}\n", {}, 53},
        Case{"BO_1 = SCHEDULE WEEK {MTWTF--} ON {7:30}\n", {}, 52},
        Case{"BO_1 = SCHEDULE WEEK {MTWTF---} ON {24:00}\n", {}, 54},
        Case{"BO_1 = SCHEDULE WEEK {MTWTF---} ON {7:30} PERIOD\n", {}, 54},
        Case{"AO_1 = PROP_CTRL AI_1 ADF_10 20 2 0 100 5\n",
             {"\tADF[010] 20.000000", "\tADF[011] 2.000000", "\tADF[012] 0.000000", "\tADF[013] 100.000000",
              "\tADF[014] 5.000000", "PROP_CTRL AI_1 ADF_10 ADF_12 AO_1"}},
        Case{"AO_1 = PROP_CTRL AI_1 ADF_77 20 2 0 100 5\n", {}, 81},
        Case{"AO_1 = PROP_CTRL PV AI_1 EEPROM ADI_5 SP 20 PB 2 MIN 0 MAX 100 INTEG 5\n",
             {"\tADI[005] 20.000000", "\tADI[006] 2.000000", "\tADI[007] 0.000000", "\tADI[008] 100.000000",
              "\tADI[009] 5.000000", "PROP_CTRL AI_1 ADI_5 ADI_7 AO_1"}},
        Case{"AO_1 = PROP_CTRL PV = AI_1 EEPROM = RES_FLT_5\n",
             {"\tRES_FLT[005] 0.000000", "\tRES_FLT[006] 0.000000", "\tRES_FLT[007] 0.000000",
              "\tRES_FLT[008] 0.000000", "\tRES_FLT[009] 0.000000",
              "PROP_CTRL AI_1 RES_FLT_5 RES_FLT_7 AO_1"}},
        Case{"AO_1 = PROP_CTRL PV AI_1 EEPROM ADI_5 SP 20 PB 2 MIN 0 MAX AI_2 INTEG 5\n", {}, 80},
        Case{"RES_BIT_10 = LT_GROUP BO_1 BO_2\n",
             {"LT_GROUP RES_BIT_10 BO_1 BO_2 NULL_1 NULL_1 NULL_1 NULL_1 NULL_1 NULL_1"}},
        Case{"RES_BIT_21 = LT_GROUP BO_1 BO_2\n", {}, 83},
        Case{"RES_FLT_1 = TOTALIZE PV = BI_1 ON_CHANGE = 1 LAST_PERIOD = RES_FLT_1 MIN = 15\n", {}, 97},
        Case{"RES_FLT_1 = TOTALIZE PV = BI_1 ON_CHANGE = 2 LAST_PERIOD = RES_FLT_2 MIN = 10\n",
             {"TOTALIZER PERIOD RES_FLT_1 BI_1 NULL_1 RES_FLT_2 NULL_1 10 2"}},
        Case{"ADF_5 = TOTALIZE PV = BI_1 ON_CHANGE = 1 PARTIAL_ACC = RES_FLT_3\n",
             {"TOTALIZER ACCUMULATOR RES_FLT_3 BI_1 NULL_1 NULL_1 ADF_5 0 1"}},
        Case{"ADF_5 = TOTALIZE PV = RES_FLT_4 PARTIAL_KW = RES_FLT_6 SAMPLE_COUNT = RES_FLT_7\n",
             {"TOTALIZER ENERGY RES_FLT_6 RES_FLT_4 NULL_1 RES_FLT_7 ADF_5 254 1"}},
        Case{"ADF_5 = TOTALIZE PV = RES_FLT_4 PARTIAL_KW = RES_FLT_6 SAMPLE_COUNT = RES_FLT_9\n", {}, 97},
        Case{"ADF_5 = TOTALIZE PV = AI_4 ON_CHANGE = 1 PARTIAL_ACC = RES_FLT_3\n", {}, 99},
        Case{"RES_FLT_1 = HOUR_COUNTER PV = BI_1 PARTIAL_COUNT RES_FLT_2 EEPROM ADF_5\n",
             {"HOUR_CNT RES_FLT_1 BI_1 ADF_5 NULL_1 NULL_1"}},
        Case{"RES_FLT_1 = HOUR_COUNTER PV BI_1 PARTIAL_COUNT RES_FLT_1 EEPROM ADF_5\n", {}, 115},
        Case{"RES_FLT_31 = HOUR_COUNTER PV BI_1 EEPROM ADF_5\n", {}, 114},
        Case{"RES_FLT_1 = HOUR_COUNTER PV BI_1 EEPROM ADF_81\n", {}, 116},
        Case{"BO_1 = HVAC_STAGE COOLING PV AI_1 SP 22 PB 2 EEPROM ADF_10\n", {}, 128},
        Case{"BO_1 = HVAC_STAGE COOLING STAGE_RUN BI_1 PV AI_1 SP 22 PB 2 EEPROM ADF_10 TMR_MINIMUM_ON TMR_5 "
             "TMR_MINIMUM_OFF TMR_5\n",
             {},
             127},
        Case{"BO_1 = HVAC_STAGE HEATING STAGE_RUN = BI_1 PV = AI_1 SP = 22 PB = 2 EEPROM = ADF_10 "
             "TMR_MINIMUM_ON = "
             "TMR_5\n",
             {"\tADF[010] 22.000000", "\tADF[011] 2.000000", "\tADF[012] 0.000000", "\tADF[013] 5.000000",
              "\tADF[014] 0.000000", "\tADF[015] 0.000000", "AHU_STAGE BI_1 BO_1 ADF_10 AI_1"}},
        Case{"BO_1 = HVAC_STAGE COOLING STAGE_RUN BI_1 PV AI_1 SP 22 PB 0.2 EEPROM ADF_10\n", {}, 126},
        Case{
            "BO_1 = HVAC_STAGE COOLING STAGE_RUN BI_1 PV AI_1 SP -2 PB 2 EEPROM ADI_10\n",
            {"\tADI[010] -2", "\tADI[011] 2", "\tADI[012] 0", "\tADI[013] 0", "\tADI[014] 0", "\tADI[015] 1"},
            119},
        Case{"BO_1 = ALTERNATE PV AI_1 ALT_STAGES 3 EEPROM ADF_20\n", {}, 112},
        Case{"BO_1 = ALTERNATE PV BI_1 ALT_STAGES 3 EEPROM ADF_20\n",
             {"\tADF[020] 3.000000", "\tADF[021] 1.000000", "\tADF[022] 1.000000", "\tADF[023] 2.000000",
              "\tADF[024] 0.000000", "\tADF[025] 1.000000", "ALTERNATE NULL_1 BO_1 ADF_20 BI_1 0"}},
        Case{"BO_1 = ALTERNATE PV = AI_1 ALT_STAGES = 3 EEPROM = ADB_20 SP 5 PB 2 ALT_FEEDBACK BI_5 "
             "ALT_EXT_ENABLE "
             "BI_8 ALT_PARALLEL 1 ALT_LEADER 2\n",
             {"\tADB[020] 3", "\tADB[021] 2", "\tADB[022] 1", "\tADB[023] 2", "\tADB[024] 5", "\tADB[025] 2",
              "ALTERNATE BI_5 BO_1 ADB_20 AI_1 29"}},
        Case{"BO_1 = ALTERNATE PV BI_1 ALT_STAGES 3 EEPROM ADF_20 ALT_FEEDBACK BI_5 ALT_EXT_ENABLE BI_9\n",
             {},
             111},
        Case{"BO_1 = ALTERNATE PV BI_1 ALT_STAGES 3 EEPROM ADF_20 ALT_TMR_NEXT_STAGE TMR_2\n", {}, 110},
        Case{"BO_58 = ALTERNATE PV BI_1 ALT_STAGES 3 EEPROM ADF_20\n", {}, 102},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_SP_IDX ADF_10 PID_SP_NR 9 PID_PV AI_1\n",
             {"PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 KBYTE_10 AI_1"}},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_SP_IDX ADF_10 PID_SP_NR 9 PID_PV AI_1 P_GAIN 1 "
             "I_GAIN 2 D_GAIN 3 PID_MIN 0 PID_MAX 100 PID_RF_IDX 7 PID_SCALE 1.5 PID_STAGES 1 PID_OFFSET -5 "
             "PID_SP 20\n",
             {},
             186},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_SP_IDX ADF_10 PID_SP_NR 10 PID_PV AI_1 P_GAIN 1 "
             "I_GAIN 2 D_GAIN 3 PID_MIN 0 PID_MAX 100 PID_RF_IDX 7 PID_SCALE 1.5 PID_STAGES 1 PID_OFFSET -5 "
             "PID_SP = 20\n",
             {"\tADF[010] 1.000000", "\tADF[011] 2.000000", "\tADF[012] 3.000000", "\tADF[013] 0.000000",
              "\tADF[014] 100.000000", "\tADF[015] 7.000000", "\tADF[016] 1.500000", "\tADF[017] 1.000000",
              "\tADF[018] -5.000000", "\tADF[019] 20.000000",
              "PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 KBYTE_11 AI_1"}},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_SP_IDX ADF_91\n", {}, 182},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_PV AI_1\n", {}, 180},
        Case{"RES_FLT_1 = PID_CONTROL PID_50MS AI_2\n", {}, 181},
        Case{
            "RES_FLT_1 = PID_CONTROL PID_50MS RES_FLT_2 PID_SP_IDX ADF_10 PID_SP_NR 9 PID_PV AI_1 P_GAIN 1\n",
            {},
            185},
        Case{"AO_1 = PID_CONTROL PID_50MS RES_FLT_2\n", {}, 179},
        Case{"RES_FLT_1 = PROPORTIONAL_STAGER PS_RUN BI_1 PS_SP_IDX ADB_1 PS_PV AI_1 PS_TMR 1 PS_MAIN_S 3 "
             "PS_SUB_S 2 "
             "PS_ADB_EN 10 PS_LEADER 1 PS_RB_OUT 40 PS_RB_HCS 40 PS_RB_FBK 40 PS_RB_ALM 40 PS_FLAGS 1\n",
             {"\tADB[001] 1", "\tADB[002] 3", "\tADB[003] 2", "\tADB[004] 10", "\tADB[005] 1",
              "\tADB[006] 40", "\tADB[007] 46", "\tADB[008] 49", "\tADB[009] 52", "\tADB[010] 1",
              "PROP_STAGER BI_1 RES_FLT_1 ADB_1 KBYTE_11 AI_1"}},
        Case{"RES_FLT_1 = PROPORTIONAL_STAGER PS_RUN BI_1 PS_SP_IDX AI_1 PS_PV AI_1\n", {}, 197},
        Case{"RES_FLT_1 = PROPORTIONAL_STAGER PS_RUN BI_1 PS_SP_IDX ADF_1 PS_PV AI_1 PS_TMR 1 PS_MAIN_S 3 "
             "PS_SUB_S 2 "
             "PS_ADB_EN 10 PS_LEADER 1 PS_RB_OUT 40 PS_RB_HCS 40 PS_RB_FBK 40 PS_RB_ALM 40 PS_FLAGS 4\n",
             {},
             199},
        Case{"AO_1 = LAGGER_CALCULATOR CL_RUN_TIME_H ADF_1 CL_ENABLES BI_1 CL_STAGES 3\n",
             {"LEADER_CALC ADF_1 AO_1 BI_1 KBYTE_4 KBYT_2"}},
        Case{"BO_1 = LEADER_CALCULATOR CL_RUN_TIME_H ADF_1 CL_ENABLES BI_1 CL_STAGES 3\n", {}, 190},
        Case{"RES_FLT_1 = STAGGERED_START_STOP SS_1_STG BO_1 SS_SP ADI_1 SS_START BI_1 SS_TMR 2 SS_STAGES 4 "
             "SS_LEADER 2 SS_ADB_EN 20 SS_MODE 1\n",
             {"\tADI[001] 2", "\tADI[002] 4", "\tADI[003] 2", "\tADI[004] 20", "\tADI[005] 1",
              "STAGGERED_SS BO_1 RES_FLT_1 ADI_1 KBYTE_6 BI_1"}},
        Case{"RES_FLT_1 = STAGGERED_START_STOP SS_1_STG BO_1 SS_SP ADI_1 SS_START BI_1 SS_TMR 2 SS_STAGES 4 "
             "SS_LEADER 5 SS_ADB_EN 20 SS_MODE 1\n",
             {},
             195},
        Case{"ADF_1 = MULTI_TRANSFER MT_SOURCE ADF_10 MT_COUNT 5\n",
             {"MULTI_TRANSFER ADF_10 ADF_1 KBYT_6 KBYTE_6 NULL_1"}}));

TEST_F(StatementTest, TheScheduleTableHoldsTwoHundred) {
    // Preloading 199 lets the first statement take the last entry, SCH[200], so the limit is
    // tested from both sides without two hundred statements.
    compiler.m_scheduleCount = 199;
    const Stages s =
        RunStages("BO_1 = SCHEDULE WEEK {MTWTF---} ON {7:30}\nBO_1 = SCHEDULE WEEK {MTWTF---} ON {7:30}\n");
    EXPECT_NE(s.pr2.find("\tSCH[200] BO_1 WEEK"), std::string::npos) << s.pr2;
    // Both statements are the same text, so only the full table can cause the second one's error
    // 51.
    EXPECT_TRUE(s.pr2.ends_with(ErrorLine(51) + ErrorLine(9))) << s.pr2;
}

// Warnings are flags on the compiler and do not fail the stage. The two blocks use separate
// registers and timers, ADF_20 on with TMR_4 and ADF_30 on with TMR_6, so neither disturbs the
// other.
TEST_F(StatementTest, FunctionBlockWarnings) {
    const Stages s = RunStages(
        "BO_1 = ALTERNATE PV BI_1 ALT_STAGES 3 EEPROM ADF_20 ALT_TMR_ALARM TMR_4\n"
        "BO_9 = HVAC_STAGE COOLING STAGE_RUN BI_1 PV AI_1 SP 22 PB 2 EEPROM ADF_30 TMR_INTERSTAGE TMR_6\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_warnAlternate, 1);
    EXPECT_EQ(compiler.m_warnAlternateTimers, 1);
    EXPECT_EQ(compiler.m_warnStageTimers, 1);
}

} // namespace
