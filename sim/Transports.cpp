/*
 * Carries frames between outside clients and a SimSite, over TCP and over a pseudo-terminal. A
 * TcpServer polls its connections on one thread and collects their bytes; its handler, such as
 * EmulatorAnswer or HttpAnswer, cuts one request at a time off the front until it reports that
 * none is complete. SerialPty splits its input at each CR, sends the frames to the bridge
 * controller, and adds echo, line timing and a second master's frames from another thread. Both
 * classes end their worker through a wake pipe that its poll watches.
 */
#include "sim/Transports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "link/Frame.h"
#include "platform/io/PacedWaits.h"
#include "sim/RelayProtocol.h"

namespace {

constexpr std::size_t kMaxPending = 64 * 1024; // a client that sends more without a request end is dropped
constexpr int kCharMicrosAt9600 = 1042;        // 10 bits per character

// Call it directly after the failing call, because a later library call may overwrite errno.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second close do nothing, so Stop can be called by hand and then again by the
    // destructor.
    fd = -1;
}

void MakePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) ThrowErrno("pipe2");
}

// Wakes a worker's poll through its pipe, joins it and closes the pipe.
void StopWorker(std::thread& thread, int wake[2]) {
    if (thread.joinable()) {
        const char byte = 1;
        // The workers never read this byte. It stays in the pipe, so a worker that is busy now
        // still sees it at its next poll. The join must come before the pipe is closed, because
        // the worker polls the other end.
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
        thread.join();
    }
    CloseFd(wake[0]);
    CloseFd(wake[1]);
}

void Delay(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Writes everything or gives up after a second of a peer that does not read.
void WriteAll(int fd, std::string_view bytes, bool socket) {
    std::size_t done = 0;
    // On a non-blocking descriptor a full buffer leads to the poll below, and each 100 ms without
    // room counts as one stall. Progress does not reset the count, so the ten stalls are for the
    // whole call.
    int stalls = 0;
    while (done < bytes.size() && stalls < 10) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would end the process by default.
        const ssize_t n = socket ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Any other error drops the rest of the bytes, and the caller is not told.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0) ++stalls;
    }
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string HttpResponse(int status, std::string_view reason, std::string_view body, bool close) {
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    response += "Content-Type: text/html\r\n";
    // On a connection kept alive, this length is how the client knows where the page ends.
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    response += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    response += body;
    return response;
}

// The device reply as the gateway puts it into its page: without the CR.
std::string PageReply(const SimOutcome& outcome) {
    // Silence on the bus still gives a page: the gateway answers with its time-out text, so the
    // HTTP client is not left waiting.
    if (outcome.silent) return std::string(kBusTimeoutReply);
    std::string text = outcome.bytes;
    if (const std::size_t cr = text.find('\r'); cr != std::string::npos) text.resize(cr);
    return text;
}

} // namespace

// ---- TCP server ----

TcpServer::TcpServer(const std::string& host, int port, RequestHandler handler)
    : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) ThrowErrno("socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        CloseFd(listener_);
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "listen address " + host);
    }
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        // Saved first, since closing the listener may change errno. The close is needed here
        // because a constructor that throws never gets its destructor run.
        const int error = errno;
        CloseFd(listener_);
        throw std::system_error(error, std::generic_category(), "bind " + host + ":" + std::to_string(port));
    }
    // With port 0 the system picks one at bind, so the real number is read back for port_.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    MakePipe(wake_);
    // Started last: Run uses listener_ and wake_ at once, so both must be set by then.
    thread_ = std::thread([this] { Run(); });
}

TcpServer::~TcpServer() {
    Stop();
}

void TcpServer::Stop() {
    // The worker is joined before the listener closes, so it never polls or accepts on a closed
    // descriptor.
    StopWorker(thread_, wake_);
    CloseFd(listener_);
}

void TcpServer::Run() {
    AskForPromptWakeUps(); // a controller answers on time, whatever else the machine runs
    struct Connection {
        int fd;
        std::string pending;
    };
    std::vector<Connection> connections;
    for (;;) {
        // Rebuilt each round so that fds[i] belongs to connections[i - 2]; the first two entries
        // are the wake pipe and the listener.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& c : connections)
            fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // The new connection has no entry in fds yet. The loop below runs to fds.size(), so it
            // is first read in the next round.
            if (fd >= 0) connections.push_back({fd, {}});
        }
        // Connections to drop are only noted here; erasing one inside the loop would shift the
        // rest and break the pairing with fds.
        std::vector<int> closed;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Connection& c = connections[i - 2];
            char buffer[4096];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed.push_back(c.fd);
                continue;
            }
            c.pending.append(buffer, static_cast<std::size_t>(n));
            // The size is checked before the handler runs, so a client over the limit is dropped
            // without an answer even if its bytes hold a whole request.
            bool close = c.pending.size() > kMaxPending;
            while (!close) {
                ServerAnswer answer = handler_(c.pending);
                // An incomplete request stays in pending and is tried again when more bytes
                // arrive. Several requests received together are answered in order by this loop.
                if (!answer.complete) break;
                // One thread serves the whole server, so a delayed answer also holds back its
                // other connections.
                Delay(answer.outcome.delayMs);
                if (!answer.outcome.silent) WriteAll(c.fd, answer.outcome.bytes, true);
                close = answer.close;
            }
            if (close) closed.push_back(c.fd);
        }
        for (int fd : closed) {
            ::close(fd);
            std::erase_if(connections, [fd](const Connection& c) { return c.fd == fd; });
        }
    }
    for (Connection& c : connections)
        ::close(c.fd);
}

// ---- emulator link ----

ServerAnswer EmulatorAnswer(SimSite& site, std::string& pending) {
    ServerAnswer answer;
    // A request is one line. Without its newline, pending is left untouched and the default answer
    // tells the server to wait for more.
    const std::size_t lf = pending.find('\n');
    if (lf == std::string::npos) return answer;
    std::string line = pending.substr(0, lf);
    pending.erase(0, lf + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    answer.complete = true;
    if (line.empty()) {
        // A blank line is used up as a complete request with nothing to send, so the server goes
        // on to the next line.
        answer.outcome.silent = true;
        return answer;
    }
    const RelayRequest request = ParseRelayRequest(line);
    const auto device = DeviceForPage(request.path);
    if (!request.hasFrame || !device) {
        // The emulator's way of saying it does not serve a request.
        answer.outcome.bytes = "NXX_UNSUPPORTED_REQUEST\r";
        return answer;
    }
    answer.outcome = site.Exchange(*device, request.frame);
    return answer;
}

// ---- IP relay over HTTP ----

ServerAnswer HttpAnswer(SimSite& site, std::string& pending) {
    ServerAnswer answer;
    const std::size_t end = pending.find("\r\n\r\n");
    if (end == std::string::npos) return answer;
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    answer.complete = true;

    // A head without header lines has no line break; lineEnd is then npos and substr takes the
    // whole head.
    const std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t sp1 = requestLine.find(' ');
    // The last space ends the path, so spaces inside it survive: "GET /a b HTTP/1.1" gives "/a b".
    // With a single space both positions are equal, and the request is refused below.
    const std::size_t sp2 = requestLine.rfind(' ');
    const std::string lowerHead = LowerCase(head);
    // The search starts with the line break, so the text counts only at the start of a header
    // line.
    answer.close =
        lowerHead.find("\r\nconnection: close") != std::string::npos || requestLine.ends_with("HTTP/1.0");
    if (sp1 == std::string::npos || sp2 == sp1) {
        answer.close = true;
        answer.outcome.bytes = HttpResponse(400, "Bad Request", "bad request\n", true);
        return answer;
    }
    if (requestLine.substr(0, sp1) != "GET") {
        answer.outcome.bytes = HttpResponse(405, "Method Not Allowed", "GET only\n", answer.close);
        return answer;
    }
    // Taken once per GET, before the path is looked at: a login page or an unknown page also uses
    // up one of the counted 401 answers, but a request refused above does not.
    const HttpBehaviour behaviour = site.TakeHttpRequest();
    if (behaviour.hang) {
        answer.outcome.silent = true; // the client times out
        return answer;
    }
    if (behaviour.unauthorized != 0) {
        answer.outcome.bytes = HttpResponse(401, "Unauthorized", kUnauthorizedBody, answer.close);
        return answer;
    }
    const RelayRequest request = ParseRelayRequest(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    if (request.path == "/protect/index.htm") {
        answer.outcome.bytes = HttpResponse(200, "OK", LoginPage(), answer.close);
        return answer;
    }
    const auto device = DeviceForPage(request.path);
    if (!device) {
        answer.outcome.bytes = HttpResponse(404, "Not Found", "not found\n", answer.close);
        return answer;
    }
    if (!request.hasFrame || !request.hasId) {
        answer.outcome.bytes = HttpResponse(400, "Bad Request", "id and cmd required\n", answer.close);
        return answer;
    }

    std::string reply;
    if (*device == SimDevice::Bridge && behaviour.bridgeOff) {
        // The frame still goes into the site's log, but neither the model nor the fault rules see
        // it.
        site.LogFrame(*device, request.frame);
        reply = kBridgeOffReply;
    } else {
        const SimOutcome outcome = site.Exchange(*device, request.frame);
        // Only the delay is copied. The silent flag is not, because PageReply has already turned
        // silence into text that must be sent.
        answer.outcome.delayMs = outcome.delayMs;
        reply = PageReply(outcome);
    }
    const long id = behaviour.wrongId ? request.id + 1 : request.id;
    answer.outcome.bytes =
        HttpResponse(200, "OK", RelayPage(reply, std::to_string(id), behaviour.longPage), answer.close);
    return answer;
}

// ---- serial line ----

std::string LineEcho::Of(std::string_view written) {
    std::string echo;
    while (echo_.form != EchoForm::None && !written.empty()) {
        const std::size_t cr = written.find('\r');
        // Cuts up to and including the next CR, or takes the rest if there is none: "AB\rCD" gives
        // "AB\r", then "CD".
        const std::string_view piece = written.substr(0, cr == std::string_view::npos ? cr : cr + 1);
        written.remove_prefix(piece.size());
        if (!EchoTakesWholeFrames(echo_)) {
            echo += EchoOf(piece, echo_, frameStart_);
            // Kept in a member because one frame may arrive over several reads; the next piece
            // starts a frame only if this one ended with a CR.
            frameStart_ = piece.ends_with('\r');
            continue;
        }
        frame_ += piece;
        // A form that needs whole frames echoes nothing yet; the part stays in frame_ until a
        // later call brings the CR.
        if (!piece.ends_with('\r')) continue;
        ++frames_;
        earlier_.Take(frame_);
        // its own once it is out, or an earlier frame's
        echo += EchoOf(EchoBack(echo_) == 0 ? frame_ : earlier_.For(echo_), echo_, true, frames_);
        frame_.clear();
    }
    return echo;
}

std::string ChatterFrame(int address, std::uint64_t n) {
    // What a building's other master polls: an identification, a register read
    // and a point write, whose text holds an "A".
    static constexpr const char* kBodies[] = {"09", "1E6B0000", "2714A9"};
    char text[32];
    // The "cc" holds the checksum's place, so the frame already has its full length when the sum
    // is taken. In ">0109cc\r", 8 characters, the digits then go in at 8 - 3 = 5.
    std::snprintf(text, sizeof text, ">%02X%scc\r", address & 0xFF, kBodies[n % std::size(kBodies)]);
    std::string frame = text;
    std::snprintf(text, sizeof text, "%02X", FrameChecksumOf(frame) & 0xFFu);
    frame.replace(frame.size() - 3, 2, text);
    return frame;
}

SerialPty::SerialPty(SimSite& site, bool pace, EchoSpec echo, LineChatter chatter)
    : site_(site), pace_(pace), echo_(echo), chatter_(chatter) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) ThrowErrno("posix_openpt");
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        const int error = errno;
        CloseFd(master_);
        throw std::system_error(error, std::generic_category(), "pseudo-terminal");
    }
    path_ = name;
    // Without raw mode the terminal layer would echo replies back to the master and turn the CR
    // that ends them into a newline for the client.
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Without a slave open, reads of the master fail; holding one keeps the line up
    // while clients come and go.
    heldSlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    MakePipe(wake_);
    thread_ = std::thread([this] { Run(); });
    if (chatter_.periodMs > 0) chatterThread_ = std::thread([this] { Chatter(); });
}

SerialPty::~SerialPty() {
    Stop();
}

void SerialPty::Stop() {
    {
        // Set under the mutex that Chatter waits with, so the change cannot slip in between its
        // check and its sleep. The lock must be released before the join, since Chatter needs it
        // to return.
        const std::lock_guard<std::mutex> lock(stopping_);
        stopped_ = true;
    }
    stop_.notify_all();
    if (chatterThread_.joinable()) chatterThread_.join();
    // The descriptors are closed only after both threads have ended, as both write to master_.
    StopWorker(thread_, wake_);
    CloseFd(heldSlave_);
    CloseFd(master_);
}

void SerialPty::Send(const SimOutcome& outcome, std::size_t frameLength,
                     std::chrono::steady_clock::time_point start) {
    // Paced, the frame takes its wire time to arrive (a pseudo-terminal hands it
    // over at once) and the reply its own to go back, from the frame's arrival: the
    // controller's own work on it is no time of the line's.
    const auto wire = [](std::size_t characters) {
        return std::chrono::microseconds(kCharMicrosAt9600 * static_cast<long>(characters));
    };
    if (pace_) std::this_thread::sleep_until(start + wire(frameLength));
    // An overtaken reply is queued, not slept for, so later frames can be answered first. Run
    // makes this call on its own thread and is also the one to empty later_, so the queue needs no
    // lock.
    if (outcome.overtaken && outcome.delayMs > 0) { // sent by Run when due; the line goes on
        if (!outcome.silent)
            later_.emplace_back(std::chrono::steady_clock::now() +
                                    std::chrono::milliseconds(outcome.delayMs) +
                                    (pace_ ? wire(outcome.bytes.size()) : std::chrono::microseconds(0)),
                                outcome.bytes);
        return;
    }
    // Paced, a 9-character frame with a 50 ms delay and a 20-character reply is answered 9378 +
    // 50000 + 20840 = 80218 microseconds after start.
    Delay(outcome.delayMs);
    if (outcome.silent) return;
    // From the deadline before, so that a late wake-up on a loaded machine is not
    // added twice to the line's time.
    if (pace_)
        std::this_thread::sleep_until(start + wire(frameLength) + std::chrono::milliseconds(outcome.delayMs) +
                                      wire(outcome.bytes.size()));
    Write(outcome.bytes);
}

void SerialPty::Write(std::string_view bytes) {
    // Replies and echoes come from Run and other frames from Chatter; the lock keeps their
    // characters from mixing.
    const std::lock_guard<std::mutex> lock(writing_);
    WriteAll(master_, bytes, false);
}

void SerialPty::Chatter() {
    std::unique_lock<std::mutex> lock(stopping_);
    for (std::uint64_t n = 0;; ++n) {
        // The wait releases stopping_ while it sleeps and ends early once Stop sets the flag. The
        // first frame goes out after one full period.
        if (stop_.wait_for(lock, std::chrono::milliseconds(chatter_.periodMs), [this] { return stopped_; })) return;
        // A line nobody reads fills up: the other master's frame is then lost,
        // never waited for.
        const std::string frame = ChatterFrame(chatter_.address, n);
        // Taken while stopping_ is held. Stop locks only stopping_ and Write only writing_; code
        // that took both in the reverse order could deadlock.
        const std::lock_guard<std::mutex> writing(writing_);
        [[maybe_unused]] const ssize_t written = ::write(master_, frame.data(), frame.size());
    }
}

void SerialPty::Run() {
    AskForPromptWakeUps(); // a controller answers on time, whatever else the machine runs
    std::string pending;
    for (;;) {
        // Overtaken late replies go out when due, in the order they fall due.
        std::sort(later_.begin(), later_.end());
        while (!later_.empty() && later_.front().first <= std::chrono::steady_clock::now()) {
            Write(later_.front().second);
            later_.erase(later_.begin());
        }
        // -1 waits without limit when no reply is queued. Otherwise the wait is rounded up, so 0.4
        // ms left becomes 1 and the loop does not spin with zero time-outs until the reply is due.
        int timeoutMs = -1;
        if (!later_.empty())
            timeoutMs = std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                         later_.front().first - std::chrono::steady_clock::now())
                                                         .count()));
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The time-out means a queued reply is due; the top of the loop sends it.
        if (ready == 0) continue;
        if (fds[0].revents != 0) break;
        if (fds[1].revents & (POLLHUP | POLLERR)) {
            // The hang-up state makes poll return at once, so without this pause the loop would
            // keep a processor busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // no slave open: wait for one
            continue;
        }
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        if (const std::string echo = echo_.Of(std::string_view(buffer, static_cast<std::size_t>(n)));
            !echo.empty())
            Write(echo);
        // Frames read together follow one another: each after the one before was answered.
        auto arrived = std::chrono::steady_clock::now();
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read may bring several frames or part of one; what follows the last CR stays in
        // pending for the next read.
        for (std::size_t cr; (cr = pending.find('\r')) != std::string::npos;) {
            const std::string frame = pending.substr(0, cr + 1);
            pending.erase(0, cr + 1);
            Send(site_.Exchange(SimDevice::Bridge, frame), frame.size(), arrived);
            arrived = std::chrono::steady_clock::now();
        }
        if (pending.size() > 1024) { // no CR in sight: answer as the over-long frame it is
            Send(site_.Exchange(SimDevice::Bridge, pending), pending.size(), arrived);
            pending.clear();
        }
    }
}
