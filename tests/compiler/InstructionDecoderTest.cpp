// Stage 6's decoder: linked instruction lines into block values, one table of
// cases per line form with the refusals at their range ends, the gateway's
// operand numbering and standalone refusals, and what a refusal writes into the
// map.

#include <gtest/gtest.h>

#include "compiler/InstructionDecoder.h"

#include "compiler/Diagnostics.h"
#include "state/Settings.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

// Decodes single linked instruction lines and compares the result with ten expected values, the
// instruction type and p1 to p9. Check runs a table of cases through Decode, which adds the line
// number prefix and calls DecodeInstructionLine. In the common form an operand takes two values,
// its kind and its number counted from 0, and the last value is the result's number, but several
// instructions arrange them differently. Compiler fields and the gateway's standalone setting
// change what is accepted, so tests set them before decoding. The last test goes through
// DecodeMapInstruction, which also reports a refusal.
struct Case {
    std::string line; // after "PLC[001] "
    LogicBlock block; // type, p1..p9
    int code = 0;     // the refusal instead
};

// Fills the block from the front and leaves the rest as a new LogicBlock has it, so short
// instructions list only their leading values. The index isn't checked, so pass at most ten.
LogicBlock B(std::initializer_list<int> values) {
    LogicBlock block;
    int i = 0;
    for (int v : values)
        block[i++] = v;
    return block;
}

class Decoder : public CompilerTest {
protected:
    // The gateway's standalone setting the tests change.
    KeptStateGroups kept_{g_connection};

    // A reported error would otherwise open a message box.
    Decoder() { g_quietMode = 1; }

    // The cases leave out the prefix, since the number of the line is the same for each of them.
    int Decode(const std::string& line, DecodedBlock& decoded) {
        return DecodeInstructionLine(compiler, "PLC[001] " + line, decoded);
    }
    // Compares the code for each case, but the block only where the line should be accepted; a
    // refusal makes no promise about the block here. The line is printed on failure, as one test
    // covers many.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            DecodedBlock decoded;
            const int code = Decode(c.line, decoded);
            EXPECT_EQ(code, c.code) << c.line;
            if (c.code == 0) {
                EXPECT_EQ(decoded.block, c.block) << c.line;
            }
        }
    }
};

// AND RES_BIT_5 BI_1 BI_2 gives type 2, then (2, 0) for BI_1 and (2, 1) for BI_2, zeros for the
// two NULL_1 operands, and 4 for the result. The result has no kind of its own, which is why it
// must be a register.
TEST_F(Decoder, LogicMathAndCompares) {
    // An operand just out of range isn't always refused: BI_41 decodes to kind 0 with index 40,
    // while RES_FLT_256 is error 93. NULL keeps its number too, so NULL_5 gives (0, 4).
    Check({
        {"AND RES_BIT_5 BI_1 BI_2 NULL_1 NULL_1", B({2, 2, 0, 2, 1, 0, 0, 0, 0, 4})},
        {"CMP_GT RES_BIT_240 AI_1 ADF_5 NULL_1 NULL_1", B({13, 1, 0, 5, 4, 0, 0, 0, 0, 239})},
        {"ADD RES_FLT_40 AI_1 KBYT_3 RMT_255 TMR_16", B({9, 1, 0, 12, 2, 11, 254, 10, 15, 39})},
        {"HYST_InRANGE RES_BIT_1 AI_1 ADF_1 ADF_2 NULL_5", B({32, 1, 0, 5, 0, 5, 1, 0, 4, 0})},
        {"LIMITS RES_FLT_2 AI_1 ADF_1 ADF_2 NULL_1", B({39, 1, 0, 5, 0, 5, 1, 0, 0, 1})},
        {"OR BO_1 BI_1 BI_2 NULL_1 NULL_1", {}, 92}, // the result must be a register
        {"AND RES_BIT_256 BI_1 BI_2 NULL_1 NULL_1", {}, 92},
        {"AND RES_BIT_5 RES_FLT_256 BI_2 NULL_1 NULL_1", {}, 93},
        {"AND RES_BIT_5 BI_41 BI_2 NULL_1 NULL_1",
         B({2, 0, 40, 2, 1, 0, 0, 0, 0, 4})}, // out of range: no kind
        {"AND RES_BIT_5 BI_1 BI_2 NULL_0 NULL_1", {}, 93},
        {"AND RES_BIT_5 " + std::string(35, 'X') + " BI_2 NULL_1 NULL_1", {}, 93}, // longer than a word
        {"AND RES_BIT_5 BI_1", B({2, 2, 0, 0, 0, 0, 0, 0, 0, 4})}, // missing operands are NULL_1
    });
}

// The eight outputs are stored as plain numbers from 1, with no kind, so that 0 can mean an empty
// place: BO_7 is 7, not 6. The result is still counted from 0, RES_BIT_10 giving 9. Members end at
// BO_40, and an output can be the result only from BO_41 on.
TEST_F(Decoder, LightGroupsKeepOutputNumbers) {
    Check({
        {"LT_GROUP RES_BIT_10 BO_1 BO_7 NULL_1 NULL_1 NULL_1 NULL_1 NULL_1 BO_40",
         B({1, 1, 7, 0, 0, 0, 0, 0, 40, 9})},
        {"LT_GROUP BO_41 BO_1", B({1, 1, 0, 0, 0, 0, 0, 0, 0, 40})},
        {"LT_GROUP RES_BIT_21 BO_1", {}, 92},
        {"LT_GROUP BO_40 BO_1", {}, 92},
        {"LT_GROUP RES_BIT_1 BO_41", {}, 92},
        {"LT_GROUP RES_BIT_1 BI_1", {}, 92},
    });
}

// The second value is the mode: 1 for SEC, 2 for SEC_1_10, 3 for the oscillator in either
// spelling, 4 for FREQUENCY. The first two store just the index of their ADI preset, ADI_10 as 9;
// the others take two full operands. The last value is the timer, TMR_2 as 1.
TEST_F(Decoder, TimerModes) {
    Check({
        {"TIMER SEC TMR_2 ADI_10", B({19, 1, 9, 0, 0, 0, 0, 0, 0, 1})},
        {"TIMER SEC_1_10 TMR_16 ADI_100", B({19, 2, 99, 0, 0, 0, 0, 0, 0, 15})}, // as SEC, mode 2
        {"TIMER OSCILLATOR TMR_2 RES_FLT_40 BO_1", B({19, 3, 0, 9, 39, 4, 0, 0, 0, 1})},
        {"TIMER OSCILATOR TMR_2 KBYT_6 TMR_2", B({19, 3, 0, 12, 5, 0, 1, 0, 0, 1})}, // a timer output: kind 0
        {"TIMER FREQUENCY TMR_3 AI_4 RES_BIT_3", B({19, 4, 0, 1, 3, 8, 2, 0, 0, 2})},
        {"TIMER MINUTES TMR_2 ADI_10", {}, 94},
        {"TIMER SEC RES_BIT_2 ADI_10", {}, 92},
        {"TIMER SEC TMR_2 ADF_10", {}, 92},
        {"TIMER FREQUENCY TMR_3 AI_4 AI_5", {}, 93},
        {"TIMER FREQUENCY TMR_3 AI_4 BO_61", {}, 93},
    });
}

TEST_F(Decoder, JumpDistancesInBothLabelModes) {
    // In this mode the distance is stored as written, from 1 to 199. JUMP_C and JUMP_CI differ in
    // a single value, the 1 in p7.
    compiler.m_suppressJumpLabels = 0;
    Check({
        {"JUMP DONE 1\t// @ PLC[001] JUMP to (DONE)", B({20, 0, 1})},
        {"JUMP DONE 199", B({20, 0, 199})},
        {"JUMP DONE 200", {}, 93},
        {"JUMP DONE 0", {}, 93},
        {"JUMP_C RES_BIT_239 LAB_T_001 2", B({20, 1, 2, 8, 238, 0, 0, 0, 0, 0})},
        {"JUMP_CI RES_BIT_239 LAB_T_001 2", B({20, 1, 2, 8, 238, 0, 0, 1, 0, 0})},
        {"JUMP_C RES_BIT_256 LAB_T_001 2", {}, 93},
    });
    // Here the distance is stored one lower, so 1 becomes 0 and 200 becomes 199. The highest
    // stored value is the same in both modes, but the accepted range moves by one.
    compiler.m_suppressJumpLabels = 1;
    Check({
        {"JUMP DONE 1", B({20, 0, 0})},
        {"JUMP DONE 200", B({20, 0, 199})},
        {"JUMP DONE 201", {}, 93},
        {"JUMP DONE 0", {}, 93},
        {"JUMP_CI RES_BIT_1 " + std::string(40, 'L') + " 5",
         B({20, 1, 4, 8, 0, 0, 0, 1, 0, 0})}, // long labels pass
    });
}

// The target is counted from 0 and split into a high and a low byte: 300 becomes 299, which is 1 *
// 256 + 43. Targets 256 and 400 lie within the range but have their own refusal, 203; 0 and 401
// are outside it and give 93. The second number is kept in p8 and may be 0 to 3.
TEST_F(Decoder, CallTargets) {
    Check({
        {"CALL SUB1 17 0\t// @ PLC[011] CALL (SUB1)", B({30, 0, 0, 0, 0, 0, 16, 0, 0, 0})},
        {"CALL SUB 257 0", B({30, 0, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"CALL SUB 300 3", B({30, 0, 0, 0, 0, 1, 43, 0, 3, 0})},
        {"CALL SUB 255 1", B({30, 0, 0, 0, 0, 0, 254, 0, 1, 0})},
        {"CALL SUB 256 0", {}, 203},
        {"CALL SUB 400 0", {}, 203},
        {"CALL SUB 401 0", {}, 93},
        {"CALL SUB 0 0", {}, 93},
        {"CALL SUB 10 4", {}, 202},
    });
}

// Characters go into p1 to p9, but p2, p4, p6, p8 and p9 hold one less than the character, the
// same places that hold numbers counted from 0 in an AND. For LOOP1 the O in p2 is 78 and the O in
// p3 is 79. The end mark stays 0, and the rest is filled with blanks, 32 or 31 by the same rule.
TEST_F(Decoder, SectionLabels) {
    DecodedBlock d;
    ASSERT_EQ(Decode("LABEL LOOP1\t// Full label: [LOOP1]", d), 0);
    EXPECT_EQ(d.block, B({29, 76, 78, 79, 79, 49, 0, 32, 31, 31}));
    EXPECT_FALSE(d.temporaryLabel);
    ASSERT_EQ(Decode("LABEL LAB_T_007", d), 0);
    EXPECT_EQ(d.block, B({29, 76, 64, 66, 94, 84, 94, 48, 47, 54}));
    // The LAB_T_ form marks a label as temporary, which LOOP1 isn't.
    EXPECT_TRUE(d.temporaryLabel);
    ASSERT_EQ(Decode("LABEL PROGRAM_START", d), 0); // nine characters kept, no end mark
    EXPECT_EQ(SectionLabelName(d.block), "PROGRAM_S");
    ASSERT_EQ(Decode("LABEL A\xE9Z", d), 0); // a character beyond 0x7F becomes "_"
    EXPECT_EQ(d.block, B({29, 65, 94, 90, 0, 32, 31, 32, 31, 31}));
}

// Source and output follow as two pairs. The double form has the same type, 21, and is told apart
// by the 127 in the last place.
TEST_F(Decoder, OutputAssignments) {
    Check({
        {"OUT_ASSGN KBYT_2 BO_2", B({21, 12, 1, 4, 1})},
        {"OUT_ASSGN BI_3 BO_3 // PR3-FIX", B({21, 2, 2, 4, 2})},
        {"OUT_ASSG_2 BI_2 BO_2 BI_3 BO_3", B({21, 2, 1, 4, 1, 2, 2, 4, 2, 127})},
        {"OUT_ASSGN RMT_256 BO_1", {}, 93},
    });
}

TEST_F(Decoder, GatewayOutputAssignmentsTakeTheGatewayNumbering) {
    compiler.m_gatewayScope = 1;
    compiler.m_spiCheckActive = 1;
    // A gateway number can exceed one byte, so the upper part of the index shares a value with the
    // kind. AO_1 becomes 1001, index 1000 = 3 * 256 + 232, and with kind 3 that gives 0x33 and
    // 232. Operands with the SPI_TQ or S prefix keep the plain form, such as (1, 4) for AI_5.
    Check({
        {"OUT_ASSGN GTW7.AO_1 GTW7.RES_FLT_5", B({21, 0x33, 232, 0x39, 236})}, // AO-1001, RES_FLT-1005
        {"OUT_ASSGN GTW7.AI_7 GTW7.RMT_1000", B({21, 0x59, 226, 0x7B, 207})},  // IP point 7: RES_FLT-1507
        {"OUT_ASSGN SPI_TQ.AI_5 GTW7.RES_FLT_24", B({21, 1, 4, 0x39, 255})},   // RES_FLT-1024: index 1023
        {"OUT_ASSG_2 S.BO_1 GTW7.ADF_1 NULL_1 KBYT_2", B({21, 4, 0, 0x35, 232, 0, 0, 12, 1, 127})},
        {"OUT_ASSGN GTW7.BO_1 GTW7.RES_FLT_5", {}, 206},
    });
    EXPECT_EQ(compiler.m_spiScopeError, 0);
    // Anywhere else an SPI operand is refused and flagged for the map's next line.
    DecodedBlock d;
    // The line itself still decodes with 0; just the flag tells of the wrong scope.
    EXPECT_EQ(Decode("AND GTW7.RES_BIT_1 SPI_TQ.BI_1 NULL_1 NULL_1 NULL_1", d), 0);
    EXPECT_EQ(compiler.m_spiScopeError, 1);
}

// The stored order isn't always that of the line: TOTALIZER puts its source first and its result
// last. Object counts are written as byte constants one above their value and then stored one
// lower again, so KBYTE_11 means 10 objects and is stored as 9. That is the PID limit, as KBYTE_12
// is refused. MULTI_TRANSFER takes its count twice, and 0 or 41 objects give error 208.
TEST_F(Decoder, FunctionBlocks) {
    Check({
        {"PROP_CTRL AI_1 ADF_10 ADF_12 AO_1", B({22, 1, 0, 5, 9, 5, 11, 3, 0})},
        {"PROP_CTRL AI_1 RES_FLT_5 RES_FLT_7 RES_FLT_40", B({22, 1, 0, 9, 4, 9, 6, 9, 39})},
        {"PROP_CTRL AI_1 AI_5 ADF_12 AO_1", {}, 92},
        {"PROP_CTRL AI_1 ADF_10 RES_FLT_101 AO_1", {}, 93},
        {"PROP_CTRL AI_1 ADF_10 ADF_12 AO_11", {}, 93},
        {"TOTALIZER ENERGY RES_FLT_6 RES_FLT_4 NULL_1 RES_FLT_7 ADF_5 254 1",
         B({23, 9, 3, 254, 1, 9, 6, 5, 4, 5})},
        {"TOTALIZER PERIOD RES_FLT_1 BI_1 NULL_1 RES_FLT_2 NULL_1 10 2", B({23, 2, 0, 10, 2, 9, 1, 0, 0, 0})},
        {"TOTALIZER PERIOD BI_1 BI_1 NULL_1 RES_FLT_2 NULL_1 10 2", {}, 93},
        {"TOTALIZER PERIOD RES_FLT_41 BI_1 NULL_1 RES_FLT_2 NULL_1 10 2", {}, 93},
        {"TOTALIZER PERIOD RES_FLT_1 BI_1 NULL_1 RES_FLT_2 NULL_1 255 2", {}, 93},
        {"TOTALIZER PERIOD RES_FLT_1 BI_1 NULL_1 RES_FLT_2 NULL_1 10 4", {}, 93},
        {"ALTERNATE BI_5 BO_1 ADB_20 AI_1 29", B({27, 2, 4, 4, 0, 7, 19, 1, 0, 29})},
        {"ALTERNATE NULL_1 BO_1 ADF_20 BI_1 0", B({27, 2, 0, 4, 0, 5, 19, 2, 0, 0})}, // no source: a BI
        {"ALTERNATE BI_5 AI_1 ADB_20 AI_1 29", {}, 92},
        {"ALTERNATE BI_5 BO_1 RES_FLT_20 AI_1 29", {}, 92},
        {"ALTERNATE BI_5 BO_1 ADB_20 AI_1 255", {}, 93},
        {"AHU_STAGE BI_1 BO_1 ADF_10 AI_1", B({31, 2, 0, 4, 0, 5, 9, 1, 0, 0})},
        {"AHU_STAGE BI_1 AO_1 ADF_10 AI_1", {}, 92},
        {"PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 KBYTE_11 AI_1", B({36, 9, 1, 9, 0, 5, 9, 1, 0, 9})},
        {"PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 KBYTE_12 AI_1", {}, 93},
        {"PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 AI_3 AI_1", {}, 92},
        {"PROP_STAGER BI_1 RES_FLT_1 AI_10 KBYTE_11 AI_1", {}, 92},
        {"LEADER_CALC ADF_1 RES_FLT_1 BI_1 KBYTE_4 NULL_1", B({38, 5, 0, 9, 0, 2, 0, 0, 0, 2})},
        {"STAGGERED_SS BI_1 RES_FLT_1 ADF_10 KBYTE_6 BI_2", B({40, 2, 0, 9, 0, 5, 9, 2, 1, 4})},
        {"MULTI_TRANSFER ADF_10 ADF_1 KBYT_6 KBYTE_6 NULL_1", B({41, 5, 9, 5, 0, 12, 5, 0, 0, 4})},
        {"MULTI_TRANSFER ADF_10 ADF_1 KBYT_1 KBYTE_1 NULL_1", {}, 208}, // 0 objects
        {"MULTI_TRANSFER ADF_10 ADF_1 KBYT_42 KBYTE_42 NULL_1", {}, 208},
        {"MULTI_TRANSFER ADF_10 ADF_1 KBYT_6 ADF_6 NULL_1", {}, 208},
    });
}

// The maxima hold register numbers counted from 1, as written in the script, and rise with each
// accepted block that writes a higher one.
TEST_F(Decoder, RegistersTheBlocksWriteAreTracked) {
    DecodedBlock d;
    ASSERT_EQ(Decode("PROP_CTRL AI_1 ADF_10 ADF_12 RES_FLT_30", d), 0);
    ASSERT_EQ(Decode("ALTERNATE BI_5 RES_BIT_200 ADB_20 AI_1 29", d), 0);
    EXPECT_EQ(compiler.progMaxResFlt, 30);
    EXPECT_EQ(compiler.progMaxResBit, 200);
    ASSERT_EQ(Decode("PROP_CTRL AI_1 ADF_10 ADF_12 RES_FLT_31", d), 0); // above 30 still counts up to 40
    EXPECT_EQ(compiler.progMaxResFlt, 31);
    // RES_FLT_35 would raise the maximum of 31, so this shows that nothing is recorded before the
    // line has passed.
    EXPECT_NE(Decode("PROP_CTRL AI_1 AI_5 ADF_12 RES_FLT_35", d), 0); // a refused line tracks nothing
    EXPECT_EQ(compiler.progMaxResFlt, 31);
}

// Comment characters are stored unshifted, unlike those of a section label. For SPECIAL_PLC the
// constant gives the type itself: KBYT_101 becomes type 100 and KBYT_127 type 126. An unknown
// first word isn't an error but an empty block, so a return of 0 doesn't prove that the
// instruction was recognised.
TEST_F(Decoder, CommentsAndSpecialBlocks) {
    Check({
        {"PLC_COMMENT 33 72 69 76 76 79 32 87", B({99, 33, 1, 72, 69, 76, 76, 79, 32, 87})},
        {"PLC_COMMENT 17 76 79 79 80 0 0 0", B({99, 17, 1, 76, 79, 79, 80, 0, 0, 0})},
        {"PLC_COMMENT 16 76 79 79 80 0 0 0", {}, 93},
        {"PLC_COMMENT 17 76 79 79 256 0 0 0", {}, 93},
        {"SPECIAL_PLC KBYT_101 AI_1 RES_FLT_40 ADF_3 KBYT_5 BO_1", B({100, 1, 0, 9, 39, 5, 2, 4, 0, 3})},
        {"SPECIAL_PLC KBYT_127 AI_1 AI_2 ADI_95 KBYT_11 NULL_1", B({126, 1, 0, 1, 1, 6, 94, 0, 0, 9})},
        {"SPECIAL_PLC KBYT_100 AI_1 AI_2 ADF_3 KBYT_5 BO_1", {}, 93},
        {"SPECIAL_PLC AI_101 AI_1 AI_2 ADF_3 KBYT_5 BO_1", {}, 92},
        {"SPECIAL_PLC KBYT_101 AI_1 AI_2 ADF_96 KBYT_5 BO_1", {}, 93},
        {"SPECIAL_PLC KBYT_101 AI_1 AI_2 AI_3 KBYT_5 BO_1", {}, 92},
        {"SPECIAL_PLC KBYT_101 AI_1 AI_2 ADF_3 KBYT_12 BO_1", {}, 93},
        {"SPECIAL_PLC KBYT_101 AI_1 AI_2 ADF_3 AI_5 BO_1", {}, 92},
        {"END", B({255})},
        {"SCRIPT_LAST", B({0})}, // any other word: an empty block
        {"ONLINE_RMT RES_BIT_1", B({0})},
    });
}

TEST_F(Decoder, TheGatewayAloneRefusesWhatItsPlcsLack) {
    // The refused lines appear in the tests above with the setting off and decode there, so error
    // 207 comes from the setting alone. AND and TOTALIZER give the same blocks either way.
    g_gtw7Standalone = 1;
    Check({
        {"PID_CONTROL RES_FLT_2 RES_FLT_1 ADF_10 KBYTE_11 AI_1", {}, 207},
        {"LIMITS RES_FLT_2 AI_1 ADF_1 ADF_2 NULL_1", {}, 207},
        {"SPECIAL_PLC KBYT_101 AI_1 RES_FLT_40 ADF_3 KBYT_5 BO_1", {}, 207},
        {"ALTERNATE BI_5 BO_1 ADB_20 AI_1 29", {}, 207},
        {"AND RES_BIT_5 BI_1 BI_2 NULL_1 NULL_1", B({2, 2, 0, 2, 1, 0, 0, 0, 0, 4})},
        {"TOTALIZER PERIOD RES_FLT_1 BI_1 NULL_1 RES_FLT_2 NULL_1 10 2", B({23, 2, 0, 10, 2, 9, 1, 0, 0, 0})},
    });
}

TEST_F(Decoder, ARefusalIsReportedWithError90) {
    StageFile map;
    // Set by hand so that the banner is expected; after an earlier report it would be missing.
    compiler.m_firstErrorPending = 1;
    EXPECT_EQ(DecodeMapInstruction(compiler, "PLC[004] CALL SUB 256 0", map.file), 1);
    // A refusal leaves an empty block, not half-decoded values. The map then gets two errors: the
    // specific cause, 203, followed by the general 90.
    EXPECT_EQ(compiler.m_decodedInstruction, LogicBlock{});
    EXPECT_EQ(map.Bytes(), "\r\n\r\n**************** COMPILER ERROR ****************\r\n" +
                               CompileErrorLine(203) + "\r\n" + CompileErrorLine(90) + "\r\n");
    StageFile good;
    // An accepted line writes nothing to the map; block and temporary-label flag are handed on in
    // the compiler's own fields.
    EXPECT_EQ(DecodeMapInstruction(compiler, "PLC[004] LABEL LAB_T_001", good.file), 0);
    EXPECT_EQ(compiler.m_decodedTempLabel, 1);
    EXPECT_EQ(good.Bytes(), "");
}

} // namespace
