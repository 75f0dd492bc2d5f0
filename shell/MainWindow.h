#pragma once
// Process-wide state of the main window that other parts of the program read or
// set: its handle and the main timer's counters (the request to redraw its name
// lines is state/MainText.h's).

#include <cstdint>

#include "platform/ui/Afx.h"
#include "state/MainText.h"       // g_mainTextRefresh, g_mainWindowTextStale
#include "state/NetworkProject.h" // g_networkProjectOpen

// The main window's values as a fresh program has them.
struct MainWindowState {
    HWND mainWindow = nullptr;           // the main window, for the worker threads
    int ipStartCountdown = 0;            // ticks before the first connection over IP (0..2)
    int recheckTicks = 0;                // polling ticks since the last periodic identification
    int retryIdentifyTicks = 3;          // countdown to one extra identification

    bool operator==(const MainWindowState&) const = default;
};
inline MainWindowState g_mainWindowState;
inline HWND& g_mainWindow = g_mainWindowState.mainWindow;
inline int& g_ipStartCountdown = g_mainWindowState.ipStartCountdown;
inline int& g_recheckTicks = g_mainWindowState.recheckTicks;
inline int& g_retryIdentifyTicks = g_mainWindowState.retryIdentifyTicks;

inline void ResetMainWindowState() {
    g_mainWindowState = {};
}

// Puts the shell's process-wide state (this file, the identity, the run mode, the
// connection settings, the recent projects and the once-per-process steps of the
// start-up) back to its initial values: for tests, before and after each one.
void ResetShellStateForTest();
