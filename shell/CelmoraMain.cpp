// celmora: the program.
//   celmora               the main window, on a display
//   celmora ARGUMENTS...  the command-line (batch) mode, unattended, without a display
//
// Two settings of the launcher come from the environment, for a person trying the
// program against the simulator and for the tests:
//   CELMORA_EMULATOR_PORT=N  the emulator link's TCP port on 127.0.0.1 (default 4242),
//                            in both modes (the command line's address SEM1/255 uses it)
//   CELMORA_LINK=emulator    the main window ticks "Emulator" once it runs
//   CELMORA_VERSION_PAGE=URL the maker's version page for the update check (unset: no check)
//   CELMORA_HOME_PAGE=URL    the maker's home page linked by the virtual web server's pages (unset: none)
//   CELMORA_START_TRACE=FILE where a windowed start spends its time, appended to FILE
//
// A windowed run writes its trace lines (the console texts of the command line)
// to $HELVANE_HOME/TQ8/celmora.log, so that the terminal it was started from
// stays quiet.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "config/WebSever.h"
#include "link/LinkState.h"
#include "platform/io/Console.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/StartTrace.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Framework.h"
#include "platform/ui/HeadlessDesktop.h"
#include "platform/ui/WindowedFrontEnd.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "shell/CelmoraApp.h"
#include "shell/UpdateCheck.h"

namespace {

void TakeEmulatorPort() {
    if (const char* port = std::getenv("CELMORA_EMULATOR_PORT"); port && *port) {
        char* end = nullptr;
        const long value = std::strtol(port, &end, 10);
        if (*end == '\0' && value >= 1 && value <= 65535)
            g_emulatorPort = static_cast<int>(value);
        else
            std::fprintf(stderr, "celmora: CELMORA_EMULATOR_PORT=%s is not a port number; 4242 is used\n",
                         port);
    }
}

// The maker's pages: the version page for the update check, the home page that the
// virtual web server's pages link (none without them).
void TakeVersionPage() {
    if (const char* page = std::getenv("CELMORA_VERSION_PAGE")) g_versionPageAddress = page;
    if (const char* page = std::getenv("CELMORA_HOME_PAGE")) g_webHomePage = page;
}

void TakeLauncherSettings() {
    if (const char* link = std::getenv("CELMORA_LINK"); link && std::strcmp(link, "emulator") == 0)
        theApp.m_startOnEmulator = true;
}

// A line that cannot reach the log goes to standard error rather than nowhere.
void TraceToLogFile() {
    const std::string folder = JoinPath(HelvaneHome(), "TQ8");
    CreateFolder(HelvaneHome());
    CreateFolder(folder);
    const std::string log = JoinPath(folder, "celmora.log");
    SetConsoleSink([log](const std::string& text) {
        if (!AppendTextFile(log, text)) std::fwrite(text.data(), 1, text.size(), stderr);
    });
}

int RunMainWindow() {
    return theApp.Run();
}

} // namespace

int main(int argc, char** argv) {
    TraceStartStep("main");
    SetApplicationName("Celmora");
    AskForPromptWakeUps(); // the waits between frames, on a busy machine too
    RegisterCelmoraTemplatesOnFirstUse();
    theApp.SetCommandLine(argc, argv);
    TakeEmulatorPort();
    TakeVersionPage();

    if (argc > 1) {
        HeadlessDesktop desktop;
        Desktop* previous = SetDesktop(&desktop);
        const int code = RunMainWindow();
        SetDesktop(previous);
        return code;
    }

    if (!DisplayAvailable()) {
        std::fputs(
            "celmora: the main window needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY\n"
            "name no display server that answers). Start it on a desktop, or under xvfb-run.\n"
            "Unattended work runs without a display: start celmora with its command-line arguments\n"
            "(a project folder, an address such as -a:COM1/255 and an action).\n",
            stderr);
        return 1;
    }
    TakeLauncherSettings();
    TraceToLogFile();
    try {
        return RunWindowed(argc, argv, RunMainWindow);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "celmora: %s\n", e.what());
        return 1;
    }
}
