// The controller's 16 trend logs: table 0x67 (the header at word 0x00FF, read;
// the configuration written at word 0; a write with no data at 0x00FF clears the
// samples; sample words 1..247), the fast frames of table 0x7C (eight samples a
// reply, 24-bit floats), the e-mail record of table 0x78 (index 100, word 1100)
// and the 3K power memory of trend 3 (its header at table 0x6B sub 1, address
// 0x8000; its samples at table 0xC8 sub 1 from 0x800A, ten bytes each; its
// counter cleared through EEPROM addresses 0x8000 and 0x8001). The expanded
// memory of banks 1 and 2 (table 0x71) holds each trend's counter from address 2
// and its samples; a fitted bank starts with its counters at 0.

#include <algorithm>
#include <bit>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kTrendTable = 0x67;
constexpr int kFastFrameTable = 0x7C;
constexpr int kEmailTable = 0x78;
constexpr int kEepromTable = 0x6B;
constexpr int kPowerTable = 0xC8;
constexpr int kPowerSub = 1;
constexpr int kPowerCounter = 0x8000;
constexpr int kPowerSamples = 0x800A;
// Two time bytes and two four-byte floats, as PowerSampleRead sends them; the address of sample i
// is kPowerSamples plus ten times i.
constexpr int kPowerSampleBytes = 10;
constexpr int kEmailIndex = 100;
constexpr int kEmailWord = 1100;
constexpr int kTrends = 16;
constexpr int kHeaderWord = 0xFF;
constexpr int kLastWord = 247;
// A word's first byte is its kind. This one ends the scan in FastFrameRead, while kind 0 is merely
// skipped there.
constexpr std::uint8_t kEndKind = 0xFF;
constexpr int kFrameSamples = 8;
constexpr int kExpandedBank1 = 1;
constexpr int kRecordBytes = 16;

// The caller states how many bytes the text already holds; nothing here measures it, so the number
// must follow what was appended. Nine bytes get seven zeros; sixteen or more get none.
std::string Padded(HexText& text, int bytes) {
    for (int i = bytes; i < kRecordBytes; ++i)
        text.Byte(0);
    return MakeReply(text.Text());
}

// Kind 1 keeps its value as a whole number in one byte; the other kinds hold a float in bytes 1 to
// 4, high byte first, so 41 B4 00 00 gives 22.5.
float WordValue(const std::array<std::uint8_t, 9>& w) {
    if (w[0] == 1) return static_cast<float>(w[1]);
    const std::uint32_t bits = (static_cast<std::uint32_t>(w[1]) << 24) | (static_cast<std::uint32_t>(w[2]) << 16) |
                               (static_cast<std::uint32_t>(w[3]) << 8) | w[4];
    return std::bit_cast<float>(bits);
}

// The time sits after the value, so its place depends on the kind: from byte 2 after the one-byte
// value of kind 1, from byte 5 after a float. Kind 6 carries just two fields, and kinds not listed
// give zeros.
std::array<int, 4> WordTime(const std::array<std::uint8_t, 9>& w) {
    switch (w[0]) {
    case 1:
        return {w[2], w[3], w[4], w[5]};
    case 6:
        return {w[5], w[6], 0, 0};
    case 8:
        return {w[5], w[6], w[7], w[8]};
    default:
        return {0, 0, 0, 0};
    }
}

} // namespace

void Controller::RegisterTrendTables() {
    tables_.Add({.table = kTrendTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.TrendRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.TrendWrite(a); },
                 .commands = true});
    tables_.Add({.table = kFastFrameTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.FastFrameRead(a); },
                 .write = RefuseWrite});
    tables_.Add({.table = kEmailTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.EmailRecordRead(a); }});
    tables_.Add({.table = kEepromTable,
                 .sub = kPowerSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.PowerHeaderRead(a); },
                 .write = RefuseWrite});
    tables_.Add({.table = kPowerTable,
                 .sub = kPowerSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.PowerSampleRead(a); },
                 .write = RefuseWrite});
}

void Controller::PresetTrends() {
    if (!banks_[kExpandedBank1].Fitted()) return;
    // Each counter takes two addresses, 2n and 2n + 1: trend 1 has 2 and 3, trend 16 has 32 and
    // 33.
    for (int n = 1; n <= kTrends; ++n) {
        banks_[kExpandedBank1].Write(2 * n, 0);
        banks_[kExpandedBank1].Write(2 * n + 1, 0);
    }
}

// Drops the configurations too, unlike the clear in TrendWrite. The power memory and the expanded
// banks are not touched here.
void Controller::ClearTrends() {
    trends_ = {};
}

std::string Controller::TrendRead(const TableAccess& a) const {
    if (a.sub < 0 || a.sub >= kTrends) return std::string(reply::kOutOfRange);
    const SimTrendLog& log = trends_[static_cast<std::size_t>(a.sub)];
    HexText text;
    // Has to come before the range check, because 255 lies above kLastWord and would be refused.
    if (a.address == kHeaderWord) {
        for (std::uint8_t byte : log.header)
            text.Byte(byte);
        return Padded(text, static_cast<int>(log.header.size()));
    }
    if (a.address < 1 || a.address > kLastWord) return std::string(reply::kOutOfRange);
    for (std::uint8_t byte : log.words[static_cast<std::size_t>(a.address)])
        text.Byte(byte);
    return Padded(text, 9);
}

std::string Controller::TrendWrite(const TableAccess& a) {
    if (a.sub < 0 || a.sub >= kTrends) return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SimTrendLog& log = trends_[static_cast<std::size_t>(a.sub)];
    if (a.address == kHeaderWord && a.data.empty()) { // the clear: samples, head and tail go
        // Copied first, since the reset on the next line wipes the log. The five bytes put back
        // are the leading zero and the four configuration bytes.
        const auto header = log.header;
        log = SimTrendLog{};
        std::copy_n(header.begin(), 5, log.header.begin());
        return std::string(reply::kAck);
    }
    // A write with data at the header word also ends here and is refused. Bytes after the fourth
    // are ignored.
    if (a.address != 0 || a.data.size() < 4) return std::string(reply::kOutOfRange);
    log.header[0] = 0;
    std::copy_n(a.data.begin(), 4, log.header.begin() + 1);
    return std::string(reply::kAck);
}

// The samples from the address (1 for the first stored sample), eight at most; a
// frame of fewer is the last.
std::string Controller::FastFrameRead(const TableAccess& a) const {
    if (a.sub < 0 || a.sub >= kTrends || a.address < 1) return std::string(reply::kOutOfRange);
    const SimTrendLog& log = trends_[static_cast<std::size_t>(a.sub)];
    std::vector<const std::array<std::uint8_t, 9>*> samples;
    // Empty words are left out, so the address counts samples and not words: with word 2 empty,
    // address 2 means word 3.
    for (int w = 1; w <= kLastWord && log.words[static_cast<std::size_t>(w)][0] != kEndKind; ++w)
        if (log.words[static_cast<std::size_t>(w)][0] != 0) samples.push_back(&log.words[static_cast<std::size_t>(w)]);
    const std::size_t first = static_cast<std::size_t>(a.address - 1);
    // The comparison keeps the unsigned subtraction from wrapping when the address is past the
    // end. With 20 samples, address 17 gives a frame of 4 and address 21 an empty one.
    const std::size_t count = first < samples.size() ? std::min<std::size_t>(kFrameSamples, samples.size() - first) : 0;
    std::string data = "0" + std::to_string(count) + "0";
    HexText text;
    // One time serves the whole frame, that of its first sample. An empty frame must not index the
    // samples and sends zeros.
    const std::array<int, 4> time = count ? WordTime(*samples[first]) : std::array<int, 4>{};
    for (int field : time)
        text.Byte(field);
    for (std::size_t i = 0; i < count; ++i) {
        // The lowest eight bits of the float are dropped, so 22.5 goes out as 41 B4 00.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(WordValue(*samples[first + i]));
        text.Byte(static_cast<int>(bits >> 24)).Byte(static_cast<int>((bits >> 16) & 0xFF)).Byte(
            static_cast<int>((bits >> 8) & 0xFF));
    }
    return MakeReply(data + text.Text());
}

std::string Controller::EmailRecordRead(const TableAccess& a) const {
    // Other entries of this table are answered from the stored records.
    if (a.sub != kEmailIndex || a.address != kEmailWord) return StoredRead(a);
    HexText text;
    text.Word(kEmailWord).Byte(0).Byte(0);
    for (std::uint8_t byte : config_.emailRecord)
        text.Byte(byte);
    return Padded(text, 7);
}

std::string Controller::PowerHeaderRead(const TableAccess& a) const {
    if (a.address != kPowerCounter) return std::string(reply::kOutOfRange);
    HexText text;
    // The count goes low byte first, unlike the floats of the samples: 300 is sent as 2C 01 FF FF.
    // Without the memory the reply is four zeros, not a refusal.
    if (config_.powerMemory3k)
        text.Byte(powerCount_ & 0xFF).Byte((powerCount_ >> 8) & 0xFF).Byte(0xFF).Byte(0xFF);
    else
        text.Byte(0).Byte(0).Byte(0).Byte(0);
    return Padded(text, 4);
}

std::string Controller::PowerSampleRead(const TableAccess& a) const {
    // With a gateway database this table answers with the gateway's record, whatever the address.
    if (config_.gatewayDatabase) return GatewayIpRecord();
    // The mask lets the samples run on past 0xFFFF: 0x801E is offset 20, sample 2, and address 2
    // is offset 32760, sample 3276.
    const int offset = (a.address - kPowerSamples) & 0xFFFF;
    if (!config_.powerMemory3k || offset % kPowerSampleBytes != 0) return std::string(reply::kOutOfRange);
    const std::size_t i = static_cast<std::size_t>(offset / kPowerSampleBytes);
    // An address past the stored samples reads as a default sample and is not refused.
    const SimPowerSample s = i < powerSamples_.size() ? powerSamples_[i] : SimPowerSample{};
    HexText text;
    text.Byte(s.hour).Byte(s.minute);
    for (float value : {s.current, s.voltage}) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            text.Byte(static_cast<int>((bits >> shift) & 0xFF));
    }
    return Padded(text, 10);
}

// True means the write was taken as a counter write; false means that nothing was changed.
bool Controller::PowerCounterWrite(const TableAccess& a) {
    if (!config_.powerMemory3k || a.sub != 0 || a.data.size() != 1) return false;
    if (a.address != kPowerCounter && a.address != kPowerCounter + 1) return false;
    if (!Allowed(kLevelModify)) return false; // the EEPROM write refuses it
    // Each write replaces one half of the counter, so clearing it takes both: from 300, a zero at
    // 0x8000 leaves 256, and a zero at 0x8001 then leaves 0. The samples stay.
    if (a.address == kPowerCounter)
        powerCount_ = (powerCount_ & 0xFF00) | a.data[0];
    else if (a.address == kPowerCounter + 1)
        powerCount_ = (powerCount_ & 0x00FF) | (a.data[0] << 8);
    else
        return false;
    return true;
}
