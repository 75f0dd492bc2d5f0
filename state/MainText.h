#pragma once
// The request to redraw the main window's controller-name and clock lines: the
// label editor sets it after label changes and after a project restore of the
// labels; the main window's paint handler redraws and clears it.

struct MainTextState {
    int mainTextRefresh = 0; // the name lines are stale: redraw them at the next paint

    bool operator==(const MainTextState&) const = default;
};
inline MainTextState g_mainTextState;
inline int& g_mainTextRefresh = g_mainTextState.mainTextRefresh;
inline int& g_mainWindowTextStale = g_mainTextRefresh; // the label tools' name for it

inline void ResetMainText() {
    g_mainTextState = {};
}
