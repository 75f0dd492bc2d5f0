#include "link/Frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"

namespace {

char CharAt(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

char NibbleChar(unsigned nibble) { return static_cast<char>(nibble < 10 ? nibble + 48 : nibble + 55); }

bool Fits(std::size_t offset, std::size_t width, const std::string& buffer) {
    return offset <= buffer.size() && width <= buffer.size() - offset;
}

void Overwrite(const char* digits, std::size_t width, std::size_t offset, std::string& buffer) {
    if (Fits(offset, width, buffer)) buffer.replace(offset, width, digits, width);
}

} // namespace

unsigned FrameChecksumOf(std::string_view text) {
    const std::size_t length = text.size();
    if (length < 4 || length - 3 <= 1) return 0;
    unsigned sum = 0;
    for (std::size_t i = 1; i <= length - 4; ++i) sum += static_cast<unsigned char>(text[i]);
    return sum % 256;
}

int SetFrameChecksum(std::string& frame) {
    if (g_busAddress != 0 && frame.size() >= 3) {
        char address[16];
        std::snprintf(address, sizeof address, "%02X", static_cast<unsigned>(g_busAddress));
        frame[1] = address[0];
        frame[2] = address[1];
    }
    if (frame.size() > kMaxFrameLength || frame.size() < 4) return 7;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X", FrameChecksumOf(frame));
    const std::size_t length = frame.size();
    frame[length - 3] = digits[0];
    frame[length - 2] = digits[1];
    return 0;
}

int CheckReply(std::string& reply) {
    if (!reply.empty() && static_cast<unsigned char>(reply[0]) == 0xFF) {
        std::string shifted;
        for (std::size_t i = 1; i < reply.size() && shifted.size() < 255; ++i) {
            shifted.push_back(reply[i]);
            if (reply[i] == '\r') break;
        }
        reply = shifted;
    }
    const std::size_t cr = reply.find('\r');
    if (cr != std::string::npos && cr < 255) reply.resize(cr + 1);

    if (reply.empty() || reply[0] != 'A') return !reply.empty() && reply[0] == 'N' ? kReplyNegative : kReplyMalformed;
    if (reply.size() >= 2 && reply[1] == '\r') return kReplyAccepted;
    if (reply.size() == 1) {
        reply = "A\r";
        return kReplyAccepted;
    }
    const std::size_t length = reply.size();
    if (length < 3 || !HasChecksumDigits(reply)) return kReplyMalformed;
    const unsigned expected = FrameChecksumOf(reply);
    const unsigned given = HexToUInt(std::string_view(reply).substr(length - 3, 2));
    return expected == given ? kReplyAccepted : kReplyBadChecksum;
}

bool HasChecksumDigits(std::string_view reply) {
    return reply.size() >= 3 && IsHexDigit(reply[reply.size() - 3]) && IsHexDigit(reply[reply.size() - 2]);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int HexDigitValue(char c) {
    const int code = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') ? code - 48 : code - 55;
}

int HexToByte(std::size_t offset, std::string_view text) {
    const int high = HexDigitValue(CharAt(text, offset));
    const int low = HexDigitValue(CharAt(text, offset + 1));
    return ((high * 16) | low) & 0xFF;
}

int HexToWord(std::size_t offset, std::string_view text) {
    return HexToByte(offset, text) * 256 + HexToByte(offset + 2, text);
}

float HexToFloat(std::size_t offset, std::string_view text) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits = (bits << 8) | static_cast<std::uint32_t>(HexToByte(offset + 2 * i, text));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

unsigned HexToUInt(std::string_view text) {
    unsigned value = 0;
    for (char c : text) {
        if (c == '\0') break;
        value = value * 16 + static_cast<unsigned char>(HexDigitValue(c));
    }
    return value;
}

void ByteToHex(int value, std::size_t offset, std::string& buffer) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value) & 0xFFu);
    Overwrite(digits, 2, offset, buffer);
}

void WordToHex(int value, std::size_t offset, std::string& buffer) {
    if (offset > 248) return;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    Overwrite(digits, 4, offset, buffer);
}

void FloatToHex(float value, std::size_t offset, std::string& buffer) {
    if (offset > 246) return;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char digits[8];
    for (int i = 0; i < 8; ++i) digits[i] = NibbleChar((bits >> (28 - 4 * i)) & 0xFu);
    Overwrite(digits, 8, offset, buffer);
}

void PutHexByte(int value, std::size_t offset, std::string& buffer) {
    const unsigned v = static_cast<unsigned>(value) & 0xFFu;
    const char digits[2] = {NibbleChar(v >> 4), NibbleChar(v & 0xFu)};
    Overwrite(digits, 2, offset, buffer);
}

void PutHexWord(int value, std::size_t offset, std::string& buffer) {
    if (offset > 255) return;
    const unsigned v = static_cast<unsigned>(value) & 0xFFFFu;
    const char digits[4] = {NibbleChar(v >> 12), NibbleChar((v >> 8) & 0xFu), NibbleChar((v >> 4) & 0xFu),
                            NibbleChar(v & 0xFu)};
    Overwrite(digits, 4, offset, buffer);
}

namespace {
// Address, one command character and the checksum: a shorter text is no frame's.
constexpr std::size_t kShortestFrameText = 5;
// Characters an echo may lose at each end of the frame's text (past its ">"),
// while what remains still stands for that frame alone.
constexpr std::size_t kEchoMayLose = 2;
} // namespace

std::string ReplyLineReader::EchoCore(std::string_view frame) {
    if (frame.starts_with('>')) frame.remove_prefix(1);
    frame = frame.substr(0, frame.find('\r'));
    if (frame.size() < kShortestFrameText) return {};
    const std::size_t lost = std::min(kEchoMayLose, (frame.size() - kShortestFrameText) / 2);
    return std::string(frame.substr(lost, frame.size() - 2 * lost));
}

ReplyLineReader::ReplyLineReader(std::string_view frame, bool inLongLine, std::string_view frameBefore)
    : echoCore_(EchoCore(frame)), echoCoreBefore_(EchoCore(frameBefore)), inLongLine_(inLongLine) {}

std::size_t ReplyLineReader::Room() const {
    return inLongLine_ || complete_ ? kMaxReplyLine : kMaxReplyLine - line_.size();
}

bool ReplyLineReader::IsEcho(std::string_view line) const {
    if (line.starts_with('>')) return true;
    const auto holds = [&](const std::string& core) {
        return !core.empty() && line.find(core) != std::string_view::npos;
    };
    return holds(echoCore_) || holds(echoCoreBefore_);
}

void ReplyLineReader::Purged() {
    line_.clear();
    inLongLine_ = false;
}

void ReplyLineReader::EndLine() {
    if (!IsEcho(line_)) {
        ++replyLines_;
        if (!complete_) {
            const std::size_t start = line_.find_first_of("AN");
            reply_ = start == std::string::npos ? line_ : line_.substr(start);
            complete_ = true;
        }
    }
    line_.clear();
}

bool ReplyLineReader::Add(std::string_view received) {
    for (const char c : received) {
        if (inLongLine_) {
            inLongLine_ = c != '\r';
            continue;
        }
        line_.push_back(c);
        if (c == '\r') {
            EndLine();
        } else if (line_.size() >= kMaxReplyLine) { // no room left for its CR
            line_.clear();
            inLongLine_ = true;
        }
    }
    return complete_;
}

std::string ReplyLineReader::Reply() const {
    if (complete_) return reply_;
    return inLongLine_ || IsEcho(line_) ? std::string() : line_;
}

void ReplyAccount::Sent(std::string_view sent, std::int64_t nowMs) {
    if (framesSent++ == 0) firstSentMs = nowMs;
    frame = sent;
}

OwedReplies ReplyAccount::Owed(std::int64_t nowMs) const {
    const int unanswered = framesSent - repliesSeen;
    if (unanswered <= 0) return {};
    return {.count = unanswered, .latenessMs = nowMs - firstSentMs, .sinceMs = nowMs, .frame = frame};
}

void SerialLineMemory::Sending(const std::string& sent, bool newRequest) {
    if (newRequest) frameBefore = std::move(frame);
    frame = sent;
}

int DropQueuedLines(SerialPort& port, std::string_view frame, SerialLineMemory& line) {
    constexpr int kMostReads = 16; // a line that never stops talking still ends the drop
    ReplyLineReader lines(frame, line.inLongLine, line.frameBefore);
    for (int i = 0; i < kMostReads && port.QueuedInput() > 0; ++i) {
        char buffer[kMaxReplyLine];
        const ssize_t got = port.Read(buffer, sizeof buffer);
        if (got <= 0) break;
        lines.Add(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    line.inLongLine = lines.InLongLine();
    return lines.ReplyLines();
}

void WaitOutOwedReplies(SerialPort& port, OwedReplies& owed, int windowMs, SerialLineMemory& line) {
    const std::int64_t patience = owed.latenessMs + windowMs;
    for (std::int64_t left; owed.count > 0 && (left = owed.sinceMs + patience - MonotonicMs()) > 0;) {
        if (!port.WaitForInput(static_cast<int>(std::min<std::int64_t>(left, windowMs)))) {
            if (!port.LastError().empty()) break;
            continue;
        }
        if (const int lines = DropQueuedLines(port, owed.frame, line)) {
            owed.count -= lines;
            owed.sinceMs = MonotonicMs();
        }
    }
    owed = {};
}
