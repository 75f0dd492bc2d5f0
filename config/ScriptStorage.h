#pragma once
// The controller's script storage: the storage areas of the memory-sharing map
// taken in order as one stream of 16-byte records (table 0x71, by bank and
// address), ten header records (the file's name, the areas, its size and time
// stamp) and then the file's bytes. Pure functions and the record cursor; the
// transfers themselves are CMemorySharing's (MemorySharingTransfer.cpp).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/MemorySharingMap.h"
#include "platform/io/Clock.h"

inline constexpr int kScriptRecordBytes = 16;
inline constexpr int kScriptHeaderRecords = 10;
inline constexpr int kScriptHeaderBytes = kScriptRecordBytes * kScriptHeaderRecords; // 160
inline constexpr std::size_t kScriptNameChars = 95;
using ScriptRecord = std::array<std::uint8_t, kScriptRecordBytes>;

// The record cursor: the area it is in, and the bank and address of the record.
struct ScriptCursor {
    int area = 0;
    int bank = 0;
    int address = 0;

    // From the current area upwards, the first used one; false when none is left
    // (the area then stays where the search ended).
    bool First(const ScriptAreas& areas);
    // The next record: 16 bytes on, or the first record of the next used area.
    bool Next(const ScriptAreas& areas);
};

// What the header says of the stored file.
struct ScriptHeader {
    std::string name;                 // at most 95 characters, no folder
    std::array<StorageArea, 4> areas; // used, bank, first, end (kb is not stored)
    std::uint32_t size = 0;
    std::uint32_t stamp = 0;
};

// The name part of a path, after its last backslash or slash, cut to 95 characters.
std::string StoredScriptName(std::string_view path);
// Records 0..9 of a header. The areas' used, bank, first and end fields come
// from `areas`.
std::array<ScriptRecord, kScriptHeaderRecords> ScriptHeaderRecords(const std::string& name,
                                                                   const ScriptAreas& areas,
                                                                   std::uint32_t size, std::uint32_t stamp);
// The header decoded from records 0..9; an empty name reads "INVALID FILE NAME".
ScriptHeader DecodeScriptHeader(const std::array<ScriptRecord, kScriptHeaderRecords>& records);
// Stored area fields that differ from the areas computed now, plus one for an
// empty name.
int ScriptHeaderMismatches(const std::array<ScriptRecord, kScriptHeaderRecords>& records,
                           const ScriptAreas& areas);

// The write of one record, and its read.
std::string ScriptRecordWriteFrame(int bank, int address, const ScriptRecord& record);
std::string ScriptRecordReadFrame(int bank, int address);
// The sixteen bytes of an accepted read; nothing when the reply is short.
std::optional<ScriptRecord> ScriptRecordFromReply(const std::string& reply);

// The time stamp: year - 2000 in bits 25..31, month 21..24, day 16..20, hour
// 11..15, minute 5..10, seconds / 2 in 0..4.
std::uint32_t ScriptTimeStamp(const LocalTime& time);
// "[yy/mm/dd]-[hh:mm:ss]", the seconds even.
std::string ScriptTimeStampText(std::uint32_t stamp);
