// The report entries of SUB_CALL and OUT_ASSIGN blocks. A call names the block
// it calls with that block's section label; an assignment of the gateway's own
// PLC also copies the transfers the database check flags into its patch report.

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxBands.h"
#include "plc/DocBoxLines.h"
#include "plc/DocPlantEntries.h"
#include "plc/Logic.h"
#include "plc/ProgramWalk.h"
#include "plc/ReportCells.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

// --- SUB_CALL ---

const Texts6 kConditionalCallTitle = {
    "|                                   LLAMA SUBRUTINA CONDICIONAL                                         "
    "  |\n",
    "|                                   CALLS CONDITIONAL SUBROUTINE                                        "
    "  |\n",
    "|                               APPELER SOUS-PROGRAMME CONDITIONNEL                                     "
    "  |\n",
    "|                                   RUFEN BEDINGTEN UNTERPROGRAMM                                       "
    "  |\n",
    "|                                  CHIAMARE SUBROUTINE CONDIZIONALE                                     "
    "  |\n",
    "|                                  ROEPEN VOORDWAARDLIJKE SUBROUTINE                                    "
    "  |\n",
};
// Each title is a whole row, rails and line end included, and goes to the report as it stands, so
// a changed translation must be padded to the same width.
const Texts6 kCallTitle = {
    "|                                           LLAMA SUBRUTINA                                             "
    "  |\n",
    "|                                           CALLS SUBROUTINE                                            "
    "  |\n",
    "|                                        APPELER SOUS-PROGRAMME                                         "
    "  |\n",
    "|                                          RUFEN UNTERPROGRAMM                                          "
    "  |\n",
    "|                                          CHIAMARE SUBROUTINE                                          "
    "  |\n",
    "|                                           ROEPEN  SUBROUTINE                                          "
    "  |\n",
};

// Also closes the box of an unconditional call, which has no contact label to show beside its
// foot.
constexpr const char* kCallBoxTop = "|                                                                   "
                                    "+----------------------------------+  |\n";
// The %s has no width, so the length of the tag decides where the box's right wall lands.
constexpr const char* kCallTagRow =
    "|    XXXXXX-XXX                                                     |                        %s |  |\n";
// Three digits keep the wall in place for every block number up to 999: block 7 prints as 007.
constexpr const char* kConditionalCallRung =
    "+--------] [------------------------------------------------------->> SUBR. INSTR.              = %03d  "
    "|--+\n";
constexpr const char* kCallRung = "+------------------------------------------------------------------>> "
                                  "SUBR. INSTR.              = %03d  |--+\n";
constexpr const char* kCallLabelRow =
    "|    0123456789                                                     | [ %s ]                    |  |\n";
constexpr const char* kCallBareLabelRow =
    "|                                                                   | [ %s ]                    |  |\n";
constexpr const char* kCallBoxFoot = "|    0123456789                                                     "
                                     "+----------------------------------+  |\n";
constexpr int kCallNameColumn = 5;
// Width of the XXXXXX-XXX placeholder in kCallTagRow, which an unconditional call blanks out.
constexpr int kCallNameWidth = 10;

// Nine characters, none below a blank: a look-up that is not the device's own
// (a test's, a failed one) never shifts or splits the row.
std::string NineCharacters(std::string label) {
    // Cuts or pads in one step: "PUMP" gains five blanks, and an empty label becomes nine blanks.
    // The label rows have a %s without a width, so they rely on this length.
    label.resize(9, ' ');
    // The cast matters where char is signed: an accented letter such as 0xC9 would otherwise
    // compare as negative and be blanked.
    for (char& c : label)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return label;
}

// Holds the editor's block number at the walked block while a call is written.
class ShownBlockNumber {
public:
    // A null editor is allowed; the object then changes nothing, and the destructor tests the same
    // pointer.
    ShownBlockNumber(CLogic* editor, int blockNumber) : editor_(editor) {
        if (!editor_) return;
        kept_ = editor_->m_blockNumber;
        editor_->m_blockNumber = static_cast<UINT>(blockNumber);
    }
    // Restores the number on every way out of the scope, including the early return of the text
    // form.
    ~ShownBlockNumber() {
        if (editor_) editor_->m_blockNumber = kept_;
    }
    // A copy would restore the number a second time, possibly after someone else had changed it.
    ShownBlockNumber(const ShownBlockNumber&) = delete;
    ShownBlockNumber& operator=(const ShownBlockNumber&) = delete;

private:
    CLogic* editor_;
    UINT kept_ = 0;
};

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
// The \xC4 is a single byte and ends at the N, which is no hex digit. Before a letter from A to F
// the literal would have to be split, or the letter would join the escape.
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
// Replaces the plain head row for the second transfer. Its two name placeholders must stay at
// columns 5 and 89, where ComposeAssignBand writes the operands.
constexpr const char* kAssignSecondRow = "|    XXXXXX-XXX                           (       # 2        )     "
                                         "                      XXXXXX-XXX       |\n";
constexpr const char* kAssignRung =
    "+--------] [-------------------------------------------------------------------------------( R "
    ")----------+\n";

// One transfer's band in the rung rows: source on the contact, destination on the coil.
void ComposeAssignBand(const char* nameRow, int sourceKind, int sourceIndex, int destKind, int destIndex) {
    // Composing overwrites the band before it, so a caller must write one band out before
    // composing the next. The templates go in first because the operand cells are laid over them.
    // Indices arrive zero-based: 11 is shown as 12.
    g_rungRows.ComposeAll({nameRow, kAssignRung, kEndCellsLabelLine, kEndCellsLabelLine, kBoxBlankLine});
    FormatOperandName(kBoxLeftCell, sourceKind, sourceIndex + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, destKind, destIndex + 1, kCellKeep);
}

} // namespace

// Gathers label, tag and flags first, then writes either one text record or two heading rows, the
// box top, a five-row band and a blank row.
void WriteSubCallEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    // One-based, as printed; the label look-up takes it less one. A call to block 12 prints 012
    // and asks for the label at 11.
    const int called = CallTarget(b);
    // Read in both forms before anything is written; a failed read shows blanks,
    // never an earlier target's label.
    const std::string label =
        NineCharacters(entry.sectionLabelAt ? entry.sectionLabelAt(called - 1) : std::string());
    const int blockNumber = entry.index + 1;
    // Must stay a named object: an unnamed temporary would put the editor's number back at the end
    // of this statement.
    const ShownBlockNumber shown(entry.editor, blockNumber);
    const std::string tag = PlcCoreTag(b.p8, g_firmwareVersion);
    const bool conditional = b.p1 != 0;
    // Counts only together with `conditional`; an unconditional call with p7 set is written
    // without any sign of inversion.
    const bool inverted = b.p7 != 0;
    ReportWriter& report = entry.report;

    if (!entry.ladder) {
        std::string text =
            Format("TYPE=%d  [ %s ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s", b.type,
                   conditional ? "CONDITIONAL_SUB_CALL" : "SUB_CALL", blockNumber, called, tag.c_str());
        // The operand is p3 and p4. An inverted call is reported as taken when it equals 0, a
        // normal one when it is at least 1.
        if (conditional)
            text += Format("   WHEN [%s] %s", OperandText(b.p3, b.p4, entry.language).c_str(),
                           inverted ? "== 0 **INV" : ">= 1");
        report.Text(text);
        return;
    }

    report.Text(Tr6(conditional ? kConditionalCallTitle : kCallTitle, entry.language));
    // Either way one row is written, so the box starts at the same distance below the title.
    report.Text(conditional && inverted ? LadderTitleRow(Tr6(kInvertedLogicTitle, entry.language))
                                        : std::string(LadderBlankRow()));
    report.Text(kCallBoxTop);
    g_rungRows.Composef(0, kCallTagRow, tag.c_str());
    g_rungRows.Composef(1, conditional ? kConditionalCallRung : kCallRung, called);
    g_rungRows.Composef(2, conditional ? kCallLabelRow : kCallBareLabelRow, label.c_str());
    // A conditional call's foot also carries the second label line of its contact, which is why
    // the two forms need different rows here.
    g_rungRows.Compose(3, conditional ? kCallBoxFoot : kCallBoxTop);
    g_rungRows.Compose(4, LadderBlankRow());
    // Both forms share kCallTagRow for row 0. Without a condition nothing fills its name
    // placeholder, so it has to be blanked or XXXXXX-XXX would be printed.
    if (conditional)
        FormatOperandName(kCallNameColumn, b.p3, b.p4 + 1, kCellKeep);
    else
        g_rungRows.Put(0, kCallNameColumn, std::string(kCallNameWidth, ' '));
    g_rungRows.WriteTo(report);
    report.Text(LadderBlankRow());
}

// Writes to up to two reports: the entry goes to the main one as text or ladder, and flagged
// transfers go to the patch report as ladder bands in both cases.
void WriteOutAssignEntry(DocEntryContext& entry) {
    // The walk unpacked the operands of the gateway's own PLC (indices up to 2047).
    const LogicBlock& b = entry.block;
    // Without the mark, p5 to p8 are not read and the block counts as a single transfer.
    const bool dual = b.p9 == kDualAssignMark;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    // Null when the entry carries no walk data or the walk has no patch report; both copy flags
    // are then false.
    ReportWriter* patch = entry.walked ? entry.walked->patch : nullptr;
    const bool copyFirst = patch && entry.walked->patchFirst;
    // Needs `dual` as well, so a second flag on a single transfer copies nothing.
    const bool copySecond = patch && dual && entry.walked->patchSecond;

    if (!entry.ladder) {
        const auto pair = [&](int kind, int index) {
            return Format("[ %s ]", OperandText(kind, index, language).c_str());
        };
        // The label look-up takes the index plus one, while OperandText above gets it as stored;
        // mixing the two would name a neighbouring operand.
        const auto label = [](int kind, int index) { return OperandLabel(kind, index + 1); };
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
        report.Text(g_gtw7Standalone ? std::string_view(kGatewayTransferRow) : LadderBlankRow());
        report.Text(LadderBlankRow());
    }

    // The bands; a database check takes the flagged ones in either form, or a
    // check with the ladder box unticked would report nothing to review.
    if (entry.ladder || copyFirst) {
        // Composed once and written up to twice, so the patch report shows the same rows as the
        // main one.
        ComposeAssignBand(kEndCellsHeadLine, b.p1, b.p2, b.p3, b.p4);
        if (entry.ladder) g_rungRows.WriteTo(report);
        if (copyFirst) g_rungRows.WriteTo(*patch);
    }
    // In text form with only the second transfer flagged, the first band is skipped and this one
    // goes to the patch report alone.
    if (dual && (entry.ladder || copySecond)) {
        ComposeAssignBand(kAssignSecondRow, b.p5, b.p6, b.p7, b.p8);
        if (entry.ladder) g_rungRows.WriteTo(report);
        if (copySecond) g_rungRows.WriteTo(*patch);
    }
    // Closes the ladder entry in the main report; the patch report receives bare bands, without
    // title or closing row.
    if (entry.ladder) report.Text(LadderBlankRow());
}
