/*
 * Describes the ten-field program block and converts it between its forms. A constant catalogue
 * gives the properties of each instruction type, and the type name table is built from it at
 * compile time. Numbers are stored one lower than they are shown, so the shown-form conversions
 * add or subtract one on fields picked by type. Packed operands move the high index bits into the
 * kind byte, and pack and unpack must each be applied once. Jumps, calls, section labels and
 * comment chains are worked out on the stored form.
 */
#include "plc/LogicBlock.h"

#include <algorithm>

namespace {

// The order is the index used by operator[]: 0 is the type and 1 to 9 are p1 to p9. Label and
// comment code addresses characters by these numbers, so reordering the list would scramble stored
// text.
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

// Bit n-1 stands for operand slot n: 0x2 is slot 2 alone, 0x7 is slots 1 to 3.
constexpr std::uint8_t kOp1 = 0x1, kOp12 = 0x3, kOp2 = 0x2, kOp123 = 0x7, kOp1234 = 0xF;

using R = ResultUse;
using L = LiveResult;
using S = ShownForm;

// name, operand slots, p9, inverted result, packed operands, result read, shown form
constexpr std::array<InstructionInfo, kTypeLastInstruction + 1> kCatalogue = {{
    {"NULL        ", 0, R::None, false, false, L::None, S::Standard},
    {"LIGHT_GROUP ", 0, R::ControlSource, false, false, L::Bit, S::LightGroup},
    {"AND         ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard},
    {"NAND        ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard},
    {"OR          ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard},
    {"NOR         ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard},
    {"XOR         ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"NXOR        ", kOp12, R::ResBit, true, false, L::Bit, S::Standard},
    {"INVERT      ", kOp1, R::ResBit, true, false, L::Bit, S::Standard},
    {"ADD         ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard},
    {"SUBTRACT    ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard},
    {"MULTIPLY    ", kOp12, R::ResFlt, false, false, L::Float, S::Standard},
    {"DIVIDE      ", kOp12, R::ResFlt, false, false, L::Float, S::Standard},
    {"COMPARE >   ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"COMPARE >=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"COMPARE <   ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"COMPARE <=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"COMPARE ==  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"COMPARE !=  ", kOp12, R::ResBit, false, false, L::Bit, S::Standard},
    {"TIMER       ", 0, R::Specific, false, false, L::None, S::Standard},
    {"JUMP        ", kOp2, R::None, false, false, L::None, S::Standard},
    {"OUT_ASSIGN  ", kOp1234, R::DualMark, false, true, L::None, S::Standard},
    {"PROP_CONTROL", 0, R::Specific, false, false, L::None, S::Standard},
    {"TOTALIZER   ", 0, R::Specific, false, false, L::Float, S::Standard},
    {"MINIMUM     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard},
    {"MAXIMUM     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard},
    {"AVERAGE     ", kOp1234, R::ResFlt, false, false, L::Float, S::Standard},
    {"ALTER_PARALL", kOp1234, R::Options, false, false, L::None, S::AlterParall},
    {"HOUR_METER  ", kOp12, R::ResFlt, false, false, L::Float, S::Standard},
    {"SECTIO_LABEL", 0, R::Character, false, false, L::None, S::Standard},
    {"SUB_CALL    ", kOp2, R::None, false, false, L::None, S::Standard},
    {"AHU_STAGE   ", 0, R::Specific, false, false, L::None, S::Standard},
    {"HYST/InRANGE", kOp123, R::ResBit, false, false, L::Bit, S::Standard},
    {"START/STOP  ", kOp123, R::ResBit, false, false, L::Bit, S::Standard},
    {"AND/OR      ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard},
    {"AND/NOR inv ", kOp1234, R::ResBit, true, false, L::Bit, S::Standard},
    {"PID         ", 0, R::Specific, false, false, L::None, S::Standard},
    {"PROP_STAGER ", 0, R::Specific, false, false, L::None, S::Standard},
    {"LEADER_CALC ", 0, R::Specific, false, false, L::None, S::Standard},
    {"LIMITS      ", kOp123, R::ResFlt, false, false, L::Float, S::Standard},
    {"STAGGD_START", 0, R::Specific, false, false, L::None, S::Standard},
    {"MULTI_TRANSF", kOp12, R::Count, false, false, L::None, S::Standard},
    {"ONLINE_RMT  ", kOp1234, R::ResBit, false, false, L::Bit, S::Standard},
}};

// The 43 catalogue names take indexes 0 to 42, so a type number is its own name index. The four
// names that belong to no catalogue row fill the remaining places.
constexpr std::array<std::string_view, 47> MakeTypeNames() {
    std::array<std::string_view, 47> names{};
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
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
// An index nobody filled would hold an empty view of length 0, so this also stops the build when
// the catalogue and the four extra names leave a gap.
static_assert(AllNamesTwelveWide(MakeTypeNames()), "type names are twelve characters");

constexpr std::uint8_t kCommentSecondField = 1; // p2 of every chain block

// Keeps the low byte and turns control codes, zero included, into a blank: 7 gives a blank, 65
// gives 'A'. The mask also brings a negative char back to its byte value before the comparison.
char LabelCharacter(int code) {
    const int c = code & 0xFF;
    return c < ' ' ? ' ' : static_cast<char>(c);
}

} // namespace

// Filled at compile time, so static initialisers elsewhere can read it whatever order they run in.
constinit const std::array<std::string_view, 47> InstructionTypeName = MakeTypeNames();

// An index outside 0 to 9 throws std::out_of_range; a negative one becomes a huge size_t and
// throws as well.
int& LogicBlock::operator[](int i) {
    return this->*kFields.at(static_cast<std::size_t>(i));
}

int LogicBlock::operator[](int i) const {
    return this->*kFields.at(static_cast<std::size_t>(i));
}

// The end type lies above the disabled bit too, so the range stops short of it; otherwise a
// program end would count as a disabled instruction.
bool IsDisabledType(int type) {
    return type >= kTypeDisabledBit && type < kTypeEnd;
}

bool IsSpecialType(int type) {
    return type >= kTypeSpecialFirst && type <= kTypeSpecialLast;
}

// Returns null for a type without a catalogue row, so callers must test it. The pointer refers to
// the constant table and stays valid.
const InstructionInfo* FindInstruction(int type) {
    if (type < 0 || type > kTypeLastInstruction) return nullptr;
    return &kCatalogue[static_cast<std::size_t>(type)];
}

std::span<const InstructionInfo> InstructionCatalogue() {
    return kCatalogue;
}

// No value means the type has no name of its own, which differs from the error name given to an
// unknown type. The comment and special tests come before the disabled test, so a code meeting
// both gets no name.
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
    // A type without a catalogue row is shifted like a standard one: p2, p4, p6, p8 and p9 all
    // move.
    const InstructionInfo* info = FindInstruction(block.type);
    const ShownForm form = info ? info->shown : ShownForm::Standard;
    LogicBlock result = block;
    // A light group keeps its four even fields as they are and shifts only p9; ALTER_PARALL does
    // the reverse.
    if (form != ShownForm::LightGroup)
        for (int LogicBlock::*field : {&LogicBlock::p2, &LogicBlock::p4, &LogicBlock::p6, &LogicBlock::p8})
            result.*field += step;
    if (form != ShownForm::AlterParall) result.p9 += step;
    return result;
}

} // namespace

// Nothing is cut to a byte, so a stored 255 shows as 256 and FromShownForm restores it exactly.
// Both directions choose fields by type, so the type must not change in between.
LogicBlock ToShownForm(const LogicBlock& stored) {
    return ShiftNumbers(stored, +1);
}

LogicBlock FromShownForm(const LogicBlock& shown) {
    return ShiftNumbers(shown, -1);
}

// Slots count from 1; slot 0 or 5 throws through at().
OperandRef Operand(const LogicBlock& block, int slot) {
    const auto& [kind, index] = kSlots.at(static_cast<std::size_t>(slot - 1));
    return {block.*kind, block.*index};
}

void SetOperand(LogicBlock& block, int slot, OperandRef operand) {
    const auto& [kind, index] = kSlots.at(static_cast<std::size_t>(slot - 1));
    block.*kind = operand.kindByte;
    block.*index = operand.indexByte;
}

// Moves bits 8 to 10 of the zero-based index into bits 4 to 6 of the kind byte. Number 300 with
// kind 3 has index 299 (0x12B), which shifts to 0x12, masks to 0x10 and gives 0x13. Higher index
// bits are dropped, so indexes run from 0 to 2047.
int PackOperandKind(int number, int kind) {
    // An arithmetic shift: number 0 (index -1) sets all three high bits.
    return (((number - 1) >> 4) & 0x70) + (kind & 0x0F);
}

// Reverses the packing: kind byte 0x13 and index byte 0x2B give 0x100 + 0x2B = 299.
int UnpackOperandIndex(int indexByte, int kindByte) {
    return ((kindByte & 0x70) << 4) + (indexByte & 0xFF);
}

// The index is zero-based while PackOperandKind takes a number from one, hence the + 1. A second
// pass would lose the high bits: 0x13 with 0x2B would become 0x03 with 0x2B.
void PackBlockOperands(LogicBlock& block) {
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        const OperandRef editor = Operand(block, slot);
        SetOperand(block, slot,
                   {PackOperandKind(editor.indexByte + 1, editor.kindByte), editor.indexByte & 0xFF});
    }
}

void UnpackBlockOperands(LogicBlock& block) {
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        // Both bytes are taken before either is replaced, because the index needs bits 4 to 6 of
        // the raw kind byte.
        const OperandRef stored = Operand(block, slot);
        SetOperand(block, slot,
                   {OperandKind(stored.kindByte), UnpackOperandIndex(stored.indexByte, stored.kindByte)});
    }
}

// One step is for p2 being stored one lower than shown, the other because the jump counts from the
// following block. At block 10 a shown jump of 1 is stored as 0 and leads to block 12.
int JumpTarget(int blockNumber, const LogicBlock& jump) {
    return blockNumber + jump.p2 + 2;
}

// Takes the stored form, with p5 as the high byte and p6 as the low one, and returns a block
// number from one: 1 and 4 give 261.
int CallTarget(const LogicBlock& call) {
    return call.p5 * 256 + call.p6 + 1;
}

// Characters are read in shown form, since the shifted fields hold them one lower: an 'A' (65) in
// p2 is stored as 64. The result is nine characters long, trailing blanks included.
std::string SectionLabelName(const LogicBlock& label) {
    const LogicBlock shown = ToShownForm(label);
    std::string name(9, ' ');
    for (int i = 1; i <= 9; ++i)
        name[static_cast<std::size_t>(i - 1)] = LabelCharacter(shown[i]);
    return name;
}

// A short name is padded with blanks and anything past nine characters is ignored. The type is
// left alone but decides the shift, so it must be set beforehand.
void SetSectionLabelName(LogicBlock& label, std::string_view name) {
    LogicBlock shown = ToShownForm(label);
    for (int i = 1; i <= 9; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        shown[i] = static_cast<unsigned char>(LabelCharacter(at < name.size() ? name[at] : ' '));
    }
    const LogicBlock stored = FromShownForm(shown);
    for (int i = 1; i <= 9; ++i)
        label[i] = stored[i];
}

// The position may exceed the length here; ChainNextBlock copes with that by stepping at least one
// block.
bool IsChainWellFormed(int p1) {
    return ChainLength(p1) >= 1 && ChainPosition(p1) >= 1;
}

// With block 20 and p1 0x32 (length 3, position 2) the chain starts at 19. The floor of 1 covers a
// position that points before the program.
int ChainFirstBlock(int blockNumber, int p1) {
    return std::max(1, blockNumber + 1 - ChainPosition(p1));
}

// For the same block the step is 3 - 2 + 1 = 2, leading to 22, just past the chain. At the last
// program block the result is that same block, so a loop needs its own end test.
int ChainNextBlock(int blockNumber, int p1) {
    const int step = std::max(1, ChainLength(p1) - ChainPosition(p1) + 1);
    return std::min(kProgramBlocks, blockNumber + step);
}

std::vector<LogicBlock> CommentChainBlocks(std::string_view text) {
    text = text.substr(0, std::min<std::size_t>(text.size(), kCommentMaxLength));
    // Rounds up, so one character beyond a full block adds another block; an empty text gives
    // none.
    const int count = static_cast<int>((text.size() + kCommentCharsPerBlock - 1) / kCommentCharsPerBlock);
    std::vector<LogicBlock> blocks;
    for (int k = 0; k < count; ++k) {
        LogicBlock block;
        block.type = kTypeComment;
        // Length in the high part, position from one in the low four bits: a chain of three gets
        // 0x31, 0x32 and 0x33.
        block.p1 = (count << 4) + k + 1;
        block.p2 = kCommentSecondField;
        for (int c = 0; c < kCommentCharsPerBlock; ++c) {
            const std::size_t at = static_cast<std::size_t>(k * kCommentCharsPerBlock + c);
            block[3 + c] = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
        }
        blocks.push_back(block);
    }
    return blocks;
}

// A block that could not be supplied reads as blanks, so the text after it keeps its place.
std::string CommentChainText(std::span<const std::optional<LogicBlock>> blocks) {
    std::string text;
    for (const std::optional<LogicBlock>& block : blocks)
        for (int c = 0; c < kCommentCharsPerBlock; ++c)
            text += block ? static_cast<char>((*block)[3 + c] & 0xFF) : ' ';
    // The zeros padding the last block end the text. A text that fills its last block has no zero,
    // and find then returns npos, which keeps everything.
    return text.substr(0, text.find('\0'));
}

// The tag "-->[PLC1]" is nine characters wide, and the nine blanks returned otherwise keep the
// same width.
std::string PlcCoreTagText(int plc, float firmwareVersion) {
    if (firmwareVersion >= kFirmwarePlcTag && plc >= 1 && plc <= kPlcCount)
        return "-->[PLC" + std::to_string(plc) + "]";
    return std::string(9, ' ');
}

// The reference is to one shared string that the next call overwrites; copy it to keep it.
const std::string& PlcCoreTag(int plc, float firmwareVersion) {
    g_plcCoreTag = PlcCoreTagText(plc, firmwareVersion);
    return g_plcCoreTag;
}
