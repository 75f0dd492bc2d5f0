#include "platform/io/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/io/HttpMessage.h"
#include "platform/io/TcpClient.h"

namespace {

// Plain HTTP (the relay pages, a version page on http) is spoken here, over one
// kept connection per session. libcurl carries only what needs more: https and
// a request through a proxy that the environment configures. It is opened at the
// first such request, not with the program: besides the TLS libraries it maps
// some thirty others (LDAP, RTMP, SSH, Kerberos) whose clean-up at the end of the
// process would then run in every run that spoke HTTP.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    bool loaded = false;
};

template <typename Function> bool Take(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loaded once and kept for the life of the process; `loaded` is false when the
// library or one of its functions is missing.
const CurlApi& Curl() {
    static const CurlApi api = [] {
        CurlApi a;
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return a;
        a.loaded = Take(library, "curl_global_init", a.global_init) &&
                   Take(library, "curl_easy_init", a.easy_init) &&
                   Take(library, "curl_easy_cleanup", a.easy_cleanup) &&
                   Take(library, "curl_easy_reset", a.easy_reset) &&
                   Take(library, "curl_easy_setopt", a.easy_setopt) &&
                   Take(library, "curl_easy_perform", a.easy_perform) &&
                   Take(library, "curl_easy_getinfo", a.easy_getinfo) &&
                   Take(library, "curl_easy_strerror", a.easy_strerror) &&
                   Take(library, "curl_multi_init", a.multi_init) &&
                   Take(library, "curl_multi_cleanup", a.multi_cleanup) &&
                   Take(library, "curl_multi_add_handle", a.multi_add_handle) &&
                   Take(library, "curl_multi_remove_handle", a.multi_remove_handle) &&
                   Take(library, "curl_multi_perform", a.multi_perform) &&
                   Take(library, "curl_multi_info_read", a.multi_info_read) &&
                   Take(library, "curl_multi_poll", a.multi_poll) &&
                   Take(library, "curl_slist_append", a.slist_append) &&
                   Take(library, "curl_slist_free_all", a.slist_free_all);
        if (a.loaded) a.global_init(CURL_GLOBAL_DEFAULT);
        return a;
    }();
    return api;
}

struct BodySink {
    std::string* body;
    std::size_t cap;
    bool* truncated;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (sink->cap == 0) {
        sink->body->append(data, bytes);
        return bytes;
    }
    const std::size_t room = sink->cap - sink->body->size();
    if (bytes <= room) {
        sink->body->append(data, bytes);
        return bytes;
    }
    // More than the cap exists: keep what fits and end the transfer here.
    sink->body->append(data, room);
    *sink->truncated = true;
    return 0;
}

// Runs the transfer on the session's multi handle, looking at the cancel flag
// every few milliseconds, so that a request to a host that never answers is given
// up at once when asked.
CURLcode PerformUnlessCancelled(CURLM* multi, CURL* curl, const std::atomic<bool>& cancel) {
    constexpr int kLookMs = 20;
    if (Curl().multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    for (int running = 1;;) {
        if (Curl().multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = Curl().multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
            break;
        }
        if (cancel) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        Curl().multi_poll(multi, nullptr, 0, kLookMs, nullptr);
    }
    Curl().multi_remove_handle(multi, curl);
    return code;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { Curl().slist_free_all(list); }
    void Add(const char* header) { list = Curl().slist_append(list, header); }
};

} // namespace

struct HttpSession::Connection {
    TcpClient tcp;
    std::string endpoint; // "host:port" of the open connection
    bool reusable = false;
};

HttpSession::HttpSession() = default;

HttpSession::~HttpSession() {
    if (handle_) Curl().easy_cleanup(static_cast<CURL*>(handle_));
    if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

namespace {

using SteadyClock = std::chrono::steady_clock;

int MsUntil(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

HttpResult Failed(std::string error, bool timedOut = false) {
    HttpResult result;
    result.error = std::move(error);
    result.timedOut = timedOut;
    return result;
}

// curl's own rule: http_proxy (lower case only, for http) or all_proxy.
bool ProxyConfigured() {
    for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

constexpr int kMaxRedirects = 5; // as the Windows internet client followed them
constexpr int kLookMs = 20;      // how often a cancellable wait looks at its flag

} // namespace

HttpResult HttpSession::Get(const std::string& url, const HttpOptions& options) {
    const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(options.totalTimeoutMs);
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        const std::optional<HttpAddress> address = ParseHttpAddress(current);
        if (!address) return Failed("not an http or https address: " + current.substr(0, 200));
        if (address->scheme != "http" || ProxyConfigured()) {
            HttpOptions rest = options;
            rest.totalTimeoutMs = std::max(1, MsUntil(deadline));
            return GetThroughCurl(current, rest, kMaxRedirects - redirects);
        }
        std::string location;
        HttpResult result = GetDirect(*address, options, deadline, location);
        if (!result.ok || !IsRedirect(result.status) || location.empty()) return result;
        if (redirects == kMaxRedirects) return Failed("more than 5 redirects");
        current = ResolveHttpLocation(*address, location);
    }
}

HttpResult HttpSession::GetDirect(const HttpAddress& address, const HttpOptions& options,
                                  std::chrono::steady_clock::time_point deadline, std::string& location) {
    if (!connection_) connection_ = std::make_unique<Connection>();
    Connection& c = *connection_;
    const std::string endpoint = address.host + ":" + std::to_string(address.port);
    // A kept connection that the server closed meanwhile (or that holds stray
    // bytes) is not taken again.
    bool reused = c.tcp.IsConnected() && c.reusable && c.endpoint == endpoint && !c.tcp.WaitReadable(0);
    if (!reused) c.tcp.Close();
    c.reusable = false;
    const std::string request = HttpGetRequest(address);

    for (;;) {
        if (!c.tcp.IsConnected()) {
            const int wait = std::min(options.connectTimeoutMs, MsUntil(deadline));
            if (!c.tcp.Connect(address.host, address.port, wait, options.cancel)) {
                const int err = c.tcp.LastErrno();
                if (err == ECANCELED) return Failed("the request was called off");
                return Failed("could not connect: " + c.tcp.LastError(), err == ETIMEDOUT);
            }
            c.endpoint = endpoint;
        }
        HttpResponseReader reader(options.maxBodyBytes);
        bool sent = c.tcp.SendAll(request, std::max(1, MsUntil(deadline)));
        std::string failure = sent ? "" : "could not send the request: " + c.tcp.LastError();
        while (sent && !reader.Complete()) {
            const int left = MsUntil(deadline);
            if (left == 0) {
                c.tcp.Close();
                return Failed("no answer within the request's time", true);
            }
            if (options.cancel && *options.cancel) {
                c.tcp.Close();
                return Failed("the request was called off");
            }
            if (!c.tcp.WaitReadable(options.cancel ? std::min(left, kLookMs) : left)) {
                if (!c.tcp.LastError().empty()) {
                    failure = "could not wait for the answer: " + c.tcp.LastError();
                    break;
                }
                continue;
            }
            char buffer[16 * 1024];
            const ssize_t n = c.tcp.Receive(buffer, sizeof buffer);
            if (n > 0) {
                if (!reader.Take(std::string_view(buffer, static_cast<std::size_t>(n)))) {
                    c.tcp.Close();
                    return Failed("not an HTTP answer: " + reader.Error());
                }
                continue;
            }
            if (n < 0) {
                if (c.tcp.LastErrno() == EAGAIN || c.tcp.LastErrno() == EWOULDBLOCK) continue;
                failure = "could not receive the answer: " + c.tcp.LastError();
                break;
            }
            if (!reader.TakeEnd()) failure = reader.Error();
            break;
        }
        if (reader.Complete()) {
            c.reusable = reader.KeepsConnection() && !c.tcp.PeerClosed();
            if (!c.reusable) c.tcp.Close();
            HttpResult result;
            result.ok = true;
            result.status = reader.Status();
            result.bodyTruncated = reader.Truncated();
            result.body = reader.TakeBody();
            location = reader.Location();
            return result;
        }
        c.tcp.Close();
        // A kept connection may have been closed by the server just as the request
        // went out: the request goes once more, on a new connection.
        if (reused && !reader.Started()) {
            reused = false;
            continue;
        }
        return Failed(failure);
    }
}

HttpResult HttpSession::GetThroughCurl(const std::string& url, const HttpOptions& options, int maxRedirects) {
    HttpResult result;
    if (!handle_ && Curl().loaded) {
        handle_ = Curl().easy_init();
        multi_ = Curl().multi_init();
    }
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        result.error = Curl().loaded ? "HTTP client could not be created"
                                     : "HTTP client library libcurl.so.4 could not be loaded";
        return result;
    }
    // Reset keeps the connection cache, which is what makes the session keep-alive.
    Curl().easy_reset(curl);

    BodySink sink{&result.body, options.maxBodyBytes, &result.bodyTruncated};
    HeaderList headers;
    headers.Add("Cache-Control: no-cache");
    headers.Add("Pragma: no-cache");
    headers.Add("Connection: keep-alive");
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    Curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Redirects are followed as the Windows internet client did, but only to web addresses.
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    // Small device web servers may answer with a bare page and no status line;
    // the Windows client took that as the body.
    Curl().easy_setopt(curl, CURLOPT_HTTP09_ALLOWED, 1L);
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    Curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = options.cancel && multi_
                              ? PerformUnlessCancelled(static_cast<CURLM*>(multi_), curl, *options.cancel)
                              : Curl().easy_perform(curl);
    Curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.bodyTruncated)) {
        result.ok = true;
        return result;
    }
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    result.error = Curl().easy_strerror(code);
    if (errorBuffer[0]) {
        result.error += ": ";
        result.error += errorBuffer;
    }
    return result;
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
    HttpSession session;
    return session.Get(url, options);
}
