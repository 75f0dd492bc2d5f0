// The system parameters as bytes: what each read block shows, what "Save
// changes" writes, the BACnet ID and offline writes, and TQ8_SYS.INI.

#include "config/SystemParameters.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<std::uint8_t, 16> Block(std::initializer_list<std::pair<int, int>> bytes) {
    std::array<std::uint8_t, 16> b{};
    for (const auto& [index, value] : bytes)
        b[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
    return b;
}

TEST(SystemParameters, TheReadCorrectsWhatTheFieldsCannotShow) {
    struct Case {
        int address;
        std::array<std::uint8_t, 16> bytes;
        int SystemParameters::*field;
        int shown;
    };
    const Case cases[] = {
        {9586, Block({{2, 30}}), &SystemParameters::pollingTime, 25},
        {9586, Block({{2, 7}}), &SystemParameters::pollingTime, 7}, // kept: the range check then stops a save
        {9586, Block({{2, 3}}), &SystemParameters::pollingTime, 5},
        {9586, Block({{1, 9}}), &SystemParameters::highPriority, 5},
        {9586, Block({{3, 24}}), &SystemParameters::commLeds, 2},
        {9586, Block({{3, 7}}), &SystemParameters::commLeds, 0},
        {40, Block({{8, 200}}), &SystemParameters::maxMaster, 127},
        {40, Block({{8, 20}}), &SystemParameters::maxMaster, 20},
        {32484, Block({{2, 0}}), &SystemParameters::offlineMinutes, 256},
        {32484, Block({{2, 11}}), &SystemParameters::offlineMinutes, 256},
        {32484, Block({{2, 10}}), &SystemParameters::offlineMinutes, 10},
        {32484, Block({{3, 254}}), &SystemParameters::offlineResFlt, 255},
        {32154, Block({{0, 0}}), &SystemParameters::dualCoreLanguage, 2},
        {32154, Block({{0, 9}}), &SystemParameters::dualCoreLanguage, 2},
        {86, Block({{0, 7}}), &SystemParameters::npdu, 1},
        {86, Block({{0, 255}}), &SystemParameters::npdu, 0},
        {86, Block({{3, 41}}), &SystemParameters::overrideScope, 0},
        {86, Block({{3, 40}}), &SystemParameters::overrideScope, 1},
        {32150, Block({{3, 0}}), &SystemParameters::relayMin200, 1},
        {32150, Block({{3, 253}}), &SystemParameters::relayMin200, 0},
        {0, Block({{2, 0}, {7, 101}}), &SystemParameters::com1Dip, 1},
        {0, Block({{2, 0}, {7, 101}}), &SystemParameters::com2Dip, 0},
        {16, Block({{13, 2}}), &SystemParameters::bi12Override, 1},
        {16, Block({{13, 2}}), &SystemParameters::pb1Override, 0},
    };
    for (const Case& c : cases) {
        SystemParameters p;
        DecodeSystemBlock(c.address, c.bytes, p);
        EXPECT_EQ(p.*c.field, c.shown) << "block " << c.address;
    }
}

TEST(SystemParameters, LoadedProtocolsAndTheBacnetIdComeFromTheirBytes) {
    SystemParameters p;
    DecodeSystemBlock(91, Block({{0, 0x05}, {1, 0}, {2, 104}}), p);
    EXPECT_EQ(p.loaded, (std::array<int, 12>{0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(p.usbDebug, 6) << "104 is the last radio of the group";
    DecodeSystemBlock(32246, Block({{0, 0x01}, {2, 0xA0}, {3, 0x86}}), p);
    EXPECT_EQ(p.bacnetId, 100000u);
    DecodeSystemBlock(32246, Block({{0, 64}, {2, 0x39}, {3, 0x30}}), p);
    EXPECT_EQ(p.bacnetId, 12345u) << "a top byte of 64 or more reads as 0";
}

TEST(SystemParameters, SaveChangesWritesTheBytesInOrder) {
    SystemParameters p;
    p.com1Address = 7;
    p.pb1Override = 1;
    p.bi12Override = 1;
    p.failSafeBo = {1, 0, 0, 0, 0, 0, 0, 1};
    p.npdu = 0;
    p.discovery = 1;
    p.plc2SecondCore = 1;
    const auto writes = SystemByteWrites(p);
    ASSERT_EQ(writes.size(), 36u);
    EXPECT_EQ(writes.front(), (std::pair<int, int>{2, 7}));
    EXPECT_EQ(writes[15], (std::pair<int, int>{29, 3}));
    EXPECT_EQ(writes[16], (std::pair<int, int>{40, 0x81}));
    EXPECT_EQ(writes[28], (std::pair<int, int>{86, 255}));
    EXPECT_EQ(writes[29], (std::pair<int, int>{88, 77}));
    EXPECT_EQ(writes[33], (std::pair<int, int>{9599, 255}));
    EXPECT_EQ(writes.back(), (std::pair<int, int>{32410, 0}));
}

TEST(SystemParameters, BacnetIdAndOfflineWritesGoThroughBankZero) {
    EXPECT_EQ(BacnetIdForFirmware(100000, 3.15f), 65535u);
    EXPECT_EQ(BacnetIdForFirmware(100000, 3.164f), 100000u);
    EXPECT_EQ(BacnetIdForFirmware(65535, 3.15f), 65535u);
    EXPECT_EQ(BacnetIdFrames(100000),
              (std::vector<std::string>{">aa2E71007DF60101cc\r", ">aa2E71007DF802A086cc\r"}));
    EXPECT_EQ(OfflineFrame(0, 255), ">aa2E71007EE602FFFEcc\r");
    EXPECT_EQ(OfflineFrame(11, 1), ">aa2E71007EE602FF00cc\r");
    EXPECT_EQ(OfflineFrame(2, 10), ">aa2E71007EE6020209cc\r");
}

// --- TQ8_SYS.INI ---

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

SystemParameters Sample() {
    SystemParameters p;
    p.com1Address = 1, p.com1Baud = 2, p.com1Stop = 1, p.com1Parity = 0, p.com1Protocol = 4;
    p.com2Address = 100, p.com2Baud = 6, p.com2Stop = 0, p.com2Parity = 2, p.com2Protocol = 9;
    p.lcdAddress = 255, p.clockTrim = 105, p.relayTime = 3, p.aiIntegration = 10, p.lcdScreen = 21;
    p.pb1Override = 1, p.failSafeBo = {0, 1, 0, 0, 0, 0, 0, 1}, p.failSafeAo1 = 50, p.failSafeAo2 = 100;
    p.slaveTimeout = 15, p.lcdChRx = 32, p.overrideBlock = 4, p.maxMaster = 20, p.bridgeMin = 1, p.bridgeMax = 9;
    p.bi12Override = 0, p.bbtAddress = 253, p.statusFirstResBit = 200, p.statusCount = 24, p.npdu = 0;
    p.discovery = 1;
    return p;
}

TEST(SystemIni, WrittenLineByLineAndReadBack) {
    const std::vector<std::string> lines = SystemIniLines(Sample());
    const std::string expected = "[INICIO SISTEMA_TQ8 ver.1.01]\n1\n2\n1\n0\n4\n100\n6\n0\n2\n9\n255\n105\n3\n10\n21\n"
                                 "<VER 2.00>\n1\n130\n50\n100\n15\n32\n4\n20\n1\n9\n<VER 2.09>\n0\n253\n"
                                 "<VER 2.10>\n200\n24\n<VER 2.21>\n0\n1\n[FIN]\n";
    EXPECT_EQ(lines, Split(expected));

    SystemParameters read;
    const SystemIniRead result = ParseSystemIni({lines.begin() + 1, lines.end()}, read);
    EXPECT_TRUE(result.unparsed.empty());
    EXPECT_TRUE(result.outOfRange.empty());
    EXPECT_EQ(SystemIniLines(read), lines);
}

TEST(SystemIni, OlderFormsGiveTheMissingBlocksTheirDefaults) {
    SystemParameters defaults = Sample();
    defaults.pb1Override = 0, defaults.failSafeBo = {}, defaults.failSafeAo1 = defaults.failSafeAo2 = 0;
    defaults.slaveTimeout = 10, defaults.lcdChRx = 255, defaults.overrideBlock = 255, defaults.maxMaster = 127;
    defaults.bridgeMin = defaults.bridgeMax = 0;
    defaults.bbtAddress = 255;
    defaults.statusFirstResBit = defaults.statusCount = 255;
    defaults.npdu = defaults.discovery = 1;

    // The oldest form: fourteen values and "[FIN]"; the LCD screen becomes 1.
    std::vector<std::string> oldest = SystemIniLines(Sample());
    oldest.resize(15);
    oldest.emplace_back("[FIN]");
    SystemParameters read = Sample();
    ParseSystemIni({oldest.begin() + 1, oldest.end()}, read);
    SystemParameters expected = defaults;
    expected.lcdScreen = 1;
    EXPECT_EQ(read, expected);

    // Without "<VER 2.09>", that block and every later one take their defaults.
    std::vector<std::string> no209 = SystemIniLines(Sample());
    no209.erase(no209.begin() + 27, no209.begin() + 30);
    read = Sample();
    ParseSystemIni({no209.begin() + 1, no209.end()}, read);
    expected = Sample();
    expected.bi12Override = 0, expected.bbtAddress = 255;
    expected.statusFirstResBit = expected.statusCount = 255;
    expected.npdu = expected.discovery = 1;
    EXPECT_EQ(read, expected);

    // Each marker is compared on its first nine characters.
    std::vector<std::string> marks = SystemIniLines(Sample());
    marks[16] = "<VER 2.00 and more>";
    marks[27] = "<VER 2.0";
    read = Sample();
    ParseSystemIni({marks.begin() + 1, marks.end()}, read);
    EXPECT_EQ(read.maxMaster, 20) << "the 2.00 block was read";
    EXPECT_EQ(read.bbtAddress, 255) << "a short marker line does not match";
}

TEST(SystemIni, UnparsedLinesKeepTheirFieldsAndValuesOutOfRangeAreNamed) {
    std::vector<std::string> lines = SystemIniLines(Sample());
    lines[3] = "x";     // COM1 stop bits
    lines[5] = "9";     // COM1 protocol: 0..7
    lines[21] = "2";    // slave time-out: 3..255
    lines[25] = "-1";   // bridging min
    SystemParameters read;
    read.com1Stop = 0;
    const SystemIniRead result = ParseSystemIni({lines.begin() + 1, lines.end()}, read);
    EXPECT_EQ(result.unparsed, (std::vector<std::string>{"line 4"}));
    EXPECT_EQ(result.outOfRange, (std::vector<std::string>{"line 6", "line 22", "line 26"}));
    EXPECT_EQ(read.com1Stop, 0);
}

} // namespace
