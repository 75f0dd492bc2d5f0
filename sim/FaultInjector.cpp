/*
 * Decides, frame by frame, what goes out in place of the reply the model gave. Apply counts the
 * frame, remembers it and its reply, lets the first matching rule reshape the reply through Spoil,
 * and may then put an echo of this or an earlier frame ahead of it. The echo forms are rows of one
 * table, which the parser, the name list and EchoOf share. KeepsFromDevice looks ahead at the same
 * rule without changing any state, so it has to be asked before Apply for the same frame.
 */
#include "sim/FaultInjector.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <utility>

#include "link/Frame.h"
#include "sim/SimRecords.h"

bool FaultInjector::Matches(const FaultRule& rule, std::string_view frame, int seen) const {
    switch (rule.match) {
    case FaultMatch::Any:
        return true;
    case FaultMatch::NthFrame:
        // The count starts at 1, as Apply raises it before matching.
        return seen == rule.n;
    case FaultMatch::EveryNth:
        // The test for n > 0 also keeps a rule with n = 0 from dividing by zero.
        return rule.n > 0 && seen % rule.n == 0;
    case FaultMatch::Prefix:
        return frame.starts_with(rule.text);
    case FaultMatch::Command:
        // Skips the first three characters: in ">FF1E73" the command and data begin at "1E73". A
        // frame of three characters or fewer has no command and matches neither this nor Writes.
        return frame.size() > 3 && frame.substr(3).starts_with(rule.text);
    case FaultMatch::Writes:
        return frame.size() > 3 && frame[3] == '2';
    }
    return false;
}

std::vector<FaultRule>::const_iterator FaultInjector::Fired(std::string_view frame, int seen) const {
    // Rules are tried in the order they were added and the first match wins, so a one-shot rule
    // hides later ones until it has fired.
    return std::find_if(rules_.begin(), rules_.end(),
                        [&](const FaultRule& rule) { return Matches(rule, frame, seen); });
}

bool FaultInjector::KeepsFromDevice(std::string_view frame) const {
    // Apply has not counted this frame yet, hence the + 1; with it both calls pick the same rule.
    const auto rule = Fired(frame, framesSeen_ + 1);
    return rule != rules_.end() && rule->kind == FaultKind::Lost;
}

SimOutcome FaultInjector::Apply(std::string_view frame, std::string reply) {
    ++framesSeen_;
    // Keeps the model's own reply, not the spoiled one, and does so for every frame, so that
    // Previous is right whenever its rule fires.
    std::string previous = std::exchange(lastReply_, reply);
    // Must come before the echo is looked up below: EarlierFrames counts back from the frame taken
    // last.
    earlier_.Take(frame);
    const auto rule = Fired(frame, framesSeen_);
    if (rule == rules_.end()) return SimOutcome{.silent = reply.empty(), .bytes = reply};
    // A copy, because erasing the one-shot rule invalidates the iterator while the rule's settings
    // are still needed.
    const FaultRule fired = *rule;
    if (!fired.repeat) rules_.erase(rule);

    SimOutcome outcome = Spoil(fired, std::move(reply), std::move(previous));
    // The echo goes ahead of whatever the rule sends, even nothing: a Silence rule with an echo
    // still puts bytes on the line, so silent is worked out again. A late form with no frame that
    // far back adds nothing.
    if (fired.echo.form != EchoForm::None) {
        const std::string echoed = EchoBack(fired.echo) == 0 ? std::string(frame) : earlier_.For(fired.echo);
        outcome.bytes.insert(0, EchoOf(echoed, fired.echo, true, static_cast<std::uint64_t>(framesSeen_)));
        outcome.silent = outcome.bytes.empty();
    }
    return outcome;
}

// Works in two stages. The kinds up to Previous replace the reply and, apart from the silent ones
// and a Previous with nothing to repeat, send something even when the model was silent; the kinds
// in the switch alter an existing reply and need one that is not empty.
SimOutcome FaultInjector::Spoil(const FaultRule& fired, std::string reply, std::string previous) {
    SimOutcome outcome;
    outcome.silent = reply.empty();
    outcome.bytes = reply;
    outcome.delayMs = fired.delayMs;
    outcome.overtaken = fired.overtaken;
    if (fired.kind == FaultKind::NReply) {
        outcome.silent = false;
        outcome.bytes = "N" + fired.code + "\r";
        return outcome;
    }
    if (fired.kind == FaultKind::Silence || fired.kind == FaultKind::Lost) {
        outcome.silent = true;
        outcome.bytes.clear();
        return outcome;
    }
    if (fired.kind == FaultKind::Overlong) {
        outcome.silent = false;
        outcome.bytes = OverlongLine();
        return outcome;
    }
    if (fired.kind == FaultKind::Overlong300 || fired.kind == FaultKind::Long) {
        const bool data = reply.starts_with('A') && reply.size() > 4; // "A", data, checksum, CR
        // The rule's length leaves out the CR and OverlongLine's includes it, so 1 is added; the
        // fixed 300 already counts it.
        const std::size_t length =
            fired.kind == FaultKind::Long ? static_cast<std::size_t>(fired.length) + 1 : 300;
        outcome.silent = false;
        outcome.bytes = OverlongLine(length, data ? std::string_view(reply).substr(1, reply.size() - 4) : "");
        return outcome;
    }
    if (fired.kind == FaultKind::Empty || fired.kind == FaultKind::Bare) {
        outcome.silent = false;
        outcome.bytes = fired.kind == FaultKind::Bare ? "A\r" : "\r";
        return outcome;
    }
    if (fired.kind == FaultKind::Previous) {
        outcome.silent = previous.empty();
        outcome.bytes = previous;
        return outcome;
    }
    if (outcome.silent) return outcome; // nothing to spoil
    switch (fired.kind) {
    case FaultKind::Partial: {
        // The CR is left out before halving: "A1234CA" CR has a body of 7 and sends "A12". A body
        // of one character is sent whole, so that something still goes out.
        const std::size_t body = reply.back() == '\r' ? reply.size() - 1 : reply.size();
        outcome.bytes = reply.substr(0, body > 1 ? body / 2 : body);
        break;
    }
    case FaultKind::BadChecksum:
        outcome.bytes = SpoilChecksum(reply);
        break;
    case FaultKind::LeadingFF:
        outcome.bytes = "\xFF" + reply;
        break;
    case FaultKind::Noise:
        outcome.bytes = fired.noise + reply;
        break;
    case FaultKind::Trailing:
        outcome.bytes = reply + fired.noise;
        break;
    case FaultKind::HighCr:
        if (reply.back() == '\r') outcome.bytes.insert(outcome.bytes.size() - 1, 1, '\x8D');
        break;
    case FaultKind::LineA:
        outcome.bytes = "A\r" + reply;
        break;
    case FaultKind::Nul:
        outcome.bytes.insert(1, 1, '\0');
        break;
    case FaultKind::Short:
        if (reply[0] == 'A' && reply.size() > 4) { // "A", data, checksum, CR
            const std::size_t data = reply.size() - 4;
            // Two hexadecimal digits make a byte, so dataBytes = 2 keeps four characters; asking
            // for more than there is keeps all the data. MakeReply then computes the checksum
            // anew.
            outcome.bytes = MakeReply(std::string_view(reply).substr(
                1, std::min(data, 2 * static_cast<std::size_t>(fired.dataBytes))));
        }
        break;
    default:
        break;
    }
    return outcome;
}

namespace {

using namespace std::string_view_literals;

// How each form spoils the frame: bytes before it, its ">" kept or lost, bytes
// before its CR, and whether it is an earlier frame's echo, come late (the frame
// N before's, or the last other frame's); the random form damages it anywhere
// instead.
struct EchoSpoil {
    EchoForm form;
    std::string_view name;
    std::string_view before;
    bool mark;
    std::string_view beforeCr;
    bool late;
    bool prior = false;
};
// The sv suffix matters for the NUL entries: made from a plain literal, the view would stop at the
// first NUL and be empty.
constexpr EchoSpoil kEchoSpoils[] = {
    {EchoForm::Clean, "clean", "", true, "", false},
    {EchoForm::Nul, "nul", "\0"sv, true, "", false},
    {EchoForm::FF, "ff", "\xFF", true, "", false},
    {EchoForm::NoMark, "nomark", "", false, "", false},
    {EchoForm::NulNul, "nulnul", "\0"sv, true, "\0\0"sv, false},
    {EchoForm::Nul00, "nul00", "\0"sv, true, "00", false},
    {EchoForm::NoMarkNul, "nomarknul", "", false, "\0\0"sv, false},
    {EchoForm::LateNul, "latenul", "\0"sv, true, "", true},
    {EchoForm::LateNoMark, "latenomark", "", false, "", true},
    {EchoForm::PriorNul, "priornul", "\0"sv, true, "", true, true},
    {EchoForm::Random, "random", "", true, "", false},
};

const EchoSpoil* SpoilOf(EchoForm form) {
    for (const EchoSpoil& spoil : kEchoSpoils)
        if (spoil.form == form) return &spoil;
    return nullptr;
}

// A piece of a line, up to a CR or the end, that reads as the bare
// acknowledgement once the bytes outside a frame's characters before it are taken
// for noise.
bool ReadsAsBareAcknowledgement(std::string_view piece) {
    while (!piece.empty() && piece.front() != '>' && !IsHexDigit(piece.front()))
        piece.remove_prefix(1);
    return piece == "A" || piece == "A\r";
}

// Checks each CR-ended piece, and a last piece without a CR, since an inserted CR can split one
// echo into several lines: "12" CR "?A" CR is caught by its second piece.
bool LeavesABareAcknowledgement(std::string_view echo) {
    for (std::size_t at = 0; at < echo.size();) {
        const std::size_t cr = echo.find('\r', at);
        const std::size_t end = cr == std::string_view::npos ? echo.size() : cr + 1;
        if (ReadsAsBareAcknowledgement(echo.substr(at, end - at))) return true;
        at = end;
    }
    return false;
}

} // namespace

// Draws one or two edits, and draws afresh from the same engine when the result would read as a
// bare acknowledgement. After 64 such draws, or for an empty echo, the echo comes back undamaged.
std::string DamagedEcho(std::string_view echo, std::uint32_t seed, std::uint64_t count) {
    // The engine and the seed sequence are the standard's own algorithms, and the
    // draws use their raw output: the same damage on every library.
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count >> 32)};
    std::mt19937 engine(sequence);
    const auto below = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
    // Never gives a CR, since CRs have edit kinds of their own; an insertion passes CR as the byte
    // to avoid, which rules out nothing more.
    const auto byteOtherThan = [&engine](char kept) {
        char byte = '\r';
        while (byte == '\r' || byte == kept)
            byte = static_cast<char>(engine() & 0xFFu);
        return byte;
    };
    for (int draw = 0; draw < 64 && !echo.empty(); ++draw) {
        std::string damaged(echo);
        // Losing a byte can empty the string, and the position drawn below needs at least one
        // byte, so the loop tests for that before the second edit.
        for (std::size_t edits = 1 + below(2); edits > 0 && !damaged.empty(); --edits) {
            const std::size_t kind = below(5);
            // An insertion may also stand after the last byte, so it has one more position than
            // the other edits.
            const std::size_t at = below(damaged.size() + (kind == 0 || kind == 3 ? 1 : 0));
            switch (kind) {
            case 0: // a byte inserted
                damaged.insert(at, 1, byteOtherThan('\r'));
                break;
            case 1: // a byte lost
                damaged.erase(at, 1);
                break;
            case 2: // a byte changed
                damaged[at] = byteOtherThan(damaged[at]);
                break;
            case 3: // a CR inserted
                damaged.insert(at, 1, '\r');
                break;
            default: // a CR in place of a byte
                damaged[at] = '\r';
                break;
            }
        }
        if (!LeavesABareAcknowledgement(damaged)) return damaged;
    }
    return std::string(echo);
}

std::string EchoOf(std::string_view frame, const EchoSpec& echo, bool frameStart, std::uint64_t count) {
    const EchoSpoil* spoil = SpoilOf(echo.form);
    if (!spoil || frame.empty()) return {};
    if (echo.form == EchoForm::Random) return DamagedEcho(frame, echo.seed, count);
    // A part that goes on a frame already begun keeps its first character and gets no bytes before
    // it; only a frame's start is spoiled there.
    if (frameStart && !spoil->mark && frame.starts_with('>')) frame.remove_prefix(1);
    std::string line(frameStart ? spoil->before : "");
    line.append(frame);
    // Bytes belonging before the CR wait for the part that carries it: with Nul00 the end "73" CR
    // becomes "7300" CR.
    if (line.ends_with('\r')) line.insert(line.size() - 1, spoil->beforeCr);
    return line;
}

int EchoBack(const EchoSpec& echo) {
    const EchoSpoil* spoil = SpoilOf(echo.form);
    return spoil && spoil->late ? std::clamp(echo.back, 1, kMaxEchoBack) : 0;
}

// A retry equals the frame before it and leaves prior_ alone: after X, Y, Y it is still X. One
// frame more than kMaxEchoBack is kept, because the one just sent takes a place too.
void EarlierFrames::Take(std::string_view frame) {
    if (!frames_.empty() && frames_.back() != frame) prior_ = frames_.back();
    frames_.emplace_back(frame);
    if (frames_.size() > kMaxEchoBack + 1) frames_.pop_front();
}

std::string EarlierFrames::For(const EchoSpec& echo) const {
    const EchoSpoil* spoil = SpoilOf(echo.form);
    if (spoil && spoil->prior) return prior_;
    const std::size_t back = static_cast<std::size_t>(EchoBack(echo));
    // The last entry is the frame just sent, so 1 back is the entry before it.
    return back < frames_.size() ? frames_[frames_.size() - 1 - back] : std::string();
}

// The other forms touch only a frame's start and its CR, so they can be echoed part by part as the
// frame comes in.
bool EchoTakesWholeFrames(const EchoSpec& echo) {
    return EchoBack(echo) > 0 || echo.form == EchoForm::Random;
}

std::optional<EchoSpec> EchoFormNamed(std::string_view name) {
    const std::size_t equals = name.find('=');
    const std::string_view word = name.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? "" : name.substr(equals + 1);
    // Takes the value only if it is a decimal number from end to end and no greater than high; an
    // empty value fails as well.
    const auto number = [&value](std::uint64_t high) -> std::optional<std::uint32_t> {
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size() || n > high) return std::nullopt;
        return static_cast<std::uint32_t>(n);
    };
    for (const EchoSpoil& spoil : kEchoSpoils) {
        if (spoil.name != word) continue;
        if (spoil.form == EchoForm::Random) {
            const std::optional<std::uint32_t> seed = number(0xFFFFFFFFu);
            if (!seed) return std::nullopt;
            return EchoSpec(spoil.form, 1, *seed);
        }
        if (equals == std::string_view::npos) return EchoSpec(spoil.form);
        // Only the late forms that count back take a number, from 1 to kMaxEchoBack: "latenul=2"
        // is accepted, while "latenul=0", "nul=1" and "priornul=2" are refused.
        const std::optional<std::uint32_t> back =
            spoil.late && !spoil.prior ? number(kMaxEchoBack) : std::nullopt;
        if (!back || *back < 1) return std::nullopt;
        return EchoSpec(spoil.form, static_cast<int>(*back));
    }
    return std::nullopt;
}

std::string EchoFormNames() {
    std::string names;
    for (const EchoSpoil& spoil : kEchoSpoils)
        names.append(names.empty() ? "" : ", ")
            .append(spoil.name)
            .append(spoil.late && !spoil.prior ? "[=N]" : spoil.form == EchoForm::Random ? "=SEED" : "");
    return names;
}

// For length 300 the span is 254: "A", 251 characters of data padded with "5", and two checksum
// digits. The line is then filled to 299 and the CR makes 300. For length 100 the span is 99, so
// the checksum digits stand right before the CR.
std::string OverlongLine(std::size_t length, std::string_view data) {
    // "A", data, the two checksum digits: the whole line when it fits a reply
    const std::size_t span = std::clamp<std::size_t>(length, 4, 255) - 1;
    std::string text(data.substr(0, span - 3));
    text.resize(span - 3, '5');
    std::string line = MakeReply(text);
    line.pop_back(); // its CR
    line.resize(length - 1, '5');
    return line + '\r';
}

std::string SpoilChecksum(std::string reply) {
    if (reply.empty() || reply[0] != 'A') return reply;
    if (reply == "A\r") return "AFF\r"; // the sum of no data is 0
    if (reply.size() < 4) return reply;
    const std::size_t at = reply.size() - 3;
    unsigned given = 0;
    std::sscanf(reply.substr(at, 2).c_str(), "%2X", &given);
    char digits[4];
    // Adding 1 modulo 256 always gives another value: CA becomes CB, and FF wraps to 00.
    std::snprintf(digits, sizeof digits, "%02X", (given + 1) & 0xFFu);
    reply[at] = digits[0];
    reply[at + 1] = digits[1];
    return reply;
}
