// The cost of a billing period, the price file "tarifas.ini" and the dialog
// that edits it.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "meter/AjustePrecios.h"
#include "meter/TariffCost.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

// A demand price of 0 leaves only the energy in the total, so the power factor's effect can be
// read from it directly.
constexpr TariffPrices kUnitPrices{1, 1, 1, 0, 0.3f, 0.15f};

// Figures are compared as formatted text, so the rounding shown to the user is part of what is
// tested.
TEST(TariffCost, DemandPowerFactorAndTotals) {
    struct Case {
        const char* what;
        // Each group of three runs base, intermediate, peak: first the kWh, then the kVAh, then
        // the demands.
        PeriodEnergy period;
        TariffPrices prices;
        const char* df;        // billable demand, charged
        const char* fp;        // "%1.1f"
        // Gives the direction of the adjustment, as percent is positive for a bonus too. It is
        // also true for a power factor of 0, where percent is 0 and the total stays unadjusted.
        bool surcharge;
        const char* percent;   // "%1.2f"
        const char* total;     // "%1.2f"
    };
    // At 85 %, 0.6 * (90 / 85 - 1) is 3.53 %, and 255 becomes 264.00. At 95 %, 0.25 * (1 - 90 /
    // 95) is 1.32 %, and 285 falls to 281.25. The power factor is the mean of the three bands'
    // ratios: with energy in one band only, (0/1 + 10/10 + 0/1) / 3 gives 33.3 %. The billable
    // demand is rounded up to a whole number before pricing, so 120.01 costs 121 * 2, less 2.5 %,
    // or 235.95.
    const Case cases[] = {
        {"FP 85 %: surcharge", {{85, 85, 85}, {100, 100, 100}, {}}, kUnitPrices, "0", "85.0", true, "3.53", "264.00"},
        {"FP 95 %: bonus", {{95, 95, 95}, {100, 100, 100}, {}}, kUnitPrices, "0", "95.0", false, "1.32", "281.25"},
        {"DF 120.0 charged as 120", {{1, 1, 1}, {1, 1, 1}, {0, 0, 120}}, {0, 0, 0, 2, 0.3f, 0.15f}, "120", "100.0",
         false, "2.50", "234.00"},
        {"DF 120.01 charged as 121", {{1, 1, 1}, {1, 1, 1}, {0, 0, 120.01f}}, {0, 0, 0, 2, 0.3f, 0.15f}, "121",
         "100.0", false, "2.50", "235.95"},
        {"DI = DP: no intermediate term", {{1, 1, 1}, {1, 1, 1}, {50, 100, 100}}, {0, 0, 0, 1, 0.3f, 0.15f}, "100",
         "100.0", false, "2.50", "97.50"},
        {"DI above DP, DB above both", {{1, 1, 1}, {1, 1, 1}, {120, 110, 100}}, {0, 0, 0, 1, 0.3f, 0.15f}, "105",
         "100.0", false, "2.50", "102.38"},
        {"a kVAh of 0 counts as 1", {{0, 10, 0}, {0, 10, 0}, {}}, kUnitPrices, "0", "33.3", true, "102.00",
         "20.20"},
        {"no energy: neither surcharge nor bonus", {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, {1, 1, 1, 2, 0.3f, 0.15f},
         "10", "0.0", true, "0.00", "20.00"},
        {"all zero", {}, {}, "0", "0.0", true, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        const TariffCost cost = ComputeTariffCost(c.period, c.prices);
        EXPECT_EQ(Format("%1.0f", static_cast<double>(cost.dfCharged)), c.df) << c.what;
        EXPECT_EQ(Format("%1.1f", static_cast<double>(cost.powerFactor)), c.fp) << c.what;
        EXPECT_EQ(cost.surcharge, c.surcharge) << c.what;
        EXPECT_EQ(Format("%1.2f", static_cast<double>(cost.percent)), c.percent) << c.what;
        EXPECT_EQ(Format("%1.2f", static_cast<double>(cost.total)), c.total) << c.what;
    }
}

// Prices the file takes (finite) can still make a figure overflow; the cost is
// then no number and is not given.
TEST(TariffCost, PricesWhoseFiguresOverflowGiveNoFiniteCost) {
    // The peak demand, 110, is the highest of the three, so both demand differences are 0 and even
    // huge factors add nothing.
    const PeriodEnergy period{{1520.25f, 2840.5f, 960.75f}, {1610, 3010.25f, 1010.5f}, {62.5f, 91.25f, 110}};
    struct Case {
        const char* what;
        TariffPrices prices;
        bool finite;
    };
    // The largest float is about 3.4e38. A demand price of 3e37 passes as a price but not once
    // multiplied by 110. Prices of 1e30 leave room: the sums stay near 1e34.
    const Case cases[] = {
        {"the defaults", kDefaultTariffPrices, true},
        {"the largest float as the base price", {3.4e38f, 0.8527f, 1.8143f, 188.67f, 0.3f, 0.15f}, false},
        {"3e38 for every energy price: a sum of infinities",
         {3e38f, 3e38f, 3e38f, 188.67f, 0.3f, 0.15f},
         false},
        {"a demand price that overflows with the demand",
         {0.7129f, 0.8527f, 1.8143f, 3e37f, 0.3f, 0.15f},
         false},
        {"a demand factor that overflows the billable demand",
         {0.7129f, 0.8527f, 1.8143f, 188.67f, 3e38f, 3e38f},
         true}, // DI and DB lie below DP: the factors multiply 0
        {"large but finite", {1e30f, 1e30f, 1e30f, 1e30f, 0.3f, 0.15f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeTariffCost(period, c.prices).finite, c.finite) << c.what;
    // Here base exceeds intermediate and intermediate exceeds peak, each by 100, so a factor of
    // 3e38 is multiplied by 100 and overflows.
    const PeriodEnergy steep{{1, 1, 1}, {1, 1, 1}, {300, 200, 100}};
    EXPECT_FALSE(ComputeTariffCost(steep, {0, 0, 0, 1, 3e38f, 3e38f}).finite);
}

TEST(TariffCost, DemandTermsOfTheFormula) {
    // DI - DP is 110 - 100 = 10. DB is compared with the larger of the other two, 120 - 110 = 10.
    // The billable demand is 100 + 0.3 * 10 + 0.15 * 10 = 104.5, charged as 105. With no energy,
    // energyCost is just that demand at a price of 1, before any power factor adjustment.
    const TariffCost cost = ComputeTariffCost({{}, {}, {120, 110, 100}}, {0, 0, 0, 1, 0.3f, 0.15f});
    EXPECT_FLOAT_EQ(cost.dDI_DP, 10);
    EXPECT_FLOAT_EQ(cost.dDB_DPI, 10);
    EXPECT_FLOAT_EQ(cost.df, 104.5f);
    EXPECT_FLOAT_EQ(cost.energyCost, 105);
}

class TariffFile : public ::testing::Test {
protected:
    // Must stay declared before path, whose initialiser uses it; members are initialised in
    // declaration order.
    TempFolder folder;
    std::string path = folder / "tarifas.ini";
};

TEST_F(TariffFile, SixFiniteNumbersOrNothing) {
    struct Case {
        const char* what;
        const char* bytes;
        bool ok;
        // Stays 0 in the refused cases, where it is not compared.
        float frb = 0; // the sixth value read
    };
    const Case cases[] = {
        {"good, CR LF", "0.7129\r\n0.8527\r\n1.8143\r\n188.6700\r\n0.3000\r\n0.1500\r\n", true, 0.15f},
        {"good, LF and blanks", " 1\n2 \n3\n4\n5\n6", true, 6},
        {"five lines", "1\n2\n3\n4\n5\n", false},
        {"a word", "1\n2\nthree\n4\n5\n6\n", false},
        {"a number with a tail", "1\n2\n3x\n4\n5\n6\n", false},
        {"nan", "1\n2\n3\nnan\n5\n6\n", false},
        {"infinity", "1\n2\n3\n4\ninf\n6\n", false},
        {"an empty line", "1\n\n3\n4\n5\n6\n", false},
    };
    for (const Case& c : cases) {
        PutFileBytes(path, c.bytes);
        // The nines reveal a partial read. Every refused case begins with a valid 1, so a reader
        // that stored values as it went would leave base at 1.
        TariffPrices prices{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ReadTariffPrices(path, prices), c.ok) << c.what;
        if (c.ok)
            EXPECT_FLOAT_EQ(prices.frb, c.frb) << c.what;
        else
            EXPECT_FLOAT_EQ(prices.base, 9) << c.what; // untouched
    }
    // Starts as a reason neither call should give, so the checks prove that it was set. The file
    // still holds the loop's last case, the one with an empty line, which gives NotSixNumbers;
    // removing it gives Missing.
    TariffRefusal why = TariffRefusal::Overflow;
    TariffPrices prices;
    EXPECT_FALSE(ReadTariffPrices(path, prices, &why));
    EXPECT_EQ(why, TariffRefusal::NotSixNumbers);
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadTariffPrices(path, prices, &why));
    EXPECT_EQ(why, TariffRefusal::Missing);
}

// What the dialog cannot take back is not written: the old file stays.
TEST_F(TariffFile, APriceThatIsNoNumberIsNotWritten) {
    PutFileBytes(path, "1\n2\n3\n4\n5\n6\n");
    // The old bytes must survive both refusals, so the values have to be checked before the file
    // is truncated or replaced.
    for (float price : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        TariffPrices prices = kDefaultTariffPrices;
        prices.demand = price;
        EXPECT_FALSE(WriteTariffPrices(path, prices));
        EXPECT_EQ(FileBytes(path), "1\n2\n3\n4\n5\n6\n");
    }
}

TEST_F(TariffFile, WrittenFourDecimalsALineAndReadBack) {
    ASSERT_TRUE(WriteTariffPrices(path, kDefaultTariffPrices));
    // Every line ends in CR LF, the sixth included, although the reader also takes bare LF and a
    // last line without an end.
    EXPECT_EQ(FileBytes(path), "0.7129\r\n0.8527\r\n1.8143\r\n188.6700\r\n0.3000\r\n0.1500\r\n");
    TariffPrices prices;
    ASSERT_TRUE(ReadTariffPrices(path, prices));
    EXPECT_FLOAT_EQ(prices.demand, 188.67f);
    EXPECT_FLOAT_EQ(prices.frb, 0.15f);
}

// The dialog uses the relative name "tarifas.ini", so these tests depend on the current folder
// that link sets up. The templates must be registered before a dialog is created.
class PriceDialog : public DialogTest {
protected:
    PriceDialog() { RegisterKwatrixTemplates(); }
    MeterLink link; // the scratch current folder
};

TEST_F(PriceDialog, ShowsTheFileAndSavesDefaultsOnOk) {
    PutFileBytes("tarifas.ini", "1.5\n2\n3\n4\n0.5\n0.25\n");
    desktop.When(IDD_AJUSTE_PRECIOS)
        .Do([](CDialog& d) {
            // Parsing the text leaves the number of decimals shown open. 1.5 and 0.25 are exact in
            // binary, so plain equality holds.
            EXPECT_EQ(std::stof(d.GetDlgItemText(IDC_PRICE_BASE)), 1.5f);
            EXPECT_EQ(std::stof(d.GetDlgItemText(IDC_PRICE_BASE + 5)), 0.25f);
        })
        .Click(IDC_PRICES_DEFAULT)
        .Do([&](CDialog&) { EXPECT_EQ(link.File("tarifas.ini"), "1.5\n2\n3\n4\n0.5\n0.25\n"); }) // not yet
        .SetText(IDC_PRICE_BASE + 2, "2.5")
        .Click(IDC_PRICES_OK);
    CAjustePrecios dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The defaults with only the third price changed: the edit fields follow the order of the
    // file's lines, from IDC_PRICE_BASE on.
    EXPECT_EQ(link.File("tarifas.ini"), "0.7129\r\n0.8527\r\n2.5000\r\n188.6700\r\n0.3000\r\n0.1500\r\n");
}

// A corrupt file counts as missing; a file that cannot be replaced keeps the
// dialog open with the old file (here a folder in its place).
TEST_F(PriceDialog, CorruptFileShowsZerosAndAFailedSaveStaysOpen) {
    // One bad value voids the whole file: all six fields show 0, including those whose lines are
    // good.
    PutFileBytes("tarifas.ini", "1\n2\nnan\n4\n5\n6\n");
    desktop.AnswerMessageBox(IDOK, "Error reading tariffs.");
    desktop.When(IDD_AJUSTE_PRECIOS)
        .Do([](CDialog& d) {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(std::stof(d.GetDlgItemText(IDC_PRICE_BASE + i)), 0.0f) << i;
        })
        .Escape();
    {
        CAjustePrecios dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    std::filesystem::remove("tarifas.ini");
    // A folder of that name can be neither read as prices nor replaced by a file, so the two
    // messages come in this order: first on opening, then on OK.
    std::filesystem::create_directory("tarifas.ini");
    desktop.AnswerMessageBox(IDOK, "Error reading tariffs.");
    desktop.AnswerMessageBox(IDOK, "Error saving tariffs.");
    desktop.When(IDD_AJUSTE_PRECIOS)
        .Click(IDC_PRICES_DEFAULT)
        .Click(IDC_PRICES_OK)
        .Do([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
        .Escape();
    CAjustePrecios dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(std::filesystem::is_directory("tarifas.ini"));
}

// A price beyond the float range is an infinity, which the file cannot take:
// the save is refused and the old file stays.
TEST_F(PriceDialog, APriceBeyondTheFloatRangeIsNotSaved) {
    // A readable file, so no reading error is expected and the only message box answered is the
    // one for the save.
    PutFileBytes("tarifas.ini", "1\n2\n3\n4\n5\n6\n");
    desktop.AnswerMessageBox(IDOK, "Error saving tariffs.");
    desktop.When(IDD_AJUSTE_PRECIOS)
        .SetText(IDC_PRICE_BASE + 3, "1e39")
        .Click(IDC_PRICES_OK)
        .Do([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
        .Escape();
    CAjustePrecios dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The bare LF and missing decimals show that the file was not rewritten; a save would have
    // produced "1.0000" and CR LF.
    EXPECT_EQ(link.File("tarifas.ini"), "1\n2\n3\n4\n5\n6\n");
}

} // namespace
