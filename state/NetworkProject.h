#pragma once
// The network-project window's process-wide switches: whether it may open at all
// (nothing in the program sets it) and whether it is open now, which the main
// window's timer reads to leave the controller alone.

#include <cstdint>

struct NetworkProjectState {
    std::uint8_t networkProjectEnabled = 0; // the window may open: the hub's button and the start-up display
    std::uint8_t networkProjectOpen = 0;    // the window is open: no periodic re-identification

    bool operator==(const NetworkProjectState&) const = default;
};
inline NetworkProjectState g_networkProjectState;
inline std::uint8_t& g_networkProjectEnabled = g_networkProjectState.networkProjectEnabled;
inline std::uint8_t& g_networkProjectOpen = g_networkProjectState.networkProjectOpen;

inline void ResetNetworkProjectState() {
    g_networkProjectState = {};
}
