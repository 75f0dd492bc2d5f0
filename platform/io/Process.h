#pragma once
// Starting other programs (text viewer, spreadsheet, editor, emulator, converter)
// from an argument vector: never through a shell, so no argument is ever parsed
// as a command line.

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
    std::string error; // why it did not start
};

// argv[0] is looked up on PATH unless it holds a "/". A program that cannot be
// started (missing, not executable) gives started false and an error text.
// Unwaited programs are reaped in the background when they end.
ProcessResult StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Shows a text file to the user, as Notepad did: $VISUAL, else $EDITOR inside a
// terminal emulator (x-terminal-emulator -e), else xdg-open. The path is always
// one argument.
ProcessResult OpenTextViewer(const std::string& path);

// The command OpenTextViewer runs for the given environment values (nullptr or
// empty: unset). VISUAL and EDITOR may carry options, split at blanks.
std::vector<std::string> TextViewerCommand(const std::string& path, const char* visual, const char* editor,
                                           bool terminalAvailable);

// True when name (no "/") is an executable file in a folder of PATH.
bool ProgramOnPath(const std::string& name);
// True when the program can be started: a name on PATH, or a path (holding a
// "/") to an executable file.
bool ProgramExists(const std::string& program);

// Opens a file with the desktop's program for its type (xdg-open), detached. The
// opener starts or not; what it then finds for the file is the desktop's affair.
ProcessResult OpenWithDesktop(const std::string& path);
