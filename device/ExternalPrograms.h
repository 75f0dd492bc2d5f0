#pragma once
// The programs that features start with a file or an address: the spreadsheet
// program and the web browser, whose paths are kept in "tq8_excel.ini" and
// "tq8_explorer.ini" (the current folder first, then the TQ8 folder). CDirectorios
// (Directorios.h) edits them.

#include <optional>
#include <string>

#include "platform/io/Process.h"

inline constexpr const char* kExcelPathFile = "tq8_excel.ini";
inline constexpr const char* kBrowserPathFile = "tq8_explorer.ini";
// The paths used while a file names none.
inline constexpr const char* kDefaultExcel = "C:\\Program Files\\Microsoft Office\\Office12\\excel.exe";
inline constexpr const char* kDefaultBrowser = "C:\\Program Files\\Mozilla Firefox\\firefox.exe";

// The first line of a path file (current folder, else the TQ8 folder), up to its
// first CR or LF and at most 399 characters; nothing when neither file opens.
std::optional<std::string> ReadPathFile(const char* name);
// The same line of the one file at `path`.
std::optional<std::string> ReadPathLine(const std::string& path);
// Writes the path into the file in the current folder, else in the TQ8 folder.
bool WritePathFile(const char* name, const std::string& path);

// Starts the spreadsheet program or the browser that the path files name, with
// the file or address as its one argument: an argument vector, never a command
// line, so nothing in either is ever taken as a command.
ProcessResult StartSpreadsheet(const std::string& file);
// A program a settings file names (Windows form allowed), with one argument.
ProcessResult StartConfiguredProgram(const std::string& program, const std::string& argument);
ProcessResult StartBrowser(const std::string& address);
