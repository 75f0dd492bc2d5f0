// Report entries of the instructions that work on runs of objects: the
// multiple transfer and the leader (lagger) calculator.

#include <string>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/DocLogicBoxes.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

// Title words; the rows put them after 42 (leader) or 39 (transfer) blanks.
const Texts6 kLeaderTitles = {"CALCULADOR DE LIDER", "LEADER CALCULATOR",  "CALCULATEUR DE LEADER",
                              W("Führer Rechner"),   "CALCOLATORE LEADER", "LEIDER BEREKEN"};
const Texts6 kLaggerTitles = {"CALCULADOR DE REZAGO", "LAGGER CALCULATOR",  W("CALCULATEUR DE DÉCALAGE"),
                              "Lagger Rechner",       "CALCOLATORE LAGGER", "LAGGER BEREKEN"};
const Texts6 kTransferTitles = {"TRANSFERENCIA MULTIPLE", "MULTIPLE TRANSFER",       "TRANSFERT MULTIPLE",
                                W("Mehrfachübertragung"), "TRANSFERIMENTO MULTIPLO", "MEERDERE OVERDRACHTEN"};

// A rung of an array input: its name inside the box, its first element in
// the cell (the branch vanishes when there is none) and, on row 2 inside the
// box, "%s-[%d..%d]", the numbers of all its elements in full.
void WriteArrayRung(DocEntryContext& e, const char* name, int kindByte, int indexByte, const char* row3,
                    const char* row4) {
    const int stages = e.view.block.p9 + 1;
    g_rungRows.Compose(0, kBoxLeftHeadLine);
    g_rungRows.Composef(1, kBoxInputRung, name);
    g_rungRows.Compose(2, kBoxLeftLabelLine);
    g_rungRows.Compose(3, row3);
    g_rungRows.Compose(4, row4);
    FormatOperandName(kBoxLeftCell, kindByte, indexByte + 1, kCellRemove);
    g_rungRows.Put(2, kBoxInputName,
                   Format("%s-[%d..%d]", std::string(DocKindName(kindByte, e.language)).c_str(),
                          indexByte + 1, indexByte + stages));
    g_rungRows.WriteTo(e.report);
}

} // namespace

void WriteLeaderEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    const bool lagger = b.p7 != 0; // the dialog keeps a constant there for a lagger
    if (!e.ladder) {
        const auto o = RecordOperands(b, 3, e.language);
        e.report.Text(
            Format(lagger ? "TYPE=%d [ LAGGER CALCULATOR ]\nOP1:[ %s-%02d ] (%s) First element of run time "
                            "array\nOP2:[ %s-%02d ] (%s) Current lagger\nOP3:[ %s-%02d ] (%s) First "
                            "element of enable flag array"
                          : "TYPE=%d [ LEADER CALCULATOR ]\nOP1:[ %s-%02d ] (%s) First element of run time "
                            "array\nOP2:[ %s-%02d ] (%s) Current leader\nOP3:[ %s-%02d ] (%s) First "
                            "element of enable flag array",
                   b.type, o[0].name.c_str(), o[0].number, o[0].label.c_str(), o[1].name.c_str(), o[1].number,
                   o[1].label.c_str(), o[2].name.c_str(), o[2].number, o[2].label.c_str()));
        return;
    }
    const int stages = b.p9 + 1;
    e.report.Text(
        Format("|%42s%-63s|\n", "", Tr6(lagger ? kLaggerTitles : kLeaderTitles, e.language).c_str()));
    e.report.Text(LadderBlankRow());

    // The stage count, shown as a byte constant; a count of two digits or more widens its row.
    g_rungRows.Compose(0, kBoxCellHeadLine);
    g_rungRows.Composef(1,
                        "+--------] [-------->>> (%d) #STAGES      R "
                        ">>>---------------------------------------------( R )----------+\n",
                        stages);
    g_rungRows.Compose(2, kBoxTwoLabelLine);
    g_rungRows.Compose(3, lagger ? "|    0123456789      |    LAGGER BASED ON   |                            "
                                   "                0123456789       |\n"
                                 : "|    0123456789      |    LEADER BASED ON   |                            "
                                   "                0123456789       |\n");
    g_rungRows.Compose(4, "|                    |    RUN TIME & ENABLE |                                     "
                          "                        |\n");
    FormatOperandName(kBoxLeftCell, kObjKByte, stages, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);

    WriteArrayRung(e, "Run time 1st index", b.p1, b.p2, kBoxLeftLabelLine, kBoxWallLine);
    WriteArrayRung(e, "Enable 1st index", b.p5, b.p6, kBoxLabelFootLine, kBoxBlankLine);
    e.report.Text(LadderBlankRow());
}

void WriteMultiTransferEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        const auto o = RecordOperands(b, 2, e.language);
        e.report.Text(
            Format("TYPE=%d [ MULTI_TRANSFER ]\nObjects transfered:  %d\nOP1:[ %s-%02d ] (%s) source, "
                   "OP2:[ %s-%02d ] (%s) destination",
                   b.type, b.p9 + 1, o[0].name.c_str(), o[0].number, o[0].label.c_str(), o[1].name.c_str(),
                   o[1].number, o[1].label.c_str()));
        return;
    }
    e.report.Text(Format("|%39s%-66s|\n", "", Tr6(kTransferTitles, e.language).c_str()));
    e.report.Text(LadderBlankRow());
    // One rung per object; the numbers step on a copy, the block stays as read.
    for (int k = 0; k <= b.p9; ++k) {
        ComposeRung(
            {kEndCellsHeadLine,
             "+--------] [-------------------------------------------------------------------------------( R "
             ")----------+\n",
             kEndCellsLabelLine, kEndCellsLabelLine, kBoxBlankLine},
            {{kBoxLeftCell, b.p1, b.p2 + 1 + k, kCellKeep}, {kBoxRightCell, b.p3, b.p4 + 1 + k, kCellKeep}});
        g_rungRows.WriteTo(e.report);
    }
    e.report.Text(LadderBlankRow());
}
