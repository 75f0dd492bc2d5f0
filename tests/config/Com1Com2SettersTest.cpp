// The system parameters' controls that act at once, against tq8sim: the
// single-byte setters' frames and messages, the Modbus and USB debug radios, the
// local-override boxes, "Hw. view" by level and the COM3 dialogs.

#include <gtest/gtest.h>

#include "config/Com1Com2.h"

#include "config/Com3.h"
#include "config/Com3_RZ.h"
#include "config/SystemHelpTexts.h"
#include "device/DeviceTexts.h"
#include "device/PasswordsStore.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/BacnetDiscoveryTemplates.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/HwRevision.h"

namespace {

class SystemSetters : public ViewTest {
protected:
    explicit SystemSetters(SimLinkOptions options = WithFirmware(3200)) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates();
        g_firmwareVersion = 3.20f;
    }
    // The EEPROM bytes written, in order, as (address, value).
    std::vector<std::pair<int, int>> EepromWrites() {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : TableWrites(kTableEeprom))
            if (w.data.size() == 1) found.emplace_back(w.address, w.data[0]);
        return found;
    }
    void Run() {
        CCom1Com2 dialog;
        dialog.DoModal();
    }
};

TEST_F(SystemSetters, EachSetterWritesItsByteAndTellsTheOutcome) {
    desktop.When(IDD_COM1COM2)
        .Check(IDC_SYS_AUTO_RESET)
        .Check(IDC_SYS_AUTO_RESET, false)
        .Check(IDC_SYS_RELAY_MIN, false)
        .Check(IDC_SYS_BROADCAST_IAM, false)
        .Select(IDC_SYS_NPDU, 0)
        .Click(IDC_SYS_SCOPE_40X)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Auto clear statistics periodically in COM2 enabled.\n\nThe statistics");
    desktop.AnswerMessageBox(IDOK, "Auto clear statistics periodically in COM2 disabled.");
    desktop.AnswerMessageBox(IDOK, "was deactivated, this can damage a relay");
    desktop.AnswerMessageBox(IDOK, "Will not broadcast I-Am periodically.");
    desktop.AnswerMessageBox(IDOK, "The change to NPDU variant in BACnet / MSTP stored directly in the EEPROM");
    desktop.AnswerMessageBox(IDOK, "work on all 40  binary outputs..");
    Run();
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{
                                  {32150, 255}, {32150, 0}, {32153, 253}, {32170, 255}, {86, 255}, {89, 40}}));
}

TEST_F(SystemSetters, ARefusedSetterSaysSoAndTheHighPriorityStopsAfterItsFirstByte) {
    FailCommand("2E6B002573"); // EE 9587
    FailCommand("2E6B007DC6"); // EE 32198
    desktop.When(IDD_COM1COM2)
        .Select(IDC_SYS_HIGH_PRIORITY, 2) // the list closes on the choice
        .Check(IDC_SYS_INVERT_TQ32R)
        .Select(IDC_SYS_DISCOVERY, 0)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Failed to select operating mode.");
    desktop.AnswerMessageBox(IDOK, "Failed to invert relays TQ32R.");
    desktop.AnswerMessageBox(IDOK, "Changing mapping mode AUTO_DISCOVERY");
    Run();
    EXPECT_EQ(FramesOf("2E6B002573").size(), 1u);
    EXPECT_TRUE(FramesOf("2E6B002574").empty()) << "the polling time is not sent after a refused priority";
    const auto& boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONWARNING) << "the only setter failure with the warning icon";
    EXPECT_EQ(FramesOf("2E6B000058").size(), 1u) << "discovery 36: EE 88 = 37";
}

TEST_F(SystemSetters, ModbusRadiosRereadAndDebugRadiosShowTheHeldFields) {
    desktop.When(IDD_COM1COM2)
        .SetText(IDC_SYS_LCD_CHRX, "77")
        .Click(IDC_SYS_MB_MASTER_COIL + 1) // function 15: the whole dialog is read again
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_SYS_LCD_CHRX), "255"); })
        .SetText(IDC_SYS_LCD_CHRX, "78")
        .Click(IDC_SYS_USB_DEBUG + 4) // Com2 RX frame (201): no message, the held fields shown
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_SYS_LCD_CHRX), "255");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SYS_USB_DEBUG + 4), 1u);
        })
        .Check(IDC_SYS_PB1_OVERRIDE)
        .Check(IDC_SYS_BI12_OVERRIDE)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_SYS_PB1_OVERRIDE), 0u); })
        .Check(IDC_SYS_PB1_OVERRIDE)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_SYS_BI12_OVERRIDE), 0u); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Modbus master uses function 15: WRITE_MULTIPLE_COILS\nwhen commanding slaves.");
    Run();
    EXPECT_EQ(EepromWrites(), (std::vector<std::pair<int, int>>{{32201, 1}, {93, 201}}))
        << "the override boxes write nothing";
}

TEST_F(SystemSetters, HwViewNeedsTheServiceLevel) {
    ::mkdir((link.HelvaneFolder() + "/TQ8").c_str(), 0755);
    LevelPasswords settings;
    settings.Set("programmer", "prog", LevelPasswords::kFewestIterations);
    settings.Set("service", "serv", LevelPasswords::kFewestIterations);
    ASSERT_TRUE(settings.Save(LevelPasswords::DefaultPath()));
    desktop.When(IDD_COM1COM2).Click(IDC_SYS_HW_VIEW);
    desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, "prog").Click(IDC_PASSWORD_OK);
    desktop.AnswerMessageBox(IDOK, Tr6(kAdministratorLevelText));
    desktop.When(IDD_COM1COM2).Click(IDC_SYS_HW_VIEW);
    desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, "serv").Click(IDC_PASSWORD_OK);
    desktop.When(IDD_HW_REVISION).Do([](CDialog&) { EXPECT_EQ(g_hwRevisionKeepOpen, 1); }).Escape();
    desktop.When(IDD_COM1COM2).Escape();
    Run();
    EXPECT_EQ(g_hwRevisionKeepOpen, 0);
    g_hwRevisionKeepOpen = kHwRevisionKeepOpenAtStart;
}

TEST_F(SystemSetters, EveryHelpButtonTellsItsTextAndTheScreenCodesFollowTheFirmware) {
    for (const SystemHelp& help : SystemHelpButtons()) {
        desktop.When(IDD_COM1COM2).Click(help.buttonId);
        desktop.AnswerMessageBox(IDOK, help.text ? Tr6(*help.text).substr(0, 40) : "===(Ver. >=2.78)===");
    }
    desktop.When(IDD_COM1COM2).Escape();
    Run();
    EXPECT_EQ(desktop.MessageBoxes().size(), 26u);

    EXPECT_NE(LcdScreenHelp(2.78f).find("\tREMOTOS = 56\n"), std::string::npos);
    const std::string older = LcdScreenHelp(2.77f);
    EXPECT_EQ(older.find(">=2.78"), std::string::npos);
    EXPECT_NE(older.find("\tREMOTOS = 60\n\tWIRELESS = 61\n"), std::string::npos);
    EXPECT_TRUE(older.starts_with("Goes to programmed screen in case of power failure")) << older;
}

TEST_F(SystemSetters, TheBacnetDiscoveryButtonOpensTheDiscoveryRangesAsTheyAreStored) {
    std::string points;
    desktop.When(IDD_COM1COM2)
        .Click(IDC_SYS_BACNET_DISCOVERY)
        .When(IDD_BACNET_DISCOVERY)
        .Do([&points](CDialog& d) { points = d.GetDlgItemText(IDC_BD_POINTS); })
        .Click(IDCANCEL)
        .When(IDD_COM1COM2)
        .Escape();
    Run();
    EXPECT_EQ(points, "77 points");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_TRUE(TableWrites(kTableExtMemory).empty());
}

// --- COM3 ---

// A dual core with a base EEPROM of 64 KB, room for both COM3 records.
SimLinkOptions DualCore64k() {
    SimLinkOptions options = WithFirmware(3200);
    options.controller.dualCore = true;
    options.controller.fittedMemories = 0x03;
    return options;
}

class Com3Dialogs : public SystemSetters {
protected:
    Com3Dialogs() : SystemSetters(DualCore64k()) {}
    void PutRecord(std::array<std::uint8_t, 13> bytes) {
        for (int i = 0; i < 13; ++i)
            Device().Bank(3).Write(2 + i, bytes[static_cast<std::size_t>(i)]);
    }
};

TEST_F(Com3Dialogs, TheDualCoreRecordRefusesWhatTheSecondCoreCannotRun) {
    PutRecord({5, 2, 1, 0, 4, 127, 1, 1, 255, 0, 0, 0, 60});
    desktop.When(IDD_COM3)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COM3_MASTER))->GetCurSel(), 1) << "COM3 master";
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COM3_PROTOCOL))->GetCurSel(), 4);
        })
        .Click(IDC_COM3_SAVE) // protocol 4 as read: refused in Spanish, nothing written
        .Select(IDC_COM3_PROTOCOL, 6)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COM3_PROTOCOL))->GetCurSel(), 1);
        })
        .Click(IDC_COM3_DEFAULTS)
        .Do([this](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_COM3_MAX_REMOTE), "60");
            EXPECT_TRUE(FramesOf("2E71").empty()) << "defaults send nothing";
        })
        .Select(IDC_COM3_PROTOCOL, 5)
        .Click(IDC_COM3_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, W("Protocolo no soportado en núcleo dos."));
    desktop.AnswerMessageBox(IDOK, "Protocol not supported in COM3.");
    CCom3 dialog;
    dialog.DoModal();
    const std::vector<std::string> writes = FramesOf("2E71");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].substr(3, 38), "2E710300020D03020100057F0101FF0000033C");
}

TEST_F(Com3Dialogs, TheRzPortReadsItsFormatAndStopsAfterARefusedWrite) {
    for (int i = 0; i < 5; ++i)
        Device().SetEeprom(kRzPortAddress + i, static_cast<std::uint8_t>(std::array{7, 3, 1, 2, 6}[i]));
    Device().SetEeprom(kRzFormatAddress, 12);
    FailCommand("2E71008002");
    desktop.When(IDD_COM3_RZ)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_COM3RZ_ADDRESS), "7");
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COM3RZ_FORMAT))->GetCurSel(), 0) << "12 reads as 0";
        })
        .Click(IDC_COM3RZ_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    CCom3_RZ dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(FramesOf("2E71").size(), 1u) << "the format type is not written after a refused port";
}

TEST(Com3Records, FramesFollowTheRecord) {
    Com3Record r;
    SetCom3Defaults(r);
    EXPECT_EQ(Com3WriteFrame(r), ">aa2E710300020D03020100017F0101FF000003FFcc\r");
    r.master = 0;
    EXPECT_EQ(Com3WriteFrame(r).substr(37, 2), "02");
    EXPECT_EQ(Com3RzPortFrame(7, 3, 1, 2, 6), ">aa2E7100800205070301020" "6cc\r");
    EXPECT_EQ(Com3RzFormatFrame(11), ">aa2E71007EE5010Bcc\r");
}

} // namespace
