/*
 * Reads live values from the PLC's points and puts them into a BlockView. ReadFloatResult and
 * ReadNothingMore take a view by value, fill its result through StoreLiveResult and return the
 * changed copy. ReadPoint reports a failed read as an empty optional, whereas the two result
 * readers turn it into zero.
 */
#include "plc/LiveRead.h"

#include "link/Points.h"
#include "plc/BlockTransfer.h"

std::optional<float> ReadPoint(int kind, int number) {
    if (kind == kObjResBit) {
        const std::optional<int> bit = ReadResBitValue(number, number);
        return bit ? std::optional<float>(static_cast<float>(*bit)) : std::nullopt;
    }
    // A constant needs no read: the number is the value, so 25 gives 25.0.
    if (kind == kObjKByte) return static_cast<float>(number);
    return ReadObjectValue(kind, number);
}

float ReadResultValue(const LogicBlock& block) {
    return ReadOperandValue(kObjResFlt, block.p9, OperandRead::Base).value_or(0.0f);
}

int ReadResultBit(const LogicBlock& block) {
    return ReadResBitValue(block.p9, block.p9).value_or(0);
}

void ReadOperandValues(BlockView& view) {
    view.opState.fill(1);
    view.opValid.fill(1);
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        const OperandRef op = Operand(view.block, slot);
        // Slot 1 fills opValue[0]. An operand that cannot be read keeps the value the view came
        // with.
        if (const std::optional<float> read = ReadPoint(OperandKind(op.kindByte), op.indexByte))
            view.opValue[static_cast<std::size_t>(slot - 1)] = *read;
    }
}

void StoreLiveResult(BlockView& view, float working, int resultBit) {
    view.resultValue = working;
    view.resultBit = resultBit & 0xFF;
}

BlockView ReadNothingMore(BlockView view) {
    StoreLiveResult(view, 0.0f, view.liveFlags);
    return view;
}

BlockView ReadFloatResult(BlockView view) {
    StoreLiveResult(view, ReadResultValue(view.block), view.liveFlags);
    return view;
}
