/*
 * Keeps one non-blocking TCP connection and gives each wait a time-out. Connect resolves the host
 * and tries its addresses in turn until one answers, the time runs out or the caller cancels; the
 * winning socket then serves sending, polling and receiving until Close. Inside the connect path
 * errors travel as negative errno values, and the public calls turn them into a stored code and
 * text.
 */
#include "platform/io/TcpClient.h"

#include "platform/io/Posix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct AddressList {
    // Stays null when the lookup fails; otherwise the list is freed on every way out of Connect.
    addrinfo* head = nullptr;
    ~AddressList() {
        if (head) ::freeaddrinfo(head);
    }
};

// Waits for the connection in short steps when it may be called off.
int WaitConnected(int fd, int timeoutMs, const std::atomic<bool>* cancel) {
    constexpr int kLookMs = 20;
    // With nothing to watch, a single poll covers the whole time-out.
    if (!cancel) return posix::PollOne(fd, POLLOUT, timeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Handed on as a poll failure, so the caller picks ECANCELED up from errno like any other
        // error.
        if (*cancel) {
            errno = ECANCELED;
            return -1;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return 0;
        // Sleeps at most 20 ms between looks at the flag: with 50 ms left the waits are about 20,
        // 20 and 10 ms. The result keeps poll's meaning: 0 for time-out, negative for failure.
        const int revents = posix::PollOne(fd, POLLOUT, static_cast<int>(std::min<long long>(left, kLookMs)));
        if (revents != 0) return revents;
    }
}

// Returns the connected descriptor, or the negated errno. A failed socket is closed here, so the
// caller owns just a successful one.
int ConnectOne(const addrinfo& address, int timeoutMs, const std::atomic<bool>* cancel) {
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -errno;
    int err = 0;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        err = errno;
        if (err == EINPROGRESS) {
            const int revents = WaitConnected(fd, timeoutMs, cancel);
            if (revents < 0) {
                err = errno;
            } else if (revents == 0) {
                err = ETIMEDOUT;
            } else {
                // Writable means only that the attempt has ended. SO_ERROR tells how, and replaces
                // EINPROGRESS in err with 0 on success or with the real error.
                socklen_t length = sizeof err;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0) err = errno;
            }
        }
    }
    if (err != 0) {
        ::close(fd);
        return -err;
    }
    const int one = 1;
    // One frame per line: no point holding small writes back.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

TcpClient::~TcpClient() {
    Close();
}

void TcpClient::ClearError() {
    lastErrno_ = 0;
    lastError_.clear();
}

bool TcpClient::Fail(std::string_view what, int err) {
    lastErrno_ = err;
    lastError_ = posix::ErrorText(std::string(what) + " " + endpoint_, err);
    return false;
}

bool TcpClient::Connect(const std::string& host, int port, int timeoutMs, const std::atomic<bool>* cancel) {
    // Any earlier connection is dropped first, even if the new attempt then fails.
    Close();
    endpoint_ = host + ":" + std::to_string(port);
    if (port < 1 || port > 65535) return Fail("connect to", EINVAL);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    AddressList addresses;
    const int gai = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses.head);
    if (gai != 0) {
        // Resolver codes are stored as negative numbers whatever their sign on the platform, which
        // keeps them apart from errno values.
        lastErrno_ = gai < 0 ? gai : -gai;
        lastError_ = "resolve " + host + ": " + ::gai_strerror(gai);
        return false;
    }

    // All addresses share this deadline: of 1000 ms, a first address that fails after 400 leaves
    // about 600 for the next.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int err = EHOSTUNREACH;
    for (const addrinfo* a = addresses.head; a; a = a->ai_next) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            err = ETIMEDOUT;
            break;
        }
        const int result = ConnectOne(*a, static_cast<int>(left), cancel);
        if (result >= 0) {
            fd_ = result;
            peerClosed_ = false;
            ClearError();
            return true;
        }
        // The error of the last address tried is the one reported. A cancel ends the walk, while
        // other errors move on to the next address.
        err = -result;
        if (err == ECANCELED) break;
    }
    return Fail("connect to", err);
}

// May be called repeatedly. The last error and PeerClosed() stay as they were.
void TcpClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TcpClient::SendAll(std::string_view bytes, int timeoutMs) {
    if (fd_ < 0) return Fail("send to", ENOTCONN);
    const int fd = fd_;
    // MSG_NOSIGNAL: a peer that went away must give an error, not kill the process.
    const int err = posix::WriteAll(fd_, bytes, timeoutMs, [fd](const char* data, std::size_t size) {
        return ::send(fd, data, size, MSG_NOSIGNAL);
    });
    if (err != 0) return Fail("send to", err);
    ClearError();
    return true;
}

int TcpClient::Available() {
    if (fd_ < 0) {
        Fail("poll", ENOTCONN);
        return -1;
    }
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) {
        Fail("poll", errno);
        return -1;
    }
    ClearError();
    return count;
}

bool TcpClient::WaitReadable(int timeoutMs) {
    if (fd_ < 0) return Fail("wait on", ENOTCONN);
    const int revents = posix::PollOne(fd_, POLLIN, timeoutMs);
    if (revents < 0) return Fail("wait on", errno);
    ClearError();
    // Any event counts, hang-ups and errors included, so that the following Receive gets to report
    // them.
    return revents != 0;
}

ssize_t TcpClient::Receive(char* buffer, std::size_t maxBytes) {
    if (fd_ < 0) {
        Fail("receive from", ENOTCONN);
        return -1;
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, maxBytes, MSG_DONTWAIT);
        if (n > 0) {
            ClearError();
            return n;
        }
        if (n == 0) {
            // A request for no bytes also yields 0 and must not be taken for the peer's close.
            if (maxBytes == 0) {
                ClearError();
                return 0;
            }
            // The descriptor stays open, so IsConnected() remains true until Close. The error code
            // is 0 here, and only the text and the flag tell of the close.
            peerClosed_ = true;
            lastErrno_ = 0;
            lastError_ = "connection closed by " + endpoint_;
            return 0;
        }
        if (errno == EINTR) continue;
        // An empty queue ends here as well, as -1 with EAGAIN.
        Fail("receive from", errno);
        return -1;
    }
}
