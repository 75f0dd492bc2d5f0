// The editor's start-up against tq8sim: the dual-core and expanded-point flags by
// firmware and EEPROM bytes, the warnings and when they stay away, the captions
// and title, the timer's first tick (on the serial and the emulator's IP link), a
// command-line opening, and the view switch.

#include <gtest/gtest.h>

#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "sim/SimServer.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// The expanded-points box is ticked when bit 6 of this byte is set and the byte at
// kEepromExpandedRemotes holds 100. With 100 there, 0x40 and 0x41 both tick it and 0x00 does not;
// 0x40 with 99 there does not either.
constexpr int kEepromInstalledMemory = 0x2C;
constexpr int kEepromExpandedRemotes = 0x7D78;

// The link options and the identity text both have to describe a dual-core controller before an
// editor opens. The options go to the base constructor, so the function that makes them is static;
// the text is set in the body, after the base has been built.
class DualCoreEditor : public PlcEditor {
protected:
    DualCoreEditor() : PlcEditor(Options()) { g_identityText = "TQ5-2.79 Hw1"; }
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.dualCore = true;
        return options;
    }
};

// Each case opens and closes one editor on the same simulated controller, so it sets the firmware
// and both bytes anew. 2.47 and 2.48 stand on either side of the edge: at 2.47 the flag ends at 0
// although the simulated controller is dual core.
TEST_F(DualCoreEditor, DualCoreFromFirmware248AndExpandedPointsFromTheEeprom) {
    struct Case {
        const char* name;
        float firmware;
        int memoryByte;
        int remotesByte;
        int dualCore;
        int expanded;
    };
    const Case cases[] = {
        {"2.47 never asks the identity record", 2.47f, 0x40, 100, 0, 1},
        {"2.48 asks it", 2.48f, 0x00, 100, 1, 0},
        {"the expansion without the mark", 2.79f, 0x40, 99, 1, 0},
        {"bit 6 and the mark", 2.79f, 0x41, 100, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_firmwareVersion = c.firmware;
        // Preset to the opposite of the expected value, so that the check after Run passes only if
        // the opening writes the flag: a case expecting 0 starts from 1.
        g_dualCoreActive = 1 - c.dualCore;
        link.Device().SetEeprom(kEepromInstalledMemory, static_cast<std::uint8_t>(c.memoryByte));
        link.Device().SetEeprom(kEepromExpandedRemotes, static_cast<std::uint8_t>(c.remotesByte));
        MarkFrames();
        Run([&](CLogic& e) {
            EXPECT_EQ(e.m_core2Active, c.dualCore);
            EXPECT_EQ(e.IsDlgButtonChecked(IDC_LOGIC_EXPANDED_REMOTES), static_cast<UINT>(c.expanded));
        });
        EXPECT_EQ(g_dualCoreActive, c.dualCore);
        EXPECT_EQ(g_expandedMemoryActive, c.expanded);
    }
}

TEST_F(PlcEditor, WarningsOnOpeningByEepromBytes) {
    struct Case {
        const char* name;
        int slaveByte; // EEPROM address 2
        int plc2Byte;  // EEPROM address 0x257F
        int plc;
        int transfer;
        int gateway;
        std::vector<std::string> warnings;
    };
    const std::string slave = "Attention; This device is configured as COM1 or COM2 slave";
    const std::string plc2 = "Attention; The PLC two of dual core controller is disabled.";
    // A slave byte of 0 draws the first warning and a PLC-2 byte of 0x00 the second, but the
    // second also needs PLC index 1 to be active. The transfer and gateway rows keep bytes that
    // would otherwise warn, so their empty lists show the suppression at work.
    const Case cases[] = {
        {"neither", 1, 0xFF, 1, 0, 0, {}},
        {"a slave", 0, 0xFF, 0, 0, 0, {slave}},
        {"both, slave first", 0, 0x00, 1, 0, 0, {slave, plc2}},
        {"PLC-2 disabled seen only on PLC-2", 1, 0x00, 0, 0, 0, {}},
        {"no warning in a project transfer", 0, 0xFF, 0, 1, 0, {}},
        {"none with the standalone gateway", 0, 0x00, 1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.Device().SetEeprom(2, static_cast<std::uint8_t>(c.slaveByte));
        link.Device().SetEeprom(0x257F, static_cast<std::uint8_t>(c.plc2Byte));
        g_activePlc = c.plc;
        g_projectTransferActive = c.transfer;
        g_gtw7Standalone = c.gateway;
        for (const std::string& w : c.warnings)
            desktop.AnswerMessageBox(IDOK, w);
        // MessageBoxes keeps the boxes of the earlier cases too, so each case counts from here; an
        // unexpected box shows up as a difference larger than its list.
        const std::size_t before = desktop.MessageBoxes().size();
        Run([](CLogic&) {});
        EXPECT_EQ(desktop.MessageBoxes().size() - before, c.warnings.size());
    }
    g_projectTransferActive = 0;
    g_gtw7Standalone = 0;
}

// With these bytes and PLC index 1 a normal opening gives both warnings, as the case with both
// above does. The repeated refusal keeps the 1E6B commands from delivering them, so a failed read
// has to count as no finding, and the expanded flag stays 0.
TEST_F(PlcEditor, AFailedEepromReadWarnsOfNothing) {
    link.Device().SetEeprom(2, 0);
    link.Device().SetEeprom(0x257F, 0);
    g_activePlc = 1;
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "1E6B",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    Run([](CLogic& e) { EXPECT_EQ(e.m_expandedRemotes, 0); });
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(PlcEditor, OpensOnLineOnBlock1WithCaptionsTitleAndTimer) {
    SetBlock(0, 1, Block({kTypeEnd}));
    g_ProyectoTq8 = "C:\\Projects\\Plant\\";
    g_language = 3;
    // The steps are laid down before DoModal because that call does not return until Exit is
    // clicked. The waits add up: at 1400 ms the current-PLC field is still empty and at 1600 ms it
    // is filled, which puts the first tick at about 1.5 s.
    desktop.When(IDD_LOGIC)
        .Do([](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            EXPECT_EQ(e.m_onLine, 1);
            EXPECT_EQ(e.m_autoOnLine, 1);
            EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled());
            EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_CHECKSUM)->IsWindowEnabled());
            EXPECT_EQ(e.GetWindowText(), "Programm SPS:      C:\\Projects\\Plant\\");
            EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_PLC), "SPS");
            EXPECT_EQ(e.GetDlgItemText(IDCANCEL), "Verlassen");
            EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), "") << "written by the first tick";
        })
        .After(1400)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), ""); })
        .After(200)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), "PLC gegeben = [ 1 ]"); })
        .Click(IDCANCEL);
    CLogic editor;
    editor.DoModal();

    g_language = 1;
    Run([](CLogic& e) {
        EXPECT_EQ(e.GetWindowText(), "PLC program:     C:\\Projects\\Plant\\");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STOP_AT_FIRST_END), "Stop when finding 1st.");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_END_INSTRUCTION), "END instruction");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_GROUP_BLOCK), "Block # 1..400");
        // Going off line enables Modify, while Paste also depends on the clipboard.
        // ReturnToViewMode goes back on line because m_autoOnLine is 1 from the opening.
        e.ToggleOnLine();
        EXPECT_EQ(e.m_onLine, 0);
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled());
        EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_PASTE)->IsWindowEnabled()) << "nothing on the clipboard";
        e.ReturnToViewMode();
        EXPECT_EQ(e.m_onLine, 1) << "Auto is ticked";
    });
}

// The editor on the emulator's IP link: tq8sim in process over TCP, the IP link
// thread carrying the frames, time five times faster than real time.
class IpLinkEditor : public PlcEditor {
protected:
    IpLinkEditor() : PlcEditor({.logs = true}) {
        server.Start({.emulator = true, .http = false});
        server.Site().With([](SimSite& site) { site.Device(SimDevice::Bridge).SetEeprom(2, 1); }); // no slave
        g_useIp = 1;
        g_emulatorMode = 1;
        g_ipAddressText = "SEM1";
        g_emulatorPort = server.EmulatorPort();
    }
    ~IpLinkEditor() override { StopIpLinkThread(); } // the thread ends before the clock it sleeps on goes

    SimServer server;
    // Declared before fastClock, so the scoped clock is taken down first and does not refer to a
    // FastClock already destroyed.
    FastClock fast{5};
    ScopedClock fastClock{fast};
};

// A relayed exchange takes longer than a serial one: the first tick comes after
// 4 s, not 1.5 s.
TEST_F(IpLinkEditor, TheTimerTicksEveryFourSeconds) {
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    // The waits add up to 3 s and then 5 s, so the field being empty at the first and filled at
    // the second brackets the 4 s tick.
    desktop.When(IDD_LOGIC)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), ""); })
        .After(3000)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), "") << "no tick within 3 s";
        })
        .After(2000)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_PLC_CURRENT), "PLC current = [ 1 ]"); })
        .Click(IDCANCEL);
    CLogic editor;
    editor.DoModal();
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_FALSE(server.Site().Frames().empty()) << "the editor read over the emulator link";
}

TEST_F(PlcEditor, ACommandLineOpeningReportsAndMinimises) {
    g_commandLineMode = 1;
    g_statusFilesPath = folder.Path();
    Run([](CLogic&) {});
    EXPECT_NE(desktop.Console().find("\n=>[" + g_ProyectoTq8 + "] \n=>Loading PLC...\n"), std::string::npos)
        << desktop.Console();
    EXPECT_EQ(FileBytes(folder / "status_pct.txt"), "95");
    ASSERT_FALSE(desktop.IconicChanges().empty());
    EXPECT_TRUE(desktop.IconicChanges().front().iconic);
}

// The check runs inside the open editor: the message has been answered and the dialog has still
// not ended, in contrast to an unattended project transfer, which ends itself.
TEST_F(PlcEditor, ATimerThatCannotStartIsReported) {
    desktop.FailTimers(true);
    desktop.AnswerMessageBox(IDOK, "Error setting timer.");
    Run([](CLogic& e) { EXPECT_FALSE(e.IsEnded()) << "a person's editor stays open"; });
    desktop.FailTimers(false);
}

} // namespace
