#pragma once
// Process-wide state of the main window that other parts of the program read or
// set: its handle, the main timer's counters and the requests to redraw its texts.

#include <cstdint>

#include "platform/ui/Afx.h"

inline HWND g_mainWindow = nullptr;           // the main window, for the worker threads
inline int g_ipStartCountdown = 0;            // ticks before the first connection over IP (0..2)
inline int g_recheckTicks = 0;                // polling ticks since the last periodic identification
inline int g_retryIdentifyTicks = 3;          // countdown to one extra identification
inline std::uint8_t g_networkProjectOpen = 0; // the network-project window is open: no re-identification
inline int g_mainTextRefresh = 0;             // the label dialog changed labels: redraw the name lines
inline int& g_mainWindowTextStale = g_mainTextRefresh; // the label tools' name for it

// Puts the shell's process-wide state (this file, the identity, the run mode, the
// connection settings, the recent projects and the once-per-process steps of the
// start-up) back to its initial values: for tests, before and after each one.
void ResetShellStateForTest();
