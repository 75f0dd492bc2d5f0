// Stage 1: how a physical line becomes tokens, the listing and token lines of
// "script.pre" byte for byte, continued statements and their bounds, the
// token-count errors with the lines that follow them, and keyword translation.

#include <gtest/gtest.h>

#include "compiler/Preprocessor.h"

#include <vector>

#include "compiler/Keywords.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

using Preprocessor = CompilerTest;

// The token array can hold more slots than the line used, so the copy stops at the count and what
// lies beyond is not compared.
std::vector<std::string> Tokens(const CompilerState& c) {
    return {c.m_tokens.begin(), c.m_tokens.begin() + c.m_tokenCount};
}

struct TokenCase {
    const char* line;
    std::vector<std::string> tokens;
};

TEST_F(Preprocessor, TokenKinds) {
    // "(" stands alone where a token would start, so "(A)" gives "(" and "A)", but after a word it
    // belongs to the word and "AND(A,B)" stays whole. A minus directly before a digit joins it, as
    // in "-5"; with blanks around it, it is an operator. Characters such as "#", "'" or \xF1 are
    // dropped at the start of a token, yet the quotes and \xF1 survive further on: "'C'" gives
    // "C'". In the same way ".5" loses its point and "2.5" keeps it.
    const TokenCase cases[] = {
        {"A=B+1", {"A", "=", "B", "+", "1"}},
        {"A = -5", {"A", "=", "-5"}},
        {"X-=2", {"X", "-=", "2"}},
        {"Y = X - Z", {"Y", "=", "X", "-", "Z"}},
        {"IF AND(A,B)", {"IF", "AND(A,B)"}},
        {"SP = 2.5", {"SP", "=", "2.5"}},
        {".5", {"5"}},
        {"SCH_1 = {07:00-18:00} ON", {"SCH_1", "=", "{07:00-18:00}", "ON"}},
        {"[START] A<=B", {"[START]", "A", "<=", "B"}},
        {"a != b // c = d", {"A", "!=", "B"}},
        {"A*=B/C", {"A", "*=", "B", "/", "C"}},
        {"A>B A<B !A", {"A", ">", "B", "A", "<", "B", "!", "A"}},
        {"( A )", {"(", "A", ")"}},
        {"(A)", {"(", "A)"}},
        {"#A $B 'C' \"D\" %E", {"A", "B", "C'", "D\"", "E"}},
        {"\xF1X A\xF1O\tB", {"X", "A\xF1O", "B"}},
        {"//", {}},
        {"", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.line);
        StageFile stage;
        std::string line = c.line;
        // The same compiler state serves all rows, so each line has to start its token count
        // afresh; leftovers of the row before would show in the next compare.
        ASSERT_EQ(ListSourceLine(compiler, stage.file, line), 0);
        EXPECT_EQ(Tokens(compiler), c.tokens);
    }
}

TEST_F(Preprocessor, ListingAndTokenLinesByteForByte) {
    const Stages s = RunStages("a = b \\\n+ C // NOTE\n// only a comment\nA\xF1o = x\xE7\nlast");
    EXPECT_EQ(s.stage1, 0);
    EXPECT_EQ(s.pre, "[01][0001][0001]-[005]\tA = B + C \n"
                     "TOKEN {01-05}   A\n"
                     "TOKEN {02-05}   =\n"
                     "TOKEN {03-05}   B\n"
                     "TOKEN {04-05}   +\n"
                     "TOKEN {05-05}   C\n"
                     "[01][0003][0003]-[000]\t// ONLY A COMMENT\n"
                     "[01][0004][0004]-[003]\tA\xF1O = X\xE7\n"
                     "TOKEN {01-03}   A\xF1O\n"
                     "TOKEN {02-03}   =\n"
                     "TOKEN {03-03}   X\xE7\n"
                     "[01][0005][0005]-[001]\tLAST\n"
                     "TOKEN {01-01}   LAST\n");
}

TEST_F(Preprocessor, AContinuedStatementKeepsTheCommentOfAnEarlierLine) {
    const Stages s = RunStages("A = 1 // first\nB = \\\n2 \\\n+ 3\n");
    EXPECT_NE(s.pre.find("[01][0001][0001]-[003]\tA = 1 // FIRST\n"), std::string::npos) << s.pre;
    // Three physical lines are listed as one statement with five tokens. The line end right after
    // the 3 shows that the comment of the statement before was not carried over.
    EXPECT_NE(s.pre.find("[01][0002][0002]-[005]\tB = 2 + 3\n"), std::string::npos) << s.pre;
}

std::string Repeated(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += word;
    return text;
}

TEST_F(Preprocessor, AStatementHoldsAtMost99Tokens) {
    EXPECT_EQ(RunStages(Repeated("A ", 99)).stage1, 0);
    EXPECT_EQ(compiler.m_tokenCount, 99);

    // Each physical line stays within the bound with 50 tokens, but the statement has 100, so the
    // count runs on across a continuation.
    const Stages s = RunStages(Repeated("A ", 50) + "\\\n" + Repeated("B ", 50) + "\nC = 1\n");
    EXPECT_EQ(s.stage1, 1);
    // The whole output is the error: neither the started statement nor the later "C = 1" is
    // listed. The text after "@--->" is the physical line that broke the bound, not the joined
    // statement.
    EXPECT_EQ(s.pre,
              kErrorBanner +
                  "***** ERROR [003]:\t MAX_TOKENS ERROR 'preProcessLine()' REVIEW/SIMPLIFY LINE *****\n"
                  "\n@---> " +
                  Repeated("B ", 50) + "\n\n* * * ERROR * * * \n");
    // The failed statement must not leave the continuation open, or the next line read with this
    // state would be joined to it.
    EXPECT_EQ(compiler.m_continuation, 0);
}

// The count is set by hand because a script with 100 tokens is already refused with error 3 while
// its lines are read. The error stands alone, with no TOKEN line before it. Bytes gives the file
// as stored, hence the CR LF here where the other tests compare plain line ends.
TEST_F(Preprocessor, TokenLinesOf100TokensAreError4) {
    StageFile stage;
    g_quietMode = 1;
    compiler.m_tokenCount = 100;
    printTokens(compiler, stage.file);
    EXPECT_EQ(stage.Bytes(),
              "\r\n\r\n**************** COMPILER ERROR ****************\r\n"
              "***** ERROR [004]:\t MAX_TOKENS ERROR2 'printTokens()' REVIEW/SIMPLIFY LINE *****\r\n"
              " * * * ERROR * * * \r\n");
}

TEST_F(Preprocessor, AContinuedStatementMustFitItsListingLine) {
    // 17 + 6 characters before the text, the line end after it: 999 in all.
    const std::string fits = Repeated("A", 500) + " \\\n" + Repeated("B", 474) + "\n";
    Stages s = RunStages(fits);
    ASSERT_EQ(s.stage1, 0) << s.pre;
    // The text is 500 + 1 + 474 = 975 characters, and with the 23 before it the line end falls at
    // index 998. One more "B" below makes 1000 in all and is refused.
    EXPECT_EQ(s.pre.find('\n'), 998u);

    const std::string longer = Repeated("A", 500) + " \\\n" + Repeated("B", 475) + "\n";
    s = RunStages(longer);
    EXPECT_EQ(s.stage1, 1);
    // The error quotes what was collected before the line that did not fit: the 17 characters of
    // numbers and the first physical line. The token count is not there, as it is known only once
    // the statement is complete.
    EXPECT_EQ(s.pre,
              kErrorBanner +
                  "***** ERROR [005]:\t LINE IS LONGER THAN 900 CHARACTERS, REVIEW/SIMPLIFY LINE *****\n"
                  "\n@---> [01][0001][0001]-" +
                  Repeated("A", 500) + " \n* * * ERROR * * * \n");
}

// The finished statement before it stays in the output with all its tokens. The open one is quoted
// with number 0002, the line on which it began.
TEST_F(Preprocessor, AStatementStillContinuedAtTheEndOfTheFileIsError12) {
    const Stages s = RunStages("X = 1\nA = \\");
    EXPECT_EQ(s.stage1, 1);
    EXPECT_NE(s.pre.find("TOKEN {03-03}   1\n" + kErrorBanner +
                         "***** ERROR [012]:\t UNEXPECTED END OF FILE FOUND IN CURRENT LINE {EOF} *****\n"
                         "\n@---> [01][0002][0002]-A = \n* * * ERROR * * * \n"),
              std::string::npos)
        << s.pre;
}

// The result is the keyword's row, or 0 for a word that is not a keyword, in which case the word
// is handed back unchanged. English words are found with Spanish as the target, but "SI" is not
// found with English. The language of the call stays loaded in the compiler, so code that looks up
// keywords afterwards depends on the last call.
TEST_F(Preprocessor, TranslateKeywordLeavesTheLanguageLoaded) {
    std::string out;
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageSpanish, "TIMER", out), 49);
    EXPECT_EQ(out, "TEMPORIZADOR");
    EXPECT_EQ(compiler.m_keywordLanguage, kLanguageSpanish);
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageSpanish, "FOO_1", out), 0);
    EXPECT_EQ(out, "FOO_1");
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageSpanish, "IF", out), 1);
    EXPECT_EQ(out, "SI");
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageEnglish, "SI", out), 0); // English knows no Spanish
    // A configuration key is the same in every language: the word stays whole.
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageSpanish, "CONFIG.COM1.BAUD", out), kKwConfig);
    EXPECT_EQ(out, "CONFIG.COM1.BAUD");
    EXPECT_EQ(TranslateKeyword(compiler, kLanguageSpanish, "ON", out), kKwOn);
    // The expected word is taken from the keyword table itself, so this checks that row and
    // language select the right entry, whatever its spelling.
    EXPECT_EQ(out, kKeywordRows[kKwOn][kLanguageSpanish]);
}

} // namespace
