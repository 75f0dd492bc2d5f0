#include "compiler/CommandLineCompile.h"

#include "link/Status.h"
#include "platform/io/TextFile.h"
#include "state/CompileStatus.h"
#include "state/RunMode.h"

CommandLineCompileOutcome CommandLineCompileResult(const DownloadOutcome& d) {
    const bool download = g_cliAction == kCompileDownloadAction;
    CommandLineCompileOutcome outcome;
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
        outcome = {15,
                   Format("-COMPILE process with download finished, not in this build: %s\n", names.c_str())};
    } else {
        outcome = {0, "-COMPILE process with download finished OK\n"};
    }
    ReportStatus(outcome.text, 100);
    return outcome;
}
