// The editor's drawing passes in the dialog: the picture frame and the button
// icons in the zoomed mapping, the zoom buttons, the suspended drawing, the
// full-scale flag on every way out, and the ALTER_PARALL panel's register reads
// against the simulated controller.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/DrawnPanels.h"
#include "link/LinkState.h"
#include "plc/LogicPaint.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PlcPictures.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Checks the logic editor's painting by what it leaves behind: bitmaps and texts in the desktop's
// paint records, register reads in the link's frames. Most tests work inside the callback given to
// Run, where the dialog is open, and call OnPaint themselves, so they decide how many passes take
// place. The zoom factor and the block drawing state are globals, so the fixture resets the
// drawing before and after each test. The derived fixture adds one ALTER_PARALL block and its
// register values, which the last three tests follow from the device to the editor's view.
class EditorDrawing : public PlcEditor {
protected:
    EditorDrawing() {
        RegisterPanelPictures();
        RegisterPlcPictures();
        ResetBlockDrawing();
    }
    // The zoom factor, a connection setting, comes back with the editor's kept groups.
    ~EditorDrawing() override {
        ResetBlockDrawing();
        ResetDrawnPanels();
    }
    // Register reads of operand 3's points (ADF, numbers from 10).
    int Reads(int number) const {
        // The six characters from position 3 hold the number in hexadecimal: register 10 is looked
        // for as 150A02, register 13 as 150D02. Each comparison adds 1 or 0.
        int count = 0;
        for (const std::string& frame : link.Frames())
            count += frame.compare(3, 6, Format("15%02X02", number)) == 0;
        return count;
    }
    const PaintRecord* Frame() const { return desktop.LastPaint(IDD_LOGIC, IDC_LOGIC_SYMBOL); }
};

TEST_F(EditorDrawing, APassDrawsTheFrameAndEveryButtonIconInTheZoomedMapping) {
    SetBlock(0, 1, Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4}));
    for (float zoom : {1.0f, 0.5f}) {
        g_zoomFactor = zoom;
        Run([](CLogic& e) {
            EXPECT_EQ(g_fullScalePictures, 1);
            e.OnPaint();
        });
        const PaintRecord* frame = Frame();
        ASSERT_NE(frame, nullptr);
        const BitmapOp symbol = frame->canvas.All<BitmapOp>().front();
        EXPECT_EQ(symbol.resourceId, IDB_PLC_AND);
        // At 0.5 everything doubles: the symbol is expected at left 6, top 40, width 180, and the
        // forward icon at left 16. The tolerance of 1 allows for rounding to whole pixels.
        const int scale = zoom == 1.0f ? 1 : 2; // a smaller factor draws larger
        EXPECT_NEAR(symbol.destination.left, 3 * scale, 1) << zoom;
        EXPECT_NEAR(symbol.destination.top, 20 * scale, 1) << zoom;
        EXPECT_NEAR(symbol.destination.right - symbol.destination.left, 90 * scale, 1) << zoom;
        const PaintRecord* logic = desktop.LastPaint(IDD_LOGIC, IDC_LOGIC_SHORT_LOGIC);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->canvas.All<BitmapOp>().at(0).resourceId, IDB_ICON_LOGIC);
        const PaintRecord* forward = desktop.LastPaint(IDD_LOGIC, IDC_LOGIC_SEARCH_FORWARD);
        ASSERT_NE(forward, nullptr);
        EXPECT_NEAR(forward->canvas.All<BitmapOp>().at(0).destination.left, 8 * scale, 1);
        EXPECT_EQ(g_fullScalePictures, 0) << "Exit ends the full-scale drawing";
    }
}

TEST_F(EditorDrawing, ASuspendedPassDrawsAndAdvancesNothing) {
    Run([this](CLogic& e) {
        e.m_suspendDrawing = 1;
        e.m_view.plcIdleReads = 3;
        const BlockDrawingState before = g_blockDrawing;
        // The count taken here lets the loop below look just at the records which the suspended
        // pass adds.
        const std::size_t paints = desktop.Paints().size();
        e.OnPaint();
        EXPECT_EQ(g_blockDrawing, before);
        EXPECT_EQ(e.m_view.plcIdleReads, 3);
        for (std::size_t i = paints; i < desktop.Paints().size(); ++i)
            EXPECT_EQ(desktop.Paints()[i].controlId, 0) << "only the dialog's own context opens and closes";
        // The same call with the flag clear is the counter-check: the count goes from 3 to 4 and
        // the state changes, so the stillness above came from the flag alone.
        e.m_suspendDrawing = 0;
        e.OnPaint();
        EXPECT_EQ(e.m_view.plcIdleReads, 4) << "the warning raises the count";
        EXPECT_NE(g_blockDrawing, before);
    });
}

TEST_F(EditorDrawing, TheZoomButtonsChangeTheFactorAndTheCaption) {
    // The steps are queued before DoModal, which returns only once the dialog closes, so the
    // Cancel click has to come last. Each zoom click moves the factor by 0.03: 0.97, back to 1.00,
    // then 1.03.
    desktop.When(IDD_LOGIC)
        .Click(IDC_LOGIC_ZOOM_OUT)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_ZOOM_CAPTION), "Zoom=0.97"); })
        .Click(IDC_LOGIC_ZOOM_IN)
        .Click(IDC_LOGIC_ZOOM_IN)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_ZOOM_CAPTION), "Zoom=1.03"); })
        .Click(IDC_LOGIC_ZOOM_1X)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_LOGIC_ZOOM_CAPTION), "Zoom=1.00");
            // The caption shows two decimals and would hide a small rounding error left by the
            // steps; this exact comparison does not.
            EXPECT_EQ(g_zoomFactor, 1.0f);
        })
        .Click(IDCANCEL);
    CLogic editor;
    editor.DoModal();
}

TEST_F(EditorDrawing, EveryWayOutEndsTheFullScaleDrawing) {
    // The link fails for good: the tick ends the editor without its Exit.
    desktop.AnswerMessageBox(IDOK, "Comm fail with PLC.");
    // The flag has to be seen at 1 here, or the 0 expected after the dialog closes would prove
    // nothing.
    desktop.When(IDD_LOGIC).Do([](CDialog&) {
        EXPECT_EQ(g_fullScalePictures, 1);
        commFail = 1;
    });
    CLogic editor;
    editor.DoModal();
    // commFail is a global and would otherwise carry the failure into the tests that follow.
    commFail = 0;
    EXPECT_EQ(g_fullScalePictures, 0);
}

class AlterDrawing : public EditorDrawing {
protected:
    AlterDrawing() {
        // Inputs BI-1.., outputs BO-1.., the registers ADF-11.. (operand 3 from number 10).
        SetBlock(0, 1, Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 10, 0, 0, 16}));
        // The six values all differ, so a register stored in the wrong field of the view shows up
        // in the checks.
        Register(10) = 3;
        Register(11) = 2; // the leader, the tick's own read
        Register(12) = 4;
        Register(13) = 5;
        Register(14) = 21.5f;
        Register(15) = 1.5f;
    }
    // Hands out a reference into the simulated device, so an assignment changes what the next read
    // over the link returns.
    float& Register(int number) { return link.Device().Point(kObjADF, number).value; }
};

TEST_F(AlterDrawing, TheRegistersAreReadOncePerBlockShownAndDrawnFromThen) {
    Run([this](CLogic& e) {
        e.OnPaint();
        EXPECT_EQ(e.m_view.alterSetupRead, 1);
        EXPECT_EQ(e.m_view.alterStages, 3);
        EXPECT_EQ(e.m_view.alterStageTimer, 4);
        EXPECT_EQ(e.m_view.alterAlarmTimer, 5);
        EXPECT_EQ(e.m_view.alterSetPoint, 21.5f);
        EXPECT_EQ(e.m_view.alterPropBand, 1.5f);
        // Register 11 is left out on purpose; the check after Run expects no read of it at all.
        for (int number : {10, 12, 13, 14, 15})
            EXPECT_EQ(Reads(number), 1) << number;
        e.OnPaint();
        e.OnPaint();
        for (int number : {10, 12, 13, 14, 15})
            EXPECT_EQ(Reads(number), 1) << "drawn again without a second read: " << number;
        // This is the record of the third pass, which read nothing, so the texts come from the
        // values kept in the view. TM-5 carries the 5 of register 13.
        const PaintRecord* frame = Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->canvas.FindText("Set.P:   21.50"), nullptr);
        EXPECT_NE(frame->canvas.FindText("Alarm Tm.: TM-5=[0]"), nullptr);
        // Another type shown clears the flag: coming back reads again.
        e.m_view.shownType = kTypeAnd;
        e.OnPaint();
        EXPECT_EQ(e.m_view.alterSetupRead, 0);
        e.m_view.shownType = kTypeAlterParall;
        e.OnPaint();
        EXPECT_EQ(Reads(10), 2);
    });
    EXPECT_EQ(Reads(11), 0) << "the leader is the tick's, which did not come";
}

TEST_F(AlterDrawing, StageCountsAreBoundedAndAFailedReadLeavesItsOwnValueZero) {
    struct Case {
        float stages;
        int bounded;
    };
    // The stage count is held between 2 and 8. NaN needs its own row because it fails every
    // ordered comparison and its conversion to an integer is undefined in C++.
    for (const Case& k :
         {Case{12, 8}, Case{1e9f, 8}, Case{std::numeric_limits<float>::quiet_NaN(), 2}, Case{0, 2}}) {
        Register(10) = k.stages;
        Run([&](CLogic& e) {
            // With the flag at 0 the next pass has to read the registers again, whatever was drawn
            // before.
            e.m_view.alterSetupRead = 0;
            e.OnPaint();
            EXPECT_EQ(e.m_view.alterStages, k.bounded) << k.stages;
        });
    }
    // The alarm timer's read fails: it is 0, not the stage timer read before it.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "150D02", .kind = FaultKind::NReply, .code = "10"});
    // The fault text 150D02 is the read of register 13. The set point comes from register 14, so
    // its 21.5 shows that the reads go on after the failure.
    Run([](CLogic& e) {
        e.m_view.alterSetupRead = 0;
        e.OnPaint();
        EXPECT_EQ(e.m_view.alterStageTimer, 4);
        EXPECT_EQ(e.m_view.alterAlarmTimer, 0);
        EXPECT_EQ(e.m_view.alterSetPoint, 21.5f);
    });
}

TEST_F(AlterDrawing, APassNestedInATransactionReadsNothingAndTriesAgain) {
    Run([this](CLogic& e) {
        e.m_view.alterSetupRead = 0;
        // Later checks are relative to this count, so reads made before this point do not matter.
        const int before = Reads(10);
        // Setting the lock by hand puts the pass inside a transaction. The setup flag must stay 0
        // meanwhile; if it were raised without a read, the next pass would draw values never
        // fetched.
        g_reentryLock = 1;
        e.OnPaint();
        g_reentryLock = 0;
        EXPECT_EQ(Reads(10), before);
        EXPECT_EQ(e.m_view.alterSetupRead, 0);
        e.OnPaint();
        EXPECT_EQ(Reads(10), before + 1);
        EXPECT_EQ(e.m_view.alterSetupRead, 1);
    });
}

} // namespace
