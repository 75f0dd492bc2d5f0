#pragma once
// Helpers of the link tests: a clock that runs faster than real time for the
// tests that need a real thread or socket, and frames finished the way
// SendAndWait finishes them.

#include <chrono>
#include <string>
#include <thread>

#include "link/Frame.h"
#include "link/IpLink.h"
#include "platform/io/Clock.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/SimLink.h"

// Real time, sped up: waits of the link take 1/factor of their length, so a test
// with a real thread and real sockets keeps the link's timing relations (a 3 s
// wait still outlasts 2.8 s of reply windows) without waiting for them.
class FastClock final : public Clock {
public:
    explicit FastClock(int factor) : factor_(factor), start_(std::chrono::steady_clock::now()) {}
    LocalTime Now() override { return real_.Now(); }
    std::int64_t MonotonicMs() override {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * factor_ / 1000;
    }
    void Sleep(int milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(1000LL * milliseconds / factor_));
    }

private:
    RealClock real_;
    int factor_;
    std::chrono::steady_clock::time_point start_;
};

// A template finished for the current bus address.
inline std::string Finished(std::string frame) {
    SetFrameChecksum(frame);
    return frame;
}

// What the main window does at start-up: post a frame and start the IP link
// thread. The first request of a run fetches the protected page in its place and
// its answer is logged, not handed over. True once the page was fetched (within
// 5 s of real time, scaled); `link` keeps the logs.
inline bool StartIpLinkPastProtectedPage(const SimLink& link) {
    PostIpRequest(Finished(">nnFcc\r"));
    StartIpLinkThread();
    const char* log = g_emulatorMode ? "IP-Emulator.LOG" : "IP-Opto_bridge.LOG";
    const auto fetched = [&] { return link.Log(log).find("/protect/index.htm'") != std::string::npos; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(5000));
    while (!fetched() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fetched();
}
