/*
 * Turns 16-byte blocks of EE memory into SystemParameters, and those back into byte writes, write
 * frames and the lines of TQ8_SYS.INI. The table kFields drives nearly all of it: a row says where
 * a field's byte stands, how FromByte reads it, how ToByte writes it and which file line carries
 * it. For the file, raw bytes gathered by KeepSystemBlock become a record with one byte per
 * address, which kSystemIniCodec's functions convert to lines and back. The BACnet ID and the
 * offline settings stand apart, with frames of their own.
 */
#include "config/SystemParameters.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "device/SectionFile.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

// Apart from block 0, each block named by a row of kFields has its entry here, and 32246 brings
// the BACnet ID. A field whose block is not read keeps whatever SystemParameters held before, so a
// new row may need a new entry.
constexpr SystemReadBlock kBlocks[] = {
    {16, 100},    {32, 100},   {55, 100},    {91, 100},    {40, 100},    {32170, 100},
    {86, 200},    {32197, 100}, {9586, 0},   {32154, 100}, {-1, 100}, // -1: the identity record
    {32150, 100}, {32196, 0},  {32410, 0},   {32341, 0},   {32201, 0},   {32484, 0},
    {32246, 0},
};

constexpr int kBacnetTop = 32246;
// The low byte of the ID is here and the middle one at 32249. 32247 belongs to neither part, which
// is why the ID takes two frames.
constexpr int kBacnetLow = 32248;
constexpr int kOffline = 32486;
constexpr int kMaxId16 = 65535;

int Bit(int byte, int bit) {
    return (byte >> bit) & 1;
}

// --- the map: one row per field ---

using P = SystemParameters;

// How the read takes a field's byte (and, for a written field, how the field
// goes back into it).
enum class Rule {
    Byte,       // as it is
    Bit,        // bit `a` of the byte
    Bits,       // the fail-safe outputs BO1..BO8, bit n is BO(n+1)
    IsZero,     // 1 when the byte is 0
    NotZero,    // 1 when the byte is not 0
    Coded,      // the index of the byte in `codes`; any other byte reads as index `a`
    Outside,    // a byte outside a..b shows c
    Clamp,      // a byte held to a..b
    PlusOne,    // the byte + 1
};

// A view that does not own its array: it must point to one that lives as long as kFields, as the
// constants below do.
struct Codes {
    const int* codes = nullptr;
    std::size_t count = 0;
};
// Takes the array by reference so that the count comes from its type and follows when a code is
// added.
template <std::size_t N> constexpr Codes CodesOf(const int (&codes)[N]) {
    return {codes, N};
}

// In these arrays the position is what SystemParameters and the file hold, and the entry is the
// byte in memory. An NPDU byte of 255 is held as 0 and a byte of 1 as 1, so swapping two entries
// would change what existing files mean.
constexpr int kNpduCodes[] = {255, 1};       // "Local (NAE)", "Remote"
constexpr int kDiscoveryCodes[] = {37, 77};  // "36 = HW+10 Rmt", "76 = HW+50 Rmt"
constexpr int kScopeCodes[] = {255, 40};     // "8x", "40x"
constexpr int kOffOn255[] = {0, 255};
constexpr int kCom2Com1[] = {255, 1};        // the RS-485 driver: COM2, COM1
constexpr int kLedCodes[] = {255, 6, 24};    // "USB/COM1/COM2", "USB/COM1", "COM2"
constexpr int kRelayMinCodes[] = {253, 255}; // off, on
constexpr int kOn1Off255[] = {255, 1};       // I-Am, MSTP master, coil writes: off or function 5, on or 15
constexpr int kRegisterCodes[] = {1, 255};   // function 6, function 16

// The address must lie within 16 bytes of its block's start, because DecodeSystemBlock indexes the
// block with the difference: EE 9599 in block 9586 is byte 13. Two rows may share an address, as
// the COM1 address and its DIP switch flag do at EE 2.
struct SystemField {
    const char* name;
    int address;       // EE n
    int block;         // the read block that holds it
    int P::*field;     // nullptr: Rule::Bits on the fail-safe outputs
    Rule rule;
    int a, b, c;       // the rule's numbers
    Codes codes;       // Rule::Coded
    int low, high;     // the field's limits, for the dialog and the file alike
    int iniLine;       // its line of TQ8_SYS.INI; 0: not in the file
    int olderForm;     // its value when the file is of a form before its block
    bool written;      // one of the one-byte writes of "Save changes"
};

// The highest value of a byte, so a row with this limit is bounded only from below.
constexpr int kAny = 255;

// In the order of the writes of "Save changes"; the fields it leaves to their
// setters (or never writes) after them.
// clang-format off
const SystemField kFields[] = {
    // name                     EE    block  field                   rule         a  b  c  codes                     limits   line older written
    {"COM1 address",             2,     0, &P::com1Address,       Rule::Byte,   0, 0, 0, {},                      0, kAny,  2,  0, true},
    {"COM1 baud",                3,     0, &P::com1Baud,          Rule::Byte,   0, 0, 0, {},                      0, 6,     3,  0, true},
    {"COM1 stop bits",           4,     0, &P::com1Stop,          Rule::Byte,   0, 0, 0, {},                      0, 1,     4,  0, true},
    {"COM1 parity",              5,     0, &P::com1Parity,        Rule::Byte,   0, 0, 0, {},                      0, 2,     5,  0, true},
    {"COM1 protocol",            6,     0, &P::com1Protocol,      Rule::Byte,   0, 0, 0, {},                      0, 7,     6,  0, true},
    {"COM2 address",             7,     0, &P::com2Address,       Rule::Byte,   0, 0, 0, {},                      0, kAny,  7,  0, true},
    {"COM2 baud",                8,     0, &P::com2Baud,          Rule::Byte,   0, 0, 0, {},                      0, 6,     8,  0, true},
    {"COM2 stop bits",           9,     0, &P::com2Stop,          Rule::Byte,   0, 0, 0, {},                      0, 1,     9,  0, true},
    {"COM2 parity",             10,     0, &P::com2Parity,        Rule::Byte,   0, 0, 0, {},                      0, 2,    10,  0, true},
    {"COM2 protocol",           11,     0, &P::com2Protocol,      Rule::Byte,   0, 0, 0, {},                      0, 9,    11,  0, true},
    {"LCD address",             16,    16, &P::lcdAddress,        Rule::Byte,   0, 0, 0, {},                      0, kAny, 12,  0, true},
    {"clock trim",              17,    16, &P::clockTrim,         Rule::Byte,   0, 0, 0, {},                      0, 125,  13,  0, true},
    {"inter-relay time",        19,    16, &P::relayTime,         Rule::Byte,   0, 0, 0, {},                      0, 10,   14,  0, true},
    {"analog input integration", 20,   16, &P::aiIntegration,     Rule::Byte,   0, 0, 0, {},                      0, kAny, 15,  0, true},
    {"LCD default screen",      32,    32, &P::lcdScreen,         Rule::Byte,   0, 0, 0, {},                      0, kAny, 16,  1, true},
    {"PB1 local override",      29,    16, &P::pb1Override,       Rule::Bit,    0, 0, 0, {},                      0, 1,    18,  0, true},
    {"BI-1,2 local override",   29,    16, &P::bi12Override,      Rule::Bit,    1, 0, 0, {},                      0, 1,    29,  0, true},
    {"fail-safe BO1..BO8",      40,    40, nullptr,               Rule::Bits,   0, 0, 0, {},                      0, kAny, 19,  0, true},
    {"fail-safe AO1",           41,    40, &P::failSafeAo1,       Rule::Byte,   0, 0, 0, {},                      0, 100,  20,  0, true},
    {"fail-safe AO2",           42,    40, &P::failSafeAo2,       Rule::Byte,   0, 0, 0, {},                      0, 100,  21,  0, true},
    {"slave time-out",          43,    40, &P::slaveTimeout,      Rule::Byte,   0, 0, 0, {},                      3, kAny, 22, 10, true},
    {"LCD chRX",                45,    40, &P::lcdChRx,           Rule::Byte,   0, 0, 0, {},                      1, kAny, 23, 255, true},
    {"remote override block",   46,    40, &P::overrideBlock,     Rule::Byte,   0, 0, 0, {},                      0, kAny, 24, 255, true},
    {"BACnet MaxMaster",        48,    40, &P::maxMaster,         Rule::Outside, 0, 127, 127, {},                 5, 127,  25, 127, true},
    {"bridging min",            55,    55, &P::bridgeMin,         Rule::Byte,   0, 0, 0, {},                      0, kAny, 26,  0, true},
    {"bridging max",            56,    55, &P::bridgeMax,         Rule::Byte,   0, 0, 0, {},                      0, kAny, 27,  0, true},
    {"BBT address",             57,    55, &P::bbtAddress,        Rule::Byte,   0, 0, 0, {},                      0, kAny, 30, 255, true},
    {"first status RES_BIT",    58,    55, &P::statusFirstResBit, Rule::Byte,   0, 0, 0, {},                      1, kAny, 32, 255, true},
    {"status RES_BIT count",    59,    55, &P::statusCount,       Rule::Byte,   0, 0, 0, {},                      1, kAny, 33, 255, true},
    {"NPDU variant",            86,    86, &P::npdu,              Rule::Coded,  1, 0, 0, CodesOf(kNpduCodes),     0, 1,    35,  1, true},
    {"discovery mapping",       88,    86, &P::discovery,         Rule::Coded,  1, 0, 0, CodesOf(kDiscoveryCodes), 0, 1,   36,  1, true},
    {"polling time",          9588,  9586, &P::pollingTime,       Rule::Clamp,  5, 25, 0, {},                     10, 50,   0,  0, true},
    {"LCD standby",           9598,  9586, &P::lcdStandby,        Rule::Byte,   0, 0, 0, {},                      0, kAny,  0,  0, true},
    {"TQSF ADC offset",      32197, 32197, &P::tqsfAdcOffset,     Rule::Byte,   0, 0, 0, {},                      0, kAny,  0,  0, true},
    {"PLC2 on the second core", 9599, 9586, &P::plc2SecondCore,   Rule::Coded,  0, 0, 0, CodesOf(kOffOn255),      0, 1,     0,  0, true},
    {"max XP point",         32196, 32196, &P::maxXpPoint,        Rule::Byte,   0, 0, 0, {},                      0, kAny,  0,  0, true},
    {"max remote point on COM2", 32410, 32410, &P::maxRemoteCom2, Rule::Byte,   0, 0, 0, {},                      0, kAny,  0,  0, true},
    // read only here: each has a setter of its own, or is never written
    {"COM1 address from DIP switch", 2, 0, &P::com1Dip,           Rule::IsZero, 0, 0, 0, {},                      0, 1,     0,  0, false},
    {"COM2 address from DIP switch", 7, 0, &P::com2Dip,           Rule::IsZero, 0, 0, 0, {},                      0, 1,     0,  0, false},
    {"USB debugger loaded",     92,    91, &P::usbDebugLoaded,    Rule::NotZero, 0, 0, 0, {},                     0, 1,     0,  0, false},
    {"USB debug output",        93,    91, &P::usbDebug,          Rule::Coded,  0, 0, 0, Codes{kUsbDebugCodes.data(), kUsbDebugCodes.size()}, 0, 6, 0, 0, false},
    {"override button scope",   89,    86, &P::overrideScope,     Rule::Coded,  0, 0, 0, CodesOf(kScopeCodes),    0, 1,     0,  0, false},
    {"RS-485 driver on COM1", 9586,  9586, &P::rs485Com1,         Rule::Coded,  0, 0, 0, CodesOf(kCom2Com1),      0, 1,     0,  0, false},
    {"high-priority remote points", 9587, 9586, &P::highPriority, Rule::Outside, 0, 5, 5, {},                     0, 5,     0,  0, false},
    {"communication LEDs",    9589,  9586, &P::commLeds,          Rule::Coded,  0, 0, 0, CodesOf(kLedCodes),      0, 2,     0,  0, false},
    {"dual-core language",   32154, 32154, &P::dualCoreLanguage,  Rule::Outside, 1, 6, 2, {},                     0, 6,     0,  0, false},
    {"auto reset statistics", 32150, 32150, &P::autoResetStats,   Rule::Coded,  0, 0, 0, CodesOf(kOffOn255),      0, 1,     0,  0, false},
    {"relay minimum time 200 ms", 32153, 32150, &P::relayMin200,  Rule::Coded,  1, 0, 0, CodesOf(kRelayMinCodes), 0, 1,     0,  0, false},
    {"broadcast I-Am",       32170, 32170, &P::broadcastIAm,      Rule::Coded,  1, 0, 0, CodesOf(kOn1Off255),     0, 1,     0,  0, false},
    {"start as MSTP master", 32171, 32170, &P::startMstpMaster,   Rule::Coded,  1, 0, 0, CodesOf(kOn1Off255),     0, 1,     0,  0, false},
    {"invert TQ32R relays",  32198, 32197, &P::invertTq32r,       Rule::Coded,  0, 0, 0, CodesOf(kOffOn255),      0, 1,     0,  0, false},
    {"Modbus slave function 5", 32341, 32341, &P::mbSlaveF5,      Rule::NotZero, 0, 0, 0, {},                     0, 1,     0,  0, false},
    {"Modbus slave function 15", 32342, 32341, &P::mbSlaveF15,    Rule::NotZero, 0, 0, 0, {},                     0, 1,     0,  0, false},
    {"Modbus master coil writes", 32201, 32201, &P::mbMasterCoil, Rule::Coded,  0, 0, 0, CodesOf(kOn1Off255),     0, 1,     0,  0, false},
    {"Modbus master register writes", 32484, 32484, &P::mbMasterRegister, Rule::Coded, 0, 0, 0, CodesOf(kRegisterCodes), 0, 1, 0, 0, false},
    {"offline minutes",      32486, 32484, &P::offlineMinutes,    Rule::Outside, 2, 10, 256, {},                  2, 256,   0,  0, false},
    {"offline RES_FLT",      32487, 32484, &P::offlineResFlt,     Rule::PlusOne, 0, 0, 0, {},                     1, 256,   0,  0, false},
};
// clang-format on

// The versioned blocks of TQ8_SYS.INI: each marker's line; the values follow it
// up to the next marker. A file of an older form ends before a block.
struct IniMarker {
    const char* text;
    int line;
};
// Must stay in ascending line order: VersionedBlocks takes the next entry as the end of a block,
// and SystemIniCurrentForm looks for the earliest end first.
constexpr IniMarker kMarkers[] = {{"<VER 2.00>", 17}, {"<VER 2.09>", 28}, {"<VER 2.10>", 31}, {"<VER 2.21>", 34}};
// Each line from 2 to 36 has either a marker or exactly one row of kFields. SystemIniRecordOfLines
// relies on this, so a new file line must fill the next number without a gap and move this end.
constexpr int kIniEndLine = 37;
// The oldest form ends after fourteen values: its "[FIN]" stands at the LCD screen's line.
constexpr int kOldestEndLine = 16;
// Markers are compared on their first nine characters.
constexpr std::size_t kMarkerChars = 9;

// BO1 and BO3 on give 1 | 4 = 5; a nonzero entry counts as on.
int FailSafeByte(const P& p) {
    int byte = 0;
    for (int n = 0; n < 8; ++n)
        byte |= (p.failSafeBo[static_cast<std::size_t>(n)] ? 1 : 0) << n;
    return byte;
}

// The reverse of FailSafeByte: 5 sets BO1 and BO3 to 1 and the other six to 0.
void SetFailSafeByte(P& p, int byte) {
    for (int n = 0; n < 8; ++n)
        p.failSafeBo[static_cast<std::size_t>(n)] = Bit(byte, n);
}

// The fail-safe outputs are eight entries behind one byte, so their row has no member pointer and
// goes through FailSafeByte. With this and SetValue, the rest of the code can treat that row like
// the others.
int Value(const P& p, const SystemField& f) {
    return f.field ? p.*f.field : FailSafeByte(p);
}

void SetValue(P& p, const SystemField& f, int value) {
    if (f.field)
        p.*f.field = value;
    else
        SetFailSafeByte(p, value);
}

// Gives the value a field holds for the byte read, without looking at the row's low and high.
// Offline minutes, for example, keeps bytes 2..10 and shows 256 for others, such as 255.
int FromByte(const SystemField& f, int byte) {
    switch (f.rule) {
    case Rule::Byte:
    case Rule::Bits:
        return byte;
    case Rule::Bit:
        return Bit(byte, f.a);
    case Rule::IsZero:
        return byte == 0 ? 1 : 0;
    case Rule::NotZero:
        return byte != 0 ? 1 : 0;
    case Rule::Coded: {
        const int* end = f.codes.codes + f.codes.count;
        const int* at = std::find(f.codes.codes, end, byte);
        // A byte that is not among the codes falls back to the row's own choice: an NPDU byte of 0
        // reads as 1, "Remote".
        return at != end ? static_cast<int>(at - f.codes.codes) : f.a;
    }
    case Rule::Outside:
        return byte < f.a || byte > f.b ? f.c : byte;
    case Rule::Clamp:
        return std::clamp(byte, f.a, f.b);
    case Rule::PlusOne:
        return byte + 1;
    }
    return byte;
}

// What a written field puts into its byte; a bit field only its own bit.
int ToByte(const SystemField& f, int value) {
    // Only bits and codes are converted here. IsZero, NotZero and PlusOne would go out
    // unconverted, which does no harm while no row with such a rule is marked as written; marking
    // one needs a case here first.
    switch (f.rule) {
    case Rule::Bit:
        return (value ? 1 : 0) << f.a;
    case Rule::Coded: // no selection writes the first code
        return value >= 0 && static_cast<std::size_t>(value) < f.codes.count
                   ? f.codes.codes[static_cast<std::size_t>(value)]
                   : f.codes.codes[0];
    default:
        return value;
    }
}

// The loaded-protocol indicators: from EE 91 and EE 92, or fixed.
struct LoadedIndicator {
    LoadedProtocol which;
    int address; // 0: fixed
    int bit;     // -1: the byte is not 0
    int fixed;
};
// An EE 91 byte of 5 has bits 0 and 2 set, so BACnet and the Modbus slave show as loaded and the
// Modbus master, bit 1, does not. Both addresses must lie in block 91, the only one for which
// these rows are evaluated.
constexpr LoadedIndicator kLoaded[] = {
    {kLoadedUsbDebugger, 92, -1, 0}, {kLoadedOptoSlave, 0, 0, 1},    {kLoadedN2Slave, 0, 0, 1},
    {kLoadedModbusSlave, 91, 2, 0},  {kLoadedBacnet, 91, 0, 0},      {kLoadedOptoMaster, 0, 0, 1},
    {kLoadedModbusMaster, 91, 1, 0}, {kLoadedI2c, 0, 0, 1},          {kLoadedSpiTcp, 0, 0, 1},
    {kLoadedSpiFlash, 0, 0, 0},      {kLoadedSpiSram, 0, 0, 0},      {kLoadedAsciiCom2, 91, 4, 0},
};
constexpr int kLoadedBlock = 91;

std::vector<const SystemField*> IniFieldsByLine() {
    std::vector<const SystemField*> fields;
    for (const SystemField& f : kFields)
        if (f.iniLine != 0) fields.push_back(&f);
    std::sort(fields.begin(), fields.end(),
              [](const SystemField* x, const SystemField* y) { return x->iniLine < y->iniLine; });
    return fields;
}

// Null means that the line carries a value.
const IniMarker* MarkerAt(int line) {
    for (const IniMarker& m : kMarkers)
        if (m.line == line) return &m;
    return nullptr;
}

} // namespace

std::span<const SystemReadBlock> SystemReadBlocks() {
    return kBlocks;
}

// Fills only the fields of the block given and leaves the others alone, so blocks can be decoded
// in any order. The address must be the block's start exactly as the rows name it; another start
// matches no row, even if its bytes overlap.
void DecodeSystemBlock(int address, std::span<const std::uint8_t, 16> b, SystemParameters& p) {
    for (const SystemField& f : kFields)
        if (f.block == address) SetValue(p, f, FromByte(f, b[static_cast<std::size_t>(f.address - address)]));
    if (address == kLoadedBlock)
        for (const LoadedIndicator& l : kLoaded) {
            const int byte = l.address ? b[static_cast<std::size_t>(l.address - address)] : 0;
            p.loaded[static_cast<std::size_t>(l.which)] =
                l.address == 0 ? l.fixed : (l.bit < 0 ? (byte != 0 ? 1 : 0) : Bit(byte, l.bit));
        }
    if (address == kBacnetTop) {
        // The ID has 22 bits, so its top byte can be at most 63. A larger one, such as the 255 of
        // erased memory, counts as 0. Bytes 1, 0x34 and 0x12 at 32246, 32248 and 32249 give 65536
        // + 0x1234 = 70196.
        const unsigned top = b[0] >= 64 ? 0u : b[0];
        p.bacnetId = top << 16 | unsigned(b[kBacnetLow + 1 - kBacnetTop]) << 8 | b[kBacnetLow - kBacnetTop];
    }
}

// Pairs of address and byte, in table order, with one pair per address. Values are not checked
// against the limits here; SystemIniWithinLimits does that for the fields in the file.
std::vector<std::pair<int, int>> SystemByteWrites(const SystemParameters& p) {
    std::vector<std::pair<int, int>> writes;
    for (const SystemField& f : kFields) {
        if (!f.written) continue;
        // PB1 and BI-1,2 share EE 29. Two separate writes would let the second wipe out the first,
        // so the bits are joined: both on gives 1 | 2 = 3. Only bit rows may share an address
        // among the written ones, since OR would garble whole bytes.
        const auto same = std::find_if(writes.begin(), writes.end(),
                                       [&f](const std::pair<int, int>& w) { return w.first == f.address; });
        if (same != writes.end())
            same->second |= ToByte(f, Value(p, f)); // the bits of one byte
        else
            writes.emplace_back(f.address, ToByte(f, Value(p, f)));
    }
    return writes;
}

// Below 3.164 an ID of 70000 becomes 65535; from 3.164 on it passes unchanged. The f suffix
// matters: compared with a double, a float holding 3.164 might not equal the bound.
unsigned BacnetIdForFirmware(unsigned id, float firmware) {
    return firmware < 3.164f && id > kMaxId16 ? kMaxId16 : id;
}

// The counterpart of the decoding in DecodeSystemBlock: 70196 gives 1 in the first frame and 0x34,
// 0x12 in the second. Bits above the 22nd are cut off, and the ID is not adapted to the firmware
// here, so BacnetIdForFirmware has to come before.
std::vector<std::string> BacnetIdFrames(unsigned id) {
    const std::uint8_t top[] = {static_cast<std::uint8_t>((id >> 16) & 0x3F)};
    const std::uint8_t low[] = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>((id >> 8) & 0xFF)};
    return {ExtMemoryWriteFrame(kBankSystem, kBacnetTop, top), ExtMemoryWriteFrame(kBankSystem, kBacnetLow, low)};
}

// The 256 that the read shows for an out-of-range byte goes back as 255, as does anything else
// outside 2..10.
int OfflineMinutesByte(int minutes) {
    return minutes >= 2 && minutes <= 10 ? minutes : 255;
}

// The two bytes are neighbours, 32486 and 32487, so one frame carries both. RES_FLT is held as the
// byte plus one, hence the subtraction: 1..256 becomes 0..255, while 0 would wrap round to 255.
std::string OfflineFrame(int minutes, int resFlt) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(OfflineMinutesByte(minutes)),
                                  static_cast<std::uint8_t>(resFlt - 1)};
    return ExtMemoryWriteFrame(kBankSystem, kOffline, bytes);
}

// --- TQ8_SYS.INI ---

std::vector<SystemIniField> SystemIniFields() {
    std::vector<SystemIniField> fields;
    for (const SystemField* f : IniFieldsByLine())
        fields.push_back({f->name, f->address, f->iniLine, f->low, f->high});
    return fields;
}

// File line n is at index n - 1. Coded fields are written as their index and the fail-safe outputs
// as one decimal byte, so "Remote" stands as 1. Values go out without a limit check.
std::vector<std::string> SystemIniLines(const SystemParameters& p) {
    std::vector<std::string> lines(kIniEndLine);
    lines[0] = kSystemIniHeader;
    for (const IniMarker& m : kMarkers)
        lines[static_cast<std::size_t>(m.line - 1)] = m.text;
    for (const SystemField* f : IniFieldsByLine())
        lines[static_cast<std::size_t>(f->iniLine - 1)] = Format("%d", Value(p, *f));
    lines.back() = kSectionEnd;
    return lines;
}

// Keeps the bytes undecoded, since decoding loses some of them, such as an unknown code. Blocks 32
// and 40 overlap in EE 40..47; there the block kept last wins.
void KeepSystemBlock(int address, std::span<const std::uint8_t, 16> bytes, SystemBytes& held) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        held[address + static_cast<int>(i)] = bytes[i];
}

std::vector<int> SystemIniAddresses() {
    std::vector<int> addresses;
    for (const SystemField* f : IniFieldsByLine())
        if (std::find(addresses.begin(), addresses.end(), f->address) == addresses.end())
            addresses.push_back(f->address);
    return addresses;
}

std::vector<std::uint8_t> SystemIniRecord(const SystemBytes& held) {
    std::vector<std::uint8_t> record;
    for (int address : SystemIniAddresses()) {
        const auto byte = held.find(address);
        // An address that was never read counts as 0, so the record has its full length even after
        // an incomplete read.
        record.push_back(byte == held.end() ? 0 : byte->second);
    }
    return record;
}

// The record must have a byte for each entry of SystemIniAddresses; its length is not checked.
// Both bit fields of EE 29 take their value from the same place. Fields outside the file stay as
// they are in p.
void SetSystemIniFields(std::span<const std::uint8_t> record, SystemParameters& p) {
    const std::vector<int> addresses = SystemIniAddresses();
    for (const SystemField* f : IniFieldsByLine()) {
        const auto at = std::find(addresses.begin(), addresses.end(), f->address) - addresses.begin();
        SetValue(p, *f, FromByte(*f, record[static_cast<std::size_t>(at)]));
    }
}

// Checks the dialog's limits, which are narrower than what a file line may carry: a slave time-out
// of 2 fails here because the row starts at 3. Fields without a file line are not looked at.
bool SystemIniWithinLimits(const SystemParameters& p) {
    const std::vector<const SystemField*> fields = IniFieldsByLine();
    return std::all_of(fields.begin(), fields.end(), [&p](const SystemField* f) {
        const int value = Value(p, *f);
        return value >= f->low && value <= f->high;
    });
}

namespace {

// The largest value a save writes on a field's line.
int SavedHighest(const SystemField& f) {
    // Follows what FromByte can yield, not the row's limits, so that lines made from any memory
    // content can be read back. A COM1 baud byte of 200 is outside 0..6 but still makes the round
    // trip. For MaxMaster the result is 127. A new rule that yields more than 255 needs its own
    // case.
    switch (f.rule) {
    case Rule::Bit:
        return 1;
    case Rule::Coded:
        return static_cast<int>(f.codes.count) - 1;
    case Rule::Outside:
        return std::max(f.b, f.c);
    default:
        return 255;
    }
}

// The record as "Save changes" writes the fields: one byte per address, the
// bits of EE 29 together.
std::vector<std::uint8_t> SystemIniRecordOf(const SystemParameters& p) {
    // SystemByteWrites also covers addresses that are not in the file, such as the polling time;
    // SystemIniRecord drops them by asking only for its own.
    SystemBytes written;
    for (const auto& [address, value] : SystemByteWrites(p))
        written[address] = static_cast<std::uint8_t>(value);
    return SystemIniRecord(written);
}

// There is only one record, so the index plays no part, here or in the functions below.
std::string SystemIniName(int) {
    return "the system parameters";
}

std::vector<std::string> SystemIniRecordLines(int, std::span<const std::uint8_t> record) {
    SystemParameters p;
    SetSystemIniFields(record, p);
    const std::vector<std::string> lines = SystemIniLines(p);
    return {lines.begin() + 1, lines.end() - 1};
}

// The reverse of SystemIniRecordLines; needs all 35 lines, as the count is not checked. It stops
// at the first fault and then leaves the bytes empty. Because values pass through fields and
// ToByte, the result can differ from the bytes once read: an NPDU byte of 0 comes back as 1.
RecordFromLines SystemIniRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    SystemParameters p;
    const std::vector<const SystemField*> fields = IniFieldsByLine();
    for (int line = 2; line < kIniEndLine && record.fault.empty(); ++line) {
        const std::string& text = lines[static_cast<std::size_t>(line - 2)];
        if (const IniMarker* marker = MarkerAt(line)) {
            if (text.size() < kMarkerChars || text.compare(0, kMarkerChars, marker->text, kMarkerChars) != 0)
                record.fault = Format("line %d is not \"%s\"", line, marker->text);
            continue;
        }
        // Dereferenced without a test, because each line between 2 and the end that is no marker
        // has its row.
        const SystemField& f =
            **std::ranges::find_if(fields, [line](const SystemField* x) { return x->iniLine == line; });
        const std::optional<long> value = ScanInteger(text);
        if (!value || *value < 0 || *value > SavedHighest(f))
            record.fault = Format("line %d: the %s is no number in 0..%d", line, f.name, SavedHighest(f));
        else
            SetValue(p, f, static_cast<int>(*value));
    }
    if (record.fault.empty()) record.bytes = SystemIniRecordOf(p);
    return record;
}

// The record's places of each versioned block: the bytes of the fields on its
// lines (EE 29 stands in two of them).
std::vector<std::vector<std::size_t>> VersionedBlocks() {
    // The result holds places in the record, not addresses, one list per marker. The values before
    // the first marker belong to no list.
    const std::vector<int> addresses = SystemIniAddresses();
    std::vector<std::vector<std::size_t>> blocks;
    for (std::size_t m = 0; m < std::size(kMarkers); ++m) {
        // The last block runs up to the "[FIN]" line.
        const int end = m + 1 < std::size(kMarkers) ? kMarkers[m + 1].line : kIniEndLine;
        std::vector<std::size_t> block;
        for (const SystemField* f : IniFieldsByLine()) {
            if (f->iniLine <= kMarkers[m].line || f->iniLine >= end) continue;
            const auto at =
                static_cast<std::size_t>(std::ranges::find(addresses, f->address) - addresses.begin());
            if (std::ranges::find(block, at) == block.end()) block.push_back(at);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// Blank memory, as read and as its restore writes it back.
bool SystemIniUnused(int, std::span<const std::uint8_t> record) {
    // Four patterns, built on the first call: all 0x00, all 0xFF, and each of them after a trip
    // through the lines. The trip changes some bytes: in the 0xFF record MaxMaster becomes 127 and
    // EE 29 becomes 3.
    static const std::vector<std::vector<std::uint8_t>> blanks = [] {
        std::vector<std::vector<std::uint8_t>> b;
        for (std::uint8_t fill : {0x00, 0xFF}) {
            const std::vector<std::uint8_t> blank(SystemIniAddresses().size(), fill);
            b.push_back(blank);
            b.push_back(SystemIniRecordOfLines(0, SystemIniRecordLines(0, blank)).bytes);
        }
        return b;
    }();
    if (std::ranges::any_of(
            blanks, [record](const std::vector<std::uint8_t>& b) { return std::ranges::equal(b, record); }))
        return true;
    // The places in the blocks are valid only for a record of full length.
    if (record.size() != blanks.front().size()) return false;
    // Firmware older than a block never wrote it: while the rest is in use, such a
    // block reads as blank memory (or as its restore wrote that back), and its lines
    // carry it as well as they can. What they lose elsewhere is no blank.
    static const std::vector<std::vector<std::size_t>> blocks = VersionedBlocks();
    // Counted per place because EE 29 lies in the 2.00 and the 2.09 block; it may be excused as
    // blank only if both are.
    std::vector<int> blockCount(record.size(), 0), blankCount(record.size(), 0);
    bool anyBlank = false;
    for (const std::vector<std::size_t>& block : blocks) {
        // All bytes of the block must match the same pattern; a mixture of 0x00 and 0xFF is not
        // blank.
        const bool blank = std::ranges::any_of(blanks, [&](const std::vector<std::uint8_t>& b) {
            return std::ranges::all_of(block, [&](std::size_t i) { return record[i] == b[i]; });
        });
        anyBlank = anyBlank || blank;
        for (std::size_t i : block) {
            ++blockCount[i];
            blankCount[i] += blank ? 1 : 0;
        }
    }
    if (!anyBlank) return false;
    // Bytes from FromByte stay within SavedHighest, so this conversion yields a full record and
    // back can be indexed like the original.
    const std::vector<std::uint8_t> back = SystemIniRecordOfLines(0, SystemIniRecordLines(0, record)).bytes;
    // A byte that the lines would change is tolerated only inside blank blocks. With EE 86 and 88
    // both 0, they come back as 1 and 77, yet the result is true if the other bytes survive. An
    // unknown code or a MaxMaster of 200 in a block in use makes it false.
    for (std::size_t i = 0; i < record.size(); ++i)
        if (back[i] != record[i] && (blockCount[i] == 0 || blankCount[i] != blockCount[i])) return false;
    return true;
}

// An earlier form: "[FIN]" where a later block begins, or after fourteen values.
std::vector<std::string> SystemIniCurrentForm(std::span<const std::string> lines) {
    auto endsAt = [&lines](int line) {
        const auto i = static_cast<std::size_t>(line - 2);
        return i < lines.size() && lines[i].starts_with(kSectionEnd);
    };
    int end = endsAt(kOldestEndLine) ? kOldestEndLine : 0;
    for (const IniMarker& m : kMarkers)
        if (end == 0 && endsAt(m.line)) end = m.line;
    // No early end found: the lines go on unchanged, and faults in them are left to
    // SystemIniRecordOfLines.
    if (end == 0) return {lines.begin(), lines.end()};
    SystemParameters defaults;
    // These are field values, not bytes: 1 for the NPDU variant means "Remote".
    for (const SystemField* f : IniFieldsByLine())
        SetValue(defaults, *f, f->olderForm);
    const std::vector<std::string> full = SystemIniLines(defaults);
    std::vector<std::string> current(lines.begin(), lines.begin() + (end - 2));
    current.insert(current.end(), full.begin() + (end - 1), full.end());
    return current;
}

} // namespace

// The entries go by position. The line count of 35 must match what SystemIniRecordLines returns
// and SystemIniRecordOfLines reads, so it is derived from kIniEndLine.
const SectionCodec kSystemIniCodec = {
    kSystemIniFile,
    kSystemIniHeader,
    1,
    kIniEndLine - 2,
    false,
    SystemIniName,
    SystemIniRecordLines,
    SystemIniRecordOfLines,
    SystemIniUnused,
    nullptr,
    SystemIniCurrentForm,
};
