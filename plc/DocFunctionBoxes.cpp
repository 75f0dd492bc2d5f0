// Report entries drawn as a function box between input contacts and a result
// coil: the box every family's entry draws, hysteresis and AND's 16-bit
// register forms.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxLines.h"
#include "plc/DocLogicBoxes.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

// A text inside the box (22 columns from column 22), such as its formula.
constexpr const char* kBoxTextLine =
    "|                    |%-22s|                                                             |\n";

// One input of a box: its name inside the box and its operand pair.
struct BoxInput {
    const char* name;
    int kindByte;
    // Zero-based, as the block stores it; the rung writers add 1 when they format the operand's
    // name.
    int indexByte;
    int mode = kCellKeep;
    const char* head = kBoxLeftHeadLine; // row 0 of its rung
};

// The first rung: the first input and the result under the coil, with the
// box's top edge; rows 3 and 4 may carry the box's caption.
void WriteFirstBoxRung(ReportWriter& report, const BoxInput& input, std::string_view row3,
                       std::string_view row4, const RungCell& result) {
    g_rungRows.Compose(0, kBoxCellHeadLine);
    g_rungRows.Composef(1, kBoxResultInputRung, input.name);
    g_rungRows.Compose(2, kBoxTwoLabelLine);
    g_rungRows.Compose(3, row3);
    g_rungRows.Compose(4, row4);
    // The names go in after the five rows are composed, because they fill cells of those rows. The
    // input's index is raised to one-based here, while the result's number must already be
    // one-based.
    FormatOperandName(kBoxLeftCell, input.kindByte, input.indexByte + 1, input.mode);
    FormatOperandName(result.column, result.kindByte, result.number, result.mode);
    g_rungRows.WriteTo(report);
}

// The further inputs, one rung each; the last one closes the box.
void WriteFurtherBoxRungs(ReportWriter& report, std::span<const BoxInput> inputs) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Only the last input gets the closing rows, so the bottom edge of the box depends on the
        // span holding at least one input. Every earlier rung ends in wall lines that join it to
        // the next.
        const bool last = i + 1 == inputs.size();
        g_rungRows.Compose(0, inputs[i].head);
        g_rungRows.Composef(1, kBoxInputRung, inputs[i].name);
        g_rungRows.Compose(2, last ? kBoxLabelFootLine : kBoxLeftLabelLine);
        g_rungRows.Compose(3, last ? kBoxLabelBelowLine : kBoxLeftLabelLine);
        g_rungRows.Compose(4, last ? kBoxBlankLine : kBoxWallLine);
        FormatOperandName(kBoxLeftCell, inputs[i].kindByte, inputs[i].indexByte + 1, inputs[i].mode);
        g_rungRows.WriteTo(report);
    }
}

} // namespace

// Works on its own copy of the view and fills in the register that p9 indexes, zero-based, so that
// a value-result record can print it. A failed read shows as 0.
BlockView ReadResultRegisterEntry(BlockView view, const WalkBlock&, bool) {
    view.resultValue = ReadResultRegister(view.block.p9).value_or(0.0f);
    return view;
}

// Writes either form from one FunctionBox description. The text form is a single record; the
// ladder form is the title, a first rung with input 1 and the result coil, then one rung for each
// further input. The operand count must lie between 1 and 4, since a block has four operand pairs
// and the array below holds three further inputs.
void WriteFunctionBox(DocEntryContext& e, const FunctionBox& theBox) {
    const FunctionBox* box = &theBox;
    const LogicBlock& b = e.view.block;
    // The same flag picks the register family named at the coil and the record's layout, so the
    // two forms agree on the kind of result.
    const int resultKind = box->valueResult ? kObjResFlt : kObjResBit;
    if (!e.ladder) {
        e.report.Text(box->valueResult
                          ? ValueResultRecord(box->record, b, e.view.resultValue, box->operands, e.language)
                          : BitResultRecord(box->record, b, e.view.resultBit, box->operands, e.language));
        return;
    }
    e.report.Text(Tr6(*box->titles, e.language));
    e.report.Text(LadderBlankRow());
    const int pairs[4][2] = {{b.p1, b.p2}, {b.p3, b.p4}, {b.p5, b.p6}, {b.p7, b.p8}};
    // The formula goes in row 4, inside the box. Its field pads to 22 columns but does not cut, so
    // a longer formula would push the right wall out of line.
    WriteFirstBoxRung(e.report, {box->firstInput, pairs[0][0], pairs[0][1]}, kBoxTwoLabelLine,
                      Format(kBoxTextLine, box->formula), {kBoxRightCell, resultKind, b.p9 + 1, kCellKeep});
    std::array<BoxInput, 3> further{};
    // With three operands count is 2: inputNames[0] goes with p3/p4 and inputNames[1] with p5/p6.
    // The names start at the second input because the first has its own field.
    const std::size_t count = static_cast<std::size_t>(box->operands - 1);
    for (std::size_t i = 0; i < count; ++i)
        further[i] = {box->inputNames[i], pairs[i + 1][0], pairs[i + 1][1], box->furtherMode};
    WriteFurtherBoxRungs(e.report, std::span(further).first(count));
    e.report.Text(LadderBlankRow());
}

// --- hysteresis and in-range compare ---

void WriteHysteresisEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        // Three operands only: p7 is not used and p8 holds the flags, which the record prints raw
        // in hexadecimal.
        const auto o = RecordOperands(b, 3, e.language);
        e.report.Text(
            Format("TYPE=%d [ HYST/InRANGE ]\nRES_BIT:[ %d ] \nOP1:[ %s-%02d ] low limit\nOP2:[ %s-%02d ] "
                   "high limit\nOP3:[ %s-%02d ] PV\nFlags:[ %02X ]",
                   b.type, b.p9 + 1, o[0].name.c_str(), o[0].number, o[1].name.c_str(), o[1].number,
                   o[2].name.c_str(), o[2].number, b.p8));
        return;
    }
    // Bit 2 selects inclusive limits, bit 4 hysteresis instead of range mode, and bit 1 inversion.
    // Flags 03 give an in-range compare with <= and INVERT [YES]; flags 05 give hysteresis with <,
    // and the set invert bit is not shown.
    const int flags = b.p8;
    const char* compare = (flags & 2) ? "LOW <= PV <= HIGH" : "LOW <  PV <  HIGH";
    e.report.Text(LadderBlankRow());
    e.report.Text("|                                           [ HYST/InRANGE ]                              "
                  "                |\n");
    e.report.Text(LadderBlankRow());
    // The invert bit counts only in range mode.
    e.report.Text((flags & 4) ? Format("|                             MODE [HYSTERESIS]  COMPARE [%s]        "
                                       "                      |\n",
                                       compare)
                              : Format("|                       MODE [IN RANGE COMPARE]  COMPARE [%s]  "
                                       "INVERT [%s]                |\n",
                                       compare, (flags & 1) ? "YES" : "NO "));
    e.report.Text(LadderBlankRow());
    WriteFirstBoxRung(e.report, {"LOW LIMIT", b.p1, b.p2}, kBoxTwoLabelLine, kBoxWallLine,
                      {kBoxRightCell, kObjResBit, b.p9 + 1});
    // Low limit, high limit, then PV: the same order as OP1 to OP3 in the text record. PV comes
    // last and so closes the box.
    const BoxInput further[] = {{"HIGH LIMIT", b.p3, b.p4}, {"PV", b.p5, b.p6}};
    WriteFurtherBoxRungs(e.report, further);
    e.report.Text(LadderBlankRow());
}

// --- AND's 16-bit register forms ---

void WriteBitTestBox(DocEntryContext& e) {
    // This form takes its inputs from the second and third operand pairs, p3 to p6, and its result
    // bit from p9. It draws the ladder box only and does not look at the ladder flag.
    const LogicBlock& b = e.view.block;
    e.report.Text("|                                        AND (BIT_TEST_16_bit)                            "
                  "                |\n");
    e.report.Text(LadderBlankRow());
    WriteFirstBoxRung(e.report, {"VAR", b.p3, b.p4},
                      "|    0123456789      |  BITWISE TEST 16 bit |                                     "
                      "       0123456789       |\n",
                      "|                    |  R = VAR & MASK      | (PRUEBA EL ESTADO DEL BIT n DEL "
                      "REGISTRO RES_FLT INDEXADO-  |\n",
                      {kBoxRightCell, kObjResBit, b.p9 + 1});
    // The mask's rung replaces the usual head row, because the Spanish explanation begun in row 4
    // of the first rung runs on into it.
    const BoxInput mask[] = {
        {"MASK", b.p5, b.p6, kCellKeep,
         "|    XXXXXX-XXX      |                      | -POR LA MASCARA DE BITS ALMACENADA EN EL "
         "REGISTRO ADI)      |\n"}};
    WriteFurtherBoxRungs(e.report, mask);
    e.report.Text(LadderBlankRow());
}

// Draws three inputs: VAR from p3/p4, MASK from p5/p6 and BIT from p7/p8. The coil names VAR
// again, not the register p9 indexes, since the operation changes VAR in place.
void WriteBitSetResetBox(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    // Goes through W for its accented letter; being static, it is converted once, on the first
    // call.
    static const std::string kExplained = W("|                    |  VAR = VAR&MASK&BIT  | (PONE A UNO ó "
                                            "Zero (SET/RESET) EL BIT CORRESPONDIENTE DEL-  |\n");
    e.report.Text("|                                     AND (BIT_SET/RESET_16_bit)                          "
                  "                |\n");
    e.report.Text(LadderBlankRow());
    // The register is both the input and the result.
    WriteFirstBoxRung(e.report, {"VAR", b.p3, b.p4},
                      "|    0123456789      |  BITWISE S/R 16 bit  |                                     "
                      "       0123456789       |\n",
                      kExplained, {kBoxRightCell, b.p3, b.p4 + 1});
    // Composed by hand because the explanation continues in rows 0 and 1, while BoxInput can
    // replace only the head row. The box stays open here, so the lower rows are label and wall
    // lines, not the foot.
    ComposeRung({"|    XXXXXX-XXX      |                      | -REGISTRO RES_FLT INDEXADO POR LA MASCARA "
                 "ALMACENADA EN EL- |\n",
                 "+--------] [-------->>> MASK                | -REGISTRO ADI, DE ACUERDO AL ESTADO DEL "
                 "REGISTRO RES_BIT)   |\n",
                 kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine},
                {{kBoxLeftCell, b.p5, b.p6 + 1, kCellKeep}});
    g_rungRows.WriteTo(e.report);
    // BIT is the only entry in this span, so it counts as the last one and draws the bottom edge.
    const BoxInput bit[] = {{"BIT", b.p7, b.p8}};
    WriteFurtherBoxRungs(e.report, bit);
    e.report.Text(LadderBlankRow());
}
