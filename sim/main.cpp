// tq8sim: serves one simulated controller and gateway database until stopped.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "sim/SimOptions.h"

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tq8sim: %s\n%s", error.c_str(), SimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimServer server(MakeSiteConfig(options.controller));
    try {
        server.Start(options.transports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tq8sim: %s\n", e.what());
        return 1;
    }
    const std::string& host = options.transports.host;
    if (server.EmulatorPort() != 0) std::printf("emulator %s:%d\n", host.c_str(), server.EmulatorPort());
    if (server.HttpPort() != 0) std::printf("http %s:%d\n", host.c_str(), server.HttpPort());
    if (!server.SerialPath().empty()) std::printf("serial %s\n", server.SerialPath().c_str());
    std::printf("ready\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    std::printf("stopped\n");
    return 0;
}
