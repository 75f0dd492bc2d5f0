#pragma once
// The one serial port of the program and the link state around it.

#include <string>

// Opens (1) or closes (0) the serial port; nothing on IP and emulator links.
// Returns 0 or 6. Always called with g_portName.
int OpenCommPort(const std::string& portName, int open);
