// The configuration registers as text: STAGE 7 of "script.map" with only the
// registers a script set, the two section files of its limits and alarms, and
// the commented template with every register.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "compiler/ConfigSys.h"
#include "device/SectionCodec.h"
#include "link/Tables.h"
#include "state/Project.h"
#include "state/Version.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"
#include "views/Alarmas.h"
#include "views/Limites.h"

namespace {

// Tests feed statements straight to g_configSys as tokens, have it write its text files into a
// temporary project folder, and compare those files whole or in part. The compiler object and
// g_configSys are shared state, so Script() has to run before Stage7() within a test.
class ConfigText : public CompilerTest {
protected:
    // The project folder the tests change.
    KeptStateGroups kept_{g_project};

    // The body runs after all members are constructed, so project already has its path here
    // although it is declared last.
    ConfigText() { g_ProyectoTq8 = project.Path() + "/"; }

    // Skips the script reader: the words of a statement go into the compiler's tokens, and
    // ParseConfigStatement() takes them from there. Tokens count from 1, so "config.target", "="
    // and a name fill tokens 1 to 3 and leave the count at 3.
    void Script(std::initializer_list<std::vector<std::string>> statements) {
        for (const std::vector<std::string>& tokens : statements) {
            compiler.m_tokenCount = 0;
            for (const std::string& t : tokens)
                Token(compiler, ++compiler.m_tokenCount) = t;
            // ASSERT_EQ in a helper leaves only the helper. The later statements are skipped and
            // the test is marked failed, but its body goes on after Script().
            ASSERT_EQ(g_configSys.ParseConfigStatement(), 0) << tokens[0];
        }
    }
    void Stage7() {
        // Has to be set before each write, because WriteConfigText(1) leaves it at 0, as the first
        // test checks.
        g_configSys.m_writeSectionFiles = 1;
        g_configSys.WriteConfigText(1);
    }
    // Line ends come back as "\n" even where the file holds CR LF. A test about the bytes on disk
    // needs FileBytes() instead.
    std::string Text(const std::string& name) {
        std::string text;
        ReadTextFile(project / name, text);
        return text;
    }

    TempFolder project;
};

// The header begins with a line break of its own, so it also stands at the very start of a
// "script.map" that did not exist before.
const std::string kStage7Header =
    "\n" + std::string(85, '/') + "\n// STAGE 7, System configuration registers present on script.\n\n";

TEST_F(ConfigText, WithoutStatementsStage7HoldsItsHeaderAndNoSectionFileIsWritten) {
    // A map with content shows that stage 7 appends to the file and does not replace it.
    WriteTextFile(project / "script.map", "MAP\n");
    Stage7();
    EXPECT_EQ(Text("script.map"), "MAP\n" + kStage7Header);
    EXPECT_FALSE(std::filesystem::exists(project / "LIMITES.INI"));
    EXPECT_FALSE(std::filesystem::exists(project / "LCD_ALARMAS.INI"));
    EXPECT_EQ(g_configSys.m_writeSectionFiles, 0);
}

TEST_F(ConfigText, Stage7ListsTheSetRegistersInTheirOrderWithTheirRecords) {
    // The target is set second but listed first, and the dynamic memory section is set third but
    // listed last, so the output cannot be following the script.
    Script({{"config.com2.priority.max_rmt", "=", "3"},
            {"config.target", "=", "Helvane_HV_TQ30D"},
            {"config.dynamicMemory.Section3", "=", "PLC2"},
            {"config.limitValue", "=", "LIMIT_MIN_MAX", "RES_FLT_10", "RES_FLT_15", "-10.0", "10.0"},
            {"config.alarm", "=", "RES_BIT_7", "PUMP_FAULT"}});
    Stage7();
    EXPECT_EQ(Text("script.map"),
              kStage7Header +
                  "config.target = Helvane_HV_TQ30D // Target controller for download\n"
                  "config.com2.priority.max_rmt      = 3 \t// 0/255 (PRIORITY_NONE), 1..5 "
                  "(PRIORITY_RMT_1_5) \n"
                  "// (1) Limit value defined.\n"
                  "config.limitValue\t= LIMIT_MIN_MAX RES_FLT_10 RES_FLT_15 -10.000000 10.000000 \t// "
                  "Limit value (1)\n"
                  "// (1) LCD alarm messages defined.\n"
                  "config.alarm\t= RES_BIT_7 PUMP_FAULT \t// Alarm (1)\n"
                  "config.dynamicMemory.Section3 = PLC2 \t// TREND or SCRIPT or PLC2 \n");

    // Each section file holds every record, the last object number before the first.
    const std::string limits = Text("LIMITES.INI");
    // The limit on RES_FLT_10 to RES_FLT_15 gives 15 and then 10. An unused record is 0, 0, 1, 1
    // and two zero limits, not a gap in the file.
    EXPECT_TRUE(
        limits.starts_with("[LIMITES MINIMO/MAXIMO]\n[LIMITE 1]\n3\n9\n15\n10\n-10.000000\n10.000000\n"
                           "[LIMITE 2]\n0\n0\n1\n1\n0.000000\n0.000000\n"))
        << limits;
    EXPECT_TRUE(limits.ends_with("[LIMITE 16]\n0\n0\n1\n1\n0.000000\n0.000000\n[FIN]\n")) << limits;
    // Of the eight records only the first was set by the script. The others carry number 251 and a
    // default message numbered by their slot, 01 to 07.
    EXPECT_EQ(
        Text("LCD_ALARMAS.INI"),
        "[LCD ALARMAS]\n7\nPUMP_FAULT\n251\nALARM_MESSAGE_01\n251\nALARM_MESSAGE_02\n251\nALARM_MESSAGE_03\n"
        "251\nALARM_MESSAGE_04\n251\nALARM_MESSAGE_05\n251\nALARM_MESSAGE_06\n251\nALARM_MESSAGE_07\n[FIN]"
        "\n");
    // The heading has 13 characters, so 15 bytes take in exactly its line end.
    EXPECT_EQ(FileBytes(project / "LCD_ALARMAS.INI").substr(0, 15), "[LCD ALARMAS]\r\n"); // CR LF on disk
}

// The dialogs restore what the compiler writes: each section file reads back
// through the dialog's codec whole, with the script's records in use first and
// the rest unused slots.
TEST_F(ConfigText, TheSectionFilesReadBackThroughTheDialogsCodecs) {
    // All four bounds are exact in binary floating point, so they survive the six-decimal text and
    // can be compared for equality below.
    Script({{"config.limitValue", "=", "LIMIT_MIN_MAX", "RES_FLT_10", "RES_FLT_15", "-10.5", "10.25"},
            {"config.limitValue", "=", "LIMIT_MAX", "ADI_3", "ADI_20", "0", "250"},
            {"config.alarm", "=", "RES_BIT_7", "PUMP_FAULT"},
            {"config.alarm", "=", "RES_BIT_255", "BOILER_OVERHEATED_NOW"}});
    Stage7();

    const DecodedSection limits = ReadSection(kLimitCodec, project / "LIMITES.INI");
    ASSERT_EQ(limits.fault, "");
    ASSERT_EQ(limits.records.size(), static_cast<std::size_t>(kLimitRecords));
    struct Limit {
        int mode, type, start, end;
        float minimum, maximum;
    };
    // Listed in script order with the start before the end, so the codec has to undo the reversed
    // order of the file. LIMIT_MIN_MAX reads back as mode 3 and LIMIT_MAX as mode 2.
    const Limit written[] = {{3, kObjResFlt, 10, 15, -10.5f, 10.25f}, {2, kObjADI, 3, 20, 0.0f, 250.0f}};
    for (int i = 0; i < kLimitRecords; ++i) {
        SCOPED_TRACE(i);
        const RecordFromLines& record = limits.records[static_cast<std::size_t>(i)];
        ASSERT_EQ(record.fault + record.passedOver, "");
        // Guards the std::copy below, which writes into an array of fixed size.
        ASSERT_EQ(record.bytes.size(), LimitBytes{}.size());
        EXPECT_EQ(kLimitCodec.unused(i, record.bytes), i >= 2);
        // The expected array has two entries, so the loop must not index it for the unused slots.
        if (i >= 2) continue;
        LimitBytes bytes{};
        std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin());
        const LimitRecord r = LimitOfBytes(bytes);
        const Limit& w = written[i];
        EXPECT_EQ(std::vector<int>({r.mode, r.type, r.start, r.end}), std::vector<int>({w.mode, w.type, w.start, w.end}));
        EXPECT_EQ(r.minimum, w.minimum);
        EXPECT_EQ(r.maximum, w.maximum);
    }

    const DecodedSection alarms = ReadSection(kAlarmCodec, project / "LCD_ALARMAS.INI");
    ASSERT_EQ(alarms.fault, "");
    ASSERT_EQ(alarms.records.size(), static_cast<std::size_t>(kAlarmCount));
    for (int i = 0; i < kAlarmCount; ++i) {
        SCOPED_TRACE(i);
        const RecordFromLines& record = alarms.records[static_cast<std::size_t>(i)];
        ASSERT_EQ(record.fault + record.passedOver, "");
        // A record is one byte for the alarm number followed by the message. The size is asserted
        // first because subspan(1) and bytes[0] need a record that is not empty.
        ASSERT_EQ(record.bytes.size(), 1 + kAlarmMessageChars);
        const std::string message = AlarmMessageOfBytes(std::span(record.bytes).subspan(1));
        const int number = AlarmNumberOfByte(record.bytes[0]);
        if (i == 0) {
            EXPECT_EQ(number, 7);
            // Messages have a fixed width of 16, so the ten characters of PUMP_FAULT are followed
            // by six spaces.
            EXPECT_EQ(message, "PUMP_FAULT      ");
        } else if (i == 1) {
            EXPECT_EQ(number, 255);
            EXPECT_EQ(message, "BOILER_OVERHEATE"); // cut to the LCD's line by both
        } else {
            EXPECT_EQ(number, 251);
            EXPECT_EQ(message, Format("ALARM_MESSAGE_%02d", i));
        }
    }
}

TEST_F(ConfigText, TheTemplateCarriesEveryRegisterAndIsShown) {
    TextViewerGuard viewer(project.Path());
    g_configSys.m_templateMode = 1;
    // Comes out as "LIMIT_MIN_MAX ADF_1 ADF_2 0.000000 1.000000": 3 selects the mode, 5 the ADF
    // objects, then the two object numbers and the bounds.
    g_configSys.m_limits[0] = {3, 5, 1, 2, 0.0f, 1.0f}; // the example limit of the dialog
    g_configSys.m_limitCount = 1;
    // No alarm is filled in, so the one line written shows the default record, RES_BIT_251 with
    // ALARM_MESSAGE_00.
    g_configSys.m_alarmCount = 1;
    g_configSys.WriteConfigText(0);
    const std::string text = Text("CONFIGSYS.TXT");
    EXPECT_TRUE(text.starts_with(Format("// System configuration created with SW version %d.%d.%s\n\n",
                                        g_programVersion.major, g_programVersion.minor,
                                        g_programVersion.subRevision)))
        << text;
    // Only lines that begin with "config." count, not mentions inside comments. The text opens
    // with a comment line, so no register can be missed at offset 0. Searching on from at + 1
    // steps past the line break just found.
    int registerLines = 0;
    for (std::size_t at = text.find("\nconfig."); at != std::string::npos;
         at = text.find("\nconfig.", at + 1))
        ++registerLines;
    EXPECT_EQ(registerLines, kConfigKeys); // one line per key; one limit and one alarm record
    EXPECT_NE(
        text.find("config.limitValue\t= LIMIT_MIN_MAX ADF_1 ADF_2 0.000000 1.000000 \t// Limit value (1)\n"),
        std::string::npos);
    EXPECT_NE(text.find("config.alarm\t= RES_BIT_251 ALARM_MESSAGE_00 \t// Alarm (1)\n"), std::string::npos);
    EXPECT_NE(text.find("min_value \"must be >\" max_value \n"), std::string::npos);
    EXPECT_NE(text.find("config.com3.rmt51_255master = COM3  \t//"), std::string::npos);
    EXPECT_NE(text.find("config.dynamicMemory.Section2 = TREND \t//"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), project / "CONFIGSYS.TXT");
    std::filesystem::remove(project / "viewer-opened.txt"); // the second text is shown too

    // Without the template: only what is present, as "CONFIGSYS.INI".
    g_configSys.ResetConfigDefaults();
    Script({{"config.com1.baud", "=", "BAUD_19200"}});
    g_configSys.WriteConfigText(0);
    EXPECT_NE(Text("CONFIGSYS.INI").find("config.com1.baud      = BAUD_19200 \t//"), std::string::npos);
    // A group heading must not appear when only the registers that were set are listed.
    EXPECT_EQ(Text("CONFIGSYS.INI").find("// Comm ports"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), project / "CONFIGSYS.INI");
}

} // namespace
