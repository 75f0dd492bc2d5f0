#pragma once
// Kwatrix's process-wide state, in one group: the connection settings the main
// dialog writes, the meter link's flags and counters, the IP hand-over and the
// main dialog's once-per-process flag. The bus address is the frame module's
// g_busAddress, which SetFrameChecksum reads. Values the IP link thread also
// touches are atomics; the hand-over texts are guarded by the IP link's mutex.

#include <cstdint>
#include <string>

#include "link/Frame.h"
#include "platform/io/ResettableAtomic.h"
#include "state/BusAddress.h"

namespace kwatrix {

struct KwatrixGlobals {
    // --- connection settings, written by the main dialog ---
    std::string portName = "COM2";  // "COM1".."COM9"
    ResettableAtomic<int> useIp{0}; // traffic goes through the HTTP bridge; the IP thread may clear it
    std::string ipAddressText;      // host of the bridge, as typed (at most 250 characters)

    // --- serial port ---
    int commDeviceOpen = 0;      // the serial port is open
    SerialLineMemory serialLine; // a line too long going on, and the frames whose echo may come

    // --- transaction routine ---
    int transactionBusy = 0; // a transaction is running
    int commFail = 0;        // the last serial transaction failed for good: serial transactions fail at once
    int lastTryOk = 0;       // the last try that reached the reply check was good
    int rxTimeout = 50;      // RX_to: a figure the logs and the retry question show; it times nothing
    int ipPreDelay = 100;    // ms before an IP frame is posted
    ReplyAccount replyAccount; // the tries of the transaction in progress (link/Frame.h)
    OwedReplies owedReplies;   // what earlier timed-out tries may still bring over the serial line

    // --- log counters ---
    int commSequence = 0; // running number of log entries, "sequence=[%05d]"
    int okCnt = 0;        // good transactions
    int errCnt = 0;       // error log entries written
    int chkCnt = 0;       // bad replies
    int n00Cnt = 0;       // "N00" replies
    int impl_N2err = 0;   // tries without any reply

    // --- IP hand-over (the IP link's mutex guards the texts) ---
    std::string ipRequestFrame;                          // the frame handed to the thread
    std::string ipReplyText;                             // its reply (without CR), or a local failure text
    ResettableAtomic<int> ipExchangeState{0};            // 0 posted, 1 taken, 2 request sent, 3 reply ready
    ResettableAtomic<std::uint16_t> ipSequenceIdNr{0};   // number of the IP request, sent as "id="
    std::string ipRequestUrl;                            // the last request address (the thread's)

    // --- main dialog ---
    int useIpTicked = 0; // "Use IP" was used in this process (its first use runs the IP comm test)
};
inline KwatrixGlobals g_kwatrix;

inline std::string& g_portName = g_kwatrix.portName;
inline std::atomic<int>& g_useIp = g_kwatrix.useIp;
inline std::string& g_ipAddressText = g_kwatrix.ipAddressText;
inline int& g_CommDeviceOpen = g_kwatrix.commDeviceOpen;
inline SerialLineMemory& g_serialLine = g_kwatrix.serialLine;
inline bool& g_inLongLine = g_kwatrix.serialLine.inLongLine;
inline int& g_transactionBusy = g_kwatrix.transactionBusy;
inline int& commFail = g_kwatrix.commFail;
inline int& g_lastTryOk = g_kwatrix.lastTryOk;
inline int& RX_to = g_kwatrix.rxTimeout;
inline int& g_ipPreDelay = g_kwatrix.ipPreDelay;
inline ReplyAccount& g_replyAccount = g_kwatrix.replyAccount;
inline OwedReplies& g_owedReplies = g_kwatrix.owedReplies;
inline int& g_commSequence = g_kwatrix.commSequence;
inline int& okCnt = g_kwatrix.okCnt;
inline int& errCnt = g_kwatrix.errCnt;
inline int& chkCnt = g_kwatrix.chkCnt;
inline int& n00Cnt = g_kwatrix.n00Cnt;
inline int& impl_N2err = g_kwatrix.impl_N2err;
inline std::string& g_ipRequestFrame = g_kwatrix.ipRequestFrame;
inline std::string& g_ipReplyText = g_kwatrix.ipReplyText;
inline std::atomic<int>& g_ipExchangeState = g_kwatrix.ipExchangeState;
inline std::atomic<std::uint16_t>& gIP_sequenceIDnr = g_kwatrix.ipSequenceIdNr;
inline std::string& g_ipRequestUrl = g_kwatrix.ipRequestUrl;

// The whole group and the bus address as a fresh program has them. The IP link
// thread must not be running (StopIpLinkThread first).
inline void ResetKwatrixState() {
    g_kwatrix = {};
    g_busAddress = kDirectBusAddress;
}

} // namespace kwatrix
