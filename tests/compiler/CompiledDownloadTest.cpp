// The download of a good compile against a simulated controller: the statistics
// frame, the sections handed to the restore, what stays pending when the
// restore could not load a section, the serial-port settings of the COMM
// statements; and the download decision of whole compiles, with its questions.

#include <gtest/gtest.h>

#include <optional>

#include "compiler/CommandLineCompile.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileSummary.h"
#include "compiler/CompiledDownload.h"
#include "compiler/SectionTracking.h"
#include "device/ShellHooks.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "shell/StartupHooks.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/Settings.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"

namespace {

class CompiledDownload : public CompilerTest {
protected:
    // The restore hook, the project folder and load flags, the run mode and the
    // bus address the tests change; given back after the link has gone.
    KeptStateGroups kept_{g_shellHooks, g_project, g_runMode, g_busAddress};

    CompiledDownload() {
        g_ProyectoTq8 = project.Path() + "/";
        g_commandLineMode = 0;
        g_quietMode = 0;
        ResetCompileStatus();
    }
    ~CompiledDownload() override { ResetCompileStatus(); }

    // The link (which installs the application's hooks), then a restore that notes what it was given.
    void Connect(ControllerConfig controller = {}, float firmware = 2.79f) {
        link.emplace(SimLinkOptions{.controller = controller});
        g_firmwareVersion = firmware;
        g_identityText = "TQ5-2.79, Hw1";
        g_shellHooks.runCompilerRestore = [this](int target, int nvram) {
            ++restores;
            restoredSelection = g_downloadSelection;
            restoredPlcs = g_plcLoadFlags;
            flagsDuringRestore = g_batchRunActive && g_compilerDownloadActive;
            restoreTarget = target;
            restoreNvram = nvram;
            return restoreResult;
        };
    }
    // The frames of the table writes the controller accepted, as "table sub address: bytes".
    std::vector<WriteRecord> TableWrites() {
        std::vector<WriteRecord> writes;
        for (const WriteRecord& w : link->Device().Writes())
            if (w.kind == WriteKind::TableWrite) writes.push_back(w);
        return writes;
    }
    std::string Pending() { return FileBytes(project / "DOWNLOAD.INI"); }
    static std::string Flags(std::initializer_list<int> onSections) {
        std::array<int, kSectionCount> flags{};
        for (int s : onSections)
            flags[static_cast<std::size_t>(s)] = 1;
        // DOWNLOAD.INI's order: PLC1..RMT-DC, WLS, LAB, SYSTEM, CAL-AI, LIMIT, ALM, RMT_XP, RMT_XP_MB.
        constexpr int order[kSectionCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                              10, 13, 14, 15, 16, 17, 18, 11, 12};
        std::string text;
        for (int s : order)
            text += flags[static_cast<std::size_t>(s)] ? "1\r\n" : "0\r\n";
        return text;
    }

    TempFolder project;
    std::optional<SimLink> link;
    CompilerRestoreResult restoreResult{.ran = true};
    int restores = 0;
    DownloadSelection restoredSelection;
    std::array<int, 3> restoredPlcs{};
    bool flagsDuringRestore = false;
    int restoreTarget = -1;
    int restoreNvram = -1;
};

TEST_F(CompiledDownload, SendsTheStatisticsRecordThenRestoresTheSelectedSections) {
    Connect();
    compiler.m_usePlc1 = compiler.m_usePlc2 = 1;
    compiler.m_sectionChanged[kSectionLimits] = 1;
    g_downloadSelection.trends = 1; // stage 6 gave the trends content, but they did not change
    g_configSys.m_register[kCfgTarget] = 4;
    compiler.compileProcess.pctUsagePLC1 = 12;
    compiler.compileProcess.stackCollission = 1;
    EXPECT_EQ(DownloadCompiledSections(compiler), 0);

    const std::vector<WriteRecord> writes = TableWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].table, kTableExtMemory);
    EXPECT_EQ(writes[0].sub, 0);
    EXPECT_EQ(writes[0].address, kCompileProcessAddress);
    EXPECT_EQ(writes[0].data,
              (std::vector<std::uint8_t>{12, 0, 0, 0, 100, 0, 40, 0, 240, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(link->Device().Bank(0).Read(kCompileProcessAddress + 8), 240);

    // Only LIMITES changed: it goes alone, with no PLC program.
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(flagsDuringRestore);
    EXPECT_EQ(g_batchRunActive, 0);
    EXPECT_EQ(g_compilerDownloadActive, 0);
    EXPECT_EQ(restoredSelection.limits, 1);
    EXPECT_EQ(restoredSelection.trends, 0);
    EXPECT_EQ(restoredSelection.alarms, 0);
    EXPECT_EQ(restoredPlcs, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(restoreTarget, 4);
    EXPECT_EQ(Pending(), Flags({})); // nothing is pending any more
}

TEST_F(CompiledDownload, TheOptionsNarrowTheSelection) {
    Connect();
    compiler.m_sectionChanged.fill(1);
    compiler.m_commPort[0].remotePoints = 2;
    compiler.m_initRemotePoints = 0;
    g_downloadSelection.wireless = 1;
    g_autoRunScript = 1;
    DownloadCompiledSections(compiler);
    EXPECT_EQ(restoredSelection.remoteModbus, 0); // remote points not wanted, even changed
    EXPECT_EQ(restoredSelection.wireless, 0);
    EXPECT_EQ(restoredSelection.plcProgram, 0); // an automatic run never loads the PLC program

    g_autoRunScript = 0;
    compiler.m_initRemotePoints = 1;
    compiler.m_sectionChanged.fill(1);
    g_downloadSelection.wireless = 1;
    DownloadCompiledSections(compiler);
    EXPECT_EQ(restoredSelection.remoteModbus, 1);
    EXPECT_EQ(restoredSelection.remoteOptomux, 0);
    EXPECT_EQ(restoredSelection.wireless, 1);
    EXPECT_EQ(restoredSelection.plcProgram, 1);
}

TEST_F(CompiledDownload, SectionsTheRestoreDidNotLoadStayPending) {
    Connect();
    compiler.m_usePlc1 = 1;
    for (int s : {kSectionPlc1, kSectionAdf, kSectionAdb, kSectionLimits})
        compiler.m_sectionChanged[static_cast<std::size_t>(s)] = 1;
    restoreResult.failed = {"ADB.INI"};
    restoreResult.unavailable = {"LOGIC", "LABELS.INI"};
    DownloadCompiledSections(compiler);
    EXPECT_EQ(Pending(), Flags({kSectionPlc1, kSectionAdb}));
    EXPECT_EQ(compiler.m_download.failedSections, std::vector<std::string>{"ADB.INI"});

    // A restore that never ran loaded nothing.
    restoreResult = {};
    compiler.m_sectionChanged[kSectionAdf] = 1;
    DownloadCompiledSections(compiler);
    EXPECT_EQ(Pending(), Flags({kSectionAdf}));
    EXPECT_FALSE(compiler.m_download.failedStep.empty());
}

TEST_F(CompiledDownload, TheCommStatementsPortSettingsFollowTheRestore) {
    Connect();
    compiler.m_commPort[0] = {.address = 10, .baud = 4, .stop = 1, .parity = 0, .protocol = 4, .defined = 1};
    compiler.m_commPort[1] = {.address = 5, .baud = 2, .stop = 1, .parity = 2, .protocol = 2, .defined = 1};
    compiler.m_commPort[2] = {.address = 9, .defined = 1};
    desktop.AnswerMessageBox(IDOK,
                             "The COM3 port can not be configured because the dual core is not active.");
    DownloadCompiledSections(compiler);
    std::vector<std::pair<int, int>> eeprom;
    for (const WriteRecord& w : TableWrites())
        if (w.table == kTableEeprom) eeprom.emplace_back(w.address, w.data.at(0));
    EXPECT_EQ(eeprom,
              (std::vector<std::pair<int, int>>{
                  {2, 10}, {3, 4}, {4, 1}, {5, 0}, {6, 4}, {7, 5}, {8, 2}, {9, 1}, {10, 2}, {11, 2}}));
    EXPECT_EQ(TableWrites().size(), 11u); // the statistics and the ten bytes: nothing for COM3

    // A dual-core TQ8 takes the five COM3 values in one counted write to bank 3.
    Connect({.dualCore = true});
    compiler.m_commPort[0].defined = compiler.m_commPort[1].defined = 0;
    compiler.m_initCommPorts = 0;
    DownloadCompiledSections(compiler);
    EXPECT_EQ(TableWrites().size(), 1u); // without the option only the statistics go
    g_commandLineMode = 1;               // a command-line run always sets the ports
    DownloadCompiledSections(compiler);
    const WriteRecord com3 = TableWrites().back();
    EXPECT_EQ(std::make_tuple(com3.table, com3.sub, com3.address), std::make_tuple(kTableExtMemory, 3, 2));
    EXPECT_EQ(com3.data, (std::vector<std::uint8_t>{9, 2, 0, 0, 1}));
}

// --- the decision, over whole compiles ---

class DownloadDecision : public CompiledDownload {
protected:
    DownloadDecision() {
        Connect();
        compiler.m_usePlc1 = 1;
        PutFileBytes(project / "script_1.txt", "TREND AI_3 INTERVAL_MINUTES 5\r\n");
        PutFileBytes(project / "DOWNLOAD.INI", Flags({})); // nothing pending from before
        RegisterPlcTemplates();
    }
};

TEST_F(DownloadDecision, AnInteractiveCompileAsksThenDownloadsAndOffersTheEditor) {
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.\n\n\nPLC1 instr.   \t= ");
    desktop.AnswerMessageBox(IDYES, "Do you want to download controller?");
    desktop.AnswerMessageBox(IDNO, "Program loaded to controller.\n\nDo you want to open the PLC editor?");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(restoredSelection.trends, 1);
    const std::string usage = FileBytes(project / "script_usage.txt");
    EXPECT_TRUE(usage.starts_with("Results of compilation process:\r\nPLC1 instr.   \t= ")) << usage;
    EXPECT_NE(usage.find("\r\nStack collission= [No]\r\n\r\nData saved in EEPROM 16 bytes @ 32435-32450:\r\n"
                         "compileProcess.pctUsagePLC1 = "),
              std::string::npos);
    EXPECT_EQ(Pending(), Flags({}));

    // The editor is put on the controller of the run's first compile; its frames
    // then go where the link pins them, the main window's controller at 255.
    g_firstCompileBusAddress = 7;
    PutFileBytes(project / "script_1.txt", "TREND AI_4 INTERVAL_MINUTES 5\r\n");
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDYES, "Do you want to download controller?");
    desktop.AnswerMessageBox(IDYES, "Do you want to open the PLC editor?");
    desktop.When(IDD_LOGIC).Escape();
    CompileScripts(compiler);
    EXPECT_EQ(g_busAddress, g_pinnedAddress);
    EXPECT_EQ(g_busAddress, 255);
    g_firstCompileBusAddress = 0; // not a bus address: the master at 255, with a word
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDYES, "Do you want to download controller?");
    desktop.AnswerMessageBox(IDYES, "Do you want to open the PLC editor?");
    desktop.AnswerMessageBox(IDOK, "BUS address corruption, connecting to master @ address 255");
    desktop.When(IDD_LOGIC).Escape();
    PutFileBytes(project / "script_1.txt", "TREND AI_3 INTERVAL_MINUTES 5\r\n");
    CompileScripts(compiler);
    EXPECT_EQ(g_busAddress, 255);

    // The same script again: nothing changed, so nothing is asked.
    desktop.AnswerMessageBox(IDOK, "Modified sections:: 0");
    desktop.AnswerMessageBox(IDOK, "No changes to download to controller.");
    CompileScripts(compiler);
    EXPECT_EQ(restores, 3); // none for the unchanged script
}

TEST_F(DownloadDecision, ARefusedDownloadKeepsTheChangesPendingForTheNextCompile) {
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDNO, "Do you want to download controller?");
    CompileScripts(compiler);
    EXPECT_EQ(restores, 0);
    const std::string pending = Pending();
    EXPECT_NE(pending, Flags({}));

    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDNO, "Do you want to download controller?");
    CompileScripts(compiler);
    EXPECT_GT(CountChangedSections(compiler), 0);
    EXPECT_EQ(Pending(), pending);
}

TEST_F(DownloadDecision, ACompileAskedWithItsDownloadNeedsFirmware268AndAMatchingTarget) {
    g_compileRequested = 1;
    g_firmwareVersion = 2.60f;
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDOK, "This option needs version 2.68 of firmware installed");
    CompileScripts(compiler);
    EXPECT_EQ(g_compileFailed, 0); // the compile itself was good
    EXPECT_EQ(restores, 0);
    EXPECT_NE(compiler.m_download.failedStep.find("2.68"), std::string::npos);
    EXPECT_NE(Pending(), Flags({}));

    g_firmwareVersion = 2.79f;
    PutFileBytes(project / "script_1.txt",
                 "config.target = Helvane_HV_TQ30D\r\nTREND AI_3 INTERVAL_MINUTES 5\r\n");
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDOK, "Target mismatch:");
    desktop.AnswerMessageBox(IDOK, "WARNING: Error downloading controller, type mismatch.");
    CompileScripts(compiler);
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(desktop.MessageBoxes().back().type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(DownloadDecision, WarningsComeBeforeTheQuestionUnlessSuppressed) {
    compiler.m_suppressWarnings = 0;
    PutFileBytes(project / "script_1.txt", "IF AI_1 > 25.5 THEN BO_1 = ON\r\nRES_BIT_240 = BI_2\r\n");
    desktop.AnswerMessageBox(IDOK, "Script compiled with no errors.");
    desktop.AnswerMessageBox(IDOK, "WARNING: A stack collission was detected");
    desktop.AnswerMessageBox(IDNO, "Do you want to download controller?");
    CompileScripts(compiler);
    EXPECT_EQ(compiler.m_stackCollision, 1);
    EXPECT_EQ(compiler.compileProcess.stackCollission, 1);
}

// The command line's compile and download with the application's own restore:
// the set points and the PLC program reach the controller, and the run ends with 0.
TEST_F(DownloadDecision, TheCommandLinesDownloadRunsTheProjectRestore) {
    RegisterCelmoraTemplates(); // the project dialog's and the section dialogs'
    TempFolder current;
    CurrentFolderGuard inScratch(current.Path()); // the restore's trace and project marker
    g_shellHooks.runCompilerRestore = RunCompilerRestore;
    g_commandLineMode = 1;
    g_quietMode = 1;
    g_cliAction = 6;
    g_compileRequested = 1;
    g_batchSaveAction = 4;
    g_batchRunActive = 1;
    PutFileBytes(project / "script_1.txt",
                 "DEFINE ADF_5 SP_ROOM 21.5 INITIALIZE\r\nBO_3 = AND BI_3 BI_4\r\n");
    CompileScripts(compiler);
    ASSERT_EQ(g_compileFailed, 0);
    const CommandLineCompileOutcome outcome = CommandLineCompileResult(compiler.m_download);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.text;
    EXPECT_NE(outcome.text.find("-COMPILE process with download finished OK\n"), std::string::npos) << outcome.text;
    EXPECT_EQ(outcome.text.find("LOGIC"), std::string::npos) << outcome.text;
    EXPECT_FLOAT_EQ(link->Device().Point(kSimADF, 4).value, 21.5f);
    bool blockWritten = false;
    for (const WriteRecord& w : TableWrites())
        blockWritten = blockWritten || w.table == kTableLogicBlocks;
    EXPECT_TRUE(blockWritten);
    const std::string pending = Pending();
    EXPECT_TRUE(pending.starts_with("0\r\n")) << pending; // PLC1 went in
    EXPECT_EQ(pending.substr(9, 3), "0\r\n") << pending;  // ADF went in
}

// --- the summary ---

TEST_F(CompiledDownload, TheSummaryCountsTheUsedPlcsAndKeepsUnusedStacksAtTheirStart) {
    compiler.m_usePlc1 = 1;
    compiler.m_plcInstructionCount = {0, 100, 7, 7};
    std::array<std::string, 6> parts = SummaryParts(compiler);
    EXPECT_EQ(parts[0], "PLC1 instr.   \t= 100\t(25.0 %) space used\n"); // one PLC: no total
    EXPECT_EQ(parts[1], "Stack ADF    \t= 0\n");
    EXPECT_EQ(parts[2], "Stack RES_FLT\t= 0 \t(**not used)\n");
    EXPECT_EQ(parts[3], "Stack RES_BIT\t= 0 \t(**not used)\n");
    EXPECT_EQ(parts[5], "\n\nModified sections:: 0"); // the label carries its own colon
    const CompileProcessRecord r = BuildCompileProcess(compiler);
    EXPECT_EQ(CompileProcessBytes(r),
              (std::array<std::uint8_t, 16>{25, 0, 0, 0, 100, 0, 40, 0, 240, 1, 1, 1, 0, 0, 0, 0}));

    compiler.m_usePlc1 = 0;
    EXPECT_EQ(SummaryParts(compiler)[0], "TOTAL instr.  \t= 0 \t(0 %) total space used\n\n");

    compiler.m_usePlc1 = compiler.m_usePlc3 = 1;
    compiler.m_smallResBitStack = 0;
    compiler.m_resBitMaxDepth = 9;
    compiler.m_floatConstCount = 2;
    compiler.m_sectionChanged[kSectionPlc1] = compiler.m_sectionChanged[kSectionAlarms] = 1;
    g_language = 0;
    parts = SummaryParts(compiler);
    EXPECT_EQ(parts[0],
              "PLC1 instr.   \t= 100\t(25.0 %) space used\nPLC3 instr.   \t= 7\t(1.8 %) space used\n"
              "TOTAL instr. 800\t= 107\t(13.4 %) total space used\n\n");
    EXPECT_EQ(parts[1], "Stack ADF    \t= 2\t10 %\tADF_99..100\n");
    EXPECT_EQ(parts[3], "Stack RES_BIT\t= 9\t5 %\tRES_BIT_232..240\n\t\t\t(Non-Overlapped stack)\n");
    EXPECT_TRUE(parts[5].starts_with("\n\nSecciones modificadas:: 2\n[#] PLC1 \t\t[.] PLC2")) << parts[5];
    EXPECT_TRUE(parts[5].ends_with("[.] LIMIT \t\t[#] ALM\n")) << parts[5];
    EXPECT_EQ(BuildCompileProcess(compiler).stackResBitOverlapped, 0);
}

TEST_F(CompiledDownload, TheWarningsInTheirOrderTheEepromOneNotInGatewayScope) {
    compiler.m_warnEepromAssign = compiler.m_warnStageTimers = compiler.m_stackCollision = 1;
    std::vector<std::string> warnings = CompileWarnings(compiler);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_TRUE(warnings[0].starts_with("WARNING: A stack collission was detected"));
    EXPECT_TRUE(warnings[1].starts_with("WARNING: A HVAC stage instruction used with timers"));
    EXPECT_TRUE(warnings[2].starts_with("WARNING: A value is being assigned to an EEPROM memory register"));
    compiler.m_gatewayScope = 1;
    EXPECT_EQ(CompileWarnings(compiler).size(), 2u);
}

} // namespace
