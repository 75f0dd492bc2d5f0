#pragma once
// Connection settings: written by the main window's connection controls and
// ApplyCommSettings (and by the batch mode), read by the link and every dialog.

#include <array>
#include <string>

#include "state/BusAddress.h" // g_busAddress lives beside the frame module that reads it

inline std::string g_portName = "COM1"; // "COM1".."COM10"; COM11 and up in command-line runs
inline int g_portNumber = 0;            // command-line port number; 0 in interactive runs
inline int g_useIp = 0;                 // traffic goes over IP (gateway, web server or emulator)
inline std::string g_ipAddressText;     // gateway or web server host, at most 99 characters
inline int g_emulatorMode = 0;          // the local emulator is the device
inline int g_gtw7Standalone = 0;        // work with the gateway itself
inline int g_gtw7DatabaseMode = 0;      // IP frames go to the gateway's own database page
inline int g_gtw7Port = 0;              // gateway port of the addressed slave: 0 none, 1 COM1, 2 COM2
inline float g_zoomFactor = 1.0f;       // scale of drawn panels, 0.25..1.5
inline int g_searchAllPorts = 1;        // the next ApplyCommSettings probes every port
inline std::array<int, 10> g_portSearchPending{};   // COM1..COM10: probe at the next search
inline std::array<int, 10> g_portFoundThisSearch{}; // COM1..COM10: opened in the latest search
inline std::array<int, 10> g_portAvailable{};       // COM1..COM10: opened in some search

inline constexpr int g_gtw7BusAddress = 254;              // the gateway's own database
inline constexpr int g_gtw7OwnAddress = g_gtw7BusAddress; // the configuration tools' name for it
