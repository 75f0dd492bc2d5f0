// The celmora program end to end: without a display it says what it needs, with
// arguments it goes to the batch mode, and on a display (an Xvfb of the
// test's own) it opens its main window, connects to tq8sim over the emulator link
// and identifies the controller twice. The screenshot is kept as an artifact.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/PngWriter.h"
#include "resources/celmora/ShellPictures.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/X11Windows.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(CelmoraProgram, WithoutADisplayTheWindowedModeSaysWhatItNeeds) {
    TempFolder folder;
    auto env = CelmoraEnvironment(folder.Path());
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program celmora({CELMORA_PATH}, env, folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(10000), 1);
    const std::string& said = celmora.Output();
    EXPECT_NE(said.find("needs a display"), std::string::npos) << said;
    EXPECT_NE(said.find("command-line arguments"), std::string::npos) << said;
}

// A display whose server answers but lacks the screen named (":N.7"): the
// toolkit cannot start, and the program says so in one line of its own and ends
// with 1, as without a display, rather than by the toolkit's signal.
TEST(CelmoraProgram, AScreenTheServerLacksEndsWithOneLineOfItsOwn) {
    XvfbServer xvfb;
    if (!xvfb.Start()) {
        if (!xvfb.Missing()) FAIL() << "the X server did not start: " << xvfb.Error();
        GTEST_SKIP() << "no X server for the windowed program: " << xvfb.Error();
    }
    TempFolder folder;
    auto env = CelmoraEnvironment(folder.Path());
    env["DISPLAY"] = xvfb.Display() + ".7";
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program celmora({CELMORA_PATH}, env, folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(30000), 1) << celmora.Output();
    EXPECT_TRUE(std::regex_match(celmora.Output(), OneLineRefusal("celmora", xvfb.Display() + ".7")))
        << celmora.Output();
}

// The start-up with arguments ends in the batch mode: settings applied and saved,
// the banner, then the interpreter's header, and an exit code; no display needed.
TEST(CelmoraProgram, WithArgumentsTheStartUpHandsOverToTheBatchMode) {
    TempFolder folder;
    auto env = CelmoraEnvironment(folder.Path());
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program celmora({CELMORA_PATH, "version"}, env, folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(20000), 0);
    const std::string& said = celmora.Output();
    const std::size_t banner = said.find("version 3.17.0 dated 5/Nov/2024");
    const std::size_t header = said.find("Celmora command-line interpreter\nFull command line: version\n");
    EXPECT_NE(banner, std::string::npos) << said;
    ASSERT_NE(header, std::string::npos) << said;
    EXPECT_LT(banner, header);
    EXPECT_NE(said.find("Version requested:\nTQ version 3.17.0 from date 5/Nov/2024\n"), std::string::npos)
        << said;
    EXPECT_TRUE(FileExists(folder / "tq8Comm.ini")); // the start-up applied and saved the settings
}

// A command-line run loads none of the window toolkit's libraries, nor the HTTP
// client's, which it does not use: the dynamic loader's own trace names every
// file it maps.
TEST(CelmoraProgram, ACommandLineRunMapsNoWindowLibrary) {
    TempFolder folder;
    auto env = CelmoraEnvironment(folder.Path());
    env["LD_DEBUG"] = "files";
    env["LD_DEBUG_OUTPUT"] = folder / "loader";
    Program celmora({CELMORA_PATH, "help"}, env, folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(20000), 0);
    std::string trace;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (std::string text; entry.path().filename().string().starts_with("loader") &&
                              ReadTextFile(entry.path().string(), text))
            trace += text;
    EXPECT_NE(trace.find("libstdc++"), std::string::npos) << "no loader trace was written";
    for (const char* library : {"libwx_", "libgtk", "libgdk", "wx-front-end", "libcurl"})
        EXPECT_EQ(trace.find(library), std::string::npos) << library;
    EXPECT_NE(celmora.Output().find("{HELP -HELP -H}"), std::string::npos) << celmora.Output();
}

// --- the windowed program under Xvfb ---

// The program as a person starts it on a display: an X server of the test's own,
// tq8sim on the emulator link and Celmora connecting to it, with folders of
// their own.
struct WindowedProgram {
    // Once the X server runs.
    void Start() {
        MakeExampleHome(home.Path());
        sim = std::make_unique<Program>(EmulatorSimArgs(TQ8SIM_PATH),
                                        std::map<std::string, std::optional<std::string>>{}, work.Path());
        ASSERT_TRUE(sim->Started());
        const auto port = StartEmulatorSim(*sim);
        ASSERT_TRUE(port) << sim->Output();
        auto env = CelmoraEnvironment(home.Path());
        env["DISPLAY"] = xvfb.Display();
        env["WAYLAND_DISPLAY"] = std::nullopt;
        env["CELMORA_EMULATOR_PORT"] = *port;
        env["CELMORA_LINK"] = "emulator";
        celmora = std::make_unique<Program>(std::vector<std::string>{CELMORA_PATH}, env, work.Path());
        ASSERT_TRUE(celmora->Started());
    }

    XvfbServer xvfb;
    TempFolder home;
    TempFolder work;
    std::unique_ptr<Program> sim;
    std::unique_ptr<Program> celmora; // ends before tq8sim
};

TEST(CelmoraProgram, MainWindowConnectsToTheEmulatorAndIdentifiesTheController) {
    WindowedProgram run;
    if (!run.xvfb.Start()) {
        if (!run.xvfb.Missing()) FAIL() << "the X server did not start: " << run.xvfb.Error();
        GTEST_SKIP() << "no X server for the windowed program: " << run.xvfb.Error();
    }
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Program& sim = *run.sim;
    Program& celmora = *run.celmora;
    const TempFolder& home = run.home;
    const TempFolder& work = run.work;

    X11Windows screen(run.xvfb.Display());
    ASSERT_TRUE(screen.Connected());
    std::string title;
    RgbaImage shot;
    int identifications = 0;
    int readyPixels = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(60000));
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string& frames = sim.Output();
        identifications = 0;
        for (std::size_t at = frames.find("frame bridge >FF09"); at != std::string::npos;
             at = frames.find("frame bridge >FF09", at + 1))
            ++identifications;
        const unsigned long window = screen.FindTitled("TQ v3.17");
        if (!window) continue;
        title = screen.Title(window);
        shot = screen.Grab(window);
        readyPixels = CountColour(shot, kReadyPictureColour);
        // The menu buttons show their own pictures from the second identification on.
        if (identifications >= 2 && readyPixels > 500 &&
            title.find("Attached to emulator") != std::string::npos)
            break;
    }
    // The close box is the Exit button: the settings are saved (without IP, the
    // emulator being on) and the program ends with exit code 0.
    screen.Close(screen.FindTitled("TQ v3.17"));
    EXPECT_EQ(celmora.Wait(20000), 0) << celmora.Output();
    EXPECT_NE(FileBytes(work / "tq8Comm.ini").find("0 <Use IP>"), std::string::npos);

    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR);
    std::filesystem::create_directories(folder);
    if (shot.Valid()) {
        EXPECT_TRUE(WritePng((folder / "celmora_main_window.png").string(), shot));
    }

    EXPECT_GE(identifications, 2) << sim.Output();
    EXPECT_NE(title.find("[==>  Attached to emulator  <==]"), std::string::npos) << title;
    EXPECT_GT(readyPixels, 500) << "the menu buttons never showed a ready controller";
    // The trace lines go to the run's log, not to the terminal.
    const std::string log = FileBytes((std::filesystem::path(home.Path()) / "TQ8" / "celmora.log").string());
    EXPECT_NE(log.find("Called from (1):"), std::string::npos) << log;
    EXPECT_NE(log.find("AfxBeginThread(2)"), std::string::npos) << log;
    EXPECT_EQ(celmora.Output().find("Called from"), std::string::npos) << celmora.Output();
    EXPECT_EQ(celmora.Output().find("OnTq8OnLineAbout()"), std::string::npos) << celmora.Output();
}

// Without a window manager (as under xvfb-run, or in a kiosk) a person who clicks
// another program's window (a text viewer) types there, and an Escape over it or
// over the empty desktop leaves Celmora running. The main window used to keep the
// keyboard: the typing went to it, and the Escape, its Exit, ended the program
// with exit code 0.
TEST(CelmoraProgram, AnotherProgramsWindowGetsTheKeysAndAnEscapeThereEndsNothing) {
    WindowedProgram run;
    if (!run.xvfb.Start()) {
        if (!run.xvfb.Missing()) FAIL() << "the X server did not start: " << run.xvfb.Error();
        GTEST_SKIP() << "no X server for the windowed program: " << run.xvfb.Error();
    }
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Program& celmora = *run.celmora;

    X11Windows screen(run.xvfb.Display());
    ASSERT_TRUE(screen.Connected());
    const auto until = [](const std::function<bool()>& done, int seconds) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(seconds * 1000));
        while (!done() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return done();
    };
    unsigned long main = 0;
    ASSERT_TRUE(until([&] { return screen.Shown(main = screen.FindTitled("TQ v3.17")).has_value(); }, 60))
        << celmora.Output();
    std::this_thread::sleep_for(std::chrono::seconds(1)); // its first ticks

    // The other program's window opens over the main window's corner; the person
    // clicks into it and types.
    const unsigned long viewer = screen.OpenWindow("another program", 10, 10, 240, 120);
    std::optional<X11Windows::Area> area;
    ASSERT_TRUE(until([&] { return (area = screen.Shown(viewer)).has_value(); }, 5));
    ASSERT_TRUE(screen.MovePointer(area->x + area->width / 2, area->y + area->height / 2))
        << "no XTest extension";
    screen.Click();
    screen.Press("a");
    screen.Press("Escape");
    EXPECT_TRUE(until([&] { return screen.Typed(viewer) == "a\x1b"; }, 5)) << screen.Typed(viewer);
    screen.MovePointer(5, 763);
    EXPECT_EQ(screen.TitleUnderPointer(), "");
    screen.Press("Escape");
    EXPECT_EQ(celmora.Wait(2000), -1) << "the program ended: " << celmora.Output();

    screen.Close(main);
    EXPECT_EQ(celmora.Wait(20000), 0) << celmora.Output();
}

} // namespace
