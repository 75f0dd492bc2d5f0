// "ConfigPW31.ini": its 128 lines, the read back of what was written, and the
// files refused whole.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "meter/ConfigPw31File.h"

namespace {

using namespace kwatrix;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The values of a dialog just opened: zeros, and no region.
TEST(ConfigPw31File, FreshValuesAreZerosAndNoRegion) {
    const std::vector<std::string> lines = Lines(FormatConfigPw31(EnergySettings{}));
    ASSERT_EQ(lines.size(), 128u);
    const std::pair<int, const char*> headers[] = {
        {1, "[CONFIG PW31]"}, {20, "[PERIOD START]"}, {29, "[CT\xB4s]"}, {34, "[PERIOD]"},
        {39, "[HOLIDAY]"},    {80, "[TARIFF ARRAY]"}, {123, "[TARIFF]"}, {128, "[END]"}};
    for (const auto& [number, text] : headers)
        EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)], text) << number;
    EXPECT_EQ(lines[1], "0.000000");  // "%f"
    EXPECT_EQ(lines[32], "0.000000"); // the voltage calibration
    EXPECT_EQ(lines[29], "0");        // a ratio, "%d"
    EXPECT_EQ(lines[86], "-1");       // day type 0's region
    EXPECT_EQ(lines[121], "-1");      // day type 5's region
    EXPECT_EQ(lines[123], "0");
}

EnergySettings Sample() {
    EnergySettings s;
    for (std::size_t i = 0; i < 9; ++i) {
        s.current[i] = 1000.25f + static_cast<float>(i);
        s.last[i] = 900.5f + static_cast<float>(i);
    }
    s.currentStart = {15, 0, 1, 3};
    s.lastStart = {0, 0, 1, 2};
    s.ratio = {150, 200, 5500};
    s.voltageCalibration = 1.05f;
    s.periodChange = {0, 0, 1, 0};
    for (std::size_t k = 0; k < s.holidays.size(); ++k)
        s.holidays[k] = {static_cast<int>(k + 1), static_cast<int>(k % 12 + 1)};
    for (std::size_t b = 0; b < s.tariff.size(); ++b)
        s.tariff[b] = static_cast<std::uint8_t>(7 * b + 200);
    s.region = 3;
    s.summerTariff = {1, 4, 31, 10};
    return s;
}

TEST(ConfigPw31File, WhatIsWrittenReadsBackTheSame) {
    const EnergySettings s = Sample();
    const std::string text = FormatConfigPw31(s);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[2], "1001.250000");
    EXPECT_EQ(lines[31], "5500");
    EXPECT_EQ(lines[80], "200"); // "%u"
    const auto read = ParseConfigPw31(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->holidays[19].day, 20);
    EXPECT_EQ(read->holidays[19].month, 8);
    EXPECT_EQ(read->tariff, s.tariff);
    EXPECT_EQ(read->region, 3);
    EXPECT_EQ(FormatConfigPw31(*read), text); // integer lines and all
    // CR LF lines read the same.
    std::string crlf;
    for (const std::string& line : lines)
        crlf += line + "\r\n";
    ASSERT_TRUE(ParseConfigPw31(crlf));
    EXPECT_EQ(FormatConfigPw31(*ParseConfigPw31(crlf)), text);
}

// A schedule value keeps its low 8 bits; the last day type's region is the one kept.
TEST(ConfigPw31File, ScheduleValuesKeepTheirLowByte) {
    std::vector<std::string> lines = Lines(FormatConfigPw31(Sample()));
    lines[80] = "300";
    lines[86] = "1";  // day type 0's region
    lines[121] = "4"; // day type 5's
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const auto read = ParseConfigPw31(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tariff[0], 44);
    EXPECT_EQ(read->region, 4);
}

TEST(ConfigPw31File, ABrokenFileIsRefusedWhole) {
    const std::vector<std::string> lines = Lines(FormatConfigPw31(Sample()));
    const auto join = [](const std::vector<std::string>& l) {
        std::string text;
        for (const std::string& line : l)
            text += line + "\n";
        return text;
    };
    struct Case {
        const char* what;
        std::size_t line; // 0-based; the line's new text, or cut there when cut
        const char* text;
        bool cut;
    };
    const Case cases[] = {
        {"short", 127, "", true},
        {"empty", 0, "", true},
        {"a word for a float", 5, "abc", false},
        {"a word for an integer", 45, "x", false},
        {"trailing letters", 30, "150abc", false},
        {"an empty value line", 100, "", false},
        {"a region out of int", 86, "99999999999", false},
        {"a line longer than 250", 50, nullptr, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> changed = lines;
        if (c.cut)
            changed.resize(c.line);
        else
            changed[c.line] = c.text ? c.text : std::string(251, '1');
        EXPECT_FALSE(ParseConfigPw31(join(changed))) << c.what;
    }
    // Lines past the 128th are not looked at; headers are not checked.
    std::vector<std::string> longer = lines;
    longer.push_back("anything");
    longer[19] = "[whatever]";
    EXPECT_TRUE(ParseConfigPw31(join(longer)));
}

} // namespace
