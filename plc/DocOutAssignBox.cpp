// The report entry of OUT_ASSIGN blocks: an assignment of the gateway's own PLC
// also copies the transfers the database check flags into its patch report.

#include "plc/DocOutAssignBox.h"

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxBands.h"
#include "plc/DocBoxLines.h"
#include "plc/ProgramWalk.h"
#include "plc/ReportCells.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

// --- OUT_ASSIGN ---

const Texts6 kDualAssignTitle = {
    "|                                         ASIGNAR SALIDA DUAL                                           "
    "  |\n",
    "|                                         ASSIGN OUTPUTS (DUAL)                                         "
    "  |\n",
    "|                                      ASSIGNER DES SORTIES (DOUBLE)                                    "
    "  |\n",
    "|                                       AUSG\xC4NGE ZUWEISEN (DOPPEL)                                   "
    "     |\n",
    "|                                     ASSEGNARE LE USCHITE (DOPPIO)                                     "
    "  |\n",
    "|                                      UITGANGEN TOEWIJZEN (DUBBELE)                                    "
    "  |\n",
};
// The rows go Spanish, English, French, German, Italian, Dutch, and Tr6 picks one by the entry's
// language. The escape \xC4 is a single byte, so the umlaut takes one column of the row.
const Texts6 kAssignTitle = {
    "|                                            ASIGNAR SALIDA                                             "
    "  |\n",
    "|                                            ASSIGN OUTPUTS                                             "
    "  |\n",
    "|                                         ASSIGNER DES SORTIES                                          "
    "  |\n",
    "|                                          AUSG\xC4NGE ZUWEISEN                                         "
    "     |\n",
    "|                                         ASSEGNARE LE USCHITE                                          "
    "  |\n",
    "|                                         UITGANGEN TOEWIJZEN                                           "
    "  |\n",
};
constexpr const char* kGatewayTransferRow = "|                                            GTW7 TRANSFER      "
                                            "                                          |\n";
// Stands in for the head line of the second band and marks its coil "# 2", so the two transfers of
// a dual assignment can be told apart.
constexpr const char* kAssignSecondRow = "|    XXXXXX-XXX                           (       # 2        )     "
                                         "                      XXXXXX-XXX       |\n";
constexpr const char* kAssignRung =
    "+--------] [-------------------------------------------------------------------------------( R "
    ")----------+\n";

// One transfer's band in the rung rows: source on the contact, destination on the coil.
void ComposeAssignBand(const char* nameRow, int sourceKind, int sourceIndex, int destKind, int destIndex) {
    // The rows are shared, so each band replaces all five before its names go in; composing after
    // the names would wipe them.
    g_rungRows.ComposeAll({nameRow, kAssignRung, kEndCellsLabelLine, kEndCellsLabelLine, kBoxBlankLine});
    // The block stores indices from 0 and the ladder shows numbers from 1: an index of 4 is drawn
    // as 5.
    FormatOperandName(kBoxLeftCell, sourceKind, sourceIndex + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, destKind, destIndex + 1, kCellKeep);
}

} // namespace

// Writes the text record or the box heading first, then composes each transfer's band once and
// sends it to the report, the patch report or both. The ladder flag decides the first, the walk's
// patch flags the second.
void WriteOutAssignEntry(DocEntryContext& entry) {
    // The walk unpacked the operands of the gateway's own PLC (indices up to 2047).
    const LogicBlock& b = entry.view.block;
    // Operands p5 to p8 are read only when p9 carries this mark; a single assignment uses p1 to p4
    // alone.
    const bool dual = b.p9 == kDualAssignMark;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    // The entry may come without a walked block, and a walked block without a patch report; either
    // way both copy flags below end up false.
    ReportWriter* patch = entry.walked ? entry.walked->patch : nullptr;
    const bool copyFirst = patch && entry.walked->patchFirst;
    const bool copySecond = patch && dual && entry.walked->patchSecond;

    if (!entry.ladder) {
        // OperandText takes the stored index as it is, while OperandLabel just below takes the
        // number from 1. Mixing the two up would name the neighbouring point.
        const auto pair = [&](int kind, int index) {
            return Format("[ %s ]", OperandText(kind, index, language).c_str());
        };
        const auto label = [](int kind, int index) { return OperandLabel(kind, index + 1); };
        // A dual record gets two blanks before the arrow instead of one, matching the spacing of
        // the OP3 line that follows it.
        std::string text = Format("TYPE=%d  [ ASIGNAR_SALIDA ]\nOP1:%ssrc  (%s)%s-->  OP2:%sdest  (%s)",
                                  b.type, pair(b.p1, b.p2).c_str(), label(b.p1, b.p2).c_str(),
                                  dual ? "  " : " ", pair(b.p3, b.p4).c_str(), label(b.p3, b.p4).c_str());
        if (dual)
            text += Format("\nOP3:%ssrc  (%s)  -->  OP4:%sdest  (%s)  **second assignment**",
                           pair(b.p5, b.p6).c_str(), label(b.p5, b.p6).c_str(), pair(b.p7, b.p8).c_str(),
                           label(b.p7, b.p8).c_str());
        report.Text(text);
    } else {
        report.Text(Tr6(dual ? kDualAssignTitle : kAssignTitle, language));
        // The transfer row takes the place of a blank row, so the box has the same height in both
        // cases.
        report.Text(g_gtw7Standalone ? std::string_view(kGatewayTransferRow) : LadderBlankRow());
        report.Text(LadderBlankRow());
    }

    // The bands; a database check takes the flagged ones in either form, or a
    // check with the ladder box unticked would report nothing to review.
    if (entry.ladder || copyFirst) {
        // In text form with the copy flag set, the band goes to the patch report alone, as the
        // report already holds the record.
        ComposeAssignBand(kEndCellsHeadLine, b.p1, b.p2, b.p3, b.p4);
        if (entry.ladder) g_rungRows.WriteTo(report);
        if (copyFirst) g_rungRows.WriteTo(*patch);
    }
    // This band overwrites the first in the shared rows, so the first must already be written out
    // at this point.
    if (dual && (entry.ladder || copySecond)) {
        ComposeAssignBand(kAssignSecondRow, b.p5, b.p6, b.p7, b.p8);
        if (entry.ladder) g_rungRows.WriteTo(report);
        if (copySecond) g_rungRows.WriteTo(*patch);
    }
    if (entry.ladder) report.Text(LadderBlankRow());
}
