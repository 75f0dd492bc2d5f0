/*
 * Holds the table of PLC instruction types and converts program blocks between the forms their ten
 * fields take: stored, packed, numbered from one for display, and text in labels and comment
 * chains. Type queries such as FlowOf, HoldsPackedOperands and ScriptMnemonic go through
 * CatalogueRowOf, which finds a row for any type value. Indexed access to the fields lets the text
 * functions walk p1 to p9 in a loop. Packing and label writing change the caller's block, while
 * the shown-form functions return a changed copy. Apart from the shared tag string set by
 * PlcCoreTag, nothing is kept between calls.
 */
#include "device/LogicBlock.h"

#include <algorithm>

namespace {

// The order here defines what block[i] means: 0 is the type and 1 to 9 are p1 to p9. The label and
// comment functions depend on it, for instance when they write block[3 + c] to reach p3 onwards.
constexpr std::array<int LogicBlock::*, kBlockBytes> kFields = {
    &LogicBlock::type, &LogicBlock::p1, &LogicBlock::p2, &LogicBlock::p3, &LogicBlock::p4,
    &LogicBlock::p5,   &LogicBlock::p6, &LogicBlock::p7, &LogicBlock::p8, &LogicBlock::p9,
};

// Kind byte and index byte of each operand slot.
constexpr std::array<std::pair<int LogicBlock::*, int LogicBlock::*>, kOperandSlots> kSlots = {{
    {&LogicBlock::p1, &LogicBlock::p2},
    {&LogicBlock::p3, &LogicBlock::p4},
    {&LogicBlock::p5, &LogicBlock::p6},
    {&LogicBlock::p7, &LogicBlock::p8},
}};

// One bit for each operand slot, with slot 1 lowest: 0x7 marks slots 1 to 3, and kOp2 marks slot 2
// alone.
constexpr std::uint8_t kOp1 = 0x1, kOp12 = 0x3, kOp2 = 0x2, kOp123 = 0x7, kOp1234 = 0xF;

using R = ResultUse;
using L = LiveResult;
using S = ShownForm;
using F = ScriptForm;
using B = BlockFlow;
using Fam = InstructionFamily;

// Types 0 to 42 take the first 43 rows and five further rows follow, 48 in all. CatalogueRowOf
// picks those five by the constants below, and no compile-time check covers their order, so rows
// and constants have to be moved together.
constexpr std::size_t kCatalogueRows = kTypeLastInstruction + 1 + 5;
constexpr std::size_t kCommentRow = kTypeLastInstruction + 1;
constexpr std::size_t kSpecialRow = kCommentRow + 1;
constexpr std::size_t kEndRow = kSpecialRow + 1;
constexpr std::size_t kDisabledRow = kEndRow + 1;
constexpr std::size_t kNoInstructionRow = kDisabledRow + 1;

// type, name, operand slots, p9, inverted result, packed operands, result read, shown form,
// script mnemonics, script form, missing on the gateway, the instruction dialogs' type list text,
// the search's name, the type count's name, the flow, the family of its behaviour
// clang-format off
constexpr std::array<InstructionInfo, kCatalogueRows> kCatalogue = {{
    {0, "NULL        ", 0, R::None, false, false, L::None, S::Standard, {}, F::None, false, "NULL", "NULL", "TYP_NULL", B::Empty, Fam::Special},
    {1, "LIGHT_GROUP ", 0, R::ControlSource, false, false, L::Bit, S::LightGroup, {"LT_GROUP"}, F::LightGroup, false, "LIGHT_GROUP     GrupoIlum/LightingGrp/GroupeD'Eclarige", "IL_GR", "TYP_IL_GR", B::Step, Fam::Special},
    {2, "AND         ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard, {"AND"}, F::Logic, false, "AND                      R_BIT= (OP1 && OP2 && OP3 && OP4) || BIT_TEST-SET_16", "AND", "TYP_AND", B::Step, Fam::Logic},
    {3, "NAND        ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard, {"NAND"}, F::Logic, false, "NAND                   R_BIT=!( OP1 && OP2 && OP3 && OP4 )", "NAND", "TYP_NAND", B::Step, Fam::Logic},
    {4, "OR          ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard, {"OR"}, F::Logic, false, "OR                        R_BIT=(OP1 || OP2 || OP3 || OP4)", "OR", "TYP_OR", B::Step, Fam::Logic},
    {5, "NOR         ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard, {"NOR"}, F::Logic, false, "NOR                      R_BIT=!(OP1 || OP2 || OP3 || OP4)", "NOR", "TYP_NOR", B::Step, Fam::Logic},
    {6, "XOR         ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"XOR"}, F::Logic, false, "XOR                      R_BIT=(OP1 xor OP2)", "XOR", "TYP_XOR", B::Step, Fam::Logic},
    {7, "NXOR        ", kOp12, R::ResBit, true, false, L::Bit, S::Standard, {"NXOR"}, F::Logic, false, "NXOR                    R_BIT=!(OP1 xor OP2)", "NXOR", "TYP_NXOR", B::Step, Fam::Logic},
    {8, "INVERT      ", kOp1, R::ResBit, true, false, L::Bit, S::Standard, {"INVERT"}, F::Logic, false, "INVERT                 R_BIT=!(OP1)", "INV", "TYP_INV", B::Step, Fam::Logic},
    {9, "ADD         ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard, {"ADD"}, F::Logic, false, "ADD                       R_FLT = OP1 + OP2 + OP3 + OP4", "SUMA", "TYP_SUM", B::Step, Fam::Arithmetic},
    {10, "SUBTRACT    ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard, {"SUBTRACT"}, F::Logic, false, "SUBSTRACT         R_FLT = OP1 - OP2 - OP3 - OP4", "RESTA", "TYP_SUB", B::Step, Fam::Arithmetic},
    {11, "MULTIPLY    ", kOp12, R::ResFlt, false, false, L::Float, S::Standard, {"MULTIPLY"}, F::Logic, false, "MULTIPY               R_FLT = OP1 * OP2 ", "MULT", "TYP_MULT", B::Step, Fam::Arithmetic},
    {12, "DIVIDE      ", kOp12, R::ResFlt, false, false, L::Float, S::Standard, {"DIVIDE"}, F::Logic, false, "DIVIDE                  R_FLT = OP1 / OP2", "DIV", "TYP_DIV", B::Step, Fam::Arithmetic},
    {13, "COMPARE >   ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_GT"}, F::Logic, false, "COMP.  (>)             R_BIT=OP1 > OP2", "MAY", "TYP_COMP(>)", B::Step, Fam::Logic},
    {14, "COMPARE >=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_GET"}, F::Logic, false, "COMP.  (>=)           R_BIT=OP1 >= OP2", "MAY_IG", "TYP_COMP(>=)", B::Step, Fam::Logic},
    {15, "COMPARE <   ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_LT"}, F::Logic, false, "COMP.  (<)             R_BIT=OP1 < OP2", "MEN", "TYP_COMP(<)", B::Step, Fam::Logic},
    {16, "COMPARE <=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_LET"}, F::Logic, false, "COMP.  (<=)           R_BIT=OP1 <= OP2", "MEN_IG", "TYP_COMP(<=)", B::Step, Fam::Logic},
    {17, "COMPARE ==  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_EQ"}, F::Logic, false, "COMP.  (==)           R_BIT=OP1 == OP2", "IGUAL", "TYP_COMP(==)", B::Step, Fam::Logic},
    {18, "COMPARE !=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard, {"CMP_NEQ"}, F::Logic, false, "COMP.  (!=)           R_BIT=OP1 != OP2", "NO_IG", "TYP_COMP(!=)", B::Step, Fam::Logic},
    {19, "TIMER       ", 0, R::Specific, false, false, L::None, S::Standard, {"TIMER"}, F::Timer, false, "TIMER                  Temporizador/Timer/Minuteur", "TIMER", "TYP_TIMER", B::Step, Fam::Timer},
    {20, "JUMP        ", kOp2, R::None, false, false, L::None, S::Standard, {"JUMP", "JUMP_C", "JUMP_CI"}, F::Jump, false, "JUMP                    Brinco/Jump/Saut/Springen/Saltare/Springen", "JUMP", "TYP_JUMP", B::Jump, Fam::JumpCall},
    {21, "OUT_ASSIGN  ", kOp1234, R::DualMark, false, true, L::None, S::Standard, {"OUT_ASSGN", "OUT_ASSG_2"}, F::OutAssign, false, "OUTP_ASSIGN     Salida/Output/Sortie/Ausgang/Uschita/Uitgang", "OUT_ASGN", "TYP_OUT_ASGN", B::Step, Fam::AssignTransfer},
    {22, "PROP_CONTROL", 0, R::Specific, false, false, L::None, S::Standard, {"PROP_CTRL"}, F::PropControl, false, "CONTROL_PROP  Contr.Prop./Proportional control/Commande proportionnelle", "PROP_CTRL", "TYP_PROP_CTRL", B::Step, Fam::Control},
    {23, "TOTALIZER   ", 0, R::Specific, false, false, L::Float, S::Standard, {"TOTALIZER"}, F::Totalizer, false, "TOTALIZER          Totalizador/Totalizer/Totalizateur/Totalizzatore", "TOTALIZER", "TYP_TOTALIZER", B::Step, Fam::Plant},
    {24, "MINIMUM     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard, {"MIN"}, F::Logic, false, "MINIMUM              R_FLT = min( OP1, OP2, OP3, OP4)", "MIN", "TYP_MIN", B::Step, Fam::Plant},
    {25, "MAXIMUM     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard, {"MAX"}, F::Logic, false, "MAXIMUM             R_FLT = max( OP1, OP2, OP3, OP4)", "MAX", "TYP_MAX", B::Step, Fam::Plant},
    {26, "AVERAGE     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard, {"AVG"}, F::Logic, false, "AVERAGE             R_FLT = avg( OP1, OP2, OP3, OP4)", "AVG", "TYP_AVG", B::Step, Fam::Plant},
    {27, "ALTER_PARALL", kOp1234, R::Options, false, false, L::None, S::AlterParall, {"ALTERNATE"}, F::Alternate, true, "ALTERNATE        Altern+Simult/Alternate+Parallel/Alterné+Simultanée", "ALT_SIM", "TYP_ALTERN_SIMUL", B::Step, Fam::Plant},
    {28, "HOUR_METER  ", kOp12, R::ResFlt, false, false, L::Float, S::Standard, {"HOUR_CNT"}, F::Logic, false, "HOUR_METER    Contador horas/Hour meter/Compteur d'heures/Betriebsstundenzähler", "HR_COUNTER", "TYP_HR_COUNTER", B::Step, Fam::Plant},
    {29, "SECTIO_LABEL", 0, R::Character, false, false, L::None, S::Standard, {"LABEL"}, F::SectionLabel, false, "LABEL                  Etiqueta/Label/Etiquette/Etikett/Etiquette", "SECT_LABEL", "TYP_SECTION_LABEL", B::Label, Fam::LabelComment},
    {30, "SUB_CALL    ", kOp2, R::None, false, false, L::None, S::Standard, {"CALL"}, F::SubCall, false, "CALL SUB            Llamar subrutina/Subroutine call/Appel de sous-programme", "CALL_SUB", "TYP_CALL_SUB", B::Call, Fam::JumpCall},
    {31, "AHU_STAGE   ", 0, R::Specific, false, false, L::None, S::Standard, {"AHU_STAGE"}, F::AhuStage, true, "AHU_RTU           Etapa AHU-UT/ AHU-RTU stage/Étape UTA-UST(HVAC)", "STAGE_UMA", "TYP_STAGE_UMA", B::Step, Fam::Control},
    {32, "HYST/InRANGE", kOp123, R::ResBit, false, false, L::Bit, S::Standard, {"HYST_InRANGE"}, F::Logic, false, "Hysteresis and in range compare", "CMP_HY/IR", "TYP_HYST_InRANGE", B::Step, Fam::Logic},
    {33, "START/STOP  ", kOp123, R::ResBit, false, false, L::Bit, S::Standard, {"START_STOP"}, F::Logic, false, "Start / Stop + Emergency stop", "START_STOP", "TYP_START_STOP", B::Step, Fam::Logic},
    {34, "AND/OR      ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard, {"AND_OR"}, F::Logic, false, " AND + OR                   R_BIT=(OP1 && OP2) || (OP3 && OP4)", "AND_OR", "TYP_AND_OR", B::Step, Fam::Logic},
    {35, "AND/NOR inv ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard, {"AND_NOR"}, F::Logic, false, " AND + NOR (inverted)  !R_BIT=(OP1 && OP2) || (OP3 && OP4)", "AND_OR_inv", "TYP_AND_NOR", B::Step, Fam::Logic},
    {36, "PID         ", 0, R::Specific, false, false, L::None, S::Standard, {"PID_CONTROL"}, F::Hvac, true, "PID loop", "", "TYP_PID", B::Step, Fam::Control},
    {37, "PROP_STAGER ", 0, R::Specific, false, false, L::None, S::Standard, {"PROP_STAGER"}, F::Hvac, true, "Proportional stager", "", "TYP_PROP_STAGER", B::Step, Fam::Control},
    {38, "LEADER_CALC ", 0, R::Specific, false, false, L::None, S::Standard, {"LEADER_CALC"}, F::Hvac, true, "Leader calulator", "", "TYP_LEADER_CALC.", B::Step, Fam::Control},
    {39, "LIMITS      ", kOp123, R::ResFlt, false, false, L::Float, S::Standard, {"LIMITS"}, F::Logic, true, "Limits", "", "TYP_LIMITS", B::Step, Fam::Arithmetic},
    {40, "STAGGD_START", 0, R::Specific, false, false, L::None, S::Standard, {"STAGGERED_SS"}, F::Hvac, true, "Staggered start", "", "TYP_STAGGERED_ST.", B::Step, Fam::Control},
    {41, "MULTI_TRANSF", kOp12, R::Count, false, false, L::None, S::Standard, {"MULTI_TRANSFER"}, F::Hvac, true, "Multiple transfer", "", "TYP_MULTI_TRANSF.", B::Step, Fam::AssignTransfer},
    {42, "ONLINE_RMT  ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard, {}, F::None, false, "Online remote check", "", "TYP_RMT_ONLINE_D.", B::Step, Fam::Logic},
    // The blocks outside 0..42 that the script compiler writes.
    {kTypeComment, "", 0, R::Specific, false, false, L::None, S::Standard, {"PLC_COMMENT"}, F::Comment, false, "", "", "", B::Comment, Fam::LabelComment},
    {kTypeSpecialFirst, "", 0, R::Specific, false, false, L::None, S::Standard, {"SPECIAL_PLC"}, F::Special, true, "", "", "", B::Special, Fam::Special},
    {kTypeEnd, "", 0, R::None, false, false, L::None, S::Standard, {"END"}, F::End, false, "", "", "", B::End, Fam::Special},
    // The rows of the disabled blocks and of the bytes that name no instruction.
    {kTypeDisabledBit, "", 0, R::None, false, false, L::None, S::Standard, {}, F::None, false, "", "", "", B::Disabled, Fam::Special},
    {kNameNoInstruction, "", 0, R::None, false, false, L::None, S::Standard, {}, F::None, false, "", "", "", B::NoInstruction, Fam::Special},
}};
// clang-format on

constexpr std::array<std::string_view, 47> MakeTypeNames() {
    // Entries 0 to 42 come from the catalogue and the four after them are set by hand. An entry
    // that stays unset is an empty view, which the width check below turns into a build error.
    std::array<std::string_view, 47> names{};
    for (std::size_t i = 0; i <= kTypeLastInstruction; ++i)
        names[i] = kCatalogue[i].name;
    names[kNameNoInstruction] = "***ERROR*** ";
    names[kNameDisabled] = "**DISABLED**";
    names[kNameProgramEnd] = "PROGRAM_END ";
    names[kNameSubEnd] = "SUB_END     ";
    return names;
}

constexpr bool AllNamesTwelveWide(const std::array<std::string_view, 47>& names) {
    return std::all_of(names.begin(), names.end(), [](std::string_view n) { return n.size() == 12; });
}
static_assert(AllNamesTwelveWide(MakeTypeNames()), "type names are twelve characters");

// FindInstruction indexes the catalogue directly with the type, so a row out of place would
// describe the wrong instruction. Evaluating this at compile time makes such a mistake stop the
// build.
constexpr bool RowsFollowTheirTypes() {
    for (std::size_t i = 0; i <= kTypeLastInstruction; ++i)
        if (kCatalogue[i].type != static_cast<int>(i)) return false;
    return true;
}
static_assert(RowsFollowTheirTypes(), "the row of type n stands at n");

constexpr std::uint8_t kCommentSecondField = 1; // p2 of every chain block

// Only the low byte counts, and control codes below 32 become blanks so that a label never carries
// one into a text line. Codes from 128 to 255 pass through.
char LabelCharacter(int code) {
    const int c = code & 0xFF;
    return c < ' ' ? ' ' : static_cast<char>(c);
}

} // namespace

// Initialised at compile time, so initialisers of other global objects can already read it.
constinit const std::array<std::string_view, 47> InstructionTypeName = MakeTypeNames();

int& LogicBlock::operator[](int i) {
    // at() throws std::out_of_range for an index outside 0..9; a negative index becomes a huge
    // unsigned value and is caught the same way.
    return this->*kFields.at(static_cast<std::size_t>(i));
}

int LogicBlock::operator[](int i) const {
    return this->*kFields.at(static_cast<std::size_t>(i));
}

bool IsDisabledType(int type) {
    // The upper bound is exclusive because kTypeEnd has a catalogue row and names of its own.
    return type >= kTypeDisabledBit && type < kTypeEnd;
}

bool IsSpecialType(int type) {
    return type >= kTypeSpecialFirst && type <= kTypeSpecialLast;
}

// Null for every type outside 0..42, including comments, special blocks and the end block. Callers
// that need a row for any value use CatalogueRowOf instead.
const InstructionInfo* FindInstruction(int type) {
    if (type < 0 || type > kTypeLastInstruction) return nullptr;
    return &kCatalogue[static_cast<std::size_t>(type)];
}

std::span<const InstructionInfo> InstructionCatalogue() {
    // The five extra rows are left off, so in this span the position equals the type.
    return std::span<const InstructionInfo>(kCatalogue).first(kTypeLastInstruction + 1);
}

// Gives a row for any value, so callers need no null test. The row's own type can differ from the
// one asked for: all special types share one row, all disabled types another, and whatever remains
// lands on the last. The first match wins.
const InstructionInfo& CatalogueRowOf(int type) {
    if (const InstructionInfo* row = FindInstruction(type)) return *row;
    if (type == kTypeComment) return kCatalogue[kCommentRow];
    if (IsSpecialType(type)) return kCatalogue[kSpecialRow];
    if (type == kTypeEnd) return kCatalogue[kEndRow];
    if (IsDisabledType(type)) return kCatalogue[kDisabledRow];
    return kCatalogue[kNoInstructionRow];
}

BlockFlow FlowOf(int type) {
    return CatalogueRowOf(type).flow;
}

bool HoldsPackedOperands(int type) {
    // OUT_ASSIGN (21) is the one row with this flag set; its operands keep part of the index in
    // the kind byte, as PackOperandKind lays it out.
    return CatalogueRowOf(type).packedOperands;
}

std::string_view ScriptMnemonic(int type, std::size_t form) {
    const InstructionInfo& row = CatalogueRowOf(type);
    // Comparing the types keeps a shared row from lending its word to the whole range: only
    // kTypeSpecialFirst yields "SPECIAL_PLC", the other special types yield an empty view. For
    // JUMP, form 0 is "JUMP", 1 is "JUMP_C" and 2 is "JUMP_CI"; a form past the array is empty as
    // well.
    return row.type == type && form < row.mnemonics.size() ? row.mnemonics[form] : std::string_view();
}

// Exact, case-sensitive search over all rows, the comment, special and end rows included. Several
// words can lead to one row: "JUMP" and "JUMP_CI" both return row 20, so the caller has to work
// out the form from the word itself.
const InstructionInfo* FindScriptMnemonic(std::string_view word) {
    for (const InstructionInfo& row : kCatalogue)
        for (std::string_view mnemonic : row.mnemonics)
            if (!mnemonic.empty() && mnemonic == word) return &row;
    return nullptr;
}

// Comment and special blocks have no entry in the name table, so they return nothing and the
// caller supplies the text. The endsSubroutine flag matters for kTypeEnd alone, where it chooses
// between "SUB_END" and "PROGRAM_END".
std::optional<int> TypeNameIndex(int type, bool endsSubroutine) {
    if (type >= 0 && type <= kTypeLastInstruction) return type;
    if (type == kTypeComment || IsSpecialType(type)) return std::nullopt;
    if (IsDisabledType(type)) return kNameDisabled;
    if (type == kTypeEnd) return endsSubroutine ? kNameSubEnd : kNameProgramEnd;
    return kNameNoInstruction;
}

namespace {

// +1 (to shown) or -1 (to stored) on the fields the type's shown form numbers from one.
LogicBlock ShiftNumbers(const LogicBlock& block, int step) {
    // Types outside 0..42 have no instruction row and are shifted like a standard instruction.
    const InstructionInfo* info = FindInstruction(block.type);
    const ShownForm form = info ? info->shown : ShownForm::Standard;
    LogicBlock result = block;
    // With stored p2 = 4 and p9 = 11, an AND block is shown as 5 and 12, LIGHT_GROUP as 4 and 12,
    // and ALTER_PARALL as 5 and 11.
    if (form != ShownForm::LightGroup)
        for (int LogicBlock::*field : {&LogicBlock::p2, &LogicBlock::p4, &LogicBlock::p6, &LogicBlock::p8})
            result.*field += step;
    if (form != ShownForm::AlterParall) result.p9 += step;
    return result;
}

} // namespace

LogicBlock ToShownForm(const LogicBlock& stored) {
    return ShiftNumbers(stored, +1);
}

// Exact inverse of ToShownForm, because the choice of fields depends only on the type, which
// neither direction changes. Apply each once: a second call shifts the numbers again.
LogicBlock FromShownForm(const LogicBlock& shown) {
    return ShiftNumbers(shown, -1);
}

// Slots count from 1 to 4. Slot 0 or 5 makes at() throw instead of reading a neighbouring field.
OperandRef Operand(const LogicBlock& block, int slot) {
    const auto& [kind, index] = kSlots.at(static_cast<std::size_t>(slot - 1));
    return {block.*kind, block.*index};
}

void SetOperand(LogicBlock& block, int slot, OperandRef operand) {
    const auto& [kind, index] = kSlots.at(static_cast<std::size_t>(slot - 1));
    block.*kind = operand.kindByte;
    block.*index = operand.indexByte;
}

// Takes the operand number counted from one and moves bits 8 to 10 of its index into bits 4 to 6
// of the kind byte. Number 300 is index 299 = 0x12B, so kind 3 becomes 0x13; the low byte 0x2B is
// stored separately.
int PackOperandKind(int number, int kind) {
    // An arithmetic shift: number 0 (index -1) sets all three high bits.
    return (((number - 1) >> 4) & 0x70) + (kind & 0x0F);
}

// Reverses the split: kind byte 0x13 and index byte 0x2B give 0x100 + 0x2B = 299. With three high
// bits the largest index is 2047.
int UnpackOperandIndex(int indexByte, int kindByte) {
    return ((kindByte & 0x70) << 4) + (indexByte & 0xFF);
}

// Works in place on all four slots and does not look at the type; HoldsPackedOperands tells which
// blocks use this form. Run it once per block, since a second pass recomputes the high bits from
// an index already cut to its low byte: 299 would end as 43.
void PackBlockOperands(LogicBlock& block) {
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        const OperandRef editor = Operand(block, slot);
        SetOperand(block, slot,
                   {PackOperandKind(editor.indexByte + 1, editor.kindByte), editor.indexByte & 0xFF});
    }
}

void UnpackBlockOperands(LogicBlock& block) {
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        const OperandRef stored = Operand(block, slot);
        SetOperand(block, slot,
                   {OperandKind(stored.kindByte), UnpackOperandIndex(stored.indexByte, stored.kindByte)});
    }
}

int JumpTarget(int blockNumber, const LogicBlock& jump) {
    // The distance in p2 is counted from two blocks further on: a jump in block 10 with p2 = 0
    // goes to block 12, with p2 = 3 to block 15.
    return blockNumber + jump.p2 + 2;
}

int CallTarget(const LogicBlock& call) {
    // p5 is the high byte and p6 the low byte of a target counted from zero; p5 = 1 and p6 = 4
    // name block 261.
    return call.p5 * 256 + call.p6 + 1;
}

// The characters are the shown values of p1 to p9, so in a label block the stored p2, p4, p6, p8
// and p9 are one below their character codes: an 'A' (65) in p2 is stored as 64. The result always
// has nine characters, with trailing blanks kept.
std::string SectionLabelName(const LogicBlock& label) {
    const LogicBlock shown = ToShownForm(label);
    std::string name(9, ' ');
    for (int i = 1; i <= 9; ++i)
        name[static_cast<std::size_t>(i - 1)] = LabelCharacter(shown[i]);
    return name;
}

// Names beyond nine characters are cut and shorter ones filled with blanks. The block's type must
// be set before the call, because it decides which fields are shifted.
void SetSectionLabelName(LogicBlock& label, std::string_view name) {
    LogicBlock shown = ToShownForm(label);
    for (int i = 1; i <= 9; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        // The cast keeps codes from 128 up positive; a negative char would put a value outside
        // 0..255 into the field.
        shown[i] = static_cast<unsigned char>(LabelCharacter(at < name.size() ? name[at] : ' '));
    }
    const LogicBlock stored = FromShownForm(shown);
    // Copying only p1 to p9 leaves the type as the caller set it.
    for (int i = 1; i <= 9; ++i)
        label[i] = stored[i];
}

// In a chain block p1 carries the length in its high four bits and the position, counted from 1,
// in the low four, as CommentChainBlocks writes it. A position greater than the length still
// passes here.
bool IsChainWellFormed(int p1) {
    return ChainLength(p1) >= 1 && ChainPosition(p1) >= 1;
}

int ChainFirstBlock(int blockNumber, int p1) {
    // Block 12 with p1 = 0x53 is the third of five, so its chain starts at block 10. The lower
    // limit keeps a position larger than the block number from leading before block 1.
    return std::max(1, blockNumber + 1 - ChainPosition(p1));
}

int ChainNextBlock(int blockNumber, int p1) {
    // For block 12 with p1 = 0x53 the step is 3, which leads to block 15, just after the chain
    // 10..14. A position past the length would give a step of zero or less; the minimum of 1 keeps
    // a walk moving forward.
    const int step = std::max(1, ChainLength(p1) - ChainPosition(p1) + 1);
    // At the last program block the result is that same block, so a loop over chains needs its own
    // end condition.
    return std::min(kProgramBlocks, blockNumber + step);
}

std::vector<LogicBlock> CommentChainBlocks(std::string_view text) {
    // The cut also bounds the block count, which has to share p1 with the position.
    text = text.substr(0, std::min<std::size_t>(text.size(), kCommentMaxLength));
    // Rounded up, so a partly filled last block still counts: 15 characters at seven per block
    // need 3 blocks. An empty text gives no blocks at all.
    const int count = static_cast<int>((text.size() + kCommentCharsPerBlock - 1) / kCommentCharsPerBlock);
    std::vector<LogicBlock> blocks;
    for (int k = 0; k < count; ++k) {
        LogicBlock block;
        block.type = kTypeComment;
        // The second of three blocks gets 0x32: length 3 in the high half, position 2 in the low
        // half.
        block.p1 = (count << 4) + k + 1;
        block.p2 = kCommentSecondField;
        for (int c = 0; c < kCommentCharsPerBlock; ++c) {
            const std::size_t at = static_cast<std::size_t>(k * kCommentCharsPerBlock + c);
            // Places after the text are filled with zero, which CommentChainText takes as the end.
            // A text that fills its last block exactly carries no zero and ends with the chain.
            block[3 + c] = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
        }
        blocks.push_back(block);
    }
    return blocks;
}

// A block without a value contributes blanks for its full share of characters, so the text of the
// blocks after it stays in its place.
std::string CommentChainText(std::span<const std::optional<LogicBlock>> blocks) {
    std::string text;
    for (const std::optional<LogicBlock>& block : blocks)
        for (int c = 0; c < kCommentCharsPerBlock; ++c)
            text += block ? static_cast<char>((*block)[3 + c] & 0xFF) : ' ';
    // When there is no zero, find returns npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

std::string PlcCoreTagText(int plc, float firmwareVersion) {
    if (firmwareVersion >= kFirmwarePlcTag && plc >= 1 && plc <= kPlcCount)
        return "-->[PLC" + std::to_string(plc) + "]";
    // Nine blanks match the width of "-->[PLC1]", so columns stay aligned whether or not a tag is
    // shown.
    return std::string(9, ' ');
}

// The returned reference is to the shared g_plcCoreTag, which the next call overwrites. Copy the
// text, or use PlcCoreTagText, when two tags are needed at once.
const std::string& PlcCoreTag(int plc, float firmwareVersion) {
    g_plcCoreTag = PlcCoreTagText(plc, firmwareVersion);
    return g_plcCoreTag;
}
