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

#include "link/Frame.h"
#include "platform/io/ResettableAtomic.h"

// Five counters shown by the status line and cleared by the statistics dialog.
struct CommStats {
    int transactions = 0;
    int accepted = 0;      // replies accepted
    int noReply = 0;       // tries without any reply
    int rejected = 0;      // replies rejected by the reply check
    int n00Recoveries = 0; // "N00" replies answered with a resynchronisation

    bool operator==(const CommStats&) const = default;
};
// The link's values as a fresh program has them (ResetLinkStateForTest puts them back).
struct LinkState {
    // --- serial port ---
    int commDeviceOpen = 0;        // the serial port is open
    int deviceOpenedAndOnLine = 0; // 0 closed or not answering, 1 opened, 2 opened and answering
    int rxCharWarningShown = 0;    // the receive-event failure was shown once in this run

    // --- flags with which a dialog changes the next transactions ---
    int commFail = 0;         // a serial transaction failed for good: serial transactions fail at once
    int ignoreCommErrors = 0; // a final failure becomes "A\r" and result 0
    int resetRequested = 0;   // the next failed try ends with "NFF-RESET_REQUEST_SENT\r"
    int extraWriteDelay = 0;  // one-shot: the next serial write waits 500 ms more

    // --- transaction routine ---
    int reentryLock = 0;           // a transaction is running
    int pinnedAddress = 0;         // every frame goes here (0: the first transaction's address)
    int deviceAddressOverride = 0; // a ScopedDeviceAddress is active: frames go here instead
    int reentryCount = 0;          // refused nested transactions in close succession
    int reentryAsked = 0;          // the collision question was shown
    int reentryQuestionOn = 1;     // the collision question is enabled
    int retryDialogShown = 0;      // the retry dialog was shown since the last accepted reply
    int lastTransactionGood = 0;   // the previous transaction ended with an accepted reply
    int retryDialogCount = 0;      // retry dialogs shown in this run
    int retryDialogsOpen = 0;      // retry dialogs open at this moment (nesting)
    int cliFailCount = 0;          // failed transactions of a command-line run since the last "A"
    int cliRetryCount = 0;         // failed tries of a command-line run since the last "A"
    int statusPercent = 0;         // the last percentage 1..100 given to ReportStatus

    CommStats commStats{};
    ReplyAccount replyAccount{}; // the tries of the transaction in progress (LateReplies.h)
    OwedReplies owedReplies{};   // what earlier timed-out tries may still bring
    SerialLineMemory serialLine{}; // a line too long going on, and the frames whose echo may come

    // --- log counters ---
    ResettableAtomic<int> n2seq{0};                // transaction counter printed in every link log
    int logSequence = 0;                           // entry counter printed as "sequence=[%05d]"
    int okCnt = 0;                                 // accepted replies
    int errCnt = 0;                                // error-log entries
    int chkCnt = 0;                                // recoveries between tries
    int n00Cnt = 0;                                // "N00" replies
    int impl_N2err = 0;                            // tries without reply
    ResettableAtomic<int> ipDebugLine{0};          // line counter of the IP debug log
    ResettableAtomic<int> ipDebugHeaderWritten{0}; // the IP debug log's first line of the run is out

    // --- delays of one exchange ---
    ResettableAtomic<int> best{50};         // base delay in ms before each frame
    ResettableAtomic<int> ipPostDelay{15};  // delay in ms before an IP frame is posted
    ResettableAtomic<int> ipPostDelayB{50}; // second IP delay, only written to the IP debug log
    int rxTimeout = 30;                     // the receive time-out shown in the retry dialog and logs
    int ipExchangeBusy = 0;                 // an IP exchange waits for its reply

    // --- IP link thread ---
    ResettableAtomic<std::uint16_t> gIP_sequenceIDnr{0}; // message id of the IP relay
    ResettableAtomic<int> ipThreadCount{0};              // starts of the IP link thread; only the first runs
    // Cleared by the thread's waiting loop, counted up by the main timer.
    ResettableAtomic<int> ipThreadIdleTicks{5};
    // written only by the thread:
    std::string ipRequestUrl;       // the address the thread opens
    std::string ipLastHost;         // host text of the previous request
    int firstIpRequest = 1;         // the next request is the first of the run
    int emulatorConnected = 0;      // the emulator connection is established
    int emulatorOfferCountdown = 0; // while above 0 a failed send does not offer to start the emulator
    ResettableAtomic<int> emulatorPort{4242}; // the emulator's TCP port on 127.0.0.1

    bool operator==(const LinkState&) const = default;
};
inline LinkState g_linkState;
inline int& g_CommDeviceOpen = g_linkState.commDeviceOpen;
inline int& g_deviceOpenedAndOnLine = g_linkState.deviceOpenedAndOnLine;
inline int& g_rxCharWarningShown = g_linkState.rxCharWarningShown;
inline int& commFail = g_linkState.commFail;
inline int& g_ignoreCommErrors = g_linkState.ignoreCommErrors;
inline int& g_resetRequested = g_linkState.resetRequested;
inline int& g_extraWriteDelay = g_linkState.extraWriteDelay;
inline int& g_reentryLock = g_linkState.reentryLock;
inline int& g_pinnedAddress = g_linkState.pinnedAddress;
inline int& g_deviceAddressOverride = g_linkState.deviceAddressOverride;
inline int& g_reentryCount = g_linkState.reentryCount;
inline int& g_reentryAsked = g_linkState.reentryAsked;
inline int& g_reentryQuestionOn = g_linkState.reentryQuestionOn;
inline int& g_retryDialogShown = g_linkState.retryDialogShown;
inline int& g_lastTransactionGood = g_linkState.lastTransactionGood;
inline int& g_retryDialogCount = g_linkState.retryDialogCount;
inline int& g_retryDialogsOpen = g_linkState.retryDialogsOpen;
inline int& g_cliFailCount = g_linkState.cliFailCount;
inline int& g_cliRetryCount = g_linkState.cliRetryCount;
inline int& g_statusPercent = g_linkState.statusPercent;
inline CommStats& g_commStats = g_linkState.commStats;
inline ReplyAccount& g_replyAccount = g_linkState.replyAccount;
inline OwedReplies& g_owedReplies = g_linkState.owedReplies;
inline SerialLineMemory& g_serialLine = g_linkState.serialLine;
inline bool& g_serialInLongLine = g_linkState.serialLine.inLongLine;
inline std::atomic<int>& n2seq = g_linkState.n2seq;
inline int& g_logSequence = g_linkState.logSequence;
inline int& okCnt = g_linkState.okCnt;
inline int& errCnt = g_linkState.errCnt;
inline int& chkCnt = g_linkState.chkCnt;
inline int& n00Cnt = g_linkState.n00Cnt;
inline int& impl_N2err = g_linkState.impl_N2err;
inline std::atomic<int>& g_ipDebugLine = g_linkState.ipDebugLine;
inline std::atomic<int>& g_ipDebugHeaderWritten = g_linkState.ipDebugHeaderWritten;
inline std::atomic<int>& best = g_linkState.best;
inline std::atomic<int>& g_ipPostDelay = g_linkState.ipPostDelay;
inline std::atomic<int>& g_ipPostDelayB = g_linkState.ipPostDelayB;
inline int& g_rxTimeout = g_linkState.rxTimeout;
inline int& g_ipExchangeBusy = g_linkState.ipExchangeBusy;
inline std::atomic<std::uint16_t>& gIP_sequenceIDnr = g_linkState.gIP_sequenceIDnr;
inline std::atomic<int>& g_ipThreadCount = g_linkState.ipThreadCount;
inline std::atomic<int>& g_ipThreadIdleTicks = g_linkState.ipThreadIdleTicks;
inline std::string& g_ipRequestUrl = g_linkState.ipRequestUrl;
inline std::string& g_ipLastHost = g_linkState.ipLastHost;
inline int& g_firstIpRequest = g_linkState.firstIpRequest;
inline int& g_emulatorConnected = g_linkState.emulatorConnected;
inline int& g_emulatorOfferCountdown = g_linkState.emulatorOfferCountdown;
inline std::atomic<int>& g_emulatorPort = g_linkState.emulatorPort;

// --- IP hand-over with the IP link thread ---
inline std::mutex g_ipHandOverMutex;                // guards the two texts and the post record
inline std::condition_variable g_ipHandOverChanged; // a post was made or a reply is ready
inline std::atomic<unsigned> g_ipPostTag{0};        // tag of the current post; a reply for another is stale
// What the two sides hand over; reset under g_ipHandOverMutex.
struct IpHandOver {
    // States: 0 frame posted, 1 taken by the thread, 2 request sent, 3 reply ready.
    ResettableAtomic<int> ipExchangeState{3};
    std::string ipRequestFrame; // the finished frame to send
    std::string ipReplyText;    // the reply (without CR) or a local failure text

    bool operator==(const IpHandOver&) const = default;
};
inline IpHandOver g_ipHandOver;
inline std::atomic<int>& g_ipExchangeState = g_ipHandOver.ipExchangeState;
inline std::string& g_ipRequestFrame = g_ipHandOver.ipRequestFrame;
inline std::string& g_ipReplyText = g_ipHandOver.ipReplyText;

// Puts every value above back to its initial state, closes the serial port and
// stops the IP link thread: for tests, before and after each one.
void ResetLinkStateForTest();
