#include "shell/BatchMode.h"

#include "platform/io/Console.h"
#include "platform/io/ProcessExit.h"

// The batch mode itself (arguments, actions, exit codes) is not part of this
// build yet: a run with arguments says so and ends as an unrecognised action.
void RunBatchMode(CCelmoraDlg& /*mainWindow*/) {
    ConsoleWrite("\nThe command-line mode is not available in this build.\n");
    EndProcess(15);
}
