/*
 * Turns COM port names into device paths and runs one tty as a raw 9600 baud line. Open has to
 * succeed before the transfer calls, which each check the descriptor through RequireOpen, make
 * their system call and finish in Succeed or Fail, so the stored error follows the latest result.
 * The descriptor is non-blocking: waiting is done by polling with the caller's time-out, and Read
 * returns at once.
 */
#include "platform/io/SerialPort.h"

#include "platform/io/Posix.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

std::optional<std::string> ComPortPath(int n) {
    if (n < 1 || n > 255) return std::nullopt;
    const std::string variable = "CELMORA_COM" + std::to_string(n);
    // A variable set to an empty text counts as unset, so COM3 then falls back to /dev/ttyS2.
    if (const char* mapped = std::getenv(variable.c_str()); mapped && *mapped) return std::string(mapped);
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::optional<std::string> ComPortPath(std::string_view portName) {
    if (portName.size() < 4 || portName.size() > 6 || portName.substr(0, 3) != "COM") return std::nullopt;
    const std::string_view digits = portName.substr(3);
    // No leading zero, so "COM01" is not a second name for COM1; "COM0" ends here too.
    if (digits.front() == '0') return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must use up all the digits: "COM1x" parses as 1 but stops early. "COM-1" and
    // "COM999" do parse, and the range check in the other overload refuses them.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return ComPortPath(n);
}

TermiosSerialPort::~TermiosSerialPort() {
    Close();
}

bool TermiosSerialPort::Succeed() {
    lastError_.clear();
    lastErrno_ = 0;
    return true;
}

// The error comes in as an argument because building the text may change errno.
bool TermiosSerialPort::Fail(std::string_view what, int err) {
    lastErrno_ = err;
    lastError_ = posix::ErrorText(std::string(what) + " " + path_, err);
    return false;
}

bool TermiosSerialPort::RequireOpen(std::string_view what) {
    if (fd_ >= 0) return true;
    return Fail(what, EBADF);
}

bool TermiosSerialPort::Open(const std::string& path) {
    // Not reported through Fail: path_ must go on naming the port that is open, and the text needs
    // both names.
    if (fd_ >= 0) {
        lastErrno_ = EBUSY;
        lastError_ = posix::ErrorText("open " + path + " (" + path_ + " is open)", EBUSY);
        return false;
    }
    path_ = path;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail("open", errno);
    // Windows opens a port without sharing. TIOCEXCL does not stop root, so a
    // lock on the open file stands in for the second opener's failure.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere is reported as a busy device. errno is taken before close can
        // overwrite it.
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Fail("open", err);
    }
    ::ioctl(fd, TIOCEXCL);
    // Configure and its error texts work on the members, so the descriptor is stored before the
    // line is set up.
    fd_ = fd;
    if (!Configure()) {
        const int err = lastErrno_;
        const std::string text = lastError_;
        ::close(fd_);
        // A line that could not be set up does not count as open; closing its descriptor also gave
        // up the lock.
        fd_ = -1;
        lastErrno_ = err;
        lastError_ = text;
        return false;
    }
    return Succeed();
}

bool TermiosSerialPort::Configure() {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return Fail("tcgetattr", errno);
    ::cfmakeraw(&tio);
    // CSIZE is a mask of several bits, so it is cleared before CS8 is set. CLOCAL makes the line
    // ignore carrier, and CREAD turns the receiver on.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B9600) != 0 || ::cfsetospeed(&tio, B9600) != 0) return Fail("cfsetspeed", errno);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return Fail("tcsetattr", errno);
    // DTR and RTS on; lines without modem control refuse, which is no reason to fail.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIS, &lines);
    // Last, so that bytes which arrived under the earlier settings are not read as data.
    if (::tcflush(fd_, TCIOFLUSH) != 0) return Fail("tcflush", errno);
    return true;
}

bool TermiosSerialPort::Close() {
    if (fd_ < 0) return Fail("close", EBADF);
    const int fd = fd_;
    // Cleared before the call, so that even after a failed close the destructor does not close the
    // same number again, which may by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) return Fail("close", errno);
    return Succeed();
}

bool TermiosSerialPort::SetRts(bool on) {
    if (!RequireOpen("set RTS on")) return false;
    int lines = TIOCM_RTS;
    // These requests change just the lines in the mask, so DTR keeps its state.
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &lines) != 0)
        return Fail(on ? "raise RTS on" : "drop RTS on", errno);
    return Succeed();
}

bool TermiosSerialPort::Purge() {
    if (!RequireOpen("purge")) return false;
    if (::tcflush(fd_, TCIOFLUSH) != 0) return Fail("purge", errno);
    return Succeed();
}

int TermiosSerialPort::QueuedInput() {
    if (!RequireOpen("queued input of")) return -1;
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) {
        Fail("queued input of", errno);
        return -1;
    }
    Succeed();
    return count;
}

bool TermiosSerialPort::Write(std::string_view bytes, int timeoutMs) {
    if (!RequireOpen("write to")) return false;
    const int fd = fd_;
    const int err = posix::WriteAll(
        fd_, bytes, timeoutMs, [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
    if (err != 0) return Fail("write to", err);
    return Succeed();
}

bool TermiosSerialPort::WaitForInput(int timeoutMs) {
    if (!RequireOpen("wait on")) return false;
    const int revents = posix::PollOne(fd_, POLLIN, timeoutMs);
    if (revents < 0) return Fail("wait on", errno);
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // A line that hung up still delivers what it queued before; after that it is gone.
        int queued = 0;
        if ((revents & POLLIN) && ::ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0) return Succeed();
        return Fail("wait on", EIO);
    }
    if (revents & POLLIN) return Succeed();
    // Silence also returns false; the cleared error is what tells it from a failure.
    Succeed();
    return false;
}

ssize_t TermiosSerialPort::Read(char* buffer, std::size_t maxBytes) {
    if (!RequireOpen("read from")) return -1;
    if (maxBytes == 0) {
        Succeed();
        return 0;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, maxBytes);
        if (n >= 0) {
            Succeed();
            return n;
        }
        if (errno == EINTR) continue;
        // An empty queue shows up either as a count of 0 or as EAGAIN on a non-blocking
        // descriptor; both give 0.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Succeed();
            return 0;
        }
        Fail("read from", errno);
        return -1;
    }
}
