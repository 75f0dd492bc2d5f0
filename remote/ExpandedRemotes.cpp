/*
 * Turns expanded points into memory addresses, frames and file lines, and decodes the replies.
 * Store and kind select a bank, a first point and a base address; the single-record frames and the
 * clearing plan both build on that address. A second group reads the active counts out of a
 * section header and decides from them which points a restore writes. The last group edits the
 * label stamp, which a caller reads, decodes, marks and writes back whole. The functions build or
 * interpret data and send nothing themselves.
 */
#include "remote/ExpandedRemotes.h"

#include <algorithm>
#include <cstdio>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kDualCoreRmtBase = 30000;
constexpr int kDualCoreResFltBase = 31000;
constexpr int kNvramRmtBase = 10;
constexpr int kNvramResFltBase = 1010;
constexpr int kStampSub = 8;
constexpr int kStampAddress = 80;
constexpr int kStampMapByte = 4;
constexpr int kSlotsPerStampBit = 16;
constexpr std::size_t kHeaderScanned = 255;

} // namespace

const char* ExpandedKindName(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? "RMT" : "RES_FLT";
}

// Not interchangeable with ExpandedLabelType, which returns different constants for the same
// kinds.
int ExpandedObjectType(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? kObjAO : kObjAI;
}

int ExpandedLabelType(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? kObjRemote : kObjResFlt;
}

int ExpandedBank(ExpandedStore store) {
    return store == ExpandedStore::DualCore ? kBankDualCoreRemotes : kBankNvramRemotes;
}

int ExpandedFirstPoint(ExpandedStore store, ExpandedKind kind) {
    if (kind == ExpandedKind::Rmt) return kExpandedFirstRmt;
    return store == ExpandedStore::DualCore ? kDualCoreFirstResFlt : kNvramFirstResFlt;
}

// Records lie back to back from the range's first point, so RMT-53 in the second core sits two
// records past 30000 when the range starts at 51. The point is not range-checked: one below the
// first gives an address under the base.
int ExpandedRecordAddress(ExpandedStore store, ExpandedKind kind, int n) {
    const bool rmt = kind == ExpandedKind::Rmt;
    const int base = store == ExpandedStore::DualCore ? (rmt ? kDualCoreRmtBase : kDualCoreResFltBase)
                                                      : (rmt ? kNvramRmtBase : kNvramResFltBase);
    return base + kExpandedRecordBytes * (n - ExpandedFirstPoint(store, kind));
}

std::string ExpandedRecordReadFrame(ExpandedStore store, ExpandedKind kind, int n) {
    return TableReadFrame(kTableExtMemory, ExpandedBank(store), ExpandedRecordAddress(store, kind, n));
}

std::string ExpandedRecordWriteFrame(ExpandedStore store, ExpandedKind kind, int n, const ExpandedRecord& record) {
    return ExtMemoryWriteFrame(ExpandedBank(store), ExpandedRecordAddress(store, kind, n), record);
}

std::optional<ExpandedRecord> DecodeExpandedRecord(const std::string& reply) {
    // The length is checked before any byte is decoded, so a short reply yields nullopt instead of
    // a partly filled record.
    if (!ReplyHasBytes(reply, kExpandedRecordBytes)) return std::nullopt;
    ExpandedRecord record{};
    for (int i = 0; i < kExpandedRecordBytes; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return record;
}

// --- clearing a whole range ---

std::vector<ClearWrite> ClearPlan(ExpandedStore store, ExpandedKind kind) {
    const int first = ExpandedFirstPoint(store, kind);
    const int start = ExpandedRecordAddress(store, kind, first);
    // One past the last record, so point kExpandedLastPoint is cleared too.
    const int end = ExpandedRecordAddress(store, kind, kExpandedLastPoint) + kExpandedRecordBytes;
    std::vector<ClearWrite> plan;
    for (int address = start; address < end; address += kClearFrameBytes) {
        // The final frame is cut to what is left, so the clearing never runs past the range.
        const int bytes = std::min(kClearFrameBytes, end - address);
        // The third value is the point whose record holds the frame's first byte.
        plan.push_back({address, bytes, first + (address - start) / kExpandedRecordBytes});
    }
    return plan;
}

// Without eraseRecords the block is all zeros; with it, each record gets 1 in its first byte and
// zeros in the rest. The marking counts from the start of the block, so every write must begin on
// a record boundary, which requires kClearFrameBytes to be a multiple of kExpandedRecordBytes.
std::string ClearFrame(ExpandedStore store, const ClearWrite& write, bool eraseRecords) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(write.bytes), 0);
    if (eraseRecords)
        for (std::size_t i = 0; i < data.size(); i += kExpandedRecordBytes)
            data[i] = 1;
    return ExtMemoryWriteFrame(ExpandedBank(store), write.address, data);
}

// --- the active counts of a compiler-written header ---

namespace {

std::optional<ActiveCounts> CountsAt(std::string_view header, std::size_t mark) {
    // Copied into a string because sscanf needs a terminating zero, which a string_view does not
    // guarantee.
    const std::string after(header.substr(mark + 1));
    ActiveCounts counts;
    // Spaces may precede either number but not the comma: "> 40, 12" gives 40 and 12, while "> 40
    // ,12" is refused.
    if (std::sscanf(after.c_str(), "%d, %d", &counts.first, &counts.second) != 2) return std::nullopt;
    return counts;
}

bool InRange(int value) {
    return value >= 0 && value <= kRestoreAllLimit;
}

} // namespace

// Only the first ">" within the scanned length counts; if no pair follows it, the result is
// nullopt even when a later one would fit.
std::optional<ActiveCounts> HeaderActiveCounts(std::string_view header) {
    header = header.substr(0, std::min(header.size(), kHeaderScanned));
    const std::size_t mark = header.find('>');
    if (mark == std::string_view::npos) return std::nullopt;
    return CountsAt(header, mark);
}

// When no usable pair is found, the result keeps the defaults of RestoreLimit. Only the NVRAM
// section fills in markers.
RestoreLimit HeaderRestoreLimit(ExpandedSection section, std::string_view header) {
    header = header.substr(0, std::min(header.size(), kHeaderScanned));
    RestoreLimit result;
    if (section == ExpandedSection::ModbusExpanded) {
        // The first pair that fits wins; a ">" inside a comment does not hide a later one.
        for (std::size_t mark = header.find('>'); mark != std::string_view::npos; mark = header.find('>', mark + 1))
            if (const std::optional<ActiveCounts> c = CountsAt(header, mark);
                c && c->first <= kRestoreAllLimit && InRange(c->second)) {
                result.limit = std::max(c->first, c->second);
                return result;
            }
        return result;
    }
    const std::optional<ActiveCounts> c = HeaderActiveCounts(header);
    if (!c) return result;
    if (section == ExpandedSection::DualCore) {
        // The RES_FLT count starts at RES_FLT-41, ten points below RMT-51's.
        if (InRange(c->first) && InRange(c->second + 10)) result.limit = std::max(c->first, c->second + 10);
        return result;
    }
    if (InRange(c->first) && InRange(c->second)) {
        // One limit serves both kinds, so the larger count wins: 12 and 30 give 30. The separate
        // counts stay in markers, because each kind has its own last-point marker.
        result.limit = std::max(c->first, c->second);
        result.markers = c;
    }
    return result;
}

bool RestoresPoint(ExpandedSection section, const RestoreLimit& limit, ExpandedKind kind, int n) {
    switch (section) {
    case ExpandedSection::DualCore:
        // Both branches come to n <= limit + 50, so a limit of 25 lets either kind through up to
        // point 75.
        return kind == ExpandedKind::Rmt ? n - 50 <= limit.limit : n - 40 <= limit.limit + 10;
    case ExpandedSection::Nvram:
        // The extra point admits the marker that follows the last active one: with counts 12 and
        // 30, RES_FLT-81 still passes.
        return n - 50 <= limit.limit + 1;
    case ExpandedSection::ModbusExpanded:
        return n - 50 <= limit.limit;
    }
    return false;
}

// The marker is the point right after the active ones, counted from kExpandedFirstRmt for both
// kinds. With 51 as that first point, a count of 12 puts it at 63. Without markers no point
// qualifies.
bool IsLastPointMarker(const RestoreLimit& limit, ExpandedKind kind, int n) {
    if (!limit.markers) return false;
    const int count = kind == ExpandedKind::Rmt ? limit.markers->first : limit.markers->second;
    return n == kExpandedFirstRmt + count;
}

std::vector<std::string> ExpandedSectionLines(const std::string& recordLine, const ExpandedMapping& m) {
    return {recordLine, Format("%d", m.address), Format("%d", m.typeIndex), Format("%d", m.number)};
}

ExpandedKind From51RecordKind(int record) {
    return record <= kFrom51RmtRecords ? ExpandedKind::Rmt : ExpandedKind::ResFlt;
}

// Records count from 1, RMT first; numbering restarts at 51 for RES_FLT, so record 1 and record
// kFrom51RmtRecords + 1 both give point 51.
int From51PointOfRecord(int record) {
    return record <= kFrom51RmtRecords ? record + 50 : record - kFrom51RmtRecords + 50;
}

std::string From51RecordName(int record) {
    return std::string(ExpandedKindName(From51RecordKind(record))) + "-" + std::to_string(From51PointOfRecord(record));
}

// --- the label-cache stamp ---

std::string LabelStampReadFrame() {
    return TableReadFrame(kTableDualCoreLink, kStampSub, kStampAddress);
}

std::string LabelStampWriteFrame(const LabelStamp& stamp) {
    return TableWriteFrame(kTableDualCoreLink, kStampSub, kStampAddress, stamp.bytes);
}

std::optional<LabelStamp> DecodeLabelStamp(const std::string& reply) {
    LabelStamp stamp;
    if (!ReplyHasBytes(reply, static_cast<int>(stamp.bytes.size()))) return std::nullopt;
    for (std::size_t i = 0; i < stamp.bytes.size(); ++i)
        stamp.bytes[i] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(static_cast<int>(i)), reply));
    return stamp;
}

// Each bit covers 16 slots counted from 0: slot 200 is bit 12, which is mask 0x10 in byte 5. The
// bit is ORed in, so marks already in the stamp survive; slots outside 0..511 are ignored.
void MarkStampSlot(LabelStamp& stamp, int slot) {
    if (slot < 0 || slot >= kSlotsPerStampBit * 32) return;
    const int bit = slot / kSlotsPerStampBit;
    stamp.bytes[static_cast<std::size_t>(kStampMapByte + bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

// Starts after the four time bytes, which keep their values.
void MarkStampAll(LabelStamp& stamp) {
    for (std::size_t i = kStampMapByte; i < stamp.bytes.size(); ++i)
        stamp.bytes[i] = 0xFF;
}

// Fills the bytes ahead of the change map and leaves the map alone, so it can come before or after
// the marking.
void SetStampTime(LabelStamp& stamp, int day, int hour, int minute, int second) {
    stamp.bytes[0] = static_cast<std::uint8_t>(day);
    stamp.bytes[1] = static_cast<std::uint8_t>(hour);
    stamp.bytes[2] = static_cast<std::uint8_t>(minute);
    stamp.bytes[3] = static_cast<std::uint8_t>(second);
}

std::string LabelStampText(const LabelStamp& stamp) {
    const auto& b = stamp.bytes;
    char text[64];
    std::snprintf(text, sizeof text, "[%d,%d,%d,%d] %02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                  b[7]);
    return text;
}
