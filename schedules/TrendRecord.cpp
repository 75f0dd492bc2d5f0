/*
 * Builds the request frames for the controller's trend data and turns the replies into structs,
 * list texts and CSV lines; sending is left to the caller. Replies are hexadecimal text, and each
 * decoder checks the length before it reads a byte. Callers number trends from 1, while the table
 * frames count from 0. For the settings file, a header becomes list indexes on saving and goes
 * back to minutes and bytes on restoring, so the two directions must stay inverse. Apart from
 * constant tables nothing is kept between calls.
 */
#include "schedules/TrendRecord.h"

#include <algorithm>
#include <bit>

#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"

namespace {

// The settings file stores positions in this list and the next one, so reordering either would
// change what saved files mean. Position 0 is a trend without an interval.
constexpr int kIntervalMinutes[kTrendIntervalCount] = {0, 1, 5, 10, 15, 20, 30, 60};
constexpr int kStorageBytes[kTrendStorageCount] = {1, 4, 6, 8};
constexpr const char* kTypeShortNames[kTrendTypeLast + 1] = {
    "xxxxxx", "___EA", "___EB", "___SA", "___SB", "__ADF", "__ADI", "__ADB", "RES_BIT", "RES_FLT", "TIMER", "REMOTO",
    "__xxx__"};
constexpr int kRecordLines = 5;
constexpr int k3kTable = kTableEeprom;
constexpr int k3kSub = 1;
constexpr int k3kHeader = 0x8000;
// The samples begin 10 bytes after the header address.
constexpr int k3kSamples = 0x800A;
constexpr int k3kSampleBytes = 10;
constexpr int kExpandedSampleBytes = 8;
// Room for 1000 samples of 8 bytes for each trend.
constexpr int kExpandedAreaBytes = 8000;
constexpr std::uint8_t kPresence0 = 0x11;
constexpr std::uint8_t kPresence1 = 0xAA;

// Takes the number of a data byte, not a text position. It checks no length itself; the decoders
// do that before calling.
int Byte(const std::string& reply, int k) {
    return HexToByte(ReplyByteOffset(k), reply);
}

// Both limits are inclusive. The comparison is made on the signed number, so -1 is refused and
// cannot wrap to a large unsigned value.
std::optional<unsigned> RecordValue(const std::string& line, unsigned highest, unsigned lowest = 0) {
    const std::optional<long> value = ScanInteger(line);
    if (!value || *value < static_cast<long>(lowest) || *value > static_cast<long>(highest)) return std::nullopt;
    return static_cast<unsigned>(*value);
}

} // namespace

std::string TrendHeaderReadFrame(int trend) {
    return TableReadFrame(kTableTrends, trend - 1, kTrendHeaderWord);
}

// The header is written at word 0 although it is read from kTrendHeaderWord. Each value is cut to
// one byte, so callers must pass 0 to 255.
std::string TrendHeaderWriteFrame(int trend, int type, int numberByte, int minutes, int bytesPerSample) {
    const std::array<std::uint8_t, 4> data = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(numberByte),
                                              static_cast<std::uint8_t>(minutes),
                                              static_cast<std::uint8_t>(bytesPerSample)};
    return TableWriteFrame(kTableTrends, trend - 1, 0, data);
}

// A write to the header word with no data is what clears the trend.
std::string TrendClearFrame(int trend) {
    return TableWriteFrame(kTableTrends, trend - 1, kTrendHeaderWord, {});
}

// The word is passed through unchanged, so ViewTrend can use this for the header word as well as
// for samples.
std::string TrendSampleReadFrame(int trend, int word) {
    return TableReadFrame(kTableTrends, trend - 1, word);
}

std::optional<TrendHeader> DecodeTrendHeader(const std::string& reply) {
    // Five single bytes and two 16-bit words, at bytes 5 and 7, make up the nine.
    if (!ReplyHasBytes(reply, 9)) return std::nullopt;
    TrendHeader h;
    h.status = Byte(reply, 0);
    h.type = Byte(reply, 1);
    h.numberByte = Byte(reply, 2);
    h.minutes = Byte(reply, 3);
    h.bytesPerSample = Byte(reply, 4);
    h.head = HexToWord(ReplyByteOffset(5), reply);
    h.tail = HexToWord(ReplyByteOffset(7), reply);
    return h;
}

int IntervalMinutes(int index) {
    return index >= 0 && index < kTrendIntervalCount ? kIntervalMinutes[index] : 0;
}

// Index 0 is also the true position of 0 minutes, so a result of 0 does not tell an unknown value
// such as 45 from no interval.
int IntervalIndex(int minutes) {
    const auto* found = std::find(std::begin(kIntervalMinutes), std::end(kIntervalMinutes), minutes);
    return found == std::end(kIntervalMinutes) ? 0 : static_cast<int>(found - std::begin(kIntervalMinutes));
}

int StorageBytes(int index) {
    return index >= 0 && index < kTrendStorageCount ? kStorageBytes[index] : 1;
}

int StorageIndex(int bytesPerSample) {
    switch (bytesPerSample) {
    case 4:
        return 1;
    case 6:
        return 2;
    case 8:
        return 3;
    default:
        return 0;
    }
}

// For a type that is not one of the single-byte ones, index 0 would mean 1 byte and is raised to
// 4, while index 2 gives 6 as listed.
int StoredBytesPerSample(int type, int storageIndex) {
    if (type == kObjBI || type == kObjBO || type == kObjResBit) return 1;
    return std::max(4, StorageBytes(storageIndex));
}

int TrendGroup(int trend) {
    return trend <= 8 ? 1 : trend <= 12 ? 2 : 3;
}

// An unknown type falls back to the first name here, whereas PlotTypeName uses its last.
const char* TrendTypeShortName(int type) {
    return kTypeShortNames[type >= 0 && type <= kTrendTypeLast ? type : 0];
}

const char* StorageShortName(int bytesPerSample) {
    switch (bytesPerSample) {
    case 1:
        return "BIN+h+f";
    case 4:
        return "__VAL__";
    case 6:
        return "VAL + h ";
    case 8:
        return "VAL+h+f";
    default:
        return "__xxx__";
    }
}

std::string TrendMemoryMapFrame() {
    return EepromReadFrame(kEepromMemorySharing);
}

// Byte 0 must hold the marker; bytes 2 and 3 hold the PLC and script bits. A PLC bit wins over the
// script bit of the same group, and the PLC bits are crossed: bit 0 takes group 3 and bit 1 group
// 2. With PLC 0x01 and script 0x06 the result is 0, 1, 2.
std::optional<TrendGroupReserve> GroupReservesFromMap(const std::string& reply) {
    if (!ReplyHasBytes(reply, 4) || Byte(reply, 0) != kTrendMapMarker) return std::nullopt;
    const int plc = Byte(reply, 2);
    const int script = Byte(reply, 3);
    TrendGroupReserve r{};
    r[0] = (script & 0x01) ? 1 : 0;
    r[1] = (plc & 0x02) ? 3 : (script & 0x02) ? 1 : 0;
    r[2] = (plc & 0x01) ? 2 : (script & 0x04) ? 1 : 0;
    return r;
}

const char* GroupReserveText(int group, int code) {
    switch (code) {
    case 1:
        return group == 1 ? "Reserved for script storage 8K"
                          : group == 2 ? "Reserved for script storage 4KL" : "Reserved for script storage 4KH";
    case 2:
        return "Reserved for script PLC2";
    case 3:
        return "Reserved for script PLC3";
    default:
        return "";
    }
}

// InForce admits only sizes 50 and 100, so anything but 50 means 100 here. LastTrend must stay one
// below the first trend this reserves.
bool EmailReservation::Reserves(int trend) const {
    if (!InForce()) return false;
    return trend >= (size == 50 ? 15 : 13);
}

int EmailReservation::LastTrend() const {
    if (!InForce()) return kTrendCount;
    return size == 50 ? 14 : 12;
}

std::string EmailRecordFrame() {
    return TableReadFrame(kEmailTable, kEmailIndex, kEmailWord);
}

bool EmailRecordApplies(const std::string& identityText, float firmware) {
    // The f suffix matters: the float nearest 2.55 lies slightly below the double 2.55, so a
    // double literal would shut out firmware 2.55 itself.
    return identityText.size() > 2 && identityText[2] == '5' && firmware >= 2.55f && firmware < 2.76f;
}

std::optional<EmailReservation> DecodeEmailRecord(const std::string& reply) {
    // The reply repeats the word it answers in its first two bytes; a different word means that it
    // is not this record.
    if (!ReplyHasBytes(reply, 7) || HexToWord(ReplyByteOffset(0), reply) != kEmailWord) return std::nullopt;
    return EmailReservation{Byte(reply, 4), Byte(reply, 5), Byte(reply, 6)};
}

std::string TrendListLine(const TrendListValues& v, bool expanded) {
    const char* type = TrendTypeShortName(v.type);
    const char* mode = StorageShortName(v.bytesPerSample);
    if (expanded)
        return Format("%s-%d \t%d \t%s \t%5d\t\t%s", type, v.number, v.minutes, mode, v.expandedCount,
                      v.label.c_str());
    return Format("%s-%d \t%d \t%s \t%03d / %03d\t%s", type, v.number, v.minutes, mode, v.head, v.tail,
                  v.label.c_str());
}

std::string TrendPreamble(const TrendListValues& v, bool expanded) {
    const char* type = TrendTypeShortName(v.type);
    const char* mode = StorageShortName(v.bytesPerSample);
    // Quoted if needed, because a comma in the label would otherwise start a new column.
    const std::string label = CsvField(v.label);
    // "Gráfica", cp1252
    if (expanded)
        return Format("Gr\xE1"
                      "fica expandida:,%d \nVariable:,%s-%d \nMinutos:,%d \nModo:,%s \nMuestras:,%3d \n"
                      "Nombre variable:,%s\n",
                      v.trend, type, v.number, v.minutes, mode, v.expandedCount, label.c_str());
    // The literal is split after the escape because f is a hexadecimal digit: joined, the compiler
    // would read it as part of the character code.
    return Format("Gr\xE1"
                  "fica:,%d \nVariable:,%s-%d \nMinutos:,%d \nModo:,%s \nMuestras:,(%03d/%03d) \n"
                  "Nombre variable:,%s\n",
                  v.trend, type, v.number, v.minutes, mode, v.head, v.tail, label.c_str());
}

std::string DefaultTrendPreamble(int trend) {
    return Format("Datos de gr\xE1"
                  "fica %d\n",
                  trend);
}

// Inner quotes are doubled and the whole is wrapped in quotes: a,"b" becomes "a,""b""". Text
// without special characters comes back unchanged.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The section line and four values make the kRecordLines of a record. TrendOfLines reads them by
// position, so their order is fixed.
std::vector<std::string> TrendSectionLines(int trend, const TrendFileRecord& r) {
    return {Format("[GRAFICA %03d]", trend), Format("%u", r.type), Format("%u", r.number), Format("%u", r.interval),
            Format("%u", r.storage)};
}

// Type 5, number byte 2, 15 minutes and 6 bytes become 5, 3, 4 and 2. A nonzero status gives the
// default record, and a type above 12 is saved as 0.
TrendFileRecord TrendFileRecordOf(const TrendHeader& h) {
    if (h.status != 0) return {};
    return {static_cast<unsigned>(h.type > kTrendTypeLast ? 0 : h.type), static_cast<unsigned>(h.numberByte + 1),
            static_cast<unsigned>(IntervalIndex(h.minutes)), static_cast<unsigned>(StorageIndex(h.bytesPerSample))};
}

// Undoes TrendFileRecordOf: 5, 3, 4 and 2 go out as type 5, number byte 2, 15 minutes and 6 bytes.
// The number must be at least 1, since 1 is taken off.
std::string TrendRestoreFrame(int trend, const TrendFileRecord& r) {
    const int type = static_cast<int>(r.type);
    return TrendHeaderWriteFrame(trend, type, static_cast<int>(r.number) - 1, IntervalMinutes(static_cast<int>(r.interval)),
                                 StoredBytesPerSample(type, static_cast<int>(r.storage)));
}

namespace {

// Needs a record of at least five bytes. Head and tail stay 0, as a record does not carry them.
TrendHeader HeaderOf(std::span<const std::uint8_t> record) {
    TrendHeader h;
    h.status = record[0];
    h.type = record[1];
    h.numberByte = record[2];
    h.minutes = record[3];
    h.bytesPerSample = record[4];
    return h;
}

// No header, or no interval: a trend that samples nothing.
bool TrendUnused(int, std::span<const std::uint8_t> record) {
    return record[0] != 0 || record[3] == 0;
}

std::vector<std::string> TrendLines(int index, std::span<const std::uint8_t> record) {
    // A trend without a header starts here with type 0 and storage 0. A restore would store 4
    // bytes for it, so the step below turns the storage into 1.
    TrendFileRecord r = TrendFileRecordOf(HeaderOf(record));
    // An unused trend as its restore writes it, so that it saves the same again:
    // the storage mode of the bytes per sample its type stores.
    if (TrendUnused(index, record))
        r.storage = static_cast<unsigned>(StorageIndex(StoredBytesPerSample(static_cast<int>(r.type), static_cast<int>(r.storage))));
    return TrendSectionLines(index + 1, r);
}

RecordFromLines TrendOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const auto type = RecordValue(lines[1], kTrendTypeLast);
    const auto number = RecordValue(lines[2], 256, 1);
    const auto interval = RecordValue(lines[3], kTrendIntervalCount - 1);
    const auto storage = RecordValue(lines[4], kTrendStorageCount - 1);
    // Nothing is stored unless all four values are valid; the message names the first bad one in
    // file order.
    if (!type || !number || !interval || !storage) {
        record.fault = Format("the %s is out of range",
                              !type ? "type" : !number ? "number" : !interval ? "interval" : "storage mode");
        return record;
    }
    // A header write makes the status 0: the trend has a header.
    record.bytes = {0, static_cast<std::uint8_t>(*type), static_cast<std::uint8_t>(*number - 1),
                    static_cast<std::uint8_t>(IntervalMinutes(static_cast<int>(*interval))),
                    static_cast<std::uint8_t>(StoredBytesPerSample(static_cast<int>(*type), static_cast<int>(*storage)))};
    return record;
}

} // namespace

// The entries are matched to the codec's fields by position. The extern declaration in the header
// gives this constant external linkage, which a const at namespace scope would otherwise lack.
const SectionCodec kTrendCodec = {
    kTrendSectionFile,
    kTrendSectionHeader,
    kTrendCount,
    kRecordLines,
    true, // a file of ten trends leaves the others as they are
    [](int index) { return Format("trend %d", index + 1); },
    TrendLines,
    TrendOfLines,
    TrendUnused,
};

// Must keep the byte order that HeaderOf reads.
SectionBytes TrendHeaderBytes(const TrendHeader& h) {
    return {static_cast<std::uint8_t>(h.status), static_cast<std::uint8_t>(h.type), static_cast<std::uint8_t>(h.numberByte),
            static_cast<std::uint8_t>(h.minutes), static_cast<std::uint8_t>(h.bytesPerSample)};
}

std::optional<StandardSample> DecodeStandardSample(const std::string& reply) {
    if (!ReplyHasBytes(reply, 1)) return std::nullopt;
    StandardSample s;
    s.kind = Byte(reply, 0);
    // The size depends on the kind, so the length is checked twice: first for the kind byte, then
    // for the whole sample. Kind 6 is the kind byte, a 4-byte float, hour and minute: 7 bytes.
    // Other kinds, the end mark among them, need only the first byte and reach the caller with an
    // empty line.
    const int needs = s.kind == 1 ? 6 : s.kind == 4 ? 5 : s.kind == 6 ? 7 : s.kind == 8 ? 9 : 1;
    if (!ReplyHasBytes(reply, needs)) return std::nullopt;
    auto at = [&](int k) { return Byte(reply, k); };
    switch (s.kind) {
    case 1:
        // The single value byte is also given as a float so that the plot can treat all kinds
        // alike.
        s.value = static_cast<float>(at(1));
        s.time = {at(2), at(3), at(4), at(5)};
        s.line = Format("%d,%d:%02d,%d/%02d\n", at(1), at(2), at(3), at(4), at(5));
        break;
    case 4:
        s.value = HexToFloat(ReplyByteOffset(1), reply);
        s.line = Format("%1.3f\n", static_cast<double>(s.value));
        break;
    case 6:
        s.value = HexToFloat(ReplyByteOffset(1), reply);
        s.time = {at(5), at(6), 0, 0};
        s.line = Format("%1.3f,%d:%02d\n", static_cast<double>(s.value), at(5), at(6));
        break;
    case 8:
        s.value = HexToFloat(ReplyByteOffset(1), reply);
        s.time = {at(5), at(6), at(7), at(8)};
        s.line = Format("%1.3f,%d:%02d,%d/%02d\n", static_cast<double>(s.value), at(5), at(6), at(7), at(8));
        break;
    default:
        break;
    }
    return s;
}

std::string FastFrameReadFrame(int trend, int index) {
    return TableReadFrame(kTableTrendSamples, trend - 1, index);
}

std::optional<FastFrame> DecodeFastFrame(const std::string& reply) {
    // The third character is the number of samples as one digit, 0 to 8.
    if (reply.size() < 3 || reply[2] < '0' || reply[2] > '8') return std::nullopt;
    FastFrame f;
    f.count = reply[2] - '0';
    if (f.count == 0) return f;
    // The time takes eight characters from position 4 and each value six from position 12, so a
    // frame of 8 samples needs 60 characters.
    if (reply.size() < 12 + 6 * static_cast<std::size_t>(f.count)) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        f.time[static_cast<std::size_t>(i)] = HexToByte(4 + 2 * static_cast<std::size_t>(i), reply);
    for (int i = 0; i < f.count; ++i) {
        const std::size_t at = 12 + 6 * static_cast<std::size_t>(i);
        // Only the upper three bytes of each float are sent and the lowest is taken as 0: 3FC000
        // becomes 0x3FC00000, which is 1.5.
        const std::uint32_t bits = (static_cast<std::uint32_t>(HexToByte(at, reply)) << 24) |
                                   (static_cast<std::uint32_t>(HexToByte(at + 2, reply)) << 16) |
                                   (static_cast<std::uint32_t>(HexToByte(at + 4, reply)) << 8);
        f.values.push_back(std::bit_cast<float>(bits));
    }
    return f;
}

std::string FastFrameLines(const FastFrame& frame) {
    std::string text;
    for (std::size_t i = 0; i < frame.values.size(); ++i) {
        text += Format("%1.3f,", static_cast<double>(frame.values[i]));
        // The frame holds one time, that of its first sample, so later lines leave the second
        // column empty.
        text += i == 0 ? Format("%d:%02d,%d/%02d\n", frame.time[0], frame.time[1], frame.time[2], frame.time[3])
                       : std::string("\n");
    }
    return text;
}

std::string ExpandedPresenceFrame() {
    return TableReadFrame(kTableExtMemory, kBankExtendedTrends, 0);
}

bool ExpandedPresent(const std::string& reply) {
    return ReplyHasBytes(reply, 2) && Byte(reply, 0) == kPresence0 && Byte(reply, 1) == kPresence1;
}

// Counters are two bytes wide: trend 1 starts at 2, just after the presence bytes, and trend 16
// ends at 33.
std::string ExpandedCounterFrame(int trend) {
    return TableReadFrame(kTableExtMemory, kBankExtendedTrends, 2 * trend);
}

std::string ExpandedCounterClearFrame(int trend) {
    const std::array<std::uint8_t, 2> zero{};
    return ExtMemoryWriteFrame(kBankExtendedTrends, 2 * trend, zero);
}

std::optional<int> DecodeExpandedCounter(const std::string& reply) {
    if (!ReplyHasBytes(reply, 2)) return std::nullopt;
    // The low byte comes first: 232 and 3 make 1000.
    return Byte(reply, 0) + 256 * Byte(reply, 1);
}

int ExpandedBank(int trend) {
    return trend <= 8 ? 1 : 2;
}

int ExpandedAreaStart(int trend) {
    // Each bank holds eight trends, four in each half. Trend 7 is the third in the upper half and
    // starts at 32770 + 2 * 8000 = 48770. The fourth area of the upper half ends at 64769, within
    // a 16-bit address.
    const int base = ((trend - 1) / 4) % 2 == 0 ? 34 : 32770;
    return base + kExpandedAreaBytes * ((trend - 1) % 4);
}

std::string ExpandedSamplesFrame(int trend, int sample) {
    return TableReadFrame(kTableExtMemory, ExpandedBank(trend),
                          ExpandedAreaStart(trend) + kExpandedSampleBytes * sample);
}

std::optional<std::string> ExpandedSampleLine(const std::string& reply, int half) {
    const int first = kExpandedSampleBytes * half;
    if (!ReplyHasBytes(reply, first + kExpandedSampleBytes)) return std::nullopt;
    std::uint32_t bits = 0;
    // The float's lowest byte is sent first, so the bytes are gathered from the last to the first:
    // 00 00 C0 3F gives 1.5.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<std::uint32_t>(Byte(reply, first + i));
    return Format("%1.3f,%d:%02d,%d/%02d\n", static_cast<double>(std::bit_cast<float>(bits)), Byte(reply, first + 4),
                  Byte(reply, first + 5), Byte(reply, first + 6), Byte(reply, first + 7));
}

std::string ThreeKHeaderFrame() {
    return TableReadFrame(k3kTable, k3kSub, k3kHeader);
}

std::string ThreeKSampleFrame(int sample) {
    // The samples are read from another table than their header. The mask keeps the address to 16
    // bits; sample 2999 lies at 62768 and is not changed by it.
    return TableReadFrame(kTablePowerTrend, k3kSub, (k3kSamples + k3kSampleBytes * sample) & 0xFFFF);
}

std::array<std::string, 2> ThreeKCounterClearFrames() {
    // The count takes two bytes, so both must be cleared; a high byte left at 1 would still count
    // as 256 samples.
    return {EepromWriteFrame(k3kHeader, 0), EepromWriteFrame(k3kHeader + 1, 0)};
}

ThreeKHeader DecodeThreeKHeader(const std::string& reply) {
    if (!ReplyHasBytes(reply, 4)) return {};
    // The count is decoded even when the memory is not fitted, so fitted has to be tested before
    // count is used.
    return {Byte(reply, 2) == 0xFF && Byte(reply, 3) == 0xFF, Byte(reply, 0) + 256 * Byte(reply, 1)};
}

std::optional<std::string> ThreeKSampleLine(int sample, const std::string& reply) {
    if (!ReplyHasBytes(reply, 10)) return std::nullopt;
    // Samples count from 0 in the memory but from 1 in the exported line.
    return Format("#%d,%d:%02d,%1.3f,%1.2f\n", sample + 1, Byte(reply, 0), Byte(reply, 1),
                  static_cast<double>(HexToFloat(ReplyByteOffset(2), reply)),
                  static_cast<double>(HexToFloat(ReplyByteOffset(6), reply)));
}

// Clamping a NaN returns NaN, which has no integer value, so it is caught first. The clamp comes
// before the conversion so that a huge value cannot overflow the int.
int ReadingBarHeight(float value) {
    if (std::isnan(value)) return 0;
    return TruncateToInt(std::clamp(value, -9.0f, 340.0f));
}

// With a maximum of 200, 50 gives 80, -5 gives -8 and -50 stops at -9. Without a positive maximum
// there is no scale and no division: negatives get -9, the rest 0. The top is not limited, so max
// must be the largest value drawn.
int ScaledBarHeight(float value, float max) {
    if (std::isnan(value)) return 0;
    if (max <= 0) return value < 0 ? -9 : 0;
    return std::max(-9, TruncateToInt(value * 320.0f / max));
}

// Unlike StorageIndex, this keeps an unknown size apart as 4, so the chart can show it as unknown.
int PlotMode(int bytesPerSample) {
    switch (bytesPerSample) {
    case 1:
        return 0;
    case 4:
        return 1;
    case 6:
        return 2;
    case 8:
        return 3;
    default:
        return 4;
    }
}

// Modes 0 and 1 use 2 units a bar, so the last word, 247, ends at 35 + 248 * 2 = 531, before the
// plot's right edge at 540.
int PlotBarWidth(int mode) {
    return mode <= 1 ? 2 : mode == 2 ? 3 : 4;
}
