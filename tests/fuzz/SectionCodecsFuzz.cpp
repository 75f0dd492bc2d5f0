// The record codecs of the section files, from any controller state: the first
// byte picks the section, the rest are the bytes its read gives. Whatever they
// hold, what the save would write either is named by the save as a record the
// file cannot carry, or its restore takes it, and what the restore writes back
// is saved as the same lines again.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/Sms.h"
#include "config/SystemParameters.h"
#include "device/SectionFile.h"
#include "link/Frame.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "schedules/ScheduleRecord.h"
#include "schedules/TrendRecord.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzInput.h"
#include "views/CalibAI.h"
#include "views/DataRegisterEditor.h"
#include "views/Limites.h"

namespace {

// The bytes of the input, as many as a record needs (0 past its end).
template <std::size_t N> std::array<std::uint8_t, N> Bytes(FuzzInput& in) {
    std::array<std::uint8_t, N> bytes{};
    for (std::uint8_t& b : bytes)
        b = in.Byte();
    return bytes;
}

float FloatOf(const std::array<std::uint8_t, 4>& b) {
    const std::uint32_t word = std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// An accepted reply carrying `bytes`.
template <std::size_t N> std::string ReplyOf(const std::array<std::uint8_t, N>& bytes) {
    std::string reply = "A";
    for (std::uint8_t b : bytes) {
        std::string hex(2, '0');
        ByteToHex(b, 0, hex);
        reply += hex;
    }
    return reply + "00\r";
}

void SystemParametersCodec(FuzzInput& in) {
    SystemParameters p;
    const auto first = Bytes<16>(in);
    DecodeSystemBlock(0, first, p);
    for (const SystemReadBlock& block : SystemReadBlocks())
        if (block.address >= 0) DecodeSystemBlock(block.address, Bytes<16>(in), p);
    const std::vector<std::string> lines = SystemIniLines(p);
    SystemParameters back;
    const SystemIniRead read = ParseSystemIni({lines.begin() + 1, lines.end()}, back);
    FUZZ_CHECK(read.Whole() == SystemIniUnrepresentable(p).empty());
    if (read.Whole()) FUZZ_CHECK(SystemIniLines(back) == lines);
}

// The lines the restore leaves to a set value's bytes (end hour, end minute,
// period type) are no part of it: the value carries them.
bool SameSchedule(std::vector<std::string> a, std::vector<std::string> b, bool setValue) {
    if (setValue)
        for (std::size_t line : {16u, 17u, 18u})
            a[line] = b[line] = "";
    return a == b;
}

void GeneralScheduleCodec(FuzzInput& in) {
    const int hidden = in.Byte() % 255 + 1;
    const ScheduleBytes bytes = Bytes<kScheduleBytes>(in);
    const std::vector<std::string> lines = GeneralRecordLinesOf(201, bytes, hidden);
    const ScheduleSection read = ParseGeneralSection(lines);
    if (!GeneralRecordUnrepresentable(201, bytes).empty()) {
        FUZZ_CHECK(!read.fault.empty());
        return;
    }
    FUZZ_CHECK(read.fault.empty() && read.records.size() == 1);
    const ScheduleFileRecord& r = read.records[0];
    const bool end = r.enabled == kEndOfGeneralList;
    FUZZ_CHECK(end == (bytes[0] == kEndOfGeneralList));
    const ScheduleBytes written = GeneralScheduleBytes(r.fields, end);
    FUZZ_CHECK(SameSchedule(GeneralRecordLinesOf(201, written, r.destination), lines, r.fields.action == kSetValue));
}

void LightingScheduleCodec(FuzzInput& in) {
    const int index = in.Byte() % kLightingSchedules;
    const ScheduleBytes bytes = Bytes<kScheduleBytes>(in);
    const std::vector<std::string> lines = LightingRecordLinesOf(index, bytes);
    const ScheduleSection read = ParseLightingSection(lines);
    FUZZ_CHECK(read.fault.empty() && read.records.size() == 1);
    const ScheduleFileRecord& r = read.records[0];
    const LightingRefusal refusal = LightingWriteRefusal(r.fields.action, r.destination);
    FUZZ_CHECK((refusal == LightingRefusal::None) == LightingRecordUnrepresentable(index, bytes).empty());
    if (refusal != LightingRefusal::None) return;
    FUZZ_CHECK(LightingRecordLinesOf(index, LightingScheduleBytes(r.fields, r.destination)) == lines);
}

void TrendCodec(FuzzInput& in) {
    TrendHeader h;
    h.status = in.Byte() % 2;
    h.type = in.Byte();
    h.numberByte = in.Byte();
    h.minutes = in.Byte();
    h.bytesPerSample = in.Byte();
    const TrendSection read = ParseTrendSection(TrendSectionLines(1, TrendFileRecordOf(h)));
    FUZZ_CHECK(read.fault.empty() == TrendRecordUnrepresentable(1, h).empty());
}

void RegisterCodec(FuzzInput& in) {
    const auto width = static_cast<RegisterWidth>(in.Byte() % 3);
    const float read = RegisterValueFromDevice(width, FloatOf(Bytes<4>(in)));
    const std::string line = RegisterLine(width, read);
    const std::optional<float> back = RegisterValueFromLine(width, line);
    // A value the file cannot carry (no number, out of range) is named by the save.
    if (!back) return;
    FUZZ_CHECK(RegisterLine(width, RegisterValueFromDevice(width, *back)) == line);
}

void CalibrationCodec(FuzzInput& in) {
    const int type = TruncateToInt(FloatOf(Bytes<4>(in)));
    const float value = FloatOf(Bytes<4>(in));
    const std::string typeLine = Format("%d", type);
    const std::string valueLine = Format("%f", static_cast<double>(value));
    const std::optional<CalibRecord> back = CalibRecordFromLines(typeLine, valueLine);
    if (!back) return; // named by the save
    FUZZ_CHECK(Format("%d", back->type) == typeLine && Format("%f", static_cast<double>(back->value)) == valueLine);
}

void LimitCodec(FuzzInput& in) {
    const std::optional<LimitRecord> record = DecodeLimitReply(ReplyOf(Bytes<12>(in)));
    FUZZ_CHECK(record.has_value());
    const std::vector<std::string> lines = LimitSectionLines(1, *record);
    const std::optional<LimitRecord> back = LimitFromSectionLines({lines.begin() + 1, lines.end()});
    if (!back) return; // named by the save
    FUZZ_CHECK(LimitSectionLines(1, *back) == lines);
}

void RemoteCodec(FuzzInput& in) {
    const std::optional<RemoteRecord> record = DecodeRemoteReply(ReplyOf(Bytes<8>(in)));
    FUZZ_CHECK(record.has_value());
    const std::vector<std::string> lines = RemoteSectionLines(1, MappingFromRecord(*record));
    if (!RemoteRecordTaken(lines, SlaveAddressAllowed)) return; // named by the save
    const std::optional<RemoteMapping> back = RemoteFromSectionLines({lines.begin() + 1, lines.end()});
    FUZZ_CHECK(back && RemoteSectionLines(1, *back) == lines);
}

void ModbusCodec(FuzzInput& in) {
    const bool withFormat = in.Byte() % 2 != 0;
    const std::optional<ModbusRecord> record = DecodeModbusReply(ReplyOf(Bytes<10>(in)), withFormat);
    FUZZ_CHECK(record.has_value());
    const std::vector<std::string> lines = ModbusSectionLines(1, ModbusMappingFromRecord(*record, withFormat));
    if (!ModbusRecordTaken(lines, withFormat)) return; // named by the save
    std::optional<ModbusMapping> back = ModbusFromSectionLines({lines.begin() + 1, lines.end()});
    FUZZ_CHECK(back.has_value());
    back->format = *FormatFromRecordLine(lines[0], withFormat);
    FUZZ_CHECK(ModbusSectionLines(1, *back) == lines);
}

void SmsCodec(FuzzInput& in) {
    std::array<SmsSlot, kSmsSlots> slots;
    std::string text = "[INICIO SMS] \n";
    bool carried = true;
    for (int n = 1; n <= kSmsSlots; ++n) {
        SmsSlot& s = slots[static_cast<std::size_t>(n - 1)];
        const auto head = Bytes<4>(in);
        DecodeSmsHead({head[0], head[1], head[2], head[3]}, s);
        const auto fields = Bytes<kSmsPhoneBytes + kSmsTextBytes>(in);
        s.phone = SmsFieldText({fields.begin(), fields.begin() + kSmsPhoneBytes});
        s.text = SmsFieldText({fields.begin() + kSmsPhoneBytes, fields.end()});
        carried = carried && SmsFieldTheFileCannotCarry(s).empty();
        for (const std::string& line : SmsIniSlotLines(n, s))
            text += line + "\n";
    }
    if (!carried) return; // the save names the slot and keeps the previous file
    const std::string path = FuzzFolder() + "/SMS.INI";
    if (!WriteTextFile(path, text + "[FIN]\n")) __builtin_trap();
    const auto back = ReadSmsIni(path);
    FUZZ_CHECK(back.has_value());
    for (std::size_t i = 0; i < slots.size(); ++i)
        FUZZ_CHECK(SmsIniSlotLines(static_cast<int>(i) + 1, (*back)[i]) ==
                   SmsIniSlotLines(static_cast<int>(i) + 1, slots[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    switch (input.Byte() % 10) {
    case 0:
        SystemParametersCodec(input);
        break;
    case 1:
        GeneralScheduleCodec(input);
        break;
    case 2:
        LightingScheduleCodec(input);
        break;
    case 3:
        TrendCodec(input);
        break;
    case 4:
        RegisterCodec(input);
        break;
    case 5:
        CalibrationCodec(input);
        break;
    case 6:
        LimitCodec(input);
        break;
    case 7:
        RemoteCodec(input);
        break;
    case 8:
        ModbusCodec(input);
        break;
    default:
        SmsCodec(input);
        break;
    }
    return 0;
}
