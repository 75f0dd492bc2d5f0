// The service dialog's pure pieces: the memory view's bounds and segment
// steps, the filling of texts with readings that may be missing, the inversion
// bits.

#include <gtest/gtest.h>

#include "meter/EnergyExport.h"
#include "meter/Pw31Service.h"

namespace {

using namespace kwatrix;

// The helpers are checked straight from tables of inputs and expected results, with no meter,
// dialog or desktop behind them, so the tests share no state and can run in any order. The loops
// stream the inputs into each failure, which tells the rows apart.
TEST(MemoryNavigation, SegmentSteps) {
    struct Case {
        int area, start;
        bool forward;
        int expected;
    };
    const Case cases[] = {
        {0, 0, false, 960},  {0, 960, true, 0},  {0, 64, false, 0}, {0, 896, true, 960},
        {1, 0, true, 0},     {1, 0, false, 0},   {2, 0, true, 64},  {2, 64, true, 0},
        {2, 64, false, 0},   {7, 0, false, 960}, // an unknown area counts as area 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSegment(c.area, c.start, c.forward), c.expected)
            << c.area << " " << c.start << " " << c.forward;
}

TEST(MemoryNavigation, AddressesPastTheAreaBecomeZeroWithItsMessage) {
    struct Case {
        int area, address;
        const char* message; // nullptr: in range, kept
    };
    const Case cases[] = {
        {0, 1023, nullptr}, {0, 1024, "PIC eeprom 0..1023"}, {1, 63, nullptr}, {1, 64, "RAM eeprom 0..64"},
        {2, 127, nullptr},  {2, 128, "XEE eeprom 0..128"},   {2, -1, "XEE eeprom 0..128"},
    };
    for (const Case& c : cases) {
        // ClampMemoryAddress changes its argument in place, so it gets a copy and the row's own
        // address stays for the comparison.
        int address = c.address;
        const auto message = ClampMemoryAddress(c.area, address);
        if (c.message) {
            ASSERT_TRUE(message.has_value()) << c.area << " " << c.address;
            EXPECT_EQ(*message, c.message);
            EXPECT_EQ(address, 0);
        } else {
            EXPECT_FALSE(message.has_value()) << c.area << " " << c.address;
            EXPECT_EQ(address, c.address);
        }
    }
}

TEST(ReadingTexts, MissingValuesAreMarkedNotGuessed) {
    // 9.9 under %02d gives 09: the value is cut, not rounded. A missing value replaces its whole
    // conversion, width and precision included.
    EXPECT_EQ(FormatReadings("%02d:%02d,%1.3f %%", {9.9f, std::nullopt, 2.5f}), "09:(not read),2.500 %");
    // 1.25 is exact in binary, a true tie at one decimal, and goes to the even digit: 1.2.
    EXPECT_EQ(FormatReadings("a %1.1f b %1.1f", {std::nullopt, 1.25f}, "----"), "a ---- b 1.2");
}

TEST(Calibration, InversionBitsFromTheBoxes) {
    // Box n sets bit n: 1 + 0 + 4 = 5.
    EXPECT_EQ(InversionBits({1, 0, 1}), 5);
    EXPECT_EQ(InversionBits({0, 1, 0}), 2);
    EXPECT_EQ(InversionBits({0, 0, 0}), 0);
}

TEST(Calibration, EraseCarriesTheGuardByte) {
    EXPECT_EQ(EraseEnergyFrame(), ">dd1E20A500cc\r");
}

} // namespace
