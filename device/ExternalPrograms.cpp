/*
 * Keeps program paths in one-line files and starts the program such a file names. A bare file name
 * is tried in the current folder first and then in the TQ8 folder, for reading and writing alike.
 * The start functions read their file again on each call, so a newly saved path counts from the
 * next start.
 */
#include "device/ExternalPrograms.h"

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kPathLine = 400;

std::string Tq8Folder(const char* name) {
    return JoinPath(MapWindowsPath("c:\\helvane\\tq8"), name);
}

} // namespace

std::optional<std::string> ReadPathFile(const char* name) {
    // An empty line still counts as found, so the TQ8 copy is read only when the first file does
    // not open.
    if (std::optional<std::string> line = ReadPathLine(name)) return line;
    return ReadPathLine(Tq8Folder(name));
}

std::optional<std::string> ReadPathLine(const std::string& path) {
    TextFile file;
    // One line: a path file holds no more than the reader's buffer and a CR LF.
    if (!file.OpenToRead(path, kPathLine + 1)) return std::nullopt;
    std::string line;
    if (!file.Gets(line, kPathLine)) line.clear();
    if (const std::size_t end = line.find_first_of("\r\n"); end != std::string::npos) line.erase(end);
    return line;
}

bool WritePathFile(const char* name, const std::string& path) {
    return WriteTextFile(name, path + "\n") || WriteTextFile(Tq8Folder(name), path + "\n");
}

ProcessResult StartSpreadsheet(const std::string& file) {
    return StartConfiguredProgram(ReadPathFile(kExcelPathFile).value_or(kDefaultExcel), file);
}

ProcessResult StartBrowser(const std::string& address) {
    return StartConfiguredProgram(ReadPathFile(kBrowserPathFile).value_or(kDefaultBrowser), address);
}

ProcessResult StartConfiguredProgram(const std::string& program, const std::string& argument) {
    return StartProcess({MapWindowsPath(program), argument});
}
