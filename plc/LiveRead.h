#pragma once
// The reads a block's refresh makes after its live read, shared by the
// families' liveRead columns: the result register and bit and the operands'
// values, into the block's view.

#include <optional>

#include "plc/BlockView.h"

// The value of an object as the set-point and PID reads take it (ReadPointValue
// of the operand's kind and number); a RES_BIT read as its byte, a K_BYTE its
// number.
std::optional<float> ReadPoint(int kind, int number);

// The block's RES_FLT p9 + 1; 0 when the read fails.
float ReadResultValue(const LogicBlock& block);
// The block's RES_BIT p9 + 1; 0 when the read fails.
int ReadResultBit(const LogicBlock& block);
// Every operand's value by ReadPoint, each shown as set and valid.
void ReadOperandValues(BlockView& view);

// What the description and the drawing show: the working value and the result
// bit (its low byte).
void StoreLiveResult(BlockView& view, float working, int resultBit);
// The refresh of a block without reads of its own: no value, the live flags as
// its result bit.
BlockView ReadNothingMore(BlockView view);
// The refresh of a box whose result is its RES_FLT p9 + 1: that register's
// value, the live flags as its result bit.
BlockView ReadFloatResult(BlockView view);
