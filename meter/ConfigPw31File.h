#pragma once
// "ConfigPW31.ini": the backup of an older-map meter's billing registers and
// settings, 128 lines by position. A pure writer and reader: the energy-data
// adjustment dialog fills and reads the EnergySettings.

#include <array>
#include <optional>
#include <string>

#include "meter/SetupFrames.h"
#include "meter/TariffSchedule.h"

namespace kwatrix {

inline constexpr const char* kConfigPw31File = "ConfigPW31.ini";

struct EnergySettings {
    // billing registers: kWh, kVAh, maximum demand (base, intermediate, peak)
    std::array<float, 9> current{};
    std::array<float, 9> last{};
    // period starts: minute, hour, day, month
    std::array<int, 4> currentStart{};
    std::array<int, 4> lastStart{};
    // transformers
    std::array<int, 3> ratio{};
    float voltageCalibration = 0;
    // period change: minute, hour, day, month
    std::array<int, 4> periodChange{};
    std::array<Holiday, kHolidays> holidays{};
    // tariff schedule and region (-1 none)
    TariffTable tariff{};
    int region = -1;
    // summer tariff: start day, start month, end day, end month
    std::array<int, 4> summerTariff{};
};

// The 128 lines ("\n" ends; the file writer puts CR LF).
std::string FormatConfigPw31(const EnergySettings& settings);

// The whole file, or nullopt when it is refused: fewer than 128 lines, a line
// longer than 250 characters, or a value line that is not a number. A schedule
// value keeps its low 8 bits.
std::optional<EnergySettings> ParseConfigPw31(const std::string& text);

} // namespace kwatrix
