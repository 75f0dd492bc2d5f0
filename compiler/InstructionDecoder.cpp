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
#include "device/SectionFile.h"
#include "plc/InstructionBehaviour.h"
#include "plc/ScriptDecoding.h"
#include "state/Settings.h"

namespace {

constexpr int kLastByte = 255;
constexpr int kLastStored = 256; // the highest number whose index fits the block's byte

// Seconds timers (1, 2) take a preset; pulse timers (3, 4) a period and an output.
bool Is(const DbOperand& op, int type, int first, int last) {
    return op.type == type && op.number >= first && op.number <= last;
}

bool NumberIn(const DbOperand& op, int first, int last) {
    return op.number >= first && op.number <= last;
}

bool IsDataRegister(const DbOperand& op) {
    return op.type == kObjADF || op.type == kObjADI || op.type == kObjADB;
}

// The words of one line and what the decoding of them leaves behind.
class LineDecoding final : public ScriptLine {
public:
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
        if (word.size() > kMaxOperandWord) return kErrMapOperand;
        ParseDbOperand(c_, op, word);
        return kNoCompileError;
    }
    // The decimal number of word i after the mnemonic; 0 when it is missing.
    long Number(std::size_t i) const override { return ScanInteger(Argument(i)).value_or(0); }

    // --- the line as the families' decoders read it ---
    void SetRow(const InstructionInfo& row) { row_ = &row; }
    std::size_t Form() const override {
        const std::string word = Mnemonic();
        for (std::size_t form = 0; form < row_->mnemonics.size(); ++form)
            if (row_->mnemonics[form] == word) return form;
        return 0;
    }
    ScriptRefusal Operand(std::size_t i, ScriptOperand& operand, bool assignment) override {
        DbOperand op;
        if (assignment) c_.m_outAssignDecoding = 1;
        const CompileError read = Operand(i, op);
        c_.m_outAssignDecoding = 0;
        if (read) return ScriptRefusal::WrongOperand;
        operand = {op.type, op.number, op.scope};
        return ScriptRefusal::None;
    }
    bool SuppressJumpLabels() const override { return c_.m_suppressJumpLabels != 0; }
    bool GatewayScope() const override { return c_.m_gatewayScope != 0; }

    std::optional<DbOperand> written; // the register the instruction writes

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
    return kErrMapInstructionType;
}

// Operands A, B, ... of the line, stopping at the first word too long.
CompileError Operands(LineDecoding& d, std::size_t first, std::size_t count, std::vector<DbOperand>& ops) {
    ops.assign(count, DbOperand{});
    for (std::size_t i = 0; i < count; ++i)
        if (const CompileError code = d.Operand(first + i, ops[i])) return code;
    return kNoCompileError;
}

// Operand pair `slot` (1..4): the kind and the zero-based number. An operand no
// check limited must still fit the block's index byte.
CompileError Pair(LogicBlock& block, int slot, const DbOperand& op, int kind = -1) {
    if (!NumberIn(op, 1, kLastStored)) return kErrMapOperand;
    SetOperand(block, slot, {kind < 0 ? op.type : kind, op.number - 1});
    return kNoCompileError;
}

// Pairs 1.. from the operands given, in order.
CompileError Pairs(LogicBlock& block, std::initializer_list<const DbOperand*> ops) {
    int slot = 0;
    for (const DbOperand* op : ops)
        if (const CompileError code = Pair(block, ++slot, *op)) return code;
    return kNoCompileError;
}

// --- the decoders, one per line form ---

// Process value, set point and limit blocks (ADF, ADI, ADB or RES_FLT), output.
CompileError DecodePropControl(LineDecoding& d, LogicBlock& b) {
    std::vector<DbOperand> ops;
    if (const CompileError code = Operands(d, 0, 4, ops)) return code;
    if (!NumberIn(ops[0], 1, kLastByte)) return kErrMapOperand;
    for (const DbOperand* block : {&ops[1], &ops[2]}) {
        if (!IsDataRegister(*block) && block->type != kObjResFlt) return kErrMapResultRegister;
        if (!NumberIn(*block, 1, 100)) return kErrMapOperand;
    }
    if (!Is(ops[3], kObjAO, 1, 10) && !Is(ops[3], kObjResFlt, 1, 40)) return kErrMapOperand;
    d.written = ops[3];
    return Pairs(b, {&ops[0], &ops[1], &ops[2], &ops[3]});
}

// The stage outputs B (BO, ADF, ADI, ADB, RES_BIT) and the register block C (ADF, ADI, ADB).
CompileError CheckStages(const DbOperand& stages, const DbOperand& storage) {
    if (stages.type < kObjBO || stages.type > kObjResBit) return kErrMapResultRegister;
    if (!NumberIn(stages, 1, kLastByte)) return kErrMapOperand;
    if (!IsDataRegister(storage)) return kErrMapResultRegister;
    if (!NumberIn(storage, 1, 100)) return kErrMapOperand;
    return kNoCompileError;
}

CompileError DecodeAhuStage(LineDecoding& d, LogicBlock& b) {
    std::vector<DbOperand> ops;
    if (const CompileError code = Operands(d, 0, 4, ops)) return code;
    if (!NumberIn(ops[0], 1, kLastByte)) return kErrMapOperand;
    if (const CompileError code = CheckStages(ops[1], ops[2])) return code;
    d.written = ops[1];
    return Pairs(b, {&ops[0], &ops[1], &ops[2], &ops[3]});
}

// Label, then the linker's target block and PLC (0 the same one).
// PID, proportional stager, leader calculator, staggered start and multiple
// transfer: the fourth operand is a count stored in p9, the fifth goes to OP4.
CompileError DecodeHvac(LineDecoding& d, LogicBlock& b) {
    if (b.type != kTypePid && b.type != kTypePropStager && b.type != kTypeLeaderCalc &&
        b.type != kTypeStaggeredStart && b.type != kTypeMultiTransfer)
        return kErrMapHvacType;
    std::vector<DbOperand> ops;
    if (const CompileError code = Operands(d, 0, 5, ops)) return code;
    const DbOperand& count = ops[3];
    if (b.type == kTypeMultiTransfer) {
        if (!Is(ops[2], kObjKByte, 2, 41) || !Is(count, kObjKByte, 2, 41)) return kErrTransferCount;
    } else {
        if (b.type != kTypeLeaderCalc) {
            if (!IsDataRegister(ops[2])) return kErrMapResultRegister;
            if (!NumberIn(ops[2], 1, 100)) return kErrMapOperand;
        }
        if (count.type != kObjKByte) return kErrMapResultRegister;
        if (!NumberIn(count, 2, 11)) return kErrMapOperand;
    }
    if (const CompileError code = Pairs(b, {&ops[0], &ops[1], &ops[2], &ops[4]})) return code;
    b.p9 = count.number - 2;
    d.written = ops[1];
    return kNoCompileError;
}

CompileError Decode(const InstructionInfo& row, LineDecoding& d, DecodedBlock& decoded) {
    LogicBlock& b = decoded.block;
    switch (row.scriptForm) {
    case ScriptForm::PropControl:
        return DecodePropControl(d, b);
    case ScriptForm::AhuStage:
        return DecodeAhuStage(d, b);
    case ScriptForm::Hvac:
        return DecodeHvac(d, b);
    case ScriptForm::None:
        return kNoCompileError;
    default:
        break;
    }
    return kErrMapInstructionType;
}

} // namespace

CompileError DecodeInstructionLine(CompilerState& compiler, std::string_view workLine,
                                   DecodedBlock& decoded) {
    decoded = DecodedBlock{};
    LineDecoding d(compiler, workLine);
    const InstructionInfo* row = FindScriptMnemonic(d.Mnemonic());
    const ScriptDecoder decode = row ? BehaviourOf(row->type).decode : nullptr;
    if (!row || (!decode && row->scriptForm == ScriptForm::None)) return kNoCompileError; // an empty block
    if (g_gtw7Standalone && row->missingOnGateway) return kErrGatewayInstruction;
    decoded.block.type = row->type;
    if (decode) {
        d.SetRow(*row);
        ScriptDecode out;
        out.block = decoded.block;
        if (const CompileError code = RefusalError(decode(d, out))) {
            decoded = DecodedBlock{};
            return code;
        }
        decoded.block = out.block;
        decoded.temporaryLabel = out.temporaryLabel;
        if (out.written) TrackMaxRegisterUse(compiler, out.written->type, out.written->number);
        return kNoCompileError;
    }
    if (const CompileError code = Decode(*row, d, decoded)) {
        decoded = DecodedBlock{};
        return code;
    }
    if (d.written) TrackMaxRegisterUse(compiler, d.written->type, d.written->number);
    return kNoCompileError;
}

int DecodeMapInstruction(CompilerState& compiler, std::string_view workLine, TextFile& map) {
    DecodedBlock decoded;
    if (const CompileError code = DecodeInstructionLine(compiler, workLine, decoded)) {
        compiler.m_decodedInstruction = {};
        compiler.m_decodedTempLabel = 0;
        ReportCompileError(compiler, map, code);
        return ReportCompileError(compiler, map, kErrMapDecoding);
    }
    compiler.m_decodedInstruction = decoded.block;
    compiler.m_decodedTempLabel = decoded.temporaryLabel ? 1 : 0;
    return 0;
}
