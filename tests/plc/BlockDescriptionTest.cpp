// The block description: one text per type family with its edge cases, the
// kind names by language, a kind byte past the table, the labels each taken
// for its own operand, and the blocks that have no text of their own.

#include <gtest/gtest.h>

#include "plc/BlockDescription.h"
#include "device/OperandKinds.h"

#include <algorithm>
#include <cmath>

#include "platform/io/TextFile.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// Labels that name their own kind and number.
std::string Label(int kind, int number) {
    return Format("L%d.%d", kind, number);
}

// A block as the editor shows it: its view and what the description takes
// from the editor besides.
struct ShownBlock {
    BlockView view;
    // Jump texts count from here: block 10 with a stored distance of 3 shows 4 blocks to jump and
    // the target 10 + 4 + 1 = 15.
    int blockNumber = 1;
    // The whole comment, which the block's own bytes cannot hold when it runs over several blocks.
    std::string commentText;
    int commentBlocks = 0;
};

// One row of the table: a block and the exact text expected for it. Language and firmware come
// last so that a row can leave them out.
struct DescriptionCase {
    const char* name;
    ShownBlock shown;
    // Compared as a whole, so trailing blanks, tabs and unusual spellings are part of what is
    // expected.
    const char* text;
    // Changes the names of the input and output kinds: with 3, kind 1 reads AE instead of AI. The
    // instruction names stay the same.
    int language = 1;
    // Matters to the subroutine call: with 3.13 the target is followed by the PLC it lies in,
    // while 3.12 puts nine blanks in that place, which keeps the line's width.
    float firmware = 3.2f;
};

// Arguments left out stay zero, which is why so many expected texts read "resBit:0000 valid:0000".
ShownBlock Shown(LogicBlock block, float value = 0, int bit = 0, int flags = 0) {
    ShownBlock shown;
    shown.view.block = block;
    shown.view.resultValue = value;
    shown.view.resultBit = bit;
    shown.view.liveFlags = flags;
    return shown;
}

// Takes its block by value and returns the changed copy, as Watching does, so the two can be
// wrapped around Shown in a single table row.
ShownBlock At(int number, ShownBlock shown) {
    shown.blockNumber = number;
    return shown;
}

// Sets the live value of the condition operand, which conditional jumps and calls print as
// "actual".
ShownBlock Watching(float operand, ShownBlock shown) {
    shown.view.operandValue = operand;
    return shown;
}

// Unpacks a ShownBlock into the view and the context that DescribeBlock takes. The result is empty
// for a block without a text of its own, so callers test it before reading it.
std::optional<std::string> Describe(const ShownBlock& shown, int language, float firmware,
                                    const PointLabelLookup& label) {
    return DescribeBlock(shown.view,
                         {.blockNumber = shown.blockNumber,
                          .commentText = shown.commentText,
                          .commentBlocks = shown.commentBlocks,
                          .language = language,
                          .firmwareVersion = firmware},
                         label);
}

// A block is written as its type byte, then operands as pairs of kind and number, then the number
// of the result. Numbers are stored from 0 and shown from 1: in the plain AND the pair 2, 1 reads
// BI-02 and the final 4 reads RES_BIT:[ 5 ]. Some types use the same bytes differently: a jump
// keeps its distance in p2, and a subroutine call keeps its target in p5 and p6, high byte first,
// so 1 and 9 give block 256 + 9 + 1 = 266.
std::vector<DescriptionCase> Cases() {
    // The elapsed value 37.9 must appear as 37, cut off and not rounded.
    ShownBlock timer = Shown(Block({kTypeTimer, 1, 4, 5, 5, 4, 1, 0, 0, 2}), 37.9f);
    timer.view.timerControlBit = 1;
    ShownBlock oscillator = timer;
    // The first parameter selects the timer type. As an oscillator the same bytes name a period,
    // 5, 5 for ADF-06, and a pulse output, 4, 1 for BO-02, in place of the stored K.
    oscillator.view.block.p1 = 3;
    ShownBlock unknownTimer = timer;
    // A timer type without a name still gets the full text, with a fallback in the type field.
    unknownTimer.view.block.p1 = 9;
    ShownBlock hours = Shown(Block({kTypeHourMeter, 2, 0, 5, 7, 0, 0, 0, 0, 3}));
    // The first value is the state of the control source and the second the hours run: 12.5 is
    // shown as 12:30:00.
    hours.view.opValue = {1.0f, 12.5f, 0, 0};
    ShownBlock lastHour = hours;
    // 0.9999 hours are 3599.64 seconds. Cutting off the fraction gives 0:59:59, where rounding
    // would give a full hour.
    lastHour.view.opValue[1] = 0.9999f;
    ShownBlock comment = Shown(Block({kTypeComment, 0x21, 1, 'H', 'e', 'l', 'l', 'o', ' ', 'h'}));
    // Longer than the "Hello h" in the block's bytes, so the expected text shows that the
    // description prints this string and takes the length 10 from it.
    comment.commentText = "Hello here";
    comment.commentBlocks = 2;
    return {
        {"empty block", Shown(Block({kTypeNull})), "TYPE=0  [ NULL ]"},
        {"plain AND", Shown(Block({kTypeAnd, 2, 0, 2, 1, 0, 0, 0, 0, 4}), 0, 1, 0x31),
         "TYPE=2 [ AND ] \nRES_BIT:[ 5 ] = 1  [resBit:1000 valid:1100]\nOP1:[ BI-01 ] &&\nOP2:[ BI-02 ] "
         "&&\nOP3:[ "
         "NULL-01 ] &&\nOP4:[ NULL-01 ]"},
        {"AND testing a bit", Shown(Block({kTypeAnd, 0, 0, 9, 4, 6, 1, 0, 3, 9})),
         "TYPE=2 [ AND/ BIT_TEST_16_bit ] \nRES_BIT:[ 10 ] = 0  [resBit:0000 valid:0000]\nOP1:[ NULL-01 ] "
         "&&\nOP2:[ "
         "RES_FLT-05 ] &&\nOP3:[ ADI-02 ] &&\nOP4:[ NULL-04 ]"},
        {"AND setting a bit", Shown(Block({kTypeAnd, 0, 0, 9, 4, 6, 1, 8, 3, 9})),
         "TYPE=2 [ AND/ BIT_SET/RST_16_bit ] \nRES_BIT:[ 10 ] = 0  [resBit:0000 valid:0000]\nOP1:[ NULL-01 ] "
         "&&\nOP2:[ "
         "RES_FLT-05 ] &&\nOP3:[ ADI-02 ] &&\nOP4:[ RES_BIT-04 ]"},
        {"AND of a timer operand", Shown(Block({kTypeAnd, 0, 0, 9, 4, 6, 1, 10, 3, 9})),
         "TYPE=2 [ AND ] \nRES_BIT:[ 10 ] = 0  [resBit:0000 valid:0000]\nOP1:[ NULL-01 ] &&\nOP2:[ "
         "RES_FLT-05 ] "
         "&&\nOP3:[ ADI-02 ] &&\nOP4:[ TM_ST-04 ]"},
        {"NAND in German", Shown(Block({kTypeNand, 1, 0, 2, 0, 3, 0, 4, 0, 0})),
         "TYPE=3 [ NAND ]\nRES_BIT:[ 1 ] ~= 0  [resBit:0000 valid:0000]\nOP1:[ AE-01 ] &&\nOP2:[ BE-01 ] "
         "&&\nOP3:[ AA-01 "
         "] &&\nOP4:[ BA-01 ]",
         3},
        {"INVERT", Shown(Block({kTypeInvert, 8, 40, 0, 0, 0, 0, 0, 0, 41}), 0, 1, 0x11),
         "TYPE=8 [ INV ] \nRES_BIT:[ 42 ] ~= 1  [resBit:1000 valid:1000]\nOP1:[ RES_BIT-41 ]"},
        {"ADD", Shown(Block({kTypeAdd, 5, 5, 5, 6, 12, 99, 0, 0, 9}), 2.5f),
         "TYPE=9 [ ADDITION ]\nRES_FLT:[ 10 ] = 2.500  [resBit:0000 valid:0000]\nOP1:[ ADF-06 ] +\nOP2:[ "
         "ADF-07 ] "
         "+\nOP3:[ K_BYT-100 ] +\nOP4:[ NULL-01 ]"},
        {"DIVIDE", Shown(Block({kTypeDivide, 5, 5, 12, 1, 0, 0, 0, 0, 0}), -0.125f),
         "TYPE=12 [ DIVISION ]\nRES_FLT:[ 1 ] = -0.125  [resBit:0000 valid:0000]\nOP1:[ ADF-06 ]  / OP2:[ "
         "K_BYT-02 ]"},
        {"compare in French", Shown(Block({kTypeCompareGreaterEqual, 1, 2, 3, 0, 0, 0, 0, 0, 7}), 0, 1),
         "TYPE=14 [ COMPARE >= ]\nRES_BIT:[ 8 ] = 1  [resBit:0000 valid:0000]\nOP1:[ EA-03 ]  >= OP2:[ SA-01 "
         "]",
         2},
        {"LIMITS", Shown(Block({kTypeLimits, 5, 0, 5, 1, 1, 2, 0, 0, 3}), 21.0f),
         "TYPE=39 [ LIMITS ]\nRES_FLT:[ 4 ] = 21.000  [resBit:0000 valid:0000]\nOP1:[ ADF-01 ]\nOP2:[ ADF-02 "
         "]\nOP3:[ "
         "AI-03 ]"},
        {"lighting group on a RES_BIT", Shown(Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 4}), 0, 1),
         "TYPE=1 [ LIGHTING_GROUP_05 ]\nControl = RES_BIT:[ 5 ] = 1 \nCIRCUITS: [01] [02] [03] [04] [05] "
         "[06] [07] [08]"},
        {"lighting group on a BO", Shown(Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 45}), 0, 1),
         "TYPE=1 [ LIGHTING_GROUP_06 ]\nControl = SB:[ 46 ] = 1 \nCIRCUITS: [01] [02] [03] [04] [05] [06] "
         "[07] [08]"},
        {"timer of one second", timer,
         "TYPE=19 [ TM_ST-03 ] actual = 37\ncontrol bit [ RES_BIT-23 ] = 1\nTimer K stored in [ ADI-05 "
         "]\nTimer type:[ "
         "1 seg ]"},
        {"oscillator", oscillator,
         "TYPE=19 [ TM_ST-03 ] actual = 37\ncontrol bit [ RES_BIT-23 ] = 1\nTimer type:[ Oscillator "
         "]\nK_period: [ "
         "ADF-06 ] \tPulse output: [ BO-02 ]"},
        {"timer of another type", unknownTimer,
         "TYPE=19 [ TM_ST-03 ] actual = 37\ncontrol bit [ RES_BIT-23 ] = 1\nTimer K stored in [ ADI-05 "
         "]\nTipo "
         "Timer:[ OKNOWN ]"},
        {"jump", At(10, Shown(Block({kTypeJump, 0, 3}))),
         "TYPE=20  [ JUMP ] \nCURR_BLOCK [ 10 ]\n# BLOCKS TO JUMP [ 4 ]\nJUMPS TO [ 15 ]"},
        {"inverted conditional jump",
         At(10, Watching(4, Shown(Block({kTypeJump, 1, 3, 12, 4, 0, 0, 1, 0, 0})))),
         "TYPE=20  [ CONDITIONAL JUMP ] \nCURR_BLOCK [ 10 ]\n# BLOCKS TO JUMP [ 4 ]\nJUMPS TO [ 15 ]   WHEN "
         "[K_BYT-05] == 0 (actual=4.00) **INV"},
        {"output to a BO", Shown(Block({kTypeOutAssign, 5, 10, 4, 2, 0, 0, 0, 0, 0}), 1.0f),
         "TYPE=21  [ OUTPUT_ASSIGN ] = 1resBit:0000 valid:0000 \nOP1:[ ADF-11 ]src  -->  OP2:[ BO-03 ]dest"},
        {"output to an AO", Shown(Block({kTypeOutAssign, 5, 10, 3, 2, 0, 0, 0, 0, 0}), 12.5f),
         "TYPE=21  [ OUTPUT_ASSIGN ] = 12.500 resBit:0000 valid:0000\nOP1:[ ADF-11 ]src  -->  OP2:[ AO-03 "
         "]dest"},
        {"dual output to a gateway point",
         Shown(Block({kTypeOutAssign, 5, 10, 11, 1000, 1, 0, 2, 1, 127}), 0.5f),
         "TYPE=21  [ OUTPUT_ASSIGN ] = 0.500 resBit:0000 valid:0000\nOP1:[ ADF-11 ]src  -->  OP2:[ RMT-1001 "
         "]dest\nOP3:[ "
         "AI-01 ]src  -->  OP4:[ BI-02 ]dest **second assignment**"},
        {"proportional control of an AO", Shown(Block({kTypePropControl, 1, 0, 5, 9, 5, 19, 3, 1, 0}), 55.5f),
         "TYPE=22 [ PROPORTIONAL_CONTROL ]\nResult [ SA-2 ] = 55.500 \nOP1: VP=[ AI-01 ]\nOP2: SP=[ ADF-10 ] "
         " BP=[ "
         "ADF-11 ]\nOP3: MIN=[ ADF-20 ]  MAX=[ ADF-21 ]  INT=[ ADF-22 ] \nOP4: contProp=[ AO-02 ]"},
        {"proportional control of a RES_FLT",
         Shown(Block({kTypePropControl, 1, 0, 5, 9, 5, 19, 9, 4, 0}), 1.0f),
         "TYPE=22 [ PROPORTIONAL_CONTROL ]\nResult [ RES_FLT-5 ] = 1.000 \nOP1: VP=[ AI-01 ]\nOP2: SP=[ "
         "ADF-10 ]  BP=[ "
         "ADF-11 ]\nOP3: MIN=[ ADF-20 ]  MAX=[ ADF-21 ]  INT=[ ADF-22 ] \nOP4: contProp=[ RES_FLT-05 ]"},
        {"proportional control of an ADF", Shown(Block({kTypePropControl, 1, 0, 5, 9, 5, 19, 5, 4, 0})),
         "TYPE=22 [ PROPORTIONAL_CONTROL ], error OP4:"},
        {"totalizer by the hour", Shown(Block({kTypeTotalizer, 1, 0, 60, 7, 5, 4, 5, 5, 2}), 1.25f),
         "TYPE=23 [ TOTALIZER, CHANGE DETECTION->0/1 ] \nResult [ RES_FLT-3 ] = 1.250\nOP1: Input=[ AI-01 "
         "]\nOP2: "
         "Type=[ Units period / houra ] \nOP3: Last per.=[ ADF-05 ]\nOP4: Store in EEPROM=[ ADF-06 ]"},
        {"alternation", Shown(Block({kTypeAlterParall, 2, 0, 4, 1, 5, 9, 1, 2, 0x1B})),
         "TYPE=27 [ ALTERNATE+SIMULTAN. ]\nDirection:[UP] \tFeedback.:[NO] \tExt.enable[YES] "
         "\tProcc.var.[ANALOG]\nOP1:[ "
         "BI-01 ] (L2.1) 1st input *(opcional)\nOP2:[ BO-02 ] (L4.2) 1st output\nOP3:[ ADF-10 ] (L5.10) "
         "Index to set "
         "points\nOP4:[ AI-03 ] (L1.3) Process variable"},
        {"hour meter", hours,
         "TYPE=28 [ HOURMETER ]\nRES_FLT:[ 4 ] = 12.5000 (12:30:00)  Hours of operation\nOP1:[ BI-01 ] = (1) "
         "Control "
         "source.\nOP2:[ ADF-08 ]   ADF with hour couunter."},
        {"hour meter short of an hour", lastHour,
         "TYPE=28 [ HOURMETER ]\nRES_FLT:[ 4 ] = 0.9999 (0:59:59)  Hours of operation\nOP1:[ BI-01 ] = (1) "
         "Control "
         "source.\nOP2:[ ADF-08 ]   ADF with hour couunter."},
        {"section label", Shown(Block({kTypeSectionLabel, 80, 75, 77, 80, 49, 31, 32, 31, 31})),
         "TYPE=29 [ LABEOL ]\n[PLMQ1    ]\n"},
        {"section label with control characters",
         Shown(Block({kTypeSectionLabel, 10, 0, 'A', 255, 'B', 31, 32, 31, 31})),
         "TYPE=29 [ LABEOL ]\n[  A B    ]\n"},
        {"subroutine call to PLC-2", At(7, Shown(Block({kTypeSubCall, 0, 0, 0, 0, 1, 9, 0, 2, 0}))),
         "TYPE=30  [ SUB_CALL ] \nCURR_BLOCK [ 7 ]\nCALL SUB IN BLOCK [ 266 ]-->[PLC2]", 1, 3.13f},
        {"subroutine call before firmware 3.13",
         At(7, Shown(Block({kTypeSubCall, 0, 0, 0, 0, 1, 9, 0, 2, 0}))),
         "TYPE=30  [ SUB_CALL ] \nCURR_BLOCK [ 7 ]\nCALL SUB IN BLOCK [ 266 ]         ", 1, 3.12f},
        {"conditional subroutine call",
         At(7, Watching(1, Shown(Block({kTypeSubCall, 1, 0, 8, 3, 0, 40, 0, 0, 0})))),
         "TYPE=30  [ CONDITIONAL_SUB_CALL ] \nCURR_BLOCK [ 7 ]\nCALL SUB IN BLOCK [ 41 ]            WHEN "
         "[RES_BIT-04] >= 1 (actual=1.00)"},
        {"AHU stage", Shown(Block({kTypeAhuStage, 4, 0, 4, 1, 4, 2, 1, 5, 0}), 18.25f),
         "TYPE=31 [ HVAC stage AHU/RTU ]\nPROCESS VARIABLE:[ AI-06 ] = 18.250  [resBit:0000 "
         "valid:0000]\nOP1:[ BO-01 ] "
         "+\nOP2:[ BO-02 ] +\nOP3:[ BO-03 ] +\nOP4:[ AI-06 ]"},
        {"hysteresis", Shown(Block({kTypeHystInRange, 5, 0, 5, 1, 1, 0, 0, 0x0A, 12}), 0, 1),
         "TYPE=32 [ HYST/InRANGE ]\nRES_BIT:[ 13 ] = 1  [resBit:0000 valid:0000]\nOP1:[ ADF-01 ] low "
         "limit\nOP2:[ "
         "ADF-02 ] high limit\nOP3:[ AI-01 ] PV\nFlags:[ 0A ]"},
        {"AND/NOR inverted", Shown(Block({kTypeAndNorInv, 2, 0, 2, 1, 2, 2, 2, 3, 0})),
         "TYPE=35 [ AND/NOR inverted ]\nRES_BIT:[ 1 ] ~= 0  [resBit:0000 valid:0000]\nOP1:[ BI-01 ] && OP2:[ "
         "BI-02 "
         "]\n ||\nOP3:[ BI-03 ] && OP4:[ BI-04 ]"},
        {"PID", Shown(Block({kTypePid, 8, 0, 3, 0, 5, 29, 1, 0, 9})),
         "TYPE=36 [ PID ]\nOP1:[ RES_BIT-01 ] (L8.1) 50 ms tick\nOP2:[ AO-01 ] (L3.1) PID output\nOP3:[ "
         "ADF-30 ] (L5.30) "
         "Index to 10 set points\nOP4:[ AI-01 ] (L1.1) Process variable"},
        {"lagger calculator", Shown(Block({kTypeLeaderCalc, 5, 0, 5, 1, 8, 2, 12, 1, 5}), 2.0f),
         "TYPE=38 [ LAGGER CALCULATOR ]\nRES_BIT:[ 6 ] = 2  [resBit:0000 valid:0000]\nOP1:[ ADF-01 ] (L5.1) "
         "First "
         "element of run time array\nOP2:[ ADF-02 ] (L5.2) Current leader\nOP3:[ RES_BIT-03 ] (L8.3) First "
         "element of "
         "enable flag array"},
        {"multiple transfer of remote points",
         Shown(Block({kTypeMultiTransfer, 11, 50, 11, 60, 0, 0, 0, 0, 3})),
         "TYPE=41 [ MULTI_TRANSFER ]\nObjects transfered:  4\nOP1:[ RMT-51 ] (L11.51) source, OP2:[ RMT-61 ] "
         "(L11.61) "
         "destination"},
        {"first block of a comment", comment,
         "TYPE=99 [ COMMENT ] \nLength 10, blocks 2\nText: [Hello here]"},
        {"special block", Shown(Block({105, 0, 0, 5, 2, 5, 9, 1, 1, 4})),
         "TYPE=105 [ SPECIAL  ] \nOP1:[ NULL-01 ] opcional\nOP2:[ ADF-03 ] process result\nOP3:[ ADF-10 ] "
         "1er indice "
         "de [5]\nOP4:[ AI-02 ] variable de proceso"},
        {"disabled block", Shown(Block({0x85, 1, 2, 3})), "Type=85 hex [Disabled]"},
        {"disabled empty block", Shown(Block({0x80})), "Type=80 hex [Disabled]"},
        {"disabled comment", Shown(Block({0xFE})), "Type=FE hex [Disabled]"},
        {"program end", Shown(Block({kTypeEnd})), "TYPE=255 [ LAST BLOCK ]"},
        {"type without instruction", Shown(Block({43})), "TYPE=43 [ UKNOWN ]"},
        {"type 127", Shown(Block({127})), "TYPE=127 [ UKNOWN ]"},
        {"a kind byte past the table", Shown(Block({kTypeXor, 0x15, 2, 0xFF, 3, 0, 0, 0, 0, 1})),
         "TYPE=6 [ XOR ] \nRES_BIT:[ 2 ] = 0  [resBit:0000 valid:0000]\nOP1:[ ?\?\?-03 ] XOR\nOP2:[ ?\?\?-04 "
         "]"},
    };
}

// The table also marks the borders between type values: 0x80, 0x85 and 0xFE read as disabled
// blocks, while 0xFF, with the same high bit set, is the end of the program. Types 43 and 127 have
// no instruction, yet they still get a text and not an empty result.
TEST(DescribeBlock, OneTextPerTypeFamily) {
    for (const DescriptionCase& c : Cases()) {
        const std::optional<std::string> text = Describe(c.shown, c.language, c.firmware, Label);
        // Stops the test here because the next line dereferences the optional. A text that merely
        // differs is reported and the remaining rows still run.
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
    }
}

TEST(DescribeBlock, LaterCommentBlocksHaveNoTextOfTheirOwn) {
    // The first comment block in the table has p1 = 0x21. These values end in the hex digit 2 or 0
    // instead, with different upper digits, and give an empty optional, not an empty string.
    for (int p1 : {0x22, 0x32, 0x00, 0x10})
        EXPECT_FALSE(Describe(Shown(Block({kTypeComment, p1, 1})), 1, 3.2f, Label)) << p1;
}

TEST(DescribeBlock, EachLabelIsTakenForItsOwnOperand) {
    std::vector<std::pair<int, int>> asked;
    // Records each request and puts the number into the label, so the text shows which operand a
    // label was used for. A request made with the remote kind would show up as REMOTE.
    const PointLabelLookup lookup = [&](int kind, int number) {
        asked.emplace_back(kind, number);
        return std::string(kind == kObjRemote ? "REMOTE " : "CONST ") + std::to_string(number);
    };
    // Both operands are of kind 12 and differ only in their number, so labels that were swapped or
    // used twice would be noticed.
    const std::optional<std::string> text =
        Describe(Shown(Block({kTypeMultiTransfer, 12, 5, 12, 255, 0, 0, 0, 0, 0})), 1, 3.2f, lookup);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("(CONST 6) source"), std::string::npos) << *text;
    EXPECT_NE(text->find("(CONST 0) destination"), std::string::npos) << *text; // number 256 in eight bits
    // Sorting leaves the order of the two lookups open. The comparison still demands exactly one
    // request for each operand and none besides.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{12, 0}, {12, 6}}));
}

TEST(DescribeBlock, HourMeterOfNoNumberShowsNoTime) {
    ShownBlock shown = Shown(Block({kTypeHourMeter}));
    // Converting a NaN to an integer is undefined in C++, so the time needs a case of its own and
    // is expected as zero. How the number itself is printed is left open here.
    shown.view.opValue[1] = std::nanf("");
    const std::optional<std::string> text = Describe(shown, 1, 3.2f, Label);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("(0:00:00)"), std::string::npos) << *text;
}

// Languages 0 and 2 share their names, and -1, which lies outside the table, gives the same ones
// as language 1.
TEST(DocKindNames, ByLanguage) {
    struct Case {
        int language;
        const char* ai;
        const char* bi;
        const char* ao;
        const char* bo;
    };
    const Case cases[] = {
        {0, "EA", "EB", "SA", "SB"}, {1, "AI", "BI", "AO", "BO"},  {2, "EA", "EB", "SA", "SB"},
        {3, "AE", "BE", "AA", "BA"}, {4, "IA", "IB", "UA", "UB"},  {5, "AI", "BI", "AU", "BU"},
        {6, "AI", "BI", "AO", "BO"}, {-1, "AI", "BI", "AO", "BO"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocKindName(kObjAI, c.language), c.ai) << c.language;
        EXPECT_EQ(DocKindName(kObjBI, c.language), c.bi) << c.language;
        EXPECT_EQ(DocKindName(kObjAO, c.language), c.ao) << c.language;
        EXPECT_EQ(DocKindName(kObjBO, c.language), c.bo) << c.language;
        // The timer kind keeps one name in all languages, unlike the four input and output kinds.
        EXPECT_EQ(DocKindName(kObjTimer, c.language), "TM_ST") << c.language;
    }
    EXPECT_EQ(DocKindName(0, 1), "NULL");
    EXPECT_EQ(DocKindName(kObjKByte, 1), "K_BYT");
    // Kinds 13 and 15 have placeholders with a letter of their own. From 16 on, and for a negative
    // kind, the plain question marks stand for a value outside the table.
    EXPECT_EQ(DocKindName(13, 1), "?\?\?x");
    EXPECT_EQ(DocKindName(15, 1), "?\?\?z");
    EXPECT_EQ(DocKindName(16, 1), "???");
    EXPECT_EQ(DocKindName(0x7F, 1), "???");
    EXPECT_EQ(DocKindName(-1, 1), "???");
}

// The low four bits are the states and the high four their validity, each group printed from its
// lowest bit. 0x31 has the low half 1, printed 1000, and the high half 3, printed 1100. In 0x82
// the halves are 2 and 8, giving 0100 and 0001, which would expose a reversed bit order.
TEST(DescriptionFlags, StatesThenValidity) {
    EXPECT_EQ(FlagsText(0x31), "resBit:1000 valid:1100");
    EXPECT_EQ(FlagsText(0x00), "resBit:0000 valid:0000");
    EXPECT_EQ(FlagsText(0xFF), "resBit:1111 valid:1111");
    EXPECT_EQ(FlagsText(0x82), "resBit:0100 valid:0001");
}

// The third parameter is a number of minutes taken up to the next period on offer: 2 and 5 both
// give 5 minutes, 6 gives 10, 16 gives 20, 21 gives 30, and 31 or more gives an hour. Zero means
// plain accumulation without a period. The fourth parameter selects the change that is counted: 0,
// 1, or both for the larger values tried, 2 and 255.
TEST(DescribeBlock, TotalizerPeriodsByThirdParameter) {
    struct Case {
        int p3, p4;
        const char* period;
        const char* change;
    };
    const Case cases[] = {
        {0, 0, "TOTALIZER ACCUMULATOR", "->0"},      {1, 1, "Units period / minute", "->1"},
        {2, 2, "Units period / 5_minutes", "->0/1"}, {5, 0, "Units period / 5_minutes", "->0"},
        {6, 0, "Units period / 10_minutes", "->0"},  {15, 0, "Units period / 15_minutes", "->0"},
        {16, 0, "Units period / 20_minutes", "->0"}, {21, 0, "Units period / 30_minutes", "->0"},
        {30, 0, "Units period / 30_minutes", "->0"}, {31, 0, "Units period / houra", "->0"},
        {254, 255, "Units period / houra", "->0/1"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text =
            Describe(Shown(Block({kTypeTotalizer, 1, 0, c.p3, c.p4, 5, 4, 5, 5, 2})), 1, 3.2f, Label);
        ASSERT_TRUE(text);
        // The opening "Type=[ " and the closing bracket pin down the whole name, so one period
        // cannot pass for another that contains it.
        EXPECT_NE(text->find(std::string("Type=[ ") + c.period + " ]"), std::string::npos) << c.p3 << *text;
        // The closing bracket matters here: without it "->0" would also be found in "->0/1".
        EXPECT_NE(text->find(std::string("DETECTION") + c.change + " ]"), std::string::npos) << c.p4 << *text;
    }
}

} // namespace
