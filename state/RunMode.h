#pragma once
// Run mode: language, command-line (batch) state and the main window's polling switch.

#include <string>

// The command line's action codes: g_cliAction holds the one a run does.
enum BatchActionCode : int {
    kNoAction = 0,
    kCompileAction = 1,
    kSaveAction = 2,
    kRestoreAction = 4,
    kTestAction = 5,
    kCompileDownloadAction = 6,
    kClearAction = 7,
    kStoreFileAction = 8,
    kFetchFileAction = 9,
    kDbTestAction = 10,
    kDbWaitAction = 11,
    kDbSetAction = 12,
    kMstpDiagnosticAction = 13,
};

// What a batch run's project transfer does (g_batchSaveAction): the code of its
// action, or a save of every section.
enum BatchSaveCode : int {
    kBatchSaveNone = kNoAction,
    kBatchSave = kSaveAction,
    kBatchSaveAll = 3,
    kBatchRestore = kRestoreAction,
    kBatchStoreFile = kStoreFileAction,
    kBatchFetchFile = kFetchFileAction,
};

// The run mode's values as a fresh program has them: ResetRunMode puts them back.
struct RunModeState {
    int language = 1;           // 0 es, 1 en, 2 fr, 3 de, 4 it, 5 nl
    int mainPollingEnabled = 1; // the main timer may poll the controller
    int commandLineMode = 0;    // a command-line run: console texts instead of questions
    int quietMode = 0;          // fewer console marks during transfers
    int compileOnly = 0;        // the run only compiles: no traffic at all
    int cliBusAddress = 0;      // bus address of the command-line address, 1..255
    int cliAction = 0;          // action code of the batch run
    int batchRunActive = 0;     // a batch action drives the dialogs
    int batchSaveAction = 0;    // a BatchSaveCode
    int loadAreaFlags = 0;      // the "-ol:" mask (-1 all)
    int clearFlags = 0;         // the "-clear:" mask, then the clear result
    std::string statusFilesPath = "c:\\helvane\\TQ8"; // folder of the status files (Windows form)
    std::string cliTransferFile;                      // "file_s:" / "file_r:" file name
    int cliProjectGiven = 0;                          // the command line named the project folder
    int autoRunScript = 0; // the script tools run "script_autoRun.txt" by themselves

    bool operator==(const RunModeState&) const = default;
};
inline RunModeState g_runMode;
inline int& g_language = g_runMode.language;
inline int& g_mainPollingEnabled = g_runMode.mainPollingEnabled;
inline int& g_commandLineMode = g_runMode.commandLineMode;
inline int& g_quietMode = g_runMode.quietMode;
inline int& g_compileOnly = g_runMode.compileOnly;
inline int& g_cliBusAddress = g_runMode.cliBusAddress;
inline int& g_cliAction = g_runMode.cliAction;
inline int& g_batchRunActive = g_runMode.batchRunActive;
inline int& g_batchSaveAction = g_runMode.batchSaveAction;
inline int& g_loadAreaFlags = g_runMode.loadAreaFlags;
inline int& g_clearFlags = g_runMode.clearFlags;
inline std::string& g_statusFilesPath = g_runMode.statusFilesPath;
inline std::string& g_cliTransferFile = g_runMode.cliTransferFile;
inline int& g_cliProjectGiven = g_runMode.cliProjectGiven;
inline int& g_autoRunScript = g_runMode.autoRunScript;
inline int& g_batchAction = g_cliAction;               // the configuration tools' name for it
inline std::string& g_cliFilePath = g_cliTransferFile; // the configuration tools' name for it

inline void ResetRunMode() {
    g_runMode = {};
}
