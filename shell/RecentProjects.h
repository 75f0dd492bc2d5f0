#pragma once
// The recent-project table: one project folder per device, the newest first, kept
// in "TQ8project.ini" of the TQ8 folder as pairs of lines: the device's name, then
// "[PRJ]:" and the folder.

#include <array>
#include <string>

inline constexpr int kRecentProjects = 16;
inline constexpr const char* kRecentProjectsFile = "c:\\helvane\\tq8\\TQ8project.ini";

struct RecentProjects {
    std::array<std::string, kRecentProjects> names; // the controller's name of each entry
    std::array<std::string, kRecentProjects> paths; // its project folder
    bool operator==(const RecentProjects&) const = default;
};

inline RecentProjects g_recentProjects; // cleared at start-up, filled from the file by the connect routine
inline std::array<std::string, kRecentProjects>& g_recentDeviceNames = g_recentProjects.names;
inline std::array<std::string, kRecentProjects>& g_recentProjectPaths = g_recentProjects.paths;

// The file's pairs into the table, as the program reads them: a name line of at
// most 19 characters and a path line of at most 254 (line ends included), each
// without its last character, the path without its first six; up to 16 pairs.
// Entries the file does not hold keep what the table had. False when the file
// does not open.
bool ReadRecentProjects(RecentProjects& table);
// Pair 1 the connected device and the active project, then entries 1 to 15.
std::string RecentProjectsText(const RecentProjects& table, const std::string& deviceName,
                               const std::string& projectFolder);
bool WriteRecentProjects(const RecentProjects& table, const std::string& deviceName,
                         const std::string& projectFolder);

// Removes the later entries of a device that an earlier entry already names
// (entries 1 to 14 are compared with the ones after them), moving the rest up.
void RemoveDuplicateDevices(RecentProjects& table);
