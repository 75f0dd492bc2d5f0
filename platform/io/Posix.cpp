/*
 * Waits on descriptors and writes to them against one deadline per call, so an interrupted wait
 * does not start its time-out afresh. WriteAll calls the caller's write function and turns to
 * PollOne when no bytes were taken; both get their remaining time from MsLeft.
 */
#include "platform/io/Posix.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>

namespace posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Real time on purpose: these waits are on real descriptors, not on the process clock.
int MsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    // Never negative, because poll would take that as waiting without limit.
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

std::string ErrorText(std::string_view what, int err) {
    char buffer[256];
    // This is the GNU strerror_r: the text it returns need not be in buffer.
    const char* text = strerror_r(err, buffer, sizeof buffer);
    std::string result(what);
    result += ": ";
    result += text;
    return result;
}

int PollOne(int fd, short events, int timeoutMs) {
    // A negative time-out counts as 0: one look without waiting.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MsLeft(deadline));
        if (n > 0) return p.revents;
        if (n == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

int WriteAll(int fd, std::string_view bytes, int timeoutMs, const WriteSome& writeSome) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = writeSome(bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        const int left = MsLeft(deadline);
        if (left == 0) return ETIMEDOUT;
        const int revents = PollOne(fd, POLLOUT, left);
        if (revents < 0) return errno;
        // A time-out gives 0 here, so the write is tried again before ETIMEDOUT is returned.
        if (revents & (POLLERR | POLLNVAL)) return EIO;
    }
    return 0;
}

} // namespace posix
