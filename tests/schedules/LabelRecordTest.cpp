// The label records' forms: the name field and frame of a write, the point-number
// limits, what the editor shows of a read, "LABELS.INI" read back, the
// reindexing with the LCD finder, the listings' escapes and the user LCD screen.

#include <gtest/gtest.h>

#include "link/Tables.h"
#include "schedules/LCDpersonalizado.h"
#include "schedules/LabelListings.h"
#include "schedules/LabelRecord.h"
#include "state/Language.h"
#include "tests/link/PointsFixtures.h"

namespace {

using namespace std::string_literals;

// The field comes out at a fixed 18 bytes: the name up to its first zero byte, a zero byte if
// there is room, then digits that follow the byte position modulo 10. For "Pump" the zero byte
// sits at position 4, so the fill starts with 5 and runs 5678901234567. A 17-letter name leaves
// room for the zero byte alone, and one of 18 leaves none, so a reader may not count on finding a
// terminator.
TEST(LabelNameField, TheNameAZeroByteAndTheFillCharacters) {
    struct Case {
        std::string name;
        char replacement;
        std::string field;
    };
    // The s suffix keeps the zero byte and what follows it; a plain literal would end there when
    // turned into a string. "A\x01" and "B..." are separate literals because the hex escape would
    // otherwise take the B as another digit. The mixed case also sets the replacement's bounds:
    // 0x01, 0x80 and 0xE9 are replaced, 0x7F passes.
    const Case cases[] = {
        {"", '_', "\0"s + "12345678901234567"},
        {"Pump", '_', "Pump\0"s + "5678901234567"},
        {"ABCDEFGHIJKLMNOPQ", '_', "ABCDEFGHIJKLMNOPQ\0"s},
        {"ABCDEFGHIJKLMNOPQR", '_', "ABCDEFGHIJKLMNOPQR"},
        {"ABCDEFGHIJKLMNOPQRS", '_', "ABCDEFGHIJKLMNOPQR"}, // a longer name is cut
        {"Ab\0cd"s, '_', "Ab\0"s + "345678901234567"},      // a name ends at its zero byte
        {"A\x01"
         "B\x80\x7F\xE9",
         '_', "A_B_\x7F_\0"s + "78901234567"},
        {"Caf\xE9", '?', "Caf?\0"s + "5678901234567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelNameField(c.name, c.replacement), c.field) << c.name;
        EXPECT_EQ(LabelNameField(c.name, c.replacement).size(), kLabelNameBytes);
    }
    // After the command come the label index 3, two zero bytes, the type 02 and the number 04,
    // then the 18 name bytes in hex. Index and number go out counted from 0, so this is label 4
    // naming BI-5.
    EXPECT_EQ(LabelWriteFrame(3, kObjBI, 4, LabelNameField("Pump", '_')), ">aa2E680300000204"
                                                                          "50756D70"
                                                                          "00"
                                                                          "35363738393031323334353637"
                                                                          "cc\r");
}

// The limits are point numbers as the user types them, counted from 1. The message column holds
// only a piece of the text, since the check looks for it anywhere in the translated message.
TEST(LabelNumberLimits, EachTypeRefusesWhatItCannotHold) {
    struct Case {
        int type;
        int largest; // 0: no limit
        const char* message;
    };
    const Case cases[] = {
        {kObjNone, 0, ""},
        {kObjAI, 40, "Analog inputs must be 1 to 40"},
        {kObjBI, 40, "Analog inputs must be 1 to 40"},
        {kObjAO, 10, "Analog outputs must be 1 to 10"},
        {kObjBO, 60, "Binary outputs must be 1 to 60"},
        {kObjADF, 100, "Setpoints must must be 1 to 100"},
        {kObjADI, 100, "Setpoints must must be 1 to 100"},
        {kObjADB, 100, "Setpoints must must be 1 to 100"},
        {kObjResBit, 0, ""},
        {kObjResFlt, 40, "RES_FLT registers must be  1 to 40"},
        {kObjTimer, 16, "The timers must be  1 to 16"},
        {kObjRemote, 50, "mero para puntos remotos\nREMOTO-1..50"},
        {kObjKByte, 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<LabelNumberLimit> limit = LabelNumberLimitOf(c.type);
        // Asserted, not expected, because the lines below dereference the limit. A type without a
        // limit has no message to compare and is skipped.
        ASSERT_EQ(limit.has_value(), c.largest != 0) << c.type;
        if (!limit) continue;
        EXPECT_EQ(limit->largest, c.largest) << c.type;
        EXPECT_NE(Tr6(*limit->message).find(c.message), std::string::npos) << c.type;
    }
    // The remote points' text is Spanish in every language.
    EXPECT_EQ(Tr6(*LabelNumberLimitOf(kObjRemote)->message, 3),
              Tr6(*LabelNumberLimitOf(kObjRemote)->message, 0));
}

TEST(LabelRead, WhatTheEditorShows) {
    struct LastUsed {
        int byte;
        int shown;
    };
    // The controller's byte is an index from 0, and the shown value counts from 1: 9 gives 10. 255
    // stands for no used label and gives 0, so the addition must not be applied to it, and 200 to
    // 254 are held at 200, the size of the table.
    for (const LastUsed c : {LastUsed{199, 200}, {255, 0}, {0, 1}, {9, 10}, {200, 200}, {254, 200}})
        EXPECT_EQ(ShownLastUsedLabel(c.byte), c.shown) << c.byte;

    // BI-5 "Pump" as the editor writes it, last used index 199.
    const std::optional<LabelRecord> record = DecodeLabelRecord(ReplyOf("0204"
                                                                        "50756D70"
                                                                        "00"
                                                                        "35363738393031323334353637"
                                                                        "C7"));
    // The reply holds type 02, number 04, the 18 name bytes and, last, 0xC7 = 199 as the last used
    // index. The number stays counted from 0 in the record.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, kObjBI);
    EXPECT_EQ(record->number, 4);
    EXPECT_EQ(record->name, "Pump");
    // The record keeps the name twice: cut at the zero byte in name, and with its fill in
    // nameBytes, which the LCD preview needs.
    EXPECT_EQ(record->nameBytes.size(), kLabelNameBytes);
    EXPECT_EQ(record->lastUsed, 199);
    EXPECT_EQ(ShownLabelName(record->nameBytes), "Pump") << "the fill after the zero byte is no part of it";
    EXPECT_EQ(PreviewLabelName(record->nameBytes), "Pump_5678901234567") << "the LCD preview shows all 18";
    EXPECT_EQ(ShownLabelName("A\x01"
                             "B\xE9"),
              "A_B_");
    // Here a zero byte becomes a blank and does not end the name, while 0x01 and 0xFF become
    // underscores. The trailing blanks stay, so the text keeps its eight characters.
    EXPECT_EQ(ShownLcdName("AB\0\x01"
                           "C\xFF  "s),
              "AB _C_  ");
    // A reply that ends inside the name gives no record at all, not one with a shortened name.
    EXPECT_FALSE(DecodeLabelRecord(ReplyOf("0204"
                                           "50756D70")));

    // The stamp counts minutes, shown as hour and minute, then the day. 1440 + 61 is one whole day
    // and 01:01; 65535 is 45 days of 1440 minutes, 64800, with 735 left, which is 12:15.
    EXPECT_EQ(LabelStampText(0), "Modif.: 00:00 / 00");
    EXPECT_EQ(LabelStampText(1440 + 61), "Modif.: 01:01 / 01");
    EXPECT_EQ(LabelStampText(65535), "Modif.: 12:15 / 45");
    // The two stamp bytes are read high byte first: 0x1234 = 4660. The other values are one byte
    // each, in the order shown.
    EXPECT_EQ(GatewayLabelCacheText(ReplyOf("0A0305"
                                            "1234"
                                            "0601")),
              "idx=10 ctr=3 last=5 ts=4660 Nc=6 cD=1");
    EXPECT_FALSE(GatewayLabelCacheText(ReplyOf("0A0305")));
}

// The lines after the header of a "LABELS.INI" whose records are all NULL but the given ones.
std::vector<std::string> SectionLines(const std::vector<std::vector<std::string>>& first, int records = 200) {
    std::vector<std::string> lines;
    for (int n = 1; n <= records; ++n) {
        // Records past the given ones become type 0, number 1 and an empty name. With its heading
        // a record takes four lines, which the line numbers in the faults below depend on.
        const std::size_t at = static_cast<std::size_t>(n - 1);
        lines.push_back("[ETIQUETA " + std::to_string(n) + "]");
        const std::vector<std::string> record =
            at < first.size() ? first[at] : std::vector<std::string>{"0", "1", ""};
        lines.insert(lines.end(), record.begin(), record.end());
    }
    lines.push_back("[FIN]");
    return lines;
}

TEST(LabelSection, TakesTwoHundredWholeRecordsOrNothing) {
    // Numbers in the file count from 1 and are stored less one: 5 becomes 4 and 256 becomes 255. A
    // 0 is accepted too and becomes 255. "[FIN]" at the start of a name does not end the section,
    // since the name is taken by its place in the record.
    const DecodedSection valid = DecodeSectionLines(
        kLabelCodec, SectionLines({{"2", "5", "Pump"}, {"1", "256", "[FIN] is a name"}, {"9", "0", "ABCDEFGHIJKLMNOPQRSTU"}}));
    ASSERT_EQ(valid.fault, "");
    ASSERT_EQ(valid.records.size(), 200u);
    // The decoded bytes are the type, the number and the bare name; the zero byte and the fill are
    // not part of them.
    const auto bytes = [](int type, int number, std::string name) {
        SectionBytes b = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(number)};
        b.insert(b.end(), name.begin(), name.end());
        return b;
    };
    EXPECT_EQ(valid.records[0].bytes, bytes(2, 4, "Pump"));
    EXPECT_EQ(valid.records[1].bytes, bytes(1, 255, "[FIN] is a name"));
    EXPECT_EQ(valid.records[2].bytes, bytes(9, 255, "ABCDEFGHIJKLMNOPQR")) << "cut where a label ends";

    struct Case {
        std::vector<std::string> lines;
        std::string fault;
    };
    const Case cases[] = {
        {SectionLines({}, 199), "line 799: label 200 is cut short"},
        {SectionLines({{"x", "1", "a"}}), "line 2: label 1: no type 0..255"},
        {SectionLines({{"256", "1", "a"}}), "line 2: label 1: no type 0..255"},
        {SectionLines({{"-1", "1", "a"}}), "line 2: label 1: no type 0..255"},
        {SectionLines({{"1", "1", "a"}, {"1", "257", "b"}}), "line 6: label 2: no number 0..256"},
        {SectionLines({{"1", "", "a"}}), "line 2: label 1: no number 0..256"},
    };
    for (const Case& c : cases) {
        const DecodedSection section = DecodeSectionLines(kLabelCodec, c.lines);
        EXPECT_EQ(section.fault, c.fault);
        // One bad record discards the good ones before it as well, so a caller can't write half a
        // table.
        EXPECT_TRUE(section.records.empty());
    }
}

// Takes the point as the user sees it, from 1, and stores it from 0 as the table does.
LabelEntry Entry(int type, int point, std::string name = "n") {
    return {type, point - 1, std::move(name)};
}

TEST(Reindexing, SortsByTypeAndNumberAndFindsTheFirstOfEachType) {
    // The table's used labels BI-2, NULL, AI-7, K_BYTE-3, AI-1.
    const ReindexedLabels small = ReindexLabelTable(
        {Entry(kObjBI, 2), Entry(kObjNone, 1), Entry(kObjAI, 7), Entry(kObjKByte, 3), Entry(kObjAI, 1)});
    // Dropped labels still take up a place: the result is as long as the input, with the kept
    // entries in front and blank ones of type 0 behind. Writing it back thus also overwrites the
    // old places of moved labels.
    ASSERT_EQ(small.entries.size(), 5u);
    EXPECT_EQ(small.kept, 3);
    const std::vector<std::pair<int, int>> order = {{kObjAI, 0}, {kObjAI, 6}, {kObjBI, 1}, {0, 0}, {0, 0}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(small.entries[i].type, order[i].first) << i;
        EXPECT_EQ(small.entries[i].number, order[i].second) << i;
    }
    EXPECT_EQ(small.entries[4].name, std::string(18, ' '));
    // First gives an index into the sorted table, not into the one passed in: BI-2 stood at 0 and
    // is now at 2, behind the two AI labels.
    EXPECT_EQ(small.First(kObjAI), 0);
    EXPECT_EQ(small.First(kObjBI), 2);
    for (int type : {kObjAO, kObjADF, kObjADI, kObjADB, kObjRemote})
        EXPECT_EQ(small.First(type), kNoFirstLabel) << type;

    // A file holding RES_BIT-5, AI-3 and AI-1, the rest NULL: 200 records.
    std::vector<LabelEntry> file(200, Entry(kObjNone, 1));
    file[10] = Entry(kObjResBit, 5);
    file[20] = Entry(kObjAI, 3);
    file[30] = Entry(kObjAI, 1);
    const ReindexedLabels restored = ReindexLabelTable(file);
    EXPECT_EQ(restored.kept, 3);
    EXPECT_EQ(restored.entries.size(), 200u);
    EXPECT_EQ(restored.entries[2].type, kObjResBit);
    EXPECT_EQ(restored.First(kObjResBit), 2);
    // The address 0x7DCA is 32202, and the byte for a type lies at type - 1: AI, type 1, comes
    // first with index 00, and RES_BIT, type 8, is the eighth byte with index 02. FF marks a type
    // without labels.
    EXPECT_EQ(EnhancedFinderFrame(restored), ">aa2E7100"
                                             "7DCA"
                                             "0B"
                                             "00FFFFFFFFFFFF02FFFFFF"
                                             "00"
                                             "cc\r")
        << "count 11, the eleven first indexes and one zero byte more";

    // Equal points all stay, in their order; numbers above 255 and unknown types drop out.
    const ReindexedLabels odd =
        ReindexLabelTable({Entry(kObjAO, 3, "second"), Entry(kObjAO, 1), Entry(13, 1), Entry(kObjAI, 300),
                           Entry(kObjAO, 3, "third"), Entry(kObjAO, 3, "x")});
    // Six entries go in; type 13 and AI-300, stored as 299, drop out. AO-1 moves to the front and
    // the three AO-3 labels follow in their old order, so the sort has to be stable.
    EXPECT_EQ(odd.kept, 4);
    EXPECT_EQ(odd.entries[1].name, "second");
    EXPECT_EQ(odd.entries[2].name, "third");
    EXPECT_EQ(odd.First(kObjAI), kNoFirstLabel);
}

TEST(LabelListings, EmptyLabelsEscapesAndValues) {
    // A label counts as empty if it starts with a dash and seven blanks, with "etiqueta" in either
    // case, or with three blanks, whatever follows. The kept ones just miss this: "Etiquet" lacks
    // a letter and the dash has only six blanks after it.
    for (const char* empty : {"-       x", "ETIQUETA 5", "etiqueta", "   x", "    "})
        EXPECT_TRUE(IsEmptyLabel(empty)) << empty;
    for (const char* kept : {"Etiquet", "K_BYTE   Val.=3", " -", "-      ", "Pump"})
        EXPECT_FALSE(IsEmptyLabel(kept)) << kept;

    EXPECT_EQ(HtmlEscaped("a&b<c>\"d'e"), "a&amp;b&lt;c&gt;&quot;d&#39;e");
    EXPECT_EQ(CsvField("plain"), "plain");
    // A comma or a quote puts the field in quotes, and quotes inside are doubled. The brackets are
    // added before this, so they end up inside the quotes.
    EXPECT_EQ(CsvField("[a,b]"), "\"[a,b]\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvPointLine(kObjAI, 3, "Hall, north"), "AI     -3,\"[Hall, north]\"\n");

    // The point's text padded to 42 characters, then the value.
    const auto padded = [](std::string text) { return text + std::string(42 - text.size(), ' '); };
    // An ADI value is cut to a whole number and to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(TxtValueLine(kObjADI, 2, "Flow", 70000.9f),
              padded("ADI    -2 \t\t[Flow]") + "\t= 4464 (hex=0x1170)\n");
    // An ADB value keeps its low 8 bits: 259 - 256 = 3.
    EXPECT_EQ(TxtValueLine(kObjADB, 1, "Mode", 259.0f), padded("ADB    -1 \t\t[Mode]") + "\t= 3\n");
    EXPECT_EQ(TxtValueLine(kObjADF, 1, "T", 1.5f), padded("ADF    -1 \t\t[T]") + "\t= 1.500000\n");
    // A missing value is written out as not read, so it can't be mistaken for 0.
    EXPECT_EQ(TxtValueLine(kObjADF, 1, "T", std::nullopt), padded("ADF    -1 \t\t[T]") + "\t(not read)\n");
    // The controller line takes the stored number and adds one, 255 giving 256, where the lines
    // above take the point number itself. Types without a name still get a line.
    EXPECT_EQ(TxtControllerLine(7, {13, 255, "x", 0, {}}), "LABEL-7,\t???x   -256,\t[x]\n");
    EXPECT_EQ(TxtControllerLine(8, {40, 0, "y", 0, {}}), "LABEL-8,\t???    -1,\t[y]\n");
}

TEST(LcdScreen, BytesValuesAndFile) {
    // The label index comes first, then the four registers, stored one less than shown. 255 has no
    // successor in range: as a label it shows 200, as a register 255.
    const LcdScreen shown = LcdScreenFromBytes({255, 0, 253, 254, 255});
    EXPECT_EQ(shown.headerLabel, 200);
    EXPECT_EQ(shown.resFlt, (std::array<int, 4>{1, 254, 255, 255}));
    // The way back subtracts one, so a register shown as 255 is written as 254. A byte 255 that
    // was read therefore does not survive a round trip.
    EXPECT_EQ(LcdScreenBytes({1, {255, 1, 254, 2}}), (std::array<int, 5>{0, 254, 0, 253, 1}));
    // The preview puts the 18 name bytes, with the zero byte as an underscore, over the registers
    // in three digits. Without a name the first line stays empty but is still there.
    EXPECT_EQ(LcdPreviewText("Pump\0"s + "5678901234567", shown), "Pump_5678901234567\n001 254 255 255");
    EXPECT_EQ(LcdPreviewText(std::nullopt, shown), "\n001 254 255 255");

    EXPECT_EQ(LcdScreenFromLines({"200", "1", "254", "255", "3"}), (LcdScreen{200, {1, 254, 255, 3}}));
    // Five lines are needed: a label from 1 to 200, then four registers from 1 to 255. The
    // shortest case still has two entries, which the failure text reads.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"0", "1", "1", "1", "1"},
                                               {"201", "1", "1", "1", "1"},
                                               {"1", "256", "1", "1", "1"},
                                               {"1", "x", "1", "1", "1"},
                                               {"1", "1", "1", "1"},
                                               {"1", "1", "1", "1", "0"}})
        EXPECT_FALSE(LcdScreenFromLines(bad)) << bad[0] << " " << bad[1];
}

} // namespace
