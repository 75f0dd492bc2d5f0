// The arithmetic boxes: ADD, SUBTRACT, MULTIPLY, DIVIDE and LIMITS. Their
// descriptions, panels with the division's warning, report boxes, editor
// commands and the rows; the result register's reads, references, search places
// and the script decoder are the ones every RES_FLT box shares.

#include <optional>
#include <string>

#include "device/ScriptDecoding.h"
#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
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

// The math command: the arithmetic's, also MINIMUM, MAXIMUM and AVERAGE.
namespace {
// Both ranges include their ends and rest on the numeric order of the type constants: a type
// numbered between kTypeAdd and kTypeDivide, or between kTypeMinimum and kTypeAverage, joins the
// math command with no change here. LIMITS is tested by itself.
bool MathFamily(const LogicBlock& b) {
    const int t = b.type;
    return (t >= kTypeAdd && t <= kTypeDivide) || (t >= kTypeMinimum && t <= kTypeAverage) ||
           t == kTypeLimits;
}
} // namespace
// The predicate accepts more types than this family has rows for: MINIMUM passes MathFamily, yet
// ArithmeticInstructions sends it to its default case. Passing the predicate is therefore no
// licence to ask that function for a row.
const EditorCommand kMathCommand{
    {IDC_LOGIC_MATH, IDC_LOGIC_SHORT_MATH}, IDD_LOGIC_MATH_COMP, MathFamily, kTypeAdd, 1};

namespace {

using namespace places;

// ============================== the descriptions ==============================

std::optional<std::string> DescribeAdd(const BlockText& t) {
    // Plain supplies the arguments in a fixed order: type, p9 + 1, value, flags text, then a kind
    // name and a number for each operand. The conversions must follow that order. With p9 = 4 and
    // a value of 2.5 the second line starts "RES_FLT:[ 5 ] = 2.500". The true picks the floating
    // value that %1.3f needs; false would pass the integer bit instead.
    return t.Plain(
        "TYPE=%d [ ADDITION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] +\nOP2:[ %s-%02d ] +\nOP3:[ "
        "%s-%02d ] "
        "+\nOP4:[ %s-%02d ]",
        true, 4);
}

std::optional<std::string> DescribeSubtract(const BlockText& t) {
    // The final 4 has to match the four "%s-%02d" pairs in the text. A smaller count would leave
    // conversions without arguments.
    return t.Plain(
        "TYPE=%d [ SUBTRACTION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] -\nOP2:[ %s-%02d ] -\nOP3:[ "
        "%s-%02d ] -\nOP4:[ %s-%02d ]",
        true, 4);
}

std::optional<std::string> DescribeMultiply(const BlockText& t) {
    // Two operand pairs, so the count is 2. An operand stored with index byte 6 prints as "-07",
    // because Plain takes its number from N(), which adds one.
    return t.Plain(
        "TYPE=%d [ MULTIPLICATION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] * OP2:[ %s-%02d ]", true,
        2);
}

std::optional<std::string> DescribeDivide(const BlockText& t) {
    // The text is the same whatever the divisor holds; a zero divisor shows only in the panel,
    // through PaintDivisionByZero.
    return t.Plain("TYPE=%d [ DIVISION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]  / OP2:[ %s-%02d ]",
                   true, 2);
}

std::optional<std::string> DescribeLimits(const BlockText& t) {
    // Three pairs, in the order the report box labels them: the limited value PV first, then the
    // minimum, then the maximum.
    return t.Plain(
        "TYPE=%d [ LIMITS ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d ]",
        true, 3);
}

// ============================== the panels ==============================

void PaintAdd(BlockPainter& p) {
    // The sign is drawn by a lambda that captures nothing and gets the painter as its argument, so
    // it depends on no object that must outlive the call. The four signed panels share the
    // position 150, 130; move one and the others no longer match it.
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "+"); }});
}
void PaintSubtract(BlockPainter& p) {
    // Differs from ADD's panel only in the sign. The order of the operands matters here, since
    // operands 2 to 4 are taken away from operand 1.
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "-"); }});
}
void PaintMultiply(BlockPainter& p) {
    // Draws the letter x, while the description and the report text write the same operation as an
    // asterisk.
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "x"); }});
}
// A zero divisor blinks its warning beside the bar.
void PaintDivisionByZero(BlockPainter& p) {
    // An exact comparison: 0.0 and -0.0 give the warning, while 0.001 or a NaN does not. Returning
    // here also leaves the blink counter where it was.
    if (p.Value(2) != 0.0f) return;
    // The parity of the truncated counter picks the picture. Counting from 0.0, the paints at 0.0
    // and 0.5 show IDB_PLC_DIV_ZERO and those at 1.0 and 1.5 show IDB_PLC_INFINITY, so each
    // picture lasts two paints.
    p.Picture(TruncateToInt(g_divZeroBlink) % 2 != 0 ? IDB_PLC_INFINITY : IDB_PLC_DIV_ZERO, 10, 160, 80, 50);
    // Advances once per painted warning, not by the clock, so the blinking follows the repaint
    // rate. The counter is a global: divisions painted in turn share it and move it on together. A
    // step of 1.0 would halve the time each picture stays.
    g_divZeroBlink += 0.5f;
}
void PaintDivide(BlockPainter& p) {
    // The members must be named in the order in which the options type declares them, as
    // designated initializers require: afterBar, then valueRows, then mark.
    p.ValuePanel({.afterBar = PaintDivisionByZero, .valueRows = true, .mark = [](BlockPainter& painter) {
                      painter.Out(150, 130, "/");
                  }});
}
void PaintLimits(BlockPainter& p) {
    // No mark is given, as LIMITS has no operator sign to draw between its operands.
    p.ValuePanel({.valueRows = true});
}

// ============================== the report boxes ==============================

const Texts6 kAddTitles = {"|                                                 SUMA                           "
                           "                         |\n",
                           "|                                                 ADDITION                       "
                           "                         |\n",
                           "|                                                 SOMME                          "
                           "                         |\n",
                           "|                                                 SUMME                          "
                           "                         |\n",
                           "|                                                 SOMMA                          "
                           "                         |\n",
                           "|                                                 SOM                            "
                           "                         |\n"};
// The rows run Spanish, English, French, German, Italian, Dutch, and the language picks one by
// position, so they can't be reordered. A row is two adjacent literals that the compiler joins;
// the comma belongs after the second only. A comma lost between rows would merge two languages and
// shift the later ones.
const Texts6 kSubtractTitles = {"|                                                 RESTA                     "
                                "                              |\n",
                                "|                                                 SUBTRACTION               "
                                "                              |\n",
                                "|                                                 SOUSTRACTION              "
                                "                              |\n",
                                "|                                                 SUBSTRAKTION              "
                                "                              |\n",
                                "|                                                 SOTTRAZIONE               "
                                "                              |\n",
                                "|                                                 AFTREKKING                "
                                "                              |\n"};
// A changed word needs its blanks changed too, or the right border moves. VERMENIGVULDIGING starts
// two columns before MULTIPLICATION and is three letters longer, so it has one blank fewer behind
// it.
const Texts6 kMultiplyTitles = {"|                                             MULTIPLICACION                "
                                "                              |\n",
                                "|                                             MULTIPLICATION                "
                                "                              |\n",
                                "|                                             MULTIPLICATION                "
                                "                              |\n",
                                "|                                             MULTIPLIKATION                "
                                "                              |\n",
                                "|                                             MOLTIPLICAZIONE               "
                                "                              |\n",
                                "|                                           VERMENIGVULDIGING               "
                                "                              |\n"};
// The French row is one column short, as the report has always written it.
const Texts6 kDivideTitles = {W("|                                               DIVISIÓN                    "
                                "                              |\n"),
                              "|                                               DIVISION                      "
                              "                            |\n",
                              "|                                               DIVISION                      "
                              "                           |\n",
                              "|                                              AUFTEILUNG                     "
                              "                            |\n",
                              "|                                              DIVISIONE                      "
                              "                            |\n",
                              "|                                               DIVISIE                       "
                              "                            |\n"};
// Same language order and padding rule as the other titles. The line feed is part of the row, so a
// new translation must end with it.
const Texts6 kLimitsTitles = {"|                                                 LIMITES                     "
                              "                            |\n",
                              "|                                                 LIMITS                      "
                              "                            |\n",
                              "|                                                 LIMITES                     "
                              "                            |\n",
                              "|                                                 GRENZEN                     "
                              "                            |\n",
                              "|                                                 LIMITI                      "
                              "                            |\n",
                              "|                                                 LIMIETEN                    "
                              "                            |\n"};

// Unlike the description's format, this one has a third conversion per operand, a "(%s)" after the
// kind and number. The count 4 goes with four such groups, and the names are split into "A" and
// the remaining three, which together are the letters of the formula.
const FunctionBox kAddBox{
    kTypeAdd,
    "TYPE=%d [ SUMA ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) +\nOP2:[ %s-%02d ] (%s) +\nOP3:[ "
    "%s-%02d ] "
    "(%s) +\nOP4:[ %s-%02d ] (%s) ",
    4,
    true,
    &kAddTitles,
    "A",
    "     R = A+B+C+D",
    {"B", "C", "D"},
    kCellRemove};
// The letters stand for the operands in order: A is OP1, from which B, C and D are subtracted.
// Swapping names here would make the printed formula disagree with the operand list.
const FunctionBox kSubtractBox{
    kTypeSubtract,
    "TYPE=%d [ RESTA ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) -\nOP2:[ %s-%02d ] (%s) -\nOP3:[ "
    "%s-%02d ] "
    "(%s) -\nOP4:[ %s-%02d ] (%s) ",
    4,
    true,
    &kSubtractTitles,
    "A",
    "     R = A-B-C-D",
    {"B", "C", "D"},
    kCellRemove};
// With two operands only "B" is left in the list of further names. The two-operand boxes take
// kCellKeep, those with three or four take kCellRemove.
const FunctionBox kMultiplyBox{
    kTypeMultiply,
    "TYPE=%d [ MULTIPLICACION ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) * OP2:[ %s-%02d ] (%s) ",
    2,
    true,
    &kMultiplyTitles,
    "A",
    "     R = A*B",
    {"B"},
    kCellKeep};
// A is the dividend and B the divisor, the same operand 2 that PaintDivisionByZero tests.
const FunctionBox kDivideBox{
    kTypeDivide,
    "TYPE=%d [ DIVISION ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) / OP2:[ %s-%02d ] (%s) ",
    2,
    true,
    &kDivideTitles,
    "A",
    "     R = A/B",
    {"B"},
    kCellKeep};
// The first operand is named PV instead of A, so the letters move by one: A is operand 2, the
// minimum, and B is operand 3, the maximum. The formula's LIM PV(A,B) uses the same names.
const FunctionBox kLimitsBox{
    kTypeLimits,
    "TYPE=%d [ LIMITS ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) PV, OP2:[ %s-%02d ] (%s) min, "
    "OP2:[ "
    "%s-%02d ] (%s) max ",
    3,
    true,
    &kLimitsTitles,
    "PV",
    "    R = LIM PV(A,B)",
    {"A", "B"},
    kCellRemove};

// ============================== the rows ==============================

void ArithmeticReferences(BlockReferences& r) {
    // All five rows share this function, so the operand count passed is 4 whatever the type. A
    // type that needs another count needs its own function and a further field in ArithmeticShape.
    r.ResultAndOperands(kObjResFlt, 4);
}

// What the five rows differ in; the reads, references, search results and
// decoder are the RES_FLT box's.
struct ArithmeticShape {
    // The rows below fill this struct by position, so a field added or moved here means changing
    // all five initializers.
    std::optional<std::string> (*describe)(const BlockText&);
    int symbol;
    void (*scene)(BlockPainter&);
    // Takes only the entry context, with no room for the box; the rows therefore pass a small
    // lambda that names its own FunctionBox.
    void (*reportEntry)(DocEntryContext&);
    const SearchPlaces* operandPlaces;
    const EditorCommand* modifyCommand;
};

// The row keeps pointers, not copies, of the search places and the command. What a shape points to
// must last as long as the row does, which holds for the namespace-scope constants used below.
constexpr InstructionBehaviour ArithmeticRow(const ArithmeticShape& shape) {
    return {
        .describe = shape.describe,
        .liveRead = ReadFloatResult,
        .symbol = shape.symbol,
        .scene = shape.scene,
        .reportReads = ReadResultRegisterEntry,
        .reportEntry = shape.reportEntry,
        .references = ArithmeticReferences,
        .resultPlaces = &kFloatResultPlaces,
        .operandPlaces = shape.operandPlaces,
        .modifyCommand = shape.modifyCommand,
        .decode = DecodeResultAndOperands,
        .without = "panelRead: the value panel reads nothing more",
    };
}

// The type is not stored in the row. It is tied to the row by the switch in ArithmeticInstructions
// and to the report by the type inside kAddBox, and the two must name the same instruction.
const InstructionBehaviour kAdd = ArithmeticRow({DescribeAdd, IDB_PLC_ADD, PaintAdd,
                                                 [](DocEntryContext& e) { WriteFunctionBox(e, kAddBox); },
                                                 &kFourOperandPlaces, &kMathCommand});
// Four operands in the description, the box and the search places; these three counts have to
// change together.
const InstructionBehaviour kSubtract = ArithmeticRow(
    {DescribeSubtract, IDB_PLC_SUBTRACT, PaintSubtract,
     [](DocEntryContext& e) { WriteFunctionBox(e, kSubtractBox); }, &kFourOperandPlaces, &kMathCommand});
// kTwoOperandPlaces limits the search to the operands that the multiplication shows.
const InstructionBehaviour kMultiply = ArithmeticRow(
    {DescribeMultiply, IDB_PLC_MULTIPLY, PaintMultiply,
     [](DocEntryContext& e) { WriteFunctionBox(e, kMultiplyBox); }, &kTwoOperandPlaces, &kMathCommand});
// PaintDivide is the only scene of the five with a drawing step of its own beyond the operator
// sign.
const InstructionBehaviour kDivide = ArithmeticRow(
    {DescribeDivide, IDB_PLC_DIVIDE, PaintDivide, [](DocEntryContext& e) { WriteFunctionBox(e, kDivideBox); },
     &kTwoOperandPlaces, &kMathCommand});
// LIMITS is edited in the logic dialog, as it always was.
const InstructionBehaviour kLimits = ArithmeticRow(
    {DescribeLimits, IDB_PLC_LIMITS, PaintLimits, [](DocEntryContext& e) { WriteFunctionBox(e, kLimitsBox); },
     &kFourOperandPlaces, &kLogicCommand});

} // namespace

// Hands out references to constants of static lifetime, so callers may keep them and compare their
// addresses.
const InstructionBehaviour& ArithmeticInstructions(int type) {
    switch (type) {
    case kTypeAdd:
        return kAdd;
    case kTypeSubtract:
        return kSubtract;
    case kTypeMultiply:
        return kMultiply;
    case kTypeDivide:
        return kDivide;
    case kTypeLimits:
        return kLimits;
    default:
        // No return follows, so NotOfFamily must not come back: running off the end of a function
        // that returns a reference is undefined behaviour.
        NotOfFamily("ArithmeticInstructions", type);
    }
}
