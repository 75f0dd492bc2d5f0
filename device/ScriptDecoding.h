#pragma once
// The script compiler's decoding of one linked instruction line (the mnemonic
// and its operand words, "script.lkr") into a logic block: each family's decode
// column checks its operands' kinds and ranges and fills the block. Pure: the
// compiler parses the operand words, which only it can name, through
// ScriptLine, and reports a refusal as its own error.
//
//   ScriptDecode d;
//   if (ScriptRefusal r = BehaviourOf(row->type).decode(line, d); r != ScriptRefusal::None) ...

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "device/LogicBlock.h"

// An operand word as the compiler parsed it.
struct ScriptOperand {
    int type = 0;   // object type code (link/Tables.h); 0 for no operand
    int number = 1; // one-based; a byte constant holds its value + 1
    int scope = 0;  // 0 none, 1 the gateway's database, 2 the controller's over SPI
};
inline constexpr int kScriptScopeSpi = 2;

enum class ScriptRefusal : int {
    None = 0,
    WrongKind,          // a result register or operand of a kind the form refuses
    WrongOperand,       // an operand out of its range, or a word too long to be one
    UnknownType,        // a word the form does not know (a timer mode)
    WrongHvacType,      // an HVAC form on a type that is none
    WrongCallPlc,       // a call's PLC outside 0..3
    RefusedCallTarget,  // a call to block 256 or 400
    GatewayOperand,     // an operand the gateway's database cannot number
    GatewayInstruction, // an instruction the gateway's own PLCs do not have
    WrongTransferCount, // a multiple transfer's count outside 1..40
};

// One linked line, its words after the mnemonic counted from 0.
class ScriptLine {
public:
    virtual ~ScriptLine() = default;
    // Which of the row's mnemonics the line has: 0 the first (JUMP), 1 the
    // second (JUMP_C), ...
    virtual std::size_t Form() const = 0;
    // Word i parsed as an operand; WrongOperand for a word too long to be one.
    // Only an output assignment's words may name the controller behind the
    // gateway's SPI bridge.
    virtual ScriptRefusal Operand(std::size_t i, ScriptOperand& operand, bool assignment = false) = 0;
    virtual std::string Argument(std::size_t i) const = 0;
    // The decimal number of word i; 0 when it is missing.
    virtual long Number(std::size_t i) const = 0;
    // The compile leaves out the label blocks of its jumps.
    virtual bool SuppressJumpLabels() const = 0;
    // The compile writes the gateway's own PLCs.
    virtual bool GatewayScope() const = 0;
};

struct ScriptDecode {
    LogicBlock block;                     // its type already the row's
    bool temporaryLabel = false;          // the LABEL of a jump placeholder (LAB_T_...)
    std::optional<ScriptOperand> written; // the register the instruction writes
};

using ScriptDecoder = ScriptRefusal (*)(ScriptLine& line, ScriptDecode& decoded);

// Nothing to decode: the row's type is the whole block.
ScriptRefusal DecodeTypeOnly(ScriptLine& line, ScriptDecode& decoded);
// The result register (RES_BIT or RES_FLT) into p9, then up to four operands
// into OP1..OP4: the logic, arithmetic, compare, minimum/maximum/average, hour
// meter, hysteresis, start/stop and limits lines.
ScriptRefusal DecodeResultAndOperands(ScriptLine& line, ScriptDecode& decoded);

// --- the pieces the families decode with ---
namespace script {

inline constexpr int kLastByte = 255;
inline constexpr int kLastStored = 256; // the highest number whose index fits the block's byte

bool Is(const ScriptOperand& op, int type, int first, int last);
bool NumberIn(const ScriptOperand& op, int first, int last);
bool IsDataRegister(const ScriptOperand& op); // ADF, ADI or ADB

// Operand words first .. first + count - 1, stopping at the first refused.
ScriptRefusal Operands(ScriptLine& line, std::size_t first, std::size_t count, std::vector<ScriptOperand>& ops);
// Operand pair `slot` (1..4): the kind (the operand's own unless given) and the
// zero-based number. An operand no check limited must still fit the index byte.
ScriptRefusal Pair(LogicBlock& block, int slot, const ScriptOperand& op, int kind = -1);
// Pairs 1.. from the operands given, in order.
ScriptRefusal Pairs(LogicBlock& block, std::initializer_list<const ScriptOperand*> ops);
// The stage outputs (BO, ADF, ADI, ADB, RES_BIT) and the register block (ADF,
// ADI, ADB) of the alternation and the AHU stage.
ScriptRefusal CheckStages(const ScriptOperand& stages, const ScriptOperand& storage);
// A count of stages (or set points) of the counted form: a byte constant of 2..11.
ScriptRefusal CheckStageCount(const ScriptOperand& count);

// The counted form of the PID, the stagers, the leader calculator, the
// staggered start and the multiple transfer: five operand words, `check`ed
// after all are read; the first three and the fifth become OP1..OP4, the
// fourth is a count stored in p9 as count - 2. OP2 is the register written.
using CountedCheck = ScriptRefusal (*)(const std::vector<ScriptOperand>& ops);
ScriptRefusal DecodeCounted(ScriptLine& line, ScriptDecode& decoded, CountedCheck check);

} // namespace script
