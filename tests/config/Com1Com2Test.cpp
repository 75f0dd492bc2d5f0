// The system parameters against tq8sim: a project save and restore of
// TQ8_SYS.INI, a file refused before any write, a failed read that keeps the
// previous file, and the protocol and address rules of the dialog.

#include <gtest/gtest.h>

#include "config/Com1Com2.h"

#include "link/Tables.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Identity.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The file the simulator's preset bytes give.
const char* const kPresetFile = "[INICIO SISTEMA_TQ8 ver.1.01]\r\n1\r\n2\r\n1\r\n0\r\n1\r\n5\r\n2\r\n1\r\n0\r\n5\r\n"
                                "255\r\n0\r\n2\r\n5\r\n0\r\n<VER 2.00>\r\n0\r\n0\r\n0\r\n0\r\n10\r\n255\r\n255\r\n"
                                "127\r\n255\r\n255\r\n<VER 2.09>\r\n0\r\n255\r\n<VER 2.10>\r\n255\r\n255\r\n<VER 2.21>\r\n"
                                "1\r\n1\r\n[FIN]\r\n";

class SystemParametersDialog : public ViewTest {
protected:
    SystemParametersDialog() : ViewTest(WithFirmware(3200)) {
        RegisterCelmoraTemplates();
        g_firmwareVersion = 3.20f;
    }
    std::vector<std::string> EepromWrites() { return FramesOf("2E6B"); }
    std::vector<std::string> AllWrites() { return FramesOf("2E"); }
    const SectionTransfer& LastTransfer() {
        EXPECT_FALSE(g_sectionTransfers.empty());
        return g_sectionTransfers.back();
    }
};

TEST_F(SystemParametersDialog, AProjectSaveAndRestoreCarryTheFileByteForByte) {
    Transfer(false);
    CCom1Com2 save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(Read("TQ8_SYS.INI"), kPresetFile);
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    EXPECT_TRUE(AllWrites().empty()) << "a save writes nothing to the controller";

    // The controller changed meanwhile: the restore puts the saved values back.
    Device().SetEeprom(2, 9);
    Device().SetEeprom(43, 30);
    Device().SetEeprom(88, 37);
    Transfer(true);
    CCom1Com2 restore;
    EXPECT_EQ(restore.DoModal(), IDCANCEL);
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    EXPECT_EQ(Device().Eeprom(2), 1);
    EXPECT_EQ(Device().Eeprom(43), 10);
    EXPECT_EQ(Device().Eeprom(88), 77);
    EXPECT_EQ(EepromWrites().size(), 36u);
    const std::vector<std::string> bank0 = FramesOf("2E7100");
    ASSERT_EQ(bank0.size(), 3u);
    EXPECT_EQ(bank0[0].substr(3, 14), "2E71007DF60100");
    EXPECT_EQ(bank0[1].substr(3, 16), "2E71007DF8023930");
    EXPECT_EQ(bank0[2].substr(3, 16), "2E71007EE602FFFE") << "offline minutes 256 are written as 255";

    // Saved again, the file is the same.
    Transfer(false);
    CCom1Com2 again;
    again.DoModal();
    EXPECT_EQ(Read("TQ8_SYS.INI"), kPresetFile);
}

// The system block of blank memory (every byte the file holds 0x00, or 0xFF)
// saves without a word in the Part's lines; its restore writes those values as
// they stand, past the fields' limits (a COM1 baud of 255, a time-out of 0), so
// that a save of the restored controller gives the same file.
TEST_F(SystemParametersDialog, ABlankSystemBlockSavesAndComesBack) {
    for (std::uint8_t blank : {0x00, 0xFF}) {
        SCOPED_TRACE(blank);
        for (int address : SystemIniAddresses())
            Device().SetEeprom(address, blank);
        // Exit's protocol checks take the fields and stop at the first beyond its range.
        for (int box = 0; box < 6; ++box)
            desktop.AnswerMessageBox(IDOK, blank ? "between 0 and 125" : "between 3 and 255");
        Transfer(false);
        CCom1Com2 save;
        save.DoModal();
        EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
        EXPECT_EQ(LastTransfer().warnings, "");
        const std::string file = Read("TQ8_SYS.INI");
        EXPECT_TRUE(file.starts_with(blank ? "[INICIO SISTEMA_TQ8 ver.1.01]\r\n255\r\n255\r\n255\r\n"
                                           : "[INICIO SISTEMA_TQ8 ver.1.01]\r\n0\r\n0\r\n0\r\n"))
            << file;

        for (int address : SystemIniAddresses())
            Device().SetEeprom(address, 7);
        Device().ClearWrites();
        Transfer(true);
        CCom1Com2 restore;
        restore.DoModal();
        EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
        EXPECT_EQ(Device().Eeprom(3), blank) << "COM1 baud";
        EXPECT_EQ(Device().Eeprom(43), blank) << "slave time-out";
        EXPECT_EQ(Device().Eeprom(48), blank ? 127 : 0) << "MaxMaster shows at most 127";
        Transfer(false);
        CCom1Com2 again;
        again.DoModal();
        EXPECT_EQ(Read("TQ8_SYS.INI"), file);
    }
}

TEST_F(SystemParametersDialog, TheOldestFormRestoresScreenOneAndTheBlockDefaults) {
    Write("TQ8_SYS.INI", "[INICIO SISTEMA_TQ8 ver.1.01]\r\n3\r\n2\r\n1\r\n0\r\n1\r\n5\r\n2\r\n1\r\n0\r\n5\r\n255\r\n"
                         "0\r\n2\r\n5\r\n[FIN]\r\n");
    Device().SetEeprom(43, 30);
    Device().SetEeprom(57, 7);
    Device().SetEeprom(88, 37);
    Transfer(true);
    CCom1Com2 restore;
    restore.DoModal();
    EXPECT_TRUE(LastTransfer().ok) << LastTransfer().problems;
    EXPECT_EQ(Device().Eeprom(2), 3);
    EXPECT_EQ(Device().Eeprom(32), 1);
    EXPECT_EQ(Device().Eeprom(43), 10);
    EXPECT_EQ(Device().Eeprom(57), 255);
    EXPECT_EQ(Device().Eeprom(88), 77);
}

TEST_F(SystemParametersDialog, AValueOutOfRangeRefusesTheWholeFileBeforeAnyWrite) {
    std::string file = kPresetFile;
    file.replace(file.find("\r\n127\r\n"), 7, "\r\n200\r\n"); // MaxMaster: 5..127
    Write("TQ8_SYS.INI", file);
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "Error reading from disk");
    CCom1Com2 restore;
    restore.DoModal();
    EXPECT_TRUE(AllWrites().empty());
    EXPECT_FALSE(LastTransfer().ok);

    // In a command-line run the same file ends the process with 23.
    CommandLine();
    CCom1Com2 cli;
    try {
        cli.DoModal();
        ADD_FAILURE() << "the run went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 23);
    }
    EXPECT_TRUE(AllWrites().empty());
}

// A file that is not whole in one of its forms writes nothing: without its
// header, with no values, cut inside a block, with a line that holds no number.
TEST_F(SystemParametersDialog, AFileNotWholeInAFormIsRefusedBeforeAnyWrite) {
    const std::string full = kPresetFile;
    const std::string files[] = {
        full.substr(full.find("\r\n") + 2),
        "[INICIO SISTEMA_TQ8 ver.1.01]\r\n[FIN]\r\n",
        full.substr(0, full.find("<VER 2.09>") - 5) + "[FIN]\r\n", // cut before bridging max
        std::string(full).replace(full.find("\r\n10\r\n"), 6, "\r\nten\r\n"),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file.substr(0, 60));
        Write("TQ8_SYS.INI", file);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading from disk");
        CCom1Com2 restore;
        restore.DoModal();
        EXPECT_FALSE(LastTransfer().ok);
    }
    EXPECT_TRUE(AllWrites().empty());
}

TEST_F(SystemParametersDialog, AFailedReadKeepsThePreviousFileAndFailsTheSection) {
    Write("TQ8_SYS.INI", "previous\r\n");
    FailCommand("1E6B000037"); // the block from EE 55
    desktop.AnswerMessageBox(IDOK, "COMM_ERR CCom1Com2::OnRead()");
    desktop.AnswerMessageBox(IDOK, "COMM_ERR CCom1Com2::OnRead()");
    // The mapping's first RES_BIT was never read: Exit's protocol checks stop at its range.
    desktop.AnswerMessageBox(IDOK, "between 1 and 255");
    desktop.AnswerMessageBox(IDOK, "between 1 and 255");
    Transfer(false);
    CCom1Com2 save;
    save.DoModal();
    EXPECT_EQ(Read("TQ8_SYS.INI"), "previous\r\n");
    EXPECT_FALSE(LastTransfer().ok);
}

TEST_F(SystemParametersDialog, ARefusedWriteFailsTheRestore) {
    Write("TQ8_SYS.INI", kPresetFile);
    FailCommand("2E6B000010"); // EE 16
    Transfer(true);
    CCom1Com2 restore;
    restore.DoModal();
    EXPECT_EQ(EepromWrites().size(), 36u) << "every frame is still sent";
    EXPECT_FALSE(LastTransfer().ok);
}

TEST_F(SystemParametersDialog, ProtocolChecksAndAddressRules) {
    Device().SetEeprom(2, 0);   // COM1 address from the DIP switch
    Device().SetEeprom(91, 0);  // no optional protocol loaded
    g_language = 3;             // German shows the Italian "not supported" text
    const std::string italian = W("Questo protocollo non è supportato su COM1.");
    desktop.When(IDD_COM1COM2)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SYS_COM1_DIP), 1u);
            EXPECT_FALSE(d.GetDlgItem(IDC_SYS_COM1_ADDRESS)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_SYS_FAILSAFE_BO1)->IsWindowEnabled()) << "a slave controller";
        })
        .Select(IDC_SYS_COM1_PROTOCOL, 5)
        .Select(IDC_SYS_COM1_PROTOCOL, 4)
        .Select(IDC_SYS_COM2_PROTOCOL, 0)
        .Click(IDC_SYS_COM1_DIP)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_SYS_COM1_ADDRESS)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_SYS_FAILSAFE_BO1)->IsWindowEnabled());
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SYS_COM1_PROTOCOL))->GetCurSel(), 1);
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SYS_COM2_PROTOCOL))->GetCurSel(), 1);
        })
        .Escape();
    desktop.AnswerMessageBox(IDOK, italian);
    desktop.AnswerMessageBox(IDOK, W("Das BACnet/MSTP-Protokoll ist nicht in den Speicher geladen."));
    desktop.AnswerMessageBox(IDOK, "Das Terminal-ASCII-Protokoll ist nicht in den Speicher geladen.");
    CCom1Com2 dialog;
    dialog.DoModal();
    EXPECT_EQ(BoxTexts().size(), 3u);
    EXPECT_TRUE(AllWrites().empty());
}

} // namespace
