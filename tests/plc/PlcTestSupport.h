#pragma once
// Blocks written the way the tables of cases read: type, then p1..p9, the
// values not given left 0.

#include <initializer_list>

#include "plc/LogicBlock.h"

inline LogicBlock Block(std::initializer_list<int> values) {
    LogicBlock block;
    int i = 0;
    for (int v : values)
        block[i++] = v;
    return block;
}
