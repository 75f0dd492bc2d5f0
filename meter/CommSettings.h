#pragma once
// "pw31comm.ini" in the current folder: the port, the bus address and two
// stored-only values of the main dialog, one decimal value a line, value first.

#include <optional>
#include <string>

namespace kwatrix {

inline constexpr const char* kCommSettingsFile = "pw31comm.ini";

inline constexpr int kCommPorts = 9; // COM1..COM9

struct CommSettings {
    int comPort = 1;                // index of COM1..COM9 (1: COM2); another index checks no port
    int busAddress = 255;           // 1..255
    int legacyWindows = 0;          // 0/1
    unsigned legacyWindowsValue = 10000;
};

// The file's lines taken into settings as the main dialog reads them: line 1
// the port number (index = value - 1; -1 for a number outside 1..9), line 2 the address (1 when outside
// 1..255), line 3 the flag (1 when not 0), line 4 the value (10000 when outside
// 1000..100000). A missing or unreadable line keeps what settings held.
void ParseCommSettings(const std::string& text, CommSettings& settings);
// The four "%d\n" lines ApplyCommSettings writes.
std::string FormatCommSettings(const CommSettings& settings);

// The file's text, or nullopt when it cannot be read.
std::optional<std::string> ReadCommSettingsFile();
// Writes the file; a file that cannot be written is ignored.
void WriteCommSettingsFile(const CommSettings& settings);

} // namespace kwatrix
