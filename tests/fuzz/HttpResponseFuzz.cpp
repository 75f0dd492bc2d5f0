// What an HTTP server sends back, as the IP relay's client reads it. The first
// byte sets the body cap (its low bits, 0: none) and whether the server then
// closes the connection (its high bit); the rest comes in chunks, as the
// connection delivers them. In whatever pieces they come, the reader makes of
// the bytes what it makes of them taken whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "tests/platform/io/HttpReading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t setup = input.Byte();
    const std::size_t cap = setup & 0x7F;
    const bool closes = (setup & 0x80) != 0;
    std::vector<std::string> chunks;
    std::string whole;
    while (!input.Empty()) {
        chunks.push_back(input.Chunk());
        whole += chunks.back();
    }
    const std::vector<std::string_view> pieces(chunks.begin(), chunks.end());
    const HttpReading inPieces = ReadHttpResponse(pieces, closes, cap);
    FUZZ_CHECK(inPieces == ReadHttpResponse({whole}, closes, cap));
    if (cap != 0) FUZZ_CHECK(inPieces.body.size() <= cap);
    if (inPieces.truncated) FUZZ_CHECK(!inPieces.keepsConnection);
    return 0;
}
