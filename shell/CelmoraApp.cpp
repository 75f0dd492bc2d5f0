/*
 * Runs the main window modally from a local object and turns a ProcessExit thrown meanwhile into
 * the exit code.
 */
#include "shell/CelmoraApp.h"

#include "link/IpLink.h"
#include "platform/io/ProcessExit.h"
#include "shell/CelmoraDlg.h"

void CCelmoraApp::SetCommandLine(int argc, char** argv) {
    m_argv.assign(argv, argv + argc);
    m_lpCmdLine.clear();
    // Joining loses argument boundaries: "a" and "b c" give "a b c"; m_argv keeps them.
    for (int i = 1; i < argc; ++i)
        m_lpCmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
}

BOOL CCelmoraApp::InitInstance() {
    CCelmoraDlg dialog;
    dialog.m_commandLine = m_lpCmdLine;
    dialog.m_argCount = m_argv.empty() ? 1 : static_cast<int>(m_argv.size());
    dialog.m_args = m_argv;
    dialog.m_startOnEmulator = m_startOnEmulator;
    m_pMainWnd = &dialog;
    // Declared after dialog, so the pointer is cleared before dialog is destroyed, also when an
    // exception unwinds.
    struct Forget {
        CWnd*& window;
        ~Forget() { window = nullptr; }
    } forget{m_pMainWnd};
    dialog.DoModal();
    return FALSE;
}

int CCelmoraApp::Run() {
    struct StopWorkers {
        ~StopWorkers() { StopIpLinkThread(); }
    } stop;
    try {
        InitInstance();
        return 0;
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
}
