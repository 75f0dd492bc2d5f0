// The qJ setup hub and its device dialogs: the script each button hands to the
// compiler, the address rules of the slave buttons, when "OK" is shown, the EEPROM
// read that chooses the remote-point dialog, and the hub's other buttons.

#include <gtest/gtest.h>

#include "wizards/qJsetup.h"

#include <algorithm>
#include <filesystem>

#include "compiler/CompileDriver.h"
#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "device/DeviceTexts.h"
#include "device/MemorySharingHook.h"
#include "device/ShellHooks.h"
#include "resources/celmora/AppWizardTemplates.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "resources/celmora/WizardTemplates.h"
#include "sim/FaultInjector.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/NetworkProject.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"
#include "wizards/ScriptCompiler.h"
#include "wizards/qJdeviceScripts.h"
#include "wizards/qJdeviceSlave.h"
#include "wizards/qJdevicemaster.h"

namespace {

// --- the scripts, as pure text ---

TEST(QjDeviceScripts, EachButtonWritesItsOneStatement) {
    // The expected texts use a plain LF, as the pure code returns them; the files checked further
    // down have CRLF. The address appears in the slave statements only. The COM1 master text is
    // the one without a final line break.
    struct Case {
        int dialog, control;
        std::string text; // with address 12
    } cases[] = {
        {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM1_MODBUS, "// qJ setup\n COMM 1 PROTOCOL_MODBUS_MASTER"},
        {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM2_OPTO22, "// qJ setup\n COMM 2 PROTOCOL_OPTO22_MASTER\n"},
        {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM3_OPTO22, "// qJ setup\n COMM 3 PROTOCOL_OPTO22_MASTER\n"},
        {IDD_QJ_DEVICE_SLAVE, 2300, "// qJ setup\n COMM 1 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2299, "// qJ setup\n COMM 1 PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2302, "// qJ setup\n COMM 1 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2303,
         "// qJ setup\n COMM 1 PROTOCOL_BACNET_MSTP BAUD_RATE = 38400 DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2312, "// qJ setup\n COMM 2 PROTOCOL_ASCII_TERMINAL DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2305, "// qJ setup\n COMM 2 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2304, "// qJ setup\n COMM 2 PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2313, "// qJ setup\n COMM 3 PROTOCOL_ASCII_TERMINAL DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2309, "// qJ setup\n COMM 3 PROTOCOL_OPTO_22_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2308, "// qJ setup\n COMM 3 PROTOCOL_N2_OPEN_SLAVE DEVICE_ADDRESS = 12\n"},
        {IDD_QJ_DEVICE_SLAVE, 2310, "// qJ setup\n COMM 3 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS = 12\n"},
    };
    // Ties this list to the table of buttons: a button added there without a case here fails the
    // test.
    ASSERT_EQ(QjScriptButtons().size(), std::size(cases));
    for (const Case& c : cases) {
        const QjScriptButton* button = FindQjScriptButton(c.dialog, c.control);
        // Has to be an ASSERT, because the pointer is dereferenced on the next line.
        ASSERT_NE(button, nullptr) << c.dialog << " " << c.control;
        EXPECT_EQ(QjScriptText(*button, 12), c.text) << c.dialog << " " << c.control;
    }
    // The advanced buttons open another dialog instead of writing a script, so the lookup finds
    // nothing for them.
    EXPECT_EQ(FindQjScriptButton(IDD_QJ_DEVICE_MASTER, IDC_QJM_ADVANCED), nullptr);
    EXPECT_EQ(FindQjScriptButton(IDD_QJ_DEVICE_SLAVE, IDC_QJV_ADVANCED), nullptr);
}

TEST(QjDeviceScripts, ModbusTakes1To247AndBacnet5To127) {
    using enum QjAddressCheck;
    // The addresses lie on both sides of each limit. With no check, 248 and 253 pass, because the
    // general range of 1 to 253 is not this function's business; the slave dialog reports that
    // one.
    struct Case {
        QjAddressCheck check;
        int address;
        bool refused;
    } cases[] = {
        {Modbus, 1, false},  {Modbus, 247, false}, {Modbus, 248, true},  {Modbus, 253, true},
        {Bacnet, 4, true},   {Bacnet, 5, false},   {Bacnet, 127, false}, {Bacnet, 128, true},
        {None, 248, false},  {None, 253, false},
    };
    for (const Case& c : cases) {
        // A null result means the address is accepted; otherwise it points to the message in its
        // six languages.
        const Texts6* refusal = QjAddressRefusal(c.check, c.address);
        EXPECT_EQ(refusal != nullptr, c.refused) << static_cast<int>(c.check) << " " << c.address;
        if (refusal)
            EXPECT_EQ(Tr6(*refusal, 1), c.check == Modbus ? "Wrong addess for Modbus, must be 1-247."
                                                          : "Wrong addess for BACnet, must be 5-127.");
    }
}

// Every script the buttons can write compiles, at the edges of the addresses they accept.
class QjScriptCompile : public CompilerTest {
protected:
    // Sets up a compile that runs without a dialog and reads its script from the temporary project
    // folder.
    QjScriptCompile() {
        g_ProyectoTq8 = project.Path() + "/";
        g_commandLineMode = 1;
        g_compileOnly = 1;
        g_quietMode = 1;
        g_autoRunScript = 1; // the compile takes "script_autoRun.txt" alone
    }
    // These globals would otherwise put later tests into command line mode or point them at a
    // deleted folder.
    ~QjScriptCompile() override {
        ResetProject();
        ResetRunMode();
        ResetCompileStatus();
    }
    TempFolder project;
};

// Goes through the table itself, so a new button is compiled here without any change to the test.
TEST_F(QjScriptCompile, EveryButtonsScriptCompilesAtItsExtremeAddresses) {
    for (const QjScriptButton& button : QjScriptButtons()) {
        // The general range, narrowed for the two protocols with limits of their own. Master
        // statements contain no address and simply compile twice.
        std::vector<int> addresses{1, 253};
        if (button.check == QjAddressCheck::Modbus) addresses = {1, 247};
        if (button.check == QjAddressCheck::Bacnet) addresses = {5, 127};
        for (int address : addresses) {
            const std::string script = QjScriptText(button, address);
            WriteTextFile(QjAutoRunScriptPath(), script);
            compiler.m_keywordLanguage = -1;
            // Done for each script, so that errors of one are not counted against the next.
            ResetCompileState(compiler);
            compiler.m_usePlc1 = 1;
            CompileScripts(compiler);
            // On a failure the message shows the script on one line, followed by the compiler's
            // own error file.
            EXPECT_EQ(g_compileFailed, 0) << OneLine(script) << "\n" << FileBytes(project / "script_error.txt");
            EXPECT_EQ(compiler.m_errorCount, 0) << OneLine(script);
        }
    }
}

// --- the dialogs, against the simulated controller ---

class QjSetupTest : public DialogTest {
protected:
    QjSetupTest() {
        RegisterCelmoraTemplates();
        g_ProyectoTq8 = project.Path() + "/";
        // Above the 2.68 the download asks for; one test lowers it to be refused.
        g_firmwareVersion = 3.17f;
        g_identityText = "TQ5-3.17, Hw1";
        std::filesystem::create_directories(link.HelvaneFolder() + "/TQ8");
        g_runMemorySharing = nullptr;
        // Counts the calls and notes the flag as it stands at that moment, which is how a test
        // tells an unseen question from one that is asked.
        g_shellHooks.runProjectQuestion = [this] {
            ++projectQuestions;
            questionFlag = g_showProjectQuestion;
        };
        // Returns the member as it is at the time of the call, so a test can choose the outcome of
        // a download just before running a dialog.
        g_shellHooks.runCompilerRestore = [this](int, int) { return restore; };
    }
    // Puts the global state back so that no test depends on the one before it.
    ~QjSetupTest() override {
        ResetProject();
        ResetProjectQuestion();
        ResetCompileStatus();
        ResetPlcEditorFacts();
        ResetScriptEditorSettings();
        ResetRunMode();
        ResetNetworkProjectState();
        ResetKeywordTable();
        ResetObjectTypeNames();
        g_configSys.ResetConfigDefaults();
        g_configSys.SetCompiler(nullptr);
    }

    std::string Script() { return FileBytes(project / "script_autoRun.txt"); }
    bool ScriptWritten() { return std::filesystem::exists(project / "script_autoRun.txt"); }
    // Searches the record of opened dialogs, not just the one open now, so it can be asked after
    // DoModal has returned.
    bool Opened(int dialog) {
        const std::vector<int>& opened = desktop.OpenedDialogs();
        return std::find(opened.begin(), opened.end(), dialog) != opened.end();
    }
    // Counts the boxes whose whole text is "OK", which leaves refusals and errors out.
    int OkBoxes() {
        int n = 0;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            n += box.text == "OK" ? 1 : 0;
        return n;
    }

    // Built before the constructor body replaces the hooks, so it holds the earlier ones. The
    // replacements capture this and must not outlive the fixture.
    KeptStateGroups keptHooks{g_shellHooks};
    TempFolder project;
    CurrentFolderGuard inProject{project.Path()};
    SimLink link;
    // Ran, with no failed section: a good download unless a test changes it.
    CompilerRestoreResult restore{.ran = true};
    int projectQuestions = 0;
    // -1 means the question has not run yet, as the flag itself is 0 or 1 in these tests.
    int questionFlag = -1;
};

// The compile succeeds in all three cases; only what follows it differs. "OK" therefore speaks for
// the download and not just for the compile.
TEST_F(QjSetupTest, AMasterButtonWritesTheScriptCompilesItAndSaysOkOnlyAfterAGoodDownload) {
    struct Case {
        const char* what;
        CompilerRestoreResult restore;
        float firmware;
        bool ok;
    } cases[] = {
        {"compiled and loaded", {.ran = true}, 3.17f, true},
        {"a section not loaded", {.ran = true, .failed = {"TQ8_SYS.INI"}}, 3.17f, false},
        {"firmware below the download's", {.ran = true}, 2.50f, false},
    };
    for (const Case& c : cases) {
        desktop.Forget();
        // Compared as a difference below, so that boxes of earlier cases do not count.
        const int okBefore = OkBoxes();
        restore = c.restore;
        g_firmwareVersion = c.firmware;
        if (c.firmware < 2.68f) desktop.AnswerMessageBox(IDOK, "2.68");
        if (c.ok) desktop.AnswerMessageBox(IDOK, "OK");
        // The dialog is still open after the compiler has finished, so the Cancel belongs to the
        // same block.
        desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDC_QJM_COM2_OPTO22).Click(IDCANCEL);
        CqJdevicemaster master;
        EXPECT_EQ(master.DoModal(), IDCANCEL) << c.what << ": the dialog stays open after a run";
        // The script is in the file even when the download fails, because it is written before the
        // compiler starts.
        EXPECT_EQ(Script(), "// qJ setup\r\n COMM 2 PROTOCOL_OPTO22_MASTER\r\n") << c.what;
        EXPECT_EQ(g_compileFailed, 0) << c.what;
        EXPECT_EQ(g_autoRunScript, 0) << c.what << ": the compiler clears it";
        EXPECT_EQ(OkBoxes() - okBefore, c.ok ? 1 : 0) << c.what;
    }
}

// Here the end of the file has to end the statement, as no line break follows it.
TEST_F(QjSetupTest, TheCom1MasterFileEndsWithoutALineBreakAndStillCompiles) {
    desktop.AnswerMessageBox(IDOK, "OK");
    desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDC_QJM_COM1_MODBUS).Click(IDCANCEL);
    CqJdevicemaster master;
    master.DoModal();
    EXPECT_EQ(Script(), "// qJ setup\r\n COMM 1 PROTOCOL_MODBUS_MASTER");
    EXPECT_EQ(g_compileFailed, 0);
    EXPECT_EQ(OkBoxes(), 1);
}

TEST_F(QjSetupTest, ASlaveButtonWritesTheAddressTypedAndCom3NeedsTheDualCore) {
    // The same protocol and address on two ports, so only the port can make the difference.
    struct Case {
        int control;
        std::string script;
        bool ok;
    } cases[] = {
        {IDC_QJV_COM1_MODBUS, "// qJ setup\r\n COMM 1 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS = 12\r\n", true},
        // The controller has no second core: the COM3 settings are refused, so no "OK".
        {IDC_QJV_COM3_MODBUS, "// qJ setup\r\n COMM 3 PROTOCOL_MODBUS_SLAVE DEVICE_ADDRESS = 12\r\n", false},
    };
    for (const Case& c : cases) {
        const int okBefore = OkBoxes();
        if (c.ok)
            desktop.AnswerMessageBox(IDOK, "OK");
        else
            desktop.AnswerMessageBox(IDOK, "The COM3 port can not be configured because the dual core is not active.");
        // The address is typed before the button is clicked, because the click reads the field and
        // writes the script from it.
        desktop.When(IDD_QJ_DEVICE_SLAVE).SetText(IDC_QJV_ADDRESS, "12").Click(c.control).Click(IDCANCEL);
        CqJdeviceSlave slave;
        slave.DoModal();
        // Holds for COM3 too: its refusal comes after the script has been written and compiled.
        EXPECT_EQ(Script(), c.script);
        EXPECT_EQ(slave.m_slaveAddress, 12);
        EXPECT_EQ(OkBoxes() - okBefore, c.ok ? 1 : 0) << c.control;
    }
}

TEST_F(QjSetupTest, RefusedAddressesWriteNothingAndStartNoCompile) {
    // 0 and 254 fall outside the general range and are refused even for protocols without limits
    // of their own. 248 passes that range and is stopped by the Modbus limit, 4 and 128 by the
    // BACnet one.
    struct Case {
        const char* address;
        int control;
        std::string message;
    } cases[] = {
        {"0", IDC_QJV_COM2_OPTO22, "Please enter an integer between 1 and 253."},
        {"254", IDC_QJV_COM3_ASCII, "Please enter an integer between 1 and 253."},
        {"248", IDC_QJV_COM1_MODBUS, "Wrong addess for Modbus, must be 1-247."},
        {"248", IDC_QJV_COM3_MODBUS, "Wrong addess for Modbus, must be 1-247."},
        {"4", IDC_QJV_COM1_BACNET, "Wrong addess for BACnet, must be 5-127."},
        {"128", IDC_QJV_COM1_BACNET, "Wrong addess for BACnet, must be 5-127."},
    };
    for (const Case& c : cases) {
        desktop.AnswerMessageBox(IDOK, c.message);
        desktop.When(IDD_QJ_DEVICE_SLAVE).SetText(IDC_QJV_ADDRESS, c.address).Click(c.control).Click(IDCANCEL);
        CqJdeviceSlave slave;
        slave.DoModal();
        // The folder starts empty and no case may write to it, so a script left by any case would
        // also fail the later ones.
        EXPECT_FALSE(ScriptWritten()) << c.address << " " << c.control;
        EXPECT_FALSE(Opened(IDD_SCRIPT_COMPILER)) << c.address << " " << c.control;
        EXPECT_EQ(g_autoRunScript, 0);
    }
}

TEST_F(QjSetupTest, AnUnwritableProjectSaysSoWithThePathAndOpensNoCompiler) {
    // A file where the project folder should be: nobody can write into it.
    PutFileBytes(project / "plain", "");
    // Set before the expected message is built, because QjAutoRunScriptPath puts the path together
    // from this value.
    g_ProyectoTq8 = project / "plain/";
    desktop.AnswerMessageBox(IDOK, "Error opening file\n\n" + QjAutoRunScriptPath());
    desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDC_QJM_COM3_OPTO22).Click(IDCANCEL);
    CqJdevicemaster master;
    master.DoModal();
    // Makes sure the path really leads through the plain file; otherwise the expected message
    // would prove nothing.
    EXPECT_NE(QjAutoRunScriptPath().find("plain"), std::string::npos);
    EXPECT_FALSE(Opened(IDD_SCRIPT_COMPILER));
    EXPECT_EQ(g_autoRunScript, 0);
    EXPECT_EQ(OkBoxes(), 0);
}

TEST_F(QjSetupTest, AdvancedSetupOpensTheSystemParametersAndWritesNoScript) {
    // The blocks follow the order in which the dialogs come up: the button opens the system
    // parameters on top, and once these are left the first dialog is back and is cancelled.
    desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDC_QJM_ADVANCED).When(IDD_COM1COM2).After(3000).Escape();
    desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDCANCEL);
    CqJdevicemaster master;
    master.DoModal();
    desktop.When(IDD_QJ_DEVICE_SLAVE).Click(IDC_QJV_ADVANCED).When(IDD_COM1COM2).After(3000).Escape();
    desktop.When(IDD_QJ_DEVICE_SLAVE).Click(IDCANCEL);
    CqJdeviceSlave slave;
    slave.DoModal();
    const std::vector<int>& opened = desktop.OpenedDialogs();
    // One opening from the master dialog and one from the slave dialog.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_COM1COM2), 2);
    EXPECT_FALSE(ScriptWritten());
    EXPECT_FALSE(Opened(IDD_SCRIPT_COMPILER));
}

// --- the hub ---

TEST_F(QjSetupTest, OpeningRunsTheProjectQuestionAsItsFlagStandsAndChangeProjectAsksIt) {
    // This block runs before any click, so the one call seen here was made by opening the hub,
    // with the flag at 0. The click then brings the second call with the flag at 1, which is
    // checked after the hub has closed.
    desktop.When(IDD_QJ_SETUP)
        .Do([this](CDialog& d) {
            EXPECT_EQ(projectQuestions, 1);
            EXPECT_EQ(questionFlag, 0) << "the question closes unseen";
            EXPECT_EQ(d.GetDlgItemText(IDC_QJS_MASTER), "Make this device a bus master");
        })
        .Click(IDC_QJS_CHANGE_PROJECT)
        .Click(IDCANCEL);
    CqJsetup hub;
    EXPECT_EQ(hub.DoModal(), IDCANCEL);
    EXPECT_EQ(projectQuestions, 2);
    EXPECT_EQ(questionFlag, 1);
}

TEST_F(QjSetupTest, AddSlaveDevicesOpensTheRemotePointDialogThatEepromByte6Chooses) {
    // Only the Modbus master value leads to the Modbus dialog; 5 and 1 are two other values, and
    // both lead to the ordinary one.
    struct Case {
        int com1Protocol;
        int dialog;
    } cases[] = {{kCom1ModbusMaster, IDD_REMOTO_MODBUS}, {5, IDD_REMOTE}, {1, IDD_REMOTE}};
    for (const Case& c : cases) {
        // Set before the hub opens, since the button reads the byte from the controller.
        link.Device().SetEeprom(kCom1ProtocolByte, static_cast<std::uint8_t>(c.com1Protocol));
        // Drops the frames of the previous case, so that the read found below belongs to this one.
        link.ClearEvents();
        desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_ADD_SLAVES).When(c.dialog).Escape().When(IDD_QJ_SETUP).Click(
            IDCANCEL);
        CqJsetup hub;
        hub.DoModal();
        const std::vector<std::string> frames = link.Frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [](const std::string& f) { return f.starts_with(">FF1E6B000000"); }))
            << "the system bytes read from byte 0";
    }
    EXPECT_TRUE(Opened(IDD_REMOTO_MODBUS));
    EXPECT_TRUE(Opened(IDD_REMOTE));
}

// Nothing in the test writes the EEPROM byte: the master dialog's script does it through the
// download, and the hub reads it back when slaves are added.
TEST_F(QjSetupTest, ACom1ModbusMasterMadeThroughTheHubGetsTheModbusRemotePoints) {
    // If the byte already held this value, the test would pass without any download.
    ASSERT_NE(link.Device().Eeprom(kCom1ProtocolByte), kCom1ModbusMaster);
    desktop.AnswerMessageBox(IDOK, "OK");
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_MASTER);
    desktop.When(IDD_QJ_DEVICE_MASTER).Click(IDC_QJM_COM1_MODBUS).Click(IDCANCEL);
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_ADD_SLAVES).When(IDD_REMOTO_MODBUS).Escape();
    desktop.When(IDD_QJ_SETUP).Click(IDCANCEL);
    CqJsetup hub;
    hub.DoModal();
    EXPECT_EQ(link.Device().Eeprom(kCom1ProtocolByte), kCom1ModbusMaster) << "the download set COM1's protocol";
    EXPECT_TRUE(Opened(IDD_REMOTO_MODBUS));
    EXPECT_FALSE(Opened(IDD_REMOTE));
}

TEST_F(QjSetupTest, AFailedEepromReadOrPortOpensNoRemotePointDialog) {
    // The fault repeats, so a second attempt at the same read would fail as well.
    link.Site().With([](SimSite& site) {
        site.Faults().Add({.match = FaultMatch::Command, .text = "1E6B", .kind = FaultKind::NReply, .repeat = true});
    });
    desktop.AnswerMessageBox(IDOK, "Error reading system EEPROM data.");
    // The error leaves the hub open, so the Cancel in the same block closes it.
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_ADD_SLAVES).Click(IDCANCEL);
    CqJsetup first;
    first.DoModal();

    // Now the port itself cannot be opened, which is reported with its own message, although the
    // fault for the read is still in place.
    link.FailOpen(true);
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_ADD_SLAVES).Click(IDCANCEL);
    CqJsetup second;
    second.DoModal();
    EXPECT_FALSE(Opened(IDD_REMOTE));
    EXPECT_FALSE(Opened(IDD_REMOTO_MODBUS));
}

// With the switch off the hub only shows a message and stays open until Cancel; with it on,
// leaving the network window closes the hub as well.
TEST_F(QjSetupTest, TheNetworkButtonOpensTheWindowOnlyBehindItsSwitch) {
    desktop.AnswerMessageBox(IDOK, "This section is under construction.");
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_NETWORK).Click(IDCANCEL);
    CqJsetup hub;
    EXPECT_EQ(hub.DoModal(), IDCANCEL);
    EXPECT_FALSE(Opened(IDD_DORV_QJ));

    // Switched on: the hub waits minimised, then closes as with OK.
    g_networkProjectEnabled = 1;
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_NETWORK).When(IDD_DORV_QJ).Escape();
    CqJsetup switched;
    EXPECT_EQ(switched.DoModal(), IDOK);
    EXPECT_TRUE(Opened(IDD_DORV_QJ));
    const auto& changes = desktop.IconicChanges();
    // Stops here if the count is wrong, because both entries are indexed below. The first is the
    // hub going down to an icon, the second its return.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].dialogId, IDD_QJ_SETUP);
    EXPECT_TRUE(changes[0].iconic);
    EXPECT_FALSE(changes[1].iconic);
}

TEST_F(QjSetupTest, TheWizardAndNamesButtonsOpenTheirDialogs) {
    // One hub serves the whole test: each of its blocks picks up where the dialog opened before it
    // was left, and the last one closes it.
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_WIZARD).When(IDD_APP_WIZARD).Click(IDCANCEL);
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_NAME_IO).When(IDD_QJ_NAME_IO).Click(IDCANCEL);
    desktop.When(IDD_QJ_SETUP).Click(IDCANCEL);
    CqJsetup hub;
    hub.DoModal();
    EXPECT_TRUE(Opened(IDD_APP_WIZARD));
    EXPECT_TRUE(Opened(IDD_QJ_NAME_IO));
}

TEST_F(QjSetupTest, ScriptProgrammingOpensTheCompilerForOrdinaryUse) {
    // Left set on purpose. With the flag standing, the compiler would start on the automatic
    // script by itself; the missing script.map shows that the button opened it without such a run.
    g_autoRunScript = 1;
    desktop.When(IDD_QJ_SETUP).Click(IDC_QJS_SCRIPT).When(IDD_SCRIPT_COMPILER).Click(IDCANCEL).When(IDD_QJ_SETUP).Click(
        IDCANCEL);
    CqJsetup hub;
    hub.DoModal();
    EXPECT_TRUE(Opened(IDD_SCRIPT_COMPILER));
    EXPECT_FALSE(std::filesystem::exists(project / "script.map")) << "nothing compiled by itself";
}

} // namespace
