// The gateway database's section file and report rows.

#include <gtest/gtest.h>

#include "remote/GatewayRemotesIni.h"

#include <functional>

namespace {

// Three COM1 points and two COM2 points, as many as kCom1 and kCom2 hold. The indices and line
// numbers in the tests follow from this size, so changing it means recounting them.
const GatewayRanges kSmall{1, 3, 1001, 1002};

// A file as a save writes it, after its first line.
std::vector<GatewayIniLine> FileOf(const GatewayRanges& ranges, const std::vector<GatewayIniRecord>& com1,
                                   const std::vector<GatewayIniRecord>& com2) {
    std::vector<GatewayIniLine> lines;
    const std::vector<std::string> head = GatewayIniHeadLines(ranges);
    for (std::size_t i = 1; i < head.size(); ++i)
        lines.push_back({head[i]});
    // A record holds no point number of its own. It is counted up from the port's first point, so
    // kCom2's records become 1001 and 1002.
    int point = ranges.com1Min;
    for (const GatewayIniRecord& r : com1)
        for (const std::string& line : GatewayIniRecordLines(point++, r))
            lines.push_back({line});
    lines.push_back({kGatewayIniCom2Line});
    point = ranges.com2Min;
    for (const GatewayIniRecord& r : com2)
        for (const std::string& line : GatewayIniRecordLines(point++, r))
            lines.push_back({line});
    lines.push_back({kGatewayIniEndLine});
    return lines;
}

// Keeps the values only. A test that needs a record's line number or refused mark has to look at
// port.records itself.
std::vector<GatewayIniRecord> Records(const GatewayIniPort& port) {
    std::vector<GatewayIniRecord> records;
    for (const GatewayIniRecordRead& r : port.records)
        records.push_back(r.record);
    return records;
}

// Each record is address, type and object number. Address and type 0 must pass as ordinary values,
// and 4194303 and 65536 do not fit in 16 bits, so narrowing the object number would break the
// round trip.
const std::vector<GatewayIniRecord> kCom1{{12, 3, 40001}, {0, 0, 1}, {254, 9, 4194303}};
const std::vector<GatewayIniRecord> kCom2{{7, 8, 102}, {1, 4, 65536}};

TEST(GatewayIniFile, WritesTheLayoutLineByLine) {
    EXPECT_EQ(GatewayIniHeadLines({5, 900, 1100, 2000}),
              (std::vector<std::string>{"[REMOTE_GTW7]", "m_com1Min=5", "m_com1Max=900", "m_com2Min=1100",
                                        "m_com2Max=2000", "[REMOTE_GTW7-COM1]"}));
    EXPECT_EQ(GatewayIniRecordLines(1001, {3, 2, 65537}),
              (std::array<std::string, 4>{"Remote-1001", "3", "2", "65537"}));
}

TEST(GatewayIniFile, ReadsBackWhatASaveWrote) {
    const GatewayIniFile file = ReadGatewayIni(FileOf(kSmall, kCom1, kCom2), {});
    ASSERT_TRUE(file.rangesValid);
    EXPECT_EQ(file.ranges, kSmall);
    EXPECT_EQ(Records(file.com1), kCom1);
    EXPECT_EQ(Records(file.com2), kCom2);
    // Zero means the port was read to its last record; any other value is the file line where
    // reading it stopped.
    EXPECT_EQ(file.com1.inconsistentLine, 0);
    EXPECT_EQ(file.com2.inconsistentLine, 0);
    EXPECT_EQ(file.fault, "");
    EXPECT_EQ(file.com1.records[0].line, 7); // records begin on line 7
    EXPECT_EQ(file.com2.records[1].line, 7 + 12 + 1 + 4);
}

// Through the product's codec table: the save's lines are the layout above, and
// the restore's reader gives the ranges (also of a file refused for them) and the
// records of both ports in order.
TEST(GatewayIniFile, TheCodecWritesAndReadsTheLayout) {
    // One flat list, COM1's three records before COM2's two. Nothing in a record tells its port;
    // the encoder can split the list only by the ranges it gets as head bytes.
    std::vector<SectionBytes> records;
    for (const auto* port : {&kCom1, &kCom2})
        for (const GatewayIniRecord& r : *port)
            records.push_back(GatewayIniRecordBytes(r));
    const SectionSaveText text = EncodeSection(kGatewayIniCodec, records, GatewayRangesBytes(kSmall));
    EXPECT_TRUE(text.inexact.empty());
    std::vector<std::string> expected = {"[REMOTE_GTW7]"};
    for (const GatewayIniLine& line : FileOf(kSmall, kCom1, kCom2))
        expected.push_back(line.text);
    EXPECT_EQ(text.lines, expected);

    // The decoder starts behind the section header, hence subspan(1). The empty ranges passed as
    // head must give way to those in the file.
    const DecodedSection back =
        DecodeSectionLines(kGatewayIniCodec, std::span(text.lines).subspan(1), GatewayRangesBytes({}));
    ASSERT_EQ(back.fault, "");
    EXPECT_EQ(GatewayRangesOf(back.head), kSmall);
    ASSERT_EQ(back.records.size(), 5u);
    EXPECT_EQ(GatewayIniRecordOf(back.records[2].bytes), kCom1[2]);
    EXPECT_EQ(GatewayIniRecordOf(back.records[4].bytes), kCom2[1]);

    // This list still has its header, so index 2 is COM1's last point. The file is refused for it,
    // yet the limits that were read are handed back.
    std::vector<std::string> wide = text.lines;
    wide[2] = "m_com1Max=1001";
    const DecodedSection refused = DecodeSectionLines(kGatewayIniCodec, std::span(wide).subspan(1), {});
    EXPECT_EQ(refused.fault, kGatewayIniRangesFault);
    EXPECT_TRUE(refused.records.empty());
    EXPECT_EQ(GatewayRangesOf(refused.head), (GatewayRanges{1, 1001, 1001, 1002}));
    // An empty COM1 range: the COM2 line follows the head at once.
    const SectionSaveText com2Only =
        EncodeSection(kGatewayIniCodec, std::vector<SectionBytes>{records[3]}, GatewayRangesBytes({5, 4, 1001, 1001}));
    // A first point of 5 above a last of 4 leaves COM1 without points, so the single record goes
    // to COM2 as point 1001. The first 5 lines, header and limits, are skipped.
    EXPECT_EQ(std::vector<std::string>(com2Only.lines.begin() + 5, com2Only.lines.end()),
              (std::vector<std::string>{"[REMOTE_GTW7-COM1]", "[REMOTE_GTW7-COM2]", "Remote-1001", "7", "8", "102",
                                        "[END]"}));
}

TEST(GatewayIniFile, RangesThatTheDatabaseCannotHoldAreRefusedBeforeAnyRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // COM1 may neither start at 0 nor reach 1001, COM2 neither start at 1000 nor reach 2001, and
    // the first point must lie below the last, so 10 to 10 is refused too. In the last case the
    // COM1 heading stands where COM2's first limit is expected.
    const Case cases[] = {
        {"COM1 up to 1001", {"m_com1Min=1", "m_com1Max=1001", "m_com2Min=1001", "m_com2Max=2000"}},
        {"COM1 from 0", {"m_com1Min=0", "m_com1Max=10", "m_com2Min=1001", "m_com2Max=2000"}},
        {"COM2 from 1000", {"m_com1Min=1", "m_com1Max=10", "m_com2Min=1000", "m_com2Max=2000"}},
        {"COM2 up to 2001", {"m_com1Min=1", "m_com1Max=10", "m_com2Min=1001", "m_com2Max=2001"}},
        {"COM1 first not below its last", {"m_com1Min=10", "m_com1Max=10", "m_com2Min=1001", "m_com2Max=2000"}},
        {"COM2 upside down", {"m_com1Min=1", "m_com1Max=10", "m_com2Min=1500", "m_com2Max=1200"}},
        {"a limit that is no number", {"m_com1Min=1", "m_com1Max=ten", "m_com2Min=1001", "m_com2Max=2000"}},
        {"a limit beyond an int", {"m_com1Min=1", "m_com1Max=99999999999", "m_com2Min=1001", "m_com2Max=2000"}},
        {"a line cut before its value", {"m_com1Min=1", "m_com1Max", "m_com2Min=1001", "m_com2Max=2000"}},
        {"the file ends in the limits", {"m_com1Min=1", "m_com1Max=10"}},
    };
    for (const Case& c : cases) {
        std::vector<GatewayIniLine> lines;
        for (const std::string& line : c.lines)
            lines.push_back({line});
        lines.push_back({"[REMOTE_GTW7-COM1]"});
        for (const std::string& line : GatewayIniRecordLines(1, {1, 1, 1}))
            lines.push_back({line});
        // The ranges passed in are in order themselves, so this also shows that they do not stand
        // in for a bad limit and let the file through.
        const GatewayIniFile file = ReadGatewayIni(lines, {1, 250, 1001, 1250});
        EXPECT_FALSE(file.rangesValid) << c.what;
        EXPECT_TRUE(file.com1.records.empty() && file.com2.records.empty()) << c.what;
    }
    // What was read is shown; a limit that is no number keeps the field's.
    std::vector<GatewayIniLine> lines{{"m_com1Min=2"}, {"m_com1Max=1001"}, {"m_com2Min=x"}, {"m_com2Max=1900"}};
    EXPECT_EQ(ReadGatewayIni(lines, {1, 250, 1001, 1250}).ranges, (GatewayRanges{2, 1001, 1001, 1900}));
}

TEST(GatewayIniFile, RecordsArePlacedByPositionNotByTheirNumber) {
    std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
    // Index 5 is the first record's "Remote-" line and 5 + 4 the second's. A wrong number and a
    // missing one are both accepted: the prefix marks a record, and its position decides the
    // point.
    lines[5].text = "Remote-7"; // the first COM1 record
    lines[5 + 4].text = "Remote-";
    const GatewayIniFile file = ReadGatewayIni(lines, {});
    EXPECT_EQ(Records(file.com1), kCom1);
    EXPECT_EQ(file.com1.inconsistentLine, 0);
}

TEST(GatewayIniFile, AMissingRemoteLineStopsItsPortAndShiftsTheNext) {
    std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
    lines.erase(lines.begin() + 5 + 4); // "Remote-2"
    const GatewayIniFile file = ReadGatewayIni(lines, {});
    ASSERT_EQ(Records(file.com1), std::vector<GatewayIniRecord>{kCom1[0]});
    EXPECT_EQ(file.com1.inconsistentLine, 11); // record 2's address where its "Remote-" line should be
    // COM2 begins two lines later, on record 2's number line: no "Remote-" line either.
    EXPECT_TRUE(file.com2.records.empty());
    EXPECT_EQ(file.com2.inconsistentLine, 13);
}

TEST(GatewayIniFile, AValueThatIsNoNumberStopsItsPortWithoutWritingTheRecord) {
    struct Case {
        const char* what;
        std::size_t line; // index in the lines after the header
        const char* text;
    };
    // 5 + 8 is the third record's "Remote-" line, so the offsets 1 to 3 spoil its three values one
    // at a time.
    const Case cases[] = {
        {"address", 5 + 8 + 1, "addr"},
        {"type", 5 + 8 + 2, ""},
        {"object number", 5 + 8 + 3, "  #3"},
    };
    for (const Case& c : cases) {
        std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
        lines[c.line].text = c.text;
        const GatewayIniFile file = ReadGatewayIni(lines, {});
        EXPECT_EQ(Records(file.com1), (std::vector<GatewayIniRecord>{kCom1[0], kCom1[1]})) << c.what;
        EXPECT_EQ(file.com1.inconsistentLine, static_cast<int>(c.line) + 2) << c.what;
    }
    // A bad value in COM1's last line leaves "[REMOTE_GTW7-COM2]" as the line
    // after it: COM2 reads whole.
    std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
    lines[5 + 11].text = "many";
    const GatewayIniFile file = ReadGatewayIni(lines, {});
    EXPECT_EQ(Records(file.com1).size(), 2u);
    EXPECT_EQ(Records(file.com2), kCom2);
    EXPECT_EQ(file.com2.inconsistentLine, 0);
}

TEST(GatewayIniFile, ARefusedLineLosesItsRecordOnlyAndTheFileEndingEarlyStopsThePort) {
    std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
    // The second member marks a line that was not read whole. Unlike a value that is no number, it
    // does not stop the port: the record keeps its place with a refused mark, and record 3 is
    // still read as the third.
    lines[5 + 4 + 2] = {std::string(249, '7'), true}; // record 2's type
    GatewayIniFile file = ReadGatewayIni(lines, {});
    ASSERT_EQ(file.com1.records.size(), 3u);
    EXPECT_FALSE(file.com1.records[0].refused);
    EXPECT_TRUE(file.com1.records[1].refused);
    EXPECT_EQ(file.com1.records[2].record, kCom1[2]);
    EXPECT_EQ(Records(file.com2), kCom2);

    lines = FileOf(kSmall, kCom1, kCom2);
    // This cuts "[END]" and the last record's type and object number. Its "Remote-" line and
    // address remain, but a partial record is not kept.
    lines.resize(lines.size() - 3); // the file ends inside COM2's last record
    file = ReadGatewayIni(lines, {});
    EXPECT_EQ(Records(file.com2), std::vector<GatewayIniRecord>{kCom2[0]});
    EXPECT_NE(file.com2.inconsistentLine, 0);
}

// A restore takes nothing of a file that is not whole: each port holds as many
// records as its range has points, every line reads whole, and "[END]" follows.
TEST(GatewayIniFile, AFileThatIsNotWholeIsNamedByTheLineThatBreaksIt) {
    struct Case {
        const char* what;
        std::function<void(std::vector<GatewayIniLine>&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"COM1's second \"Remote-\" line missing", [](auto& l) { l.erase(l.begin() + 5 + 4); },
         "line 11: no record of the port's range where one belongs"},
        {"a line too long in COM1's second record", [](auto& l) { l[5 + 4 + 2] = {std::string(249, '7'), true}; },
         "line 13: the line is too long or holds a CR or a NUL"},
        {"the file ends inside COM2's last record", [](auto& l) { l.resize(l.size() - 3); },
         "line 26: no record of the port's range where one belongs"},
        {"a record more than COM2's range",
         [](auto& l) {
             for (const std::string& line : GatewayIniRecordLines(1003, {1, 1, 1}))
                 l.insert(l.end() - 1, GatewayIniLine{line});
         },
         "line 28: \"[END]\" is missing after the last record"},
        {"no end line", [](auto& l) { l.pop_back(); }, "line 28: \"[END]\" is missing after the last record"},
    };
    for (const Case& c : cases) {
        std::vector<GatewayIniLine> lines = FileOf(kSmall, kCom1, kCom2);
        c.spoil(lines);
        EXPECT_EQ(ReadGatewayIni(lines, {}).fault, c.fault) << c.what;
    }
}

TEST(GatewayReportRows, WhichPointsEachPortReports) {
    const GatewayRanges ranges{1, 100, 1001, 2000};
    struct Case {
        int start, end;
        GatewayReportSpan com1, com2;
    };
    // 0 and 0 ask for the whole range of both ports, marked by true. Other limits are put in
    // ascending order, and the numbers alone choose the port: 1000 goes to COM1 although its range
    // ends at 100, and 1001 goes to COM2. A span from 900 to 1100 crosses from one port to the
    // other and reports nothing.
    const Case cases[] = {
        {0, 0, {1, 100, true}, {1001, 2000, true}},
        {900, 1100, {}, {}},
        {1200, 1100, {}, {1100, 1200, false}},
        {20, 5, {5, 20, false}, {}},
        {1000, 1000, {1000, 1000, false}, {}},
        {1001, 1001, {}, {1001, 1001, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GatewayReportSpanOf(1, c.start, c.end, ranges), c.com1) << c.start << ".." << c.end;
        EXPECT_EQ(GatewayReportSpanOf(2, c.start, c.end, ranges), c.com2) << c.start << ".." << c.end;
    }
    EXPECT_EQ(GatewayReportSpan{}.Points(), 0);
    EXPECT_EQ((GatewayReportSpan{1100, 1200, false}.Points()), 101);
}

TEST(GatewayReportRows, RowsAsTheReportWritesThem) {
    EXPECT_EQ(GatewayReportHeader(2, {}, "Master modbus/RTU"),
              "[REMOTE_GTW7 Report COM2 rmt-0 to 0] -- Protocol: Master modbus/RTU\n");
    EXPECT_EQ(GatewayReportDashes(), std::string(56, '-'));
    EXPECT_EQ(GatewayReportDisabledRow(7), "Remote-   7: ** Disabled **\n");
    const GatewayReportPoint p{1001, 12, "HR", 40001, 21.5f, 0xA0, "Offline *WrErr", 3};
    EXPECT_EQ(GatewayReportPointText(p, false), "Remote-1001: address:  12, type: HR-40001,\tcurrent value: 21.500,\t");
    EXPECT_EQ(GatewayReportPointText(p, true),
              "Remote-1001: address:  12, type: HR-40001,\tcurrent value: 21.500,\tstatus: 160 (0xA0) "
              "(Offline *WrErr),\ttimeOut:   3,\t");
    EXPECT_EQ(GatewayReportStatsText(5, 195, 200),
              "offLinePolls:\t5\t( 2.50%), onLinePollsRx:\t195\t(97.50%), onLinePollsTx:\t200\n");
    // The shares are taken of the Tx count, as 5 of 200 gives 2.50 above. With Tx 0 they are
    // written as 0.00 instead of dividing by zero; taken of 4 + 0 polls, the first would be 100.
    EXPECT_EQ(GatewayReportStatsText(4, 0, 0),
              "offLinePolls:\t4\t( 0.00%), onLinePollsRx:\t0\t( 0.00%), onLinePollsTx:\t0\n");
}

} // namespace
