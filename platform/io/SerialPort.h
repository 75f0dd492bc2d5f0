#pragma once
// Serial port for the device link. Callers hold a SerialPort& so tests can put a
// pseudo-terminal or a fake behind it; TermiosSerialPort is the real one.
//
// Every operation reports failure by its result and leaves a readable reason in
// LastError() (and the errno in LastErrno()); a successful call clears both.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Device path of port "COMn" (n 1..255): $CELMORA_COMn when set, else /dev/ttyS<n-1>.
std::optional<std::string> ComPortPath(int n);
// The same for the port's name, "COM1".."COM255"; any other text has no path.
std::optional<std::string> ComPortPath(std::string_view portName);

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens exclusively and sets 9600 baud 8N1 raw, no flow control, DTR and RTS on.
    virtual bool Open(const std::string& path) = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Close() = 0;

    // Keys the RS-485 transmitter. Lines without modem control (a pseudo-terminal)
    // fail here; callers may ignore that.
    virtual bool SetRts(bool on) = 0;
    // Drops whatever is queued in both directions.
    virtual bool Purge() = 0;
    // Bytes waiting to be read, or -1.
    virtual int QueuedInput() = 0;
    // Writes every byte, failing when they cannot all be handed over within timeoutMs.
    virtual bool Write(std::string_view bytes, int timeoutMs) = 0;
    // True when input is waiting; false on silence until timeoutMs (LastError empty) or on failure.
    virtual bool WaitForInput(int timeoutMs) = 0;
    // Reads what is waiting, at most maxBytes, without blocking: the count (0 when
    // nothing is waiting) or -1.
    virtual ssize_t Read(char* buffer, std::size_t maxBytes) = 0;

    virtual const std::string& LastError() const = 0;
    virtual int LastErrno() const = 0;
};

class TermiosSerialPort final : public SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool Open(const std::string& path) override;
    bool IsOpen() const override { return fd_ >= 0; }
    bool Close() override;
    bool SetRts(bool on) override;
    bool Purge() override;
    int QueuedInput() override;
    bool Write(std::string_view bytes, int timeoutMs) override;
    bool WaitForInput(int timeoutMs) override;
    ssize_t Read(char* buffer, std::size_t maxBytes) override;

    const std::string& LastError() const override { return lastError_; }
    int LastErrno() const override { return lastErrno_; }
    const std::string& Path() const { return path_; }

private:
    bool Succeed();
    bool Fail(std::string_view what, int err);
    bool RequireOpen(std::string_view what);
    bool Configure();

    int fd_ = -1;
    std::string path_;
    std::string lastError_;
    int lastErrno_ = 0;
};
