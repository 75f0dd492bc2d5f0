#pragma once
// The description of the editor's current block: the type and its name, the
// result register with its value, each operand's kind and number (for some
// types with its point label), and the type's own details. Fixed English with a
// few Spanish words in every language; only the kind names of inputs and
// outputs follow the language. Lines end with a line feed.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "device/LogicBlock.h"
#include "plc/BlockView.h"

// The label of a point: kind (or object type) and one-based number, low eight bits.
using PointLabelLookup = std::function<std::string(int kind, int number)>;

// "resBit:0000 valid:0000": flags bits 0..3, then 4..7.
std::string FlagsText(int flags);

// What a type's description is written from: the block's view, the editor's
// context and the arguments the texts share. Each family writes its types' texts with these (the short
// names keep the formats readable beside their arguments).
class BlockText {
public:
    BlockText(const BlockView& view, const ViewContext& context, const PointLabelLookup& label);

    const BlockView& view;
    const ViewContext& context;
    const LogicBlock& b;
    const int language;
    const float firmware;

    const char* K(int slot) const;     // the kind name of operand `slot` (1..4)
    int N(int slot) const;             // its one-based number
    std::string L(int slot) const;     // its point label
    const char* F() const;             // the flags text
    int T() const { return b.type; }   // the type
    int R() const { return b.p9 + 1; } // the one-based result register
    double Val() const { return static_cast<double>(view.resultValue); }

    // The plain form: the type, R, the result (the value "%1.3f" or the bit
    // "%d"), the flags text, then operands 1..`operands` (1..4), each its kind
    // name and number.
    std::string Plain(const char* format, bool floatResult, int operands) const;

private:
    const PointLabelLookup& label_;
    std::string flags_;
};

// The text for static 1214; empty for a comment block that is not the first of
// its chain, which has none of its own.
std::optional<std::string> DescribeBlock(const BlockView& view, const ViewContext& context,
                                         const PointLabelLookup& label);
