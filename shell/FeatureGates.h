#pragma once
// The gates in front of a feature, shared by the main window's handler families
// and the navigation dialogs, and the one place where a row's dialog is run.

#include "shell/FeatureTable.h"
#include "state/Language.h"

// The gateway and emulator notices a row asks for; true when one was shown (the
// feature then stops). `emulator`: the emulator setting the caller tests.
bool ShowNotices(const FeatureRow& row, bool emulator);

// The firmware gate CVersionID with this minimum; true when it passes.
bool PassFirmwareGate(float minimum);

// The checks of a row after its notices (IP rule, firmware when asked, port check,
// protocol read, warnings, access level); true when the feature may open.
bool PassChecks(const FeatureRow& row, FeatureContext& context, bool withFirmware);

// Reads the port protocols into the context and closes the port; on failure says
// so. The port must be open.
bool ReadPortProtocols(FeatureContext& context);

// Runs the row's dialog.
void OpenFeature(const FeatureRow& row, const FeatureContext& context);

// The PLC chooser's recheck: identified, no transaction running, counted twice.
bool ControllerStillReady();

// Sets the controller's clock from the PC (the port is open): three short
// queries, the clock frame, `done` when it was accepted, then closes the port.
void SynchronizeControllerClock(const Texts6& done);

// The remote-point dialogs the port protocols select, for the openers of the
// remote-point buttons (1350, 1352) once a protocol read filled the context.
enum class RemotePointsDialog {
    Optomux, // CRemote
    Modbus,  // CRemotoModbus: COM1 polls its remote points over Modbus
};
RemotePointsDialog RemotePointsFor(const FeatureContext& context);

enum class ExpandedPointsDialog {
    Expanded,       // CRemotosExpandidos
    ModbusExpanded, // CRemoteModbusExpandedPoints with storage selector 1 (NVRAM)
};
ExpandedPointsDialog ExpandedPointsFor(const FeatureContext& context);
