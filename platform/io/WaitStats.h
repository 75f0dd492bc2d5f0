#pragma once
// How late the program's waits end, counted per kind of wait when the environment
// names a file in CELMORA_WAIT_STATS; the counts are written there when the process
// ends, with the time its threads spent runnable but waiting for a processor (the
// scheduler's share of the lateness). The benches read it to tell, under load, the
// program's own lateness from the machine's. Unasked, a wait pays one relaxed load.

#include <cstdint>

enum class WaitKind {
    Other,
    BeforeFrame,   // the waits of a transaction before its frame goes out
    ReplyLook,     // the latest moment a reply is looked for, or its readiness
    LinkTake,      // the link thread taking a post
    LinkPace,      // the link thread's waits after the reply
    ReplyHandOver, // the caller taking the link thread's reply
    Count
};

// The steady clock in nanoseconds (CLOCK_MONOTONIC, as MonotonicMs on the real clock).
std::int64_t SteadyNs();
bool WaitStatsWanted();
// A wait due at dueMs on the monotonic clock has just ended.
void NoteWaitEnd(WaitKind kind, std::int64_t dueMs);
// A thread woke for what another did at eventNs (SteadyNs): how long after it.
void NoteWakeAfter(WaitKind kind, std::int64_t eventNs);
// Keeps the calling thread's time spent runnable but not running, so far.
void NoteThreadRunDelay();
