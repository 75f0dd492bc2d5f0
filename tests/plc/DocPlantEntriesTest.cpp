// The report entries of SUB_CALL, OUT_ASSIGN, AHU_STAGE, PROP_CONTROL,
// TOTALIZER, MINIMUM/MAXIMUM/AVERAGE, ALTER_PARALL, HOUR_METER and SECTIO_LABEL
// blocks: their text records, their boxes and the reads they make themselves.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "plc/DocEntry.h"
#include "plc/DocumentationReport.h"
#include "plc/PlantInstructions.h"
#include "plc/ProgramWalk.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// Fixture that calls WriteBlockEntry for one block at a time, with no program and no link behind
// it. The live values and the answers to the entry's own reads come from fields that a test sets
// before calling Entry, and each read is logged so that the test can check what was asked for. The
// logs grow from call to call, so a test that calls Entry repeatedly clears them first.
class PlantEntries : public testing::Test {
protected:
    // Label numbers are one-based and block operands zero-based: the label for AI 5 belongs to
    // operand 4, the one for AO 1 to operand 0 and the one for ADF 10 to operand 9. Any operand
    // without one of these three labels prints as an empty name.
    PlantEntries() {
        UseEmptyLoadedLabels();
        Label(0, kObjAI, 5, "OUTSIDE AIR TEMPERATURE");
        Label(1, kObjAO, 1, "VALVE");
        Label(2, kObjADF, 10, "SETPOINT");
        g_firmwareVersion = 3.2f;
        g_gtw7Standalone = 0;
    }
    // The labels, the firmware version and the gateway flag are globals, so they are reset here to
    // keep one test's settings out of the next.
    ~PlantEntries() override { ResetPlcCoreState(); }

    // Fills one cache slot directly. The number is stored in a byte, so it has to stay within 0 to
    // 255.
    static void Label(int slot, int kind, int number, std::string_view name) {
        LabelCacheEntry& entry = g_labelCache[static_cast<std::size_t>(slot)];
        entry.type = static_cast<std::uint8_t>(kind);
        entry.number = static_cast<std::uint8_t>(number);
        entry.SetName(name);
    }

    // The entry of `block` at `index` as the report gets it, line ends as "\n";
    // the reads it makes are noted.
    std::string Entry(const LogicBlock& block, bool ladder, int language = 1, int index = 7) {
        // Every call uses the same file name, and the tests compare its whole content, so each
        // call has to start the file afresh.
        ReportWriter report(folder / "DOC.TXT", {.width = kLadderWidth});
        EXPECT_TRUE(report.Open());
        const BlockView view{.block = block, .opValue = liveOperands, .resultValue = liveValue};
        // The index is zero-based, so the default of 7 is reported as block 8. The three callbacks
        // capture this fixture and read its fields when they are called, not when the context is
        // built.
        DocEntryContext entry{.report = report,
                              .view = view,
                              .index = index,
                              .ladder = ladder,
                              .language = language,
                              .readPoint =
                                  [this](int kind, int number) {
                                      pointReads.emplace_back(kind, number);
                                      return point;
                                  },
                              .sectionLabelAt =
                                  [this](int at) {
                                      labelReads.push_back(at);
                                      return sectionLabel;
                                  },
                              .walked = walked,
                              .readResultRegister =
                                  [this](int number) {
                                      resultReads.push_back(number);
                                      return result;
                                  }};
        WriteBlockEntry(entry);
        // The report has to be closed before the file is read back, or rows still held by the
        // writer could be absent from the text.
        EXPECT_TRUE(report.Close());
        // Kept so that a test can see which rows went past the ladder width.
        overlong = report.OverlongRows();
        return FileText(folder / "DOC.TXT");
    }

    // Ladder lines, each checked for its 107 columns.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        // Takes only lines that end in a line feed: "a\nb" yields just "a". A drawn entry must
        // therefore finish its last row, or the row count comes out one short.
        for (std::size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        return lines;
    }
    static void ExpectLadderRows(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            EXPECT_EQ(line.size(), kLadderWidth) << line;
    }
    // One border, 105 spaces and one border make the 107 columns of a ladder row.
    static std::string Blank() { return "|" + std::string(105, ' ') + "|"; }
    // A quoted row with `text` over it from `column` on.
    static std::string Over(std::string row, std::size_t column, std::string_view text) {
        // Replaces as many characters as the text has, so the row keeps its width as long as
        // column plus text length stays inside it. A text running past the end would make the row
        // longer.
        return row.replace(column, text.size(), text);
    }

    PointStateGuard points;
    TempFolder folder;
    // Refilled by each Entry call, so it describes the latest report only.
    std::vector<ReportWriter::OverlongRow> overlong;
    // What the entry's own reads answer, and what they asked for.
    std::optional<float> point = 4.0f;
    // Empty stands for a failed register read; the entries then show 0.000.
    std::optional<float> result = 12.5f;
    std::string sectionLabel = "MAIN LOOP";
    // The value the walk has already read for the block's result, in contrast to `point` and
    // `result`, which answer reads the entry makes itself.
    float liveValue = 0;
    // The operands' values as the walk read them, in operand order. All zeros stand for a failed
    // read.
    std::array<float, 4> liveOperands{};
    // Null means that there is no patch report to copy into. When set, it must be cleared before
    // the WalkBlock it points to goes out of scope.
    const WalkBlock* walked = nullptr;
    std::vector<std::pair<int, int>> pointReads;
    std::vector<int> resultReads;
    std::vector<int> labelReads;
};

// --- SUB_CALL ---

TEST_F(PlantEntries, SubCallTextNamesTheCalledBlockTheTagAndTheCondition) {
    // The block operands that matter to a call: p1 nonzero makes it conditional, p3 and p4 are the
    // condition's operand, p5 and p6 the high and low byte of the called block, p7 nonzero inverts
    // the condition and p8 selects the PLC.
    struct Case {
        int p1, p3, p4, p5, p6, p7, p8;
        float firmware;
        std::string text;
    };
    const std::string head = "\nCURR_BLOCK [ 8 ]\nCALL SUB IN BLOCK [ ";
    // The called block is p5 * 256 + p6, shown one-based: 1 and 43 give 299, printed as 300. The
    // PLC tag appears for p8 of 1 to 3 with firmware 3.13 and is left out for 0, for 4, and for 2
    // with firmware 3.12. In the first row p7 is set but p1 is 0, so no condition is printed. An
    // operand of kind 0 prints as NULL, and a kind without a name as question marks.
    const Case cases[] = {
        {0, kObjAI, 4, 0, 4, 1, 0, 3.13f, "TYPE=30  [ SUB_CALL ] " + head + "5 ]         "},
        {1, kObjAI, 4, 1, 0, 0, 2, 3.13f,
         "TYPE=30  [ CONDITIONAL_SUB_CALL ] " + head + "257 ]-->[PLC2]   WHEN [AI-05] >= 1"},
        {2, 0, 0, 1, 43, 3, 2, 3.12f,
         "TYPE=30  [ CONDITIONAL_SUB_CALL ] " + head + "300 ]            WHEN [NULL-01] == 0 **INV"},
        {1, kObjResBit, 9, 0, 9, 0, 4, 3.13f,
         "TYPE=30  [ CONDITIONAL_SUB_CALL ] " + head + "10 ]            WHEN [RES_BIT-10] >= 1"},
        {0, 0, 0, 0, 0, 0, 1, 3.13f, "TYPE=30  [ SUB_CALL ] " + head + "1 ]-->[PLC1]"},
        {0, 0, 0, 0, 0, 0, 3, 3.13f, "TYPE=30  [ SUB_CALL ] " + head + "1 ]-->[PLC3]"},
        {1, 0x13, 4, 0, 0, 0, 0, 3.2f,
         "TYPE=30  [ CONDITIONAL_SUB_CALL ] " + head + "1 ]            WHEN [?\?\?-05] >= 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_firmwareVersion = c.firmware;
        // The log would otherwise still hold the reads of the earlier cases, and the comparison
        // below expects exactly one.
        labelReads.clear();
        EXPECT_EQ(Entry(Block({kTypeSubCall, c.p1, 0, c.p3, c.p4, c.p5, c.p6, c.p7, c.p8}), false), c.text);
        // The called block is read in the text form too.
        EXPECT_EQ(labelReads, std::vector<int>{c.p5 * 256 + c.p6});
    }
}

TEST_F(PlantEntries, SubCallBoxInEveryForm) {
    g_firmwareVersion = 3.13f;
    // The literal is split after \x01 because a hexadecimal escape takes in every hex digit that
    // follows, and C, D, E and F are such digits. The name is nine characters long, which is the
    // width of the field in the box.
    sectionLabel = "AB\x01"
                   "CDEFG\xC9"; // a look-up's control character never reaches the row
    // A conditional call to 1 * 256 + 0, shown as 257, with inverted logic and PLC 2, so every
    // optional part of the box is drawn at once.
    const std::vector<std::string> conditional =
        Lines(Entry(Block({kTypeSubCall, 1, 0, kObjAI, 4, 1, 0, 1, 2}), true));
    // The operand's name runs over two rows with nine characters in each: "OUTSIDE A" and then "IR
    // TEMPER". The rest of the label is not drawn. The control character in the section label has
    // become a space.
    const std::vector<std::string> expected = {
        "|                                   CALLS CONDITIONAL SUBROUTINE                                    "
        "      |",
        "|                                          ***INVERTED LOGIC***                                     "
        "      |",
        "|                                                                   "
        "+----------------------------------+  |",
        Over("|    XXXXXX-XXX                                                     |                        "
             "-->[PLC2] |  |",
             5, "   AI-5     "),
        "+--------] [------------------------------------------------------->> SUBR. INSTR.              = "
        "257  |--+",
        Over("|    0123456789                                                     | [ AB CDEFG\xC9 ]         "
             "           |  |",
             5, "OUTSIDE A "),
        Over("|    0123456789                                                     "
             "+----------------------------------+  |",
             5, "IR TEMPER "),
        Blank(),
        Blank(),
    };
    EXPECT_EQ(conditional, expected);

    // Unconditional: no operand and no inverted-logic line, whatever p3, p4 and p7 hold.
    sectionLabel = std::string(9, ' ');
    // The operand and the inversion are set on purpose although p1 is 0, to show that an
    // unconditional call ignores them.
    const std::vector<std::string> plain =
        Lines(Entry(Block({kTypeSubCall, 0, 0, kObjAI, 4, 0, 6, 1, 0}), true, 0));
    ASSERT_EQ(plain.size(), 9u);
    ExpectLadderRows(plain);
    EXPECT_EQ(plain[0], "|                                           LLAMA SUBRUTINA                         "
                        "                      |");
    EXPECT_EQ(plain[1], Blank());
    EXPECT_EQ(plain[3], "|" + std::string(67, ' ') + "|" + std::string(33, ' ') + " |  |");
    // Without a condition the contact gives way to an unbroken wire. The called block is 0 * 256 +
    // 6, shown as 7 and padded to three digits.
    EXPECT_EQ(plain[4], "+------------------------------------------------------------------>> SUBR. INSTR.  "
                        "            = 007  |--+");
    // A section label of nine spaces still gets its brackets, so the field keeps its nine columns.
    EXPECT_EQ(plain[5].substr(67, 17), " | [ " + std::string(9, ' ') + " ] ");
    EXPECT_EQ(plain[6], plain[2]); // the box's bottom edge

    // Titles by language; any language outside 0..5 is English.
    const std::pair<int, std::string> titles[] = {
        {2, "|                               APPELER SOUS-PROGRAMME CONDITIONNEL "},
        {5, "|                                  ROEPEN VOORDWAARDLIJKE SUBROUTINE "},
        {6, "|                                   CALLS CONDITIONAL SUBROUTINE "},
        {-1, "|                                   CALLS CONDITIONAL SUBROUTINE "},
    };
    // The titles differ in length, so the width of every row is checked for each language, not
    // just the title's start.
    for (const auto& [language, title] : titles) {
        const std::vector<std::string> lines =
            Lines(Entry(Block({kTypeSubCall, 1, 0, 0, 0, 0, 0, 1}), true, language));
        EXPECT_TRUE(lines[0].starts_with(title)) << language;
        ExpectLadderRows(lines);
    }
    // The accented letter is one byte, which lets size() count columns. The literal is split after
    // it because the E that follows would be read as part of the escape.
    EXPECT_EQ(Lines(Entry(Block({kTypeSubCall, 1, 0, 0, 0, 0, 0, 1}), true, 2))[1],
              "|                                          ***LOGIQUE INVERS\xC9"
              "E***                                         |");
}

// 8 * 256 + 255 is 2303, shown as 2304. The fourth digit makes that row 108 columns wide; the
// writer lists it as overlong and still writes it whole, and no other row is affected.
TEST_F(PlantEntries, SubCallPastBlock999WidensOnlyItsRung) {
    const std::vector<std::string> lines = Lines(Entry(Block({kTypeSubCall, 0, 0, 0, 0, 8, 255}), true));
    EXPECT_EQ(labelReads, std::vector<int>{2303});
    ASSERT_EQ(overlong.size(), 1u);
    EXPECT_TRUE(lines[4].ends_with("= 2304  |--+"));
    EXPECT_EQ(lines[4].size(), kLadderWidth + 1);
}

// --- OUT_ASSIGN ---

TEST_F(PlantEntries, OutAssignTextSingleAndDual) {
    // p1 to p8 form two transfers, each a source followed by a destination. The second pair is
    // filled in here although p9 does not carry the mark, to show that it stays out of the text.
    const LogicBlock single = Block({kTypeOutAssign, kObjAI, 4, kObjAO, 0, kObjADF, 9, 0x13, 255, 0});
    const std::string singleText =
        "TYPE=21  [ ASIGNAR_SALIDA ]\nOP1:[ AI-05 ]src  (OUTSIDE AIR TEMPERA) -->  "
        "OP2:[ AO-01 ]dest  (VALVE)";
    // Values other than the mark leave the block a single transfer, nonzero ones included.
    for (int p9 : {0, 126, 128, 255}) {
        LogicBlock b = single;
        b.p9 = p9;
        EXPECT_EQ(Entry(b, false), singleText) << p9;
    }
    LogicBlock dual = single;
    dual.p9 = kDualAssignMark;
    // Language 0 changes the prefixes of inputs and outputs, from AI and AO to EA and SA, while
    // ADF stays. Names are cut to 19 characters. The kind 0x13 has no name here because the block
    // was not unpacked, and its index 255 prints as 256.
    EXPECT_EQ(Entry(dual, false, 0),
              "TYPE=21  [ ASIGNAR_SALIDA ]\nOP1:[ EA-05 ]src  (OUTSIDE AIR TEMPERA)  -->  OP2:[ SA-01 ]dest  "
              "(VALVE)\n"
              "OP3:[ ADF-10 ]src  (SETPOINT)  -->  OP4:[ ?\?\?-256 ]dest  (    )  **second assignment**");

    // Unpacked operands of the gateway's database keep their whole numbers.
    LogicBlock unpacked = Block({kTypeOutAssign, 0x35, 0x10, kObjAO, 0});
    // A packed operand carries the upper part of its number in the high half of the kind byte.
    // 0x35 with 0x10 is kind 5 and number 0x310, which is 784 and prints as ADF-785.
    UnpackBlockOperands(unpacked);
    EXPECT_EQ(Entry(unpacked, false),
              "TYPE=21  [ ASIGNAR_SALIDA ]\nOP1:[ ADF-785 ]src  (    ) -->  OP2:[ AO-01 ]dest  (VALVE)");
}

TEST_F(PlantEntries, OutAssignBoxes) {
    LogicBlock dual =
        Block({kTypeOutAssign, kObjAI, 4, kObjAO, 0, 0x35, 0x10, kObjRemote, 59, kDualAssignMark});
    // Must come before the entry is written: the second source is packed as in the text test and
    // is expected as ADF-785.
    UnpackBlockOperands(dual);
    const std::vector<std::string> lines = Lines(Entry(dual, true, 3));
    // One title, two rows under it, five rows for each of the two transfers and one closing row
    // make 14. A single transfer has one band less, so 9.
    ASSERT_EQ(lines.size(), 14u);
    ExpectLadderRows(lines);
    // The bare template of a band's first row; the expected rows lay the operand cells over its
    // placeholders.
    const std::string nameRow = "|    XXXXXX-XXX                                                             "
                                "             XXXXXX-XXX       |";
    // The second band's template differs from the first by the "# 2" mark, which tells the two
    // transfers apart in the drawing.
    const std::string secondRow = "|    XXXXXX-XXX                           (       # 2        )            "
                                  "               XXXXXX-XXX       |";
    EXPECT_EQ(lines[0], "|                                       AUSG\xC4NGE ZUWEISEN (DOPPEL)               "
                        "                         |");
    EXPECT_EQ(lines[1], Blank());
    EXPECT_EQ(lines[2], Blank());
    EXPECT_EQ(lines[3], Over(Over(nameRow, 5, "   AI-5     "), 89, "   AO-1     "));
    EXPECT_EQ(lines[4],
              "+--------] [-------------------------------------------------------------------------------( "
              "R )----------+");
    EXPECT_EQ(lines[5].substr(5, 10), "OUTSIDE A ");
    EXPECT_EQ(lines[5].substr(89, 10), "VALVE     ");
    // The second band starts five rows after the first. Remote index 59 is shown as RMT-60.
    EXPECT_EQ(lines[8], Over(Over(secondRow, 5, "  ADF-785   "), 89, "   RMT-60   "));
    EXPECT_EQ(lines[12], Blank());
    EXPECT_EQ(lines[13], Blank());

    // Set only after the dual box was checked, where the row under the title had to be blank. With
    // the flag on, that row carries the gateway's title instead.
    g_gtw7Standalone = 1;
    // Language 9 is outside the known range and falls back to English. A p9 of 128 is not the
    // mark, so one transfer is drawn.
    const std::vector<std::string> single =
        Lines(Entry(Block({kTypeOutAssign, kObjAI, 4, kObjAO, 0, 0, 0, 0, 0, 128}), true, 9));
    ASSERT_EQ(single.size(), 9u);
    EXPECT_EQ(single[0], "|                                            ASSIGN OUTPUTS                        "
                         "                       |");
    EXPECT_EQ(single[1], "|                                            GTW7 TRANSFER                         "
                         "                       |");
}

// Tries the four combinations of the two flags in both report forms. The patch report receives
// ladder rows even when the main report is text, and only for the transfers that are flagged.
TEST_F(PlantEntries, OutAssignCopiesTheFlaggedTransfersIntoThePatchReport) {
    const LogicBlock dual =
        Block({kTypeOutAssign, kObjAI, 4, kObjAO, 0, kObjADF, 9, kObjAO, 1, kDualAssignMark});
    struct Case {
        bool first, second;
        std::size_t bands; // copied
    };
    for (const Case c :
         {Case{true, true, 2}, Case{false, true, 1}, Case{true, false, 1}, Case{false, false, 0}})
        for (bool ladder : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.first << c.second << ladder);
            const std::filesystem::path path = folder / "PATCH.TXT";
            {
                ReportWriter patch(path.string());
                ASSERT_TRUE(patch.Open());
                // The walk block holds a pointer to the patch writer, so both have to live until
                // the entry has been written.
                const WalkBlock block{
                    .index = 6, .patchFirst = c.first, .patchSecond = c.second, .patch = &patch};
                walked = &block;
                const std::string report = Entry(dual, ladder);
                // Closed inside the loop so that the file is complete when it is read back below.
                EXPECT_TRUE(patch.Close());
                // The block is a local of this scope, so the pointer is cleared before it is left.
                // It also makes the next Entry call run without a patch report.
                walked = nullptr;
                EXPECT_EQ(report, Entry(dual, ladder)) << "the report is the same without a patch report";
            }
            const std::string copied = FileText(path);
            const std::vector<std::string> rows = Lines(copied);
            // Each copied transfer is one band of five rows, without title or closing rows. With
            // neither flag set the patch file is empty.
            ASSERT_EQ(rows.size(), 5 * c.bands);
            ExpectLadderRows(rows);
            if (c.first) {
                EXPECT_EQ(rows[0].substr(5, 12), "   AI-5     ");
            }
            if (c.second) {
                EXPECT_NE(copied.find("(       # 2        )"), std::string::npos);
            }
            // With only the second transfer flagged, its band comes first in the file, so row 0
            // shows ADF-10 and not AI-5.
            if (c.second && !c.first) {
                EXPECT_EQ(rows[0].substr(5, 12), "  ADF-10    ");
            }
        }
}

// --- AHU_STAGE ---

TEST_F(PlantEntries, AhuStageTextNamesTheParameterRangeOfFive) {
    // The third operand is the first of five consecutive registers: index 9 is printed as the
    // range 10 to 14. The process variable appears twice, in the line under the title and as OP4.
    // The 77 in p9 does not show.
    EXPECT_EQ(Entry(Block({kTypeAhuStage, kObjBI, 0, kObjBO, 1, kObjADF, 9, kObjAI, 4, 77}), false, 0),
              "TYPE=31 [ ETAPA DE CONTROL UMA/UP ]\nVARIABLE PROCESO:[ EA-05 ] \nOP1:[ EB-01 ]\tRUN +\n"
              "OP2:[ SB-02 ] \t\tSALIDA+\nOP3:[ ADF-10..14 ] \tPARAMETROS 5x +\nOP4:[ EA-05 ] \t\tVARIABLE "
              "DE PROCESO");
    // The range is not cut at a byte's limit: index 251 gives 252 to 256.
    EXPECT_NE(Entry(Block({kTypeAhuStage, 0, 0, 0, 0, kObjADF, 251}), false).find("OP3:[ ADF-252..256 ]"),
              std::string::npos);
}

TEST_F(PlantEntries, AhuStageBoxOfEightBands) {
    const std::vector<std::string> lines =
        Lines(Entry(Block({kTypeAhuStage, 0, 0, kObjBO, 1, kObjADF, 251, kObjAI, 4}), true, 2));
    // A title and two blank rows, eight bands of five rows and one closing row make 44. Band b,
    // counted from zero, therefore starts at row 3 + 5 * b, which is where the row numbers below
    // come from.
    ASSERT_EQ(lines.size(), 44u);
    ExpectLadderRows(lines);
    EXPECT_EQ(lines[0], "|                                           \xC9TAPE UTA / UST (CVC)                "
                        "                         |");
    // The first operand is absent, so its placeholder is overwritten with blanks, while the output
    // on the right is filled in as BO-2. The one overlay runs from column 5 to the end of the
    // output's cell.
    EXPECT_EQ(
        lines[3],
        Over("|    XXXXXX-XXX      +----------------------+                                            "
             "XXXXXX-XXX       |",
             5,
             std::string(12, ' ') + "    +----------------------+" + std::string(44, ' ') + "   BO-2     "));
    EXPECT_TRUE(lines[4].starts_with("+--------] [-------->>> RUN          OUTP. >>>"));
    EXPECT_EQ(lines[6].substr(21, 24), "| (ON)   VP >= SP+DIF/2|");
    // Row 8 starts the second band, which belongs to the process variable in p7 and p8.
    EXPECT_EQ(lines[8], Over("|                    | (inver. para calef.) |                                  "
                             "                           |",
                             5, "   AI-5     "));
    EXPECT_TRUE(lines[9].starts_with("+--------] [-------->>> VP ")) << "the wire of an absent operand stays";
    EXPECT_EQ(lines[10].substr(5, 10), "OUTSIDE A ");
    // The six registers 252..257 in order; the shared-timer note spans two bands.
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(lines[13 + 5 * k].substr(5, 12), Format("  ADF-%zu   ", 252 + k)) << k;
    EXPECT_EQ(lines[32], "|                    |  (** shared by       |                                      "
                         "                       |");
    // Row 33 is also the first row of the band of ADF-256, so the comparison starts at column 17,
    // just past that register's cell.
    EXPECT_EQ(lines[33].substr(17), "    |     all stages)      |" + std::string(61, ' ') + "|");
    EXPECT_TRUE(lines[34].starts_with("+--------] [-------->>> TM INTERSTAGES **   |"));
    EXPECT_EQ(lines[40],
              "|" + std::string(20, ' ') + "+----------------------+" + std::string(61, ' ') + "|");
    EXPECT_EQ(lines[42], Blank());
    EXPECT_EQ(lines[43], Blank());
    // A block with nothing but its type still gets a box, and a language of -1 gives the English
    // title.
    EXPECT_EQ(Lines(Entry(Block({kTypeAhuStage}), true, -1))[0],
              "|                                             AHU / RTU STAGE (HVAC)                          "
              "            |");
}

// --- PROP_CONTROL ---

TEST_F(PlantEntries, PropControlTextReadsItsResult) {
    // Two of the operands stand for several registers. Index 9 is the setpoint with the
    // proportional band right after it, ADF-10 and ADF-11. Index 97 starts minimum, maximum and
    // integral, ADF-98 to ADF-100.
    const LogicBlock ao = Block({kTypePropControl, kObjAI, 4, kObjADF, 9, kObjADF, 97, kObjAO, 0, 33});
    point = 21.5f;
    EXPECT_EQ(Entry(ao, false),
              "TYPE=22 [ CONTROL_PROPORCIONAL ]\nResultado [ AO-1 ] = 21.500 (VALVE) \n"
              "OP1: VP=[ AI-05 ] (OUTSIDE AIR TEMPERA) \nOP2: SP=[ ADF-10 ] (SETPOINT) \n     BP=[ ADF-11 ] "
              "(    ) \n"
              "OP3: MIN=[ ADF-98 ]  (    ) \n     MAX=[ ADF-99 ]  (    ) \n     INT=[ ADF-100 ]  (    ) \n"
              "OP4: cont.Prop=[ AO-01 ]  (VALVE)");
    // The output is read once, by its zero-based index, and the register callback is left alone.
    EXPECT_EQ(pointReads, (std::vector<std::pair<int, int>>{{kObjAO, 0}}));
    EXPECT_TRUE(resultReads.empty());
    // The result's own kind word stays; the operand line names it by language.
    const std::string spanish = Entry(ao, false, 0);
    EXPECT_NE(spanish.find("Resultado [ AO-1 ]"), std::string::npos);
    EXPECT_NE(spanish.find("OP4: cont.Prop=[ SA-01 ]"), std::string::npos);

    // A RES_FLT result goes by the register rule; a failed read shows 0.
    LogicBlock resFlt = ao;
    // Switching the result's kind changes the path of the read: the value now comes from `result`,
    // 12.5, and not from the 21.5 in `point`.
    resFlt.p7 = kObjResFlt;
    resFlt.p8 = 4;
    pointReads.clear();
    EXPECT_NE(Entry(resFlt, false).find("Resultado [ RES_FLT-5 ] = 12.500 (    ) \n"), std::string::npos);
    EXPECT_EQ(resultReads, std::vector<int>{4});
    EXPECT_TRUE(pointReads.empty());
    // From here on the register read fails; the entry still prints its line, with 0.
    result.reset();
    EXPECT_NE(Entry(resFlt, false).find("Resultado [ RES_FLT-5 ] = 0.000 "), std::string::npos);

    // Any other result: the error line alone, nothing read.
    for (int kind : {static_cast<int>(kObjADF), 0, 0x13}) {
        // An ADF result, an absent one and a kind without a name are all refused in the same way.
        // The logs are cleared for each, so that an earlier read cannot hide or fake one.
        LogicBlock other = ao;
        other.p7 = kind;
        pointReads.clear();
        resultReads.clear();
        EXPECT_EQ(Entry(other, false), "TYPE=22 [ CONTROL_PROPORCIONAL ], error en OP4:");
        EXPECT_TRUE(pointReads.empty() && resultReads.empty());
    }
}

TEST_F(PlantEntries, PropControlBoxReadsNothing) {
    // The result is an ADF register here, which the text form answers with its error line. The box
    // accepts it and draws ADF-1.
    const std::vector<std::string> lines =
        Lines(Entry(Block({kTypePropControl, kObjAI, 4, kObjADF, 9, kObjADF, 97, kObjADF, 0}), true, 4));
    EXPECT_TRUE(pointReads.empty() && resultReads.empty());
    // Three rows at the top, six bands of five and a closing row make 34.
    ASSERT_EQ(lines.size(), 34u);
    ExpectLadderRows(lines);
    EXPECT_EQ(lines[0], "|                                       CONTROLLO PROPORZIONALE                     "
                        "                      |");
    EXPECT_EQ(lines[3].substr(89, 12), "  ADF-1     "); // whatever its kind, R is drawn
    EXPECT_TRUE(lines[4].starts_with("+--------] [-------->>> VP               R >>>"));
    EXPECT_EQ(lines[7].substr(21, 24), "| R = (VP-SP)/BP*100   |");
    // The first rows of bands two to six, five rows apart: setpoint, proportional band, minimum,
    // maximum and integral.
    const std::pair<std::size_t, const char*> cells[] = {{8, "  ADF-10    "},
                                                         {13, "  ADF-11    "},
                                                         {18, "  ADF-98    "},
                                                         {23, "  ADF-99    "},
                                                         {28, "  ADF-100   "}};
    for (const auto& [line, cell] : cells)
        EXPECT_EQ(lines[line].substr(5, 12), cell) << line;
    EXPECT_TRUE(lines[29].starts_with("+--------] [-------->>> INT "));
    EXPECT_EQ(lines[30].substr(21, 24), "+----------------------+");
    EXPECT_EQ(lines[33], Blank());
}

// --- TOTALIZER ---

TEST_F(PlantEntries, TotalizerModeAndChangeTexts) {
    // Modes 1 to 60 are matched to the next period that is long enough: 7 and 10 both give 10
    // minutes, 11 already gives 15 and 31 gives 60. Above 60 only 254 has a meaning, and its
    // neighbours 253 and 255 show the configuration error. The texts are all padded to 30 columns.
    // One literal is split because the letter after the escape is a hex digit.
    const std::pair<int, std::string> modes[] = {
        {0, "Totalizador acumulador        "},
        {1, "Periodo: unidades / 1_minuto  "},
        {2, "Periodo: unidades / 5_minutos "},
        {7, "Periodo: unidades / 10_minutos"},
        {10, "Periodo: unidades / 10_minutos"},
        {11, "Periodo: unidades / 15_minutos"},
        {30, "Periodo: unidades / 30_minutos"},
        {31, "Periodo: unidades / 60 minutos"},
        {60, "Periodo: unidades / 60 minutos"},
        {61, "Totalizador(ERROR DE CONFIG.) "},
        {253, "Totalizador(ERROR DE CONFIG.) "},
        {254, "Totalizador energ\xED"
              "a c./10 min."},
        {255, "Totalizador(ERROR DE CONFIG.) "},
    };
    for (const auto& [mode, text] : modes)
        EXPECT_NE(Entry(Block({kTypeTotalizer, 0, 0, mode}), false).find("\nOP2: Tipo=[ " + text + " ] \n"),
                  std::string::npos)
            << mode;
    // 0 counts falling edges and 1 rising ones; 2 and the out-of-range 9 both count either edge.
    // Each text is five characters wide so that the box row it goes into keeps its width.
    const std::pair<int, std::string> changes[] = {
        {0, "1>0  "}, {1, "0>1  "}, {2, "0 \xF3 1"}, {9, "0 \xF3 1"}};
    for (const auto& [change, text] : changes) {
        EXPECT_TRUE(Entry(Block({kTypeTotalizer, 0, 0, 0, change}), false)
                        .starts_with("TYPE=23 [ TOTALIZADOR, DETECTA CAMBIOS" + text + " ] \n"))
            << change;
        // The box takes the same change text as the text form, so both are checked from one table.
        EXPECT_NE(
            Entry(Block({kTypeTotalizer, 0, 0, 0, change}), true).find("|  Chg.   = " + text + "      |"),
            std::string::npos);
    }

    // The loops above made reads of their own, and the check below expects only the one for index
    // 0.
    resultReads.clear();
    // p3 is the mode and p4 the change, so neither is printed as a point. The result register
    // comes from p9, where 0 means RES_FLT-1.
    EXPECT_EQ(Entry(Block({kTypeTotalizer, kObjBI, 0, 7, 2, kObjADF, 9, 0, 0, 0}), false),
              "TYPE=23 [ TOTALIZADOR, DETECTA CAMBIOS0 \xF3 1 ] \nResultado [ RES_FLT-1 ] = 12.500 (    ) \n"
              "OP1: Entrada=[ BI-01 ] (    ) \nOP2: Tipo=[ Periodo: unidades / 10_minutos ] \n"
              "OP3: Per.ant=[ ADF-10 ] (SETPOINT) \nOP4: Almacenar en EEPROM=[ NULL-01 ] (    )");
    EXPECT_EQ(resultReads, std::vector<int>{0});
    // A failed register read prints as 0.000 and does not drop the line.
    result.reset();
    EXPECT_NE(Entry(Block({kTypeTotalizer}), false).find("= 0.000 "), std::string::npos);
}

TEST_F(PlantEntries, TotalizerBandsByMode) {
    struct Case {
        int mode;
        std::size_t lines;
        bool note, lastPeriod, samples, eeprom;
    };
    // A plain totalizer box has 14 rows. The EEPROM note adds one, giving 15 for mode 0, and mode
    // 254 adds a band of five for its samples on top of the note, giving 20. The period modes 1
    // and 60 draw the last period and no EEPROM output; the modes in error draw the EEPROM output
    // without the note.
    const Case cases[] = {
        {0, 15, true, false, false, true},   {1, 14, false, true, false, false},
        {60, 14, false, true, false, false}, {254, 20, true, false, true, true},
        {61, 14, false, false, false, true}, {255, 14, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        resultReads.clear();
        const std::string text =
            Entry(Block({kTypeTotalizer, kObjBI, 0, c.mode, 1, kObjADF, 9, kObjADB, 0, 4}), true, 3);
        // Exactly one read, of the register named by p9.
        EXPECT_EQ(resultReads, std::vector<int>{4}) << "read in the box form too";
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), c.lines);
        ExpectLadderRows(lines);
        EXPECT_EQ(lines[0], "|                                              SUMENZ\xC4HLER                   "
                            "                             |");
        EXPECT_EQ(lines[1].substr(0, 40), "|" + std::string(39, ' '));
        EXPECT_EQ(text.find("(      + EEPROM          )") != std::string::npos, c.note);
        EXPECT_EQ(text.find("LAST PERIOD >>>") != std::string::npos, c.lastPeriod);
        EXPECT_EQ(text.find("SAMPLES 10 MIN. >>>") != std::string::npos, c.samples);
        EXPECT_EQ(text.find("EEPROM >>>") != std::string::npos, c.eeprom);
        // Mode 254 shows its ten-minute sum in place of the change text, so these two checks are
        // each other's opposite.
        EXPECT_EQ(text.find("SUM. 10 min.") != std::string::npos, c.mode == 254);
        EXPECT_EQ(text.find("Chg.   = 0>1  ") != std::string::npos, c.mode != 254);
        EXPECT_NE(text.find("RES_FLT-5   "), std::string::npos);
        // p5 and p6 are drawn as the register of the last period or of the samples, so ADF-10 is
        // demanded only in modes that have one of these outputs.
        if (c.lastPeriod || c.samples) {
            EXPECT_NE(text.find("  ADF-10    "), std::string::npos);
        }
        // p7 and p8 name the EEPROM register, which is demanded only where that output is drawn.
        if (c.eeprom) {
            EXPECT_NE(text.find("  ADB-1     "), std::string::npos);
        }
    }
}

// --- MINIMUM, MAXIMUM, AVERAGE ---

TEST_F(PlantEntries, MinMaxAverageTextWithTheWalksResultValue) {
    liveValue = 21.5f;
    // The value after the register comes from the walk's live value, and p9 of 2 selects
    // RES_FLT-3. Absent inputs keep their lines and print as NULL-01.
    EXPECT_EQ(Entry(Block({kTypeMinimum, kObjAI, 4, 0, 0, 0, 0, 0, 0, 2}), false),
              "TYPE=24 [ MINIMO ]\nRES_FLT:[ 3 ] = 21.500 (    ) \nOP1:[ AI-05 ] (OUTSIDE AIR TEMPERA) \n"
              "OP2:[ NULL-01 ] (    ) \nOP3:[ NULL-01 ] (    ) \nOP4:[ NULL-01 ] (    ) ");
    liveValue = -3.25f;
    EXPECT_TRUE(
        Entry(Block({kTypeMaximum}), false).starts_with("TYPE=25 [ MAXIMO ]\nRES_FLT:[ 1 ] = -3.250 "));
    EXPECT_TRUE(Entry(Block({kTypeAverage, kObjAI, 4}), false, 0)
                    .starts_with("TYPE=26 [ PROMEDIO ]\nRES_FLT:[ 1 ] = -3.250 (    ) \nOP1:[ EA-05 ]"));
    // Covers the three entries above together, as neither log was cleared in between.
    EXPECT_TRUE(pointReads.empty() && resultReads.empty());
}

TEST_F(PlantEntries, MinMaxAverageBoxOneForAllThree) {
    struct Case {
        int type, language;
        std::string title, formula;
    };
    // Only averages have a title that changes with the language among these cases; languages 6 and
    // -1 both give English.
    const Case cases[] = {
        {kTypeMinimum, 0, "|                                                MIN. ", "R = MIN(A,B,C,D)"},
        {kTypeMaximum, 3, "|                                                MAX. ", "R = MAX(A,B,C,D)"},
        {kTypeAverage, 0, "|                                              PROMEDIO ", "R = AVG(A,B,C,D)"},
        {kTypeAverage, 3, "|                                              DURCHSCHNITT ", "R = AVG(A,B,C,D)"},
        {kTypeAverage, 6, "|                                              AVERAGE ", "R = AVG(A,B,C,D)"},
        {kTypeAverage, -1, "|                                              AVERAGE ", "R = AVG(A,B,C,D)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Inputs absent but C: their wires go, A's stays whole.
        const std::vector<std::string> lines =
            Lines(Entry(Block({c.type, 0, 0, 0, 0, kObjADF, 9, 0, 0, 254}), true, c.language));
        // Unlike the taller boxes, there is one blank row under the title and not two, so the
        // bands of the four inputs start at rows 2, 7, 12 and 17, and a closing row makes 23.
        ASSERT_EQ(lines.size(), 23u);
        ExpectLadderRows(lines);
        EXPECT_TRUE(lines[0].starts_with(c.title));
        EXPECT_EQ(lines[1], Blank());
        // The result shares the first band with input A. Index 254 is RES_FLT-255.
        EXPECT_EQ(lines[2].substr(89, 12), "RES_FLT-255 ");
        EXPECT_TRUE(lines[3].starts_with("+--------] [-------->>> A                R >>>"));
        EXPECT_EQ(lines[6].substr(21, 24), "|   " + c.formula + "   |");
        // For an absent B or D the wire up to the box is blanked, but the rail at the left edge
        // and the input's name stay.
        EXPECT_EQ(lines[8].substr(0, 25), "+" + std::string(19, ' ') + ">>> B");
        EXPECT_EQ(lines[12].substr(5, 12), "  ADF-10    ");
        EXPECT_EQ(lines[13].substr(0, 25), "+--------] [-------->>> C");
        EXPECT_EQ(lines[18].substr(0, 25), "+" + std::string(19, ' ') + ">>> D");
        EXPECT_EQ(lines[19].substr(21, 24), "+----------------------+");
        EXPECT_EQ(lines[21], Blank());
        EXPECT_EQ(lines[22], Blank());
    }
}

// --- ALTER_PARALL ---

TEST_F(PlantEntries, AlterParallTextShowsItsOptions) {
    EXPECT_EQ(
        Entry(Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 19, kObjAI, 4, 0x15}), false),
        "TIPO=27 [ ALTERNADO+SIMULTANEO ]\nDir.altern.:[ARRIBA] \tretroal.:[SI] \thabil.ext.[NO] "
        "\tvar.proc[ANALOGO]\nOP1:[ BI-01 ] (    ) 1a entrada *(opcionales)\nOP2:[ BO-01 ] (    ) 1a salida\n"
        "OP3:[ ADF-20 ] (    ) Indice a puntos de ajuste\nOP4:[ AI-05 ] (OUTSIDE AIR TEMPERA) Variable de "
        "proceso");
    EXPECT_TRUE(
        Entry(Block({kTypeAlterParall, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A}), false)
            .starts_with("TIPO=27 [ ALTERNADO ]\nDir.altern.:[ABAJO] \tretroal.:[NO] \thabil.ext.[SI] "
                         "\tvar.proc[BINARIO]\n"));
    EXPECT_TRUE(pointReads.empty()) << "the stage count is read for the box only";
}

TEST_F(PlantEntries, AlterParallBoxDrawsTheStagesItReads) {
    // Not a number fails every ordinary comparison, so it is checked apart from the cases below;
    // it counts as two stages.
    EXPECT_EQ(AlterStageCount(std::numeric_limits<float>::quiet_NaN()), 2);
    struct Case {
        std::optional<float> registerValue;
        int outputs;
    };
    // The register value is cut to a whole number and held within 2 to 8: 3.9 gives 3, 12 gives 8,
    // and 0.5 or -4 gives 2. A value as large as 1e9 must be limited before it is used as a count.
    // A failed read, the empty last case, also gives 2.
    const Case cases[] = {{2.0f, 2}, {3.9f, 3}, {8.0f, 8},  {12.0f, 8},
                          {1e9f, 8}, {0.5f, 2}, {-4.0f, 2}, {{}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registerValue.value_or(-1));
        point = c.registerValue;
        pointReads.clear();
        const std::string text =
            Entry(Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 19, kObjAI, 4, 0x01}), true);
        // The third operand points to the register holding the stage count, and it is read once
        // per box.
        EXPECT_EQ(pointReads, (std::vector<std::pair<int, int>>{{kObjADF, 19}}));
        const std::vector<std::string> lines = Lines(text);
        // The height does not depend on the number of outputs: four rows on top, eight bands of
        // five and three closing rows make 47.
        ASSERT_EQ(lines.size(), 47u);
        ExpectLadderRows(lines);
        int outputs = 0;
        // Moves one character past the start of each match, so every output coil is counted once.
        for (std::size_t at = 0; (at = text.find("( R )", at)) != std::string::npos; ++at)
            ++outputs;
        EXPECT_EQ(outputs, c.outputs);
        // The outputs are consecutive points from the second operand on, so stage k is BO-k here.
        // Names past the stage count must be absent.
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(text.find(Format("   BO-%d     ", k)) != std::string::npos, k <= c.outputs) << k;
    }
    point = 4.0f;
    // Checks the left-hand cells against their bands, which start at row 4 and follow five rows
    // apart. The title is translated, while the option row below it stays as it is in any case
    // checked here.
    const std::vector<std::string> lines =
        Lines(Entry(Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 19, kObjAI, 4, 0x15}), true, 2));
    EXPECT_EQ(lines[0], "|                                         ALTERNATIF ET SIMULTAN\xC9"
                        "E                                        |");
    EXPECT_EQ(lines[1], "|          TYPE[ALT.+SIM.]  DIRECC.[UP    ]  FEEDBACK  [YES]  EXTER.ENA.[NO ]  "
                        "PROC.VAR.[ANALOG.]         |");
    EXPECT_EQ(lines[4].substr(5, 12), "  ADF-20    ");
    EXPECT_TRUE(lines[5].starts_with("+--------] [-------->>> # STAGES        S1 >>>"));
    EXPECT_TRUE(lines[15].starts_with("+--------] [-------->>> TM-SIG.ET       S3 >>>"));
    EXPECT_TRUE(lines[30].starts_with("+--------] [-------->>> PB                  |"));
    EXPECT_EQ(lines[34].substr(5, 12), "   AI-5     "); // the process variable in row 7
    // The eighth band has no input on its left side and, with four stages, no output on its right.
    EXPECT_EQ(lines[39], "|                    |                      |" + std::string(61, ' ') + "|");
}

TEST_F(PlantEntries, AlterParallFeedbackAndEnableRowsPerStage) {
    // 0x0C sets both the feedback and the external enable option. The stage count is the fixture's
    // default answer, 4.
    const LogicBlock block = Block({kTypeAlterParall, kObjBI, 9, kObjBO, 0, kObjADF, 19, kObjAI, 4, 0x0C});
    std::vector<std::string> lines = Lines(Entry(block, true));
    // Four feedback rows and four enable rows, each a band of five, add 40 to the 47 rows of the
    // fixed box.
    ASSERT_EQ(lines.size(), 47u + 40u);
    ExpectLadderRows(lines);
    for (int stage = 1; stage <= 4; ++stage) {
        // The added bands begin at row 44, after the eight fixed ones. All feedback inputs come
        // first and the enables follow 4 * 5 = 20 rows later. The inputs are consecutive from
        // BI-10, so feedback takes BI-10 to BI-13 and the enables BI-14 to BI-17.
        const std::size_t feedback = 44 + 5 * static_cast<std::size_t>(stage - 1);
        EXPECT_EQ(lines[feedback].substr(5, 12), Format("   BI-%d    ", 9 + stage)) << stage;
        EXPECT_TRUE(lines[feedback + 1].starts_with(Format("+--------] [-------->>> FB-%d ", stage)));
        EXPECT_EQ(lines[feedback + 20].substr(5, 12), Format("   BI-%d    ", 13 + stage)) << stage;
        EXPECT_TRUE(lines[feedback + 21].starts_with(Format("+--------] [-------->>> EN-%d ", stage)));
    }
    // The bottom edge moves down with the added bands, from row 44 to row 84.
    EXPECT_EQ(lines[84],
              "|" + std::string(20, ' ') + "+----------------------+" + std::string(61, ' ') + "|");
    // A failed read draws the fixed rows only.
    point.reset();
    // The outputs fall back to two stages when the read fails, but no feedback or enable band is
    // drawn on the strength of that guess.
    lines = Lines(Entry(block, true));
    EXPECT_EQ(lines.size(), 47u);
}

// --- HOUR_METER ---

TEST_F(PlantEntries, HourMeterSplitsTheHoursRun) {
    // Fractions are cut, not rounded: 0.0002 hours is 0.72 seconds and gives 0. The others split
    // evenly, such as 2.75 into 2 hours and 45 minutes.
    const std::pair<float, std::array<int, 3>> cases[] = {{1.5f, {1, 30, 0}},
                                                          {0.0002f, {0, 0, 0}},
                                                          {2.75f, {2, 45, 0}},
                                                          {10.0f, {10, 0, 0}},
                                                          {0.25f, {0, 15, 0}}};
    for (const auto& [hours, hms] : cases) {
        const HoursMinutesSeconds run = SplitHours(hours);
        EXPECT_EQ((std::array<int, 3>{run.hours, run.minutes, run.seconds}), hms) << hours;
    }

    // The first value is the state of the control input, the second the hours from the ADF
    // register. The result line shows the second one, as liveValue is left at 0 in this test.
    liveOperands = {1.0f, 1.5f};
    const LogicBlock block = Block({kTypeHourMeter, kObjBI, 0, kObjADF, 9, 0, 0, 0, 0, 2});
    EXPECT_EQ(Entry(block, false),
              "TYPE=28 [ HOROMETRO ]\nRES_FLT:[ 3 ] = 1.5000 (    ) (1:30:00)  Horas de operaci\xF3n\n"
              "OP1:[ BI-01 ] = [1] (    ) Fuente de control del hor\xF3metro.\n"
              "OP2:[ ADF-10 ] (SETPOINT) ADF que lleva cuenta de horas de operaci\xF3n.");
    liveOperands = {}; // the live read failed
    EXPECT_NE(Entry(block, false).find("= 0.0000 (    ) (0:00:00)"), std::string::npos);

    const std::vector<std::string> lines = Lines(Entry(block, true, 2));
    // A title, a blank row, two bands of five and a closing row make 13. The second band holds the
    // ADF register on the right, as the EEPROM output.
    ASSERT_EQ(lines.size(), 13u);
    ExpectLadderRows(lines);
    EXPECT_EQ(lines[0], "|                                          COMPTEUR D\xB4HEURES                     "
                        "                         |");
    EXPECT_EQ(lines[2].substr(89, 12), "RES_FLT-3   ");
    EXPECT_TRUE(lines[3].starts_with("+--------] [-------->>> CNT             HR >>>"));
    EXPECT_EQ(lines[7].substr(89, 12), "  ADF-10    ");
    EXPECT_EQ(lines[8], "|                    |              EEPROM "
                        ">>>---------------------------------------------( EE )---------+");
    EXPECT_EQ(lines[9].substr(89, 10), "SETPOINT  ");
    EXPECT_EQ(lines[12], Blank());
}

// --- SECTIO_LABEL ---

TEST_F(PlantEntries, SectionLabelBlanksWhatIsBelowABlank) {
    // The name is stored in the operand fields, one character in each from p1 on, so overwriting
    // p1 and p4 damages its first and fourth letters.
    LogicBlock label = Block({kTypeSectionLabel});
    SetSectionLabelName(label, "PUMPS");
    label.p1 = 0x0A; // a line end stored as the first character
    label.p4 = 0xFF; // the fourth reads 0
    // A copy to compare with afterwards, since the entry has to blank the characters without
    // writing to the block it was given.
    const LogicBlock stored = label;
    // "PUMPS" loses both letters P to blanks and is filled up to nine characters. Without the
    // blanking, the stored line end would break the row in two.
    EXPECT_EQ(Entry(label, false), "TYPE=29 [ ETIQUETA SEPARADORA ]\n[ UM S    ]\n");
    const std::vector<std::string> lines = Lines(Entry(label, true, 1));
    ASSERT_EQ(lines.size(), 11u);
    ExpectLadderRows(lines);
    EXPECT_EQ(lines[0], "|                                    SECTION DIVIDER LABEL                          "
                        "                      |");
    // The name sits in the middle row of the eleven, and its fixed nine columns keep the divider
    // at the ladder width.
    EXPECT_EQ(lines[5],
              "+" + std::string(40, '=') + "+      " + " UM S    " + "     +" + std::string(43, '=') + "+");
    EXPECT_EQ(label, stored) << "the block stays as read";
}

} // namespace
