// Section files read by position: a line that does not fit the reader's buffer,
// or that hides a CR inside it, is one refused line that keeps the places of the
// lines after it; a file whose lines end in CR alone cannot be read by position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/io/TestSupport.h"
#include "views/SectionFile.h"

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
    EXPECT_TRUE(reader.Open(folder / "ADB.INI"));
    unreadable = reader.LineEndsUnreadable();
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
        {"a long line", "[INICIO ADB]\r\n7\r\n" + std::string(300, ' ') + "9\r\n5\r\n[FIN]\r\n",
         {{"7", false, 2}, {std::string(249, ' '), true, 3}, {"5", false, 4}}, false},
        {"just fits", "H\n" + fits + "\n5\n", {{fits, false, 2}, {"5", false, 3}}, false},
        {"one too many", "H\n" + over + "\n5\n", {{over, true, 2}, {"5", false, 3}}, false},
        {"long at the end", "H\n" + over, {{over, false, 2}}, false},
        {"a hidden CR", "H\r\n7\r9\r\n5\r\n", {{"7\r9", true, 2}, {"5", false, 3}}, false},
        {"a CR that ends the file", "H\r\n7\r\n9\r", {{"7", false, 2}, {"9", false, 3}}, false},
        {"a long header is skipped whole", std::string(600, 'h') + "\r\n7\r\n", {{"7", false, 2}}, false},
        {"CR line ends", "[INICIO ADB]\r7\r9\r5\r[FIN]\r", {}, true},
        {"CR line ends, long", "[INICIO ADB]\r" + std::string(400, '7') + "\r", {}, true},
        {"a header alone", "[INICIO ADB]\r", {}, false},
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

} // namespace
