// The control boxes: PROP_CONTROL, AHU_STAGE, PID, PROP_STAGER, LEADER_CALC and
// STAGGD_START. Their descriptions, live reads, value panels, references,
// search places, script decoders, report boxes and editor commands, then the
// rows. The report boxes of the PID, the stagers and the leader calculator
// share their bands with other boxes and are written beside them
// (plc/DocControlBoxes.h, plc/DocLogicBoxes.h); their rows name them.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "device/ScriptDecoding.h"
#include "link/Points.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockFrames.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxLines.h"
#include "plc/DocControlBoxes.h"
#include "plc/DocLogicBoxes.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/ReportCells.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "resources/celmora/StagerTemplates.h"
#include "state/Language.h"

namespace {

using namespace places;
using namespace script;

// The sum is a zero-based index, as the object reads take it: a first set point of 3 gives index
// 102, the register shown as ADI-103.
constexpr int kStagerTimerBase = 99; // a stager's timer count: ADI (first set point) + 99

// ============================== PROP_CONTROL ==============================

std::optional<std::string> DescribePropControl(const BlockText& t) {
    // The band and the integral time sit in the registers after the set point and the minimum.
    const char* format = nullptr;
    // The output kind in p7 picks the wording. Both formats take the same arguments in the same
    // order, so a placeholder added to one must be added to the other; any kind but AO and RES_FLT
    // gets the short error text.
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
    // The block stores zero-based numbers and the text shows one-based ones. BP is the register
    // after SP, so p4 = 9 prints SP as 10 and BP as 11; in the same way MAX is p6 + 2 and INT is
    // p6 + 3.
    return Format(format, t.T(), t.b.p8 + 1, t.Val(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(2), t.b.p4 + 2,
                  t.K(3), t.N(3), t.K(3), t.b.p6 + 2, t.K(3), t.b.p6 + 3, t.K(4), t.N(4));
}

// The process variable as the shown value, then the output (an AO or a RES_FLT) as the result.
BlockView ReadPropControl(BlockView v) {
    // A process variable that can't be read is shown as 0. The view comes in by value and goes
    // back changed, so the caller has to keep the returned one.
    const LogicBlock& b = v.block;
    v.operandValue = ReadOperandValue(OperandKind(b.p1), b.p2, OperandRead::ProcessVariable).value_or(0.0f);
    StoreLiveResult(v, v.operandValue, v.liveFlags);
    // Stays empty when the read fails or p7 is neither kind, and resultValue then keeps what it
    // held. p8 is passed as stored, zero-based.
    std::optional<float> value;
    if (b.p7 == kObjAO) value = ReadObjectValue(kObjAO, b.p8);
    if (b.p7 == kObjResFlt) value = ReadResultRegister(b.p8);
    if (value) v.resultValue = *value;
    return v;
}

// Puts the output's name on the upper line and the process variable's value and name on the lower
// one. With showNames at 1 the labels replace the kind and number; both forms take one-based
// numbers, hence the + 1 on p8 and p2.
void PaintPropControlOutput(BlockPainter& p) {
    const LogicBlock& b = p.b;
    p.Out(333, 205,
          p.ctx.showNames == 1 ? p.Label(b.p7, b.p8 + 1)
                               : Format("Out=%s-%d", p.KindName(b.p7).c_str(), b.p8 + 1));
    p.Out(200, 225, Format("%1.3f", static_cast<double>(p.view.operandValue)));
    p.Out(333, 225,
          p.ctx.showNames == 1 ? p.Label(b.p1, b.p2 + 1)
                               : Format("VP=%s-%d", p.KindName(b.p1).c_str(), b.p2 + 1));
}

// Replaces only the result operand and the mark of the common value panel; the parts not named
// here keep the panel's defaults.
void PaintPropControl(BlockPainter& p) {
    p.ValuePanel({.resultOperand = PaintPropControlOutput,
                  .mark = [](BlockPainter& painter) { painter.Out(200, 180, "Prop. Control"); }});
}

// One written register, the output, and six read ones. The block names only the first register of
// each run: with p4 = 9 and p6 = 19 the reads are SP and BP at indexes 9 and 10, then MIN, MAX and
// INT at 19, 20 and 21.
void PropControlReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.W(b.p7, b.p8);
    r.R(b.p1, b.p2);
    r.R(b.p3, b.p4);
    r.R(b.p3, b.p4 + 1);
    for (int j = 0; j < 3; ++j)
        r.R(b.p5, b.p6 + j);
}

// The result's kind is fixed in each place, AO or RES_FLT, and its number is taken from p8; these
// are the two kinds the description and the script decoder accept.
constexpr SearchPlaces kPropControlResults{.any = {Kind(kObjAO), Kind(kObjResFlt)},
                                           .places = {Fixed(kObjAO, 8), Fixed(kObjResFlt, 8)}};
// The runs find registers the block doesn't name itself: two from p3/p4 for SP and BP, three from
// p5/p6 for MIN, MAX and INT. Their lengths must agree with PropControlReferences. The output in
// p7/p8 is listed as an operand too.
constexpr SearchPlaces kPropControlOperands{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                            .places = {Place(1, 2), Run(3, 4, 2), Run(5, 6, 3), Place(7, 8)}};

// Process value, set point and limit blocks (ADF, ADI, ADB or RES_FLT), output.
ScriptRefusal DecodePropControl(ScriptLine& d, ScriptDecode& out) {
    // The checks run in script order and the first one that fails decides the refusal, so
    // out.written and the block's pairs are set only for a line whose four operands all passed.
    std::vector<ScriptOperand> ops;
    if (const ScriptRefusal refusal = Operands(d, 0, 4, ops); refusal != ScriptRefusal::None) return refusal;
    if (!NumberIn(ops[0], 1, kLastByte)) return ScriptRefusal::WrongOperand;
    // The set point and limit blocks follow the same two tests. The kind is tested before the
    // number, so a wrong kind with a bad number is refused as WrongKind.
    for (const ScriptOperand* block : {&ops[1], &ops[2]}) {
        if (!IsDataRegister(*block) && block->type != kObjResFlt) return ScriptRefusal::WrongKind;
        if (!NumberIn(*block, 1, 100)) return ScriptRefusal::WrongOperand;
    }
    // The output is AO 1..10 or RES_FLT 1..40. Kind and number are tested together, so either
    // mistake gives WrongOperand.
    if (!Is(ops[3], kObjAO, 1, 10) && !Is(ops[3], kObjResFlt, 1, 40)) return ScriptRefusal::WrongOperand;
    out.written = ops[3];
    // The order fills p1/p2 to p7/p8 as process variable, set point block, limit block and output,
    // the layout the reads, the picture and the report of this box rely on.
    return Pairs(out.block, {&ops[0], &ops[1], &ops[2], &ops[3]});
}

// ============================== AHU_STAGE ==============================

std::optional<std::string> DescribeAhuStage(const BlockText& t) {
    // The process variable is OP4, so K(4) and N(4) are passed twice: once for the headline with
    // its live value and once for the operand's own line.
    return Format(
        "TYPE=%d [ HVAC stage AHU/RTU ]\nPROCESS VARIABLE:[ %s-%02d ] = %1.3f  [%s]\nOP1:[ %s-%02d ] "
        "+\nOP2:[ %s-%02d ] +\nOP3:[ %s-%02d ] +\nOP4:[ %s-%02d ]",
        t.T(), t.K(4), t.N(4), t.Val(), t.F(), t.K(1), t.N(1), t.K(2), t.N(2), t.K(3), t.N(3), t.K(4),
        t.N(4));
}

// The process variable (OP4's live value) is the shown value.
BlockView ReadAhuStage(BlockView v) {
    // Sends no read of its own: the value at index 3 is the one the view already carried when it
    // came in.
    StoreLiveResult(v, v.opValue[3], v.liveFlags);
    return v;
}

const Texts6 kAhuProcessVariable = {"Variable de proceso", "Process variable",      "Process variable",
                                    "Prozessvariable",     "Variabile di processo", "Verander variabele"};

// Any value but zero counts as on. Picture and caption come from the same test, so they can't
// disagree.
void PaintAhuStageState(BlockPainter& p) {
    const bool on = p.Value(2) != 0;
    p.Picture(on ? IDB_PLC_POWER_ON : IDB_PLC_POWER_OFF, 200, 240, 100);
    p.Out(180, 280, on ? "Stage = ON" : "Stage = OFF");
}

// Keeps the operand value rows and writes the words for process variable, in the editor's
// language, where other boxes name their result.
void PaintAhuStage(BlockPainter& p) {
    p.ValuePanel({.valueRows = true,
                  .resultOperand =
                      [](BlockPainter& painter) {
                          painter.Out(333, 205, Tr6(kAhuProcessVariable, painter.ctx.language));
                      },
                  .mark = PaintAhuStageState});
}

// OP2 is the stage's output and so the only register written. OP1 is the run condition and OP4 the
// process variable.
void AhuStageReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.W(b.p3, b.p4);
    r.R(b.p1, b.p2);
    r.R(b.p7, b.p8);
    // The six set-up registers in the order of the report's parameter bands: set point,
    // differential, minimum off time, minimum on time, interstage time and the heat/cool choice.
    // With p6 = 10 they are indexes 10..15, shown as 11..16.
    for (int j = 0; j < 6; ++j)
        r.R(b.p5, b.p6 + j);
}

// The output the AHU stage and the leader calculator write: OP2.
constexpr SearchPlaces kSecondOperandResults{.any = {KindIn(3)}, .places = {Place(3, 4)}};
// The run of six matches the six registers AhuStageReferences lists from p5/p6; change the two
// together or search and references will differ.
constexpr SearchPlaces kAhuStageOperands{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                         .places = {Place(1, 2), Place(3, 4), Run(5, 6, 6), Place(7, 8)}};

// The output and the set-up registers are checked as a pair by CheckStages, and its refusal is
// passed on unchanged. OP2 is then recorded as the operand the block writes.
ScriptRefusal DecodeAhuStage(ScriptLine& d, ScriptDecode& out) {
    std::vector<ScriptOperand> ops;
    if (const ScriptRefusal refusal = Operands(d, 0, 4, ops); refusal != ScriptRefusal::None) return refusal;
    if (!NumberIn(ops[0], 1, kLastByte)) return ScriptRefusal::WrongOperand;
    if (const ScriptRefusal refusal = CheckStages(ops[1], ops[2]); refusal != ScriptRefusal::None)
        return refusal;
    out.written = ops[1];
    return Pairs(out.block, {&ops[0], &ops[1], &ops[2], &ops[3]});
}

// ========================= PID and STAGGD_START =========================

// The description of a box with a run of p9 + 1 set points in OP3.
std::string SetPointBlock(const BlockText& t, const char* format) {
    // Both formats must keep this argument order: the type, then kind, number and label for OP1 to
    // OP3, the set point count, and last kind, number and label for OP4. The count is p9 + 1, so
    // p9 = 8 prints nine set points.
    return Format(format, t.T(), t.K(1), t.N(1), t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3),
                  t.N(3), t.L(3).c_str(), t.R(), t.K(4), t.N(4), t.L(4).c_str());
}

// OP2 is the PID's output here, whereas in the staggered start it holds the number of stages; only
// the wording differs, the layout of the operands is shared.
std::optional<std::string> DescribePid(const BlockText& t) {
    return SetPointBlock(
        t, "TYPE=%d [ PID ]\nOP1:[ %s-%02d ] (%s) 50 ms tick\nOP2:[ %s-%02d ] (%s) PID output\nOP3:[ "
           "%s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d ] (%s) Process variable");
}

std::optional<std::string> DescribeStaggeredStart(const BlockText& t) {
    return SetPointBlock(
        t, "TYPE=%d [ STAGGERED START ]\nOP1:[ %s-%02d ] (%s) 1st output stage\nOP2:[ %s-%02d ] "
           "(%s) Current stages output\nOP3:[ %s-%02d ] (%s) Index to %d set points\nOP4:[ %s-%02d "
           "] (%s) Process variable (trigger start/stop)");
}

// Every operand's value; the PID's output (OP2) is the shown value.
BlockView ReadPid(BlockView v) {
    // The operand values have to be read first, since the shown value is taken from the entry this
    // call fills.
    ReadOperandValues(v);
    StoreLiveResult(v, v.opValue[1], v.liveFlags);
    return v;
}

// Every operand's value, the first set point and the timer it names.
BlockView ReadStaggeredStart(BlockView v) {
    // The reads depend on each other: the first set point tells which ADI holds the timer count,
    // so it is read before the timer. A set point of 5 leads to index 104, shown as ADI-105. A
    // failed timer read leaves stagerTimerCount as it was.
    const LogicBlock& b = v.block;
    ReadOperandValues(v);
    if (const std::optional<float> read = ReadPoint(OperandKind(b.p5), b.p6)) g_stagerSetpoints[0] = *read;
    if (const std::optional<float> count =
            ReadObjectValue(kObjADI, TruncateToInt(g_stagerSetpoints[0]) + kStagerTimerBase))
        v.stagerTimerCount = *count;
    // This box has no single result to show: 0 is stored and the panel leaves its result operand
    // out.
    StoreLiveResult(v, 0.0f, v.liveFlags);
    return v;
}

// PaintNothing suppresses both result parts, because the PID's output is itself one of the
// operands.
void PaintPid(BlockPainter& p) {
    p.ValuePanel(
        {.valueRows = true, .rowRule = false, .resultLine = PaintNothing, .resultOperand = PaintNothing});
}

// The place of the result line is used for the timer count that ReadStaggeredStart fetched, cut to
// a whole number.
void PaintStaggeredStart(BlockPainter& p) {
    p.ValuePanel({.valueRows = true,
                  .rowRule = false,
                  .resultLine =
                      [](BlockPainter& painter) {
                          painter.Out(530, 40,
                                      Format("Timer=%d", TruncateToInt(painter.view.stagerTimerCount)));
                      },
                  .resultOperand = PaintNothing});
}

// Besides its operands the PID uses RES_FLT registers whose first number is kept in the sixth set
// point. With 20 there, it writes RES_FLT-20 and 21, reads 22 when it has nine set points, and
// writes 23 when the seventh set point isn't zero.
void PidReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    const std::optional<float> c5 = r.Value(b.p5, b.p6 + 5), c6 = r.Value(b.p5, b.p6 + 6);
    r.W(b.p1, b.p2);
    r.W(b.p3, b.p4);
    r.R(b.p7, b.p8);
    // When the sixth set point is unknown, the registers derived from it are left out, but the
    // operands and the set points are still listed.
    if (c5) {
        const int s = BlockReferences::ByteLessOne(*c5);
        r.W(kObjResFlt, s);
        r.W(kObjResFlt, s + 1);
        // p9 holds the set point count less one, so 8 means nine set points.
        if (b.p9 == 8) r.R(kObjResFlt, s + 2);
        if (c6 && *c6 != 0.0f) r.W(kObjResFlt, s + 3);
    }
    // The bound is inclusive because the run has p9 + 1 registers.
    for (int j = 0; j <= b.p9; ++j)
        r.R(b.p5, b.p6 + j);
}

// The second set point gives the number of stages and the fourth the first enable ADB. With three
// stages, p2 = 4 and 10 as the enable number, the outputs are indexes 4, 5 and 6 of kind p1, and
// the enables are ADB-10 to ADB-12.
void StaggeredStartReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    const std::optional<int> stages = BlockReferences::Count(r.Value(b.p5, b.p6 + 1));
    // An unknown count only drops the stage outputs and enables; the stage register, the process
    // variable and the set points don't depend on it.
    if (stages)
        for (int j = 0; j < *stages; ++j)
            r.W(b.p1, b.p2 + j);
    r.W(b.p3, b.p4);
    r.R(b.p7, b.p8);
    for (int j = 0; j <= b.p9; ++j)
        r.R(b.p5, b.p6 + j);
    const std::optional<float> enable = r.Value(b.p5, b.p6 + 3);
    // Zero as the fourth set point means no enable registers, so nothing is listed for them. The -
    // 1 turns the one-based register number into an index.
    if (stages && enable && *enable != 0.0f && *stages != 0)
        for (int j = 0; j < *stages; ++j)
            r.R(kObjADB, BlockReferences::LowByte(*enable) - 1 + j);
}

// ============================== PROP_STAGER ==============================

std::optional<std::string> DescribePropStager(const BlockText& t) {
    return Format(
        "TYPE=%d [ PROPORTIONAL STAGER ]\nOP1:[ %s-%02d ] (%s) Start / Stop\nOP2:[ %s-%02d ] (%s) Current "
        "stages output\nOP3:[ %s-%02d ] (%s) Index to set points\nOP4:[ %s-%02d ] (%s) Process variable",
        t.T(), t.K(1), t.N(1), t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3), t.N(3), t.L(3).c_str(),
        t.K(4), t.N(4), t.L(4).c_str());
}

// The set points (once after each reload request) with the stage enables, the
// stage outputs and the timer.
void ReadStager(BlockView& v) {
    // The flag is cleared as the request is served, so later reads skip the set points and stage
    // enables and work from g_stagerSetpoints and the view. Whoever needs fresh set points sets
    // reloadSetpoints again.
    if (v.reloadSetpoints) {
        v.reloadSetpoints = false;
        const int kind = OperandKind(v.block.p5);
        for (int i = 0; i < 6; ++i)
            if (const std::optional<float> read = ReadPoint(kind, v.block.p6 + i))
                g_stagerSetpoints[static_cast<std::size_t>(i)] = *read;
        // The fourth set point is the one-based number of the first enable ADB. Zero means the
        // stager has none, and every stage then counts as enabled.
        const int enableIndex = TruncateToInt(g_stagerSetpoints[3]);
        if (enableIndex == 0) {
            v.stagerEnable.fill(1.0f);
        } else {
            // stagerEnable has eight places, so the count from the second set point is held to
            // 0..8 before it is used as a bound. With 21 as the enable number and three stages,
            // indexes 20, 21 and 22 are read, that is ADB-21 to ADB-23.
            const int stages = std::clamp(TruncateToInt(g_stagerSetpoints[1]), 0, 8);
            for (int i = 0; i < stages; ++i)
                if (const std::optional<float> read = ReadObjectValue(kObjADB, enableIndex + i - 1))
                    v.stagerEnable[static_cast<std::size_t>(i)] = *read;
        }
    }
    // Main stages times sub-stages, multiplied before the fraction is cut: 4 main stages of 2
    // sub-stages give 8.
    v.stagerTotalStages = TruncateToInt(g_stagerSetpoints[2] * g_stagerSetpoints[1]);
    v.stagerMainStages = TruncateToInt(g_stagerSetpoints[1]);
    v.stagerSubStages = TruncateToInt(g_stagerSetpoints[2]);
    v.stagerLeader = TruncateToInt(g_stagerSetpoints[4]);
    // Index 0 would name the bank before RES_BIT-1: no such read is sent.
    const int first = (TruncateToInt(g_stagerSetpoints[5]) & 0xFF) - 1;
    if (first >= 0)
        if (const std::optional<std::array<int, 4>> bank = ReadResBitBank(first)) {
            // The string is emptied only after the bank has been read, so a failed read leaves the
            // last output pattern on show. The bytes are appended in bank order, and
            // PaintStagerStages relies on that order when it cuts the string into stages.
            v.stageOutputBits.clear();
            for (int byte : *bank)
                v.stageOutputBits += FlagsToBitString(byte);
        }
    if (const std::optional<float> count =
            ReadObjectValue(kObjADI, TruncateToInt(g_stagerSetpoints[0]) + kStagerTimerBase))
        v.stagerTimerCount = *count;
}

// Every operand's value, the stager's own reads; OP2 (the stages output) is the shown value.
BlockView ReadPropStager(BlockView v) {
    // ReadOperandValues has to come first, as it supplies the OP2 value that is kept aside and
    // stored as the shown value once the stager's own reads are done.
    ReadOperandValues(v);
    const float working = v.opValue[1];
    ReadStager(v);
    StoreLiveResult(v, working, v.liveFlags);
    return v;
}

// The timer, the leader and each main stage's output bits ("Disab." when disabled).
void PaintStagerStages(BlockPainter& p) {
    const BlockView& view = p.view;
    p.Out(530, 40, Format("Timer=%d", TruncateToInt(view.stagerTimerCount)));
    p.Out(530, 70, Format("Leader=%d", view.stagerLeader));
    p.Out(530, 100, "[Stages]");
    // The number of rows is bounded by kMaxShownStages, and a negative sub-stage count becomes 0,
    // because a negative int turned into size_t would be a huge offset.
    const int stages = std::clamp(view.stagerMainStages, 0, kMaxShownStages);
    const int sub = std::max(view.stagerSubStages, 0);
    for (int i = 0; i < stages; ++i) {
        std::string pattern = "Disab.";
        // An enable value of zero marks the stage as disabled, and its output bits are then not
        // shown.
        if (view.stagerEnable[static_cast<std::size_t>(i)] != 0) {
            // Each stage owns the next group of sub-stage bits: with 4 sub-stages, the second
            // stage (i = 1) shows characters 4 to 7. The length test is needed because substr
            // throws when the start lies beyond the end; a count that runs past the end is merely
            // cut short.
            const std::size_t from = static_cast<std::size_t>(i) * static_cast<std::size_t>(sub);
            pattern = from < view.stageOutputBits.size() ? view.stageOutputBits.substr(from, sub) : "";
        }
        p.Out(550, 130 + 25 * i, pattern);
    }
}

// Puts the timer, leader and stage list in place of the result line; OP2 is among the operand
// rows, so no result operand is painted.
void PaintPropStager(BlockPainter& p) {
    p.ValuePanel({.valueRows = true,
                  .rowRule = false,
                  .resultLine = PaintStagerStages,
                  .resultOperand = PaintNothing});
}

// The block's own operands and its ten set points are listed before any set point's value is
// looked up, so these references stand even when the values are unknown.
void PropStagerReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.R(b.p1, b.p2);
    r.W(b.p3, b.p4);
    for (int j = 0; j < 10; ++j)
        r.R(b.p5, b.p6 + j);
    r.R(b.p7, b.p8);

    std::array<float, 10> c{};
    for (int j = 0; j < 10; ++j) {
        const std::optional<float> value = r.Value(b.p5, b.p6 + j);
        if (!value) return; // the stager's set-up is unknown: nothing derived from it
        c[static_cast<std::size_t>(j)] = *value;
    }
    // The tenth set point is a set of flag bits: bit 0 adds an output bit per stage, bit 1 adds a
    // pair of input and output runs, and bit 2 sets how long those two runs are.
    const int flags = TruncateToInt(c[9]) & 0xFFFF;
    const int stages = *BlockReferences::Count(c[1]);
    const int outputs = *BlockReferences::Count(c[1] * c[2]);
    // With bit 2 set there is one group per output, otherwise one per main stage: 3 stages of 4
    // sub-stages give 12 groups or 3.
    const int groups = (flags & 4) ? outputs : stages;
    const auto low = BlockReferences::LowByte;
    if (c[3] != 0.0f && stages != 0)
        for (int j = 0; j < stages; ++j)
            r.R(kObjADB, low(c[3]) - 1 + j);
    // The timer's bit is RES_BIT (first set point) + 20, one less as an index: a first set point
    // of 5 gives index 24, RES_BIT-25. StagerOutputs looks for the same bit.
    r.W(kObjResBit, low(c[0]) + 19);
    // The stage outputs are consecutive RES_BITs from the sixth set point. A first number of 33
    // with 12 outputs gives RES_BIT-33 to RES_BIT-44.
    for (int j = 0; j < outputs; ++j)
        r.W(kObjResBit, low(c[5]) - 1 + j);
    // The seventh set point starts this run, which has one bit per main stage whatever the number
    // of sub-stages.
    if ((flags & 1) && stages > 0)
        for (int j = 0; j < stages; ++j)
            r.W(kObjResBit, low(c[6]) - 1 + j);
    // The eighth set point starts the bits read and the ninth the bits written. Both runs have the
    // same length, so one loop lists them in pairs.
    if ((flags & 2) && groups != 0)
        for (int j = 0; j < groups; ++j) {
            r.R(kObjResBit, low(c[7]) - 1 + j);
            r.W(kObjResBit, low(c[8]) - 1 + j);
        }
}

// ========================= the set-up registers' search rules =========================

constexpr int kPidLastFirstSetpoint = 92; // the PID's set points fit below ADF-100

// The base of the PID's outputs, read from its sixth set point.
std::optional<int> PidBase(const LogicBlock& b, SearchRegisters& regs) {
    // i is the one-based first set point, so i + 4 is the zero-based index of the sixth. With p6 =
    // 10 the run starts at ADF-11 and index 15 is read, which is ADF-16.
    const int i = b.p6 + 1;
    const std::optional<float> base = regs.Get(kObjADF, i + 4);
    if (!base) return std::nullopt;
    return TruncateToInt(*base);
}

// The limit keeps a run of nine set points within the ADF numbers up to 100: starting at 92 it
// ends at 100. The PID's search rules give no match for a block outside this range.
bool PidFirstInRange(const LogicBlock& b) {
    const int i = b.p6 + 1;
    return i >= 1 && i <= kPidLastFirstSetpoint;
}

// Finds the RES_FLT registers PidReferences lists as written, comparing one-based numbers. With 20
// in the sixth set point, 20 and 21 match, and 23 matches only when the seventh set point isn't
// zero; 22 is an input and belongs to PidSetpoints.
bool PidResults(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K != kObjResFlt || !PidFirstInRange(b)) return false;
    const std::optional<int> base = PidBase(b, regs);
    // A base that can't be had counts as no match, so the search goes on without an error.
    if (!base) return false;
    if (N == *base || N == *base + 1) return true;
    // The index is p6 + 6, the seventh set point, the one PidReferences holds as c6. It is looked
    // up only when the first two numbers didn't match.
    const std::optional<float> scale = regs.Get(kObjADF, b.p6 + 1 + 5);
    return scale && *scale != 0.0f && N == *base + 3;
}

// The ADF run can be settled from the block alone, so it is tested before any register is asked
// for. With p6 = 10 and p9 = 8 it covers ADF-11 to ADF-19.
bool PidSetpoints(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (!PidFirstInRange(b)) return false;
    const int i = b.p6 + 1;
    if (K == kObjADF && N >= i && N <= i + b.p9) return true;
    // Only a PID with nine set points reads a RES_FLT, the third one from its base, as in
    // PidReferences.
    if (b.p9 != 8 || K != kObjResFlt) return false;
    const std::optional<int> base = PidBase(b, regs);
    return base && N == *base + 2;
}

// Register j of the block's set-point run (p5, p6 + j).
std::optional<float> Setpoint(const LogicBlock& b, int j, SearchRegisters& regs) {
    return regs.Get(b.p5, b.p6 + j);
}

// What a proportional stager's set points say about the size of its RES_BIT runs, worked out once
// for the input and output search rules.
struct StagerShape {
    // The low 16 bits of the tenth set point; bits 0 to 2 are used here.
    int flags = 0;
    int stages = 0;
    // Length of the runs that flag bit 1 turns on: the outputs when bit 2 is set, otherwise the
    // stages.
    int groups = 0;
};

// Empty unless all three registers are known, so the callers never work with a half-known stager.
std::optional<StagerShape> Shape(const LogicBlock& b, SearchRegisters& regs) {
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    const std::optional<float> c2 = Setpoint(b, 2, regs);
    const std::optional<float> c9 = Setpoint(b, 9, regs);
    if (!c1 || !c2 || !c9) return std::nullopt;
    StagerShape shape;
    shape.flags = TruncateToInt(*c9) & 0xFFFF;
    shape.stages = TruncateToInt(*c1);
    // The product is taken before the fraction is cut, as in PropStagerReferences, so both arrive
    // at the same number of outputs.
    const int outputs = TruncateToInt(*c1 * *c2);
    shape.groups = (shape.flags & 4) ? outputs : shape.stages;
    return shape;
}

bool StagerOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K != kObjResBit) return false;
    // The timer's bit needs only the first set point and is therefore tried first; a match here
    // needs no further register. With 5 in that register, RES_BIT-25 matches.
    const std::optional<float> c0 = Setpoint(b, 0, regs);
    if (c0 && static_cast<float>(N) == *c0 + 20.0f) return true;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    const std::optional<float> c2 = Setpoint(b, 2, regs);
    const std::optional<float> c5 = Setpoint(b, 5, regs);
    // The run of stage outputs is present whatever the flags are, so it is tested before the
    // shape, which also needs the tenth set point.
    if (c1 && c2 && c5 && InFloatRun(N, *c5, TruncateToInt(*c1 * *c2))) return true;
    // From here on the runs depend on the flags. Without a known shape neither can be confirmed,
    // and the answer is no match.
    const std::optional<StagerShape> shape = Shape(b, regs);
    if (!shape) return false;
    // A known start that doesn't match must not end the search, since the run of bit 1 may still
    // hold the number; hence no return of false here.
    if (shape->flags & 1)
        if (const std::optional<float> c6 = Setpoint(b, 6, regs); c6 && InFloatRun(N, *c6, shape->stages))
            return true;
    if (shape->flags & 2)
        if (const std::optional<float> c8 = Setpoint(b, 8, regs); c8 && InFloatRun(N, *c8, shape->groups))
            return true;
    return false;
}

// K = 7: the ADBs c3 .. c3 + c1 - 1, none when c3 is 0.
bool FeedbackRun(const LogicBlock& b, int N, SearchRegisters& regs) {
    const std::optional<float> c3 = Setpoint(b, 3, regs);
    if (!c3 || *c3 == 0.0f) return false;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    // Both ends are included: a first number of 21 with three stages covers ADB-21 to ADB-23.
    return c1 && FloatBetween(N, *c3, *c3 + *c1 - 1.0f);
}

// The enable ADBs don't depend on the flags and are settled first. A RES_BIT is an input only when
// flag bit 1 is set, and then lies in the run that starts at the eighth set point.
bool StagerInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K == kObjADB) return FeedbackRun(b, N, regs);
    if (K != kObjResBit) return false;
    const std::optional<StagerShape> shape = Shape(b, regs);
    if (!shape || !(shape->flags & 2)) return false;
    const std::optional<float> c7 = Setpoint(b, 7, regs);
    return c7 && InFloatRun(N, *c7, shape->groups);
}

// A RES_BIT that isn't the timer's bit must still go on to the second test, because the stage
// outputs may be RES_BITs themselves when p1 says so.
bool StaggeredOutputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    if (K == kObjResBit)
        if (const std::optional<float> c0 = Setpoint(b, 0, regs); c0 && static_cast<float>(N) == *c0 + 20.0f)
            return true;
    if (K != b.p1) return false;
    const std::optional<float> c1 = Setpoint(b, 1, regs);
    // p2 is zero-based and N one-based, so the outputs run from p2 + 1 to p2 + count: p2 = 4 with
    // three stages covers 5, 6 and 7.
    return c1 && FloatBetween(N, static_cast<float>(b.p2 + 1), static_cast<float>(b.p2) + *c1);
}

// The enable registers follow the same two set points as the proportional stager's, the second for
// the count and the fourth for the first number, so FeedbackRun serves both.
bool StaggeredInputs(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    return K == kObjADB && FeedbackRun(b, N, regs);
}

// OP1 and OP2 are named in the block; the rule adds the RES_FLT registers that can be found only
// through the set points.
constexpr SearchPlaces kPidResults{
    .any = {KindIn(1), KindIn(3)}, .places = {Place(1, 2), Place(3, 4)}, .rule = PidResults};
// Place(5, 6) covers just the first set point. The rest of the run depends on p9 and is left to
// the rule.
constexpr SearchPlaces kPidOperands{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                    .places = {Place(5, 6), Place(7, 8)},
                                    .rule = PidSetpoints};
// RES_BIT is named as a kind of its own because the timer's bit and the output runs are RES_BITs
// that appear in none of the block's operands.
constexpr SearchPlaces kStagerResults{
    .any = {KindIn(3), Kind(kObjResBit)}, .places = {Place(3, 4)}, .rule = StagerOutputs};
// The run has the fixed length of ten that PropStagerReferences also uses; the rule adds the
// enable ADBs and the input bits of flag bit 1.
constexpr SearchPlaces kStagerOperands{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                       .places = {Place(1, 2), Place(5, 6), Place(7, 8), Run(5, 6, 10)},
                                       .rule = StagerInputs};
// OP1 names only the first stage output, so its whole run, the first included, is left to the
// rule; the places hold just the stage register in OP2.
constexpr SearchPlaces kStaggeredResults{
    .any = {KindIn(1), KindIn(3)}, .places = {Place(3, 4)}, .rule = StaggeredOutputs};
// The first five set points are covered here, and the rule adds the enable ADBs derived from two
// of them.
constexpr SearchPlaces kStaggeredOperands{.any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)},
                                          .places = {Place(5, 6), Place(7, 8), Run(5, 6, 5)},
                                          .rule = StaggeredInputs};

// ============================== LEADER_CALC ==============================

std::optional<std::string> DescribeLeaderCalc(const BlockText& t) {
    // OP4 isn't a register here but a mode: the constant byte 1 selects the lagger, and anything
    // else the leader. PaintLeaderCalc makes the same test.
    const bool lagger = t.b.p7 == kObjKByte && t.b.p8 == 1;
    return Format(
        "TYPE=%d [ %s ]\nRES_BIT:[ %d ] = %1.0f  [%s]\nOP1:[ %s-%02d ] (%s) First element of run time "
        "array\nOP2:[ %s-%02d ] (%s) Current leader\nOP3:[ %s-%02d ] (%s) First element of enable flag "
        "array",
        t.T(), lagger ? "LAGGER CALCULATOR" : "LEADER CALCULATOR", t.R(), t.Val(), t.F(), t.K(1), t.N(1),
        t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3), t.N(3), t.L(3).c_str());
}

// The current leader (OP2) is the shown value.
BlockView ReadLeaderCalc(BlockView v) {
    // Only OP2 is read. When that fails, 0 is shown and the view's own operand value is left
    // alone.
    float working = 0;
    if (const std::optional<float> read = ReadPoint(OperandKind(v.block.p3), v.block.p4))
        working = v.opValue[1] = *read;
    StoreLiveResult(v, working, v.liveFlags);
    return v;
}

// The stage count is p9 + 1, so p9 = 3 reads as 4 stages.
void PaintLeaderCalc(BlockPainter& p) {
    p.ValuePanel({.valueRows = true,
                  .resultLine =
                      [](BlockPainter& painter) {
                          const LogicBlock& b = painter.b;
                          painter.Out(150, 205,
                                      Format(b.p7 == kObjKByte && b.p8 == 1
                                                 ? "Selecting lagger out of %d stages"
                                                 : "Selecting leader out of %d stages",
                                             b.p9 + 1));
                      },
                  .resultOperand = PaintNothing});
}

// Run times and enable flags are parallel arrays with one element per stage, so a single loop
// lists both; p9 = 3 gives elements 0 to 3 of each. Only the current leader in OP2 is written.
void LeaderCalcReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.W(b.p3, b.p4);
    for (int j = 0; j <= b.p9; ++j) {
        r.R(b.p1, b.p2 + j);
        r.R(b.p5, b.p6 + j);
    }
}

// Both arrays take their length from p9, matching the loop in LeaderCalcReferences.
constexpr SearchPlaces kLeaderOperands{.any = {KindIn(1), KindIn(5)},
                                       .places = {Run(1, 2, kRunOfP9), Run(5, 6, kRunOfP9)}};

// ========================= the counted script form =========================

// The set-up registers in OP3 (ADF, ADI or ADB, 1..100) and the count of 2..11.
ScriptRefusal CheckSetupAndCount(const std::vector<ScriptOperand>& ops) {
    // The kind is tested before the number and the count last, so the first mistake in that order
    // decides the refusal.
    if (!IsDataRegister(ops[2])) return ScriptRefusal::WrongKind;
    if (!NumberIn(ops[2], 1, 100)) return ScriptRefusal::WrongOperand;
    return CheckStageCount(ops[3]);
}

// Serves the PID, the proportional stager and the staggered start, whose script lines have the
// same form; a change to the check affects all three.
ScriptRefusal DecodeSetupBlock(ScriptLine& d, ScriptDecode& out) {
    return DecodeCounted(d, out, CheckSetupAndCount);
}

// The leader calculator keeps no set-up registers: its OP3 is the enable array.
ScriptRefusal DecodeLeaderCalc(ScriptLine& d, ScriptDecode& out) {
    // Only the count is tested by this check; the register and 1..100 rules of CheckSetupAndCount
    // would refuse enable arrays that this box may use.
    return DecodeCounted(d, out,
                         [](const std::vector<ScriptOperand>& ops) { return CheckStageCount(ops[3]); });
}

// ============================== the report boxes ==============================

// Each a text record or a box of bands with its operands on the left and its
// result on the right.

// --- AHU_STAGE ---

const Texts6 kAhuStageTitle = {
    "|                                         CONTROL ETAPA UMA/UP (HVAC)                                   "
    "  |\n",
    "|                                             AHU / RTU STAGE (HVAC)                                    "
    "  |\n",
    "|                                           \xC9TAPE UTA / UST (CVC)                                    "
    "     |\n",
    "|                                          L\xFC"
    "ftungsger\xE4tstufe (HVAC)                                      |\n",
    "|                                            UTA / UST FASE (HVAC)                                      "
    "  |\n",
    "|                                           ETTAPE LBK / DEH (HVAC)                                     "
    "  |\n",
};
constexpr const char* kAhuRunRung = "+--------] [-------->>> RUN          OUTP. "
                                    ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kAhuOnRow = "|    0123456789      | (ON)   VP >= SP+DIF/2|                             "
                                  "               0123456789       |\n";
constexpr const char* kAhuOffRow = "|                    | (OFF)  VP <= SP-DIF/2|                            "
                                   "                                 |\n";
constexpr const char* kAhuHeatingNote = "|                    | (inver. para calef.) |                       "
                                        "                                      |\n";
constexpr const char* kAhuSharedNote = "|                    |  (** shared by       |                        "
                                       "                                     |\n";
constexpr const char* kAhuAllStagesNote = "|                    |     all stages)      |                     "
                                          "                                        |\n";

// The parameter bands: the register of OP3 each names (1..6), the name inside
// the box and the rows around it that carry the shared-timer note.
struct AhuBand {
    const char* top;
    const char* name;
    const char* bottom;
};
// The order is the register order: the first band is labelled with register p6 + 1 and the sixth
// with p6 + 6, so moving an entry would put a name beside the wrong register. The fourth and fifth
// bands must also stay neighbours, as the shared-timer note runs from the foot of one to the head
// of the next.
constexpr AhuBand kAhuParameterBands[] = {
    {kBoxWallLine, "SP", kBoxWallLine},
    {kBoxWallLine, "DIF (/2)", kBoxWallLine},
    {kBoxWallLine, "TM MIN. OFF", kBoxWallLine},
    {kBoxWallLine, "TM MIN. ON", kAhuSharedNote},
    {kAhuAllStagesNote, "TM INTERSTAGES **", kBoxWallLine},
    {kBoxWallLine, "Heat=0/Cool=1", kBoxBlankLine},
};

// --- PROP_CONTROL ---

const Texts6 kPropControlTitle = {
    "|                                         CONTROL PROPORCIONAL                                          "
    "  |\n",
    "|                                         PROPORTIONAL CONTROL                                          "
    "  |\n",
    "|                                      COMMANDE PROPORTIONNNELLE                                        "
    "  |\n",
    "|                                         PROPORTIONALSTEURUNG                                          "
    "  |\n",
    "|                                       CONTROLLO PROPORZIONALE                                         "
    "  |\n",
    "|                                       PROPORTIONELE BEDIENEING                                        "
    "  |\n",
};
constexpr const char* kPropFormulaRow = "|                    | R = (VP-SP)/BP*100   |                       "
                                        "                                      |\n";
// The inputs after VP: the name inside the box, operand 2 (SP, BP) or 3
// (MIN, MAX, INT), and the point of that operand, from 1.
struct PropInput {
    const char* name;
    bool third;
    int offset;
};
// Listed in drawing order, and the last entry closes the box. Offsets are one-based because they
// are added to zero-based p4 or p6 to give the number shown: p6 = 20 puts INT at 23.
constexpr PropInput kPropInputs[] = {
    {"SP", false, 1}, {"BP", false, 2}, {"MIN", true, 1}, {"MAX", true, 2}, {"INT", true, 3},
};

void WriteAhuStageEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    // The plain text form is complete in itself and returns here; everything below draws the
    // ladder box.
    if (!entry.ladder) {
        const std::string processVariable = OperandText(b.p7, b.p8, language);
        report.Text(
            Format("TYPE=%d [ ETAPA DE CONTROL UMA/UP ]\nVARIABLE PROCESO:[ %s ] \nOP1:[ %s ]\tRUN +\n"
                   "OP2:[ %s ] \t\tSALIDA+\nOP3:[ %s..%02d ] \tPARAMETROS 5x +\nOP4:[ %s ] \t\tVARIABLE "
                   "DE PROCESO",
                   b.type, processVariable.c_str(), OperandText(b.p1, b.p2, language).c_str(),
                   OperandText(b.p3, b.p4, language).c_str(), OperandText(b.p5, b.p6, language).c_str(),
                   b.p6 + 5, processVariable.c_str()));
        return;
    }
    report.Text(Tr6(kAhuStageTitle, language));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    // Each band keeps to one order: compose the five rows, put the operand names into their cells,
    // write the rows out. g_rungRows is shared, so a band has to be written before the next one is
    // composed over it.
    g_rungRows.ComposeAll({kBoxCellHeadLine, kAhuRunRung, kBoxTwoLabelLine, kAhuOnRow, kAhuOffRow});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // The heating note takes the first row of this band because it continues the ON and OFF
    // conditions that end the band above.
    g_rungRows.Compose(0, kAhuHeatingNote);
    g_rungRows.Composef(1, kBoxInputRung, "VP");
    g_rungRows.Compose(2, kBoxLeftLabelLine);
    g_rungRows.Compose(3, kBoxLeftLabelLine);
    g_rungRows.Compose(4, kBoxWallLine);
    FormatOperandName(kBoxLeftCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    int parameter = 0;
    for (const AhuBand& band : kAhuParameterBands) {
        // Counts from 1, which makes p6 + parameter the one-based register number: with p6 = 10
        // the set point is 11 and the heat/cool choice 16. The sixth band gets the foot lines that
        // close the box.
        const bool last = ++parameter == static_cast<int>(std::size(kAhuParameterBands));
        g_rungRows.Compose(0, band.top);
        g_rungRows.Composef(1, kBoxInputRung, band.name);
        g_rungRows.Compose(2, last ? kBoxLabelFootLine : kBoxLeftLabelLine);
        g_rungRows.Compose(3, last ? kBoxLabelBelowLine : kBoxLeftLabelLine);
        g_rungRows.Compose(4, band.bottom);
        FormatOperandName(kBoxLeftCell, b.p5, b.p6 + parameter, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

void WritePropControlEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        float value = 0;
        const char* resultKind = nullptr;
        // The entry's own readers fetch the value, each for its kind of output, and a failed read
        // prints as 0. Any other kind in OP4 ends the entry with the error line alone.
        if (b.p7 == kObjAO) {
            resultKind = "AO";
            value = ValueOrZero(entry.readPoint, kObjAO, b.p8);
        } else if (b.p7 == kObjResFlt) {
            resultKind = "RES_FLT";
            value = ValueOrZero(entry.readResultRegister, b.p8);
        } else {
            report.Text(Format("TYPE=%d [ CONTROL_PROPORCIONAL ], error en OP4:", b.type));
            return;
        }
        // Both helpers take the stored zero-based index. OperandLabel is given one-based numbers,
        // hence the + 1 inside the second: index 4 asks for the label of number 5.
        const auto text = [&](int kind, int index) { return OperandText(kind, index, language); };
        const auto label = [](int kind, int index) { return OperandLabel(kind, index + 1); };
        report.Text(Format("TYPE=%d [ CONTROL_PROPORCIONAL ]\nResultado [ %s-%d ] = %1.3f (%s) \n"
                           "OP1: VP=[ %s ] (%s) \nOP2: SP=[ %s ] (%s) \n     BP=[ %s ] (%s) \n"
                           "OP3: MIN=[ %s ]  (%s) \n     MAX=[ %s ]  (%s) \n     INT=[ %s ]  (%s) \n"
                           "OP4: cont.Prop=[ %s ]  (%s)",
                           b.type, resultKind, b.p8 + 1, static_cast<double>(value),
                           label(b.p7, b.p8).c_str(), text(b.p1, b.p2).c_str(), label(b.p1, b.p2).c_str(),
                           text(b.p3, b.p4).c_str(), label(b.p3, b.p4).c_str(), text(b.p3, b.p4 + 1).c_str(),
                           label(b.p3, b.p4 + 1).c_str(), text(b.p5, b.p6).c_str(), label(b.p5, b.p6).c_str(),
                           text(b.p5, b.p6 + 1).c_str(), label(b.p5, b.p6 + 1).c_str(),
                           text(b.p5, b.p6 + 2).c_str(), label(b.p5, b.p6 + 2).c_str(),
                           text(b.p7, b.p8).c_str(), label(b.p7, b.p8).c_str()));
        return;
    }
    report.Text(Tr6(kPropControlTitle, language));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    // The second row is left empty here because it needs the input's name formatted in, which the
    // Composef call after it does. This first band carries both VP on the left and the output on
    // the right.
    g_rungRows.ComposeAll({kBoxCellHeadLine, "", kBoxTwoLabelLine, kBoxTwoLabelLine, kPropFormulaRow});
    g_rungRows.Composef(1, kBoxResultInputRung, "VP");
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    for (const PropInput& input : kPropInputs) {
        // The last entry is recognised by its address, so the loop variable must stay a reference;
        // a copy would never match and the box would not be closed.
        const bool last = &input == &std::end(kPropInputs)[-1];
        g_rungRows.Compose(0, kBoxWallLine);
        g_rungRows.Composef(1, kBoxInputRung, input.name);
        g_rungRows.Compose(2, last ? kBoxLabelFootLine : kBoxLeftLabelLine);
        g_rungRows.Compose(3, last ? kBoxLabelBelowLine : kBoxLeftLabelLine);
        g_rungRows.Compose(4, last ? kBoxBlankLine : kBoxWallLine);
        // SP and BP are numbered from p4 and the three limits from p6, as in
        // PropControlReferences.
        if (input.third)
            FormatOperandName(kBoxLeftCell, b.p5, b.p6 + input.offset, kCellKeep);
        else
            FormatOperandName(kBoxLeftCell, b.p3, b.p4 + input.offset, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

// ============================== the commands ==============================

template <int Type> bool OwnType(const LogicBlock& b) {
    return b.type == Type;
}

const EditorCommand kAhuStageCommand{
    {IDC_LOGIC_AHU_STAGE, IDC_LOGIC_SHORT_AHU}, IDD_AHU_STAGE, OwnType<kTypeAhuStage>, kTypeAhuStage};
const EditorCommand kProportionalCommand{{}, IDD_PROPORTIONAL, OwnType<kTypePropControl>, kTypePropControl};
const EditorCommand kPidCommand{{}, IDD_PID, OwnType<kTypePid>, kTypePid};
// The order of the choices is tied to modifyChoice in the rows below, which counts from 1: 1 is
// the proportional control and 2 the PID.
const EditorCommand kProportionalChooserCommand{.buttons = {IDC_LOGIC_PROPORTIONAL, IDC_LOGIC_SHORT_PROP},
                                                .dialog = IDD_PROPORTIONAL_CHOOSER,
                                                .choices = {&kProportionalCommand, &kPidCommand},
                                                .gated = 0b10};
const EditorCommand kPropStagerCommand{{}, IDD_PROP_STAGER, OwnType<kTypePropStager>, kTypePropStager};
const EditorCommand kLeaderCalcCommand{{}, IDD_LEADER_CALC, OwnType<kTypeLeaderCalc>, kTypeLeaderCalc};
const EditorCommand kStaggeredStartCommand{
    {}, IDD_STAGGERED_START, OwnType<kTypeStaggeredStart>, kTypeStaggeredStart};

} // namespace

// Defined outside the unnamed namespace, unlike the other commands here. Its choices are numbered
// from 1 in the rows' modifyChoice: 2 the proportional stager, 3 the leader calculator, 4 the
// staggered start. Reordering them means changing those rows.
const EditorCommand kStagerChooserCommand{
    .buttons = {IDC_LOGIC_STAGER, IDC_LOGIC_SHORT_ALTER},
    .dialog = IDD_STAGER_CHOOSER,
    .choices = {&kAlterParallCommand, &kPropStagerCommand, &kLeaderCalcCommand, &kStaggeredStartCommand},
    .gated = 0b1110};

namespace {

// ============================== the rows ==============================

constexpr std::string_view kWithout =
    "panelRead: the live read brings what the panel shows; reportReads: the entry reads the set-up "
    "registers itself";

// modifyChoice 1 picks the proportional control in the chooser it shares with the PID. The row
// holds pointers to the search places and the command, so these must live as long as it does; all
// are namespace constants.
const InstructionBehaviour kPropControl{
    .describe = DescribePropControl,
    .liveRead = ReadPropControl,
    .symbol = IDB_PLC_PROP_CONTROL,
    .scene = PaintPropControl,
    .reportEntry = WritePropControlEntry,
    .references = PropControlReferences,
    .resultPlaces = &kPropControlResults,
    .operandPlaces = &kPropControlOperands,
    .modifyCommand = &kProportionalChooserCommand,
    .modifyChoice = 1,
    .decode = DecodePropControl,
    .without = kWithout,
};

// The AHU stage has a command with its own dialog and no chooser, so modifyChoice isn't set.
const InstructionBehaviour kAhuStage{
    .describe = DescribeAhuStage,
    .liveRead = ReadAhuStage,
    .symbol = IDB_PLC_AHU_STAGE,
    .scene = PaintAhuStage,
    .reportEntry = WriteAhuStageEntry,
    .references = AhuStageReferences,
    .resultPlaces = &kSecondOperandResults,
    .operandPlaces = &kAhuStageOperands,
    .modifyCommand = &kAhuStageCommand,
    .decode = DecodeAhuStage,
    .without = kWithout,
};

// Choice 2 of the same chooser as the proportional control. The set-up registers go through
// DecodeSetupBlock, which also checks the count.
const InstructionBehaviour kPid{
    .describe = DescribePid,
    .liveRead = ReadPid,
    .symbol = IDB_PLC_PID,
    .scene = PaintPid,
    .reportEntry = WritePidEntry,
    .references = PidReferences,
    .resultPlaces = &kPidResults,
    .operandPlaces = &kPidOperands,
    .modifyCommand = &kProportionalChooserCommand,
    .modifyChoice = 2,
    .decode = DecodeSetupBlock,
    .without = kWithout,
};

const InstructionBehaviour kPropStager{
    .describe = DescribePropStager,
    .liveRead = ReadPropStager,
    .symbol = IDB_PLC_PROP_STAGER,
    .scene = PaintPropStager,
    .reportEntry = WritePropStagerEntry,
    .references = PropStagerReferences,
    .resultPlaces = &kStagerResults,
    .operandPlaces = &kStagerOperands,
    .modifyCommand = &kStagerChooserCommand,
    .modifyChoice = 2,
    .decode = DecodeSetupBlock,
    .without = kWithout,
};

// Shares its result place with the AHU stage, since both write only OP2, but has its own decoder
// because OP3 is an array of enable flags.
const InstructionBehaviour kLeaderCalc{
    .describe = DescribeLeaderCalc,
    .liveRead = ReadLeaderCalc,
    .symbol = IDB_PLC_LEADER_CALC,
    .scene = PaintLeaderCalc,
    .reportEntry = WriteLeaderEntry,
    .references = LeaderCalcReferences,
    .resultPlaces = &kSecondOperandResults,
    .operandPlaces = &kLeaderOperands,
    .modifyCommand = &kStagerChooserCommand,
    .modifyChoice = 3,
    .decode = DecodeLeaderCalc,
    .without = kWithout,
};

const InstructionBehaviour kStaggeredStart{
    .describe = DescribeStaggeredStart,
    .liveRead = ReadStaggeredStart,
    .symbol = IDB_PLC_STAGGERED_START,
    .scene = PaintStaggeredStart,
    .reportEntry = WriteStaggeredStartEntry,
    .references = StaggeredStartReferences,
    .resultPlaces = &kStaggeredResults,
    .operandPlaces = &kStaggeredOperands,
    .modifyCommand = &kStagerChooserCommand,
    .modifyChoice = 4,
    .decode = DecodeSetupBlock,
    .without = kWithout,
};

} // namespace

// Returns a reference to one of the constant rows above, so the caller may keep it. A type of
// another family goes to NotOfFamily, after which no row is returned; a new control box therefore
// needs its case here as well as its row.
const InstructionBehaviour& ControlInstructions(int type) {
    switch (type) {
    case kTypePropControl:
        return kPropControl;
    case kTypeAhuStage:
        return kAhuStage;
    case kTypePid:
        return kPid;
    case kTypePropStager:
        return kPropStager;
    case kTypeLeaderCalc:
        return kLeaderCalc;
    case kTypeStaggeredStart:
        return kStaggeredStart;
    default:
        NotOfFamily("ControlInstructions", type);
    }
}
