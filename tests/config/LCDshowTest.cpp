// The LCD viewer against tq8sim: the key queue and its closing paths.

#include <gtest/gtest.h>

#include "config/LCDshow.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

class LcdViewer : public ViewTest {
protected:
    explicit LcdViewer(SimLinkOptions options = WithFirmware(3200)) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates();
    }
    // The second line's reads, by the key code in their address field.
    std::size_t KeyReads(int key) { return FramesOf(Format("1E7600%04X", key)).size(); }
};

TEST_F(LcdViewer, KeysGoOnePerPollAndTheScreenFollowsThem) {
    desktop.When(IDD_LCD_SHOW)
        .Click(IDC_LCDV_INC)
        .Click(IDC_LCDV_DEC) // dropped: a key is already waiting
        .After(300) // the first poll: the key goes with the second line's read
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_LCDV_TEXT), "SCREEN 1        \nKEY 2           ");
            EXPECT_EQ(d.GetDlgItemText(IDC_LCDV_KEYBOARD), "Kbd=[0x02]");
        })
        .After(500) // the next poll shows the new screen
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LCDV_TEXT), "SCREEN 2        \nKEY 2           "); })
        .Click(IDC_LCDV_HOME)
        .After(1200)
        .Escape();
    CLCDshow viewer;
    EXPECT_EQ(viewer.DoModal(), IDCANCEL);
    EXPECT_EQ(KeyReads(2), 1u);
    EXPECT_EQ(KeyReads(1), 0u);
    EXPECT_EQ(KeyReads(4), 1u);
    EXPECT_GE(KeyReads(0), 1u);
    EXPECT_TRUE(FramesOf("1E76").size() % 2 == 0) << "both lines each poll";
}

TEST_F(LcdViewer, WithoutTheI2cPanelItClosesAtOnce) {
    Device().SetEeprom(16, 0);
    desktop.AnswerMessageBox(IDOK, W("El LCD no está habilitdo en el TQ8."));
    CLCDshow viewer;
    EXPECT_EQ(viewer.DoModal(), IDOK);
    EXPECT_TRUE(FramesOf("1E76").empty());
}

class OldLcdViewer : public LcdViewer {
protected:
    OldLcdViewer() : LcdViewer(WithFirmware(2500)) {}
};

TEST_F(OldLcdViewer, FirmwareWithoutTheTableEndsTheViewer) {
    desktop.AnswerMessageBox(IDOK, "Command to see LCD unsupported, check that the version installed");
    CLCDshow viewer;
    EXPECT_EQ(viewer.DoModal(), IDOK);
    const std::vector<std::string> polls = FramesOf("1E76");
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(std::count(polls.begin(), polls.end(), polls.front()), static_cast<long>(polls.size()))
        << "one refused exchange, no poll after it";
}

} // namespace
