// The user LCD screen against the simulated controller: what a read shows, what
// "Save changes" writes, the firmware gate, and the project save and restore of
// "LCD_PERSONALIZADO.INI".

#include <gtest/gtest.h>

#include "schedules/LCDpersonalizado.h"
#include "resources/celmora/LabelTemplates.h"
#include "tests/schedules/LabelTestSupport.h"

namespace {

// The controller stores label and register numbers one below what the screen shows, so a stored 11
// reads as 12. The power-on flag sits apart at address 32, away from the five bytes at 9593 to
// 9597. Tests script the dialog first, run it with DoModal, then compare EEPROM bytes, recorded
// writes or the section file.
class UserLcd : public LabelTest {
protected:
    // gtest builds a new fixture for each test, so a test that lowers this global does not affect
    // the next one here. 2.49 is just high enough to pass the gate.
    UserLcd() { g_firmwareVersion = 2.49f; }
    void SetScreenBytes(const std::array<int, 5>& bytes, int powerOn) {
        Device().SetEeprom(32, static_cast<std::uint8_t>(powerOn));
        for (int i = 0; i < 5; ++i)
            Device().SetEeprom(9593 + i, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]));
    }
    // Power-on comes first, then the label, then the four registers; expected arrays must keep
    // this order.
    std::array<int, 6> ScreenBytes() {
        return {Device().Eeprom(32),   Device().Eeprom(9593), Device().Eeprom(9594),
                Device().Eeprom(9595), Device().Eeprom(9596), Device().Eeprom(9597)};
    }
};

// Raw 255 is the edge case: as a label it is held to 200, the last one, and as a register it reads
// 255, the same as a stored 254.
TEST_F(UserLcd, AReadShowsTheScreenAsTheControllerHoldsIt) {
    SetScreenBytes({255, 0, 253, 254, 255}, 200);
    PutLabel(199, 0, 1, "Plant room"); // label 200, the controller's name
    // Drops what the setup recorded, so the final check on Writes() covers the dialog alone.
    Device().ClearWrites();
    desktop.When(IDD_LCD_PERSONALIZADO)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LCD_HEADER_LABEL), "200");
            EXPECT_EQ(TextOf(d, IDC_LCD_RES_FLT1), "1");
            EXPECT_EQ(TextOf(d, IDC_LCD_RES_FLT1 + 1), "254");
            EXPECT_EQ(TextOf(d, IDC_LCD_RES_FLT1 + 2), "255");
            EXPECT_EQ(TextOf(d, IDC_LCD_RES_FLT1 + 3), "255");
            // The name line is 18 characters: the 10 of the name, then 8 of filler. Registers take
            // three digits here, so 1 becomes 001, unlike in its own field.
            EXPECT_EQ(TextOf(d, IDC_LCD_PREVIEW), "Plant room_1234567\n001 254 255 255");
            EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_LCD_POWER_ON))->GetCheck(), BST_CHECKED);
        })
        .Check(IDC_LCD_POWER_ON, false)
        .Do([this](CDialog&) { Device().SetEeprom(32, 7); })
        .Check(IDC_LCD_POWER_ON, true) // ticked, not saved: the next read clears it
        .Click(IDC_LCD_READ)
        .Do([](CDialog& d) {
            EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_LCD_POWER_ON))->GetCheck(), BST_UNCHECKED);
        })
        .Escape();
    CLCDpersonalizado dialog;
    dialog.DoModal();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(UserLcd, SaveChangesWritesTheSixBytesThenSaysSo) {
    desktop.When(IDD_LCD_PERSONALIZADO)
        .SetText(IDC_LCD_HEADER_LABEL, "1")
        .SetText(IDC_LCD_RES_FLT1, "255")
        .SetText(IDC_LCD_RES_FLT1 + 1, "40")
        .Check(IDC_LCD_POWER_ON)
        .Click(IDC_LCD_SAVE_CHANGES)
        .Do([this](CDialog&) { FailCommand("2E6B00257B"); })
        .Click(IDC_LCD_SAVE_CHANGES)
        .Escape();
    // The answers follow the order of the two clicks: the first save succeeds, and the second
    // meets the failure set up between them.
    desktop.AnswerMessageBox(IDOK, "Save OK.");
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    CLCDpersonalizado dialog;
    dialog.DoModal();
    // Label 1 is stored as 0, register 255 as 254 and 40 as 39. The two registers the script
    // leaves alone are written too, and a ticked power-on box is stored as 200.
    EXPECT_EQ(ScreenBytes(), (std::array<int, 6>{200, 0, 254, 39, 2, 254}));
    // Two saves of six writes each. The failing address is hex 257B, which is 9595, so one refused
    // byte in the middle does not stop the others.
    EXPECT_EQ(FramesOf("2E6B").size(), 12u) << "every write is tried";
}

TEST_F(UserLcd, FirmwareOlderThan249EndsTheDialog) {
    g_firmwareVersion = 2.48f;
    desktop.AnswerMessageBox(IDOK, "This instruction needs version 2.49 of firmware installed");
    CLCDpersonalizado dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The gate comes before any traffic, so not even a read is sent.
    EXPECT_TRUE(link.Frames().empty());
}

TEST_F(UserLcd, AProjectSaveWritesTheSectionFileOnlyFromAWholeRead) {
    // On the screen these read 5, 10, 255, 1 and 100.
    SetScreenBytes({4, 9, 254, 0, 99}, 200);
    Transfer(false);
    CLCDpersonalizado save;
    save.DoModal();
    ExpectGoldenBytes("LCD_PERSONALIZADO.INI", Read("LCD_PERSONALIZADO.INI"));
    EXPECT_TRUE(g_sectionTransfers.at(0).ok);

    // A failed read of the header label: the preview's name line is blank and the file stays.
    SetScreenBytes({0, 0, 0, 0, 0}, 0);
    // The screen bytes have just changed, so a file written despite the failure would no longer
    // match the golden bytes. The save mode set by Transfer(false) still holds for this second
    // dialog.
    FailCommand("1E680000");
    desktop.AnswerMessageBox(IDOK, "Error reading label");
    CLCDpersonalizado failing;
    failing.DoModal();
    ExpectGoldenBytes("LCD_PERSONALIZADO.INI", Read("LCD_PERSONALIZADO.INI"));
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
}

// Erased EEPROM (label byte 255, register bytes 255) saves as the dialog shows it,
// without a warning, and comes back as the same screen: the last label, no register.
TEST_F(UserLcd, AnErasedScreenSavesAndComesBackAsTheScreenItShows) {
    SetScreenBytes({255, 255, 255, 255, 255}, 255);
    Transfer(false);
    CLCDpersonalizado save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    EXPECT_EQ(g_sectionTransfers.at(0).warnings, "");
    EXPECT_EQ(Read("LCD_PERSONALIZADO.INI"), "[INICIO LCD_Personalizado] \r\n200\r\n255\r\n255\r\n255\r\n255\r\n[FIN] \r\n");
    Transfer(true);
    CLCDpersonalizado restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(1).ok) << g_sectionTransfers.at(1).problems;
    // The bytes differ from the erased ones although the screen is the same: label 200 goes back
    // as 199 and register 255 as 254. The file has no power-on line, and the restore leaves that
    // byte at 0.
    EXPECT_EQ(ScreenBytes(), (std::array<int, 6>{0, 199, 254, 254, 254, 254}));
}

TEST_F(UserLcd, ARestoreFromDiskChangesTheControllerOnlyOnSaveChanges) {
    Write("LCD_PERSONALIZADO.INI", "[INICIO LCD_Personalizado] \r\n12\r\n1\r\n2\r\n3\r\n255\r\n[FIN] \r\n");
    desktop.When(IDD_LCD_PERSONALIZADO)
        .Click(IDC_LCD_RESTORE_FROM_DISK)
        .Do([this](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LCD_HEADER_LABEL), "12");
            EXPECT_TRUE(Writes().empty());
        })
        .Escape();
    CLCDpersonalizado dialog;
    dialog.DoModal();

    // In a project restore DoModal writes the file's values by itself, with no click: 12 becomes
    // 11, 1 to 3 become 0 to 2, and 255 becomes 254.
    Transfer(true);
    CLCDpersonalizado restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    EXPECT_EQ(ScreenBytes(), (std::array<int, 6>{0, 11, 0, 1, 2, 254}));
}

// The files fail in three ways: a label below 1, a value that is not a number, and too few lines.
TEST_F(UserLcd, AProjectRestoreOfAFileThatIsNoScreenWritesNothing) {
    for (const char* file : {"[INICIO LCD_Personalizado] \r\n0\r\n1\r\n2\r\n3\r\n4\r\n[FIN] \r\n",
                             "[INICIO LCD_Personalizado] \r\n12\r\n1\r\nx\r\n3\r\n4\r\n[FIN] \r\n",
                             "[INICIO LCD_Personalizado] \r\n12\r\n1\r\n[FIN] \r\n"}) {
        Write("LCD_PERSONALIZADO.INI", file);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading LCD_PERSONALIZADO.INI");
        CLCDpersonalizado restore;
        restore.DoModal();
        EXPECT_FALSE(g_sectionTransfers.back().ok) << file;
    }
    // The second and third files begin with a valid label and register, so this also proves that
    // the whole file is checked before the first byte is written.
    EXPECT_TRUE(Writes().empty());
}

} // namespace
