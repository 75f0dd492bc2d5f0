#pragma once
// Factory-test state of the expanded device information dialog; the status line,
// the navigation dialogs, several device dialogs and the point labels read it.

// As a fresh program has it: ResetFactoryTest puts it back.
struct FactoryTestState {
    int factoryTestMode = 0; // 1 while the factory test runs
    int factoryTestStep = 0; // the step the factory test has reached

    bool operator==(const FactoryTestState&) const = default;
};
inline FactoryTestState g_factoryTest;
inline int& g_factoryTestMode = g_factoryTest.factoryTestMode;
inline int& g_factoryTestStep = g_factoryTest.factoryTestStep;

inline void ResetFactoryTest() {
    g_factoryTest = {};
}
