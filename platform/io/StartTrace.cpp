/*
 * Appends one line per start step to the file the environment names, stamped with the process id
 * and the process's age. The age is the time since boot less the kernel's record of when the
 * process started.
 */
#include "platform/io/StartTrace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

const char* TraceFile() {
    // Looked up on the first call and kept, so later changes to the variable have no effect.
    static const char* file = [] {
        const char* named = std::getenv("CELMORA_START_TRACE");
        return named && *named ? named : nullptr;
    }();
    return file;
}

// Seconds since the kernel started this process (its start time counts from boot).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')'); // the name may hold spaces
    timespec now{};
    if (close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The text after ") " begins with field 3. Skipping fields 3 to 21 leaves field 22, the start
    // time in clock ticks: 12345 ticks at 100 a second are 123.45 s after boot.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    const double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

} // namespace

void TraceStartStep(const char* step) {
    const char* file = TraceFile();
    if (!file) return;
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "[%d] %.3f s %s\n", static_cast<int>(getpid()), SecondsSinceProcessStart(), step);
        std::fclose(out);
    }
}
