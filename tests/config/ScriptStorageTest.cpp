// The script storage as pure functions: the record cursor over the areas, the
// ten header records and their decoding, the frames and the time stamp.

#include <gtest/gtest.h>

#include "config/ScriptStorage.h"
#include "link/Frame.h"

namespace {

// Builds script headers from known areas, name, size and stamp, and compares the records, the
// frames that carry them and the values decoded back. This helper places areas by index, leaves
// the others unused and sums their kilobytes into the total, so a test names just the areas it
// needs. Most tests make a round trip, from values to records or frames and back. No controller
// takes part: frames are compared as text and replies are given as literals.
ScriptAreas Areas(std::initializer_list<std::pair<int, StorageArea>> used) {
    ScriptAreas s;
    for (const auto& [index, area] : used) {
        s.areas[static_cast<std::size_t>(index)] = area;
        s.totalKb += area.kb;
    }
    return s;
}

TEST(ScriptStorage, TheCursorWalksTheUsedAreasInOrder) {
    // Each area gives its used flag, bank, first address, end address and kilobytes. The end is
    // exclusive: 100 and 116 are visited in area 1, but 132 is not.
    const ScriptAreas s = Areas({{1, {true, 0, 100, 132, 0}}, {3, {true, 4, 5000, 5020, 0}}});
    ScriptCursor c;
    ASSERT_TRUE(c.First(s));
    EXPECT_EQ((std::array<int, 3>{c.area, c.bank, c.address}), (std::array<int, 3>{1, 0, 100}));
    ASSERT_TRUE(c.Next(s));
    EXPECT_EQ(c.address, 116);
    ASSERT_TRUE(c.Next(s)) << "the next used area";
    EXPECT_EQ((std::array<int, 3>{c.area, c.bank, c.address}), (std::array<int, 3>{3, 4, 5000}));
    ASSERT_TRUE(c.Next(s)) << "5016 is still below the end";
    EXPECT_FALSE(c.Next(s)) << "no area left";
    // A finished cursor rests on index 4, one past the last area, index 3.
    EXPECT_EQ(c.area, 4);

    ScriptCursor none;
    EXPECT_FALSE(none.First(ScriptAreas{}));
}

// Lays flat bytes out as 16-byte records: byte 95 lands in record 5 at position 15. Bytes past the
// header size are dropped, and those not given stay 0.
std::array<ScriptRecord, kScriptHeaderRecords> Records(const std::vector<std::uint8_t>& bytes) {
    std::array<ScriptRecord, kScriptHeaderRecords> r{};
    for (std::size_t i = 0; i < bytes.size() && i < kScriptHeaderBytes; ++i)
        r[i / 16][i % 16] = bytes[i];
    return r;
}

TEST(ScriptStorage, TheHeaderHoldsNameAreasSizeAndStamp) {
    const ScriptAreas s = Areas({{0, {true, 4, 5000, 21000, 16}}, {2, {true, 0, 18000, 22000, 4}}});
    // The stamp is 17 May 2024, 13:45:08, packed as in the time stamp test below.
    const auto records = ScriptHeaderRecords("script_1.txt", s, 7839, 0x30B16DA4);
    // The name, its zero, blanks to byte 94, a zero at 95.
    std::string name(records[0].begin(), records[0].end());
    // The explicit length 13 keeps the zero after the 12 characters in the comparison.
    EXPECT_EQ(name.substr(0, 13), std::string("script_1.txt\0", 13));
    EXPECT_EQ(records[0][13], ' ');
    EXPECT_EQ(records[5][14], ' ');
    EXPECT_EQ(records[5][15], 0);
    // Record 6 goes to 5000 + 6 * 16 = 5096 (13E8). It holds area 0 as used flag, bank 4, start
    // 1388 (5000) and end 5208 (21000), then six zero bytes for unused area 1, then the size 1E9F
    // (7839).
    EXPECT_EQ(ScriptRecordWriteFrame(4, 5096, records[6]), ">aa2E7104"
                                                           "13E8"
                                                           "10"
                                                           "01041388"
                                                           "5208"
                                                           "00000000"
                                                           "0000"
                                                           "00001E9F"
                                                           "cc\r");
    // Record 7 has the same layout for areas 2 and 3, with the stamp in place of the size.
    EXPECT_EQ(ScriptRecordWriteFrame(4, 5112, records[7]), ">aa2E7104"
                                                           "13F8"
                                                           "10"
                                                           "01004650"
                                                           "55F0"
                                                           "00000000"
                                                           "0000"
                                                           "30B16DA4"
                                                           "cc\r");
    for (std::size_t r : {8u, 9u})
        for (std::uint8_t b : records[r])
            EXPECT_EQ(b, 0xFF);

    const ScriptHeader h = DecodeScriptHeader(records);
    EXPECT_EQ(h.name, "script_1.txt");
    EXPECT_EQ(h.size, 7839u);
    EXPECT_EQ(h.stamp, 0x30B16DA4u);
    EXPECT_EQ(ScriptHeaderMismatches(records, s), 0);

    // Other options since: every stored field that differs counts.
    const ScriptAreas now = Areas({{0, {true, 4, 5000, 21000, 16}}, {1, {true, 0, 10000, 18000, 8}}});
    // Area 1 differs in flag, start and end, and so does area 2, which makes 6. Both banks are 0
    // on either side and do not count.
    EXPECT_EQ(ScriptHeaderMismatches(records, now), 6);
}

TEST(ScriptStorage, NamesTheirLengthAndErasedStorage) {
    EXPECT_EQ(StoredScriptName("C:\\Projects\\Plant\\script_2.txt"), "script_2.txt");
    EXPECT_EQ(StoredScriptName("/home/me/a.txt"), "a.txt");
    const std::string longest(95, 'n');
    EXPECT_EQ(StoredScriptName(longest + "xyz"), longest) << "cut to 95 characters";
    const auto records = ScriptHeaderRecords(longest, ScriptAreas{}, 1, 0);
    EXPECT_EQ(DecodeScriptHeader(records).name, longest) << "95 characters come back whole";

    // An empty name counts as one mismatch even though the areas agree.
    const auto empty = ScriptHeaderRecords("", ScriptAreas{}, 1, 0);
    EXPECT_EQ(DecodeScriptHeader(empty).name, "INVALID FILE NAME");
    EXPECT_EQ(ScriptHeaderMismatches(empty, ScriptAreas{}), 1);

    // Erased bytes hold no zero to end the name, so it runs to its full 95 characters.
    const auto erased = Records(std::vector<std::uint8_t>(kScriptHeaderBytes, 0xFF));
    const ScriptHeader h = DecodeScriptHeader(erased);
    EXPECT_EQ(h.name, std::string(95, '\xFF'));
    EXPECT_EQ(h.size, 0xFFFFFFFFu);
    EXPECT_GT(ScriptHeaderMismatches(erased, Areas({{0, {true, 4, 5000, 21000, 16}}})), 0);
}

TEST(ScriptStorage, RecordsTravelAsTable0x71) {
    EXPECT_EQ(ScriptRecordReadFrame(2, 34), ">aa1E71020022cc\r");
    EXPECT_FALSE(ScriptRecordFromReply("A00\r").has_value()) << "a short reply is no record";
    // 32 hex digits after the A make the 16 bytes of one record.
    const auto record = ScriptRecordFromReply("A000102030405060708090A0B0C0D0E0F00\r");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ((*record)[15], 0x0F);
}

TEST(ScriptStorage, TheTimeStampKeepsTwoYearDigitsAndEvenSeconds) {
    LocalTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 17;
    t.hour = 13;
    t.minute = 45;
    t.second = 9;
    const std::uint32_t stamp = ScriptTimeStamp(t);
    // Seconds are stored halved to fit five bits: 9 becomes 4 and is shown as 08.
    EXPECT_EQ(stamp, (24u << 25) | (5u << 21) | (17u << 16) | (13u << 11) | (45u << 5) | 4u);
    EXPECT_EQ(ScriptTimeStampText(stamp), "[24/05/17]-[13:45:08]");
}

} // namespace
