// The PLC selection hub against tq8sim: which PLCs each controller offers, the
// firmware rules, the emulator, a controller that does not answer, the memory
// boxes, the buttons, the memory-sharing map and the bus address put back.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

#include "device/DeviceTexts.h"
#include "device/LogicBlock.h"
#include "device/ShellHooks.h"
#include "plc/PLCselect.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/PlcEditor.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"

namespace {

// Opens the PLC selection hub as a modal dialog against a simulated controller and checks what it
// offers and what it hands back. Connect sets up the controller and the globals that go with it; a
// test then adjusts further globals, and Run scripts the dialog, notes its buttons and boxes
// before the test's own steps, and closes it. The outcome is read from the dialog result,
// m_nextTool, g_activePlc and the frames the link recorded. Settings that Connect writes, such as
// the firmware version, can only be changed after it.
constexpr int kPlcButtons[] = {IDC_PLCSEL_PLC1, IDC_PLCSEL_PLC2, IDC_PLCSEL_PLC3};
// HubRun::boxes is filled in this order and tests index it by position: 1 is the 32K database, 2
// the 64K one. A reordering here must be carried into those checks.
constexpr int kMemoryBoxes[] = {IDC_PLCSEL_OS_FLASH,   IDC_PLCSEL_DB_32K,     IDC_PLCSEL_DB_64K,
                                IDC_PLCSEL_EXP_128K_1, IDC_PLCSEL_EXP_128K_2, IDC_PLCSEL_NVRAM_32K,
                                IDC_PLCSEL_NVRAM_8K};

struct HubRun {
    int result = 0;
    int nextTool = -1;
    std::vector<bool> plcEnabled; // PLC-1..3, as the hub showed them
    std::vector<int> boxes;       // the seven memory boxes
};

class PlcSelection : public DialogTest {
protected:
    PlcSelection() {
        RegisterCelmoraTemplates();
        Connect({});
    }
    ~PlcSelection() override {
        ResetPlcCoreState();
        ResetPlcEditorFacts();
    }
    void Connect(ControllerConfig controller) {
        // The old link must be gone before the new one is built: assigning from make_unique alone
        // would construct the second while the first was still alive.
        link.reset();
        SimLinkOptions options;
        options.controller = std::move(controller);
        link = std::make_unique<SimLink>(options);
        // The hub's own rules: the memory-sharing dialog plays its part where a test gives one.
        g_runMemorySharing = nullptr;
        // The question rewrites the project markers in the working folder: counted here instead.
        g_shellHooks.runProjectQuestion = [this] { ++projectQuestions; };
        g_language = 1;
        // Read from options because the parameter was moved from above. The configuration counts
        // in thousandths and the global in whole versions: 2670 becomes 2.67.
        g_firmwareVersion = static_cast<float>(options.controller.firmware) / 1000.0f;
    }
    static ControllerConfig Firmware(int thousandths) {
        ControllerConfig c;
        c.firmware = thousandths;
        return c;
    }

    // Runs the hub; `steps` run once it is up, then Cancel unless they end it.
    HubRun Run(std::function<void(CPLCselect&)> steps = {}, bool cancel = true) {
        HubRun run;
        auto script = desktop.When(IDD_PLC_SELECT).Do([&](CDialog& d) {
            auto& hub = static_cast<CPLCselect&>(d);
            for (int id : kPlcButtons)
                run.plcEnabled.push_back(hub.GetDlgItem(id)->IsWindowEnabled() != FALSE);
            for (int id : kMemoryBoxes)
                run.boxes.push_back(static_cast<int>(hub.IsDlgButtonChecked(id)));
            if (steps) steps(hub);
        });
        // Queued after the scripted step. A test whose click ends the hub passes false, since no
        // dialog would be left to take the Cancel.
        if (cancel) script.Click(IDCANCEL);
        CPLCselect hub;
        run.result = static_cast<int>(hub.DoModal());
        run.nextTool = hub.m_nextTool;
        return run;
    }
    // Compares from the fourth character on, after a lead-in such as ">FF". It is a prefix match,
    // so a longer text narrows the count: "2E6B007DFC" takes only the frames that go on with this
    // address. A frame of fewer than three characters would make compare throw.
    std::size_t FramesWith(const std::string& command) const {
        std::size_t n = 0;
        for (const std::string& frame : link->Frames())
            if (frame.compare(3, command.size(), command) == 0) ++n;
        return n;
    }

    // The connection, the memory-sharing hook and the shell hooks the tests change.
    KeptStateGroups kept_{g_connection, g_runMemorySharing, g_shellHooks};
    std::unique_ptr<SimLink> link;
    int projectQuestions = 0;
};

TEST_F(PlcSelection, ThePlcsOfferedFollowTheCoresAndTheGateway) {
    struct Case {
        const char* name;
        bool dualCore;
        int gateway;
        std::vector<bool> offered;
    };
    const Case cases[] = {
        {"one core", false, 0, {true, false, false}},
        {"one core, standalone gateway", false, 1, {true, true, false}},
        {"dual core", true, 0, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig controller;
        controller.dualCore = c.dualCore;
        if (c.gateway) controller.busAddress = 254; // the memory detection asks the gateway itself
        Connect(controller);
        g_gtw7Standalone = c.gateway;
        // Both start away from their expected values, so the checks for PLC-1 and for an empty
        // allotment fail unless the hub itself resets them.
        g_activePlc = 2;
        g_plcMemoryAllotment = {1, 1, 1, 1, 1, 1};
        const HubRun run = Run();
        EXPECT_EQ(run.plcEnabled, c.offered);
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_EQ(run.nextTool, 0);
        EXPECT_EQ(g_activePlc, 0) << "closed without a choice: PLC-1";
        // The offer and the core flag are separate: with the standalone gateway PLC-2 is enabled
        // while this flag stays 0.
        EXPECT_EQ(g_plcCore2Present, c.dualCore ? 1 : 0);
        EXPECT_EQ(g_plcMemoryAllotment, (std::array<int, 6>{})) << "no memory-sharing dialog";
    }
}

TEST_F(PlcSelection, OldFirmwareOpensTheEditorOnPlc1AtOnce) {
    Connect(Firmware(2250));
    g_activePlc = 1;
    CPLCselect hub;
    // No step is scripted for the dialog, so it has to end itself while opening; the IDOK comes
    // from the hub.
    EXPECT_EQ(hub.DoModal(), IDOK);
    EXPECT_EQ(hub.m_nextTool, 1);
    EXPECT_EQ(g_activePlc, 0);
    EXPECT_EQ(FramesWith("1E73"), 0u) << "no identity read";
    EXPECT_GT(FramesWith("1E6B"), 0u) << "the memory detection ran first";
}

TEST_F(PlcSelection, TheEmulatorOffersEveryPlcAndClosingStillOpensTheEditor) {
    g_emulatorMode = 1;
    const std::size_t before = link->Frames().size();
    const HubRun run = Run();
    EXPECT_EQ(run.plcEnabled, (std::vector<bool>{true, true, true}));
    // m_nextTool carries the request, not the dialog result: Run closed the hub with Cancel and
    // the editor (1) is still asked for.
    EXPECT_EQ(run.nextTool, 1);
    EXPECT_EQ(g_plcCore2Present, 0);
    EXPECT_EQ(g_plcMemoryAllotment, (std::array<int, 6>{1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(link->Frames().size(), before) << "no traffic with the emulator";
}

TEST_F(PlcSelection, AControllerThatDoesNotAnswerItsIdentityEndsTheHubAtOnce) {
    link->Site().AddFault({.match = FaultMatch::Command, .text = "1E73", .repeat = true});
    CPLCselect hub;
    // IDOK alone does not mean that a PLC was chosen; m_nextTool has to be looked at as well, and
    // it is 0 here.
    EXPECT_EQ(hub.DoModal(), IDOK);
    EXPECT_EQ(hub.m_nextTool, 0);
    const std::vector<std::string> frames = link->Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().compare(3, 4, "1E73"), 0)
        << "nothing is read after the identity: " << frames.back();
}

TEST_F(PlcSelection, ACommandLineFileTransferClosesTheHubAfterItsInitialisation) {
    for (int action : {8, 9}) {
        g_batchSaveAction = action;
        CPLCselect hub;
        EXPECT_EQ(hub.DoModal(), IDCANCEL);
        EXPECT_EQ(hub.m_nextTool, 0);
    }
    // The frames of both runs are counted together: the identity was read, so the hub does not
    // close before it has begun to initialise.
    EXPECT_GT(FramesWith("1E73"), 0u);
}

TEST_F(PlcSelection, MemoryBoxesShowWhatTheControllerReportsAndIgnoreClicks) {
    ControllerConfig controller;
    // Three bits are set but four boxes come up ticked, so bits and boxes do not pair off one to
    // one.
    controller.fittedMemories = 0x01 | 0x04 | 0x40;
    Connect(controller);
    g_activePlc = 0;
    std::size_t afterClicks = 0;
    std::size_t beforeClicks = 0;
    std::vector<int> afterClick;
    const HubRun run = Run([&](CPLCselect& hub) {
        // Set once the hub is up because opening resets it to 0. The final check for 1 therefore
        // also shows that closing with Cancel leaves the value alone.
        g_activePlc = 1; // the click must not touch it
        beforeClicks = link->Frames().size();
        for (int id : kMemoryBoxes) { // as a click: the box flips, then its handler runs
            // CheckDlgButton changes the box without notifying the dialog, so the BN_CLICKED has
            // to be sent separately. The handler must then undo the flip for afterClick to equal
            // the opening state.
            hub.CheckDlgButton(id, hub.IsDlgButtonChecked(id) ? BST_UNCHECKED : BST_CHECKED);
            hub.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0);
        }
        afterClicks = link->Frames().size();
        for (int id : kMemoryBoxes)
            afterClick.push_back(static_cast<int>(hub.IsDlgButtonChecked(id)));
    });
    // OS flash, 32K database, 1st 128K expansion, 32K NVRAM
    EXPECT_EQ(run.boxes, (std::vector<int>{1, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(afterClick, run.boxes);
    EXPECT_EQ(afterClicks, beforeClicks) << "a click asks the controller nothing";
    EXPECT_EQ(g_activePlc, 1);
}

TEST_F(PlcSelection, ChoosingAPlcOrAToolClosesWithTheRequest) {
    struct Case {
        const char* name;
        int button;
        int tool;
        int plc;
    };
    const Case cases[] = {
        {"PLC-2", IDC_PLCSEL_PLC2, 1, 1},
        {"PLC-3", IDC_PLCSEL_PLC3, 1, 2},
        {"script programming", IDC_PLCSEL_SCRIPT, 2, 0},
        {"application wizard", IDC_PLCSEL_WIZARD, 3, 0},
    };
    ControllerConfig controller;
    controller.dualCore = true;
    Connect(controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        projectQuestions = 0;
        // Set to 1 again for each case, because the script choice clears both and the wizard case
        // after it expects 1.
        g_compileRequested = 1;
        g_autoRunScript = 1;
        const HubRun run = Run(
            [&](CPLCselect& hub) {
                hub.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(c.button), BN_CLICKED), 0);
            },
            false);
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.nextTool, c.tool);
        EXPECT_EQ(g_activePlc, c.plc);
        const bool script = c.tool == 2;
        EXPECT_EQ(g_compileRequested, script ? 0 : 1);
        EXPECT_EQ(g_autoRunScript, script ? 0 : 1);
        EXPECT_EQ(projectQuestions, c.tool >= 2 ? 1 : 0) << "the tools settle the project first";
    }
}

TEST_F(PlcSelection, ToolsNeedFirmware268) {
    Connect(Firmware(2670));
    desktop.AnswerMessageBox(IDOK, "This option needs version 2.68 of firmware installed");
    desktop.AnswerMessageBox(IDOK, "This option needs version 2.68 of firmware installed");
    const HubRun run = Run([](CPLCselect& hub) {
        for (int button : {IDC_PLCSEL_SCRIPT, IDC_PLCSEL_WIZARD}) {
            hub.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(button), BN_CLICKED), 0);
            EXPECT_FALSE(hub.IsEnded());
        }
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.nextTool, 0);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(PlcSelection, MemorySharingButtonSaysItIsNotInThisBuild) {
    // Connect cleared g_runMemorySharing, and without that hook the button gives this notice.
    desktop.AnswerMessageBox(IDOK, Tr6(kNotAvailableText));
    Run([](CPLCselect& hub) {
        hub.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDC_PLCSEL_MEMORY_SHARING), BN_CLICKED),
                        0);
    });
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// The memory-sharing dialog's results as the configuration tools will give them.
MemorySharingResult g_sharing;
// Ignores its arguments and returns g_sharing as it stands at the call, so a test can change the
// outcome between runs without setting the hook again.
MemorySharingResult PlaySharing(const PlcMemoryFlags&, bool) {
    return g_sharing;
}

TEST_F(PlcSelection, TheMemorySharingMapOffersPlcsAndMarksThe64kDatabaseOnce) {
    constexpr int kDatabaseSize = 0x7DFC;
    g_runMemorySharing = PlaySharing;
    g_sharing = {.allotment = {0, 0, 0, 1, 0, 0}, .db64k = 1, .mapConfigured = 1};
    // The hub has to add 0x30 and keep the rest: 0x01 becomes 0x31. On the next run both bits are
    // already there, so the write count stays at 1.
    link->Device().SetEeprom(kDatabaseSize, 0x01);
    HubRun run = Run();
    EXPECT_EQ(run.plcEnabled, (std::vector<bool>{true, false, true})) << "area 2 holds PLC-3";
    EXPECT_EQ(run.boxes[1], 0);
    EXPECT_EQ(run.boxes[2], 1);
    EXPECT_EQ(g_plcMemoryAllotment, g_sharing.allotment);
    EXPECT_EQ(link->Device().Eeprom(kDatabaseSize), 0x31);
    EXPECT_EQ(FramesWith("2E6B007DFC"), 1u);

    run = Run();
    EXPECT_EQ(FramesWith("2E6B007DFC"), 1u) << "both bits set: no second write";

    // The allotment is the same as before but mapConfigured and db64k are left out: PLC-3 is
    // withdrawn and the 32K box returns.
    g_sharing = {.allotment = {0, 0, 0, 1, 0, 0}};
    run = Run();
    EXPECT_EQ(run.plcEnabled, (std::vector<bool>{true, false, false}))
        << "an unconfigured map offers nothing more";
    EXPECT_EQ(run.boxes[1], 1);
    EXPECT_EQ(run.boxes[2], 0);
}

TEST_F(PlcSelection, TheEmulatorCannotServeTheMemorySharingMap) {
    g_runMemorySharing = PlaySharing;
    g_sharing = {.allotment = {1, 1, 1, 1, 1, 1}, .db64k = 1, .mapConfigured = 1};
    g_emulatorMode = 1;
    int notices = 0;
    const auto shellNotice = g_shellHooks.showEmulatorNotice;
    g_shellHooks.showEmulatorNotice = [&] { ++notices; };
    const std::size_t framesBefore = link->Frames().size();
    const HubRun run = Run([](CPLCselect& hub) {
        hub.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDC_PLCSEL_MEMORY_SHARING), BN_CLICKED),
                        0);
        EXPECT_FALSE(hub.IsEnded());
    });
    // The counting lambda refers to the local notices, so it must not stay installed after the
    // test.
    g_shellHooks.showEmulatorNotice = shellNotice;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(link->Frames().size(), framesBefore) << "nothing asked of the emulator";
    EXPECT_EQ(g_plcMemoryAllotment, (std::array<int, 6>{1, 1, 0, 0, 1, 1})) << "the emulator's own map kept";
}

TEST_F(PlcSelection, TheBusAddressIsPutBackByTheRules) {
    struct Case {
        int saved;
        int current;
        int expected;
    };
    const Case cases[] = {{12, 12, 12}, {12, 40, 12}, {0, 40, 255}, {300, 300, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The method is called on a dialog that was never opened. A saved 12 comes back whatever
        // the current address; 0 and 300 give 255 instead, even where 300 is also the current one.
        CPLCselect hub;
        hub.m_savedBusAddress = c.saved;
        g_busAddress = c.current;
        hub.RestoreBusAddress();
        EXPECT_EQ(g_busAddress, c.expected);
    }
    g_busAddress = kDirectBusAddress;
}

} // namespace
