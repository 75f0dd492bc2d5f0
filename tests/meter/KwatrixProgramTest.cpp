// The kwatrix program end to end: without a display it says what it needs and
// ends with 1; on a display (an Xvfb of the test's own) its main dialog comes up
// with tq8sim's Pw31 attached to COM2 on a pseudo-terminal, and the close box
// ends it with 0. The screenshot is kept as an artifact.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/io/Paths.h"
#include "platform/ui/PngWriter.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/X11Windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// COM1..COM9 name no real port unless a test says otherwise.
std::map<std::string, std::optional<std::string>> KwatrixEnvironment() {
    std::map<std::string, std::optional<std::string>> env;
    for (int n = 1; n <= 9; ++n)
        env["CELMORA_COM" + std::to_string(n)] = "/nonexistent/kwatrix-test-port";
    return env;
}

TEST(KwatrixProgram, WithoutADisplayItSaysWhatItNeedsAndEnds) {
    TempFolder folder;
    auto env = KwatrixEnvironment();
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program kwatrix({KWATRIX_PATH}, env, folder.Path());
    ASSERT_TRUE(kwatrix.Started());
    EXPECT_EQ(kwatrix.Wait(10000), 1);
    EXPECT_NE(kwatrix.Output().find("needs a display"), std::string::npos) << kwatrix.Output();
    EXPECT_NE(kwatrix.Output().find("no command-line"), std::string::npos) << kwatrix.Output();
    EXPECT_FALSE(FileExists(folder / "pw31comm.ini"));
}

// A display whose server lacks the screen named: one line of its own, and 1.
TEST(KwatrixProgram, OnAScreenTheServerLacksItSaysSoInOneLineAndEnds) {
    XvfbServer xvfb;
    if (!xvfb.Start()) {
        if (!xvfb.Missing()) FAIL() << "the X server did not start: " << xvfb.Error();
        GTEST_SKIP() << "no X server for the windowed program: " << xvfb.Error();
    }
    TempFolder folder;
    auto env = KwatrixEnvironment();
    env["DISPLAY"] = xvfb.Display() + ".7";
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program kwatrix({KWATRIX_PATH}, env, folder.Path());
    ASSERT_TRUE(kwatrix.Started());
    EXPECT_EQ(kwatrix.Wait(30000), 1) << kwatrix.Output();
    EXPECT_TRUE(std::regex_match(kwatrix.Output(), OneLineRefusal("kwatrix", xvfb.Display() + ".7")))
        << kwatrix.Output();
}

TEST(KwatrixProgram, TheMainDialogComesUpWithTheMeterOnComTwo) {
    XvfbServer xvfb;
    if (!xvfb.Start()) {
        if (!xvfb.Missing()) FAIL() << "the X server did not start: " << xvfb.Error();
        GTEST_SKIP() << "no X server for the windowed program: " << xvfb.Error();
    }
    TempFolder work;
    Program sim({TQ8SIM_PATH, "--no-emulator", "--no-http", "--serial", "--pw31", "1,direct", "--log-frames"}, {},
                work.Path());
    ASSERT_TRUE(sim.Started());
    const auto line = sim.WaitForOutput(std::regex("serial (\\S+)"), 10000, 1);
    ASSERT_TRUE(line) << sim.Output();

    auto env = KwatrixEnvironment();
    env["CELMORA_COM2"] = *line;
    env["DISPLAY"] = xvfb.Display();
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program kwatrix({KWATRIX_PATH}, env, work.Path());
    ASSERT_TRUE(kwatrix.Started());

    X11Windows screen(xvfb.Display());
    ASSERT_TRUE(screen.Connected());
    // Until the dialog is drawn: its face, not the black of a window just mapped.
    RgbaImage shot;
    const auto drawn = [&shot] {
        return shot.Valid() && CountColour(shot, RGB(0, 0, 0)) < shot.width * shot.height / 4;
    };
    const auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(30000));
    while (Clock::now() < deadline && !drawn()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (const unsigned long window = screen.FindTitled("Helvane-PM-Pw31")) shot = screen.Grab(window);
    }
    ASSERT_TRUE(drawn()) << kwatrix.Output();
    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(WritePng((folder / "kwatrix_main_window.png").string(), shot));

    // The close box is Exit: nothing is saved, and the program ends with 0.
    screen.Close(screen.FindTitled("Helvane-PM-Pw31"));
    EXPECT_EQ(kwatrix.Wait(20000), 0) << kwatrix.Output();
    EXPECT_FALSE(FileExists(work / "pw31comm.ini"));
    // The start-up's probe opened COM2 and sent nothing on it.
    EXPECT_EQ(sim.Output().find("frame "), std::string::npos) << sim.Output();
}

} // namespace
