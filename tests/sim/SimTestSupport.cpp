/*
 * Builds request frames from printf templates and talks to the simulator's TCP ports within a time
 * limit. TestSocket's reads all go through ReadSome, which waits for no more than what is left of
 * a deadline fixed when the read began, so data trickling in cannot stretch it. A time-out, an
 * error or a close ends a text read early with whatever has come, and the caller judges the text.
 */
#include "SimTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

std::string BuildFrame(int busAddress, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut off, and a NUL in the output would end the frame there.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string frame = buffer;
    KeptStateGroups kept{g_busAddress};
    // SetFrameChecksum is passed no address, so the global has to be set before the call.
    g_busAddress = busAddress;
    SetFrameChecksum(frame);
    return frame;
}

std::string Checked(std::string reply, int& code) {
    // Works on the by-value parameter, so the caller's own string stays as it was.
    code = CheckReply(reply);
    return reply;
}

TestSocket::TestSocket(int port, int timeoutMs) : timeoutMs_(ScaledMs(timeoutMs)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        // Makes Connected() false and keeps the destructor from closing the descriptor a second
        // time.
        fd_ = -1;
    }
}

TestSocket::~TestSocket() {
    if (fd_ >= 0) ::close(fd_);
}

bool TestSocket::Send(const std::string& bytes) {
    // A partial send counts as failure. MSG_NOSIGNAL turns a write to a closed peer into an error
    // instead of a SIGPIPE that would end the test program.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

namespace {

// One read within what is left of the deadline; -1 time-out, 0 closed.
ssize_t ReadSome(int fd, char* buffer, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Must come before poll, which takes a negative time as wait for ever.
    if (left.count() <= 0) return -1;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return -1;
    return ::recv(fd, buffer, size, 0);
}

} // namespace

std::string TestSocket::ReadUntil(const std::string& end) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (!text.ends_with(end)) {
        char c;
        // One byte at a time, so that nothing after the end mark is taken; a second reply stays in
        // the socket for the next call.
        if (ReadSome(fd_, &c, 1, deadline) <= 0) break;
        text.push_back(c);
    }
    return text;
}

std::string TestSocket::ReadBytes(std::size_t length) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    char buffer[4096];
    while (text.size() < length) {
        // Asks for no more than is still lacking, which leaves a following response unread.
        const ssize_t n = ReadSome(fd_, buffer, std::min(sizeof buffer, length - text.size()), deadline);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string TestSocket::ReadHttpResponse() {
    std::string head = ReadUntil("\r\n\r\n");
    const std::size_t at = head.find("Content-Length: ");
    if (at == std::string::npos) return head;
    // 16 is the length of the header name with its colon and space; strtoul stops at the CR after
    // the digits.
    const std::size_t length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
    // The body gets a fresh deadline, so a whole response may take up to twice the time-out.
    return head + ReadBytes(length);
}

bool TestSocket::PeerClosed() {
    char c;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    // A byte that arrives makes this false and is consumed, so read the response to its end first.
    return ReadSome(fd_, &c, 1, deadline) == 0;
}
