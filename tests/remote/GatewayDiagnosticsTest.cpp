// The gateway diagnostics' frames, reply decoders, derived figures and report text.

#include <gtest/gtest.h>

#include "remote/GatewayDiagnostics.h"

#include "tests/link/PointsFixtures.h"

namespace {

// After 1E6F for a read or 2E6F for a write comes the table number in hex, so 107 is 6B and 110 is
// 6E. Frames are compared as exact text, which makes the case of the hex digits part of the
// expectation.
TEST(GatewayDiagnosticFrames, EachTableWithItsSuffix) {
    const std::pair<std::string, std::string> cases[] = {
        {TunnelCountersFrame(107), ">aa1E6F6B0000007fcc\r"}, // the lower-case form of COM1
        {TunnelCountersFrame(108), ">aa1E6F6C0000007Fcc\r"},
        {TunnelCountersFrame(110), ">aa1E6F6E0000007Fcc\r"},
        {MstpReadFrame(0), ">aa1E6F6D0000007Fcc\r"},
        {MstpReadFrame(131), ">aa1E6F6D0083007Fcc\r"},
        {DiagnosticsClearFrame(109), ">aa1E6F6D000100cc\r"},
        {DiagnosticsClearFrame(107), ">aa1E6F6B000100cc\r"},
        {MacRangeFrame(10, 40), ">aa1E6F6D00040A28cc\r"},
        {OnlineMapFrame(112), ">aa1ECE700000cc\r"},
        {PollStatisticsFrame(5), ">aa1E6F640005cc\r"},
        {SpiCacheFrame(), ">aa1E6F690000cc\r"},
        {SpiCacheClearFrame(), ">aa2E6F650001cc\r"},
    };
    for (const auto& [frame, expected] : cases)
        EXPECT_EQ(frame, expected);
}

// Reply data of n bytes 0x00, 0x01, 0x02, ...
std::string Counting(int bytes) {
    std::string data;
    // A byte's value equals its own offset, so a decoded field tells where it was read: a word
    // taken from offset 6 is 0x0607.
    for (int i = 0; i < bytes; ++i)
        data += Format("%02X", i);
    return ReplyOf(data);
}

TEST(GatewayDiagnosticReplies, FieldsStandAtTheirOffsets) {
    const std::string reply = Counting(28);
    // value() throws on an empty result, so a decoder that rejects the reply ends the test here
    // instead of comparing garbage.
    const MstpNode node = DecodeMstpNode(reply).value();
    // Six single bytes come first, then eight words with the high byte first from offset 6, then
    // two single bytes at 22 and 23.
    EXPECT_EQ(node, (MstpNode{.index = 0,
                              .nodesDiagnosed = 1,
                              .firstMac = 2,
                              .lastMac = 3,
                              .mac = 4,
                              .maxPfm = 5,
                              .token = 0x0607,
                              .miss = 0x0809,
                              .pfm = 0x0A0B,
                              .rpfm = 0x0C0D,
                              .der = 0x0E0F,
                              .dner = 0x1011,
                              .postp = 0x1213,
                              .tunnel = 0x1415,
                              .treply = 0x16,
                              .tusage = 0x17}));
    const MstpSegment segment = DecodeMstpSegment(reply).value();
    // Offsets 12 and 13 break the run of words: framesPerToken is 0x0D, the byte at 13 alone, and
    // the next word starts at 14.
    EXPECT_EQ(segment, (MstpSegment{.activeNodes = 0,
                                    .highestNode = 1,
                                    .treplyMax = 2,
                                    .tusageMax = 3,
                                    .latencyMax = 0x0405,
                                    .latencyAverage = 0x0607,
                                    .tenancyMax = 0x0809,
                                    .tenancyAverage = 0x0A0B,
                                    .framesPerToken = 0x0D,
                                    .boundaryErrors = 0x0E0F,
                                    .offlineErrors = 0x1011,
                                    .selfAddressErrors = 0x1213,
                                    .missedFrames = 0x1415,
                                    .ownMac = 0x16}));
    const MstpFrames frames = DecodeMstpFrames(reply).value();
    EXPECT_EQ(frames.frames[0], 0x0001);
    // Eight words fill bytes 0 to 15, so the last of them starts at 14 and tunnelling follows at
    // 16.
    EXPECT_EQ(frames.frames[7], 0x0E0F);
    EXPECT_EQ(frames.tunnelling, 0x1011);
    EXPECT_EQ(frames.pollTimeouts, 0x1617);
    const TunnelCounters tunnel = DecodeTunnelCounters(reply).value();
    EXPECT_EQ(tunnel[kTransitAverage], 0x0203);
    // Bytes 20 and 21 of the data. The text offset of 41 is 20 * 2 digits plus one for the leading
    // A.
    EXPECT_EQ(tunnel[kNoMasterErrors], 0x1415); // the tenth word, at offset 41
    const SpiCache cache = DecodeSpiCache(reply).value();
    EXPECT_EQ(cache.missPause, 0x0001);
    EXPECT_EQ(cache.readSize, 0x0607);
    // The last word of the cache reply, bytes 26 and 27, which is why 28 bytes are the fewest it
    // accepts.
    EXPECT_EQ(cache.plcBlocks, 0x1A1B);
    const PollStatistics poll = DecodePollStatistics(reply).value();
    EXPECT_EQ(poll.polledPoints, 0x090A);
    // The word counts twentieths of a second: 0x0D0E is 3342, or 167.1 seconds.
    EXPECT_FLOAT_EQ(poll.scanTime, 0x0D0E / 20.0f);
    // One byte for the highest master, 0x14 = 20, then sixteen bytes with one address each. A
    // value other than zero means online, so the 02 at the end counts just as the 01 at the start
    // does.
    const OnlineBlock block = DecodeOnlineBlock(ReplyOf("14"
                                                        "01000000000000000000000000000002"
                                                        "00"))
                                  .value();
    EXPECT_EQ(block.maxMaster, 20);
    EXPECT_TRUE(block.online[0]);
    EXPECT_FALSE(block.online[1]);
    EXPECT_TRUE(block.online[15]);
}

// A reply one byte short of the last field, a refusal and a bare acknowledgement are no data.
TEST(GatewayDiagnosticReplies, ShortOrRefusedRepliesAreNoCounters) {
    // The lambdas capture nothing and so convert to one plain function pointer type, which lets
    // decoders with different result types share a table.
    const struct {
        const char* what;
        int bytes; // the fewest that hold every field
        bool (*decodes)(const std::string&);
    } cases[] = {
        {"node", 24, [](const std::string& r) { return DecodeMstpNode(r).has_value(); }},
        {"segment", 23, [](const std::string& r) { return DecodeMstpSegment(r).has_value(); }},
        {"frames", 24, [](const std::string& r) { return DecodeMstpFrames(r).has_value(); }},
        {"tunnel", 22, [](const std::string& r) { return DecodeTunnelCounters(r).has_value(); }},
        {"cache", 28, [](const std::string& r) { return DecodeSpiCache(r).has_value(); }},
        {"poll", 15, [](const std::string& r) { return DecodePollStatistics(r).has_value(); }},
        {"map", 17, [](const std::string& r) { return DecodeOnlineBlock(r).has_value(); }},
        {"eeprom", 1, [](const std::string& r) { return DecodeEepromByte(r).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pair of calls pins the exact minimum: the listed length decodes and one byte less
        // does not. A decoder that starts to read a further field needs its number in the table
        // raised.
        EXPECT_TRUE(c.decodes(Counting(c.bytes)));
        EXPECT_FALSE(c.decodes(Counting(c.bytes - 1)));
        EXPECT_FALSE(c.decodes("N05\r"));
        EXPECT_FALSE(c.decodes("A\r"));
    }
}

// The full cycle is tenancy plus latency in milliseconds, the bandwidth is tenancy as a percentage
// of it, and the heal time is 50 cycles in seconds. For 30 and 90 that is 120 ms, 30 / 120 = 25
// percent and 120 * 50 / 1000 = 6 s.
TEST(GatewayDiagnosticFigures, CycleBandwidthHealTimeAndCacheBar) {
    const struct {
        int tenancy, latency, cycle;
        double bandwidth, heal;
    } cases[] = {
        {30, 90, 120, 25.0, 6.0},
        {50, 50, 100, 50.0, 5.0},
        {0, 0, 0, 0.0, 0.0}, // no token seen yet: nothing divided by zero
        {7, 0, 7, 100.0, 0.35},
    };
    for (const auto& c : cases) {
        MstpSegment s;
        s.tenancyAverage = c.tenancy;
        s.latencyAverage = c.latency;
        const SegmentFigures f = DeriveSegmentFigures(s);
        EXPECT_EQ(f.fullCycle, c.cycle);
        EXPECT_DOUBLE_EQ(f.bandwidth, c.bandwidth);
        EXPECT_DOUBLE_EQ(f.healTime, c.heal);
    }
    // The percentage is cut off, not rounded: 74 of 75 is 98.67 and shows 98, and 1 of 75 is 1.33
    // and shows 1.
    const std::pair<int, int> bars[] = {{60, 80}, {75, 100}, {0, 0}, {1, 1}, {74, 98}};
    for (const auto& [size, percent] : bars)
        EXPECT_EQ(CacheBarPercent(size), percent) << size;

    MstpFrames frames;
    frames.frames = {1, 2, 3, 4, 5, 6, 7, 8};
    frames.tunnelling = 100;
    frames.pollRequests = 1000; // the BACnet polls are no frames of the segment
    // The eight frame counters add up to 36, plus 100 tunnelled and the 10 passed in gives 146.
    EXPECT_EQ(TotalPackets(frames, 10), 146);
}

// The four bytes weigh 1000, 100, 10 and 1, so 03 00 07 00 is 3070. The last byte can go above 9
// and carry into the tens: 03 01 00 0F is 3000 + 100 + 15 = 3115.
TEST(GatewayDiagnosticFigures, FirmwareVersionFromTheEepromBytes) {
    const std::pair<const char*, int> cases[] = {
        {"03000700", 3070},
        {"03000609", 3069},
        {"03000630", 3060}, // bits 4 and 5 of the last byte are no part of the version
        {"0301000F", 3115},
    };
    for (const auto& [bytes, thousandths] : cases)
        EXPECT_EQ(GatewayFirmwareThousandths(ReplyOf(std::string(bytes) + "00000000")), thousandths) << bytes;
    // A refused reply gives 0, which is lower than any real version, so a check for a minimum
    // fails as it should.
    EXPECT_EQ(GatewayFirmwareThousandths("N05\r"), 0);
}

TEST(GatewayDiagnosticReport, MapRowsRunToMac129) {
    OnlineMap map{};
    // The first address, one inside the first row and 127, the last one before the places that are
    // filled with stars.
    map[0] = map[5] = map[127] = true;
    const std::string text = ReportMapSection(map);
    const std::string rule(63, '-');
    // Three lines of 63 characters and a newline each, then the newline of the blank line.
    EXPECT_EQ(text.substr(0, 64 + 64 + 64 + 1),
              rule + "\n  Map of online MAC addresses (nodes) in the MSTP bus, v3.17.0 \n" + rule + "\n\n");
    EXPECT_NE(text.find("MAC        0   1   2   3   4   5   6   7   8   9  \n"
                        "         +---+---+---+---+---+---+---+---+---+---+\n"
                        "  0's    |  0                   5                |\n"
                        " 10's    |                                       |\n"),
              std::string::npos)
        << text;
    // The row has ten places, of which 120 to 127 are addresses. The stars fill the places of 128
    // and 129 so that the right border stays in line.
    EXPECT_NE(text.find("120's    |                            127 *** ***|\n"
                        "         +---+---+---+---+---+---+---+---+---+---+\n"
                        "         Active nodes = 3\n\n"),
              std::string::npos)
        << text;
}

// Rows are compared in full, since the column widths are part of the report. The stored index
// counts from 0 and is printed from 1, so index 2 reads 3/ 3.
TEST(GatewayDiagnosticReport, NodeTableRows) {
    const MstpNode gateway{.index = 0,
                           .nodesDiagnosed = 3,
                           .firstMac = 0,
                           .lastMac = 127,
                           .mac = 0,
                           .maxPfm = 1,
                           .token = 10,
                           .miss = 2,
                           .pfm = 3,
                           .rpfm = 4,
                           .der = 5,
                           .dner = 6,
                           .postp = 7,
                           .tunnel = 8,
                           .treply = 15,
                           .tusage = 20};
    EXPECT_EQ(ReportNodeRow(gateway),
              " 1/ 3,    [  0],      1,    10,     2,     3,     4,     5,     6,     7,"
              "      8,     15,     20 <== This GTW7\n");
    MstpNode other = gateway;
    other.index = 2;
    other.mac = 100;
    // The largest 16-bit count still fits its column, so the following columns do not shift.
    other.token = 65535;
    EXPECT_EQ(ReportNodeRow(other),
              " 3/ 3,    [100],      1, 65535,     2,     3,     4,     5,     6,     7,"
              "      8,     15,     20\n");
    const std::string header = ReportNodeHeader(10, 40);
    // The header opens with a rule of 97 dashes and its newline, wider than the 63 used by the
    // other sections.
    EXPECT_EQ(header.substr(0, 98), std::string(97, '-').append("\n"));
    EXPECT_NE(header.find("  MSTP nodes diagnosed in the MAC address range of 10 to 40\n"
                          "  (max. of 32 nodes are diagnosed at any time)\n"),
              std::string::npos);
}

TEST(GatewayDiagnosticReport, InformationAndTunnellingSections) {
    MstpInformation info;
    // These averages lead to the derived lines checked below: a cycle of 120 ms, 25.00 percent and
    // 6.00 seconds.
    info.segment.tenancyAverage = 30;
    info.segment.latencyAverage = 90;
    info.segment.ownMac = 5;
    info.maxInfoFrames = 3;
    info.totalPackets = 4321;
    info.poll = {12, 2.5f};
    const std::string text = ReportInformationSection(info);
    const std::string rule(63, '-');
    EXPECT_EQ(text.substr(0, 1 + 64), "\n" + rule + "\n");
    // Each line is searched for separately, so spacing and wording are fixed here but the order of
    // the lines is not.
    for (const char* line :
         {"  MSTP information on COM1 v3.17.0.5/Nov/2024\n",
          "  120 \t Token full round trip in milli-seconds (latency + tenancy) \n",
          "25.00 \t Bandwith percent usage by the GTW7 \n",
          "6.00 \t Max network heal time in seconds (poll for master cycle every 50 passed tokens) \n",
          "    3 \t MAX_INFO_FRAMES is the number of frames this node can send when it holds the token\n\n",
          "    5 \t This GTW7 node MAC address \n", " 4321 \t Total frame count of all types\n\n",
          "   12 \t BACnet Polled points in the last 10 seconds\n",
          "2.50 \t Scan time of all BACnet polled points in seconds\n\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // The braces zero the array, which leaves 7 and 2 as the counters that stand out in the text.
    TunnelCounters counters{};
    counters[kRequests] = 7;
    counters[kNoMasterErrors] = 2;
    const std::string com2 = ReportTunnelSection(TunnelPort::Com2, counters);
    // The title takes 42 characters with its newline, between two rules of 64.
    EXPECT_EQ(com2.substr(0, 64 + 42 + 64),
              rule + "\n  COM2 tunneling and bridging diagnostics\n" + rule + "\n");
    EXPECT_NE(com2.find("    7 \t Query request counter \n"), std::string::npos);
    EXPECT_TRUE(com2.ends_with("    2 \t Query no-master-error counter \n\n"));
    const std::string spi = ReportTunnelSection(TunnelPort::Spi, counters);
    EXPECT_NE(spi.find("\n SPI.TQ bridging diagnostics\n"), std::string::npos);
    // The SPI section closes with two spaces and one newline, unlike COM2, which ends in a blank
    // line. ends_with also proves that nothing comes after the last counter.
    EXPECT_TRUE(spi.ends_with("    2 \t Query no-master-error counter  \n"));
}

} // namespace
