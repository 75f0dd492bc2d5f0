#pragma once
// The Pw31 waveform's arithmetic: channel scales from the meter's calibration,
// and the plot's scales and curve points. No drawing and no meter traffic.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kwatrix {

struct WaveformCalibration {
    std::array<float, 3> ctRating{10.0f, 10.0f, 10.0f}; // registers 100..102, amperes
    int ctSecondary = 0;                                // register 103, code 0..7
    float specialFactor = 0;                            // register 128, with code 7
    int ctInvert = 0;                                   // register 105: bit k-1 inverts phase k
    std::array<float, 3> voltCalibration{};             // registers 126, 130, 131
};

struct ChannelScales {
    std::array<float, 3> volts{};
    std::array<float, 3> amps{};
};

ChannelScales ComputeChannelScales(const WaveformCalibration& c);

// Sample = (word - zero reference) x scale, truncated toward zero.
float ScaleSample(int word, int zero, float scale);

// Block 0x0A, sub-block n: samples n and n + 1 of volts L1..L3 and amperes
// L1..L3 (the reply holds them V1, I1, V2, I2, V3, I3), scaled, with the raw
// zero reference of each sample; nullopt for a reply too short.
struct WaveformPair {
    std::array<std::array<float, 6>, 2> samples{};
    std::array<int, 2> zero{};
};
std::optional<WaveformPair> DecodeWaveformBlock(std::string_view reply, const ChannelScales& scales);

struct PlotScales {
    float volts = 0;
    float amps = 0;
    float power = 0;
};

PlotScales ComputePlotScales(std::span<const float> volts, std::span<const float> amps,
                             std::span<const float> power);

// The y pixel of a sample on the 0..500 plot, its zero at 250.
int CurveY(float sample, float scale);
// The x pixel of sample i.
inline constexpr int CurveX(int i) {
    return 25 + 8 * i;
}

} // namespace kwatrix
