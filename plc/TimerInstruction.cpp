// TIMER: the description by mode, the count and control bit's live read, the
// panel, the report entry in its five modes, the references, the search places,
// the editor command and the script decoder, in that order, then the row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "device/ScriptDecoding.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxLines.h"
#include "plc/DocEntry.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/ReportCells.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"

namespace {

using namespace places;
using namespace script;

// ============================== the description ==============================

constexpr int kTimerControlBitBase = 21; // RES_BIT-(p9 + 21) controls the timer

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

// Builds the text for the mode in p1. Modes 0 to 2 and the unknown case share one argument list,
// ending in the one-based ADI number p2 + 1. Modes 3 and 4 end in operands 2 and 3 instead, the
// input and the pulse output.
std::string Timer(const BlockText& t) {
    const int count = TruncateToInt(t.view.resultValue);
    // For p9 2, the third timer, this gives RES_BIT-23, the one-based number of the bit
    // TimerReferences records as index 22.
    const int controlBit = t.b.p9 + kTimerControlBitBase;
    switch (t.b.p1) {
    case 0:
    case 1:
    case 2:
        return Format(kTimerKTexts[t.b.p1], t.T(), t.R(), count, controlBit, t.view.timerControlBit,
                      t.b.p2 + 1);
    case 3:
        return Format(kTimerOscillatorText, t.T(), t.R(), count, controlBit, t.view.timerControlBit, t.K(2),
                      t.N(2), t.K(3), t.N(3));
    case 4:
        return Format(kTimerFrequencyText, t.T(), t.R(), count, controlBit, t.view.timerControlBit, t.K(2),
                      t.N(2), t.K(3), t.N(3));
    default:
        return Format(kTimerUnknownText, t.T(), t.R(), count, controlBit, t.view.timerControlBit, t.b.p2 + 1);
    }
}

std::optional<std::string> DescribeTimer(const BlockText& t) {
    return Timer(t);
}

// ============================== the live read ==============================

// The count in its ADI, then the control bit the description and the panel show.
BlockView ReadTimer(BlockView v) {
    const LogicBlock& b = v.block;
    StoreLiveResult(v, ReadObjectValue(kObjADI, b.p9 + kTimerCountBase).value_or(0.0f), v.liveFlags);
    const int bitNumber = b.p9 + kTimerControlBase;
    v.timerControlBit = static_cast<std::uint8_t>(ReadResBitValue(bitNumber, bitNumber).value_or(0));
    return v;
}

// ============================== the panel ==============================

void PaintTimerResult(BlockPainter& p) {
    const int result = p.b.p9 + 1;
    p.textColor = kPaintBlue;
    p.Out(300, 230, p.Label(kObjTimer, result));
    p.textColor = kPaintPurple;
    p.Out(280, 205, Format("TM_ST-%d", result));
}

void PaintTimerMark(BlockPainter& p) {
    const LogicBlock& b = p.b;
    const int timer = b.p9 + 1, bit = b.p9 + 21;
    // Four texts from two choices. With p1 below 3 the timer counts: it reloads while its control
    // bit is 1 and counts down at 0. Other modes are worded as pulse modes, which run at 1 and
    // stop at 0. Each text takes the timer number and then the bit number, so one Format call
    // serves them all.
    const char* format =
        p.view.timerControlBit
            ? (b.p1 < 3 ? "Timer-%d: RES_BIT-%d:[=1] Reload" : "Timer-%d: RES_BIT-%d:[=1] Oscil.")
            : (b.p1 < 3 ? "Timer-%d: RES_BIT-%d:[=0] cnt. dn." : "Timer-%d: RES_BIT-%d:[=0] stop");
    p.Out(180, 180, Format(format, timer, bit));
    p.Picture(p.view.timerControlBit ? IDB_PLC_CONTROL_ON : IDB_PLC_CONTROL_OFF, 300, 140, 100);
}

void PaintTimer(BlockPainter& p) {
    p.ValuePanel({.resultOperand = PaintTimerResult, .mark = PaintTimerMark});
}

// ============================== the report entry ==============================

// Its mode by p1 (disabled, seconds, tenths, oscillator, frequency converter,
// anything else invalid), the live count and control bit the walk read, the
// constant in ADI p2 + 1; the pulse modes add their input and pulse output.

// clang-format off
constexpr const char* kLoadRung =
    "+--------] [-------->>> !RUN/LOAD       TM >>>---------------------------------------------( T )----------+\n";
// The control bit has opposite senses: a counting timer loads at 1 and runs at 0, hence !RUN/LOAD
// above, while a pulse timer runs at 1 and stops at 0. PaintTimerMark words it the same way.
constexpr const char* kRunRung =
    "+--------] [-------->>> RUN/!STOP       TM >>>---------------------------------------------( T )----------+\n";

// The constant closing the box: modes 0, 1, 2 and the invalid one.
constexpr const char* kConstantRung =
    "+--------] [-------->>> K                   |                                                             |\n";

// The pulse modes: the constant unused, then the input and the pulse output
// (the pulse output's label beside the box's foot).
constexpr const char* kUnusedConstantRung =
    "+--------] [-------->>> K (Not used)        |                                                             |\n";
// The bars and box walls of a line must stand in the same columns as those of its neighbours, so a
// changed text needs its padding changed too.
constexpr const char* kPulseRung =
    "+--------] [-------->>> CONV         PULS. >>>---------------------------------------------( ~ )----------+\n";
constexpr const char* kPulseFootLine =
    "|    0123456789      +----------------------+                                            0123456789       |\n";

// The one title that is translated, so it stands apart from the mode constants, and kDisabledMode
// carries a null title in its place.
const Texts6 kDisabledTitle = {
    "|                                           TIMER DESHABILITADO                                           |\n",
    "|                                           TIMER DISABLED                                                |\n",
    W("|                                           TIMER DÉSACTIVÉE                                              |\n"),
    "|                                           TIMER BEHINDERT                                               |\n",
    "|                                           TIMER DISABILITATO                                            |\n",
    "|                                           TIMER INVALIDE    O                                           |\n",
};

// plainName plays two parts. In the constant modes it is a short name that fills the last place of
// kConstantTail; in the pulse modes it is a whole format text with four places of its own.
// WriteRecord chooses between them by IsPulseMode, so a pulse mode's text must keep its four
// places.
struct TimerMode {
    const char* title; // the same in every language (mode 0: kDisabledTitle)
    const char* boxLine;
    const char* plainName;
};

constexpr TimerMode kDisabledMode = {
    nullptr, "|                    |   TM = DISABLED      |                                                             |\n",
    "DESHABILITADO !"};
constexpr TimerMode kSecondsMode = {
    "|                                               TIMER    1 SEC.                                           |\n",
    "|                    |   TM = 1 SEC.        |                                                             |\n",
    "1 seg"};
constexpr TimerMode kTenthsMode = {
    "|                                               TIMER  1/10 SEC.                                          |\n",
    "|                    |   TM = 1/10 SEC.     |                                                             |\n",
    "1/10 seg"};
// The escaped character is a plain question mark, written so that the run of them cannot form a
// trigraph; the source line is therefore one character longer than the printed one.
constexpr TimerMode kInvalidMode = {
    "|                                           TIMER ERROR ??\?                                               |\n",
    "|                    |   TM = ??\?           |                                                             |\n",
    "DESCONOCIDO"};
constexpr TimerMode kOscillatorMode = {
    "|                                                OSC. 1/10 SEG.                                           |\n",
    "|                    |   TM = OSC 1/10 SEG. |                                                             |\n",
    "Tipo Timer:[ Oscilador ]\nK_periodo: [ %s ] (%s)\tSalida pulsos: [ %s ] (%s)"};
constexpr TimerMode kConverterMode = {
    "|                                           FREQ. CONV.   1/10 SEG.                                       |\n",
    "|                    |   TM = V/F 1/10 SEG. |                                                             |\n",
    "Tipo Timer:[ Conv. frecuencia ]\nValor entrada: [ %s ]  (%s)\tSalida pulsos: [ %s ]  (%s)"};

// clang-format on
constexpr const char* kTimerHead =
    "TYPE=%d [ TM_ST-%02d ] actual = %d (%s)\nBit de control [ RES_BIT-%2d ] = %d (%s)\n";
constexpr const char* kConstantTail =
    "Constante del timer almacenada en [ ADI-%02d ] (%s)\nTipo Timer:[ %s ]";

// The values follow from the order, 0 to 4, and are compared with the p1 byte of a block, which
// DecodeTimer writes as a bare number, so the names must not be reordered.
enum TimerModeByte : int { kModeDisabled, kModeSeconds, kModeTenths, kModeOscillator, kModeConverter };

// Returns one of the mode constants by reference, not a copy, because WriteLadder recognises the
// invalid mode by its address. A p1 outside 0 to 4 gives kInvalidMode.
const TimerMode& ModeOf(int p1) {
    switch (p1) {
    case kModeDisabled:
        return kDisabledMode;
    case kModeSeconds:
        return kSecondsMode;
    case kModeTenths:
        return kTenthsMode;
    case kModeOscillator:
        return kOscillatorMode;
    case kModeConverter:
        return kConverterMode;
    default:
        return kInvalidMode;
    }
}

// True when p3 to p6 hold an input and a pulse output. In the other modes the report leaves those
// fields alone and names the ADI in p2.
bool IsPulseMode(int p1) {
    return p1 == kModeOscillator || p1 == kModeConverter;
}

// The two lines every mode's record begins with; the labels are taken by the caller.
std::string TimerHead(const DocEntryContext& e, const std::string& timerLabel, const std::string& bitLabel) {
    const LogicBlock& b = e.view.block;
    // Numbers here are one-based: p9 2 prints TM_ST-03. The live count loses its fraction, so 12.9
    // prints as 12.
    return Format(kTimerHead, b.type, b.p9 + 1, TruncateToInt(e.view.resultValue), timerLabel.c_str(),
                  b.p9 + 1 + kTimerControlBase, e.view.timerControlBit, bitLabel.c_str());
}

void WriteRecord(DocEntryContext& e, const TimerMode& mode) {
    const LogicBlock& b = e.view.block;
    const int bitNumber = b.p9 + 1 + kTimerControlBase;
    if (IsPulseMode(b.p1)) {
        // Each label is taken in a statement of its own, which fixes the order of the lookups;
        // written as arguments of one call, their order would be left to the compiler.
        const std::string pulseLabel = OperandLabel(b.p5, b.p6 + 1);
        const std::string inputLabel = OperandLabel(b.p3, b.p4 + 1);
        const std::string bitLabel = OperandLabel(kObjResBit, bitNumber);
        const std::string timerLabel = OperandLabel(kObjTimer, b.p9 + 1);
        e.report.Text(TimerHead(e, timerLabel, bitLabel) +
                      Format(mode.plainName, OperandText(b.p3, b.p4, e.language).c_str(), inputLabel.c_str(),
                             OperandText(b.p5, b.p6, e.language).c_str(), pulseLabel.c_str()));
        return;
    }
    // Reached by modes 0 to 2 and by an invalid p1, which all name the constant as ADI p2 + 1, so
    // p2 0 is ADI-01.
    const std::string constantLabel = OperandLabel(kObjADI, b.p2 + 1);
    const std::string bitLabel = OperandLabel(kObjResBit, bitNumber);
    const std::string timerLabel = OperandLabel(kObjTimer, b.p9 + 1);
    e.report.Text(TimerHead(e, timerLabel, bitLabel) +
                  Format(kConstantTail, b.p2 + 1, constantLabel.c_str(), mode.plainName));
}

void WriteLadder(DocEntryContext& e, const TimerMode& mode) {
    const LogicBlock& b = e.view.block;
    const bool pulse = IsPulseMode(b.p1);
    // A null title means the disabled mode. The translated text is used within the same statement,
    // so even a temporary one lives until Text returns.
    e.report.Text(mode.title ? mode.title : Tr6(kDisabledTitle, e.language).c_str());
    e.report.Text(LadderBlankRow());
    // Compares addresses, which works because ModeOf returns a reference to the constant itself;
    // the invalid mode gets one blank row more.
    if (&mode == &kInvalidMode) e.report.Text(LadderBlankRow());

    // The box goes out in parts through the shared rows: ComposeAll lays down five lines,
    // FormatOperandName puts the names in their cells, and WriteTo sends them to the report. Each
    // part must be written out before the next ComposeAll reuses the rows.
    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, pulse ? kRunRung : kLoadRung, kBoxTwoLabelLine, kBoxTwoLabelLine, mode.boxLine});
    FormatOperandName(kBoxLeftCell, kObjResBit, b.p9 + 1 + kTimerControlBase, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjTimer, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);

    // A pulse timer's box stays open here, as its input and output still follow; the other modes
    // close it with the foot line.
    if (pulse)
        g_rungRows.ComposeAll(
            {kBoxLeftHeadLine, kUnusedConstantRung, kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
    else
        g_rungRows.ComposeAll(
            {kBoxLeftHeadLine, kConstantRung, kBoxLabelFootLine, kBoxLabelBelowLine, kBoxBlankLine});
    FormatOperandName(kBoxLeftCell, kObjADI, b.p2 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);

    if (pulse) {
        g_rungRows.ComposeAll(
            {kBoxTwoCellLine, kPulseRung, kPulseFootLine, kEndCellsLabelLine, kBoxBlankLine});
        FormatOperandName(kBoxLeftCell, b.p3, b.p4 + 1, kCellKeep);
        FormatOperandName(kBoxRightCell, b.p5, b.p6 + 1, kCellKeep);
        g_rungRows.WriteTo(e.report);
    }
    e.report.Text(LadderBlankRow());
}

void WriteTimerEntry(DocEntryContext& e) {
    const TimerMode& mode = ModeOf(e.view.block.p1);
    if (e.ladder)
        WriteLadder(e, mode);
    else
        WriteRecord(e, mode);
}

// Fetches for the report what ReadTimer fetches for the live view, from the same two places, but
// assigns the fields directly. An object that cannot be read counts as 0.
BlockView ReadTimerEntry(BlockView view, const WalkBlock&, bool) {
    const LogicBlock& b = view.block;
    view.resultValue = ReadObjectValue(kObjADI, b.p9 + kTimerCountBase).value_or(0.0f);
    const int bitNumber = b.p9 + kTimerControlBase;
    view.timerControlBit = ReadResBitValue(bitNumber, bitNumber).value_or(0);
    return view;
}

// ============================== references and search ==============================

void TimerReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    // References take zero-based indexes, so p9 2 records timer index 2 and RES_BIT index 22,
    // shown elsewhere as TM_ST-03 and RES_BIT-23.
    r.W(kObjTimer, b.p9);
    r.R(kObjResBit, b.p9 + 20);
    r.R(kObjADI, b.p2);
    if (b.p1 == 3 || b.p1 == 4) {
        r.R(b.p3, b.p4);
        r.W(b.p5, b.p6);
    }
}

bool P1AtMost2(const LogicBlock& b) { // modes 0..2
    return b.p1 <= 2;
}
bool P1Is3Or4(const LogicBlock& b) { // modes 3 and 4
    return b.p1 == 3 || b.p1 == 4;
}
// The offset 21 turns p9 into the control bit's one-based number: p9 2 matches RES_BIT 23. The
// same place is among the operands, so the bit is found whichever side is searched.
constexpr SearchPlaces kTimerResults{.any = {Kind(kObjResBit)}, .places = {Fixed(kObjResBit, 9, 21)}};
// p2 counts in modes 0 to 2 and p3 to p6 in modes 3 and 4, so the guards keep a pulse timer from
// matching on the ADI in p2. With p2 6 a seconds timer matches ADI 7.
constexpr SearchPlaces kTimerOperands{.any = {Kind(kObjResBit), Kind(kObjADI, P1AtMost2)},
                                      .places = {Fixed(kObjResBit, 9, 21), Fixed(kObjADI, 2, 1, P1AtMost2),
                                                 Place(3, 4, P1Is3Or4), Place(5, 6, P1Is3Or4)}};

// ============================== the editor command ==============================

bool IsTimer(const LogicBlock& b) {
    return b.type == kTypeTimer;
}
const Texts6 kTimerCaption = {W("Instrucción temporizador"), "Timer instruction",         "Instruction temporisateur",
                              "Zeitgeberanweisung",          "Istruzione temporizzatore", "Timerinstructie"};
const EditorCommand kTimerCommand{.buttons = {IDC_LOGIC_TIMER, IDC_LOGIC_SHORT_TIMER},
                                  .dialog = IDD_TIMER,
                                  .accepts = IsTimer,
                                  .type = kTypeTimer,
                                  .caption = &kTimerCaption};

// ============================== the script decoder ==============================

struct ScriptTimerMode {
    std::string_view word;
    int kind;
};
// Two spellings give mode 3. No word gives 0, the disabled mode, which lets DecodeTimer use 0 for
// a word it did not find.
constexpr std::array<ScriptTimerMode, 5> kScriptTimerModes{
    {{"SEC", 1}, {"SEC_1_10", 2}, {"OSCILATOR", 3}, {"OSCILLATOR", 3}, {"FREQUENCY", 4}}};

// A seconds timer (SEC, SEC_1_10) with its preset ADI, or a pulse timer
// (OSCILLATOR, FREQUENCY) with its period and output.
ScriptRefusal DecodeTimer(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    const std::string mode = d.Argument(0);
    int kind = 0;
    for (const ScriptTimerMode& m : kScriptTimerModes)
        if (m.word == mode) kind = m.kind;
    if (!kind) return ScriptRefusal::UnknownType;
    std::vector<ScriptOperand> ops;
    // Operands start at argument 1, after the mode word: the timer and its ADI, or the timer, the
    // input and the output.
    if (const ScriptRefusal refusal = Operands(d, 1, kind <= 2 ? 2 : 3, ops); refusal != ScriptRefusal::None)
        return refusal;
    if (!Is(ops[0], kObjTimer, 1, 16)) return ScriptRefusal::WrongKind;
    b.p1 = kind;
    b.p9 = ops[0].number - 1;
    // Timer and ADI numbers are stored one lower, so timer 3 with ADI 7 gives p9 2 and p2 6. A
    // wrong kind is refused before the number is looked at.
    if (kind <= 2) {
        if (ops[1].type != kObjADI) return ScriptRefusal::WrongKind;
        if (!NumberIn(ops[1], 1, 100)) return ScriptRefusal::WrongOperand;
        b.p2 = ops[1].number - 1;
        return ScriptRefusal::None;
    }
    const ScriptOperand& out = ops[2];
    if (!NumberIn(ops[1], 1, kLastByte)) return ScriptRefusal::WrongOperand;
    if (!Is(out, kObjResBit, 1, kLastByte) && !Is(out, kObjBO, 1, 60) && !Is(out, kObjTimer, 1, 16))
        return ScriptRefusal::WrongOperand;
    if (const ScriptRefusal refusal = Pair(b, 2, ops[1]); refusal != ScriptRefusal::None) return refusal;
    // A timer as the output is passed on with kind 0 in place of kObjTimer; the other two kinds
    // keep their own code.
    return Pair(b, 3, out, out.type == kObjTimer ? 0 : out.type);
}

// ============================== the row ==============================

const InstructionBehaviour kTimer{
    .describe = DescribeTimer,
    .liveRead = ReadTimer,
    .symbol = IDB_PLC_TIMER,
    .scene = PaintTimer,
    .reportReads = ReadTimerEntry,
    .reportEntry = WriteTimerEntry,
    .references = TimerReferences,
    .resultPlaces = &kTimerResults,
    .operandPlaces = &kTimerOperands,
    .modifyCommand = &kTimerCommand,
    .decode = DecodeTimer,
    .without = "panelRead: the live read brings the count and the control bit",
};

} // namespace

const InstructionBehaviour& TimerInstruction(int type) {
    // Another type goes to NotOfFamily, so a caller that picks the wrong family is not handed the
    // timer's row.
    if (type != kTypeTimer) NotOfFamily("TimerInstruction", type);
    return kTimer;
}
