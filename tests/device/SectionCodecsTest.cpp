// The product's own codecs, as the project save's table names them: every
// record codec over the edge bytes of each of its bytes (0x00, 0xFF, the ends of
// its range and one past them), and the forms each file's reader takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/io/TextFile.h"
#include "plc/LogicFile.h"
#include "tests/support/SectionRoundTrip.h"

namespace {

// --- the product's codecs ---

// Each codec the project save names, over the edge records of each of its bytes,
// at its first, a middle and its last record (a lighting schedule's group, say).
TEST(ProductSectionCodecs, EveryEdgeRecordKeepsThePromiseOfTheFile) {
    // The expected fault is the empty string, so ProductTripFault reports a broken promise in
    // words and the failure message shows them. EXPECT lets the remaining records run after one
    // fails.
    for (const ProductCodec& p : ProductCodecs()) {
        // An ASSERT ends the whole test at the first codec without edge bytes, so a codec added to
        // the save's table has to get its row before the codecs behind it are tried.
        ASSERT_FALSE(p.base.empty()) << p.codec->file << " has no row of edge bytes in SectionRoundTrip.cpp";
        // Indices are zero-based. A section of 200 records is tried at 0, 103 and 199, one of 50
        // at 0, 28 and 49. The place matters because some codecs treat the same bytes differently
        // at different indices.
        for (int index : {0, p.codec->records / 2 + 3, p.codec->records - 1})
            for (const Bytes& record : EdgeRecords(p.base, p.edges))
                EXPECT_EQ(ProductTripFault(*p.codec, index, record), "");
    }
}

// Looks a codec up by its file name. The vector is local and gone on return, so the reference is
// valid only because the entry holds a pointer to a codec that outlives it. A table that held its
// codecs by value would leave this reference dangling.
const SectionCodec& Product(const std::string& file) {
    const std::vector<ProductCodec> codecs = ProductCodecs();
    const auto found = std::find_if(codecs.begin(), codecs.end(), [&](const ProductCodec& c) { return c.codec->file == file; });
    // A GoogleTest ASSERT returns from its function without a value and cannot be used where a
    // reference must be returned. The exception fails the calling test instead, with the file's
    // name in its text.
    if (found == codecs.end()) throw std::runtime_error(file + " has no codec in the project save's table");
    return *found->codec;
}

// One row of a table: the bytes a controller holds at one place of one file, and what a save
// followed by a restore makes of them. SystemBlocksAndSmsSlotsSaveAsDecided uses the same type for
// its own rows.
struct ProductCase {
    const char* file;
    // Zero-based, unlike the names in the files: index 15 of LIMITES.INI is saved as [LIMITE 16],
    // and index 205 of REMOTE_DUAL_CORE.INI as [RES_FLT-041].
    int index;
    // Raw bytes in the controller's order. A label may be given short: {0, 0} is a whole
    // LABELS.INI row here, while an erased label is written out as 20 bytes.
    Bytes record;
    // The expected class. Exact and Unused records pass without mention; an Inexact one has to be
    // named by the save.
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
    {"HOR_ILUM.INI",
     25,
     {0x88, 2, 0, 0, 0, 0, 0, 0, 0, 0},
     RecordTrip::Exact,
     "a disabled turn-off of its group's RES_BIT"},
    {"HOR_ILUM.INI",
     25,
     {0x14, 44, 6, 30, 0x3E, 0, 0, 0, 0, 0},
     RecordTrip::Exact,
     "ON at 6:30 on weekdays, BO-45"},
    {"HOR_ILUM.INI", 0, Bytes(10, 0x00), RecordTrip::Unused, "zeroed: weekly on no day"},
    {"HOR_ILUM.INI", 199, Bytes(10, 0xFF), RecordTrip::Unused, "erased: disabled"},
    {"HOR_ILUM.INI", 25, {0x18, 2, 24, 0, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Inexact, "a start hour of 24 shows 0"},
    {"HOR_ILUM.INI", 25, {0x28, 2, 6, 0, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Inexact, "a blinking RES_BIT is not written back"},
    {"HOR_ILUM.INI", 25, {0xA8, 2, 6, 0, 0x3E, 0, 0, 0, 0, 0}, RecordTrip::Inexact,
     "disabled too: its restore passes it over, so the save names it"},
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
    {"LABELS.INI", 4, {4, 10, 'P', 0x80}, RecordTrip::Inexact, "saved as read, and a restore writes \"_\" or \"?\""},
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
    {"HOR_GRLS.INI", 33, {0xCA, 0xFF, 0x08, 0xCA, 0xEF, 0x3B, 0xFF, 0xC2, 0x62, 0x92}, RecordTrip::Unused,
     "disabled, its set value a NaN with the sign bit and a payload"},
    {"HOR_GRLS.INI", 33, {0x4A, 0xFF, 0x08, 0xCA, 0xEF, 0x3B, 0xFF, 0xC2, 0x62, 0x92}, RecordTrip::Inexact,
     "the same in use: a NaN's payload is lost"},
    {"LCD_ALARMAS.INI", 0, Bytes(17, 0xFF), RecordTrip::Unused, "erased"},
    {"LCD_ALARMAS.INI", 0, Bytes(17, 0x00), RecordTrip::Unused, "zeroed"},
    {"LCD_ALARMAS.INI", 7, {0xFA, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Exact, "disabled: RES_BIT 251, no message"},
    {"LCD_ALARMAS.INI", 0, {5, 'A', 'L', 0x7F, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Inexact, "0x7F comes back as a space"},
    {"LCD_ALARMAS.INI", 0, {0xFF, 'P', 'U', 'M', 'P', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
     RecordTrip::Inexact, "a RES_BIT byte of 255 comes back as RES_BIT 1"},
    // Address, type code, number - 1.
    {"REMOTE.INI", 0, {0, 0, 0}, RecordTrip::Exact, "a cleared point"},
    {"REMOTE.INI", 49, {0xFF, 0xFF, 0xFF}, RecordTrip::Unused, "erased: a code the list lacks is NULL"},
    {"REMOTE.INI", 4, {5, 0, 6}, RecordTrip::Unused, "NULL keeps its number, not its address"},
    {"REMOTE.INI", 4, {0, 7, 99}, RecordTrip::Exact, "ADB-100 at address 0"},
    {"REMOTE.INI", 2, {253, 102, 0}, RecordTrip::Exact, "the slaves' broadcast"},
    {"REMOTE.INI", 3, {254, 103, 14}, RecordTrip::Exact, "a wireless point"},
    {"REMOTE.INI", 3, {7, 103, 14}, RecordTrip::Inexact, "a wireless point comes back at 254"},
    {"REMOTE.INI", 8, {5, 102, 0}, RecordTrip::Inexact, "a slave at an address no slave takes is not written"},
    {"REMOTE.INI", 8, {12, 1, 255}, RecordTrip::Inexact, "a number of 256"},
    {"REMOTE.INI", 8, {255, 1, 4}, RecordTrip::Inexact, "an address of 255"},
    // Address, function code, register - 1 (high byte first), format byte.
    {"REMOTE_MODBUS.INI", 0, {0, 0, 0, 0, 0}, RecordTrip::Exact, "a cleared point"},
    {"REMOTE_MODBUS.INI", 49, Bytes(5, 0xFF), RecordTrip::Unused, "erased"},
    {"REMOTE_MODBUS.INI", 1, {7, 0, 1, 2, 22}, RecordTrip::Unused, "disabled: register and format kept, not the address"},
    {"REMOTE_MODBUS.INI", 6, {7, 3, 0, 99, 22}, RecordTrip::Exact, "FLOAT32, byte order 2"},
    {"REMOTE_MODBUS.INI", 6, {7, 3, 0, 99, 0x30}, RecordTrip::Inexact, "a format byte outside the lists"},
    {"REMOTE_MODBUS.INI", 6, {101, 102, 0, 0, 0}, RecordTrip::Exact, "a TQ8 slave"},
    {"REMOTE_MODBUS.INI", 6, {101, 102, 0, 5, 0}, RecordTrip::Inexact, "a slave's register is written as 1"},
    {"REMOTE_MODBUS.INI", 6, {99, 102, 0, 0, 0}, RecordTrip::Inexact, "a slave at 99 is not written"},
    {"REMOTE_MODBUS.INI", 6, {0, 3, 0, 9, 0}, RecordTrip::Inexact, "no slave address for a read"},
    {"REMOTE_MODBUS.INI", 6, {7, 3, 0xFF, 0xFF, 0}, RecordTrip::Inexact, "a register of 65536"},
    // Address, type code, number - 1 as 16 bits; record 1 is RMT-51, record 206 RES_FLT-41.
    {"REMOTE_DUAL_CORE.INI", 10, {0, 0, 0, 0}, RecordTrip::Exact, "a cleared point keeps its address 0"},
    {"REMOTE_DUAL_CORE.INI", 419, Bytes(4, 0xFF), RecordTrip::Unused, "erased"},
    {"REMOTE_DUAL_CORE.INI", 10, {12, 150, 0, 4}, RecordTrip::Unused, "type 150 shows NULL"},
    {"REMOTE_DUAL_CORE.INI", 10, {12, 1, 0, 4}, RecordTrip::Exact, "AI-5 of device 12"},
    {"REMOTE_DUAL_CORE.INI", 10, {12, 1, 1, 4}, RecordTrip::Inexact, "a number above 255"},
    {"REMOTE_DUAL_CORE.INI", 0, {101, 102, 0, 0}, RecordTrip::Exact, "a slave on RMT-51"},
    {"REMOTE_DUAL_CORE.INI", 0, {12, 1, 0, 4}, RecordTrip::Inexact, "RMT-51 is kept for slaves"},
    {"REMOTE_DUAL_CORE.INI", 208, {12, 5, 0, 0}, RecordTrip::Inexact, "RES_FLT-44 is kept for slaves"},
    {"REMOTE_DUAL_CORE.INI", 209, {12, 5, 0, 0}, RecordTrip::Exact, "RES_FLT-45 is not"},
    // The same records in the NVRAM; record 206 is RES_FLT-51.
    {"REMOTE_EXPANDIDOS.INI", 0, {1, 0, 0, 0}, RecordTrip::Exact, "the NVRAM erase's record"},
    {"REMOTE_EXPANDIDOS.INI", 7, {0, 0, 0, 9}, RecordTrip::Exact, "the last point to poll"},
    {"REMOTE_EXPANDIDOS.INI", 7, {7, 0, 0, 9}, RecordTrip::Unused, "NULL at another address comes back at 1"},
    {"REMOTE_EXPANDIDOS.INI", 409, Bytes(4, 0xFF), RecordTrip::Unused, "erased"},
    {"REMOTE_EXPANDIDOS.INI", 7, {12, 9, 0, 4}, RecordTrip::Unused, "code 9 reads back as NULL"},
    {"REMOTE_EXPANDIDOS.INI", 7, {254, 103, 0, 4}, RecordTrip::Inexact, "a wireless point reads back as NULL"},
    {"REMOTE_EXPANDIDOS.INI", 7, {101, 102, 0, 0}, RecordTrip::Exact, "a slave"},
    {"REMOTE_EXPANDIDOS.INI", 7, {255, 1, 0, 4}, RecordTrip::Inexact, "an address of 255"},
    // Address, function code, register - 1 low byte first.
    {"REMOTE_MB_DUAL_CORE.INI", 0, {7, 3, 0x2B, 0x01}, RecordTrip::Exact, "register 300"},
    {"REMOTE_MB_DUAL_CORE.INI", 0, {0, 0, 0, 0}, RecordTrip::Exact, "a cleared point"},
    {"REMOTE_MB_DUAL_CORE.INI", 409, Bytes(4, 0xFF), RecordTrip::Unused, "erased"},
    {"REMOTE_MB_DUAL_CORE.INI", 9, {5, 102, 0, 0}, RecordTrip::Exact, "a code no function reads comes back as it is"},
    {"REMOTE_MB_DUAL_CORE.INI", 9, {7, 3, 0xFF, 0xFF}, RecordTrip::Inexact, "a register of 65536"},
    // LIMITES.INI: mode, type, start - 1, end - 1, minimum, maximum
    {"LIMITES.INI", 0, Bytes(12, 0x00), RecordTrip::Unused, "zeroed: mode 0 is disabled"},
    {"LIMITES.INI", 15, Bytes(12, 0xFF), RecordTrip::Unused, "erased: disabled, limits no number"},
    {"LIMITES.INI",
     3,
     {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     RecordTrip::Exact,
     "the defaults' disabled record"},
    {"LIMITES.INI",
     3,
     {3, 5, 0, 99, 0x80, 0, 0, 0, 0x7F, 0x80, 0, 0},
     RecordTrip::Exact,
     "limits -0 and infinity"},
    {"LIMITES.INI",
     3,
     {1, 5, 0, 255, 0x3F, 0x9E, 0x06, 0x51, 0x42, 0, 0, 0},
     RecordTrip::Inexact,
     "an end byte of 255 comes back 254"},
    {"LIMITES.INI",
     3,
     {2, 9, 0, 39, 0, 0, 0, 0, 0x7F, 0xC0, 0, 1},
     RecordTrip::Inexact,
     "a NaN's payload is lost"},
    // CALIB_AI.INI: the type word and the value float
    {"CALIB_AI.INI", 0, Bytes(6, 0xFF), RecordTrip::Unused, "erased: type 65535"},
    {"CALIB_AI.INI", 39, Bytes(6, 0x00), RecordTrip::Exact, "zeroed: the 12-bit converter, value 0"},
    {"CALIB_AI.INI",
     5,
     {0, 99, 0x3F, 0x80, 0, 0},
     RecordTrip::Exact,
     "no listed type: written back as it is"},
    {"CALIB_AI.INI", 5, {0, 99, 0xFF, 0xFF, 0xFF, 0xFF}, RecordTrip::Unused, "no listed type, no number"},
    {"CALIB_AI.INI",
     5,
     {0, 4, 0x47, 0x43, 0x50, 0},
     RecordTrip::Exact,
     "a multiplier of 50000, beyond the field"},
    {"CALIB_AI.INI", 5, {0, 4, 0xFF, 0xFF, 0xFF, 0xFF}, RecordTrip::Inexact, "a NaN's payload is lost"},
    // WIRELESS.INI: the live record's active, group and address
    {"WIRELESS.INI", 0, {1, 3, 17}, RecordTrip::Exact, "an active link"},
    {"WIRELESS.INI", 1, {0, 5, 17}, RecordTrip::Unused, "not active: its group is written as 0"},
    {"WIRELESS.INI", 2, {0xFF, 0xFF, 0xFF}, RecordTrip::Unused, "erased"},
    {"WIRELESS.INI", 3, {1, 10, 250}, RecordTrip::Inexact, "an address above 199 comes back 0"},
    // LCD_REMOTO.INI: the eight label bytes as the save reads them
    {"LCD_REMOTO.INI", 0, Bytes(8, 0xFF), RecordTrip::Exact, "a fresh EEPROM's label"},
    {"LCD_REMOTO.INI", 1, {'R', 'M', 'T', '-', '1', ' ', ' ', ' '}, RecordTrip::Exact, "padded with blanks"},
    {"LCD_REMOTO.INI", 2, {'A', 'B', 0xB7, 0xB7, 0xB7, 0xB7, 0xB7, 0xB7}, RecordTrip::Exact, "blank marks"},
    {"LCD_REMOTO.INI",
     3,
     {' ', 0, ' ', 0xFF, 0, 0, 0, 0},
     RecordTrip::Unused,
     "blanks, zeros and erased bytes"},
    {"LCD_REMOTO.INI", 4, {'A', '\n', 'B', ' ', ' ', ' ', ' ', ' '}, RecordTrip::Inexact, "a line break"},
};

// Each row is judged three ways: by the class TripOf gives it, by the general promise
// ProductTripFault checks, and by whether the save of a whole section names the record. A new row
// needs all three to agree.
TEST(ProductSectionCodecs, RecordsAControllerHoldsSaveAsDecided) {
    for (const ProductCase& c : kProductCases) {
        const SectionCodec& codec = Product(c.file);
        EXPECT_EQ(TripOf(codec, c.index, c.record), c.trip) << c.file << ": " << c.why;
        EXPECT_EQ(ProductTripFault(codec, c.index, c.record), "") << c.why;
        // Only a record in use that the file cannot carry is named.
        std::vector<SectionBytes> records(static_cast<std::size_t>(codec.records), SectionBytes(c.record.size(), 0));
        // The record has to stand at its own index, since the index can decide the result: in
        // REMOTE_DUAL_CORE.INI the bytes 12, 5, 0, 0 are Inexact at index 208 and Exact at 209.
        // The other records are zeros of the same length and are not looked at.
        records[static_cast<std::size_t>(c.index)] = c.record;
        // EncodeSection takes the section whole and collects in `inexact` one text for each record
        // it has to warn about, beside the lines of the file.
        const SectionSaveText text = EncodeSection(codec, records);
        const bool named = std::any_of(text.inexact.begin(), text.inexact.end(), [&](const std::string& w) {
            // The blank after the name keeps a short name from matching a longer one: without it
            // "RMT-5" would also be found in a text about "RMT-50".
            return w.starts_with(codec.recordName(c.index) + " ");
        });
        // The comparison works both ways. An Inexact record that is not named would be lost
        // silently, and a named Exact or Unused one would be a false alarm, so either fails the
        // row.
        EXPECT_EQ(named, c.trip == RecordTrip::Inexact) << c.file << ": " << c.why;
    }
}

// Pins the text itself, line by line, where the table above only pins the outcome. These strings
// are the file format: a change in one of them changes what earlier files and other readers have
// to agree with. SavedLines gives the lines of one record, its record line first where the section
// has one, without line ends.
TEST(ProductSectionCodecs, LinesOfTheChosenForms) {
    // The general list's end as the compiler closes it.
    EXPECT_EQ(SavedLines(Product("HOR_GRLS.INI"), 3, Bytes(10, 0xFF)),
              (std::vector<std::string>{"[HORARIO_GRAL-204]", "255", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0",
                                        "0", "0", "0", "0", "0", "0", "0", "4", "1", "0.000000"}));
    // A set value that is a NaN: byte 8, the period type's, shows as the value line gives it back.
    EXPECT_EQ(SavedLines(Product("HOR_GRLS.INI"), 33, Bytes{0xCA, 0xFF, 8, 0xCA, 0xEF, 0x3B, 0xFF, 0xC2, 0x62, 0x92}),
              (std::vector<std::string>{"[HORARIO_GRAL-234]", "0", "1", "4", "8", "202", "59", "239", "0", "0", "0", "0",
                                        "0", "0", "0", "0", "0", "0", "0", "10", "256", "-nan"}));
    // An erased trend, and a zeroed one, as the restore writes them back: value only.
    for (const Bytes& trend : {Bytes(5, 0xFF), Bytes(5, 0x00)})
        EXPECT_EQ(SavedLines(Product("GRAFICAS.INI"), 0, trend),
                  (std::vector<std::string>{"[GRAFICA 001]", "0", "1", "0", "1"}));
    // An erased label's name as the restore writes it back; one in use as read.
    EXPECT_EQ(SavedLines(Product("LABELS.INI"), 6, Bytes(20, 0xFF)),
              (std::vector<std::string>{"[ETIQUETA 7]", "255", "256", std::string(18, '_')}));
    // A label in use keeps its bytes above 0x7F as they are, so the expected string holds 0x80 and
    // 0xFF themselves. Only the erased label above is replaced, by 18 underscores. The number byte
    // 10 is shown one higher, as 11.
    EXPECT_EQ(SavedLines(Product("LABELS.INI"), 6, Bytes{4, 10, 'P', 0x80, 0xFF}),
              (std::vector<std::string>{"[ETIQUETA 7]", "4", "11", "P\x80\xFF"}));

    // The float's high byte comes first: 0x41AC0000 is 1.34375 times 16, that is 21.5. Six
    // decimals are enough to read it back, so it is written with six.
    EXPECT_EQ(SavedLines(Product("ADF.INI"), 0, Bytes{0x41, 0xAC, 0, 0}), std::vector<std::string>{"21.500000"});
    // 0x3F9E0651 needs a seventh decimal. With six it would read 1.234568, which is two float
    // steps higher, and the register would come back changed.
    EXPECT_EQ(SavedLines(Product("ADF.INI"), 0, Bytes{0x3F, 0x9E, 0x06, 0x51}), std::vector<std::string>{"1.2345678"});
    // A blank alarm as its restore writes it back; one in use as the controller holds it.
    EXPECT_EQ(SavedLines(Product("LCD_ALARMAS.INI"), 0, Bytes(17, 0xFF)),
              (std::vector<std::string>{"1", std::string(16, ' ')}));
    // The first byte is the RES_BIT less one, so 4 is saved as "5". The text begins at byte 1 and
    // holds a line break and a byte above 0x7F.
    Bytes lineBreak = {4, 'A', '\n', 'B', 0x80};
    // Fills the record to its 17 bytes with blanks: one RES_BIT byte and 16 characters of text.
    lineBreak.resize(17, ' ');
    // The break becomes a blank and 0x80 stays, so the text is still 16 characters long: four and
    // twelve blanks. In the literal the blank after \x80 also ends the hex escape, which would
    // otherwise take in any hex digit that followed.
    EXPECT_EQ(SavedLines(Product("LCD_ALARMAS.INI"), 0, lineBreak),
              (std::vector<std::string>{"5", "A B\x80            "}))
        << "a line break inside a value would move every line after it";
    // Unused remote points as their restores write them back.
    EXPECT_EQ(SavedLines(Product("REMOTE.INI"), 6, Bytes(3, 0xFF)),
              (std::vector<std::string>{"[REMOTO 007]", "1", "0", "1"}));
    // The format byte 22 has no value line: it travels in the record line as "6 2". The three
    // lines after it are the address 7, the function 3 and the register, whose bytes 0 and 99 hold
    // the number less one and so give 100.
    EXPECT_EQ(SavedLines(Product("REMOTE_MODBUS.INI"), 0, Bytes{7, 3, 0, 99, 22}),
              (std::vector<std::string>{"[REMOTO 001]- 6 2", "7", "3", "100"}));
    // The two files of expanded points number index 205 differently: RES_FLT-041 here, RES_FLT-051
    // in REMOTE_EXPANDIDOS.INI below. The erased bytes are saved as address 0, type 0, number 1.
    EXPECT_EQ(SavedLines(Product("REMOTE_DUAL_CORE.INI"), 205, Bytes(4, 0xFF)),
              (std::vector<std::string>{"[RES_FLT-041]", "0", "0", "1"}));
    // Address 0 is kept as "0" here. It is not turned into the address 1 that the erased NVRAM
    // record carries.
    EXPECT_EQ(SavedLines(Product("REMOTE_EXPANDIDOS.INI"), 205, Bytes{0, 0, 0, 0}),
              (std::vector<std::string>{"[RES_FLT-051]", "0", "0", "1"}));
    // Unlike the erased points above, this one keeps 255 for its address and its function; only
    // the register 0xFFFF is written as 1. The record line ends in "0 0" although these four bytes
    // hold no format.
    EXPECT_EQ(SavedLines(Product("REMOTE_MB_DUAL_CORE.INI"), 0, Bytes{0xFF, 0xFF, 0xFF, 0xFF}),
              (std::vector<std::string>{"[REMOTE-051] - 0 0", "255", "255", "1"}));
    // An LCD label in eight characters, a zero as a blank: a reader that takes
    // the line whole reads the label ours does.
    const SectionCodec& labels = Product("LCD_REMOTO.INI");
    // All eight characters are written, trailing blanks included. The zero in third place becomes
    // a blank so that the line keeps its length.
    EXPECT_EQ(SavedLines(labels, 0, Bytes{'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}),
              std::vector<std::string>{"AB      "});
    // Read back, the third byte is a blank and no longer the zero that was saved: the shown label
    // is the same, the bytes are not.
    EXPECT_EQ(labels.fromLines(0, std::vector<std::string>{"AB      "}).bytes,
              (Bytes{'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}));
    // A line shorter than eight characters gets a zero directly behind its text and blanks after
    // that, so "AB" becomes 'A', 'B', 0 and five blanks. The zero, and not the padding, tells the
    // two forms apart.
    EXPECT_EQ(labels.fromLines(0, std::vector<std::string>{"AB"}).bytes,
              (Bytes{'A', 'B', 0, ' ', ' ', ' ', ' ', ' '}))
        << "this program's earlier form: a shorter line is a shorter label";
    // An erased limit record is disabled, its limits no number; its restore writes them back so.
    const SectionCodec& limits = Product("LIMITES.INI");
    // Mode 255 is saved as "0", the disabled mode, and the type as "0". The start and end bytes
    // are capped at 255 on the line, not 256, and both float limits are NaNs with the sign bit
    // set.
    const std::vector<std::string> erased = SavedLines(limits, 15, Bytes(12, 0xFF));
    EXPECT_EQ(erased, (std::vector<std::string>{"[LIMITE 16]", "0", "0", "255", "255", "-nan", "-nan"}));
    // The restored bytes differ from the erased ones: "0" becomes mode 0xFF, each "255" becomes
    // 0xFE, and "-nan" becomes 0xFFC00000, since the text holds no payload. The record stays
    // disabled all the same, which is why the table counts it as Unused.
    EXPECT_EQ(limits.fromLines(15, erased).bytes,
              (Bytes{0xFF, 0, 0xFE, 0xFE, 0xFF, 0xC0, 0, 0, 0xFF, 0xC0, 0, 0}));
    // The lines give the end before the start, the reverse of the bytes. Start byte 0 and end byte
    // 9 are saved as "10" and then "1". The sign of -0 is kept, and 0x41A00000 is 20.
    EXPECT_EQ(SavedLines(limits, 0, Bytes{1, 5, 0, 9, 0x80, 0, 0, 0, 0x41, 0xA0, 0, 0}),
              (std::vector<std::string>{"[LIMITE 1]", "1", "5", "10", "1", "-0.000000", "20.000000"}));
}

// The base record of a product codec's edge row (a record in use that comes back).
Bytes Base(const std::string& file) {
    // Returns a copy, because the list ProductCodecs() gives is a temporary that lives only as
    // long as this loop.
    for (const ProductCodec& p : ProductCodecs())
        if (p.codec->file == file) return p.base;
    // Thrown so that a misspelt file name, or a missing edge row, fails the test by name instead
    // of handing on an empty record.
    throw std::runtime_error(file + " has no edge row");
}

// Takes the record by value, so the caller's base stays as it was and can serve for the next row.
// `at` is a position in the record, not an EE address (EE 48 is byte 22), and has to lie inside
// it, as operator[] does not check.
Bytes With(Bytes record, std::size_t at, std::uint8_t byte) {
    record[at] = byte;
    return record;
}

// A remote point whose values no field of its restore takes (an address of 255,
// a number of 256, a register of 65536) is saved as read, never as another point;
// its restore passes it over by name, as the fields refuse it, and writes the others.
TEST(ProductSectionCodecs, APointItsFieldsRefuseIsSavedAsReadAndPassedOverByName) {
    // Each row holds at least one value out of range. Where the number has 16 bits they join
    // before one is added: 1 and 4 give 256 + 4 + 1 = 261. Type codes are saved as places in the
    // list, so 102 becomes "8" and 103 becomes "9".
    struct Case {
        const char* file;
        int index;
        Bytes record;
        std::vector<std::string> values; // the lines after the record line
        // The record's name with the refused values only. The wireless point {255, 103, 255} is
        // saved at address 254, so just its number is at fault, while the slave {255, 102, 255}
        // has both listed.
        const char* passedOver;
    } const cases[] = {
        {"REMOTE.INI", 1, {255, 1, 3}, {"255", "1", "4"}, "RMT-2 (address 255)"},
        {"REMOTE.INI", 8, {12, 1, 255}, {"12", "1", "256"}, "RMT-9 (number 256)"},
        {"REMOTE.INI", 8, {255, 103, 255}, {"254", "9", "256"}, "RMT-9 (number 256)"},
        {"REMOTE.INI", 8, {255, 102, 255}, {"255", "8", "256"}, "RMT-9 (address 255, number 256)"},
        {"REMOTE_MODBUS.INI", 6, {0, 3, 0, 9, 0}, {"0", "3", "10"}, "RMT-7 (address 0)"},
        {"REMOTE_MODBUS.INI", 6, {7, 3, 0xFF, 0xFF, 0}, {"7", "3", "65536"}, "RMT-7 (register 65536)"},
        {"REMOTE_DUAL_CORE.INI", 10, {12, 1, 1, 4}, {"12", "1", "261"}, "RMT-61 (number 261)"},
        {"REMOTE_DUAL_CORE.INI", 206, {255, 5, 0, 0}, {"255", "5", "1"}, "RES_FLT-42 (address 255)"},
        {"REMOTE_EXPANDIDOS.INI", 7, {255, 1, 0, 4}, {"255", "1", "5"}, "RMT-58 (address 255)"},
        {"REMOTE_EXPANDIDOS.INI", 205, {12, 1, 0xFF, 0xFF}, {"12", "1", "65536"}, "RES_FLT-51 (number 65536)"},
        {"REMOTE_MB_DUAL_CORE.INI", 9, {7, 3, 0xFF, 0xFF}, {"7", "3", "65536"}, "RMT-60 (register 65536)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passedOver);
        const SectionCodec& codec = Product(c.file);
        const std::vector<std::string> lines = SavedLines(codec, c.index, c.record);
        // The first line is the record line, whose wording differs from file to file; the three
        // values behind it are what this test decides.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.values) << c.file;
        EXPECT_EQ(TripOf(codec, c.index, c.record), RecordTrip::Inexact) << "the save names it";
        EXPECT_EQ(ProductTripFault(codec, c.index, c.record), "");
        // In a file between two points in use, which its restore writes.
        const Bytes base = Base(c.file);
        // Builds a file of index + 2 records: good ones before the refused record and one after
        // it. For index 1 that is three records with the refused one in the middle, so a reader
        // that loses its place shows up in the record behind it.
        std::vector<std::string> file;
        for (int i = 0; i <= c.index + 1; ++i)
            for (const std::string& line : SavedLines(codec, i, i == c.index ? c.record : base))
                file.push_back(line);
        // The end line comes long before the section's full count. The remote sections allow that,
        // and the reader stops here with the records it has.
        file.emplace_back("[FIN]");
        const DecodedSection read = DecodeSectionLines(codec, file);
        // Empty means the file as a whole is taken: a refused record is no fault of the file.
        // ASSERT, because the checks below index into `records`.
        ASSERT_EQ(read.fault, "") << c.file;
        ASSERT_EQ(read.records.size(), static_cast<std::size_t>(c.index + 2));
        // The refused record keeps its place in the list, marked by this text, so the records
        // behind it keep their indices.
        EXPECT_EQ(read.records[static_cast<std::size_t>(c.index)].passedOver, c.passedOver);
        for (std::size_t i = 0; i < read.records.size(); ++i)
            if (i != static_cast<std::size_t>(c.index)) {
                EXPECT_EQ(read.records[i].passedOver, "") << i;
                // The neighbours are compared with what the codec reads from the same lines on
                // their own, at the same index. Any effect of the refused record on them would
                // show here.
                EXPECT_EQ(read.records[i].bytes, codec.fromLines(static_cast<int>(i), SavedLines(codec, static_cast<int>(i), base)).bytes) << i;
            }
    }
    // A value line that is no number is no point: the file is refused whole.
    std::vector<std::string> garbled = SavedLines(Product("REMOTE.INI"), 0, Base("REMOTE.INI"));
    garbled[1] = "twelve";
    garbled.emplace_back("[FIN]");
    EXPECT_EQ(DecodeSectionLines(Product("REMOTE.INI"), garbled).fault,
              "line 2: RMT-1: its address, type or number is no number, or its type is not 0..9");
}

// The system block (one record of the file's EEPROM bytes, EE 2 upward: EE 3 is
// byte 1, EE 48 byte 22, EE 29 byte 15, EE 88 byte 29) and the SMS slots (four
// head bytes, the telephone field from byte 4, the text field from byte 24).
TEST(ProductSectionCodecs, SystemBlocksAndSmsSlotsSaveAsDecided) {
    const Bytes system = Base("TQ8_SYS.INI");
    const Bytes slot = Base("SMS.INI");
    Bytes unpatterned = slot;
    // "600111222" and its zero fill bytes 4 to 13, and the field ends at byte 23. Only the ten
    // bytes from 14 to 23 change, so the number itself reads as before and the record differs from
    // `slot` only where nothing is shown.
    std::fill(unpatterned.begin() + 4 + 10, unpatterned.begin() + 24,
              0xFF); // behind "600111222" and its zero
    // Most rows change a single byte of a good record, so that byte alone decides the class. The
    // last two rows show what the enable byte does: the same damaged telephone field is Inexact in
    // an enabled slot and Unused once byte 0 is cleared.
    const ProductCase cases[] = {
        {"TQ8_SYS.INI", 0, Bytes(system.size(), 0x00), RecordTrip::Unused, "zeroed"},
        {"TQ8_SYS.INI", 0, Bytes(system.size(), 0xFF), RecordTrip::Unused, "erased"},
        {"TQ8_SYS.INI", 0, system, RecordTrip::Exact, "tq8sim's configured controller"},
        {"TQ8_SYS.INI", 0, With(system, 1, 9), RecordTrip::Exact,
         "a baud code the list lacks comes back as it stands"},
        {"TQ8_SYS.INI", 0, With(system, 22, 200), RecordTrip::Inexact, "a MaxMaster above 127 shows 127"},
        {"TQ8_SYS.INI", 0, With(system, 15, 0x84), RecordTrip::Inexact, "EE 29 bits besides the overrides"},
        {"TQ8_SYS.INI", 0, With(system, 29, 0), RecordTrip::Inexact, "a discovery code the list lacks"},
        {"SMS.INI", 0, Bytes(slot.size(), 0xFF), RecordTrip::Unused, "erased: disabled"},
        {"SMS.INI", 19, Bytes(slot.size(), 0x00), RecordTrip::Unused, "zeroed: disabled"},
        {"SMS.INI", 4, slot, RecordTrip::Exact, "an enabled slot as a write stores it"},
        {"SMS.INI", 4, With(slot, 1, 255), RecordTrip::Inexact, "a RES_BIT byte of 255 shows RES_BIT 1"},
        {"SMS.INI", 4, unpatterned, RecordTrip::Inexact,
         "behind its end the telephone field is not the pattern"},
        {"SMS.INI", 4, With(unpatterned, 0, 0), RecordTrip::Unused, "the same, disabled"},
    };
    // The classes and the general promise are checked as in the table above; whether a
    // whole-section save names the record is left out here.
    for (const ProductCase& c : cases) {
        const SectionCodec& codec = Product(c.file);
        EXPECT_EQ(TripOf(codec, c.index, c.record), c.trip) << c.file << ": " << c.why;
        EXPECT_EQ(ProductTripFault(codec, c.index, c.record), "") << c.why;
    }
    EXPECT_EQ(SavedLines(Product("SMS.INI"), 6, Bytes(slot.size(), 0xFF)),
              (std::vector<std::string>{"[SMS 7]", "0", "1", "0", "0", "", ""}))
        << "an erased slot reads as disabled, RES_BIT 1, empty fields";
}

// A section file's lines, the header apart: the alarms as a save writes them.
std::vector<std::string> AlarmLines(const std::string& third) {
    std::vector<std::string> lines;
    for (int a = 1; a <= 8; ++a) {
        lines.push_back(std::to_string(200 + a));
        // Only the text of alarm 3, entry 5, comes from the caller; the tests put an awkward text
        // there and then look at the alarms behind it.
        lines.push_back(a == 3 ? third : "Alarm          " + std::to_string(a));
    }
    lines.push_back("[FIN]");
    return lines;
}

// One number to a line, as the plain register sections hold them, so entry i is register i + 1.
// Values from 1 to 100 all fit the byte range of ADB.INI.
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
    // The third text begins with the end line's own characters. A reader that looked for "[FIN]"
    // on every line would stop after two alarms; this one has to take the line as text, because
    // alarm 3's text is due there.
    const std::vector<std::string> fin = AlarmLines("[FIN] PUMP FAULT");
    DecodedSection alarms = DecodeSectionLines(Product("LCD_ALARMAS.INI"), fin);
    ASSERT_EQ(alarms.fault, "");
    ASSERT_EQ(alarms.records.size(), 8u);
    // The text starts behind the RES_BIT byte. "[FIN] PUMP FAULT" has exactly 16 characters, so it
    // fills the field without padding.
    EXPECT_EQ(std::string(alarms.records[2].bytes.begin() + 1, alarms.records[2].bytes.end()), "[FIN] PUMP FAULT");
    // Line "208" is stored less one. Getting 207 in the last record proves that the reader was
    // still in step five alarms after the odd text.
    EXPECT_EQ(alarms.records[7].bytes[0], 207) << "alarm 8 is read after the text";

    // An empty `fault` marks a row that has to be accepted. Such rows stand among the refused ones
    // to show where the border runs.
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
    // The accepted rows matter as much as the others: "nan" and -1e30 are numbers to ADF.INI, and
    // a one-letter alarm text is long enough. In ADI.INI -1 is refused, not wrapped to 65535.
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
    // Compares the whole text of the fault, so the line number and the record's name are fixed
    // along with the refusal.
    for (const Refused& r : refused)
        EXPECT_EQ(DecodeSectionLines(Product(r.file), r.lines).fault, r.fault) << r.file;

    // The compiler's forms of the remote points: its record lines, its unused points as 0 0 0.
    std::vector<std::string> compiled;
    // Four lines for each of 50 points, the record line and three values. Only point 1 is in use,
    // with 12, 3 and 9. The record lines say REMOTE where the save writes REMOTO, so these readers
    // must not insist on the word.
    for (int n = 1; n <= 50; ++n)
        for (const std::string& line : {Format("[REMOTE %03d]", n), std::string(n == 1 ? "12" : "0"),
                                        std::string(n == 1 ? "3" : "0"), std::string(n == 1 ? "9" : "0")})
            compiled.push_back(line);
    compiled.emplace_back("[FIN]");
    // The same lines serve both files: the second value is a type in one and a Modbus function in
    // the other, and is stored in byte 1 in both.
    for (const char* file : {"REMOTE.INI", "REMOTE_MODBUS.INI"}) {
        const DecodedSection remotes = DecodeSectionLines(Product(file), compiled);
        ASSERT_EQ(remotes.fault, "") << file;
        ASSERT_EQ(remotes.records.size(), 50u) << file;
        EXPECT_EQ(remotes.records[0].bytes[1], 3) << file;
        // The number line holds 0, although numbers are stored less one. The result has to be a
        // cleared record, not one with 255 or 65535 in its last field. The sizes differ between
        // the files, so the zeros are counted from the record itself.
        EXPECT_EQ(remotes.records[49].bytes, Bytes(remotes.records[49].bytes.size(), 0)) << file;
    }
    const std::vector<std::string> compiledModbusExpanded = {"[RMT_X-051]", "0", "0", "0", "[FIN]"};
    // Again a record line of another wording and without the two trailing fields the save writes;
    // one record and the end line are enough for this section.
    const DecodedSection expanded = DecodeSectionLines(Product("REMOTE_MB_DUAL_CORE.INI"), compiledModbusExpanded);
    ASSERT_EQ(expanded.fault, "");
    EXPECT_EQ(expanded.records.at(0).bytes, (Bytes{0, 0, 0, 0}));
    // A record line that begins "[FIN]" ends the file; a value that is one is no value.
    std::vector<std::string> early(compiled.begin(), compiled.begin() + 12);
    // The twelve entries copied are three points of four lines, so the end line falls where a
    // fourth record line would be and closes the file normally.
    early.emplace_back("[FIN]");
    EXPECT_EQ(DecodeSectionLines(Product("REMOTE.INI"), early).records.size(), 3u);
    std::vector<std::string> finValue = compiled;
    finValue[5] = "[FIN]";
    EXPECT_EQ(DecodeSectionLines(Product("REMOTE.INI"), finValue).fault,
              "line 6: RMT-2: its address, type or number is no number, or its type is not 0..9");
    // Forms of the sections whose lines are more than numbers.
    const std::vector<std::string> oneLimit = {"[LIMITE 1]", "1", "5", "10", "1", "0.0", "20.0"};
    // Two records of seven lines. In each, entry 3 is the end, entry 4 the start and entry 5 the
    // minimum, which the changes below rely on.
    std::vector<std::string> limits = oneLimit;
    limits.insert(limits.end(), oneLimit.begin(), oneLimit.end());
    limits.push_back("[FIN]");
    const DecodedSection twoLimits = DecodeSectionLines(Product("LIMITES.INI"), limits);
    EXPECT_EQ(twoLimits.fault, "");
    EXPECT_EQ(twoLimits.records.size(), 2u) << "[FIN] where record 3 would start: the others stay";
    limits[4] = "0"; // a start the fields refuse: the record is passed over, the file taken
    const DecodedSection passed = DecodeSectionLines(Product("LIMITES.INI"), limits);
    EXPECT_EQ(passed.fault, "");
    // Refusing a start of 0 costs only this record: the text gives both bounds, and the file as a
    // whole is still without fault.
    EXPECT_EQ(passed.records.at(0).passedOver, "LIMITE 1 (start 0, end 10)");
    // The start is still 0 from before, yet the file is now refused whole. A text that is no
    // number weighs more than a value out of range, which would only pass the record over.
    limits[5] = "twenty";
    EXPECT_EQ(DecodeSectionLines(Product("LIMITES.INI"), limits).fault,
              "line 2: LIMITE 1: its minimum or maximum is no number");

    // Seven lines for each of 20 slots, the telephone and text fields last. Slot 2's text begins
    // with "[FIN]" and, like the alarm text, must not end the file.
    std::vector<std::string> sms;
    for (int n = 1; n <= 20; ++n)
        for (const std::string& line : std::vector<std::string>{Format("[SMS %d]", n), "1", "7", "2", "10",
                                                                "600", n == 2 ? "[FIN] door open" : "text"})
            sms.push_back(line);
    sms.push_back("[FIN]");
    const DecodedSection slots = DecodeSectionLines(Product("SMS.INI"), sms);
    ASSERT_EQ(slots.records.size(), 20u) << slots.fault;
    // The text field starts at byte 24 and "[FIN] door open" is 15 characters long, hence the end
    // at byte 39.
    EXPECT_EQ(std::string(slots.records[1].bytes.begin() + 24, slots.records[1].bytes.begin() + 39),
              "[FIN] door open");
    sms[7] = "[SMS 3]";
    EXPECT_EQ(DecodeSectionLines(Product("SMS.INI"), sms).fault,
              "line 9: SMS 2: its line is not \"[SMS 2]\"");

    // TQ8_SYS.INI: the full form of tq8sim's controller, and its earlier forms.
    const SectionCodec& system = Product("TQ8_SYS.INI");
    std::vector<std::string> full = SavedLines(system, 0, Base("TQ8_SYS.INI"));
    full.push_back("[FIN]");
    ASSERT_EQ(DecodeSectionLines(system, full).records.size(), 1u);
    EXPECT_EQ(DecodeSectionLines(system, full).records[0].bytes, Base("TQ8_SYS.INI"));
    // The first 14 lines alone are a complete earlier form. The reader has to fill in every later
    // block.
    std::vector<std::string> oldest(full.begin(), full.begin() + 14);
    oldest.push_back("[FIN]");
    const DecodedSection fourteen = DecodeSectionLines(system, oldest);
    ASSERT_EQ(fourteen.fault, "");
    // Turning the bytes back into lines shows both halves at once: the 14 lines read stay as they
    // were, and the rest must be the defaults listed.
    std::vector<std::string> defaults = SavedLines(system, 0, fourteen.records[0].bytes);
    EXPECT_EQ(std::vector<std::string>(defaults.begin(), defaults.begin() + 14),
              std::vector<std::string>(full.begin(), full.begin() + 14));
    EXPECT_EQ(std::vector<std::string>(defaults.begin() + 14, defaults.end()),
              (std::vector<std::string>{"1",   "<VER 2.00>", "0",   "0",   "0",          "0",          "10",
                                        "255", "255",        "127", "0",   "0",          "<VER 2.09>", "0",
                                        "255", "<VER 2.10>", "255", "255", "<VER 2.21>", "1",          "1"}))
        << "the LCD screen 1 and every later block's defaults";
    // Entry 26 is the "<VER 2.09>" line, so this cut ends exactly between two blocks, and a file
    // may stop there.
    std::vector<std::string> before209(full.begin(), full.begin() + 26);
    before209.push_back("[FIN]");
    EXPECT_EQ(DecodeSectionLines(system, before209).fault, "");
    std::vector<std::string> changed = full;
    changed[26] = "<VER 2.10>";
    EXPECT_EQ(DecodeSectionLines(system, changed).fault,
              "line 2: the system parameters: line 28 is not \"<VER 2.09>\"");
    changed = full;
    // The save caps MaxMaster at 127, so 200 can only come from a damaged or edited file, and the
    // reader refuses it instead of capping it again.
    changed[23] = "200"; // MaxMaster: no save writes more than 127
    EXPECT_EQ(DecodeSectionLines(system, changed).fault,
              "line 2: the system parameters: line 25: the BACnet MaxMaster is no number in 0..127");
    changed = full;
    changed[20] = "0"; // a slave time-out below the field's 3: the controller held it
    EXPECT_EQ(DecodeSectionLines(system, changed).fault, "");
    // Twenty entries stop four lines into the block that "<VER 2.00>" opens. Only that there is a
    // fault is checked, not its wording.
    std::vector<std::string> inside(full.begin(), full.begin() + 20);
    inside.push_back("[FIN]");
    EXPECT_NE(DecodeSectionLines(system, inside).fault, "") << "cut inside a block";

    // Forty registers and the end: registers 41..100 are left as they are.
    EXPECT_EQ(DecodeSectionLines(Product("ADB.INI"), Numbers(40)).records.size(), 40u);
    EXPECT_EQ(DecodeSectionLines(Product("ADB.INI"), Numbers(100)).records.size(), 100u);
}

// A PLC program through the table's codec: the Part's writer line for line, and
// its reader's own rules (fields kept from the previous record, the first
// record's from the editor's block, "[FIN]" and nothing else after block 400).
TEST(ProductSectionCodecs, APlcProgramKeepsItsReadersRules) {
    const SectionCodec& logic = Product("LOGIC.INI");
    // Ten bytes for each block. The second block is zero behind its first byte, so a value carried
    // over from the first one stands out.
    const std::vector<SectionBytes> blocks = {{19, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    const SectionSaveText text = EncodeSection(logic, blocks);
    EXPECT_TRUE(text.inexact.empty());
    const std::vector<LogicBlock> program = {LogicBlockFromBytes(blocks[0]), LogicBlockFromBytes(blocks[1])};
    // The table's codec and the writer that works on LogicBlock must give the same lines, the
    // header included. If only one of them is changed, this comparison fails.
    EXPECT_EQ(text.lines, LogicSectionLines(program));

    // Drops the header, because DecodeSectionLines starts at the first record line. Each block
    // then takes eleven entries: its record line and ten values.
    std::vector<std::string> kept(text.lines.begin() + 1, text.lines.end());
    // Block 2 begins at entry 11 and its values at entry 12, so entry 15 is its fourth value, byte
    // 3.
    kept[11 + 4] = ""; // block 2's p3: no number, so block 1's 3
    const DecodedSection carried = DecodeSectionLines(logic, kept);
    ASSERT_EQ(carried.fault, "");
    ASSERT_EQ(carried.records.size(), 2u);
    // Two blocks are fewer than the 400 the section can hold, so the reader also reports that it
    // met the end line early.
    EXPECT_TRUE(carried.endedEarly);
    EXPECT_EQ(carried.records[1].bytes, (SectionBytes{255, 0, 0, 3, 0, 0, 0, 0, 0, 0}));

    struct Case {
        std::vector<std::string> lines;
        std::size_t records;
        const char* fault;
    };
    std::vector<std::string> many;
    for (int b = 1; b <= 450; ++b) {
        const std::vector<std::string> record = SavedLines(logic, b - 1, blocks[0]);
        many.insert(many.end(), record.begin(), record.end());
    }
    many.emplace_back("[FIN]");
    std::vector<std::string> all400(many.begin(), many.begin() + 400 * 11);
    all400.emplace_back("[FIN]");
    std::vector<std::string> finValue = kept;
    // A "[FIN]" among the values cuts the record short here; it is not treated like the empty line
    // above, which only keeps the earlier value.
    finValue[2] = "[FIN]";
    std::vector<std::string> wide = kept;
    wide[3] = "256";
    const Case cases[] = {
        {{"[FIN]"}, 0, ""},
        {all400, 400, ""},
        {many, 0, "line 4402: a record follows block 400 where \"[FIN]\" belongs"},
        {finValue, 0, "line 4: a record is cut short"},
        {wide, 0, "line 5: a value lies outside 0..255"},
        {{kept.begin(), kept.end() - 1}, 0, "line 24: the file ends before \"[FIN]\""},
    };
    for (const Case& c : cases) {
        const DecodedSection read = DecodeSectionLines(logic, c.lines);
        EXPECT_EQ(read.fault, c.fault);
        // A fault leaves no records at all, even where good blocks came before it, so a caller
        // cannot write half a program.
        EXPECT_EQ(read.records.size(), c.records);
    }

    // From disk: any first line, and the first record's missing field from `start`.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("LOGIC-" + std::to_string(::getpid()) + ".INI");
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before ReadSection opens the file. Binary mode keeps the CR LF pairs as written. The first
    // value line is empty and nine zeros follow.
    std::ofstream(path, std::ios::binary) << "; compiled\r\n[BLOQUE 001]\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n";
    // The last argument stands in for a record before the first one. Only the empty field takes
    // its byte, the 7; the nine zeros in the file win over the ones given here.
    const DecodedSection read = ReadSection(logic, path.string(), SectionBytes{7, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Removed before the checks, because a failed ASSERT returns at once and would leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_EQ(read.fault, "");
    EXPECT_EQ(read.header, "; compiled");
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].bytes, (SectionBytes{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The files a save writes, read back by the restore's reader: CR LF on disk and
// LF alike, and a lighting file of 120 schedules as the Part's restore takes it.
TEST(ProductSectionCodecs, TheReaderTakesWhatTheSaveWrote) {
    const SectionCodec& lighting = Product("HOR_ILUM.INI");
    // One schedule repeated 200 times, in a form the table lists as Exact, so every record but the
    // erased one can be compared byte for byte.
    std::vector<SectionBytes> records(200, SectionBytes{0x14, 44, 6, 30, 0x3E, 0, 0, 0, 0, 0});
    records[7] = SectionBytes(10, 0xFF);
    const SectionSaveText text = EncodeSection(lighting, records);
    EXPECT_TRUE(text.inexact.empty());
    // The process number in the name keeps test processes that run side by side out of each
    // other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("codec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Writes the same path twice. Opening the stream empties the file, so the second pass reads
    // only LF lines.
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
        // An erased schedule does not come back as the same bytes, so both are turned into lines
        // again and compared there: what a person would see is the same.
        EXPECT_EQ(SavedLines(lighting, 7, back.records[7].bytes), SavedLines(lighting, 7, records[7]));
        // Cut after 120 schedules where the end line stands: 120 records.
        std::vector<std::string> head(text.lines.begin() + 1, text.lines.begin() + 1 + 120 * 19);
        // A schedule takes 19 lines, and the header is skipped. The end line added here stands
        // where the record line of schedule 121 would be.
        head.push_back("[FIN]");
        EXPECT_EQ(DecodeSectionLines(lighting, head).records.size(), 120u);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
