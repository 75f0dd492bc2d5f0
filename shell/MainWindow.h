#pragma once
// Process-wide state of the main window that other parts of the program read or
// set: its handle, the main timer's counters and the requests to redraw its texts.

#include <cstdint>

#include "platform/ui/Afx.h"

// The main window's values as a fresh program has them.
struct MainWindowState {
    HWND mainWindow = nullptr;           // the main window, for the worker threads
    int ipStartCountdown = 0;            // ticks before the first connection over IP (0..2)
    int recheckTicks = 0;                // polling ticks since the last periodic identification
    int retryIdentifyTicks = 3;          // countdown to one extra identification
    std::uint8_t networkProjectOpen = 0; // the network-project window is open: no re-identification
    int mainTextRefresh = 0;             // the label dialog changed labels: redraw the name lines

    bool operator==(const MainWindowState&) const = default;
};
inline MainWindowState g_mainWindowState;
inline HWND& g_mainWindow = g_mainWindowState.mainWindow;
inline int& g_ipStartCountdown = g_mainWindowState.ipStartCountdown;
inline int& g_recheckTicks = g_mainWindowState.recheckTicks;
inline int& g_retryIdentifyTicks = g_mainWindowState.retryIdentifyTicks;
inline std::uint8_t& g_networkProjectOpen = g_mainWindowState.networkProjectOpen;
inline int& g_mainTextRefresh = g_mainWindowState.mainTextRefresh;

inline void ResetMainWindowState() {
    g_mainWindowState = {};
}
inline int& g_mainWindowTextStale = g_mainTextRefresh; // the label tools' name for it

// Puts the shell's process-wide state (this file, the identity, the run mode, the
// connection settings, the recent projects and the once-per-process steps of the
// start-up) back to its initial values: for tests, before and after each one.
void ResetShellStateForTest();
