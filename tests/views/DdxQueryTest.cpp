// The wire formats of the multi-block query, as tables of cases: the reply in
// both float modes, its logs and the ".DDX" settings files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "views/DdxQuery.h"

namespace {

// Checks the functions behind the multi-block query with fixed texts and no dialog or device:
// building the request, checking its fields, decoding the reply, formatting the logs and storing
// the settings. A block is a region, a start counted from 1 and a quantity. The decoder needs the
// same blocks as the request, because the reply carries bare values that can only be cut up by
// what was asked for. The array has four entries, while a separate count says how many are in use.
const std::array<DdxBlock, kDdxBlocks> kFourBlocks{{{2, 1, 8}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}};

TEST(DdxFrames, RequestsByBlockCountFloatModeAndDatabase) {
    // After the count and the float flag, each block is a digit for the region, one for the
    // quantity and the start less 1 in hex: {2, 1, 8} gives "2800". Two digits hold that start, or
    // four at the gateway, where {7, 1001, 15} gives "7F03E8", as 1000 is 3E8.
    EXPECT_EQ(DdxRequestFrame(kFourBlocks, 4, false, false), ">aa1E7B402800480012003200cc\r");
    EXPECT_EQ(DdxRequestFrame(kFourBlocks, 4, true, false), ">aa1E7B412800480012003200cc\r");
    EXPECT_EQ(DdxRequestFrame(kFourBlocks, 1, false, false), ">aa1E7B102800cc\r")
        << "the later blocks are dropped";
    const std::array<DdxBlock, kDdxBlocks> gateway{{{7, 1001, 15}, {6, 1201, 3}, {5, 2048, 1}, {9, 1, 2}}};
    EXPECT_EQ(DdxRequestFrame(gateway, 3, false, true), ">aa1E7B307F03E86304B05107FFcc\r");
}

TEST(DdxFields, EveryBlockStaysWithinItsRegion) {
    struct Case {
        const char* what;
        std::array<DdxBlock, kDdxBlocks> blocks;
        bool dualCore;
        bool gateway;
        bool valid;
    };
    // The last element is start + quantity - 1: 39 + 2 - 1 = 40 is the last AI and passes, 40 + 2
    // - 1 = 41 does not. No count is passed, so a bad block fails the check even when the query
    // would not send it.
    const std::vector<Case> cases = {
        {"defaults", kFourBlocks, false, false, true},
        {"AI 40..41 in a block past the count",
         {{{2, 1, 8}, {4, 1, 8}, {1, 40, 2}, {3, 1, 2}}},
         false,
         false,
         false},
        {"AI 39..40", {{{2, 1, 8}, {4, 1, 8}, {1, 39, 2}, {3, 1, 2}}}, false, false, true},
        {"AO 9..11", {{{3, 9, 3}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}}, false, false, false},
        {"AO 9..11 on a dual core", {{{3, 9, 3}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}}, true, false, true},
        {"ADI 115..117 on a dual core", {{{6, 115, 3}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}}, true, false, false},
        {"TM_ST 16", {{{10, 16, 1}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}}, false, false, true},
        {"ADB 2040..2048 at the gateway",
         {{{7, 2040, 9}, {6, 1001, 8}, {5, 1001, 2}, {9, 1001, 2}}},
         false,
         true,
         true},
        {"ADB 2041..2049 at the gateway",
         {{{7, 2041, 9}, {6, 1001, 8}, {5, 1001, 2}, {9, 1001, 2}}},
         false,
         true,
         false},
        {"K_BYT keeps its 255 at the gateway",
         {{{12, 250, 7}, {6, 1, 8}, {5, 1, 2}, {9, 1, 2}}},
         false,
         true,
         false},
        {"region 13: one element", {{{13, 1, 2}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}}, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DdxFieldsValid(c.blocks, c.dualCore, c.gateway), c.valid) << c.what;
}

TEST(DdxDecode, FourBlocksInBothFloatModes) {
    // BI 1..8, BO 1..8, AI 1..2 and AO 1..2: 8 + 8 digits, then the floats.
    const std::string full = "A1010000001000000"
                             "41AC147B"
                             "447A1333"
                             "42480000"
                             "C0600000"
                             "5C\r";
    // "A" opens the reply and "5C" closes it. Bits take one digit each, so the first 16 digits are
    // BI 10100000 and BO 01000000; each 32-bit float then takes eight hex digits, such as 447A1333
    // for 1000.3.
    const std::optional<DdxDecoding> decoded = DecodeDdxReply(kFourBlocks, 4, false, false, full);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->text,
              "Decoding data test mode\nBlock 1: BI-1..8 =[ 1,0,1,0,0,0,0,0, ]\nBlock 2: BO-1..8 =[ "
              "0,1,0,0,0,0,0,0, ]\nBlock 3: AI-1..2 =[ 21.510, 1000.300,  ]\nBlock 4: AO-1..2 =[ "
              "50.000, -3.500,  ]");
    ASSERT_EQ(decoded->values.size(), 4u);
    EXPECT_EQ(decoded->values[0][2], 1.0f);
    EXPECT_EQ(decoded->values[0][8], 0.0f) << "past the quantity the values stay 0";
    EXPECT_EQ(decoded->values[2][1], 1000.3f);

    // 24-bit floats: six digits each, the fourth byte taken as 0.
    const std::string cut = "A1010000001000000"
                            "41AC14"
                            "447A13"
                            "424800"
                            "C06000"
                            "5C\r";
    const std::optional<DdxDecoding> truncated = DecodeDdxReply(kFourBlocks, 4, true, true, cut);
    ASSERT_TRUE(truncated.has_value());
    EXPECT_EQ(truncated->text,
              "Decoding data ON-LINE...\nBlock 1: BI-1..8 =[ 1,0,1,0,0,0,0,0, ]\nBlock 2: BO-1..8 "
              "=[ 0,1,0,0,0,0,0,0, ]\nBlock 3: AI-1..2 =[ 21.510, 1000.297,  ]\nBlock 4: AO-1..2 =[ "
              "50.000, -3.500,  ]");
    // 447A13 is filled up to 447A1300, which is exactly 1000.296875; the lost byte 33 is what
    // separates it from 1000.3. At three decimals, 21.510 hides the same loss.
    EXPECT_FLOAT_EQ(truncated->values[2][1], 1000.296875f);

    // The same 24-bit reply read as 32-bit floats runs out of data: nothing is decoded.
    EXPECT_FALSE(DecodeDdxReply(kFourBlocks, 4, false, false, cut).has_value());
}

TEST(DdxDecode, WidthsByRegionAndRegionsWithoutData) {
    const std::array<DdxBlock, kDdxBlocks> blocks{{{12, 1, 3}, {7, 5, 2}, {6, 1, 1}, {10, 2, 1}}};
    // K_BYT returns nothing and is shown as question marks, so the digits after "A" already belong
    // to ADB: 0A and FF at two digits each. ADI and TM_ST take four: 04D2 is 1234 and 012C is 300.
    const std::optional<DdxDecoding> decoded = DecodeDdxReply(blocks, 4, false, false,
                                                              "A"
                                                              "0AFF"
                                                              "04D2"
                                                              "012C"
                                                              "77\r");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->text, "Decoding data test mode\nBlock 1: K_BYT-1..3 =[ ?,?,?, ]\nBlock 2: ADB-5..6 =[ "
                             "10,255, ]\nBlock 3: ADI-1..1 =[ 1234, ]\nBlock 4: TM_ST-2..2 =[ 300, ]");
    EXPECT_EQ(decoded->values[1][1], 255.0f);
    EXPECT_EQ(decoded->values[3][0], 300.0f);

    // A reply that stops inside an element is never read past its end.
    EXPECT_FALSE(DecodeDdxReply(blocks, 4, false, false, "A0AFF04D2012\r").has_value());
    // With two blocks, ADB needs four digits but only 0A is there. In the line before, TM_ST finds
    // three digits of its four.
    EXPECT_FALSE(DecodeDdxReply(blocks, 2, false, false, "A0A\r").has_value());
}

TEST(DdxDecode, ErrorTextsByReplyCode) {
    EXPECT_STREQ(DdxErrorText("N05\r"), "Invalid region selected");
    EXPECT_STREQ(DdxErrorText("N10\r"), "Index fields invalid ranges");
    EXPECT_STREQ(DdxErrorText("N03\r"), "Buffer response > 64 bytes, reduce query size.");
    EXPECT_STREQ(DdxErrorText("N12\r"), "Command not accepted");
    EXPECT_STREQ(DdxErrorText("N00\r"), "Uknown error");
    EXPECT_STREQ(DdxErrorText(""), "Uknown error");
}

TEST(DdxLogs, CsvLineAndTextEntryOfOneSample) {
    const std::array<DdxBlock, kDdxBlocks> blocks{{{7, 1, 2}, {1, 1, 1}, {0, 1, 1}, {0, 1, 1}}};
    const std::optional<DdxDecoding> decoding = DecodeDdxReply(blocks, 2, true, true,
                                                               "A0A0B41AC14"
                                                               "00\r");
    ASSERT_TRUE(decoding.has_value());
    // The seventh field, 12, is the milliseconds. The text entry prints them as .012 while the CSV
    // line stops at seconds; both put the day before the month.
    const LocalTime time{2026, 3, 7, 9, 5, 4, 12, 6, 65};
    const std::string zeros13 = [] {
        std::string s;
        for (int i = 0; i < 13; ++i)
            s += "0.000000,";
        return s;
    }();
    // A block has room for 15 values and all of them are logged. The two ADB values leave 13 zeros
    // and the single AI value 14, which is why one zero is written out before the second zeros13.
    EXPECT_EQ(DdxCsvLine(time, 42, *decoding), "09:05:04,07/03/2026,Sample:,42,10.000000,11.000000," +
                                                   zeros13 + "21.509766,0.000000," + zeros13 + "-END-\n");

    std::string row1 = "\n\nblockArray[1] =   10.000000   11.000000";
    std::string row2 = "blockArray[2] =   21.509766";
    for (int i = 0; i < 13; ++i)
        row1 += "    0.000000";
    for (int i = 0; i < 14; ++i)
        row2 += "    0.000000";
    const std::string encoding = ">aa1E7B2172006100cc\rA0A0B41AC1400\rLength = 12, count = 42";
    EXPECT_EQ(DdxTextEntry(time, true, *decoding, &encoding),
              "\nTime: 09:05:04.012 Date: 07/03/2026\n\n(Truncated 24 bit floats)\n" + decoding->text + row1 +
                  "\n" + row2 + "\n\nEncoded data:\n" + encoding + "\n" + std::string(67, '-') + "\n");
    // With the flag false the line about truncated floats is left out, and with a null pointer so
    // is the section on encoded data.
    EXPECT_EQ(DdxTextEntry(time, false, *decoding, nullptr), "\nTime: 09:05:04.012 Date: 07/03/2026\n\n" +
                                                                 decoding->text + row1 + "\n" + row2 +
                                                                 "\n\n" + std::string(67, '-') + "\n");
}

TEST(DdxSettingsFile, SavedAndRestored) {
    DdxSettings settings;
    settings.logToFile = 0;
    settings.use24bitFloat = 1;
    settings.showEncoding = 1;
    settings.blockIndex = 1;
    // The file groups by field, not by block: four regions, then four starts, then four
    // quantities. All four blocks are stored, though blockIndex 1 means two blocks and is saved as
    // the count 2.
    settings.blocks = {{{7, 10, 15}, {9, 41, 2}, {12, 200, 3}, {0, 1, 1}}};
    const std::string text = DdxSettingsText("/home/u/query.DDX", settings);
    EXPECT_EQ(text, "/home/u/query.DDX\n0\t[bLogToFile]\n1\t[m_bUse24bitFloat]\n1\t[bShowEncoding]\n2\t["
                    "mNumberOfBlocks]\n7\t[mRegion1]\n9\t[mRegion2]\n12\t[mRegion3]\n0\t[mRegion4]\n10\t["
                    "mStart1]\n41\t[mStart2]\n200\t[mStart3]\n1\t[mStart4]\n15\t[mQtty1]\n2\t[mQtty2]\n3\t["
                    "mQtty3]\n1\t[mQtty4]\n[END]\n");

    const DdxSettings back = ParseDdxSettings(text, DdxSettings{});
    EXPECT_EQ(back.logToFile, 0);
    EXPECT_EQ(back.use24bitFloat, 1);
    EXPECT_EQ(back.showEncoding, 1);
    EXPECT_EQ(back.blockIndex, 1);
    for (std::size_t b = 0; b < kDdxBlocks; ++b) {
        EXPECT_EQ(back.blocks[b].region, settings.blocks[b].region) << b;
        EXPECT_EQ(back.blocks[b].start, settings.blocks[b].start) << b;
        EXPECT_EQ(back.blocks[b].quantity, settings.blocks[b].quantity) << b;
    }
}

TEST(DdxSettingsFile, ValuesOutsideTheirRangesAreClamped) {
    // The lines are the path, two set flags and a clear one, the count, then regions 16, 15, -3,
    // 2, starts 0, 256, 255, 1001 and quantities 0, 16, 15, 1. A number out of range is replaced
    // by a fixed value, not moved to the nearest limit: a start of 256 becomes 1, not 255, and a
    // quantity of 16 becomes 1, not 15.
    const DdxSettings back =
        ParseDdxSettings("any path\r\n7\r\n-1\r\n0\r\n0\r\n16\r\n15\r\n-3\r\n2\r\n0\r\n256\r\n255"
                         "\r\n1001\r\n0\r\n16\r\n15\r\n1\r\n[END]\r\n",
                         DdxSettings{});
    EXPECT_EQ(back.logToFile, 1) << "any number but 0 sets a flag";
    EXPECT_EQ(back.use24bitFloat, 1);
    EXPECT_EQ(back.showEncoding, 0);
    EXPECT_EQ(back.blockIndex, 3) << "a block count of 0 restores four blocks";
    EXPECT_EQ(back.blocks[0].region, 0);
    EXPECT_EQ(back.blocks[1].region, 15);
    EXPECT_EQ(back.blocks[2].region, 0);
    EXPECT_EQ(back.blocks[3].region, 2);
    EXPECT_EQ(back.blocks[0].start, 0);
    EXPECT_EQ(back.blocks[1].start, 1);
    EXPECT_EQ(back.blocks[2].start, 255);
    EXPECT_EQ(back.blocks[3].start, 1);
    EXPECT_EQ(back.blocks[0].quantity, 1);
    EXPECT_EQ(back.blocks[1].quantity, 1);
    EXPECT_EQ(back.blocks[2].quantity, 15);
    EXPECT_EQ(back.blocks[3].quantity, 1);

    // The lowest number a line can hold is a count like any other outside 1..4.
    EXPECT_EQ(ParseDdxSettings("p\n1\n0\n1\n-9223372036854775808\n", DdxSettings{}).blockIndex, 3);

    // A file that ends early keeps the settings it does not name.
    const DdxSettings partial = ParseDdxSettings("p\n0\n", DdxSettings{});
    EXPECT_EQ(partial.logToFile, 0);
    // Its line is absent, so the value comes from the settings passed as second argument.
    EXPECT_EQ(partial.showEncoding, 1);
    EXPECT_EQ(partial.blocks[2].quantity, 2);
}

} // namespace
