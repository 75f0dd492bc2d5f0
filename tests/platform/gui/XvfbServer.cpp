/*
 * Runs a private virtual X server for the tests, with a window manager on it where the environment
 * names one. Start spawns Xvfb, reads from a pipe the display number it picked, and only then
 * launches the manager, which needs that display. The process ids kept along the way are what the
 * destructor stops and what pausing signals, so a start that fails halfway still leaves nothing
 * running behind the object. Failures come back as false with the reason in error_.
 */
#include "tests/platform/gui/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/io/Process.h"
#include "tests/platform/io/TestSupport.h"

extern char** environ;

namespace {

// Asks a process to end, and makes it after a second.
void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    // 100 polls of 10 ms make up the second of grace.
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        ::usleep(10000);
    // Once the loop has reaped the process, this call returns -1, not 0, so no signal goes to a
    // pid that is gone. A manager still paused keeps SIGTERM pending and ends here by SIGKILL.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

} // namespace

// The window manager first: it is a client of the server.
XvfbServer::~XvfbServer() {
    if (managerPid_ > 0) Stop(managerPid_);
    if (pid_ > 0) Stop(pid_);
}

bool XvfbServer::PauseWindowManager(bool paused) {
    // The pid check matters: kill with 0 or -1 would signal a whole group of processes.
    return managerPid_ > 0 && !windowManager_.empty() && ::kill(managerPid_, paused ? SIGSTOP : SIGCONT) == 0;
}

bool XvfbServer::Start(int timeoutMs) {
    if (!ProgramOnPath("Xvfb")) {
        error_ = "Xvfb is not installed";
        missing_ = true;
        return false;
    }
    int fds[2];
    // Close-on-exec keeps both ends out of the spawned programs; the server gets only the copy
    // made at kChildFd.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The server writes its display number to the descriptor it is given.
    constexpr int kChildFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(kChildFd),
                                     "-screen",   "0",          "1366x768x24",
                                     "-nolisten", "tcp",        "-noreset"};
    // These pointers borrow from args, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (rc != 0) {
        pid_ = -1;
        ::close(fds[0]);
        error_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    std::string number;
    timeoutMs = ScaledMs(timeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The number may arrive in pieces, such as "1" and then "02\n"; only the newline proves it
    // complete.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        // A negative timeout would make poll wait forever, hence the check before it.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // The parent's write end is closed by now, so a server that dies early gives end of file
        // here instead of using up the timeout.
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        // pid_ stays set, so the destructor still stops the silent server.
        error_ = "Xvfb did not report a display within " + std::to_string(timeoutMs) + " ms";
        return false;
    }
    number.pop_back();
    display_ = ":" + number;
    const char* manager = std::getenv("CELMORA_TEST_WINDOW_MANAGER");
    return !manager || !*manager || StartWindowManager(manager, timeoutMs); // scaled already
}

// Openbox runs its start-up command once it manages the screen: a file it
// creates says so.
bool XvfbServer::StartWindowManager(const std::string& name, int timeoutMs) {
    timeoutMs = ScaledMs(timeoutMs);
    if (name != "openbox") {
        error_ = "unknown window manager " + name + " (openbox is known)";
        return false;
    }
    if (!ProgramOnPath("openbox") || !ProgramOnPath("touch")) {
        error_ = "openbox is not installed";
        missing_ = true;
        return false;
    }
    char folder[] = "/tmp/celmora-wm-XXXXXX";
    if (!::mkdtemp(folder)) {
        error_ = std::string("mkdtemp: ") + std::strerror(errno);
        return false;
    }
    const std::string ready = std::string(folder) + "/ready";
    std::vector<std::string> args = {"openbox", "--sm-disable", "--startup", "touch " + ready};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    // The copy leaves out any inherited DISPLAY, so the manager sees just the one added below.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) variables.emplace_back(*e);
    variables.push_back("DISPLAY=" + display_);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawnp(&managerPid_, "openbox", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        managerPid_ = -1;
        error_ = std::string("cannot start openbox: ") + std::strerror(rc);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::access(ready.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        ::usleep(10000);
    // The loop ends on the file or on the deadline; this look tells which.
    const bool started = ::access(ready.c_str(), F_OK) == 0;
    ::unlink(ready.c_str());
    ::rmdir(folder);
    if (!started) error_ = "openbox did not start within " + std::to_string(timeoutMs) + " ms";
    // After a timeout the name stays empty, so pausing is refused, while managerPid_ still lets
    // the destructor stop the process.
    windowManager_ = started ? name : std::string();
    return started;
}
