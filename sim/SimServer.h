#pragma once
// One simulated site served over the chosen transports, in-process: what tests start
// and what the tq8sim command runs.

#include <memory>
#include <string>

#include "sim/SimSite.h"
#include "sim/Transports.h"

struct TransportOptions {
    std::string host = "127.0.0.1";
    bool emulator = true;
    int emulatorPort = 0; // 0 picks a free port
    bool http = true;
    int httpPort = 0;
    bool serial = false;
    bool pace = false; // serial replies at the speed of 9600 baud
    EchoSpec echo{};     // how the serial line brings every frame back, if it does
    LineChatter chatter{}; // another master's frames on the serial line
};

class SimServer {
public:
    explicit SimServer(const SiteConfig& config = MakeSiteConfig());
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Starts the transports; throws std::system_error when one cannot be set up
    // (the ones already started are stopped again).
    void Start(const TransportOptions& options);
    void Stop();

    SimSite& Site() { return site_; }
    int EmulatorPort() const { return emulator_ ? emulator_->Port() : 0; }
    int HttpPort() const { return http_ ? http_->Port() : 0; }
    std::string SerialPath() const { return serial_ ? serial_->Path() : std::string(); }

private:
    SimSite site_;
    std::unique_ptr<TcpServer> emulator_;
    std::unique_ptr<TcpServer> http_;
    std::unique_ptr<SerialPty> serial_;
};
