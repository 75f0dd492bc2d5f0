// Every section's record codec over the edge bytes of each of its bytes (0x00,
// 0xFF, the ends of its range and one past them): what the save writes comes back
// from its restore byte for byte, or the save names the record and fails; and the
// records a real controller holds (erased, cleared, configured) on the side this
// branch chose for each.

#include <algorithm>
#include <gtest/gtest.h>

#include "tests/support/SectionRoundTrip.h"

namespace {

const SectionCodec& Codec(const std::string& name) {
    const auto codecs = SectionCodecs();
    const auto found = std::find_if(codecs.begin(), codecs.end(), [&](const SectionCodec& c) { return c.name == name; });
    EXPECT_NE(found, codecs.end()) << name;
    return *found;
}

TEST(SectionCodecs, EveryEdgeRecordComesBackOrIsNamed) {
    for (const SectionCodec& codec : SectionCodecs())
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
    {"ADF.INI", {0x3F, 0x9E, 0x06, 0x51}, false, "1.2345678 comes back bit for bit"},
    {"ADF.INI", {0x00, 0x00, 0x00, 0x01}, false, "the smallest subnormal too"},
    {"ADF.INI", {0xFF, 0xFF, 0xFF, 0xFF}, true, "an erased float is no number"},
    {"LIMITES.INI", {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, "a reset record"},
    {"LIMITES.INI", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, "mode 0 is written back as 255"},
    {"LIMITES.INI", {1, 5, 0, 255, 0x3F, 0x9E, 0x06, 0x51, 0x42, 0, 0, 0}, true, "an end byte of 255 comes back 254"},
    {"FESTIVOS.INI", {29, 2}, false, "29 February"},
    {"FESTIVOS.INI", {31, 4}, true, "31 April is written as 30"},
    {"FESTIVOS.INI", {0xFF, 0xFF}, true, "an erased holiday shows 0/0"},
    {"HOR_ILUM.INI", {0x88, 2, 0, 0, 0, 0, 0, 0, 0, 0}, false, "a disabled turn-off of its group's RES_BIT"},
    {"HOR_ILUM.INI", {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, "type bits 0 are written as 8"},
    {"HOR_ILUM.INI", {0x18, 2, 24, 0, 0, 0, 0, 0, 0, 0}, true, "a start hour of 24 shows 0"},
    {"HOR_ILUM.INI", std::vector<std::uint8_t>(10, 0xFF), true, "an erased lighting record"},
    {"HOR_GRLS.INI, its end", std::vector<std::uint8_t>(10, 0xFF), false, "the list's end, erased"},
    {"HOR_GRLS.INI", {0x18, 4, 24, 60, 32, 4, 24, 61, 7, 0}, false, "hours, minutes and day as the bytes hold them"},
    {"HOR_GRLS.INI", {0x48, 254, 0, 0, 0, 0, 0x41, 0xA8, 0, 0}, false, "a set value, Nr. 255"},
    {"HOR_GRLS.INI", {0x18, 255, 0, 0, 0, 0, 0, 0, 0, 0}, true, "Nr. 256 is outside the file's 1..255"},
    {"HOR_GRLS.INI", {0x18, 4, 0, 0, 0, 0, 0, 0, 0, 1}, true, "a reserved byte 9 is written as 0"},
    {"GRAFICAS.INI", {0, 0, 0, 0, 4}, false, "an unused trend as the compiler writes it"},
    {"GRAFICAS.INI", {0, 0, 0, 0, 0}, true, "no bytes per sample is written as 4"},
    {"GRAFICAS.INI", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, "a trend without a header"},
    {"GRAFICAS.INI", {0, 14, 0, 0, 4}, true, "a type above 12 shows as 0"},
    {"GRAFICAS.INI", {14, 0, 0, 0, 4}, true, "a status other than 0: no header"},
    {"LABELS.INI", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, "an unused label"},
    {"LCD_ALARMAS.INI", {5, 'A', 'L', 0x7F, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, true,
     "0x7F comes back as a space"},
    {"LCD_ALARMAS.INI", {5, 'A', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, "zero bytes come back as spaces"},
    {"LCD_REMOTO.INI", std::vector<std::uint8_t>(8, 0xFF), false, "a fresh EEPROM's label"},
    {"LCD_REMOTO.INI", {'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}, false, "a label as a write stores it"},
    {"LCD_REMOTO.INI", {'A', 'B', 0, 0, 0, 0, 0, 0}, true, "zeros behind the end"},
    {"REMOTE.INI", {0, 0, 0}, false, "a cleared point"},
    {"REMOTE_DUAL_CORE.INI", {0, 0, 0, 0}, false, "a cleared point keeps its address 0"},
    {"REMOTE_EXPANDIDOS.INI", {1, 0, 0, 0}, false, "the NVRAM erase's record"},
    {"LCD_PERSONALIZADO.INI", {0, 0, 0, 0, 254}, false, "RES_FLT 255 unused"},
    {"LCD_PERSONALIZADO.INI", {0, 0, 0, 0, 255}, true, "a register byte of 255 comes back 254"},
};

TEST(SectionCodecs, RecordsAControllerHoldsSaveOrAreNamedAsDecided) {
    for (const Case& c : kCases) {
        const SectionCodec& codec = Codec(c.codec);
        const RoundTrip trip = codec.Trip(c.record);
        EXPECT_EQ(!trip.refusal.empty(), c.refused) << c.why << ": " << Describe(codec, c.record, trip);
        EXPECT_TRUE(trip.Holds()) << c.why << ": " << Describe(codec, c.record, trip);
    }
}

// The forms chosen for what a display form would lose.
TEST(SectionCodecs, LinesOfTheChosenForms) {
    EXPECT_EQ(Codec("ADF.INI").Trip(Bytes{0x41, 0xAC, 0, 0}).lines, std::vector<std::string>{"21.500000"});
    EXPECT_EQ(Codec("ADF.INI").Trip(Bytes{0x3F, 0x9E, 0x06, 0x51}).lines,
              std::vector<std::string>{"1.2345678"});
    EXPECT_EQ(Codec("LCD_REMOTO.INI").Trip(Bytes{'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}).lines,
              std::vector<std::string>{"AB"});
    EXPECT_EQ(Codec("LCD_REMOTO.INI").Trip(Bytes(8, 0xFF)).lines, std::vector<std::string>{std::string(8, '\xFF')});
    // The general list's end as the compiler closes it.
    const std::vector<std::string> end = Codec("HOR_GRLS.INI, its end").Trip(Bytes(10, 0xFF)).lines;
    const std::vector<std::string> closing = {"[HORARIO_GRAL-201]", "255", "1", "0", "0", "0", "0", "1", "0", "0", "0",
                                              "0", "0", "0", "0", "0", "0", "0", "0", "4", "1", "0.000000"};
    EXPECT_EQ(end, closing);
}

} // namespace
