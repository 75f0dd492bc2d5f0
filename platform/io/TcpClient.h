#pragma once
// TCP client for the local emulator link: connect with a time-out, then send and
// receive without ever blocking the caller beyond the time-outs it gives.
//
// Failures are reported by results; LastErrno() holds the errno of the last
// failure (a negative getaddrinfo EAI_* code when the host name did not resolve)
// so the link code can map it to its own texts, and LastError() a readable text.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // With `cancel`, the wait for the peer ends (ECANCELED) as soon as it becomes true.
    bool Connect(const std::string& host, int port, int timeoutMs, const std::atomic<bool>* cancel = nullptr);
    bool IsConnected() const { return fd_ >= 0; }
    void Close();

    bool SendAll(std::string_view bytes, int timeoutMs);
    // Bytes waiting to be received, or -1.
    int Available();
    // True when bytes (or the peer's close) are waiting; false on silence or failure.
    bool WaitReadable(int timeoutMs);
    // Like recv(): the count received (at most maxBytes, not terminated), 0 when
    // the peer closed the connection (PeerClosed() then holds), -1 on failure or
    // when nothing is waiting (LastErrno() EAGAIN). Never blocks.
    ssize_t Receive(char* buffer, std::size_t maxBytes);
    bool PeerClosed() const { return peerClosed_; }

    int LastErrno() const { return lastErrno_; }
    const std::string& LastError() const { return lastError_; }

private:
    bool Fail(std::string_view what, int err);
    void ClearError();

    int fd_ = -1;
    bool peerClosed_ = false;
    std::string endpoint_; // "host:port" for error texts
    int lastErrno_ = 0;
    std::string lastError_;
};
