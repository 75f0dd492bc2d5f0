#pragma once
// The device's vocabulary: object types and commands, table ids and their
// sub-bytes, the EEPROM system bytes the program interprets, and builders for the
// frames every feature sends. Callers name a table or a command from here and
// never write its number; each builder returns a finished template for
// SendAndWait (address "aa"/"nn" or printed, checksum "cc").

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "link/Frame.h"

// Database object types (one hexadecimal digit in the object commands).
enum ObjectType : int {
    kObjNone = 0,
    kObjAI = 1,
    kObjBI = 2,
    kObjAO = 3,
    kObjBO = 4,
    kObjADF = 5,
    kObjADI = 6,
    kObjADB = 7,
    kObjResBit = 8,
    kObjResFlt = 9,
    kObjTimer = 10,
    kObjRemote = 11,
    kObjKByte = 12,    // a constant: the number is the value, no traffic
    kObjRawTable = 14, // raw table access
};

// Object commands: the command text is followed by the type digit.
inline constexpr const char* kCmdObjectQuery = "1";
inline constexpr const char* kCmdObjectWrite = "2";
inline constexpr const char* kCmdObjectOverride = "72";
inline constexpr const char* kCmdObjectRelease = "73";
// Sub-codes of the object query.
inline constexpr int kQueryValue = 0x02;
inline constexpr int kQueryRaw = 0x05;
inline constexpr int kQueryRange = 15;       // range of the expanded points
inline constexpr int kQueryRangeNumber = 50; // the object number the range query names

// Table ids of the "1E" (read) and "2E" (write) commands.
inline constexpr int kTablePlcProgram = 0x64;
inline constexpr int kTableGatewayValues = 0x64; // the gateway database: the kind as sub-byte, the number as address
inline constexpr int kTableSchedules = 0x66;
inline constexpr int kTableTrends = 0x67;
inline constexpr int kTableLabels = 0x68;
inline constexpr int kTableLogicBlocks = 0x69; // sub-byte is the read kind; the PLC is in the address
inline constexpr int kTableEventLog = 0x6A;
inline constexpr int kTableEeprom = 0x6B; // system bytes, addressed by byte index
inline constexpr int kTableResBits = 0x6C;
inline constexpr int kTableHolidays = 0x6E;
inline constexpr int kTableRam = 0x6F; // RAM objects and commands, by sub-byte
inline constexpr int kTableWireless = 0x70;
inline constexpr int kTableExtMemory = 0x71; // extended memory, by bank; counted writes
inline constexpr int kTableAccess = 0x72;    // access state; takes the unlock write
inline constexpr int kTableIdentity = 0x73;  // identity record; run and stop commands
inline constexpr int kTableWebServerIp = 0x74;
inline constexpr int kTableDualCoreLink = 0x75;
inline constexpr int kTableLcd = 0x76;
inline constexpr int kTableFirmware = 0x77; // exact firmware version
inline constexpr int kTableGatewayEmailEcho = 0x78;
inline constexpr int kTablePortStats = 0x79; // pages 0..3 as the sub-byte
inline constexpr int kTableCosInit = 0x7A;   // change-of-state report set-up (Metasys test)
inline constexpr int kTableMultiBlock = 0x7B;
inline constexpr int kTableTrendSamples = 0x7C;
inline constexpr int kTablePowerTrend = 0xC8;
inline constexpr int kTableGatewayIpInfo = 0xC8; // the same id at the gateway: its DHCP flag, address, mask, gateway
inline constexpr int kTableBacnetFirst = 0xCE; // BACnet discovery, objects, priorities, units
inline constexpr int kTableBacnetLast = 0xDF;
inline constexpr int kTableIpSockets = 0xE6;
inline constexpr int kTableIpPointsFirst = 0xE8; // 0xE8, 0xE9, 0xEA: IP client points
inline constexpr int kTableIpPointsLast = 0xEA;
inline constexpr int kTableGatewayUsbDelete = 0xEC;

// Sub-bytes of the label table.
inline constexpr int kLabelReindex = 0xC7; // a write with it makes the controller re-index

// Sub-bytes of the RAM table 0x6F.
inline constexpr int kRamStatusBits1 = 1;
inline constexpr int kRamStatusBits2 = 2;
inline constexpr int kRamResBitGroups = 3;
inline constexpr int kRamRemoteRecord = 4;
inline constexpr int kRamRemoteValues = 5;
inline constexpr int kRamBoStatus = 6;
inline constexpr int kRamClock = 7;
inline constexpr int kRamDst = 8;
inline constexpr int kRamModbusRemote = 10;
inline constexpr int kRamSms = 12;
inline constexpr int kRamLimits1 = 13;
inline constexpr int kRamBootloader = 13; // a read at address 0 puts the controller into bootloader mode
inline constexpr int kRamLimits2 = 14;
inline constexpr int kRamCommit = 15;
inline constexpr int kClearLabelTable = 0x0008; // a commit write without data: empties the label table
inline constexpr int kRamHighestRemote = 16;
inline constexpr int kRamBoPriorities = 17;
inline constexpr int kRamModbusRemote2 = 18;
inline constexpr int kRamModbusRemote3 = 19;
inline constexpr int kRamGatewaySlaveStatistics = 100; // the gateway's poll statistics of one slave
inline constexpr int kRamGatewayStatisticsReset = 101; // a port's statistics reset (address 1 or 2)
inline constexpr int kRamGatewayCommand = 102;         // write, override or release one database point
inline constexpr int kRamGatewayTasks1 = 103;          // task statistics, twelve words each
inline constexpr int kRamGatewayTasks2 = 104;
inline constexpr int kRamSpiBridgeCache = 105;
inline constexpr int kRamGatewayLabelCache = 106;
inline constexpr int kRamDiagnosticsFirst = 107; // 107..110
inline constexpr int kRamDiagnosticsLast = 110;
inline constexpr int kRamIpRemoteValue = 111;

// Sub-bytes of the logic-block table 0x69 (reads; a write uses 0). The address
// is the PLC index (0..2) times kLogicPlcStride plus the zero-based block index.
inline constexpr int kLogicDefinition = 0; // type and p1..p9
inline constexpr int kLogicLive = 1;       // the definition, operand flags and values, PLC activity
inline constexpr int kLogicResults = 2;    // type, bit result and float result
inline constexpr int kLogicPlcStride = 0x1000;

// Banks of the extended memory table 0x71.
inline constexpr int kBankSystem = 0; // system and gateway words; same addresses as 0x6B
inline constexpr int kBankExtendedTrends = 1;
inline constexpr int kBankDualCoreRemotes = 3; // also COM3
inline constexpr int kBankNvramRemotes = 4;

// Data of the identity table's run and stop commands.
inline constexpr int kIdentityRun = 0xA5;
inline constexpr int kIdentityStop = 0x5A;

// Port statistics: this address in place of 0 clears the controller's counters.
inline constexpr int kPortStatsClear = 100;
inline constexpr int kPortStatsPages = 4; // pages 0..3 as the sub-byte

// EEPROM system bytes (table 0x6B) that the program interprets.
inline constexpr int kEepromIdentity = 0; // identity and protocols
inline constexpr int kEepromUserLcd = 32;
inline constexpr int kEepromLabelStamp = 33;      // label time stamp, low byte; 34 high byte
inline constexpr int kEepromInstalledMemory = 44; // fitted memories and option bits
inline constexpr int kEepromPasswords = 60;       // three 8-byte level passwords, 60..83
inline constexpr int kEepromPowerOnLevel = 84;
inline constexpr int kEepromAccessMinutes = 85;
inline constexpr int kEepromIpClientFirst = 31630; // 31630..31634 IP client settings
inline constexpr int kEepromIpClientLast = 31634;
inline constexpr int kEepromIpClientMore = 31960;
inline constexpr int kEepromExpandedRemotes = 32120; // holds "d" while the expanded points are enabled
inline constexpr int kEepromBoOverrideLock = 32123;  // 0x00 locked, 0xFF free (BO 1..8)
inline constexpr int kEepromMemorySharing = 32250;

// Bits of the installed-memory byte.
inline constexpr int kMemBase = 0x01;
inline constexpr int kMemBase64k = 0x03;
inline constexpr int kMemBank1A = 0x04;
inline constexpr int kMemBank1B = 0x08;
inline constexpr int kMemBank2A = 0x10;
inline constexpr int kMemBank2B = 0x20;
inline constexpr int kMemNvram32k = 0x40;
inline constexpr int kMemNvram8k = 0x80;
inline constexpr int kMemExtendedTrends = 0x0C;

inline constexpr char kExpandedRemotesMark = 'd';

namespace tables_detail {
inline std::string Print(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}
inline void AppendHexByte(std::string& frame, int value) {
    frame += Print("%02X", value & 0xFF);
}
} // namespace tables_detail

// ">aa1E" table sub address "cc\r".
inline std::string TableReadFrame(int table, int sub, int address) {
    return tables_detail::Print(">aa1E%02X%02X%04Xcc\r", table & 0xFF, sub & 0xFF, address & 0xFFFF);
}

// The read that adds a length (or selector) byte before the checksum.
inline std::string TableReadFrame(int table, int sub, int address, int length) {
    return tables_detail::Print(">aa1E%02X%02X%04X%02Xcc\r", table & 0xFF, sub & 0xFF, address & 0xFFFF,
                                length & 0xFF);
}

// ">aa2E" table sub address and the data bytes.
inline std::string TableWriteFrame(int table, int sub, int address, std::span<const std::uint8_t> data) {
    std::string frame = tables_detail::Print(">aa2E%02X%02X%04X", table & 0xFF, sub & 0xFF, address & 0xFFFF);
    for (std::uint8_t byte : data)
        tables_detail::AppendHexByte(frame, byte);
    return frame + "cc\r";
}

// One EEPROM system byte.
inline std::string EepromReadFrame(int address) {
    return TableReadFrame(kTableEeprom, 0, address);
}
inline std::string EepromWriteFrame(int address, int value) {
    const std::uint8_t byte = static_cast<std::uint8_t>(value);
    return TableWriteFrame(kTableEeprom, 0, address, std::span<const std::uint8_t>(&byte, 1));
}

// Extended memory writes carry the byte count before the data.
inline std::string ExtMemoryWriteFrame(int bank, int address, std::span<const std::uint8_t> data) {
    std::string frame = tables_detail::Print(">aa2E%02X%02X%04X%02X", kTableExtMemory, bank & 0xFF,
                                             address & 0xFFFF, static_cast<int>(data.size()) & 0xFF);
    for (std::uint8_t byte : data)
        tables_detail::AppendHexByte(frame, byte);
    return frame + "cc\r";
}

// Object commands, with the address printed as the object helpers send them.
inline std::string ObjectQueryFrame(int busAddress, int type, int number, int subCode = kQueryValue) {
    return tables_detail::Print(">%02X1%X%02X%02Xcc\r", busAddress & 0xFF, type & 0xF, number & 0xFF,
                                subCode & 0xFF);
}
// The RES_BIT register: table 0x6C with the number as sub-byte and address.
inline std::string ResBitReadFrame(int busAddress, int number) {
    return tables_detail::Print(">%02X1E%02X%02X%04Xcc\r", busAddress & 0xFF, kTableResBits, number & 0xFF,
                                number & 0xFFFF);
}
// Placeholder data ("FF..." of the value's width) is overwritten by the caller
// with ByteToHex, WordToHex or FloatToHex at kObjectDataOffset (write) or
// kOverrideDataOffset (override).
inline constexpr std::size_t kObjectDataOffset = 7;
inline constexpr std::size_t kOverrideDataOffset = 9;
inline std::string ObjectWriteFrame(int busAddress, int type, int number, int dataDigits) {
    return tables_detail::Print(">%02X2%X%02X", busAddress & 0xFF, type & 0xF, number & 0xFF) +
           std::string(static_cast<std::size_t>(dataDigits), 'F') + "cc\r";
}
inline std::string ObjectOverrideFrame(int busAddress, int type, int number, int dataDigits) {
    return tables_detail::Print(">%02X72%02X%02X", busAddress & 0xFF, type & 0xFF, number & 0xFF) +
           std::string(static_cast<std::size_t>(dataDigits), 'F') + "cc\r";
}
inline std::string ObjectReleaseFrame(int busAddress, int type, int number) {
    return tables_detail::Print(">%02X73%02X%02Xcc\r", busAddress & 0xFF, type & 0xFF, number & 0xFF);
}

// Frames outside the table and object commands.
inline std::string IdentifyFrame() {
    return ">aa09cc\r";
}
// The identify's reply carries at least the model text, the days in service and the supply.
inline constexpr int kIdentifyReplyBytes = 12;
inline std::string CommandFFrame() {
    return ">nnFcc\r"; // a short query every controller answers
}
inline constexpr const char* kCommandFAddress255 = ">FFFD2\r"; // already finished, for the IP thread
inline std::string RestartFrame() {
    return ">nn0800cc\r";
}
inline std::string CosTestFrame(bool acknowledged) {
    return acknowledged ? ">aa05cc\r" : ">aa04cc\r"; // Metasys change-of-state test
}
inline std::string LedModuleTestFrame(int pattern1, int pattern2) {
    return tables_detail::Print(">aa2700%02X%02X00cc\r", pattern1 & 0xFF, pattern2 & 0xFF);
}
inline std::string LedModuleAddressFrame(int field1, int field2) {
    return tables_detail::Print(">aa2701%02X%02X00cc\r", field1 & 0xFF, field2 & 0xFF);
}

// Set the clock: year as four digits, then month, day, weekday (1 = Sunday), hour,
// minute, second as two digits each, written over the template's letters.
struct ClockFields {
    int year = 2000;
    int month = 1;
    int day = 1;
    int weekday = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
inline std::string SetClockFrame(const ClockFields& t) {
    std::string frame = ">nn00yyyymmddwwhhmmsscc\r";
    PutHexWord(t.year, 5, frame);
    PutHexByte(t.month, 9, frame);
    PutHexByte(t.day, 11, frame);
    PutHexByte(t.weekday, 13, frame);
    PutHexByte(t.hour, 15, frame);
    PutHexByte(t.minute, 17, frame);
    PutHexByte(t.second, 19, frame);
    return frame;
}

// Data byte i of an accepted reply stands at offset 1 + 2i.
constexpr std::size_t ReplyByteOffset(int index) {
    return 1 + 2 * static_cast<std::size_t>(index);
}
// Whether an accepted reply carries at least `count` data bytes ("A", data,
// checksum, CR); a shorter one must not be decoded beyond its end.
inline bool ReplyHasBytes(const std::string& reply, int count) {
    return reply.size() >= 1 + 2 * static_cast<std::size_t>(count) + 3;
}
// Whether it carries exactly `count` data bytes: the length of a reply whose
// layout the protocol fixes.
inline bool ReplyHasExactly(const std::string& reply, int count) {
    return reply.size() == 1 + 2 * static_cast<std::size_t>(count) + 3;
}
