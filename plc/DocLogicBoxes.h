#pragma once
// The report entries of the logic, start/stop, lighting-group, hysteresis,
// transfer and leader instructions, and the function box the arithmetic,
// compare and plant families draw theirs with: each writes
// its block's text record or ladder box (see plc/DocEntry.h).

#include <array>

#include "plc/DocEntry.h"
#include "state/Language.h"

// Contacts in series: AND (with its two 16-bit register forms), NAND, XOR,
// NXOR, INVERT.
void WriteAndEntry(DocEntryContext& entry);
void WriteNandEntry(DocEntryContext& entry);
void WriteXorEntry(DocEntryContext& entry);
void WriteNxorEntry(DocEntryContext& entry);
void WriteInvertEntry(DocEntryContext& entry);
// Branches in parallel: OR, ONLINE_RMT and NOR; AND/OR and AND/NOR inverted.
void WriteOrEntry(DocEntryContext& entry);
void WriteOnlineRmtEntry(DocEntryContext& entry);
void WriteNorEntry(DocEntryContext& entry);
void WriteAndOrEntry(DocEntryContext& entry);
void WriteAndNorInvEntry(DocEntryContext& entry);
void WriteStartStopEntry(DocEntryContext& entry);
void WriteLightGroupEntry(DocEntryContext& entry);

// What a function box, with inputs on the left and a result register on the
// right, shows of its type.
struct FunctionBox {
    int type;
    const char* record; // the text record's format
    int operands;       // pairs listed from p1/p2 on
    bool valueResult;   // a RES_FLT with the live value, else a RES_BIT with the live bit
    const Texts6* titles;
    const char* firstInput;
    const char* formula;
    std::array<const char*, 3> inputNames; // of the inputs after the first
    int furtherMode;                       // of the inputs after the first
};
// The box's text record, or its title, formula and rungs.
void WriteFunctionBox(DocEntryContext& entry, const FunctionBox& box);
// The walk's read for a box whose result is its RES_FLT: that register's value.
BlockView ReadResultRegisterEntry(BlockView view, const WalkBlock& walked, bool ladder);
void WriteHysteresisEntry(DocEntryContext& entry);
// The ladder boxes of AND's register forms; its text record is AND's own.
void WriteBitTestBox(DocEntryContext& entry);
void WriteBitSetResetBox(DocEntryContext& entry);

void WriteMultiTransferEntry(DocEntryContext& entry);
void WriteLeaderEntry(DocEntryContext& entry);
