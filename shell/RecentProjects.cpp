/*
 * Keeps the recent projects list as pairs of lines, a device name and then its folder behind a
 * "[PRJ]:" prefix, newest first. Writing puts the current device in front of the table without
 * changing the table itself, so the same device can appear twice until RemoveDuplicateDevices
 * runs.
 */
#include "shell/RecentProjects.h"

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kNameLine = 20; // fgets buffers: 19 and 254 characters
constexpr std::size_t kPathLine = 255;
constexpr std::size_t kPathPrefix = 6; // "[PRJ]:"
// The most a valid list holds: sixteen names and "[PRJ]:" lines with a project
// folder (at most 250 characters) each, with their CR LF.
constexpr std::uintmax_t kRecentProjectsLargest = kRecentProjects * (kNameLine + 1 + kPathPrefix + 250 + 2);

// Drops the line feed that Gets leaves. A name must have at most 18 characters to fit its buffer
// together with that line feed.
std::string WithoutLastCharacter(std::string line) {
    if (!line.empty()) line.pop_back();
    return line;
}

void MoveUp(RecentProjects& table, int from) {
    for (int k = from; k + 1 < kRecentProjects; ++k) {
        table.names[static_cast<std::size_t>(k)] = table.names[static_cast<std::size_t>(k + 1)];
        table.paths[static_cast<std::size_t>(k)] = table.paths[static_cast<std::size_t>(k + 1)];
    }
    table.names.back().clear();
    table.paths.back().clear();
}

} // namespace

bool ReadRecentProjects(RecentProjects& table) {
    TextFile file;
    // On failure the table stays as the caller passed it, and a short file leaves the rows it does
    // not reach untouched.
    if (!file.OpenToRead(MapWindowsPath(kRecentProjectsFile), kRecentProjectsLargest)) return false;
    for (std::size_t k = 0; k < kRecentProjects; ++k) {
        std::string name, path;
        if (!file.Gets(name, kNameLine)) break;
        table.names[k] = WithoutLastCharacter(name);
        if (!file.Gets(path, kPathLine)) path.clear();
        path = WithoutLastCharacter(path);
        // The prefix is cut by length, not checked: "[PRJ]:c:\p\" gives "c:\p\", and a bare prefix
        // gives an empty folder.
        table.paths[k] = path.size() > kPathPrefix ? path.substr(kPathPrefix) : std::string();
    }
    return true;
}

std::string RecentProjectsText(const RecentProjects& table, const std::string& deviceName,
                               const std::string& projectFolder) {
    std::string text = deviceName + "\n[PRJ]:" + projectFolder + "\n";
    // Stops one row short, so the new first row pushes the sixteenth out and the file keeps
    // sixteen pairs.
    for (std::size_t k = 0; k + 1 < kRecentProjects; ++k)
        text += table.names[k] + "\n[PRJ]:" + table.paths[k] + "\n";
    return text;
}

bool WriteRecentProjects(const RecentProjects& table, const std::string& deviceName,
                         const std::string& projectFolder) {
    return WriteTextFile(MapWindowsPath(kRecentProjectsFile),
                         RecentProjectsText(table, deviceName, projectFolder));
}

void RemoveDuplicateDevices(RecentProjects& table) {
    constexpr int kMaxStepBacks = 15;
    int stepBacks = 0;
    for (int i = 0; i < kRecentProjects - 2; ++i) {
        int removed = 0;
        // An entry moved into j is not compared in this sweep: the step back
        // below brings the scan round to it again.
        for (int j = i + 1; j < kRecentProjects; ++j) {
            if (table.names[static_cast<std::size_t>(j)] != table.names[static_cast<std::size_t>(i)])
                continue;
            MoveUp(table, j);
            ++removed;
        }
        // With one removal at i = 3, i drops to 2 and the outer loop's increment scans row 3
        // again. Empty names match each other too, so trailing blank rows would cause removals on
        // every pass; the limit of 15 steps back is what ends the scan.
        for (; removed > 0 && i > 0 && stepBacks < kMaxStepBacks; --removed) {
            --i;
            ++stepBacks;
        }
    }
}
