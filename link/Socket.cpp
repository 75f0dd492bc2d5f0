/*
 * Carries text over an IPv4 socket on POSIX calls while reporting failures with the codes and
 * wording of Windows Sockets. Create, Select and Connect run in that order; Select makes the
 * handle non-blocking, so Connect may return before the connection stands, and the first Send then
 * waits for its outcome. WaitForLine only peeks at incoming bytes, and Read takes them. A failing
 * step stores its code per thread through SetLastError, and Fail turns that code into the object's
 * error text. Calls that return a C string give nullptr on success.
 */
#include "link/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "link/LinkState.h"
#include "platform/io/Clock.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/TextFile.h"
#include "platform/io/WaitStats.h"

namespace {

// Per thread, so a failure on one thread can't change the text another is about to report. Success
// does not clear it: it means something only right after a failure.
thread_local int t_lastWsaError = 0;

constexpr int kWouldBlock = 10035;
// Also the longest wait for room in a full send buffer, counted anew at each stall.
constexpr int kConnectWaitMs = 1000;

// Takes an errno value or a resolver's EAI code. It must run before Fail, which reads the stored
// code and not errno, and before any other call that may overwrite errno.
void SetLastError(int err) {
    t_lastWsaError = WsaCodeFromErrno(err);
}

struct WsaText {
    int code;
    const char* text;
};

// The usual Windows Sockets descriptions; "would block" has none.
constexpr WsaText kWsaTexts[] = {
    {6, "Specified event object handle is invalid."},
    {8, "Insufficient memory available."},
    {87, "One or more parameters are invalid."},
    {995, "Overlapped operation aborted."},
    {996, "Overlapped I/O event object not in signaled state."},
    {997, "Overlapped operations will complete later."},
    {10004, "Interrupted function call."},
    {10013, "Permission denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {kWouldBlock, nullptr},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on nonsocket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection on reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send after socket shutdown."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10067, "Too many processes."},
    {10091, "Network subsystem is unavailable."},
    {10092, "Winsock.dll version out of range."},
    {10093, "Successful WSAStartup not yet performed."},
    {10101, "Graceful shutdown in progress."},
    {10107, "System call failure."},
    {10109, "Class type not found."},
    {11001, "Host not found."},
    {11002, "Nonauthoritative host not found."},
    {11003, "This is a nonrecoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

} // namespace

// One switch can serve both errno values and EAI codes because the platform's EAI codes are
// negative and errno values positive. A value without a case gives -1, which has no entry in
// kWsaTexts and so reads "Unknown code?".
int WsaCodeFromErrno(int err) {
    switch (err) {
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
    case EAI_MEMORY:
        return 8;
    case EBADF:
    case ENOTSOCK:
        return 10038;
    case ENOMEM:
        return 8;
    case EINTR:
        return 10004;
    case EACCES:
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
    case EAGAIN:
        return kWouldBlock;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
    case EPIPE: // the peer went away: Windows reports a reset connection
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    default:
        return -1;
    }
}

// May return nullptr: "would block" has an entry without text, unlike a code that is not listed.
// Callers must check before formatting it.
const char* WsaErrorTextFor(int wsaCode) {
    for (const WsaText& entry : kWsaTexts)
        if (entry.code == wsaCode) return entry.text;
    return "Unknown code?";
}

const char* WsaErrorText() {
    return WsaErrorTextFor(t_lastWsaError);
}

Socket::~Socket() {
    Close();
}

// May be called repeatedly: the handle becomes -1 after the first close, so a descriptor number
// the system has since reused is not closed by mistake. Clearing connecting_ keeps the next handle
// from waiting for this one's connect.
void Socket::Close() {
    if (handle_ >= 0) ::close(handle_);
    handle_ = -1;
    connecting_ = false;
}

// Builds the text from this thread's last code: ECONNREFUSED becomes 10061 and gives "Error -
// Connection refused. - in [...]". The pointer refers to errorText_, so it holds only until the
// next failure on this object or the object's end.
const char* Socket::Fail(const char* where) {
    const char* reason = WsaErrorText();
    errorText_ = Format("Error - %s - in [%s]", reason ? reason : "", where);
    return errorText_.c_str();
}

const char* Socket::Create(int family, int type, int protocol) {
    family_ = family;
    type_ = type;
    protocol_ = protocol;
    // An object used again gives up its old descriptor first; otherwise overwriting handle_ would
    // leak it.
    Close();
    handle_ = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (handle_ < 0) {
        SetLastError(errno);
        return Fail("Socket::Create()");
    }
    return nullptr;
}

// The window, message and events are ignored and no notification is set up; all it does is add
// O_NONBLOCK to the flags the handle already has.
const char* Socket::Select(HWND /*window*/, unsigned /*message*/, long /*events*/) {
    const int flags = handle_ >= 0 ? ::fcntl(handle_, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(handle_, F_SETFL, flags | O_NONBLOCK) != 0) {
        SetLastError(handle_ >= 0 ? errno : EBADF);
        return Fail("Socket::Select()");
    }
    return nullptr;
}

// Accepts a dotted IPv4 address or a host name. Both branches may wait on the resolver, since
// O_NONBLOCK affects only the socket. A nullptr result means connected or still connecting.
const char* Socket::Connect(const std::string& host, int port) {
    port_ = port;
    sockaddr_in server{};
    server.sin_family = static_cast<sa_family_t>(family_);
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &server.sin_addr) == 1) {
        char name[1025] = "?";
        // The reverse lookup only fills in hostName_; if it finds no name, the connect goes on and
        // hostName_ stays as it was.
        if (::getnameinfo(reinterpret_cast<sockaddr*>(&server), sizeof server, name, sizeof name, nullptr, 0,
                          NI_NAMEREQD) == 0)
            hostName_ = name;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_CANONNAME;
        addrinfo* found = nullptr;
        const int resolved = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (resolved != 0 || !found) {
            // EAI_SYSTEM means the real cause is in errno; the other resolver codes are translated
            // themselves.
            SetLastError(resolved == EAI_SYSTEM ? errno : resolved);
            return Fail("Socket::Connect() gethostbyname ");
        }
        server.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        if (found->ai_canonname) hostName_ = found->ai_canonname;
        ::freeaddrinfo(found);
    }
    if (::connect(handle_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) return nullptr;
    // A non-blocking connect under way is the "would block" of the Windows call.
    if (errno == EINPROGRESS) {
        connecting_ = true;
        return nullptr;
    }
    SetLastError(errno);
    return Fail("Socket::WSAConnect() WSAConnect ");
}

// The outcome of a connect still under way, once it is known.
bool Socket::WaitConnected() {
    if (!connecting_) return true;
    // Cleared before the wait, so the outcome is asked for once per connect and later sends go
    // straight on.
    connecting_ = false;
    pollfd p{handle_, POLLOUT, 0};
    if (::poll(&p, 1, kConnectWaitMs) <= 0) {
        SetLastError(ETIMEDOUT);
        return false;
    }
    // A failed connect makes the socket writable too, so poll alone can't tell success; SO_ERROR
    // holds the actual result.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) return true;
    SetLastError(error);
    return false;
}

// Takes what has already arrived, without waiting for more; socket 0 means the object's own
// handle. Data and error texts come back through the same string, so lastReadWasData_ is what
// tells them apart.
std::string Socket::Read(int socket) {
    const int fd = socket != 0 ? socket : handle_;
    lastReadWasData_ = false;
    int waiting = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &waiting) != 0) {
        SetLastError(fd < 0 ? EBADF : errno);
        return Fail("Socket::Read() ioctlsocket ");
    }
    waiting_ = waiting;
    if (waiting == 0) return "Error - nothing received yet\r";
    // Receive asks for exactly the waiting count, so the count is checked before anything is
    // written into buffer_.
    if (static_cast<std::size_t>(waiting) > kReadLimit) return "Error - overflow\r";
    const ssize_t got = Receive(fd, static_cast<std::size_t>(waiting));
    lastResult_ = static_cast<int>(got);
    if (got == 0) return "connection has been closed...";
    if (got < 0) {
        SetLastError(errno);
        // The text is copied out before the clean-up, so nothing that follows can change the
        // reported cause.
        std::string text = Fail("Socket::Read() recv ");
        Close();
        Sleep(200);
        g_emulatorConnected = 0;
        return text;
    }
    lastReadWasData_ = true;
    return std::string(buffer_.data(), static_cast<std::size_t>(got));
}

void Socket::StampArrivals() {
    const int on = 1;
    stamped_ = handle_ >= 0 && ::setsockopt(handle_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0;
}

// recv, with the arrival stamp of what it took when stamps were asked for.
ssize_t Socket::Receive(int fd, std::size_t size) {
    // Zero means no arrival time is known, so a stamp from an earlier read is never taken for this
    // one's.
    arrivalNs_ = 0;
    if (!stamped_ || fd != handle_) return ::recv(fd, buffer_.data(), size, 0);
    iovec data{buffer_.data(), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(fd, &message, 0);
    for (cmsghdr* c = got > 0 ? CMSG_FIRSTHDR(&message) : nullptr; c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp{};
        // Copied out because the control data need not be aligned for a timespec.
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The stamp is wall-clock time: as long ago on the steady clock.
        const std::int64_t agoNs = (static_cast<std::int64_t>(now.tv_sec) - stamp.tv_sec) * 1000000000 +
                                   (now.tv_nsec - stamp.tv_nsec);
        // Example: now 12 s + 1,000,000 ns and stamp 11 s + 999,000,000 ns give 1,000,000,000 -
        // 998,000,000 = 2,000,000 ns, so the arrival lies 2 ms back on the steady clock. The floor
        // of 0 keeps a wall clock set back in between from putting the arrival in the future.
        arrivalNs_ = SteadyNs() - std::max<std::int64_t>(agoNs, 0);
    }
    return got;
}

// False means only that dueMs passed without a CR. True means stop waiting and read: a full line
// is there, the peer closed, the socket failed, or the wait was a plain sleep because there is no
// real clock or handle.
bool Socket::WaitForLine(std::int64_t dueMs) {
    if (!ProcessClockIsReal() || handle_ < 0) {
        SleepUntil(dueMs);
        return true;
    }
    for (;;) {
        std::array<char, kReadLimit> peeked{};
        // MSG_PEEK leaves the bytes for Read. Peeking comes before the time check, so a line
        // already there counts even when dueMs has passed.
        const ssize_t got = ::recv(handle_, peeked.data(), peeked.size(), MSG_PEEK | MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return true;
        const bool partial = got > 0;
        if (partial && std::memchr(peeked.data(), '\r', static_cast<std::size_t>(got))) return true;
        const std::int64_t left = dueMs - MonotonicMs();
        if (left <= 0) return false;
        if (partial) { // the rest of the line is on its way; poll would not wait for it
            // Steps of at most 1 ms: with part of a line unread, poll would return at once and the
            // loop would spin.
            SleepUntil(std::min(dueMs, MonotonicMs() + 1));
            continue;
        }
        pollfd entry{handle_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left)) < 0 && errno != EINTR) return true;
    }
}

// Returns nullptr once the whole text was handed to the system, which does not mean the peer has
// it. After a failure, part of the text may already have gone out.
const char* Socket::Send(const std::string& text, int socket) {
    const int fd = socket != 0 ? socket : handle_;
    if (fd < 0) {
        SetLastError(ENOTCONN);
        return Fail("Socket::Send() send ");
    }
    if (fd == handle_ && !WaitConnected()) return Fail("Socket::Send() send ");
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a broken connection into EPIPE instead of a signal that would end the
        // process. A send may take only part: if 12 of 20 bytes go, the next round starts at
        // offset 12 with 8 left.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kConnectWaitMs) > 0) continue;
            SetLastError(ETIMEDOUT);
        } else {
            SetLastError(n < 0 ? errno : EIO);
        }
        return Fail("Socket::Send() send ");
    }
    return nullptr;
}
