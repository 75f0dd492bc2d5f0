#pragma once
// The logic block: one instruction of a PLC program, ten bytes (type, p1..p9).
// A PLC holds blocks 1..400, block n at the controller's zero-based index n - 1.
// Here are the type codes and the instruction catalogue, the two-byte operand
// reference with the high index bits packed into its kind byte, the targets of
// jumps and calls, the section-label and comment-chain encodings, and the PLC
// that every block transfer addresses. Pure code, except the two globals.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/Tables.h"

inline constexpr int kProgramBlocks = 400; // blocks 1..400 of one PLC
inline constexpr int kPlcCount = 3;        // PLC-1, PLC-2, PLC-3 (gateway: PLC-1 and PLC-2)

// Instruction type codes. 43..98 and 127 name no instruction; a type with bit 7
// set (128..254) is the instruction of bits 0..6, disabled.
enum LogicType : int {
    kTypeNull = 0,
    kTypeLightGroup = 1,
    kTypeAnd = 2,
    kTypeNand = 3,
    kTypeOr = 4,
    kTypeNor = 5,
    kTypeXor = 6,
    kTypeNxor = 7,
    kTypeInvert = 8,
    kTypeAdd = 9,
    kTypeSubtract = 10,
    kTypeMultiply = 11,
    kTypeDivide = 12,
    kTypeCompareGreater = 13,
    kTypeCompareGreaterEqual = 14,
    kTypeCompareLess = 15,
    kTypeCompareLessEqual = 16,
    kTypeCompareEqual = 17,
    kTypeCompareNotEqual = 18,
    kTypeTimer = 19,
    kTypeJump = 20,
    kTypeOutAssign = 21,
    kTypePropControl = 22,
    kTypeTotalizer = 23,
    kTypeMinimum = 24,
    kTypeMaximum = 25,
    kTypeAverage = 26,
    kTypeAlterParall = 27,
    kTypeHourMeter = 28,
    kTypeSectionLabel = 29,
    kTypeSubCall = 30,
    kTypeAhuStage = 31,
    kTypeHystInRange = 32,
    kTypeStartStop = 33,
    kTypeAndOr = 34,
    kTypeAndNorInv = 35,
    kTypePid = 36,
    kTypePropStager = 37,
    kTypeLeaderCalc = 38,
    kTypeLimits = 39,
    kTypeStaggeredStart = 40,
    kTypeMultiTransfer = 41,
    kTypeOnlineRmt = 42,
    kTypeLastInstruction = 42,
    kTypeComment = 99,       // one block of a comment chain
    kTypeSpecialFirst = 100, // user special blocks: the type numbers the function
    kTypeSpecialLast = 126,
    kTypeDisabledBit = 0x80,
    kTypeEnd = 255, // the end of the main program or of a subroutine
};

// One instruction. In memory each value is an int; every producer keeps them
// within 0..255, except the index fields of unpacked operands (up to 2047),
// whose high bits must be packed into the kind byte before the block is sent.
struct LogicBlock {
    int type = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    int p4 = 0;
    int p5 = 0;
    int p6 = 0;
    int p7 = 0;
    int p8 = 0;
    int p9 = 0;

    // Value i in the block's byte order: 0 the type, 1..9 p1..p9.
    int& operator[](int i);
    int operator[](int i) const;

    bool operator==(const LogicBlock&) const = default;
};
inline constexpr int kBlockBytes = 10;

inline constexpr int kDualAssignMark = 127; // p9 of an OUT_ASSIGN with both pairs

bool IsDisabledType(int type); // 128..254
bool IsSpecialType(int type);  // 100..126
inline int DisabledType(int type) {
    return type | kTypeDisabledBit;
} // 255 stays 255
inline int EnabledType(int type) {
    return type & 0x7F;
}

// --- the instruction catalogue: one row per type 0..42 ---
//
// A row holds the type's data (its name, operand slots, result, the forms it
// is shown and written in) and names the family that holds its behaviour in
// plc/ (plc/InstructionFamilies.h): its description, live read, drawing,
// report entry, references, search places, editor commands and script
// decoder. Whatever works on a block finds its type's behaviour through
// BehaviourOf (plc/InstructionBehaviour.h) and switches on no type byte.

// What a block does to the program's flow: what the walks, the navigation, the
// searches and the block tools see of it.
enum class BlockFlow : std::uint8_t {
    Step,    // an instruction: the next block follows
    Empty,   // NULL, no instruction
    Jump,    // JUMP: goes on at JumpTarget
    Call,    // SUB_CALL: calls the subroutine at CallTarget
    Label,   // SECTIO_LABEL: names a section by its nine characters
    Comment, // one block of a comment chain
    End,     // the end of the main program or of a subroutine
    Special,       // a user special block (100..126): listed apart, no instruction of the catalogue
    Disabled,      // a disabled block (128..254): kept, never run
    NoInstruction, // a byte that names no instruction (43..98, 127)
};

// The family whose file holds a type's behaviour row.
enum class InstructionFamily : std::uint8_t {
    Logic,          // AND .. INVERT, the compares, HYST/InRANGE, START/STOP, AND/OR, ONLINE_RMT
    Arithmetic,     // ADD, SUBTRACT, MULTIPLY, DIVIDE, LIMITS
    Timer,          // TIMER
    JumpCall,       // JUMP, SUB_CALL
    AssignTransfer, // OUT_ASSIGN, MULTI_TRANSF
    Control,        // PROP_CONTROL, AHU_STAGE, PID, PROP_STAGER, LEADER_CALC, STAGGD_START
    Plant,          // TOTALIZER, MINIMUM, MAXIMUM, AVERAGE, ALTER_PARALL, HOUR_METER
    LabelComment,   // SECTIO_LABEL, the comment chain blocks
    Special,        // NULL, LIGHT_GROUP, special, end, disabled and unknown blocks
};

// What p9 holds.
enum class ResultUse : std::uint8_t {
    None,          // not used
    ResBit,        // zero-based RES_BIT that receives the result
    ResFlt,        // zero-based RES_FLT that receives the result
    ControlSource, // LIGHT_GROUP: the control source number
    Options,       // ALTER_PARALL: option bits, shown as stored
    DualMark,      // OUT_ASSIGN: 127 marks a dual assignment
    Count,         // MULTI_TRANSF: objects transferred - 1
    Character,     // SECTIO_LABEL: the ninth character
    Specific,      // the instruction gives its parameters meanings of its own
};

// How the result read of the refresh shows the block's result.
enum class LiveResult : std::uint8_t { None, Bit, Float };

// How the parameters are shown and handed to the instruction dialogs (stored
// numbers are zero-based, shown ones one-based).
enum class ShownForm : std::uint8_t {
    Standard,   // p2, p4, p6, p8 and p9 + 1
    LightGroup, // p1..p8 as stored, p9 + 1
    AlterParall // p2, p4, p6, p8 + 1, p9 as stored
};

// How the script compiler's linked instruction line (mnemonic and operand words)
// gives the block's values.
enum class ScriptForm : std::uint8_t {
    None,         // no script word: a block of type 0
    Logic,        // result register and four operand pairs: logic, math, compares
    LightGroup,   // control bit and eight binary outputs
    Timer,        // mode word, timer and preset or pulse operands
    Jump,         // JUMP, JUMP_C, JUMP_CI with the linker's distance
    OutAssign,    // one or two source/destination pairs
    PropControl,  // process value, two register blocks, output
    Totalizer,    // mode word, result, operands and two numbers
    Alternate,    // run source, stages, register block, value and options
    SectionLabel, // the label's nine characters
    SubCall,      // the linker's target block and PLC
    AhuStage,     // run source, stages, register block, value
    Hvac,         // PID, stagers, leader calculator, staggered start, transfers
    Comment,      // a comment chain block's eight numbers
    Special,      // a user special block, its type in the first operand
    End,          // the program end
};

struct InstructionInfo {
    int type = 0;                  // the block type the row describes
    std::string_view name;         // twelve characters, blank padded (empty beyond type 42)
    std::uint8_t operandSlots = 0; // bit n - 1 set: OPn is an operand pair
    ResultUse result = ResultUse::None;
    bool invertedResult = false; // the result stored is the inverse
    bool packedOperands = false; // operand indices above 255 are packed into the kind bytes
    LiveResult liveResult = LiveResult::None;
    ShownForm shown = ShownForm::Standard;
    std::array<std::string_view, 3> mnemonics{}; // the script compiler's words for the type
    ScriptForm scriptForm = ScriptForm::None;
    bool missingOnGateway = false; // the gateway's own PLCs have no such instruction
    // The entry of the instruction dialogs' type list (UTF-8; W() makes it cp1252).
    std::string_view dialogListText;
    std::string_view searchName; // the search's status text; empty from type 36 on
    std::string_view countName;  // the row of the documentation report's type count
    BlockFlow flow = BlockFlow::Step;
    InstructionFamily family = InstructionFamily::Special; // where the type's behaviour is
};

// The row of an instruction type 0..42; nullptr for every other type.
const InstructionInfo* FindInstruction(int type);
// The row any stored type byte stands under: its own for 0..42, else the row
// of the comment block (99), the user special blocks (100..126), the program
// end (255), the disabled blocks (128..254) or the types that name no
// instruction (43..98 and 127).
const InstructionInfo& CatalogueRowOf(int storedType);
// What a stored type byte does to the program's flow, from its row.
BlockFlow FlowOf(int storedType);
// Whether a stored type byte's operand indices above 255 are packed into its
// kind bytes (its row's packedOperands): such blocks are unpacked to be shown
// and edited, and packed again before they are written.
bool HoldsPackedOperands(int storedType);
// The script compiler's word for a type (form 0 the plain one; JUMP_C is
// form 1 of JUMP); empty when it has none.
std::string_view ScriptMnemonic(int type, std::size_t form = 0);
// The forms of JUMP (its plain form 0 jumps always) and of OUT_ASSIGN.
inline constexpr std::size_t kJumpIf = 1;    // JUMP_C: when its bit is set
inline constexpr std::size_t kJumpIfNot = 2; // JUMP_CI: when its bit is clear
inline constexpr std::size_t kDualAssign = 1; // OUT_ASSG_2: two pairs
// Rows of types 0..42. The catalogue also holds the rows CatalogueRowOf gives
// the other type bytes.
std::span<const InstructionInfo> InstructionCatalogue();
// The row whose script mnemonic is `word` (exact, case-sensitive); nullptr for
// any other word.
const InstructionInfo* FindScriptMnemonic(std::string_view word);

// The 47 twelve-character names: types 0..42, then the four below.
inline constexpr int kNameNoInstruction = 43; // "***ERROR*** ": 43..98 and 127
inline constexpr int kNameDisabled = 44;      // "**DISABLED**": 128..254
inline constexpr int kNameProgramEnd = 45;    // "PROGRAM_END ": 255 ending the main program
inline constexpr int kNameSubEnd = 46;        // "SUB_END     ": 255 ending a subroutine
extern const std::array<std::string_view, 47> InstructionTypeName;

// The InstructionTypeName entry of a stored type; empty for the comment (99) and
// special (100..126) blocks, which have none.
std::optional<int> TypeNameIndex(int type, bool endsSubroutine = false);

// Stored form to shown form and back (the instruction hand-off record uses the
// shown form), by the type in the block.
LogicBlock ToShownForm(const LogicBlock& stored);
LogicBlock FromShownForm(const LogicBlock& shown);

// --- operands ---

// An operand as stored: kind in bits 0..3 of the kind byte, bits 8..10 of the
// zero-based index in its bits 4..6, bits 0..7 in the index byte. The kinds
// are the device's object types 1..11 and K_BYTE (12); 0 is no operand.
struct OperandRef {
    int kindByte = 0;
    int indexByte = 0;
};
inline constexpr int kOperandSlots = 4; // OP1 = p1/p2 .. OP4 = p7/p8
inline constexpr int kMaxOperandIndex = 2047;

// Operand kinds of the script compiler beyond the device's object types 0..12
// (ObjectType): the compiler's listings and operand records use them, a stored
// block never holds them.
enum CompilerOperandKind : int {
    kObjRemoteResult = 13, // RMT_RES
    kObjDoError = 14,      // DO_ERR
    kObjResError = 15,     // RES_ERR
    kObjKFloat = 16,       // K_FLT, a float constant
};

OperandRef Operand(const LogicBlock& block, int slot); // slot 1..4
void SetOperand(LogicBlock& block, int slot, OperandRef operand);
inline int OperandKind(int kindByte) {
    return kindByte & 0x0F;
}

// Kind byte of the operand with one-based `number` (1..2048) and `kind`; the
// index byte is the low eight bits of number - 1.
int PackOperandKind(int number, int kind);
// Zero-based index 0..2047 of a stored pair.
int UnpackOperandIndex(int indexByte, int kindByte);

// The four pairs between the device form and the editor form (kind 0..15 and
// the whole zero-based index), as OUT_ASSIGN blocks are held in the editor.
void PackBlockOperands(LogicBlock& block);
void UnpackBlockOperands(LogicBlock& block);
// The name the paste commands use for the same packing.
inline constexpr auto& PackGatewayOperands = PackBlockOperands;

// --- program structure ---

// Where a JUMP in block `blockNumber` continues: blockNumber + p2 + 2.
int JumpTarget(int blockNumber, const LogicBlock& jump);
// The first block of the subroutine a SUB_CALL calls: p5 * 256 + p6 + 1.
int CallTarget(const LogicBlock& call);

// --- section labels (type 29) ---

// The nine characters: p1, p2 + 1, p3, p4 + 1, .., p8 + 1, p9 + 1, a character
// below a blank read as a blank.
std::string SectionLabelName(const LogicBlock& label);
// Stores a name (blank padded to nine) the same way; the type is left alone.
void SetSectionLabelName(LogicBlock& label, std::string_view name);

// --- comment chains (type 99) ---

inline constexpr int kCommentCharsPerBlock = 7; // in p3..p9
inline constexpr int kCommentMaxBlocks = 15;
inline constexpr int kCommentMaxLength = kCommentMaxBlocks * kCommentCharsPerBlock;

// p1 of a chain block: the chain's block count in the high four bits, the
// block's position (1 for the first) in the low four.
inline int ChainLength(int p1) {
    return (p1 >> 4) & 15;
}
inline int ChainPosition(int p1) {
    return p1 & 15;
}
bool IsChainWellFormed(int p1); // count and position both 1..15
// The chain's first block seen from one of its blocks (at least block 1).
int ChainFirstBlock(int blockNumber, int p1);
// The block after the chain: at least one block on, at most block 400.
int ChainNextBlock(int blockNumber, int p1);

// The chain blocks of a text (at most 105 characters are kept; characters past
// its end are 0). An empty text makes no block.
std::vector<LogicBlock> CommentChainBlocks(std::string_view text);
// The text of a chain read block by block: seven characters from each block,
// seven blanks for a block whose read failed, cut at the first zero byte.
std::string CommentChainText(std::span<const std::optional<LogicBlock>> blocks);

// --- the PLC ---

inline constexpr float kFirmwarePlcTag = 3.13f; // SUB_CALL names the PLC of its target from here on

// "-->[PLC1]" .. "-->[PLC3]" for plc 1..3 from firmware 3.13 on, else nine blanks.
std::string PlcCoreTagText(int plc, float firmwareVersion);

// Process-wide state of the PLC editor's block model; initial values here only.
struct PlcCoreState {
    int activePlc = 0;                            // the PLC block transfers address: 0..2 for PLC-1..3
    std::string plcCoreTag = std::string(9, ' '); // the tag of the last PlcCoreTag call
};
inline PlcCoreState g_plcCoreState;
inline int& g_activePlc = g_plcCoreState.activePlc;
inline std::string& g_plcCoreTag = g_plcCoreState.plcCoreTag;
inline void ResetPlcCoreState() {
    g_plcCoreState = {};
}

// Fills g_plcCoreTag with PlcCoreTagText and returns it.
const std::string& PlcCoreTag(int plc, float firmwareVersion);
