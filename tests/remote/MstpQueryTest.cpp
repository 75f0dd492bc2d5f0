// The gateway's BACnet MS/TP wire side: map and query replies, the steps a
// reply asks for, the discovery-file parser, type codes, present-value checks
// and the frames.

#include <gtest/gtest.h>

#include "remote/MstpQuery.h"

#include <bit>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Gives the float's bit pattern, not its value, as eight digits with the most significant byte
// first: 21.5f is 41AC0000.
std::string Hex(float value) {
    // Eight digits and the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(value));
    return text;
}

std::string HexText(const std::string& text) {
    std::string hex;
    char pair[3];
    // The unsigned type keeps a byte above 0x7F from being sign-extended when it is passed to the
    // %02X conversion.
    for (unsigned char c : text) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        hex += pair;
    }
    return hex;
}

// A query reply as the link hands it over: status, 27 data bytes, checksum, CR.
std::string QueryReply(int state, int code, const std::string& text, float value) {
    char head[8];
    std::snprintf(head, sizeof head, "A%02X%02X", state, code);
    std::string padded = text;
    // Pads short text with blanks and cuts longer text, so the value behind it stays at a fixed
    // offset.
    padded.resize(18, ' ');
    // The data are state, code, 18 text bytes, four value bytes and three zeros, 27 in all. With
    // the status letter, two checksum characters and the CR the reply is 1 + 54 + 2 + 1 = 58
    // characters.
    return head + HexText(padded) + Hex(value) + "000000" + "cc\r";
}

// The first byte, 0x14, is the highest master, 20. The sixteen bytes after it are one flag per
// address, and a flag need not be 1: the last one is 0x80 and still reads as on line.
TEST(MstpQuery, TheMapBlockGivesMaxMasterAndSixteenFlags) {
    const auto block = DecodeMstpMapBlock("A14"
                                          "01000000000100000000000000000080"
                                          "cc\r");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->maxMaster, 20);
    std::array<bool, 16> expected{};
    expected[0] = expected[5] = expected[15] = true;
    EXPECT_EQ(block->online, expected);
    // Fourteen flag bytes instead of sixteen make the whole block invalid; the flags that did
    // arrive are not returned.
    EXPECT_FALSE(DecodeMstpMapBlock("A14"
                                    "0100000000010000000000000000"
                                    "cc\r"))
        << "cut short";
}

TEST(MstpQuery, TheReplyDecodesItsFieldsAndAShortReplyIsNoReply) {
    const auto done = DecodeMstpQueryReply(QueryReply(5, 0, "AHU-7", 21.5f));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->state, 5);
    // The padding is kept: five characters and thirteen blanks make the full 18.
    EXPECT_EQ(done->text, "AHU-7             ");
    EXPECT_FLOAT_EQ(done->value, 21.5f);
    EXPECT_EQ(done->length, 58u);
    std::string nul = QueryReply(5, 0, "", 0);
    // Offset 5 is where the text begins, after the status letter and the two-digit state and code.
    // The six digits replace three blanks, so the reply keeps its length and the text ends at the
    // NUL.
    nul.replace(5, 6, "414200"); // "AB" then a NUL
    EXPECT_EQ(DecodeMstpQueryReply(nul)->text, "AB");
    // While the query is still pending in state 1, the first text byte carries the progress: 0x2A
    // is 42.
    const auto pending = DecodeMstpQueryReply(QueryReply(1, 0, std::string(1, '\x2A'), 0));
    EXPECT_EQ(pending->progress, 42);
    // Of the 58 characters 48 remain, so the reply is refused although state, code and text are
    // complete.
    EXPECT_FALSE(DecodeMstpQueryReply(QueryReply(5, 0, "x", 1).substr(0, 48)));
}

// State 5 is the one in which the code decides the step; states 1 and 4 keep polling, even with an
// error code such as 6. With code 0, text that begins with *# asks for the query again. Codes 105
// and 115 lie between error codes and still poll, so the error codes are not one continuous range.
TEST(MstpQuery, EachStateAndCodeAsksForItsStep) {
    struct Case {
        int state;
        int code;
        const char* text;
        MstpQueryStep step;
        const char* name;
    } cases[] = {
        {1, 0, "", MstpQueryStep::Poll, ""},
        {4, 6, "", MstpQueryStep::Poll, "BACNET_QUERY_ACK_TIMED_OUT"},
        {5, 0, "Boiler", MstpQueryStep::Success, ""},
        {5, 5, "Boiler", MstpQueryStep::Success, ""},
        {5, 0, "*#again", MstpQueryStep::Repeat, ""},
        {5, 5, "x*#", MstpQueryStep::Success, ""},
        {5, 6, "", MstpQueryStep::RetryError, "BACNET_QUERY_ACK_TIMED_OUT"},
        {5, 7, "", MstpQueryStep::RetryError, "BACNET_QUERY_TIMED_OUT"},
        {5, 254, "", MstpQueryStep::RetryError, "BACNET_QUERY_BUSY"},
        {5, 101, "", MstpQueryStep::Error, "BACNET_QUERY_ERROR"},
        {5, 104, "", MstpQueryStep::Error, "BACNET_QUERY_ERROR"},
        {5, 105, "", MstpQueryStep::Poll, ""},
        {5, 110, "", MstpQueryStep::Error, "BACNET_QUERY_ERROR"},
        {5, 114, "", MstpQueryStep::Error, "BACNET_QUERY_ERROR"},
        {5, 115, "", MstpQueryStep::Poll, ""},
        {5, 116, "", MstpQueryStep::Error, "BACNET_QUERY_ERROR"},
        {5, 255, "", MstpQueryStep::ErrorRetry, "BACNET_QUERY_ERROR"},
        {5, 1, "", MstpQueryStep::Poll, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.code);
        const MstpQueryReply reply{.state = c.state, .code = c.code, .text = c.text};
        EXPECT_EQ(ClassifyMstpReply(reply), c.step);
        // The name depends on the code alone, which is why state 4 with code 6 has a name although
        // its step is Poll.
        EXPECT_STREQ(MstpQueryErrorName(c.code), c.name);
    }
}

// Puts a title in front of the object lines, because the parser takes the MAC from the first line
// and refuses a file without it. The default title names MAC 12.
std::vector<std::string>
File(std::vector<std::string> objectLines,
     const std::string& head = "Point discovery of MAC 12, DeviceID 1200: found: 5") {
    objectLines.insert(objectLines.begin(), head);
    return objectLines;
}

// Three lines become entries: AI-3, MSV-70000 and AV-2. The last has POINT-INFOX behind it and
// still counts, because the marker is compared as a prefix at its fixed column. Name and value
// lines add no entry.
TEST(MstpQuery, TheDiscoveryFileGivesItsMacAndTheInfoLinesByTheirPrefix) {
    const auto list = ParseDiscoveryLines(File({
        "",
        "Point       1: [Dev-1200          ] POINT-INFO",
        "Point       2: [AI-3              ] POINT-INFO",
        "Point       2: [Room temp         ] POINT-NAME",
        "Point       2: [21.500] PRESENT-VALUE",
        "point       3: [MSV-70000         ] point-info", // the marker is matched as written
        "POINT       4: [MSV-70000         ] POINT-INFO", // the word "Point" in any case
        "Point       5: [BO-4194304        ] POINT-INFO", // above the highest instance
        "Point       6: [XY-1              ] POINT-INFO", // unknown type
        "*Point      7: [AV-1              ] POINT-INFO",
        "Point       8: [AV-1] POINT-INFO", // too short: the marker is not at 36
        "Point       9: [AV-2              ] POINT-INFOX",
    }));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->mac, 12);
    ASSERT_EQ(list->entries.size(), 3u);
    EXPECT_EQ(list->entries[0].type, 0);
    EXPECT_EQ(list->entries[0].instance, 3.0f);
    EXPECT_EQ(list->entries[1].type, 19);
    EXPECT_EQ(list->entries[1].instance, 70000.0f);
    EXPECT_EQ(list->entries[2].type, 2);
    EXPECT_EQ(list->entries[2].instance, 2.0f);
    // The positions follow the gateway codes less one: AI is 0, AV 2, BO 4 and MSV 8. The BO is
    // counted before its instance is refused, so the sum here is one more than the number of
    // entries.
    const std::array<int, 9> perType = {1, 0, 1, 0, 1, 0, 0, 0, 1}; // the refused BO still counted
    EXPECT_EQ(list->perType, perType);
    // The device object has its own counter and does not enter the list of points.
    EXPECT_EQ(list->devices, 1);
    EXPECT_EQ(list->unknown, 1);
    EXPECT_EQ(list->wrongLines, 2);
}

// The title is matched in any case, and 128 is the last MAC accepted. A missing number, another
// kind of discovery title or an empty file gives no list at all.
TEST(MstpQuery, TheFirstLineMustNameAMacUpTo128) {
    EXPECT_EQ(ParseDiscoveryLines(File({}, "POINT DISCOVERY OF MAC 128, DeviceID 5: found: 0"))->mac, 128);
    EXPECT_FALSE(ParseDiscoveryLines(File({}, "Point discovery of MAC 129, DeviceID 5: found: 0")));
    EXPECT_FALSE(ParseDiscoveryLines(File({}, "Point discovery of MAC x")));
    EXPECT_FALSE(ParseDiscoveryLines(File({}, "Device name discovery result of 3 devices:")));
    EXPECT_FALSE(ParseDiscoveryLines({}));
    // A starred object line is passed over without spoiling the file: the list exists but is
    // empty.
    const auto starred = ParseDiscoveryLines(File({"*Point       1: [AI-1              ] POINT-INFO"}));
    ASSERT_TRUE(starred);
    EXPECT_TRUE(starred->entries.empty());
}

TEST(MstpQuery, TheListStopsAtAThousandEntries) {
    std::vector<std::string> lines;
    // Three lines more than the list can hold, so that both the limit and the handling of the
    // surplus show.
    for (int n = 1; n <= 1003; ++n) {
        char line[64];
        // The widths put the marker at column 36: 6 for the word and its blank, 7 for the number,
        // 3 for the colon, blank and bracket, 18 for the name and 2 for the closing bracket and
        // blank.
        std::snprintf(line, sizeof line, "Point %7d: [%-18s] POINT-INFO", n,
                      ("AO-" + std::to_string(n)).c_str());
        lines.push_back(line);
    }
    const auto list = ParseDiscoveryLines(File(lines));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entries.size(), 1000u);
    EXPECT_EQ(list->entries.back().instance, 1000.0f);
    // The lines past the limit are valid, yet they are counted as wrong instead of being dropped
    // silently.
    EXPECT_EQ(list->wrongLines, 3);
}

// Splits at each line feed and leaves it out. Text after the last one becomes a line of its own,
// but a final line feed adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// What a point discovery writes, its own "Add points" reads back: the MAC of the
// title and each listed object by its info line, whatever name, value, error and
// cancel lines stand between them.
TEST(MstpQuery, APointDiscoveryFileReadsBackAsTheObjectsItListed) {
    // Point 1 first fails and then succeeds, so an error line stands before its info line. The
    // extra line feed after each value line leaves blank lines, which must not count as wrong. The
    // device at point 3 is listed too, so four objects found give three entries and one device.
    const std::string file =
        PointDiscoveryTitle(17, 1234.0f) + ObjectCountText(4) +
        PointQueryErrorLine(1, {.code = 7, .text = "AI-9              "}) +
        PointInfoLine(1, "AI-3              ") + PointNameLine(1, "Zone temp         ") +
        PresentValueLine(1, 0, 21.5f) + "\n" + PointInfoLine(2, "BO-4              ") +
        PresentValueLine(2, 4, 1.0f) + "\n" + PointInfoLine(3, "Dev-1234          ") +
        PresentValueLine(3, kBacnetDeviceType, 0.0f) + "\n" + PointInfoLine(4, "MSV-70000         ") +
        kPointDiscoveryCancelledLine;
    const auto list = ParseDiscoveryLines(Lines(file));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->mac, 17);
    ASSERT_EQ(list->entries.size(), 3u);
    EXPECT_EQ(list->entries[0].type, 0);
    EXPECT_EQ(list->entries[0].instance, 3.0f);
    EXPECT_EQ(list->entries[1].type, 4);
    EXPECT_EQ(list->entries[1].instance, 4.0f);
    EXPECT_EQ(list->entries[2].type, 19);
    EXPECT_EQ(list->entries[2].instance, 70000.0f);
    EXPECT_EQ(list->devices, 1);
    EXPECT_EQ(list->wrongLines, 0);
    EXPECT_EQ(list->unknown, 0);
    // The count text completes the title's line, so the parser sees both as the one first line it
    // needs.
    EXPECT_EQ(Lines(file)[0], "Point discovery of MAC 17, DeviceID 1234: found: 4");
    EXPECT_EQ(PointDiscoveryFileName(false, 17), "BACNET_DISCOVERY_MAC_17.TXT");
    EXPECT_EQ(PointDiscoveryFileName(true, 1234), "BACNET_DISCOVERY_DEV_ID_1234.TXT");
}

// The same value prints differently by type: a device shows On line whatever its value, binary
// types a whole number with active or inactive, type 2 three decimals, and an unlisted type
// Unknown.
TEST(MstpQuery, PresentValueLinesFollowTheObjectsTypeAndTheCountIsBounded) {
    EXPECT_EQ(PresentValueLine(5, kBacnetDeviceType, 3.0f), "Point       5: [On line] PRESENT-VALUE\n");
    EXPECT_EQ(PresentValueLine(5, 3, 1.0f), "Point       5: [1] PRESENT-VALUE = active\n");
    EXPECT_EQ(PresentValueLine(5, 5, 0.0f), "Point       5: [0] PRESENT-VALUE = inactive\n");
    EXPECT_EQ(PresentValueLine(5, 2, 21.5f), "Point       5: [21.500] PRESENT-VALUE\n");
    EXPECT_EQ(PresentValueLine(5, 77, 21.5f), "Point       5: [Unknown] PRESENT-VALUE\n");
    // Converting NaN or a float beyond the range of int is undefined in C++, so such input has to
    // be caught first. It gives 4194303, the highest instance that fits in 22 bits.
    EXPECT_EQ(WholeInstance(std::numeric_limits<float>::quiet_NaN()), 4194303);
    EXPECT_EQ(WholeInstance(3e10f), 4194303);

    // A count outside 1 to 999 is brought to the nearer limit and reported: 0 gives 1 and 1000
    // gives 999, each with a message. The caller thus has a usable count in either case.
    struct Case {
        int word;
        int count;
        bool message;
        bool inRange;
    } cases[] = {{0, 1, true, false}, {1, 1, false, true}, {999, 999, false, true}, {1000, 999, true, false},
                 {65535, 999, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ObjectCountCheck check = CheckObjectCount(c.word);
        EXPECT_EQ(check.count, c.count);
        EXPECT_EQ(check.message != nullptr, c.message);
        EXPECT_EQ(check.inRange, c.inRange);
    }
}

// The nine known types get codes 1 to 9 without gaps, although their BACnet numbers jump from 5 to
// 13 and from 14 to 19. Code 0 means the gateway has no such point type, and the name then shows
// the BACnet number instead of the instance.
TEST(MstpQuery, BacnetTypesMapToTheGatewayCodesAndNames) {
    const int types[] = {0, 1, 2, 3, 4, 5, 13, 14, 19, 8, 6, 255};
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    const char* names[] = {"AI-7",  "AO-7",  "AV-7",  "BI-7",  "BO-7",  "BV-7",
                           "MSI-7", "MSO-7", "MSV-7", "Unk-8", "Unk-6", "Unk-255"};
    for (std::size_t i = 0; i < std::size(types); ++i) {
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(GatewayCodeOfBacnetType(types[i]), codes[i]);
        EXPECT_EQ(GatewayPointName(types[i], 7), names[i]);
    }
}

// The total is points times repeat plus one, so 10 points repeated twice are 30. They fill 101 to
// 130, and the last number grows from 100 to 130. The start plus the total may reach 1000 but not
// pass it: 990 + 10 is accepted and ends at 999, while 991 + 10 is refused.
TEST(MstpQuery, AddingPointsIsCheckedInOrderAndGrowsTheDatabaseAtMostTo1000) {
    struct Case {
        AddPointsFields fields; // first, last, points, repeat, from, to
        const char* refusal;
        int total;
        int newLast;
    } cases[] = {
        {{1, 100, 10, 2, 101, 110}, nullptr, 30, 130},
        {{1, 500, 10, 0, 101, 110}, nullptr, 10, 500}, // inside the database: its size stays
        {{1, 100, 10, 2, 991, 1000},
         "Total number of points exceed remote DB size.",
         0,
         0}, // 991 + 30 > 1000
        {{1, 100, 10, 0, 991, 1000},
         "Total number of points exceed remote DB size.",
         0,
         0}, // 991 + 10 > 1000
        {{1, 100, 10, 0, 990, 999}, nullptr, 10, 999},
        {{1, 100, 999, 0, 1, 999}, nullptr, 999, 999},
        {{0, 100, 10, 0, 101, 110}, "Wrong start or end DB number.", 0, 0},
        {{50, 49, 10, 0, 101, 110}, "Wrong start or end DB number.", 0, 0},
        {{1, 100, 0, 11, 0, 0}, "Wrong number of points.", 0, 0}, // the first failing check speaks
        {{1, 100, 10, 11, 0, 0}, "Only from 0 and up to 10 MAC addresses can be repeated.", 0, 0},
        {{1, 100, 10, -1, 101, 110}, "Only from 0 and up to 10 MAC addresses can be repeated.", 0, 0},
        {{1, 100, 10, 0, 110, 101}, "Wrong from or to DB number.", 0, 0},
        {{1, 100, 10, 0, 101, 1001}, "Wrong from or to DB number.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields.from << "+" << c.fields.points << "x" << c.fields.repeat);
        const AddPointsPlan plan = PlanAddedPoints(c.fields);
        // A null refusal marks an accepted plan. The zeros in the refused rows are placeholders
        // and are not compared.
        if (c.refusal == nullptr) {
            EXPECT_EQ(plan.refusal, nullptr);
            EXPECT_EQ(plan.total, c.total);
            EXPECT_EQ(plan.newLast, c.newLast);
        } else {
            EXPECT_STREQ(plan.refusal, c.refusal);
        }
    }
}

// Each refusal still carries a value that would be valid: 0 for the binary types 4 and 5, 1 for
// the multistate types 14 and 19. Accepted multistate values lose their fraction, 3.7 becoming 3,
// and 65535 is the highest. Types 1, 3 and 13 pass unchanged.
TEST(MstpQuery, PresentValuesOfBinaryAndMultistateObjectsAreChecked) {
    struct Case {
        int type;
        float value;
        bool ok;
        float sent;
    } cases[] = {
        {4, 2.0f, false, 0.0f},         {5, 1.0f, true, 1.0f},          {5, 0.5f, false, 0.0f},
        {3, 2.0f, true, 2.0f}, // a binary input is not checked
        {14, 70000.0f, false, 1.0f},    {19, 3.7f, true, 3.0f},         {19, -0.5f, false, 1.0f},
        {14, 65535.0f, true, 65535.0f}, {13, 70000.0f, true, 70000.0f}, {1, 3.7f, true, 3.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
        const PresentValueCheck check = CheckPresentValue(c.type, c.value);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_FLOAT_EQ(check.value, c.sent);
    }
}

TEST(MstpQuery, RequestDataStandsAtItsOffsetsAndTheCommandFieldIsFilledByPosition) {
    // The float goes as its bit pattern, and the last argument fills four digits here, where the
    // type in the next frame takes two.
    EXPECT_EQ(MstpObjectInfoFrame(12, 1, 1200.0f, 3), ">aa1EDC0C0001" + Hex(1200.0f) + "0003cc\r");
    EXPECT_EQ(MstpObjectFrame(0xDE, 12, 0, 70000.0f, 19), ">aa1EDE0C0000" + Hex(70000.0f) + "13cc\r");
    EXPECT_EQ(MstpWriteFrame(12, 1, 1.0f, 4, 8, 3, 1.0f),
              ">aa1EDF0C0001" + Hex(1.0f) + "040803" + Hex(1.0f) + "cc\r");
    // Numbers are sent in hex, so the 16 appears as 10. The zero value still takes its eight
    // digits, which keeps the frame the same length.
    EXPECT_EQ(MstpWriteFrame(12, 0, 1.0f, 4, 16, 2, 0.0f),
              ">aa1EDF0C0000" + Hex(1.0f) + "041002" + Hex(0.0f) + "cc\r");
}

} // namespace
