#include "meter/SendAndWait.h"

#include <utility>

#include "link/Frame.h"
#include "meter/CommIO.h"
#include "meter/KwatrixState.h"
#include "meter/MeterLog.h"
#include "meter/MeterPort.h"
#include "meter/MeterTransport.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"

namespace kwatrix {

namespace {

constexpr std::size_t kFrameCopyLimit = 280;
constexpr unsigned char kHighCr = 0x8D; // a CR with bit 7 set

// Clears the busy flag on every way out, a message box's included.
class BusyGuard {
public:
    BusyGuard() { g_transactionBusy = 1; }
    ~BusyGuard() { g_transactionBusy = 0; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

std::string CounterLine() {
    return Format("okCnt=[%d], errCnt[%d], chkCnt[%d], n00Cnt=[%d], impl_N2err[%d]\n", okCnt, errCnt, chkCnt,
                  n00Cnt, impl_N2err);
}

std::string Exchange(const std::string& frame, const std::string& reply) {
    return "TX=" + frame + "\nRX=" + reply + "\n\n";
}

// The error log's entry for a failed try; errCnt counts the entries the log took.
void LogFailedTry(int result, const std::string& frame, const std::string& reply) {
    TextFile log(kCommErrLog, TextMode::Append);
    if (!log.IsOpen()) return;
    ++errCnt;
    std::string entry = LogSeparator('=') + LogTimeLine(GetLocalTime()) + LogVersionLine() + "\n";
    entry += CounterLine() + Format("ERR_FLG=[%d]\n", result) + Exchange(frame, reply);
    log.Puts(entry);
}

// The entries of a refused access level and of an "N00" reply.
void LogDeviceError(const std::string& heading, int result, const std::string& frame, const std::string& reply) {
    TextFile log(kCommErrLog, TextMode::Append);
    if (!log.IsOpen()) return;
    ++errCnt;
    std::string entry = heading + LogTimeLine(GetLocalTime());
    entry += LogVersionLine(" (N00)") + Format(", okCnt=[%d]\n", okCnt);
    entry += CounterLine() + Format("ERR_FLG=[%d]\n", result) + Exchange(frame, reply);
    log.Puts(entry);
}

void LogAccepted(const std::string& frame, const std::string& reply) {
    std::string entry = LogSeparator('-') + LogTimeLine(GetLocalTime());
    entry += LogVersionLine() + Format(", okCnt=[%d]\n", okCnt) + Exchange(frame, reply);
    AppendMeterLog(kCommOkLog, entry);
}

class Transaction {
public:
    Transaction(const MeterTransport& transport, const std::string& frame, std::string& reply)
        : frame_(frame.substr(0, kFrameCopyLimit)), reply_(reply), transport_(transport) {}

    int Run();

private:
    void Prepare();
    int Accept();
    void NoReply();
    bool Declined();
    bool Resynchronise(int check);
    bool AskRetry(int tries);

    std::string frame_;
    std::string& reply_;
    const MeterTransport& transport_;
};

void Transaction::Prepare() {
    RX_to = 64;
    Sleep(25);
    if (transport_.prepareMs > 0) Sleep(transport_.prepareMs);
    SetFrameChecksum(frame_);
    if (transport_.serialPort && !g_CommDeviceOpen) OpenCommPort(g_portName, 1); // it stays open afterwards
}

int Transaction::Accept() {
    ++okCnt;
    g_lastTryOk = 1;
    LogAccepted(frame_, reply_);
    return 0;
}

void Transaction::NoReply() {
    ++impl_N2err;
    if (g_lastTryOk) {
        g_lastTryOk = 0;
        Sleep(200);
    } else {
        transport_.afterNoReply();
    }
    LogFailedTry(4, frame_, reply_);
}

// "NEE": the meter wants a higher access level. True when the user declined to retry.
bool Transaction::Declined() {
    if (!reply_.starts_with("NEE")) return false;
    LogDeviceError(LogHeading("==PWD_ERROR", '='), 1, frame_, reply_);
    return AfxMessageBox("Password level insuficent for this action.\n\nDo you want to input password and "
                         "retry ?",
                         MB_YESNO) == IDNO;
}

// Every bad reply: the link's recovery, then the error entry; an "N00" gets the
// presence frame instead, and the next try follows without the question.
bool Transaction::Resynchronise(int check) {
    transport_.afterBadReply();
    if (reply_.starts_with("N8")) Sleep(500);
    ++chkCnt;
    if (!reply_.starts_with("N00")) {
        LogFailedTry(check, frame_, reply_);
        return false;
    }
    LogDeviceError(LogSeparator('='), check, frame_, reply_);
    ++n00Cnt;
    std::string presence = ">nnFcc\r";
    SetFrameChecksum(presence);
    CommIO(presence, reply_); // its outcome is not checked
    return true;
}

bool Transaction::AskRetry(int tries) {
    const std::string question =
        Format("Communication error, retry?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d",
               frame_.c_str(), reply_.c_str(), RX_to, tries);
    if (AfxMessageBox(question, MB_RETRYCANCEL) != IDRETRY) {
        commFail = 1;
        return false;
    }
    commFail = 0;
    if (transport_.afterRetryMs > 0) Sleep(transport_.afterRetryMs);
    return true;
}

int Transaction::Run() {
    const int tries = transport_.tries;
    Prepare();
    bool endedOnN00 = false;
    for (int attempt = 1;; attempt = 2) { // a retried series starts at the second try
        for (; attempt <= tries; ++attempt) {
            if (transport_.beforeEachTryMs > 0) Sleep(transport_.beforeEachTryMs);
            if (attempt >= 2) {
                Sleep(100);
                RX_to += 10;
            }
            endedOnN00 = false;
            if (CommIO(frame_, reply_) == 4) {
                NoReply();
                continue;
            }
            int check = CheckReply(reply_);
            if (check == 0 && !ReplyAnswersFrame(frame_, reply_)) check = 2; // data to a write
            if (check == 0) return Accept();
            if (Declined()) return 1;
            endedOnN00 = Resynchronise(check);
        }
        if (endedOnN00) {
            commFail = 1;
            return 1;
        }
        if (!AskRetry(tries)) return 4;
    }
}

} // namespace

int SendAndWait(const std::string& frame, std::string& reply) {
    reply = "N00\r";
    if (g_transactionBusy) { // a window timer fired while a question of a transaction is open
        Sleep(250);
        return 4;
    }
    BusyGuard busy;
    const MeterTransport& transport = MeterTransportNow();
    if (!transport.serialPort) {
        commFail = 0; // the latch holds serial transactions only
    } else if (commFail) {
        AppendMeterLog(kCommErrLog, Format("commFail SET, sequence=[%05d]\n", g_commSequence++));
        return 4;
    }
    g_replyAccount = {};
    const int result = Transaction(transport, frame, reply).Run();
    // What its tries left unanswered over the serial line, the next request waits out.
    if (OwedReplies owed = g_replyAccount.Owed(MonotonicMs()); owed.count > 0)
        g_owedReplies = std::move(owed);
    return result;
}

int CheckReply(std::string& reply) {
    if (!reply.empty() && static_cast<unsigned char>(reply[0]) == 0xFF) {
        std::string shifted;
        for (std::size_t i = 1; i < reply.size() && shifted.size() < kMaxReplyLine; ++i) {
            shifted.push_back(reply[i]);
            if (reply[i] == '\r') break;
        }
        reply = shifted;
    }
    if (reply.empty() || reply[0] != 'A') return !reply.empty() && reply[0] == 'N' ? 1 : 2;
    const std::size_t n = reply.size();
    if (n >= 2 && reply[n - 1] == '\r' && static_cast<unsigned char>(reply[n - 2]) == kHighCr) {
        reply[n - 2] = '\r';
        reply.resize(n - 1);
    }
    if (reply.size() >= 2 && reply[1] == '\r') return 0; // "A" + CR, also when its CR came as 0x8D
    const std::size_t length = reply.size();
    if (length < 3) return 3; // no room for the checksum's two digits: they cannot match
    if (!HasChecksumDigits(reply)) return 2; // malformed, as an echo's remains can be
    const unsigned given = HexToUInt(std::string_view(reply).substr(length - 3, 2));
    return FrameChecksumOf(reply) == given ? 0 : 3;
}

} // namespace kwatrix
