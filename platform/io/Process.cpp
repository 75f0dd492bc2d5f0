/*
 * Starts other programs with posix_spawnp and follows each child to its end. Children are started
 * in Spawn alone, and its callers must have WaitForExit run for the pid, directly or in a detached
 * thread, or the ended child stays a zombie. Viewers go through ShowFile, which keeps a table of
 * files and pids under a mutex. TextViewerCommand only decides on a command; OpenTextViewer fills
 * in its choice from the environment and PATH, then hands the result to ShowFile.
 */
#include "platform/io/Process.h"

#include "platform/io/Posix.h"
#include "platform/io/TextFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Blocks until the child ends and reaps it, so it may run only once per pid. A child killed by
// SIGKILL (9) gives 137; -1 means that the status could not be had.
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
        // Ignored signals stay ignored across an exec, so these three are set back to their
        // defaults by name.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        // The mask and the default set count for nothing unless their flags are set too.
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
        // With no actions listed, the child inherits the parent's three streams.
        if (!detached) return;
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ~SpawnStreams() { posix_spawn_file_actions_destroy(&actions); }
};

bool Executable(const std::string& path) {
    struct stat info {};
    // Folders can pass the X_OK check as well, hence the test for a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::atomic<bool> g_windowedRun{false};

// The files shown now, each with its viewer's process, so that none is shown twice
// at once. Never destroyed: a viewer's reaper may end after the program's statics.
struct ShownFiles {
    std::mutex mutex;
    std::map<std::string, pid_t> viewers;
};
ShownFiles& Shown() {
    static ShownFiles* const shown = new ShownFiles;
    return *shown;
}

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    // Splits at white space only, so quotes have no meaning here: "vi -R" gives two words, and
    // nullptr gives none.
    std::istringstream stream{std::string(text ? text : "")};
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Starts argv without waiting for it. Actions given by the caller replace the standard stream
// set-up altogether; detached then still decides about the session.
ProcessResult Spawn(const std::vector<std::string>& argv, bool detached,
                    const posix_spawn_file_actions_t* actions = nullptr) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "no program to start";
        return result;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which must stay unchanged until posix_spawnp returns. It
    // does not write to them, so the const_cast is sound.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    SpawnAttributes attributes(detached);
    SpawnStreams streams(detached);
    pid_t pid = -1;
    // glibc reports a failed exec through the result, not through the child's exit.
    const int err = ::posix_spawnp(&pid, args[0], actions ? actions : &streams.actions, &attributes.attr,
                                   args.data(), environ);
    if (err != 0) {
        result.error = posix::ErrorText("cannot start " + argv[0], err);
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

// Gives one file one key however its path is written: "a/../b.txt" and "b.txt" agree. The work is
// done on the text alone, so a symbolic link and its target have different keys.
std::string ShownFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// Whether a child has not ended yet; one that ended and is not reaped yet has.
// Its reaper is left to collect it.
bool StillRunning(pid_t pid) {
    // With WNOHANG the call succeeds and leaves si_pid at 0 while the child runs. WNOWAIT keeps
    // the exit status for the reaper. A child already reaped makes the call fail, which counts as
    // ended.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == 0;
}

// How a program showing a file ended, for a caller that waits a moment for it.
struct ShowEnd {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<int> code;
};

// Starts the program showing path, unless a program started here still shows it;
// a program it starts is given up to settleMs to end.
ProcessResult ShowFile(const std::vector<std::string>& argv, const std::string& path, int settleMs = 0) {
    const std::string key = ShownFileKey(path);
    ShownFiles& shown = Shown();
    // Shared with the reaper thread, because this call may stop waiting and return long before the
    // program ends.
    const auto end = std::make_shared<ShowEnd>();
    ProcessResult result;
    {
        // Held from the look-up until the new pid is in the table, so two requests for one file
        // cannot both start a viewer. The reaper needs the same mutex and so cannot look for its
        // entry before it is there.
        const std::lock_guard<std::mutex> lock(shown.mutex);
        if (const auto viewer = shown.viewers.find(key);
            viewer != shown.viewers.end() && StillRunning(viewer->second)) {
            // The viewer already running is reported with exitCode still -1, and no settling time
            // is spent on it.
            result.started = true;
            result.pid = viewer->second;
            return result;
        }
        result = Spawn(argv, true);
        if (!result.started) return result;
        shown.viewers[key] = result.pid;
        std::thread([pid = result.pid, key, &shown, end] {
            const int code = WaitForExit(pid);
            {
                const std::lock_guard<std::mutex> ended(shown.mutex);
                // A later viewer of the same file may have taken its place already.
                if (const auto viewer = shown.viewers.find(key);
                    viewer != shown.viewers.end() && viewer->second == pid)
                    shown.viewers.erase(viewer);
            }
            // The table entry is removed before the end is announced, so a caller woken by this
            // finds the file no longer shown, unless another viewer has been started since.
            const std::lock_guard<std::mutex> noted(end->mutex);
            end->code = code;
            end->ended.notify_all();
        }).detach();
    }
    if (settleMs <= 0) return result;
    std::unique_lock<std::mutex> wait(end->mutex);
    // The condition is tested before waiting as well, so a program that ended before this point is
    // not missed. When the time runs out, exitCode stays -1.
    if (end->ended.wait_for(wait, std::chrono::milliseconds(settleMs), [&end] { return end->code.has_value(); })) {
        result.exitCode = *end->code;
        if (result.exitCode != 0)
            result.error = argv[0] + " ended with exit status " + std::to_string(result.exitCode);
    }
    return result;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folders of the desktop entries, in the order of preference.
std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The user's own folder comes before the system ones, so a user's entry hides a system entry
    // of the same name.
    if (dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/applications");
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share/applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream dirs{std::string(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share")};
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty()) folders.push_back(dir + "/applications");
    return folders;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string TerminalProgram() {
    for (const char* terminal : {"xterm", "x-terminal-emulator"})
        if (ProgramOnPath(terminal)) return terminal;
    return {};
}

} // namespace

// Both branches reap the child: a waited one here, any other in a thread that holds only the pid
// and outlives this call.
ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result = Spawn(argv, options.detached);
    if (!result.started) return result;
    const pid_t pid = result.pid;
    if (options.wait) {
        result.exitCode = WaitForExit(pid);
    } else {
        std::thread([pid] { WaitForExit(pid); }).detach();
    }
    return result;
}

void SetWindowedRun(bool windowed) {
    g_windowedRun = windowed;
}

bool WindowedRun() {
    return g_windowedRun;
}

// Builds the command without looking at the environment. In a windowed run with no $VISUAL,
// $EDITOR "vi -R" and the terminal xterm, "/a/b.txt" gives: xterm -T b.txt -e vi -R /a/b.txt.
std::vector<std::string> TextViewerCommand(const std::string& path, const TextViewerChoice& choice) {
    std::vector<std::string> argv;
    std::vector<std::string> editor = Words(choice.visual);
    // A $VISUAL of blanks alone has no words and so falls through to $EDITOR.
    const bool visualGiven = !editor.empty();
    if (!visualGiven) editor = Words(choice.editor);
    // Outside a windowed run $VISUAL is taken as a program with windows of its own.
    if (visualGiven && !choice.windowed) {
        argv = editor;
    } else if (!editor.empty() && !choice.terminal.empty()) {
        // The terminal program leads its own window; both -T and -e are the
        // options every x-terminal-emulator takes.
        argv = {choice.terminal, "-T", FileName(path), "-e"};
        argv.insert(argv.end(), editor.begin(), editor.end());
    } else if (choice.windowed && choice.setUpViewer) {
        // Also reached when an editor is set but there is no terminal program to run it in; the
        // editor is then passed over.
        argv = {kSetUpTextViewer};
    } else {
        argv = {"xdg-open"};
    }
    // Added last and whole, so blanks in the path do not split it.
    argv.push_back(path);
    return argv;
}

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return false;
    std::istringstream folders{std::string(path)};
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH stands for the current folder.
        if (folder.empty()) folder = ".";
        if (Executable(folder + "/" + name)) return true;
    }
    return false;
}

bool ProgramExists(const std::string& program) {
    return program.find('/') == std::string::npos ? ProgramOnPath(program) : Executable(program);
}

bool ShowingFile(const std::string& path) {
    ShownFiles& shown = Shown();
    const std::lock_guard<std::mutex> lock(shown.mutex);
    const auto viewer = shown.viewers.find(ShownFileKey(path));
    // An entry can outlast its viewer until the reaper takes the mutex, so finding it is not
    // enough.
    return viewer != shown.viewers.end() && StillRunning(viewer->second);
}

std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv, int timeoutMs,
                                         std::size_t largest) {
    int out[2];
    // O_CLOEXEC keeps both ends out of other children; the copy made by adddup2 is open in this
    // one. The parent has to close its own write end after the spawn, or read would never report
    // the end of the output.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const ProcessResult started = Spawn(argv, true, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!started.started) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    bool whole = true;
    // One deadline for the whole output: a program that keeps writing a little does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        // With no time left this gives 0, the same as a time-out of poll.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            whole = false; // too slow: it is stopped
            ::kill(started.pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // 0 means that every write end is closed, which is how the output normally ends.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Tested after appending, so text can exceed the limit by one buffer at most before the
        // program is stopped.
        if (text.size() > largest) {
            whole = false;
            ::kill(started.pid, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    // Needed after a kill too, or the child would stay a zombie. Partial output is dropped, and so
    // is complete output with an exit code other than 0.
    const int code = WaitForExit(started.pid);
    if (!whole || code != 0) return std::nullopt;
    return text;
}

bool DesktopEntryRunsInTerminal(const std::string& entry) {
    std::istringstream lines(entry);
    bool inEntry = false;
    for (std::string line; std::getline(lines, line);) {
        // getline cuts at "\n" only, so a file with Windows line ends leaves a "\r" that would
        // spoil the comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each group header switches the state, so a "Terminal=" line in another group, such as a
        // desktop action, is not looked at.
        if (line.starts_with("["))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with("Terminal="))
            return line.substr(9) == "true";
    }
    return false;
}

bool DesktopProgramRunsInTerminal(const std::string& path) {
    // Asks twice: the first answer is a type such as "text/plain", the second the file name of the
    // desktop entry that handles it.
    const std::optional<std::string> type = ProgramOutput({"xdg-mime", "query", "filetype", path});
    if (!type || FirstLine(*type).empty()) return false;
    const std::optional<std::string> program = ProgramOutput({"xdg-mime", "query", "default", FirstLine(*type)});
    if (!program) return false;
    const std::string entry = FirstLine(*program);
    // The name is appended to each folder below, so one holding a "/" is refused.
    if (entry.empty() || entry.find('/') != std::string::npos) return false;
    for (const std::string& folder : ApplicationFolders()) {
        std::string text;
        // The first entry that can be read decides, even if it has no "Terminal=" line.
        if (ReadTextFile(folder + "/" + entry, text, 1 << 20)) return DesktopEntryRunsInTerminal(text);
    }
    return false;
}

ProcessResult OpenWithDesktop(const std::string& path, int settleMs) {
    return ShowFile({"xdg-open", path}, path, settleMs);
}

ProcessResult OpenTextViewer(const std::string& path, int settleMs) {
    TextViewerChoice choice;
    choice.visual = std::getenv("VISUAL");
    choice.editor = std::getenv("EDITOR");
    choice.windowed = WindowedRun();
    // A windowed run takes xterm before x-terminal-emulator; any other run takes only
    // x-terminal-emulator. Empty means that there is none, which rules out the terminal branch of
    // TextViewerCommand.
    choice.terminal = choice.windowed ? TerminalProgram()
                                      : (ProgramOnPath("x-terminal-emulator") ? "x-terminal-emulator" : "");
    choice.setUpViewer = choice.windowed && ProgramOnPath(kSetUpTextViewer);
    const std::vector<std::string> argv = TextViewerCommand(path, choice);
    // The other viewers either start or say why; the opener may start and find nothing.
    return ShowFile(argv, path, argv.front() == "xdg-open" ? settleMs : 0);
}
