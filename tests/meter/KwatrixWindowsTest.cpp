// Kwatrix's dialogs in real windows, under an X server of the test's own on a
// laptop's screen (1366 x 768; CTest runs them with and without a window
// manager): every template laid out, and the main dialog opening the gauges
// against tq8sim's Pw31 on a pseudo-terminal (COM2). Each shown dialog is
// photographed into build/artifacts/dialogs; what LayoutFaults finds (a text cut
// off, a control outside its dialog, a window off the screen) fails the test.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include <gtest/gtest.h>

#include "platform/ui/Afx.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/msgdlg.h>

#include "meter/IpLink.h"
#include "meter/KwatrixDlg.h"
#include "meter/KwatrixState.h"
#include "meter/MeterPort.h"
#include "platform/gui/WxConvert.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WindowState.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "sim/SimServer.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/gui/LayoutFaults.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/support/CurrentFolder.h"

namespace {

using namespace kwatrix;

const std::filesystem::path kShots = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "dialogs";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

class KwatrixWindows : public WxTest {
protected:
    void SetUp() override {
        WxTest::SetUp();
        if (!desktop) return;
        RegisterKwatrixTemplates();
        std::filesystem::create_directories(kShots);
        desktop->SetMessageBoxHook([this](wxMessageDialog& box) {
            questions.push_back(FromScreen(box.GetMessage()));
            return (box.GetMessageDialogStyle() & wxYES_NO) ? wxID_NO : wxID_OK;
        });
    }
    void TearDown() override {
        if (desktop) desktop->SetDialogOpenedHook({});
        WxTest::TearDown();
    }

    // Photographs the dialog as it stands, checks its layout and its size.
    void Inspect(CDialog& dialog, const std::string& name) {
        DialogWindow* window = desktop->WindowOf(dialog);
        ASSERT_NE(window, nullptr) << name;
        Settle(100);
        const auto file = kShots / ShotName("kwatrix-" + name, dialog);
        EXPECT_TRUE(RecordWindow(*window, GrabDrawn(dialog, window->ClientArea()), file, faults));
        ++inspected;
    }

    std::vector<std::string> questions;
    std::vector<std::string> faults;
    int inspected = 0;
};

TEST_F(KwatrixWindows, EveryTemplateIsLaidOutWithoutClippedTextAndFitsTheScreen) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const std::vector<int> ids = DialogTemplateIds();
    OpenEachTemplate(*desktop, ids, [this](CDialog& d) { Inspect(d, "template"); });
    EXPECT_EQ(inspected, static_cast<int>(ids.size()));
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The main dialog opens the gauges against a Pw31 attached to COM2; the
// drawing shows the needles (red) after the first poll.
TEST_F(KwatrixWindows, TheMainDialogOpensTheGaugesOfTheSimulatedPw31) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    SimServer sim;
    sim.Site().AddPowerMeter({.direct = true});
    TransportOptions transports;
    transports.emulator = false;
    transports.http = false;
    transports.serial = true;
    sim.Start(transports);
    TempFolder work;
    CurrentFolderGuard here(work.Path());
    for (int n = 1; n <= 9; ++n)
        ::setenv(Format("CELMORA_COM%d", n).c_str(), n == 2 ? sim.SerialPath().c_str() : "/nonexistent/port", 1);
    ResetKwatrixState();

    int redPixels = 0;
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        desktop->Run(opened, [&](CDialog& d) {
            if (d.State()->dialogTemplate->id == IDD_KWATRIX_DIALOG) {
                Inspect(d, "main");
                EXPECT_EQ(d.GetDlgItemText(IDC_COM1 + 1), "COM2");
                EXPECT_EQ(d.GetDlgItemText(IDC_COM1), "----");
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEW_INSTANT, BN_CLICKED));
                d.EndDialog(IDCANCEL);
                return;
            }
            EXPECT_TRUE(PumpUntil([&] { return d.GetDlgItemText(IDC_POLL_STATUS) == "Reading Pw31..."; }, 10000));
            EXPECT_EQ(d.GetDlgItemText(IDC_VOLTS_LN_A), "127.3");
            Inspect(d, "gauges");
            const wxImage drawing = Grab(desktop->WidgetOf(d, IDC_GAUGES));
            for (int y = 0; y < drawing.GetHeight(); ++y)
                for (int x = 0; x < drawing.GetWidth(); ++x)
                    if (drawing.GetRed(x, y) > 200 && drawing.GetGreen(x, y) < 60 && drawing.GetBlue(x, y) < 60)
                        ++redPixels;
            d.SendMessage(WM_CLOSE);
        });
    });
    CKwatrixDlg main;
    main.DoModal();
    desktop->SetDialogOpenedHook({});
    for (int n = 1; n <= 9; ++n)
        ::unsetenv(Format("CELMORA_COM%d", n).c_str());
    StopIpLinkThread();
    ForgetCommPort();
    ResetKwatrixState();

    EXPECT_EQ(inspected, 2);
    EXPECT_GT(redPixels, 100) << "no needles in the drawing";
    EXPECT_TRUE(questions.empty()) << Lines(questions);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The demo's meters as run.sh starts them in tq8sim (a Pw31 attached directly,
// a Pw29 at bus address 7 on the same line): "Ver consumos" and "Exportar a
// Excel" refuse the Pw31 and read nothing; against the Pw29 they show and write
// its energy; the export's cost takes the prices the price dialog just saved.
TEST_F(KwatrixWindows, TheOlderMetersDialogsAgainstTheDemosMeters) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    TempFolder work;
    Program sim({TQ8SIM_PATH, "--no-emulator", "--no-http", "--serial", "--pw31", "1,direct", "--pw31", "5",
                 "--pw29", "7"},
                {}, work.Path());
    ASSERT_TRUE(sim.Started());
    const auto line = sim.WaitForOutput(std::regex("serial (\\S+)"), 10000, 1);
    ASSERT_TRUE(line) << sim.Output();
    CurrentFolderGuard here(work.Path());
    for (int n = 1; n <= 9; ++n)
        ::setenv(Format("CELMORA_COM%d", n).c_str(), n == 2 ? line->c_str() : "/nonexistent/port", 1);
    ResetKwatrixState();

    const auto click = [](CDialog& d, int id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); };
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        desktop->Run(opened, [&](CDialog& d) {
            switch (d.State()->dialogTemplate->id) {
            case IDD_KWATRIX_DIALOG:
                click(d, IDC_VIEW_CONSUMPTION); // 255: the Pw31
                click(d, IDC_EXPORT_EXCEL);
                click(d, IDC_ENERGY_COST);
                d.SetDlgItemText(IDC_BUS_ADDRESS, "7");
                click(d, IDC_VIEW_CONSUMPTION);
                click(d, IDC_EXPORT_EXCEL);
                d.EndDialog(IDCANCEL);
                break;
            case IDD_AJUSTE_PRECIOS:
                click(d, IDC_PRICES_DEFAULT);
                Inspect(d, "prices");
                click(d, IDC_PRICES_OK);
                break;
            case IDD_CONSUMOS:
                EXPECT_TRUE(PumpUntil([&] { return d.GetDlgItemText(IDC_CONS_STATUS) == "Ready."; }, 60000));
                EXPECT_EQ(d.GetDlgItemText(kConsCurrentValues[0]), "1520.250");
                EXPECT_EQ(d.GetDlgItemText(kConsLastValues[8]), "106.250");
                EXPECT_EQ(d.GetDlgItemText(IDC_CONS_CURRENT_TEXT), "0:00 day 1 de March, (no power=12).");
                Inspect(d, "consumos-pw29");
                d.SendMessage(WM_CLOSE);
                break;
            case IDD_EXPORTAR_DATOS_EXCEL:
                d.CheckDlgButton(IDC_OPEN_EXCEL, 0); // no program of this machine's is started
                d.CheckDlgButton(IDC_CREATE_PDF, 0);
                click(d, IDC_EXPORT);
                EXPECT_EQ(d.GetDlgItemText(IDC_EXPORT_STATUS), "Ready.");
                Inspect(d, "export-pw29");
                d.SendMessage(WM_CLOSE);
                break;
            default:
                ADD_FAILURE() << "dialog " << d.State()->dialogTemplate->id;
                d.EndDialog(IDCANCEL);
            }
        });
    });
    CKwatrixDlg main;
    main.DoModal();
    desktop->SetDialogOpenedHook({});
    for (int n = 1; n <= 9; ++n)
        ::unsetenv(Format("CELMORA_COM%d", n).c_str());
    StopIpLinkThread();
    ForgetCommPort();
    ResetKwatrixState();

    ASSERT_EQ(questions.size(), 3u) << Lines(questions);
    for (std::size_t i : {0u, 1u})
        EXPECT_NE(questions[i].find("\"Ver consumos\" and \"Exportar a Excel\" serve the older meters Pw27 and "
                                    "Pw29 only"),
                  std::string::npos)
            << questions[i];
    EXPECT_EQ(questions[2], "Error reading tariffs."); // the price dialog opened on a folder without prices
    const std::string file = FileBytes(work / "Datos_Pw29.CSV");
    EXPECT_TRUE(file.starts_with("Current period\r\nKWH base=,1520.250\r\n")) << file;
    EXPECT_NE(file.find("\r\nTariff price current period\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\nVAC phase A-Neu.=,127.3\r\n"), std::string::npos) << file;
    EXPECT_EQ(inspected, 3);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

} // namespace
