#pragma once
// Kwatrix's one serial port, "COM1".."COM9" through the platform's COMn mapping
// ($CELMORA_COMn, else /dev/ttyS<n-1>). Tests put a simulated line behind it
// through the factory, as Celmora's link does.

#include <functional>
#include <memory>
#include <string>

class SerialPort;

namespace kwatrix {

// Opens (1) or closes (0) the serial port; 0 done, 6 otherwise. Opening an open
// port, closing a closed one and any name but "COM1".."COM9" give 6 and change
// nothing. A third argument is passed as 0 and ignored.
int OpenCommPort(const std::string& portName, int open, int ignored = 0);

// The open port, or nullptr.
SerialPort* CommPortHandle();

// Where OpenCommPort gets its ports from: the termios port by default. An empty
// factory restores it. Returns the previous factory.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
SerialPortFactory SetSerialPortFactory(SerialPortFactory factory);

// Drops the port, open or not, without closing it first (tests' reset).
void ForgetCommPort();

} // namespace kwatrix
