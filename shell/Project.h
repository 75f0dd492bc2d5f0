#pragma once
// The active project folder and where its files lie.

#include <string>

#include "platform/io/Paths.h"

inline std::string
    g_ProyectoTq8; // the active project folder, at most 256 characters, as chosen (Windows or local form)

// A file of the project folder on this system: a folder given in the Windows form
// ("c:\helvane\...") maps onto the local root.
inline std::string ProjectFilePath(const std::string& name) {
    return JoinPath(MapWindowsPath(g_ProyectoTq8), name);
}
