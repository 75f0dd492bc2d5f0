// The power-on options against tq8sim: EEPROM byte 98 read into the boxes and
// written back with its high bits 0, and the messages of a failed read or write.

#include <gtest/gtest.h>

#include "config/RamClear.h"

#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks the conversion between four flags and one byte, then runs the same rule through the modal
// dialog. The dialog tests queue their clicks and message box answers on the desktop before
// DoModal, since DoModal returns only once the dialog has closed. What it left behind is then
// compared with the simulated EEPROM.
constexpr int kByte98 = 98;

class PowerOnOptions : public ViewTest {
protected:
    PowerOnOptions() { RegisterCelmoraTemplates(); }
};

TEST(PowerOnOptionsByte, BitsZeroToThreeOnly) {
    // Array index is bit number: {1, 0, 1, 1} gives 1 + 4 + 8 = 0x0D.
    EXPECT_EQ(PowerOnOptionsByte({1, 0, 1, 1}), 0x0D);
    EXPECT_EQ(PowerOnOptionBoxes(0xF6), (std::array<int, 4>{0, 1, 1, 0}));
}

TEST_F(PowerOnOptions, TheBoxesShowByte98AndOkWritesItWithoutItsHighBits) {
    Device().SetEeprom(kByte98, 0xF5);
    desktop.When(IDD_RAM_CLEAR)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RAM_CLEAR_BITS), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RAM_CLEAR_FLOATS), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RAM_CLEAR_LOCAL), 1u);
        })
        .Check(IDC_RAM_CLEAR_REMOTE)
        .Click(IDC_RAM_CLEAR_OK);
    CRamClear dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 0xF5 has low bits 0101; checking the remote box adds bit 3, giving 1101, and the high F is
    // dropped.
    EXPECT_EQ(Device().Eeprom(kByte98), 0x0D);
    EXPECT_EQ(FramesOf("2E6B00").back(), FinishedAt(255, ">aa2E6B0000620Dcc\r"));
}

TEST_F(PowerOnOptions, FailuresAreToldInSpanish) {
    FailCommand("1E6B000062");
    FailCommand("2E6B000062");
    g_language = 1;
    desktop.AnswerMessageBox(IDOK, "Error al leer XEEPROM");
    desktop.AnswerMessageBox(IDOK, "Error al escribir XEEPROM");
    // After the failed read the box stays clear.
    desktop.When(IDD_RAM_CLEAR)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_RAM_CLEAR_BITS), 0u); })
        .Click(IDC_RAM_CLEAR_OK);
    CRamClear dialog;
    dialog.DoModal();
}

} // namespace
