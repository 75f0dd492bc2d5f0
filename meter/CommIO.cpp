#include "meter/CommIO.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "link/Frame.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "meter/MeterLog.h"
#include "meter/MeterPort.h"
#include "meter/MeterTransport.h"
#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

constexpr int kWindowMs = 200;
constexpr int kBusWindows = 3;
constexpr int kIpWindowMs = 800;
constexpr int kIpWindows = 3;

int MillisecondField(std::int64_t ms) {
    return static_cast<int>(ms % 1000);
}

// The reply windows of the serial wait, on the monotonic clock.
struct Windows {
    std::optional<std::int64_t> start; // the current window's; the next poll begins one when empty
    std::int64_t lastReading = -1;
    std::int64_t elapsed = 0;
    int used = 0;
};

void LogPoll(const Windows& w) {
    AppendMeterLog(kCommErrLog,
                   Format("TIMEOUT_3, ---->: Sequence: [%05d] realStart: [%d] NowMillitm: [%d] total:[%d] msec "
                          "retryCtr = %d\n",
                          g_commSequence, MillisecondField(*w.start), MillisecondField(w.lastReading),
                          static_cast<int>(w.elapsed), w.used));
}

void LogSerialTimeout(const Windows& w, const std::string& frame, const std::string& reply) {
    std::string entry = LogSeparator(':') + LogTimeLine(GetLocalTime());
    entry += Format("TIMEOUT_2, start:[%d] end:[%d] total:[%d] msec\n", MillisecondField(*w.start),
                    MillisecondField(w.lastReading), static_cast<int>(w.elapsed));
    entry += LogVersionLine() + "\n";
    entry += "TX=" + frame + "\n";
    // The original's "%{%d}" printed its brace as it stands.
    entry += "RX=" + reply + Format(" {%d}\n\n", RX_to);
    AppendMeterLog(kCommErrLog, entry);
}

// Reads what is waiting; false when nothing could be read.
bool ReadWaiting(SerialPort& port, int queued, ReplyLineReader& lines) {
    char buffer[kMaxReplyLine];
    const ssize_t got =
        port.Read(buffer, std::min<std::size_t>(static_cast<std::size_t>(queued), lines.Room()));
    if (got <= 0) return false;
    lines.Add(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
}

} // namespace

int SerialLineExchange(const std::string& frame, std::string& reply) {
    SerialPort* port = CommPortHandle();
    const bool bus = g_busAddress != kDirectBusAddress;
    reply.clear();
    const bool newRequest = g_replyAccount.NextIsNewRequest();
    if (port) {
        if (newRequest)
            WaitOutOwedReplies(*port, g_owedReplies, kWindowMs, g_serialLine);
        else // a retry: what came late since the last try is counted before the purge drops it
            g_replyAccount.Came(DropQueuedLines(*port, frame, g_serialLine));
        port->Purge();
    }
    g_inLongLine = false; // the purge dropped the rest of any line
    if (bus) { // key the RS-485 transmitter around the frame
        Sleep(10);
        if (port) port->SetRts(true);
        Sleep(10);
    }
    if (port) { // no port, no frame out: nothing it could owe
        port->Write(frame, static_cast<int>(10 * frame.size()));
        g_serialLine.Sending(frame, newRequest);
        g_replyAccount.Sent(frame, MonotonicMs());
    }
    if (bus) {
        Sleep(10);
        if (port) port->SetRts(false);
        Sleep(static_cast<int>(frame.size()) + 120);
    } else {
        Sleep(20);
    }

    const int pollWait = bus ? 50 : 10;
    Windows w;
    ReplyLineReader lines(frame, g_inLongLine, g_serialLine.frameBefore);
    // A line too long for a reply that the exchange leaves unfinished is dropped
    // up to its CR by the next exchange.
    struct KeepLongLine {
        const ReplyLineReader& lines;
        ~KeepLongLine() { g_inLongLine = lines.InLongLine(); }
    } keep{lines};
    for (;;) {
        if (port) port->WaitForInput(pollWait);
        else Sleep(pollWait);
        const int queued = port ? port->QueuedInput() : 0;
        const bool read = queued > 0 && ReadWaiting(*port, queued, lines);
        if (read && lines.Complete()) {
            g_replyAccount.Came(lines.ReplyLines()); // lines after the reply's go with it
            reply = lines.Reply();
            return 0;
        }
        // The windows run on the clock whatever the line brings: lines that are
        // dropped (another master's frames, a line too long) never hold them open.
        const std::int64_t now = MonotonicMs();
        if (now == w.lastReading) continue;
        w.lastReading = now;
        if (!w.start) w.start = now;
        w.elapsed = now - *w.start;
        if (w.elapsed <= kWindowMs) {
            if (read) continue; // a reply in pieces is read on at once
            LogPoll(w);
            Sleep(50);
            continue;
        }
        ++w.used;
        if (!bus || w.used >= kBusWindows) break;
        w.start.reset();
        Sleep(50);
    }
    reply = lines.Reply(); // no part of an echo or of a line too long
    LogSerialTimeout(w, frame, reply);
    if (port) port->Purge();
    lines.Purged();
    if (reply.empty()) return 4;
    reply += '\r';
    return 0;
}

namespace {

void LogIpTimeout(std::int64_t start, std::int64_t end, const std::string& frame, const std::string& reply) {
    std::string entry = LogHeading(":: IP-OPTO22 bridging ", ':') + LogTimeLine(GetLocalTime());
    entry += Format("TIMEOUT_1, start:[%d] end:[%d] total:[%d] msec\n", MillisecondField(start),
                    MillisecondField(end), static_cast<int>(end - start));
    entry += LogVersionLine() + "\n";
    entry += "TX=" + frame + "\n";
    entry += "RX=" + reply + "\n\n";
    AppendMeterLog(kCommErrLog, entry);
}

} // namespace

int IpBridgeExchange(const std::string& frame, std::string& reply) {
    Sleep(g_ipPreDelay);
    RX_to = 300;
    reply = "N92-IP_TIMEOUT\r";
    const unsigned tag = PostIpFrame(frame);
    Sleep(20);
    const std::int64_t start = MonotonicMs();
    std::string text;
    for (int window = 0; window < kIpWindows; ++window) {
        if (WaitForIpReply(tag, kIpWindowMs, text)) {
            reply = text.substr(0, kMaxReplyLine - 1) + "\r";
            g_ipPreDelay = 100;
            ShowIpLinkNotices();
            return 0;
        }
        Sleep(200);
    }
    AbandonIpRequest(tag);
    ShowIpLinkNotices();
    LogIpTimeout(start, MonotonicMs(), frame, reply);
    if (g_ipPreDelay < 600) g_ipPreDelay += 200;
    return 4;
}

int CommIO(const std::string& frame, std::string& reply) {
    return MeterTransportNow().exchange(frame, reply);
}

} // namespace kwatrix
