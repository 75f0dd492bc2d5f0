#pragma once
// Helpers for the simulator tests: frames built the way the PC builds them, and tiny
// clients for the transports with short time-outs.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "link/Frame.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/StateGroups.h"

// printf into a template, then SetFrameChecksum with the given bus address.
std::string BuildFrame(int busAddress, const char* format, ...);

// The reply after CheckReply; code receives its result.
std::string Checked(std::string reply, int& code);

// A TCP client on 127.0.0.1 with a receive time-out.
class TestSocket {
public:
    explicit TestSocket(int port, int timeoutMs = 2000);
    ~TestSocket();
    bool Connected() const { return fd_ >= 0; }
    bool Send(const std::string& bytes);
    // Reads until the text ends with `end` (or holds `length` bytes), the peer
    // closes or the time-out passes.
    std::string ReadUntil(const std::string& end);
    std::string ReadBytes(std::size_t length);
    std::string ReadHttpResponse(); // head and a body of Content-Length bytes
    bool PeerClosed();              // true when the peer closed (within the time-out)

private:
    int fd_ = -1;
    int timeoutMs_;
};
