#pragma once
// The GTW7 gateway's own remote-point database on the wire: the point records of
// table 0x6F sub 4 (short and long form), the four range words in EEPROM 10..17,
// the port protocol bytes, the Modbus format byte per point, the point commands
// and the poll and task statistics. Pure functions; CRemotesGTW7 glues them to
// the gateway, the walks over the whole database and the discovery reuse them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/RemoteFormats.h"

// --- points and ranges ---

inline constexpr int kGatewayPoints = 2000;
inline constexpr int kGatewayCom1Last = 1000; // COM1 holds 1..1000, COM2 1001..2000
inline constexpr int kGatewayCom2First = 1001;

// The four limits in the order the EEPROM keeps them.
struct GatewayRanges {
    int com1Min = 1;
    int com1Max = 250;
    int com2Min = 1001;
    int com2Max = 1250;
    bool operator==(const GatewayRanges&) const = default;
};

bool Com1RangeValid(const GatewayRanges& r); // 1 <= first < last <= 1000
bool Com2RangeValid(const GatewayRanges& r); // 1001 <= first < last <= 2000
// The points of both ranges together.
int GatewayPointCount(const GatewayRanges& r);

// Size presets: 0 Small, 1 Med, 2 Large, 3 Full, 4 Custom.
inline constexpr int kGatewayPresetCustom = 4;
GatewayRanges GatewayPresetRanges(int preset); // presets 0..3; any other gives Small
int GatewayPresetOf(const GatewayRanges& r);

// EEPROM 10..17 read from address 10 (table 0x6B): each word low byte first,
// stored as the limit minus 1. Nothing for a reply too short to hold them.
inline constexpr int kGatewayRangeAddress = 10;
std::optional<GatewayRanges> DecodeGatewayRanges(std::string_view reply);
// The counted write of the four words through table 0x71 bank 0 at address 10.
std::string GatewayRangesWriteFrame(const GatewayRanges& r);

// The port of a point: 1 up to 1000, else 2.
inline int GatewayPortOf(int point) {
    return point <= kGatewayCom1Last ? 1 : 2;
}

// Navigation inside the two ranges (previous, next, first and last of the
// point's port); a point of neither range goes to COM1's first point.
int GatewayPreviousPoint(int point, const GatewayRanges& r);
int GatewayNextPoint(int point, const GatewayRanges& r);
int GatewayFirstOfPort(int point, const GatewayRanges& r);
int GatewayLastOfPort(int point, const GatewayRanges& r);

// "Remote-%d", and the point a selected item text names (0 for no point item).
inline constexpr std::string_view kGatewayItemPrefix = "Remote-";
std::string GatewayItemText(int point);
bool IsGatewayPointItem(std::string_view text);
int GatewayItemPoint(std::string_view text);

// --- port protocols (EEPROM 33 COM1, 40 COM2, read as one block from 32) ---

inline constexpr int kGatewayProtocolAddress = 32;
enum GatewayProtocol : int {
    kGtwAsciiTerminal = 0,
    kGtwBacnetMstp = 4,
    kGtwOptomuxMaster = 5,
    kGtwModbusMaster = 6,
};
struct GatewayPortProtocols {
    int com1 = 0;
    int com2 = 0;
};
std::optional<GatewayPortProtocols> DecodeGatewayProtocols(std::string_view reply);
// "ASCII terminal" .. "ArduinoQuerySQL", "Unknown".
const char* GatewayProtocolName(int code);
// The label of the point view: "BACnet/MSTP", "Optomux/N2-Open", "Modbus-RTU", "NO MASTER".
const char* GatewayProtocolLabel(int code);
bool IsGatewayMaster(int code);

// The type list's entries for a port protocol, in list order.
std::vector<std::string> GatewayTypeEntries(int protocol);
// The short name of a type code ("AI", "MSV", "HR", "NULL" ...), "???(%d)" without one.
std::string GatewayTypeShortName(int protocol, int type);

// The object number a protocol accepts: 1..4,194,303 BACnet, 1..255 Optomux/N2,
// 1..65,535 Modbus; 0 for a port without master protocol.
int GatewayMostObjectNumber(int protocol);

// --- the point record (table 0x6F sub 4, address point - 1) ---

struct GatewayRecord {
    int status = 0;
    int timeOut = 0;
    float value = 0;
    int address = 0;
    int type = 0;   // as the dialog shows it: 102 reads 8, 103 reads 9
    int number = 1; // the object number, one-based
};

inline constexpr int kGatewayMostInstance = 4194303;

std::string GatewayRecordReadFrame(int point);
// The record of a reply, as shown: the long form's type without its flag, its
// number 1 when the check byte does not match; nothing for a reply too short.
std::optional<GatewayRecord> DecodeGatewayRecord(std::string_view reply);
// The type and address a point is stored with: under the Optomux/N2 master, type
// 8 as 102 and type 9 as 103 at address 254; type 0 always at address 0.
struct StoredPoint {
    int address = 0;
    int type = 0;
    int number = 1;
};
StoredPoint GatewayStoredPoint(int protocol, int address, int type, int number);
// The short frame for numbers up to 65,536, else the long one (type + 128, the
// high part and its complement).
std::string GatewayRecordWriteFrame(int point, const StoredPoint& stored);

// --- the status byte ---

// "Offline", "Ok", "Ovr", "Rls", "Wrt", "Ovr->" ... with " -Unreliable",
// " -OvrActive" and " *WrErr"; at most 49 characters.
std::string FormatRemoteStatus(int status);

// --- the Modbus format byte (table 0x71 bank 0) ---

// 17000..17998 for points 1..999, 30629..31629 for points 1000..2000.
int GatewayFormatAddress(int point);
std::string GatewayFormatReadFrame(int point);
std::string GatewayFormatWriteFrame(int point, int formatByte);
// The format byte applies to a Modbus master's holding and input registers.
bool GatewayFormatApplies(int protocol, int type);

// --- commands and statistics ---

enum GatewayCommandMode : int { kGtwCommandWrite = 1, kGtwCommandOverride = 2, kGtwCommandRelease = 3 };
// Sub 102; a release sends the zero value.
std::string GatewayCommandFrame(int point, int mode, float value);
// The BACnet priority the gateway commands with: 9 write, 5 override, 0 release.
int GatewayCommandPriority(int mode);

// Sub 100 address of a point's slave: the address for COM1, 256 + it for COM2.
int GatewayStatisticsAddress(int point, int slaveAddress);
std::string GatewayStatisticsFrame(int point, int slaveAddress);
// Sub 101: reset the statistics of port 1 or 2.
std::string GatewayStatisticsResetFrame(int port);

struct SlaveStatistics {
    int port = 0;
    int address = 0;
    int status = 0;
    int offLinePolls = 0;
    int onLinePollsRx = 0;
    int onLinePollsTx = 0;
    int polledLast = 0;    // points polled in the last 10 s
    int polledCurrent = 0; // ... in the current 10 s
    int cycleLast = 0;     // poll cycle times, 50 ms units
    int cycleCurrent = 0;
    int bridgeTx = 0;
    int bridgeRx = 0;
    int bridgeOffline = 0;
    int latencyAvg = 0; // long form only
    int latencyMax = 0;
    bool bridgeShown = false; // the reply was exactly 50 characters
};
// Nothing for a reply too short to hold the short form.
std::optional<SlaveStatistics> DecodeSlaveStatistics(std::string_view reply);
// A count's share of onLinePollsTx in percent (Tx taken as 1 when it is 0).
double PollShare(int count, int onLinePollsTx);

// Subs 103 and 104: twelve words each from offset 1.
using TaskWords = std::array<int, 12>;
std::optional<TaskWords> DecodeTaskWords(std::string_view reply);

// --- firmware ---

// EEPROM 4..7: b4 + b5 / 10 + b6 / 100 + (b7 & 0xCF) / 1000.
inline constexpr int kGatewayFirmwareAddress = 4;
// Nothing for a reply without the four bytes.
std::optional<double> DecodeGatewayFirmware(std::string_view reply);
