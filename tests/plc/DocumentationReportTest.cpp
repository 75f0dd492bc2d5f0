// The fixed pieces of the documentation report: file names, the start in both
// forms, block headings, the rows of blocks without an instruction entry, and
// the closing sections with their summary, counts, totals and verdict.

#include <gtest/gtest.h>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "plc/DocumentationReport.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// Renders pieces of the documentation report through a real ReportWriter into a temporary file and
// compares the text read back with quoted output. The fixture's Written runs a callback against a
// fresh report and leaves the rows found too wide in `overlong`, so that list belongs to the
// latest call. The first tests quote file names, the start, the rows of blocks without an
// instruction entry, and the closing sections. The last test sends all 256 type bytes through
// WriteBlockEntry and measures each ladder row against kLadderWidth or the exceptions in
// kOtherRowWidths. The cross-reference table is global, so references recorded within a test add
// up from one report to the next.
class DocumentationPieces : public testing::Test {
protected:
    // Runs after the members are built, so the point guard is in place before the global table is
    // reset. Without the reset, references left by another test would show in the totals the
    // closing sections print.
    DocumentationPieces() {
        ResetCrossReferences(g_crossRefTable, 1, false, false);
        UseEmptyLoadedLabels(); // the instruction entries' cells look labels up
    }

    // What `write` puts in a report, line ends as "\n"; rows wider than a ladder row noted.
    std::string Written(const std::function<void(ReportWriter&)>& write) {
        {
            // The writer lives in an inner block so that it is closed and destroyed before the
            // file is read back. Its list of overlong rows has to be copied out before that, since
            // it goes with the writer.
            ReportWriter report(folder / "DOC.TXT", {.width = kLadderWidth});
            EXPECT_TRUE(report.Open());
            write(report);
            EXPECT_TRUE(report.Close());
            overlong = report.OverlongRows();
        }
        return FileText(folder / "DOC.TXT");
    }

    // Declared first, so it is built before the folder and the constructor's body and destroyed
    // after everything else in the fixture.
    PointStateGuard points;
    TempFolder folder;
    // Replaced, not extended, by each call of Written; check it before rendering the next report.
    std::vector<ReportWriter::OverlongRow> overlong;
};

// The PLC index counts from 0 and the name from 1, so index 1 gives the 2 in LOGIC_BLOCKS2 and
// index 0 gives no number. With the gateway flag only index 1 of these three gets a suffix;
// indexes 0 and 2 share one name.
TEST_F(DocumentationPieces, ReportNamesByPlcAndGateway) {
    EXPECT_STREQ(DocumentationReportName(0, false), "LOGIC_BLOCKS.TXT");
    EXPECT_STREQ(DocumentationReportName(1, false), "LOGIC_BLOCKS2.TXT");
    EXPECT_STREQ(DocumentationReportName(2, false), "LOGIC_BLOCKS3.TXT");
    EXPECT_STREQ(DocumentationReportName(1, true), "LOGIC_BLOCKS_GTW7-2.TXT");
    EXPECT_STREQ(DocumentationReportName(2, true), "LOGIC_BLOCKS_GTW7.TXT");
    EXPECT_STREQ(DocumentationReportName(0, true), "LOGIC_BLOCKS_GTW7.TXT");
}

TEST_F(DocumentationPieces, TheStartInTextFormAndTheBanner) {
    EXPECT_EQ(Written([](ReportWriter& r) { WriteReportStart(r, {.ladder = false, .language = 7}); }),
              "[PLC START]\n\n");
    EXPECT_EQ(Written([](ReportWriter& r) {
                  WriteReportStart(r, {.ladder = false, .language = 0, .dualCore = true});
              }),
              "[INICIO PLC CON DOBLE NUCLEO]\n\n");

    // The ladder field is left at its default, which gives the boxed banner rather than the
    // one-line text start quoted above.
    ReportStart start{.language = 1,
                      .plc = 2,
                      .gtw7Database = true,
                      .dualCore = true,
                      .expandedPoints = true,
                      .day = 5,
                      .month = 3,
                      .year = 2026,
                      .hour = 7,
                      .minute = 8,
                      .second = 9,
                      .identityText = "TQ8",
                      .identityCode = "42",
                      .versionMajor = 4,
                      .versionMinor = 7};
    // The path is cut to fit the banner: a 12-column margin, 93 characters of path and a closing
    // blank and bar make 107. So 200 characters take three rows of 93, 93 and 14, and distinct
    // letters show where each cut falls.
    start.projectFolder =
        std::string(93, 'a') + std::string(93, 'b') + std::string(14, 'c'); // 200 characters
    const std::string banner = Written([&](ReportWriter& r) { WriteReportStart(r, start); });
    // Every row is a ladder row but the version line, which is as wide as its texts.
    ASSERT_EQ(overlong.size(), 0u);
    // PLC index 2 is shown as PLC-3. Day, month and time are padded to two digits, as is the minor
    // version below, where 4 and 7 become 4.07.
    EXPECT_NE(banner.find("| PLC-3:    05/03/2026        07:08:09 hrs. "), std::string::npos);
    EXPECT_NE(banner.find("| Ver.      [TQ8]   ID: [42]  TQ8-WIN: 4.07 "), std::string::npos);
    EXPECT_NE(banner.find("|            32k NVRAM OK"), std::string::npos);
    EXPECT_NE(banner.find("|            Dual Core OK"), std::string::npos);
    EXPECT_NE(banner.find("<   GTW7 PLC   >"), std::string::npos);
    EXPECT_NE(banner.find("| Pgm.      " + std::string(93, 'a') + " |\n|           " + std::string(93, 'b') +
                          " |\n|           " + std::string(14, 'c') + " "),
              std::string::npos);
    EXPECT_NE(banner.find("[  START  ]"), std::string::npos);
    // The banner closes with an empty row: two bars around 105 blanks, again 107 columns.
    EXPECT_TRUE(banner.ends_with("|\n|" + std::string(105, ' ') + "|\n"));
}

TEST_F(DocumentationPieces, RowsOfBlocksWithoutAnInstructionEntry) {
    // Text records do not end their own line; the next heading begins with the line end. Headings
    // print the zero-based index plus one, so 4 becomes BLOCK 5. In the expected text the literal
    // is split after \xFA because the letter a that follows is a hex digit and would be taken into
    // the escape.
    EXPECT_EQ(
        Written([](ReportWriter& r) {
            WriteBlockHeading(r, false, 4);
            // A disabled block prints its type byte in hexadecimal, 0x85 as 85, while the unknown
            // type further down is printed in decimal.
            WriteDisabledBlock(r, false, 3, 0x85);
            WriteBlockHeading(r, false, 5);
            WriteNullEntry(r, false);
            WriteBlockHeading(r, false, 6);
            WriteProgramEndEntry(r, false, 1, true);
            WriteBlockHeading(r, false, 7);
            WriteUnknownEntry(r, false, 1, 60);
            WriteBlockHeading(r, false, 8);
            WriteBlockReadError(r, 1);
            WriteCancelLine(r);
        }),
        "\n===============================================================\n[BLOCK  5]\n\nTYPE=85 hex "
        "[DISABLED     ]"
        "\n===============================================================\n[BLOCK  6]\n\nTYPE=0  [ NULL ]"
        "\n===============================================================\n[BLOCK  7]\n\n"
        "TYPE=255 [ ULTIMO_BLOQUE ] (programa contin\xFA"
        "a)"
        "\n===============================================================\n[BLOCK  8]\n\nTYPE=60 [ "
        "DESCONOCIDO ]"
        "\n===============================================================\n[BLOCK  9]\n\n"
        "Error reading from device\n\n *** CANCEL SEARCH ***\n");

    // In ladder form every row is 107 columns, in every language.
    for (int language : {0, 1, 2, 3, 4, 5, 7, -1}) {
        SCOPED_TRACE(language);
        const std::string rows = Written([language](ReportWriter& r) {
            WriteBlockHeading(r, true, 0);
            WriteDisabledBlock(r, true, language, 0x85);
            WriteNullEntry(r, true);
            WriteProgramEndEntry(r, true, language, true);
            WriteProgramEndEntry(r, true, language, false);
            WriteUnknownEntry(r, true, language, 60);
            WriteBlockEnd(r, true);
        });
        EXPECT_TRUE(overlong.empty());
        // OverlongRows reports only rows that are too wide, so this loop measures each row exactly
        // and also catches short ones. A last row without a line end would not be measured, but it
        // would be missing from the count of 23.
        std::size_t lines = 0, from = 0;
        for (std::size_t at; (at = rows.find('\n', from)) != std::string::npos; from = at + 1, ++lines)
            EXPECT_EQ(at - from, kLadderWidth) << rows.substr(from, at - from);
        // The same 23 rows are expected for each language, so a translation may change a row's
        // words but not add or drop a row.
        EXPECT_EQ(lines, 23u);
    }
    // The ladder heading also counts from one, padded to three digits: index 41 gives 042. The
    // unknown type 60 is padded the same way to 060, while the disabled one stays in hexadecimal.
    const std::string english = Written([](ReportWriter& r) {
        WriteBlockHeading(r, true, 41);
        WriteDisabledBlock(r, true, 1, 0x85);
        WriteUnknownEntry(r, true, 1, 60);
    });
    EXPECT_NE(english.find("<INSTR#-042>"), std::string::npos);
    EXPECT_NE(english.find("TYPE= 85 hex [DISABLED     ]"), std::string::npos);
    EXPECT_NE(english.find("TYPE=060 [ UKNOWN      ]"), std::string::npos);
}

TEST_F(DocumentationPieces, ClosingSummaryCountsTotalsAndVerdict) {
    std::array<int, 256> types{};
    // Null blocks count as free. With last index 119 there are 120 blocks, less 15 null ones,
    // which leaves 105 used; 105 of 400 is 26.25%, so 73.75% is available.
    types[0] = 15;
    types[2] = 100;
    BlockCache cache;
    // Renders the closing sections and returns their text with the verdict that
    // WriteClosingSections gave. The calls share the global reference table, so the order of the
    // cases below matters: what one records is still there for the next.
    const auto close = [&](const ClosingCounts& counts, const ClosingOptions& options = {}) {
        bool found = false;
        const std::string text = Written([&](ReportWriter& r) {
            found = WriteClosingSections(r, counts, options, g_crossRefTable, cache, nullptr);
        });
        return std::pair{text, found};
    };

    const auto [clean, cleanFound] = close({.lastIndex = 119, .typeCount = &types});
    EXPECT_FALSE(cleanFound);
    EXPECT_TRUE(clean.starts_with("\n[FIN]\n\n\n" + std::string(104, '=') +
                                  "\n     Resume: 105 instructions used from 400,  73.75% available\n"));
    EXPECT_NE(
        clean.find(
            "TYPE              # Count\n------------  ------------------\nTYP_NULL           15 (FREE)\n"
            "TYP_IL_GR           0\nTYP_AND           100\n"),
        std::string::npos);
    EXPECT_NE(clean.find("TYP_JUMP            0\nTYP_CALL_SUB        0\nTYP_OUT_ASGN        0\n"),
              std::string::npos);
    EXPECT_NE(clean.find("TYP_RMT_ONLINE_D.   0\n-------------------\nTYP_END             0 (Could be FREED"),
              std::string::npos);
    EXPECT_NE(clean.find("OTHER               0 (Uknown type)\n"), std::string::npos);
    EXPECT_NE(clean.find("    CROSS REFERENCES\n" + std::string(104, '=') + "\n\n"), std::string::npos);
    // Nothing has been recorded in the reference table yet, so no totals line appears at all.
    EXPECT_EQ(clean.find("Total"), std::string::npos);
    EXPECT_NE(clean.find("    Jump and subroutine call graph\n"), std::string::npos);

    // Warnings alone: their line, no verdict. Erased blocks are among the
    // disabled ones and count once.
    RecordReference(0, false, g_crossRefTable, 5, 0);
    // Here 400 blocks less 15 null and 5 disabled leave 380 used, which is 95%. Were the 3 of type
    // 128 taken off as well, the result would be 377.
    types[128] = 3;
    const auto [warned, warnedFound] = close({.lastIndex = 399, .typeCount = &types, .disabledCount = 5});
    EXPECT_FALSE(warnedFound);
    EXPECT_NE(warned.find("Resume: 380 instructions used from 400,  5.00% available"), std::string::npos);
    EXPECT_NE(warned.find(std::string(104, '=') + "\nTotal warnings found: 1 \n"), std::string::npos);
    EXPECT_EQ(warned.find("Total errors"), std::string::npos);

    // An index past 2047 on the gateway's database: the inconsistency, its note and the verdict.
    RecordReference(0, true, g_crossRefTable, 5, 3000);
    // No type table is passed, so no null blocks are subtracted and all 400 count as used. The
    // verdict turns true because of the inconsistency; the warning alone left it false.
    const auto [gateway, gatewayFound] = close({.lastIndex = 399}, {.gtw7Database = true});
    EXPECT_TRUE(gatewayFound);
    EXPECT_NE(gateway.find("Resume: 400 instructions used from 400,  0.00% available"), std::string::npos);
    EXPECT_NE(gateway.find("inconsistencies found in object number  = 1\n(GTW7 objNr > 255 used)\n"),
              std::string::npos);

    // Four blocks less nine disabled would be -5; the count stops at 0 instead of going negative.
    EXPECT_EQ(InstructionsUsed({.lastIndex = 3, .disabledCount = 9}), 0);

    // The totals in the report's language, with the same fields.
    const std::pair<int, const char*> totals[] = {
        {0, "inconsistencias encontradas en n\xFAmero de objeto  = 1\n"},
        {2, "incoh\xE9rences trouv\xE9" "es dans le num\xE9ro d'objet  = 1\n"},
        {3, "Gefundene Warnungen insgesamt: 1 \nInkonsistenzen in der Objektnummer gefunden  = 1\n"},
        {4, "incoerenze trovate nel numero di oggetto  = 1\n"},
        {5, "inconsistenties gevonden in objectnummer  = 1\n(GTW7 objNr > 255 used)\n"},
        {7, "Total warnings found: 1 \ninconsistencies found in object number  = 1\n"},
    };
    // The table still holds the one warning and the one inconsistency recorded above, so each
    // language reports a count of 1. The German and English rows quote both lines together, which
    // also fixes their order.
    for (const auto& [language, line] : totals)
        EXPECT_NE(close({.lastIndex = 399}, {.language = language, .gtw7Database = true}).first.find(line),
                  std::string::npos)
            << line;
}

} // namespace

namespace {

// Decimal digits of a value: 0 to 9 give 1, and 1000 gives 1 + 1 + 1 + 1 = 4.
int Digits(unsigned value) {
    return value < 10 ? 1 : 1 + Digits(value / 10);
}

// Ladder rows the instruction entries write at another width than 107, as
// their drawings are quoted: the width a row of `type` may have for this block
// and language, 0 where the exception does not apply.
struct OtherRowWidth {
    int type;
    const char* row;
    // Depends on the block as well as the type, since some rows widen only from a certain operand
    // value on.
    std::size_t (*width)(const LogicBlock& block, int language);
};
// Add a row here only when an entry's drawing really differs in width. For the leader calculation
// p9 = 7 gives 106 + 1 = 107, the usual width, while p9 = 255 shows 256 and gives 106 + 3 = 109.
const OtherRowWidth kOtherRowWidths[] = {
    {kTypeDivide, "French title, one blank fewer",
     [](const LogicBlock&, int language) -> std::size_t { return language == 2 ? 106 : 0; }},
    {kTypeLightGroup, "title with a three-digit group (control index 139 on)",
     [](const LogicBlock& b, int) -> std::size_t { return b.p9 >= 139 ? 108 : 0; }},
    {kTypeLeaderCalc, "stages row, one column more per digit of p9 + 1 past the first",
     [](const LogicBlock& b, int) -> std::size_t { return 106 + Digits(static_cast<unsigned>(b.p9) + 1); }},
    {kTypeSubCall, "called block N above 999 in full",
     [](const LogicBlock& b, int) -> std::size_t {
         // The block number is held as a high and a low byte and counts from zero. With p5 = 3, p6
         // = 230 gives 999 and no exception; p6 = 231 gives 1000, four digits, so 108 columns.
         const unsigned n = static_cast<unsigned>(b.p5) * 256 + static_cast<unsigned>(b.p6) + 1;
         return n > 999 ? 104 + Digits(n) : 0;
     }},
};

// The usual width passes for any type, because an entry with one odd row still has ordinary ones.
// Another width passes only if it equals the one computed for this very block and language, so a
// row that is off by a further column still fails.
bool AllowedRowWidth(std::size_t width, const LogicBlock& block, int language) {
    if (width == kLadderWidth) return true;
    for (const OtherRowWidth& other : kOtherRowWidths)
        if (other.type == block.type && other.width(block, language) == width) return true;
    return false;
}

// Every type byte in both forms and every language, with operands that are
// absent, constants, packed past kind 15 or at index 255: ladder rows are 107
// columns but those listed above, no placeholder is left, and text records
// end without a line end (the section label's, quoted with one, aside).
TEST_F(DocumentationPieces, EveryTypeWritesWholeRowsInBothFormsAndEveryLanguage) {
    // The leading 0 is a place for the type, filled in below. In the third set the kind bytes
    // carry high index bits above the low four: 0x13 with index byte 4 is kind 3 at index 1 * 256
    // + 4 = 260.
    const LogicBlock operands[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, kObjKByte, 4, kObjKByte, 255, 0, 0, 0, 0, 255},
        {0, 0x13, 4, 0x7C, 255, kObjResBit, 255, kObjRemote, 60, 7},
    };
    // Three operand sets, eight languages and two forms make 48 reports, each with 256 entries.
    for (const LogicBlock& base : operands)
        for (int language : {0, 1, 2, 3, 4, 5, 6, -1})
            for (bool ladder : {false, true}) {
                SCOPED_TRACE(testing::Message() << "operand kind " << base.p1 << " language " << language
                                                << (ladder ? " ladder" : " text"));
                // One report of all types; a marker byte follows each entry (in
                // ladder form on a line of its own).
                const std::string text = Written([&](ReportWriter& r) {
                    for (int type = 0; type <= 255; ++type) {
                        LogicBlock block = base;
                        block.type = type;
                        // Long negative numbers here and in readPoint put the value columns under
                        // strain: a figure wider than its field would show as a row of the wrong
                        // width.
                        const BlockView view{
                            .block = block, .resultValue = -12345.678f, .resultBit = 1, .timerControlBit = 1};
                        // The label contains a percent sign, which must come out as text and not
                        // act as a format, and bytes outside printable ASCII. Widths are measured
                        // in bytes, so each of these counts as one column.
                        DocEntryContext entry{
                            .report = r,
                            .view = view,
                            .index = type,
                            .ladder = ladder,
                            .language = language,
                            .continues = type % 2 == 0,
                            .readPoint = [](int, int) { return std::optional(-9876.5f); },
                            .sectionLabelAt = [](int) { return std::string("LABEL%\x7F\xC9Z"); }};
                        WriteBlockEntry(entry);
                        r.Text(ladder ? "\x01\n" : "\x01");
                    }
                });
                EXPECT_EQ(text.find("XXXXXX-XXX"), std::string::npos);
                EXPECT_EQ(text.find("0123456789"), std::string::npos);
                // One marker per type shows that each entry was written and that none contains the
                // marker byte itself. The ladder loop below relies on that to know which type a
                // row belongs to.
                EXPECT_EQ(Occurrences(text, "\x01"), 256);
                if (!ladder) {
                    // The section label's record is quoted with its line end.
                    EXPECT_EQ(Occurrences(text, "\n\x01"), 1) << "a record ends with its line end";
                    EXPECT_NE(text.find("TYPE=29 [ ETIQUETA SEPARADORA ]\n["), std::string::npos);
                    continue;
                }
                ASSERT_TRUE(text.ends_with("\x01\n"));
                // Follows the type whose rows are being read: it starts at 0 and moves on at each
                // marker, so AllowedRowWidth gets the same block that produced the row.
                LogicBlock block = base;
                block.type = 0;
                int rows = 0;
                for (std::size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
                    const std::string_view row = std::string_view(text).substr(from, at - from);
                    // The marker stands alone only if the entry before it finished its last row.
                    // An entry that left the row open would have the marker glued to it, and the
                    // row would go on to the width check.
                    if (row == "\x01") {
                        ++block.type;
                        continue;
                    }
                    ++rows;
                    ASSERT_TRUE(AllowedRowWidth(row.size(), block, language))
                        << "type " << block.type << ": " << row;
                }
                // A floor on the total, 768 rows, so that the width check cannot pass merely
                // because little was written. It does not hold each type to three rows.
                EXPECT_GE(rows, 3 * 256);
            }
}

} // namespace
