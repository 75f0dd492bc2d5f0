#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/Process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(StartProcess, WaitsAndReportsExitCode) {
    ProcessResult ok = StartProcess({"/bin/true"}, {.wait = true});
    ASSERT_TRUE(ok.started) << ok.error;
    EXPECT_GT(ok.pid, 0);
    EXPECT_EQ(ok.exitCode, 0);

    ProcessResult failing = StartProcess({"sh", "-c", "exit 7"}, {.wait = true});
    ASSERT_TRUE(failing.started) << failing.error;
    EXPECT_EQ(failing.exitCode, 7);
}

TEST(StartProcess, MissingProgramFailsVisibly) {
    for (const char* program : {"celmora-no-such-program", "/nonexistent/tq-emu"}) {
        ProcessResult result = StartProcess({program, "file.txt"}, {.wait = true});
        EXPECT_FALSE(result.started) << program;
        EXPECT_NE(result.error.find(program), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
    }
    EXPECT_FALSE(StartProcess({}).started);
}

TEST(StartProcess, NonExecutableFileFails) {
    TempFolder folder;
    const std::string script = folder / "not-executable.sh";
    PutFileBytes(script, "#!/bin/sh\nexit 0\n");
    ::chmod(script.c_str(), 0644);
    ProcessResult result = StartProcess({script}, {.wait = true});
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.error.empty());
}

TEST(StartProcess, EachArgumentArrivesWhole) {
    TempFolder folder;
    const std::string out = folder / "arg.txt";
    // Characters a shell would act on must reach the program as plain text.
    const std::string tricky = "a b;'c\" $(touch " + (folder / "pwned") + ") `x` > | & *";
    ProcessResult result =
        StartProcess({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", tricky, out}, {.wait = true});
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(FileBytes(out), tricky);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(StartProcess, UnwaitedProgramRunsOn) {
    TempFolder folder;
    const std::string out = folder / "done";
    ProcessResult result = StartProcess({"sh", "-c", "printf x > \"$1\"", "sh", out});
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(out) == "x"; }));
}

// A detached program cannot reach the terminal this one runs on: a session of
// its own, no controlling terminal, its streams on /dev/null.
TEST(StartProcess, ADetachedProgramHasNoTerminal) {
    TempFolder folder;
    const std::string out = folder / "seen";
    const std::string script =
        "read -r _ _ _ _ _ session _ < /proc/$$/stat; "
        "if ( : <>/dev/tty ) 2>/dev/null; then tty=tty; else tty=none; fi; "
        "printf '%s %s %s %s %s' \"$session\" \"$tty\" \"$(readlink /proc/$$/fd/0)\" "
        "\"$(readlink /proc/$$/fd/1)\" \"$(readlink /proc/$$/fd/2)\" > \"$1.part\" && mv \"$1.part\" \"$1\"";
    const ProcessResult result = StartProcess({"sh", "-c", script, "sh", out}, {.detached = true});
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_TRUE(WaitUntil([&] { return !FileBytes(out).empty(); }));
    EXPECT_EQ(FileBytes(out), std::to_string(result.pid) + " none /dev/null /dev/null /dev/null");
    EXPECT_NE(::getsid(0), result.pid);
}

TEST(ProgramExists, NamesOnPathAndExecutablePaths) {
    TempFolder folder;
    const std::string plain = folder / "plain";
    PutFileBytes(plain, "text");
    EXPECT_TRUE(ProgramExists("sh"));
    EXPECT_TRUE(ProgramExists("/bin/sh"));
    EXPECT_FALSE(ProgramExists(plain));
    EXPECT_FALSE(ProgramExists("C:/Program files/Microsoft Office/Office12/excel.exe"));
    EXPECT_FALSE(ProgramExists(folder.Path()));
    EXPECT_FALSE(ProgramExists(""));
}

TEST(TextViewerCommand, ChoosesByEnvironment) {
    const std::string file = "/p/my report.txt";
    const std::vector<std::string> inXterm = {"xterm", "-T", "my report.txt", "-e"};
    auto plus = [](std::vector<std::string> head, std::initializer_list<std::string> tail) {
        head.insert(head.end(), tail);
        return head;
    };
    struct Case {
        const char* visual;
        const char* editor;
        bool windowed;
        const char* terminal;
        bool setUpViewer;
        std::vector<std::string> argv;
    } const cases[] = {
        // Without windows of its own the run takes $VISUAL as a program with windows.
        {"gedit", "vi", false, "xterm", false, {"gedit", file}},
        {"code --wait", nullptr, false, "", false, {"code", "--wait", file}},
        {"", "vi", false, "x-terminal-emulator", false,
         {"x-terminal-emulator", "-T", "my report.txt", "-e", "vi", file}},
        {nullptr, "vi", false, "", true, {"xdg-open", file}},
        {"  ", " ", false, "xterm", false, {"xdg-open", file}},
        // A windowed run puts a terminal editor into a terminal window of its own,
        // and never lets xdg-open pick a terminal program while its viewer is there.
        {"vim", "nano", true, "xterm", true, plus(inXterm, {"vim", file})},
        {nullptr, "nano -R", true, "xterm", true, plus(inXterm, {"nano", "-R", file})},
        {"vim", nullptr, true, "", true, {"l3afpad", file}},
        {nullptr, nullptr, true, "xterm", true, {"l3afpad", file}},
        {nullptr, nullptr, true, "xterm", false, {"xdg-open", file}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextViewerCommand(file, {c.visual, c.editor, c.windowed, c.terminal, c.setUpViewer}),
                  c.argv)
            << (c.visual ? c.visual : "-") << " / " << (c.editor ? c.editor : "-") << " / " << c.windowed;
}

// A variable of the environment for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous_)
            ::setenv(name_.c_str(), previous_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The lines of a file.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream text(FileBytes(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// A windowed run's report: the user's terminal editor in a terminal window of its
// own, in a session without the caller's terminal, and one window per file.
TEST(OpenTextViewer, WindowedRunShowsEachFileOnceInATerminalWindowOfItsOwn) {
    TempFolder folder;
    const std::string bin = folder / "bin";
    std::filesystem::create_directory(bin);
    const std::string calls = folder / "calls.txt";
    const std::string release = folder / "release";
    // The terminal notes its arguments, where its input comes from, whether it leads
    // its own session and whether it has a terminal, then stays until released
    // (ten seconds at most).
    PutFileBytes(bin + "/xterm",
                 "#!/bin/sh\n"
                 "session=$(cut -d' ' -f6 /proc/$$/stat)\n"
                 "if [ \"$session\" = $$ ]; then leader=leader; else leader=member; fi\n"
                 "if tty -s 2>/dev/null; then tty=tty; else tty=none; fi\n"
                 "echo \"$* | $(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/2) | $leader $tty\" >> '" +
                     calls + "'\n"
                 "n=0\n"
                 "while [ ! -e '" +
                     release + "' ] && [ $n -lt 500 ]; do n=$((n + 1)); sleep 0.02; done\n");
    ::chmod((bin + "/xterm").c_str(), 0755);
    ScopedVariable path("PATH", bin + ":" + std::getenv("PATH"));
    ScopedVariable visual("VISUAL", "");
    ScopedVariable editor("EDITOR", "vi");
    // Whatever fails, the run is no longer windowed and the terminals end.
    struct WindowedForTheTest {
        std::string release;
        explicit WindowedForTheTest(std::string r) : release(std::move(r)) { SetWindowedRun(true); }
        ~WindowedForTheTest() {
            SetWindowedRun(false);
            PutFileBytes(release, "");
        }
    } windowed(release);
    const std::string report = folder / "LOGIC_BLOCKS.TXT";

    const ProcessResult first = OpenTextViewer(report);
    ASSERT_TRUE(first.started) << first.error;
    ASSERT_TRUE(WaitUntil([&] { return !FileBytes(calls).empty(); }));
    const ProcessResult again = OpenTextViewer(report);
    EXPECT_TRUE(again.started);
    EXPECT_EQ(again.pid, first.pid) << "the file's window is already there";
    const ProcessResult other = OpenTextViewer(folder / "script_1.txt");
    EXPECT_NE(other.pid, first.pid);
    ASSERT_TRUE(WaitUntil([&] { return Lines(calls).size() == 2; }));
    EXPECT_EQ(Lines(calls)[0], "-T LOGIC_BLOCKS.TXT -e vi " + report + " | /dev/null /dev/null | leader none");

    // Once its window is closed the file is shown again.
    PutFileBytes(release, "");
    ASSERT_TRUE(WaitUntil([&] { return OpenTextViewer(report).pid != first.pid; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return Lines(calls).size() == 3; }));
}

TEST(OpenTextViewer, RunsVisualWithThePathAsOneArgument) {
    TempFolder folder;
    const std::string out = folder / "viewed.txt";
    const std::string viewer = folder / "viewer";
    PutFileBytes(viewer, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + "'\n");
    ::chmod(viewer.c_str(), 0755);
    ::setenv("VISUAL", viewer.c_str(), 1);
    const std::string report = folder / "LOGIC BLOCKS; rm -rf x.TXT";
    ProcessResult result = OpenTextViewer(report);
    ::unsetenv("VISUAL");
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_TRUE(WaitUntil([&] { return !FileBytes(out).empty(); }));
    EXPECT_EQ(FileBytes(out), "1|" + report);
}

// The desktop's opener says only by its exit status that it found no program for
// the file: one that ends within the settle time gives its status, one that still
// runs then is taken as showing the file.
TEST(OpenWithDesktop, TheOpenersEndWithinTheSettleTimeIsTold) {
    struct Case {
        const char* what;
        const char* body;
        int settleMs; // an opener that ends returns at once
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        {"found a program", "exit 0", 10000, 0, ""},
        {"no program for the file", "exit 3", 10000, 3, "xdg-open ended with exit status 3"},
        {"still showing it", "sleep 5", 300, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        PutFileBytes(folder / "xdg-open", std::string("#!/bin/sh\n") + c.body + "\n");
        ::chmod((folder / "xdg-open").c_str(), 0755);
        ScopedVariable path("PATH", folder.Path() + ":" + std::getenv("PATH"));
        const ProcessResult result = OpenWithDesktop(folder / "Pw31waveform.csv", c.settleMs);
        ASSERT_TRUE(result.started) << result.error;
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(OpenedTheFile(result), c.exitCode <= 0);
    }
}

// What a program writes comes back only from a run that ended well, in time.
TEST(ProgramOutput, OnlyAWholeRunThatEndedWellCounts) {
    EXPECT_EQ(ProgramOutput({"/bin/sh", "-c", "echo text/csv; echo second"}), "text/csv\nsecond\n");
    EXPECT_EQ(ProgramOutput({"/bin/sh", "-c", "echo half; exit 3"}), std::nullopt);
    EXPECT_EQ(ProgramOutput({"/nonexistent/xdg-mime"}), std::nullopt);
    EXPECT_EQ(ProgramOutput({"/bin/sh", "-c", "head -c 100 /dev/zero"}, 5000, 64), std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    const std::string longer = std::to_string(3 * ScaledMs(10)); // seconds, past the bound below
    EXPECT_EQ(ProgramOutput({"/bin/sh", "-c", "echo early; exec sleep " + longer}, 200), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ScaledMs(10'000)))
        << "stopped at its deadline";
}

TEST(DesktopEntryRunsInTerminal, OnlyTheDesktopEntryGroupSays) {
    const struct {
        const char* entry;
        bool terminal;
    } cases[] = {
        {"[Desktop Entry]\nName=Vim\nExec=vim %F\nTerminal=true\n", true},
        {"[Desktop Entry]\r\nTerminal=true\r\n", true},
        {"[Desktop Entry]\nTerminal=false\n", false},
        {"[Desktop Entry]\nName=Calc\n[Desktop Action New]\nTerminal=true\n", false},
        {"Terminal=true\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryRunsInTerminal(c.entry), c.terminal) << c.entry;
}

TEST(ProgramOnPath, FindsExecutablesOnly) {
    EXPECT_TRUE(ProgramOnPath("sh"));
    EXPECT_FALSE(ProgramOnPath("celmora-no-such-program"));
    EXPECT_FALSE(ProgramOnPath("/bin/sh")) << "a path is not a name to look up";
    EXPECT_FALSE(ProgramOnPath(""));
}

} // namespace
