/*
 * Draws the shell's pictures from simple shapes and registers each one under its bitmap id: status
 * lamps and chips, button signs, icons, link symbols and controller boards. Each picture has its
 * own block with a new painter, so no drawing state passes from one to the next. Coordinates are
 * pixels with y growing downwards, and later shapes cover earlier ones, so the order of calls
 * within a block matters. Finished images go to the bitmap registry by way of a small helper or
 * directly.
 */
#include "resources/celmora/ShellPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Bitmaps.h"
#include "resources/celmora/PicturePainter.h"
#include "resources/celmora/ShellTemplates.h"

namespace {

using picture_painter::Painter;

constexpr COLORREF kFace = RGB(240, 240, 240); // the window's face colour
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(214, 26, 26);
constexpr COLORREF kYellow = RGB(250, 214, 30);
constexpr COLORREF kGreen = RGB(20, 180, 40);
constexpr COLORREF kGrey = RGB(140, 140, 140);
constexpr COLORREF kChip = RGB(50, 50, 58);
constexpr COLORREF kPin = RGB(200, 200, 200);

// Ends a drawing: the image is taken from the painter at this point, so strokes made afterwards
// would not reach the registered picture.
void Register(int id, Painter& p) {
    RegisterBitmap(id, p.Take());
}

// A dark disc under a slightly smaller coloured one leaves a rim of 1.5 pixels, and a small spot
// up and to the left gives the shine. The spot adds 90 to each channel and stops at 255: red 214
// would become 304, which RGB would cut to a byte as 48, a darker tone.
RgbaImage Lamp(COLORREF colour) {
    Painter p(35, 35, kFace);
    p.Disc(17.5, 17.5, 16, RGB(90, 90, 90));
    p.Disc(17.5, 17.5, 14.5, colour);
    p.Disc(12, 11, 3.5,
           RGB(std::min(255, GetRValue(colour) + 90), std::min(255, GetGValue(colour) + 90),
               std::min(255, GetBValue(colour) + 90)));
    return p.Take();
}

// Five pins on each side start at 7, 12, 17, 22 and 27. The body comes last and covers their inner
// ends, which leaves 4 pixels of each showing. Callers draw their own sign on top, so this must be
// called before it.
void Chip(Painter& p, COLORREF body) {
    for (int i = 0; i < 5; ++i) {
        const int at = 7 + 5 * i;
        p.Rect(at, 2, at + 2, 7, kPin);
        p.Rect(at, 28, at + 2, 33, kPin);
        p.Rect(2, at, 7, at + 2, kPin);
        p.Rect(28, at, 33, at + 2, kPin);
    }
    p.Rect(6, 6, 29, 29, body);
}

void StatusPictures() {
    RegisterBitmap(IDB_LAMP_OFF, Lamp(kGrey));
    RegisterBitmap(IDB_LAMP_ALARM, Lamp(kRed));
    RegisterBitmap(IDB_LAMP_GOOD, Lamp(kGoodLampColour));
    {
        Painter p(35, 35, kFace);
        p.Disc(17.5, 17.5, 16, RGB(90, 90, 90));
        p.Disc(17.5, 17.5, 14.5, kYellow);
        // The marks start at x = 6.5, 14.5 and 22.5, which spreads them over the lamp's face.
        for (int i = 0; i < 3; ++i)
            p.Question(6.5 + 8 * i, 11, 12, kBlack);
        Register(IDB_LAMP_UNKNOWN, p);
    }
    {
        Painter p(35, 35, kFace);
        p.Rect(4, 10, 31, 25, kChip);
        p.Rect(7, 13, 10, 22, kWhite); // "P"
        p.Rect(10, 13, 13, 16, kWhite);
        p.Rect(12, 13, 14, 19, kWhite);
        p.Rect(10, 17, 13, 19, kWhite);
        p.Rect(16, 13, 18, 22, kWhite); // "L"
        p.Rect(16, 20, 21, 22, kWhite);
        p.Rect(23, 13, 28, 15, kWhite); // "C"
        p.Rect(23, 13, 25, 22, kWhite);
        p.Rect(23, 20, 28, 22, kWhite);
        // Ring and slash come after the letters so that they strike them out.
        p.Ring(17.5, 17.5, 15, 3, kRed);
        p.Line(7, 28, 28, 7, 3, kRed);
        Register(IDB_PLC_OFF, p);
    }
    {
        Painter p(35, 35, kFace);
        Chip(p, kChip);
        p.Rect(10, 12, 17, 23, kWhite);
        p.Rect(19, 12, 26, 23, kWhite);
        Register(IDB_CHIP_DUAL, p);
    }
    {
        Painter p(35, 35, kFace);
        Chip(p, kChip);
        p.Rect(12, 12, 23, 23, kWhite);
        Register(IDB_CHIP, p);
    }
    {
        Painter p(35, 35, kFace);
        Chip(p, RGB(170, 170, 170));
        Register(IDB_CHIP_GREY, p);
    }
    {
        Painter p(35, 35, kFace);
        Chip(p, RGB(30, 70, 150));
        p.Line(11, 23, 17.5, 12, 2, kWhite);
        p.Line(24, 23, 17.5, 12, 2, kWhite);
        p.Line(11, 23, 24, 23, 2, kWhite);
        // Nodes on the corners of the triangle drawn above, the middle one at the top. The exact
        // comparison works because x comes from the same literal, and 17.5 has an exact binary
        // form.
        for (double x : {11.0, 17.5, 24.0})
            p.Disc(x, x == 17.5 ? 12 : 23, 3, kWhite);
        Register(IDB_CHIP_GATEWAY, p);
    }
    {
        Painter p(35, 23, RGB(0, 80, 160));
        p.Rect(4, 5, 15, 8, kWhite); // "T"
        p.Rect(8, 5, 11, 19, kWhite);
        p.Ring(24, 12, 5.5, 3, kWhite); // "Q"
        p.Line(26, 15, 31, 20, 3, kWhite);
        Register(IDB_LOGO_TQ, p);
    }
    {
        // Has the same 35 by 23 size as the logo above, so one can replace the other without
        // moving the layout.
        Painter p(35, 23, kFace);
        Register(IDB_LOGO_BLANK, p);
    }
}

// A button picture of a ready controller: the common background and a white sign.
Painter Ready() {
    // The signs drawn on this background end at about y = 80 and leave the strip below plain.
    Painter p(100, 100, kReadyPictureColour);
    p.Frame(0, 0, 100, 100, 3, RGB(12, 48, 84));
    return p;
}

// The signs on the common background are registered under bare numbers, 297 to 302, 304 to 306 and
// 311, which must match those the buttons ask for. A new picture needs a free number: the schedule
// pictograms go into the same registry as 291 to 296, 312 and 313.
void ButtonPictures() {
    {
        Painter p = Ready(); // toggle switch
        // Two discs of radius 18 round off the ends of the bar between them. The green knob sits
        // at the right end.
        p.Disc(30, 45, 18, kWhite);
        p.Disc(70, 45, 18, kWhite);
        p.Rect(30, 27, 70, 64, kWhite);
        p.Disc(70, 45, 13, kGreen);
        Register(297, p);
    }
    {
        Painter p = Ready(); // sliders
        // Heights of the three knobs; a larger value is lower on the picture. The sliders stand at
        // x = 25, 50 and 75.
        const double knobs[] = {30, 55, 40};
        for (int i = 0; i < 3; ++i) {
            const double x = 25 + 25 * i;
            p.Line(x, 15, x, 75, 4, kWhite);
            p.Rect(static_cast<int>(x) - 9, static_cast<int>(knobs[i]) - 5, static_cast<int>(x) + 9,
                   static_cast<int>(knobs[i]) + 5, kYellow);
        }
        Register(298, p);
    }
    {
        Painter p = Ready(); // clocks
        for (double cx : {32.0, 68.0}) {
            p.Disc(cx, 42, 19, kWhite);
            p.Line(cx, 42, cx, 28, 3, kBlack);
            p.Line(cx, 42, cx + 10, 47, 3, kBlack);
        }
        Register(299, p);
    }
    {
        Painter p = Ready(); // chart
        p.Line(15, 12, 15, 75, 3, kWhite);
        p.Line(15, 75, 88, 75, 3, kWhite);
        p.Line(18, 65, 38, 40, 3, kYellow);
        p.Line(38, 40, 55, 55, 3, kYellow);
        p.Line(55, 55, 85, 20, 3, kYellow);
        Register(300, p);
    }
    {
        Painter p = Ready(); // server
        // Three units, 17 pixels high with 5 between them, start at y = 12, 34 and 56, each with a
        // green light at the right.
        for (int i = 0; i < 3; ++i) {
            const int top = 12 + 22 * i;
            p.Rect(22, top, 78, top + 17, kWhite);
            p.Disc(68, top + 8.5, 3, kGreen);
        }
        Register(301, p);
    }
    {
        Painter p = Ready(); // gear
        // Eight teeth, 45 degrees apart. The sine is subtracted because y grows downwards: for i =
        // 1 the outer end is at about (73, 21). The teeth start at radius 20, inside the disc of
        // radius 24 drawn next, so no gap shows at their roots.
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            p.Line(50 + 20 * std::cos(a), 44 - 20 * std::sin(a), 50 + 33 * std::cos(a), 44 - 33 * std::sin(a),
                   10, kWhite);
        }
        p.Disc(50, 44, 24, kWhite);
        // The hole is a disc in the background colour, so it must be the same colour that Ready
        // paints.
        p.Disc(50, 44, 9, kReadyPictureColour);
        Register(302, p);
    }
    {
        Painter p = Ready(); // controller
        for (int i = 0; i < 6; ++i) {
            const int x = 24 + 10 * i;
            p.Rect(x, 12, x + 4, 22, kPin);
            p.Rect(x, 66, x + 4, 76, kPin);
        }
        // The body overlaps both rows of pins by 2 pixels, so they appear to come out from under
        // it.
        p.Rect(18, 20, 82, 68, kChip);
        p.Rect(30, 32, 70, 56, kWhite);
        Register(304, p);
    }
    {
        Painter p = Ready(); // gauge
        p.Arc(50, 60, 35, 8, 0, 180, kWhite);
        // Painted over the white half ring, so the red zone takes 40 of its 180 degrees.
        p.Arc(50, 60, 35, 8, 0, 40, kRed);
        p.Line(50, 60, 72, 35, 4, kYellow);
        p.Disc(50, 60, 5, kWhite);
        Register(305, p);
    }
    {
        Painter p = Ready(); // bar code
        p.Rect(14, 14, 86, 76, kWhite);
        const int widths[] = {2, 4, 1, 3, 2, 1, 4, 2, 1, 3, 2, 4, 1, 2};
        int x = 20;
        for (int w : widths) {
            p.Rect(x, 20, x + w * 2, 70, kBlack);
            x += w * 2 + 2;
        }
        Register(306, p);
    }
    {
        Painter p = Ready(); // key
        // The shaft starts at x = 44, the ring's centre plus its radius, so the two join. The two
        // teeth hang down from the shaft to different depths.
        p.Ring(30, 45, 14, 7, kYellow);
        p.Line(44, 45, 86, 45, 8, kYellow);
        p.Line(72, 45, 72, 60, 7, kYellow);
        p.Line(82, 45, 82, 56, 7, kYellow);
        Register(311, p);
    }
    {
        Painter p(200, 100, RGB(0, 140, 60)); // exit sign
        p.Frame(0, 0, 200, 100, 4, kWhite);
        p.Rect(30, 18, 80, 76, kWhite);
        // The inner rectangle repeats the sign's background and shares the bottom edge at 76,
        // which turns the white block into a door frame open at the floor.
        p.Rect(36, 24, 74, 76, RGB(0, 140, 60));
        p.Line(95, 47, 165, 47, 10, kWhite);
        p.Line(165, 47, 145, 27, 10, kWhite);
        p.Line(165, 47, 145, 67, 10, kWhite);
        Register(IDB_EXIT, p);
    }
    {
        Painter p(200, 100, RGB(235, 120, 20)); // easy start: "qJ"
        // The stem of the "q" stands at 70 + 20, the right side of its ring. The "J" stem at 130
        // likewise meets the right end of its hook, 112 + 18, at y = 65.
        p.Ring(70, 42, 20, 9, kWhite);
        p.Line(90, 42, 90, 85, 9, kWhite);
        p.Line(130, 15, 130, 65, 9, kWhite);
        p.Arc(112, 65, 18, 9, 180, 360, kWhite);
        Register(IDB_EASY_START, p);
    }
    {
        Painter p(100, 100, RGB(235, 235, 235)); // red cross
        p.Line(20, 15, 80, 75, 12, kRed);
        p.Line(80, 15, 20, 75, 12, kRed);
        Register(IDB_RED_CROSS, p);
    }
    {
        Painter p(100, 100, RGB(235, 235, 235)); // no entry
        p.Disc(50, 45, 34, kRed);
        p.Rect(26, 39, 74, 51, kWhite);
        Register(IDB_NO_ENTRY, p);
    }
}

void OtherPictures() {
    {
        Painter p(32, 32, RGB(0, 80, 160)); // the program's icon
        p.Arc(16, 16, 10, 5, 45, 315, kWhite);
        Register(IDR_MAINFRAME, p);
    }
    {
        Painter p(32, 32, kFace); // the firmware gate's icon
        p.Disc(16, 16, 15, kYellow);
        p.Line(16, 7, 16, 19, 4, kBlack);
        p.Disc(16, 25, 2.5, kBlack);
        Register(IDI_EXCLAMATION, p);
    }
    {
        Painter p(32, 16, kFace); // serial link: a plug
        p.Rect(4, 4, 22, 12, kChip);
        p.Rect(22, 6, 30, 10, kPin);
        Register(IDB_LINK_SERIAL, p);
    }
    {
        Painter p(32, 16, kFace); // IP link: a globe
        p.Ring(16, 8, 6.5, 2, RGB(0, 80, 160));
        p.Line(9, 8, 23, 8, 1.5, RGB(0, 80, 160));
        p.Line(16, 1, 16, 15, 1.5, RGB(0, 80, 160));
        Register(IDB_LINK_IP, p);
    }
    {
        Painter p(32, 16, kFace); // emulator: a screen
        p.Rect(6, 2, 26, 12, RGB(160, 0, 160));
        p.Rect(8, 4, 24, 10, kWhite);
        p.Rect(12, 12, 20, 15, kChip);
        Register(IDB_LINK_EMULATOR, p);
    }
    // Both revisions share one drawing, so a change to the common part shows in both.
    for (int id : {IDB_BOARD_REV1, IDB_BOARD_REV2}) {
        Painter p(96, 40, RGB(20, 110, 50)); // the controller board of a revision
        p.Rect(10, 8, 34, 32, kChip);
        p.Rect(44, 12, 60, 28, kChip);
        // The blue block is the only thing that tells the second revision from the first.
        if (id == IDB_BOARD_REV2) p.Rect(70, 10, 88, 30, RGB(0, 80, 160));
        Register(id, p);
    }
}

} // namespace

void RegisterShellPictures() {
    StatusPictures();
    ButtonPictures();
    OtherPictures();
}
