// The IP client's section, spreadsheet and listing files.

#include <gtest/gtest.h>

#include "remote/IPclientFiles.h"

#include <functional>

#include "platform/io/TextFile.h"

namespace {

// The fields are protocol, address, port, retry, id, use-network flag and network. A socket's
// protocol is 6 for Modbus and 4 for BACnet, unlike a point's, which is 2 and 1. The address is
// one 32-bit number with its first octet in the highest byte.
const IpSocket kModbusSocket{6, 0xC0A80114u, 502, 5, 17, 0, 0};
const IpSocket kBacnetSocket{4, 0x0A000007u, 47808, 30, 12, 1, 4660};

std::vector<std::string> SectionLines(const std::vector<IpSocket>& sockets, int count,
                                      const std::vector<std::string>& points) {
    std::vector<std::string> lines;
    for (int i = 0; i < kIpSockets; ++i)
        lines.push_back(IpSectionSocketLine(i + 1, i < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(i)] : IpSocket{}));
    lines.push_back(IpSectionCountLine(count));
    lines.insert(lines.end(), points.begin(), points.end());
    lines.push_back("[END]");
    return lines;
}

std::vector<std::string> Texts(const IpLoad& load) {
    std::vector<std::string> texts;
    for (const IpLoadMessage& m : load.messages)
        texts.push_back(m.text);
    return texts;
}

TEST(IpSectionFile, LinesAsTheLayoutGivesThem) {
    EXPECT_EQ(IpSectionSocketLine(1, kModbusSocket), "1 6 3232235796 502 5 17 0 0");
    EXPECT_EQ(IpSectionSocketLine(2, kBacnetSocket), "2 4 167772167 47808 30 12 1 4660");
    EXPECT_EQ(IpSectionCountLine(12), "12 [List of IP remote points]");
    // The line starts with number, protocol, socket, type, channel and quantity, and ends with
    // format and order. The socket is held from 0 but written from 1, so 1 becomes 2, and channel
    // 40 comes before quantity 2 although the initializer names them the other way round.
    EXPECT_EQ(IpSectionPointLine(3, {.protocol = 2, .socket = 1, .type = 3, .quantity = 2, .channel = 40, .format = 6, .order = 1}),
              "3 2 2 3 40 2 0 6 1");
}

TEST(IpSectionFile, ARestoreReadsBackWhatASaveWrote) {
    std::vector<std::string> points;
    std::vector<IpFilePoint> expected;
    for (int n = 1; n <= kIpPoints; ++n) {
        // Odd points are Modbus and run through formats 1, 3, 5 and 7 and byte orders 1 and 3.
        // Even ones are BACnet with a quantity of 9, which must come back unchanged.
        const IpPointView v = n % 2 ? IpPointView{.protocol = 2, .socket = 0, .type = 3, .quantity = 1, .channel = n, .format = n % 8, .order = n % 4}
                                    : IpPointView{.protocol = 1, .socket = 1, .type = 6, .quantity = 9, .channel = 1000 + n};
        points.push_back(IpSectionPointLine(n, v));
        expected.push_back({n, v});
    }
    const IpLoad load = ReadIpSection(SectionLines({kModbusSocket, kBacnetSocket}, kIpPoints, points));
    // The streamed operand is evaluated only when the check fails, and then there is a message to
    // show. Called on an empty list, front() would be undefined.
    EXPECT_TRUE(load.messages.empty()) << Texts(load).front();
    EXPECT_TRUE(load.succeeded);
    EXPECT_EQ(load.count, kIpPoints);
    ASSERT_EQ(load.sockets.size(), 20u);
    EXPECT_EQ(load.sockets[0], kModbusSocket);
    EXPECT_EQ(load.sockets[1], kBacnetSocket);
    EXPECT_EQ(load.sockets[19], (IpSocket{.retry = 5, .id = 1}));
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i].view.polled = 250; // not part of a line: the dialog's
    std::vector<IpFilePoint> read = load.points;
    for (IpFilePoint& p : read)
        p.view.polled = 250;
    EXPECT_EQ(read, expected);
}

// Through the product's codec table: the save's lines are the layout, the count
// line from the points; the reader gives the lines' numbers back as they are.
TEST(IpSectionFile, TheCodecWritesAndReadsTheLayout) {
    const IpPointView modbus{.protocol = 2, .socket = 1, .type = 3, .quantity = 2, .channel = 40, .format = 6, .order = 1};
    std::vector<SectionBytes> records;
    for (int i = 0; i < kIpSockets; ++i)
        records.push_back(IpSocketRecordBytes(i + 1, i == 0 ? kModbusSocket : IpSocket{}));
    records.push_back(IpPointRecordBytes(1, modbus));
    records.push_back(IpPointRecordBytes(2, IpPointView{}));
    const SectionSaveText text = EncodeSection(kIpSectionCodec, records);
    EXPECT_TRUE(text.inexact.empty());
    std::vector<std::string> expected = {"[IP_SOCKETS]"};
    for (const std::string& line :
         SectionLines({kModbusSocket}, 2, {IpSectionPointLine(1, modbus), IpSectionPointLine(2, IpPointView{})}))
        expected.push_back(line);
    EXPECT_EQ(text.lines, expected);
    const DecodedSection back = DecodeSectionLines(kIpSectionCodec, std::span(text.lines).subspan(1));
    ASSERT_EQ(back.fault, "");
    ASSERT_EQ(back.records.size(), 22u);
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(back.records[i].bytes, records[i]) << i;

    // A format past the list's end (erased memory reads 0xFF): saved as the last
    // format, named, and the file still restores.
    records[21][13] = 9;
    const SectionSaveText past = EncodeSection(kIpSectionCodec, records);
    // Header, 20 sockets, count and point 1 come first, so index 23 is point 2. Its format 9 is
    // written as 7, the highest the reader takes; a larger number in the line would get the whole
    // file refused on restore.
    EXPECT_EQ(past.lines[23], "2 0 1 0 1 1 0 7 0");
    ASSERT_EQ(past.inexact.size(), 1u);
    EXPECT_TRUE(past.inexact[0].starts_with("point 2 holds bytes")) << past.inexact[0];
    EXPECT_EQ(DecodeSectionLines(kIpSectionCodec, std::span(past.lines).subspan(1)).fault, "");
}

// What the dialog corrects inside a field's range is corrected and said.
TEST(IpSectionFile, SequencesSocketsAndQuantitiesAreCorrectedAndSaid) {
    // Point 1 carries the number 2. Point 2 carries the number 7, names socket 25 of 20 and asks
    // for a quantity of 40. The line replaced below is socket 4, numbered 5. All of these fit
    // their fields, so the file is corrected and not refused.
    std::vector<std::string> outOfOrder = SectionLines({}, 2, {"2 2 1 3 10 1 0 0 0", "7 2 25 3 10 40 0 0 0"});
    outOfOrder[3] = "5 0 0 0 5 1 0 0";
    const IpLoad fixed = ReadIpSection(outOfOrder);
    EXPECT_EQ(fixed.fault, "");
    EXPECT_TRUE(fixed.succeeded);
    EXPECT_EQ(Texts(fixed), (std::vector<std::string>{
                                "Socket data sequence mismatch, please verify",
                                "Remote point data sequence mismatch, please verify",
                                "Remote point data sequence mismatch, please verify",
                                "Remote point socket used mismatch, please verify", "Remote point quantity, please verify"}));
    ASSERT_EQ(fixed.points.size(), 2u);
    EXPECT_EQ(fixed.points[0].number, 1);
    EXPECT_EQ(fixed.points[1].number, 2);
    // The fallback is the first socket, held as 0, and a quantity of 1.
    EXPECT_EQ(fixed.points[1].view.socket, 0);
    EXPECT_EQ(fixed.points[1].view.quantity, 1);
    // The fifth message is the one about the quantity. Its index is the point's number, counted
    // from 1, and not its position in load.points.
    EXPECT_EQ(fixed.messages[4].step, IpLoadStep::Point);
    EXPECT_EQ(fixed.messages[4].index, 2);
}

// A file the reader cannot take whole is refused before its first write, the line
// named: a socket or point line that is no numbers its fields take, a count
// outside 1..250, fewer points than it counts, no end after them.
TEST(IpSectionFile, AFileItCannotTakeWholeIsRefusedByLine) {
    const std::string point1 = "1 2 1 3 10 1 0 0 0";
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"a socket line of one number", [](auto& l) { l[3] = "99999"; },
         "line 5: socket 4 is no eight numbers its fields take"},
        {"a NUL byte in place of the retry", [](auto& l) { l[0][19] = '\0'; },
         "line 2: socket 1 is no eight numbers its fields take"},
        {"a retry beyond its byte", [](auto& l) { l[0] = "1 6 3232235796 502 300 17 0 0"; },
         "line 2: socket 1 is no eight numbers its fields take"},
        {"fewer than 20 sockets", [](auto& l) { l.erase(l.begin() + 12, l.begin() + 20); },
         "line 14: socket 13 is no eight numbers its fields take"},
        {"the end among the sockets", [](auto& l) { l.resize(12); l.push_back("[END]"); },
         "line 14: Unexpected end of file in IP sockets. It holds 12 of the 20 sockets."},
        {"count 0", [](auto& l) { l[20] = IpSectionCountLine(0); },
         "line 22: Max IP remote point configuration inconsistent, please verify"},
        {"count 251", [](auto& l) { l[20] = IpSectionCountLine(251); },
         "line 22: Max IP remote point configuration inconsistent, please verify"},
        {"a header without its list", [](auto& l) { l[20] = "1 [Lost]"; },
         "line 22: Inconsistent IP remote point header, please verify."},
        {"[END] before the last point", [](auto& l) { l[20] = IpSectionCountLine(3); },
         "line 24: the file ends after 1 of its 3 points"},
        {"a point line cut short", [](auto& l) { l[21] = "1 2 1 3 10"; },
         "line 23: point 1 is no nine numbers its fields take"},
        {"a format past the list", [](auto& l) { l[21] = "1 2 1 3 10 1 0 8 0"; },
         "line 23: point 1 is no nine numbers its fields take"},
        {"a point more than counted", [](auto& l) { l.insert(l.end() - 1, "2 2 1 3 10 1 0 0 0"); },
         "line 24: \"[END]\" is missing after the last point"},
        {"no end", [](auto& l) { l.pop_back(); }, "line 24: \"[END]\" is missing after the last point"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SectionLines({kModbusSocket}, 1, {point1});
        c.spoil(lines);
        const IpLoad load = ReadIpSection(lines);
        EXPECT_EQ(load.fault, c.fault) << c.what;
        // Even where the sockets or some of the points were readable, none are handed over, so a
        // caller has nothing it could write in part.
        EXPECT_TRUE(load.sockets.empty() && load.points.empty()) << c.what;
    }
}

// A whole spreadsheet file as the export writes it.
std::vector<std::string> CsvLines(const std::vector<std::string>& sockets, int count,
                                  const std::vector<std::string>& points) {
    // Sockets and points each stand between "[START]" and "[END]", and the count heading and the
    // count lie between the two blocks. As in SectionLines, the count need not match the points.
    std::vector<std::string> lines = IpCsvSocketComments();
    lines.push_back("[START]");
    for (int i = 0; i < kIpSockets; ++i)
        lines.push_back(i < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(i)]
                                                              : IpCsvSocketLine(i + 1, IpSocket{.retry = 5, .id = 1}));
    lines.push_back("[END]");
    for (const std::string& line : IpCsvPointComments())
        lines.push_back(line);
    lines.push_back("[Number of of IP remote points]");
    lines.push_back(std::to_string(count));
    lines.push_back("[START]");
    lines.insert(lines.end(), points.begin(), points.end());
    lines.push_back("[END]");
    return lines;
}

TEST(IpCsvFile, AnExportImportedAgainGivesTheSameSocketsAndPoints) {
    // BACnet and unmapped rows leave the quantity column empty, and an unmapped row its channel
    // too. These points hold 1 there because that is what the import fills in; another value would
    // not survive the round trip.
    const IpPointView points[] = {
        {.protocol = 2, .socket = 0, .type = 3, .quantity = 1, .channel = 40, .format = 6, .order = 3},
        {.protocol = 2, .socket = 0, .type = 1, .quantity = 1, .channel = 1},
        {.protocol = 1, .socket = 1, .type = 8, .quantity = 1, .channel = 4194303},
        {.protocol = 0, .socket = 0, .type = 0, .quantity = 1, .channel = 1},
    };
    std::vector<std::string> lines;
    for (int n = 1; n <= 4; ++n)
        lines.push_back(IpCsvPointLine(n, points[n - 1]));
    EXPECT_EQ(lines[0], "1,MODBUS,1,Hreg,40,1,0,FLOAT32,DC_BA");
    EXPECT_EQ(lines[2], "3,BACNET,2,MSV,4194303,,,,");
    EXPECT_EQ(lines[3], "4,NONE,,,,,,,");
    // The use-network flag is written as Y, and the address stands in brackets, without which the
    // import reports an error.
    EXPECT_EQ(IpCsvSocketLine(2, kBacnetSocket), "2,BACNET,[10.0.0.7],47808,30,12,Y,4660");
    const IpLoad load = ReadIpCsv(CsvLines({IpCsvSocketLine(1, kModbusSocket), IpCsvSocketLine(2, kBacnetSocket)}, 4, lines));
    EXPECT_TRUE(load.messages.empty()) << Texts(load).front();
    EXPECT_TRUE(load.succeeded);
    EXPECT_EQ(load.count, 4);
    ASSERT_EQ(load.sockets.size(), 20u);
    EXPECT_EQ(load.sockets[0], kModbusSocket);
    EXPECT_EQ(load.sockets[1], kBacnetSocket);
    ASSERT_EQ(load.points.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(load.points[static_cast<std::size_t>(n - 1)].number, n);
        EXPECT_EQ(load.points[static_cast<std::size_t>(n - 1)].view, points[n - 1]) << n;
    }
}

TEST(IpCsvFile, EveryParseMessage) {
    struct Case {
        const char* what;
        std::string socketLine; // socket 1
        std::string pointLine;  // point 1
        int kind;               // the parse message
        IpSocket socket;        // socket 1 as written
    };
    const std::string goodPoint = "1,NONE,,,,,,,";
    // The last member is the socket after correction. A bad address becomes 1, retry 2 becomes 5,
    // a bad id 1, a bad flag 0 and network 70000 becomes 1, while port 0 is reported but kept.
    // Faults in the point line leave the socket as it was. With protocol NONE nothing is reported:
    // port 0 and retry 99 stay, and id 900, flag "?" and network -1 become 1, 0 and 1.
    const Case cases[] = {
        {"protocol NULL", "1,NULL,[10.0.0.1],502,5,1,N,0", goodPoint, 1, {0, 0x0A000001u, 502, 5, 1, 0, 0}},
        {"a point protocol word", IpCsvSocketLine(1, kModbusSocket), "1,TCP,1,Hreg,1,1,0", 2, kModbusSocket},
        {"an address without brackets", "1,MODBUS,10.0.0.1,502,5,1,N,0", goodPoint, 3, {6, 1u, 502, 5, 1, 0, 0}},
        {"an octet above 255", "1,MODBUS,[10.0.0.256],502,5,1,N,0", goodPoint, 3, {6, 1u, 502, 5, 1, 0, 0}},
        {"port 0", "1,MODBUS,[10.0.0.1],0,5,1,N,0", goodPoint, 4, {6, 0x0A000001u, 0, 5, 1, 0, 0}},
        {"retry 2", "1,MODBUS,[10.0.0.1],502,2,1,N,0", goodPoint, 5, {6, 0x0A000001u, 502, 5, 1, 0, 0}},
        {"a point out of order", IpCsvSocketLine(1, kModbusSocket), "2,MODBUS,1,Hreg,1,1,0", 7, kModbusSocket},
        {"a data type word", IpCsvSocketLine(1, kModbusSocket), "1,MODBUS,1,Holding,1,1,0", 8, kModbusSocket},
        {"a format word", IpCsvSocketLine(1, kModbusSocket), "1,MODBUS,1,Hreg,1,1,0,REAL,AB_CD", 9, kModbusSocket},
        {"a byte order word", IpCsvSocketLine(1, kModbusSocket), "1,MODBUS,1,Hreg,1,1,0,UINT16,ABCD", 9, kModbusSocket},
        {"Modbus id 0", "1,MODBUS,[10.0.0.1],502,5,0,N,0", goodPoint, 10, {6, 0x0A000001u, 502, 5, 1, 0, 0}},
        {"BACnet MAC 200", "1,BACNET,[10.0.0.1],47808,5,200,N,0", goodPoint, 10, {4, 0x0A000001u, 47808, 5, 1, 0, 0}},
        {"use network X", "1,BACNET,[10.0.0.1],47808,5,2,X,0", goodPoint, 11, {4, 0x0A000001u, 47808, 5, 2, 0, 0}},
        {"network 70000", "1,BACNET,[10.0.0.1],47808,5,2,Y,70000", goodPoint, 12, {4, 0x0A000001u, 47808, 5, 2, 1, 1}},
        {"none corrects without a word", "1,NONE,[0.0.0.0],0,99,900,?,-1", goodPoint, 0, {0, 0, 0, 99, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // A message quotes the line it is about. Kinds 2, 7, 8 and 9 concern the point line, the
        // other kinds in the table the socket line. Kind 0 expects no message and leaves the loop
        // body before this text is used.
        const std::string line = c.kind == 1 || (c.kind >= 3 && c.kind <= 5) || c.kind >= 10 ? c.socketLine : c.pointLine;
        const IpLoad load = ReadIpCsv(CsvLines({c.socketLine}, 1, {c.pointLine}));
        ASSERT_EQ(load.sockets.size(), 20u) << c.what;
        EXPECT_EQ(load.sockets[0], c.socket) << c.what;
        if (c.kind == 0) {
            EXPECT_TRUE(load.messages.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(load.messages.empty()) << c.what;
        EXPECT_EQ(load.messages[0].text, IpParseMessage(c.kind, line)) << c.what;
        EXPECT_TRUE(load.messages[0].parse) << c.what;
    }
    // No case above leads to messages 6 and 13, so their texts are checked by calling the function
    // directly.
    EXPECT_EQ(IpParseMessage(6, "x"), "Error parsing the remote point following line:\n\nx\nVerify manually after importing.");
    EXPECT_EQ(IpParseMessage(13, "x"), "Error parsing uknown flag from the following line:\n\nx\nVerify manually after importing.");
}

TEST(IpCsvFile, TheFormatColumnsAreRead) {
    const IpLoad load = ReadIpCsv(CsvLines({IpCsvSocketLine(1, kModbusSocket)}, 2,
                                           {"1,MODBUS,1,Ireg,7,1,0,FLOAT32,CD_AB", "2,MODBUS,1,Hreg,8,1,0"}));
    ASSERT_EQ(load.points.size(), 2u);
    EXPECT_EQ(load.points[0].view.format, 6);
    EXPECT_EQ(load.points[0].view.order, 1);
    EXPECT_EQ(load.points[1].view.format, 0) << "columns left out keep the defaults";
    EXPECT_TRUE(load.messages.empty());
}

TEST(IpCsvFile, FileLayoutFaults) {
    std::vector<std::string> noStart = {"// a comment", "1,MODBUS,[10.0.0.1],502,5,1,N,0"};
    std::vector<std::string> shortSockets = CsvLines({}, 1, {});
    shortSockets.resize(IpCsvSocketComments().size() + 6);
    std::vector<std::string> noNumber = CsvLines({}, 1, {"1,NONE,,,,,,,"});
    // Index of the count heading: the socket comments, then 22 lines for "[START]", 20 sockets and
    // "[END]", then the point comments. The count follows at + 1 and the "[START]" of the points
    // at + 2.
    const std::size_t numberLine = IpCsvSocketComments().size() + 22 + IpCsvPointComments().size();
    noNumber[numberLine] = "[Count]";
    std::vector<std::string> noPointStart = CsvLines({}, 1, {"1,NONE,,,,,,,"});
    noPointStart[numberLine + 2] = "[BEGIN]";
    std::vector<std::string> earlyEnd = CsvLines({}, 3, {"1,NONE,,,,,,,"});
    earlyEnd.pop_back();
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> messages;
        bool succeeded;
        std::size_t sockets, points;
    };
    // Unlike a section file, a spreadsheet keeps what was read before the fault, so the two sizes
    // show how far the import came. A count of 0 is taken as 250; "[END]" in place of point 2 is
    // then reported, but the load still succeeds with one point. Running out of lines among the
    // points makes it fail.
    const Case cases[] = {
        {"no [START]", noStart, {"Unexpected file format [START] not found in IP sockets."}, false, 0, 0},
        {"an empty file", {}, {"Unexpected end of file in IP sockets."}, false, 0, 0},
        {"five sockets", shortSockets, {"Unexpected end of file in IP remotes."}, false, 5, 0},
        {"no count header", noNumber,
         {"Unexpected file format [Number of of IP remote points] not found in IP remotes."}, false, 20, 0},
        {"count 0 becomes 250", CsvLines({}, 0, {"1,NONE,,,,,,,"}),
         {"Max IP remote point configuration inconsistent, please verify",
          "Unexpected end of file [END] loading IP remote point 2, please verify"}, true, 20, 1},
        {"no [START] of the points", noPointStart, {"Unexpected file format [START] not found in IP remotes."}, false, 20, 0},
        {"the file ends among the points", earlyEnd, {"Unexpected end of file in IP remotes."}, false, 20, 1},
    };
    for (const Case& c : cases) {
        const IpLoad load = ReadIpCsv(c.lines);
        EXPECT_EQ(Texts(load), c.messages) << c.what;
        EXPECT_EQ(load.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(load.sockets.size(), c.sockets) << c.what;
        EXPECT_EQ(load.points.size(), c.points) << c.what;
    }
    // A missing "[START]" of the sockets and a missing count heading set different marks, so a
    // caller can tell at which stage the import stopped.
    EXPECT_TRUE(ReadIpCsv(noStart).stopAfterSockets);
    EXPECT_TRUE(ReadIpCsv(noNumber).stopAtHeader);
    EXPECT_EQ(ReadIpCsv(CsvLines({}, 0, {})).count, kIpPoints);
}

TEST(IpListing, RowsOfSocketsAndPoints) {
    EXPECT_EQ(IpListingSocketRow(2, kBacnetSocket),
              "\t[IP_CLIENT_SOCKET_2]\t BACnet/IP ,\t (10.0.0.7 : 47808),\t 30 sec., 12, 4660, [Y]");
    // Point 7 is listed as 14007, its number added to 14000, and socket 1 as 2, counted from 1 and
    // padded to two places. Type 4 gives both the BV before the point's number and the BO before
    // its channel.
    EXPECT_EQ(IpListingPointRow(7, {.protocol = 1, .socket = 1, .type = 4, .channel = 12}, ""),
              "\t[IP_RMT_7],\tBV-14007,\t IP[ 2],\t BACnet/IP,\t BO-12, \t");
    EXPECT_EQ(IpListingPointRow(10, {.protocol = 2, .type = 3, .quantity = 3, .channel = 100}, ""),
              "\t[IP_RMT_10],\tAV-14010,\t IP[ 1],\t Modbus-TCP,\t Hreg-100,\t, \t(Qtty: 3, 0, 0) First of 3 consecutive registers");
    // 130 is 128 + 2, and only the 2 appears behind "Next->". The row above, with a quantity of 3
    // and multiple left out, ends with the remark on consecutive registers instead.
    EXPECT_EQ(IpListingPointRow(11, {.protocol = 2, .type = 3, .quantity = 1, .multiple = 130, .channel = 101}, ""),
              "\t[IP_RMT_11],\tAV-14011,\t IP[ 1],\t Modbus-TCP,\t Hreg-101,\t, \t(Qtty: 1, 0, 0) Next->2");
    // A point left at its defaults is unmapped and shows dashes in place of a socket number. The
    // text passed as the last argument ends the row unchanged.
    EXPECT_EQ(IpListingPointRow(3, {}, "s"), "\t[IP_RMT_3],\tUnmapped,\t IP[--],\t None/Unknown, s");
    const IpPointStatus status{.flag = 1, .seconds = 4, .value = 2.5f};
    EXPECT_EQ(IpListingStatus(&status, true), "(4 sec, st 0x01, 2.500000 **)");
    EXPECT_EQ(IpListingStatus(&status, false), "(4 sec, st 0x01, 2.500000 )");
    EXPECT_EQ(IpListingStatus(nullptr, false), "");
}

} // namespace
