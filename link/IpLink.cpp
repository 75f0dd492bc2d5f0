#include "link/IpLink.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "link/CommIO.h"
#include "link/IpRelay.h"
#include "link/LinkLog.h"
#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "link/Socket.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Http.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/io/WaitStats.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Set by the user-interface thread: the next post goes to its host as to a new one.
std::atomic<bool> g_forgetIpHost{false};

// The settings a post carries, so that the thread never reads them while the
// user-interface thread may change them.
struct IpPost {
    unsigned tag = 0;
    std::string frame;
    std::string host;
    const IpRoute* route = &kGatewayRelayRoute;
    int gtw7Port = 0;
    int databaseMode = 0;
    bool newRequest = true; // not a retry of the frame before
    std::int64_t postedNs = 0;
};

// Guarded by g_ipHandOverMutex.
IpPost g_post;
unsigned g_replyTag = 0;
bool g_replySwitchOffIp = false;
std::int64_t g_replyEndMs = 0;     // when the exchange's own waits ended (monotonic)
std::int64_t g_replyDeliveredNs = 0;

std::thread g_ipThread;
std::atomic<bool> g_ipThreadStop{false};
// Guarded by g_ipHandOverMutex: an exchange is being carried, by the thread or by
// the caller itself (CarryIpRequestHere); the other side leaves the link alone.
bool g_ipCarrying = false;
std::unique_ptr<Socket> g_emulatorSocket;
// Lines sent on the emulator connection that no reply line has answered yet.
int g_emulatorRepliesOwed = 0;

constexpr int kPageLimit = 49999;
constexpr int kEmulatorPolls = 150;
constexpr int kEmulatorLogCharacters = 65;
// Keeps g_ipThreadIdleTicks fresh for the main timer's watchdog, which looks
// every 3 s on IP links (every 1 s on serial ones) and acts after 5 idle looks:
// at most four looks come between two wakes. A post and the stop wake the thread
// at once; an idle wake is the thread's whole cost while the window idles.
constexpr auto kIdleWake = std::chrono::milliseconds(4000);

const Texts6 kStartEmulatorText = {
    W("Error, el emulador TQ no está funcionando. \n\n¿Desea iniciar el emulador?"),
    "Error, TQ emulator is not working. \n\nDo you want to start the emulator?",
    W("Erreur, l'émulateur TQ ne fonctionne pas. \n\nVoulez-vous démarrer l'émulateur ?"),
    W("Fehler, der TQ-Emulator läuft nicht. \n\nMöchten Sie den Emulator starten?"),
    W("Errore, l'emulatore TQ non è in funzione. \n\nVuoi avviare l'emulatore?"),
    "Fout, de TQ-emulator werkt niet. \n\nWilt u de emulator starten?",
};

const Texts6 kEmulatorLoadFailureText = {
    "Error al cargar el emulador tq-emu.exe",
    "Error loading emulator TQ-em.exe",
    W("Erreur de chargement de l'émulateur tq-emu.exe"),
    "Fehler beim Laden des Emulators tq-emu.exe",
    "Errore durante il caricamento dell'emulatore tq-emu.exe",
    "Fout bij het laden van emulator tq-emu.exe",
};

// What one exchange brought back.
struct IpOutcome {
    bool delivered = false; // false: the request failed, the state stays at 2
    bool resend = false;    // an empty reply: send the frame again
    bool switchOffIp = false;
    std::string reply;
    std::int64_t endMs = 0; // the deadline of the exchange's last wait; 0: when delivered
};

// Moves the state on for the post with this tag; a post given up or replaced is
// left alone. Returns whether the post is still the current one.
bool SetStateFor(unsigned tag, int state) {
    std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
    if (tag != g_ipPostTag.load()) return false;
    g_ipExchangeState = state;
    if (state == 0 || state == 3) g_ipHandOverChanged.notify_all();
    return true;
}

void Deliver(unsigned tag, const IpOutcome& outcome) {
    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        if (tag != g_ipPostTag.load()) return; // a stale reply: nobody waits for it
        g_ipReplyText = outcome.reply;
        g_replyTag = tag;
        g_replySwitchOffIp = outcome.switchOffIp;
        g_replyEndMs = outcome.endMs ? outcome.endMs : MonotonicMs();
        g_replyDeliveredNs = SteadyNs();
        g_ipExchangeState = 3;
        g_ipHandOverChanged.notify_all();
    }
    GetDesktop().Wake(); // a command-line run waits on its desktop (see WaitBriefly)
}

std::string DateTimeStamp() {
    return TimeStamp(GetLocalTime());
}

// Sleeps in short steps; false (at once) when the thread is asked to end.
bool PauseUnlessStopping(int ms) {
    constexpr int kStep = 50;
    for (; ms > 0 && !g_ipThreadStop; ms -= kStep)
        Sleep(std::min(ms, kStep));
    return !g_ipThreadStop;
}

// The session is made at the first request over HTTP: a run on the emulator line
// never pays for the HTTP library's start.
IpOutcome HttpExchange(std::optional<HttpSession>& session, const std::string& url, const std::string& frame) {
    IpOutcome outcome;
    g_emulatorConnected = 0;
    g_emulatorOfferCountdown = 0;
    HttpOptions options;
    options.connectTimeoutMs = 2000; // inside the 2.8 s the user-interface thread waits
    options.totalTimeoutMs = 2500;
    options.maxBodyBytes = kPageLimit;
    options.cancel = &g_ipThreadStop;
    if (!session) session.emplace();
    const HttpResult answer = session->Get(url, options);
    if (!answer.ok) return outcome; // like the internet client's exception: the exchange times out
    outcome.delivered = true;
    if (answer.bodyTruncated) {
        AfxMessageBox(W("IP-Opto22 bridging;\n buffer comunicaión x IP. lleno !"));
        outcome.switchOffIp = true;
    }

    const unsigned id = gIP_sequenceIDnr.load();
    const RelayPage page = ParseRelayPage(answer.body);
    std::string body = answer.body;
    if (page.replyFound) { // the reply in the page may carry password bytes too
        const std::size_t open = body.find('[');
        const std::string masked = MaskReplySecrets(frame, page.reply);
        body.replace(open + 1, page.reply.size(), masked);
    }
    AppendBridgeLog(
        Format("\n\n---[thread=%d]----------------------------------------------------------------------"
               "------------\n",
               g_ipThreadCount.load()) +
        DateTimeStamp() +
        Format("\n\nHTTP:gIP_sequenceIDnr:%u\nHTML Message:'%s'\nHTML Acknowledge:\n", id,
               MaskRequestSecrets(url).c_str()) +
        body);

    if (answer.body.compare(0, 3, "401") == 0) {
        outcome.reply = "N93:IP_OPTO22_bridge_PasswordRequired\r";
        return outcome;
    }
    if (page.replyFound && page.idFound && page.id != static_cast<long>(id)) Sleep(250);
    outcome.reply = RelayReplyText(page, id);
    outcome.resend = outcome.reply.empty();
    return outcome;
}

void OfferToStartEmulator() {
    const int answer = AfxMessageBox(Tr6(kStartEmulatorText), MB_YESNO | MB_DEFBUTTON2);
    if (answer == IDYES) {
        const ProcessResult started = StartProcess({MapWindowsPath("C:\\Helvane\\Emulator\\tq-emu.exe")});
        if (!started.started && !g_quietMode) AfxMessageBox(Tr6(kEmulatorLoadFailureText), MB_ICONERROR);
    }
    Sleep(1000);
}

void ConnectEmulator() {
    g_emulatorSocket = std::make_unique<Socket>();
    Socket& socket = *g_emulatorSocket;
    const char* failure = nullptr;
    if (socket.Create(AF_INET, SOCK_STREAM, 0))
        failure = "Error creating emulator socket";
    else if (socket.Select(nullptr, 0x8001, 0))
        failure = "Error selecting emulator socket";
    else if (socket.Connect("127.0.0.1", g_emulatorPort))
        failure = "Error connecting to emulator socket";
    if (failure) AfxMessageBox(failure, MB_ICONINFORMATION);
    if (!failure && WaitStatsWanted()) socket.StampArrivals(); // the line's time, for the counts
    Sleep(100);
    if (!failure) g_emulatorConnected = 1;
    g_emulatorRepliesOwed = 0;
}

// A connection that still owes a reply may yet bring it: a new request goes out
// on a new connection, where no answer to an earlier frame can come. The retries
// of a frame keep the connection, and may take the late answer to that frame.
void LeaveConnectionThatOwesReplies(bool newRequest) {
    if (!newRequest || g_emulatorRepliesOwed == 0 || !g_emulatorSocket) return;
    g_emulatorSocket.reset();
    g_emulatorConnected = 0;
}

void CountEmulatorReplies(const std::string& data) {
    const int lines = static_cast<int>(std::count(data.begin(), data.end(), '\r'));
    g_emulatorRepliesOwed = std::max(0, g_emulatorRepliesOwed - lines);
}

void LogEmulatorFault(const char* what) {
    AppendEmulatorLog(Format("\n\n[n2seq = %d][IP=%d]\n", n2seq.load(), gIP_sequenceIDnr.load()) +
                      Format(" >>> %s ! >>>\n\n", what));
}

IpOutcome EmulatorExchange(const std::string& url, const std::string& frame, bool newRequest) {
    IpOutcome outcome;
    outcome.delivered = true;
    LeaveConnectionThatOwesReplies(newRequest);
    if (!g_emulatorConnected) ConnectEmulator();
    const std::int64_t sentNs = SteadyNs(); // the line's time starts as the frame goes
    if (!g_emulatorSocket || g_emulatorSocket->Send(url + "\r\n")) {
        g_emulatorConnected = 0;
        if (g_emulatorOfferCountdown == 0) {
            g_emulatorOfferCountdown = 5;
            OfferToStartEmulator();
        }
    } else {
        ++g_emulatorRepliesOwed;
    }

    std::string received; // what the emulator sent, counted
    PacedWaits pace;      // from the frame's sending
    if (!g_emulatorConnected) {
        outcome.reply = "NFF_NO_TQ_EMULATOR\r";
    } else if (!g_emulatorSocket) {
        outcome.reply = "NFF_NULL_EMULATOR_RESPONSE2\r";
        LogEmulatorFault("NFF_NULL_EMULATOR_RESPONSE2");
    } else {
        std::string answer;
        for (int poll = 0; poll < kEmulatorPolls && !g_ipThreadStop; ++poll) {
            // Each look comes 10 ms after the one before at the latest, at once
            // when a whole line is there.
            if (g_emulatorSocket->WaitForLine(pace.Next(10))) pace.Restart();
            else NoteWaitEnd(WaitKind::ReplyLook, pace.Due());
            answer = g_emulatorSocket->Read();
            if (answer != "Error - nothing received yet\r") {
                if (g_emulatorSocket->LastReadWasData()) {
                    received = answer;
                    CountEmulatorReplies(answer);
                    if (WaitStatsWanted()) NoteLineTime(sentNs, g_emulatorSocket->LastArrivalNs());
                }
                pace.Wait(10, WaitKind::LinkPace);
                if (g_emulatorSocket->Handle() >= 0) { // discarded, but counted
                    const std::string more = g_emulatorSocket->Read();
                    if (g_emulatorSocket->LastReadWasData()) CountEmulatorReplies(more);
                }
                break;
            }
        }
        std::string line;
        switch (ShapeEmulatorAnswer(answer, line)) {
        case EmulatorLine::Empty:
            outcome.reply = "NFF_EMPTY_EMULATOR_RESPONSE\r";
            LogEmulatorFault("NFF_EMPTY_EMULATOR_RESPONSE");
            break;
        case EmulatorLine::Reply:
            outcome.reply = line;
            g_emulatorOfferCountdown = 5;
            break;
        case EmulatorLine::NotAReply:
            Sleep(100);
            if (g_emulatorOfferCountdown > 0) --g_emulatorOfferCountdown;
            outcome.reply = "NFF_RECEIVED_EXCEPTION\r";
            LogEmulatorFault("NFF_RECEIVED_EXCEPTION");
            break;
        }
    }

    pace.Wait(10, WaitKind::LinkPace);
    outcome.endMs = pace.Due(); // the log below is no wait of the link's
    const unsigned id = gIP_sequenceIDnr.load();
    std::string entry = Format("\n\n[n2seq = %d][IP=%d]:: multithread\n", n2seq.load(), id);
    entry.append(86, '-').append("\n").append(DateTimeStamp());
    if (id == 0)
        entry += "\n\nERROR in buffers\n";
    else
        entry += Format("\n\nEMU:gIP_sequenceIDnr:%u\nHTML Message:'%s'\nHTML Acknowledge: %s\n", id,
                        MaskRequestSecrets(url).c_str(), MaskReplySecrets(frame, outcome.reply).c_str());
    if (!received.empty() && received.size() <= static_cast<std::size_t>(kEmulatorLogCharacters))
        entry += MaskReplySecrets(frame, received);
    AppendEmulatorLog(entry);
    return outcome;
}

} // namespace

struct IpRoute {
    bool emulator; // the wait before a frame is sent again (IpPostDelay)
    // The host the request addresses name.
    std::string (*target)(const std::string& gatewayHost);
    IpOutcome (*exchange)(std::optional<HttpSession>& session, const std::string& url, const IpPost& post);
};

const IpRoute kGatewayRelayRoute = {
    .emulator = false,
    .target = [](const std::string& gatewayHost) { return gatewayHost; },
    .exchange = [](std::optional<HttpSession>& session, const std::string& url,
                   const IpPost& post) { return HttpExchange(session, url, post.frame); },
};

const IpRoute kEmulatorRoute = {
    .emulator = true,
    .target = [](const std::string&) { return std::string("127.0.0.1"); },
    .exchange = [](std::optional<HttpSession>&, const std::string& url,
                   const IpPost& post) { return EmulatorExchange(url, post.frame, post.newRequest); },
};

namespace {

// One post, from taking it to its outcome: nothing when it was given up or the
// frame was not delivered.
std::optional<IpOutcome> Carry(std::optional<HttpSession>& session, IpPost post) {
    for (;;) {
        LogIpDebug(1);
        const std::string host = RelayHost(post.host);
        const unsigned id = ++gIP_sequenceIDnr;
        std::string frame = post.frame.substr(0, 255);
        frame = frame.substr(0, frame.find('\r')); // sent without its CR
        const std::string target = post.route->target(host);
        std::string url = RelayRequestAddress(target, id, frame, post.gtw7Port, post.databaseMode);
        bool protectedPage = false;
        if (g_forgetIpHost.exchange(false)) g_ipLastHost.clear();
        if (host != g_ipLastHost || g_firstIpRequest) {
            // The first request to a host opens the gateway's protected area; the
            // frame itself is not delivered, and the transaction tries again.
            g_ipLastHost = host;
            g_firstIpRequest = 0;
            url = ProtectedPageAddress(target);
            protectedPage = true;
            if (!PauseUnlessStopping(3000)) return std::nullopt;
        }
        g_ipRequestUrl = url;
        // A frame whose exchange gave up meanwhile is not sent (it may be posted
        // again); the protected page is fetched all the same, for the frames after it.
        if (!SetStateFor(post.tag, 2) && !protectedPage) return std::nullopt;
        LogIpDebug(2);

        const IpOutcome outcome = post.route->exchange(session, url, post);
        if (!outcome.delivered) return std::nullopt;
        if (protectedPage && !outcome.resend) {
            // The page's answer is no reply to the frame, which was not sent. An
            // exchange held up past its windows' usual end would take it for the
            // device's (and the emulator's "unsupported" ends the transaction):
            // left unanswered, it runs out of its windows and the next try sends
            // the frame.
            LogIpDebug(3);
            return std::nullopt;
        }
        if (outcome.resend) {
            if (!SetStateFor(post.tag, 1)) return std::nullopt;
            // Again, with a new id; no sooner than a post would come, so that a
            // gateway that answers empty pages is never flooded.
            if (!PauseUnlessStopping(IpPostDelay(post.databaseMode, post.route->emulator))) return std::nullopt;
            continue;
        }
        return outcome;
    }
}

} // namespace

void IpLinkThread() {
    g_ipThreadIdleTicks = 0; // alive from its start: the first HTTP request may load the HTTP library
    AskForPromptWakeUps();
    std::optional<HttpSession> session;
    for (;;) {
        IpPost post;
        {
            std::unique_lock<std::mutex> lock(g_ipHandOverMutex);
            for (;;) {
                g_ipThreadIdleTicks = 0;
                if (g_ipThreadStop) return;
                if (g_ipExchangeState == 0) break;
                g_ipHandOverChanged.wait_for(lock, kIdleWake);
            }
            g_ipExchangeState = 1;
            g_ipCarrying = true;
            post = g_post;
        }
        NoteWakeAfter(WaitKind::LinkTake, post.postedNs);
        if (const auto outcome = Carry(session, post)) {
            Deliver(post.tag, *outcome);
            LogIpDebug(3);
        }
        {
            std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
            g_ipCarrying = false;
        }
        NoteThreadRunDelay();
    }
}

namespace {

// The last guard, should a way out have missed StopIpLinkThread: the thread ends
// before the state it uses goes away.
struct ThreadOwner {
    ~ThreadOwner() { StopIpLinkThread(); }
};
ThreadOwner g_threadOwner;

} // namespace

namespace {

// The post record of a frame with the connection settings of this moment; under
// g_ipHandOverMutex.
IpPost MakePost(const std::string& frame, bool newRequest) {
    g_ipRequestFrame = frame.substr(0, 255);
    IpPost post;
    post.tag = ++g_ipPostTag;
    post.frame = g_ipRequestFrame;
    post.host = g_ipAddressText;
    post.route = LinkPolicyNow().transport.ipRoute;
    post.gtw7Port = g_gtw7Port;
    post.databaseMode = g_gtw7DatabaseMode;
    post.newRequest = newRequest;
    return post;
}

} // namespace

unsigned PostIpRequest(const std::string& frame, bool newRequest) {
    std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
    g_post = MakePost(frame, newRequest);
    g_post.postedNs = WaitStatsWanted() ? SteadyNs() : 0;
    g_ipExchangeState = 0;
    g_ipHandOverChanged.notify_all();
    return g_post.tag;
}

CarriedHere CarryIpRequestHere(const std::string& frame, bool newRequest, unsigned& tag, std::string& replyText,
                               bool& switchOffIp, std::int64_t& endMs) {
    IpPost post;
    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        // A link whose thread was never started, or is ending, still gets no answer.
        if (g_ipThreadCount == 0 || g_ipThreadStop || g_ipCarrying || g_ipExchangeState == 0)
            return CarriedHere::No;
        if (LinkPolicyNow().transport.ipRoute != &kEmulatorRoute) return CarriedHere::No;
        // The first request to a host waits seconds for its protected page, past
        // the caller's reply windows: the thread takes it.
        if (g_forgetIpHost || g_firstIpRequest || RelayHost(g_ipAddressText) != g_ipLastHost)
            return CarriedHere::No;
        post = MakePost(frame, newRequest);
        g_ipExchangeState = 1;
        g_ipCarrying = true;
    }
    tag = post.tag;
    std::optional<HttpSession> noSession; // the emulator line needs none
    const std::optional<IpOutcome> outcome = Carry(noSession, post);
    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        g_ipCarrying = false;
        if (!outcome || tag != g_ipPostTag.load()) return CarriedHere::Unanswered;
        g_ipExchangeState = 3;
    }
    replyText = outcome->reply;
    switchOffIp = outcome->switchOffIp;
    endMs = outcome->endMs ? outcome->endMs : MonotonicMs();
    LogIpDebug(3);
    return CarriedHere::Answered;
}

bool TakeIpReply(unsigned tag, std::string& replyText, bool& switchOffIp, std::int64_t& endMs) {
    std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
    if (g_ipExchangeState != 3 || g_replyTag != tag) return false;
    replyText = g_ipReplyText;
    switchOffIp = g_replySwitchOffIp;
    endMs = g_replyEndMs;
    NoteWakeAfter(WaitKind::ReplyHandOver, g_replyDeliveredNs);
    return true;
}

bool WaitForIpReply(unsigned tag, int realMs) {
    std::unique_lock<std::mutex> lock(g_ipHandOverMutex);
    return g_ipHandOverChanged.wait_for(lock, std::chrono::milliseconds(realMs),
                                        [tag] { return g_ipExchangeState == 3 && g_replyTag == tag; });
}

void AbandonIpRequest(unsigned tag) {
    std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
    if (tag != g_ipPostTag.load()) return;
    ++g_ipPostTag; // no post holds this tag: whatever the thread brings is stale
    if (g_ipExchangeState == 0) g_ipExchangeState = 3; // not taken yet: withdrawn
}

void StartIpLinkThread() {
    int expected = 0;
    if (!g_ipThreadCount.compare_exchange_strong(expected, 1)) {
        ++g_ipThreadCount; // only the first start runs
        return;
    }
    g_ipThreadStop = false;
    g_ipThread = std::thread(IpLinkThread);
}

void StopIpLinkThread() {
    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        g_ipThreadStop = true;
        g_ipHandOverChanged.notify_all();
    }
    if (g_ipThread.joinable()) g_ipThread.join();
    g_ipThreadStop = false;
    g_ipThreadCount = 0;
    g_emulatorSocket.reset();
    g_emulatorRepliesOwed = 0;
    g_forgetIpHost = false;
}

void ForgetIpHost() {
    g_forgetIpHost = true;
}
