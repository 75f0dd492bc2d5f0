#pragma once
// How late the program's waits end, counted per kind of wait when the environment
// names a file in CELMORA_WAIT_STATS; the counts are written there when the process
// ends, with the time its threads spent runnable but waiting for a processor (the
// scheduler's share of the lateness). The benches read it to tell, under load, the
// program's own lateness from the machine's. Unasked, a wait pays one relaxed load.

#include <cstdint>
#include <string>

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
// Counts from now on, as if CELMORA_WAIT_STATS named `file` (a bench in the
// process; an empty name keeps the counts in the process only).
void AskForWaitStats(const std::string& file);
// A wait due at dueMs on the monotonic clock has just ended.
void NoteWaitEnd(WaitKind kind, std::int64_t dueMs);
// The same for a deadline in SteadyNs() nanoseconds.
void NoteWaitEndNs(WaitKind kind, std::int64_t dueNs);
// A thread woke for what another did at eventNs (SteadyNs): how long after it.
void NoteWakeAfter(WaitKind kind, std::int64_t eventNs);
// Keeps the calling thread's time spent runnable but not running, so far.
void NoteThreadRunDelay();

// The line's own part of an exchange: from the frame's sending to its reply's
// arrival (SteadyNs both), what a floor counts of the line; written to the file
// as "line", and readable in the process.
void NoteLineTime(std::int64_t sentNs, std::int64_t arrivedNs);
struct LineTimes {
    long replies = 0;
    double totalMs = 0;
};
LineTimes LineTimesSoFar();
// A transaction took this long, from its call to its result (written as
// "transactions": their count and total time, in ms).
void NoteTransactionTime(std::int64_t ns);
