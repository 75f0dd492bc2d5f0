#pragma once
// The PC-side copy of the controller's 200 point labels, from which every view
// names its points, and its per-controller cache file "LABELS_F%03u.INI" in the
// project folder. CGetLabel refills the cache; GetPointLabel looks names up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/TextFile.h"
#include "schedules/LabelRecord.h"

inline constexpr std::size_t kCachedNameChars = 19; // names loaded from the cache file
// The most a valid cache file holds: the header, 200 records of four lines and
// "[FIN]", no line near 250 characters with its CR LF.
inline constexpr std::uintmax_t kLabelCacheLargest = (2 + kLabelCount * 4) * 250;

struct LabelCacheEntry {
    std::uint8_t type = 0;                         // 1..11 as the object types, 0 for an empty entry
    std::uint8_t number = 0;                       // one-based point number
    std::array<char, kCachedNameChars + 1> name{}; // NUL-terminated; views keep pointers to it

    std::string_view Name() const { return name.data(); }
    void SetName(std::string_view text); // at most 19 characters are kept

    bool operator==(const LabelCacheEntry&) const = default;
};

// The cache and the state of its refresh, as a fresh program has them:
// ResetLabelCache puts them back.
struct LabelCacheState {
    std::array<LabelCacheEntry, kLabelCount> labelCache{}; // in label order: entry i belongs to label i + 1
    int labelCacheLoaded = 0;   // filled since it was last made stale
    int labelCacheComplete = 0; // holds a complete copy (current file, or a finished controller read)
    int labelRefreshActive = 0; // a refresh is reading labels from the controller
    int labelReadFailures = 0;  // failed refreshes in a row
    std::string pointLabelText; // GetPointLabel's answer when it is not a cache entry (at most 31 characters)
    int labelAnimationStep = 0; // 0..5, the refresh's activity dots
    int labelStatusPercent = 8; // percentage of the next command-line label status report

    bool operator==(const LabelCacheState&) const = default;
};
inline LabelCacheState g_labelCacheState;
inline std::array<LabelCacheEntry, kLabelCount>& g_labelCache = g_labelCacheState.labelCache;
inline int& g_labelCacheLoaded = g_labelCacheState.labelCacheLoaded;
inline int& g_labelCacheComplete = g_labelCacheState.labelCacheComplete;
inline int& g_labelRefreshActive = g_labelCacheState.labelRefreshActive;
inline int& g_labelReadFailures = g_labelCacheState.labelReadFailures;
inline std::string& g_pointLabelText = g_labelCacheState.pointLabelText;
inline int& g_labelAnimationStep = g_labelCacheState.labelAnimationStep;
inline int& g_labelStatusPercent = g_labelCacheState.labelStatusPercent;

inline void ResetLabelCache() {
    g_labelCacheState = {};
}

// Every entry type 0, number 0 and a name of 18 blanks.
void ClearLabelCache();

// The label time stamp (EEPROM bytes 33 low, 34 high; the gateway's at 27 and
// 28); empty when the read failed.
std::optional<unsigned> ReadLabelStamp(int address = kControllerLabelStamp);

// --- the cache file ---

std::string LabelCacheFileName(int busAddress); // "LABELS_F%03u.INI"

// The file text ("\n" line ends): header with the stamp, 200 records of four
// lines, and "[FIN]" only when `complete` (a file without it is never taken as
// current). Control characters of a name are written as blanks, as a reader
// would take them, so that a name cannot break the file's lines.
std::string LabelCacheFileText(unsigned stamp, bool complete);
bool WriteLabelCacheFile(const std::string& path, unsigned stamp, bool complete);

// The stamp of a header line that begins "[INICIO ETIQUETA" (the number just after
// "timeStamp=", modulo 65536); empty for a foreign line.
std::optional<unsigned> ParseLabelCacheHeader(std::string_view line);

// Reads a cache file by position.
class LabelCacheFileReader {
public:
    bool Open(const std::string& path);   // false when the file cannot be read
    std::optional<unsigned> ReadHeader(); // the stamp, or empty for a foreign file
    // Fills the cache entries from the records; true when "[FIN]" follows the
    // 200th. A file that ends early leaves the entries read so far.
    bool ReadRecords();

private:
    bool NextLine(std::string& line);
    std::string text_;
    std::size_t next_ = 0;
};

// The next whole line of a text (without its "\n") from `pos` on; false at the end.
bool NextTextLine(const std::string& text, std::size_t& pos, std::string& line);
