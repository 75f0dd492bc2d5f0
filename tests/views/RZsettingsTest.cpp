// The RZ settings against the simulated controller.

#include <gtest/gtest.h>

#include "views/RZsettings.h"

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/WaitCursor.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the dialog against a controller of model 5 with a 64 KB base memory, large enough to hold
// the settings at 0x8010. The last test in this group shows what has to hold when the memory is
// smaller.
class RzSettings : public ApiAndQuery {
protected:
    // Static because it supplies the argument for the base class constructor, at a time when the
    // object itself is not yet built.
    static ControllerConfig Rz() {
        ControllerConfig config;
        config.modelCode = 5;
        config.fittedMemories = 0x03; // a 64 KB base memory
        return config;
    }
    RzSettings() : ApiAndQuery(Rz()) {}
};

TEST_F(RzSettings, ShowsTheStoredOutputsAndWritesTheChoice) {
    EXPECT_EQ(Device().Bank(0).Read(kRzSettingsAddress), 4) << "the RZ leaves the factory with AO 1..4";
    // 12 is more than the list offers. The dialog shows it as the last entry, index 6, and OK
    // stores the 10 that this entry stands for, so opening and confirming changes the byte from 12
    // to 10.
    Device().Bank(0).Write(kRzSettingsAddress, 12);
    Device().Bank(0).Write(kRzSettingsAddress + 1, 1);
    desktop.When(IDD_RZ_SETTINGS)
        .Do([](CDialog& d) {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_RZ_OUTPUTS));
            EXPECT_EQ(combo->GetCurSel(), 6);
            EXPECT_EQ(TextOf(d, IDC_RZ_OUTPUTS), "AO_1..4 + AO_5..10 (UIO-17..22)");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RZ_INVERT), BST_CHECKED);
        })
        .Click(IDOK);
    CRZsettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(FramesOf("1E71008010").size(), 1u);
    // Behind the address 8010 come the count 02, then 0A for ten outputs and 01 for inverted. Both
    // bytes go out in a single write.
    EXPECT_EQ(FramesOf("2E710080100"
                       "20A01")
                  .size(),
              1u)
        << "count 2, ten outputs, inverted";
    EXPECT_EQ(Device().Bank(0).Read(kRzSettingsAddress), 10);
}

TEST_F(RzSettings, AFailedReadLeavesTheDefaultsAndCancelWritesNothing) {
    FailCommand("1E71");
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    // The selection is changed before Cancel so that there is a choice to discard. Looking for the
    // bare prefix 2E then covers writes to any address.
    desktop.When(IDD_RZ_SETTINGS)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_RZ_OUTPUTS))->GetCurSel(), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RZ_INVERT), BST_UNCHECKED);
        })
        .Select(IDC_RZ_OUTPUTS, 2)
        .Click(IDCANCEL);
    CRZsettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(FramesOf("2E").empty());
}

TEST(RzOutputs, StoredCountsToComboIndex) {
    // The index is the count less 4, held between 0 and 6: 5 gives 1, 10 gives 6, while 0 and 255
    // end at the two limits.
    EXPECT_EQ(RzOutputIndex(0), 0);
    EXPECT_EQ(RzOutputIndex(4), 0);
    EXPECT_EQ(RzOutputIndex(5), 1);
    EXPECT_EQ(RzOutputIndex(10), 6);
    EXPECT_EQ(RzOutputIndex(12), 6);
    EXPECT_EQ(RzOutputIndex(255), 6);
}

TEST(RzModel, ASmallBaseMemoryKeepsTheLcdByte) {
    ControllerConfig config;
    config.modelCode = 5;
    // 32 KB is 0x8000, so 0x8010 wraps round to 0x10, which is byte 16, and the second settings
    // byte to 17. Both must equal those of a default controller, which shows that the factory
    // settings were not written there.
    Controller rz(config); // 32 KB base: 0x8010 would land on EEPROM byte 16
    const Controller plain{ControllerConfig{}};
    EXPECT_EQ(rz.Eeprom(16), plain.Eeprom(16));
    EXPECT_EQ(rz.Eeprom(17), plain.Eeprom(17));
}

} // namespace
