#pragma once
// The line format that "script.pr2", "script.pr3", "script.pr4" and "script.lkr"
// share: one PLC block per line, "  {plc}\tPLC[block] " followed by the mnemonic
// and its operands. The later stages read the PLC number at column 3, the block
// number from column 10 and the mnemonic from column 15, so every instruction,
// label and control line of the compiler is written through here.
//
//   WriteInstruction(out, compiler, "JUMP LOOP");   // "  {1}\tPLC[007] JUMP LOOP\n"
//   if (CountOrReport(compiler, out)) return 1;     // the block is counted

#include <string>
#include <string_view>
#include <vector>

#include "compiler/CompilerState.h"
#include "compiler/InstructionWords.h"
#include "compiler/Operands.h"

class TextFile;

inline constexpr int kInstructionPlcColumn = 3;
inline constexpr int kInstructionBlockColumn = 10;
inline constexpr int kInstructionMnemonicColumn = 15;

// The whole line, line end included.
std::string InstructionLine(int plc, int block, std::string_view body);
// At the current PLC and block.
void WriteInstruction(TextFile& out, const CompilerState& compiler, std::string_view body);

// An operand as the listings name it: scoped type name, "_" and the number ("AI_3", "GTW7.ADF_12").
std::string OperandText(const CompilerState& compiler, int type, int number, int scope);
std::string OperandText(const CompilerState& compiler, const DbOperand& op);

// The initial value of data register ADF, ADI or ADB `number`, as the section
// files take it: "\tADF[%03d] %f\n", "\tADI[%03d] %d\n" or "\tADB[%03d] %d\n"
// (the value truncated to an integer).
std::string DataRegisterLine(int type, int number, float value);

// "LABEL %s\t// Full label: [%s]": the first nine characters of a user label, then the whole name.
std::string UserLabelBody(std::string_view name);
// The label that starts a PLC's program, and the program end.
inline std::string StartPlcLabel() {
    return WordAndBlank(kTypeSectionLabel) + "START_PLC";
}
inline std::string EndWord() {
    return Word(kTypeEnd);
}
inline constexpr std::string_view kScriptLast = "SCRIPT_LAST";

// The blank- or TAB-separated words of a text, as the later stages read a line's
// mnemonic and operands.
std::vector<std::string> SplitWords(std::string_view text);

// Counts one block of the current PLC; when that passes the PLC's capacity it
// writes the capacity message into `out` and answers true.
bool CountOrReport(CompilerState& compiler, TextFile& out);
