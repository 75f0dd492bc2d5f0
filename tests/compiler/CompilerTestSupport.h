#pragma once
// A compiler at the start of a compile, on the scripted front end (which the
// configuration reset run and the error message boxes need), and the
// process-wide state it touches put back afterwards.

#include <string>

#include <gtest/gtest.h>

#include "compiler/CompilerState.h"
#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "compiler/PostProcessor.h"
#include "compiler/Preprocessor.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CompilerTemplates.h"
#include "state/RunMode.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

// What the first error of a compile puts before its line, as read back with "\n" line ends.
inline const std::string kErrorBanner = "\n\n**************** COMPILER ERROR ****************\n";

// A script on one line, statements separated by " / ", to name a test case.
inline std::string OneLine(std::string script) {
    while (!script.empty() && script.back() == '\n')
        script.pop_back();
    for (std::size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at))
        script.replace(at, 1, " / ");
    return script;
}

class CompilerTest : public ::testing::Test {
protected:
    // The run mode (quiet mode, language) the tests change.
    KeptStateGroups keptRunMode_{g_runMode};

    CompilerTest() {
        RegisterCompilerTemplates();
        ResetCompileState(compiler);
    }
    ~CompilerTest() override {
        ResetKeywordTable();
        ResetObjectTypeNames();
        g_configSys.ResetConfigDefaults();
        g_configSys.SetCompiler(nullptr);
    }

    // The keyword number of a token, and the token as the lookup left it.
    int Lookup(std::string token, std::string* after = nullptr) {
        const int n = FindKeywordNumber(compiler, token);
        if (after) *after = token;
        return n;
    }

    DbOperand Parse(std::string token) {
        DbOperand record;
        return ParseDbOperand(compiler, record, token);
    }

    // The current line's tokens, as stage 1 leaves them.
    void SetTokens(std::initializer_list<std::string> tokens) {
        compiler.m_tokenCount = 0;
        for (const std::string& t : tokens)
            Token(compiler, ++compiler.m_tokenCount) = t;
    }

    // Stages 1 and 2 over `script` as the only script file, quiet: the two stage
    // files as read back ("\n" line ends) and the stages' results.
    struct Stages {
        std::string pre;
        std::string pr2;
        int stage1 = 0;  // 1 when a line or the end of the file failed
        int stage2 = -1; // RunPostProcessor's result; -1 when it did not run
    };
    Stages RunStages(const std::string& script) {
        g_quietMode = 1;
        compiler.m_firstErrorPending = 1;
        Stages result;
        compiler.m_fileNumber = 1;
        compiler.m_fileLine = 1;
        compiler.m_globalLine = 1;
        {
            TextFile pre(stageFolder / "script.pre", TextMode::Write);
            std::size_t from = 0;
            while (from < script.size() && result.stage1 == 0) {
                const std::size_t end = script.find('\n', from);
                std::string line = script.substr(from, end == std::string::npos ? end : end + 1 - from);
                from = end == std::string::npos ? script.size() : end + 1;
                result.stage1 = ListSourceLine(compiler, pre, line);
            }
            if (result.stage1 == 0) result.stage1 = EndSourceFile(compiler, pre);
        }
        if (result.stage1 == 0) {
            TextFile pre(stageFolder / "script.pre", TextMode::Read);
            TextFile pr2(stageFolder / "script.pr2", TextMode::Write);
            result.stage2 = RunPostProcessor(compiler, pre, pr2);
        }
        ReadTextFile(stageFolder / "script.pre", result.pre);
        ReadTextFile(stageFolder / "script.pr2", result.pr2);
        return result;
    }

    ScriptedDesktop desktop;
    CompilerState compiler;
    TempFolder stageFolder;
};

// A stage file in a scratch folder; Bytes() closes it and gives what reached the disk.
class StageFile {
public:
    StageFile() : file(folder / "script.pre", TextMode::Write) {}
    std::string Bytes() {
        file.Close();
        return FileBytes(folder / "script.pre");
    }

    TempFolder folder;
    TextFile file;
};

inline bool operator==(const DbOperand& a, const DbOperand& b) {
    return a.type == b.type && a.number == b.number && a.value == b.value && a.scope == b.scope;
}
inline void PrintTo(const DbOperand& op, std::ostream* out) {
    *out << "{type " << int(op.type) << ", number " << op.number << ", value " << op.value << ", scope "
         << op.scope << "}";
}
