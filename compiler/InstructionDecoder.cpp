/*
 * Turns one linked instruction line into a logic block by looking its mnemonic up in the
 * instruction catalogue and handing the split words to the decoder of that block type.
 * LineDecoding is what such a decoder sees of the line: its words, numbers, operands and a few
 * compiler flags. The decoder answers with a ScriptRefusal, which becomes a compile error.
 * DecodeInstructionLine hands the block out only after a successful decode, and
 * DecodeMapInstruction copies the outcome into the compiler state and reports a failure.
 */
#include "compiler/InstructionDecoder.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/InstructionWords.h"
#include "compiler/Operands.h"
#include "device/ScriptDecoding.h"
#include "device/SectionFile.h"
#include "plc/InstructionBehaviour.h"
#include "state/Settings.h"

namespace {

// The words of one line and what the decoding of them leaves behind.
class LineDecoding final : public ScriptLine {
public:
    // Clamping the start keeps substr from throwing on a line shorter than nine characters; such a
    // line yields no words and so an empty mnemonic.
    LineDecoding(CompilerState& compiler, std::string_view workLine)
        : c_(compiler), words_(SplitWords(workLine.substr(std::min(workLine.size(), kMapMnemonicColumn)))) {}

    CompilerState& Compiler() { return c_; }
    std::string Mnemonic() const { return Word(0); }
    // Word i after the mnemonic (0 the first); empty when the line has fewer.
    std::string Word(std::size_t i) const { return i < words_.size() ? words_[i] : std::string(); }
    std::string Argument(std::size_t i) const override { return Word(i + 1); }

    // Operand i after the mnemonic; a word too long to be one is refused.
    CompileError Operand(std::size_t i, DbOperand& op) {
        std::string word = Argument(i);
        // A word of exactly 34 characters still passes; one of 35 is refused before ParseDbOperand
        // sees it.
        if (word.size() > kMaxOperandWord) return kErrMapOperand;
        ParseDbOperand(c_, op, word);
        return kNoCompileError;
    }
    // The decimal number of word i after the mnemonic; 0 when it is missing.
    long Number(std::size_t i) const override { return ScanInteger(Argument(i)).value_or(0); }

    // --- the line as the families' decoders read it ---
    void SetRow(const InstructionInfo& row) { row_ = &row; }
    // SetRow must have run before this, since it reads through row_. The index of the matching
    // spelling is the form, so JUMP gives 0 and JUMP_C gives 1.
    std::size_t Form() const override {
        const std::string word = Mnemonic();
        for (std::size_t form = 0; form < row_->mnemonics.size(); ++form)
            if (row_->mnemonics[form] == word) return form;
        return 0;
    }
    ScriptRefusal Operand(std::size_t i, ScriptOperand& operand, bool assignment) override {
        DbOperand op;
        // The flag is up only while this one operand is parsed. It is cleared before the result is
        // tested, so a refusal cannot leave it set for the next operand.
        if (assignment) c_.m_outAssignDecoding = 1;
        const CompileError read = Operand(i, op);
        c_.m_outAssignDecoding = 0;
        if (read) return ScriptRefusal::WrongOperand;
        operand = {op.type, op.number, op.scope};
        return ScriptRefusal::None;
    }
    bool SuppressJumpLabels() const override { return c_.m_suppressJumpLabels != 0; }
    bool GatewayScope() const override { return c_.m_gatewayScope != 0; }

private:
    CompilerState& c_;
    std::vector<std::string> words_;
    const InstructionInfo* row_ = nullptr;
};

// The compiler's error for a decoder's refusal.
CompileError RefusalError(ScriptRefusal refusal) {
    switch (refusal) {
    case ScriptRefusal::None:
        return kNoCompileError;
    case ScriptRefusal::WrongKind:
        return kErrMapResultRegister;
    case ScriptRefusal::WrongOperand:
        return kErrMapOperand;
    case ScriptRefusal::UnknownType:
        return kErrMapInstructionType;
    case ScriptRefusal::WrongHvacType:
        return kErrMapHvacType;
    case ScriptRefusal::WrongCallPlc:
        return kErrCallPlcTarget;
    case ScriptRefusal::RefusedCallTarget:
        return kErrCallTargetRefused;
    case ScriptRefusal::GatewayOperand:
        return kErrGatewayOperand;
    case ScriptRefusal::GatewayInstruction:
        return kErrGatewayInstruction;
    case ScriptRefusal::WrongTransferCount:
        return kErrTransferCount;
    }
    // Reached only by a value that no case above names.
    return kErrMapInstructionType;
}

} // namespace

CompileError DecodeInstructionLine(CompilerState& compiler, std::string_view workLine,
                                   DecodedBlock& decoded) {
    decoded = DecodedBlock{};
    LineDecoding d(compiler, workLine);
    const InstructionInfo* row = FindScriptMnemonic(d.Mnemonic());
    const ScriptDecoder decode = row ? BehaviourOf(row->type).decode : nullptr;
    // A decode function is present only when a row was found, so past this point row can be
    // dereferenced.
    if (!decode) return kNoCompileError; // an empty block
    if (g_gtw7Standalone && row->missingOnGateway) return kErrGatewayInstruction;
    d.SetRow(*row);
    ScriptDecode out;
    out.block.type = row->type;
    // On a refusal `decoded` keeps the empty block from the reset at the top, so a partly filled
    // one never reaches the caller.
    if (const CompileError code = RefusalError(decode(d, out))) return code;
    decoded.block = out.block;
    decoded.temporaryLabel = out.temporaryLabel;
    // Tracked only once the decoder has accepted the line, so a refused instruction does not count
    // as register use.
    if (out.written) TrackMaxRegisterUse(compiler, out.written->type, out.written->number);
    return kNoCompileError;
}

int DecodeMapInstruction(CompilerState& compiler, std::string_view workLine, TextFile& map) {
    DecodedBlock decoded;
    if (const CompileError code = DecodeInstructionLine(compiler, workLine, decoded)) {
        // Both members are cleared so that the result of an earlier line does not outlive the
        // failure. The specific error is reported first, then the general decoding error.
        compiler.m_decodedInstruction = {};
        compiler.m_decodedTempLabel = 0;
        ReportCompileError(compiler, map, code);
        return ReportCompileError(compiler, map, kErrMapDecoding);
    }
    compiler.m_decodedInstruction = decoded.block;
    compiler.m_decodedTempLabel = decoded.temporaryLabel ? 1 : 0;
    return 0;
}
