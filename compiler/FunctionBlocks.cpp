// The function-block and schedule kinds of the statement compiler. Besides its
// instruction a function block writes the initial values of the EEPROM
// registers that hold its settings (its parameter block); a schedule writes a
// schedule line and no instruction. Their constants are taken by value: none of
// them uses the float-constant pool or the scratch registers.

#include <algorithm>
#include <array>
#include <optional>

#include "compiler/Diagnostics.h"
#include "compiler/Expressions.h"
#include "compiler/InstructionLine.h"
#include "compiler/Keywords.h"
#include "compiler/Statements.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"

namespace {

// Parameter words of the function blocks.
enum ParameterWord : int {
    // The values are keyword numbers that ParseParameter compares with the token at the cursor, so
    // order matters: each group starts at its own number and counts up from there. kPidSp comes
    // out as 1014, kPsFlags as 1053 and kSsMode as 1068. An enumerator inserted in the middle of a
    // group would shift every later word of that group.
    kPid50ms = 1001,
    kPidSpIdx,
    kPidSpNr,
    kPidPv,
    kPGain,
    kIGain,
    kDGain,
    kPidMin,
    kPidMax,
    kPidRfIdx,
    kPidScale,
    kPidStages,
    kPidOffset,
    kPidSp,
    kClRunTimeH = 1021,
    kClEnables,
    kClStages,
    kMtSource = 1031,
    kMtCount,
    kPsRun = 1041,
    kPsSpIdx,
    kPsPv,
    kPsTmr,
    kPsMainS,
    kPsSubS,
    kPsAdbEn,
    kPsLeader,
    kPsRbOut,
    kPsRbHcs,
    kPsRbFbk,
    kPsRbAlm,
    kPsFlags,
    kSs1Stg = 1061,
    kSsSp,
    kSsStart,
    kSsTmr,
    kSsStages,
    kSsLeader,
    kSsAdbEn,
    kSsMode,
};

// The highest schedule number; CompileSchedule counts up first and then compares, so number 200
// still compiles and 201 is refused.
constexpr int kMaxSchedules = 200;
constexpr int kTimers = 16;
constexpr int kPointLast = 255;
// Bounds the PID settings on both sides; CompilePid casts it to int because the limits of a
// Parameter are whole numbers.
constexpr float kParameterLimit = 99999.0f;

bool IsDataRegister(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB;
}

// Both ends are included and the type must match exactly. For a byte constant the number is one
// above its value, so a range of 1 to 3 admits the values 0 to 2.
bool InRange(const DbOperand& op, int type, int lo, int hi) {
    return op.type == type && op.number >= lo && op.number <= hi;
}

bool IsConstant(const DbOperand& op) {
    return op.type == kObjKByte || op.type == kObjKFloat;
}

// Yields 0 when the operand has no constant value, so a caller that must tell a real 0 from a
// wrong operand asks IsConstant first.
float ValueOf(const DbOperand& op) {
    return ConstantValue(op).value_or(0.0f);
}

// The value of a byte constant (number - 1).
int ByteOf(const DbOperand& op) {
    // Only meaningful for a kObjKByte operand, so the type has to be tested before the result is
    // used: number 31 stands for 30, number 1 for 0.
    return op.number - 1;
}

// A parameter block: consecutive registers from `storage` with the given values.
void WriteBlock(Statement& s, const DbOperand& storage, std::initializer_list<float> values) {
    // The position in the list decides the register, so the order of `values` is the layout of the
    // block. There is no check for room here: the caller has to limit the storage number
    // beforehand, for example to 95 for six values that may end at register 100.
    int number = storage.number;
    for (float value : values)
        s.out.Puts(DataRegisterLine(storage.type, number++, value));
}

// The index of the value after a keyword at `index` and its optional "=".
int ValueAfter(const Statement& s, int index) {
    return s.ValueIndex(index + 1);
}

// --- LT_GROUP ---

} // namespace

// Takes one to eight circuits from token 3 on and always writes eight operands, filling up with
// NULL_1. A statement of 5 tokens gives two circuits and six NULL_1. Outputs among the BO points
// start at 41 while circuits end at 40, so a group can never list its own output.
int CompileLightingGroup(Statement& s) {
    const DbOperand& d = s.destination;
    if (s.tokens < 4 || s.tokens > 11) return s.Fail(kErrLightGroupSyntax);
    if (!InRange(d, kObjResBit, 1, 20) && !InRange(d, kObjBO, 41, 60)) return s.Fail(kErrLightGroupSyntax);
    std::string body = WordAndBlank(kTypeLightGroup) + s.Text(d);
    for (int i = 3; i < 11; ++i) {
        if (i >= s.tokens) {
            body += " NULL_1";
            continue;
        }
        const DbOperand circuit = s.Operand(i);
        if (!InRange(circuit, kObjBO, 1, 40)) return s.Fail(kErrLightGroupSyntax);
        body += " " + s.Text(circuit);
    }
    return s.Emit(body);
}

namespace {

// --- PROP_CTRL ---

} // namespace

// Accepts four forms, told apart by token count alone: 10 tokens with bare values, 17 with keyword
// and value, 24 with keyword, "=" and value, and 9 with only the first two parameters in the "="
// style. Each form fills `at` with the value positions, so everything after that is common to all
// of them.
int CompileProportionalControl(Statement& s) {
    // Where the process value, the storage and the five constants stand, and the
    // keywords before them in the named forms.
    static constexpr std::array<int, 7> kWords{kKwPv, kKwEeprom, kKwSp, kKwPb, kKwMin, kKwMax, kKwInteg};
    std::array<int, 7> at{};
    int named = 0; // named parameters of the form
    // With three leading tokens, the counts follow from this step: 3 + 7 * 2 = 17, 3 + 7 * 3 = 24
    // and 3 + 2 * 3 = 9.
    int step = 0;  // tokens per named parameter
    if (s.tokens == 10) {
        for (int i = 0; i < 7; ++i)
            at[static_cast<std::size_t>(i)] = 3 + i;
    } else if (s.tokens == 17 || s.tokens == 24 || s.tokens == 9) {
        named = s.tokens == 9 ? 2 : 7;
        step = s.tokens == 17 ? 2 : 3;
        for (int i = 0; i < named; ++i) {
            // The named parameters must stand in the order of kWords. With step 3 and i = 1 the
            // keyword is token 6, the "=" token 7 and the value token 8; with step 2 the keyword
            // is token 5 and the value token 6.
            const int word = 3 + i * step;
            if (s.Keyword(word) != kWords[static_cast<std::size_t>(i)]) return s.Fail(kErrPropControlSyntax);
            if (step == 3 && !s.Token(word + 1).starts_with('=')) return s.Fail(kErrPropControlSyntax);
            at[static_cast<std::size_t>(i)] = word + step - 1;
        }
    } else {
        return s.Fail(kErrPropControlSyntax);
    }
    const DbOperand pv = s.Operand(at[0]);
    const DbOperand storage = s.Operand(at[1]);
    if (pv.type == kObjNone || pv.type == kObjKFloat) return s.Fail(kErrPropControlSyntax);
    // Starts at zero because the 9-token form names no constants: its five registers are still
    // written, each with 0. In that form at[2] to at[6] are not filled and must not be read.
    std::array<float, 5> k{};
    // The storage kind depends on the form: the short one takes only RES_FLT, the others only a
    // data register (ADF, ADI or ADB), together with five constants.
    if (s.tokens == 9) {
        if (storage.type != kObjResFlt) return s.Fail(kErrPropControlSyntax);
    } else {
        if (!IsDataRegister(storage.type)) return s.Fail(kErrPropControlSyntax);
        for (std::size_t i = 0; i < k.size(); ++i) {
            const DbOperand constant = s.Operand(at[i + 2]);
            if (!IsConstant(constant)) return s.Fail(kErrPropControlSyntax);
            k[i] = ValueOf(constant);
        }
    }
    // The five registers must fit below the constant pool (ADF) or the end of their kind.
    const int limit = storage.type == kObjADF ? 77 : storage.type == kObjResFlt ? 252 : 97;
    // Five registers are written from storage.number on. The highest start in ADF is 76, which
    // fills 76 to 80 and stops right below the pool's ADF_81; for RES_FLT it is 251 (up to 255),
    // for the other kinds 96 (up to 100).
    if (storage.number >= limit) return s.Fail(kErrPropControlStorage);
    for (std::size_t i = 0; i < k.size(); ++i)
        s.out.Puts(Format("\t%s[%03d] %f\n", g_objectTypeName[storage.type].c_str(),
                          storage.number + static_cast<int>(i), static_cast<double>(k[i])));
    // The instruction names two registers of the block, its first and the one two further on. The
    // values follow kWords from SP on, so that second one holds MIN.
    return s.Emit(WordAndBlank(kTypePropControl) + s.Text(pv) + " " + s.Text(storage) + " " +
                  OperandText(s.compiler, storage.type, storage.number + 2, storage.scope) + " " +
                  s.Text(s.destination));
}

namespace {

// --- TOTALIZE ---

} // namespace

// Reads the operands from fixed token positions and lets two keywords choose the instruction: the
// one at token 6 decides which inputs are allowed, the one at token 9 which of the three bodies is
// built. Every branch tests the exact token count before its body is used.
int CompileTotalizer(Statement& s) {
    const DbOperand& d = s.destination;
    if (s.Keyword(3) != kKwPv) return s.Fail(kErrTotalizerSyntax);
    const DbOperand in = s.Operand(5);
    const int a = s.Keyword(6);
    const DbOperand p2 = s.Operand(8);
    const int mode = s.Keyword(9);
    const DbOperand p3 = s.Operand(11);
    if (mode != kKwPartialAcc && mode != kKwLastPeriod && mode != kKwSampleCount)
        return s.Fail(kErrTotalizerSyntax);
    // A PARTIAL_KW input is a RES_FLT value and comes with a second register numbered 1 to 40; any
    // other word at token 6 needs a binary input. This runs before the checks of each mode, so a
    // wrong input is reported as an input error even if the rest is wrong too.
    if (a == kKwPartialKw) {
        if (in.type != kObjResFlt || p2.number < 1 || p2.number > 40) return s.Fail(kErrTotalizerInput);
    } else if (in.type != kObjBI && in.type != kObjBO && in.type != kObjResBit) {
        return s.Fail(kErrTotalizerInput);
    }
    // Numbers 1 to 3 are the byte values 0 to 2; ByteOf writes that value as the last field of the
    // ACCUMULATOR and PERIOD bodies.
    const bool change = a == kKwOnChange && InRange(p2, kObjKByte, 1, 3);
    std::string body;
    if (mode == kKwPartialAcc) {
        if (s.tokens != 12 || !change || !InRange(d, kObjADF, 1, 100) || !InRange(p3, kObjResFlt, 1, 40))
            return s.Fail(kErrTotalizerSyntax);
        body = "ACCUMULATOR " + s.Text(p3) + " " + s.Text(in) + " NULL_1 NULL_1 " + s.Text(d) +
               Format(" 0 %d", ByteOf(p2));
    } else if (mode == kKwLastPeriod) {
        // The accepted period lengths; the search compares them with the byte's value, so a period
        // of 30 arrives as operand number 31. Another length, such as 15, is refused as a syntax
        // error.
        static constexpr std::array<int, 6> kMinutes{1, 5, 10, 20, 30, 60};
        const DbOperand minutes = s.Operand(14);
        const bool minutesOk = minutes.type == kObjKByte &&
                               std::find(kMinutes.begin(), kMinutes.end(), ByteOf(minutes)) != kMinutes.end();
        // This mode has three tokens more than the others, with MIN at 12 and the length at 14.
        // Result and second register are both RES_FLT and must differ, since the instruction names
        // them as separate operands.
        if (s.tokens != 15 || !change || s.Keyword(12) != kKwMin || !minutesOk ||
            !InRange(d, kObjResFlt, 1, 40) || !InRange(p3, kObjResFlt, 1, 40) || d.number == p3.number)
            return s.Fail(kErrTotalizerSyntax);
        body = "PERIOD " + s.Text(d) + " " + s.Text(in) + " NULL_1 " + s.Text(p3) +
               Format(" NULL_1 %d %d", ByteOf(minutes), ByteOf(p2));
    } else {
        // The sample count may not be RES_FLT_9.
        if (s.tokens != 12 || a != kKwPartialKw || p2.type != kObjResFlt || !InRange(d, kObjADF, 1, 100) ||
            !InRange(p3, kObjResFlt, 1, 40) || p3.number == 9)
            return s.Fail(kErrTotalizerSyntax);
        body =
            "ENERGY " + s.Text(p2) + " " + s.Text(in) + " NULL_1 " + s.Text(p3) + " " + s.Text(d) + " 254 1";
    }
    return s.Emit(WordAndBlank(kTypeTotalizer) + body);
}

namespace {

// --- HOUR_COUNTER ---

} // namespace

// Walks the statement with `at`, because the optional "=" and the optional PARTIAL_COUNT parameter
// move everything behind them. The order is fixed: PV, then PARTIAL_COUNT if present, then EEPROM.
int CompileHourCounter(Statement& s) {
    const DbOperand& d = s.destination;
    if (!InRange(d, kObjResFlt, 1, 30)) return s.Fail(kErrHourCounterResult);
    if (s.Keyword(3) != kKwPv) return s.Fail(kErrHourCounterSyntax);
    int at = ValueAfter(s, 3);
    const DbOperand source = s.Operand(at);
    // Tests a span of type numbers, so the accepted sources depend on the order of the kObj
    // constants: a type placed between kObjAI and kObjKByte would be admitted here as well.
    if (source.type < kObjAI || source.type > kObjKByte || source.number < 1 || source.number > kPointLast)
        return s.Fail(kErrHourCounterSyntax);
    at = at + 1;
    if (s.Keyword(at) == kKwPartialCount) {
        at = ValueAfter(s, at);
        const DbOperand partial = s.Operand(at);
        // Checked only: the instruction has no place for it.
        if (!InRange(partial, kObjResFlt, 1, 30) || partial.number == d.number)
            return s.Fail(kErrHourCounterSameRegister);
        ++at;
    }
    if (s.Keyword(at) != kKwEeprom) return s.Fail(kErrHourCounterSyntax);
    const DbOperand storage = s.Operand(ValueAfter(s, at));
    // ADF_80 is the last one allowed because the float-constant pool takes twenty registers from
    // ADF_100 down, that is 81 to 100.
    if (!InRange(storage, kObjADF, 1, 80)) return s.Fail(kErrHourCounterStorage);
    return s.Emit(WordAndBlank(kTypeHourMeter) + s.Text(d) + " " + s.Text(source) + " " + s.Text(storage) + " NULL_1 NULL_1");
}

namespace {

// --- HVAC_STAGE ---

bool StorageFits(const DbOperand& op, int adfLast, int otherLast) {
    // The limits are the last permitted start of a block. Callers with six values pass 75 and 95:
    // the block then ends at ADF_80, below the constant pool, or at register 100 of the other two
    // kinds.
    return InRange(op, kObjADF, 1, adfLast) || InRange(op, kObjADI, 1, otherLast) ||
           InRange(op, kObjADB, 1, otherLast);
}

// KEYWORD [=] operand pairs from `at` while at least two tokens remain; `take`
// handles one pair and answers kNoCompileError or the refusal.
template <class Take> int Pairs(Statement& s, int at, Take take) {
    // The pairs may come in any order, and a repeated keyword overwrites its earlier value, since
    // `take` just stores again. A refusal is reported right here through Fail, so the caller only
    // passes the nonzero result on and must not report it a second time.
    while (at + 1 < s.tokens) {
        const int word = s.Keyword(at);
        at = ValueAfter(s, at);
        const DbOperand op = s.Operand(at++);
        if (const CompileError code = take(word, op)) return s.Fail(code);
    }
    return 0;
}

// Two equal timers that are set.
bool TimersClash(std::initializer_list<int> timers) {
    // Compares each pair once. Zero means that no timer was given, so several unset timers do not
    // clash: {0, 0, 3} passes, {3, 0, 3} does not.
    for (auto a = timers.begin(); a != timers.end(); ++a)
        for (auto b = a + 1; b != timers.end(); ++b)
            if (*a && *a == *b) return true;
    return false;
}

} // namespace

// The mode keyword stands first; Pairs then collects the remaining parameters in any order into
// local variables. Only after all of them are known does it test for missing ones and clashing
// timers, write the block of six and emit the instruction. The three timers are optional, the
// other five parameters are not.
int CompileHvacStage(Statement& s) {
    CompilerState& c = s.compiler;
    const DbOperand& d = s.destination;
    if (!InRange(d, kObjBO, 1, 60) && !InRange(d, kObjResBit, 1, 230)) return s.Fail(kErrAhuStageOutput);
    const int mode = s.Keyword(3);
    if (mode != kKwCooling && mode != kKwHeating) return s.Fail(kErrAhuStageSyntax);
    // Optionals keep "not given" apart from a given zero: SP = 0 is a valid set point, while a
    // missing SP is an error.
    std::optional<DbOperand> pv, run, storage;
    std::optional<float> sp, pb;
    int minimumOn = 0, minimumOff = 0, interstage = 0;
    // Shared by the three timer parameters, which differ only in the variable and the error code.
    // Any accepted timer also sets m_warnStageTimers in the compiler state, which outlives this
    // statement.
    auto timer = [&](const DbOperand& op, int& into, CompileError code) -> CompileError {
        if (!InRange(op, kObjTimer, 1, kTimers)) return code;
        into = op.number;
        c.m_warnStageTimers = 1;
        return kNoCompileError;
    };
    const int failed = Pairs(s, 4, [&](int word, const DbOperand& op) -> CompileError {
        switch (word) {
        case kKwPv:
            if (op.type == kObjNone) return kErrAhuStageProcessVariable;
            pv = op;
            return kNoCompileError;
        case kKwSp:
            if (!IsConstant(op)) return kErrAhuStageSetPoint;
            sp = ValueOf(op);
            return kNoCompileError;
        case kKwPb:
            if (!IsConstant(op)) return kErrAhuStagePropBand;
            // A band may be negative but not close to zero: 0.5 and -0.5 are accepted, 0.4 is not.
            // Storage outside ADF is held to a stricter limit further down.
            if (ValueOf(op) > -0.5f && ValueOf(op) < 0.5f) return kErrAhuStageSetPointValues;
            pb = ValueOf(op);
            return kNoCompileError;
        case kKwEeprom:
            if (!StorageFits(op, 75, 95)) return kErrAhuStageStorage;
            storage = op;
            return kNoCompileError;
        case kKwTmrMinimumOn:
            return timer(op, minimumOn, kErrAhuStageMinimumOn);
        case kKwTmrMinimumOff:
            return timer(op, minimumOff, kErrAhuStageMinimumOff);
        case kKwTmrInterstage:
            return timer(op, interstage, kErrAhuStageInterstage);
        case kKwStageRun:
            if (op.type == kObjNone) return kErrAhuStageSyntax;
            run = op;
            return kNoCompileError;
        default:
            return kErrAhuStageSyntax;
        }
    });
    if (failed) return failed;
    if (!run || !pv || !sp || !pb || !storage) return s.Fail(kErrAhuStageMissingParameters);
    if (TimersClash({minimumOn, minimumOff, interstage})) return s.Fail(kErrAhuStageDuplicateTimers);
    // The minimum-off timer comes before the minimum-on timer, and the last register is 1 for
    // cooling and 0 for heating. An unset timer is stored as 0.
    WriteBlock(s, *storage,
               {*sp, *pb, static_cast<float>(minimumOff), static_cast<float>(minimumOn),
                static_cast<float>(interstage), mode == kKwCooling ? 1.0f : 0.0f});
    // Only ADF storage takes a negative set point or a band below 1. A band of 0.5 or -2 therefore
    // passes the test in the parameter loop but needs an ADF block.
    if (storage->type != kObjADF && (*sp < 0.0f || *pb < 1.0f)) return s.Fail(kErrAhuStageSetPoint);
    return s.Emit(WordAndBlank(kTypeAhuStage) + s.Text(*run) + " " + s.Text(d) + " " + s.Text(*storage) + " " + s.Text(*pv));
}

namespace {

// --- ALTERNATE ---

bool AnalogValue(const DbOperand& op) {
    // The answer does more than validate: an analog process value makes SP and PB mandatory in
    // CompileAlternator and sets flag 16 of the instruction.
    return InRange(op, kObjAI, 1, 40) || InRange(op, kObjAO, 1, 10) || InRange(op, kObjResFlt, 1, 40) ||
           InRange(op, kObjRemote, 1, 50) || InRange(op, kObjADF, 1, 100) || InRange(op, kObjADI, 1, 100) ||
           InRange(op, kObjADB, 1, 100);
}

// Consulted only when AnalogValue has said no; a process value that fits neither list is refused.
bool BinaryValue(const DbOperand& op) {
    return InRange(op, kObjBI, 1, 40) || InRange(op, kObjBO, 1, 60) || InRange(op, kObjResBit, 1, 255) ||
           InRange(op, kObjTimer, 1, kTimers);
}

} // namespace

// PV, the stage count and EEPROM come first in that order, the rest as pairs in any order. The
// stage count has to be known early, because the output range, the leader limit and the distance
// from feedback to external enable are all checked against it. With 4 stages and feedback starting
// at number 10, the external enable must be number 14.
int CompileAlternator(Statement& s) {
    CompilerState& c = s.compiler;
    const DbOperand& d = s.destination;
    if (s.Keyword(3) != kKwPv) return s.Fail(kErrAlternatorSyntax);
    int at = ValueAfter(s, 3);
    const DbOperand pv = s.Operand(at++);
    const bool analog = AnalogValue(pv);
    if (!analog && !BinaryValue(pv)) return s.Fail(kErrAlternatorProcessVariable);
    if (s.Keyword(at) != kKwAltStages) return s.Fail(kErrAlternatorSyntax);
    at = ValueAfter(s, at);
    const DbOperand stagesOp = s.Operand(at++);
    if (stagesOp.type != kObjKByte || ByteOf(stagesOp) < 2 || ByteOf(stagesOp) > 8)
        return s.Fail(kErrAlternatorStages);
    const int stages = ByteOf(stagesOp);
    if (!(d.type == kObjBO && d.number >= 1 && d.number + stages <= 60) &&
        !(d.type == kObjResBit && d.number >= 1 && d.number + stages <= 230))
        return s.Fail(kErrAlternatorFirstOutput);
    if (s.Keyword(at) != kKwEeprom) return s.Fail(kErrAlternatorSyntax);
    at = ValueAfter(s, at);
    const DbOperand storage = s.Operand(at++);
    if (!StorageFits(storage, 75, 95)) return s.Fail(kErrAlternatorStorage);
    std::optional<float> sp, pb;
    std::optional<DbOperand> enable, feedback;
    // These defaults go into the block when the statement doesn't set them. The timer defaults
    // also take part in the clash test: setting only the next-stage timer to 2 is refused, because
    // the alarm timer is still 2.
    int leader = 1, nextTimer = 1, alarmTimer = 2, decInc = 0, parallel = 0;
    // For switches given as a byte constant of 0 or 1; their values go straight into the flag sum
    // below, so a larger one would spill into the neighbouring bits.
    auto flag = [&](const DbOperand& op, int& into) -> CompileError {
        if (op.type != kObjKByte || ByteOf(op) > 1) return kErrAlternatorSyntax;
        into = ByteOf(op);
        return kNoCompileError;
    };
    auto timer = [&](const DbOperand& op, int& into) -> CompileError {
        if (!InRange(op, kObjTimer, 1, kTimers)) return kErrAlternatorTimers;
        into = op.number;
        c.m_warnAlternateTimers = 1;
        return kNoCompileError;
    };
    const int failed = Pairs(s, at, [&](int word, const DbOperand& op) -> CompileError {
        switch (word) {
        case kKwSp:
            if (!IsConstant(op)) return kErrAlternatorSetPoint;
            sp = ValueOf(op);
            return kNoCompileError;
        case kKwPb:
            if (!IsConstant(op) || (ValueOf(op) > -1.0f && ValueOf(op) < 1.0f)) return kErrAlternatorSetPoint;
            pb = ValueOf(op);
            return kNoCompileError;
        case kKwAltLeader:
            // The leader is a stage number counted from 1, so with 3 stages a leader of 4 is
            // refused even though 4 lies within the general limit of 8.
            if (op.type != kObjKByte || ByteOf(op) < 1 || ByteOf(op) > 8 || ByteOf(op) > stages)
                return kErrAlternatorLeader;
            leader = ByteOf(op);
            return kNoCompileError;
        case kKwAltDecInc:
            return flag(op, decInc);
        case kKwAltParallel:
            return flag(op, parallel);
        case kKwAltTmrNextStage:
            return timer(op, nextTimer);
        case kKwAltTmrAlarm:
            return timer(op, alarmTimer);
        case kKwAltExtEnable:
            if (op.type == kObjNone) return kErrAlternatorExternalEnable;
            enable = op;
            return kNoCompileError;
        case kKwAltFeedback:
            if (op.type == kObjNone) return kErrAlternatorFeedback;
            feedback = op;
            return kNoCompileError;
        default:
            return kErrAlternatorSyntax;
        }
    });
    if (failed) return failed;
    if (TimersClash({nextTimer, alarmTimer})) return s.Fail(kErrAlternatorSameTimers);
    // The external enable follows the feedback block directly.
    if (feedback && enable && feedback->number + stages != enable->number)
        return s.Fail(kErrAlternatorInputMismatch);
    // A binary process value needs neither; the fallbacks 0 and 1 below then fill the block and
    // also satisfy the limits for storage outside ADF.
    if (analog && (!sp || !pb)) return s.Fail(kErrAlternatorMissingSetPoint);
    const float setPoint = sp.value_or(0.0f);
    const float band = pb.value_or(1.0f);
    WriteBlock(s, storage,
               {static_cast<float>(stages), static_cast<float>(leader), static_cast<float>(nextTimer),
                static_cast<float>(alarmTimer), setPoint, band});
    if (storage.type != kObjADF && (setPoint < 0.0f || band < 1.0f)) return s.Fail(kErrAlternatorSetPoint);
    // One bit per property: 1 parallel, 2 decrement/increment, 4 feedback, 8 external enable, 16
    // analog. Analog with feedback and nothing else gives 4 + 16 = 20.
    const int flags = parallel + 2 * decInc + (feedback ? 4 : 0) + (enable ? 8 : 0) + (analog ? 16 : 0);
    // The instruction has one operand for both input groups. Feedback takes it when present, and
    // the enable then needs no mention because it directly follows the feedback block; flags 4 and
    // 8 tell which of the two exist.
    const std::string first = feedback ? s.Text(*feedback) : enable ? s.Text(*enable) : "NULL_1";
    if (s.Emit(WordAndBlank(kTypeAlterParall) + first + " " + s.Text(d) + " " + s.Text(storage) + " " + s.Text(pv) +
               Format(" %d", flags)))
        return 1;
    // Set only once the instruction has been written, so a refused statement leaves it untouched.
    c.m_warnAlternate = 1;
    return 0;
}

namespace {

// --- SCHEDULE ---

bool DayExists(int day, int month) {
    // Entry 0 is a filler that lets the month index the table directly; the month is tested first,
    // so the lookup stays inside the array. February has 29 days because a schedule names no year.
    static constexpr std::array<int, 13> kDays{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[static_cast<std::size_t>(month)];
}

// The time token at `index`; a bad one reports its own error and then 54.
bool Time(Statement& s, int index, int& hour, int& minute) {
    // A copy, because ParseTimeOfDay changes the string it is given and the statement's own token
    // has to stay as it is.
    std::string token = s.Token(index);
    if (ParseTimeOfDay(s.compiler, s.out, token, hour, minute)) return true;
    s.Fail(kErrScheduleSyntax);
    return false;
}

} // namespace

// Builds the line in two halves: the head with number, destination and day choice, then an ending
// that starts at token `at`. WEEK and DAY differ only in the head; the endings ON, OFF, ON with
// OFF, the period form and VALUE are shared. The line goes out through `out` directly and not
// through Emit, so it does not pass as an instruction.
int CompileSchedule(Statement& s) {
    CompilerState& c = s.compiler;
    // Counted before anything is checked, so a schedule refused later has still used up its
    // number.
    const int number = ++c.m_scheduleCount;
    if (number > kMaxSchedules) return s.Fail(kErrTooManySchedules);
    std::string head = Format("\tSCH[%03d] ", number) + s.Text(s.destination);
    int at = 0; // the ending's first token
    if (s.Keyword(3) == kKwWeek) {
        // The ending starts at token 5 and has two to five tokens, which gives 7 to 10 in all. The
        // DAY form starts its ending at token 7, hence 9 to 12.
        if (s.tokens < 7 || s.tokens > 10) return s.Fail(kErrScheduleSyntax);
        const std::string& days = s.Token(4);
        // One brace, eight flag characters and the closing brace make ten characters. The size
        // test must come first, since days[9] is read right after it.
        if (days.size() < 10 || days[0] != '{' || days[9] != '}') return s.Fail(kErrScheduleDaysFlags);
        std::string mask = "{";
        // Any character except '-' counts as a set day, so the flags may be letters or digits:
        // "{1-3--6--}" becomes "{1-1--1--}".
        for (int i = 1; i <= 8; ++i)
            mask += days[static_cast<std::size_t>(i)] == '-' ? '-' : '1';
        head += " WEEK " + mask + "}";
        at = 5;
    } else if (s.Keyword(3) == kKwDay) {
        if (s.tokens < 9 || s.tokens > 12 || s.Keyword(5) != kKwMonth) return s.Fail(kErrScheduleSyntax);
        const DbOperand day = s.Operand(4);
        const DbOperand month = s.Operand(6);
        if (day.type != kObjKByte || month.type != kObjKByte || !DayExists(ByteOf(day), ByteOf(month)))
            return s.Fail(kErrScheduleDate);
        head += Format(" DAY %d MONTH %d", ByteOf(day), ByteOf(month));
        at = 7;
    } else {
        return s.Fail(kErrScheduleSyntax);
    }
    // Each ending is recognised by its first keyword together with this count: 2 for a single ON
    // or OFF, 4 for ON with OFF, 5 for the same with PERIOD, 3 for VALUE. A combination that
    // matches none of them falls through to the syntax error at the end.
    const int rest = s.tokens - at; // tokens of the ending
    const int word = s.Keyword(at);
    int hour = 0, minute = 0;
    if ((word == kKwOn || word == kKwOff) && rest == 2) {
        if (!Time(s, at + 1, hour, minute)) return 1;
        s.out.Puts(head + Format(" %s %d %d\n", word == kKwOn ? "ON" : "OFF", hour, minute));
        return 0;
    }
    if (word == kKwOn && (rest == 4 || rest == 5) && s.Keyword(at + 2) == kKwOff) {
        const bool period = rest == 5;
        if (period && s.Keyword(at + 4) != kKwPeriod) return s.Fail(kErrScheduleSyntax);
        int offHour = 0, offMinute = 0;
        // If the first time is bad the second is not parsed, so only one of them is reported. Time
        // has already written the errors, which is why this returns 1 without calling Fail.
        if (!Time(s, at + 1, hour, minute) || !Time(s, at + 3, offHour, offMinute)) return 1;
        s.out.Puts(head + Format(" %s %d %d %d %d\n", period ? "ON_PERIOD" : "ON_OFF", hour, minute, offHour,
                                 offMinute));
        return 0;
    }
    if (word == kKwValue && rest == 3) {
        const float value = ValueOf(s.Operand(at + 1));
        if (!Time(s, at + 2, hour, minute)) return 1;
        s.out.Puts(head + Format(" VALUE %d %d %f \n", hour, minute, static_cast<double>(value)));
        return 0;
    }
    return s.Fail(kErrScheduleSyntax);
}

namespace {

// --- PID and the stagers ---

struct Parameter {
    // One row of the lists given to Parameters. For a byte constant lo and hi are operand numbers,
    // one above the values they admit: 2 to 9 means 1 to 8.
    int word;
    int kind;
    int lo;
    int hi;
};

// The parameters in order from the cursor, each into `ops`.
int Parameters(Statement& s, std::initializer_list<Parameter> list, std::vector<DbOperand>& ops) {
    // Stops at the first failure, which ParseParameter has already reported, so callers just
    // return the result. Operands are appended, so indices run on when the same vector is passed
    // again: in the stagers ops[2] comes from the second call.
    for (const Parameter& p : list) {
        DbOperand op;
        if (int failed = ParseParameter(s.compiler, op, p.word, p.kind, p.lo, p.hi, s.out)) return failed;
        ops.push_back(op);
    }
    return 0;
}

// Valid after Parameters has moved the cursor; callers use it to see whether the optional settings
// block follows the required parameters.
bool TokensLeft(const Statement& s) {
    return s.compiler.m_tokenIndex < s.tokens;
}

// Takes the operand number, not the value: Count(11) names the constant for 10, which fits a block
// of ten registers, and Count(6) fits one of five.
std::string Count(int number) {
    return Format("KBYTE_%d", number);
}

} // namespace

// Parses four required parameters, then the optional settings. Without settings the instruction
// still names the ADF block, but no initial values are written for it. With them, PID_SP_NR
// decides whether nine or ten values must follow.
int CompilePid(Statement& s) {
    if (!InRange(s.destination, kObjResFlt, 1, kPointLast)) return s.Fail(kErrPidOutput);
    // ParseParameter reads from the shared cursor, so it has to be put on the first parameter
    // before any call.
    s.compiler.m_tokenIndex = 3;
    std::vector<DbOperand> ops;
    if (int failed = Parameters(s,
                                {{kPid50ms, kObjResFlt, 1, kPointLast},
                                 {kPidSpIdx, kObjADF, 1, 90},
                                 {kPidSpNr, kObjKByte, 10, 11},
                                 {kPidPv, kAnyKind, 1, kPointLast}},
                                ops))
        return failed;
    const int registers = ops[2].number; // 10 or 11: nine or ten block values
    if (TokensLeft(s)) {
        constexpr int lo = -static_cast<int>(kParameterLimit);
        constexpr int hi = static_cast<int>(kParameterLimit);
        std::vector<DbOperand> block;
        if (int failed = Parameters(s,
                                    {{kPGain, kConstantKind, lo, hi},
                                     {kIGain, kConstantKind, lo, hi},
                                     {kDGain, kConstantKind, lo, hi},
                                     {kPidMin, kConstantKind, lo, hi},
                                     {kPidMax, kConstantKind, lo, hi},
                                     {kPidRfIdx, kObjKByte, 1, 90},
                                     {kPidScale, kConstantKind, lo, hi},
                                     {kPidStages, kConstantKind, 1, hi},
                                     {kPidOffset, kConstantKind, lo, hi}},
                                    block))
            return failed;
        // Number 10 stands for nine values, so nothing may follow them; number 11 requires the set
        // point as a tenth value. The order of the list is the register order: from ADF_20, nine
        // values fill ADF_20 to ADF_28.
        if (registers == 10 && TokensLeft(s)) return s.Fail(kErrPidParameterCount);
        if (registers == 11 && Parameters(s, {{kPidSp, kConstantKind, lo, hi}}, block)) return 1;
        int number = ops[1].number;
        for (const DbOperand& value : block)
            s.out.Puts(DataRegisterLine(kObjADF, number++, ValueOf(value)));
    }
    return s.Emit(WordAndBlank(kTypePid) + s.Text(ops[0]) + " " + s.Text(s.destination) + " " + s.Text(ops[1]) + " " +
                  Count(registers) + " " + s.Text(ops[3]));
}

// Parses in stages because later limits depend on earlier values: the storage is checked before
// the process value, and the main stage count is needed for the ranges of the enable and leader
// parameters. The settings are optional; when present they are written as ten registers, and the
// instruction is emitted either way.
int CompileProportionalStager(Statement& s) {
    if (s.destination.type != kObjResFlt) return s.Fail(kErrStagerOutput);
    s.compiler.m_tokenIndex = 3;
    std::vector<DbOperand> ops;
    if (int failed = Parameters(s, {{kPsRun, kAnyKind, 1, kPointLast}, {kPsSpIdx, kAnyKind, 1, 96}}, ops))
        return failed;
    const DbOperand storage = ops[1];
    if (!IsDataRegister(storage.type)) return s.Fail(kErrStagerSetPoints);
    // Narrows the 1 to 96 accepted by the parse: ten registers are needed, so 91 is the last
    // start, filling 91 to 100.
    if (storage.number + 9 > 100) return s.Fail(kErrParameterRange);
    if (int failed = Parameters(s, {{kPsPv, kAnyKind, 1, kPointLast}}, ops)) return failed;
    if (TokensLeft(s)) {
        std::vector<DbOperand> p;
        if (int failed = Parameters(
                s, {{kPsTmr, kObjKByte, 2, 17}, {kPsMainS, kObjKByte, 2, 9}, {kPsSubS, kObjKByte, 2, 5}}, p))
            return failed;
        const int main = ByteOf(p[1]);
        // Main enters the limits as a value while the limits are operand numbers. With 4 main
        // stages the leader number may be 2 to 5, that is leader 1 to 4, and the enable number 1
        // to 96, that is 0 to 95.
        if (int failed = Parameters(s,
                                    {{kPsAdbEn, kObjKByte, 1, 100 - main},
                                     {kPsLeader, kObjKByte, 2, main + 1},
                                     {kPsRbOut, kObjKByte, 41, 201},
                                     {kPsRbHcs, kObjKByte, 41, 201},
                                     {kPsRbFbk, kObjKByte, 41, 201},
                                     {kPsRbAlm, kObjKByte, 41, 201},
                                     {kPsFlags, kObjKByte, 1, 8}},
                                    p))
            return failed;
        // The seven operands of the second call follow the three of the first in `p`, so the flags
        // are p[9]. The accepted numbers 1 to 8 give 0 to 7, of which 4 and 5 are refused.
        const int flags = ByteOf(p[9]);
        if (flags == 4 || flags == 5) return s.Fail(kErrStagerFlag);
        int out = ByteOf(p[5]), hcs = ByteOf(p[6]), fbk = ByteOf(p[7]), alm = ByteOf(p[8]);
        // Equal bases and flags: the four bit groups one after the other.
        if (out == hcs && hcs == fbk && fbk == alm && flags != 0) {
            // n is sub stages times main stages, the size of the first group. With 4 main and 2
            // sub stages and all bases at 100, n is 8: flags 1 gives 108, 112 and 116 for the
            // other three bases; flags 2 lets fbk share 108 and puts alm at 112; flags 7 gives
            // 108, 112 and 120.
            const int n = ByteOf(p[2]) * main;
            hcs = out + n;
            fbk = flags == 2 || flags == 6 ? hcs : hcs + main;
            alm = flags == 6 || flags == 7 ? fbk + n : fbk + main;
        }
        // Tested after the bases have been spread out, since a base that was in range as written
        // can be pushed too high by the groups before it.
        if (alm >= 200) return s.Fail(kErrStagerOutputBits);
        WriteBlock(s, storage,
                   {static_cast<float>(ByteOf(p[0])), static_cast<float>(main),
                    static_cast<float>(ByteOf(p[2])), static_cast<float>(ByteOf(p[3])),
                    static_cast<float>(ByteOf(p[4])), static_cast<float>(out), static_cast<float>(hcs),
                    static_cast<float>(fbk), static_cast<float>(alm), static_cast<float>(flags)});
    }
    return s.Emit(WordAndBlank(kTypePropStager) + s.Text(ops[0]) + " " + s.Text(s.destination) + " " + s.Text(storage) +
                  " " + Count(11) + " " + s.Text(ops[2]));
}

// Serves two keywords that share all parameters; the lagger variant differs only in the last
// operand of the instruction. The stage count is passed on as operand number, 2 to 9 for 1 to 8
// stages.
int CompileLeaderCalculator(Statement& s) {
    const int type = s.destination.type;
    if (type != kObjAO && !IsDataRegister(type) && type != kObjResFlt && type != kObjRemote)
        return s.Fail(kErrLeaderOutput);
    s.compiler.m_tokenIndex = 3;
    std::vector<DbOperand> ops;
    if (int failed = Parameters(s,
                                {{kClRunTimeH, kAnyKind, 1, kPointLast},
                                 {kClEnables, kAnyKind, 1, kPointLast},
                                 {kClStages, kObjKByte, 2, 9}},
                                ops))
        return failed;
    return s.Emit(WordAndBlank(kTypeLeaderCalc) + s.Text(ops[0]) + " " + s.Text(s.destination) + " " + s.Text(ops[1]) + " " +
                  Count(ops[2].number) + (s.keyword == kKwLaggerCalculator ? " KBYT_2" : " NULL_1"));
}

// Works like CompileProportionalStager with a block of five: required parameters first, then
// optional settings whose limits depend on the stage count. A storage start of up to 96 is enough
// here, since five registers then end at 100.
int CompileStaggeredStart(Statement& s) {
    if (s.destination.type != kObjResFlt) return s.Fail(kErrStaggeredOutput);
    s.compiler.m_tokenIndex = 3;
    std::vector<DbOperand> ops;
    if (int failed = Parameters(s, {{kSs1Stg, kAnyKind, 1, kPointLast}, {kSsSp, kAnyKind, 1, 96}}, ops))
        return failed;
    const DbOperand storage = ops[1];
    if (!IsDataRegister(storage.type)) return s.Fail(kErrStaggeredSetPoints);
    if (int failed = Parameters(s, {{kSsStart, kAnyKind, 1, kPointLast}}, ops)) return failed;
    if (TokensLeft(s)) {
        std::vector<DbOperand> p;
        if (int failed = Parameters(s, {{kSsTmr, kObjKByte, 2, 17}, {kSsStages, kObjKByte, 2, 41}}, p))
            return failed;
        const int stages = ByteOf(p[1]);
        // The enable limit shrinks as the stages grow: with 10 stages the number may be 1 to 91,
        // that is 0 to 90. The leader is only held to the general 40 here and compared with the
        // stage count afterwards, which gives it an error of its own.
        if (int failed = Parameters(s,
                                    {{kSsLeader, kObjKByte, 2, 41},
                                     {kSsAdbEn, kObjKByte, 1, 101 - stages},
                                     {kSsMode, kObjKByte, 2, 4}},
                                    p))
            return failed;
        if (ByteOf(p[2]) > stages) return s.Fail(kErrStaggeredLeader);
        WriteBlock(s, storage,
                   {static_cast<float>(ByteOf(p[0])), static_cast<float>(stages),
                    static_cast<float>(ByteOf(p[2])), static_cast<float>(ByteOf(p[3])),
                    static_cast<float>(ByteOf(p[4]))});
    }
    return s.Emit(WordAndBlank(kTypeStaggeredStart) + s.Text(ops[0]) + " " + s.Text(s.destination) + " " + s.Text(storage) +
                  " " + Count(6) + " " + s.Text(ops[2]));
}

int CompileMultipleTransfer(Statement& s) {
    s.compiler.m_tokenIndex = 3;
    std::vector<DbOperand> ops;
    if (int failed = Parameters(s, {{kMtSource, kAnyKind, 1, kPointLast}, {kMtCount, kObjKByte, 2, 41}}, ops))
        return failed;
    // Kept as operand number because it is written as part of a constant's name, not as a plain
    // value: a count of 8 is read as number 9 and appears as 9 in both places of the instruction.
    const int k = ops[1].number;
    return s.Emit(WordAndBlank(kTypeMultiTransfer) + s.Text(ops[0]) + " " + s.Text(s.destination) + Format(" KBYT_%d ", k) +
                  Count(k) + " NULL_1");
}
