// The definitions pass: definitions with their initial values and refusals,
// the program-structure keywords (jumps, subroutines, the block counter, PLC
// switches, comment chains, special blocks), the compiler switches, the gateway
// scope and "config." statements. A failing statement is its own error followed
// by error 8 naming the keyword.

#include <gtest/gtest.h>

#include "compiler/Definitions.h"

#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

// Tests hand a whole script to RunStages() and check the result of stage 2, where 0 means accepted
// and 1 refused, then the listing in pr2 and the compiler's fields. Most listing checks match
// several lines as one string, so they also fix the order of the lines and that nothing stands
// between them.
class Definitions : public CompilerTest {
protected:
    // With PLC 1 not in use, PLC_1_START would be refused with error 178 and not with the sequence
    // error 177 that the refusals expect.
    Definitions() { compiler.m_usePlc1 = 1; }

    // The instruction and data lines the statements wrote, up to the summary.
    std::string Body(const Stages& s) { return s.pr2.substr(0, s.pr2.find("\n{EOF}")); }
};

// Builds the complete line with its line end, so a match also proves that nothing follows the
// closing stars.
std::string KeywordError(int keyword, const char* word) {
    return Format("***** ERROR [008]:\t ERROR PROCESSING KEYWORD [%d] [%s] *****\n", keyword, word);
}

TEST_F(Definitions, DefineForms) {
    // The equals sign is optional, DEF and DEC are short forms, and short object names are echoed
    // in full, RB_7 as RES_BIT_7. The DEFINE forms mark the name for storing in the controller,
    // the DECLARE forms do not.
    const struct {
        const char* script;
        const char* echo;
        int store;
    } cases[] = {
        {"DEFINE ADF_5 = SP_ROOM\n", "\t\tDEFINE\t'SP_ROOM' is equal to 'ADF_5' TQ_STORE\n", 1},
        {"DEFINE ADF_5 SP_ROOM\n", "\t\tDEFINE\t'SP_ROOM' is equal to 'ADF_5' TQ_STORE\n", 1},
        {"DEF RB_7 = FAN_ON\n", "\t\tDEFINE\t'FAN_ON' is equal to 'RES_BIT_7' TQ_STORE\n", 1},
        {"DECLARE ADF_5 SP_ROOM\n", "\t\tDEFINE\t'SP_ROOM' is equal to 'ADF_5' NO_TQ_STORE\n", 0},
        {"DEC E.AI_200 OUT_TEMP\n", "\t\tDEFINE\t'OUT_TEMP' is equal to 'GTW7.AI_200' NO_TQ_STORE\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Only the last script contains "E.", so it alone runs with the gateway scope on.
        compiler.m_gatewayScope = std::string(c.script).find("E.") != std::string::npos;
        const Stages s = RunStages(c.script);
        ASSERT_EQ(s.stage2, 0) << s.pr2;
        // The first statement of a script also opens the PLC, so the echo comes right after the
        // START_PLC label.
        EXPECT_NE(s.pr2.find(std::string("  {1}\tPLC[001] LABEL START_PLC\n") + c.echo), std::string::npos)
            << s.pr2;
        EXPECT_EQ(compiler.m_defineStore[0], c.store);
        EXPECT_NE(s.pr2.find("// DEFINES:\t\t1\n"), std::string::npos);
    }
    // The last case left the scope on, and ADF_5 would then be taken as an object of the gateway.
    compiler.m_gatewayScope = 0;
    const Stages s = RunStages("DECLARE ADF_5 SP_ROOM\n");
    EXPECT_NE(s.pr2.find("\n// ------------------ CUSTOM DEFINES = 1 ------------------\n"
                         "DEFINE[0001] ADF_005 \tSP_ROOM \tNO_TQ_STORE\n"),
              std::string::npos);
}

TEST_F(Definitions, InitialValues) {
    // An ADF value is written with six decimals even when given as 21. For an ADI the fraction is
    // dropped before the value is stored, so 65535.9 gives 65535 and is accepted, while 70000 is
    // refused with error 79. An operand that is not a constant, such as AI_1, writes no value and
    // raises no error.
    const struct {
        const char* script;
        const char* line; // nullptr: nothing written
    } cases[] = {
        {"DEFINE ADF_5 SP_ROOM 21.5 INITIALIZE\n", "\tADF[005] 21.500000\n"},
        {"DEFINE ADF_5 = SP_ROOM 21 INITIALIZE\n", "\tADF[005] 21.000000\n"},
        {"DEFINE ADI_7 DELAY 65535.9 INITIALIZE\n", "\tADI[007] 65535\n"},
        {"DEFINE ADB_100 = MODE 3 = INITIALIZE\n", "\tADB[100] 3\n"},
        {"DEFINE ADB_9 MODE AI_1 INITIALIZE\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Stages s = RunStages(c.script);
        ASSERT_EQ(s.stage2, 0) << s.pr2;
        // The search text starts with the end of the echo line, so the value has to stand directly
        // below its definition.
        if (c.line) {
            EXPECT_NE(s.pr2.find(std::string(" TQ_STORE\n") + c.line), std::string::npos) << s.pr2;
        } else {
            // Looks for ADB lines only, which fits the single case without a value. Such a case on
            // another kind of object needs its own search text.
            EXPECT_EQ(s.pr2.find("\tADB["), std::string::npos) << s.pr2;
        }
    }
}

// For codes 19 and 20 the keyword field holds text from the error's own line, which names the
// refused word, and not the error 8 line.
struct Refusal {
    std::string script;
    int code;
    std::string keyword; // the error 8 that follows
};

// GoogleTest finds this overload through the namespace of Refusal and uses it to print the
// parameter, so a failing case is identified by its script.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << OneLine(r.script);
}

// Adds the parameter to the existing fixture, so the refusals run with the same compiler setup as
// the other tests.
class DefinitionRefusals : public Definitions, public testing::WithParamInterface<Refusal> {};

TEST_P(DefinitionRefusals, OwnErrorThenError8AfterTheListingLine) {
    const Refusal& r = GetParam();
    // PLC 2 is in use and PLC 3 is not. PLC_2_START therefore gets as far as the checks of its
    // form and sequence, errors 176 and 177, while PLC_3_START stops at 178.
    compiler.m_usePlc2 = 1;
    const Stages s = RunStages(r.script);
    ASSERT_EQ(s.stage2, 1) << s.pr2;
    // Keeps the text from the last listing line on, so output of earlier statements in the script
    // cannot satisfy the checks. If no such line is found, npos + 1 wraps to 0 and the whole text
    // is searched.
    const std::string lastListing = s.pr2.substr(s.pr2.rfind("\n[01]") + 1);
    const std::string own = Format("***** ERROR [%03d]:\t ", r.code);
    const std::size_t banner = lastListing.find(kErrorBanner);
    ASSERT_NE(banner, std::string::npos) << s.pr2;
    const std::size_t ownAt =
        lastListing.find(r.code == 19 || r.code == 20 ? Format("***** ERROR [%03d]:", r.code) : own);
    ASSERT_NE(ownAt, std::string::npos) << s.pr2;
    // Searching from the statement's own error on enforces the order: the expected text may not
    // come before it.
    const std::size_t keywordAt = lastListing.find(r.keyword, ownAt);
    EXPECT_NE(keywordAt, std::string::npos) << s.pr2;
    // The second line end after the start of the own error must be the last character, so exactly
    // two error lines close the output.
    EXPECT_EQ(lastListing.find("\n", lastListing.find("\n", ownAt) + 1), lastListing.size() - 1) << s.pr2;
}

// Several cases sit just past a limit: 256 for an ADB, -1 for an ADI, ADF_101, and special block
// 99. "PLC_COUNTER 2" is refused after two END statements because START_PLC and the two ENDs
// already fill blocks 1 to 3, so the counter would move back.
INSTANTIATE_TEST_SUITE_P(
    Statements, DefinitionRefusals,
    testing::Values(
        Refusal{"DEFINE ADI_7 DELAY 70000 INITIALIZE\n", 79, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADI_7 DELAY -1 INITIALIZE\n", 79, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADB_7 DELAY 256 INITIALIZE\n", 79, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE AI_1 T1 5 INITIALIZE\n", 188, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADF_101 T1 5 INITIALIZE\n", 19, "DATABASE VARIABLE INCORRECT [ADF_101] *****\n"},
        Refusal{"DEFINE ADF_5 SP_ROOM 21.5 X\n", 189, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADF_5 5TEMP\n", 201, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADF_5 -TEMP\n", 201, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE ADF_5 IF\n", 20, "** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [IF] *****\n"},
        Refusal{"DEFINE ADF_5\n", 18, KeywordError(47, "DEFINE")},
        Refusal{"DEFINE FOO SP_ROOM\n", 19, "DATABASE VARIABLE INCORRECT [FOO] *****\n"},
        Refusal{"DEFINE 2.5 SP_ROOM\n", 19, "DATABASE VARIABLE INCORRECT [2.500000] *****\n"},
        // A name defined already, or one that is an object itself.
        Refusal{"DEFINE ADF_5 SP_ROOM\nDECLARE ADF_6 = SP_ROOM\n", 87, KeywordError(185, "DECLARE")},
        Refusal{"DEFINE ADF_5 ADF_6\n", 87, KeywordError(47, "DEFINE")},
        Refusal{"SMS_TEXT 1 HELLO\n", 151, KeywordError(77, "SMS_TEXT")},
        Refusal{"E_MAIL 1\n", 151, KeywordError(76, "E_MAIL")},
        Refusal{"IF AI_1 > 5\n", 22, KeywordError(1, "IF")},
        Refusal{"THEN\n", 17, KeywordError(3, "THEN")}, Refusal{"ON = BO_1\n", 17, KeywordError(41, "ON")},
        Refusal{"JUMP\n", 23, KeywordError(4, "JUMP")}, Refusal{"CALL A B\n", 24, KeywordError(5, "CALL")},
        Refusal{"SUB_BEGIN\n", 84, KeywordError(86, "SUB_BEGIN")},
        Refusal{"[S1]\nSUB_BEGIN S1\n", 87, KeywordError(86, "SUB_BEGIN")},
        Refusal{"PLC_COUNTER\n", 85, KeywordError(102, "PLC_COUNTER")},
        Refusal{"END\nEND\nPLC_COUNTER 2\n", 86, KeywordError(102, "PLC_COUNTER")},
        Refusal{"PLC_COUNTER 400\n", 86, KeywordError(102, "PLC_COUNTER")},
        Refusal{"PLC_COUNTER X\n", 86, KeywordError(102, "PLC_COUNTER")},
        Refusal{"PLC_1_START\n", 177, KeywordError(177, "PLC_1_START")},
        Refusal{"PLC_3_START\n", 178, KeywordError(179, "PLC_3_START")},
        Refusal{"PLC_2_START X\n", 176, KeywordError(178, "PLC_2_START")},
        Refusal{"PLC_2_START\nPLC_2_START\n", 177, KeywordError(178, "PLC_2_START")},
        Refusal{"SPECIAL_PLC 100 AI_1 AI_2 ADF_3 4\n", 171, KeywordError(169, "SPECIAL_PLC")},
        Refusal{"SPECIAL_PLC 99 AI_1 AI_2 ADF_3 4 BO_1\n", 172, KeywordError(169, "SPECIAL_PLC")},
        Refusal{"SPECIAL_PLC 100 AI_1 AI_2 AI_3 4 BO_1\n", 173, KeywordError(169, "SPECIAL_PLC")},
        Refusal{"SPECIAL_PLC 126 AI_1 AI_2 ADF_3 11 BO_1\n", 174, KeywordError(169, "SPECIAL_PLC")},
        Refusal{"SPECIAL_PLC 126 AI_1 FOO ADF_3 1 BO_1\n", 32, KeywordError(169, "SPECIAL_PLC")},
        Refusal{"CONFIG.COM1.BAUD\n", 211, KeywordError(191, "CONFIG.")},
        Refusal{"CONFIG.COM1.BAUD = BAUD_19201\n", 215, KeywordError(191, "CONFIG.")}));

TEST_F(Definitions, The1501stDefinitionIsError21) {
    std::string script;
    // The names are all different, since a repeated one would be error 87. The objects cycle
    // through ADF_1 to ADF_100 because ADF_101 does not exist, and one object may carry several
    // names. For i = 1501 the remainder is 1, which gives ADF_2.
    for (int i = 1; i <= kMaxDefines + 1; ++i)
        script += Format("DECLARE ADF_%d NAME_%d\n", i % 100 + 1, i);
    const Stages s = RunStages(script);
    // The refused definition is not counted, so the count stays at the limit.
    EXPECT_EQ(compiler.m_defineCount, kMaxDefines);
    EXPECT_NE(s.pr2.find("-[003]\tDECLARE ADF_2 NAME_1501\n" + kErrorBanner +
                         "***** ERROR [021]:\t NUMBER OF CUSTOM DEFINITIONS EXCEEDED *****\n"),
              std::string::npos);
}

TEST_F(Definitions, JumpsCallsAndSubroutines) {
    // LOOP is not defined anywhere in the script, yet the statement is accepted: stage 2 does not
    // refuse a jump whose label it has not met.
    const Stages s = RunStages("JUMP LOOP\nCALL S1\nSUB_BEGIN S1\nSUB_END\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(Body(s).find("  {1}\tPLC[002] JUMP LOOP\n"), std::string::npos) << s.pr2;
    EXPECT_NE(Body(s).find("  {1}\tPLC[003] CALL S1\n"), std::string::npos);
    // SUB_BEGIN first writes an END, which closes the code before it, and then the label. Blocks 1
    // to 3 are START_PLC, JUMP and CALL, so the END is block 4 and the label block 5.
    EXPECT_NE(Body(s).find("-[002]\tSUB_BEGIN S1\n"
                           "  {1}\tPLC[004] END\n"
                           "\t\t\t[01-02] LABEL[001]: S1\n"
                           "  {1}\tPLC[005] LABEL S1\t// Full label: [S1]\n"),
              std::string::npos);
    // Two ENDs in a row: block 6 belongs to SUB_END and block 7 closes the script.
    EXPECT_NE(Body(s).find("-[001]\tSUB_END\n  {1}\tPLC[006] END\n  {1}\tPLC[007] END"), std::string::npos);
    // The label points to its own LABEL block and not to the END written before it.
    EXPECT_EQ(compiler.m_labelInstruction[0], 5);
}

TEST_F(Definitions, PlcCounterMovesTheBlockWithoutCountingIt) {
    const Stages s = RunStages("PLC_COUNTER 50\nEND\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // The script's END takes block 50 and the closing END block 51. SCRIPT_LAST repeats the number
    // of that last END and takes no block of its own.
    EXPECT_NE(s.pr2.find("// ===== NEW PLC COUNTER SET TO: PLC1[050] =====\n[01][0002][0002]-[001]\tEND\n"
                         "  {1}\tPLC[050] END\n  {1}\tPLC[051] END\n  {1}\tPLC[051] SCRIPT_LAST\n"),
              std::string::npos)
        << s.pr2;
    // The three are START_PLC and the two ENDs. The skipped blocks 2 to 49 and SCRIPT_LAST do not
    // count.
    EXPECT_EQ(compiler.m_plcInstructionCount[1], 3);
}

TEST_F(Definitions, PlcSwitchAsTheFirstStatement) {
    compiler.m_usePlc2 = 1;
    compiler.m_usePlc3 = 1;
    const Stages s = RunStages("PLC_2_START\nEND\nPLC_3_START\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // PLC 1 is opened and closed although the script has no code for it. Each switch ends the
    // current PLC with END and SCRIPT_LAST, sets the counter back to 1 and writes a new START_PLC.
    // The end of the script closes PLC 3 in the same way.
    EXPECT_EQ(Body(s), "[01][0001][0001]-[001]\tPLC_2_START\n"
                       "  {1}\tPLC[001] LABEL START_PLC\n"
                       "  {1}\tPLC[002] END\n"
                       "  {1}\tPLC[002] SCRIPT_LAST\n"
                       "// ===== NEW PLC SELECTED & COUNTER RESET: PLC2[001] =====\n"
                       "  {2}\tPLC[001] LABEL START_PLC\n"
                       "[01][0002][0002]-[001]\tEND\n"
                       "  {2}\tPLC[002] END\n"
                       "[01][0003][0003]-[001]\tPLC_3_START\n"
                       "  {2}\tPLC[003] END\n"
                       "  {2}\tPLC[003] SCRIPT_LAST\n"
                       "// ===== NEW PLC SELECTED & COUNTER RESET: PLC3[001] =====\n"
                       "  {3}\tPLC[001] LABEL START_PLC\n"
                       "  {3}\tPLC[002] END\n"
                       "  {3}\tPLC[002] SCRIPT_LAST\n");
    // The total is 2 + 3 + 2 = 7, and 7 of 1200 is 0.58 percent, shown as 0.6. The 1200 are the
    // 400 blocks of each of the three PLCs.
    EXPECT_NE(
        s.pr2.find("// PLC INSTRUCTIONS:\t7\t0.6% of 1200\n// PLC1: \t   2 of 400\n// PLC2: \t   3 of 400\n"
                   "// PLC3: \t   2 of 400\n"),
        std::string::npos)
        << s.pr2;
    EXPECT_EQ(compiler.m_lastPlcStarted, 3);
}

TEST_F(Definitions, SequenceMessagesOfRefusedSwitches) {
    compiler.m_usePlc2 = 1;
    // The first switch is valid. The second asks for the PLC already selected, which breaks the
    // sequence.
    Stages s = RunStages("PLC_2_START\nPLC_2_START\n");
    EXPECT_NE(s.pr2.find("// ===== ERROR SETTING NEW PLC WRONG SEQUENCE @PLC2 =====\n" + kErrorBanner),
              std::string::npos);
    s = RunStages("PLC_1_START\n");
    EXPECT_NE(s.pr2.find("// ===== ERROR SETTING NEW PLC WRONG SEQUENCE @PLC1 =====\n"), std::string::npos);
    // The same statement now ends in error 178 and no longer in 177, so whether the PLC is in use
    // is decided before the sequence.
    compiler.m_usePlc1 = 0;
    s = RunStages("PLC_1_START\n");
    EXPECT_NE(s.pr2.find(kErrorBanner + "***** ERROR [178]"), std::string::npos) << s.pr2;
}

TEST_F(Definitions, CommentChains) {
    Stages s = RunStages("PLC_COMMENT ABCDEFGHIJ klmnopqrs\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // After a leading number each block carries seven character codes. The words are joined by one
    // space, code 32, and put in upper case, so "k" is listed as 75. The 20 characters need three
    // blocks, and the one place left over is filled with 0.
    EXPECT_NE(s.pr2.find("  {1}\tPLC[002] PLC_COMMENT 49 65 66 67 68 69 70 71\n"
                         "  {1}\tPLC[003] PLC_COMMENT 50 72 73 74 32 75 76 77\n"
                         "  {1}\tPLC[004] PLC_COMMENT 51 78 79 80 81 82 83 0\n"),
              std::string::npos)
        << s.pr2;
    // Character codes are bytes 0..255; the text stops growing at 104 characters; 15 blocks at most.
    std::string words;
    // Twelve words of ten characters with spaces between them make 131 characters, more than the
    // 105 that fifteen blocks of seven can hold. The byte E9 is above 127 and must be listed as
    // 233, not as a negative number.
    for (int i = 0; i < 12; ++i)
        words += " W\xE9" + std::string(8, 'W');
    s = RunStages("PLC_COMMENT" + words + "\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(s.pr2.find("  {1}\tPLC[002] PLC_COMMENT 241 87 233 87 87 87 87 87\n"), std::string::npos)
        << s.pr2;
    // The chain starts at block 2, so its fifteenth block is 16. That block holds the characters
    // at offsets 98 to 104. The tenth word starts at offset 99, hence the space, 32, in front of
    // 87 and 233.
    EXPECT_NE(s.pr2.find("  {1}\tPLC[016] PLC_COMMENT 255 32 87 233 87 87 87 87\n"), std::string::npos)
        << s.pr2;
    EXPECT_EQ(s.pr2.find("PLC[017] PLC_COMMENT"), std::string::npos);
}

TEST_F(Definitions, SpecialBlockStoresItsFloatConstant) {
    const Stages s = RunStages("SPECIAL_PLC 100 AI_1 2.5 ADF_3 4 BO_1\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // The constant 2.5 cannot stand in the block directly. It is stored in ADF_100, copied to
    // RES_FLT_40 by an assignment placed before the block, and the block reads RES_FLT_40. The
    // block number and the parameter are listed as KBYT objects numbered one above their value,
    // 100 as KBYT_101 and 4 as KBYT_5.
    EXPECT_NE(s.pr2.find("  {1}\tPLC[001] LABEL START_PLC\n"
                         "\tADF[100] 2.500000\n"
                         "  {1}\tPLC[002] OUT_ASSGN ADF_100 RES_FLT_40\n"
                         "  {1}\tPLC[003] SPECIAL_PLC KBYT_101 AI_1 RES_FLT_40 ADF_3 KBYT_5 BO_1\n"),
              std::string::npos)
        << s.pr2;
    EXPECT_NE(s.pr2.find("EEPROM-ADF[100] = 2.500000\n"), std::string::npos);
    // The one constant takes one place in each of the two stacks.
    EXPECT_NE(s.pr2.find("// Stack used for: ADF     =   1 from: ADF_100..100\n"
                         "// Stack used for: RES_FLT =   1 from: RES_FLT_40..40\n"),
              std::string::npos);
}

TEST_F(Definitions, CompilerSwitchesHoldFromTheStatementOn) {
    // Cleared first, so that a 1 after the run can only come from the script's statements.
    compiler.m_suppressWarnings = 0;
    compiler.m_suppressJumpLabels = 0;
    compiler.m_invertedJumpLogic = 0;
    compiler.m_dualOutputAssignments = 0;
    compiler.m_crossPlcCalls = 0;
    const Stages s =
        RunStages("COMPILER_SUPRESS_WARNINGS\nCOMPILER_SUPRESS_JUMP_LABELS\n"
                  "COMPILER_INV_LOGIC_JUMP_CALL\nCOMPILER_USE_DUAL_ASSIGNMENT\n"
                  "COMPILER_CALL_CAN_SPAN_PLCS\nCOMPILER_LARGE_STACK\nEEPROM_WRITE\nEEPROM_WRITE_GLOBAL\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_suppressWarnings, 1);
    EXPECT_EQ(compiler.m_suppressJumpLabels, 1);
    EXPECT_EQ(compiler.m_invertedJumpLogic, 1);
    EXPECT_EQ(compiler.m_dualOutputAssignments, 1);
    EXPECT_EQ(compiler.m_crossPlcCalls, 1);
    EXPECT_EQ(compiler.m_smallResBitStack, 0);
    EXPECT_EQ(compiler.m_resBitLimit, 180);
    EXPECT_EQ(compiler.m_eepromWrite, 1);
    EXPECT_EQ(compiler.m_eepromWriteGlobal, 1);
    // Builds on the run above, which left dual assignment on and the limit at 180. Only then do 0
    // and 20 show that these statements switch both back.
    EXPECT_EQ(RunStages("COMPILER_USE_SINGLE_ASSIGNMENT\nCOMPILER_SMALL_STACK\n").stage2, 0);
    EXPECT_EQ(compiler.m_dualOutputAssignments, 0);
    EXPECT_EQ(compiler.m_resBitLimit, 20);
}

TEST_F(Definitions, GatewayScopeAndConfigurationStatements) {
    // The keyword is accepted in upper and lower case. A named value is stored as its number,
    // BAUD_19200 as 3, while a plain number such as 7 is stored as it is. Registers like these
    // leave the gateway scope off.
    Stages s = RunStages("CONFIG.COM1.BAUD = BAUD_19200\nconfig.com1.address = 7\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(g_configSys.Register(kCfgCom1Baud), 3);
    EXPECT_EQ(g_configSys.Register(kCfgCom1Address), 7);
    EXPECT_EQ(compiler.m_gatewayScope, 0);

    // Setting a gateway as the target turns the scope on for the statements after it, so the plain
    // AI_3 is echoed as GTW7.AI_3 without a prefix in the script.
    s = RunStages("config.target = Helvane_NWK_GTW7\nDEFINE AI_3 OUT_AIR\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_gatewayScope, 1);
    EXPECT_NE(s.pr2.find("\t\tDEFINE\t'OUT_AIR' is equal to 'GTW7.AI_3' TQ_STORE\n"), std::string::npos)
        << s.pr2;
}

TEST_F(Definitions, GatewayScopeKeyword) {
    // The keyword alone turns the scope on, with no target register set.
    const Stages s = RunStages("GTW7.SCOPE\nDEFINE ADF_3 SP_ROOM\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_gatewayScope, 1);
    // Operands without a scope prefix name the gateway's database from here on.
    EXPECT_NE(s.pr2.find("\t\tDEFINE\t'SP_ROOM' is equal to 'GTW7.ADF_3' TQ_STORE\n"), std::string::npos)
        << s.pr2;
}

} // namespace
