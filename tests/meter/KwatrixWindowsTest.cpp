// Kwatrix's dialogs in real windows, under an X server of the test's own on a
// laptop's screen (1366 x 768; CTest runs them with and without a window
// manager): every template laid out, and the main dialog opening the gauges
// against tq8sim's Pw31 on a pseudo-terminal (COM2). Each shown dialog is
// photographed into build/artifacts/dialogs; what LayoutFaults finds (a text cut
// off, a control outside its dialog, a window off the screen) fails the test.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include <gtest/gtest.h>

#include "platform/ui/Afx.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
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
#include "platform/ui/PngWriter.h"
#include "platform/ui/WindowState.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "sim/SimServer.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/gui/LayoutFaults.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/X11Windows.h"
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

    // COM2 names the line given, the other ports no device; Kwatrix starts afresh.
    static void NamePorts(const std::string& com2) {
        for (int n = 1; n <= 9; ++n)
            ::setenv(Format("CELMORA_COM%d", n).c_str(), n == 2 ? com2.c_str() : "/nonexistent/port", 1);
        ResetKwatrixState();
    }
    // After the main dialog ran: no hook, no ports named, no link thread, no port open.
    void EndMainDialogRun() {
        desktop->SetDialogOpenedHook({});
        for (int n = 1; n <= 9; ++n)
            ::unsetenv(Format("CELMORA_COM%d", n).c_str());
        StopIpLinkThread();
        ForgetCommPort();
        ResetKwatrixState();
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
    NamePorts(sim.SerialPath());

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
    EndMainDialogRun();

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
    NamePorts(*line);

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
    EndMainDialogRun();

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

// The program as a person runs it, under a window manager too: the waveform
// dialog opened and closed, then the Pw31 service dialog (through its notice).
// The main dialog opens centred on the screen and each dialog on the main
// dialog, as far as the screen allows; under openbox the service dialog used to
// open at the screen's corner once the waveform dialog had been open, and the
// notice a title bar low.
TEST_F(KwatrixWindows, EachDialogOpensCentredOnTheMainDialogWhateverWasOpenBefore) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    // Where the buttons stand in the main dialog, as this machine's fonts lay it out.
    std::map<int, wxPoint> buttons;
    NamePorts("/nonexistent/port");
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        desktop->Run(opened, [&](CDialog& d) {
            const wxPoint client = desktop->WindowOf(d)->ClientToScreen(wxPoint(0, 0));
            for (int id : {IDC_WAVEFORM_CAPTURE, IDC_PW31_SETUP}) {
                const wxRect r = desktop->WidgetOf(d, id)->GetScreenRect();
                buttons[id] = wxPoint(r.x + r.width / 2, r.y + r.height / 2) - client;
            }
            d.EndDialog(IDCANCEL);
        });
    });
    {
        CKwatrixDlg measured;
        measured.DoModal();
    }
    EndMainDialogRun();
    ASSERT_EQ(buttons.size(), 2u);

    XvfbServer xvfb; // with the window manager of this run, if any
    ASSERT_TRUE(xvfb.Start()) << xvfb.Error();
    TempFolder work;
    Program sim({TQ8SIM_PATH, "--no-emulator", "--no-http", "--serial", "--pw31", "1,direct"}, {}, work.Path());
    ASSERT_TRUE(sim.Started());
    const auto line = sim.WaitForOutput(std::regex("serial (\\S+)"), 10000, 1);
    ASSERT_TRUE(line) << sim.Output();
    std::map<std::string, std::optional<std::string>> env{
        {"CELMORA_COM2", *line}, {"DISPLAY", xvfb.Display()}, {"WAYLAND_DISPLAY", std::nullopt}};
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9})
        env["CELMORA_COM" + std::to_string(n)] = "/nonexistent/port";
    Program kwatrix({KWATRIX_PATH}, env, work.Path());
    ASSERT_TRUE(kwatrix.Started());
    X11Windows screen(xvfb.Display());
    ASSERT_TRUE(screen.Connected());
    const auto root = screen.Shown(screen.Root());
    ASSERT_TRUE(root);

    // Waits until the window shows and has stood still for a moment (a window
    // manager frames and places it after it is mapped).
    const auto settled = [&](const std::function<unsigned long()>& find) -> std::optional<X11Windows::Area> {
        std::optional<X11Windows::Area> last;
        int still = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(30000));
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const unsigned long window = find();
            const auto framed = window ? screen.Framed(window) : std::nullopt;
            if (framed && last && framed->x == last->x && framed->y == last->y && framed->width == last->width &&
                framed->height == last->height) {
                if (++still == 5) return framed;
            } else {
                still = 0;
            }
            last = framed;
        }
        return std::nullopt;
    };
    // Centred, as far as the screen allows, also once a dialog grew as its values
    // came in (the waveform dialog does).
    const auto centredOn = [&](const std::string& what, const X11Windows::Area& window,
                               const X11Windows::Area& around) {
        const auto centre = [](int size, int aroundAt, int aroundSize, int room) {
            return std::clamp(aroundAt + (aroundSize - size) / 2, 0, std::max(0, room - size));
        };
        const std::string where = what + " at " + std::to_string(window.x) + "," + std::to_string(window.y) + " " +
                                  std::to_string(window.width) + "x" + std::to_string(window.height) + ", around " +
                                  std::to_string(around.x) + "," + std::to_string(around.y) + " " +
                                  std::to_string(around.width) + "x" + std::to_string(around.height);
        EXPECT_NEAR(window.x, centre(window.width, around.x, around.width, root->width), 2) << where;
        EXPECT_NEAR(window.y, centre(window.height, around.y, around.height, root->height), 2) << where;
    };
    const std::string mainTitle = "Helvane-PM-Pw31   Ver. 2.08      Oct 19, 2023";
    const auto mainAt = settled([&] { return screen.FindShown(mainTitle); });
    const unsigned long main = screen.FindShown(mainTitle);
    ASSERT_TRUE(mainAt && main) << kwatrix.Output();
    centredOn("the main dialog", *mainAt, *root);
    const auto click = [&](int id) {
        const auto at = screen.Shown(main);
        ASSERT_TRUE(at);
        ASSERT_TRUE(screen.MovePointer(at->x + buttons[id].x, at->y + buttons[id].y));
        ASSERT_TRUE(screen.Click());
    };

    const std::string waveformTitle = "Waveform capture three phase systems";
    click(IDC_WAVEFORM_CAPTURE);
    const auto waveform = settled([&] { return screen.FindShown(waveformTitle); });
    ASSERT_TRUE(waveform) << kwatrix.Output();
    centredOn("the waveform dialog", *waveform, *mainAt);
    screen.Close(screen.FindShown(waveformTitle));
    ASSERT_TRUE(PumpUntil([&] { return screen.FindShown(waveformTitle) == 0; }, 10000));

    click(IDC_PW31_SETUP);
    const auto notice = settled([&] { return screen.FindShown("Kwatrix"); }); // the commissioning notice
    ASSERT_TRUE(notice) << kwatrix.Output();
    centredOn("the notice", *notice, *mainAt);
    ASSERT_TRUE(screen.MovePointer(notice->x + notice->width / 2, notice->y + notice->height / 2));
    ASSERT_TRUE(screen.Press("Return"));
    const auto service = settled([&] { return screen.FindShown("Helvane-PM-Pw31"); });
    ASSERT_TRUE(service) << kwatrix.Output();
    centredOn("the service dialog", *service, *mainAt);
    const auto shot = screen.Grab(screen.Root());
    EXPECT_TRUE(WritePng((kShots / ("kwatrix-service-after-waveform" +
                                    (GuiWindowManager().empty() ? std::string() : "-" + GuiWindowManager()) + ".png"))
                             .string(),
                         shot));
}

} // namespace
