#pragma once
// What the connect-and-identify routine learned about the controller.

#include <string>

inline int g_controllerIdentified = 0;  // a recognised controller answered
inline int g_identifyCount = 0;         // identifications in a row; 2 enables the feature buttons
inline float g_firmwareVersion = 0.0f;  // x.yy, from 2.79 on x.yyy; 0 after a failure
inline std::string g_identityText = "TQ8-0.00 Hw?";
inline std::string g_identityPrefix;    // first seven characters of the model text
inline std::string g_identityRecord;    // the whole reply to the identify frame
inline std::string g_controllerModelText = "Name uknown.......";
inline int g_controllerRecognized = 0;
inline int g_dualCoreDetected = 0;
inline int g_noAutoUpdate = 0;          // copy of the main window's "No auto update" box
