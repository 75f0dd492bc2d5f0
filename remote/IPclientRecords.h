#pragma once
// The GTW7 gateway's IP client as the PC sees it on the wire: the 20 sockets of
// table 0xE6, the 250 point records of table 0xE8, their polling status in table
// 0xE9, the point command (table 0x6F sub 111), the clear of table 0xEA and the
// client options in the EEPROM. Pure functions: frames, decoders with the
// gateway's corrections, the dialog's view of a record and back, and the texts
// built from them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kIpSockets = 20;
inline constexpr int kIpPoints = 250;
inline constexpr int kIpMostQuantity = 25;

// Protocol codes of sockets and point records.
enum IpProtocolCode : int { kIpCodeNone = 0, kIpCodeBacnet = 4, kIpCodeModbus = 6 };
// The protocol list of both dialogs.
enum IpProtocolEntry : int { kIpEntryNone = 0, kIpEntryBacnet = 1, kIpEntryModbus = 2 };
int IpCodeOfEntry(int entry);
int IpEntryOfCode(int code);

// --- sockets (table 0xE6) ---

struct IpSocket {
    int protocol = kIpCodeNone; // 0, 4 or 6
    std::uint32_t address = 0;  // first octet in the most significant byte
    int port = 0;
    int retry = 5; // seconds
    int id = 0;    // Modbus unit id or BACnet MAC
    int useNetwork = 0;
    int network = 0;

    int Octet(int k) const { return static_cast<int>((address >> (24 - 8 * k)) & 0xFF); }
    bool operator==(const IpSocket&) const = default;
};

std::string SocketReadFrame(int index);
std::string SocketWriteFrame(int index, const IpSocket& socket);
// The record as the dialog shows it: unknown protocols as none, the retry timer
// and the device id corrected. Empty for a reply too short to hold it.
std::optional<IpSocket> DecodeSocketReply(const std::string& reply);
// The device id a restore writes: 0..127 for BACnet, 1..247 for Modbus, else 1.
int RestoredSocketId(int protocol, int id);

// "Null", "BACnet/IP" or "Modbus-TCP".
const char* SocketProtocolName(int code);
// A row of "REMOTE_GTW7_CLIENT_IP_SOCKETS.TXT"; number 1..20.
std::string SocketListingRow(int number, const IpSocket& socket);
// An entry of the points dialog's socket list; number 1..20.
std::string SocketListEntry(int number, const IpSocket& socket);

// --- point records (table 0xE8) ---

struct IpPointRecord {
    int socket = 0;   // index 0..19
    int protocol = kIpCodeNone;
    int type = 0;     // BACnet object type or Modbus function
    int byte3 = 0;    // quantity, position in a multiple read (bit 7), or priority
    float instance = 0; // BACnet
    int reg = 0;        // Modbus: register number - 1
    int format = 0;
    int order = 0;
    int polled = 10;    // the number of points polled
    bool operator==(const IpPointRecord&) const = default;
};

std::string PointReadFrame(int index);
// The BACnet, Modbus or none template, by the record's protocol.
std::string PointWriteFrame(int index, const IpPointRecord& record);
std::optional<IpPointRecord> DecodePointReply(const std::string& reply);

// BACnet object types of the type list's entries 0..8; entry 9 is no valid type.
inline constexpr int kBacnetTypeEntries = 9;
int BacnetTypeOfEntry(int entry);
int BacnetEntryOfType(int type);

// What the dialog shows of one point.
struct IpPointView {
    int protocol = kIpEntryNone; // list entry
    int socket = 0;              // index
    int type = 0;                // list entry
    int quantity = 1;            // quantity (Modbus) or priority (BACnet), 0..25
    int multiple = 0;            // the multiple-read byte: bit 7 and the position
    int channel = 1;
    int format = 0;
    int order = 0;
    int polled = 250;
    bool operator==(const IpPointView&) const = default;
};
bool InMultipleRead(const IpPointView& view);
// A read record as shown, before the controls' own corrections.
IpPointView ViewOfRecord(const IpPointRecord& record, bool zeroBase);
// The corrections of the control update: a BACnet priority above 16 becomes 0, a
// Modbus quantity outside 1..25 becomes 1, none shows quantity 0; format and byte
// order only for functions 3 and 4.
void CorrectViewForProtocol(IpPointView& view);

// The records one Write changes sends for point `point` (1..250): one record for
// BACnet and none, `quantity` consecutive ones for Modbus, each with the number
// polled as it grows. Empty records and overflow set when the group would pass
// point 250.
struct IpPointWrite {
    std::vector<std::pair<int, IpPointRecord>> records; // index, record
    int polled = 0;                                      // the number polled afterwards
    bool overflow = false;
};
IpPointWrite PlanPointWrite(int point, const IpPointView& view, bool zeroBase);

// --- status (table 0xE9) ---

struct IpPointStatus {
    int flag = 0;
    int seconds = 0;
    float value = 0;
    int polledPoint = 0; // zero-based
    int socketSeconds = 0;
    int socketQueries = 0;
    int socketResponses = 0;
    int socketPolls = 0;
    int socket = 0;
    int queries = 0;
    int good = 0;
    int errors = 0;
    bool operator==(const IpPointStatus&) const = default;
};
inline constexpr int kIpStatusBytes = 22;
std::string StatusReadFrame(int index, bool clearStatistics);
std::optional<IpPointStatus> DecodeStatusReply(const std::string& reply);
// The status text of Read current: the prefix, then the point's and its
// socket's counters; "TEXT OVERFLOW!!!" when it reaches 496 characters.
std::string StatusText(const std::string& prefix, const IpPointStatus& status);

// --- commands ---

enum IpCommandMode : int { kIpCommandWrite = 1, kIpCommandOverride = 2, kIpCommandRelease = 3 };
std::string PointCommandFrame(int index, int mode, float value);
std::string ClearAllFrame();

// --- client options (EEPROM) ---

struct IpClientOptions {
    int modbusEnabled = 0;
    int closeOnRollover = 0;
    int bacnetEnabled = 0;
    int offlineSeconds = 5;
    bool operator==(const IpClientOptions&) const = default;
};
inline constexpr int kIpOptionModbus = 31631;
inline constexpr int kIpOptionRollover = 31632;
inline constexpr int kIpOptionBacnet = 31633;
inline constexpr int kIpOptionOffline = 31634;
inline constexpr int kIpOptionZeroBase = 31960;
std::string OptionBlockReadFrame(); // the block from 31630
std::optional<IpClientOptions> DecodeOptionBlock(const std::string& reply);

// --- words of the files ---

const char* BacnetTypeWord(int entry); // "AI" .. "MSV", else "Null"
const char* ModbusTypeWord(int function); // "Coil" .. "Ireg", else "Null"
const char* ModbusFormatWord(int format); // "UINT16" .. "DOUBLE64", else "Null"
const char* ModbusOrderWord(int order);   // "AB_CD" .. "DC_BA", else "Null"
std::optional<int> BacnetEntryOfWord(const std::string& word);
std::optional<int> ModbusFunctionOfWord(const std::string& word); // "Null" is 0
std::optional<int> ModbusFormatOfWord(const std::string& word);
std::optional<int> ModbusOrderOfWord(const std::string& word);
