// The control bytes against the simulated controller.

#include <gtest/gtest.h>

#include "views/ControlBytes.h"

#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the control byte dialog against a simulated controller whose ADB objects 30 to 33 hold
// control bytes 1 to 4. Each test sets those objects, scripts what the user does in the dialog,
// and only then calls DoModal, which plays the script.
TEST_F(Viewers, ControlBytesAreWrittenFromTheirBoxesAlone) {
    Device().Point(kSimADB, 31).value = 0xFF; // control byte 2
    Device().Point(kSimADB, 33).value = 0x81;
    desktop.When(IDD_CONTROL_BYTES)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST + 8), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST + 31), BST_CHECKED);
        })
        .Check(IDC_CONTROL_BIT_FIRST + 8, false) // "Bit 2.1"
        .Click(IDC_CONTROL_WRITE)
        .Escape();
    CControlBytes dialog;
    dialog.DoModal();
    std::vector<float> written;
    for (const WriteRecord& w : Writes())
        if (w.kind == WriteKind::Write) written.push_back(w.value);
    // Box 8 is bit 0 of the second byte, so clearing it turns 0xFF into 0xFE; the other three
    // bytes are written back as they were.
    EXPECT_EQ(written, (std::vector<float>{0, 0xFE, 0, 0x81}));
}

TEST_F(Viewers, ControlBytesAreNotShownWhileAdb1IsNotZero) {
    Device().Point(kSimADB, 0).value = 1;
    Device().Point(kSimADB, 30).value = 0xFF;
    desktop.When(IDD_CONTROL_BYTES)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST), BST_UNCHECKED); })
        .Click(IDC_CONTROL_READ)
        .Escape();
    CControlBytes dialog;
    dialog.DoModal();
    // 0x1E is 30, the object behind the first control byte.
    EXPECT_TRUE(FramesOf("171E").empty()) << "ADB-31 is never asked for";
}

} // namespace
