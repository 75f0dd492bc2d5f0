#pragma once
// The simulator's transports, each on its own thread until stopped: the emulator
// link (TCP, one request address per line), the IP relay pages (HTTP/1.1 GET) and
// the serial line (a pseudo-terminal). All of them go through SimSite::Exchange.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/FaultInjector.h"
#include "sim/SimSite.h"

struct ServerAnswer {
    bool complete = false; // a whole request was taken from the buffer
    SimOutcome outcome;    // what to send (or not) and after how long
    bool close = false;    // close the connection after sending
};

// Takes one complete request off the front of the connection's buffer, if there is one.
using RequestHandler = std::function<ServerAnswer(std::string& pending)>;

// A small TCP server: one thread polls the listener and every connection. It binds
// on construction (port 0 picks a free port) and serves until Stop().
class TcpServer {
public:
    TcpServer(const std::string& host, int port, RequestHandler handler);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;
    int Port() const { return port_; }
    void Stop();

private:
    void Run();

    RequestHandler handler_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

// Request handlers, exposed for tests of the parsing without sockets.
ServerAnswer EmulatorAnswer(SimSite& site, std::string& pending);
ServerAnswer HttpAnswer(SimSite& site, std::string& pending);

// The line's echo of what is written, in its form for every frame: a frame
// begins after a CR.
class LineEcho {
public:
    explicit LineEcho(EchoSpec echo = {}) : echo_(echo) {}
    std::string Of(std::string_view written);

private:
    EchoSpec echo_;
    bool frameStart_ = true;
    std::uint64_t frames_ = 0; // frames written, numbering a random damage
    std::string frame_;        // a whole-frame form's: the frame being written
    EarlierFrames earlier_;    // a late form's: those before, whose echo it brings
};

// Another master on the line: every period one of its frames, to a bus address
// none of ours answers, comes off the line as it is sent, whole.
struct LineChatter {
    int periodMs = 0; // 0: no other master
    int address = 7;
};
// The other master's n-th frame (counting from 0): reads and writes in turn.
std::string ChatterFrame(int address, std::uint64_t n);

// The serial line: the simulator holds the master side of a pseudo-terminal and
// answers every CR-terminated frame written to the slave side (the controller's
// frames and the meters'). With an echo, what is written comes back at once,
// ahead of the reply; with another master's chatter, its frames come between.
class SerialPty {
public:
    SerialPty(SimSite& site, bool pace, EchoSpec echo = {}, LineChatter chatter = {});
    ~SerialPty();
    SerialPty(const SerialPty&) = delete;
    SerialPty& operator=(const SerialPty&) = delete;
    const std::string& Path() const { return path_; }
    void Stop();

private:
    void Run();
    void Chatter();
    // Whole, between what the other thread writes.
    void Write(std::string_view bytes);
    // start: when the frame was read off the line.
    void Send(const SimOutcome& outcome, std::size_t frameLength, std::chrono::steady_clock::time_point start);

    SimSite& site_;
    bool pace_;
    LineEcho echo_;
    LineChatter chatter_;
    std::mutex writing_;
    std::mutex stopping_;
    std::condition_variable stop_;
    bool stopped_ = false;
    std::thread chatterThread_;
    int master_ = -1;
    int heldSlave_ = -1; // keeps the line open between clients
    int wake_[2] = {-1, -1};
    std::string path_;
    std::thread thread_;
    // Overtaken late replies still to go, when they are due.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> later_;
};
