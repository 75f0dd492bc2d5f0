#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Frame.h"
#include "tests/support/StateGroups.h"

namespace {

struct ChecksumCase {
    int address;
    std::string frame;
    std::string expected;
};

TEST(SetFrameChecksum, FinishesTemplates) {
    KeptStateGroups kept{g_busAddress};
    const ChecksumCase cases[] = {
        {255, ">aa09cc\r", ">FF09F5\r"},
        {255, ">nnFcc\r", ">FFFD2\r"},
        {255, ">aa1E730000cc\r", ">FF1E730000"},
        {255, ">aa1E73000000cc\r", ">FF1E730000008C\r"}, // identity record read
        {255, ">aa1E6B00002Ccc\r", ">FF1E6B00002CAF\r"},   // EEPROM byte 44
        {1, ">aa09cc\r", ">0109"},
        {0, ">3C09cc\r", ">3C09"}, // address 0 keeps what the template holds
        {0x1FF, ">aa09cc\r", ">1F09"}, // only two characters of an over-wide address
    };
    for (const auto& c : cases) {
        g_busAddress = c.address;
        std::string frame = c.frame;
        EXPECT_EQ(SetFrameChecksum(frame), 0) << c.frame;
        EXPECT_EQ(frame.substr(0, c.expected.size()), c.expected) << c.frame;
        EXPECT_EQ(frame.size(), c.frame.size());
        std::string reply = "A" + frame.substr(1); // the same span rule checks replies
        reply[0] = 'A';
        EXPECT_EQ(CheckReply(reply), 0) << "checksum written must verify: " << frame;
    }
}

TEST(SetFrameChecksum, LengthLimits) {
    KeptStateGroups kept{g_busAddress};
    g_busAddress = 255;
    std::string ok = ">aa" + std::string(244, '0') + "cc\r"; // 250 characters
    ASSERT_EQ(ok.size(), 250u);
    EXPECT_EQ(SetFrameChecksum(ok), 0);
    EXPECT_NE(ok.substr(247, 2), "cc");

    std::string tooLong = ">aa" + std::string(245, '0') + "cc\r"; // 251 characters
    EXPECT_EQ(SetFrameChecksum(tooLong), 7);
    EXPECT_EQ(tooLong.substr(0, 3), ">FF") << "the address is written before the refusal";
    EXPECT_EQ(tooLong.substr(248, 2), "cc") << "the checksum placeholder stays";

    for (std::string shortFrame : {std::string(), std::string(">"), std::string(">a\r")}) {
        EXPECT_EQ(SetFrameChecksum(shortFrame), 7);
    }
}

struct ReplyCase {
    std::string reply;
    int result;
    std::string normalised;
};

TEST(CheckReply, Classifies) {
    const std::string ff(1, '\xFF');
    const ReplyCase cases[] = {
        {"A\r", 0, "A\r"},
        {"A", 0, "A\r"},
        {"A0102C3\r", 0, "A0102C3\r"}, // "0"+"1"+"0"+"2" = 0xC3
        {"N05\r", 1, "N05\r"},
        {"N00\r", 1, "N00\r"},
        {"X12\r", 2, "X12\r"},
        {"", 2, ""},
        {"A0102FF\r", 3, "A0102FF\r"},
        {"A\rgarbage", 0, "A\r"},
        {ff + "A\r", 0, "A\r"},
        {ff + "N05\rxx", 1, "N05\r"},
        {"A5", 2, "A5"},
        // The checksum is two digits as a frame writes them, else the line is malformed:
        // what an echo's remains read as after its "A" ("A" NUL NUL CR sums to 0 too).
        {std::string("A\0\0\r", 4), 2, std::string("A\0\0\r", 4)},
        {"A0102c3\r", 2, "A0102c3\r"},
        {"A01 2\r", 2, "A01 2\r"},
        {"A00\r", 0, "A00\r"},
    };
    for (const auto& c : cases) {
        std::string reply = c.reply;
        EXPECT_EQ(CheckReply(reply), c.result) << c.reply;
        EXPECT_EQ(reply, c.normalised) << c.reply;
    }
}

TEST(CheckReply, LeadingFFGivesSameResult) {
    for (std::string base : {"A0102C3\r", "A0102C4\r", "N12\r", "Q\r", "A\r"}) {
        std::string plain = base;
        std::string prefixed = "\xFF" + base;
        EXPECT_EQ(CheckReply(plain), CheckReply(prefixed)) << base;
        EXPECT_EQ(plain, prefixed);
    }
}

TEST(HexReaders, Examples) {
    EXPECT_EQ(HexToByte(1, "AFF"), 255);
    EXPECT_EQ(HexToByte(1, "A1a"), 0x3A); // lower case in the low position corrupts the byte
    EXPECT_EQ(HexToByte(1, "Aa0"), 0xA0); // ... and happens to work in the high position
    EXPECT_EQ(HexToWord(1, "A12AB"), 0x12AB);
    EXPECT_FLOAT_EQ(HexToFloat(1, "A3F800000"), 1.0f);
    EXPECT_FLOAT_EQ(HexToFloat(0, "C0490FDB"), -3.14159274f);
    EXPECT_EQ(HexToUInt("C3"), 0xC3u);
    EXPECT_EQ(HexToUInt(""), 0u);
    // Reading past the end never faults; it yields some value.
    (void)HexToByte(1000, "A");
    (void)HexToFloat(3, "A12");
}

TEST(HexWriters, OverwriteInsideTemplate) {
    std::string t = ">FF720103FFFFFFFFcc\r"; // AI override template after printing
    FloatToHex(1.0f, 9, t);
    EXPECT_EQ(t, ">FF7201033F800000cc\r");
    FloatToHex(-2.5f, 9, t);
    EXPECT_EQ(t, ">FF720103C0200000cc\r");

    std::string b = ">FF2703FFcc\r";
    ByteToHex(0x1AB, 7, b); // low 8 bits only
    EXPECT_EQ(b, ">FF2703ABcc\r");
    PutHexByte(0x0F, 7, b);
    EXPECT_EQ(b, ">FF27030Fcc\r");

    std::string w = ">FF2603FFFFcc\r";
    WordToHex(0x12345, 7, w);
    EXPECT_EQ(w, ">FF26032345cc\r");
    PutHexWord(0xBEEF, 7, w);
    EXPECT_EQ(w, ">FF2603BEEFcc\r");
}

TEST(HexWriters, OffsetLimits) {
    std::string buffer(256, 'F');
    const std::string original = buffer;
    WordToHex(0, 249, buffer);
    EXPECT_EQ(buffer, original);
    FloatToHex(0.0f, 247, buffer);
    EXPECT_EQ(buffer, original);
    WordToHex(0, 248, buffer);
    EXPECT_EQ(buffer.substr(248, 4), "0000");
    FloatToHex(0.0f, 246, buffer);
    EXPECT_EQ(buffer.substr(246, 8), "00000000");

    std::string small = ">FFcc\r";
    ByteToHex(0, 5, small);     // would run past the end
    PutHexWord(0, 4, small);
    PutHexWord(0, 300, small);
    EXPECT_EQ(small, ">FFcc\r");
    EXPECT_EQ(small.size(), 6u);
}

// What a serial line brings after the frame ">FF271479CA" CR (ADB-21 = 121,
// a checksum that holds an "A") is taken line by line: the reply, never the
// frame's echo, clean or spoiled at either end, nor the late echo of the frame
// before (">FF272388CA", ADB-36 = 136), nor a line too long for any reply.
// Replies with data answer the read of ADB-21 instead (a write wants the bare
// acknowledgement).
TEST(ReplyLineReader, TakesTheReplyAndNothingElseTheLineBrings) {
    const std::string frame = ">FF271479CA\r";
    const std::string before = ">FF272388CA\r";
    const std::string read = ">FF171402BB\r";
    const std::string nul(1, '\0');
    const std::string longest = "A" + std::string(251, '1') + "0B\r"; // 255 characters, CR included
    ASSERT_EQ(longest.size(), kMaxReplyLine);
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        std::string reply;
        std::size_t completeAfter; // chunks taken when it is complete; 0 never
        int replyLines;
        bool inLongLine = false; // the reader starts inside a line too long
        bool toRead = false;     // the frame sent was the read
    } const cases[] = {
        {"in pieces", {"A01", "02C3\r"}, "A0102C3\r", 2, 1, false, true},
        {"noise before, text after", {"#?~A0102", "C3\rtrailing"}, "A0102C3\r", 2, 1, false, true},
        {"a leading 0xFF", {"\xFF", "N00\r"}, "N00\r", 2, 1},
        {"noise outside the frame's characters", {nul + "\xFFZZ\x7F" "A\r"}, "A\r", 1, 1},
        {"no CR yet", {"A0102"}, "A0102", 0, 0, false, true},
        // Only well-formed replies count as replies that came: noise, or what an
        // echo's damage leaves, may stand for the reply a late one would be.
        {"no A or N before the CR", {"#?\r"}, "#?\r", 1, 0},
        {"lines after the reply are counted", {"A\rN05\r#\r"}, "A\r", 1, 2},
        {"a reply whose checksum fails", {"A0102C4\r"}, "A0102C4\r", 1, 0, false, true},
        {"the echo", {frame + "A\r"}, "A\r", 1, 1},
        {"the echo in pieces", {">FF2714", "79CA\r", "N05\r"}, "N05\r", 3, 1},
        {"the echo alone", {frame}, "", 0, 0},
        {"the echo cut by the time-out", {">FF2714"}, "", 0, 0},
        {"another frame", {frame + ">FF2715", "7AC9\rA\r"}, "A\r", 2, 1},
        {"the echo after a NUL", {nul + frame, "N05\r"}, "N05\r", 2, 1},
        {"the echo after a 0xFF", {"\xFF" + frame + "N05\r"}, "N05\r", 1, 1},
        {"the echo without its mark", {"FF271479", "CA\r", "N05\r"}, "N05\r", 3, 1},
        {"the echo after noise", {"#" + frame + "A\r"}, "A\r", 1, 1},
        {"the echo without its mark, cut", {"FF271479CA"}, "", 0, 0},
        {"the echo after a NUL, two before its CR",
         {nul + ">FF271479CA" + nul + nul + "\r", "N05\r"},
         "N05\r",
         2,
         1},
        {"the echo after a NUL, 00 before its CR", {nul + ">FF271479CA00\rN05\r"}, "N05\r", 1, 1},
        {"the echo without its mark, two NUL before its CR", {"FF271479CA" + nul + nul + "\r"}, "", 0, 0},
        {"the echo short of three characters at its start, two at its end", {"271479\rA\r"}, "A\r", 1, 1},
        {"the echo's text between noise", {"#?F271479CA~~\r", "N05\r"}, "N05\r", 2, 1},
        {"the frame before's echo, late", {nul + before, "N05\r"}, "N05\r", 2, 1},
        {"the frame before's echo without its mark", {"FF272388CA\rA\r"}, "A\r", 1, 1},
        {"the frame before's echo, two NUL before its CR", {"FF272388CA" + nul + nul + "\r"}, "", 0, 0},
        // Another frame's text without its mark is what is left of an echo too.
        {"the text of another frame", {"FF271579CB\rN05\r"}, "N05\r", 1, 1},
        // A reply cannot end in the frame's text but by chance: such a line is
        // taken for the echo, and the try fails rather than take an echo.
        {"the frame's text after an A", {"AFF271479CA\r"}, "", 0, 0},
        {"the longest reply", {longest}, longest, 1, 1, false, true},
        {"one character more", {longest.substr(0, 254) + "1", "13\rN05\r"}, "N05\r", 2, 1},
        {"a line too long", {std::string(300, 'A')}, "", 0, 0},
        {"a line too long, in pieces",
         {"A" + std::string(200, '5'), std::string(9000, '5'), "\r", "A\r"},
         "A\r",
         4,
         1},
        {"noise that makes a line too long", {std::string(252, '#') + "N05\rA\r"}, "A\r", 1, 1},
        {"the tail of a line too long", {"0A5", "5\rN05\r"}, "N05\r", 2, 1, true},
    };
    for (const Case& c : cases) {
        ReplyLineReader reader(c.toRead ? read : frame, c.inLongLine, before);
        std::size_t completeAfter = 0;
        for (std::size_t i = 0; i < c.chunks.size() && completeAfter == 0; ++i)
            if (reader.Add(c.chunks[i])) completeAfter = i + 1;
        EXPECT_EQ(reader.Reply(), c.reply) << c.what;
        EXPECT_EQ(completeAfter, c.completeAfter) << c.what;
        EXPECT_EQ(reader.ReplyLines(), c.replyLines) << c.what;
        EXPECT_LE(reader.Reply().size(), kMaxReplyLine) << c.what;
    }
}

// Reads take what the line can still hold, and everything while a line too long
// is dropped; the reader says when it stopped inside one.
TEST(ReplyLineReader, ReadsWhatTheLineCanStillHold) {
    ReplyLineReader reader(">FFFD2\r");
    EXPECT_EQ(reader.Room(), kMaxReplyLine);
    reader.Add(std::string(10, '#'));
    EXPECT_EQ(reader.Room(), kMaxReplyLine - 10);
    reader.Add(std::string(245, '#'));
    EXPECT_TRUE(reader.InLongLine());
    EXPECT_EQ(reader.Room(), kMaxReplyLine);
    EXPECT_FALSE(reader.Add("A\rA"));
    EXPECT_FALSE(reader.InLongLine());
    EXPECT_TRUE(reader.Add("\r"));
    EXPECT_EQ(reader.Reply(), "A\r");
}

} // namespace
