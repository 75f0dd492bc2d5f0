// The rows of the link's policy: serial, the IP relay and the emulator (see
// LinkPolicy.h). The figures are the link's own; the bench measures a
// transaction against their floor.

#include "link/LinkPolicy.h"

#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkTransports.h"
#include "platform/io/Clock.h"
#include "state/Settings.h"

namespace {

// The serial line: ten tries for a device not yet on line, four for the
// controller on line and for the main window's polling, which waits once more.
Attempts SerialAttempts(const FrameSituation& f) {
    if (f.mainPolling) return {4, f.directController ? 30 : 50};
    if (f.directController && f.onLine) return {4, 25};
    return {10, 64};
}

int SerialWait(const FrameSituation& f) {
    return f.mainPolling ? f.best : 0;
}

// Closes and reopens the port.
void ReopenSerialPort() {
    Sleep(50);
    OpenCommPort(g_portName, 0);
    Sleep(100);
    OpenCommPort(g_portName, 1);
    Sleep(50);
}

Attempts IpAttempts(const FrameSituation&) {
    return {4, 64};
}

// Longer for a device behind the gateway; the gateway's own database in between.
int IpWait(const FrameSituation& f) {
    if (f.gatewayDatabase) return f.best + 10;
    return f.directController ? f.best : f.best + 30;
}

// An IP link is given a moment.
void WaitForIp() {
    Sleep(100);
}

Attempts EmulatorAttempts(const FrameSituation&) {
    return {5, 10};
}

// IP and emulator links have no port of the program's to open or close.
int NoPort(const std::string&, int) {
    return 0;
}

const LinkPolicy kPolicies[] = {
    {.kind = LinkKind::Serial,
     .name = "serial",
     .attempts = SerialAttempts,
     .linkWait = SerialWait,
     .afterRefusalMs = 0,
     .recover = ReopenSerialPort,
     .serialPort = true,
     .emulator = false,
     .bareWriteAcks = true,
     .transport = {.exchange = SerialLineExchange,
                   .port = SerialPortOpenClose,
                   .ipRoute = &kGatewayRelayRoute,
                   .fixedBest = 0,
                   .leastBest = 0}},
    {.kind = LinkKind::IpRelay,
     .name = "IP relay",
     .attempts = IpAttempts,
     .linkWait = IpWait,
     .afterRefusalMs = 500,
     .recover = WaitForIp,
     .serialPort = false,
     .emulator = false,
     .bareWriteAcks = true,
     .transport = {.exchange = GatewayRelayExchange,
                   .port = NoPort,
                   .ipRoute = &kGatewayRelayRoute,
                   .fixedBest = 10,
                   .leastBest = 0}},
    {.kind = LinkKind::Emulator,
     .name = "emulator",
     .attempts = EmulatorAttempts,
     .linkWait = IpWait,
     .afterRefusalMs = 25,
     .recover = WaitForIp,
     .serialPort = false,
     .emulator = true,
     .bareWriteAcks = false,
     .transport = {.exchange = EmulatorIpExchange,
                   .port = NoPort,
                   .ipRoute = &kEmulatorRoute,
                   .fixedBest = 10,
                   .leastBest = 10}},
    {.kind = LinkKind::EmulatorOnSerial,
     .name = "emulator, serial port still in use",
     .attempts = EmulatorAttempts,
     .linkWait = SerialWait,
     .afterRefusalMs = 0,
     .recover = ReopenSerialPort,
     .serialPort = true,
     .emulator = true,
     .bareWriteAcks = false,
     .transport = {.exchange = EmulatorLineExchange,
                   .port = NoPort,
                   .ipRoute = &kEmulatorRoute,
                   .fixedBest = 0,
                   .leastBest = 10}},
};

} // namespace

std::span<const LinkPolicy> LinkPolicies() {
    return kPolicies;
}

LinkKind LinkKindNow() {
    if (g_useIp) return g_emulatorMode ? LinkKind::Emulator : LinkKind::IpRelay;
    return g_emulatorMode ? LinkKind::EmulatorOnSerial : LinkKind::Serial;
}

const LinkPolicy& LinkPolicyOf(LinkKind kind) {
    for (const LinkPolicy& policy : kPolicies)
        if (policy.kind == kind) return policy;
    return kPolicies[0];
}
