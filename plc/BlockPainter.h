#pragma once
// The builder of one drawing pass of the PLC editor's block picture
// (BuildBlockScene): the frame every block shares (symbol, header, warning,
// badge, button icons) and the pieces the families draw their rungs and panels
// from, through their rows' scene columns: the cell painter of the ladder
// rungs, the contacts and coils by the operands' live states, the value panel
// with its bar graph, and the texts and pictures in the picture's logical units.
// Pure: it reads the block's view and the editor's context and writes steps.

#include <string>

#include "device/OperandKinds.h"
#include "platform/io/TextFile.h"
#include "plc/LogicPaint.h"
#include "resources/celmora/PlcPictures.h"
#include "state/Language.h"

// --- the layout of the cells ---
inline constexpr int kCellStepX = 48;
inline constexpr int kCellBlock = 50;
inline constexpr int kFirstCellX = 150;
inline constexpr int kFirstCellY = 40;
inline constexpr int kWideCellStepY = 70;  // OR, XOR and AND/OR rungs
inline constexpr int kMaxShownStages = 8;
inline constexpr float kValueLimit = 10000000.0f;

class BlockPainter;

// The parts of a value panel (a bar graph of the result, the operand rows, the
// result's line and register, and the instruction's mark), as a type draws it.
void PaintRememberedResult(BlockPainter& painter); // the result value as the pass began
void PaintResultRegister(BlockPainter& painter);   // "RES_FLT-n" or its label
void PaintNothing(BlockPainter& painter);
struct PanelParts {
    bool barGraph = true;
    void (*afterBar)(BlockPainter&) = nullptr;
    bool valueRows = false; // the four operands, their values and names
    bool rowRule = true;    // the rule under the rows
    void (*resultLine)(BlockPainter&) = PaintRememberedResult;
    void (*resultOperand)(BlockPainter&) = PaintResultRegister;
    void (*mark)(BlockPainter&) = PaintNothing;
};

class BlockPainter {
public:
    BlockPainter(BlockView& shownView, const ViewContext& context, const PointLabelLookup& label)
        : view(shownView), ctx(context), labels(label), b(shownView.block) {}

    BlockScene Build();

    // drawing state of the pass
    void Font(PaintFont font) { currentFont = font; }
    void Colors(COLORREF text, COLORREF background) { textColor = text, backColor = background; }
    void Out(int x, int y, const std::string& text) {
        if (!text.empty()) scene.steps.push_back(PaintText{x, y, text, currentFont, textColor, backColor});
    }
    void Picture(int id, int x, int y, int size) {
        scene.steps.push_back(PaintPicture{id, x, y, size, size});
    }
    void Picture(int id, int x, int y, int width, int height) {
        scene.steps.push_back(PaintPicture{id, x, y, width, height});
    }
    void Rect(int left, int top, int right, int bottom, PaintBrush brush) {
        scene.steps.push_back(PaintRect{left, top, right, bottom, brush});
    }

    // names of operands
    std::string KindName(int kindByte) const {
        return std::string(DocKindName(OperandKind(kindByte), ctx.language));
    }
    std::string CellKindName(int kindByte) const;
    std::string Label(int kind, int number) const {
        return labels(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(number));
    }
    OperandRef Op(int slot) const { return Operand(b, slot); }
    // "%s-%d" of the kind name and the index + 1, or the point label.
    std::string OperandText(int slot) const {
        const OperandRef op = Op(slot);
        if (ctx.showNames == 1) return Label(op.kindByte, op.indexByte + 1);
        return Format("%s-%d", KindName(op.kindByte).c_str(), op.indexByte + 1);
    }
    bool Valid(int slot) const { return view.opValid[static_cast<std::size_t>(slot - 1)] != 0; }
    bool State(int slot) const { return view.opState[static_cast<std::size_t>(slot - 1)] != 0; }
    float Value(int slot) const { return view.opValue[static_cast<std::size_t>(slot - 1)]; }
    bool Result() const { return view.resultBit != 0; }
    int OpenContact(int slot) const { return State(slot) ? IDB_CELL_CLOSED : IDB_CELL_OPEN; }
    int ClosedContact(int slot) const { return State(slot) ? IDB_CELL_NC_OPEN : IDB_CELL_NC_CLOSED; }
    int Branch(int slot) const { return State(slot) ? IDB_CELL_BRANCH_ON : IDB_CELL_BRANCH_OFF; }
    int Coil() const { return Result() ? IDB_CELL_COIL_ON : IDB_CELL_COIL_OFF; }
    int InvertedCoil() const { return Result() ? IDB_CELL_INV_COIL_ON : IDB_CELL_INV_COIL_OFF; }
    int Wire(bool on) const { return on ? IDB_CELL_WIRE_ON : IDB_CELL_WIRE_OFF; }
    int ContactOrUnknown(int slot, int contact) const { return Valid(slot) ? contact : IDB_CELL_UNKNOWN_OFF; }
    void RowColors(int slot);

    // the frame
    void Header();
    void Gateway();
    void Dispatch();
    void ExecutionWarning();
    void Badge();
    void Icons();
    void SpecialTexts();

    // the cell painter and the rungs
    void PaintSymbolCell(int cell, int vertical, int picture);
    void CellTexts(int cell, std::string& name, std::string& text) const;
    void LightGroupRung();
    // the logic family's (plc/LogicInstructions.cpp); `inverted`: the inverted coil
    void AndRung(bool inverted);
    void SixteenBitTexts();
    void OrRung(bool inverted);
    void XorRung(bool inverted);
    void InvertRung();
    void CompareRung();
    void RangeRung();
    void StartStopRung();
    void AndOrRung(bool inverted);
    void OutAssign();
    void OutputRung();

    // the panels
    void ValuePanel(const PanelParts& parts);
    void BarGraph();
    void SectionLabelPanel();
    void CommentPanel();

    BlockView& view; // the pass changes the few values the picture decides (LogicPaint.h)
    const ViewContext& ctx;
    const PointLabelLookup& labels;
    const LogicBlock& b;
    BlockScene scene;
    int shown = 0;
    float remembered = 0; // the result value as the pass began
    bool sixteenBitSet = false;
    int labelVariant = 0; // 0 normal, 1 XOR rung, 2 START/STOP rung
    bool lightingGroup = false;
    int resultCellOperand = 0; // the slot the result cell shows in place of the result bit
    int cellX = kFirstCellX, cellY = kFirstCellY;
    PaintFont currentFont = PaintFont::System;
    COLORREF textColor = kPaintBlack, backColor = kPaintWhite;
};
