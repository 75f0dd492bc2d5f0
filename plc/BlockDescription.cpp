#include "plc/BlockDescription.h"

#include <algorithm>

#include "link/Points.h"
#include "platform/io/TextFile.h"
#include "plc/InstructionBehaviour.h"
#include "plc/OperandKinds.h"
#include "state/Language.h"

namespace {

std::string PropControl(const BlockText& t) {
    // The band and the integral time sit in the registers after the set point and the minimum.
    const char* format = nullptr;
    if (t.b.p7 == kObjAO)
        format =
            "TYPE=%d [ PROPORTIONAL_CONTROL ]\nResult [ SA-%d ] = %1.3f \nOP1: VP=[ %s-%02d ]\nOP2: SP=[ "
            "%s-%02d ]  BP=[ %s-%02d ]\nOP3: MIN=[ %s-%02d ]  MAX=[ %s-%02d ]  INT=[ %s-%02d ] \nOP4: "
            "contProp=[ %s-%02d ]";
    else if (t.b.p7 == kObjResFlt)
        format = "TYPE=%d [ PROPORTIONAL_CONTROL ]\nResult [ RES_FLT-%d ] = %1.3f \nOP1: VP=[ %s-%02d "
                 "]\nOP2: SP=[ "
                 "%s-%02d ]  BP=[ %s-%02d ]\nOP3: MIN=[ %s-%02d ]  MAX=[ %s-%02d ]  INT=[ %s-%02d ] \nOP4: "
                 "contProp=[ %s-%02d ]";
    else
        return Format("TYPE=%d [ PROPORTIONAL_CONTROL ], error OP4:", t.T());
    return Format(format, t.T(), t.b.p8 + 1, t.Val(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(2), t.b.p4 + 2,
                  t.K(3), t.N(3), t.K(3), t.b.p6 + 2, t.K(3), t.b.p6 + 3, t.K(4), t.N(4));
}

std::string SetPointBlock(const BlockText& t, const char* format) {
    return Format(format, t.T(), t.K(1), t.N(1), t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3),
                  t.N(3), t.L(3).c_str(), t.R(), t.K(4), t.N(4), t.L(4).c_str());
}

std::string PropStager(const BlockText& t) {
    return Format(
        "TYPE=%d [ PROPORTIONAL STAGER ]\nOP1:[ %s-%02d ] (%s) Start / Stop\nOP2:[ %s-%02d ] (%s) Current "
        "stages output\nOP3:[ %s-%02d ] (%s) Index to set points\nOP4:[ %s-%02d ] (%s) Process variable",
        t.T(), t.K(1), t.N(1), t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3), t.N(3), t.L(3).c_str(),
        t.K(4), t.N(4), t.L(4).c_str());
}

std::string LeaderCalc(const BlockText& t) {
    const bool lagger = t.b.p7 == kObjKByte && t.b.p8 == 1;
    return Format(
        "TYPE=%d [ %s ]\nRES_BIT:[ %d ] = %1.0f  [%s]\nOP1:[ %s-%02d ] (%s) First element of run time "
        "array\nOP2:[ %s-%02d ] (%s) Current leader\nOP3:[ %s-%02d ] (%s) First element of enable flag "
        "array",
        t.T(), lagger ? "LAGGER CALCULATOR" : "LEADER CALCULATOR", t.R(), t.Val(), t.F(), t.K(1), t.N(1),
        t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3), t.N(3), t.L(3).c_str());
}

std::string AhuStage(const BlockText& t) {
    return Format(
        "TYPE=%d [ HVAC stage AHU/RTU ]\nPROCESS VARIABLE:[ %s-%02d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] "
        "+\nOP2:[ %s-%02d ] +\nOP3:[ %s-%02d ] +\nOP4:[ %s-%02d ]",
        t.T(), t.K(4), t.N(4), t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.K(4),
        t.N(4));
}

std::optional<std::string> Text(const BlockText& t) {
    const int type = t.b.type;
    switch (type) {
    case kTypePropControl:
        return PropControl(t);
    case kTypeAhuStage:
        return AhuStage(t);
    case kTypePid:
        return SetPointBlock(
            t, "TYPE=%d [ PID ]\nOP1:[ %s-%02d ] (%s) 50 ms tick\nOP2:[ %s-%02d ] (%s) PID output\nOP3:[ "
               "%s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d ] (%s) Process variable");
    case kTypePropStager:
        return PropStager(t);
    case kTypeLeaderCalc:
        return LeaderCalc(t);
    case kTypeStaggeredStart:
        return SetPointBlock(
            t, "TYPE=%d [ STAGGERED START ]\nOP1:[ %s-%02d ] (%s) 1st output stage\nOP2:[ %s-%02d ] "
               "(%s) Current stages output\nOP3:[ %s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d "
               "] (%s) Process variable (trigger start/stop)");
    default:
        return std::nullopt;
    }
}

} // namespace

std::string FlagsText(int flags) {
    std::string text = "resBit:0000 valid:0000";
    for (int i = 0; i < 4; ++i) {
        if (flags & (1 << i)) text[7 + static_cast<std::size_t>(i)] = '1';
        if (flags & (1 << (i + 4))) text[18 + static_cast<std::size_t>(i)] = '1';
    }
    return text;
}

BlockText::BlockText(const ShownBlock& shown, int language, float firmwareVersion,
                     const PointLabelLookup& label)
    : s(shown), b(shown.block), language(language), firmware(firmwareVersion), label_(label),
      flags_(FlagsText(shown.flags)) {}

const char* BlockText::K(int slot) const {
    return DocKindName(Operand(b, slot).kindByte, language).data();
}

int BlockText::N(int slot) const {
    return Operand(b, slot).indexByte + 1;
}

std::string BlockText::L(int slot) const {
    const OperandRef op = Operand(b, slot);
    return label_ ? label_(op.kindByte, (op.indexByte + 1) & 0xFF) : std::string();
}

const char* BlockText::F() const {
    return flags_.c_str();
}

std::string BlockText::Plain(const char* format, bool floatResult, int operands) const {
    const int bit = s.resultBit;
    if (floatResult) {
        if (operands == 2) return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2));
        if (operands == 3) return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3));
        return Format(format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
    }
    if (operands == 1) return Format(format, T(), R(), bit, F(), K(1), N(1));
    if (operands == 2) return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2));
    if (operands == 3) return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3));
    return Format(format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
}

std::optional<std::string> DescribeBlock(const ShownBlock& shown, int language, float firmwareVersion,
                                         const PointLabelLookup& label) {
    const BlockText text(shown, language, firmwareVersion, label);
    if (const auto describe = BehaviourOf(shown.block.type).describe) return describe(text);
    return Text(text);
}
