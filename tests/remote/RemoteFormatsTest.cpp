// What the remote-point dialogs share: the status byte as the live lists read it,
// the Modbus format byte, the short names and the remote points' state group.

#include <gtest/gtest.h>

#include <set>

#include "remote/RemoteFormats.h"
#include "remote/RemotePointDialog.h"
#include "tests/support/StateGroups.h"

namespace {

// The rows fix an order of precedence: an unmapped point shows dashes whatever its status, then an
// error wins over a write code, and a write code over an override. For 0x1B the low three bits
// give write code 3 from 2.48 on, while 2.47 reports the whole byte as an error.
TEST(RemoteStatus, TheOptomuxListReadsTheStatusByteByFirmware) {
    struct Case {
        int status;
        float firmware;
        bool unmapped;
        const char* text;
    } const cases[] = {
        {0x00, 2.79f, false, "OK    \t"},
        {0x40, 2.79f, false, "Ovr 0x40\t"},
        {0x43, 2.79f, false, "Wr  0x03\t"},       // the write code replaces the override
        {0x1B, 2.79f, false, "Wr  0x03\t"},       // bits 3 and 4 are no error bits from 2.48 on
        {0x1B, 2.47f, false, "Err 0x1B\t"},       // ... but before
        {0x08, 2.48f, false, "OK    \t"},
        {0x08, 2.47f, false, "Err 0x08\t"},
        {0xA0, 2.79f, false, "Err 0xA0\t"},       // off line
        {0xE5, 2.79f, false, "Err 0xE0\t"},       // the masked status, the error last
        {0x20, 2.48f, false, "Err 0x20\t"},
        {0x80, 2.48f, false, "Err 0x80\t"},
        {0xA0, 2.79f, true, "--    \t"},          // no address or type: nothing to say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(OptomuxStatusText(c.status, c.firmware, c.unmapped), c.text);
    }
}

// Statuses 9 and 19 mean overridden and written on a master, but on a slave they fall back to the
// error texts. In the other rows a status below 0x10 reads Eru, and one with a bit set in the
// upper half reads Err.
TEST(RemoteStatus, TheModbusListNamesWrittenAndOverriddenPointsButNotOnASlave) {
    struct Case {
        int status;
        bool slave;
        const char* text;
    } const cases[] = {
        {0, false, "Ok  \t"},          {0, true, "Ok  \t"},          {19, false, "wr 0x13\t"},
        {9, false, "ov 0x09\t"},       {9, true, "Eru 0x09\t"},      {19, true, "Err 0x13\t"},
        {0x05, false, "Eru 0x05\t"},   {0x0F, true, "Eru 0x0F\t"},   {0xA0, false, "Err 0xA0\t"},
        {0x10, false, "Err 0x10\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(ModbusStatusText(c.status, c.slave), c.text);
    }
}

// From format 2 on the byte is (format - 1) * 4 + order, so format 6 with order 2 gives 5 * 4 + 2
// = 22. Bytes 2 and 3 stay unused between the 16-bit formats and the first 32-bit one.
TEST(ModbusFormatByte, EveryFormatAndOrderEncodesToItsByteAndBack) {
    std::set<int> bytes;
    for (int index = 0; index < kModbusFormats; ++index)
        for (int order = 0; order < kModbusByteOrders; ++order) {
            // Formats 0 and 1 cannot carry an order, so any other order would not come back from
            // the decoder. Their bytes are inserted once per order, and the set keeps one of each.
            const ModbusFormat format{index, index <= 1 ? 0 : order};
            const int byte = ModbusFormatByte(format);
            EXPECT_EQ(DecodeModbusFormatByte(byte), format) << index << "/" << order;
            bytes.insert(byte);
        }
    // 0, 1, then INT32 4..7 up to DOUBLE64 24..27: every byte once.
    EXPECT_EQ(bytes.size(), 2u + 6u * 4u);
    EXPECT_EQ(*bytes.rbegin(), 27);
    EXPECT_EQ(ModbusFormatByte({6, 2}), 22) << "FLOAT32 with byte order 2";
    EXPECT_EQ(ModbusFormatByte({1, 3}), 1) << "a 16-bit value has no byte order";
}

// The gap at 2 and 3 and everything from 28 up decode to format 0 with order 0, so a stray byte
// still gives a usable format. 0x101 is cut to 1 before it is looked up.
TEST(ModbusFormatByte, ABytesOfNoFormatReadAsUint16ExceptOne) {
    struct Case {
        int byte;
        ModbusFormat format;
    } const cases[] = {
        {0, {0, 0}},  {1, {1, 0}},  {2, {0, 0}},  {3, {0, 0}},   {26, {7, 2}},
        {28, {0, 0}}, {31, {0, 0}}, {255, {0, 0}}, {0x101, {1, 0}}, // only the low byte counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeModbusFormatByte(c.byte), c.format) << c.byte;
    EXPECT_STREQ(ModbusFormatName(6), "FLOAT32");
    EXPECT_STREQ(ModbusByteOrderName(3), "Little-endian byte swap");
}

TEST(RemoteNames, ShortNamesBeatAndAddress) {
    EXPECT_EQ(IoShortName(1, 0), "_EA");
    EXPECT_EQ(IoShortName(4, 2), "_SB");
    EXPECT_EQ(IoShortName(3, 3), "_AA");
    EXPECT_EQ(IoShortName(2, 4), "_IB");
    EXPECT_EQ(IoShortName(3, 5), "_AU");
    EXPECT_EQ(IoShortName(4, 1), "_BO");
    EXPECT_EQ(IoShortName(1, 9), "_AI") << "any other language is English";
    EXPECT_EQ(BeatText(0), "+");
    EXPECT_EQ(BeatText(9), "++++++++++");
    // The bar has one mark more than the beat and stops at eleven, so a larger beat cannot widen
    // the field.
    EXPECT_EQ(BeatText(20), "+++++++++++");
    EXPECT_EQ(ListLabelId(0), 1182);
    // The labels from 1 on are consecutive, 1201 + n, but label 0 has an id outside that run and
    // needs its own case.
    EXPECT_EQ(ListLabelId(1), 1202);
    EXPECT_EQ(ListLabelId(9), 1210);
    EXPECT_EQ(BusAddressField(255), "[USB]");
    EXPECT_EQ(BusAddressField(7), "[7]");
}

TEST(RemotePointsState, EveryNameIsInItsGroupAndTheResetGivesAFreshGroup) {
    // The group is global and the check resets it, so it is copied first and put back for the
    // tests that follow.
    RemotePointsState kept = g_remotePointsState;
    ExpectEveryNameInTheGroupAndReset(g_remotePointsState, ResetRemotePointsState, g_remoteDocActive);
    g_remotePointsState = kept;
}

} // namespace
