// The compile driver over a real project folder, without a window: the stages
// it runs and the files it leaves, what a command-line run writes into
// "script_error.txt", the early ends (a missing file, a line too long, a second
// language directive), the stage-1 rule that every script file is listed, the
// controller's name, and what an interactive run shows.

#include <gtest/gtest.h>

#include "compiler/CompileDriver.h"

#include <filesystem>
#include <map>

#include "compiler/CommandLineCompile.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/SectionTracking.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/Settings.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"

namespace {

using namespace std::string_literals;

// First and last line of "script.pr2". A run whose stage 1 failed leaves just these two lines in
// it, while a stage 2 error stands between them, directly above the trailer.
constexpr const char* kStage2Header =
    "// STAGE 2, SCRIPT POST PROCESSOR, EVALUATE EXPRESSIONS AND GENERATE PLC INSTRUCTIONS\n";
constexpr const char* kStage2Trailer =
    "// STAGE 2 END, SCRIPT POST PROCESSOR, EVALUATE EXPRESSIONS AND GENERATE PLC INSTRUCTIONS\n";

// Runs CompileScripts in the test's own process on a temporary project folder. A test puts the
// script files, sets options on the compiler and the globals, compiles, then reads back the files
// and the status globals.
class CompileDriver : public CompilerTest {
protected:
    // The project folder and load flags, the run mode and the bus address the tests change.
    KeptStateGroups kept_{g_project, g_runMode, g_busAddress};

    // The members are constructed before this body runs, so kept_ meets the globals as they were
    // before these assignments. The result is a quiet, compile-only command-line run for PLC 1.
    // Tests of the interactive path clear g_commandLineMode again before they compile.
    CompileDriver() {
        g_ProyectoTq8 = project.Path() + "/";
        g_commandLineMode = 1;
        g_compileOnly = 1;
        g_quietMode = 1;
        compiler.m_usePlc1 = 1;
    }
    // The compile status is not among the groups handed to kept_, so it is reset here. The body
    // runs before the members are destroyed, while the folder and kept_ still exist.
    ~CompileDriver() override { ResetCompileStatus(); }

    void Put(const std::string& name, const std::string& text) { WriteTextFile(project / name, text); }
    // Gives line ends as "\n", although the stage files hold "\r\n"; a test about line ends has to
    // use FileBytes. The result of the read is not checked here, so use Exists to tell a missing
    // file from an empty one.
    std::string Text(const std::string& name) {
        std::string text;
        ReadTextFile(project / name, text);
        return text;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }

    TempFolder project;
};

TEST_F(CompileDriver, AGoodCompileRunsBothStagesAndLeavesOnlyTheMap) {
    Put("script_1.txt", "TREND AI_3 INTERVAL_MINUTES 5\n");
    // Text left from before the run, so that "None" below proves the compile rewrote the file.
    Put("script_error.txt", "Script_compiler_default_error\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
    // 6 is the stage a good compile ends in. The failing runs below stop the count at the stage
    // that holds the error, 1 or 2.
    EXPECT_EQ(compiler.m_stageReached, 6);
    EXPECT_EQ(Text("script_error.txt"), "None\n");
    for (const char* name : {"script.pre", "script.pr2", "script.pr3", "script.pr4", "script.lkr"})
        EXPECT_FALSE(Exists(name)) << name;
    const std::string map = Text("script.map");
    EXPECT_TRUE(map.starts_with("\n/////")) << map;
    // The configuration part follows the map listing, with nothing present.
    EXPECT_TRUE(map.ends_with("\n// STAGE 6, END\n\n" + std::string(85, '/') +
                              "\n// STAGE 7, System configuration registers present on script.\n\n"))
        << map;
    // The script has one TREND, which took number 1, so the next one free is 2.
    EXPECT_EQ(compiler.m_nextTrend, 2);
    // Compile-only: no traffic, and the name stays blank.
    EXPECT_EQ(compiler.m_controllerName, std::string(18, ' '));
    // All three flags are set although the script fills PLC 1 alone: the folder is new and records
    // no earlier download.
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{1, 1, 1}));
}

TEST_F(CompileDriver, AnErrorInTheSecondOfThreeFilesStillListsTheThird) {
    compiler.m_scriptFileCount = 3;
    Put("script_1.txt", "TREND BO_1\n");
    std::string tooMany;
    // 100 tokens in 200 characters: too many tokens, yet far below the 900-character limit, so the
    // token error is the one that comes.
    for (int i = 0; i < 100; ++i)
        tooMany += "A ";
    Put("script_2.txt", "TREND BO_2\n" + tooMany + "\nTREND BO_3\n");
    Put("script_3.txt", "TREND BO_4\n" + tooMany + "\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(compiler.m_stageReached, 1);
    // The "\n" is part of the joined name, so the expected text is the full path followed by the
    // line end.
    EXPECT_EQ(Text("script_error.txt"), project / "script.pre\n");
    const std::string pre = Text("script.pre");
    const std::string error3 =
        "***** ERROR [003]:\t MAX_TOKENS ERROR 'preProcessLine()' REVIEW/SIMPLIFY LINE *****\n\n@---> ";
    // The failed line ends its file; the next file is read and its errors are listed too.
    EXPECT_NE(pre.find("// ***************** SCRIPT_2.TXT *****************\n"
                       "[02][0002][0001]-[002]\tTREND BO_2\n"
                       "TOKEN {01-02}   TREND\n"
                       "TOKEN {02-02}   BO_2\n" +
                       kErrorBanner + error3),
              std::string::npos)
        << pre;
    EXPECT_EQ(pre.find("TREND BO_3"), std::string::npos);
    EXPECT_NE(pre.find("* * * ERROR * * * \n// ***************** SCRIPT_3.TXT *****************\n"
                       "[03][0004][0001]-[002]\tTREND BO_4\n"),
              std::string::npos)
        << pre;
    // The search starts at the heading of the third file; from the beginning it would find the
    // same error under the second file and prove nothing.
    EXPECT_NE(pre.find(error3, pre.find("SCRIPT_3.TXT")), std::string::npos);
    // A token error still lets stage 1 write its closing line. The early ends tested further down,
    // such as a line too long or a missing file, leave "script.pre" without it.
    EXPECT_TRUE(pre.ends_with(
        "// STAGE 1 END, SCRIPT PREPROCESSOR, EQUATE DEFINES AND BREAK LINES INTO INDIVIDUAL TOKENS\n"));
    // Stage 2 was opened and closed without its work.
    EXPECT_EQ(Text("script.pr2"), std::string(kStage2Header) + kStage2Trailer);
}

TEST_F(CompileDriver, AStage2ErrorNamesScriptPr2) {
    // "A = 1" splits into three valid tokens, so stage 1 accepts it and the failure falls to stage
    // 2, which evaluates expressions.
    Put("script_1.txt", "TREND BO_1\nA = 1\nTREND BO_2\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(compiler.m_stageReached, 2);
    EXPECT_EQ(Text("script_error.txt"), project / "script.pr2\n");
    const std::string pr2 = Text("script.pr2");
    EXPECT_TRUE(
        pr2.starts_with(std::string(kStage2Header) +
                        "// STAGE 1, SCRIPT PREPROCESSOR, EQUATE DEFINES AND BREAK LINES INTO INDIVIDUAL "
                        "TOKENS\n// ***************** SCRIPT_1.TXT *****************\n"
                        "[01][0001][0001]-[002]\tTREND BO_1\n"
                        "  {1}\tPLC[001] LABEL START_PLC\n"
                        "\tGRAPH[001] BO_1 1 0\n"
                        "[01][0002][0002]-[003]\tA = 1\n" +
                        kErrorBanner))
        << pr2;
    // The trailer follows the error at once, so the valid "TREND BO_2" after the bad line is not
    // processed.
    EXPECT_TRUE(
        pr2.ends_with("***** ERROR [009]:\t ERROR PROCESSING EXPRESSION, VERIFY SYNTAX OR OBJECT CHANNEL "
                      "*****\n" +
                      std::string(kStage2Trailer)))
        << pr2;
    // The later stages are opened and closed without their work; the linker is not entered.
    EXPECT_EQ(Text("script.pr3"), "");
    EXPECT_EQ(Text("script.pr4"), "");
    EXPECT_EQ(Text("script.lkr"), "LINKER FILE EMPTY\n");
}

TEST_F(CompileDriver, AnErrorInTheDefinitionsFileReadsNoScriptFile) {
    // With this option "script_def.txt" is read ahead of the numbered script files, and its lines
    // are listed as file [00].
    compiler.m_multipleScriptFiles = 1;
    compiler.m_scriptFileCount = 2;
    // The backslash continues the line, but the file ends there without even a line end, which
    // gives error 012. "script_2.txt" is deliberately not written: if reading went on to the
    // script files, the run would end differently.
    Put("script_def.txt", "DEFINE ADF_1 SP \\");
    Put("script_1.txt", "TREND BO_1\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(compiler.m_scriptFileCount, 2u); // the option stays for the next compile
    const std::string pre = Text("script.pre");
    EXPECT_NE(pre.find("// ***************** SCRIPT_DEF.TXT *****************\n" + kErrorBanner +
                       "***** ERROR [012]:\t UNEXPECTED END OF FILE FOUND IN CURRENT LINE {EOF} *****\n"
                       "\n@---> [00][0001][0001]-DEFINE ADF_1 SP \n* * * ERROR * * * \n// STAGE 1 END"),
              std::string::npos)
        << pre;
}

TEST_F(CompileDriver, SourceLinesEndInCrLfOrLfAndACarriageReturnIsNoText) {
    // PutFileBytes keeps the bytes as given, and the s suffix keeps the text beyond the embedded
    // zero. "A = 1" makes stage 2 fail on purpose, because a good compile would remove the
    // "script.pre" examined here.
    PutFileBytes(project / "script_1.txt", "TREND BO_7\r\nTREND\rBO_8\r\r\nTREND BO_9\0junk\nA = 1\n"s);
    CompileScripts(compiler);
    const std::string pre = FileBytes(project / "script.pre");
    EXPECT_NE(pre.find("[01][0001][0001]-[002]\tTREND BO_7\r\n"), std::string::npos) << pre;
    // Each lone carriage return became a blank. In "BO_8\r\r\n" the first one is the blank after
    // BO_8 and the second belongs to the line end. The blanks separate tokens, so there are still
    // two.
    EXPECT_NE(
        pre.find("[01][0002][0002]-[002]\tTREND BO_8 \r\nTOKEN {01-02}   TREND\r\nTOKEN {02-02}   BO_8\r\n"),
        std::string::npos)
        << pre;
    // The line is cut at its zero byte, so "junk" does not appear.
    EXPECT_NE(pre.find("[01][0003][0003]-[002]\tTREND BO_9\r\n"), std::string::npos) << pre;
    // Each carriage return in the output must be half of a line end. Reading at + 1 is valid even
    // for a last character, since a string yields a zero at its size.
    for (std::size_t at = pre.find('\r'); at != std::string::npos; at = pre.find('\r', at + 1))
        EXPECT_EQ(pre[at + 1], '\n') << at;
}

TEST_F(CompileDriver, ALineLongerThan900CharactersEndsTheCompile) {
    compiler.m_scriptFileCount = 2;
    Put("script_error.txt", "earlier\n");
    // 900 characters and the line end make 901, one over the limit. The TREND line before it shows
    // that lines already read stay listed.
    Put("script_1.txt", "TREND BO_1\n" + std::string(900, 'A') + "\n");
    Put("script_2.txt", "TREND BO_2\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    // The text ends with the error: no stage 1 trailer, and no heading for the second script file,
    // which is not read after this.
    EXPECT_TRUE(Text("script.pre")
                    .ends_with("TOKEN {02-02}   BO_1\n" + kErrorBanner +
                               "***** ERROR [005]:\t LINE IS LONGER THAN 900 CHARACTERS, REVIEW/SIMPLIFY "
                               "LINE *****\n * * * ERROR * * * \n"))
        << Text("script.pre");
    // An early end names the stage file that holds its error: nothing earlier stays.
    EXPECT_EQ(Text("script_error.txt"), (project / "script.pre") + "\n");
    EXPECT_EQ(Text("script.pr2"), "POST-PROCESSOR FILE EMPTY, VERIFY SCRIPT_1.TXT FILE EXISTS\n");
    // 899 characters and the line end are a line.
    Put("script_1.txt", "TREND BO_1 //" + std::string(886, 'A') + "\n");
    // "TREND BO_1 //" is 13 characters, and 886 more make 899; the line end brings the line to
    // exactly 900, which is accepted. The count is still 2, so the "script_2.txt" written above is
    // needed here.
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
}

TEST_F(CompileDriver, AMissingScriptFileEndsTheCompile) {
    // Two files are announced and one is written, so the first is read in full before the second
    // fails to open.
    compiler.m_scriptFileCount = 2;
    Put("script_error.txt", "earlier\n");
    Put("script_1.txt", "TREND BO_1\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    // The file that could not be opened, and why.
    const std::string missing = project / "script_2.txt";
    EXPECT_EQ(Text("script_error.txt"),
              "Error opening file\n\n" + missing + "\ncannot open " + missing + ": No such file or directory\n");
    // The missing file gets no heading: the listing stops at the last token of the file before it.
    EXPECT_TRUE(Text("script.pre").ends_with("TOKEN {02-02}   BO_1\n")) << Text("script.pre");
    EXPECT_TRUE(desktop.MessageBoxes().empty()); // a quiet command-line run

    // The same failure in an interactive run is told in a message box. The answer is queued first
    // because the box comes up inside CompileScripts.
    g_commandLineMode = 0;
    g_quietMode = 0;
    desktop.AnswerMessageBox(IDOK, "Error opening file\n\n" + (project / "script_2.txt"));
    CompileScripts(compiler);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(CompileDriver, ASecondLanguageDirectiveEndsTheCompile) {
    TextViewerGuard viewer(project.Path());
    g_commandLineMode = 0;
    g_quietMode = 0;
    compiler.m_multipleScriptFiles = 1;
    // The text is in a single-byte encoding, where 0xF1 is the small n with tilde and 0xD1 in the
    // listing below is the capital. Saving these literals as UTF-8 would change the bytes
    // compared.
    Put("script_def.txt", "espa\xF1ol\nDEFINE ADF_1 SP_ROOM\n");
    Put("script_1.txt", "English\nTREND BO_1\n");
    // One text for two places: it is what the box shows and also the end of "script.pre", so both
    // checks use it.
    const std::string message = "** ERROR, Script language change allowed only one time per compile\n\n **" +
                                (project / "script_1.txt");
    desktop.AnswerMessageBox(IDOK, message);
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    const std::string pre = Text("script.pre");
    // The directive line is listed as a comment with [000] tokens, so no later stage has anything
    // to process in it.
    EXPECT_NE(
        pre.find("// Idioma del SCRIPT cambiado a Espa\xF1ol\n"
                 "[00][0001][0001]-[000]\t// DEFAULT LANGUAGE SELECTED=[ESPA\xD1OL], ENGLISH KEYWORDS STILL "
                 "AVAILABLE\n"),
        std::string::npos)
        << pre;
    EXPECT_TRUE(pre.ends_with("// ***************** SCRIPT_1.TXT *****************\n"
                              "// Language of SCRIPT changed to English\n"
                              "English\n\n" +
                              message + "\n"))
        << pre;
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(viewer.Opened(), project / "script.pre");
}

TEST_F(CompileDriver, AnInteractiveRunShowsTheFileOfTheFailedStage) {
    TextViewerGuard viewer(project.Path());
    // g_quietMode stays 1 from the constructor. The boxes answered below come nevertheless, so
    // clearing the command-line mode is enough to make the run interactive.
    g_commandLineMode = 0;
    Put("script_error.txt", "earlier\n");
    Put("script_1.txt", "A = 1\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(viewer.Opened(), project / "script.pr2");
    // An interactive run leaves the error file alone; the failure is shown by opening the stage
    // file instead.
    EXPECT_EQ(Text("script_error.txt"), "earlier\n");

    // A good compile without the option removes the intermediate files; with it they stay.
    // Each shows its summary and asks for the download.
    Put("script_1.txt", "TREND BO_1\n");
    // Two good compiles follow with two boxes each, so four answers are queued in the order in
    // which they are asked for.
    for (int compile = 0; compile < 2; ++compile) {
        desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
        desktop.AnswerMessageBox(IDNO, "Do you want to download controller?");
    }
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
    EXPECT_FALSE(Exists("script.pre"));
    // The same script compiled again with the option set: this time the stage files must survive a
    // good compile.
    compiler.m_openIntermediateFiles = 1;
    viewer.Missing(); // six viewers would outlive the folder
    CompileScripts(compiler);
    EXPECT_TRUE(Exists("script.pre"));
    EXPECT_TRUE(Exists("script.pr2"));
}

TEST_F(CompileDriver, ACompileReachesTheLinkedFile) {
    TextViewerGuard viewer(project.Path());
    viewer.Missing(); // six viewers would outlive the folder
    g_commandLineMode = 0;
    compiler.m_openIntermediateFiles = 1;
    compiler.m_suppressJumpLabels = 0;
    compiler.m_invertedJumpLogic = 0;
    // Lets BO_2 and BO_3 share one instruction. This moves the numbers of all that follows, so the
    // PLC numbers expected below depend on it.
    compiler.m_dualOutputAssignments = 1;
    Put("script_1.txt",
        "IF AI_1 > 25.5 THEN BO_1 = ON\nBO_2 = BI_2\nBO_3 = BI_3\nJUMP DONE\nBO_4 = BI_4\n[DONE]\n");
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDNO, "Do you want to download controller?");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
    const std::string lkr = Text("script.lkr");
    EXPECT_TRUE(lkr.starts_with("// STAGE 3, LINKER RESOLVE JUMP AND CALL REFERENCES\n")) << lkr;
    // The number after the label is the count of instructions skipped, and the target is current +
    // jump + 1. Here 5 + 1 + 1 = 7: a false condition passes over PLC[006], the assignment of
    // BO_1.
    EXPECT_NE(
        lkr.find(
            "  {1}\tPLC[005] JUMP_C RES_BIT_239 LAB_T_001 1\t// @ PLC[005] JUMP_C if (RES_BIT_239) is not "
            "ZERO, to (LAB_T_001) @ PLC[007] = (current)005 + (jump)1 + 1\n"),
        std::string::npos)
        << lkr;
    // Both assignments sit in PLC[008], which is why the next jump is PLC[009] and not PLC[010].
    EXPECT_NE(lkr.find("  {1}\tPLC[008] OUT_ASSG_2 BI_2 BO_2 BI_3 BO_3\n"), std::string::npos) << lkr;
    // By the same rule 9 + 1 + 1 = 11: the jump passes over the assignment of BO_4 in PLC[010].
    EXPECT_NE(
        lkr.find("  {1}\tPLC[009] JUMP DONE 1\t// @ PLC[009] JUMP to (DONE) @ PLC[011] = (current)009 + "
                 "(jump)1 + 1\n"),
        std::string::npos)
        << lkr;
    // The two references are LAB_T_001, made for the IF, and DONE from the script.
    EXPECT_TRUE(lkr.ends_with("// STAGE 3 END, LINKER NUMBER OF REFERENCES RESOLVED = 2\n")) << lkr;
}

// --- stage 6 and the sections it writes ---

constexpr std::array<const char*, 13> kExampleSections{
    "LOGIC.INI",  "LOGIC2.INI",   "LOGIC3.INI",       "ADF.INI",    "ADI.INI",
    "ADB.INI",    "HOR_GRLS.INI", "GRAFICAS.INI",     "REMOTE.INI", "WIRELESS.INI",
    "LABELS.INI", "CALIB_AI.INI", "SYSTEM_SCRIPT.INI"};

// "DOWNLOAD.INI" after a download.
const std::string kNothingPending = "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";

// Reads a reference file of the example project. It uses EXPECT_TRUE because the ASSERT macros
// need a function that returns void; an unreadable file is therefore recorded as a failure and the
// test runs on.
std::string Example(const std::string& name) {
    std::string text;
    EXPECT_TRUE(ReadTextFile(std::string(CELMORA_COMPILER_TEST_DATA) + "/example/" + name, text)) << name;
    return text;
}

TEST_F(CompileDriver, ACompileOnlyRunWritesEverySectionOfTheExample) {
    compiler.m_usePlc2 = 1;
    Put("script_1.txt", Example("script_1.txt"));
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0) << Text("script.map");
    // The whole text of each section is compared, so an intended change to what a section holds
    // needs the reference files in the test data changed with it.
    for (const char* name : kExampleSections)
        EXPECT_EQ(Text(name), Example(name)) << name;
    // Sections for which the example has no statements must not be left behind as empty files.
    for (const char* name : {"REMOTE_MODBUS.INI", "REMOTE_DUAL_CORE.INI", "REMOTE_EXPANDIDOS.INI",
                             "REMOTE_MB_DUAL_CORE.INI", "LIMITES.INI", "LCD_ALARMAS.INI"})
        EXPECT_FALSE(Exists(name)) << name;
    for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
        EXPECT_NE(entry.path().extension(), ".BAK") << entry.path();
    // What the restore of a download takes from it.
    EXPECT_EQ(g_compiledBlockCount, (std::array<int, 3>{26, 4, 0}));
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{1, 1, 1})); // nothing was downloaded before
    const DownloadSelection& d = g_downloadSelection;
    EXPECT_EQ((std::array<int, 6>{d.adf, d.adi, d.adb, d.labelsHaveContent, d.trends, d.generalSchedules}),
              (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g_configSys.Register(kCfgCom2LastRmtPoll), 2);
}

TEST_F(CompileDriver, Label200FollowsTheLabelsTheCompileKept) {
    Put("script_1.txt", "BO_1 = BI_1\n");
    compiler.m_dualOutputAssignments = 0; // no remapping: the script's own labels, none
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    // Entry 200 closes the label file. It reads "Script-generated" when the compile kept no label
    // and 18 blanks when it kept at least one, as in the second compile below.
    EXPECT_TRUE(Text("LABELS.INI").ends_with("[ETIQUETA 200]\n0\n1\nScript-generated\n[FIN]\n"));
    compiler.m_dualOutputAssignments = 1; // the remapped table holds START_PLC
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    EXPECT_TRUE(Text("LABELS.INI").ends_with("[ETIQUETA 200]\n0\n1\n" + std::string(18, ' ') + "\n[FIN]\n"));
}

TEST_F(CompileDriver, TheSameScriptAgainAfterADownloadChangesNothing) {
    compiler.m_usePlc2 = 1;
    Put("script_1.txt", Example("script_1.txt"));
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    // Stands in for a download, which a compile-only run does not make: with all entries zero, no
    // section waits to be sent.
    Put("DOWNLOAD.INI", kNothingPending);
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    EXPECT_EQ(CountChangedSections(compiler), 0);
    // The first compile of a folder sets these flags. They are clear now because the program is
    // the same and nothing is pending.
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{0, 0, 0}));
    // A changed schedule changes its section only.
    std::string script = Example("script_1.txt");
    // "{8:00}" is six characters long. If the example no longer held it, find would give npos and
    // replace would throw, so the test cannot pass without its change.
    script.replace(script.find("{8:00}"), 6, "{8:15}");
    Put("script_1.txt", script);
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    EXPECT_EQ(CountChangedSections(compiler), 1);
    EXPECT_EQ(compiler.m_sectionChanged[kSectionSchedules], 1);
}

TEST_F(CompileDriver, AFailedStage6LeavesThePreviousSectionFiles) {
    compiler.m_usePlc2 = 1;
    Put("script_1.txt", Example("script_1.txt"));
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    // Holds raw bytes, so the comparison after the failed compile covers the line ends too.
    std::map<std::string, std::string> before;
    for (const char* name : kExampleSections)
        before[name] = FileBytes(project / name);
    // The gateway alone has no special blocks: stage 6 refuses the program's last line.
    const int standalone = g_gtw7Standalone;
    g_gtw7Standalone = 1;
    // The added line makes the program differ from the first compile; section files written in
    // spite of the error would show up in the comparison.
    Put("script_1.txt", Example("script_1.txt") + "BO_11 = BI_11\n");
    CompileScripts(compiler);
    g_gtw7Standalone = standalone;
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(Text("script_error.txt"), project / "script.map\n");
    EXPECT_NE(Text("script.map").find(CompileErrorLine(207)), std::string::npos);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(FileBytes(project / name), bytes) << name;
    // Neither a backup nor a half-written temporary file may remain after the failure.
    for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
        EXPECT_TRUE(entry.path().extension() != ".BAK" && entry.path().extension() != ".tmp") << entry.path();
}

TEST_F(CompileDriver, SectionsWrittenBeforeTheFirmwareGateStayPending) {
    const float firmware = g_firmwareVersion;
    // The first compile passes the firmware check and writes BO_1 as the trend. The second changes
    // it to BO_2 and fails the check with 3.12.
    g_firmwareVersion = 3.13f;
    Put("script_1.txt", "COMPILER_CALL_CAN_SPAN_PLCS\nTREND BO_1\n");
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    Put("DOWNLOAD.INI", kNothingPending);
    g_firmwareVersion = 3.12f;
    Put("script_1.txt", "COMPILER_CALL_CAN_SPAN_PLCS\nTREND BO_2\n");
    CompileScripts(compiler);
    g_firmwareVersion = firmware;
    EXPECT_EQ(g_compileFailed, 1);
    // The 2 in the record is BO_2, so the trends were already written when the check failed. The
    // eighth entry of "DOWNLOAD.INI" must then be 1, or the new trend would be on disk with
    // nothing to mark it as unsent.
    EXPECT_TRUE(Text("GRAFICAS.INI").starts_with("[START TRENDS]\n[TREND 001]\n4\n2\n1\n0\n"));
    // Its trends reach the controller with the next download, whatever the next compile finds.
    EXPECT_EQ(Text("DOWNLOAD.INI"), "0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    EXPECT_FALSE(Exists("GRAFICAS.BAK"));
}

TEST_F(CompileDriver, CallsAcrossPlcsNeedFirmware313) {
    const float firmware = g_firmwareVersion;
    Put("script_1.txt", "COMPILER_CALL_CAN_SPAN_PLCS\nBO_1 = BI_1\n");
    g_firmwareVersion = 3.12f;
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 1);
    EXPECT_EQ(Text("script_error.txt"), project / "script.map\n");
    // The check comes after the configuration part, so the map is complete and the error stands at
    // its end.
    EXPECT_TRUE(Text("script.map")
                    .ends_with("\n// STAGE 7, System configuration registers present on script.\n\n * * * "
                               "ERROR * * * \nScript contains calls to other PLCs, "
                               "firmware version 3.13 or "
                               "greater is needed in controller for this feature to work correctly.\n"))
        << Text("script.map");
    // 3.13 itself is enough; the bound is inclusive. The script is the one refused above.
    g_firmwareVersion = 3.13f;
    compiler.m_crossPlcCalls = 0;
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
    g_firmwareVersion = firmware;
}

TEST_F(CompileDriver, AnAutomaticRunReadsOnlyTheAutoRunFile) {
    g_autoRunScript = 1;
    // Both options would call for other files, "script_def.txt" and three numbered scripts. None
    // of them exists, so reading any would show up as an opening error.
    compiler.m_multipleScriptFiles = 1;
    compiler.m_scriptFileCount = 3;
    // The bad second line fails in stage 2 and so keeps "script.pre" for the checks.
    Put("script_autoRun.txt", "COMM 2 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS 4\nA = 1\n");
    CompileScripts(compiler);
    const std::string pre = Text("script.pre");
    // The automatic file is listed under number 10, in its heading and in the line prefix,
    // whatever its real name.
    EXPECT_NE(
        pre.find(
            "TOKENS\n// ***************** SCRIPT_10.TXT *****************\n[10][0001][0001]-[005]\tCOMM 2"),
        std::string::npos)
        << pre;
    EXPECT_EQ(pre.find("SCRIPT_DEF"), std::string::npos);
}

TEST_F(CompileDriver, OptionsThatDoNotValidateCompileNothing) {
    for (unsigned count : {0u, 11u}) {
        compiler.m_scriptFileCount = count;
        g_compileFailed = 0;
        CompileScripts(compiler);
        // Refused options do not set the failure flag. What tells such a run from a good one is
        // that no stage file was written.
        EXPECT_EQ(g_compileFailed, 0);
        EXPECT_FALSE(Exists("script.pre"));
    }
}

TEST_F(CompileDriver, TheBusAddressOfTheFirstCompileIsKeptForTheRun) {
    Put("script_1.txt", "TREND BO_1\n");
    g_busAddress = 7;
    CompileScripts(compiler);
    g_busAddress = 9;
    CompileScripts(compiler);
    // The compiler's own address follows the latest compile, while the first one is kept beside it
    // and a later compile does not overwrite it.
    EXPECT_EQ(g_compilerBusAddress, 9);
    EXPECT_EQ(g_firstCompileBusAddress, 7);
}

// Tests how an outcome is reported, without compiling: the test fills in the failure flag and the
// download result itself. This KeptStateGroups is constructed after the base class has set its run
// mode and destroyed before the base's own, so the two nest.
class CommandLineCompile : public CompileDriver {
protected:
    // The status files' path (run mode) and the firmware version (identity).
    KeptStateGroups keptCommandLine_{g_runMode, g_identity};

    // Puts the status files into the project folder, where Text can read "status_log.txt".
    CommandLineCompile() { g_statusFilesPath = project.Path(); }
};

// A compile with download tells which step of its download failed, also in
// "script_error.txt", where the compile left "None".
TEST_F(CommandLineCompile, TheOutcomeOfACompileWithDownload) {
    const int action = g_cliAction;
    // Action 6 reports a compile with download, action 1 further down a compile alone.
    g_cliAction = 6;
    struct Case {
        int failed;
        DownloadOutcome download;
        int code;
        std::string text;
        std::string named = "None\n"; // script_error.txt afterwards
    };
    // The order of precedence: a failed compile gives 20, a failed step or section 100, and
    // sections that are merely unavailable 15. The fourth case has both failed and unavailable
    // sections, and its text names just the failed ones. With 15 the error file keeps its "None".
    const Case cases[] = {
        {1, {}, 20, "-COMPILE process with download failed due to compilation errors\n"},
        {0, {.attempted = 1}, 0, "-COMPILE process with download finished OK\n"},
        {0,
         {.attempted = 1, .failedStep = "the configuration registers were not written (224)"},
         100,
         "-COMPILE process with download failed: the configuration registers were not written (224)\n",
         "Script_download_error: the configuration registers were not written (224)\n"},
        {0,
         {.attempted = 1, .failedSections = {"ADB.INI", "LOGIC"}, .unavailableSections = {"LCD_REMOTO.INI"}},
         100,
         "-COMPILE process with download failed: not restored: ADB.INI, LOGIC\n",
         "Script_download_error: not restored: ADB.INI, LOGIC\n"},
        {0,
         {.attempted = 1, .unavailableSections = {"LOGIC", "LABELS.INI"}},
         15,
         "-COMPILE process with download finished, not in this build: LOGIC, LABELS.INI\n"},
    };
    for (const Case& c : cases) {
        g_compileFailed = c.failed;
        compiler.m_download = c.download;
        // Written anew for each case, since the case before may have replaced it.
        Put("script_error.txt", "None\n");
        // The call does more than return the code and text: it also rewrites the error file when
        // the download failed and adds to the status log.
        const CommandLineCompileOutcome outcome = CommandLineCompileResult(compiler.m_download);
        EXPECT_EQ(outcome.exitCode, c.code) << c.text;
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(Text("script_error.txt"), c.named) << c.text;
    }
    EXPECT_NE(Text("status_log.txt").find("not in this build: LOGIC, LABELS.INI\n"), std::string::npos);

    // A compile alone says nothing of a download.
    g_cliAction = 1;
    g_compileFailed = 0;
    // m_download still holds the unavailable sections of the last case. The plain text shows that
    // action 1 leaves them out.
    EXPECT_EQ(CommandLineCompileResult(compiler.m_download).text, "-COMPILE process finished OK\n");
    g_compileFailed = 1;
    EXPECT_EQ(CommandLineCompileResult(compiler.m_download).exitCode, 20);
    EXPECT_EQ(CommandLineCompileResult(compiler.m_download).text,
              "-COMPILE failed due to compilation errors\n");
    g_cliAction = action;
}

// Builds a reply with two hex digits for each name byte, so "B" becomes 42 and a full name of 18
// bytes 36 digits. The loop variable is unsigned because a negative char would print more than two
// digits.
std::string NameReply(const std::string& nameBytes) {
    std::string reply = "A0100";
    for (unsigned char c : nameBytes)
        reply += Format("%02X", c);
    return reply + "05cc\r";
}

TEST(ControllerName, DecodedFromTheReplyOfLabel199) {
    EXPECT_EQ(DecodeControllerName(NameReply("BOILER ROOM 3     ")), "BOILER ROOM 3     ");
    // Bytes 01 and C8 come back as underscores, 7F is kept. The literal is split after \x7F
    // because the C, D, E and F that follow would be read as part of the escape.
    EXPECT_EQ(DecodeControllerName(NameReply("AB\x01\xC8\x7F"
                                             "CDEFGHIJKLMNO")),
              "AB__\x7F"
              "CDEFGHIJKLMNO");
    // Also 18 bytes, but the name ends at the first zero and the dots after it are dropped. The s
    // suffix keeps the zeros in the string.
    EXPECT_EQ(DecodeControllerName(NameReply("SHORT\0...........\0"s)), "SHORT");
    // A reply too short for the 18 bytes is a failed read: the name stays blank.
    EXPECT_EQ(DecodeControllerName("A0100" + std::string(34, '4') + "cc\r"), std::nullopt);
    // Both failed reads give nullopt, not an empty name. The 34 digits above are 17 bytes, one
    // short; this reply has no name data at all.
    EXPECT_EQ(DecodeControllerName("N03\r"), std::nullopt);
}

} // namespace
