// Feeds arbitrary bytes to the reply check and the hex readers, as a damaged
// reply from the line would reach them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reply(reinterpret_cast<const char*>(data), size);
    const int result = CheckReply(reply);
    if (result < 0 || result > 3) __builtin_trap();
    if (reply.size() > size + 1) __builtin_trap(); // only "A" may grow, to "A\r"
    for (std::size_t offset = 0; offset < reply.size() + 4; offset += 3) {
        (void)HexToByte(offset, reply);
        (void)HexToWord(offset, reply);
        (void)HexToFloat(offset, reply);
    }
    (void)HexToUInt(reply);
    std::string frame = reply;
    (void)SetFrameChecksum(frame);
    if (frame.size() != reply.size()) __builtin_trap();
    for (std::size_t offset = 0; offset < 260; offset += 7) {
        ByteToHex(static_cast<int>(offset), offset, frame);
        WordToHex(static_cast<int>(offset), offset, frame);
        FloatToHex(static_cast<float>(offset), offset, frame);
        PutHexByte(static_cast<int>(offset), offset, frame);
        PutHexWord(static_cast<int>(offset), offset, frame);
    }
    if (frame.size() != reply.size()) __builtin_trap();
    return 0;
}
