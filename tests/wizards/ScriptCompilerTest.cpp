// The compiler dialog: what its opening decides from the project folder and the
// controller (script files, the installed-memory byte, the PLCs on offer), the
// rule by which a compile starts by itself, the enable groups and option
// buttons, the external editor, and the configuration registers dialog it opens.

#include <gtest/gtest.h>

#include "wizards/ScriptCompiler.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <sys/stat.h>

#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "device/MemorySharingHook.h"
#include "device/ShellHooks.h"
#include "link/Tables.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/CompilerTemplates.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"

namespace {

// Looked for anywhere inside a frame, so what the line puts before and after it does not matter.
constexpr const char* kOptionByteRead = "1E6B00002C";

class ScriptCompilerTest : public DialogTest {
protected:
    ScriptCompilerTest() {
        RegisterCelmoraTemplates();
        // The project folder ends with a slash because the tests and the dialog append file names
        // to it directly, whereas the path for the status files has none.
        g_ProyectoTq8 = project.Path() + "/";
        g_statusFilesPath = project.Path();
        g_firmwareVersion = 3.17f;
        // The editor's settings file lives in this folder, and the tests write it themselves
        // before the dialog opens.
        std::filesystem::create_directories(link.HelvaneFolder() + "/TQ8");
        // The dialog's own rules: the memory-sharing dialog plays its part where a test gives one.
        g_runMemorySharing = nullptr;
    }
    // Opening and compiling change state that outlives the dialog, such as the keyword table and
    // the registers, so each group is reset here. The compiler is also taken off g_configSys,
    // since the dialogs are local to their tests and are gone by now.
    ~ScriptCompilerTest() override {
        ResetProject();
        ResetCompileStatus();
        ResetPlcEditorFacts();
        ResetScriptEditorSettings();
        ResetRunMode();
        ResetKeywordTable();
        ResetObjectTypeNames();
        g_configSys.ResetConfigDefaults();
        g_configSys.SetCompiler(nullptr);
    }

    void Put(const std::string& name, const std::string& text) { WriteTextFile(project / name, text); }
    // The result of the read is not looked at, so a file that is not there shows up only through
    // the text the test compares.
    std::string Text(const std::string& path) {
        std::string text;
        ReadTextFile(path, text);
        return text;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }
    // Counts over the frames recorded so far, not just those of the last dialog. A test that opens
    // several dialogs either clears the record or adds up what it expects.
    int OptionByteReads() {
        int reads = 0;
        for (const std::string& frame : link.Frames())
            if (frame.find(kOptionByteRead) != std::string::npos) ++reads;
        return reads;
    }
    std::string EditorSettingsFile() { return link.HelvaneFolder() + "/TQ8/tq8_notepadPP.ini"; }

    // Opens the dialog, runs `check` on it while it is up, then cancels it.
    void OpenAndCheck(CScriptCompiler& dialog, std::function<void(CDialog&)> check) {
        // The steps are queued before DoModal, which blocks until the click on Cancel. The dialog
        // belongs to the caller, so its members can still be read afterwards.
        desktop.When(IDD_SCRIPT_COMPILER).Do(std::move(check)).Click(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    // The order of these members matters: the guard needs the folder's path when it is made, and
    // members go in reverse order, so the guard ends before the folder does.
    TempFolder project;
    CurrentFolderGuard inProject{project.Path()}; // the compile's logs and project marker land here
    SimLink link;
};

bool Enabled(CDialog& d, int id) {
    // The control is used without a null check, so the id must exist on the dialog's template.
    return d.GetDlgItem(id)->IsWindowEnabled() != 0;
}

// --- opening: script files ---

TEST_F(ScriptCompilerTest, TheScriptFileCountIsTheEndOfTheUnbrokenRunFromOne) {
    // Counting stops at the first gap: with 1, 2, 3 and 5 present the count is 3. It never drops
    // below 1 here, even in an empty folder or with only script_2.txt, and the definitions file is
    // not counted but switches to several files.
    struct Case {
        std::vector<std::string> files;
        unsigned count;
        int multiple;
    } cases[] = {
        {{"script_1.txt", "script_2.txt", "script_3.txt", "script_5.txt"}, 3, 0},
        {{}, 1, 0},
        {{"script_2.txt"}, 1, 0},
        {{"script_def.txt", "script_1.txt", "script_2.txt"}, 2, 1},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, because files left from the one before would
        // lengthen the run.
        std::filesystem::remove_all(project.Path());
        std::filesystem::create_directories(project.Path());
        for (const std::string& name : c.files)
            Put(name, "\n");
        CScriptCompiler dialog;
        OpenAndCheck(dialog, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_SC_FILE_COUNT), std::to_string(c.count));
            // The field is open for editing exactly when several files are in use, so the check
            // compares both states and not only the enabled one.
            EXPECT_EQ(Enabled(d, IDC_SC_FILE_COUNT), c.multiple == 1) << "the count is edited with several files";
        });
        EXPECT_EQ(dialog.m_scriptFileCount, c.count);
        EXPECT_EQ(dialog.m_multipleScriptFiles, c.multiple);
    }
}

TEST_F(ScriptCompilerTest, OpeningShowsTheProjectAndTheDefaultsOfEveryOption) {
    CScriptCompiler dialog;
    OpenAndCheck(dialog, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "TQ script template generator and compiler    " + g_ProyectoTq8);
        EXPECT_EQ(d.GetDlgItemText(IDC_SC_PROJECT_FOLDER), g_ProyectoTq8);
        auto* hardware = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SC_HARDWARE));
        ASSERT_NE(hardware, nullptr);
        EXPECT_EQ(hardware->GetCount(), 11);
        // The position is checked together with the text of entry 3, so a list whose entries moved
        // is noticed even if the number stayed the same.
        EXPECT_EQ(hardware->GetCurSel(), 3);
        EXPECT_EQ(hardware->GetLBText(3), "Helvane-HV-TQ30P   8-UI,  2-AO,  8-BO HVAC controller");
        // Checked by default; the two shown-only boxes are never enabled.
        for (int id : {IDC_SC_ADD_COMMENTS, IDC_SC_DOWNLOAD_PLC, IDC_SC_INIT_AI_CALIBRATION, IDC_SC_SMALL_STACK,
                       IDC_SC_SUPPRESS_JUMP_LABELS, IDC_SC_DUAL_ASSIGNMENTS, IDC_SC_LADDER_LISTING,
                       IDC_SC_NOTEPAD_PP})
            EXPECT_EQ(d.IsDlgButtonChecked(id), 1u) << id;
        // These boxes start unticked. The database box among them opens its group, which explains
        // why the set-point controls further down are disabled.
        for (int id : {IDC_SC_DOWNLOAD_DATABASE, IDC_SC_FORCE_DOWNLOAD_ALL, IDC_SC_OPEN_MAP, IDC_SC_ADD_EMAIL})
            EXPECT_EQ(d.IsDlgButtonChecked(id), 0u) << id;
        EXPECT_FALSE(Enabled(d, IDC_SC_LADDER_LISTING));
        EXPECT_FALSE(Enabled(d, IDC_SC_GTW7_DATABASE));
        // Both groups start disabled with their boxes unticked.
        EXPECT_FALSE(Enabled(d, IDC_SC_HARDWARE));
        EXPECT_FALSE(Enabled(d, IDC_SC_CONFIG_REGISTERS));
        EXPECT_FALSE(Enabled(d, IDC_SC_INIT_SETPOINTS));
        EXPECT_FALSE(Enabled(d, IDC_SC_SET_INIT));
    });
}

// --- opening: the controller ---

TEST_F(ScriptCompilerTest, TheInstalledMemoryByteGivesTheFourMemoryFlags) {
    // The rows show which bits count. 0xD4 has bits 2, 4, 6 and 7 and sets all four flags, while
    // 0x2B has just the other four bits and sets none. 0x44, with bits 2 and 6, sets the first and
    // the third flag.
    struct Case {
        int reply; // -1: the controller refuses the read
        std::array<int, 4> bits;
    } cases[] = {{0xD4, {1, 1, 1, 1}}, {0x2B, {0, 0, 0, 0}}, {0x44, {1, 0, 1, 0}}, {-1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        if (c.reply < 0) {
            // The memory holds 0xFF, which would set all four flags if it got through. The zeros
            // expected for this row can therefore only come from the refused read.
            link.Device().SetEeprom(kEepromInstalledMemory, 0xFF);
            link.Site().AddFault(
                {.match = FaultMatch::Command, .text = "1E6B", .kind = FaultKind::NReply, .repeat = true});
        } else {
            link.Device().SetEeprom(kEepromInstalledMemory, static_cast<std::uint8_t>(c.reply));
        }
        CScriptCompiler dialog;
        OpenAndCheck(dialog, [](CDialog&) {});
        EXPECT_EQ(dialog.m_memoryOptionBits, c.bits) << c.reply;
        // At least one, not exactly one, because a refused read may be sent again.
        EXPECT_GE(OptionByteReads(), 1);
        // Without this, frames of an earlier row would satisfy the count of the next one.
        link.ClearEvents();
    }
    // Bit 7 alone sets the last flag. The rule is called directly here, without a dialog or a
    // controller.
    EXPECT_EQ(MemoryOptionBits(0x80), (std::array<int, 4>{0, 0, 0, 1}));
}

// One opening of the dialog: first the state it finds, then what it has to show and leave behind.
// The sharing array stands on both sides because opening may clear it, keep it or fill it.
struct PlcCase {
    const char* name;
    float firmware;
    int emulator;
    int secondCore;
    int gateway;
    std::array<int, 6> sharingBefore;
    // what the dialog shows
    int plc2, plc3;
    bool plc2Enabled, plc3Enabled;
    int inverted;
    bool invertedEnabled;
    int crossCalls;
    std::array<int, 6> sharingAfter;
    // How many reads of the option byte this opening adds to those of the rows before it.
    int optionReads;
    const char* firmwareText;
};

TEST_F(ScriptCompilerTest, ThePlcsOnOfferFollowTheFirmwareTheCoresAndTheGateway) {
    const std::array<int, 6> all{1, 1, 1, 1, 1, 1};
    // An empty pair of braces stands for six zeros. The 2.73 row starts with ones and ends with
    // zeros, so the array is cleared there, while the 2.74 row keeps its ones and still offers
    // PLC1 only. The firmware text ends in a blank when no second core was found.
    const PlcCase cases[] = {
        {"2.73 knows one PLC", 2.73f, 0, 1, 0, all, 0, 0, false, false, 0, false, 0, {}, 1,
         "TQ firmware version: 2.73 + Dual Core"},
        // No valid map (no memory-sharing dialog registered): PLC1 only, whatever the answers.
        {"2.74 single core", 2.74f, 0, 0, 0, all, 0, 0, false, false, 1, true, 0, all, 1,
         "TQ firmware version: 2.74 "},
        {"3.12 dual core", 3.12f, 0, 1, 0, {}, 1, 1, true, true, 1, true, 0, {}, 1,
         "TQ firmware version: 3.12 + Dual Core"},
        {"3.13 gateway", 3.13f, 0, 0, 1, {}, 1, 0, true, false, 1, true, 1, {}, 1, "TQ firmware version: 3.13 "},
        {"3.13 emulator", 3.13f, 1, 0, 0, {}, 1, 1, true, true, 1, true, 1, {1, 1, 0, 0, 1, 1}, 0,
         "TQ firmware version: 3.13 "},
    };
    int reads = 0;
    for (const PlcCase& c : cases) {
        // Puts the row's name into every failure below, since the same checks run for all rows.
        SCOPED_TRACE(c.name);
        // These values are read while the dialog opens, so they must be in place before DoModal.
        g_firmwareVersion = c.firmware;
        g_emulatorMode = c.emulator;
        g_secondCoreFound = c.secondCore;
        g_gtw7Standalone = c.gateway;
        g_plcSharing = c.sharingBefore;
        CScriptCompiler dialog;
        OpenAndCheck(dialog, [&](CDialog& d) {
            EXPECT_EQ(Enabled(d, IDC_SC_USE_PLC2), c.plc2Enabled);
            EXPECT_EQ(Enabled(d, IDC_SC_USE_PLC3), c.plc3Enabled);
            EXPECT_EQ(Enabled(d, IDC_SC_INVERTED_JUMPS), c.invertedEnabled);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SC_CROSS_PLC_CALLS), static_cast<UINT>(c.crossCalls));
            EXPECT_EQ(d.GetDlgItemText(IDC_SC_FIRMWARE), c.firmwareText);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SC_GTW7_DATABASE), static_cast<UINT>(c.gateway));
        });
        EXPECT_EQ(dialog.m_usePlc1, 1);
        EXPECT_EQ(dialog.m_usePlc2, c.plc2);
        EXPECT_EQ(dialog.m_usePlc3, c.plc3);
        EXPECT_EQ(dialog.m_invertedJumpLogic, c.inverted);
        EXPECT_EQ(dialog.m_crossPlcCalls, c.crossCalls);
        EXPECT_EQ(g_plcSharing, c.sharingAfter);
        // The recorded frames are not cleared between rows, so the expected number grows along.
        // The emulator row adds 0, which means that its opening must leave the total as it was.
        reads += c.optionReads;
        EXPECT_EQ(OptionByteReads(), reads) << "the emulator is not asked for the option byte";
    }
}

// --- the start rule ---

TEST_F(ScriptCompilerTest, ACommandLineCompileRunsAtOnceAsksNothingAndCloses) {
    // The script starts a PLC-3 section, so it compiles only if that PLC is in use. Firmware 2.74
    // on a single core offers PLC1 alone when the dialog is opened by hand, so the command line
    // has to switch the others on.
    Put("script_1.txt", "PLC_3_START\nEND\n");
    g_commandLineMode = 1;
    g_quietMode = 1;
    g_cliAction = 1;
    g_compileOnly = 1;
    g_firmwareVersion = 2.74f;
    CScriptCompiler dialog;
    // No steps are queued for the dialog. It has to compile and end with IDOK by itself, or the
    // test would not get past this line.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A compile-only run must work without a controller, so not one frame may go out.
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_EQ(g_compileFailed, 0) << "PLC-3 is in use on the command line";
    EXPECT_EQ((std::array<int, 3>{dialog.m_usePlc1, dialog.m_usePlc2, dialog.m_usePlc3}),
              (std::array<int, 3>{1, 1, 1}));
    // With no controller to ask, the sharing gets fixed defaults: the first two entries are set
    // and the other four are clear.
    EXPECT_EQ(g_plcSharing, (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    const std::string status = Text(project / "status_log.txt");
    EXPECT_NE(status.find("-COMPILE no comm test skipped, no dual core search\n"), std::string::npos);
    EXPECT_NE(status.find("-COMPILE no comm test skipped, set CMemorySharing defaults\n"), std::string::npos);
    // The error file is written after a successful compile too, with this one word as its whole
    // content.
    EXPECT_EQ(Text(project / "script_error.txt"), "None\n");
}

TEST_F(ScriptCompilerTest, ACompileAndDownloadRunAsksTheControllerForItsMemory) {
    Put("script_1.txt", "END\n");
    g_commandLineMode = 1;
    g_quietMode = 1;
    // In contrast to the compile-only run, this one goes on to a download, so the controller's
    // memory has to be known.
    g_cliAction = 6;
    g_compileRequested = 1;
    g_batchSaveAction = 4;
    g_batchRunActive = 1;
    link.Device().SetEeprom(kEepromInstalledMemory, 0xD4);
    CScriptCompiler dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 0xD4 sets all four flags, which start at 0 for a refused or skipped read, so this proves
    // that the byte came from the controller.
    EXPECT_EQ(dialog.m_memoryOptionBits, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(g_compileRequested, 1) << "a command-line run leaves the request set";
    EXPECT_EQ(Text(project / "status_log.txt").find("no comm test skipped"), std::string::npos);
}

TEST_F(ScriptCompilerTest, AnAutomaticRunCompilesTheAutoRunScriptBeforeTheUserActsAndCloses) {
    Put("script_autoRun.txt", "TREND AI_3 INTERVAL_MINUTES 5\n");
    // The keyword table every compiler shares holds another language: the compile loads its keywords again.
    std::string spanish;
    // Called for its effect on the shared table. The translated word itself is not used.
    ScriptWords().TranslateKeyword(kLanguageSpanish, "TREND", spanish);
    g_autoRunScript = 1;
    g_compileRequested = 1;
    // The message comes up because this run is not a quiet one. Its answer is prepared here, as
    // the dialog closes without any step of a script.
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    CScriptCompiler dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_compileFailed, 0) << "only script_autoRun.txt was read: there is no script_1.txt";
    EXPECT_TRUE(Exists("script.map"));
    // The run uses up the auto-run flag but leaves the compile request set, so whoever made the
    // request still finds it.
    EXPECT_EQ(g_autoRunScript, 0);
    EXPECT_EQ(g_compileRequested, 1);
}

TEST_F(ScriptCompilerTest, TheWizardsRequestAsksFirstAndIsClearedWhateverTheAnswer) {
    Put("script_1.txt", "TREND AI_3 INTERVAL_MINUTES 5\n");
    for (int answer : {IDNO, IDYES}) {
        // The map of an earlier round would look like a compile of this one, so it is removed
        // first.
        std::filesystem::remove(project / "script.map");
        g_compileRequested = 1;
        desktop.AnswerMessageBox(answer, "Do you want to compile and download the generated solution");
        // The result message follows only a compile, so its answer is prepared just for the round
        // that says yes.
        if (answer == IDYES) desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
        CScriptCompiler dialog;
        OpenAndCheck(dialog, [](CDialog&) {}); // the dialog stays open after the question
        EXPECT_EQ(Exists("script.map"), answer == IDYES);
        // The request is cleared after a refusal too. Otherwise the next opening would ask again,
        // and that is why each round sets it anew.
        EXPECT_EQ(g_compileRequested, 0);
    }
}

TEST_F(ScriptCompilerTest, AFileCountOutsideOneToTenCompilesNothing) {
    Put("script_1.txt", "END\n");
    // The count of 11 is the first value above the range. After the message the dialog stays open,
    // so the script can look for files and then cancel.
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 10.");
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .Check(IDC_SC_MULTIPLE_FILES)
        .SetText(IDC_SC_FILE_COUNT, "11")
        .Click(IDC_SC_COMPILE)
        .Do([&](CDialog&) { EXPECT_FALSE(Exists("script.pre")); })
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
}

// --- groups and option buttons ---

TEST_F(ScriptCompilerTest, TheGroupsFollowTheirBoxesAndTheNineOptionsGoTogether) {
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .Check(IDC_SC_DOWNLOAD_DATABASE)
        .Do([](CDialog& d) {
            // One box opens the template controls and the other the set-point controls. Both were
            // ticked before this step, so the two groups can be checked in one list.
            for (int id : {IDC_SC_HARDWARE, IDC_SC_GENERATE_TEMPLATES, IDC_SC_CONFIG_REGISTERS, IDC_SC_ADD_SMS,
                           IDC_SC_GROUP_ADD, IDC_SC_INIT_SETPOINTS, IDC_SC_CLEAR_INIT, IDC_SC_SET_INIT})
                EXPECT_TRUE(Enabled(d, id)) << id;
            EXPECT_TRUE(Enabled(d, IDC_SC_FILE_COUNT)) << "the template group enables the count";
        })
        .Click(IDC_SC_CLEAR_INIT)
        .Do([](CDialog& d) {
            // The PLC download and the AI calibration are ticked when the dialog opens, so finding
            // them unticked shows that the button really cleared them.
            for (int id : {IDC_SC_DOWNLOAD_PLC, IDC_SC_FORCE_UNDECLARED, IDC_SC_INIT_SETPOINTS, IDC_SC_INIT_LABELS,
                           IDC_SC_INIT_SCHEDULES, IDC_SC_INIT_TRENDS, IDC_SC_INIT_REMOTES, IDC_SC_INIT_COMM_PORTS,
                           IDC_SC_INIT_AI_CALIBRATION})
                EXPECT_EQ(d.IsDlgButtonChecked(id), 0u) << id;
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SC_DOWNLOAD_DATABASE), 1u) << "only the nine";
        })
        .Click(IDC_SC_SET_INIT)
        .Check(IDC_SC_MULTIPLE_FILES)
        .Check(IDC_SC_MULTIPLE_FILES, false)
        .Check(IDC_SC_DOWNLOAD_DATABASE, false)
        .Do([](CDialog& d) {
            // The template box is still ticked at this point. Unticking the multiple-files box is
            // what closes the count again.
            EXPECT_FALSE(Enabled(d, IDC_SC_FILE_COUNT));
            EXPECT_FALSE(Enabled(d, IDC_SC_INIT_LABELS));
        })
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    // The set button ticked these, and unticking the database box afterwards only disabled the
    // controls. Their values are kept and reach the members when the dialog ends.
    EXPECT_EQ(dialog.m_forceUndeclaredSetpoints, 1);
    EXPECT_EQ(dialog.m_initAiCalibration, 1);
}

// The memory-sharing dialog as the configuration tools register it: what the
// compiler dialog asked of it, and the answers it gives.
struct SharingCall {
    PlcMemoryFlags memories;
    bool query = false;
};
// Kept outside the fixture because PlaySharing is a plain function without access to it. Calls
// stay recorded between tests, so a test empties the list before it uses it.
std::vector<SharingCall> g_sharingCalls;
MemorySharingResult g_sharingAnswer;
// Notes the question and gives the same prepared answer to a query and to a shown dialog.
MemorySharingResult PlaySharing(const PlcMemoryFlags& memories, bool query) {
    g_sharingCalls.push_back({memories, query});
    return g_sharingAnswer;
}

TEST_F(ScriptCompilerTest, TheMemorySharingMapDecidesThePlcsAndItsButtonOpensTheDialog) {
    g_runMemorySharing = PlaySharing;
    g_sharingCalls.clear();
    link.Device().SetEeprom(44, 0xD5); // expansions 1 and 2, both NVRAMs
    g_firmwareVersion = 2.74f;
    // The second entry is 1, which gives segment 2 to PLC-3, and the map counts as configured. The
    // answer is fixed before the dialog opens, because opening already asks for it.
    g_sharingAnswer = {.allotment = {0, 1, 0, 0, 0, 0}, .mapConfigured = 1};
    CScriptCompiler dialog;
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDC_SC_UPLOAD_DOWNLOAD).Click(IDCANCEL);
    dialog.DoModal();
    // Taken off before the first ASSERT, which would leave the test at once and skip everything
    // after it.
    g_runMemorySharing = nullptr;
    // The first call is the silent query made while opening, the second comes from the button and
    // shows the dialog.
    ASSERT_EQ(g_sharingCalls.size(), 2u);
    const PlcMemoryFlags& asked = g_sharingCalls[0].memories;
    EXPECT_TRUE(g_sharingCalls[0].query);
    EXPECT_EQ((std::array<int, 5>{asked.db64k, asked.exp128k1, asked.exp128k2, asked.nvram32k, asked.nvram8k}),
              (std::array<int, 5>{0, 1, 1, 1, 1}));
    EXPECT_EQ(g_plcSharing, g_sharingAnswer.allotment);
    // PLC-3 is in use and PLC-2 is not, so the map decides here and not the rule for firmware 2.74
    // without a map, which offers neither.
    EXPECT_EQ((std::array<int, 2>{dialog.m_usePlc2, dialog.m_usePlc3}), (std::array<int, 2>{0, 1}))
        << "a valid map with PLC-3 in segment 2";
    const PlcMemoryFlags& shown = g_sharingCalls[1].memories;
    EXPECT_FALSE(g_sharingCalls[1].query);
    EXPECT_EQ((std::array<int, 5>{shown.db64k, shown.exp128k1, shown.exp128k2, shown.nvram32k, shown.nvram8k}),
              (std::array<int, 5>{})) << "the button opens it without presets";
}

// --- script templates and the project ---

TEST_F(ScriptCompilerTest, ASingleTemplateAsksBeforeOverwritingAndOpensTheFile) {
    TextViewerGuard viewer(project.Path());
    Put("script_1.txt", "mine\n");
    const std::string path = g_ProyectoTq8 + "script_1.txt";
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?\n\n" + path);
    // The same question is answered twice, first with no and then with yes, in the order of the
    // two clicks.
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?\n\n" + path);
    // The external editor is switched off so that the finished file goes to the viewer which the
    // guard watches.
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .Check(IDC_SC_NOTEPAD_PP, false)
        .Click(IDC_SC_GENERATE_TEMPLATES)
        .Do([&](CDialog&) { EXPECT_EQ(Text(project / "script_1.txt"), "mine\n") << "a refusal ends the handler"; })
        .Click(IDC_SC_GENERATE_TEMPLATES)
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    const std::string text = Text(project / "script_1.txt");
    EXPECT_TRUE(text.starts_with("[SCRIPT_DEFINE_BEGIN]\n")) << text;
    EXPECT_NE(text.find("\n[SCRIPT_1_BEGIN]\n"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), path);
    // Exactly one question for each click, with no further message after the file was written.
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(ScriptCompilerTest, OverwritingWithoutAskingGivesOneWarningForAllFiles) {
    TextViewerGuard viewer(project.Path());
    for (const char* name : {"script_def.txt", "script_1.txt", "script_2.txt"})
        Put(name, "old\n");
    // The refusal comes first because it must leave the old files in place for the round that
    // overwrites them.
    for (int answer : {IDNO, IDYES}) {
        desktop.AnswerMessageBox(answer, "ATTENTION! \n\nFiles in the drive of your PC will be overwritten.");
        desktop.When(IDD_SCRIPT_COMPILER)
            .Check(IDC_SC_TEMPLATE_OPTIONS)
            .Check(IDC_SC_NOTEPAD_PP, false)
            .Check(IDC_SC_OVERWRITE)
            .SetText(IDC_SC_FILE_COUNT, "3")
            .Click(IDC_SC_GENERATE_TEMPLATES)
            .Click(IDCANCEL);
        CScriptCompiler dialog;
        dialog.DoModal();
        // script_3.txt was not among the files put there, so it exists only if the templates were
        // written.
        EXPECT_EQ(Exists("script_3.txt"), answer == IDYES);
        // Both sides are conditions: after no the old text must still be there, after yes it must
        // be gone.
        EXPECT_EQ(Text(project / "script_def.txt") == "old\n", answer == IDNO);
    }
    EXPECT_TRUE(Text(project / "script_2.txt").find("// Multiple script 2 template of 3.\n") != std::string::npos);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u) << "no question per file";
}

TEST_F(ScriptCompilerTest, ARefusedFileQuestionKeepsTheFilesAlreadyWritten) {
    Put("script_def.txt", "old\n");
    Put("script_2.txt", "old\n");
    // The files are handled in the order definitions, 1, 2, 3. script_1.txt does not exist and
    // raises no question, so the second answer belongs to script_2.txt, and its refusal stops the
    // run before script_3.txt.
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?\n\n" + g_ProyectoTq8 + "script_def.txt");
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?\n\n" + g_ProyectoTq8 + "script_2.txt");
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .SetText(IDC_SC_FILE_COUNT, "3")
        .Click(IDC_SC_GENERATE_TEMPLATES)
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    EXPECT_TRUE(Text(project / "script_def.txt").starts_with("[SCRIPT_DEFINE_BEGIN]\n"));
    EXPECT_TRUE(Text(project / "script_1.txt").find("[SCRIPT_1_BEGIN]") != std::string::npos);
    EXPECT_EQ(Text(project / "script_2.txt"), "old\n");
    EXPECT_FALSE(Exists("script_3.txt"));
}

TEST_F(ScriptCompilerTest, AFileThatCannotBeCreatedIsReportedAndEndsTheFiles) {
    // A file cannot be opened for writing where a folder of that name stands, which gives a write
    // error on any account.
    std::filesystem::create_directory(project / "script_1.txt"); // a folder in its place
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .Check(IDC_SC_OVERWRITE)
        .SetText(IDC_SC_FILE_COUNT, "2")
        .Click(IDC_SC_GENERATE_TEMPLATES)
        .Click(IDCANCEL);
    // The multiple-files box is ticked by the definitions file found at opening.
    Put("script_def.txt", "old\n");
    CScriptCompiler dialog;
    dialog.DoModal();
    EXPECT_TRUE(Text(project / "script_def.txt").starts_with("[SCRIPT_DEFINE_BEGIN]\n"));
    // The definitions file was written before the error and stays, but the run does not try the
    // file after the failing one.
    EXPECT_FALSE(Exists("script_2.txt"));
}

TEST_F(ScriptCompilerTest, AQuietRunOverwritesWithoutAQuestionAndReportsNothing) {
    TextViewerGuard viewer(project.Path());
    g_quietMode = 1;
    Put("script_def.txt", "old\n");
    Put("script_1.txt", "old\n");
    // The folder makes the second script fail, so the run has something it would report if it were
    // not quiet.
    std::filesystem::create_directory(project / "script_2.txt"); // cannot be written: no message either
    desktop.When(IDD_SCRIPT_COMPILER)
        .Check(IDC_SC_TEMPLATE_OPTIONS)
        .Check(IDC_SC_NOTEPAD_PP, false)
        .SetText(IDC_SC_FILE_COUNT, "3")
        .Click(IDC_SC_GENERATE_TEMPLATES)
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    // The old text was replaced although nobody was asked. The count of 3 appears in the header
    // even though the third file is never reached.
    EXPECT_TRUE(Text(project / "script_1.txt").find("// Multiple script 1 template of 3.\n") != std::string::npos);
    EXPECT_FALSE(Exists("script_3.txt")) << "a file that cannot be written ends the files";
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(ScriptCompilerTest, ChangingTheProjectShowsTheQuestionAndTheNewFolder) {
    // The hooks are copied because the replacement refers to local variables of this test, which
    // are gone when it returns.
    const auto hooks = g_shellHooks;
    int shown = -1;
    // Notes the flag as the dialog set it, clears it and changes the folder. The dialog has to
    // read the folder again after the hook returns, or it would go on showing the old one.
    g_shellHooks.runProjectQuestion = [&] {
        shown = g_showProjectQuestion;
        g_showProjectQuestion = 0;
        g_ProyectoTq8 = "D:\\new\\";
    };
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDC_SC_CHANGE_PROJECT).Do([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "TQ script template generator and compiler    D:\\new\\");
        EXPECT_EQ(d.GetDlgItemText(IDC_SC_PROJECT_FOLDER), "D:\\new\\");
    }).Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    g_shellHooks = hooks;
    EXPECT_EQ(shown, 1) << "the question shows itself";
}

// --- the editor ---

// A stand-in editor: notes its arguments, one per line.
std::string PutEditor(const TempFolder& folder) {
    const std::string editor = folder / "editor.sh";
    // Each start adds its arguments: the editors of one click run side by side.
    PutFileBytes(editor, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + (folder / "edited.txt") + "'\n");
    ::chmod(editor.c_str(), 0755);
    return editor;
}

TEST_F(ScriptCompilerTest, OpeningTheScriptsStartsTheEditorWithEachFileAsItsOneArgument) {
    TempFolder tools;
    const std::string editor = PutEditor(tools);
    // The settings file holds the editor's path as its line of text, and the dialog reads it when
    // the scripts are opened.
    WriteTextFile(EditorSettingsFile(), editor + "\n");
    Put("script_def.txt", "\n");
    Put("script_1.txt", "\n");
    Put("script_2.txt", "\n");
    // The bus address is copied for the compiler when the scripts are opened, which the check on
    // 12 below shows.
    g_busAddress = 12;
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDC_SC_OPEN_SCRIPTS).Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    EXPECT_EQ(dialog.m_editorPath, editor);
    EXPECT_EQ(g_editorPath, editor);
    EXPECT_EQ(g_compilerBusAddress, 12);
    // Three starts, one file each, in whatever order they ran: the definitions file, scripts 1 and 2.
    const auto edited = [&] {
        std::vector<std::string> lines;
        std::istringstream text(FileBytes(tools / "edited.txt"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        // The starts may finish in any order, so the lines are sorted before comparing. In the
        // sorted list the digits come before the letters, which puts the definitions file last.
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::vector<std::string> expected{g_ProyectoTq8 + "script_1.txt", g_ProyectoTq8 + "script_2.txt",
                                            g_ProyectoTq8 + "script_def.txt"};
    // The editors are processes of their own and may still be running when DoModal returns, so the
    // result is waited for.
    ASSERT_TRUE(WaitUntil([&] { return edited() == expected; })) << FileBytes(tools / "edited.txt");
}

TEST_F(ScriptCompilerTest, AMissingSettingsFileIsCreatedWithTheDefaultEditor) {
    CScriptCompiler dialog;
    desktop.AnswerMessageBox(IDOK, "Error loading the editor notepad++.exe\nBrowse to find the correct path.");
    // The user gives up the search, so nothing replaces the default path and the settings file
    // keeps it.
    desktop.CancelFileDialog();
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDC_SC_OPEN_SCRIPTS).Click(IDCANCEL);
    dialog.DoModal();
    EXPECT_EQ(Text(EditorSettingsFile()), "C:\\Program Files (x86)\\Notepad++\\notepad++.exe\n");
    ASSERT_EQ(desktop.FileDialogs().size(), 1u) << "the user is sent to find the editor";
}

TEST_F(ScriptCompilerTest, AnEditorThatDoesNotStartSendsTheUserToBrowseForIt) {
    TempFolder tools;
    const std::string editor = PutEditor(tools);
    // The settings file exists this time but names a program that cannot be started, which leads
    // to the same message and search.
    WriteTextFile(EditorSettingsFile(), "/nonexistent/notepad++\n");
    desktop.AnswerMessageBox(IDOK, "Error loading the editor notepad++.exe");
    desktop.AnswerFileDialog(editor);
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDC_SC_OPEN_SCRIPTS).Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    // The path that was chosen is written back, so the next opening starts with it.
    EXPECT_EQ(Text(EditorSettingsFile()), editor + "\n");
    EXPECT_EQ(dialog.m_editorPath, editor);
    EXPECT_EQ(FileBytes(tools / "edited.txt"), "") << "the file is not opened again by itself";
}

TEST_F(ScriptCompilerTest, WithoutTheExternalEditorTheFileGoesToNotepad) {
    TextViewerGuard viewer(project.Path());
    desktop.When(IDD_SCRIPT_COMPILER).Check(IDC_SC_NOTEPAD_PP, false).Click(IDC_SC_OPEN_SCRIPTS).Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    // No script was put into the folder. The count is 1 in that case, so script_1.txt is still the
    // file handed to the viewer.
    EXPECT_EQ(viewer.Opened(), g_ProyectoTq8 + "script_1.txt");

    viewer.Missing();
    desktop.AnswerMessageBox(IDOK, "Error loading C:\\windows\\notepad.EXE");
    // Called on the closed dialog, which still has the external editor switched off from the
    // script above, so it tries the viewer again and reports that it is gone.
    dialog.OpenInEditor(project / "script_1.txt");
}

TEST_F(ScriptCompilerTest, APathWithABlankIsRefusedAndNothingStarts) {
    TempFolder tools;
    // The editor itself can be started, so only the blank in the file's name can be the reason for
    // the refusal.
    WriteTextFile(EditorSettingsFile(), PutEditor(tools) + "\n");
    desktop.AnswerMessageBox(IDOK, "must not have spaces");
    CScriptCompiler dialog;
    // No dialog is open here. The method reads the settings and checks the path without needing
    // any control.
    dialog.OpenInEditor(project / "my script.txt");
    EXPECT_FALSE(std::filesystem::exists(tools / "edited.txt"));
}

// --- the configuration registers dialog ---

TEST_F(ScriptCompilerTest, TheConfigurationRegistersOpenShownWithTheirLists) {
    // Set before the opening so that the reset shows: the list must come up with "Null" and not
    // with the entry for 3.
    g_configSys.m_register[kCfgCom2PriorityMaxRmt] = 3;
    desktop.AnswerMessageBox(IDOK, "TO-DO implement restore from PC");
    // The registers dialog opens from inside the compiler dialog, so the script follows the
    // nesting: it names a dialog before the steps meant for it and returns to the outer one after
    // the inner one has closed.
    desktop.When(IDD_SCRIPT_COMPILER).Check(IDC_SC_TEMPLATE_OPTIONS).Click(IDC_SC_CONFIG_REGISTERS);
    desktop.When(IDD_CONFIG_SYS)
        .Do([](CDialog& d) {
            auto* target = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CFG_TARGET));
            ASSERT_EQ(target->GetCount(), 13);
            EXPECT_EQ(target->GetLBText(0), "Helvane_Helvane_Any");
            EXPECT_EQ(target->GetLBText(7), "Helvane_HV_TQ30AO");
            auto* priority = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CFG_COM2_PRIORITY));
            EXPECT_EQ(priority->GetLBText(priority->GetCurSel()), "Null") << "opening resets the registers";
            EXPECT_EQ(d.GetDlgItemText(ConfigPortControl(2, kPortAddress)), "2");
        })
        .Select(IDC_CFG_COM2_PRIORITY, 2)
        .SetText(ConfigPortControl(1, kPortAddress), "77")
        .Enter()
        .When(IDD_SCRIPT_COMPILER)
        .Do([](CDialog&) {
            // The entry at position 2 is stored as 3, so the position in this list and the
            // register's value are not the same number.
            EXPECT_EQ(g_configSys.Register(kCfgCom2PriorityMaxRmt), 3) << "RMT-1..3";
            EXPECT_EQ(g_configSys.Register(kCfgCom1Address), 77);
        })
        .Click(IDC_SC_CONFIG_REGISTERS)
        .When(IDD_CONFIG_SYS)
        .Click(IDC_CFG_RESTORE)
        .Click(IDCANCEL)
        .When(IDD_SCRIPT_COMPILER)
        .Click(IDCANCEL);
    CScriptCompiler dialog;
    dialog.DoModal();
    // The 77 accepted earlier is gone, because the second opening put the registers back to their
    // defaults and Cancel stored nothing new.
    EXPECT_EQ(g_configSys.Register(kCfgCom1Address), 1);
}

TEST_F(ScriptCompilerTest, TheRegistersGoToTheTemplateAndTheSettingsFileWithTheDialogsValues) {
    TextViewerGuard viewer(project.Path());
    // The dialog is opened without the compiler dialog around it. The file is generated before
    // saving, and that order matters because the saved settings depend on what the template has
    // marked.
    desktop.When(IDD_CONFIG_SYS)
        .SetText(ConfigPortControl(2, kPortAddress), "9")
        .Select(IDC_CFG_MEMORY_S3, 2)
        .Click(IDC_CFG_GENERATE_FILE)
        .Do([&](CDialog&) { EXPECT_EQ(viewer.Opened(), project / "CONFIGSYS.TXT"); })
        .Click(IDC_CFG_SAVE)
        .Click(IDCANCEL);
    // The registers dialog is a global object and keeps this flag between openings, so the test
    // sets it before every DoModal of its own.
    g_configSys.m_closeOnInit = 0;
    g_configSys.DoModal();

    const std::string templ = Text(project / "CONFIGSYS.TXT");
    EXPECT_TRUE(templ.starts_with("// System configuration created with SW version ")) << templ;
    // Address 9 and PLC2 come from the dialog, the second being entry 2 of TREND, SCRIPT, PLC2.
    // COM1 was not touched and shows its default of 1. Blanks and tabs are part of the comparison.
    for (const char* line : {
             "\n// Comm ports COM1 \n",
             "config.target = Helvane_Any // Target controller for download\n",
             "config.com1.address   = 1 \t// 1..254\n",
             "config.com2.address   = 9           \t// 1..254 \n",
             "config.com2.priority.max_rmt      = 0 \t// 0/255 (PRIORITY_NONE), 1..5 (PRIORITY_RMT_1_5) \n",
             "// (1) Limit value defined.\nconfig.limitValue\t= LIMIT_MIN_MAX ADF_1 ADF_2 0.000000 1.000000 \t// "
             "Limit value (1)\n",
             "// (1) LCD alarm messages defined.\nconfig.alarm\t= RES_BIT_251 ALARM_MESSAGE_00 \t// Alarm (1)\n",
             "config.dynamicMemory.Section3 = PLC2 \t// TREND or SCRIPT or PLC2 \n",
         })
        EXPECT_NE(templ.find(line), std::string::npos) << line;

    // The template marked every register present: the settings file lists them all, without the comments.
    const std::string settings = Text(project / "CONFIGSYS.INI");
    EXPECT_NE(settings.find("config.com2.address   = 9           \t// 1..254 \n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("config.dst.winter.hour  = 3 \t// 1..23 \n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("// Comm ports COM1"), std::string::npos) << settings;
    // Generating the template switches this mode on for its own run, so it has to be off again
    // when the dialog is done.
    EXPECT_EQ(g_configSys.m_templateMode, 0);
}

TEST_F(ScriptCompilerTest, AnAddressOutsideOneTo255KeepsTheRegistersOpen) {
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 255.");
    // 256 is the first value above the range. Enter brings up the message and leaves the dialog
    // open, so the click on Cancel is still needed to close it.
    desktop.When(IDD_CONFIG_SYS).SetText(ConfigPortControl(3, kPortAddress), "256").Enter().Click(IDCANCEL);
    g_configSys.m_closeOnInit = 0;
    // An accepted Enter would have ended the dialog with IDOK, so the result tells which of the
    // two steps closed it.
    EXPECT_EQ(g_configSys.DoModal(), IDCANCEL) << "Enter did not end it";
}

TEST(ScriptEditorSettings, TheEditorPathIsInItsGroupAndComesBackFresh) {
    ExpectEveryNameInTheGroupAndReset(g_scriptEditor, ResetScriptEditorSettings, g_editorPath);
}

} // namespace
