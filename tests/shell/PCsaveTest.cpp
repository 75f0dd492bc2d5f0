// CPCsave in process: its selections (Existing, All, None, the "-ol:" mask), the
// save and restore orders with the section dialogs that exist, the restore's
// trace, the data-register clear of a compiler download, what the completion
// says, the project folder it works on, and the EEPROM dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "device/DeviceDialog.h"
#include "link/Tables.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "schedules/LabelCache.h"
#include "schedules/PointLabels.h"
#include "shell/PCsave.h"
#include "shell/ProjectFolder.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

using S = ProjectSection;

// One environment variable for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (previous_)
            ::setenv(name_.c_str(), previous_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

class ProjectTransfer : public ShellTest {
protected:
    ProjectTransfer() {
        g_ProyectoTq8 = project.Path() + "/";
        // The marker an interactive dialog reads its folder from (the current folder's copy).
        PutFileBytes(Here("project.TQ8"), project.Path() + "/\r\n");
        // The views name their points from a loaded (empty) cache: no label traffic.
        UseEmptyLoadedLabels();
    }

    void Files(std::initializer_list<const char*> names) {
        for (const char* name : names)
            PutFileBytes(project / name, "[x]\r\n[FIN]\r\n");
    }
    // A data-register section file of 100 values, the first one given.
    void RegisterFile(const char* name, const char* header, const std::string& first,
                      const std::string& rest) {
        std::string text = std::string(header) + "\r\n" + first + "\r\n";
        for (int i = 1; i < 100; ++i)
            text += rest + "\r\n";
        PutFileBytes(project / name, text + "[FIN]\r\n");
    }
    // Runs the dialog; step runs on it once it is up, then it is closed with Exit.
    int WithDialog(CPCsave& dialog, std::function<void(CPCsave&)> step) {
        desktop.When(IDD_PCSAVE).Do([step = std::move(step)](CDialog& d) {
            step(static_cast<CPCsave&>(d));
            d.EndDialog(IDCANCEL);
        });
        return static_cast<int>(dialog.DoModal());
    }
    // A person ticks only the boxes of the expanded remote points and saves; `closing` answers the closing box.
    void SaveTheExpandedPoints(CPCsave& dialog, const std::string& closing) {
        desktop.When(IDD_PCSAVE).Check(2954).Check(2955).Click(IDC_PCSAVE_SAVE_TO_DISK);
        desktop.AnswerMessageBox(IDOK, project.Path());
        desktop.AnswerMessageBox(IDYES, "ATTENTION!");
        desktop.AnswerMessageBox(IDOK, closing);
        dialog.DoModal();
    }
    std::vector<std::string> TransferredSections() const {
        std::vector<std::string> names;
        for (const SectionTransfer& t : g_sectionTransfers)
            names.push_back(t.section + (t.ok ? "" : " failed"));
        return names;
    }
    std::string LastBox() const {
        const auto boxes = desktop.MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    // The boxes in the order of the section table.
    static std::vector<int> Boxes(const CPCsave& dialog) {
        std::vector<int> boxes;
        for (const ProjectSectionRow& row : ProjectSections())
            boxes.push_back(dialog.Box(row.section));
        return boxes;
    }
    static std::vector<int> Ticked(std::initializer_list<S> sections) {
        std::vector<int> boxes(kProjectSectionCount, 0);
        for (S s : sections)
            boxes[static_cast<std::size_t>(s)] = 1;
        return boxes;
    }

    // The demo's controller (as scripts/run.sh starts it) on the line.
    void LinkTheDemoController() {
        SimLinkOptions demo;
        demo.controller = DemoController();
        Relink(demo);
        g_ProyectoTq8 = project.Path() + "/";
        UseEmptyLoadedLabels();
        g_firmwareVersion = 3.153f;
        g_identityText = "TQ5-3.153 Hw1"; // as the main window identified it
    }
    // Every section of the demo's controller saved into the project folder from the project dialog.
    void SaveTheDemoControllersProject() {
        LinkTheDemoController();
        desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_ALL).Click(IDC_PCSAVE_SAVE_TO_DISK);
        desktop.AnswerMessageBox(IDOK, project.Path());
        desktop.AnswerMessageBox(IDYES, "ATTENTION! \n\nFiles in the drive of your PC will be overwritten");
        desktop.AnswerMessageBox(IDOK, "backed up to the PC drive");
        CPCsave save;
        save.DoModal();
    }

    TransferStateGuard transfer; // the project and compile groups the project transfer sets
    KeptStateGroups labels{g_labelCacheState, g_pointLabelsState}; // what the section dialogs read
    TempFolder project;
};

// Each row's codec is the one its dialog is made with and runs, so the property
// tests that take the table's codecs run the dialogs' own; the row's file is the
// codec's (a PLC's, the file the PLC editor saves that PLC to).
TEST_F(ProjectTransfer, EveryRowsCodecIsTheOneItsDialogRuns) {
    const CPCsave owner;
    int plc = 0;
    for (const ProjectSectionRow& row : ProjectSections()) {
        SCOPED_TRACE(row.member);
        ASSERT_NE(row.makeDialog, nullptr);
        ASSERT_NE(row.codec, nullptr);
        const std::unique_ptr<CDialog> dialog = row.makeDialog(owner);
        if (const auto* editor = dynamic_cast<const CLogic*>(dialog.get())) {
            EXPECT_EQ(row.makeDialog, kPlcEditorDialog); // the PLC step's dialog
            EXPECT_EQ(&editor->Codec(), row.codec);
            EXPECT_EQ(LogicSectionFileName(plc, false), std::optional<std::string>(row.file));
            EXPECT_EQ(LogicSectionFileName(plc, true).value_or(""), row.gatewayFile);
            ++plc;
            continue;
        }
        const auto* section = dynamic_cast<const CDeviceDialog*>(dialog.get());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->Codec(), row.codec) << section->Codec()->file;
        EXPECT_STREQ(row.file, row.codec->file);
    }
    EXPECT_EQ(plc, 3);
}

TEST_F(ProjectTransfer, ExistingTicksTheSectionsWhoseFilesArePresentAndTheLinkDisablesTheOthers) {
    Files({"ADB.INI", "LIMITES.INI", "LOGIC2.INI", "CALIB_AI.INI", "REMOTE_GTW7.INI", "REMOTE_IP.INI",
           "LOGIC-GTW7.INI", "LOGIC3.INI"});
    CPCsave controller;
    WithDialog(controller, [&](CPCsave& d) {
        EXPECT_EQ(Boxes(d), Ticked({S::Adb, S::LimitesMinMax, S::Plc2, S::Plc3, S::Calib}));
        EXPECT_FALSE(d.GetDlgItem(2957)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(1025)->IsWindowEnabled());
    });

    // The gateway alone: its own PLC files, no PLC-3, both COM boxes from one file.
    g_gtw7Standalone = 1;
    g_gtw7Port = 1; // a port chosen: no note about the gateway's limits
    CPCsave gateway;
    WithDialog(gateway, [&](CPCsave& d) {
        EXPECT_EQ(Boxes(d),
                  Ticked({S::Adb, S::Plc, S::RemotesGTW7com1, S::RemotesGTW7com2, S::RemotesGTW7ipClient}));
        EXPECT_TRUE(d.GetDlgItem(2957)->IsWindowEnabled());
        for (int id : {1354, 1184, 1359, 1358, 1326, 1327, 1577, 1025, 1026, 1355, 1578, 2954, 2955, 2956})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    });
    EXPECT_TRUE(desktop.MessageBoxes().empty());

    // Without a gateway port the dialog says what the gateway alone cannot do.
    g_gtw7Port = 0;
    desktop.AnswerMessageBox(IDOK, "NOTE: Be aware that GTW7 in stand alone does not support certain "
                                   "save/restore options yet!");
    CPCsave note;
    WithDialog(note, [](CPCsave&) {});
}

TEST_F(ProjectTransfer, AllAndNoneKeepTheOptions) {
    CPCsave dialog;
    WithDialog(dialog, [&](CPCsave& d) {
        // What the person set in the options stays as it is.
        d.CheckDlgButton(IDC_PCSAVE_STOP_AT_END, BST_UNCHECKED);
        d.OnSelectAll();
        std::vector<int> all(kProjectSectionCount, 1);
        for (S s : {S::RemotesGTW7com1, S::RemotesGTW7com2, S::RemotesGTW7ipClient})
            all[static_cast<std::size_t>(s)] = 0;
        EXPECT_EQ(Boxes(d), all);
        EXPECT_EQ(d.IsDlgButtonChecked(1445), BST_CHECKED); // shown
        d.OnSelectNone();
        EXPECT_EQ(Boxes(d), std::vector<int>(kProjectSectionCount, 0));
        EXPECT_EQ(d.IsDlgButtonChecked(1445), BST_UNCHECKED);
        d.SelectExistingSections();
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PCSAVE_STOP_AT_END), BST_UNCHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PCSAVE_DOCUMENTATION), BST_CHECKED);

        g_gtw7Standalone = 1;
        d.OnSelectAll();
        EXPECT_EQ(Boxes(d),
                  Ticked({S::Adb, S::Adi, S::Adf, S::Labels, S::Festivos, S::HorGrales, S::Plc, S::Plc2,
                          S::Plc3, S::RemotesGTW7com1, S::RemotesGTW7com2, S::RemotesGTW7ipClient}));
        g_gtw7Standalone = 0;
    });
}

TEST_F(ProjectTransfer, LoadAreaMaskSetsTheBoxesItsBitsName) {
    g_downloadSelection.adb = 1;
    g_downloadSelection.adf = 1;
    struct Case {
        int mask;
        std::vector<int> expected;
    };
    // Before each case: every box ticked except ADI, PLC and the wireless section.
    auto before = Ticked({S::Adb, S::Adf, S::Labels, S::HorGrales, S::Graficas, S::Remotos, S::RemotosModbus,
                          S::Calib, S::LimitesMinMax, S::AlarmasTQ8, S::Plc2, S::Sistema});
    auto with = [&](std::initializer_list<std::pair<S, int>> changes) {
        auto boxes = before;
        for (auto [s, v] : changes)
            boxes[static_cast<std::size_t>(s)] = v;
        return boxes;
    };
    const std::pair<S, int> zeroes[] = {
        {S::Adb, 0},       {S::Adi, 0},           {S::Adf, 0},       {S::Plc, 0},           {S::Labels, 0},
        {S::HorGrales, 0}, {S::Graficas, 0},      {S::Remotos, 0},   {S::RemotosModbus, 0}, {S::Wireless, 0},
        {S::Calib, 0},     {S::LimitesMinMax, 0}, {S::AlarmasTQ8, 0}};
    auto only = [&](std::initializer_list<S> set) {
        auto boxes = before;
        for (auto [s, v] : zeroes)
            boxes[static_cast<std::size_t>(s)] = v;
        for (S s : set)
            boxes[static_cast<std::size_t>(s)] = 1;
        return boxes;
    };
    const Case cases[] = {
        {0, before},
        {6, only({S::Adb, S::Adi, S::Adf})}, // bit 1 wins over the compiler's flags
        {4, only({S::Adb, S::Adf})},         // the compiler's flags of the three files
        {1, only({S::Plc})},                 // PLC-2 and PLC-3 keep theirs
        {8, only({S::Labels})},
        {16, only({S::HorGrales})},
        {32, only({S::Graficas})},
        {64, only({S::Remotos, S::RemotosModbus, S::Wireless})},
        {128, only({})},
        {256, only({S::Calib})},
        {512, only({S::LimitesMinMax})},
        {1024, only({S::AlarmasTQ8})},
        {-1, with({{S::Adi, 1}, {S::Plc, 1}, {S::Wireless, 1}})},
    };
    CPCsave dialog;
    WithDialog(dialog, [&](CPCsave& d) {
        for (const Case& c : cases) {
            for (std::size_t i = 0; i < before.size(); ++i)
                d.Box(ProjectSections()[i].section) = before[i];
            g_loadAreaFlags = c.mask;
            d.ApplyLoadAreaMask();
            EXPECT_EQ(Boxes(d), c.expected) << "mask " << c.mask;
        }
    });
}

// The save's order, steps 1 to 17: the section files and their dialogs.
const std::pair<const char*, const char*> kSaveOrder[] = {
    {"ADB.INI", "CDatoByte"},
    {"ADI.INI", "CDatoWord"},
    {"ADF.INI", "CDatoFloat"},
    {"HOR_ILUM.INI", "CHorarios"},
    {"HOR_GRLS.INI", "CHorariosGenerales"},
    {"GRAFICAS.INI", "CGraficas"},
    {"LABELS.INI", "CLabel"},
    {"REMOTE.INI", "CRemote"},
    {"FESTIVOS.INI", "CFestivos"},
    {"CALIB_AI.INI", "CCalibAI"},
    {"TQ8_SYS.INI", "CCom1Com2"},
    {"WIRELESS.INI", "CWirelessSetup"},
    {"LCD_REMOTO.INI", "CEtiquetaLCDremotePt"},
    {"LCD_ALARMAS.INI", "CAlarmas"},
    {"REMOTE_MODBUS.INI", "CRemotoModbus"},
    {"REMOTE_DUAL_CORE.INI", "CRemotosDobleNucleo"},
    {"REMOTE_EXPANDIDOS.INI", "CRemotosExpandidos"},
    {"LIMITES.INI", "CLimites"},
    {"LCD_PERSONALIZADO.INI", "CLCDpersonalizado"},
};

bool Built(const std::string& file) {
    for (const ProjectSectionRow& row : ProjectSections())
        if (file == row.file) return row.makeDialog != nullptr;
    return false;
}

// The one guard left of a row without its dialog: the step is named, nothing
// runs, and the transfer is not complete.
TEST_F(ProjectTransfer, AStepWithoutItsDialogIsNamedAsNotInThisBuild) {
    CPCsave dialog;
    dialog.RunDialogStep(CPCsave::Named(S::Labels), nullptr, false);
    ASSERT_EQ(dialog.Outcome().unavailable.size(), 1u);
    EXPECT_EQ(dialog.Outcome().unavailable[0].OnTheConsole(), "LABELS.INI (Label tags LABEL-1.200)");
    EXPECT_TRUE(dialog.Outcome().failed.empty());
    EXPECT_FALSE(dialog.Outcome().Complete());
    EXPECT_TRUE(g_sectionTransfers.empty());
}

TEST_F(ProjectTransfer, SaveRunsTheBuiltSectionsInOrderAndNamesTheRest) {
    ScopedEnvironment viewer("VISUAL", "true"); // listings shown to nobody
    g_firmwareVersion = 3.0f;                   // the user LCD screen needs 2.49
    link->Device().Point(7, 0).value = 7;
    link->Device().Point(5, 2).value = 2.5f;
    // Another controller's points, which this one (neither a second core nor the NVRAM) cannot give.
    Files({"REMOTE_DUAL_CORE.INI"});
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_ALL).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION! \n\nFiles in the drive of your PC will be overwritten");
    desktop.AnswerMessageBox(IDOK, "backed up to the PC drive");
    CPCsave dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    std::vector<std::string> saved, missing;
    for (const auto& [file, dialogName] : kSaveOrder) {
        if (std::string(file) == "REMOTE_DUAL_CORE.INI" || std::string(file) == "REMOTE_EXPANDIDOS.INI")
            continue; // passed over, their dialogs not even opened
        if (Built(file))
            saved.push_back(file);
        else
            missing.push_back(dialogName);
    }
    for (const char* plc : {"LOGIC.INI", "LOGIC2.INI", "LOGIC3.INI"}) // the PLC step, last
        saved.push_back(plc);
    for (const char* built : {"ADB.INI", "ADI.INI", "ADF.INI", "LCD_ALARMAS.INI", "LIMITES.INI"})
        EXPECT_NE(std::find(saved.begin(), saved.end(), built), saved.end()) << built;
    EXPECT_EQ(TransferredSections(), saved);
    for (const SectionTransfer& t : g_sectionTransfers)
        EXPECT_FALSE(t.restore);
    EXPECT_TRUE(FileBytes(project / "ADB.INI").starts_with("[INICIO ADB]\r\n7\r\n0\r\n"));
    EXPECT_TRUE(
        FileBytes(project / "ADF.INI").starts_with("[INICIO ADF]\r\n0.000000\r\n0.000000\r\n2.500000\r\n"));
    EXPECT_EQ(g_projectTransferActive, 0);
    EXPECT_EQ(g_createDocumentation, 1);
    EXPECT_EQ(g_plcTransferSelect, (std::array<int, 3>{1, 1, 1}));
    // Each saved PLC is documented after it.
    for (const char* report : {"LOGIC_BLOCKS.TXT", "LOGIC_BLOCKS2.TXT", "LOGIC_BLOCKS3.TXT"})
        EXPECT_NE(FileBytes(project / report).find("[FIN]"), std::string::npos) << report;
    // Every section has its dialog in this build; had one none, the box would name it.
    EXPECT_EQ(missing, std::vector<std::string>{});
    // Nothing failed: the headline says so, and names below what was passed over.
    // All ticks a box that only a restore reads: the save says that it brought no file.
    std::string expected =
        "The selected items were backed up to the PC drive, apart from those passed over below."
        "\n\nA project save does not take these sections; only a restore does:\n"
        "Remote points NVRAM or Dual Core (Modbus)";
    // The sections passed over for the controller's hardware are named by their
    // boxes' words, and the file the folder holds of one is kept.
    expected += "\n\nPassed over, the controller lacks what these sections need:\n"
                "Remote points Dual Core (Optomux): the controller has no working second core; " +
                (project / "REMOTE_DUAL_CORE.INI") +
                " was left as it was\n"
                "Remote points NVRAM (Optomux): the controller has no 32K NVRAM";
    EXPECT_EQ(LastBox(), expected);
    EXPECT_EQ(FileBytes(project / "REMOTE_DUAL_CORE.INI"), "[x]\r\n[FIN]\r\n");
}

// A person ticks only the expanded remote points on a controller with one core and
// no NVRAM: the closing box says that nothing was backed up, names both under the
// heading of what the controller lacks, with "left as it was" for the one whose
// file the folder holds, and no file is made.
TEST_F(ProjectTransfer, SaveNamesEveryTickedSectionTheControllerCannotGive) {
    const std::string dualCore =
        "Remote points Dual Core (Optomux): the controller has no working second core";
    const std::string nvram = "Remote points NVRAM (Optomux): the controller has no 32K NVRAM";
    struct Case {
        std::vector<const char*> held; // besides project.TQ8
        std::string named;
    };
    const Case cases[] = {
        {{}, dualCore + "\n" + nvram},
        {{"REMOTE_EXPANDIDOS.INI"},
         dualCore + "\n" + nvram + "; " + (project / "REMOTE_EXPANDIDOS.INI") + " was left as it was"},
    };
    PutFileBytes(project / "project.TQ8", project.Path() + "/\r\n");
    for (const Case& c : cases) {
        for (const char* file : c.held)
            PutFileBytes(project / file, "[x]\r\n[FIN]\r\n");
        const std::string expected =
            "None of the selected items was backed up to the PC drive: each was passed over, as said below.\n\n"
            "Passed over, the controller lacks what these sections need:\n" +
            c.named;
        CPCsave dialog;
        SaveTheExpandedPoints(dialog, expected);
        EXPECT_EQ(LastBox(), expected);
        EXPECT_TRUE(g_sectionTransfers.empty());
        EXPECT_FALSE(std::filesystem::exists(project / "REMOTE_DUAL_CORE.INI"));
        for (const char* file : c.held)
            EXPECT_EQ(FileBytes(project / file), "[x]\r\n[FIN]\r\n") << file;
        EXPECT_EQ(dialog.Outcome().End(), TransferEnd::AllPassedOver);
    }
}

// The demo's controller has a second core and the NVRAM, but refuses the reads that
// tell so: a person's save of the expanded points says that they failed and why,
// never that the controller lacks them.
TEST_F(ProjectTransfer, SaveFailsTheSectionsWhoseHardwareCheckWasRefused) {
    LinkTheDemoController();
    for (const std::string& check : {TableReadFrame(kTableIdentity, 0, 0), EepromReadFrame(kEepromInstalledMemory)})
        link->Site().AddFault({.match = FaultMatch::Command,
                               .text = check.substr(3, check.size() - 6), // its command and data
                               .kind = FaultKind::NReply,
                               .code = "05",
                               .repeat = true});
    const std::string expected =
        "Not every selected item was backed up to the PC drive.\n\nFailed:\n"
        "Remote points Dual Core (Optomux): not read: the identity record, which tells whether the controller "
        "has a working second core\n"
        "Remote points NVRAM (Optomux): not read: EEPROM byte 44, which tells whether the controller has the "
        "32K NVRAM";
    CPCsave dialog;
    SaveTheExpandedPoints(dialog, expected);
    EXPECT_EQ(LastBox(), expected);
    EXPECT_EQ(dialog.Outcome().End(), TransferEnd::Incomplete);
    EXPECT_TRUE(dialog.Outcome().lacksHardware.empty());
}

// The demo's controller (as scripts/run.sh starts it): a save of every section and
// its restore run through without a question on the way. Only the project's own
// questions and closing boxes show, and no section fails.
TEST_F(ProjectTransfer, TheDemoControllersWholeProjectSavesAndRestoresWithoutAStop) {
    ScopedEnvironment viewer("VISUAL", "true"); // listings shown to nobody
    SaveTheDemoControllersProject();
    EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
    EXPECT_EQ(LastBox().find("Failed:"), std::string::npos) << LastBox();
    const std::vector<std::string> saved = TransferredSections();
    for (const char* expanded : {"REMOTE_DUAL_CORE.INI", "REMOTE_EXPANDIDOS.INI"})
        EXPECT_NE(std::find(saved.begin(), saved.end(), expanded), saved.end()) << expanded;
    for (const std::string& section : saved)
        EXPECT_FALSE(section.ends_with(" failed")) << section;

    g_sectionTransfers.clear();
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_ALL).Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.When(IDD_PASSWORD_TQ8_OPEN).Click(IDC_OK_AND_CONTINUE);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION ! \n\nThe program in the device memory will be overwritten");
    desktop.AnswerMessageBox(IDOK, "restored to the device memory");
    CPCsave restore;
    restore.DoModal();
    EXPECT_EQ(desktop.MessageBoxes().size(), 6u);
    EXPECT_EQ(LastBox().find("Failed:"), std::string::npos) << LastBox();
    const std::vector<std::string> restored = TransferredSections();
    for (const std::string& section : saved)
        EXPECT_NE(std::find(restored.begin(), restored.end(), section), restored.end()) << section << " not restored";
    for (const std::string& section : restored)
        EXPECT_FALSE(section.ends_with(" failed")) << section;
}

// Every section file the demo's controller saves, its PLC programs too, with a NUL
// in its header line (where a compiler's header carries counts): a command-line
// restore refuses it with 23 and the line, before its first write.
TEST_F(ProjectTransfer, ANulInAnySectionFilesHeaderRefusesItBeforeItsFirstWrite) {
    ScopedEnvironment viewer("VISUAL", "true"); // listings shown to nobody
    SaveTheDemoControllersProject();
    std::vector<std::pair<std::string, std::string>> saved; // file, bytes
    for (const ProjectSectionRow& row : ProjectSections()) {
        const std::string path = project / row.file;
        if (!FileExists(path) || std::any_of(saved.begin(), saved.end(), [&](const auto& f) { return f.first == row.file; }))
            continue;
        saved.emplace_back(row.file, FileBytes(path));
        std::filesystem::remove(path);
    }
    for (const char* file : {"LOGIC.INI", "LOGIC2.INI", "LOGIC3.INI", "REMOTE_DUAL_CORE.INI", "REMOTE_EXPANDIDOS.INI",
                             "LABELS.INI", "TQ8_SYS.INI"})
        ASSERT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const auto& f) { return f.first == file; })) << file;

    g_commandLineMode = 1;
    g_batchRunActive = 1;
    g_batchSaveAction = 4;
    g_statusFilesPath = project.Path();
    for (const auto& [file, bytes] : saved) {
        SCOPED_TRACE(file);
        const std::string path = project / file;
        std::string spoiled = bytes;
        spoiled.insert(1, 1, '\0');
        PutFileBytes(path, spoiled);
        link->Device().ClearWrites();
        g_sectionTransfers.clear();
        CPCsave restore;
        EXPECT_EQ(ExitCodeOf(restore), 23);
        EXPECT_NE(desktop.Console().find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + path + "]\nline 1: "),
                  std::string::npos)
            << desktop.Console().substr(desktop.Console().size() - std::min<std::size_t>(desktop.Console().size(), 600));
        EXPECT_TRUE(link->Device().Writes().empty()) << link->Device().Writes().size() << " writes";
        std::filesystem::remove(path);
    }
}

// A step that runs by itself works minimised, while the project dialog names it.
TEST_F(ProjectTransfer, UnattendedStepsRunMinimisedAndTheProjectDialogNamesThem) {
    RegisterFile("ADB.INI", "[INICIO ADB]", "9", "0");
    CPCsave dialog;
    bool minimised = false;
    std::string named;
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.When(IDD_DATO_BYTE).Do([&](CDialog& d) {
        minimised = d.IsIconic() != FALSE;
        named = TextOf(dialog, IDC_PCSAVE_STATUS);
    });
    desktop.AnswerMessageBox(IDOK, "The selected items were backed up to the PC drive.");
    dialog.DoModal();
    EXPECT_TRUE(minimised);
    EXPECT_EQ(named, "ADB.INI");
    EXPECT_EQ(TransferredSections(), std::vector<std::string>{"ADB.INI"});
}

TEST_F(ProjectTransfer, SaveSaysWhichSectionFailedAndNeverThatItWasSaved) {
    Files({"ADB.INI"});
    link->Site().AddFault({.match = FaultMatch::Command,
                           .text = "1707",
                           .kind = FaultKind::NReply,
                           .code = "10",
                           .repeat = true}); // ADB-8
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, "Not every selected item");
    CPCsave dialog;
    dialog.DoModal();
    ASSERT_EQ(TransferredSections(), std::vector<std::string>{"ADB.INI failed"});
    EXPECT_TRUE(LastBox().starts_with("Not every selected item was backed up to the PC drive.\n\nFailed:\n"
                                      "EEPROM byte (8 bit) ADB-1..100: "))
        << LastBox();
    EXPECT_NE(LastBox().find("ADB-8"), std::string::npos) << LastBox();
    EXPECT_EQ(LastBox().find("were backed up"), std::string::npos);
}

// A record in use that its section's lines cannot carry exactly is saved all the
// same and named: in the closing box, which still says the items were backed up,
// and on the console of a command-line run, whose exit is not a failure.
TEST_F(ProjectTransfer, SaveNamesTheRecordsItsFilesCannotCarryExactly) {
    Files({"LCD_ALARMAS.INI"});
    link->Device().SetEeprom(9450, 3);            // alarm 1: RES_BIT 4
    link->Device().SetEeprom(9458 + 2, 0x7F);      // its message's third character
    const std::string warning = "alarm 1 holds bytes its lines cannot carry exactly (03 ";
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, "The selected items were backed up to the PC drive.\n\n"
                                   "Saved, but a restore will not give these records back as read:\n"
                                   "Alarm configuration ALM-1..8: " +
                                       warning);
    CPCsave dialog;
    dialog.DoModal();
    ASSERT_EQ(TransferredSections(), std::vector<std::string>{"LCD_ALARMAS.INI"});
    EXPECT_TRUE(FileBytes(project / "LCD_ALARMAS.INI").starts_with("[LCD ALARMAS]\r\n4\r\n"));
    EXPECT_TRUE(dialog.Outcome().Complete());

    g_commandLineMode = 1;
    g_statusFilesPath = project.Path();
    g_batchSaveAction = 2;
    g_sectionTransfers.clear();
    CPCsave unattended;
    unattended.DoModal();
    EXPECT_NE(desktop.Console().find(
                  "\n=>Saved with a warning: LCD_ALARMAS.INI (Alarm configuration ALM-1..8): " + warning),
              std::string::npos)
        << desktop.Console();
    EXPECT_EQ(desktop.Console().find("=>Not saved"), std::string::npos) << desktop.Console();
}

// A remote point whose address no field takes is passed over by the restore,
// which writes the other points; the closing box names it among what failed.
TEST_F(ProjectTransfer, RestoreNamesThePointsItPassedOverInTheClosingBox) {
    PutFileBytes(project / "REMOTE.INI", "[INICIO REMOTOS]\r\n[REMOTO 001]\r\n255\r\n1\r\n4\r\n"
                                         "[REMOTO 002]\r\n5\r\n1\r\n4\r\n[FIN]\r\n");
    g_firmwareVersion = 3.0f;
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.When(IDD_PASSWORD_TQ8_OPEN).Click(IDC_OK_AND_CONTINUE);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION ! ");
    desktop.AnswerMessageBox(IDOK, "were not written:\nRMT-1 (address 255)");
    desktop.AnswerMessageBox(IDOK, "Not every selected item was restored");
    CPCsave dialog;
    dialog.DoModal();
    EXPECT_EQ(TransferredSections(), std::vector<std::string>{"REMOTE.INI failed"});
    EXPECT_EQ(LastBox(), "Not every selected item was restored to the device memory.\n\nFailed:\n"
                         "Remote points RMT-1..50 (Optomux): not written: RMT-1 (address 255)");
    std::vector<std::pair<int, std::vector<std::uint8_t>>> mappings;
    for (const WriteRecord& w : link->Device().Writes())
        if (w.kind == WriteKind::TableWrite && w.table == 0x6F && w.sub == 4)
            mappings.emplace_back(w.address, w.data);
    EXPECT_EQ(mappings, (std::vector<std::pair<int, std::vector<std::uint8_t>>>{{1, {5, 1, 3}}}))
        << "RMT-2 written, RMT-1 not";
}

// The sections the emulator link does not carry are passed over, and the closing
// box names them rather than saying that everything was backed up.
constexpr const char* kNotOnEmulator =
    "\n\nThe emulator link does not carry these sections; a serial or IP link does:\n";

TEST_F(ProjectTransfer, SaveAnsweredNoTouchesNothingAndTheEmulatorSkipsWhatItCannotServe) {
    Files({"LIMITES.INI", "LCD_ALARMAS.INI"});
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_SAVE_TO_DISK).After(10).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDNO, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, "None of the selected items was backed up to the PC drive");
    CPCsave dialog;
    // The box of PLC stays unticked (no LOGIC.INI); both sections are skipped on the emulator.
    g_emulatorMode = 1;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(g_sectionTransfers.empty());
    EXPECT_EQ(FileBytes(project / "LIMITES.INI"), "[x]\r\n[FIN]\r\n");
    // Nothing failed, as a command line would end with 0, and nothing was saved: the headline says so.
    EXPECT_EQ(LastBox(),
              std::string("None of the selected items was backed up to the PC drive: each was passed over, as "
                          "said below.") +
                  kNotOnEmulator + "Alarm configuration ALM-1..8\nLimits, minimum and maximum");
    EXPECT_EQ(dialog.Outcome().End(), TransferEnd::AllPassedOver);
    g_emulatorMode = 0;
}

TEST_F(ProjectTransfer, RestoreOnTheEmulatorNamesWhatItPassedOver) {
    Files({"LIMITES.INI", "LCD_ALARMAS.INI"});
    g_firmwareVersion = 2.17f; // the unlock dialog only tells that it needs 2.18
    g_plcLoadFlags = {0, 0, 0};
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.AnswerMessageBox(IDOK, "The minimum version");
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION ! ");
    desktop.AnswerMessageBox(IDOK, "None of the selected items was restored to the device memory");
    g_emulatorMode = 1;
    CPCsave dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    g_emulatorMode = 0;
    EXPECT_TRUE(g_sectionTransfers.empty());
    EXPECT_EQ(
        LastBox(),
        std::string("None of the selected items was restored to the device memory: each was passed over, as "
                    "said below.") +
            kNotOnEmulator + "Alarm configuration ALM-1..8\nLimits, minimum and maximum");
}

// A restore from the dialog overwrites the controller only after the unlock and
// the question: a cancelled unlock or a No restores nothing. The simulated
// controller stands at access level 0 (full access): the unlock box comes all the
// same, since it is also the restore's first way out.
TEST_F(ProjectTransfer, InteractiveRestoreWaitsForTheUnlockAndTheConfirmation) {
    RegisterFile("ADB.INI", "[INICIO ADB]", "9", "0");
    g_firmwareVersion = 3.0f; // the unlock dialog runs
    std::size_t writesBeforeYes = 1;
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.When(IDD_PASSWORD_TQ8_OPEN).Click(IDCANCEL);
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.When(IDD_PASSWORD_TQ8_OPEN).Click(IDC_OK_AND_CONTINUE);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDNO, "ATTENTION ! \n\nThe program in the device memory will be overwritten");
    desktop.When(IDD_PCSAVE)
        .Do([&](CDialog&) {
            writesBeforeYes = 0;
            for (const WriteRecord& w : link->Device().Writes())
                writesBeforeYes += w.kind == WriteKind::Write ? 1 : 0;
        })
        .Click(IDC_PCSAVE_RESTORE_FROM_DISK);
    desktop.When(IDD_PASSWORD_TQ8_OPEN).Click(IDC_OK_AND_CONTINUE);
    desktop.AnswerMessageBox(IDOK, project.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION ! \n\nThe program in the device memory will be overwritten");
    desktop.AnswerMessageBox(IDOK,
                             "The selected items were restored to the device memory with data stored on "
                             "the disk of the PC.");
    CPCsave dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(writesBeforeYes, 0u);
    EXPECT_EQ(TransferredSections(), std::vector<std::string>{"ADB.INI"});
    ASSERT_FALSE(g_sectionTransfers.empty());
    EXPECT_TRUE(g_sectionTransfers[0].restore);
    const auto& opened = desktop.OpenedDialogs();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_PASSWORD_TQ8_OPEN), 3);
}

// What the restore's trace wrote, label and value, in order.
std::vector<std::string> TraceEntries(const std::string& log) {
    std::vector<std::string> entries;
    const std::regex entry(R"(--->\[CPCsave::writeSequence\]--->\[([^\]]*)\] / \[(\d)\])");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), entry); it != std::sregex_iterator(); ++it)
        entries.push_back((*it)[1].str() + "=" + (*it)[2].str());
    return entries;
}

TEST_F(ProjectTransfer, CommandLineRestoreChecksTheFilesTracesEveryStepAndRestoresInOrder) {
    g_commandLineMode = 1;
    g_batchRunActive = 1;
    g_statusFilesPath = project.Path();
    // A command-line save of the sections present writes the files the restore reads.
    Files({"ADB.INI", "ADF.INI", "LIMITES.INI", "LCD_ALARMAS.INI"});
    g_batchSaveAction = 2;
    CPCsave save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    ASSERT_EQ(TransferredSections(),
              (std::vector<std::string>{"ADB.INI", "ADF.INI", "LCD_ALARMAS.INI", "LIMITES.INI"}));
    EXPECT_EQ(g_createDocumentation, 0);
    EXPECT_NE(desktop.Console().find("\n=>Loading overriding Q/A session after save...\n"),
              std::string::npos);
    EXPECT_TRUE(FileBytes(project / "LIMITES.INI").starts_with("[LIMITES MINIMO/MAXIMO]\r\n"));
    RegisterFile("ADB.INI", "[INICIO ADB]", "9", "0");
    g_sectionTransfers.clear();
    link->Device().ClearWrites();

    g_batchSaveAction = 4;
    CPCsave dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // Files missing: their boxes cleared (PLC too: no LOGIC.INI).
    EXPECT_EQ(Boxes(dialog), Ticked({S::Adb, S::Adf, S::LimitesMinMax, S::AlarmasTQ8}));
    EXPECT_EQ(TransferredSections()[0], "ADB.INI");
    ASSERT_EQ(g_sectionTransfers.size(), 4u);
    EXPECT_EQ(g_sectionTransfers[1].section, "ADF.INI");
    EXPECT_EQ(g_sectionTransfers[2].section, "LCD_ALARMAS.INI");
    EXPECT_EQ(g_sectionTransfers[3].section, "LIMITES.INI");
    for (const SectionTransfer& t : g_sectionTransfers)
        EXPECT_TRUE(t.restore);
    ASSERT_FALSE(link->Device().Writes().empty());
    EXPECT_EQ(link->Device().Writes()[0].type, 7);
    EXPECT_FLOAT_EQ(link->Device().Writes()[0].value, 9.0f);

    const std::string log = FileBytes(Here("CommSeq.LOG"));
    EXPECT_TRUE(std::regex_search(
        log, std::regex("\r\n\r\n\\[" + project.Path() +
                        "/\\]-{117}\r\n\\[TIME: "
                        "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} DATE: \\d\\d/\\d\\d/\\d{4}\\] "
                        "--->\\[CPCsave::writeSequence\\]--->\\[m_adb\\] / \\[1\\]\r\n\r\n")))
        << log.substr(0, 400);
    EXPECT_EQ(TraceEntries(log), (std::vector<std::string>{"m_adb=1",
                                                           "m_adi=0",
                                                           "m_adf=1",
                                                           "m_horIlum=0",
                                                           "m_horGrales=0",
                                                           "m_graficas=0",
                                                           "m_labels=0",
                                                           "m_festivos=0",
                                                           "m_calib=0",
                                                           "m_sistema=0",
                                                           "m_wireless=0",
                                                           "m_puntosRemotosLCD=0",
                                                           "m_alarmasTQ8=1",
                                                           "m_limitesMinMax=1",
                                                           "m_pantallaPersonalizadaLCD=0",
                                                           "m_remotos=0",
                                                           "m_remotosModbus=0",
                                                           "CRemotesDualCore=0",
                                                           "CRemotesNVRAM=0",
                                                           "CRemotesModbusDC_NV=0",
                                                           "Done!=1"}));
    const std::string console = desktop.Console();
    EXPECT_NE(console.find("\n-All selected sections restored to device [-OL:0]...\n"), std::string::npos)
        << console;
    EXPECT_EQ(console.find("-Not all selected sections restored"), std::string::npos);
    EXPECT_NE(FileBytes(project / "status_log.txt").find("-RESTORE selected\r\n"), std::string::npos);
    EXPECT_EQ(g_projectTransferActive, 0);
    EXPECT_EQ(g_projectRestore, 0);
}

TEST_F(ProjectTransfer, GatewayRestoreTakesItsOwnBranch) {
    Files({"REMOTE_GTW7.INI", "LIMITES.INI"});
    g_gtw7Standalone = 1;
    g_commandLineMode = 1;
    g_batchRunActive = 1;
    g_batchSaveAction = 4;
    g_statusFilesPath = project.Path();
    // No gateway answers on this line: its database dialog ends at its firmware check.
    desktop.AnswerMessageBox(IDOK, "Detected version 0.000");
    desktop.AnswerMessageBox(IDOK, "This instruction needs version >= 2.73.1 of firmware installed in GTW7");
    CPCsave dialog;
    dialog.DoModal();
    EXPECT_EQ(TraceEntries(FileBytes(Here("CommSeq.LOG"))),
              (std::vector<std::string>{"m_adb=0", "m_adi=0", "m_adf=0", "m_horIlum=0", "m_horGrales=0",
                                        "m_graficas=0", "m_labels=0", "m_remotesGTW7commX=1",
                                        "m_remotesGTW7ipClient=0", "Done!=1"}));
    EXPECT_TRUE(g_sectionTransfers.empty());
    EXPECT_NE(
        desktop.Console().find(
            "=>Not restored: REMOTE_GTW7.INI (Remote points GTW7 COM1 (Optomux, Modbus, BACnet/MSTP )): "
            "the dialog ended without its transfer"),
        std::string::npos)
        << desktop.Console();
}

// A compiler download on firmware 3.0 clears the data registers first and then
// leaves their zero values out; on 2.99 nothing is cleared and zeros are written.
TEST_F(ProjectTransfer, CompilerDownloadClearsTheDataRegistersOnFirmware3Only) {
    RegisterFile("ADB.INI", "[INICIO ADB]", "5", "0");
    RegisterFile("ADI.INI", "[INICIO ADI]", "300", "0");
    RegisterFile("ADF.INI", "[INICIO ADF]", "1.500000", "0.000000");
    g_downloadSelection = DownloadSelection{};
    g_downloadSelection.setpoints = 1;
    g_downloadSelection.adb = g_downloadSelection.adi = g_downloadSelection.adf = 1;
    g_compilerDownloadActive = 1;
    g_batchRunActive = 1;
    g_plcLoadFlags = {0, 0, 0};

    struct Case {
        float firmware;
        bool clears;
    } const cases[] = {{3.0f, true}, {2.99f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        link->Device().ClearWrites();
        g_sectionTransfers.clear();
        g_firmwareVersion = c.firmware;
        CPCsave dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        const auto& writes = link->Device().Writes();
        int clears = 0, zeros = 0;
        for (const WriteRecord& w : writes) {
            if (w.kind == WriteKind::TableWrite && w.table == 0x6F && w.sub == 15 && w.address == 2) ++clears;
            if (w.kind == WriteKind::Write && w.value == 0.0f) ++zeros;
        }
        EXPECT_EQ(clears, c.clears ? 1 : 0);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front().kind == WriteKind::TableWrite, c.clears); // the clear comes first
        EXPECT_EQ(g_skipZeroValues, c.clears ? 1 : 0);
        EXPECT_EQ(zeros > 0, !c.clears);
        EXPECT_EQ(g_sectionTransfers.size(), 3u);
        EXPECT_NE(desktop.Console().find("\n-All selected sections restored to device [-OL:0]...\n"),
                  std::string::npos);
    }
}

// The PLC step comes last in every restore: in a command-line run its load flags
// follow the PLC boxes, or with bit 0 of "-ol:" the compiled block counts.
TEST_F(ProjectTransfer, PlcStepTakesItsLoadFlagsFromTheCommandLine) {
    Files({"LOGIC.INI", "LOGIC3.INI"});
    g_commandLineMode = 1;
    g_batchRunActive = 1;
    g_batchSaveAction = 4;
    g_statusFilesPath = project.Path();
    CPCsave boxes;
    boxes.DoModal();
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(g_plcTransferSelect, (std::array<int, 3>{1, 0, 1}));
    auto entries = TraceEntries(FileBytes(Here("CommSeq.LOG")));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2], "m_plc restore = 1 0 1=1");
    EXPECT_EQ(entries.back(), "Done!=1");
    // Both empty programs loaded: each PLC's check file.
    EXPECT_TRUE(FileBytes(project / "LOGIC1_CHK.TXT").starts_with("PLC1: Checksum:[0x0001]-[1-1]"));
    EXPECT_TRUE(FileBytes(project / "LOGIC3_CHK.TXT").starts_with("PLC3: Checksum:[0x0001]-[1-1]"));
    EXPECT_EQ(desktop.Console().find("LOGIC (PLC program LOGIC-1..400)"), std::string::npos)
        << desktop.Console();

    // Bit 0: each PLC loads when its compile made more than two blocks.
    std::filesystem::remove(Here("CommSeq.LOG"));
    g_loadAreaFlags = 1;
    g_compiledBlockCount = {2, 3, 0};
    CPCsave mask;
    mask.DoModal();
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(g_plcTransferSelect, (std::array<int, 3>{1, 0, 1}));
    entries = TraceEntries(FileBytes(Here("CommSeq.LOG")));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2], "m_plc restore = 1 0 1=1");
}

TEST_F(ProjectTransfer, ProjectButtonsWriteTheMarkersAndTheDialogTakesTheFolder) {
    TempFolder other;
    std::filesystem::create_directories(JoinPath(link->HelvaneFolder(), "TQ8"));
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_CREATE_PROJECT).Do([&](CDialog& d) {
        EXPECT_EQ(g_ProyectoTq8, other.Path() + "/");
        EXPECT_EQ(d.GetDlgItemText(IDC_PCSAVE_PROJECT_PATH), other.Path() + "/");
        d.EndDialog(IDCANCEL);
    });
    desktop.AnswerFileDialog(other / "project.TQ8");
    CPCsave dialog;
    dialog.DoModal();
    for (const std::string& marker : {other / "project.TQ8", Here("project.TQ8"), Tq8("project.TQ8")})
        EXPECT_EQ(FileBytes(marker), other / "project.TQ8\r\n") << marker;
    ASSERT_EQ(desktop.FileDialogs().size(), 1u);
}

// The main window's project check asks only when the active project has no
// marker, and never in a command-line run or while polling is off.
TEST_F(ProjectTransfer, ProjectCheckAsksOnlyForAFolderWithoutMarker) {
    MakeExampleProject();
    TestMainWindow window;
    desktop.AnswerMessageBox(IDOK, "Select a valid TQ project");
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        g_ProyectoTq8 = project.Path() + "/project.TQ8"; // a marker file's path: that file is checked
        PutFileBytes(project / "project.TQ8", "x\r\n");
        w.CheckProjectFile();
        EXPECT_EQ(desktop.MessageBoxes().size(), 0u);

        std::filesystem::remove(project / "project.TQ8");
        g_mainPollingEnabled = 0;
        w.CheckProjectFile();
        g_mainPollingEnabled = 1;
        g_commandLineMode = 1;
        w.CheckProjectFile();
        g_commandLineMode = 0;
        EXPECT_EQ(desktop.MessageBoxes().size(), 0u);

        desktop.When(IDD_ASK_PROJECT).Click(IDCANCEL); // "Use current project"
        w.CheckProjectFile(); // asks; the question keeps the folder and writes both markers
        EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
        EXPECT_EQ(g_ProyectoTq8, project.Path() + "/");
    });
    EXPECT_EQ(FileBytes(Here("project.TQ8")), project.Path() + "/project.TQ8\r\n");
    EXPECT_EQ(FileBytes(Tq8("project.TQ8")), project.Path() + "/project.TQ8\r\n");
}

TEST_F(ProjectTransfer, ChangeProjectTakesTheChosenMarkersFolder) {
    MakeExampleProject();
    TempFolder other;
    PutFileBytes(other / "project.TQ8", "x\r\n");
    TestMainWindow window;
    desktop.AnswerFileDialog(other / "project.TQ8");
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        w.OnChangeProject();
        EXPECT_EQ(g_mainPollingEnabled, 1);
    });
    EXPECT_EQ(FileBytes(Tq8("project.TQ8")), other / "project.TQ8\r\n");
    EXPECT_EQ(FileBytes(Here("project.TQ8")), other / "project.TQ8\r\n");
    // The connect routine read the marker back and kept the folder.
    EXPECT_EQ(g_ProyectoTq8, other.Path() + "/");
}

// Every project chooser opens where the active project is, not in the current
// folder: the demo's (its settings) holds no project, and a chooser opened there
// listed nothing.
TEST_F(ProjectTransfer, EveryProjectChooserOpensInTheActiveProjectsFolder) {
    MakeExampleProject();
    PutFileBytes(Here("project.TQ8"), "C:\\Helvane\\Projects\\Example\\\r\n");
    const auto closeTransfer = [](CDialog& d) { d.EndDialog(IDCANCEL); };
    const struct {
        const char* chooser;
        std::function<void()> open;
    } choosers[] = {
        {"the project question's select",
         [&] {
             g_showProjectQuestion = 1;
             desktop.When(IDD_ASK_PROJECT).Click(IDC_ASK_PROJECT_SELECT);
             CqJaskAboutCurrentProject().DoModal();
         }},
        {"the project question's create",
         [&] {
             g_showProjectQuestion = 1;
             desktop.When(IDD_ASK_PROJECT).Click(IDC_ASK_PROJECT_CREATE);
             CqJaskAboutCurrentProject().DoModal();
         }},
        {"the transfer's select",
         [&] {
             desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_SELECT_PROJECT).Do(closeTransfer);
             CPCsave().DoModal();
         }},
        {"the transfer's create",
         [&] {
             desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_CREATE_PROJECT).Do(closeTransfer);
             CPCsave().DoModal();
         }},
        {"the main window's change",
         [&] {
             TestMainWindow window;
             RunMainWindow(window, 0, [](TestMainWindow& w) { w.OnChangeProject(); });
         }},
    };
    for (const auto& c : choosers) {
        g_ProyectoTq8 = "C:\\Helvane\\Projects\\Example\\";
        desktop.CancelFileDialog();
        const std::size_t before = desktop.FileDialogs().size();
        c.open();
        const auto asked = desktop.FileDialogs();
        ASSERT_EQ(asked.size(), before + 1) << c.chooser;
        EXPECT_EQ(asked.back().request.initialFolder, JoinPath(link->HelvaneFolder(), "Projects/Example/"))
            << c.chooser;
    }
}

TEST_F(ProjectTransfer, DialogWorksOnTheMarkersFolder) {
    // A marker holding the full path of a marker file names its folder.
    std::filesystem::create_directories(JoinPath(link->HelvaneFolder(), "TQ8"));
    PutFileBytes(Tq8("project.TQ8"), project.Path() + "/project.TQ8\r\n");
    CPCsave dialog;
    WithDialog(dialog, [&](CPCsave& d) {
        EXPECT_EQ(g_ProyectoTq8, project.Path() + "/");
        EXPECT_EQ(d.GetDlgItemText(IDC_PCSAVE_PROJECT_PATH), project.Path() + "/");
    });

    // Neither copy: both written with an empty line, and the current folder is used.
    std::filesystem::remove(Tq8("project.TQ8"));
    std::filesystem::remove(Here("project.TQ8"));
    CPCsave none;
    WithDialog(none, [](CPCsave&) { EXPECT_EQ(g_ProyectoTq8, ""); });
    EXPECT_EQ(FileBytes(Tq8("project.TQ8")), "\r\n");
    EXPECT_EQ(FileBytes(Here("project.TQ8")), "\r\n");

    // A command-line run keeps its folder, gives it its closing separator and writes both markers.
    g_commandLineMode = 1;
    g_statusFilesPath = project.Path();
    g_ProyectoTq8 = project.Path();
    CPCsave command;
    WithDialog(command, [](CPCsave&) {});
    EXPECT_EQ(g_ProyectoTq8, project.Path() + "/");
    EXPECT_EQ(FileBytes(Here("project.TQ8")), project.Path() + "/\r\n");
    EXPECT_EQ(FileBytes(Tq8("project.TQ8")), project.Path() + "/\r\n");
}

TEST(ProjectFolderText, ClosingSeparatorKeepsTheFoldersForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},       {"C:\\p", "C:\\p\\"},    {"C:\\p\\", "C:\\p\\"},
        {"d:", "d:\\"}, {"/home/p", "/home/p/"}, {"/home/p/", "/home/p/"},
        {"p", "p/"},
    };
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(WithClosingSeparator(folder), expected) << folder;
}

TEST(EepromDumpLine, AddressThenSixteenBytes) {
    const std::uint8_t bytes[16] = {0x00, 0x01, 0x0A, 0xFF, 0x10, 0x20, 0x30, 0x40,
                                    0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    EXPECT_EQ(EepromHexLine(0x7FF0, bytes), "7FF0-00-01-0A-FF-10-20-30-40-50-60-70-80-90-A0-B0-C0\n");
    EXPECT_EQ(EepromHexLine(0x10, bytes).substr(0, 8), "0010-00-");
}

// The dump takes one pending message per read: a step meant for after it waits this long.
constexpr int kAfterTheDump = 3600000;

TEST_F(ProjectTransfer, EepromDumpWritesTwoThousandFortyEightLines) {
    for (int i = 0; i < 16; ++i) {
        link->Device().SetEeprom(0x7FF0 + i, static_cast<std::uint8_t>(0xF0 + i));
        link->Device().SetEeprom(0x0010 + i, static_cast<std::uint8_t>(i));
    }
    std::string status;
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_HEX_DUMP).After(kAfterTheDump).Do([&](CDialog& d) {
        status = d.GetDlgItemText(IDC_PCSAVE_STATUS);
        for (int id :
             {int{IDC_PCSAVE_ALL}, int{IDC_PCSAVE_SAVE_TO_DISK}, int{IDC_PCSAVE_HEX_DUMP}, int{IDCANCEL}})
            EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        d.EndDialog(IDCANCEL);
    });
    CPCsave dialog;
    dialog.DoModal();
    const std::string dump = FileBytes(Here("EEPROM_32K_TQ8.HEX"));
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2048);
    EXPECT_NE(dump.find("\r\n0010-00-01-02-03-04-05-06-07-08-09-0A-0B-0C-0D-0E-0F\r\n"), std::string::npos);
    EXPECT_TRUE(dump.ends_with("\r\n7FF0-F0-F1-F2-F3-F4-F5-F6-F7-F8-F9-FA-FB-FC-FD-FE-FF\r\n"));
    EXPECT_EQ(status, " ");
}

TEST_F(ProjectTransfer, EepromDumpStopsAtAFailedReadAndKeepsWhatItRead) {
    link->Site().AddFault({.match = FaultMatch::Command,
                           .text = "1E6B000100",
                           .kind = FaultKind::NReply,
                           .code = "10",
                           .repeat = true});
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_HEX_DUMP).After(kAfterTheDump).Do([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        d.EndDialog(IDCANCEL);
    });
    desktop.AnswerMessageBox(IDOK, "Error reading system EEPROM data.");
    CPCsave dialog;
    dialog.DoModal();
    const std::string dump = FileBytes(Here("EEPROM_32K_TQ8.HEX"));
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 16); // 0x0000..0x00F0
    EXPECT_NE(dump.find("\r\n00F0-"), std::string::npos) << dump;
}

} // namespace
