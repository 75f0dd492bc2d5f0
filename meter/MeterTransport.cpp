// The rows of the meter link's transport: the serial port and the HTTP bridge
// (see MeterTransport.h).

#include "meter/MeterTransport.h"

#include "meter/KwatrixState.h"
#include "meter/MeterPort.h"
#include "platform/io/Clock.h"

namespace kwatrix {

namespace {

// The port closed and opened again.
void ReopenSerialPort() {
    Sleep(50);
    OpenCommPort(g_portName, 0);
    Sleep(100);
    OpenCommPort(g_portName, 1);
    Sleep(50);
}

// The bridge has no port of ours: a try without reply needs nothing more.
void NothingToRecover() {}

// The bridge is given half a second after a bad reply.
void WaitForBridge() {
    Sleep(500);
}

const MeterTransport kTransports[] = {
    {.kind = MeterLinkKind::Serial,
     .name = "serial",
     .exchange = SerialLineExchange,
     .tries = 10,
     .prepareMs = 0,
     .beforeEachTryMs = 0,
     .serialPort = true,
     .afterNoReply = ReopenSerialPort,
     .afterBadReply = ReopenSerialPort,
     .afterRetryMs = 0,
     .instantFirstPollMs = 250,
     .instantPollMs = 1000},
    {.kind = MeterLinkKind::IpBridge,
     .name = "IP bridge",
     .exchange = IpBridgeExchange,
     .tries = 2,
     .prepareMs = 100,
     .beforeEachTryMs = 50,
     .serialPort = false,
     .afterNoReply = NothingToRecover,
     .afterBadReply = WaitForBridge,
     .afterRetryMs = 100,
     .instantFirstPollMs = 1000,
     .instantPollMs = 3000},
};

} // namespace

MeterLinkKind MeterLinkKindNow() {
    return g_useIp ? MeterLinkKind::IpBridge : MeterLinkKind::Serial;
}

const MeterTransport& MeterTransportOf(MeterLinkKind kind) {
    for (const MeterTransport& transport : kTransports)
        if (transport.kind == kind) return transport;
    return kTransports[0];
}

} // namespace kwatrix
