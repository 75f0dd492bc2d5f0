#pragma once
// The comment chain text the PLC editor holds, shared by its block refresh and
// the documentation report's comment writer: a chain decoded by either is not
// decoded again by the other while `first` names it. The walk forgets it
// before its first block, and so do the commands that edit a chain.

#include <string>

struct CommentChainMemo {
    int first = 0;    // one-based first block of the chain whose text is held (0: none)
    std::string text; // at most 105 characters
    int length = 0;   // chain length and position of the last comment block looked at
    int position = 0;

    // The text of the chain whose first block is `chainFirst`, decoded quietly
    // (the section-label dialog's decode) unless `first` names it already.
    // False when the quiet decode does not apply (firmware below 2.74).
    bool Decode(int chainFirst);
};
