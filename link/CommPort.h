#pragma once
// The one serial port of the program and the link state around it.

#include <functional>
#include <memory>
#include <string>

class SerialPort;

// Opens (1) or closes (0) the serial port; nothing on IP and emulator links.
// Returns 0 or 6. Always called with g_portName.
int OpenCommPort(const std::string& portName, int open);
// Some callers pass a third argument that the routine ignores.
inline int OpenCommPort(const std::string& portName, int open, int /*ignored*/) {
    return OpenCommPort(portName, open);
}

// Where OpenCommPort gets its port from: the termios port by default; tests put a
// pseudo-terminal or a simulated line behind it. An empty factory restores the
// default. Returns the previous factory.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
SerialPortFactory SetSerialPortFactory(SerialPortFactory factory);

// The open port (the program's g_commHandle), or nullptr.
SerialPort* CommPortHandle();

// Drops the port without logging; part of ResetLinkStateForTest.
void ResetCommPortForTest();
