/*
 * Compiles one tokenised statement into instruction lines. RunStatement resolves the destination,
 * checks the operator, then hands over to CompoundAssignment, Initialisation, Expression or the
 * handler that kStatementKinds lists for the keyword after "=". Handlers check the token count,
 * resolve operands (a float constant takes a pool register on the way) and write through
 * Statement::Emit. Intermediate results live in RES_FLT and RES_BIT scratch registers numbered
 * downwards from a stack top, with the depths kept in the shared CompilerState, so a register has
 * to be pushed before the next one is chosen. Handlers return 0, or nonzero once an error was
 * reported, and lines already written by then stay in the output.
 */
#include "compiler/Statements.h"

#include <array>
#include <bit>
#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/Expressions.h"
#include "compiler/InstructionLine.h"
#include "compiler/InstructionWords.h"
#include "compiler/Keywords.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"

namespace {

// Applies to the arithmetic chains and to AND, NAND, OR and NOR. The first instruction takes four
// operands and each later one three plus the previous result, so 20 operands need 7 instructions:
// 4, then five times 3, then 1.
constexpr int kMaxChainOperands = 20;
// With two operand positions each instruction after the first takes one new operand, so 10
// operands already need 9 instructions and 9 scratch registers.
constexpr int kMaxProductOperands = 10; // MULTIPLY and DIVIDE
constexpr int kCompoundResult = 40;     // RES_FLT_40 holds a compound assignment's result
// Timer numbers run from 1 to 16. The token arrives as a KBYT operand whose number is the value
// plus one, so Timer accepts 2 to 17.
constexpr int kTimers = 16;
constexpr int kPresetAdiLast = 100;
constexpr int kPresetMax = 65535;
constexpr int kPulseMax = 999;

// These destination types accept INITIALIZE. Any other assignment to one of them sets
// m_warnEepromAssign in RunStatement.
bool IsDataRegister(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB;
}

// An operand of a list: a float constant goes into the pool.
int ListOperand(Statement& s, int index, DbOperand& op) {
    // The operand is stored in op before the pool is touched, so the caller can still test its
    // type. The return value is nonzero only when the pool allocation failed.
    op = s.Operand(index);
    return op.type == kObjKFloat ? AllocateFloatConstant(s.compiler, op, s.out) : 0;
}

// The calls here pass the destination, after the line that writes it was emitted, so a statement
// that fails earlier records no use.
void Track(Statement& s, const DbOperand& op) {
    TrackMaxRegisterUse(s.compiler, op.type, op.number);
}

std::string ResBit(int number) {
    return Format("RES_BIT_%d", number);
}

// The stack grows downwards: at depth 0 this is kResBitStackTop, at depth 2 two below it. It only
// computes a number. Until the caller pushes, a second call returns the same register.
int NextResBit(const CompilerState& c) {
    return kResBitStackTop - c.m_resBitDepth;
}

// --- constants and arithmetic ---

int Constant(Statement& s) {
    // A KBYT operand's number is its value plus one, so ON, CLOSED and TRUE write KBYT_2 and the
    // other three keywords of the table, OFF, OPEN and FALSE, write KBYT_1.
    const bool one = s.keyword == kKwOn || s.keyword == kKwClosed || s.keyword == kKwTrue;
    if (s.Emit(WordAndBlank(kTypeOutAssign) + (one ? "KBYT_2 " : "KBYT_1 ") + s.Text(s.destination)))
        return 1;
    Track(s, s.destination);
    return 0;
}

// Symbol and word forms share a type. The default stands for LIMITS, the one remaining keyword
// that the table sends to Arithmetic; a keyword added to the table without a case here would
// compile as LIMITS.
int ChainType(int keyword) {
    switch (keyword) {
    case kKwPlus:
    case kKwAdd:
        return kTypeAdd;
    case kKwMinus:
    case kKwSubtract:
        return kTypeSubtract;
    case kKwTimes:
    case kKwMultiply:
        return kTypeMultiply;
    case kKwSlash:
    case kKwDivide:
        return kTypeDivide;
    case kKwMin:
        return kTypeMinimum;
    case kKwMax:
        return kTypeMaximum;
    case kKwAvg:
        return kTypeAverage;
    default:
        return kTypeLimits;
    }
}

// destination = MNEMONIC op1 op2 ...: instructions of four operand positions
// (those of two operand slots, MULTIPLY and DIVIDE, two), each from the second
// on starting with the result of the one before.
int Arithmetic(Statement& s) {
    CompilerState& c = s.compiler;
    const int type = ChainType(s.keyword);
    const std::string mnemonic = Word(type);
    // The catalogue row's slot mask decides the layout: two bits set means a two-operand
    // instruction, which has to be chained after each pair.
    const bool product = std::popcount(CatalogueRowOf(type).operandSlots) == 2;
    const int positions = product ? 2 : 4;
    // The destination, "=" and the keyword take the first three tokens.
    const int operands = s.tokens - 3;
    if (operands > (product ? kMaxProductOperands : kMaxChainOperands))
        return s.Fail(kErrTooManyMathOperands);
    if (operands < 1) return s.Fail(kErrInvalidExpressionOperand);
    std::vector<std::string> slots;
    // Zero means that no instruction was emitted yet, so the first one does not start with a
    // result.
    int result = 0; // the previous instruction's register
    for (int i = 0; i < operands; ++i) {
        if (slots.empty() && result) slots.push_back(Format("RES_FLT_%d", result));
        DbOperand op;
        if (ListOperand(s, 3 + i, op)) return 1;
        if (op.type == kObjNone) return s.Fail(kErrInvalidExpressionOperand);
        slots.push_back(s.Text(op));
        // Collect until the instruction is full or the operands run out. With + a b c d e the
        // first instruction takes a b c d, and the second takes the first result, e and two
        // NULL_1.
        if (static_cast<int>(slots.size()) < positions && i + 1 < operands) continue;
        // The line carries four operand positions even for MULTIPLY and DIVIDE, so their two
        // unused ones are filled as well.
        while (slots.size() < 4)
            slots.push_back("NULL_1");
        // The number is taken before the push below. Pushing afterwards moves the next instruction
        // to another register, so it can read this result while writing its own.
        result = kResFltStackTop - c.m_resFltDepth;
        std::string body = Format("%s RES_FLT_%d", mnemonic.c_str(), result);
        for (const std::string& slot : slots)
            body += " " + slot;
        slots.clear();
        if (s.Emit(body)) return 1;
        if (PushResFltOrReport(c, s.out)) return 1;
    }
    if (s.Emit(WordAndBlank(kTypeOutAssign) + Format("RES_FLT_%d ", result) + s.Text(s.destination))) return 1;
    Track(s, s.destination);
    return 0;
}

// --- logic ---

// destination = AND|NAND|OR|NOR op1 .. op20, through the RES_BIT stack.
int AndFamily(Statement& s) {
    CompilerState& c = s.compiler;
    // NAND and NOR accumulate with plain AND and OR and invert once at the end. Inverting the
    // partial results would change the outcome: NAND of five operands is AND(a b c d), then
    // AND(result, e), then one INVERT.
    const bool andWord = s.keyword == kKwAnd || s.keyword == kKwNand;
    const int operands = s.tokens - 3;
    if (operands > kMaxChainOperands) return s.Fail(kErrTooManyBooleanOperands);
    if (operands < 1) return s.Fail(kErrInvalidOperandInExpression);
    std::vector<std::string> slots;
    int result = 0;
    for (int i = 0; i < operands; ++i) {
        if (slots.empty() && result) slots.push_back(ResBit(result));
        DbOperand op;
        if (ListOperand(s, 3 + i, op)) return 1;
        if (op.type == kObjNone) return s.Fail(kErrInvalidOperandInExpression);
        slots.push_back(s.Text(op));
        if (slots.size() < 4 && i + 1 < operands) continue;
        while (slots.size() < 4)
            slots.push_back("NULL_1");
        result = NextResBit(c);
        std::string body = WordAndBlank(andWord ? kTypeAnd : kTypeOr) + ResBit(result);
        for (const std::string& slot : slots)
            body += " " + slot;
        slots.clear();
        if (s.Emit(body)) return 1;
        if (PushResBitOrReport(c, s.out)) return 1;
    }
    if (s.keyword == kKwNand || s.keyword == kKwNor) {
        // The uninverted result is already pushed, so this is a different register and the INVERT
        // does not write over its own input.
        const int inverted = NextResBit(c);
        if (s.Emit(WordAndBlank(kTypeInvert) + ResBit(inverted) + " " + ResBit(result) + " NULL_1 NULL_1 NULL_1")) return 1;
        if (PushResBitOrReport(c, s.out)) return 1;
        result = inverted;
    }
    if (s.Emit(WordAndBlank(kTypeOutAssign) + ResBit(result) + " " + s.Text(s.destination))) return 1;
    Track(s, s.destination);
    return 0;
}

// The register a one-instruction logic statement writes: a RES_BIT destination
// itself, else the next RES_BIT scratch register (not pushed).
std::string ResultRegister(const Statement& s) {
    // The scratch register can stay unpushed because the callers finish with it inside the same
    // statement: its last use is the copy made by CopyResult.
    return s.destination.type == kObjResBit ? s.Text(s.destination) : ResBit(NextResBit(s.compiler));
}

// The scratch result goes on to a destination that is no RES_BIT.
int CopyResult(Statement& s, const std::string& reg) {
    if (s.destination.type == kObjResBit) return 0;
    if (s.Emit(WordAndBlank(kTypeOutAssign) + reg + " " + s.Text(s.destination))) return 1;
    Track(s, s.destination);
    return 0;
}

// Operands at `first` .. `first + count - 1`; a NULL one is `nullError`.
int Operands(Statement& s, int first, int count, CompileError nullError, std::vector<DbOperand>& ops) {
    // Sized up front, so that on success ops holds exactly count resolved operands. After a
    // failure the entries past the failing one are left at their defaults, and callers return
    // without using them.
    ops.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DbOperand& op = ops[static_cast<std::size_t>(i)];
        if (ListOperand(s, first + i, op)) return 1;
        if (op.type == kObjNone) return s.Fail(nullError);
    }
    return 0;
}

// These instructions are not chained, so the token count must match exactly: three leading tokens
// plus 2 operands for XOR and NXOR, 1 for INVERT and 4 for AND_OR and AND_NOR. Unused positions up
// to four become NULL_1.
int SingleLogic(Statement& s) {
    std::string mnemonic;
    int count = 0;
    std::vector<DbOperand> ops;
    if (s.keyword == kKwXor || s.keyword == kKwNxor) {
        if (s.tokens != 5) return s.Fail(kErrXorOperandCount);
        if (Operands(s, 3, 2, kErrInvalidXorOperand, ops)) return 1;
        mnemonic = Word(s.keyword == kKwXor ? kTypeXor : kTypeNxor);
        count = 2;
    } else if (s.keyword == kKwInvert) {
        if (s.tokens != 4) return s.Fail(kErrInvertOperandCount);
        if (Operands(s, 3, 1, kErrInvalidInvertOperand, ops)) return 1;
        mnemonic = Word(kTypeInvert);
        count = 1;
    } else {
        if (s.tokens != 7) return s.Fail(kErrAndOrOperandCount);
        if (Operands(s, 3, 4, kErrInvalidAndOrOperand, ops)) return 1;
        mnemonic = Word(s.keyword == kKwAndOr ? kTypeAndOr : kTypeAndNorInv);
        count = 4;
    }
    const std::string reg = ResultRegister(s);
    std::string body = mnemonic + " " + reg;
    for (int i = 0; i < 4; ++i)
        body += " " + (i < count ? s.Text(ops[static_cast<std::size_t>(i)]) : std::string("NULL_1"));
    if (s.Emit(body)) return 1;
    return CopyResult(s, reg);
}

// The latch and the window keep their state in their result register: a
// destination that is no RES_BIT is first copied into it.
// `operands` starts with the blank after the result register.
int StatefulInstruction(Statement& s, int type, const std::string& operands) {
    const std::string reg = ResultRegister(s);
    if (s.destination.type != kObjResBit) {
        if (s.Emit(WordAndBlank(kTypeOutAssign) + s.Text(s.destination) + " " + reg)) return 1;
        Track(s, s.destination);
    }
    // The order matters: load the destination's present state, run the instruction on it, copy the
    // result back. Without the load the instruction would continue from whatever another statement
    // left in the scratch register.
    if (s.Emit(WordAndBlank(type) + reg + operands)) return 1;
    // CopyResult returns early for a RES_BIT and records nothing, so its use is recorded here.
    if (s.destination.type == kObjResBit) {
        Track(s, s.destination);
        return 0;
    }
    return CopyResult(s, reg);
}

// SET a RESET b, START a STOP b [EMRG_STOP e], EMRG_STOP e START a STOP b, in either order.
int Latch(Statement& s) {
    // Keywords stand at tokens 2, 4 and 6 and their operands at 3, 5 and 7. The branches check the
    // keyword pairing and note at which index the set, reset and emergency operands stand; index 0
    // means there is no emergency operand.
    const int first = s.keyword;
    const int second = s.Keyword(4);
    const int third = s.tokens == 8 ? s.Keyword(6) : 0;
    int setAt = 0;
    int resetAt = 0;
    int emergencyAt = 0;
    if (first == kKwSet || first == kKwReset) {
        if (s.tokens != 6) return s.Fail(kErrSetResetOperandCount);
        if (second != (first == kKwSet ? kKwReset : kKwSet)) return s.Fail(kErrSetResetSyntax);
        setAt = first == kKwSet ? 3 : 5;
        resetAt = first == kKwSet ? 5 : 3;
    } else if (first == kKwStart || first == kKwStop) {
        if (s.tokens != 6 && s.tokens != 8) return s.Fail(kErrStartStopOperandCount);
        if (second != (first == kKwStart ? kKwStop : kKwStart)) return s.Fail(kErrSetResetSyntax);
        if (s.tokens == 8 && third != kKwEmergencyStop) return s.Fail(kErrMissingEmergencyStop);
        setAt = first == kKwStart ? 3 : 5;
        resetAt = first == kKwStart ? 5 : 3;
        emergencyAt = s.tokens == 8 ? 7 : 0;
    } else {
        if (s.tokens == 6) return s.Fail(kErrSetResetSyntax);
        if (s.tokens != 8) return s.Fail(kErrStartStopOperandCount);
        if (!((second == kKwStart && third == kKwStop) || (second == kKwStop && third == kKwStart)))
            return s.Fail(kErrSetResetSyntax);
        emergencyAt = 3;
        setAt = second == kKwStart ? 5 : 7;
        resetAt = second == kKwStart ? 7 : 5;
    }
    DbOperand set;
    DbOperand reset;
    // Without EMRG_STOP the emergency position gets the constant 1, the same KBYT_2 that ON
    // assigns.
    DbOperand emergency{kObjKByte, 2, 1.0f, 0};
    if (ListOperand(s, setAt, set) || ListOperand(s, resetAt, reset)) return 1;
    if (emergencyAt && ListOperand(s, emergencyAt, emergency)) return 1;
    if (set.type == kObjNone || reset.type == kObjNone || emergency.type == kObjNone)
        return s.Fail(kErrInvalidSetResetOperand);
    // The instruction takes emergency, set, reset in this fixed order, whatever order the source
    // used.
    return StatefulInstruction(s, kTypeStartStop, " " + s.Text(emergency) + " " + s.Text(set) + " " +
                                      s.Text(reset) + " NULL_1");
}

// INSIDE a b c [INVERT], OUTSIDE a b c [INVERT], HYSTERESIS a b c; the mode is a NULL operand's number.
int Window(Statement& s) {
    int mode = 5;
    if (s.keyword == kKwHysteresis) {
        if (s.tokens != 6) return s.Fail(kErrHysteresisOperandCount);
    } else {
        if (s.tokens != 6 && s.tokens != 7) return s.Fail(kErrInsideOutsideOperandCount);
        if (s.tokens == 7 && s.Keyword(6) != kKwInvert) return s.Fail(kErrInsideOutsideInvertFlag);
        // INVERT swaps the two modes: INSIDE gives 1 and INSIDE with INVERT gives 2, while OUTSIDE
        // gives 2 and OUTSIDE with INVERT gives 1. HYSTERESIS keeps mode 5.
        const bool inside = (s.keyword == kKwInside) != (s.tokens == 7);
        mode = inside ? 1 : 2;
    }
    std::vector<DbOperand> ops;
    if (Operands(s, 3, 3, kErrInvalidRangeOperand, ops)) return 1;
    return StatefulInstruction(s, kTypeHystInRange, " " + s.Text(ops[0]) + " " + s.Text(ops[1]) + " " +
                                      s.Text(ops[2]) + Format(" NULL_%d", mode));
}

// --- timers ---

int SecondsTimer(Statement& s, int timer) {
    // The preset lives in a register, ADI_1 to ADI_100, named by token 4; token 5 is the constant
    // to store there and token 6 an optional unit.
    const DbOperand preset = s.Operand(4);
    if (preset.type != kObjADI || preset.number < 1 || preset.number > kPresetAdiLast)
        return s.Fail(kErrTimerPresetRegister);
    const DbOperand value = s.Operand(5);
    const std::optional<float> v = ConstantValue(value);
    // Fractions are cut off, so 2.7 stores 2 and 0.5 becomes 0 and is refused. The upper limit is
    // compared before truncation: 65535.5 is refused too.
    const int seconds = v ? TruncateToInt(*v) : 0;
    if (!v || seconds < 1 || (value.type == kObjKFloat && *v > kPresetMax))
        return s.Fail(kErrTimerPresetValue);
    const char* mode = "SEC";
    if (s.tokens == 7 && s.Keyword(6) == kKwSec110)
        mode = "SEC_1_10";
    else if (!(s.tokens == 6 || (s.tokens == 7 && s.Keyword(6) == kKwSeconds)))
        return s.Fail(kErrTimerSyntax);
    // The preset is a data line, not an instruction. It goes out with Puts rather than Emit and is
    // therefore not counted as one.
    s.out.Puts(DataRegisterLine(kObjADI, preset.number, static_cast<float>(seconds)));
    if (s.Emit(WordAndBlank(kTypeTimer) + Format("%s TMR_%d ADI_%d", mode, timer, preset.number))) return 1;
    // A timer as destination needs no copy, but it has to be the timer the statement names: TMR_3
    // = TIMER 3 passes, TMR_4 = TIMER 3 fails.
    if (s.destination.type == kObjTimer) return s.destination.number == timer ? 0 : s.Fail(kErrTimerMismatch);
    return s.Emit(WordAndBlank(kTypeOutAssign) + Format("TMR_%d ", timer) + s.Text(s.destination));
}

// OSCILLATOR or FREQUENCY with a period or input; the float constant's pool
// register (RES_FLT) stands in the line.
int PulseTimer(Statement& s, int timer) {
    if (s.tokens != 6) return s.Fail(kErrTimerSyntax);
    DbOperand value = s.Operand(5);
    if (value.type == kObjNone) return s.Fail(kErrTimerSyntax);
    // Number 1 is the constant 0, hence the test against 2. A float constant must lie between 1
    // and 999.
    if (value.type == kObjKByte && value.number < 2) return s.Fail(kErrPulseValue);
    if (value.type == kObjKFloat) {
        if (value.value < 1.0f || value.value > kPulseMax) return s.Fail(kErrPulseValue);
        if (AllocateFloatConstant(s.compiler, value, s.out)) return 1;
    }
    // The destination is the last operand of the timer instruction itself, so no assignment
    // follows. That is why only the same timer, a RES_BIT or a BO can stand there.
    const DbOperand& d = s.destination;
    if (d.type == kObjTimer && d.number != timer) return s.Fail(kErrTimerMismatch);
    if (d.type != kObjTimer && d.type != kObjResBit && d.type != kObjBO) return s.Fail(kErrPulseOutput);
    return s.Emit(
        WordAndBlank(kTypeTimer) +
        Format("%s TMR_%d ", s.Keyword(4) == kKwOscillator ? "OSCILLATOR" : "FREQUENCY", timer) +
        s.Text(value) + " " + s.Text(d));
}

int Timer(Statement& s) {
    const DbOperand number = s.Operand(3);
    if (number.type != kObjKByte || number.number < 2 || number.number > kTimers + 1)
        return s.Fail(kErrTimerNumber);
    // Undoes the KBYT offset: TIMER 3 arrives as number 4 and becomes TMR_3.
    const int timer = number.number - 1;
    const int kind = s.Keyword(4);
    if (kind == kKwOscillator || kind == kKwFrequency) return PulseTimer(s, timer);
    return SecondsTimer(s, timer);
}

struct KindRow {
    int keyword;
    StatementHandler handler;
};

// Searched from the top by the keyword after "=". A keyword that is missing here ends in
// kErrUnhandledKeywordAfterAssign. Several keywords share a handler, which then tells them apart
// through s.keyword.
constexpr KindRow kStatementKinds[] = {
    {kKwEmergencyStop, Latch},
    {kKwSet, Latch},
    {kKwReset, Latch},
    {kKwStart, Latch},
    {kKwStop, Latch},
    {kKwPlus, Arithmetic},
    {kKwMinus, Arithmetic},
    {kKwTimes, Arithmetic},
    {kKwSlash, Arithmetic},
    {kKwMin, Arithmetic},
    {kKwMax, Arithmetic},
    {kKwAvg, Arithmetic},
    {kKwAdd, Arithmetic},
    {kKwSubtract, Arithmetic},
    {kKwMultiply, Arithmetic},
    {kKwDivide, Arithmetic},
    {kKwLimits, Arithmetic},
    {kKwOn, Constant},
    {kKwClosed, Constant},
    {kKwTrue, Constant},
    {kKwOff, Constant},
    {kKwOpen, Constant},
    {kKwFalse, Constant},
    {kKwTimer, Timer},
    {kKwAnd, AndFamily},
    {kKwNand, AndFamily},
    {kKwOr, AndFamily},
    {kKwNor, AndFamily},
    {kKwXor, SingleLogic},
    {kKwNxor, SingleLogic},
    {kKwInvert, SingleLogic},
    {kKwAndOr, SingleLogic},
    {kKwAndNor, SingleLogic},
    {kKwInside, Window},
    {kKwOutside, Window},
    {kKwHysteresis, Window},
    {kKwLtGroup, CompileLightingGroup},
    {kKwPropCtrl, CompileProportionalControl},
    {kKwTotalize, CompileTotalizer},
    {kKwHourCounter, CompileHourCounter},
    {kKwHvacStage, CompileHvacStage},
    {kKwAlternate, CompileAlternator},
    {kKwSchedule, CompileSchedule},
    {kKwPidControl, CompilePid},
    {kKwPropStager, CompileProportionalStager},
    {kKwLeaderCalculator, CompileLeaderCalculator},
    {kKwLaggerCalculator, CompileLeaderCalculator},
    {kKwStaggered, CompileStaggeredStart},
    {kKwMultiTransfer, CompileMultipleTransfer},
};

// --- the frame ---

// destination op= expression: the operation on the destination and the expression's value.
int CompoundAssignment(Statement& s, int op) {
    CompilerState& c = s.compiler;
    // Indexed by the distance from kKwPlusAssign, so the order here must match the numbering of
    // the four operator keywords.
    static constexpr std::array<int, 4> kTypes{kTypeAdd, kTypeSubtract, kTypeDivide,
                                               kTypeMultiply}; // += -= /= *=
    c.m_tokenIndex = 2;
    DbOperand value;
    if (GenerateCompoundExpression(c, value, s.out)) return 1;
    // The destination is the first operand, which matters for -= and /=: ADF_5 -= 2 computes ADF_5
    // minus 2 into RES_FLT_40, and the next line assigns that to ADF_5.
    if (s.Emit(
            WordAndBlank(kTypes[static_cast<std::size_t>(op - kKwPlusAssign)]) +
            Format("RES_FLT_%d ", kCompoundResult) +
            s.Text(s.destination) + " " + s.Text(value) + " NULL_1 NULL_1"))
        return 1;
    if (s.Emit(WordAndBlank(kTypeOutAssign) + Format("RES_FLT_%d ", kCompoundResult) + s.Text(s.destination))) return 1;
    Track(s, s.destination);
    // Whatever follows the expression would be lost.
    if (c.m_tokenIndex < s.tokens) return s.Fail(kErrComplexMath);
    return 0;
}

// destination = value INITIALIZE: only the register's initial value.
int Initialisation(Statement& s) {
    if (!IsDataRegister(s.destination.type)) {
        // Lists the tokens in the output ahead of the error. RunStatement comes here only with
        // exactly four tokens, so the fixed count fits.
        for (int i = 0; i < 4; ++i)
            s.out.Puts(Format("\tTOKEN[%d] ", i + 1) + s.Token(i) + "\n");
        return s.Fail(kErrInitializeNonEeprom);
    }
    return WriteInitialValue(s.compiler, s.out, s.destination, s.Operand(2));
}

// destination = expression.
int Expression(Statement& s) {
    CompilerState& c = s.compiler;
    c.m_tokenIndex = 2;
    DbOperand value;
    if (GenerateCompoundExpression(c, value, s.out)) return 1;
    std::string source;
    // Three tokens mean a plain copy, whose source is the operand itself. With four or five the
    // source is the result of an emitted operation, and longer statements are refused.
    if (s.tokens == 3) {
        source = s.Text(value);
    } else if (s.tokens <= 5) {
        if (c.m_tokenIndex + 1 < s.tokens) return s.Fail(kErrRunawayExpression);
        // Without an operation the expression ended on a keyword the statement cannot use.
        if (!c.m_arithmeticEmitted) return s.Fail(kErrComplexMath);
        // Names the register of the latest push: depth 1 gives RES_FLT_40, depth 2 gives
        // RES_FLT_39.
        source = Format("RES_FLT_%d", 41 - c.m_resFltDepth);
    } else {
        return s.Fail(kErrComplexMath);
    }
    if (s.Emit(WordAndBlank(kTypeOutAssign) + source + " " + s.Text(s.destination))) return 1;
    Track(s, s.destination);
    return 0;
}

int RunStatement(Statement& s) {
    CompilerState& c = s.compiler;
    s.destination = s.Operand(0);
    const int type = s.destination.type;
    if (type == kObjNone)
        return s.Fail(kErrFirstToken,
                      ReadyTextFirstToken(s.Token(0), c.m_listFileLine, c.m_listFile, c.m_gatewayScope != 0));
    // The last test relies on the order of the object types: whatever is numbered after
    // kObjRemoteResult cannot be assigned.
    if (type == kObjAI || type == kObjBI || type == kObjKByte || type > kObjRemoteResult)
        return s.Fail(kErrReadOnlyLeftOperand);
    const int op = s.Keyword(1);
    if (op == kKwNull) return s.Fail(kErrWrongAssignmentOperator);
    // An EEPROM register written by the program is written every scan.
    const bool initialisation = s.tokens == 4 && s.Keyword(3) == kKwInitialize;
    if (IsDataRegister(type) && !initialisation) c.m_warnEepromAssign = 1;
    if (op >= kKwPlusAssign && op <= kKwTimesAssign) return CompoundAssignment(s, op);
    if (op != kKwAssign) return s.Fail(kErrMissingAssignmentOperator);
    s.keyword = s.Keyword(2);
    if (s.keyword == kKwNull) {
        const std::optional<float> constant = ConstantValue(s.Operand(2));
        // A destination that is no data register goes to Initialisation even without a constant,
        // because the proper error is reported there. A data register whose value is not constant
        // falls through to Expression.
        if (initialisation && (constant || !IsDataRegister(type))) return Initialisation(s);
        // Four tokens on a data register can only be meant as an initial value, so a last word
        // other than INITIALIZE gets the specific message rather than a general expression error.
        if (IsDataRegister(type) && s.tokens == 4 && !initialisation) return s.Fail(kErrEepromInitSyntax);
        return Expression(s);
    }
    for (const KindRow& row : kStatementKinds)
        if (row.keyword == s.keyword) return row.handler(s);
    return s.Fail(kErrUnhandledKeywordAfterAssign);
}

} // namespace

int Statement::Emit(const std::string& body) const {
    return EmitInstruction(compiler, out, body);
}

std::string Statement::Text(const DbOperand& op) const {
    return OperandText(compiler, op);
}

int CompileStatement(CompilerState& compiler, TextFile&, TextFile& pr2) {
    // The destination starts empty and the keyword as kKwNull; RunStatement fills both in before a
    // handler runs.
    Statement statement{{compiler, pr2, kKwNull, compiler.m_lineTokens}, {}};
    compiler.m_tokenIndex = 0;
    return RunStatement(statement);
}
