// celmora-passwords, the command that sets the PC-side level passwords, run as a
// person runs it: the password from a pipe or typed on a terminal that does not
// echo it, and a list that names the lines of the file it refuses.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "device/PasswordsStore.h"
#include "platform/io/TextFile.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"

extern char** environ;

namespace {

class PasswordsTool : public ::testing::Test {
protected:
    PasswordsTool() { std::filesystem::create_directories(home / "TQ8"); }

    struct Result {
        int code = -1;
        std::string out;      // standard output and error
        std::string terminal; // what the terminal showed, when standard input was one
    };
    // The tool with standard input from a pipe holding `input`, or from a terminal
    // on which `input` is typed; wrapper: shell commands that run before it (limits).
    Result Tool(const std::vector<std::string>& args, const std::string& input, bool onTerminal,
                const std::string& wrapper = "") {
        Result result;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return result;
        int in = -1, feed = -1, master = -1;
        if (onTerminal) {
            master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
            in = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        } else {
            int pipeIn[2];
            if (::pipe2(pipeIn, O_CLOEXEC) != 0) return result;
            in = pipeIn[0];
            feed = pipeIn[1];
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        std::vector<std::string> argStrings;
        if (!wrapper.empty()) argStrings = {"/bin/sh", "-c", wrapper + "; exec \"$@\"", "sh"};
        argStrings.push_back(PASSWORDS_TOOL_PATH);
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStrings = {"HELVANE_HOME=" + home.Path(), "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in);
        if (spawned != 0) return result;
        if (onTerminal) {
            // Typed once the tool asks, as a person would: the echo is off by then.
            for (int wait = 0; wait < 200 && result.out.find("Password: ") == std::string::npos; ++wait)
                result.out += Drain(out[0], 50);
            [[maybe_unused]] const ssize_t n = ::write(master, input.data(), input.size());
        } else {
            [[maybe_unused]] const ssize_t n = ::write(feed, input.data(), input.size());
            ::close(feed);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out += Drain(out[0]);
        ::close(out[0]);
        if (onTerminal) {
            result.terminal = Drain(master);
            ::close(master);
        }
        return result;
    }
    static std::string Drain(int fd, int waitMs = 100) {
        std::string text;
        pollfd p{fd, POLLIN, 0};
        char buffer[4096];
        while (::poll(&p, 1, ScaledMs(waitMs)) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
    std::string LevelsFile() const { return home / "TQ8/tq8Levels.ini"; }
    LevelPasswords Stored() const {
        LevelPasswords passwords;
        EXPECT_TRUE(passwords.Load(LevelsFile()));
        return passwords;
    }

    TempFolder home;
};

TEST_F(PasswordsTool, ATypedPasswordIsNotEchoed) {
    const Result set = Tool({"set", "service"}, "Secret-PW\n", true);
    EXPECT_EQ(set.code, 0) << set.out;
    EXPECT_NE(set.out.find("Password: "), std::string::npos) << set.out;
    EXPECT_EQ(set.terminal.find("Secret-PW"), std::string::npos) << set.terminal;
    EXPECT_TRUE(Stored().Matches("service", "Secret-PW"));
}

TEST_F(PasswordsTool, ListNamesTheRefusedLinesAndSetKeepsOnlyWholeEntries) {
    const Result set = Tool({"set", "guest"}, "Guest-PW\n", false);
    ASSERT_EQ(set.code, 0) << set.out;
    EXPECT_EQ(set.out.find("Password: "), std::string::npos) << "no prompt on a pipe";
    std::string text;
    ASSERT_TRUE(ReadTextFile(LevelsFile(), text));
    AppendTextFile(LevelsFile(), "factory pbkdf2-sha256 1 00 ab\n");

    const Result list = Tool({"list"}, "", false);
    EXPECT_EQ(list.code, 1) << list.out;
    EXPECT_NE(list.out.find("guest          set\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("factory        -\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("tq8Levels.ini line 2 refused (grants nothing): iteration count"), std::string::npos)
        << list.out;

    const Result clear = Tool({"clear", "operator"}, "", false);
    EXPECT_EQ(clear.code, 0) << clear.out;
    EXPECT_NE(clear.out.find("the refused lines are not written back"), std::string::npos) << clear.out;
    std::string after;
    ASSERT_TRUE(ReadTextFile(LevelsFile(), after));
    EXPECT_EQ(after, text);
    EXPECT_TRUE(Stored().Matches("guest", "Guest-PW"));
}

// Kwatrix's energy-adjustment password lives in the same file: the tool sets it,
// and a later rewrite for a level keeps its line. Celmora's levels never match it.
TEST_F(PasswordsTool, SetsKwatrixEnergyPasswordAndKeepsItsLine) {
    ASSERT_EQ(Tool({"set", "kwatrix_energy"}, "abc\n", false).code, 0);
    ASSERT_EQ(Tool({"set", "operator"}, "Op-PW\n", false).code, 0);
    PasswordFile kwatrix({"kwatrix_energy"});
    ASSERT_TRUE(kwatrix.Load(LevelsFile()));
    EXPECT_TRUE(kwatrix.Matches("kwatrix_energy", "abc"));
    EXPECT_TRUE(Stored().Matches("operator", "Op-PW"));
    EXPECT_EQ(PcLevelFor(Stored(), "abc", false), 1);
    const Result list = Tool({"list"}, "", false);
    EXPECT_NE(list.out.find("kwatrix_energy set\n"), std::string::npos) << list.out;
    EXPECT_EQ(Tool({"set", "kwatrix"}, "x\n", false).code, 2); // no such name
}

// A write the system refuses is told in the system's words and keeps the previous
// file: under a file-size limit (as on a full disk), and without the folder.
TEST_F(PasswordsTool, AFailedWriteSaysWhyAndKeepsThePreviousFile) {
    ASSERT_EQ(Tool({"set", "guest"}, "Guest-PW\n", false).code, 0);
    std::string before;
    ASSERT_TRUE(ReadTextFile(LevelsFile(), before));
    const Result limited = Tool({"set", "operator"}, "Op-PW\n", false, "trap '' XFSZ; ulimit -f 0");
    EXPECT_EQ(limited.code, 1) << limited.out;
    EXPECT_NE(limited.out.find("celmora-passwords: cannot write " + LevelsFile() + ": File too large\n"),
              std::string::npos)
        << limited.out;
    EXPECT_EQ(limited.out.find("does the folder exist"), std::string::npos) << limited.out;
    std::string after;
    ASSERT_TRUE(ReadTextFile(LevelsFile(), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "TQ8"), {}), 1)
        << "a temporary was left";

    std::filesystem::remove_all(home / "TQ8");
    const Result noFolder = Tool({"set", "guest"}, "Guest-PW\n", false);
    EXPECT_EQ(noFolder.code, 1) << noFolder.out;
    EXPECT_NE(
        noFolder.out.find("celmora-passwords: cannot open " + LevelsFile() + ": No such file or directory\n"),
        std::string::npos)
        << noFolder.out;
}

} // namespace
