/*
 * Checks the drawing layer by comparing the operations a recording canvas received with expected
 * ones. Tests set mapping, pens, brushes, fonts or bitmaps on a CDC in logical units, draw, and
 * then read the canvas, which holds device pixels. The fixture fixes the screen metrics first,
 * because the metric and isotropic modes are derived from them, and restores them afterwards.
 * Bitmap tests also use a registry shared by the process, so they remove their entries when done.
 */
#include <gtest/gtest.h>

#include "platform/ui/Bitmaps.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/RecordingCanvas.h"

#include <functional>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// Every test sees the same screen, whatever a front end may have set.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The metrics outlive a test, so the old ones are kept for TearDown. The numbers fit
        // together in width: 508 mm is 20 inches, and 20 x 96 gives 1920 pixels.
        saved_ = GetScreenMetrics();
        SetScreenMetrics(ScreenMetrics{1920, 1080, 508, 286, 96});
    }
    void TearDown() override { SetScreenMetrics(saved_); }

    // Two device pixels a logical unit, origin untouched.
    static void DoubleScale(CDC& dc) {
        // The mode comes first because extents are ignored outside the scalable modes.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(200, 200);
    }

    RecordingCanvas canvas_;
    // Declared after the canvas it draws on, so it is built later and destroyed earlier.
    CDC dc_{canvas_};

private:
    ScreenMetrics saved_;
};

// One row of the mapping table: the logical point must give the device point and also come back
// from it unchanged.
struct MappingCase {
    const char* name;
    std::function<void(CDC&)> setUp;
    CPoint logical;
    CPoint device;
};

TEST_F(GdiTest, MappingModesConvertBothWays) {
    const MappingCase cases[] = {
        {"text: identity", [](CDC&) {}, {17, -3}, {17, -3}},
        {"text: origins shift",
         [](CDC& dc) {
             dc.SetWindowOrg(10, 20);
             dc.SetViewportOrg(5, 5);
             dc.SetWindowExt(7, 7); // ignored outside the scalable modes
         },
         {30, 40},
         {25, 25}},
        {"anisotropic: each axis scaled on its own",
         [](CDC& dc) {
             // x is (20 - 10) x 300 / 100 + 5 = 35 and y is 40 x 100 / 200 + 7 = 27.
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(100, 200);
             dc.SetViewportExt(300, 100);
             dc.SetWindowOrg(10, 0);
             dc.SetViewportOrg(5, 7);
         },
         {20, 40},
         {35, 27}},
        {"isotropic: the larger scale gives way",
         [](CDC& dc) {
             // The scales would be 4 across and 2 down; both axes take 2, so 50 becomes 100.
             dc.SetMapMode(MM_ISOTROPIC);
             dc.SetWindowExt(100, 100);
             dc.SetViewportExt(400, 200);
         },
         {50, 50},
         {100, 100}},
        {"isotropic: keeps a flipped axis",
         [](CDC& dc) {
             dc.SetMapMode(MM_ISOTROPIC);
             dc.SetWindowExt(100, 100);
             // The sizes are evened out to 2 without touching the signs, so y still runs the other
             // way.
             dc.SetViewportExt(400, -200);
         },
         {10, 10},
         {20, -20}},
        {"low metric: y grows upward, 25.4 mm an inch",
         [](CDC& dc) { dc.SetMapMode(MM_LOMETRIC); },
         {254, -254},
         {96, 96}},
        {"low English: y grows upward", [](CDC& dc) { dc.SetMapMode(MM_LOENGLISH); }, {100, -100}, {96, 96}},
        // 286 mm is a shade more than 1080 pixels at 96 dpi.
        {"twips", [](CDC& dc) { dc.SetMapMode(MM_TWIPS); }, {1440, -1441}, {96, 96}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        // A new DC for each case keeps one mapping from leaking into the next.
        CDC dc(canvas);
        c.setUp(dc);
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(CPoint(p), c.device);
        // Rounding matters on the way back. In twips the screen is about 16214 units high, and 96
        // x 16214 / 1080 is 1441.2, so a start at 1440 would return as 1441; the table therefore
        // uses 1441.
        dc.DPtoLP(&p);
        EXPECT_EQ(CPoint(p), c.logical);
    }
}

TEST_F(GdiTest, IsotropicExtentsFollowTheFrameworkRules) {
    EXPECT_EQ(dc_.SetMapMode(MM_ISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc_.GetViewportExt(), CSize(1920, -1080)) << "starts from the screen, y upward";
    // The starting window extent is the screen in tenths of a millimetre, 508 x 286 mm.
    EXPECT_EQ(dc_.GetWindowExt(), CSize(5080, 2860));
    dc_.SetWindowExt(100, 100);
    dc_.SetViewportExt(400, 200);
    // 400 by 200 over a square window is cut to the smaller scale, and the getter reports the cut
    // value rather than the one passed in.
    EXPECT_EQ(dc_.GetViewportExt(), CSize(200, 200));
    EXPECT_EQ(dc_.SetMapMode(MM_ISOTROPIC), MM_ISOTROPIC);
    EXPECT_EQ(dc_.GetViewportExt(), CSize(200, 200)) << "selecting the same mode again keeps the extents";
    dc_.SetWindowExt(0, 50);
    EXPECT_EQ(dc_.GetWindowExt(), CSize(100, 100)) << "a zero extent is refused";
    dc_.SetMapMode(MM_TEXT);
    // Text mode goes back to one pixel a unit and drops the earlier extents.
    EXPECT_EQ(dc_.GetViewportExt(), CSize(1, 1));
}

// The zoomed panels: isotropic with the window extent as the dialog's client size
// times viewport width / client width x zoom x 0.95, and the viewport extent flipped to y down.
TEST_F(GdiTest, ZoomedPanelScaleDependsOnTheDialogsProportions) {
    struct Case {
        int clientWidth, clientHeight;
        CSize windowExt, viewportExt;
        CPoint device; // of logical (100, 100)
    };
    const Case cases[] = {
        {1000, 400, {1823, 729}, {1920, 768}, {105, 105}}, // wider than the screen: 1 / 0.95
        {800, 600, {1824, 1368}, {1440, 1080}, {79, 79}},  // narrower: the height decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        RecordingCanvas canvas;
        CDC dc(canvas);
        dc.SetViewportOrg(0, 0);
        dc.SetMapMode(MM_ISOTROPIC);
        // Read straight after the mode is set, while it still holds the full screen size; setting
        // extents in isotropic mode can shrink it.
        const CSize start = dc.GetViewportExt();
        const float scale = static_cast<float>(start.cx) / c.clientWidth * 1.0f * 0.95f;
        // The casts cut off fractions: 400 x 1.824 is 729.6 and becomes 729. The window extent is
        // set before the viewport extent, as isotropic mode requires.
        dc.SetWindowExt(static_cast<int>(c.clientWidth * scale), static_cast<int>(c.clientHeight * scale));
        dc.SetViewportExt(start.cx, -start.cy);
        EXPECT_EQ(dc.GetWindowExt(), c.windowExt);
        // In the first case the width limits the scale at 1920 / 1823, so the height shrinks to
        // 729 x 1.053 = 768. In the second the height limits it at 1080 / 1368, so the width
        // shrinks to 1440.
        EXPECT_EQ(dc.GetViewportExt(), c.viewportExt);
        POINT p{100, 100};
        dc.LPtoDP(&p);
        EXPECT_EQ(CPoint(p), c.device);
    }
}

TEST_F(GdiTest, SelectedObjectsReachThePrimitivesInDeviceUnits) {
    DoubleScale(dc_);
    CPen red(PS_SOLID, 2, kRed);
    CBrush blue(kBlue);
    // SelectObject hands back the object it replaces, which at first is the stock default.
    EXPECT_EQ(dc_.SelectObject(&red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc_.SelectObject(&blue), GetStockObject(WHITE_BRUSH));
    dc_.Rectangle(10, 20, 30, 40);
    // Corners and pen width are both doubled, so the 2-unit pen is recorded 4 pixels wide.
    EXPECT_EQ(canvas_.Ops().back(),
              DrawOp(RectangleOp{{20, 40, 60, 80}, {PenStyle::Solid, 4, kRed}, {false, kBlue}}));

    CPen dotted(PS_DOT, 0, kGreen);
    EXPECT_EQ(dc_.SelectObject(&dotted), &red);
    EXPECT_EQ(dc_.SelectStockObject(NULL_BRUSH), &blue);
    dc_.Ellipse(0, 0, 5, 5);
    // The null brush is recorded with its first field true, which marks a shape without filling.
    EXPECT_EQ(canvas_.Ops().back(), DrawOp(EllipseOp{{0, 0, 10, 10}, {PenStyle::Dot, 1, kGreen}, {true, 0}}))
        << "width 0 is one pixel whatever the scale";

    CFont heading;
    ASSERT_TRUE(heading.CreateFont(12, 0, 0, 0, FW_HEAVY, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Courier"));
    EXPECT_EQ(dc_.SelectObject(&heading), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc_.SetTextColor(kGreen), RGB(0, 0, 0));
    EXPECT_EQ(dc_.SetBkColor(kRed), RGB(255, 255, 255));
    EXPECT_EQ(dc_.SetBkMode(TRANSPARENT), OPAQUE);
    dc_.TextOut(2, 3, "On Line");
    const TextOp* text = canvas_.FindText("On Line");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->at, (CanvasPoint{4, 6}));
    EXPECT_EQ(text->font.face, "Courier");
    EXPECT_EQ(text->font.height, 24);
    EXPECT_EQ(text->font.weight, FW_HEAVY);
    EXPECT_TRUE(text->font.italic);
    EXPECT_EQ(text->style, (CanvasText{kGreen, kRed, false}));
    // Seven characters at 12 pixels make 84 pixels, or 42 logical units at double scale.
    EXPECT_EQ(dc_.GetTextExtent("On Line"), CSize(42, 12))
        << "a 24 px cell, 12 px a character, back in logical units";

    // Selecting a stock font affects only later text; the heading stays recorded with its own
    // font.
    dc_.SelectStockObject(SYSTEM_FONT);
    dc_.SetBkMode(OPAQUE);
    dc_.TextOut(0, 0, "sys");
    EXPECT_EQ(canvas_.FindText("sys")->font.face, "System");
    EXPECT_TRUE(canvas_.FindText("sys")->style.opaque);
}

TEST_F(GdiTest, ObjectsGoneWhileSelectedStayUsable) {
    {
        // The pen is destroyed at the end of this block while the DC still has it selected.
        CPen temporary(PS_DASH, 1, kBlue);
        dc_.SelectObject(&temporary);
    }
    CPen next(PS_SOLID, 1, kRed);
    CPen* previous = dc_.SelectObject(&next);
    // The DC must hand back a usable object for the destroyed pen, and selecting it again must
    // draw with the same dash, width and colour.
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, &next);
    EXPECT_EQ(dc_.SelectObject(previous), &next);
    dc_.LineTo(5, 5);
    EXPECT_EQ(std::get<LineOp>(canvas_.Ops().back()).pen, (CanvasPen{PenStyle::Dash, 1, kBlue}));

    CBrush brush(kGreen);
    dc_.SelectObject(&brush);
    EXPECT_TRUE(brush.DeleteObject());
    EXPECT_EQ(dc_.SelectObject(&brush), nullptr) << "a deleted object cannot be selected";
    // The refused selection leaves the current one in place, so the rectangle is still filled with
    // the deleted brush's green.
    dc_.Rectangle(0, 0, 2, 2);
    EXPECT_EQ(std::get<RectangleOp>(canvas_.Ops().back()).brush, (CanvasBrush{false, kGreen}));
}

TEST_F(GdiTest, FillsAndStockObjects) {
    auto* gray = static_cast<CBrush*>(GetStockObject(LTGRAY_BRUSH));
    const CRect area(30, 20, 540, 360);
    dc_.FillRect(area, gray);
    dc_.FillRect(area, static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
    // Takes a position and a size, unlike FillRect with its corners: 1, 2, 3, 4 ends at right 4
    // and bottom 6.
    dc_.FillSolidRect(1, 2, 3, 4, kBlue);
    // Two operations for three calls: filling with the null brush records nothing.
    EXPECT_EQ(canvas_.Ops(), (std::vector<DrawOp>{FillRectOp{{30, 20, 540, 360}, RGB(192, 192, 192)},
                                                  FillRectOp{{1, 2, 4, 6}, kBlue}}));
    EXPECT_EQ(dc_.GetBkColor(), kBlue) << "the framework leaves the fill colour as background";

    CBrush shared;
    EXPECT_FALSE(shared.CreateStockObject(BLACK_PEN)) << "a pen index is no brush";
    EXPECT_TRUE(shared.CreateStockObject(BLACK_BRUSH));
    // The fills above took their brush or colour as arguments, so the default white brush is still
    // selected.
    EXPECT_EQ(dc_.SelectObject(&shared), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST_F(GdiTest, LinesFollowTheCurrentPosition) {
    DoubleScale(dc_);
    // MoveTo returns the position it replaces, in logical units, while the recorded lines are in
    // device pixels.
    EXPECT_EQ(dc_.MoveTo(1, 2), CPoint(0, 0));
    dc_.LineTo(10, 2);
    dc_.LineTo(CPoint(10, 20));
    const POINT zigzag[] = {{0, 0}, {5, 5}, {10, 0}};
    dc_.Polyline(zigzag, 3);
    EXPECT_EQ(dc_.GetCurrentPosition(), CPoint(10, 20)) << "a polyline leaves the position alone";
    EXPECT_EQ(dc_.MoveTo(0, 0), CPoint(10, 20));
    // The default pen stays one pixel wide even at double scale.
    const CanvasPen pen{PenStyle::Solid, 1, RGB(0, 0, 0)};
    EXPECT_EQ(canvas_.Ops(),
              (std::vector<DrawOp>{LineOp{{2, 4}, {20, 4}, pen}, LineOp{{20, 4}, {20, 40}, pen},
                                   PolylineOp{{{0, 0}, {10, 10}, {20, 0}}, pen}}));
}

TEST_F(GdiTest, ShapesOnAFlippedAxisStayRightSideOut) {
    dc_.SetMapMode(MM_ANISOTROPIC);
    dc_.SetWindowExt(1, 1);
    dc_.SetViewportExt(1, -1);
    dc_.SetViewportOrg(0, 100);
    // Device y is 100 - y here, so 10 and 30 become 90 and 70; the recorded rectangle has them
    // swapped to keep its top above its bottom.
    dc_.Rectangle(10, 10, 20, 30);
    dc_.Pie(0, 0, 10, 10, 10, 5, 5, 10);
    dc_.SetPixel(3, 4, kRed);
    const CanvasPen pen{PenStyle::Solid, 1, RGB(0, 0, 0)};
    const CanvasBrush brush{false, RGB(255, 255, 255)};
    // The pie's bounds are put in order in the same way, while its two end points are only
    // converted: (10, 5) gives (10, 95) and (5, 10) gives (5, 90).
    EXPECT_EQ(canvas_.Ops(), (std::vector<DrawOp>{RectangleOp{{10, 70, 20, 90}, pen, brush},
                                                  PieOp{{0, 90, 10, 100}, {10, 95}, {5, 90}, pen, brush},
                                                  PixelOp{{3, 96}, kRed}}));
}

TEST_F(GdiTest, FontSizesFromPoints) {
    CFont screen;
    // The size is in tenths of a point: 120 is 12 points, and 12 x 96 / 72 is 16 pixels. The
    // negative sign marks a character height rather than a cell height.
    ASSERT_TRUE(screen.CreatePointFont(120, "Arial"));
    LOGFONT f;
    ASSERT_GT(screen.GetLogFont(&f), 0);
    EXPECT_EQ(f.lfHeight, -16) << "12 points at 96 dpi";
    EXPECT_STREQ(f.lfFaceName, "Arial");

    DoubleScale(dc_);
    CFont mapped;
    ASSERT_TRUE(mapped.CreatePointFont(120, "Arial", &dc_));
    mapped.GetLogFont(&f);
    // The 16 pixels are divided by the scale of 2 here and multiplied by it again when text is
    // drawn, so the canvas sees 16 once more.
    EXPECT_EQ(f.lfHeight, -8) << "in the logical units of the DC";
    dc_.SelectObject(&mapped);
    dc_.TextOut(0, 0, "x");
    EXPECT_EQ(canvas_.FindText("x")->font.height, 16);
}

// Adds one registered 35 by 35 picture to the fixed screen. It is removed before the base class
// restores the metrics, the reverse of the setup order.
class BitmapCopyTest : public GdiTest {
protected:
    static constexpr int kLamp = 9001;
    void SetUp() override {
        GdiTest::SetUp();
        ASSERT_TRUE(RegisterBitmap(kLamp, RgbaImage::Filled(35, 35, kGreen)));
    }
    void TearDown() override {
        UnregisterBitmap(kLamp);
        GdiTest::TearDown();
    }
};

TEST_F(BitmapCopyTest, BitBltFromAMemoryDcCopiesTheRegisteredPicture) {
    DoubleScale(dc_);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc_));
    CBitmap lamp;
    ASSERT_TRUE(lamp.LoadBitmap(kLamp));
    BITMAP info;
    ASSERT_GT(lamp.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 35);
    EXPECT_EQ(info.bmHeight, 35);
    // The blank bitmap is kept so that it can be selected again later, which releases the lamp
    // from the memory DC.
    CBitmap* blank = memory.SelectObject(&lamp);
    ASSERT_NE(blank, nullptr) << "a memory DC starts with a blank bitmap";

    // The copy block is larger than the picture: only the picture's part is copied.
    EXPECT_TRUE(dc_.BitBlt(90, 1, 150, 150, &memory, 0, 0, SRCCOPY));
    EXPECT_TRUE(dc_.StretchBlt(0, 0, 40, 40, &memory, 10, 10, 10, 10, SRCCOPY));
    // In the first copy the 35 source pixels double to 70, so the target runs from (180, 2) to
    // (250, 72). In the second the 10-pixel source part starting at (10, 10) fills 40 units, which
    // are 80 pixels.
    EXPECT_EQ(canvas_.Ops(), (std::vector<DrawOp>{BitmapOp{kLamp, {0, 0, 35, 35}, {180, 2, 250, 72}},
                                                  BitmapOp{kLamp, {10, 10, 20, 20}, {0, 0, 80, 80}}}));

    memory.SelectObject(blank);
    EXPECT_FALSE(dc_.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCCOPY)) << "nothing to copy from a blank bitmap";
    EXPECT_FALSE(dc_.BitBlt(0, 0, 10, 10, &dc_, 0, 0, SRCCOPY)) << "only memory DCs are sources";
    EXPECT_EQ(dc_.SelectObject(&lamp), nullptr) << "a window DC takes no bitmap";
    // None of the refused calls may leave an operation behind, so the count stays at two.
    EXPECT_EQ(canvas_.Ops().size(), 2u);

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(kLamp + 1));
    EXPECT_EQ(missing.GetBitmap(&info), 0);

    canvas_.Clear();
    EXPECT_TRUE(dc_.DrawIcon(10, 10, kLamp));
    EXPECT_FALSE(dc_.DrawIcon(10, 10, kLamp + 1));
    // The position doubles from 10 to 20 but the size stays 32 pixels, which puts the far edge at
    // 52.
    EXPECT_EQ(canvas_.Ops(), (std::vector<DrawOp>{BitmapOp{kLamp, {0, 0, 35, 35}, {20, 20, 52, 52}}}))
        << "an icon keeps the system's icon size whatever the mapping";
}

TEST(Bitmaps, RegistryRefusesMismatchedPixelsAndKeepsHandedOutPictures) {
    RgbaImage broken;
    broken.width = 4;
    broken.height = 4;
    // A 4 by 4 picture needs 64 bytes at four a pixel, so 10 bytes must be refused and nothing
    // stored under the id.
    broken.rgba.resize(10);
    EXPECT_FALSE(RegisterBitmap(9100, broken));
    EXPECT_EQ(FindBitmap(9100), nullptr);

    ASSERT_TRUE(RegisterBitmap(9100, RgbaImage::Filled(2, 2, kRed)));
    // Taken before the replacement, so it refers to the red picture while a new lookup finds the
    // blue one.
    const auto held = FindBitmap(9100);
    ASSERT_TRUE(RegisterBitmap(9100, RgbaImage::Filled(3, 3, kBlue)));
    EXPECT_EQ(held->Pixel(1, 1), kRed) << "a replaced picture stays valid for its holder";
    EXPECT_EQ(FindBitmap(9100)->width, 3);
    UnregisterBitmap(9100);
    EXPECT_EQ(FindBitmap(9100), nullptr);
}

} // namespace
