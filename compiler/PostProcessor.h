#pragma once
// Stage 2 of a compile: the token listing "script.pre" becomes the instruction
// listing "script.pr2". Comments and listing lines are copied; each statement's
// token lines are read into the token slots, where labels are recorded and
// defined names and numbers take their canonical operand form; then a statement
// whose first token is a keyword goes to the definitions pass, any other to the
// statement compiler. The first error ends the stage. After an error-free pass
// the program is closed and the summary written.

#include <string>

#include "compiler/CompilerState.h"

class TextFile;

// 0 after an error-free pass (summary written), else 1 with the error in `pr2`.
int RunPostProcessor(CompilerState& compiler, TextFile& pre, TextFile& pr2);

// One statement of `tokenCount` tokens whose first token line is `firstLine`;
// the other token lines are read from `pre`. 0, or 1 after an error (reported)
// or when the block capacity is exceeded.
int ScanLabelsAndDefineBlocks(CompilerState& compiler, TextFile& pre, TextFile& pr2, int tokenCount,
                              const std::string& firstLine);

// Label names that the script templates put around the definition part: they
// take a label slot and no block.
inline constexpr const char* kDefinitionMarkers[] = {"SCRIPT_DEFINE_BEGIN", "SCRIPT_DEFINE_END",
                                                     "INCLUDE_EXTERNAL_DEFINITION_FILE"};

// Stores a label of the current PLC at the current block and writes its record
// line ("\t\t\t[%02d-%02d] LABEL[%03d]: %s\n" with `tag`, `tokenCount`, the new
// count and the name): 0, or the error 16 (table full) or 87 (name taken),
// reported.
int StoreLabel(CompilerState& compiler, TextFile& pr2, const std::string& name, int tag, int tokenCount);
