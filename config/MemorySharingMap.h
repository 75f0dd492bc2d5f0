#pragma once
// The memory-sharing map: nine bytes of the controller's EEPROM from 32250 on
// that tell it how three segments of its base memory are shared, and what the
// installed memories add. Pure functions: the decoding of the stored segment
// codes, the rule for the 200 alternate labels, the encoding of the map, the
// script storage areas and the texts the dialog shows.
//
// Map bytes: 0 validity (0xCD written by this program, 0xFF erased), 1 memory
// kind, 2 PLC placement, 3 memory and script flags, 4 PLC-1 high priority,
// 5 e-mail storage, 6..8 the use codes of segments 1..3.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int kMemoryMapAddress = 32250;
inline constexpr int kMemoryMapBytes = 9;
inline constexpr std::uint8_t kMapWritten = 0xCD;
inline constexpr std::uint8_t kMapErased = 0xFF;
using MemoryMap = std::array<std::uint8_t, kMemoryMapBytes>;

// Bits of the installed-memory byte (EEPROM 44) the map reads.
inline constexpr int kInstalledBase = 0x01;
inline constexpr int kInstalledBase64k = 0x02;
inline constexpr int kInstalledExpansion1 = 0x04;
inline constexpr int kInstalledExpansion2 = 0x10;
inline constexpr int kInstalledBank4 = 0x20;
inline constexpr int kInstalledNvram = 0x40;
inline constexpr int kInstalledBank5 = 0x80;

// The memories the dialog is told of (and learns: the 64K base).
struct MemoryFlags {
    bool base64k = false;    // the base EEPROM is 64 KB
    bool expansion1 = false; // first 128 KB EEPROM expansion
    bool expansion2 = false; // second 128 KB expansion of a dual-core controller
    bool nvram = false;      // 32 KB NVRAM expansion
    bool extra8k = false;    // bank 5: 8 KB more database memory
};

// The options of the three segment radio groups.
enum SegmentOption : int {
    kOptionTrends = 0,     // every segment
    kOptionScript = 1,     // every segment: script storage
    kOptionScript32k = 2,  // segment 1: 32 KB storage in the 128K expansion
    kOptionPlc3 = 2,       // segment 2: PLC-3 additional 400 instructions
    kOptionEmail = 2,      // segment 3: e-mail storage for GTWQP
    kOptionLabels = 3,     // segments 1 and 2: alternate +200 labels
    kOptionSms = 3,        // segment 3: SMS messages
    kOptionPlc2 = 4,       // segment 3: PLC-2 additional 400 instructions
    kOptionLabelsSeg3 = 5, // segment 3: alternate +200 labels
};
using SegmentOptions = std::array<int, 3>;

inline constexpr int kSmsControllerKind = 7;
inline constexpr float kFirmwareLabels = 2.76f; // the labels and the PLC-3 code 4

// What the map decoding needs to know of the controller.
struct ControllerTraits {
    bool dualCore = false; // the second 128 KB expansion
    bool nvram = false;
    int kind = 0; // GetControllerKind
    float firmware = 0;
};

// Step 6 of the opening: the segment codes of bytes 6..8 as options; `conflict`
// when a code cannot stand on this controller.
struct DecodedSegments {
    SegmentOptions options{};
    bool conflict = false;
};
DecodedSegments DecodeSegmentCodes(const MemoryMap& map, const ControllerTraits& controller);

// The 200 alternate labels in one segment only, and in none with the second
// expansion or the NVRAM; true when an option fell back to trends.
bool ResolveLabelConflicts(SegmentOptions& options, bool dualCore, bool nvram);

// The codes bytes 6..8 store for the options.
std::array<std::uint8_t, 3> SegmentCodes(const SegmentOptions& options, float firmware);

// The whole map to write: 0xCD, bytes 1..5 from the installed-memory byte read
// now, the codes.
MemoryMap EncodeMemoryMap(const SegmentOptions& options, int installedMemory, bool plc1HighPriority,
                          float firmware);

// Where the PLCs' programs find room, in the order the callers copy them:
// PLC-2 and PLC-3 in the base memory, in core 1, and the spare pair.
struct PlcPlacement {
    bool plc2InBase = false; // segment 3 holds PLC-2
    bool plc3InBase = false; // segment 2 holds PLC-3
    bool plc2InCore1 = false;
    bool plc3InCore1 = false;
    std::array<int, 6> Flags() const { return {plc2InBase, plc3InBase, plc2InCore1, plc3InCore1, 0, 0}; }
};
PlcPlacement PlacementOf(const SegmentOptions& options, const MemoryFlags& memories);

// The script storage: up to four areas, each in one bank of table 0x71.
struct StorageArea {
    bool used = false;
    int bank = 0;
    int first = 0;
    int end = 0; // exclusive
    int kb = 0;
    bool operator==(const StorageArea&) const = default;
};
struct ScriptAreas {
    std::array<StorageArea, 4> areas{};
    int totalKb = 0;
    std::string text; // "Total space for script storage: ..." or the "No space" text
};
ScriptAreas ComputeScriptAreas(const MemoryFlags& memories, const SegmentOptions& options);

// The information text of control 2580.
struct MemoryInfo {
    std::string model;
    int kind = 0;
    std::string ipAddress; // "No SPI bus" unless the kind has the gateway SPI bus
    float firmware = 0;
};
std::string MemoryInformationText(const MemoryInfo& info, const MemoryFlags& memories,
                                  const SegmentOptions& options, const PlcPlacement& placement, int scriptKb);
