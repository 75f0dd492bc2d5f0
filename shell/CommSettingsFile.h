#pragma once
// "tq8Comm.ini": the main window's connection settings, language and zoom in
// thirteen lines, one value first on each line. Read from the current folder,
// else from the TQ8 folder; written to the current folder, else the TQ8 folder.

#include <optional>
#include <string>

// The fields the file carries, as the main window holds them.
struct CommSettings {
    int commPort = 1; // index 0..9 = COM1..COM10
    int commAddress = 1;
    int winXp = 0;
    int kWinXp = 10000;
    int usb = 0;
    int useIpCheck = 0;
    std::string ipText;
    int autoProgChange = 1;
    int language = 0;
    int commLock = 0;
};

// What a newly created file holds.
CommSettings DefaultCommSettings();
// The host a new file holds, and the one that replaces the IP text when the
// file's IP section is missing.
inline constexpr const char* kDefaultIpHost = "192.168.1.100";

inline constexpr const char* kCommSettingsFile = "tq8Comm.ini";
inline constexpr const char* kCommSettingsTq8File = "c:\\helvane\\tq8\\tq8Comm.ini";

// The file's text (lines end in "\n"; the file itself has CR LF).
std::string CommSettingsText(const CommSettings& settings, float zoomFactor);

// Reads the text as the program reads the file: over the fields already in
// `settings` (a value the file does not set keeps what the caller put there)
// and over zoomFactor, which changes only when a thirteenth line exists.
// Returns the stored "Use IP" value of line 7 (0 when the IP section is missing).
int ParseCommSettings(const std::string& text, CommSettings& settings, float& zoomFactor);

// Reads the first of the two files that opens; nothing when neither does.
std::optional<std::string> ReadCommSettingsFile();
// Writes the current folder's file, else the TQ8 folder's; false when neither can be created.
bool WriteCommSettingsFile(const CommSettings& settings, float zoomFactor);
// Creates the TQ8 folder's file with the defaults (a cold start).
bool CreateDefaultCommSettingsFile();
