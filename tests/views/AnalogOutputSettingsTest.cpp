// The analog output ranges against the simulated controller.

#include <gtest/gtest.h>

#include "views/AnalogOutputSettings.h"
#include "views/TQ8.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the analog output dialog against a simulated controller whose EEPROM is filled by the
// fixture, then checks the controls shown, the frames sent and the bytes left in the EEPROM. A
// desktop script is registered before DoModal, because the modal call returns only once the script
// has closed the dialog. The derived fixtures change nothing but the firmware number, which
// decides whether the dialog is refused, opens with its invert boxes disabled, or is fully usable.
class OutputRanges : public PanelTest {
protected:
    explicit OutputRanges(int firmware = 3100) : PanelTest(Firmware(firmware)) {
        // One range code per output from address 32430, which is 7EAE in the frames. The 7 is
        // deliberately outside the four choices of the combo box.
        for (int i = 0; i < 4; ++i)
            Device().SetEeprom(32430 + i,
                               std::array<std::uint8_t, 4>{1, 3, 7, 0}[static_cast<std::size_t>(i)]);
        // A clear bit means inverted: the low half of FA is 1010, so bits 0 and 2 are clear.
        Device().SetEeprom(32455, 0xFA); // AO-1 and AO-3 inverted
    }
    // Static because it runs while the base class argument is being built, before any member
    // exists.
    static SimLinkOptions Firmware(int firmware) {
        SimLinkOptions options;
        options.controller.firmware = firmware;
        return options;
    }
    static int Range(CDialog& d, int i) {
        return static_cast<CComboBox*>(d.GetDlgItem(IDC_AO_RANGE_FIRST + i))->GetCurSel();
    }
};

TEST_F(OutputRanges, ThePanelOpensTheRangesAndOkWritesThemWithThePolarity) {
    desktop.When(IDD_TQ8).After(700).Click(IDC_TQ8_AO_SETTINGS);
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS)
        .Do([](CDialog& d) {
            EXPECT_EQ(Range(d, 0), 1);
            EXPECT_EQ(Range(d, 1), 3);
            EXPECT_EQ(Range(d, 2), 0) << "a code above 3 shows as the first range";
            EXPECT_EQ(Range(d, 3), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST + 1), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST + 2), BST_CHECKED);
            EXPECT_TRUE(d.GetDlgItem(IDC_AO_INVERT_FIRST)->IsWindowEnabled()) << "firmware 3.10";
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_AO_RANGE_FIRST))->GetCount(), 4);
        })
        .Select(IDC_AO_RANGE_FIRST + 1, 2)
        .Check(IDC_AO_INVERT_FIRST + 3)
        .Click(IDOK)
        .When(IDD_TQ8)
        .After(1000)
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("2E71").size(), 2u);
    // The data begins at offset 15, after the start character, two address digits and the twelve
    // digits searched for. AO-3 was read as 7 but shown as the first range, so it goes back as 00.
    EXPECT_EQ(FramesOf("2E71007EAE04").at(0).substr(15, 8), "01020000");
    // Checking the fourth box clears bit 3 as well, so 1010 becomes 0010.
    EXPECT_EQ(FramesOf("2E71007EC701").at(0).substr(15, 2), "02") << "bits 4..7 written as 0";
    EXPECT_EQ(Device().Eeprom(32431), 2);
    EXPECT_EQ(Device().Eeprom(32455), 0x02);
    EXPECT_GE(FramesOf("178D02").size(), 3u) << "the panel polls again afterwards";
}

class OldOutputRanges : public OutputRanges {
protected:
    OldOutputRanges() : OutputRanges(3050) {}
};

TEST_F(OldOutputRanges, BeforeFirmware3062TheInvertBoxesStayOffButArePreserved) {
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS)
        .Do([](CDialog& d) {
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(d.GetDlgItem(IDC_AO_INVERT_FIRST + i)->IsWindowEnabled());
        })
        .Click(IDOK);
    CAnalogOutputSettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Disabled boxes still carry the bits that were read: FA masked to its low half is 0A.
    EXPECT_EQ(FramesOf("2E71007EC701").at(0).substr(15, 2), "0A") << "the polarity read, without bits 4..7";
}

class UnsupportedOutputRanges : public OutputRanges {
protected:
    UnsupportedOutputRanges() : OutputRanges(3000) {}
};

TEST_F(UnsupportedOutputRanges, TheGateRefusesAndNothingIsReadOrWritten) {
    desktop.When(IDD_VERSION_ID).Click(IDOK);
    CAnalogOutputSettings dialog;
    // The version message takes the place of the dialog, so no script for the settings dialog is
    // needed here.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(FramesOf("1E6B").empty());
    EXPECT_TRUE(FramesOf("2E71").empty());
}

TEST_F(OutputRanges, SettingsThatCouldNotBeReadAreNotOverwritten) {
    // Only the read of the ranges is refused, on each attempt; the polarity at 7EC7 can still be
    // read and is therefore still written on OK.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "1E6B007EAE",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDOK, "COMM_ERR CAnalogOutputSettings::OnInitDialog(1)");
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS).Click(IDOK);
    CAnalogOutputSettings dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("2E71007EAE").empty()) << "unknown ranges are left as they are";
    EXPECT_EQ(FramesOf("2E71007EC7").size(), 1u);
    EXPECT_EQ(Device().Eeprom(32430), 1);
}

} // namespace
