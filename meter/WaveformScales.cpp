/*
 * Turns raw waveform words into volts and amperes and fits them to a plot. ComputeChannelScales
 * derives one factor per channel from the calibration, DecodeWaveformBlock applies these to the
 * two sample sets of a reply, and ComputePlotScales picks the full-scale values that CurveY needs
 * to place a sample.
 */
#include "meter/WaveformScales.h"

#include <algorithm>
#include <cmath>

#include "link/Frame.h"
#include "meter/MeterMap.h"
#include "platform/io/Numbers.h"

namespace kwatrix {

namespace {

struct Secondary {
    float amps;
    float factor;
};

Secondary SecondaryOf(const WaveformCalibration& c) {
    switch (c.ctSecondary) {
    case 0:
    case 1:
    case 2: return {5.0f, 0.0249707f};
    case 3: return {1.0f, 0.00469902f};
    case 4: return {0.5f, 0.00225101f};
    case 5: return {0.25f, 0.001209587f};
    // Code 7 is the one whose factor comes from the calibration data instead of a constant.
    case 7: return {0.075f, c.specialFactor};
    default: return {0.1f, 0.000489605f}; // 6, and any code the meter should not hold
    }
}

float LargestAbs(std::span<const float> values) {
    // An empty span gives 0, which leads ComputePlotScales to its smallest scales: 200, 50 and 1.
    float largest = 0;
    for (float v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

} // namespace

ChannelScales ComputeChannelScales(const WaveformCalibration& c) {
    const Secondary s = SecondaryOf(c);
    ChannelScales scales;
    for (std::size_t k = 0; k < 3; ++k) {
        // A rating of 100 with a 5 A secondary gives 100 / 5 * 0.0249707 = 0.499414 per count.
        scales.amps[k] = c.ctRating[k] / s.amps * s.factor;
        // Bit k flips phase k: a value of 2 negates only the second current.
        if (c.ctInvert & (1 << k)) scales.amps[k] = -scales.amps[k];
        scales.volts[k] = c.voltCalibration[k] * 1.0001273f;
    }
    return scales;
}

float ScaleSample(int word, int zero, float scale) {
    // Cuts toward zero on both sides: 3 counts at 0.499414 give 1, and -3 give -1.
    return std::trunc(static_cast<float>(word - zero) * scale);
}

std::optional<WaveformPair> DecodeWaveformBlock(std::string_view reply, const ChannelScales& scales) {
    // 57 is the leading character, two sets of six 4-digit words, and two zero words at 49 and 53.
    if (!ReplyHolds(reply, 57)) return std::nullopt;
    constexpr std::size_t kChannel[6] = {0, 3, 1, 4, 2, 5}; // reply order to V1..V3, I1..I3
    WaveformPair pair;
    for (std::size_t s = 0; s < 2; ++s) {
        const int zero = HexToWord(49 + 4 * s, reply);
        pair.zero[s] = zero;
        for (std::size_t c = 0; c < 6; ++c) {
            const std::size_t channel = kChannel[c];
            const float scale = channel < 3 ? scales.volts[channel] : scales.amps[channel - 3];
            // Set 1, word 2 is read at 1 + 24 + 8 = 33 and lands in channel 1, the second voltage.
            pair.samples[s][channel] = ScaleSample(HexToWord(1 + 24 * s + 4 * c, reply), zero, scale);
        }
    }
    return pair;
}

PlotScales ComputePlotScales(std::span<const float> volts, std::span<const float> amps,
                             std::span<const float> power) {
    PlotScales s;
    s.volts = LargestAbs(volts) < 200.0f ? 200.0f : 500.0f;
    const float largestAmps = LargestAbs(amps);
    // Steps of 100 that stay above the largest value: 50 gives 100, 100 gives 200, 230 gives 300.
    s.amps = largestAmps < 50.0f ? 50.0f : 100.0f * (std::trunc(largestAmps / 100.0f) + 1.0f);
    const float largestPower = LargestAbs(power);
    s.power = largestPower >= 1.0f ? std::trunc(largestPower) + 1.0f : 1.0f;
    return s;
}

int CurveY(float sample, float scale) {
    // Zero lies at y 250 and full scale at 50 or 450, so 120 on a scale of 200 gives 130. The
    // scale must not be 0.
    return TruncateToInt(250.0f - sample * 200.0f / scale);
}

} // namespace kwatrix
