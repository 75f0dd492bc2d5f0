// The logic and compare instructions. So far the six compares: their
// descriptions, RES_BIT reads, rung, report boxes, references, search places,
// editor command and script decoder, then the rows.

#include <array>
#include <optional>
#include <string>

#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocLogicBoxes.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/ReportCells.h"
#include "plc/ScriptDecoding.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"

namespace {

using namespace places;

// ============================== what the family shares ==============================

// The refresh of a box whose result is its RES_BIT p9 + 1: no value, that bit.
void ReadBitResult(CLogic& e) {
    StoreLiveResult(e, 0.0f, ReadResultBit(e.m_block));
}

// The walk's read of the same bit.
void ReadResultBitEntry(DocReads& r) {
    r.liveBit = ReadResBitValue(r.block.p9, r.block.p9).value_or(0);
}

void FourOperandReferences(BlockReferences& r) {
    r.ResultAndOperands(kObjResBit, 4);
}

// ============================== the compares ==============================

bool CompareFamily(const LogicBlock& b) {
    return b.type >= kTypeCompareGreater && b.type <= kTypeCompareNotEqual;
}
const EditorCommand kCompareCommand{{IDC_LOGIC_COMPARE, IDC_LOGIC_SHORT_COMPARE},
                                    IDD_LOGIC_MATH_COMP,
                                    CompareFamily,
                                    kTypeCompareGreaterEqual,
                                    3};

// One row each; the report's texts follow from the sign.
struct Compare {
    int type;
    const char* sign;
    int symbol;
    const char* description;
};
constexpr std::array<Compare, 6> kCompares{{
    {kTypeCompareGreater, ">", IDB_PLC_GREATER,
     "TYPE=%d [ COMPARE > ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  > OP2:[ %s-%02d ]"},
    {kTypeCompareGreaterEqual, ">=", IDB_PLC_GREATER_EQUAL,
     "TYPE=%d [ COMPARE >= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  >= OP2:[ %s-%02d ]"},
    {kTypeCompareLess, "<", IDB_PLC_LESS,
     "TYPE=%d [ COMPARE < ] \nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  < OP2:[ %s-%02d ]"},
    {kTypeCompareLessEqual, "<=", IDB_PLC_LESS_EQUAL,
     "TYPE=%d [ COMPARE <= ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  <= OP2:[ %s-%02d ]"},
    {kTypeCompareEqual, "==", IDB_PLC_EQUAL,
     "TYPE=%d [ COMPARE == ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  == OP2:[ %s-%02d ]"},
    {kTypeCompareNotEqual, "!=", IDB_PLC_NOT_EQUAL,
     "TYPE=%d [ COMPARE != ]\nRES_BIT:[ %d ] = %d  [%s]\nOP1:[ %s-%02d ]  != OP2:[ %s-%02d ]"},
}};

const Compare& CompareOf(int type) {
    return kCompares.at(static_cast<std::size_t>(type - kTypeCompareGreater));
}

std::optional<std::string> DescribeCompare(const BlockText& t) {
    return t.Plain(CompareOf(t.b.type).description, false, 2);
}

void PaintCompare(BlockPainter& p) {
    p.CompareRung();
}

// Right-aligned to column 54, so that the sign stands at column 56 in every language.
const Texts6 kCompareWords = {"COMPARAR",    "COMPARE ",    "COMPARER",
                              "VERGLEICHEN", "CONFRONTARE", "VERGELIJKEN"};

// A compare's report texts, made once.
struct CompareBox {
    std::string record;
    Texts6 titles;
    std::string formula;
    FunctionBox box;
};

const std::array<CompareBox, kCompares.size()>& CompareBoxes() {
    static const auto boxes = [] {
        std::array<CompareBox, kCompares.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const std::string sign = kCompares[i].sign;
            CompareBox& c = made[i];
            // The first line keeps one width for both sign lengths.
            c.record = "TYPE=%d [ COMPARAR " + sign + (sign.size() == 1 ? " ] " : " ]") +
                       "\nRES_BIT:[ %d ] = %d (%s) \nOP1:[ %s-%02d ] (%s) " + sign + " OP2:[ %s-%02d ] (%s) ";
            for (std::size_t l = 0; l < c.titles.size(); ++l)
                c.titles[l] = Format("|%54s %-50s|\n", kCompareWords[l].c_str(), sign.c_str());
            c.formula = "     R = A" + sign + "B";
            c.box = {kCompares[i].type, c.record.c_str(), 2, false, &c.titles, "A", c.formula.c_str(), {"B"},
                     kCellKeep};
        }
        return made;
    }();
    return boxes;
}

void WriteCompareEntry(DocEntryContext& e) {
    WriteFunctionBox(e, CompareBoxes().at(static_cast<std::size_t>(e.block.type - kTypeCompareGreater)).box);
}

constexpr InstructionBehaviour CompareRow(int symbol) {
    return {
        .describe = DescribeCompare,
        .liveRead = ReadBitResult,
        .symbol = symbol,
        .scene = PaintCompare,
        .reportReads = ReadResultBitEntry,
        .reportEntry = WriteCompareEntry,
        .references = FourOperandReferences,
        .resultPlaces = &kBitResultPlaces,
        .operandPlaces = &kTwoOperandPlaces,
        .modifyCommand = &kCompareCommand,
        .decode = DecodeResultAndOperands,
        .without = "panelRead: the rung reads nothing more",
    };
}

const std::array<InstructionBehaviour, kCompares.size()> kCompareRows = [] {
    std::array<InstructionBehaviour, kCompares.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = CompareRow(kCompares[i].symbol);
    return rows;
}();

} // namespace

const InstructionBehaviour& LogicInstructions(int type) {
    return kCompareRows.at(static_cast<std::size_t>(type - kTypeCompareGreater));
}
