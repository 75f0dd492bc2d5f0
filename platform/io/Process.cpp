#include "platform/io/Process.h"

#include "platform/io/Posix.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Options for a clean child: no signals blocked or ignored because the parent
// had them so; a detached one in a session of its own, without a terminal.
struct SpawnAttributes {
    posix_spawnattr_t attr;
    explicit SpawnAttributes(bool ownSession) {
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        const int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | (ownSession ? POSIX_SPAWN_SETSID : 0);
        posix_spawnattr_setflags(&attr, static_cast<short>(flags));
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

// A detached child's standard streams, all on /dev/null.
struct SpawnStreams {
    posix_spawn_file_actions_t actions;
    explicit SpawnStreams(bool detached) {
        posix_spawn_file_actions_init(&actions);
        if (!detached) return;
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ~SpawnStreams() { posix_spawn_file_actions_destroy(&actions); }
};

bool Executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text ? text : "")};
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

} // namespace

ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "no program to start";
        return result;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    SpawnAttributes attributes(options.detached);
    SpawnStreams streams(options.detached);
    pid_t pid = -1;
    // glibc reports a failed exec through the result, not through the child's exit.
    const int err = ::posix_spawnp(&pid, args[0], &streams.actions, &attributes.attr, args.data(), environ);
    if (err != 0) {
        result.error = posix::ErrorText("cannot start " + argv[0], err);
        return result;
    }
    result.started = true;
    result.pid = pid;
    if (options.wait) {
        result.exitCode = WaitForExit(pid);
    } else {
        std::thread([pid] { WaitForExit(pid); }).detach();
    }
    return result;
}

std::vector<std::string> TextViewerCommand(const std::string& path, const char* visual, const char* editor,
                                           bool terminalAvailable) {
    std::vector<std::string> argv = Words(visual);
    if (argv.empty() && terminalAvailable) {
        const std::vector<std::string> editorWords = Words(editor);
        if (!editorWords.empty()) {
            argv = {"x-terminal-emulator", "-e"};
            argv.insert(argv.end(), editorWords.begin(), editorWords.end());
        }
    }
    if (argv.empty()) argv = {"xdg-open"};
    argv.push_back(path);
    return argv;
}

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return false;
    std::istringstream folders{std::string(path)};
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) folder = ".";
        if (Executable(folder + "/" + name)) return true;
    }
    return false;
}

bool ProgramExists(const std::string& program) {
    return program.find('/') == std::string::npos ? ProgramOnPath(program) : Executable(program);
}

ProcessResult OpenWithDesktop(const std::string& path) {
    return StartProcess({"xdg-open", path}, {.detached = true});
}

ProcessResult OpenTextViewer(const std::string& path) {
    return StartProcess(TextViewerCommand(path, std::getenv("VISUAL"), std::getenv("EDITOR"),
                                          ProgramOnPath("x-terminal-emulator")));
}
