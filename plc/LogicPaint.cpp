// The scene of one drawing pass of the PLC editor's block picture: the frame
// common to every block (symbol, header, warning, badge, button icons), the
// cell painter and the value panel; the families draw their rungs and panels
// through their rows' scene columns. Pure: the caller reads the device first
// and draws the scene afterwards.

#include "plc/LogicPaint.h"

#include "plc/BlockPainter.h"
#include "plc/InstructionBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "device/DrawnPanels.h"
#include "device/OperandKinds.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"

namespace {

// Turns a block view into text, picture and rectangle steps plus a list of button icons, and
// replays the steps through a device context. Build runs the parts in a fixed order, since later
// steps are drawn over earlier ones, and leaves the middle of the picture to the scene function of
// the shown type, which can call the cell, row and panel painters. The parts share the painter's
// current font and colours. Blink and badge state moves on with the passes, so two passes over the
// same view can differ. The view's resultValue is working space during a pass and is put back at
// its end.
constexpr int kIdleReadsWarning = 3; // live reads without PLC activity before the warning
constexpr int kBadgeStep = 20;
constexpr int kBadgeLastX = 580;
constexpr int kBadgeRestartX = 10;
constexpr float kFirmwareActivity = 1.14f;

// --- texts ---

const Texts6 kOnLineDual = {W("En línea + Núcleo 2 activo"), "On line  + Core 2 active",
                            "En ligne + Noyau 2 actif",      "On Line  + Kern 2 aktiv",
                            "En linea + Nucleo 2 attivo",    "On Line  + Kern 2 actief"};
const Texts6 kOnLine = {W("En línea"), "On line", "En ligne", "On Line", "En linea", "On Line"};
// The first half of a sentence that kNotRunSecond completes on the line below it, so the wording
// of a language has to be changed in both tables together.
const Texts6 kNotRunFirst = {
    W(" Instrucción no ejecutada, revisar operandos incorrectos y/o "),
    " Instruction does not run, by incorrect operands    ",
    W(" Instruction ne fonctionne pas, soit opérandes incorrectes    "),
    " Anweisung funktioniert nicht, werden falsche Operanden   ",
    " Istruzione non funziona, sia operandi non corretti e/o  ",
    " Instructie werkt niet, onjuist operanden en/of  ",
};
const Texts6 kNotRunSecond = {
    W(" puntos remotos ó inalámbricos que estén fuera de línea.      "),
    " and/or remote or wireless points that are offline.  ",
    W(" et/ou des points à distance ou sans fil qui sont hors ligne. "),
    " und/oder Remote-Wireless oder Punkten, die offline sind. ",
    " remoti a distanza o senza fili che non sono in linea.   ",
    " externe draadloze of punten die offline zijn.   ",
};
// The icons of the buttons, in the order they are drawn.
struct IconRow {
    int button;
    int icon;
};
constexpr IconRow kButtonIcons[] = {
    {IDC_LOGIC_TEMPLATES, IDB_ICON_TEMPLATES},
    {IDC_LOGIC_SHORT_LOGIC, IDB_ICON_LOGIC},
    {IDC_LOGIC_SHORT_MATH, IDB_ICON_MATH},
    {IDC_LOGIC_SHORT_COMPARE, IDB_ICON_COMPARE},
    {IDC_LOGIC_SHORT_JUMP, IDB_ICON_JUMP},
    {IDC_LOGIC_SHORT_CALL, IDB_ICON_CALL},
    {IDC_LOGIC_SHORT_TOTAL, IDB_ICON_TOTAL},
    {IDC_LOGIC_SHORT_LIGHT_GROUP, IDB_ICON_LIGHT_GROUP},
    {IDC_LOGIC_SHORT_TIMER, IDB_ICON_TIMER},
    {IDC_LOGIC_SHORT_OUTPUT, IDB_ICON_OUTPUT},
    {IDC_LOGIC_SHORT_PROP, IDB_ICON_PROP},
    {IDC_LOGIC_SHORT_ALTER, IDB_ICON_ALTER},
    {IDC_LOGIC_SHORT_AHU, IDB_ICON_AHU},
    {IDC_LOGIC_SHORT_HOUR, IDB_ICON_HOUR},
    {IDC_LOGIC_SHORT_LABEL, IDB_ICON_LABEL},
    {IDC_LOGIC_SHORT_SPECIAL, IDB_ICON_SPECIAL},
    {IDC_LOGIC_SHORT_END, IDB_ICON_END},
    {IDC_LOGIC_SHORT_DISABLE, IDB_ICON_DISABLE},
    {IDC_LOGIC_SHORT_ENABLE, IDB_ICON_ENABLE},
    {IDC_LOGIC_SHORT_CLEAR, IDB_ICON_CLEAR},
    {IDC_LOGIC_SHORT_COPY, IDB_ICON_COPY},
    {IDC_LOGIC_SHORT_MOVE, IDB_ICON_MOVE},
    {IDC_LOGIC_SHORT_CLEAR_BLOCKS, IDB_ICON_CLEAR_BLOCKS},
};
constexpr IconRow kNavigationIcons[] = {
    {IDC_LOGIC_SEARCH_BACKWARD, IDB_ICON_LEFT},
    {IDC_LOGIC_SEARCH_FROM_START, IDB_ICON_FROM_START},
    {IDC_LOGIC_SEARCH_FORWARD, IDB_ICON_RIGHT},
};

// Checked: a value that is not a number gives 0, never undefined behaviour.
int TruncateDouble(double value) {
    // Infinity leaves here too and gives 0, not the nearest bound.
    if (!std::isfinite(value)) return 0;
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined; 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

} // namespace

// Good for one call per painter, because the finished scene is moved out. The signed result is
// kept in `remembered` before any part runs, as BarGraph overwrites view.resultValue with the
// bounded magnitude.
BlockScene BlockPainter::Build() {
    shown = view.shownType;
    remembered = view.resultValue;
    Picture(SymbolPicture(shown), 3, 20, 150);
    Header();
    Gateway();
    Dispatch();
    ExecutionWarning();
    Badge();
    Icons();
    // Without this the caller's view would keep BarGraph's magnitude, and a result of -50 would
    // enter the next pass as 50.
    view.resultValue = remembered;
    return std::move(scene);
}

void BlockPainter::Header() {
    Font(PaintFont::Heading);
    if (ctx.onLine) {
        COLORREF background = kPaintWhite;
        // Yellow marks a pass whose last live read showed no change of the PLC activity byte.
        // Older firmware is left out because the refresh takes that byte only from this version
        // on.
        if (ctx.firmwareVersion >= kFirmwareActivity && ctx.plcActivityChanged != 1)
            background = kPaintYellow;
        ++g_blinkCounter;
        // Bit 1 changes every second pass: counts 2 and 3 give the blink green, 4 and 5 the plain
        // green. The byte's wrap from 255 to 0 falls on a regular change, so the rhythm holds.
        Colors((g_blinkCounter & 2) ? kPaintBlinkGreen : kPaintGreen, background);
        // The dual-core caption is longer and therefore starts further left, at 375 instead of
        // 500.
        if (ctx.dualCoreActive == 1)
            Out(375, 2, Tr6(kOnLineDual, ctx.language));
        else
            Out(500, 2, Tr6(kOnLine, ctx.language));
        return;
    }
    // A toggle and not a counter, so the colours swap on every off-line pass, twice as fast as the
    // on-line blink.
    if (g_offLineBlink) {
        Colors(kPaintWhite, kPaintRed);
        g_offLineBlink = 0;
    } else {
        Colors(kPaintRed, kPaintWhite);
        g_offLineBlink = 1;
    }
    if (ctx.language == 0)
        Out(475, 2, W("Fuera de línea"));
    else
        Out(500, 2, ctx.language == 2 ? "Hors ligne" : "Off line");
}

void BlockPainter::Gateway() {
    // Set ahead of the early return, so the type's scene starts in the System font with or without
    // a gateway database.
    Font(PaintFont::System);
    if (!ctx.gtw7Database) return;
    Colors(kPaintCyan, kPaintBlack);
    Out(400, 2, "[GTW7 scope]");
}

void BlockPainter::Dispatch() {
    // A type without a scene function adds no steps here; the frame around it is still drawn.
    if (const auto draw = BehaviourOf(shown).scene) draw(*this);
}

// Shown once three idle reads have been counted. The type's own warning goes first and replaces
// the general two lines; when it returns no text, the general lines are drawn. The behaviour is
// looked up by the block's own type, not by the shown type that Dispatch uses.
void BlockPainter::ExecutionWarning() {
    if (view.plcIdleReads < kIdleReadsWarning) return;
    // Each warned pass raises the count past the threshold. The next idle live read brings it back
    // to three, and a read with PLC activity sets it to zero.
    ++view.plcIdleReads;
    Font(PaintFont::Heading);
    Colors(kPaintWhite, kPaintRed);
    if (const auto warning = BehaviourOf(b.type).sceneWarning)
        if (const std::optional<std::string> text = warning(b)) {
            // Replaces only the background chosen above; the text stays white.
            backColor = kPaintMaroon;
            Out(15, 275, *text);
            return;
        }
    Out(15, 275, Tr6(kNotRunFirst, ctx.language));
    Out(15, 288, Tr6(kNotRunSecond, ctx.language));
}

// Moves the badge one step per pass. From the initial 20 the first sweep runs 40, 60 and so on to
// 580; 600 is past the limit and restarts at 10, so later sweeps run 10, 30 and so on to 570.
void BlockPainter::Badge() {
    g_badgeX += kBadgeStep;
    if (g_badgeX > kBadgeLastX) g_badgeX = kBadgeRestartX;
    int badge = ctx.gtw7Database ? IDB_GTW_BADGE_1 : IDB_PLC_BADGE_1;
    // PLC 2 has one badge for both database modes, while PLC 1 and the default choose theirs by
    // the gateway flag.
    if (ctx.activePlc == 2)
        badge = IDB_PLC_BADGE_3;
    else if (ctx.activePlc == 1)
        badge = ctx.gtw7Database ? IDB_GTW_BADGE_2 : IDB_PLC_BADGE_2;
    Picture(badge, g_badgeX, 309, 100);
}

// Icons go into their own list and not into the steps, because they belong on the buttons'
// surfaces; DrawBlockScene never sees them. The two tables are separate because their icons sit at
// different offsets within the button.
void BlockPainter::Icons() {
    for (const IconRow& row : kButtonIcons)
        scene.icons.push_back(ButtonIcon{row.button, row.icon, 2, 2});
    for (const IconRow& row : kNavigationIcons)
        scene.icons.push_back(ButtonIcon{row.button, row.icon, 8, 4});
}

// --- the cell painter ---

std::string BlockPainter::CellKindName(int kindByte) const {
    return std::string(DrawingKindName(OperandKind(kindByte), ctx.language));
}

// Finds the point name and the operand text of one cell. Both strings are left untouched for an
// unused operand or an unlisted cell, so the caller has to pass them in empty.
void BlockPainter::CellTexts(int cell, std::string& name, std::string& text) const {
    const auto operand = [&](int slot) {
        const OperandRef op = Op(slot);
        // indexByte counts from zero and the texts from one: an indexByte of 4 is shown as 5, and
        // the label is looked up under 5 as well.
        text = Format("%s-%d", CellKindName(op.kindByte).c_str(), op.indexByte + 1);
        name = Label(op.kindByte, op.indexByte + 1);
    };
    const int result = b.p9 + 1;
    switch (cell) {
    case 1:
        operand(1);
        return;
    case 2:
        // A zero p3 means that operand 2 is unused; p5 and p7 play the same part for operands 3
        // and 4 below.
        if (b.p3 != 0) operand(2);
        return;
    case 3:
        // In this variant cells 3 and 4 show operands 1 and 2 instead, without a test for use.
        if (labelVariant == 1)
            operand(1);
        else if (b.p5 != 0)
            operand(3);
        return;
    case 4:
        if (labelVariant == 1)
            operand(2);
        else if (b.p7 != 0)
            operand(4);
        return;
    case 5:
        // The order of the tests matters: an operand assigned to the result cell wins over the
        // lighting group, which wins over the plain result bit. In a lighting group a p9 of 40
        // gives result 41 and so the BO point, while 39 gives 40 and still R_BIT-40.
        if (resultCellOperand != 0) {
            operand(resultCellOperand);
        } else if (lightingGroup && result >= 41) {
            name = Label(kObjBO, result);
            text = Format("%s-%d", KindName(kObjBO).c_str(), result);
        } else {
            name = Label(kObjResBit, result);
            text = sixteenBitSet ? "bit[&ADI]" : Format("R_BIT-%d", result);
        }
        return;
    case 8:
        if (labelVariant == 2) {
            name = Label(kObjResBit, result);
            text = Format("R_BIT-%d", result);
        }
        return;
    default:
        return;
    }
}

// Draws one cell at the running position and moves that position on, so a rung is built by calling
// this in drawing order.
void BlockPainter::PaintSymbolCell(int cell, int vertical, int picture) {
    const PaintFont previous = currentFont;
    std::string name, text;
    // A rail carries no operand, so its name and text stay empty.
    if (picture != IDB_CELL_RAIL) CellTexts(cell, name, text);
    if (ctx.showNames == 1) {
        Font(PaintFont::Name);
        Colors(kPaintMagenta, kPaintWhite);
        // Names are broken after nine characters: one of 14 puts 9 on the upper line and 5 on the
        // lower, and one of exactly 9 needs no second line.
        if (name.size() > 9) Out(cellX + 5, cellY - 18, name.substr(9));
        Out(cellX + 5, cellY - 26, name.substr(0, 9));
    }
    Font(PaintFont::Cell);
    Colors(kPaintBlack, kPaintSilver);
    Out(cellX + 5, cellY - 10, text);
    Picture(picture, cellX, cellY, kCellBlock);
    if (vertical == 0)
        cellX += kCellStepX;
    else
        cellY += g_cellStepY;
    // Only the font is put back here, not the colours.
    Font(previous);
}

// --- the rungs ---

// The row colour rule: blue for a used operand with a valid value; silver
// otherwise, on yellow when the operand is used.
void BlockPainter::RowColors(int slot) {
    const int kind = Op(slot).kindByte;
    // The kind is tested as well as the validity, so an unused operand stays silver on white even
    // if its valid flag is set.
    if (Valid(slot) && kind != 0)
        Colors(kPaintBlue, kPaintWhite);
    else
        Colors(kPaintSilver, kind != 0 ? kPaintYellow : kPaintWhite);
}

// --- the panels ---

void PaintRememberedResult(BlockPainter& p) {
    p.Out(200, 205, Format("%5.3f", static_cast<double>(p.remembered)));
}

void PaintResultRegister(BlockPainter& p) {
    // The register number is p9 + 1, so a p9 of 0 reads RES_FLT-1.
    const int result = p.b.p9 + 1;
    p.Out(333, 205, p.ctx.showNames == 1 ? p.Label(kObjResFlt, result) : Format("RES_FLT-%d", result));
}

// Stands in for a panel part that draws nothing: ValuePanel calls resultLine, resultOperand and
// mark without a null test, unlike afterBar.
void PaintNothing(BlockPainter&) {}

// Draws a value panel from its parts, from the bar down to the mark. Each part inherits the font
// and colours left by the one before, so their order is part of the look.
void BlockPainter::ValuePanel(const PanelParts& parts) {
    if (parts.barGraph) BarGraph();
    if (parts.afterBar) parts.afterBar(*this);
    // Bounds the values in the caller's view itself, not in a copy. A NaN passes through
    // std::clamp unchanged.
    for (float& value : view.opValue)
        value = std::clamp(value, -kValueLimit, kValueLimit);
    Font(PaintFont::Large);
    Colors(kPaintBlue, kPaintWhite);
    if (parts.valueRows) {
        for (int slot = 1; slot <= kOperandSlots; ++slot) {
            // Slot 1 is drawn at y 120, slot 2 at 140.
            const int y = 100 + 20 * slot;
            RowColors(slot);
            Out(200, y, Format("%5.3f", static_cast<double>(Value(slot))));
            Out(333, y, OperandText(slot));
        }
        // The last row may have left a yellow background, which the result line would otherwise
        // inherit.
        backColor = kPaintWhite;
        if (parts.rowRule) Rect(150, 200, 350, 203, PaintBrush::Black);
    }
    textColor = kPaintPurple;
    parts.resultLine(*this);
    parts.resultOperand(*this);
    parts.mark(*this);
    Font(PaintFont::System);
}

// Draws the result's magnitude against the smallest decade that holds it, on an axis from x 150 to
// 450. A result of 50 passes the limits 1.01 and 10.1, stops at 101 with scale 100, and ends its
// bar at 50 / 100 * 300 + 151 = 301. A negative result gets a red bar and negative axis labels.
void BlockPainter::BarGraph() {
    float v = std::isnan(view.resultValue) ? 0.0f : view.resultValue; // no bar for a value that is none
    int sign = 1, offset = 0;
    if (v < 0) {
        v = -v;
        sign = -1;
        // Moves the two scale labels left to make room for the minus sign.
        offset = -10;
    }
    v = std::min(v, kValueLimit);
    view.resultValue = v;
    // Each limit lies one percent above its decade, so a value slightly over, such as 10.05, still
    // uses the scale of 10.
    static constexpr float kLimits[] = {1.01f, 10.1f, 101.0f, 1010.0f, 10100.0f, 101000.0f, 1010000.0f};
    double scale = 10000000.0;
    bool found = false;
    double decade = 1.0;
    for (float limit : kLimits) {
        if (v <= limit) {
            scale = decade;
            found = true;
            break;
        }
        decade *= 10.0;
    }
    // Beyond the last limit the scale stays at ten million and the text blinks on the counter that
    // Header raises.
    if (!found && (g_blinkCounter & 2)) {
        Font(PaintFont::Heading);
        Colors(kPaintRed, kPaintYellow);
        Out(470, 40, ">1M");
    }
    // Computed in double: the single-precision product of a value just below a
    // limit would round up to the next unit.
    const int right = TruncateDouble(static_cast<double>(v) / scale * 300.0 + 151.0);
    Rect(150, 20, right, 70, sign > 0 ? PaintBrush::LightGray : PaintBrush::Red);
    Rect(150, 80, 450, 85, PaintBrush::Black);
    for (int x = 150; x <= 450; x += 30)
        Rect(x, 77, x + 2, 88, PaintBrush::Black);
    Font(PaintFont::Heading);
    Colors(kPaintRed, kPaintWhite);
    Out(140, 90, "0");
    // Only the scale of 1 needs a decimal, for its middle label 0.5; the others have whole halves,
    // such as 5 for 10.
    const char* format = scale == 1.0 ? "%1.1f" : "%1.0f";
    Out(288 + offset, 90, Format(format, sign * scale * 0.5));
    Out(429 + offset, 90, Format(format, sign * scale));
    Font(PaintFont::System);
}

BlockScene BuildBlockScene(BlockView& view, const ViewContext& context, const PointLabelLookup& label) {
    return BlockPainter(view, context, label).Build();
}

int SymbolPicture(int type) {
    // A symbol of 0 means that the type has none, and the atom picture takes its place.
    if (const int picture = BehaviourOf(type).symbol) return picture;
    return IDB_PLC_ATOM;
}

float ZoomedOut(float factor) {
    return factor < 1.5f ? factor + 0.03f : factor;
}

float ZoomedIn(float factor) {
    return factor > 0.25f ? factor - 0.03f : factor;
}

std::string ZoomCaption(float factor) {
    // The caption shows the inverse of the factor, so 0.5 reads Zoom=2.00; the factor must not be
    // zero.
    return Format("Zoom=%1.2f", static_cast<double>(1.0f / factor));
}

void DrawBlockScene(CDC& dc, const std::vector<PaintStep>& steps) {
    CFont heading, large, thin, display, cell, name;
    CreatePanelFont(heading, 12, FW_HEAVY, true, "Courier");
    CreatePanelFont(large, 22, FW_HEAVY, true, "Courier");
    CreatePanelFont(thin, 12, FW_THIN, false, "Arial");
    CreatePanelFont(display, 72, FW_HEAVY, true, "Arial Rounded");
    CreatePanelFont(cell, 12, FW_THIN, false, "Arial");
    CreatePanelFont(name, 8, FW_THIN, false, "Arial");
    CBrush red(kPaintRed);
    // Every PaintFont needs a case here; without one, the text would be drawn in the font of the
    // step before.
    const auto select = [&](PaintFont font) {
        switch (font) {
        case PaintFont::Heading:
            dc.SelectObject(&heading);
            return;
        case PaintFont::Large:
            dc.SelectObject(&large);
            return;
        case PaintFont::Thin:
            dc.SelectObject(&thin);
            return;
        case PaintFont::Display:
            dc.SelectObject(&display);
            return;
        case PaintFont::Cell:
            dc.SelectObject(&cell);
            return;
        case PaintFont::Name:
            dc.SelectObject(&name);
            return;
        case PaintFont::System:
            dc.SelectStockObject(SYSTEM_FONT);
            return;
        }
    };
    // Steps are drawn in list order, and each text carries its own font and colours, so none
    // depends on the step before it.
    for (const PaintStep& step : steps) {
        if (const auto* text = std::get_if<PaintText>(&step)) {
            select(text->font);
            DrawText(dc, text->x, text->y, text->text, text->color, text->background);
        } else if (const auto* picture = std::get_if<PaintPicture>(&step)) {
            DrawPicture(dc, picture->id, picture->x, picture->y, picture->width, picture->height);
        } else if (const auto* rect = std::get_if<PaintRect>(&step)) {
            CGdiObject* previous = rect->brush == PaintBrush::Red         ? dc.SelectObject(&red)
                                   : rect->brush == PaintBrush::LightGray ? dc.SelectStockObject(LTGRAY_BRUSH)
                                                                          : dc.SelectStockObject(BLACK_BRUSH);
            dc.Rectangle(rect->left, rect->top, rect->right, rect->bottom);
            // Puts the former brush back after each rectangle, so the local red brush is no longer
            // selected when it is destroyed on return.
            if (previous) dc.SelectObject(previous);
        }
    }
    // The pass's fonts and brush are selected out before they go.
    dc.SelectStockObject(SYSTEM_FONT);
}
