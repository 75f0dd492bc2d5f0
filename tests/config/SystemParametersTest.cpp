// The system parameters as bytes: what each read block shows, what "Save
// changes" writes, the BACnet ID and offline writes, and TQ8_SYS.INI.

#include <gtest/gtest.h>

#include "config/SystemParameters.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/io/TextFile.h"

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

// The file's record: the EEPROM bytes its fields come from.
std::vector<std::uint8_t> RecordOf(const std::map<int, int>& bytes) {
    SystemBytes held;
    for (const auto& [address, value] : bytes)
        held[address] = static_cast<std::uint8_t>(value);
    return SystemIniRecord(held);
}

std::map<int, int> SampleBytes() {
    std::map<int, int> bytes;
    for (const auto& [address, value] : SystemByteWrites(Sample()))
        bytes[address] = value;
    return bytes;
}

// The lines after the header, "[FIN]" included.
std::vector<std::string> Body(const std::vector<std::string>& lines) {
    return {lines.begin() + 1, lines.end()};
}

// The fields a restore of these lines sets (`p` for the others).
SystemParameters Restored(const std::vector<std::string>& body, SystemParameters p = {}) {
    const DecodedSection file = DecodeSectionLines(kSystemIniCodec, body);
    EXPECT_EQ(file.fault, "");
    if (file.records.size() == 1) SetSystemIniFields(file.records[0].bytes, p);
    return p;
}

TEST(SystemIni, WrittenLineByLineAndReadBack) {
    const std::vector<std::string> lines = SystemIniLines(Sample());
    const std::string expected = "[INICIO SISTEMA_TQ8 ver.1.01]\n1\n2\n1\n0\n4\n100\n6\n0\n2\n9\n255\n105\n3\n10\n21\n"
                                 "<VER 2.00>\n1\n130\n50\n100\n15\n32\n4\n20\n1\n9\n<VER 2.09>\n0\n253\n"
                                 "<VER 2.10>\n200\n24\n<VER 2.21>\n0\n1\n[FIN]\n";
    EXPECT_EQ(lines, Split(expected));

    // The record a read of those bytes gives is saved as those lines, and their restore writes it back.
    const std::vector<std::uint8_t> record = RecordOf(SampleBytes());
    EXPECT_EQ(SavedLines(kSystemIniCodec, 0, record),
              std::vector<std::string>(lines.begin() + 1, lines.end() - 1));
    EXPECT_EQ(TripOf(kSystemIniCodec, 0, record), RecordTrip::Exact);
    EXPECT_EQ(Restored(Body(lines)), Sample());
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
    SystemParameters expected = defaults;
    expected.lcdScreen = 1;
    EXPECT_EQ(Restored(Body(oldest), Sample()), expected);

    // Ending before "<VER 2.09>": that block and every later one take their defaults.
    std::vector<std::string> before209 = SystemIniLines(Sample());
    before209.resize(27);
    before209.emplace_back("[FIN]");
    expected = Sample();
    expected.bi12Override = 0, expected.bbtAddress = 255;
    expected.statusFirstResBit = expected.statusCount = 255;
    expected.npdu = expected.discovery = 1;
    EXPECT_EQ(Restored(Body(before209), Sample()), expected);

    // Each marker is compared on its first nine characters.
    std::vector<std::string> marks = SystemIniLines(Sample());
    marks[16] = "<VER 2.00 and more>";
    SystemParameters other = Sample();
    other.maxMaster = 99;
    EXPECT_EQ(Restored(Body(marks), other).maxMaster, 20) << "the 2.00 block was read";
}

// A file is taken whole in one of its forms, or not at all: a line that holds no
// value, a value no save writes, a block without its marker, a file that ends
// inside a block or without "[FIN]". A value a save writes beyond the dialog's
// limits (what the controller held) is taken.
TEST(SystemIni, AFileNotWholeInAFormIsRefused) {
    const std::vector<std::string> full = SystemIniLines(Sample());
    auto with = [&full](std::initializer_list<std::pair<std::size_t, const char*>> changes, std::size_t size = 0) {
        std::vector<std::string> lines = full;
        for (const auto& [index, text] : changes)
            lines[index] = text;
        if (size) lines.resize(size);
        return Body(lines);
    };
    struct Case {
        const char* what;
        std::vector<std::string> body;
        std::string fault; // what it says; "" when the file is taken
    };
    const Case cases[] = {
        {"no values at all", {"[FIN]"}, "the system parameters is cut short"},
        {"a line that is no number", with({{3, "x"}}),
         "line 2: the system parameters: line 4: the COM1 stop bits"},
        {"a refused line", with({{20, ""}}), "line 2: the system parameters: line 21: the fail-safe AO2"},
        {"a negative value", with({{25, "-1"}}), "line 2: the system parameters: line 26: the bridging min"},
        {"a byte above 255", with({{11, "256"}}), "line 2: the system parameters: line 12: the LCD address"},
        {"MaxMaster 128", with({{24, "128"}}),
         "line 2: the system parameters: line 25: the BACnet MaxMaster"},
        {"an override flag 2", with({{17, "2"}}),
         "line 2: the system parameters: line 18: the PB1 local override"},
        {"cut inside the first block", with({{9, "[FIN]"}}, 10), "the system parameters is cut short"},
        {"cut inside a versioned block", with({{22, "[FIN]"}}, 23), "the system parameters is cut short"},
        {"a block without its marker", with({{27, "<VER 2.10>"}}),
         "line 2: the system parameters: line 28 is not \"<VER 2.09>\""},
        {"a marker that is too short", with({{27, "<VER 2.0"}}),
         "line 2: the system parameters: line 28 is not"},
        {"no [FIN] where the full form ends", with({{36, "1"}}), "line 37: \"[FIN]\" is missing"},
        {"values beyond the dialog's limits", with({{5, "9"}, {21, "2"}, {2, "7"}, {12, "200"}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedSection file = DecodeSectionLines(kSystemIniCodec, c.body);
        EXPECT_NE(file.fault.find(c.fault), std::string::npos) << file.fault;
        EXPECT_EQ(file.fault.empty(), c.fault.empty()) << file.fault;
        EXPECT_EQ(file.records.size(), c.fault.empty() ? 1u : 0u);
    }
    const SystemParameters beyond = Restored(with({{5, "9"}, {21, "2"}, {2, "7"}, {12, "200"}}));
    EXPECT_EQ(std::tie(beyond.com1Protocol, beyond.slaveTimeout, beyond.com1Baud, beyond.clockTrim),
              std::make_tuple(9, 2, 7, 200));
    EXPECT_FALSE(SystemIniWithinLimits(beyond));
    EXPECT_TRUE(SystemIniWithinLimits(Sample()));
}

// The fields a controller whose EEPROM holds `bytes` shows.
SystemParameters ReadFrom(const std::map<int, int>& bytes) {
    auto block = [&bytes](int address) {
        std::array<std::uint8_t, 16> b{};
        for (int i = 0; i < 16; ++i)
            if (const auto at = bytes.find(address + i); at != bytes.end())
                b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at->second);
        return b;
    };
    SystemParameters p;
    DecodeSystemBlock(0, block(0), p);
    for (const SystemReadBlock& b : SystemReadBlocks())
        if (b.address >= 0) DecodeSystemBlock(b.address, block(b.address), p);
    return p;
}

// Each line of the file is the EEPROM byte the dialog reads it from and "Save
// changes" writes it to: another byte there changes that line and no other, and
// the file's value goes back to that byte.
TEST(SystemIni, EachLineIsItsEepromByte) {
    const std::vector<SystemIniField> fields = SystemIniFields();
    ASSERT_EQ(fields.size(), 31u);
    const std::pair<int, int> expected[] = {
        {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11},
        {12, 16}, {13, 17}, {14, 19}, {15, 20}, {16, 32}, {18, 29}, {19, 40}, {20, 41}, {21, 42}, {22, 43},
        {23, 45}, {24, 46}, {25, 48}, {26, 55}, {27, 56}, {29, 29}, {30, 57}, {32, 58}, {33, 59}, {35, 86},
        {36, 88},
    };
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ((std::pair<int, int>{fields[i].line, fields[i].address}), expected[i]) << fields[i].name;

    const std::map<int, int> sample = SampleBytes();
    const std::vector<std::string> sampleLines = SystemIniLines(ReadFrom(sample));
    const std::vector<int> addresses = SystemIniAddresses();
    for (const SystemIniField& f : fields) {
        SCOPED_TRACE(f.name);
        bool tied = false;
        for (int byte : {f.high, f.low, 1, 3, 37, 77, 255}) {
            std::map<int, int> bytes = sample;
            bytes[f.address] = byte;
            const std::vector<std::string> lines = SystemIniLines(ReadFrom(bytes));
            std::vector<int> changed;
            for (std::size_t l = 0; l < lines.size(); ++l)
                if (lines[l] != sampleLines[l]) changed.push_back(static_cast<int>(l) + 1);
            const std::vector<std::uint8_t> record = RecordOf(bytes);
            if (std::find(changed.begin(), changed.end(), f.line) == changed.end() ||
                TripOf(kSystemIniCodec, 0, record) != RecordTrip::Exact)
                continue;
            EXPECT_EQ(changed, std::vector<int>{f.line}) << "byte " << byte;
            EXPECT_EQ(SavedLines(kSystemIniCodec, 0, record),
                      std::vector<std::string>(lines.begin() + 1, lines.end() - 1));
            const RecordFromLines back = kSystemIniCodec.fromLines(0, SavedLines(kSystemIniCodec, 0, record));
            const auto at = std::find(addresses.begin(), addresses.end(), f.address) - addresses.begin();
            EXPECT_EQ(back.bytes.at(static_cast<std::size_t>(at)), byte);
            tied = true;
            break;
        }
        EXPECT_TRUE(tied);
    }
}

// For the edge bytes of every field of the file (0x00, 0xFF, one past its
// range), the byte comes back through the file, or the save names the block as
// one the file cannot carry exactly (and writes it all the same); a blank block
// (all 0x00 or all 0xFF) is no warning.
TEST(SystemIni, EveryByteAReadGivesComesBackOrIsNamed) {
    const std::map<int, int> valid = SampleBytes();
    int exact = 0;
    int named = 0;
    for (const SystemIniField& f : SystemIniFields()) {
        for (int edge : {0x00, 0xFF, f.high + 1}) {
            if (edge > 0xFF) continue;
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(edge));
            std::map<int, int> bytes = valid;
            bytes[f.address] = edge;
            const std::vector<std::uint8_t> record = RecordOf(bytes);
            const SectionSaveText text = EncodeSection(kSystemIniCodec, std::vector<SectionBytes>{record});
            const RecordTrip trip = TripOf(kSystemIniCodec, 0, record);
            // Beside the sample's NPDU byte of 255, a discovery byte of 0xFF leaves the
            // 2.21 block reading as never written.
            EXPECT_EQ(trip == RecordTrip::Unused, f.address == 88 && edge == 0xFF);
            EXPECT_EQ(text.inexact.size(), trip == RecordTrip::Inexact ? 1u : 0u);
            const DecodedSection back = DecodeSectionLines(kSystemIniCodec, Body(text.lines));
            ASSERT_EQ(back.fault, "") << "the restore takes every file a save writes";
            if (trip == RecordTrip::Exact) {
                ++exact;
                EXPECT_EQ(back.records.at(0).bytes, record);
            } else {
                ++named;
            }
        }
    }
    EXPECT_GT(exact, 0);
    EXPECT_GT(named, 0);
    for (std::uint8_t blank : {0x00, 0xFF}) {
        const std::vector<std::uint8_t> record(SystemIniAddresses().size(), blank);
        EXPECT_EQ(TripOf(kSystemIniCodec, 0, record), RecordTrip::Unused);
        EXPECT_TRUE(EncodeSection(kSystemIniCodec, std::vector<SectionBytes>{record}).inexact.empty());
    }
}

// A controller configured under older firmware and updated since: the blocks
// later firmware added were never written and read as blank memory while the
// rest is in use. The save writes them in their lines as read, with no warning;
// the restore writes what those lines give, which saves as the same lines. A
// byte the lines cannot carry anywhere else is still named.
TEST(SystemIni, BlocksNewerThanTheFirmwareThatWroteTheRestAreNoWarning) {
    const std::vector<int> since200 = {29, 40, 41, 42, 43, 45, 46, 48, 55, 56, 57, 58, 59, 86, 88};
    struct Case {
        const char* name;
        std::vector<int> blank; // these bytes read `fill`
        int fill;
        std::map<int, int> also; // and these hold a value
        bool named;
        std::map<int, int> restored; // what the restore writes in place of the blank bytes
    };
    const std::vector<Case> cases = {
        {"before 2.21", {86, 88}, 0xFF, {}, false, {{86, 255}, {88, 77}}},
        {"before 2.21, zeroed", {86, 88}, 0x00, {}, false, {{86, 1}, {88, 77}}},
        {"before 2.10", {58, 59, 86, 88}, 0xFF, {}, false, {{58, 255}, {88, 77}}},
        {"before 2.09", {57, 58, 59, 86, 88}, 0xFF, {}, false, {{57, 255}, {88, 77}}},
        {"before 2.00", since200, 0xFF, {}, false, {{29, 3}, {48, 127}, {88, 77}}},
        // A block in use beside them: what its lines lose is named as ever.
        {"before 2.21, MaxMaster 200", {86, 88}, 0xFF, {{48, 200}}, true, {}},
        // EE 29 was written with the 2.00 block: it cannot be unwritten while EE 57 is in use.
        {"EE 29 erased, BBT in use", since200, 0xFF, {{57, 5}}, true, {}},
        // Not the whole block: an NPDU in use beside an erased discovery byte.
        {"discovery alone", {88}, 0xFF, {{86, 1}}, true, {}},
    };
    const std::vector<int> addresses = SystemIniAddresses();
    auto at = [&addresses](int address) {
        return static_cast<std::size_t>(std::ranges::find(addresses, address) - addresses.begin());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, int> bytes = SampleBytes();
        for (int address : c.blank)
            bytes[address] = c.fill;
        for (const auto& [address, value] : c.also)
            bytes[address] = value;
        const std::vector<std::uint8_t> record = RecordOf(bytes);
        const SectionSaveText text = EncodeSection(kSystemIniCodec, std::vector<SectionBytes>{record});
        EXPECT_EQ(text.inexact.size(), c.named ? 1u : 0u);
        EXPECT_EQ(TripOf(kSystemIniCodec, 0, record), c.named ? RecordTrip::Inexact : RecordTrip::Unused);
        if (c.named) continue;
        // The lines are those of the fields as the read shows these bytes.
        EXPECT_EQ(text.lines, SystemIniLines(ReadFrom(bytes)));
        const DecodedSection back = DecodeSectionLines(kSystemIniCodec, Body(text.lines));
        ASSERT_EQ(back.fault, "");
        std::vector<std::uint8_t> expected = record;
        for (const auto& [address, value] : c.restored)
            expected[at(address)] = static_cast<std::uint8_t>(value);
        EXPECT_EQ(back.records.at(0).bytes, expected);
        EXPECT_EQ(SavedLines(kSystemIniCodec, 0, expected), SavedLines(kSystemIniCodec, 0, record));
    }
}

} // namespace
