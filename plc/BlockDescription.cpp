#include "plc/BlockDescription.h"

#include <algorithm>

#include "link/Points.h"
#include "platform/io/TextFile.h"
#include "plc/OperandKinds.h"
#include "state/Language.h"

namespace {

constexpr int kLightGroupByBo = 20;      // p9 from here on: the group follows BO p9 + 1
constexpr int kLightGroupBoBase = 39;    // its group number is p9 - 39
constexpr int kTimerControlBitBase = 21; // RES_BIT-(p9 + 21) controls the timer

const char* KindNameText(int kind, int language) {
    return DocKindName(kind, language).data();
}

// Types whose text is the type, R, the result (bit or value), the flags text and
// then their operands (kind name and number each), in that order.
struct PlainText {
    int type;
    bool floatResult; // "%1.3f" of the result value, else "%d" of the result bit
    int operands;     // OP1 .. OPn
    const char* format;
};

constexpr PlainText kPlainTexts[] = {
    {kTypeNand, false, 4,
     "TYPE=%d [ NAND ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] &&\nOP3:[ %s-%02d ] "
     "&&\nOP4:[ %s-%02d ]"},
    {kTypeOr, false, 4,
     "TYPE=%d [ OR ]  \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ %s-%02d ] "
     "||\nOP4:[ %s-%02d ]"},
    {kTypeNor, false, 4,
     "TYPE=%d [ NOR ] \nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ %s-%02d ] "
     "||\nOP4:[ %s-%02d ]"},
    {kTypeXor, false, 2, "TYPE=%d [ XOR ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] XOR\nOP2:[ %s-%02d ]"},
    {kTypeNxor, false, 2,
     "TYPE=%d [ NXOR ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] XOR\nOP2:[ %s-%02d ]"},
    {kTypeInvert, false, 1, "TYPE=%d [ INV ] \nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ]"},
    {kTypeAdd, true, 4,
     "TYPE=%d [ ADDITION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] +\nOP2:[ %s-%02d ] +\nOP3:[ "
     "%s-%02d ] "
     "+\nOP4:[ %s-%02d ]"},
    {kTypeSubtract, true, 4,
     "TYPE=%d [ SUBTRACTION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] -\nOP2:[ %s-%02d ] -\nOP3:[ "
     "%s-%02d ] -\nOP4:[ %s-%02d ]"},
    {kTypeMultiply, true, 2,
     "TYPE=%d [ MULTIPLICATION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] * OP2:[ %s-%02d ]"},
    {kTypeDivide, true, 2,
     "TYPE=%d [ DIVISION ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]  / OP2:[ %s-%02d ]"},
    {kTypeCompareGreater, false, 2,
     "TYPE=%d [ COMPARE > ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  > OP2:[ %s-%02d ]"},
    {kTypeCompareGreaterEqual, false, 2,
     "TYPE=%d [ COMPARE >= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  >= OP2:[ %s-%02d ]"},
    {kTypeCompareLess, false, 2,
     "TYPE=%d [ COMPARE < ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  < OP2:[ %s-%02d ]"},
    {kTypeCompareLessEqual, false, 2,
     "TYPE=%d [ COMPARE <= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  <= OP2:[ %s-%02d ]"},
    {kTypeCompareEqual, false, 2,
     "TYPE=%d [ COMPARE == ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  == OP2:[ %s-%02d ]"},
    {kTypeCompareNotEqual, false, 2,
     "TYPE=%d [ COMPARE != ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  != OP2:[ %s-%02d ]"},
    {kTypeMinimum, true, 4,
     "TYPE=%d [ MINIMUM ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]"},
    {kTypeMaximum, true, 4,
     "TYPE=%d [ MAXIMUM ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]"},
    {kTypeAverage, true, 4,
     "TYPE=%d [ AVERAGE ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]"},
    {kTypeStartStop, false, 3,
     "TYPE=%d [ START/STOP ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] emerg.stop\nOP2:[ %s-%02d ] "
     "start\nOP3:[ "
     "%s-%02d ] !stop"},
    {kTypeAndOr, false, 4,
     "TYPE=%d [ AND/OR ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n ||\nOP3:[ %s-%02d "
     "] && "
     "OP4:[ %s-%02d ]"},
    {kTypeAndNorInv, false, 4,
     "TYPE=%d [ AND/NOR inverted ]\nRES_BIT:[ %d ] ~= %d  [%s]\nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n "
     "||\nOP3:[ "
     "%s-%02d ] && OP4:[ %s-%02d ]"},
    {kTypeLimits, true, 3,
     "TYPE=%d [ LIMITS ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d ]"},
    {kTypeOnlineRmt, false, 4,
     "TYPE=%d [ ONLINE RMT ]  \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] ||\nOP2:[ %s-%02d ] ||\nOP3:[ "
     "%s-%02d ] "
     "||\nOP4:[ %s-%02d ]"},
};

consteval bool PlainShapesKnown() {
    for (const PlainText& text : kPlainTexts)
        if (text.operands < (text.floatResult ? 2 : 1) || text.operands > 4) return false;
    return true;
}
static_assert(PlainShapesKnown(), "Describer::Plain formats these shapes only");

// The three forms of AND; the bit test and bit set/reset of a 16-bit word are
// told by their operand kinds (NULL, RES_FLT, ADI, then NULL or RES_BIT).
constexpr const char* kAndTexts[] = {
    "TYPE=%d [ AND ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] &&\nOP3:[ %s-%02d ] "
    "&&\nOP4:[ %s-%02d ]",
    "TYPE=%d [ AND/ BIT_TEST_16_bit ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] "
    "&&\nOP3:[ "
    "%s-%02d ] &&\nOP4:[ %s-%02d ]",
    "TYPE=%d [ AND/ BIT_SET/RST_16_bit ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] &&\nOP2:[ %s-%02d ] "
    "&&\nOP3:[ "
    "%s-%02d ] &&\nOP4:[ %s-%02d ]",
};

// Timer texts by p1 (the timer type); 5 is any other value.
constexpr const char* kTimerKTexts[] = {
    "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d ] = %d\nTimer K stored in [ ADI-%02d "
    "]\nTimer "
    "type:[ DISABLED ! ]",
    "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d ] = %d\nTimer K stored in [ ADI-%02d "
    "]\nTimer "
    "type:[ 1 seg ]",
    "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d ] = %d\nTimer K stored in [ ADI-%02d "
    "]\nTimer "
    "type:[ 1/10 seg ]",
};
constexpr const char* kTimerOscillatorText = "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d "
                                             "] = %d\nTimer type:[ Oscillator ]\nK_period: [ "
                                             "%s-%02d ] \tPulse output: [ %s-%02d ]";
constexpr const char* kTimerFrequencyText =
    "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d ] = %d\nTimer type:[ Conv. frecuencia "
    "]\nInput value: [ %s-%02d ]\tPulse output: [ %s-%02d ]";
constexpr const char* kTimerUnknownText = "TYPE=%d [ TM_ST-%02d ] actual = %d\ncontrol bit [ RES_BIT-%2d ] = "
                                          "%d\nTimer K stored in [ ADI-%02d ]\nTipo "
                                          "Timer:[ OKNOWN ]";

// TOTALIZER period texts by p3: the first entry whose limit is not below p3.
struct Period {
    int upTo;
    const char* text;
};
constexpr Period kTotalizerPeriods[] = {
    {0, "TOTALIZER ACCUMULATOR"},      {1, "Units period / minute"},      {5, "Units period / 5_minutes"},
    {10, "Units period / 10_minutes"}, {15, "Units period / 15_minutes"}, {20, "Units period / 20_minutes"},
    {30, "Units period / 30_minutes"}, {255, "Units period / houra"},
};

const char* YesNo(int bit) {
    return bit ? "YES" : "NO";
}

// The texts, with the arguments they share taken from the shown block.
class Describer {
public:
    Describer(const ShownBlock& shown, int language, float firmware, const PointLabelLookup& label)
        : s_(shown), b_(shown.block), language_(language), firmware_(firmware), label_(label),
          flags_(FlagsText(shown.flags)) {}

    std::optional<std::string> Text() const;

private:
    // Kind name, one-based number and label of operand `slot` (1..4).
    const char* K(int slot) const { return KindNameText(Operand(b_, slot).kindByte, language_); }
    int N(int slot) const { return Operand(b_, slot).indexByte + 1; }
    std::string L(int slot) const {
        const OperandRef op = Operand(b_, slot);
        return label_ ? label_(op.kindByte, (op.indexByte + 1) & 0xFF) : std::string();
    }
    const char* F() const { return flags_.c_str(); }
    int T() const { return b_.type; }
    int R() const { return b_.p9 + 1; }
    double Val() const { return static_cast<double>(s_.resultValue); }

    std::string Plain(const PlainText& text) const;
    std::string And() const;
    std::string LightGroup() const;
    std::string Timer() const;
    std::string Jump() const;
    std::string OutAssign() const;
    std::string PropControl() const;
    std::string Totalizer() const;
    std::string AlterParall() const;
    std::string HourMeter() const;
    std::string SubCall() const;
    std::string SetPointBlock(const char* format) const; // PID and STAGGD_START
    std::string PropStager() const;
    std::string LeaderCalc() const;
    std::string MultiTransfer() const;
    std::string AhuStage() const;
    std::string Hysteresis() const;
    std::optional<std::string> Comment() const;
    std::string Special() const;

    const ShownBlock& s_;
    const LogicBlock& b_;
    int language_;
    float firmware_;
    const PointLabelLookup& label_;
    std::string flags_;
};

std::string Describer::Plain(const PlainText& text) const {
    // Each format is the table's own literal; the table's shapes are checked below.
    const int bit = s_.resultBit;
    if (text.floatResult) {
        if (text.operands == 2) return Format(text.format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2));
        if (text.operands == 3)
            return Format(text.format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3));
        return Format(text.format, T(), R(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
    }
    if (text.operands == 1) return Format(text.format, T(), R(), bit, F(), K(1), N(1));
    if (text.operands == 2) return Format(text.format, T(), R(), bit, F(), K(1), N(1), K(2), N(2));
    if (text.operands == 3)
        return Format(text.format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3));
    return Format(text.format, T(), R(), bit, F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
}

std::string Describer::And() const {
    constexpr int kPlain = 0, kBitTest = 1, kBitSet = 2;
    int form = kPlain;
    if (b_.p1 == kObjNone && b_.p3 == kObjResFlt && b_.p5 == kObjADI) {
        if (b_.p7 == kObjNone) form = kBitTest;
        if (b_.p7 == kObjResBit) form = kBitSet;
    }
    return Plain({kTypeAnd, false, 4, kAndTexts[form]});
}

std::string Describer::LightGroup() const {
    if (b_.p9 < kLightGroupByBo)
        return Format(
            "TYPE=%d [ LIGHTING_GROUP_%02d ]\nControl = RES_BIT:[ %d ] = %d \nCIRCUITS: [%02d] [%02d] "
            "[%02d] [%02d] [%02d] [%02d] [%02d] [%02d]",
            T(), R(), R(), s_.resultBit, b_.p1, b_.p2, b_.p3, b_.p4, b_.p5, b_.p6, b_.p7, b_.p8);
    return Format(
        "TYPE=%d [ LIGHTING_GROUP_%02d ]\nControl = SB:[ %d ] = %d \nCIRCUITS: [%02d] [%02d] [%02d] "
        "[%02d] [%02d] [%02d] [%02d] [%02d]",
        T(), b_.p9 - kLightGroupBoBase, R(), s_.resultBit, b_.p1, b_.p2, b_.p3, b_.p4, b_.p5, b_.p6, b_.p7,
        b_.p8);
}

std::string Describer::Timer() const {
    const int count = TruncateToInt(s_.resultValue);
    const int controlBit = b_.p9 + kTimerControlBitBase;
    switch (b_.p1) {
    case 0:
    case 1:
    case 2:
        return Format(kTimerKTexts[b_.p1], T(), R(), count, controlBit, s_.timerControlBit, b_.p2 + 1);
    case 3:
        return Format(kTimerOscillatorText, T(), R(), count, controlBit, s_.timerControlBit, K(2), N(2), K(3),
                      N(3));
    case 4:
        return Format(kTimerFrequencyText, T(), R(), count, controlBit, s_.timerControlBit, K(2), N(2), K(3),
                      N(3));
    default:
        return Format(kTimerUnknownText, T(), R(), count, controlBit, s_.timerControlBit, b_.p2 + 1);
    }
}

std::string Describer::Jump() const {
    const int target = JumpTarget(s_.blockNumber, b_);
    const double actual = static_cast<double>(s_.operandValue);
    if (b_.p1 == 0)
        return Format("TYPE=%d  [ JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]", T(),
                      s_.blockNumber, b_.p2 + 1, target);
    if (b_.p7 == 0)
        return Format(
            "TYPE=%d  [ CONDITIONAL JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]   "
            "WHEN [%s-%02d] >= 1 (actual=%1.2f)",
            T(), s_.blockNumber, b_.p2 + 1, target, K(2), N(2), actual);
    return Format(
        "TYPE=%d  [ CONDITIONAL JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]   "
        "WHEN [%s-%02d] == 0 (actual=%1.2f) **INV",
        T(), s_.blockNumber, b_.p2 + 1, target, K(2), N(2), actual);
}

std::string Describer::OutAssign() const {
    const int destination = OperandKind(b_.p3);
    const bool decimals = destination == kObjAO || destination == kObjADF || destination == kObjResFlt ||
                          destination == kObjRemote;
    if (b_.p9 != kDualAssignMark) {
        if (!decimals)
            return Format(
                "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.0f%s \nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest", T(),
                Val(), F(), K(1), N(1), K(2), N(2));
        return Format("TYPE=%d  [ OUTPUT_ASSIGN ] = %1.3f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest",
                      T(), Val(), F(), K(1), N(1), K(2), N(2));
    }
    if (!decimals)
        return Format(
            "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.0f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest\nOP3:[ "
            "%s-%02d ]src  -->  OP4:[ %s-%02d ]dest **second assignment**",
            T(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
    return Format(
        "TYPE=%d  [ OUTPUT_ASSIGN ] = %1.3f %s\nOP1:[ %s-%02d ]src  -->  OP2:[ %s-%02d ]dest\nOP3:[ "
        "%s-%02d ]src  -->  OP4:[ %s-%02d ]dest **second assignment**",
        T(), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
}

std::string Describer::PropControl() const {
    // The band and the integral time sit in the registers after the set point and the minimum.
    const char* format = nullptr;
    if (b_.p7 == kObjAO)
        format =
            "TYPE=%d [ PROPORTIONAL_CONTROL ]\nResult [ SA-%d ] = %1.3f \nOP1: VP=[ %s-%02d ]\nOP2: SP=[ "
            "%s-%02d ]  BP=[ %s-%02d ]\nOP3: MIN=[ %s-%02d ]  MAX=[ %s-%02d ]  INT=[ %s-%02d ] \nOP4: "
            "contProp=[ %s-%02d ]";
    else if (b_.p7 == kObjResFlt)
        format = "TYPE=%d [ PROPORTIONAL_CONTROL ]\nResult [ RES_FLT-%d ] = %1.3f \nOP1: VP=[ %s-%02d "
                 "]\nOP2: SP=[ "
                 "%s-%02d ]  BP=[ %s-%02d ]\nOP3: MIN=[ %s-%02d ]  MAX=[ %s-%02d ]  INT=[ %s-%02d ] \nOP4: "
                 "contProp=[ %s-%02d ]";
    else
        return Format("TYPE=%d [ PROPORTIONAL_CONTROL ], error OP4:", T());
    return Format(format, T(), b_.p8 + 1, Val(), K(1), N(1), K(2), N(2), K(2), b_.p4 + 2, K(3), N(3), K(3),
                  b_.p6 + 2, K(3), b_.p6 + 3, K(4), N(4));
}

std::string Describer::Totalizer() const {
    const char* change = b_.p4 == 0 ? "->0" : b_.p4 == 1 ? "->1" : "->0/1";
    const Period* period = std::find_if(std::begin(kTotalizerPeriods), std::end(kTotalizerPeriods) - 1,
                                        [this](const Period& p) { return b_.p3 <= p.upTo; });
    const char* periodText = period->text;
    return Format(
        "TYPE=%d [ TOTALIZER, CHANGE DETECTION%s ] \nResult [ RES_FLT-%d ] = %1.3f\nOP1: Input=[ %s-%02d "
        "]\nOP2: Type=[ %s ] \nOP3: Last per.=[ %s-%02d ]\nOP4: Store in EEPROM=[ %s-%02d ]",
        T(), change, R(), Val(), K(1), N(1), periodText, K(3), N(3), K(4), N(4));
}

std::string Describer::AlterParall() const {
    const int options = b_.p9;
    return Format(
        "TYPE=%d [ %s ]\nDirection:[%s] \tFeedback.:[%s] \tExt.enable[%s] \tProcc.var.[%s]\nOP1:[ %s-%02d "
        "] (%s) 1st input *(opcional)\nOP2:[ %s-%02d ] (%s) 1st output\nOP3:[ %s-%02d ] (%s) Index to "
        "set points\nOP4:[ %s-%02d ] (%s) Process variable",
        T(), options & 0x01 ? "ALTERNATE+SIMULTAN." : "ALTERNATE", options & 0x02 ? "UP" : "DOWN",
        YesNo(options & 0x04), YesNo(options & 0x08), options & 0x10 ? "ANALOG" : "BINARY", K(1), N(1),
        L(1).c_str(), K(2), N(2), L(2).c_str(), K(3), N(3), L(3).c_str(), K(4), N(4), L(4).c_str());
}

std::string Describer::HourMeter() const {
    const float hours = s_.opValue[1];
    const int whole = TruncateToInt(hours);
    const int seconds = TruncateToInt(3600.0f * (hours - static_cast<float>(whole)));
    const int minutes = seconds / 60;
    return Format(
        "TYPE=%d [ HOURMETER ]\nRES_FLT:[ %d ] = %1.4f (%d:%02d:%02d)  Hours of operation\nOP1:[ %s-%02d "
        "] = (%1.0f) Control source.\nOP2:[ %s-%02d ]   ADF with hour couunter.",
        T(), R(), static_cast<double>(hours), whole, minutes, seconds - 60 * minutes, K(1), N(1),
        static_cast<double>(s_.opValue[0]), K(2), N(2));
}

std::string Describer::SubCall() const {
    const int target = CallTarget(b_);
    const std::string tag = PlcCoreTagText(b_.p8, firmware_);
    const double actual = static_cast<double>(s_.operandValue);
    if (b_.p1 == 0)
        return Format("TYPE=%d  [ SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s", T(),
                      s_.blockNumber, target, tag.c_str());
    if (b_.p7 == 0)
        return Format(
            "TYPE=%d  [ CONDITIONAL_SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s   WHEN "
            "[%s-%02d] >= 1 (actual=%1.2f)",
            T(), s_.blockNumber, target, tag.c_str(), K(2), N(2), actual);
    return Format("TYPE=%d  [ CONDITIONAL_SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s   WHEN "
                  "[%s-%02d] == 0 (actual=%1.2f) **INV",
                  T(), s_.blockNumber, target, tag.c_str(), K(2), N(2), actual);
}

std::string Describer::SetPointBlock(const char* format) const {
    return Format(format, T(), K(1), N(1), L(1).c_str(), K(2), N(2), L(2).c_str(), K(3), N(3), L(3).c_str(),
                  R(), K(4), N(4), L(4).c_str());
}

std::string Describer::PropStager() const {
    return Format(
        "TYPE=%d [ PROPORTIONAL STAGER ]\nOP1:[ %s-%02d ] (%s) Start / Stop\nOP2:[ %s-%02d ] (%s) Current "
        "stages output\nOP3:[ %s-%02d ] (%s) Index to set points\nOP4:[ %s-%02d ] (%s) Process variable",
        T(), K(1), N(1), L(1).c_str(), K(2), N(2), L(2).c_str(), K(3), N(3), L(3).c_str(), K(4), N(4),
        L(4).c_str());
}

std::string Describer::LeaderCalc() const {
    const bool lagger = b_.p7 == kObjKByte && b_.p8 == 1;
    return Format(
        "TYPE=%d [ %s ]\nRES_BIT:[ %d ] = %1.0f  [%s]\nOP1:[ %s-%02d ] (%s) First element of run time "
        "array\nOP2:[ %s-%02d ] (%s) Current leader\nOP3:[ %s-%02d ] (%s) First element of enable flag "
        "array",
        T(), lagger ? "LAGGER CALCULATOR" : "LEADER CALCULATOR", R(), Val(), F(), K(1), N(1), L(1).c_str(),
        K(2), N(2), L(2).c_str(), K(3), N(3), L(3).c_str());
}

std::string Describer::MultiTransfer() const {
    return Format(
        "TYPE=%d [ MULTI_TRANSFER ]\nObjects transfered:  %d\nOP1:[ %s-%02d ] (%s) source, OP2:[ %s-%02d ] "
        "(%s) destination",
        T(), R(), K(1), N(1), L(1).c_str(), K(2), N(2), L(2).c_str());
}

std::string Describer::AhuStage() const {
    return Format(
        "TYPE=%d [ HVAC stage AHU/RTU ]\nPROCESS VARIABLE:[ %s-%02d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] "
        "+\nOP2:[ %s-%02d ] +\nOP3:[ %s-%02d ] +\nOP4:[ %s-%02d ]",
        T(), K(4), N(4), Val(), F(), K(1), N(1), K(2), N(2), K(3), N(3), K(4), N(4));
}

std::string Describer::Hysteresis() const {
    return Format(
        "TYPE=%d [ HYST/InRANGE ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ] low limit\nOP2:[ %s-%02d ] "
        "high limit\nOP3:[ %s-%02d ] PV\nFlags:[ %02X ]",
        T(), R(), s_.resultBit, F(), K(1), N(1), K(2), N(2), K(3), N(3), b_.p8);
}

std::optional<std::string> Describer::Comment() const {
    if (ChainPosition(b_.p1) != 1) return std::nullopt;
    return Format("TYPE=%d [ COMMENT ] \nLength %d, blocks %d\nText: [%s]", T(),
                  static_cast<int>(s_.commentText.size()), s_.commentBlocks, s_.commentText.c_str());
}

std::string Describer::Special() const {
    return Format(
        "TYPE=%d [ SPECIAL  ] \nOP1:[ %s-%02d ] opcional\nOP2:[ %s-%02d ] process result\nOP3:[ %s-%02d ] "
        "1er indice de [%d]\nOP4:[ %s-%02d ] variable de proceso",
        T(), K(1), N(1), K(2), N(2), K(3), N(3), R(), K(4), N(4));
}

std::optional<std::string> Describer::Text() const {
    const int type = b_.type;
    if (IsSpecialType(type)) return Special();
    if (IsDisabledType(type)) return Format("Type=%02X hex [Disabled]", type);
    for (const PlainText& text : kPlainTexts)
        if (text.type == type) return Plain(text);
    switch (type) {
    case kTypeNull:
        return "TYPE=0  [ NULL ]";
    case kTypeLightGroup:
        return LightGroup();
    case kTypeAnd:
        return And();
    case kTypeTimer:
        return Timer();
    case kTypeJump:
        return Jump();
    case kTypeOutAssign:
        return OutAssign();
    case kTypePropControl:
        return PropControl();
    case kTypeTotalizer:
        return Totalizer();
    case kTypeAlterParall:
        return AlterParall();
    case kTypeHourMeter:
        return HourMeter();
    case kTypeSectionLabel:
        return Format("TYPE=%d [ LABEOL ]\n[%s]\n", T(), SectionLabelName(b_).c_str());
    case kTypeSubCall:
        return SubCall();
    case kTypeAhuStage:
        return AhuStage();
    case kTypeHystInRange:
        return Hysteresis();
    case kTypePid:
        return SetPointBlock(
            "TYPE=%d [ PID ]\nOP1:[ %s-%02d ] (%s) 50 ms tick\nOP2:[ %s-%02d ] (%s) PID output\nOP3:[ "
            "%s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d ] (%s) Process variable");
    case kTypePropStager:
        return PropStager();
    case kTypeLeaderCalc:
        return LeaderCalc();
    case kTypeStaggeredStart:
        return SetPointBlock(
            "TYPE=%d [ STAGGERED START ]\nOP1:[ %s-%02d ] (%s) 1st output stage\nOP2:[ %s-%02d ] "
            "(%s) Current stages output\nOP3:[ %s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d "
            "] (%s) Process variable (trigger start/stop)");
    case kTypeMultiTransfer:
        return MultiTransfer();
    case kTypeComment:
        return Comment();
    case kTypeEnd:
        return "TYPE=255 [ LAST BLOCK ]";
    default:
        return Format("TYPE=%d [ UKNOWN ]", type);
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

std::optional<std::string> DescribeBlock(const ShownBlock& shown, int language, float firmwareVersion,
                                         const PointLabelLookup& label) {
    return Describer(shown, language, firmwareVersion, label).Text();
}
