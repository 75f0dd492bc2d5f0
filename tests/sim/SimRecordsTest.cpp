/*
 * Checks the text layer beneath the simulated devices without running a controller: how a received
 * frame is judged, how a reply is closed with its checksum, and how records are laid out as hex
 * digits. The layout tests fill a fields struct, turn it into data, wrap that with MakeReply and
 * read it back at fixed positions. Those positions count from the "A" of the reply, so data begins
 * at 1. The clock and firmware tests work on bare text instead. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <string>

#include "SimTestSupport.h"
#include "sim/SimRecords.h"

namespace {

TEST(CheckFrame, ClassifiesFrames) {
    // Five characters before the zeros, 242 zeros and three after them make 250, the longest frame
    // accepted. Its body is what remains without ">FF" in front and the checksum and CR behind,
    // 244 characters.
    const std::string longest = BuildFrame(255, ">aa2E%0*dcc\r", 242, 0); // 250 characters, the CR included
    ASSERT_EQ(longest.size(), 250u);
    // One more: the PC's frame module refuses it and sends it with its placeholder checksum.
    std::string tooLong = std::string(">FF2E").append(243, '0').append("cc\r");
    // own is the address of the device doing the checking; body is the text expected between
    // address and checksum.
    struct Case {
        std::string frame;
        int own;
        FrameVerdict verdict;
        std::string body;
    };
    // The checksum is the low byte of the sum of the characters after ">": F, F, 0, 9 add up to
    // 0xF5. Length is judged before form, since tooLong still carries a lower-case "cc" and yet
    // counts as Overlong. The literal with \x01 is split because the escape would otherwise
    // swallow the hex digits that follow it.
    const Case cases[] = {
        {">FF09F5\r", 255, FrameVerdict::Ok, "09"},
        {">FF09F5\r", 7, FrameVerdict::Ok, "09"}, // 255 reaches the attached device whatever its address
        {BuildFrame(7, ">aa09cc\r"), 7, FrameVerdict::Ok, "09"},
        {BuildFrame(7, ">aa09cc\r"), 8, FrameVerdict::NotForUs, ""},
        {">FFFD2\r", 255, FrameVerdict::Ok, "F"},
        {">FFFFF\r", 255, FrameVerdict::BadChecksum, ""},
        {">FF09F6\r", 255, FrameVerdict::BadChecksum, ""},
        {">ff09F5\r", 255, FrameVerdict::BadForm, ""}, // lower-case address
        {">FF09f5\r", 255, FrameVerdict::BadForm, ""}, // lower-case checksum
        {">FF09F5", 255, FrameVerdict::BadForm, ""},   // no CR
        {"FF09F5\r", 255, FrameVerdict::BadForm, ""},  // no ">"
        {">FF\r", 255, FrameVerdict::BadForm, ""},     // no room for a command
        {"", 255, FrameVerdict::BadForm, ""},
        {std::string(">FF0\x01"
                     "9F5\r"),
         255, FrameVerdict::BadForm, ""},
        {longest, 255, FrameVerdict::Ok, longest.substr(3, 244)},
        {tooLong, 255, FrameVerdict::Overlong, ""},
        {">" + std::string(300, 'F') + "\r", 255, FrameVerdict::Overlong, ""},
    };
    for (const Case& c : cases) {
        const FrameCheck check = CheckFrame(c.frame, c.own);
        EXPECT_EQ(check.verdict, c.verdict) << c.frame;
        // The body is compared for accepted frames alone; the empty strings in the other rows are
        // not checked.
        if (c.verdict == FrameVerdict::Ok) {
            EXPECT_EQ(check.body, c.body) << c.frame;
        }
    }
}

TEST(MakeReply, ChecksumCoversTheSameSpanAsFrames) {
    // Starts at a value that is not the accepted code, so a check that never sets it would fail.
    int code = -1;
    // The leading "A" is left out of the sum, as ">" is in a frame: 0x30 + 0x31 + 0x30 + 0x32 is
    // 0xC3. Empty data gets no checksum at all.
    EXPECT_EQ(Checked(MakeReply("0102"), code), "A0102C3\r");
    EXPECT_EQ(code, kReplyAccepted);
    EXPECT_EQ(MakeReply(""), "A\r");
    Checked(MakeReply(HexText().Float(1.5f).Word(0xBEEF).Byte(7).Text()), code);
    EXPECT_EQ(code, kReplyAccepted);
}

TEST(ParseHex, AcceptsUpperCasePairsOnly) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ParseHexBytes("00FFA5", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0xA5}));
    EXPECT_FALSE(ParseHexBytes("0FF", bytes));
    // Lower case is refused although it would be valid hex elsewhere; an odd number of digits
    // fails too.
    EXPECT_FALSE(ParseHexBytes("0a", bytes));
    EXPECT_FALSE(ParseHexBytes("G0", bytes));
}

TEST(IdentifyData, LaysOutTheIdentifyReply) {
    IdentityFields fields;
    fields.model = "TQ5";
    fields.hardware = '2';
    fields.firmware = 2791;
    fields.daysInService = 1234;
    fields.supplyTenths = 241;
    fields.modelCode = 5;
    fields.identityFlags = 0x10;
    // Model, hardware character and firmware run together into eight characters. 2791 shows as
    // "2.79", its last digit dropped.
    EXPECT_EQ(IdentityModelText(fields), "TQ522.79");
    const std::string reply = MakeReply(IdentifyData(fields));
    std::string text;
    for (std::size_t i = 0; i < 8; ++i)
        text.push_back(static_cast<char>(HexToByte(1 + 2 * i, reply)));
    EXPECT_EQ(text, "TQ522.79");
    // The eight characters take two digits each from position 1, so the numbers start at 17: two
    // words, then a byte at 25.
    EXPECT_EQ(HexToWord(17, reply), 1234);
    EXPECT_EQ(HexToWord(21, reply), 241);
    EXPECT_EQ(HexToByte(25, reply), 5);
    // The flags follow as the byte 0x10, and position 27 holds its upper digit as a plain
    // character.
    EXPECT_EQ(reply[27], '1'); // the flag character the controller-kind rule reads
}

TEST(StatusRecordData, PlainCharactersFollowTheNumbers) {
    StatusFields fields;
    fields.plcRunning = true;
    fields.dualCore = true;
    fields.coreSupply = 4000.0f;
    fields.cycleMaxMs = 0x1234;
    fields.identityChar = '5';
    fields.stackDepth = 11;
    const std::string reply = MakeReply(StatusRecordData(fields));
    // "A", 45 characters of data, two of checksum and the CR. The count of data characters is odd
    // because not each field is a hex pair.
    ASSERT_EQ(reply.size(), 49u);
    EXPECT_FLOAT_EQ(HexToFloat(1, reply), 4000.0f);
    EXPECT_EQ(HexToWord(25, reply), 0x1234);
    // The running and dual-core flags take one plain character each, whereas identityChar at 42 is
    // sent as the two hex digits of its character code. Code that reads these two as hex bytes
    // would go wrong.
    EXPECT_EQ(reply[37], '1');
    EXPECT_EQ(reply[38], '1');
    EXPECT_EQ(HexToByte(42, reply), '5');
    EXPECT_EQ(HexToByte(44, reply), 11);
    // Clearing both flags shows that the two characters follow the fields and are not constants.
    fields.plcRunning = false;
    fields.dualCore = false;
    const std::string stopped = MakeReply(StatusRecordData(fields));
    EXPECT_EQ(stopped[37], '0');
    EXPECT_EQ(stopped[38], '0');
}

TEST(FirmwareRecordData, FourAsciiDigits) {
    // Unlike the identify text, this record keeps the third decimal: each of the four digits is
    // sent as its character code in hex.
    const std::string reply = MakeReply(FirmwareRecordData(2791));
    std::string digits;
    for (int i = 0; i < 4; ++i)
        digits.push_back(static_cast<char>(HexToByte(1 + 2 * static_cast<std::size_t>(i), reply)));
    EXPECT_EQ(digits, "2791");
    EXPECT_EQ(FirmwareRecordData(3064), HexText().Chars("3064").Text());
}

TEST(ClockData, RoundTripsAndRefusesImpossibleFields) {
    // The eighth value is the weekday counted from Sunday as 0, so Monday is 1 here and 2 in the
    // data. The year takes a word (07EA is 2026) and the other fields a byte each.
    const LocalTime time{2026, 3, 9, 14, 5, 59, 0, 1, 0};
    const std::string data = ClockData(time);
    EXPECT_EQ(data, "07EA0309020E053B"); // weekday 2 = Monday, Sunday being 1
    LocalTime back;
    ASSERT_TRUE(ParseClockData(data, back));
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.dayOfWeek, 1);
    EXPECT_EQ(back.second, 59);
    EXPECT_FALSE(ParseClockData("07EA0D09020E053B", back)); // month 13
    EXPECT_FALSE(ParseClockData("07EA0309080E053B", back)); // weekday 8
    EXPECT_FALSE(ParseClockData("07EA0309020E05", back));   // short
}

TEST(ParseFirmwareText, TakesTwoOrThreeDecimals) {
    // The result is in thousandths, with a missing third decimal read as 0: "2.79" gives 2790.
    // Text in another form gives -1, so a caller has to test for that before using the number.
    EXPECT_EQ(ParseFirmwareText("2.79"), 2790);
    EXPECT_EQ(ParseFirmwareText("2.791"), 2791);
    EXPECT_EQ(ParseFirmwareText("3.153"), 3153);
    EXPECT_EQ(ParseFirmwareText("2.7"), -1);
    EXPECT_EQ(ParseFirmwareText("279"), -1);
    EXPECT_EQ(ParseFirmwareText("2,79"), -1);
    EXPECT_EQ(ParseFirmwareText("2.7x"), -1);
}

} // namespace
