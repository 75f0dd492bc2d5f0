// Paints reach the screen: what a CDC draws on the dialog, on a picture frame and
// on a push button is what the window shows.

#include <gtest/gtest.h>

#include "tests/platform/gui/GuiTest.h"

#include <functional>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "platform/gui/WxCanvas.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/ui/Bitmaps.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/RecordingCanvas.h"

namespace {

class WxPainting : public WxTest {};

TEST_F(WxPainting, WhatTheDcDrewIsWhatTheWindowShows) {
    CProbeDlg dialog;
    int paints = 0;
    CSize textSize;
    dialog.onPaint = [&](CProbeDlg& d) {
        ++paints;
        CPaintDC dc(&d);
        dc.FillSolidRect(2, 2, 30, 20, RGB(255, 0, 0));
        CWnd* picture = d.GetDlgItem(IDC_PICTURE);
        CDC* pdc = picture->GetDC();
        pdc->FillSolidRect(0, 0, 20, 20, RGB(0, 200, 0));
        CBrush blue(RGB(0, 0, 255));
        CPen none(PS_NULL, 0, 0);
        CBrush* oldBrush = pdc->SelectObject(&blue);
        CPen* oldPen = pdc->SelectObject(&none);
        // Logical units in tenths of a millimetre: the DC maps them to pixels.
        pdc->SetMapMode(MM_LOMETRIC);
        pdc->Rectangle(100, -100, 200, -200);
        pdc->SelectObject(oldBrush);
        pdc->SelectObject(oldPen);
        textSize = pdc->GetTextExtent("Wide text");
        picture->ReleaseDC(pdc);
    };
    RunInDialog(dialog, [&](CProbeDlg& d) {
        DialogWindow* window = desktop->WindowOf(d);
        EXPECT_TRUE(PumpUntilShown(d, [&] {
            return PixelAt(Grab(window->ClientArea()), 5, 5) == RGB(255, 0, 0) &&
                   PixelAt(Grab(desktop->WidgetOf(d, IDC_PICTURE)), 3, 3) == RGB(0, 200, 0);
        }));
        const wxImage client = Grab(window->ClientArea());
        EXPECT_EQ(PixelAt(client, 5, 5), RGB(255, 0, 0));
        // Right and bottom are exclusive (the controls start at one grid unit).
        EXPECT_EQ(PixelAt(client, 31, 5), RGB(255, 0, 0));
        EXPECT_NE(PixelAt(client, 32, 5), RGB(255, 0, 0));
        EXPECT_EQ(PixelAt(client, 5, 21), RGB(255, 0, 0));
        EXPECT_NE(PixelAt(client, 5, 22), RGB(255, 0, 0));

        const wxImage picture = Grab(desktop->WidgetOf(d, IDC_PICTURE));
        EXPECT_EQ(PixelAt(picture, 3, 3), RGB(0, 200, 0));
        const double perMm = GetScreenMetrics().pixelsPerInch / 25.4;
        const int inside = static_cast<int>(15 * perMm); // 15 mm from the corner
        EXPECT_EQ(PixelAt(picture, inside, inside), RGB(0, 0, 255));
        EXPECT_NE(PixelAt(picture, inside, 3), RGB(0, 0, 255));
    });
    EXPECT_GE(paints, 1);
    // Text is measured with the screen's font, not the recording canvas's metric.
    EXPECT_GT(textSize.cx, 0);
    EXPECT_NE(textSize.cx, FixedTextExtent("Wide text", CanvasFont{}).x);
}

// A polling tick repaints its panel whatever changed: the screen shows every new
// drawing at once, and an identical one costs it no redraw.
TEST_F(WxPainting, EachNewPaintOfAFrameReachesTheScreenAndARepeatCostsNothing) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        wxWindow* frame = desktop->WidgetOf(d, IDC_PICTURE);
        int redraws = 0;
        frame->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
            ++redraws;
            e.Skip();
        });
        auto paint = [&](COLORREF colour) {
            CWnd* picture = d.GetDlgItem(IDC_PICTURE);
            CDC* dc = picture->GetDC();
            dc->FillSolidRect(0, 0, 20, 20, colour);
            picture->ReleaseDC(dc);
            Settle(150);
        };
        for (COLORREF colour : {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0)}) {
            paint(colour);
            EXPECT_EQ(PixelAt(Grab(frame), 3, 3), colour);
        }
        const int before = redraws;
        EXPECT_GT(before, 0);
        for (int i = 0; i < 3; ++i)
            paint(RGB(0, 160, 0));
        EXPECT_EQ(redraws, before);
    });
}

// A polling tick that changes a small part of a large drawing (a clock on the
// main window) has the toolkit redraw that part alone, not every control.
TEST_F(WxPainting, AChangedPartOfTheDialogsDrawingIsAllThatIsRedrawn) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        wxWindow* client = desktop->WindowOf(d)->ClientArea();
        wxRegion redrawn;
        client->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
            redrawn.Union(client->GetUpdateRegion());
            e.Skip();
        });
        auto paint = [&](COLORREF corner, COLORREF spot) {
            {
                CClientDC dc(&d);
                dc.FillSolidRect(0, 0, 30, 20, corner);
                dc.FillSolidRect(40, 4, 6, 5, spot);
            }
            Settle(150);
        };
        paint(RGB(200, 0, 0), RGB(0, 0, 200));
        redrawn.Clear();
        paint(RGB(200, 0, 0), RGB(0, 160, 0));
        // The focused field's caret has redraws of its own, away from the corner.
        EXPECT_EQ(redrawn.Contains(wxRect(40, 4, 6, 5)), wxInRegion);
        EXPECT_EQ(redrawn.Contains(wxPoint(2, 2)), wxOutRegion);
        const wxImage shown = Grab(client);
        EXPECT_EQ(PixelAt(shown, 42, 6), RGB(0, 160, 0));
        EXPECT_EQ(PixelAt(shown, 5, 5), RGB(200, 0, 0));
    });
}

// An idle tick's redraw costs the toolkit no erase (a drawing context made for
// each window it passes), and only the changed part is made a bitmap again.
TEST_F(WxPainting, ATicksRedrawErasesNothingAndConvertsOnlyWhatChanged) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        DialogWindow* window = desktop->WindowOf(d);
        wxWindow* client = window->ClientArea();
        int erased = 0;
        int redraws = 0;
        for (wxWindow* shown : {static_cast<wxWindow*>(window), client->GetParent(), client,
                                desktop->WidgetOf(d, IDC_PICTURE)})
            shown->Bind(wxEVT_ERASE_BACKGROUND, [&](wxEraseEvent& e) {
                ++erased;
                e.Skip();
            });
        client->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
            ++redraws;
            e.Skip();
        });
        // One redraw's part is the box around all it redraws: the two changes
        // reach the screen one after the other, as a clock's ticks do.
        auto paint = [&](COLORREF spot) {
            {
                CClientDC dc(&d);
                dc.FillSolidRect(0, 0, 30, 20, RGB(200, 0, 0));
                dc.FillSolidRect(40, 4, 6, 5, spot);
            }
            Settle(150);
            CWnd* picture = d.GetDlgItem(IDC_PICTURE);
            CDC* dc = picture->GetDC();
            dc->FillSolidRect(0, 0, 4, 4, spot);
            picture->ReleaseDC(dc);
            Settle(150);
        };
        paint(RGB(0, 0, 200));
        const PaintSurface& surface = *window->SurfaceOf(*d.State());
        const std::size_t converted = surface.PixelsConverted();
        redraws = 0;
        paint(RGB(0, 160, 0));
        EXPECT_EQ(PixelAt(Grab(client), 42, 6), RGB(0, 160, 0));
        EXPECT_EQ(PixelAt(Grab(desktop->WidgetOf(d, IDC_PICTURE)), 1, 1), RGB(0, 160, 0));
        EXPECT_GT(redraws, 0);
        EXPECT_EQ(erased, 0);
        const wxSize size = surface.Size();
        EXPECT_GT(surface.PixelsConverted(), converted);
        EXPECT_LT(surface.PixelsConverted() - converted, static_cast<std::size_t>(size.x * size.y) / 10)
            << "the spot, not the client area";
    });
}

TEST_F(WxPainting, PaintOnAPushButtonBecomesItsFace) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        auto* button = static_cast<wxButton*>(desktop->WidgetOf(d, IDC_RUN));
        EXPECT_FALSE(button->GetBitmap().IsOk()); // never painted: a plain button
        // In the order the main window paints its buttons: the face is drawn
        // afresh while the paint's context is already taken.
        CWnd* run = d.GetDlgItem(IDC_RUN);
        CDC* dc = run->GetDC();
        run->Invalidate();
        run->UpdateWindow();
        dc->FillSolidRect(0, 0, 10, 10, RGB(255, 255, 0));
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(12, 2, "Go");
        run->ReleaseDC(dc);
        Settle(50);
        ASSERT_TRUE(button->GetBitmap().IsOk());
        EXPECT_EQ(button->GetLabel(), ""); // the caption is in the painting
        const wxImage face = button->GetBitmap().ConvertToImage();
        EXPECT_EQ(PixelAt(face, 1, 1), RGB(255, 255, 0));
        EXPECT_EQ(d.GetDlgItemText(IDC_RUN), "Run"); // the model's text stays
    });
}

// A panel drawn on every tick through a client context, never cleared (the main
// window's status area): each tick's steps go on top of what the screen shows,
// and the face keeps no more steps than one tick's however long it runs. A face
// cleared and painted afresh shows that painting alone.
TEST(PaintSurfaceSteps, PaintsOnTopOfTheShownFaceDoNotPileUp) {
    if (!GuiSession()) GTEST_SKIP() << GuiUnavailable();
    PaintSurface surface({40, 20}, *wxWHITE);
    auto paint = [&](COLORREF left, COLORREF right) {
        Canvas& canvas = surface.Begin();
        canvas.FillRect({0, 0, 10, 10}, left);
        canvas.FillRect({20, 0, 30, 10}, right);
        surface.End();
        return surface.Commit();
    };
    for (int tick = 0; tick < 500; ++tick) {
        const COLORREF blink = tick % 2 ? RGB(200, 0, 0) : RGB(0, 0, 200);
        EXPECT_TRUE(paint(blink, RGB(0, 160, 0))) << tick;
        ASSERT_EQ(PixelAt(surface.ShownImage(), 5, 5), blink) << tick;
        EXPECT_EQ(PixelAt(surface.ShownImage(), 25, 5), RGB(0, 160, 0));
        EXPECT_LE(surface.StepsKept(), 2u) << tick;
    }
    EXPECT_EQ(surface.Changed(), wxRect(0, 0, 10, 10)) << "only the blinking square changed";
    EXPECT_EQ(surface.StepsDrawn(), 1u) << "the steady square is not drawn again";

    surface.Clear();
    {
        Canvas& canvas = surface.Begin();
        canvas.FillRect({20, 10, 30, 20}, RGB(0, 0, 0));
        surface.End();
    }
    EXPECT_TRUE(surface.Commit());
    EXPECT_EQ(PixelAt(surface.ShownImage(), 5, 5), RGB(255, 255, 255)) << "what was drawn before the clear is gone";
    EXPECT_EQ(PixelAt(surface.ShownImage(), 25, 15), RGB(0, 0, 0));
}

// A panel painted on top of itself on every tick shows what drawing every step
// again would show, whichever steps the surface leaves out: a step that changed,
// one that overlaps another, a half-transparent picture and a text that is not
// opaque are drawn each time; only steps repeated alone are left out.
TEST(PaintSurfaceSteps, StepsLeftOutOfARepaintChangeNoPixel) {
    if (!GuiSession()) GTEST_SKIP() << GuiUnavailable();
    constexpr int kSolid = 990001;
    constexpr int kHalf = 990002;
    RgbaImage half = RgbaImage::Filled(6, 6, RGB(0, 0, 255));
    for (int x = 0; x < 6; ++x)
        half.SetPixel(x, 0, RGB(0, 0, 255), 128);
    ASSERT_TRUE(RegisterBitmap(kSolid, RgbaImage::Filled(6, 6, RGB(0, 128, 0))));
    ASSERT_TRUE(RegisterBitmap(kHalf, half));
    CanvasFont font;
    font.height = 12;
    font.face = "Arial";
    const CanvasText opaque{RGB(255, 255, 255), RGB(0, 0, 255), true};
    const CanvasText seeThrough{RGB(0, 0, 0), RGB(0, 0, 0), false};
    using Paint = std::function<void(Canvas&, int)>;
    struct Case {
        const char* name;
        Paint paint;
        std::size_t drawn; // steps drawn again once the paint repeats
    };
    const std::vector<Case> cases = {
        {"a blinking clock beside steady pictures",
         [&](Canvas& c, int tick) {
             c.Bitmap(kSolid, {0, 0, 6, 6}, {1, 1, 7, 7});
             c.Text({10, 0}, tick % 2 ? "12:04" : "12 04", font, opaque);
             c.FillRect({0, 20, 8, 28}, RGB(200, 0, 0));
         },
         1},
        {"a steady fill under a changing text",
         [&](Canvas& c, int tick) {
             c.FillRect({0, 0, 60, 20}, RGB(222, 222, 222));
             c.Text({2, 2}, tick % 3 ? "Fw. 3.15" : "Wrong clock setting !", font, opaque);
         },
         2},
        {"a half-transparent picture and a see-through text",
         [&](Canvas& c, int tick) {
             c.Bitmap(kHalf, {0, 0, 6, 6}, {30, 20, 36, 26});
             c.Text({2, 22}, "Log", font, seeThrough);
             c.FillRect({40, 0, 44, 4}, tick % 2 ? RGB(255, 0, 0) : RGB(0, 0, 0));
         },
         3},
    };
    for (const Case& test : cases) {
        PaintSurface surface({64, 32}, *wxWHITE);
        wxBitmap reference(64, 32);
        wxMemoryDC dc(reference);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (int tick = 0; tick < 6; ++tick) {
            test.paint(surface.Begin(), tick);
            surface.End();
            surface.Commit();
            {
                WxCanvas canvas(dc, {64, 32});
                test.paint(canvas, tick);
            }
            dc.SelectObject(wxNullBitmap);
            const wxImage expected = reference.ConvertToImage();
            dc.SelectObject(reference);
            const wxImage& shown = surface.ShownImage();
            ASSERT_EQ(shown.GetSize(), expected.GetSize());
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(PixelAt(shown, x, y), PixelAt(expected, x, y))
                        << test.name << ", tick " << tick << " at " << x << "," << y;
        }
        EXPECT_EQ(surface.StepsDrawn(), test.drawn) << test.name;
    }
    UnregisterBitmap(kSolid);
    UnregisterBitmap(kHalf);
}

// A caption in "Courier" drawn at a reduced scale (a panel's zoomed mapping) keeps
// the smallest size of Windows' bitmap Courier, 13 pixels, as the window on
// Windows shows it; a scalable face shrinks with the scale.
TEST(WxCanvasDrawing, CourierIsNeverSmallerThanItsSmallestBitmapSize) {
    if (!GuiSession()) GTEST_SKIP() << GuiUnavailable();
    wxBitmap bitmap(200, 40);
    wxMemoryDC dc(bitmap);
    WxCanvas canvas(dc, {200, 40});
    CanvasFont courier;
    courier.face = "Courier";
    courier.height = 6;
    CanvasFont arial = courier;
    arial.face = "Arial";
    EXPECT_GE(canvas.TextExtent("Select trend", courier).y, 13);
    EXPECT_LT(canvas.TextExtent("Select trend", arial).y, 13);
    courier.height = 22;
    EXPECT_GE(canvas.TextExtent("Select trend", courier).y, 22) << "larger sizes as asked";
    dc.SelectObject(wxNullBitmap);
}

TEST(WxCanvasDrawing, DrawsEveryPrimitiveOnAMemoryDc) {
    if (!GuiSession()) GTEST_SKIP() << GuiUnavailable();
    wxBitmap bitmap(60, 40);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    {
        WxCanvas canvas(dc, {60, 40});
        const CanvasPen black{PenStyle::Solid, 1, RGB(0, 0, 0)};
        const CanvasBrush red{false, RGB(255, 0, 0)};
        canvas.Rectangle({0, 0, 10, 10}, black, red);
        canvas.Ellipse({20, 0, 40, 20}, black, CanvasBrush{false, RGB(0, 255, 0)});
        canvas.Pie({40, 0, 60, 20}, {60, 10}, {50, 0}, black, CanvasBrush{false, RGB(0, 0, 255)});
        canvas.Polygon({{0, 20}, {10, 20}, {10, 30}, {0, 30}}, CanvasPen{PenStyle::Null}, red);
        canvas.SetPixel({30, 30}, RGB(1, 2, 3));
        canvas.Line({0, 35}, {20, 35}, CanvasPen{PenStyle::Solid, 1, RGB(0, 0, 255)});
    }
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 0, 0), RGB(0, 0, 0)); // the pen's border
    EXPECT_EQ(PixelAt(image, 30, 10), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(image, 54, 6), RGB(0, 0, 255));      // inside the pie's quarter
    EXPECT_EQ(PixelAt(image, 45, 15), RGB(255, 255, 255)); // outside it
    EXPECT_EQ(PixelAt(image, 5, 25), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 30, 30), RGB(1, 2, 3));
    EXPECT_EQ(PixelAt(image, 10, 35), RGB(0, 0, 255));
}

} // namespace
