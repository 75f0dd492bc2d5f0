#pragma once
// Where the benches' simulated controller runs.

#include <sched.h>
#include <unistd.h>

#include "bench/BenchLoad.h"
#include "sim/SimServer.h"

// The simulated controller on processors of its own. A controller on a real line
// (and the emulator, a program of its own) does not wait for the PC's processors:
// when the bench runs on some of the machine's processors (taskset), a server
// started here runs on the others, so that the bench's busy threads load the
// program alone. `--controller beside` (ControllerBeside) keeps it beside the
// bench, sharing its processors and their load.
inline void StartController(SimServer& server, const TransportOptions& options) {
    cpu_set_t bench;
    CPU_ZERO(&bench);
    cpu_set_t others;
    CPU_ZERO(&others);
    if (!ControllerBeside() && ::sched_getaffinity(0, sizeof bench, &bench) == 0) {
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (int cpu = 0; cpu < online && cpu < CPU_SETSIZE; ++cpu)
            if (!CPU_ISSET(cpu, &bench)) CPU_SET(cpu, &others);
    }
    // The server's threads take the processors of the thread that starts them.
    struct Apart {
        cpu_set_t bench;
        bool moved;
        ~Apart() {
            if (moved) ::sched_setaffinity(0, sizeof bench, &bench);
        }
    } apart{bench, CPU_COUNT(&others) > 0 && ::sched_setaffinity(0, sizeof others, &others) == 0};
    server.Start(options);
}
