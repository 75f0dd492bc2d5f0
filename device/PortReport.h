#pragma once
// The report of a serial port that cannot be opened, as every dialog gives it:
// "ComPortErr," on the console of a command-line run (no question may wait
// there), else a message box with the dialog's text. Dialogs of any shape use
// it, whether or not they derive from CDeviceDialog:
//
//   if (!OpenPortOrReport(kPlcPortErrorText)) { EndDialog(IDCANCEL); return; }

#include <string_view>

#include "state/Language.h"

// Says the failure: the console line, or `message` in the current language.
void ReportPortOpenFailure(const Texts6& message = kSerialPortErrorText);
// The same with a text that does not follow the language.
void ReportPortOpenFailure(std::string_view message);

// Opens the serial port (g_portName); on failure reports it as above and
// answers false.
bool OpenPortOrReport(const Texts6& message = kSerialPortErrorText);
