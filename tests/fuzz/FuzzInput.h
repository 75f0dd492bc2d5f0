#pragma once
// The fuzz input taken apart: a first byte that picks the parser (one target
// serves several), then the bytes themselves, whole or in chunks that each begin
// with their length byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next byte, 0 when none is left.
    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    // The next chunk: a length byte and as many bytes as it says (fewer at the end).
    std::string Chunk() {
        const std::size_t length = Byte();
        const std::string chunk(rest_.substr(0, length));
        rest_.remove_prefix(chunk.size());
        return chunk;
    }
    bool Empty() const { return rest_.empty(); }
    std::string Rest() const { return std::string(rest_); }

private:
    std::string_view rest_;
};

#define FUZZ_CHECK(condition)                                                                                  \
    do {                                                                                                       \
        if (!(condition)) __builtin_trap();                                                                    \
    } while (false)
