// Error lines byte for byte as they reach the stage file: the table texts, codes
// outside the table, the banner once per compile, ready texts and the
// truth-table line, and the message box unless quiet.

#include <gtest/gtest.h>

#include "compiler/Diagnostics.h"

#include <algorithm>

#include "compiler/CommConfig.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

// Pins the wording of compile errors, from the text table to the bytes in the stage file. The
// CompileErrorTable tests check the table and the functions that build lines, without reporting
// anything. The ReportError fixture then sends codes through ReportCompileError into a StageFile,
// where lines end in CR LF and this banner precedes the first error of a compile. What comes out
// also depends on state set beforehand: the pending-banner flag and configuration code in the
// compiler, and the global quiet mode and language.
const std::string kBanner = "\r\n\r\n**************** COMPILER ERROR ****************\r\n";

// Codes start at 1. Entry 0 isn't checked, since code 0 is reported as unknown.
TEST(CompileErrorTable, EveryCodeHasItsText) {
    for (int code = 1; code <= kLastErrorCode; ++code)
        EXPECT_FALSE(kCompileErrorText[code].empty()) << code;
    // Codes 32 and 34 share one text, so the number is needed to tell them apart.
    EXPECT_EQ(kCompileErrorText[32], kCompileErrorText[34]);
    std::vector<int> accented;
    // Looks for the single byte 0xB4, an acute accent used as apostrophe, as in "DOESN\xB4T" of
    // code 66. Listing the codes shows at once if a text gains or loses it.
    for (int code = 1; code <= kLastErrorCode; ++code)
        if (kCompileErrorText[code].find('\xB4') != std::string_view::npos) accented.push_back(code);
    EXPECT_EQ(accented, (std::vector<int>{66, 110, 115}));
}

// The list read once more: each name holds its row's number and the text
// table its row's text; a handful of names are pinned to the numbers the
// files and the user see, so a row moved or renumbered shows here.
TEST(CompileErrorTable, EveryNameMapsToItsNumberAndText) {
    // A row as the list states it, kept apart from the enum and the text table so that both can be
    // checked against it.
    struct Row {
        CompileError name;
        int number;
        std::string_view text;
    };
    // The list is included with a local COMPILE_ERROR macro that turns each entry into an
    // initializer; kErr##name forms the enum name. A new entry in the list is thus tested without
    // a change here.
    const Row rows[] = {
#define COMPILE_ERROR(number, name, text) {kErr##name, number, text},
#include "compiler/CompileErrors.def"
#undef COMPILE_ERROR
    };
    // As many rows as the last code: an entry added without raising kLastErrorCode, or one
    // dropped, stops the test before the loop.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kLastErrorCode));
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.name), row.number);
        EXPECT_EQ(kCompileErrorText[static_cast<std::size_t>(row.number)], row.text) << row.number;
    }
    // Literal numbers, because the loop above would still pass if a name and its row were
    // renumbered together.
    EXPECT_EQ(kErrLineTooLong, 5);
    EXPECT_EQ(kErrMapDecoding, 90);
    EXPECT_EQ(kErrMapOperand, 93);
    EXPECT_EQ(kErrTotalizerSyntax, 97);
    EXPECT_EQ(kErrExpandedConfiguration, 232);
    EXPECT_EQ(kErrCom3NeedsDualCore, 233);
    EXPECT_EQ(kErrFloatConstantRange, 234);
    EXPECT_EQ(kCompileErrorText[kErrMapResultRegister],
              "WRONG RESULT REGISTER DECODING PLC INSTRUCTION FROM MAP FILE");
}

// A code, which may lie outside the table, and the full line expected for it.
struct LineCase {
    int code;
    const char* line;
};

// The number is padded to three characters and the sign counts as one of them: 1 gives 001, -5
// gives -05, and 1000 keeps its four digits. A code outside the table, such as 0, 235 or -5, still
// yields a line, with the code repeated in its text. The texts are compared exactly, spacing
// included.
TEST(CompileErrorTable, LinesByteForByte) {
    for (const LineCase& c : {
             LineCase{1, "***** ERROR [001]:\t SCRIPT FILE NUMBER < 1 or > 10. *****"},
             LineCase{6, "***** ERROR [006]:\t TOKEN DECODE ERROR, VERIFY SYNTAX OR OBJECT CHANNE  *****"},
             LineCase{34, "***** ERROR [034]:\t INVALID OPERAND FOUND IN EXPRESSION *****"},
             LineCase{
                 66,
                 "***** ERROR [066]:\t TIMER NUMBER MISMATCH, RIGHT SIDE OF '=' DOESN\xB4T MATCH TIMER IN "
                 "RIGHT SIDE OF EXPRESSION *****"},
             LineCase{210,
                      "***** ERROR [210]:\t EEPROM WRITES DISABLED, USE \"EEP_WR\" OR \"EEPROM_WRITE\" OR "
                      "\"EEPROM_WRITE_GLOBAL\" KEYWORDS *****"},
             LineCase{233, "***** ERROR [233]:\t ONLY DUAL CORE SUPORTS COM3, SEE: config.target = "
                           "TARGET_Helvane_HV_TQ30D *****"},
             LineCase{0, "***** ERROR [000]:\t UKNOWN ERROR CODE [0] *****"},
             LineCase{234, "***** ERROR [234]:\t FLOAT CONSTANT OUT OF RANGE, MUST BE WITHIN +/-3.4E38 *****"},
             LineCase{235, "***** ERROR [235]:\t UKNOWN ERROR CODE [235] *****"},
             LineCase{1000, "***** ERROR [1000]:\t UKNOWN ERROR CODE [1000] *****"},
             LineCase{-5, "***** ERROR [-05]:\t UKNOWN ERROR CODE [-5] *****"},
         })
        EXPECT_EQ(CompileErrorLine(c.code), c.line) << c.code;
}

// These functions put the offending word into the message. Each text brings its own error number,
// so a caller has to pass the matching code beside it.
TEST(CompileErrorTable, ReadyTexts) {
    EXPECT_EQ(ReadyTextLostLines(), "**PR3 buffered non instruction lines lost**");
    EXPECT_EQ(ReadyTextTokenDecode("AI_X"), "***** ERROR [006]:\t TOKEN DECODE [AI_X] *****");
    EXPECT_EQ(ReadyTextKeyword(63, "INSIDE"),
              "***** ERROR [008]:\t ERROR PROCESSING KEYWORD [63] [INSIDE] *****");
    EXPECT_EQ(ReadyTextDatabaseVariable("AO_99"),
              "***** ERROR [019]:\t DATABASE VARIABLE INCORRECT [AO_99] *****");
    EXPECT_EQ(ReadyTextLabelIsKeyword("THEN", false),
              "***** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [THEN] *****");
    // The flag selects a shorter frame with two asterisks on each side; number and wording stay
    // the same.
    EXPECT_EQ(ReadyTextLabelIsKeyword("THEN", true),
              "** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [THEN] **");
    EXPECT_EQ(ReadyTextFloatConstantRange("-1E39"),
              "***** ERROR [234]:\t FLOAT CONSTANT [-1E39] OUT OF RANGE, MUST BE WITHIN +/-3.4E38 *****");
    // This form has no colon after the number. The script number goes into the file name, so 3
    // gives SCRIPT_3.TXT, and the last flag adds a second line about the gateway scope.
    EXPECT_EQ(ReadyTextFirstToken("XX", 12, 3, false),
              "***** ERROR [025]\t INCORRECT KEYWORD OR OPERAND [XX] IN FIRST TOKEN IN LINE [12] OF FILE "
              "[SCRIPT_3.TXT] *****");
    EXPECT_EQ(ReadyTextFirstToken("XX", 1, 10, true),
              "***** ERROR [025]\t INCORRECT KEYWORD OR OPERAND [XX] IN FIRST TOKEN IN LINE [1] OF FILE "
              "[SCRIPT_10.TXT] *****\n***** GTW7 scoping is active *****");
}

class ReportError : public CompilerTest {
protected:
    // Quiet mode keeps the message box away, so that the tests look at the file alone. The two
    // tests that need other settings change them themselves.
    ReportError() { g_quietMode = 1; }
    StageFile stage;
};

TEST_F(ReportError, TheBannerOncePerCompile) {
    // The first report writes the banner and clears m_firstErrorPending, so the second adds just
    // its line. The second code lies outside the table and is cast to the enum to show that it
    // gets through.
    EXPECT_EQ(ReportCompileError(compiler, stage.file, kErrInvalidOperandInExpression), 1);
    EXPECT_EQ(ReportCompileError(compiler, stage.file, static_cast<CompileError>(235)), 1);
    EXPECT_EQ(stage.Bytes(), kBanner + "***** ERROR [034]:\t INVALID OPERAND FOUND IN EXPRESSION *****\r\n"
                                       "***** ERROR [235]:\t UKNOWN ERROR CODE [235] *****\r\n");
    EXPECT_EQ(compiler.m_firstErrorPending, 0);

    ResetCompileState(compiler); // the next compile gets its own banner
    StageFile next;
    ReportCompileError(compiler, next.file, kErrScriptFileNumber);
    EXPECT_EQ(next.Bytes(), kBanner + "***** ERROR [001]:\t SCRIPT FILE NUMBER < 1 or > 10. *****\r\n");
}

// A ready text takes the place of the table's line and is written unchanged, with only the line
// end added.
TEST_F(ReportError, AReadyTextStandsAsGiven) {
    ReportCompileError(compiler, stage.file, kErrDatabaseVariable, ReadyTextDatabaseVariable("AO_99"));
    EXPECT_EQ(stage.Bytes(), kBanner + "***** ERROR [019]:\t DATABASE VARIABLE INCORRECT [AO_99] *****\r\n");
}

// Codes 232, 143, 230 and 228 are followed by a line naming the current configuration, even after
// a ready text. Code 231 gets none, although configuration 115 is still set when it is reported.
TEST_F(ReportError, CommunicationCodesNameTheConfiguration) {
    compiler.m_commConfigCode = 115;
    ReportCompileError(compiler, stage.file, kErrExpandedConfiguration, "ready");
    ReportCompileError(compiler, stage.file, kErrExpandedNeedsMemory);
    compiler.m_commConfigCode = 0;
    ReportCompileError(compiler, stage.file, kErrRemoteProtocolConflict);
    // 7 has no entry of its own and falls back to the null configuration, the same line as for 0.
    compiler.m_commConfigCode = 7;
    ReportCompileError(compiler, stage.file, kErrRemoteProtocolConfig);
    compiler.m_commConfigCode = 1;
    ReportCompileError(compiler, stage.file, kErrCom3RemoteTarget);
    EXPECT_EQ(
        stage.Bytes(),
        kBanner +
            "ready\r\n"
            "// Truth table configuration [COMM_CFG_DC15] DualCore: COM1 RMT + COM3 RMT_X + COM3 RMT_X_RF, "
            "(no COM2)  allowed on this mode.\r\n"
            "***** ERROR [231]:\t EXPANDED REMOTES OR RES_FLTs NEED TO USE EITHER 32KQRAM OR DUAL CORE "
            "*****\r\n"
            "***** ERROR [143]:\t REMOTE POINTS, PROTOCOL CONFLICT IN COMM PORT *****\r\n"
            "// Truth table configuration [COMM_CFG_NULL] Null configuration, no remote points allowed on "
            "this mode.\r\n"
            "***** ERROR [230]:\t COMM PORT PROTOCOL CONFIGURATION ERROR FOR REMOTE POINTS, SEE: "
            "config.m_protocolCom1,2,3 *****\r\n"
            "// Truth table configuration [COMM_CFG_NULL] Null configuration, no remote points allowed on "
            "this mode.\r\n"
            "***** ERROR [228]:\t WRONG CONTROLLER TARGET WHEN USING DUAL CORE REMOTE POINTS IN COM3, SEE: "
            "config.target *****\r\n"
            "// Truth table configuration [COMM_CFG_B1] Base TQ: All ports are slaves, no remote points "
            "allowed on this mode.\r\n");
}

TEST_F(ReportError, TheMessageBoxShowsTheLineUnlessQuiet) {
    g_quietMode = 0;
    // The answer is set up before the report, since the box opens during the call.
    desktop.AnswerMessageBox(IDOK, "INVALID OPERAND");
    ReportCompileError(compiler, stage.file, kErrInvalidExpressionOperand);
    const std::vector<MessageBoxRecord> boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box shows the bare error line, without the banner or the line end that go to the file.
    EXPECT_EQ(boxes[0].text, "***** ERROR [032]:\t INVALID OPERAND FOUND IN EXPRESSION *****");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK)); // no icon
    g_quietMode = 1;
    ReportCompileError(compiler, stage.file,
                       kErrInvalidExpressionOperand); // the scripted front end fails on any box
    // Still the one box from before: the quiet report added none.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// The text comes back with its %s unfilled, so the caller has to format it. The languages place
// the closing asterisks and line breaks differently around it.
TEST_F(ReportError, DriverTextsFollowTheLanguage) {
    g_language = 1;
    EXPECT_EQ(DriverText(DriverMessage::LanguageChangedTwice),
              "** ERROR, Script language change allowed only one time per compile\n\n **%s");
    g_language = 3;
    // The umlaut is the single byte 0xE4. The escape ends there because the next letter, n, isn't
    // a hex digit; a letter from a to f would be swallowed by it.
    EXPECT_EQ(DriverText(DriverMessage::LanguageChangedTwice),
              "** FEHLER, Skriptsprache \xE4ndern erlaubt nur einmal pro Kompilieren **\n\n%s");
}

} // namespace
