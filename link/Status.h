#pragma once
// Command-line progress and failure reporting through the status files.

#include <string>

// Writes the status files in g_statusFilesPath: "status.txt" (texts that begin
// "=>"), "status_pct.txt" and "status_log.txt". A percentage above 100 does nothing.
void ReportStatus(const std::string& text, int percentage);

// In a command-line run: reports the file and the source tag and ends the process
// with exit code 23. Does nothing in an interactive run. A reason the caller knows
// (the line it refused and why, a file that is not a regular one) follows the
// console text on a line of its own. A file with a reason that opens as a regular
// one was read and refused for what it holds, before anything of it was written,
// and is said so ("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [PATH]") rather than
// as a file that cannot be opened.
void CliFileOpenError(const std::string& path, const std::string& tag, const std::string& reason = {});
