// Feeds arbitrary replies to the decoders of the object API viewer and of the
// multi-block query, with settings taken from the first bytes: neither may read
// past the reply, whatever the device sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "views/ApiDecode.h"
#include "views/DdxQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    ApiDecodeContext context;
    context.longForm = (data[0] & 1) != 0;
    context.gatewayDatabase = (data[0] & 2) != 0;
    context.number = data[1] + 1;
    const int type = data[2] % 13;
    const bool configuration = (data[0] & 4) != 0;
    std::array<DdxBlock, kDdxBlocks> blocks{};
    for (std::size_t b = 0; b < kDdxBlocks; ++b)
        blocks[b] = {data[3 + b] % kDdxRegions, 1, data[3 + b] / kDdxRegions % kDdxMaxQuantity + 1};
    const int count = data[7] % kDdxBlocks + 1;
    const bool use24bitFloat = (data[8] & 1) != 0;
    const std::string reply(reinterpret_cast<const char*>(data + 9), size - 9);

    (void)DecodeApiReply(type, configuration, reply, context);
    (void)ApiQueryFrame(data[1], MapGatewayScope({type, data[1] * 9}), configuration, context.gatewayDatabase);
    const auto decoded = DecodeDdxReply(blocks, count, use24bitFloat, (data[8] & 2) != 0, reply);
    if (decoded && decoded->values.size() != static_cast<std::size_t>(count)) __builtin_trap();
    (void)ParseDdxSettings(reply, DdxSettings{});
    return 0;
}
