/*
 * Builds and checks the text frames of the link and picks the replies out of what comes back. A
 * frame is filled through the hex writers and finished by SetFrameChecksum; CheckReply verifies an
 * answer, and ParseRelayPage extracts one from a relay's page. On a serial line, ReplyLineReader
 * cuts the received bytes into lines, sets echoes of the sent frames aside and keeps the first
 * other line as the reply. ReplyAccount compares frames sent with replies seen, and
 * WaitOutOwedReplies drains the late ones so that a following request does not take them for its
 * own. SerialLineMemory carries the last frames and an unfinished long line from one reader to the
 * next.
 */
#include "link/Frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"

namespace {

char CharAt(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

char NibbleChar(unsigned nibble) { return static_cast<char>(nibble < 10 ? nibble + 48 : nibble + 55); }

bool Fits(std::size_t offset, std::size_t width, const std::string& buffer) {
    // Subtracting from the size, after the first test has shown that this cannot go below zero,
    // avoids the wrap that offset + width could suffer.
    return offset <= buffer.size() && width <= buffer.size() - offset;
}

// A field that does not fit is dropped whole, so the hex writers neither lengthen the buffer nor
// write part of a value.
void Overwrite(const char* digits, std::size_t width, std::size_t offset, std::string& buffer) {
    if (Fits(offset, width, buffer)) buffer.replace(offset, width, digits, width);
}

} // namespace

// Sums the characters between the first one and the last three, which are the two checksum digits
// and the CR. For ">0100", two digits and CR that is 48 + 49 + 48 + 48 = 193, sent as "C1". The
// length test also keeps length - 4 from wrapping on short texts.
unsigned FrameChecksumOf(std::string_view text) {
    const std::size_t length = text.size();
    if (length < 4 || length - 3 <= 1) return 0;
    unsigned sum = 0;
    for (std::size_t i = 1; i <= length - 4; ++i) sum += static_cast<unsigned char>(text[i]);
    return sum % 256;
}

// The frame must already end in two places for the digits and a CR, since these are overwritten,
// not appended. The address goes in first because the checksum covers it; a g_busAddress of 0
// keeps the address the frame came with.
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

// Also tidies the reply in place: one leading 0xFF goes, and so does what follows the first CR.
// "A1263" with its CR is accepted, since "1" and "2" add up to 49 + 50 = 99, which is 0x63.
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

    // An "N" reply counts as negative whatever follows it; its checksum is not looked at.
    if (reply.empty() || reply[0] != 'A') return !reply.empty() && reply[0] == 'N' ? kReplyNegative : kReplyMalformed;
    if (reply.size() >= 2 && reply[1] == '\r') return kReplyAccepted;
    // An "A" that lost its CR is completed, so that the comparison with "A\r" in ReplyAnswersFrame
    // holds for it too.
    if (reply.size() == 1) {
        reply = "A\r";
        return kReplyAccepted;
    }
    const std::size_t length = reply.size();
    // Without this test, characters that are no hex digits would still convert to some number and
    // be compared as a checksum.
    if (length < 3 || !HasChecksumDigits(reply)) return kReplyMalformed;
    const unsigned expected = FrameChecksumOf(reply);
    const unsigned given = HexToUInt(std::string_view(reply).substr(length - 3, 2));
    return expected == given ? kReplyAccepted : kReplyBadChecksum;
}

bool HasChecksumDigits(std::string_view reply) {
    return reply.size() >= 3 && IsHexDigit(reply[reply.size() - 3]) && IsHexDigit(reply[reply.size() - 2]);
}

// Lower-case letters are refused, in line with HexDigitValue, which is right for capitals only.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsFrameCharacter(char c) {
    return c == '>' || IsHexDigit(c);
}

bool FrameWantsBareAck(std::string_view frame) {
    frame = frame.substr(0, frame.find('\r'));
    constexpr std::size_t kCommandAt = 3; // after ">" and the address
    constexpr std::size_t kChecksumDigits = 2;
    // Seven characters at least: ">", the address, two command characters and the checksum.
    if (!frame.starts_with('>') || frame.size() < kCommandAt + kChecksumDigits + 2) return false;
    const std::string_view command = frame.substr(kCommandAt, frame.size() - kCommandAt - kChecksumDigits);
    // "27" is also the LED module's command: its test frame carries three bytes
    // after a sub-command where an ADB write carries a number and one byte, and
    // the module answers it with its inputs.
    constexpr std::size_t kAdbWrite = 6; // "27", number, value
    if (command.starts_with("27") && command.size() > kAdbWrite) return false;
    // Object and table writes ("2" + type digit, "2E"), overrides and releases, the clock.
    return command.starts_with('2') || command.starts_with("72") || command.starts_with("73") ||
           command.starts_with("00");
}

// A bare "A" suits every frame. Any other reply to a write is taken as not belonging to it,
// because a write is answered by the bare "A" alone.
bool ReplyAnswersFrame(std::string_view frame, std::string_view reply) {
    return reply == "A\r" || !FrameWantsBareAck(frame);
}

// Does no checking: "A" gives 65 - 55 = 10, but a character outside 0-9 and A-F gives a
// meaningless number, even a negative one.
int HexDigitValue(char c) {
    const int code = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') ? code - 48 : code - 55;
}

// Past the end of the text CharAt supplies NULs, and two of them come out as 217, not 0. The
// caller must therefore check the length first.
int HexToByte(std::size_t offset, std::string_view text) {
    const int high = HexDigitValue(CharAt(text, offset));
    const int low = HexDigitValue(CharAt(text, offset + 1));
    return ((high * 16) | low) & 0xFF;
}

int HexToWord(std::size_t offset, std::string_view text) {
    return HexToByte(offset, text) * 256 + HexToByte(offset + 2, text);
}

// The digits run from the highest byte down: "3F800000" gives 1.0. The bits are copied with memcpy
// because reading them through a float pointer would be undefined behaviour.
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
    // The mask keeps the field at two digits: -1 is written as "FF", where the unmasked value
    // would give eight.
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

// Takes the first bracketed text as the reply and the next one as the id. A page holding
// "[A1263\r]" and later "[17]" gives the reply "A1263", without its CR, and id 17. Without an id
// the reply still stands, with idFound false.
RelayPage ParseRelayPage(std::string_view page) {
    constexpr std::size_t kPageScan = 1000;
    constexpr std::size_t kIdCloseWithin = 10;
    RelayPage result;
    const std::string_view scan = page.substr(0, kPageScan);
    const std::size_t open = scan.find('[');
    if (open == std::string_view::npos) return result;
    const std::size_t close = scan.find(']', open + 1);
    if (close == std::string_view::npos) return result;
    result.replyFound = true;
    const std::string_view inside = scan.substr(open + 1, close - open - 1);
    // The explicit length 2 is needed: built from the literal alone, the view would end before the
    // NUL and only a CR would be searched for.
    const std::size_t end = inside.find_first_of(std::string_view("\r\0", 2));
    const std::string_view text = inside.substr(0, end);
    result.reply = std::string(text.substr(0, kMaxReplyLine - 1));
    // What stands before a NUL ("A" alone, say) would pass for a whole reply, and
    // so would the start of a line longer than any reply.
    result.replyCut = (end != std::string_view::npos && inside[end] == '\0') || text.size() >= kMaxReplyLine;

    const std::size_t idOpen = scan.find('[', close + 1);
    if (idOpen == std::string_view::npos) return result;
    // The closing bracket must be among these ten characters, so the id has nine at most, which
    // fits even a 32-bit long.
    const std::string_view id = scan.substr(idOpen + 1, kIdCloseWithin);
    const std::size_t idClose = id.find(']');
    if (idClose == std::string_view::npos) return result;
    result.idFound = true;
    result.id = std::strtol(std::string(id.substr(0, idClose)).c_str(), nullptr, 10);
    return result;
}

namespace {
// Address, one command character and the checksum: a shorter text is no frame's.
constexpr std::size_t kShortestFrameText = 5;
// Characters an echo may lose at each end of the frame's text (past its ">"),
// while what remains still stands for that frame alone.
constexpr std::size_t kEchoMayLose = 2;
} // namespace

// Returns the middle of the frame's text, which a damaged echo is still likely to contain. A text
// of nine characters or more loses two at each end, one of seven loses one, and one of five or six
// none. Shorter texts give an empty core, which IsEcho matches with nothing.
std::string ReplyLineReader::EchoCore(std::string_view frame) {
    if (frame.starts_with('>')) frame.remove_prefix(1);
    frame = frame.substr(0, frame.find('\r'));
    if (frame.size() < kShortestFrameText) return {};
    const std::size_t lost = std::min(kEchoMayLose, (frame.size() - kShortestFrameText) / 2);
    return std::string(frame.substr(lost, frame.size() - 2 * lost));
}

ReplyLineReader::ReplyLineReader(std::string_view frame, bool inLongLine, std::string_view frameBefore,
                                 bool bareWriteAcks)
    : echoCore_(EchoCore(frame)), echoCoreBefore_(EchoCore(frameBefore)),
      bareAck_(bareWriteAcks && FrameWantsBareAck(frame)), inLongLine_(inLongLine) {}

// In a long line or after the reply is complete the caller may read a full buffer; otherwise only
// as much as the current line can still take.
std::size_t ReplyLineReader::Room() const {
    return inLongLine_ || complete_ ? kMaxReplyLine : kMaxReplyLine - lineLength_;
}

namespace {
// Where a line's reply may begin: its first "N" or character of the frame's
// alphabet; npos in a line of noise alone.
std::size_t MarkOf(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == 'N' || IsFrameCharacter(line[i])) return i;
    return std::string_view::npos;
}
} // namespace

bool ReplyLineReader::IsEcho(std::string_view line) const {
    const auto holds = [&](const std::string& core) {
        return !core.empty() && line.find(core) != std::string_view::npos;
    };
    // The core of the previous frame counts too, since its echo may arrive only after the new
    // frame went out.
    if (holds(echoCore_) || holds(echoCoreBefore_)) return true;
    const std::size_t mark = MarkOf(line);
    if (mark == std::string_view::npos) return false; // noise alone
    // A reply begins with "A" or "N", so a line that starts with ">" or another digit is what is
    // left of an echo.
    if (line[mark] != 'A' && line[mark] != 'N') return true;
    // An address such as A7 also begins with "A", so a damaged echo can look like a reply. After a
    // write the true answer has nothing behind its "A", hence any further frame character marks an
    // echo.
    return bareAck_ && line[mark] == 'A' &&
           std::any_of(line.begin() + static_cast<std::ptrdiff_t>(mark) + 1, line.end(), IsFrameCharacter);
}

// For a purge of the port: the rest of a half-read line will not come any more. A reply already
// complete is kept.
void ReplyLineReader::Purged() {
    lineLength_ = 0;
    inLongLine_ = false;
}

void ReplyLineReader::EndLine() {
    const std::string_view line = Line();
    if (!IsEcho(line)) {
        // Only a well-formed reply counts as one that came: what an echo's damage
        // leaves may look like a reply, and counting it would let the next
        // request take a late reply still on its way for its own.
        const std::size_t start = MarkOf(line);
        const std::string_view reply = start == std::string::npos ? line : line.substr(start);
        // CheckReply may rewrite its argument, so it works on a copy and reply_ keeps the
        // characters as they came.
        std::string whole(reply);
        whole += '\r';
        const int form = CheckReply(whole);
        if (form == kReplyAccepted || form == kReplyNegative) ++replyLines_;
        // The first line that is no echo becomes the reply, even a malformed one; later lines can
        // only raise the count.
        if (!complete_) {
            reply_ = reply;
            complete_ = true;
        }
    }
    lineLength_ = 0;
}

bool ReplyLineReader::Add(std::string_view received) {
    while (!received.empty()) {
        const std::size_t cr = received.find('\r');
        if (inLongLine_) {
            // The rest of an overlong line is thrown away up to and including its CR; without a CR
            // the skipping goes on into the next call.
            inLongLine_ = cr == std::string_view::npos;
            received.remove_prefix(inLongLine_ ? received.size() : cr + 1);
            continue;
        }
        const std::size_t text = cr == std::string_view::npos ? received.size() : cr;
        // When this holds, `text` is at least the room left, so the removal below never exceeds
        // what was received. In the other case there is still room for the CR stored further down.
        if (lineLength_ + text >= kMaxReplyLine) { // no room left for its CR
            received.remove_prefix(kMaxReplyLine - lineLength_);
            lineLength_ = 0;
            inLongLine_ = true;
            continue;
        }
        lineLength_ += received.copy(line_.data() + lineLength_, text);
        if (cr == std::string_view::npos) break;
        line_[lineLength_++] = '\r';
        EndLine();
        received.remove_prefix(cr + 1);
    }
    return complete_;
}

// Before a CR has come this gives the unfinished line as it stands, or an empty text when that is
// an echo or part of an overlong line.
std::string ReplyLineReader::Reply() const {
    if (complete_) return reply_;
    return inLongLine_ || IsEcho(Line()) ? std::string() : std::string(Line());
}

void ReplyAccount::Sent(std::string_view sent, std::int64_t nowMs) {
    // Repeats do not move firstSentMs, so the lateness is measured from the first attempt.
    if (framesSent++ == 0) firstSentMs = nowMs;
    frame = sent;
}

OwedReplies ReplyAccount::Owed(std::int64_t nowMs) const {
    // Three frames sent and one reply seen leave two owed. More replies than frames count as
    // nothing owed.
    const int unanswered = framesSent - repliesSeen;
    if (unanswered <= 0) return {};
    return {.count = unanswered, .latenessMs = nowMs - firstSentMs, .sinceMs = nowMs, .frame = frame};
}

void SerialLineMemory::Sending(const std::string& sent, bool newRequest) {
    // A repeat keeps frameBefore, so it still names the frame of the request before and not the
    // repeated one.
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
    // An unfinished short line is lost with this reader; only the knowledge of being inside an
    // overlong one is passed on.
    line.inLongLine = lines.InLongLine();
    return lines.ReplyLines();
}

// Waits for as long as the replies were already late plus one window: 400 ms of lateness and a
// window of 100 ms give 500 ms from sinceMs. Each well-formed reply restarts that time, while
// echoes and noise do not, so they cannot prolong the wait.
void WaitOutOwedReplies(SerialPort& port, OwedReplies& owed, int windowMs, SerialLineMemory& line) {
    const std::int64_t patience = owed.latenessMs + windowMs;
    for (std::int64_t left; owed.count > 0 && (left = owed.sinceMs + patience - MonotonicMs()) > 0;) {
        if (!port.WaitForInput(static_cast<int>(std::min<std::int64_t>(left, windowMs)))) {
            // A wait that merely timed out goes on until the patience is used up; a port error
            // ends it at once.
            if (!port.LastError().empty()) break;
            continue;
        }
        if (const int lines = DropQueuedLines(port, owed.frame, line)) {
            owed.count -= lines;
            owed.sinceMs = MonotonicMs();
        }
    }
    // Cleared however the wait ended, so replies that never came are not waited for again.
    owed = {};
}
