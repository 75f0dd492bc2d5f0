// The firmware gate against the simulated controller: equal versions pass without
// a window, a lower one is refused with its text, the exact version is read from
// 2.79 on, and no answer refuses with 0.000.

#include <gtest/gtest.h>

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

// Answers that pass the reply check without what the gate reads: an identify
// reply without an identity is no answer (0.000), a table 0x77 reply without its
// four digits a failed read (two decimals stand).
TEST_F(FirmwareGate, AnAnswerWithoutTheFieldsItReadsIsNone) {
    struct Case {
        const char* command;
        FaultKind kind;
        int dataBytes;
        float version;
    } const cases[] = {
        {"09", FaultKind::Bare, 0, 0.0f},
        {"09", FaultKind::Short, 4, 0.0f},
        {"1E77", FaultKind::Previous, 0, 3.15f}, // the identify reply, read as the exact version
        {"1E77", FaultKind::Short, 3, 3.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(static_cast<int>(c.kind)));
        SimLinkOptions options;
        options.controller.firmware = 3153;
        Relink(options);
        link->Site().AddFault({.match = FaultMatch::Command,
                               .text = c.command,
                               .kind = c.kind,
                               .dataBytes = c.dataBytes,
                               .repeat = true});
        std::string refusal;
        desktop.When(IDD_VERSION_ID)
            .Do([&refusal](CDialog& d) { refusal = d.GetDlgItemText(IDC_VERSION_TEXT); })
            .Click(IDOK);
        CVersionID gate;
        gate.m_requiredVersion = 3.153f;
        gate.DoModal();
        EXPECT_FALSE(gate.m_versionOk);
        EXPECT_EQ(g_firmwareVersion, c.version);
        EXPECT_TRUE(refusal.starts_with(c.version == 0 ? "Detected firmware version: 0.000\n\n"
                                                       : "Detected firmware version: 3.150\n\n"))
            << refusal;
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
