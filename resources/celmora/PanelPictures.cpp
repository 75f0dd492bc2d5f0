/*
 * Paints the panels' bitmaps at start-up from lines, arcs and filled shapes, and registers each
 * under its picture id. Small helpers draw the shared parts (power button, arrow, padlock) on a
 * painter, and the registration chooses size, colours and id. The unit pictures are painted twice,
 * once plain and once with question marks, and the second id is computed from the first, so both
 * id ranges must keep the same order without gaps.
 */
#include "resources/celmora/PanelPictures.h"

#include <tuple>
#include <utility>

#include "resources/celmora/PicturePainter.h"

namespace {

using picture_painter::Painter;

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kRed = RGB(214, 26, 26);
constexpr COLORREF kGreen = RGB(20, 180, 40);
constexpr COLORREF kGrey = RGB(140, 140, 140);
constexpr COLORREF kDarkGrey = RGB(70, 70, 70);
constexpr COLORREF kBlue = RGB(30, 90, 220);
constexpr COLORREF kYellow = RGB(250, 214, 30);
constexpr COLORREF kShackle = RGB(110, 110, 110);
constexpr int kUnitSize = 48;

// A power button: a ring open at the top and a bar through the opening.
void PowerButton(Painter& p, double cx, double cy, double r, COLORREF c) {
    p.Arc(cx, cy, r, 3.5, 120, 60, c);
    p.Line(cx, cy - r - 2, cx, cy - 1, 3.5, c);
}

// The shaft ends at x1 - 6 but the head begins at x1 - 8, so they overlap by two pixels and show
// no gap. The tip is exactly at x1.
void Arrow(Painter& p, double x0, double x1, double y, COLORREF c) {
    p.Line(x0, y, x1 - 6, y, 4, c);
    p.Triangle(x1 - 8, y - 7, x1, y, x1 - 8, y + 7, c);
}

Painter UnitPicture(int picture) {
    Painter p(kUnitSize, kUnitSize, kFace);
    switch (picture) {
    case IDB_INPUT_OFF:
    case IDB_INPUT_ON: {
        const COLORREF button = picture == IDB_INPUT_ON ? kGreen : kRed;
        // The tip at 20 stops just before the ring, whose left edge is near 33 - 11 = 22.
        Arrow(p, 1, 20, 24, picture == IDB_INPUT_ON ? kGreen : kGrey);
        PowerButton(p, 33, 24, 11, button);
        break;
    }
    case IDB_OUTPUT_OFF:
    case IDB_OUTPUT_ON: {
        const COLORREF button = picture == IDB_OUTPUT_ON ? kGreen : kRed;
        PowerButton(p, 15, 24, 11, button);
        Arrow(p, 28, 47, 24, picture == IDB_OUTPUT_ON ? kGreen : kGrey);
        break;
    }
    // Within the registration loop only IDB_ANALOG_OUTPUT gets here; it has no on or off state.
    default:
        Arrow(p, 4, 44, 24, kBlue);
        break;
    }
    return p;
}

// Scales with w and h. At 4, 2, 30, 34 the shackle radius is 9 and the body spans 7..31 by 17..36.
// The body is painted last over the ends of the shackle.
void Padlock(Painter& p, double x, double y, double w, double h, COLORREF body) {
    const double r = w * 0.3;
    p.Arc(x + w / 2, y + r + 1, r, std::max(2.0, w * 0.1), 0, 180, kShackle);
    p.Line(x + w / 2 - r, y + r + 1, x + w / 2 - r, y + h * 0.45, std::max(2.0, w * 0.1), kShackle);
    p.Line(x + w / 2 + r, y + r + 1, x + w / 2 + r, y + h * 0.45, std::max(2.0, w * 0.1), kShackle);
    const int left = static_cast<int>(x + w * 0.1), right = static_cast<int>(x + w * 0.9);
    const int top = static_cast<int>(y + h * 0.45), bottom = static_cast<int>(y + h);
    p.Rect(left, top, right, bottom, body);
    p.Frame(left, top, right, bottom, 1, kDarkGrey);
    // The lower limit keeps the keyhole visible when small: a width of 21 would give 1.47, so 1.5
    // is used.
    p.Disc(x + w / 2, y + h * 0.68, std::max(1.5, w * 0.07), kDarkGrey);
}

} // namespace

void RegisterPanelPictures() {
    for (int picture = IDB_INPUT_OFF; picture <= IDB_ANALOG_OUTPUT; ++picture) {
        RegisterBitmap(picture, UnitPicture(picture).Take());
        // Painted afresh, so the question marks do not appear in the plain picture.
        Painter offline = UnitPicture(picture);
        offline.Question(4, 4, 18, kYellow);
        offline.Question(28, 26, 18, kYellow);
        RegisterBitmap(OfflinePicture(picture), offline.Take());
    }
    for (const auto& [picture, body] :
         {std::pair{IDB_PADLOCK_COMM, kYellow}, std::pair{IDB_PADLOCK_LOCAL, kRed}}) {
        Painter p(38, 38, kFace);
        Padlock(p, 4, 2, 30, 34, body);
        RegisterBitmap(picture, p.Take());
    }
    {
        Painter p(23, 22, RGB(192, 192, 192));
        const double xs[] = {2, 2, 8, 8, 14, 14, 20, 20};
        const double ys[] = {16, 5, 5, 16, 16, 5, 5, 16};
        // Eight corner points make seven strokes, which form two pulses.
        for (int i = 0; i + 1 < 8; ++i)
            p.Line(xs[i], ys[i], xs[i + 1], ys[i + 1], 2, kBlue);
        RegisterBitmap(IDB_PULSE_OUTPUT, p.Take());
    }
    {
        Painter p(25, 26, kFace);
        Padlock(p, 2, 1, 21, 24, kYellow);
        RegisterBitmap(IDB_INPUT_OVERRIDE, p.Take());
    }
    for (const auto& [picture, body, word] : {std::tuple{IDB_PADLOCK_COMM_WORD, kYellow, "COMM"},
                                              std::tuple{IDB_PADLOCK_LOCAL_WORD, kRed, "LOCAL"}}) {
        Painter p(48, 64, kFace);
        Padlock(p, 7, 2, 34, 40, body);
        p.Centred(word, 48, 2, body == kRed ? kRed : kDarkGrey);
        RegisterBitmap(picture, p.Take());
    }
}
