// meter_bench: Kwatrix's gauges poll (six transactions: the instantaneous block's
// sub-blocks 0..4 and the tariff point) against tq8sim's Pw31 over a
// pseudo-terminal paced at 9600 baud (real clock), at the direct address 255 and
// at a bus address, beside its floor: the same poll on the tests' simulated line,
// paced alike, on a virtual clock, where only the meter link's own waits and the
// wire time count. Then the CPU Kwatrix uses while it idles with the IP link
// thread started.
//
//   meter_bench [--polls N] [--idle SECONDS]

#include <stdlib.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchCpu.h"
#include "bench/BenchFolder.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "sim/SimServer.h"
#include "tests/support/SimLine.h"

namespace {

using namespace kwatrix;
using Steady = std::chrono::steady_clock;
constexpr int kBusAddress = 5;

// One gauges poll; false when a transaction failed.
bool Poll(int address) {
    bool good = true;
    std::string reply;
    for (int sub = 0; sub <= 4; ++sub)
        good = SendAndWait(ReadBlockFrame(address, kTableInstant, sub), reply) == 0 && good;
    float tariff = 0;
    return ReadPoint(address, kPointFloat, kPw31Tariff, tariff) == 0 && good;
}

void Reset(int address) {
    StopIpLinkThread();
    ForgetCommPort();
    ResetKwatrixState();
    g_busAddress = address;
}

// Milliseconds a poll takes on the simulated line, on a virtual clock.
double FloorMs(int address, int polls) {
    ManualClock virtualClock;
    ScopedClock installed(virtualClock);
    SimLine line(MakeSiteConfig(), {.pace = true});
    line.Site().AddPowerMeter({.busAddress = 1, .direct = true});
    line.Site().AddPowerMeter({.busAddress = kBusAddress});
    const SerialPortFactory previous = SetSerialPortFactory([&line] { return line.MakePort(); });
    Reset(address);
    Poll(address); // the port opened
    const std::int64_t start = MonotonicMs();
    for (int i = 0; i < polls; ++i)
        Poll(address);
    const double floor = static_cast<double>(MonotonicMs() - start) / polls;
    ForgetCommPort();
    SetSerialPortFactory(previous);
    return floor;
}

double RealMs(int address, int polls, int& failures) {
    Reset(address);
    Poll(address);
    const auto start = Steady::now();
    for (int i = 0; i < polls; ++i)
        failures += Poll(address) ? 0 : 1;
    const double ms = ElapsedMs(Steady::now() - start) / polls;
    OpenCommPort(g_portName, 0);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    int polls = 20;
    int idleSeconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--polls" && i + 1 < argc) polls = std::atoi(argv[++i]);
        if (option == "--idle" && i + 1 < argc) idleSeconds = std::atoi(argv[++i]);
    }
    // Kwatrix writes its logs and settings into its current folder: this run's own.
    const std::string folder = PrivateBenchFolder("meter_bench");
    std::filesystem::current_path(folder);

    SimServer sim;
    sim.Site().AddPowerMeter({.busAddress = 1, .direct = true});
    sim.Site().AddPowerMeter({.busAddress = kBusAddress});
    TransportOptions transports;
    transports.emulator = false;
    transports.serial = true;
    transports.pace = true;
    sim.Start(transports);
    ::setenv("CELMORA_COM2", sim.SerialPath().c_str(), 1);

    std::printf("Gauges poll (6 transactions), %d polls each, tq8sim paced at 9600 baud on a pseudo-terminal:\n",
                polls);
    for (int address : {255, kBusAddress}) {
        const double floor = FloorMs(address, polls);
        int failures = 0;
        const double real = RealMs(address, polls, failures);
        std::printf("  address %3d: %7.1f ms a poll, floor %7.1f ms, ratio %.3f (%d failed)\n", address, real, floor,
                    real / floor, failures);
    }

    Reset(255);
    g_useIp = 1;
    g_ipAddressText = Format("127.0.0.1:%d", sim.HttpPort());
    g_ipRequestFrame = ">01FA7\r";
    StartIpLinkThread();
    std::string reply;
    const bool answered = SendAndWait(">nnFcc\r", reply) == 0;
    const double percent = IdleCpuPercent(idleSeconds);
    std::printf("Idle with the IP link thread started (%s): %.3f %% of a core over %d s\n",
                answered ? "its first exchange answered" : "NO ANSWER", percent, idleSeconds);
    StopIpLinkThread();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
