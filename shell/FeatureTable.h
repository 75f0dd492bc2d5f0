#pragma once
// The wiring of the feature buttons: for each button of the main window and of
// the navigation dialogs, the dialog it opens and the rules around it. The rows
// live in FeatureTable.cpp; the handler families (FeatureButtons.cpp for the
// main window, Navigation.cpp for the navigation dialogs) only read them.

#include <span>

// Where a button is. A navigation row may name several panels: the button is then
// one action shared by the dialogs that carry it.
enum FeaturePanel : unsigned {
    kMainWindowPanel = 1u << 0,
    kSchedulesPanel = 1u << 1,     // CyHorarios
    kSetupPanel = 1u << 2,         // CyAjustes
    kConfigurationPanel = 1u << 3, // CyConfiguracion
    kViewPanel = 1u << 4,          // CyVerEstadoIO
};

// How a button's handler runs its dialog.
enum class Family {
    Navigation, // inside a navigation dialog: the gates, then the dialog
    Menu,       // main window: identifies, stops the main timer, restarts it at 500 ms
    Direct,     // main window: polling off for the length of the dialog, the timer keeps running
    Minimised,  // main window, the qJ hub: polling off, the window minimised meanwhile
};

// Notices: the feature cannot be served by the link in use; shown instead of it.
enum Notice : unsigned {
    kGatewayNotice = 1u << 0,         // gateway stand-alone with no port behind it
    kGatewayNoticeWithPort = 1u << 1, // gateway stand-alone with a port selected (trends)
    kGatewayNoticeAny = 1u << 2,      // gateway stand-alone, whatever the port
    kGatewayNoticeOldFirmware = 1u << 3, // as kGatewayNotice, only up to firmware 3.091
    kEmulatorNotice = 1u << 4,
};

// Checks after the notices, in this order: IP rule, firmware gate, port check,
// protocol read, warnings, access level.
enum Check : unsigned {
    kIpRule = 1u << 0,          // gateway database only over IP with the gateway box ticked
    kIpRuleGoesOn = 1u << 1,    // after the IP rule's message, go on when the link is IP
    kIpRuleNoPort = 1u << 2,    // with the rule met, end silently while a gateway port is selected
    kPortCheck = 1u << 3,       // the serial port must open
    kProtocolRead = 1u << 4,    // read the COM1 and COM2 protocols, close the port
    kMemoryWarning = 1u << 5,   // the memory-tool warning (stop icon)
    kMemoryWarningPlain = 1u << 6, // the same, without the icon in English
    kSpanishWarning = 1u << 7,  // "ATENCION: ..." in every language
    kProgrammerLevel = 1u << 8, // the PC login must grant level 4 or higher
    kKeepBusAddress = 1u << 9,  // g_busAddress is put back after the dialog
    kIdentifyAfter = 1u << 10,  // direct family: identify once polling is back on
};

// When a row's minimum firmware is checked.
enum class FirmwareRule {
    Gate,                   // the firmware gate before the dialog
    GatewayDatabaseOverIp,  // the gate only on IP links to the gateway's own database
    KnownVersionElseGate,   // the known version opens at once; below it only the gate runs
    GateBeforeStop,         // menu family: the gate before polling stops and the settings apply
};

// Menu family: identification before the dialog, and the connect routine after it.
enum class Identify { None, UnlessNoAutoUpdate, Always, WhenNoController };
enum class After {
    None,
    UnlessNoAutoUpdate,
    Always,
    TwiceUnlessNoAutoUpdate, // again once polling is back on: a full identification
    AlwaysTwice,
};

// Menu family: what the readiness gate tests.
enum ReadyTest : unsigned {
    kIdentified = 1u << 0, // g_controllerIdentified
    kNotBusy = 1u << 1,    // no transaction runs
    kCounted = 1u << 2,    // identified twice in a row
    kFields = 1u << 3,     // the main window's fields validate
    kFourTests = kIdentified | kNotBusy | kCounted | kFields,
};

struct MenuSteps {
    Identify before = Identify::UnlessNoAutoUpdate;
    unsigned tests = kFourTests;
    bool labelLoad = true; // fill the label cache before the dialog
    After after = After::UnlessNoAutoUpdate;
    bool takeGatewayMode = true; // the gateway box follows g_gtw7Standalone afterwards
};

// What the gates learned for the dialog.
struct FeatureContext {
    int com1Protocol = -1; // EEPROM byte 6, after a protocol read
    int com2Protocol = -1; // EEPROM byte 11
};

// Runs the feature's dialog (or action) modally.
using FeatureOpener = void (*)(const FeatureContext&);

struct FeatureRow {
    unsigned panels = 0;          // FeaturePanel bits
    int control = 0;              // the button's control id
    const char* dialog = "";      // what it opens, for people reading the table
    FeatureOpener open = nullptr; // every row has one: a row without it does not build
    Family family = Family::Navigation;
    unsigned notices = 0; // Notice bits
    unsigned checks = 0;  // Check bits
    float firmware = 0;   // minimum firmware version, 0 for none
    FirmwareRule firmwareRule = FirmwareRule::Gate;
    MenuSteps menu{}; // menu family only
};

// Every row, and the row of one button (nullptr when the button has none).
std::span<const FeatureRow> FeatureRows();
const FeatureRow* FindFeature(FeaturePanel panel, int control);

// A dialog on the stack, run modally: the opener of most rows.
template <class Dialog> void RunModal(const FeatureContext&) {
    Dialog dialog;
    dialog.DoModal();
}
