// The tariff schedule's two-bit packing, the five regions' schedules and the
// frames of the day types and switch dates.

#include <gtest/gtest.h>

#include "meter/TariffSchedule.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"

namespace {

using namespace kwatrix;

struct RegionRow {
    int region;
    int dayType;
    const char* hours;
    std::array<std::uint8_t, 6> bytes;
};
// The regions' published schedules: hour letters and the bytes the meter holds.
const RegionRow kRegionRows[] = {
    {0, 0, "IIIIIIIIIIIIPPPPPPIIIIII", {0x55, 0x55, 0x55, 0xAA, 0xA5, 0x55}},
    {0, 1, "IIIIIIIIIIIIIIIIIIIIIIII", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {0, 2, "IIIIIIIIIIIIIIIIIIIIIIII", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {0, 3, "BBBBBBBBBBBBBBBBBIIIIIBB", {0x00, 0x00, 0x00, 0x00, 0x15, 0x50}},
    {0, 4, "BBBBBBBBBBBBBBBBBBIIIBBB", {0x00, 0x00, 0x00, 0x00, 0x05, 0x40}},
    {0, 5, "BBBBBBBBBBBBBBBBBBBBBBBB", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {1, 0, "IIIIIIIIIIIIPPPPPPPPPPII", {0x55, 0x55, 0x55, 0xAA, 0xAA, 0xA5}},
    {1, 1, "IIIIIIIIIIIIIIIIIIIPPPII", {0x55, 0x55, 0x55, 0x55, 0x56, 0xA5}},
    {1, 2, "IIIIIIIIIIIIIIIIIIIIIIII", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {1, 3, "BBBBBBBBBBBBBBBBBBIIIIBB", {0x00, 0x00, 0x00, 0x00, 0x05, 0x50}},
    {1, 4, "BBBBBBBBBBBBBBBBBBIIIBBB", {0x00, 0x00, 0x00, 0x00, 0x05, 0x40}},
    {1, 5, "BBBBBBBBBBBBBBBBBBBIIBBB", {0x00, 0x00, 0x00, 0x00, 0x01, 0x40}},
    {2, 0, "BBBBBBIIIIIIIIIIIIIIPPII", {0x00, 0x05, 0x55, 0x55, 0x55, 0xA5}},
    {2, 1, "BBBBBBBIIIIIIIIIIIIIIIII", {0x00, 0x01, 0x55, 0x55, 0x55, 0x55}},
    {2, 2, "BBBBBBBBBBBBBBBBBBBIIIII", {0x00, 0x00, 0x00, 0x00, 0x01, 0x55}},
    {2, 3, "BBBBBBIIIIIIIIIIIIPPPPII", {0x00, 0x05, 0x55, 0x55, 0x5A, 0xA5}},
    {2, 4, "BBBBBBBBIIIIIIIIIIIPPIII", {0x00, 0x00, 0x55, 0x55, 0x56, 0x95}},
    {2, 5, "BBBBBBBBBBBBBBBBBBIIIIII", {0x00, 0x00, 0x00, 0x00, 0x05, 0x55}},
    {3, 0, "IIIIIIIIIIIIIPPPPIIIPPPI", {0x55, 0x55, 0x55, 0x6A, 0x95, 0xA9}},
    {3, 1, "IIIIIIIIIIIIIIIIIIIIIIII", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {3, 2, "IIIIIIIIIIIIIIIIIIIIIIII", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {3, 3, "BBBBBBBBBBBBBBBBBIIIIIBB", {0x00, 0x00, 0x00, 0x00, 0x15, 0x50}},
    {3, 4, "BBBBBBBBBBBBBBBBBBIIIIBB", {0x00, 0x00, 0x00, 0x00, 0x05, 0x50}},
    {3, 5, "BBBBBBBBBBBBBBBBBBBIIBBB", {0x00, 0x00, 0x00, 0x00, 0x01, 0x40}},
    {4, 0, "BBBBBBBBIIIIIIIIIIIPPPII", {0x00, 0x00, 0x55, 0x55, 0x56, 0xA5}},
    {4, 1, "BBBBBBBBBIIIIIIIIIIIIIII", {0x00, 0x00, 0x15, 0x55, 0x55, 0x55}},
    {4, 2, "BBBBBBBBBBBBBBBBBBIIIIII", {0x00, 0x00, 0x00, 0x00, 0x05, 0x55}},
    {4, 3, "BBBBBBBBBIIIIIIIIIPPPIIB", {0x00, 0x00, 0x15, 0x55, 0x5A, 0x94}},
    {4, 4, "BBBBBBBBBBBBBBBBBIIIIIII", {0x00, 0x00, 0x00, 0x00, 0x15, 0x55}},
    {4, 5, "BBBBBBBBBBBBBBBBBBIIIIIB", {0x00, 0x00, 0x00, 0x00, 0x05, 0x54}},
};

// Checks each row three ways: the built-in table against the bytes, the letters packed into bytes,
// and the bytes unpacked into letters. An error in packing therefore cannot be hidden by the same
// error in unpacking.
TEST(TariffSchedule, RegionRowsPackBothWays) {
    for (const RegionRow& row : kRegionRows) {
        const std::string what = Format("region %d day type %d", row.region, row.dayType);
        // The region's table holds the row's bytes at the day type's place.
        const TariffTable table = RegionSchedule(row.region);
        // The table is flat, six bytes for each day type, so day type 3 occupies bytes 18 to 23.
        for (std::size_t b = 0; b < 6; ++b)
            EXPECT_EQ(table[static_cast<std::size_t>(row.dayType) * 6 + b], row.bytes[b])
                << what << " byte " << b;
        // Letters to bytes, at another day type's place too, and back.
        TariffTable packed{};
        // 5 - dayType is never dayType itself, so the row is packed at a different place from its
        // own and an offset fixed to one day type would show. The result of CodesFromLetters is
        // dereferenced unchecked, so a row must hold 24 valid letters.
        EncodeDayType(packed, 5 - row.dayType, *CodesFromLetters(row.hours));
        for (std::size_t b = 0; b < 6; ++b)
            EXPECT_EQ(packed[static_cast<std::size_t>(5 - row.dayType) * 6 + b], row.bytes[b]) << what;
        TariffTable read{};
        // Only this day type's six bytes are filled; the rest stay 0, so decoding from the wrong
        // place would give base hours.
        std::copy(row.bytes.begin(), row.bytes.end(), read.begin() + row.dayType * 6);
        EXPECT_EQ(HourLetters(DecodeDayType(read, row.dayType)), row.hours) << what;
    }
}

// Code 11 shows as intermediate and goes back as 01; nothing chosen goes as base.
TEST(TariffSchedule, CodeElevenReadsAsIntermediate) {
    TariffTable table{};
    // Day type 1 starts at byte 1 * 6 = 6.
    table[6] = 0xFF; // day type 1, hours 0..3
    table[7] = 0xE4; // 11 10 01 00
    HourCodes codes = DecodeDayType(table, 1);
    EXPECT_EQ(HourLetters(codes).substr(0, 8), "IIIIIPIB");
    // Decoding has already turned code 11 into 01, so the round trip changes the bytes: FF becomes
    // 55, and E4 (11 10 01 00) becomes 64 (01 10 01 00).
    EncodeDayType(table, 1, codes);
    EXPECT_EQ(table[6], 0x55);
    EXPECT_EQ(table[7], 0x64);
    // -1 is an hour with no button chosen; it is packed as 00, the base code.
    codes.fill(-1);
    EncodeDayType(table, 1, codes);
    EXPECT_EQ(table[6], 0x00);
    // No codes are given for a text of the wrong length, nor for one with an unknown letter.
    EXPECT_FALSE(CodesFromLetters("BBB"));
    EXPECT_FALSE(CodesFromLetters("BBBBBBBBBBBBBBBBBBBBBBBX"));
}

TEST(TariffSchedule, RegionDatesAndTexts) {
    EXPECT_STREQ(RegionSwitchDates(0).summerText, "May 1st");
    EXPECT_EQ(RegionSwitchDates(3).summerDay, 16);
    EXPECT_EQ(RegionSwitchDates(4).summerDay, 7);
    EXPECT_EQ(RegionSwitchDates(4).summerMonth, 4);
    EXPECT_EQ(RegionSwitchDates(4).winterText, W("Sábado anterior al último Domingo de Octubre."));
    // The accented letter must be the single byte E1 at index 1. In UTF-8 it would be the pair C3
    // A1 and the search would find nothing.
    EXPECT_EQ(std::string(RegionSwitchDates(4).winterText).find('\xE1'), 1u); // cp1252, not UTF-8
    // Regions 0 to 3 share one winter rule and date; region 4 has its own text and is checked
    // above.
    for (int r = 0; r < 4; ++r) {
        EXPECT_STREQ(RegionSwitchDates(r).winterText, "Saturday befor last Sunday of October.");
        EXPECT_EQ(RegionSwitchDates(r).winterDay, 30);
        EXPECT_EQ(RegionSwitchDates(r).winterMonth, 10);
    }
}

TEST(TariffSchedule, Frames) {
    TariffTable table = RegionSchedule(2);
    EXPECT_EQ(ReadDayTypeFrame(3), ">dd1E1503cc\r");
    // The frame carries the day type, bytes 18 to 23 of the table and the region as two hex
    // digits: 03, then 00 05 55 55 5A A5, then 02.
    EXPECT_EQ(WriteDayTypeFrame(3, table, 2), ">dd2E150300055555"
                                              "5AA502cc\r");
    EXPECT_EQ(WriteDayTypeFrame(0, table, -1), ">dd2E15000005555555A5FFcc\r"); // no region: FF
    // The fields run hour, day, month for summer and then for winter. They are sent in hex, so 30
    // goes as 1E and 10 as 0A.
    EXPECT_EQ(WriteDstFrame({1, 2, 4, 2, 30, 10}), ">dd2E050102040"
                                                   "21E0Acc\r");

    TariffTable read{};
    // After the "A" come six bytes of hours and then the region, 04; the final 03 is not taken for
    // the region. The hours land in bytes 12 to 17, the place of day type 2.
    const auto region = DecodeDayTypeReply("A0102030405060403\r", 2, read);
    ASSERT_TRUE(region);
    EXPECT_EQ(*region, 4);
    EXPECT_EQ(read[12], 1);
    EXPECT_EQ(read[17], 6);
    // This reply ends after one digit of the region byte, so no region is returned.
    EXPECT_FALSE(DecodeDayTypeReply("A0102030405060\r", 2, read)); // too short
    // The fields stand in the same order as in the written frame: 02 01 04 is hour 2 on 1 April,
    // 03 1E 0A hour 3 on 30 October. One more byte follows the six.
    const auto dst = DecodeDstReply("A02010403"
                                    "1E0A00\r");
    ASSERT_TRUE(dst);
    EXPECT_EQ(dst->summerDay, 1);
    EXPECT_EQ(dst->winterDay, 30);
    EXPECT_EQ(dst->winterMonth, 10);
}

} // namespace
