#pragma once
// The expression layer of stage 2: operands and expressions of one statement
// become instruction lines, with the scratch registers that hold their values,
// the float-constant pool, and the IF statement built on top.
//
// Every routine works on the statement's tokens (m_tokens, m_lineTokens) and
// steps the shared cursor m_tokenIndex past what it consumed.
//
// Scratch registers: RES_FLT_40 down to RES_FLT_31 for arithmetic results,
// RES_BIT_240 downwards for logic and compares (20 registers with the small,
// overlapped stack, which every statement reuses; 180 with the large one, a
// register of its own for every temporary bit of the program).
//
// Float-constant pool: ADF_100 downwards, one register per use of a constant
// (equal values are not shared), twenty per compile. A statement's float
// constant is written as the register's initial value ("\tADF[%03d] %f\n") and
// copied into the next RES_FLT scratch register, which then stands for it.
//
// IF c THEN a ELSE e compiles to: jump to LAB_T_k when c is false; a;
// JUMP LAB_T_(k + 1); LABEL LAB_T_k; e; LABEL LAB_T_(k + 1).

#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "compiler/Operands.h"

class TextFile;

inline constexpr int kFloatConstantPool = 20;
inline constexpr int kFloatConstantTop = 100; // ADF_100

// --- the statement's tokens ---

// The keyword number of statement token `index`; 0 for none or beyond the statement.
int StatementKeyword(CompilerState& compiler, int index);
// Statement token `index` as an operand; NULL beyond the statement.
DbOperand StatementOperand(CompilerState& compiler, int index);

// --- instructions and registers ---

// Writes one instruction at the current block and counts it; 1 after the
// capacity message, else 0.
int EmitInstruction(CompilerState& compiler, TextFile& out, std::string_view body);
// One more scratch register of each stack; 1 after the overflow message, else 0.
int PushResFltOrReport(CompilerState& compiler, TextFile& out);
int PushResBitOrReport(CompilerState& compiler, TextFile& out);

// Moves the float constant `op` into the pool and replaces it by its RES_FLT
// scratch register. 0, or nonzero after an error (61 not a float constant, 62
// the pool exhausted) or a full instruction capacity or stack, reported in `out`.
int AllocateFloatConstant(CompilerState& compiler, DbOperand& op, TextFile& out);

// One expression at the cursor: an operand, one two-operand operation
// (+ - * /) or a MIN, MAX or AVG of two to four operands; `result` the operand
// that holds its value. 0, or 1 after a message in `out`.
int GenerateCompoundExpression(CompilerState& compiler, DbOperand& result, TextFile& out);

// --- compares ---

// IS, IS NOT, NOT before an operator, or an operator (< <= > >= = != ==) at
// the cursor: `op` its keyword number, `negated` set by NOT. IS alone means
// "==", IS NOT alone "!=". 0, or 1 when there is no operator.
int ParseCompareOperator(CompilerState& compiler, int& op, int& negated);
// CMP_LT .. CMP_EQ for operator keyword `op`, the opposite compare when negated.
std::string_view CompareMnemonic(int op, bool negated);

// The IF statement, the cursor on the token after IF. 0, or 1 after its error
// or message in `out`.
int GenerateCompare(CompilerState& compiler, TextFile& out);

// --- parameters ---

inline constexpr int kAnyKind = 255;     // any operand but NULL
inline constexpr int kConstantKind = 16; // a byte or float constant

// KEYWORD [=] operand at the cursor: `keyword` (a parameter word 1001..1068 too),
// then an operand of `kind` (or kAnyKind, kConstantKind) whose number lies in
// lo..hi. 0, or the error reported (180 another word, 181 kind, 182 range, 185
// tokens missing).
int ParseParameter(CompilerState& compiler, DbOperand& op, int keyword, int kind, int lo, int hi,
                   TextFile& out);

// A time of day "{h:mm" or "{hh:mm}" in `token` (changed). 1, or 0 after error
// 57 (no brace), 58 (no colon) or 59 (out of range).
int ParseTimeOfDay(CompilerState& compiler, TextFile& out, std::string& token, int& hour, int& minute);
