// The port statistics pages as the controller sends them.

#include <gtest/gtest.h>

#include "views/PortStatistics.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Wraps hex data the way a reply arrives: a leading 'A', the data, two checksum characters and a
// carriage return. Two digits make one data byte, so a page's length in bytes is half the
// string's.
std::string Reply(const std::string& data) {
    return "A" + data + "00\r";
}

TEST(PortStatisticsPages, LongAndShortPagesFirmwareAndTheCom2Shares) {
    // 44 digits are the 22 bytes of a short page. The long page adds three words of four digits,
    // which become 3, 2 and 1 in com3.
    const std::string page1Short = std::string(44, '0');
    const std::string page1Long = page1Short + "0003"
                                               "0002"
                                               "0001";
    PortStatistics stats;
    // Starts from values other than 0, so the check proves that a short page writes zeros instead
    // of leaving com3 alone.
    stats.com3 = {9, 9, 9};
    ASSERT_TRUE(DecodeStatisticsPage(1, Reply(page1Short), 3.2f, stats));
    EXPECT_EQ(stats.com3, (std::array<unsigned, 3>{0, 0, 0})) << "22 data bytes: no COM3";
    ASSERT_TRUE(DecodeStatisticsPage(1, Reply(page1Long), 3.2f, stats));
    EXPECT_EQ(stats.com3, (std::array<unsigned, 3>{3, 2, 1}));

    // After 15 bytes of zeros come a word and two single bytes, all in hex: 01F4 is 500, 07 is 7
    // and 15 is 21.
    const std::string page2 = std::string(30, '0').append("01F4"
                                                          "07"
                                                          "15");
    ASSERT_TRUE(DecodeStatisticsPage(2, Reply(page2), 2.58f, stats));
    EXPECT_EQ(stats.loopCounter, 500u);
    EXPECT_EQ(stats.metasysCos, 7u);
    EXPECT_EQ(stats.metasysId, 21u);
    // The same reply goes into the same stats, which still hold 500 and 21. Only the firmware
    // number differs, so the zeros come from the version rule and not from the data.
    ASSERT_TRUE(DecodeStatisticsPage(2, Reply(page2), 2.57f, stats));
    EXPECT_EQ(stats.loopCounter, 0u) << "before 2.58 these are 0 whatever the reply holds";
    EXPECT_EQ(stats.metasysId, 0u);

    PortStatistics before = stats;
    EXPECT_FALSE(DecodeStatisticsPage(0, Reply(std::string(46, '0')), 3.2f, stats)) << "23 of 24 data bytes";
    EXPECT_EQ(stats.usb, before.usb);

    // The array is changed by the call. With the total raised to 1 and nothing received, one
    // packet counts as lost, which gives 100.0% and no division by 0.
    std::array<unsigned, 3> none{0, 0, 0};
    EXPECT_EQ(Com2PacketsText(none),
              "Total:\t\t1\nRxOK:\t\t0 \t(0.0%) \nRxErr:\t\t0 \t(0.0%)\nLost:\t\t1\t(100.0%)");
    EXPECT_EQ(none[0], 1u) << "a total of 0 is stored as 1";
}

} // namespace
