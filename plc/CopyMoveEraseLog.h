#pragma once
// The edit log "CopyMoveErase.LOG" in the settings folder: one entry per
// completed run of the copy, move and erase tool and per library import, each
// after a line of 25 hyphens. Nothing reads it back; it is shown in the user's
// text viewer. A log that cannot be opened (no folder, no rights) is passed over
// without a word.

#include <string>
#include <string_view>

#include "state/Language.h"

inline constexpr const char* kCopyMoveEraseLogFile = "c:\\helvane\\tq8\\CopyMoveErase.LOG";
// The lines that replace the whole log: the tool's and the library import dialog's.
inline constexpr const char* kLogClearedLine = "Log cleared\n";
inline constexpr const char* kLogClearedByImportLine = "-- OK --\n";

extern const Texts6 kClearLogQuestionText; // "Are you sure you want to delete the history?"

// The log on this system.
std::string CopyMoveEraseLogPath();
// "\n-------------------------\n%s\n" around the text.
std::string CopyMoveEraseLogEntry(std::string_view text);
void AppendCopyMoveEraseLog(std::string_view text);
// Replaces the log by the one line.
void RewriteCopyMoveEraseLog(const char* line);

// "View log": the log in the text viewer ("Error loading NOTEPAD." when it cannot start).
void ViewCopyMoveEraseLog();
// "Clear log" of the tool: asks, and on Yes leaves only "Log cleared".
void ClearCopyMoveEraseLog();
