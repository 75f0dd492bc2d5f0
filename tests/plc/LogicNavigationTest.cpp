// The editor's navigation against tq8sim: one block back and forth over comment
// chains, the walks to the program end (found, none, a corrupt chain, Exit
// during the walk), the PLC button and the gateway box in emulator mode.

#include <gtest/gtest.h>

#include "device/ShellHooks.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

class Navigation : public PlcEditor {
protected:
    explicit Navigation(SimLinkOptions options = {}) : PlcEditor(std::move(options)) {
        RegisterCelmoraTemplates(); // the PLC selection hub's detection
        const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler room sequence");
        for (std::size_t i = 0; i < chain.size(); ++i)
            SetBlock(0, 9 + static_cast<int>(i), chain[i]);
    }
    // Runs `steps` and leaves by Exit from inside them: a walk pumps messages,
    // and a queued Exit would end it.
    void RunAndExit(std::function<void(CLogic&)> steps) {
        Run(
            [&](CLogic& e) {
                steps(e);
                e.ExitEditor();
            },
            false);
    }
};

TEST_F(Navigation, OneBlockBackAndForthOverCommentChains) {
    ASSERT_EQ(CommentChainBlocks("Boiler room sequence").size(), 3u); // blocks 9..11
    RunAndExit([&](CLogic& e) {
        e.GoToFirstBlock();
        e.GoToPreviousBlock();
        EXPECT_EQ(e.m_blockNumber, 1u);
        Show(e, 12);
        e.GoToPreviousBlock();
        EXPECT_EQ(e.m_blockNumber, 9u) << "the chain's first block";
        e.GoToNextBlock();
        EXPECT_EQ(e.m_blockNumber, 12u) << "the block after the chain";
        Show(e, 400);
        e.ReadBlock();
        e.GoToNextBlock();
        EXPECT_EQ(e.m_blockNumber, 400u);
        EXPECT_EQ(e.m_onLine, 1) << "back on line: Auto is ticked";
        EXPECT_EQ(e.m_busy, 0);
    });
}

TEST_F(Navigation, TheWalksStopAtTheProgramEnd) {
    SetBlock(0, 37, Block({kTypeEnd}));
    SetBlock(0, 50, Block({kTypeEnd}));
    RunAndExit([&](CLogic& e) {
        e.FindProgramEnd();
        EXPECT_EQ(e.m_blockNumber, 37u);
        EXPECT_EQ(g_walkingToEnd, 0);
        e.GoToNextBlock();
        e.FindNextProgramEnd();
        EXPECT_EQ(e.m_blockNumber, 50u);
    });
}

TEST_F(Navigation, AWalkWithoutAnEndStopsAtBlock400EvenOverACorruptChain) {
    SetBlock(0, 20, Block({kTypeComment, 0x13, 1, 'x'})); // "third of one": the step would go back
    RunAndExit([&](CLogic& e) {
        e.m_autoOnLine = 0;
        e.FindProgramEnd();
        EXPECT_EQ(e.m_blockNumber, 400u);
        EXPECT_EQ(e.m_onLine, 0);
    });
}

TEST_F(Navigation, ExitDuringTheWalkEndsIt) {
    SetBlock(0, 300, Block({kTypeEnd}));
    const int result = Run([&](CLogic& e) {
        MarkFrames();
        e.FindProgramEnd(); // the queued Exit comes in at the walk's first pump
        EXPECT_LT(e.m_blockNumber, 300u);
        EXPECT_LT(LogicFrames("1E").size(), 10u);
        EXPECT_EQ(g_walkingToEnd, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

class DualCoreNavigation : public Navigation {
protected:
    DualCoreNavigation() : Navigation(Options()) {}
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.dualCore = true;
        return options;
    }
};

TEST_F(DualCoreNavigation, ThePlcButtonChangesOnlyThePlc) {
    SetBlock(1, 1, Block({kTypeAdd, kObjADF, 1}));
    g_firmwareVersion = 2.79f;
    RunAndExit([&](CLogic& e) {
        desktop.When(IDD_PLC_SELECT).Click(IDC_PLCSEL_SCRIPT).When(IDD_PLC_SELECT).Click(IDC_PLCSEL_PLC2);
        e.OpenPlcSelection(); // script programming: no compiler from here
        EXPECT_EQ(g_activePlc, 0);
        e.OpenPlcSelection();
        EXPECT_EQ(g_activePlc, 1);
        EXPECT_EQ(e.m_view.block.type, kTypeAdd) << "block 1 of PLC-2 is read";
    });
}

TEST_F(Navigation, TheGatewayBoxSelectsTheGatewayAndItsPlcButton) {
    RunAndExit([&](CLogic& e) {
        e.GetDlgItem(IDC_LOGIC_PLC)->EnableWindow(FALSE);
        e.m_gtw7Database = 1;
        e.UpdateData(FALSE);
        e.OnGtw7DatabaseToggle();
        EXPECT_EQ(g_gtw7Standalone, 1);
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_PLC)->IsWindowEnabled());
        e.m_gtw7Database = 0;
        e.UpdateData(FALSE);
        e.OnGtw7DatabaseToggle();
        EXPECT_EQ(g_gtw7Standalone, 0);
        EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_PLC)->IsWindowEnabled());
    });
}

// The emulator keeps a link log of its own.
class EmulatorNavigation : public Navigation {
protected:
    EmulatorNavigation() : Navigation({.logs = true}) {}
};

// The emulator has no gateway database: the box clears itself.
TEST_F(EmulatorNavigation, TheGatewayBoxClearsItself) {
    RunAndExit([&](CLogic& e) {
        g_emulatorMode = 1;
        e.m_gtw7Database = 1;
        e.UpdateData(FALSE);
        e.OnGtw7DatabaseToggle();
        g_emulatorMode = 0;
        EXPECT_EQ(g_gtw7Standalone, 0);
        EXPECT_EQ(e.IsDlgButtonChecked(IDC_LOGIC_GTW7_DATABASE), 0u);
        EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_PLC)->IsWindowEnabled());
    });
}

// Each panel runs modally and the editor comes back in the view mode that
// "Auto on-line" asks for.
TEST_F(Navigation, ThePanelButtonsReturnToTheViewMode) {
    int settings = 0;
    int ioState = 0;
    const ShellHooks shell = g_shellHooks;
    g_shellHooks.openSettingsMenu = [&] { ++settings; };
    g_shellHooks.openIoStatusMenu = [&] { ++ioState; };
    int operate = 0;
    struct Case {
        int button;
        const int* opened;
    };
    const Case cases[] = {
        {IDC_LOGIC_ADJUST, &settings}, {IDC_LOGIC_VIEW_STATUS, &ioState}, {IDC_LOGIC_OPERATE, &operate}};
    RunAndExit([&](CLogic& e) {
        for (int i = 0; i < 2; ++i)
            desktop.When(IDD_OPERAR).Do([&](CDialog&) { ++operate; }).Click(IDCANCEL);
        for (const Case& c : cases) {
            for (int autoOnLine : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "button " << c.button << ", auto on-line " << autoOnLine);
                const int before = *c.opened;
                e.m_autoOnLine = autoOnLine;
                e.m_onLine = 1 - autoOnLine;
                e.UpdateData(FALSE);
                e.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(c.button), BN_CLICKED), 0);
                EXPECT_EQ(*c.opened, before + 1);
                EXPECT_EQ(e.m_onLine, autoOnLine);
                EXPECT_EQ(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled() != FALSE, autoOnLine == 0);
            }
        }
    });
    g_shellHooks = shell;
}

// The labels button runs the label editor the shell hands over, with the label
// lookups suspended, then reloads the names and says so, whatever was changed.
TEST_F(Navigation, TheLabelsButtonRunsTheLabelEditorThenReloadsTheNames) {
    const ShellHooks shell = g_shellHooks;
    int suspendedWhileOpen = -1;
    g_shellHooks.openLabelEditor = [&] { suspendedWhileOpen = g_labelLookupSuspended; };
    desktop.AnswerMessageBox(IDOK, "Labels modified.");
    RunAndExit([&](CLogic& e) {
        g_labelCacheLoaded = 1;
        g_labelCacheComplete = 1;
        const std::size_t reads = link.Frames().size();
        e.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IDC_LOGIC_LABELS), BN_CLICKED), 0);
        EXPECT_EQ(suspendedWhileOpen, 1);
        EXPECT_EQ(g_labelLookupSuspended, 0);
        EXPECT_GT(link.Frames().size(), reads) << "the names are read again from the controller";
    });
    g_shellHooks = shell;
}

// Enter in "Block #" goes to the block typed, as Read does, off line and on
// line alike (there the refresh takes it); the editor never ends on it.
TEST_F(Navigation, EnterInTheBlockFieldGoesToTheBlockTyped) {
    SetBlock(0, 37, Block({kTypeEnd}));
    for (const bool onLine : {false, true}) {
        SCOPED_TRACE(onLine ? "on line" : "off line");
        auto script = desktop.When(IDD_LOGIC).Do([onLine](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            if (e.m_onLine != (onLine ? 1 : 0)) e.ToggleOnLine();
        });
        script.SetText(IDC_LOGIC_BLOCK_NUMBER, "37").Enter().After(onLine ? 3000 : 0).Do([](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            EXPECT_EQ(e.m_blockNumber, 37u);
            EXPECT_EQ(e.m_view.block.type, kTypeEnd) << "the block typed was read";
        });
        script.Click(IDCANCEL);
        CLogic editor;
        EXPECT_EQ(editor.DoModal(), IDCANCEL) << "only Exit ends the editor";
    }
}

} // namespace

namespace {

// "Pgm. templates" hands the editor over to the application wizard: the editor
// ends with OK after it; without the wizard it says so and stays.
TEST_F(Navigation, TheTemplatesButtonRunsTheApplicationWizardThenEndsTheEditor) {
    const ShellHooks shell = g_shellHooks;
    int wizards = 0;
    g_shellHooks.openAppWizard = [&] { ++wizards; };
    EXPECT_EQ(Run([](CLogic& e) { e.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIC_TEMPLATES, BN_CLICKED), 0); },
                  false),
              IDOK);
    EXPECT_EQ(wizards, 1);

    g_shellHooks.openAppWizard = nullptr;
    desktop.AnswerMessageBox(IDOK, "This feature is not available in this build.");
    EXPECT_EQ(Run([](CLogic& e) { e.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIC_TEMPLATES, BN_CLICKED), 0); }),
              IDCANCEL);
    g_shellHooks = shell;
}

} // namespace
