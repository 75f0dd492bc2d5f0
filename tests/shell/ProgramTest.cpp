// The celmora program end to end: without a display it says what it needs, with
// arguments it goes to the batch hand-over, and on a display (an Xvfb of the
// test's own) it opens its main window, connects to tq8sim over the emulator link
// and identifies the controller twice. The screenshot is kept as an artifact.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A program started with its output (standard output and error together) on a pipe.
class Program {
public:
    Program(const std::vector<std::string>& args,
            const std::map<std::string, std::optional<std::string>>& env, const std::string& folder) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
        }
        for (const auto& [name, value] : env)
            if (value) environment.push_back(name + "=" + *value);
        std::vector<char*> argv, envp;
        std::vector<std::string> argCopy = args;
        for (std::string& a : argCopy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        Stop();
        if (out_ >= 0) ::close(out_);
    }

    bool Started() const { return pid_ > 0; }
    // Reads what the program wrote, waiting at most timeoutMs for something new.
    const std::string& Output(int timeoutMs = 0) {
        pollfd p{out_, POLLIN, 0};
        while (out_ >= 0 && ::poll(&p, 1, timeoutMs) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(n));
            timeoutMs = 0;
        }
        return output_;
    }
    // The exit code, once the program ended within timeoutMs; -1 otherwise.
    int Wait(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                Output();
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= deadline) return -1;
            Output(20);
        }
        return -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (Wait(3000) < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

// No real serial port is ever touched: COM1..COM10 name paths that do not exist.
std::map<std::string, std::optional<std::string>> Environment(const std::string& home) {
    std::map<std::string, std::optional<std::string>> env{{"HELVANE_HOME", home}};
    for (int n = 1; n <= 10; ++n)
        env["CELMORA_COM" + std::to_string(n)] = "/nonexistent/celmora-test-port";
    return env;
}

TEST(CelmoraProgram, WithoutADisplayTheWindowedModeSaysWhatItNeeds) {
    TempFolder folder;
    auto env = Environment(folder.Path());
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    Program celmora({CELMORA_PATH}, env, folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(10000), 1);
    const std::string& said = celmora.Output();
    EXPECT_NE(said.find("needs a display"), std::string::npos) << said;
    EXPECT_NE(said.find("command-line arguments"), std::string::npos) << said;
}

TEST(CelmoraProgram, WithArgumentsTheStartUpHandsOverToTheBatchMode) {
    TempFolder folder;
    Program celmora({CELMORA_PATH, "help"}, Environment(folder.Path()), folder.Path());
    ASSERT_TRUE(celmora.Started());
    EXPECT_EQ(celmora.Wait(20000), 15);
    const std::string& said = celmora.Output();
    EXPECT_NE(said.find("version 3.17.0 dated 5/Nov/2024"), std::string::npos) << said;
    EXPECT_NE(said.find("The command-line mode is not available in this build."), std::string::npos) << said;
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

    auto env = Environment(home.Path());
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
