#pragma once
// Every way a two-wire line may spoil the echo of a frame by one or two bytes,
// enumerated into one buffer (no allocation per case), and what of them no
// reader can tell from the device's own bare acknowledgement.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "link/Frame.h"

namespace echo_damage {

// A frame's own characters; the reply's "A" is one of them, "N" is not.
inline bool OfTheFrame(char c) {
    return c == '>' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether a line of the bytes (split at CR; the last one may lack it) is an "A"
// alone among bytes outside the frame's characters, with no "N" before it: what
// the device's bare acknowledgement after noise is, byte for byte.
inline bool HoldsLoneAck(std::string_view bytes) {
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t cr = bytes.find('\r', start);
        const std::string_view line = bytes.substr(start, cr == std::string_view::npos ? cr : cr - start);
        int marks = 0;
        bool lone = true;
        for (const char c : line) {
            if (c == 'N' && marks == 0) lone = false;
            if (OfTheFrame(c)) {
                ++marks;
                lone = lone && c == 'A';
            }
        }
        if (lone && marks == 1) return true;
        if (cr == std::string_view::npos) break;
        start = cr + 1;
    }
    return false;
}

// Calls see(bytes) for every damage of `echo` (a frame as sent, CR included):
// one byte inserted, lost or changed; a stray byte before it and one byte
// changed; its ">" lost and one byte changed; two bytes before its CR; its front
// or its tail lost by k characters; a CR inserted, or in place of any byte.
template <class See>
void ForEachDamage(std::string_view echo, See&& see) {
    std::array<char, 128> buffer{};
    const std::size_t n = echo.size();
    const auto put = [&](std::size_t at, std::string_view text) {
        text.copy(buffer.data() + at, text.size());
        return at + text.size();
    };
    const auto view = [&](std::size_t size) { return std::string_view(buffer.data(), size); };
    // The echo from `from` on, with its byte at `at` (counted in the echo) changed
    // to every other value, after `prefix` bytes already in the buffer.
    const auto eachChange = [&](std::size_t prefix, std::size_t from) {
        const std::size_t size = put(prefix, echo.substr(from));
        for (std::size_t at = from; at < n; ++at) {
            char& byte = buffer[prefix + at - from];
            for (int value = 0; value < 256; ++value)
                if (static_cast<char>(value) != echo[at]) {
                    byte = static_cast<char>(value);
                    see(view(size));
                }
            byte = echo[at];
        }
    };
    for (std::size_t at = 0; at <= n; ++at) { // inserted, and a CR inserted
        put(at + 1, echo.substr(at));
        put(0, echo.substr(0, at));
        for (int value = 0; value < 256; ++value) {
            buffer[at] = static_cast<char>(value);
            see(view(n + 1));
        }
    }
    for (std::size_t at = 0; at < n; ++at) { // lost
        put(put(0, echo.substr(0, at)), echo.substr(at + 1));
        see(view(n - 1));
    }
    eachChange(0, 0); // changed, and a CR in place of a byte
    for (int stray = 0; stray < 256; ++stray) {
        buffer[0] = static_cast<char>(stray);
        eachChange(1, 0);
    }
    if (echo.starts_with('>')) eachChange(0, 1);
    if (echo.ends_with('\r')) { // two bytes before its CR
        const std::size_t size = put(0, echo.substr(0, n - 1)) + 2;
        buffer[size] = '\r';
        for (int first = 0; first < 256; ++first)
            for (int second = 0; second < 256; ++second) {
                buffer[size - 2] = static_cast<char>(first);
                buffer[size - 1] = static_cast<char>(second);
                see(view(size + 1));
            }
    }
    for (std::size_t k = 1; k < n; ++k) { // front lost, tail lost
        see(view(put(0, echo.substr(k))));
        see(view(put(0, echo.substr(0, n - k))));
    }
}

// What the damages of one echo gave, read after `frame` (`before` the frame
// before it) as a serial link reads a reply: the reader, a CR after what a
// time-out left, then the link's reply check, accepts(frame, reply).
struct Taken {
    std::size_t damages = 0;
    std::size_t acknowledged = 0; // taken as the frame's acknowledgement, a lone "A" aside
    std::string first;            // the first of them
};
template <class Accepts>
Taken ReadEachDamage(std::string_view frame, std::string_view before, std::string_view echo, Accepts&& accepts) {
    const ReplyLineReader fresh(frame, false, before);
    Taken taken;
    std::string reply;
    ForEachDamage(echo, [&](std::string_view bytes) {
        ++taken.damages;
        ReplyLineReader reader = fresh;
        reader.Add(bytes);
        reply = reader.Reply();
        if (!reader.Complete()) {
            if (reply.empty()) return; // nothing came: the try failed
            reply += '\r';
        }
        if (!accepts(frame, reply) || HoldsLoneAck(bytes)) return;
        if (taken.acknowledged++ == 0) taken.first = bytes;
    });
    return taken;
}

// Writes sent one after the other, from the third on: no damage of the echo of
// the write, of the frame before it or of the frame two before is taken as its
// acknowledgement, but a line that is the lone "A" after noise, which is the
// device's own byte for byte.
template <class Accepts>
void ExpectNoDamagedEchoAcknowledges(const std::vector<std::string>& writes, Accepts&& accepts) {
    for (std::size_t sent = 2; sent < writes.size(); ++sent) {
        ASSERT_TRUE(FrameWantsBareAck(writes[sent])) << writes[sent];
        for (std::size_t echoed = sent - 2; echoed <= sent; ++echoed) {
            const Taken taken = ReadEachDamage(writes[sent], writes[sent - 1], writes[echoed], accepts);
            EXPECT_EQ(taken.acknowledged, 0u) << "of " << taken.damages << " damages of the echo of "
                                              << writes[echoed] << " after " << writes[sent] << ", first "
                                              << testing::PrintToString(taken.first);
        }
    }
}

} // namespace echo_damage
