/*
 * Sends each text to the installed sink or, when there is none, to standard output, flushed at
 * once; one mutex guards the writes and the exchange of the sink.
 */
#include "platform/io/Console.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_consoleMutex;
ConsoleSink g_consoleSink;
} // namespace

void ConsoleWrite(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_consoleMutex);
    if (g_consoleSink) {
        // The sink runs with the mutex held, so it must not call ConsoleWrite or SetConsoleSink
        // itself.
        g_consoleSink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

ConsoleSink SetConsoleSink(ConsoleSink sink) {
    std::lock_guard<std::mutex> lock(g_consoleMutex);
    ConsoleSink previous = std::move(g_consoleSink);
    g_consoleSink = std::move(sink);
    return previous;
}
