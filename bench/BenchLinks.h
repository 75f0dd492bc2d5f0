#pragma once
// The links the benchmarks measure, each against a tq8sim server started by the
// caller: the serial link on its pseudo-terminal, and the emulator link on its
// TCP line with the start-up post done, each calibrated as the connect routine
// calibrates it.

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "link/CommIO.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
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

// Posts a frame without waiting in the exchange, as the main window does at
// start-up, and waits until the thread has dealt with it.
inline void PostAndWait() {
    PostIpRequest(">FFFD2\r");
    StartIpLinkThread(); // only the first start runs
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_ipExchangeState != 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

inline void UseEmulatorLink(SimServer& server) {
    ResetLinkStateForTest();
    g_useIp = 1;
    g_emulatorMode = 1;
    g_emulatorPort = server.EmulatorPort();
    g_ipAddressText = "SEM1";
    PostAndWait(); // the start-up post: it takes the run's first request
    CalibrateLinkDelay();
}
