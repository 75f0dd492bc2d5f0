#pragma once
// The programs as a person starts them, for the end-to-end tests: a child process
// with its own environment and current folder, its output (standard output and
// error together) read from a pipe; and tq8sim serving on free ports.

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
#include <string>
#include <vector>

#include "platform/io/TextFile.h"
#include "tests/platform/io/TestSupport.h"

extern char** environ;

class Program {
public:
    using Clock = std::chrono::steady_clock;

    // env: variables to set, or (nullopt) to remove from this process's environment.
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
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Reads what the program wrote, waiting at most timeoutMs (scaled) for something new.
    const std::string& Output(int timeoutMs = 0) {
        timeoutMs = ScaledMs(timeoutMs);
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
    // The exit code, once the program ended within timeoutMs (scaled); -1 otherwise.
    int Wait(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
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
    // Waits at most timeoutMs (scaled) for the output to match; the text of the group, or nothing.
    std::optional<std::string> WaitForOutput(const std::regex& pattern, int timeoutMs, int group = 0) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
        std::smatch match;
        while (!std::regex_search(Output(50), match, pattern))
            if (Clock::now() >= deadline || pid_ <= 0) return std::nullopt;
        return match[group].str();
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

// All a windowed program may say when its display does not open: one line of
// its own, naming the display (no toolkit's message, no sanitizer's report).
inline std::regex OneLineRefusal(const std::string& program, const std::string& display) {
    const std::string quoted = std::regex_replace(display, std::regex("[.]"), "\\.");
    return std::regex(program + ": [^\n]*\"" + quoted + "\"[^\n]*\n");
}

// A Helvane folder as a person's first start finds it: the TQ8 folder's marker
// and the example project's own name the example project.
inline void MakeExampleHome(const std::filesystem::path& home) {
    std::filesystem::create_directories(home / "TQ8");
    std::filesystem::create_directories(home / "Projects/Example");
    WriteTextFile(home / "TQ8/project.TQ8", "C:\\Helvane\\Projects\\Example\\\n");
    WriteTextFile(home / "Projects/Example/project.TQ8", "C:\\Helvane\\Projects\\Example\\\n");
}

// tq8sim on the emulator link of a free port, tracing the frames it receives; its
// port once it listens, or nothing.
inline std::optional<std::string> StartEmulatorSim(Program& sim) {
    return sim.WaitForOutput(std::regex("emulator 127\\.0\\.0\\.1:(\\d+)"), 10000, 1);
}
inline std::vector<std::string> EmulatorSimArgs(const std::string& path) {
    return {path, "--emulator-port", "0", "--no-http", "--log-frames"};
}

// No real serial port is ever touched: COM1..COM10 name paths that do not exist.
inline std::map<std::string, std::optional<std::string>> CelmoraEnvironment(const std::string& home) {
    std::map<std::string, std::optional<std::string>> env{{"HELVANE_HOME", home}};
    for (int n = 1; n <= 10; ++n)
        env["CELMORA_COM" + std::to_string(n)] = "/nonexistent/celmora-test-port";
    return env;
}
