// Report entries whose boxes are contacts on rungs: series contacts, parallel
// branches, the start/stop latch and the lighting group.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/DocLogicBoxes.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

using Rows = std::array<const char*, kRungRowCount>;

// A record that names its result register and operands without labels or a
// live value: the type, p9 + 1, then kind name and number of each pair.
std::string NamesRecord(const char* format, const LogicBlock& b, int count, int language) {
    // All four pairs are read whatever `count` is, so the result of RecordOperands needs four
    // elements even when a caller asks for three. The start/stop format has three operand pairs
    // and leaves the last name and number unused. Since the argument list is fixed, each format
    // has to keep the order type, result number, then name and number of each operand.
    const auto o = RecordOperands(b, count, language);
    return Format(format, b.type, b.p9 + 1, o[0].name.c_str(), o[0].number, o[1].name.c_str(), o[1].number,
                  o[2].name.c_str(), o[2].number, o[3].name.c_str(), o[3].number);
}

// --- contacts in series ---

struct SeriesForm {
    // The conversions follow one order in all five forms: type, result number, result state,
    // result label, then name, number and label of each operand. BitResultRecord receives the
    // string as it stands, so a new form has to keep that order.
    const char* record;
    // Serves as the operand count of the text record and as the selector of the drawing in
    // WriteSeries: 4 draws one rung of four contacts, 2 draws the two exclusive paths, and any
    // other value takes the single-contact rung.
    int operands;
    const char* title;
    const char* wire; // row 1 of the first rung
};

// Counted from 0, the contact gaps sit at columns 10, 31, 52 and 73, each under a ten-character
// cell that starts at 5, 26, 47 or 68. Moving a contact here means moving the cell columns in
// WriteSeries and the placeholder rows with it.
constexpr SeriesForm kAndForm = {
    "TYPE=%d [ AND ] \nRES_BIT:[ %d ] = %d (%s) \nOP1:[ %s-%02d ] (%s) &&\nOP2:[ %s-%02d ] (%s) &&\nOP3:[ "
    "%s-%02d ] (%s) &&\nOP4:[ %s-%02d ] (%s)",
    4,
    "|                                                 AND                                                  "
    "   |\n",
    "+--------] [------------------] [------------------] [------------------] [----------------( R "
    ")----------+\n"};
// The contacts are those of AND; the inversion shows in the "/R" coil and in the "~=" of the
// record. The longer coil text takes one dash from the wire behind it, so the right rail stays in
// its column.
constexpr SeriesForm kNandForm = {
    "TYPE=%d [ NAND ]\nRES_BIT:[ %d ] ~= %d (%s) \nOP1:[ %s-%02d ] (%s) &&\nOP2:[ %s-%02d ] (%s) &&\nOP3:[ "
    "%s-%02d ] (%s) &&\nOP4:[ %s-%02d ]  (%s) ",
    4,
    "|                                                 NAND                                                 "
    "   |\n",
    "+--------] [------------------] [------------------] [------------------] [----------------( /R "
    ")---------+\n"};
// This wire is the first of two parallel paths: OP1 open contact, OP2 closed contact. With OP1 = 1
// and OP2 = 0 it conducts; with both at 1 the closed contact of OP2 breaks it, and the closed
// contact of OP1 breaks the second path, so the coil stays off.
constexpr SeriesForm kXorForm = {
    "TYPE=%d [ XOR ] \nRES_BIT:[ %d ] = %d (%s) \nOP1:[ %s-%02d ] (%s) XOR\nOP2:[ %s-%02d ] (%s) ", 2,
    "|                                                 XOR                                                  "
    "   |\n",
    "+--------] [------------------]/[-------+--------------------------------------------------( R "
    ")----------+\n"};
// Uses the same two paths as XOR with a negated coil. With OP1 = OP2 = 1 neither path conducts,
// and the "/R" coil therefore stands for a result of 1.
constexpr SeriesForm kNxorForm = {
    "TYPE=%d [ NXOR ]\nRES_BIT:[ %d ] ~= %d (%s) \nOP1:[ %s-%02d ] (%s) XOR\nOP2:[ %s-%02d ] (%s) ", 2,
    "|                                                 NXOR                                                 "
    "   |\n",
    "+--------] [------------------]/[-------+--------------------------------------------------( /R "
    ")---------+\n"};
// The contact is drawn open and the coil carries the inversion, as in NAND, so OP1 = 0 gives a
// result of 1.
constexpr SeriesForm kInvertForm = {
    "TYPE=%d [ INV ] \nRES_BIT:[ %d ] ~= %d (%s) \nOP1:[ %s-%02d ] (%s) ", 1,
    "|                                               INVERT.                                                "
    "   |\n",
    "+--------] [-------------------------------------------------------------------------------( /R "
    ")---------+\n"};

// The X groups and digit groups are ten-character placeholders that mark where each name and label
// belongs. The first four start 21 columns apart, in step with the contacts of the wire row, and
// the fifth belongs to the coil.
constexpr const char* kFourNames = "|    XXXXXX-XXX           XXXXXX-XXX           XXXXXX-XXX           "
                                   "XXXXXX-XXX           XXXXXX-XXX       |\n";
constexpr const char* kFourLabels = "|    0123456789           0123456789           0123456789           "
                                    "0123456789           0123456789       |\n";
// Head row for two contacts and a coil, shared by XOR, NXOR and the AND/OR boxes. It shows no
// vertical bus because the paths join at row 1 and run downwards from there, which lets it serve
// joins at column 40 and at column 41.
constexpr const char* kPairNames = "|    XXXXXX-XXX           XXXXXX-XXX                                     "
                                   "                XXXXXX-XXX       |\n";

// The second path of XOR and NXOR, OP1 closed and OP2 open, joining at column 40.
constexpr Rows kExclusiveSecondPath = {"|    XXXXXX-XXX           XXXXXX-XXX    |                            "
                                       "                                     |\n",
                                       "+--------]/[------------------] [-------+                            "
                                       "                                     |\n",
                                       "|    0123456789           0123456789                                 "
                                       "                                     |\n",
                                       "|    0123456789           0123456789                                 "
                                       "                                     |\n",
                                       kBoxBlankLine};

// AND's register forms, chosen on whole kind bytes.
enum class AndForm { kPlain, kBitTest, kBitSetReset };
// OP1 to OP3 have to match first: no kind in p1, kObjResFlt in p3 and kObjADI in p5. After that p7
// alone separates the two register forms. A block with an empty p7 but another kind in p5 is still
// a plain AND, and so is a matching block whose p7 holds some third kind.
AndForm ChooseAndForm(const LogicBlock& b) {
    if (b.p1 != kObjNone || b.p3 != kObjResFlt || b.p5 != kObjADI) return AndForm::kPlain;
    if (b.p7 == kObjNone) return AndForm::kBitTest;
    if (b.p7 == kObjResBit) return AndForm::kBitSetReset;
    return AndForm::kPlain;
}

// Draws a form as a title and one or two rungs, or writes its text record when no ladder is
// wanted. The rungs are built in the shared g_rungRows, so each one has to be written to the
// report before the next is composed over it.
void WriteSeries(DocEntryContext& e, const SeriesForm& form) {
    if (!e.ladder) {
        e.report.Text(
            BitResultRecord(form.record, e.view.block, e.view.resultBit, form.operands, e.language));
        return;
    }
    const LogicBlock& b = e.view.block;
    e.report.Text(form.title);
    e.report.Text(LadderBlankRow());
    // p9 counts from 0 while the report counts from 1, so p9 = 0 appears as result bit 1. The same
    // cell closes the first rung of each drawing below.
    const RungCell result{kBoxRightCell, kObjResBit, b.p9 + 1, kCellKeep};
    switch (form.operands) {
    case 4:
        // The cell columns 5, 26, 47 and 68 must match the contacts of form.wire. Index bytes get
        // the same + 1 as the result: p2 = 4 is shown as number 5.
        ComposeRung({kFourNames, form.wire, kFourLabels, kFourLabels, kBoxBlankLine},
                    {{5, b.p1, b.p2 + 1, kCellWire},
                     {26, b.p3, b.p4 + 1, kCellWire},
                     {47, b.p5, b.p6 + 1, kCellWire},
                     {68, b.p7, b.p8 + 1, kCellWire},
                     result});
        g_rungRows.WriteTo(e.report);
        break;
    case 2: {
        // These label rows carry the bus at column 40 down from the join in row 1, as the fifth
        // row of the rung does, so that it reaches the second path without a gap.
        const char* const labels = "|    0123456789           0123456789    |                                "
                                   "                0123456789       |\n";
        ComposeRung({kPairNames, form.wire, labels, labels,
                     "|                                       |                                              "
                     "                   |\n"},
                    {{5, b.p1, b.p2 + 1, kCellWire}, {26, b.p3, b.p4 + 1, kCellWire}, result});
        g_rungRows.WriteTo(e.report);
        // The second path repeats the same two operands under swapped contact types. It has no
        // result cell because the coil is already on the first rung and this path merely joins it
        // at the bus.
        ComposeRung(kExclusiveSecondPath, {{5, b.p1, b.p2 + 1, kCellWire}, {26, b.p3, b.p4 + 1, kCellWire}});
        g_rungRows.WriteTo(e.report);
        break;
    }
    // Reached by the one-operand form, which is INV among the forms defined here. A form with
    // three operands would also land here and show OP1 alone, so it would need a case of its own.
    default: {
        ComposeRung({kEndCellsHeadLine, form.wire, kEndCellsLabelLine, kEndCellsLabelLine, kBoxBlankLine},
                    {{5, b.p1, b.p2 + 1, kCellKeep}, result});
        g_rungRows.WriteTo(e.report);
        break;
    }
    }
    e.report.Text(LadderBlankRow());
}

} // namespace

// The register forms matter for the ladder alone. In text mode a block that would be drawn as a
// bit test or a set/reset box still gets the four-operand AND record.
void WriteAndEntry(DocEntryContext& e) {
    if (e.ladder) {
        // The two register boxes write their entry themselves and return. A plain block breaks out
        // of the switch and falls through to the series drawing, which is also the path of text
        // mode.
        switch (ChooseAndForm(e.view.block)) {
        case AndForm::kBitTest:
            WriteBitTestBox(e);
            return;
        case AndForm::kBitSetReset:
            WriteBitSetResetBox(e);
            return;
        case AndForm::kPlain:
            break;
        }
    }
    WriteSeries(e, kAndForm);
}

// NAND has no register forms here: a block with the kind bytes tested in ChooseAndForm is still
// drawn as four contacts in series.
void WriteNandEntry(DocEntryContext& e) {
    WriteSeries(e, kNandForm);
}

void WriteXorEntry(DocEntryContext& e) {
    WriteSeries(e, kXorForm);
}

void WriteNxorEntry(DocEntryContext& e) {
    WriteSeries(e, kNxorForm);
}

void WriteInvertEntry(DocEntryContext& e) {
    WriteSeries(e, kInvertForm);
}

// --- branches in parallel ---

namespace {

// Differs from SeriesForm in having no operand count, since WriteParallel handles four operands in
// each form.
struct ParallelForm {
    // Holds the heading and the result line alone. WriteParallel appends kOrRecordTail, so this
    // part must end with a line break and must consume exactly type, result number, state and
    // label.
    const char* record;
    const char* title;
    const char* wire; // row 1 of branch 1, with the coil
};

// The operand part common to OR, ONLINE RMT and NOR, with three conversions for each of the four
// operands. "||" stands after the first three, as OP4 ends the list.
constexpr const char* kOrRecordTail =
    "OP1:[ %s-%02d ] (%s) ||\nOP2:[ %s-%02d ] (%s) ||\nOP3:[ %s-%02d ] (%s) ||\nOP4:[ %s-%02d ] (%s) ";

constexpr ParallelForm kOrForm = {
    "TYPE=%d [ OR ]  \nRES_BIT:[ %d ] = %d (%s)  \n",
    "|                                                 OR                                                   "
    "   |\n",
    "+--------] [--------+----------------------------------------------------------------------( R "
    ")----------+\n"};
constexpr ParallelForm kOnlineRmtForm = {
    "TYPE=%d [ ONLINE RMT ]  \nRES_BIT:[ %d ] = %d (%s)  \n",
    "|                                            ONLINE RMT                                                "
    "   |\n",
    "+--------] [--------+----------------------------------------------------------------------( R "
    ")----------+\n"};
// The branches are joined as in OR and the coil negates them: one conducting branch is enough to
// make the result 0.
constexpr ParallelForm kNorForm = {
    "TYPE=%d [ NOR ] \nRES_BIT:[ %d ] ~= %d (%s) \n",
    "|                                                 NOR                                                  "
    "   |\n",
    "+--------] [--------+----------------------------------------------------------------------( /R "
    ")---------+\n"};

constexpr const char* kBusBelow = "|                   |                                                     "
                                  "                                |\n";
// A branch without a coil, used for OP2 to OP4. Its bus runs through all five rows so that
// branches stack without gaps; WriteParallel trims it on the last one.
constexpr Rows kLaterBranch = {"|    XXXXXX-XXX     |                                                        "
                               "                             |\n",
                               "+--------] [--------+                                                        "
                               "                             |\n",
                               "|    0123456789     |                                                        "
                               "                             |\n",
                               "|    0123456789     |                                                        "
                               "                             |\n",
                               kBusBelow};
// Column of the "+" in the branch wires and of the "|" in the rows around them. It has to follow
// any change to those drawings, because WriteParallel blanks this column to end the bus.
constexpr int kOrBus = 20;

// The record here is a complete format for NamesRecord: it has neither a result state nor operand
// labels, unlike the record of a ParallelForm, so the two kinds of string can't be exchanged.
struct AndOrForm {
    const char* record;
    const char* title;
    const char* wire;
};
// Two series pairs in parallel: (OP1 && OP2) || (OP3 && OP4). The pairs join at column 41, one
// further right than the exclusive paths.
constexpr AndOrForm kAndOrForm = {
    "TYPE=%d [ AND/OR ]\nRES_BIT:[ %d ] \nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n ||\nOP3:[ %s-%02d ] && OP4:[ "
    "%s-%02d ]",
    "|                                             [ AND / OR ]                                             "
    "   |\n",
    "+--------] [------------------] [--------+-------------------------------------------------( R "
    ")----------+\n"};
constexpr AndOrForm kAndNorInvForm = {
    "TYPE=%d [ AND/NOR inverted ]\nRES_BIT:[ %d ] \nOP1:[ %s-%02d ] && OP2:[ %s-%02d ]\n ||\nOP3:[ %s-%02d "
    "] && "
    "OP4:[ %s-%02d ]",
    "|                                        [ AND / NOR (inverted) ]                                      "
    "   |\n",
    "+--------] [------------------] [--------+-------------------------------------------------( /R "
    ")---------+\n"};

// Draws OP1 with the coil on the first rung and hangs the other three operands below it as
// branches on one bus. In text mode the record is put together from the form's head and the common
// tail.
void WriteParallel(DocEntryContext& e, const ParallelForm& form) {
    if (!e.ladder) {
        // The joined string is a temporary that lives until the end of this full statement, so the
        // pointer from c_str() is valid for the call but must not be kept beyond it.
        e.report.Text(BitResultRecord((std::string(form.record) + kOrRecordTail).c_str(), e.view.block,
                                      e.view.resultBit, 4, e.language));
        return;
    }
    const LogicBlock& b = e.view.block;
    e.report.Text(form.title);
    e.report.Text(LadderBlankRow());
    const char* const labels = "|    0123456789     |                                                        "
                               "            0123456789       |\n";
    // The last row is kBusBelow and not a blank line, because a branch always follows this rung.
    ComposeRung({kEndCellsHeadLine, form.wire, labels, labels, kBusBelow},
                {{5, b.p1, b.p2 + 1, kCellKeep}, {kBoxRightCell, kObjResBit, b.p9 + 1, kCellKeep}});
    g_rungRows.WriteTo(e.report);
    // Kind and index bytes of OP2, OP3 and OP4; OP1 is left out as it shares the rung with the
    // coil.
    const int branches[3][2] = {{b.p3, b.p4}, {b.p5, b.p6}, {b.p7, b.p8}};
    for (int k = 0; k < 3; ++k) {
        // A rung is composed and written for each of the three operands, with no test here for an
        // unused one; the kind goes to the cell together with kCellRemove, where OP1 uses
        // kCellKeep.
        ComposeRung(kLaterBranch, {{5, branches[k][0], branches[k][1] + 1, kCellRemove}});
        // Rows 0 and 1 keep their column: row 0 links to the branch above and row 1 holds the
        // corner where OP4 joins. The blanks have to be put in after ComposeRung, which sets the
        // rows anew.
        if (k == 2) // the bus ends at the last branch
            for (int row = 2; row <= 4; ++row)
                g_rungRows.Put(row, kOrBus, " ");
        g_rungRows.WriteTo(e.report);
    }
    e.report.Text(LadderBlankRow());
}

// Draws the first pair with the coil and the second pair below it. Both forms have the same
// contacts and differ in title, record and coil, so the inversion rests on form.wire.
void WriteAndOr(DocEntryContext& e, const AndOrForm& form) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        e.report.Text(NamesRecord(form.record, b, 4, e.language));
        return;
    }
    e.report.Text(LadderBlankRow());
    e.report.Text(form.title);
    e.report.Text(LadderBlankRow());
    const char* const labels = "|    0123456789           0123456789     |                                   "
                               "            0123456789       |\n";
    ComposeRung({kPairNames, form.wire, labels, labels,
                 "|                                        |                                                 "
                 "               |\n"},
                {{5, b.p1, b.p2 + 1, kCellWire},
                 {26, b.p3, b.p4 + 1, kCellWire},
                 {kBoxRightCell, kObjResBit, b.p9 + 1, kCellKeep}});
    g_rungRows.WriteTo(e.report);
    // The two label rows are borrowed from the exclusive second path. They fit although the join
    // here is at column 41, because they have cells at 5 and 26 and no bus: the second pair joins
    // upwards from row 1.
    ComposeRung({"|    XXXXXX-XXX           XXXXXX-XXX     |                                                 "
                 "               |\n",
                 "+--------] [------------------] [--------+                                                 "
                 "               |\n",
                 kExclusiveSecondPath[2], kExclusiveSecondPath[3], kBoxBlankLine},
                {{5, b.p5, b.p6 + 1, kCellWire}, {26, b.p7, b.p8 + 1, kCellWire}});
    g_rungRows.WriteTo(e.report);
    e.report.Text(LadderBlankRow());
}

} // namespace

void WriteOrEntry(DocEntryContext& e) {
    WriteParallel(e, kOrForm);
}

void WriteOnlineRmtEntry(DocEntryContext& e) {
    WriteParallel(e, kOnlineRmtForm);
}

void WriteNorEntry(DocEntryContext& e) {
    WriteParallel(e, kNorForm);
}

void WriteAndOrEntry(DocEntryContext& e) {
    WriteAndOr(e, kAndOrForm);
}

void WriteAndNorInvEntry(DocEntryContext& e) {
    WriteAndOr(e, kAndNorInvForm);
}

// --- the start/stop latch ---

void WriteStartStopEntry(DocEntryContext& e) {
    // The drawing amounts to R = OP1 && (OP2 || R) && !OP3. With OP1 = 1 and OP3 = 0, a pulse on
    // OP2 sets R, and R then holds itself through the contact parallel to OP2. OP1 = 0 or OP3 = 1
    // breaks the rung and the hold with it.
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        e.report.Text(
            NamesRecord("TYPE=%d [ START/STOP ]\nRES_BIT:[ %d ] \nOP1:[ %s-%02d ] emerg.stop\nOP2:[ "
                        "%s-%02d ] start\nOP3:[ %s-%02d ] !stop",
                        b, 3, e.language));
        return;
    }
    e.report.Text(LadderBlankRow());
    e.report.Text("|                                      [ START/STOP + ENERG.STOP ]                        "
                  "                |\n");
    e.report.Text(LadderBlankRow());
    e.report.Text("|    EMERG.STOP           START                STOP (INVERTED)                            "
                  "                |\n");
    // The bars at columns 20 and 41 lie on either side of START. They lead down to the two ends of
    // the seal-in contact on the next rung.
    const char* const labels = "|    0123456789     |     0123456789     |     0123456789                    "
                               "            0123456789       |\n";
    ComposeRung({"|    XXXXXX-XXX           XXXXXX-XXX           XXXXXX-XXX                                "
                 "XXXXXX-XXX       |\n",
                 "+--------] [--------+---------] "
                 "[--------+---------]/[-------------------------------------( R )----------+\n",
                 labels, labels,
                 "|                   |                    |                                                 "
                 "               |\n"},
                {{5, b.p1, b.p2 + 1, kCellWire},
                 {26, b.p3, b.p4 + 1, kCellWire},
                 {47, b.p5, b.p6 + 1, kCellWire},
                 {kBoxRightCell, kObjResBit, b.p9 + 1, kCellKeep}});
    g_rungRows.WriteTo(e.report);
    // The seal-in contact is the latch's own result bit.
    const char* const sealLabels = "|                         0123456789                                     "
                                   "                                 |\n";
    // The contact sits in the cell at column 26, right below START, and takes the same number p9 +
    // 1 as the coil. Its wire ends in corners at columns 20 and 41, so both buses stop at row 1
    // and the label rows have none.
    ComposeRung({"|                   |     XXXXXX-XXX     |                                                 "
                 "               |\n",
                 "|                   +---------] [--------+                                                 "
                 "               |\n",
                 sealLabels, sealLabels, kBoxBlankLine},
                {{26, kObjResBit, b.p9 + 1, kCellKeep}});
    g_rungRows.WriteTo(e.report);
    e.report.Text(LadderBlankRow());
}

// --- the lighting group ---

namespace {

// With the group number's text.
const Texts6 kLightGroupTitles = {"|                                         GRUPO ILUMINACION %s            "
                                  "                                |\n",
                                  "|                                         LIGHTING GROUP    %s            "
                                  "                                |\n",
                                  W("|                                         GROUPE D'ÉCLARIAG.%s          "
                                    "                                  |\n"),
                                  "|                                         LICHTGRUPPE       %s            "
                                  "                                |\n",
                                  "|                                         GRUPPO D'ILUMINAZ.%s            "
                                  "                                |\n",
                                  "|                                         LICHTGROEP        %s            "
                                  "                                |\n"};

constexpr int kResBitControls = 20;   // control indices below: a result bit
constexpr int kFirstOutputGroup = 40; // the control index of group 1 on an output
// Column of the vertical bus that feeds the circuits, as drawn in kBranchRow and the rungs below.
// endBus blanks this column, so the constant and the drawings have to change together.
constexpr int kLightBus = 44;

constexpr const char* kBranchRow = "|                                           |                            "
                                   "                                 |\n";

// The group number, or "??" for a control index that names no group (20..39).
std::string GroupText(int control) {
    // Indices 0 to 19 give groups "01" to "20".
    if (control < kResBitControls) return Format("%02d", control + 1);
    if (control < kFirstOutputGroup) return "??";
    // Subtracting 39 makes index 40 group "01" and index 45 group "06".
    return Format("%02d", control - (kFirstOutputGroup - 1));
}

} // namespace

void WriteLightGroupEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    const int control = b.p9;
    const bool onResBit = control < kResBitControls;
    const std::string group = GroupText(control);
    // The bytes that hold kind and index pairs in the other blocks are eight output numbers here.
    // 0 marks an unused circuit, and the numbers are shown as stored, without the + 1 that the
    // control index gets.
    const std::array<int, 8> slots = {b.p1, b.p2, b.p3, b.p4, b.p5, b.p6, b.p7, b.p8};
    if (!e.ladder) {
        // This value stands when a result bit is the control; for an output it is replaced by a
        // fresh reading.
        int state = e.view.resultBit;
        if (!onResBit) {
            // The control output's own state; a failed read shows 0.
            const std::optional<float> value = e.readPoint ? e.readPoint(kObjBO, control) : std::nullopt;
            state = TruncateToInt(value.value_or(0.0f));
        }
        // Both formats take the same arguments in the same order and differ in naming the control
        // RES_BIT or BO, so a change to one has to be made in the other.
        e.report.Text(Format(onResBit
                                 ? "TYPE=%d [ GPO_ILUM_%s ]\nControl = RES_BIT:[ %d ] = %d \nCIRCUITOS: "
                                   "[%02d] [%02d] [%02d] [%02d] [%02d] [%02d] [%02d] [%02d]"
                                 : "TYPE=%d [ GPO_ILUM_%s ]\nControl = BO:[ %d ] = %d \nCIRCUITOS: [%02d] "
                                   "[%02d] [%02d] [%02d] [%02d] [%02d] [%02d] [%02d]",
                             b.type, group.c_str(), control + 1, state, slots[0], slots[1], slots[2],
                             slots[3], slots[4], slots[5], slots[6], slots[7]));
        return;
    }
    // Ends as the position of the last used circuit, not as a count. Slots {3, 0, 7, 0, 0, 0, 0,
    // 0} give 3, and with no slot used it stays 1, since the first rung is drawn in any case.
    int rows = 1; // up to the last used slot
    for (int k = 0; k < 8; ++k)
        if (slots[static_cast<std::size_t>(k)] != 0) rows = k + 1;
    // Works on the rung that is in g_rungRows at the moment, so it has to be called after that
    // rung is composed and before it is written. Rows 0 and 1 keep the bus, which still has to
    // reach the circuit's own wire.
    const auto endBus = [] {
        for (int row = 2; row <= 4; ++row)
            g_rungRows.Put(row, kLightBus, " ");
    };

    e.report.Text(Format(Tr6(kLightGroupTitles, e.language).c_str(), group.c_str()));
    // This rung holds the control contact as well as circuit 1, so it can't be skipped when slot 1
    // is empty; the coil cell then gets kObjNone with number 0.
    ComposeRung(
        {kEndCellsHeadLine,
         "+--------] [--------------------------------+----------------------------------------------( RY "
         ")---------+\n",
         "|    0123456789                             |(circuit.          #1)                      "
         "0123456789       |\n",
         "|    0123456789                             |                                            "
         "0123456789       |\n",
         kBranchRow},
        {{5, onResBit ? kObjResBit : kObjBO, control + 1, kCellKeep},
         slots[0] != 0 ? RungCell{kBoxRightCell, kObjBO, slots[0], kCellKeep}
                       : RungCell{kBoxRightCell, kObjNone, 0, kCellKeep}});
    if (rows == 1) endBus();
    g_rungRows.WriteTo(e.report);
    // The row between two rungs either carries the bus on to the next circuit or is blank after
    // the last one.
    e.report.Text(rows == 1 ? LadderBlankRow() : std::string_view(kBranchRow));
    for (int k = 2; k <= 8; ++k) {
        const int slot = slots[static_cast<std::size_t>(k - 1)];
        // Gaps are skipped without breaking the bus. `rows` points at a used slot whenever it is
        // above 1, so the rung that ends the bus is never the one left out. With rows = 1 all
        // these slots are 0 and the loop writes nothing.
        if (slot == 0) continue;
        g_rungRows.Compose(0, "|                                           |                                 "
                              "           XXXXXX-XXX       |\n");
        g_rungRows.Compose(1, "|                                           "
                              "+----------------------------------------------( RY )---------+\n");
        // k is the circuit's position in the block, not its place among the drawn rungs: with slot
        // 2 empty, the second rung is marked #3.
        g_rungRows.Composef(2,
                            "|                                           |(circuit.          #%d             "
                            "          0123456789       |\n",
                            k);
        g_rungRows.Compose(3, "|                                           |                                 "
                              "           0123456789       |\n");
        g_rungRows.Compose(4, kBranchRow);
        if (k == rows) endBus();
        FormatOperandName(kBoxRightCell, kObjBO, slot, kCellKeep);
        g_rungRows.WriteTo(e.report);
        e.report.Text(k == rows ? LadderBlankRow() : std::string_view(kBranchRow));
    }
}
