#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/Process.h"

#include <cstdlib>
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
    struct Case {
        const char* visual;
        const char* editor;
        bool terminal;
        std::vector<std::string> argv;
    } const cases[] = {
        {"gedit", "vi", true, {"gedit", file}},
        {"code --wait", nullptr, false, {"code", "--wait", file}},
        {"", "vi", true, {"x-terminal-emulator", "-e", "vi", file}},
        {nullptr, "nano -R", true, {"x-terminal-emulator", "-e", "nano", "-R", file}},
        {nullptr, "vi", false, {"xdg-open", file}},
        {"  ", " ", true, {"xdg-open", file}},
        {nullptr, nullptr, true, {"xdg-open", file}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextViewerCommand(file, c.visual, c.editor, c.terminal), c.argv)
            << (c.visual ? c.visual : "-") << " / " << (c.editor ? c.editor : "-");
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

TEST(ProgramOnPath, FindsExecutablesOnly) {
    EXPECT_TRUE(ProgramOnPath("sh"));
    EXPECT_FALSE(ProgramOnPath("celmora-no-such-program"));
    EXPECT_FALSE(ProgramOnPath("/bin/sh")) << "a path is not a name to look up";
    EXPECT_FALSE(ProgramOnPath(""));
}

} // namespace
