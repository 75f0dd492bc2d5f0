#include <gtest/gtest.h>

#include "Loopback.h"
#include "platform/io/Http.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Serves one connection at a time, each request by `answer` (nullopt: never answer).
class TinyHttpServer {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& requestHead)>;

    explicit TinyHttpServer(Answer answer, bool closeAfterAnswer = false)
        : answer_(std::move(answer)), closeAfterAnswer_(closeAfterAnswer) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
    }

    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + pathAndQuery;
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int Connections() const { return connections_; }

    static std::string Response(const std::string& statusLine, const std::string& body) {
        return "HTTP/1.1 " + statusLine +
               "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }

private:
    void Serve() {
        while (!stop_) {
            const int fd = listener_.Accept(20);
            if (fd < 0) continue;
            ++connections_;
            ServeConnection(fd);
            ::close(fd);
        }
    }

    void ServeConnection(int fd) {
        std::string pending;
        while (!stop_) {
            const std::size_t end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::string head = pending.substr(0, end + 4);
                pending.erase(0, end + 4);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(head);
                }
                const std::optional<std::string> response = answer_(head);
                if (!response) {
                    while (!stop_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return;
                }
                ::send(fd, response->data(), response->size(), MSG_NOSIGNAL);
                if (closeAfterAnswer_) return;
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

    Answer answer_;
    bool closeAfterAnswer_;
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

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
    EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos) << requests[0];
}

TEST(HttpGet, BodyCapTellsWhetherMoreExisted) {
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
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST(HttpGet, RefusedAndMalformedAddressesFail) {
    const HttpResult refused = HttpGet("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/opto22.htm");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

    for (const char* url : {"", "http://", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/x"}) {
        const HttpResult result = HttpGet(url);
        EXPECT_FALSE(result.ok) << url;
        EXPECT_FALSE(result.error.empty()) << url;
        EXPECT_TRUE(result.body.empty()) << url;
    }
}

TEST(HttpSession, KeepsTheConnectionAcrossRequests) {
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
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(good, 4);
}

} // namespace
