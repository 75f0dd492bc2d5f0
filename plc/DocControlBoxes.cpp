// The documentation entries of user special blocks, comment chains, staggered
// start, PID and proportional stager: a text record, or a function box whose
// bands list the registers the instruction keeps from its third operand on.

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "device/InstructionExchange.h"
#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/CommentChainMemo.h"
#include "plc/DocBoxBands.h"
#include "plc/DocBoxLines.h"
#include "plc/DocControlBoxes.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

using Rows = std::array<const char*, kRungRowCount>;

// --- the rows of these boxes beyond the shared ones ---

// clang-format off
constexpr const char* kSpecialOp1Rung =
    "+--------] [-------->>> OP1        RESULT. >>>---------------------------------------------( R )----------+\n";
// Row 1 of the first band: OP1 comes in through the contact on the left and the result leaves on
// the right. OP4 gets the next band, because this one has a single input.
constexpr const char* kPvInputRung =
    "+--------] [-------->>> PV                  |                                                             |\n";

constexpr const char* kCommentEdge =
    "|                    +===========================================================+                        |\n";
constexpr const char* kCommentBody =
    "|                    |                                                           |                        |\n";
constexpr const char* kCommentMiddle =
    "+====================+                                                           +========================+\n";
// The text starts two columns inside the left wall, which stands at column 21, and its first row
// of 52 characters runs from column 24 to 75.
constexpr int kCommentColumn = 24;
constexpr std::size_t kCommentRowChars = 52;

constexpr const char* kStaggerTriggerLine =
    "|    0123456789      |  trigger             | Current stages                             0123456789       |\n";
constexpr const char* kStaggerNameLine =
    "|                    |    STAGGERED START   |                                                             |\n";
constexpr const char* kStaggerOutputRung =
    "|                    |                     >>>---------------------------------------------( R )----------+\n";
constexpr const char* kStaggerStagesLine =
    "|                    |                      | 1st output stage of: (   )                                  |\n";
// Counted from 0, this is the opening bracket in kStaggerStagesLine. "(%3d)" covers the five
// characters drawn there; a number with more than three digits makes the text longer than that
// gap.
constexpr int kStaggerStagesColumn = 67; // "(%3d)"

constexpr const char* kPidNameLine =
    "|    0123456789      |    PID with stages   |                                            0123456789       |\n";
// Rung of the variable set point: it has a contact on the left for the value coming in, next to
// the tick output on the right. kPidTickRung is its counterpart without an input.
constexpr const char* kPidVariableRung =
    "+--------] [-------->>> Variable    50 ms. >>>---------------------------------------------( R )----------+\n";
constexpr const char* kPidVariableLine =
    "|    0123456789      |  SP ***              | 50 ms tick count for 'dt'                                   |\n";
constexpr const char* kPidTickRung =
    "|                    |              50 ms. >>>---------------------------------------------( R )----------+\n";
constexpr const char* kPidTickLine =
    "|                    |                      | 50 ms tick count for 'dt'                                   |\n";

constexpr const char* kStagerOperandLine =
    "|    0123456789      |  Oper-4     Oper-2   |                                            0123456789       |\n";
constexpr const char* kStagerNameLine =
    "|    0123456789      |    PROPORTIONAL      |                                            0123456789       |\n";
constexpr const char* kStagerNameEndLine =
    "|                    |    STAGER            |                                                             |\n";
constexpr const char* kStagerStartRung =
    "+--------] [-------->>> Start/Stop StageTM >>>---------------------------------------------( R )----------+\n";
constexpr const char* kStagerRunBitLine =
    "|    0123456789      |  Oper-1     run bit  |                                                             |\n";
// A pattern, not a finished row: "%02d" is filled through ComposeIndexRung with the register's
// position counted from 1. The same holds for kStagerRegisterRung, which has no output on the
// right.
constexpr const char* kStagerBitRung =
    "+--------] [-------->>> SP_IDX[ %02d ]       >>>---------------------------------------------( R )----------+\n";
constexpr const char* kStagerRegisterRung =
    "+--------] [-------->>> OP_IDX[ %02d ]        |                                                             |\n";

// clang-format on
constexpr int kArrowColumn = 43; // ">>>" of an output rung, "<<<" where the value flows in

// Caption for registers past the named ones: the box walls with nothing between them.
constexpr const char* kNoCaption = "|                      |";

// --- the text records ---

constexpr const char* kSpecialRecord =
    "TYPE=%d [ SPECIAL  ] \nOP1:[ %s ] opcional\nOP2:[ %s ] resultado del proceso\nOP3:[ %s ] 1er indice de "
    "[%d]\nOP4:[ %s ] variable de proceso";
// The records that name each operand with its label and its role; a role may
// hold the number of set points (p9 + 1).
struct OperandRecord {
    // Takes the block type as its single argument.
    const char* heading;
    // In operand order, so element 0 belongs to OP1. Each role is used as a format with p9 + 1 as
    // argument; a role without "%d" ignores it, and a literal percent sign would have to be
    // doubled.
    std::array<const char*, 4> roles;
};
constexpr OperandRecord kStaggerRecord = {"TYPE=%d [ STAGGERED START ]",
                                          {"1st output stage", "Current stages output",
                                           "Index to %d set points",
                                           "Process variable (trigger start/stop)"}};
constexpr OperandRecord kPidRecord = {
    "TYPE=%d [ PID ]", {"50 ms tick", "PID output", "Index to %d set points", "Process variable"}};
constexpr OperandRecord kStagerRecord = {
    "TYPE=%d [ PROPORTIONAL STAGER ]",
    {"Start / Stop", "Current stages output", "Index to set points", "Process variable"}};

const Texts6 kSpecialName = {"[  ESPECIAL   ]", "[  SPECIAL    ]", W("[  SPÉCIAL    ]"),
                             "[  BESONDERE  ]", "[  SPECIALE   ]", "[  SPECIAAL   ]"};

// Element i names register i of OP3. The blank last element matters: Caption falls back to it for
// each register beyond the five named here.
constexpr std::array<const char*, 6> kStaggerCaptions = {
    "|  TMR for interstages |", "|  Number of stages    |", "|  Curr. stage leader  |",
    "|  Stg.enable ADB index|", "|  Operation mode      |", kNoCaption};
constexpr std::array<const char*, 11> kPidCaptions = {"|  P gain              |",
                                                      "|  I gain              |",
                                                      "|  D gain              |",
                                                      "|  Limit min.          |",
                                                      "|  Limit max.          |",
                                                      "|  Index to RES_FLT    |",
                                                      "|  Output scale        |",
                                                      "|  Number of stages    |",
                                                      "|  Offset (bias)       |",
                                                      "|  Fixed set point *** |",
                                                      kNoCaption};
// Notes for registers 0 to 3, the ones that can be drawn as outputs in WritePidEntry. They are
// padded to 23 characters, as are the stager's notes, so each covers the same width.
constexpr std::array<const char*, 4> kPidSideNotes = {"Integral               ", "Previous error         ",
                                                      "Variable SP (input)    ", "PID scaled output      "};
// One caption for each of the ten registers and no blank entry at the end, since the stager's loop
// has a fixed length and doesn't depend on p9.
constexpr std::array<const char*, 10> kStagerCaptions = {
    "|  TMR for interstages |", "|  Number main stages  |", "|  Number sub-stages   |",
    "|  MainStgEna. ADB idx.|", "|  Current leader      |", "|  Index to outputs    |",
    "|  Index to hr. cntr   |", "|  Index to feedback   |", "|  Index to alarms     |",
    "|  Flags               |"};
constexpr const char* kBitCountNote = "(%3d RES_BITs )        ";

// Registers are counted from 0 here and shown from 1 in the box, so register 5 is the one drawn
// with index 06. The constant must agree with the position of its caption in kPidCaptions.
constexpr int kPidResFltIndexRegister = 5;
constexpr int kPidScaleRegister = 6;
constexpr int kPidFixedSetPoint = 9; // p9 from here on: no variable set point
constexpr int kStagerRegisters = 10;
// Band numbers equal register numbers counted from 0. These four can show a range of result bits,
// the first always and the others depending on the flags.
constexpr int kStagerOutputBand = 5;
constexpr int kStagerHourBand = 6;
constexpr int kStagerFeedbackBand = 7;
constexpr int kStagerAlarmBand = 8;
constexpr int kStagerFlagsRegister = 9;
// Added to the value of register 0 to get the run bit: a value of 3 leads to result bit 23.
constexpr int kStagerRunBitBase = 20;

template <std::size_t N> const char* Caption(const std::array<const char*, N>& captions, int i) {
    // Indices past the end take the last element: with the six stagger captions, i = 8 gives
    // element 5, the blank one. The size is cast to int so that the comparison stays signed; i
    // must not be negative.
    return captions[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(N) - 1))];
}

// Register j of OP3 as the controller holds it now; a failed read shows 0.
float Register(const DocEntryContext& e, int j) {
    // Without a reader the value is 0, the same as after a failed read, so callers can't tell
    // either case from a register that holds 0.
    if (!e.readPoint) return 0.0f;
    return e.readPoint(e.view.block.p5, e.view.block.p6 + j).value_or(0.0f);
}

// A count or point number taken from a register value, `offset` added without
// overflow.
int RegisterNumber(float value, int offset = 0) {
    // The sum is formed in long long and then clamped to the int range. With the value 2147483647
    // and offset 2 the result stays 2147483647 instead of overflowing.
    const long long number = static_cast<long long>(TruncateToInt(value)) + offset;
    return static_cast<int>(
        std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Each label is taken before the next is looked up: they may share a buffer.
void WriteOperandRecord(DocEntryContext& e, const OperandRecord& record) {
    std::string text = Format(record.heading, e.view.block.type);
    for (int slot = 1; slot <= kOperandSlots; ++slot) {
        const OperandRef op = Operand(e.view.block, slot);
        // OperandText gets the raw index byte and OperandLabel the index plus 1, so the two
        // arguments must not be made alike.
        text +=
            Format("\nOP%d:[ %s ] (%s) ", slot, OperandText(op.kindByte, op.indexByte, e.language).c_str(),
                   OperandLabel(op.kindByte, op.indexByte + 1).c_str());
        // The role is formatted on its own because it is itself a pattern that may take the number
        // of set points: p9 = 4 turns "Index to %d set points" into "Index to 5 set points".
        text += Format(record.roles[static_cast<std::size_t>(slot - 1)], e.view.block.p9 + 1);
    }
    e.report.Text(text);
}

void Cell(int column, int slot, const LogicBlock& b) {
    // Slots run from 1 to 4, as in OP1 to OP4. The index byte counts from 0 and is shown plus 1.
    const OperandRef op = Operand(b, slot);
    FormatOperandName(column, op.kindByte, op.indexByte + 1, kCellKeep);
}

// Register i of OP3 in the left cell.
void RegisterCell(const LogicBlock& b, int i) {
    // With p6 = 10, register 0 is shown as number 11 and register 3 as number 14. This is the same
    // register that Register reads with p6 + j, since the shown number is one above the index.
    FormatOperandName(kBoxLeftCell, b.p5, b.p6 + 1 + i, kCellKeep);
}

// A set point of OP3's registers, captioned unless `caption` is null.
void SetPointBand(DocEntryContext& e, int i, const char* caption) {
    // ComposeAll sets all five rows, so it has to come first; the index, the register cell and the
    // caption are then laid over them. The rung passed here is still the bare pattern, and
    // ComposeIndexRung sets it again with i + 1.
    g_rungRows.ComposeAll(
        {kBoxWallLine, kBoxSetPointRung, kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
    ComposeIndexRung(kBoxSetPointRung, i + 1);
    RegisterCell(e.view.block, i);
    if (caption) PutRowCaption(caption);
    g_rungRows.WriteTo(e.report);
}

void BoxEnd(ReportWriter& r) {
    r.Text(kBoxFootLine);
    r.Text(LadderBlankRow());
    r.Text(LadderBlankRow());
}

// Band A of the boxes with a process variable: OP4 in, OP2 out.
void ProcessBand(DocEntryContext& e, const Rows& rows) {
    // The rows differ from box to box, but the operands keep their places, so a caller's rows need
    // a contact on the left and an output on the right.
    g_rungRows.ComposeAll(rows);
    Cell(kBoxLeftCell, 4, e.view.block);
    Cell(kBoxRightCell, 2, e.view.block);
    g_rungRows.WriteTo(e.report);
}

} // namespace

// --- user special blocks ---

void WriteSpecialEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        // The format takes the count p9 + 1 between the texts of OP3 and OP4, since it stands in
        // the line of OP3. Keep that place when changing the arguments.
        e.report.Text(Format(kSpecialRecord, b.type, OperandText(b.p1, b.p2, e.language).c_str(),
                             OperandText(b.p3, b.p4, e.language).c_str(),
                             OperandText(b.p5, b.p6, e.language).c_str(), b.p9 + 1,
                             OperandText(b.p7, b.p8, e.language).c_str()));
        return;
    }
    e.report.Text(LadderBlankRow());
    e.report.Text(TypeHeaderRow(b.type, Tr6(kSpecialName, e.language)));
    e.report.Text(LadderBlankRow());
    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kSpecialOp1Rung, kBoxTwoLabelLine, kBoxTwoLabelLine, kBoxWallLine});
    Cell(kBoxLeftCell, 1, b);
    Cell(kBoxRightCell, 2, b);
    g_rungRows.WriteTo(e.report);
    // OP4 gets a band of its own with no output, because the left cell of the first band is taken
    // by OP1 and the result is already drawn there.
    g_rungRows.ComposeAll({kBoxWallLine, kPvInputRung, kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
    Cell(kBoxLeftCell, 4, b);
    g_rungRows.WriteTo(e.report);
    // p9 is the last register's position, so the bound is inclusive: p9 = 0 gives one band and p9
    // = 9 gives ten. The null caption leaves the rows without one.
    for (int i = 0; i <= b.p9; ++i)
        SetPointBand(e, i, nullptr);
    BoxEnd(e.report);
}

// --- comment chains ---

std::string CommentEntryText(DocEntryContext& e) {
    // Returns the chain's text for its first block and kCorruptCommentText for other positions.
    // The memo and the block number display are optional, and each is tested before use.
    const int blockNumber = e.index + 1;
    const int length = ChainLength(e.view.block.p1);
    const int position = ChainPosition(e.view.block.p1);
    CommentChainMemo* chains = e.chains;
    g_sectionLabelDialog.quiet = 1;
    // The memo is reset before the checks below, so an early return leaves the new length and
    // position in it and no text from the block before.
    if (chains) {
        chains->text.clear();
        chains->length = length;
        chains->position = position;
    }
    // A length or position of 0 can't belong to a chain. The memo's length is then set to 1, so
    // the block counts as a chain of its own.
    if (length == 0 || position == 0) {
        if (e.showBlockNumber) e.showBlockNumber(1);
        if (chains) chains->length = 1;
        return kCorruptCommentText;
    }
    // A block past its chain's first: that block is missing or overwritten.
    if (position != 1) return kCorruptCommentText;
    // Without a memo there is nothing to decode into, and the text held by the section label
    // dialog is returned as it is.
    if (!chains) return g_sectionLabelDialog.text;
    // The number is shown when the memo was last filled for another first block, and this has to
    // be checked before Decode is called.
    if (chains->first != blockNumber && e.showBlockNumber) e.showBlockNumber(blockNumber);
    // A failed decode clears the dialog's text as well as the memo's, so neither keeps a partial
    // or earlier text; the entry then gets an empty comment.
    if (!chains->Decode(blockNumber)) {
        g_sectionLabelDialog.text.clear();
        chains->text.clear();
    }
    return chains->text;
}

void WriteCommentEntry(DocEntryContext& e) {
    // Called before the mode is tested, so the memo is updated in text mode and in ladder mode
    // alike.
    const std::string text = CommentEntryText(e);
    if (!e.ladder) {
        e.report.Text(Format("TYPE=%d [ COMMENT  ] \n%s", e.view.block.type, text.c_str()));
        return;
    }
    e.report.Text(TypeHeaderRow(e.view.block.type, "[ COMMENT ]"));
    e.report.Text(LadderBlankRow());
    g_rungRows.ComposeAll({kCommentEdge, kCommentBody, kCommentMiddle, kCommentBody, kCommentEdge});
    // The first 52 characters go to row 1. A text of 60 characters leaves 8 for row 2.
    g_rungRows.Put(1, kCommentColumn, std::string_view(text).substr(0, kCommentRowChars));
    // For a shorter text this test is needed, not just a saving: substr throws when its start lies
    // past the end. The second part isn't cut here.
    if (text.size() > kCommentRowChars)
        g_rungRows.Put(2, kCommentColumn, std::string_view(text).substr(kCommentRowChars));
    g_rungRows.WriteTo(e.report);
    e.report.Text(LadderBlankRow());
}

// --- staggered start ---

void WriteStaggeredStartEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        WriteOperandRecord(e, kStaggerRecord);
        return;
    }
    e.report.Text(TypeHeaderRow(b.type, "[ STAGGERED START ]"));
    e.report.Text(LadderBlankRow());
    // Process variable in, current stages out. The remaining operand, OP1, is an output too and
    // gets the next band.
    ProcessBand(
        e, {kBoxCellHeadLine, kBoxPvResultRung, kStaggerTriggerLine, kBoxTwoLabelLine, kStaggerNameLine});
    // Register 1 is the one captioned as the number of stages. It is read live, so the box shows 0
    // when the controller can't be read.
    const int stages = RegisterNumber(Register(e, 1));
    g_rungRows.ComposeAll({kBoxWallLine, kStaggerOutputRung, kStaggerStagesLine, kBoxWallLine, kBoxWallLine});
    // Has to follow ComposeAll, which puts the empty brackets into row 2.
    PutNumber(2, kStaggerStagesColumn, "(%3d)", stages);
    Cell(kBoxRightCell, 1, b);
    g_rungRows.WriteTo(e.report);
    // One band for each of the p9 + 1 registers. From the sixth on, Caption returns the blank
    // caption.
    for (int i = 0; i <= b.p9; ++i)
        SetPointBand(e, i, Caption(kStaggerCaptions, i));
    BoxEnd(e.report);
}

// --- PID ---

void WritePidEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        WriteOperandRecord(e, kPidRecord);
        return;
    }
    // This register holds the place of the PID's first value among the RES_FLT points; the rows
    // below add 0 to 3 to it to name the individual values.
    const float resFltIndex = Register(e, kPidResFltIndexRegister);
    const float scale = Register(e, kPidScaleRegister);
    e.report.Text(TypeHeaderRow(b.type, "[  PID        ]"));
    e.report.Text(LadderBlankRow());
    ProcessBand(e, {kBoxCellHeadLine, kBoxPvResultRung, kBoxTwoLabelLine, kPidNameLine, kBoxWallLine});
    const bool fixedSetPoint = b.p9 >= kPidFixedSetPoint;
    // With a fixed set point there is no input to draw, so the band shows the tick output alone.
    // Otherwise the variable set point enters on the left.
    if (fixedSetPoint) {
        g_rungRows.ComposeAll({kBoxWallLine, kPidTickRung, kPidTickLine, kBoxWallLine, kBoxWallLine});
    } else {
        g_rungRows.ComposeAll(
            {kBoxWallLine, kPidVariableRung, kPidVariableLine, kBoxLeftLabelLine, kBoxWallLine});
        // Offset 2 is the variable set point, the same point that band i = 2 shows below: an index
        // of 7 gives RES_FLT 9 in both places.
        FormatOperandName(kBoxLeftCell, kObjResFlt, RegisterNumber(resFltIndex, 2), kCellKeep);
    }
    // OP1, the 50 ms tick, is an output and belongs in the right cell in both variants.
    Cell(kBoxRightCell, 1, b);
    g_rungRows.WriteTo(e.report);
    for (int i = 0; i <= b.p9; ++i) {
        // A scale that is not a number counts as set.
        const bool output =
            i == 0 || i == 1 || (i == 2 && b.p9 != kPidFixedSetPoint) || (i == 3 && scale != 0.0f);
        // Registers that aren't tied to a RES_FLT value get the plain band. Register 3 is one of
        // them when the scale is 0, as no scaled output is shown then.
        if (!output) {
            SetPointBand(e, i, Caption(kPidCaptions, i));
            continue;
        }
        g_rungRows.ComposeAll(
            {kBoxWallLine, kBoxOutputRung, kBoxMarkedLabelLine, kBoxTwoLabelLine, kBoxWallLine});
        ComposeIndexRung(kBoxOutputRung, i + 1);
        RegisterCell(b, i);
        // The left cell names the register and the right cell the RES_FLT point tied to it: with
        // an index of 7, band i = 1 shows point 8.
        FormatOperandName(kBoxRightCell, kObjResFlt, RegisterNumber(resFltIndex, i), kCellKeep);
        // The note table has four elements, and the index stays within it because `output` is
        // false for i above 3.
        PutBoxNote(2, kPidSideNotes[static_cast<std::size_t>(i)]);
        // The variable set point flows into the block, so the arrow is turned. This must come
        // after ComposeIndexRung, which writes the same row with the arrow pointing out.
        if (i == 2) g_rungRows.Put(1, kArrowColumn, "<<<");
        PutRowCaption(Caption(kPidCaptions, i));
        g_rungRows.WriteTo(e.report);
    }
    BoxEnd(e.report);
}

// --- proportional stager ---

void WritePropStagerEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    if (!e.ladder) {
        WriteOperandRecord(e, kStagerRecord);
        return;
    }
    // All ten registers are read before anything is drawn, so the counts, the flags and the bit
    // numbers of the whole box come from one pass. Unlike in the other boxes, p9 has no influence
    // on how many are shown.
    std::array<float, kStagerRegisters> r{};
    for (int j = 0; j < kStagerRegisters; ++j)
        r[static_cast<std::size_t>(j)] = Register(e, j);
    e.report.Text(TypeHeaderRow(b.type, "[ PROPORTIONAL STAGER ]"));
    e.report.Text(LadderBlankRow());
    ProcessBand(
        e, {kBoxCellHeadLine, kBoxPvResultRung, kStagerOperandLine, kStagerNameLine, kStagerNameEndLine});
    g_rungRows.ComposeAll(
        {kBoxWallLine, kStagerStartRung, kStagerRunBitLine, kBoxLeftLabelLine, kBoxWallLine});
    Cell(kBoxLeftCell, 1, b);
    // The run bit isn't an operand; it follows from register 0 plus the base, so r[0] = 5 gives
    // result bit 25.
    FormatOperandName(kBoxRightCell, kObjResBit, RegisterNumber(r[0], kStagerRunBitBase), kCellKeep);
    g_rungRows.WriteTo(e.report);

    // The register holds a float, so it is made an integer before its bits are tested; the mask
    // keeps the low 16. Bit 0 governs the hour counter band, bit 1 the feedback and alarm bands,
    // and bit 2 the count shown for those two.
    const int flags = RegisterNumber(r[kStagerFlagsRegister]) & 0xFFFF;
    const int mainStages = RegisterNumber(r[1]);
    // The product is formed in float and truncated afterwards: 4 main stages with 3 sub-stages
    // give 12.
    const int allStages = RegisterNumber(r[1] * r[2]);
    for (int i = 0; i < kStagerRegisters; ++i) {
        // The individual outputs always show their bits. The other three bands show them when
        // their flag is set and are drawn as plain registers otherwise.
        const bool bits = i == kStagerOutputBand || (i == kStagerHourBand && (flags & 1) != 0) ||
                          ((i == kStagerFeedbackBand || i == kStagerAlarmBand) && (flags & 2) != 0);
        if (bits) {
            g_rungRows.ComposeAll(
                {kBoxWallLine, kStagerBitRung, kBoxMarkedLabelLine, kBoxTwoLabelLine, kBoxWallLine});
            ComposeIndexRung(kStagerBitRung, i + 1);
            // The register's value is the number of the first bit and is shown as stored, without
            // the + 1 used for index bytes.
            FormatOperandName(kBoxRightCell, kObjResBit, RegisterNumber(r[static_cast<std::size_t>(i)]),
                              kCellKeep);
            // Feedback comes into the block, while the other bit bands lead out of it, so this
            // arrow alone is turned.
            if (i == kStagerFeedbackBand) g_rungRows.Put(1, kArrowColumn, "<<<");
            const char* note = i == kStagerOutputBand     ? "Stage indiv. outputs   "
                               : i == kStagerHourBand     ? "Main stage hour ct.bits"
                               : i == kStagerFeedbackBand ? "Feedback bits          "
                                                          : "Alarm output bits      ";
            // With 4 main stages, 12 stages in all and bit 2 of the flags set, the feedback and
            // alarm bands show 12 and the hour band 4. Without that bit feedback and alarms show 4
            // too; the individual outputs keep 12.
            const int count =
                i == kStagerOutputBand || (i != kStagerHourBand && (flags & 4) != 0) ? allStages : mainStages;
            PutBoxNote(2, note);
            PutBoxNote(3, Format(kBitCountNote, count));
        } else {
            // A register without bits has no right-hand output, so its number stands alone in the
            // left cell.
            g_rungRows.ComposeAll(
                {kBoxWallLine, kStagerRegisterRung, kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
            ComposeIndexRung(kStagerRegisterRung, i + 1);
        }
        // Both branches end with a freshly composed band in g_rungRows, so the register cell, the
        // caption and the writing are common to them and have to come last.
        RegisterCell(b, i);
        PutRowCaption(Caption(kStagerCaptions, i));
        g_rungRows.WriteTo(e.report);
    }
    BoxEnd(e.report);
}
