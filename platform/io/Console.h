#pragma once
// Console texts of the command-line runs. They go to standard output unless a
// front end or a test installs a sink that records them.

#include <functional>
#include <string>

using ConsoleSink = std::function<void(const std::string&)>;

void ConsoleWrite(const std::string& text);
// Installs a sink (an empty one restores standard output); returns the previous sink.
ConsoleSink SetConsoleSink(ConsoleSink sink);
