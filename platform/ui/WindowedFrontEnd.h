#pragma once
// The windowed front end (platform/gui, on wxWidgets) as a module of its own,
// kWindowedModule beside the program, that only a run which opens windows
// loads: a command-line run maps none of the toolkit's libraries.
//
//   int main(int argc, char** argv) {
//       if (!DisplayAvailable()) { ...say that windows need a display...; return 1; }
//       return RunWindowed(argc, argv, [] { CMainDlg dialog; dialog.DoModal(); return 0; });
//   }
//
// The module takes the dialog model from the program, which exports its
// symbols and carries the whole platform library (see shell/CMakeLists.txt).

#include <functional>
#include <string>

inline constexpr const char* kWindowedModule = "wx-front-end.so";

// Whether windows can be opened: DISPLAY (X11) or WAYLAND_DISPLAY names a
// display server that accepts a connection.
bool DisplayAvailable();

// The module loaded from the program's folder, and body run in its windowed
// session; returns what body returns. Throws std::runtime_error when the module
// cannot be loaded or the toolkit cannot start.
int RunWindowed(int argc, char** argv, const std::function<int()>& body);

// The path the module is loaded from: the folder of the running program.
std::string WindowedModulePath();

// The module's one entry point, looked up by this name.
extern "C" int RunWindowedFrontEnd(int argc, char** argv, const std::function<int()>& body);
