/*
 * Drives a simulated Controller with serial frames as text, through HandleFrame, and checks its
 * replies, its stored state and its log of writes. WritePointFrame and BuildFrame make the
 * requests; ReadPoint and ReadBytes decode what comes back, and ReadPoint turns a refused read
 * into a result the expectations can tell from real data. An accepted reply starts with A and a
 * refused one with N and a code, while an empty string means that the controller stayed silent.
 * State carries over from one frame to the next within a controller, so the order of the frames in
 * a test often matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "SimTestSupport.h"
#include "platform/io/Clock.h"
#include "sim/Controller.h"

namespace {

// The PC's object writes, frame for frame (address 255).
std::string WritePointFrame(int type, int number, float value, int mode) {
    char frame[64];
    // The snprintf formats leave F digits where the value goes, and offset is the index of the
    // first of them. Kind picks the encoding: f for a float in eight digits, w for a word in four,
    // b for a byte in two; 0 patches nothing because the frame is already complete. The checksum
    // has to come last, since it covers the patched digits.
    auto finish = [&](std::size_t offset, int kind) {
        std::string f = frame;
        if (kind == 'f') FloatToHex(value, offset, f);
        if (kind == 'b') ByteToHex(static_cast<int>(value), offset, f);
        if (kind == 'w') WordToHex(static_cast<int>(value), offset, f);
        KeptStateGroups kept{g_busAddress};
        g_busAddress = 255;
        SetFrameChecksum(f);
        return f;
    };
    // Mode 2 is a release, which names the point but carries no value. Types 6, 7 and 10 have no
    // release form here: they go on to the switch, where their cases ignore the mode and build a
    // plain write.
    if (mode == 2 && type != 6 && type != 7 && type != 10) {
        std::snprintf(frame, sizeof frame, ">%02X73%02X%02Xcc\r", 255, type, number);
        return finish(0, 0);
    }
    switch (type) {
    case 1:
    case 3:
        std::snprintf(frame, sizeof frame, ">%02X72%02X%02XFFFFFFFFcc\r", 255, type, number);
        // The value starts at index 9: '>' is at 0, the address at 1, the command 72 at 3, the
        // type at 5 and the number at 7, two digits each.
        return finish(9, 'f');
    case 2:
        std::snprintf(frame, sizeof frame, ">%02X7202%02XFFcc\r", 255, number);
        return finish(9, 'b');
    // The plain write of type 4 puts a byte 2 between number and value, and the override does not.
    // Both print the value directly, so finish only has to add the checksum.
    case 4:
        if (mode == 0)
            std::snprintf(frame, sizeof frame, ">%02X24%02X%02X%02Xcc\r", 255, number, 2,
                          static_cast<int>(value));
        else
            std::snprintf(frame, sizeof frame, ">%02X7204%02X%02Xcc\r", 255, number, static_cast<int>(value));
        return finish(0, 0);
    case 5:
    case 9:
        if (mode == 0)
            std::snprintf(frame, sizeof frame, ">%02X2%X%02XFFFFFFFFcc\r", 255, type, number);
        else
            std::snprintf(frame, sizeof frame, ">%02X72%02X%02XFFFFFFFFcc\r", 255, type, number);
        // The plain write has a one-digit command and a one-digit type, two digits fewer than the
        // 72 form with its two-digit type, so the value starts at 7 instead of 9.
        return finish(mode == 0 ? 7 : 9, 'f');
    case 6:
    case 10:
        // The type is printed as a single hex digit, so type 10 goes out as 2A and the number
        // still starts at index 5.
        std::snprintf(frame, sizeof frame, ">%02X2%X%02XFFFFcc\r", 255, type, number);
        return finish(7, 'w');
    case 7:
        std::snprintf(frame, sizeof frame, ">%02X27%02XFFcc\r", 255, number);
        return finish(7, 'b');
    }
    // A type without a write form gives an empty string. In mode 2 such a type never gets this
    // far, because the release frame is returned before the switch.
    return {};
}

// The defaults of -1 matter to callers that look only at value: after a failed read, an
// expectation of 0 fails instead of passing by accident.
struct ReadResult {
    int code = -1; // 0 read, 1 failed
    float value = -1;
    int status = -1;
};

// The PC's object read and decode.
ReadResult ReadPoint(Controller& controller, int type, int number) {
    // Type 8 has no object query here and is read from table 0x6C, with the number sent both as
    // sub-index and as address. The other types use the short query, whose sub-code 02 asks for
    // value and status.
    const std::string frame = type == 8
                                  ? BuildFrame(255, ">%02X1E%02X%02X%04Xcc\r", 255, 0x6C, number, number)
                                  : BuildFrame(255, ">%02X1%X%02X02cc\r", 255, type, number);
    int code = 0;
    const std::string reply = Checked(controller.HandleFrame(frame), code);
    ReadResult r;
    if (code != 0) return {1, -1, -1};
    r.code = 0;
    const int s = HexToByte(1, reply);
    switch (type) {
    case 2:
    case 4:
        // The binary types pack both answers into one byte: 0x42 decodes to value 1 from bit 6 and
        // status 1 from bit 1.
        r.value = (s & 0x40) ? 1.0f : 0.0f;
        r.status = (s >> 1) & 1;
        break;
    case 1:
    case 3:
    case 5:
    case 9:
        // The analog types send the whole status byte first, at characters 1 and 2, and then the
        // float in eight digits from character 3.
        r.status = s;
        r.value = HexToFloat(3, reply);
        break;
    case 6:
    case 10:
        // These replies are decoded without a status, so it is set to 0 and the expected
        // readStatus for these types has to be 0 as well.
        r.status = 0;
        r.value = static_cast<float>(HexToWord(3, reply));
        break;
    default:
        r.status = 0;
        r.value = static_cast<float>(HexToByte(3, reply));
    }
    return r;
}

std::string Send(Controller& controller, const std::string& frame) {
    return controller.HandleFrame(frame);
}

TEST(ControllerIdentify, AnswersModelFirmwareAndSupply) {
    ControllerConfig config;
    config.model = "TQ5";
    config.firmware = 2791;
    config.daysInService = 0xFFFF;
    config.supplyTenths = 238;
    Controller controller(config);
    int code = -1;
    // The checksum is the low byte of the sum of the characters between '>' and the checksum
    // itself: 0x46 + 0x46 + 0x30 + 0x39 = 0xF5.
    const std::string reply = Checked(Send(controller, ">FF09F5\r"), code);
    ASSERT_EQ(code, kReplyAccepted);
    std::string model;
    // Each character of the model text arrives as two hex digits after the leading A, so character
    // i starts at 1 + 2 * i.
    for (std::size_t i = 0; i < 8; ++i)
        model.push_back(static_cast<char>(HexToByte(1 + 2 * i, reply)));
    EXPECT_EQ(model, "TQ512.79");
    // The text "TQ512.79" holds only three firmware digits that count here: characters 4, 6 and 7
    // give (200 + 70 + 9) / 100 = 2.79. The last digit of 2791 is lost, which is why the test goes
    // on to read the exact number.
    const float version =
        static_cast<float>(100 * (model[4] - '0') + 10 * (model[6] - '0') + (model[7] - '0')) / 100;
    EXPECT_FLOAT_EQ(version, 2.79f);
    // Character 21 is the start of data byte 10, since 1 + 2 * 10 = 21; the word takes that byte
    // and the next.
    EXPECT_EQ(HexToWord(21, reply), 238);

    // The exact firmware comes from table 0x77.
    const std::string exact =
        Checked(Send(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x77, 0, 0)), code);
    ASSERT_EQ(code, kReplyAccepted);
    int digits = 0;
    // The table sends the number as four ASCII digits, each as a hex pair, so '0' is subtracted
    // before the digits are joined into 2791.
    for (std::size_t i = 0; i < 4; ++i)
        digits = digits * 10 + (HexToByte(1 + 2 * i, exact) - '0');
    EXPECT_EQ(digits, 2791);
}

TEST(ControllerIdentify, ShortQueryIsAcknowledged) {
    Controller controller;
    EXPECT_EQ(Send(controller, ">FFFD2\r"), "A\r");
    EXPECT_EQ(Send(controller, BuildFrame(255, ">nnFcc\r")), "A\r");
}

TEST(ControllerAddressing, AnswersItsOwnAddressAnd255Only) {
    ControllerConfig config;
    config.busAddress = 5;
    Controller controller(config);
    EXPECT_EQ(Send(controller, BuildFrame(5, ">aaFcc\r")), "A\r");
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aaFcc\r")), "A\r");
    // A frame for another address gets silence, not an N code, even though the frame itself is
    // well formed. The identify command is held to the same rule as the short query.
    EXPECT_EQ(Send(controller, BuildFrame(6, ">aaFcc\r")), "");
    EXPECT_EQ(Send(controller, BuildFrame(6, ">aa09cc\r")), "");
}

// Every frame form of the object writes, read back the way the PC decodes it.
TEST(ControllerObjects, WritesOverridesAndReleasesReadBack) {
    struct Step {
        int type;
        int number;
        int mode;
        float value;
        float readValue;
        int readStatus;
    };
    // The steps run in order on one controller, and later rows rely on earlier ones. ADF 20 is
    // written as 3.25, overridden to 7.5 and then released, and it reads 3.25 again only because
    // the override left the written value in place.
    const Step steps[] = {
        {1, 3, 0, 12.5f, 12.5f, 0x02}, // AI: a write is an override
        {1, 3, 2, 0, 0.0f, 0x00},      // release shows the input's own value again
        {2, 0, 1, 1, 1.0f, 1},         // BI override: value bit 6, status bit 1
        {2, 0, 2, 0, 0.0f, 0},          {3, 7, 0, -4.25f, -4.25f, 0x02}, // AO write = override
        {4, 1, 0, 1, 1.0f, 0},                                           // BO plain write
        {4, 1, 1, 0, 0.0f, 1},                                           // BO override to off
        {4, 1, 2, 0, 1.0f, 0},                                           // release: the written state again
        {5, 20, 0, 3.25f, 3.25f, 0x00},                                  // ADF write
        {5, 20, 1, 7.5f, 7.5f, 0x02},                                    // ADF override
        {5, 20, 2, 0, 3.25f, 0x00},     {6, 9, 0, 1234, 1234, 0},        // ADI: every mode writes
        {6, 9, 2, 65535, 65535, 0},     {7, 140, 1, 200, 200, 0},        // ADB
        {9, 45, 0, 2.5f, 2.5f, 0x00},                                    // RES_FLT above the ADF-shared range
        {9, 45, 1, 9.0f, 9.0f, 0x02},   {9, 45, 2, 0, 2.5f, 0x00},       {10, 2, 0, 600, 600, 0}, // TIMER
    };
    Controller controller;
    for (const Step& s : steps) {
        const std::string frame = WritePointFrame(s.type, s.number, s.value, s.mode);
        EXPECT_EQ(Send(controller, frame), "A\r") << frame;
        const ReadResult r = ReadPoint(controller, s.type, s.number);
        EXPECT_EQ(r.code, 0) << frame;
        EXPECT_FLOAT_EQ(r.value, s.readValue) << frame;
        EXPECT_EQ(r.status, s.readStatus) << frame;
    }
}

TEST(ControllerObjects, WriteLogRecordsEachChange) {
    Controller controller;
    Send(controller, WritePointFrame(5, 4, 1.5f, 0));
    Send(controller, WritePointFrame(4, 2, 1, 1));
    Send(controller, WritePointFrame(4, 2, 0, 2));
    Send(controller, BuildFrame(255, ">aa1%X%02X02cc\r", 5, 4)); // a read changes nothing
    // This is a reference to the log, read after the last frame. Four frames were sent but three
    // entries are expected, since the read must not leave one.
    const auto& writes = controller.Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].kind, WriteKind::Write);
    EXPECT_EQ(writes[0].type, 5);
    EXPECT_EQ(writes[0].number, 4);
    EXPECT_FLOAT_EQ(writes[0].value, 1.5f);
    // The entry keeps the complete frame text, checksum included, so building the same frame again
    // must give an equal string.
    EXPECT_EQ(writes[0].frame, WritePointFrame(5, 4, 1.5f, 0));
    EXPECT_EQ(writes[1].kind, WriteKind::Override);
    EXPECT_FLOAT_EQ(writes[1].value, 1.0f);
    EXPECT_EQ(writes[2].kind, WriteKind::Release);
    EXPECT_EQ(writes[2].busAddress, 255);
}

// On an ordinary controller, RES_FLT n and ADF n + 100 share one value, so a write to 5 is read
// back at 105. With gatewayDatabase set the two are separate, and ADF 105 stays at 0 after the
// same write.
TEST(ControllerObjects, LowResFltAreTheControllersAdfAbove100) {
    Controller controller;
    Send(controller, WritePointFrame(9, 5, 42.0f, 0));
    EXPECT_FLOAT_EQ(ReadPoint(controller, 5, 105).value, 42.0f);

    ControllerConfig gateway;
    gateway.gatewayDatabase = true;
    Controller database(gateway);
    Send(database, WritePointFrame(9, 5, 42.0f, 0));
    EXPECT_FLOAT_EQ(ReadPoint(database, 9, 5).value, 42.0f);
    EXPECT_FLOAT_EQ(ReadPoint(database, 5, 105).value, 0.0f);
}

TEST(ControllerObjects, ResBitsThroughTheirTables) {
    Controller controller;
    controller.SetResBit(9, true);
    EXPECT_FLOAT_EQ(ReadPoint(controller, 8, 9).value, 1.0f);
    EXPECT_FLOAT_EQ(ReadPoint(controller, 8, 8).value, 0.0f);

    // RES_BIT n is written at 0x6F sub 3, address n-1, and read there in groups.
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02Xcc\r", 0x6F, 3, 19, 1)), "A\r");
    EXPECT_EQ(controller.ResBit(19), 1);
    int code = -1;
    // A read at address 8 returns the bits packed by eight, lowest index in bit 0. The first byte
    // covers 8 to 15, so index 9 is bit 1, or 0x02; the second covers 16 to 23, so index 19 is bit
    // 3, or 0x08.
    const std::string groups =
        Checked(Send(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x6F, 3, 8)), code);
    ASSERT_EQ(code, kReplyAccepted);
    EXPECT_EQ(HexToByte(1, groups), 0x02); // index 9, bit 0 being index 8
    EXPECT_EQ(HexToByte(3, groups), 0x08); // index 19
}

TEST(ControllerObjects, RefusedForms) {
    Controller controller;
    // Two refusals are told apart: N12 for an operation that the object type does not allow, and
    // N05 for a query or data field that cannot be accepted as written.
    const std::pair<std::string, std::string> cases[] = {
        {BuildFrame(255, ">aa21%02XFFFFFFFFcc\r", 1), "N12\r"}, // inputs have no plain write
        {BuildFrame(255, ">aa2B%02XFFFFFFFFcc\r", 1), "N12\r"}, // nor remote points
        {BuildFrame(255, ">aa7206%02X0001cc\r", 1), "N12\r"},   // ADI is only written
        {BuildFrame(255, ">aa1%X%02X07cc\r", 5, 1), "N05\r"},   // unknown query sub-code
        {BuildFrame(255, ">aa1C%02X02cc\r", 1), "N05\r"},       // K_BYTE is not on the wire
        {BuildFrame(255, ">aa25%02XFFFFcc\r", 1), "N05\r"},     // a float write needs 8 digits
        {BuildFrame(255, ">aa27%02Xffcc\r", 1), "N05\r"},       // lower-case data
    };
    for (const auto& [frame, reply] : cases)
        EXPECT_EQ(Send(controller, frame), reply) << frame;
    // A refused frame must leave no entry in the write log.
    EXPECT_TRUE(controller.Writes().empty());
}

TEST(ControllerObjects, RemoteRangeFollowsTheExpansion) {
    ControllerConfig config;
    config.dualCore = true;
    Controller dual(config);
    int code = -1;
    const std::string reply =
        Checked(Send(dual, BuildFrame(255, ">%02X1%X%02X%02Xcc\r", 255, 9, 50, 15)), code);
    ASSERT_EQ(code, kReplyAccepted);
    // The two ends of the range start at the even characters 6 and 8, unlike the data pairs
    // elsewhere, which start at odd ones; an odd number of digits comes before them.
    EXPECT_EQ(HexToByte(6, reply), 41);
    EXPECT_EQ(HexToByte(8, reply), 255);
    const std::string remotes =
        Checked(Send(dual, BuildFrame(255, ">%02X1%X%02X%02Xcc\r", 255, 11, 50, 15)), code);
    EXPECT_EQ(HexToByte(6, remotes), 51);

    Controller single;
    // Without the expansion the query is still accepted, and the range is reported as 0 to 0
    // rather than refused.
    const std::string none =
        Checked(Send(single, BuildFrame(255, ">%02X1%X%02X%02Xcc\r", 255, 9, 50, 15)), code);
    ASSERT_EQ(code, kReplyAccepted);
    EXPECT_EQ(HexToByte(6, none), 0);
    EXPECT_EQ(HexToByte(8, none), 0);
}

// Returns at most count data bytes, and an empty vector when the reply is refused. Tests ask for
// more than they expect, such as 20 where 16 should come, so that the size of the result shows how
// many bytes were really sent.
std::vector<int> ReadBytes(Controller& controller, const std::string& frame, std::size_t count) {
    int code = -1;
    const std::string reply = Checked(controller.HandleFrame(frame), code);
    std::vector<int> bytes;
    if (code != kReplyAccepted) return bytes;
    // The A, the two checksum digits and the CR are not data, so a reply of 36 characters holds
    // (36 - 4) / 2 = 16 bytes. The size test keeps the unsigned subtraction from wrapping on a
    // shorter reply.
    const std::size_t available = reply.size() >= 4 ? (reply.size() - 4) / 2 : 0;
    for (std::size_t i = 0; i < std::min(count, available); ++i)
        bytes.push_back(HexToByte(1 + 2 * i, reply));
    return bytes;
}

TEST(ControllerTables, EepromReadsSixteenBytes) {
    ControllerConfig config;
    config.fittedMemories = 0x41; // base memory and the 32 KB NVRAM
    Controller controller(config);
    controller.SetEeprom(45, 0x12);
    // The frame reads table 0x6B from address 0x002C, which is 44. Byte 44 therefore reports the
    // fitted memories, and byte 45 is the one set just above.
    const auto bytes = ReadBytes(controller, ">FF1E6B00002CAF\r", 20);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 0x41);
    EXPECT_EQ(bytes[1], 0x12);
    // A length byte after the address asks for another count.
    EXPECT_EQ(ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04X%02Xcc\r", 0x6B, 0, 44, 2), 20).size(),
              2u);

    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X00%04X%02Xcc\r", 0x6B, 32120, 'd')), "A\r");
    EXPECT_EQ(controller.Eeprom(32120), 'd');
    const auto& writes = controller.Writes();
    // Only the write that came in as a frame is logged: SetEeprom and the reads before it leave no
    // entry.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].kind, WriteKind::TableWrite);
    EXPECT_EQ(writes[0].table, 0x6B);
    EXPECT_EQ(writes[0].address, 32120);
    EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>{'d'});
}

TEST(ControllerTables, CountedWritesToExtendedMemory) {
    Controller controller;
    // Sixteen bytes through bank 0 of 0x71, read back through the EEPROM table.
    const std::string write = BuildFrame(
        255, ">aa2E%02X%02X%04X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02Xcc\r",
        0x71, 0, 1000, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(Send(controller, write), "A\r");
    // Bank 0 of table 0x71 and table 0x6B show the same memory, so what was written through one
    // has to appear at the same address in the other.
    const auto bytes = ReadBytes(controller, BuildFrame(255, ">aa1E%02X00%04Xcc\r", 0x6B, 1000), 16);
    ASSERT_EQ(bytes.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[static_cast<std::size_t>(i)], i);
    ASSERT_EQ(controller.Writes().size(), 1u);
    EXPECT_EQ(controller.Writes()[0].data.size(), 16u); // the count is not data

    // A 16-bit word with count 2, as the PLC editor stores its checksum.
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%04Xcc\r", 0x71, 0, 32270, 2, 0xBEEF)),
              "A\r");
    int code = -1;
    const std::string word =
        Checked(Send(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x71, 0, 32270)), code);
    EXPECT_EQ(HexToWord(1, word), 0xBEEF);

    // A count that does not match the data, or a bank beyond 5, is refused.
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02Xcc\r", 0x71, 0, 100, 2, 7)),
              "N05\r");
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02Xcc\r", 0x71, 6, 100, 1, 7)),
              "N10\r");
}

TEST(ControllerTables, BanksFollowTheFittedMemories) {
    struct Case {
        std::uint8_t fitted;
        int bank;
        int address;
        int first;
        int second;
    };
    // Each row fits one set of memories and reads two bytes that a fresh controller already holds.
    // The same bank 1 address gives data with 0x05 and 0xFF with 0x01, so it is the fitted bits,
    // not the bank number alone, that decide whether anything answers.
    const Case cases[] = {
        {0x05, 1, 0, 0x11, 0xAA},      // 1A fitted
        {0x01, 1, 0, 0xFF, 0xFF},      // 1A missing: nothing answers
        {0x09, 2, 0, 0x22, 0xAA},      // 1B
        {0x11, 3, 0, 0x33, 0xAA},      // 2A
        {0x21, 4, 0x8000, 0x44, 0xAA}, // 2B EEPROM
        {0x41, 4, 0x8000, 0x44, 0xA5}, // 32 KB NVRAM: 0x8000 mirrors 0
        {0x81, 5, 0, 0xA4, 0x08},      // 8 KB NVRAM
        {0x03, 0, 0xFFFE, 0xA5, 0x64}, // 64 KB base
        {0x03, 0, 0x7FFE, 0x5A, 0x32},
    };
    for (const Case& c : cases) {
        Controller controller(ControllerConfig{.fittedMemories = c.fitted});
        const auto bytes =
            ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x71, c.bank, c.address), 2);
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], c.first) << int(c.fitted) << " bank " << c.bank;
        EXPECT_EQ(bytes[1], c.second) << int(c.fitted) << " bank " << c.bank;
    }
    // A write to a missing bank is lost.
    Controller bare;
    // The reply is not looked at; what counts is that the read after it gives 0xFF and not the
    // 0x5A that was sent.
    Send(bare, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02Xcc\r", 0x71, 2, 10, 1, 0x5A));
    EXPECT_EQ(ReadBytes(bare, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x71, 2, 10), 1)[0], 0xFF);
}

TEST(ControllerTables, StatusRecordRunsAndStopsThePlc) {
    ControllerConfig config;
    config.dualCore = true;
    Controller controller(config);
    int code = -1;
    std::string record = Checked(Send(controller, ">FF1E730000008C\r"), code);
    ASSERT_EQ(code, kReplyAccepted);
    // These are single hex digits of the raw reply, the two halves of data byte 18, since 1 + 2 *
    // 18 = 37. The first digit follows the PLC: it reads 1 while running and 0 after the stop
    // below.
    EXPECT_EQ(record[37], '1');
    EXPECT_EQ(record[38], '1');
    // The last three data bytes are the command: 00 5A 00 stops the PLC and 00 00 A5 starts it.
    // Another pattern, such as 12 34 56, is refused with N12.
    EXPECT_EQ(
        Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02X%02Xcc\r", 0x73, 0, 0, 0x00, 0x5A, 0x00)),
        "A\r");
    EXPECT_FALSE(controller.PlcRunning());
    record = Checked(Send(controller, ">FF1E730000008C\r"), code);
    EXPECT_EQ(record[37], '0');
    EXPECT_EQ(
        Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02X%02Xcc\r", 0x73, 0, 0, 0x00, 0x00, 0xA5)),
        "A\r");
    EXPECT_TRUE(controller.PlcRunning());
    EXPECT_EQ(
        Send(controller, BuildFrame(255, ">aa2E%02X%02X%04X%02X%02X%02Xcc\r", 0x73, 0, 0, 0x12, 0x34, 0x56)),
        "N12\r");
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x73, 1, 0)), "N10\r");
}

TEST(ControllerTables, BinaryOutputStatusShowsCommunicationOverride) {
    Controller controller;
    Send(controller, WritePointFrame(4, 3, 1, 1));
    // The status byte first, the present state second.
    const auto bytes = ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x6F, 6, 3), 2);
    ASSERT_EQ(bytes.size(), 2u);
    // The masks check two fields of the status byte separately and leave its other bits open, so a
    // byte such as 0x45 passes.
    EXPECT_EQ(bytes[0] & 0x40, 0x40);
    EXPECT_EQ(bytes[0] & 0x07, 5); // COMM_ON
    EXPECT_EQ(bytes[1], 1);
}

TEST(ControllerTables, LabelsKeepTheLastUsedIndex) {
    Controller controller;
    const auto lastUsed = [&] {
        const auto bytes = ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x68, 0, 0), 21);
        // The last-used index is the final byte of the 21. A reply of another length gives -1,
        // which cannot be mistaken for the 255 expected before the first write or for a real
        // index.
        return bytes.size() == 21 ? bytes[20] : -1;
    };
    EXPECT_EQ(lastUsed(), 255);
    // The length is given because the name contains zero bytes, at which a plain literal
    // constructor would stop: six characters and twelve zeros make 18. With the two bytes in front
    // and the last-used index behind, that fills the 21-byte record.
    const std::string name("PUMP 1\0\0\0\0\0\0\0\0\0\0\0\0", 18);
    const std::string data = HexText().Byte(0x68).Byte(6).Word(0).Byte(2).Byte(4).Chars(name).Text();
    const std::string write = BuildFrame(255, ">aa2E%scc\r", data.c_str());
    EXPECT_EQ(Send(controller, write), "A\r");
    EXPECT_EQ(lastUsed(), 6);
    const auto record = ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x68, 6, 0), 21);
    ASSERT_EQ(record.size(), 21u);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[1], 4);
    EXPECT_EQ(record[2], 'P');
}

TEST(ControllerTables, LogicBlocksAnswerEveryViewFromTheWrittenBlock) {
    Controller controller;
    const std::string write = BuildFrame(255, ">aa2E%02X00%04X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02Xcc\r",
                                         0x69, 0x1005, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(Send(controller, write), "A\r");
    // Sub 0 returns all ten written bytes. Subs 1 and 2 are other views of the same block and must
    // agree with it, here with its second and first byte. The block at 0x0005 was not written and
    // still reads 0, so 0x1005 and 0x0005 are kept apart.
    const auto definition =
        ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 0, 0x1005), 10);
    EXPECT_EQ(definition, (std::vector<int>{2, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 1, 0x1005), 2)[1], 1);
    EXPECT_EQ(ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 2, 0x1005), 1)[0], 2);
    EXPECT_EQ(ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 0, 0x0005), 1)[0], 0);
}

TEST(ControllerClock, SetClockFrameMovesTheDeviceClock) {
    // Locals are destroyed in reverse order, so manual outlives both the scoped clock that refers
    // to it and the controller.
    ManualClock manual;
    ScopedClock scoped(manual);
    Controller controller;
    // ">nn00yyyymmddwwhhmmsscc\r" filled at the PC's offsets.
    std::string frame = ">nn00yyyymmddwwhhmmsscc\r";
    // Offsets count from the '>' at 0: the year takes characters 5 to 8, and each later field
    // takes two more. The values set 2027-12-31, weekday 6, 23:59:30.
    PutHexWord(2027, 5, frame);
    PutHexByte(12, 9, frame);
    PutHexByte(31, 11, frame);
    PutHexByte(6, 13, frame);
    PutHexByte(23, 15, frame);
    PutHexByte(59, 17, frame);
    PutHexByte(30, 19, frame);
    // The filled text goes in through %s, so it is data and not a format string. The address and
    // checksum placeholders are still in it and are filled by this call.
    frame = BuildFrame(255, "%s", frame.c_str());
    EXPECT_EQ(Send(controller, frame), "A\r");
    ASSERT_EQ(controller.Writes().size(), 1u);
    EXPECT_EQ(controller.Writes()[0].kind, WriteKind::SetClock);

    // Thirty seconds remain until midnight, so 45 seconds lead to 00:00:15 on the next day and
    // carry into day, month and year at once. The weekday goes from 6 to 7.
    manual.Advance(45'000); // past midnight and the year's end
    int code = -1;
    const std::string reply =
        Checked(Send(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x6F, 7, 0)), code);
    ASSERT_EQ(code, kReplyAccepted);
    EXPECT_EQ(HexToWord(1, reply), 2028);
    EXPECT_EQ(HexToByte(5, reply), 1);
    EXPECT_EQ(HexToByte(7, reply), 1);
    EXPECT_EQ(HexToByte(9, reply), 7); // 2028-01-01 is a Saturday
    EXPECT_EQ(HexToByte(11, reply), 0);
    EXPECT_EQ(HexToByte(13, reply), 0);
    EXPECT_EQ(HexToByte(15, reply), 15);
}

TEST(ControllerAccess, LockedControllerAsksForThePassword) {
    Controller controller;
    // Level-1 password "OPS" and a power-on level of 3 (read only), taking effect at restart.
    const char password[] = "OPS";
    // The password fills the eight bytes from EEPROM address 68, padded with zeros. SetEeprom
    // alone does not lock the controller; the restart frame below does, by bringing the stored
    // level into force.
    for (int i = 0; i < 8; ++i)
        controller.SetEeprom(68 + i, i < 3 ? static_cast<std::uint8_t>(password[i]) : 0);
    controller.SetEeprom(84, 3);
    EXPECT_EQ(Send(controller, BuildFrame(255, ">nn0800cc\r")), "A\r");
    EXPECT_EQ(controller.Restarts(), 1);
    EXPECT_EQ(controller.AccessLevel(), 3);

    EXPECT_EQ(Send(controller, WritePointFrame(5, 1, 2.0f, 0)), "NEE\r");
    // Sends the password as eight bytes after table 0x72 and six zero digits. The array starts out
    // as zeros, so a shorter text is padded in the same way as the stored one.
    const auto unlock = [&](const char* text) {
        int bytes[8] = {};
        for (int i = 0; i < 8 && text[i]; ++i)
            bytes[i] = static_cast<unsigned char>(text[i]);
        return Send(controller, BuildFrame(255, ">aa2E%02X%04X%02X%02X%02X%02X%02X%02X%02X%02X%02Xcc\r", 0x72,
                                           0, 0, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5],
                                           bytes[6], bytes[7]));
    };
    EXPECT_EQ(unlock("WRONG"), "A\r"); // the PC does not look at the answer
    EXPECT_EQ(controller.AccessLevel(), 3);
    EXPECT_EQ(unlock("OPS"), "A\r");
    EXPECT_EQ(controller.AccessLevel(), 1);
    // The same kind of frame that got NEE at level 3 is accepted at level 1, so the difference
    // comes from the access level and not from the frame.
    EXPECT_EQ(Send(controller, WritePointFrame(5, 1, 2.0f, 0)), "A\r");
    EXPECT_EQ(Send(controller, WritePointFrame(4, 1, 1, 1)), "A\r");
    // The passwords themselves need full access.
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa2E%02X00%04X%02Xcc\r", 0x6B, 60, 0x41)), "NEE\r");

    // The first two bytes match the power-on level 3 and the level 1 in force now.
    const auto state = ReadBytes(controller, BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x72, 0, 0), 4);
    EXPECT_EQ(state, (std::vector<int>{3, 1, 5, 5}));
}

TEST(ControllerMalformed, AnswersWithAnNCodeAndNeverCrashes) {
    Controller controller;
    std::string garbage;
    // The bytes are the same in every run. The first is 11 and none of the 64 is '>' or CR, so the
    // text has an ending but no start and gets N04, like a truncated frame.
    for (int i = 0; i < 64; ++i)
        garbage.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    garbage += "\r";
    // The codes separate the stages at which a frame fails: N04 for missing framing, N03 for
    // excess length, N02 for the checksum, N01 for the command and N05 for its fields. The frames
    // made by BuildFrame have a correct checksum, so they fail for what they contain.
    const std::pair<std::string, std::string> cases[] = {
        {">FF09F6\r", "N02\r"},                  // bad checksum
        {BuildFrame(255, ">aa99cc\r"), "N01\r"}, // unknown command
        {BuildFrame(255, ">aa0Acc\r"), "N01\r"},
        {">FF09F5", "N04\r"}, // truncated: no CR
        {">FF0", "N04\r"},
        {">", "N04\r"},
        {"", "N04\r"},
        {">" + std::string(299, '0') + "\r", "N03\r"},                   // 300 characters
        {garbage, "N04\r"},                                              // binary garbage
        {BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x50, 0, 0), "N05\r"}, // no such table
        {BuildFrame(255, ">aa1E%02X%02X%02Xcc\r", 0x6B, 0, 0), "N05\r"}, // odd field count
        {BuildFrame(255, ">aa2E%02X00%04Xcc\r", 0x6B, 10), "N05\r"},     // a write without data
        {BuildFrame(255, ">aa0801cc\r"), "N05\r"},
        {BuildFrame(255, ">aa00FFFFcc\r"), "N05\r"}, // clock data too short
    };
    for (const auto& [frame, reply] : cases)
        EXPECT_EQ(Send(controller, frame), reply) << frame;
    EXPECT_TRUE(controller.Writes().empty());
}

} // namespace

namespace {

// Both the identify reply and the status record feed the PC's controller-kind rule
// (data byte 12 and character 27); they must agree.
TEST(ControllerIdentify, KindBytesAgreeInIdentifyAndStatusRecord) {
    struct Case {
        int modelCode;
        int flags;
    };
    for (const Case c : {Case{0, 0}, Case{5, 0}, Case{7, 0}, Case{0, 0x10}}) {
        ControllerConfig config;
        config.modelCode = c.modelCode;
        config.identityFlags = c.flags;
        Controller controller(config);
        const std::string identify = controller.HandleFrame(">FF09F5\r");
        const std::string status = controller.HandleFrame(">FF1E730000008C\r");
        // Data byte 12 starts at character 1 + 2 * 12 = 25. Character 27 is the high digit of the
        // byte after it, which is why the flag 0x10 shows there as '1'.
        EXPECT_EQ(HexToByte(25, identify), c.modelCode);
        EXPECT_EQ(HexToByte(25, status), c.modelCode);
        EXPECT_EQ(identify[27] == '1', c.flags == 0x10);
        EXPECT_EQ(status[27] == '1', c.flags == 0x10);
    }
}

// Valid frames with one character changed (and the checksum made right again) must
// always get a well-formed answer: silence, "A..." or "N..." ending in CR.
TEST(ControllerMalformed, MutatedFramesAlwaysGetAWellFormedAnswer) {
    // Several seeds already sit at an edge, so that one changed digit can cross it: 120 bytes from
    // 0xFFF0 run past 0xFFFF, and a two-byte write starts at 0xFFFF itself.
    const std::string seeds[] = {
        ">FF09F5\r",
        ">FF1E730000008C\r",
        BuildFrame(255, ">aa1E%02X%02X%04X%02Xcc\r", 0x6B, 0, 0xFFF0, 120),
        BuildFrame(255, ">aa2E%02X%02X%04X%02X%02X%02Xcc\r", 0x71, 4, 0xFFFF, 2, 1, 2),
        BuildFrame(255, ">aa2E%02X%02X%04X%02Xcc\r", 0x6F, 3, 511, 1),
        BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x6C, 0, 511),
        BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x6F, 6, 255),
        WritePointFrame(9, 39, 1.0f, 1),
        WritePointFrame(4, 255, 1, 0),
        BuildFrame(255, ">%02X1%X%02X%02Xcc\r", 255, 11, 50, 15),
        BuildFrame(255, ">nn0800cc\r"),
    };
    const char alphabet[] = "0123456789ABCDEFaz>\r\x01\xFF";
    unsigned seed = 12345;
    // The generator starts from a constant and unsigned arithmetic wraps by definition, so each
    // run tries the same frames. The result is taken from the upper bits and lies between 0 and
    // 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // One controller takes all the mutated frames, so those it accepts change the state that the
    // later ones meet.
    Controller controller;
    for (const std::string& original : seeds) {
        for (int round = 0; round < 400; ++round) {
            std::string frame = original;
            // The position runs from 1 to the last character: the '>' is never replaced, but the
            // CR can be. The minus 1 on the alphabet leaves out the terminating zero.
            frame[1 + next() % (frame.size() - 1)] = alphabet[next() % (sizeof alphabet - 1)];
            // About half of the frames also lose two characters. The start lies between 3 and size
            // - 4, so the '>', the address and the final character stay in place, and the size
            // test keeps the modulus above zero.
            if (next() % 2 == 0 && frame.size() > 6) frame.erase(3 + next() % (frame.size() - 6), 2);
            // The checksum is made right only while the CR is still at the end. Otherwise the
            // frame stays broken and tests the framing checks instead.
            if (frame.size() >= 4 && frame.back() == '\r') {
                char digits[4];
                std::snprintf(digits, sizeof digits, "%02X", FrameChecksumOf(frame));
                frame[frame.size() - 3] = digits[0];
                frame[frame.size() - 2] = digits[1];
            }
            const std::string reply = controller.HandleFrame(frame);
            // Silence is a valid outcome, for example when the change hit an address digit.
            if (reply.empty()) continue;
            EXPECT_TRUE(reply[0] == 'A' || reply[0] == 'N') << frame;
            EXPECT_EQ(reply.back(), '\r') << frame;
            // The first CR must also be the last character, so a reply cannot hold two messages.
            // The limit below leaves room for the 120-byte seed: 1 + 240 + 2 + 1 = 244 characters.
            EXPECT_EQ(reply.find('\r'), reply.size() - 1) << frame;
            EXPECT_LE(reply.size(), 250u) << frame;
        }
    }
}

} // namespace
