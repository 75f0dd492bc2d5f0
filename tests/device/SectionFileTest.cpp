// Section files read by position: a line that does not fit the reader's buffer,
// or that hides a CR or a NUL inside it, is one refused line that keeps the places of the
// lines after it; a file whose lines end in CR alone cannot be read by position
// and is refused at its opening, as one that is empty or cut short.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/SectionFile.h"
#include "tests/platform/io/TestSupport.h"

namespace {

struct ReadLine {
    std::string text; // without its line end
    bool refused;
    int number;
};

std::vector<ReadLine> LinesOf(const std::string& bytes, bool& unreadable) {
    TempFolder folder;
    PutFileBytes(folder / "ADB.INI", bytes);
    SectionFileReader reader;
    unreadable = !reader.Open(folder / "ADB.INI");
    if (unreadable) EXPECT_EQ(reader.LastError(), (folder / "ADB.INI") + " is not valid: its lines end in CR alone");
    std::vector<ReadLine> lines;
    for (std::string line; lines.size() < 20 && reader.Next(line);)
        lines.push_back({std::string(WithoutLineEnd(line)), reader.Refused(), reader.LineNumber()});
    return lines;
}

TEST(SectionFileReader, LinesThatDoNotFitAreRefusedAndTheRestKeepTheirPlaces) {
    const std::string fits(248, '1');  // with its line end, the buffer's 249 characters
    const std::string over(249, '1');  // its line end would come one character too late
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadLine> lines;
        bool unreadable;
    } const cases[] = {
        {"plain", "[INICIO ADB]\r\n7\r\n9\r\n[FIN]\r\n", {{"7", false, 2}, {"9", false, 3}}, false},
        {"a long line",
         "[INICIO ADB]\r\n7\r\n" + std::string(300, ' ') + "9\r\n5\r\n[FIN]\r\n",
         {{"7", false, 2}, {std::string(249, ' '), true, 3}, {"5", false, 4}},
         false},
        {"just fits", "H\n" + fits + "\n5\n[FIN]\n", {{fits, false, 2}, {"5", false, 3}}, false},
        {"one too many", "H\n" + over + "\n5\n[FIN]\n", {{over, true, 2}, {"5", false, 3}}, false},
        {"a hidden CR", "H\r\n7\r9\r\n5\r\n[FIN]\r\n", {{"7\r9", true, 2}, {"5", false, 3}}, false},
        {"a NUL inside",
         std::string("H\r\nA\0BCDEFG\r\n5\r\n[FIN]\r\n", 23),
         {{std::string("A\0BCDEFG", 8), true, 2}, {"5", false, 3}},
         false},
        {"a NUL after a number",
         std::string("H\n5\0\n7\n[FIN]\n", 13),
         {{std::string("5\0", 2), true, 2}, {"7", false, 3}},
         false},
        {"a CR that ends the file", "H\r\n7\r\n9\r\n[FIN]\r", {{"7", false, 2}, {"9", false, 3}}, false},
        {"a header that just fits", std::string(248, 'h').append("\r\n7\r\n[FIN]\r\n"), {{"7", false, 2}}, false},
        {"CR line ends", "[INICIO ADB]\r7\r9\r5\r[FIN]\r", {}, true},
        {"CR line ends, long", "[INICIO ADB]\r" + std::string(400, '7') + "\r", {}, true},
        {"a header and its end", "[INICIO ADB]\r\n[FIN]\r\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool unreadable = false;
        const std::vector<ReadLine> lines = LinesOf(c.bytes, unreadable);
        EXPECT_EQ(unreadable, c.unreadable);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text) << i;
            EXPECT_EQ(lines[i].refused, c.lines[i].refused) << i;
            EXPECT_EQ(lines[i].number, c.lines[i].number) << i;
        }
    }
}

// The header holds no value, but a compiler's header holds counts that a reader
// takes from it, and one the buffer would split moves every value after it: a NUL
// anywhere in it, or a length past the buffer, refuses the file at its opening,
// as such a line anywhere else refuses it before its first write.
TEST(SectionFileReader, AHeaderWithANulOrTooLongRefusesTheFile) {
    TempFolder folder;
    const std::string path = folder / "REMOTE_EXPANDIDOS.INI";
    std::string longHeader(600, 'h');
    longHeader[400] = '\0';
    const std::string headers[] = {
        std::string("[INICIO\0ADB]", 12),
        std::string("[START NVRAM REMOTES_EXPANDED]\0", 31) + " > 3, 2 // active RMT_X, RMT_X_RF",
        std::string("\0", 1),
        longHeader,
        std::string(249, 'h'),
        std::string(600, 'h'),
    };
    for (const std::string& header : headers) {
        SCOPED_TRACE(header.substr(0, 40));
        PutFileBytes(path, header + "\r\n7\r\n[FIN]\r\n");
        SectionFileReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_EQ(reader.LastError(), "line 1: the line is too long or holds a CR or a NUL");
        std::string line;
        EXPECT_FALSE(reader.Next(line)) << "nothing is given from a refused file";
        EXPECT_EQ(ReadWholeSection(path, kSectionMostLines).fault, reader.LastError());
    }
}

// Every file the save and the compiler write ends with its end line: a file
// without one was cut short (or is none of ours), and is refused before any
// reader takes a value from it, as one that is no regular file is.
TEST(SectionFileReader, AFileIsTakenOnlyWholeUpToItsEndLine) {
    TempFolder folder;
    const std::string path = folder / "HOR_ILUM.INI";
    struct Case {
        const char* name;
        std::string bytes;
        std::string endLine;
        std::string refusal; // empty: opened
    } const cases[] = {
        {"whole", "[H]\r\n1\r\n[FIN]\r\n", "[FIN]", ""},
        {"more after the end", "[H]\r\n1\r\n[FIN]\r\nx\r\n", "[FIN]", ""},
        {"empty", "", "[FIN]", path + " is empty"},
        {"a header alone", "[H]\r\n", "[FIN]", path + " ends without \"[FIN]\": it was cut short"},
        {"cut at a record's end", "[H]\r\n1\r\n2\r\n", "[FIN]", path + " ends without \"[FIN]\": it was cut short"},
        {"an end line only in the header", "[FIN]\r\n1\r\n", "[FIN]",
         path + " ends without \"[FIN]\": it was cut short"},
        {"binary", std::string("\x00\xff\x7f\n\x01[FI", 8), "[FIN]",
         path + " ends without \"[FIN]\": it was cut short"},
        {"the gateway's end line", "[H]\r\n1\r\n[END]\r\n", "[END]", ""},
        {"the gateway's file cut", "[H]\r\n1\r\n[FIN]\r\n", "[END]", path + " ends without \"[END]\": it was cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFileBytes(path, c.bytes);
        SectionFileReader reader;
        EXPECT_EQ(reader.Open(path, kSectionMostLines, c.endLine), c.refusal.empty());
        EXPECT_EQ(reader.LastError(), c.refusal);
        std::string line;
        if (!c.refusal.empty()) EXPECT_FALSE(reader.Next(line)) << "nothing is given from a refused file";
        const WholeSection whole = ReadWholeSection(path, kSectionMostLines);
        if (c.endLine == kSectionEnd) EXPECT_EQ(whole.fault, c.refusal);
    }

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    SectionFileReader folderReader;
    EXPECT_FALSE(folderReader.Open(path));
    EXPECT_EQ(folderReader.LastError(), "cannot open " + path + ": not a regular file");
}

// A layout whose values may begin "[FIN]" reads through them, and then asks for
// its end line where its last value should have been followed by it.
TEST(SectionFileReader, ALayoutReadThroughEndMarksFindsItsEndAfterItsValues) {
    TempFolder folder;
    const std::string path = folder / "LABELS.INI";
    PutFileBytes(path, "[H]\r\n[FIN] is a name\r\n[FIN]\r\n");
    SectionFileReader reader;
    reader.ReadThroughEndMarks();
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(WithoutLineEnd(line), "[FIN] is a name");
    EXPECT_TRUE(reader.EndsHere());

    PutFileBytes(path, "[H]\r\n[FIN] is a name\r\nmore\r\n");
    ASSERT_TRUE(reader.Open(path)) << "an end line is there, at the start of a value";
    ASSERT_TRUE(reader.Next(line));
    EXPECT_FALSE(reader.EndsHere());
}

} // namespace
