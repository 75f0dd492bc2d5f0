// The MP-Bus configurator: its block layout, then the dialog against the simulated controller.

#include <gtest/gtest.h>

#include "remote/BelimoMPbus.h"

#include "tests/remote/RemoteTestSupport.h"

namespace {

TEST(MpBusBlock, TheBitLayoutBothWays) {
    MpBusBlock block{};
    block[0] = {3, 1, 1, 1, 1, 0};   // main actuator: MP3, disabled, fixed, inverted, AO-9
    block[2] = {2, 0, 1, 0, 0, 2};   // main sensor: MP2, fixed, temperature + humidity + CO2
    block[1] = {15, 0, 0, 0, 1, 0};  // secondary actuator from AO-10
    block[3] = {1, 1, 0, 0, 0, 3};
    block[7] = {9, 1, 0, 0, 0, 0};
    const MpBusBytes bytes = EncodeMpBusBlock(block);
    EXPECT_EQ(bytes, (MpBusBytes{0xF3, 0x2F, 0x62, 0xB1, 0x00, 0x00, 0x00, 0x89}));
    EXPECT_EQ(DecodeMpBusBlock(bytes), block);
    // What a device cannot hold is not written: a data pool device has no mapping or
    // rotation, a sensor no rotation, an actuator no variables.
    MpBusBlock extra = block;
    extra[4] = {4, 0, 1, 1, 1, 3};
    extra[2].invert = 1;
    extra[0].variables = 3;
    EXPECT_EQ(EncodeMpBusBlock(extra)[4], 0x04);
    EXPECT_EQ(EncodeMpBusBlock(extra)[2], 0x62);
    EXPECT_EQ(EncodeMpBusBlock(extra)[0], 0xF3);
    EXPECT_EQ(MpBusWriteFrame(bytes), ">aa2E71007EF008F32F62B100000089cc\r");
    EXPECT_EQ(MpBusReadFrame(), ">aa1E71007EF0cc\r");
}

class MpBus : public RemoteTest {
protected:
    MpBus() { OpenPort(); }
    void PutBlock(const MpBusBytes& bytes) {
        for (int i = 0; i < kMpBusDevices; ++i)
            Device().SetEeprom(32496 + i, bytes[static_cast<std::size_t>(i)]);
    }
    std::vector<std::vector<std::uint8_t>> BlockWrites() {
        std::vector<std::vector<std::uint8_t>> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == 0x71 && w.address == 32496) found.push_back(w.data);
        return found;
    }
};

TEST_F(MpBus, TheFieldsShowTheBlockAndSaveChangesWritesItBack) {
    PutBlock({0xF3, 0x2F, 0x62, 0xB1, 0x00, 0x00, 0x00, 0x89});
    desktop.When(IDD_BELIMO_MPBUS)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_MP_ADDRESS_FIRST))->GetCurSel(), 3);
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MP_MAIN_AO9));
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MP_MAIN_DISABLED));
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MP_SECOND_AO10));
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_MP_SENSOR_VARIABLES))->GetCurSel(), 2);
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MP_POOL_DISABLED_FIRST + 6));
            EXPECT_EQ(d.GetDlgItemText(IDC_MP_SERIAL), "xxxxx-xxxxx-xxx-xxx");
        })
        .Check(IDC_MP_MAIN_DISABLED, false)
        .Click(IDC_MP_SAVE)
        .Escape();
    CBelimoMPbus dialog;
    dialog.DoModal();
    EXPECT_EQ(BlockWrites(), (std::vector<std::vector<std::uint8_t>>{{0x73, 0x2F, 0x62, 0xB1, 0, 0, 0, 0x89}}));
}

TEST_F(MpBus, TwoEnabledActuatorsAtOneAddressAreRefusedTwoSensorsOnlyWarned) {
    PutBlock({0x00, 0x00, 0x05, 0x05, 0, 0, 0, 0});
    desktop.When(IDD_BELIMO_MPBUS)
        .Click(IDC_MP_SAVE) // both actuators at "--None--"
        .Check(IDC_MP_SECOND_DISABLED)
        .Click(IDC_MP_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Primary and secondary actuators can't have the same MP-BUS address");
    desktop.AnswerMessageBox(IDOK, "Primary and secondary sensors should preferably not have the same MP-BUS address");
    CBelimoMPbus dialog;
    dialog.DoModal();
    EXPECT_EQ(BlockWrites(), (std::vector<std::vector<std::uint8_t>>{{0x00, 0x80, 0x05, 0x05, 0, 0, 0, 0}}));
}

TEST_F(MpBus, AFailedReadIsSaidAndNothingCanBeSavedFromIt) {
    FailCommand("1E7100");
    desktop.When(IDD_BELIMO_MPBUS)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_MP_SAVE)->IsWindowEnabled()); })
        .Enter();
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    CBelimoMPbus dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(BlockWrites().empty());
}

TEST_F(MpBus, TheHelpButtonsExplainTheFixedMappings) {
    desktop.When(IDD_BELIMO_MPBUS).Click(IDC_MP_HELP_SENSOR2).Click(IDC_MP_HELP_POOL).Escape();
    desktop.AnswerMessageBox(IDOK, "enabled for the second sensor.\n\nBI-29 is ON when MP-BUS sensor is ONLINE\n"
                                   "AI-29 is temperature in degrees Celsius\nAI-30 is humidity RH in percent\n"
                                   "AI-31 is the CO2 level in PPM\nAI-32 is the temperature set point");
    desktop.AnswerMessageBox(IDOK, "The 5th to 8th MP-BUS devices can be data pool devices only");
    RunMpBusConfigurator();
}

} // namespace
