#pragma once
// Starting other programs (text viewer, spreadsheet, editor, emulator, converter)
// from an argument vector: never through a shell, so no argument is ever parsed
// as a command line.

#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessOptions {
    bool wait = false; // wait for the program to end and report its exit code
    // A program shown to the user: a session of its own, without the caller's
    // terminal (standard input, output and errors on /dev/null), so that it can
    // neither read from nor write to the terminal that started this run.
    bool detached = false;
};

struct ProcessResult {
    bool started = false;
    pid_t pid = -1;
    int exitCode = -1; // when waited: the exit status, or 128 + signal number
    std::string error; // why it did not start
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
// second request starts nothing and reports the running viewer.
ProcessResult OpenTextViewer(const std::string& path);

// Opens a file with the desktop's program for its kind (xdg-open: a CSV file in
// the spreadsheet program), detached and at most once at a time, as above.
ProcessResult OpenWithDesktopProgram(const std::string& path);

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
