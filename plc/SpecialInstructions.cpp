// The blocks outside the instruction families: NULL, LIGHT_GROUP, the user
// special blocks, the program end, the disabled blocks and the bytes that name
// no instruction. Their descriptions, reads, pictures, report entries,
// references, search places, editor commands and script decoders, then the rows.

#include <optional>
#include <string>
#include <vector>

#include "device/ScriptDecoding.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocControlBoxes.h"
#include "plc/DocLogicBoxes.h"
#include "plc/DocumentationReport.h"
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

constexpr int kLightGroupByBo = 20;   // p9 from here on: the group follows BO p9 + 1
constexpr int kLightGroupBoBase = 39; // its group number is p9 - 39

// One row per operand slot, in slot order, and in each row one text per language. SpecialTexts
// indexes the rows by slot minus one, so they must keep this order and cover kOperandSlots.
const std::array<Texts6, 4> kSpecialRoles = {{
    {"Opcional", "Optional", "Optionnel", "Wahlfrei", "Opzionale", "Facultatief"},
    {"Resultado", "Result", W("Résultat"), "Folge", "Risultato", "Resultaat"},
    {"Primer valor indexado", "First indexed value", W("Première valeur indexée"), "Erste indizierten Wert",
     "Primo valore indicizzato", W("Eerste geïndexeerde waarde")},
    {"Variable de proceso", "Process variable", "Grandeur de process", "Prozessvariable",
     "Variabile di processo", "Procesvariabele"},
}};

// ============================== NULL ==============================

std::optional<std::string> DescribeNull(const BlockText&) {
    return "TYPE=0  [ NULL ]";
}

void WriteNull(DocEntryContext& e) {
    WriteNullEntry(e.report, e.ladder);
}

// The row for type 0. Its result places are kNoMatchPlaces, so a search in both results and
// operands ends after the result test. The without text gives the reason for each entry left
// unset; keep it in step when one is added.
const InstructionBehaviour kNull{
    .describe = DescribeNull,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_EMPTY,
    .reportEntry = WriteNull,
    .resultPlaces = &kNoMatchPlaces,
    .operandPlaces = &kNoPlaces,
    .without = "panelRead: an empty block reads nothing; scene: NULL draws only its symbol; reportReads: its "
               "entry shows no value; references: it names no object; modify: an empty block is created, "
               "not modified; decode: the script has no word for it",
};

// ============================== LIGHT_GROUP ==============================

std::optional<std::string> DescribeLightGroup(const BlockText& t) {
    // Below 20 the group number and its RES_BIT number are the same value, so t.R() is printed
    // twice. Unused circuits hold 0 and print as 00.
    if (t.b.p9 < kLightGroupByBo)
        return Format(
            "TYPE=%d [ LIGHTING_GROUP_%02d ]\nControl = RES_BIT:[ %d ] = %d \nCIRCUITS: [%02d] [%02d] "
            "[%02d] [%02d] [%02d] [%02d] [%02d] [%02d]",
            t.T(), t.R(), t.R(), t.view.resultBit, t.b.p1, t.b.p2, t.b.p3, t.b.p4, t.b.p5, t.b.p6, t.b.p7,
            t.b.p8);
    // Here the group and its BO are numbered apart: p9 40 prints group 01, as 40 - 39 is 1, while
    // the BO's own number comes from t.R().
    return Format(
        "TYPE=%d [ LIGHTING_GROUP_%02d ]\nControl = SB:[ %d ] = %d \nCIRCUITS: [%02d] [%02d] [%02d] "
        "[%02d] [%02d] [%02d] [%02d] [%02d]",
        t.T(), t.b.p9 - kLightGroupBoBase, t.R(), t.view.resultBit, t.b.p1, t.b.p2, t.b.p3, t.b.p4, t.b.p5,
        t.b.p6, t.b.p7, t.b.p8);
}

// The control bit; a group a BO controls shows that BO's value, 0 when it
// cannot be read, never the bit read before.
BlockView ReadLightGroup(BlockView v) {
    const LogicBlock& b = v.block;
    // StoreLiveResult runs first because the BO's value, for a group that has one, must be the
    // last written to resultBit.
    StoreLiveResult(v, 0.0f, ReadResultBit(b));
    if (b.p9 >= kLightGroupByBo) v.resultBit = TruncateToInt(ReadObjectValue(kObjBO, b.p9).value_or(0.0f));
    return v;
}

BlockView ReadLightGroupEntry(BlockView view, const WalkBlock&, bool) {
    view.resultBit = ReadResBitValue(view.block.p9, view.block.p9).value_or(0);
    return view;
}

// Its control bit or output, then the outputs it switches.
void LightGroupReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    // A p9 from 20 to 39, or from 60 on, records no control reference, though its circuits are
    // still recorded below.
    if (b.p9 < 20) {
        r.R(kObjResBit, b.p9);
    } else if (b.p9 >= 40 && b.p9 < 60) {
        r.R(kObjBO, b.p9); // a group controlled by a binary output
    }
    // Circuits hold one-based numbers with 0 for none, while references take zero-based indexes:
    // circuit 7 is recorded as BO index 6, and a 0 passed on would become -1.
    for (int output : {b.p1, b.p2, b.p3, b.p4, b.p5, b.p6, b.p7, b.p8})
        if (output != 0) r.W(kObjBO, output - 1);
}

bool P9Below20(const LogicBlock& b) { // a group controlled by a RES_BIT
    return b.p9 < 20;
}
bool P9From40To59(const LogicBlock& b) { // a group controlled by a BO
    return b.p9 >= 40 && b.p9 <= 59;
}
// Without this guard a group with no circuit at all would answer a search for any BO.
bool SomeCircuit(const LogicBlock& b) { // a group with a circuit
    return b.p1 || b.p2 || b.p3 || b.p4 || b.p5 || b.p6 || b.p7 || b.p8;
}
// p9 is zero-based, so Fixed's default offset of 1 applies: p9 40 answers a search for BO 41, and
// p9 4 one for RES_BIT 5.
constexpr SearchPlaces kLightGroupResults{.any = {Kind(kObjResBit, P9Below20), Kind(kObjBO, P9From40To59)},
                                          .places = {Fixed(kObjResBit, 9), Fixed(kObjBO, 9)}};
// The offset of 0 makes circuit 7 match number 7 and not 8. An empty circuit cannot match, since a
// numbered search starts at 1 and number 0 goes to the any list.
constexpr SearchPlaces kLightGroupOperands{
    .any = {Kind(kObjBO, SomeCircuit)},
    // the circuits hold one-based numbers
    .places = {Fixed(kObjBO, 1, 0), Fixed(kObjBO, 2, 0), Fixed(kObjBO, 3, 0), Fixed(kObjBO, 4, 0),
               Fixed(kObjBO, 5, 0), Fixed(kObjBO, 6, 0), Fixed(kObjBO, 7, 0), Fixed(kObjBO, 8, 0)}};

template <int Type> bool OwnType(const LogicBlock& b) {
    return b.type == Type;
}
const EditorCommand kLightGroupCommand{{IDC_LOGIC_LIGHT_GROUP, IDC_LOGIC_SHORT_LIGHT_GROUP},
                                       IDD_LIGHT_GROUP,
                                       OwnType<kTypeLightGroup>,
                                       kTypeLightGroup};

// Control bit, then eight outputs stored by their own numbers.
ScriptRefusal DecodeLightGroup(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    std::vector<ScriptOperand> ops;
    // Nine operands are asked for, so ops[0] to ops[8] may be indexed only once Operands has
    // reported None.
    if (const ScriptRefusal refusal = Operands(d, 0, 9, ops); refusal != ScriptRefusal::None) return refusal;
    // These ranges become p9 0 to 19 and 40 to 59, the two that LightGroupReferences and the
    // search guards tell apart.
    if (!Is(ops[0], kObjResBit, 1, 20) && !Is(ops[0], kObjBO, 41, 60)) return ScriptRefusal::WrongKind;
    for (int i = 1; i <= 8; ++i) {
        const ScriptOperand& out = ops[static_cast<std::size_t>(i)];
        // Outputs stop at BO 40, so a BO that may control a group, 41 to 60, cannot also be one of
        // its circuits. A refusal here leaves the circuits before it already written in the block.
        if (out.type != kObjNone && !Is(out, kObjBO, 1, 40)) return ScriptRefusal::WrongKind;
        b[i] = out.type == kObjNone ? 0 : out.number;
    }
    b.p9 = ops[0].number - 1;
    return ScriptRefusal::None;
}

const InstructionBehaviour kLightGroup{
    .describe = DescribeLightGroup,
    .liveRead = ReadLightGroup,
    .symbol = IDB_PLC_LIGHT_GROUP,
    .scene = [](BlockPainter& p) { p.LightGroupRung(); },
    .reportReads = ReadLightGroupEntry,
    .reportEntry = WriteLightGroupEntry,
    .references = LightGroupReferences,
    .resultPlaces = &kLightGroupResults,
    .operandPlaces = &kLightGroupOperands,
    .modifyCommand = &kLightGroupCommand,
    .decode = DecodeLightGroup,
    .without = "panelRead: the rung reads nothing more",
};

// ============================== the user special blocks ==============================

std::optional<std::string> DescribeSpecial(const BlockText& t) {
    // t.R() stands between operands 3 and 4 in the argument list because the text prints it right
    // after OP3; moving a field in the text means moving its argument too.
    return Format(
        "TYPE=%d [ SPECIAL  ] \nOP1:[ %s-%02d ] opcional\nOP2:[ %s-%02d ] process result\nOP3:[ %s-%02d ] "
        "1er indice de [%d]\nOP4:[ %s-%02d ] variable de proceso",
        t.T(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.R(), t.K(4), t.N(4));
}

void PaintSpecial(BlockPainter& p) {
    p.SpecialTexts();
}

void SpecialReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    // The second operand, p3 and p4, is recorded both as written and as read; the other operands
    // are recorded as read.
    r.W(b.p3, b.p4);
    r.R(b.p1, b.p2);
    r.R(b.p3, b.p4);
    // p9 is one less than the number of registers recorded, so p9 2 records p6, p6 + 1 and p6 + 2,
    // each under kind p5.
    for (int j = 0; j <= b.p9; ++j)
        r.R(b.p5, b.p6 + j);
    r.R(b.p7, b.p8);
}

bool SpecialType(const LogicBlock& b) {
    return IsSpecialType(b.type);
}
int SpecialHandOver(const LogicBlock& b) {
    return b.type;
}
const EditorCommand kSpecialCommand{
    {IDC_LOGIC_SPECIAL, IDC_LOGIC_SHORT_SPECIAL}, IDD_SPECIAL, SpecialType, 0, 0, SpecialHandOver};

// Type constant S (101.. gives type 100..), A, B, register block C, count K, D.
ScriptRefusal DecodeSpecial(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    std::vector<ScriptOperand> ops;
    if (const ScriptRefusal refusal = Operands(d, 0, 6, ops); refusal != ScriptRefusal::None) return refusal;
    const ScriptOperand& type = ops[0];
    const ScriptOperand& block = ops[3];
    const ScriptOperand& count = ops[4];
    if (type.type != kObjKByte) return ScriptRefusal::WrongKind;
    // Script constants are one above the stored type, so the lowest one accepted is stored below
    // as kTypeSpecialFirst itself.
    if (type.number < kTypeSpecialFirst + 1) return ScriptRefusal::WrongOperand;
    // The range is tested before the kind, so a block wrong in both is refused as WrongOperand;
    // the count below is tested the other way round.
    if (!NumberIn(block, 1, 95)) return ScriptRefusal::WrongOperand;
    if (!IsDataRegister(block)) return ScriptRefusal::WrongKind;
    if (count.type != kObjKByte) return ScriptRefusal::WrongKind;
    if (!NumberIn(count, 2, 11)) return ScriptRefusal::WrongOperand;
    // Puts A in p1 and p2, B in p3 and p4, C in p5 and p6 and D in p7 and p8, the layout
    // SpecialReferences reads. The count is left out because it goes to p9.
    if (const ScriptRefusal refusal = Pairs(b, {&ops[1], &ops[2], &block, &ops[5]});
        refusal != ScriptRefusal::None)
        return refusal;
    b.type = type.number - 1;
    // Counts 2 to 11 are stored as 0 to 9; the range test above keeps this from going negative.
    b.p9 = count.number - 2;
    // B is the operand SpecialReferences records as written, so the two places must name the same
    // one.
    decoded.written = ops[2];
    return ScriptRefusal::None;
}

const InstructionBehaviour kSpecial{
    .describe = DescribeSpecial,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_SPECIAL,
    .scene = PaintSpecial,
    .reportEntry = WriteSpecialEntry,
    .references = SpecialReferences,
    .modifyCommand = &kSpecialCommand,
    .decode = DecodeSpecial,
    .without = "panelRead: the texts show the live operands; reportReads: the entry shows no live value; "
               "resultPlaces: the search stops at types beyond 42; operandPlaces: the search stops at types "
               "beyond 42",
};

// ============================== the program end ==============================

std::optional<std::string> DescribeEnd(const BlockText&) {
    return "TYPE=255 [ LAST BLOCK ]";
}

void WriteEnd(DocEntryContext& e) {
    WriteProgramEndEntry(e.report, e.ladder, e.language, e.continues);
}

constexpr std::string_view kEndWithout =
    "panelRead: it reads nothing; scene: it draws only its symbol; reportReads: its entry shows no value; "
    "references: it names no object; resultPlaces: the search stops at types beyond 42; operandPlaces: "
    "the search stops at types beyond 42; modify: it is no instruction to modify";

const InstructionBehaviour kEnd{
    .describe = DescribeEnd,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_END,
    .reportEntry = WriteEnd,
    .decode = DecodeTypeOnly,
    .without = kEndWithout,
};

// ============================== disabled blocks and other bytes ==============================

std::optional<std::string> DescribeDisabled(const BlockText& t) {
    // The type byte is printed in hexadecimal with at least two digits, so 200 would read C8.
    return Format("Type=%02X hex [Disabled]", t.b.type);
}

// A disabled block keeps the cleared values of the refresh.
BlockView ReadNothing(BlockView view) {
    return view;
}

void WriteDisabled(DocEntryContext& e) {
    WriteDisabledBlock(e.report, e.ladder, e.language, e.view.block.type);
}

const InstructionBehaviour kDisabled{
    .describe = DescribeDisabled,
    .liveRead = ReadNothing,
    .symbol = IDB_PLC_ATOM,
    .reportEntry = WriteDisabled,
    .without =
        "panelRead: it reads nothing; scene: it draws only its symbol; reportReads: its entry shows no "
        "value; references: it names no object; resultPlaces: the search stops at types beyond 42; "
        "operandPlaces: the search stops at types beyond 42; modify: it is enabled, not modified; "
        "decode: the script has no word for it",
};

std::optional<std::string> DescribeUnknown(const BlockText& t) {
    return Format("TYPE=%d [ UKNOWN ]", t.b.type);
}

void WriteUnknown(DocEntryContext& e) {
    WriteUnknownEntry(e.report, e.ladder, e.language, e.view.block.type);
}

const InstructionBehaviour kUnknown{
    .describe = DescribeUnknown,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_ATOM,
    .reportEntry = WriteUnknown,
    .without =
        "panelRead: it reads nothing; scene: it draws only its symbol; reportReads: its entry shows no "
        "value; references: it names no object; resultPlaces: the search stops at types beyond 42; "
        "operandPlaces: the search stops at types beyond 42; modify: it is no instruction to modify; "
        "decode: the script has no word for it",
};

} // namespace

// ============================== the painter's pieces ==============================

void BlockPainter::SpecialTexts() {
    Font(PaintFont::Heading);
    // Slots are one-based for Op and Value, while the rows start at y 50 and stand 60 apart: slot
    // 3 has its first line at 170 and its second, drawn by the later loops, at 190.
    for (int i = 0; i < kOperandSlots; ++i) {
        const int slot = i + 1, y = 50 + 60 * i;
        const OperandRef op = Op(slot);
        // Set again on each pass, as the one before ended in black.
        Colors(kPaintBlue, kPaintWhite);
        Out(150, y, Format("Operand %d", slot));
        textColor = kPaintMagenta;
        Out(250, y, Format("%s-%d", KindName(op.kindByte).c_str(), op.indexByte + 1));
        textColor = kPaintBlack;
        Out(350, y, Format("%5.3f", static_cast<double>(Value(slot))));
    }
    textColor = kPaintRed;
    for (int i = 0; i < kOperandSlots; ++i)
        Out(350, 70 + 60 * i, Tr6(kSpecialRoles[static_cast<std::size_t>(i)], ctx.language));
    textColor = kPaintGray;
    for (int i = 0; i < kOperandSlots; ++i) {
        const OperandRef op = Op(i + 1);
        Out(150, 70 + 60 * i, "[" + Label(op.kindByte, op.indexByte + 1) + "]");
    }
}

void BlockPainter::LightGroupRung() {
    // Raised before the cells are painted, so both the wire and the coil are drawn with it set.
    lightingGroup = true;
    PaintSymbolCell(0, 0, Wire(Result()));
    PaintSymbolCell(5, 0, Coil());
    Font(PaintFont::Heading);
    Colors(Result() ? kPaintGreen : kPaintRed, kPaintWhite);
    const int relays[8] = {b.p1, b.p2, b.p3, b.p4, b.p5, b.p6, b.p7, b.p8};
    // Each circuit keeps its own position even when others are empty: p6 has i 5, so it stands at
    // x 260, y 120, the second row of the right column.
    for (int i = 0; i < 8; ++i)
        if (relays[i] != 0) Out(i < 4 ? 160 : 260, 100 + 20 * (i % 4), Format("Relay-%d", relays[i]));
    // Selects the system font again so that text drawn later does not come out in the heading
    // font.
    Font(PaintFont::System);
}

// The first test that holds picks the row, and the reference is to a constant of this file, which
// outlives the call. NotOfFamily must not return, because no value is given after it.
const InstructionBehaviour& SpecialInstructions(int type) {
    if (type == kTypeNull) return kNull;
    if (type == kTypeLightGroup) return kLightGroup;
    if (IsSpecialType(type)) return kSpecial;
    if (type == kTypeEnd) return kEnd;
    if (IsDisabledType(type)) return kDisabled;
    if (FlowOf(type) == BlockFlow::NoInstruction) return kUnknown;
    NotOfFamily("SpecialInstructions", type);
}
