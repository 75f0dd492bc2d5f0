#pragma once
// The definitions pass of stage 2: every statement whose first token is a
// keyword. One row per keyword in its dispatch table: program structure (jumps,
// calls, subroutines, PLC switches, the block counter, comments, special
// blocks), definitions of names with their initial values, the compiler
// switches, the gateway scope, "config." statements, and the device and section
// definitions (DeviceDefinitions.h). Every line it writes goes into "script.pr2".

#include <optional>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "compiler/Diagnostics.h"
#include "compiler/Operands.h"

class TextFile;

// 0, or 1 after it reported an error or the block-capacity message; the line
// driver then adds error 8 naming the keyword.
int CompileDefinitions(CompilerState& compiler, TextFile& pre, TextFile& pr2, int keyword);

// One statement of the pass: its tokens, counted from 0 (the keyword), and the
// file it writes.
struct DefinitionStatement {
    CompilerState& compiler;
    TextFile& out;
    int keyword;
    int tokens; // m_lineTokens

    const std::string& Token(int index) const { return StatementToken(compiler, index); }
    DbOperand Operand(int index) const;
    int Keyword(int index) const; // 0 when the token is no keyword
    // A value may follow its keyword after an "=": the index of the value.
    int ValueIndex(int index) const { return Token(index) == "=" ? index + 1 : index; }
    // The value 0..254 of a byte constant.
    std::optional<int> ByteValue(int index) const;
    int Fail(CompileError code, std::string_view readyText = {}) const;
};

using DefinitionHandler = int (*)(DefinitionStatement&);

// The initial value of data register `reg` (ADF, ADI or ADB) from the byte or
// float constant `value`: its data line, or error 79 (reported) for an ADI
// value outside 0..65535 or an ADB value outside 0..255.
int WriteInitialValue(CompilerState& compiler, TextFile& out, const DbOperand& reg, const DbOperand& value);

// A name that a statement defines must be new: 0, or the error reported (18
// empty, 201 beginning with a digit or "-", 20 a keyword, 87 an object or a name
// defined already).
int CheckDefinitionName(const DefinitionStatement& statement, const std::string& name);
// Stores a definition in the next slot (the caller checked there is one); its index.
int StoreDefinition(CompilerState& compiler, const std::string& name, const DbOperand& object, bool store);
