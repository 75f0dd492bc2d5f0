// tq8sim: serves one simulated controller and gateway database until stopped.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimMeters.h"
#include "sim/SimOptions.h"

namespace {

// A stop signal, whichever thread takes it, only writes to this pipe; main waits on it.
int g_stopPipe[2] = {-1, -1};

// write is async-signal-safe, which is why the handler calls nothing heavier. errno is put back
// because the signal may land between a failed call and the interrupted thread's look at its
// errno.
void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &byte, 1);
    errno = saved;
}

// The pipe has to exist before either handler is installed, or a signal in between would write to
// descriptor -1. On false, errno still holds the cause for the perror in main.
bool InstallStopHandlers() {
    if (::pipe2(g_stopPipe, O_CLOEXEC) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void WaitForStopSignal() {
    char byte;
    // Blocks until the handler has written a byte. The handlers are installed without SA_RESTART,
    // so a signal taken by this very thread ends read with EINTR, and the retry then finds the
    // byte. A signal that came before this call is not lost either, since its byte waits in the
    // pipe.
    while (::read(g_stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    // Exit code 2 stands for bad options or an unusable PLC file, 1 for a failure to set up
    // signals or start the server.
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tq8sim: %s\n%s", error.c_str(), SimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }

    if (!InstallStopHandlers()) {
        std::perror("tq8sim: signal handlers");
        return 1;
    }

    SimServer server(MakeSiteConfig(options.controller));
    if (options.logFrames)
        server.Site().SetFrameObserver([](SimDevice device, std::string_view frame) {
            // Shows the frame up to its first carriage return. Without one, find gives npos and
            // substr keeps the whole frame. The precision in the format is needed because a
            // string_view need not end in a null.
            const std::string_view shown = frame.substr(0, frame.find('\r'));
            std::printf("frame %s %.*s\n", SimDeviceName(device), static_cast<int>(shown.size()), shown.data());
            // stdout is fully buffered when it is a pipe or file, so without the flush a reader
            // would get the lines late.
            std::fflush(stdout);
        });
    if (options.meters) AddSiteMeters(server.Site());
    for (const PowerMeterConfig& meter : options.powerMeters)
        server.Site().AddPowerMeter(meter);
    if (options.logWrites)
        server.Site().SetWriteObserver([](SimDevice device, const WriteRecord& write) {
            std::printf("%s\n", WriteTraceLine(device, write).c_str());
            std::fflush(stdout);
        });
    // Everything the options preset goes in before Start, so it is in place when the transports
    // open. The result tells main whether each PLC file loaded; the first bad one ends the walk.
    const bool loaded = server.Site().With([&options](SimSite& site) {
        for (const SimPointPreset& preset : options.points)
            site.Device(SimDevice::Bridge).Point(preset.type, preset.number).value = preset.value;
        for (const auto& [address, online] : options.fieldDevices)
            site.Device(SimDevice::Bridge).FieldBus().AddDevice(address, online);
        for (const SimFieldValue& f : options.fieldValues)
            site.Device(SimDevice::Bridge).FieldBus().SetObject(f.address, f.code, f.number, f.value);
        for (const FaultRule& rule : options.faults)
            site.Faults().Add(rule);
        SimPlcStore& plc = site.Device(SimDevice::Bridge).Plc();
        plc.writeReply = options.plcWriteReply;
        plc.refusedBlocks = options.plcRefusedBlocks;
        plc.wrongResultTypeOfBlock1 = options.plcWrongResultType;
        for (const auto& [number, path] : options.plcLoads) {
            std::ifstream file(path, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            // A path that cannot be opened leaves file failed, and the loader is not called. An
            // empty file sets the fail bit on text only, so the loader gets an empty string and
            // decides.
            if (!file || !LoadSimPlcProgram(plc, number, text.str())) {
                std::fprintf(stderr, "tq8sim: %s is no PLC program section file\n", path.c_str());
                return false;
            }
        }
        return true;
    });
    if (!loaded) return 2;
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
    // Comes after the address lines, so whoever waits for "ready" has already read where to
    // connect.
    std::printf("ready\n");
    std::fflush(stdout);

    WaitForStopSignal();
    server.Stop();
    for (const auto& dump : options.plcDumps) {
        const int plc = dump.first;
        const std::string& path = dump.second;
        const std::string text = server.Site().With(
            [plc](SimSite& site) { return DumpSimPlcProgram(site.Device(SimDevice::Bridge).Plc(), plc); });
        std::ofstream file(path, std::ios::binary);
        file << text;
        // A dump that fails is only reported: the remaining dumps still run and the exit code
        // stays 0.
        if (!file) std::fprintf(stderr, "tq8sim: cannot write %s\n", path.c_str());
    }
    std::printf("stopped\n");
    return 0;
}
