/*
 * Builds and splits the text lines that carry PLC blocks between the compiler stages.
 * WriteInstruction takes the PLC and block numbers from the compiler state, so these must be
 * current before it is called; SplitWords is the reading side that takes mnemonic and operands
 * apart again.
 */
#include "compiler/InstructionLine.h"

#include <algorithm>

#include "compiler/CodeCounters.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kShortLabel = 9; // characters of a label the block line shows

} // namespace

std::string InstructionLine(int plc, int block, std::string_view body) {
    // The body is appended outside Format, so a percent sign in it stays plain text. Padding the
    // block to three digits keeps the mnemonic at column 15 for a one-digit PLC number.
    return Format("  {%d}\tPLC[%03d] ", plc, block) + std::string(body) + "\n";
}

void WriteInstruction(TextFile& out, const CompilerState& compiler, std::string_view body) {
    out.Puts(InstructionLine(compiler.m_currentPlc, compiler.m_currentInstruction, body));
}

std::string OperandText(const CompilerState& compiler, int type, int number, int scope) {
    return scopeErrorText(compiler, type, scope) + Format("_%d", number);
}

std::string OperandText(const CompilerState& compiler, const DbOperand& op) {
    return OperandText(compiler, op.type, op.number, op.scope);
}

std::string DataRegisterLine(int type, int number, float value) {
    if (type == kObjADF) return Format("\tADF[%03d] %f\n", number, static_cast<double>(value));
    // Any type other than ADF and ADI is written as ADB.
    return Format(type == kObjADI ? "\tADI[%03d] %d\n" : "\tADB[%03d] %d\n", number, TruncateToInt(value));
}

std::string UserLabelBody(std::string_view name) {
    // LIVINGROOM1 is shown as LIVINGROO; a name of nine characters or fewer appears whole in both
    // places.
    return WordAndBlank(kTypeSectionLabel) + std::string(name.substr(0, kShortLabel)) + "\t// Full label: [" + std::string(name) +
           "]";
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return words;
        // The last word has no separator after it, so npos is cut back to the text's size.
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
}

bool CountOrReport(CompilerState& compiler, TextFile& out) {
    if (!CountInstruction(compiler)) return false;
    // A true answer from CountInstruction means the capacity has been passed.
    out.Puts("**PLC INSTRUCTION NUMBER CAPACITY HAS BEEN EXCEEDED**\n");
    return true;
}
