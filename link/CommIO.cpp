#include "link/CommIO.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/IpLink.h"
#include "link/LateReplies.h"
#include "link/LinkLog.h"
#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "link/LinkTransports.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/OutstandingWork.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

constexpr int kSerialWindowMs = 200;
constexpr int kIpWindowMs = 800;
constexpr int kWindowLimit = 3;

std::string VersionLogLine() {
    const std::string line = Format("LOG v%d.%02d, sequence=[%05d] / %s-Dir=[%d]\n", kVersionMajor,
                                    kVersionMinor, g_logSequence, g_portName.c_str(), g_busAddress);
    return line;
}

// Appends an entry whose "LOG v" line counts one log sequence number.
void AppendSequencedEntry(const std::string& entry) {
    if (AppendLinkLog(kCommErrLog, entry)) ++g_logSequence;
}

// The window clock of the receive loops: windows are measured on the monotonic
// millisecond count; the logs print the millisecond field, as the readings were.
struct WindowClock {
    std::optional<std::int64_t> start;
    std::int64_t lastReading = -1;
    int count = 0;

    int Field(std::int64_t ms) const { return static_cast<int>(ms % 1000); }
};

void LogSerialTimeout(const WindowClock& clock, std::int64_t elapsed, const std::string& frame,
                      const std::string& reply) {
    std::string entry = Format("[n2seq = %d]\n", n2seq.load());
    entry.append(68, ':').append("\n");
    entry += TimeLine(GetLocalTime());
    entry += Format("TIMEOUT_2, start:[%d] end:[%d] total:[%d] msec\n", clock.Field(*clock.start),
                    clock.Field(clock.lastReading), static_cast<int>(elapsed));
    entry += VersionLogLine();
    entry += "TX=" + MaskFrameSecrets(frame) + "\n";
    // The original format "%{%d}" printed its brace literally.
    entry += Format("RX=%s {%d}\n\n", MaskReplySecrets(frame, reply).c_str(), g_rxTimeout);
    AppendSequencedEntry(entry);
}

void LogSerialProgress(const WindowClock& clock, std::int64_t elapsed) {
    std::string entry = Format("[n2seq = %d]\n", n2seq.load());
    entry += Format(
        "TIMEOUT_3, ---->: Sequence: [%05d] realStart: [%d] NowMillitm: [%d] total:[%d] msec retryCtr = "
        "%d\n",
        g_logSequence, clock.Field(*clock.start), clock.Field(clock.lastReading), static_cast<int>(elapsed),
        clock.count);
    AppendLinkLog(kCommErrLog, entry);
}

void LogIpTimeout(const WindowClock& clock, std::int64_t elapsed, const std::string& frame,
                  const std::string& reply) {
    std::string entry = Format("[n2seq = %d]\n", n2seq.load());
    entry += ":: IP-OPTO22 bridging ::::::::::::::::::::::::::::::::::::::::::::::\n";
    entry += TimeLine(GetLocalTime());
    entry += Format("TIMEOUT_1, start:[%d] end:[%d] total:[%d] msec\n", clock.Field(*clock.start),
                    clock.Field(clock.lastReading), static_cast<int>(elapsed));
    entry += VersionLogLine();
    entry += "TX=" + MaskFrameSecrets(frame) + "\n";
    entry += "RX=" + reply + "\n\n";
    AppendSequencedEntry(entry);
}

// Takes what the line brings until the reply line is complete (true) or dueMs
// has come (false): a look that the protocol makes at dueMs at the latest,
// made as soon as the reply is there. With the reply, endMs is when the look
// ended: dueMs when what completed it was there by then (this thread may have
// woken to it later), else now.
bool ReadReplyUntil(SerialPort& port, ReplyLineReader& lines, std::int64_t dueMs, std::int64_t& endMs) {
    struct LookCounted { // how late the look came, when it came at its deadline
        std::int64_t due;
        bool atDeadline = false;
        ~LookCounted() {
            if (atDeadline) NoteWaitEnd(WaitKind::ReplyLook, due);
        }
    } counted{dueMs};
    for (;;) {
        const std::int64_t lookedAt = MonotonicMs();
        if (const int queued = port.QueuedInput(); queued > 0) {
            // Bounded: what does not fit stays queued rather than being dropped.
            char buffer[kMaxReplyLine];
            const ssize_t got =
                port.Read(buffer, std::min<std::size_t>(static_cast<std::size_t>(queued), lines.Room()));
            if (lines.Add(std::string_view(buffer, got > 0 ? static_cast<std::size_t>(got) : 0))) {
                NoteReplyLines(lines.ReplyLines());                    // lines after the reply's go with it
                endMs = lookedAt <= dueMs ? dueMs : MonotonicMs() + 1; // late: now, not its whole ms
                return true;
            }
            if (got <= 0) { // queued, yet nothing to read: look again at the deadline only
                SleepUntil(dueMs);
                return false;
            }
        }
        const std::int64_t before = MonotonicMs();
        if (dueMs <= before) {
            counted.atDeadline = true;
            return false;
        }
        // A failing port is not polled in a loop, and a wait that let the process
        // clock stand (a test's clock that moves only when slept on) sleeps instead.
        if (!port.WaitForInput(static_cast<int>(dueMs - before)) &&
            (!port.LastError().empty() || MonotonicMs() == before))
            SleepUntil(dueMs);
    }
}

// settleMs: the wait after a frame to the controller itself before the first look.
// endMs: when the exchange ended, at the latest moment of the look that found
// its reply (a look the protocol makes at fixed times) if this thread woke later.
int SerialExchange(std::string& frame, std::string& reply, int slaveDelay, int settleMs, std::int64_t& endMs) {
    LogIpDebug(0);
    SerialPort* port = CommPortHandle();
    reply.clear();
    if (!port) return 4;
    const bool slave = g_busAddress != 255;
    const int pollWait = slave ? 50 : 10;

    const bool newRequest = NextFrameIsNewRequest();
    if (newRequest)
        WaitOutOwedReplies(*port, g_owedReplies, kSerialWindowMs, g_serialLine);
    else // a retry: what came late since the last try is counted before the purge drops it
        NoteReplyLines(DropQueuedLines(*port, frame, g_serialLine));
    port->Purge();
    g_serialInLongLine = false; // the purge dropped the rest of any line
    PacedWaits pace;
    if (slave) { // key the RS-485 transmitter around the frame
        pace.Wait(10, WaitKind::BeforeFrame);
        port->SetRts(true);
        pace.Wait(10, WaitKind::BeforeFrame);
    }
    port->Write(frame, static_cast<int>(10 * frame.size())); // 10 ms per character at most
    g_serialLine.Sending(frame, newRequest);
    pace.Restart();
    NoteFrameSent(frame);
    // The waits after the frame are the reply's: they end when it is complete.
    std::int64_t firstLook = pace.Due();
    if (slave) {
        pace.Wait(10);
        port->SetRts(false);
        firstLook = pace.Next(static_cast<int>(frame.size()) + 20 + slaveDelay);
    } else if (settleMs > 0) {
        firstLook = pace.Next(settleMs);
    }
    if (g_extraWriteDelay) {
        g_extraWriteDelay = 0;
        SleepUntil(firstLook);
        firstLook = pace.Next(500);
        SleepUntil(firstLook);
    }

    WindowClock clock;
    ReplyLineReader lines(frame, g_serialInLongLine, g_serialLine.frameBefore, LinkPolicyNow().bareWriteAcks);
    // A line too long for a reply that the exchange leaves unfinished is dropped
    // up to its CR by whatever reads the line next.
    struct KeepLongLine {
        const ReplyLineReader& lines;
        ~KeepLongLine() { g_serialInLongLine = lines.InLongLine(); }
    } keep{lines};
    std::int64_t look = firstLook;
    for (;;) {
        LogIpDebug(2);
        // The reply, if it comes before the look; the look itself comes a poll's
        // wait later when nothing is waiting now.
        if (port->QueuedInput() <= 0) look = pace.Next(pollWait);
        if (ReadReplyUntil(*port, lines, look, endMs)) {
            reply = lines.Reply();
            LogIpDebug(3);
            return 0;
        }

        const std::int64_t now = MonotonicMs();
        if (now == clock.lastReading) continue;
        clock.lastReading = now;
        if (!clock.start) clock.start = now;
        const std::int64_t elapsed = now - *clock.start;
        if (elapsed > kSerialWindowMs) {
            clock.count = slave ? clock.count + 1 : kWindowLimit; // address 255 has one window only
            if (clock.count >= kWindowLimit) {
                reply = lines.Reply(); // no part of an echo or of a line too long
                LogSerialTimeout(clock, elapsed, frame, reply);
                g_deviceOpenedAndOnLine = 0;
                port->Purge();
                lines.Purged();
                if (reply.empty()) return 4;
                reply += '\r';
                return 0;
            }
            clock.start.reset();
        } else if (elapsed > 0) {
            LogSerialProgress(clock, elapsed);
            g_deviceOpenedAndOnLine = 0;
        }
        look = pace.Next(50);
        if (ReadReplyUntil(*port, lines, look, endMs)) {
            reply = lines.Reply();
            LogIpDebug(3);
            return 0;
        }
    }
}

// Clears the busy flag and gives the post up however the wait ends (a handler
// dispatched inside it may end the process). While the post is on its way the
// window waits for its reply, which wakes the wait, and for no person.
class IpWaitGuard {
public:
    IpWaitGuard() { g_ipExchangeBusy = 1; }
    ~IpWaitGuard() {
        g_ipExchangeBusy = 0;
        if (tag_) AbandonIpRequest(*tag_);
    }
    void Posted(unsigned tag) {
        tag_ = tag;
        outstanding_.emplace();
    }
    void Answered() {
        tag_.reset();
        outstanding_.reset();
    }

private:
    std::optional<unsigned> tag_;
    std::optional<OutstandingWork> outstanding_;
};

// Waits for the thread's reply on the hand-over, which wakes the wait at once;
// on real time up to the next moment the windows need a look at, and no longer
// than a few milliseconds, so that window messages keep being dispatched. With
// no window toolkit to poll (a command-line run) the desktop's wait is one wait:
// the reply wakes it (see Deliver), so do a posted message and the next timer tick.
// The process clock moves at least a millisecond per pass, so that a test's
// clock moves too; with no thread to answer only the clock moves.
void WaitBriefly(unsigned tag, std::int64_t nextLookMs) {
    constexpr std::int64_t kLongestWaitMs = 10;
    const std::int64_t before = MonotonicMs();
    Desktop& desktop = GetDesktop();
    if (ProcessClockIsReal() && g_ipThreadCount > 0 && !desktop.InputNeedsPolling()) {
        std::int64_t due = std::max(nextLookMs, before + 1);
        if (const auto tick = NextTimerDueMs()) due = std::clamp(*tick, before + 1, due);
        desktop.WaitForInput(due); // a wake that came before it ends it at once
        return;
    }
    const std::int64_t wait =
        ProcessClockIsReal() ? std::clamp<std::int64_t>(nextLookMs - before, 1, kLongestWaitMs) : 1;
    if (g_ipThreadCount > 0 && WaitForIpReply(tag, static_cast<int>(wait))) return;
    if (MonotonicMs() == before) Sleep(1);
}

// endMs: when the exchange's own waits for the reply ended, on whichever thread carried it.
int IpExchange(const std::string& frame, std::string& reply, bool toEmulator, std::int64_t& endMs) {
    if (g_ipExchangeBusy) { // a message dispatched while an exchange waits started another
        reply = "NREENTRANCY\r";
        return 0;
    }
    IpWaitGuard guard;
    if (const int delay = IpPostDelay(g_gtw7DatabaseMode, toEmulator)) Sleep(delay);
    g_rxTimeout = 28;
    reply = "N92-TQ8_WIN-IP_TIMEOUT\r";
    LogIpDebug(0);
    const bool labelWrite = IsLabelWriteFrame(frame);
    std::string text;
    bool switchOffIp = false;
    unsigned tag = 0;
    // A label write's pause runs beside its exchange: it is always posted.
    const CarriedHere carried = g_commandLineMode && !labelWrite
                                    ? CarryIpRequestHere(frame, NextFrameIsNewRequest(), tag, text, switchOffIp, endMs)
                                    : CarriedHere::No;
    if (carried == CarriedHere::No) tag = PostIpRequest(frame, NextFrameIsNewRequest());
    NoteFrameSent(frame);
    guard.Posted(tag);
    if (labelWrite) Sleep(600);
    // What came for the window while this thread carried the frame is dispatched
    // inside the exchange, as it would have been while it waited for the thread.
    if (carried == CarriedHere::Answered)
        while (PumpMessage()) {
        }

    WindowClock clock;
    while (carried != CarriedHere::Answered && !TakeIpReply(tag, text, switchOffIp, endMs)) {
        const bool dispatched = PumpMessage();
        const std::int64_t now = MonotonicMs();
        if (now != clock.lastReading) {
            clock.lastReading = now;
            if (!clock.start) clock.start = now;
            const std::int64_t elapsed = now - *clock.start;
            if (elapsed > kIpWindowMs) {
                if (++clock.count >= kWindowLimit) {
                    if (labelWrite) { // the controller is re-indexing its labels
                        reply = "A\r";
                        return 0;
                    }
                    LogIpTimeout(clock, elapsed, frame, reply);
                    g_deviceOpenedAndOnLine = 0;
                    if (g_ipPostDelay < 600) g_ipPostDelay += 100;
                    if (g_ipPostDelayB < 600) g_ipPostDelayB += 100;
                    if (g_commandLineMode) {
                        ConsoleWrite("RetryIP*");
                        if (++g_cliRetryCount > 5) {
                            ReportStatus("=> IP COMM error exceeded (d)", 0);
                            ConsoleWrite("\nIP COMM error exceeded (d)\nPress any key to continue\n");
                            EndProcess(24);
                        }
                    }
                    return 4;
                }
                clock.start.reset();
                Sleep(200);
                continue;
            }
        }
        if (!dispatched) WaitBriefly(tag, clock.start ? *clock.start + kIpWindowMs + 1 : now + 1);
    }
    guard.Answered();
    reply = text.substr(0, kMaxReplyLine - 1) + "\r";
    g_ipPostDelay = g_retryDialogCount > 3 ? 140 : 15;
    g_ipPostDelayB = 50;
    if (switchOffIp) g_useIp = 0;
    if (labelWrite) reply = "A\r";
    return 0;
}

} // namespace

int SerialLineExchange(std::string& frame, std::string& reply, int slaveDelay, std::int64_t& endMs) {
    return SerialExchange(frame, reply, slaveDelay, 20, endMs);
}

int EmulatorLineExchange(std::string& frame, std::string& reply, int slaveDelay, std::int64_t& endMs) {
    return SerialExchange(frame, reply, slaveDelay, 0, endMs);
}

int GatewayRelayExchange(std::string& frame, std::string& reply, int, std::int64_t& endMs) {
    return IpExchange(frame, reply, false, endMs);
}

int EmulatorIpExchange(std::string& frame, std::string& reply, int, std::int64_t& endMs) {
    return IpExchange(frame, reply, true, endMs);
}

int IpPostDelay(int gatewayDatabase, int emulator) {
    if (gatewayDatabase) return 25;
    return emulator ? 0 : g_ipPostDelay.load();
}

bool IsLabelWriteFrame(std::string_view frame) {
    static const std::string kLabelWrite = Format("2E%02X%02X", kTableLabels, kLabelReindex);
    return frame.size() >= 9 && frame.substr(3, 6) == kLabelWrite;
}

int CommIO(std::string& frame, std::string& reply) {
    if (g_commandLineMode && g_cliBusAddress >= 1 && g_cliBusAddress <= 254 && g_busAddress == 255) {
        g_busAddress = g_cliBusAddress;
        SetFrameChecksum(frame);
        ReportStatus(Format("\n\t-Address re-set to %d: [%05d]\n\t    Message: %s\n", g_busAddress,
                            g_logSequence, MaskFrameSecrets(frame).c_str()),
                     0);
    }
    const int slaveDelay = g_busAddress != 255 ? 100 : 0;
    std::int64_t endMs = MonotonicMs() + 1; // unless the exchange knows its end better: now
    const int result = LinkPolicyNow().transport.exchange(frame, reply, slaveDelay, endMs);
    ThreadPace().RestartFrom(endMs); // the waits before the next frame count from the end of this exchange
    return result;
}

void LogIpDebug(int kind) {
    static constexpr const char* kKinds[] = {"Thread 1 post", "Thread 2 catch", "SEND", "RECEIVE", "TIMEOUT"};
    if (kind < 0 || kind > 4) return;
    std::string entry = Format("[n2seq = %d]\n", n2seq.load());
    if (kind == 0) entry += "\n";
    if (g_ipDebugHeaderWritten.exchange(1) == 0) entry.append(83, '*').append("\n");
    entry += ShortTimeStamp(GetLocalTime());
    entry += Format("%d flag(%d) Sleep( %d, %d ) best = %d - %s\n", ++g_ipDebugLine, kind,
                    g_ipPostDelay.load(), g_ipPostDelayB.load(), best.load(), kKinds[kind]);
    AppendLinkLog(kIpDebugLog, entry);
}

void CalibrateLinkDelay() {
    if (const int fixed = LinkPolicyNow().transport.fixedBest) {
        best = fixed;
        return;
    }
    int delay = 50;
    std::string reply;
    while (SendAndWait(">nnFcc\r", reply) == 0) {
        delay -= 10;
        best = delay;
        if (delay < 10) break;
    }
    best = std::max(delay, LinkPolicyNow().transport.leastBest);
}
