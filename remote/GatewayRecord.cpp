/*
 * Builds the request frames for a gateway's remote points and turns its replies back into plain
 * structs, keeping no state between calls. Each decoder first asks DataDigits whether the reply
 * holds enough hex digits and returns nothing if it does not; only then does it read at fixed
 * offsets, where offset 1 is the first digit after the status character. The encoders put out
 * bytes in the order the decoders read them. Range limits and object numbers are one-based in the
 * structs and one less on the wire.
 */
#include "remote/GatewayRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

// Two digits to a byte: status 2, time-out 2, value 8, address 2, type 2 and the number's word 4
// make 20.
constexpr int kShortRecordDigits = 20; // status .. object number
constexpr int kLongRecordDigits = 24;  // and the high part with its check byte
constexpr int kLongFormFlag = 0x80;
constexpr int kHighPartMask = 0x3F;
constexpr int kSlaveExpansion = 8;
constexpr int kWirelessPoint = 9;
constexpr int kStoredSlaveExpansion = 102;
constexpr int kStoredWireless = 103;
constexpr int kWirelessAddress = 254;
// Byte n of a block starts at character 1 + 2 * n: EEPROM 33 is byte 1 and so offset 3, EEPROM 40
// is byte 8 and so offset 17.
constexpr int kCom1ProtocolOffset = 3;  // reply offsets of EEPROM 33 and 40 in the block from 32
constexpr int kCom2ProtocolOffset = 17;
constexpr int kFormatLowBase = 16999;   // points 1..999
constexpr int kFormatHighBase = 29629;  // points 1000..2000
constexpr int kFormatSwitchPoint = 1000;
// Three single bytes and ten words: 3 * 2 + 10 * 4 = 46.
constexpr int kStatisticsShortDigits = 46; // 23 bytes
constexpr int kStatisticsLongDigits = 54;  // and the two latency words
// A length of the whole reply, not of its digits: status character, 46 digits, two checksum
// characters and the CR.
constexpr std::size_t kStatisticsShortReply = 50;

// The data digits of an accepted reply: between the status character and the
// checksum with its CR (or its end, for a bare reply without one).
int DataDigits(std::string_view reply) {
    std::size_t n = reply.size();
    if (n > 0 && reply[n - 1] == '\r') --n;
    // The test keeps the unsigned subtraction from wrapping on a reply shorter than the three
    // framing characters.
    return n >= 3 ? static_cast<int>(n - 3) : 0;
}

// A 16-bit word the gateway keeps low byte first.
int LittleWord(std::string_view reply, std::size_t offset) {
    // The digits E104 give 225 + 256 * 4 = 1249.
    return HexToByte(offset, reply) + 256 * HexToByte(offset + 2, reply);
}

// Sends the float's bits high byte first whatever the host's byte order, since the shifts work on
// the integer: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
void AppendFloatBytes(std::vector<std::uint8_t>& data, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// A row's position in its table is the type code, so rows must not be reordered or removed. A null
// shortName makes GatewayTypeShortName fall back to printing the code.
struct TypeName {
    const char* entry;
    const char* shortName;
};

// The tables are function statics, built once and kept to the end of the program, so callers may
// hold the reference. A code that is no master gets a one-row table, so the result is never empty.
const std::vector<TypeName>& TypeTable(int protocol) {
    static const std::vector<TypeName> kBacnet = {
        {"NULL=INVALID:disabled", "NULL"}, {"Analog input", "AI"},      {"Analog output", "AO"},
        {"Analog value", "AV"},            {"Binary input", "BI"},      {"Binary output", "BO"},
        {"Binary value", "BV"},            {"Multi-state input", "MSI"}, {"Multi-state output", "MSO"},
        {"Multi-state value", "MSV"},
    };
    static const std::vector<TypeName> kOptomux = {
        {"Optomux -- NULL:INVALID:disabled", "NULL"},
        {"Analog input", "AI"},
        {"Binary input", "BI"},
        {"Analog output", "AO"},
        {"Binary output", "BO"},
        {"Float 32 bit (ADF)", "ADF"},
        {"Word 16 bit (ADI)", "ADI"},
        {"Byte 8 bit (ADB)", "ADB"},
        {"Slave expansion (Helvane/TQ8)", nullptr},
        {"WIRELESS point via I2C bus", nullptr},
    };
    static const std::vector<TypeName> kModbus = {
        {"Modbus/RTU -- NULL:INVALID:disabled", "NULL"},
        {"(1)  READ_COIL", "Coil"},
        {"(2)  READ_DISCRETE_INPUT", "DI"},
        {"(3)  READ_HOLDING_REGISTER", "HR"},
        {"(4)  READ_INPUT_REGISTER", "IR"},
    };
    static const std::vector<TypeName> kNoMaster = {{"NULL (no master protocol selected)", nullptr}};
    switch (protocol) {
    case kGtwBacnetMstp:
        return kBacnet;
    case kGtwOptomuxMaster:
        return kOptomux;
    case kGtwModbusMaster:
        return kModbus;
    default:
        return kNoMaster;
    }
}

} // namespace

// --- points and ranges ---

bool Com1RangeValid(const GatewayRanges& r) {
    // The strict comparison demands at least two points on the port: 5..5 is refused.
    return 1 <= r.com1Min && r.com1Min < r.com1Max && r.com1Max <= kGatewayCom1Last;
}

// COM2 may not start below 1001 and COM1 may not pass 1000, so two valid ranges cannot overlap.
bool Com2RangeValid(const GatewayRanges& r) {
    return kGatewayCom2First <= r.com2Min && r.com2Min < r.com2Max && r.com2Max <= kGatewayPoints;
}

int GatewayPointCount(const GatewayRanges& r) {
    // A reversed range counts as 0 instead of taking points off the other port: 1..250 with
    // 1250..1001 gives 250.
    return std::max(0, r.com1Max - r.com1Min + 1) + std::max(0, r.com2Max - r.com2Min + 1);
}

GatewayRanges GatewayPresetRanges(int preset) {
    static constexpr int kSizes[4] = {100, 250, 500, 1000};
    const int size = kSizes[preset >= 0 && preset < 4 ? preset : 0];
    return {1, size, kGatewayCom2First, kGatewayCom1Last + size};
}

int GatewayPresetOf(const GatewayRanges& r) {
    // All four limits must match, so changing a single one turns a preset into Custom.
    for (int preset = 0; preset < kGatewayPresetCustom; ++preset)
        if (GatewayPresetRanges(preset) == r) return preset;
    return kGatewayPresetCustom;
}

std::optional<GatewayRanges> DecodeGatewayRanges(std::string_view reply) {
    if (DataDigits(reply) < 16) return std::nullopt;
    return GatewayRanges{LittleWord(reply, 1) + 1, LittleWord(reply, 5) + 1, LittleWord(reply, 9) + 1,
                         LittleWord(reply, 13) + 1};
}

std::string GatewayRangesWriteFrame(const GatewayRanges& r) {
    std::vector<std::uint8_t> data;
    // The order must stay the one DecodeGatewayRanges reads. A limit of 1250 is stored as 1249,
    // 0x04E1, and goes out as E1 04.
    for (int limit : {r.com1Min, r.com1Max, r.com2Min, r.com2Max}) {
        const int word = (limit - 1) & 0xFFFF;
        data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        data.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return ExtMemoryWriteFrame(kBankSystem, kGatewayRangeAddress, data);
}

namespace {
// Tests the limits as set, not the fixed split at 1000 that GatewayPortOf uses: with COM1 at
// 1..250, point 900 lies in neither range.
bool InCom1(int point, const GatewayRanges& r) {
    return point >= r.com1Min && point <= r.com1Max;
}
bool InCom2(int point, const GatewayRanges& r) {
    return point >= r.com2Min && point <= r.com2Max;
}
} // namespace

// Walks the two ranges as one list: with 1..250 and 1001..1250, point 1001 steps back over the gap
// to 250, and point 1 stays where it is.
int GatewayPreviousPoint(int point, const GatewayRanges& r) {
    if (InCom1(point, r)) return std::max(point - 1, r.com1Min);
    if (InCom2(point, r)) return point == r.com2Min ? r.com1Max : point - 1;
    return r.com1Min;
}

int GatewayNextPoint(int point, const GatewayRanges& r) {
    if (InCom1(point, r)) return point == r.com1Max ? r.com2Min : point + 1;
    if (InCom2(point, r)) return std::min(point + 1, r.com2Max);
    return r.com1Min;
}

int GatewayFirstOfPort(int point, const GatewayRanges& r) {
    return InCom2(point, r) ? r.com2Min : r.com1Min;
}

int GatewayLastOfPort(int point, const GatewayRanges& r) {
    if (InCom1(point, r)) return r.com1Max;
    if (InCom2(point, r)) return r.com2Max;
    return r.com1Min;
}

std::string GatewayItemText(int point) {
    return Format("Remote-%d", point);
}

bool IsGatewayPointItem(std::string_view text) {
    return text.starts_with(kGatewayItemPrefix);
}

// Gives 0 also when no digit follows the prefix. Text after the digits is ignored, so "Remote-12
// x" gives 12.
int GatewayItemPoint(std::string_view text) {
    if (!IsGatewayPointItem(text)) return 0;
    text.remove_prefix(kGatewayItemPrefix.size());
    // atoi's reading, bounded: digits after an optional sign, at most 9 of them
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int value = 0;
    int digits = 0;
    for (char c : text) {
        // The tenth digit ends the reading, so the value stays at or below 999,999,999 and cannot
        // overflow the int.
        if (c < '0' || c > '9' || ++digits > 9) break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// --- port protocols ---

std::optional<GatewayPortProtocols> DecodeGatewayProtocols(std::string_view reply) {
    // The second code's digits are characters 17 and 18, so 18 digits are needed.
    if (DataDigits(reply) < kCom2ProtocolOffset + 1) return std::nullopt;
    return GatewayPortProtocols{HexToByte(kCom1ProtocolOffset, reply), HexToByte(kCom2ProtocolOffset, reply)};
}

const char* GatewayProtocolName(int code) {
    // Indexed by the stored code, so positions 4, 5 and 6 must agree with GatewayProtocol.
    static const char* const kNames[] = {"ASCII terminal",      "Slave Optomux", "Slave N2-Open",
                                         "Slave modbus/RTU",    "BACnet/MSTP",   "Master Optomux/N2-open",
                                         "Master modbus/RTU",   "ArduinoQuerySQL"};
    return code >= 0 && code < 8 ? kNames[code] : "Unknown";
}

const char* GatewayProtocolLabel(int code) {
    switch (code) {
    case kGtwBacnetMstp:
        return "BACnet/MSTP";
    case kGtwOptomuxMaster:
        return "Optomux/N2-Open";
    case kGtwModbusMaster:
        return "Modbus-RTU";
    default:
        return "NO MASTER";
    }
}

bool IsGatewayMaster(int code) {
    return code == kGtwBacnetMstp || code == kGtwOptomuxMaster || code == kGtwModbusMaster;
}

std::vector<std::string> GatewayTypeEntries(int protocol) {
    std::vector<std::string> entries;
    for (const TypeName& t : TypeTable(protocol))
        entries.emplace_back(t.entry);
    return entries;
}

std::string GatewayTypeShortName(int protocol, int type) {
    const auto& table = TypeTable(protocol);
    // The sign is checked before the cast, which would turn a negative type into a huge index.
    // Optomux types 8 and 9 have a row but a null short name, and so end in the numbered form
    // below.
    if (type >= 0 && static_cast<std::size_t>(type) < table.size() && table[static_cast<std::size_t>(type)].shortName)
        return table[static_cast<std::size_t>(type)].shortName;
    // The escapes keep the question marks and the bracket from forming a trigraph.
    return Format("?\?\?(%d)", type);
}

int GatewayMostObjectNumber(int protocol) {
    switch (protocol) {
    case kGtwBacnetMstp:
        return kGatewayMostInstance;
    case kGtwOptomuxMaster:
        return 255;
    case kGtwModbusMaster:
        return 65535;
    default:
        return 0;
    }
}

// --- the point record ---

std::string GatewayRecordReadFrame(int point) {
    return TableReadFrame(kTableRam, kRamRemoteRecord, point - 1);
}

std::optional<GatewayRecord> DecodeGatewayRecord(std::string_view reply) {
    const int digits = DataDigits(reply);
    if (digits < kShortRecordDigits) return std::nullopt;
    GatewayRecord record;
    record.status = HexToByte(1, reply);
    record.timeOut = HexToByte(3, reply);
    record.value = HexToFloat(5, reply);
    record.address = HexToByte(13, reply);
    const int typeByte = HexToByte(15, reply);
    const int word = HexToWord(17, reply);
    if (typeByte & kLongFormFlag) {
        record.type = typeByte & 0x7F;
        const int high = HexToByte(21, reply);
        const int check = HexToByte(23, reply);
        // In a short reply the characters from 21 on are the checksum, so the digit count is part
        // of the test. A failed test resets only the number; the other fields are kept.
        const bool sound = digits >= kLongRecordDigits && high + check == 0xFF && high <= kHighPartMask;
        // Number 70000 travels as 69999: high part 1 and word 0x116F, so 65536 + 4463 + 1 = 70000.
        record.number = sound ? high * 65536 + word + 1 : 1;
    } else {
        record.type = typeByte;
        record.number = word + 1;
    }
    // Runs after the flag bit is removed, so it serves both forms. The protocol is not known here,
    // so 102 and 103 are translated whatever the port runs.
    if (record.type == kStoredSlaveExpansion) record.type = kSlaveExpansion;
    if (record.type == kStoredWireless) {
        record.type = kWirelessPoint;
        record.address = kWirelessAddress;
    }
    return record;
}

StoredPoint GatewayStoredPoint(int protocol, int address, int type, int number) {
    StoredPoint stored{address, type, number};
    if (protocol == kGtwOptomuxMaster && type == kSlaveExpansion) stored.type = kStoredSlaveExpansion;
    if (protocol == kGtwOptomuxMaster && type == kWirelessPoint) {
        stored.type = kStoredWireless;
        stored.address = kWirelessAddress;
    }
    // Comes last, so it overrides the address given, under every protocol.
    if (type == 0) stored.address = 0;
    return stored;
}

std::string GatewayRecordWriteFrame(int point, const StoredPoint& stored) {
    // Widened before the subtraction, which would overflow an int at its lowest value.
    const long long index = static_cast<long long>(stored.number) - 1;
    // The second byte holds the place of the type, which depends on the form chosen below.
    std::vector<std::uint8_t> data = {static_cast<std::uint8_t>(stored.address), 0};
    // Number 65536 has index 0xFFFF and is the last to fit the short form.
    if (index <= 0xFFFF) {
        data[1] = static_cast<std::uint8_t>(stored.type);
        data.push_back(static_cast<std::uint8_t>((index >> 8) & 0xFF));
        data.push_back(static_cast<std::uint8_t>(index & 0xFF));
    } else {
        const int high = static_cast<int>((index >> 16) & kHighPartMask);
        data[1] = static_cast<std::uint8_t>(stored.type + kLongFormFlag);
        data.push_back(static_cast<std::uint8_t>((index >> 8) & 0xFF));
        data.push_back(static_cast<std::uint8_t>(index & 0xFF));
        data.push_back(static_cast<std::uint8_t>(high));
        // The complement makes the pair add up to 0xFF, which DecodeGatewayRecord checks: high
        // part 1 goes with 0xFE.
        data.push_back(static_cast<std::uint8_t>(high ^ 0xFF));
    }
    return TableWriteFrame(kTableRam, kRamRemoteRecord, point - 1, data);
}

// --- the status byte ---

std::string FormatRemoteStatus(int status) {
    std::string text;
    // The offline bit hides the state code and both suffixes, which are read only in the other
    // branch.
    if (status & 0x80) {
        text = "Offline";
    } else {
        switch (status & 0x07) {
        case 0:
            text = "Ok";
            break;
        case 1:
            text = "Ovr";
            break;
        case 2:
            text = "Rls";
            break;
        case 3:
            text = "Wrt";
            break;
        case 4:
            // Bit 3 wins over bit 4. Status 0x2C is code 4 with bits 3 and 5 set and reads "Ovr->
            // -Unreliable".
            text = (status & 0x08) ? "Ovr->" : (status & 0x10) ? "Rls->" : "Wrt->";
            break;
        default:
            text = "???";
            break;
        }
        if (status & 0x20) text += " -Unreliable";
        if (status & 0x40) text += " -OvrActive";
    }
    // The whole byte must match: 0xA0 reads "Offline *WrErr", but 0xA1 just "Offline".
    if (status == 0xA0) text += " *WrErr";
    return text;
}

// --- the Modbus format byte ---

int GatewayFormatAddress(int point) {
    // The two blocks are not adjacent: 999 gives 17998 and 1000 gives 30629, so no single run of
    // addresses covers both points.
    return point < kFormatSwitchPoint ? point + kFormatLowBase : point + kFormatHighBase;
}

std::string GatewayFormatReadFrame(int point) {
    return TableReadFrame(kTableExtMemory, kBankSystem, GatewayFormatAddress(point));
}

std::string GatewayFormatWriteFrame(int point, int formatByte) {
    const std::uint8_t byte = static_cast<std::uint8_t>(formatByte);
    return ExtMemoryWriteFrame(kBankSystem, GatewayFormatAddress(point), std::span<const std::uint8_t>(&byte, 1));
}

bool GatewayFormatApplies(int protocol, int type) {
    return protocol == kGtwModbusMaster && (type == 3 || type == 4);
}

// --- commands and statistics ---

std::string GatewayCommandFrame(int point, int mode, float value) {
    std::vector<std::uint8_t> data = {static_cast<std::uint8_t>(mode)};
    AppendFloatBytes(data, mode == kGtwCommandRelease ? 0.0f : value);
    return TableWriteFrame(kTableRam, kRamGatewayCommand, point - 1, data);
}

int GatewayCommandPriority(int mode) {
    switch (mode) {
    case kGtwCommandWrite:
        return 9;
    case kGtwCommandOverride:
        return 5;
    default:
        return 0;
    }
}

int GatewayStatisticsAddress(int point, int slaveAddress) {
    // Slave 7 of point 1005 is at 256 + 7 = 263. The mask keeps a COM1 address out of COM2's half.
    return (GatewayPortOf(point) == 2 ? 256 : 0) + (slaveAddress & 0xFF);
}

std::string GatewayStatisticsFrame(int point, int slaveAddress) {
    return TableReadFrame(kTableRam, kRamGatewaySlaveStatistics, GatewayStatisticsAddress(point, slaveAddress));
}

std::string GatewayStatisticsResetFrame(int port) {
    return TableWriteFrame(kTableRam, kRamGatewayStatisticsReset, port, {});
}

std::optional<SlaveStatistics> DecodeSlaveStatistics(std::string_view reply) {
    const int digits = DataDigits(reply);
    if (digits < kStatisticsShortDigits) return std::nullopt;
    SlaveStatistics s;
    s.port = HexToByte(1, reply);
    s.address = HexToByte(3, reply);
    s.status = HexToByte(5, reply);
    s.offLinePolls = HexToWord(7, reply);
    s.onLinePollsRx = HexToWord(11, reply);
    s.onLinePollsTx = HexToWord(15, reply);
    s.polledLast = HexToWord(19, reply);
    s.polledCurrent = HexToWord(23, reply);
    s.cycleLast = HexToWord(27, reply);
    s.cycleCurrent = HexToWord(31, reply);
    s.bridgeTx = HexToWord(35, reply);
    s.bridgeRx = HexToWord(39, reply);
    s.bridgeOffline = HexToWord(43, reply);
    // Without these words both latencies stay 0, so a 0 can also mean that none were sent.
    if (digits >= kStatisticsLongDigits) {
        s.latencyAvg = HexToWord(47, reply);
        s.latencyMax = HexToWord(51, reply);
    }
    // Compares the full length with the CR, so a bare 49-character reply decodes alike but leaves
    // this false.
    s.bridgeShown = reply.size() == kStatisticsShortReply;
    return s;
}

double PollShare(int count, int onLinePollsTx) {
    // 5 of 200 gives 2.5. With Tx at 0 a count of 3 gives 300, where GatewayReportStatsText gives
    // 0.
    return 100.0 * count / (onLinePollsTx == 0 ? 1 : onLinePollsTx);
}

std::optional<TaskWords> DecodeTaskWords(std::string_view reply) {
    if (DataDigits(reply) < 48) return std::nullopt;
    TaskWords words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = HexToWord(1 + 4 * i, reply);
    return words;
}

// --- firmware ---

std::optional<double> DecodeGatewayFirmware(std::string_view reply) {
    if (DataDigits(reply) < 8) return std::nullopt;
    // Bytes 2, 1, 3 and 0x34 give 2.134, as the mask drops bits 4 and 5 of the last one. The sum
    // of decimal fractions is not exact, so compare it with a margin.
    return HexToByte(1, reply) + HexToByte(3, reply) / 10.0 + HexToByte(5, reply) / 100.0 +
           (HexToByte(7, reply) & 0xCF) / 1000.0;
}
