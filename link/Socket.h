#pragma once
// The small TCP client of the emulator link, on POSIX sockets. Every operation
// returns nullptr on success or the object's error text ("Error - <reason> - in
// [...]"), where the reason is the Windows Sockets text of the failure. The
// socket is non-blocking once selected: a connect that is still under way counts
// as made, and its outcome shows at the first send.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/Afx.h"

class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const char* Create(int family, int type, int protocol);
    // Asks for readiness events; here it makes the socket non-blocking (the events
    // themselves are polled).
    const char* Select(HWND window, unsigned message, long events);
    const char* Connect(const std::string& host, int port);
    // The bytes waiting (at most 98, counted, not terminated), or one of the texts
    // "Error - nothing received yet\r", "Error - overflow\r", "connection has been
    // closed..." or an error text. LastReadWasData() tells which.
    std::string Read(int socket = 0);
    bool LastReadWasData() const { return lastReadWasData_; }
    // When the bytes last read arrived (SteadyNs), as the system stamped them;
    // 0 unknown. StampArrivals asks for the stamps (before the data comes).
    void StampArrivals();
    std::int64_t LastArrivalNs() const { return arrivalNs_; }
    // Waits until a whole line (up to a CR) is waiting to be read, the peer has
    // closed or failed, or the process clock reaches dueMs; true in the first
    // cases. Nothing is read. On a clock that is not real time it sleeps until
    // dueMs and returns true, so the read that follows is the look.
    bool WaitForLine(std::int64_t dueMs);
    const char* Send(const std::string& text, int socket = 0);

    int Handle() const { return handle_; }
    const std::string& HostName() const { return hostName_; }
    void Close();

    static constexpr std::size_t kReadLimit = 98;

private:
    const char* Fail(const char* where);
    ssize_t Receive(int fd, std::size_t size);
    bool WaitConnected();

    int handle_ = -1;
    int family_ = 0;
    int type_ = 0;
    int protocol_ = 0;
    int port_ = 0;
    bool connecting_ = false;
    std::string hostName_ = "?";
    int lastResult_ = 0; // of the last receive
    int waiting_ = 0;    // bytes waiting at the last read
    std::string errorText_;
    std::array<char, kReadLimit> buffer_{};
    bool lastReadWasData_ = false;
    bool stamped_ = false;         // reads take the system's arrival stamps
    std::int64_t arrivalNs_ = 0;   // of the bytes last read (SteadyNs), 0 unknown
};

// The Windows Sockets code of a POSIX errno value (or a negative getaddrinfo
// code), and the fixed text of a code: nullptr for "would block", "Unknown code?"
// for a code outside the table.
int WsaCodeFromErrno(int err);
const char* WsaErrorTextFor(int wsaCode);
// The text of the calling thread's last socket error.
const char* WsaErrorText();
