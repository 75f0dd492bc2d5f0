/*
 * Runs the HTTP client against a small server on a loopback port, and the response reader on byte
 * strings without a socket. Tests hand the server a function that turns a request head into raw
 * response bytes; the server calls it on its own thread, records the head, and the test compares
 * the client's result with what was served. One table of answers feeds both the socket test and
 * the test that cuts the same bytes into pieces, so both hold the client to the same meaning of
 * each answer. The last tests cover a proxy set in the environment and the libraries a plain
 * request brings into the process.
 */
#include <gtest/gtest.h>

#include "Loopback.h"
#include "platform/io/Http.h"
#include "platform/io/HttpMessage.h"
#include "tests/platform/io/HttpReading.h"
#include "tests/platform/io/TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Serves one connection at a time, each request by `answer` (nullopt: never answer).
class TinyHttpServer {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& requestHead)>;

    // With closeAfterAnswer the connection ends after one response, which a response without a
    // length needs: its body ends only where the connection does. Without it the connection stays
    // open for further requests.
    explicit TinyHttpServer(Answer answer, bool closeAfterAnswer = false)
        : answer_(std::move(answer)), closeAfterAnswer_(closeAfterAnswer) {
        // Started in the body, when the members that Serve uses are all built. The listener is
        // already listening by then, so a client may connect as soon as the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        // Set before the join: the server's loops look at stop_ between short waits, so the thread
        // ends even with an idle connection or a request left unanswered. The join comes before
        // any member is destroyed, as the thread uses them.
        stop_ = true;
        thread_.join();
    }

    // Appends the text as it is, without escaping, so a test decides the exact bytes of the query.
    // An empty text gives the bare address, which serves as a proxy setting.
    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + pathAndQuery;
    }
    // Returns a copy made under the lock, since the server thread may add a request while the test
    // looks at the list.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int Connections() const { return connections_; }

    // The status line may bring head lines of its own: "302 Found\r\nLocation: new.htm" puts a
    // Location line into the head, because the line end after it is added here. Content-Length
    // lets the client find the end of the body while the connection stays open.
    static std::string Response(const std::string& statusLine, const std::string& body) {
        return "HTTP/1.1 " + statusLine +
               "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }

private:
    // Serves a connection to its end before accepting the next; clients that come meanwhile wait
    // in the listener's queue.
    void Serve() {
        while (!stop_) {
            // A short wait, so that stop_ is looked at again when nobody connects.
            const int fd = listener_.Accept(20);
            if (fd < 0) continue;
            ++connections_;
            ServeConnection(fd);
            ::close(fd);
        }
    }

    void ServeConnection(int fd) {
        // Bytes received but not used yet: part of a head, or more than one. The loop takes a
        // complete head from here first and reads the socket only when there is none. What follows
        // a blank line counts as the next request, which holds for GET requests, as they have no
        // body.
        std::string pending;
        while (!stop_) {
            const std::size_t end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                // The 4 bytes of "\r\n\r\n" stay with the head, so a search for a line with its
                // line ends on both sides also finds the last line.
                const std::string head = pending.substr(0, end + 4);
                pending.erase(0, end + 4);
                {
                    // Recorded before the answer is sent, so a client that has its response finds
                    // its request in the list. The lock ends before answer_ runs, which may take
                    // its time without blocking Requests().
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(head);
                }
                const std::optional<std::string> response = answer_(head);
                if (!response) {
                    // Holds the connection open in silence until the server is destroyed.
                    // Returning at once would close it, and the client would see an end instead of
                    // a server that never answers.
                    while (!stop_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return;
                }
                ::send(fd, response->data(), response->size(), MSG_NOSIGNAL);
                if (closeAfterAnswer_) return;
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            // Nothing within 20 ms: back to the loop's condition, to see stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // 0 means the client closed its side, a negative value an error; both end this
            // connection, and a head received in part is dropped.
            if (n <= 0) return;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

    Answer answer_;
    bool closeAfterAnswer_;
    LoopbackListener listener_;
    // Atomic, as the destructor writes it while the server thread reads it; connections_ crosses
    // the threads the other way.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A head without a line end comes back whole, since find then gives npos.
std::string RequestLine(const std::string& head) {
    return head.substr(0, head.find("\r\n"));
}

TEST(HttpGet, RelayQueryReachesServerByteForByte) {
    TinyHttpServer server(
        [](const std::string&) { return TinyHttpServer::Response("200 OK", "<p>[A0102F3]</p>[7]"); });
    // The frame goes into the query raw: ">" and a backslash followed by "r".
    const std::string query = "/opto22.htm?id=7&cmd=>FF09F5\\r&btn=Enviar";
    const HttpResult result = HttpGet(server.Url(query));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "<p>[A0102F3]</p>[7]");
    EXPECT_FALSE(result.bodyTruncated);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(RequestLine(requests[0]), "GET " + query + " HTTP/1.1");
    // The line end in front makes sure that a whole head line matches, not the tail of a longer
    // one.
    EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos) << requests[0];
}

TEST(HttpGet, BodyCapTellsWhetherMoreExisted) {
    // The edge is between cap and cap + 1: a page of 49999 bytes arrives whole and is not marked
    // as truncated, while one of 50000 loses its last byte and is.
    const std::size_t cap = 49999;
    struct Case {
        std::size_t served;
        std::size_t kept;
        bool truncated;
    } const cases[] = {{cap - 1, cap - 1, false},
                       {cap, cap, false},
                       {cap + 1, cap, true},
                       {cap + 100, cap, true},
                       {200000, cap, true}};
    for (const Case& c : cases) {
        std::string page(c.served, 'p');
        // The first byte differs from the rest, so a body kept from the wrong offset does not
        // compare equal.
        page[0] = '[';
        TinyHttpServer server(
            [&page](const std::string&) { return TinyHttpServer::Response("200 OK", page); });
        HttpOptions options;
        options.maxBodyBytes = cap;
        const HttpResult result = HttpGet(server.Url("/opto22.htm"), options);
        ASSERT_TRUE(result.ok) << c.served << ": " << result.error;
        EXPECT_EQ(result.body.size(), c.kept) << c.served;
        EXPECT_EQ(result.body, page.substr(0, c.kept)) << c.served;
        EXPECT_EQ(result.bodyTruncated, c.truncated) << c.served;
    }
}

TEST(HttpGet, ErrorStatusIsAResponseNotAFailure) {
    TinyHttpServer server([](const std::string&) {
        return TinyHttpServer::Response("401 Unauthorized", "401 Unauthorized: Password required");
    });
    const HttpResult result = HttpGet(server.Url("/protect/index.htm"));
    // ok says that a response came; whether the server was content is for the status to say.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 401);
    EXPECT_EQ(result.body.substr(0, 3), "401");
}

TEST(HttpGet, BarePageWithoutStatusLineIsTheBody) {
    // Such a server ends the page by closing the connection.
    TinyHttpServer server(
        [](const std::string&) { return std::string("401 Unauthorized: Password required"); }, true);
    const HttpResult result = HttpGet(server.Url("/protect/index.htm"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "401 Unauthorized: Password required");
    // 0 stands for a response that had no status line, while ok stays true.
    EXPECT_EQ(result.status, 0);
}

TEST(HttpGet, SilentServerTimesOutWithinItsTimeOut) {
    TinyHttpServer server([](const std::string&) { return std::nullopt; });
    HttpOptions options;
    options.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = HttpGet(server.Url("/opto22.htm"), options);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.status, 0);
    // 50 ms below the time-out leaves room for coarse timers, yet shows that the client waited and
    // did not fail early. The upper bound is scaled for a busy machine.
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::milliseconds(ScaledMs(1500)));
}

TEST(HttpGet, RefusedAndMalformedAddressesFail) {
    const HttpResult refused = HttpGet("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/opto22.htm");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.timedOut);
    // Matches "Connect" as well as "connect".
    EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

    // Empty, without a host, without a scheme, or with a scheme other than HTTP: each must fail
    // with a reason. The empty body also shows that the file address did not deliver a file.
    for (const char* url : {"", "http://", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/x"}) {
        const HttpResult result = HttpGet(url);
        EXPECT_FALSE(result.ok) << url;
        EXPECT_FALSE(result.error.empty()) << url;
        EXPECT_TRUE(result.body.empty()) << url;
    }
}

TEST(HttpSession, KeepsTheConnectionAcrossRequests) {
    // The body repeats the request line, so each result shows that it belongs to its own request
    // and not to the one before on the same connection.
    TinyHttpServer server([](const std::string& head) {
        return TinyHttpServer::Response("200 OK", "[" + RequestLine(head) + "]");
    });
    HttpSession session;
    for (int id = 1; id <= 3; ++id) {
        const std::string path = "/opto22.htm?id=" + std::to_string(id);
        const HttpResult result = session.Get(server.Url(path));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.body, "[GET " + path + " HTTP/1.1]");
    }
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpGet, WorkerThreadsMayStartTheClient) {
    TinyHttpServer server([](const std::string&) { return TinyHttpServer::Response("200 OK", "ok"); });
    std::vector<std::thread> workers;
    std::atomic<int> good{0};
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            if (HttpGet(server.Url("/eth_22.htm")).body == "ok") ++good;
        });
    // The workers use the server and the counter by reference, so they are joined before the count
    // is read and before either goes out of scope.
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(good, 4);
}

// --- plain HTTP as the relay pages and small device web servers answer it ---

TEST(HttpAddress, PartsOfAnAddressAndTheRefusedForms) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* target;
        const char* hostHeader;
    } const cases[] = {
        {"http://10.0.0.5/opto22.htm?id=7&cmd=>FF09F5\\r&btn=Enviar", "10.0.0.5", 80,
         "/opto22.htm?id=7&cmd=>FF09F5\\r&btn=Enviar", "10.0.0.5"},
        {"http://gateway:8080", "gateway", 8080, "/", "gateway:8080"},
        {"HTTP://Gateway:80?x=1#part", "Gateway", 80, "/?x=1", "Gateway"},
        {"http://[::1]:81/a/../b#part", "::1", 81, "/a/../b", "[::1]:81"},
        {"https://helvane.example/v.htm", "helvane.example", 443, "/v.htm", "helvane.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<HttpAddress> address = ParseHttpAddress(c.url);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->target, c.target);
        EXPECT_EQ(address->HostHeader(), c.hostHeader);
    }
    // Ports must be whole numbers from 1 to 65535, so 0, 65536 and "8x" fail. A blank or tab is
    // refused because it would split the request line; an empty host, a user name with password
    // and an unclosed bracket are refused too.
    for (const char* url : {"http://", "http://:80/", "http://h:0/", "http://h:65536/", "http://h:8x/",
                            "http://user:secret@h/", "http://h/a b", "http://h/a\tb", "ftp://h/x", "h/x",
                            "http://[::1/x"})
        EXPECT_FALSE(ParseHttpAddress(url)) << url;


    // Relative to this base, "c.htm" replaces the last part of the path, "?q=2" replaces only the
    // query, and "//other/x" keeps only the scheme: port 81 does not carry over to the other host.
    // Blanks around a location are dropped.
    const HttpAddress base = *ParseHttpAddress("http://gw:81/dir/a.htm?q=1");
    EXPECT_EQ(ResolveHttpLocation(base, "/b.htm"), "http://gw:81/b.htm");
    EXPECT_EQ(ResolveHttpLocation(base, " c.htm "), "http://gw:81/dir/c.htm");
    EXPECT_EQ(ResolveHttpLocation(base, "?q=2"), "http://gw:81/dir/a.htm?q=2");
    EXPECT_EQ(ResolveHttpLocation(base, "//other/x"), "http://other/x");
    EXPECT_EQ(ResolveHttpLocation(base, "https://secure/y"), "https://secure/y");
}

// The answers a server may give, and what the client makes of each.
struct ServedAnswer {
    const char* name;
    std::string served;
    bool closes; // the server ends the connection after its answer
    // When false, the table gives status 0 and an empty body, as a failed reading reports them.
    bool ok;
    long status;
    std::string body;
};

// A response whose second head line holds `length` bytes before its line end.
std::string WithHeadLineOf(std::size_t length) {
    // The length counts the name but not the CR: 16383 is 8 bytes of name and 16375 of filling,
    // and with its CR the line has the 16384 bytes still allowed. A length below 8 would wrap
    // around in the subtraction.
    const std::string name = "X-Long: ";
    return "HTTP/1.1 200 OK\r\n" + name + std::string(length - name.size(), 'x') +
           "\r\nContent-Length: 2\r\n\r\nok";
}

// The table is static, so references to its rows stay valid for the server's thread. `closes` is
// true where only the connection's end decides the outcome: "HT" might still grow into a status
// line, and becomes a bare body once nothing follows. In the chunked answer the sizes 5 and 3 give
// "[A01]" and "abc", while the extension ";x=y" and the trailing line "X: 1" stay out of the body.
const std::vector<ServedAnswer>& ServedAnswers() {
    // A head line is read up to 16384 bytes, its CR included, however it comes.
    static const std::vector<ServedAnswer> answers = {
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n[A01]\r\n3;x=y\r\nabc\r\n0\r\nX: 1\r\n\r\n",
         false, true, 200, "[A01]abc"},
        {"line feeds alone", "HTTP/1.1 200 OK\nContent-Length: 3\n\nabc", false, true, 200, "abc"},
        {"up to the end", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>[A0102F3]</p>", true, true, 200,
         "<p>[A0102F3]</p>"},
        {"after an interim answer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         false, true, 200, "ok"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, true, 204, ""},
        {"a few bytes and the end", "HT", true, true, 0, "HT"},
        {"cut inside its body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, false, 0, ""},
        {"cut inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc", true, false, 0, ""},
        {"cut inside its head", "HTTP/1.1 200 OK\r\nContent-Len", true, false, 0, ""},
        {"no status", "HTTP/1.1 OK\r\n\r\n", true, false, 0, ""},
        {"a length that is none", "HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\nabc", true, false, 0, ""},
        {"a chunk size that is none", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true, false, 0,
         ""},
        {"nothing", "", true, false, 0, ""},
        {"a head line at the limit", WithHeadLineOf(16383), false, true, 200, "ok"},
        {"a head line over the limit", WithHeadLineOf(16384), true, false, 0, ""},
    };
    return answers;
}

// Each answer taken whole from the bytes as they come.
TEST(HttpGet, AnswersInEveryFormTheServerMayGive) {
    for (const ServedAnswer& c : ServedAnswers()) {
        SCOPED_TRACE(c.name);
        TinyHttpServer server([&c](const std::string&) { return c.served; }, c.closes);
        HttpOptions options;
        // Where the server keeps the connection open, the client must know from the bytes alone
        // that the response is complete; one that waited for more would run into this limit and
        // show up as timedOut.
        options.totalTimeoutMs = 3000;
        const HttpResult result = HttpGet(server.Url("/opto22.htm"), options);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_FALSE(result.timedOut) << result.error;
        EXPECT_EQ(result.ok, result.error.empty()) << result.error;
        if (!c.ok) continue;
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
    }
}

// Each answer read from its bytes in any pieces: split in two at every byte (of a
// long answer, at every byte near a line end), a byte at a time, and in random
// small pieces, the reader makes the same of it.
TEST(HttpResponseReader, AnAnswerReadsTheSameInAnyPieces) {
    // A fixed seed, so each run cuts the same pieces and a failure can be repeated.
    std::mt19937 random(80);
    for (const ServedAnswer& c : ServedAnswers()) {
        SCOPED_TRACE(c.name);
        const std::string_view bytes = c.served;
        const HttpReading whole = ReadHttpResponse({bytes}, c.closes);
        EXPECT_EQ(whole.ok, c.ok);
        EXPECT_EQ(whole.status, c.ok ? c.status : 0);
        EXPECT_EQ(whole.body, c.ok ? c.body : "");
        for (std::size_t at = 0; at <= bytes.size(); ++at) {
            const std::size_t from = at < 4 ? 0 : at - 4;
            // Looks at the 4 bytes before the split and the 4 after it. The two answers with a
            // head line of about 16 KB are read again in full for each split, so splits deep
            // inside the filling are left out.
            if (bytes.size() > 1024 && bytes.substr(from, 8).find('\n') == std::string_view::npos) continue;
            EXPECT_TRUE(ReadHttpResponse({bytes.substr(0, at), bytes.substr(at)}, c.closes) == whole)
                << "split at " << at;
        }
        std::vector<std::string_view> single, small;
        for (std::size_t at = 0; at < bytes.size(); ++at)
            single.push_back(bytes.substr(at, 1));
        // Steps on by the length of the piece just added, 1 to 16 bytes; substr shortens the last
        // one at the end. For the empty answer both lists stay empty and the reader sees only the
        // connection's end.
        for (std::size_t at = 0; at < bytes.size(); at += small.back().size())
            small.push_back(bytes.substr(at, 1 + random() % 16));
        EXPECT_TRUE(ReadHttpResponse(single, c.closes) == whole) << "a byte at a time";
        EXPECT_TRUE(ReadHttpResponse(small, c.closes) == whole) << "in small pieces";
    }
}

// A body at its cap ends the reading: what follows it is not read, not even bytes
// that are no HTTP, whether they come with the body or after it.
TEST(HttpResponseReader, NothingAfterACappedBodyIsRead) {
    const std::string_view served =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n[A01]\r\n3\r\nabc\r\nzz\r\n";
    // Six bytes are the five of "[A01]" and the first of "abc". The connection counts as not kept,
    // although the head does not ask for a close: the unread rest would stand in front of the next
    // response. "zz", which is no chunk size, would make the reading fail if it were looked at.
    const HttpReading capped{true, 200, "[A01]a", true, false, ""};
    for (std::size_t at = 0; at <= served.size(); ++at)
        EXPECT_TRUE(ReadHttpResponse({served.substr(0, at), served.substr(at)}, false, 6) == capped)
            << "split at " << at;
}

// The server may close a kept connection between two requests, or ask for it to
// be closed: the next request then goes on a new one, and none is lost.
TEST(HttpSession, AConnectionTheServerEndsIsMadeAgain) {
    // The server closes after each answer in both rounds; they differ in whether the response
    // announces it.
    for (const bool serverCloses : {true, false}) {
        SCOPED_TRACE(serverCloses ? "closed by the server" : "Connection: close");
        TinyHttpServer server(
            [serverCloses](const std::string& head) {
                const std::string body = "[" + RequestLine(head) + "]";
                return "HTTP/1.1 200 OK\r\n" + std::string(serverCloses ? "" : "Connection: close\r\n") +
                       "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            },
            true);
        HttpSession session;
        for (int id = 1; id <= 3; ++id) {
            const std::string path = "/eth_22.htm?id=" + std::to_string(id);
            const HttpResult result = session.Get(server.Url(path));
            ASSERT_TRUE(result.ok) << result.error;
            EXPECT_EQ(result.body, "[GET " + path + " HTTP/1.1]");
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the close reaches the client
        }
        // One new connection for each of the three requests; a request sent a second time would
        // show in the count of requests below.
        EXPECT_EQ(server.Connections(), 3);
        EXPECT_EQ(server.Requests().size(), 3u) << "each request sent once";
    }
}

TEST(HttpGet, RedirectsAreFollowedFiveTimesAtMost) {
    TinyHttpServer server([](const std::string& head) -> std::optional<std::string> {
        const std::string line = RequestLine(head);
        // The blank after the path makes the whole path match. "new.htm" is relative and leads
        // from /old.htm to /new.htm.
        if (line.starts_with("GET /old.htm ")) return TinyHttpServer::Response("302 Found\r\nLocation: new.htm", "moved");
        if (line.starts_with("GET /new.htm ")) return TinyHttpServer::Response("200 OK", "[page]");
        // Any other path is sent to /loop.htm, which leads to itself without end.
        return TinyHttpServer::Response("301 Moved\r\nLocation: /loop.htm", "");
    });
    const HttpResult moved = HttpGet(server.Url("/old.htm"));
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "[page]");

    const HttpResult loop = HttpGet(server.Url("/loop.htm"));
    EXPECT_FALSE(loop.ok);
    // /old.htm and /new.htm make 2; /loop.htm is asked for once and then five times more, and the
    // redirect in the sixth answer is no longer followed.
    EXPECT_EQ(server.Requests().size(), 2u + 6u); // the first request and five redirects
}

TEST(HttpGet, AWorkerAskedToEndGivesUpAtOnce) {
    TinyHttpServer server([](const std::string&) { return std::nullopt; });
    std::atomic<bool> cancel{false};
    HttpOptions options;
    // Ten times the bound checked below, so a return within that bound comes from the cancel flag
    // and not from the time-out.
    options.totalTimeoutMs = ScaledMs(20000);
    options.cancel = &cancel;
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = HttpGet(server.Url("/opto22.htm"), options);
    const auto took = std::chrono::steady_clock::now() - start;
    // Joined before the checks, as the thread writes to `cancel`, a local of this test; the time
    // was taken before, so the join does not count.
    stopper.join();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(took, std::chrono::milliseconds(ScaledMs(2000)));
}

// Through a proxy that the environment sets, the request goes as it went before
// (over libcurl), with the whole address in its request line.
TEST(HttpGet, AProxyTheEnvironmentSetsCarriesTheRequest) {
    TinyHttpServer proxy([](const std::string&) { return TinyHttpServer::Response("200 OK", "[A0102F3]"); });
    ::setenv("http_proxy", proxy.Url("").c_str(), 1);
    // Names under .invalid are reserved and never resolve, so the answer can only have come
    // through the proxy. The variable is removed before the first ASSERT, which would otherwise
    // leave the test early with the proxy still set for the tests after it.
    const HttpResult result = HttpGet("http://gateway.invalid/opto22.htm?id=1");
    ::unsetenv("http_proxy");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "[A0102F3]");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(RequestLine(proxy.Requests()[0]), "GET http://gateway.invalid/opto22.htm?id=1 HTTP/1.1");
}

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    // The slash ties the name to the start of a file name: "libcurl" matches any version of that
    // library, but not a file that merely contains the word.
    return text.str().find("/" + library) != std::string::npos;
}

// A relay request over plain HTTP, made in a fresh process: true when it came
// back and neither the HTTP library nor a TLS library was loaded for it.
bool PlainRequestMapsNoLibrary() {
    TinyHttpServer server([](const std::string&) { return TinyHttpServer::Response("200 OK", "[A]"); });
    const HttpResult result = HttpGet(server.Url("/opto22.htm?id=1&cmd=>FF09F5\\r&btn=Enviar"));
    // libc.so is the control: if the map could not be read, its text would be empty and the
    // libraries would seem absent, but then this name would be missing too.
    return result.ok && result.body == "[A]" && Mapped("libc.so") && !Mapped("libcurl") && !Mapped("libgnutls") &&
           !Mapped("libssl");
}

TEST(HttpGet, PlainHttpLoadsNeitherTheHttpNorATlsLibrary) {
    // The threadsafe style starts the test program anew for the child, which runs only this test.
    // A plain fork would inherit the libraries that earlier tests loaded, such as the one the
    // proxy test needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PlainRequestMapsNoLibrary() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
