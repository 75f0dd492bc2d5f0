// The assignment and transfer instructions: OUT_ASSIGN and MULTI_TRANSF.
// Their descriptions, destination reads, rung and panels, report entries,
// references, search places, the output chooser's commands and the output
// assignment's script decoder, then the rows.

#include <optional>
#include <string>
#include <vector>

#include "device/GatewayOperands.h"
#include "device/OperandKinds.h"
#include "device/ScriptDecoding.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocLogicBoxes.h"
#include "plc/DocOutAssignBox.h"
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

namespace {

using namespace places;
using namespace script;

// Spanish, English, French, German, Italian, Dutch, the order Tr6 indexes by language. The
// accented rows and the German one go through W; the others are plain literals.
const Texts6 kDualAssignText = {
    W("** Operación de asignar salida dual **"),          "** Operation to assign dual outputs **",
    W("** Opération pour affecter une sortie double **"), "** Operation zum Zuweisen von Dual-Output **",
    "** Operazione per assegnare la doppia uscita **",    "** Werking om dubbele uitvoer toe te wijzen **",
};
// These are formats, not plain texts: OutputRung passes exactly one double, so a translation must
// keep its single %5.0f. The value is rounded and padded to five columns, so 12 prints with three
// blanks before it.
const Texts6 kOutputValue = {"%5.0f = Valor salida", "%5.0f = Output value",     "%5.0f = Valeur de sortie",
                             "%5.0f = Ausgabewert",  "%5.0f = Valore di uscita", "%5.0f = Uitvoerwaarde"};
const Texts6 kInputWord = {"Entrada", "Input", W("Entreé"), "Eingang", "Ingresso", "Ingang"};
// Decides between the two drawings in BlockPainter::OutAssign: a destination of these kinds gets a
// rung with contact and coil, another kind the value panel.
bool BinaryDestination(int kind) {
    return kind == kObjBI || kind == kObjBO || kind == kObjResBit;
}

// Compared with p9 in the painter, while the description, references, search places and decoder
// test kDualAssignMark. The two must have the same value, or a block marked dual by the decoder is
// drawn without its notice.
constexpr int kDualAssignment = 127;

// ============================== OUT_ASSIGN ==============================

std::optional<std::string> DescribeOutAssign(const BlockText& t) {
    // The destination's kind, not the source's, settles how the value is printed, because the
    // value shown is the one read back from the destination.
    const int destination = OperandKind(t.b.p3);
    // These kinds print three decimals and the others none: 12.345 appears as 12.345 for an analog
    // output and as 12 for a binary one.
    const bool decimals = destination == kObjAO || destination == kObjADF || destination == kObjResFlt ||
                          destination == kObjRemote;
    // For this type p9 tells whether there is a second pair; it is not a result register, which is
    // why the text is built here and not by Plain, whose second argument is p9 + 1.
    if (t.b.p9 != kDualAssignMark) {
        if (!decimals)
            return Format(
                "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.0f%s \nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest", t.T(),
                t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2));
        return Format("TYPE=%d  [ OUTPUT_ASSIGN ] = %1.3f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest",
                      t.T(), t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2));
    }
    // The dual texts add operands 3 and 4, the second source and destination. The single value
    // printed still belongs to the first destination.
    if (!decimals)
        return Format(
            "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.0f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest\nOP3:[ "
            "%s-%02d ]src  -->  OP4:[ %s-%02d ]dest **second assignment**",
            t.T(), t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.K(4), t.N(4));
    return Format(
        "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.3f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest\nOP3:[ "
        "%s-%02d ]src  -->  OP4:[ %s-%02d ]dest **second assignment**",
        t.T(), t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.K(4), t.N(4));
}

// The destination (operand 2, unpacked) as the drawing shows it.
BlockView ReadOutAssign(BlockView v) {
    // The view came by value, so the changes below reach the caller only through the returned
    // copy.
    const int kind = v.block.p3;
    const int number = v.block.p4;
    float working = 0;
    // Starts from the flags already in the view, so a kind that reads no bit, or a failed read,
    // passes them on unchanged.
    int resultBit = v.liveFlags;
    // Cleared before any branch, since only a binary output sets it again; otherwise a padlock
    // from an earlier read could stay on the drawing.
    v.destOverride = 0;
    if (v.gatewayDatabase) {
        // A failed gateway read leaves the value 0 and the flags as they were. This path returns
        // early and never asks for an override byte.
        if (const std::optional<float> value = ReadGatewayValue(kind, number)) {
            working = *value;
            // Only the low eight bits are kept: 1.0 gives 1, 256.0 gives 0.
            resultBit = TruncateToInt(*value) & 0xFF;
        }
        StoreLiveResult(v, working, resultBit);
        return v;
    }
    switch (kind) {
    // Nothing is read for these kinds, so the value stored is 0 and the flags stay.
    case kObjAI:
    case kObjBI:
    case kObjKByte:
        break;
    case kObjBO:
        if (const std::optional<float> value = ReadObjectValue(kObjBO, number)) {
            working = *value;
            resultBit = TruncateToInt(*value) & 0xFF;
        }
        // Read apart from the output's value, so either may fail without the other. OutputRung
        // tests bits 0x80 and 0x40 of this byte.
        if (const std::optional<int> overrideByte = ReadBoOverride(number))
            v.destOverride = static_cast<std::uint8_t>(*overrideByte);
        break;
    case kObjResBit:
    case kObjTimer: {
        // A timer destination shows its control bit, not its count.
        const int bitNumber = kind == kObjTimer ? number + kTimerControlBase : number;
        // Timer control bits lie kTimerControlBase above the timer's number in the same bit space
        // as the result bits. First and last bit are equal, so one bit is asked for; a failed read
        // counts as 0.
        resultBit = ReadResBitValue(bitNumber, bitNumber).value_or(0);
        // Value and bit are kept equal, so the description and the rung agree.
        working = static_cast<float>(resultBit);
        break;
    }
    default:
        working = ReadOperandValue(kind, number, OperandRead::Base).value_or(0.0f);
        break;
    }
    StoreLiveResult(v, working, resultBit);
    return v;
}

void PaintAssignedOperands(BlockPainter& p) {
    // The colour is painter state and lasts until it is set again; the purple chosen for the
    // destination stays in force on return.
    p.textColor = kPaintBlue;
    p.Out(200, 130, Tr6(kInputWord, p.ctx.language));
    p.Out(200, 155, p.OperandText(1));
    p.textColor = kPaintPurple;
    p.Out(200, 225, p.OperandText(2));
}

void PaintValueOut(BlockPainter& p) {
    p.Out(200, 180, "Value out");
}

// The row's scene is a free function taking the painter, so this passes the call on to the member.
void PaintOutAssign(BlockPainter& p) {
    p.OutAssign();
}

} // namespace

void BlockPainter::OutAssign() {
    if (b.p9 == kDualAssignment) {
        Font(PaintFont::Large);
        Colors(kPaintWhite, kPaintBlue);
        Out(80, 250, Tr6(kDualAssignText, ctx.language));
    }
    if (BinaryDestination(b.p3)) {
        // The rung is drawn from the remembered value, not from the flags. Truncation drops the
        // fraction: 0.9 gives 0, 1.0 gives 1.
        view.resultBit = TruncateToInt(remembered);
        OutputRung();
    } else {
        ValuePanel({.resultOperand = PaintAssignedOperands, .mark = PaintValueOut});
    }
}

void BlockPainter::OutputRung() {
    PaintSymbolCell(6, 0, IDB_CELL_RAIL);
    // Bit 0x80 wins over 0x40, so 0xC0 shows only the local padlock. With neither set the byte is
    // cleared, so that a leftover such as 0x01 does not draw the dashed contact below.
    if (view.destOverride & 0x80)
        Picture(IDB_PLC_PADLOCK_LOCAL, 350, 30, 75);
    else if (view.destOverride & 0x40)
        Picture(IDB_PLC_PADLOCK_COMM, 350, 30, 75);
    else
        view.destOverride = 0;
    // An override hides the open or closed state of the contact, while the wire after it still
    // follows the result.
    PaintSymbolCell(1, 0,
                    view.destOverride != 0 ? IDB_CELL_DASHED
                    : Result()             ? IDB_CELL_CLOSED
                                           : IDB_CELL_OPEN);
    PaintSymbolCell(7, 0, Wire(Result()));
    PaintSymbolCell(2, 0, Coil());
    Font(PaintFont::Heading);
    Colors(ctx.showNames == 1 ? kPaintMagenta : kPaintBlue, kPaintWhite);
    Out(320, 110, OperandText(2));
    Font(PaintFont::Large);
    textColor = kPaintPurple;
    Out(150, 130, Format(Tr6(kOutputValue, ctx.language).c_str(), static_cast<double>(remembered)));
    Font(PaintFont::System);
}

namespace {

// Sources count as reads and destinations as writes. The second pair is recorded only for a dual
// block, since p5 to p8 mean nothing otherwise.
void OutAssignReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.R(b.p1, b.p2);
    r.W(b.p3, b.p4);
    if (b.p9 == kDualAssignMark) {
        r.R(b.p5, b.p6);
        r.W(b.p7, b.p8);
    }
}

// Also serves as the condition on the second pair in both search tables, so the search finds the
// same points as OutAssignReferences.
bool Dual(const LogicBlock& b) { // with its second transfer
    return b.p9 == kDualAssignMark;
}
// The results are the destinations, in fields 3 and 4, and 7 and 8; the numbers name the p fields,
// not operand slots.
constexpr SearchPlaces kOutAssignResults{.any = {KindIn(3), KindIn(7, Dual)},
                                         .places = {Place(3, 4), Place(7, 8, Dual)}};
constexpr SearchPlaces kOutAssignOperands{.any = {KindIn(1), KindIn(5, Dual)},
                                          .places = {Place(1, 2), Place(5, 6, Dual)}};

// One or two source/destination pairs. For the gateway's PLCs the operands are
// stored in the gateway database's numbering; only here may an operand name the
// controller behind the SPI bridge.
ScriptRefusal DecodeOutAssign(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    const bool dual = d.Form() == 1;
    std::vector<ScriptOperand> ops(dual ? 4 : 2);
    // All operands are read before the first is stored, so a syntax refusal leaves the block
    // untouched.
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (const ScriptRefusal refusal = d.Operand(i, ops[i], true); refusal != ScriptRefusal::None)
            return refusal;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        // Outside the gateway a number must be 1 to kLastByte and Pair may still refuse. A refusal
        // at the second operand comes after the first was stored, so a refused block must not be
        // used.
        if (!d.GatewayScope()) {
            if (!NumberIn(ops[i], 1, kLastByte)) return ScriptRefusal::WrongOperand;
            if (const ScriptRefusal refusal = Pair(b, slot, ops[i]); refusal != ScriptRefusal::None)
                return refusal;
            continue;
        }
        const std::optional<OperandRef> stored =
            EncodeGatewayOperand(ops[i].type, ops[i].number, ops[i].scope == kScriptScopeSpi);
        if (!stored) return ScriptRefusal::GatewayOperand;
        SetOperand(b, slot, *stored);
    }
    // Set last, once all four operands are stored; without the mark the second pair would be
    // ignored by the references and the search.
    if (dual) b.p9 = kDualAssignMark;
    return ScriptRefusal::None;
}

// ============================== MULTI_TRANSF ==============================

std::optional<std::string> DescribeMultiTransfer(const BlockText& t) {
    // p9 holds the count less one, so R() yields the number of objects: p9 = 4 prints 5. The label
    // strings are temporaries that live until Format returns.
    return Format(
        "TYPE=%d [ MULTI_TRANSFER ]\nObjects transfered:  %d\nOP1:[ %s-%02d ] (%s) source, OP2:[ %s-%02d ] "
        "(%s) destination",
        t.T(), t.R(), t.K(1), t.N(1), t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str());
}

void PaintTransferredRuns(BlockPainter& p) {
    const LogicBlock& b = p.b;
    const std::string source(DocKindName(OperandKind(b.p1), 1));
    const std::string destination(DocKindName(OperandKind(b.p3), 1));
    p.Out(150, 205, Format("Objects being transfered: %d", b.p9 + 1));
    // Both ends are one-based: p2 = 0 and p9 = 4 print [1..5], and a destination with p4 = 9
    // prints [10..14].
    p.Out(150, 230, Format("Source (%s-[%d..%d]) -->", source.c_str(), b.p2 + 1, b.p2 + b.p9 + 1));
    p.Out(150, 255, Format("--> Destination (%s-[%d..%d])", destination.c_str(), b.p4 + 1, b.p4 + b.p9 + 1));
}

void PaintMultiTransfer(BlockPainter& p) {
    // Supplies its own result line and replaces the result operand with PaintNothing, as the block
    // has a run of objects and no single result.
    p.ValuePanel({.barGraph = false,
                  .valueRows = true,
                  .rowRule = false,
                  .resultLine = PaintTransferredRuns,
                  .resultOperand = PaintNothing});
}

void MultiTransferReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    // The bound is inclusive because p9 is the count less one: p9 = 4 records five reads and five
    // writes, pairing equal offsets.
    for (int j = 0; j <= b.p9; ++j) {
        r.R(b.p1, b.p2 + j);
        r.W(b.p3, b.p4 + j);
    }
}

// kRunOfP9 lets the search match points inside the run, not just its first.
constexpr SearchPlaces kTransferResults{.any = {KindIn(3)}, .places = {Run(3, 4, kRunOfP9)}};
constexpr SearchPlaces kTransferOperands{.any = {KindIn(1)}, .places = {Run(1, 2, kRunOfP9)}};

// The counted form: source, destination, and the count twice (as OP3 and as
// the fourth word, stored in p9), each a byte constant of 2..41.
ScriptRefusal DecodeMultiTransfer(ScriptLine& d, ScriptDecode& decoded) {
    return DecodeCounted(d, decoded, [](const std::vector<ScriptOperand>& ops) {
        // Indexes the third and fourth operands without a size check, so DecodeCounted must
        // deliver at least four.
        if (!Is(ops[2], kObjKByte, 2, 41) || !Is(ops[3], kObjKByte, 2, 41)) return ScriptRefusal::WrongTransferCount;
        return ScriptRefusal::None;
    });
}

// ============================== the commands and rows ==============================

template <int Type> bool OwnType(const LogicBlock& b) {
    return b.type == Type;
}
// No buttons of its own: it is reached as a choice of kOutputChooserCommand.
const EditorCommand kAssignOutputCommand{{}, IDD_ASSIGN_OUTPUT, OwnType<kTypeOutAssign>, kTypeOutAssign};
const EditorCommand kMultiTransferCommand{
    {}, IDD_MULTI_TRANSFER, OwnType<kTypeMultiTransfer>, kTypeMultiTransfer};
// The order of the choices is tied to modifyChoice in the two rows, which counts from one: 1 for
// the assignment, 2 for the transfer. Reordering them means changing both rows.
const EditorCommand kOutputChooserCommand{.buttons = {IDC_LOGIC_OUTPUT_ASSIGN, IDC_LOGIC_SHORT_OUTPUT},
                                          .dialog = IDD_OUTPUT_CHOOSER,
                                          .choices = {&kAssignOutputCommand, &kMultiTransferCommand},
                                          .gated = 0b10};

const InstructionBehaviour kOutAssign{
    .describe = DescribeOutAssign,
    .liveRead = ReadOutAssign,
    .symbol = IDB_PLC_OUT_ASSIGN,
    .scene = PaintOutAssign,
    .reportEntry = WriteOutAssignEntry,
    .references = OutAssignReferences,
    .resultPlaces = &kOutAssignResults,
    .operandPlaces = &kOutAssignOperands,
    .modifyCommand = &kOutputChooserCommand,
    .modifyChoice = 1,
    .decode = DecodeOutAssign,
    .without = "panelRead: the live read brings the destination; reportReads: the entry shows no live value",
};

// liveRead is ReadNothingMore, as the panel and description need only the block's own bytes.
const InstructionBehaviour kMultiTransfer{
    .describe = DescribeMultiTransfer,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_MULTI_TRANSFER,
    .scene = PaintMultiTransfer,
    .reportEntry = WriteMultiTransferEntry,
    .references = MultiTransferReferences,
    .resultPlaces = &kTransferResults,
    .operandPlaces = &kTransferOperands,
    .modifyCommand = &kOutputChooserCommand,
    .modifyChoice = 2,
    .decode = DecodeMultiTransfer,
    .without = "panelRead: the panel shows the block's own bytes; reportReads: the entry shows no live value",
};

} // namespace

const InstructionBehaviour& AssignTransferInstructions(int type) {
    if (type == kTypeOutAssign) return kOutAssign;
    if (type == kTypeMultiTransfer) return kMultiTransfer;
    // Must not return, since no value follows for the caller.
    NotOfFamily("AssignTransferInstructions", type);
}
