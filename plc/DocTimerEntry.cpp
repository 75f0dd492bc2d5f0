// The documentation entry of a TIMER: its mode by p1 (disabled, seconds,
// tenths, oscillator, frequency converter, anything else invalid), the live
// count and control bit the walk read, the constant in ADI p2 + 1; the pulse
// modes add their input and pulse output.

#include <string>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxLines.h"
#include "plc/DocControlEntries.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

// clang-format off
constexpr const char* kLoadRung =
    "+--------] [-------->>> !RUN/LOAD       TM >>>---------------------------------------------( T )----------+\n";
// Used by the oscillator and converter modes; the disabled, seconds, tenths and invalid modes take
// kLoadRung.
constexpr const char* kRunRung =
    "+--------] [-------->>> RUN/!STOP       TM >>>---------------------------------------------( T )----------+\n";

// The constant closing the box: modes 0, 1, 2 and the invalid one.
constexpr const char* kConstantRung =
    "+--------] [-------->>> K                   |                                                             |\n";

// The pulse modes: the constant unused, then the input and the pulse output
// (the pulse output's label beside the box's foot).
constexpr const char* kUnusedConstantRung =
    "+--------] [-------->>> K (Not used)        |                                                             |\n";
// The rung of the third band, drawn only in the pulse modes: the input on the left contact, the
// pulse output on the right coil.
constexpr const char* kPulseRung =
    "+--------] [-------->>> CONV         PULS. >>>---------------------------------------------( ~ )----------+\n";
// Holds a label place on both sides, so the box can close on the left while the coil's label still
// gets its first line on the right.
constexpr const char* kPulseFootLine =
    "|    0123456789      +----------------------+                                            0123456789       |\n";

const Texts6 kDisabledTitle = {
    "|                                           TIMER DESHABILITADO                                           |\n",
    "|                                           TIMER DISABLED                                                |\n",
    W("|                                           TIMER DÉSACTIVÉE                                              |\n"),
    "|                                           TIMER BEHINDERT                                               |\n",
    "|                                           TIMER DISABILITATO                                            |\n",
    "|                                           TIMER INVALIDE    O                                           |\n",
};

// One fixed description per mode, shared by the text record and the ladder box.
struct TimerMode {
    const char* title; // the same in every language (mode 0: kDisabledTitle)
    // Becomes the last row of the first band, under the labels of the control bit and the timer.
    const char* boxLine;
    // Has two meanings. In the plain modes it is a word put into the %s of kConstantTail; in the
    // pulse modes it is itself a format with four %s. WriteRecord tells them apart with
    // IsPulseMode, so that test and these texts must change together.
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
// The escaped question mark prints as a normal one and keeps the literal clear of trigraph
// sequences.
constexpr TimerMode kInvalidMode = {
    "|                                           TIMER ERROR ??\?                                               |\n",
    "|                    |   TM = ??\?           |                                                             |\n",
    "DESCONOCIDO"};
// The four %s take, in this order, the input's text and label and the pulse output's text and
// label. The converter's text below expects the same order.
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

// The values are those stored in p1, numbered from 0 by position, so inserting or reordering a
// name would change which blocks map to which mode.
enum TimerModeByte : int { kModeDisabled, kModeSeconds, kModeTenths, kModeOscillator, kModeConverter };

// Returns a reference to one of the constants above, not a copy, because WriteLadder recognises
// the invalid mode by its address. A negative p1 or one above 4 ends in the default.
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

// Guards the use of p3 to p6: both forms read those operands only when this is true.
bool IsPulseMode(int p1) {
    return p1 == kModeOscillator || p1 == kModeConverter;
}

// The two lines every mode's record begins with; the labels are taken by the caller.
std::string TimerHead(const DocEntryContext& e, const std::string& timerLabel, const std::string& bitLabel) {
    const LogicBlock& b = e.block;
    // The timer's stored index p9 yields both numbers. With p9 = 3 the head shows TM_ST-04 and the
    // control bit 4 + kTimerControlBase. The count goes through TruncateToInt because %d needs an
    // integer.
    return Format(kTimerHead, b.type, b.p9 + 1, TruncateToInt(e.liveValue), timerLabel.c_str(),
                  b.p9 + 1 + kTimerControlBase, e.timerControlBit, bitLabel.c_str());
}

// Joins the common head with a tail that depends on the mode: input and pulse output for the pulse
// modes, the ADI constant and the mode's name for the rest.
void WriteRecord(DocEntryContext& e, const TimerMode& mode) {
    const LogicBlock& b = e.block;
    // Counted from 1 like the labels, so it must match the number TimerHead prints and the one
    // WriteLadder puts in the left cell.
    const int bitNumber = b.p9 + 1 + kTimerControlBase;
    if (IsPulseMode(b.p1)) {
        const std::string pulseLabel = OperandLabel(b.p5, b.p6 + 1);
        const std::string inputLabel = OperandLabel(b.p3, b.p4 + 1);
        const std::string bitLabel = OperandLabel(kObjResBit, bitNumber);
        const std::string timerLabel = OperandLabel(kObjTimer, b.p9 + 1);
        // Here plainName serves as the format itself. A plain mode in this branch would print its
        // bare name and drop the operands.
        e.report.Text(TimerHead(e, timerLabel, bitLabel) +
                      Format(mode.plainName, OperandText(b.p3, b.p4, e.language).c_str(), inputLabel.c_str(),
                             OperandText(b.p5, b.p6, e.language).c_str(), pulseLabel.c_str()));
        return;
    }
    const std::string constantLabel = OperandLabel(kObjADI, b.p2 + 1);
    const std::string bitLabel = OperandLabel(kObjResBit, bitNumber);
    const std::string timerLabel = OperandLabel(kObjTimer, b.p9 + 1);
    // With p2 = 6 the record names ADI-07, the same number the label was looked up with.
    e.report.Text(TimerHead(e, timerLabel, bitLabel) +
                  Format(kConstantTail, b.p2 + 1, constantLabel.c_str(), mode.plainName));
}

// Draws two bands, or three in the pulse modes, through the shared g_rungRows; each has to be
// written to the report before the next one replaces it. The live count and control bit appear
// only in the text record.
void WriteLadder(DocEntryContext& e, const TimerMode& mode) {
    const LogicBlock& b = e.block;
    const bool pulse = IsPulseMode(b.p1);
    // Only the disabled mode has a null title, as its wording differs by language.
    e.report.Text(mode.title ? mode.title : Tr6(kDisabledTitle, e.language).c_str());
    e.report.Text(LadderBlankRow());
    // An address comparison, valid because ModeOf hands out the constant itself.
    if (&mode == &kInvalidMode) e.report.Text(LadderBlankRow());

    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, pulse ? kRunRung : kLoadRung, kBoxTwoLabelLine, kBoxTwoLabelLine, mode.boxLine});
    FormatOperandName(kBoxLeftCell, kObjResBit, b.p9 + 1 + kTimerControlBase, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjTimer, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);

    // In the pulse modes the constant's band keeps the walls open, since the band for the pulses
    // still follows and closes the box. Otherwise the foot is drawn here.
    if (pulse)
        g_rungRows.ComposeAll(
            {kBoxLeftHeadLine, kUnusedConstantRung, kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
    else
        g_rungRows.ComposeAll(
            {kBoxLeftHeadLine, kConstantRung, kBoxLabelFootLine, kBoxLabelBelowLine, kBoxBlankLine});
    // The ADI register is named in the pulse modes as well, although their rung marks the constant
    // as not used.
    FormatOperandName(kBoxLeftCell, kObjADI, b.p2 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);

    if (pulse) {
        g_rungRows.ComposeAll(
            {kBoxTwoCellLine, kPulseRung, kPulseFootLine, kEndCellsLabelLine, kBoxBlankLine});
        // Unlike the cells above, whose kinds are fixed, both kinds here come from the block:
        // p3/p4 for the input and p5/p6 for the pulse output.
        FormatOperandName(kBoxLeftCell, b.p3, b.p4 + 1, kCellKeep);
        FormatOperandName(kBoxRightCell, b.p5, b.p6 + 1, kCellKeep);
        g_rungRows.WriteTo(e.report);
    }
    e.report.Text(LadderBlankRow());
}

} // namespace

// The mode is looked up once and handed to either form, so record and box agree on it. An unknown
// p1 still gets an entry, the one marked as an error.
void WriteTimerEntry(DocEntryContext& e) {
    const TimerMode& mode = ModeOf(e.block.p1);
    if (e.ladder)
        WriteLadder(e, mode);
    else
        WriteRecord(e, mode);
}
