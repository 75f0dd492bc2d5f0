// The trend records as pure functions: the header's lists and the type rule, the
// reservations, the list lines, "GRAFICAS.INI", the sample records of each
// source and the bar geometry of the plot.

#include <gtest/gtest.h>

#include <bit>

#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "schedules/TrendRecord.h"

namespace {

// An accepted reply holding these data bytes.
std::string Reply(std::initializer_list<int> bytes) {
    // The closing "00" is fixed, not worked out from the data, so these replies suit decoders that
    // do not check those two characters. Reply({0xD2, 0x04}) gives "AD20400" and a CR.
    std::string text = "A";
    // The mask keeps each value to two digits; a negative int would otherwise print as eight.
    for (int b : bytes)
        text += Format("%02X", b & 0xFF);
    return text + "00\r";
}

// Gives the bytes most significant first: 21.5f is 0x41AC0000, so 0x41, 0xAC, 0, 0. Tests of
// layouts that send the low byte first, or leave it out, pick from this array in their own order.
std::array<int, 4> FloatBytes(float value) {
    // The bits are taken as unsigned so that the shift of a negative value brings in zeros: -1.5f
    // is 0xBFC00000 and its first byte comes out as 0xBF.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<int>(bits >> 24), static_cast<int>((bits >> 16) & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
            static_cast<int>(bits & 0xFF)};
}

TEST(TrendRecord, ListsMapBothWaysAndUnknownValuesReadAsTheFirstEntry) {
    // 2 and 45 minutes are not in the list and give index 0, the same as 0 minutes, so an index of
    // 0 does not tell an unknown interval from the first entry.
    const std::pair<int, int> intervals[] = {{0, 0}, {1, 1}, {2, 0}, {5, 2}, {30, 6}, {60, 7}, {45, 0}};
    for (auto [minutes, index] : intervals)
        EXPECT_EQ(IntervalIndex(minutes), index) << minutes << " minutes";
    // The round trip is made from the index, since from the minutes it does not hold: 2 gives
    // index 0, which is 0 minutes.
    for (int index = 0; index < kTrendIntervalCount; ++index)
        EXPECT_EQ(IntervalIndex(IntervalMinutes(index)), index);
    // The sizes 4, 6 and 8 have the indexes 1, 2 and 3; 1 byte and the sizes no mode uses share
    // index 0.
    const std::pair<int, int> storage[] = {{1, 0}, {2, 0}, {3, 0}, {5, 0}, {7, 0}, {4, 1}, {6, 2}, {8, 3}};
    for (auto [bytes, index] : storage)
        EXPECT_EQ(StorageIndex(bytes), index) << bytes << " bytes a sample";
}

TEST(TrendRecord, BinaryPointsStoreOneByteAndTheOthersAtLeastFour) {
    struct Case {
        int type, storageIndex, bytes;
    };
    // For the three binary types the index has no effect. For the others index 0 is raised to 4
    // bytes, though StorageIndex(4) is 1, so the two functions are not inverses there.
    const Case cases[] = {{kObjBI, 2, 1},    {kObjBO, 3, 1},  {kObjResBit, 1, 1}, {kObjAI, 0, 4},
                          {kObjADF, 2, 6},   {kObjResFlt, 3, 8}, {kObjNone, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(StoredBytesPerSample(c.type, c.storageIndex), c.bytes) << "type " << c.type;
}

TEST(TrendRecord, HeaderFramesAndDecoding) {
    // Trends count from 1 and travel from 0, so trend 3 goes out as 02. The letters "aa" and "cc"
    // stay in the text, in the places of the bus address and the checksum.
    EXPECT_EQ(TrendHeaderReadFrame(3), ">aa1E670200FFcc\r");
    // Trend 16 becomes 0F, while the number byte goes out as given: the caller has already taken 1
    // from the point's number.
    EXPECT_EQ(TrendHeaderWriteFrame(16, 2, 2, 5, 1), ">aa2E670F000002020501cc\r");
    EXPECT_EQ(TrendClearFrame(1), ">aa2E670000FFcc\r");
    // The counters are two bytes each, so trend 7 lies at 2 * 7 = 14, sent as 000E, and two zero
    // bytes are written there.
    EXPECT_EQ(ExpandedCounterClearFrame(7), ">aa2E7101000E020000cc\r");
    EXPECT_EQ(ThreeKCounterClearFrames()[1], ">aa2E6B00800100cc\r");
    // Nine data bytes: five single fields, then head and tail with the high byte first, 0x01 0x02
    // being 256 + 2 = 258. With fewer bytes there is no header at all.
    const TrendHeader h = DecodeTrendHeader(Reply({0, 9, 39, 15, 6, 0x01, 0x02, 0x00, 0x30})).value();
    EXPECT_EQ(std::tuple(h.status, h.type, h.numberByte, h.minutes, h.bytesPerSample, h.head, h.tail),
              std::tuple(0, 9, 39, 15, 6, 258, 48));
    EXPECT_FALSE(DecodeTrendHeader(Reply({0, 9, 39})));
}

TEST(TrendRecord, ShortNamesOfTheList) {
    EXPECT_STREQ(TrendTypeShortName(13), "xxxxxx");
    EXPECT_STREQ(TrendTypeShortName(12), "__xxx__");
    EXPECT_STREQ(TrendTypeShortName(8), "RES_BIT");
    // The name is looked up by bytes a sample, not by storage index. Sizes outside the list get
    // the placeholder.
    EXPECT_STREQ(StorageShortName(6), "VAL + h ");
    EXPECT_STREQ(StorageShortName(0), "__xxx__");
    EXPECT_STREQ(StorageShortName(5), "__xxx__");
}

TEST(TrendRecord, MemoryMapReservesGroupsAndThePlcTakesPrecedence) {
    struct Case {
        int marker, plc, script;
        std::optional<TrendGroupReserve> reserve;
    };
    // Bit 0 of the PLC byte claims the third group (code 2) and bit 1 the second (code 3); script
    // bits 0 to 2 claim the groups in order, with code 1. In the third row both bytes claim the
    // third group and the PLC's 2 wins over the script's 1.
    const Case cases[] = {
        {205, 0x02, 0x02, TrendGroupReserve{0, 3, 0}}, // 4KL and PLC3: PLC3
        {205, 0x00, 0x07, TrendGroupReserve{1, 1, 1}},
        {205, 0x01, 0x04, TrendGroupReserve{0, 0, 2}},
        {205, 0x00, 0x00, TrendGroupReserve{0, 0, 0}},
        {0xFF, 0x03, 0x07, std::nullopt}, // no map in force
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupReservesFromMap(Reply({c.marker, 0, c.plc, c.script})), c.reserve) << c.plc << "/" << c.script;
    // The text depends on the group as well as the code: code 1 reads as 4KH in group 3.
    EXPECT_STREQ(GroupReserveText(2, 3), "Reserved for script PLC3");
    EXPECT_STREQ(GroupReserveText(3, 1), "Reserved for script storage 4KH");
}

TEST(TrendRecord, EmailReservationBySizeAndTheControllersItAppliesTo) {
    // A size of 50 takes the last two trends, 15 and 16; a size of 100 takes the last four, 13 to
    // 16.
    const EmailReservation fifty = DecodeEmailRecord(Reply({0x04, 0x4C, 0, 0, 4, 50, 1})).value();
    EXPECT_TRUE(fifty.InForce());
    EXPECT_EQ(fifty.LastTrend(), 14);
    EXPECT_FALSE(fifty.Reserves(14));
    EXPECT_TRUE(fifty.Reserves(15));
    const EmailReservation hundred{4, 100, 1};
    EXPECT_EQ(hundred.LastTrend(), 12);
    EXPECT_TRUE(hundred.Reserves(13));
    // Each of these differs from a reservation in force by one field: the flag, the first value or
    // the size. With nothing reserved the last trend is 16.
    for (const EmailReservation& off : {EmailReservation{4, 100, 0}, EmailReservation{3, 50, 1},
                                        EmailReservation{4, 60, 1}}) {
        EXPECT_FALSE(off.Reserves(16));
        EXPECT_EQ(off.LastTrend(), 16);
    }
    // The second byte must be 0x4C; with 0x4B the record is refused although the rest is the same.
    EXPECT_FALSE(DecodeEmailRecord(Reply({0x04, 0x4B, 0, 0, 4, 50, 1})));
    EXPECT_TRUE(EmailRecordApplies("TQ5-1", 2.55f));
    // 2.75 itself still applies, which 2.76 does not; another model is refused even at a version
    // within the range.
    EXPECT_TRUE(EmailRecordApplies("TQ5-1", 2.75f));
    EXPECT_FALSE(EmailRecordApplies("TQ5-1", 2.76f));
    EXPECT_FALSE(EmailRecordApplies("TQ4-1", 2.6f));
}

TEST(TrendRecord, ListLineAndPreamble) {
    TrendListValues v{.trend = 4, .type = 1, .number = 7, .minutes = 15, .bytesPerSample = 8, .head = 3, .tail = 12,
                      .expandedCount = 1234, .label = "Supply, \"north\""};
    // The list shows the label raw. The expanded form puts the count, five wide, in place of head
    // and tail and adds a tab.
    EXPECT_EQ(TrendListLine(v, false), "___EA-7 \t15 \tVAL+h+f \t003 / 012\tSupply, \"north\"");
    EXPECT_EQ(TrendListLine(v, true), "___EA-7 \t15 \tVAL+h+f \t 1234\t\tSupply, \"north\"");
    // The literal is split after \xE1 because the "f" that follows is a hex digit and would be
    // read as part of the escape. The label is quoted, its own quotes doubled, because it holds a
    // comma and quotes; the plain "Supply" below stays unquoted.
    EXPECT_EQ(TrendPreamble(v, false), "Gr\xE1"
                                       "fica:,4 \nVariable:,___EA-7 \nMinutos:,15 \nModo:,VAL+h+f \n"
                                       "Muestras:,(003/012) \nNombre variable:,\"Supply, \"\"north\"\"\"\n");
    v.label = "Supply";
    EXPECT_EQ(TrendPreamble(v, true), "Gr\xE1"
                                      "fica expandida:,4 \nVariable:,___EA-7 \nMinutos:,15 \nModo:,VAL+h+f \n"
                                      "Muestras:,1234 \nNombre variable:,Supply\n");
}

TEST(TrendRecord, SectionRecordsUpToTheEndAndMalformedFilesRefusedWhole) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 10; ++n)
        for (const std::string& line : TrendSectionLines(n, {1, static_cast<unsigned>(n), 2, 3}))
            lines.push_back(line);
    lines.push_back("[FIN]");
    const DecodedSection ten = DecodeSectionLines(kTrendCodec, lines);
    ASSERT_EQ(ten.fault, "");
    ASSERT_EQ(ten.records.size(), 10u);
    // Record 10 holds type 1, number 10 sent as 9, interval index 2 as 5 minutes and storage index
    // 3 as 8 bytes.
    EXPECT_EQ(ten.records[9].bytes, (SectionBytes{0, 1, 9, 5, 8}));

    // The compiler's records; a BI stores one byte a sample whatever the mode says.
    const DecodedSection compiled = DecodeSectionLines(kTrendCodec, {{"[TREND 001]", "2", "256", "7", "3", "[FIN]"}});
    ASSERT_EQ(compiled.fault, "");
    EXPECT_EQ(compiled.records.at(0).bytes, (SectionBytes{0, 2, 255, 60, 1}));

    // Each file breaks one rule: type 13, number 0 or 257, interval index 8, storage index 4, a
    // value that is no number, and a record one value short.
    const std::vector<std::vector<std::string>> refused = {
        {"[GRAFICA 001]", "13", "1", "0", "0", "[FIN]"}, {"[GRAFICA 001]", "1", "0", "0", "0", "[FIN]"},
        {"[GRAFICA 001]", "1", "257", "0", "0", "[FIN]"}, {"[GRAFICA 001]", "1", "1", "8", "0", "[FIN]"},
        {"[GRAFICA 001]", "1", "1", "0", "4", "[FIN]"},  {"[GRAFICA 001]", "1", "1", "x", "0", "[FIN]"},
        {"[GRAFICA 001]", "1", "1", "0", "[FIN]"}};
    for (const auto& file : refused)
        EXPECT_NE(DecodeSectionLines(kTrendCodec, file).fault, "") << file[1] << " " << file[2];
}

TEST(TrendRecord, CsvLineOfEachStandardSampleKind) {
    const auto f = FloatBytes(21.5f);
    struct Case {
        std::string reply;
        int kind;
        std::string line;
    };
    // The first byte is the kind. Kind 1 has a one-byte value with time and date right after it;
    // the float kinds keep time at bytes 5 and 6 and date at 7 and 8, even when the kind uses only
    // one of them. Minutes and months are padded to two digits, hours and days are not.
    const Case cases[] = {
        {Reply({1, 1, 7, 5, 3, 9, 0, 0, 0}), 1, "1,7:05,3/09\n"},
        {Reply({4, f[0], f[1], f[2], f[3], 0, 0, 0, 0}), 4, "21.500\n"},
        {Reply({6, f[0], f[1], f[2], f[3], 23, 59, 0, 0}), 6, "21.500,23:59\n"},
        {Reply({8, f[0], f[1], f[2], f[3], 0, 0, 31, 12}), 8, "21.500,0:00,31/12\n"},
        {Reply({0, 1, 2, 3, 4, 5, 6, 7, 8}), 0, ""},
        {Reply({0xFF, 0, 0, 0, 0, 0, 0, 0, 0}), 0xFF, ""},
        {Reply({7, 1, 2, 3, 4, 5, 6, 7, 8}), 7, ""},
    };
    for (const Case& c : cases) {
        // A kind without a line still decodes, so callers must look for an empty line as well as
        // for a missing result.
        const StandardSample s = DecodeStandardSample(c.reply).value();
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.line, c.line) << "kind " << c.kind;
    }
    EXPECT_FALSE(DecodeStandardSample(Reply({8, f[0], f[1], f[2]}))) << "a short reply is not decoded";
}

TEST(TrendRecord, FastFrameOfFiveSamplesCarriesTheTimeOnItsFirstOnly) {
    // The third character is the count, here 5; hour, minute, day and month follow once for the
    // whole frame.
    std::string reply = "A050" + Format("%02X%02X%02X%02X", 14, 5, 28, 2);
    // These values have a zero low byte, so they come back exact although three of their four
    // bytes are sent.
    for (float v : {1.0f, 2.5f, -3.0f, 100.0f, 0.0f}) {
        const auto b = FloatBytes(v);
        reply += Format("%02X%02X%02X", b[0], b[1], b[2]);
    }
    const FastFrame frame = DecodeFastFrame(reply + "00\r").value();
    EXPECT_EQ(frame.count, 5);
    EXPECT_EQ(FastFrameLines(frame), "1.000,14:05,28/02\n2.500,\n-3.000,\n100.000,\n0.000,\n");
    // The least significant byte is not sent.
    const auto pi = FloatBytes(3.14159f);
    // Near pi one step of the lowest bit is 2^-22, so the lost byte costs at most 255 steps, about
    // 0.00006: not equal, but within the 1e-4 allowed.
    const std::string one = "A010" + Format("00000000%02X%02X%02X", pi[0], pi[1], pi[2]) + "00\r";
    EXPECT_NE(DecodeFastFrame(one)->values.at(0), 3.14159f);
    EXPECT_NEAR(DecodeFastFrame(one)->values.at(0), 3.14159f, 1e-4f);
    // A frame with no samples is valid and counts 0, unlike one that announces more than it
    // carries.
    EXPECT_EQ(DecodeFastFrame("A000" "00000000" "00\r")->count, 0);
    EXPECT_FALSE(DecodeFastFrame("A090" "00000000" "00\r"));
    EXPECT_FALSE(DecodeFastFrame("A020" "00000000" "000000" "00\r")) << "two announced, one sent";
}

TEST(TrendRecord, ExpandedSamplesAreLowByteFirstTwoAReply) {
    const auto a = FloatBytes(12.25f);
    const auto b = FloatBytes(-1.5f);
    const std::string reply =
        Reply({a[3], a[2], a[1], a[0], 8, 30, 15, 6, b[3], b[2], b[1], b[0], 23, 1, 1, 12});
    EXPECT_EQ(ExpandedSampleLine(reply, 0), "12.250,8:30,15/06\n");
    EXPECT_EQ(ExpandedSampleLine(reply, 1), "-1.500,23:01,1/12\n");
    // The counter is low byte first too: 0x04D2 is 1234. The head and tail of the standard header
    // run the other way.
    EXPECT_EQ(DecodeExpandedCounter(Reply({0xD2, 0x04})), 1234);
    EXPECT_TRUE(ExpandedPresent(Reply({0x11, 0xAA})));
    EXPECT_FALSE(ExpandedPresent(Reply({0xFF, 0xFF})));
    // Each bank holds eight trends in two runs of four, 8000 bytes apart: trend 4 starts at 34 + 3
    // * 8000 = 24034, trend 5 begins the second run at 32770, and trend 9 starts again at 34 in
    // bank 2.
    const std::tuple<int, int, int> areas[] = {{1, 1, 34}, {4, 1, 24034}, {5, 1, 32770}, {8, 1, 56770},
                                               {9, 2, 34}, {13, 2, 32770}, {16, 2, 56770}};
    for (auto [trend, bank, start] : areas) {
        EXPECT_EQ(ExpandedBank(trend), bank) << trend;
        EXPECT_EQ(ExpandedAreaStart(trend), start) << trend;
    }
    // Samples take 8 bytes, so sample 2 of trend 5 lies at 32770 + 16 = 32786, which is 0x8012.
    EXPECT_EQ(ExpandedSamplesFrame(5, 2), ">aa1E71018012cc\r");
}

TEST(TrendRecord, ThreeKHeaderAndSample) {
    // The count is low byte first, 0x0110 = 272, and both marker bytes must be 0xFF for the memory
    // to count as fitted.
    const ThreeKHeader fitted = DecodeThreeKHeader(Reply({0x10, 0x01, 0xFF, 0xFF}));
    EXPECT_TRUE(fitted.fitted);
    EXPECT_EQ(fitted.count, 272);
    EXPECT_FALSE(DecodeThreeKHeader(Reply({0x10, 0x01, 0xFF, 0x00})).fitted);
    const auto i = FloatBytes(4.5f);
    const auto v = FloatBytes(229.75f);
    // The sample index starts at 0 and the printed number at 1. The floats are high byte first
    // here, the first shown with three decimals and the second with two.
    EXPECT_EQ(ThreeKSampleLine(9, Reply({13, 7, i[0], i[1], i[2], i[3], v[0], v[1], v[2], v[3]})),
              "#10,13:07,4.500,229.75\n");
    EXPECT_EQ(ThreeKHeaderFrame(), ">aa1E6B018000cc\r");
    // Samples of 10 bytes start at 0x800A, so sample 2 is at 0x801E. Sample 3276 would be at 32778
    // + 32760 = 65538, which leaves 2 in sixteen bits.
    EXPECT_EQ(ThreeKSampleFrame(2), ">aa1EC801801Ecc\r");
    EXPECT_EQ(ThreeKSampleFrame(3276), ">aa1EC8010002cc\r") << "the address wraps at 65536";
}

TEST(TrendRecord, BarGeometryOfBothPasses) {
    // Readings are cut to whole pixels and held between -9 and 340.
    EXPECT_EQ(ReadingBarHeight(500), 340);
    EXPECT_EQ(ReadingBarHeight(-20), -9);
    EXPECT_EQ(ReadingBarHeight(12.7f), 12);
    EXPECT_EQ(ScaledBarHeight(500, 500), 320);
    // The scaled pass gives the largest reading 320 pixels, so 250 of 500 is 160. A maximum of 0
    // must give a height without dividing by it.
    EXPECT_EQ(ScaledBarHeight(250, 500), 160);
    EXPECT_EQ(ScaledBarHeight(-20, 500), -9);
    EXPECT_EQ(ScaledBarHeight(-20, 0), -9) << "all negative";
    EXPECT_EQ(ScaledBarHeight(0, 0), 0);
    EXPECT_EQ(PlotBarWidth(PlotMode(1)), 2);
    EXPECT_EQ(PlotBarWidth(PlotMode(4)), 2);
    EXPECT_EQ(PlotBarWidth(PlotMode(6)), 3);
    EXPECT_EQ(PlotBarWidth(PlotMode(8)), 4);
    // A size that is no plot mode, such as 3, is drawn as mode 4.
    EXPECT_EQ(PlotMode(3), 4);
}

} // namespace
