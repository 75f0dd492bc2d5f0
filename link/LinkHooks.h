#pragma once
// What the link asks of the floors above it. The program registers each hook at
// start-up (InstallStartupHooks); a hook left empty is skipped.

#include <functional>

struct LinkHooks {
    // Runs the controller's unlock dialog once the user has agreed to type the
    // password that a "NEE" reply (access level too low) asks for.
    std::function<void()> runUnlockDialog;
};
inline LinkHooks g_linkHooks;
