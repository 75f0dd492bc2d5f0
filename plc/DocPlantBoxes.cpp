// The report entries of the AHU stage and the proportional control: each a
// text record or a box of bands with its operands on the left and its result
// on the right.

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/DocPlantEntries.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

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
// The run condition enters on the left contact and the stage output leaves on the right coil, so
// this one rung carries two operands; the later bands of the box have only a left one.
constexpr const char* kAhuRunRung = "+--------] [-------->>> RUN          OUTP. "
                                    ">>>---------------------------------------------( R )----------+\n";
// This row and the next print the switching thresholds around the setpoint. With SP 22 and DIF 2
// they read as on from 23 upwards and off from 21 downwards, with neither condition met in
// between.
constexpr const char* kAhuOnRow = "|    0123456789      | (ON)   VP >= SP+DIF/2|                             "
                                  "               0123456789       |\n";
constexpr const char* kAhuOffRow = "|                    | (OFF)  VP <= SP-DIF/2|                            "
                                   "                                 |\n";
// Drawn as the top row of the VP band, which puts it directly under the on and off conditions it
// qualifies.
constexpr const char* kAhuHeatingNote = "|                    | (inver. para calef.) |                       "
                                        "                                      |\n";
// The first half of a note that runs across two bands: this row closes the TM MIN. ON band and
// kAhuAllStagesNote opens the next, so they read as one sentence only while those bands stay
// adjacent.
constexpr const char* kAhuSharedNote = "|                    |  (** shared by       |                        "
                                       "                                     |\n";
constexpr const char* kAhuAllStagesNote = "|                    |     all stages)      |                     "
                                          "                                        |\n";

// The parameter bands: the register of OP3 each names (1..6), the name inside
// the box and the rows around it that carry the shared-timer note.
struct AhuBand {
    // Becomes row 0 of the band, with the name in row 1 and bottom in row 4. Rows 2 and 3 depend
    // only on whether the band is the last.
    const char* top;
    const char* name;
    const char* bottom;
};
// Position in this table selects the register: the first entry is drawn with p6 + 1, the sixth
// with p6 + 6. Reordering or inserting an entry moves the names onto other registers.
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
// Printed for the reader and not evaluated here. With VP 24, SP 20 and BP 10 it gives (24 - 20) /
// 10 * 100 = 40.
constexpr const char* kPropFormulaRow = "|                    | R = (VP-SP)/BP*100   |                       "
                                        "                                      |\n";
// The inputs after VP: the name inside the box, operand 2 (SP, BP) or 3
// (MIN, MAX, INT), and the point of that operand, from 1.
struct PropInput {
    const char* name;
    bool third;
    int offset;
};
// The offsets already count from 1, the way the ladder numbers operands, so INT at offset 3 is p6
// + 3. The text record reaches the same register as stored index p6 + 2, to which its label helper
// adds one.
constexpr PropInput kPropInputs[] = {
    {"SP", false, 1}, {"BP", false, 2}, {"MIN", true, 1}, {"MAX", true, 2}, {"INT", true, 3},
};

} // namespace

// Either writes one text record and returns, or draws the box from top to bottom: a band for run
// and output, one for the process variable, then one for each entry of kAhuParameterBands. All
// bands pass through the shared g_rungRows, so each is written before the next is composed.
void WriteAhuStageEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        // Kept in a variable because the record shows it twice, in its second line and again as
        // OP4.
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

    g_rungRows.ComposeAll({kBoxCellHeadLine, kAhuRunRung, kBoxTwoLabelLine, kAhuOnRow, kAhuOffRow});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // All five rows are set again, so nothing of the run band is left in the shared buffer. Row by
    // row is needed here since row 1 is a format that takes the name inside the box.
    g_rungRows.Compose(0, kAhuHeatingNote);
    g_rungRows.Composef(1, kBoxInputRung, "VP");
    g_rungRows.Compose(2, kBoxLeftLabelLine);
    g_rungRows.Compose(3, kBoxLeftLabelLine);
    g_rungRows.Compose(4, kBoxWallLine);
    FormatOperandName(kBoxLeftCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    int parameter = 0;
    for (const AhuBand& band : kAhuParameterBands) {
        // The counter goes up before the comparison, so it runs from 1 to 6 in the body and the
        // last band is the one where it equals the table's size.
        const bool last = ++parameter == static_cast<int>(std::size(kAhuParameterBands));
        g_rungRows.Compose(0, band.top);
        g_rungRows.Composef(1, kBoxInputRung, band.name);
        // The last band closes the box in row 2 and puts its label below the foot; the others
        // leave the walls open for the band that follows.
        g_rungRows.Compose(2, last ? kBoxLabelFootLine : kBoxLeftLabelLine);
        g_rungRows.Compose(3, last ? kBoxLabelBelowLine : kBoxLeftLabelLine);
        g_rungRows.Compose(4, band.bottom);
        // No extra + 1 is needed, because parameter already starts at 1: with p6 = 9 the bands
        // name registers 10 to 15.
        FormatOperandName(kBoxLeftCell, b.p5, b.p6 + parameter, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

// The text form looks up the live result and prints it with three decimals; the ladder form shows
// operands and formula only, with no live value.
void WritePropControlEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        float value = 0;
        const char* resultKind = nullptr;
        // The result's kind selects both the name printed and the reader used. A kind other than
        // these two has no value to show, so the record shrinks to the error line.
        if (b.p7 == kObjAO) {
            resultKind = "AO";
            // Both readers get the stored index from 0, while the record prints p8 + 1.
            value = ValueOrZero(entry.readPoint, kObjAO, b.p8);
        } else if (b.p7 == kObjResFlt) {
            resultKind = "RES_FLT";
            value = ValueOrZero(entry.readResultRegister, b.p8);
        } else {
            report.Text(Format("TYPE=%d [ CONTROL_PROPORCIONAL ], error en OP4:", b.type));
            return;
        }
        const auto text = [&](int kind, int index) { return OperandText(kind, index, language); };
        const auto label = [](int kind, int index) { return OperandLabel(kind, index + 1); };
        // SP and BP are neighbours from p4 on, and MIN, MAX and INT from p6 on, so six operands
        // come from three pairs. With p6 = 4 the labels are asked for numbers 5, 6 and 7. The
        // result closes the record again as OP4.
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

    // Row 1 starts out empty because its text is a format; the Composef call below fills it with
    // the input name.
    g_rungRows.ComposeAll({kBoxCellHeadLine, "", kBoxTwoLabelLine, kBoxTwoLabelLine, kPropFormulaRow});
    g_rungRows.Composef(1, kBoxResultInputRung, "VP");
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    for (const PropInput& input : kPropInputs) {
        // Compares addresses, which works only because the loop binds input by reference; a copy
        // would never match, and the box would be left without its foot.
        const bool last = &input == &std::end(kPropInputs)[-1];
        g_rungRows.Compose(0, kBoxWallLine);
        g_rungRows.Composef(1, kBoxInputRung, input.name);
        g_rungRows.Compose(2, last ? kBoxLabelFootLine : kBoxLeftLabelLine);
        g_rungRows.Compose(3, last ? kBoxLabelBelowLine : kBoxLeftLabelLine);
        g_rungRows.Compose(4, last ? kBoxBlankLine : kBoxWallLine);
        // MIN, MAX and INT count from the pair p5/p6, SP and BP from p3/p4.
        if (input.third)
            FormatOperandName(kBoxLeftCell, b.p5, b.p6 + input.offset, kCellKeep);
        else
            FormatOperandName(kBoxLeftCell, b.p3, b.p4 + input.offset, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}
