#pragma once
// The state of the device link: the serial port flags, the transaction routine's
// flags and counters, the delays of one exchange, the IP hand-over and the log
// counters. The link owns all of it; the rest of the program reads it and sets
// the few flags with which a dialog changes the next transactions. Values the IP
// link thread also touches are atomics; the two hand-over texts are guarded by
// g_ipHandOverMutex.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// --- serial port ---
inline int g_CommDeviceOpen = 0;        // the serial port is open
inline int g_deviceOpenedAndOnLine = 0; // 0 closed or not answering, 1 opened, 2 opened and answering
inline int g_rxCharWarningShown = 0;    // the receive-event failure was shown once in this run

// --- flags with which a dialog changes the next transactions ---
inline int commFail = 0;           // a serial transaction failed for good: serial transactions fail at once
inline int g_ignoreCommErrors = 0; // a final failure becomes "A\r" and result 0
inline int g_resetRequested = 0;   // the next failed try ends with "NFF-RESET_REQUEST_SENT\r"
inline int g_extraWriteDelay = 0;  // one-shot: the next serial write waits 500 ms more

// --- transaction routine ---
inline int g_reentryLock = 0;           // a transaction is running
inline int g_pinnedAddress = 0;         // every frame goes here (0: the first transaction's address)
inline int g_deviceAddressOverride = 0; // a ScopedDeviceAddress is active: frames go here instead
inline int g_reentryCount = 0;          // refused nested transactions in close succession
inline int g_reentryAsked = 0;          // the collision question was shown
inline int g_reentryQuestionOn = 1;     // the collision question is enabled
inline int g_retryDialogShown = 0;      // the retry dialog was shown since the last accepted reply
inline int g_lastTransactionGood = 0;   // the previous transaction ended with an accepted reply
inline int g_retryDialogCount = 0;      // retry dialogs shown in this run
inline int g_retryDialogsOpen = 0;      // retry dialogs open at this moment (nesting)
inline int g_cliFailCount = 0;          // failed transactions of a command-line run since the last "A"
inline int g_cliRetryCount = 0;         // failed tries of a command-line run since the last "A"
inline int g_statusPercent = 0;         // the last percentage 1..100 given to ReportStatus

// Five counters shown by the status line and cleared by the statistics dialog.
struct CommStats {
    int transactions = 0;
    int accepted = 0;      // replies accepted
    int noReply = 0;       // tries without any reply
    int rejected = 0;      // replies rejected by the reply check
    int n00Recoveries = 0; // "N00" replies answered with a resynchronisation
};
inline CommStats g_commStats;

// --- log counters ---
inline std::atomic<int> n2seq{0};                  // transaction counter printed in every link log
inline int g_logSequence = 0;                      // entry counter printed as "sequence=[%05d]"
inline int okCnt = 0;                              // accepted replies
inline int errCnt = 0;                             // error-log entries
inline int chkCnt = 0;                             // recoveries between tries
inline int n00Cnt = 0;                             // "N00" replies
inline int impl_N2err = 0;                         // tries without reply
inline std::atomic<int> g_ipDebugLine{0};          // line counter of the IP debug log
inline std::atomic<int> g_ipDebugHeaderWritten{0}; // the IP debug log's first line of the run is out

// --- delays of one exchange ---
inline std::atomic<int> best{50};           // base delay in ms before each frame
inline std::atomic<int> g_ipPostDelay{15};  // delay in ms before an IP frame is posted
inline std::atomic<int> g_ipPostDelayB{50}; // second IP delay, only written to the IP debug log
inline int g_rxTimeout = 30;                // the receive time-out shown in the retry dialog and logs
inline int g_ipExchangeBusy = 0;            // an IP exchange waits for its reply

// --- IP hand-over with the IP link thread ---
// States: 0 frame posted, 1 taken by the thread, 2 request sent, 3 reply ready.
inline std::atomic<int> g_ipExchangeState{3};
inline std::mutex g_ipHandOverMutex;                // guards the two texts and the post record
inline std::condition_variable g_ipHandOverChanged; // a post was made or a reply is ready
inline std::string g_ipRequestFrame;                // the finished frame to send
inline std::string g_ipReplyText;                   // the reply (without CR) or a local failure text
inline std::atomic<unsigned> g_ipPostTag{0};        // tag of the current post; a reply for another is stale
inline std::atomic<std::uint16_t> gIP_sequenceIDnr{0}; // message id of the IP relay
inline std::atomic<int> g_ipThreadCount{0};            // starts of the IP link thread; only the first runs
// Cleared by the thread's waiting loop, counted up by the main timer.
inline std::atomic<int> g_ipThreadIdleTicks{5};

// --- IP link thread (written only by the thread) ---
inline std::string g_ipRequestUrl;       // the address the thread opens
inline std::string g_ipLastHost;         // host text of the previous request
inline int g_firstIpRequest = 1;         // the next request is the first of the run
inline int g_emulatorConnected = 0;      // the emulator connection is established
inline int g_emulatorOfferCountdown = 0; // while above 0 a failed send does not offer to start the emulator
inline std::atomic<int> g_emulatorPort{4242}; // the emulator's TCP port on 127.0.0.1

// Puts every value above back to its initial state, closes the serial port and
// stops the IP link thread: for tests, before and after each one.
void ResetLinkStateForTest();
