/*
 * Turns a block's view into its descriptive text. DescribeBlock wraps the view in a BlockText and
 * hands it to the describe function of the type's row, which formats through Plain or the short
 * accessors. The BlockText keeps references to its arguments, so it must not outlive them.
 */
#include "plc/BlockDescription.h"

#include <algorithm>

#include "device/OperandKinds.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"
#include "plc/InstructionBehaviour.h"
#include "state/Language.h"

std::string FlagsText(int flags) {
    std::string text = "resBit:0000 valid:0000";
    // The zeros start at positions 7 and 18. Flags 0x21 give "resBit:1000 valid:0100": the lowest
    // bit stands leftmost.
    for (int i = 0; i < 4; ++i) {
        if (flags & (1 << i)) text[7 + static_cast<std::size_t>(i)] = '1';
        if (flags & (1 << (i + 4))) text[18 + static_cast<std::size_t>(i)] = '1';
    }
    return text;
}

BlockText::BlockText(const BlockView& view, const ViewContext& context, const PointLabelLookup& label)
    : view(view), context(context), b(view.block), language(context.language),
      firmware(context.firmwareVersion), label_(label), flags_(FlagsText(view.liveFlags)) {}

const char* BlockText::K(int slot) const {
    return DocKindName(Operand(b, slot).kindByte, language).data();
}

int BlockText::N(int slot) const {
    return Operand(b, slot).indexByte + 1;
}

std::string BlockText::L(int slot) const {
    const OperandRef op = Operand(b, slot);
    // An index byte of 255 wraps to number 0. An empty lookup yields an empty label.
    return label_ ? label_(op.kindByte, (op.indexByte + 1) & 0xFF) : std::string();
}

const char* BlockText::F() const {
    return flags_.c_str();
}

std::string BlockText::Plain(const char* format, bool floatResult, int operands) const {
    const int bit = view.resultBit;
    if (floatResult) {
        if (operands == 2) return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2));
        if (operands == 3) return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3));
        // Any count other than 2 or 3 lands here, so a one-operand float text has no form of its
        // own.
        return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
    }
    if (operands == 1) return Format(format, T(), R(), bit, F(), K(1), N(1));
    if (operands == 2) return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2));
    if (operands == 3) return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3));
    return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
}

std::optional<std::string> DescribeBlock(const BlockView& view, const ViewContext& context,
                                         const PointLabelLookup& label) {
    const BlockText text(view, context, label);
    // A row without a describe function gives no text.
    if (const auto describe = BehaviourOf(view.block.type).describe) return describe(text);
    return std::nullopt;
}
