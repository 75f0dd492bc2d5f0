// The firmware gate against the simulated controller: equal versions pass without
// a window, a lower one is refused with its text, the exact version is read from
// 2.79 on, and no answer refuses with 0.000.

#include "device/VersionID.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class FirmwareGate : public ShellTest {
protected:
    // Runs the gate for a controller of this firmware; the refusal text when it refuses.
    std::string Gate(int firmware, float required, bool& passed, int language = 1) {
        SimLinkOptions options;
        options.controller.firmware = firmware;
        Relink(options);
        g_language = language;
        std::string refusal;
        const std::size_t opened = desktop.OpenedDialogs().size();
        desktop.When(IDD_VERSION_ID)
            .Do([&refusal](CDialog& d) { refusal = d.GetDlgItemText(IDC_VERSION_TEXT); })
            .Click(IDOK);
        CVersionID gate;
        gate.m_requiredVersion = required;
        gate.DoModal();
        passed = gate.m_versionOk;
        if (passed) {
            EXPECT_EQ(desktop.OpenedDialogs().size(), opened) << "a passing gate never shows";
            desktop.Forget();
        }
        return refusal;
    }
};

TEST_F(FirmwareGate, PassesAtOrAboveAndRefusesBelowWithItsText) {
    bool passed = false;
    Gate(2740, 2.74f, passed);
    EXPECT_TRUE(passed);
    EXPECT_EQ(g_firmwareVersion, 2.74f);

    EXPECT_EQ(
        Gate(2730, 2.74f, passed),
        "Detected firmware version: 2.730\n\nVersion 2.740 or higher is required to access this feature.");
    EXPECT_FALSE(passed);
    EXPECT_EQ(g_firmwareVersion, 2.73f);

    EXPECT_EQ(Gate(2730, 2.74f, passed, 3), W("Erkannte Firmware-Version: 2.730\n\nFür diese Funktion ist "
                                              "Version 2.740 oder höher erforderlich."));
}

TEST_F(FirmwareGate, ExactVersionFromTable77AndTwoDecimalsWhenItFails) {
    bool passed = false;
    Gate(3153, 3.153f, passed);
    EXPECT_TRUE(passed);
    EXPECT_EQ(g_firmwareVersion, 3.153f);

    // The exact read fails: 3.15 stands, so 3.153 is refused while 3.15 passes.
    SimLinkOptions options;
    options.controller.firmware = 3153;
    for (float required : {3.153f, 3.15f}) {
        Relink(options);
        link->Site().AddFault({.match = FaultMatch::Command,
                               .text = "1E77",
                               .kind = FaultKind::NReply,
                               .code = "05",
                               .repeat = true});
        desktop.When(IDD_VERSION_ID).Click(IDOK);
        CVersionID gate;
        gate.m_requiredVersion = required;
        gate.DoModal();
        EXPECT_EQ(gate.m_versionOk, required == 3.15f) << required;
        EXPECT_EQ(g_firmwareVersion, 3.15f);
        desktop.Forget();
    }
}

TEST_F(FirmwareGate, NoAnswerRefusesWithVersionZero) {
    link->Site().AddFault({.match = FaultMatch::Any, .repeat = true});
    std::string refusal;
    desktop.When(IDD_VERSION_ID)
        .Do([&refusal](CDialog& d) { refusal = d.GetDlgItemText(IDC_VERSION_TEXT); })
        .Escape();
    CVersionID gate;
    gate.m_requiredVersion = 2.26f;
    gate.DoModal();
    EXPECT_FALSE(gate.m_versionOk);
    EXPECT_EQ(g_firmwareVersion, 0.0f);
    EXPECT_TRUE(refusal.starts_with("Detected firmware version: 0.000\n\n"));
}

} // namespace
