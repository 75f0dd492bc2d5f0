// The script templates: the hardware rows and slave suffixes, the RES_BIT names
// by stack size, golden files of the templates (CR LF as written), and that every
// template the generator writes compiles without error, in process and end to
// end through the command line.

#include <gtest/gtest.h>

#include "wizards/ScriptTemplates.h"

#include <filesystem>
#include <functional>
#include <sstream>

#include "compiler/CompileDriver.h"
#include "state/CompileStatus.h"
#include "state/Project.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/shell/ProgramRunner.h"

namespace {

// Spot checks on six indexes, then one index past each end of the table: -1 and 11 must both give
// null, so 0 to 10 is the valid range.
TEST(ScriptTemplates, HardwareRowsGiveTheCountsAndTheSlaveOfEachPoint) {
    struct Row {
        int index, inputs, analogOutputs, binaryOutputs;
    } rows[] = {{0, 0, 4, 0}, {1, 8, 0, 0}, {3, 8, 2, 8}, {7, 40, 10, 40}, {8, 1, 0, 12}, {10, 3, 0, 36}};
    for (const Row& r : rows) {
        const TemplateHardware* h = FindTemplateHardware(r.index);
        // A null row must stop the test here, because the lines below read through h.
        ASSERT_NE(h, nullptr) << r.index;
        EXPECT_EQ(h->inputs, r.inputs) << r.index;
        EXPECT_EQ(h->analogOutputs, r.analogOutputs) << r.index;
        EXPECT_EQ(h->binaryOutputs, r.binaryOutputs) << r.index;
    }
    EXPECT_EQ(FindTemplateHardware(-1), nullptr);
    EXPECT_EQ(FindTemplateHardware(11), nullptr);

    // The expected suffixes follow (number - 1) / points per unit, with no suffix when that is 0.
    // On hardware 7, with 8 inputs a unit, input 8 gives 0, input 9 gives 1 and input 33 gives 4.
    // With 2 analog outputs a unit, output 10 gives 4. On hardware 10, with 12 binary outputs a
    // unit, output 25 gives 2.
    struct Suffix {
        int hardware;
        PointKind kind;
        int number;
        const char* text;
    } suffixes[] = {
        {7, PointKind::Input, 8, ""},          {7, PointKind::Input, 9, " in slave 1"},
        {7, PointKind::Input, 33, " in slave 4"}, {7, PointKind::BinaryOutput, 24, " in slave 2"},
        {7, PointKind::AnalogOutput, 2, ""},   {7, PointKind::AnalogOutput, 3, " in slave 1"},
        {7, PointKind::AnalogOutput, 10, " in slave 4"}, {0, PointKind::AnalogOutput, 4, ""},
        {9, PointKind::Input, 2, " in slave 1"}, {10, PointKind::Input, 3, " in slave 2"},
        {9, PointKind::BinaryOutput, 12, ""},  {9, PointKind::BinaryOutput, 13, " in slave 1"},
        {10, PointKind::BinaryOutput, 25, " in slave 2"},
    };
    for (const Suffix& s : suffixes)
        EXPECT_EQ(SlaveSuffix(s.hardware, s.kind, s.number), s.text) << s.hardware << " " << s.number;
}

TEST(ScriptTemplates, TheUserFreeResBitsEndWhereTheStackBegins) {
    // The small flag moves the border between user bits and script temporaries: the last user bit
    // is 220 with the small stack and 60 with the large one. The pairs 220/221 and 60/61 pin both
    // sides of each border. With the large stack, 240 is still a temporary while 245 is already a
    // system bit.
    struct Case {
        int n;
        bool small;
        const char* name;
    } cases[] = {
        {1, true, "LIGHTING_GROUP_CTRL_BIT_1"},  {21, true, "TIMER_21_RUN_LOAD_BIT"},
        {39, true, "FIXED_TIMER_3_SEC"},         {40, true, "USER_FREE_RES_BIT_40"},
        {220, true, "USER_FREE_RES_BIT_220"},    {221, true, "SCRIPT_TEMP_RES_BIT_221"},
        {60, false, "USER_FREE_RES_BIT_60"},     {61, false, "SCRIPT_TEMP_RES_BIT_61"},
        {240, false, "SCRIPT_TEMP_RES_BIT_240"}, {245, false, "SYSTEM_RESERVED_BIT_245"},
        {246, true, "PLC_DEBUG_BREAKPOINT"},     {250, true, "LOCAL_OVERIDE_PB1"},
        {255, true, "OPERATOR_DISPLAY_RED_LED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResBitName(c.n, c.small), c.name) << c.n;
}

TEST(ScriptTemplates, EveryReferenceLineIsAComment) {
    for (const char* section : {"reference", "email", "sms", "keywords", "flags", "definitions-notes",
                                "definitions-intro"}) {
        const std::string_view text = TemplateText(section);
        // Without this check an empty section would pass, since the loop below would have no lines
        // to look at. An unknown section name also gives empty text, so a mistyped name is caught
        // here too.
        ASSERT_FALSE(text.empty()) << section;
        std::istringstream lines{std::string(text)};
        // A blank line fails as well, because it does not start with the two slashes.
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.starts_with("//")) << section << ": " << line;
    }
    EXPECT_TRUE(TemplateText("nothing").empty());
}

TEST(ScriptTemplates, AnUnknownHardwareWritesErrorTwoAndNoHardwareDefinitions) {
    CompilerOptions options;
    // The first index after the last row, for which FindTemplateHardware returns null.
    options.m_templateHardware = 11;
    std::ostringstream text;
    // The false result does not mean empty output: the error text and the definitions that do not
    // depend on the hardware are still written.
    EXPECT_FALSE(GenerateDefinitionsTemplate(text, options));
    const std::string t = text.str();
    EXPECT_NE(t.find("***** ERROR [002]:\t UKNOWN TARGET HARDWARE *****\n * * * ERROR * * * \n"), std::string::npos);
    // The search text has no closing tab, so it would also match AI_10 and the like. The ADF_1
    // search below ends in a tab and matches that one name.
    EXPECT_EQ(t.find("DEFINE  AI_1"), std::string::npos);
    EXPECT_EQ(t.find("DEFINE  BO_1"), std::string::npos);
    EXPECT_NE(t.find("DEFINE  ADF_1\t"), std::string::npos) << "the other definitions stay";
}

// --- golden files, each compiled with the options that made it ---

struct GoldenCase {
    // Prefix of the golden file names: case three_files with script_2.txt is stored as
    // three_files_script_2.txt.
    const char* name;
    // Applied to freshly defaulted options, so a case states just what differs from the defaults.
    std::function<void(CompilerOptions&)> options;
};

// Both the in-process test and the command line test walk this table. A new case needs a golden
// file for each file that TemplateFiles returns for it.
const GoldenCase kGoldenCases[] = {
    {"defaults_single", [](CompilerOptions&) {}},
    {"three_files",
     [](CompilerOptions& o) {
         o.m_multipleScriptFiles = 1;
         o.m_scriptFileCount = 3;
         o.m_addEmailTemplates = 1;
         o.m_addSmsTemplates = 1;
     }},
    {"no_definitions",
     [](CompilerOptions& o) { o.m_addBasicDefinitions = o.m_addAllDefinitions = o.m_addDualCoreDefinitions = 0; }},
    {"large_stack_dual_core",
     [](CompilerOptions& o) {
         o.m_smallResBitStack = 0;
         o.m_addDualCoreDefinitions = 1;
         o.m_addSampleCode = 0;
     }},
    {"hardware_9",
     [](CompilerOptions& o) {
         o.m_templateHardware = 9;
         o.m_addComments = 0;
         o.m_addSampleCode = 0;
     }},
};

// The files the handler writes for these options: name and text.
std::vector<std::pair<std::string, std::string>> TemplateFiles(const CompilerOptions& options) {
    std::vector<std::pair<std::string, std::string>> files;
    std::ostringstream definitions;
    GenerateDefinitionsTemplate(definitions, options);
    // In single-file mode the definitions go in front of the script in the same file. Otherwise
    // they get a file of their own, listed first, so a count of 3 gives four files.
    if (!options.m_multipleScriptFiles) {
        std::ostringstream script;
        GenerateScriptTemplates(script, options, 1);
        files.emplace_back("script_1.txt", definitions.str() + script.str());
        return files;
    }
    files.emplace_back("script_def.txt", definitions.str());
    for (unsigned n = 1; n <= options.m_scriptFileCount; ++n) {
        std::ostringstream script;
        GenerateScriptTemplates(script, options, static_cast<int>(n));
        files.emplace_back(Format("script_%u.txt", n), script.str());
    }
    return files;
}

std::string GoldenPath(const std::string& name) {
    return std::string(CELMORA_WIZARDS_TEST_DATA) + "/" + name;
}

// Written as the handler writes them (CR LF), then against the golden file;
// with CELMORA_UPDATE_GOLDENS=1 the golden file is written first (then review the diff).
void ExpectGolden(const std::string& folder, const std::string& golden, const std::string& name,
                  const std::string& text) {
    const std::string path = folder + "/" + name;
    {
        // The inner block ends the life of the file object before its bytes are read back below.
        TextFile file(path, TextMode::Write);
        // A failure here leaves this helper but not the calling test, which goes on to the next
        // file and the compile.
        ASSERT_TRUE(file.Puts(text));
    }
    const std::string bytes = FileBytes(path);
    // Any value counts, even an empty one, since just the presence of the variable is tested. The
    // comparison below then reads back what was just written, so such a run says nothing about
    // changes in the templates.
    if (std::getenv("CELMORA_UPDATE_GOLDENS")) PutFileBytes(GoldenPath(golden), bytes);
    EXPECT_EQ(bytes, FileBytes(GoldenPath(golden))) << golden;
}

class TemplateCompile : public CompilerTest {
protected:
    // The project folder the tests change; the run mode comes back with the compiler test's kept group.
    KeptStateGroups kept_{g_project};

    TemplateCompile() {
        // Members are built before this body runs, so kept_ already exists when the global
        // changes, and the temporary folder has its path.
        g_ProyectoTq8 = project.Path() + "/";
        g_commandLineMode = 1;
        g_compileOnly = 1;
        g_quietMode = 1;
    }
    ~TemplateCompile() override { ResetCompileStatus(); }
    TempFolder project;
};

TEST_F(TemplateCompile, EachGoldenTemplateIsWrittenAsStoredAndCompilesWithoutError) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. Otherwise script_2.txt and script_3.txt of the
        // three_files case would still lie there when the next, single-file case compiles.
        std::filesystem::remove_all(project.Path());
        std::filesystem::create_directories(project.Path());
        ResetCompileState(compiler);
        // A reference into the compiler itself, not a copy: what the case sets here is what
        // CompileScripts runs with.
        CompilerOptions& options = compiler;
        options = CompilerOptions{};
        c.options(options);
        // Set after the defaults and the case's options, so neither can undo it.
        compiler.m_usePlc1 = 1;
        for (const auto& [name, text] : TemplateFiles(options))
            ExpectGolden(project.Path(), std::string(c.name) + "_" + name, name, text);
        CompileScripts(compiler);
        // The error file is read just when the check fails, as the message is not evaluated
        // otherwise.
        EXPECT_EQ(g_compileFailed, 0) << FileBytes(project / "script_error.txt");
        EXPECT_EQ(compiler.m_errorCount, 0);
    }
}

TEST_F(TemplateCompile, TheLargestTemplateSetCompiles) {
    CompilerOptions& options = compiler;
    options.m_multipleScriptFiles = 1;
    options.m_scriptFileCount = 10;
    // Hardware 7 has the highest input, analog and binary output counts among the rows checked
    // above. With ten scripts and the definitions, eleven files are compiled, with no golden
    // copies to compare.
    options.m_templateHardware = 7;
    options.m_addDualCoreDefinitions = options.m_addEmailTemplates = options.m_addSmsTemplates = 1;
    compiler.m_usePlc1 = 1;
    for (const auto& [name, text] : TemplateFiles(options))
        WriteTextFile(project / name, text);
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0) << FileBytes(project / "script_error.txt");
}

// The single-file templates through the program a person runs.
TEST(TemplateCommandLine, SingleFileTemplatesCompileWithExitZero) {
    for (const GoldenCase& c : kGoldenCases) {
        CompilerOptions options;
        c.options(options);
        // The options serve just to pick the single-file cases. They are not passed to the
        // program, which gets the project folder and the compile command.
        if (options.m_multipleScriptFiles) continue;
        SCOPED_TRACE(c.name);
        TempFolder home, work, project;
        PutFileBytes(project / "project.TQ8", "C:\\Helvane\\Projects\\Demo\\\r\n");
        // The input is the stored golden file, not newly generated text, so this test depends on
        // the golden files being up to date.
        PutFileBytes(project / "script_1.txt", FileBytes(GoldenPath(std::string(c.name) + "_script_1.txt")));
        auto env = CelmoraEnvironment(home.Path());
        env["DISPLAY"] = std::nullopt;
        env["WAYLAND_DISPLAY"] = std::nullopt;
        Program celmora({CELMORA_PATH, project.Path(), "compile"}, env, work.Path());
        EXPECT_EQ(celmora.Wait(120000), 0) << celmora.Output();
        // Exit code zero is not enough on its own: the closing message must also appear in the
        // output.
        EXPECT_NE(celmora.Output().find("-COMPILE process finished OK\n"), std::string::npos) << celmora.Output();
    }
}

} // namespace
