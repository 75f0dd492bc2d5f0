// Stage 2's line driver: the instruction lines of a first statement (label or
// START_PLC), labels and their refusals, the canonical operand forms the
// pre-pass gives, the summary of an error-free pass, and every error with the
// listing line before it.

#include <gtest/gtest.h>

#include "compiler/PostProcessor.h"

#include <vector>

#include "tests/compiler/CompilerTestSupport.h"

namespace {

// The tests drive stage 2 in two ways. RunStages compiles script text through both stages, so the
// listing numbers and tokens come from the real stage 1. RunOn feeds stage 2 a hand-written stage
// file, which allows input that stage 1 would not write. Both give back the result code and the
// text of the output, and the state left in the compiler can be read afterwards.
class PostProcessor : public CompilerTest {
protected:
    // PLC1 is selected for each test here, so the "PLC1:" line of the summary and the "@
    // PLC1[001]" of the label table can be expected.
    PostProcessor() { compiler.m_usePlc1 = 1; }

    // Stage 2 over a hand-made "script.pre".
    std::pair<int, std::string> RunOn(const std::string& pre) {
        g_quietMode = 1;
        WriteTextFile(stageFolder / "script.pre", pre);
        int result = 0;
        {
            // The inner block ends the lifetime of both files before "script.pr2" is read back, so
            // the text is not read while the writer is still open.
            TextFile in(stageFolder / "script.pre", TextMode::Read);
            TextFile out(stageFolder / "script.pr2", TextMode::Write);
            result = RunPostProcessor(compiler, in, out);
        }
        std::string pr2;
        ReadTextFile(stageFolder / "script.pr2", pr2);
        return {result, pr2};
    }
};

// The code is padded to three digits, so Error(9, "X") gives "ERROR [009]:". The text is appended
// after formatting, so a percent sign in it would stay literal.
std::string Error(int code, const std::string& text) {
    return Format("***** ERROR [%03d]:\t ", code) + text + " *****\n";
}

// With no statement there is nothing to put a start label before, so the closing END takes block
// 1. SCRIPT_LAST shows the same number because it takes no block of its own.
TEST_F(PostProcessor, AScriptWithoutStatementsEndsAtBlock1WithTheSummary) {
    const Stages s = RunStages("// nothing here\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // This test compares the whole output, summary included, and the others look at parts of it.
    // One block of 400 is 0.25%, printed as 0.2; three blocks, in the next test, are 0.75%,
    // printed as 0.8.
    EXPECT_EQ(s.pr2,
              "[01][0001][0001]-[000]\t// NOTHING HERE\n"
              "  {1}\tPLC[001] END\n"
              "  {1}\tPLC[001] SCRIPT_LAST\n"
              "\n{EOF}\n"
              "// ==================== Compile sucessfull ====================\n"
              "// LINES:\t\t1\n// VALID LINES:\t\t1\n// ERRORS:\t\t0\n// DEFINES:\t\t0\n// LABELS:\t\t0\n"
              "// ADF FLOAT CONSTANTS:\t0\n"
              "// PLC INSTRUCTIONS:\t1\t0.2% of 400\n"
              "// PLC1: \t   1 of 400\n"
              "\n// ------------------ LABELS = 0 ------------------\n"
              "\n// ------------------ CUSTOM DEFINES = 0 ------------------\n"
              "\n// ------------------ TEMP_LABELS = 0 ------------------\n"
              "\n// ------------------ ADF CONSTANTS = 0 ------------------\n"
              "\n// ------------------ STACK INFORMATION ------------------\n"
              "// Stack used for: ADF     = 0\n"
              "// Stack used for: RES_FLT = 0\n"
              "// Stack used for: RES_BIT = 0\n\n");
}

// A label opening the script serves as block 1 itself. In the instruction line its name is cut to
// nine characters, "START_OF_", and the full name follows as a comment, while the operand of JUMP
// stays whole.
TEST_F(PostProcessor, ALabelAsTheFirstStatementIsBlock1AndNoStartLabelIsWritten) {
    const Stages s = RunStages("[START_OF_THE_PROGRAM]\nJUMP START_OF_THE_PROGRAM\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    // Cutting at "{EOF}" leaves the summary out of the compare. If the mark were absent, find
    // would give npos and substr the whole text, so the compare would fail and show everything.
    EXPECT_EQ(s.pr2.substr(0, s.pr2.find("{EOF}")),
              "[01][0001][0001]-[001]\t[START_OF_THE_PROGRAM]\n"
              "\t\t\t[00-01] LABEL[001]: START_OF_THE_PROGRAM\n"
              "  {1}\tPLC[001] LABEL START_OF_\t// Full label: [START_OF_THE_PROGRAM]\n"
              "[01][0002][0002]-[002]\tJUMP START_OF_THE_PROGRAM\n"
              "  {1}\tPLC[002] JUMP START_OF_THE_PROGRAM\n"
              "  {1}\tPLC[003] END\n"
              "  {1}\tPLC[003] SCRIPT_LAST\n\n");
    EXPECT_EQ(compiler.m_firstBlockIsLabel, 1);
    EXPECT_NE(s.pr2.find("// LABELS:\t\t1\n"), std::string::npos);
    // The three instructions are the label, the jump and the closing END; SCRIPT_LAST adds none.
    EXPECT_NE(s.pr2.find("// PLC INSTRUCTIONS:\t3\t0.8% of 400\n// PLC1: \t   3 of 400\n"),
              std::string::npos);
    EXPECT_NE(s.pr2.find("LABEL[001] @ PLC1[001] START_OF_THE_PROGRAM\n"), std::string::npos);
}

// The start label takes block 1 and pushes the script's own END to block 2. That END does not
// replace the closing one, which still comes at block 4 after the label LOOP at 3.
TEST_F(PostProcessor, AnyOtherFirstStatementIsPrecededByTheStartLabel) {
    const Stages s = RunStages("END\n[LOOP]\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(s.pr2.substr(0, s.pr2.find("{EOF}")), "[01][0001][0001]-[001]\tEND\n"
                                                    "  {1}\tPLC[001] LABEL START_PLC\n"
                                                    "  {1}\tPLC[002] END\n"
                                                    "[01][0002][0002]-[001]\t[LOOP]\n"
                                                    "\t\t\t[00-01] LABEL[001]: LOOP\n"
                                                    "  {1}\tPLC[003] LABEL LOOP\t// Full label: [LOOP]\n"
                                                    "  {1}\tPLC[004] END\n"
                                                    "  {1}\tPLC[004] SCRIPT_LAST\n\n");
    // The flag depends on the first statement alone: the later [LOOP] does not set it.
    EXPECT_EQ(compiler.m_firstBlockIsLabel, 0);
}

// A defined name gives way to its object, 2.5 is written with six decimals, 7 becomes KBYT_8 (one
// above the value) and 1000 becomes 1000.000000. ON and the unknown X7 stay as they are. The
// statement is then refused, but the converted tokens can still be read from the compiler.
TEST_F(PostProcessor, DefinedNamesAndNumbersTakeTheirCanonicalForm) {
    const Stages s = RunStages("DEFINE ADF_12 SP_ROOM\nSP_ROOM = 2.5 + 7 - ON / X7 % 1000\n");
    EXPECT_EQ(s.stage2, 1);
    // The statement has ten tokens, since the "%" yields none. Nine are copied for one compare,
    // and the tenth, at index 9, is checked on its own.
    const std::vector<std::string> tokens(compiler.m_tokens.begin(), compiler.m_tokens.begin() + 9);
    EXPECT_EQ(tokens,
              (std::vector<std::string>{"ADF_12", "=", "2.500000", "+", "KBYT_8", "-", "ON", "/", "X7"}));
    EXPECT_EQ(compiler.m_tokens[9], "1000.000000");
    // A "%" of the script reaches no format: the copy shows "*".
    EXPECT_NE(s.pr2.find("[01][0002][0002]-[010]\tSP_ROOM = 2.5 + 7 - ON / X7 * 1000\n"), std::string::npos)
        << s.pr2;
    // Matching the end of the output also shows that no summary follows an error.
    EXPECT_TRUE(s.pr2.ends_with(Error(9, "ERROR PROCESSING EXPRESSION, VERIFY SYNTAX OR OBJECT CHANNEL"))) << s.pr2;
}

// After the leading 33, the numbers 53 32 79 78 32 65 68 are the character codes of "5 ON AD". The
// 5 was therefore not turned into a KBYT_ operand before the text was encoded, and the line stops
// after seven characters of the comment.
TEST_F(PostProcessor, TheWordsOfAPlcCommentAndADefinedNameStayAsWritten) {
    const Stages s = RunStages("PLC_COMMENT 5 ON ADF_5\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(s.pr2.find("  {1}\tPLC[002] PLC_COMMENT 33 53 32 79 78 32 65 68\n"), std::string::npos)
        << s.pr2;
}

TEST_F(PostProcessor, LabelsAreCutTo32CharactersAndRefusedTwice) {
    const std::string name40 = "L234567890123456789012345678901234567890";
    Stages s = RunStages("[" + name40 + "]\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_EQ(compiler.m_labelName[0], name40.substr(0, 32));

    // The second name is 33 characters long and differs from the first 40-character one at its
    // last character. Cut to 32 both are equal, so duplicates are looked for after the cut,
    // although the listing line still shows the name uncut.
    s = RunStages("[" + name40 + "]\n[" + name40.substr(0, 32) + "X]\n");
    EXPECT_EQ(s.stage2, 1);
    // Two errors come from one refusal, 87 for the duplicate and then 7 for the line. The banner
    // stands before the first and is not repeated.
    EXPECT_NE(s.pr2.find("-[001]\t[" + name40.substr(0, 32) + "X]\n" + kErrorBanner +
                         Error(87, "DEFINED LABEL IS DUPLICATED, IT HAS ALREADY BEEN DEFINED BEFORE") +
                         Error(7, "ERROR READING TOKEN ARRAY, VERIFY SYNTAX OR OBJECT CHANNEL")),
              std::string::npos)
        << s.pr2;
}

// A code of 0 means that the script must compile without an error.
struct ErrorCase {
    const char* script;
    int code;
};

TEST_F(PostProcessor, LabelRefusals) {
    // An object name is refused with 15 and a keyword with 14. The two markers pass when each
    // appears once, but a second SCRIPT_DEFINE_BEGIN is a duplicate like any other label.
    const ErrorCase cases[] = {
        {"[ADF_5]\n", 15},
        {"[IF]\n", 14},
        {"[SI]\n", 0}, // Spanish is not loaded: an ordinary name
        {"[SCRIPT_DEFINE_BEGIN]\n[SCRIPT_DEFINE_END]\n", 0},
        {"[SCRIPT_DEFINE_BEGIN]\n[SCRIPT_DEFINE_BEGIN]\n", 87},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        const Stages s = RunStages(c.script);
        // Stage 2 returns 1 whatever the error; the code itself shows in the output alone, which
        // is why the text is searched for it.
        EXPECT_EQ(s.stage2, c.code ? 1 : 0);
        if (c.code) {
            EXPECT_NE(s.pr2.find(kErrorBanner + Format("***** ERROR [%03d]", c.code)), std::string::npos)
                << s.pr2;
        }
    }
}

// The marker fills LABEL[001], yet it does not count as the first statement: END still gets
// START_PLC before it at block 1.
TEST_F(PostProcessor, MarkersTakeALabelSlotButNoBlock) {
    const Stages s = RunStages("[SCRIPT_DEFINE_BEGIN]\nEND\n");
    ASSERT_EQ(s.stage2, 0) << s.pr2;
    EXPECT_NE(s.pr2.find("\t\t\t[00-01] LABEL[001]: SCRIPT_DEFINE_BEGIN\n[01][0002][0002]-[001]\tEND\n"
                         "  {1}\tPLC[001] LABEL START_PLC\n  {1}\tPLC[002] END\n"),
              std::string::npos)
        << s.pr2;
    // "SCRIPT_DE" is the marker's name after the nine-character cut, so this search would find an
    // instruction written for it.
    EXPECT_EQ(s.pr2.find("LABEL SCRIPT_DE"), std::string::npos);
    // The one label counted is the marker; the START_PLC written by stage 2 is not in the count.
    EXPECT_EQ(compiler.m_labelCount, 1);
}

// The names L1 to L201 all differ, so the duplicate check cannot stop the run first, and 200
// labels stay well below the 400 blocks of the PLC.
TEST_F(PostProcessor, The201stLabelIsError16) {
    std::string script;
    for (int i = 1; i <= 201; ++i)
        script += Format("[L%d]\n", i);
    const Stages s = RunStages(script);
    EXPECT_EQ(s.stage2, 1);
    EXPECT_NE(s.pr2.find("[01][0201][0201]-[001]\t[L201]\n" + kErrorBanner +
                         Error(16, "NUMBER OF LABELS EXCEEDED, REDUCE LABEL COUNT")),
              std::string::npos);
}

TEST_F(PostProcessor, MalformedStageFiles) {
    // In order: a wrong separator in the listing line, a line that is no token line where one is
    // due, a token line after a count of 0, the end of the file after one token of two, a new
    // listing line in place of the second token, and a count of 101. That last count is refused
    // with a single token line present, so 101 real tokens are not needed. The first error quotes
    // the faulty line, which is why the column holds the full text.
    const struct {
        const char* pre;
        std::string error;
    } cases[] = {
        {"[01][0001][0001]X[001]\tA\n",
         "***** ERROR [006]:\t TOKEN DECODE [[01][0001][0001]X[001]\tA] *****\n"},
        {"[01][0001][0001]-[001]\tA\nHELLO\n",
         Error(10, "INCORRECT TOKEN SEQUENCE, VERIFY SYNTAX OR OBJECT CHANNEL")},
        {"[01][0001][0001]-[000]\tA\nTOKEN {01-01}   A\n",
         Error(10, "INCORRECT TOKEN SEQUENCE, VERIFY SYNTAX OR OBJECT CHANNEL")},
        {"[01][0001][0001]-[002]\tA B\nTOKEN {01-02}   A\n",
         Error(12, "UNEXPECTED END OF FILE FOUND IN CURRENT LINE {EOF}")},
        {"[01][0001][0001]-[002]\tA B\nTOKEN {01-02}   A\n[01][0002][0002]-[000]\t\n",
         Error(17, "UKNOWN TOKEN, VERIFY SYNTAX OR OBJECT CHANNEL")},
        {"[01][0001][0001]-[101]\tA\nTOKEN {01-101}  A\n",
         Error(11, "NUMBER OF TOKENS EXCEEDED, REVIEW/SIMPLIFY LINE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pre);
        // The banner is expected in each case but goes out with a first error, so the flag is set
        // again before each run; RunOn does not do it.
        compiler.m_firstErrorPending = 1;
        const auto [result, pr2] = RunOn(c.pre);
        EXPECT_EQ(result, 1);
        EXPECT_NE(pr2.find(kErrorBanner + c.error), std::string::npos) << pr2;
    }
}

} // namespace
