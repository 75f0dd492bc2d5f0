/*
 * Checks how frames reach the simulated devices: inside HTTP page requests, as request lines on
 * the emulator's TCP port, and as bytes on a pseudo-terminal. The first tests hand strings
 * straight to the parser and the answer functions, so pages and faults can be checked without
 * sockets; later ones start a SimServer and talk to it through TestSocket or a raw descriptor.
 * RequestAddress wraps a frame for the first two ways, and BracketPairs takes the reply and the id
 * back out of a page. Faults and HTTP behaviour have to be set on the site before the request they
 * are meant to shape.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SimTestSupport.h"
#include "sim/RelayProtocol.h"
#include "sim/SimRecords.h"
#include "sim/SimServer.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// The PC's request address for a frame (the frame without its CR, then backslash r).
std::string RequestAddress(const std::string& page, int id, const std::string& frame) {
    // The frame's real CR is dropped and the two characters backslash and r are put in its place:
    // id 77 with frame >0209F8 gives ?id=77&cmd=>0209F8\r&btn=Enviar. The scheme and host in front
    // are 16 characters long, which callers cut off when they need just the target.
    return "http://127.0.0.1/" + page + "?id=" + std::to_string(id) +
           "&cmd=" + frame.substr(0, frame.size() - 1) + "\\r&btn=Enviar";
}

// The target must begin with its slash. The empty line at the end completes the request head;
// without it the server would go on waiting.
std::string HttpGet(const std::string& target, bool close = false) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (close ? "Connection: close\r\n" : "") +
           "\r\n";
}

// The two bracket pairs the PC reads from the first 1000 characters of a page.
std::pair<std::string, std::string> BracketPairs(const std::string& page) {
    const std::string head = page.substr(0, 1000);
    // Each search starts at the bracket found before it, so the four must come in order. A search
    // that starts at npos finds nothing, so one missing bracket carries through to d and the
    // single test below catches it.
    const std::size_t a = head.find('['), b = head.find(']', a);
    const std::size_t c = head.find('[', b), d = head.find(']', c);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos || d == std::string::npos)
        return {"<missing>", "<missing>"};
    return {head.substr(a + 1, b - a - 1), head.substr(c + 1, d - c - 1)};
}

std::string Body(const std::string& response) {
    const std::size_t at = response.find("\r\n\r\n");
    // A response without the empty line after its head gives an empty body, which BracketPairs
    // then reports as missing.
    return at == std::string::npos ? std::string() : response.substr(at + 4);
}

TEST(RelayRequest, ParsesThePcRequestAddress) {
    // The full address with scheme and host is parsed here, as the emulator link gets it; the path
    // must come out without them.
    const RelayRequest r = ParseRelayRequest(RequestAddress("com2_e.htm", 77, ">0209F8\r"));
    EXPECT_EQ(r.path, "/com2_e.htm");
    ASSERT_TRUE(r.hasId);
    EXPECT_EQ(r.id, 77);
    ASSERT_TRUE(r.hasFrame);
    EXPECT_EQ(r.frame, ">0209F8\r");
    EXPECT_EQ(DeviceForPage(r.path), SimDevice::Com2);

    // Here the mark and the backslash arrive percent-encoded, %3E and %5C. Both have to be decoded
    // before the backslash and r can be turned into the CR.
    const RelayRequest encoded = ParseRelayRequest("/opto22.htm?id=3&cmd=%3EFF09F5%5Cr&btn=Enviar");
    EXPECT_EQ(encoded.frame, ">FF09F5\r");
    const RelayRequest noQuery = ParseRelayRequest("/protect/index.htm");
    EXPECT_FALSE(noQuery.hasFrame);
    EXPECT_FALSE(noQuery.hasId);
    EXPECT_FALSE(DeviceForPage("/index.htm").has_value());
    // An id that is not a number counts as absent, not as 0.
    EXPECT_FALSE(ParseRelayRequest("/eth_22.htm?id=x1&cmd=>FE09F4\\r").hasId);
}

TEST(RelayPage, PairsSitInTheFirstThousandCharacters) {
    const std::string page = RelayPage("A0102C3", "7", true);
    // The third argument asks for the long page. The padding must not push the brackets beyond the
    // first 1000 characters, where the PC would no longer see them.
    EXPECT_GE(page.size(), 50000u);
    EXPECT_EQ(BracketPairs(page), (std::pair<std::string, std::string>{"A0102C3", "7"}));
    // Without any bracket the login page cannot be mistaken for a reply.
    EXPECT_EQ(LoginPage().find('['), std::string::npos);
}

// The gateway's pages without sockets: each behaviour changes the page as the PC sees it.
class HttpPages : public ::testing::Test {
protected:
    std::string Get(const std::string& page, int id, const std::string& frame) {
        // Cuts off scheme and host, leaving the target from its slash on. The request is a named
        // string because HttpAnswer takes what it has handled out of it.
        std::string pending = HttpGet(RequestAddress(page, id, frame).substr(16));
        const ServerAnswer answer = HttpAnswer(site, pending);
        EXPECT_TRUE(answer.complete);
        EXPECT_TRUE(pending.empty());
        return answer.outcome.bytes;
    }
    // Lives for one test: faults and HTTP settings carry over from one Get to the next, but not
    // into another test.
    SimSite site;
};

TEST_F(HttpPages, EachPageReachesItsDevice) {
    // The expected identity comes from a separate controller with the same bridge configuration,
    // so the test does not spell it out. The page carries the reply without its CR, hence the cut
    // below.
    const std::string identify = Controller(MakeSiteConfig().bridge).HandleFrame(">FF09F5\r");
    auto reply = [&](const std::string& page, const std::string& frame) {
        return BracketPairs(Body(Get(page, 5, frame))).first;
    };
    EXPECT_EQ(reply("opto22.htm", ">FF09F5\r"), identify.substr(0, identify.size() - 1));
    EXPECT_EQ(reply("com1_e.htm", BuildFrame(1, ">aaFcc\r")), "A");
    EXPECT_EQ(reply("com2_e.htm", BuildFrame(2, ">aaFcc\r")), "A");
    EXPECT_EQ(reply("com2_e.htm", BuildFrame(1, ">aaFcc\r")), "N80"); // nobody at 1 on COM2
    EXPECT_EQ(reply("eth_22.htm", BuildFrame(254, ">aaFcc\r")), "A");
    const auto frames = site.Frames();
    // The frame nobody answered is logged as well: it is the fourth, at index 3.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[3].device, SimDevice::Com2);
    EXPECT_EQ(frames[4].device, SimDevice::Gateway);
}

TEST_F(HttpPages, BehavioursForTheRelayTests) {
    const std::string frame = ">FF09F5\r";
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 9, frame))).second, "9");

    // Each SetHttp call passes a whole HttpBehaviour in which the fields not named have their
    // defaults, so the steps below can be read one by one.
    site.SetHttp(HttpBehaviour{.unauthorized = 2});
    // The refusal is tested once by its body and once by its status line; together these use up
    // the count of two, and the third request is served.
    EXPECT_TRUE(Body(Get("opto22.htm", 1, frame)).starts_with("401 Unauthorized: Password required"));
    EXPECT_TRUE(Get("opto22.htm", 1, frame).starts_with("HTTP/1.1 401"));
    EXPECT_TRUE(Get("opto22.htm", 1, frame).starts_with("HTTP/1.1 200")); // only the first two

    // The rule is used up by one frame: the first page has an empty first pair, and the same
    // request then gets the identity again.
    site.AddFault({.kind = FaultKind::Empty}); // one frame's reply
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 1, frame))).first, "");
    EXPECT_TRUE(BracketPairs(Body(Get("opto22.htm", 1, frame))).first.starts_with("A5451")) << "then the reply";
    site.SetHttp(HttpBehaviour{.wrongId = true});
    // The page carries the id plus one, 42 for 41, which lets the PC's check of the id be
    // exercised.
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 41, frame))).second, "42");
    site.SetHttp(HttpBehaviour{.longPage = true});
    EXPECT_GE(Body(Get("opto22.htm", 1, frame)).size(), 50000u);
    // With the bridge off, the page that leads to it answers N88, while the gateway's own page
    // still works.
    site.SetHttp(HttpBehaviour{.bridgeOff = true});
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 1, frame))).first, "N88");
    EXPECT_EQ(BracketPairs(Body(Get("eth_22.htm", 1, BuildFrame(254, ">aaFcc\r")))).first, "A");
    site.SetHttp(HttpBehaviour{.hang = true});
    std::string pending = HttpGet("/opto22.htm?id=1&cmd=>FF09F5\\r&btn=Enviar");
    const ServerAnswer hung = HttpAnswer(site, pending);
    // Complete even though nothing will be sent: the request has been understood, and the silence
    // is part of the outcome. A caller must look at silent and not wait for more input.
    EXPECT_TRUE(hung.complete);
    EXPECT_TRUE(hung.outcome.silent);
}

TEST_F(HttpPages, OtherPagesAndMethods) {
    std::string login = HttpGet("/protect/index.htm");
    const ServerAnswer page = HttpAnswer(site, login);
    EXPECT_TRUE(page.outcome.bytes.starts_with("HTTP/1.1 200"));
    EXPECT_EQ(BracketPairs(Body(page.outcome.bytes)).first, "<missing>");

    // The command in this request is well formed, but an unknown page leads to no device; the
    // empty frame log at the end shows that it was not passed on.
    std::string unknown = HttpGet("/nothing.htm?id=1&cmd=>FF09F5\\r");
    EXPECT_TRUE(HttpAnswer(site, unknown).outcome.bytes.starts_with("HTTP/1.1 404"));
    std::string post = "POST /opto22.htm HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
    EXPECT_TRUE(HttpAnswer(site, post).outcome.bytes.starts_with("HTTP/1.1 405"));
    std::string partial = "GET /opto22.htm HTTP/1.1\r\n";
    // The empty line is still to come, so this is no error but a request to be continued.
    EXPECT_FALSE(HttpAnswer(site, partial).complete);
    EXPECT_TRUE(site.Frames().empty());
}

TEST_F(HttpPages, FaultsReachThePage) {
    site.AddFault(FaultRule{.kind = FaultKind::Silence});
    // A device that stays silent looks to the PC like an address with nobody on it: the page says
    // N80 in both cases.
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 1, ">FF09F5\r"))).first, "N80");
    // The code's text goes behind the N, so 05 becomes N05.
    site.AddFault(FaultRule{.kind = FaultKind::NReply, .code = "05"});
    EXPECT_EQ(BracketPairs(Body(Get("opto22.htm", 1, ">FF09F5\r"))).first, "N05");
}

TEST(EmulatorAnswer, UnsupportedRequestsGetTheEmulatorsRefusal) {
    SimSite site;
    std::string pending = "hello\r\n";
    // A complete line that is no request still gets an answer, so the client is not left waiting;
    // only the start of the text is fixed here.
    EXPECT_EQ(EmulatorAnswer(site, pending).outcome.bytes.substr(0, 4), "NXX_");
    std::string incomplete = RequestAddress("opto22.htm", 1, ">FF09F5\r");
    // A valid address without its line end is incomplete; the emulator link goes by lines.
    EXPECT_FALSE(EmulatorAnswer(site, incomplete).complete);
}

// ---- end to end over real sockets and a pseudo-terminal ----

class SimServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Serial is switched on by hand; the emulator and HTTP ports come with the defaults. Each
        // test starts a server of its own, so no fault or logged frame is left over from another.
        TransportOptions options;
        options.serial = true;
        server.Start(options);
    }
    SimServer server;
};

TEST_F(SimServerTest, EmulatorLinkAnswersLineByLine) {
    ASSERT_NE(server.EmulatorPort(), 0);
    TestSocket client(server.EmulatorPort());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(RequestAddress("opto22.htm", 1, ">FF09F5\r") + "\r\n"));
    const std::string identify = client.ReadUntil("\r");
    // Starts at a value of its own, so that the result below can only have come from CheckReply.
    int code = -1;
    Checked(identify, code);
    EXPECT_EQ(code, kReplyAccepted);
    // Two requests in one write, each answered in turn.
    ASSERT_TRUE(client.Send(RequestAddress("opto22.htm", 2, ">FFFD2\r") + "\r\n" +
                            RequestAddress("opto22.htm", 3, ">FF09F6\r") + "\r\n"));
    EXPECT_EQ(client.ReadUntil("\r"), "A\r");
    // The checksum is the low byte of the sum of the characters after the mark: F, F, 0 and 9 give
    // 0x46 + 0x46 + 0x30 + 0x39 = 0xF5. F6 is one too many, hence N02.
    EXPECT_EQ(client.ReadUntil("\r"), "N02\r");

    // Opened while the first client is still connected, so the port must serve more than one at a
    // time.
    TestSocket second(server.EmulatorPort());
    ASSERT_TRUE(second.Send(RequestAddress("eth_22.htm", 4, BuildFrame(254, ">aaFcc\r")) + "\r\n"));
    EXPECT_EQ(second.ReadUntil("\r"), "A\r");
}

TEST_F(SimServerTest, LateReplyArrivesAfterItsDelay) {
    server.Site().AddFault(FaultRule{.kind = FaultKind::Late, .delayMs = 150});
    TestSocket client(server.EmulatorPort());
    // Taken before the send, so the measured time covers the whole delay and cannot come out
    // shorter than it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.Send(RequestAddress("opto22.htm", 1, ">FFFD2\r") + "\r\n"));
    EXPECT_EQ(client.ReadUntil("\r"), "A\r");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(SimServerTest, HttpRelayServesKeepAliveAndClose) {
    ASSERT_NE(server.HttpPort(), 0);
    TestSocket client(server.HttpPort());
    ASSERT_TRUE(client.Connected());
    // Without a Connection: close header the server keeps the socket open, and the second request
    // below goes over the same one.
    ASSERT_TRUE(client.Send(HttpGet(RequestAddress("opto22.htm", 7, ">FFFD2\r").substr(16))));
    const std::string first = client.ReadHttpResponse();
    EXPECT_EQ(BracketPairs(Body(first)), (std::pair<std::string, std::string>{"A", "7"}));
    ASSERT_TRUE(client.Send(HttpGet(RequestAddress("opto22.htm", 8, ">FF09F5\r").substr(16), true)));
    const std::string second = client.ReadHttpResponse();
    EXPECT_EQ(BracketPairs(Body(second)).second, "8");
    EXPECT_NE(second.find("Connection: close"), std::string::npos);
    // Works because ReadHttpResponse has taken the body to its last byte; a byte left over would
    // be read here and make this false.
    EXPECT_TRUE(client.PeerClosed());
}

TEST_F(SimServerTest, HungPageLeavesTheClientWaiting) {
    server.Site().SetHttp(HttpBehaviour{.hang = true});
    // Running into the time-out is the expected result, so it is kept short.
    TestSocket client(server.HttpPort(), 200);
    ASSERT_TRUE(client.Send(HttpGet("/opto22.htm?id=1&cmd=>FF09F5\\r&btn=Enviar")));
    EXPECT_EQ(client.ReadHttpResponse(), "");
}

// The serial line's client side, raw.
int OpenRawLine(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return fd;
    // In its default mode the terminal would echo, hold input back until a line end and turn a
    // received CR into a newline. ReadLine would then never see the CR it waits for.
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

// What comes off the line up to a CR, or until waitMs have passed.
std::string ReadLine(int fd, int waitMs) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!line.ends_with('\r') && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 100 ms, so the deadline may be overrun by about that much.
        // Bytes are taken singly to leave the start of a following reply for the next call.
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) == 1) line.push_back(c);
    }
    return line;
}

TEST_F(SimServerTest, SerialLineAnswersThroughThePseudoTerminal) {
    const std::string path = server.SerialPath();
    ASSERT_FALSE(path.empty());
    const int fd = OpenRawLine(path);
    ASSERT_GE(fd, 0);
    // Writes the text and returns what comes back up to a CR; without a reply it returns an empty
    // string after waitMs.
    auto exchange = [fd](const std::string& frame, int waitMs = ScaledMs(2000)) {
        EXPECT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
        return ReadLine(fd, waitMs);
    };
    EXPECT_EQ(exchange(">FFFD2\r"), "A\r");
    int code = -1;
    Checked(exchange(">FF1E730000008C\r"), code);
    EXPECT_EQ(code, kReplyAccepted);
    EXPECT_EQ(exchange(">FF0", 150), ""); // no CR yet: the device waits
    // The server has kept >FF0 from the write before, so these characters complete >FF09F5. The
    // reply must equal that to the same frame sent in one piece.
    const std::string completed = exchange("9F5\r");
    EXPECT_EQ(completed, exchange(">FF09F5\r"));
    EXPECT_TRUE(completed.starts_with("A"));
    ::close(fd);
    // The log is not empty after the exchanges above, so back() is valid.
    EXPECT_EQ(server.Site().Frames().back().device, SimDevice::Bridge);
}

// A late reply that later replies overtake holds none of them back: the reply
// to the frame after it comes first, and it comes when it is due.
TEST_F(SimServerTest, AnOvertakenLateReplyComesAfterTheNextFramesReply) {
    // Scaled, so that on a slow machine the quick reply still has room to arrive before the late
    // one is due.
    const int late = ScaledMs(400);
    // Matching on command 09 delays the identity request alone; the frame sent after it is
    // untouched.
    server.Site().AddFault({.match = FaultMatch::Command,
                            .text = "09",
                            .kind = FaultKind::Late,
                            .delayMs = late,
                            .overtaken = true});
    const int fd = OpenRawLine(server.SerialPath());
    ASSERT_GE(fd, 0);
    // Both frames go out in one write with the delayed one first, so its reply is already pending
    // when the second is handled.
    const std::string frames = ">FF09F5\r>FFFD2\r";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::write(fd, frames.data(), frames.size()), static_cast<ssize_t>(frames.size()));
    EXPECT_EQ(ReadLine(fd, ScaledMs(2000)), "A\r");
    // Had the second reply been held back behind the first, it could not be here before the delay
    // is over.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(late));
    EXPECT_TRUE(ReadLine(fd, ScaledMs(2000)).starts_with("A5")); // the identity
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(late));
    ::close(fd);
}

// The serial line's echo, frame by frame as the frames are written, in pieces:
// as sent, or spoiled at each frame's ends as two-wire adapters spoil it, or the
// frame before's echo once a frame is out.
TEST(LineEcho, BringsEachFrameBackInItsForm) {
    // Built by count, because a string made from the literal "\0" would end at the NUL and be
    // empty.
    const std::string nul(1, '\0');
    // The cuts fall inside the frames: the second piece ends the first frame and begins the next,
    // so the echo has to track frame ends across calls.
    const std::vector<std::string> written = {">FF09", "F5\r>FF1E", "730000008C\r"};
    // The two late forms expect just one echo from two frames: when the first is out there is none
    // before it to bring back, and when the second is out the first one's echo comes. The second
    // frame's own echo would need a third.
    const struct {
        EchoForm form;
        std::string echo;
    } cases[] = {
        {EchoForm::None, ""},
        {EchoForm::Clean, ">FF09F5\r>FF1E730000008C\r"},
        {EchoForm::Nul, nul + ">FF09F5\r" + nul + ">FF1E730000008C\r"},
        {EchoForm::FF, "\xFF>FF09F5\r\xFF>FF1E730000008C\r"},
        {EchoForm::NoMark, "FF09F5\rFF1E730000008C\r"},
        {EchoForm::NulNul, nul + ">FF09F5" + nul + nul + "\r" + nul + ">FF1E730000008C" + nul + nul + "\r"},
        {EchoForm::Nul00, nul + ">FF09F500\r" + nul + ">FF1E730000008C00\r"},
        {EchoForm::NoMarkNul, "FF09F5" + nul + nul + "\rFF1E730000008C" + nul + nul + "\r"},
        {EchoForm::LateNul, nul + ">FF09F5\r"},
        {EchoForm::LateNoMark, "FF09F5\r"},
    };
    for (const auto& c : cases) {
        // A new object for each form, since it carries the unfinished frame and the earlier ones
        // from call to call.
        LineEcho echo(c.form);
        std::string got;
        for (const std::string& piece : written)
            got += echo.Of(piece);
        EXPECT_EQ(got, c.echo) << static_cast<int>(c.form);
    }
}

} // namespace

namespace {

// A late form reaches back as many frames as it says; a random one damages each
// frame's own echo, once the frame is out, as DamagedEcho does for the seed and
// the frame's count on the line: the same on every line with that seed.
TEST(LineEcho, ReachesBackOrDamagesEachFrameAsItsSeedSays) {
    const std::string nul(1, '\0');
    const std::vector<std::string> frames = {">FFFD2\r", ">FF09F5\r", ">FF1E730000008C\r", ">FF271479CA\r"};
    // The same four frames joined and cut elsewhere; the first piece already holds a whole frame
    // and the start of the next.
    const std::vector<std::string> written = {">FFFD2\r>FF0", "9F5\r>FF1E73", "0000008C\r", ">FF271479CA\r"};
    // With four frames out, reaching back 2 brings the echoes of the first two, and reaching back
    // 3 only that of the first, here without its mark. The random form has seed 5 and counts
    // frames from 1, so the third frame is damaged as DamagedEcho(frame, 5, 3).
    const struct {
        EchoSpec echo;
        std::string bytes;
    } cases[] = {
        {EchoSpec(EchoForm::LateNul, 2), nul + frames[0] + nul + frames[1]},
        {EchoSpec(EchoForm::LateNoMark, 3), frames[0].substr(1)},
        {EchoSpec(EchoForm::Random, 1, 5), DamagedEcho(frames[0], 5, 1) + DamagedEcho(frames[1], 5, 2) +
                                               DamagedEcho(frames[2], 5, 3) + DamagedEcho(frames[3], 5, 4)},
    };
    for (const auto& c : cases) {
        LineEcho echo(c.echo);
        std::string got;
        for (const std::string& piece : written)
            got += echo.Of(piece);
        EXPECT_EQ(got, c.bytes) << static_cast<int>(c.echo.form);
    }
    // Same frame and same count with another seed must give other damage, or the seed would have
    // no effect.
    EXPECT_NE(DamagedEcho(frames[2], 5, 3), DamagedEcho(frames[2], 6, 3));
}

// The pseudo-terminal's slave side, raw, and what comes off it within a time.
class SlaveSide {
public:
    // If the open fails fd_ is -1 and the calls below do nothing useful, so ask Open() before the
    // first Write or Read.
    explicit SlaveSide(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios raw{};
        ::tcgetattr(fd_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(fd_, TCSANOW, &raw);
    }
    ~SlaveSide() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open() const { return fd_ >= 0; }
    void Write(const std::string& bytes) {
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Until `until` holds or the time runs out; each byte with its time after `since`.
    std::string Read(int ms, const std::function<bool(const std::string&)>& until = {}) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Without a condition the std::function is empty and counts as false, so the read lasts
        // the full time. A given condition is tested before each poll of up to 10 ms.
        while (std::chrono::steady_clock::now() < deadline && !(until && until(got))) {
            pollfd p{fd_, POLLIN, 0};
            char buffer[256];
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_;
};

// Another master on the line: its frames, whole and in turn, to its own address,
// every period, between our exchanges; no device of the site takes them.
TEST(SimServerChatter, AnotherMastersFramesComeOffTheLineWhole) {
    SimServer server;
    server.Start(TransportOptions{
        .emulator = false, .http = false, .serial = true, .chatter = LineChatter{.periodMs = 20, .address = 9}});
    SlaveSide line(server.SerialPath());
    ASSERT_TRUE(line.Open());
    // A single frame of our own goes out in the midst of the other master's, so its reply has to
    // find a place between them.
    line.Write(">FFFD2\r");
    const int readMs = ScaledMs(400);
    const std::string got = line.Read(readMs);
    std::string expected;
    std::size_t at = 0;
    int frames = 0;
    bool replied = false;
    while (at < got.size()) {
        // Looked for only where a frame could start, and accepted once. A reply in the middle of a
        // frame, or a second one, ends up in the comparison below and fails.
        if (got.compare(at, 2, "A\r") == 0 && !replied) { // our reply, between two of its frames
            replied = true;
            at += 2;
            continue;
        }
        // The frames are computed again from the address and a number counting from 0, so a lost,
        // repeated or swapped one shows up as a mismatch.
        const std::string frame = ChatterFrame(9, static_cast<std::uint64_t>(frames));
        // Reading may stop in the middle of the last frame, so the expected text is cut to what is
        // left. An ASSERT, because after a mismatch the position in the text means nothing.
        ASSERT_EQ(got.substr(at, frame.size()), frame.substr(0, got.size() - at)) << frames;
        EXPECT_EQ(CheckFrame(frame, 9).verdict, FrameVerdict::Ok) << frame;
        at += frame.size();
        ++frames;
    }
    EXPECT_TRUE(replied) << got;
    EXPECT_GE(frames, 5) << got;
    // One frame each 20 ms plus one at the start: 400 / 20 + 1 = 21 when the time is not scaled.
    // The lower bound of 5 is loose, since a busy machine may send fewer.
    EXPECT_LE(frames, readMs / 20 + 1) << got;
    // Only our own frame is in the site's log; the other master's never reach it.
    EXPECT_EQ(server.Site().Frames().size(), 1u);
}

// Frame and reply take their wire time, counted from the frame's arrival: the
// controller's own work on it (here 100 ms) is no time of the line's: counted
// after it, a reply would take 167 ms or more; the bound leaves a busy machine 70,
// and the quickest of three exchanges is the one measured against it.
TEST(SimServerPacing, SerialRepliesTakeTheirTimeAt9600Baud) {
    SimServer server;
    server.Start(TransportOptions{.emulator = false, .http = false, .serial = true, .pace = true});
    // Makes the handling of each frame take 100 ms, so that a reply paced from the end of that
    // work would be clearly late.
    server.Site().SetFrameObserver([](SimDevice, std::string_view) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const int fd = ::open(server.SerialPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    // The frame has 16 characters, so with the reply 65 pass over the line. At ten bits each that
    // is 650 bits, or 67.7 ms at 9600 baud, from which the lower bound of 67 comes.
    const std::string frame = ">FF1E730000008C\r"; // and a 49-character reply: about 68 ms on the wire
    // Starts at the largest duration, so the first exchange replaces it.
    auto quickest = std::chrono::steady_clock::duration::max();
    for (int exchange = 0; exchange < 3; ++exchange) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
        std::string reply;
        while (!reply.ends_with('\r') && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ScaledMs(2000))) {
            pollfd p{fd, POLLIN, 0};
            char c;
            if (::poll(&p, 1, 100) > 0 && ::read(fd, &c, 1) == 1) reply.push_back(c);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(reply.size(), 49u);
        // Holds for each exchange, since a busy machine can make a reply later but never earlier
        // than the wire allows. The upper bound is for that reason put to the quickest alone.
        EXPECT_GE(took, std::chrono::milliseconds(67));
        quickest = std::min(quickest, took);
    }
    ::close(fd);
    // Unscaled this is 137 ms, still below the 167 ms that a reply counted from the end of the 100
    // ms of work would need.
    EXPECT_LT(quickest, std::chrono::milliseconds(67 + ScaledMs(70)));
}

} // namespace
