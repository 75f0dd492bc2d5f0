// The navigation panels against the simulated controller: their gates (notices,
// firmware gate, port check, protocol read, IP rule, warnings, access level), the
// clock setting, the remote-point choice and the factory test's auto-actions.

#include <gtest/gtest.h>

#include <functional>

#include "device/DeviceTexts.h"
#include "device/FactoryTest.h"
#include "device/PasswordsStore.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "resources/celmora/FactoryDefaultsTemplates.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "resources/celmora/NavigationTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "shell/FeatureGates.h"
#include "shell/FeatureTexts.h"
#include "shell/Navigation.h"
#include "shell/NavigationTexts.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class Navigation : public ShellTest {
protected:
    Navigation() { MakeExampleProject(); } // the TQ8 folder, where the link log goes
    ~Navigation() override { ResetFactoryTest(); }

    // Runs the panel, clicks `button` on it, then leaves it. The script plays in the
    // order written, so what the click opens is scripted by `inside`, between the two.
    template <class Panel> void ClickOn(int panelId, int button, const std::function<void()>& inside = {}) {
        desktop.When(panelId).Click(button);
        if (inside) inside();
        desktop.When(panelId).Click(IDCANCEL);
        Panel panel;
        EXPECT_EQ(panel.DoModal(), IDCANCEL);
    }
    int Opened(int dialogId) const {
        const auto& opened = desktop.OpenedDialogs();
        return static_cast<int>(std::count(opened.begin(), opened.end(), dialogId));
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    // The port closes asked for: while the controller answers, a close is only logged.
    static int PortCloseRequests() {
        const std::string log = FileBytes(LinkLogPath(kCommOkLog));
        int n = 0;
        for (const char* entry : {"COMM close ignored", "COMM Close --"})
            for (std::size_t at = log.find(entry); at != std::string::npos; at = log.find(entry, at + 1))
                ++n;
        return n;
    }
    void UseFirmware(int firmware) {
        SimLinkOptions options;
        options.controller.firmware = firmware;
        Relink(options);
    }
};

TEST_F(Navigation, CaptionsFollowTheLanguage) {
    g_language = 0;
    desktop.When(IDD_NAV_CONFIGURATION)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), W("Configuración general del sistema"));
            EXPECT_EQ(d.GetDlgItemText(1008), "Ajustar el reloj de tiempo real");
            EXPECT_EQ(d.GetDlgItemText(2254), "Modbus COM1"); // the template's text
        })
        .Click(IDCANCEL);
    CyConfiguracion panel;
    panel.DoModal();
}

// A literal with accents that skipped W() holds UTF-8 bytes, which the screen would
// show as "Ã©" and the like: a lead byte followed by a continuation byte.
TEST(FeatureTexts, AreWindows1252) {
    std::vector<const Texts6*> texts = {&kEmulatorNoticeText, &kGtw7NoticeText,     &kNotAvailableText,
                                        &kEepromReadErrorText, &kMemoryWarningText, &kIpRuleText,
                                        &kProgrammerLevelText, &kClockSetText};
    for (const PanelCaptions* panel :
         {&kSchedulesPanelCaptions, &kSetupPanelCaptions, &kConfigurationPanelCaptions, &kViewPanelCaptions}) {
        texts.push_back(&panel->title);
        for (const PanelCaption& caption : panel->controls)
            texts.push_back(&caption.text);
    }
    for (const Texts6* six : texts)
        for (const std::string& text : *six)
            for (std::size_t i = 0; i + 1 < text.size(); ++i) {
                const auto lead = static_cast<unsigned char>(text[i]);
                const auto next = static_cast<unsigned char>(text[i + 1]);
                EXPECT_FALSE(lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF) << Cp1252ToUtf8(text);
            }
}

TEST_F(Navigation, FirmwareGateRefusesAnOlderController) {
    UseFirmware(2500);
    std::string refusal;
    ClickOn<CyAjustes>(IDD_NAV_SETUP, 1025, [&] {
        desktop.When(IDD_VERSION_ID)
            .Do([&refusal](CDialog& d) { refusal = d.GetDlgItemText(IDC_VERSION_TEXT); })
            .Click(IDOK);
    });
    EXPECT_EQ(refusal,
              "Detected firmware version: 2.500\n\nVersion 2.530 or higher is required to access this feature.");
    EXPECT_EQ(Opened(IDD_LIMITES), 0);

    UseFirmware(2790);
    ClickOn<CyAjustes>(IDD_NAV_SETUP, 1025, [&] { desktop.When(IDD_LIMITES).Escape(); });
    EXPECT_EQ(Opened(IDD_LIMITES), 1);
}

// The notices are tried on the rows themselves, so that no feature dialog has to be
// scripted; a click on a panel button shows that a notice ends its action.
TEST_F(Navigation, NoticesOfEachButton) {
    struct Case {
        int standalone, port, emulator;
        float firmware;
        FeaturePanel panel;
        int button;
        int notice; // 0: no notice, the feature goes on
    } cases[] = {
        // The DDX query needs the gateway notice only up to firmware 3.091.
        {1, 0, 0, 3.091f, kViewPanel, 1028, IDD_GTW7_SUPPORT},
        {1, 0, 0, 3.092f, kViewPanel, 1028, 0},
        {1, 1, 0, 3.091f, kViewPanel, 1028, 0},
        {0, 0, 1, 2.79f, kViewPanel, 1434, IDD_EMULATOR_SUPPORT},
        {0, 0, 1, 2.79f, kViewPanel, 1279, 0},
        {1, 0, 0, 2.79f, kViewPanel, 1279, IDD_GTW7_SUPPORT},
        {1, 0, 1, 2.79f, kConfigurationPanel, 1387, IDD_GTW7_SUPPORT}, // the gateway's notice first
        {0, 0, 1, 2.79f, kConfigurationPanel, 1387, IDD_EMULATOR_SUPPORT},
        {1, 0, 1, 2.79f, kConfigurationPanel, 1353, IDD_EMULATOR_SUPPORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        g_gtw7Standalone = c.standalone;
        g_gtw7Port = c.port;
        g_emulatorMode = c.emulator;
        g_firmwareVersion = c.firmware;
        const int notices = Opened(IDD_GTW7_SUPPORT) + Opened(IDD_EMULATOR_SUPPORT);
        if (c.notice) desktop.When(c.notice).Click(IDOK);
        EXPECT_EQ(ShowNotices(*FindFeature(c.panel, c.button), c.emulator != 0), c.notice != 0);
        EXPECT_EQ(Opened(IDD_GTW7_SUPPORT) + Opened(IDD_EMULATOR_SUPPORT), notices + (c.notice ? 1 : 0));
        if (c.notice) {
            EXPECT_EQ(desktop.OpenedDialogs().back(), c.notice);
        }
    }

    // With a gateway port selected only the lighting schedules refuse the gateway.
    g_gtw7Standalone = 1;
    g_gtw7Port = 1;
    g_emulatorMode = 0;
    const int before = Opened(IDD_GTW7_SUPPORT);
    for (const FeatureRow& row : FeatureRows())
        if (!(row.panels & kMainWindowPanel)) {
            const bool lighting = row.panels == kSchedulesPanel && row.control == 1243;
            if (lighting) desktop.When(IDD_GTW7_SUPPORT).Click(IDOK);
            EXPECT_EQ(ShowNotices(row, false), lighting) << row.control;
        }
    EXPECT_EQ(Opened(IDD_GTW7_SUPPORT), before + 1);

    // Through the panel: the notice, and nothing after it.
    ClickOn<CyHorarios>(IDD_NAV_SCHEDULES, 1243, [&] { desktop.When(IDD_GTW7_SUPPORT).Click(IDOK); });
    EXPECT_EQ(Opened(IDD_GTW7_SUPPORT), before + 2);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(Navigation, PortCheckStopsTheFeatureWhenThePortCannotOpen) {
    SimLinkOptions options;
    options.openFails = true;
    Relink(options);
    desktop.AnswerMessageBox(IDOK);
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1351);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error opening serial communication port."});
    EXPECT_TRUE(link->Frames().empty());

    // A command-line run says it on the console and asks nothing.
    g_commandLineMode = 1;
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1008);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_NE(desktop.Console().find("ComPortErr,"), std::string::npos);
}

TEST_F(Navigation, ProtocolReadTakesBothPortsAndClosesThePort) {
    link->Device().SetEeprom(6, 6);
    link->Device().SetEeprom(11, 5);
    ASSERT_TRUE(OpenPortOrReport());
    FeatureContext context;
    EXPECT_TRUE(ReadPortProtocols(context));
    EXPECT_EQ(context.com1Protocol, 6);
    EXPECT_EQ(context.com2Protocol, 5);
    EXPECT_EQ(PortCloseRequests(), 1);

    // A failed read: the message, the port closed, nothing decoded.
    link->Site().AddFault({.match = FaultMatch::Command, .text = "1E6B", .repeat = true});
    desktop.AnswerMessageBox(IDOK);
    ASSERT_TRUE(OpenPortOrReport());
    FeatureContext failed;
    EXPECT_FALSE(ReadPortProtocols(failed));
    EXPECT_EQ(failed.com1Protocol, -1);
    EXPECT_FALSE(g_CommDeviceOpen); // the failure took the line off, so the close acted
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error reading system EEPROM data."});
}

TEST(RemotePointChoice, ByThePortProtocols) {
    struct Case {
        int com1, com2;
        RemotePointsDialog remote;
        ExpandedPointsDialog expanded;
    } cases[] = {
        {6, 0, RemotePointsDialog::Modbus, ExpandedPointsDialog::ModbusExpanded},
        {6, 5, RemotePointsDialog::Modbus, ExpandedPointsDialog::Expanded},
        {0, 6, RemotePointsDialog::Optomux, ExpandedPointsDialog::Expanded},
        {5, 0, RemotePointsDialog::Optomux, ExpandedPointsDialog::Expanded},
    };
    for (const Case& c : cases) {
        const FeatureContext context{c.com1, c.com2};
        EXPECT_EQ(RemotePointsFor(context), c.remote) << c.com1 << "/" << c.com2;
        EXPECT_EQ(ExpandedPointsFor(context), c.expanded) << c.com1 << "/" << c.com2;
    }
}

TEST_F(Navigation, IpRuleForTheGatewayDatabase) {
    const std::string ipRule = Tr6(kIpRuleText);
    // With no gateway answering, the gateway database reads no firmware and refuses it.
    const std::string noGateway = "Detected version 0.000";
    const std::string gatewayFirmware = "This instruction needs version >= 2.73.1 of firmware installed in GTW7";
    struct Case {
        const char* what;
        int panel;
        int button;
        int useIp, standalone, port;
        std::vector<std::string> boxes;
        bool gate; // the IP client points' firmware gate runs
        int standaloneAfter;
    } cases[] = {
        // The configuration's IP client points tell and tick the box; the next click goes on.
        {"config 2255", IDD_NAV_CONFIGURATION, 2255, 1, 0, 0, {ipRule}, false, 1},
        {"config 2255 again", IDD_NAV_CONFIGURATION, 2255, 1, 1, 0, {}, true, 1},
        // The view's IP client points and the server points go on at once over IP ...
        {"view 2255", IDD_NAV_VIEW, 2255, 1, 0, 0, {ipRule}, true, 1},
        {"config 1353", IDD_NAV_CONFIGURATION, 1353, 1, 0, 0, {ipRule, noGateway, gatewayFirmware}, false, 1},
        // ... and never without IP, where the box stays as it was.
        {"view 1353 serial", IDD_NAV_VIEW, 1353, 0, 0, 0, {ipRule}, false, 0},
        {"view 2255 serial", IDD_NAV_VIEW, 2255, 0, 1, 0, {ipRule}, false, 1},
        // With the rule met, the IP client points also need no gateway port selected.
        {"view 2255 port", IDD_NAV_VIEW, 2255, 1, 1, 2, {}, false, 1},
        {"view 1353 port", IDD_NAV_VIEW, 1353, 1, 1, 2, {noGateway, gatewayFirmware}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_useIp = c.useIp;
        g_gtw7Standalone = c.standalone;
        g_gtw7Port = c.port;
        for (const std::string& text : c.boxes)
            desktop.AnswerMessageBox(IDOK, text);
        const std::size_t boxes = desktop.MessageBoxes().size();
        const int gates = Opened(IDD_VERSION_ID);
        // No controller answers over IP here: the gate refuses.
        const auto inside = [&] {
            if (c.gate) desktop.When(IDD_VERSION_ID).Click(IDOK);
        };
        if (c.panel == IDD_NAV_VIEW)
            ClickOn<CyVerEstadoIO>(c.panel, c.button, inside);
        else
            ClickOn<CyConfiguracion>(c.panel, c.button, inside);
        const std::vector<std::string> shown = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(boxes), shown.end()),
                  c.boxes);
        EXPECT_EQ(Opened(IDD_VERSION_ID), gates + (c.gate ? 1 : 0));
        EXPECT_EQ(g_gtw7Standalone, c.standaloneAfter);
    }
    g_useIp = 0;
}

TEST_F(Navigation, MemoryToolWarnings) {
    struct Case {
        int language;
        int button;
        UINT icon;
    } cases[] = {
        {1, 1387, MB_ICONSTOP}, {1, 1386, 0}, {0, 1386, MB_ICONSTOP}, {0, 1387, MB_ICONSTOP},
    };
    // The power-on options (1387) and the factory defaults (1386) open after the warning.
    const auto dialogOf = [](int button) -> int {
        return button == 1387 ? int{IDD_RAM_CLEAR} : int{IDD_XEEPROM_CLEAR};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        g_language = c.language;
        desktop.AnswerMessageBox(IDOK, Tr6(kMemoryWarningText));
        const int opened = Opened(dialogOf(c.button));
        ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, c.button,
                                 [&] { desktop.When(dialogOf(c.button)).Escape(); });
        const auto boxes = desktop.MessageBoxes();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes.back().type & MB_ICONMASK, c.icon);
        EXPECT_EQ(Opened(dialogOf(c.button)), opened + 1);
    }
    // An unattended run is told nothing.
    g_language = 1;
    g_commandLineMode = 1;
    const std::size_t before = desktop.MessageBoxes().size();
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1387, [&] { desktop.When(IDD_RAM_CLEAR).Escape(); });
    EXPECT_EQ(desktop.MessageBoxes().size(), before);
}

TEST_F(Navigation, ChangingAccessPasswordsNeedsTheProgrammerLevel) {
    LevelPasswords settings;
    settings.Set("programmer", "prog", LevelPasswords::kFewestIterations);
    settings.Set("operator", "oper", LevelPasswords::kFewestIterations);
    settings.Save(LevelPasswords::DefaultPath());
    struct Case {
        const char* typed; // nullptr: the login is cancelled
        bool opens;
    } cases[] = {{nullptr, false}, {"oper", false}, {"prog", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancelled");
        if (!c.opens) desktop.AnswerMessageBox(IDOK, "Incorrect access key programmer level.");
        const int opened = Opened(IDD_PASSWORD_TQ8_WRITE);
        ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1157, [&] {
            if (!c.typed) {
                desktop.When(IDD_PASSWORD).Click(IDCANCEL);
                return;
            }
            desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, c.typed).Click(IDC_PASSWORD_OK);
            if (c.opens) desktop.When(IDD_PASSWORD_TQ8_WRITE).Escape();
        });
        EXPECT_EQ(Opened(IDD_PASSWORD_TQ8_WRITE), opened + (c.opens ? 1 : 0));
    }
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(Navigation, SaveAndRestoreKeepsTheBusAddress) {
    g_busAddress = 5;
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1155, [&] {
        desktop.When(IDD_PCSAVE).Do([](CDialog&) { g_busAddress = 9; }).Escape();
    });
    EXPECT_EQ(Opened(IDD_PCSAVE), 1);
    EXPECT_EQ(g_busAddress, 5);
}

TEST_F(Navigation, ClockButtonSetsTheControllerClockFromThePc) {
    desktop.AnswerMessageBox(IDOK, "synchronized");
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1008);
    const auto frames = link->Frames();
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frames[static_cast<std::size_t>(i)].starts_with(">FFF")) << frames[static_cast<std::size_t>(i)];
    EXPECT_TRUE(frames[3].starts_with(">FF00")) << frames[3];
    const auto writes = link->Device().Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].kind, WriteKind::SetClock);
    EXPECT_EQ(writes[0].clock.year, GetLocalTime().year);
    EXPECT_EQ(PortCloseRequests(), 1);

    // Its Spanish text is its own.
    g_language = 0;
    desktop.AnswerMessageBox(IDOK, "Reloj puesto a tiempo OK.");
    ClickOn<CyConfiguracion>(IDD_NAV_CONFIGURATION, 1008);
}

TEST_F(Navigation, FactoryTestRunsTheStepsFeaturesAndCloses) {
    g_factoryTestMode = 1;

    // Configuration: the clock, then it closes by itself.
    g_factoryTestStep = 3;
    desktop.AnswerMessageBox(IDOK, "synchronized");
    CyConfiguracion configuration;
    EXPECT_EQ(configuration.DoModal(), IDOK);
    EXPECT_EQ(link->Device().Writes().size(), 1u);

    // View at step 4: the binary viewer, then it closes when the viewer is closed.
    g_factoryTestStep = 4;
    desktop.When(IDD_BINARIOS).Escape();
    CyVerEstadoIO binaryStep;
    EXPECT_EQ(binaryStep.DoModal(), IDOK);
    EXPECT_EQ(Opened(IDD_BINARIOS), 1);

    // View at step 7: calibration, the analog viewer, calibration again at step 700. The
    // calibration closes itself and says which step it did, where it is in the build.
    g_factoryTestStep = 7;
    const bool calibration = FindFeature(kViewPanel, 1434)->open != nullptr;
    desktop.AnswerMessageBox(IDOK, calibration ? "set to ZERO" : Tr6(kNotAvailableText));
    desktop.When(IDD_ANALOGICOS).Do([](CDialog&) { EXPECT_EQ(g_factoryTestStep, 7); }).Escape();
    desktop.AnswerMessageBox(IDOK, calibration ? "restored to 10" : Tr6(kNotAvailableText));
    CyVerEstadoIO analogStep;
    EXPECT_EQ(analogStep.DoModal(), IDOK);
    EXPECT_EQ(Opened(IDD_ANALOGICOS), 1);
    EXPECT_EQ(g_factoryTestStep, 7);

    // Another step leaves the panel to the person.
    g_factoryTestStep = 5;
    desktop.When(IDD_NAV_VIEW).Click(IDCANCEL);
    CyVerEstadoIO otherStep;
    EXPECT_EQ(otherStep.DoModal(), IDCANCEL);
    EXPECT_EQ(Opened(IDD_BINARIOS), 1);
}

} // namespace
