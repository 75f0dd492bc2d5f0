/*
 * Turns the operand words of one script line into the fields of a logic block. A decoder with
 * operands first reads them all through Operands, then checks kinds and ranges, and last stores
 * them through Pairs and p9. Each step returns the first refusal it meets and the caller hands it
 * on. Script numbers are one-based and stored ones zero-based, so the checks come before the
 * subtraction.
 */
#include "device/ScriptDecoding.h"

#include "link/Tables.h"

namespace script {

bool Is(const ScriptOperand& op, int type, int first, int last) {
    return op.type == type && op.number >= first && op.number <= last;
}

bool NumberIn(const ScriptOperand& op, int first, int last) {
    return op.number >= first && op.number <= last;
}

bool IsDataRegister(const ScriptOperand& op) {
    return op.type == kObjADF || op.type == kObjADI || op.type == kObjADB;
}

ScriptRefusal Operands(ScriptLine& line, std::size_t first, std::size_t count, std::vector<ScriptOperand>& ops) {
    // Replaces whatever the vector held, so callers can index `count` entries without a size test.
    ops.assign(count, ScriptOperand{});
    for (std::size_t i = 0; i < count; ++i)
        if (const ScriptRefusal refusal = line.Operand(first + i, ops[i]); refusal != ScriptRefusal::None)
            return refusal;
    return ScriptRefusal::None;
}

ScriptRefusal Pair(LogicBlock& block, int slot, const ScriptOperand& op, int kind) {
    // Number 256 is still accepted because it is stored as 255; number 0 would become -1.
    if (!NumberIn(op, 1, kLastStored)) return ScriptRefusal::WrongOperand;
    SetOperand(block, slot, {kind < 0 ? op.type : kind, op.number - 1});
    return ScriptRefusal::None;
}

ScriptRefusal Pairs(LogicBlock& block, std::initializer_list<const ScriptOperand*> ops) {
    int slot = 0;
    // A refusal part-way leaves the earlier pairs set, so a refused block is half filled and must
    // not be used.
    for (const ScriptOperand* op : ops)
        if (const ScriptRefusal refusal = Pair(block, ++slot, *op); refusal != ScriptRefusal::None) return refusal;
    return ScriptRefusal::None;
}

ScriptRefusal CheckStages(const ScriptOperand& stages, const ScriptOperand& storage) {
    // Relies on the type codes from kObjBO to kObjResBit being neighbours; a new code placed
    // between them would pass too.
    if (stages.type < kObjBO || stages.type > kObjResBit) return ScriptRefusal::WrongKind;
    if (!NumberIn(stages, 1, kLastByte)) return ScriptRefusal::WrongOperand;
    if (!IsDataRegister(storage)) return ScriptRefusal::WrongKind;
    if (!NumberIn(storage, 1, 100)) return ScriptRefusal::WrongOperand;
    return ScriptRefusal::None;
}

ScriptRefusal CheckStageCount(const ScriptOperand& count) {
    if (count.type != kObjKByte) return ScriptRefusal::WrongKind;
    // A byte constant's number is its value + 1, so this admits the constants 1..10.
    if (!NumberIn(count, 2, 11)) return ScriptRefusal::WrongOperand;
    return ScriptRefusal::None;
}

ScriptRefusal DecodeCounted(ScriptLine& line, ScriptDecode& decoded, CountedCheck check) {
    std::vector<ScriptOperand> ops;
    if (const ScriptRefusal refusal = Operands(line, 0, 5, ops); refusal != ScriptRefusal::None) return refusal;
    // `check` has to bound the fourth operand, whose number goes into p9 without another test.
    if (const ScriptRefusal refusal = check(ops); refusal != ScriptRefusal::None) return refusal;
    LogicBlock& b = decoded.block;
    if (const ScriptRefusal refusal = Pairs(b, {&ops[0], &ops[1], &ops[2], &ops[4]});
        refusal != ScriptRefusal::None)
        return refusal;
    // The constant 4 arrives as number 5 and is stored as 3.
    b.p9 = ops[3].number - 2;
    decoded.written = ops[1];
    return ScriptRefusal::None;
}

} // namespace script

ScriptRefusal DecodeTypeOnly(ScriptLine&, ScriptDecode&) {
    return ScriptRefusal::None;
}

ScriptRefusal DecodeResultAndOperands(ScriptLine& line, ScriptDecode& decoded) {
    using namespace script;
    std::vector<ScriptOperand> ops;
    if (const ScriptRefusal refusal = Operands(line, 0, 5, ops); refusal != ScriptRefusal::None)
        return refusal;
    if (ops[0].type != kObjResBit && ops[0].type != kObjResFlt) return ScriptRefusal::WrongKind;
    // Covers the result register too, which does not go through Pair, so p9 ends up in 0..254.
    for (const ScriptOperand& op : ops)
        if (!NumberIn(op, 1, kLastByte)) return ScriptRefusal::WrongOperand;
    LogicBlock& b = decoded.block;
    if (const ScriptRefusal refusal = Pairs(b, {&ops[1], &ops[2], &ops[3], &ops[4]});
        refusal != ScriptRefusal::None)
        return refusal;
    b.p9 = ops[0].number - 1;
    return ScriptRefusal::None;
}
