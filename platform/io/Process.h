#pragma once
// Starting other programs (text viewer, spreadsheet, editor, emulator, converter)
// from an argument vector: never through a shell, so no argument is ever parsed
// as a command line.

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessOptions {
    bool wait = false; // wait for the program to end and report its exit code
    // The program gets no terminal: a session of its own and its standard
    // streams on /dev/null, so it can neither read from nor draw on the terminal
    // that started this program (one that needs a terminal opens its own window,
    // as xdg-open does for a terminal application).
    bool detached = false;
};

struct ProcessResult {
    bool started = false;
    pid_t pid = -1;
    int exitCode = -1; // when waited: the exit status, or 128 + signal number
    std::string error; // why it did not start, or why it ended badly
};

// argv[0] is looked up on PATH unless it holds a "/". A program that cannot be
// started (missing, not executable) gives started false and an error text.
// Unwaited programs are reaped in the background when they end.
ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A run that shows windows (set once its windowed front end starts) lends its
// terminal to nobody: a terminal program it shows gets a terminal window of its own.
void SetWindowedRun(bool windowed);
bool WindowedRun();

// Shows a text file to the user, as Notepad did, in a program detached from the
// caller's terminal. In a windowed run: $VISUAL, else $EDITOR, inside a terminal
// window of its own (xterm, else x-terminal-emulator); without a terminal
// program, the set-up's viewer (l3afpad), else xdg-open. Otherwise: $VISUAL,
// else $EDITOR inside a terminal emulator, else xdg-open. The path is always one
// argument. One file is never shown twice at once: while its viewer runs, a
// second request starts nothing and reports the running viewer. Where the viewer
// is the desktop's opener, it is given settleMs to end, as OpenWithDesktop's is.
ProcessResult OpenTextViewer(const std::string& path, int settleMs = 0);
// Whether a program started by OpenTextViewer or OpenWithDesktop still shows the file.
bool ShowingFile(const std::string& path);

// What the text viewer is chosen from. VISUAL and EDITOR may carry options,
// split at blanks (nullptr or blank: unset).
struct TextViewerChoice {
    const char* visual = nullptr;
    const char* editor = nullptr;
    bool windowed = false;
    std::string terminal;     // the terminal program on PATH ("xterm", "x-terminal-emulator"), or ""
    bool setUpViewer = false; // the set-up's graphical viewer is on PATH
};
inline constexpr const char* kSetUpTextViewer = "l3afpad";

// The command OpenTextViewer runs for that choice.
std::vector<std::string> TextViewerCommand(const std::string& path, const TextViewerChoice& choice);

// True when name (no "/") is an executable file in a folder of PATH.
bool ProgramOnPath(const std::string& name);
// True when the program can be started: a name on PATH, or a path (holding a
// "/") to an executable file.
bool ProgramExists(const std::string& program);

// Runs a program to its end, detached, and gives what it wrote on its standard
// output: nothing when it did not start, did not end with 0 within timeoutMs (it
// is then stopped) or wrote more than `largest` bytes.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv, int timeoutMs = 5000,
                                         std::size_t largest = 65536);

// Whether a desktop entry's text says that its program runs inside a terminal
// ("Terminal=true" in its [Desktop Entry] group).
bool DesktopEntryRunsInTerminal(const std::string& entry);
// Whether the desktop's program for the file (xdg-mime's default for its type,
// from the desktop entries of the XDG data folders) runs inside a terminal, which
// xdg-open would start in a bare terminal window. False when that is not known.
bool DesktopProgramRunsInTerminal(const std::string& path);

// Opens a file with the desktop's program for its type (xdg-open), detached and,
// like the text viewer, not twice at once. The opener may start and then find no
// program for the file, which it tells by its exit status alone: it is given up to
// settleMs to end. One that ends so gives its status in exitCode, and an error
// text when that is not 0; one still running then is taken as showing the file
// (exitCode -1), as generic openers run the program they found to its end.
ProcessResult OpenWithDesktop(const std::string& path, int settleMs = 0);
// How long a caller that acts on the opener's failure gives it to end.
inline constexpr int kDesktopOpenerSettleMs = 4000;
// Whether an opened file's program started and did not end badly within its settle time.
inline bool OpenedTheFile(const ProcessResult& result) {
    return result.started && result.exitCode <= 0;
}
