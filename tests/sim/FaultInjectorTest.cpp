#include <gtest/gtest.h>

#include <string>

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
