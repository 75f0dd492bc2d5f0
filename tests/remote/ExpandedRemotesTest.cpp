// The wire side of the expanded remote points: record places in both banks, the
// clears that must end at each range's last byte, the active counts of a
// compiler-written header and the label-cache stamp.

#include <gtest/gtest.h>

#include "remote/ExpandedRemotes.h"

namespace {

using enum ExpandedKind;
using enum ExpandedStore;

// Records are four bytes apart, so an address is the block's start plus 4 times the distance from
// its first point. DualCore ResFlt starts at point 41, ten points before the other three blocks:
// point 51 gives 31000 + 4 * 10 = 31040, and point 255 gives 31000 + 4 * 214 = 31856.
TEST(ExpandedRecordAddress, BothBanksBothKinds) {
    struct Case {
        ExpandedStore store;
        ExpandedKind kind;
        int n;
        int address;
    };
    const Case cases[] = {
        {DualCore, Rmt, 51, 30000}, {DualCore, Rmt, 255, 30816},  {DualCore, ResFlt, 41, 31000},
        {DualCore, ResFlt, 51, 31040}, {DualCore, ResFlt, 255, 31856}, {Nvram, Rmt, 51, 10},
        {Nvram, Rmt, 255, 826},     {Nvram, ResFlt, 51, 1010},    {Nvram, ResFlt, 255, 1826},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandedRecordAddress(c.store, c.kind, c.n), c.address) << static_cast<int>(c.store) << " " << c.n;
}

TEST(ExpandedRecordFrames, ReadWriteAndDecode) {
    // Point 52 lies one record past 30000, and 30004 is 7534 in hex. The pair before the address
    // follows the bank: 03 for DualCore, 04 for Nvram.
    EXPECT_EQ(ExpandedRecordReadFrame(DualCore, Rmt, 52), ">aa1E71037534cc\r");
    EXPECT_EQ(ExpandedRecordReadFrame(Nvram, ResFlt, 51), ">aa1E710403F2cc\r");
    // register 300 of a Modbus record: 299 low byte first
    EXPECT_EQ(ExpandedRecordWriteFrame(Nvram, Rmt, 51, {7, 3, 0x2B, 0x01}), ">aa2E7104000A0407032B01cc\r");
    // The checksum digits CC and the carriage return must stay out of the record, which is the
    // four bytes between the A and them.
    const std::optional<ExpandedRecord> record = DecodeExpandedRecord("A07032B01CC\r");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (ExpandedRecord{7, 3, 0x2B, 0x01}));
    EXPECT_FALSE(DecodeExpandedRecord("A0703CC\r")) << "a short reply is no record";
}

// A plan cuts a block into 16-byte writes of four records and shortens the last one, so that
// nothing past point 255 is touched. DualCore Rmt has 205 records, or 820 bytes: 51 full writes
// and one of 4 bytes, 52 frames in total.
TEST(ClearPlan, EndsAtTheLastByteOfEachRange) {
    struct Case {
        ExpandedStore store;
        ExpandedKind kind;
        std::size_t frames;
        int first;
        int lastAddress;
        int lastBytes;
    };
    const Case cases[] = {
        {DualCore, Rmt, 52, 30000, 30816, 4},
        {DualCore, ResFlt, 54, 31000, 31848, 12},
        {Nvram, Rmt, 52, 10, 826, 4},
        {Nvram, ResFlt, 52, 1010, 1826, 4},
    };
    for (const Case& c : cases) {
        const std::vector<ClearWrite> plan = ClearPlan(c.store, c.kind);
        // An assertion rather than an expectation, because front() and back() below need a plan
        // that is not empty.
        ASSERT_EQ(plan.size(), c.frames);
        EXPECT_EQ(plan.front().address, c.first);
        EXPECT_EQ(plan.back().address, c.lastAddress);
        EXPECT_EQ(plan.back().bytes, c.lastBytes);
        // The end of the last write is tied to the address formula as well as to the literals
        // above, so a change to one of them alone shows up here.
        EXPECT_EQ(plan.back().address + plan.back().bytes,
                  ExpandedRecordAddress(c.store, c.kind, 255) + kExpandedRecordBytes);
        // Comparing i + 1 with the size leaves out the last write, which may be short, and avoids
        // subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < plan.size(); ++i)
            EXPECT_EQ(plan[i].bytes, 16);
    }
    const std::vector<ClearWrite> resFlt = ClearPlan(DualCore, ResFlt);
    // Four records to a write move the first point on by 4: write 1 starts at 41 + 4 = 45, and
    // write 53 at 41 + 212 = 253.
    EXPECT_EQ(resFlt[1].firstPoint, 45);
    EXPECT_EQ(resFlt.back().firstPoint, 253);
}

TEST(ClearFrame, ZerosOrEraseRecords) {
    // The braces give address, byte count and first point. 30816 is 7860 in hex, and the false
    // flag fills the four bytes with zeros.
    EXPECT_EQ(ClearFrame(DualCore, {30816, 4, 255}, false), ">aa2E7103786004" "00000000" "cc\r");
    // With the true flag a record becomes 01 00 00 00 instead of zeros, here four times over to
    // fill the 16 bytes (10 in hex).
    EXPECT_EQ(ClearFrame(Nvram, {10, 16, 51}, true),
              ">aa2E7104000A10" "01000000010000000100000001000000" "cc\r");
}

// The limit counts points from 51 on, so 205 reaches point 255 and means the whole range. It is
// also the result when the header holds no usable pair of counts: a translated header without
// numbers, a letter, a negative count or one above 205.
TEST(HeaderRestoreLimit, CountsOfEachSection) {
    using enum ExpandedSection;
    struct Case {
        ExpandedSection section;
        const char* header;
        int limit;
    };
    // In the Nvram and ModbusExpanded rows the larger count wins: 10, 4 gives 10 and 3, 12 gives
    // 12. The DualCore rows fit a second count raised by ten: 3, 2 gives 2 + 10 = 12, while 196 +
    // 10 would pass 205 and ends as the full range.
    const Case cases[] = {
        {DualCore, "[START DUAL CORE REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF", 12},
        {DualCore, "[INICIO REMOTOS DOBLE NUCLEO]", 205},
        {DualCore, "[START] > 206, 2", 205},
        {DualCore, "[START] > 3, 196", 205},
        {DualCore, "[START] > x, 2", 205},
        {DualCore, "[START] >", 205},
        {Nvram, "[START NVRAM REMOTES_EXPANDED] > 10, 4 // active", 10},
        {Nvram, "[START] > -1, 4", 205},
        {ModbusExpanded, "[START] > 3, 12", 12},
        {ModbusExpanded, "[START] > 300, 1 > 4, 5", 5},
        {ModbusExpanded, "[INICIO REMOTOS MODBUS DOBLE NUCLEO]", 205},
        {ModbusExpanded, "garbage >>> ,,", 205},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderRestoreLimit(c.section, c.header).limit, c.limit) << c.header;
    EXPECT_FALSE(HeaderRestoreLimit(DualCore, "[START] > 3, 2").markers);
}

// The limit is turned back into a point number as 50 + limit. For DualCore a limit of 12 restores
// up to point 62, and ResFlt 41 to 50 come along because they lie below that bound.
TEST(RestoresPoint, LimitsAndMarkers) {
    using enum ExpandedSection;
    const RestoreLimit dual = HeaderRestoreLimit(DualCore, "> 3, 2");
    EXPECT_TRUE(RestoresPoint(DualCore, dual, Rmt, 62));
    EXPECT_FALSE(RestoresPoint(DualCore, dual, Rmt, 63));
    EXPECT_TRUE(RestoresPoint(DualCore, dual, ResFlt, 41));
    EXPECT_TRUE(RestoresPoint(DualCore, dual, ResFlt, 62));
    EXPECT_FALSE(RestoresPoint(DualCore, dual, ResFlt, 63));

    // Nvram goes one point beyond its limit: 10 active points are 51 to 60, and 61 is still
    // restored because it holds the marker that ends the list.
    const RestoreLimit nvram = HeaderRestoreLimit(Nvram, "> 10, 4");
    EXPECT_TRUE(RestoresPoint(Nvram, nvram, Rmt, 61));
    EXPECT_FALSE(RestoresPoint(Nvram, nvram, Rmt, 62));
    EXPECT_TRUE(RestoresPoint(Nvram, nvram, ResFlt, 61));
    EXPECT_FALSE(RestoresPoint(Nvram, nvram, ResFlt, 62));
    EXPECT_TRUE(IsLastPointMarker(nvram, Rmt, 61));
    // The marker follows each kind's own count, not the shared limit. Four ResFlt points are 51 to
    // 54, so the marker is 55, and 61 is restored without being one.
    EXPECT_TRUE(IsLastPointMarker(nvram, ResFlt, 55));
    EXPECT_FALSE(IsLastPointMarker(nvram, ResFlt, 61));
    EXPECT_FALSE(IsLastPointMarker(HeaderRestoreLimit(Nvram, "[INICIO REMOTOS EXPANDIDOS]"), Rmt, 51));

    const RestoreLimit modbus = HeaderRestoreLimit(ModbusExpanded, "> 3, 12");
    EXPECT_TRUE(RestoresPoint(ModbusExpanded, modbus, ResFlt, 62));
    EXPECT_FALSE(RestoresPoint(ModbusExpanded, modbus, Rmt, 63));
    // A default-constructed limit restores up to the last point.
    EXPECT_TRUE(RestoresPoint(ModbusExpanded, RestoreLimit{}, ResFlt, 255));
}

// Sixteen slots share one change bit, and the four bytes from byte 4 on hold the bits. Slot 204 is
// group 204 / 16 = 12, so byte 4 + 12 / 8 = 5 and bit 12 % 8 = 4, which is 0x10.
TEST(LabelStamp, SlotBitsTimeAndText) {
    struct Case {
        int slot;
        std::size_t byte;
        std::uint8_t bit;
    };
    const Case cases[] = {{0, 4, 0x01}, {15, 4, 0x01}, {16, 4, 0x02}, {204, 5, 0x10}, {419, 7, 0x04}};
    for (const Case& c : cases) {
        LabelStamp stamp;
        MarkStampSlot(stamp, c.slot);
        LabelStamp expected;
        expected.bytes[c.byte] = c.bit;
        EXPECT_EQ(stamp, expected) << "slot " << c.slot;
    }
    LabelStamp stamp;
    // Slot 512 would be group 32, the first one past the 32 bits, and -1 lies below the table.
    MarkStampSlot(stamp, 512);
    MarkStampSlot(stamp, -1);
    EXPECT_EQ(stamp, LabelStamp{}) << "outside the table nothing changes";

    const std::optional<LabelStamp> read = DecodeLabelStamp("A01020304A0000080CC\r");
    ASSERT_TRUE(read);
    stamp = *read;
    // Slot 16 sets bit 0x02 in a byte that already holds 0xA0, giving A2, while the 0x80 in the
    // last byte stays.
    MarkStampSlot(stamp, 16);
    // The four time values replace bytes 0 to 3 and leave the change bits alone. In the write
    // frame below they appear in hex as 0F 09 05 3B.
    SetStampTime(stamp, 15, 9, 5, 59);
    EXPECT_EQ(LabelStampText(stamp), "[15,9,5,59] A2-00-00-80") << "the other change bits are kept";
    EXPECT_EQ(LabelStampWriteFrame(stamp), ">aa2E750800500F09053BA2000080cc\r");
    MarkStampAll(stamp);
    EXPECT_EQ(LabelStampText(stamp), "[15,9,5,59] FF-FF-FF-FF");
    EXPECT_EQ(LabelStampReadFrame(), ">aa1E75080050cc\r");
    EXPECT_FALSE(DecodeLabelStamp("A0102CC\r"));
}

} // namespace
