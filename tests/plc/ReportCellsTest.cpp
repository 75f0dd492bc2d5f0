// The documentation report's shared cells: the kind table, the operand cell of
// a rung, the cross-reference table filled block by block (with the registers
// some instructions keep in the controller) and the section of one kind.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "device/LadderRows.h"
#include "device/OperandKinds.h"
#include "device/ReportWriter.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "plc/ReportCells.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// Checks the pieces of text from which the documentation report is put together, from single
// operand names up to a whole cross-reference section. The name and cell tests call pure lookups
// or fill a prepared rung and compare columns. The cross-reference tests share one global table
// and its counters: references are recorded singly or from whole blocks, then read back as a map
// of counts or as the written section. Kinds, languages and numbers outside the tables are tried
// as well, since they must give a fallback text or an error count.
TEST(OperandKinds, OneTableForReportCellsHeadingsAndDrawing) {
    struct Case {
        int kind;
        int language;
        std::string_view name;
        // The cell takes no language: with language 0 the name is EA but the cell reads AI-5. It
        // owns its text because the first case builds it from a temporary string.
        std::string cell; // with number 5
        std::string_view drawing;
        std::string heading;
    };
    const Case cases[] = {
        {0, 1, "NULL", std::string(12, ' '), "NULL", "NULL"},
        {1, 0, "EA", "   AI-5        ", "EA", "ENTRADAS ANALOGICAS"},
        {1, 1, "AI", "   AI-5        ", "AI", "ANALOG INPUTS"},
        {2, 3, "BE", "   BI-5        ", "BE", W("BINAËR EINGANG")},
        {3, 4, "UA", "   AO-5        ", "UA", "USCHITA ANALOGICA"},
        {4, 5, "BU", "   BO-5        ", "BU", "BINAIRE UITGANG"},
        {4, 6, "BO", "   BO-5        ", "BO", "BINARY OUTPUTS"}, // any other language: English
        {4, -1, "BO", "   BO-5        ", "BO", "BINARY OUTPUTS"},
        {8, 2, "RES_BIT", "RES_BIT-5        ", "R_BIT", "RAM RES_BIT"},
        {9, 1, "RES_FLT", "RES_FLT-5        ", "R_FLT", "RAM RES_FLT"},
        {10, 2, "TM_ST", "   TM-5        ", "TmST", W("ÉTAT MINUTEUR")},
        {11, 0, "RMT", "   RMT-5       ", "RMT", "DATOS REMOTOS"},
        {12, 1, "K_BYT", "KByte-5        ", "K_BYT", "CONSTANTS K_BYTE"},
        {13, 1, "???x", "?\?\?-13[5]     ", "???x", "???x"},
        {15, 0, "???z", "?\?\?-15[5]     ", "???z", "???z"},
        {16, 1, "???", "?\?\?-16[5]     ", "???", ""}, // no row past 15
        {0x93, 1, "???", "?\?\?-147[5]     ", "???", ""},
        {-1, 1, "???", "?\?\?--1[5]     ", "???", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " language " << c.language);
        EXPECT_EQ(DocKindName(c.kind, c.language), c.name);
        EXPECT_EQ(OperandCellText(c.kind, 5), c.cell);
        EXPECT_EQ(DrawingKindName(c.kind, c.language), c.drawing);
        EXPECT_EQ(CategoryHeading(c.kind, c.language), c.heading);
    }
}

// A rung whose cells at 5, 26 and 89 carry the placeholders.
RungRows PlaceholderRung() {
    const auto row = [](std::string_view at5, std::string_view at26, std::string_view at89, char rail = '|',
                        char wire = ' ') {
        std::string text(107, wire);
        text.front() = text.back() = rail;
        text.replace(5, at5.size(), at5);
        text.replace(26, at26.size(), at26);
        text.replace(89, at89.size(), at89);
        return text;
    };
    RungRows rows;
    rows.Compose(0, row("XXXXXX-XXX", "XXXXXX-XXX", "XXXXXX-XXX"));
    rows.Compose(1, row("----] [", "----] [", "--( R )", '+', '-'));
    rows.Compose(2, row("0123456789", "0123456789", "0123456789"));
    rows.Compose(3, row("0123456789", "0123456789", "0123456789"));
    rows.Compose(4, row("", "", ""));
    return rows;
}

// A text record names an operand by the report's kind name and its one-based
// number, at least two digits; kind bytes past the table never index it.
TEST(OperandKinds, TextRecordOperandNames) {
    const struct {
        int kind, index, language;
        const char* text;
    } cases[] = {
        {kObjAI, 2, 1, "AI-03"},   {kObjAI, 2, 0, "EA-03"},     {kObjBO, 0, 3, "BA-01"},
        {0, 0, 1, "NULL-01"},      {13, 4, 1, "??\?x-05"},       {kObjKByte, 4, 7, "K_BYT-05"},
        {0x25, 254, 1, "??\?-255"}, {kObjResFlt, 99, -1, "RES_FLT-100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OperandText(c.kind, c.index, c.language), c.text) << c.kind << " " << c.index;
}

TEST(OperandCell, NameLabelHalvesAndTheWiringOfAnAbsentOperand) {
    {
        RungRows rows = PlaceholderRung();
        // The number is printed as given, without adding one. The label is cut into two pieces of
        // nine characters, each followed by a blank, and the rest is dropped: "SUPPLY AI", then "R
        // TEMPERA".
        FillOperandCell(rows, 5, kObjAI, 12, kCellKeep, "SUPPLY AIR TEMPERATURE SENSOR");
        EXPECT_EQ(rows.Row(0).substr(5, 12), "   AI-12    ");
        EXPECT_EQ(rows.Row(1).substr(0, 12), "+--------] ["); // the contact stays
        EXPECT_EQ(rows.Row(2).substr(5, 10), "SUPPLY AI ");
        EXPECT_EQ(rows.Row(3).substr(5, 10), "R TEMPERA ");
        EXPECT_EQ(rows.Row(2).substr(15, 11), std::string(11, ' ')); // nothing past the cell
    }
    {
        RungRows rows = PlaceholderRung();
        // Kind 0 is the absent operand. kCellWire turns its contact into plain wire, so the rung
        // stays connected, and the blank label still clears the digits.
        FillOperandCell(rows, 5, 0, 1, kCellWire, "    ");
        EXPECT_EQ(rows.Row(0).substr(5, 12), std::string(12, ' '));
        EXPECT_EQ(rows.Row(1).substr(0, 12), "+-----------");
        EXPECT_EQ(rows.Row(2).substr(5, 10), std::string(10, ' '));
    }
    {
        RungRows rows = PlaceholderRung();
        FillOperandCell(rows, 89, 0, 1, kCellRemove, "    ");
        // kCellRemove blanks columns 85 to 103, starting four columns left of the cell at 89, and
        // leaves the wire at 84 and 104.
        EXPECT_EQ(rows.Row(1).substr(84, 21), "-" + std::string(19, ' ') + "-");
        EXPECT_EQ(rows.Row(1).size(), 108u);
    }
    {
        RungRows rows = PlaceholderRung();
        FillOperandCell(rows, 26, kObjResBit, 3, kCellRemove, "100%"); // a present operand is never rewired
        // A label of exactly nine characters fills the first half and leaves the second blank.
        // Kind 0x13 has no name, so its number is printed in decimal, 19.
        FillOperandCell(rows, 5, 0x13, 5, kCellKeep, "123456789");
        EXPECT_EQ(rows.Row(1).substr(26, 11), "----] [----");
        EXPECT_EQ(rows.Row(2).substr(26, 10), "100%      ");
        EXPECT_EQ(rows.Row(0).substr(5, 12), "?\?\?-19[5]   ");
        EXPECT_EQ(rows.Row(2).substr(5, 10), "123456789 ");
        EXPECT_EQ(rows.Row(3).substr(5, 10), std::string(10, ' '));
    }
}

// Every record of the table that was touched: (kind, index) -> (reads, writes).
using Touched = std::map<std::pair<int, int>, std::pair<int, int>>;
// Judges a record by refCount and returns only the ones in use, so comparing with a full expected
// map also catches a reference that should not be there. Row 0 is included, because absent
// operands can be recorded there.
Touched TouchedRecords(const CrossRefTable& table) {
    Touched touched;
    for (int kind = 0; kind < kOperandKindRows; ++kind)
        for (int i = 0; i < kCrossRefIndices; ++i) {
            const CrossRefRecord& r =
                table[static_cast<std::size_t>(kind)].records[static_cast<std::size_t>(i)];
            if (r.refCount) touched[{kind, i}] = {r.readCount, r.writeCount};
        }
    return touched;
}

class CrossReferences : public testing::Test {
protected:
    // The table is global, so each test starts from a reset. Record adds to what is already there;
    // a test that records twice must reset in between.
    CrossReferences() { ResetCrossReferences(g_crossRefTable, 1, false, false); }
    Touched Record(const LogicBlock& block, std::map<std::pair<int, int>, float> registers = {}) {
        // The callback stands in for reading a register from the controller: a pair that is
        // missing from the map counts as a failed read.
        RecordBlockReferences(6, block, g_crossRefTable,
                              [registers](int kind, int number) -> std::optional<float> {
                                  const auto found = registers.find({kind, number});
                                  if (found == registers.end()) return std::nullopt;
                                  return found->second;
                              });
        return TouchedRecords(g_crossRefTable);
    }
};

TEST_F(CrossReferences, RecordsBlocksInWalkOrderAndCountsWhatCannotBeRecorded) {
    // Even blocks count as reads, odd ones as writes: 0 to 24 gives 13 and 12.
    for (int block = 0; block < 25; ++block)
        RecordReference(block, block % 2 == 0, g_crossRefTable, kObjADF, 7);
    const CrossRefRecord& r = g_crossRefTable[kObjADF].records[7];
    EXPECT_EQ(r.readCount, 13);
    EXPECT_EQ(r.writeCount, 12);
    EXPECT_EQ(r.refCount, 25);
    EXPECT_EQ(r.blocks.front(), 1);
    // The counts go on to 25 but the list keeps the first twenty blocks, numbered from one.
    EXPECT_EQ(r.blocks.back(), 20);

    RecordReference(1, true, g_crossRefTable, 0x15, 3); // packed index bits: a region error
    RecordReference(1, true, g_crossRefTable, kObjADF, 2048);
    RecordReference(1, true, g_crossRefTable, kObjADF, -1);
    EXPECT_EQ(g_crossRefCounters.regionErrors, 1);
    EXPECT_EQ(g_crossRefCounters.objectNumberErrors, 2);

    ResetCrossReferences(g_crossRefTable, 0, true, true);
    EXPECT_TRUE(TouchedRecords(g_crossRefTable).empty());
    EXPECT_EQ(g_crossRefCounters.regionErrors, 0);
    EXPECT_STREQ(g_crossRefTable[kObjAI].name.data(), "EA");
    EXPECT_EQ(g_crossRefTable[kObjAI].limit, 2000);
    EXPECT_EQ(g_crossRefTable[kObjResFlt].limit, 255); // expanded points keep 255
    // For this kind the third argument overrules the second: with both true the limit is 255, with
    // the second alone it is 1255.
    EXPECT_EQ(CrossRefKindLimit(kObjResFlt, true, false), 1255);
    EXPECT_EQ(CrossRefKindLimit(kObjTimer, false, false), 16);
}

TEST_F(CrossReferences, WhatEachInstructionReadsAndWrites) {
    struct Case {
        const char* what;
        // The type, then p1 to p9. Many operands come as a kind and an index, while p9 may be a
        // count: in MULTI_TRANSF 1 stands for two objects.
        LogicBlock block;
        std::map<std::pair<int, int>, float> registers;
        // Each value is (reads, writes). An absent operand can show up as a read of {0, 0}, as the
        // first one of the AND case does.
        Touched expected;
    };
    // Register values steer what is recorded. In ALTER_PARALL, 3.9 in ADI 20 is cut to 3 stages:
    // three outputs from BO 10 and two groups of three inputs, BI 0 to 5; with 12 stages none of
    // these are recorded. In PID, the 10 read from ADF 15 counts from one and gives RES_FLT 9 and
    // 10; if that read fails, they are left out and the operands still count. In STAGGD_START, the
    // 5 in ADI 3 gives ADB 4 and 5, one for each of 2 stages.
    const Case cases[] = {
        {"LIGHT_GROUP under a binary output",
         {1, 3, 0, 0, 0, 0, 0, 0, 8, 45},
         {},
         {{{kObjBO, 45}, {1, 0}}, {{kObjBO, 2}, {0, 1}}, {{kObjBO, 7}, {0, 1}}}},
        {"AND as the 16-bit bit set",
         {2, 0, 0, kObjResFlt, 4, kObjADI, 1, kObjResBit, 2, 9},
         {},
         {{{kObjResFlt, 4}, {1, 1}},
          {{kObjResBit, 9}, {0, 1}},
          {{0, 0}, {1, 0}},
          {{kObjADI, 1}, {1, 0}},
          {{kObjResBit, 2}, {1, 0}}}},
        {"TIMER 1 with its control bit",
         {19, 1, 3, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{{kObjTimer, 0}, {0, 1}}, {{kObjResBit, 20}, {1, 0}}, {{kObjADI, 3}, {1, 0}}}},
        {"ALTER_PARALL of 3 stages, both groups",
         {27, kObjBI, 0, kObjBO, 10, kObjADI, 20, kObjADF, 1, 12},
         {{{kObjADI, 20}, 3.9f}},
         {{{kObjBI, 0}, {1, 0}},
          {{kObjBI, 1}, {1, 0}},
          {{kObjBI, 2}, {1, 0}},
          {{kObjBI, 3}, {1, 0}},
          {{kObjBI, 4}, {1, 0}},
          {{kObjBI, 5}, {1, 0}},
          {{kObjBO, 10}, {0, 1}},
          {{kObjBO, 11}, {0, 1}},
          {{kObjBO, 12}, {0, 1}},
          {{kObjADI, 20}, {1, 0}},
          {{kObjADI, 21}, {1, 1}},
          {{kObjADI, 22}, {1, 0}},
          {{kObjADI, 23}, {1, 0}},
          {{kObjADI, 24}, {1, 0}},
          {{kObjADI, 25}, {1, 0}},
          {{kObjADF, 1}, {1, 0}}}},
        {"ALTER_PARALL of 12 stages: no stage groups",
         {27, kObjBI, 0, kObjBO, 10, kObjADI, 20, 0, 0, 4},
         {{{kObjADI, 20}, 12}},
         {{{kObjADI, 20}, {1, 0}},
          {{kObjADI, 21}, {1, 1}},
          {{kObjADI, 22}, {1, 0}},
          {{kObjADI, 23}, {1, 0}},
          {{kObjADI, 24}, {1, 0}},
          {{kObjADI, 25}, {1, 0}},
          {{0, 0}, {1, 0}}}},
        {"PID with its register base and a failed option read",
         {36, kObjAO, 0, kObjADF, 2, kObjADF, 10, kObjAI, 4, 1},
         {{{kObjADF, 15}, 10}},
         {{{kObjAO, 0}, {0, 1}},
          {{kObjADF, 2}, {0, 1}},
          {{kObjAI, 4}, {1, 0}},
          {{kObjResFlt, 9}, {0, 1}},
          {{kObjResFlt, 10}, {0, 1}},
          {{kObjADF, 10}, {1, 0}},
          {{kObjADF, 11}, {1, 0}}}},
        {"PID whose register base is unread",
         {36, kObjAO, 0, kObjADF, 2, kObjADF, 10, kObjAI, 4, 0},
         {},
         {{{kObjAO, 0}, {0, 1}}, {{kObjADF, 2}, {0, 1}}, {{kObjAI, 4}, {1, 0}}, {{kObjADF, 10}, {1, 0}}}},
        {"STAGGD_START of 2 stages with its enables",
         {40, kObjBO, 0, kObjResBit, 30, kObjADI, 0, kObjBI, 1, 3},
         {{{kObjADI, 1}, 2}, {{kObjADI, 3}, 5}},
         {{{kObjBO, 0}, {0, 1}},
          {{kObjBO, 1}, {0, 1}},
          {{kObjResBit, 30}, {0, 1}},
          {{kObjBI, 1}, {1, 0}},
          {{kObjADI, 0}, {1, 0}},
          {{kObjADI, 1}, {1, 0}},
          {{kObjADI, 2}, {1, 0}},
          {{kObjADI, 3}, {1, 0}},
          {{kObjADB, 4}, {1, 0}},
          {{kObjADB, 5}, {1, 0}}}},
        {"a user special block reads and writes its second operand",
         {100, kObjAI, 0, kObjADF, 3, kObjADI, 0, 0, 0, 0},
         {},
         {{{kObjAI, 0}, {1, 0}}, {{kObjADF, 3}, {1, 1}}, {{kObjADI, 0}, {1, 0}}, {{0, 0}, {1, 0}}}},
        {"MULTI_TRANSF of two objects",
         {41, kObjADF, 0, kObjAO, 4, 0, 0, 0, 0, 1},
         {},
         {{{kObjADF, 0}, {1, 0}}, {{kObjADF, 1}, {1, 0}}, {{kObjAO, 4}, {0, 1}}, {{kObjAO, 5}, {0, 1}}}},
        {"SECTIO_LABEL and disabled blocks record nothing", {29, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}},
        {"", {0x82, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCrossReferences(g_crossRefTable, 1, false, false);
        EXPECT_EQ(Record(c.block, c.registers), c.expected);
    }
}

TEST_F(CrossReferences, PropStagerRecordsItsSetUpOnlyWhenAllOfItWasRead) {
    const LogicBlock stager{37, kObjAI, 0, kObjAO, 1, kObjADF, 20, kObjBI, 0, 0};
    std::map<std::pair<int, int>, float> setUp;
    // c0 run bit 1, 2 stages of 1 output, enables from ADB 5, outputs from RES_BIT 40,
    // rotation bits from 50, group bits 60 and 70, flags 3.
    const float values[10] = {1, 2, 1, 5, 0, 40, 50, 60, 70, 3};
    for (int j = 0; j < 10; ++j)
        setUp[{kObjADF, 20 + j}] = values[j];
    const Touched all = Record(stager, setUp);
    // Start numbers count from one and cover a record per stage: 5 gives ADB 4 and 5, 40 gives
    // RES_BIT 39 and 40. Run bit 1 lands on RES_BIT index 20. A missing record makes at() throw,
    // which fails the test.
    for (const auto& [key, counts] : Touched{{{kObjADB, 4}, {1, 0}},
                                             {{kObjADB, 5}, {1, 0}},
                                             {{kObjResBit, 20}, {0, 1}},
                                             {{kObjResBit, 39}, {0, 1}},
                                             {{kObjResBit, 40}, {0, 1}},
                                             {{kObjResBit, 49}, {0, 1}},
                                             {{kObjResBit, 50}, {0, 1}},
                                             {{kObjResBit, 59}, {1, 0}},
                                             {{kObjResBit, 60}, {1, 0}},
                                             {{kObjResBit, 69}, {0, 1}},
                                             {{kObjResBit, 70}, {0, 1}}})
        EXPECT_EQ(all.at(key), counts) << key.first << "-" << key.second;

    ResetCrossReferences(g_crossRefTable, 1, false, false);
    // Takes the last set-up value away. The ten registers still count as read, but nothing derived
    // from them may be recorded, not even from the nine that did arrive.
    setUp.erase({kObjADF, 29});
    const Touched direct = Record(stager, setUp);
    EXPECT_EQ(direct.size(), 13u); // OP1, OP2, the ten set-up registers, OP4
    EXPECT_FALSE(direct.contains({kObjResBit, 20}));
}

class CrossReferenceSection : public CrossReferences {
protected:
    // The inner block destroys the writer before the file is read back. The same file name serves
    // for each call and tests compare it with a single section, so nothing may be left from the
    // call before. The checks inside are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string Section(int kind, int language) {
        {
            ReportWriter report(folder / "REFS.TXT");
            EXPECT_TRUE(report.Open());
            // The made-up label shows which kind and number the section asked for: L5/5 for the
            // record at index 4, so the number counts from one.
            WriteCrossReferenceSection(report, g_crossRefTable, kind, language, [](int k, int n) {
                return "L" + std::to_string(k) + "/" + std::to_string(n);
            });
            EXPECT_TRUE(report.Close());
        }
        return FileText(folder / "REFS.TXT");
    }
    TempFolder folder;
};

TEST_F(CrossReferenceSection, EntriesWarningsErrorsAndLongBlockLists) {
    // Blocks 3 and 8 are indices and print as 004 and 009. Two writes and no read give both the
    // warning and the error, and the counters must agree with the printed lines.
    RecordReference(3, false, g_crossRefTable, kObjADF, 4);
    RecordReference(8, false, g_crossRefTable, kObjADF, 4);
    const std::string rule = "\n" + std::string(104, '=') + "\n";
    EXPECT_EQ(Section(kObjADF, 1),
              rule +
                  "EEPROM FLOAT ADF\n\n\tADF-05 \t\tName:   [L5/5]\n\t\t\tfound as operand:        \t   0 "
                  "\tWarning,  this variable is not being used as an operand anywhere in the program.\n"
                  "\t\t\tfound as result:          \t   2 \n\t\t\ttotal found         \t\t   2 \n"
                  "\t\t\tIn instr.#:\t[004], [009], \n"
                  "\tError: variable used as a result more than once, can cause operational errors !\n\n\n");
    EXPECT_EQ(g_crossRefCounters.warnings, 1);
    EXPECT_EQ(g_crossRefCounters.errors, 1);

    ResetCrossReferences(g_crossRefTable, 1, false, false);
    // Twenty-five reads meet a list of twenty: ten go on a line, and the surplus is shown as
    // [++...]. Index 20 also gets the line BIT_TIMER-1; it is the control bit that TIMER 1 reads.
    for (int block = 0; block < 25; ++block)
        RecordReference(block, true, g_crossRefTable, kObjResBit, 20);
    RecordReference(0, true, g_crossRefTable, kObjResBit, 4);
    RecordReference(0, true, g_crossRefTable, kObjResBit, 300); // past the kind's limit: not listed
    const std::string bits = Section(kObjResBit, 0);
    EXPECT_NE(bits.find("RAM RES_BIT\n\n\tLIGHT_GRP-5\n\tRES_BIT-05  \tNombre: [L8/5]\n"), std::string::npos);
    EXPECT_NE(
        bits.find("\tBIT_TIMER-1\n\tRES_BIT-21  \tNombre: [L8/21]\n\t\t\tencontrada como operando:\t  25 \n"),
        std::string::npos);
    EXPECT_NE(bits.find("[010], \n\t\t\t\t\t[011], "), std::string::npos);
    EXPECT_NE(bits.find("[020], [++...]\n\n\n"), std::string::npos);
    EXPECT_EQ(bits.find("RES_BIT-301"), std::string::npos);
    // The reset cleared the count, and these bits, read but never written, raise no warning.
    EXPECT_EQ(g_crossRefCounters.warnings, 0);

    EXPECT_EQ(Section(16, 1), rule + "ERROR: region uknown (16)\n");
    // Kind 0 prints its heading and no records, while kind 16, one past the last row, gives the
    // error line instead of indexing the table.
    EXPECT_EQ(Section(0, 1), rule + "NULL\n\n"); // no numbers listed
}

} // namespace
