// Wire formats of object access and the table vocabulary: every frame as text,
// every decoder on replies as the device sends them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "link/Tables.h"
#include "tests/link/PointsFixtures.h"

namespace {

// Checks the pure text layer under object access, with no link or device behind it. One group of
// tests builds frames and compares them with literal text, either as templates with their
// placeholders or finished for address 255. The others feed replies to DecodePointReply and
// numbers to TruncateToInt, including the short, overlong and out-of-range ones. Most tests are
// tables of rows, so a new case is a new row.
TEST(TableFrames, FinishedAsTheDeviceExpectsThem) {
    EXPECT_EQ(FinishedAt255(TableReadFrame(kTableIdentity, 0, 0)), ">FF1E730000008C\r");
    EXPECT_EQ(FinishedAt255(EepromReadFrame(kEepromInstalledMemory)), ">FF1E6B00002CAF\r");
    // The checksum is the low byte of the sum of the characters between the > and the checksum
    // itself: three times F, 0x46, gives 0xD2. For the identity read above the sum is 0x28C, hence
    // 8C.
    EXPECT_EQ(FinishedAt255(CommandFFrame()), ">FFFD2\r");
    EXPECT_EQ(FinishedAt255(IdentifyFrame()), ">FF09F5\r");
    // The ready-made constant has to stay equal to the frame as built, so a change to either one
    // shows here.
    EXPECT_EQ(std::string(kCommandFAddress255), FinishedAt255(CommandFFrame()));
}

TEST(TableFrames, Templates) {
    const std::vector<std::uint8_t> bytes = {0x01, 0xAB};
    struct Case {
        std::string built;
        std::string expected;
    };
    // Numbers are in hex with fixed widths: label 199 is C7, and offset 32435 is 7EB3 with its
    // high byte first. A RES_BIT read carries its number twice, as in C800C8. In the clock frame
    // 2026 becomes 07EA, followed by one byte each for 1, 15, 5, 10, 9 and 59.
    const Case cases[] = {
        {TableReadFrame(kTableLabels, 199, 0), ">aa1E68C70000cc\r"},
        {TableReadFrame(kTableExtMemory, kBankDualCoreRemotes, 0x1234, 16), ">aa1E7103123410cc\r"},
        {TableWriteFrame(kTableRam, kRamCommit, 2, bytes), ">aa2E6F0F000201ABcc\r"},
        {EepromWriteFrame(kEepromExpandedRemotes, kExpandedRemotesMark), ">aa2E6B007D7864cc\r"},
        {ExtMemoryWriteFrame(kBankSystem, 32435, bytes), ">aa2E71007EB30201ABcc\r"},
        {ObjectQueryFrame(255, kObjRemote, kQueryRangeNumber, kQueryRange), ">FF1B320Fcc\r"},
        {ResBitReadFrame(1, 200), ">011E6CC800C8cc\r"},
        {RestartFrame(), ">nn0800cc\r"},
        {CosTestFrame(true), ">aa05cc\r"},
        {CosTestFrame(false), ">aa04cc\r"},
        {LedModuleTestFrame(8, 8), ">aa27000808"
                                   "00cc\r"},
        {LedModuleAddressFrame(3, 0xFC), ">aa270103FC00cc\r"},
        {SetClockFrame({2026, 1, 15, 5, 10, 9, 59}), ">nn0007EA010F050A093Bcc\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(ReadPointFrame, PerType) {
    struct Case {
        int type;
        int number;
        bool gateway;
        std::string expected;
    };
    // RES_FLT numbers below 40 are mirrored in ADF from 100 on: 4 becomes 104, hex 68, and 39
    // becomes 139, hex 8B. From 40 on the type stays 9 and the number is unchanged, so 40 is 28.
    const Case cases[] = {
        {kObjAI, 5, false, ">FF110502cc\r"},
        {kObjBO, 0, false, ">FF140002cc\r"},
        {kObjADI, 255, false, ">FF16FF02cc\r"},
        {kObjTimer, 5, false, ">FF1A0502cc\r"},
        {kObjRemote, 5, false, ">FF1B0502cc\r"},
        {kObjResFlt, 4, false, ">FF156802cc\r"}, // RES_FLT-5 lives in ADF-105
        {kObjResFlt, 39, false, ">FF158B02cc\r"},
        {kObjResFlt, 40, false, ">FF192802cc\r"},
        {kObjResFlt, 4, true, ">FF190402cc\r"}, // the gateway's own database has no mirror
        {kObjResBit, 5, false, ">FF1E6C050005cc\r"},
        {kObjRawTable, 5, false, ">FF1E0505cc\r"},
        {kObjNone, 5, false, ""},
        {kObjAI, 256, false, ""}, // cannot be put into the number byte
        {16, 1, false, ""},       // nor into the type digit
    };
    for (const Case& c : cases) {
        // The mapping has to come first, because ReadPointFrame takes type and number as they are
        // and knows nothing of the mirror. For a pair it cannot express it returns an empty
        // string.
        const ObjectRef target = MapReadTarget(c.type, c.number, c.gateway);
        EXPECT_EQ(ReadPointFrame(255, target.type, target.number), c.expected) << c.type << "-" << c.number;
    }
}

TEST(WritePointFrame, EveryTypeAndMode) {
    struct Case {
        int type;
        int mode;
        float value;
        std::optional<std::string> expected;
    };
    // The number is 5 in every row. A release frame (73) carries no value, so the one given is
    // ignored. A plain BO write has an extra 02 before its value, which the override lacks. 70000
    // is hex 11170, of which ADI keeps 1170, and NaN is written as 0. A type or mode that cannot
    // be written yields nullopt rather than an empty text.
    const Case cases[] = {
        {kObjAI, kWrite, 1.0f, ">FF7201053F800000cc\r"}, // inputs have no plain write
        {kObjAI, kOverride, 1.0f, ">FF7201053F800000cc\r"},
        {kObjAI, kRelease, 1.0f, ">FF730105cc\r"},
        {kObjBI, kWrite, 1.0f, ">FF72020501cc\r"},
        {kObjBI, kOverride, 0.0f, ">FF72020500cc\r"},
        {kObjBI, kRelease, 1.0f, ">FF730205cc\r"},
        {kObjAO, kWrite, -2.5f, ">FF720305C0200000cc\r"},
        {kObjAO, kOverride, -2.5f, ">FF720305C0200000cc\r"},
        {kObjAO, kRelease, 0.0f, ">FF730305cc\r"},
        {kObjBO, kWrite, 1.0f, ">FF24050201cc\r"},
        {kObjBO, kOverride, 1.0f, ">FF72040501cc\r"},
        {kObjBO, kRelease, 1.0f, ">FF730405cc\r"},
        {kObjADF, kWrite, 1.0f, ">FF25053F800000cc\r"},
        {kObjADF, kOverride, 1.0f, ">FF7205053F800000cc\r"},
        {kObjADF, kRelease, 1.0f, ">FF730505cc\r"},
        {kObjADI, kWrite, 300.0f, ">FF2605012Ccc\r"},
        {kObjADI, kOverride, 300.9f, ">FF2605012Ccc\r"}, // truncated, and written in every mode
        {kObjADI, kRelease, 65535.0f, ">FF2605FFFFcc\r"},
        {kObjADI, kWrite, 70000.0f, ">FF26051170cc\r"}, // the low 16 bits
        {kObjADB, kWrite, 200.0f, ">FF2705C8cc\r"},
        {kObjADB, kRelease, -1.9f, ">FF2705FFcc\r"}, // toward zero: -1, low byte FF
        {kObjADB, kWrite, std::numeric_limits<float>::quiet_NaN(), ">FF270500cc\r"},
        {kObjResFlt, kWrite, 1.0f, ">FF29053F800000cc\r"},
        {kObjResFlt, kOverride, 1.0f, ">FF7209053F800000cc\r"},
        {kObjResFlt, kRelease, 1.0f, ">FF730905cc\r"},
        {kObjTimer, kWrite, 300.0f, ">FF2A05012Ccc\r"},
        {kObjTimer, kRelease, 300.0f, ">FF2A05012Ccc\r"},
        {kObjResBit, kWrite, 1.0f, std::nullopt},
        {kObjRemote, kWrite, 1.0f, std::nullopt},
        {kObjKByte, kWrite, 1.0f, std::nullopt},
        {kObjBO, 3, 1.0f, std::nullopt}, // no unfinished frame for a mode nobody defined
        {kObjADI, -1, 1.0f, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritePointFrame(255, c.type, 5, c.value, c.mode), c.expected)
            << c.type << " mode " << c.mode;
}

TEST(DecodePointReply, PerType) {
    struct Case {
        int type;
        std::string reply;
        int result;
        float value;
        int status;
        // An empty optional means that the reply says nothing about the AO flag and the caller
        // must leave it as it is; 0 and 1 are values to store.
        std::optional<std::uint8_t> aoAuto;
    };
    // A binary reply is one byte: 0x40 carries the value and 0x02 the status, so 42 reads as 1.0
    // with status 1. Analog replies give the status byte unchanged, then the float, and for AO bit
    // 0x02 of the status sets the flag: 02 gives 1, 81 gives 0. ADI, timer and ADB replies also
    // start with a status byte, but it is dropped and reported as 0. RES_BIT takes its value from
    // the second byte.
    const Case cases[] = {
        {kObjBI, ReplyOf("42"), kPointOk, 1.0f, 1, std::nullopt},
        {kObjBO, ReplyOf("02"), kPointOk, 0.0f, 1, std::nullopt},
        {kObjBO, ReplyOf("40"), kPointOk, 1.0f, 0, std::nullopt},
        {kObjAO, ReplyOf("023FC00000"), kPointOk, 1.5f, 2, 1},
        {kObjAO, ReplyOf("813FC00000"), kPointOk, 1.5f, 0x81, 0},
        {kObjAI, ReplyOf("0242C80000"), kPointOk, 100.0f, 2, 0}, // any other analog read clears the flag
        {kObjADF, ReplyOf("00C1200000"), kPointOk, -10.0f, 0, 0},
        {kObjResFlt, ReplyOf("003F800000"), kPointOk, 1.0f, 0, 0},
        {kObjADI, ReplyOf("02FFFF"), kPointOk, 65535.0f, 0, std::nullopt},
        {kObjTimer, ReplyOf("00012C"), kPointOk, 300.0f, 0, std::nullopt},
        {kObjADB, ReplyOf("00C8"), kPointOk, 200.0f, 0, std::nullopt},
        {kObjResBit, ReplyOf("0501"), kPointOk, 1.0f, 0, std::nullopt},
        {kObjRemote, ReplyOf("003F800000"), kPointNotDecoded, 0.0f, 0, std::nullopt},
        {kObjRawTable, ReplyOf("00"), kPointNotDecoded, 0.0f, 0, std::nullopt},
        // Too short for the type: never decoded past the reply's end.
        {kObjAI, ReplyOf("00"), kPointFailed, 0.0f, 0, std::nullopt},
        {kObjADI, "A\r", kPointFailed, 0.0f, 0, std::nullopt},
        {kObjBI, "A\r", kPointFailed, 0.0f, 0, std::nullopt},
        // Longer than the type's status and value: no answer to the query.
        {kObjADB, ReplyOf("00C855"), kPointFailed, 0.0f, 0, std::nullopt},
        {kObjBI, ReplyOf("4200"), kPointFailed, 0.0f, 0, std::nullopt},
        {kObjADI, ReplyOf("02FFFF00"), kPointFailed, 0.0f, 0, std::nullopt},
        {kObjADF, ReplyOf("00C120000000"), kPointFailed, 0.0f, 0, std::nullopt},
        {kObjADF, ReplyOf("00" + std::string(248, '5')), kPointFailed, 0.0f, 0, std::nullopt},
        // The RES_BIT table read: at least its two bytes.
        {kObjResBit, ReplyOf("050100"), kPointOk, 1.0f, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const PointReading r = DecodePointReply(c.type, c.reply);
        EXPECT_EQ(r.result, c.result) << c.type << " " << c.reply;
        // In rows that fail or are not decoded the value, status and flag columns are only fillers
        // and are not compared.
        if (r.result != kPointOk) continue;
        EXPECT_FLOAT_EQ(r.value, c.value) << c.type << " " << c.reply;
        EXPECT_EQ(r.status, c.status) << c.type << " " << c.reply;
        EXPECT_EQ(r.aoAutoFlag, c.aoAuto) << c.type << " " << c.reply;
    }
}

TEST(TruncateToInt, TowardZeroAndSaturating) {
    EXPECT_EQ(TruncateToInt(2.9f), 2);
    EXPECT_EQ(TruncateToInt(-2.9f), -2);
    // Converting NaN or a float beyond the int range is undefined in C++, so these inputs need
    // results of their own: 0 for NaN, and the nearest limit for 1e20 and -1e20.
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TruncateToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateToInt(-1e20f), std::numeric_limits<int>::min());
}

} // namespace
