// The main window's feature buttons against the simulated controller: the menu
// family's readiness gate, notices, identifications and main timer; the direct
// family's polling switch, warnings and the remote-point protocol read; the qJ
// hub's minimise and restore; the revision notes; and the wiring table's cover
// of every button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "device/DeviceTexts.h"
#include "device/LogicBlock.h"
#include "device/ShellHooks.h"
#include "link/LinkState.h"
#include "platform/io/Process.h"
#include "platform/ui/WindowState.h"
#include "resources/celmora/AppWizardTemplates.h"
#include "resources/celmora/LabelTemplates.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "resources/celmora/NavigationTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "resources/celmora/AppWizardTemplates.h"
#include "resources/celmora/WebServerTemplates.h"
#include "resources/celmora/WizardTemplates.h"
#include "shell/FeatureTable.h"
#include "shell/FeatureTexts.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

void Click(CWnd& w, int id) {
    w.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0);
}

// The main timer's period, when it runs.
std::optional<std::int64_t> MainTimerPeriod(CWnd& w) {
    const auto& timers = w.State()->timers;
    const auto it = timers.find(CCelmoraDlg::kMainTimer);
    if (it == timers.end()) return std::nullopt;
    return it->second.period;
}

class FeatureButtons : public ShellTest {
protected:
    FeatureButtons() { MakeExampleProject(); }

    void WithMainWindow(std::function<void(TestMainWindow&)> step) {
        TestMainWindow window;
        RunMainWindow(window, 0, std::move(step));
    }
    // Identifications the controller has been asked for.
    std::size_t Identifications() const {
        std::size_t n = 0;
        for (const std::string& frame : link->Frames())
            if (frame.size() > 5 && frame.compare(3, 2, "09") == 0) ++n;
        return n;
    }
    int Opened(int dialogId) const {
        const auto& opened = desktop.OpenedDialogs();
        return static_cast<int>(std::count(opened.begin(), opened.end(), dialogId));
    }
    void SilenceIdentification() {
        link->Site().AddFault({.match = FaultMatch::Command, .text = "09", .repeat = true});
    }
    void ClearFaults() {
        link->Site().With([](SimSite& site) { site.Faults().Clear(); });
    }
    // The box and its member: every paint reads the box back into the member.
    static void SetNoAutoUpdate(TestMainWindow& w, bool ticked) {
        w.CheckDlgButton(IDC_NO_AUTO_UPDATE, ticked ? BST_CHECKED : BST_UNCHECKED);
        w.m_noAutoUpdate = ticked ? 1 : 0;
    }
};

TEST_F(FeatureButtons, MenuButtonOpensOnlyForAControllerIdentifiedTwice) {
    WithMainWindow([this](TestMainWindow& w) {
        w.KillTimer(CCelmoraDlg::kMainTimer); // the test makes the identifications itself

        // Nothing identified: with "No auto update" the handler refuses at once; without
        // it, it identifies first, and a controller that does not answer still refuses.
        SetNoAutoUpdate(w, true);
        Click(w, IDC_MENU_VIEW);
        EXPECT_EQ(Identifications(), 0u);
        SetNoAutoUpdate(w, false);
        SilenceIdentification();
        Click(w, IDC_MENU_VIEW);
        EXPECT_GT(Identifications(), 0u);
        EXPECT_EQ(g_controllerIdentified, 0);
        ClearFaults();

        // Identified once: the buttons are disabled, and the handlers refuse too.
        w.OnTq8OnLineAbout();
        ASSERT_EQ(g_identifyCount, 1);
        EXPECT_FALSE(w.GetDlgItem(IDC_MENU_VIEW)->IsWindowEnabled());
        SetNoAutoUpdate(w, true); // no identification of the handler's own to bring the count up
        Click(w, IDC_MENU_VIEW);
        SetNoAutoUpdate(w, false);
        Click(w, IDC_ALARMS); // never identifies before its dialog
        EXPECT_EQ(g_identifyCount, 1);
        EXPECT_EQ(MainTimerPeriod(w), std::nullopt); // a refusal restarts nothing

        // Identified twice: the dialog runs with the main timer stopped and polling off.
        w.OnTq8OnLineAbout();
        w.SetTimer(CCelmoraDlg::kMainTimer, 1000);
        desktop.When(IDD_NAV_VIEW)
            .Do([&w](CDialog&) {
                EXPECT_EQ(MainTimerPeriod(w), std::nullopt);
                EXPECT_EQ(g_mainPollingEnabled, 0);
            })
            .Click(IDCANCEL);
        Click(w, IDC_MENU_VIEW);
        EXPECT_EQ(MainTimerPeriod(w), 500);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(Opened(IDD_NAV_VIEW), 1);
    EXPECT_EQ(Opened(IDD_ALARMAS), 0);
}

TEST_F(FeatureButtons, NoticesForFeaturesTheLinkCannotServe) {
    struct Case {
        int standalone, port, emulator;
        int button;
        int notice;
        const Texts6& text;
    } cases[] = {
        {1, 0, 0, IDC_MENU_OPERATE, IDD_GTW7_SUPPORT, kGtw7NoticeText},
        {1, 0, 0, IDC_MENU_WEB, IDD_GTW7_SUPPORT, kGtw7NoticeText},
        {1, 0, 0, IDC_STATS, IDD_GTW7_SUPPORT, kGtw7NoticeText},
        {1, 0, 0, IDC_MENU_PASSWORDS, IDD_GTW7_SUPPORT, kGtw7NoticeText},
        {1, 0, 0, IDC_ALARMS, IDD_GTW7_SUPPORT, kGtw7NoticeText},
        {1, 2, 0, IDC_MENU_TRENDS, IDD_GTW7_SUPPORT, kGtw7NoticeText}, // the trends' test is the reverse
        {0, 0, 1, IDC_MENU_TRENDS, IDD_EMULATOR_SUPPORT, kEmulatorNoticeText},
        {0, 0, 1, IDC_MENU_WEB, IDD_EMULATOR_SUPPORT, kEmulatorNoticeText},
        {0, 0, 1, IDC_STATS, IDD_EMULATOR_SUPPORT, kEmulatorNoticeText},
        {0, 0, 1, IDC_MENU_PASSWORDS, IDD_EMULATOR_SUPPORT, kEmulatorNoticeText},
    };
    WithMainWindow([&](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        ASSERT_EQ(g_identifyCount, 2);
        const std::size_t frames = link->Frames().size();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            g_gtw7Standalone = c.standalone;
            g_gtw7Port = c.port;
            w.m_emulatorCheck = c.emulator;
            std::string shown;
            desktop.When(c.notice).Do([&shown](CDialog& d) { shown = d.GetDlgItemText(IDOK); }).Click(IDOK);
            Click(w, c.button);
            EXPECT_EQ(shown, Tr6(c.text));
        }
        g_gtw7Standalone = 0;
        g_gtw7Port = 0;
        w.m_emulatorCheck = 0;
        // Nothing else happened: no traffic, the main timer untouched.
        EXPECT_EQ(link->Frames().size(), frames);
        EXPECT_EQ(MainTimerPeriod(w), 2000);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(Opened(IDD_GTW7_SUPPORT), 6);
    EXPECT_EQ(Opened(IDD_EMULATOR_SUPPORT), 4);
    EXPECT_EQ(Opened(IDD_VERSION_ID), 0);
}

TEST_F(FeatureButtons, NoAutoUpdateDecidesTheIdentificationsAroundTheDialog) {
    WithMainWindow([this](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();

        // Ticked: Configuration identifies neither before nor after its dialog.
        SetNoAutoUpdate(w, true);
        std::size_t before = Identifications();
        desktop.When(IDD_NAV_CONFIGURATION)
            .Do([&](CDialog&) { EXPECT_EQ(Identifications(), before); })
            .Click(IDCANCEL);
        Click(w, IDC_MENU_CONFIG);
        EXPECT_EQ(Identifications(), before);

        // Whatever the box, Passwords identifies before its dialog (the run after it stops
        // at the polling test) and Versiones, once polling is back, after its dialog.
        desktop.When(IDD_PASSWORD_TQ8_OPEN)
            .Do([&](CDialog&) { EXPECT_EQ(Identifications(), before + 1); })
            .Escape();
        Click(w, IDC_MENU_PASSWORDS);
        EXPECT_EQ(Identifications(), before + 1);
        before = Identifications();
        desktop.When(IDD_NAV_CONFIGURATION)
            .Do([&](CDialog&) { EXPECT_EQ(Identifications(), before); })
            .Click(IDCANCEL);
        Click(w, IDC_VERSIONES);
        EXPECT_EQ(Identifications(), before + 1);

        // Clear: one identification before; the run right after the dialog stops at the
        // polling test, the one after polling is back identifies in full.
        SetNoAutoUpdate(w, false);
        before = Identifications();
        desktop.When(IDD_NAV_CONFIGURATION)
            .Do([&](CDialog&) {
                EXPECT_EQ(Identifications(), before + 1);
                EXPECT_EQ(MainTimerPeriod(w), std::nullopt);
            })
            .Click(IDCANCEL);
        Click(w, IDC_MENU_CONFIG);
        EXPECT_EQ(Identifications(), before + 2);
        EXPECT_EQ(MainTimerPeriod(w), 500);
    });
}

TEST_F(FeatureButtons, TheWebMenuOpensTheWebServerAndRestartsTheTimer) {
    WithMainWindow([this](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        desktop.When(IDD_WEB_SERVER).Do([&](CDialog&) { EXPECT_EQ(MainTimerPeriod(w), std::nullopt); }).Click(IDCANCEL);
        Click(w, IDC_MENU_WEB);
        EXPECT_EQ(MainTimerPeriod(w), 500);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(Opened(IDD_WEB_SERVER), 1);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(FeatureButtons, TheLabelButtonsOpenTheLabelEditor) {
    WithMainWindow([this](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        desktop.When(IDD_LABEL).Click(IDCANCEL);
        Click(w, IDC_MENU_LABELS);
        EXPECT_EQ(MainTimerPeriod(w), 500);
        desktop.When(IDD_LABEL).Click(IDCANCEL);
        Click(w, 1400); // the direct button
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(), IDD_LABEL), 2);
}

TEST_F(FeatureButtons, PlcButtonsOpenTheEditorOnTheSimulatedController) {
    std::vector<int> editedPlcs;
    const auto note = [&](CDialog&) { editedPlcs.push_back(g_activePlc); };
    // The project question rewrites the markers in the working folder: counted instead.
    int projectQuestions = 0;
    const ShellHooks shell = g_shellHooks;
    g_shellHooks.runProjectQuestion = [&] { ++projectQuestions; };
    WithMainWindow([&](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        g_activePlc = 1;
        desktop.When(IDD_LOGIC).Do(note).Click(IDCANCEL);
        Click(w, IDC_LOGIC_LOGICAL); // 1183: the editor on the PLC already active
        EXPECT_EQ(g_mainPollingEnabled, 1);

        desktop.When(IDD_PLC_SELECT).Click(IDC_PLCSEL_PLC1).When(IDD_LOGIC).Do(note).Click(IDCANCEL);
        Click(w, IDC_MENU_PLC);
        EXPECT_EQ(MainTimerPeriod(w), 500);
        EXPECT_EQ(g_mainPollingEnabled, 1);

        // The hub closed without a choice opens nothing.
        desktop.When(IDD_PLC_SELECT).Click(IDCANCEL);
        Click(w, IDC_MENU_PLC);

        // Script programming opens the compiler; the wizard choice the HVAC application wizard.
        desktop.When(IDD_PLC_SELECT).Click(IDC_PLCSEL_SCRIPT).When(IDD_SCRIPT_COMPILER).Click(IDCANCEL);
        Click(w, IDC_MENU_PLC);
        desktop.When(IDD_PLC_SELECT).Click(IDC_PLCSEL_WIZARD).When(IDD_APP_WIZARD).Click(IDCANCEL);
        Click(w, IDC_MENU_PLC);
    });
    EXPECT_EQ(editedPlcs, (std::vector<int>{1, 0}));
    EXPECT_EQ(Opened(IDD_PLC_SELECT), 4);
    EXPECT_EQ(Opened(IDD_SCRIPT_COMPILER), 1);
    EXPECT_EQ(Opened(IDD_APP_WIZARD), 1);
    EXPECT_EQ(projectQuestions, 2);
    g_shellHooks = shell;
    ResetPlcCoreState();
}

TEST_F(FeatureButtons, FeaturesBelowTheirFirmwareRunOnlyTheGate) {
    ControllerConfig old;
    old.firmware = 2250;
    SimLinkOptions options;
    options.controller = old;
    Relink(options);
    MakeExampleProject();
    std::vector<std::string> refusals;
    const auto refuse = [&](CDialog& d) { refusals.push_back(d.GetDlgItemText(IDC_VERSION_TEXT)); };
    WithMainWindow([&](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        desktop.When(IDD_VERSION_ID).Do(refuse).Click(IDOK);
        Click(w, IDC_INFO);
        EXPECT_EQ(MainTimerPeriod(w), 500);

        // IP diag. asks the gate with the timer stopped but before polling goes off;
        // a refusal restarts the timer and leaves polling on.
        w.SetTimer(CCelmoraDlg::kMainTimer, 1000);
        desktop.When(IDD_VERSION_ID)
            .Do([&](CDialog& d) {
                EXPECT_EQ(MainTimerPeriod(w), std::nullopt);
                EXPECT_EQ(g_mainPollingEnabled, 1);
                refuse(d);
            })
            .Click(IDOK);
        Click(w, IDC_IP_DIAG);
        EXPECT_EQ(MainTimerPeriod(w), 500);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "Detected firmware version: 2.250\n\nVersion 2.260 or higher is required to access "
                            "this feature.",
                            "Detected firmware version: 2.250\n\nVersion 3.170 or higher is required to access "
                            "this feature.",
                        }));
    EXPECT_TRUE(desktop.MessageBoxes().empty()); // the dialogs' place: no not-available message either
}

TEST_F(FeatureButtons, DirectButtonsSwitchPollingOffWhileTheTimerRuns) {
    WithMainWindow([this](TestMainWindow& w) {
        int ticksAtOpen = 0;
        desktop.When(IDD_ANALOGICOS)
            .Do([&](CDialog&) {
                EXPECT_EQ(g_mainPollingEnabled, 0);
                ticksAtOpen = w.ticks;
            })
            .After(3000)
            .Do([&](CDialog&) {
                EXPECT_GT(w.ticks, ticksAtOpen); // the main timer kept ticking
                EXPECT_EQ(g_mainPollingEnabled, 0);
            })
            .Escape();
        Click(w, 1000);
        EXPECT_EQ(g_mainPollingEnabled, 1);
        EXPECT_TRUE(MainTimerPeriod(w).has_value());

        // The system-parameter buttons warn in Spanish first, whatever the language.
        desktop.AnswerMessageBox(IDOK, "ATENCION");
        desktop.When(IDD_COM1COM2).Do([](CDialog&) { EXPECT_EQ(g_mainPollingEnabled, 0); }).Escape();
        Click(w, 1425);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(Opened(IDD_ANALOGICOS), 1);
    EXPECT_EQ(Opened(IDD_COM1COM2), 1);
    const auto boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Cp1252ToUtf8(boxes[0].text), "ATENCION:\nModificar estos parámetros indebidamente puede hacer\nque el "
                                           "control funcione erráticamente o se bloquee.");
}

TEST_F(FeatureButtons, RemotePointsButtonReadsTheProtocolsWithTheWindowPollingOff) {
    link->Device().SetEeprom(6, 6);
    WithMainWindow([this](TestMainWindow& w) {
        // A failed read says so, closes the port and puts polling back.
        link->Site().AddFault({.match = FaultMatch::Command, .text = "1E6B", .repeat = true});
        desktop.AnswerMessageBox(IDOK, Tr6(kEepromReadErrorText));
        Click(w, IDC_REMOTE_POINTS);
        EXPECT_FALSE(g_CommDeviceOpen);
        EXPECT_EQ(g_mainPollingEnabled, 1);
        ClearFaults();

        // A failed line stays failed until the connect routine finds the controller again.
        desktop.AnswerMessageBox(IDOK, Tr6(kEepromReadErrorText));
        Click(w, IDC_REMOTE_POINTS);
        w.OnTq8OnLineAbout();

        // A good read goes on to the dialog the protocol chooses: Modbus on COM1.
        desktop.When(IDD_REMOTO_MODBUS).Escape();
        Click(w, IDC_REMOTE_POINTS);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    std::size_t reads = 0;
    for (const std::string& frame : link->Frames())
        reads += frame.starts_with(">FF1E6B000000") ? 1 : 0;
    EXPECT_GE(reads, 2u);
}

TEST_F(FeatureButtons, QjHubRunsWithTheWindowMinimised) {
    WithMainWindow([this](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        desktop.When(IDD_QJ_SETUP).Do([&w](CDialog&) { EXPECT_TRUE(w.IsIconic()); }).Click(IDCANCEL);
        Click(w, IDC_QJ);
        EXPECT_FALSE(w.IsIconic());
        EXPECT_EQ(MainTimerPeriod(w), 500);
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    const auto& changes = desktop.IconicChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].dialogId, IDD_CELMORA_DIALOG);
    EXPECT_TRUE(changes[0].iconic);
    EXPECT_FALSE(changes[1].iconic);
}

// Puts an environment variable back when it goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The revision notes: the current folder's, as the program always looked for
// them; a folder without them (a person may start the program from any) shows
// those that come with the program, beside it, where the build puts them (for
// the test programs too): this version's notes, in Windows text. A viewer that
// cannot start says where the file is.
TEST_F(FeatureButtons, RevisionNotesOpenInTheTextViewer) {
    namespace fs = std::filesystem;
    const std::string shipped = JoinPath(ProgramFolder(), "Revisiones.TXT");
    // The viewer keeps a copy of the file it is given, and its path.
    const std::string shown = Here("shown.txt");
    const std::string given = Here("given.txt");
    const std::string viewer = Here("viewer.sh");
    PutFileBytes(viewer, "#!/bin/sh\ncp \"$1\" '" + shown + "'\nprintf %s \"$1\" > '" + given + "'\n");
    fs::permissions(viewer, fs::perms::owner_all);
    std::string ownNotes, shippedNotes;
    WithMainWindow([&](TestMainWindow& w) {
        ScopedEnv visual("VISUAL", viewer.c_str());
        // What the viewer was given: a copy of the notes, never the notes themselves.
        const auto show = [&](const std::string& notes) {
            fs::remove(shown);
            fs::remove(given);
            Click(w, IDC_VERSIONS);
            // Shown once its viewer has gone: a file still shown is not shown again.
            EXPECT_TRUE(WaitUntil(
                [&] { return fs::exists(shown) && fs::exists(given) && !ShowingFile(FileBytes(given)); }, 5000))
                << notes;
            EXPECT_NE(fs::weakly_canonical(FileBytes(given)), fs::weakly_canonical(notes));
            return FileBytes(shown);
        };
        shippedNotes = show(shipped);
        PutFileBytes(Here("Revisiones.TXT"), "Notes of this site\r\n");
        ownNotes = show(Here("Revisiones.TXT"));
        fs::remove(Here("Revisiones.TXT"));

        ScopedEnv missing("VISUAL", "/nonexistent/viewer");
        desktop.AnswerMessageBox(IDOK);
        Click(w, IDC_VERSIONS);
    });
    EXPECT_EQ(ownNotes, "Notes of this site\r\n");
    EXPECT_EQ(shippedNotes, FileBytes(shipped));
    const std::string version =
        Format("Version %d.%d.%s (%s", kVersionMajor, kVersionMinor, kVersionSubrevision, kVersionDate);
    EXPECT_NE(shippedNotes.find(version), std::string::npos) << "the notes name " << version;
    EXPECT_GT(shippedNotes.size(), 1000u);
    for (std::size_t at = shippedNotes.find('\n'); at != std::string::npos;
         at = shippedNotes.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && shippedNotes[at - 1] == '\r') << "a line without CR at byte " << at;
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    const std::string said = desktop.MessageBoxes()[0].text;
    const std::string head = std::string(kNotepadError) + "\n\n";
    ASSERT_TRUE(said.starts_with(head)) << said;
    EXPECT_EQ(fs::path(said.substr(head.size())).filename(), "Revisiones.TXT") << said;
    EXPECT_NE(said, head + shipped);
}

// A button without a row would do nothing at all.
TEST(FeatureTable, EveryButtonOfTheMainWindowAndThePanelsHasARow) {
    RegisterCelmoraTemplates();
    const std::pair<int, FeaturePanel> dialogs[] = {{IDD_NAV_SCHEDULES, kSchedulesPanel},
                                                    {IDD_NAV_SETUP, kSetupPanel},
                                                    {IDD_NAV_CONFIGURATION, kConfigurationPanel},
                                                    {IDD_NAV_VIEW, kViewPanel}};
    for (const auto& [dialog, panel] : dialogs)
        for (const ControlTemplate& control : FindDialogTemplate(dialog)->controls)
            if (control.kind == ControlKind::Button && control.id != IDCANCEL) {
                EXPECT_NE(FindFeature(panel, control.id), nullptr) << dialog << " " << control.id;
            }
    for (int i = 0; i < kDirectButtonCount; ++i)
        EXPECT_NE(FindFeature(kMainWindowPanel, kDirectButtons[i].id), nullptr) << kDirectButtons[i].caption;
    for (int id : {IDC_MENU_OPERATE, IDC_MENU_SETUP, IDC_MENU_SCHEDULES, IDC_MENU_TRENDS, IDC_MENU_WEB,
                   IDC_MENU_CONFIG, IDC_MENU_VIEW, IDC_MENU_PLC, IDC_MENU_LABELS, IDC_MENU_PASSWORDS, IDC_ALARMS,
                   IDC_INFO, IDC_STATS, IDC_IP_DIAG, IDC_RZ_HW, IDC_VERSIONES, IDC_V2, IDC_QJ})
        EXPECT_NE(FindFeature(kMainWindowPanel, id), nullptr) << id;

    // One row per button and panel: a second would never be reached.
    for (const FeatureRow& row : FeatureRows())
        for (unsigned panel = 1; panel <= kViewPanel; panel <<= 1)
            if (row.panels & panel) {
                EXPECT_EQ(FindFeature(static_cast<FeaturePanel>(panel), row.control), &row)
                    << panel << " " << row.control;
            }
}

} // namespace
