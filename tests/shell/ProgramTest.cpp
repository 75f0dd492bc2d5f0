// The celmora program end to end: without a display it says what it needs, with
// arguments it goes to the batch mode, and on a display (an Xvfb of the
// test's own) it opens its main window, connects to tq8sim over the emulator link
// and identifies the controller twice. The screenshot is kept as an artifact.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/PngWriter.h"
#include "resources/celmora/ShellPictures.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// --- the windowed program under Xvfb ---

std::string WindowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The top-level window whose title holds the fragment, or 0.
Window FindTitledWindow(Display* display, Window parent, const std::string& fragment) {
    Window root = 0, ancestor = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ancestor, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (WindowTitle(display, children[i]).find(fragment) != std::string::npos)
            found = children[i];
        else
            found = FindTitledWindow(display, children[i], fragment);
    }
    if (children) XFree(children);
    return found;
}

RgbaImage Grab(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    RgbaImage picture = RgbaImage::Filled(attributes.width, attributes.height, RGB(0, 0, 0));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.SetPixel(x, y,
                             RGB(static_cast<int>((pixel & image->red_mask) >> 16),
                                 static_cast<int>((pixel & image->green_mask) >> 8),
                                 static_cast<int>(pixel & image->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}

int CountColour(const RgbaImage& picture, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Pixel(x, y) == colour) ++count;
    return count;
}

int ErrorsIgnored(Display*, XErrorEvent*) {
    return 0; // a window that went away while it was looked at
}

TEST(CelmoraProgram, MainWindowConnectsToTheEmulatorAndIdentifiesTheController) {
    XvfbServer xvfb;
    if (!xvfb.Start()) GTEST_SKIP() << "no X server for the windowed program: " << xvfb.Error();

    TempFolder home;
    TempFolder work;
    std::filesystem::create_directories(home / "TQ8");
    std::filesystem::create_directories(home / "Projects/Example");
    WriteTextFile(home / "TQ8/project.TQ8", "C:\\Helvane\\Projects\\Example\\\n");
    WriteTextFile(home / "Projects/Example/project.TQ8", "C:\\Helvane\\Projects\\Example\\\n");

    Program sim({TQ8SIM_PATH, "--emulator-port", "0", "--no-http", "--log-frames"}, {}, work.Path());
    ASSERT_TRUE(sim.Started());
    std::smatch port;
    const auto simDeadline = Clock::now() + std::chrono::seconds(10);
    while (!std::regex_search(sim.Output(100), port, std::regex("emulator 127\\.0\\.0\\.1:(\\d+)")))
        ASSERT_LT(Clock::now(), simDeadline) << sim.Output();

    auto env = CelmoraEnvironment(home.Path());
    env["DISPLAY"] = xvfb.Display();
    env["WAYLAND_DISPLAY"] = std::nullopt;
    env["CELMORA_EMULATOR_PORT"] = port[1].str();
    env["CELMORA_LINK"] = "emulator";
    Program celmora({CELMORA_PATH}, env, work.Path());
    ASSERT_TRUE(celmora.Started());

    Display* display = XOpenDisplay(xvfb.Display().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ErrorsIgnored);
    std::string title;
    RgbaImage shot;
    int identifications = 0;
    int readyPixels = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string& frames = sim.Output();
        identifications = 0;
        for (std::size_t at = frames.find("frame bridge >FF09"); at != std::string::npos;
             at = frames.find("frame bridge >FF09", at + 1))
            ++identifications;
        const Window window = FindTitledWindow(display, DefaultRootWindow(display), "TQ v3.17");
        if (!window) continue;
        title = WindowTitle(display, window);
        shot = Grab(display, window);
        readyPixels = CountColour(shot, kReadyPictureColour);
        // The menu buttons show their own pictures from the second identification on.
        if (identifications >= 2 && readyPixels > 500 &&
            title.find("Attached to emulator") != std::string::npos)
            break;
    }
    // The close box is the Exit button: the settings are saved (without IP, the
    // emulator being on) and the program ends with exit code 0.
    if (const Window window = FindTitledWindow(display, DefaultRootWindow(display), "TQ v3.17")) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    }
    EXPECT_EQ(celmora.Wait(20000), 0) << celmora.Output();
    EXPECT_NE(FileBytes(work / "tq8Comm.ini").find("0 <Use IP>"), std::string::npos);
    XCloseDisplay(display);

    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR);
    std::filesystem::create_directories(folder);
    if (shot.Valid()) {
        EXPECT_TRUE(WritePng((folder / "celmora_main_window.png").string(), shot));
    }

    EXPECT_GE(identifications, 2) << sim.Output();
    EXPECT_NE(title.find("[==>  Attached to emulator  <==]"), std::string::npos) << title;
    EXPECT_GT(readyPixels, 500) << "the menu buttons never showed a ready controller";
    EXPECT_NE(celmora.Output().find("\nCalled from (1):\n"), std::string::npos) << celmora.Output();
}

} // namespace
