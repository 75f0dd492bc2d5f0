#include "platform/io/PacedWaits.h"

#include <chrono>
#include <thread>

bool ProcessClockIsReal() {
    return dynamic_cast<RealClock*>(&ProcessClock()) != nullptr;
}

void SleepUntil(std::int64_t dueMs) {
    if (ProcessClockIsReal()) { // the real clock counts steady_clock milliseconds
        std::this_thread::sleep_until(
            std::chrono::steady_clock::time_point(std::chrono::milliseconds(dueMs)));
        return;
    }
    const std::int64_t left = dueMs - MonotonicMs();
    if (left > 0) Sleep(static_cast<int>(left));
}

PacedWaits& ThreadPace() {
    thread_local PacedWaits pace;
    return pace;
}
