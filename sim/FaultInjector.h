#pragma once
// Per-frame faults on the device side: a rule picks frames (the n-th, every n-th,
// by prefix or by command) and spoils the reply the model gave for them.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FaultMatch {
    Any,      // every frame
    NthFrame, // the n-th frame seen (counting from 1)
    EveryNth, // frames n, 2n, 3n, ...
    Prefix,   // frames that begin with the text (">FF1E73")
    Command,  // frames whose command and data begin with the text ("09", "1E6B")
    Writes,   // frames whose command writes (begins with "2": points and tables)
};

enum class FaultKind {
    NReply,      // answer "N" + code + CR instead
    Silence,     // answer nothing
    Partial,     // the first half of the reply, without its CR
    BadChecksum, // the checksum digits spoiled
    LeadingFF,   // a 0xFF byte before the reply
    Noise,       // noise characters before the reply
    Trailing,    // noise characters after the reply's CR
    Late,        // the reply unchanged, after delayMs
    Empty,       // an empty reply line: a bare CR (on the relay pages the pair "[]")
    HighCr,      // the reply's CR doubled by a 0x8D (a CR with bit 7 set) before it
    Bare,        // a bare acknowledgement "A" CR instead of the reply (on the relay pages "[A]")
    LineA,       // a line "A" CR ahead of the reply
    Nul,         // a NUL byte after the reply's first character
    Short,       // the reply's first dataBytes data bytes, with a checksum that fits them
    Previous,    // the reply to the frame before instead (a late reply taken for the next frame's)
    Overlong,    // a line of 10 KB beginning "A" instead, whose first 254 characters carry a right checksum
    Overlong300, // the reply's data run on to a line of 300, its first 254 characters still a good reply
                 // (a relay page's pair holding it closes within the page's first 1000 characters)
    Long,        // the reply's data run on to a line of `length` characters before its CR, with a
                 // checksum that fits: a reply of a length no read has
    Lost,        // the frame never reaches the device: it neither acts on it nor answers
};

// How a line brings a frame back ahead of its reply, as a two-wire RS-485
// adapter that hears its own transmitter does: not at all, as it was sent,
// spoiled as such adapters spoil it at the line's turn-round, at either end, or
// damaged inside at random.
enum class EchoForm {
    None,
    Clean,
    Nul,        // a NUL byte before the echo
    FF,         // a 0xFF byte before it
    NoMark,     // the echo without its ">"
    NulNul,     // a NUL before it and two before its CR
    Nul00,      // a NUL before it and "00" before its CR
    NoMarkNul,  // without its ">" and two NUL before its CR
    LateNul,    // not its own echo but an earlier frame's, late, after a NUL
    LateNoMark, // not its own echo but an earlier frame's, late, without its ">"
    PriorNul,   // not its own echo but the last other frame's, late, after a NUL: in a
                // retry's window, the echo of the request before
    Random,     // its own echo with one or two edits drawn from a seed (see DamagedEcho)
};

// A form with what it takes: how far back a late form's frame stands, and the
// seed of the random damage.
struct EchoSpec {
    EchoSpec(EchoForm echoForm = EchoForm::None, int framesBack = 1, std::uint32_t randomSeed = 0)
        : form(echoForm), back(framesBack), seed(randomSeed) {}
    bool operator==(const EchoSpec&) const = default;

    EchoForm form;
    int back;           // a late form: the frame this many before (1: the frame before)
    std::uint32_t seed; // Random
};
inline constexpr int kMaxEchoBack = 8;

// The echo of a frame (or of a part of one: one that goes on a frame already
// begun is not spoiled at its start) in a form; for a late form, the frame
// passed is the earlier one; for a random one, `count` numbers the echo, and
// the damage is the same for the same seed and count.
std::string EchoOf(std::string_view frame, const EchoSpec& echo, bool frameStart = true, std::uint64_t count = 0);
// How many frames back the echo's frame stands: 0 for its own.
int EchoBack(const EchoSpec& echo);
// The form takes the whole frame before it echoes (late or damaged inside).
bool EchoTakesWholeFrames(const EchoSpec& echo);

// The frames whose echo a late form brings: the frame N before, or for PriorNul
// the last frame unlike the one just sent (a retry repeats its frame, so for a
// retry that is the frame of the request before).
class EarlierFrames {
public:
    // The frame just sent: from now on the earlier frames are those before it.
    void Take(std::string_view frame);
    // "" when there is none that far back.
    std::string For(const EchoSpec& echo) const;

private:
    std::deque<std::string> frames_; // the latest last, the one just sent included
    std::string prior_;
};
// The forms by their names (tq8sim's --serial-echo, a --fault rule's echo=):
// "nul", "latenul=2" (two frames before), "random=SEED".
std::optional<EchoSpec> EchoFormNamed(std::string_view name);
std::string EchoFormNames(); // "clean, nul, ..."

// The echo damaged by one or two edits, each a byte inserted, lost or changed,
// a CR inserted, or a CR in place of a byte, drawn from the seed and the count
// alone. No damage leaves a line that reads as a bare acknowledgement "A" after
// bytes outside the frame's characters (">" and the hexadecimal digits): that
// line is the device's own to every reader, so a line that made it would test
// nothing.
std::string DamagedEcho(std::string_view echo, std::uint32_t seed, std::uint64_t count);

struct FaultRule {
    FaultMatch match = FaultMatch::Any;
    int n = 1;          // NthFrame, EveryNth
    std::string text{}; // Prefix, Command
    FaultKind kind = FaultKind::Silence;
    std::string code = "00";   // NReply
    std::string noise = "#?~"; // Noise, Trailing; never "A", "N" or CR, so the PC can find the reply after it
    int delayMs = 0;           // any kind may also delay what it sends
    bool overtaken = false;    // a delayed reply holds back no reply to a later frame (serial line)
    int dataBytes = 0;         // Short
    int length = 0;            // Long: the line's characters before its CR
    bool repeat = false;       // one-shot rules are dropped after they fired
    EchoSpec echo{};           // the frame comes back so before what the rule sends
};

// What a transport does with one frame.
struct SimOutcome {
    bool silent = false;
    std::string bytes; // as sent, CR included when there is one
    int delayMs = 0;
    bool overtaken = false; // the replies to later frames do not wait for this one
};

class FaultInjector {
public:
    void Add(FaultRule rule) { rules_.push_back(std::move(rule)); }
    void Clear() { rules_.clear(); }
    std::size_t Pending() const { return rules_.size(); }
    int FramesSeen() const { return framesSeen_; }

    // Counts the frame and applies the first matching rule to the model's reply (an
    // empty reply is the model's silence).
    SimOutcome Apply(std::string_view frame, std::string reply);
    // The rule that Apply will fire for the frame keeps it from the device.
    bool KeepsFromDevice(std::string_view frame) const;

private:
    bool Matches(const FaultRule& rule, std::string_view frame, int seen) const;
    std::vector<FaultRule>::const_iterator Fired(std::string_view frame, int seen) const;
    static SimOutcome Spoil(const FaultRule& fired, std::string reply, std::string previous);

    std::vector<FaultRule> rules_;
    int framesSeen_ = 0;
    std::string lastReply_; // the model's reply to the frame before, for Previous
    EarlierFrames earlier_; // for a late echo
};

// The Overlong and Long faults' line of `length` characters, CR included: "A",
// the data, then "5" up to the length, with a checksum that fits its first 254
// characters (the whole line, when it is no longer). No reply is longer, yet
// those characters read as a good one.
std::string OverlongLine(std::size_t length = 10 * 1024, std::string_view data = {});

// The reply with the checksum digits made wrong; a bare "A\r" gets digits that
// cannot match its empty data; an "N" reply, having no checksum, stays as it is.
std::string SpoilChecksum(std::string reply);
