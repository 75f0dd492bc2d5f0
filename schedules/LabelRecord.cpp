/*
 * Converts label records between the controller's hex replies, the texts shown in the editor,
 * write frames and the four-line records of "LABELS.INI", and sorts a label table for reindexing.
 * A reply is decoded to a LabelRecord, which LabelCodecRecord packs into type, number byte and
 * name; kLabelCodec's functions turn such bytes into file lines and back, and LabelCodecWriteFrame
 * makes the write from them. The number is counted from 0 in records and frames but from 1 in the
 * file. No function keeps state between calls.
 */
#include "schedules/LabelRecord.h"

#include <algorithm>

#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kRecordTypeByte = 0;
constexpr int kRecordNumberByte = 1;
constexpr int kRecordNameByte = 2;
constexpr int kRecordLastUsedByte = 20;
// One digit for each of the 18 name positions, so LabelNameField can cut the fill by position.
constexpr std::string_view kNameFill = "012345678901234567";
constexpr int kLinesPerRecord = 4;
constexpr long kLargestFileNumber = 256; // point 256 reads back from a number byte of 255

// 0x7F itself passes, in step with the codec functions below, which replace only bytes above it.
bool Printable(unsigned char c) {
    return c >= 0x20 && c <= 0x7F;
}

// The name up to its first zero byte.
std::string_view UpToZero(std::string_view name) {
    // Without a zero byte find returns npos, and min then takes the whole name. The result is a
    // view into the caller's bytes and must not outlive them.
    return name.substr(0, std::min(name.find('\0'), name.size()));
}

// The ranges in this and the following messages are plain text; a changed limit in
// LabelNumberLimitOf needs the same change here, in six languages.
const Texts6 kAnalogInputs = {
    W("Las entradas analógicas deben ser de 1 a 40"),
    "Analog inputs must be 1 to 40",
    W("Les entrées analogiques doivent être comprises entre 1 et 40"),
    W("Analogeingänge müssen 1 bis 40 sein"),
    "Gli ingressi analogici devono essere da 1 a 40",
    "Analoge ingangen moeten 1 tot 40 zijn",
};
const Texts6 kAnalogOutputs = {
    W("Las salidas analógicas deben ser de 1 a 10"),     "Analog outputs must be 1 to 10",
    W("Les sorties analogiques doivent être de 1 à 10"), W("Analogausgänge müssen 1 bis 10 sein"),
    "Le uscite analogiche devono essere da 1 a 10",      "Analoge uitgangen moeten 1 tot 10 zijn",
};
const Texts6 kBinaryOutputs = {
    "Las salidas binarias deben ser de 1 a 60",
    "Binary outputs must be 1 to 60",
    W("Les sorties binaires doivent être comprises entre 1 et 60"),
    W("Binärausgänge müssen 1 bis 60 sein"),
    "Le uscite binarie devono essere da 1 a 60",
    "Binaire uitgangen moeten 1 tot 60 zijn",
};
const Texts6 kSetpoints = {
    "Los puntos de ajuste deben ser de 1 a 100",
    "Setpoints must must be 1 to 100",
    W("Les points de consigne doivent être compris entre 1 et 100"),
    W("Sollwerte müssen zwischen 1 und 100 liegen"),
    "I setpoint devono essere compresi tra 1 e 100",
    "Setpoints moeten 1 tot 100 zijn",
};
const Texts6 kResFltRegisters = {
    "Los registros RES_FLT deben ser de 1 a 40",
    "RES_FLT registers must be  1 to 40",
    W("Les registres RES_FLT doivent être compris entre 1 et 40"),
    W("RES_FLT-Register müssen 1 bis 40 sein"),
    "I registri RES_FLT devono essere compresi tra 1 e 40",
    "RES_FLT-registers moeten 1 tot 40 zijn",
};
const Texts6 kTimers = {
    "Los temporizadores deben ser de 1 a 16",    "The timers must be  1 to 16",
    W("Les minuteries doivent être de 1 à 16"),  W("Die Timer müssen 1 bis 16 sein"),
    "I timer devono essere compresi tra 1 e 16", "De timers moeten 1 tot 16 zijn",
};
// The same Spanish text in every language.
const Texts6 kRemotePoints = {
    W("Número para puntos remotos\nREMOTO-1..50"), W("Número para puntos remotos\nREMOTO-1..50"),
    W("Número para puntos remotos\nREMOTO-1..50"), W("Número para puntos remotos\nREMOTO-1..50"),
    W("Número para puntos remotos\nREMOTO-1..50"), W("Número para puntos remotos\nREMOTO-1..50"),
};

} // namespace

// --- reading ---

std::optional<LabelRecord> DecodeLabelRecord(const std::string& reply) {
    // The highest byte read below is number 20, so the reply must hold 21; checking first keeps
    // the later reads inside it.
    if (!ReplyHasBytes(reply, kRecordLastUsedByte + 1)) return std::nullopt;
    LabelRecord record;
    record.type = HexToByte(ReplyByteOffset(kRecordTypeByte), reply);
    record.number = HexToByte(ReplyByteOffset(kRecordNumberByte), reply);
    for (std::size_t i = 0; i < kLabelNameBytes; ++i)
        record.nameBytes.push_back(
            static_cast<char>(HexToByte(ReplyByteOffset(kRecordNameByte + static_cast<int>(i)), reply)));
    // The name ends at its zero byte, while nameBytes keeps all 18, with whatever stands behind
    // the zero.
    record.name = std::string(UpToZero(record.nameBytes));
    record.lastUsed = HexToByte(ReplyByteOffset(kRecordLastUsedByte), reply);
    return record;
}

int ShownLastUsedLabel(int lastUsedByte) {
    // The modulo turns 255 (none used) into 0, and the index becomes a label number: 0 gives 1,
    // 199 gives 200. Larger indexes such as 220 are held at 200.
    return std::min((lastUsedByte + 1) % 256, kLabelCount);
}

std::string ShownLabelName(std::string_view name) {
    std::string shown(UpToZero(name));
    for (char& c : shown)
        if (!Printable(static_cast<unsigned char>(c))) c = '_';
    return shown;
}

std::string PreviewLabelName(std::string_view nameBytes) {
    std::string shown(nameBytes.substr(0, kLabelNameBytes));
    // The preview does not stop at a zero byte and is 18 characters long for any input: missing
    // bytes become zeros and then "_". A stored "Pump", 0, "5678901234567" is shown as
    // "Pump_5678901234567".
    shown.resize(kLabelNameBytes, '\0');
    for (char& c : shown)
        if (!Printable(static_cast<unsigned char>(c))) c = '_';
    return shown;
}

std::string ShownLcdName(std::string_view bytes) {
    std::string shown(bytes);
    for (char& c : shown)
        if (c == '\0')
            c = ' ';
        else if (!Printable(static_cast<unsigned char>(c)))
            c = '_';
    return shown;
}

std::string LabelStampText(unsigned minutes) {
    constexpr unsigned kDay = 1440;
    // 1565 minutes are one day and 125 minutes, shown as "Modif.: 02:05 / 01".
    return Format("Modif.: %02u:%02u / %02u", (minutes % kDay) / 60, minutes % 60, minutes / kDay);
}

std::optional<std::string> GatewayLabelCacheText(const std::string& reply) {
    if (!ReplyHasBytes(reply, 7)) return std::nullopt;
    auto byte = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    // The time stamp comes high byte first here, unlike the stamps in the EEPROM system bytes:
    // bytes 1 and 44 give ts=300.
    return Format("idx=%d ctr=%d last=%d ts=%d Nc=%d cD=%d", byte(0), byte(1), byte(2),
                  byte(3) * 256 + byte(4), byte(5), byte(6));
}

// --- writing ---

std::string LabelNameField(std::string_view name, char replacement) {
    std::string field(UpToZero(name).substr(0, kLabelNameBytes));
    for (char& c : field)
        if (!Printable(static_cast<unsigned char>(c))) c = replacement;
    // A name of 18 characters fills the field and gets no zero byte. With 17 the zero takes the
    // last place and the fill is empty: substr may start at 18, the end of kNameFill, but not
    // beyond it.
    if (field.size() < kLabelNameBytes) {
        const std::size_t end = field.size();
        field.push_back('\0');
        field += kNameFill.substr(end + 1, kLabelNameBytes - end - 1);
    }
    return field;
}

std::string LabelWriteFrame(int index, int type, int numberByte, std::string_view nameField) {
    std::vector<std::uint8_t> data = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(numberByte)};
    // Exactly 18 name bytes are sent: a shorter field is completed with zeros and a longer one
    // cut. The last-used byte of a read is not part of a write.
    for (std::size_t i = 0; i < kLabelNameBytes; ++i)
        data.push_back(i < nameField.size() ? static_cast<std::uint8_t>(nameField[i]) : 0);
    return TableWriteFrame(kTableLabels, index, 0, data);
}

// The limits count points from 1, so a stored number byte has to be raised by one before it is
// compared. The messages are constants of this unit, so the pointers stay valid.
std::optional<LabelNumberLimit> LabelNumberLimitOf(int type) {
    switch (type) {
    case kObjAI:
    case kObjBI:
        return LabelNumberLimit{40, &kAnalogInputs};
    case kObjAO:
        return LabelNumberLimit{10, &kAnalogOutputs};
    case kObjBO:
        return LabelNumberLimit{60, &kBinaryOutputs};
    case kObjADF:
    case kObjADI:
    case kObjADB:
        return LabelNumberLimit{100, &kSetpoints};
    case kObjResFlt:
        return LabelNumberLimit{40, &kResFltRegisters};
    case kObjTimer:
        return LabelNumberLimit{16, &kTimers};
    case kObjRemote:
        return LabelNumberLimit{50, &kRemotePoints};
    default:
        return std::nullopt;
    }
}

// --- "LABELS.INI" ---

std::string LabelSectionHeader(unsigned stamp) {
    return Format("[INICIO ETIQUETAS, timeStamp=%u] ", stamp);
}

std::array<std::string, 4> LabelSectionLines(int n, const LabelRecord& record) {
    std::string name = record.name;
    // The cast matters where char is signed: a byte above 0x7F would be negative, pass for a
    // control byte and cut the name. If none is found, the erase covers an empty range.
    const auto control =
        std::find_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    name.erase(control, name.end());
    return {Format("[ETIQUETA %d]", n), Format("%d", record.type), Format("%d", record.number + 1), name};
}

// Uses name rather than nameBytes, so the fill behind the zero byte stays out: a label "Pump"
// gives 6 bytes.
SectionBytes LabelCodecRecord(const LabelRecord& record) {
    // The name first and the two bytes before it: GCC 12 -O2 takes an insert
    // behind a two-byte start for a copy out of its bounds.
    SectionBytes bytes(record.name.begin(), record.name.end());
    bytes.insert(bytes.begin(), {static_cast<std::uint8_t>(record.type), static_cast<std::uint8_t>(record.number)});
    return bytes;
}

// The record must hold at least its type and number bytes. The name may have any length, as
// LabelNameField cuts or fills it to 18.
std::string LabelCodecWriteFrame(int index, std::span<const std::uint8_t> record, char replacement) {
    const std::string name(record.begin() + 2, record.end());
    return LabelWriteFrame(index, record[0], record[1], LabelNameField(name, replacement));
}

namespace {

// A record as the codec takes it: type, number byte and its name bytes, however short.
LabelRecord LabelOf(std::span<const std::uint8_t> record) {
    LabelRecord label;
    label.type = record.empty() ? 0 : record[0];
    label.number = record.size() < 2 ? 0 : record[1];
    if (record.size() > 2) label.name.assign(record.begin() + 2, record.end());
    // The explicit string copies the bytes before the assignment, since the view points into the
    // very name being replaced.
    label.name = std::string(UpToZero(label.name));
    return label;
}

// A label of no point type (an erased one); below label 200, NULL too.
bool LabelUnused(int index, std::span<const std::uint8_t> record) {
    const int type = LabelOf(record).type;
    // Type 0 is unused at index 198 but in use at 199, the controller's name. Type 12 is in use,
    // and 255 is unused at every index.
    return type >= kLabelPointTypes || (type == 0 && index != kControllerNameIndex);
}

// The name bytes as read, each above 0x7F too (the file holds them as the
// controller does); an unused label's as its restore writes them back, "_".
std::vector<std::string> LabelLines(int index, std::span<const std::uint8_t> record) {
    LabelRecord label = LabelOf(record);
    if (LabelUnused(index, record))
        for (char& c : label.name)
            if (static_cast<unsigned char>(c) > 0x7F) c = '_';
    const std::array<std::string, 4> lines = LabelSectionLines(index + 1, label);
    return {lines.begin(), lines.end()};
}

// Expects the four lines of LabelSectionLines; the record line, lines[0], is not looked at. On a
// fault the record returns without bytes.
RecordFromLines LabelOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<long> type = ScanInteger(lines[1]);
    const std::optional<long> number = ScanInteger(lines[2]);
    if (!type || *type < 0 || *type > 255) {
        record.fault = "no type 0..255";
        return record;
    }
    if (!number || *number < 0 || *number > kLargestFileNumber) {
        record.fault = "no number 0..256";
        return record;
    }
    // The number byte is the point number - 1; the name is taken up to a byte
    // below 0x20, at most 18 of them, and the write replaces those above 0x7F.
    record.bytes = {static_cast<std::uint8_t>(*type), static_cast<std::uint8_t>(*number - 1)};
    for (char c : lines[3]) {
        if (static_cast<unsigned char>(c) < 0x20 || record.bytes.size() == 2 + kLabelNameBytes) break;
        record.bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return record;
}

// Either restore writes another byte in place of a name byte above 0x7F.
SectionBytes LabelWritten(int, std::span<const std::uint8_t> record) {
    SectionBytes held(record.begin(), record.end());
    // Starts behind the type and number bytes, which may rightly be above 0x7F, such as the 255 of
    // an erased label.
    for (std::size_t i = kRecordNameByte; i < held.size(); ++i)
        if (held[i] > 0x7F) held[i] = '_';
    return held;
}

} // namespace

// The entries are matched to SectionCodec's members by position, so their order here has to follow
// the declaration.
const SectionCodec kLabelCodec = {
    kLabelSectionFile,
    "[INICIO ETIQUETAS, timeStamp=0] ", // the save writes the controller's stamp
    kLabelCount,
    kLinesPerRecord,
    false, // read by position: the file holds all 200
    [](int index) { return Format("label %d", index + 1); },
    LabelLines,
    LabelOfLines,
    LabelUnused,
    nullptr,
    nullptr,
    nullptr,
    LabelWritten,
};

// --- reindexing ---

ReindexedLabels ReindexLabelTable(const std::vector<LabelEntry>& records) {
    ReindexedLabels result;
    result.first.fill(kNoFirstLabel);
    std::vector<LabelEntry> kept;
    // The type test also guards the array: first has 12 places and is indexed by type below. Place
    // 0 stays at 255.
    for (const LabelEntry& e : records)
        if (e.type >= kObjAI && e.type <= kObjRemote && e.number >= 0 && e.number <= 255) kept.push_back(e);
    // Stable, so labels with the same type and number keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const LabelEntry& a, const LabelEntry& b) {
        return a.type != b.type ? a.type < b.type : a.number < b.number;
    });
    for (std::size_t i = 0; i < kept.size(); ++i) {
        int& first = result.first[static_cast<std::size_t>(kept[i].type)];
        // The list is sorted, so the first index met for a type is its lowest: types 3, 1, 1
        // become 1, 1, 3, with type 1 starting at 0 and type 3 at 2.
        if (first == kNoFirstLabel) first = static_cast<int>(i);
    }
    // The count is taken before the move, after which kept can no longer be relied on for its
    // size.
    result.kept = static_cast<int>(kept.size());
    result.entries = std::move(kept);
    // The result is as long as the input, so writing it back also overwrites the places that
    // dropped labels leave at the end.
    result.entries.resize(records.size(), LabelEntry{0, 0, std::string(kLabelNameBytes, ' ')});
    return result;
}

std::string EnhancedFinderFrame(const ReindexedLabels& labels) {
    std::vector<std::uint8_t> bytes;
    for (int type = kObjAI; type <= kObjRemote; ++type)
        bytes.push_back(static_cast<std::uint8_t>(labels.First(type)));
    std::string frame = ExtMemoryWriteFrame(kBankSystem, kEnhancedFinderAddress, bytes);
    // The extra zero byte, two hex digits, goes in before the last three characters of the
    // finished frame, so the count byte stays at the eleven indexes. A type without labels is sent
    // as 255.
    return frame.insert(frame.size() - 3, "00");
}
