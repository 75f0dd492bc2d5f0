#pragma once
// The active project folder, where its files lie, and the flags with which a
// project save or restore drives the section dialogs.

#include <array>
#include <cstdint>
#include <string>

#include "platform/io/Paths.h"

inline std::string
    g_ProyectoTq8; // the active project folder, at most 256 characters, as chosen (Windows or local form)

// A file of the project folder on this system: a folder given in the Windows form
// ("c:\helvane\...") maps onto the local root.
inline std::string ProjectFilePath(const std::string& name) {
    return JoinPath(MapWindowsPath(g_ProyectoTq8), name);
}

// --- project transfer: set by the project save and restore for the section dialogs it runs ---
inline int g_projectTransferActive = 0;   // section dialogs do their file work on their first tick and end
inline int g_projectRestore = 0;          // 1 restore, 0 save
inline int g_createDocumentation = 1;     // a saving section dialog also writes its .TXT listing
inline int g_stopAtFirstEnd = 0;          // the PLC editor's block walk stops at the first valid END
inline std::uint8_t g_skipZeroValues = 1; // the data-register restores skip zero values (registers cleared)
inline std::array<int, 3> g_plcTransferSelect{}; // PLC-1..3 that the unattended PLC editor saves or loads
inline std::array<int, 3> g_plcLoadFlags{1, 1,
                                         1}; // in a restore a selected PLC loads only while its flag is set
inline int g_openCreatedDocuments = 0;       // the "Open created documents" box; nothing reads it

// The names the PLC editor and the compiler use for the same flags.
inline int& g_transferPlc1 = g_plcTransferSelect[0];
inline int& g_transferPlc2 = g_plcTransferSelect[1];
inline int& g_transferPlc3 = g_plcTransferSelect[2];
inline int& g_loadPlc1 = g_plcLoadFlags[0];
inline int& g_loadPlc2 = g_plcLoadFlags[1];
inline int& g_loadPlc3 = g_plcLoadFlags[2];
inline int& g_documentOnSave = g_createDocumentation;
