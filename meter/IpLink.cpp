#include "meter/IpLink.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "meter/BridgePage.h"
#include "meter/KwatrixState.h"
#include "meter/MeterLog.h"
#include "platform/io/Clock.h"
#include "platform/io/Http.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

namespace kwatrix {

namespace {

constexpr std::size_t kPageLimit = 49999;
// A page may come after its exchange gave up (3 s): it is dropped, and the next
// post waits for it no longer than this.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kRequestTimeoutMs = 6000;
constexpr int kWaitStepMs = 50;

enum ExchangeState { kPosted = 0, kTaken = 1, kSent = 2, kReplyReady = 3 };

struct IpPost {
    unsigned tag = 0;
    std::string frame;
    std::string host;
};

// Guarded by g_mutex, as are g_ipRequestFrame, g_ipReplyText and g_ipRequestUrl.
std::mutex g_mutex;
std::condition_variable g_changed;
IpPost g_post;
unsigned g_postTag = 0;  // the current post; any other tag is stale
unsigned g_replyTag = 0; // the post whose reply g_ipReplyText holds
std::deque<std::string> g_notices;
HWND g_notify = nullptr;

std::thread g_thread;
std::atomic<bool> g_stop{false};

void Notice(std::string text) {
    HWND notify = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_notices.push_back(std::move(text));
        notify = g_notify;
    }
    if (notify) ::PostMessage(notify, WM_IP_LINK_NOTICE);
}

// Moves the state on for the post with this tag; false when it was given up.
bool SetStateFor(unsigned tag, int state) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (tag != g_postTag) return false;
    g_ipExchangeState = state;
    return true;
}

void Deliver(unsigned tag, const std::string& reply) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (tag != g_postTag) return; // a late page: nobody waits for it
    g_ipReplyText = reply;
    g_replyTag = tag;
    g_ipExchangeState = kReplyReady;
    g_changed.notify_all();
}

void LogPage(unsigned id, const std::string& url, const std::string& page) {
    const std::string entry =
        Format("\n\ngIP_sequenceIDnr:%u\nHTML Message:'%s'\nHTML Acknowledge:\n", id, url.c_str()) + page;
    if (!AppendMeterLog(kBridgeLog, entry)) Notice("Error opening file : IP-Opto22_bridge.LOG");
}

// One post, from taking it to leaving its reply. A failed request leaves the
// state at 2: the exchange then runs out of its windows.
void Carry(HttpSession& session, const IpPost& post) {
    const std::string host = BridgeHost(post.host);
    const unsigned id = ++gIP_sequenceIDnr;
    const std::string url = BridgeRequestAddress(host, id, post.frame);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (post.tag == g_postTag) g_ipReplyText = kBridgeFailText;
        g_ipRequestUrl = url;
    }
    if (!SetStateFor(post.tag, kSent)) return;

    HttpOptions options;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.totalTimeoutMs = kRequestTimeoutMs;
    options.maxBodyBytes = kPageLimit;
    options.cancel = &g_stop;
    const HttpResult page = session.Get(url, options);
    if (!page.ok) return;
    if (page.bodyTruncated) {
        g_useIp = 0;
        Notice("IP-Opto22 bridging;\n IP buffer full!");
    }
    LogPage(id, url, page.body);
    Deliver(post.tag, BridgeReplyText(ParseRelayPage(page.body), id));
}

void IpLinkThread() {
    HttpSession session;
    for (;;) {
        IpPost post;
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            g_changed.wait(lock, [] { return g_stop || g_ipExchangeState == kPosted; });
            if (g_stop) return;
            g_ipExchangeState = kTaken;
            post = g_post;
        }
        Carry(session, post);
    }
}

unsigned PostLocked(const std::string& frame) {
    g_ipRequestFrame = frame.substr(0, 255);
    g_post = {++g_postTag, g_ipRequestFrame, g_ipAddressText};
    g_ipExchangeState = kPosted;
    g_changed.notify_all();
    return g_post.tag;
}

// The last guard, should a way out have missed StopIpLinkThread.
struct ThreadOwner {
    ~ThreadOwner() { StopIpLinkThread(); }
};
ThreadOwner g_threadOwner;

} // namespace

unsigned PostIpFrame(const std::string& frame) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return PostLocked(frame);
}

bool WaitForIpReply(unsigned tag, int ms, std::string& replyText) {
    const std::int64_t deadline = MonotonicMs() + ms;
    for (;;) {
        const std::int64_t now = MonotonicMs();
        const int step = static_cast<int>(std::min<std::int64_t>(deadline - now, kWaitStepMs));
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            const auto ready = [tag] { return g_ipExchangeState == kReplyReady && g_replyTag == tag; };
            if (ready() || (step > 0 && g_changed.wait_for(lock, std::chrono::milliseconds(step), ready))) {
                replyText = g_ipReplyText;
                return true;
            }
        }
        if (step <= 0) return false;
        // A manual clock does not move by itself: it follows the real time waited.
        if (MonotonicMs() == now) Sleep(step);
    }
}

void AbandonIpRequest(unsigned tag) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (tag != g_postTag) return;
    ++g_postTag;
    if (g_ipExchangeState == kPosted) g_ipExchangeState = kReplyReady; // not taken yet: withdrawn
}

void StartIpLinkThread(HWND notify) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (notify) g_notify = notify;
    if (g_thread.joinable()) return;
    g_stop = false;
    PostLocked(g_ipRequestFrame);
    g_thread = std::thread(IpLinkThread);
}

bool IpLinkThreadRunning() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_thread.joinable();
}

void StopIpLinkThread() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stop = true;
        g_changed.notify_all();
    }
    if (g_thread.joinable()) g_thread.join();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stop = false;
    g_notify = nullptr;
    g_notices.clear();
    g_postTag = 0;
    g_replyTag = 0;
}

void ShowIpLinkNotices() {
    for (;;) {
        std::string text;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_notices.empty()) return;
            text = std::move(g_notices.front());
            g_notices.pop_front();
        }
        AfxMessageBox(text);
    }
}

} // namespace kwatrix
