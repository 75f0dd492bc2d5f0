// The PLC program frames byte for byte for each PLC, the bounds that keep a
// frame from addressing another PLC's block, and the reply decoders, which never
// take a failed or short reply for data.

#include <gtest/gtest.h>

#include "plc/BlockFrames.h"

#include "platform/io/TextFile.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// "A", the bytes as hex digits, a checksum and CR, as the controller answers.
std::string Reply(std::initializer_list<int> bytes) {
    // The closing "00" is a filler and not a computed checksum, since the decoders are told
    // through their first argument whether the transaction succeeded. Each value becomes two hex
    // digits, so {22, 1} gives "A160100" and CR.
    std::string reply = "A";
    for (int b : bytes)
        reply += Format("%02X", b);
    return reply + "00\r";
}

TEST(LogicFrames, ReadFramesCarryThePlcInTheFirstAddressDigit) {
    struct Case {
        int plc, sub, index;
        const char* frame;
    };
    const Case cases[] = {
        {0, kLogicDefinition, 0, ">aa1E69000000cc\r"},    {0, kLogicLive, 399, ">aa1E6901018Fcc\r"},
        {1, kLogicDefinition, 0, ">aa1E69001000cc\r"},    {1, kLogicResults, 14, ">aa1E6902100Ecc\r"},
        {2, kLogicResults, 0, ">aa1E69022000cc\r"},       {2, kLogicLive, 399, ">aa1E6901218Fcc\r"},
        {1, kLogicDefinition, 4095, ">aa1E69001FFFcc\r"}, // past block 400: the controller refuses it
    };
    for (const Case& c : cases) {
        const std::optional<std::string> frame = LogicReadFrame(c.plc, c.sub, c.index);
        ASSERT_TRUE(frame) << c.frame;
        EXPECT_EQ(*frame, c.frame);
        // Position 9 follows ">", the two address letters, "1E69" and "00". The digit there is the
        // PLC and the three after it are the block index in hex, so PLC 2 with index 399 gives
        // 218F.
        EXPECT_EQ((*frame)[9], '0' + c.plc);
    }
}

// The PLC takes the top digit of the address, which leaves twelve bits for the index. 4095 is
// therefore the last index that stays inside its PLC, and both the read and the write builder
// return no frame for 4096 or for a PLC of 3.
TEST(LogicFrames, NoFrameForAnotherPlcsAddress) {
    EXPECT_FALSE(LogicReadFrame(0, kLogicDefinition, 4096)); // would read PLC-2's block 1
    EXPECT_FALSE(LogicReadFrame(0, kLogicDefinition, -1));
    EXPECT_FALSE(LogicReadFrame(3, kLogicDefinition, 0));
    EXPECT_FALSE(LogicReadFrame(-1, kLogicDefinition, 0));
    EXPECT_FALSE(LogicWriteFrame(0, 4096, LogicBlock{}));
    EXPECT_FALSE(LogicWriteFrame(3, 0, LogicBlock{}));
    EXPECT_EQ(LogicBlockAddress(2, 399), 0x218F);
}

TEST(LogicFrames, WriteFrameSendsTheLowByteOfEachValue) {
    // 300 is 0x12C, and only 2C fits in its byte. The 0x10 flag in the byte before it stands for
    // the missing 256, so that byte goes out as 1B.
    const LogicBlock block = Block({kTypeOutAssign, kObjADF, 4, 0x10 | kObjRemote, 300, 0, 0, 0, 0, 0});
    const std::optional<std::string> frame = LogicWriteFrame(1, 0, block);
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, ">aa2E690010001505041B2C0000000000cc\r");
    // The header ">aa2E69001000" has 13 characters, the ten block values make 20 digits, and the
    // checksum and CR add 3.
    EXPECT_EQ(frame->size(), 36u);
    EXPECT_EQ(frame->substr(kLogicWriteDataOffset, kLogicWriteDataLength), "1505041B2C0000000000");

    // Values left unset go out as 00, so a block with only a type still fills all ten bytes of the
    // frame.
    EXPECT_EQ(LogicWriteFrame(0, 399, Block({kTypeEnd})), ">aa2E6900018FFF000000000000000000cc\r");
    EXPECT_EQ(LogicWriteFrame(2, 5, LogicBlock{}), ">aa2E69002005" + std::string(20, '0') + "cc\r");
}

TEST(LogicFrames, FinishedFrameForABusAddress) {
    // The bus address is a global, so it is put back as soon as the frame is finished and the
    // tests that follow see the old one.
    const int saved = g_busAddress;
    g_busAddress = 1;
    std::string frame = *LogicReadFrame(0, kLogicDefinition, 0);
    EXPECT_EQ(SetFrameChecksum(frame), 0);
    g_busAddress = saved;
    // The "aa" became 01 and the "cc" the checksum. The character codes from 01 to the last data
    // digit add up to 0x266, and the low byte 66 is sent.
    EXPECT_EQ(frame, ">011E6900000066\r");
}

// A definition needs all of these at once: a transaction status of 0, a leading "A" and ten full
// bytes. Each refusal below breaks one of them.
TEST(LogicReplies, DefinitionOnlyFromAnAcceptedFullReply) {
    const std::string reply = Reply({kTypeAdd, 5, 0, 5, 1, 12, 7, 0, 0, 9});
    EXPECT_EQ(DecodeBlockDefinition(0, reply), Block({kTypeAdd, 5, 0, 5, 1, 12, 7, 0, 0, 9}));
    EXPECT_FALSE(DecodeBlockDefinition(1, reply));                  // the transaction failed
    EXPECT_FALSE(DecodeBlockDefinition(0, "N05cc\r"));              // refused
    EXPECT_FALSE(DecodeBlockDefinition(0, Reply({9, 5, 0, 5, 1}))); // short
    EXPECT_FALSE(DecodeBlockDefinition(0, "B" + reply.substr(1)));
}

TEST(LogicReplies, LiveReplyFields) {
    std::string reply = Reply({kTypeAnd, 2, 3, 8, 9, 0, 0, 0, 0, 4, 0x31});
    // The eleven bytes end at position 22, so the insertion goes in at 23, ahead of the checksum
    // and CR. It makes room for four floats of eight digits, at 23, 31, 39 and 47, with the
    // activity byte at 55.
    reply.insert(reply.size() - 3, std::string(32, '0').append("7F"));
    FloatToHex(1.5f, 23, reply);
    FloatToHex(-2.0f, 31, reply);
    FloatToHex(100.25f, 47, reply);
    const std::optional<BlockLiveReply> live = DecodeBlockLive(0, reply);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->block, Block({kTypeAnd, 2, 3, 8, 9, 0, 0, 0, 0, 4}));
    EXPECT_EQ(live->flags, 0x31);
    // The float at 39 was left as zeros, so the third value shows that each operand is taken from
    // its own place.
    EXPECT_EQ(live->opValue, (std::array<float, 4>{1.5f, -2.0f, 0.0f, 100.25f}));
    EXPECT_EQ(live->activity, 0x7F);

    EXPECT_FALSE(DecodeBlockLive(2, reply));
    EXPECT_FALSE(DecodeBlockLive(0, reply.substr(0, 55) + "00\r")); // activity byte missing
    EXPECT_FALSE(DecodeBlockLive(0, Reply({kTypeAnd, 2, 3, 8, 9, 0, 0, 0, 0, 4})));
}

TEST(LogicReplies, ResultReplyAndItsStatusText) {
    // A result reply is the type byte followed by two floats of four bytes each, the bit result at
    // position 3 and the float result at 11.
    std::string reply = Reply({kTypeAnd, 0, 0, 0, 0, 0, 0, 0, 0});
    FloatToHex(1.0f, 3, reply);
    FloatToHex(7.0f, 11, reply);
    const std::optional<BlockResultReply> results = DecodeBlockResults(0, reply);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->type, kTypeAnd);
    EXPECT_EQ(results->bitResult, 1.0f);
    EXPECT_EQ(results->floatResult, 7.0f);
    EXPECT_FALSE(DecodeBlockResults(0, Reply({kTypeAnd, 0, 0, 0, 0})));
    EXPECT_FALSE(DecodeBlockResults(1, reply));

    struct Case {
        int type;
        float bit, value;
        const char* text;
    };
    // The type alone picks which result is shown. A bit is cut to a whole number, so 1.9 reads as
    // 1, and the float gets three decimals. Types without a result to show give "(na)" even when
    // both numbers are set.
    const Case cases[] = {
        {kTypeLightGroup, 1.9f, 0, "(RB=1)"},
        {kTypeAnd, 0.0f, 3, "(RB=0)"},
        {kTypeOnlineRmt, 1.0f, 0, "(RB=1)"},
        {kTypeAdd, 0, 2.5f, "(RF=2.500)"},
        {kTypeTotalizer, 0, -1.25f, "(RF=-1.250)"},
        {kTypeHourMeter, 0, 12.0f, "(RF=12.000)"},
        {kTypeTimer, 1, 1, "(na)"},
        {kTypeSectionLabel, 1, 1, "(na)"},
        {kTypeComment, 1, 1, "(na)"},
        {0x82, 1, 1, "(na)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockResultText(BlockResultReply{c.type, c.bit, c.value}), c.text) << c.type;
    EXPECT_EQ(BlockResultText(std::nullopt), "(ERR)");
}

TEST(LogicReplies, EmulatorEchoOfAWrite) {
    const std::string frame = *LogicWriteFrame(1, 5, Block({kTypeAdd, 5, 0, 5, 1, 0, 0, 0, 0, 9}));
    const std::string data = frame.substr(kLogicWriteDataOffset, kLogicWriteDataLength);
    // The echo repeats the 20 data digits but carries the bare index, 0005, where the write frame
    // had 1005 for PLC 1. With "A", a checksum and CR that makes 28 characters.
    const std::string echo = "A" + data + "0005" + "3C\r";
    ASSERT_EQ(echo.size(), 28u);
    EXPECT_TRUE(IsEmulatorWriteEcho(echo, frame, 5));
    EXPECT_FALSE(IsEmulatorWriteEcho("A" + data + "1005" + "3C\r", frame, 5)); // index with the PLC digit
    EXPECT_FALSE(IsEmulatorWriteEcho(echo, frame, 6));
    std::string other = echo;
    other[2] = 'F';
    EXPECT_FALSE(IsEmulatorWriteEcho(other, frame, 5));
    EXPECT_FALSE(IsEmulatorWriteEcho(echo.substr(0, 27), frame, 5));
    EXPECT_FALSE(IsEmulatorWriteEcho("A\r", frame, 5));

    EXPECT_TRUE(IsBareAcknowledge("A\r"));
    EXPECT_FALSE(IsBareAcknowledge("A00\r"));
    EXPECT_FALSE(IsBareAcknowledge(echo));
}

TEST(ProgramWords, AddressesAndFramesPerPlc) {
    // The words lie next to each other, two bytes per PLC. The checksums take 32270 to 32275 and
    // the end block words follow from 32276, while a time stamp takes four bytes, so PLC 2 is 8
    // past PLC 0.
    EXPECT_EQ(ChecksumWordAddress(0), 32270);
    EXPECT_EQ(ChecksumWordAddress(2), 32274);
    EXPECT_EQ(EndBlockWordAddress(1), 32278);
    EXPECT_EQ(TimeStampWordAddress(0), 32366);
    EXPECT_EQ(TimeStampWordAddress(2), 32374);

    EXPECT_EQ(ProgramWordReadFrame(ChecksumWordAddress(1)), ">aa1E71007E10cc\r");
    // A write carries its length in bytes ahead of the data, 02 for a word and 04 for a time
    // stamp.
    EXPECT_EQ(ProgramWordWriteFrame(ChecksumWordAddress(1), 0xBEEF), ">aa2E71007E1002BEEFcc\r");
    EXPECT_EQ(ProgramWordWriteFrame(EndBlockWordAddress(0), 1), ">aa2E71007E14020001cc\r");
    EXPECT_EQ(TimeStampWriteFrame(TimeStampWordAddress(1), 0x30AF4D32u), ">aa2E71007E720430AF4D32cc\r");
}

TEST(ProgramWords, DecodersTakeOnlyAcceptedReplies) {
    EXPECT_EQ(DecodeProgramWord(0, "A1234cc\r"), 0x1234);
    EXPECT_FALSE(DecodeProgramWord(1, "A1234cc\r"));
    EXPECT_FALSE(DecodeProgramWord(0, "A12cc\r"));
    EXPECT_FALSE(DecodeProgramWord(0, "N1234cc\r"));
    EXPECT_EQ(DecodeTimeStamp(0, "A30AF4D32cc\r"), 0x30AF4D32u);
    EXPECT_FALSE(DecodeTimeStamp(0, "A30AFcc\r"));
    EXPECT_FALSE(DecodeTimeStamp(1, "A30AF4D32cc\r"));
}

} // namespace

namespace {

TEST(BlockValueReads, BitStringsFramesAndTheirBounds) {
    EXPECT_EQ(FlagsToBitString(0x00), "00000000");
    // The lowest bit comes first in the string. Only this case and 0x180 show the order, because
    // 0xA5 reads the same from both ends.
    EXPECT_EQ(FlagsToBitString(0x01), "10000000");
    EXPECT_EQ(FlagsToBitString(0xA5), "10100101");
    EXPECT_EQ(FlagsToBitString(0x180), "00000001") << "only the byte counts";

    EXPECT_EQ(ResBitValueFrame(22, 0), ">aa1E6C160000cc\r");
    EXPECT_EQ(ResBitValueFrame(255, 255), ">aa1E6CFF00FFcc\r");
    EXPECT_FALSE(ResBitValueFrame(256, 256)) << "a timer's control bit past RES_BIT-256 is not asked for";
    EXPECT_EQ(ResBitBankFrame(8), ">aa1E6F030008cc\r");
    EXPECT_EQ(BoOverrideFrame(3), ">aa1E6F060003cc\r");
    EXPECT_FALSE(BoOverrideFrame(256));
    EXPECT_EQ(GatewayValueFrame(kObjRemote, 300), ">aa1E640B012Ccc\r");

    EXPECT_EQ(DecodeResBitValue(0, Reply({22, 1})), 1);
    EXPECT_FALSE(DecodeResBitValue(1, Reply({22, 1})));
    EXPECT_FALSE(DecodeResBitValue(0, Reply({22})));
    // The bank reply must hold all eight bytes, though only the first four are returned.
    EXPECT_EQ(DecodeResBitBank(0, Reply({1, 2, 3, 4, 5, 6, 7, 8})), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_FALSE(DecodeResBitBank(0, Reply({1, 2, 3})));
    EXPECT_EQ(DecodeBoOverride(0, Reply({0x45, 1})), 0x45);
    // The first byte is skipped and the other four are the float, high byte first: 0x40900000 is
    // 4.5.
    EXPECT_EQ(DecodeGatewayValue(0, Reply({0, 0x40, 0x90, 0, 0})), 4.5f);
    EXPECT_FALSE(DecodeGatewayValue(4, Reply({0, 0x40, 0x90, 0, 0})));
}

} // namespace
