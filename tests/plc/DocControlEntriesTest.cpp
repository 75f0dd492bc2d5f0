// The documentation entries of special, comment, staggered-start, PID,
// proportional-stager, TIMER and JUMP blocks, written without a controller:
// the register reads and the section-label look-up answered by the test.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "device/InstructionExchange.h"
#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/DocControlBoxes.h"
#include "plc/DocumentationReport.h"
#include "schedules/LabelCache.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// Writes one block's entry to a temporary file through the block dispatch and compares the text
// with the expected ladder box or text record. Entry builds the context and answers the entry's
// register reads and label look-ups from the fixture's members, noting each request, so a test can
// check what was asked as well as what was printed. A test therefore fills registers, label or the
// shared dialog first, calls Entry, and then inspects reads, asked and overlong, which describe
// the latest call alone. Operand numbers in blocks count from 0, while most printed names and the
// label cache count from 1.
class ControlEntries : public testing::Test {
protected:
    ControlEntries() {
        // The cache is emptied first, so the labels below are the whole set and an object outside
        // it prints a blank name.
        UseEmptyLoadedLabels();
        Label(0, kObjAI, 1, "Outdoor temp");
        Label(1, kObjAO, 2, "Valve");
        Label(2, kObjADF, 10, "Setpoint 1");
        Label(3, kObjResBit, 21, "Pump run");
        Label(4, kObjTimer, 1, "Delay");
        Label(5, kObjADI, 1, "Delay time");
        Label(6, kObjResFlt, 14, "PID out");
        // The dialog is a global shared by all tests; a text left by an earlier one would show up
        // in a comment entry.
        g_sectionLabelDialog = {};
    }
    ~ControlEntries() override { ResetInstructionExchangeState(); }
    static void Label(int index, int type, int number, const std::string& name) {
        LabelCacheEntry& e = g_labelCache[static_cast<std::size_t>(index)];
        // Type and number are one byte each, so a label can be given to objects up to number 255
        // and not to timer 256, for instance.
        e.type = static_cast<std::uint8_t>(type);
        e.number = static_cast<std::uint8_t>(number);
        e.SetName(name);
    }

    // The defaults give an English ladder box for block 1 with a live value and control bit of 0.
    // A test names just the options it varies.
    struct Options {
        bool ladder = true;
        int language = 1;
        int index = 0;
        float liveValue = 0;
        int controlBit = 0;
    };
    // The entry of `block` through the dispatch, line ends as "\n".
    std::string Entry(const LogicBlock& block, Options o) {
        // Both logs start empty for each call, so a test that calls Entry twice sees the second
        // call's requests.
        reads.clear();
        asked.clear();
        const std::string path = folder / "DOC.TXT";
        {
            // The inner scope ends the writer's life before the file is read back, and overlong is
            // copied out while the writer still exists.
            ReportWriter report(path, {.width = kLadderWidth});
            EXPECT_TRUE(report.Open());
            const BlockView view{.block = block, .resultValue = o.liveValue, .timerControlBit = o.controlBit};
            DocEntryContext entry{.report = report,
                                  .view = view,
                                  .index = o.index,
                                  .ladder = o.ladder,
                                  .language = o.language,
                                  .readPoint = [this](int kind, int number) -> std::optional<float> {
                                      // The request is noted before it is answered, so a failing
                                      // read is logged too. The answer is looked up by number
                                      // alone; the kind is checked through the log.
                                      reads.emplace_back(kind, number);
                                      if (const auto it = registers.find(number); it != registers.end())
                                          return it->second;
                                      return std::nullopt;
                                  },
                                  .sectionLabelAt =
                                      [this](int index) {
                                          // The look-up gives the same label for any index, so the
                                          // log is what proves which block was asked for.
                                          asked.push_back(index);
                                          return label;
                                      }};
            WriteBlockEntry(entry);
            EXPECT_TRUE(report.Close());
            overlong = report.OverlongRows();
        }
        return FileText(path);
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        // A last line without "\n" is dropped: "a\nb" gives just "a". That suits ladder boxes,
        // whose rows all end in a line break; text records are compared whole instead.
        for (std::size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        return lines;
    }
    // The rung rows (row 1 of each band) that hold `mark`, in order.
    static std::vector<std::string> RowsWith(const std::string& text, const std::string& mark) {
        std::vector<std::string> found;
        for (const std::string& line : Lines(text))
            if (line.find(mark) != std::string::npos) found.push_back(line);
        return found;
    }

    // As the first member it is built before the constructor body changes the labels, and
    // destroyed after the other members.
    PointStateGuard points;
    TempFolder folder;
    std::map<int, float> registers; // by object number; others fail
    std::vector<std::pair<int, int>> reads;
    std::vector<int> asked;
    // Nine characters, blanks included, the width the label takes between its brackets.
    std::string label = "BOILERS  ";
    std::vector<ReportWriter::OverlongRow> overlong;
};

// --- special blocks ---

TEST_F(ControlEntries, SpecialBoxAndRecord) {
    // The bytes after the type are p1 to p9: four pairs of object kind and number for OP1 to OP4,
    // then p9. A p9 of 0 still gives one set point. The constant in OP4 prints as KByte-3 by its
    // number but has the value 2.
    const LogicBlock special = Block({100, kObjAI, 0, kObjAO, 1, kObjADF, 9, kObjKByte, 2, 0});
    EXPECT_EQ(
        Entry(special, {}),
        "|                                                                                                         |\n"
        "|                                       TYPE=100 [  SPECIAL    ]                                          |\n"
        "|                                                                                                         |\n"
        "|       AI-1         +----------------------+                                               AO-2          |\n"
        "+--------] [-------->>> OP1        RESULT. >>>---------------------------------------------( R )----------+\n"
        "|    Outdoor t       |                      |                                            Valve            |\n"
        "|    emp             |                      |                                                             |\n"
        "|                    |                      |                                                             |\n"
        "|    KByte-3         |                      |                                                             |\n"
        "+--------] [-------->>> PV                  |                                                             |\n"
        "|    K_BYTE          |                      |                                                             |\n"
        "|    Val.=2          |                      |                                                             |\n"
        "|                    |                      |                                                             |\n"
        "|      ADF-10        |                      |                                                             |\n"
        "+--------] [-------->>> SP_IDX[ 01 ]        |                                                             |\n"
        "|    Setpoint        |                      |                                                             |\n"
        "|    1               |                      |                                                             |\n"
        "|                    |                      |                                                             |\n"
        "|                    +----------------------+                                                             |\n"
        "|                                                                                                         |\n"
        "|                                                                                                         |\n");
    EXPECT_TRUE(reads.empty()) << "a special block reads nothing";
    // The record writes every operand on one line with a two-digit number, and has the count of
    // set points, p9 + 1, as [1].
    EXPECT_EQ(Entry(special, {.ladder = false, .language = 0}),
              "TYPE=100 [ SPECIAL  ] \nOP1:[ EA-01 ] opcional\nOP2:[ SA-02 ] resultado del proceso\n"
              "OP3:[ ADF-10 ] 1er indice de [1]\nOP4:[ K_BYT-03 ] variable de proceso");
}

TEST_F(ControlEntries, SpecialSetPointBandsAndHeaderByLanguage) {
    // p9 is one less than the number of set points, so 4 gives five bands. The band number is
    // added to OP3's, and the last band reads ADF 9 + 4, printed as ADF-14.
    LogicBlock special = Block({126, 0, 0, 0, 0, kObjADF, 9, 0, 0, 4});
    std::vector<std::string> rungs = RowsWith(Entry(special, {}), "SP_IDX[");
    ASSERT_EQ(rungs.size(), 5u);
    EXPECT_NE(rungs.back().find("SP_IDX[ 05 ]"), std::string::npos);
    EXPECT_NE(Entry(special, {}).find("|      ADF-14        |"), std::string::npos) << "OP3's number + 4";

    // 256 set points: the three-digit indices keep the box's walls in place.
    special.p9 = 255;
    const std::string all = Entry(special, {});
    EXPECT_TRUE(overlong.empty());
    rungs = RowsWith(all, "SP_IDX[");
    ASSERT_EQ(rungs.size(), 256u);
    EXPECT_EQ(rungs.back(),
              "+--------] [-------->>> SP_IDX[ 256 ]       |                                                             |");

    // Languages outside 0 to 5, here 6 and -1, take the English name. Names with accents go
    // through W so that each letter is one byte, as the column positions and the row width below
    // require.
    const struct {
        int language;
        std::string name;
    } headers[] = {{0, "[  ESPECIAL   ]"}, {1, "[  SPECIAL    ]"}, {2, W("[  SPÉCIAL    ]")}, {3, "[  BESONDERE  ]"},
                   {4, "[  SPECIALE   ]"}, {5, "[  SPECIAAL   ]"}, {6, "[  SPECIAL    ]"},  {-1, "[  SPECIAL    ]"}};
    special.p9 = 0;
    for (const auto& h : headers) {
        const std::vector<std::string> lines = Lines(Entry(special, {.language = h.language}));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].substr(40, 24), "TYPE=126 " + h.name) << h.language;
        EXPECT_EQ(lines[1].size(), kLadderWidth);
    }
}

// --- staggered start ---

TEST_F(ControlEntries, StaggeredStartBandsCaptionsAndStageCount) {
    const LogicBlock stagger = Block({kTypeStaggeredStart, kObjBO, 4, kObjADI, 7, kObjADF, 9, kObjAI, 0, 6});
    // OP3's number is 9, so its register 1 is object 10. The value 4.7 is cut to 4, not rounded to
    // 5.
    registers[10] = 4.7f; // register 1 of OP3
    const std::string box = Entry(stagger, {});
    // The box needs just the stage count; the other registers are named in the bands without being
    // read.
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{kObjADF, 10}}));
    const std::vector<std::string> lines = Lines(box);
    // One band for each set point: p9 is 6, so seven.
    EXPECT_EQ(RowsWith(box, "SP_IDX[").size(), 7u);
    EXPECT_NE(box.find("| 1st output stage of: (  4)                                  |\n"), std::string::npos);
    EXPECT_NE(box.find("|                    |                     >>>-------"), std::string::npos);
    // Starts at 1 because the object's name stands on the row above the rung that is matched.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].starts_with("|                    |                     >>>")) {
            EXPECT_EQ(lines[i - 1].substr(89, 12), "   BO-5     ") << "the first output stage at the coil";
        }
    // The first five set points have captions of their own; the sixth and seventh keep the box
    // walls around a blank caption.
    const std::vector<std::string> captions = {
        "|  TMR for interstages |", "|  Number of stages    |", "|  Curr. stage leader  |",
        "|  Stg.enable ADB index|", "|  Operation mode      |", "|                      |",
        "|                      |"};
    std::vector<std::string> shown;
    // The caption is on the row below the rung. Columns 21 to 44 cut out the box with both walls,
    // so a shifted wall fails as well.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find("SP_IDX[") != std::string::npos) shown.push_back(lines[i + 1].substr(21, 24));
    EXPECT_EQ(shown, captions);

    // A failed read or a huge register: the count in its place, the row whole.
    registers.clear();
    EXPECT_NE(Entry(stagger, {}).find("(  0)"), std::string::npos);
    // A value too large for an int is held at the largest int. Its ten digits overrun the
    // three-digit field, but the row must still keep to its width.
    registers[10] = 1e12f;
    EXPECT_NE(Entry(stagger, {}).find("(2147483647)"), std::string::npos);
    EXPECT_TRUE(overlong.empty());

    // Each operand's own label, constants included.
    const LogicBlock constants = Block({kTypeStaggeredStart, kObjKByte, 4, kObjKByte, 9, kObjADF, 9, kObjAI, 0, 2});
    EXPECT_EQ(Entry(constants, {.ladder = false}),
              "TYPE=40 [ STAGGERED START ]\nOP1:[ K_BYT-05 ] (K_BYTE   Val.=4) 1st output stage\n"
              "OP2:[ K_BYT-10 ] (K_BYTE   Val.=9) Current stages output\n"
              "OP3:[ ADF-10 ] (Setpoint 1) Index to 3 set points\n"
              "OP4:[ AI-01 ] (Outdoor temp) Process variable (trigger start/stop)");
    EXPECT_TRUE(reads.empty()) << "the text record reads nothing";
}

// --- PID ---

TEST_F(ControlEntries, PidBandsByFixedSetPointAndScale) {
    // The number of bands is p9 + 1. The first two are output bands. The third is one too unless
    // p9 is 9, which means a fixed set point, and the fourth is one when the scale is not 0. With
    // p9 = 9, index 12 and scale 1 this gives OOSO and then six set-point bands. The outputs are
    // RES_FLT index + 0 to index + 3, the index cut to a whole number: 12.9 counts as 12. A scale
    // of NaN is not 0, so it opens the fourth band.
    const struct Case {
        int p9;
        std::optional<float> index, scale; // registers 5 and 6 of OP3; nullopt: the read fails
        const char* variable;               // band B's left cell, or null
        std::string bands;                  // O output band, S set-point band
        std::vector<std::string> outputs;   // the output bands' RES_FLT cells
    } cases[] = {
        {8, 12.0f, 0.0f, "RES_FLT-14  ", "OOOSSSSSS", {"RES_FLT-12  ", "RES_FLT-13  ", "RES_FLT-14  "}},
        {8, 12.0f, 2.5f, "RES_FLT-14  ", "OOOOSSSSS", {"RES_FLT-12  ", "RES_FLT-13  ", "RES_FLT-14  ", "RES_FLT-15  "}},
        {9, 12.0f, 0.0f, nullptr, "OOSSSSSSSS", {"RES_FLT-12  ", "RES_FLT-13  "}},
        {9, 12.9f, 1.0f, nullptr, "OOSOSSSSSS", {"RES_FLT-12  ", "RES_FLT-13  ", "RES_FLT-15  "}},
        {8, std::nullopt, std::nullopt, "RES_FLT-2   ", "OOOSSSSSS", {"RES_FLT-0   ", "RES_FLT-1   ", "RES_FLT-2   "}},
        {3, 0.0f, NAN, "RES_FLT-2   ", "OOOO", {"RES_FLT-0   ", "RES_FLT-1   ", "RES_FLT-2   ", "RES_FLT-3   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p9 " << c.p9 << " bands " << c.bands);
        registers.clear();
        // OP3's number is 9, so registers 5 and 6 are objects 14 and 15. A nullopt case leaves the
        // number out of the map, which makes the read fail.
        if (c.index) registers[9 + 5] = *c.index;
        if (c.scale) registers[9 + 6] = *c.scale;
        const std::string box = Entry(Block({kTypePid, kObjRemote, 0, kObjAO, 1, kObjADF, 9, kObjAI, 0, c.p9}), {});
        // Exactly two reads in this order, whatever p9 is and even when the first one fails.
        EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{kObjADF, 14}, {kObjADF, 15}}));
        EXPECT_TRUE(overlong.empty());
        const std::vector<std::string> lines = Lines(box);
        std::string bands;
        std::vector<std::string> outputs;
        std::optional<std::string> variable;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            const std::string& rung = lines[i];
            // With a variable set point the rung carries the word and the cell above names the
            // object; with a fixed one the word is missing and the cell must be blank. A name in
            // that cell becomes "?", which matches no expected value.
            if (rung.find("Variable    50 ms.") != std::string::npos) variable = lines[i - 1].substr(5, 12);
            if (rung.find("|              50 ms. >>>") != std::string::npos)
                variable = lines[i - 1].substr(5, 12) == std::string(12, ' ') ? "" : "?";
            if (rung.find("SP_IDX[") != std::string::npos) bands += 'S';
            // Set-point rungs are done here; the checks below concern output bands.
            if (rung.find("OP_IDX[") == std::string::npos) continue;
            bands += 'O';
            outputs.push_back(lines[i - 1].substr(89, 12));
            // The band's letter has just been added, so size - 1 is its number from 0. Number 2,
            // the variable set point, is an input of the block, and its arrows point the other
            // way.
            const std::size_t number = bands.size() - 1;
            EXPECT_EQ(rung.substr(43, 3), number == 2 ? "<<<" : ">>>");
            const char* notes[] = {"Integral               ", "Previous error         ", "Variable SP (input)    ",
                                   "PID scaled output      "};
            EXPECT_EQ(lines[i + 1].substr(46, 23), notes[number]);
        }
        EXPECT_EQ(bands, c.bands);
        EXPECT_EQ(outputs, c.outputs);
        // Stops the test if neither form of the variable rung was found, since the optional is
        // read on the next line.
        ASSERT_TRUE(variable.has_value());
        EXPECT_EQ(*variable, c.variable ? c.variable : "");
        if (c.p9 == 9) {
            EXPECT_NE(box.find("\n+--------] [-------->>> SP_IDX[ 10 ]        |"
                               "                                                             |\n"
                               "|                    |  Fixed set point *** |"),
                      std::string::npos);
        }
    }
    // The label of an output cell: RES_FLT-14 named in band 2.
    registers = {{14, 12.0f}, {15, 0.0f}};
    EXPECT_NE(Entry(Block({kTypePid, 0, 0, 0, 0, kObjADF, 9, 0, 0, 2}), {}).find("PID out  "), std::string::npos);
}

// --- proportional stager ---

TEST_F(ControlEntries, StagerBitBandsByFlagsWhateverP9Holds) {
    // Ten bands for registers 0 to 9, with register 9 holding the flags. Band 5 is a bit band in
    // every case. Flag 1 makes band 6 one as well, and flag 2 bands 7 and 8. The first count is
    // register 1 times register 2, 3 x 4 = 12; the others show register 1, or the product when
    // flag 4 is set. In 0x10003 the high bit changes nothing, so it acts as 3.
    const struct Case {
        int flags;
        std::string bands; // B bit band, R register band
        std::vector<std::string> counts;
    } cases[] = {
        {0, "RRRRRBRRRR", {"( 12 RES_BITs )        "}},
        {1, "RRRRRBBRRR", {"( 12 RES_BITs )        ", "(  3 RES_BITs )        "}},
        {2, "RRRRRBRBBR", {"( 12 RES_BITs )        ", "(  3 RES_BITs )        ", "(  3 RES_BITs )        "}},
        {6, "RRRRRBRBBR", {"( 12 RES_BITs )        ", "( 12 RES_BITs )        ", "( 12 RES_BITs )        "}},
        {0x10003, "RRRRRBBBBR", {"( 12 RES_BITs )        ", "(  3 RES_BITs )        ", "(  3 RES_BITs )        ",
                                 "(  3 RES_BITs )        "}},
    };
    for (const Case& c : cases)
        for (int p9 : {0, 200}) {
            SCOPED_TRACE(testing::Message() << "flags " << c.flags << " p9 " << p9);
            // OP3's number is 19, so register n is object 19 + n: the flags are at 28, and the bit
            // numbers of bands 5 to 8 at 24 to 27.
            registers = {{19, 7.0f}, {20, 3.0f}, {21, 4.0f}, {24, 50.0f}, {25, 60.0f}, {26, 70.0f},
                         {27, 80.0f}, {28, static_cast<float>(c.flags)}};
            const std::string box =
                Entry(Block({kTypePropStager, kObjBI, 0, kObjAO, 1, kObjADF, 19, kObjAI, 0, p9}), {});
            std::vector<std::pair<int, int>> expected;
            for (int j = 0; j < 10; ++j)
                expected.emplace_back(kObjADF, 19 + j);
            EXPECT_EQ(reads, expected) << "registers 0 to 9 in order";
            const std::vector<std::string> lines = Lines(box);
            std::string bands;
            std::vector<std::string> counts;
            // Stops two rows early because the count is read two rows below the rung.
            for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
                const std::string& rung = lines[i];
                if (rung.find("OP_IDX[") != std::string::npos) bands += 'R';
                if (rung.find("SP_IDX[") == std::string::npos) continue;
                bands += 'B';
                counts.push_back(lines[i + 2].substr(46, 23));
                // The size is 8 when the band just added is number 7; that one is an input and has
                // its arrows reversed.
                EXPECT_EQ(rung.substr(43, 3), bands.size() == 8 ? "<<<" : ">>>");
                // A bit band names the bit held in its own register: band 5 reads object 24 and
                // shows RES_BIT-50. The number is printed as stored, without adding 1.
                const int bit = static_cast<int>(registers[19 + static_cast<int>(bands.size()) - 1]);
                EXPECT_EQ(lines[i - 1].substr(89, 12), Format("RES_BIT-%d", bit) + "  ");
            }
            EXPECT_EQ(bands, c.bands);
            EXPECT_EQ(counts, c.counts);
            EXPECT_NE(box.find("|  Flags               |"), std::string::npos);
            // Register 0 holds 7, and 7 + 20 = 27.
            EXPECT_NE(box.find("RES_BIT-27       |\n"), std::string::npos) << "the run bit: register 0 + 20";
        }
}

TEST_F(ControlEntries, StagerRecordAndFailedReads) {
    const LogicBlock stager = Block({kTypePropStager, kObjKByte, 1, kObjKByte, 2, kObjADF, 19, kObjAI, 0, 3});
    EXPECT_EQ(Entry(stager, {.ladder = false}),
              "TYPE=37 [ PROPORTIONAL STAGER ]\nOP1:[ K_BYT-02 ] (K_BYTE   Val.=1) Start / Stop\n"
              "OP2:[ K_BYT-03 ] (K_BYTE   Val.=2) Current stages output\nOP3:[ ADF-20 ] (    ) Index to set points\n"
              "OP4:[ AI-01 ] (Outdoor temp) Process variable");
    // No register answers: counts and bit numbers of 0, one bit band.
    const std::string box = Entry(stager, {});
    // Failed flags count as 0, so just band 5 stays a bit band. The run bit becomes 0 + 20 and
    // band 5 names bit 0.
    EXPECT_EQ(RowsWith(box, "SP_IDX[").size(), 1u);
    EXPECT_NE(box.find("(  0 RES_BITs )"), std::string::npos);
    EXPECT_NE(box.find("RES_BIT-20  "), std::string::npos);
    EXPECT_NE(box.find("RES_BIT-0   "), std::string::npos);
}

// --- comment chains, without an editor ---

TEST_F(ControlEntries, CommentBoxRowsAndRecord) {
    const std::string sixty(60, 'a');
    // The box has two text rows, of 52 and 53 characters. This text fills both, and its 105
    // characters are fifteen blocks of seven, the F in 0xF1.
    const std::string full = std::string(52, 'b') + std::string(53, 'c');
    // p1 holds the chain's length in its high digit and the position in its low digit. The held
    // text is printed when the position is 1 and the length is not 0; otherwise the corrupt
    // message takes its place. A good block with an empty text, 0x31, leaves both rows blank.
    const struct Case {
        int p1;
        std::string held; // the section-label dialog's text
        std::string row1, row2;
        std::string record;
    } cases[] = {
        {0x91, sixty, std::string(52, 'a'), std::string(8, 'a'), sixty},
        {0xF1, full, std::string(52, 'b'), std::string(53, 'c'), full},
        {0x31, "", "", "", ""},
        {0x00, "held text", kCorruptCommentText, "", kCorruptCommentText},
        {0x32, "held text", kCorruptCommentText, "", kCorruptCommentText},
        {0x01, "held text", kCorruptCommentText, "", kCorruptCommentText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p1 " << c.p1);
        g_sectionLabelDialog.text = c.held;
        const LogicBlock comment = Block({kTypeComment, c.p1, 1, 'x'});
        const std::vector<std::string> lines = Lines(Entry(comment, {}));
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0].substr(40, 20), "TYPE=099 [ COMMENT ]");
        EXPECT_EQ(lines[2], "|                    +===========================================================+"
                            "                        |");
        // Cuts the inside of the box and strips its trailing blanks. For a blank row
        // find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an empty string.
        const auto text = [](const std::string& row) {
            const std::string inside = row.substr(24, 57);
            return inside.substr(0, inside.find_last_not_of(' ') + 1);
        };
        EXPECT_EQ(text(lines[3]), c.row1);
        EXPECT_EQ(text(lines[4]), c.row2);
        EXPECT_EQ(lines[4].substr(0, 24), "+====================+  ");
        EXPECT_EQ(lines[7], std::string(LadderBlankRow()).substr(0, kLadderWidth));
        EXPECT_TRUE(overlong.empty());
        EXPECT_EQ(Entry(comment, {.ladder = false}), "TYPE=99 [ COMMENT  ] \n" + c.record);
        EXPECT_EQ(g_sectionLabelDialog.text, c.held) << "a corrupt block leaves the chain text held";
        // Set to 1 by good and corrupt blocks alike; the fixture starts each test with a fresh
        // dialog.
        EXPECT_EQ(g_sectionLabelDialog.quiet, 1);
    }
}

// --- TIMER ---

TEST_F(ControlEntries, TimerModesInBothForms) {
    // The count 12.9 is cut to 12. Timer 1's control bit is RES_BIT 20 + 1. The record stays in
    // Spanish although the language passed is 1.
    const std::string common = "TYPE=19 [ TM_ST-01 ] actual = 12 (Delay)\nBit de control [ RES_BIT-21 ] = 1 (Pump run)\n";
    const std::string constant = "Constante del timer almacenada en [ ADI-01 ] (Delay time)\nTipo Timer:[ ";
    const struct Case {
        int p1;
        std::string title, boxLine, record;
        bool pulse;
    } cases[] = {
        {0, "TIMER DISABLED                                                ", "|   TM = DISABLED      |",
         common + constant + "DESHABILITADO ! ]", false},
        {1, "    TIMER    1 SEC.                                           ", "|   TM = 1 SEC.        |",
         common + constant + "1 seg ]", false},
        {2, "    TIMER  1/10 SEC.                                          ", "|   TM = 1/10 SEC.     |",
         common + constant + "1/10 seg ]", false},
        {3, "     OSC. 1/10 SEG.                                           ", "|   TM = OSC 1/10 SEG. |",
         common + "Tipo Timer:[ Oscilador ]\nK_periodo: [ K_BYT-06 ] (K_BYTE   Val.=5)\tSalida pulsos: [ AO-02 ] (Valve)",
         true},
        {4, "FREQ. CONV.   1/10 SEG.                                       ", "|   TM = V/F 1/10 SEG. |",
         common +
             "Tipo Timer:[ Conv. frecuencia ]\nValor entrada: [ K_BYT-06 ]  (K_BYTE   Val.=5)\tSalida pulsos: [ AO-02 ]  "
             "(Valve)",
         true},
        {5, "TIMER ERROR ??\?                                               ", "|   TM = ??\?           |",
         common + constant + "DESCONOCIDO ]", false},
        {255, "TIMER ERROR ??\?                                               ", "|   TM = ??\?           |",
         common + constant + "DESCONOCIDO ]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p1 " << c.p1);
        // p2 is the number of the ADI that stores the constant, p3 and p4 are the input, p5 and p6
        // the pulse output, and p9 is the timer's number.
        const LogicBlock timer = Block({kTypeTimer, c.p1, 0, kObjKByte, 5, kObjAO, 1, 0, 0, 0});
        EXPECT_EQ(Entry(timer, {.ladder = false, .liveValue = 12.9f, .controlBit = 1}), c.record);
        const std::string box = Entry(timer, {.liveValue = 12.9f, .controlBit = 1});
        EXPECT_TRUE(overlong.empty());
        EXPECT_TRUE(reads.empty() && asked.empty()) << "a timer entry sends nothing";
        const std::vector<std::string> lines = Lines(box);
        ASSERT_GE(lines.size(), 12u);
        EXPECT_EQ(lines[0].substr(44, 62), c.title);
        // The row where the first band starts: after the title and one blank row, or two for an
        // invalid mode.
        const std::size_t group = c.p1 == 5 || c.p1 == 255 ? 3 : 2; // the invalid mode: two blank rows
        EXPECT_EQ(lines[group - 1], lines.back());
        // Two bands of five rows, or three for the pulse modes, and one closing blank row. Mode 1
        // gives 2 + 10 + 1 = 13 rows, mode 3 gives 18.
        EXPECT_EQ(lines.size(), group + (c.pulse ? 15 : 10) + 1);
        EXPECT_EQ(lines[group], "|    RES_BIT-21      +----------------------+                                               TM-1          |");
        EXPECT_EQ(lines[group + 1].substr(0, 46), c.pulse ? "+--------] [-------->>> RUN/!STOP       TM >>>"
                                                          : "+--------] [-------->>> !RUN/LOAD       TM >>>");
        EXPECT_EQ(lines[group + 2].substr(0, 15), "|    Pump run  ");
        EXPECT_EQ(lines[group + 2].substr(89, 10), "Delay     ");
        EXPECT_EQ(lines[group + 4].substr(21, 24), c.boxLine);
        EXPECT_EQ(lines[group + 5].substr(0, 17), "|      ADI-1     ");
        EXPECT_EQ(lines[group + 6].substr(0, 45), c.pulse ? "+--------] [-------->>> K (Not used)        |"
                                                          : "+--------] [-------->>> K                   |");
        EXPECT_EQ(lines[group + 7].substr(0, 15), "|    Delay tim ");
        // The rows from group + 10 on are the pulse modes' third band, which the other modes do
        // not draw.
        if (!c.pulse) continue;
        EXPECT_EQ(lines[group + 10], "|    KByte-6         |                      |                                               AO-2          |");
        EXPECT_EQ(lines[group + 12].substr(85, 16), "    Valve       ");
        EXPECT_EQ(lines[group + 11].substr(91, 5), "( ~ )");
    }
    // Mode 0's title follows the language; the others' never do.
    const LogicBlock disabled = Block({kTypeTimer, 0});
    // The accented letters must be single bytes for the 16 characters to match. Languages 6 and -1
    // below fall back to English.
    EXPECT_EQ(Lines(Entry(disabled, {.language = 2}))[0].substr(44, 16), W("TIMER DÉSACTIVÉE"));
    EXPECT_EQ(Lines(Entry(disabled, {.language = 6}))[0].substr(44, 14), "TIMER DISABLED");
    EXPECT_EQ(Lines(Entry(disabled, {.language = -1}))[0].substr(44, 14), "TIMER DISABLED");
    EXPECT_EQ(Lines(Entry(Block({kTypeTimer, 1}), {.language = 0}))[0].substr(48, 15), "TIMER    1 SEC.");
}

TEST_F(ControlEntries, TimerNumbersAndCounts) {
    // Counts are cut toward zero, so -3.7 prints as -3, and NaN prints as 0. With p9 at 255 the
    // timer is 256 and its control bit 20 + 256 = 276. A p2 of 99 names ADI-100.
    const struct Case {
        int p2, p9;
        float count;
        std::string head;
    } cases[] = {
        {0, 15, -3.7f, "TYPE=19 [ TM_ST-16 ] actual = -3 (    )\nBit de control [ RES_BIT-36 ] = 0 (    )\n"
                       "Constante del timer almacenada en [ ADI-01 ] (Delay time)"},
        {99, 255, 0.0f, "TYPE=19 [ TM_ST-256 ] actual = 0 (    )\nBit de control [ RES_BIT-276 ] = 0 (    )\n"
                        "Constante del timer almacenada en [ ADI-100 ] (    )"},
        {0, 0, NAN, "TYPE=19 [ TM_ST-01 ] actual = 0 (Delay)\nBit de control [ RES_BIT-21 ] = 0 (Pump run)\n"},
    };
    for (const Case& c : cases) {
        const LogicBlock timer = Block({kTypeTimer, 1, c.p2, 0, 0, 0, 0, 0, 0, c.p9});
        EXPECT_TRUE(Entry(timer, {.ladder = false, .liveValue = c.count}).starts_with(c.head)) << c.head;
    }
    // The largest timer number in the pulse form. Both names still fit their twelve-column cells.
    const std::vector<std::string> lines = Lines(Entry(Block({kTypeTimer, 4, 0, 0, 0, 0, 0, 0, 0, 255}), {}));
    EXPECT_EQ(lines[2].substr(5, 12), "RES_BIT-276 ");
    EXPECT_EQ(lines[2].substr(89, 12), "   TM-256   ");
    EXPECT_EQ(lines[12].substr(89, 12), std::string(12, ' ')) << "a NULL pulse output";
    // The coil is drawn even though the cell above it names no output.
    EXPECT_EQ(lines[13].substr(89, 18), "--( ~ )----------+");
}

// --- JUMP ---

TEST_F(ControlEntries, JumpFormsDistanceTargetAndLabel) {
    // The index looked up is index + p2 + 2: 6 + 0 + 2 = 8, printed as block 9. The count printed
    // is p2 + 1. From index 399 with p2 at 255 the target is 656, looked up like any other. A p1
    // other than 0 makes the jump conditional, and 7 works like 1. A p7 other than 0 inverts the
    // condition, but in an unconditional jump, as in the first case, it shows nowhere.
    const struct Case {
        int index, p1, p2, p7, language;
        int lookUp;
        std::string record;
        std::vector<std::string> ladder; // title rows, then row 2 of the rung
    } cases[] = {
        {6, 0, 0, 5, 1, 8,
         "TYPE=20  [ BRINCO ] \nBLOQUE_ACT [ 7 ]\n# BLOQUES A BRINCAR [ 1 ]\nBRINCA AL BLOQUE [ 9 ]",
         {"JUMP", "", "", "", "+--------------------------( INSTR. = NEXT INSTRUCTION + 001 )----------------[ JUMPS TO "
                              "INSTR. = 009 ]---+"}},
        {399, 0, 255, 0, 6, 656,
         "TYPE=20  [ BRINCO ] \nBLOQUE_ACT [ 400 ]\n# BLOQUES A BRINCAR [ 256 ]\nBRINCA AL BLOQUE [ 657 ]",
         {"JUMP", "", "", "", "+--------------------------( INSTR. = NEXT INSTRUCTION + 256 )----------------[ JUMPS TO "
                              "INSTR. = 657 ]---+"}},
        {9, 1, 2, 0, 0, 13,
         "TYPE=20  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ 10 ]\n# BLOQUES A BRINCAR [ 3 ]\nBRINCA AL BLOQUE [ 14 ]   "
         "CUANDO [RES_BIT-21] (Pump run) >= 1",
         {"BRINCO CONDICIONAL", "", "", "", "+--------] [---------------( BLOQUE = SIGUIENTE_BLOQUE + 003 )----------"
                                            "------[ BRINCA A BLOQUE = 014 ]---+"}},
        {9, 7, 2, 1, 2, 13,
         "TYPE=20  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ 10 ]\n# BLOQUES A BRINCAR [ 3 ]\nBRINCA AL BLOQUE [ 14 ]   "
         "CUANDO [RES_BIT-21] (Pump run) == 0 **INV",
         {"SAUT CONDITIONNEL", W("***LOGIQUE INVERSÉE***"), "", "",
          W("+--------] [---------------( INSTR. = PROCHAINE INSTR. + 003 )----------------[ SAUTE À L'INST. = 014 "
            "]---+")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.index + 1 << " p1 " << c.p1);
        // The condition operand is given in every case, so the unconditional ones also prove that
        // it is left out there.
        const LogicBlock jump = Block({kTypeJump, c.p1, c.p2, kObjResBit, 20, 0, 0, c.p7});
        // The record is Spanish in each case, while the ladder below follows the language.
        EXPECT_EQ(Entry(jump, {.ladder = false, .language = c.language, .index = c.index}), c.record);
        EXPECT_EQ(asked, std::vector<int>{c.lookUp}) << "the target is looked up in both forms";
        const std::vector<std::string> lines = Lines(Entry(jump, {.language = c.language, .index = c.index}));
        EXPECT_TRUE(overlong.empty());
        const bool conditional = c.p1 != 0;
        // A conditional jump has a second title row, blank when the logic is not inverted: 2
        // titles, 2 blanks, 5 rung rows and 1 closing blank make 10. The unconditional one has a
        // single title and 9 rows.
        ASSERT_EQ(lines.size(), conditional ? 10u : 9u);
        for (std::size_t i = 0; i < 4; ++i) {
            // Rows 0 to 3 are compared with trailing blanks removed. For the unconditional jump
            // row 3 is already the first row of the rung, which is blank in these columns.
            const std::string title = lines[i].substr(43, 62);
            EXPECT_EQ(title.substr(0, title.find_last_not_of(' ') + 1), c.ladder[i]) << i;
        }
        const std::size_t rung = conditional ? 5 : 4; // rows 1..5 follow the titles and the two blank rows
        EXPECT_EQ(lines[rung], c.ladder[4]);
        EXPECT_EQ(lines[rung - 1].substr(5, 12), conditional ? "RES_BIT-21  " : std::string(12, ' '));
        // The label stands under the target in both kinds of jump: nine characters plus brackets
        // and inner blanks make 13 columns.
        EXPECT_EQ(lines[rung + 1].substr(78, 13), "[ BOILERS   ]");
        EXPECT_EQ(lines[rung + 1].substr(5, 9), conditional ? "Pump run " : std::string(9, ' '));
        EXPECT_EQ(lines.back(), std::string(LadderBlankRow()).substr(0, kLadderWidth));
    }
    // A kind byte with index bits has no short name of its own.
    EXPECT_NE(Entry(Block({kTypeJump, 1, 0, 0x13, 4}), {.ladder = false}).find("CUANDO [??\?-05] (    ) >= 1"),
              std::string::npos);
    // The label goes in as its bytes: "%" and letters from 0x80 up stay.
    label = "A%\x7F\xC9ZZ  Z";
    EXPECT_EQ(Lines(Entry(Block({kTypeJump}), {}))[5].substr(78, 13), "[ A%\x7F\xC9ZZ  Z ]");
}

} // namespace
