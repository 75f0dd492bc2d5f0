// The IP client's records on the wire: sockets, points, status, commands.

#include <gtest/gtest.h>

#include "remote/IPclientRecords.h"

#include "tests/link/PointsFixtures.h"

namespace {

// Twelve socket bytes as a reply.
std::string SocketReply(int code, int port, const char* octets, int retry, int id, int use, int network) {
    // The fields go out in wire order as 24 hex digits: protocol 2, port 4, address 8, then retry,
    // id and use network 2 each, network 4. Port 502 becomes 01F6. The octets are pasted in as
    // text, so a caller must pass exactly eight hex digits or the later fields shift.
    return ReplyOf(Format("%02X%04X%s%02X%02X%02X%04X", code, port, octets, retry, id, use, network));
}

// Bad bytes in a full-length reply are corrected, not refused. Modbus ids are kept from 1 to 247
// and BACnet ids from 0 to 127, and one outside reads as 1. Only a short reply gives no socket at
// all.
TEST(IpSocketRecord, DecodingCorrectsWhatTheGatewayHolds) {
    struct Case {
        const char* what;
        std::string reply;
        IpSocket expected;
    };
    // The expected sockets list the address before the port, while the wire has the port first.
    // Swapping them in a new row still compiles, because both are plain numbers.
    const Case cases[] = {
        {"Modbus as written", SocketReply(6, 502, "C0A80114", 5, 17, 0, 0), {6, 0xC0A80114u, 502, 5, 17, 0, 0}},
        {"BACnet with its network", SocketReply(4, 47808, "0A000007", 30, 127, 1, 0x1234),
         {4, 0x0A000007u, 47808, 30, 127, 1, 0x1234}},
        {"protocol 5 reads as none, whose id is 1", SocketReply(5, 80, "0A000001", 9, 33, 0, 0),
         {0, 0x0A000001u, 80, 9, 1, 0, 0}},
        {"retry 0 reads as 20", SocketReply(6, 502, "0A000001", 0, 1, 0, 0), {6, 0x0A000001u, 502, 20, 1, 0, 0}},
        {"retry 2 reads as 3", SocketReply(6, 502, "0A000001", 2, 1, 0, 0), {6, 0x0A000001u, 502, 3, 1, 0, 0}},
        {"Modbus id 0 reads as 1", SocketReply(6, 502, "0A000001", 5, 0, 0, 0), {6, 0x0A000001u, 502, 5, 1, 0, 0}},
        {"Modbus id 248 reads as 1", SocketReply(6, 502, "0A000001", 5, 248, 0, 0),
         {6, 0x0A000001u, 502, 5, 1, 0, 0}},
        {"BACnet MAC 128 reads as 1", SocketReply(4, 47808, "0A000001", 5, 128, 0, 0),
         {4, 0x0A000001u, 47808, 5, 1, 0, 0}},
        {"use network 2 is no", SocketReply(4, 47808, "0A000001", 5, 0, 2, 7), {4, 0x0A000001u, 47808, 5, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        const std::optional<IpSocket> s = DecodeSocketReply(c.reply);
        // This must be an ASSERT: the next line dereferences the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(*s, c.expected) << c.what;
    }
    // These are only eight bytes: protocol, port, address and retry. The id, use network and
    // network are missing, and the reply is refused instead of being filled up with defaults.
    EXPECT_FALSE(DecodeSocketReply(ReplyOf("0601F6C0A8011405")));
}

// The frame builders take a zero-based index, so 19 goes out as 13 hex. The listing texts print
// the number exactly as passed, so their callers must count from 1.
TEST(IpSocketRecord, FramesAndTexts) {
    EXPECT_EQ(SocketReadFrame(19), ">aa1EE613cc\r");
    const IpSocket modbus{6, 0xC0A80114u, 502, 5, 1, 0, 0};
    EXPECT_EQ(SocketWriteFrame(3, modbus), ">aa2EE6030000" "06" "01F6" "C0A80114" "05" "01" "00" "0000" "cc\r");
    const IpSocket bacnet{4, 0x0A000007u, 47808, 30, 12, 1, 0x1234};
    EXPECT_EQ(SocketWriteFrame(0, bacnet), ">aa2EE6000000" "04" "BAC0" "0A000007" "1E" "0C" "01" "1234" "cc\r");
    EXPECT_EQ(SocketListingRow(4, modbus),
              "[IP_CLIENT_SOCKET_4] = Modbus-TCP (6), (192.168.1.20), 502, 5 sec., 1, 0, [N]");
    EXPECT_EQ(SocketListingRow(1, bacnet), "[IP_CLIENT_SOCKET_1] = BACnet/IP (4), (10.0.0.7), 47808, 30 sec., 12, 4660, [Y]");
    EXPECT_EQ(SocketListingRow(2, IpSocket{}), "[IP_CLIENT_SOCKET_2] = Null (0), (0.0.0.0), 0, 5 sec., 0, 0, [N]");
    // For BACnet the network and id appear only when use network is set: 4660.12 here, where 4660
    // is 0x1234, and the bare address in the next case. Modbus shows its id after the colon.
    EXPECT_EQ(SocketListEntry(1, bacnet), "1 - BACnet/IP  [10.0.0.7]:4660.12");
    EXPECT_EQ(SocketListEntry(2, IpSocket{4, 0x0A000007u, 47808, 30, 12, 0, 0}), "2 - BACnet/IP  [10.0.0.7]");
    EXPECT_EQ(SocketListEntry(3, modbus), "3 - Modbus-TCP [192.168.1.20]:1");
    EXPECT_EQ(SocketListEntry(20, IpSocket{}), "20 - (null)");
    EXPECT_EQ(RestoredSocketId(4, 127), 127);
    EXPECT_EQ(RestoredSocketId(4, 128), 1);
    EXPECT_EQ(RestoredSocketId(6, 0), 1);
    EXPECT_EQ(RestoredSocketId(6, 247), 247);
    EXPECT_EQ(RestoredSocketId(0, 9), 1);
}

// A point reply is nine bytes: eight of the record, then the number polled. Socket bytes 0 to 19
// are kept, so 13 hex stays 19 while 14 hex falls back to 0. The number polled is held between 1
// and 250, with 0 read as 10.
TEST(IpPointRecord, DecodingBoundsTheSocketAndTheNumberPolled) {
    struct Case {
        const char* data;
        int socket, protocol, polled;
    };
    const Case cases[] = {
        {"0306030100630000" "0C", 3, 6, 12},
        {"1306030100630000" "0C", 19, 6, 12},
        {"1406030100630000" "0C", 0, 6, 12}, // socket byte 20: past the 20 sockets
        {"1906030100630000" "0C", 0, 6, 12}, // 25
        {"0004000042C80000" "00", 0, 4, 10}, // polled 0 reads as 10
        {"0007000000000000" "FB", 0, 0, 250}, // protocol 7 is none; 251 polled reads as 250
    };
    for (const Case& c : cases) {
        const std::optional<IpPointRecord> r = DecodePointReply(ReplyOf(c.data));
        ASSERT_TRUE(r) << c.data;
        EXPECT_EQ(r->socket, c.socket) << c.data;
        EXPECT_EQ(r->protocol, c.protocol) << c.data;
        EXPECT_EQ(r->polled, c.polled) << c.data;
    }
    // The eight record bytes alone, without the number polled behind them, are refused.
    EXPECT_FALSE(DecodePointReply(ReplyOf("0306030100630000")));
}

// The record's last four bytes depend on the protocol. Modbus sends a two-byte register, format
// and order; BACnet sends the instance as a float, high byte first, so 100.0 is 42C80000. With no
// protocol ten zero bytes follow the index, so socket 5 and type 3 are dropped, but the number
// polled still goes out.
TEST(IpPointRecord, TheThreeWriteTemplatesByteForByte) {
    IpPointRecord modbus{.socket = 2, .protocol = 6, .type = 3, .byte3 = 3, .reg = 99, .format = 6, .order = 1, .polled = 12};
    EXPECT_EQ(PointWriteFrame(9, modbus), ">aa2EE8090000" "02" "06" "03" "03" "0063" "06" "01" "0C" "cc\r");
    IpPointRecord bacnet{.socket = 0, .protocol = 4, .type = 13, .byte3 = 9, .instance = 100.0f, .polled = 250};
    EXPECT_EQ(PointWriteFrame(0, bacnet), ">aa2EE8000000" "00" "04" "0D" "09" "42C80000" "FA" "cc\r");
    IpPointRecord none{.socket = 5, .protocol = 0, .type = 3, .polled = 10};
    EXPECT_EQ(PointWriteFrame(4, none), ">aa2EE804" "00000000000000000000" "0A" "cc\r");
    EXPECT_EQ(PointReadFrame(249), ">aa1EE8F9cc\r");
}

TEST(IpPointView, ARecordAsShown) {
    struct Case {
        const char* what;
        IpPointRecord record;
        bool zeroBase;
        IpPointView expected;
    };
    // A view numbers the protocols differently from a record: 4 becomes 1 and 6 becomes 2. Its
    // channel counts from 1 without zero base, so register 9 shows as 10, while instance 41 with
    // zero base stays 41. A third byte of 130 is no quantity: it moves to multiple and the
    // quantity reads 1.
    const Case cases[] = {
        {"BACnet type 13 is multi-state input, instance 0 is channel 1",
         {.protocol = 4, .type = 13, .byte3 = 8, .instance = 0.0f, .polled = 20}, false,
         {.protocol = 1, .type = 6, .quantity = 8, .channel = 1, .polled = 20}},
        {"BACnet type 7 is no type", {.protocol = 4, .type = 7, .byte3 = 17, .instance = 41.0f}, true,
         {.protocol = 1, .type = 9, .quantity = 0, .channel = 41, .polled = 10}},
        {"Modbus holding register with its format", {.socket = 4, .protocol = 6, .type = 3, .byte3 = 2, .reg = 9, .format = 6, .order = 2},
         false, {.protocol = 2, .socket = 4, .type = 3, .quantity = 2, .channel = 10, .format = 6, .order = 2, .polled = 10}},
        {"a coil has no format", {.protocol = 6, .type = 1, .byte3 = 1, .reg = 0, .format = 6, .order = 2}, false,
         {.protocol = 2, .type = 1, .quantity = 1, .channel = 1, .polled = 10}},
        {"inside a multiple read", {.protocol = 6, .type = 4, .byte3 = 130, .reg = 7}, false,
         {.protocol = 2, .type = 4, .quantity = 1, .multiple = 130, .channel = 8, .polled = 10}},
        {"none", {.protocol = 0, .type = 3, .byte3 = 5, .reg = 7}, false,
         {.protocol = 0, .type = 0, .quantity = 0, .channel = 1, .polled = 10}},
    };
    for (const Case& c : cases) {
        // The expected views hold after both calls, in this order; the correction changes the view
        // in place.
        IpPointView v = ViewOfRecord(c.record, c.zeroBase);
        CorrectViewForProtocol(v);
        EXPECT_EQ(v, c.expected) << c.what;
    }
    // The same 130 counts as part of a multiple read only for Modbus.
    EXPECT_TRUE(InMultipleRead({.protocol = 2, .multiple = 130}));
    EXPECT_FALSE(InMultipleRead({.protocol = 1, .multiple = 130}));
}

// The plan takes a point number from 1 and returns pairs of zero-based index and record. It also
// turns the view's codes back into the gateway's: protocol 1 to 4, type 7 to 14. A BACnet quantity
// of 20 is written as 9, while 3 is kept.
TEST(IpPointWrites, ChannelsGroupsAndTheEndOfTheTable) {
    // Without zero base channel 1 is instance 0; with it channel 0 is instance 0.
    IpPointWrite w = PlanPointWrite(1, {.protocol = 1, .type = 7, .quantity = 20, .channel = 1, .polled = 5}, false);
    ASSERT_EQ(w.records.size(), 1u);
    EXPECT_EQ(w.records[0].second,
              (IpPointRecord{.protocol = 4, .type = 14, .byte3 = 9, .instance = 0.0f, .polled = 5}));
    w = PlanPointWrite(1, {.protocol = 1, .type = 0, .quantity = 3, .channel = 0, .polled = 5}, true);
    EXPECT_EQ(w.records[0].second.instance, 0.0f);
    EXPECT_EQ(w.records[0].second.byte3, 3);

    // A group of three at point 10: 10, 11, 12 with 3, 130, 131 and consecutive registers.
    w = PlanPointWrite(10, {.protocol = 2, .socket = 1, .type = 3, .quantity = 3, .channel = 100, .polled = 10},
                       false);
    ASSERT_EQ(w.records.size(), 3u);
    const int bytes3[] = {3, 130, 131};
    for (int i = 0; i < 3; ++i) {
        // The first record carries the count 3; the followers carry 128 plus their place in the
        // group, 130 and 131. Channel 100 gives registers 99, 100 and 101.
        const auto& [index, r] = w.records[static_cast<std::size_t>(i)];
        EXPECT_EQ(index, 9 + i);
        EXPECT_EQ(r.byte3, bytes3[i]);
        EXPECT_EQ(r.reg, 99 + i);
        EXPECT_EQ(r.polled, 10 + i) << "the number polled grows with the group";
    }
    EXPECT_EQ(w.polled, 12);

    // Point 249 with three: refused whole.
    w = PlanPointWrite(249, {.protocol = 2, .type = 3, .quantity = 3, .channel = 1, .polled = 250}, false);
    // Three points from 249 would need point 251. From 248 they end exactly on 250, the last one,
    // so the next plan is accepted.
    EXPECT_TRUE(w.overflow);
    EXPECT_TRUE(w.records.empty());
    w = PlanPointWrite(248, {.protocol = 2, .type = 3, .quantity = 3, .channel = 1, .polled = 250}, false);
    EXPECT_FALSE(w.overflow);
    EXPECT_EQ(w.records.size(), 3u);

    // None writes the empty record at the point.
    w = PlanPointWrite(7, {.protocol = 0, .quantity = 1, .polled = 9}, false);
    ASSERT_EQ(w.records.size(), 1u);
    EXPECT_EQ(w.records[0].first, 6);
    EXPECT_EQ(PointWriteFrame(w.records[0].first, w.records[0].second), ">aa2EE806" "00000000000000000000" "09" "cc\r");
}

// The reply is 22 bytes, with numbers high byte first: 0010 is 16 and 41200000 is 10.0. The polled
// point and the socket arrive zero-based and are shown plus one, so 4 reads as point [5] and 1 as
// socket #[2].
TEST(IpPointStatus, DecodedAndWordedWithItsOverflowRule) {
    EXPECT_EQ(StatusReadFrame(4, true), ">aa1EE9040001cc\r");
    EXPECT_EQ(StatusReadFrame(249, false), ">aa1EE9F90000cc\r");
    const std::optional<IpPointStatus> s =
        DecodeStatusReply(ReplyOf("01" "0003" "41200000" "04" "02" "0010" "000F" "0011" "01" "0005" "0004" "0001"));
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, (IpPointStatus{.flag = 1, .seconds = 3, .value = 10.0f, .polledPoint = 4, .socketSeconds = 2,
                                 .socketQueries = 16, .socketResponses = 15, .socketPolls = 17, .socket = 1,
                                 .queries = 5, .good = 4, .errors = 1}));
    EXPECT_EQ(StatusText("X", *s), "X\nLast updated \t= 3 sec. ago\nStatus flag \t= 0x01\nCurr. value \t= 10.000000\n"
                                   "Queries\t\t= 5\nOk   \t\t= 4\nErr  \t\t= 1  \n\nCurrently polled point [5]\n\n"
                                   "IP socket #[2] info:\nUpdated \t= 2 sec. ago\nPolls tried \t= 17\nQueries sent \t= 16\n"
                                   "Responses rxd.\t= 15");
    // The length with an empty title is measured first, so the padding sets the total exactly. 495
    // characters pass; at 496 the whole text is replaced, not cut short.
    const std::size_t plain = StatusText("", *s).size();
    EXPECT_EQ(StatusText(std::string(495 - plain, 'p'), *s).size(), 495u);
    EXPECT_EQ(StatusText(std::string(496 - plain, 'p'), *s), "TEXT OVERFLOW!!!");
    EXPECT_FALSE(DecodeStatusReply(ReplyOf("01000341200000")));
}

TEST(IpCommands, PointCommandClearAndOptions) {
    // The frame holds a four-digit point index, one action byte and the value as a float, high
    // byte first: 21.5 is 41AC0000. A release sends zero whatever value it is given, as the 5.0
    // below shows.
    EXPECT_EQ(PointCommandFrame(6, kIpCommandWrite, 21.5f), ">aa2E6F6F0006" "01" "41AC0000" "cc\r");
    EXPECT_EQ(PointCommandFrame(6, kIpCommandOverride, -1.0f), ">aa2E6F6F0006" "02" "BF800000" "cc\r");
    EXPECT_EQ(PointCommandFrame(249, kIpCommandRelease, 5.0f), ">aa2E6F6F00F9" "03" "00000000" "cc\r");
    EXPECT_EQ(ClearAllFrame(), ">aa2EEAFA00FAcc\r");
    EXPECT_EQ(OptionBlockReadFrame(), ">aa1E6B007B8Ecc\r");
    const std::optional<IpClientOptions> o = DecodeOptionBlock(ReplyOf("0001000104"));
    ASSERT_TRUE(o);
    EXPECT_EQ(*o, (IpClientOptions{.modbusEnabled = 1, .closeOnRollover = 0, .bacnetEnabled = 1, .offlineSeconds = 20}));
    // The pair of replies marks the lower bound of the offline time: 4 seconds reads as 20, 5 is
    // kept.
    EXPECT_EQ(DecodeOptionBlock(ReplyOf("0000010005"))->offlineSeconds, 5);
}

} // namespace
