#pragma once
// The instruction entries of the documentation report: what the walk hands an
// entry (the catalogue's report-entry column, InstructionBehaviour::reportEntry,
// names each type's writer).
//
// An entry writes the block's text record (ladder false) or its ladder box,
// and nothing else: the walk writes the heading before it and, in ladder form,
// the blank row after it. It leaves `block` as read (the references are taken
// from it afterwards) and returns to the walk.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "plc/LogicBlock.h"

class ReportWriter;
class CLogic;
struct WalkBlock;

struct DocEntryContext {
    ReportWriter& report;
    const LogicBlock& block; // as read: kind bytes whole, p9 by type
    int index = 0;           // the block's zero-based index
    bool ladder = true;
    int language = 1;
    // The walk's live reads; a failed read gives 0.
    int liveBit = 0;         // RES_BIT p9 + 1 of types 1..8, 13..18, 42
    float liveValue = 0;     // RES_FLT p9 + 1 of 9..12, 24..26, 39; a TIMER's count (ADI p9 + 100)
    int timerControlBit = 0; // a TIMER's control bit, RES_BIT p9 + 21
    bool continues = false;  // a program end: a jump or call seen so far leads past it
    // The reads an entry makes itself, at the editor's bus address; nothing
    // when the transaction failed (or was not sent).
    std::function<std::optional<float>(int kind, int number)> readPoint;
    // The nine characters of block `index` of the active PLC when it is a
    // section label, else nine blanks.
    std::function<std::string(int index)> sectionLabelAt;
    // The walk's view of the block (comment chain span, patch report) and the
    // editor, for the entries that keep editor state; null in pure tests.
    const WalkBlock* walked = nullptr;
    CLogic* editor = nullptr;
    // A RES_FLT register (zero-based) by the block refresh's rule; nothing
    // when the read failed.
    std::function<std::optional<float>(int number)> readResultRegister;
    // The block's live operand values (table 0x69's live read), read for an
    // HOUR_METER's text record; 0 when the read failed.
    std::array<float, 4> liveOperandValues{};
};

using DocEntryFn = void (*)(DocEntryContext&);

// The walk's reads for one entry, made before it is written: what a type's
// reportReads column fills (a failed read leaves 0).
struct DocReads {
    const LogicBlock& block;
    int index = 0; // the block's zero-based index
    bool ladder = true;
    CLogic* editor = nullptr; // the editor whose refresh state a read updates
    int liveBit = 0;
    float liveValue = 0;
    int timerControlBit = 0;
    std::array<float, 4> liveOperands{};
};

// A read an entry makes itself; 0 when it failed or there is no reader.
template <typename Read, typename... Args> float ValueOrZero(const Read& read, Args... args) {
    if (!read) return 0.0f;
    return read(args...).value_or(0.0f);
}
