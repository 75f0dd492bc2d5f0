#pragma once
// The links the benchmarks measure, each against a tq8sim server started by the
// caller: the serial link on its pseudo-terminal, and the emulator link on its
// TCP line with its first request done, each calibrated as the connect routine
// calibrates it.

#include <stdlib.h>

#include <string>

#include "link/CommIO.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "sim/SimServer.h"
#include "state/Settings.h"

inline void UseSerialLink(SimServer& server) {
    ResetLinkStateForTest();
    ::setenv("CELMORA_COM1", server.SerialPath().c_str(), 1);
    g_portName = "COM1";
    g_useIp = 0;
    g_emulatorMode = 0;
    g_busAddress = 255;
    CalibrateLinkDelay();
}

// The first request to a host fetches the protected page in the frame's place:
// the first transaction takes it (its first try runs out of its reply windows),
// as the main window's first identification does.
inline void FirstTransaction() {
    StartIpLinkThread(); // only the first start runs
    std::string reply;
    SendAndWait(">aa150502cc\r", reply);
}

inline void UseEmulatorLink(SimServer& server) {
    ResetLinkStateForTest();
    g_useIp = 1;
    g_emulatorMode = 1;
    g_emulatorPort = server.EmulatorPort();
    g_ipAddressText = "SEM1";
    FirstTransaction();
    CalibrateLinkDelay();
}
