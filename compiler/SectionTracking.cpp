/*
 * Finds out which project sections a compile changed, so that a download can leave the others out.
 * BackupSectionFiles copies the old INI files to BAK before the compile rewrites them,
 * DetectChangedSections compares the pairs afterwards, and ClearSectionDownloadFlags takes
 * unchanged sections out of the download selection. The results sit in m_sectionChanged, indexed
 * by section code; m_sectionPending holds the marks read from "DOWNLOAD.INI" and is merged in, so
 * a section left over from before stays marked even if this compile did not alter it. Doubt counts
 * as changed: a missing backup or an unreadable pending line marks its section.
 */
#include "compiler/SectionTracking.h"

#include <filesystem>

#include "compiler/ConfigSys.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "plc/LogicFile.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "device/SectionFile.h"

namespace {

constexpr const char* kIniSuffix = ".INI";
constexpr const char* kBakSuffix = ".BAK";
constexpr const char* kDownloadIni = "DOWNLOAD.INI";
constexpr std::size_t kCompareBuffer = 999; // lines are compared in pieces of 998 characters
constexpr std::size_t kDownloadLineBuffer = 20;
constexpr int kAllSectionsMask = 511;
constexpr int kAllSectionsWideMask = 2047;

// The order of the lines of "DOWNLOAD.INI".
constexpr std::array<int, kSectionCount> kDownloadIniOrder{kSectionPlc1,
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
                                                           kSectionWireless,
                                                           kSectionLabels,
                                                           kSectionSystem,
                                                           kSectionCalibration,
                                                           kSectionLimits,
                                                           kSectionAlarms,
                                                           kSectionRemoteNvram,
                                                           kSectionRemoteModbusExpanded};

std::string ProjectFile(const std::string& name, const char* suffix) {
    return ProjectFilePath(name + suffix);
}

std::size_t At(int section) {
    return static_cast<std::size_t>(section);
}

// The sections that exist for the compile's PLC target: the gateway has no PLC3.
template <class Each> void ForEachSection(const CompilerState& c, Each each) {
    for (int section = 0; section < kSectionCount; ++section)
        if (const std::optional<std::string> name = SectionName(section, c.m_gtw7Database != 0))
            each(section, *name);
}

bool LimitsDefined() {
    return g_configSys.m_limitCount > 0;
}

bool AlarmsDefined() {
    return g_configSys.m_alarmCount > 0;
}

} // namespace

// Rows stand in the order of the section codes, since a code is the index. The three PLC rows are
// blank because SectionName asks LogicSectionFileName for them and their flags are in
// g_plcLoadFlags; a null selection elsewhere means there is no download flag to clear.
const std::array<SectionRow, kSectionCount> kSectionTable{{
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"ADF", &DownloadSelection::adf},
    {"ADI", &DownloadSelection::adi},
    {"ADB", &DownloadSelection::adb},
    {"HOR_GRLS", &DownloadSelection::generalSchedules},
    {"GRAFICAS", &DownloadSelection::trends},
    {"REMOTE", &DownloadSelection::remoteOptomux},
    {"REMOTE_MODBUS", &DownloadSelection::remoteModbus},
    {"REMOTE_DUAL_CORE", &DownloadSelection::remoteDualCore},
    {"REMOTE_EXPANDIDOS", &DownloadSelection::remoteNvram},
    {"REMOTE_MB_DUAL_CORE", &DownloadSelection::remoteModbusDcNv},
    {"WIRELESS", &DownloadSelection::wireless},
    {"LABELS", &DownloadSelection::labels},
    {"SYSTEM_SCRIPT", nullptr},
    {"CALIB_AI", &DownloadSelection::aiCalibration},
    {"LIMITES", &DownloadSelection::limits},
    {"LCD_ALARMAS", &DownloadSelection::alarms},
}};

std::optional<std::string> SectionName(int section, bool gatewayDatabase) {
    if (section < 0 || section >= kSectionCount) return std::nullopt;
    if (section > kSectionPlc3) return kSectionTable[At(section)].name;
    std::optional<std::string> file = LogicSectionFileName(section - kSectionPlc1, gatewayDatabase);
    if (file && file->ends_with(kIniSuffix)) file->resize(file->size() - std::string_view(kIniSuffix).size());
    return file;
}

std::optional<std::string> SectionFilePath(int section, bool gatewayDatabase) {
    const std::optional<std::string> name = SectionName(section, gatewayDatabase);
    if (!name) return std::nullopt;
    return ProjectFile(*name, kIniSuffix);
}

std::string SectionIniName(const std::string& name) {
    return name + kIniSuffix;
}

void BackupSectionFile(const std::string& name) {
    const std::string ini = ProjectFile(name, kIniSuffix);
    const std::string bak = ProjectFile(name, kBakSuffix);
    std::error_code error;
    // Without an INI the BAK goes as well: a section the compile then writes for the first time
    // has nothing to compare with and counts as changed.
    if (!FileExists(ini) ||
        !std::filesystem::copy_file(ini, bak, std::filesystem::copy_options::overwrite_existing, error))
        RemoveFile(bak); // a stale or half-made copy would count as the section's old content
}

// Compares INI and BAK piece by piece and returns 1 for a difference or when just one of them
// exists. A finished comparison uses up the BAK, so a second call would find only the INI and
// return 1.
int SectionFileChanged(const std::string& name) {
    TextFile ini;
    TextFile bak;
    // A section this compile did not write and that had no file before stays unchanged.
    if (!FileExists(ProjectFile(name, kIniSuffix)) && !FileExists(ProjectFile(name, kBakSuffix))) return 0;
    if (!ini.Open(ProjectFile(name, kIniSuffix), TextMode::Read)) return 1;
    if (!bak.Open(ProjectFile(name, kBakSuffix), TextMode::Read)) return 1;
    std::string a;
    std::string b;
    bool equal = true;
    while (true) {
        const bool moreA = ini.Gets(a, kCompareBuffer);
        const bool moreB = bak.Gets(b, kCompareBuffer);
        if (!moreA || !moreB) {
            equal = moreA == moreB;
            break;
        }
        if (WithoutLineEnd(a) != WithoutLineEnd(b)) {
            equal = false;
            break;
        }
    }
    // Both are closed before the BAK is removed, since an open file may refuse deletion.
    ini.Close();
    bak.Close();
    RemoveSectionBak(name);
    return equal ? 0 : 1;
}

int RemoveSectionIni(const std::string& name) {
    return RemoveFile(ProjectFile(name, kIniSuffix)) ? 0 : 1;
}

void RemoveSectionBak(const std::string& name) {
    RemoveFile(ProjectFile(name, kBakSuffix));
}

bool AllSectionsForced(const CompilerState& compiler) {
    // BackupSectionFiles and DetectChangedSections both ask this, and the answer has to be the
    // same: if it is true only at the backup, the later comparison meets no fresh BAK files. The
    // area flags must equal one of the two masks; a partial set forces nothing by itself.
    return compiler.m_forceDownloadAll || compiler.m_downloadDatabase ||
           g_loadAreaFlags == kAllSectionsMask || g_loadAreaFlags == kAllSectionsWideMask;
}

void BackupSectionFiles(const CompilerState& compiler) {
    if (AllSectionsForced(compiler)) return;
    ForEachSection(compiler, [](int, const std::string& name) { BackupSectionFile(name); });
}

void RemoveSectionBackups(const CompilerState& compiler) {
    ForEachSection(compiler, [](int, const std::string& name) { RemoveSectionBak(name); });
}

void DetectChangedSections(CompilerState& compiler) {
    if (AllSectionsForced(compiler)) {
        MarkAllSectionsChanged(compiler);
    } else {
        // Needed because ForEachSection passes over a section without a name, whose old flag would
        // otherwise stay.
        ClearChangedSections(compiler);
        ForEachSection(compiler, [&compiler](int section, const std::string& name) {
            const bool compared = (section != kSectionLimits || LimitsDefined()) &&
                                  (section != kSectionAlarms || AlarmsDefined());
            if (compared)
                compiler.m_sectionChanged[At(section)] = SectionFileChanged(name);
            else
                RemoveSectionBak(name); // a script without them leaves the files of a project save alone
        });
        // The merge comes after the comparison: a section that compares as 0 but is pending as 1
        // ends up 1.
        ReadDownloadIni(compiler);
        AddPendingSections(compiler);
    }
    // Sections the compile does not produce are never sent.
    if (!LimitsDefined()) compiler.m_sectionChanged[At(kSectionLimits)] = 0;
    if (!AlarmsDefined()) compiler.m_sectionChanged[At(kSectionAlarms)] = 0;
    // Has to follow both branches: MarkAllSectionsChanged and the pending flags can each set PLC3
    // for a gateway compile.
    if (compiler.m_gtw7Database) compiler.m_sectionChanged[At(kSectionPlc3)] = 0;
}

void ReadDownloadIni(CompilerState& compiler) {
    // Pending is the default, so a file that is missing or ends early leaves the sections it does
    // not cover marked.
    compiler.m_sectionPending.fill(1);
    TextFile file;
    // One line per section, each within the reader's buffer and its CR LF.
    if (!file.OpenToRead(ProjectFilePath(kDownloadIni), kDownloadIniOrder.size() * (kDownloadLineBuffer + 1)))
        return;
    std::string line;
    // The file holds no names; a line belongs to a section by position alone. WriteDownloadIni
    // walks the same array, and reordering it would misread files already written.
    for (int section : kDownloadIniOrder) {
        if (!file.Gets(line, kDownloadLineBuffer)) break;
        const std::optional<long> value = ScanInteger(line);
        // Only a number that reads as 0 clears the mark: "0" gives 0, while "1", "5" or a line
        // without a number gives 1.
        compiler.m_sectionPending[At(section)] = value && *value == 0 ? 0 : 1;
        if (!line.ends_with('\n')) // a longer line: the rest is no line of its own
            while (file.Gets(line, kDownloadLineBuffer) && !line.ends_with('\n')) {
            }
    }
}

void WriteDownloadIni(const CompilerState& compiler) {
    std::string text;
    for (int section : kDownloadIniOrder)
        text += Format("%d\n", compiler.m_sectionChanged[At(section)] ? 1 : 0);
    WriteTextFile(ProjectFilePath(kDownloadIni), text); // a file that cannot be written is skipped
}

void AddPendingSections(CompilerState& compiler) {
    for (std::size_t i = 0; i < compiler.m_sectionChanged.size(); ++i)
        compiler.m_sectionChanged[i] = compiler.m_sectionChanged[i] || compiler.m_sectionPending[i] ? 1 : 0;
}

void ClearChangedSections(CompilerState& compiler) {
    compiler.m_sectionChanged.fill(0);
}

void MarkAllSectionsChanged(CompilerState& compiler) {
    compiler.m_sectionChanged.fill(1);
}

int CountChangedSections(const CompilerState& compiler) {
    int count = 0;
    for (int flag : compiler.m_sectionChanged)
        count += flag ? 1 : 0;
    return count;
}

void ClearSectionDownloadFlags(const CompilerState& compiler) {
    // On the command line with areas given, the selection stands as it is.
    if (g_commandLineMode && g_loadAreaFlags != 0) return;
    for (int section = 0; section < kSectionCount; ++section) {
        // Flags are only taken away here: a changed section keeps what was chosen and is not
        // switched on.
        if (compiler.m_sectionChanged[At(section)]) continue;
        if (section <= kSectionPlc3)
            g_plcLoadFlags[At(section - kSectionPlc1)] = 0;
        else if (int DownloadSelection::*selection = kSectionTable[At(section)].selection)
            g_downloadSelection.*selection = 0;
    }
}

void RememberPendingSections(CompilerState& compiler) {
    // The old marks must be read before the file is overwritten. With ADI marked in it and only
    // ADF changed now, both are written as 1; with no file, every section is. m_sectionChanged
    // keeps the merged flags afterwards.
    ReadDownloadIni(compiler);
    AddPendingSections(compiler);
    WriteDownloadIni(compiler);
}
