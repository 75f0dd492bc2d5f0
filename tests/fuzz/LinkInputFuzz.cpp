// What the links bring in from outside, picked by the first byte: 0 the gateway's
// relay page, 1 the emulator's reply line, 2 the serial reply put together from
// chunks as the line delivers them after a frame, 3 an object reply decoded for a type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/CommIO.h"
#include "link/IpRelay.h"
#include "link/Points.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    switch (input.Byte() % 4) {
    case 0: {
        const std::string page = input.Rest();
        const RelayPage parsed = ParseRelayPage(page);
        FUZZ_CHECK(parsed.reply.size() <= 255);
        FUZZ_CHECK(parsed.reply.find('\r') == std::string::npos);
        const std::string text = RelayReplyText(parsed, static_cast<unsigned>(parsed.id));
        FUZZ_CHECK(text.size() <= 255 || text.starts_with("N91"));
        break;
    }
    case 1: {
        std::string line;
        const EmulatorLine kind = ShapeEmulatorAnswer(input.Rest(), line);
        FUZZ_CHECK(line.size() <= 71);
        if (kind == EmulatorLine::Reply) FUZZ_CHECK(line.ends_with('\r'));
        break;
    }
    case 2: {
        const std::string frame = input.Chunk();
        ReplyLineReader reader(frame);
        while (!input.Empty())
            if (reader.Add(input.Chunk())) break;
        const std::string reply = reader.Reply();
        FUZZ_CHECK(reply.size() <= kMaxReplyLine);
        if (reader.Complete()) {
            // One line, never a frame's echo.
            FUZZ_CHECK(reply.find('\r') == reply.size() - 1);
            FUZZ_CHECK(!reply.starts_with('>'));
            std::string_view text = frame;
            if (text.starts_with('>')) text.remove_prefix(1);
            text = text.substr(0, text.find('\r'));
            FUZZ_CHECK(text.size() < 5 ||
                       !std::string_view(reply).substr(0, reply.size() - 1).ends_with(text));
        }
        break;
    }
    default: {
        const int type = input.Byte() % 14;
        const PointReading reading = DecodePointReply(type, input.Rest());
        FUZZ_CHECK(reading.result == kPointOk || reading.result == kPointFailed ||
                   reading.result == kPointNotDecoded);
        break;
    }
    }
    return 0;
}
