#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SimTestSupport.h"
#include "sim/FaultInjector.h"
#include "sim/SimRecords.h"
#include "sim/SimSite.h"

namespace {

const std::string kFrame = ">FF09F5\r";
const std::string kReply = MakeReply("0102"); // "A0102C3\r"

FaultRule Rule(FaultKind kind) {
    FaultRule rule;
    rule.kind = kind;
    return rule;
}

TEST(FaultInjector, EachKindProducesItsBytes) {
    struct Case {
        FaultKind kind;
        std::string bytes;
        bool silent;
        int check; // CheckReply on what the PC would receive (CR added to a partial reply)
    };
    const Case cases[] = {
        {FaultKind::NReply, "N00\r", false, kReplyNegative},
        {FaultKind::Silence, "", true, -1},
        {FaultKind::Partial, "A01", false, kReplyBadChecksum}, // no CR; the PC's serial read adds one
        {FaultKind::BadChecksum, "A0102C4\r", false, kReplyBadChecksum},
        {FaultKind::LeadingFF,
         "\xFF"
         "A0102C3\r",
         false, kReplyAccepted},
        {FaultKind::Noise, "#?~A0102C3\r", false, kReplyMalformed},
        {FaultKind::Late, "A0102C3\r", false, kReplyAccepted},
        {FaultKind::Empty, "\r", false, kReplyMalformed},
        {FaultKind::HighCr, "A0102C3\x8D\r", false, -1}, // for the meters' reply check
        // Replies the reply check takes that carry none of the model's data.
        {FaultKind::Bare, "A\r", false, kReplyAccepted},
        {FaultKind::LineA, "A\rA0102C3\r", false, kReplyAccepted},
        {FaultKind::Nul, "A" + std::string(1, '\0') + "0102C3\r", false, kReplyAccepted},
        {FaultKind::Short, "A0161\r", false, kReplyAccepted},
        {FaultKind::Long, MakeReply("0102555"), false, kReplyAccepted}, // a line of 10 before its CR
    };
    for (const Case& c : cases) {
        FaultInjector faults;
        FaultRule rule = Rule(c.kind);
        if (c.kind == FaultKind::Late) rule.delayMs = 250;
        rule.dataBytes = 1;
        rule.length = 10;
        faults.Add(rule);
        const SimOutcome outcome = faults.Apply(kFrame, kReply);
        EXPECT_EQ(outcome.silent, c.silent) << static_cast<int>(c.kind);
        EXPECT_EQ(outcome.bytes, c.bytes) << static_cast<int>(c.kind);
        EXPECT_EQ(outcome.delayMs, c.kind == FaultKind::Late ? 250 : 0);
        if (c.check >= 0) {
            std::string received = outcome.bytes.ends_with('\r') ? outcome.bytes : outcome.bytes + "\r";
            EXPECT_EQ(CheckReply(received), c.check) << static_cast<int>(c.kind);
        }
    }
}

// No reply is that long, yet a reader that cut it to a reply's 254 characters
// and a CR would hold a good reply.
TEST(FaultInjector, TheOverlongLineReadsAsAGoodReplyWhenCut) {
    for (const auto& [kind, length] :
         {std::pair{FaultKind::Overlong, 10u * 1024u}, {FaultKind::Overlong300, 300u}}) {
        FaultInjector faults;
        faults.Add(Rule(kind));
        const SimOutcome outcome = faults.Apply(kFrame, kReply);
        EXPECT_FALSE(outcome.silent);
        EXPECT_EQ(outcome.bytes.size(), length);
        EXPECT_TRUE(outcome.bytes.starts_with('A'));
        EXPECT_EQ(outcome.bytes.find('\r'), outcome.bytes.size() - 1);
        std::string cut = outcome.bytes.substr(0, 254) + "\r";
        EXPECT_EQ(CheckReply(cut), kReplyAccepted) << length;
    }
    // The shorter one carries the reply's data at its start: cut, it would pass for the reply.
    FaultInjector faults;
    faults.Add(Rule(FaultKind::Overlong300));
    EXPECT_TRUE(faults.Apply(kFrame, kReply).bytes.starts_with(kReply.substr(0, kReply.size() - 3)));
}

// A rule's echo comes back before what the rule sends, also where it sends nothing;
// a late form brings the frame before's echo instead.
TEST(FaultInjector, ARulesEchoComesBeforeWhatItSends) {
    const std::string nul(1, '\0');
    const std::string before = ">FFFD2\r";
    const std::string text = kFrame.substr(0, kFrame.size() - 1); // without its CR
    const struct {
        FaultKind kind;
        EchoForm echo;
        std::string bytes;
    } cases[] = {
        {FaultKind::Silence, EchoForm::Nul, nul + kFrame},
        {FaultKind::Silence, EchoForm::NoMark, kFrame.substr(1)},
        {FaultKind::NReply, EchoForm::FF, "\xFF" + kFrame + "N00\r"},
        {FaultKind::Late, EchoForm::Clean, kFrame + kReply},
        {FaultKind::Silence, EchoForm::NulNul, nul + text + nul + nul + "\r"},
        {FaultKind::Lost, EchoForm::Nul00, nul + text + "00\r"},
        {FaultKind::Silence, EchoForm::NoMarkNul, text.substr(1) + nul + nul + "\r"},
        {FaultKind::Lost, EchoForm::LateNul, nul + before},
        {FaultKind::NReply, EchoForm::LateNoMark, before.substr(1) + "N00\r"},
    };
    for (const auto& c : cases) {
        FaultInjector faults;
        FaultRule rule = Rule(c.kind);
        rule.match = FaultMatch::NthFrame;
        rule.n = 2;
        rule.echo = c.echo;
        faults.Add(rule);
        EXPECT_EQ(faults.Apply(before, "A\r").bytes, "A\r");
        const SimOutcome outcome = faults.Apply(kFrame, kReply);
        EXPECT_FALSE(outcome.silent) << static_cast<int>(c.kind);
        EXPECT_EQ(outcome.bytes, c.bytes) << static_cast<int>(c.kind);
    }
}

// A late form reaches as many frames back as it says; a random one damages the
// rule's own frame as DamagedEcho does for that seed and the count of frames seen.
TEST(FaultInjector, ARulesEchoReachesBackOrIsDamagedAtRandom) {
    const std::string nul(1, '\0');
    const std::string frames[] = {">FFFD2\r", ">FF1E730000008C\r", kFrame, kFrame}; // the last a retry
    const struct {
        EchoSpec echo;
        std::string bytes; // before the reply to the fourth frame
    } cases[] = {
        {EchoSpec(EchoForm::LateNul), nul + kFrame},
        {EchoSpec(EchoForm::LateNul, 2), nul + frames[1]},
        {EchoSpec(EchoForm::LateNoMark, 3), frames[0].substr(1)},
        {EchoSpec(EchoForm::LateNul, 4), ""}, // nothing that far back
        {EchoSpec(EchoForm::Random, 1, 7), DamagedEcho(kFrame, 7, 4)},
    };
    for (const auto& c : cases) {
        FaultInjector faults;
        faults.Add({.match = FaultMatch::NthFrame, .n = 4, .kind = FaultKind::Silence, .echo = c.echo});
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(faults.Apply(frames[i], "A\r").silent);
        EXPECT_EQ(faults.Apply(frames[3], kReply).bytes, c.bytes) << static_cast<int>(c.echo.form);
    }
}

// The edits between two texts: insertions, losses and changes of one byte.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The random damage: one or two edits of every kind, anywhere, the same for the
// same seed and count and another for another seed; and never the bare
// acknowledgement's line "A" after bytes no frame holds, which the echo of a
// write whose checksum ends in "A" gives with a CR put before that "A".
TEST(DamagedEcho, OneOrTwoEditsDrawnFromTheSeedNeverALoneAcknowledgement) {
    const std::string echo = ">FF271479CA\r";
    const auto readsAsLoneA = [](std::string_view damaged) {
        for (std::size_t at = 0; at <= damaged.size();) {
            std::size_t cr = damaged.find('\r', at);
            if (cr == std::string_view::npos) cr = damaged.size();
            std::string_view line = damaged.substr(at, cr - at);
            while (!line.empty() && line.front() != '>' && !IsHexDigit(line.front()))
                line.remove_prefix(1);
            if (line == "A") return true;
            at = cr + 1;
        }
        return false;
    };
    int longer = 0, shorter = 0, sameLength = 0, moreCr = 0, twoEdits = 0, otherSeedDiffers = 0;
    for (std::uint64_t count = 1; count <= 4000; ++count) {
        const std::string damaged = DamagedEcho(echo, 11, count);
        ASSERT_EQ(damaged, DamagedEcho(echo, 11, count)) << count;
        const std::size_t edits = EditDistance(echo, damaged);
        EXPECT_LE(edits, 2u) << count;
        EXPECT_FALSE(readsAsLoneA(damaged)) << count;
        longer += damaged.size() > echo.size();
        shorter += damaged.size() < echo.size();
        sameLength += damaged.size() == echo.size() && damaged != echo;
        moreCr += std::count(damaged.begin(), damaged.end(), '\r') > 1;
        twoEdits += edits == 2;
        otherSeedDiffers += DamagedEcho(echo, 12, count) != damaged;
    }
    EXPECT_GT(longer, 400);
    EXPECT_GT(shorter, 400);
    EXPECT_GT(sameLength, 400);
    EXPECT_GT(moreCr, 400);
    EXPECT_GT(twoEdits, 1000);
    EXPECT_GT(otherSeedDiffers, 3600);
}

// In a retry's window the prior form brings the echo of the frame before the
// retried one, where a late form brings the retried frame's own.
TEST(FaultInjector, APriorEchoIsOfTheLastOtherFrame) {
    const std::string nul(1, '\0');
    const std::string before = ">FFFD2\r";
    for (const auto& [form, echoed] :
         {std::pair{EchoForm::PriorNul, before}, std::pair{EchoForm::LateNul, kFrame}}) {
        FaultInjector faults;
        faults.Add({.match = FaultMatch::NthFrame, .n = 3, .kind = FaultKind::Lost, .echo = form});
        faults.Apply(before, "A\r");
        faults.Apply(kFrame, kReply);
        EXPECT_EQ(faults.Apply(kFrame, kReply).bytes, nul + echoed) << static_cast<int>(form);
    }
}

// A lost frame never reaches the controller: it neither writes nor answers,
// though the line may still echo it; the frames around it are taken.
TEST(FaultInjector, ALostFrameNeverReachesTheDevice) {
    SimSite site;
    site.AddFault({.match = FaultMatch::NthFrame, .n = 2, .kind = FaultKind::Lost, .echo = EchoForm::Nul});
    const std::string frames[] = {BuildFrame(255, ">aa271479cc\r"), BuildFrame(255, ">aa27157Acc\r"),
                                  BuildFrame(255, ">aa27167Bcc\r")}; // ADB-21..23
    EXPECT_EQ(site.Exchange(SimDevice::Bridge, frames[0]).bytes, "A\r");
    const SimOutcome lost = site.Exchange(SimDevice::Bridge, frames[1]);
    EXPECT_FALSE(lost.silent);
    EXPECT_EQ(lost.bytes, std::string(1, '\0') + frames[1]);
    EXPECT_EQ(site.Exchange(SimDevice::Bridge, frames[2]).bytes, "A\r");
    const std::vector<WriteRecord> writes = site.Writes(SimDevice::Bridge);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].number, 20);
    EXPECT_EQ(writes[1].number, 22);
}

TEST(FaultInjector, ChosenCodeAndSpoiledBareAcknowledgement) {
    FaultInjector faults;
    FaultRule rule = Rule(FaultKind::NReply);
    rule.code = "8A";
    faults.Add(rule);
    EXPECT_EQ(faults.Apply(kFrame, kReply).bytes, "N8A\r");

    faults.Add(Rule(FaultKind::BadChecksum));
    std::string spoiled = faults.Apply(">FFFD2\r", "A\r").bytes;
    EXPECT_EQ(CheckReply(spoiled), kReplyBadChecksum);

    // The model's silence stays silence, whatever the rule would spoil.
    for (FaultKind kind : {FaultKind::Noise, FaultKind::LineA, FaultKind::Nul}) {
        faults.Add(Rule(kind));
        EXPECT_TRUE(faults.Apply(kFrame, "").silent) << static_cast<int>(kind);
    }
}

TEST(FaultInjector, PreviousSendsTheModelsReplyToTheFrameBefore) {
    FaultInjector faults;
    faults.Add({.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Previous, .repeat = true});
    EXPECT_TRUE(faults.Apply(kFrame, kReply).silent); // nothing came before
    EXPECT_EQ(faults.Apply(">FFFD2\r", "A\r").bytes, "A\r");
    EXPECT_EQ(faults.Apply(kFrame, kReply).bytes, "A\r");
    EXPECT_EQ(faults.Apply(kFrame, kReply).bytes, kReply); // the model's reply, never the spoiled one
}

TEST(FaultInjector, RulesPickTheirFrames) {
    FaultInjector faults;
    FaultRule nth = Rule(FaultKind::Silence);
    nth.match = FaultMatch::NthFrame;
    nth.n = 2;
    faults.Add(nth);
    EXPECT_FALSE(faults.Apply(kFrame, kReply).silent);
    EXPECT_TRUE(faults.Apply(kFrame, kReply).silent);
    EXPECT_FALSE(faults.Apply(kFrame, kReply).silent);
    EXPECT_EQ(faults.Pending(), 0u);

    FaultInjector every;
    FaultRule third = Rule(FaultKind::Silence);
    third.match = FaultMatch::EveryNth;
    third.n = 3;
    third.repeat = true;
    every.Add(third);
    std::string pattern;
    for (int i = 0; i < 7; ++i)
        pattern += every.Apply(kFrame, kReply).silent ? 'S' : '.';
    EXPECT_EQ(pattern, "..S..S.");

    FaultInjector byCommand;
    FaultRule eeprom = Rule(FaultKind::NReply);
    eeprom.match = FaultMatch::Command;
    eeprom.text = "1E6B";
    byCommand.Add(eeprom);
    EXPECT_EQ(byCommand.Apply(kFrame, kReply).bytes, kReply);
    EXPECT_EQ(byCommand.Apply(">FF1E6B00002CAF\r", kReply).bytes, "N00\r");
    EXPECT_EQ(byCommand.Apply(">FF1E6B00002CAF\r", kReply).bytes, kReply); // one-shot

    FaultInjector byPrefix;
    FaultRule slave = Rule(FaultKind::Silence);
    slave.match = FaultMatch::Prefix;
    slave.text = ">05";
    slave.repeat = true;
    byPrefix.Add(slave);
    EXPECT_FALSE(byPrefix.Apply(kFrame, kReply).silent);
    EXPECT_TRUE(byPrefix.Apply(">0509F1\r", kReply).silent);
    EXPECT_TRUE(byPrefix.Apply(">0509F1\r", kReply).silent);
    EXPECT_EQ(byPrefix.FramesSeen(), 3);

    FaultInjector writes;
    FaultRule refused = Rule(FaultKind::NReply);
    refused.match = FaultMatch::Writes;
    refused.code = "EE";
    refused.repeat = true;
    writes.Add(refused);
    EXPECT_EQ(writes.Apply(">FF257D3F8000000F\r", "A\r").bytes, "NEE\r");
    EXPECT_EQ(writes.Apply(">FF2E160000", "A\r").bytes, "NEE\r");
    EXPECT_EQ(writes.Apply(">FF152502cc\r", kReply).bytes, kReply);
}

} // namespace
