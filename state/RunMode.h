#pragma once
// Run mode: language, command-line (batch) state and the main window's polling switch.

#include <string>

inline int g_language = 1;               // 0 es, 1 en, 2 fr, 3 de, 4 it, 5 nl
inline int g_mainPollingEnabled = 1;     // the main timer may poll the controller
inline int g_commandLineMode = 0;        // a command-line run: console texts instead of questions
inline int g_quietMode = 0;              // fewer console marks during transfers
inline int g_compileOnly = 0;            // the run only compiles: no traffic at all
inline int g_cliBusAddress = 0;          // bus address of the command-line address, 1..255
inline int g_cliAction = 0;              // action code of the batch run
inline int& g_batchAction = g_cliAction; // the configuration tools' name for it
inline int g_batchRunActive = 0;         // a batch action drives the dialogs
inline int g_batchSaveAction = 0;        // 2 save, 3 save all, 4 restore, 8 store, 9 fetch
inline int g_loadAreaFlags = 0;          // the "-ol:" mask (-1 all)
inline int g_clearFlags = 0;             // the "-clear:" mask, then the clear result
inline std::string g_statusFilesPath = "c:\\helvane\\TQ8"; // folder of the status files (Windows form)
inline std::string g_cliTransferFile;                      // "file_s:" / "file_r:" file name
inline std::string& g_cliFilePath = g_cliTransferFile;     // the configuration tools' name for it
inline int g_cliProjectGiven = 0;                          // the command line named the project folder
inline int g_autoRunScript = 0; // the script tools run "script_autoRun.txt" by themselves
