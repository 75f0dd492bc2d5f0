/*
 * Boils the compile flag and the results of the download down to one exit code and one text,
 * reports the text and returns both. The checks run in order of precedence, so only the first that
 * applies is told.
 */
#include "compiler/CommandLineCompile.h"

#include "link/Status.h"
#include "platform/io/TextFile.h"
#include "state/CompileStatus.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The compile wrote "None" there; a download that failed names its failure
// instead, as a PLC block the controller refused does.
void NameDownloadFailure(const std::string& failure) {
    WriteTextFile(ProjectFilePath("script_error.txt"), "Script_download_error: " + failure + "\n");
}

} // namespace

CommandLineCompileOutcome CommandLineCompileResult(const DownloadOutcome& d) {
    const bool download = g_cliAction == kCompileDownloadAction;
    CommandLineCompileOutcome outcome;
    std::string failure;
    // A failed compile outranks whatever the download holds, and script_error.txt is then left as
    // the compile wrote it.
    if (g_compileFailed) {
        outcome = {20, download ? "-COMPILE process with download failed due to compilation errors\n"
                                : "-COMPILE failed due to compilation errors\n"};
    } else if (!download) {
        outcome = {0, "-COMPILE process finished OK\n"};
    } else if (!d.failedStep.empty()) {
        failure = d.failedStep;
    } else if (!d.failedSections.empty()) {
        // Sections that were merely unavailable go unmentioned when others failed, and the run
        // ends with 100 rather than 15.
        failure = "not restored: " + Listed(d.failedSections);
    } else if (!d.unavailableSections.empty()) {
        outcome = {15, Format("-COMPILE process with download finished, not in this build: %s\n",
                              Listed(d.unavailableSections).c_str())};
    } else {
        outcome = {0, "-COMPILE process with download finished OK\n"};
    }
    // Both kinds of download failure meet here; the other branches leave the string empty and have
    // already set their outcome.
    if (!failure.empty()) {
        outcome = {100, Format("-COMPILE process with download failed: %s\n", failure.c_str())};
        NameDownloadFailure(failure);
    }
    ReportStatus(outcome.text, 100);
    return outcome;
}
