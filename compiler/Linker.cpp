/*
 * Turns the labels of jump and call lines into block numbers and copies other lines through.
 * LinkJumpsAndCalls feeds the input to a Linker, whose Line follows the PLC markers and hands
 * jumps and calls to Resolve, which asks FindLabelAddress for the target. The PLC in hand is
 * shared through m_currentPlc. Labels must be recorded, the temporary ones by
 * RecordTemporaryLabel, before linking starts, and the first line that fails ends the run.
 */
#include "compiler/Linker.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "device/SectionFile.h"
#include "compiler/InstructionLine.h"
#include "compiler/InstructionWords.h"
#include "device/LogicBlock.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kReadBuffer = 999; // lines of "script.pr4" are read with at most 998 characters
constexpr std::size_t kMaxLinkLine = 950;
constexpr std::size_t kPrefix = 5;      // "  {1}"
constexpr std::size_t kLineCut = 900;   // the rest is cut at its line end within these characters
constexpr std::size_t kMnemonicAt = 10; // in the rest, after "\tPLC[nnn] "
constexpr int kModeSamePlc = 0;
constexpr int kModeAnyPlc = 255;
constexpr int kLongestJumpWithLabels = 199;
constexpr int kLongestJumpWithoutLabels = 200;

// Mode 0 depends on m_currentPlc, which Line keeps in step with the markers. In mode 255 nothing
// matches while cross-PLC calls are off.
bool Matches(const CompilerState& c, int plc, int mode) {
    if (mode == kModeSamePlc) return plc == c.m_currentPlc;
    return mode == kModeAnyPlc && plc >= 1 && plc <= kPlcCount && c.m_crossPlcCalls;
}

class Linker {
public:
    Linker(CompilerState& compiler, TextFile& out) : c_(compiler), out_(out) {}
    int Line(std::string line);

private:
    int Resolve(const std::string& prefix, const std::string& rest, int current, const std::string& mnemonic,
                const std::vector<std::string>& words);
    int Fail(CompileError code) { return ReportCompileError(c_, out_, code); }

    CompilerState& c_;
    TextFile& out_;
};

int Linker::Line(std::string line) {
    if (line.size() > kMaxLinkLine) return Fail(kErrLineTooLong);
    // A marker stays in force until another one comes. The tab at index 5 is tested here but
    // belongs to the rest, which is why an instruction's rest begins with a tab.
    if (line.size() > kPrefix && line.starts_with("  {") && line[3] >= '1' && line[3] <= '3' &&
        line.compare(4, 2, "}\t") == 0)
        c_.m_currentPlc = line[3] - '0';
    const std::string prefix = line.substr(0, std::min(line.size(), kPrefix));
    std::string rest = line.size() > kPrefix ? line.substr(kPrefix) : std::string();
    if (!rest.starts_with("\tPLC[")) {
        out_.Puts(prefix + rest);
        return 0;
    }
    // An unreadable number becomes 0 and is refused by the range check, since blocks count from 1.
    const long current = ScanInteger(std::string_view(rest).substr(5)).value_or(0);
    if (current < 1 || current > kPlcInstructionCapacity) return Fail(kErrLinkerBlockRange);
    // The explicit length 3 makes the null character part of the search set. The line end has to
    // go because Resolve appends the numbers and the comment on the same line.
    const std::size_t cut = rest.find_first_of(std::string_view("\n\r\0", 3));
    if (cut != std::string::npos && cut < kLineCut) rest.resize(cut);
    const std::vector<std::string> words =
        SplitWords(std::string_view(rest).substr(std::min(rest.size(), kMnemonicAt)));
    const std::string mnemonic = words.empty() ? std::string() : words[0];
    if (!StartsWithWord(mnemonic, kTypeJump) && !StartsWithWord(mnemonic, kTypeSubCall)) {
        out_.Puts(prefix + rest + "\n");
        return 0;
    }
    return Resolve(prefix, rest, static_cast<int>(current), mnemonic, words);
}

int Linker::Resolve(const std::string& prefix, const std::string& rest, int current,
                    const std::string& mnemonic, const std::vector<std::string>& words) {
    // JUMP_C's word begins JUMP_CI's as well.
    const bool conditional = StartsWithWord(mnemonic, kTypeJump, kJumpIf);
    const bool call = !StartsWithWord(mnemonic, kTypeJump);
    const std::string condition = conditional && words.size() > 1 ? words[1] : std::string();
    // A conditional jump has its condition at word 1 and the label at word 2; a plain jump or a
    // call has the label at word 1.
    const std::size_t labelAt = conditional ? 2 : 1;
    const std::string label = words.size() > labelAt ? words[labelAt] : std::string();
    if (c_.m_tempLabelOverflow) {
        out_.Puts(Format("\t(%d) <-- MAXIMUM NUMBER OF TEMPORARY LABELS EXCEEDED\n", c_.m_highestTempLabel));
        return Fail(kErrLinkerLabelNotFound);
    }
    // The words would not fit the linker's fields.
    if (label.size() > kLinkLabelWord || condition.size() > kLinkConditionWord)
        return Fail(kErrLinkerLabelNotFound);
    int mode = call && c_.m_crossPlcCalls ? kModeAnyPlc : kModeSamePlc;
    // The search may change mode. With cross-PLC calls on, a call to block 12 of PLC 2 is written
    // as "12 2"; with them off mode stays 0, and a call to block 12 of its own PLC is written as
    // "12 0".
    const int target = FindLabelAddress(c_, label, mode);
    if (target == 0) {
        out_.Puts(prefix + rest + " <-- MISSING LINK OR LABEL IS FROM DIFFERENT PLC\n");
        return Fail(kErrLinkerLabelNotFound);
    }
    if (call) {
        if (target > kPlcInstructionCapacity) {
            out_.Puts(prefix + rest + " <-- OUT OF BOUNDS LINK\n");
            return Fail(kErrLinkerCallRange);
        }
        const char* note = c_.m_crossPlcCalls
                               ? "CALL to other PLCs is enabled, must use firmware >= 3.13 in controller"
                               : "CALL to other PLCs is disabled";
        out_.Puts(prefix + rest + Format(" %d %d\t// @ PLC[%03d] ", target, mode, current) + WordAndBlank(kTypeSubCall) + "(" + label +
                  Format(") @ PLC[%03d] #[%d], %s\n", target, mode, note));
        return 0;
    }
    // From block 10 to a label at block 15 the distance is 4. The next block gives 0 and a label
    // further back a negative number, and both are refused, so jumps go forward. With label lines
    // kept, block 10 reaches at most block 210.
    const int jump = target - current - 1;
    const int longest = c_.m_suppressJumpLabels ? kLongestJumpWithoutLabels : kLongestJumpWithLabels;
    if (target > kPlcInstructionCapacity || jump < 1 || jump > longest) {
        out_.Puts(prefix + rest + Format(" <-- OUT OF BOUNDS LINK [%03d] [%03d]\n", target, jump));
        return Fail(kErrLinkerJumpRange);
    }
    std::string comment = Format(" %d\t// @ PLC[%03d] ", jump, current);
    if (!conditional)
        comment += WordAndBlank(kTypeJump) + "to (";
    else if (StartsWithWord(mnemonic, kTypeJump, kJumpIfNot))
        comment += WordAndBlank(kTypeJump, kJumpIfNot) + "if (" + condition + ") is ZERO, to (";
    else
        comment += WordAndBlank(kTypeJump, kJumpIf) + "if (" + condition + ") is not ZERO, to (";
    out_.Puts(prefix + rest + comment + label +
              Format(") @ PLC[%03d] = (current)%03d + (jump)%d + 1\n", target, current, jump));
    return 0;
}

} // namespace

int LinkJumpsAndCalls(CompilerState& compiler, TextFile& pr4, TextFile& lkr) {
    lkr.Puts("// STAGE 3, LINKER RESOLVE JUMP AND CALL REFERENCES\n");
    // Blocks ahead of the first marker belong to PLC 1.
    compiler.m_currentPlc = 1;
    Linker linker(compiler, lkr);
    std::string line;
    while (pr4.Gets(line, kReadBuffer))
        if (int failed = linker.Line(line)) return failed;
    lkr.Puts(
        Format("// STAGE 3 END, LINKER NUMBER OF REFERENCES RESOLVED = %d\n", compiler.m_resolvedReferences));
    return 0;
}

int FindLabelAddress(CompilerState& compiler, const std::string& label, int& mode) {
    CompilerState& c = compiler;
    if (mode != kModeSamePlc && mode != kModeAnyPlc) return 0;
    auto found = [&](int plc, int instruction) {
        ++c.m_resolvedReferences;
        if (mode) mode = plc;
        return instruction;
    };
    // Named labels come first and the first match wins, so a duplicate later in the table is
    // reached just when the earlier one fails the PLC test.
    for (int i = 0; i < std::min(c.m_labelCount, kMaxLabels); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (c.m_labelName[at] == label && Matches(c, c.m_labelPlc[at], mode))
            return found(c.m_labelPlc[at], c.m_labelInstruction[at]);
    }
    // The number is the index, from 1, and the name is rebuilt for the comparison: entry 7 answers
    // to LAB_T_007.
    for (int k = 1; k <= std::min(c.m_highestTempLabel, kMaxTempLabel); ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (label == Format("LAB_T_%03d", k) && Matches(c, c.m_tempLabelPlc[at], mode))
            return found(c.m_tempLabelPlc[at], c.m_tempLabelInstruction[at]);
    }
    return 0;
}

void RecordTemporaryLabel(CompilerState& compiler, int instruction, int number) {
    // The flag makes Resolve fail at the first jump or call, whatever its label, since a dropped
    // label could not be found.
    if (number > kMaxTempLabel) {
        compiler.m_tempLabelOverflow = 1;
        return;
    }
    if (number < 1) return;
    const auto at = static_cast<std::size_t>(number);
    compiler.m_tempLabelInstruction[at] = instruction;
    compiler.m_tempLabelPlc[at] = compiler.m_currentPlc;
    // This bounds the search in FindLabelAddress, so it may rise but not fall. Recording a number
    // again overwrites its entry.
    compiler.m_highestTempLabel = std::max(compiler.m_highestTempLabel, number);
}
