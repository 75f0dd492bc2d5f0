#pragma once
// Small POSIX helpers shared by the descriptor-based facilities (serial port,
// TCP client, pseudo-terminal). Not part of the layer's public vocabulary.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace posix {

// "what: <strerror text>".
std::string ErrorText(std::string_view what, int err);

// Waits up to timeoutMs for events on fd, riding over EINTR with the time left.
// Returns the revents seen (0 on time-out) or -1 with errno set.
int PollOne(int fd, short events, int timeoutMs);

// Writes every byte through writeSome (write or send), waiting for the descriptor
// to drain on EAGAIN. Returns 0, or the errno that stopped it (ETIMEDOUT when the
// time-out ran out with bytes left).
using WriteSome = std::function<ssize_t(const char* data, std::size_t size)>;
int WriteAll(int fd, std::string_view bytes, int timeoutMs, const WriteSome& writeSome);

} // namespace posix
