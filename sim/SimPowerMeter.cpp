/*
 * Answers framed hex requests as an energy meter, in two variants whose point maps, block layouts
 * and stored settings are chosen by IsPw31(). HandleFrame checks a frame, Dispatch picks a handler
 * by the first characters of its body, and that handler returns the finished reply. Electrical
 * figures are computed on request from the constants in kPhases, while settings, histories,
 * periods, tariffs and memory areas are members that the write handlers change. Each accepted
 * change appends its frame to writes_; a refused one leaves both the state and that log as they
 * were. Construction loads the factory settings first, because the period records are partly
 * copied from them.
 */
#include "sim/SimPowerMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/io/Numbers.h"
#include "sim/SimRecords.h"

namespace {

namespace reply = sim_reply;

// Type digits that ReadPoint accepts, each backed by its own store: history_, settings_ together
// with the measurements, and stamps_. Another digit is answered as bad data.
constexpr int kPointHistory = 1;
constexpr int kPointFloat = 5;
constexpr int kPointByte = 7;

// First byte of a point reply. It is the only way for a reader to tell a point the meter lacks
// from one that holds 0, since both carry the value 0.
constexpr int kStatusMeasured = 0x00;
constexpr int kStatusSetting = 0x02;
constexpr int kStatusNoPoint = 0x80;

constexpr int kTableClock = 0x00;
constexpr int kTableDst = 0x05;
constexpr int kTableHoliday = 0x06;
constexpr int kTableServiceClock = 0x07;
constexpr int kTableCapture = 0x08;
constexpr int kTableWaveform = 0x0A;
constexpr int kTableInstant = 0x0B;
constexpr int kTableTariff = 0x15;
constexpr int kTableTransformers = 0x16;
constexpr int kTableFactory = 0x1E;
constexpr int kTablePeriod = 0x1F;
constexpr int kTableEraseEnergy = 0x20;
constexpr int kTableTariffMessage = 0x21;
constexpr int kTableMemory = 0x22;
constexpr const char* kTariffMessage = "BIP: TARIFA PUNTA 18-22";

constexpr std::size_t kMemoryField = 16; // bytes a memory read returns and a write carries

// This index has no entry in settings_; its value is config_.busAddress. Point, ReadPoint and
// WritePoint therefore each test for it separately, and a new path over the settings has to do the
// same.
constexpr int kPw31BusAddress = 109;

// The electrical state both maps and the instantaneous block are read from.
struct Phase {
    float voltsLn;
    float voltsLl; // AB, BC, CA
    float amps;
    float powerFactor;
    float thd;
};
// Power, averages, unbalance and waveform samples are all derived from these figures, so changing
// one number moves every reading together and the points, blocks and samples stay consistent.
constexpr std::array<Phase, 3> kPhases = {{
    {127.3f, 220.4f, 41.2f, 0.95f, 2.1f},
    {126.9f, 219.8f, 39.8f, 0.93f, 2.4f},
    {127.8f, 221.1f, 43.1f, 0.96f, 1.9f},
}};
constexpr float kFrequency = 60.0f;
constexpr int kPhaseRotation = 123; // "123", not "132"
constexpr float kCrestFactor = 1.41f;
constexpr int kPw31Tariff = 1;      // 0..5: summer intermediate
constexpr int kPw29Tariff = 2;      // 1..6: summer intermediate
constexpr int kTariffCode = 1;      // base, intermediate, peak: 0, 1, 2

// The Pw31's stored settings, by type-5 index (109, the bus address, comes from the configuration).
constexpr std::pair<int, float> kPw31Settings[] = {
    {100, 150.0f}, {101, 150.0f}, {102, 150.0f}, // CT ratings, amperes
    {103, 0.0f},                                 // CT secondary code: 5 A, 0.1 Ohm
    {105, 0.0f},                                 // no CT inverted
    {116, 1.0f},                                 // automatic DST, summer current
    {122, 0.0f}, {123, 0.0f}, {124, 1.0f}, {125, 0.0f}, // period change: 00:00 on the 1st, every month
    {126, 1.0f}, {130, 1.0f}, {131, 1.0f},              // voltage calibrations
    {128, 0.0f},                                        // special factor
    {129, 1.0f},                                        // last month register
    // energy of the current period
    {200, 1520.25f}, {201, 2840.5f}, {202, 960.75f}, {203, 1610.0f}, {204, 3010.25f}, {205, 1010.5f},
    {206, 62.5f}, {207, 91.25f}, {208, 110.0f}, {209, 5321.5f}, {210, 5630.75f}, {211, 110.0f},
    {212, 1.0f}, {213, 1830.0f}, {214, 312.0f}, {215, 1015.0f}, {216, 314.0f}, {217, 1945.0f},
    {218, 309.0f}, {219, 0.945f},
};

// The older map's stored points: the billing periods, summer tariff and period change.
constexpr std::pair<int, float> kPw29Settings[] = {
    {0, 1520.25f}, {1, 2840.5f}, {2, 960.75f}, {3, 1610.0f}, {4, 3010.25f}, {5, 1010.5f},
    {6, 62.5f}, {7, 91.25f}, {8, 110.0f}, {9, 12.0f}, {10, 0.0f}, {11, 0.0f}, {12, 1.0f}, {13, 3.0f},
    {14, 1490.0f}, {15, 2790.75f}, {16, 940.25f}, {17, 1580.5f}, {18, 2960.0f}, {19, 990.75f},
    {20, 58.75f}, {21, 87.5f}, {22, 106.25f}, {23, 45.0f}, {24, 0.0f}, {25, 0.0f}, {26, 1.0f}, {27, 2.0f},
    {117, 1.0f}, {118, 4.0f}, {119, 31.0f}, {120, 10.0f},
    {122, 0.0f}, {123, 0.0f}, {124, 1.0f}, {125, 0.0f},
};
// The Pw31's energy history: kWh of hours 00..23 (a working day's shape) and of
// Sunday..Saturday.
constexpr std::array<float, 24> kHourlyKwh = {6.5f,  6.2f,  6.0f,  6.1f,  6.4f,  7.8f,  10.5f, 14.2f,
                                              17.9f, 19.6f, 20.3f, 21.0f, 20.8f, 19.9f, 20.4f, 20.9f,
                                              19.7f, 18.2f, 16.0f, 13.5f, 11.2f, 9.4f,  8.1f,  7.0f};
// Stored under history indexes 30..36, apart from the hours at 0..23.
constexpr std::array<float, 7> kDailyKwh = {182.5f, 318.25f, 322.0f, 315.75f, 320.5f, 311.0f, 190.25f};
// Pw29 block 0x16: three words and a float.
constexpr std::array<int, 3> kPw29Ratios = {150, 150, 150};
constexpr float kPw29Calibration = 1.0f;

// Setup blocks from the factory: DST from 02:00 on the first Sunday of April to
// 02:00 on the last Sunday of October (as the dates of 2023), three holidays,
// the central region's schedule (region 2), Modbus RTU at 9600 baud.
constexpr std::array<std::uint8_t, 6> kFactoryDst = {2, 2, 4, 2, 29, 10};
// Day first, then month: {25, 12} is the 25th of December.
constexpr std::array<std::pair<int, int>, 3> kFactoryHolidays = {{{1, 1}, {1, 5}, {25, 12}}};
constexpr std::uint8_t kFactoryRegion = 2;
// One row per entry of tariffs_: FactoryDefaults indexes the rows by the size of that array, so
// the two have to grow together. The region byte is not in the row; it is appended as the seventh
// byte.
constexpr std::uint8_t kFactorySchedule[6][6] = {
    {0x00, 0x05, 0x55, 0x55, 0x55, 0xA5}, {0x00, 0x01, 0x55, 0x55, 0x55, 0x55},
    {0x00, 0x00, 0x00, 0x00, 0x01, 0x55}, {0x00, 0x05, 0x55, 0x55, 0x5A, 0xA5},
    {0x00, 0x00, 0x55, 0x55, 0x56, 0x95}, {0x00, 0x00, 0x00, 0x00, 0x05, 0x55},
};
constexpr int kFieldBusProtocolAddress = 5;
constexpr int kFieldBusBaudAddress = 6;
constexpr std::uint8_t kFactoryProtocol = 3; // Modbus RTU
constexpr std::uint8_t kFactoryBaud = 2;     // 9600

float Kw(const Phase& p) {
    return p.voltsLn * p.amps * p.powerFactor / 1000.0f;
}
float Kva(const Phase& p) {
    return p.voltsLn * p.amps / 1000.0f;
}
// Reactive power from the power triangle. The root stays real because no power factor in kPhases
// exceeds 1. Phase 1 has 5.245 kVA and 4.983 kW, which gives about 1.64 kvar.
float Kvar(const Phase& p) {
    return std::sqrt(Kva(p) * Kva(p) - Kw(p) * Kw(p));
}

template <class F> float Sum(F f) {
    float total = 0;
    for (const Phase& p : kPhases)
        total += f(p);
    return total;
}
// The divisor is the number of entries in kPhases.
template <class F> float Average(F f) {
    return Sum(f) / 3.0f;
}
// The largest deviation from the average, in percent of it.
template <class F> float Unbalance(F f) {
    // For the phase voltages the average is 127.33 and the farthest value is 127.8, so the result
    // is 100 * 0.467 / 127.33, about 0.37 percent. The average is also the divisor, so f must not
    // average to zero.
    const float average = Average(f);
    float largest = 0;
    for (const Phase& p : kPhases)
        largest = std::max(largest, std::fabs(f(p) - average));
    return 100.0f * largest / average;
}

float TotalKw() {
    return Sum(Kw);
}
float TotalKva() {
    return Sum(Kva);
}
// Total kW over total kVA, not the mean of the three factors: 14.967 / 15.804 is about 0.947.
float TotalPowerFactor() {
    return TotalKw() / TotalKva();
}

// The Pw31's measurements 0..37, in the order of its map.
float Pw31Measurement(int index) {
    const auto phase = [](int i) { return kPhases[static_cast<std::size_t>(i)]; };
    // Each test relies on the ones above having returned, so the order matters: index 13 gets past
    // "<= 10" and "== 11" and becomes Kw of phase 13 - 12 = 1, the second phase. The index must be
    // 0..37, which Measured ensures for point reads and the fixed index lists ensure for the
    // blocks.
    if (index <= 2) return phase(index).voltsLn;
    if (index == 3) return Average([](const Phase& p) { return p.voltsLn; });
    if (index <= 6) return phase(index - 4).voltsLl;
    if (index == 7) return Average([](const Phase& p) { return p.voltsLl; });
    if (index <= 10) return phase(index - 8).amps;
    if (index == 11) return Average([](const Phase& p) { return p.amps; });
    if (index <= 14) return Kw(phase(index - 12));
    if (index == 15) return TotalKw();
    if (index <= 18) return Kva(phase(index - 16));
    if (index == 19) return TotalKva();
    if (index <= 22) return Kvar(phase(index - 20));
    if (index == 23) return Sum(Kvar);
    switch (index) {
    case 24: return 1.0f; // modbus multiplier
    case 25: return kFrequency;
    case 26: return TotalPowerFactor();
    case 27: return kCrestFactor;
    case 28: return Unbalance([](const Phase& p) { return p.voltsLn; });
    case 29: return Unbalance([](const Phase& p) { return p.amps; });
    case 33: return Average([](const Phase& p) { return p.thd; });
    case 34: return static_cast<float>(kPhaseRotation);
    case 35: return 0.0f; // no phase inverted
    case 36: return static_cast<float>(kTariffCode);
    case 37: return static_cast<float>(kPw31Tariff);
    // Only 30..32 may arrive here. A new index needs its own case, otherwise it would be used as a
    // phase number outside kPhases.
    default: return phase(index - 30).thd; // 30..32
    }
}

// The older map's measurements 28..40.
float Pw29Measurement(int index) {
    const auto phase = [](int i) { return kPhases[static_cast<std::size_t>(i)]; };
    // The same falling chain as in Pw31Measurement, over 28..40. Index 38 gives the kW of the
    // second phase, and 40, the only one left at the end, gives the tariff.
    if (index <= 30) return phase(index - 28).voltsLn;
    if (index <= 33) return phase(index - 31).amps;
    if (index == 34) return TotalKw();
    if (index == 35) return TotalKva();
    if (index == 36) return TotalPowerFactor();
    if (index <= 39) return Kw(phase(index - 37));
    return static_cast<float>(kPw29Tariff);
}

// Upper case only. The -1 for any other character matches no point type, so ReadPoint turns it
// into a bad data reply without a check of its own.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// FactoryDefaults has to run before FillEnergy, which reads points 200..208 with at() and would
// throw on an empty map. Only the Pw31 gets history and periods, and only the older meter gets
// demand stamps, so the other's points of those types answer "no point".
SimPowerMeter::SimPowerMeter(const PowerMeterConfig& config) : config_(config) {
    FactoryDefaults();
    if (IsPw31()) {
        // Indexes 24..29 between the hours and the days stay empty and read as points the meter
        // does not have.
        for (int hour = 0; hour < 24; ++hour)
            history_[hour] = kHourlyKwh[static_cast<std::size_t>(hour)];
        for (int day = 0; day < 7; ++day)
            history_[30 + day] = kDailyKwh[static_cast<std::size_t>(day)];
        FillEnergy();
    } else {
        // Six groups of three. The first is 15, 9, 3, that is 09:15 on the 3rd; the second is 18,
        // 10, 4; the last, i = 15..17, is 30, 14, 8.
        for (int i = 0; i < 18; ++i) // minute, hour, day of each maximum demand
            stamps_[i] = i % 3 == 0 ? 15 + i : (i % 3 == 1 ? 9 + i / 3 : 3 + i / 3);
    }
}

// Every period its own figures; the current one (16) agrees with points 200..208,
// and February's base and intermediate demands are equal and above its peak.
void SimPowerMeter::FillEnergy() {
    for (int p = 0; p < kPeriods; ++p) {
        PeriodRecord& r = periods_[static_cast<std::size_t>(p)];
        const float f = static_cast<float>(p);
        // Each period and tariff gets a different figure, so a reply for the wrong period or
        // tariff shows in its value. Period 3 has 1112.5, 2123.75 and 837.5 kWh.
        r.kwh = {1000.0f + 37.5f * f, 2000.0f + 41.25f * f, 800.0f + 12.5f * f};
        for (std::size_t t = 0; t < 3; ++t)
            r.kvah[t] = r.kwh[t] + 50.0f + 5.0f * f;
        r.demand = {60.0f + f, 90.0f + f, 110.0f + f};
        // Periods 1..12 carry their own number as the month; period 0 and those above 12 use
        // March.
        const std::uint8_t month = static_cast<std::uint8_t>(p >= 1 && p <= 12 ? p : 3);
        // Hour, minute, day and month of each tariff's demand: period 5 gives 09:15, 10:25 and
        // 11:35 on 6 May. The remainder by 28 keeps the day valid in every month.
        for (std::size_t t = 0; t < 3; ++t)
            r.stamps[t] = {static_cast<std::uint8_t>(9 + t), static_cast<std::uint8_t>(15 + 10 * t),
                           static_cast<std::uint8_t>(p % 28 + 1), month};
        // Start and end, four bytes each: 00:00 on the 1st to 23:59 on the 28th, a day that every
        // month has.
        r.span = {0, 0, 1, month, 23, 59, 28, month};
    }
    // Written after the loop so that it replaces the regular demands. The tie at 120.5 gives a
    // reader that looks for the highest demand two equal candidates, neither of them the peak
    // tariff.
    PeriodRecord& february = periods_[2];
    february.demand = {120.5f, 120.5f, 100.0f};
    // Copied from the settings instead of repeated as numbers, so the period block and the single
    // points cannot drift apart at the start. Stamps and span keep what the loop gave them.
    PeriodRecord& current = periods_[16];
    for (std::size_t t = 0; t < 3; ++t) {
        current.kwh[t] = settings_.at(200 + static_cast<int>(t));
        current.kvah[t] = settings_.at(203 + static_cast<int>(t));
        current.demand[t] = settings_.at(206 + static_cast<int>(t));
    }
}

// The area must be 0..2, since MemoryArea gives null for others. An address past the area's end
// throws from at().
int SimPowerMeter::Memory(int area, int address) const {
    return MemoryArea(area)->at(static_cast<std::size_t>(address));
}

std::vector<std::uint8_t>* SimPowerMeter::MemoryArea(int area) {
    switch (area) {
    case 0: return &picEeprom_;
    case 1: return &clockRam_;
    case 2: return &clockEeprom_;
    default: return nullptr;
    }
}

const std::vector<std::uint8_t>* SimPowerMeter::MemoryArea(int area) const {
    // Keeps the mapping from area number to vector in one place. The cast changes nothing because
    // the other overload only selects a pointer.
    return const_cast<SimPowerMeter*>(this)->MemoryArea(area);
}

// Used by the constructor and by the factory table of WriteBlock. It leaves config_, history_,
// periods_, stamps_ and the clock offset alone, so a meter reset over the bus still answers at its
// current address.
void SimPowerMeter::FactoryDefaults() {
    // After this the set of keys is the one in the factory table: the write handlers change values
    // but add no keys. That is why the block readers can use at() on these points.
    settings_.clear();
    if (IsPw31())
        for (const auto& [index, value] : kPw31Settings)
            settings_[index] = value;
    else
        for (const auto& [index, value] : kPw29Settings)
            settings_[index] = value;
    dst_ = kFactoryDst;
    // Emptied first, so holidays written beyond the three factory ones do not survive a reset.
    holidays_ = {};
    for (std::size_t i = 0; i < kFactoryHolidays.size(); ++i)
        holidays_[i] = {kFactoryHolidays[i].first, kFactoryHolidays[i].second};
    for (std::size_t t = 0; t < tariffs_.size(); ++t) {
        std::copy(std::begin(kFactorySchedule[t]), std::end(kFactorySchedule[t]), tariffs_[t].begin());
        tariffs_[t][6] = kFactoryRegion;
    }
    oldRatios_ = kPw29Ratios;
    oldCalibration_ = kPw29Calibration;
    // Refilled at its present size. The two field bus bytes are set after this, or the zeros would
    // wipe them.
    clockEeprom_.assign(clockEeprom_.size(), 0);
    // A pattern that makes addressing mistakes visible: the factor 7 is odd, so 256 neighbouring
    // addresses all hold different bytes. Address 0 holds 3, address 1 holds 10, and address 37
    // holds 262 cut to a byte, which is 6.
    for (std::size_t i = 0; i < picEeprom_.size(); ++i)
        picEeprom_[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < clockRam_.size(); ++i)
        clockRam_[i] = static_cast<std::uint8_t>(0xC0 ^ i);
    clockEeprom_[kFieldBusProtocolAddress] = kFactoryProtocol;
    clockEeprom_[kFieldBusBaudAddress] = kFactoryBaud;
}

// A directly connected meter also answers 255, whatever its own address is. WritePoint refuses 255
// as a bus address, so the two cannot collide through a write.
bool SimPowerMeter::Answers(int address) const {
    return address == config_.busAddress || (config_.direct && address == 255);
}

// The meter stores a difference, not a time, so its clock runs along with the process clock after
// it has been set.
LocalTime SimPowerMeter::Clock() const {
    return FromEpochMs(ToEpochMs(ProcessClock().Now()) + clockOffsetMs_);
}

std::string SimPowerMeter::HandleFrame(std::string_view frame) {
    // Uses the current address, so after a write to point 109 the next frame is checked against
    // the new one.
    const FrameCheck check = CheckFrame(frame, config_.busAddress);
    if (auto refused = RefusedFrameReply(check.verdict)) return *refused;
    return Dispatch(check.body, frame);
}

std::string SimPowerMeter::Dispatch(std::string_view b, std::string_view frame) {
    if (b == "F") return std::string(reply::kAck);
    if (b == "09") return Identify();
    // The two-character commands are tested before the bare "2" and "1", which would otherwise
    // swallow 25, 2E and 1E. A body "151902" passes all of them and reaches ReadPoint as "51902":
    // type 5, index 0x19 = 25, the frequency of 60.0.
    if (b.starts_with("00")) return SetClock(b.substr(2), frame);
    if (b.starts_with("1E")) return ReadBlock(b.substr(2), frame);
    if (b.starts_with("25")) return WritePoint(b.substr(2), frame);
    if (b.starts_with("2E")) return WriteBlock(b.substr(2), frame);
    if (b.starts_with("2")) return std::string(reply::kNotAccepted); // no other writes here
    if (b.starts_with("1")) return ReadPoint(b.substr(1));
    return std::string(reply::kUnknownCommand);
}

// Name, firmware, the days in service at reply offset 17 and two bytes more.
std::string SimPowerMeter::Identify() const {
    std::string firmware = config_.firmware;
    // Pads or cuts the version to exactly four characters; another length would shift the days in
    // service away from their fixed offset.
    firmware.resize(4, ' ');
    HexText data;
    data.Chars(IsPw31() ? "PW31" : "PW29").Chars(firmware).Word(config_.daysInService).Byte(0).Byte(0);
    return MakeReply(data.Text());
}

std::string SimPowerMeter::SetClock(std::string_view data, std::string_view frame) {
    LocalTime time;
    if (!ParseClockData(data, time)) return std::string(reply::kBadData);
    LocalTime now = ProcessClock().Now();
    // The difference is taken from the whole second. With the process clock at 10:00:00.700,
    // setting 10:05:00 stores 300000 ms and the meter then reads 10:05:00.700.
    now.millisecond = 0;
    clockOffsetMs_ = ToEpochMs(time) - ToEpochMs(now);
    writes_.emplace_back(frame);
    return std::string(reply::kAck);
}

// Tells whether an index is computed instead of stored, and leaves value untouched when it returns
// false. The ranges do not overlap the stored indexes of the same model: 0..37 against 100 and up,
// and 28..40 against 0..27 and 117 and up.
bool SimPowerMeter::Measured(int index, float& value) const {
    if (IsPw31() && index >= 0 && index <= 37) {
        value = Pw31Measurement(index);
        return true;
    }
    if (!IsPw31() && index >= 28 && index <= 40) {
        value = Pw29Measurement(index);
        return true;
    }
    return false;
}

// Returns 0 for a point the meter does not hold. A caller that needs to know the difference has to
// check for the point first, as ReadPoint does.
float SimPowerMeter::Point(int type, int index) const {
    float value = 0;
    if (type == kPointFloat) {
        if (IsPw31() && index == kPw31BusAddress) return static_cast<float>(config_.busAddress);
        if (Measured(index, value)) return value;
        const auto setting = settings_.find(index);
        return setting != settings_.end() ? setting->second : 0.0f;
    }
    if (type == kPointHistory) {
        const auto entry = history_.find(index);
        return entry != history_.end() ? entry->second : 0.0f;
    }
    if (type == kPointByte) {
        const auto stamp = stamps_.find(index);
        return stamp != stamps_.end() ? static_cast<float>(stamp->second) : 0.0f;
    }
    return 0.0f;
}

// Type digit, index byte and "02".
std::string SimPowerMeter::ReadPoint(std::string_view data) const {
    int index = 0;
    if (data.size() != 5 || data.substr(3) != "02" || !ParseHexNumber(data.substr(1, 2), index))
        return std::string(reply::kBadData);
    const int type = HexDigit(data[0]);
    if (type != kPointHistory && type != kPointFloat && type != kPointByte) return std::string(reply::kBadData);
    float measured = 0;
    // Computed here as well as in Point, because the status must separate a measurement from a
    // stored setting.
    const bool isMeasured = type == kPointFloat && Measured(index, measured);
    bool held = isMeasured;
    if (type == kPointFloat)
        held = held || settings_.contains(index) || (IsPw31() && index == kPw31BusAddress);
    else
        held = type == kPointHistory ? history_.contains(index) : stamps_.contains(index);
    // History and stamp points count as measured; only a stored type 5 point, the bus address
    // included, reports the setting status.
    const int status = !held ? kStatusNoPoint : (type == kPointFloat && !isMeasured ? kStatusSetting : kStatusMeasured);
    // A missing point still sends a value field of 0, so the reply has the same length either way.
    const float value = held ? Point(type, index) : 0.0f;
    HexText reply;
    reply.Byte(status);
    if (type == kPointByte)
        reply.Byte(TruncateToInt(value) & 0xFF);
    else
        reply.Float(value);
    return MakeReply(reply.Text());
}

// Index byte and a float. Point 109 moves the meter to another bus address (the
// reply still comes from the old one); measurements are not written.
std::string SimPowerMeter::WritePoint(std::string_view data, std::string_view frame) {
    int index = 0;
    std::vector<std::uint8_t> bytes;
    if (data.size() != 10 || !ParseHexNumber(data.substr(0, 2), index) || !ParseHexBytes(data.substr(2), bytes))
        return std::string(reply::kBadData);
    // The float arrives with its high byte first and is built by shifts, so the result does not
    // depend on the host's byte order. "6D42C80000" is index 109 with bits 0x42C80000, which is
    // 100.0.
    const std::uint32_t bits = (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
                               (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    float measured = 0;
    // Tested before the settings lookup, because the Pw31's energy points from 200 up are in
    // settings_ too and would otherwise be overwritten. On the older meter the energy points 0..27
    // can be written.
    if (Measured(index, measured) || (IsPw31() && index >= 200)) return std::string(reply::kNotAccepted);
    if (IsPw31() && index == kPw31BusAddress) {
        // The fraction is dropped before the range check, so 12.9 sets address 12.
        const int address = TruncateToInt(value);
        if (address < 1 || address > 254) return std::string(reply::kOutOfRange);
        // Only existing points can be written. An unknown index is out of range and creates no
        // entry.
        config_.busAddress = address;
    } else if (settings_.contains(index)) {
        settings_[index] = value;
    } else {
        return std::string(reply::kOutOfRange);
    }
    writes_.emplace_back(frame);
    return std::string(reply::kAck);
}

// Table and sub-block bytes.
std::string SimPowerMeter::ReadBlock(std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.empty()) return std::string(reply::kBadData);
    const int table = bytes[0];
    // -1 marks a request with only the table byte, so it can match no sub-block.
    const int sub = bytes.size() > 1 ? bytes[1] : -1;
    // The requests whose length differs from two bytes are handled from here down to the size
    // check, and would be refused as bad data if they were moved below it.
    if ((table == kTableClock && bytes.size() == 1) || (table == kTableServiceClock && bytes.size() == 2 && sub == 0))
        return MakeReply(ClockData(Clock()));
    if (table == kTableDst && IsPw31() && bytes.size() == 1) return MakeReply(HexText().Bytes({dst_.begin(), dst_.end()}).Text());
    if (table == kTableMemory && IsPw31()) return MemoryBlock(bytes);
    // Erasing comes in under the read command although it changes state, which is why this method
    // is given the frame to log and is not const.
    if (table == kTableEraseEnergy && IsPw31()) return EraseEnergy(bytes, frame);
    // "1F0503" asks for period 5, sub-block 3, the start and end of that period.
    if (table == kTablePeriod && IsPw31() && bytes.size() == 3) return PeriodBlock(sub, bytes[2]);
    if (bytes.size() != 2) return std::string(reply::kBadData);
    if (table == kTableInstant && IsPw31() && sub >= 0 && sub <= 4) return InstantBlock(sub);
    // Answered with an empty reply and no stored state: WaveformBlock computes its samples when
    // they are read, so there is nothing to hold.
    if (table == kTableCapture && IsPw31() && sub == 1) return MakeReply("");
    if (table == kTableTariffMessage && IsPw31() && sub == 0) return MakeReply(HexText().Chars(kTariffMessage).Text());
    // Even numbers only, since each block carries two samples: 0, 2, ... 62 make 32 reads that
    // cover all 64 without overlap.
    if (table == kTableWaveform && IsPw31() && sub >= 0 && sub <= 62 && sub % 2 == 0) return WaveformBlock(sub);
    if (table == kTableTransformers && sub == 0) return TransformerBlock();
    if (table == kTableHoliday && sub >= 0 && sub < kHolidays) {
        const Holiday& h = holidays_[static_cast<std::size_t>(sub)];
        return MakeReply(HexText().Byte(h.day).Byte(h.month).Text());
    }
    if (table == kTableTariff && sub >= 0 && sub < kDayTypes) {
        const DayType& d = tariffs_[static_cast<std::size_t>(sub)];
        return MakeReply(HexText().Bytes({d.begin(), d.end()}).Text());
    }
    return std::string(reply::kOutOfRange);
}

// Area, address (word): 16 bytes from the address; those past the area's end read 0.
std::string SimPowerMeter::MemoryBlock(const std::vector<std::uint8_t>& bytes) const {
    if (bytes.size() != 4) return std::string(reply::kBadData);
    const std::vector<std::uint8_t>* area = MemoryArea(bytes[1]);
    const std::size_t address = static_cast<std::size_t>(bytes[2] << 8 | bytes[3]);
    // Only the start has to lie inside the area. In an area of 256 bytes a read from 250 returns
    // six stored bytes and ten zeros, whereas WriteMemory refuses any byte past the end.
    if (!area || address >= area->size()) return std::string(reply::kOutOfRange);
    HexText data;
    for (std::size_t i = address; i < address + kMemoryField; ++i)
        data.Byte(i < area->size() ? (*area)[i] : 0);
    return MakeReply(data.Text());
}

// Period, sub-block: 0..2 kWh, kVAh and demand of one tariff with the demand's
// time stamp; 3 the period's start and end.
std::string SimPowerMeter::PeriodBlock(int period, int sub) const {
    // The sub-block comes from a byte and cannot be negative, so its upper limit is enough to keep
    // the tariff index at 0..2.
    if (period < 0 || period >= kPeriods || sub > 3) return std::string(reply::kOutOfRange);
    const PeriodRecord& r = periods_[static_cast<std::size_t>(period)];
    HexText data;
    if (sub == 3) return MakeReply(data.Bytes({r.span.begin(), r.span.end()}).Text());
    const std::size_t t = static_cast<std::size_t>(sub);
    data.Float(r.kwh[t]).Float(r.kvah[t]).Float(r.demand[t]);
    return MakeReply(data.Bytes({r.stamps[t].begin(), r.stamps[t].end()}).Text());
}

// Guard byte, 00: only the guard clears the energy registers, history and periods.
std::string SimPowerMeter::EraseEnergy(const std::vector<std::uint8_t>& bytes, std::string_view frame) {
    if (bytes.size() != 3 || bytes[2] != 0) return std::string(reply::kBadData);
    if (bytes[1] != kEraseGuard) return std::string(reply::kOutOfRange);
    // Points 212..219 keep their values.
    for (int i = 200; i <= 211; ++i)
        settings_[i] = 0.0f;
    // The entries are set to 0 and not removed, so the points still exist and read as 0 with the
    // measured status.
    for (auto& entry : history_)
        entry.second = 0.0f;
    // Resets the whole records, time stamps and period limits included, not only the energies.
    periods_ = {};
    writes_.emplace_back(frame);
    // The answer is a data reply without data, not the plain acknowledgement that the block writes
    // give.
    return MakeReply("");
}

// Table, then its address bytes and data. Every accepted write is logged.
std::string SimPowerMeter::WriteBlock(std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.empty()) return std::string(reply::kBadData);
    const int table = bytes[0];
    // Stays in force for an unknown table, and for a Pw31 table sent to the older meter.
    std::string result = std::string(reply::kOutOfRange);
    if (table == kTableDst && IsPw31()) {
        if (bytes.size() != 7) return std::string(reply::kBadData);
        std::copy(bytes.begin() + 1, bytes.end(), dst_.begin());
        result = reply::kAck;
    } else if (table == kTableHoliday) {
        if (bytes.size() != 4) return std::string(reply::kBadData);
        // Only upper limits are tested, so a day and month of 0 are accepted.
        if (bytes[1] >= kHolidays || bytes[2] > 31 || bytes[3] > 12) return std::string(reply::kOutOfRange);
        holidays_[bytes[1]] = {bytes[2], bytes[3]};
        result = reply::kAck;
    } else if (table == kTableTariff) {
        // Table, day type, six schedule bytes and the region.
        if (bytes.size() != 9) return std::string(reply::kBadData);
        if (bytes[1] >= kDayTypes) return std::string(reply::kOutOfRange);
        std::copy(bytes.begin() + 2, bytes.end(), tariffs_[bytes[1]].begin());
        result = reply::kAck;
    } else if (table == kTableTransformers) {
        result = WriteTransformers(bytes);
    } else if (table == kTableFactory && IsPw31()) {
        // Both bytes after the table have to be 0, so a shortened or altered request does not
        // reset the meter.
        if (bytes.size() != 3 || bytes[1] != 0 || bytes[2] != 0) return std::string(reply::kBadData);
        FactoryDefaults();
        result = reply::kAck;
    } else if (table == kTableMemory && IsPw31()) {
        result = WriteMemory(bytes);
    }
    // The one place where block writes are logged. The early returns above are all refusals and
    // pass it by; a handler called from here must return the acknowledgement itself to be
    // recorded.
    if (result == reply::kAck) writes_.emplace_back(frame);
    return result;
}

// Sub-block 0: the Pw31 four floats (points 100..102 and 126), the older meter three words and a float.
std::string SimPowerMeter::WriteTransformers(const std::vector<std::uint8_t>& bytes) {
    const auto floatAt = [&bytes](std::size_t i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(bytes[i]) << 24 | static_cast<std::uint32_t>(bytes[i + 1]) << 16 |
                                   static_cast<std::uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    if (bytes[1] != 0 || bytes.size() != (IsPw31() ? 18u : 12u)) return std::string(reply::kBadData);
    if (IsPw31()) {
        // The floats start at bytes 2, 6 and 10, with the calibration at 14, which makes 18 bytes
        // in all. Points 130 and 131, the other two voltage calibrations, are not part of this
        // block.
        for (std::size_t phase = 0; phase < 3; ++phase)
            settings_[100 + static_cast<int>(phase)] = floatAt(2 + 4 * phase);
        settings_[126] = floatAt(14);
    } else {
        // Words with the high byte first at 2, 4 and 6, then the float at 8, which makes 12 bytes.
        // The bytes 00 96 give a ratio of 150.
        for (std::size_t phase = 0; phase < 3; ++phase)
            oldRatios_[phase] = bytes[2 + 2 * phase] << 8 | bytes[3 + 2 * phase];
        oldCalibration_ = floatAt(8);
    }
    return std::string(reply::kAck);
}

// Area, count, address (word), 16 data bytes of which the first `count` are stored.
std::string SimPowerMeter::WriteMemory(const std::vector<std::uint8_t>& bytes) {
    // The data field has its full 16 bytes even when fewer are stored, so the length is always 21.
    if (bytes.size() != 5 + kMemoryField) return std::string(reply::kBadData);
    std::vector<std::uint8_t>* area = MemoryArea(bytes[1]);
    const std::size_t count = bytes[2];
    const std::size_t address = static_cast<std::size_t>(bytes[3] << 8 | bytes[4]);
    // The count limit keeps the copy inside the data field, and the sum keeps it inside the area.
    // With 256 bytes, address 250 takes a count of 6 but not 7. A count of 0 stores nothing and is
    // still acknowledged.
    if (!area || count > kMemoryField || address + count > area->size()) return std::string(reply::kOutOfRange);
    std::copy_n(bytes.begin() + 5, count, area->begin() + static_cast<std::ptrdiff_t>(address));
    return std::string(reply::kAck);
}

// Sub-blocks 0..2 the phases, 3 the averages and totals: seven floats each;
// sub-block 4 frequency, power factor, unbalances and the rotation byte.
std::string SimPowerMeter::InstantBlock(int sub) const {
    HexText data;
    if (sub == 4) {
        data.Float(Pw31Measurement(25)).Float(Pw31Measurement(26)).Float(Pw31Measurement(28));
        data.Float(Pw31Measurement(29)).Byte(kPhaseRotation);
        return MakeReply(data.Text());
    }
    // Indexes into Pw31Measurement, one row per sub-block: voltage to neutral, voltage between
    // lines, current, kW, kVA, kvar and distortion. If the order of that map changes, these rows
    // must follow. The caller has already limited sub to 0..4.
    static constexpr int kColumns[4][7] = {
        {0, 4, 8, 12, 16, 20, 30},  {1, 5, 9, 13, 17, 21, 31},
        {2, 6, 10, 14, 18, 22, 32}, {3, 7, 11, 15, 19, 23, 33},
    };
    for (int index : kColumns[sub])
        data.Float(Pw31Measurement(index));
    return MakeReply(data.Text());
}

// Samples n and n + 1 of voltage and current of phases 1..3, then their zero
// references: a sine cycle of 64 samples at the electrical state, in counts that
// the meter's calibration points scale back to volts and amperes (the factory's
// 5 A secondaries).
std::string SimPowerMeter::WaveformBlock(int sub) const {
    constexpr int kZero = 0x0800;
    constexpr float kTwoPi = 6.2831853f;
    // The three calibration points are not consecutive, so they cannot be computed from the phase
    // number as the current ratings are.
    constexpr int kVoltPoints[3] = {126, 130, 131};
    HexText data;
    for (int n = sub; n <= sub + 1; ++n) {
        const float angle = kTwoPi * static_cast<float>(n) / 64.0f;
        for (std::size_t k = 0; k < 3; ++k) {
            const Phase& p = kPhases[k];
            // Each phase trails the one before by a third of a cycle.
            const float shift = kTwoPi * static_cast<float>(k) / 3.0f;
            const float volts = p.voltsLn * std::sqrt(2.0f) * std::sin(angle - shift);
            // The current lags its voltage by the angle whose cosine is the power factor, so power
            // worked out from the samples agrees with the kW points.
            const float amps = p.amps * std::sqrt(2.0f) * std::sin(angle - shift - std::acos(p.powerFactor));
            // Volts per count. At sample 16 the sine of phase 1 is 1: 127.3 * 1.4142 = 180.0 V,
            // divided by 1.0001273 gives 180 counts, sent as 2048 + 180 = 2228.
            const float voltScale = settings_.at(kVoltPoints[k]) * 1.0001273f;
            // Amperes per count. A rating of 150 gives 150 / 5 * 0.0249707 = 0.749. At sample 16
            // phase 1 carries 55.35 A, which is 74 counts, sent as 2122.
            const float ampScale = settings_.at(100 + static_cast<int>(k)) / 5.0f * 0.0249707f;
            // A calibration or rating of 0 can be written over the bus, so a scale of 0 sends the
            // zero level instead of dividing by it.
            data.Word(kZero + static_cast<int>(std::lround(voltScale != 0 ? volts / voltScale : 0)));
            data.Word(kZero + static_cast<int>(std::lround(ampScale != 0 ? amps / ampScale : 0)));
        }
    }
    // One reference for voltage and one for current, sent after the twelve samples; a reader
    // subtracts them before scaling.
    data.Word(kZero).Word(kZero);
    return MakeReply(data.Text());
}

// The Pw31 holds the ratings of points 100..102 and the calibration of point 126
// as four floats; the older meter three words and a float.
std::string SimPowerMeter::TransformerBlock() const {
    HexText data;
    if (IsPw31()) {
        // Same order as WriteTransformers takes them, so a block that was written reads back
        // unchanged.
        data.Float(settings_.at(100)).Float(settings_.at(101)).Float(settings_.at(102)).Float(settings_.at(126));
    } else {
        data.Word(oldRatios_[0]).Word(oldRatios_[1]).Word(oldRatios_[2]).Float(oldCalibration_);
    }
    return MakeReply(data.Text());
}
