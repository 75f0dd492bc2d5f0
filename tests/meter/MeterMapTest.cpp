// The register and command map: names, frame builders and reply decoders as
// pure functions, and the reply check of the meter link.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
#include "sim/SimRecords.h"
#include "tests/meter/MeterTestSupport.h"

namespace {

using namespace kwatrix;

// Two hexadecimal digits a byte: {0x00, 0x7F} gives "007F". This is only the data of a reply;
// MakeReply puts the "A", the checksum and the CR around it.
std::string Data(std::initializer_list<int> bytes) {
    HexText text;
    for (int b : bytes)
        text.Byte(b);
    return text.Text();
}

// Ten digits: the status byte, then the float's four bytes with the highest first. Status 0 and
// 12.5 give "0041480000".
std::string FloatData(int status, float value) {
    HexText text;
    text.Byte(status).Float(value);
    return text.Text();
}

// Each table is tried at both ends and one step outside them: 0 to 36 and 200 to 219 have names,
// while -1, 37, 199 and 220 give a null pointer, not an empty name.
TEST(MeterMap, NamesThePw31PointsInTheirOrder) {
    EXPECT_STREQ(Pw31InstantName(0), "Volts_L1_N");
    EXPECT_STREQ(Pw31InstantName(11), "Amps_avg_L3");
    EXPECT_STREQ(Pw31InstantName(24), "Mult_modbus_KW_KVA_KVAR_x1000");
    EXPECT_STREQ(Pw31InstantName(36), "Curr_tariff__BIP");
    EXPECT_EQ(Pw31InstantName(37), nullptr);
    EXPECT_EQ(Pw31InstantName(-1), nullptr);
    EXPECT_STREQ(Pw31EnergyName(200), "KWh base");
    EXPECT_STREQ(Pw31EnergyName(208), "Maximum demand  peak");
    EXPECT_STREQ(Pw31EnergyName(218), "MD month/day  punta");
    EXPECT_STREQ(Pw31EnergyName(219), "Period power factor");
    EXPECT_EQ(Pw31EnergyName(199), nullptr);
    EXPECT_EQ(Pw31EnergyName(220), nullptr);
}

// A pair of type and index may lie in only one range of a map, or the point would have two
// meanings.
TEST(MeterMap, MapsAndBlocksAreOrderedWithoutOverlaps) {
    using Map = std::pair<const PointRange*, std::size_t>;
    for (const auto& [map, size] : {Map{kPw31Map, kPw31MapSize}, Map{kOldMap, kOldMapSize}}) {
        // A new set for each map, as the two maps may give the same type and index to different
        // points.
        std::set<std::pair<int, int>> seen;
        for (std::size_t i = 0; i < size; ++i) {
            // Both ends belong to the range. A reversed range would run the loop below zero times
            // and so slip past the overlap check.
            EXPECT_LE(map[i].first, map[i].last) << map[i].meaning;
            for (int index = map[i].first; index <= map[i].last; ++index)
                EXPECT_TRUE(seen.insert({map[i].type, index}).second) << map[i].meaning << " " << index;
        }
    }
    // Unlike points, blocks are told apart by the table number alone.
    std::set<int> tables;
    for (std::size_t i = 0; i < kBlockCount; ++i)
        EXPECT_TRUE(tables.insert(kBlocks[i].table).second) << kBlocks[i].content;
}

// Address and index become two hexadecimal digits each: address 12 is 0C, index 17 is 11. The
// closing "cc" keeps the place of the checksum, which the builders leave open.
TEST(MeterMap, FrameBuildersFillTheTemplates) {
    EXPECT_EQ(ReadPointFrame(255, kPointFloat, kPw31Tariff), ">FF152502cc\r");
    EXPECT_EQ(ReadPointFrame(12, kPointByte, 17), ">0C171102cc\r");
    EXPECT_EQ(ReadPointFrame(1, kPointHistory, 35), ">01112302cc\r");
    // An integer setting travels as the float of the integer: 12 as 12.0.
    EXPECT_EQ(WriteFloatPointFrame(12, kPw31BusAddress, 12.0f), ">0C256D41400000cc\r");
    EXPECT_EQ(ReadBlockFrame(255, kTableInstant, 4), ">FF1E0B04cc\r");
    EXPECT_EQ(ReadBlockFrame(7, kTableTransformers, 0), ">071E1600cc\r");
    // 31 December 2023, 23:59:58, a Sunday: the numbers as hexadecimal digits.
    EXPECT_EQ(SetClockFrame(2023, 12, 31, 1, 23, 59, 58), ">nn0007E70C1F01173B3Acc\r");
    // The checksum is the low byte of the sum of the characters between ">" and "cc": here they
    // add up to 0x2DD, which leaves DD.
    EXPECT_EQ(Finished(WriteFloatPointFrame(12, kPw31BusAddress, 12.0f), 12), ">0C256D41400000DD\r");
}

// A voided value and an undecodable reply are different results: a bad status gives 0.0, a wrong
// length or an unknown type gives no value at all. Of the status bits tried, only bit 1 by itself
// spares the value: 0x02 keeps 230.25, 0x06 turns it into 0.
TEST(MeterMap, PointRepliesDecodeByType) {
    struct Case {
        const char* what;
        int type;
        std::string reply;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"float", kPointFloat, MakeReply(FloatData(0x00, 12.5f)), 12.5f},
        {"status bit 1 keeps the value", kPointFloat, MakeReply(FloatData(0x02, 230.25f)), 230.25f},
        {"status bit 0 voids it", kPointFloat, MakeReply(FloatData(0x01, 230.25f)), 0.0f},
        {"status bit 7 voids it", kPointFloat, MakeReply(FloatData(0x80, 230.25f)), 0.0f},
        {"status bits 1 and 2", kPointFloat, MakeReply(FloatData(0x06, 230.25f)), 0.0f},
        {"history float", kPointHistory, MakeReply(FloatData(0x00, 19.5f)), 19.5f},
        {"history status voids", kPointHistory, MakeReply(FloatData(0x40, 19.5f)), 0.0f},
        {"byte 0xFF is -1", kPointByte, MakeReply(Data({0x00, 0xFF})), -1.0f},
        {"byte 0x80 is -128", kPointByte, MakeReply(Data({0x00, 0x80})), -128.0f},
        {"byte 0x7F", kPointByte, MakeReply(Data({0x00, 0x7F})), 127.0f},
        {"type 8 has no decoding", 8, MakeReply(FloatData(0x00, 1.0f)), std::nullopt},
        {"type 6 has no decoding", 6, MakeReply(FloatData(0x00, 1.0f)), std::nullopt},
        {"bare A is too short", kPointFloat, "A\r", std::nullopt},
        {"a float cut short", kPointFloat, MakeReply("0041480"), std::nullopt},
        {"a byte cut short", kPointByte, MakeReply("00"), std::nullopt},
        {"a float with more behind it", kPointFloat, MakeReply(FloatData(0x00, 12.5f) + "00"), std::nullopt},
        {"a byte with more behind it", kPointByte, MakeReply(Data({0x00, 0x7F, 0x00})), std::nullopt},
    };
    // The optionals are compared whole, so a 0.0 where no value is expected fails.
    for (const Case& c : cases)
        EXPECT_EQ(DecodePointReply(c.type, c.reply), c.value) << c.what << ": " << c.reply;
}

TEST(MeterMap, BlockRepliesDecodeOnlyWhenWhole) {
    HexText identity;
    // Eight characters, a word and two bytes make 24 digits; the word carries 412 as 019C.
    identity.Chars("PW312.80").Word(412).Byte(0).Byte(0);
    const auto pw31 = DecodeIdentity(MakeReply(identity.Text()));
    ASSERT_TRUE(pw31);
    EXPECT_EQ(pw31->text.substr(0, 8), "PW312.80");
    EXPECT_EQ(pw31->daysInService, 412);
    EXPECT_TRUE(pw31->IsPw31());
    HexText older;
    older.Chars("PW291.90").Word(7).Byte(0).Byte(0);
    EXPECT_FALSE(DecodeIdentity(MakeReply(older.Text()))->IsPw31());
    // 22 of the 24 digits: one missing byte is enough to get no identity.
    EXPECT_FALSE(DecodeIdentity(MakeReply(identity.Text().substr(0, 22))));

    HexText instant;
    // No two values are alike, so a decoder that mixes up positions is noticed.
    for (float v : {127.3f, 220.4f, 41.2f, 4.98f, 5.24f, 1.6f, 2.1f})
        instant.Float(v);
    const auto values = DecodeInstantBlock(MakeReply(instant.Text()));
    ASSERT_TRUE(values);
    EXPECT_FLOAT_EQ((*values)[kVoltsLl], 220.4f);
    EXPECT_FLOAT_EQ((*values)[kThd], 2.1f);
    // Seven floats take 56 digits; these 54 lack the last byte.
    EXPECT_FALSE(DecodeInstantBlock(MakeReply(instant.Text().substr(0, 54))));

    HexText summary;
    summary.Float(60.0f).Float(0.95f).Float(0.4f).Float(4.1f).Byte(123);
    const auto s = DecodeInstantSummary(MakeReply(summary.Text()));
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->powerFactor, 0.95f);
    EXPECT_EQ(s->phaseRotation, 123);

    HexText four;
    // Here the ratios are floats, 32 digits with the calibration. The older layout below sends
    // them as words and only the calibration as a float, 20 digits.
    four.Float(150).Float(100).Float(100).Float(1.02f);
    const auto t31 = DecodePw31Transformers(MakeReply(four.Text()));
    ASSERT_TRUE(t31);
    EXPECT_FLOAT_EQ(t31->ratio[0], 150.0f);
    EXPECT_FLOAT_EQ(t31->voltageCalibration, 1.02f);
    HexText words;
    words.Word(150).Word(100).Word(100).Float(1.02f);
    const auto t29 = DecodeOldTransformers(MakeReply(words.Text()));
    ASSERT_TRUE(t29);
    EXPECT_FLOAT_EQ(t29->ratio[2], 100.0f);
    EXPECT_FLOAT_EQ(t29->voltageCalibration, 1.02f);
    EXPECT_FALSE(DecodePw31Transformers(MakeReply(words.Text()))); // too short for four floats
}

// CheckReply gives 0 for an accepted reply, 1 for a refusal beginning with "N", 2 for an empty
// reply or another first character, and 3 for an "A" reply with a missing CR or a wrong checksum.
// It also edits the string it is given, so both the result and the text are checked.
TEST(CheckReply, ClassifiesAndNormalisesReplies) {
    const std::string good = MakeReply("1234");
    std::string highCr = good;
    // 0x8D is a CR with its top bit set; it goes in just before the real one.
    highCr.insert(highCr.size() - 1, 1, '\x8D');
    std::string highCrBad = MakeReply("1235");
    highCrBad.insert(highCrBad.size() - 1, 1, '\x8D');
    // Position 5 is the first checksum digit, behind the "A" and four data characters. "1235" adds
    // up to 0xCB, so CB becomes 0B and no longer matches; the 0x8D is still dropped from the
    // refused text.
    highCrBad[5] = '0';
    struct Case {
        const char* what;
        std::string reply;
        int result;
        std::string after; // empty: as given; "-": emptied
    };
    const Case cases[] = {
        {"accepted", good, 0, ""},
        {"bare A with CR", "A\r", 0, ""},
        {"bare A, its CR as 0x8D", "A\x8D\r", 0, "A\r"},
        {"bare A without CR is not repaired", "A", 3, ""},
        {"no CR", good.substr(0, good.size() - 1), 3, ""},
        {"leading 0xFF", "\xFF" + good, 0, good},
        {"leading 0xFF, text after the CR dropped", "\xFF" + good + "xyz", 0, good},
        {"0x8D before the CR", highCr, 0, good},
        {"0x8D with a wrong checksum", highCrBad, 3, "A12350B\r"},
        {"sum of four characters or fewer is 0", "A00\r", 0, ""},
        {"refused", "NEE\r", 1, ""},
        {"local failure", "N91:IP_OPTO22_bridge_fail_ACK\r\r", 1, ""},
        {"malformed", "#A12\r", 2, ""},
        {"empty", "", 2, ""},
        {"only 0xFF", "\xFF", 2, "-"},
        {"bad checksum", MakeReply("1234").replace(5, 2, "00"), 3, ""},
    };
    for (const Case& c : cases) {
        // A copy, as the reply as given is needed again for the comparison below.
        std::string reply = c.reply;
        EXPECT_EQ(CheckReply(reply), c.result) << c.what;
        // As an empty "after" stands for an unchanged reply, one that ends up empty needs the mark
        // "-".
        EXPECT_EQ(reply, c.after.empty() ? c.reply : (c.after == "-" ? "" : c.after)) << c.what;
    }
}

} // namespace
