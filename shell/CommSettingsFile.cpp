#include "shell/CommSettingsFile.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kLineBuffer = 250;
// The most a valid settings file holds: thirteen lines, each within the buffer and its CR LF.
constexpr std::uintmax_t kCommSettingsLargest = 13 * (kLineBuffer + 1);
constexpr std::size_t kIpTextLimit = 99;

// The line reader of the C run-time: fgets with a 250-character buffer.
class Lines {
public:
    explicit Lines(const std::string& text) : text_(text) {}
    // The next line as fgets gives it (its "\n" kept); empty at the end.
    std::string Next() {
        if (pos_ >= text_.size()) return {};
        const std::size_t limit = kLineBuffer - 1;
        std::size_t end = text_.find('\n', pos_);
        end = end == std::string::npos ? text_.size() : end + 1;
        end = std::min(end, pos_ + limit);
        std::string line = text_.substr(pos_, end - pos_);
        pos_ = end;
        return line;
    }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

// "%u" as sscanf reads it; 0 when the line holds no number.
unsigned ReadUnsigned(const std::string& line) {
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "%u", &value) != 1) return 0;
    return value;
}

} // namespace

CommSettings DefaultCommSettings() {
    CommSettings s;
    s.commPort = 1; // COM2
    s.commAddress = 1;
    s.winXp = 0;
    s.kWinXp = 10000;
    s.usb = 1;
    s.useIpCheck = 0;
    s.ipText = kDefaultIpHost;
    s.autoProgChange = 0;
    s.language = 1;
    s.commLock = 0;
    return s;
}

std::string CommSettingsText(const CommSettings& s, float zoomFactor) {
    std::string text;
    text += Format("%d <CommPort>\n", s.commPort + 1);
    text += Format("%d <CommAddress>\n", s.commAddress);
    text += Format("%d <WinXP>\n", s.winXp);
    text += Format("%d <K_winXP>\n", s.kWinXp);
    text += Format("%d <USB>\n", s.usb);
    text += "IP_CONFIG:\n";
    text += Format("%d <Use IP>\n", s.useIpCheck);
    text += s.ipText + "\n";
    text += "PR_CHG:\n";
    text += Format("%d <AutoProgChange>\n", s.autoProgChange);
    text += Format("%d <language>\n", s.language);
    text += Format("%d <CommOpenCloseLock>\n", s.commLock);
    text += Format("%f <g_zoomFactor>\n", static_cast<double>(zoomFactor));
    return text;
}

int ParseCommSettings(const std::string& text, CommSettings& s, float& zoomFactor) {
    Lines lines(text);
    const unsigned port = ReadUnsigned(lines.Next());
    s.commPort = port >= 1 && port <= 10 ? static_cast<int>(port) - 1 : 0;
    const unsigned address = ReadUnsigned(lines.Next());
    s.commAddress = address >= 1 && address <= 255 ? static_cast<int>(address) : 1;
    s.winXp = ReadUnsigned(lines.Next()) != 0 ? 1 : 0;
    const unsigned k = ReadUnsigned(lines.Next());
    s.kWinXp = k >= 1000 && k <= 100000 ? static_cast<int>(k) : 10000;
    s.usb = ReadUnsigned(lines.Next()) != 0 ? 1 : 0;

    int storedUseIp = 0;
    if (lines.Next().compare(0, 8, "IP_CONFIG:", 8) == 0) {
        storedUseIp = static_cast<int>(ReadUnsigned(lines.Next()));
        std::string host = lines.Next();
        // The host ends at its line end; a field that could never pass its
        // 99-character check would refuse every later action of the window.
        if (const std::size_t nl = host.find('\n'); nl != std::string::npos) host.erase(nl);
        if (host.size() > kIpTextLimit) host.resize(kIpTextLimit);
        s.ipText = host;
    } else {
        s.ipText = kDefaultIpHost;
    }
    s.useIpCheck = 0; // the start-up question decides

    if (lines.Next().compare(0, 5, "PR_CHG:", 5) == 0 && ReadUnsigned(lines.Next()) == 0)
        s.autoProgChange = 0;
    const unsigned language = ReadUnsigned(lines.Next());
    s.language = language >= 6 ? 0 : static_cast<int>(language);
    s.commLock = ReadUnsigned(lines.Next()) == 1 ? 1 : 0;

    const std::string zoomLine = lines.Next();
    if (!zoomLine.empty()) {
        float zoom = zoomFactor;
        if (std::sscanf(zoomLine.c_str(), "%f", &zoom) != 1) zoom = 0;
        zoomFactor = zoom >= 0.25f && zoom <= 1.5f ? zoom : 1.0f;
    }
    return storedUseIp;
}

std::optional<std::string> ReadCommSettingsFile() {
    std::string text;
    if (ReadTextFile(kCommSettingsFile, text, kCommSettingsLargest)) return text;
    if (ReadTextFile(MapWindowsPath(kCommSettingsTq8File), text, kCommSettingsLargest)) return text;
    return std::nullopt;
}

namespace {

// The settings the current folder's file held when this program last read or
// wrote it, and the file as it was then: a file nobody touched since is not read
// again on every paint.
struct KnownSettingsFile {
    std::string text;
    struct stat file {};
    bool valid = false;
};

bool Unchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void Remember(KnownSettingsFile& known, const std::string& text) {
    known.valid = ::stat(kCommSettingsFile, &known.file) == 0;
    known.text = text;
}

} // namespace

bool WriteCommSettingsFile(const CommSettings& settings, float zoomFactor) {
    static KnownSettingsFile known;
    const std::string text = CommSettingsText(settings, zoomFactor);
    // The main window saves on every polling paint; a file that already holds
    // these settings is left as it is rather than truncated and written again.
    struct stat now {};
    if (known.valid && known.text == text && ::stat(kCommSettingsFile, &now) == 0 && Unchanged(now, known.file))
        return true;
    known.valid = false;
    if (std::string stored; ReadTextFile(kCommSettingsFile, stored, kCommSettingsLargest) && stored == text) {
        Remember(known, text);
        return true;
    }
    if (WriteTextFile(kCommSettingsFile, text)) {
        Remember(known, text);
        return true;
    }
    return WriteTextFile(MapWindowsPath(kCommSettingsTq8File), text);
}

bool CreateDefaultCommSettingsFile() {
    return WriteTextFile(MapWindowsPath(kCommSettingsTq8File), CommSettingsText(DefaultCommSettings(), 1.0f));
}
