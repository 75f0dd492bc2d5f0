// The plant boxes: TOTALIZER, MINIMUM, MAXIMUM, AVERAGE, ALTER_PARALL and
// HOUR_METER. Each type's description, live and panel reads, picture, report
// entry, references, search places, editor command and script decoder, in that
// order, then the rows.

#include "plc/PlantInstructions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "device/ScriptDecoding.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxLines.h"
#include "plc/DocEntry.h"
#include "plc/DocLogicBoxes.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/ProgramWalk.h"
#include "plc/ReportCells.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "resources/celmora/StagerTemplates.h"
#include "state/Language.h"

namespace {

using namespace places;
using namespace script;

// ============================== TOTALIZER ==============================

// The period texts by p3: the first entry whose limit is not below p3.
struct Period {
    // The largest p3 this entry covers, itself included.
    int upTo;
    const char* text;
};
// Must stay in ascending order, because the search takes the first entry that fits, and the last
// entry serves as the fallback.
constexpr Period kTotalizerPeriods[] = {
    {0, "TOTALIZER ACCUMULATOR"},      {1, "Units period / minute"},      {5, "Units period / 5_minutes"},
    {10, "Units period / 10_minutes"}, {15, "Units period / 15_minutes"}, {20, "Units period / 20_minutes"},
    {30, "Units period / 30_minutes"}, {255, "Units period / houra"},
};

std::optional<std::string> DescribeTotalizer(const BlockText& t) {
    // p4 names the change that is counted: 0 a fall to 0, 1 a rise to 1, and any other value both.
    const char* change = t.b.p4 == 0 ? "->0" : t.b.p4 == 1 ? "->1" : "->0/1";
    // The search ends one entry early, so a value that fits none of the earlier limits gets the
    // last entry and the pointer can be used without a check. A p3 of 12 passes 0, 1, 5 and 10 and
    // stops at 15; a p3 of 45 ends on the last text.
    const Period* period = std::find_if(std::begin(kTotalizerPeriods), std::end(kTotalizerPeriods) - 1,
                                        [&t](const Period& p) { return t.b.p3 <= p.upTo; });
    const char* periodText = period->text;
    return Format(
        "TYPE=%d [ TOTALIZER, CHANGE DETECTION%s ] \nResult [ RES_FLT-%d ] = %1.3f\nOP1: Input=[ %s-%02d "
        "]\nOP2: Type=[ %s ] \nOP3: Last per.=[ %s-%02d ]\nOP4: Store in EEPROM=[ %s-%02d ]",
        t.T(), change, t.R(), t.Val(), t.K(1), t.N(1), periodText, t.K(3), t.N(3), t.K(4), t.N(4));
}

// The result register is read by the block refresh's rule, beyond RES_FLT-40 not at all.
BlockView ReadTotalizer(BlockView v) {
    // Compared with the zero-based p9: 39 is RES_FLT-40 and is still read, 40 is the first one
    // refused.
    constexpr int kResultRegisterLimit = 40;
    const LogicBlock& b = v.block;
    // The reference b stays good across this line: the result is assigned back into the same v, so
    // b sees the block that came back.
    v = ReadNothingMore(std::move(v));
    // There are three outcomes: 0 beyond the limit, the register's value after a good read, and
    // after a failed read the value that v already carried.
    if (b.p9 >= kResultRegisterLimit)
        v.resultValue = 0;
    else if (const std::optional<float> value = ReadResultRegister(b.p9))
        v.resultValue = *value;
    return v;
}

void PaintTotalizer(BlockPainter& p) {
    p.ValuePanel({.mark = [](BlockPainter& painter) { painter.Out(200, 180, "Totalizer"); }});
}

const Texts6 kTotalizerTitle = {
    "|                                              TOTALIZADOR                                              "
    "  |\n",
    "|                                              TOTALIZER                                                "
    "  |\n",
    "|                                              TOTALIZATEUR                                             "
    "  |\n",
    "|                                              SUMENZ\xC4HLER                                           "
    "     |\n",
    "|                                              TOTALIZZATOTE                                            "
    "  |\n",
    "|                                              TOTALISATOR                                              "
    "  |\n",
};
// Values of p3 that decide the shape of the report entry. From 1 to kLastPeriodMode it is a period
// in minutes; 0 and 254 are modes of their own.
constexpr int kAccumulatorMode = 0;
constexpr int kEnergyMode = 254;
constexpr int kLastPeriodMode = 60;

// The text put in must be exactly as long as TotalizerModeText makes it, or the right wall of the
// box moves out of line.
constexpr const char* kTotalizerModeRow =
    "|                                       %s                                    |\n";
constexpr const char* kTotalizerEepromNote = "|                                     (      + EEPROM          "
                                             ")                                          |\n";
constexpr const char* kTotalizerRung = "+--------] [-------->>> CNT          TOTAL "
                                       ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kTotalizerEnergyRow = "|                    |       SUM. 10 min.   |                   "
                                            "                                          |\n";
// Takes the five characters of TotalizerChangeText; a shorter text would shift the right wall.
constexpr const char* kTotalizerChangeRow = "|                    |  Chg.   = %s      |                      "
                                            "                                       |\n";
constexpr const char* kLastPeriodRung = "|                    |         LAST PERIOD "
                                        ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kSamplesRung = "|                    |     SAMPLES 10 MIN. "
                                     ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kEepromRung = "|                    |              EEPROM "
                                    ">>>---------------------------------------------( EE )---------+\n";

// Thirty characters by p3: accumulator, period by the next period not shorter,
// energy, or a configuration error.
std::string TotalizerModeText(int mode) {
    // This local type hides the file's Period inside the function. The table differs as well: it
    // has an entry of its own for 60 minutes and none for the accumulator.
    struct Period {
        int upTo;
        const char* text;
    };
    static constexpr Period kPeriods[] = {
        {1, "Periodo: unidades / 1_minuto  "},  {5, "Periodo: unidades / 5_minutos "},
        {10, "Periodo: unidades / 10_minutos"}, {15, "Periodo: unidades / 15_minutos"},
        {20, "Periodo: unidades / 20_minutos"}, {30, "Periodo: unidades / 30_minutos"},
        {60, "Periodo: unidades / 60 minutos"},
    };
    // The two special modes are tested before the table, since neither is a number of minutes.
    if (mode == kAccumulatorMode) return "Totalizador acumulador        ";
    // The text is split after \xED because a hex escape takes in every hex digit that follows, and
    // the next letter is an a.
    if (mode == kEnergyMode)
        return "Totalizador energ\xED"
               "a c./10 min.";
    // A mode of 7 passes 1 and 5 and takes the ten-minute text. Negative modes, 61 to 253 and 255
    // match nothing and end in the configuration error below.
    for (const Period& period : kPeriods)
        if (mode >= 1 && mode <= period.upTo) return period.text;
    return "Totalizador(ERROR DE CONFIG.) ";
}

// Five characters by p4: the change counted.
const char* TotalizerChangeText(int change) {
    // The same coding of p4 as in DescribeTotalizer, where 0 reads ->0 and 1 reads ->1.
    if (change == 0) return "1>0  ";
    if (change == 1) return "0>1  ";
    return "0 \xF3 1";
}

// Writes one of two forms. The text record is a single formatted paragraph and returns early. The
// ladder form builds the box in sections through the shared g_rungRows: compose the rows, replace
// single ones, put the operand names into the cells, then write. That order must hold in each
// section, because the next one composes over the same rows.
void WriteTotalizerEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    const int mode = b.p3;
    const std::string modeText = TotalizerModeText(mode);
    // Read in either form, as the instruction's own read; a failed read shows 0.
    const float total = ValueOrZero(entry.readResultRegister, b.p9);
    const char* change = TotalizerChangeText(b.p4);

    if (!entry.ladder) {
        report.Text(Format(
            "TYPE=%d [ TOTALIZADOR, DETECTA CAMBIOS%s ] \nResultado [ RES_FLT-%d ] = %1.3f (%s) \n"
            "OP1: Entrada=%s \nOP2: Tipo=[ %s ] \nOP3: Per.ant=%s \nOP4: Almacenar en EEPROM=%s",
            b.type, change, b.p9 + 1, static_cast<double>(total), OperandLabel(kObjResFlt, b.p9 + 1).c_str(),
            OperandTextAndLabel(b.p1, b.p2, language).c_str(), modeText.c_str(),
            OperandTextAndLabel(b.p5, b.p6, language).c_str(),
            OperandTextAndLabel(b.p7, b.p8, language).c_str()));
        return;
    }
    // Modes outside 1 to 60, 0 and 254 are neither periodic nor energy. A mode of 100 thus gets
    // the change row and the EEPROM section, but not the EEPROM note under the title.
    const bool periodic = mode >= 1 && mode <= kLastPeriodMode;
    const bool energy = mode == kEnergyMode;
    report.Text(Tr6(kTotalizerTitle, language));
    report.Text(Format(kTotalizerModeRow, modeText.c_str()));
    if (mode == kAccumulatorMode || energy) report.Text(kTotalizerEepromNote);
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kTotalizerRung, kBoxTwoLabelLine, kBoxTwoLabelLine, kBoxBlankLine});
    // Index 4 is the fifth row, counted from zero: it replaces the blank line composed just above.
    if (energy)
        g_rungRows.Compose(4, kTotalizerEnergyRow);
    else
        g_rungRows.Composef(4, kTotalizerChangeRow, change);
    // Operand and register numbers are stored from zero and shown from one, hence the + 1 here and
    // in the other cells.
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjResFlt, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // A periodic totalizer shows the operand that receives the last period, p5 and p6. The other
    // modes show the EEPROM operand, p7 and p8, and the energy mode puts its samples, again p5 and
    // p6, in a section before it.
    if (periodic) {
        g_rungRows.ComposeAll({kBoxRightCellLine, kLastPeriodRung, kBoxFootRightLabelLine,
                               kBoxBelowRightLabelLine, kBoxBlankLine});
        FormatOperandName(kBoxRightCell, b.p5, b.p6 + 1, kCellKeep);
        g_rungRows.WriteTo(report);
    } else {
        if (energy) {
            g_rungRows.ComposeAll(
                {kBoxRightCellLine, kSamplesRung, kBoxRightLabelLine, kBoxRightLabelLine, kBoxWallLine});
            FormatOperandName(kBoxRightCell, b.p5, b.p6 + 1, kCellKeep);
            g_rungRows.WriteTo(report);
        }
        g_rungRows.ComposeAll(
            {kBoxRightCellLine, kEepromRung, kBoxFootRightLabelLine, kBoxBelowRightLabelLine, kBoxBlankLine});
        FormatOperandName(kBoxRightCell, b.p7, b.p8 + 1, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

// Lists what the block touches for the reference table: the result register and the EEPROM operand
// are written, the input is read. The last-period operand counts as written only when p3 is not 0,
// because the accumulator has no period to store.
void TotalizerReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.W(kObjResFlt, b.p9);
    r.R(b.p1, b.p2);
    if (b.p3 != 0) r.W(b.p5, b.p6);
    r.W(b.p7, b.p8);
}

bool ResultOnAdf(const LogicBlock& b) { // the result register is an ADF
    return b.p7 == 5;
}
constexpr SearchPlaces kTotalizerResults{.any = {Kind(kObjResFlt), Kind(kObjADF, ResultOnAdf)},
                                         .places = {Fixed(kObjResFlt, 9), Fixed(kObjResFlt, 6), Place(7, 8)}};
// The input in p1 and p2 is the one operand offered to the operand search; the written ones are
// among the result places above.
constexpr SearchPlaces kFirstOperand{.any = {KindIn(1)}, .places = {Place(1, 2)}};

// Shared test for the editor commands of this file that serve a single type, so that each refuses
// blocks of another kind.
bool OwnType(const LogicBlock& b, int type) {
    return b.type == type;
}
const Texts6 kTotalizerCaption = {"Totalizador",   "Totalizer",      "Totalisateur",
                                  W("Summenzähler"), "Totalizzatore", "Totalisator"};
const EditorCommand kTotalizerCommand{.buttons = {IDC_LOGIC_TOTALIZER, IDC_LOGIC_SHORT_TOTAL},
                                      .dialog = IDD_TOTALIZER,
                                      .accepts = [](const LogicBlock& b) { return OwnType(b, kTypeTotalizer); },
                                      .type = kTypeTotalizer,
                                      .caption = &kTotalizerCaption};

// Mode word (not stored), result A, B, C (checked only), D, E, then two numbers.
ScriptRefusal DecodeTotalizer(ScriptLine& d, ScriptDecode& out) {
    LogicBlock& b = out.block;
    std::vector<ScriptOperand> ops;
    // Reads five operands starting at field 1, since field 0 is the mode word. ops[0] is then the
    // result and ops[1] to ops[4] are B to E.
    if (const ScriptRefusal refusal = Operands(d, 1, 5, ops); refusal != ScriptRefusal::None) return refusal;
    // Allows RES_FLT-1 to 40, the same range that ReadTotalizer is ready to read.
    if (!Is(ops[0], kObjResFlt, 1, 40)) return ScriptRefusal::WrongOperand;
    for (std::size_t i = 1; i <= 3; ++i)
        if (!NumberIn(ops[i], 1, kLastByte)) return ScriptRefusal::WrongOperand;
    // The two numbers follow the operands in fields 6 and 7 and go into p3 and p4: the period or
    // special mode first, then the change to count.
    const long count = d.Number(6);
    const long mode = d.Number(7);
    if (count < 0 || count > 254 || mode < 0 || mode > 3) return ScriptRefusal::WrongOperand;
    // ops[1], ops[3] and ops[4] fill the operand pairs 1, 3 and 4. Pair 2 is left out because its
    // places, p3 and p4, hold the two numbers here; that is why ops[2] is checked but not stored.
    if (const ScriptRefusal refusal = Pair(b, 1, ops[1]); refusal != ScriptRefusal::None) return refusal;
    b.p3 = static_cast<int>(count);
    b.p4 = static_cast<int>(mode);
    // A refusal from here on comes after p3 and p4 are set, so the block in out counts only when
    // the result is None.
    if (const ScriptRefusal refusal = Pair(b, 3, ops[3]); refusal != ScriptRefusal::None) return refusal;
    if (const ScriptRefusal refusal = Pair(b, 4, ops[4]); refusal != ScriptRefusal::None) return refusal;
    b.p9 = ops[0].number - 1;
    // Reports the EEPROM operand as the written point, not the result register.
    out.written = ops[4];
    return ScriptRefusal::None;
}

// Connects the functions above to the places where the program asks for them. The handlers left
// out are accounted for in the without text, which should change together with them.
const InstructionBehaviour kTotalizer{
    .describe = DescribeTotalizer,
    .liveRead = ReadTotalizer,
    .symbol = IDB_PLC_TOTALIZER,
    .scene = PaintTotalizer,
    .reportEntry = WriteTotalizerEntry,
    .references = TotalizerReferences,
    .resultPlaces = &kTotalizerResults,
    .operandPlaces = &kFirstOperand,
    .modifyCommand = &kTotalizerCommand,
    .decode = DecodeTotalizer,
    .without = "panelRead: the value panel reads nothing more; reportReads: the entry reads its register itself",
};

// ========================= MINIMUM, MAXIMUM, AVERAGE =========================

std::optional<std::string> DescribeMinimum(const BlockText& t) {
    // The format takes type, register, value and a text, then a kind and number for each operand.
    // The 4 must match the number of OP lines; the maximum and average descriptions follow the
    // same pattern.
    return t.Plain("TYPE=%d [ MINIMUM ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]",
                   true, 4);
}

std::optional<std::string> DescribeMaximum(const BlockText& t) {
    return t.Plain("TYPE=%d [ MAXIMUM ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]",
                   true, 4);
}

std::optional<std::string> DescribeAverage(const BlockText& t) {
    return t.Plain("TYPE=%d [ AVERAGE ]\nRES_FLT:[ %d ] = %1.3f  [%s]\nOP1:[ %s-%02d ]\nOP2:[ %s-%02d ]\nOP3:[ %s-%02d "
     "]\nOP4:[ "
     "%s-%02d ]",
                   true, 4);
}

// Unlike the totalizer, these three ask the shared value panel for its value rows as well, and
// differ from each other only in the mark drawn over it.
void PaintMinimum(BlockPainter& p) {
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "Min"); }});
}
void PaintMaximum(BlockPainter& p) {
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "Max"); }});
}
void PaintAverage(BlockPainter& p) {
    p.ValuePanel({.valueRows = true, .mark = [](BlockPainter& painter) { painter.Out(150, 130, "Avg"); }});
}

// The minimum and maximum have one title in every language.
const Texts6 kMinimumTitles = [] {
    // Filling all language slots with one row lets the title be looked up like a translated one,
    // without a special case in the box writer.
    Texts6 titles;
    titles.fill("|                                                MIN.                                                     |\n");
    return titles;
}();
const Texts6 kMaximumTitles = [] {
    Texts6 titles;
    titles.fill("|                                                MAX.                                                     |\n");
    return titles;
}();
// Each translation is padded to the same width so that the right wall stays in one column; a new
// text must keep the length.
const Texts6 kAverageTitles = {
    "|                                              PROMEDIO                                                   |\n",
    "|                                              AVERAGE                                                    |\n",
    "|                                              MOYENNE                                                    |\n",
    "|                                              DURCHSCHNITT                                               |\n",
    "|                                              MEDIA                                                      |\n",
    "|                                              GEMIDDELDE                                                 |\n",
};

// Filled by position. The operand count of 4 goes with the four OP lines of the text record, and
// with the letters A to D that the formula row and the cells use. The maximum and average boxes
// repeat this layout with their own type, texts and titles.
const FunctionBox kMinimumBox{kTypeMinimum,
     "TYPE=%d [ MINIMO ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) \nOP2:[ %s-%02d ] (%s) \nOP3:[ "
     "%s-%02d ] (%s) \nOP4:[ %s-%02d ] (%s) ",
     4,
     true,
     &kMinimumTitles,
     "A",
     "   R = MIN(A,B,C,D)",
     {"B", "C", "D"},
     kCellRemove};
const FunctionBox kMaximumBox{kTypeMaximum,
     "TYPE=%d [ MAXIMO ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) \nOP2:[ %s-%02d ] (%s) \nOP3:[ "
     "%s-%02d ] (%s) \nOP4:[ %s-%02d ] (%s) ",
     4,
     true,
     &kMaximumTitles,
     "A",
     "   R = MAX(A,B,C,D)",
     {"B", "C", "D"},
     kCellRemove};
const FunctionBox kAverageBox{kTypeAverage,
     "TYPE=%d [ PROMEDIO ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:[ %s-%02d ] (%s) \nOP2:[ %s-%02d ] (%s) \nOP3:[ "
     "%s-%02d ] (%s) \nOP4:[ %s-%02d ] (%s) ",
     4,
     true,
     &kAverageTitles,
     "A",
     "   R = AVG(A,B,C,D)",
     {"B", "C", "D"},
     kCellRemove};

// Serves all three types: the result register and four operands, the same count as in the
// descriptions and the boxes.
void FunctionBoxReferences(BlockReferences& r) {
    r.ResultAndOperands(kObjResFlt, 4);
}

constexpr SearchPlaces kNoOperands{};

// The minimum, maximum and average entries share their reads, references, search places, editor
// command and decoder. They differ only in description, symbol, scene and report box, so a change
// to a shared member belongs in all three.
const InstructionBehaviour kMinimum{
    .describe = DescribeMinimum,
    .liveRead = ReadFloatResult,
    .symbol = IDB_PLC_MINIMUM,
    .scene = PaintMinimum,
    .reportReads = ReadResultRegisterEntry,
    .reportEntry = [](DocEntryContext& e) { WriteFunctionBox(e, kMinimumBox); },
    .references = FunctionBoxReferences,
    .resultPlaces = &kFloatResultPlaces,
    .operandPlaces = &kNoOperands,
    .modifyCommand = &kMathCommand,
    .decode = DecodeResultAndOperands,
    .without = "panelRead: the value panel reads nothing more",
};
const InstructionBehaviour kMaximum{
    .describe = DescribeMaximum,
    .liveRead = ReadFloatResult,
    .symbol = IDB_PLC_MAXIMUM,
    .scene = PaintMaximum,
    .reportReads = ReadResultRegisterEntry,
    .reportEntry = [](DocEntryContext& e) { WriteFunctionBox(e, kMaximumBox); },
    .references = FunctionBoxReferences,
    .resultPlaces = &kFloatResultPlaces,
    .operandPlaces = &kNoOperands,
    .modifyCommand = &kMathCommand,
    .decode = DecodeResultAndOperands,
    .without = "panelRead: the value panel reads nothing more",
};
const InstructionBehaviour kAverage{
    .describe = DescribeAverage,
    .liveRead = ReadFloatResult,
    .symbol = IDB_PLC_AVERAGE,
    .scene = PaintAverage,
    .reportReads = ReadResultRegisterEntry,
    .reportEntry = [](DocEntryContext& e) { WriteFunctionBox(e, kAverageBox); },
    .references = FunctionBoxReferences,
    .resultPlaces = &kFloatResultPlaces,
    .operandPlaces = &kNoOperands,
    .modifyCommand = &kMathCommand,
    .decode = DecodeResultAndOperands,
    .without = "panelRead: the value panel reads nothing more",
};

// ============================== ALTER_PARALL ==============================

const char* YesNo(int bit) {
    // Any bit that is not 0 counts as yes, so callers can pass a masked value such as options &
    // 0x08 without shifting it.
    return bit ? "YES" : "NO";
}

std::optional<std::string> DescribeAlterParall(const BlockText& t) {
    // p9 packs the whole setup: single options in the low five bits and the paralleling count in
    // the high three. A p9 of 77 is 64 + 8 + 4 + 1: paralleling, feedback and external enable on,
    // a binary process variable, and a count of 2.
    const int options = t.b.p9;
    return Format(
        "TYPE=%d [ %s ]\nDirection:[%s] \tFeedback.:[%s] \tExt.enable[%s] \tProcc.var.[%s]\nOP1:[ %s-%02d "
        "] (%s) 1st input *(opcional)\nOP2:[ %s-%02d ] (%s) 1st output\nOP3:[ %s-%02d ] (%s) Index to "
        "set points\nOP4:[ %s-%02d ] (%s) Process variable",
        t.T(), options & 0x01 ? "ALTERNATE+SIMULTAN." : "ALTERNATE", options & 0x02 ? "UP" : "DOWN",
        YesNo(options & 0x04), YesNo(options & 0x08), options & 0x10 ? "ANALOG" : "BINARY", t.K(1), t.N(1),
        t.L(1).c_str(), t.K(2), t.N(2), t.L(2).c_str(), t.K(3), t.N(3), t.L(3).c_str(), t.K(4), t.N(4),
        t.L(4).c_str());
}

// The options' paralleling count (p9's high three bits).
BlockView ReadAlterParall(BlockView v) {
    v = ReadNothingMore(std::move(v));
    // Shifting out the five option bits leaves the count, 0 to 7 for a one-byte p9: 77 >> 5 gives
    // 2.
    v.parallelCount = static_cast<std::uint8_t>(v.block.p9 >> 5);
    return v;
}

// The size of one bank of g_statusBits. Bank 0 holds the stages' outputs and bank 1 their inputs,
// and the reads and the painter must agree on that.
constexpr int kBankFlags = 256;
constexpr int kBank1 = 256; // g_statusBits: bank 0 from 0, bank 1 from 256
constexpr int kMinStages = 2;
constexpr int kMaxStages = 8;
constexpr int kEnableBits = 0x0C;   // p9: the stages have enable points after their inputs
// Timer 1 is therefore read at ADI index 100, and timer 5 at 104.
constexpr int kAlterTimerBase = 99; // the panel's timers: ADI register + 99 (zero-based)
constexpr int kResBitLowBank = 8;

// A flag of one bank; an index outside the bank is dropped.
void SetStatusFlag(int bankBase, int index, int value) {
    // Without this test, index 256 of bank 0 would land on the first flag of bank 1, and a higher
    // one in bank 1 would leave the two banks altogether.
    if (index < 0 || index >= kBankFlags) return;
    g_statusBits[static_cast<std::size_t>(bankBase + index)] = static_cast<std::uint8_t>(value != 0);
}

// The register block of the panel, read once for the block shown.
void ReadAlterSetup(BlockView& v) {
    // The setup is kept in the view after one complete read, so the live ticks that also come
    // through here do not ask for it again.
    if (v.alterSetupRead) return;
    // Offset 1 is missing on purpose: it holds the leader, which changes while the block runs and
    // is read on each tick by ReadAlterLiveValues.
    static constexpr int kRegisterOffsets[] = {0, 2, 3, 4, 5};
    std::array<float, std::size(kRegisterOffsets)> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Leaves before alterSetupRead is set, so the values read so far are dropped and the next
        // call starts from the first register.
        if (g_reentryLock) return;
        // A register that cannot be read counts as 0, which the clamp below turns into 2 stages.
        values[i] =
            ReadOperandValue(OperandKind(v.block.p5), v.block.p6 + kRegisterOffsets[i], OperandRead::Base)
                .value_or(0.0f);
    }
    v.alterSetupRead = true;
    // The stage count sizes the reads and the drawing, so it is held between 2 and 8: a register
    // with 12.0 gives 8, one with 0.0 gives 2.
    v.alterStages = std::clamp(TruncateToInt(values[0]), kMinStages, kMaxStages);
    v.alterStageTimer = TruncateToInt(values[1]);
    v.alterAlarmTimer = TruncateToInt(values[2]);
    v.alterSetPoint = values[3];
    v.alterPropBand = values[4];
}

// The stages' inputs and outputs, one bank a tick, and the timers' counts.
void ReadAlterLiveValues(BlockView& v) {
    // Must come first: the stage count and the timer numbers used below come from the setup.
    ReadAlterSetup(v);
    const LogicBlock& b = v.block;
    // The phase flips on each call, so one tick brings the inputs and the next the outputs, and a
    // full picture takes two ticks. The leader and the timer counts further down are read every
    // time.
    if (g_alterLivePhase == 0) {
        g_alterLivePhase = 1;
        // Binary inputs arrive as a whole with one request. Points of another kind are read one by
        // one and placed in the same bank, so the painter need not know the difference.
        if (b.p1 == kObjBI) {
            ReadStatusBits1(1);
        } else {
            // With feedback and enable both on there are two runs of points, one after the other:
            // 3 stages need 6 reads. With one of them there is a single run of 3.
            const int points = (b.p9 & kEnableBits) == kEnableBits ? 2 * v.alterStages : v.alterStages;
            for (int i = 0; i < points; ++i)
                if (const std::optional<float> value =
                        ReadOperandValue(OperandKind(b.p1), b.p2 + i, OperandRead::Base))
                    SetStatusFlag(kBank1, b.p2 + i, TruncateToInt(*value));
        }
    } else {
        g_alterLivePhase = 0;
        // The same split for the outputs: binary outputs in one request, otherwise RES_BIT banks
        // unpacked bit by bit.
        if (b.p3 == kObjBO) {
            ReadStatusBits2(1);
        } else if (b.p4 < kResBitLowBank) {
            // An output run that starts below 8 is taken from the start of the bank. Two bytes
            // give flags 0 to 15, enough even for p4 = 7 with 8 stages, which ends at flag 14.
            if (const std::optional<std::array<int, 4>> bank = ReadResBitBank(0))
                for (int j = 0; j < 2; ++j)
                    for (int k = 0; k < 8; ++k)
                        SetStatusFlag(0, 8 * j + k, ((*bank)[static_cast<std::size_t>(j)] >> k) & 1);
        } else if (const std::optional<std::array<int, 4>> bank = ReadResBitBank(b.p4)) {
            // Further up the bank is asked for from p4 itself, so bit k belongs to flag p4 + k and
            // one byte covers the 8 possible stages.
            for (int k = 0; k < 8; ++k)
                SetStatusFlag(0, b.p4 + k, ((*bank)[0] >> k) & 1);
        }
    }
    // The register after the stage count holds the leader. A failed read keeps the last value, and
    // the timer counts below do the same.
    if (const std::optional<float> value = ReadOperandValue(OperandKind(b.p5), b.p6 + 1, OperandRead::Base))
        g_alterLiveValue = TruncateToInt(*value);
    if (const std::optional<float> value = ReadObjectValue(kObjADI, v.alterStageTimer + kAlterTimerBase))
        v.alterStageTimerCount = *value;
    if (const std::optional<float> value = ReadObjectValue(kObjADI, v.alterAlarmTimer + kAlterTimerBase))
        v.alterAlarmTimerCount = *value;
}

BlockView ReadAlterPanel(BlockView v, PanelMoment moment) {
    // Before the first paint only the setup is fetched; the slower reads of points and timers wait
    // for the later calls.
    if (moment == PanelMoment::BeforePaint)
        ReadAlterSetup(v);
    else
        ReadAlterLiveValues(v);
    return v;
}

constexpr int kAlterCellStepY = 20; // the alternation panel
constexpr int kStatusBankFlags = 256;

void PaintAlterPanel(BlockPainter& p) {
    p.Font(PaintFont::Large);
    p.Colors(kPaintBlue, kPaintWhite);
    g_cellStepY = kAlterCellStepY;
    const int options = p.b.p9;
    // Values whose option is off are not hidden but drawn in silver, so each row of the panel
    // keeps its place.
    const auto shade = [&](int bit) { return (options & bit) ? kPaintBlue : kPaintSilver; };
    // Limits the stages drawn below, while the texts print the count from the view as it is.
    const int stages = std::clamp(p.view.alterStages, 0, kMaxShownStages);
    p.Out(170, 25, Format("Stage:  %d", p.view.alterStages));
    p.Out(170, 45, Format("Leader:   %d", p.ctx.alterLeader));
    p.textColor = shade(1);
    p.Out(170, 65,
          Format("Stage Tm.: TM-%d=[%1.0f]", p.view.alterStageTimer,
                 static_cast<double>(p.view.alterStageTimerCount)));
    p.textColor = shade(4);
    p.Out(170, 85,
          Format("Alarm Tm.: TM-%d=[%1.0f]", p.view.alterAlarmTimer,
                 static_cast<double>(p.view.alterAlarmTimerCount)));
    p.textColor = shade(16);
    p.Out(170, 105, Format("Set.P:   %1.2f", static_cast<double>(p.view.alterSetPoint)));
    p.Out(170, 125, Format("Prop. Band: %1.2f", static_cast<double>(p.view.alterPropBand)));
    p.textColor = shade(1);
    p.Out(170, 145, Format("Parallel.: %d", p.view.parallelCount));
    p.textColor = kPaintPurple;
    // Option 16 marks an analog process variable, shown with two decimals; a binary one is shown
    // as a whole number.
    p.Out(170, 165,
        (options & 16) ? Format("Proc.Var.:  %1.2f [An.]", static_cast<double>(p.Value(4)))
                       : Format("Proc.Var:  %1.0f [Bin]", static_cast<double>(p.Value(4))));

    // Input points exist when feedback (4) or external enable (8) is on. With neither, the input
    // texts and pictures are left out and only the outputs are drawn.
    const bool inputs = (options & 0x0C) != 0;
    p.textColor = kPaintGray;
    if (inputs) p.Out(5, 180, "Inputs:");
    p.Out(5, 220, "Outputs:");
    p.Font(PaintFont::Thin);
    p.textColor = kPaintBlack;
    if (inputs)
        p.Out(15, 200,
              Format((options & 4) ? "%s-%d..%d (Feedback.)" : "%s-%d..%d (Ext.Enable)",
                     p.KindName(p.b.p1).c_str(), p.b.p2 + 1, p.b.p2 + p.view.alterStages));
    p.Out(15, 240, Format("%s-%d..%d", p.KindName(p.b.p3).c_str(), p.b.p4 + 1, p.b.p4 + p.view.alterStages));

    // A flag past the end of its bank is drawn as off.
    const auto flag = [&](int bank, int index) {
        // The test guards the bank as well as the array: index 256 of bank 0 would otherwise show
        // an input as an output. Without status bits every flag is off.
        if (!p.ctx.statusBits || index < 0 || index >= kStatusBankFlags) return false;
        return (*p.ctx.statusBits)[static_cast<std::size_t>(bank * kStatusBankFlags + index)] != 0;
    };
    for (int i = 0; i < stages; ++i) {
        // Stages stand 40 units apart from 130 on, so the third one is at 210, with input and
        // output in one column.
        const int x = 130 + 40 * i;
        if (inputs) p.Picture(flag(1, p.b.p2 + i) ? IDB_PLC_POWER_ON : IDB_PLC_POWER_OFF, x, 180, 100);
        // Enable points follow the feedback points when there are any, otherwise they start at
        // operand 1 itself. With p2 = 0, 3 stages and i = 1 the flag is 4 with feedback and 1
        // without.
        const bool enabled = (options & 4) ? flag(1, p.b.p2 + p.view.alterStages + i) : flag(1, p.b.p2 + i);
        // A missing enable wins over the output's state: the stage shows as not enabled even while
        // its output flag is on. Without option 8 only the output flag counts.
        const int output = (options & 8) && !enabled ? IDB_PLC_NOT_ENABLED
                           : flag(0, p.b.p4 + i)       ? IDB_PLC_POWER_ON
                                                     : IDB_PLC_POWER_OFF;
        p.Picture(output, x, 220, 100);
    }
}
// --- its report entry ---

constexpr int kMinAlterStages = 2;
constexpr int kMaxAlterStages = 8;

// p9's option bits.
constexpr int kAlterParalleling = 0x01;
constexpr int kAlterCountDown = 0x02;
constexpr int kAlterFeedback = 0x04;
constexpr int kAlterEnable = 0x08;
constexpr int kAlterAnalog = 0x10;

// The French title is cut after \xC9 because the E that follows is a hex digit and would be taken
// into the escape.
const Texts6 kAlterTitle = {
    "|                                         ALTERNADO Y SIMULTANEO                                        "
    "  |\n",
    "|                                         ALTERNATE AND PARALLELING                                     "
    "  |\n",
    "|                                         ALTERNATIF ET SIMULTAN\xC9"
    "E                                        |\n",
    "|                                         WECHSEL UNG GLEICHZEITIGEN                                    "
    "  |\n",
    "|                                         ALTERNATA E SIMULTANEA                                        "
    "  |\n",
    "|                                         AFWISSELENDE ENGELIJKTIJDIGE                                  "
    "  |\n",
};
// The five texts are padded by the caller, such as NO with a trailing blank next to YES, so that
// the right wall does not move with the options.
constexpr const char* kAlterOptionsRow =
    "|          TYPE[%s]  DIRECC.[%s]  FEEDBACK  [%s]  EXTER.ENA.[%s]  PROC.VAR.[%s]         |\n";

// The rows of the box: a register on the left (operand 4 in row 7), and on
// the right the stage output once the box has that many stages, which renames
// the row. Row 8 has no left cell.
struct AlterRow {
    // The first line of the row's five. It differs by row because the upper rows carry cells on
    // both sides.
    const char* top;
    const char* name;      // fewer stages than the row's
    const char* stageName; // its stage output drawn
};
// Row n of the box is entry n - 1. There are seven entries for at most eight stages, since the
// last stage has no register beside it and gets its own rung.
constexpr AlterRow kAlterRows[kMaxAlterStages - 1] = {
    {kBoxCellHeadLine, "# STAGES", "# STAGES"},
    {kBoxTwoCellLine, "LIDER", "LIDER"},
    {kBoxLeftHeadLine, "TM-NEXT STAGE", "TM-SIG.ET"},
    {kBoxLeftHeadLine, "TM-AL", "TM-AL"},
    {kBoxLeftHeadLine, "SP", "SP"},
    {kBoxLeftHeadLine, "PB", "BP"},
    {kBoxLeftHeadLine, "PV", "VP"},
};
// clang-format off
// With the row's name and the stage.
constexpr const char* kAlterStageRung =
    "+--------] [-------->>> %-16sS%d >>>---------------------------------------------( R )----------+\n";
// Fixed text instead of kAlterStageRung: this rung has no contact on the left, only the wall.
constexpr const char* kAlterLastStageRung =
    "|                    |                  S8 >>>---------------------------------------------( R )----------+\n";
// clang-format on
constexpr int kAlterProcessRow = 7;

// A second form of YesNo for texts of the caller's choice, because the report needs padded and
// translated words.
const char* YesNo(bool set, const char* yes, const char* no) {
    return set ? yes : no;
}

// The text record needs nothing but the block itself and returns before any register is read. The
// ladder form first reads the stage count, then draws seven register rows, a closing section that
// may hold stage 8, and one section per optional input.
void WriteAlterParallEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int language = entry.language;
    const int options = b.p9;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        report.Text(Format(
            "TIPO=%d [ %s ]\nDir.altern.:[%s] \tretroal.:[%s] \thabil.ext.[%s] \tvar.proc[%s]\n"
            "OP1:%s 1a entrada *(opcionales)\nOP2:%s 1a salida\nOP3:%s Indice a puntos de ajuste\n"
            "OP4:%s Variable de proceso",
            b.type, YesNo(options & kAlterParalleling, "ALTERNADO+SIMULTANEO", "ALTERNADO"),
            YesNo(options & kAlterCountDown, "ABAJO", "ARRIBA"), YesNo(options & kAlterFeedback, "SI", "NO"),
            YesNo(options & kAlterEnable, "SI", "NO"), YesNo(options & kAlterAnalog, "ANALOGO", "BINARIO"),
            OperandTextAndLabel(b.p1, b.p2, language).c_str(),
            OperandTextAndLabel(b.p3, b.p4, language).c_str(),
            OperandTextAndLabel(b.p5, b.p6, language).c_str(),
            OperandTextAndLabel(b.p7, b.p8, language).c_str()));
        return;
    }

    // The first register of operand 3 holds the stage count. Without it the
    // box draws its fixed rows only, and no feedback or enable rows.
    const std::optional<float> read = entry.readPoint ? entry.readPoint(b.p5, b.p6) : std::nullopt;
    const int stages = read ? AlterStageCount(*read) : kMinAlterStages;
    const int optionalRows = read ? stages : 0;

    report.Text(Tr6(kAlterTitle, language));
    report.Text(Format(
        kAlterOptionsRow, YesNo(options & kAlterParalleling, "ALT.+SIM.", "ALTERN.  "),
        YesNo(options & kAlterCountDown, "DOWN  ", "UP    "), YesNo(options & kAlterFeedback, "YES", "NO "),
        YesNo(options & kAlterEnable, "YES", "NO "), YesNo(options & kAlterAnalog, "ANALOG.", "BINAR. ")));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    // Rows 1 to 7 are drawn whatever the stage count is; the count only decides whether a row has
    // an output on its right.
    for (int row = 1; row < kMaxAlterStages; ++row) {
        const AlterRow& r = kAlterRows[row - 1];
        const bool output = row <= stages;
        // Rows 1 and 2 have cells on both sides in every case, because the stage count is at least
        // 2. From row 3 on the label line is drawn for the left cell.
        const char* label = row <= 2 ? kBoxTwoLabelLine : kBoxLeftLabelLine;
        // The empty second row is a placeholder: one of the two Composef calls below fills index
        // 1.
        g_rungRows.ComposeAll({r.top, "", label, label, kBoxWallLine});
        if (output)
            g_rungRows.Composef(1, kAlterStageRung, r.stageName, row);
        else
            g_rungRows.Composef(1, kBoxInputRung, r.name);
        // The first six rows show operand 3's registers in order, p6 + row being the number
        // counted from one. The seventh leaves that run and shows the process variable.
        if (row == kAlterProcessRow)
            FormatOperandName(kBoxLeftCell, b.p7, b.p8 + 1, kCellKeep);
        else
            FormatOperandName(kBoxLeftCell, b.p5, b.p6 + row, kCellKeep);
        if (output) FormatOperandName(kBoxRightCell, b.p3, b.p4 + row, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    // Stage 8 has no register row left, so its output goes into this closing section. With fewer
    // stages the section is plain wall.
    const bool lastStage = stages == kMaxAlterStages;
    g_rungRows.ComposeAll({kBoxWallLine, lastStage ? kAlterLastStageRung : kBoxWallLine, kBoxWallLine,
                           kBoxWallLine, kBoxWallLine});
    if (lastStage) FormatOperandName(kBoxRightCell, b.p3, b.p4 + kMaxAlterStages, kCellKeep);
    g_rungRows.WriteTo(report);

    // One row per stage: feedback inputs from operand 1 on, enable inputs after them.
    const auto inputRows = [&](const char* prefix, int first) {
        // One section per stage. The stage counts from one, so adding it to the zero-based p2
        // gives the displayed number directly: p2 = 4 and stage 2 show as 6 for the feedback
        // inputs.
        for (int stage = 1; stage <= optionalRows; ++stage) {
            g_rungRows.ComposeAll({kBoxLeftHeadLine, "", kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
            g_rungRows.Composef(1, kBoxInputRung, Format("%s%d", prefix, stage).c_str());
            FormatOperandName(kBoxLeftCell, b.p1, b.p2 + first + stage, kCellKeep);
            g_rungRows.WriteTo(report);
        }
    };
    if (options & kAlterFeedback) inputRows("FB-", 0);
    if (options & kAlterEnable) inputRows("EN-", optionalRows);

    report.Text(kBoxFootLine);
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());
}

void AlterParallReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    // The length of the point runs is not in the block but in the first register of operand 3.
    // When its value is not known, only the registers and the process variable are listed.
    const std::optional<int> stages = BlockReferences::Count(r.Value(b.p5, b.p6), BlockReferences::kMaxDerivedCount);
    // A count outside 1 to 8 is not clamped here, as it is for display, but drops the stage
    // points: a guessed run would list points the block may not use.
    if (stages && *stages >= 1 && *stages <= kMaxAlterStages) {
        const bool first = (b.p9 & 4) != 0, second = (b.p9 & 8) != 0;
        if (first)
            for (int j = 0; j < *stages; ++j)
                r.R(b.p1, b.p2 + j);
        // Enables follow the feedback run when both exist: with 3 stages they are offsets 3 to 5,
        // and without feedback 0 to 2.
        if (second)
            for (int j = first ? *stages : 0; j < (first ? 2 * *stages : *stages); ++j)
                r.R(b.p1, b.p2 + j);
        for (int j = 0; j < *stages; ++j)
            r.W(b.p3, b.p4 + j);
    }
    // The register block is six long: stage count, leader, two timer numbers, set point and
    // proportional band.
    for (int j = 0; j < 6; ++j) {
        r.R(b.p5, b.p6 + j);
        if (j == 1) r.W(b.p5, b.p6 + 1); // the stage register is written back
    }
    r.R(b.p7, b.p8);
}

// Search rule for the runs whose length depends on the stage count; the process variable is
// covered by the fixed place in kAlterOperands. It follows the layout of AlterParallReferences,
// and the two must change together. Without a count of 1 to 8 the rule matches nothing.
bool AlterRuns(const LogicBlock& b, int K, int N, SearchRegisters& regs) {
    const std::optional<float> count = regs.Get(b.p5, b.p6);
    if (!count) return false;
    const int n = TruncateToInt(*count);
    if (n < 1 || n > 8) return false;
    const bool inputs = (b.p9 & 4) != 0;
    const bool enables = (b.p9 & 8) != 0;
    if (inputs && InPlace(b.p1, b.p2 + 1, n, K, N)) return true;
    // The enable run starts after the feedback run: with p2 = 0, 3 stages and both options on it
    // covers points 4 to 6, without feedback 1 to 3.
    if (enables && InPlace(b.p1, b.p2 + (inputs ? n : 0) + 1, n, K, N)) return true;
    return InPlace(b.p3, b.p4 + 1, n, K, N) || InPlace(b.p5, b.p6 + 1, 6, K, N);
}

constexpr SearchPlaces kNoResults{};
constexpr SearchPlaces kAlterOperands{
    .any = {KindIn(1), KindIn(3), KindIn(5), KindIn(7)}, .places = {Place(7, 8)}, .rule = AlterRuns};

// Run source A (none: a binary input), stages B, block C, value D, options.
ScriptRefusal DecodeAlternate(ScriptLine& d, ScriptDecode& out) {
    LogicBlock& b = out.block;
    std::vector<ScriptOperand> ops;
    // The four operands start at field 0, as this instruction has no mode word or separate result;
    // the options follow in field 4.
    if (const ScriptRefusal refusal = Operands(d, 0, 4, ops); refusal != ScriptRefusal::None) return refusal;
    if (!NumberIn(ops[0], 1, kLastByte)) return ScriptRefusal::WrongOperand;
    if (const ScriptRefusal refusal = CheckStages(ops[1], ops[2]); refusal != ScriptRefusal::None) return refusal;
    const long options = d.Number(4);
    if (options < 0 || options > 254) return ScriptRefusal::WrongOperand;
    // A source written without a type is stored as a binary input, so the block never keeps
    // kObjNone there by this path.
    if (const ScriptRefusal refusal = Pair(b, 1, ops[0], ops[0].type == kObjNone ? int{kObjBI} : ops[0].type);
        refusal != ScriptRefusal::None)
        return refusal;
    // Slots 2 to 4 take operands 1 to 3 counted from zero, which puts the outputs in p3 and p4,
    // the registers in p5 and p6 and the process variable in p7 and p8.
    for (int slot = 2; slot <= 4; ++slot)
        if (const ScriptRefusal refusal = Pair(b, slot, ops[static_cast<std::size_t>(slot - 1)]);
            refusal != ScriptRefusal::None)
            return refusal;
    b.p9 = static_cast<int>(options);
    // The first stage output is reported as the written point.
    out.written = ops[1];
    return ScriptRefusal::None;
}

// Refused at block 1.
const Texts6 kAlterAtBlockOneText = {
    W("No usar instrucción #1 para módulo de alternado y simultaneo."),
    "Do not use instruction # 1 for alternate and paralleling.",
    W("Ne pas utiliser l'instruction n ° 1 pour suppléant et simultanée."),
    W("Verwenden Sie nicht den Befehl # 1 für alternative und gleichzeitige."),
    "Non utilizzare l'istruzione # 1 per alternato e simultaneo.",
    "Gebruik geen instructie # 1 voor afwisselende en gelijktijdige.",
};

} // namespace

// The first choice of the stager chooser (the control family's).
const EditorCommand kAlterParallCommand{.dialog = IDD_ALTER_PARALL,
                                        .accepts = [](const LogicBlock& b) { return OwnType(b, kTypeAlterParall); },
                                        .type = kTypeAlterParall,
                                        .refusedAtFirstBlock = &kAlterAtBlockOneText};

namespace {

// Modifying goes through the stager chooser with choice 1, not straight to kAlterParallCommand. It
// is the one behaviour here with a panel read, because its points and timers lie outside the
// normal block refresh.
const InstructionBehaviour kAlterParall{
    .describe = DescribeAlterParall,
    .liveRead = ReadAlterParall,
    .panelRead = ReadAlterPanel,
    .symbol = IDB_PLC_ALTER_PARALL,
    .scene = PaintAlterPanel,
    .reportEntry = WriteAlterParallEntry,
    .references = AlterParallReferences,
    .resultPlaces = &kNoResults,
    .operandPlaces = &kAlterOperands,
    .modifyCommand = &kStagerChooserCommand,
    .modifyChoice = 1,
    .decode = DecodeAlternate,
    .without = "reportReads: the entry reads its stage count itself",
};

// ============================== HOUR_METER ==============================

std::optional<std::string> DescribeHourMeter(const BlockText& t) {
    const float hours = t.view.opValue[1];
    // Splits decimal hours. 2.5078125 gives 2 whole hours; the remaining 0.5078125 times 3600 is
    // 1828.125, cut to 1828 seconds, and so 30 minutes and 28 seconds. Fractions of a second are
    // dropped, not rounded.
    const int whole = TruncateToInt(hours);
    const int seconds = TruncateToInt(3600.0f * (hours - static_cast<float>(whole)));
    const int minutes = seconds / 60;
    return Format(
        "TYPE=%d [ HOURMETER ]\nRES_FLT:[ %d ] = %1.4f (%d:%02d:%02d)  Hours of operation\nOP1:[ %s-%02d "
        "] = (%1.0f) Control source.\nOP2:[ %s-%02d ]   ADF with hour couunter.",
        t.T(), t.R(), static_cast<double>(hours), whole, minutes, seconds - 60 * minutes, t.K(1), t.N(1),
        static_cast<double>(t.view.opValue[0]), t.K(2), t.N(2));
}

const Texts6 kHoursInOperation = {W("Horas de operación:"), "Hours in operation:", W("Heures d'opération:"),
                                  "Stunden in Betrieb:",    "Ore in esercizio:",   "Bedrijfsuren:"};

void PaintHourMeterPanel(BlockPainter& p) {
    p.Font(PaintFont::Display);
    p.Colors(kPaintDarkGreen, kPaintWhite);
    // Value 2 is the hour count and value 1 the control source, the same order as opValue[1] and
    // opValue[0] in the description.
    p.Out(150, 150, Format("%1.2f", static_cast<double>(p.Value(2))));
    p.Font(PaintFont::Large);
    p.Out(150, 130, Tr6(kHoursInOperation, p.ctx.language));
    p.textColor = kPaintBlue;
    p.Out(150, 90, Format("[ %s-%02d ]", p.KindName(p.b.p1).c_str(), p.b.p2 + 1));
    // The label of the control source takes a line of its own, so nothing else moves when names
    // are switched off.
    if (p.ctx.showNames == 1) {
        p.textColor = kPaintMagenta;
        p.Out(150, 70, p.Label(p.b.p1, p.b.p2 + 1));
    }
    // The state comes from the control source, not from the hour count: from 1.0 up the meter
    // counts as running, and 0.5 still shows as stopped.
    if (p.Value(1) >= 1.0f) {
        p.textColor = kPaintGreen;
        p.Out(150, 110, "Run/Courir/Corre...");
    } else {
        p.textColor = kPaintSilver;
        p.Out(150, 110, W("Stop/Arrêté/Parado"));
    }
}

// --- its report entry ---

const Texts6 kHourMeterTitle = {
    "|                                               HOROMETRO                                               "
    "  |\n",
    "|                                               HOURMETER                                               "
    "  |\n",
    "|                                          COMPTEUR D\xB4HEURES                                         "
    "     |\n",
    "|                                          BETRIEBSSTUNDENZ\xC4HLER                                     "
    "     |\n",
    "|                                               CONTAOREO                                               "
    "  |\n",
    "|                                               URENTELLER                                              "
    "  |\n",
};
constexpr const char* kHourMeterRung = "+--------] [-------->>> CNT             HR "
                                       ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kHourMeterEepromRung =
    "|                    |              EEPROM >>>---------------------------------------------( EE "
    ")---------+\n";
constexpr int kSecondsPerHour = 3600;

// Source and hours come from the view, which ReadHourMeterEntry fills beforehand for the text
// record. The ladder form prints neither, only operand names, in two sections: the input with its
// result register, then the stored count.
void WriteHourMeterEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    const float source = entry.view.opValue[0];
    const float hours = entry.view.opValue[1];
    if (!entry.ladder) {
        const HoursMinutesSeconds run = SplitHours(hours);
        report.Text(Format(
            "TYPE=%d [ HOROMETRO ]\nRES_FLT:[ %d ] = %1.4f (%s) (%d:%02d:%02d)  Horas de operaci\xF3n\n"
            "OP1:[ %s ] = [%1.0f] (%s) Fuente de control del hor\xF3metro.\n"
            "OP2:%s ADF que lleva cuenta de horas de operaci\xF3n.",
            b.type, b.p9 + 1, static_cast<double>(hours), OperandLabel(kObjResFlt, b.p9 + 1).c_str(),
            run.hours, run.minutes, run.seconds, OperandText(b.p1, b.p2, language).c_str(),
            static_cast<double>(source), OperandLabel(b.p1, b.p2 + 1).c_str(),
            OperandTextAndLabel(b.p3, b.p4, language).c_str()));
        return;
    }
    report.Text(Tr6(kHourMeterTitle, language));
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kHourMeterRung, kBoxTwoLabelLine, kBoxTwoLabelLine, kBoxWallLine});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjResFlt, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // The second section reuses the same shared rows, so it may only be composed after the first
    // has been written.
    g_rungRows.ComposeAll({kBoxRightCellLine, kHourMeterEepromRung, kBoxFootRightLabelLine,
                           kBoxBelowRightLabelLine, kBoxBlankLine});
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(report);
    report.Text(LadderBlankRow());
}

// Only the text record shows the block's live values.
BlockView ReadHourMeterEntry(BlockView view, const WalkBlock& walked, bool ladder) {
    // Spares the ladder form a request to the controller for values it does not print.
    if (ladder) return view;
    // The walk counts blocks from zero and the read from one. After a failed read the view keeps
    // the values it came with.
    if (const std::optional<BlockLiveReply> live = ReadBlockLive(walked.index + 1))
        view.opValue = live->opValue;
    return view;
}

void HourMeterReferences(BlockReferences& r) {
    const LogicBlock& b = r.b;
    r.W(kObjResFlt, b.p9);
    r.R(b.p1, b.p2);
    r.R(b.p3, b.p4);
}


const Texts6 kHourMeterCaption = {W("Horómetro"),           "Hour counter", W("Compteur d'heures"),
                                  W("Betriebsstundenzähler"), "Contaore",     "Urenteller"};
const EditorCommand kHourMeterCommand{.buttons = {IDC_LOGIC_HOUR_METER, IDC_LOGIC_SHORT_HOUR},
                                      .dialog = IDD_HOUR_METER,
                                      .accepts = [](const LogicBlock& b) { return OwnType(b, kTypeHourMeter); },
                                      .type = kTypeHourMeter,
                                      .caption = &kHourMeterCaption};

// The hour meter needs no reader of its own for the screen: ReadNothingMore adds nothing to the
// values the view already has. Its decoder and result places are shared with other types.
const InstructionBehaviour kHourMeter{
    .describe = DescribeHourMeter,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_HOUR_METER,
    .scene = PaintHourMeterPanel,
    .reportReads = ReadHourMeterEntry,
    .reportEntry = WriteHourMeterEntry,
    .references = HourMeterReferences,
    .resultPlaces = &kFloatResultPlaces,
    .operandPlaces = &kTwoOperandPlaces,
    .modifyCommand = &kHourMeterCommand,
    .decode = DecodeResultAndOperands,
    .without = "panelRead: the live read brings its values",
};

} // namespace

// The one conversion from register to stage count used by the report. It truncates before it
// clamps: 5.9 gives 5, 1.9 gives 2 and 12.0 gives 8.
int AlterStageCount(float registerValue) {
    return std::clamp(TruncateToInt(registerValue), kMinAlterStages, kMaxAlterStages);
}

// Takes the fraction in double before scaling it to seconds. 1.75 hours leave 0.75, or 2700
// seconds, and the result is 1 hour, 45 minutes, 0 seconds.
HoursMinutesSeconds SplitHours(float hours) {
    const int whole = TruncateToInt(hours);
    const double fraction = static_cast<double>(hours) - whole;
    const int seconds = TruncateToInt(static_cast<float>(fraction * kSecondsPerHour));
    return {whole, seconds / 60, seconds % 60};
}

// Entry point of the family: maps a block type to its table. The references point to constants at
// file level, so callers may keep them. A new type needs a case here as well as its own table.
const InstructionBehaviour& PlantInstructions(int type) {
    switch (type) {
    case kTypeTotalizer:
        return kTotalizer;
    case kTypeMinimum:
        return kMinimum;
    case kTypeMaximum:
        return kMaximum;
    case kTypeAverage:
        return kAverage;
    case kTypeAlterParall:
        return kAlterParall;
    case kTypeHourMeter:
        return kHourMeter;
    default:
        // Must not come back: no value is returned after it.
        NotOfFamily("PlantInstructions", type);
    }
}
