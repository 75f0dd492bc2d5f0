#pragma once
// The command-line batch mode: where the main window's start-up hands over when
// the program was started with arguments. It never returns: the run ends the
// process with its exit code.

class CCelmoraDlg;

[[noreturn]] void RunBatchMode(CCelmoraDlg& mainWindow);
