// The logic and compare instructions: AND .. INVERT, the six compares,
// HYST/InRANGE, START/STOP, AND/OR, AND/NOR inverted and ONLINE_RMT. Their
// descriptions, RES_BIT reads, rungs, report entries, references, search
// places, editor commands and script decoder, then the rows.

#include <array>
#include <optional>
#include <string>

#include "device/ScriptDecoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocLogicBoxes.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/LogicPaint.h"
#include "plc/ReportCells.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"

// The logic command: the family's contacts, also LIMITS.
namespace {
// The two ranges rely on the type numbers between their ends belonging to this family. LIMITS is
// here for the editor command only: it has no row in kContacts.
bool LogicFamily(const LogicBlock& b) {
    const int t = b.type;
    return (t >= kTypeAnd && t <= kTypeInvert) || (t >= kTypeHystInRange && t <= kTypeAndNorInv) ||
           t == kTypeLimits || t == kTypeOnlineRmt;
}
} // namespace
const EditorCommand kLogicCommand{
    {IDC_LOGIC_LOGICAL, IDC_LOGIC_SHORT_LOGIC}, IDD_LOGIC_MATH_COMP, LogicFamily, kTypeAnd, 2};

namespace {

using namespace places;

// ============================== what the family shares ==============================

// The refresh of a box whose result is its RES_BIT p9 + 1: no value, that bit.
BlockView ReadBitResult(BlockView v) {
    StoreLiveResult(v, 0.0f, ReadResultBit(v.block));
    return v;
}

// The walk's read of the same bit.
BlockView ReadResultBitEntry(BlockView view, const WalkBlock&, bool) {
    // A bit that cannot be read is reported as 0, so the report entry has something to print in
    // any case.
    view.resultBit = ReadResBitValue(view.block.p9, view.block.p9).value_or(0);
    return view;
}

// Also serves the compares, XOR, NXOR and INVERT, whose descriptions and search places cover only
// one or two operands.
void FourOperandReferences(BlockReferences& r) {
    r.ResultAndOperands(kObjResBit, 4);
}

// ============================== the compares ==============================

bool CompareFamily(const LogicBlock& b) {
    return b.type >= kTypeCompareGreater && b.type <= kTypeCompareNotEqual;
}
const EditorCommand kCompareCommand{{IDC_LOGIC_COMPARE, IDC_LOGIC_SHORT_COMPARE},
                                    IDD_LOGIC_MATH_COMP,
                                    CompareFamily,
                                    kTypeCompareGreaterEqual,
                                    3};

// One row each; the report's texts follow from the sign.
struct Compare {
    int type;
    const char* sign;
    int symbol;
    const char* description;
};
// The rows must stand in the order of the type numbers, starting at kTypeCompareGreater without a
// gap. They are found by type minus that constant, so a row out of place would give one compare
// the text and symbol of another.
constexpr std::array<Compare, 6> kCompares{{
    {kTypeCompareGreater, ">", IDB_PLC_GREATER,
     "TYPE=%d [ COMPARE > ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  > OP2:[ %s-%02d ]"},
    {kTypeCompareGreaterEqual, ">=", IDB_PLC_GREATER_EQUAL,
     "TYPE=%d [ COMPARE >= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  >= OP2:[ %s-%02d ]"},
    {kTypeCompareLess, "<", IDB_PLC_LESS,
     "TYPE=%d [ COMPARE < ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  < OP2:[ %s-%02d ]"},
    {kTypeCompareLessEqual, "<=", IDB_PLC_LESS_EQUAL,
     "TYPE=%d [ COMPARE <= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  <= OP2:[ %s-%02d ]"},
    {kTypeCompareEqual, "==", IDB_PLC_EQUAL,
     "TYPE=%d [ COMPARE == ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  == OP2:[ %s-%02d ]"},
    {kTypeCompareNotEqual, "!=", IDB_PLC_NOT_EQUAL,
     "TYPE=%d [ COMPARE != ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  != OP2:[ %s-%02d ]"},
}};

// A type outside the six makes at() throw; one below the first turns into a huge index through the
// cast and throws as well.
const Compare& CompareOf(int type) {
    return kCompares.at(static_cast<std::size_t>(type - kTypeCompareGreater));
}

std::optional<std::string> DescribeCompare(const BlockText& t) {
    // The 2 is the number of operands in the format. It has to match the OP fields of the
    // descriptions above.
    return t.Plain(CompareOf(t.b.type).description, false, 2);
}

void PaintCompare(BlockPainter& p) {
    p.CompareRung();
}

// Right-aligned to column 54, so that the sign stands at column 56 in every language.
const Texts6 kCompareWords = {"COMPARAR",    "COMPARE ",    "COMPARER",
                              "VERGLEICHEN", "CONFRONTARE", "VERGELIJKEN"};

// A compare's report texts, made once.
struct CompareBox {
    std::string record;
    Texts6 titles;
    std::string formula;
    FunctionBox box;
};

const std::array<CompareBox, kCompares.size()>& CompareBoxes() {
    // Made on the first call and shared from then on. The order is that of kCompares, so the same
    // offset by type finds the box.
    static const auto boxes = [] {
        std::array<CompareBox, kCompares.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Sign and closing bracket take four characters together: ">" with " ] " or ">=" with
            // " ]".
            const std::string sign = kCompares[i].sign;
            CompareBox& c = made[i];
            // The first line keeps one width for both sign lengths.
            c.record = "TYPE=%d [ COMPARAR " + sign + (sign.size() == 1 ? " ] " : " ]") +
                       "\nRES_BIT:[ %d ] = %d (%s) \nOP1:[ %s-%02d ] (%s) " + sign + " OP2:[ %s-%02d ] (%s) ";
            // The bar stands at column 0, the word fills columns 1 to 54, a blank follows at 55,
            // and the sign begins at 56. The sign field is padded to 50, which puts the closing
            // bar in the same place for one or two characters.
            for (std::size_t l = 0; l < c.titles.size(); ++l)
                c.titles[l] = Format("|%54s %-50s|\n", kCompareWords[l].c_str(), sign.c_str());
            c.formula = "     R = A" + sign + "B";
            c.box = {kCompares[i].type, c.record.c_str(), 2, false, &c.titles, "A", c.formula.c_str(), {"B"},
                     kCellKeep};
        }
        return made;
    }();
    return boxes;
}

// Looks the box up by type, so one function serves all six rows.
void WriteCompareEntry(DocEntryContext& e) {
    WriteFunctionBox(
        e, CompareBoxes().at(static_cast<std::size_t>(e.view.block.type - kTypeCompareGreater)).box);
}

// Only the symbol differs between the rows. The functions named here find their compare from the
// block's type when they are called, which is why nothing else has to be passed in.
constexpr InstructionBehaviour CompareRow(int symbol) {
    return {
        .describe = DescribeCompare,
        .liveRead = ReadBitResult,
        .symbol = symbol,
        .scene = PaintCompare,
        .reportReads = ReadResultBitEntry,
        .reportEntry = WriteCompareEntry,
        .references = FourOperandReferences,
        .resultPlaces = &kBitResultPlaces,
        .operandPlaces = &kTwoOperandPlaces,
        .modifyCommand = &kCompareCommand,
        .decode = DecodeResultAndOperands,
        .without = "panelRead: the rung reads nothing more",
    };
}

// Keeps the order of kCompares, which LogicInstructions needs when it indexes by type.
const std::array<InstructionBehaviour, kCompares.size()> kCompareRows = [] {
    std::array<InstructionBehaviour, kCompares.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = CompareRow(kCompares[i].symbol);
    return rows;
}();

// ============================== the contacts ==============================

// --- the descriptions ---

// The three forms of AND; the bit test and bit set/reset of a 16-bit word are
// told by their operand kinds (NULL, RES_FLT, ADI, then NULL or RES_BIT).
bool RegisterForm(const LogicBlock& b) {
    return b.p1 == kObjNone && b.p3 == kObjResFlt && b.p5 == kObjADI;
}
// Indexed by kPlain, kBitTest and kBitSet in DescribeAnd, so the order of the texts is fixed.
constexpr const char* kAndTexts[] = {
    "TYPE=%d [ AND ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] &&\nOP3:[ %s-%02d ] "
    "&&\nOP4:[ %s-%02d ]",
    "TYPE=%d [ AND/ BIT_TEST_16_bit ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] "
    "&&\nOP3:[ "
    "%s-%02d ] &&\nOP4:[ %s-%02d ]",
    "TYPE=%d [ AND/ BIT_SET/RST_16_bit ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] "
    "&&\nOP3:[ "
    "%s-%02d ] &&\nOP4:[ %s-%02d ]",
};

std::optional<std::string> DescribeAnd(const BlockText& t) {
    constexpr int kPlain = 0, kBitTest = 1, kBitSet = 2;
    // Plain unless proven otherwise: a register form whose p7 is neither NULL nor RES_BIT keeps
    // the ordinary AND text.
    int form = kPlain;
    if (RegisterForm(t.b)) {
        if (t.b.p7 == kObjNone) form = kBitTest;
        if (t.b.p7 == kObjResBit) form = kBitSet;
    }
    return t.Plain(kAndTexts[form], false, 4);
}

// Has its own format because p8 holds flags here and not an operand number. It is printed as two
// hex digits, so 5 reads "05".
std::optional<std::string> DescribeHysteresis(const BlockText& t) {
    return Format(
        "TYPE=%d [ HYST/InRANGE ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] low limit\nOP2:[ %s-%02d ] "
        "high limit\nOP3:[ %s-%02d ] PV\nFlags:[ %02X ]",
        t.T(), t.R(), t.view.resultBit, t.F(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.b.p8);
}

// Declared ahead because the two depend on each other: the rows of kContacts point to this
// function, and its body searches kContacts.
std::optional<std::string> DescribeContacts(const BlockText& t);

// --- the rungs ---

void PaintAnd(BlockPainter& p) {
    const LogicBlock& b = p.b;
    // Set before the rung is drawn, and true for the set/reset form alone, not for the bit test.
    p.sixteenBitSet = RegisterForm(b) && b.p7 == kObjResBit;
    p.AndRung(false);
}

} // namespace

constexpr int kSealInDistance = 87; // START/STOP: 1.5 rows of 58 below the first row

// Draws the operands as contacts in series, from the rail to the coil. NAND differs only in the
// coil and in going without the register texts.
void BlockPainter::AndRung(bool inverted) {
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        // A slot with kind 0 is unused and becomes a plain live wire, since in a series an absent
        // contact must not break the line. A kind that is set but not valid shows the unknown
        // cell.
        const int picture = Valid(slot)              ? OpenContact(slot)
                            : Op(slot).kindByte == 0 ? IDB_CELL_WIRE_ON
                                                     : IDB_CELL_UNKNOWN_ON;
        PaintSymbolCell(slot, 0, picture);
    }
    PaintSymbolCell(5, 0, inverted ? InvertedCoil() : Coil());
    // The same condition as RegisterForm, repeated without the test of p7, which SixteenBitTexts
    // makes itself.
    if (!inverted && b.p1 == 0 && b.p3 == kObjResFlt && b.p5 == kObjADI) SixteenBitTexts();
}

void BlockPainter::SixteenBitTexts() {
    // Numbers are stored from 0 and shown from 1: a p9 of 0 is RES_BIT 1, and the same + 1 is
    // applied to p4, p6 and p8.
    const int result = b.p9 + 1;
    const std::string op2 = KindName(b.p3), op3 = KindName(b.p5);
    // Leaves before the font or colours are touched, so an ordinary AND that happens to start like
    // the register form is drawn without extra text.
    if (b.p7 != 0 && b.p7 != kObjResBit) return;
    Font(PaintFont::Large);
    if (b.p7 == 0) {
        Colors(Result() ? kPaintDarkGreen : kPaintRed, kPaintYellow);
        Out(10, 120, "BIT_TEST_16_bit");
        Colors(kPaintGray, kPaintWhite);
        Out(10, 140, Format("RES_BIT:[ %d ] = %d", result, view.resultBit));
        // Only the text colour changes; the white background set just above stays for the operand
        // lines.
        textColor = kPaintBlue;
        Out(10, 160, Format("OP2:[ %s-%02d ]", op2.c_str(), b.p4 + 1));
        Out(10, 180, Format("OP3:[ %s-%02d ]", op3.c_str(), b.p6 + 1));
    } else {
        Colors(Result() ? kPaintDarkGreen : kPaintRed, kPaintYellow);
        // The result bit picks the word: 1 reads as a set, 0 as a reset.
        Out(10, 120, Result() ? "BIT_SET_16_bit" : "BIT_RESET_16_bit");
        Colors(kPaintGray, kPaintWhite);
        Out(10, 140, Format("RES_BIT:[ %d ]=%d -> RES_FLT[ ADI_mask ]", result, view.resultBit));
        textColor = kPaintBlue;
        Out(10, 160, Format("OP2:[ %s-%02d ] 16 bits variable", op2.c_str(), b.p4 + 1));
        Out(10, 180, Format("OP3:[ %s-%02d ] 16 bits mask", op3.c_str(), b.p6 + 1));
        Out(10, 200, Format("OP4:[ %s-%02d ] bit for SET/RESET", KindName(b.p7).c_str(), b.p8 + 1));
    }
    // Puts the system font back, so that what is drawn next does not inherit the large one.
    Font(PaintFont::System);
}

// Draws the operands as parallel branches. The row distance is a global and is set before the
// first cell, because cells placed earlier would use the old one. ONLINE_RMT uses this rung as
// well.
void BlockPainter::OrRung(bool inverted) {
    g_cellStepY = kWideCellStepY;
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        // The first operand lies on the main line and is a contact; the others hang below it as
        // branches. An unused slot is left empty here, not wired as in AndRung, because a live
        // wire in parallel would look like a true operand.
        const int picture = Valid(slot)              ? (slot == 1 ? OpenContact(slot) : Branch(slot))
                            : Op(slot).kindByte == 0 ? IDB_CELL_EMPTY
                                                     : IDB_CELL_UNKNOWN;
        PaintSymbolCell(slot, 1, picture);
    }
    // The operands were placed down a column, so the position is moved by hand: one step to the
    // right and back to the first row. The same is done again after the wire, which was also
    // placed downwards.
    cellX += kCellStepX;
    cellY = kFirstCellY;
    PaintSymbolCell(6, 1, IDB_CELL_WIRE_ON);
    cellX += kCellStepX;
    cellY = kFirstCellY;
    PaintSymbolCell(5, 0, inverted ? InvertedCoil() : Coil());
}

// Two parallel paths spell out the exclusive or: operand 1 open with operand 2 closed above,
// operand 1 closed with operand 2 open below. With operand 1 at 1 and operand 2 at 0, both upper
// contacts conduct and both lower ones block. The inverted form changes the coil only.
void BlockPainter::XorRung(bool inverted) {
    g_cellStepY = kWideCellStepY;
    labelVariant = 1;
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    PaintSymbolCell(1, 0, ContactOrUnknown(1, OpenContact(1)));
    PaintSymbolCell(2, 0, ContactOrUnknown(2, ClosedContact(2)));
    // Follows the closed contact before it, which conducts while operand 2 is 0. Without a valid
    // operand 2 there is no state to show and the cell is left out.
    if (Valid(2)) PaintSymbolCell(6, 0, Wire(!State(2)));
    PaintSymbolCell(10, 0, Wire(Result()));
    PaintSymbolCell(5, 0, inverted ? InvertedCoil() : Coil());
    // Back to the left edge and one wide row down for the second path.
    cellY += kWideCellStepY;
    cellX = kFirstCellX;
    PaintSymbolCell(7, 0, IDB_CELL_RAIL);
    PaintSymbolCell(3, 0, ContactOrUnknown(1, ClosedContact(1)));
    PaintSymbolCell(4, 0, ContactOrUnknown(2, OpenContact(2)));
    // The link up to the main line is lit by operand 2 alone, the last contact of the lower path.
    if (Valid(2)) PaintSymbolCell(8, 0, State(2) ? IDB_CELL_UP_ON : IDB_CELL_UP_OFF);
}

void BlockPainter::InvertRung() {
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    PaintSymbolCell(1, 0, OpenContact(1));
    // The wire carries the operand's own state, and the inversion appears only at the coil. An
    // operand of 1 thus gives a live wire.
    PaintSymbolCell(6, 0, Wire(State(1)));
    PaintSymbolCell(5, 0, InvertedCoil());
}

void BlockPainter::CompareRung() {
    PaintSymbolCell(6, 0, IDB_CELL_RAIL);
    PaintSymbolCell(0, 0, Result() ? IDB_CELL_COMP_ON : IDB_CELL_COMP_OFF);
    PaintSymbolCell(7, 0, Wire(Result()));
    PaintSymbolCell(5, 0, Coil());
    Font(PaintFont::Heading);
    Colors(ctx.showNames == 1 ? kPaintMagenta : kPaintBlue, kPaintWhite);
    Out(150, 110, OperandText(1));
    Out(320, 110, OperandText(2));
    Font(PaintFont::Large);
    textColor = kPaintPurple;
    const float a = Value(1), c = Value(2);
    // The sign shows how the two values stand to each other, not which compare the block makes: a
    // >= block with 5 and 3 shows "5.000 > 3.000". The test uses the full values and the text
    // rounds to three decimals, so 1.0001 and 1.0002 appear as "1.000 < 1.000".
    const char* format = a == c ? "%5.3f = %5.3f" : a > c ? "%5.3f > %5.3f" : "%5.3f < %5.3f";
    Out(150, 130, Format(format, static_cast<double>(a), static_cast<double>(c)));
    Font(PaintFont::System);
}

// The fourth operand's place holds flags in p8: bit 0 inverts the coil, bit 1 includes the limits,
// bit 2 selects hysteresis. A p8 of 3 gives an inverted coil, "LOW <= PV <= HIGH" and "Check if
// InRange".
void BlockPainter::RangeRung() {
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    PaintSymbolCell(5, 0, (b.p8 & 1) ? InvertedCoil() : Coil());
    Font(PaintFont::Large);
    Colors(kPaintBlack, kPaintWhite);
    Out(270, 50, (b.p8 & 2) ? "Check for: LOW <= PV <= HIGH" : "Check for: LOW < PV < HIGH");
    Out(270, 60, (b.p8 & 4) ? "Hysteresis mode" : "Check if InRange");
    static constexpr const char* kCaptions[] = {"LOW", "HIGH", "PV", "Flags"};
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        // Four rows 20 apart, from 120 for LOW to 180 for the flags.
        const int y = 100 + 20 * slot;
        const std::string value = Format("%5.3f", static_cast<double>(Value(slot)));
        // The flags row is no live operand, so it gets a fixed colour and not that of RowColors.
        if (slot == 4)
            Colors(kPaintSilver, kPaintWhite);
        else
            RowColors(slot);
        // Applies only where RowColors chose blue; any other colour it gave the PV row is kept.
        if (slot == 3 && textColor == kPaintBlue) textColor = kPaintBlack;
        Out(100, y, kCaptions[slot - 1]);
        if (slot == 3) {
            // The PV value stands on green and its operand on white. The row's own background is
            // saved first and put back afterwards, and the row is then done, hence the continue.
            const COLORREF rowBackground = backColor;
            backColor = kPaintValueGreen;
            Out(200, y, value);
            backColor = kPaintWhite;
            Out(333, y, OperandText(slot));
            backColor = rowBackground;
            continue;
        }
        Out(200, y, value);
        Out(333, y, OperandText(slot));
    }
}

// Operands 1 and 2 are open contacts and operand 3 a closed one, so a 1 in operand 3 breaks the
// line.
void BlockPainter::StartStopRung() {
    Font(PaintFont::Thin);
    Colors(kPaintBlack, kPaintWhite);
    labelVariant = 2;
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    PaintSymbolCell(1, 0, ContactOrUnknown(1, OpenContact(1)));
    PaintSymbolCell(2, 0, ContactOrUnknown(2, OpenContact(2)));
    PaintSymbolCell(3, 0, ContactOrUnknown(3, ClosedContact(3)));
    PaintSymbolCell(5, 0, Coil());
    // Sets an absolute position after the coil: two cells in from the left and 87 below the first
    // row. The branch drawn there is lit by the block's own result, which is what holds the output
    // after the start contact opens.
    cellX = kFirstCellX + 2 * kCellStepX;
    cellY = kFirstCellY + kSealInDistance;
    PaintSymbolCell(8, 1, Result() ? IDB_CELL_BRANCH_ON : IDB_CELL_BRANCH_OFF);
}

// Operands 1 and 2 form the upper path and 3 and 4 the lower one. The AND/NOR form differs only in
// its coil.
void BlockPainter::AndOrRung(bool inverted) {
    g_cellStepY = kWideCellStepY;
    labelVariant = 0;
    PaintSymbolCell(0, 0, IDB_CELL_RAIL);
    PaintSymbolCell(1, 0, ContactOrUnknown(1, OpenContact(1)));
    PaintSymbolCell(2, 0, ContactOrUnknown(2, OpenContact(2)));
    PaintSymbolCell(10, 0, Wire(Result()));
    PaintSymbolCell(5, 0, inverted ? InvertedCoil() : Coil());
    // The lower path starts again at the left edge, one wide row down, with a rail cell of its
    // own.
    cellY += kWideCellStepY;
    cellX = kFirstCellX;
    PaintSymbolCell(7, 0, IDB_CELL_RAIL);
    PaintSymbolCell(3, 0, ContactOrUnknown(3, OpenContact(3)));
    PaintSymbolCell(4, 0, ContactOrUnknown(4, OpenContact(4)));
    // The link up follows operand 4, the last contact of the lower path, and is left out when that
    // operand is not valid.
    if (Valid(4)) PaintSymbolCell(8, 0, State(4) ? IDB_CELL_UP_ON : IDB_CELL_UP_OFF);
}

namespace {

// --- references and search ---

// AND's bit set/reset also writes its register.
void AndReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    if (RegisterForm(b) && b.p7 == kObjResBit) r.W(kObjResFlt, b.p4);
    r.ResultAndOperands(kObjResBit, 4);
}
// Stops at three operands. In HYST/InRANGE the place of the fourth holds the flags, which must not
// be listed as an object.
void ThreeOperandReferences(BlockReferences& r) {
    r.ResultAndOperands(kObjResBit, 3);
}

// Operands lie in pairs, the kind in the odd field and the number in the even one: p1 with p2 for
// the first, p3 with p4 for the second.
constexpr SearchPlaces kOneOperandPlaces{.any = {KindIn(1)}, .places = {Place(1, 2)}};
constexpr SearchPlaces kThreeOperandPlaces{.any = {KindIn(1), KindIn(3), KindIn(5)},
                                           .places = {Place(1, 2), Place(3, 4), Place(5, 6)}};

// --- the types ---

struct Contact {
    // The key FindContact searches for, so it may occur only once in kContacts.
    int type;
    int symbol;
    const char* description; // the plain description's format, of `described` operands
    int described;
    // A row with DescribeContacts here must carry a description and its operand count. AND and
    // HYST/InRANGE bring a function of their own and leave those two empty.
    std::optional<std::string> (*describe)(const BlockText&);
    void (*scene)(BlockPainter&);
    DocEntryFn reportEntry;
    // Null for ONLINE_RMT, which has no entry in the cross references.
    void (*references)(BlockReferences&);
    const SearchPlaces* operandPlaces;
};

// clang-format off
constexpr Contact kContacts[] = {
    {kTypeAnd, IDB_PLC_AND, nullptr, 0, DescribeAnd, PaintAnd, WriteAndEntry, AndReferences, &kFourOperandPlaces},
    {kTypeNand, IDB_PLC_NAND,
     "TYPE=%d [ NAND ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] &&\nOP3:[ %s-%02d ] "
     "&&\nOP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.AndRung(true); }, WriteNandEntry, FourOperandReferences, &kFourOperandPlaces},
    {kTypeOr, IDB_PLC_OR,
     "TYPE=%d [ OR ]  \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ %s-%02d ] "
     "||\nOP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.OrRung(false); }, WriteOrEntry, FourOperandReferences, &kFourOperandPlaces},
    {kTypeNor, IDB_PLC_NOR,
     "TYPE=%d [ NOR ] \nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ %s-%02d ] "
     "||\nOP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.OrRung(true); }, WriteNorEntry, FourOperandReferences, &kFourOperandPlaces},
    {kTypeXor, IDB_PLC_XOR,
     "TYPE=%d [ XOR ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] XOR\nOP2:[ %s-%02d ]", 2,
     DescribeContacts, [](BlockPainter& p) { p.XorRung(false); }, WriteXorEntry, FourOperandReferences, &kTwoOperandPlaces},
    {kTypeNxor, IDB_PLC_NXOR,
     "TYPE=%d [ NXOR ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] XOR\nOP2:[ %s-%02d ]", 2,
     DescribeContacts, [](BlockPainter& p) { p.XorRung(true); }, WriteNxorEntry, FourOperandReferences, &kTwoOperandPlaces},
    {kTypeInvert, IDB_PLC_INVERT, "TYPE=%d [ INV ] \nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ]", 1,
     DescribeContacts, [](BlockPainter& p) { p.InvertRung(); }, WriteInvertEntry, FourOperandReferences, &kOneOperandPlaces},
    {kTypeHystInRange, IDB_PLC_HYSTERESIS, nullptr, 0,
     DescribeHysteresis, [](BlockPainter& p) { p.RangeRung(); }, WriteHysteresisEntry, ThreeOperandReferences, &kThreeOperandPlaces},
    {kTypeStartStop, IDB_PLC_START_STOP,
     "TYPE=%d [ START/STOP ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] emerg.stop\nOP2:[ %s-%02d ] "
     "start\nOP3:[ "
     "%s-%02d ] !stop", 3,
     DescribeContacts, [](BlockPainter& p) { p.StartStopRung(); }, WriteStartStopEntry, ThreeOperandReferences, &kThreeOperandPlaces},
    {kTypeAndOr, IDB_PLC_AND_OR,
     "TYPE=%d [ AND/OR ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n ||\nOP3:[ %s-%02d "
     "] && "
     "OP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.AndOrRung(false); }, WriteAndOrEntry, FourOperandReferences, &kFourOperandPlaces},
    {kTypeAndNorInv, IDB_PLC_AND_NOR,
     "TYPE=%d [ AND/NOR inverted ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n "
     "||\nOP3:[ "
     "%s-%02d ] && OP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.AndOrRung(true); }, WriteAndNorInvEntry, FourOperandReferences, &kFourOperandPlaces},
    // The controller fills ONLINE_RMT itself: no script word, no object for the cross references.
    {kTypeOnlineRmt, IDB_PLC_ONLINE_RMT,
     "TYPE=%d [ ONLINE RMT ]  \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ "
     "%s-%02d ] "
     "||\nOP4:[ %s-%02d ]", 4,
     DescribeContacts, [](BlockPainter& p) { p.OrRung(false); }, WriteOnlineRmtEntry, nullptr, &kFourOperandPlaces},
};
// clang-format on

const Contact* FindContact(int type) {
    // A search, not an offset as for the compares, because the types of this family do not form
    // one run. The first match wins, and null means the type has no row.
    for (const Contact& contact : kContacts)
        if (contact.type == type) return &contact;
    return nullptr;
}

std::optional<std::string> DescribeContacts(const BlockText& t) {
    // The result is used without a test: this function is reached through rows made from
    // kContacts, so a block of their type is always found.
    const Contact* contact = FindContact(t.b.type);
    return t.Plain(contact->description, false, contact->described);
}

constexpr InstructionBehaviour ContactRow(const Contact& c) {
    // ONLINE_RMT is the one row without a decoder. The `without` text names each hook a row leaves
    // empty and why, so it has to change together with the hooks.
    const bool online = c.type == kTypeOnlineRmt;
    return {
        .describe = c.describe,
        .liveRead = ReadBitResult,
        .symbol = c.symbol,
        .scene = c.scene,
        .reportReads = ReadResultBitEntry,
        .reportEntry = c.reportEntry,
        .references = c.references,
        .resultPlaces = &kBitResultPlaces,
        .operandPlaces = c.operandPlaces,
        .modifyCommand = &kLogicCommand,
        .decode = online ? nullptr : DecodeResultAndOperands,
        .without = online ? "panelRead: the rung reads nothing more; references: the online check names no "
                            "object of the cross references; decode: the script has no word for it"
                          : "panelRead: the rung reads nothing more",
    };
}

// Same length and order as kContacts. LogicInstructions uses the position found there as the index
// here.
const std::array<InstructionBehaviour, std::size(kContacts)> kContactRows = [] {
    std::array<InstructionBehaviour, std::size(kContacts)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = ContactRow(kContacts[i]);
    return rows;
}();

} // namespace

// Hands out references into tables that live as long as the program, so callers may keep them.
const InstructionBehaviour& LogicInstructions(int type) {
    if (type >= kTypeCompareGreater && type <= kTypeCompareNotEqual)
        return kCompareRows.at(static_cast<std::size_t>(type - kTypeCompareGreater));
    // The distance of the found entry from the start of kContacts is its row number.
    if (const Contact* contact = FindContact(type))
        return kContactRows.at(static_cast<std::size_t>(contact - kContacts));
    // Ends here for any type without a row, LIMITS included, although LogicFamily accepts that
    // one. No return follows, so the call must not come back.
    NotOfFamily("LogicInstructions", type);
}
