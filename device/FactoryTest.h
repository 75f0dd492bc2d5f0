#pragma once
// Factory-test state of the expanded device information dialog; the status line,
// the navigation dialogs, several device dialogs and the point labels read it.

inline int g_factoryTestMode = 0; // 1 while the factory test runs
inline int g_factoryTestStep = 0; // the step the factory test has reached
