// The pictograms of the schedules' action illustration: red OFF and green ON
// boxes joined by blue arrows in the order of the switching, drawn by code.

#include <initializer_list>
#include <string_view>

#include "resources/celmora/PicturePainter.h"
#include "resources/celmora/ScheduleTemplates.h"

namespace {

using picture_painter::Painter;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(214, 26, 26);
constexpr COLORREF kGreen = RGB(20, 170, 40);
constexpr COLORREF kBlue = RGB(30, 90, 220);
constexpr COLORREF kYellow = RGB(250, 214, 30);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// With 18 for the arrow, a picture of two boxes is 2 * 30 + 18 + 2 = 80 pixels wide and one of
// three boxes 128.
constexpr int kBoxWidth = 30;
constexpr int kBoxHeight = 18;
constexpr int kArrowWidth = 18;
constexpr int kHeight = 30;

// Centres the word by taking 8 pixels per letter less the 2 pixel gap after the last: "OFF" starts
// 4 pixels into the box, "ON" 8. A word of more than three letters would run over the edges.
void Box(Painter& p, int x, std::string_view word, COLORREF colour) {
    const int top = (kHeight - kBoxHeight) / 2;
    p.Rect(x, top, x + kBoxWidth, top + kBoxHeight, colour);
    p.Text(word, x + (kBoxWidth - static_cast<int>(word.size()) * 8 + 2) / 2, top + 4, 2, kWhite);
}

// The shaft ends at x + 12 while the head begins at x + 10; the overlap keeps a gap from showing
// between them.
void Arrow(Painter& p, int x) {
    const double y = kHeight / 2.0;
    p.Line(x + 2, y, x + kArrowWidth - 6, y, 3, kBlue);
    p.Triangle(x + kArrowWidth - 8, y - 5, x + kArrowWidth - 1, y, x + kArrowWidth - 8, y + 5, kBlue);
}

// Boxes in order, an arrow between each two; `blink` marks the last with a flash.
RgbaImage Sequence(std::initializer_list<bool> states, bool blink = false) {
    const int count = static_cast<int>(states.size());
    // The 2 extra pixels are the one pixel margin on each side, as x starts at 1. The list needs
    // at least one state, since an empty one would give a negative width.
    Painter p(count * kBoxWidth + (count - 1) * kArrowWidth + 2, kHeight, kWhite);
    int x = 1;
    int i = 0;
    for (bool on : states) {
        if (i++ > 0) {
            Arrow(p, x);
            x += kArrowWidth;
        }
        Box(p, x, on ? "ON" : "OFF", on ? kGreen : kRed);
        x += kBoxWidth;
    }
    if (blink) {
        // This is 40, the middle of the first arrow (31..49), whatever the number of boxes.
        const int bx = kBoxWidth + kArrowWidth / 2 + 1;
        p.Line(bx - 4, 1, bx + 2, 6, 2, kYellow);
        p.Line(bx + 2, 6, bx - 2, 8, 2, kYellow);
        p.Line(bx - 2, 8, bx + 4, 13, 2, kYellow);
    }
    return p.Take();
}

RgbaImage AdjustValue() {
    // 108 by 34 pixels: an arrow leading into a yellow field from x = 20 to 106.
    Painter p(2 * kBoxWidth + kArrowWidth + 30, kHeight + 4, kWhite);
    Arrow(p, 2);
    p.Rect(kArrowWidth + 2, 2, p.Width() - 2, kHeight + 2, kYellow);
    p.Frame(kArrowWidth + 2, 2, p.Width() - 2, kHeight + 2, 1, kBlack);
    p.Text("ADJUST", kArrowWidth + 8, 6, 2, kBlack);
    p.Text("S.P.", kArrowWidth + 8, 19, 2, kBlack);
    return p.Take();
}

} // namespace

void RegisterSchedulePictures() {
    RegisterBitmap(IDB_SCH_ON_AFTER_OFF, Sequence({false, true}));
    RegisterBitmap(IDB_SCH_OFF_AFTER_ON, Sequence({true, false}));
    RegisterBitmap(IDB_SCH_BLINK_OFF, Sequence({true, false}, true));
    RegisterBitmap(IDB_SCH_ON_START_OFF_END, Sequence({true, false}));
    RegisterBitmap(IDB_SCH_OFF_START_ON_END, Sequence({false, true}));
    RegisterBitmap(IDB_SCH_ON_INSIDE, Sequence({false, true, false}));
    RegisterBitmap(IDB_SCH_OFF_INSIDE, Sequence({true, false, true}));
    RegisterBitmap(IDB_SCH_ADJUST_VALUE, AdjustValue());
}
