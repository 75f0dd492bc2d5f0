#pragma once
// What the editor's block search asks of each block (an instruction type, or an
// operand kind and number in the result, the operands or either), the block
// cache the program walk fills for the jump and call graph, and the number test
// of the gateway patch report. Pure code: the configuration registers some
// rules read come through a reader the caller supplies.
//
// The result and operand places of each instruction type are tables of data
// (SearchCriteria.cpp): a row per type lists what a search for "any number" of a
// kind matches and which places a numbered search compares, in order.

#include <array>
#include <functional>
#include <optional>

#include "device/LogicBlock.h"

// The search settings of the editor's controls.
struct SearchCriteria {
    int byVariable = 0; // 0 an instruction type, 1 an operand
    int function = 0;   // the type sought, 0..42
    int kind = 0;       // the operand kind sought (the whole kind byte is compared)
    int number = 0;     // one-based number sought, 0..255; 0 = any number
    int where = 2;      // 0 results, 1 operands, 2 both
};

// The value of object `number` (zero-based) of `type`; empty when it cannot be read.
using RegisterReader = std::function<std::optional<float>(int type, int number)>;

struct SearchVerdict {
    bool match = false; // the block is the one sought, or the end of the program
    bool stop = false;  // a variable search reports the end of the program
};

// `block` as the editor holds it (OUT_ASSIGN pairs unpacked), number
// `blockNumber`; a program end at or after `programEnd` ends the search. A
// register that cannot be read, or whose number would exceed 255, matches
// nothing; each register is read at most once per call, and only when the
// plain places did not match.
SearchVerdict MatchSearch(const SearchCriteria& criteria, const LogicBlock& block, int blockNumber,
                          int programEnd, const RegisterReader& readRegister);

// --- the block cache of one program walk ---

inline constexpr int kBlockCacheLabel = 10; // nine characters and a terminating 0

struct BlockCache {
    std::array<LogicBlock, kProgramBlocks> blocks{}; // type and p1..p9 by zero-based index
    std::array<int, kProgramBlocks> marks{};         // the jump and call graph's own
    std::array<std::array<char, kBlockCacheLabel>, kProgramBlocks> labels{};
    int lastIndex = 0;   // the index stored last
    bool cached = false; // some block was stored
};

// Stores `block` at the zero-based index with its label (a section label's
// nine characters, blanks for any other type); nothing outside 0..399.
void CacheBlock(BlockCache& cache, int index, const LogicBlock& block);

// Whether a transfer from `first` to `second` (one-based numbers) goes into the
// gateway patch report: false only when both lie in the gateway channels
// 1001..2047 and neither is 1024, 1280, 1536 or 1792.
bool NeedsPatchReport(int first, int second);

// --- the status texts of the search ---

// The search's own name of a type 0..42 ("NULL", "IL_GR", "AND", ..., empty
// from 36 on); the same in every language.
const char* SearchFunctionName(int type);
