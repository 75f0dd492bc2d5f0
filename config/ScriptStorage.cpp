/*
 * Builds and decodes the 160-byte header of a stored script, moves a cursor over the used storage
 * areas, and frames single records for the link. A transfer calls First once and Next between
 * records, header and data alike. Header fields are handled in one flat byte array, cut into
 * records last when writing and joined first when reading, so field offsets count from the
 * header's first byte. No state is kept beyond the caller's cursor.
 */
#include "config/ScriptStorage.h"

#include <algorithm>
#include <span>
#include <vector>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

// Where the header keeps the fields: record 6 holds areas 0 and 1 and the size,
// record 7 areas 2 and 3 and the time stamp, each area in six bytes.
constexpr std::size_t kAreaFields[4] = {96, 102, 112, 118};
// Byte 108 is 12 bytes into record 6, right after areas 0 and 1, so the size lies whole in one
// record and can be rewritten with a single write.
constexpr std::size_t kSizeField = 108;
constexpr std::size_t kStampField = 124;
constexpr std::size_t kFillFirst = 128; // records 8 and 9: 0xFF
constexpr std::size_t kNameBufferChars = 100;

using HeaderBytes = std::array<std::uint8_t, kScriptHeaderBytes>;

// High byte first: 0x1234 is stored as 0x12, 0x34. Bits above the sixteenth are dropped.
void PutWord(HeaderBytes& b, std::size_t at, int value) {
    b[at] = static_cast<std::uint8_t>(value >> 8);
    b[at + 1] = static_cast<std::uint8_t>(value);
}
void PutLong(HeaderBytes& b, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
int Word(const HeaderBytes& b, std::size_t at) {
    return b[at] << 8 | b[at + 1];
}
std::uint32_t Long(const HeaderBytes& b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | b[at + i];
    return value;
}

HeaderBytes Join(const std::array<ScriptRecord, kScriptHeaderRecords>& records) {
    HeaderBytes b{};
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy(records[r].begin(), records[r].end(), b.begin() + static_cast<std::ptrdiff_t>(r * 16));
    return b;
}

StorageArea StoredArea(const HeaderBytes& b, std::size_t at) {
    return {b[at] != 0, b[at + 1], Word(b, at + 2), Word(b, at + 4), 0};
}

} // namespace

bool ScriptCursor::First(const ScriptAreas& s) {
    for (; area < static_cast<int>(s.areas.size()); ++area) {
        const StorageArea& a = s.areas[static_cast<std::size_t>(area)];
        if (!a.used) continue;
        bank = a.bank;
        address = a.first;
        return true;
    }
    return false;
}

bool ScriptCursor::Next(const ScriptAreas& s) {
    address += kScriptRecordBytes;
    if (area >= 0 && area < static_cast<int>(s.areas.size()) &&
        address < s.areas[static_cast<std::size_t>(area)].end)
        return true;
    // First now searches from the following area and passes over unused ones. The end is
    // exclusive: in an area ending at 0x2000, the step from 0x1FF0 gives 0x2000, which is no
    // longer inside.
    ++area;
    return First(s);
}

std::string StoredScriptName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(name.substr(0, kScriptNameChars));
}

std::array<ScriptRecord, kScriptHeaderRecords>
ScriptHeaderRecords(const std::string& name, const ScriptAreas& s, std::uint32_t size, std::uint32_t stamp) {
    HeaderBytes b{};
    // The name in a field of blanks, ended by a zero; byte 95 is always 0.
    std::array<std::uint8_t, kNameBufferChars> field;
    // The blanks remain behind a short name: "AB" gives A, B, 0, then blanks up to byte 94 and the
    // zero at byte 95. A longer name is cut to 95 characters.
    field.fill(' ');
    field[kScriptNameChars] = 0;
    const std::size_t length = std::min(name.size(), kScriptNameChars);
    std::copy_n(name.begin(), length, field.begin());
    field[length] = 0;
    std::copy_n(field.begin(), kScriptNameChars + 1, b.begin());
    for (std::size_t i = 0; i < s.areas.size(); ++i) {
        const StorageArea& a = s.areas[i];
        const std::size_t at = kAreaFields[i];
        b[at] = a.used ? 1 : 0;
        b[at + 1] = static_cast<std::uint8_t>(a.bank);
        PutWord(b, at + 2, a.first);
        PutWord(b, at + 4, a.end);
    }
    PutLong(b, kSizeField, size);
    PutLong(b, kStampField, stamp);
    std::fill(b.begin() + kFillFirst, b.end(), std::uint8_t{0xFF});
    std::array<ScriptRecord, kScriptHeaderRecords> records{};
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(r * 16), 16, records[r].begin());
    return records;
}

ScriptHeader DecodeScriptHeader(const std::array<ScriptRecord, kScriptHeaderRecords>& records) {
    const HeaderBytes b = Join(records);
    ScriptHeader h;
    const auto* first = reinterpret_cast<const char*>(b.data());
    // The name ends at the first zero, or after 95 characters when there is none.
    h.name.assign(first, std::find(first, first + kScriptNameChars, '\0'));
    if (h.name.empty()) h.name = "INVALID FILE NAME";
    for (std::size_t i = 0; i < h.areas.size(); ++i)
        h.areas[i] = StoredArea(b, kAreaFields[i]);
    h.size = Long(b, kSizeField);
    h.stamp = Long(b, kStampField);
    return h;
}

int ScriptHeaderMismatches(const std::array<ScriptRecord, kScriptHeaderRecords>& records,
                           const ScriptAreas& s) {
    const HeaderBytes b = Join(records);
    int mismatches = b[0] == 0 ? 1 : 0;
    for (std::size_t i = 0; i < s.areas.size(); ++i) {
        const StorageArea stored = StoredArea(b, kAreaFields[i]);
        const StorageArea& now = s.areas[i];
        // Each comparison adds 1 when the values differ. The current values are masked to the
        // width the header stores; without that, a value too wide for its field would count as a
        // difference even with an unchanged map.
        mismatches += (stored.used != now.used) + (stored.bank != (now.bank & 0xFF)) +
                      (stored.first != (now.first & 0xFFFF)) + (stored.end != (now.end & 0xFFFF));
    }
    return mismatches;
}

std::string ScriptRecordWriteFrame(int bank, int address, const ScriptRecord& record) {
    return ExtMemoryWriteFrame(bank, address, std::span<const std::uint8_t>(record));
}

std::string ScriptRecordReadFrame(int bank, int address) {
    return TableReadFrame(kTableExtMemory, bank, address);
}

std::optional<ScriptRecord> ScriptRecordFromReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kScriptRecordBytes)) return std::nullopt;
    ScriptRecord record{};
    for (int i = 0; i < kScriptRecordBytes; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return record;
}

std::uint32_t ScriptTimeStamp(const LocalTime& t) {
    // Cuts a value to its bits so that it cannot spill into the neighbouring field.
    const auto field = [](int value, int bits, int shift) {
        return (static_cast<std::uint32_t>(value) & ((1u << bits) - 1)) << shift;
    };
    // Halving drops the lowest bit of the seconds: 31 is kept as 15 and shown later as 30.
    return field(t.year - 2000, 7, 25) | field(t.month, 4, 21) | field(t.day, 5, 16) | field(t.hour, 5, 11) |
           field(t.minute, 6, 5) | field(t.second / 2, 5, 0);
}

std::string ScriptTimeStampText(std::uint32_t s) {
    return Format("[%02d/%02d/%02d]-[%02d:%02d:%02d]", static_cast<int>(s >> 25),
                  static_cast<int>(s >> 21 & 0xF), static_cast<int>(s >> 16 & 0x1F),
                  static_cast<int>(s >> 11 & 0x1F), static_cast<int>(s >> 5 & 0x3F),
                  static_cast<int>((s & 0x1F) * 2));
}
