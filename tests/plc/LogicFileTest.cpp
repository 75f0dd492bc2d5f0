// The PLC program section file: the writer byte for byte on disk, the reader's
// rules as a table (positions, kept values, refusals), the program checksum, the
// time stamp and check line, and where the backup walk stops.

#include <gtest/gtest.h>

#include "plc/LogicFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// Exercises the text form of a PLC program and the calculations that go with it. The small helpers
// build a file from lines, so a test can state a whole file, or a damaged one, in a few words; the
// reader then returns either blocks or a problem with its line number. Writer and reader are
// checked separately against fixed text and values, then against each other in a round trip. The
// later tests need no file: they work on blocks and numbers directly, for the checksum, the packed
// time, the number of blocks a backup saves and the clean-up of output assignments.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// A record: its line and ten value lines.
std::vector<std::string> Record(const std::string& head, std::initializer_list<const char*> values) {
    // Nothing here enforces the ten values; the reader's cases pass shorter lists to get a record
    // that is cut off.
    std::vector<std::string> lines{head};
    lines.insert(lines.end(), values.begin(), values.end());
    return lines;
}

std::string File(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return Join(lines);
}

TEST(LogicFileNames, ByPlcAndGateway) {
    // The PLC is counted from 0. The section file's name leaves the first PLC unnumbered and calls
    // the second 2, while the check file's name numbers them from 1.
    EXPECT_EQ(LogicSectionFileName(0, false), "LOGIC.INI");
    EXPECT_EQ(LogicSectionFileName(1, false), "LOGIC2.INI");
    EXPECT_EQ(LogicSectionFileName(2, false), "LOGIC3.INI");
    EXPECT_EQ(LogicSectionFileName(0, true), "LOGIC-GTW7.INI");
    EXPECT_EQ(LogicSectionFileName(1, true), "LOGIC-GTW7-2.INI");
    // An index outside the range gives an empty result instead of a name. The gateway has names
    // for two PLCs, the direct connection for three, so index 2 is valid in one and refused in the
    // other.
    EXPECT_FALSE(LogicSectionFileName(2, true));
    EXPECT_FALSE(LogicSectionFileName(3, false));
    EXPECT_EQ(LogicCheckFileName(0, false), "LOGIC1_CHK.TXT");
    EXPECT_EQ(LogicCheckFileName(2, false), "LOGIC3_CHK.TXT");
    EXPECT_EQ(LogicCheckFileName(0, true), "LOGIC1_GTW7_CHK.TXT");
    EXPECT_EQ(LogicCheckFileName(1, true), "LOGIC2_GTW7_CHK.TXT");
    EXPECT_FALSE(LogicCheckFileName(2, true));
    EXPECT_FALSE(LogicCheckFileName(-1, false));
}

TEST(LogicFileWriter, BytesOnDiskWithCrLf) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "LOGIC.INI";
    const LogicBlock blocks[] = {
        Block({kTypeAdd, 5, 0, 5, 1, 0, 0, 0, 0, 9}),
        Block({kTypeOutAssign, kObjADF, 300, 0, 0, 0, 0, 0, 0,
               0}), // an unpacked index goes as the device takes it
        Block({kTypeEnd}),
    };
    ASSERT_TRUE(WriteTextFile(path.string(), Join(LogicSectionLines(blocks))));
    // Binary mode matters: in text mode Windows would turn CR LF into LF, and the comparison could
    // not see which line ends are on disk.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Join ends the lines with LF alone, so the CR expected here is added by WriteTextFile. Index
    // 300 in the second block appears as 44, its low byte (300 - 256).
    EXPECT_EQ(bytes, "[INICIO LOGICA]\r\n"
                     "[BLOQUE 001]\r\n9\r\n5\r\n0\r\n5\r\n1\r\n0\r\n0\r\n0\r\n0\r\n9\r\n"
                     "[BLOQUE 002]\r\n21\r\n5\r\n44\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                     "[BLOQUE 003]\r\n255\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                     "[FIN]\r\n");
    std::filesystem::remove(path);

    const std::vector<LogicBlock> full(kProgramBlocks, Block({kTypeAnd, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const std::vector<std::string> lines = LogicSectionLines(full);
    ASSERT_EQ(lines.size(), 2u + 400u * 11u);
    // Counted from the end, [FIN] is the last line, the ten values of block 400 come before it,
    // and the block's own line is twelfth from the end.
    EXPECT_EQ(lines[lines.size() - 12], "[BLOQUE 400]");
    // The parentheses around the vector are needed: the preprocessor does not respect braces and
    // would split the macro's argument at the comma.
    EXPECT_TRUE(LogicSectionLines({}) == (std::vector<std::string>{"[INICIO LOGICA]", "[FIN]"}));
}

TEST(LogicFileReader, WhatItWritesItReads) {
    std::vector<LogicBlock> blocks;
    // The values change from block to block and stay within a byte, so a swapped position or a
    // shifted record breaks the comparison. Index 256, for example, gives type 41, then 0 and 0,
    // and 255 at the end.
    for (int b = 0; b < kProgramBlocks; ++b)
        blocks.push_back(Block({b % 43, b % 256, (b * 7) % 256, 1, 2, 3, 4, 5, 6, 255 - b % 256}));
    for (const char* end : {"\n", "\r\n"}) {
        const LogicSectionRead read = ReadLogicSection(Join(LogicSectionLines(blocks), end), LogicBlock{});
        EXPECT_EQ(read.problem, LogicFileProblem::None);
        EXPECT_EQ(read.blocks, blocks);
    }
}

const std::vector<std::string> kHeader = {"[INICIO LOGICA]"};
const std::vector<std::string> kEnd = {"[FIN]"};

struct ReaderCase {
    const char* name;
    std::string text;
    LogicFileProblem problem;
    std::vector<LogicBlock> blocks; // for the accepted files
    int line = 0;                   // for the refused ones
};

std::vector<ReaderCase> ReaderCases() {
    // These strings stand on both sides of the length limit: 248 characters before the line end
    // are accepted, 249 are refused. The leading spaces make the value line long without changing
    // its number, 12.
    const std::string longLine(248, '7');
    const std::string fullValue = std::string(246, ' ') + "12"; // 248 characters and the line end
    const std::string longValue = " " + fullValue;
    // The literal is split because "\012" would be read as one octal escape, a line feed. The
    // length 3 is given because a string built from a plain literal would end at the NUL.
    const std::string nul12("\0" "12", 3); // a C reader would write 0 where "12" writes 12
    // A record whose value line `at` (0 the first) holds `text`.
    const auto recordWith = [](std::size_t at, const std::string& text) {
        std::vector<std::string> record = Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        record[1 + at] = text;
        return record;
    };
    return {
        {"header and end only", File({kHeader, kEnd}), LogicFileProblem::None, {}},
        {"any header loads",
         File({{"; compiled script PLC-1"},
               Record("[BLOQUE 001]", {"255", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
               kEnd}),
         LogicFileProblem::None,
         {Block({255})}},
        {"records go by position",
         File({kHeader, Record("[BLOQUE 005]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
               Record("[BLOQUE 006]", {"255", "0", "0", "0", "0", "0", "0", "0", "0", "0"}), kEnd}),
         LogicFileProblem::None,
         {Block({9, 1, 2, 3, 4, 5, 6, 7, 8, 9}), Block({255})}},
        {"the end marker is a prefix",
         File({kHeader,
               Record("[FIN ]", {"2", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
               {"[FIN] trailing"}}),
         LogicFileProblem::None,
         {Block({2})}},
        {"a line without a number keeps the value",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "", "3", "4", "5", "6", "7", "8", "9"}),
               Record("[BLOQUE 002]", {"10", "x", "2", " ", "-0", " +5", "12abc", "7", "8", "9"}), kEnd}),
         LogicFileProblem::None,
         {Block({9, 1, 0, 3, 4, 5, 6, 7, 8, 9}), Block({10, 1, 2, 3, 0, 5, 12, 7, 8, 9})}},
        {"a value line of 248 characters",
         File({kHeader,
               Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", fullValue.c_str()}),
               kEnd}),
         LogicFileProblem::None,
         {Block({9, 1, 2, 3, 4, 5, 6, 7, 8, 12})}},
        {"a value past a byte",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "256", "3", "4", "5", "6", "7", "8", "9"}), kEnd}),
         LogicFileProblem::ValueOutOfRange,
         {},
         5},
        {"a negative value",
         File({kHeader, Record("[BLOQUE 001]", {"-1", "1", "2", "3", "4", "5", "6", "7", "8", "9"}), kEnd}),
         LogicFileProblem::ValueOutOfRange,
         {},
         3},
        {"a value past every integer",
         File({kHeader,
               Record("[BLOQUE 001]",
                      {"99999999999999999999999", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
               kEnd}),
         LogicFileProblem::ValueOutOfRange,
         {},
         3},
        {"a record cut by the end of the file",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "2", "3", "4"})}),
         LogicFileProblem::RecordCutShort,
         {},
         8},
        {"a record cut by the end marker",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "2", "3", "4"}), kEnd, {"0", "0", "0", "0", "0"}}),
         LogicFileProblem::RecordCutShort,
         {},
         8},
        {"no end marker",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", "9"})}),
         LogicFileProblem::NoEnd,
         {},
         13},
        {"an empty file", "", LogicFileProblem::NoEnd, {}, 1},
        {"a line the buffer would split",
         File({kHeader, {longLine + "7"}, kEnd}),
         LogicFileProblem::LineTooLong,
         {},
         2},
        {"a long header", File({{std::string(249, 'H')}, kEnd}), LogicFileProblem::LineTooLong, {}, 1},
        {"a long value line",
         File({kHeader,
               Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", longValue.c_str()}),
               kEnd}),
         LogicFileProblem::LineTooLong,
         {},
         12},
        {"a NUL ahead of a value",
         File({kHeader, recordWith(1, nul12), kEnd}),
         LogicFileProblem::StrayByte,
         {},
         4},
        {"a line of a NUL alone",
         File({kHeader, Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
               {std::string(1, '\0')}, kEnd}),
         LogicFileProblem::StrayByte,
         {},
         13},
        {"a NUL in the header",
         File({{std::string("[INICIO\0LOGICA]", 15)},
               Record("[BLOQUE 001]", {"9", "1", "2", "3", "4", "5", "6", "7", "8", "9"}), kEnd}),
         LogicFileProblem::StrayByte,
         {},
         1},
        {"a CR inside a value line",
         File({kHeader, recordWith(8, "1\r2"), kEnd}),
         LogicFileProblem::StrayByte,
         {},
         11},
    };
}

TEST(LogicFileReader, RulesAndRefusals) {
    const LogicBlock start = Block({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const ReaderCase& c : ReaderCases()) {
        const LogicSectionRead read = ReadLogicSection(c.text, start);
        EXPECT_EQ(read.problem, c.problem) << c.name;
        if (c.problem == LogicFileProblem::None) {
            EXPECT_EQ(read.blocks, c.blocks) << c.name;
        } else {
            EXPECT_EQ(read.line, c.line) << c.name;
            // A refused file hands back no blocks at all, even when complete records came before
            // the fault, so a caller cannot load half a program.
            EXPECT_TRUE(read.blocks.empty()) << c.name;
        }
    }
}

// The PLC programs' reader and every other section file's hold a header to one
// rule: what refuses the file in one refuses it in the other.
TEST(LogicFileReader, TakesAHeaderAsTheOtherSectionFilesDo) {
    TempFolder folder;
    const std::string path = folder / "LOGIC.INI";
    // The lengths lie at the limit (248), one past it and far past it; the last two headers are of
    // ordinary length but carry a NUL and a CR inside.
    const std::string headers[] = {
        "[INICIO LOGICA]", std::string(248, 'H'), std::string(249, 'H'), std::string(600, 'H'),
        std::string("[INICIO\0LOGICA]", 15), "[INICIO\rLOGICA]",
    };
    for (const std::string& header : headers) {
        SCOPED_TRACE(header.size());
        const std::string text = File({{header}, kEnd});
        // The same text goes to both readers, but one takes a path and the other the text itself,
        // so it has to be on disk first.
        PutFileBytes(path, text);
        const bool sectionRefuses = !ReadWholeSection(path, kSectionMostLines).fault.empty();
        // Just acceptance or refusal is compared, since the two readers report their reasons in
        // different forms.
        EXPECT_EQ(ReadLogicSection(text, LogicBlock{}).problem != LogicFileProblem::None, sectionRefuses);
    }
}

TEST(LogicFileReader, FirstRecordKeepsTheEditorsValues) {
    const LogicBlock start = Block({7, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine empty lines keep the starting block's 7 and 1 to 8, and the final "0" replaces its 9.
    // The starting block thus plays the part for the first record that the previous block plays
    // for later ones.
    const LogicSectionRead read = ReadLogicSection(
        File({kHeader, Record("[BLOQUE 001]", {"", "", "", "", "", "", "", "", "", "0"}), kEnd}), start);
    ASSERT_EQ(read.problem, LogicFileProblem::None);
    EXPECT_EQ(read.blocks, std::vector<LogicBlock>{Block({7, 1, 2, 3, 4, 5, 6, 7, 8, 0})});
}

// Block 400 is the last, and "[FIN]" follows it as it follows any other last
// block: a file cut right after it, or one running on past it, is refused.
TEST(LogicFileReader, TheEndLineFollowsBlock400) {
    std::vector<std::string> lines = kHeader;
    // One record more than a program holds is prepared, so that the same lines serve for 399, 400
    // and 401 blocks.
    for (int b = 1; b <= 401; ++b) {
        lines.push_back(Format("[BLOQUE %03d]", b));
        for (int i = 0; i < kBlockBytes; ++i)
            lines.push_back(i == 0 ? std::to_string(b % 256) : "0");
    }
    const auto readWith = [&](std::size_t records, std::vector<std::string> end) {
        std::vector<std::string> file(lines.begin(), lines.begin() + 1 + static_cast<long>(records) * 11);
        file.insert(file.end(), end.begin(), end.end());
        return ReadLogicSection(Join(file), LogicBlock{});
    };
    const LogicSectionRead whole = readWith(400, kEnd);
    EXPECT_EQ(whole.problem, LogicFileProblem::None);
    ASSERT_EQ(whole.blocks.size(), 400u);
    // The type was written as the block number modulo 256, so 144 (400 - 256) shows that the last
    // block read is really number 400.
    EXPECT_EQ(whole.blocks.back().type, 400 % 256);

    struct Case {
        std::size_t records;
        std::vector<std::string> end;
        LogicFileProblem problem;
        int line;
    };
    for (const Case& c : {Case{400, {}, LogicFileProblem::NoEnd, 1 + 400 * 11 + 1},
                          Case{399, {}, LogicFileProblem::NoEnd, 1 + 399 * 11 + 1},
                          Case{401, kEnd, LogicFileProblem::PastTheLastBlock, 1 + 400 * 11 + 1},
                          Case{400, {std::string(300, 'x')}, LogicFileProblem::LineTooLong, 1 + 400 * 11 + 1}}) {
        const LogicSectionRead read = readWith(c.records, c.end);
        EXPECT_EQ(read.problem, c.problem) << c.records;
        EXPECT_EQ(read.line, c.line) << c.records;
        EXPECT_TRUE(read.blocks.empty()) << c.records;
    }
}

TEST(LogicFileReader, TheLastLineMayFillTheBufferWithoutALineEnd) {
    const std::string head = Join(kHeader);
    // "[FIN]" and 244 characters make 249, which fits because no line end takes a place. A line
    // that has an end may hold 248, and CR LF counts as one character there.
    EXPECT_EQ(ReadLogicSection(head + "[FIN]" + std::string(244, 'x'), LogicBlock{}).problem,
              LogicFileProblem::None);
    EXPECT_EQ(ReadLogicSection(head + "[FIN]" + std::string(245, 'x'), LogicBlock{}).problem,
              LogicFileProblem::LineTooLong);
    EXPECT_EQ(ReadLogicSection(std::string(248, 'x') + "\r\n[FIN]\r\n", LogicBlock{}).problem,
              LogicFileProblem::None);
    EXPECT_EQ(ReadLogicSection(std::string(249, 'x') + "\r\n[FIN]\r\n", LogicBlock{}).problem,
              LogicFileProblem::LineTooLong);
}

TEST(ProgramChecksum, StartsAtOneAndKeepsSixteenBits) {
    EXPECT_EQ(ProgramChecksum({}, 0), 1);
    const LogicBlock end[] = {Block({kTypeEnd})};
    EXPECT_EQ(ProgramChecksum(end, 0), 0x0102); // 1 + block 1 + PLC 0 + 1 + 255
    EXPECT_EQ(ProgramChecksum(end, 2), 0x0104);
    // The sum for PLC 2 is 1 to start, 400 x 2550 for the bytes, 80200 for the block numbers 1 to
    // 400, and 400 x 3 for the PLC number plus one: 1101401. Less 16 x 65536 this leaves 52825,
    // which is 0xCE59.
    const std::vector<LogicBlock> full(kProgramBlocks,
                                       Block({255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(ProgramChecksum(full, 2), 0xCE59); // 1101401 kept to 16 bits
    // Adding block by block must give the same result as the whole program at once. Block numbers
    // start at 1 while the vector starts at 0, hence the b - 1.
    int walked = kChecksumStart;
    for (int b = 1; b <= kProgramBlocks; ++b)
        walked = AddBlockToChecksum(walked, b, full[static_cast<std::size_t>(b - 1)], 2);
    EXPECT_EQ(walked, 0xCE59);
}

TEST(ProgramTimeStamp, FifteenthOfMarch2024) {
    LocalTime time = March15th2024();
    const std::uint32_t stamp = PackProgramTimeStamp(time);
    // From the top the bits are year 7, month 4, day 5, hour 5, minute 6 and seconds 5. The upper
    // half 0x306F gives 24, 3 and 15; the lower half 0x4D32 gives 9, 41 and 18. Seconds are kept
    // in steps of two, so 18 means 36.
    EXPECT_EQ(stamp, 0x306F4D32u);
    const ProgramTimeFields fields = UnpackProgramTimeStamp(stamp);
    EXPECT_EQ(fields.yearField, 24);
    EXPECT_EQ(fields.month, 3);
    EXPECT_EQ(fields.day, 15);
    EXPECT_EQ(fields.hour, 9);
    EXPECT_EQ(fields.minute, 41);
    EXPECT_EQ(fields.second, 36);
    // The line shows the PLC index plus one, and the third argument becomes the end of the block
    // range.
    EXPECT_EQ(ProgramCheckLine(0, 0x0102, 1, stamp),
              "PLC1: Checksum:[0x0102]-[1-1], Time stamp:[24/03/15]-[09:41:36]");
    EXPECT_EQ(ProgramCheckLine(2, 0xCE59, 400, stamp),
              "PLC3: Checksum:[0xCE59]-[1-400], Time stamp:[24/03/15]-[09:41:36]");

    // The year field counts from 2000 in seven bits, so 2127 is the highest year it can hold. For
    // 2000 the bits above the lowest 25 must all be 0.
    time.year = 2127;
    EXPECT_EQ(UnpackProgramTimeStamp(PackProgramTimeStamp(time)).yearField, 127);
    time.year = 2000;
    EXPECT_EQ(PackProgramTimeStamp(time) >> 25, 0u);
}

TEST(BackupStopRule, TheReachOfJumpsAndCallsPassesEarlierEnds) {
    const auto program = [](std::initializer_list<std::pair<int, LogicBlock>> placed) {
        // Every program has the full 400 blocks, filled with a plain type; only the blocks named
        // by their number, counted from 1, differ.
        std::vector<LogicBlock> blocks(kProgramBlocks, Block({kTypeAnd}));
        for (const auto& [number, block] : placed)
            blocks[static_cast<std::size_t>(number - 1)] = block;
        return blocks;
    };
    const LogicBlock end = Block({kTypeEnd});
    struct Case {
        const char* name;
        std::vector<LogicBlock> blocks;
        bool stop;
        int saved;
    };
    // An end block stops the backup only if no earlier jump or call reaches past it. The jump at
    // block 5 gives a reach of 15, so the ends at 10 and 14 are passed and 15 stops. A call to 99
    // passes the end at 99 itself, and the next one, at 120, counts. Without a valid end, or with
    // the box clear, all 400 blocks are saved.
    const Case cases[] = {
        {"an end at block 1", program({{1, end}}), true, 1},
        {"the first end", program({{10, end}, {20, end}}), true, 10},
        {"a jump over the end", program({{5, Block({kTypeJump, 0, 7})}, {10, end}, {14, end}, {15, end}}),
         true, 15},
        {"a call beyond the end",
         program({{3, Block({kTypeSubCall, 0, 0, 0, 0, 0, 99})}, {10, end}, {99, end}, {120, end}}), true,
         120},
        {"a call into the high byte",
         program({{3, Block({kTypeSubCall, 1, 0, 0, 0, 1, 0})}, {10, end}, {256, end}, {257, end}}), true,
         257},
        {"no end reached", program({{5, Block({kTypeJump, 0, 255})}, {10, end}}), true, 400},
        {"no end at all", program({}), true, 400},
        {"the box clear", program({{10, end}}), false, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupBlockCount(c.blocks, c.stop), c.saved) << c.name;
    // A program shorter than 400 blocks is saved to its own length.
    EXPECT_EQ(BackupBlockCount(std::vector<LogicBlock>(12, Block({kTypeAnd})), true), 12);

    // The jump from the table, given straight to the class behind the rule: it does not end the
    // backup, and it leaves the reach at the 15 which that row relies on.
    BackupReach reach;
    EXPECT_FALSE(reach.EndsAfter(5, Block({kTypeJump, 0, 7}), true));
    EXPECT_EQ(reach.Reach(), 15);
}

TEST(BackupOutputAssignCheck, SingleAssignmentsLoseTheirSecondPair) {
    OutputAssignCounts counts;
    const LogicBlock single = Block({kTypeOutAssign, 5, 1, 4, 2, 3, 4, 5, 6, 0});
    // The last value decides: without the dual mark the four values of the second pair become 0,
    // and the first pair stays. With the check off the block comes back unchanged.
    EXPECT_EQ(CheckOutputAssign(single, true, counts), Block({kTypeOutAssign, 5, 1, 4, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CheckOutputAssign(single, false, counts), single);
    const LogicBlock dual = Block({kTypeOutAssign, 5, 1, 4, 2, 3, 4, 5, 6, kDualAssignMark});
    EXPECT_EQ(CheckOutputAssign(dual, true, counts), dual);
    EXPECT_EQ(CheckOutputAssign(dual, false, counts), dual);
    const LogicBlock other = Block({kTypeAdd, 5, 1, 4, 2, 3, 4, 5, 6, 0});
    EXPECT_EQ(CheckOutputAssign(other, true, counts), other);
    // The same counts object went through all five calls. The single assignment was passed twice
    // but counted once, with the check on; the dual one was counted under both settings, and the
    // other type not at all.
    EXPECT_EQ(counts.single, 1);
    EXPECT_EQ(counts.dual, 2);
}

} // namespace
