/*
 * Builds the request frames for the IP client's sockets, points, status, commands and options as
 * hex text, and decodes the replies into structs. A point passes from DecodePointReply to
 * ViewOfRecord for display, and back through PlanPointWrite, whose records PointWriteFrame turns
 * into text. Decoders first check the reply's length, then replace values the dialogs can't show.
 * Nothing is kept between calls, so the number of points polled travels inside each record and
 * view.
 */
#include "remote/IPclientRecords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kSocketBytes = 12;
// Socket, protocol, type and byte3 take one byte each, then come four bytes that depend on the
// protocol, then the polled count: 4 + 4 + 1 = 9.
constexpr int kPointBytes = 9;
// Marks the second and later records of a Modbus group. Quantities stop at 25, so a plain quantity
// never has this bit set.
constexpr int kMultipleBit = 0x80;
constexpr int kMostPriority = 16;
constexpr int kDefaultPriority = 9;
constexpr int kTableIpPoints = kTableIpPointsFirst;     // 0xE8
constexpr int kTableIpStatus = kTableIpPointsFirst + 1; // 0xE9
constexpr int kTableIpClear = kTableIpPointsLast;       // 0xEA
constexpr int kClearAllCode = 250;
constexpr std::size_t kStatusTextLimit = 496;
constexpr const char* kStatusOverflow = "TEXT OVERFLOW!!!";

// Indexed by list entry, giving the object type sent to the gateway. The types have gaps, so entry
// 6 is type 13. kBacnetWords must keep the same order.
constexpr std::array<int, kBacnetTypeEntries> kBacnetTypes = {0, 1, 2, 3, 4, 5, 13, 14, 19};
constexpr std::array<const char*, kBacnetTypeEntries> kBacnetWords = {"AI", "AO", "AV", "BI", "BO",
                                                                      "BV", "MSI", "MSO", "MSV"};
// The index is the Modbus function itself, so "Null" has to stay first to keep "Coil" at 1.
constexpr std::array<const char*, 5> kModbusWords = {"Null", "Coil", "Dinp", "Hreg", "Ireg"};
constexpr std::array<const char*, 8> kFormatWords = {"UINT16", "INT16",  "INT32",   "UINT32",
                                                     "INT64",  "UINT64", "FLOAT32", "DOUBLE64"};
constexpr std::array<const char*, 4> kOrderWords = {"AB_CD", "CD_AB", "BA_CD", "DC_BA"};

std::string Hex2(int value) {
    // The mask keeps the result at two digits. A wider value would otherwise print more digits and
    // shift every field after it in the frame.
    return Format("%02X", value & 0xFF);
}
std::string Hex4(int value) {
    return Format("%04X", value & 0xFFFF);
}
std::string HexFloat(float value) {
    // Sends the float's bit pattern, not its rounded value: 1.0 becomes 3F800000.
    return Format("%08X", std::bit_cast<std::uint32_t>(value));
}

// Here i counts data bytes, not characters. Callers check ReplyHasBytes before they read.
int DataByte(const std::string& reply, int i) {
    return HexToByte(ReplyByteOffset(i), reply);
}
int DataWord(const std::string& reply, int i) {
    // The high byte comes first, matching what Hex4 writes.
    return DataByte(reply, i) * 256 + DataByte(reply, i + 1);
}

// Only the register functions, 3 and 4, carry a number format and byte order.
bool UsesFormat(int function) {
    return function == 3 || function == 4;
}

template <std::size_t N> std::optional<int> IndexOfWord(const std::array<const char*, N>& words, const std::string& word) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == words[i]) return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

int IpCodeOfEntry(int entry) {
    return entry == kIpEntryBacnet ? kIpCodeBacnet : entry == kIpEntryModbus ? kIpCodeModbus : kIpCodeNone;
}

int IpEntryOfCode(int code) {
    return code == kIpCodeBacnet ? kIpEntryBacnet : code == kIpCodeModbus ? kIpEntryModbus : kIpEntryNone;
}

// --- sockets ---

std::string SocketReadFrame(int index) {
    return ">aa1E" + Hex2(kTableIpSockets) + Hex2(index) + "cc\r";
}

std::string SocketWriteFrame(int index, const IpSocket& s) {
    std::string frame = ">aa2E" + Hex2(kTableIpSockets) + Hex2(index) + "0000" + Hex2(s.protocol) + Hex4(s.port);
    for (int k = 0; k < 4; ++k)
        frame += Hex2(s.Octet(k));
    return frame + Hex2(s.retry) + Hex2(s.id) + Hex2(s.useNetwork ? 1 : 0) + Hex4(s.network) + "cc\r";
}

std::optional<IpSocket> DecodeSocketReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kSocketBytes)) return std::nullopt;
    IpSocket s;
    const int code = DataByte(reply, 0);
    // The later id check relies on this reduction to none, BACnet or Modbus.
    s.protocol = code == kIpCodeBacnet || code == kIpCodeModbus ? code : kIpCodeNone;
    s.port = DataWord(reply, 1);
    s.address = 0;
    for (int k = 0; k < 4; ++k)
        s.address = (s.address << 8) | static_cast<std::uint32_t>(DataByte(reply, 3 + k));
    s.retry = DataByte(reply, 7);
    // Zero must be tested before the minimum below, or it would end up as 3 instead of 20. Values
    // 1 and 2 do become 3.
    if (s.retry == 0) s.retry = 20;
    if (s.retry < 3) s.retry = 3;
    s.id = DataByte(reply, 8);
    // Zero is a valid id for BACnet but not for Modbus, so the ranges differ. Modbus 0 or 248 and
    // BACnet 128 all become 1.
    if ((s.protocol == kIpCodeModbus && (s.id < 1 || s.id > 247)) || (s.protocol == kIpCodeBacnet && s.id > 127) ||
        s.protocol == kIpCodeNone)
        s.id = 1;
    s.useNetwork = DataByte(reply, 9) == 1 ? 1 : 0;
    s.network = DataWord(reply, 10);
    return s;
}

int RestoredSocketId(int protocol, int id) {
    if (protocol == kIpCodeBacnet) return id >= 0 && id <= 127 ? id : 1;
    if (protocol == kIpCodeModbus) return id >= 1 && id <= 247 ? id : 1;
    return 1;
}

const char* SocketProtocolName(int code) {
    return code == kIpCodeBacnet ? "BACnet/IP" : code == kIpCodeModbus ? "Modbus-TCP" : "Null";
}

std::string SocketListingRow(int number, const IpSocket& s) {
    return Format("[IP_CLIENT_SOCKET_%d] = %s (%d), (%d.%d.%d.%d), %d, %d sec., %d, %d, [%s]", number,
                  SocketProtocolName(s.protocol), s.protocol, s.Octet(0), s.Octet(1), s.Octet(2), s.Octet(3), s.port,
                  s.retry, s.id, s.network, s.useNetwork ? "Y" : "N");
}

std::string SocketListEntry(int number, const IpSocket& s) {
    // Has to come before the plain BACnet case, which would also match and drop the network and
    // id.
    if (s.protocol == kIpCodeBacnet && s.useNetwork)
        return Format("%d - BACnet/IP  [%d.%d.%d.%d]:%d.%d", number, s.Octet(0), s.Octet(1), s.Octet(2), s.Octet(3),
                      s.network, s.id);
    if (s.protocol == kIpCodeBacnet)
        return Format("%d - BACnet/IP  [%d.%d.%d.%d]", number, s.Octet(0), s.Octet(1), s.Octet(2), s.Octet(3));
    if (s.protocol == kIpCodeModbus)
        return Format("%d - Modbus-TCP [%d.%d.%d.%d]:%d", number, s.Octet(0), s.Octet(1), s.Octet(2), s.Octet(3),
                      s.id);
    return Format("%d - (null)", number);
}

// --- point records ---

std::string PointReadFrame(int index) {
    return ">aa1E" + Hex2(kTableIpPoints) + Hex2(index) + "cc\r";
}

// All three templates carry 22 hex digits between index and "cc", so the polled count stays in the
// same place whichever protocol is written.
std::string PointWriteFrame(int index, const IpPointRecord& r) {
    const std::string head = ">aa2E" + Hex2(kTableIpPoints) + Hex2(index);
    if (r.protocol == kIpCodeBacnet)
        return head + "0000" + Hex2(r.socket) + Hex2(r.protocol) + Hex2(r.type) + Hex2(r.byte3) +
               HexFloat(r.instance) + Hex2(r.polled) + "cc\r";
    if (r.protocol == kIpCodeModbus)
        return head + "0000" + Hex2(r.socket) + Hex2(r.protocol) + Hex2(r.type) + Hex2(r.byte3) + Hex4(r.reg) +
               Hex2(r.format) + Hex2(r.order) + Hex2(r.polled) + "cc\r";
    return head + "00000000000000000000" + Hex2(r.polled) + "cc\r";
}

std::optional<IpPointRecord> DecodePointReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kPointBytes)) return std::nullopt;
    IpPointRecord r;
    // A socket byte past the 20 sockets would index beyond the socket copy.
    r.socket = DataByte(reply, 0);
    if (r.socket >= kIpSockets) r.socket = 0;
    const int code = DataByte(reply, 1);
    r.protocol = code == kIpCodeBacnet || code == kIpCodeModbus ? code : kIpCodeNone;
    r.type = DataByte(reply, 2);
    r.byte3 = DataByte(reply, 3);
    // The instance and the Modbus fields below are read from the same four bytes. Only the set
    // that fits the protocol is meaningful; ViewOfRecord picks it.
    r.instance = HexToFloat(ReplyByteOffset(4), reply);
    r.reg = DataWord(reply, 4);
    r.format = DataByte(reply, 6);
    r.order = DataByte(reply, 7);
    r.polled = DataByte(reply, 8);
    // Zero becomes 10, while 251 to 255 are cut to 250, the number of points that exist.
    if (r.polled == 0) r.polled = 10;
    if (r.polled > kIpPoints) r.polled = kIpPoints;
    return r;
}

int BacnetTypeOfEntry(int entry) {
    return entry >= 0 && entry < kBacnetTypeEntries ? kBacnetTypes[static_cast<std::size_t>(entry)] : entry;
}

int BacnetEntryOfType(int type) {
    for (int e = 0; e < kBacnetTypeEntries; ++e)
        if (kBacnetTypes[static_cast<std::size_t>(e)] == type) return e;
    // An unknown type gives 9, one past the last entry. BacnetTypeWord shows that as "Null".
    return kBacnetTypeEntries;
}

bool InMultipleRead(const IpPointView& view) {
    return view.protocol == kIpEntryModbus && (view.multiple & kMultipleBit) != 0;
}

IpPointView ViewOfRecord(const IpPointRecord& r, bool zeroBase) {
    IpPointView v;
    v.polled = r.polled;
    v.socket = r.socket;
    v.protocol = IpEntryOfCode(r.protocol);
    v.quantity = r.byte3;
    // Keeps the whole byte, since CorrectViewForProtocol later overwrites the quantity. A third
    // record's 0x83 gives quantity 131, corrected to 1, while multiple still tells InMultipleRead
    // that it belongs to a group.
    v.multiple = (r.byte3 & kMultipleBit) ? r.byte3 : 0;
    switch (v.protocol) {
    case kIpEntryBacnet: {
        v.type = BacnetEntryOfType(r.type);
        // Instances are whole numbers below 2^22; anything else is no instance.
        const float instance = std::isfinite(r.instance) ? std::clamp(r.instance, 0.0f, 4194303.0f) : 0.0f;
        // Instance 5 shows as 5 with a zero base and as 6 without. PlanPointWrite does the
        // reverse, so both need the same zeroBase. Whole numbers in this range are exact in a
        // float.
        v.channel = static_cast<int>(instance) + (zeroBase ? 0 : 1);
        break;
    }
    case kIpEntryModbus:
        v.type = r.type >= 0 && r.type <= 4 ? r.type : 0;
        v.channel = r.reg + 1;
        // For other functions format and order keep the view's default of 0, whatever the record
        // held.
        if (UsesFormat(v.type)) {
            v.format = r.format;
            v.order = r.order;
        }
        break;
    default:
        v.type = 0;
        v.channel = 1;
        break;
    }
    return v;
}

void CorrectViewForProtocol(IpPointView& v) {
    switch (v.protocol) {
    case kIpEntryBacnet:
        if (v.quantity > kMostPriority) v.quantity = 0;
        v.format = v.order = 0;
        break;
    case kIpEntryModbus:
        if (v.quantity < 1 || v.quantity > kIpMostQuantity) v.quantity = 1;
        if (!UsesFormat(v.type)) v.format = v.order = 0;
        break;
    default:
        v.quantity = 0;
        v.format = v.order = 0;
        break;
    }
}

IpPointWrite PlanPointWrite(int point, const IpPointView& v, bool zeroBase) {
    IpPointWrite plan;
    plan.polled = v.polled;
    const int count = v.protocol == kIpEntryModbus ? std::clamp(v.quantity, 1, kIpMostQuantity) : 1;
    // Checked before a record is added, so a group is planned whole or not at all. Point 240 with
    // quantity 11 ends at 250 and fits; quantity 12 would reach 251.
    if (point + count - 1 > kIpPoints) {
        plan.overflow = true;
        return plan;
    }
    for (int i = 1; i <= count; ++i) {
        // Raises the count as the group passes it. With 10 polled, point 10 and quantity 3, the
        // records carry 10, 11 and 12.
        if (point + i - 1 > plan.polled) ++plan.polled;
        // For no protocol the record keeps its defaults apart from polled, and PointWriteFrame
        // then sends zeros for the rest.
        IpPointRecord r;
        r.polled = plan.polled;
        int index = point - 1;
        if (v.protocol == kIpEntryBacnet) {
            r.socket = v.socket;
            r.protocol = kIpCodeBacnet;
            r.type = BacnetTypeOfEntry(v.type);
            // A priority outside 1..16 is written as 9. That includes the 0 which
            // CorrectViewForProtocol puts in place of a value that is too high.
            r.byte3 = v.quantity >= 1 && v.quantity <= kMostPriority ? v.quantity : kDefaultPriority;
            r.instance = static_cast<float>(zeroBase ? v.channel : v.channel - 1);
        } else if (v.protocol == kIpEntryModbus) {
            index = point + i - 2;
            r.socket = v.socket;
            r.protocol = kIpCodeModbus;
            r.type = v.type;
            // The first record holds the group's size and the others their position with bit 7
            // set. Quantity 3 gives 0x03, 0x82, 0x83.
            r.byte3 = i == 1 ? count : kMultipleBit + i;
            // Channels count from 1 and registers from 0: channel 101 with quantity 3 gives
            // registers 100, 101 and 102.
            r.reg = v.channel - 1 + (i - 1);
            r.format = v.format;
            r.order = v.order;
        }
        plan.records.emplace_back(index, r);
    }
    return plan;
}

// --- status ---

std::string StatusReadFrame(int index, bool clearStatistics) {
    return TableReadFrame(kTableIpStatus, index, clearStatistics ? 1 : 0);
}

std::optional<IpPointStatus> DecodeStatusReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, kIpStatusBytes)) return std::nullopt;
    IpPointStatus s;
    s.flag = DataByte(reply, 0);
    s.seconds = DataWord(reply, 1);
    s.value = HexToFloat(ReplyByteOffset(3), reply);
    s.polledPoint = DataByte(reply, 7);
    s.socketSeconds = DataByte(reply, 8);
    s.socketQueries = DataWord(reply, 9);
    s.socketResponses = DataWord(reply, 11);
    s.socketPolls = DataWord(reply, 13);
    s.socket = DataByte(reply, 15);
    s.queries = DataWord(reply, 16);
    s.good = DataWord(reply, 18);
    s.errors = DataWord(reply, 20);
    return s;
}

std::string StatusText(const std::string& prefix, const IpPointStatus& s) {
    std::string text = prefix;
    // The gateway's point and socket indexes start at 0, so both are shown plus one.
    text += Format("\nLast updated \t= %d sec. ago\nStatus flag \t= 0x%02X\nCurr. value \t= %f\nQueries\t\t= %d\nOk   "
                   "\t\t= %d\nErr  \t\t= %d  \n\nCurrently polled point [%d]\n\n",
                   s.seconds, s.flag, static_cast<double>(s.value), s.queries, s.good, s.errors, s.polledPoint + 1);
    text += Format("IP socket #[%d] info:\nUpdated \t= %d sec. ago\nPolls tried \t= %d\nQueries sent \t= %d\nResponses "
                   "rxd.\t= %d",
                   s.socket + 1, s.socketSeconds, s.socketPolls, s.socketQueries, s.socketResponses);
    // A text that is too long is replaced entirely, not cut. The prefix counts towards the limit.
    return text.size() >= kStatusTextLimit ? std::string(kStatusOverflow) : text;
}

// --- commands ---

std::string PointCommandFrame(int index, int mode, float value) {
    // A release ignores the value but still sends eight digits, so the frame keeps its length.
    const std::string data = mode == kIpCommandRelease ? std::string("00000000") : HexFloat(value);
    return ">aa2E" + Hex2(kTableRam) + Hex2(kRamIpRemoteValue) + Hex4(index) + Hex2(mode) + data + "cc\r";
}

std::string ClearAllFrame() {
    return TableWriteFrame(kTableIpClear, kClearAllCode, kClearAllCode, {});
}

// --- client options ---

std::string OptionBlockReadFrame() {
    return EepromReadFrame(kEepromIpClientFirst);
}

std::optional<IpClientOptions> DecodeOptionBlock(const std::string& reply) {
    constexpr int kBytes = kEepromIpClientLast - kEepromIpClientFirst + 1;
    if (!ReplyHasBytes(reply, kBytes)) return std::nullopt;
    // Turns an EEPROM address into a position in the block, so the options can be read by the
    // addresses in the header.
    const auto at = [&reply](int address) { return DataByte(reply, address - kEepromIpClientFirst); };
    IpClientOptions o;
    // Only exactly 1 means enabled; another value, such as 0xFF, reads as off.
    o.modbusEnabled = at(kIpOptionModbus) == 1 ? 1 : 0;
    o.closeOnRollover = at(kIpOptionRollover) == 1 ? 1 : 0;
    o.bacnetEnabled = at(kIpOptionBacnet) == 1 ? 1 : 0;
    o.offlineSeconds = at(kIpOptionOffline);
    // Too short a time becomes 20, not the minimum: 4 gives 20, while 5 stays 5.
    if (o.offlineSeconds < 5) o.offlineSeconds = 20;
    return o;
}

// --- words ---

const char* BacnetTypeWord(int entry) {
    return entry >= 0 && entry < kBacnetTypeEntries ? kBacnetWords[static_cast<std::size_t>(entry)] : "Null";
}
const char* ModbusTypeWord(int function) {
    return function >= 1 && function <= 4 ? kModbusWords[static_cast<std::size_t>(function)] : "Null";
}
const char* ModbusFormatWord(int format) {
    return format >= 0 && format < 8 ? kFormatWords[static_cast<std::size_t>(format)] : "Null";
}
const char* ModbusOrderWord(int order) {
    return order >= 0 && order < 4 ? kOrderWords[static_cast<std::size_t>(order)] : "Null";
}
// "Null" isn't among these words, so it gives no entry, whereas ModbusFunctionOfWord accepts it as
// 0. The match is exact, including case.
std::optional<int> BacnetEntryOfWord(const std::string& word) {
    return IndexOfWord(kBacnetWords, word);
}
std::optional<int> ModbusFunctionOfWord(const std::string& word) {
    return IndexOfWord(kModbusWords, word);
}
// The "Null" that ModbusFormatWord returns for an unknown format can't be read back here; the byte
// order words behave the same way.
std::optional<int> ModbusFormatOfWord(const std::string& word) {
    return IndexOfWord(kFormatWords, word);
}
std::optional<int> ModbusOrderOfWord(const std::string& word) {
    return IndexOfWord(kOrderWords, word);
}
