#pragma once
// Command line of tq8sim.

#include <string>
#include <vector>

#include "sim/SimServer.h"

struct SimOptions {
    ControllerConfig controller;
    TransportOptions transports;
    bool logFrames = false; // print each frame as it arrives
    bool help = false;
};

// Strict: an unknown option, a missing value or a bad number fills error and returns
// false (the command then exits with code 2).
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

const char* SimUsage();
