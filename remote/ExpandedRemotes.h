#pragma once
// What the dialogs of the expanded remote points (RMT-51..255, RES_FLT-41..255)
// share on the wire: where each point's 4-byte mapping record lives in the
// dual-core bank 3 or the NVRAM bank 4 of table 0x71, the frames that read,
// write and clear those records, the active counts a compiler-written section
// header carries, and the label-cache stamp through which the second core learns
// that labels changed. Pure functions; the dialogs glue them to the controller.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ExpandedKind { Rmt, ResFlt };
// Where the mapping is kept: 1 the 32K NVRAM (bank 4), 2 the second core (bank 3).
enum class ExpandedStore { Nvram = 1, DualCore = 2 };

inline constexpr int kExpandedFirstRmt = 51;
inline constexpr int kExpandedLastPoint = 255;
inline constexpr int kDualCoreFirstResFlt = 41;
inline constexpr int kNvramFirstResFlt = 51;
inline constexpr int kExpandedRecordBytes = 4;
inline constexpr int kClearFrameBytes = 16;

// "RMT" or "RES_FLT"; the object type of its live value (AO or AI); its label type.
const char* ExpandedKindName(ExpandedKind kind);
int ExpandedObjectType(ExpandedKind kind);
int ExpandedLabelType(ExpandedKind kind);

int ExpandedBank(ExpandedStore store);
// The first point of a kind whose record the store keeps: RES_FLT-41 in the dual
// core, RES_FLT-51 in the NVRAM, RMT-51 in both.
int ExpandedFirstPoint(ExpandedStore store, ExpandedKind kind);
// The address of point n's record: dual core RMT 30000 + 4 (n - 51), RES_FLT
// 31000 + 4 (n - 41); NVRAM RMT 4n - 194, RES_FLT 4n + 806.
int ExpandedRecordAddress(ExpandedStore store, ExpandedKind kind, int n);

using ExpandedRecord = std::array<std::uint8_t, kExpandedRecordBytes>;
std::string ExpandedRecordReadFrame(ExpandedStore store, ExpandedKind kind, int n);
// The counted write of the four record bytes.
std::string ExpandedRecordWriteFrame(ExpandedStore store, ExpandedKind kind, int n, const ExpandedRecord& record);
// The record bytes of an accepted read (data bytes 0..3); empty when the reply is short.
std::optional<ExpandedRecord> DecodeExpandedRecord(const std::string& reply);

// A mapping as the dialogs' fields hold it.
struct ExpandedMapping {
    int address = 0;   // 0..254
    int typeIndex = 0; // 0..9
    int number = 1;    // 1..255
    bool operator==(const ExpandedMapping&) const = default;
};

// The four lines of a point's record in a section file: its record line, the
// address, the type list index and the object number.
std::vector<std::string> ExpandedSectionLines(const std::string& recordLine, const ExpandedMapping& mapping);

// --- clearing a whole range ---

// One frame of a clear: 16 bytes from the first record on, and a shorter last
// frame that ends with the range's last record, so nothing past RMT-255 or
// RES_FLT-255 is touched.
struct ClearWrite {
    int address = 0;
    int bytes = 0;
    int firstPoint = 0; // the point whose record the frame begins with
    bool operator==(const ClearWrite&) const = default;
};
std::vector<ClearWrite> ClearPlan(ExpandedStore store, ExpandedKind kind);
// The frame of one clear write: zeros, or the NVRAM erase's records 01 00 00 00
// (address 1, NULL, object 1).
std::string ClearFrame(ExpandedStore store, const ClearWrite& write, bool eraseRecords);

// --- the active counts of a compiler-written header ---

// The two counts after a ">" of a section header ("> %d, %d // active RMT_X,
// RMT_X_RF"); the first ">" followed by two numbers.
struct ActiveCounts {
    int first = 0;
    int second = 0;
    bool operator==(const ActiveCounts&) const = default;
};
std::optional<ActiveCounts> HeaderActiveCounts(std::string_view header);

// Records of the section files that list RMT-51..255, then RES_FLT-51..255.
inline constexpr int kFrom51Records = 410;
inline constexpr int kFrom51RmtRecords = 205;
ExpandedKind From51RecordKind(int record);
int From51PointOfRecord(int record);
std::string From51RecordName(int record); // "RMT-51", "RES_FLT-51"

// Which records of a section file a restore writes to the controller.
enum class ExpandedSection {
    DualCore,       // "REMOTE_DUAL_CORE.INI"
    Nvram,          // "REMOTE_EXPANDIDOS.INI"
    ModbusExpanded, // "REMOTE_MB_DUAL_CORE.INI"
};
inline constexpr int kRestoreAllLimit = 205;
struct RestoreLimit {
    int limit = kRestoreAllLimit;
    // The NVRAM section marks RMT-(51 + first) and RES_FLT-(51 + second) as the
    // last points to poll; set only when the header gave valid counts.
    std::optional<ActiveCounts> markers;
    bool operator==(const RestoreLimit&) const = default;
};
RestoreLimit HeaderRestoreLimit(ExpandedSection section, std::string_view header);
// Whether point n of a kind is written to the controller.
bool RestoresPoint(ExpandedSection section, const RestoreLimit& limit, ExpandedKind kind, int n);
// Whether point n is written as the NVRAM's last-point marker (NULL, address 0).
bool IsLastPointMarker(const RestoreLimit& limit, ExpandedKind kind, int n);

// --- the label-cache stamp, table 0x75 sub 8 address 80 ---

// Day, hour, minute and second of the last label save, then a 32-bit change map
// in which bit b (byte 4 + b / 8, bit b mod 8) stands for slots 16b..16b+15.
struct LabelStamp {
    std::array<std::uint8_t, 8> bytes{};
    bool operator==(const LabelStamp&) const = default;
};
std::string LabelStampReadFrame();
// The eight bytes as they are, without a byte count (table 0x75 takes none).
std::string LabelStampWriteFrame(const LabelStamp& stamp);
std::optional<LabelStamp> DecodeLabelStamp(const std::string& reply);
void MarkStampSlot(LabelStamp& stamp, int slot); // slots outside 0..511 change nothing
void MarkStampAll(LabelStamp& stamp);            // all four change bytes 0xFF
void SetStampTime(LabelStamp& stamp, int day, int hour, int minute, int second);
// "[%d,%d,%d,%d] %02X-%02X-%02X-%02X"
std::string LabelStampText(const LabelStamp& stamp);
