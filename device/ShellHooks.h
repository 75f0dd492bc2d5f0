#pragma once
// What a feature asks of the main window above it: to open one of its navigation
// panels or a dialog of a feature beside it, or to check for a newer program. The
// shell registers each hook at start-up (InstallStartupHooks); a hook left empty
// is skipped, or says that the feature is not available in this build.

#include <functional>
#include <string>
#include <vector>

// What the project restore of a compiler download left undone, by section file
// ("ADB.INI", "LOGIC" for the PLC programs).
struct CompilerRestoreResult {
    bool ran = false;                     // the restore ran its sequence to the end
    std::vector<std::string> failed;      // sections whose dialog reported a failure
    std::vector<std::string> unavailable; // sections whose dialog is not in this build
};

struct ShellHooks {
    std::function<void()> openConfigurationMenu; // the general system configuration panel
    std::function<void()> openIoStatusMenu;      // the input and output state panel
    std::function<void()> openSettingsMenu;      // the settings panel
    std::function<void()> checkForUpdates;       // the version check the user asked for
    std::function<void()> runProjectQuestion;    // the current-project question, as its flag stands
    std::function<void()> showEmulatorNotice;    // a feature the emulator cannot serve
    std::function<void()> openClock;             // the clock and daylight-saving dialog
    std::function<void()> openPlcEditor;         // the PLC editor (the factory test, the compiler's download)
    std::function<void()> openOperatePanel;      // the output panel (the PLC editor, the factory test)
    // The EEPROM detection of the PLC selection hub: the installed-memory byte
    // read afresh, the dialog closing by itself.
    std::function<void()> detectInstalledMemory;
    // The label editor, which the PLC editor and the instruction dialogs open.
    std::function<void()> openLabelEditor;
    std::function<void()> openTimerWrite; // the timer write dialog, which the timer viewer opens
    // The gateway's port settings, which the gateway remote-point dialog opens (its button 1022).
    std::function<void()> openGatewayPortSettings;
    // The gateway's SPI bridge cache statistics, which the port statistics open (their button 1828).
    std::function<void()> openSpiBridgeCache;
    std::function<void()> openAppWizard;  // the HVAC application wizard, which the PLC editor opens
    // The override dialog of universal input `number` (1..40) for the unit panel,
    // starting from the values shown: true with the values the user confirmed.
    std::function<bool(int number, float& aiValue, int& biState)> askInputOverride;
    // The compiler's download: the project restore of the selected sections
    // (g_downloadSelection), with the script's controller target and NVRAM
    // expansion, which choose the form of the expanded remote points.
    std::function<CompilerRestoreResult(int target, int nvramExpansion)> runCompilerRestore;
};
inline ShellHooks g_shellHooks;

// Runs a hook when one is registered.
inline void RunHook(const std::function<void()>& hook) {
    if (hook) hook();
}
