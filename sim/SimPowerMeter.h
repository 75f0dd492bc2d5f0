#pragma once
// The Pw31 power meter that Kwatrix commissions and reads, and its older model
// (Pw29, the older register map), on the controller's bus: presence, identity,
// a clock that runs and can be set, point reads of types 1, 5 and 7, type-5
// writes, the instantaneous-value and transformer blocks, a waveform capture
// (one cycle of 64 samples per channel, in counts of its own calibration), and the setup blocks
// (daylight-saving dates, holidays, tariff schedule, factory values, its three
// memory areas with the field-bus settings in the clock's EEPROM), the
// billing-period records, the energy erase (guard byte only) and the special
// tariff message. Its point values
// and blocks come from one electrical state, so that they agree. These are no
// controllers: the site meters of SimMeters serve Celmora's meter views.
//
// Status bytes of point reads: 0x00 for a measurement, 0x02 for a stored setting
// (bit 1, which leaves the value valid), 0x80 for an index the map does not hold
// (its value reads as 0).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Clock.h"

enum class PowerMeterModel { Pw31, Pw29 };

struct PowerMeterConfig {
    PowerMeterModel model = PowerMeterModel::Pw31;
    int busAddress = 1;            // 1..254, the address point 109 holds
    bool direct = false;           // attached directly: answers 255 too, in place of the controller
    std::string firmware = "2.80"; // four characters: the identity's characters 4..7
    int daysInService = 412;
};

class SimPowerMeter {
public:
    explicit SimPowerMeter(const PowerMeterConfig& config);

    const PowerMeterConfig& Config() const { return config_; }
    int BusAddress() const { return config_.busAddress; }
    // Its bus address, and 255 when it is attached directly.
    bool Answers(int address) const;
    // One frame for this meter: the reply, or empty for silence.
    std::string HandleFrame(std::string_view frame);

    // A point as the meter reads it (type 1, 5 or 7); 0 for an index it does not hold.
    float Point(int type, int index) const;
    LocalTime Clock() const;
    // The write frames it accepted, in order.
    const std::vector<std::string>& Writes() const { return writes_; }

    // The setup blocks, as the meter holds them.
    struct Holiday {
        int day = 0;
        int month = 0;
    };
    static constexpr int kHolidays = 20;
    static constexpr int kDayTypes = 6;
    using DayType = std::array<std::uint8_t, 7>; // six schedule bytes and the region
    const std::array<std::uint8_t, 6>& DstDates() const { return dst_; }
    const std::array<Holiday, kHolidays>& Holidays() const { return holidays_; }
    const std::array<DayType, kDayTypes>& Tariffs() const { return tariffs_; }
    // Byte of the clock's EEPROM (memory area 2): 5 the field-bus protocol, 6 its baud rate.
    int ClockEeprom(int address) const { return clockEeprom_.at(static_cast<std::size_t>(address)); }
    // Byte of memory area 0 (controller EEPROM), 1 (clock RAM) or 2 (clock EEPROM).
    int Memory(int area, int address) const;

    // The one byte that table 0x20 takes to clear the energy registers.
    static constexpr int kEraseGuard = 0xA5;
    // Billing-period records of table 0x1F: 0 the total, 1..12 the months,
    // 13..15 the previous periods, 16 the current one.
    static constexpr int kPeriods = 17;
    struct PeriodRecord {
        std::array<float, 3> kwh{};    // base, intermediate, peak
        std::array<float, 3> kvah{};
        std::array<float, 3> demand{};
        std::array<std::array<std::uint8_t, 4>, 3> stamps{}; // hh, mm, dd, mm of each demand
        std::array<std::uint8_t, 8> span{};                  // start hh, mm, dd, mm; end hh, mm, dd, mm
    };
    const PeriodRecord& Period(int p) const { return periods_.at(static_cast<std::size_t>(p)); }
    PeriodRecord& Period(int p) { return periods_.at(static_cast<std::size_t>(p)); }

private:
    std::string Dispatch(std::string_view body, std::string_view frame);
    std::string Identify() const;
    std::string SetClock(std::string_view data, std::string_view frame);
    std::string ReadPoint(std::string_view data) const;
    std::string WritePoint(std::string_view data, std::string_view frame);
    std::string ReadBlock(std::string_view data, std::string_view frame);
    std::string InstantBlock(int sub) const;
    std::string WaveformBlock(int sub) const;
    std::string TransformerBlock() const;
    std::string WriteBlock(std::string_view data, std::string_view frame);
    std::string WriteTransformers(const std::vector<std::uint8_t>& bytes);
    std::string MemoryBlock(const std::vector<std::uint8_t>& bytes) const;
    std::string PeriodBlock(int period, int sub) const;
    std::string EraseEnergy(const std::vector<std::uint8_t>& bytes, std::string_view frame);
    std::vector<std::uint8_t>* MemoryArea(int area);
    const std::vector<std::uint8_t>* MemoryArea(int area) const;
    void FillEnergy();
    std::string WriteMemory(const std::vector<std::uint8_t>& bytes);
    // The settings and setup blocks as the model leaves the factory.
    void FactoryDefaults();
    bool IsPw31() const { return config_.model == PowerMeterModel::Pw31; }
    // A measurement the electrical state gives, for the model's type-5 map.
    bool Measured(int index, float& value) const;

    PowerMeterConfig config_;
    std::map<int, float> settings_; // type-5 points the meter stores
    std::map<int, float> history_;  // type 1 (Pw31)
    std::map<int, int> stamps_;     // type 7 (Pw29)
    std::array<std::uint8_t, 6> dst_{};
    std::array<Holiday, kHolidays> holidays_{};
    std::array<DayType, kDayTypes> tariffs_{};
    std::array<int, 3> oldRatios_{}; // the older meter's block 0x16
    float oldCalibration_ = 0;
    std::vector<std::uint8_t> clockEeprom_ = std::vector<std::uint8_t>(128);
    std::vector<std::uint8_t> picEeprom_ = std::vector<std::uint8_t>(1024);
    std::vector<std::uint8_t> clockRam_ = std::vector<std::uint8_t>(64);
    std::array<PeriodRecord, kPeriods> periods_{};
    std::int64_t clockOffsetMs_ = 0;
    std::vector<std::string> writes_;
};
