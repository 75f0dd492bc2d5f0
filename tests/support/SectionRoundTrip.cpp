#include "tests/support/SectionRoundTrip.h"

#include <algorithm>
#include <map>

#include "config/Sms.h"
#include "config/SystemParameters.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"
#include "remote/GatewayRemotesIni.h"
#include "shell/PCsaveSections.h"

namespace {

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

} // namespace

std::vector<Bytes> EdgeRecords(const Bytes& base, const std::vector<Bytes>& edges) {
    std::vector<Bytes> records = {Bytes(base.size(), 0x00), Bytes(base.size(), 0xFF), base};
    for (std::size_t i = 0; i < base.size(); ++i) {
        Bytes values = i < edges.size() ? edges[i] : Bytes();
        values.insert(values.begin(), {0x00, 0xFF});
        for (std::uint8_t v : values) {
            Bytes r = base;
            r[i] = v;
            records.push_back(r);
        }
    }
    return records;
}

// --- the product's codecs ---

namespace {

struct Edges {
    Bytes base; // a record in use that comes back as it is
    std::vector<Bytes> edges;
    Bytes head = {};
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
        // Address, type code, number - 1: each type the list names, the slaves' and
        // the wireless point's addresses, and numbers up to 256.
        e["REMOTE.INI"] = {{12, 1, 4}, {{1, 100, 103, 104, 253, 254}, {1, 7, 8, 9, 10, 101, 102, 103, 104}, {1, 254}}};
        // Address, function code, register - 1, format byte (the sub-18 record).
        e["REMOTE_MODBUS.INI"] = {
            {7, 3, 0, 99, 0x21},
            {{1, 100, 103, 104}, {1, 4, 5, 6, 101, 102, 103}, {0x80, 0x01}, {1}, {0x01, 0x02, 0x07, 0x08, 0x30, 0x37, 0x40, 0x80}}};
        // Address, type code, number - 1 as 16 bits: the reserved points of the slaves lie at its first records.
        e["REMOTE_DUAL_CORE.INI"] = {{101, 102, 0, 4}, {{1, 99, 100, 103, 104, 254}, {1, 7, 8, 9, 10, 101, 103}, {1}, {254}}};
        e["REMOTE_EXPANDIDOS.INI"] = {{12, 1, 0, 4}, {{1, 99, 100, 103, 104, 254}, {1, 8, 9, 10, 101, 102, 103}, {1}, {254}}};
        // Address, function code, register - 1 low byte first.
        e["REMOTE_MB_DUAL_CORE.INI"] = {{7, 3, 0x2B, 0x01}, {{1, 254}, {1, 4, 5, 102}, {1, 0xFE}, {0x7F, 0xFE}}};
        // MIN+MAX of ADF 1..100 between 20 and 40; each float byte at its edges.
        e["LIMITES.INI"] = {{3, 5, 0, 99, 0x41, 0xA0, 0, 0, 0x42, 0x20, 0, 0},
                            {{1, 2, 4},
                             {11, 12},
                             {254},
                             {254},
                             {0x80, 0x7F, 0x3F},
                             {0x80, 0x7F, 0x01},
                             {0x01},
                             {0x01},
                             {0x80, 0x7F, 0x3F},
                             {0x80, 0x7F, 0x01},
                             {0x01},
                             {0x01}}};
        // Type 2 (an offset) of 1.5: the type word and the value float as their replies carry them.
        e["CALIB_AI.INI"] = {
            {0, 2, 0x3F, 0xC0, 0, 0},
            {{1}, {9, 10, 11, 23, 24}, {0x80, 0x46, 0xC6, 0x7F}, {0x1C, 0x1D, 0x80}, {0x01, 0x80}, {0x01}}};
        // The bytes of tq8sim's configured controller, EE 2 upward.
        static const std::map<int, int> kConfigured = {
            {2, 1},    {3, 2},    {4, 1},    {5, 0},    {6, 1},    {7, 5},    {8, 2},    {9, 1},
            {10, 0},   {11, 5},   {16, 255}, {17, 0},   {19, 2},   {20, 5},   {29, 0},   {32, 1},
            {40, 0},   {41, 0},   {42, 0},   {43, 10},  {45, 255}, {46, 255}, {48, 127}, {55, 255},
            {56, 255}, {57, 255}, {58, 255}, {59, 255}, {86, 1},   {88, 77}};
        Bytes system;
        for (int address : SystemIniAddresses())
            system.push_back(static_cast<std::uint8_t>(kConfigured.at(address)));
        e["TQ8_SYS.INI"] = {system,
                            std::vector<Bytes>(system.size(), Bytes{1, 2, 3, 5, 6, 7, 9, 10, 11, 37, 77, 100,
                                                                    101, 125, 126, 127, 128})};
        e["WIRELESS.INI"] = {{1, 3, 17}, {{2, 254}, {1, 10, 11}, {1, 199, 200}}};
        e["LCD_REMOTO.INI"] = {{'R', 'M', 'T', '-', '0', '9', ' ', ' '},
                               std::vector<Bytes>(8, Bytes{' ', 0xB7, 0x7F, 0x80, '\n', '\r', 0x1F})};
        // An enabled slot as a write stores it: each field in its pattern.
        Bytes sms = {1, 9, 3, 15};
        for (const Bytes& field :
             {SmsPatternField("600111222", kSmsPhoneBytes), SmsPatternField("Boiler alarm", kSmsTextBytes)})
            sms.insert(sms.end(), field.begin(), field.end());
        std::vector<Bytes> smsEdges(sms.size(), Bytes{' ', '\n', '\r', 0x7F, 0x80});
        smsEdges[0] = {2};
        smsEdges[1] = {253, 254};
        smsEdges[2] = {10, 11};
        smsEdges[3] = {60, 61};
        e["SMS.INI"] = {sms, smsEdges};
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
        // A TIMER block, and each value at a byte's edges.
        e["LOGIC.INI"] = {{19, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<Bytes>(10, Bytes{1, 127, 128, 254})};
        // Slave 12, type 3, object 40001, each a 32-bit number; both ports whole.
        e["REMOTE_GTW7.INI"] = {GatewayIniRecordBytes({12, 3, 40001}), std::vector<Bytes>(12, Bytes{1, 0x7F, 0x80, 0xFE}),
                                GatewayRangesBytes({1, 1000, 1001, 2000})};
        // A Modbus point on socket 1, holding register 40, FLOAT32 in CD_AB order;
        // the sockets come first (the same bytes read as a socket's fields).
        e["REMOTE_IP.INI"] = {{1, 0, 0, 0, 2, 1, 3, 40, 0, 0, 0, 1, 0, 6, 1, 0},
                              std::vector<Bytes>(16, Bytes{1, 2, 3, 7, 8, 0x7F, 0x80, 0xFE})};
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
    std::vector<const SectionCodec*> sections;
    for (const ProjectSectionRow& row : ProjectSections())
        if (row.codec) sections.push_back(row.codec);
    // Section files of dialogs that no project save runs.
    sections.push_back(&kSmsCodec);
    std::vector<ProductCodec> codecs;
    for (const SectionCodec* codec : sections) {
        if (std::any_of(codecs.begin(), codecs.end(),
                        [&](const ProductCodec& c) { return c.codec == codec; }))
            continue;
        const auto edges = ProductEdges().find(codec->file);
        codecs.push_back(edges == ProductEdges().end()
                             ? ProductCodec{codec, {}, {}, {}}
                             : ProductCodec{codec, edges->second.base, edges->second.edges, edges->second.head});
    }
    return codecs;
}

std::string ProductTripFault(const SectionCodec& codec, int index, std::span<const std::uint8_t> record) {
    const std::vector<std::string> lines = SavedLines(codec, index, record);
    const RecordFromLines back = codec.fromLines(index, lines);
    std::string fault;
    const RecordTrip trip = TripOf(codec, index, record);
    if (!back.fault.empty()) {
        fault = "its restore refuses the lines it was saved as: " + back.fault;
    } else if (!back.passedOver.empty() && trip != RecordTrip::Inexact) {
        fault = "its restore passes over what the save did not name: " + back.passedOver;
    } else if (!back.passedOver.empty() && !back.passedOver.starts_with(codec.recordName(index) + " ")) {
        fault = "its restore passes it over under another name: " + back.passedOver;
    } else {
        const SectionBytes held = WrittenBytes(codec, index, back);
        switch (trip) {
        case RecordTrip::Exact:
            break;
        case RecordTrip::Inexact:
            // Named by the save's warning: nothing more is promised.
            break;
        case RecordTrip::Unused:
            if (!codec.unused(index, held))
                fault = "an unused slot comes back as a record in use (" + Hex(held) + ")";
            else if (SavedLines(codec, index, held) != lines)
                fault = "an unused slot saves otherwise once restored (" + Hex(held) + ")";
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
