#pragma once
// What every entry of the documentation report shares: the operand cell of a
// ladder rung (name, label, wiring of an absent operand), the cross-reference
// table that the walk fills block by block, and the cross-reference section of
// one operand kind that the report's closing part writes.

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "device/LadderRows.h"
#include "device/LogicBlock.h"
#include "device/OperandKinds.h"

class ReportWriter;
class RungRows;

// --- the operand cell ---

// How a cell of an absent operand (kind 0) is wired.
enum CellWiring : int {
    kCellKeep = 0,   // the contact stays, name and label blank
    kCellRemove = 1, // the branch's wire and contact vanish (19 columns from column - 4)
    kCellWire = 2,   // the contact becomes plain wire
};

// Fills the cell at `column` of the rung: the kind's name text with the number
// in row 0 (12 columns), the label's first nine characters in row 2 and the
// next nine in row 3 (then a blank), and for kind 0 the wiring.
void FillOperandCell(RungRows& rows, int column, int kindByte, int number, int mode, std::string_view label);
// The same on g_rungRows, with the point's label from GetPointLabel.
void FormatOperandName(int column, int kindByte, int number, int mode);

// One cell of a rung, as FormatOperandName takes it.
struct RungCell {
    int column;
    int kindByte;
    int number;
    int mode = kCellKeep;
};
// A rung in g_rungRows: rows 0..4 from their templates, then the cells in order.
// Patches follow, then g_rungRows.WriteTo.
void ComposeRung(const std::array<const char*, kRungRowCount>& templates, std::initializer_list<RungCell> cells);

// --- text records ---

// The label of an operand (kind byte, one-based number) as a text record
// prints it: taken at once, since the next look-up reuses the label buffer.
std::string OperandLabel(int kindByte, int number);
// "%s-%02d": the report's kind name and the one-based number of an operand
// pair as stored (kind byte, index byte).
std::string OperandText(int kindByte, int indexByte, int language);
// "[ %s-%02d ] (%s)": the operand as OperandText, then its label.
std::string OperandTextAndLabel(int kindByte, int indexByte, int language);

// An operand pair as a text record lists it: the report's kind name, the
// one-based number and the point's label, each taken at once.
struct RecordOperand {
    std::string name;
    int number = 0;
    std::string label;
};
RecordOperand RecordOperandOf(int kindByte, int indexByte, int language);
// The first `count` of the block's pairs p1/p2 .. p7/p8; the rest left empty.
std::array<RecordOperand, 4> RecordOperands(const LogicBlock& block, int count, int language);
// A record of an instruction with a result register, one formatted write: the
// format takes the type, the result's number (p9 + 1), its live bit (%d, RES_BIT)
// or value (%f, RES_FLT) and its label, then kind name, number and label of each
// of the first `count` operand pairs.
std::string BitResultRecord(const char* format, const LogicBlock& block, int liveBit, int count, int language);
std::string ValueResultRecord(const char* format, const LogicBlock& block, float liveValue, int count, int language);

// --- the cross-reference table ---

inline constexpr int kCrossRefIndices = 2048;
inline constexpr int kCrossRefBlocks = 20; // block numbers kept per variable

struct CrossRefRecord {
    int readCount = 0;                         // references as an operand
    int writeCount = 0;                        // references as a result
    int refCount = 0;                          // all references
    std::array<int, kCrossRefBlocks> blocks{}; // one-based, the first references in walk order
};

struct CrossRefKind {
    std::array<char, 12> name{}; // the report's kind name
    int limit = 0;               // how many numbers the section lists
    std::array<CrossRefRecord, kCrossRefIndices> records{};
};

using CrossRefTable = std::array<CrossRefKind, kOperandKindRows>;
// Fixed and process-wide: recording is a constant-time update.
extern CrossRefTable g_crossRefTable;

// The walk's counters of what could not be recorded or looks wrong.
struct CrossRefCounters {
    int regionErrors = 0;       // kind bytes of 16 and above
    int objectNumberErrors = 0; // indices outside 0..2047
    int warnings = 0;           // variables written but never read
    int errors = 0;             // variables written by more than one block
};
inline CrossRefCounters g_crossRefCounters;

// The numbers of a kind the section lists: the gateway's own PLCs have more;
// dual-core or expanded points keep RES_FLT and RMT at 255.
int CrossRefKindLimit(int kind, bool gatewayStandalone, bool expandedPoints);
// Before a walk's first block: names by language, limits, every record and
// counter zeroed.
void ResetCrossReferences(CrossRefTable& table, int language, bool gatewayStandalone, bool expandedPoints);

// One reference of block `blockIndex` (zero-based): read = an operand, else a
// result. The kind byte is used whole (packed index bits make it a region error).
void RecordReference(int blockIndex, bool read, CrossRefTable& table, int kindByte, int index);

// The present value of a point (kind, number as sent); nullopt when it could
// not be read (nothing derived from it is recorded then).
using RegisterRead = std::function<std::optional<float>(int kind, int number)>;
// The references of one block, with the register values read on the way; a
// type's references column records them through R and W.
class BlockReferences {
public:
    BlockReferences(int blockIndex, const LogicBlock& block, CrossRefTable& table,
                    const RegisterRead& readValue);

    void Record();

    const LogicBlock& b;
    void R(int kind, int index); // read
    void W(int kind, int index); // written
    void Operands(int count);    // OP1 .. OPcount read
    // A box's result register of `kind` in p9 written, then OP1 .. OPcount read.
    void ResultAndOperands(int kind, int count);
    // A point's present value; nullopt when it could not be read.
    std::optional<float> Value(int kind, int number) const;
    // A count read from the controller, within 0..limit; nullopt when unread.
    static std::optional<int> Count(std::optional<float> value, int limit = kMaxDerivedCount);
    // The low byte of the value less one, kept to a byte (the PID's register base).
    static int ByteLessOne(float value);
    static int LowByte(float value);

    static constexpr int kMaxDerivedCount = 256;

private:
    int index_;
    CrossRefTable& table_;
    const RegisterRead& read_;
};

// Every reference of a block, by its type, with the configuration registers
// some instructions keep in the controller.
void RecordBlockReferences(int blockIndex, const LogicBlock& block, CrossRefTable& table,
                           const RegisterRead& readValue);

// --- the cross-reference section ---

using LabelLookup = std::function<std::string(int kind, int number)>;
// The section of `kind` (1..12 as the closing part calls it): heading, then an
// entry for every listed number that was read or written. Counts warnings and
// errors into g_crossRefCounters.
void WriteCrossReferenceSection(ReportWriter& report, const CrossRefTable& table, int kind, int language,
                                const LabelLookup& label);
