#pragma once
// CCelmoraApp: the application object. InitInstance builds the main window, hands
// it the command line and runs it; the program ends when the main window ends.

#include <string>
#include <vector>

#include "platform/ui/Framework.h"

class CCelmoraApp {
public:
    // The command line the program was started with.
    void SetCommandLine(int argc, char** argv);

    // Returns FALSE: the program ends when it returns.
    BOOL InitInstance();
    // The program's run: InitInstance, and the exit code, 0 when the main window
    // ended or the code the batch mode ended the process with. On every way out the
    // IP link thread is stopped and joined first, so that it is not running while
    // the process's own clean-up (libcurl's, the crypto library's) runs.
    int Run();

    std::string m_lpCmdLine;         // the text after the program's name
    std::vector<std::string> m_argv; // the arguments, the program's name included
    bool m_startOnEmulator = false;  // the launcher asks for the emulator link
    CWnd* m_pMainWnd = nullptr;      // the main window while it runs
};

// The one application object (ProcessObjects.cpp).
extern CCelmoraApp theApp;
