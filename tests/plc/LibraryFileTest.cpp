// The PLC library file: the writer byte for byte on disk, the reader's
// refusals as a table, and where an import places the blocks.

#include <gtest/gtest.h>

#include "plc/LibraryFile.h"

#include "platform/io/TextFile.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// A library as the export writes it, "\n" line ends.
std::string Library(int first, int last, const std::string& description,
                    const std::vector<LogicBlock>& blocks) {
    // Records are numbered from `first` upward and `last` goes only into the head, so a test can
    // give a range that differs from the number of blocks.
    std::string text = LibraryHead(first, last, description);
    int number = first;
    for (const LogicBlock& block : blocks)
        text += LibraryRecord(number++, block);
    return text + kLibraryEnd;
}

// The pieces are handed over with mixed line ends: the description already contains a CR LF, which
// must come out on disk as one CR LF and not with a doubled CR.
TEST(LibraryFileWriter, BytesOnDiskWithCrLf) {
    TempFolder folder;
    const std::string path = folder / "Libreria_PLC_Tq8.LIB";
    TextFile file(path, TextMode::Write);
    file.Puts(LibraryHead(20, 21, "Boiler pumps\r\nlead/lag"));
    // A record is its title and ten decimal values, one to a line: the type first, then p1 to p9.
    // Here that gives 9, 5, 4, 5, 5, four zeros and 9.
    file.Puts(LibraryRecord(20, Block({kTypeAdd, kObjADF, 4, kObjADF, 5, 0, 0, 0, 0, 9})));
    // Fields that are not given are zero and are still written, so an end block also takes ten
    // value lines.
    file.Puts(LibraryRecord(21, Block({kTypeEnd})));
    file.Puts(kLibraryEnd);
    // The file has to be closed before its bytes are compared, and a failed close would make that
    // comparison meaningless, hence the assert.
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(FileBytes(path), "[LIBRERIA TQ8]\r\n20=[INICIO]\r\n21=[FIN]\r\n[DESCRIPCION LIBRERIA]\r\n"
                               "Boiler pumps\r\nlead/lag\r\n[INICIO LOGICA]\r\n"
                               "[BLOQUE 020]\r\n9\r\n5\r\n4\r\n5\r\n5\r\n0\r\n0\r\n0\r\n0\r\n9\r\n"
                               "[BLOQUE 021]\r\n255\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                               "[FIN]\r\n");
}

TEST(LibraryFileReader, ReadsWhatTheWriterWrote) {
    const std::vector<LogicBlock> blocks = {
        Block({kTypeJump, 0, 3}), Block({kTypeAnd, kObjBI, 1, 0, 0, 0, 0, 0, 0, 4}), Block({kTypeEnd})};
    // The range 380 to 399 spans 20 blocks but only three records follow. The reader returns those
    // three and neither refuses the file nor fills up the rest.
    const LibraryRead read = ReadLibrary(Library(380, 399, "line one\nline two", blocks));
    EXPECT_EQ(read.problem, LibraryProblem::None);
    EXPECT_EQ(read.first, 380);
    EXPECT_EQ(read.last, 399);
    // Each description line comes back with its line end, so the text gains a "\n" after "line
    // two" that the writer was not given.
    EXPECT_EQ(read.description, "line one\nline two\n");
    EXPECT_EQ(read.blocks, blocks) << "records follow one another whatever the header range says";
}

TEST(LibraryFileReader, RefusalsAndWhatStillReads) {
    const std::string head =
        "[LIBRERIA TQ8]\n20=[INICIO]\n35=[FIN]\n[DESCRIPCION LIBRERIA]\nd\n[INICIO LOGICA]\n";
    const std::string record = "[BLOQUE 020]\n9\n5\n4\n5\n5\n0\n0\n0\n0\n9\n";
    std::string hundredLines;
    for (int i = 0; i < 100; ++i)
        hundredLines += "x\n";
    // `blocks` is the count expected after the read. A refused text gives 0 even when a whole
    // record came before the bad one, so a caller never gets half a library.
    struct Case {
        const char* name;
        std::string text;
        LibraryProblem problem;
        std::size_t blocks;
    };
    // The rows fix the limits: first is at least 1 and below last, last is at most 400, and up to
    // 100 description lines pass. Record titles are not compared with the position: "[B]" reads,
    // and so does 020 twice. `head.substr(15)` drops the first line, 14 characters and its line
    // end. The CR LF row must stay at index 1, because it is read again by that index after the
    // loop.
    const Case cases[] = {
        {"whole", head + record + "[FIN]\n", LibraryProblem::None, 1},
        {"CR LF line ends",
         "[LIBRERIA TQ8]\r\n20=[INICIO]\r\n35=[FIN]\r\n[DESCRIPCION LIBRERIA]\r\n[INICIO "
         "LOGICA]\r\n[B]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
         LibraryProblem::None, 1},
        {"the file's end after whole records ends them", head + record + record, LibraryProblem::None, 2},
        {"no records", head + "[FIN]\n", LibraryProblem::None, 0},
        {"empty file", "", LibraryProblem::Header, 0},
        {"wrong header", "[LIBRERIA TQ7]\n" + head.substr(15), LibraryProblem::Header, 0},
        {"first equals last",
         "[LIBRERIA TQ8]\n20=[INICIO]\n20=[FIN]\n[DESCRIPCION LIBRERIA]\n[INICIO LOGICA]\n",
         LibraryProblem::Range, 0},
        {"first above last", "[LIBRERIA TQ8]\n36=[INICIO]\n35=[FIN]\n", LibraryProblem::Range, 0},
        {"last past 400", "[LIBRERIA TQ8]\n20=[INICIO]\n401=[FIN]\n", LibraryProblem::Range, 0},
        {"first 0", "[LIBRERIA TQ8]\n0=[INICIO]\n35=[FIN]\n", LibraryProblem::Range, 0},
        {"no number", "[LIBRERIA TQ8]\n[INICIO]\n35=[FIN]\n", LibraryProblem::Range, 0},
        {"no description header", "[LIBRERIA TQ8]\n20=[INICIO]\n35=[FIN]\n[DESCRIPCION]\n[INICIO LOGICA]\n",
         LibraryProblem::DescriptionHeader, 0},
        {"100 description lines",
         "[LIBRERIA TQ8]\n20=[INICIO]\n35=[FIN]\n[DESCRIPCION LIBRERIA]\n" + hundredLines +
             "[INICIO LOGICA]\n" + record,
         LibraryProblem::None, 1},
        {"101 description lines",
         "[LIBRERIA TQ8]\n20=[INICIO]\n35=[FIN]\n[DESCRIPCION LIBRERIA]\n" + hundredLines +
             "x\n[INICIO LOGICA]\n" + record,
         LibraryProblem::Description, 0},
        {"no logic header", "[LIBRERIA TQ8]\n20=[INICIO]\n35=[FIN]\n[DESCRIPCION LIBRERIA]\nd\n",
         LibraryProblem::Description, 0},
        {"record cut short", head + record + "[BLOQUE 021]\n1\n2\n3\n", LibraryProblem::Records, 0},
        {"[FIN] inside a record", head + "[BLOQUE 020]\n1\n2\n[FIN]\n", LibraryProblem::Records, 0},
        {"value 256", head + "[BLOQUE 020]\n256\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", LibraryProblem::Records, 0},
        {"value -1", head + "[BLOQUE 020]\n0\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n", LibraryProblem::Records, 0},
        {"no number in a value", head + "[BLOQUE 020]\n0\n0\nx\n0\n0\n0\n0\n0\n0\n0\n",
         LibraryProblem::Records, 0},
    };
    for (const Case& c : cases) {
        // The row's name is added to each failure message inside the loop, which otherwise would
        // not tell which text was read.
        SCOPED_TRACE(c.name);
        const LibraryRead read = ReadLibrary(c.text);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.blocks.size(), c.blocks);
    }
    // Ten different values show that each line lands in its own field in file order, and that the
    // CR does not spoil the number.
    EXPECT_EQ(ReadLibrary(cases[1].text).blocks[0], Block({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(LibraryFileReader, LongDescriptionIsCutAndRecordsStopAt400) {
    // Twenty lines of 100 bytes make 2000 bytes of description. That is well below the 100 line
    // limit, so the text meets the cut in length and not the refusal.
    std::string text = "[LIBRERIA TQ8]\n1=[INICIO]\n400=[FIN]\n[DESCRIPCION LIBRERIA]\n";
    for (int i = 0; i < 20; ++i)
        text.append(99, 'a').append("\n");
    text += "[INICIO LOGICA]\n";
    // One record more than a PLC program has blocks. The mask keeps each type within a byte, since
    // a value above 255 would refuse the whole file: 256 becomes 0 and 401 becomes 145.
    for (int b = 1; b <= 401; ++b)
        text += LibraryRecord(b, Block({b & 0xFF}));
    const LibraryRead read = ReadLibrary(text);
    // Neither the cut description nor the dropped 401st record counts as a problem.
    EXPECT_EQ(read.problem, LibraryProblem::None);
    EXPECT_EQ(read.description.size(), kLibraryDescriptionKept);
    EXPECT_EQ(read.blocks.size(), 400u);
}

TEST(LibraryPlacement, DestinationFitAndCount) {
    // 20..35 typed at 100 fills 100..115; at 390 it would pass block 400.
    EXPECT_EQ(LibraryDestination(0, 100, 20), 100);
    // The last block needed is the destination plus last minus first: 100 + 15 = 115.
    EXPECT_TRUE(LibraryFits(100, 20, 35));
    EXPECT_EQ(LibraryBlocksLoaded(100, 16), 16);
    // 390 + 15 = 405 lies past block 400, while 385 + 15 in the next line ends exactly on it and
    // still fits.
    EXPECT_FALSE(LibraryFits(390, 20, 35));
    EXPECT_TRUE(LibraryFits(385, 20, 35));
    // 380..399 as saved loads at 380, whatever was typed.
    EXPECT_EQ(LibraryDestination(1, 7, 380), 380);
    // 380 + 19 = 399, so a library put back at its own place fits.
    EXPECT_TRUE(LibraryFits(380, 380, 399));
    // More records than the range: one after another up to block 400.
    EXPECT_EQ(LibraryBlocksLoaded(380, 30), 21);
    // From block 400 on there is room for 400 - 400 + 1 = 1 block, and the other four records are
    // left out.
    EXPECT_EQ(LibraryBlocksLoaded(400, 5), 1);
}

// A name is accepted only if it cannot lead out of the folder: separators of both kinds, a drive
// colon, "." and ".." are refused, as is an empty name.
TEST(LibraryNames, OnlyPlainNamesOfTheProjectFolder) {
    EXPECT_TRUE(IsPlainLibraryName(kDefaultLibraryName));
    // Fifty characters is the longest name accepted; the list below starts with 51.
    EXPECT_TRUE(IsPlainLibraryName(std::string(50, 'n')));
    for (const std::string& name :
         {std::string(51, 'n'), std::string(), std::string(".."), std::string("."), std::string("../x.LIB"),
          std::string("sub\\x.LIB"), std::string("/tmp/x.LIB"), std::string("c:x.LIB")})
        EXPECT_FALSE(IsPlainLibraryName(name)) << name;
}

} // namespace
