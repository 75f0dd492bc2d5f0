#pragma once
// Which section files a compile changed. Before stage 6 rewrites the section
// files of the project folder each is copied to NAME.BAK; after a good compile
// each is compared with its copy, which gives one changed flag per section
// (m_sectionChanged). The restore of a download skips the unchanged sections,
// and the sections of a compile that was not downloaded stay pending in
// "DOWNLOAD.INI" until a download clears them.
//
//   BackupSectionFiles(compiler);      // just before stage 6
//   ...stage 6 writes the files...
//   DetectChangedSections(compiler);   // after a good compile
//   RememberPendingSections(compiler); // when it is not downloaded
//
// Flags are 0 or 1: a pending section counts once however many compiles it waited.

#include <array>
#include <optional>
#include <string>

#include "state/CompileStatus.h"
#include "compiler/CompilerState.h"

// The sections in flag order.
enum Section : int {
    kSectionPlc1,
    kSectionPlc2,
    kSectionPlc3,
    kSectionAdf,
    kSectionAdi,
    kSectionAdb,
    kSectionSchedules,
    kSectionTrends,
    kSectionRemote,
    kSectionRemoteModbus,
    kSectionRemoteDualCore,
    kSectionRemoteNvram,
    kSectionRemoteModbusExpanded,
    kSectionWireless,
    kSectionLabels,
    kSectionSystem,
    kSectionCalibration,
    kSectionLimits,
    kSectionAlarms,
};

struct SectionRow {
    const char* name;                  // the file is NAME.INI; empty for the PLC programs
    int DownloadSelection::*selection; // the restore's selection; none for SYSTEM and the PLCs
};
extern const std::array<SectionRow, kSectionCount> kSectionTable;

// "ADF", "LOGIC2", "LOGIC-GTW7" ...: the file name without ".INI"; empty for
// PLC3 with the gateway database option.
std::optional<std::string> SectionName(int section, bool gatewayDatabase);
// NAME.INI of the section in the project folder; empty as SectionName.
std::optional<std::string> SectionFilePath(int section, bool gatewayDatabase);
// The section file name of `name`: "ADF" gives "ADF.INI".
std::string SectionIniName(const std::string& name);

// --- the file helpers, on NAME.INI and NAME.BAK of the project folder ---

// Copies NAME.INI over NAME.BAK, so an old copy left by an interrupted compile
// is never compared; without NAME.INI there is no copy.
void BackupSectionFile(const std::string& name);
// 0 when NAME.INI and NAME.BAK hold the same lines (line ends CR LF or LF alike)
// or neither exists, 1 when they differ or one of them is missing. NAME.BAK is
// removed once both opened.
int SectionFileChanged(const std::string& name);
int RemoveSectionIni(const std::string& name); // 0 when removed
void RemoveSectionBak(const std::string& name);

// --- the flags ---

// Every section counts as changed: the compile forces it, or it downloads at
// once, or a command-line run loads all sections (mask 511 or 2047).
bool AllSectionsForced(const CompilerState& compiler);
void BackupSectionFiles(const CompilerState& compiler);
// The copies of a stage 6 that wrote nothing.
void RemoveSectionBackups(const CompilerState& compiler);
void DetectChangedSections(CompilerState& compiler);

// "DOWNLOAD.INI": 19 lines "%d" in the order PLC1 .. RMT-DC, WLS, LAB, SYSTEM,
// CAL-AI, LIMIT, ALM, RMT_XP, RMT_XP_MB. A missing file, a missing line or a line
// without a number counts as pending.
void ReadDownloadIni(CompilerState& compiler);
void WriteDownloadIni(const CompilerState& compiler);
void AddPendingSections(CompilerState& compiler); // ORs the pending flags into the changed ones
void ClearChangedSections(CompilerState& compiler);
void MarkAllSectionsChanged(CompilerState& compiler);
int CountChangedSections(const CompilerState& compiler);
// Clears the restore's selection (g_downloadSelection, and the PLC load flags)
// of every unchanged section, except in a command-line run with a section mask.
void ClearSectionDownloadFlags(const CompilerState& compiler);
// A compile that is not downloaded: its changed sections stay pending.
void RememberPendingSections(CompilerState& compiler);
