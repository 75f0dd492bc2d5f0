/*
 * Opens the serial port and tells a failure in one place, by console or message box depending on
 * the run mode.
 */
#include "device/PortReport.h"

#include <string>

#include "link/CommPort.h"
#include "state/Settings.h"
#include "platform/io/Console.h"
#include "platform/ui/MessageBox.h"
#include "state/RunMode.h"

void ReportPortOpenFailure(const Texts6& message) {
    ReportPortOpenFailure(std::string_view(Tr6(message)));
}

void ReportPortOpenFailure(std::string_view message) {
    if (g_commandLineMode)
        ConsoleWrite("ComPortErr,");
    else
        AfxMessageBox(std::string(message));
}

bool OpenPortOrReport(const Texts6& message) {
    // OpenCommPort answers 0 for success; other values are reported.
    if (OpenCommPort(g_portName, 1) == 0) return true;
    ReportPortOpenFailure(message);
    return false;
}
