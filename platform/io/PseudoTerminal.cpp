/*
 * Creates a pseudo-terminal, keeps its master end and exchanges bytes over it, while the slave's
 * path is kept for whoever opens the other end. Open has to succeed before Write or Read can
 * transfer anything. The master is non-blocking, so waiting is left to the posix helpers, each
 * call with its own deadline.
 */
#include "platform/io/PseudoTerminal.h"

#include "platform/io/Posix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal() {
    Close();
}

bool PseudoTerminal::Open() {
    Close();
    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = posix::ErrorText("posix_openpt", errno);
        return false;
    }
    char name[128];
    termios tio{};
    // The slave can be opened only after grantpt and unlockpt. The chain stops at the first
    // failure, so errno belongs to that call.
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0 ||
        ::tcgetattr(fd, &tio) != 0) {
        // The text is made before close, which could change errno.
        lastError_ = posix::ErrorText("pseudo-terminal set-up", errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    // Raw mode passes bytes through unchanged, with no echo and no line-end translation.
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        lastError_ = posix::ErrorText("pseudo-terminal set-up", errno);
        ::close(fd);
        return false;
    }
    // Set only once every step has succeeded, so a failed Open leaves the object closed.
    master_ = fd;
    slavePath_ = name;
    lastError_.clear();
    return true;
}

// May be called repeatedly; lastError_ is kept, so the reason for a failure can still be read
// afterwards.
void PseudoTerminal::Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

bool PseudoTerminal::Write(std::string_view bytes, int timeoutMs) {
    const int fd = master_;
    const int err = posix::WriteAll(
        fd, bytes, timeoutMs, [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
    if (err != 0) {
        lastError_ = posix::ErrorText("write to pseudo-terminal", err);
        return false;
    }
    return true;
}

// Returns what arrived by the deadline, which may be fewer than count bytes or none.
std::string PseudoTerminal::Read(std::size_t count, int timeoutMs) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) break;
        const int revents = posix::PollOne(master_, POLLIN, static_cast<int>(left));
        // POLLHUP alone means no slave is open: nothing to read yet or any more.
        if (revents <= 0 || !(revents & POLLIN)) {
            // poll returns at once on a hang-up, so this pause of 1 ms keeps the loop from
            // spinning until a slave is opened or time runs out.
            if (revents > 0 && (revents & POLLHUP)) ::usleep(1000);
            if (revents <= 0) break;
            continue;
        }
        char buffer[256];
        // Never asks for more than is missing, so later bytes stay for the next Read: a count of
        // 300 asks for at most 256, then for the rest.
        const std::size_t want = std::min(sizeof buffer, count - received.size());
        const ssize_t n = ::read(master_, buffer, want);
        if (n > 0)
            received.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return received;
}
