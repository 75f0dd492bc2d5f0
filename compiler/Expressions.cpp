/*
 * Translates the tokens of an IF statement into instruction lines, and reads operands, named
 * parameters and times of day. The statement routines share one cursor, m_tokenIndex, and each
 * leaves it where the next expects it. CompareGenerator writes the compares and their combination,
 * a jump over the actions, the actions and the closing label. Intermediate results go into RES_FLT
 * and RES_BIT registers, numbered downward from the top of each stack by a depth counter, so a
 * register has to be pushed before the next one is computed.
 */
#include "compiler/Expressions.h"

#include <array>
#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/InstructionWords.h"
#include "compiler/Keywords.h"
#include "compiler/Linker.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kMaxCompares = 10;
constexpr int kMaxPendingCompares = 4;
// ALSO and ELSE can use up rounds of their own: SET X ALSO SET Y takes three.
constexpr int kMaxActionRounds = 20;
constexpr int kMinMaxOperands = 4;
constexpr int kTimerRunBits = 20; // a timer's run bit is RES_BIT (timer + 20)

// Relies on the seven operators having consecutive keyword numbers, in the order CompareMnemonic
// lists them.
bool IsCompareOperator(int keyword) {
    return keyword >= kKwLess && keyword <= kKwEqual;
}

int ArithmeticType(int keyword) {
    static constexpr std::array<int, 4> kTypes{kTypeAdd, kTypeSubtract, kTypeMultiply, kTypeDivide};
    return kTypes[static_cast<std::size_t>(keyword - kKwPlus)];
}

// A word that ends an operand of an expression without belonging to it.
bool EndsOperand(int keyword) {
    return keyword == kKwThen || keyword == kKwJump || keyword == kKwCall || keyword == kKwIs ||
           keyword == kKwNot || IsCompareOperator(keyword) || keyword == kKwAnd || keyword == kKwOr ||
           keyword == kKwAlso || keyword == kKwWith;
}

// A float constant goes into the pool; any other operand stays.
int TakeConstant(CompilerState& c, DbOperand& op, TextFile& out) {
    return op.type == kObjKFloat ? AllocateFloatConstant(c, op, out) : 0;
}

// The message about the token at the cursor, the statement's tokens up to it, and a step past it.
int BadToken(CompilerState& c, TextFile& out) {
    // The message blames the token at the cursor, so a caller that rejects a later token moves the
    // cursor there first. Tokens count from 1 in the message and from 0 in the code.
    const int index = c.m_tokenIndex;
    out.Puts(Format("**TOKEN #%d IN LINE %d FROM FILE SCRIPT_%d.TXT IS INCORRECT**\n", index + 1,
                    c.m_listFileLine, c.m_listFile));
    for (int i = 0; i <= index && i < kMaxTokens; ++i)
        out.Puts(Format("\tTOKEN[%d] ", i + 1) + StatementToken(c, i) + "\n");
    ++c.m_tokenIndex;
    return 1;
}

// Where an IF action may write: no input, no constant, no compiler-only kind.
bool WritableByAction(const DbOperand& op) {
    return op.type != kObjNone && op.type != kObjAI && op.type != kObjBI && op.type != kObjKByte &&
           op.type < kObjDoError;
}

// One object translates one IF. Its steps return 0 or, once a message is written, nonzero, and the
// callers pass that straight up.
class CompareGenerator {
public:
    CompareGenerator(CompilerState& compiler, TextFile& out) : c_(compiler), out_(out) {}
    int Run();

private:
    int Condition();
    int Combine();
    int JumpOverActions();
    int Actions();
    int Else();
    int PlaceLabel(int number);
    int Assignment();
    void StepPastSeparator();
    int Fail(CompileError code) { return ReportCompileError(c_, out_, code); }
    int Emit(const std::string& body) { return EmitInstruction(c_, out_, body); }
    int Keyword() { return StatementKeyword(c_, c_.m_tokenIndex); }
    bool Ended() const { return c_.m_tokenIndex >= c_.m_lineTokens; }

    CompilerState& c_;
    TextFile& out_;
    std::vector<int> pending_; // compare registers not combined yet
    int previousWord_ = 0;     // AND or OR between the pending compares
    bool merged_ = false;      // the last combination wrote a line
    int elseCount_ = 0;
};

int CompareGenerator::Run() {
    // Each IF reuses the float registers from the top. The bit registers start over only with
    // m_smallResBitStack; otherwise their depth is left as it was.
    c_.m_resFltDepth = 0;
    if (c_.m_smallResBitStack) c_.m_resBitDepth = 0;
    c_.m_conditionRegister = 0;
    c_.m_tokenIndex = 1;
    if (int failed = Condition()) return failed;
    return Actions();
}

int CompareGenerator::Condition() {
    for (int compare = 0; compare < kMaxCompares; ++compare) {
        DbOperand left;
        DbOperand right;
        int op = 0;
        int negated = 0;
        if (GenerateCompoundExpression(c_, left, out_)) return 1;
        if (ParseCompareOperator(c_, op, negated)) return Fail(kErrIfSyntax);
        if (GenerateCompoundExpression(c_, right, out_)) return 1;
        // At depth 0 the first compare gets the top register T and the second T - 1. The
        // arithmetic lines of both operands are already written by now, so the compare reads
        // finished values.
        const int reg = kResBitStackTop - c_.m_resBitDepth;
        if (Emit(std::string(CompareMnemonic(op, negated != 0)) + Format(" RES_BIT_%d ", reg) +
                 OperandText(c_, left) + " " + OperandText(c_, right) + " NULL_1 NULL_1"))
            return 1;
        pending_.push_back(reg);
        c_.m_conditionRegister = reg;
        if (PushResBitOrReport(c_, out_)) return 1;
        // Compares combine strictly left to right: A OR B AND C is (A OR B) AND C.
        const int word = Keyword();
        if (word != kKwAnd && word != kKwOr && word != kKwThen) return Fail(kErrIfSyntax);
        // A group ends when AND changes to OR or back, when four registers wait, or at THEN. In A
        // OR B AND C THEN, the AND closes A OR B into one register, and THEN combines that
        // register with C.
        if ((word == kKwAnd && previousWord_ == kKwOr) || (word == kKwOr && previousWord_ == kKwAnd) ||
            pending_.size() == kMaxPendingCompares || word == kKwThen)
            if (int failed = Combine()) return failed;
        // Stored after Combine, which still needs the word that joined the waiting compares, not
        // the one just read.
        previousWord_ = word;
        if (word == kKwThen) return JumpOverActions();
        ++c_.m_tokenIndex;
    }
    // Ten compares without THEN: the actions start on the eleventh, which no action accepts.
    return 0;
}

int CompareGenerator::Combine() {
    // At THEN this is false only for a condition of a single compare, where one register waits and
    // there is nothing to combine.
    merged_ = pending_.size() >= 2;
    if (merged_) {
        const int reg = kResBitStackTop - c_.m_resBitDepth;
        std::string body = WordAndBlank(previousWord_ == kKwAnd ? kTypeAnd : kTypeOr) + Format("RES_BIT_%d", reg);
        for (int source : pending_)
            body += Format(" RES_BIT_%d", source);
        for (std::size_t i = pending_.size(); i < kMaxPendingCompares; ++i)
            body += " NULL_1";
        if (Emit(body)) return 1;
        pending_.assign(1, reg);
        c_.m_conditionRegister = reg;
    }
    // After a merge this claims the result register. For a single compare in register T it claims
    // T - 1, where JumpOverActions may put the inverted condition.
    return PushResBitOrReport(c_, out_);
}

int CompareGenerator::JumpOverActions() {
    const int cond = c_.m_conditionRegister;
    // The number is used but not advanced here; PlaceLabel does that. With number 5 and no ELSE,
    // the jump and the closing label are both LAB_T_005. With an ELSE, LAB_T_005 stands at the
    // ELSE part and LAB_T_006 closes the IF.
    const int label = c_.m_nextTempLabel;
    if (c_.m_invertedJumpLogic) {
        if (Emit(WordAndBlank(kTypeJump, kJumpIfNot) + Format("RES_BIT_%d LAB_T_%03d", cond, label))) return 1;
    } else {
        if (Emit(WordAndBlank(kTypeInvert) +
                 Format("RES_BIT_%d RES_BIT_%d NULL_1 NULL_1 NULL_1", cond - 1, cond)))
            return 1;
        // Push and step back only test that the register below the condition exists; the depth is
        // unchanged afterwards.
        if (PushResBitOrReport(c_, out_)) return 1;
        --c_.m_resBitDepth;
        if (Emit(WordAndBlank(kTypeJump, kJumpIf) + Format("RES_BIT_%d LAB_T_%03d", cond - 1, label))) return 1;
    }
    ++c_.m_tokenIndex;
    // After a merge the register at cond - 1 is not claimed yet, so this push keeps later code off
    // it. For a single compare Combine has already done so.
    return merged_ ? PushResBitOrReport(c_, out_) : 0;
}

int CompareGenerator::PlaceLabel(int number) {
    // Recorded before any counting, so the label gets the number of its own block, or of the
    // following one when labels take none.
    RecordTemporaryLabel(c_, c_.m_currentInstruction, number);
    WriteInstruction(out_, c_, WordAndBlank(kTypeSectionLabel) + Format("LAB_T_%03d", number));
    ++c_.m_nextTempLabel;
    // With suppressed jump labels a label takes no block: it names the block that follows.
    return c_.m_suppressJumpLabels ? 0 : (CountOrReport(c_, out_) ? 1 : 0);
}

int CompareGenerator::Else() {
    if (elseCount_++) return Fail(kErrSecondElse);
    // The jump must come before the label, or the THEN actions would run on into the ELSE part. It
    // aims one number ahead because PlaceLabel uses up the current one.
    if (Emit(WordAndBlank(kTypeJump) + Format("LAB_T_%03d", c_.m_nextTempLabel + 1))) return 1;
    if (PlaceLabel(c_.m_nextTempLabel)) return 1;
    ++c_.m_tokenIndex;
    return 0;
}

int CompareGenerator::Assignment() {
    DbOperand destination;
    DbOperand source;
    int op = 0;
    int negated = 0;
    if (GenerateCompoundExpression(c_, destination, out_)) return 1;
    // The operators = and == and a plain IS pass; IS NOT arrives as kKwNotEqual and is refused
    // like the other comparisons.
    if (ParseCompareOperator(c_, op, negated) || negated || (op != kKwAssign && op != kKwEqual))
        return Fail(kErrAssignmentAfterThen);
    if (!WritableByAction(destination)) return Fail(kErrHardwareInputWritten);
    if (GenerateCompoundExpression(c_, source, out_)) return 1;
    if (Emit(WordAndBlank(kTypeOutAssign) + OperandText(c_, source) + " " + OperandText(c_, destination))) return 1;
    StepPastSeparator();
    return 0;
}

// After an operand the next word separates the actions (ALSO); a THEN there
// stays for the next round, which refuses it.
void CompareGenerator::StepPastSeparator() {
    // An arithmetic operation leaves the cursor on the word after it, so a step here would swallow
    // an ELSE. The flag speaks of the last expression parsed, which for an assignment is its
    // source.
    if (!c_.m_arithmeticEmitted && Keyword() != kKwThen) ++c_.m_tokenIndex;
}

int CompareGenerator::Actions() {
    for (int round = 0; round < kMaxActionRounds && !Ended(); ++round) {
        const int word = Keyword();
        if (word == kKwElse) {
            if (int failed = Else()) return failed;
        } else if (word == kKwThen) {
            return Fail(kErrSecondThen);
        } else if (word == kKwJump || word == kKwCall) {
            if (++c_.m_tokenIndex >= c_.m_lineTokens) return Fail(kErrIfSyntax);
            if (Emit(WordAndBlank(word == kKwJump ? kTypeJump : kTypeSubCall) + StatementToken(c_, c_.m_tokenIndex)))
                return 1;
            ++c_.m_tokenIndex;
        } else if (word == kKwRun || word == kKwLoad) {
            ++c_.m_tokenIndex;
            DbOperand timer;
            if (GenerateCompoundExpression(c_, timer, out_)) return 1;
            if (timer.type != kObjTimer) return Fail(kErrRunLoadWithoutTimer);
            // RUN on timer 3 writes 1 to RES_BIT_23, and LOAD writes 2 to the same bit.
            if (Emit(WordAndBlank(kTypeOutAssign) +
                     Format("KBYT_%d RES_BIT_%d", word == kKwRun ? 1 : 2, timer.number + kTimerRunBits)))
                return 1;
            StepPastSeparator();
        } else if (word == kKwSet || word == kKwStart || word == kKwReset || word == kKwStop) {
            const DbOperand target = StatementOperand(c_, ++c_.m_tokenIndex);
            if (!WritableByAction(target)) return Fail(kErrHardwareInputWritten);
            // SET and START write 2, RESET and STOP write 1; neither writes 0.
            const int value = word == kKwSet || word == kKwStart ? 2 : 1;
            if (Emit(WordAndBlank(kTypeOutAssign) + Format("KBYTE_%d ", value) + OperandText(c_, target) + " "))
                return 1;
            ++c_.m_tokenIndex;
        } else if (word == kKwAlso) {
            ++c_.m_tokenIndex;
        } else if (word == kKwEnd) {
            if (Emit(EndWord())) return 1;
            ++c_.m_tokenIndex;
        } else if (int failed = Assignment()) {
            return failed;
        }
    }
    // Without its closing label the IF's jump would reach the next IF's label.
    if (!Ended()) return Fail(kErrIfSyntax);
    return PlaceLabel(c_.m_nextTempLabel);
}

} // namespace

// An index outside the statement gives kKwNull, so callers can look at the token ahead without
// checking for the end.
int StatementKeyword(CompilerState& compiler, int index) {
    if (index < 0 || index >= compiler.m_lineTokens) return kKwNull;
    std::string token = StatementToken(compiler, index);
    return FindKeywordNumber(compiler, token);
}

DbOperand StatementOperand(CompilerState& compiler, int index) {
    DbOperand op;
    if (index < 0 || index >= compiler.m_lineTokens) return op;
    std::string token = StatementToken(compiler, index);
    return ParseDbOperand(compiler, op, token);
}

int EmitInstruction(CompilerState& compiler, TextFile& out, std::string_view body) {
    WriteInstruction(out, compiler, body);
    return CountOrReport(compiler, out) ? 1 : 0;
}

// A full stack gives 1 and a plain line in the file instead of a numbered error, so no message box
// appears.
int PushResFltOrReport(CompilerState& compiler, TextFile& out) {
    if (!PushResFlt(compiler)) return 0;
    out.Puts("**STACK FOR RES_FLOAT HAS BEEN EXCEEDED**\n");
    return 1;
}

int PushResBitOrReport(CompilerState& compiler, TextFile& out) {
    if (!PushResBit(compiler)) return 0;
    out.Puts("**STACK FOR RES_BIT HAS BEEN EXCEEDED**\n");
    return 1;
}

// Writes the constant as an ADF data line, copies it into a RES_FLT register and turns op into
// that register, so callers go on as with a variable. Equal constants are not shared: each use
// takes its own ADF, counted down from kFloatConstantTop, so the third gets top - 2. Unlike the
// register depth, the count is not reset for each IF.
int AllocateFloatConstant(CompilerState& compiler, DbOperand& op, TextFile& out) {
    if (op.type != kObjKFloat) {
        InitDbOperand(op);
        return ReportCompileError(compiler, out, kErrFloatConstantExpected);
    }
    const int n = compiler.m_floatConstCount;
    const int adf = kFloatConstantTop - n;
    const int resFlt = kResFltStackTop - compiler.m_resFltDepth;
    out.Puts(DataRegisterLine(kObjADF, adf, op.value));
    if (n >= 0 && n < kMaxFloatConstants) compiler.m_floatConsts[static_cast<std::size_t>(n)] = op.value;
    op = DbOperand{kObjResFlt, resFlt, 0.0f, 0};
    if (EmitInstruction(compiler, out, WordAndBlank(kTypeOutAssign) + Format("ADF_%d RES_FLT_%d", adf, resFlt)))
        return 1;
    if (PushResFltOrReport(compiler, out)) return 1;
    compiler.m_floatConstCount = n + 1;
    if (compiler.m_floatConstCount > kFloatConstantPool)
        return ReportCompileError(compiler, out, kErrFloatConstantStack);
    return 0;
}

// Reads one operand, one MIN, MAX or AVG with two to four operands, or one operation on two
// operands. Longer chains are not taken: A + B + C leaves the cursor on the second plus sign,
// which the caller meets next. The result is the operand itself or the RES_FLT register that holds
// the value.
int GenerateCompoundExpression(CompilerState& compiler, DbOperand& result, TextFile& out) {
    CompilerState& c = compiler;
    c.m_arithmeticEmitted = 0;
    const int keyword = StatementKeyword(c, c.m_tokenIndex);
    if (keyword >= kKwMin && keyword <= kKwAvg) {
        ++c.m_tokenIndex;
        std::array<DbOperand, kMinMaxOperands> ops{};
        int count = 0;
        for (DbOperand& op : ops) {
            // The cursor stays on the first operand while the loop looks ahead, and moves by the
            // count once the line is written. The first token that is no operand ends the list.
            op = StatementOperand(c, c.m_tokenIndex + count);
            if (op.type == kObjNone) break;
            if (TakeConstant(c, op, out)) return 1;
            ++count;
        }
        if (count < 2) {
            out.Puts("**AT LEAST TWO OPERANDS EXPECTED FOR A MIN/MAX/AVG INSTRUCTION**\n");
            return 1;
        }
        const int reg = kResFltStackTop - c.m_resFltDepth;
        static constexpr std::array<int, 3> kTypes{kTypeMinimum, kTypeMaximum, kTypeAverage};
        std::string body =
            WordAndBlank(kTypes[static_cast<std::size_t>(keyword - kKwMin)]) + Format("RES_FLT_%d", reg);
        for (const DbOperand& op : ops)
            body += " " + OperandText(c, op);
        result = DbOperand{kObjResFlt, reg, 0.0f, 0};
        if (EmitInstruction(c, out, body)) return 1;
        if (PushResFltOrReport(c, out)) return 1;
        c.m_tokenIndex += count;
        // The cursor stands past the operands, as after an arithmetic operation.
        c.m_arithmeticEmitted = 1;
        return 0;
    }
    DbOperand a = StatementOperand(c, c.m_tokenIndex);
    if (TakeConstant(c, a, out)) return 1;
    if (a.type == kObjNone) return BadToken(c, out);
    if (c.m_tokenIndex >= c.m_lineTokens - 1) {
        result = a;
        ++c.m_tokenIndex;
        return 0;
    }
    const int next = StatementKeyword(c, c.m_tokenIndex + 1);
    // The cursor stays on the operand, and StepPastSeparator then moves it onto the ELSE. If it
    // moved here, as it does for the words below, that later step would skip the ELSE.
    if (next == kKwElse) {
        result = a;
        return 0;
    }
    if (EndsOperand(next)) {
        result = a;
        ++c.m_tokenIndex;
        return 0;
    }
    if (next < kKwPlus || next > kKwSlash) {
        ++c.m_tokenIndex;
        return BadToken(c, out);
    }
    DbOperand b = StatementOperand(c, c.m_tokenIndex + 2);
    if (TakeConstant(c, b, out)) return 1;
    if (b.type == kObjNone) {
        out.Puts("**SECOND OPERAND OF COMPOUND COMPARE EXPRESSION IS INCORRECT**\n");
        ++c.m_tokenIndex;
        return 1;
    }
    // Taken after the constants, which claim registers first: for A + 2.5 at depth 0 the constant
    // gets the top register and the sum the one below it.
    const int reg = kResFltStackTop - c.m_resFltDepth;
    result = DbOperand{kObjResFlt, reg, 0.0f, 0};
    if (EmitInstruction(c, out,
                        WordAndBlank(ArithmeticType(next)) + Format("RES_FLT_%d ", reg) + OperandText(c, a) + " " +
                            OperandText(c, b) + " NULL_1 NULL_1"))
        return 1;
    if (PushResFltOrReport(c, out)) return 1;
    c.m_tokenIndex += 3;
    c.m_arithmeticEmitted = 1;
    return 0;
}

// Accepts an operator, NOT with an operator, and IS or IS NOT with or without one. On success the
// cursor ends on the right operand. A refusal returns 1 without a message, as the callers report
// different errors.
int ParseCompareOperator(CompilerState& compiler, int& op, int& negated) {
    CompilerState& c = compiler;
    op = 0;
    negated = 0;
    const int word = StatementKeyword(c, c.m_tokenIndex);
    if (word == kKwIs) {
        ++c.m_tokenIndex;
        const bool isNot = StatementKeyword(c, c.m_tokenIndex) == kKwNot;
        if (isNot) ++c.m_tokenIndex;
        const int next = StatementKeyword(c, c.m_tokenIndex);
        if (IsCompareOperator(next)) {
            op = next;
            negated = isNot ? 1 : 0;
            ++c.m_tokenIndex;
        } else {
            op = isNot ? kKwNotEqual : kKwEqual;
        }
        return 0;
    }
    if (word == kKwNot) {
        ++c.m_tokenIndex;
        negated = 1;
        const int next = StatementKeyword(c, c.m_tokenIndex);
        if (!IsCompareOperator(next)) return 1;
        op = next;
        ++c.m_tokenIndex;
        return 0;
    }
    if (!IsCompareOperator(word)) return 1;
    op = word;
    ++c.m_tokenIndex;
    return 0;
}

// A negated compare is written as its opposite: NOT < gives the mnemonic of >=, so no separate
// inversion line is needed.
std::string_view CompareMnemonic(int op, bool negated) {
    struct Row {
        int plain;
        int negated;
    };
    // By operator: < <= > >= = != ==
    static constexpr std::array<Row, 7> kRows{{{kTypeCompareLess, kTypeCompareGreaterEqual},
                                               {kTypeCompareLessEqual, kTypeCompareGreater},
                                               {kTypeCompareGreater, kTypeCompareLessEqual},
                                               {kTypeCompareGreaterEqual, kTypeCompareLess},
                                               {kTypeCompareEqual, kTypeCompareNotEqual},
                                               {kTypeCompareNotEqual, kTypeCompareEqual},
                                               {kTypeCompareEqual, kTypeCompareNotEqual}}};
    if (!IsCompareOperator(op)) op = kKwEqual;
    const Row& row = kRows[static_cast<std::size_t>(op - kKwLess)];
    return ScriptMnemonic(negated ? row.negated : row.plain);
}

int GenerateCompare(CompilerState& compiler, TextFile& out) {
    return CompareGenerator(compiler, out).Run();
}

// Reads the keyword, an optional = and the value, so parameters must come in the order the caller
// asks for them. The limits lo and hi are inclusive and test op.number. The cursor is already past
// the value when its type or range is refused.
int ParseParameter(CompilerState& compiler, DbOperand& op, int keyword, int kind, int lo, int hi,
                   TextFile& out) {
    CompilerState& c = compiler;
    c.m_paramWordLookup = 1;
    const bool missing = c.m_tokenIndex >= c.m_lineTokens;
    const int word = missing ? 0 : StatementKeyword(c, c.m_tokenIndex);
    // The switch serves this one lookup, whatever word it met.
    c.m_paramWordLookup = 0;
    if (missing) return ReportCompileError(c, out, kErrParameterCount);
    if (word != keyword) return ReportCompileError(c, out, kErrParameterOrder);
    ++c.m_tokenIndex;
    if (c.m_tokenIndex >= c.m_lineTokens) return ReportCompileError(c, out, kErrParameterCount);
    if (StatementToken(c, c.m_tokenIndex) == "=") ++c.m_tokenIndex;
    if (c.m_tokenIndex >= c.m_lineTokens) return ReportCompileError(c, out, kErrParameterCount);
    op = StatementOperand(c, c.m_tokenIndex++);
    const bool kindOk = kind == kAnyKind        ? op.type != kObjNone
                        : kind == kConstantKind ? (op.type == kObjKFloat || op.type == kObjKByte)
                                                : op.type == kind;
    if (!kindOk) return ReportCompileError(c, out, kErrParameterType);
    if (op.number < lo || op.number > hi) return ReportCompileError(c, out, kErrParameterRange);
    return 0;
}

int ParseTimeOfDay(CompilerState& compiler, TextFile& out, std::string& token, int& hour, int& minute) {
    // Both values lie outside the valid ranges and stay in place on a refusal. Success is 1 here
    // and failure 0, the reverse of the other parsers.
    hour = 24;
    minute = 60;
    if (token.empty() || token[0] != '{') {
        ReportCompileError(compiler, out, kErrScheduleTimeDelimiter);
        out.Puts(" * * * ERROR * * * \n");
        return 0;
    }
    token[0] = ' ';
    // The colon stands at 2 in {7:30 and at 3 in {12:05; a missing colon is refused here too.
    const std::size_t colon = token.find(':');
    if (colon != 2 && colon != 3) {
        ReportCompileError(compiler, out, kErrScheduleTimeFormat);
        return 0;
    }
    token[colon] = ' ';
    const std::string_view text(token);
    const std::optional<long> h = ScanInteger(text.substr(1));
    const std::optional<long> m = ScanInteger(text.substr(colon + 1));
    if (h && m && *h >= 0 && *h <= 23 && *m >= 0 && *m <= 59) {
        hour = static_cast<int>(*h);
        minute = static_cast<int>(*m);
        return 1;
    }
    ReportCompileError(compiler, out, kErrScheduleTimeRange);
    return 0;
}
