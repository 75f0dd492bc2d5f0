// Painting: OnPaint with a CPaintDC, GetDC on a picture frame, and the paints the
// scripted desktop records.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/PaintDC.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/Raster.h"
#include "tests/platform/ui/ProbeDialog.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

// Registers the probe templates before each test; the desktop member that scripts the input and
// keeps the paint records is inherited from DialogTest.
class Painting : public DialogTest {
protected:
    void SetUp() override { RegisterProbeTemplates(); }
};

TEST_F(Painting, OnPaintAndPictureFramesAreRecorded) {
    CProbeDlg dialog;
    int paints = 0;
    // Runs once per paint. The counter goes into the text, so a record can be matched to the paint
    // that made it, and what is drawn on the picture's DC lands in a record of its own.
    dialog.onPaint = [&](CProbeDlg& d) {
        CPaintDC dc(&d);
        dc.SetTextColor(RGB(255, 0, 0));
        dc.TextOut(10, 20, "Paint " + std::to_string(++paints));
        CWnd* picture = d.GetDlgItem(IDC_PICTURE);
        CDC* pictureDC = picture->GetDC();
        pictureDC->FillSolidRect(0, 0, 35, 35, RGB(0, 255, 0));
        picture->ReleaseDC(pictureDC);
    };
    desktop.When(IDD_PROBE)
        .After(100)
        .Do([](CDialog& d) {
            d.Invalidate();
            d.UpdateWindow(); // paints at once
        })
        .Escape();
    dialog.DoModal();

    // One paint comes from opening the dialog, the other from Invalidate followed by UpdateWindow.
    EXPECT_EQ(paints, 2);
    const PaintRecord* window = desktop.LastPaint(IDD_PROBE);
    ASSERT_NE(window, nullptr);
    const TextOp* text = window->canvas.FindText("Paint 2");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->at, (CanvasPoint{10, 20}));
    EXPECT_EQ(text->style.color, RGB(255, 0, 0));
    const GridSize client = DialogClientPixels(*FindDialogTemplate(IDD_PROBE));
    EXPECT_EQ(window->canvas.Size(), (CanvasPoint{client.width, client.height}));

    const PaintRecord* picture = desktop.LastPaint(IDD_PROBE, IDC_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->canvas.Size(), (CanvasPoint{12 * kGridUnitPixels, 6 * kGridUnitPixels}));
    ASSERT_EQ(picture->canvas.Count<FillRectOp>(), 1u);
    EXPECT_EQ(picture->canvas.All<FillRectOp>()[0].color, RGB(0, 255, 0));
    // Two paints, each leaving one record for the window and one for the picture frame, make four.
    EXPECT_EQ(desktop.Paints().size(), 4u);

    // A person can look at what was painted.
    const RgbaImage image = RenderToImage(picture->canvas);
    // (10, 10) lies inside the 35-pixel green square; (40, 40) lies outside it and shows the white
    // ground.
    EXPECT_EQ(image.Pixel(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(image.Pixel(40, 40), RGB(255, 255, 255));
    const auto png = std::filesystem::temp_directory_path() / "celmora_paint_test.png";
    ASSERT_TRUE(WritePng(png.string(), RenderToImage(window->canvas)));
    std::FILE* file = std::fopen(png.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    std::filesystem::remove(png);
    // The first byte of a PNG signature is not a letter, so the name starts at index 1.
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
}

TEST_F(Painting, PaintComesBeforeTimersAndOnlyWhenInvalid) {
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 100);
        return TRUE;
    };
    int ticks = 0;
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR) {
        d.Log("tick");
        // Only the second tick invalidates, so the log must show no paint between ticks one and
        // two and one before tick three, which ends the dialog.
        if (++ticks == 2) d.Invalidate();
        if (ticks == 3) d.EndDialog(IDOK);
    };
    dialog.DoModal();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"paint", "tick", "tick", "paint", "tick"}));
}

} // namespace
