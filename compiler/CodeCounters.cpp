/*
 * Counts emitted instructions and result-register depth in the shared CompilerState; a bool tells
 * the caller a limit is hit, with the counters already advanced.
 */
#include "compiler/CodeCounters.h"

#include "device/LogicBlock.h"

bool CountInstruction(CompilerState& compiler) {
    // The PLC number indexes the array directly; one out of range still counts toward the capacity
    // below.
    if (compiler.m_currentPlc >= 1 && compiler.m_currentPlc <= kPlcCount)
        ++compiler.m_plcInstructionCount[static_cast<std::size_t>(compiler.m_currentPlc)];
    ++compiler.m_currentInstruction;
    const int capacity =
        compiler.m_dualOutputAssignments ? kUnoptimisedInstructionCapacity : kPlcInstructionCapacity;
    return compiler.m_currentInstruction > capacity;
}

bool PushResFlt(CompilerState& compiler) {
    ++compiler.m_resFltDepth;
    if (compiler.m_resFltDepth > compiler.m_resFltMaxDepth)
        compiler.m_resFltMaxDepth = compiler.m_resFltDepth;
    // True as soon as depth equals the size, whereas CountInstruction still accepts a count equal
    // to capacity.
    return compiler.m_resFltDepth >= kResFltStackSize;
}

bool PushResBit(CompilerState& compiler) {
    ++compiler.m_resBitDepth;
    if (compiler.m_resBitDepth > compiler.m_resBitMaxDepth)
        compiler.m_resBitMaxDepth = compiler.m_resBitDepth;
    return compiler.m_resBitDepth >= compiler.m_resBitLimit;
}

void TrackMaxRegisterUse(CompilerState& compiler, int type, int number) {
    // Numbers above the stack top leave the maximum alone.
    if (type == kObjResFlt && number > compiler.progMaxResFlt && number <= kResFltStackTop)
        compiler.progMaxResFlt = number;
    if (type == kObjResBit && number > compiler.progMaxResBit && number <= kResBitStackTop)
        compiler.progMaxResBit = number;
}

// PushResBit tests this limit at its next push; the current depth isn't rechecked here.
void SetResBitStack(CompilerState& compiler, bool small) {
    compiler.m_smallResBitStack = small ? 1 : 0;
    compiler.m_resBitLimit = small ? kSmallResBitStack : kLargeResBitStack;
}
