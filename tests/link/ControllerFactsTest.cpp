// Controller facts that need no link: the kind of controller, the status bit
// banks and the name numbering.

#include <gtest/gtest.h>

#include "tests/link/PointsFixtures.h"

namespace {

// The identify reply: model text, days, supply, then the model code (data byte
// 12, offset 25) and the identity flags, whose high digit (offset 27) marks the TQ30L.
std::string IdentifyReply(int modelCode, int flags) {
    char tail[8];
    std::snprintf(tail, sizeof tail, "%02X%02X", modelCode, flags);
    return ReplyOf("545135312E3438"
                   "30"
                   "0078"
                   "00F0" +
                   std::string(tail) + "0000");
}

// The identity record read (table 0x73): character 38 says whether the second core runs.
std::string IdentityRecordReply(char dualCore) {
    return ReplyOf(std::string(36, '0').append("1").append(1, dualCore).append("111").append("3509"));
}

TEST(ControllerKind, FromLetterFirmwareAndModelCode) {
    struct Case {
        char letter;
        float firmware;
        int modelCode;
        int flags;
        char dualCore;
        int kind;
        int flag;
    };
    const Case cases[] = {
        {'5', 2.40f, 0, 0x00, '0', 0, 0}, // too old to tell
        {'5', 2.43f, 0, 0x00, '0', 1, 0},  {'5', 2.50f, 0, 0x00, '1', 2, 0},
        {'5', 2.75f, 3, 0x10, '0', 1, 0}, // below 2.76 the model code means nothing
        {'5', 2.76f, 1, 0x00, '0', 13, 0}, {'5', 2.76f, 2, 0x00, '0', 14, 0},
        {'5', 2.76f, 3, 0x00, '0', 15, 0}, {'5', 2.76f, 4, 0x00, '0', 16, 0},
        {'5', 2.76f, 5, 0x00, '0', 18, 0}, {'5', 2.80f, 6, 0x00, '0', 19, 0},
        {'5', 3.10f, 7, 0x00, '0', 20, 0}, {'5', 2.76f, 0, 0x10, '0', 21, 1}, // TQ30L
        {'5', 2.76f, 0, 0x00, '0', 1, 0},  {'5', 2.76f, 8, 0x00, '0', 1, 0},
        {'5', 2.76f, 7, 0x00, '1', 20, 0}, // the dual-core kind only as the emulator
        {'5', 2.76f, 3, 0x10, '1', 2, 1},  {'C', 2.76f, 2, 0x00, '0', 14, 0},
        {'C', 2.76f, 0, 0x10, '0', 6, 1},  {'C', 2.70f, 2, 0x00, '0', 6, 0},
        {'U', 2.80f, 3, 0x00, '0', 3, 0}, // other kinds keep their code
        {'S', 2.50f, 0, 0, '0', 4, 0},     {'F', 2.50f, 0, 0, '0', 4, 0},
        {'R', 2.50f, 0, 0, '0', 5, 0},     {'M', 2.50f, 0, 0, '0', 7, 0},
        {'H', 2.50f, 0, 0, '0', 8, 0},     {'L', 2.50f, 0, 0, '0', 9, 0},
        {'E', 2.50f, 0, 0, '0', 10, 0},    {'X', 2.50f, 0, 0, '0', 11, 0},
        {'V', 2.50f, 0, 0, '0', 12, 0},    {'I', 2.50f, 0, 0, '0', 17, 0},
        {'J', 2.50f, 0, 0, '0', 23, 0},    {'O', 2.50f, 0, 0, '0', 24, 0},
        {'Z', 2.50f, 0, 0, '0', 0, 0},
    };
    for (const Case& c : cases) {
        const std::string identityText = std::string("TQ") + c.letter + "-2.80 Hw1";
        int flag = -1;
        const int kind =
            ControllerKindFromIdentity(identityText, c.firmware, IdentifyReply(c.modelCode, c.flags),
                                       IdentityRecordReply(c.dualCore), flag);
        EXPECT_EQ(kind, c.kind) << c.letter << " " << c.firmware << " b=" << c.modelCode;
        EXPECT_EQ(flag, c.flag) << c.letter << " " << c.firmware << " b=" << c.modelCode;
    }
}

TEST(ControllerKind, ShortRecordsAreNotDecoded) {
    int flag = -1;
    // An identify record that failed (local "N" text) maps nothing: the letter's kind stays.
    EXPECT_EQ(ControllerKindFromIdentity("TQ5", 2.80f, "N00\r", IdentityRecordReply('0'), flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ControllerKindFromIdentity("TQ5", 2.50f, IdentifyReply(0, 0), "A\r", flag), 1)
        << "no dual-core mark in a bare acknowledgement";
    EXPECT_EQ(ControllerKindFromIdentity("", 2.80f, IdentifyReply(1, 0), IdentityRecordReply('1'), flag), 0);
}

TEST(ControllerKind, ReadsTheConnectedControllersIdentity) {
    PointStateGuard guard;
    g_identityText = "TQ5-2.80 Hw1";
    g_firmwareVersion = 2.80f;
    g_identityRecord = IdentifyReply(4, 0);
    int flag = -1;
    EXPECT_EQ(GetControllerKind(IdentityRecordReply('0'), flag), 16);
}

TEST(DualCore, MarkOnlyOnTheModelThatHasIt) {
    EXPECT_TRUE(DecodeDualCore("TQ5-2.80", IdentityRecordReply('1')));
    EXPECT_FALSE(DecodeDualCore("TQ5-2.80", IdentityRecordReply('0')));
    EXPECT_FALSE(DecodeDualCore("TQC-2.80", IdentityRecordReply('1')));
    EXPECT_FALSE(DecodeDualCore("TQ", IdentityRecordReply('1')));
}

TEST(UnpackStatusBits, BanksAndBounds) {
    PointStateGuard guard;
    g_statusBits.fill(9);
    UnpackStatusBits(1, 32, 0xA5); // the last position bank 1 takes
    UnpackStatusBits(0, 56, 0x81); // the last position bank 0 takes
    UnpackStatusBits(0, 0, 0x02);
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(g_statusBits[static_cast<std::size_t>(288 + bit)], (0xA5 >> bit) & 1) << bit;
        EXPECT_EQ(g_statusBits[static_cast<std::size_t>(56 + bit)], (0x81 >> bit) & 1) << bit;
        EXPECT_EQ(g_statusBits[static_cast<std::size_t>(bit)], (0x02 >> bit) & 1) << bit;
    }
    const auto before = g_statusBits;
    UnpackStatusBits(1, 33, 0xFF);
    UnpackStatusBits(0, 57, 0xFF);
    UnpackStatusBits(1, -1, 0xFF);
    UnpackStatusBits(2, 0, 0xFF);
    UnpackStatusBits(0, 255, 0xFF);
    EXPECT_EQ(g_statusBits, before) << "positions outside a bank are ignored";
}

TEST(IncrementNameNumber, CarriesThroughTrailingNines) {
    const std::pair<std::string, std::string> cases[] = {
        {"AHU9", "AHU10"},
        {"AHU99", "AHU100"},
        {"AHU19", "AHU20"},
        {"AHU199", "AHU200"},
        {"x5", "x6"},
        {"x9", "x10"},
        {"9", "10"},
        {"99", "100"},
        {"AHU-A", "AHU-B"},
        {"", ""},
        {"V 8", "V 9"},
        {"A1B9", "A1B10"},
        {std::string(30, 'a').append("9"),
         std::string(30, 'a').append("10")},          // 32 characters after the carry
        {std::string(32, 'a'), std::string(32, 'a')}, // over-long names stay
        {std::string(40, '9'), std::string(40, '9')},
    };
    for (const auto& [before, after] : cases) {
        std::string name = before;
        IncrementNameNumber(name);
        EXPECT_EQ(name, after) << "\"" << before << "\"";
    }
}

} // namespace
