#include "compiler/CommandLineCompile.h"

#include <memory>

#include "compiler/CompileDriver.h"
#include "compiler/CompileStatus.h"
#include "link/Status.h"
#include "platform/io/TextFile.h"
#include "shell/Identity.h"
#include "shell/Project.h"
#include "shell/RunMode.h"
#include "shell/Settings.h"

namespace {

constexpr float kPlcChoiceFirmware = 2.74f;
constexpr float kCrossPlcCallFirmware = 3.13f;
constexpr int kMaxScriptFiles = 10;

bool ProjectFileReadable(const std::string& name) {
    TextFile file;
    return file.Open(ProjectFilePath(name), TextMode::Read);
}

} // namespace

void SetCommandLineCompileOptions(CompilerState& compiler) {
    static_cast<CompilerOptions&>(compiler) = {};
    compiler.m_gtw7Database = g_gtw7Standalone;
    if (ProjectFileReadable("script_def.txt")) compiler.m_multipleScriptFiles = 1;
    for (int n = 1; n <= kMaxScriptFiles && ProjectFileReadable(Format("script_%d.txt", n)); ++n)
        compiler.m_scriptFileCount = static_cast<unsigned>(n);
    ReportStatus("-COMPILE no comm test skipped, no dual core search\n", 0);
    compiler.m_usePlc1 = 1;
    if (g_firmwareVersion >= kPlcChoiceFirmware) {
        ReportStatus("-COMPILE no comm test skipped, set CMemorySharing defaults\n", 0);
        compiler.m_invertedJumpLogic = 1;
        compiler.m_usePlc2 = 1;
        compiler.m_usePlc3 = 1;
    }
    if (g_firmwareVersion >= kCrossPlcCallFirmware) compiler.m_crossPlcCalls = 1;
}

CommandLineCompileOutcome RunCommandLineCompile() {
    g_autoRunScript = 0;
    const auto compiler = std::make_unique<CompilerState>();
    SetCommandLineCompileOptions(*compiler);
    CompileScripts(*compiler);
    CommandLineCompileOutcome outcome;
    if (g_compileFailed) {
        outcome = {20, "-COMPILE failed due to compilation errors\n"};
    } else {
        outcome = {0, "-COMPILE process finished OK\n"};
    }
    ReportStatus(outcome.text, 100);
    return outcome;
}
