#include "link/Status.h"

#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "state/RunMode.h"

#include <map>
#include <mutex>

namespace {

constexpr const char* kFallbackFolder = "c:\\helvane\\TQ8";

std::string StatusFile(const char* name) {
    return JoinPath(MapWindowsPath(g_statusFilesPath), name);
}

std::string FallbackFile(const char* name) {
    return JoinPath(MapWindowsPath(kFallbackFolder), name);
}

// Rewrites a status file when its text changed since this run last wrote it
// there and it is still there (a rewrite is a temporary and a rename); a folder that cannot be written
// leaves a note in the fallback folder instead.
void RewriteStatusFile(const char* name, const std::string& text) {
    static std::mutex mutex;
    static std::map<std::string, std::string> written; // path -> text, for this run's paths
    const std::string path = StatusFile(name);
    std::lock_guard lock(mutex);
    if (const auto found = written.find(path);
        found != written.end() && found->second == text && FileExists(path))
        return;
    written.erase(path);
    if (WriteTextFile(path, text)) {
        written[path] = text;
        return;
    }
    WriteTextFile(FallbackFile(name), Format("WRONG PATH IN COMMAND LINE: %s", g_statusFilesPath.c_str()));
}

} // namespace

void ReportStatus(const std::string& text, int percentage) {
    if (percentage > 100) return;
    if (percentage >= 1) g_statusPercent = percentage;
    if (text.starts_with("=>")) RewriteStatusFile("status.txt", text);
    RewriteStatusFile("status_pct.txt", Format("%d", g_statusPercent != 0 ? g_statusPercent : percentage));
    const std::string line = TimeStamp(GetLocalTime()) +
                             Format("(%d%c)(%d%c) %s", percentage, '%', g_statusPercent, '%', text.c_str());
    if (!AppendKeptLog(StatusFile("status_log.txt"), line))
        AppendTextFile(FallbackFile("status_log.txt"),
                       Format("\nWRONG PATH IN COMMAND LINE: %s", g_statusFilesPath.c_str()));
}

void CliFileOpenError(const std::string& path, const std::string& tag, const std::string& reason) {
    if (!g_commandLineMode) return;
    // A reason for a file that opens as a regular one is about what it holds: it was
    // read and refused, and is not called a file that cannot be opened.
    TextFile probe;
    const bool refused = !reason.empty() && probe.Open(path, TextMode::Read);
    // None of these begins "=>": status.txt keeps the text it had.
    ReportStatus(refused ? "\n=>File refused for what it holds, called from: "
                         : "\n=>ERROR opening file called from: ",
                 100);
    ReportStatus(tag, 100);
    ReportStatus(path, 100);
    ConsoleWrite(Format(refused ? "\n=>FILE REFUSED, NOTHING WRITTEN FROM IT: [%s]\n"
                                : "\n=>ERROR OPENING FILE: [%s]\n",
                        path.c_str()));
    if (!reason.empty()) ConsoleWrite(reason + "\n");
    EndProcess(23);
}
