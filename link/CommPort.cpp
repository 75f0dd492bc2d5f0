/*
 * Opens and closes the serial port and keeps its handle together with the flag g_CommDeviceOpen.
 * Requests enter through OpenCommPort, which passes them to the port routine of the current link
 * policy; SerialPortOpenClose is the routine that works on the port object itself. It either
 * ignores a request or hands it to Open or Close, which log it before acting on it. These routines
 * return 0 for done or ignored and 6 for a failure.
 */
#include "link/CommPort.h"

#include <optional>

#include "link/LinkLog.h"
#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "link/LinkTransports.h"
#include "link/Status.h"
#include "platform/io/Console.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

SerialPortFactory g_portFactory;
std::unique_ptr<SerialPort> g_commHandle; // the open port; empty before an open found a port name

std::unique_ptr<SerialPort> MakePort() {
    if (g_portFactory) return g_portFactory();
    return std::make_unique<TermiosSerialPort>();
}

// The values index kLines in LogPortEvent, so a new event needs its format line at the same
// position.
enum class PortEvent { OpenIgnored, CloseIgnored, Reopen, Open, Close };

// One entry of the link log for an open or close request.
void LogPortEvent(PortEvent event, const std::string& portName) {
    static constexpr const char* kLines[] = {
        "======> COMM open ignored:  \t[g_CommDeviceOpen %s] [g_deviceOpenedAndOnLine %d]   ++ open ignored "
        "++\n",
        "======> COMM close ignored: \t[g_CommDeviceOpen %s] [g_deviceOpenedAndOnLine %d]   -- close ignored "
        "--\n",
        "======> COMM Re-open: \t[g_CommDeviceOpen %s] [g_deviceOpenedAndOnLine %d]   -- Re-open --\n",
        "======> COMM Open: ++\t[g_CommDeviceOpen %s] [g_deviceOpenedAndOnLine %d] --- O P E N ---\n",
        "======> COMM Close --: \t[g_CommDeviceOpen %s] [g_deviceOpenedAndOnLine %d]\n",
    };
    std::string entry = Format("\n\n[n2seq = %d][IP=%d]\n", n2seq.load(), gIP_sequenceIDnr.load());
    entry +=
        Format(kLines[static_cast<int>(event)], g_CommDeviceOpen ? "Yes" : "No ", g_deviceOpenedAndOnLine);
    entry += TimeLine(GetLocalTime());
    entry += Format("\tLOG v%d.%02d, sequence=[%05d] /To %s=%s %s-Dir=[%d] \n\n\n", kVersionMajor,
                    kVersionMinor, g_logSequence, event == PortEvent::Close ? "Close" : "Open",
                    portName.c_str(), g_portName.c_str(), g_busAddress);
    // The number is used up only when the entry was appended; after a failed append the next entry
    // takes the same one.
    if (AppendLinkLog(kCommOkLog, entry)) ++g_logSequence;
}

void ReportOpenFailure(const std::string& text) {
    if (g_commandLineMode) ReportStatus(text, 0);
}

// The port number of "COM1".."COM10", else 0.
int ListedPortNumber(const std::string& portName) {
    // The whole text must match, in capitals: "COM10" gives 10, while "COM11" and "com1" give 0.
    for (int n = 1; n <= 10; ++n)
        if (portName == "COM" + std::to_string(n)) return n;
    return 0;
}

// On failure the handle is dropped again, so g_commHandle never keeps a port whose open failed
// here.
bool OpenPortAt(const std::optional<std::string>& path) {
    if (!path) return false;
    g_commHandle = MakePort();
    if (g_commHandle->Open(*path)) return true;
    g_commHandle.reset();
    return false;
}

int Open(const std::string& portName) {
    // A port that is already open stays as it is: the requested name is logged but not compared
    // with the open one.
    if (g_CommDeviceOpen) {
        LogPortEvent(PortEvent::Reopen, portName);
        return 0;
    }
    LogPortEvent(PortEvent::Open, portName);
    g_commHandle.reset();
    if (const int n = ListedPortNumber(portName); n != 0) {
        if (!OpenPortAt(ComPortPath(n))) {
            // The error text is for the configured port number alone; a failed attempt on another
            // listed port shows only in the result 6.
            if (g_portNumber == n) ReportOpenFailure(Format("\n\t-ERROR OpenCommPort( COM%d )\n", n));
            return 6;
        }
    } else if (g_portNumber >= 11) {
        // A command-line port above COM10 keeps its text in the address field.
        if (!OpenPortAt(ComPortPath(g_ipAddressText))) {
            ReportOpenFailure("\n\t-ERROR OpenCommPort( COM11..255 )\n");
            return 6;
        }
    } else {
        ReportOpenFailure("\n\t-ERROR OpenCommPort( !hCOMhandle )\n");
        return 6;
    }
    // The termios open already set 9600 8N1 raw with DTR and RTS on; the
    // Windows event and queue set-up steps have no counterpart here.
    g_commHandle->Purge();
    g_serialInLongLine = false; // no line goes on across an open
    g_deviceOpenedAndOnLine = 1;
    g_CommDeviceOpen = 1;
    return 0;
}

int Close(const std::string& portName) {
    LogPortEvent(PortEvent::Close, portName);
    // Since g_CommDeviceOpen stays set here, the next open request takes the Re-open path and
    // returns 0 at once.
    if (g_commandLineMode) return 0; // the port stays open for the whole batch run
    if (!g_CommDeviceOpen) return 6;
    // A failed close keeps both the handle and the flag, so a later close request can try again.
    if (!g_commHandle || !g_commHandle->Close()) return 6;
    g_commHandle.reset();
    g_CommDeviceOpen = 0;
    g_serialInLongLine = false;
    return 0;
}

} // namespace

int SerialPortOpenClose(const std::string& portName, int open) {
    // From level 2 on, both requests succeed without touching the port. Open sets level 1, which
    // lets a later close through.
    if (g_deviceOpenedAndOnLine >= 2) {
        LogPortEvent(open == 0 ? PortEvent::CloseIgnored : PortEvent::OpenIgnored, portName);
        return 0;
    }
    if (open == 1) return Open(portName);
    if (open == 0) return Close(portName);
    return 6;
}

int OpenCommPort(const std::string& portName, int open) {
    return LinkPolicyNow().transport.port(portName, open);
}

// The new factory is used from the next open on; a port already held is not replaced.
SerialPortFactory SetSerialPortFactory(SerialPortFactory factory) {
    SerialPortFactory previous = std::move(g_portFactory);
    g_portFactory = std::move(factory);
    return previous;
}

SerialPort* CommPortHandle() {
    return g_commHandle.get();
}

// Only the handle goes. The caller has to clear g_CommDeviceOpen as well, or the next open request
// returns 0 with no port behind it.
void ResetCommPortForTest() {
    g_commHandle.reset();
}
