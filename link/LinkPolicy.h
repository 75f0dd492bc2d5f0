#pragma once
// The link's policy per link kind, one row each: how many tries a frame gets and
// the reply window of its first try, the link's own wait before a frame, the
// wait after a refused reply, how the link recovers after a failed try, and
// whether the emulator's log traces the exchange. SendAndWait reads the row of
// the link in use and never asks which kind of link it is.
//
// Adding a link kind: give it an enumerator and a row in kPolicies
// (LinkPolicy.cpp), written from the link's own operations (its attempts, its
// wait, its recovery), and let LinkKindNow name it from the connection settings.

#include <span>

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

struct LinkPolicy {
    LinkKind kind;
    const char* name;
    Attempts (*attempts)(const FrameSituation&);
    int (*linkWait)(const FrameSituation&); // ms, after the waits every link makes
    int afterRefusalMs;                     // before the recovery from a refused reply
    void (*recover)();                      // after a failed try
    bool serialPort;                        // frames go through the serial port, opened on demand
    bool emulator;                          // the device is the emulator: its log traces the exchange
};

std::span<const LinkPolicy> LinkPolicies();
// From g_useIp and g_emulatorMode; read at each use, since a message handled
// while an exchange waits may change them.
LinkKind LinkKindNow();
const LinkPolicy& LinkPolicyOf(LinkKind kind);
inline const LinkPolicy& LinkPolicyNow() {
    return LinkPolicyOf(LinkKindNow());
}
