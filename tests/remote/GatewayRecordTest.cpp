// The gateway database on the wire: point records in both forms, the range words,
// the format byte's address, the status text, navigation and presets, statistics.

#include <gtest/gtest.h>

#include <string>

#include "remote/GatewayRecord.h"

namespace {

// An accepted reply around data digits (the checksum is not the decoder's business).
std::string Reply(const std::string& data) {
    return "A" + data + "00\r";
}

// A record carries the point less one, the address, the type and the number less one. Above 65536
// the type gets 0x80 added, and two more bytes follow: the high part and its complement. Number
// 65537 is stored as 0x10000, so the low word is 0000, the high part 01 and the check byte FE.
TEST(GatewayRecordCodec, WritesShortOrLongFormByObjectNumber) {
    struct Case {
        int point, protocol, address, type, number;
        const char* frame;
    } const cases[] = {
        {1, kGtwModbusMaster, 3, 3, 10, ">aa2E6F0400000303" "0009" "cc\r"},
        {2000, kGtwModbusMaster, 1, 4, 65535, ">aa2E6F0407CF0104" "FFFE" "cc\r"},
        {5, kGtwBacnetMstp, 12, 2, 65536, ">aa2E6F0400040C02" "FFFF" "cc\r"},  // last short number
        {5, kGtwBacnetMstp, 12, 2, 65537, ">aa2E6F0400040C82" "0000" "01FE" "cc\r"},
        {5, kGtwBacnetMstp, 12, 9, kGatewayMostInstance, ">aa2E6F0400040C89" "FFFE" "3FC0" "cc\r"},
        {7, kGtwOptomuxMaster, 100, 8, 1, ">aa2E6F0400066466" "0000" "cc\r"}, // slave expansion as 102
        {7, kGtwOptomuxMaster, 5, 9, 3, ">aa2E6F040006FE67" "0002" "cc\r"},   // wireless as 103 at 254
        {7, kGtwBacnetMstp, 5, 8, 3, ">aa2E6F0400060508" "0002" "cc\r"},     // MSO stays 8 under BACnet
        {7, kGtwModbusMaster, 42, 0, 1, ">aa2E6F0400060000" "0000" "cc\r"},  // type 0 always at address 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Two steps: GatewayStoredPoint applies the protocol's rules for address and type, then
        // the frame function chooses the short or the long form.
        EXPECT_EQ(GatewayRecordWriteFrame(c.point, GatewayStoredPoint(c.protocol, c.address, c.type, c.number)),
                  c.frame);
    }
    EXPECT_EQ(GatewayRecordReadFrame(1001), ">aa1E6F0403E8cc\r");
}

// The reply starts with a time-out word and a four-byte float (41200000 is 10.0), then address,
// type and number as they were written. A long record whose extra bytes are absent or do not hold
// up still decodes, but with number 1.
TEST(GatewayRecordCodec, ReadsBothFormsAndTheStoredTypes) {
    struct Case {
        const char* data;
        int address, type, number;
    } const cases[] = {
        {"0003" "41200000" "0C" "02" "0009", 12, 2, 10},
        {"0003" "41200000" "0C" "82" "0000" "01FE", 12, 2, 65537},
        {"0003" "41200000" "0C" "89" "FFFE" "3FC0", 12, 9, kGatewayMostInstance},
        {"0003" "41200000" "0C" "82" "0000" "01FD", 12, 2, 1}, // check byte wrong: number 1
        {"0003" "41200000" "0C" "82" "0005" "40BF", 12, 2, 1}, // high part 64: number 1
        {"0003" "41200000" "0C" "82" "0005", 12, 2, 1},        // long flag without the check bytes
        {"0003" "41200000" "64" "66" "0000", 100, 8, 1},       // 102 reads 8
        {"0003" "41200000" "05" "67" "0002", 254, 9, 3},       // 103 reads 9 at 254
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto record = DecodeGatewayRecord(Reply(c.data));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->address, c.address);
        EXPECT_EQ(record->type, c.type);
        EXPECT_EQ(record->number, c.number);
        EXPECT_EQ(record->timeOut, 3);
        EXPECT_FLOAT_EQ(record->value, 10.0f);
    }
    EXPECT_FALSE(DecodeGatewayRecord("A\r"));
    // Eight bytes end right after the type. Without the number word there is no record at all,
    // unlike the damaged long forms above.
    EXPECT_FALSE(DecodeGatewayRecord(Reply("0003412000000C02")));
}

TEST(GatewayRecordCodec, AWrittenRecordReadsBackAsWritten) {
    // The numbers sit on both sides of 65536, where the short form ends, and run up to the
    // greatest instance, so both forms make the round trip.
    for (int number : {1, 255, 65535, 65536, 65537, 131072, 1000000, kGatewayMostInstance}) {
        SCOPED_TRACE(number);
        const std::string frame = GatewayRecordWriteFrame(9, GatewayStoredPoint(kGtwBacnetMstp, 7, 5, number));
        // the record bytes after ">aa2E6F04" and the address, before "cc\r"
        const std::string record = frame.substr(13, frame.size() - 16);
        // The time-out and value that precede a record in a reply are not part of a write, so
        // zeros stand in for them.
        const auto read = DecodeGatewayRecord(Reply("0000" "00000000" + record));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->number, number);
        EXPECT_EQ(read->type, 5);
        EXPECT_EQ(read->address, 7);
    }
}

// Without 0x04 the low two bits choose Ok, Ovr, Rls or Wrt. With 0x04 the arrow form is used,
// where 0x08 makes it Ovr and 0x10 Rls, and low bits set beside 0x04 read as question marks. 0x20
// and 0x40 append their remarks: 0x63 is Wrt with both. 0x80 replaces the command part with
// Offline, so 0xE3 shows nothing of its 0x63.
TEST(GatewayRecordCodec, StatusTextByBit) {
    struct Case {
        int status;
        const char* text;
    } const cases[] = {
        {0x00, "Ok"},
        {0x01, "Ovr"},
        {0x02, "Rls"},
        {0x03, "Wrt"},
        {0x04, "Wrt->"},
        {0x0C, "Ovr->"},
        {0x14, "Rls->"},
        {0x1C, "Ovr->"}, // the override bit comes first
        {0x05, "???"},
        {0x07, "???"},
        {0x21, "Ovr -Unreliable"},
        {0x40, "Ok -OvrActive"},
        {0x63, "Wrt -Unreliable -OvrActive"},
        {0x80, "Offline"},
        {0xE3, "Offline"},
        {0xA0, "Offline *WrErr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(FormatRemoteStatus(c.status), c.text);
        EXPECT_LT(FormatRemoteStatus(c.status).size(), 50u);
    }
}

// Points up to 999 lie at 16999 + point, and from 1000 on at 29629 + point. The step is a jump,
// from 17998 to 30629, so a block read or write must not run across it.
TEST(GatewayFormatByte, AddressesSwitchAtPointOneThousand) {
    struct Case {
        int point, address;
    } const cases[] = {{1, 17000}, {999, 17998}, {1000, 30629}, {1001, 30630}, {2000, 31629}};
    for (const Case& c : cases)
        EXPECT_EQ(GatewayFormatAddress(c.point), c.address) << c.point;
    // FLOAT32 with "Little-endian byte swap": byte 23
    EXPECT_EQ(GatewayFormatWriteFrame(1, ModbusFormatByte({6, 3})), ">aa2E7100426801" "17" "cc\r");
    EXPECT_EQ(GatewayFormatReadFrame(1000), ">aa1E710077A5cc\r");
    // The format byte belongs to types 3 and 4 under the Modbus master. The same type number under
    // another protocol has none.
    EXPECT_TRUE(GatewayFormatApplies(kGtwModbusMaster, 3));
    EXPECT_TRUE(GatewayFormatApplies(kGtwModbusMaster, 4));
    EXPECT_FALSE(GatewayFormatApplies(kGtwModbusMaster, 2));
    EXPECT_FALSE(GatewayFormatApplies(kGtwBacnetMstp, 3));
}

TEST(GatewayRanges, WordsAreLimitsMinusOneLowByteFirst) {
    const GatewayRanges full = GatewayPresetRanges(3);
    // Eight bytes go to address 10 (000A). The last limit 1000 becomes 999, or 03E7, sent as E703.
    EXPECT_EQ(GatewayRangesWriteFrame(full), ">aa2E710000" "0A08" "0000" "E703" "E803" "CF07" "cc\r");
    const auto read = DecodeGatewayRanges(Reply("0000" "E703" "E803" "CF07"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, full);
    EXPECT_FALSE(DecodeGatewayRanges(Reply("0000E703E803")));
    // an erased EEPROM reads 0xFFFF + 1
    const auto erased = DecodeGatewayRanges(Reply("FFFFFFFFFFFFFFFF"));
    ASSERT_TRUE(erased);
    EXPECT_FALSE(Com1RangeValid(*erased));
    EXPECT_FALSE(Com2RangeValid(*erased));
}

// COM1 must stay within 1 to 1000 and COM2 within 1001 to 2000, with the first point below the
// last. Preset 4 stands for ranges that match none of the four presets, which covers valid ones
// such as 1 to 100 with 1001 to 2000 as well as invalid ones.
TEST(GatewayRanges, PresetsAndValidation) {
    struct Case {
        GatewayRanges ranges;
        bool com1, com2;
        int preset;
    } const cases[] = {
        {{1, 100, 1001, 1100}, true, true, 0},
        {{1, 250, 1001, 1250}, true, true, 1},
        {{1, 500, 1001, 1500}, true, true, 2},
        {{1, 1000, 1001, 2000}, true, true, 3},
        {{1, 100, 1001, 2000}, true, true, 4},
        {{2, 100, 1001, 1100}, true, true, 4},
        {{0, 100, 1001, 1100}, false, true, 4},
        {{100, 100, 1001, 1100}, false, true, 4}, // first not below last
        {{1, 1001, 1001, 1100}, false, true, 4},
        {{1, 100, 1000, 1100}, true, false, 4},
        {{1, 100, 1100, 1100}, true, false, 4},
        {{1, 100, 1001, 2001}, true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges.com1Min * 10000 + c.ranges.com1Max);
        EXPECT_EQ(Com1RangeValid(c.ranges), c.com1);
        EXPECT_EQ(Com2RangeValid(c.ranges), c.com2);
        EXPECT_EQ(GatewayPresetOf(c.ranges), c.preset);
    }
    // Both ends count: 100 points on COM1 and 1000 on COM2.
    EXPECT_EQ(GatewayPointCount({1, 100, 1001, 2000}), 1100);
}

TEST(GatewayNavigation, StepsStayInsideTheRangesAndCrossBetweenPorts) {
    // The ranges leave a gap between 20 and 1500, so stepping by one across the ports would land
    // on a point that does not exist.
    const GatewayRanges r{10, 20, 1500, 1510};
    struct Case {
        int point, previous, next, first, last;
    } const cases[] = {
        {10, 10, 11, 10, 20},       // COM1 first point stays on <<
        {15, 14, 16, 10, 20},
        {20, 19, 1500, 10, 20},     // COM1 last point steps to COM2's first
        {1500, 20, 1501, 1500, 1510}, // COM2 first steps back to COM1's last
        {1510, 1509, 1510, 1500, 1510}, // COM2 last stays on >>
        {0, 10, 10, 10, 10},        // no point selected
        {5, 10, 10, 10, 10},        // outside both ranges
        {1000, 10, 10, 10, 10},
        {1600, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(GatewayPreviousPoint(c.point, r), c.previous);
        EXPECT_EQ(GatewayNextPoint(c.point, r), c.next);
        EXPECT_EQ(GatewayFirstOfPort(c.point, r), c.first);
        EXPECT_EQ(GatewayLastOfPort(c.point, r), c.last);
    }
}

// Digits are read after the exact prefix up to the first other character, and 0 means that the
// text names no point. Since 0 is no valid point, callers can test for it.
TEST(GatewayNavigation, ItemTextsNamePoints) {
    EXPECT_EQ(GatewayItemText(1001), "Remote-1001");
    EXPECT_EQ(GatewayItemPoint("Remote-1001"), 1001);
    EXPECT_EQ(GatewayItemPoint("Remote-12x"), 12);
    EXPECT_EQ(GatewayItemPoint("Remote-"), 0);
    EXPECT_EQ(GatewayItemPoint("Remote-99999999999999"), 999999999); // bounded, no overflow
    EXPECT_EQ(GatewayItemPoint("100 remotes: GTW7-COM1 1-100"), 0);
    EXPECT_FALSE(IsGatewayPointItem("remote-5"));
}

TEST(GatewayProtocols, NamesTypesAndNumberLimits) {
    // The protocols are the bytes at offsets 1 and 8, with six others between them. A reply that
    // stops after the first one is rejected whole.
    const auto protocols = DecodeGatewayProtocols(Reply("00" "06" "000000000000" "04" "00"));
    ASSERT_TRUE(protocols);
    EXPECT_EQ(protocols->com1, 6);
    EXPECT_EQ(protocols->com2, 4);
    EXPECT_FALSE(DecodeGatewayProtocols(Reply("0006")));
    EXPECT_STREQ(GatewayProtocolName(5), "Master Optomux/N2-open");
    EXPECT_STREQ(GatewayProtocolName(8), "Unknown");
    EXPECT_STREQ(GatewayProtocolLabel(3), "NO MASTER");
    // The backslashes in the question marks keep the text from containing a trigraph: two question
    // marks and an opening parenthesis would stand for a square bracket.
    struct Case {
        int protocol, type;
        const char* name;
    } const names[] = {
        {kGtwBacnetMstp, 0, "NULL"},  {kGtwBacnetMstp, 9, "MSV"},  {kGtwBacnetMstp, 10, "?\?\?(10)"},
        {kGtwOptomuxMaster, 7, "ADB"}, {kGtwOptomuxMaster, 8, "?\?\?(8)"}, {kGtwModbusMaster, 3, "HR"},
        {kGtwModbusMaster, 5, "?\?\?(5)"}, {kGtwAsciiTerminal, 0, "?\?\?(0)"},
    };
    for (const Case& c : names)
        EXPECT_EQ(GatewayTypeShortName(c.protocol, c.type), c.name) << c.protocol << " " << c.type;
    // The number of entries depends on the protocol, and a value with no master behind it still
    // gives one line, so a list filled from it is not empty.
    EXPECT_EQ(GatewayTypeEntries(kGtwBacnetMstp).size(), 10u);
    EXPECT_EQ(GatewayTypeEntries(kGtwOptomuxMaster).size(), 10u);
    EXPECT_EQ(GatewayTypeEntries(kGtwModbusMaster).size(), 5u);
    EXPECT_EQ(GatewayTypeEntries(7), std::vector<std::string>{"NULL (no master protocol selected)"});
    // The greatest BACnet instance is 22 bits, 4194303. A protocol without objects gives 0, so no
    // number passes the limit.
    EXPECT_EQ(GatewayMostObjectNumber(kGtwBacnetMstp), 4194303);
    EXPECT_EQ(GatewayMostObjectNumber(kGtwOptomuxMaster), 255);
    EXPECT_EQ(GatewayMostObjectNumber(kGtwModbusMaster), 65535);
    EXPECT_EQ(GatewayMostObjectNumber(1), 0);
}

// The point is sent less one, then the command and the value as a float with its high byte first:
// 1.5 is 3FC00000. A release sends zeros whatever value is passed in.
TEST(GatewayStatistics, CommandsAndStatisticsFrames) {
    EXPECT_EQ(GatewayCommandFrame(3, kGtwCommandOverride, 1.5f), ">aa2E6F66000202" "3FC00000" "cc\r");
    EXPECT_EQ(GatewayCommandFrame(3, kGtwCommandRelease, 1.5f), ">aa2E6F66000203" "00000000" "cc\r");
    EXPECT_EQ(GatewayCommandPriority(kGtwCommandWrite), 9);
    EXPECT_EQ(GatewayCommandPriority(kGtwCommandOverride), 5);
    EXPECT_EQ(GatewayCommandPriority(kGtwCommandRelease), 0);
    EXPECT_EQ(GatewayStatisticsFrame(12, 7), ">aa1E6F640007cc\r");
    // Points from COM2's range select port 01 where COM1's select 00, while the slave address 7
    // stays as it is.
    EXPECT_EQ(GatewayStatisticsFrame(1012, 7), ">aa1E6F640107cc\r");
    EXPECT_EQ(GatewayStatisticsResetFrame(2), ">aa2E6F650002cc\r");
}

// The reply length decides its meaning. Three bytes and ten words are the short form with the
// bridge counters, and two more words add the latencies and turn bridgeShown off.
TEST(GatewayStatistics, ShortAndLongSlaveReplies) {
    const std::string shortData = "01" "07" "00" "0002" "0008" "000A" "0005" "0004" "0014" "0028" "0001" "0002" "0003";
    const auto s = DecodeSlaveStatistics(Reply(shortData));
    ASSERT_TRUE(s);
    // 46 data digits plus the A, two checksum digits and the carriage return make 50 characters.
    EXPECT_EQ(Reply(shortData).size(), 50u);
    EXPECT_TRUE(s->bridgeShown);
    EXPECT_EQ(s->offLinePolls, 2);
    EXPECT_EQ(s->onLinePollsTx, 10);
    EXPECT_EQ(s->cycleCurrent, 40);
    EXPECT_EQ(s->bridgeOffline, 3);
    // The short form has no latency words, so the field keeps its zero.
    EXPECT_EQ(s->latencyAvg, 0);
    const auto l = DecodeSlaveStatistics(Reply(shortData + "0011" "0022"));
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->bridgeShown);
    EXPECT_EQ(l->latencyAvg, 17);
    EXPECT_EQ(l->latencyMax, 34);
    // 40 digits are 20 bytes, three less than the short form needs.
    EXPECT_FALSE(DecodeSlaveStatistics(Reply(shortData.substr(0, 40))));
    EXPECT_DOUBLE_EQ(PollShare(2, 10), 20.0);
    EXPECT_DOUBLE_EQ(PollShare(2, 0), 200.0); // Tx taken as 1
    // The bytes weigh 1, 0.1, 0.01 and 0.001, and the last one counts with its low four bits: 3 +
    // 0.1 + 0.05 + 0.001. A failed decode becomes 0 and misses the tolerance instead of throwing.
    EXPECT_NEAR(DecodeGatewayFirmware(Reply("03" "01" "05" "31")).value_or(0), 3.151, 1e-9);
    EXPECT_FALSE(DecodeGatewayFirmware(Reply("030105")));
}

} // namespace
