#pragma once
// What a feature asks of the main window above it: to open one of its navigation
// panels, or to check for a newer program. The shell registers each hook at
// start-up (InstallStartupHooks); a hook left empty is skipped.

#include <functional>

struct ShellHooks {
    std::function<void()> openConfigurationMenu; // the general system configuration panel
    std::function<void()> openIoStatusMenu;      // the input and output state panel
    std::function<void()> checkForUpdates;       // the version check the user asked for
};
inline ShellHooks g_shellHooks;

// Runs a hook when one is registered.
inline void RunHook(const std::function<void()>& hook) {
    if (hook) hook();
}
