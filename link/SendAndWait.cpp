#include "link/SendAndWait.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/LateReplies.h"
#include "link/LinkHooks.h"
#include "link/LinkLog.h"
#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/ReintentarComm.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "platform/io/WaitStats.h"
#include "platform/ui/MessageBox.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

const Texts6 kRetryText = {
    W("Error de comunicación, ¿reintentar?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d"),
    "Communication error, retry?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d",
    W("Erreur de communication, réessayer ?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d"),
    "Kommunikationsfehler, erneut versuchen?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d",
    "Errore di comunicazione, riprovare?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d",
    "Communicatiefout, opnieuw proberen?\n\nTX_buf:\t%s\nRX_buf:\t%s\nRX_to:\t%d\nRX_rtry:\t%d",
};

const Texts6 kBridgeOffText = {
    W("El puente SPI con el TQ está desactivado, se cambia al acceso a la base de datos del GTW7."),
    "The SPI bridge with the TQ is disabled, switching to the GTW7 database access.",
    W("Le pont SPI avec le TQ est désactivé, passage à l'accès à la base de données du GTW7."),
    W("Die SPI-Brücke zum TQ ist deaktiviert, es wird auf den Zugriff auf die GTW7-Datenbank umgeschaltet."),
    W("Il ponte SPI con il TQ è disattivato, si passa all'accesso al database del GTW7."),
    "De SPI-brug met de TQ is uitgeschakeld, er wordt overgeschakeld naar toegang tot de GTW7-database.",
};

// Local link failures: the next try follows at once, without recovery or logs.
constexpr const char* kLocalFailures[] = {
    "NFF_RECEIVED_EXCEPTION\r",
    "N92-TQ8_WIN-IP_TIMEOUT\r",
    "N93:IP_OPTO22_bridge_PasswordRequired\r",
    "N90:IP_OPTO22_emulator_fail\r",
};

// Tables whose reads always carry the record's bytes: the records a section save
// reads. A read of another table may be a command that the controller
// acknowledges bare, such as the bootloader switch or the change-of-state report
// initialisation.
constexpr int kRecordTables[] = {kTableSchedules, kTableTrends, kTableLabels,
                                 kTableEeprom,    kTableHolidays, kTableExtMemory};

bool ReadsARecordTable(std::string_view command) {
    if (command.size() < 4 || !command.starts_with("1E") || !IsHexDigit(command[2]) || !IsHexDigit(command[3]))
        return false;
    const int table = static_cast<int>(HexToUInt(command.substr(2, 2)));
    return std::find(std::begin(kRecordTables), std::end(kRecordTables), table) != std::end(kRecordTables);
}

// The fewest data bytes of the reply to a frame that reads a value: the
// identify's record, or one byte of an object query or a record table's read;
// 0 for a frame that reads none. An acknowledgement without data answers no read.
int LeastReplyBytes(std::string_view frame) {
    constexpr std::string_view kTypeDigits = "0123456789ABCDEF";
    const std::string_view command = frame.substr(std::min<std::size_t>(3, frame.size()));
    if (command.starts_with(std::string_view(IdentifyFrame()).substr(3, 2))) return kIdentifyReplyBytes;
    if (ReadsARecordTable(command)) return 1;
    const bool objectQuery = command.size() >= 2 && command.starts_with(kCmdObjectQuery);
    return objectQuery && command[1] != kTypeDigits[kObjRawTable] ? 1 : 0;
}

// A reply too short for the read, or of another length than a value query's
// object type fixes, is no answer to it.
bool ReplyFitsTheRead(std::string_view frame, const std::string& reply) {
    if (const std::optional<int> bytes = ValueQueryReplyBytes(frame)) return ReplyHasExactly(reply, *bytes);
    const int least = LeastReplyBytes(frame);
    return least == 0 || ReplyHasBytes(reply, least);
}

bool IsLocalFailure(const std::string& reply) {
    for (const char* text : kLocalFailures)
        if (std::string_view(reply).substr(0, 20) == std::string_view(text).substr(0, 20)) return true;
    return false;
}

// The device reported an error no retry can mend.
bool IsFinalError(const std::string& reply) {
    for (const char* code : {"N05", "N10", "N11", "N12"})
        if (reply.starts_with(code)) return true;
    return false;
}

std::string Header() {
    return Format("\n\n[n2seq = %d][IP=%d]\n", n2seq.load(), gIP_sequenceIDnr.load());
}

// "LOG v..., sequence=[...]" lines count one log sequence number each, once written.
std::string SequenceLine(const char* tail) {
    return Format("LOG v%d.%02d, sequence=[%05d]%s / %s-Dir=[%d]", kVersionMajor, kVersionMinor,
                  g_logSequence, tail, g_portName.c_str(), g_busAddress);
}

void AppendSequenced(const char* log, const std::string& entry) {
    if (AppendLinkLog(log, entry)) ++g_logSequence;
}

std::string CounterLine() {
    return Format("okCnt=[%d], errCnt[%d], chkCnt[%d], n00Cnt=[%d], impl_N2err[%d]\n", okCnt, errCnt, chkCnt,
                  n00Cnt, impl_N2err);
}

std::string Exchange(const std::string& frame, const std::string& reply) {
    return "TX=" + MaskFrameSecrets(frame) + "\nRX=" + MaskReplySecrets(frame, reply) + "\n\n";
}

// The link log's entries about one reply (accepted, refused, bridging busy).
void LogReply(const char* rule, const char* text, bool withTime, const std::string& frame,
              const std::string& reply) {
    std::string entry = Header() + rule;
    if (withTime) entry += TimeLine(GetLocalTime());
    entry += text + SequenceLine("") + Format(", okCnt=[%d]\n", okCnt);
    entry += Exchange(frame, reply);
    AppendSequenced(kCommOkLog, entry);
}

// The error log's entries for a refused access level and for an "N00" reply.
void LogDeviceError(const char* rule, int code, const std::string& frame, const std::string& reply) {
    std::string entry = Header() + rule + TimeLine(GetLocalTime());
    entry += SequenceLine(" (N00)") + Format(", okCnt=[%d]\n", okCnt);
    entry += CounterLine() + Format("ERR_FLG=[%d]\n", code) + Exchange(frame, reply);
    AppendSequenced(kCommErrLog, entry);
}

void LogFailedTry(int code, const std::string& frame, const std::string& reply) {
    std::string entry = Format("[n2seq = %d]\n", n2seq.load());
    entry += "==NFF-RESET_REQUEST_SENT============================================\n";
    entry += TimeLine(GetLocalTime());
    entry +=
        SequenceLine("") + "\n" + CounterLine() + Format("ERR_FLG=[%d]\n", code) + Exchange(frame, reply);
    AppendSequenced(kCommErrLog, entry);
}

void CliWrite(const std::string& text) {
    if (g_commandLineMode) ConsoleWrite(text);
}

[[noreturn]] void CommErrorExceeded(char path) {
    ReportStatus(Format("=> COMM error exceeded (%c)", path), 0);
    ConsoleWrite(Format("\nCOMM error exceeded (%c)\nPress any key to continue\n", path));
    EndProcess(24);
}

std::string RetryReport(const char* format, const std::string& frame, const std::string& reply) {
    return Format(format, g_logSequence, MaskFrameSecrets(frame).c_str(),
                  MaskReplySecrets(frame, reply).c_str());
}

// Every frame goes to the pinned address, unless a ScopedDeviceAddress names
// another device; a command-line run pins its own bus address.
void ApplyAddressPinning() {
    if (g_deviceAddressOverride != 0) {
        g_busAddress = g_deviceAddressOverride;
        return;
    }
    if (g_commandLineMode && g_cliBusAddress >= 1 && g_cliBusAddress <= 255)
        g_pinnedAddress = g_cliBusAddress;
    if (g_pinnedAddress == 0)
        g_pinnedAddress = g_busAddress;
    else
        g_busAddress = g_pinnedAddress;
}

// Releases the busy flag on every way out, an ended process included.
class ReentryLock {
public:
    ReentryLock() { g_reentryLock = 1; }
    ~ReentryLock() { g_reentryLock = 0; }
    ReentryLock(const ReentryLock&) = delete;
    ReentryLock& operator=(const ReentryLock&) = delete;
};

int RefuseNestedTransaction(const LocalTime& stamp, const std::string& frameTemplate, std::string& reply) {
    reply = "NFB\r";
    AppendLinkLog(kCommSeqLog, "\n\n" + TimeStamp(stamp) +
                                   Format("[n2seq = %d][IP=%d], RE-ENTRY, message\t\t%s", n2seq.load(),
                                          gIP_sequenceIDnr.load(), MaskFrameSecrets(frameTemplate).c_str()));
    if (++g_reentryCount > 5) {
        if (!g_reentryQuestionOn) {
            g_reentryAsked = 1;
            g_reentryCount = 0;
        } else if (!g_reentryAsked) {
            g_reentryAsked = 1;
            if (AfxMessageBox("Reentrancy colission, retry?", MB_YESNO) == IDYES) {
                g_reentryQuestionOn = 0;
                g_reentryCount = 0;
            } else if (g_reentryCount > 10) {
                g_reentryCount = 0;
            }
        } else if (g_reentryCount > 10) {
            g_reentryCount = 0;
        }
    }
    CountCliCommError();
    return 4;
}

class Transaction {
public:
    Transaction(const std::string& frameTemplate, std::string& reply)
        : frame_(frameTemplate), reply_(reply) {}
    int Run();

private:
    void ChooseTriesAndDelays();
    int Accept();
    // One try's reply; returns a final result, or nothing to go on.
    std::optional<int> OnReply(int& code, bool& nextTry);
    void OnSilence();
    std::optional<int> OnLastTry(int& t);
    int Fail(int result) {
        CountCliCommError();
        return result;
    }

    std::string frame_; // the private copy
    std::string& reply_;
    int tries_ = 4;
};

// Around the link's own wait, the waits of every link: `best` unless the frame
// goes to the controller on line, and `best` + 10 for a device behind the controller.
void Transaction::ChooseTriesAndDelays() {
    ApplyAddressPinning();
    const FrameSituation situation{.best = best,
                                   .directController = g_busAddress == 255,
                                   .onLine = g_deviceOpenedAndOnLine == 2,
                                   .mainPolling = g_mainPollingEnabled != 0,
                                   .gatewayDatabase = g_gtw7DatabaseMode != 0};
    const LinkPolicy& link = LinkPolicyNow();
    const Attempts attempts = link.attempts(situation);
    tries_ = attempts.tries;
    g_rxTimeout = attempts.windowMs;
    PacedWaits& pace = ThreadPace(); // after a wait of the caller's, from its deadline
    pace.Follow();
    // One after the other with nothing between them: one sleep to their joint end,
    // the deadline itself; rounded up to a whole millisecond it would hold back a
    // frame that no wait holds (on line at the controller, `best` 0) by up to 1 ms.
    if (!(situation.directController && situation.onLine)) pace.Next(situation.best);
    pace.Next(link.linkWait(situation));
    if (!situation.directController) pace.Next(situation.best + 10);
    pace.Wait(0, WaitKind::BeforeFrame);
    SetFrameChecksum(frame_);
    if (link.serialPort && !g_CommDeviceOpen) OpenCommPort(g_portName, 1);
    ++g_commStats.transactions;
    if (link.emulator) {
        const LocalTime t = GetLocalTime();
        AppendEmulatorLog(Header() + "\n++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n" +
                          Format("Emulator called at TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n",
                                 t.hour, t.minute, t.second, t.millisecond, t.day, t.month, t.year));
    }
}

int Transaction::Accept() {
    ++g_commStats.accepted;
    ++okCnt;
    g_retryDialogShown = 0;
    g_lastTransactionGood = 1;
    LogReply("--ln2265------------------------------------------------------------\n", "", true, frame_,
             reply_);
    if (g_deviceOpenedAndOnLine == 1) {
        g_deviceOpenedAndOnLine = 2;
        AppendLinkLog(kCommOkLog, Header() + "======> COMM  g_deviceOpenedAndOnLine set to --- 2 ---\n\n\n");
    }
    if (IsLabelWriteFrame(frame_)) {
        CliWrite("WaitForLabelReindex,");
        Sleep(3000);
    }
    if (reply_.starts_with("A")) {
        g_cliFailCount = 0;
        g_cliRetryCount = 0;
    }
    return 0;
}

std::optional<int> Transaction::OnReply(int& code, bool& nextTry) {
    AppendLinkLog(kCommSeqLog, "\t\t\t\t\t\t\t,\tacknlg.\t\t" + MaskReplySecrets(frame_, reply_) + "\n");
    if (g_commandLineMode)
        ReportStatus(RetryReport("\n\t-OK sequence: [%05d]\n\t    Message: %s\n\t    Acknowledge: %s\n",
                                 frame_, reply_),
                     0);
    if (reply_.starts_with("N8A")) { // the device is busy
        Sleep(6000);
        CliWrite("N8A_COM_BUSY,");
    }
    if (reply_.starts_with("N82")) { // no end of message
        Sleep(3000);
        CliWrite("N82_ERROR_NOEOM,");
    }
    if (reply_.starts_with("NREENTRANCY")) {
        // Another IP exchange waits: this frame was never sent, so this is no reply.
        Sleep(200);
        reply_ = "N00\r";
        return Fail(4);
    }
    code = CheckReply(reply_);
    // A reply that cannot answer the read (a line "A" ahead of the reply, say),
    // and an acknowledgement with data to a write, are failed tries, and the
    // next may bring the reply.
    if (code == kReplyAccepted && !ReplyFitsTheRead(frame_, reply_)) code = kReplyMalformed;
    if (code == kReplyAccepted && LinkPolicyNow().bareWriteAcks && !ReplyAnswersFrame(frame_, reply_))
        code = kReplyMalformed;
    if (code == kReplyAccepted) return Accept();
    ++g_commStats.rejected;
    if (LinkPolicyNow().emulator) AppendEmulatorLog(" >>> CheksumError !>>>\n\n");

    if (reply_.starts_with("N88") && !LinkPolicyNow().serialPort && !g_gtw7DatabaseMode &&
        !g_commandLineMode) {
        // The gateway's bridge to the controller is off: its own database answers instead.
        g_gtw7DatabaseMode = 1;
        g_gtw7Standalone = 1;
        Sleep(500);
        AfxMessageBox(Tr6(kBridgeOffText), MB_ICONINFORMATION);
    }
    if (LinkPolicyNow().emulator && reply_.starts_with("NXX_")) {
        AppendEmulatorLog(Format(" >>> EMULATOR UNSUPPORTED API >>> %s\n\n", reply_.c_str()));
        AfxMessageBox(Format("Emulator unsupportted API: %s", reply_.c_str()));
        return Fail(1);
    }
    if (IsLocalFailure(reply_)) {
        Sleep(50);
        if (LinkPolicyNow().emulator)
            AppendEmulatorLog(Format(" >>> EMULATOR EXCEPTION >>> %s\n\n", reply_.c_str()));
        nextTry = true;
        return std::nullopt;
    }
    if (IsFinalError(reply_)) {
        LogReply("--ln2377------------------------------------------------------------\n",
                 "Error reported, aborting communication.\n", false, frame_, reply_);
        return Fail(1);
    }
    if (reply_.starts_with("N8")) {
        LogReply("--ln2395--------------------------------------------------------------\n",
                 "Bridging busy reported, retrying communication.\n", true, frame_, reply_);
        Sleep(300);
    }
    if (reply_.starts_with("NEE")) { // the access level is too low
        ++errCnt;
        LogDeviceError("==NEE_PWD_ERROR=====================================================\n", code, frame_,
                       reply_);
        const int answer = AfxMessageBox(
            "Password level insuficent for this action.\n\nDo you want to input password and retry ?",
            MB_YESNO | MB_DEFBUTTON2);
        if (answer != IDYES) return Fail(1);
        // The unlock dialog's own exchanges are transactions of their own.
        g_reentryLock = 0;
        if (g_linkHooks.runUnlockDialog) g_linkHooks.runUnlockDialog();
        g_reentryLock = 1;
    }

    // Recovery between tries.
    Sleep(LinkPolicyNow().afterRefusalMs);
    g_deviceOpenedAndOnLine = 0;
    LinkPolicyNow().recover();
    ++chkCnt;

    if (reply_.starts_with("N00")) { // the device lost track: resynchronise it
        ++errCnt;
        LogDeviceError("==N00_SELF_ID=======================================================\n", code, frame_,
                       reply_);
        ++n00Cnt;
        Sleep(100);
        std::string resync = ">nnFcc\r";
        SetFrameChecksum(resync);
        std::string ignored;
        CommIO(resync, ignored);
        reply_ = "N00\r";
        ++g_commStats.n00Recoveries;
        CliWrite("Retry00");
        nextTry = true;
        return std::nullopt;
    }

    if (g_commandLineMode) {
        ConsoleWrite("Retry*");
        ConsoleWrite(Format("{%d}", ++g_cliRetryCount));
        if (g_cliRetryCount >= 9) CommErrorExceeded('b');
        ReportStatus(
            RetryReport("\n\t-ERROR Retry sequence: [%05d]\n\t    Message: %s\n\t    Acknowledge: %s\n",
                        frame_, reply_),
            0);
    }
    return std::nullopt;
}

void Transaction::OnSilence() {
    Sleep(1000);
    if (LinkPolicyNow().emulator) AppendEmulatorLog(" >>> MessageRetry ! >>>\n\n");
    ++g_commStats.noReply;
    ++impl_N2err;
    if (!g_lastTransactionGood) {
        LinkPolicyNow().recover();
    } else {
        g_lastTransactionGood = 0;
        Sleep(200);
    }
    if (g_commandLineMode)
        ReportStatus(
            RetryReport("\n\t-ERROR Retry sequence: [%05d]\n\t    Message: %s\n\t    Acknowledge: %s\n",
                        frame_, reply_),
            0);
}

std::optional<int> Transaction::OnLastTry(int& t) {
    if (g_ignoreCommErrors == 1) { // the dialog asked for failures to pass
        reply_ = "A\r";
        return Fail(0);
    }
    if (IsLabelWriteFrame(frame_)) { // the controller is busy re-indexing its labels
        reply_ = "A\r";
        CliWrite("WaitForLabelReindex,");
        Sleep(3000);
        if (g_deviceOpenedAndOnLine == 1) g_deviceOpenedAndOnLine = 2;
        return 0;
    }
    g_deviceOpenedAndOnLine = 0;
    if (!g_controllerIdentified || g_retryDialogShown) return std::nullopt;
    g_retryDialogShown = 1;
    CReintentarComm dialog;
    dialog.m_message =
        Format(Tr6(kRetryText).c_str(), frame_.c_str(), reply_.c_str(), g_rxTimeout, tries_);
    dialog.DoModal();
    if (dialog.m_result == 0) {
        commFail = 1;
        return Fail(4);
    }
    t = 0; // the loop goes on with the second try: a Retry gives tries - 1 more
    commFail = 0;
    if (g_commandLineMode) {
        ConsoleWrite("Retry**");
        if (++g_cliRetryCount > 5) CommErrorExceeded('c');
    }
    return std::nullopt;
}

int Transaction::Run() {
    ChooseTriesAndDelays();
    OpenReplyAccount();
    int code = 4;
    for (int t = 0; t < tries_; ++t) {
        if (reply_.empty()) reply_ = "X";
        reply_[0] = 'X';
        if (t > 0) g_rxTimeout += 10;
        if (CommIO(frame_, reply_) == 0) {
            bool nextTry = false;
            if (const auto result = OnReply(code, nextTry)) return *result;
            if (nextTry) continue;
        } else {
            code = 4;
            OnSilence();
        }

        if (g_resetRequested) reply_ = "NFF-RESET_REQUEST_SENT\r";
        ++errCnt;
        LogFailedTry(code, frame_, reply_);
        if (g_resetRequested) {
            OpenCommPort(g_portName, 0);
            g_resetRequested = 0;
            return Fail(1);
        }
        if (t == tries_ - 1)
            if (const auto result = OnLastTry(t)) return *result;
    }
    commFail = 1;
    return Fail(code);
}

// How long the outermost transaction of this thread takes, when the waits are
// counted (the unlock dialog's transactions run inside another's).
class TransactionTimer {
public:
    TransactionTimer() {
        if (Depth()++ == 0 && WaitStatsWanted()) startNs_ = SteadyNs();
    }
    ~TransactionTimer() {
        --Depth();
        if (startNs_ != 0) NoteTransactionTime(SteadyNs() - startNs_);
    }
    TransactionTimer(const TransactionTimer&) = delete;
    TransactionTimer& operator=(const TransactionTimer&) = delete;

private:
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
    std::int64_t startNs_ = 0;
};

} // namespace

void CountCliCommError() {
    if (!g_commandLineMode) return;
    ConsoleWrite(Format("!{%d}", ++g_cliFailCount));
    if (g_cliFailCount > 7) CommErrorExceeded('a');
}

int SendAndWait(const std::string& frameTemplate, std::string& reply) {
    const TransactionTimer timed;
    RecheckLinkLogs();
    const LocalTime stamp = GetLocalTime();
    AppendLinkLog(kCommSeqLog, "\n\n" + TimeStamp(stamp) +
                                   Format("[n2seq = %d][IP=%d],\tmessage\t\t%s", ++n2seq,
                                          gIP_sequenceIDnr.load(), MaskFrameSecrets(frameTemplate).c_str()));
    if (g_compileOnly) {
        ++n2seq;
        AppendLinkLog(kCommSeqLog, "-COMPILE only, no comm is to be tried!\n");
        reply = "NCC-COMPILE_CLI\r";
        return 1;
    }
    if (g_commandLineMode && !g_quietMode) ConsoleWrite(",");
    reply = "N00\r";

    if (g_reentryLock == 1 || (!LinkPolicyNow().serialPort && g_ipExchangeBusy))
        return RefuseNestedTransaction(stamp, frameTemplate, reply);
    if (g_reentryCount != 0 && --g_reentryCount == 0) g_reentryAsked = 0;

    ReentryLock lock;
    if (LinkPolicyNow().serialPort && commFail) {
        AppendSequenced(kCommErrLog, Header() + Format("commFail SET, sequence=[%05d]\n", g_logSequence));
        CountCliCommError();
        return 4;
    }
    if (!LinkPolicyNow().serialPort) commFail = 0;

    // The unlock dialog's transactions run inside this one's tries: each keeps its own account.
    const ReplyAccount enclosing = g_replyAccount;
    Transaction transaction(frameTemplate, reply);
    const int result = transaction.Run();
    CloseReplyAccount();
    g_replyAccount = enclosing;
    if (reply.empty()) reply = "N00\r"; // a silent line left nothing: the reply still ends in CR
    return result;
}

ScopedDeviceAddress::ScopedDeviceAddress(int busAddress)
    : previousOverride_(g_deviceAddressOverride), previousBusAddress_(g_busAddress) {
    g_deviceAddressOverride = busAddress;
    g_busAddress = busAddress;
}

ScopedDeviceAddress::~ScopedDeviceAddress() {
    g_deviceAddressOverride = previousOverride_;
    g_busAddress = previousBusAddress_;
}
