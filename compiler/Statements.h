#pragma once
// The statement compiler of stage 2: the statements that begin with an operand,
// "destination = ..." or "destination op= expression". After the destination and
// the operator, the keyword after "=" picks the statement kind from a dispatch
// table: constants, arithmetic chains, logic, latches, windows, timers, and the
// function blocks and schedules (FunctionBlocks.cpp); no keyword there makes it
// an expression or an initial value.

#include "compiler/CompilerState.h"
#include "compiler/Definitions.h"

class TextFile;

// Compiles the statement in the token slots into `pr2`; 0, or nonzero after a
// failure reported there (the line driver then reports error 9).
int CompileStatement(CompilerState& compiler, TextFile& pre, TextFile& pr2);

// One statement: its tokens counted from 0 (the destination), the keyword after
// "=" and the destination's operand.
struct Statement : DefinitionStatement {
    DbOperand destination;

    // Writes one instruction and counts it; 1 after the capacity message.
    int Emit(const std::string& body) const;
    std::string Text(const DbOperand& op) const; // "AI_3", "GTW7.ADF_12"
};

using StatementHandler = int (*)(Statement&);

// The function blocks and schedules, one handler each (FunctionBlocks.cpp).
int CompileLightingGroup(Statement& s);
int CompileProportionalControl(Statement& s);
int CompileTotalizer(Statement& s);
int CompileHourCounter(Statement& s);
int CompileHvacStage(Statement& s);
int CompileAlternator(Statement& s);
int CompileSchedule(Statement& s);
int CompilePid(Statement& s);
int CompileProportionalStager(Statement& s);
int CompileLeaderCalculator(Statement& s);
int CompileStaggeredStart(Statement& s);
int CompileMultipleTransfer(Statement& s);
