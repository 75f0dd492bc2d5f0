#pragma once
// Frame grammar of the device protocol: ">" address command data checksum CR.
// Pure text functions; the only state read is g_busAddress. ReplyLineReader is
// the one stateful piece: it keeps the line that is still coming. Below it, the
// late-reply rules both programs' serial links follow.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/BusAddress.h"

class SerialPort;

inline constexpr std::size_t kMaxFrameLength = 250; // characters before the terminator
inline constexpr std::size_t kFrameBufferSize = 256;

enum ReplyCheck : int {
    kReplyAccepted = 0,
    kReplyNegative = 1,   // "N" + code
    kReplyMalformed = 2,
    kReplyBadChecksum = 3,
};

// Puts g_busAddress (when not 0) and the checksum into a finished template.
// Returns 0, or 7 when the frame is longer than 250 characters (or too short to
// hold a checksum); the address has then already been written.
int SetFrameChecksum(std::string& frame);

// Classifies a reply and normalises it in place: a leading 0xFF is dropped,
// anything after the first CR is cut, a lone "A" becomes "A\r". A reply with data
// whose checksum is not two hexadecimal digits is malformed.
int CheckReply(std::string& reply);

// The two characters before the last of a reply ("A", data, checksum, CR) are
// upper-case hexadecimal digits, as a checksum is written.
bool HasChecksumDigits(std::string_view reply);

// The digits HexDigitValue reads right: the controller writes upper-case hexadecimal.
bool IsHexDigit(char c);

// Readers. A character outside the text reads as NUL: no reader ever fails, and a
// damaged reply yields garbage values rather than an out-of-range access.
int HexDigitValue(char c);
int HexToByte(std::size_t offset, std::string_view text);
int HexToWord(std::size_t offset, std::string_view text);
float HexToFloat(std::size_t offset, std::string_view text);
unsigned HexToUInt(std::string_view text);

// Writers overwrite characters inside an existing template and never add or remove
// characters: a field that would not fit inside the text is not written.
void ByteToHex(int value, std::size_t offset, std::string& buffer);
void WordToHex(int value, std::size_t offset, std::string& buffer);  // only at offset <= 248
void FloatToHex(float value, std::size_t offset, std::string& buffer); // only at offset <= 246
void PutHexByte(int value, std::size_t offset, std::string& buffer);
void PutHexWord(int value, std::size_t offset, std::string& buffer);   // offset 0..255

// Sum of the character codes from position 1 to length-4, modulo 256.
unsigned FrameChecksumOf(std::string_view text);

// The longest reply line, CR included: what a 256-byte reply buffer holds.
inline constexpr std::size_t kMaxReplyLine = 255;

// A character of a frame's own text: ">" or an upper-case hexadecimal digit.
bool IsFrameCharacter(char c);

// The writes of objects, registers, records and settings (object writes,
// overrides and releases, table writes, the clock): the device answers them
// with the bare acknowledgement "A" + CR or an "N" reply, never with data.
bool FrameWantsBareAck(std::string_view frame);

// Whether an accepted reply answers the frame: an "A" with data is no
// acknowledgement of a frame that wants the bare one.
bool ReplyAnswersFrame(std::string_view frame, std::string_view reply);

// What a relay page (the gateway's, or the bridge page Kwatrix asks) holds
// within its first 1000 characters: the device reply in the first bracket pair
// (up to a CR or NUL) and the echoed request number in the next one, which must
// close within 10 characters.
struct RelayPage {
    bool replyFound = false;
    std::string reply; // without CR, at most 254 characters
    // A NUL stood inside the reply, or it ran on past the longest reply line: what
    // is left of it is no reply.
    bool replyCut = false;
    bool idFound = false;
    long id = 0;

    // Both pairs, and the reply whole: else the page is a failed acknowledgement (N91).
    bool HoldsReply() const { return replyFound && idFound && !replyCut; }
};
RelayPage ParseRelayPage(std::string_view page);

// The reply to a frame, taken from what a serial line brings back line by line.
// A reply is what the device said, never what the line gave back. A two-wire
// adapter hears its own frame, and may add, lose or spoil bytes of that echo,
// late or at the line's turn-round; noise is bytes outside the frame's alphabet
// (">" and the hexadecimal digits, see IsFrameCharacter):
// - a reply begins with "A" or "N", and no character of the frame's alphabet
//   stands before it on its line; a line whose first character of that
//   alphabet is any other (">", a digit, "B" to "F") is an echo or what is left
//   of one, whatever was lost or changed in it;
// - to a frame that wants the bare acknowledgement (FrameWantsBareAck), a line
//   whose "A" has characters of the alphabet after it is what is left of an
//   echo too ("A5..." of an echo that lost its front);
// - a line that holds the text of the frame just sent or of the frame before it
//   (see EchoCore) is an echo, also behind an "A" or "N": "A" + a frame's text
//   carries a fitting checksum;
// - a line longer than the longest reply is noise, dropped up to its CR, also
//   when that CR only comes after the reader's exchange has ended (inLongLine),
//   unless the port was purged or reopened first: that drops the rest of it;
// - of any other line, the reply begins at its first "A" or "N" and ends at the
//   CR; what comes after it is not taken (a line of noise alone is taken whole,
//   and the reply check refuses it).
// What no rule can tell apart: an echo spoiled down to a lone "A" after noise
// is the device's own bare acknowledgement, byte for byte. A reply whose data
// happened to hold the frame's own text, or after a stray byte of the alphabet,
// is taken for an echo: the try then fails, which a retry or the caller sees,
// where taking an echo would be a false acknowledgement.
class ReplyLineReader {
public:
    // bareWriteAcks: the device acknowledges every write bare (not the emulator).
    explicit ReplyLineReader(std::string_view frame = {}, bool inLongLine = false,
                             std::string_view frameBefore = {}, bool bareWriteAcks = true);

    // How many characters to read next: what the line can still take.
    std::size_t Room() const;
    // Takes what was read; true once the reply is complete. Lines after the
    // reply are only counted.
    bool Add(std::string_view received);
    bool Complete() const { return complete_; }
    // The reply once complete; before that, what has come of a line that may
    // still be one ("" when nothing has, or only an echo or a line too long).
    std::string Reply() const;
    // Lines that were well-formed replies (the one taken among them): echoes,
    // lines too long and lines a reply's checksum or form refuses not counted.
    int ReplyLines() const { return replyLines_; }
    // Inside a line too long for a reply: what comes up to its CR is dropped.
    bool InLongLine() const { return inLongLine_; }
    // The port dropped what it held: no line that was coming goes on.
    void Purged();

private:
    // What every echo of a frame holds: its text from the address on, without
    // its CR, less the characters an echo may lose at either end.
    static std::string EchoCore(std::string_view frame);
    bool IsEcho(std::string_view line) const;
    void EndLine();
    std::string_view Line() const { return {line_.data(), lineLength_}; }

    std::string echoCore_;       // of the frame just sent
    std::string echoCoreBefore_; // of the frame before it
    bool bareAck_ = false;       // the frame just sent wants the bare acknowledgement
    std::array<char, kMaxReplyLine> line_{}; // the line so far, never longer
    std::size_t lineLength_ = 0;
    std::string reply_;
    bool complete_ = false;
    bool inLongLine_ = false;
    int replyLines_ = 0;
};

// Late replies. A reply carries no address and no sequence number, so once a try
// has gone unanswered, its answer (or the answer to a retry of the same frame) may
// still be on its way, and the next request would take it for its own answer:
// one item's data in the next item. The retries of one frame may take such an
// answer, since it answers the same question; a new request never may.
//
// Each transaction keeps an account of the frames its tries sent and of the reply
// lines that came back. When it ends with frames unanswered, a serial link waits
// them out before its next new request (WaitOutOwedReplies). A transaction whose
// every try was answered leaves nothing owed, so a clean run never waits here.

// Reply lines a transaction's timed-out tries may still bring over the serial line.
struct OwedReplies {
    int count = 0;
    std::int64_t latenessMs = 0; // how long the transaction that owes them lasted
    std::int64_t sinceMs = 0;    // its end, or the last owed line that came since
    std::string frame;           // the frame they answer: its echo is none of them

    bool operator==(const OwedReplies&) const = default;
};

// The frames the tries of the transaction in progress sent, and the reply lines
// that came back (taken, refused or dropped by a purge).
struct ReplyAccount {
    int framesSent = 0;
    int repliesSeen = 0;
    std::int64_t firstSentMs = 0; // monotonic
    std::string frame;            // the last one sent: its echo is no reply

    void Sent(std::string_view sent, std::int64_t nowMs);
    void Came(int lines) { repliesSeen += lines; }
    // No frame has gone out yet: the next is a new request, not a retry.
    bool NextIsNewRequest() const { return framesSent == 0; }
    // What the tries left unanswered, owed from nowMs on (count 0: nothing).
    OwedReplies Owed(std::int64_t nowMs) const;

    bool operator==(const ReplyAccount&) const = default;
};

// What a serial link keeps of its line between exchanges.
struct SerialLineMemory {
    bool inLongLine = false; // the line is inside a line too long for a reply
    // The frame of the transaction before the one in progress, whose echo may
    // come late. A retry keeps it: in a retry's window the echo that comes late
    // is that frame's, and the try's own echo is the frame's anyway.
    std::string frameBefore;
    std::string frame; // the transaction's own

    // A frame is about to go out; newRequest: it is a transaction's first try.
    void Sending(const std::string& sent, bool newRequest);

    bool operator==(const SerialLineMemory&) const = default;
};

// Reads and drops what the line has brought after `frame`; returns the reply lines among it.
int DropQueuedLines(SerialPort& port, std::string_view frame, SerialLineMemory& line);

// Before a new request: the reply lines that `owed` names are read and dropped as
// they come, until all have come or the line has stayed quiet for as long as the
// transaction that owes them lasted, plus one reply window. Nothing is then owed.
void WaitOutOwedReplies(SerialPort& port, OwedReplies& owed, int windowMs, SerialLineMemory& line);
