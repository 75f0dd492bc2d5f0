#include "platform/io/Http.h"

#include <curl/curl.h>
#include <mutex>

namespace {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    for (int running = 1;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
            break;
        }
        if (cancel) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kLookMs, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    return code;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void Add(const char* header) { list = curl_slist_append(list, header); }
};

} // namespace

HttpSession::HttpSession() {
    EnsureCurlInitialised();
    handle_ = curl_easy_init();
    multi_ = curl_multi_init();
}

HttpSession::~HttpSession() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpResult HttpSession::Get(const std::string& url, const HttpOptions& options) {
    HttpResult result;
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        result.error = "HTTP client could not be created";
        return result;
    }
    // Reset keeps the connection cache, which is what makes the session keep-alive.
    curl_easy_reset(curl);

    BodySink sink{&result.body, options.maxBodyBytes, &result.bodyTruncated};
    HeaderList headers;
    headers.Add("Cache-Control: no-cache");
    headers.Add("Pragma: no-cache");
    headers.Add("Connection: keep-alive");
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Redirects are followed as the Windows internet client did, but only to web addresses.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Small device web servers may answer with a bare page and no status line;
    // the Windows client took that as the body.
    curl_easy_setopt(curl, CURLOPT_HTTP09_ALLOWED, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = options.cancel && multi_
                              ? PerformUnlessCancelled(static_cast<CURLM*>(multi_), curl, *options.cancel)
                              : curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.bodyTruncated)) {
        result.ok = true;
        return result;
    }
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    result.error = curl_easy_strerror(code);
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
