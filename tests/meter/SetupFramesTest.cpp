// The setup dialogs' frames and decoders: the clock, the daylight-saving mode,
// holidays, transformers of both maps and the field-bus settings.

#include <gtest/gtest.h>

#include "meter/SetupFrames.h"

namespace {

using namespace kwatrix;

// 31 December 2023, 23:59:58, a Sunday: every number in hexadecimal digits.
TEST(SetupFrames, ClockFrameCarriesHexadecimalNumbers) {
    // After the command 00 come 07E7 for 2023, 0C for 12, 1F for 31, 01 for Sunday, then 17, 3B
    // and 3A for 23:59:58.
    const std::string expected = ">nn0007E70C1F01173B3Acc\r";
    EXPECT_EQ(SetClockFrame(2023, 12, 31, 1, 23, 59, 58), expected);
    // From the PC's local time: years since 1900, month 0..11, weekday 0 for Sunday.
    EXPECT_EQ(SyncClockFrame(123, 11, 31, 0, 23, 59, 58), expected);
    // The PC's weekday 5 becomes 06, since the meter counts from 1 for Sunday. 07CF is 1999.
    EXPECT_EQ(SyncClockFrame(99, 0, 1, 5, 0, 0, 0), ">nn0007CF010106000000cc\r"); // 1999, a Friday
    // The four digits after ">nn00" are the year: 0x0820 is 2080, where 1980 would be 07BC.
    EXPECT_EQ(SyncClockFrame(80, 0, 1, 5, 0, 0, 0).substr(5, 4), "0820");         // 80 counts from 2000

    // The reply has the same field order after its leading 'A'. The shorter text below lacks the
    // seconds and decodes to nothing.
    const auto clock = DecodeClockReply("A07E70C1F01173B3A00\r");
    ASSERT_TRUE(clock);
    EXPECT_EQ(ClockText(*clock), "23:59:58  31/12/2023 Sunday");
    EXPECT_FALSE(DecodeClockReply("A07E70C1F01173B\r"));
    EXPECT_STREQ(WeekdayName(8), "Holiday");
    EXPECT_STREQ(WeekdayName(9), "Invalid");
    EXPECT_STREQ(WeekdayName(0), "Invalid");
}

// The two directions differ: index 3 is written as 255, and a value of 3 or more is read as index
// 3, so manual mode survives a round trip. An index out of range is also written as 255.
TEST(SetupFrames, DstModeBothWays) {
    const std::pair<int, int> toMeter[] = {{0, 0}, {1, 1}, {2, 2}, {3, 255}, {-1, 255}};
    for (const auto& [index, value] : toMeter)
        EXPECT_EQ(DstModeToMeter(index), value) << index;
    const std::pair<int, int> fromMeter[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {255, 3}};
    for (const auto& [value, index] : fromMeter)
        EXPECT_EQ(DstModeFromMeter(value), index) << value;
}

// Holiday numbers count from 0 and go out in hexadecimal, so 19 is sent as 13 and day 25 as 19.
TEST(SetupFrames, BlockFrames) {
    EXPECT_EQ(ReadHolidayFrame(19), ">nn1E0613cc\r");
    EXPECT_EQ(WriteHolidayFrame(0, 25, 12), ">nn2E0600190Ccc\r");
    EXPECT_EQ(ReadFieldBusFrame(0x12), ">121E2202"
                                       "0005cc\r");
    // The protocol and the baud index follow the offset 0005, then fourteen fixed bytes 02 to 0F.
    // The address 0x12 is written into the frame in place of nn.
    EXPECT_EQ(WriteFieldBusFrame(0x12, 3, 2), ">122E220202"
                                              "0005"
                                              "0302"
                                              "02030405060708090A0B0C0D0E0F"
                                              "cc\r");
    // Ratios go as IEEE singles here, so 100 is 42C80000 and 150 is 43160000.
    EXPECT_EQ(WritePw31TransformersFrame({{100.0f, 150.0f, 200.0f}, 1.0f}), ">dd2E1600"
                                                                            "42C80000"
                                                                            "43160000"
                                                                            "43480000"
                                                                            "3F800000"
                                                                            "cc\r");
    // The old map takes the three ratios as 16-bit integers, 5500 being 157C, but the last value
    // is still a float.
    EXPECT_EQ(WriteOldTransformersFrame({100, 150, 5500}, 1.0f), ">dd2E1600"
                                                                 "0064"
                                                                 "0096"
                                                                 "157C"
                                                                 "3F800000"
                                                                 "cc\r");
    // The first two bytes after 'A' are the protocol and the baud index.
    const auto bus = DecodeFieldBusReply("A03020203040506070809"
                                         "0A0B0C0D0E0F1000\r");
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->protocol, 3);
    EXPECT_EQ(bus->baud, 2);
    EXPECT_EQ(ErrorWritingText(), "Error writing.");
    EXPECT_EQ(ErrorWritingText("Holiday[3]"), "Error writing. Holiday[3]");
}

} // namespace
