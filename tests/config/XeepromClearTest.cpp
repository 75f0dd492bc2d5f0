// The factory defaults of the controller and of the gateway against tq8sim: the
// marks of EEPROM byte 99 and what the restart then erases, the sections erased
// at once, the remote areas, the forced clear and the command line's clear.

#include <gtest/gtest.h>

#include "config/XeepromClear.h"

#include "config/XeepromClearGTW7.h"
#include "device/DeviceTexts.h"
#include "device/PasswordsStore.h"
#include "link/LinkState.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/FactoryDefaultsTemplates.h"
#include "resources/celmora/LinkTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

constexpr const char* kRestartQuestion = "The sections to be deleted have been marked";
constexpr const char* kEraseQuestion = "Do you want to erase the selected section?";
constexpr const char* kResetQuestion = "If you send a RESET command";

SimLinkOptions Controller3(int memories = 0x01, bool dualCore = false, std::string model = "TQ5") {
    SimLinkOptions options;
    options.controller.firmware = 3200;
    options.controller.fittedMemories = static_cast<std::uint8_t>(memories);
    options.controller.dualCore = dualCore;
    options.controller.model = std::move(model);
    return options;
}

class FactoryDefaults : public ViewTest {
protected:
    explicit FactoryDefaults(SimLinkOptions options = Controller3()) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates();
        g_firmwareVersion = 3.20f;
        g_identityText = Device().Config().model + "-3.20, Hw1";
    }
    // The clear commands the controller took, by section code.
    std::vector<int> Clears() {
        std::vector<int> codes;
        for (const WriteRecord& w : TableWrites(kTableRam))
            if (w.sub == 15 && w.data.empty()) codes.push_back(w.address);
        return codes;
    }
    // The EEPROM bytes written, in order, as (address, value).
    std::vector<std::pair<int, int>> EepromWrites() {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : TableWrites(kTableEeprom))
            if (w.data.size() == 1) found.emplace_back(w.address, w.data[0]);
        return found;
    }
    // Schedule record 3 as a read of it answers.
    std::string Schedule3() { return Device().HandleFrame(FinishedAt(255, ">aa1E66000003cc\r")); }
};

TEST_F(FactoryDefaults, OkWithNoSectionUnmarksAndAsksNothing) {
    desktop.When(IDD_XEEPROM_CLEAR).Click(IDC_XC_NONE).Click(IDC_XC_OK);
    CXeepromClear dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{{99, 0}, {0, 0}, {1, 0}}));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_TRUE(Clears().empty());
}

TEST_F(FactoryDefaults, MarkedSectionsGoAtTheRestart) {
    Device().SetRecord(0x66, 0, 3, {1, 2, 3});
    const std::string stored = Schedule3();
    Device().AddLogEvent(5);
    SetAdb(4, 9);
    desktop.When(IDD_XEEPROM_CLEAR)
        .Click(IDC_XC_NONE)
        .Check(IDC_XC_SCHEDULES)
        .Check(IDC_XC_LOG)
        .Click(IDC_XC_OK)
        .When(IDD_RESET)
        .Click(IDC_RESET_DEVICE);
    desktop.AnswerMessageBox(IDYES, kRestartQuestion);
    desktop.AnswerMessageBox(IDYES, kResetQuestion);
    CXeepromClear dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{{99, 0x90}, {0, 0x55}, {1, 0xAA}}));
    EXPECT_EQ(Device().Restarts(), 1);
    EXPECT_EQ(Device().LogHead(), 0) << "the log erased";
    EXPECT_NE(Schedule3(), stored) << "the schedules erased";
    EXPECT_EQ(Device().Point(kSimADB, 4).value, 9) << "the registers were not marked";
    EXPECT_EQ((std::array<int, 3>{Device().Eeprom(99), Device().Eeprom(0), Device().Eeprom(1)}),
              (std::array<int, 3>{0, 0, 0}))
        << "the marks go with the sections";
    EXPECT_TRUE(Clears().empty()) << "nothing erased before the restart";
}

class FactoryDefaultsDualCore : public FactoryDefaults {
protected:
    FactoryDefaultsDualCore() : FactoryDefaults(Controller3(0x01, true, "TQ8")) {}
};

TEST_F(FactoryDefaultsDualCore, TheRestartClearsPlc2AndPlc3OnlyWithThePlcSection) {
    for (bool plc : {false, true}) {
        SCOPED_TRACE(plc);
        Device().ClearWrites();
        auto script = desktop.When(IDD_XEEPROM_CLEAR).Click(IDC_XC_NONE).Check(IDC_XC_TRENDS);
        if (plc) script.Check(IDC_XC_PLC);
        script.Click(IDC_XC_OK).When(IDD_RESET).Escape();
        desktop.AnswerMessageBox(IDYES, kRestartQuestion);
        CXeepromClear dialog;
        dialog.DoModal();
        EXPECT_EQ(g_dualCoreActive, 1);
        EXPECT_EQ(Clears(), plc ? (std::vector<int>{0x81, 0x82}) : std::vector<int>{});
    }
}

TEST_F(FactoryDefaultsDualCore, TheExtendedRemoteAreasAreZeroedInTheDualCoreMemory) {
    desktop.When(IDD_XEEPROM_CLEAR)
        .Check(IDC_XC_RESFLT_EXTENDED)
        .Click(IDC_XC_CLEAR_REMOTES)
        .Click(IDC_XC_EXIT);
    CXeepromClear dialog;
    dialog.DoModal();
    const auto writes = TableWrites(kTableExtMemory);
    ASSERT_EQ(writes.size(), 54u);
    EXPECT_EQ(writes.front().sub, 3);
    EXPECT_EQ(writes.front().address, 31000);
    EXPECT_EQ(writes.back().address, 31000 + 16 * 53);
}

class FactoryDefaultsNvram : public FactoryDefaults {
protected:
    FactoryDefaultsNvram() : FactoryDefaults(Controller3(0x41)) {}
};

TEST_F(FactoryDefaultsNvram, TheRemoteAreasClearedAsTicked) {
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF2E6F0A0005",
                          .kind = FaultKind::NReply,
                          .code = "12",
                          .repeat = true});
    desktop.When(IDD_XEEPROM_CLEAR)
        .Check(IDC_XC_REMOTE_MODBUS)
        .Check(IDC_XC_REMOTE_EXTENDED)
        .Click(IDC_XC_CLEAR_REMOTES)
        .Click(IDC_XC_EXIT);
    CXeepromClear dialog;
    dialog.DoModal();
    std::vector<int> blocks;
    for (const WriteRecord& w : Writes()) {
        if (w.table == kTableExtMemory) {
            EXPECT_EQ(w.sub, 4);
            EXPECT_EQ(w.data, std::vector<std::uint8_t>(16, 0));
            blocks.push_back(w.address);
        }
    }
    EXPECT_EQ(FramesOf("2E6F0A").size(), 50u) << "a refused record is passed over";
    ASSERT_EQ(blocks.size(), 52u);
    EXPECT_EQ(blocks[0], 10);
    EXPECT_EQ(blocks[1], 26);
    EXPECT_EQ(blocks.back(), 826);
    EXPECT_EQ(FramesOf("2E6F0A0000").front(), FinishedAt(255, ">aa2E6F0A000000000000cc\r"));
}

TEST_F(FactoryDefaults, ASectionButtonAsksThenErasesAtOnce) {
    Device().SetRecord(0x66, 0, 3, {1, 2, 3});
    desktop.When(IDD_XEEPROM_CLEAR)
        .Click(IDC_XC_CLEAR_SCHEDULES)
        .Click(IDC_XC_CLEAR_LABELS)
        .Click(IDC_XC_EXIT);
    desktop.AnswerMessageBox(IDYES, kEraseQuestion);
    desktop.AnswerMessageBox(IDNO, kEraseQuestion);
    CXeepromClear dialog;
    dialog.DoModal();
    EXPECT_EQ(Clears(), std::vector<int>{0x10});
    EXPECT_EQ(FramesOf("2E6F0F0010").front(), FinishedAt(255, ">aa2E6F0F0010cc\r"));
}

TEST_F(FactoryDefaults, TheForcedClearNeedsTheServiceLevelAndAllEightSections) {
    ::mkdir((link.HelvaneFolder() + "/TQ8").c_str(), 0755);
    LevelPasswords settings;
    settings.Set("service", "svc", LevelPasswords::kFewestIterations);
    ASSERT_TRUE(settings.Save(LevelPasswords::DefaultPath()));
    desktop.When(IDD_XEEPROM_CLEAR)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_XC_FORCE_CLEAR)->IsWindowEnabled()); })
        .Check(IDC_XC_LOG, false)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_XC_FORCE_CLEAR)->IsWindowEnabled()); })
        .Click(IDC_XC_ALL)
        .Click(IDC_XC_FORCE_CLEAR)
        .When(IDD_PASSWORD)
        .SetText(IDC_PASSWORD_TEXT, "wrong")
        .Click(IDC_PASSWORD_OK)
        .When(IDD_XEEPROM_CLEAR)
        .Click(IDC_XC_FORCE_CLEAR)
        .When(IDD_PASSWORD)
        .SetText(IDC_PASSWORD_TEXT, "svc")
        .Click(IDC_PASSWORD_OK)
        .When(IDD_RESET)
        .Escape()
        .When(IDD_XEEPROM_CLEAR)
        .Click(IDC_XC_EXIT);
    desktop.AnswerMessageBox(IDOK, "Incorrect access key administrator level.");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the entire EEPROM?");
    CXeepromClear dialog;
    dialog.DoModal();
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{{99, 0xFF}, {0, 0xFF}, {1, 0xFF}}));
}

TEST_F(FactoryDefaults, TheGatewaysDialogRunsOnItsOwnDatabase) {
    int databaseMode = -1;
    desktop.When(IDD_XEEPROM_CLEAR)
        .Do([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_XC_GTW7)->IsWindowEnabled()) << "only over IP";
            d.GetDlgItem(IDC_XC_GTW7)->EnableWindow(TRUE);
        })
        .Click(IDC_XC_GTW7)
        .When(IDD_XEEPROM_CLEAR_GTW7)
        .Do([&](CDialog&) { databaseMode = g_gtw7DatabaseMode; })
        .Click(IDCANCEL);
    CXeepromClear dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(databaseMode, 1);
    EXPECT_EQ(g_gtw7DatabaseMode, 0);
}

TEST_F(FactoryDefaults, TheGatewayErasesTickedSectionsOrRestartsForAll) {
    desktop.When(IDD_XEEPROM_CLEAR_GTW7).Check(IDC_XG_EMAIL).Check(IDC_XG_PLC2).Click(IDOK);
    CXeepromClearGTW7 some;
    EXPECT_EQ(some.DoModal(), IDOK);
    EXPECT_EQ(Clears(), (std::vector<int>{0x20, 0x80})) << "no question, in bit order";

    Device().ClearWrites();
    desktop.When(IDD_XEEPROM_CLEAR_GTW7).Click(IDC_XG_ALL).Click(IDOK);
    desktop.AnswerMessageBox(IDNO, kRestartQuestion);
    CXeepromClearGTW7 all;
    EXPECT_EQ(all.DoModal(), IDOK);
    EXPECT_TRUE(Clears().empty());
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

// --- the command line ---

TEST_F(FactoryDefaults, TheCommandLineClearsOneCodeAndLeavesItsResult) {
    CommandLine();
    struct Case {
        const char* name;
        int flags;
        bool refused;
        int result;
    };
    const Case cases[] = {
        {"taken", 0x103, false, 0},
        {"refused", 0x08, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.Site().Faults().Clear();
        if (c.refused) FailCommand("2E6F0F", "12");
        const std::size_t before = FramesOf("2E6F0F").size();
        g_clearFlags = c.flags;
        CXeepromClear dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(g_clearFlags, c.result);
        const auto clears = FramesOf("2E6F0F");
        ASSERT_EQ(clears.size(), before + 1) << "one clear command";
        EXPECT_EQ(clears.back(), FinishedAt(255, Format(">aa2E6F0F%04Xcc\r", c.flags & 0xFF)));
    }
}

class FactoryDefaultsNoPort : public FactoryDefaults {
protected:
    FactoryDefaultsNoPort()
        : FactoryDefaults([] {
              SimLinkOptions options = Controller3();
              options.openFails = true;
              return options;
          }()) {}
};

TEST_F(FactoryDefaultsNoPort, ACommandLineClearWithoutAPortEndsAtOnceWith100) {
    CommandLine();
    g_clearFlags = 3;
    CXeepromClear dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_clearFlags, kClearResultNoPort);
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_NE(desktop.Console().find("ComPortErr,"), std::string::npos);
}

// A restart while the controller clears: no answer, and the clear counts as done.
class FactoryDefaultsRestarting : public FactoryDefaults {
protected:
    FactoryDefaultsRestarting()
        : FactoryDefaults([] {
              SimLinkOptions options = Controller3();
              options.controller.clearRestarts = true;
              return options;
          }()) {}
};

TEST_F(FactoryDefaultsRestarting, ASilentControllerHasRestartedAfterTheClear) {
    CommandLine();
    g_clearFlags = 2;
    SetAdb(4, 9);
    CXeepromClear dialog;
    dialog.DoModal();
    EXPECT_EQ(g_clearFlags, 0);
    EXPECT_EQ(Device().Point(kSimADB, 4).value, 0);
    EXPECT_EQ(Device().Restarts(), 1);
    EXPECT_EQ(g_resetRequested, 0);
}

} // namespace
