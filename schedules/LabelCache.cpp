/*
 * Keeps the PC's table of point labels in step with a text file and reads the controller's label
 * stamp. The table is the global g_labelCache: the writer turns it into a stamped header and four
 * lines per label, and the reader fills it again by counting lines, so both must agree on the
 * layout. LabelCacheFileReader is used in the order Open, ReadHeader, ReadRecords, because the
 * position carries over from one call to the next. The loaded and complete flags are not touched
 * here and stay the callers' business.
 */
#include "schedules/LabelCache.h"

#include <algorithm>
#include <cstdio>

#include "link/SendAndWait.h"
#include "link/Tables.h"

namespace {

constexpr std::string_view kHeaderStart = "[INICIO ETIQUETA";
constexpr std::size_t kHeaderStampColumn = 29; // just after "[INICIO ETIQUETAS, timeStamp="
constexpr std::string_view kEndLine = "[FIN]";

// Bytes a line-based reader takes as blanks.
bool ShownAsBlank(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x80;
}

// A line that does not begin with a number reads as 0, which as a type means an empty entry.
unsigned ParseUnsigned(const std::string& line) {
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "%u", &value) != 1) return 0;
    return value;
}

} // namespace

void LabelCacheEntry::SetName(std::string_view text) {
    const std::size_t n = std::min(text.size(), kCachedNameChars);
    std::copy_n(text.begin(), n, name.begin());
    // Bytes after the terminator keep their old contents; Name() stops at the NUL, so a shorter
    // name does not show the tail of a longer one.
    name[n] = '\0';
}

void ClearLabelCache() {
    for (LabelCacheEntry& entry : g_labelCache) {
        entry.type = 0;
        entry.number = 0;
        entry.SetName(std::string(kLabelNameBytes, ' '));
    }
}

std::optional<unsigned> ReadLabelStamp(int address) {
    std::string reply;
    if (SendAndWait(EepromReadFrame(address), reply) != 0 || !ReplyHasBytes(reply, 2))
        return std::nullopt;
    // Low byte first: reply bytes 0x34 and 0x12 give 52 + 256 * 18 = 4660.
    return static_cast<unsigned>(HexToByte(ReplyByteOffset(0), reply) +
                                 256 * HexToByte(ReplyByteOffset(1), reply));
}

std::string LabelCacheFileName(int busAddress) {
    return Format("LABELS_F%03u.INI", static_cast<unsigned>(busAddress));
}

std::string LabelCacheFileText(unsigned stamp, bool complete) {
    std::string text = Format("[INICIO ETIQUETAS, timeStamp=%u] \n", stamp);
    for (int n = 1; n <= kLabelCount; ++n) {
        const LabelCacheEntry& entry = g_labelCache[static_cast<std::size_t>(n - 1)];
        std::string name(entry.Name());
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        text += Format("[ETIQUETA %d]\n%u\n%u\n", n, unsigned{entry.type}, unsigned{entry.number});
        text += name + "\n";
    }
    if (complete) text += std::string(kEndLine) + "\n";
    return text;
}

bool WriteLabelCacheFile(const std::string& path, unsigned stamp, bool complete) {
    return WriteTextFile(path, LabelCacheFileText(stamp, complete));
}

std::optional<unsigned> ParseLabelCacheHeader(std::string_view line) {
    // The number is taken from a fixed column, so a usable line has at least 30 characters.
    if (!line.starts_with(kHeaderStart) || line.size() <= kHeaderStampColumn) return std::nullopt;
    unsigned stamp = 0;
    const std::string rest(line.substr(kHeaderStampColumn));
    if (std::sscanf(rest.c_str(), "%u", &stamp) != 1) return std::nullopt;
    return stamp % 65536;
}

// The text "A\n\nB" gives "A", an empty line and "B", then false; a final "\n" adds no further
// line.
bool NextTextLine(const std::string& text, std::size_t& pos, std::string& line) {
    if (pos >= text.size()) return false;
    const std::size_t end = text.find('\n', pos);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    line.assign(text, pos, stop - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    return true;
}

bool LabelCacheFileReader::Open(const std::string& path) {
    next_ = 0;
    return ReadTextFile(path, text_, kLabelCacheLargest);
}

// Whole lines: a line longer than a reader's buffer still counts as one line, so
// the records after it keep their places.
bool LabelCacheFileReader::NextLine(std::string& line) {
    return NextTextLine(text_, next_, line);
}

std::optional<unsigned> LabelCacheFileReader::ReadHeader() {
    std::string line;
    if (!NextLine(line)) return std::nullopt;
    return ParseLabelCacheHeader(line);
}

bool LabelCacheFileReader::ReadRecords() {
    std::string recordLine, typeLine, numberLine, nameLine;
    for (LabelCacheEntry& entry : g_labelCache) {
        // The four lines are read before the entry is touched, so a record cut short leaves its
        // entry as it was. The title line is not checked.
        if (!NextLine(recordLine) || !NextLine(typeLine) || !NextLine(numberLine) || !NextLine(nameLine))
            return false;
        entry.type = static_cast<std::uint8_t>(ParseUnsigned(typeLine));
        entry.number = static_cast<std::uint8_t>(ParseUnsigned(numberLine));
        std::string name = nameLine.substr(0, kCachedNameChars);
        name.resize(kCachedNameChars, ' ');
        for (char& c : name)
            if (ShownAsBlank(c)) c = ' ';
        entry.SetName(name);
    }
    std::string last;
    return NextLine(last) && std::string_view(last).starts_with(kEndLine);
}
