#pragma once
// What the connect-and-identify routine learned about the controller.

#include <string>

// The identity facts as a fresh program has them: ResetIdentity puts them back.
struct IdentityState {
    int controllerIdentified = 0; // a recognised controller answered
    int identifyCount = 0;        // identifications in a row; 2 enables the feature buttons
    float firmwareVersion = 0.0f; // x.yy, from 2.79 on x.yyy; 0 after a failure
    std::string identityText = "TQ8-0.00 Hw?";
    std::string identityPrefix; // first seven characters of the model text
    std::string identityRecord; // the whole reply to the identify frame
    std::string controllerModelText = "Name uknown.......";
    int controllerRecognized = 0; // the model text begins with "TQ"
    int dualCoreDetected = 0;
    int noAutoUpdate = 0;        // copy of the main window's "No auto update" box
    int alarmsPresent = 0;       // ADB-141 is not 0
    std::string lastClockReply;  // the last reply to the clock read
    int plcStopped = 0;          // the identity record says the PLC does not run
    int hardwareRev2 = 0;        // hardware mark "2" with firmware 1.02 or later
    int clockMismatch = 0;       // 1 the controller's date differs, 2 the correction was offered
    int connectRunning = 0;      // the connect routine's body runs (re-entry guard)
    int ipFailCount = 0;         // failed identifications over IP in a row
    int unknownDeviceShown = 0;  // the unrecognised-device message was shown
    int hwRevisionOpen = 0;      // the hardware revision dialog runs
    int projectOfferRunning = 0; // the project-change offer runs
    int recentListLoads = 0;     // 0 until the recent-project file was read; counts offers

    bool operator==(const IdentityState&) const = default;
};
inline IdentityState g_identity;
inline int& g_controllerIdentified = g_identity.controllerIdentified;
inline int& g_identifyCount = g_identity.identifyCount;
inline float& g_firmwareVersion = g_identity.firmwareVersion;
inline std::string& g_identityText = g_identity.identityText;
inline std::string& g_identityPrefix = g_identity.identityPrefix;
inline std::string& g_identityRecord = g_identity.identityRecord;
inline std::string& g_controllerModelText = g_identity.controllerModelText;
inline int& g_controllerRecognized = g_identity.controllerRecognized;
inline int& g_dualCoreDetected = g_identity.dualCoreDetected;
inline int& g_noAutoUpdate = g_identity.noAutoUpdate;
inline int& g_alarmsPresent = g_identity.alarmsPresent;
inline std::string& g_lastClockReply = g_identity.lastClockReply;
inline int& g_plcStopped = g_identity.plcStopped;
inline int& g_hardwareRev2 = g_identity.hardwareRev2;
inline int& g_clockMismatch = g_identity.clockMismatch;
inline int& g_connectRunning = g_identity.connectRunning;
inline int& g_ipFailCount = g_identity.ipFailCount;
inline int& g_unknownDeviceShown = g_identity.unknownDeviceShown;
inline int& g_hwRevisionOpen = g_identity.hwRevisionOpen;
inline int& g_projectOfferRunning = g_identity.projectOfferRunning;
inline int& g_recentListLoads = g_identity.recentListLoads;

inline void ResetIdentity() {
    g_identity = {};
}
inline std::string& g_identityName = g_identityPrefix; // the compiler's name for it
