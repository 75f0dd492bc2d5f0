// The sections still on their dialogs' codecs: every record codec over the edge
// bytes of each of its bytes (0x00, 0xFF, the ends of its range and one past
// them): what the save writes comes back
// from its restore byte for byte, or the save names the record and fails; and the
// records a real controller holds (erased, cleared, configured) on the side this
// branch chose for each. Then the product's own codecs, as the project save's
// table names them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

#include "tests/support/SectionRoundTrip.h"

namespace {

const PendingCodec& Codec(const std::string& name) {
    const auto codecs = PendingCodecs();
    const auto found = std::find_if(codecs.begin(), codecs.end(), [&](const PendingCodec& c) { return c.name == name; });
    EXPECT_NE(found, codecs.end()) << name;
    return *found;
}

TEST(SectionCodecs, EveryEdgeRecordComesBackOrIsNamed) {
    for (const PendingCodec& codec : PendingCodecs())
        for (const Bytes& record : EdgeRecords(codec)) {
            const RoundTrip trip = codec.Trip(record);
            EXPECT_TRUE(trip.Holds()) << Describe(codec, record, trip);
        }
}

struct Case {
    const char* codec;
    Bytes record;
    bool refused;
    const char* why;
};

// The decisions a controller meets: each record either saves and comes back, or
// is named.
const Case kCases[] = {
    // a float six decimals cannot tell from its neighbours is written with more
    {"LIMITES.INI", {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, "a reset record"},
    {"LIMITES.INI", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, "mode 0 is written back as 255"},
    {"LIMITES.INI", {1, 5, 0, 255, 0x3F, 0x9E, 0x06, 0x51, 0x42, 0, 0, 0}, true, "an end byte of 255 comes back 254"},
    {"LCD_REMOTO.INI", std::vector<std::uint8_t>(8, 0xFF), false, "a fresh EEPROM's label"},
    {"LCD_REMOTO.INI", {'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}, false, "a label as a write stores it"},
    {"LCD_REMOTO.INI", {'A', 'B', 0, 0, 0, 0, 0, 0}, true, "zeros behind the end"},
    {"REMOTE.INI", {0, 0, 0}, false, "a cleared point"},
    {"REMOTE_DUAL_CORE.INI", {0, 0, 0, 0}, false, "a cleared point keeps its address 0"},
    {"REMOTE_EXPANDIDOS.INI", {1, 0, 0, 0}, false, "the NVRAM erase's record"},
};

TEST(SectionCodecs, RecordsAControllerHoldsSaveOrAreNamedAsDecided) {
    for (const Case& c : kCases) {
        const PendingCodec& codec = Codec(c.codec);
        const RoundTrip trip = codec.Trip(c.record);
        EXPECT_EQ(!trip.refusal.empty(), c.refused) << c.why << ": " << Describe(codec, c.record, trip);
        EXPECT_TRUE(trip.Holds()) << c.why << ": " << Describe(codec, c.record, trip);
    }
}

// The forms chosen for what a display form would lose.
TEST(SectionCodecs, LinesOfTheChosenForms) {
    EXPECT_EQ(Codec("LCD_REMOTO.INI").Trip(Bytes{'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}).lines,
              std::vector<std::string>{"AB"});
    EXPECT_EQ(Codec("LCD_REMOTO.INI").Trip(Bytes(8, 0xFF)).lines, std::vector<std::string>{std::string(8, '\xFF')});
}

// --- the product's codecs ---

// Each codec the project save names, over the edge records of each of its bytes,
// at its first, a middle and its last record (a lighting schedule's group, say).
TEST(ProductSectionCodecs, EveryEdgeRecordKeepsThePromiseOfTheFile) {
    for (const ProductCodec& p : ProductCodecs()) {
        ASSERT_FALSE(p.base.empty()) << p.codec->file << " has no row of edge bytes in SectionRoundTrip.cpp";
        for (int index : {0, p.codec->records / 2 + 3, p.codec->records - 1})
            for (const Bytes& record : EdgeRecords(p.base, p.edges))
                EXPECT_EQ(ProductTripFault(*p.codec, index, record), "");
    }
}

const SectionCodec& Product(const std::string& file) {
    const std::vector<ProductCodec> codecs = ProductCodecs();
    const auto found = std::find_if(codecs.begin(), codecs.end(), [&](const ProductCodec& c) { return c.codec->file == file; });
    if (found == codecs.end()) throw std::runtime_error(file + " has no codec in the project save's table");
    return *found->codec;
}

struct ProductCase {
    const char* file;
    int index;
    Bytes record;
    RecordTrip trip;
    const char* why;
};

// The states a controller holds, as the files carry them.
const ProductCase kProductCases[] = {
    {"ADF.INI", 0, {0x3F, 0x9E, 0x06, 0x51}, RecordTrip::Exact, "1.2345678 comes back bit for bit"},
    {"ADF.INI", 0, {0x00, 0x00, 0x00, 0x01}, RecordTrip::Exact, "the smallest subnormal too"},
    {"ADF.INI", 0, {0x60, 0xAD, 0x78, 0xEC}, RecordTrip::Exact, "1e20, beyond what the field takes"},
    {"ADF.INI", 0, {0xFF, 0xFF, 0xFF, 0xFF}, RecordTrip::Unused, "an erased float is no number"},
    {"ADB.INI", 99, {0xFF}, RecordTrip::Exact, "an erased byte is 255"},
    {"HOR_ILUM.INI", 25, {0x88, 2, 0, 0, 0, 0, 0, 0, 0, 0}, RecordTrip::Exact, "a disabled turn-off of its group's RES_BIT"},
    {"HOR_ILUM.INI", 25, {0x14, 44, 6, 30, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Exact, "ON at 6:30 on weekdays, BO-45"},
    {"HOR_ILUM.INI", 0, Bytes(10, 0x00), RecordTrip::Unused, "zeroed: weekly on no day"},
    {"HOR_ILUM.INI", 199, Bytes(10, 0xFF), RecordTrip::Unused, "erased: disabled"},
    {"HOR_ILUM.INI", 25, {0x18, 2, 24, 0, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Inexact, "a start hour of 24 shows 0"},
    {"HOR_ILUM.INI", 25, {0x28, 2, 6, 0, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Inexact, "a blinking RES_BIT is not written back"},
    {"FESTIVOS.INI", 0, {29, 2}, RecordTrip::Exact, "29 February"},
    {"FESTIVOS.INI", 0, {31, 4}, RecordTrip::Inexact, "31 April is written as 30"},
    {"FESTIVOS.INI", 0, {0xFF, 0xFF}, RecordTrip::Unused, "an erased holiday shows 0/0"},
    {"FESTIVOS.INI", 24, {40, 5}, RecordTrip::Unused, "day 40 shows 0: on no date"},
    {"FESTIVOS.INI", 24, {6, 0}, RecordTrip::Exact, "month 0: not in use"},
    {"GRAFICAS.INI", 0, {0, 0, 0, 0, 4}, RecordTrip::Exact, "an unused trend as its restore writes it"},
    {"GRAFICAS.INI", 0, {0, 0, 0, 0, 0}, RecordTrip::Unused, "zeroed: no interval, and no bytes per sample"},
    {"GRAFICAS.INI", 15, Bytes(5, 0xFF), RecordTrip::Unused, "erased: no header"},
    {"GRAFICAS.INI", 3, {14, 5, 6, 15, 4}, RecordTrip::Unused, "a status other than 0: no header"},
    {"GRAFICAS.INI", 3, {0, 14, 0, 0, 4}, RecordTrip::Unused, "a type above 12, disabled"},
    {"GRAFICAS.INI", 3, {0, 14, 0, 5, 4}, RecordTrip::Inexact, "a type above 12 in use shows as 0"},
    {"GRAFICAS.INI", 3, {0, 1, 6, 2, 4}, RecordTrip::Inexact, "2 minutes read as disabled"},
    {"GRAFICAS.INI", 3, {0, 2, 6, 5, 4}, RecordTrip::Inexact, "a BI stores 1 byte per sample"},
    {"GRAFICAS.INI", 3, {0, 8, 255, 60, 1}, RecordTrip::Exact, "RES_BIT-256 hourly"},
    {"LABELS.INI", 0, {0, 0}, RecordTrip::Exact, "zeroed: NULL, no name"},
    {"LABELS.INI", 0, Bytes(20, 0xFF), RecordTrip::Unused, "erased: no point type"},
    {"LABELS.INI", 199, {0, 0, 'T', 'Q', '8'}, RecordTrip::Exact, "the controller's name"},
    {"LABELS.INI", 199, {0, 0, 'T', 0x80}, RecordTrip::Inexact, "a name byte above 0x7F in the controller's name"},
    {"LABELS.INI", 4, {0, 0, 'T', 0x80}, RecordTrip::Unused, "the same in a NULL label"},
    {"LABELS.INI", 4, {4, 10, 'P', '\n', 'A'}, RecordTrip::Inexact, "a line end inside a name"},
    {"LABELS.INI", 4, {12, 255, '[', 'F', 'I', 'N', ']'}, RecordTrip::Exact, "a K_BYTE named as the end line"},
    {"LCD_PERSONALIZADO.INI", 0, {0, 0, 0, 0, 254}, RecordTrip::Exact, "RES_FLT 255 unused"},
    {"LCD_PERSONALIZADO.INI", 0, {0, 0, 0, 0, 255}, RecordTrip::Unused, "a register byte of 255 comes back 254"},
    {"LCD_PERSONALIZADO.INI", 0, Bytes(5, 0xFF), RecordTrip::Unused, "erased: the last label, no register"},
    {"LCD_PERSONALIZADO.INI", 0, Bytes(5, 0x00), RecordTrip::Exact, "zeroed: label 1, RES_FLT 1"},
    {"HOR_GRLS.INI", 0, Bytes(10, 0xFF), RecordTrip::Unused, "erased: the list's end"},
    {"HOR_GRLS.INI", 7, {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}, RecordTrip::Exact, "the list's end as a restore writes it"},
    {"HOR_GRLS.INI", 0, Bytes(10, 0x00), RecordTrip::Exact, "zeroed: turn off AI-1 weekly on no day"},
    {"HOR_GRLS.INI", 5, {0x88, 0, 0, 0, 0, 1, 0, 0, 1, 0}, RecordTrip::Exact, "as Disable all leaves it"},
    {"HOR_GRLS.INI", 5, {0x18, 4, 24, 60, 32, 4, 24, 61, 7, 0}, RecordTrip::Exact, "times and day as the bytes hold them"},
    {"HOR_GRLS.INI", 5, {0x48, 254, 0, 0, 0, 0, 0x41, 0xA8, 0, 0}, RecordTrip::Exact, "a set value, Nr. 255"},
    {"HOR_GRLS.INI", 5, {0x18, 255, 0, 0, 0, 0, 0, 0, 0, 0}, RecordTrip::Exact, "Nr. 256"},
    {"HOR_GRLS.INI", 5, {0x18, 4, 0, 0, 0, 0, 0, 0, 0, 1}, RecordTrip::Inexact, "a reserved byte 9 is written as 0"},
    {"HOR_GRLS.INI", 5, {0x98, 4, 0, 0, 0, 0, 0, 0, 0, 1}, RecordTrip::Unused, "the same, disabled"},
    {"HOR_GRLS.INI", 5, {0x8F, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0}, RecordTrip::Inexact,
     "the one disabled record whose lines are an erased slot's, which a restore makes the list's end"},
    {"LCD_ALARMAS.INI", 0, Bytes(17, 0xFF), RecordTrip::Unused, "erased"},
    {"LCD_ALARMAS.INI", 0, Bytes(17, 0x00), RecordTrip::Unused, "zeroed"},
    {"LCD_ALARMAS.INI", 7, {0xFA, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Exact, "disabled: RES_BIT 251, no message"},
    {"LCD_ALARMAS.INI", 0, {5, 'A', 'L', 0x7F, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Inexact, "0x7F comes back as a space"},
    {"LCD_ALARMAS.INI", 0, {0xFF, 'P', 'U', 'M', 'P', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Inexact, "a RES_BIT byte of 255 comes back as RES_BIT 1"},
};

TEST(ProductSectionCodecs, RecordsAControllerHoldsSaveAsDecided) {
    for (const ProductCase& c : kProductCases) {
        const SectionCodec& codec = Product(c.file);
        EXPECT_EQ(TripOf(codec, c.index, c.record), c.trip) << c.file << ": " << c.why;
        EXPECT_EQ(ProductTripFault(codec, c.index, c.record), "") << c.why;
        // Only a record in use that the file cannot carry is named.
        std::vector<SectionBytes> records(static_cast<std::size_t>(codec.records), SectionBytes(c.record.size(), 0));
        records[static_cast<std::size_t>(c.index)] = c.record;
        const SectionSaveText text = EncodeSection(codec, records);
        const bool named = std::any_of(text.inexact.begin(), text.inexact.end(), [&](const std::string& w) {
            return w.starts_with(codec.recordName(c.index) + " ");
        });
        EXPECT_EQ(named, c.trip == RecordTrip::Inexact) << c.file << ": " << c.why;
    }
}

TEST(ProductSectionCodecs, LinesOfTheChosenForms) {
    // The general list's end as the compiler closes it.
    EXPECT_EQ(SavedLines(Product("HOR_GRLS.INI"), 3, Bytes(10, 0xFF)),
              (std::vector<std::string>{"[HORARIO_GRAL-204]", "255", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0",
                                        "0", "0", "0", "0", "0", "0", "0", "4", "1", "0.000000"}));
    // An erased trend, and a zeroed one, as the restore writes them back: value only.
    for (const Bytes& trend : {Bytes(5, 0xFF), Bytes(5, 0x00)})
        EXPECT_EQ(SavedLines(Product("GRAFICAS.INI"), 0, trend),
                  (std::vector<std::string>{"[GRAFICA 001]", "0", "1", "0", "1"}));
    // An erased label's name as the restore writes it back.
    EXPECT_EQ(SavedLines(Product("LABELS.INI"), 6, Bytes(20, 0xFF)),
              (std::vector<std::string>{"[ETIQUETA 7]", "255", "256", std::string(18, '_')}));

    EXPECT_EQ(SavedLines(Product("ADF.INI"), 0, Bytes{0x41, 0xAC, 0, 0}), std::vector<std::string>{"21.500000"});
    EXPECT_EQ(SavedLines(Product("ADF.INI"), 0, Bytes{0x3F, 0x9E, 0x06, 0x51}), std::vector<std::string>{"1.2345678"});
    // A blank alarm as its restore writes it back; one in use as the controller holds it.
    EXPECT_EQ(SavedLines(Product("LCD_ALARMAS.INI"), 0, Bytes(17, 0xFF)),
              (std::vector<std::string>{"1", std::string(16, ' ')}));
    Bytes lineBreak = {4, 'A', '\n', 'B', 0x80};
    lineBreak.resize(17, ' ');
    EXPECT_EQ(SavedLines(Product("LCD_ALARMAS.INI"), 0, lineBreak),
              (std::vector<std::string>{"5", "A B\x80            "}))
        << "a line break inside a value would move every line after it";
}

// A section file's lines, the header apart: the alarms as a save writes them.
std::vector<std::string> AlarmLines(const std::string& third) {
    std::vector<std::string> lines;
    for (int a = 1; a <= 8; ++a) {
        lines.push_back(std::to_string(200 + a));
        lines.push_back(a == 3 ? third : "Alarm          " + std::to_string(a));
    }
    lines.push_back("[FIN]");
    return lines;
}

std::vector<std::string> Numbers(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(std::to_string(i));
    lines.push_back("[FIN]");
    return lines;
}

// What a restore takes of a file before its first write: the fixed number of
// records, then the end line; a short file only where the section allows one.
TEST(ProductSectionCodecs, ARestoreCountsTheRecordsAndThenWantsTheEndLine) {
    const std::vector<std::string> fin = AlarmLines("[FIN] PUMP FAULT");
    DecodedSection alarms = DecodeSectionLines(Product("LCD_ALARMAS.INI"), fin);
    ASSERT_EQ(alarms.fault, "");
    ASSERT_EQ(alarms.records.size(), 8u);
    EXPECT_EQ(std::string(alarms.records[2].bytes.begin() + 1, alarms.records[2].bytes.end()), "[FIN] PUMP FAULT");
    EXPECT_EQ(alarms.records[7].bytes[0], 207) << "alarm 8 is read after the text";

    struct Refused {
        const char* file;
        std::vector<std::string> lines;
        const char* fault;
    };
    const std::vector<std::string> cut(fin.begin(), fin.begin() + 5);
    std::vector<std::string> extra = fin;
    extra.insert(extra.end() - 1, "9");
    std::vector<std::string> noNumber = Numbers(100);
    noNumber[10] = "";
    const Refused refused[] = {
        {"LCD_ALARMAS.INI", cut, "line 7: alarm 3 is cut short"},
        {"LCD_ALARMAS.INI", {fin.begin(), fin.end() - 1}, "line 18: \"[FIN]\" is missing after the last record"},
        {"LCD_ALARMAS.INI", AlarmLines("x"), ""},
        {"LCD_ALARMAS.INI", {fin.begin(), fin.begin() + 4}, "line 6: alarm 3 is cut short"},
        {"LCD_ALARMAS.INI", extra, "line 18: \"[FIN]\" is missing after the last record"},
        {"ADB.INI", noNumber, "line 12: ADB-11: no number in 0..255"},
        {"ADB.INI", {"256", "[FIN]"}, "line 2: ADB-1: no number in 0..255"},
        {"ADI.INI", {"65535", "-1", "[FIN]"}, "line 3: ADI-2: no number in 0..65535"},
        {"ADF.INI", {"nan", "-1e30", "[FIN]"}, ""},
        {"ADF.INI", {"1.5", "x", "[FIN]"}, "line 3: ADF-2: no number"},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(DecodeSectionLines(Product(r.file), r.lines).fault, r.fault) << r.file;

    // Forty registers and the end: registers 41..100 are left as they are.
    EXPECT_EQ(DecodeSectionLines(Product("ADB.INI"), Numbers(40)).records.size(), 40u);
    EXPECT_EQ(DecodeSectionLines(Product("ADB.INI"), Numbers(100)).records.size(), 100u);
}

// The files a save writes, read back by the restore's reader: CR LF on disk and
// LF alike, and a lighting file of 120 schedules as the Part's restore takes it.
TEST(ProductSectionCodecs, TheReaderTakesWhatTheSaveWrote) {
    const SectionCodec& lighting = Product("HOR_ILUM.INI");
    std::vector<SectionBytes> records(200, SectionBytes{0x14, 44, 6, 30, 0x3E, 0, 0, 0, 0, 0});
    records[7] = SectionBytes(10, 0xFF);
    const SectionSaveText text = EncodeSection(lighting, records);
    EXPECT_TRUE(text.inexact.empty());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("codec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* end : {"\r\n", "\n"}) {
        std::string file;
        for (const std::string& line : text.lines)
            file += line + end;
        const std::string path = (folder / "HOR_ILUM.INI").string();
        std::ofstream(path, std::ios::binary) << file;
        const DecodedSection back = ReadSection(lighting, path);
        ASSERT_EQ(back.fault, "") << end;
        ASSERT_EQ(back.records.size(), 200u);
        EXPECT_EQ(back.records[0].bytes, records[0]);
        EXPECT_EQ(SavedLines(lighting, 7, back.records[7].bytes), SavedLines(lighting, 7, records[7]));
        // Cut after 120 schedules where the end line stands: 120 records.
        std::vector<std::string> head(text.lines.begin() + 1, text.lines.begin() + 1 + 120 * 19);
        head.push_back("[FIN]");
        EXPECT_EQ(DecodeSectionLines(lighting, head).records.size(), 120u);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
