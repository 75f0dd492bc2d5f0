/*
 * Parses http and https addresses, resolves redirect targets against them, builds the GET request,
 * and reads the response from bytes that may arrive in pieces of whatever size. The reader is a
 * state machine: Take appends to pending_ and loops through the states until it needs more bytes,
 * has finished or has failed. The head decides how the body is delimited: by chunks, by a length
 * or by the end of the connection. The caller must report that end through TakeEnd, because some
 * bodies are complete only then. A failure is final for the reader.
 */
#include "platform/io/HttpMessage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <strings.h>

namespace {

// The limit holds for one line, not for the whole head; chunk size lines and trailer lines obey it
// too.
constexpr std::size_t kMaxHeadLine = 16 * 1024;

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Comparing the sizes first keeps strncasecmp inside both views, which need not end in a NUL.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Each comma-separated token of a header's value, trimmed.
template <class Visit> void ForEachToken(std::string_view value, Visit visit) {
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        visit(Trim(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
}

int DefaultPort(std::string_view scheme) {
    return scheme == "https" ? 443 : 80;
}

} // namespace

std::string HttpAddress::HostHeader() const {
    // A host with a colon in it is an IPv6 address, stored without brackets, which have to come
    // back here so that its colons are not taken for the port's: "::1" on port 8080 gives
    // "[::1]:8080". A default port is left out.
    std::string header = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != DefaultPort(scheme)) header += ":" + std::to_string(port);
    return header;
}

std::optional<HttpAddress> ParseHttpAddress(std::string_view url) {
    // The target goes into the request line unencoded, so a space or a line break in it would end
    // the target or the line early. Other characters, such as '>' and the backslash, pass
    // unchanged.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    HttpAddress address;
    for (const char c : url.substr(0, colon))
        address.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (address.scheme != "http" && address.scheme != "https") return std::nullopt;

    std::string_view rest = url.substr(colon + 3);
    // find_first_of gives npos when nothing follows the host; the minimum turns that into the
    // length of the rest.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
    } else {
        const std::size_t portColon = authority.find(':');
        address.host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
    }
    if (address.host.empty()) return std::nullopt;
    address.port = DefaultPort(address.scheme);
    if (!port.empty()) {
        // from_chars stops at the first character that is no digit, so the end is compared as
        // well: "80x" is refused. It also accepts a minus sign, which the lower bound catches.
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
        if (error != std::errc() || end != port.data() + port.size() || address.port < 1 || address.port > 65535)
            return std::nullopt;
    }

    address.target = rest.substr(0, rest.find('#'));
    if (address.target.empty() || address.target.front() == '?') address.target.insert(0, "/");
    return address;
}

std::string ResolveHttpLocation(const HttpAddress& base, std::string_view location) {
    location = Trim(location);
    const std::size_t schemeEnd = location.find("://");
    if (schemeEnd != std::string_view::npos &&
        std::all_of(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(schemeEnd),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
        return std::string(location);
    if (location.starts_with("//")) return base.scheme + ":" + std::string(location);
    const std::string origin = base.scheme + "://" + base.HostHeader();
    if (location.starts_with('/')) return origin + std::string(location);
    // Relative forms build on the path without its query. With the base target "/a/b?x=1", the
    // location "?y=2" gives "/a/b?y=2" and "c" gives "/a/c".
    const std::string path = base.target.substr(0, base.target.find('?'));
    if (location.empty() || location.starts_with('?')) return origin + path + std::string(location);
    return origin + path.substr(0, path.rfind('/') + 1) + std::string(location);
}

std::string HttpGetRequest(const HttpAddress& address) {
    return "GET " + address.target + " HTTP/1.1\r\nHost: " + address.HostHeader() +
           "\r\nAccept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nConnection: keep-alive\r\n\r\n";
}

bool HttpResponseReader::Fail(std::string why) {
    state_ = State::Failed;
    error_ = std::move(why);
    return false;
}

std::optional<std::string> HttpResponseReader::NextLine() {
    const std::size_t end = pending_.find('\n');
    // A line longer than a line may be is none, whether it came whole or in pieces
    // (the callers refuse what is pending beyond that length).
    if (end == std::string::npos || end > kMaxHeadLine) return std::nullopt;
    // The line is returned as a copy because the erase that follows would leave a view into
    // pending_ pointing at other bytes.
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void HttpResponseReader::KeepBody(std::string_view bytes) {
    // The flag is set only when bytes had to be dropped: with a cap of 10 and 8 bytes held, 5 more
    // keep 2 and set it, while 2 more fill the body exactly and do not.
    if (bodyCap_ != 0 && body_.size() + bytes.size() > bodyCap_) {
        body_.append(bytes.substr(0, bodyCap_ - body_.size()));
        truncated_ = true;
        return;
    }
    body_.append(bytes);
}

bool HttpResponseReader::TakeHeader(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true; // not a header: passed over, as browsers do
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualNoCase(name, "Content-Length")) {
        unsigned long long length = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be one decimal number that fits. A repeated header passes when it
        // states the same length again; two different lengths leave the body's end undecided and
        // are refused.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
            (length_ && *length_ != length))
            return Fail("a Content-Length that is no length");
        length_ = length;
    } else if (EqualNoCase(name, "Transfer-Encoding")) {
        chunked_ = false;
        // Each token overwrites the flag, so the last coding decides: "gzip, chunked" sets it,
        // "chunked, gzip" does not.
        ForEachToken(value, [this](std::string_view coding) { chunked_ = EqualNoCase(coding, "chunked"); });
    } else if (EqualNoCase(name, "Connection")) {
        ForEachToken(value, [this](std::string_view option) {
            if (EqualNoCase(option, "close")) close_ = true;
            if (EqualNoCase(option, "keep-alive")) keepAlive_ = true;
        });
    } else if (EqualNoCase(name, "Location")) {
        location_ = value;
    }
    return true;
}

// The head's lines that are whole; the state moves on at its empty line.
bool HttpResponseReader::TakeHead() {
    while (std::optional<std::string> line = NextLine()) {
        if (status_ == 0) {
            // "HTTP/1.1 200 OK": the version, then the three digits of the status.
            const std::size_t space = line->find(' ');
            const std::string_view code =
                space == std::string::npos ? std::string_view() : Trim(std::string_view(*line).substr(space + 1));
            // Three digits must stand alone or before a space: "200 OK" and a bare "200" pass,
            // "2000" does not. This also keeps std::stol below from throwing.
            if (code.size() < 3 || !std::all_of(code.begin(), code.begin() + 3, [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c)) != 0;
                }) || (code.size() > 3 && code[3] != ' '))
                return Fail("a status line that is none: " + line->substr(0, 80));
            status_ = std::stol(std::string(code.substr(0, 3)));
            http10_ = line->starts_with("HTTP/1.0") || line->starts_with("HTTP/0.");
            continue;
        }
        if (!line->empty()) {
            if (!TakeHeader(*line)) return false;
            continue;
        }
        if (status_ >= 100 && status_ < 200) { // an interim answer: the response follows it
            // Replacing the reader drops what the interim head set, such as its headers and
            // status. The bytes already received behind it belong to the real response, so they
            // are saved across the assignment, and started_ stays set because an answer has begun.
            std::string rest = std::move(pending_);
            *this = HttpResponseReader(bodyCap_);
            pending_ = std::move(rest);
            started_ = true;
            return true;
        }
        StartBody();
        return true;
    }
    // No acceptable line is left in pending_ here, so more than the limit means that the current
    // line can only be too long. Without this check an endless line would grow the buffer without
    // bound.
    if (pending_.size() > kMaxHeadLine) return Fail("a response head line too long");
    return true;
}

void HttpResponseReader::StartBody() {
    // The order is the rule: these two statuses have no body whatever the headers say, chunked
    // coding wins over a Content-Length, and a length of 0 is complete at once, without waiting
    // for more bytes.
    if (status_ == 204 || status_ == 304)
        state_ = State::Done;
    else if (chunked_)
        state_ = State::ChunkSize;
    else if (length_)
        state_ = (left_ = *length_) == 0 ? State::Done : State::Length;
    else
        state_ = State::UntilEnd;
}

// Returns false only on failure; true may mean that the response is finished or that more bytes
// are needed. A piece may end anywhere, even inside a line, since what is not used yet stays in
// pending_.
bool HttpResponseReader::Take(std::string_view bytes) {
    if (state_ == State::Failed) return false;
    pending_.append(bytes);
    for (;;) {
        // A body at its cap is all the client takes: what follows is not read,
        // however the bytes came.
        if (truncated_) return true;
        switch (state_) {
        case State::Start: {
            if (pending_.empty()) return true;
            started_ = true;
            // Compares as much of "HTTP/" as has arrived. "HT" still fits and waits for more,
            // while "<h" is known at once to be a bare page.
            const std::size_t n = std::min<std::size_t>(5, pending_.size());
            if (::strncasecmp(pending_.data(), "HTTP/", n) != 0) {
                close_ = true; // a bare page: its bytes up to the connection's end
                state_ = State::UntilEnd;
                continue;
            }
            if (n < 5) return true;
            state_ = State::Head;
            continue;
        }
        case State::Head:
            if (!TakeHead()) return false;
            if (state_ == State::Head) return true; // the rest of the head is still to come
            continue;
        case State::Length:
        case State::ChunkData: {
            // left_ may be larger than size_t can hold, so the minimum is taken in the wider type
            // before the cast.
            const std::size_t n = static_cast<std::size_t>(std::min<unsigned long long>(left_, pending_.size()));
            KeepBody(std::string_view(pending_).substr(0, n));
            pending_.erase(0, n);
            left_ -= n;
            if (left_ != 0) return true;
            state_ = state_ == State::Length ? State::Done : State::ChunkDataEnd;
            continue;
        }
        // A chunked body passes through four states. "5\r\nhello\r\n0\r\n\r\n" reads size 5, the
        // data, the line end behind it, size 0, and then the empty line that closes the trailer.
        case State::ChunkSize: {
            const std::optional<std::string> line = NextLine();
            if (!line) return pending_.size() <= kMaxHeadLine || Fail("a chunk size line too long");
            // Extensions after a semicolon are ignored: "1A;x=1" is read as hexadecimal 1A, 26
            // bytes.
            const std::string_view digits = Trim(std::string_view(*line).substr(0, line->find(';')));
            unsigned long long size = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
                return Fail("a chunk size that is none");
            left_ = size;
            state_ = size == 0 ? State::Trailer : State::ChunkData;
            continue;
        }
        case State::ChunkDataEnd: {
            const std::optional<std::string> line = NextLine();
            // One pending byte may be the '\r' of a line end still under way; two bytes without a
            // line feed cannot be a line end.
            if (!line) return pending_.size() < 2 || Fail("a chunk that does not end where its size says");
            if (!line->empty()) return Fail("a chunk that does not end where its size says");
            state_ = State::ChunkSize;
            continue;
        }
        case State::Trailer: {
            const std::optional<std::string> line = NextLine();
            if (!line) return pending_.size() <= kMaxHeadLine || Fail("a trailer line too long");
            // Trailer lines are read and dropped; they must still be consumed, or they would stand
            // before the next response on a kept connection.
            if (line->empty()) state_ = State::Done;
            continue;
        }
        case State::UntilEnd:
            KeepBody(pending_);
            pending_.clear();
            return true;
        case State::Done:
            return true;
        case State::Failed:
            return false;
        }
    }
}

// Tells the reader that the server closed the connection. For a body without a stated length this
// is the regular end; inside a head, a counted body or a chunk it is a failure, unless the body
// had already reached its cap.
bool HttpResponseReader::TakeEnd() {
    switch (state_) {
    case State::Start:
        if (!started_) return Fail("the server closed the connection without an answer");
        KeepBody(pending_); // a few bytes that began like a status line and ended
        pending_.clear();
        status_ = 0;
        close_ = true;
        state_ = State::Done;
        return true;
    case State::UntilEnd:
        state_ = State::Done;
        return true;
    case State::Done:
        return true;
    case State::Failed:
        return false;
    default:
        return truncated_ || Fail("the connection ended inside the response");
    }
}

bool HttpResponseReader::KeepsConnection() const {
    // A truncated body rules out reuse because the rest of it may still be on the connection.
    // HTTP/1.0 needs an explicit keep-alive, later versions only the absence of "close", and
    // status 0 marks a bare page.
    return state_ == State::Done && !truncated_ && !close_ && (!http10_ || keepAlive_) && status_ != 0;
}
