// The older meters' dialogs ("Ver consumos", "Exportar a Excel") identify the
// meter as they open: a Pw31, another device or a meter that does not answer is
// told which meters they serve, and nothing is read from it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "meter/Consumos.h"
#include "meter/ExportarDatosExcel.h"
#include "meter/KwatrixState.h"
#include "meter/OlderMeterGate.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

constexpr const char* kServes = "\"Ver consumos\" and \"Exportar a Excel\" serve the older meters Pw27 and Pw29 "
                                "only: they read the energy registers of their register map.\n\n";

TEST(OlderMeterRefusal, SaysWhichMetersAndWhatTheMeterIs) {
    struct Case {
        const char* what;
        std::optional<MeterIdentity> identity;
        const char* told;
    };
    const Case cases[] = {
        {"a Pw31", MeterIdentity{"PW312.80\x01\x9C\0\0"},
         "The meter at bus address 7 is a Pw31: its energy is read with \".Pw31 setup and view \". Nothing was "
         "read."},
        {"another device, its name shown as text", MeterIdentity{std::string("TQ\x01\xFF" "3.1", 7)},
         "The meter at bus address 7 identifies itself as \"TQ??\". Nothing was read."},
        {"no identity", std::nullopt, "The meter at bus address 7 did not say which it is. Nothing was read."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OlderMeterRefusal(c.identity, 7), std::string(kServes) + c.told) << c.what;
    EXPECT_TRUE(MeterIdentity{"PW29"}.IsOlderModel());
    EXPECT_TRUE(MeterIdentity{"PW27"}.IsOlderModel());
    EXPECT_FALSE(MeterIdentity{"PW31"}.IsOlderModel());
    EXPECT_FALSE(MeterIdentity{"PW2"}.IsOlderModel());
}

class OlderMeterDialogs : public DialogTest {
protected:
    OlderMeterDialogs() { RegisterKwatrixTemplates(); }
};

// Each dialog against each meter that is not one of theirs: one identification
// (ten tries and the retry question for a silent meter), the refusal, no read,
// no file; the dialog ends by itself.
TEST_F(OlderMeterDialogs, ReadNothingFromAMeterThatIsNotAnOlderOne) {
    struct Meter {
        const char* what;
        PowerMeterModel model;
        bool silent;
        const char* told;
    };
    const Meter meters[] = {
        {"a Pw31", PowerMeterModel::Pw31, false, "is a Pw31"},
        {"a silent meter", PowerMeterModel::Pw29, true, "did not say which it is"},
    };
    struct Dialog {
        const char* name;
        std::function<INT_PTR()> run;
    };
    const Dialog dialogs[] = {
        {"CConsumos", [] { CConsumos d; return d.DoModal(); }},
        {"CExportarDatosExcel", [] { CExportarDatosExcel d; return d.DoModal(); }},
    };
    for (const Meter& m : meters)
        for (const Dialog& d : dialogs) {
            MeterLink link({.meters = {PowerMeterConfig{.model = m.model, .direct = true}}});
            if (m.silent) {
                link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
                desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
            }
            const std::size_t boxes = desktop.MessageBoxes().size();
            desktop.AnswerMessageBox(IDOK, kServes);
            EXPECT_EQ(d.run(), IDCANCEL) << d.name << ", " << m.what;
            const auto frames = link.Frames();
            EXPECT_EQ(frames.size(), m.silent ? 10u : 1u) << d.name << ", " << m.what;
            for (const std::string& frame : frames)
                EXPECT_EQ(frame, Finished(kIdentityFrame)) << d.name << ", " << m.what;
            ASSERT_GE(desktop.MessageBoxes().size(), boxes + 1) << d.name << ", " << m.what;
            EXPECT_NE(desktop.MessageBoxes().back().text.find(m.told), std::string::npos) << d.name << ", " << m.what;
            EXPECT_FALSE(std::filesystem::exists("Datos_Pw29.CSV")) << d.name << ", " << m.what;
            EXPECT_EQ(g_CommDeviceOpen, 0) << d.name << ", " << m.what; // the port closed again
            desktop.Clock().Advance(5000); // no timer left to read
            EXPECT_EQ(link.Frames().size(), frames.size()) << d.name << ", " << m.what;
        }
}

} // namespace
