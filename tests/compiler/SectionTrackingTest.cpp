// Which sections a compile changed: the backup and the line compare of one
// section file, "DOWNLOAD.INI" and its order, the forced and gateway cases,
// the limit and alarm sections a script leaves alone, the pending flags of
// compiles that were not downloaded, and the restore's selection.

#include <gtest/gtest.h>

#include "compiler/SectionTracking.h"

#include <filesystem>

#include "state/Project.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

// "DOWNLOAD.INI" after a download.
const std::string kNothingPending = "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";

// One character per section in index order, so a failed compare shows which section differs. A
// flag of 2 would appear as "2", so the compares also check that a flag is not summed.
std::string Flags(const std::array<int, kSectionCount>& flags) {
    std::string text;
    for (int f : flags)
        text += static_cast<char>('0' + f);
    return text;
}

class SectionTracking : public CompilerTest {
protected:
    // The project folder and load flags, and the run mode the tests change.
    KeptStateGroups kept_{g_project, g_runMode};

    // The functions under test get bare names such as "ADF" and find the files through this
    // global, so it has to point at the temporary folder, with the slash at its end. The members
    // are built before this body runs, so the old state is already kept when the path is replaced.
    SectionTracking() { g_ProyectoTq8 = project.Path() + "/"; }
    // This runs before the members are destroyed, so the temporary folder still exists and the
    // kept groups are put back last.
    ~SectionTracking() override { ResetCompileStatus(); }

    // Files are written and read as raw bytes, so the tests can choose the line ends of their
    // input and see the CR LF that "DOWNLOAD.INI" gets.
    void Put(const std::string& name, const std::string& bytes) { PutFileBytes(project / name, bytes); }
    std::string Bytes(const std::string& name) { return FileBytes(project / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }
    // Every section file of the controller's PLCs present with `text`.
    void PutAll(const std::string& text) {
        // The names are those of the controller, where each index below kSectionCount has one, so
        // the optional can be dereferenced. With the gateway's names PLC3 has none, and the
        // gateway test adds its own logic files.
        for (int s = 0; s < kSectionCount; ++s)
            Put(*SectionName(s, false) + ".INI", text);
    }
    void PutDownloadIni(const std::string& text) { Put("DOWNLOAD.INI", text); }

    TempFolder project;
};

TEST_F(SectionTracking, OneFileAgainstItsCopy) {
    struct Case {
        const char* label;
        // An absent optional means that the file does not exist, which is not the same as an empty
        // file: two empty files are equal, while a section file without a copy counts as changed.
        std::optional<std::string> ini, bak;
        int changed;
        bool bakRemains;
    };
    // Lines are compared without their line ends, so CR LF against LF or a missing last line end
    // is no change. The copy is removed once it has been compared, but it stays when there is no
    // section file to compare it with.
    const Case cases[] = {
        {"same lines", "[START ADF]\r\n1.0\r\n[FIN]\r\n", "[START ADF]\r\n1.0\r\n[FIN]\r\n", 0, false},
        {"CR LF against LF", "[START ADF]\r\n1.0\r\n[FIN]\r\n", "[START ADF]\n1.0\n[FIN]\n", 0, false},
        {"a last line without its end", "a\nb", "a\nb\n", 0, false},
        {"two empty files", "", "", 0, false},
        {"a line gained at the end", "a\nb\nc\n", "a\nb\n", 1, false},
        {"one value changed", "a\n1\n", "a\n2\n", 1, false},
        {"a long line differing past 998 characters", std::string(1200, 'x').append("1\n"),
         std::string(1200, 'x').append("2\n"), 1, false},
        {"no copy", "a\n", std::nullopt, 1, false},
        {"no section file", std::nullopt, "a\n", 1, true},
        {"neither file: a section the compile does not write", std::nullopt, std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The section file outlives each case and the copy outlives one of them, so both are
        // removed before the next row.
        std::filesystem::remove(project / "ADF.INI");
        std::filesystem::remove(project / "ADF.BAK");
        if (c.ini) Put("ADF.INI", *c.ini);
        if (c.bak) Put("ADF.BAK", *c.bak);
        EXPECT_EQ(SectionFileChanged("ADF"), c.changed);
        EXPECT_EQ(Exists("ADF.BAK"), c.bakRemains);
    }
}

// A stale copy would give wrong answers in both situations. With a section file, the compare would
// run against an older compile; without one, a leftover copy alone makes SectionFileChanged return
// 1 for a section the compile does not write.
TEST_F(SectionTracking, ABackupIsAlwaysTheFileBeforeThisCompile) {
    Put("ADF.INI", "new\n");
    Put("ADF.BAK", "left by an interrupted compile\n");
    BackupSectionFile("ADF");
    EXPECT_EQ(Bytes("ADF.BAK"), "new\n");
    // Without the section file no stale copy stays to be compared.
    std::filesystem::remove(project / "ADF.INI");
    BackupSectionFile("ADF");
    EXPECT_FALSE(Exists("ADF.BAK"));
}

// The second argument selects the gateway. An empty result means that there is no such file,
// either because the gateway has no PLC3 or because the index is past the last section, so callers
// have to test it before use.
TEST_F(SectionTracking, SectionNamesFollowThePlcTarget) {
    EXPECT_EQ(SectionName(kSectionPlc1, false), "LOGIC");
    EXPECT_EQ(SectionName(kSectionPlc3, false), "LOGIC3");
    EXPECT_EQ(SectionName(kSectionPlc1, true), "LOGIC-GTW7");
    EXPECT_EQ(SectionName(kSectionPlc2, true), "LOGIC-GTW7-2");
    EXPECT_EQ(SectionName(kSectionPlc3, true), std::nullopt);
    EXPECT_EQ(SectionName(kSectionRemoteModbusExpanded, true), "REMOTE_MB_DUAL_CORE");
    EXPECT_EQ(SectionName(kSectionAlarms, false), "LCD_ALARMAS");
    EXPECT_EQ(SectionName(kSectionCount, false), std::nullopt);
}

TEST_F(SectionTracking, DownloadIniOrderAndReading) {
    compiler.m_sectionChanged = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
    WriteDownloadIni(compiler);
    // PLC1 .. RMT-DC, then WLS, LAB, SYSTEM, CAL-AI, LIMIT, ALM, then RMT_XP, RMT_XP_MB.
    EXPECT_EQ(
        Bytes("DOWNLOAD.INI"),
        "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n");
    ReadDownloadIni(compiler);
    EXPECT_EQ(Flags(compiler.m_sectionPending), "1000000000010100001");

    // Sums written by older compiles count once; missing lines and words are pending.
    PutDownloadIni("2\n0\n0\n0\nx\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    ReadDownloadIni(compiler);
    EXPECT_EQ(Flags(compiler.m_sectionPending), "1000100000011000001");
    std::filesystem::remove(project / "DOWNLOAD.INI");
    ReadDownloadIni(compiler);
    // With no file at all nothing is known about the last download, so all sections count as
    // pending.
    EXPECT_EQ(Flags(compiler.m_sectionPending), std::string(kSectionCount, '1'));
}

TEST_F(SectionTracking, UnchangedSectionsAfterADownload) {
    PutAll("same\n");
    // With counts above zero the limit and alarm files take part in the compare like the others
    // instead of being left alone.
    g_configSys.m_limitCount = 1;
    g_configSys.m_alarmCount = 1;
    BackupSectionFiles(compiler);
    Put("HOR_GRLS.INI", "other\n");
    Put("SYSTEM_SCRIPT.INI", "");
    Put("SYSTEM_SCRIPT.BAK", "");
    PutDownloadIni(kNothingPending);
    DetectChangedSections(compiler);
    // Position 6 is HOR_GRLS, the one file changed after the backup. The emptied SYSTEM_SCRIPT
    // pair counts as equal.
    EXPECT_EQ(Flags(compiler.m_sectionChanged), "0000001000000000000");
    EXPECT_EQ(CountChangedSections(compiler), 1);
    // Detection uses up the copies, so none is left for the next compile to meet.
    for (int s = 0; s < kSectionCount; ++s)
        EXPECT_FALSE(Exists(*SectionName(s, false) + ".BAK")) << s;
}

TEST_F(SectionTracking, PendingSectionsOfEarlierCompilesCountAsChanged) {
    PutAll("same\n");
    BackupSectionFiles(compiler);
    Put("ADF.INI", "changed\n");
    // A compile that was not downloaded: its sections stay pending, its files stay.
    PutDownloadIni("0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    DetectChangedSections(compiler);
    // The result joins two sources: position 3 is ADF, found by the compare, and position 6 is
    // HOR_GRLS, whose file is unchanged but still pending from before.
    EXPECT_EQ(Flags(compiler.m_sectionChanged), "0001001000000000000");
    RememberPendingSections(compiler);
    EXPECT_EQ(
        Bytes("DOWNLOAD.INI"),
        "0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(Bytes("HOR_GRLS.INI"), "same\n");
    EXPECT_EQ(Bytes("ADF.INI"), "changed\n");

    // The next compile of the unchanged script still sends them, once each.
    BackupSectionFiles(compiler);
    DetectChangedSections(compiler);
    EXPECT_EQ(Flags(compiler.m_sectionChanged), "0001001000000000000");
    RememberPendingSections(compiler);
    EXPECT_EQ(
        Bytes("DOWNLOAD.INI"),
        "0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST_F(SectionTracking, WithoutADownloadIniEverySectionIsPending) {
    PutAll("same\n");
    BackupSectionFiles(compiler);
    // The counts are needed for the full number: at zero, the limit and alarm sections would be
    // left out even though they are pending. The files all equal their copies, so the result comes
    // from the missing file alone.
    g_configSys.m_limitCount = 1;
    g_configSys.m_alarmCount = 1;
    DetectChangedSections(compiler);
    EXPECT_EQ(CountChangedSections(compiler), kSectionCount);
}

// Here the script has no limit or alarm values. LIMITES.INI differs from its copy and both
// sections are pending, and still neither is marked as changed.
TEST_F(SectionTracking, LimitsAndAlarmsOfAScriptWithoutThem) {
    PutAll("same\n");
    PutDownloadIni("0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n1\n0\n0\n"); // LIMIT and ALM pending
    BackupSectionFiles(compiler);
    Put("LIMITES.INI", "from a project save\n");
    DetectChangedSections(compiler);
    // Left alone, never sent, their copies gone; pending flags stay in the file.
    EXPECT_EQ(Flags(compiler.m_sectionChanged), "0000000000000000000");
    EXPECT_EQ(Bytes("LIMITES.INI"), "from a project save\n");
    EXPECT_TRUE(Exists("LCD_ALARMAS.INI"));
    EXPECT_FALSE(Exists("LIMITES.BAK"));
    EXPECT_FALSE(Exists("LCD_ALARMAS.BAK"));
    // The two flags are 0 in m_sectionChanged, so writing that array alone would erase them. They
    // have to be carried over from the file, so that a later script with limits or alarms still
    // sends them.
    RememberPendingSections(compiler);
    EXPECT_TRUE(Bytes("DOWNLOAD.INI").ends_with("1\r\n1\r\n0\r\n0\r\n"));
    // With limit values the file is compared like any other.
    g_configSys.m_limitCount = 2;
    BackupSectionFiles(compiler);
    Put("LIMITES.INI", "new limits\n");
    DetectChangedSections(compiler);
    EXPECT_EQ(compiler.m_sectionChanged[kSectionLimits], 1);
    // The alarm count is still zero, so that section stays unmarked although its line in
    // "DOWNLOAD.INI" is pending.
    EXPECT_EQ(compiler.m_sectionChanged[kSectionAlarms], 0);
}

TEST_F(SectionTracking, ForcedCompilesMarkEverySectionAndBackUpNothing) {
    PutAll("same\n");
    g_configSys.m_limitCount = 1;
    g_configSys.m_alarmCount = 1;
    PutDownloadIni(kNothingPending);
    // Each case expects the full count with unchanged files and nothing pending, so the force
    // alone decides. No copy is made, as there is nothing left to compare.
    auto forced = [&](const char* label) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(AllSectionsForced(compiler));
        BackupSectionFiles(compiler);
        EXPECT_FALSE(Exists("ADF.BAK"));
        DetectChangedSections(compiler);
        EXPECT_EQ(CountChangedSections(compiler), kSectionCount);
    };
    compiler.m_forceDownloadAll = 1;
    forced("force download of all sections");
    // Each switch is cleared before the next is set, which shows that any one of them is enough.
    compiler.m_forceDownloadAll = 0;
    compiler.m_downloadDatabase = 1;
    forced("download without asking");
    compiler.m_downloadDatabase = 0;
    // In binary 511 is nine ones and 2047 eleven. The 510 tried afterwards lacks the lowest bit
    // and forces nothing.
    for (int mask : {511, 2047}) {
        g_loadAreaFlags = mask;
        forced("a command line loading all sections");
    }
    g_loadAreaFlags = 510;
    EXPECT_FALSE(AllSectionsForced(compiler));
}

TEST_F(SectionTracking, TheGatewayHasNoPlc3) {
    compiler.m_gtw7Database = 1;
    // The LOGIC files of the controller are present too, so the missing copies below show that the
    // gateway's names are used in their place, not that there was nothing to copy.
    PutAll("same\n");
    Put("LOGIC-GTW7.INI", "same\n");
    Put("LOGIC-GTW7-2.INI", "same\n");
    BackupSectionFiles(compiler);
    EXPECT_TRUE(Exists("LOGIC-GTW7.BAK"));
    EXPECT_FALSE(Exists("LOGIC.BAK"));
    EXPECT_FALSE(Exists("LOGIC3.BAK"));
    Put("LOGIC-GTW7-2.INI", "changed\n");
    DetectChangedSections(compiler); // no DOWNLOAD.INI: all else pending
    EXPECT_EQ(compiler.m_sectionChanged[kSectionPlc2], 1);
    EXPECT_EQ(compiler.m_sectionChanged[kSectionPlc3], 0);
    // Forcing does not bring PLC3 back: the gateway rule goes before the force, just as it went
    // before the pending state above.
    compiler.m_forceDownloadAll = 1;
    DetectChangedSections(compiler);
    EXPECT_EQ(compiler.m_sectionChanged[kSectionPlc3], 0);
}

// A section stays selected for the restore if it was both selected and changed. Of the five
// selected here ADI and limits have changed, so ADF, trends and remoteOptomux are cleared. The
// three PLCs have their own flags, of which the second remains.
TEST_F(SectionTracking, TheRestoreSkipsUnchangedSections) {
    g_downloadSelection.adf = g_downloadSelection.adi = g_downloadSelection.trends = 1;
    g_downloadSelection.limits = g_downloadSelection.remoteOptomux = 1;
    compiler.m_sectionChanged[kSectionPlc2] = 1;
    compiler.m_sectionChanged[kSectionAdi] = 1;
    compiler.m_sectionChanged[kSectionLimits] = 1;
    g_commandLineMode = 1;
    // A choice made on the command line wins over the change flags, so the first call leaves even
    // the unchanged ADF selected.
    g_loadAreaFlags = 4; // the sections were chosen on the command line
    ClearSectionDownloadFlags(compiler);
    EXPECT_EQ(g_downloadSelection.adf, 1);
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{1, 1, 1}));
    // Command line mode is still on, so it is the load flags that tell whether sections were
    // chosen; at 0 the unchanged ones are skipped.
    g_loadAreaFlags = 0;
    ClearSectionDownloadFlags(compiler);
    EXPECT_EQ(g_downloadSelection.adf, 0);
    EXPECT_EQ(g_downloadSelection.adi, 1);
    EXPECT_EQ(g_downloadSelection.trends, 0);
    EXPECT_EQ(g_downloadSelection.limits, 1);
    EXPECT_EQ(g_downloadSelection.remoteOptomux, 0);
    EXPECT_EQ(g_plcLoadFlags, (std::array<int, 3>{0, 1, 0}));
}

} // namespace
