#pragma once
// HTTP GET, for the IP relay pages and the version check: plain HTTP over a
// connection of its own, https (and any request through a proxy the environment
// sets) over libcurl, which is opened only then.
//
// The URL is sent exactly as given: relay queries carry raw frame text (">",
// a backslash) that must reach the device unencoded.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

struct HttpAddress;

struct HttpOptions {
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 10000;
    // Keep at most this many body bytes; bodyTruncated tells whether the server
    // had more. 0 keeps everything.
    std::size_t maxBodyBytes = 0;
    // When set, the request is given up as soon as this becomes true (a worker
    // asked to end).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
    bool ok = false;  // a response arrived (whatever its status)
    long status = 0;  // HTTP status code; 0 without a response or for a bare page
    std::string body; // raw bytes, at most maxBodyBytes when capped
    bool bodyTruncated = false;
    bool timedOut = false;
    std::string error; // why ok is false
};

// One connection cache for its life, like a browser session: consecutive
// requests to the same host reuse the kept-alive connection. Redirects are
// followed (at most 5). Use one per thread.
class HttpSession {
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    HttpResult Get(const std::string& url, const HttpOptions& options = {});

private:
    struct Connection;
    HttpResult GetDirect(const HttpAddress& address, const HttpOptions& options,
                         std::chrono::steady_clock::time_point deadline, std::string& location);
    HttpResult GetThroughCurl(const std::string& url, const HttpOptions& options, int maxRedirects);

    std::unique_ptr<Connection> connection_; // plain HTTP's kept connection
    void* handle_ = nullptr;                 // CURL*, made at libcurl's first request
    void* multi_ = nullptr;                  // CURLM*: runs the requests that may be cancelled
};

// A single request on a session of its own.
HttpResult HttpGet(const std::string& url, const HttpOptions& options = {});
