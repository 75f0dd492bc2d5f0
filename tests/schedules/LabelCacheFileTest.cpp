// The label cache file byte for byte, its positional reader, and label records.

#include <gtest/gtest.h>

#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// The cache is one global array, which the writer dumps and the reader fills, so it is cleared
// before each test. Expected files are built as plain text here, independent of the writer, to pin
// the format down to its blanks and line ends.
class LabelCacheFile : public ::testing::Test {
protected:
    void SetUp() override { ClearLabelCache(); }
    // The index is zero-based while the file counts from 1, so index 0 becomes "[ETIQUETA 1]".
    // Type and number are cut to one byte.
    static void Label(int index, int type, int number, const std::string& name) {
        LabelCacheEntry& e = g_labelCache[static_cast<std::size_t>(index)];
        e.type = static_cast<std::uint8_t>(type);
        e.number = static_cast<std::uint8_t>(number);
        e.SetName(name);
    }
    // The bytes of a file whose records are all empty (18 blanks) but the given ones.
    static std::string ExpectedFile(unsigned stamp, const std::vector<std::string>& firstRecords, bool fin) {
        // The stamp is printed in full, which lets a test put a number above 65535 in the header.
        std::string bytes = "[INICIO ETIQUETAS, timeStamp=" + std::to_string(stamp) + "] \r\n";
        for (int n = 1; n <= 200; ++n) {
            // Given records fill the file from number 1 without gaps, and each must bring its own
            // heading and line ends.
            if (static_cast<std::size_t>(n) <= firstRecords.size())
                bytes += firstRecords[static_cast<std::size_t>(n - 1)];
            else
                bytes += "[ETIQUETA " + std::to_string(n) + "]\r\n0\r\n0\r\n" + std::string(18, ' ') + "\r\n";
        }
        return fin ? bytes + "[FIN]\r\n" : bytes;
    }
    PointStateGuard guard;
    TempFolder folder;
};

TEST_F(LabelCacheFile, WrittenByteForByte) {
    Label(0, kObjAI, 1, "Outdoor temp");
    Label(1, kObjADF, 255, "50% valve\nopen"); // a line end inside a name must not break the file
    const std::string path = folder / LabelCacheFileName(255);
    EXPECT_EQ(LabelCacheFileName(255), "LABELS_F255.INI");
    // The number is padded to three digits.
    EXPECT_EQ(LabelCacheFileName(7), "LABELS_F007.INI");
    ASSERT_TRUE(WriteLabelCacheFile(path, 1234, true));
    EXPECT_EQ(FileBytes(path), ExpectedFile(1234,
                                            {"[ETIQUETA 1]\r\n1\r\n1\r\nOutdoor temp\r\n",
                                             "[ETIQUETA 2]\r\n5\r\n255\r\n50% valve open\r\n"},
                                            true));
    // The stamp and the completeness flag are separate: a stamp of 0 is still written, and the
    // flag alone decides the end marker.
    ASSERT_TRUE(WriteLabelCacheFile(path, 0, false));
    EXPECT_EQ(FileBytes(path), ExpectedFile(0,
                                            {"[ETIQUETA 1]\r\n1\r\n1\r\nOutdoor temp\r\n",
                                             "[ETIQUETA 2]\r\n5\r\n255\r\n50% valve open\r\n"},
                                            false))
        << "an incomplete copy is written without [FIN]";
}

TEST_F(LabelCacheFile, ReadBackByPosition) {
    // The name in the second record is split into two literals because a hex escape takes every
    // hex digit that follows; joined, \x01 would swallow the 100.
    std::string text =
        ExpectedFile(70000, // taken modulo 65536
                     {"[ETIQUETA 1]\r\n1\r\n1\r\nOutdoor temp\r\n",
                      "[ETIQUETA 2]\r\n261\r\n7\r\n\xE9t\xE9\x01"
                      "100%\r\n",
                      "whatever the record line holds\r\n9\r\n41\r\n" + std::string(40, 'N') + "\r\n"},
                     true);
    PutFileBytes(folder / "cache.ini", text);
    LabelCacheFileReader reader;
    ASSERT_TRUE(reader.Open(folder / "cache.ini"));
    // The reader works by position, so the header line must be consumed before the records. 70000
    // - 65536 gives 4464.
    EXPECT_EQ(reader.ReadHeader(), 70000u % 65536u);
    EXPECT_TRUE(reader.ReadRecords());
    EXPECT_EQ(g_labelCache[0].type, kObjAI);
    EXPECT_EQ(g_labelCache[0].Name(), "Outdoor temp       ") << "19 characters, blank-padded";
    // 261 is 256 + 5, so 5 remains.
    EXPECT_EQ(g_labelCache[1].type, 5) << "the low byte of the type";
    EXPECT_EQ(g_labelCache[1].Name(), " t  100%           ") << "bytes outside 0x20..0x7F read as blanks";
    // The heading of this record is arbitrary text, which shows that a record's place in the file,
    // not its heading, selects the cache entry.
    EXPECT_EQ(g_labelCache[2].number, 41);
    EXPECT_EQ(g_labelCache[2].Name(), std::string(19, 'N'));
    // An empty record has 18 blanks in the file but reads back as 19, since names are padded to
    // the full length.
    EXPECT_EQ(g_labelCache[3].Name(), std::string(19, ' '));
}

TEST_F(LabelCacheFile, IncompleteFilesSayWhatTheyHold) {
    const std::string full = ExpectedFile(5, {"[ETIQUETA 1]\r\n1\r\n1\r\nFirst\r\n"}, true);
    struct Case {
        std::string text;
        std::optional<unsigned> header;
        bool complete;
    };
    // The 7 bytes cut from the end are "[FIN]" and its line end. "[FINAL]" fails because its first
    // five characters are "[FINA". The cut at 200 bytes falls inside the fifth record, so the
    // first is still whole.
    const Case cases[] = {
        {full, 5u, true},
        {full.substr(0, full.size() - 7), 5u, false},                   // no [FIN]
        {full.substr(0, full.size() - 7) + "[FIN]ISHED\r\n", 5u, true}, // the test is on five characters
        {full.substr(0, full.size() - 7) + "[FINAL]\r\n", 5u, false},
        {full.substr(0, 200), 5u, false}, // ends in the records
        {"[INICIO ETIQUETAS, timeStamp=x] \r\n", std::nullopt, false},
        {"[INICIO BLOQUES, timeStamp=5] \r\n", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        PutFileBytes(folder / "cache.ini", c.text);
        // Without this, "First" left over from the previous case would satisfy the name check
        // below.
        ClearLabelCache();
        LabelCacheFileReader reader;
        ASSERT_TRUE(reader.Open(folder / "cache.ini"));
        EXPECT_EQ(reader.ReadHeader(), c.header) << c.text.substr(0, 40);
        // Without a valid header there is no position from which to read records.
        if (!c.header) continue;
        EXPECT_EQ(reader.ReadRecords(), c.complete) << c.text.size();
        EXPECT_EQ(g_labelCache[0].Name(), "First              ") << "records read so far stay";
    }
    LabelCacheFileReader missing;
    // A missing file fails at Open, whereas the empty one above opens and fails only at its
    // header.
    EXPECT_FALSE(missing.Open(folder / "missing.ini"));
}

TEST(LabelRecord, Decoded) {
    const std::string name = "4675656C2070756D7000000000000000000000"; // "Fuel pump" and zero bytes
    // A record is 21 bytes in hex: type, number, 18 of name and the last-used byte. The substr
    // keeps 36 digits, exactly those 18 name bytes, and the zero bytes after the text are dropped.
    const auto record = DecodeLabelRecord(ReplyOf("0B32" + name.substr(0, 36) + "09"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, kObjRemote);
    EXPECT_EQ(record->number, 0x32);
    EXPECT_EQ(record->name, "Fuel pump");
    EXPECT_EQ(record->lastUsed, 9);

    // Here the name fills all 18 bytes with 0x44, the letter D, and has no zero to end it, so
    // decoding must stop by length and not run into the FF.
    const auto full = DecodeLabelRecord(ReplyOf("0100" + std::string(36, '4') + "FF"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name, std::string(18, 'D'));
    EXPECT_EQ(full->lastUsed, 255);

    // One byte short, the last-used one, is enough to reject the whole record.
    EXPECT_FALSE(DecodeLabelRecord(ReplyOf("0100" + std::string(36, '4'))));
    EXPECT_FALSE(DecodeLabelRecord("A\r"));
}

// The stamp is kept to 16 bits, so 65535 stays and 65536 wraps to 0. A stamp of 0 is a valid
// result, distinct from the nullopt of a header that is cut short or in the wrong case.
TEST(LabelCacheHeader, Parsed) {
    EXPECT_EQ(ParseLabelCacheHeader("[INICIO ETIQUETAS, timeStamp=0] "), 0u);
    EXPECT_EQ(ParseLabelCacheHeader("[INICIO ETIQUETAS, timeStamp=65535] "), 65535u);
    EXPECT_EQ(ParseLabelCacheHeader("[INICIO ETIQUETAS, timeStamp=65536] "), 0u);
    EXPECT_EQ(ParseLabelCacheHeader("[INICIO ETIQUETA"), std::nullopt);
    EXPECT_EQ(ParseLabelCacheHeader("[inicio etiquetas, timeStamp=5] "), std::nullopt);
}

} // namespace
