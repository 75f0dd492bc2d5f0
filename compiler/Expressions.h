#pragma once
// The expression layer of stage 2: the scratch registers and the float-constant
// pool that statements use for their operands.
//
// Float-constant pool: ADF_100 downwards, one register per use of a constant
// (equal values are not shared), twenty per compile. A statement's float
// constant is written as the register's initial value ("\tADF[%03d] %f\n") and
// copied into the next RES_FLT scratch register, which then stands for it.

#include "compiler/CompilerState.h"
#include "compiler/Operands.h"

class TextFile;

inline constexpr int kFloatConstantPool = 20;
inline constexpr int kFloatConstantTop = 100; // ADF_100

// Moves the float constant `op` into the pool and replaces it by its RES_FLT
// scratch register. 0, or nonzero after an error (61 not a float constant, 62
// the pool exhausted) or a full instruction capacity or stack, reported in `out`.
int AllocateFloatConstant(CompilerState& compiler, DbOperand& op, TextFile& out);
