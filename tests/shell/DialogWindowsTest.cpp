// Celmora's dialogs in real windows, under an X server of the test's own: every
// dialog template laid out, and every dialog that a button of the main window
// or of its navigation panels opens, with tq8sim behind the emulator link, on a
// laptop's screen (1366 x 768; CTest runs them with and without a window
// manager). Each shown dialog is photographed into build/artifacts/dialogs (kept
// by CI); a text cut off by its control, controls over each other, a list's row
// out of line, a picture larger than its button, a group label or frame over a
// control, a control outside its dialog, a window reaching off the screen or a
// dialog too large to show whole fails the test (tests/platform/gui/LayoutFaults.h).

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include <gtest/gtest.h>

#include "platform/ui/Afx.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "device/DrawnPanels.h"
#include "device/InstructionExchange.h"
#include "instructions/AlternadoSimultaneo.h"
#include "instructions/Especial.h"
#include "instructions/EtiquetaSeparadora.h"
#include "instructions/Horometro.h"
#include "instructions/LeaderCalculator.h"
#include "instructions/LogicMathComp.h"
#include "instructions/PIDwithStages.h"
#include "instructions/Totalizador.h"
#include "link/ControllerFacts.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "platform/gui/WxConvert.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/WindowState.h"
#include "remote/BACnetMSTPonLineMACs.h"
#include "remote/BACnetPriority.h"
#include "remote/BacnetDiscoverySize.h"
#include "remote/BACnetUnits.h"
#include "remote/BelimoMPbus.h"
#include "remote/DiagnosticsTunnelBridgeIP.h"
#include "remote/GTW7spiBridgeCache.h"
#include "remote/MaxRemotePointToPoll.h"
#include "remote/Remote.h"
#include "remote/RemoteModbusExpandedPoints.h"
#include "remote/RemotoModbus.h"
#include "remote/RemotosDobleNucleo.h"
#include "remote/RemotesGTW7.h"
#include "remote/RemotosExpandidos.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "resources/celmora/LabelTemplates.h"
#include "resources/celmora/NavigationTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/Festivos.h"
#include "schedules/Graficas.h"
#include "schedules/Horarios.h"
#include "schedules/HorariosGenerales.h"
#include "schedules/ScheduleDialog.h"
#include "schedules/LCDpersonalizado.h"
#include "schedules/Label.h"
#include "schedules/LabelRecord.h"
#include "schedules/LabelTexts.h"
#include "schedules/TrendRecord.h"
#include "shell/CelmoraDlg.h"
#include "shell/CommSettingsFile.h"
#include "shell/EmulatorSupport.h"
#include "shell/Gtw7Support.h"
#include "shell/FeatureTable.h"
#include "shell/MainWindow.h"
#include "shell/PCsave.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/NetworkProject.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/gui/LayoutFaults.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/X11Windows.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"
#include "wizards/DorvQJ.h"
#include "wizards/WizardHVACappGenerator.h"
#include "wizards/qJdeviceSlave.h"
#include "wizards/qJdevicemaster.h"
#include "wizards/qJsetup.h"

namespace {

const std::filesystem::path kShots = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "dialogs";
constexpr int kFirstTicksMs = 2600;

// The ports COM1..COM10 name no serial port of the machine while it lives, so
// that a dialog that opens one touches nothing.
class NoSerialPorts {
public:
    NoSerialPorts() {
        for (int n = 1; n <= 10; ++n)
            ::setenv(Name(n).c_str(), "/nonexistent/celmora-test-port", 1);
    }
    ~NoSerialPorts() {
        for (int n = 1; n <= 10; ++n)
            ::unsetenv(Name(n).c_str());
    }
    NoSerialPorts(const NoSerialPorts&) = delete;
    NoSerialPorts& operator=(const NoSerialPorts&) = delete;

private:
    static std::string Name(int n) { return "CELMORA_COM" + std::to_string(n); }
};

// Where the main window runs as on a person's first start: tq8sim behind the
// emulator link (with `serial`, also on its serial line as the demo's COM2, the
// controller at 255), a Helvane folder of its own with the example project, a
// current folder of its own and no serial port of the machine. The link and the
// shell's state are reset when it goes.
class MainWindowSite {
public:
    explicit MainWindowSite(const ControllerConfig& controller, bool serial = false)
        : sim(MakeSiteConfig(controller)) {
        TransportOptions transports;
        transports.http = false;
        transports.serial = serial;
        sim.Start(transports);
        ::setenv("HELVANE_HOME", home.Path().c_str(), 1);
        MakeExampleHome(home.Path());
        g_emulatorPort = sim.EmulatorPort();
        if (!serial) return;
        ::setenv("CELMORA_COM2", sim.SerialPath().c_str(), 1);
        CommSettings settings = DefaultCommSettings();
        settings.commPort = 1;
        settings.commAddress = 255;
        WriteTextFile(kCommSettingsFile, CommSettingsText(settings, 1.0f));
    }
    ~MainWindowSite() {
        StopIpLinkThread();
        ResetShellStateForTest();
        ResetLinkStateForTest();
        ::unsetenv("HELVANE_HOME");
    }
    MainWindowSite(const MainWindowSite&) = delete;
    MainWindowSite& operator=(const MainWindowSite&) = delete;

    SimServer sim;
    TempFolder home;
    TempFolder work;

private:
    const NoSerialPorts noPorts_;
    const CurrentFolderGuard here_{work.Path()};
};

class DialogWindows : public WxTest {
protected:
    void SetUp() override {
        WxTest::SetUp();
        if (!desktop) return;
        RegisterCelmoraTemplates();
        std::filesystem::create_directories(kShots);
        // Questions get the careful answer (No, Cancel); files are never chosen.
        desktop->SetMessageBoxHook([this](wxMessageDialog& box) {
            questions.push_back(FromScreen(box.GetMessage()));
            const long style = box.GetMessageDialogStyle();
            return (style & wxYES_NO) ? wxID_NO : (style & wxCANCEL) ? wxID_CANCEL : wxID_OK;
        });
        desktop->SetFileDialogHook([](wxFileDialog&) { return std::optional<wxString>(); });
        desktop->SetLinkOpener([](const std::string&) {});
    }
    void TearDown() override {
        if (desktop) desktop->SetDialogOpenedHook({});
        WxTest::TearDown();
    }

    // Photographs the dialog as it stands and checks its layout.
    void Inspect(CDialog& dialog, const std::string& prefix) {
        DialogWindow* window = desktop->WindowOf(dialog);
        if (!window) return;
        Settle(100);
        EXPECT_TRUE(RecordWindow(*window, GrabDrawn(dialog, window->ClientArea()), kShots / ShotName(prefix, dialog),
                                 faults));
        ++inspected;
    }

public:
    // Runs one dialog modally (made from `args`), photographs it as it opened,
    // checks what `also` checks and closes it.
    template <class Dialog, class... Args>
    void Show(const std::string& prefix, const std::function<void(CDialog&)>& also = {}, Args... args) {
        Dialog dialog(args...);
        desktop->SetDialogOpenedHook([&](CDialog& opened) {
            desktop->Run(opened, [&](CDialog& d) {
                Inspect(d, prefix);
                if (also) also(d);
                d.EndDialog(IDCANCEL);
            });
        });
        dialog.DoModal();
    }

    std::vector<std::string> questions;
    std::vector<std::string> faults;
    int inspected = 0;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Every template as its defaults show it, before any dialog sets its texts. The
// templates are shared by four test processes, which run side by side.
constexpr std::size_t kTemplateShares = 4;

class TemplateShare : public DialogWindows, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TemplateShare, EveryTemplateIsLaidOutWithoutClippedTextOrControlsOutside) {
    const std::vector<int> all = DialogTemplateIds();
    std::vector<int> ids;
    for (std::size_t i = GetParam(); i < all.size(); i += kTemplateShares)
        ids.push_back(all[i]);
    ASSERT_FALSE(ids.empty());
    OpenEachTemplate(*desktop, ids, [this](CDialog& d) { Inspect(d, "template"); });
    EXPECT_EQ(inspected, static_cast<int>(ids.size()));
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
    std::printf("Screenshots: %s\n", kShots.string().c_str());
}

INSTANTIATE_TEST_SUITE_P(Celmora, TemplateShare, ::testing::Range<std::size_t>(0, kTemplateShares));

// The instruction dialogs as they open, with the texts they set themselves and
// their lists filled, in every language; the dual core note shown.
template <class Dialog>
void InspectInstruction(DialogWindows& test, LogicBlock shown, const std::string& prefix) {
    g_instructionExchange.type = shown.type;
    g_instructionExchange.p1 = shown.p1;
    g_instructionExchange.p2 = shown.p2;
    g_instructionExchange.p3 = shown.p3;
    g_instructionExchange.p4 = shown.p4;
    g_instructionExchange.p5 = shown.p5;
    g_instructionExchange.p6 = shown.p6;
    g_instructionExchange.p7 = shown.p7;
    g_instructionExchange.p8 = shown.p8;
    g_instructionExchange.p9 = shown.p9;
    g_instructionExchange.blockNumber = 400;
    test.Show<Dialog>(prefix);
}

TEST_F(DialogWindows, InstructionDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    g_dualCoreActive = 1;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        const std::string suffix = Format("instruction-%d", lang);
        InspectInstruction<CLogicMathComp>(
            *this, Block({kTypeHystInRange, kObjADF, 1, kObjADF, 2, kObjAI, 3, 0, 1, 200}), suffix);
        InspectInstruction<CHorometro>(*this, Block({kTypeHourMeter, kObjBI, 1, kObjADF, 2, 0, 1, 0, 1, 40}),
                                       suffix);
        InspectInstruction<CEspecial>(
            *this, Block({126, kObjNone, 1, kObjResFlt, 2, kObjRemote, 3, kObjAO, 4, 10}), suffix);
        InspectInstruction<CTotalizador>(
            *this, Block({kTypeTotalizer, kObjResFlt, 1, 254, 3, kObjResFlt, 2, kObjADF, 100, 40}), suffix);
        InspectInstruction<CEtiquetaSeparadora>(
            *this, Block({kTypeSectionLabel, 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W'}), suffix);
        // Registers in timers: the dialog reads none when it opens.
        InspectInstruction<CAlternadoSimultaneo>(
            *this, Block({kTypeAlterParall, kObjBI, 1, kObjBO, 1, kObjTimer, 1, kObjAI, 1, 31}), suffix);
        InspectInstruction<CLeaderCalculator>(
            *this, Block({kTypeLeaderCalc, kObjADF, 1, kObjResFlt, 1, kObjADB, 1, 0, 1, 8}), suffix);
        // No set-point operand: the defaults, with the longest summary, and no register reads.
        InspectInstruction<CPIDwithStages>(*this, Block({kTypePid, 0, 0, 0, 0, 0, 0, 0, 0, 0}), suffix);
    }
    g_language = language;
    ResetControllerFacts();
    ResetInstructionExchangeState();
    EXPECT_EQ(inspected, 48);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The remote-point dialogs with the captions and lists they set themselves, in
// every language, and the field-bus dialogs with their filled lists (their texts
// are the template's); no port opens, so they show no live rows.
TEST_F(DialogWindows, RemotePointDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    const NoSerialPorts noPorts;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        const std::string prefix = Format("remote-%d", lang);
        Show<CRemote>(prefix);
        Show<CRemotoModbus>(prefix);
    }
    g_language = language;
    Show<CMaxRemotePointToPoll>("remote");
    Show<CBACnetPriority>("remote");
    Show<CBACnetUnits>("remote");
    Show<CBelimoMPbus>("remote");
    EXPECT_EQ(inspected, 16);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The BACnet discovery ranges with the captions they set themselves, in every
// language; no port opens, so the reads fail and say so.
TEST_F(DialogWindows, BacnetDiscoveryRangesShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    const NoSerialPorts noPorts;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CBacnetDiscoverySize>(Format("bacnet-discovery-%d", lang));
    }
    g_language = language;
    EXPECT_EQ(inspected, 6);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The BACnet MS/TP discovery with its captions and lists in every language. No
// port opens, so its firmware gate refuses in a window of its own (shown too) and
// the dialog stays as it opened, with no automatic work.
TEST_F(DialogWindows, MstpDiscoveryDialogShowsWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    const NoSerialPorts noPorts;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CBACnetMSTPonLineMACs>(Format("mstp-%d", lang));
    }
    g_language = language;
    EXPECT_EQ(inspected, 12);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The gateway's diagnostics and its SPI bridge cache as they open, in every
// language, with the simulated gateway on the serial line (the cache dialog
// opens only for a gateway of firmware 3.07 or later).
TEST_F(DialogWindows, GatewayDiagnosticDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    TempFolder folder;
    SimLinkOptions options;
    options.controller.gatewayDatabase = true;
    options.controller.busAddress = 254;
    options.busAddress = 254;
    SimLink link(options);
    const int firmware[] = {3, 1, 7, 0};
    for (int i = 0; i < 4; ++i)
        link.Device().SetEeprom(4 + i, static_cast<std::uint8_t>(firmware[i]));
    Clock* manual = SetProcessClock(nullptr); // real windows run on real time
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CDiagnosticsTunnelBridgeIP>(Format("gateway-diagnostics-%d", lang));
        Show<CGTW7spiBridgeCache>(Format("spi-cache-%d", lang));
    }
    g_language = language;
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    EXPECT_EQ(inspected, 12);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The qJ setup hub and its device dialogs as they open, in every language.
TEST_F(DialogWindows, QjSetupDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        const std::string prefix = Format("qj-%d", lang);
        Show<CqJsetup>(prefix);
        Show<CqJdevicemaster>(prefix);
        Show<CqJdeviceSlave>(prefix);
    }
    g_language = language;
    EXPECT_EQ(inspected, 18);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The network-project window opens maximised: the window, its frame included, is
// the screen's work area, and the client size it lays out by is what the screen
// leaves inside the frame. Its layout moves the tree, the editors and the panes
// by that size; with every box set the panes reach past its right edge and the
// tree and the lower row past its bottom, as the layout's rule has them.
TEST_F(DialogWindows, NetworkProjectWindowFillsTheScreen) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    Show<CDorvQJ>("network-project", [this](CDialog& d) {
        EXPECT_TRUE(d.IsZoomed());
        DialogWindow* window = desktop->WindowOf(d);
        ASSERT_NE(window, nullptr);
        const wxRect area = wxDisplay(0u).GetClientArea();
        // The window manager tells the frame once the window is mapped.
        EXPECT_TRUE(PumpUntil([&] { return window->GetRect() == area; }))
            << "window at " << window->GetRect().x << "," << window->GetRect().y << " "
            << window->GetRect().width << "x" << window->GetRect().height << " on a work area of " << area.width
            << "x" << area.height;
        EXPECT_TRUE(PumpUntil([&] { return d.GetDlgItem(IDC_DQ_LOWER_PREVIEW)->GetPlacement(nullptr) != FALSE; }));
        Inspect(d, "network-project-placed");
        RECT client{};
        d.GetClientRect(&client);
        EXPECT_EQ(client.right, window->GetClientSize().x);
        EXPECT_EQ(client.bottom, window->GetClientSize().y);
        EXPECT_EQ(window->ClientArea()->GetSize(), window->GetClientSize()) << "nothing of it scrolls";
        // Its layout follows the client size the window ended with (a frame told
        // late makes it smaller than the one recorded at the start).
        const auto& network = static_cast<CDorvQJ&>(d);
        EXPECT_TRUE(PumpUntil([&] {
            return network.m_placement == PlaceNetworkControls(network.m_layout, client.right * g_zoomFactor,
                                                               client.bottom * g_zoomFactor * 1.15, client.top);
        }));
        std::printf("Network-project window: client %dx%d\n", client.right, client.bottom);
        for (int id : {IDC_DQ_TREE, IDC_DQ_EDITOR, IDC_DQ_LOWER_EDITOR, IDC_DQ_PREVIEW, IDC_DQ_LOWER_PREVIEW}) {
            RECT r{};
            EXPECT_TRUE(d.GetDlgItem(id)->GetPlacement(&r)) << id << " was not moved";
            std::printf("  %d at %d,%d to %d,%d\n", id, r.left, r.top, r.right, r.bottom);
        }
        RECT pane{};
        d.GetDlgItem(IDC_DQ_PREVIEW)->GetPlacement(&pane);
        EXPECT_GT(pane.right, client.right);
    });
    ResetNetworkProjectState();
    EXPECT_EQ(inspected, 2);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The dialogs of the expanded remote points, apart: each is a large window.
TEST_F(DialogWindows, ExpandedRemotePointDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    const NoSerialPorts noPorts;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        const std::string prefix = Format("expanded-%d", lang);
        Show<CRemotosDobleNucleo>(prefix);
        Show<CRemotosExpandidos>(prefix);
        Show<CRemoteModbusExpandedPoints>(prefix, {}, 2);
    }
    g_language = language;
    EXPECT_EQ(inspected, 18);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// A UTF-8 letter where the windows take cp1252 shows as two wrong letters ("Ã¤").
bool HasUtf8Letter(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xC2 && lead <= 0xDF && next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}

// The title and every control's text of a dialog as it opened.
void ExpectNoUtf8Letters(CDialog& dialog, std::vector<std::string>& faults) {
    std::vector<std::string> texts{dialog.GetWindowText()};
    for (const ControlTemplate& control : dialog.State()->dialogTemplate->controls)
        if (CWnd* item = control.id ? dialog.GetDlgItem(control.id) : nullptr) texts.push_back(item->GetWindowText());
    for (const std::string& text : texts)
        if (HasUtf8Letter(text)) faults.push_back(Format("language %d: \"%s\" holds UTF-8", g_language, text.c_str()));
}

// The label editor and the user LCD screen as they open, in every language, with
// the simulated controller on the serial line (the LCD screen's button is one the
// emulator link of the button walks cannot serve).
TEST_F(DialogWindows, LabelDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    TempFolder folder;
    SimLink link;
    Clock* manual = SetProcessClock(nullptr); // real windows run on real time
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    g_firmwareVersion = 3.2f;
    UseEmptyLoadedLabels();
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        // Also as it leaves after a write, saying what it does meanwhile.
        Show<CLabel>(Format("labels-%d", lang), [&](CDialog& d) {
            d.SetDlgItemText(IDC_LABEL_STATUS, Tr6(kLabelLeavingText));
            ExpectNoUtf8Letters(d, faults);
            Inspect(d, Format("labels-leaving-%d", lang));
        });
        Show<CLCDpersonalizado>(Format("user-lcd-%d", lang));
    }
    g_language = language;
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    ResetLabelEditor();
    EXPECT_EQ(inspected, 18);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// Every case of a schedule dialog's action illustration measured in the dialog's
// own picture frame, as it draws there: each line must end inside the frame, in
// the window's character set.
void ExpectIllustrationInsideFrame(CDialog& dialog, int frameId, bool general, std::vector<std::string>& faults) {
    ExpectNoUtf8Letters(dialog, faults);
    CWnd* frame = dialog.GetDlgItem(frameId);
    ASSERT_NE(frame, nullptr);
    CDC* dc = frame->GetDC();
    ASSERT_NE(dc, nullptr);
    ScaleDrawnPanel(*dc, dialog, *frame);
    CRect inside;
    frame->GetClientRect(&inside);
    dc->DPtoLP(&inside);
    CFont font;
    CreatePanelFont(font, 12, FW_THIN, false, "Arial");
    CFont* previous = dc->SelectObject(&font);
    for (int action = 0; action <= (general ? kSetValue : kOnPeriod); ++action)
        for (int periodType : {0, 1})
            for (bool inverted : {false, true}) {
                RecordingCanvas canvas(2000, 400);
                CDC unscaled(canvas);
                DrawScheduleIllustration(unscaled, action, periodType, inverted, general);
                for (const TextOp& line : canvas.All<TextOp>()) {
                    if (HasUtf8Letter(line.text))
                        faults.push_back(Format("language %d: \"%s\" holds UTF-8", g_language, line.text.c_str()));
                    const int right = line.at.x + dc->GetTextExtent(line.text).cx;
                    if (right > inside.right)
                        faults.push_back(Format("language %d, frame %d: \"%s\" ends at %d, the frame at %d",
                                                g_language, frameId, line.text.c_str(), right,
                                                static_cast<int>(inside.right)));
                }
            }
    dc->SelectObject(previous);
    frame->ReleaseDC(dc);
}

// The lighting and general schedules and the holidays as they open, in every
// language, with the simulated controller on the serial line; the illustration's
// lines whole in their frame.
TEST_F(DialogWindows, ScheduleDialogsShowWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    TempFolder folder;
    SimLink link;
    KeptStateGroups names{g_scheduleNamesState};
    Clock* manual = SetProcessClock(nullptr); // real windows run on real time
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CHorarios>(Format("lighting-schedules-%d", lang), [this](CDialog& d) {
            ExpectIllustrationInsideFrame(d, IDC_SCH_LIGHTING_PICTURE, false, faults);
        });
        Show<CHorariosGenerales>(Format("general-schedules-%d", lang), [this](CDialog& d) {
            ExpectIllustrationInsideFrame(d, IDC_SCH_GENERAL_PICTURE, true, faults);
        });
        Show<CFestivos>(Format("holidays-%d", lang));
    }
    g_language = language;
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    EXPECT_EQ(inspected, 18);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The gateway's remote-point database in every language, with the gateway's own
// database on the serial line: as it opens, and with a point and its statistics shown.
TEST_F(DialogWindows, GatewayDatabaseShowsWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    SimLink link;
    ControllerConfig gateway;
    gateway.busAddress = 254;
    gateway.gatewayDatabase = true;
    gateway.firmware = 3151;
    link.Site().AddBusController(gateway);
    Clock* manual = SetProcessClock(nullptr); // real windows run on real time
    g_commandLineMode = 0;
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CRemotesGTW7>(Format("gateway-database-%d", lang), [this, lang](CDialog& d) {
            auto* tree = dynamic_cast<CTreeCtrl*>(d.GetDlgItem(IDC_GR_TREE));
            ASSERT_NE(tree, nullptr);
            tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
            EXPECT_NE(d.GetDlgItemText(IDC_GR_STATUS).find("Remote"), std::string::npos);
            Inspect(d, Format("gateway-database-point-%d", lang));
        });
    }
    g_language = language;
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    EXPECT_EQ(inspected, 12);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The trend dialog in every language, with the simulated controller on the
// serial line, once its list holds all sixteen trends, each with the widest
// label a point can have, and with the chart of a trend without samples.
TEST_F(DialogWindows, TrendDialogShowsWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    TempFolder folder;
    SimLink link;
    for (int n = 0; n < kTrendCount; ++n) {
        const int type = 1 + n % 12;
        const int number = 240 + n;
        link.Device().Trend(n).header = {0, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(number - 1),
                                         60, 8, 0, 247, 0, 246};
        ASSERT_EQ(link.Device().HandleFrame(FinishedAt255(
                      LabelWriteFrame(n, type, number - 1, LabelNameField(std::string(kLabelNameBytes, 'W'), '_')))),
                  "A\r");
    }
    KeptStateGroups trends{g_trendFlagsState, g_drawnPanels};
    Clock* manual = SetProcessClock(nullptr); // real windows run on real time
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        CGraficas dialog;
        desktop->SetDialogOpenedHook([&](CDialog& opened) {
            desktop->Run(opened, [&](CDialog& d) {
                if (&d != &dialog) { // the label cache's loading, left to end by itself
                    Inspect(d, Format("trends-%d", lang));
                    return;
                }
                EXPECT_TRUE(PumpUntil(
                    [&] { return d.GetDlgItem(IDC_TRD_LIST_FIRST + kTrendCount - 1)->GetWindowText() != "????"; },
                    20000))
                    << "the list never filled";
                EXPECT_NE(d.GetDlgItem(IDC_TRD_LIST_FIRST)->GetWindowText().find("WWWW"), std::string::npos)
                    << "the labels are listed";
                Inspect(d, Format("trends-%d", lang));
                // The first trend holds no sample: its chart says so, inside the plot.
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRD_VIEW, BN_CLICKED));
                EXPECT_TRUE(PumpUntil([&] { return dialog.m_plot.loaded; }, 20000)) << "the trend was never read";
                Inspect(d, Format("trends-empty-%d", lang));
                d.EndDialog(IDCANCEL);
            });
        });
        dialog.DoModal();
    }
    g_language = language;
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    EXPECT_EQ(inspected, 13) << "six trend dialogs, each also with its chart, and the label cache dialog the first "
                                "one loads";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// The notices of a link that cannot serve a feature, in every language: the
// program's icon three times and the one button that carries the text.
TEST_F(DialogWindows, LinkNoticesShowTheirIconsAndTheTextOnTheirButton) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    const auto check = [this](CDialog& d) {
        const std::string text = d.GetDlgItemText(IDOK);
        EXPECT_GT(text.size(), 20u) << "the notice's text is its button's: " << text;
        for (int icon : {IDC_NOTICE_ICON1, IDC_NOTICE_ICON2, IDC_NOTICE_ICON3}) {
            const wxImage shown = GrabDrawn(d, desktop->WidgetOf(d, icon));
            const COLORREF face = PixelAt(shown, 0, 0);
            int drawn = 0;
            for (int y = 0; y < shown.GetHeight(); ++y)
                for (int x = 0; x < shown.GetWidth(); ++x)
                    drawn += PixelAt(shown, x, y) != face ? 1 : 0;
            EXPECT_GT(drawn, 100) << "icon " << icon << " shows nothing";
        }
    };
    for (int lang : {1, 0, 3}) {
        g_language = lang;
        Show<CEmulatorSupport>(Format("notice-%d", lang), check);
        Show<CGtw7Support>(Format("notice-%d", lang), check);
    }
    g_language = language;
    EXPECT_EQ(inspected, 6);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// "TQ versions" opens the program's revision notes in a text viewer (a terminal
// window with $VISUAL in it); a person clicks into the viewer and types there, and
// an Escape over it or over the empty desktop leaves the main window open.
// Without a window manager the main window kept the keyboard: the typing went to
// it, and the Escape (its Exit) ended the program and the controller's simulator.
TEST_F(DialogWindows, TheRevisionNotesViewerGetsTheKeysAPersonTypesIntoIt) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const X11Windows screen(std::getenv("DISPLAY"));
    X11Windows::Area viewerArea;
    const MainWindowSite site(ControllerConfig{});
    const TempFolder& work = site.work;
    // The viewer shows the file and keeps a copy of it and its path, then what is
    // typed into it; an editor saves into the file it was given.
    const std::string viewer = work.Path() + "/viewer.sh";
    PutFileBytes(viewer, "#!/bin/sh\ncat \"$1\"\ncp \"$1\" shown.txt\nprintf %s \"$1\" > given.txt\n"
                         "echo saved >> \"$1\"\nexec cat > typed.txt\n");
    const std::string shipped = JoinPath(ProgramFolder(), "Revisiones.TXT");
    const std::string shippedNotes = FileBytes(shipped);
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    ::setenv("VISUAL", viewer.c_str(), 1);
    const bool windowed = WindowedRun();
    SetWindowedRun(true); // as the windowed program: the viewer in a terminal window of its own
    bool ended = true;
    const auto walk = [&](CDialog& d) {
        ASSERT_TRUE(PumpUntil(
            [] { return g_identifyCount >= 2 && g_controllerIdentified && !g_connectRunning; }, 30000))
            << "the main window never connected";
        wxUIActionSimulator person;
        const wxWindow* button = desktop->WidgetOf(d, IDC_VERSIONS);
        person.MouseMove(button->GetScreenPosition() + button->GetSize() / 2);
        const std::string title = desktop->WindowOf(d)->GetTitle().utf8_string();
        ASSERT_TRUE(PumpUntil([&] { return screen.TitleUnderPointer() == title; }));
        person.MouseClick();
        unsigned long shown = 0;
        std::optional<X11Windows::Area> area;
        ASSERT_TRUE(PumpUntil(
            [&] { return (area = screen.Shown(shown = screen.FindTitled("Revisiones.TXT"))).has_value(); },
            10000))
            << "no viewer came up";
        viewerArea = *area;
        Settle(500);
        person.MouseMove(area->x + area->width / 2, area->y + area->height / 2);
        person.MouseClick();
        person.Text("abc");
        person.Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return FileBytes(work.Path() + "/typed.txt") == "abc\n"; }, 5000))
            << FileBytes(work.Path() + "/typed.txt");
        person.Char(WXK_ESCAPE);
        Settle(300);
        EXPECT_FALSE(d.IsEnded()) << "an Escape over the viewer";
        const std::string manager = GuiWindowManager().empty() ? std::string() : GuiWindowManager() + "-";
        EXPECT_TRUE(
            WritePng((kShots / (manager + "revision-notes.png")).string(), screen.Grab(screen.Root())));
        // The empty desktop: a corner of the screen that neither the main window
        // nor the viewer covers, wherever the window manager put the viewer.
        const wxRect desktopArea = wxDisplay(0u).GetGeometry();
        bool overDesktop = false;
        for (const wxPoint corner : {wxPoint(desktopArea.GetLeft() + 5, desktopArea.GetBottom() - 5),
                                     wxPoint(desktopArea.GetRight() - 5, desktopArea.GetBottom() - 5),
                                     wxPoint(desktopArea.GetLeft() + 5, desktopArea.GetTop() + 5),
                                     wxPoint(desktopArea.GetRight() - 5, desktopArea.GetTop() + 5)}) {
            person.MouseMove(corner);
            if ((overDesktop = PumpUntil([&] { return screen.TitleUnderPointer().empty(); }, 1000))) break;
        }
        EXPECT_TRUE(overDesktop) << "every corner of the screen is covered: " << screen.TitleUnderPointer();
        person.Char(WXK_ESCAPE);
        Settle(300);
        EXPECT_FALSE(d.IsEnded()) << "an Escape over the empty desktop";
        ended = d.IsEnded();
        screen.Close(shown);
    };
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        if (opened.State()->dialogTemplate->id != IDD_CELMORA_DIALOG) return;
        desktop->Run(opened, [&](CDialog& d) {
            walk(d);
            d.EndDialog(IDOK);
        });
    });
    CCelmoraDlg main;
    main.m_startOnEmulator = true;
    main.DoModal();
    desktop->SetDialogOpenedHook({});
    SetWindowedRun(windowed);
    ::unsetenv("VISUAL");
    EXPECT_FALSE(ended);
    // The notes that come with the program, as the build put them beside it,
    // through a copy: what the editor saved changed no file that ships with it.
    const std::string notes = FileBytes(work.Path() + "/shown.txt");
    EXPECT_EQ(notes, shippedNotes);
    EXPECT_EQ(FileBytes(shipped), shippedNotes);
    const std::string given = FileBytes(work.Path() + "/given.txt");
    EXPECT_NE(std::filesystem::weakly_canonical(given), std::filesystem::weakly_canonical(shipped)) << given;
    EXPECT_NE(notes.find("Version 3.17.0"), std::string::npos) << notes.substr(0, 200);
    EXPECT_GT(viewerArea.width, 200);
}

// The HVAC application wizard with its sixteen captions in every language.
TEST_F(DialogWindows, AppWizardShowsWholeTextsInEveryLanguage) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    const int language = g_language;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        Show<CWizardHVACappGenerator>(Format("app-wizard-%d", lang));
    }
    g_language = language;
    EXPECT_EQ(inspected, 6);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// A project save as a person watches it: the section dialogs run minimised, and
// the project dialog, the one window left on the screen, names the step.
TEST_F(DialogWindows, ProjectSaveShowsOneWindowWhileItsStepsRun) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    PointStateGuard points;
    TempFolder folder;
    SimLink link;
    Clock* manual = SetProcessClock(nullptr);
    CurrentFolderGuard here(folder.Path());
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    g_firmwareVersion = 3.2f;
    UseEmptyLoadedLabels();
    PutFileBytes(folder.Path() + "/project.TQ8", folder.Path() + "/\r\n");
    PutFileBytes(folder.Path() + "/ADB.INI", "[x]\r\n[FIN]\r\n"); // "Existing" ticks the data bytes
    desktop->SetMessageBoxHook([this](wxMessageDialog& box) { // this time the save goes on
        questions.push_back(FromScreen(box.GetMessage()));
        return (box.GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    });
    CPCsave save;
    bool stepMinimised = false;
    std::string stepNamed;
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        if (&opened == &save) {
            desktop->Run(opened, [](CDialog& d) {
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PCSAVE_SAVE_TO_DISK, BN_CLICKED));
            });
            return;
        }
        desktop->Run(opened, [&](CDialog& d) {
            const DialogWindow* window = desktop->WindowOf(d);
            stepMinimised = d.IsIconic() && window && !window->IsShownOnScreen();
            stepNamed = save.GetDlgItem(IDC_PCSAVE_STATUS)->GetWindowText();
            Inspect(save, "project-save-step");
        });
    });
    save.DoModal();
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    EXPECT_TRUE(stepMinimised);
    EXPECT_EQ(stepNamed, "ADB.INI");
    EXPECT_TRUE(FileBytes(folder.Path() + "/ADB.INI").starts_with("[INICIO ADB]")) << "the save ran";
    EXPECT_EQ(inspected, 1);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
}

// --- the buttons, with tq8sim behind the emulator link ---

// Which buttons a walk presses: those of one panel and family, whose dialog this
// build has and the emulator link can serve.
struct Walk {
    const char* name;
    FeaturePanel panel;
    Family family;
    int opener = 0;     // the main window's menu button of a navigation panel
    int navigation = 0; // the panel's template
    int half = 0;       // 1 or 2: the first or second half of the buttons only (0: all)
    // Over the serial line, as the demo runs: the buttons the emulator link cannot
    // serve (the gateway's own database aside, which only an IP link reaches).
    bool serial = false;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

class ButtonWalk : public DialogWindows, public ::testing::WithParamInterface<Walk> {};

// How often the main window has begun to identify the controller, as its console
// tells it (on standard output still), while the count lives.
class IdentificationCount {
public:
    IdentificationCount()
        : previous_(SetConsoleSink([this](const std::string& text) {
              if (text.find("Called from (") != std::string::npos) ++count_;
              std::fwrite(text.data(), 1, text.size(), stdout);
              std::fflush(stdout);
          })) {}
    ~IdentificationCount() { SetConsoleSink(std::move(previous_)); }
    IdentificationCount(const IdentificationCount&) = delete;
    IdentificationCount& operator=(const IdentificationCount&) = delete;
    int Now() const { return count_; }

private:
    std::atomic<int> count_{0};
    ConsoleSink previous_;
};

// A button whose IP rule ends on a link that is not the gateway's opens nothing
// on the emulator link; its dialog is walked from the panel whose rule goes on.
bool Pressed(const FeatureRow& row, const Walk& walk) {
    if (!(row.panels & walk.panel) || row.family != walk.family || !row.open) return false;
    if (walk.serial) return (row.notices & kEmulatorNotice) && !(row.checks & kIpRule);
    const bool endsOffTheGateway = (row.checks & kIpRule) && !(row.checks & kIpRuleGoesOn);
    return !(row.notices & kEmulatorNotice) && !endsOffTheGateway;
}

TEST_P(ButtonWalk, EveryDialogAButtonOpensShowsWholeTexts) {
    const Walk walk = GetParam();
    ControllerConfig bridge = walk.serial ? DemoController() : ControllerConfig{};
    bridge.fittedMemories = 0x41; // the 32K NVRAM, so that the expanded points open
    bridge.expandedRemotes = true;
    const MainWindowSite site(bridge, walk.serial);

    std::vector<int> rows;
    for (const FeatureRow& row : FeatureRows())
        if (Pressed(row, walk)) rows.push_back(row.control);
    if (walk.half) { // a long walk is shared by two test processes, which run side by side
        const auto middle = rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2);
        rows = walk.half == 1 ? std::vector<int>(rows.begin(), middle) : std::vector<int>(middle, rows.end());
    }
    ASSERT_FALSE(rows.empty());

    // Each dialog a press opens is inspected and closed as a person would, by
    // its close box; a navigation panel first presses its own buttons.
    int opened = 0;
    int step = 0;
    std::function<void(CDialog&)> mainSteps;
    desktop->SetDialogOpenedHook([&](CDialog& dialog) {
        if (dialog.State()->dialogTemplate->id == IDD_CELMORA_DIALOG) {
            desktop->Run(dialog, mainSteps);
            return;
        }
        ++opened;
        desktop->Run(dialog, [&](CDialog& d) {
            // Its first reads and ticks (the first tick comes after 2 s on the
            // emulator link), unless it ends by itself meanwhile (a gate, a
            // refresh): an ended dialog is hidden at once, its window goes later.
            PumpUntil([&] { return desktop->WindowOf(d) == nullptr || d.IsEnded(); }, kFirstTicksMs);
            if (!desktop->WindowOf(d) || d.IsEnded()) return;
            Inspect(d, Format("%s-%02d", walk.name, step++));
            if (d.State()->dialogTemplate->id == walk.navigation) {
                for (int control : rows) {
                    const int before = opened;
                    const std::size_t asked = questions.size();
                    d.SendMessage(WM_COMMAND, MAKEWPARAM(control, BN_CLICKED));
                    // The clock's button sets the clock and only says so.
                    EXPECT_TRUE(opened > before || (walk.serial && questions.size() > asked))
                        << "panel button " << control << " opened no dialog";
                }
            }
            d.SendMessage(WM_CLOSE);
        });
    });

    mainSteps = [&](CDialog& d) {
        ASSERT_TRUE(PumpUntil(
            [] { return g_identifyCount >= 2 && g_controllerIdentified && !g_connectRunning; }, 30000))
            << "the main window never connected";
        Inspect(d, Format("%s-main", walk.name));
        // Each button a person can reach is clicked as a person does, through the X
        // server (the others, hidden or disabled on this link, are pressed by
        // their command); the main window stays where it stands, dialog after dialog.
        const wxWindow* client = desktop->WindowOf(d)->ClientArea();
        const wxPoint home = client->GetScreenPosition();
        const X11Windows screen(std::getenv("DISPLAY"));
        // The main window identifies the controller again now and then (its timer;
        // a retry after a slow reply), its feature buttons greyed meanwhile: a
        // click that comes then does nothing, as for a person, who clicks again.
        IdentificationCount identifications;
        const auto press = [&](int control) {
            const wxWindow* button = desktop->WidgetOf(d, control);
            if (!button) return false;
            if (button->IsShownOnScreen() && button->IsEnabled()) {
                wxUIActionSimulator person;
                person.MouseMove(button->GetScreenPosition() + button->GetSize() / 2);
                // A person clicks once the last dialog has gone from the screen and
                // the window manager has given the main window back (a busy
                // machine's window manager may lag; until then it takes a click on
                // the owner of a modal dialog as one to focus the dialog).
                const std::string title = desktop->WindowOf(d)->GetTitle().utf8_string();
                const auto back = [&] {
                    const std::optional<std::string> active = screen.ActiveTitle();
                    return screen.TitleUnderPointer() == title && (!active || *active == title);
                };
                EXPECT_TRUE(PumpUntil(back, 5000))
                    << "before button " << control << " the pointer is over \"" << screen.TitleUnderPointer()
                    << "\" and the active window is \"" << screen.ActiveTitle().value_or("(no window manager)")
                    << "\", not the main window";
                person.MouseClick();
            } else {
                d.SendMessage(WM_COMMAND, MAKEWPARAM(control, BN_CLICKED));
            }
            return true;
        };
        for (int control : walk.opener ? std::vector<int>{walk.opener} : rows) {
            const int before = opened;
            bool came = false;
            for (int tries = 0; !came && tries < 3; ++tries) {
                PumpUntil([] { return !g_connectRunning; }, 30000);
                const int identified = identifications.Now();
                ASSERT_TRUE(press(control)) << control;
                came = PumpUntil([&] { return opened > before; }, 20000);
                if (identifications.Now() == identified) break;
            }
            EXPECT_TRUE(came) << "button " << control << " opened no dialog";
            Settle(100);
            // A window manager shows a window the dialog minimised (the qJ button) again in its own time.
            PumpUntil([&] { return client->IsShownOnScreen() && client->GetScreenPosition() == home; }, 3000);
            const wxPoint now = client->GetScreenPosition();
            EXPECT_EQ(now, home) << "after button " << control << " the main window stands at " << now.x << ","
                                 << now.y << ", not at " << home.x << "," << home.y;
        }
        d.EndDialog(IDOK);
    };
    CCelmoraDlg main;
    main.m_startOnEmulator = !walk.serial;
    main.DoModal();
    desktop->SetDialogOpenedHook({});

    EXPECT_GT(inspected, 1);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << Lines(faults);
    // The serial line serves what the emulator link refuses, and the demo's
    // controller has its expanded remote points enabled.
    if (walk.serial)
        for (const std::string& question : questions) {
            EXPECT_EQ(question.find("Emulator does not support"), std::string::npos) << question;
            EXPECT_EQ(question.find("expanded remote points are not enabled"), std::string::npos) << question;
        }
    std::printf("Screenshots: %s\nQuestions answered:%s\n", kShots.string().c_str(),
                Lines(questions).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Celmora, ButtonWalk,
    ::testing::Values(Walk{"main-direct-1", kMainWindowPanel, Family::Direct, 0, 0, 1},
                      Walk{"main-direct-2", kMainWindowPanel, Family::Direct, 0, 0, 2},
                      Walk{"main-menu", kMainWindowPanel, Family::Menu},
                      Walk{"main-minimised", kMainWindowPanel, Family::Minimised},
                      Walk{"setup", kSetupPanel, Family::Navigation, IDC_MENU_SETUP, IDD_NAV_SETUP},
                      Walk{"configuration", kConfigurationPanel, Family::Navigation, IDC_MENU_CONFIG,
                           IDD_NAV_CONFIGURATION},
                      Walk{"view", kViewPanel, Family::Navigation, IDC_MENU_VIEW, IDD_NAV_VIEW},
                      Walk{"serial-main-menu", kMainWindowPanel, Family::Menu, 0, 0, 0, true},
                      Walk{"serial-configuration", kConfigurationPanel, Family::Navigation, IDC_MENU_CONFIG,
                           IDD_NAV_CONFIGURATION, 0, true},
                      Walk{"serial-view", kViewPanel, Family::Navigation, IDC_MENU_VIEW, IDD_NAV_VIEW, 0, true}),
    [](const ::testing::TestParamInfo<Walk>& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

} // namespace
