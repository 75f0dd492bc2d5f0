#include "sim/FaultInjector.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "sim/SimRecords.h"

bool FaultInjector::Matches(const FaultRule& rule, std::string_view frame, int seen) const {
    switch (rule.match) {
    case FaultMatch::Any:
        return true;
    case FaultMatch::NthFrame:
        return seen == rule.n;
    case FaultMatch::EveryNth:
        return rule.n > 0 && seen % rule.n == 0;
    case FaultMatch::Prefix:
        return frame.starts_with(rule.text);
    case FaultMatch::Command:
        return frame.size() > 3 && frame.substr(3).starts_with(rule.text);
    case FaultMatch::Writes:
        return frame.size() > 3 && frame[3] == '2';
    }
    return false;
}

std::vector<FaultRule>::const_iterator FaultInjector::Fired(std::string_view frame, int seen) const {
    return std::find_if(rules_.begin(), rules_.end(),
                        [&](const FaultRule& rule) { return Matches(rule, frame, seen); });
}

bool FaultInjector::KeepsFromDevice(std::string_view frame) const {
    const auto rule = Fired(frame, framesSeen_ + 1);
    return rule != rules_.end() && rule->kind == FaultKind::Lost;
}

SimOutcome FaultInjector::Apply(std::string_view frame, std::string reply) {
    ++framesSeen_;
    std::string previous = std::exchange(lastReply_, reply);
    earlier_.Take(frame);
    const auto rule = Fired(frame, framesSeen_);
    if (rule == rules_.end()) return SimOutcome{.silent = reply.empty(), .bytes = reply};
    const FaultRule fired = *rule;
    if (!fired.repeat) rules_.erase(rule);

    SimOutcome outcome = Spoil(fired, std::move(reply), std::move(previous));
    if (fired.echo != EchoForm::None) {
        outcome.bytes.insert(
            0, EchoOf(EchoComesLate(fired.echo) ? earlier_.For(fired.echo) : frame, fired.echo));
        outcome.silent = outcome.bytes.empty();
    }
    return outcome;
}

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
// before's, or the last other frame's).
struct EchoSpoil {
    EchoForm form;
    std::string_view name;
    std::string_view before;
    bool mark;
    std::string_view beforeCr;
    bool late;
    bool prior = false;
};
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
};

const EchoSpoil* SpoilOf(EchoForm form) {
    for (const EchoSpoil& spoil : kEchoSpoils)
        if (spoil.form == form) return &spoil;
    return nullptr;
}

} // namespace

std::string EchoOf(std::string_view frame, EchoForm form, bool frameStart) {
    const EchoSpoil* spoil = SpoilOf(form);
    if (!spoil || frame.empty()) return {};
    if (frameStart && !spoil->mark && frame.starts_with('>')) frame.remove_prefix(1);
    std::string echo(frameStart ? spoil->before : "");
    echo.append(frame);
    if (echo.ends_with('\r')) echo.insert(echo.size() - 1, spoil->beforeCr);
    return echo;
}

bool EchoComesLate(EchoForm form) {
    const EchoSpoil* spoil = SpoilOf(form);
    return spoil && spoil->late;
}

void EarlierFrames::Take(std::string_view frame) {
    if (frame != last_) prior_ = last_;
    before_ = std::exchange(last_, std::string(frame));
}

const std::string& EarlierFrames::For(EchoForm form) const {
    const EchoSpoil* spoil = SpoilOf(form);
    return spoil && spoil->prior ? prior_ : before_;
}

std::optional<EchoForm> EchoFormNamed(std::string_view name) {
    for (const EchoSpoil& spoil : kEchoSpoils)
        if (spoil.name == name) return spoil.form;
    return std::nullopt;
}

std::string EchoFormNames() {
    std::string names;
    for (const EchoSpoil& spoil : kEchoSpoils)
        names.append(names.empty() ? "" : ", ").append(spoil.name);
    return names;
}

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
    std::snprintf(digits, sizeof digits, "%02X", (given + 1) & 0xFFu);
    reply[at] = digits[0];
    reply[at + 1] = digits[1];
    return reply;
}
