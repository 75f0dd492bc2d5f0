/*
 * Ties one simulated site to its transports. The TCP servers hand their connections' pending bytes
 * to an answer function along with the site, while the serial line is given the site itself.
 */
#include "sim/SimServer.h"

SimServer::SimServer(const SiteConfig& config) : site_(config) {}

SimServer::~SimServer() {
    Stop();
}

void SimServer::Start(const TransportOptions& options) {
    try {
        if (options.emulator)
            emulator_ =
                std::make_unique<TcpServer>(options.host, options.emulatorPort, [this](std::string& pending) {
                    return EmulatorAnswer(site_, pending);
                });
        if (options.http)
            http_ = std::make_unique<TcpServer>(options.host, options.httpPort, [this](std::string& pending) {
                return HttpAnswer(site_, pending);
            });
        if (options.serial) serial_ = std::make_unique<SerialPty>(site_, options.pace, options.echo, options.chatter);
    } catch (...) {
        Stop();
        throw;
    }
}

void SimServer::Stop() {
    // Destroying a transport joins its threads, so none still uses site_ afterwards.
    emulator_.reset();
    http_.reset();
    serial_.reset();
}
