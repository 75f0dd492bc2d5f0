#pragma once
// The statement compiler of stage 2: the statements that begin with an operand
// (assignments, logic, arithmetic, timers, schedules and the function blocks).

#include "compiler/CompilerState.h"

class TextFile;

// Compiles the statement in the token slots into `pr2`; 0, or nonzero after a
// failure (the line driver then reports error 9). The statement compiler is not
// in this build yet: every such statement is refused.
int CompileStatement(CompilerState& compiler, TextFile& pre, TextFile& pr2);
