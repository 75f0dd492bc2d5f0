#pragma once
// The instruction entries of the documentation report: what the walk hands an
// entry (the catalogue's report-entry column, InstructionBehaviour::reportEntry,
// names each type's writer).
//
// An entry writes the block's text record (ladder false) or its ladder box,
// and nothing else: the walk writes the heading before it and, in ladder form,
// the blank row after it, and takes the references from the block afterwards.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "plc/BlockView.h"

class ReportWriter;
struct CommentChainMemo;
struct WalkBlock;

struct DocEntryContext {
    ReportWriter& report;
    // The block as read (kind bytes whole, p9 by type) and the walk's reads of
    // it (its row's reportReads: result bit and value, a TIMER's count and
    // control bit, an HOUR_METER's operand values); a failed read gives 0.
    const BlockView& view;
    int index = 0; // the block's zero-based index
    bool ladder = true;
    int language = 1;
    bool continues = false; // a program end: a jump or call seen so far leads past it
    // The reads an entry makes itself, at the editor's bus address; nothing
    // when the transaction failed (or was not sent).
    std::function<std::optional<float>(int kind, int number)> readPoint;
    // The nine characters of block `index` of the active PLC when it is a
    // section label, else nine blanks.
    std::function<std::string(int index)> sectionLabelAt;
    // The walk's view of the block (comment chain span, patch report); null in pure tests.
    const WalkBlock* walked = nullptr;
    // A RES_FLT register (zero-based) by the block refresh's rule; nothing
    // when the read failed.
    std::function<std::optional<float>(int number)> readResultRegister;
    // What the comment writer shares with the editor: the chain text it holds
    // (a chain decoded by either is not decoded again by the other), and the
    // block its field shows during the walk, which the writer moves to each
    // chain it decodes. Null and empty in pure tests.
    CommentChainMemo* chains = nullptr;
    std::function<void(int blockNumber)> showBlockNumber;
};

using DocEntryFn = void (*)(DocEntryContext&);

// A read an entry makes itself; 0 when it failed or there is no reader.
template <typename Read, typename... Args> float ValueOrZero(const Read& read, Args... args) {
    if (!read) return 0.0f;
    return read(args...).value_or(0.0f);
}
