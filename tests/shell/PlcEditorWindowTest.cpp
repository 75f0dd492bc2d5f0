// The PLC editor in a real window, under an X server of the test's own, with
// the simulated controller on the serial line: the block picture is drawn into
// its frame and photographed into build/artifacts/dialogs.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include <gtest/gtest.h>

#include "platform/ui/Afx.h"

#include <filesystem>

#include <wx/display.h>

#include "device/ShellHooks.h"
#include "platform/gui/WxConvert.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/io/Clock.h"
#include "platform/ui/PngWriter.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "plc/LogicPaint.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/support/SimLink.h"

namespace {

const std::filesystem::path kShots = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "dialogs";

class PlcEditorWindow : public WxTest {};

TEST_F(PlcEditorWindow, TheBlockPictureIsDrawnIntoItsFrame) {
    if (!desktop) GTEST_SKIP() << GuiUnavailable();
    RegisterCelmoraTemplates();
    PointStateGuard points;
    TempFolder folder;
    SimLink link;
    // Real windows run on real time: the simulated line answers at once.
    Clock* manual = SetProcessClock(nullptr);
    g_ProyectoTq8 = folder.Path() + "/";
    g_commandLineMode = 0;
    g_language = 1;
    g_firmwareVersion = 3.2f;
    UseEmptyLoadedLabels();
    g_shellHooks.runProjectQuestion = [] {};
    ResetBlockDrawing();
    // AND of BI-1 and BI-2 into RES_BIT-5 in block 1.
    const LogicBlock block = Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4});
    for (int i = 0; i < kBlockBytes; ++i)
        link.Device().Plc().Block(0, 1).bytes[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(block[i]);

    wxImage picture;
    desktop->SetDialogOpenedHook([&](CDialog& opened) {
        desktop->Run(opened, [&](CDialog& d) {
            static_cast<CLogic&>(d).OnPaint();
            Settle(300);
            if (wxWindow* frame = desktop->WidgetOf(d, IDC_LOGIC_SYMBOL)) picture = Grab(frame);
            std::filesystem::create_directories(kShots);
            if (DialogWindow* window = desktop->WindowOf(d)) {
                const std::string manager = GuiWindowManager().empty() ? "" : GuiWindowManager() + "-";
                EXPECT_TRUE(WritePng((kShots / (manager + "plc-editor-and-block.png")).string(),
                                     ToRgbaImage(Grab(window->ClientArea()))));
                // On a laptop's screen the whole editor, its frame and the block
                // picture are in view without scrolling.
                const wxRect screen = wxDisplay(0u).GetClientArea();
                const wxRect outer = window->GetRect();
                EXPECT_TRUE(screen.Contains(outer.GetTopLeft()) && screen.Contains(outer.GetBottomRight()))
                    << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
                EXPECT_EQ(window->GetClientSize(), window->ClientArea()->GetSize()) << "nothing to scroll";
                if (wxWindow* frame = desktop->WidgetOf(d, IDC_LOGIC_SYMBOL)) {
                    const wxRect shown(window->ClientArea()->GetSize());
                    EXPECT_TRUE(shown.Contains(frame->GetRect().GetBottomRight()));
                }
            }
            d.EndDialog(IDCANCEL);
        });
    });
    CLogic editor;
    editor.DoModal();
    desktop->SetDialogOpenedHook({});
    SetProcessClock(manual);
    ResetBlockDrawing();
    ResetBlockRefreshState();
    ResetPlcCoreState();

    ASSERT_TRUE(picture.IsOk());
    // The AND symbol at (3, 20) on the frame's white, at zoom 1.
    EXPECT_EQ(PixelAt(picture, 43, 40), RGB(170, 210, 245)) << "the gate's body";
    EXPECT_EQ(PixelAt(picture, 10, 200), RGB(255, 255, 255)) << "the frame is white";
}

} // namespace
