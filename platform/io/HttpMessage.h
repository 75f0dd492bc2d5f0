#pragma once
// HTTP/1.1 as the relay pages need it, spoken without a library: the parts of
// an "http://" address, the request line and headers of a GET, and a reader of
// the response as it arrives (a status line and headers, or a bare page; a body
// by its length, in chunks or up to the connection's end). Pure functions and
// state, no I/O: platform/io/Http drives them over a TCP connection.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct HttpAddress {
    std::string scheme; // lower case: "http", "https"
    std::string host;   // without the brackets of an IPv6 literal
    int port = 0;
    std::string target; // path and query as given, "/" when empty; no fragment

    std::string HostHeader() const; // "host" or "host:port", as the Host header takes it
};

// The parts of an absolute address. nullopt for what is not one: no scheme or
// host, a port out of range, user information, spaces or control characters.
std::optional<HttpAddress> ParseHttpAddress(std::string_view url);

// The address a redirect's Location names, from the address that answered.
std::string ResolveHttpLocation(const HttpAddress& base, std::string_view location);

// The GET request's line and headers: the target exactly as given, a fresh copy
// asked for and the connection kept.
std::string HttpGetRequest(const HttpAddress& address);

// Takes a response's bytes as they come and keeps its status, headers and body
// (at most bodyCap bytes when bodyCap is not 0; what is beyond it only marks the
// body truncated). A response whose first bytes are no status line is a bare
// page: all it sends is the body, up to the connection's end, with status 0.
class HttpResponseReader {
public:
    explicit HttpResponseReader(std::size_t bodyCap = 0) : bodyCap_(bodyCap) {}

    // Takes the next bytes. False when they cannot be a response (Error() says
    // why); bytes after the end of the response are left untaken.
    bool Take(std::string_view bytes);
    // The connection's end has come: true when it ends the response.
    bool TakeEnd();

    bool Started() const { return started_; }
    // The whole response is in, or the body reached its cap with more to come.
    bool Complete() const { return state_ == State::Done || truncated_; }
    // The connection may carry the next request once the response is complete.
    bool KeepsConnection() const;

    long Status() const { return status_; }
    const std::string& Location() const { return location_; }
    const std::string& Body() const { return body_; }
    std::string TakeBody() { return std::move(body_); }
    bool Truncated() const { return truncated_; }
    const std::string& Error() const { return error_; }

private:
    enum class State { Start, Head, Length, ChunkSize, ChunkData, ChunkDataEnd, Trailer, UntilEnd, Done, Failed };

    bool Fail(std::string why);
    bool TakeHead();
    bool TakeHeader(std::string_view line);
    void StartBody();
    void KeepBody(std::string_view bytes);
    // One line of pending_ without its end, or nullopt until it is whole (and for
    // good once it is too long).
    std::optional<std::string> NextLine();

    std::size_t bodyCap_;
    State state_ = State::Start;
    std::string pending_;
    bool started_ = false;
    bool http10_ = false;
    bool close_ = false;     // "Connection: close"
    bool keepAlive_ = false; // "Connection: keep-alive"
    long status_ = 0;
    std::optional<unsigned long long> length_;
    bool chunked_ = false;
    unsigned long long left_ = 0; // body bytes still to come (by length or chunk)
    std::string location_;
    std::string body_;
    bool truncated_ = false;
    std::string error_;
};
