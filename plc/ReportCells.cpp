/*
 * Builds the pieces that report entries have in common and keeps count of where the program reads
 * and writes its variables. Operand cells are laid over a rung's templates in g_rungRows, while
 * text records are formatted straight from a block's kind and index pairs. For the cross
 * references, the table must be reset before the first block; each block's type then picks a
 * function that records reads and writes through BlockReferences, all ending in RecordReference.
 * The closing section turns one kind's records into text. Recording and writing both add to
 * g_crossRefCounters, which the reset clears.
 */
#include "plc/ReportCells.h"

#include <algorithm>
#include <cstdio>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/InstructionBehaviour.h"
#include "schedules/PointLabels.h"
#include "state/Language.h"

// With four-byte integers this is about 3 MB (16 kinds of 2048 records, 23 integers each), too
// much for a usual stack, hence the static storage.
CrossRefTable g_crossRefTable;

namespace {

constexpr int kCellNameWidth = 12;
constexpr int kLabelHalf = 9;
constexpr int kLabelField = 18;
constexpr int kRemovedBranch = 19; // columns a removed branch blanks, from column - 4

// Counts read from the controller are bounded: nothing larger is recorded.

} // namespace

// --- the operand cell ---

void FillOperandCell(RungRows& rows, int column, int kindByte, int number, int mode, std::string_view label) {
    // The cut at 12 columns keeps a long name from running into the cell beside it.
    rows.Put(0, column, std::string_view(OperandCellText(kindByte, number)).substr(0, kCellNameWidth));

    // The label ends at an embedded null, if it has one, or at 18 characters. Padding it back to
    // 18 makes blanks overwrite what the template or an earlier cell left there. "PUMP MOTOR 12"
    // becomes "PUMP MOTO" in row 2 and "R 12" with five blanks in row 3.
    std::string field(label.substr(0, std::min<std::size_t>(label.find('\0'), kLabelField)));
    field.resize(kLabelField, ' ');
    rows.Put(2, column, std::string_view(field).substr(0, kLabelHalf));
    rows.Put(3, column, std::string_view(field).substr(kLabelHalf, kLabelHalf));
    rows.Put(2, column + kLabelHalf, " ");
    rows.Put(3, column + kLabelHalf, " ");

    // An operand that is present keeps the contact from the template, so the mode matters for kind
    // 0 alone.
    if (kindByte != 0) return;
    if (mode == kCellWire) {
        rows.Put(1, column + 4, "---");
    } else if (mode == kCellRemove && column >= 4) {
        rows.Put(1, column - 4, std::string(kRemovedBranch, ' '));
    }
}

void FormatOperandName(int column, int kindByte, int number, int mode) {
    FillOperandCell(g_rungRows, column, kindByte, number, mode, OperandLabel(kindByte, number));
}

// The templates must go in first, since the cells are written over them; where two cells overlap,
// the later one in the list wins.
void ComposeRung(const std::array<const char*, kRungRowCount>& templates, std::initializer_list<RungCell> cells) {
    g_rungRows.ComposeAll(templates);
    for (const RungCell& cell : cells)
        FormatOperandName(cell.column, cell.kindByte, cell.number, cell.mode);
}

std::string OperandLabel(int kindByte, int number) {
    return GetPointLabel(static_cast<std::uint8_t>(kindByte), static_cast<std::uint8_t>(number), 0);
}

// The stored index is zero-based and the printed number one-based, padded to at least two digits:
// index 4 prints as 05 and index 119 as 120.
std::string OperandText(int kindByte, int indexByte, int language) {
    return Format("%s-%02d", std::string(DocKindName(kindByte, language)).c_str(), indexByte + 1);
}

std::string OperandTextAndLabel(int kindByte, int indexByte, int language) {
    return Format("[ %s ] (%s)", OperandText(kindByte, indexByte, language).c_str(),
                  OperandLabel(kindByte, indexByte + 1).c_str());
}

RecordOperand RecordOperandOf(int kindByte, int indexByte, int language) {
    return {std::string(DocKindName(kindByte, language)), indexByte + 1, OperandLabel(kindByte, indexByte + 1)};
}

// A count above 4 is held to the four pairs a block has. Pairs beyond the count keep empty strings
// and number 0, so ResultRecord can pass all four to the format without checking.
std::array<RecordOperand, 4> RecordOperands(const LogicBlock& b, int count, int language) {
    const int pairs[4][2] = {{b.p1, b.p2}, {b.p3, b.p4}, {b.p5, b.p6}, {b.p7, b.p8}};
    std::array<RecordOperand, 4> operands;
    for (int i = 0; i < std::min(count, 4); ++i)
        operands[static_cast<std::size_t>(i)] = RecordOperandOf(pairs[i][0], pairs[i][1], language);
    return operands;
}

namespace {

// Every operand slot goes to the format; one that names fewer leaves the rest.
template <typename Live>
std::string ResultRecord(const char* format, const LogicBlock& b, int resultKind, Live live, int count,
                         int language) {
    // The label strings are held in locals because the format call takes bare pointers into them.
    // The live argument's type must fit the format's third specifier: an integer for a bit, a
    // double for a value.
    const std::string result = OperandLabel(resultKind, b.p9 + 1);
    const auto o = RecordOperands(b, count, language);
    return Format(format, b.type, b.p9 + 1, live, result.c_str(), o[0].name.c_str(), o[0].number,
                  o[0].label.c_str(), o[1].name.c_str(), o[1].number, o[1].label.c_str(), o[2].name.c_str(),
                  o[2].number, o[2].label.c_str(), o[3].name.c_str(), o[3].number, o[3].label.c_str());
}

} // namespace

std::string BitResultRecord(const char* format, const LogicBlock& block, int liveBit, int count, int language) {
    return ResultRecord(format, block, kObjResBit, liveBit, count, language);
}

std::string ValueResultRecord(const char* format, const LogicBlock& block, float liveValue, int count,
                              int language) {
    return ResultRecord(format, block, kObjResFlt, static_cast<double>(liveValue), count, language);
}

// --- the cross-reference table ---

int CrossRefKindLimit(int kind, bool gatewayStandalone, bool expandedPoints) {
    struct Limits {
        int normal;
        int gateway;
    };
    // The row's position is the kind number. A limit of 0 keeps a kind out of the section
    // altogether, which is how references of absent operands (kind 0) are left out. No limit
    // exceeds the 2048 records kept for a kind.
    static constexpr std::array<Limits, kOperandKindRows> kLimits = {{
        {0, 0},
        {40, 2000},
        {40, 40},
        {10, 2000},
        {60, 60},
        {100, 1100},
        {100, 1100},
        {100, 1100},
        {255, 1255},
        {255, 1255},
        {16, 1016},
        {255, 2000},
        {255, 255},
        {0, 0},
        {0, 0},
        {0, 0},
    }};
    if (kind < 0 || kind >= kOperandKindRows) return 0;
    // Tested before the table is used, so expanded points override both columns: 255 is returned
    // for these two kinds even on a standalone gateway.
    if (expandedPoints && (kind == kObjResFlt || kind == kObjRemote)) return 255;
    const Limits& limits = kLimits[static_cast<std::size_t>(kind)];
    return gatewayStandalone ? limits.gateway : limits.normal;
}

void ResetCrossReferences(CrossRefTable& table, int language, bool gatewayStandalone, bool expandedPoints) {
    g_crossRefCounters = {};
    for (int kind = 0; kind < kOperandKindRows; ++kind) {
        CrossRefKind& entry = table[static_cast<std::size_t>(kind)];
        entry.name = {};
        const std::string_view name = DocKindName(kind, language);
        // At most 11 characters are copied into the cleared 12, so the name keeps its terminating
        // null; WriteEntry reads it as a C string.
        std::copy_n(name.data(), std::min(name.size(), entry.name.size() - 1), entry.name.data());
        entry.limit = CrossRefKindLimit(kind, gatewayStandalone, expandedPoints);
        entry.records.fill({});
    }
}

// A kind or index out of range is counted and dropped before the table is touched. The index is
// checked against the table's size, not the kind's limit, so a number above the limit is still
// recorded.
void RecordReference(int blockIndex, bool read, CrossRefTable& table, int kindByte, int index) {
    if (kindByte < 0 || kindByte >= kOperandKindRows) {
        ++g_crossRefCounters.regionErrors;
        return;
    }
    if (index < 0 || index >= kCrossRefIndices) {
        ++g_crossRefCounters.objectNumberErrors;
        return;
    }
    CrossRefRecord& record =
        table[static_cast<std::size_t>(kindByte)].records[static_cast<std::size_t>(index)];
    ++(read ? record.readCount : record.writeCount);
    // refCount is both the next free slot and the running total, so the block is stored before the
    // increment. After 25 references the list holds the first 20 and refCount is 25. Block numbers
    // are one-based, which leaves 0 to mean an unused slot. A block that uses a variable twice is
    // listed twice.
    if (record.refCount < kCrossRefBlocks)
        record.blocks[static_cast<std::size_t>(record.refCount)] = blockIndex + 1;
    ++record.refCount;
}

// The block, the table and the reader are held by reference and must outlive this object.
// RecordBlockReferences meets this by building and using it within one statement.
BlockReferences::BlockReferences(int blockIndex, const LogicBlock& block, CrossRefTable& table,
                                 const RegisterRead& readValue)
    : b(block), index_(blockIndex), table_(table), read_(readValue) {}

void BlockReferences::R(int kind, int index) {
    RecordReference(index_, true, table_, kind, index);
}

void BlockReferences::W(int kind, int index) {
    RecordReference(index_, false, table_, kind, index);
}

// The count must not exceed 4, as it is not bounded here. Absent operands are recorded as well,
// under kind 0.
void BlockReferences::Operands(int count) {
    const int pairs[4][2] = {{b.p1, b.p2}, {b.p3, b.p4}, {b.p5, b.p6}, {b.p7, b.p8}};
    for (int i = 0; i < count; ++i)
        R(pairs[i][0], pairs[i][1]);
}

void BlockReferences::ResultAndOperands(int kind, int count) {
    W(kind, b.p9);
    Operands(count);
}

// An empty reader counts as a failed read, so a walk without register access passes through the
// same path.
std::optional<float> BlockReferences::Value(int kind, int number) const {
    return read_ ? read_(kind, number) : std::nullopt;
}

// The clamp keeps a wild register value from driving a long loop of references: with the default
// limit 1000 becomes 256, and -3 becomes 0. An unread value stays empty rather than turning into
// 0.
std::optional<int> BlockReferences::Count(std::optional<float> value, int limit) {
    if (!value) return std::nullopt;
    return std::clamp(TruncateToInt(*value), 0, limit);
}

// Wraps within a byte: 1 gives 0, 0 gives 255, and 300 gives 43 (low byte 44, less one).
int BlockReferences::ByteLessOne(float value) {
    return ((TruncateToInt(value) & 0xFF) - 1) & 0xFF;
}

int BlockReferences::LowByte(float value) {
    return TruncateToInt(value) & 0xFF;
}

void BlockReferences::Record() {
    // A type without a references function records nothing.
    if (const auto record = BehaviourOf(b.type).references) record(*this);
}

void RecordBlockReferences(int blockIndex, const LogicBlock& block, CrossRefTable& table,
                           const RegisterRead& readValue) {
    BlockReferences(blockIndex, block, table, readValue).Record();
}

// --- the cross-reference section ---

namespace {

const Texts6 kNameLine = {"\t%s-%02d %c\tNombre: [%s]\n", "\t%s-%02d %c\tName:   [%s]\n",
                          "\t%s-%02d %c\tNom:    [%s]\n", "\t%s-%02d %c\tName:   [%s]\n",
                          "\t%s-%02d %c\tNome:   [%s]\n", "\t%s-%02d %c\tNaam:   [%s]\n"};
const Texts6 kOperandLine = {
    "\t\t\tencontrada como operando:\t %3d ",    "\t\t\tfound as operand:        \t %3d ",
    W("\t\t\ttrouvé que opérande:     \t %3d "), "\t\t\tals Operanden gefunden:  \t %3d ",
    "\t\t\ttrovati come operando:   \t %3d ",    "\t\t\tgevonden als operand:    \t %3d "};
const Texts6 kUnusedWarning = {
    W("\tAviso,    esta variable no está siendo usada como operando en ninguna parte del programa.\n"),
    "\tWarning,  this variable is not being used as an operand anywhere in the program.\n",
    W("\tAvis,     cette variable est pas utilisé comme opérant partout dans le programme.\n"),
    W("\tWarnung,  diese Variable nicht als Betriebs überall im Programm verwendet wird.\n"),
    "\tAvviso,   questa variabile non viene utilizzata come operante ovunque nel programma.\n",
    "\tWaarschuwing, wordt deze variabele niet wordt gebruikt als ergens actief zijn in het programma.\n"};
const Texts6 kResultLine = {
    "\t\t\tencontrada como resultado:\t %3d \n",    "\t\t\tfound as result:          \t %3d \n",
    W("\t\t\ttrouvé à la suite:        \t %3d \n"), "\t\t\tals Ergebnis gefunden:    \t %3d \n",
    "\t\t\ttrovato come risultato:   \t %3d \n",    "\t\t\taangetroffen als gevolg:  \t %3d \n"};
const Texts6 kTotalLine = {
    "\t\t\tencontrada en total:\t\t %3d \n",    "\t\t\ttotal found         \t\t %3d \n",
    W("\t\t\ttrouvés total:      \t\t %3d \n"), "\t\t\tinsgesamt gefunden: \t\t %3d \n",
    "\t\t\ttrovato totale:     \t\t %3d \n",    "\t\t\ttotaal gevonden:    \t\t %3d \n"};
const Texts6 kBlocksLabel = {"\t\t\tEn Bloques:\t", "\t\t\tIn instr.#:\t", "\t\t\tDans ins.#:\t",
                             "\t\t\tIm Anweis.:\t", "\t\t\tIn istr.#s:\t", "\t\t\tIn instr.#:\t"};
const Texts6 kWrittenTwice = {
    W("\tError:  variable usada como resultado más de una vez, puede causar errores de operación !"),
    "\tError: variable used as a result more than once, can cause operational errors !\n",
    W("\tErreur: variable utilisée comme un résultat plus d'une fois, peut provoquer des erreurs "
      "opérationnelles !\n"),
    "\tFehler: Variable mehr als einmal als Ergebnis verwendet, kann Betriebsfehler verursachen !\n",
    W("\tErrore: variabile utilizzata come un risultato più di una volta, può causare errori operativi !\n"),
    "\tFout: variabele gebruikt als resultaat meer dan eens, kunnen operationele fouten veroorzaken !\n"};

// Must stay at least half of kCrossRefBlocks: WriteEntry breaks the line once, after the tenth
// number, which is enough for the 20 kept.
constexpr int kBlocksPerLine = 10;

void WriteEntry(ReportWriter& report, const CrossRefKind& entry, int kind, int i, int language,
                const LabelLookup& label) {
    const CrossRefRecord& record = entry.records[static_cast<std::size_t>(i)];
    if (kind == kObjResBit) {
        // RES_BIT indices 0 to 19 are headed LIGHT_GRP-1 to 20 and indices 20 to 31 BIT_TIMER-1 to
        // 12; higher ones get no extra line.
        if (i < 20) {
            report.Text(Format("\tLIGHT_GRP-%d\n", i + 1));
        } else if (i < 32) {
            report.Text(Format("\tBIT_TIMER-%d\n", i - 19)); // timer 1's bit is RES_BIT index 20
        }
    }
    const bool register_ = kind == kObjResBit || kind == kObjResFlt || kind == kObjTimer;
    const std::string name(entry.name.data());
    const std::string text = label ? label(kind, i + 1) : std::string("    ");
    std::array<char, 200> line{};
    // The bounded write cuts a line at 199 characters instead of overrunning the buffer.
    std::snprintf(line.data(), line.size(), Tr6(kNameLine, language).c_str(), name.c_str(), i + 1,
                  register_ ? ' ' : '\t', text.c_str());
    report.Text(line.data());

    report.Text(Format(Tr6(kOperandLine, language).c_str(), record.readCount));
    // The section calls this for variables with at least one reference, so a read count of 0 means
    // written but never read.
    if (record.readCount != 0) {
        report.Text("\n");
    } else {
        report.Text(Tr6(kUnusedWarning, language));
        ++g_crossRefCounters.warnings;
    }
    report.Text(Format(Tr6(kResultLine, language).c_str(), record.writeCount));
    report.Text(Format(Tr6(kTotalLine, language).c_str(), record.refCount));
    report.Text(Tr6(kBlocksLabel, language));
    int printed = 0;
    for (int block : record.blocks) {
        if (block == 0) continue;
        if (printed == kBlocksPerLine) report.Text("\n\t\t\t\t\t");
        report.Text(Format("[%03d], ", block));
        ++printed;
    }
    // The two counts together equal refCount, so the mark appears as soon as a reference found no
    // slot in the block list.
    if (record.readCount + record.writeCount > kCrossRefBlocks) report.Text("[++...]");
    report.Text("\n");
    // This counts writes, not blocks: two writes from the same block raise the error too.
    if (record.writeCount > 1) {
        report.Text(Tr6(kWrittenTwice, language));
        ++g_crossRefCounters.errors;
    }
    report.Text("\n\n");
}

} // namespace

void WriteCrossReferenceSection(ReportWriter& report, const CrossRefTable& table, int kind, int language,
                                const LabelLookup& label) {
    report.Text("\n=========================================================================================="
                "==============\n");
    if (kind < 0 || kind >= kOperandKindRows) {
        report.Text(Format("ERROR: region uknown (%d)\n", kind));
        return;
    }
    report.Text(CategoryHeading(kind, language) + "\n\n");
    const CrossRefKind& entry = table[static_cast<std::size_t>(kind)];
    // Numbers above the kind's limit are skipped even if they were recorded, so they add no
    // warnings or errors either. With a limit of 10, indices 0 to 9 are looked at.
    for (int i = 0; i < std::min(entry.limit, kCrossRefIndices); ++i) {
        const CrossRefRecord& record = entry.records[static_cast<std::size_t>(i)];
        if (record.readCount != 0 || record.writeCount != 0)
            WriteEntry(report, entry, kind, i, language, label);
    }
}
