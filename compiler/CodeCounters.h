#pragma once
// Counters of code generation: the instructions of each PLC, the depths of the
// two scratch-register stacks (RES_FLT for arithmetic, RES_BIT for logic and
// compares) and the highest registers the program names itself, so the compile
// statistics can tell whether they collide with the stacks. The routines count
// and answer; the generators write the overflow messages.

#include "compiler/CompilerState.h"

inline constexpr int kPlcInstructionCapacity = 400; // blocks of one PLC, the program end included
// While the dual-assignment optimiser runs after stage 2 it may halve the count,
// so stage 2 allows twice the capacity; the final counts are checked after it.
inline constexpr int kUnoptimisedInstructionCapacity = 800;
inline constexpr int kResFltStackSize = 10;
inline constexpr int kSmallResBitStack = 20;
inline constexpr int kLargeResBitStack = 180;
inline constexpr int kResFltStackTop = 40;  // the RES_FLT stack counts down from RES_FLT 40
inline constexpr int kResBitStackTop = 240; // the RES_BIT stack from RES_BIT 240

// One more instruction of m_currentPlc; true when the PLC's capacity is passed.
bool CountInstruction(CompilerState& compiler);
// One more RES_FLT stack slot; true when the stack overflows (10 or more).
bool PushResFlt(CompilerState& compiler);
// One more RES_BIT stack slot; true when the stack reaches m_resBitLimit.
bool PushResBit(CompilerState& compiler);
// The program names RES_FLT (type 9) or RES_BIT (type 8) register `number`.
void TrackMaxRegisterUse(CompilerState& compiler, int type, int number);

// The small (20) or large (180) RES_BIT stack: the option and the limit together,
// from the start of a compile or from a COMPILER_SMALL_STACK or
// COMPILER_LARGE_STACK statement on.
void SetResBitStack(CompilerState& compiler, bool small);
