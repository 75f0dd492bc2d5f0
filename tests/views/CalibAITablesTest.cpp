// The analog input calibration's tables: input types, help texts, the CT
// calculators and the section records.

#include <gtest/gtest.h>

#include "views/CalibAITables.h"

#include "views/CalibAI.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Calls the tables and text functions behind the analog input calibration directly, with neither a
// dialog nor a controller. The first test sets the language and then looks up list entries,
// abbreviations, value labels and help texts by type code, including codes just outside the list.
// The CT test compares finished result texts and refusals. The last test turns section lines into
// record bytes, and a controller reply into curve constants.
TEST(CalibrationTables, InputTypesListHelpAndValueKind) {
    g_language = 1;
    EXPECT_EQ(InputTypeEntry(0), "12bit_ADC" + std::string(15, ' ') + "// ADC 12-bits : 0 - 4095");
    EXPECT_EQ(InputTypeEntry(10), W("THERMOCOUPLE_J_°C\t\t// Thermocouple type J, 51.7 uV/°C x191 amp"));
    EXPECT_EQ(InputTypeEntry(17), W("NTC_20K_TSAPA20x_12V_°C // NTC Greystone  20K Ohms @ 25°C in °C"));
    // These abbreviations are ten characters wide, padding included, so the listing's columns line
    // up. Codes 24 and -1 lie just past either end of the list and must give the fallback text
    // instead of indexing the table.
    EXPECT_EQ(ListingAbbreviation(1), W("Ni  1K °C "));
    EXPECT_EQ(ListingAbbreviation(23), "NTC B 5VPU");
    EXPECT_EQ(ListingAbbreviation(24), "Uknown ?  ");
    EXPECT_EQ(ListingAbbreviation(-1), "Uknown ?  ");
    for (int code : {4, 5, 9, 13})
        EXPECT_EQ(ValueLabel(code), "The value is a multiplier (X)") << code;
    for (int code : {0, 1, 12, 20, 24})
        EXPECT_EQ(ValueLabel(code), "The value is an offset (+/-)") << code;
    // Help texts are put together from shared sentences: the joins must give the texts exactly.
    EXPECT_EQ(InputTypeHelp(1),
              W("Temperature Sensor 1000 Ohms \n@ 21 °C Nickel. \nThe DIP-SW must be ON. \nThe "
                "offset value is added or subtracted from the read value."));
    EXPECT_EQ(InputTypeHelp(11),
              W("Thermocouple type K, 40.6 uV / ° C \nUse x191 amplifier. \nThe DIP-SW must be "
                "OFF. \nThe offset value is added or subtracted from the read value."));
    EXPECT_EQ(InputTypeHelp(16),
              W("NTC 10K Ohms Type-III @ 25 ° C (in °F) Type III \nConnect one side of the sensor "
                "to +12 vdc \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted "
                "to the value."));
    EXPECT_EQ(InputTypeHelp(21),
              "NTC use curve A settings PU-5V\nConnect one side of the sensor to 0V\nThe DIP-SW "
              "must be ON. \nThe offset value is added or subtracted to the value.");
    EXPECT_EQ(InputTypeHelp(24), "ERROR, analog input without specific type");
}

TEST(CalibrationTables, TheCtCalculatorsLines) {
    // 100 A over 0.1 A is the 1000:1 ratio. 0.1 A through 100 ohms drops 10 V and burns 1 W, and
    // 100 A / 10 V is the multiplier 10.00.
    EXPECT_EQ(CtCalculatorText(100, 100),
              "Multiplier= \t[10.00]\nResistor= \t100.0 ohms\n\t@1.00 Watts 1%\n"
              "Prim.:Sec. ratio=\t1000:1\nMax vDrop=\t10.00 Volts\nMax sec.=\t100.00 mA");
    // 0.25 A through 15 ohms makes 3.75 V and 0.9375 W, shown as 0.94; 200 A / 3.75 V gives 53.33.
    EXPECT_EQ(CtCalculatorText(200, 250),
              "Multiplier= \t[53.33]\nResistor= \t15.0 ohms\n\t@0.94 Watts 1%\n"
              "Prim.:Sec. ratio=\t800:1\nMax vDrop=\t3.75 Volts\nMax sec.=\t250.00 mA");
    EXPECT_TRUE(CtCalculatorText(600, 500).find("Resistor= \t3.9 ohms") != std::string::npos);
    // One mA more than the 100 mA that got 100 ohms already moves to the 15 ohm resistor.
    EXPECT_TRUE(CtCalculatorText(5, 101).find("Resistor= \t15.0 ohms") != std::string::npos);
    // The limits are inclusive: primaries of 5 and 600 were accepted just above, while 4 and 601
    // get the range text instead of a result.
    EXPECT_EQ(CtCalculatorText(4, 100), " Primary CT current must be:\n\n5 <= Amperes <= 600 )");
    EXPECT_EQ(CtCalculatorText(601, 100), " Primary CT current must be:\n\n5 <= Amperes <= 600 )");
    EXPECT_EQ(CtCalculatorText(100, 19), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
    EXPECT_EQ(CtCalculatorText(100, 501), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
}

TEST(CalibrationTables, SectionRecordsAndNtcConstantsAsStored) {
    // A record: the type word, then the value float, as their replies carry them.
    struct Record {
        std::vector<std::string> lines;
        std::vector<std::uint8_t> bytes; // empty: the file is refused
    };
    // Type and value are both stored high byte first, so 2.5 becomes 40 20 00 00. The header line
    // is not judged, but the type must be a number that fits 16 bits: -1, 65536 and a blank are
    // refused.
    const Record records[] = {
        {{"[CALIB_AI 001]", "4", "2.500000"}, {0, 4, 0x40, 0x20, 0, 0}},
        {{"[ANY]", "23", "-9999"}, {0, 23, 0xC6, 0x1C, 0x3C, 0}},
        {{"", "65535", "-nan"}, {0xFF, 0xFF, 0xFF, 0xC0, 0, 0}}, // erased memory, as a save writes it
        {{"", "24", "10000"}, {0, 24, 0x46, 0x1C, 0x40, 0}}, // neither a listed type nor the field's range
        {{"", "-1", "0"}, {}},
        {{"", "65536", "0"}, {}},
        {{"", "", "1"}, {}},
        {{"", "1", "x"}, {}},
    };
    for (const Record& r : records) {
        const RecordFromLines back = kCalibCodec.fromLines(0, r.lines);
        EXPECT_EQ(back.fault.empty(), !r.bytes.empty()) << r.lines[1] << " " << r.lines[2];
        // A refused record must also leave no bytes behind, so nothing half-built can be written.
        EXPECT_EQ(back.bytes, r.bytes) << r.lines[1] << " " << r.lines[2];
    }
    // The type word alone decides here: both values are zero, yet 23, the last listed type, counts
    // as used.
    EXPECT_TRUE(kCalibCodec.unused(0, std::vector<std::uint8_t>{0, 24, 0, 0, 0, 0}));
    EXPECT_FALSE(kCalibCodec.unused(0, std::vector<std::uint8_t>{0, 23, 0, 0, 0, 0}));

    // Data byte 0 is the reference input; the constants follow, least significant byte first.
    const std::string reply = "A03"
                              "0000803F"
                              "000000C0"
                              "0000C07F"
                              "CC";
    // Index 1 skips the byte 03. The next four bytes, 00 00 80 3F, reversed are 3F800000, which is
    // 1.0; 000000C0 gives -2.0 and 0000C07F a NaN.
    const std::array<float, 3> curve = DecodeNtcCurve(reply, 1);
    EXPECT_FLOAT_EQ(curve[0], 1.0f);
    EXPECT_FLOAT_EQ(curve[1], -2.0f);
    EXPECT_TRUE(std::isnan(curve[2]));
    EXPECT_TRUE(NtcConstantValid(0.0f));
    EXPECT_TRUE(NtcConstantValid(1.0f));
    // Zero is the lowest valid constant, so even a tiny negative is refused. NaN compares false
    // with everything and has to be refused as well.
    EXPECT_FALSE(NtcConstantValid(-1e-9f));
    EXPECT_FALSE(NtcConstantValid(std::nanf("")));
}

} // namespace
