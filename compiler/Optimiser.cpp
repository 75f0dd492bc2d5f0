/*
 * Works line by line from one stage file to the next, joining two adjacent assignments into one
 * block and closing the gap in the numbers that follow. DualAssignmentPass holds back an
 * OUT_ASSIGN line, with the listing lines after it, until a later line shows whether a partner
 * follows. RemapLabels has to run on that output, because it takes block counts and label
 * positions from the renumbered lines and stores them in the CompilerState. The small column
 * helpers rely on the fixed layout of instruction and listing lines. A failure is reported into
 * the output being written and ends the stage.
 */
#include "compiler/Optimiser.h"

#include <optional>
#include <string>
#include <vector>

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/Operands.h"
#include "compiler/Preprocessor.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kStageLine = 1000;            // characters of a line of an intermediate file
constexpr std::size_t kReadBuffer = kStageLine + 3; // room to see a line that is too long
constexpr std::size_t kMaxBufferedLines = 30;
constexpr std::size_t kOperandsColumn = 25; // after OUT_ASSIGN's word and its blank
constexpr std::size_t kListingCloseColumn = 21;
constexpr std::string_view kFullLabel = "\t// Full label: [";

// False at the end of the input. A line of exactly 1000 characters passes; the buffer is larger
// than the limit, so a longer line comes back with more than 1000 characters and is flagged
// instead of being split unnoticed.
bool ReadLine(TextFile& in, std::string& line, bool& tooLong) {
    if (!in.Gets(line, kReadBuffer)) return false;
    tooLong = WithoutLineEnd(line).size() > kStageLine;
    return true;
}

bool IsListingLine(const std::string& line) {
    return line.size() > kListingCloseColumn && line[0] == '[' && line[kListingCloseColumn] == ']';
}

// "  {p}\tPLC[nnn] " with PLC 1..3.
bool IsInstructionLine(const std::string& line) {
    // The size test comes first so that the reads behind it stay inside the line. PlcOf and
    // BlockOf read fixed columns unchecked and are called on lines that passed here.
    return line.size() > kInstructionMnemonicColumn && line.starts_with("  {") && line[3] >= '1' &&
           line[3] <= '3' && line.compare(4, 6, "}\tPLC[") == 0;
}

int PlcOf(const std::string& line) {
    return line[kInstructionPlcColumn] - '0';
}

int BlockOf(const std::string& line) {
    return static_cast<int>(ScanInteger(std::string_view(line).substr(kInstructionBlockColumn)).value_or(0));
}

std::string WordAt(const std::string& line, std::size_t column) {
    if (column >= line.size()) return {};
    const std::size_t end = line.find_first_of(" \t\r\n", column);
    return line.substr(column, end == std::string::npos ? std::string::npos : end - column);
}

std::string From(const std::string& line, std::size_t column) {
    return column < line.size() ? line.substr(column) : std::string();
}

// Holds back at most one assignment. The paths that write or merge it also empty buffered_, so
// listing lines keep their place. Example for the numbers: blocks 5 and 6 merge into 5 and shift_
// becomes 1, so block 7 is written as 6; if 8 and 9 merge next, they become 7 and block 10 becomes
// 8.
class DualAssignmentPass {
public:
    DualAssignmentPass(CompilerState& compiler, TextFile& out) : c_(compiler), out_(out) {}
    int Line(const std::string& line);
    int Finish();

private:
    int Listing(const std::string& line);
    void Instruction(const std::string& line);
    void FlushPending(int block, std::string text);
    void FlushBuffered();
    bool WritesEeprom(const std::string& line);

    struct Pending {
        std::string line;
        int block;
    };

    CompilerState& c_;
    TextFile& out_;
    int plc_ = 0;
    int shift_ = 0; // pairs merged so far in the PLC
    std::optional<Pending> pending_;
    std::vector<std::string> buffered_; // listing lines after the pending assignment
    int merged_ = 0;
    // Set by Instruction and reported by the next call of Line or by Finish, so the error appears
    // after the assignment itself has been handled.
    bool eepromDestination_ = false;
};

int DualAssignmentPass::Line(const std::string& line) {
    if (eepromDestination_) return ReportCompileError(c_, out_, kErrEepromWritesDisabled);
    if (IsListingLine(line)) return Listing(line);
    if (!IsInstructionLine(line)) {
        // A line that is neither listing nor instruction, such as a // comment, breaks a pair: the
        // held assignment goes out alone, marked PR3-FIX, and a later one cannot join it across
        // this line.
        if (pending_) {
            FlushPending(pending_->block - shift_,
                         std::string(WithoutLineEnd(From(pending_->line, kInstructionMnemonicColumn))) +
                             " // PR3-FIX\n");
            FlushBuffered();
        }
        out_.Puts(line);
        return 0;
    }
    Instruction(line);
    return 0;
}

int DualAssignmentPass::Listing(const std::string& line) {
    const std::string word = WordAt(line, kListingTextColumn);
    // The permission lasts until the next OUT_ASSIGN, where Instruction clears it, so it covers a
    // single assignment block.
    if (word == "EE_WR" || word == "EEPROM_WRITE") c_.m_eepromWrite = 1;
    if (!pending_) {
        out_.Puts(line);
        return 0;
    }
    // Listing lines are buffered just while an assignment is held; the 31st before the next
    // instruction or other line ends the stage.
    if (buffered_.size() >= kMaxBufferedLines)
        return ReportCompileError(c_, out_, kErrLineTooLong, ReadyTextLostLines());
    buffered_.push_back(line);
    return 0;
}

void DualAssignmentPass::Instruction(const std::string& line) {
    const int plc = PlcOf(line);
    const int block = BlockOf(line);
    if (plc != plc_) {
        plc_ = plc;
        shift_ = 0;
    }
    if (WordAt(line, kInstructionMnemonicColumn) != Word(kTypeOutAssign)) {
        if (pending_) {
            FlushPending(pending_->block - shift_, From(pending_->line, kInstructionMnemonicColumn));
            FlushBuffered();
        }
        // The number alone changes; the text from the mnemonic on is copied with its line end.
        out_.Puts(Format("  {%d}\tPLC[%03d] ", plc, block - shift_) + From(line, kInstructionMnemonicColumn));
        return;
    }
    // WritesEeprom stands last because parsing an operand can change compiler state, and it is
    // skipped when writing is permitted. The test must precede the reset of m_eepromWrite below.
    // Both halves of a pair pass through it.
    if (!c_.m_gatewayScope && !c_.m_eepromWrite && !c_.m_eepromWriteGlobal && WritesEeprom(line))
        eepromDestination_ = true;
    c_.m_eepromWrite = 0;
    if (!pending_) {
        pending_ = Pending{line, block};
        return;
    }
    // Listing lines between the two assignments go out first. The merged block then takes the
    // first one's number and operands, followed by the operands of the second, whose line end
    // closes it.
    FlushBuffered();
    out_.Puts(Format("  {%d}\tPLC[%03d] ", plc, pending_->block - shift_) + WordAndBlank(kTypeOutAssign, kDualAssign) +
              std::string(WithoutLineEnd(From(pending_->line, kOperandsColumn))) + " " +
              From(line, kOperandsColumn));
    // Raised after the merged block is written: that block keeps the first number, and the blocks
    // behind it move down by one more.
    ++shift_;
    ++merged_;
    pending_.reset();
}

// The operand text is a source, a blank and a destination; without a blank the answer is false.
// The parser may rewrite its token, so it gets a copy.
bool DualAssignmentPass::WritesEeprom(const std::string& line) {
    const std::size_t source = kOperandsColumn;
    const std::size_t blank = line.find(' ', source);
    if (blank == std::string::npos) return false;
    std::string destination = WordAt(line, blank + 1);
    DbOperand op;
    ParseDbOperand(c_, op, destination);
    return op.type == kObjADF || op.type == kObjADI || op.type == kObjADB;
}

// Needs pending_ to be set and clears it. The PLC digit comes from the held line, as the line
// being handled may belong to another PLC.
void DualAssignmentPass::FlushPending(int block, std::string text) {
    out_.Puts(Format("  {%d}\tPLC[%03d] ", PlcOf(pending_->line), block) + text);
    pending_.reset();
}

void DualAssignmentPass::FlushBuffered() {
    for (const std::string& line : buffered_)
        out_.Puts(line);
    buffered_.clear();
}

int DualAssignmentPass::Finish() {
    if (eepromDestination_) return ReportCompileError(c_, out_, kErrEepromWritesDisabled);
    // No partner can follow at the end of the input, so a held assignment is written alone, then
    // its listing lines.
    if (pending_) {
        FlushPending(pending_->block - shift_, From(pending_->line, kInstructionMnemonicColumn));
        FlushBuffered();
    }
    out_.Puts(Format("// STAGE 3 END, Optimization of DualAssignments on all PLC's = %d\n", merged_));
    return 0;
}

// Without the option a stage copies its input and says so.
int Copy(CompilerState& compiler, TextFile& in, TextFile& out, int stage) {
    std::string line;
    bool tooLong = false;
    while (ReadLine(in, line, tooLong)) {
        if (tooLong) return ReportCompileError(compiler, out, kErrLineTooLong);
        out.Puts(line);
    }
    out.Puts(Format("// STAGE %d END, No optimization of DualAssignments was selected\n", stage));
    return 0;
}

struct LabelRecord {
    int plc;
    int block;
    std::string name;
};

// The label a LABEL line names: the whole name of a user label, else the word after LABEL.
std::string LabelName(const std::string& line) {
    const std::size_t full = line.find(kFullLabel, kInstructionMnemonicColumn);
    // Six characters are skipped: LABEL and the blank after it.
    if (full == std::string::npos) return WordAt(line, kInstructionMnemonicColumn + 6);
    std::string name(WithoutLineEnd(From(line, full + kFullLabel.size())));
    if (!name.empty()) name.pop_back(); // the "]"
    return name;
}

// After the optimiser the counts are final: a PLC whose program ends above the
// capacity does not fit, whatever stage 2 allowed.
int CheckCapacity(CompilerState& c, TextFile& out) {
    for (int plc = 1; plc <= kPlcCount; ++plc) {
        // PLC numbers start at 1, so entry 0 is not looked at. A PLC filled exactly to its
        // capacity passes.
        if (c.m_plcInstructionCount[static_cast<std::size_t>(plc)] <= kPlcInstructionCapacity) continue;
        out.Puts("**PLC INSTRUCTION NUMBER CAPACITY HAS BEEN EXCEEDED**\n");
        return ReportCompileError(c, out, kErrLinkerBlockRange);
    }
    return 0;
}

} // namespace

int OptimiseDualAssignments(CompilerState& compiler, TextFile& pr2, TextFile& pr3) {
    if (!compiler.m_dualOutputAssignments) return Copy(compiler, pr2, pr3, 3);
    // Only the EEPROM_WRITE lines of the listing count here, where they stand.
    compiler.m_eepromWrite = 0;
    DualAssignmentPass pass(compiler, pr3);
    std::string line;
    bool tooLong = false;
    while (ReadLine(pr2, line, tooLong)) {
        if (tooLong) return ReportCompileError(compiler, pr3, kErrLineTooLong);
        if (int failed = pass.Line(line)) return failed;
    }
    return pass.Finish();
}

int RemapLabels(CompilerState& compiler, TextFile& pr3, TextFile& pr4) {
    CompilerState& c = compiler;
    if (!c.m_dualOutputAssignments) {
        // Nothing was renumbered, so the label tables and counts of stage 2 still hold.
        if (int failed = Copy(c, pr3, pr4, 4)) return failed;
        return CheckCapacity(c, pr4);
    }
    std::vector<LabelRecord> records;
    std::string line;
    bool tooLong = false;
    while (ReadLine(pr3, line, tooLong)) {
        if (tooLong) return ReportCompileError(c, pr4, kErrLineTooLong);
        if (IsInstructionLine(line)) {
            const int plc = PlcOf(line);
            // Each instruction overwrites the count, so the number of the PLC's last line in the
            // file remains. A PLC without instruction lines keeps its earlier count.
            c.m_plcInstructionCount[static_cast<std::size_t>(plc)] = BlockOf(line);
            if (StartsWithWord(WordAt(line, kInstructionMnemonicColumn), kTypeSectionLabel)) {
                if (records.size() >= kMaxRemapLabels) return ReportCompileError(c, pr4, kErrTooManyLabels);
                records.push_back({plc, BlockOf(line), LabelName(line)});
            }
        }
        // The stage-2 label tables hold the old numbers.
        pr4.Puts(line.starts_with("LABEL[") || line.starts_with("LAB_T_") ? "// " + line : line);
    }
    pr4.Puts(Format("\n// ------------------ TEMP_LABELS = %d ------------------\n",
                    static_cast<int>(records.size())));
    int named = 0;
    for (const LabelRecord& r : records) {
        // Generated labels are left to the second loop. User labels fill the table from index 0
        // but are listed from 1.
        if (r.name.starts_with("LAB_T_")) continue;
        if (named >= kMaxLabels) return ReportCompileError(c, pr4, kErrTooManyLabels);
        const auto at = static_cast<std::size_t>(named++);
        // The table entry is cut to kMaxNameLength, while the listing line below shows the whole
        // name.
        c.m_labelName[at] = r.name.substr(0, kMaxNameLength);
        c.m_labelPlc[at] = r.plc;
        c.m_labelInstruction[at] = r.block;
        pr4.Puts(Format("LABEL[%03d] @ PLC%d[%03d] ", named, r.plc, r.block) + r.name + "\n");
    }
    c.m_labelCount = named;
    pr4.Puts("\n");
    // IF statements write their labels in the order of their numbers: the k-th is LAB_T_k.
    int slot = 0;
    for (const LabelRecord& r : records) {
        if (!r.name.starts_with("LAB_T_")) continue;
        // Slots start at 1 and entry 0 stays untouched. A label past kMaxTempLabel is still listed
        // but not stored.
        if (++slot <= kMaxTempLabel) {
            c.m_tempLabelInstruction[static_cast<std::size_t>(slot)] = r.block;
            c.m_tempLabelPlc[static_cast<std::size_t>(slot)] = r.plc;
        }
        pr4.Puts(r.name + Format(" @ PLC%d[%03d]\n", r.plc, r.block));
    }
    // Checked after the tables are written, so they can still be read in the output when a PLC is
    // too full; the stage end line is then absent.
    if (int failed = CheckCapacity(c, pr4)) return failed;
    pr4.Puts("\n// STAGE 4 END, remapping of labels\n");
    return 0;
}
