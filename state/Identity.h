#pragma once
// What the connect-and-identify routine learned about the controller.

#include <string>

inline int g_controllerIdentified = 0; // a recognised controller answered
inline int g_identifyCount = 0;        // identifications in a row; 2 enables the feature buttons
inline float g_firmwareVersion = 0.0f; // x.yy, from 2.79 on x.yyy; 0 after a failure
inline std::string g_identityText = "TQ8-0.00 Hw?";
inline std::string g_identityPrefix;                   // first seven characters of the model text
inline std::string& g_identityName = g_identityPrefix; // the compiler's name for it
inline std::string g_identityRecord;                   // the whole reply to the identify frame
inline std::string g_controllerModelText = "Name uknown.......";
inline int g_controllerRecognized = 0; // the model text begins with "TQ"
inline int g_dualCoreDetected = 0;
inline int g_noAutoUpdate = 0;        // copy of the main window's "No auto update" box
inline int g_alarmsPresent = 0;       // ADB-141 is not 0
inline std::string g_lastClockReply;  // the last reply to the clock read
inline int g_plcStopped = 0;          // the identity record says the PLC does not run
inline int g_hardwareRev2 = 0;        // hardware mark "2" with firmware 1.02 or later
inline int g_clockMismatch = 0;       // 1 the controller's date differs, 2 the correction was offered
inline int g_connectRunning = 0;      // the connect routine's body runs (re-entry guard)
inline int g_ipFailCount = 0;         // failed identifications over IP in a row
inline int g_unknownDeviceShown = 0;  // the unrecognised-device message was shown
inline int g_hwRevisionOpen = 0;      // the hardware revision dialog runs
inline int g_projectOfferRunning = 0; // the project-change offer runs
inline int g_recentListLoads = 0;     // 0 until the recent-project file was read; counts offers
