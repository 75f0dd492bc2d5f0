// The LCD labels as bytes: the display form, the written image and "Copy ++".

#include <gtest/gtest.h>

#include "config/LcdLabels.h"

namespace {

// Three different bytes count as blank: the 0xFF of a fresh label, zero and the space. They come
// out as the mark 0xB7, while 0xE9 passes unchanged.
TEST(LcdLabels, DisplayFormMarksEveryBlank) {
    const std::array<std::uint8_t, 8> fresh = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(LcdLabelDisplay(fresh), std::string(8, '\xB7'));
    const std::array<std::uint8_t, 8> named = {'R', 'M', 'T', ' ', '9', 0, ' ', 0xE9};
    // The literal is split because a hex escape takes in the hex digits that follow it: unsplit,
    // the 9 would become part of the escape.
    EXPECT_EQ(LcdLabelDisplay(named), "RMT\xB7" "9\xB7\xB7\xE9");
}

TEST(LcdLabels, TheImageNeverRunsPastEightBytes) {
    using Image = std::array<std::uint8_t, 8>;
    // A text shorter than eight is closed by a zero, then padded with spaces. One of exactly eight
    // has no closing zero.
    EXPECT_EQ(LcdLabelImage("AB"), (Image{'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(LcdLabelImage("ABCDEFGH"), (Image{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
    EXPECT_EQ(LcdLabelImage(std::string(8, '\xB7')), (Image{0xB7, 0xB7, 0xB7, 0xB7, 0xB7, 0xB7, 0xB7, 0xB7}));
    EXPECT_EQ(LcdLabelImage(""), (Image{0, ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_FALSE(LcdLabelImage("ABCDEFGHI"));
}

// When a number is stepped, the blanks or marks behind it are dropped: "RMT-09" with two spaces
// gives "RMT-10".
TEST(LcdLabels, CopyIncrementStepsTheTrailingNumber) {
    const std::pair<std::string, std::string> cases[] = {
        {"RMT-A", "RMT-B"},
        {"RMT-7", "RMT-8"},
        {"19", "20"},
        {"RMT-09  ", "RMT-10"},
        {"RMT-09\xB7\xB7", "RMT-10"},
        {"99", "100"},
        {"RMT-99", "RMT-100"},
        {"X9", "X10"},
        {"AHU-9\xB7", "AHU-10"},
        {"A", "A"},               // only the 2nd to 8th characters are searched
        {"\xB7\xB7\xB7", "\xB7\xB7\xB7"},
        {"ABCDEFG9", "ABCDEFG10"}, // nine characters: the next save refuses it
        {"ABCDEF99", "ABCDEF100"},
    };
    for (const auto& [label, next] : cases)
        EXPECT_EQ(IncrementLcdLabel(label), next) << label;
}

} // namespace
