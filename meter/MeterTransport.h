#pragma once
// The meter link's transport per link kind, one row each: how a frame goes out
// and its reply comes back, how many tries a transaction has and its waits, how
// the link recovers after a failed try, and whether frames use the serial port
// (opened on demand, its fail latch kept). CommIO and SendAndWait read the row
// of the link in use and never ask which kind of link it is.
//
// Adding a link kind: give it an enumerator and a row in kTransports
// (MeterTransport.cpp), written from its own operations, and let
// MeterTransportNow name it from the connection settings.

#include <string>

namespace kwatrix {

enum class MeterLinkKind {
    Serial,   // RS-485 or the meter's USB port
    IpBridge, // the gateway's HTTP bridge page, through the IP link thread
};

struct MeterTransport {
    MeterLinkKind kind;
    const char* name;
    // One finished frame out and its reply back, as CommIO promises: 0, or 4
    // when nothing came back.
    int (*exchange)(const std::string& frame, std::string& reply);
    int tries;               // of a first series; a series after Retry has one less
    int prepareMs;           // before the first try, after the wait every link makes
    int beforeEachTryMs;     // before every try, ahead of the wait of a repeated try
    bool serialPort;         // frames go through the serial port: opened on demand, its fail latch kept
    void (*afterNoReply)();  // a try without reply that follows a failed one
    void (*afterBadReply)(); // a reply refused or malformed
    int afterRetryMs;        // once the user chose Retry
    // The instantaneous values' poll: its first tick, and the wait after each poll.
    int instantFirstPollMs;
    int instantPollMs;
};

// From g_useIp, read at each use: the IP link thread may clear it.
MeterLinkKind MeterLinkKindNow();
const MeterTransport& MeterTransportOf(MeterLinkKind kind);
inline const MeterTransport& MeterTransportNow() {
    return MeterTransportOf(MeterLinkKindNow());
}

// The exchanges the rows name (CommIO.cpp).
int SerialLineExchange(const std::string& frame, std::string& reply);
int IpBridgeExchange(const std::string& frame, std::string& reply);

} // namespace kwatrix
