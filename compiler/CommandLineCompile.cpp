#include "compiler/CommandLineCompile.h"

#include <memory>

#include "compiler/CompileDriver.h"
#include "link/Status.h"
#include "platform/io/TextFile.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kPlcChoiceFirmware = 2.74f;
constexpr float kCrossPlcCallFirmware = 3.13f;
constexpr int kMaxScriptFiles = 10;
constexpr int kCliCompileAndDownload = 6; // the batch mode's compile and download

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

CommandLineCompileOutcome CommandLineCompileResult(const CompilerState& compiler) {
    const bool download = g_cliAction == kCliCompileAndDownload;
    CommandLineCompileOutcome outcome;
    const DownloadOutcome& d = compiler.m_download;
    if (g_compileFailed) {
        outcome = {20, download ? "-COMPILE process with download failed due to compilation errors\n"
                                : "-COMPILE failed due to compilation errors\n"};
    } else if (!download) {
        outcome = {0, "-COMPILE process finished OK\n"};
    } else if (!d.failedStep.empty()) {
        outcome = {100, Format("-COMPILE process with download failed: %s\n", d.failedStep.c_str())};
    } else if (!d.failedSections.empty()) {
        std::string names;
        for (const std::string& name : d.failedSections)
            names += (names.empty() ? "" : ", ") + name;
        outcome = {100, Format("-COMPILE process with download failed: not restored: %s\n", names.c_str())};
    } else if (!d.unavailableSections.empty()) {
        std::string names;
        for (const std::string& name : d.unavailableSections)
            names += (names.empty() ? "" : ", ") + name;
        outcome = {15, Format("-COMPILE process with download finished, not in this build: %s\n", names.c_str())};
    } else {
        outcome = {0, "-COMPILE process with download finished OK\n"};
    }
    ReportStatus(outcome.text, 100);
    return outcome;
}

CommandLineCompileOutcome RunCommandLineCompile() {
    g_autoRunScript = 0;
    const auto compiler = std::make_unique<CompilerState>();
    SetCommandLineCompileOptions(*compiler);
    CompileScripts(*compiler);
    return CommandLineCompileResult(*compiler);
}
