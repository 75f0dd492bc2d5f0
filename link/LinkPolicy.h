#pragma once
// The link's policy per link kind, one row each: how many tries a frame gets and
// the reply window of its first try, the link's own wait before a frame, the
// wait after a refused reply, how the link recovers after a failed try, and
// whether the emulator's log traces the exchange; and the link's transport: how
// a frame goes out and its reply comes back, how its port is opened and closed,
// and how the delay between frames is found. SendAndWait, CommIO and the port
// routine read the row of the link in use and never ask which kind of link it is.
//
// Adding a link kind: give it an enumerator and a row in kPolicies
// (LinkPolicy.cpp), written from the link's own operations (its attempts, its
// wait, its recovery, its transport), and let LinkKindNow name it from the
// connection settings.

#include <span>
#include <cstdint>
#include <string>

struct IpRoute; // link/IpLink.h

enum class LinkKind {
    Serial,
    IpRelay,
    Emulator,
    // The emulator is chosen while frames still go out through the serial port:
    // the emulator box is ticked and the connection settings have not yet put
    // the link on IP (the connect routine calibrates the delay in between).
    EmulatorOnSerial,
};

// What a frame's policy depends on besides the link kind.
struct FrameSituation {
    int best = 0;                  // the calibrated delay between frames, in ms
    bool directController = false; // addressed to 255, the controller on the link
    bool onLine = false;           // the device answered the last transaction
    bool mainPolling = false;      // the main window polls in the background
    bool gatewayDatabase = false;  // the gateway's own database is addressed
};

struct Attempts {
    int tries = 0;
    int windowMs = 0; // g_rxTimeout of the first try; each further try adds 10
};

// How frames travel on a link kind.
struct LinkTransport {
    // One finished frame out and its reply back, as CommIO promises: 0, or 4
    // when nothing came back. slaveDelay: the wait a device behind a slave
    // address adds before its reply (serial lines only). endMs: when the
    // exchange ended, if it knows that better than the caller's now.
    int (*exchange)(std::string& frame, std::string& reply, int slaveDelay, std::int64_t& endMs);
    // Opens (1) or closes (0) the link's port, as OpenCommPort promises: 0 or 6.
    int (*port)(const std::string& portName, int open);
    // Where a frame posted to the IP link thread goes. The serial rows name the
    // route of the IP link they stand beside.
    const IpRoute* ipRoute;
    // The delay between frames (`best`): fixed on this link, in ms, or 0 when
    // CalibrateLinkDelay measures it; and the least a measurement may give.
    int fixedBest;
    int leastBest;
};

struct LinkPolicy {
    LinkKind kind;
    const char* name;
    Attempts (*attempts)(const FrameSituation&);
    int (*linkWait)(const FrameSituation&); // ms, after the waits every link makes
    int afterRefusalMs;                     // before the recovery from a refused reply
    void (*recover)();                      // after a failed try
    bool serialPort;                        // frames go through the serial port, opened on demand
    bool emulator;                          // the device is the emulator: its log traces the exchange
    // The device acknowledges every write bare, so that an "A" with data to a
    // write is no acknowledgement (FrameWantsBareAck); the emulator answers a
    // logic block's write with the block's data.
    bool bareWriteAcks;
    LinkTransport transport;
};

std::span<const LinkPolicy> LinkPolicies();
// From g_useIp and g_emulatorMode; read at each use, since a message handled
// while an exchange waits may change them.
LinkKind LinkKindNow();
const LinkPolicy& LinkPolicyOf(LinkKind kind);
inline const LinkPolicy& LinkPolicyNow() {
    return LinkPolicyOf(LinkKindNow());
}
