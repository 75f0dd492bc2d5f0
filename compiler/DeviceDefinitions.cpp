/*
 * Compiles the statements that describe the device around the program: trends, wireless links,
 * serial ports, analog input types and remote points. Each handler reads its tokens by position,
 * checks them, records the result in CompilerState and writes one data line to the output. Ports
 * tie COMM and the remote statements together: both work on the same CommPortRecord, where COMM
 * fixes protocol and settings and the remote points must agree with that protocol. CompileRemote
 * reads a point first, then checks its name and port, and only then lets PlacePoint take a slot,
 * so a refused statement uses up no point number.
 */
#include "compiler/DeviceDefinitions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compiler/CommConfig.h"
#include "compiler/ConfigSys.h"
#include "compiler/InstructionLine.h"
#include "compiler/Keywords.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "state/CompileStatus.h"

// Several names may share one code, as 10, 11 and 16 do, so a code cannot be turned back into a
// single name. The array size is fixed at 28 and has to follow any added row.
const std::array<AiTypeName, 28> kAiTypeNames{{
    {"AI_TYPE_12bit", 0},
    {"AI_TYPE_1kNI_C", 1},
    {"AI_TYPE_1kSI_C", 2},
    {"AI_TYPE_1kA99_C", 3},
    {"AI_TYPE_0_10_vdc", 4},
    {"AI_TYPE_4_20_ma", 5},
    {"AI_TYPE_1kNI_F", 6},
    {"AI_TYPE_1kSI_F", 7},
    {"AI_TYPE_1kA99_F", 8},
    {"AI_TYPE_RATIO", 9},
    {"AI_TYPE_THERMOCOUPLE_J_C", 10},
    {"AI_TYPE_TERMOPAR_J_C", 10},
    {"AI_TYPE_THERMOCOUPLE_K_C", 11},
    {"AI_TYPE_TERMOPAR_K_C", 11},
    {"AI_TYPE_ST_S3K_10K", 12},
    {"AI_TYPE_TC_1000_1", 13},
    {"AI_TYPE_DWYER_1K_C", 14},
    {"AI_TYPE_DWYER_1K_F", 15},
    {"AI_TYPE_ST_S3K_10K_F", 16},
    {"AI_TYPE_NTC_10K_III_C_PU", 16},
    {"AI_TYPE_NTC_10K_III_F_12V", 16},
    {"AI_TYPE_GREYSTONE_20K", 17},
    {"AI_TYPE_OHMS_12V", 18},
    {"AI_TYPE_OHMS_5VPU", 19},
    {"AI_TYPE_NTC_CURVE_A_12V", 20},
    {"AI_TYPE_NTC_CURVE_A_5VPU", 21},
    {"AI_TYPE_NTC_CURVE_B_12V", 22},
    {"AI_TYPE_NTC_CURVE_B_5VPU", 23},
}};

namespace {

// One above the highest code in kAiTypeNames: type 24 can be given as a number but has no name.
constexpr int kLastAiTypeCode = 24;
constexpr int kLastDeviceAddress = 253;

// Maps a missing value to -1, which lies below every range the callers accept, so one range test
// catches both a wrong type and a wrong value.
int Number(const std::optional<int>& value) {
    return value.value_or(-1);
}

bool InRange(const DbOperand& op, int type, int last) {
    return op.type == type && op.number >= 1 && op.number <= last;
}

// --- TREND ---

enum class TrendKind { None, Analog, Digital };

// Sorts an object into the kind that decides the statement's syntax, with a limit per type. AI 40
// is analog, AI 41 gives None and is refused, although both are analog inputs by type.
TrendKind TrendKindOf(const DbOperand& op) {
    if (InRange(op, kObjAI, 40) || InRange(op, kObjAO, 10) || InRange(op, kObjResFlt, 40) ||
        InRange(op, kObjRemote, 50) || InRange(op, kObjADF, 100) || InRange(op, kObjADI, 100) ||
        InRange(op, kObjADB, 100))
        return TrendKind::Analog;
    if (InRange(op, kObjBI, 40) || InRange(op, kObjBO, 60) || InRange(op, kObjResBit, 255) ||
        InRange(op, kObjTimer, 16))
        return TrendKind::Digital;
    return TrendKind::None;
}

// --- COMM ---

struct PortSettingsLine {
    int parity = 0;
    int stop = 1;
    int baud = 2; // 9600
    int address = 1;
    // The two flags tell a setting that was written from one left at its default. Slave protocols
    // insist on a written address, and BACnet replaces the baud rate only when none was written.
    bool addressGiven = false;
    bool baudGiven = false;
};

// The result is the position in kBaudRates, not the rate: 9600 gives 2. Comparing floats for
// equality works because baud rates are whole numbers small enough for a float to hold exactly. A
// rate that is not in the table yields no value.
std::optional<int> BaudCode(const DbOperand& op) {
    const std::optional<float> value = ConstantValue(op);
    if (!value) return std::nullopt;
    for (std::size_t code = 0; code < kBaudRates.size(); ++code)
        if (*value == static_cast<float>(kBaudRates[code])) return static_cast<int>(code);
    return std::nullopt;
}

// Settings may come in any order, and a repeated one replaces the earlier. A token that is no
// setting keyword stops the statement with a syntax error.
int ReadPortSettings(DefinitionStatement& s, int from, PortSettingsLine& p) {
    for (int at = from; at < s.tokens; ++at) {
        switch (s.Keyword(at)) {
        case kKwDeviceAddress: {
            // Moves the loop index onto the value itself, so the loop's own step continues behind
            // it; the baud rate case does the same.
            at = s.ValueIndex(at + 1);
            const std::optional<int> address = s.ByteValue(at);
            if (!address || *address > kLastDeviceAddress) return s.Fail(kErrPortAddressRange);
            p.address = *address;
            p.addressGiven = true;
            break;
        }
        case kKwParityNone:
        case kKwParityOdd:
        case kKwParityEven:
            // The three parity keywords must stay consecutive, since the code is their distance
            // from the first: none 0, odd 1, even 2.
            p.parity = s.Keyword(at) - kKwParityNone;
            break;
        case kKwStopBit2:
            p.stop = 2;
            break;
        case kKwStopBit1:
            p.stop = 1;
            break;
        case kKwBaudRate: {
            at = s.ValueIndex(at + 1);
            const std::optional<int> code = BaudCode(s.Operand(at));
            if (!code) return s.Fail(kErrPortBaudRate);
            p.baud = *code;
            p.baudGiven = true;
            break;
        }
        default:
            return s.Fail(kErrPortSyntax);
        }
    }
    return 0;
}

void SetMasterProtocol(int slot, int protocol) {
    // The value and its present mark are set together, so the register counts as given by the
    // configuration.
    g_configSys.m_register[static_cast<std::size_t>(slot)] = protocol;
    g_configSys.m_present[static_cast<std::size_t>(slot)] = 1;
}

// Whether the protocol suits the port and its settings: 0 or the error, reported.
int CheckProtocol(DefinitionStatement& s, int protocol, int port, PortSettingsLine& p) {
    // The settings come by reference because the BACnet case may change the baud rate, so this
    // must run before they are copied into the port record. A token that was no protocol keyword
    // lands in the default case and is refused.
    switch (protocol) {
    case kKwProtocolAsciiTerminal:
        return port == 1 ? s.Fail(kErrPortProtocol) : 0;
    case kKwProtocolOpto22Slave:
        return p.addressGiven ? 0 : s.Fail(kErrPortSlaveAddress);
    case kKwProtocolN2OpenSlave:
        if (!p.addressGiven) return s.Fail(kErrPortSlaveAddress);
        // N2 Open leaves no choice of line settings: no parity, one stop bit and 9600 baud, with
        // an address other than 0.
        if (p.parity != 0 || p.stop != 1 || p.baud != 2 || p.address == 0) return s.Fail(kErrPortN2Open);
        return 0;
    case kKwProtocolModbusSlave:
        if (port == 2) return s.Fail(kErrPortProtocol);
        if (!p.addressGiven) return s.Fail(kErrPortSlaveAddress);
        return p.address >= 1 && p.address <= 247 ? 0 : s.Fail(kErrPortModbusAddress);
    case kKwProtocolBacnetMstp:
        if (port != 1) return s.Fail(kErrPortProtocol);
        if (!p.addressGiven) return s.Fail(kErrPortSlaveAddress);
        if (p.address < 5 || p.address > 127) return s.Fail(kErrPortBacnetAddress);
        if (!p.baudGiven) p.baud = 4; // 38400
        return 0;
    case kKwProtocolOpto22Master:
        if (port == 1) return s.Fail(kErrPortProtocol);
        // Master protocols need no address of their own. They are entered in the configuration
        // registers as well, Optomux for COM2 and Modbus for COM1.
        SetMasterProtocol(kCfgCom2Protocol, kProtocolOptomuxMaster);
        return 0;
    case kKwProtocolModbusMaster:
        if (port != 1) return s.Fail(kErrPortProtocol);
        SetMasterProtocol(kCfgCom1Protocol, kProtocolModbusMaster);
        return 0;
    default:
        return s.Fail(kErrPortProtocol);
    }
}

// --- REMOTE, REMOTE_EXPANDED, REMOTE_EXPANDED_RF ---

constexpr int kModbusProtocol = 6;
// Both protocol numbers are compared in ClaimPort with what COMM stored, which is the keyword's
// distance from the ASCII terminal keyword. The order of the protocol keywords must therefore keep
// matching them.
constexpr int kOptomuxProtocol = 5;
constexpr int kSlaveKind = 8;    // type list index of a TQ8 slave on the Optomux/N2 bus
constexpr int kWirelessKind = 9; // type list index of a wireless value
// Lies above 252, the highest address an ordinary Optomux point may use, so a wireless record
// cannot be mistaken for one.
constexpr int kWirelessAddress = 254;
constexpr int kSlaveSlots = 4; // RMT-51..54 of COM2 and COM3 are the TQ8 slaves'
constexpr int kExpandedRfPerPort = 205;

// What a reader collects from the statement before any slot is taken: the record to store, the
// tokens to repeat and the optional name.
struct RemotePoint {
    RemotePointRecord record;
    bool slave = false;
    std::vector<std::string> words; // the statement's tokens the data line repeats
    std::string name;               // defined as the point's object; empty for none
};

// The range holds four addresses, as many as there are slave slots.
bool IsSlaveAddress(int address) {
    return address >= 100 && address <= 103;
}

// Codes 1 to 4 are the Modbus function numbers for these reads. Here 5 only marks a TQ slave, for
// which ReadModbusPoint narrows the address range; 0 means the keyword is no function.
int ModbusFunction(int keyword) {
    switch (keyword) {
    case kKwReadCoil:
        return 1;
    case kKwReadInputStatus:
        return 2;
    case kKwReadHoldingRegister:
        return 3;
    case kKwReadInputRegister:
        return 4;
    case kKwTqSlave:
        return 5;
    default:
        return 0;
    }
}

// The device address after DEVICE_ADDRESS at `at`, and an optional name behind it.
int ReadAddressAndName(DefinitionStatement& s, int at, RemotePoint& p, std::optional<int>& address) {
    if (s.Keyword(at) != kKwDeviceAddress) return s.Fail(kErrRemoteType);
    const int valueAt = s.ValueIndex(at + 1);
    // The address may still be empty here. The callers check it, because the limits differ: 247
    // for Modbus, 252 for Optomux objects and 100 to 103 for slaves.
    address = s.ByteValue(valueAt);
    p.words.push_back(s.Token(at));
    p.words.push_back(s.Token(valueAt));
    if (valueAt + 1 < s.tokens) p.name = s.Token(valueAt + 1);
    // The name must be the last token; anything behind it makes the statement invalid.
    if (valueAt + 2 < s.tokens) return s.Fail(kErrRemoteType);
    return 0;
}

// ‹keyword COM1 function register DEVICE_ADDRESS address [name]›
int ReadModbusPoint(DefinitionStatement& s, RemotePoint& p) {
    if (s.tokens < 6) return s.Fail(kErrRemoteType);
    const int function = ModbusFunction(s.Keyword(2));
    if (!function) return s.Fail(kErrRemoteType);
    const std::optional<float> reg = ConstantValue(s.Operand(3));
    // A register that is no constant becomes 0 and fails the same range test as a number that is
    // too small.
    const int registerNumber = reg ? TruncateToInt(*reg) : 0;
    if (registerNumber < 1 || registerNumber > 65535) return s.Fail(kErrRemoteAddressOrNumber);
    p.words = {s.Token(1), s.Token(2), s.Token(3)};
    std::optional<int> address;
    if (int failed = ReadAddressAndName(s, 4, p, address)) return failed;
    if (Number(address) < 1 || Number(address) > 247) return s.Fail(kErrRemoteAddressOrNumber);
    // The address can be read directly here, since the test above has already refused an empty
    // one.
    if (function == 5 && !IsSlaveAddress(*address)) return s.Fail(kErrRemoteSlaveAddress);
    p.record = {*address, function, registerNumber, 1};
    return 0;
}

// ‹keyword COMn object DEVICE_ADDRESS address [name]›, ‹keyword COMn TQ_SLAVE DEVICE_ADDRESS
// address [name]› or ‹REMOTE COM2 WLS_value WIRELESS_LINK link›
int ReadOptomuxPoint(DefinitionStatement& s, int port, RemotePoint& p) {
    if (s.tokens < 5) return s.Fail(kErrRemoteType);
    const int kind = s.Keyword(2);
    p.words = {s.Token(1), s.Token(2)};
    // Wireless values are recognised by keyword range, so the keywords between these two must stay
    // consecutive.
    if (kind >= kKwWlsTempC && kind <= kKwWlsSecLinkLost) {
        if (s.keyword != kKwRemote) return s.Fail(kErrRemoteSyntax);
        if (s.Keyword(3) != kKwWirelessLink) return s.Fail(kErrRemoteType);
        const int linkAt = s.ValueIndex(4);
        if (linkAt + 1 < s.tokens) return s.Fail(kErrRemoteType);
        const int link = Number(s.ByteValue(linkAt));
        if (link < 1 || link > kWirelessLinks) return s.Fail(kErrRemoteWirelessLink);
        p.words.push_back(s.Token(3));
        p.words.push_back(s.Token(linkAt));
        // Packs value kind and link into one point number, with the kind in steps of ten: the
        // third kind, at distance 2, on link 3 gives 23.
        p.record = {kWirelessAddress, kWirelessKind, (kind - kKwWlsTempC) * 10 + link, port};
        return 0;
    }
    std::optional<int> address;
    if (kind == kKwTqSlave) {
        if (int failed = ReadAddressAndName(s, 3, p, address)) return failed;
        if (!IsSlaveAddress(Number(address))) return s.Fail(kErrRemoteSlaveAddress);
        p.slave = true;
        p.record = {*address, kSlaveKind, 1, port};
        return 0;
    }
    const DbOperand object = s.Operand(2);
    // The allowed objects are a range of type numbers from AI to ADB, so reordering the object
    // types would change what is accepted here.
    if (object.type < kObjAI || object.type > kObjADB || object.number < 1 || object.number > 255)
        return s.Fail(kErrRemoteSyntax);
    if (int failed = ReadAddressAndName(s, 3, p, address)) return failed;
    if (Number(address) < 1 || Number(address) > 252) return s.Fail(kErrRemoteAddress);
    p.record = {*address, object.type, object.number, port};
    return 0;
}

// The first point of a port sets its protocol; a port set to another protocol
// by its COMM statement is refused.
int ClaimPort(DefinitionStatement& s, CommPortRecord& port, int protocol) {
    // Further points on the same port pass, because each port number always claims the same
    // protocol. Only a port set by COMM can conflict.
    if (port.defined && port.protocol != protocol) return s.Fail(kErrRemoteProtocolConflict);
    port.protocol = protocol;
    return 0;
}

CompileError PortOverflow(int port) {
    return port == 1   ? kErrRemotesExceededCom1
           : port == 2 ? kErrRemotesExceededCom2
                       : kErrRemotesExceededCom3;
}

// The line number and the object number are separate because a REMOTE line is numbered by
// m_rmtLineCount, while its object takes the port's own point count.
struct Placement {
    std::string prefix; // of the data line
    int number;         // in the data line
    DbOperand object;   // that a name stands for
};

// Takes the point's slot and stores it: 0, or the error reported.
int PlacePoint(DefinitionStatement& s, int port, const RemotePoint& p, Placement& placed) {
    CompilerState& c = s.compiler;
    CommPortRecord& r = c.m_commPort[static_cast<std::size_t>(port - 1)];
    if (s.keyword == kKwRemote) {
        if (r.remotePoints >= kPlainRemotePoints) return s.Fail(PortOverflow(port));
        const int point = ++r.remotePoints;
        // Two tables are enough: CompileRemote refuses a plain REMOTE on COM3 before it gets here.
        auto& table = port == 1 ? c.m_remoteCom1 : c.m_remoteCom2;
        table[static_cast<std::size_t>(point - 1)] = p.record;
        placed = {"RMT", ++c.m_rmtLineCount, {kObjRemote, point, 0.0f, 0}};
        return 0;
    }
    if (s.keyword == kKwRemoteExpanded) {
        const bool slaveSlots = port != 1;
        // Slaves must be declared before the port's other expanded points. An ordinary point moves
        // the counter past the reserved slots, and from then on a slave is refused.
        if (slaveSlots && p.slave && r.expandedPoints >= kSlaveSlots)
            return s.Fail(kErrRemoteDualCoreReserved);
        // The first ordinary point skips whatever slave slots are left. After one slave in RMT-51
        // it becomes RMT-55, and 52 to 54 stay empty.
        if (slaveSlots && !p.slave && r.expandedPoints < kSlaveSlots) r.expandedPoints = kSlaveSlots;
        if (r.expandedPoints >= kExpandedRemoteSlots) return s.Fail(PortOverflow(port));
        // The counter rises first and is then added to the number before the first slot, so a
        // counter of 0 yields the first expanded remote.
        const int point = kFirstExpandedRemote - 1 + ++r.expandedPoints;
        c.m_remoteExpanded[static_cast<std::size_t>(point - kFirstExpandedRemote)] = p.record;
        placed = {"RMT_X", point, {kObjRemote, point, 0.0f, 0}};
        return 0;
    }
    // RF points are RES_FLT-41..255; the counters start at the configuration's reservation.
    const int next = kFirstExpandedRf + r.rfPoints;
    // Two limits apply: the end of the register range for every port, and 205 points beyond the
    // reservation for COM1 and COM2.
    const bool full = next > kFirstExpandedRf - 1 + kExpandedRfSlots ||
                      (port != 3 && r.rfPoints - ReservedRemoteCount(c) >= kExpandedRfPerPort);
    if (full) return s.Fail(PortOverflow(port));
    ++r.rfPoints;
    // RF points share the table with the expanded remotes and start right behind them, so the
    // first one, RES_FLT-41, sits at index kExpandedRemoteSlots.
    c.m_remoteExpanded[static_cast<std::size_t>(kExpandedRemoteSlots + next - kFirstExpandedRf)] = p.record;
    placed = {"RMT_X_RF", next, {kObjResFlt, next, 0.0f, 0}};
    return 0;
}

} // namespace

// A digital trend takes the object alone and is written with interval 1 and mode 0. An analog one
// needs its interval, which must be one of kTrendIntervals, and is written with mode 1.
int CompileTrend(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    const DbOperand object = s.Operand(1);
    const TrendKind kind = TrendKindOf(object);
    if (kind == TrendKind::None) return s.Fail(kErrTrendObject);
    int minutes = 1;
    int mode = 0;
    if (kind == TrendKind::Digital) {
        if (s.tokens != 2) return s.Fail(kErrTrendDigitalSyntax);
    } else {
        if (s.tokens != 4 && s.tokens != 5) return s.Fail(kErrTrendSyntax);
        if (s.Keyword(2) != kKwIntervalMinutes) return s.Fail(kErrTrendSyntax);
        if (s.tokens == 5 && s.Token(3) != "=") return s.Fail(kErrTrendSyntax);
        // The interval is the last token whether or not an "=" precedes it, so both forms are read
        // the same way.
        minutes = Number(s.ByteValue(s.tokens - 1));
        if (std::find(kTrendIntervals.begin(), kTrendIntervals.end(), minutes) == kTrendIntervals.end())
            return s.Fail(kErrTrendPeriod);
        mode = 1;
    }
    const int trend = c.m_nextTrend++;
    // The line is written before the limit is tested, so the first trend beyond kMaxTrends appears
    // in the output ahead of its error.
    s.out.Puts(Format("\tGRAPH[%03d] ", trend) + OperandText(c, object) + Format(" %d %d\n", minutes, mode));
    return trend > kMaxTrends ? s.Fail(kErrTooManyTrends) : 0;
}

int CompileWirelessLink(DefinitionStatement& s) {
    int at = s.ValueIndex(1);
    const int link = Number(s.ByteValue(at));
    if (link < 1 || link > kWirelessLinks) return s.Fail(kErrWirelessLinkIndex);
    // The position always rests on the value just read; stepping once reaches the next keyword,
    // and ValueIndex then passes an optional "=".
    if (s.Keyword(++at) != kKwWlsGroup) return s.Fail(kErrWirelessSyntax);
    at = s.ValueIndex(at + 1);
    const int group = Number(s.ByteValue(at));
    if (group < 1 || group > 10) return s.Fail(kErrWirelessGroup);
    if (s.Keyword(++at) != kKwWlsAddress) return s.Fail(kErrWirelessSyntax);
    const int address = Number(s.ByteValue(s.ValueIndex(at + 1)));
    if (address < 1 || address > 199) return s.Fail(kErrWirelessAddress);
    // Links count from 1 and the table from 0. Defining a link again replaces its earlier record.
    s.compiler.m_wirelessLinks[static_cast<std::size_t>(link - 1)] = {group, address, 1};
    g_downloadSelection.wireless = 1;
    // Values go out as byte constants, one higher than they are: group 3 with address 20 is
    // written as K_BYTE_4 K_BYTE_21.
    s.out.Puts(Format("\tWLS[%03d] K_BYTE_%d K_BYTE_%d\n", link, group + 1, address + 1));
    return 0;
}

int CompileComm(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    const int port = Number(s.ByteValue(1));
    if (port < 1 || port > kCompilerPorts) return s.Fail(kErrPortNumber);
    const int protocolAt = s.ValueIndex(2);
    const int protocol = s.Keyword(protocolAt);
    PortSettingsLine settings;
    if (int failed = ReadPortSettings(s, protocolAt + 1, settings)) return failed;
    CommPortRecord& record = c.m_commPort[static_cast<std::size_t>(port - 1)];
    // Tested on the port's own mark, so remote points that already claimed the port do not count
    // as a definition.
    if (record.defined) return s.Fail(kErrPortDefinedTwice);
    record.defined = 1;
    if (int failed = CheckProtocol(s, protocol, port, settings)) return failed;
    record.address = settings.address;
    record.baud = settings.baud;
    record.stop = settings.stop;
    record.parity = settings.parity;
    // Stored as the distance from the first protocol keyword, the form ClaimPort compares when a
    // remote statement uses the port.
    record.protocol = protocol - kKwProtocolAsciiTerminal;
    s.out.Puts(Format("\tSYS[%03d] COMM%d ", ++c.m_sysLineCount, port) + s.Token(protocolAt) +
               Format(" K_BYTE_%d K_BYTE_%d K_BYTE_%d K_BYTE_%d K_BYTE_%d\n", record.protocol + 1,
                      record.parity + 1, record.stop + 1, record.baud + 1, record.address + 1));
    return 0;
}

// Accepts an analog input, or a binary input in the same number range. An analog input needs a
// type and a calibration; a binary one allows only the raw type and keeps code and calibration at
// 0.
int CompileAiConfiguration(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    const DbOperand input = s.Operand(1);
    if (!InRange(input, kObjAI, kAnalogInputs) && !InRange(input, kObjBI, kAnalogInputs))
        return s.Fail(kErrAiNumber);
    const int typeAt = s.ValueIndex(2);
    const std::string& typeWord = s.Token(typeAt);
    int code = 0;
    float calibration = 0.0f;
    if (input.type == kObjAI) {
        // The type may be a number or a name. A word that is neither leaves -1 and fails the range
        // test, while a matching name sets its code: AI_TYPE_4_20_ma gives 5 and is written as
        // K_BYTE_6.
        code = Number(s.ByteValue(typeAt));
        for (const AiTypeName& t : kAiTypeNames)
            if (EqualsNoCase(t.name, typeWord)) code = t.code;
        if (code < 0 || code > kLastAiTypeCode) return s.Fail(kErrAiType);
        if (s.Keyword(typeAt + 1) != kKwAiCalibration) return s.Fail(kErrAiSyntax);
        const std::optional<float> value = ConstantValue(s.Operand(s.ValueIndex(typeAt + 2)));
        if (!value) return s.Fail(kErrAiCalibration);
        calibration = *value;
    } else if (!EqualsNoCase(typeWord, "BI_TYPE_RAW") && s.ByteValue(typeAt) != 0) {
        // Reached for anything but BI_TYPE_RAW or the constant 0. A missing value also compares
        // unequal to 0, so it is refused as well.
        return s.Fail(kErrAiCalibration);
    }
    // Shares the SYS line numbering with the COMM statements, so the two kinds of line never get
    // the same number.
    s.out.Puts(Format("\tSYS[%03d] CAL_AI_%d K_BYTE_%d %f\n", ++c.m_sysLineCount, input.number, code + 1,
                      static_cast<double>(calibration)));
    // Indexed by the input number itself, counted from 1, unlike the link and port tables, which
    // subtract one.
    c.m_aiConfig[static_cast<std::size_t>(input.number)] = {1, code, calibration};
    c.m_aiCalibrationDefined = 1;
    return 0;
}

int CompileRemote(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    const std::string& portWord = s.Token(1);
    const int port = portWord == "COM1" ? 1 : portWord == "COM2" ? 2 : portWord == "COM3" ? 3 : 0;
    if (!port) return s.Fail(kErrRemoteSyntax);
    if (port == 3 && s.keyword == kKwRemote) return s.Fail(kErrCom3RemoteKeyword);
    // COM3 exists for remote points only on the dual core target, so the configuration that
    // selects the target has to be read before this statement.
    if (port == 3 && g_configSys.Register(kCfgTarget) != kTargetDualCore) return s.Fail(kErrCom3RemoteTarget);
    RemotePoint point;
    if (int failed = port == 1 ? ReadModbusPoint(s, point) : ReadOptomuxPoint(s, port, point)) return failed;
    // Name and free definition slot are checked before PlacePoint raises any counter; otherwise a
    // bad name would leave a point taken that nothing refers to.
    if (!point.name.empty()) {
        if (int failed = CheckDefinitionName(s, point.name)) return failed;
        if (c.m_defineCount >= kMaxDefines) return s.Fail(kErrTooManyDefinitions);
    }
    CommPortRecord& record = c.m_commPort[static_cast<std::size_t>(port - 1)];
    if (int failed = ClaimPort(s, record, port == 1 ? kModbusProtocol : kOptomuxProtocol)) return failed;
    if (const CompileError code = CheckCommConfig(c, s.keyword, port)) return s.Fail(code);
    Placement placed;
    if (int failed = PlacePoint(s, port, point, placed)) return failed;
    // The data line repeats the statement's own words behind the assigned number, without the name
    // and without an "=" in front of a value.
    std::string line = "\t" + placed.prefix + Format("[%03d]", placed.number);
    for (const std::string& word : point.words)
        line += " " + word;
    s.out.Puts(line + "\n");
    if (point.name.empty()) return 0;
    // The name stands for the object PlacePoint assigned, so later statements can read the point
    // by name.
    const int index = StoreDefinition(c, point.name, placed.object, true);
    s.out.Puts("\t\tDEFINE\t'" + point.name + "' is equal to '" + scopeErrorName(c, index) +
               Format("_%d'\n", placed.object.number));
    return 0;
}
