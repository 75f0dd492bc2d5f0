// Wire formats of the IP relay and the emulator line, socket error texts and the
// masking of password bytes in the logs: pure text functions.

#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>

#include "link/IpRelay.h"
#include "link/LinkLog.h"
#include "link/Socket.h"

namespace {

TEST(RelayRequestAddress, NamesThePageOfTheGatewaySettings) {
    EXPECT_EQ(RelayRequestAddress("10.0.0.9", 7, ">FF09F5", 0, 0),
              "http://10.0.0.9/opto22.htm?id=7&cmd=>FF09F5\\r&btn=Enviar");
    EXPECT_EQ(RelayRequestAddress("gw", 8, ">0109F7", 1, 1),
              "http://gw/com1_e.htm?id=8&cmd=>0109F7\\r&btn=Enviar");
    EXPECT_EQ(RelayRequestAddress("gw", 9, ">0209F8", 2, 0),
              "http://gw/com2_e.htm?id=9&cmd=>0209F8\\r&btn=Enviar");
    EXPECT_EQ(RelayRequestAddress("gw", 65535, ">FE09F4", 0, 1),
              "http://gw/eth_22.htm?id=65535&cmd=>FE09F4\\r&btn=Enviar");
    EXPECT_EQ(ProtectedPageAddress("gw:8080"), "http://gw:8080/protect/index.htm");
    EXPECT_EQ(RelayHost("192.168.1.20\r\nrest"), "192.168.1.20");
    EXPECT_EQ(RelayHost(std::string(120, 'h')), std::string(99, 'h'));
}

TEST(RelayPage, GivesTheReplyOrALocalFailureText) {
    struct Case {
        std::string page;
        unsigned id;
        std::string reply;
    };
    const std::string pad(990, '.');
    const Case cases[] = {
        {"<p>Reply: [A0102F3]</p><p>Message id: [7]</p>", 7, "A0102F3"},
        {"<p>Reply: [A0102F3]</p><p>Message id: [7]</p>", 8, "N91:IP_OPTO22_bridge_fail_ACK_sequence:7/8\r"},
        {"<p>Reply: [A0102F3]</p>", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"},
        {"[A0102F3] and [7 .......... ]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"}, // id pair too long
        {"[N05\rjunk] [12]", 12, "N05"},                                         // the reply ends at a CR
        {"[] [3]", 3, ""},                                             // empty: the thread sends again
        {pad + "[A0102F3] [7]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"}, // beyond the first 1000 characters
        {"<html>login</html>", 1, "N91:IP_OPTO22_bridge_fail_ACK\r"},
        // A NUL inside the reply: what stands before it would pass for a whole reply.
        {"[A" + std::string(1, '\0') + "0102F3] [7]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"},
        {"[A0102F3" + std::string(1, '\0') + "] [7]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"},
        {"[N05\r" + std::string(1, '\0') + "junk] [12]", 12, "N05"}, // after the CR: not the reply's
        // No reply line is longer than 254 characters: the start of a longer one is no reply.
        {"[" + std::string(254, '5') + "] [7]", 7, std::string(254, '5')},
        {"[" + std::string(255, '5') + "] [7]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"},
        {"[" + std::string(300, '5') + "\r] [7]", 7, "N91:IP_OPTO22_bridge_fail_ACK\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelayReplyText(ParseRelayPage(c.page), c.id), c.reply) << c.page.substr(0, 60);
}

TEST(EmulatorLine, ShapesTheAnswerIntoOneReplyLine) {
    std::string line;
    EXPECT_EQ(ShapeEmulatorAnswer("A0102F3\rmore", line), EmulatorLine::Reply);
    EXPECT_EQ(line, "A0102F3\r");
    EXPECT_EQ(ShapeEmulatorAnswer(std::string("N05\r", 4), line), EmulatorLine::Reply);
    EXPECT_EQ(ShapeEmulatorAnswer("\r", line), EmulatorLine::Empty);
    EXPECT_EQ(ShapeEmulatorAnswer(std::string("\0A01\r", 5), line),
              EmulatorLine::Empty); // counted bytes: a NUL ends it
    EXPECT_EQ(ShapeEmulatorAnswer("Error - nothing received yet\r", line), EmulatorLine::NotAReply);
    EXPECT_EQ(ShapeEmulatorAnswer("A0102F3", line), EmulatorLine::NotAReply); // no line end
    EXPECT_EQ(ShapeEmulatorAnswer("A" + std::string(80, '0') + "\r", line), EmulatorLine::NotAReply);
    EXPECT_EQ(line.size(), 70u);
}

TEST(WsaErrorText, MapsPosixErrorsToTheWindowsSocketsTexts) {
    int known = 0;
    for (int code = 0; code < 12000; ++code)
        if (std::string(WsaErrorTextFor(code) ? WsaErrorTextFor(code) : "") != "Unknown code?") ++known;
    EXPECT_EQ(known, 50);
    EXPECT_EQ(WsaErrorTextFor(10035), nullptr); // would block: no text, a connect under way succeeds
    EXPECT_STREQ(WsaErrorTextFor(WsaCodeFromErrno(ECONNREFUSED)), "Connection refused.");
    EXPECT_STREQ(WsaErrorTextFor(WsaCodeFromErrno(EINTR)), "Interrupted function call.");
    EXPECT_STREQ(WsaErrorTextFor(WsaCodeFromErrno(EAI_NONAME)), "Host not found.");
    EXPECT_STREQ(WsaErrorTextFor(WsaCodeFromErrno(EPIPE)), "Connection reset by peer.");
    EXPECT_STREQ(WsaErrorTextFor(WsaCodeFromErrno(EIO)), "Unknown code?");
}

TEST(LogMasking, HidesThePasswordBytesOnly) {
    // The unlock write of the access table.
    EXPECT_EQ(MaskFrameSecrets(">FF2E72000000505553480000000078\r"), ">FF2E72000000****************78\r");
    // EEPROM writes: bytes 60..83 only.
    EXPECT_EQ(MaskFrameSecrets(">FF2E6B00003B4142cc\r"), ">FF2E6B00003B41**cc\r");
    EXPECT_EQ(MaskFrameSecrets(">aa2E6B00005341cc\r"), ">aa2E6B000053**cc\r");
    EXPECT_EQ(MaskFrameSecrets(">aa2E6B00005403cc\r"), ">aa2E6B00005403cc\r"); // byte 84: the power-on level
    // A counted write of bank 0 of the extended memory is the same EEPROM.
    EXPECT_EQ(MaskFrameSecrets(">aa2E710000520441424344cc\r"), ">aa2E7100005204****4344cc\r");
    EXPECT_EQ(MaskFrameSecrets(">aa2E710100520441424344cc\r"), ">aa2E710100520441424344cc\r");
    EXPECT_EQ(MaskFrameSecrets(">FF09F5\r"), ">FF09F5\r");
    // Replies to reads of the password bytes: here bytes 58..73.
    EXPECT_EQ(MaskReplySecrets(">FF1E6B00003Acc\r", "A4142434445464748494A4B4C4D4E4F5000\r"),
              "A4142" + std::string(28, '*') + "00\r");
    EXPECT_EQ(MaskReplySecrets(">FF1E72000000cc\r", "A03010505F0\r"), "A03010505F0\r");
    // A relay request carries the frame in its query.
    EXPECT_EQ(MaskRequestSecrets("http://gw/opto22.htm?id=3&cmd=>FF2E6B00003C41E1\\r&btn=Enviar"),
              "http://gw/opto22.htm?id=3&cmd=>FF2E6B00003C**E1\\r&btn=Enviar");
}

} // namespace
