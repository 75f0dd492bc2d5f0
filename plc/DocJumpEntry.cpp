// The documentation entry of a JUMP: the distance, the target block and, for a
// conditional jump, its condition; the ladder form also names the section
// label standing at the target. The walk raises its reach from the same block.

#include <string>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxBands.h"
#include "plc/DocBoxLines.h"
#include "plc/DocControlEntries.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

const Texts6 kConditionalTitle = {"BRINCO CONDICIONAL", "CONDITIONAL JUMP",   "SAUT CONDITIONNEL",
                                  "BEDINGTER SPRUNG",   "SALTO CONDIZIONATO", "CONDITIONELE SPRONG"};
const Texts6 kJumpTitle = {"BRINCO", "JUMP", "SAUT", "SPRUNG", "SALTO", "SPRONG"};

// clang-format off
// With the distance and the target, each at least three digits.
const Texts6 kJumpRung = {
    "+--------] [---------------( BLOQUE = SIGUIENTE_BLOQUE + %03d )----------------[ BRINCA A BLOQUE = %03d ]---+\n",
    "+--------] [---------------( INSTR. = NEXT INSTRUCTION + %03d )----------------[ JUMPS TO INSTR. = %03d ]---+\n",
    W("+--------] [---------------( INSTR. = PROCHAINE INSTR. + %03d )----------------[ SAUTE À L'INST. = %03d "
      "]---+\n"),
    W("+--------] [---------------( ANWE.E = NÄCHSTE ANWEISUNG+ %03d )----------------[ SPRINGT AUF ANW.= %03d "
      "]---+\n"),
    "+--------] [---------------( INSTR. = ISTRUZIONE SUCCE.+ %03d )----------------[ SALTA ALL'ISTRU.= %03d ]---+\n",
    "+--------] [---------------( INSTR. = VOLGENDE INSTRUC.+ %03d )----------------[ SPRINGT NAAR IN.= %03d ]---+\n",
};
// An unconditional jump has no contact.
constexpr std::string_view kPlainWire = "+--------------------------(";

constexpr const char* kConditionHead =
    "|    XXXXXX-XXX                                                                                           |\n";
constexpr const char* kTargetLabelLine =
    "|    0123456789                                                               [           ]               |\n";
constexpr const char* kTargetOnlyLine =
    "|                                                                             [           ]               |\n";
// Column in row 2 where the nine-character label starts, between the brackets of the two target
// lines above. Moving the brackets means changing this as well.
constexpr int kTargetLabelColumn = 80;

// clang-format on
constexpr const char* kJumpRecord =
    "TYPE=%d  [ BRINCO ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]";
// Takes the same arguments in the same order as the inverted record below, so one Format call can
// serve both. The two differ only in the closing test, >= 1 or == 0.
constexpr const char* kConditionalRecord = "TYPE=%d  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A "
                                           "BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]   "
                                           "CUANDO [%s] (%s) >= 1";
constexpr const char* kInvertedRecord = "TYPE=%d  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A "
                                        "BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]   "
                                        "CUANDO [%s] (%s) == 0 **INV";

} // namespace

void WriteJumpEntry(DocEntryContext& e) {
    const LogicBlock& b = e.block;
    // Block numbers are one-based in the report, while the context's index is zero-based.
    const int blockNumber = e.index + 1;
    // The block stores the distance less one: p2 = 0 is shown as 1, and p2 = 4 as 5.
    const int distance = b.p2 + 1;
    const int target = JumpTarget(blockNumber, b);
    // Read in both forms: the traffic of a walk does not depend on its layout.
    const std::string label = e.sectionLabelAt ? e.sectionLabelAt(target - 1) : std::string(9, ' ');
    // A nonzero p1 makes the jump conditional. The inversion flag in p7 counts only then, so a
    // leftover p7 in a plain jump changes nothing in either form.
    const bool conditional = b.p1 != 0;
    const bool inverted = conditional && b.p7 != 0;
    if (!e.ladder) {
        if (!conditional) {
            e.report.Text(Format(kJumpRecord, b.type, blockNumber, distance, target));
            return;
        }
        // The label lookup takes a one-based number, whereas OperandText below takes the stored
        // zero-based index. Passing the same value to both would make the text and the label name
        // different points.
        const std::string conditionLabel = OperandLabel(b.p3, b.p4 + 1);
        e.report.Text(Format(inverted ? kInvertedRecord : kConditionalRecord, b.type, blockNumber, distance,
                             target, OperandText(b.p3, b.p4, e.language).c_str(), conditionLabel.c_str()));
        return;
    }
    if (conditional) {
        e.report.Text(LadderTitleRow(Tr6(kConditionalTitle, e.language)));
        // A conditional jump that is not inverted gets a blank line in place of the inverted-logic
        // title, so both conditional forms have the same height.
        e.report.Text(inverted ? LadderTitleRow(Tr6(kInvertedLogicTitle, e.language))
                               : std::string(kBoxBlankLine));
    } else {
        e.report.Text(LadderTitleRow(Tr6(kJumpTitle, e.language)));
    }
    e.report.Text(kBoxBlankLine);
    e.report.Text(kBoxBlankLine);
    if (conditional)
        g_rungRows.ComposeAll(
            {kConditionHead, kBoxBlankLine, kTargetLabelLine, kBoxLabelBelowLine, kBoxBlankLine});
    else
        g_rungRows.ComposeAll({kBoxBlankLine, kBoxBlankLine, kTargetOnlyLine, kBoxBlankLine, kBoxBlankLine});
    // Row 1 was composed blank as a placeholder; the rung with its two numbers takes its place.
    // This must come before the plain wire is put in, or the contact would be drawn over it again.
    g_rungRows.Composef(1, Tr6(kJumpRung, e.language).c_str(), distance, target);
    // Overwrites the start of the rung, up to and including the opening parenthesis, so one set of
    // translated rungs serves both kinds of jump.
    if (!conditional) g_rungRows.Put(1, 0, kPlainWire);
    // The cut to nine characters keeps a longer text from running over the closing bracket. A
    // blank label leaves the brackets empty.
    g_rungRows.Put(2, kTargetLabelColumn, label.substr(0, 9));
    // Only a conditional jump has a contact to name; its operand is p3/p4.
    if (conditional) FormatOperandName(kBoxLeftCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);
    e.report.Text(kBoxBlankLine);
}
