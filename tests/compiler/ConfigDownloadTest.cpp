// The configuration registers into a simulated controller: what each register
// writes (table, address, encoded byte), the port gates over IP, the BACnet ID
// and its firmware clamp, the target check with its report, the memory check
// with the dynamic memory, and where a failure stops the download.

#include <gtest/gtest.h>

#include <optional>

#include "compiler/ConfigSys.h"
#include "compiler/SectionTracking.h"
#include "link/Tables.h"
#include "platform/io/ProcessExit.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/Settings.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"

namespace {

struct Written {
    int table;
    int sub;
    int address;
    std::vector<std::uint8_t> data;
    bool operator==(const Written&) const = default;
};
void PrintTo(const Written& w, std::ostream* out) {
    *out << std::hex << "{0x" << w.table << " sub " << w.sub << " @0x" << w.address << ":";
    for (int b : w.data)
        *out << " " << b;
    *out << "}";
}

class ConfigDownload : public CompilerTest {
protected:
    // The project folder and the run mode the tests change; given back after the link has gone.
    KeptStateGroups kept_{g_project, g_runMode};

    ConfigDownload() { g_ProyectoTq8 = project.Path() + "/"; }

    // The controller, with the firmware the program identified it with.
    void Connect(ControllerConfig controller = {}, float firmware = 2.79f) {
        link.emplace(SimLinkOptions{.controller = controller});
        g_firmwareVersion = firmware;
    }
    // Statements as a script gives them ("config.com1.address = 5").
    void Script(std::initializer_list<std::vector<std::string>> statements) {
        for (const std::vector<std::string>& tokens : statements) {
            compiler.m_tokenCount = 0;
            for (const std::string& t : tokens)
                Token(compiler, ++compiler.m_tokenCount) = t;
            ASSERT_EQ(g_configSys.ParseConfigStatement(), 0) << tokens[0];
        }
    }
    // The table writes the controller accepted, in order.
    std::vector<Written> Writes() {
        std::vector<Written> writes;
        for (const WriteRecord& w : link->Device().Writes())
            if (w.kind == WriteKind::TableWrite) writes.push_back({w.table, w.sub, w.address, w.data});
        return writes;
    }

    std::optional<SimLink> link;
    TempFolder project;
};

Written Eeprom(int address, std::uint8_t value) {
    return {kTableEeprom, 0, address, {value}};
}

TEST_F(ConfigDownload, EachRegisterWritesItsEncodedByteAtItsAddress) {
    struct Case {
        std::vector<std::string> statement;
        std::vector<Written> writes;
    };
    const Case cases[] = {
        {{"config.com1.BACnetRFtoWatch", "=", "256"}, {Eeprom(0x7EE7, 255)}},
        {{"config.com1.BACnetRFtoWatch", "=", "10"}, {Eeprom(0x7EE7, 9)}},
        {{"config.com1.BACnetRFtimeToOffline", "=", "256"}, {Eeprom(0x7EE6, 255)}},
        {{"config.com2.priority.max_rmt", "=", "255"}, {Eeprom(0x2573, 5)}},
        {{"config.com2.priority.max_rmt", "=", "3"}, {Eeprom(0x2573, 2)}},
        {{"config.comm.led", "=", "LED_COM2"}, {Eeprom(0x2575, 24)}},
        {{"config.acc.RFSQH", "=", "ENABLE"}, {Eeprom(0x001F, 255)}},
        {{"config.bo.bacnetPriorityEnable", "=", "DISABLE"}, {Eeprom(0x7ECA, 255)}},
        {{"config.dst.mode", "=", "DST_MANUAL"}, {Eeprom(0x0057, 255)}},
        {{"config.map.minOfYear", "=", "7"}, {Eeprom(0x7EC8, 7)}},
        {{"config.com1.modbus.singMultCoilWriteAction", "=", "SET"}, {Eeprom(0x7DC9, 255)}},
        {{"config.com1.modbus.singMultRegWriteAction", "=", "SET"}, {Eeprom(0x7EE4, 1)}},
        // A port's address marks its four line registers: serial link, so all four go.
        {{"config.com1.address", "=", "5"}, {Eeprom(2, 5), Eeprom(3, 2), Eeprom(4, 1), Eeprom(5, 0)}},
        {{"config.com2.protocol", "=", "PROTOCOL_MODBUS_MASTER"}, {Eeprom(0x000B, 6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement[0] + " = " + c.statement[2]);
        g_configSys.ResetConfigDefaults();
        Connect();
        Script({c.statement});
        EXPECT_EQ(g_configSys.DownloadConfig(), 0);
        EXPECT_EQ(Writes(), c.writes);
    }
}

TEST_F(ConfigDownload, OverIpAPortsLineSettingsNeedItsSetOverIp) {
    Script({{"config.com1.address", "=", "5"},
            {"config.com1.lastRmtPoll", "=", "40"},
            {"config.com2.address", "=", "6"}});
    const auto addresses = [](const std::vector<ConfigWrite>& plan) {
        std::vector<int> list;
        for (const ConfigWrite& w : plan)
            list.push_back(w.address);
        return list;
    };
    EXPECT_EQ(addresses(PlanRegisterWrites(g_configSys, false, 2.79f)),
              (std::vector<int>{2, 3, 4, 5, 0x7DC4, 7, 8, 9, 10}));
    // The other COM1 registers still go.
    EXPECT_EQ(addresses(PlanRegisterWrites(g_configSys, true, 2.79f)), std::vector<int>{0x7DC4});
    Script({{"config.com1.setOverIP", "=", "ENABLE"}});
    EXPECT_EQ(addresses(PlanRegisterWrites(g_configSys, true, 2.79f)),
              (std::vector<int>{2, 3, 4, 5, 0x7DC4}));
}

TEST_F(ConfigDownload, TheBacnetIdGoesAsBytesClampedBelowFirmware3164) {
    Connect({}, 3.150f);
    Script({{"config.com1.BACnetID", "=", "100000"}});
    desktop.AnswerMessageBox(IDOK, "For firmware version < 3.16.4 BACnetID is limited");
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    EXPECT_EQ(Writes(), (std::vector<Written>{{kTableExtMemory, 0, 0x7DF6, {0x00}},
                                              {kTableExtMemory, 0, 0x7DF8, {0xFF, 0xFF}}}));

    link->Device().ClearWrites();
    g_firmwareVersion = 3.164f;
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    EXPECT_EQ(Writes(), (std::vector<Written>{{kTableExtMemory, 0, 0x7DF6, {0x01}},
                                              {kTableExtMemory, 0, 0x7DF8, {0xA0, 0x86}}}));
}

TEST_F(ConfigDownload, Com3RegistersGoToBank3OnlyForTheDualCoreTarget) {
    Connect({.dualCore = true});
    Script({{"config.target", "=", "Helvane_HV_TQ30D"},
            {"config.com3.address", "=", "9"},
            {"config.com3.rmt51_255master", "=", "COM3"}});
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    EXPECT_EQ(Writes(), (std::vector<Written>{{kTableExtMemory, 3, 2, {9}},
                                              {kTableExtMemory, 3, 3, {2}},
                                              {kTableExtMemory, 3, 4, {1}},
                                              {kTableExtMemory, 3, 5, {0}},
                                              {kTableExtMemory, 3, 0x0D, {3}}}));
    EXPECT_EQ(link->Device().Bank(3).Read(2), 9);
}

TEST_F(ConfigDownload, ATargetThatRefusesTheControllerIsReportedAndNothingIsWritten) {
    Connect({.modelCode = 1}); // a TQ30P base without dual core: kind 13
    Script({{"config.target", "=", "Helvane_HV_TQ30D"}, {"config.com1.address", "=", "5"}});
    desktop.AnswerMessageBox(IDOK,
                             "Target mismatch:\n\n  Model selected [s04]: \tHelvane_HV_TQ30D\n  Model found "
                             "[f13]:   \tHelvane-HV-TQ30P-!DualCore");
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigTargetMismatch);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(g_identityText, "TQ5-2.79, Hw1"); // refreshed by the download's own identification

    // Any accepts it, and so does a target that names the kind.
    Script({{"config.target", "=", "Helvane_HV_TQ30P"}});
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
}

TEST_F(ConfigDownload, InACommandLineRunAMismatchEndsTheProcessWith21AfterKeepingTheSections) {
    Connect({.modelCode = 1});
    g_commandLineMode = 1;
    compiler.m_sectionChanged[kSectionAdf] = 1;
    std::string nothingPending;
    for (int i = 0; i < kSectionCount; ++i)
        nothingPending += "0\n";
    WriteTextFile(project / "DOWNLOAD.INI", nothingPending);
    Script({{"config.target", "=", "Helvane_NWK_GTW7"}});
    try {
        g_configSys.DownloadConfig();
        ADD_FAILURE() << "the process did not end";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, kTargetMismatchExitCode);
    }
    EXPECT_EQ(FileBytes(project / "script_error.txt"),
              "Target mismatch: model selected [s12]: Helvane_NWK_GTW7, model found [f13]: "
              "Helvane-HV-TQ30P-!DualCore\r\n");
    EXPECT_NE(desktop.Console().find("\nTarget mismatch: model selected [s12]"), std::string::npos);
    EXPECT_EQ(FileBytes(project / "DOWNLOAD.INI").substr(0, 12), "0\r\n0\r\n0\r\n1\r\n"); // ADF pending
}

TEST_F(ConfigDownload, TheEmulatorPassesEveryTargetButTheGateway) {
    Connect({.modelCode = 7, .dualCore = true}); // kind 20
    Script({{"config.target", "=", "Helvane_RZ"}});
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    Script({{"config.target", "=", "Helvane_NWK_GTW7"}});
    desktop.AnswerMessageBox(IDOK, "[f20]:   \tTQ-Emulator");
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigTargetMismatch);
}

TEST_F(ConfigDownload, WithoutStatementsOnlyTheIdentityAndTheMemoryAreRead) {
    Connect();
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(link->Frames(), (std::vector<std::string>{">FF09F5\r", ">FF1E730000008C\r", ">FF1E6B00002CAF\r"}));
}

TEST_F(ConfigDownload, AnIdentityThatIsNoControllerOfTheFamilyEndsWith223Silently) {
    Connect({.model = "XX5"});
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigTargetMismatch);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// An answer too short for an identity, or a bare acknowledgement, to every try
// is no answer at all: the transfer failed, and the identity stays as it was.
TEST_F(ConfigDownload, AnAnswerWithoutAnIdentityLeavesTheIdentityAsItWas) {
    Connect();
    for (const FaultKind kind : {FaultKind::Short, FaultKind::Bare}) {
        SCOPED_TRACE(static_cast<int>(kind));
        g_identityText = "TQ5-2.79, Hw1";
        g_identityRecord = "the last identity";
        link->Site().Faults().Clear();
        link->Site().AddFault(
            {.match = FaultMatch::Command, .text = "09", .kind = kind, .dataBytes = 1, .repeat = true});
        EXPECT_EQ(g_configSys.DownloadConfig(), kConfigWriteFailed);
        EXPECT_EQ(g_identityText, "TQ5-2.79, Hw1");
        EXPECT_EQ(g_identityRecord, "the last identity");
    }
}

TEST_F(ConfigDownload, TheMemoryExpansionIsCheckedAndTheDynamicMemoryWrittenOnTheBaseMemory) {
    Connect();
    Script({{"config.acc.32KQ", "=", "ENABLE"}, {"config.dynamicMemory.Section1", "=", "SCRIPT"}});
    desktop.AnswerMessageBox(IDOK, "No memory expansion XPM-32KQ detected");
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigMemoryMissing);
    EXPECT_TRUE(Writes().empty());

    link->Device().SetEeprom(kEepromInstalledMemory, 0x41);
    EXPECT_EQ(g_configSys.DownloadConfig(), 0); // fitted: the rest of the memory step is skipped
    EXPECT_TRUE(Writes().empty());

    g_configSys.ResetConfigDefaults();
    link->Device().SetEeprom(kEepromInstalledMemory, 0x01);
    Script(
        {{"config.dynamicMemory.Section1", "=", "SCRIPT"}, {"config.dynamicMemory.Section2", "=", "PLC3"}});
    EXPECT_EQ(g_configSys.DownloadConfig(), 0);
    EXPECT_EQ(Writes(), (std::vector<Written>{{kTableExtMemory, 0, 0x7DFC, {0x02, 0x01, 0, 0, 1, 4, 0}},
                                              Eeprom(0x7DFA, 0xCD)}));
}

TEST_F(ConfigDownload, AFailedOrUnfitValueStopsWith224KeepingWhatWasWritten) {
    Connect();
    Script({{"config.comm.led", "=", "LED_COM2"}, {"config.com1.address", "=", "5"}});
    link->Site().AddFault({.match = FaultMatch::Command,
                           .text = "2E6B000003",
                           .kind = FaultKind::NReply,
                           .code = "06",
                           .repeat = true});
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigWriteFailed);
    const std::vector<Written> writes = Writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], Eeprom(0x2575, 24));
    EXPECT_EQ(writes.back().address, 3); // nothing after the refused frame
    link->Site().Faults().Clear();

    // A number the statement could not take holds -1: its turn ends the download.
    g_configSys.ResetConfigDefaults();
    g_configSys.m_register[kCfgCom1BridgeMin] = -1;
    g_configSys.m_present[kCfgCom1BridgeMin] = 1;
    link->Device().ClearWrites();
    EXPECT_EQ(g_configSys.DownloadConfig(), kConfigWriteFailed);
    EXPECT_TRUE(Writes().empty());

    EXPECT_EQ(WriteEepromSystemByte(-1, 2), kConfigWriteFailed);
    EXPECT_EQ(WriteTable71Byte(0, 5, 0x10000), kConfigWriteFailed);
}

} // namespace
