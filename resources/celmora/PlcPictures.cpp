/*
 * Paints the pictures for ladder cells, instruction symbols, state marks and button icons, and
 * puts each into the bitmap registry under its id. A picture is a small function that receives a
 * fresh painter with a plain background; once it returns, the finished image is handed over.
 * Shared motifs such as arrows, contacts and bulbs keep related pictures alike, and tables drive
 * those that differ only in a word, sign or colour. Shapes are painted back to front, so the order
 * of calls inside a picture matters. Two padlocks are not drawn here but copied from pictures
 * already in the registry.
 */
#include "resources/celmora/PlcPictures.h"

#include <functional>
#include <string_view>

#include "platform/ui/Bitmaps.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PicturePainter.h"

namespace {

using picture_painter::Painter;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kLightGray = RGB(200, 200, 200);
constexpr COLORREF kGreen = RGB(20, 170, 40);
constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(30, 80, 210);
constexpr COLORREF kNavy = RGB(20, 40, 120);
constexpr COLORREF kYellow = RGB(250, 214, 30);
constexpr COLORREF kCyan = RGB(0, 190, 210);
constexpr COLORREF kMagenta = RGB(210, 0, 210);
constexpr COLORREF kOrange = RGB(240, 140, 20);
constexpr COLORREF kBrown = RGB(140, 90, 40);
constexpr COLORREF kSky = RGB(170, 210, 245);
// Ladder cells are square tiles. Their wires lie at kMid and run to the tile's edge, so they meet
// when cells stand side by side.
constexpr int kCell = 48;
constexpr int kMid = kCell / 2;

using Paint = std::function<void(Painter&)>;

// The paint function runs and is finished before this returns, and it is not kept. That is why the
// loops below may capture their table entry by reference.
void Register(int id, int width, int height, COLORREF background, const Paint& paint) {
    Painter p(width, height, background);
    paint(p);
    RegisterBitmap(id, p.Take());
}

// --- motifs ---

void PowerSymbol(Painter& p, double cx, double cy, double r, COLORREF c) {
    // Going from 120 to 60 degrees wraps round through east, so the ring stays open at the top for
    // the bar. The stroke is a quarter of the radius but at least 2: r 12 gives 3, r 5 gives 2.
    p.Arc(cx, cy, r, std::max(2.0, r / 4), 120, 60, c);
    p.Line(cx, cy - r - 2, cx, cy, std::max(2.0, r / 4), c);
}

void ArrowRight(Painter& p, double x0, double x1, double y, double t, COLORREF c) {
    // The shaft stops 2 t before the tip and the head starts 2.5 t before it, so they overlap
    // without a seam. With x0 60, x1 92 and t 4 the shaft ends at 84 and the head covers 82 to 92.
    p.Line(x0, y, x1 - t * 2, y, t, c);
    p.Triangle(x1 - t * 2.5, y - t * 1.8, x1, y, x1 - t * 2.5, y + t * 1.8, c);
}

// x0 is still the left end here, so the tip is at x0 and the tail at x1. Callers pass the smaller
// x first for both directions.
void ArrowLeft(Painter& p, double x0, double x1, double y, double t, COLORREF c) {
    p.Line(x0 + t * 2, y, x1, y, t, c);
    p.Triangle(x0 + t * 2.5, y - t * 1.8, x0, y, x0 + t * 2.5, y + t * 1.8, c);
}

// y0 is the tail and y1 the tip, so y1 must be the smaller value. The head is 3.6 t wide, and
// close to the picture's edge its outer part is cut off.
void ArrowUp(Painter& p, double x, double y0, double y1, double t, COLORREF c) {
    p.Line(x, y0, x, y1 + t * 2, t, c);
    p.Triangle(x - t * 1.8, y1 + t * 2.5, x, y1, x + t * 1.8, y1 + t * 2.5, c);
}

void NoEntry(Painter& p, double cx, double cy, double r, COLORREF c) {
    p.Disc(cx, cy, r, c);
    // The bar is painted in plain white over the disc, with its edges cut down to whole pixels.
    // For a centre of (37, 31) and r 28 it covers columns 18 to 54 and rows 25 to 35.
    p.Rect(static_cast<int>(cx - r * 0.65), static_cast<int>(cy - r * 0.18), static_cast<int>(cx + r * 0.65),
           static_cast<int>(cy + r * 0.18), kWhite);
}

void Bulb(Painter& p, double cx, double cy, double r, COLORREF glass) {
    p.Disc(cx, cy, r, glass);
    p.Ring(cx, cy, r, 1.5, kGray);
    // The base starts at 0.85 r, inside the glass, and is drawn last so that it covers the bottom
    // of the outline. With cy 7 and r 5 it covers rows 11 to 13, which still fits an icon 17 high.
    p.Rect(static_cast<int>(cx - r * 0.45), static_cast<int>(cy + r * 0.85), static_cast<int>(cx + r * 0.45),
           static_cast<int>(cy + r * 1.5), kGray);
}

// A rounded push button with a word or sign on it.
void ButtonFace(Painter& p, COLORREF face) {
    p.Rect(3, 3, p.Width() - 3, p.Height() - 3, face);
    p.Frame(3, 3, p.Width() - 3, p.Height() - 3, 2, kNavy);
}

// --- ladder cells ---

void Wire(Painter& p, int x0, int x1, COLORREF c) {
    // Three rows, 23 to 25, carry the wire. The filled gaps in Contact and Branch use the same
    // rows, so a closed contact looks like one unbroken line.
    p.Rect(x0, kMid - 1, x1, kMid + 2, c);
}

void Contact(Painter& p, COLORREF c, bool normallyClosed, bool closed) {
    // The wires run one pixel into the bars, which leaves no seam between them.
    Wire(p, 0, 17, c);
    Wire(p, 31, kCell, c);
    p.Rect(16, 12, 19, 37, c);
    p.Rect(29, 12, 32, 37, c);
    // The two flags are independent: closed fills the gap between the bars, while normallyClosed
    // adds the slash that marks the kind of contact. A normally closed contact that is closed
    // therefore shows both.
    if (closed) p.Rect(19, kMid - 1, 29, kMid + 2, c);
    if (normallyClosed) p.Line(14, 36, 34, 12, 2.5, c);
}

void Coil(Painter& p, COLORREF c, bool inverted) {
    Wire(p, 0, 12, c);
    PowerSymbol(p, 30, kMid + 2, 12, c);
    if (!inverted) return;
    // The plate comes after the ring and hides its lowest part, which reaches to about row 39, so
    // that the word stays readable.
    p.Rect(12, 36, 48, 46, kYellow);
    p.Text("INV", 19, 38, 2, kBlack);
}

void Branch(Painter& p, COLORREF c, bool closed) {
    // The branch turns upwards at both sides instead of running on to the next cell, so its wires
    // start and end at the arrows, x 3 and 45, and not at the tile's edges.
    ArrowUp(p, 3, kMid, 0, 2.5, c);
    ArrowUp(p, 45, kMid, 0, 2.5, c);
    Wire(p, 3, 17, c);
    Wire(p, 31, 45, c);
    p.Rect(16, 14, 19, 35, c);
    p.Rect(29, 14, 32, 35, c);
    if (closed) p.Rect(19, kMid - 1, 29, kMid + 2, c);
}

void CompareBox(Painter& p, COLORREF c) {
    Wire(p, 0, 6, c);
    Wire(p, 42, kCell, c);
    p.Frame(6, 12, 42, 36, 2, c);
    // Four letters at scale 2 are 4 * 8 - 2 = 30 wide and so cover 9 to 38, inside the frame's
    // inner space of 8 to 39.
    p.Text("COMP", 9, 20, 2, c);
}

void RegisterCells() {
    // Green stands for the on or closed state and gray for the other. Both pictures of a pair use
    // the same shape function, so they stay aligned when one replaces the other.
    Register(IDB_CELL_OPEN, kCell, kCell, kWhite, [](Painter& p) { Contact(p, kGray, false, false); });
    Register(IDB_CELL_CLOSED, kCell, kCell, kWhite, [](Painter& p) { Contact(p, kGreen, false, true); });
    Register(IDB_CELL_NC_OPEN, kCell, kCell, kWhite, [](Painter& p) { Contact(p, kGray, true, false); });
    Register(IDB_CELL_NC_CLOSED, kCell, kCell, kWhite, [](Painter& p) { Contact(p, kGreen, true, true); });
    // Coils differ from contacts in that their off state is red instead of gray.
    Register(IDB_CELL_COIL_OFF, kCell, kCell, kWhite, [](Painter& p) { Coil(p, kRed, false); });
    Register(IDB_CELL_COIL_ON, kCell, kCell, kWhite, [](Painter& p) { Coil(p, kGreen, false); });
    Register(IDB_CELL_INV_COIL_OFF, kCell, kCell, kWhite, [](Painter& p) { Coil(p, kRed, true); });
    Register(IDB_CELL_INV_COIL_ON, kCell, kCell, kWhite, [](Painter& p) { Coil(p, kGreen, true); });
    Register(IDB_CELL_WIRE_OFF, kCell, kCell, kWhite, [](Painter& p) { Wire(p, 0, kCell, kGray); });
    Register(IDB_CELL_WIRE_ON, kCell, kCell, kWhite, [](Painter& p) { Wire(p, 0, kCell, kGreen); });
    Register(IDB_CELL_RAIL, kCell, kCell, kWhite, [](Painter& p) {
        p.Rect(2, 0, 7, kCell, kNavy);
        Wire(p, 7, kCell, kGreen);
    });
    Register(IDB_CELL_BRANCH_ON, kCell, kCell, kWhite, [](Painter& p) { Branch(p, kGreen, true); });
    Register(IDB_CELL_BRANCH_OFF, kCell, kCell, kWhite, [](Painter& p) { Branch(p, kGray, false); });
    // Nothing is painted, but the plain white tile is still registered, so the id has a picture
    // like the other cells.
    Register(IDB_CELL_EMPTY, kCell, kCell, kWhite, [](Painter&) {});
    Register(IDB_CELL_UP_ON, kCell, kCell, kWhite, [](Painter& p) {
        Wire(p, 0, kMid, kGreen);
        // The tail starts one row below the middle, so the shaft covers the whole thickness of the
        // wire where it turns upwards.
        ArrowUp(p, kMid, kMid + 1, 0, 2.5, kGreen);
    });
    Register(IDB_CELL_UP_OFF, kCell, kCell, kWhite, [](Painter& p) {
        Wire(p, 0, kMid, kGray);
        ArrowUp(p, kMid, kMid + 1, 0, 2.5, kGray);
    });
    Register(IDB_CELL_COMP_ON, kCell, kCell, kWhite, [](Painter& p) { CompareBox(p, kGreen); });
    Register(IDB_CELL_COMP_OFF, kCell, kCell, kWhite, [](Painter& p) { CompareBox(p, kGray); });
    Register(IDB_CELL_UNKNOWN_ON, kCell, kCell, kWhite, [](Painter& p) {
        Wire(p, 0, kCell, kGreen);
        p.Question(10, 4, 16, kRed);
        p.Question(26, 4, 16, kRed);
    });
    Register(IDB_CELL_UNKNOWN_OFF, kCell, kCell, kWhite, [](Painter& p) {
        Wire(p, 0, kCell, kGray);
        p.Question(10, 4, 16, kRed);
        p.Question(26, 4, 16, kRed);
    });
    Register(IDB_CELL_UNKNOWN, kCell, kCell, kWhite, [](Painter& p) {
        Contact(p, kGray, false, false);
        // The marks start at x 6, 19 and 32. At height 11 their dots end just above row 12, where
        // the contact's bars begin.
        for (int i = 0; i < 3; ++i)
            p.Question(6 + 13 * i, 0, 11, kRed);
    });
    Register(IDB_CELL_DASHED, kCell, kCell, kWhite, [](Painter& p) {
        // Dashes of 4 pixels with gaps of 4 follow the wire's rows, and the upright ones below
        // take the place of a contact's bars with 3 on and 3 off.
        for (int x = 0; x < kCell; x += 8)
            p.Rect(x, kMid - 1, x + 4, kMid + 2, kLightGray);
        for (int y = 12; y < 37; y += 6) {
            p.Rect(16, y, 19, y + 3, kLightGray);
            p.Rect(29, y, 32, y + 3, kLightGray);
        }
    });
}

// --- symbols of the instruction types ---

// A gate body with inputs a and b and the gate's name under it.
void Gate(Painter& p, std::string_view name, bool orShape, bool inverted, bool oneInput) {
    const COLORREF body = kNavy;
    if (oneInput) {
        p.Line(4, 20, 30, 20, 2, body);
    } else {
        p.Line(4, 12, 30, 12, 2, body);
        p.Line(4, 28, 30, 28, 2, body);
        p.Text("A", 5, 4, 1, kBlack);
        p.Text("B", 5, 30, 1, kBlack);
    }
    if (oneInput) {
        // The one-input body is a triangle with its tip at x 56, where the small ring at the
        // output takes over.
        p.Triangle(30, 6, 30, 34, 56, 20, kSky);
    } else if (orShape) {
        p.Disc(34, 20, 16, kSky);
        // The white disc cuts the hollow back out of the body. It must follow the blue disc and
        // relies on the picture's background being white.
        p.Disc(22, 20, 12, kWhite);
        // The extra curve depends on an X in the name, so the text in the table also decides the
        // shape. 300 to 60 degrees is the part of the circle facing the output.
        if (name.find('X') != std::string_view::npos) p.Arc(18, 20, 14, 2, 300, 60, body);
    } else {
        p.Rect(28, 4, 40, 36, kSky);
        p.Disc(40, 20, 16, kSky);
    }
    // The ring reaches from 55 to 63, so the output line starts at 62 behind it. Without a ring
    // the line starts at 56, the right end of the rounded body. One input brings the ring even if
    // inverted is false.
    const int out = inverted || oneInput ? 62 : 56;
    if (inverted || oneInput) p.Ring(59, 20, 3, 2, body);
    p.Line(out, 20, 86, 20, 2, body);
    p.Text(name, 30, 40, 2, kBlack);
}

void MathSign(Painter& p, int sign) {
    // The signs are placed from the picture's own size, so they stay centred if the table's size
    // changes. For 80 x 85 the centre is (40, 42.5), and the minus bar covers rows 34 to 49.
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    switch (sign) {
    case 0: // plus
        p.Rect(static_cast<int>(cx - 8), 10, static_cast<int>(cx + 8), p.Height() - 10, kGreen);
        p.Rect(10, static_cast<int>(cy - 8), p.Width() - 10, static_cast<int>(cy + 8), kGreen);
        break;
    case 1: // minus
        p.Rect(10, static_cast<int>(cy - 8), p.Width() - 10, static_cast<int>(cy + 8), kCyan);
        break;
    case 2: // times
        p.Line(16, 16, p.Width() - 16, p.Height() - 16, 14, kMagenta);
        p.Line(p.Width() - 16, 16, 16, p.Height() - 16, 14, kMagenta);
        break;
    default: // division
        p.Rect(10, static_cast<int>(cy - 6), p.Width() - 10, static_cast<int>(cy + 6), kYellow);
        p.Disc(cx, cy - 22, 8, kYellow);
        p.Disc(cx, cy + 22, 8, kYellow);
        break;
    }
}

void RegisterSymbols() {
    Register(IDB_PLC_EMPTY, 75, 62, kWhite, [](Painter& p) { NoEntry(p, 37, 31, 28, kRed); });
    Register(IDB_PLC_LIGHT_GROUP, 75, 81, kWhite, [](Painter& p) {
        Bulb(p, 22, 30, 16, kYellow);
        Bulb(p, 53, 30, 16, kYellow);
        p.Centred("LG", 68, 2, kNavy);
    });
    // The three flags follow the order of Gate's parameters. An inverted gate uses the same body
    // as its plain partner and differs by the ring and the name.
    const struct {
        int id;
        std::string_view name;
        bool orShape, inverted, oneInput;
    } gates[] = {
        {IDB_PLC_AND, "AND", false, false, false},  {IDB_PLC_NAND, "NAND", false, true, false},
        {IDB_PLC_OR, "OR", true, false, false},     {IDB_PLC_NOR, "NOR", true, true, false},
        {IDB_PLC_XOR, "XOR", true, false, false},   {IDB_PLC_NXOR, "NXOR", true, true, false},
        {IDB_PLC_INVERT, "NOT", false, true, true},
    };
    for (const auto& g : gates)
        Register(g.id, 90, 50, kWhite,
                 [&g](Painter& p) { Gate(p, g.name, g.orShape, g.inverted, g.oneInput); });
    const struct {
        int id;
        int sign;
    } math[] = {{IDB_PLC_ADD, 0}, {IDB_PLC_SUBTRACT, 1}, {IDB_PLC_MULTIPLY, 2}, {IDB_PLC_DIVIDE, 3}};
    for (const auto& m : math)
        Register(m.id, 80, 85, kWhite, [&m](Painter& p) { MathSign(p, m.sign); });
    const struct {
        int id;
        int width, height;
        std::string_view word;
    } buttons[] = {
        {IDB_PLC_GREATER, 75, 50, ">"},   {IDB_PLC_GREATER_EQUAL, 75, 50, ">="},
        {IDB_PLC_LESS, 75, 50, "<"},      {IDB_PLC_LESS_EQUAL, 75, 50, "<="},
        {IDB_PLC_EQUAL, 78, 50, "=="},    {IDB_PLC_NOT_EQUAL, 78, 57, "!="},
        {IDB_PLC_MINIMUM, 75, 50, "MIN"}, {IDB_PLC_MAXIMUM, 75, 50, "MAX"},
        {IDB_PLC_AVERAGE, 75, 50, "AVG"},
    };
    for (const auto& b : buttons)
        Register(b.id, b.width, b.height, kWhite, [&b](Painter& p) {
            // The length of the word picks the colour: the three-letter functions become blue, the
            // comparison signs of one or two characters yellow. A new entry with three characters
            // would turn blue as well.
            ButtonFace(p, b.word.size() == 3 ? kSky : kYellow);
            // Letters at scale 3 are 15 high, so 7 above the middle centres them: a height of 50
            // gives rows 18 to 32.
            p.Centred(b.word, p.Height() / 2 - 7, 3, kNavy);
        });
    Register(IDB_PLC_TIMER, 62, 79, kWhite, [](Painter& p) {
        p.Rect(26, 2, 36, 10, kGray);
        p.Disc(31, 44, 28, kLightGray);
        p.Ring(31, 44, 28, 3, kNavy);
        p.Line(31, 44, 31, 24, 3, kRed);
        p.Line(31, 44, 44, 50, 2, kBlack);
    });
    Register(IDB_PLC_JUMP, 139, 124, kWhite, [](Painter& p) {
        p.Triangle(0, 40, 0, 124, 70, 124, kSky); // the ramp
        p.Line(20, 20, 118, 60, 3, kBlue);        // the skis
        p.Disc(70, 22, 8, kOrange);               // the jumper's head
        p.Line(66, 30, 88, 48, 6, kRed);          // the body
        p.Arc(70, 124, 60, 2, 20, 160, kGray);    // the flight
    });
    // The green background is the sign itself. The word ends at 8 + 45 = 53, which leaves room for
    // the arrow from 60 on.
    Register(IDB_PLC_OUT_ASSIGN, 95, 50, kGreen, [](Painter& p) {
        p.Text("EXIT", 8, 17, 3, kWhite);
        ArrowRight(p, 60, 92, 25, 4, kWhite);
    });
    Register(IDB_PLC_PROP_CONTROL, 140, 110, kWhite, [](Painter& p) {
        p.Line(10, 100, 135, 100, 2, kBlack);
        p.Line(10, 100, 10, 5, 2, kBlack);
        p.Line(10, 40, 135, 40, 1, kGray);
        for (int x = 12; x < 134; ++x) {
            // The curve is a damped swing towards the gray line at y 40. At x 12, t is 0 and y is
            // 100, on the axis; at x 37, t is 1 and y about 61. One dot per column overlaps its
            // neighbours, so the curve has no holes.
            const double t = (x - 12) / 25.0;
            p.Disc(x, 100 - 60 * (1 - std::exp(-t)) - 12 * std::exp(-t) * std::sin(3 * t), 1.5, kRed);
        }
    });
    Register(IDB_PLC_TOTALIZER, 90, 55, kBlack, [](Painter& p) {
        for (int i = 0; i < 5; ++i) {
            p.Rect(5 + 17 * i, 10, 19 + 17 * i, 45, RGB(40, 40, 40));
            // Each window shows one character cut from the string. The windows are 17 apart and 14
            // wide, so the fifth ends at 87 within the width of 90.
            p.Text(std::string_view("01234").substr(static_cast<std::size_t>(i), 1), 7 + 17 * i, 17, 3,
                   kGreen);
        }
    });
    Register(IDB_PLC_ALTER_PARALL, 95, 71, kWhite, [](Painter& p) {
        for (int i = 0; i < 3; ++i) {
            p.Disc(16 + 31 * i, 40, 13, i == 1 ? kGreen : kBlue);
            p.Rect(10 + 31 * i, 53, 22 + 31 * i, 66, kGray);
        }
        p.Line(0, 14, 95, 14, 3, kNavy);
    });
    Register(IDB_PLC_HOUR_METER, 135, 92, kWhite, [](Painter& p) {
        p.Rect(5, 20, 130, 70, kBlack);
        p.Text("00123.4", 12, 32, 4, kYellow);
        p.Text("HOURS", 45, 76, 2, kNavy);
    });
    Register(IDB_PLC_SECTION_LABEL, 109, 82, kWhite, [](Painter& p) {
        p.Frame(4, 4, 105, 78, 2, kNavy);
        // With steps of 5, every third x is divisible by 3 (12, 27, 42 and so on) and gets a bar 3
        // wide; the others get 1, which gives the look of a bar code.
        for (int x = 12; x < 98; x += 5)
            p.Rect(x, 14, x + (x % 3 == 0 ? 3 : 1), 58, kBlack);
        p.Text("LABEL", 34, 64, 2, kNavy);
    });
    Register(IDB_PLC_SUB_CALL, 150, 155, kWhite, [](Painter& p) {
        p.Rect(10, 10, 60, 145, kSky);
        p.Text("MAIN", 17, 16, 2, kNavy);
        p.Rect(90, 40, 140, 110, RGB(255, 230, 170));
        p.Text("SUB", 103, 46, 2, kBrown);
        // The upper arrow goes into the smaller block and the lower one comes back, so the pair
        // shows the call and its return.
        ArrowRight(p, 60, 90, 50, 3, kBlue);
        ArrowLeft(p, 60, 90, 100, 3, kGreen);
    });
    Register(IDB_PLC_AHU_STAGE, 121, 98, kWhite, [](Painter& p) {
        p.Rect(5, 25, 116, 75, kLightGray);
        p.Frame(5, 25, 116, 75, 2, kNavy);
        p.Disc(35, 50, 18, kWhite);
        // Four arcs of 45 degrees with equal gaps make the blades of a fan inside the white disc.
        for (int a = 0; a < 360; a += 90)
            p.Arc(35, 50, 10, 6, a, a + 45, kBlue);
        p.Line(70, 30, 70, 70, 3, kCyan);
        p.Line(85, 30, 85, 70, 3, kRed);
        ArrowRight(p, 96, 120, 50, 3, kBlue);
    });
    Register(IDB_PLC_HYSTERESIS, 78, 66, kWhite, [](Painter& p) {
        p.Text("A<X<B", 8, 4, 3, kNavy);
        p.Line(10, 58, 40, 58, 2, kRed);
        // The rise at x 40 and the fall at x 30 are separate lines, which shows that switching on
        // and off happens at different values.
        p.Line(40, 58, 40, 30, 2, kRed);
        p.Line(30, 30, 70, 30, 2, kRed);
        p.Line(30, 30, 30, 58, 2, kBlue);
    });
    Register(IDB_PLC_START_STOP, 74, 62, kWhite, [](Painter& p) {
        p.Disc(19, 30, 16, kGreen);
        p.Text("1", 15, 23, 3, kWhite);
        p.Disc(55, 30, 16, kRed);
        p.Text("0", 51, 23, 3, kWhite);
    });
    for (const bool inverted : {false, true})
        Register(inverted ? IDB_PLC_AND_NOR : IDB_PLC_AND_OR, 108, 50, kWhite, [inverted](Painter& p) {
            for (int g = 0; g < 2; ++g) {
                // The two input bodies start at rows 3 and 27, and their lines from rows 13 and 37
                // both run to (56, 25), the middle of the last body.
                const int top = 3 + 24 * g;
                p.Rect(10, top, 22, top + 20, kSky);
                p.Disc(22, top + 10, 10, kSky);
                p.Line(32, top + 10, 56, 25, 2, kNavy);
            }
            p.Disc(66, 25, 14, kSky);
            // As in Gate, white over blue hollows out the back, which needs the white background
            // and this order.
            p.Disc(54, 25, 10, kWhite);
            if (inverted) p.Ring(84, 25, 3, 2, kNavy);
            // Without the ring the line starts where the body ends, 66 + 14 = 80. With it the line
            // starts at the ring's outer edge, 84 + 3 + 1 = 88.
            p.Line(inverted ? 88 : 80, 25, 100, 25, 2, kNavy);
            p.Text("R", 101, 22, 1, kBlack);
        });
    Register(IDB_PLC_PID, 152, 108, kWhite, [](Painter& p) {
        p.Disc(20, 54, 10, kLightGray);
        p.Ring(20, 54, 10, 2, kNavy);
        const char* boxes[] = {"P", "I", "D"};
        for (int i = 0; i < 3; ++i) {
            p.Frame(50, 10 + 32 * i, 90, 36 + 32 * i, 2, kNavy);
            p.Text(boxes[i], 67, 16 + 32 * i, 3, kRed);
            // Row 23 + 32 * i is the middle of each box, which spans 10 to 36 plus the same step.
            // The lines fan out from the left disc and come together again at the right one.
            p.Line(30, 54, 50, 23 + 32 * i, 2, kGray);
            p.Line(90, 23 + 32 * i, 112, 54, 2, kGray);
        }
        p.Disc(118, 54, 8, kLightGray);
        ArrowRight(p, 126, 150, 54, 3, kBlue);
    });
    Register(IDB_PLC_PROP_STAGER, 97, 73, kWhite, [](Painter& p) {
        p.Frame(36, 2, 62, 18, 2, kNavy);
        for (int i = 0; i < 3; ++i) {
            p.Line(49, 18, 14 + 34 * i, 30, 2, kGray);
            p.Frame(2 + 34 * i, 30, 26 + 34 * i, 46, 2, kBlue);
            p.Frame(6 + 34 * i, 54, 22 + 34 * i, 68, 2, kGreen);
            p.Line(14 + 34 * i, 46, 14 + 34 * i, 54, 2, kGray);
        }
    });
    Register(IDB_PLC_LEADER_CALC, 95, 71, kWhite, [](Painter& p) {
        for (int i = 0; i < 4; ++i)
            p.Disc(14 + 22 * i, 48, 9, i == 0 ? kOrange : kGray);
        p.Triangle(6, 30, 14, 18, 22, 30, kOrange);
        p.Text("LEAD", 28, 10, 2, kNavy);
    });
    Register(IDB_PLC_LIMITS, 101, 142, kWhite, [](Painter& p) {
        // The stem at x 48 touches both arcs: 62 - 14 for the upper half circle and 34 + 14 for
        // the lower one. Together they form an integral sign, with its limits lettered beside it.
        p.Arc(62, 26, 14, 5, 0, 180, kNavy);
        p.Line(48, 26, 48, 116, 5, kNavy);
        p.Arc(34, 116, 14, 5, 180, 360, kNavy);
        p.Text("B", 72, 6, 3, kRed);
        p.Text("A", 10, 124, 3, kRed);
    });
    Register(IDB_PLC_STAGGERED_START, 95, 71, kWhite, [](Painter& p) {
        for (int i = 0; i < 4; ++i)
            p.Rect(6 + 22 * i, 60 - 14 * i, 28 + 22 * i, 66, i % 2 ? kBlue : kSky);
    });
    Register(IDB_PLC_MULTI_TRANSFER, 200, 100, kWhite, [](Painter& p) {
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? 10 : 130;
            p.Rect(x, 30, x + 60, 80, kYellow);
            p.Rect(x, 22, x + 24, 30, kYellow);
            p.Frame(x, 30, x + 60, 80, 2, kBrown);
        }
        for (int i = 0; i < 3; ++i)
            ArrowRight(p, 76, 126, 38 + 16 * i, 3, kBlue);
    });
    Register(IDB_CHOOSER_SINGLE_DOUBLE, 200, 100, kWhite, [](Painter& p) {
        // one source to one output, twice
        for (int row = 0; row < 2; ++row) {
            const int y = 14 + 44 * row;
            p.Rect(10, y, 60, y + 28, kSky);
            p.Frame(10, y, 60, y + 28, 2, kNavy);
            p.Rect(140, y, 190, y + 28, kGreen);
            p.Frame(140, y, 190, y + 28, 2, kNavy);
            ArrowRight(p, 66, 134, y + 14, 4, row == 0 ? kBlue : kGray);
        }
    });
    Register(IDB_PLC_ONLINE_RMT, 90, 73, kWhite, [](Painter& p) {
        p.Disc(30, 40, 18, kSky);
        p.Disc(52, 32, 22, kSky);
        p.Disc(70, 44, 14, kSky);
        // The box fills the space between the three discs and gives the cloud its flat base; the
        // cross comes last to lie over it.
        p.Rect(24, 44, 76, 58, kSky);
        p.Line(36, 22, 64, 56, 5, kRed);
        p.Line(64, 22, 36, 56, 5, kRed);
    });
    Register(IDB_PLC_COMMENT, 101, 142, kWhite, [](Painter& p) {
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 6; ++col)
                p.Rect(4 + 16 * col, 4 + 15 * row, 17 + 16 * col, 16 + 15 * row,
                       (row + col) % 3 ? kGreen : RGB(150, 220, 150));
    });
    Register(IDB_PLC_SPECIAL, 113, 113, kWhite, [](Painter& p) {
        p.Disc(56, 56, 52, kOrange);
        p.Ring(56, 56, 52, 3, kBrown);
        p.Centred("SPECIAL", 50, 2, kWhite);
    });
    Register(IDB_PLC_END, 150, 100, kWhite, [](Painter& p) {
        p.Rect(10, 60, 20, 98, kGray);
        p.Rect(130, 60, 140, 98, kGray);
        // Six fields of 24 fill 5 to 149 exactly, matching the frame drawn over them.
        for (int i = 0; i < 6; ++i)
            p.Rect(5 + 24 * i, 36, 29 + 24 * i, 58, i % 2 ? kWhite : kRed);
        p.Frame(5, 36, 149, 58, 2, kBlack);
        p.Centred("END", 8, 4, kRed);
    });
    Register(IDB_PLC_ATOM, 62, 58, kWhite, [](Painter& p) {
        p.Disc(31, 29, 5, kRed);
        p.Ring(31, 29, 24, 2, kBlue);
        p.Arc(31, 29, 14, 2, 0, 360, kGreen);
        p.Line(10, 12, 52, 46, 2, kCyan);
        p.Line(10, 46, 52, 12, 2, kMagenta);
    });
}

// --- state marks, padlocks and badges ---

void RegisterMarks() {
    Register(IDB_PLC_POWER_ON, 31, 31, kWhite, [](Painter& p) { PowerSymbol(p, 15, 17, 10, kGreen); });
    Register(IDB_PLC_POWER_OFF, 32, 32, kWhite, [](Painter& p) { PowerSymbol(p, 16, 17, 10, kRed); });
    Register(IDB_PLC_NOT_ENABLED, 32, 32, kWhite, [](Painter& p) { NoEntry(p, 16, 16, 14, kYellow); });
    Register(IDB_PLC_CONTROL_ON, 73, 31, kWhite, [](Painter& p) {
        PowerSymbol(p, 15, 17, 10, kGreen);
        p.Rect(32, 8, 70, 24, kYellow);
        p.Text("=1", 42, 11, 2, kBlack);
    });
    Register(IDB_PLC_CONTROL_OFF, 66, 32, kWhite, [](Painter& p) {
        PowerSymbol(p, 15, 17, 10, kRed);
        p.Rect(32, 8, 64, 24, kYellow);
        p.Text("=0", 39, 11, 2, kBlack);
    });
    Register(IDB_PLC_DIV_ZERO, 81, 33, kWhite, [](Painter& p) {
        p.Triangle(16, 2, 2, 31, 30, 31, kYellow);
        p.Text("!", 13, 13, 2, kBlack);
        p.Text("X/0", 36, 10, 3, kRed);
    });
    Register(IDB_PLC_INFINITY, 81, 48, kWhite, [](Painter& p) {
        // The rings reach 16.5 from centres only 29 apart, so they overlap in the middle and read
        // as one sign.
        p.Ring(26, 24, 14, 5, kNavy);
        p.Ring(55, 24, 14, 5, kNavy);
    });
    // The worded padlocks are the operator panel's own pictures.
    for (const auto& [id, source] :
         {std::pair{IDB_PLC_PADLOCK_COMM, static_cast<int>(IDB_PADLOCK_COMM_WORD)},
          std::pair{IDB_PLC_PADLOCK_LOCAL, static_cast<int>(IDB_PADLOCK_LOCAL_WORD)}})
        if (const auto picture = FindBitmap(source)) RegisterBitmap(id, *picture);
    const struct {
        int id;
        std::string_view digit;
        COLORREF colour;
    } badges[] = {
        {IDB_PLC_BADGE_1, "1", kBlue},  {IDB_PLC_BADGE_2, "2", kBlue},  {IDB_PLC_BADGE_3, "3", kBlue},
        {IDB_GTW_BADGE_1, "1", kBrown}, {IDB_GTW_BADGE_2, "2", kBrown},
    };
    for (const auto& b : badges)
        Register(b.id, 32, 32, kWhite, [&b](Painter& p) {
            p.Disc(16, 16, 15, b.colour);
            // The colour also selects the letter: brown badges get G and all others P. Changing a
            // badge's colour in the table can therefore change its text.
            p.Text(b.colour == kBrown ? "G" : "P", 5, 9, 2, kWhite);
            p.Text(b.digit, 17, 9, 3, kYellow);
        });
}

// --- button icons ---

void RegisterIcons() {
    // The shapes keep to the top: a button's face is seldom as high as the icon.
    Register(IDB_ICON_TEMPLATES, 60, 43, kFace, [](Painter& p) {
        p.Disc(11, 10, 8, kRed);
        p.Rect(23, 2, 39, 18, kBlue);
        p.Triangle(43, 18, 57, 18, 50, 2, kGreen);
    });
    // These icons share one small size and the gray background. Text at scale 2 has room for four
    // letters, which take 30 of the 33 columns.
    const auto icon = [](int id, const Paint& paint) { Register(id, 33, 17, kFace, paint); };
    icon(IDB_ICON_LOGIC, [](Painter& p) {
        p.Line(0, 8, 33, 8, 1.5, kNavy);
        p.Rect(6, 3, 8, 14, kNavy);
        p.Rect(12, 3, 14, 14, kNavy);
        p.Ring(25, 8, 5, 1.5, kGreen);
    });
    icon(IDB_ICON_MATH, [](Painter& p) { p.Text("+-X/", 1, 6, 2, kNavy); });
    icon(IDB_ICON_COMPARE, [](Painter& p) { p.Text(">=<=", 1, 6, 2, kNavy); });
    icon(IDB_ICON_JUMP, [](Painter& p) {
        p.Arc(16, 16, 12, 2, 0, 180, kBlue);
        p.Triangle(24, 12, 32, 12, 28, 17, kBlue);
    });
    icon(IDB_ICON_CALL, [](Painter& p) {
        ArrowRight(p, 2, 31, 5, 1.5, kBlue);
        ArrowLeft(p, 2, 31, 12, 1.5, kGreen);
    });
    icon(IDB_ICON_TOTAL, [](Painter& p) {
        p.Line(9, 2, 23, 2, 2, kNavy);
        p.Line(9, 2, 17, 8, 2, kNavy);
        p.Line(17, 8, 9, 14, 2, kNavy);
        p.Line(9, 14, 23, 14, 2, kNavy);
    });
    icon(IDB_ICON_LIGHT_GROUP, [](Painter& p) {
        Bulb(p, 10, 7, 5, kYellow);
        Bulb(p, 23, 7, 5, kYellow);
    });
    icon(IDB_ICON_TIMER, [](Painter& p) {
        p.Disc(16, 9, 7, kWhite);
        p.Ring(16, 9, 7, 1.5, kNavy);
        p.Line(16, 9, 16, 4, 1.5, kRed);
    });
    icon(IDB_ICON_OUTPUT, [](Painter& p) {
        PowerSymbol(p, 9, 9, 5, kGreen);
        ArrowRight(p, 16, 32, 9, 2, kGreen);
    });
    icon(IDB_ICON_PROP, [](Painter& p) {
        p.Text("PID", 1, 2, 2, kNavy);
        p.Arc(28, 14, 5, 1.5, 0, 180, kRed);
    });
    icon(IDB_ICON_ALTER, [](Painter& p) {
        ArrowRight(p, 2, 31, 5, 1.5, kBlue);
        ArrowLeft(p, 2, 31, 12, 1.5, kBlue);
    });
    icon(IDB_ICON_AHU, [](Painter& p) {
        // Three lines through the centre at 0, 60 and 120 degrees give six spokes. A full turn
        // would only paint the same lines twice.
        for (int a = 0; a < 180; a += 60) {
            const double r = 7, rad = a * 3.14159265 / 180;
            p.Line(16 - r * std::cos(rad), 8 - r * std::sin(rad), 16 + r * std::cos(rad),
                   8 + r * std::sin(rad), 1.5, kCyan);
        }
    });
    icon(IDB_ICON_HOUR, [](Painter& p) {
        // The triangles meet with their tips at (16, 8), which makes an hourglass.
        p.Triangle(10, 1, 22, 1, 16, 8, kBrown);
        p.Triangle(10, 16, 22, 16, 16, 8, kYellow);
    });
    icon(IDB_ICON_LABEL, [](Painter& p) {
        p.Triangle(2, 8, 9, 2, 9, 14, kOrange);
        p.Rect(9, 2, 30, 14, kOrange);
        p.Disc(8, 8, 1.5, kWhite);
    });
    icon(IDB_ICON_SPECIAL, [](Painter& p) {
        p.Disc(16, 8, 8, kBrown);
        const COLORREF dots[] = {kRed, kGreen, kBlue, kYellow};
        for (int i = 0; i < 4; ++i)
            p.Disc(11 + 3.5 * i, 6 + (i % 2) * 4, 1.6, dots[i]);
    });
    icon(IDB_ICON_END, [](Painter& p) {
        p.Rect(3, 2, 30, 15, kRed);
        p.Text("END", 5, 4, 2, kWhite);
    });
    icon(IDB_ICON_DISABLE, [](Painter& p) {
        p.Ring(16, 8, 6, 2, kRed);
        p.Line(12, 4, 20, 12, 2, kRed);
    });
    icon(IDB_ICON_ENABLE, [](Painter& p) {
        p.Line(9, 9, 14, 14, 2.5, kGreen);
        p.Line(14, 14, 24, 2, 2.5, kGreen);
    });
    icon(IDB_ICON_CLEAR, [](Painter& p) {
        p.Line(10, 2, 22, 14, 2.5, kRed);
        p.Line(22, 2, 10, 14, 2.5, kRed);
    });
    icon(IDB_ICON_COPY, [](Painter& p) {
        p.Rect(6, 1, 18, 12, kWhite);
        p.Frame(6, 1, 18, 12, 1, kNavy);
        // The second sheet is filled before its frame is drawn, so it hides the corner of the
        // first and appears to lie on top.
        p.Rect(14, 5, 26, 16, kWhite);
        p.Frame(14, 5, 26, 16, 1, kNavy);
    });
    icon(IDB_ICON_MOVE, [](Painter& p) {
        ArrowRight(p, 16, 30, 8, 1.5, kNavy);
        ArrowLeft(p, 3, 17, 8, 1.5, kNavy);
        ArrowUp(p, 16, 8, 0, 1.5, kNavy);
        // The downward arrow is put together by hand, since the motifs above cover only right,
        // left and up. Its tip at 17 reaches the bottom edge of the icon.
        p.Line(16, 8, 16, 15, 1.5, kNavy);
        p.Triangle(13, 13, 19, 13, 16, 17, kNavy);
    });
    icon(IDB_ICON_CLEAR_BLOCKS, [](Painter& p) {
        for (int x : {4, 18}) {
            p.Line(x, 2, x + 10, 14, 2, kRed);
            p.Line(x + 10, 2, x, 14, 2, kRed);
        }
    });
    const auto navigation = [](int id, const Paint& paint) { Register(id, 30, 14, kFace, paint); };
    navigation(IDB_ICON_LEFT, [](Painter& p) { ArrowLeft(p, 2, 28, 7, 2, kNavy); });
    navigation(IDB_ICON_RIGHT, [](Painter& p) { ArrowRight(p, 2, 28, 7, 2, kNavy); });
    navigation(IDB_ICON_FROM_START, [](Painter& p) {
        p.Text("1", 1, 2, 2, kRed);
        // The arrow starts at 10 instead of 2 to leave room for the digit, which takes columns 1
        // to 6.
        ArrowRight(p, 10, 28, 7, 2, kNavy);
    });
}

} // namespace

// The operator panel's worded padlocks must be in the registry before this call, because
// RegisterMarks copies them. If one is not found, its id here is skipped without any message. The
// four groups do not depend on each other's order.
void RegisterPlcPictures() {
    RegisterCells();
    RegisterSymbols();
    RegisterMarks();
    RegisterIcons();
}
