// The program's run: on every way out (the main window closed, the batch mode
// ending the process with its exit code) the IP link thread is stopped and
// joined before the program returns, so it never runs into the process's own
// clean-up.

#include <gtest/gtest.h>

#include "link/LinkState.h"
#include "platform/io/Clock.h"
#include "platform/ui/HeadlessDesktop.h"
#include "shell/CelmoraApp.h"
#include "sim/SimServer.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class CelmoraRun : public ShellTest {
protected:
    CelmoraRun() {
        MakeExampleProject();
        server.Start({.emulator = true, .http = false});
        g_emulatorPort = server.EmulatorPort();
    }
    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
        return app.Run();
    }

    SimServer server;
    CCelmoraApp app;
};

// Unattended, in real time, as the program runs it: the run that started the
// thread for the emulator link ends the process with its exit code.
TEST_F(CelmoraRun, TheBatchModesEndStopsTheIpLinkThread) {
    RealClock real;
    ScopedClock realTime(real);
    std::string boxes;
    HeadlessDesktop headless([&](const std::string& text) { boxes += text; });
    Desktop* previous = SetDesktop(&headless);
    const int code = Run({"celmora", "-a:SEM1/255", "test"});
    SetDesktop(previous);
    EXPECT_EQ(code, 0) << desktop.Console() << boxes;
    EXPECT_NE(desktop.Console().find("AfxBeginThread(SEM1)"), std::string::npos);
    EXPECT_NE(desktop.Console().find("-TEST Communication passed, A"), std::string::npos);
    EXPECT_EQ(g_ipThreadCount.load(), 0) << "stopped and joined";
}

TEST_F(CelmoraRun, ClosingTheMainWindowStopsTheIpLinkThread) {
    int threadsWhileOpen = 0;
    desktop.When(IDD_CELMORA_DIALOG).After(3000).Do([&](CDialog& d) {
        threadsWhileOpen = g_ipThreadCount.load();
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(Run({"celmora"}), 0);
    EXPECT_GE(threadsWhileOpen, 1) << "the window starts the thread";
    EXPECT_EQ(g_ipThreadCount.load(), 0) << "stopped and joined";
}

} // namespace
