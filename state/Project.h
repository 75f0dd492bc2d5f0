#pragma once
// The active project folder, where its files lie, and the flags with which a
// project save or restore drives the section dialogs.

#include <array>
#include <cstdint>
#include <string>

#include "platform/io/Paths.h"

// The project folder and the transfer flags as a fresh program has them: ResetProject puts them back.
struct ProjectState {
    // the active project folder, at most 256 characters, as chosen (Windows or local form)
    std::string proyectoTq8;
    // project transfer: set by the project save and restore for the section dialogs it runs
    int projectTransferActive = 0;          // section dialogs do their file work on their first tick and end
    int projectRestore = 0;                 // 1 restore, 0 save
    int createDocumentation = 1;            // a saving section dialog also writes its .TXT listing
    int stopAtFirstEnd = 0;                 // the PLC editor's block walk stops at the first valid END
    std::uint8_t skipZeroValues = 1;        // the data-register restores skip zero values (registers cleared)
    std::array<int, 3> plcTransferSelect{}; // PLC-1..3 that the unattended PLC editor saves or loads
    std::array<int, 3> plcLoadFlags{1, 1, 1}; // in a restore a selected PLC loads only while its flag is set
    int openCreatedDocuments = 0;             // the "Open created documents" box; nothing reads it

    bool operator==(const ProjectState&) const = default;
};
inline ProjectState g_project;
inline std::string& g_ProyectoTq8 = g_project.proyectoTq8;
inline int& g_projectTransferActive = g_project.projectTransferActive;
inline int& g_projectRestore = g_project.projectRestore;
inline int& g_createDocumentation = g_project.createDocumentation;
inline int& g_stopAtFirstEnd = g_project.stopAtFirstEnd;
inline std::uint8_t& g_skipZeroValues = g_project.skipZeroValues;
inline std::array<int, 3>& g_plcTransferSelect = g_project.plcTransferSelect;
inline std::array<int, 3>& g_plcLoadFlags = g_project.plcLoadFlags;
inline int& g_openCreatedDocuments = g_project.openCreatedDocuments;

inline void ResetProject() {
    g_project = {};
}

// A file of the project folder on this system: a folder given in the Windows form
// ("c:\helvane\...") maps onto the local root.
inline std::string ProjectFilePath(const std::string& name) {
    return JoinPath(MapWindowsPath(g_ProyectoTq8), name);
}

// The names the PLC editor and the compiler use for the same flags.
inline int& g_transferPlc1 = g_plcTransferSelect[0];
inline int& g_transferPlc2 = g_plcTransferSelect[1];
inline int& g_transferPlc3 = g_plcTransferSelect[2];
inline int& g_loadPlc1 = g_plcLoadFlags[0];
inline int& g_loadPlc2 = g_plcLoadFlags[1];
inline int& g_loadPlc3 = g_plcLoadFlags[2];
inline int& g_documentOnSave = g_createDocumentation;

// --- the project question ---

// As a fresh program has it: ResetProjectQuestion puts it back.
struct ProjectQuestionState {
    int showProjectQuestion = 0; // 1: the next CqJaskAboutCurrentProject shows itself

    bool operator==(const ProjectQuestionState&) const = default;
};
inline ProjectQuestionState g_projectQuestion;
inline int& g_showProjectQuestion = g_projectQuestion.showProjectQuestion;

inline void ResetProjectQuestion() {
    g_projectQuestion = {};
}
