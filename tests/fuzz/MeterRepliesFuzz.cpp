// Feeds arbitrary bytes to what Kwatrix reads from outside: its reply check and
// reply decoders, the serial reply assembly, the bridge page parser, the
// gauges' geometry over any float a meter may send, "ConfigPW31.ini" and
// "pw31comm.ini".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "link/Frame.h"
#include "meter/BridgePage.h"
#include "meter/CommSettings.h"
#include "meter/ConfigPw31File.h"
#include "meter/Gauges.h"
#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "meter/TariffSchedule.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void Replies(const std::string& text) {
    std::string reply = text;
    const int result = kwatrix::CheckReply(reply);
    FUZZ_CHECK(result >= 0 && result <= 3);
    FUZZ_CHECK(reply.size() <= text.size());
    for (int type : {1, 5, 7, 8})
        (void)kwatrix::DecodePointReply(type, reply);
    if (const auto identity = kwatrix::DecodeIdentity(reply)) FUZZ_CHECK(identity->text.size() == 12);
    (void)kwatrix::DecodeInstantBlock(reply);
    (void)kwatrix::DecodeInstantSummary(reply);
    (void)kwatrix::DecodePw31Transformers(reply);
    (void)kwatrix::DecodeOldTransformers(reply);
    kwatrix::TariffTable table{};
    if (const auto region = kwatrix::DecodeDayTypeReply(reply, 5, table)) FUZZ_CHECK(*region >= 0 && *region <= 255);
    (void)kwatrix::DecodeDstReply(reply);
    (void)kwatrix::DecodeHolidayReply(reply);
    (void)kwatrix::DecodeFieldBusReply(reply);
    if (const auto clock = kwatrix::DecodeClockReply(reply)) FUZZ_CHECK(!kwatrix::ClockText(*clock).empty());
}

// "pw31comm.ini": any bytes give a port index that checks a port or none and an
// address the field takes, and what is written reads back the same.
void CommSettingsFile(const std::string& text) {
    kwatrix::CommSettings settings;
    kwatrix::ParseCommSettings(text, settings);
    FUZZ_CHECK(settings.comPort >= -1 && settings.comPort < kwatrix::kCommPorts);
    FUZZ_CHECK(settings.busAddress >= 1 && settings.busAddress <= 255);
    kwatrix::CommSettings again;
    kwatrix::ParseCommSettings(kwatrix::FormatCommSettings(settings), again);
    FUZZ_CHECK(again.comPort == settings.comPort && again.busAddress == settings.busAddress);
}

// A settings file is taken whole or not at all; what is taken writes back as 128 lines.
void SettingsFile(const std::string& text) {
    CommSettingsFile(text);
    const auto settings = kwatrix::ParseConfigPw31(text);
    if (!settings) return;
    const std::string written = kwatrix::FormatConfigPw31(*settings);
    FUZZ_CHECK(std::count(written.begin(), written.end(), '\n') == 128);
}

void Page(const std::string& text) {
    const RelayPage page = ParseRelayPage(text);
    FUZZ_CHECK(page.reply.size() <= 255);
    FUZZ_CHECK(page.reply.find('\r') == std::string::npos);
    FUZZ_CHECK(kwatrix::BridgeReplyText(page, 7).size() <= 255);
    FUZZ_CHECK(kwatrix::BridgeHost(text).size() <= 99);
}

void Pieces(FuzzInput& input) {
    ReplyLineReader reader(input.Chunk());
    while (!input.Empty()) {
        const bool complete = reader.Add(input.Chunk());
        FUZZ_CHECK(reader.Reply().size() <= kMaxReplyLine);
        if (complete) {
            FUZZ_CHECK(reader.Reply().ends_with('\r'));
            reader = ReplyLineReader(input.Chunk(), reader.InLongLine());
        }
    }
}

void Gauges(FuzzInput& input) {
    while (!input.Empty()) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | input.Byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        for (int row = 0; row < 3; ++row) {
            const kwatrix::GaugePoint end = kwatrix::NeedleEnd(kwatrix::GaugePercent(row, value, 150));
            FUZZ_CHECK(end.x >= 0 && end.x <= 100 && end.y >= 0 && end.y <= 100);
        }
        const int height = kwatrix::BarHeight(value, kwatrix::BarScale(value, 1.0f, -value));
        FUZZ_CHECK(height >= 0 && height <= 100);
        FUZZ_CHECK(!kwatrix::TariffText(value).empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    switch (input.Byte() % 5) {
    case 0:
        Replies(input.Rest());
        break;
    case 1:
        Page(input.Rest());
        break;
    case 2:
        Pieces(input);
        break;
    case 3:
        Gauges(input);
        break;
    default:
        SettingsFile(input.Rest());
        break;
    }
    return 0;
}
