/*
 * Turns the controller's hex text replies into records and lays those records out as the text of
 * the status panel. Each decoder first checks that the reply starts with A and is long enough for
 * the fields that firmware sends, then picks them from fixed places, so a caller gets a whole
 * record or nullopt. The text functions work on decoded records alone and touch neither the port
 * nor a window.
 */
#include "views/InfoStatus.h"

#include <vector>

#include "link/Frame.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr double kCoreScale = 0.812663197517395;
constexpr double kBandGapScale = 0.7994670271873474;
constexpr float kIdentityFirmware = 2.45f;
constexpr float kStackFirmware = 2.75f;
constexpr float kLatencyFirmware = 2.75f;
constexpr std::size_t kStatusCharacters = 41; // through the VUSB expander's state
constexpr std::size_t kWebServerBytes = 15;

// The reply holds its data through `offset` (checksum and CR follow the data).
bool Holds(const std::string& reply, std::size_t offset) {
    // The offset is the index of the last data character, with two checksum characters and the CR
    // behind it. For offset 41 that is 42 + 2 + 1 = 45 characters, the 41 + 4 tested here.
    return reply.size() >= offset + 4 && reply[0] == 'A';
}

// 1000 / a count per second, as milliseconds; 0 when nothing was counted.
double PeriodMs(unsigned perSecond) {
    return perSecond == 0 ? 0.0 : 1000.0 / perSecond;
}

} // namespace

std::optional<StatusRecord> DecodeStatusRecord(const std::string& reply, float firmware) {
    if (!Holds(reply, kStatusCharacters)) return std::nullopt;
    StatusRecord r;
    // Character 0 is the A. The two floats take eight hex digits each from 1 and 9, the five words
    // four digits each from 17 to 36, and the flags at 37 to 41 are single characters kept as
    // received.
    r.coreVolts = static_cast<float>(HexToFloat(1, reply) * kCoreScale / 1000.0);
    r.bandGapVolts = static_cast<float>(HexToFloat(9, reply) * kBandGapScale / 1000.0);
    r.loopsPerSecond = static_cast<unsigned>(HexToWord(17, reply));
    r.cycleMs = static_cast<unsigned>(HexToWord(21, reply));
    r.cycleMaxMs = static_cast<unsigned>(HexToWord(25, reply));
    r.plcCyclesPerSecond = static_cast<unsigned>(HexToWord(29, reply));
    r.plcInstructionsPerSecond = static_cast<unsigned>(HexToWord(33, reply));
    r.plcRun = reply[37];
    r.dualCore = reply[38];
    r.expanders[0] = reply[39];
    r.expanders[1] = reply[40];
    r.expanders[2] = reply[41];
    if (firmware >= kIdentityFirmware) {
        // The first check covers the characters up to 41 only. The identity byte lies at 42 and 43
        // and the stack byte at 44 and 45, so each newer field checks its own last character.
        if (!Holds(reply, 43)) return std::nullopt;
        const int identity = HexToByte(42, reply);
        r.identity = identity < 32 ? '0' : static_cast<char>(identity);
    }
    if (firmware >= kStackFirmware) {
        if (!Holds(reply, 45)) return std::nullopt;
        r.stackMax = HexToByte(44, reply);
    }
    return r;
}

std::optional<StatisticsPage3> DecodeStatisticsPage3(const std::string& reply, float firmware) {
    const bool latency = firmware >= kLatencyFirmware;
    // The reset index ends at byte 14, so 15 bytes do without latency and 17 with it. On older
    // firmware latencyMax stays at 999 and latencyCurrent at 0.
    if (!ReplyHasBytes(reply, latency ? 17 : 15) || reply[0] != 'A') return std::nullopt;
    StatisticsPage3 p;
    p.exceptionCount = HexToWord(ReplyByteOffset(0), reply);
    p.exceptionSeconds = HexToWord(ReplyByteOffset(2), reply);
    p.exceptionTimer = HexToByte(ReplyByteOffset(4), reply);
    for (int i = 0; i < 8; ++i)
        p.outputTimes[static_cast<std::size_t>(i)] = HexToByte(ReplyByteOffset(5 + i), reply);
    p.resetIndex = HexToWord(ReplyByteOffset(13), reply);
    if (latency) {
        p.latencyMax = HexToByte(ReplyByteOffset(15), reply);
        p.latencyCurrent = HexToByte(ReplyByteOffset(16), reply);
    }
    return p;
}

std::optional<std::string> DecodeWebServerAddress(const std::string& reply) {
    if (!ReplyHasBytes(reply, kWebServerBytes) || reply[0] != 'A') return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < kWebServerBytes; ++i) {
        const int c = HexToByte(ReplyByteOffset(static_cast<int>(i)), reply);
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

std::string StatusPanelText(const StatusPanel& panel) {
    const StatusRecord& r = panel.record;
    const StatisticsPage3& p = panel.page3;
    const bool running = r.plcRun == '1';
    // For a stopped PLC an even tick gives NO and an odd one ***, so the text blinks as the caller
    // raises tickCount.
    const char* runText = running ? "YES" : (panel.tickCount % 2 == 0 ? "NO" : "***");
    // Arguments meet the format by position alone, so moving a line of text means moving its
    // arguments too. PeriodMs turns 250 loops per second into 4.0 ms. The first two expander flags
    // are shown flipped, the third as received.
    return Format(
        "Model:_________________________  \t %s %s\nID:____________________________  \t %s, [%c] \n\n"
        "Core voltage:__________________  \t %1.3f vdc\nBand gap reg. voltage:_________  \t %1.3f vdc\n"
        "Stack pointer max:_____________  \t %d of 32\n\n"
        "Processing in main():___________ \t %u Loop/sec. (%1.1f ms.)\n"
        "Cycle time in main():___________ \t %u ms. curr. / %u ms. max.\n"
        "Latency time COM1 ms./max:______ \t %u ms. curr. / %u ms. max.\n\n"
        "PLC cycle time:_________________ \t %u Loop/sec. (%1.1f ms.)\n"
        "PLC instruction processing:_____ \t %u Inst./sec. (%1.2f ms.)\n\n"
        "PLC run:_______________________  \t %s\t [ %c ] \nDual core operational:_________  \t %s\t [ %c "
        "]\n\n"
        "I2C IO expansion MCP23008 SW+PB: \t [ %c ]\nI2C IO expansion MCP23008 SW2:   \t [ %c ]\n"
        "I2C IO expansion MCP23008 VUSB:  \t [ %c ]\n\nIP web server:_________________  \t [ %s ]\n"
        "\n\n\n\n\n\n\n\n\n\n\nMin. / max. times for local binary outputs:\nSB-1 = %d\nSB-2 = %d\nSB-3 = %d\n"
        "SB-4 = %d\nSB-5 = %d\nSB-6 = %d\nSB-7 = %d\nSB-8 = %d\n\nReset IDX=%d remote master in  COM2.",
        ControllerModelName(panel.kind).c_str(), panel.tq30lMark ? "+L" : "", panel.identityText.c_str(),
        r.identity, static_cast<double>(r.coreVolts), static_cast<double>(r.bandGapVolts), r.stackMax,
        r.loopsPerSecond, PeriodMs(r.loopsPerSecond), r.cycleMs, r.cycleMaxMs,
        static_cast<unsigned>(p.latencyCurrent), static_cast<unsigned>(p.latencyMax), r.plcCyclesPerSecond,
        PeriodMs(r.plcCyclesPerSecond), r.plcInstructionsPerSecond, PeriodMs(r.plcInstructionsPerSecond),
        runText, r.plcRun, r.dualCore == '1' ? "YES" : "NO", r.dualCore, r.expanders[0] == '1' ? '0' : '1',
        r.expanders[1] == '1' ? '0' : '1', r.expanders[2], panel.webServer.c_str(), p.outputTimes[0],
        p.outputTimes[1], p.outputTimes[2], p.outputTimes[3], p.outputTimes[4], p.outputTimes[5],
        p.outputTimes[6], p.outputTimes[7], p.resetIndex);
}

std::string ExceptionsText(const StatisticsPage3& page3) {
    return Format("Info exceptions in     N1<->N2:\nexcCnt:   \t%d\nexcSec:   \t%d\nexcTmrt:   \t%d (x200ms)",
                  page3.exceptionCount, page3.exceptionSeconds, page3.exceptionTimer);
}

int VoltageBarPosition(float volts) {
    // The fraction is dropped, not rounded: 2.519 V gives 251.
    return TruncateToInt(volts * 100.0f);
}
