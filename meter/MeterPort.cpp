#include "meter/MeterPort.h"

#include "meter/KwatrixState.h"
#include "platform/io/SerialPort.h"

namespace kwatrix {

namespace {

SerialPortFactory g_portFactory;
std::unique_ptr<SerialPort> g_port;

constexpr int kPortCount = 9;

// 1..9 for "COM1".."COM9", else 0.
int PortNumber(const std::string& name) {
    for (int n = 1; n <= kPortCount; ++n)
        if (name == "COM" + std::to_string(n)) return n;
    return 0;
}

int Open(const std::string& portName) {
    if (g_CommDeviceOpen) return 6;
    const int n = PortNumber(portName);
    const auto path = n != 0 ? ComPortPath(n) : std::nullopt;
    if (!path) return 6;
    auto port = g_portFactory ? g_portFactory() : std::make_unique<TermiosSerialPort>();
    // The open sets 9600 8N1 raw with DTR and RTS on; the Windows event, queue
    // and time-out steps have no counterpart here.
    if (!port->Open(*path)) return 6;
    port->Purge();
    g_inLongLine = false; // no line goes on across an open
    g_port = std::move(port);
    g_CommDeviceOpen = 1;
    return 0;
}

int Close() {
    if (!g_CommDeviceOpen || !g_port || !g_port->Close()) return 6;
    g_port.reset();
    g_CommDeviceOpen = 0;
    g_inLongLine = false;
    return 0;
}

} // namespace

int OpenCommPort(const std::string& portName, int open, int /*ignored*/) {
    if (open == 1) return Open(portName);
    if (open == 0) return Close();
    return 6;
}

SerialPort* CommPortHandle() {
    return g_CommDeviceOpen ? g_port.get() : nullptr;
}

SerialPortFactory SetSerialPortFactory(SerialPortFactory factory) {
    SerialPortFactory previous = std::move(g_portFactory);
    g_portFactory = std::move(factory);
    return previous;
}

void ForgetCommPort() {
    g_port.reset();
    g_CommDeviceOpen = 0;
}

} // namespace kwatrix
