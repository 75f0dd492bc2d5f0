// The report entries of the plant boxes: AHU_STAGE, PROP_CONTROL, TOTALIZER and
// MINIMUM/MAXIMUM/AVERAGE. Each is a text record or a box of bands with its
// operands on the left and its result on the right.

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/TextFile.h"
#include "plc/DocBoxLines.h"
#include "plc/DocPlantEntries.h"
#include "plc/ReportCells.h"
#include "state/Language.h"

namespace {

const char* Blank() {
    return LadderBlankRow().data();
}

// --- AHU_STAGE ---

const Texts6 kAhuStageTitle = {
    "|                                         CONTROL ETAPA UMA/UP (HVAC)                                   "
    "  |\n",
    "|                                             AHU / RTU STAGE (HVAC)                                    "
    "  |\n",
    "|                                           \xC9TAPE UTA / UST (CVC)                                    "
    "     |\n",
    "|                                          L\xFC"
    "ftungsger\xE4tstufe (HVAC)                                      |\n",
    "|                                            UTA / UST FASE (HVAC)                                      "
    "  |\n",
    "|                                           ETTAPE LBK / DEH (HVAC)                                     "
    "  |\n",
};
constexpr const char* kAhuRunRung = "+--------] [-------->>> RUN          OUTP. "
                                    ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kAhuOnRow = "|    0123456789      | (ON)   VP >= SP+DIF/2|                             "
                                  "               0123456789       |\n";
constexpr const char* kAhuOffRow = "|                    | (OFF)  VP <= SP-DIF/2|                            "
                                   "                                 |\n";
constexpr const char* kAhuHeatingNote = "|                    | (inver. para calef.) |                       "
                                        "                                      |\n";
constexpr const char* kAhuSharedNote = "|                    |  (** shared by       |                        "
                                       "                                     |\n";
constexpr const char* kAhuAllStagesNote = "|                    |     all stages)      |                     "
                                          "                                        |\n";

struct AhuBand {
    const char* top;
    const char* rung;
    const char* bottom;
    int parameter; // the register of OP3 the band names (1..6)
};
constexpr AhuBand kAhuParameterBands[] = {
    {kBoxWallLine,
     "+--------] [-------->>> SP                  |                                                          "
     "   |\n",
     kBoxWallLine, 1},
    {kBoxWallLine,
     "+--------] [-------->>> DIF (/2)            |                                                          "
     "   |\n",
     kBoxWallLine, 2},
    {kBoxWallLine,
     "+--------] [-------->>> TM MIN. OFF         |                                                          "
     "   |\n",
     kBoxWallLine, 3},
    {kBoxWallLine,
     "+--------] [-------->>> TM MIN. ON          |                                                          "
     "   |\n",
     kAhuSharedNote, 4},
    {kAhuAllStagesNote,
     "+--------] [-------->>> TM INTERSTAGES **   |                                                          "
     "   |\n",
     kBoxWallLine, 5},
};
constexpr const char* kAhuSelectorRung = "+--------] [-------->>> Heat=0/Cool=1       |                      "
                                         "                                       |\n";

// --- PROP_CONTROL ---

const Texts6 kPropControlTitle = {
    "|                                         CONTROL PROPORCIONAL                                          "
    "  |\n",
    "|                                         PROPORTIONAL CONTROL                                          "
    "  |\n",
    "|                                      COMMANDE PROPORTIONNNELLE                                        "
    "  |\n",
    "|                                         PROPORTIONALSTEURUNG                                          "
    "  |\n",
    "|                                       CONTROLLO PROPORZIONALE                                         "
    "  |\n",
    "|                                       PROPORTIONELE BEDIENEING                                        "
    "  |\n",
};
constexpr const char* kPropResultRung = "+--------] [-------->>> VP               R "
                                        ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kPropFormulaRow = "|                    | R = (VP-SP)/BP*100   |                       "
                                        "                                      |\n";
struct PropBand {
    const char* rung;
    bool second; // operand 2 (SP, BP) or operand 3 (MIN, MAX, INT)
    int offset;  // the point of that operand, from 1
};
constexpr PropBand kPropBands[] = {
    {"+--------] [-------->>> SP                  |                                                          "
     "   |\n",
     false, 1},
    {"+--------] [-------->>> BP                  |                                                          "
     "   |\n",
     false, 2},
    {"+--------] [-------->>> MIN                 |                                                          "
     "   |\n",
     true, 1},
    {"+--------] [-------->>> MAX                 |                                                          "
     "   |\n",
     true, 2},
    {"+--------] [-------->>> INT                 |                                                          "
     "   |\n",
     true, 3},
};

// --- TOTALIZER ---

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
constexpr int kAccumulatorMode = 0;
constexpr int kEnergyMode = 254;
constexpr int kLastPeriodMode = 60;

constexpr const char* kTotalizerModeRow =
    "|                                       %s                                    |\n";
constexpr const char* kTotalizerEepromNote = "|                                     (      + EEPROM          "
                                             ")                                          |\n";
constexpr const char* kTotalizerRung = "+--------] [-------->>> CNT          TOTAL "
                                       ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kTotalizerEnergyRow = "|                    |       SUM. 10 min.   |                   "
                                            "                                          |\n";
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
    if (mode == kAccumulatorMode) return "Totalizador acumulador        ";
    if (mode == kEnergyMode)
        return "Totalizador energ\xED"
               "a c./10 min.";
    for (const Period& period : kPeriods)
        if (mode >= 1 && mode <= period.upTo) return period.text;
    return "Totalizador(ERROR DE CONFIG.) ";
}

// Five characters by p4: the change counted.
const char* TotalizerChangeText(int change) {
    if (change == 0) return "1>0  ";
    if (change == 1) return "0>1  ";
    return "0 \xF3 1";
}

// --- MINIMUM, MAXIMUM, AVERAGE ---

const Texts6 kAverageTitle = {
    "|                                              PROMEDIO                                                 "
    "  |\n",
    "|                                              AVERAGE                                                  "
    "  |\n",
    "|                                              MOYENNE                                                  "
    "  |\n",
    "|                                              DURCHSCHNITT                                             "
    "  |\n",
    "|                                              MEDIA                                                    "
    "  |\n",
    "|                                              GEMIDDELDE                                               "
    "  |\n",
};
struct MathTexts {
    const char* word;    // of the text record
    const char* title;   // every language; nullptr: by language
    const char* formula; // band 1, row 4
};
constexpr MathTexts kMinimumTexts = {"MINIMO",
                                     "|                                                MIN.                  "
                                     "                                   |\n",
                                     "|                    |   R = MIN(A,B,C,D)   |                          "
                                     "                                   |\n"};
constexpr MathTexts kMaximumTexts = {"MAXIMO",
                                     "|                                                MAX.                  "
                                     "                                   |\n",
                                     "|                    |   R = MAX(A,B,C,D)   |                          "
                                     "                                   |\n"};
constexpr MathTexts kAverageTexts = {"PROMEDIO", nullptr,
                                     "|                    |   R = AVG(A,B,C,D)   |                          "
                                     "                                   |\n"};
constexpr const char* kMathResultRung = "+--------] [-------->>> A                R "
                                        ">>>---------------------------------------------( R )----------+\n";
constexpr const char* kMathInputRung = "+--------] [-------->>> B                   |                        "
                                       "                                     |\n";
constexpr int kMathLetterColumn = 24;

} // namespace

void WriteAhuStageEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        const std::string processVariable = OperandText(b.p7, b.p8, language);
        report.Text(
            Format("TYPE=%d [ ETAPA DE CONTROL UMA/UP ]\nVARIABLE PROCESO:[ %s ] \nOP1:[ %s ]\tRUN +\n"
                   "OP2:[ %s ] \t\tSALIDA+\nOP3:[ %s..%02d ] \tPARAMETROS 5x +\nOP4:[ %s ] \t\tVARIABLE "
                   "DE PROCESO",
                   b.type, processVariable.c_str(), OperandText(b.p1, b.p2, language).c_str(),
                   OperandText(b.p3, b.p4, language).c_str(), OperandText(b.p5, b.p6, language).c_str(),
                   b.p6 + 5, processVariable.c_str()));
        return;
    }
    report.Text(Tr6(kAhuStageTitle, language));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll({kBoxCellHeadLine, kAhuRunRung, kBoxTwoLabelLine, kAhuOnRow, kAhuOffRow});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    g_rungRows.ComposeAll({kAhuHeatingNote,
                           "+--------] [-------->>> VP                  |                                    "
                           "                         |\n",
                           kBoxLeftLabelLine, kBoxLeftLabelLine, kBoxWallLine});
    FormatOperandName(kBoxLeftCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    for (const AhuBand& band : kAhuParameterBands) {
        g_rungRows.ComposeAll({band.top, band.rung, kBoxLeftLabelLine, kBoxLeftLabelLine, band.bottom});
        FormatOperandName(kBoxLeftCell, b.p5, b.p6 + band.parameter, kCellKeep);
        g_rungRows.WriteTo(report);
    }

    g_rungRows.ComposeAll(
        {kBoxWallLine, kAhuSelectorRung, kBoxLabelFootLine, kBoxLabelBelowLine, Blank()});
    FormatOperandName(kBoxLeftCell, b.p5, b.p6 + 6, kCellKeep);
    g_rungRows.WriteTo(report);
    report.Text(LadderBlankRow());
}

void WritePropControlEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    if (!entry.ladder) {
        float value = 0;
        const char* resultKind = nullptr;
        if (b.p7 == kObjAO) {
            resultKind = "AO";
            value = ValueOrZero(entry.readPoint, kObjAO, b.p8);
        } else if (b.p7 == kObjResFlt) {
            resultKind = "RES_FLT";
            value = ValueOrZero(entry.readResultRegister, b.p8);
        } else {
            report.Text(Format("TYPE=%d [ CONTROL_PROPORCIONAL ], error en OP4:", b.type));
            return;
        }
        const auto text = [&](int kind, int index) { return OperandText(kind, index, language); };
        const auto label = [](int kind, int index) { return OperandLabel(kind, index + 1); };
        report.Text(Format("TYPE=%d [ CONTROL_PROPORCIONAL ]\nResultado [ %s-%d ] = %1.3f (%s) \n"
                           "OP1: VP=[ %s ] (%s) \nOP2: SP=[ %s ] (%s) \n     BP=[ %s ] (%s) \n"
                           "OP3: MIN=[ %s ]  (%s) \n     MAX=[ %s ]  (%s) \n     INT=[ %s ]  (%s) \n"
                           "OP4: cont.Prop=[ %s ]  (%s)",
                           b.type, resultKind, b.p8 + 1, static_cast<double>(value),
                           label(b.p7, b.p8).c_str(), text(b.p1, b.p2).c_str(), label(b.p1, b.p2).c_str(),
                           text(b.p3, b.p4).c_str(), label(b.p3, b.p4).c_str(), text(b.p3, b.p4 + 1).c_str(),
                           label(b.p3, b.p4 + 1).c_str(), text(b.p5, b.p6).c_str(), label(b.p5, b.p6).c_str(),
                           text(b.p5, b.p6 + 1).c_str(), label(b.p5, b.p6 + 1).c_str(),
                           text(b.p5, b.p6 + 2).c_str(), label(b.p5, b.p6 + 2).c_str(),
                           text(b.p7, b.p8).c_str(), label(b.p7, b.p8).c_str()));
        return;
    }
    report.Text(Tr6(kPropControlTitle, language));
    report.Text(LadderBlankRow());
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kPropResultRung, kBoxTwoLabelLine, kBoxTwoLabelLine, kPropFormulaRow});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, b.p7, b.p8 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    for (const PropBand& band : kPropBands) {
        const bool last = &band == &std::end(kPropBands)[-1];
        g_rungRows.ComposeAll({kBoxWallLine, band.rung, last ? kBoxLabelFootLine : kBoxLeftLabelLine,
                               last ? kBoxLabelBelowLine : kBoxLeftLabelLine,
                               last ? Blank() : kBoxWallLine});
        if (band.second)
            FormatOperandName(kBoxLeftCell, b.p5, b.p6 + band.offset, kCellKeep);
        else
            FormatOperandName(kBoxLeftCell, b.p3, b.p4 + band.offset, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

void WriteTotalizerEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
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
    const bool periodic = mode >= 1 && mode <= kLastPeriodMode;
    const bool energy = mode == kEnergyMode;
    report.Text(Tr6(kTotalizerTitle, language));
    report.Text(Format(kTotalizerModeRow, modeText.c_str()));
    if (mode == kAccumulatorMode || energy) report.Text(kTotalizerEepromNote);
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll({kBoxCellHeadLine, kTotalizerRung, kBoxTwoLabelLine, kBoxTwoLabelLine, Blank()});
    if (energy)
        g_rungRows.Compose(4, kTotalizerEnergyRow);
    else
        g_rungRows.Composef(4, kTotalizerChangeRow, change);
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjResFlt, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    if (periodic) {
        g_rungRows.ComposeAll(
            {kBoxRightCellLine, kLastPeriodRung, kBoxFootRightLabelLine, kBoxBelowRightLabelLine, Blank()});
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
            {kBoxRightCellLine, kEepromRung, kBoxFootRightLabelLine, kBoxBelowRightLabelLine, Blank()});
        FormatOperandName(kBoxRightCell, b.p7, b.p8 + 1, kCellKeep);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}

void WriteMinMaxAvgEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.block;
    const int language = entry.language;
    ReportWriter& report = entry.report;
    const MathTexts& texts = b.type == kTypeMinimum   ? kMinimumTexts
                             : b.type == kTypeMaximum ? kMaximumTexts
                                                      : kAverageTexts;
    if (!entry.ladder) {
        report.Text(Format("TYPE=%d [ %s ]\nRES_FLT:[ %d ] = %1.3f (%s) \nOP1:%s \nOP2:%s \nOP3:%s \nOP4:%s ",
                           b.type, texts.word, b.p9 + 1, static_cast<double>(entry.liveValue),
                           OperandLabel(kObjResFlt, b.p9 + 1).c_str(),
                           OperandTextAndLabel(b.p1, b.p2, language).c_str(),
                           OperandTextAndLabel(b.p3, b.p4, language).c_str(),
                           OperandTextAndLabel(b.p5, b.p6, language).c_str(),
                           OperandTextAndLabel(b.p7, b.p8, language).c_str()));
        return;
    }
    report.Text(texts.title ? std::string_view(texts.title) : std::string_view(Tr6(kAverageTitle, language)));
    report.Text(LadderBlankRow());

    g_rungRows.ComposeAll(
        {kBoxCellHeadLine, kMathResultRung, kBoxTwoLabelLine, kBoxTwoLabelLine, texts.formula});
    FormatOperandName(kBoxLeftCell, b.p1, b.p2 + 1, kCellKeep);
    FormatOperandName(kBoxRightCell, kObjResFlt, b.p9 + 1, kCellKeep);
    g_rungRows.WriteTo(report);

    // B, C and D: an absent input loses its wire.
    const struct {
        int kind, index;
        const char* letter;
    } inputs[] = {{b.p3, b.p4, "B"}, {b.p5, b.p6, "C"}, {b.p7, b.p8, "D"}};
    for (const auto& input : inputs) {
        const bool last = input.letter[0] == 'D';
        g_rungRows.ComposeAll(
            {kBoxLeftHeadLine, kMathInputRung, last ? kBoxLabelFootLine : kBoxLeftLabelLine,
             last ? kBoxLabelBelowLine : kBoxLeftLabelLine, last ? Blank() : kBoxWallLine});
        FormatOperandName(kBoxLeftCell, input.kind, input.index + 1, kCellRemove);
        g_rungRows.Put(1, kMathLetterColumn, input.letter);
        g_rungRows.WriteTo(report);
    }
    report.Text(LadderBlankRow());
}
