// Feeds arbitrary bytes to what Kwatrix reads from outside: its reply check and
// reply decoders, the serial reply assembly, the bridge page parser, and the
// gauges' geometry over any float a meter may send.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "meter/BridgePage.h"
#include "meter/CommIO.h"
#include "meter/Gauges.h"
#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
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
}

void Page(const std::string& text) {
    const kwatrix::BridgePage page = kwatrix::ParseBridgePage(text);
    FUZZ_CHECK(page.reply.size() <= 255);
    FUZZ_CHECK(page.reply.find('\r') == std::string::npos);
    FUZZ_CHECK(kwatrix::BridgeReplyText(page, 7).size() <= 255);
    FUZZ_CHECK(kwatrix::BridgeHost(text).size() <= 99);
}

void Pieces(FuzzInput& input) {
    std::string reply;
    while (!input.Empty()) {
        const bool complete = kwatrix::AddReceived(reply, input.Chunk());
        FUZZ_CHECK(reply.size() <= kwatrix::kMaxReplyLength);
        if (complete) {
            FUZZ_CHECK(!reply.empty() && reply.back() == '\r');
            reply.clear();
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
    switch (input.Byte() % 4) {
    case 0:
        Replies(input.Rest());
        break;
    case 1:
        Page(input.Rest());
        break;
    case 2:
        Pieces(input);
        break;
    default:
        Gauges(input);
        break;
    }
    return 0;
}
