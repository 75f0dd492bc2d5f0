// The report entries of ALTER_PARALL, HOUR_METER and SECTIO_LABEL blocks, and
// the registers behind them.

#include <algorithm>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/DocPlantEntries.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

// --- ALTER_PARALL ---

constexpr int kMinAlterStages = 2;
// The row table below has one entry fewer than this, and the rung for the last stage spells out S8
// in its text. A new maximum needs all three changed together.
constexpr int kMaxAlterStages = 8;

// p9's option bits.
constexpr int kAlterParalleling = 0x01;
// Changes only the direction shown in the record and in the options row; the order of the stages
// drawn stays the same.
constexpr int kAlterCountDown = 0x02;
// Besides its YES or NO, this bit adds one FB- input rung per stage to the ladder box.
constexpr int kAlterFeedback = 0x04;
// Likewise adds one EN- input rung per stage, below any feedback rungs.
constexpr int kAlterEnable = 0x08;
// Only selects the wording for the process variable; its operand is named in the same way for
// either kind.
constexpr int kAlterAnalog = 0x10;

// The French text is split right after \xC9 because a hexadecimal escape takes in every hex digit
// that follows, and the E of the next piece would become part of it.
const Texts6 kAlterTitle = {
    "|                                         ALTERNADO Y SIMULTANEO                                        "
    "  |\n",
    "|                                         ALTERNATE AND PARALLELING                                     "
    "  |\n",
    "|                                         ALTERNATIF ET SIMULTAN\xC9"
    "E                                        |\n",
    "|                                         WECHSEL UNG GLEICHZEITIGEN                                    "
    "  |\n",
    "|                                         ALTERNATA E SIMULTANEA                                        "
    "  |\n",
    "|                                         AFWISSELENDE ENGELIJKTIJDIGE                                  "
    "  |\n",
};
// The texts put in here are padded so that both choices of a field have equal width; otherwise the
// right wall would move with the options.
constexpr const char* kAlterOptionsRow =
    "|          TYPE[%s]  DIRECC.[%s]  FEEDBACK  [%s]  EXTER.ENA.[%s]  PROC.VAR.[%s]         |\n";

// The rows of the box: a register on the left (operand 4 in row 7), and on
// the right the stage output once the box has that many stages, which renames
// the row. Row 8 has no left cell.
struct AlterRow {
    // Row 0 of the rung, above the operand cell.
    const char* top;
    const char* name;      // fewer stages than the row's
    const char* stageName; // its stage output drawn
};
// Indexed by row - 1. The first six rows name consecutive registers starting at operand 3, so
// their order here must match the order of those registers.
constexpr AlterRow kAlterRows[kMaxAlterStages - 1] = {
    {kBoxCellHeadLine, "# STAGES", "# STAGES"},
    {kBoxTwoCellLine, "LIDER", "LIDER"},
    {kBoxLeftHeadLine, "TM-NEXT STAGE", "TM-SIG.ET"},
    {kBoxLeftHeadLine, "TM-AL", "TM-AL"},
    {kBoxLeftHeadLine, "SP", "SP"},
    {kBoxLeftHeadLine, "PB", "BP"},
    {kBoxLeftHeadLine, "PV", "VP"},
};
// clang-format off
// With the row's name and the stage.
constexpr const char* kAlterStageRung =
    "+--------] [-------->>> %-16sS%d >>>---------------------------------------------( R )----------+\n";
constexpr const char* kAlterLastStageRung =
    "|                    |                  S8 >>>---------------------------------------------( R )----------+\n";
// clang-format on
constexpr int kAlterProcessRow = 7;

// Callers pass the masked option byte itself; any nonzero result converts to true.
const char* YesNo(bool set, const char* yes, const char* no) {
    return set ? yes : no;
}

// --- HOUR_METER ---

const Texts6 kHourMeterTitle = {
    "|                                               HOROMETRO                                               "
    "  |\n",
    "|                                               HOURMETER                                               "
    "  |\n",
    "|                                          COMPTEUR D\xB4HEURES                                         "
    "     |\n",
    "|                                          BETRIEBSSTUNDENZ\xC4HLER                                     "
    "     |\n",
    "|                                               CONTAOREO                                               "
    "  |\n",
    "|                                               URENTELLER                                              "
    "  |\n",
};
constexpr const char* kHourMeterRung = "+--------] [-------->>> CNT             HR "
                                       ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kHourMeterEepromRung =
    "|                    |              EEPROM >>>---------------------------------------------( EE "
    ")---------+\n";
// Scales the fraction of an hour to seconds before it is split into minutes and seconds.
constexpr int kSecondsPerHour = 3600;

// --- SECTIO_LABEL ---

const Texts6 kSectionLabelTitle = {
    "|                                    ETIQUETA SEPARADORA DE SECCION                                     "
    "  |\n",
    "|                                    SECTION DIVIDER LABEL                                              "
    "  |\n",
    "|                                    \xC9TIQUETE DIVISEUR DE SECTION                                    "
    "     |\n",
    "|                                    ABSCHNITTEILERETIKKETE                                             "
    "  |\n",
    "|                                    ETICHETA DIVISORE DE SEZIONE                                       "
    "  |\n",
    "|                                    SECTIE DIVIDER LABEL                                               "
    "  |\n",
};
constexpr const char* kLabelFrameRow = "|                                        +====================+      "
                                       "                                     |\n";
constexpr const char* kLabelBarRow = "|                                        |                    |        "
                                     "                                   |\n";
// The name must be exactly nine characters: with the six blanks before it and the five after it,
// it fills the 20 columns between the frame's walls.
constexpr const char* kLabelNameRow =
    "+========================================+      %s     +===========================================+\n";

} // namespace

// Drops the fraction, then limits the result to 2 to 8: 3.9 gives 3, 0 gives 2 and 12 gives 8. The
// limits keep a wild register value from drawing stages the box has no rows for.
int AlterStageCount(float registerValue) {
    return std::clamp(TruncateToInt(registerValue), kMinAlterStages, kMaxAlterStages);
}

// Splits decimal hours for display. For 2.5 the whole part is 2, the fraction 0.5 becomes 1800
// seconds, and the result is 2:30:00. What is left below a whole second is dropped, not rounded.
HoursMinutesSeconds SplitHours(float hours) {
    const int whole = TruncateToInt(hours);
    const double fraction = static_cast<double>(hours) - whole;
    const int seconds = TruncateToInt(static_cast<float>(fraction * kSecondsPerHour));
    return {whole, seconds / 60, seconds % 60};
}

// The text form prints the options and four operands from the block alone. The ladder form first
// reads the stage count, then draws seven fixed rows, an eighth for the last stage, and the
// optional feedback and enable inputs. Every rung is built in the shared g_rungRows and must be
// written out before the next is composed.
void WriteAlterParallEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    const int options = b.p9;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        report.Text(Format(
            "TIPO=%d [ %s ]\nDir.altern.:[%s] \tretroal.:[%s] \thabil.ext.[%s] \tvar.proc[%s]\n"
            "OP1:%s 1a entrada *(opcionales)\nOP2:%s 1a salida\nOP3:%s Indice a puntos de ajuste\n"
            "OP4:%s Variable de proceso",
            b.type, YesNo(options & kAlterParalleling, "ALTERNADO+SIMULTANEO", "ALTERNADO"),
            YesNo(options & kAlterCountDown, "ABAJO", "ARRIBA"), YesNo(options & kAlterFeedback, "SI", "NO"),
            YesNo(options & kAlterEnable, "SI", "NO"), YesNo(options & kAlterAnalog, "ANALOGO", "BINARIO"),
            OperandTextAndLabel(b.p1, b.p2, language).c_str(),
            OperandTextAndLabel(b.p3, b.p4, language).c_str(),
            OperandTextAndLabel(b.p5, b.p6, language).c_str(),
            OperandTextAndLabel(b.p7, b.p8, language).c_str()));
        return;
    }

    // The first register of operand 3 holds the stage count. Without it the
    // box draws its fixed rows only, and no feedback or enable rows.
    const std::optional<float> read = entry.readPoint ? entry.readPoint(b.p5, b.p6) : std::nullopt;
    // Two outputs are drawn even after a failed read, since a box has at least two stages.
    const int stages = read ? AlterStageCount(*read) : kMinAlterStages;
    // Kept apart from stages so that a failed read, which still draws S1 and S2, adds no input
    // rungs for a count nobody has read.
    const int optionalRows = read ? stages : 0;

    report.Text(Tr6(kAlterTitle, language));
    report.Text(Format(
        kAlterOptionsRow, YesNo(options & kAlterParalleling, "ALT.+SIM.", "ALTERN.  "),
        YesNo(options & kAlterCountDown, "DOWN  ", "UP    "), YesNo(options & kAlterFeedback, "YES", "NO "),
        YesNo(options & kAlterEnable, "YES", "NO "), YesNo(options & kAlterAnalog, "ANALOG.", "BINAR. ")));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    // With three stages and p6 = 10, rows 1 to 6 name registers 11 to 16 on the left and row 7
    // names the process variable. Rows 1 to 3 also carry outputs S1 to S3, numbered p4 + 1 to p4 +
    // 3; rows 4 to 7 show only their input.
    for (int row = 1; row < kMaxAlterStages; ++row) {
        const AlterRow& r = kAlterRows[row - 1];
        const bool output = row <= stages;
        // The first two rows can always use the two-sided label line, because the stage count is
        // never below 2 and their outputs are therefore always drawn.
        const char* label = row <= 2 ? kBoxTwoLabelLine : kBoxLeftLabelLine;
        // Row 1 is left empty here and filled just below, once it is known whether the row carries
        // a stage output.
        g_rungRows.ComposeAll({r.top, "", label, label, kBoxWallLine});
        if (output)
            g_rungRows.Composef(1, kAlterStageRung, r.stageName, row);
        else
            g_rungRows.Composef(1, kBoxInputRung, r.name);
        // Operand 4 is a separate point, so its number does not advance with the row as those of
        // operand 3 do.
        if (row == kAlterProcessRow)
            FormatOperandName(kBoxLeftCell, b.p7, b.p8 + 1, kCellKeep);
        else
            FormatOperandName(kBoxLeftCell, b.p5, b.p6 + row, kCellKeep);
        if (output) FormatOperandName(kBoxRightCell, b.p3, b.p4 + row, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    // The eighth stage has no register on its left and so falls outside the loop. Its rung is
    // written for every count, as plain walls when there are fewer than eight stages, which keeps
    // the height of this part constant.
    const bool lastStage = stages == kMaxAlterStages;
    g_rungRows.ComposeAll({kBoxWallLine, lastStage ? kAlterLastStageRung : kBoxWallLine, kBoxWallLine,
                           kBoxWallLine, kBoxWallLine});
    if (lastStage) FormatOperandName(kBoxRightCell, b.p3, b.p4 + kMaxAlterStages, kCellKeep);
    g_rungRows.WriteTo(report);

    // One row per stage: feedback inputs from operand 1 on, enable inputs after them.
    const auto inputRows = [&](const char* prefix, int first) {
        // With p2 = 4 and three stages, FB-1 to FB-3 are numbers 5 to 7; the enable rows pass
        // first = 3 and get 8 to 10. After a failed read the loop does not run.
        for (int stage = 1; stage <= optionalRows; ++stage) {
            g_rungRows.ComposeAll({kBoxLeftHeadLine, "", kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
            g_rungRows.Composef(1, kBoxInputRung, Format("%s%d", prefix, stage).c_str());
            FormatOperandName(kBoxLeftCell, b.p1, b.p2 + first + stage, kCellKeep);
            g_rungRows.WriteTo(report);
        }
    };
    if (options & kAlterFeedback) inputRows("FB-", 0);
    // The offset is the stage count whether or not feedback is on, so the enable inputs keep their
    // numbers when the feedback bit changes.
    if (options & kAlterEnable) inputRows("EN-", optionalRows);

    // Each rung above ends in a wall line, so the bottom edge has to be drawn separately, after
    // the last optional row.
    report.Text(kBoxFootLine);
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());
}

// Makes no reads of its own: the control source and the hours arrive with the entry. Only the text
// record prints these values; the ladder box names the registers without them.
void WriteHourMeterEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    // Element 0 is the value of the control source and element 1 the hours, which the record
    // prints as the content of the result register.
    const float source = entry.liveOperandValues[0];
    const float hours = entry.liveOperandValues[1];
    if (!entry.ladder) {
        // The record shows the hours twice, as a decimal with four places and as h:mm:ss, so 2.5
        // reads 2.5000 and 2:30:00.
        const HoursMinutesSeconds run = SplitHours(hours);
        report.Text(Format(
            "TYPE=%d [ HOROMETRO ]\nRES_FLT:[ %d ] = %1.4f (%s) (%d:%02d:%02d)  Horas de operaci\xF3n\n"
            "OP1:[ %s ] = [%1.0f] (%s) Fuente de control del hor\xF3metro.\n"
            "OP2:%s ADF que lleva cuenta de horas de operaci\xF3n.",
            b.type, b.p9 + 1, static_cast<double>(hours), OperandLabel(kObjResFlt, b.p9 + 1).c_str(),
            run.hours, run.minutes, run.seconds, OperandText(b.p1, b.p2, language).c_str(),
            static_cast<double>(source), OperandLabel(b.p1, b.p2 + 1).c_str(),
            OperandTextAndLabel(b.p3, b.p4, language).c_str()));
        return;
    }
    report.Text(Tr6(kHourMeterTitle, language));
    report.Text(LadderBlankRow());

    // The first rung joins the control input, p1/p2, to the hours register that p9 indexes, and
    // leaves the box open below.
    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kHourMeterRung, kBoxTwoLabelLine, kBoxTwoLabelLine, kBoxWallLine});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjResFlt, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // The second rung has no input. It names operand 2 under the EE coil, and its lower rows close
    // the box.
    g_rungRows.ComposeAll({kBoxRightCellLine, kHourMeterEepromRung, kBoxFootRightLabelLine,
                           kBoxBelowRightLabelLine, kBoxBlankLine});
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(report);
    report.Text(LadderBlankRow());
}

void WriteSectionLabelEntry(DocEntryContext& entry) {
    // Characters below a blank are drawn as blanks in both forms: a zero byte
    // or a line end would cut or split the record. The block stays as read.
    const std::string name = SectionLabelName(entry.block);
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        // The name stands in brackets, so blanks at either end of it remain visible in the record.
        report.Text(Format("TYPE=%d [ ETIQUETA SEPARADORA ]\n[%s]\n", entry.block.type, name.c_str()));
        return;
    }
    report.Text(Tr6(kSectionLabelTitle, entry.language));
    report.Text(LadderBlankRow());
    // The frame is symmetric: an edge and two bars above the name, two bars and an edge below it.
    // The name's row also carries the divider line across the full width.
    report.Text(kLabelFrameRow);
    report.Text(kLabelBarRow);
    report.Text(kLabelBarRow);
    report.Text(Format(kLabelNameRow, name.c_str()));
    report.Text(kLabelBarRow);
    report.Text(kLabelBarRow);
    report.Text(kLabelFrameRow);
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());
}
