#include "tests/support/SectionRoundTrip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "config/LcdLabels.h"
#include "config/Sms.h"
#include "config/SystemParameters.h"
#include "config/WirelessSetup.h"
#include "device/SectionFile.h"
#include "shell/PCsaveSections.h"
#include "link/Frame.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "plc/BlockFrames.h"
#include "plc/LogicFile.h"
#include "platform/io/TextFile.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "remote/RemotosDobleNucleo.h"
#include "remote/RemotosExpandidos.h"
#include "schedules/ScheduleRecord.h"
#include "views/CalibAI.h"
#include "views/Limites.h"

namespace {

using Span = std::span<const std::uint8_t>;

// An accepted reply carrying the bytes.
std::string ReplyOf(Span bytes) {
    std::string reply = "A";
    for (std::uint8_t b : bytes) {
        std::string hex(2, '0');
        ByteToHex(b, 0, hex);
        reply += hex;
    }
    return reply + "00\r";
}

Bytes Join(std::initializer_list<Span> parts) {
    Bytes all;
    for (Span p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The data bytes of a frame from `offset` to its checksum.
Bytes FrameData(const std::string& frame, std::size_t offset) {
    Bytes data;
    for (std::size_t at = offset; at + 2 + 3 <= frame.size(); at += 2)
        data.push_back(static_cast<std::uint8_t>(HexToByte(at, frame)));
    return data;
}
constexpr std::size_t kTableData = 13; // ">aa2E" table, sub, address

// A scratch file of this process, for the readers that take a path.
std::string FolderFile(const char* name) {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("celmora-round-trip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return (folder / name).string();
}

std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// --- LIMITES.INI ---

RoundTrip LimitTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const LimitRecord read = *DecodeLimitReply(ReplyOf(record));
    const std::vector<std::string> lines = LimitSectionLines(1, read);
    t.lines = lines;
    LimitBytes held{};
    std::copy(record.begin(), record.end(), held.begin());
    t.refusal = LimitRecordUnrepresentable(1, held);
    const std::optional<LimitRecord> back = LimitFromSectionLines({lines.begin() + 1, lines.end()});
    if (!back) return t;
    t.written = FrameData(LimitWriteFrame(1, *back), kTableData);
    return t;
}

// --- CALIB_AI.INI: the input type (ADI, two bytes) and its value (ADF, four) ---

RoundTrip CalibrationTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const std::uint8_t status[] = {0};
    const float type = DecodePointReply(kObjADI, ReplyOf(Join({status, record.first(2)}))).value;
    const float value = DecodePointReply(kObjADF, ReplyOf(Join({status, record.subspan(2, 4)}))).value;
    const std::array<std::string, 2> lines = CalibRecordLines(TruncateToInt(type), value);
    t.lines = {lines.begin(), lines.end()};
    const std::optional<CalibRecord> back = CalibRecordFromLines(t.lines[0], t.lines[1]);
    if (!back) {
        t.refusal = "CALIB_AI 001";
        return t;
    }
    const auto typeFrame = WritePointFrame(255, kObjADI, 0, static_cast<float>(back->type), kWrite);
    const auto valueFrame = WritePointFrame(255, kObjADF, 0, back->value, kWrite);
    t.written = Join({FrameData(*typeFrame, kObjectDataOffset), FrameData(*valueFrame, kObjectDataOffset)});
    return t;
}

// --- REMOTE.INI: bus address, type code and number byte (data bytes 5..7) ---

RoundTrip RemoteTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const std::uint8_t statusValue[] = {0, 0, 0, 0, 0};
    const RemoteRecord read = *DecodeRemoteReply(ReplyOf(Join({statusValue, record})));
    t.lines = RemoteSectionLines(1, MappingFromRecord(read));
    t.refusal = RemoteRecordUnrepresentable(1, read);
    const std::optional<RemoteMapping> back = RemoteFromSectionLines({t.lines.begin() + 1, t.lines.end()});
    if (!back || !RemoteRecordTaken(t.lines, SlaveAddressAllowed)) return t;
    t.written = FrameData(RemoteWriteFrame(1, *back), kTableData);
    return t;
}

// --- REMOTE_MODBUS.INI: address, function code, register (and the format byte) ---

template <bool withFormat> RoundTrip ModbusTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const std::uint8_t statusValue[] = {0, 0, 0, 0, 0};
    const ModbusRecord read = *DecodeModbusReply(ReplyOf(Join({statusValue, record})), withFormat);
    t.lines = ModbusSectionLines(1, ModbusMappingFromRecord(read, withFormat));
    t.refusal = ModbusRecordUnrepresentable(1, read, withFormat);
    if (!ModbusRecordTaken(t.lines, withFormat)) return t;
    std::optional<ModbusMapping> back = ModbusFromSectionLines({t.lines.begin() + 1, t.lines.end()});
    back->format = *FormatFromRecordLine(t.lines[0], withFormat);
    t.written = FrameData(ModbusWriteFrame(1, *back, withFormat), kTableData);
    return t;
}

// --- REMOTE_DUAL_CORE.INI, REMOTE_EXPANDIDOS.INI: a point's four record bytes ---

ExpandedRecord ExpandedOf(Span record) {
    return {record[0], record[1], record[2], record[3]};
}

RoundTrip DualCoreTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const ExpandedMapping m = DualCoreSavedMapping(ExpandedOf(record));
    t.lines = ExpandedSectionLines("[RMT-060]", m);
    t.refusal = DualCoreRecordUnrepresentable(ExpandedKind::Rmt, 60, ExpandedOf(record));
    const std::optional<RemoteMapping> back = RemoteFromSectionLines({t.lines.begin() + 1, t.lines.end()});
    if (!back || !RemoteRecordTaken(t.lines, ModbusSlaveAddressAllowed)) return t;
    const ExpandedRecord written = DualCoreRecordOf({back->address, back->typeIndex, back->number});
    t.written = Bytes(written.begin(), written.end());
    return t;
}

RoundTrip NvramTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const ExpandedMapping m = NvramMappingOf(ExpandedOf(record));
    t.lines = ExpandedSectionLines("[RMT-060]", m);
    t.refusal = NvramRecordUnrepresentable(ExpandedKind::Rmt, 60, ExpandedOf(record));
    const std::optional<RemoteMapping> back = RemoteFromSectionLines({t.lines.begin() + 1, t.lines.end()});
    if (!back || !RemoteRecordTaken(t.lines, ModbusSlaveAddressAllowed)) return t;
    const ExpandedMapping restored{back->address, back->typeIndex, back->number};
    const ExpandedRecord written = NvramRecordOf(restored, NvramLastPointRecord(restored));
    t.written = Bytes(written.begin(), written.end());
    return t;
}

// --- TQ8_SYS.INI: the EEPROM bytes its lines carry ---

std::vector<int> SystemIniAddresses() {
    std::vector<int> addresses;
    for (const SystemIniField& f : SystemIniFields())
        if (std::find(addresses.begin(), addresses.end(), f.address) == addresses.end())
            addresses.push_back(f.address);
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

RoundTrip SystemTrip(Span record) {
    RoundTrip t;
    const std::vector<int> addresses = SystemIniAddresses();
    auto byteAt = [&](int address) -> std::uint8_t {
        const auto at = std::find(addresses.begin(), addresses.end(), address);
        return at == addresses.end() ? 0 : record[static_cast<std::size_t>(at - addresses.begin())];
    };
    SystemParameters p;
    SystemBytes held;
    auto block = [&](int address) {
        std::array<std::uint8_t, 16> bytes{};
        for (int i = 0; i < 16; ++i)
            bytes[static_cast<std::size_t>(i)] = byteAt(address + i);
        KeepSystemBlock(address, bytes, held);
        DecodeSystemBlock(address, bytes, p);
    };
    block(0);
    for (const SystemReadBlock& b : SystemReadBlocks())
        if (b.address >= 0) block(b.address);
    t.lines = SystemIniLines(p);
    const std::vector<std::string> named = SystemIniUnrepresentable(p, held);
    t.refusal = named.empty() ? "" : named.front();
    SystemParameters back;
    if (!ParseSystemIni({t.lines.begin() + 1, t.lines.end()}, back).Whole()) return t;
    const std::vector<std::pair<int, int>> writes = SystemByteWrites(back);
    Bytes written;
    for (int address : addresses) {
        const auto w = std::find_if(writes.begin(), writes.end(), [&](const auto& x) { return x.first == address; });
        written.push_back(w == writes.end() ? 0 : static_cast<std::uint8_t>(w->second));
        t.held.push_back(byteAt(address));
    }
    t.written = written;
    return t;
}

// --- LCD_REMOTO.INI: a label's eight EEPROM bytes ---

RoundTrip LcdLabelTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    const std::span<const std::uint8_t, kLcdLabelBytes> bytes(record.data(), kLcdLabelBytes);
    const LcdLabelLine save = LcdLabelSectionLine(1, bytes);
    t.lines = {save.line};
    t.refusal = save.refusal;
    const std::optional<std::string> back = LcdLabelFromLine(save.line);
    if (!back) return t;
    const auto image = LcdLabelImage(*back);
    if (!image) return t;
    t.written = Bytes(image->begin(), image->end());
    return t;
}

// --- WIRELESS.INI: a link's live record (active, group, address) ---

RoundTrip WirelessTrip(Span record) {
    RoundTrip t;
    WirelessLinks links{};
    links[0] = WirelessLinkFromRecord(record[0], record[1], record[2]);
    t.refusal = WirelessLinkUnrepresentable(1, record[0], record[1], record[2]);
    // The setup holds a link's group (0 when it is off) and its address.
    t.held = {static_cast<std::uint8_t>(record[0] != 0 ? record[1] : 0), record[2]};
    t.lines = WirelessIniLines(links);
    const std::string path = FolderFile("WIRELESS.INI");
    std::vector<std::string> file = {"[INICIO WIRELESS]"};
    file.insert(file.end(), t.lines.begin(), t.lines.end());
    file.push_back(kSectionEnd);
    if (!WriteTextFile(path, FileText(file))) return t;
    const std::optional<WirelessLinks> back = ReadWirelessIni(path);
    if (!back) return t;
    const Bytes written = FrameData(WirelessSetupFrame(*back), kTableData);
    t.written = Bytes(written.begin(), written.begin() + 2);
    return t;
}

// --- SMS.INI: a slot's four head bytes, telephone number and text ---

RoundTrip SmsTrip(Span record) {
    RoundTrip t;
    SmsSlot slot;
    DecodeSmsHead({record[0], record[1], record[2], record[3]}, slot);
    const Bytes phone(record.begin() + 4, record.begin() + 4 + kSmsPhoneBytes);
    const Bytes text(record.begin() + 4 + kSmsPhoneBytes, record.end());
    slot.phone = SmsFieldText(phone);
    slot.text = SmsFieldText(text);
    // Each field up to its end: behind it the restore writes its own pattern.
    t.held = Bytes(record.begin(), record.begin() + 4);
    t.held.insert(t.held.end(), slot.phone.begin(), slot.phone.end());
    t.held.insert(t.held.end(), slot.text.begin(), slot.text.end());
    t.refusal = SmsSlotUnrepresentable(1, {record[0], record[1], record[2], record[3]}, slot);
    std::vector<std::string> file = {"[INICIO SMS] "};
    for (int n = 1; n <= kSmsSlots; ++n)
        for (const std::string& line : SmsIniSlotLines(n, slot))
            file.push_back(line);
    file.push_back(kSectionEnd);
    t.lines = SmsIniSlotLines(1, slot);
    const std::string path = FolderFile("SMS.INI");
    if (!WriteTextFile(path, FileText(file))) return t;
    const auto back = ReadSmsIni(path);
    if (!back) return t;
    const SmsSlot& s = (*back)[0];
    Bytes written;
    for (int b : SmsHeadBytes(s))
        written.push_back(static_cast<std::uint8_t>(b));
    written.insert(written.end(), s.phone.begin(), s.phone.end());
    written.insert(written.end(), s.text.begin(), s.text.end());
    // The fields as the frames carry them, up to the zero that ends each.
    const Bytes phoneField = SmsPatternField(s.phone, kSmsPhoneBytes);
    const Bytes textField = SmsPatternField(s.text, kSmsTextBytes);
    auto carries = [](const std::string& value, const Bytes& field) {
        return std::equal(value.begin(), value.end(), field.begin(),
                          [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
    };
    if (!carries(s.phone, phoneField) || !carries(s.text, textField)) return t;
    t.written = written;
    return t;
}

// --- LOGIC.INI: one block's ten bytes ---

RoundTrip LogicTrip(Span record) {
    RoundTrip t;
    t.held = Bytes(record.begin(), record.end());
    LogicBlock block;
    for (int i = 0; i < kBlockBytes; ++i)
        block[i] = record[static_cast<std::size_t>(i)];
    std::vector<std::string> lines = {kLogicSectionHeader};
    for (const std::string& line : LogicRecordLines(1, block))
        lines.push_back(line);
    lines.push_back(kLogicSectionEnd);
    t.lines = {lines.begin() + 1, lines.end() - 1};
    const LogicSectionRead back = ReadLogicSection(FileText(lines), LogicBlock{});
    if (back.problem != LogicFileProblem::None || back.blocks.size() != 1) return t;
    if (const auto frame = LogicWriteFrame(0, 0, back.blocks[0])) t.written = FrameData(*frame, kTableData);
    return t;
}

// --- the table ---

// Per byte of a schedule record, besides 0x00 and 0xFF.
const std::vector<Bytes> kScheduleEdges = {
    {0x08, 0x04, 0x18, 0x28, 0x24, 0x38, 0x48, 0x88, 0xA4, 0x05, 0x09},
    {1, 2, 19, 20, 39, 40, 44, 59, 60, 61},
    {23, 24},
    {59, 60},
    {1, 0x7F, 0x80, 30, 31, 32},
    {1, 12, 13, 14},
    {23, 24},
    {59, 60},
    {1, 2},
    {1}};

// A general schedule's bytes: each action and type byte 0 can hold, Nr. up to 256,
// and the set value's bytes at the float's edges.
std::vector<Bytes> GeneralScheduleEdges() {
    std::vector<Bytes> edges = kScheduleEdges;
    edges[0] = {0x48, 0x45, 0x46, 0x47, 0x49, 0x4A, 0x58, 0xC8, 0x84, 0x28, 0x18, 0xF8, 0x0F, 0x8F, 0x7F};
    edges[1] = {1, 99, 100, 254};
    for (std::size_t i = 6; i < 10; ++i)
        edges[i].insert(edges[i].end(), {0x80, 0x7F, 0x55});
    return edges;
}

const std::vector<PendingCodec>& Codecs() {
    static const std::vector<PendingCodec> codecs = [] {
        std::vector<PendingCodec> c;
        c.push_back({"LIMITES.INI", 12, {3, 5, 0, 99, 0x41, 0xA0, 0, 0, 0x42, 0x20, 0, 0},
                     {{1, 2, 4}, {11, 12}, {254}, {254}, {0x80, 0x7F, 0x3F}, {0x80, 0x7F, 0x01}, {0x01}, {0x01},
                      {0x80, 0x7F, 0x3F}, {0x80, 0x7F, 0x01}, {0x01}, {0x01}},
                     LimitTrip});
        c.push_back({"CALIB_AI.INI", 6, {0, 2, 0x3F, 0xC0, 0, 0},
                     {{1}, {9, 10, 11}, {0x80, 0x46, 0xC6, 0x7F}, {0x1C, 0x1D, 0x80}, {0x01, 0x80}, {0x01}},
                     CalibrationTrip});
        c.push_back({"REMOTE.INI", 3, {12, 1, 4},
                     {{1, 100, 103, 104, 253, 254}, {1, 8, 9, 10, 101, 102, 103, 104}, {254}}, RemoteTrip});
        c.push_back({"REMOTE_MODBUS.INI", 4, {7, 3, 0, 99},
                     {{1, 100, 103, 104}, {1, 5, 6, 101, 102, 103}, {0x80}, {1}}, ModbusTrip<false>});
        c.push_back({"REMOTE_MODBUS.INI formats", 5, {7, 3, 0, 99, 0x21},
                     {{1, 100, 103, 104}, {1, 5, 6, 101, 102, 103}, {0x80}, {1}, {0x07, 0x08, 0x30, 0x37, 0x40, 0x80}},
                     ModbusTrip<true>});
        c.push_back({"REMOTE_DUAL_CORE.INI", 4, {12, 1, 0, 4},
                     {{1, 100, 103, 104, 253, 254}, {1, 8, 9, 10, 101, 102, 103}, {1}, {254}}, DualCoreTrip});
        c.push_back({"REMOTE_EXPANDIDOS.INI", 4, {12, 1, 0, 4},
                     {{1, 100, 103, 104, 253, 254}, {1, 8, 9, 10, 101, 102, 103}, {1}, {254}}, NvramTrip});
        // TQ8_SYS.INI: the bytes of tq8sim's configured controller, EE 2 upward.
        Bytes system;
        for (int address : SystemIniAddresses()) {
            static const std::map<int, int> kConfigured = {
                {2, 1},  {3, 2},  {4, 1},  {5, 0},  {6, 1},  {7, 5},    {8, 2},    {9, 1},    {10, 0},   {11, 5},
                {16, 255}, {17, 0}, {19, 2}, {20, 5}, {29, 0}, {32, 1}, {40, 0}, {41, 0}, {42, 0}, {43, 10},
                {45, 255}, {46, 255}, {48, 127}, {55, 255}, {56, 255}, {57, 255}, {58, 255}, {59, 255}, {86, 1}, {88, 77}};
            system.push_back(static_cast<std::uint8_t>(kConfigured.at(address)));
        }
        std::vector<Bytes> systemEdges(system.size(), Bytes{1, 2, 3, 5, 6, 7, 9, 10, 11, 37, 77, 100, 101, 125, 126, 127, 128});
        c.push_back({"TQ8_SYS.INI", system.size(), system, systemEdges, SystemTrip});
        const Bytes lcdLabel = {'R', 'M', 'T', '-', '0', '9', 0, ' '};
        c.push_back({"LCD_REMOTO.INI", 8, lcdLabel,
                     std::vector<Bytes>(8, Bytes{' ', 0xB7, 0x7F, 0x80, '\n', '\r', 0x1F}), LcdLabelTrip});
        c.push_back({"WIRELESS.INI", 3, {1, 3, 17}, {{2, 254}, {1, 10, 11}, {1, 199, 200}}, WirelessTrip});
        Bytes sms = {1, 9, 3, 15};
        for (char ch : std::string("600111222"))
            sms.push_back(static_cast<std::uint8_t>(ch));
        sms.resize(4 + kSmsPhoneBytes, 0);
        for (char ch : std::string("Boiler alarm"))
            sms.push_back(static_cast<std::uint8_t>(ch));
        sms.resize(4 + kSmsPhoneBytes + kSmsTextBytes, 0);
        std::vector<Bytes> smsEdges(sms.size(), Bytes{' ', '\n', '\r', 0x7F, 0x80});
        smsEdges[0] = {1, 2};
        smsEdges[1] = {253, 254};
        smsEdges[2] = {10, 11};
        smsEdges[3] = {60, 61};
        c.push_back({"SMS.INI", sms.size(), sms, smsEdges, SmsTrip});
        c.push_back({"LOGIC.INI", 10, {19, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<Bytes>(10, Bytes{1, 127, 128, 254}),
                     LogicTrip});
        return c;
    }();
    return codecs;
}

} // namespace

std::span<const PendingCodec> PendingCodecs() {
    return Codecs();
}

std::vector<Bytes> EdgeRecords(const Bytes& base, const std::vector<Bytes>& edges) {
    std::vector<Bytes> records = {Bytes(base.size(), 0x00), Bytes(base.size(), 0xFF), base};
    for (std::size_t i = 0; i < base.size(); ++i) {
        Bytes values = {0x00, 0xFF};
        if (i < edges.size()) values.insert(values.end(), edges[i].begin(), edges[i].end());
        for (std::uint8_t v : values) {
            Bytes r = base;
            r[i] = v;
            records.push_back(r);
        }
    }
    return records;
}

std::vector<Bytes> EdgeRecords(const PendingCodec& codec) {
    return EdgeRecords(codec.base, codec.edges);
}

RoundTrip PendingCodec::Trip(std::span<const std::uint8_t> record) const {
    RoundTrip t = trip(record);
    // A line that holds a line break is no line of the file: nothing comes back.
    for (const std::string& line : t.lines)
        if (line.find_first_of("\r\n") != std::string::npos) t.written.reset();
    return t;
}

std::string Describe(const PendingCodec& codec, std::span<const std::uint8_t> record, const RoundTrip& trip) {
    auto hex = [](const Bytes& bytes) {
        std::string text;
        for (std::uint8_t b : bytes)
            text += Format("%02X ", b);
        return text;
    };
    std::string text = Format("%s [%s]: ", codec.name, hex(Bytes(record.begin(), record.end())).c_str());
    text += trip.refusal.empty() ? "saved" : "refused (" + trip.refusal + ")";
    text += ", held " + hex(trip.held);
    text += trip.written ? ", written " + hex(*trip.written) : ", the restore refuses";
    text += ", lines:";
    for (const std::string& line : trip.lines)
        text += " |" + line;
    return text;
}

// --- the product's codecs ---

namespace {

struct Edges {
    Bytes base; // a record in use that comes back as it is
    std::vector<Bytes> edges;
};

// A section that joins the product's table adds its row here.
const std::map<std::string, Edges>& ProductEdges() {
    static const std::map<std::string, Edges> edges = [] {
        std::map<std::string, Edges> e;
        e["ADB.INI"] = {{100}, {{254}}};
        e["ADI.INI"] = {{1, 0}, {{0x7F, 0x80}, {0x7F, 0x80}}};
        // 21.5, and each byte of a float at its edges: the exponent's and the sign's.
        e["ADF.INI"] = {{0x41, 0xAC, 0, 0}, {{0x80, 0x7F, 0x3F, 0x55, 0x01}, {0x80, 0x7F, 0x01}, {0x01, 0x80}, {0x01, 0x80}}};
        Bytes alarm = {9};
        for (char ch : std::string("ALARM 1 BOILER  "))
            alarm.push_back(static_cast<std::uint8_t>(ch));
        std::vector<Bytes> alarmEdges(17, Bytes{0x1F, 0x20, 0x7E, 0x7F, 0x80, '\n', '\r'});
        alarmEdges[0] = {0xFE, 250};
        e["LCD_ALARMAS.INI"] = {alarm, alarmEdges};
        e["HOR_ILUM.INI"] = {{0x38, 2, 6, 30, 0x3E, 0, 22, 15, 1, 0}, kScheduleEdges};
        e["FESTIVOS.INI"] = {{25, 12}, {{1, 28, 29, 30, 31, 32}, {1, 2, 4, 12, 13}}};
        e["GRAFICAS.INI"] = {{0, 5, 9, 15, 8}, {{1}, {2, 4, 8, 11, 12, 13}, {254}, {1, 5, 10, 20, 30, 60, 61, 2}, {1, 4, 6, 2, 7, 9}}};
        // A label as the codec keeps it: type, number byte and the name up to its zero.
        Bytes label = {1, 4};
        for (char ch : std::string("SUPPLY TEMP"))
            label.push_back(static_cast<std::uint8_t>(ch));
        std::vector<Bytes> labelEdges(label.size(), Bytes{0x1F, 0x20, 0x7E, 0x7F, 0x80, '\n', '\r'});
        labelEdges[0] = {11, 12, 13};
        labelEdges[1] = {254};
        e["LABELS.INI"] = {label, labelEdges};
        e["LCD_PERSONALIZADO.INI"] = {{4, 0, 9, 252, 253},
                                      {{197, 198, 199, 200}, {252, 253, 254}, {252, 253, 254}, {252, 253, 254}, {252, 253, 254}}};
        // Set value 7.5 on ADI-8 at 06:30 every day but Monday, and the list's end.
        e["HOR_GRLS.INI"] = {{0x46, 7, 6, 30, 0x7D, 0, 0x40, 0xF0, 0, 0}, GeneralScheduleEdges()};
        return e;
    }();
    return edges;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t b : bytes)
        text += Format("%02X ", b);
    return text;
}

} // namespace

std::vector<ProductCodec> ProductCodecs() {
    std::vector<ProductCodec> codecs;
    for (const ProjectSectionRow& row : ProjectSections()) {
        if (!row.codec || std::any_of(codecs.begin(), codecs.end(),
                                      [&](const ProductCodec& c) { return c.codec == row.codec; }))
            continue;
        const auto edges = ProductEdges().find(row.codec->file);
        codecs.push_back(edges == ProductEdges().end() ? ProductCodec{row.codec, {}, {}}
                                                        : ProductCodec{row.codec, edges->second.base, edges->second.edges});
    }
    return codecs;
}

std::string ProductTripFault(const SectionCodec& codec, int index, std::span<const std::uint8_t> record) {
    const std::vector<std::string> lines = SavedLines(codec, index, record);
    const RecordFromLines back = codec.fromLines(index, lines);
    std::string fault;
    if (!back.fault.empty()) {
        fault = "its restore refuses the lines it was saved as: " + back.fault;
    } else {
        switch (TripOf(codec, index, record)) {
        case RecordTrip::Exact:
            break;
        case RecordTrip::Inexact:
            // Named by the save's warning: nothing more is promised.
            break;
        case RecordTrip::Unused:
            if (!codec.unused(index, back.bytes))
                fault = "an unused slot comes back as a record in use (" + Hex(back.bytes) + ")";
            else if (SavedLines(codec, index, back.bytes) != lines)
                fault = "an unused slot saves otherwise once restored (" + Hex(back.bytes) + ")";
            break;
        }
    }
    if (fault.empty()) return "";
    std::string text = Format("%s %s [%s]: %s; lines:", codec.file, codec.recordName(index).c_str(),
                              Hex(record).c_str(), fault.c_str());
    for (const std::string& line : lines)
        text += " |" + line;
    return text;
}
