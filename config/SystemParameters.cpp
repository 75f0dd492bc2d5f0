#include "config/SystemParameters.h"

#include <cstdio>
#include <cstring>

#include "device/SectionFile.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr SystemReadBlock kBlocks[] = {
    {16, 100},    {32, 100},   {55, 100},    {91, 100},    {40, 100},    {32170, 100},
    {86, 200},    {32197, 100}, {9586, 0},   {32154, 100}, {-1, 100}, // -1: the identity record
    {32150, 100}, {32196, 0},  {32410, 0},   {32341, 0},   {32201, 0},   {32484, 0},
    {32246, 0},
};

constexpr int kBacnetTop = 32246;
constexpr int kBacnetLow = 32248;
constexpr int kOffline = 32486;
constexpr int kMaxId16 = 65535;

int Bit(int byte, int bit) {
    return (byte >> bit) & 1;
}

// --- TQ8_SYS.INI rows ---

struct IniRow {
    int SystemParameters::*field; // nullptr: the fail-safe byte
    int low, high;
};
struct IniBlock {
    const char* marker; // nullptr: the unversioned start
    std::vector<IniRow> rows;
};

using P = SystemParameters;
const std::vector<IniBlock>& IniBlocks() {
    static const std::vector<IniBlock> blocks = {
        {nullptr,
         {{&P::com1Address, 0, 255},   {&P::com1Baud, 0, 6},     {&P::com1Stop, 0, 1},
          {&P::com1Parity, 0, 2},      {&P::com1Protocol, 0, 7}, {&P::com2Address, 0, 255},
          {&P::com2Baud, 0, 6},        {&P::com2Stop, 0, 1},     {&P::com2Parity, 0, 2},
          {&P::com2Protocol, 0, 9},    {&P::lcdAddress, 0, 255}, {&P::clockTrim, 0, 125},
          {&P::relayTime, 0, 10},      {&P::aiIntegration, 0, 255}, {&P::lcdScreen, 0, 255}}},
        {"<VER 2.00>",
         {{&P::pb1Override, 0, 1},    {nullptr, 0, 255},         {&P::failSafeAo1, 0, 100},
          {&P::failSafeAo2, 0, 100},  {&P::slaveTimeout, 3, 255}, {&P::lcdChRx, 1, 255},
          {&P::overrideBlock, 0, 255}, {&P::maxMaster, 5, 127},   {&P::bridgeMin, 0, 255},
          {&P::bridgeMax, 0, 255}}},
        {"<VER 2.09>", {{&P::bi12Override, 0, 1}, {&P::bbtAddress, 0, 255}}},
        {"<VER 2.10>", {{&P::statusFirstResBit, 1, 255}, {&P::statusCount, 1, 255}}},
        {"<VER 2.21>", {{&P::npdu, 0, 1}, {&P::discovery, 0, 1}}},
    };
    return blocks;
}

int FailSafeByte(const P& p) {
    int byte = 0;
    for (int n = 0; n < 8; ++n)
        byte |= (p.failSafeBo[static_cast<std::size_t>(n)] ? 1 : 0) << n;
    return byte;
}

void SetFailSafeByte(P& p, int byte) {
    for (int n = 0; n < 8; ++n)
        p.failSafeBo[static_cast<std::size_t>(n)] = Bit(byte, n);
}

int RowValue(const P& p, const IniRow& row) {
    return row.field ? p.*row.field : FailSafeByte(p);
}

void SetRow(P& p, const IniRow& row, int value) {
    if (row.field)
        p.*row.field = value;
    else
        SetFailSafeByte(p, value);
}

void BlockDefaults(P& p, int block) {
    switch (block) {
    case 1:
        p.pb1Override = 0;
        SetFailSafeByte(p, 0);
        p.failSafeAo1 = p.failSafeAo2 = 0;
        p.slaveTimeout = 10;
        p.lcdChRx = 255;
        p.overrideBlock = 255;
        p.maxMaster = 127;
        p.bridgeMin = p.bridgeMax = 0;
        break;
    case 2:
        p.bi12Override = 0;
        p.bbtAddress = 255;
        break;
    case 3:
        p.statusFirstResBit = p.statusCount = 255;
        break;
    case 4:
        p.npdu = p.discovery = 1;
        break;
    default:
        break;
    }
}

} // namespace

std::span<const SystemReadBlock> SystemReadBlocks() {
    return kBlocks;
}

void DecodeSystemBlock(int address, std::span<const std::uint8_t, 16> b, SystemParameters& p) {
    switch (address) {
    case 0:
        p.com1Address = b[2], p.com1Baud = b[3], p.com1Stop = b[4], p.com1Parity = b[5], p.com1Protocol = b[6];
        p.com2Address = b[7], p.com2Baud = b[8], p.com2Stop = b[9], p.com2Parity = b[10], p.com2Protocol = b[11];
        p.com1Dip = p.com1Address == 0;
        p.com2Dip = p.com2Address == 0;
        break;
    case 16:
        p.lcdAddress = b[0], p.clockTrim = b[1], p.relayTime = b[3], p.aiIntegration = b[4];
        p.pb1Override = Bit(b[13], 0);
        p.bi12Override = Bit(b[13], 1);
        break;
    case 32:
        p.lcdScreen = b[0];
        break;
    case 55:
        p.bridgeMin = b[0], p.bridgeMax = b[1], p.bbtAddress = b[2], p.statusFirstResBit = b[3];
        p.statusCount = b[4];
        break;
    case 91: {
        p.usbDebugLoaded = b[1] != 0;
        p.usbDebug = 0;
        for (std::size_t i = 1; i < kUsbDebugCodes.size(); ++i)
            if (b[2] == kUsbDebugCodes[i]) p.usbDebug = static_cast<int>(i);
        p.loaded = {p.usbDebugLoaded, 1, 1, Bit(b[0], 2), Bit(b[0], 0), 1, Bit(b[0], 1), 1, 1, 0, 0,
                    Bit(b[0], 4)};
        break;
    }
    case 40:
        SetFailSafeByte(p, b[0]);
        p.failSafeAo1 = b[1], p.failSafeAo2 = b[2], p.slaveTimeout = b[3], p.lcdChRx = b[5];
        p.overrideBlock = b[6];
        p.maxMaster = b[8] > 127 ? 127 : b[8];
        break;
    case 32170:
        p.broadcastIAm = b[0] != 255;
        p.startMstpMaster = b[1] != 255;
        break;
    case 86:
        p.npdu = b[0] == 255 ? 0 : 1;
        p.discovery = b[2] == 37 ? 0 : 1;
        p.overrideScope = b[3] == 40 ? 1 : 0;
        break;
    case 32197:
        p.tqsfAdcOffset = b[0];
        p.invertTq32r = b[1] == 255;
        break;
    case 9586:
        p.rs485Com1 = b[0] == 1;
        p.highPriority = b[1] > 5 ? 5 : b[1];
        p.pollingTime = b[2] < 5 ? 5 : (b[2] > 25 ? 25 : b[2]);
        p.commLeds = b[3] == 24 ? 2 : (b[3] == 6 ? 1 : 0);
        p.lcdStandby = b[12];
        p.plc2SecondCore = b[13] == 255;
        break;
    case 32154:
        p.dualCoreLanguage = b[0] == 0 || b[0] > 6 ? 2 : b[0];
        break;
    case 32150:
        p.autoResetStats = b[0] == 255;
        p.relayMin200 = b[3] != 253;
        break;
    case 32196:
        p.maxXpPoint = b[0];
        break;
    case 32410:
        p.maxRemoteCom2 = b[0];
        break;
    case 32341:
        p.mbSlaveF5 = b[0] != 0;
        p.mbSlaveF15 = b[1] != 0;
        break;
    case 32201:
        p.mbMasterCoil = b[0] == 1;
        break;
    case 32484:
        p.mbMasterRegister = b[0] == 255;
        p.offlineMinutes = b[2] >= 2 && b[2] <= 10 ? b[2] : 256;
        p.offlineResFlt = b[3] + 1;
        break;
    case 32246: {
        const unsigned top = b[0] >= 64 ? 0u : b[0];
        p.bacnetId = top << 16 | unsigned(b[3]) << 8 | b[2];
        break;
    }
    default:
        break;
    }
}

std::vector<std::pair<int, int>> SystemByteWrites(const SystemParameters& p) {
    return {
        {2, p.com1Address},
        {3, p.com1Baud},
        {4, p.com1Stop},
        {5, p.com1Parity},
        {6, p.com1Protocol},
        {7, p.com2Address},
        {8, p.com2Baud},
        {9, p.com2Stop},
        {10, p.com2Parity},
        {11, p.com2Protocol},
        {16, p.lcdAddress},
        {17, p.clockTrim},
        {19, p.relayTime},
        {20, p.aiIntegration},
        {32, p.lcdScreen},
        {29, (p.pb1Override ? 1 : 0) | (p.bi12Override ? 2 : 0)},
        {40, FailSafeByte(p)},
        {41, p.failSafeAo1},
        {42, p.failSafeAo2},
        {43, p.slaveTimeout},
        {45, p.lcdChRx},
        {46, p.overrideBlock},
        {48, p.maxMaster},
        {55, p.bridgeMin},
        {56, p.bridgeMax},
        {57, p.bbtAddress},
        {58, p.statusFirstResBit},
        {59, p.statusCount},
        {86, p.npdu == 1 ? 1 : 255},
        {88, p.discovery == 1 ? 77 : 37},
        {9588, p.pollingTime},
        {9598, p.lcdStandby},
        {32197, p.tqsfAdcOffset},
        {9599, p.plc2SecondCore ? 255 : 0},
        {32196, p.maxXpPoint},
        {32410, p.maxRemoteCom2},
    };
}

unsigned BacnetIdForFirmware(unsigned id, float firmware) {
    return firmware < 3.164f && id > kMaxId16 ? kMaxId16 : id;
}

std::vector<std::string> BacnetIdFrames(unsigned id) {
    const std::uint8_t top[] = {static_cast<std::uint8_t>((id >> 16) & 0x3F)};
    const std::uint8_t low[] = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>((id >> 8) & 0xFF)};
    return {ExtMemoryWriteFrame(kBankSystem, kBacnetTop, top), ExtMemoryWriteFrame(kBankSystem, kBacnetLow, low)};
}

int OfflineMinutesByte(int minutes) {
    return minutes >= 2 && minutes <= 10 ? minutes : 255;
}

std::string OfflineFrame(int minutes, int resFlt) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(OfflineMinutesByte(minutes)),
                                  static_cast<std::uint8_t>(resFlt - 1)};
    return ExtMemoryWriteFrame(kBankSystem, kOffline, bytes);
}

// --- TQ8_SYS.INI ---

std::vector<std::string> SystemIniLines(const SystemParameters& p) {
    std::vector<std::string> lines{kSystemIniHeader};
    for (const IniBlock& block : IniBlocks()) {
        if (block.marker) lines.emplace_back(block.marker);
        for (const IniRow& row : block.rows)
            lines.push_back(Format("%d", RowValue(p, row)));
    }
    lines.emplace_back(kSectionEnd);
    return lines;
}

SystemIniRead ParseSystemIni(const std::vector<std::string>& lines, SystemParameters& p) {
    SystemIniRead result;
    std::size_t next = 0;
    auto take = [&](const IniRow& row) {
        const int lineNumber = static_cast<int>(next) + 2;
        const std::string line = next < lines.size() ? lines[next] : std::string();
        ++next;
        const auto value = ScanInteger(line);
        if (!value) {
            result.unparsed.push_back(Format("line %d", lineNumber));
            return;
        }
        if (*value < row.low || *value > row.high) {
            result.outOfRange.push_back(Format("line %d", lineNumber));
            return;
        }
        SetRow(p, row, static_cast<int>(*value));
    };
    const std::vector<IniBlock>& blocks = IniBlocks();
    const std::vector<IniRow>& first = blocks[0].rows;
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        take(first[i]);
    // The oldest form ends after fourteen values.
    if (next < lines.size() && lines[next].starts_with(kSectionEnd)) {
        p.lcdScreen = 1;
        ++next;
    } else {
        take(first.back());
    }
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        const std::string line = next < lines.size() ? lines[next] : std::string();
        ++next;
        if (line.size() >= 9 && line.compare(0, 9, blocks[b].marker, 9) == 0) {
            for (const IniRow& row : blocks[b].rows)
                take(row);
        } else {
            BlockDefaults(p, static_cast<int>(b));
        }
    }
    return result;
}
