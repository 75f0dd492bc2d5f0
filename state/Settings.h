#pragma once
// Connection settings: written by the main window's connection controls and
// ApplyCommSettings (and by the batch mode), read by the link and every dialog.

#include <array>
#include <string>

#include "state/BusAddress.h" // g_busAddress lives beside the frame module that reads it

// The connection settings as a fresh program has them: ResetConnectionSettings puts them back, the bus
// address with them.
struct ConnectionSettings {
    std::string portName = "COM1";             // "COM1".."COM10"; COM11 and up in command-line runs
    int portNumber = 0;                        // command-line port number; 0 in interactive runs
    int useIp = 0;                             // traffic goes over IP (gateway, web server or emulator)
    std::string ipAddressText;                 // gateway or web server host, at most 99 characters
    int emulatorMode = 0;                      // the local emulator is the device
    int gtw7Standalone = 0;                    // work with the gateway itself
    int gtw7DatabaseMode = 0;                  // IP frames go to the gateway's own database page
    int gtw7Port = 0;                          // gateway port of the addressed slave: 0 none, 1 COM1, 2 COM2
    float zoomFactor = 1.0f;                   // scale of drawn panels, 0.25..1.5
    int searchAllPorts = 1;                    // the next ApplyCommSettings probes every port
    std::array<int, 10> portSearchPending{};   // COM1..COM10: probe at the next search
    std::array<int, 10> portFoundThisSearch{}; // COM1..COM10: opened in the latest search
    std::array<int, 10> portAvailable{};       // COM1..COM10: opened in some search

    bool operator==(const ConnectionSettings&) const = default;
};
inline ConnectionSettings g_connection;
inline std::string& g_portName = g_connection.portName;
inline int& g_portNumber = g_connection.portNumber;
inline int& g_useIp = g_connection.useIp;
inline std::string& g_ipAddressText = g_connection.ipAddressText;
inline int& g_emulatorMode = g_connection.emulatorMode;
inline int& g_gtw7Standalone = g_connection.gtw7Standalone;
inline int& g_gtw7DatabaseMode = g_connection.gtw7DatabaseMode;
inline int& g_gtw7Port = g_connection.gtw7Port;
inline float& g_zoomFactor = g_connection.zoomFactor;
inline int& g_searchAllPorts = g_connection.searchAllPorts;
inline std::array<int, 10>& g_portSearchPending = g_connection.portSearchPending;
inline std::array<int, 10>& g_portFoundThisSearch = g_connection.portFoundThisSearch;
inline std::array<int, 10>& g_portAvailable = g_connection.portAvailable;

inline void ResetConnectionSettings() {
    g_connection = {};
    g_busAddress = kDirectBusAddress;
}

inline constexpr int g_gtw7BusAddress = 254;              // the gateway's own database
inline constexpr int g_gtw7OwnAddress = g_gtw7BusAddress; // the configuration tools' name for it
