// An output assignment of one of the gateway's own PLCs, created from the PLC
// editor over the IP relay: the block reaches the gateway's database with the
// gateway's packed numbers, and the controller behind the bridge gets nothing.

#include <gtest/gtest.h>

#include "instructions/AssignOutput.h"
#include "link/LinkState.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/InstructionTemplates.h"
#include "sim/SimServer.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Each test ends the editor itself once its block is made: a Cancel scripted
// ahead of the chooser's steps would be taken by whichever dialog waits first
// while the link thread's replies come, the editor's or the chooser's.
class GatewayEditor : public PlcEditor {
protected:
    GatewayEditor() : PlcEditor({.logs = true}) {
        RegisterCelmoraTemplates();
        server.Start({.emulator = false, .http = true});
        g_useIp = 1;
        g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
        g_gtw7Standalone = 1; // the editor edits the gateway's own PLCs
        g_showScopingWarnings = 0;
    }
    // The connection settings come back with the editor's kept groups, the
    // scoping warnings with its instruction-exchange reset.
    ~GatewayEditor() override {
        StopIpLinkThread(); // the thread ends before the clock it sleeps on goes
    }
    std::array<std::uint8_t, 10> Block5(SimDevice device) {
        return server.Site().With([device](SimSite& s) {
            std::array<std::uint8_t, 10> bytes{};
            const auto& stored = s.Device(device).Plc().Block(0, 5).bytes;
            std::copy(stored.begin(), stored.end(), bytes.begin());
            return bytes;
        });
    }

    SimServer server;
    FastClock fast{5};
    ScopedClock fastClock{fast};
};

TEST_F(GatewayEditor, AnOutputAssignmentReachesTheGatewaysDatabasePacked) {
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    Run([&](CLogic& e) {
        ASSERT_EQ(e.m_gtw7Database, 1);
        Show(e, 5);
        e.ReadBlock();
        desktop.When(IDD_OUTPUT_CHOOSER).Click(IDC_CHOOSE_SINGLE_DOUBLE);
        desktop.When(IDD_ASSIGN_OUTPUT)
            .Select(IDC_AO_SCOPE1, kScopeGtw7Com1)
            .SetText(IDC_INSTR_NUMBER1, "5")
            .Select(IDC_AO_SCOPE2, kScopeGtw7Ip)
            .SetText(IDC_INSTR_NUMBER2, "7")
            .Click(IDC_INSTR_ACCEPT);
        e.CreateOutputAssignBlock();
        e.ExitEditor();
    }, false);
    EXPECT_EQ(Block5(SimDevice::Gateway), (std::array<std::uint8_t, 10>{21, 0x33, 236, 0x59, 226, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Block5(SimDevice::Bridge), (std::array<std::uint8_t, 10>{}));
}

// The dialog's "Access Gtw7 database" switches where later frames go, but the
// block belongs to the program being edited: the controller's here.
TEST_F(GatewayEditor, TheBlockGoesToTheProgramBeingEdited) {
    g_gtw7Standalone = 0;
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    Run([&](CLogic& e) {
        ASSERT_EQ(e.m_gtw7Database, 0);
        Show(e, 5);
        e.ReadBlock();
        desktop.When(IDD_OUTPUT_CHOOSER).Click(IDC_CHOOSE_SINGLE_DOUBLE);
        desktop.When(IDD_ASSIGN_OUTPUT)
            .Check(IDC_AO_GATEWAY)
            .Select(IDC_AO_SCOPE1, kScopeGtw7Com1)
            .SetText(IDC_INSTR_NUMBER1, "5")
            .Select(IDC_AO_SCOPE2, kScopeGtw7Ip)
            .SetText(IDC_INSTR_NUMBER2, "7")
            .Click(IDC_INSTR_ACCEPT);
        e.CreateOutputAssignBlock();
        e.ExitEditor();
    }, false);
    EXPECT_EQ(Block5(SimDevice::Bridge), (std::array<std::uint8_t, 10>{21, 0x33, 236, 0x59, 226, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Block5(SimDevice::Gateway), (std::array<std::uint8_t, 10>{}));
}

} // namespace
