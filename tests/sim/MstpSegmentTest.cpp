// tq8sim's MS/TP segment behind the gateway's COM1: the on-line map, Who-Is and
// device instances, and the query engine of the name, object and write tables,
// frame by frame.

#include <gtest/gtest.h>

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "SimTestSupport.h"
#include "sim/Controller.h"

namespace {

// Drives the gateway's table reads and writes against simulated MS/TP nodes that each test adds to
// the segment. A query takes two kinds of frame: one with the word 0001 starts it, then the same
// frame with 0000 polls until state 5 brings the result. Send strips the reply, Decode splits it
// into fields, and Run ties both into the start-and-poll loop that Name and Object use with their
// own request data.
ControllerConfig GatewayConfig() {
    ControllerConfig config;
    config.gatewayDatabase = true;
    return config;
}

// Sends the float's bit pattern as eight hex digits, high byte first: 42 gives "42280000". Device
// instances pass through unharmed, because a float holds whole numbers exactly up to 2^24 and the
// largest used here is 4194303.
std::string FloatHex(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(value));
    return text;
}

// A query reply's fields by their reply offsets.
struct QueryReply {
    // State and code stay at -1 when the reply is a refusal or too short to hold them, so such a
    // reply matches no expected state.
    int state = -1;
    int code = -1;
    std::string text;
    std::string tail; // the hex after the text: value, or count / type and instance
    std::size_t length = 0;
};

class MstpSegmentTables : public ::testing::Test {
protected:
    MstpSegmentTables() : gateway(GatewayConfig()), segment(gateway.Mstp()) {}

    // The reply without its checksum and CR.
    std::string Send(const char* format, ...) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // The finished text goes in as an argument, not as the format, so a percent sign in it
        // would not be expanded a second time.
        std::string reply = gateway.HandleFrame(BuildFrame(255, "%s", text));
        if (reply.ends_with('\r')) reply.pop_back();
        // A bare "A" carries no checksum and must stay whole, hence the size test; refusals such
        // as "N10" lose just their CR.
        if (reply.starts_with('A') && reply.size() > 1) reply.resize(reply.size() - 2);
        return reply;
    }
    // Cuts the reply at fixed places: state at 1, code at 3, text from 5 and the rest from 41.
    // Code and text mean something only once the state is 5; in state 1 the four digits after the
    // state are the progress figure, as in "A010002".
    static QueryReply Decode(const std::string& reply) {
        QueryReply q;
        // Send took off three characters, which are added back: a full reply of 41 characters and
        // a 14-digit tail counts as 58. For a refusal the figure means nothing.
        q.length = reply.size() + 3; // as the PC's buffer holds it: checksum and CR
        if (reply.size() < 5 || reply[0] != 'A') return q;
        q.state = std::stoi(reply.substr(1, 2), nullptr, 16);
        q.code = std::stoi(reply.substr(3, 2), nullptr, 16);
        // The last pair starts at 39, which makes 18 characters of text, padding included.
        for (std::size_t at = 5; at + 1 < 41 && at + 1 < reply.size(); at += 2)
            q.text += static_cast<char>(std::stoi(reply.substr(at, 2), nullptr, 16));
        if (reply.size() > 41) q.tail = reply.substr(41);
        return q;
    }
    // Starts the query with `request` and polls with `poll` until it finishes (at most 10 polls).
    QueryReply Run(const std::string& request, const std::string& poll, int* polls = nullptr) {
        // A start that is not answered with state 1 fails the test but does not stop it; the polls
        // still follow.
        EXPECT_EQ(Decode(Send("%s", request.c_str())).state, 1);
        for (int n = 1; n <= 10; ++n) {
            const QueryReply q = Decode(Send("%s", poll.c_str()));
            if (q.state == 5) {
                if (polls) *polls = n;
                return q;
            }
        }
        // After ten polls without state 5 the caller gets the default reply with state -1, so a
        // test that sets pollsToFinish above 10 can't use this helper.
        return {};
    }
    QueryReply Name(int table, int mac) {
        char request[64];
        char poll[64];
        std::snprintf(request, sizeof request, ">aa1E%02X%02X0001cc\r", table, mac);
        std::snprintf(poll, sizeof poll, ">aa1E%02X%02X0000cc\r", table, mac);
        return Run(request, poll);
    }
    // The data must follow the start and every poll alike. Table 0xDC takes a four-digit object
    // index and the other tables a two-digit type, so index 3 on device 77000 sends "47966400" and
    // "0003". `more` is for the extra fields of a write.
    QueryReply Object(int table, int mac, float instance, int typeOrIndex, const std::string& more = "") {
        const char* field = table == 0xDC ? "%04X" : "%02X";
        char extra[16];
        std::snprintf(extra, sizeof extra, field, typeOrIndex);
        const std::string data = FloatHex(instance) + extra + more;
        char head[32];
        std::snprintf(head, sizeof head, ">aa1E%02X%02X", table, mac);
        return Run(std::string(head) + "0001" + data + "cc\r", std::string(head) + "0000" + data + "cc\r");
    }

    // Must stay declared before segment: members are initialised in this order, and segment is
    // bound to what gateway.Mstp() returns.
    Controller gateway;
    SimMstpSegment& segment;
};

TEST_F(MstpSegmentTables, TheMapFlagsEveryNodeOnLineByBlockWithMaxMasterInFront) {
    segment.maxMaster = 20;
    segment.AddDevice(5, 1005, "Boiler");
    segment.AddDevice(25, 1025, "Slave above MaxMaster");
    segment.AddDevice(9, 1009, "Off").online = false;
    // The first byte is MaxMaster, 0x14 for 20; then come sixteen flags, one per MAC. Set here are
    // 0, the gateway itself, and 5; MAC 9 exists but is off line.
    EXPECT_EQ(Send(">aa1ECE000000cc\r"), "A14"
                                         "01000000000100000000000000000000");
    // The block starts at MAC 16, so node 25 is flag 9. Being above MaxMaster does not hide it.
    EXPECT_EQ(Send(">aa1ECE100000cc\r"), "A14"
                                         "00000000000000000001000000000000");
    EXPECT_EQ(Send(">aa1ECE000001cc\r"), "N10");
    EXPECT_EQ(Send(">aa2ECE00000001cc\r"), "N12");
    Controller plain;
    EXPECT_EQ(plain.HandleFrame(BuildFrame(255, ">aa1ECE000000cc\r")), "N12\r")
        << "only the gateway has a segment";
}

TEST_F(MstpSegmentTables, WhoIsReportsItsListeningTimeAndTheInstanceTableCountsTheIAms) {
    segment.whoIsTenths = 10;
    segment.AddDevice(3, 4001, "A");
    segment.AddDevice(4, 4002, "B").silent = true;
    EXPECT_EQ(Send(">aa1ED1010000cc\r"), "A0A");
    EXPECT_EQ(Send(">aa1ED0030000cc\r"), "A00" + FloatHex(4001) + "01") << "gateway MAC, instance, one I-Am";
    EXPECT_EQ(Send(">aa1ED0040000cc\r"), "A00" + FloatHex(4002) + "01") << "a silent node keeps its instance";
    EXPECT_EQ(Send(">aa1ED0060000cc\r"), "A00" + FloatHex(4194303.0f) + "01") << "no node: unknown";
    EXPECT_EQ(Send(">aa1ED0000000cc\r"), "A00" + FloatHex(7000) + "01") << "the gateway's own node";
    Send(">aa1ED1000000cc\r");
    // The first Who-Is had 01 in its MAC place and left the count at one; the second has 00 and
    // adds one more. Only node 3 answers either, as node 4 is silent.
    EXPECT_EQ(segment.IAmAcknowledges(), 2) << "without clearing, the I-Ams add up";
    EXPECT_EQ(segment.WhoIsCount(), 2);
}

TEST_F(MstpSegmentTables, ANameQueryRunsInProgressUntilItsPollsAreDoneThenAnswersPadded) {
    SimMstpDevice& device = segment.AddDevice(7, 1007, "AHU-7 controller");
    device.vendorName = "Acme";
    // The start does not count as a poll: two polls report progress and the third brings the
    // result.
    segment.pollsToFinish = 3;
    EXPECT_EQ(Send(">aa1ECF070001cc\r").substr(0, 7), "A010000") << "a started query is in progress";
    EXPECT_EQ(Send(">aa1ECF070000cc\r").substr(0, 7), "A010001") << "the progress figure counts the polls";
    EXPECT_EQ(Send(">aa1ECF070000cc\r").substr(0, 7), "A010002");
    const QueryReply done = Decode(Send(">aa1ECF070000cc\r"));
    EXPECT_EQ(done.state, 5);
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.text, "AHU-7 controller  ");
    EXPECT_EQ(done.length, 58u);
    EXPECT_EQ(Decode(Send(">aa1ECF070000cc\r")).text, "AHU-7 controller  ")
        << "a finished query stays answered";
    EXPECT_EQ(Decode(Send(">aa1ECF080000cc\r")).state, 0) << "a poll for another MAC finds no query";
    EXPECT_EQ(Name(0xD2, 7).text, "Acme              ");
    EXPECT_EQ(Name(0xD3, 7).text, "MSTP node         ");
}

TEST_F(MstpSegmentTables, FaultsGiveTheirResultCodes) {
    segment.AddDevice(1, 11, "Mute").silent = true;
    segment.AddDevice(2, 12, "Loaded").busy = true;
    segment.AddDevice(3, 13, "Fine");
    EXPECT_EQ(Name(0xCF, 1).code, 7);
    EXPECT_EQ(Name(0xCF, 2).code, 254);
    EXPECT_EQ(Name(0xCF, 9).code, 7) << "no node at that MAC";
    // Each query uses up one entry in order, so the third query below gets the node's real name
    // again.
    segment.scripted = {{.code = 0, .text = "*# retry"}, {.code = 101, .text = "Oops", .detail = 42}};
    EXPECT_EQ(Name(0xCF, 3).text, "*# retry          ");
    const QueryReply error = Name(0xCF, 3);
    EXPECT_EQ(error.code, 101);
    EXPECT_EQ(error.tail.substr(0, 8), FloatHex(42)) << "the detail figure";
    EXPECT_EQ(Name(0xCF, 3).text, "Fine              ") << "the script is used up";
    segment.neverFinish = true;
    Send(">aa1ECF030001cc\r");
    // Polled directly, since Run would give up after ten.
    for (int n = 0; n < 60; ++n)
        ASSERT_EQ(Decode(Send(">aa1ECF030000cc\r")).state, 1);
}

TEST_F(MstpSegmentTables, ObjectInfoListsTheCountThenEachObjectWithTypeAndInstance) {
    SimMstpDevice& device = segment.AddDevice(10, 77000, "VAV");
    device.AddObject(kSimBacnetAI, 3, "Room temp", 21.5f);
    device.AddObject(kSimBacnetMSV, 70000, "Mode", 2);
    // Index 0 asks for the count; the objects start at 1 with the device itself, so the two added
    // below it are 2 and 3.
    const QueryReply count = Object(0xDC, 10, 77000, 0);
    EXPECT_EQ(count.tail.substr(0, 4), "0003") << "the device object and two more";
    EXPECT_EQ(count.length, 58u);
    EXPECT_EQ(Object(0xDC, 10, 77000, 1).text, "Dev-77000         ");
    const QueryReply info = Object(0xDC, 10, 77000, 3);
    EXPECT_EQ(info.text, "MSV-70000         ");
    EXPECT_EQ(info.tail, "000013" + FloatHex(70000)) << "type at offset 45, instance at 47";
    EXPECT_EQ(Object(0xDC, 10, 77000, 4).code, 101) << "past the last object";
    EXPECT_EQ(Object(0xDC, 10, 123, 0).code, 6) << "another device's instance";
    segment.shortObjectCount = true;
    EXPECT_LT(Object(0xDC, 10, 77000, 0).length, 58u);
    // From here the instance sent is the object's own, not the device's as in table 0xDC.
    EXPECT_EQ(Object(0xDD, 10, 3, kSimBacnetAI).text, "Room temp         ");
    EXPECT_EQ(Object(0xDE, 10, 3, kSimBacnetAI).tail.substr(0, 8), FloatHex(21.5f));
    EXPECT_EQ(Object(0xDE, 10, 4, kSimBacnetAI).code, 101) << "no such object";
}

TEST_F(MstpSegmentTables, WritesTakeThePriorityArrayAndRelinquishLetsTheValueFallBack) {
    SimMstpDevice& device = segment.AddDevice(12, 1200, "Fan coil");
    SimMstpObject& output = device.AddObject(kSimBacnetAO, 1, "Valve", 10);
    // Packs priority, command and value behind the object type: write(8, 3, 55) adds
    // "0803425C0000". Command 3 fills the slot of that priority and command 2 empties it.
    auto write = [&](int priority, int command, float value) {
        char more[16];
        std::snprintf(more, sizeof more, "%02X%02X", priority, command);
        return Object(0xDF, 12, 1, kSimBacnetAO, more + FloatHex(value));
    };
    EXPECT_EQ(write(8, 3, 55).text, "Write OK          ");
    EXPECT_EQ(write(12, 3, 30).code, 0);
    EXPECT_FLOAT_EQ(output.PresentValue(), 55) << "priority 8 wins over 12";
    // The value 0 sent along is not taken: with slot 8 empty, the 30 in slot 12 shows through.
    write(8, 2, 0);
    EXPECT_FLOAT_EQ(output.PresentValue(), 30);
    write(12, 2, 0);
    EXPECT_FLOAT_EQ(output.PresentValue(), 10) << "the relinquish default";
    EXPECT_EQ(segment.PresentValue(12, kSimBacnetAO, 1), 10.0f);
    EXPECT_EQ(write(8, 9, 1).code, 101) << "no such command";
    // Two writes and two relinquishes count; the refused command 9 does not.
    EXPECT_EQ(segment.writes, 4);
    EXPECT_EQ(Send(">aa1EDF0C0001cc\r"), "N05") << "a request without its data";
}

} // namespace
