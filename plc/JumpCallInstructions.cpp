// JUMP and SUB_CALL: the description, the condition's live read, the picture,
// the report entries, the references, the search places, the editor commands
// and the script decoders of the two branching blocks, in that order, then the
// rows.

#include <cstddef>
#include <optional>
#include <string>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "device/ScriptDecoding.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/BlockTransfer.h"
#include "plc/DocBoxBands.h"
#include "plc/DocBoxLines.h"
#include "plc/DocEntry.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/ReportCells.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"

namespace {

using namespace places;
using namespace script;

// A float on purpose: a firmware version held as the float 2.74 compares equal to it, whereas
// rounding could decide a comparison with the double 2.74.
constexpr float kFirmwareInvertedLogic = 2.74f;
// The highest value DecodeJump stores in p2. The texts show p2 + 1, so the longest jump from a
// script reads as 200 blocks.
constexpr int kLastJump = 199;

// ============================== the description ==============================

std::string Jump(const BlockText& t) {
    const int target = JumpTarget(t.context.blockNumber, t.b);
    // The value ReadCondition left in the view, so the live read has to run before the description
    // is asked for. The unconditional form does not show it.
    const double actual = static_cast<double>(t.view.operandValue);
    // The order of the tests matters: p7 counts only once p1 has made the jump conditional, so an
    // inversion flag left in an unconditional jump changes nothing. A set p7 turns the wording
    // from >= 1 into == 0.
    if (t.b.p1 == 0)
        return Format("TYPE=%d  [ JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]",
                      t.T(), t.context.blockNumber, t.b.p2 + 1, target);
    if (t.b.p7 == 0)
        return Format(
            "TYPE=%d  [ CONDITIONAL JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]   "
            "WHEN [%s-%02d] >= 1 (actual=%1.2f)",
            t.T(), t.context.blockNumber, t.b.p2 + 1, target, t.K(2), t.N(2), actual);
    return Format(
        "TYPE=%d  [ CONDITIONAL JUMP ] \nCURR_BLOCK [ %d ]\n# BLOCKS TO JUMP [ %d ]\nJUMPS TO [ %d ]   "
        "WHEN [%s-%02d] == 0 (actual=%1.2f) **INV",
        t.T(), t.context.blockNumber, t.b.p2 + 1, target, t.K(2), t.N(2), actual);
}

std::string SubCall(const BlockText& t) {
    const int target = CallTarget(t.b);
    // The tag depends on the firmware version as well as on p8, and it follows the target number
    // directly in the three texts, so any space between them has to come from the tag.
    const std::string tag = PlcCoreTagText(t.b.p8, t.firmware);
    const double actual = static_cast<double>(t.view.operandValue);
    if (t.b.p1 == 0)
        return Format("TYPE=%d  [ SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s", t.T(),
                      t.context.blockNumber, target, tag.c_str());
    if (t.b.p7 == 0)
        return Format(
            "TYPE=%d  [ CONDITIONAL_SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s   WHEN "
            "[%s-%02d] >= 1 (actual=%1.2f)",
            t.T(), t.context.blockNumber, target, tag.c_str(), t.K(2), t.N(2), actual);
    return Format("TYPE=%d  [ CONDITIONAL_SUB_CALL ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s   WHEN "
                  "[%s-%02d] == 0 (actual=%1.2f) **INV",
                  t.T(), t.context.blockNumber, target, tag.c_str(), t.K(2), t.N(2), actual);
}

std::optional<std::string> DescribeJump(const BlockText& t) {
    // The describe column may answer nothing; a jump has a text in each of its forms, so this
    // wrapper only fits Jump to the column's signature.
    return Jump(t);
}
std::optional<std::string> DescribeSubCall(const BlockText& t) {
    return SubCall(t);
}

// ============================== the live read ==============================

// The condition's value; an unsettled condition shows 0, never the value of
// another block.
BlockView ReadCondition(BlockView v) {
    const LogicBlock& b = v.block;
    // Without a condition, or with a p3 of zero, nothing is read from the device and the value is
    // 0. A failed read gives 0 as well, so the view alone does not tell a failed read from a
    // condition that is really 0.
    v.operandValue = b.p1 == 0 || b.p3 == 0
                         ? 0.0f
                         : ReadOperandValue(OperandKind(b.p3), b.p4, OperandRead::Condition).value_or(0.0f);
    // The condition's value doubles as the block's live result; the flags are handed on as they
    // came in the view.
    StoreLiveResult(v, v.operandValue, v.liveFlags);
    return v;
}

// ============================== the picture ==============================

const Texts6 kJumpText = {
    "Brincar %d bloques, brinca a bloque:[%d]", "Jump %d instr., jump to:[%d]",
    W("Saut %d instr., sauter à:[%d]"),         "Springen %d Anw., springen zu:[%d]",
    "Saltare %d istr., salta a:[%d]",           "Springen %d instr., spring naar:[%d]",
};
const Texts6 kNoJumpText = {"No brinca bloques", "No jump",      "Pas de saut",
                            "Kein Sprung",       "Niente salti", "Geen sprong"};
const Texts6 kCallText = {
    "Llamar subrutina en bloque:[%d]%s",           "Call subroutine in block number:[%d]%s",
    "Appel du sous-programme dans le bloc:[%d]%s", "Unterprogramm in Satznummer aufrufen:[%d]%s",
    "Chiamare la subroutine nel blocco:[%d]%s",    "Subroutine bellen in bloknummer:[%d]%s",
};
// Differs from kCallText in the French wording only. Both take the target number and then the PLC
// tag, because the same Format call fills either of them.
const Texts6 kUnconditionalCallText = {
    "Llamar subrutina en bloque:[%d]%s",        "Call subroutine in block number:[%d]%s",
    "Appel sous-programme dans le bloc:[%d]%s", "Unterprogramm in Satznummer aufrufen:[%d]%s",
    "Chiamare la subroutine nel blocco:[%d]%s", "Subroutine bellen in bloknummer:[%d]%s",
};
const Texts6 kNoCallText = {"No llama subrutina",
                            "Does not call the subroutine",
                            "N'appelle pas le sous-programme",
                            "Ruft das Unterprogramm nicht auf",
                            "Non chiama la subroutine",
                            "Roept de subroutine niet op"};
const Texts6 kInvertedText = {"***LOGICA INVERTIDA***",    "***INVERTED LOGIC***",
                              W("***LOGIQUE INVERSÉE***"), "***INVERTIERTE LOGIK***",
                              "***LOGICA INVERTITA***",    "***OMGEKEERDE LOGICA***"};
const Texts6 kNeedsVersionText = {
    "***LOGICA INVERTIDA requiere version >= v2.74***",
    "***INVERTED LOGIC needs version >= v2.74***",
    W("***LOGIQUE INVERSÉE a besoin de la version>= v2.74***"),
    "***INVERTIERTE LOGIK braucht Version >= v2.74***",
    "***LOGICA INVERTITA ha bisogno della versione >= v2.74***",
    "***OMGEKEERDE LOGICA  heeft een versie nodig >= v2.74***",
};

// The jump or call, its condition and its coil on the condition's operand.
void PaintJumpOrCall(BlockPainter& p, bool call) {
    p.Font(PaintFont::Heading);
    p.Colors(kPaintRed, kPaintWhite);
    // The operand counts as on from 1.0 upwards: 0.99 is off and 1.0 is on, in line with the >= 1
    // of the description.
    bool condition = p.view.operandValue >= 1.0f;
    // Worked out for a jump too, but used only in the call's text; a jump takes its target from
    // JumpTarget further down.
    const int target = CallTarget(p.b);
    const std::string tag = call ? PlcCoreTag(p.b.p8, p.ctx.firmwareVersion) : std::string();
    // Builds the sentence for either block. The text passed in matters only for a call, since a
    // jump has one wording for both its conditional and its unconditional form.
    const auto go = [&](const Texts6& callText) {
        return call ? Format(Tr6(callText, p.ctx.language).c_str(), target, tag.c_str())
                    : Format(Tr6(kJumpText, p.ctx.language).c_str(), p.b.p2 + 1,
                             JumpTarget(p.ctx.blockNumber, p.b));
    };
    // An unconditional block has no condition to show, so it leaves before the coil is painted and
    // before resultCellOperand is set. The font goes back to System on this way out too.
    if (p.b.p1 == 0) {
        p.Out(165, 77, go(kUnconditionalCallText));
        p.Font(PaintFont::System);
        return;
    }
    if (p.b.p7 != 0) {
        // Only firmware from 2.74 on gets the flipped condition. With value 1 and p7 set, version
        // 2.80 shows the block as not branching, while 2.70 shows it as branching, next to the
        // notice that the inversion needs a newer version.
        if (p.ctx.firmwareVersion >= kFirmwareInvertedLogic) {
            condition = !condition;
            p.Colors(kPaintWhite, kPaintBlue);
            p.Out(165, 150, Tr6(kInvertedText, p.ctx.language));
        } else {
            p.Colors(kPaintWhite, kPaintRed);
            p.Out(165, 150, Tr6(kNeedsVersionText, p.ctx.language));
        }
        // The notice left a coloured background; the sentence below is drawn on white again.
        p.backColor = kPaintWhite;
    }
    if (condition) {
        p.textColor = kPaintRed;
        p.Out(165, 127, go(kCallText));
    } else {
        p.textColor = kPaintGray;
        p.Out(165, 127, Tr6(call ? kNoCallText : kNoJumpText, p.ctx.language));
    }
    p.Font(PaintFont::System);
    // The coil stands for the condition, which is operand 2 of the block.
    p.resultCellOperand = 2;
    // Shows the operand itself, not the flipped condition. With inverted logic a lit coil
    // therefore goes together with the grey text that says the block does not branch.
    p.PaintSymbolCell(5, 0, p.view.operandValue >= 1.0f ? IDB_CELL_COIL_ON : IDB_CELL_COIL_OFF);
}

void PaintJump(BlockPainter& p) {
    PaintJumpOrCall(p, false);
}
void PaintSubCall(BlockPainter& p) {
    PaintJumpOrCall(p, true);
}

std::optional<std::string> CallWarning(const LogicBlock& b) {
    // Only a p8 of 1 to 3 names a PLC in the warning: 2 gives " Calling a subroutine on PLC2 ".
    // Any other value returns nothing, which leaves the usual warning in place.
    if (b.p8 < 1 || b.p8 > 3) return std::nullopt;
    return Format(" Calling a subroutine on PLC%d ", b.p8);
}

// ============================== the report entries ==============================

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

// The X cells hold the place of the condition's name, and the digits in the next row but one that
// of its label. They have to be overwritten before the rows are written out, which is why an
// unconditional jump uses rows without them.
constexpr const char* kConditionHead =
    "|    XXXXXX-XXX                                                                                           |\n";
constexpr const char* kTargetLabelLine =
    "|    0123456789                                                               [           ]               |\n";
constexpr const char* kTargetOnlyLine =
    "|                                                                             [           ]               |\n";
// The column inside the square brackets of the two rows above where the target's nine-character
// name starts.
constexpr int kTargetLabelColumn = 80;

// clang-format on
constexpr const char* kJumpRecord =
    "TYPE=%d  [ BRINCO ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]";
// The wording of the three records is fixed and does not follow the report's language; of their
// arguments only the operand text is given the language.
constexpr const char* kConditionalRecord = "TYPE=%d  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A "
                                           "BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]   "
                                           "CUANDO [%s] (%s) >= 1";
constexpr const char* kInvertedRecord = "TYPE=%d  [ BRINCO_CONDICIONAL ] \nBLOQUE_ACT [ %d ]\n# BLOQUES A "
                                        "BRINCAR [ %d ]\nBRINCA AL BLOQUE [ %d ]   "
                                        "CUANDO [%s] (%s) == 0 **INV";

void WriteJumpEntry(DocEntryContext& e) {
    const LogicBlock& b = e.view.block;
    const int blockNumber = e.index + 1;
    const int distance = b.p2 + 1;
    const int target = JumpTarget(blockNumber, b);
    // Read in both forms: the traffic of a walk does not depend on its layout.
    const std::string label = e.sectionLabelAt ? e.sectionLabelAt(target - 1) : std::string(9, ' ');
    const bool conditional = b.p1 != 0;
    // Tied to the condition, so that a p7 left in an unconditional jump does not bring up the
    // inverted wording.
    const bool inverted = conditional && b.p7 != 0;
    if (!e.ladder) {
        if (!conditional) {
            e.report.Text(Format(kJumpRecord, b.type, blockNumber, distance, target));
            return;
        }
        // OperandLabel is given the one-based number, p4 + 1, while OperandText below takes p4 as
        // stored. Mixing up the two would name the neighbouring operand.
        const std::string conditionLabel = OperandLabel(b.p3, b.p4 + 1);
        e.report.Text(Format(inverted ? kInvertedRecord : kConditionalRecord, b.type, blockNumber, distance,
                             target, OperandText(b.p3, b.p4, e.language).c_str(), conditionLabel.c_str()));
        return;
    }
    if (conditional) {
        e.report.Text(LadderTitleRow(Tr6(kConditionalTitle, e.language)));
        // A blank row replaces the notice, so a conditional entry has the same height with and
        // without inversion.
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
    // Replaces the blank row that ComposeAll put at position 1, so it has to come after it. For p2
    // = 4 the rung shows a distance of 005.
    g_rungRows.Composef(1, Tr6(kJumpRung, e.language).c_str(), distance, target);
    // Covers the contact that the shared rung text draws, up to its opening parenthesis. Composing
    // the rung after this would bring the contact back.
    if (!conditional) g_rungRows.Put(1, 0, kPlainWire);
    // Cut to nine characters, since a longer name would run over the closing bracket.
    g_rungRows.Put(2, kTargetLabelColumn, label.substr(0, 9));
    if (conditional) FormatOperandName(kBoxLeftCell, b.p3, b.p4 + 1, kCellKeep);
    g_rungRows.WriteTo(e.report);
    e.report.Text(kBoxBlankLine);
}

// Complete rows with their frame, sent to the report as they are, whereas the jump's titles go
// through LadderTitleRow. A changed wording has to keep the row's width.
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

constexpr const char* kCallBoxTop = "|                                                                   "
                                    "+----------------------------------+  |\n";
// Used by both forms of the call. The unconditional form has no operand to put over the X cells
// and blanks them afterwards.
constexpr const char* kCallTagRow =
    "|    XXXXXX-XXX                                                     |                        %s |  |\n";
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
// The column and width of the X cells in kCallTagRow: the frame is column 0, four blanks follow,
// and the ten cells take columns 5 to 14.
constexpr int kCallNameColumn = 5;
constexpr int kCallNameWidth = 10;

// Nine characters, none below a blank: a look-up that is not the device's own
// (a test's, a failed one) never shifts or splits the row.
std::string NineCharacters(std::string label) {
    // Pads a short label and cuts a long one: "PUMP" gets five blanks, and a twelve-character
    // label loses its last three.
    label.resize(9, ' ');
    for (char& c : label)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return label;
}

void WriteSubCallEntry(DocEntryContext& entry) {
    const LogicBlock& b = entry.view.block;
    const int called = CallTarget(b);
    // Read in both forms before anything is written; a failed read shows blanks,
    // never an earlier target's label.
    const std::string label =
        NineCharacters(entry.sectionLabelAt ? entry.sectionLabelAt(called - 1) : std::string());
    const int blockNumber = entry.index + 1;
    const std::string tag = PlcCoreTag(b.p8, g_firmwareVersion);
    const bool conditional = b.p1 != 0;
    // Unlike the jump entry this does not look at p1, so each use below has to be combined with
    // the conditional test.
    const bool inverted = b.p7 != 0;
    ReportWriter& report = entry.report;

    if (!entry.ladder) {
        // The record is put together in two parts: the call itself, then the condition only if
        // there is one. Its wording is English whatever the report's language is.
        std::string text =
            Format("TYPE=%d  [ %s ] \nCURR_BLOCK [ %d ]\nCALL SUB IN BLOCK [ %d ]%s", b.type,
                   conditional ? "CONDITIONAL_SUB_CALL" : "SUB_CALL", blockNumber, called, tag.c_str());
        if (conditional)
            text += Format("   WHEN [%s] %s", OperandText(b.p3, b.p4, entry.language).c_str(),
                           inverted ? "== 0 **INV" : ">= 1");
        report.Text(text);
        return;
    }

    report.Text(Tr6(conditional ? kConditionalCallTitle : kCallTitle, entry.language));
    report.Text(conditional && inverted ? LadderTitleRow(Tr6(kInvertedLogicTitle, entry.language))
                                        : std::string(LadderBlankRow()));
    report.Text(kCallBoxTop);
    // The rows are shared by all entries, so the five rows from 0 to 4 are composed anew for each
    // one, before the name is put in.
    g_rungRows.Composef(0, kCallTagRow, tag.c_str());
    g_rungRows.Composef(1, conditional ? kConditionalCallRung : kCallRung, called);
    g_rungRows.Composef(2, conditional ? kCallLabelRow : kCallBareLabelRow, label.c_str());
    // The foot of the box with the label cells for a conditional call. The top border has the same
    // shape without those cells, so it also serves as the foot of an unconditional one.
    g_rungRows.Compose(3, conditional ? kCallBoxFoot : kCallBoxTop);
    g_rungRows.Compose(4, LadderBlankRow());
    if (conditional)
        FormatOperandName(kCallNameColumn, b.p3, b.p4 + 1, kCellKeep);
    else
        g_rungRows.Put(0, kCallNameColumn, std::string(kCallNameWidth, ' '));
    g_rungRows.WriteTo(report);
    report.Text(LadderBlankRow());
}

// ============================== references and search ==============================

void ConditionReference(BlockReferences& r) {
    // Without a condition p3 and p4 have no meaning for these blocks, and reporting them would put
    // an operand in the cross references that the program does not use.
    if (r.b.p1 != 0) r.R(r.b.p3, r.b.p4);
}

bool Conditional(const LogicBlock& b) {
    return b.p1 != 0;
}
constexpr SearchPlaces kBranchResults{.afterMiss = SearchAfterMiss::NoMatchWhenP1Zero};
// The test Conditional goes with both the kind and the place, so that p3 and p4 of an
// unconditional branch do not count as a hit in the search.
constexpr SearchPlaces kBranchCondition{.any = {KindIn(3, Conditional)}, .places = {Place(3, 4, Conditional)}};

// ============================== the editor commands ==============================

template <int Type> bool OwnType(const LogicBlock& b) {
    // A template so that each command can hold a plain function pointer in its accepts column,
    // with the type fixed at compile time.
    return b.type == Type;
}
const Texts6 kJumpCaption = {"Instrucciones de salto", "Jump instructions",   "Instructions de saut",
                             "Sprunganweisungen",      "Istruzioni di salto", "Spronginstructies"};
const Texts6 kSubCallCaption = {"Llamada a subrutina",   "Subroutine call",        W("Appel de sous-routine"),
                                "Unterprogrammaufruf",   "Chiamata a subroutine",  "Subroutine-aanroep"};
// The full and the short button lead to the same command, and the block's row uses it for "Modify"
// as well, so a change here affects creating and editing alike.
const EditorCommand kJumpCommand{.buttons = {IDC_LOGIC_JUMP, IDC_LOGIC_SHORT_JUMP},
                                 .dialog = IDD_JUMP,
                                 .accepts = OwnType<kTypeJump>,
                                 .type = kTypeJump,
                                 .caption = &kJumpCaption};
const EditorCommand kSubCallCommand{.buttons = {IDC_LOGIC_SUB_CALL, IDC_LOGIC_SHORT_CALL},
                                    .dialog = IDD_SUB_CALL,
                                    .accepts = OwnType<kTypeSubCall>,
                                    .type = kTypeSubCall,
                                    .caption = &kSubCallCaption};

// ============================== the script decoders ==============================

// JUMP label distance, JUMP_C / JUMP_CI condition label distance. Without label
// blocks the controller's distance is one less than the linker's.
ScriptRefusal DecodeJump(ScriptLine& d, ScriptDecode& out) {
    LogicBlock& b = out.block;
    const std::size_t form = d.Form();
    // Form 0 is the plain JUMP; any other form carries a condition, and kJumpIfNot inverts it.
    const bool conditional = form != 0;
    ScriptOperand condition;
    if (conditional) {
        if (const ScriptRefusal refusal = d.Operand(0, condition); refusal != ScriptRefusal::None) return refusal;
        if (!NumberIn(condition, 1, kLastByte)) return ScriptRefusal::WrongOperand;
    }
    // The condition comes before the label, so the distance moves from position 1 to position 2 in
    // the conditional forms.
    long distance = d.Number(conditional ? 2 : 1);
    const bool noLabelBlocks = d.SuppressJumpLabels();
    if (noLabelBlocks) --distance;
    // Checked after the subtraction. Without label blocks a linker distance of 1 to 200 is stored
    // as 0 to 199; with them only 1 to 199 is accepted and stored unchanged, so 200 passes in one
    // mode and is refused in the other.
    if (distance < (noLabelBlocks ? 0 : 1) || distance > kLastJump) return ScriptRefusal::WrongOperand;
    b.p1 = conditional ? 1 : 0;
    b.p2 = static_cast<int>(distance);
    // An unconditional jump ends here, with p3, p4 and p7 left as they were in the block.
    if (!conditional) return ScriptRefusal::None;
    b.p7 = form == kJumpIfNot ? 1 : 0;
    // Stores the condition as operand 2, the one the description and the picture use, and passes
    // on a refusal if storing fails.
    return Pair(b, 2, condition);
}

// The linker's target block and PLC; blocks 256 and 400 cannot be called.
ScriptRefusal DecodeSubCall(ScriptLine& d, ScriptDecode& out) {
    LogicBlock& b = out.block;
    const long target = d.Number(1);
    const long plc = d.Number(2);
    if (target < 1 || target > kProgramBlocks) return ScriptRefusal::WrongOperand;
    if (plc < 0 || plc > kPlcCount) return ScriptRefusal::WrongCallPlc;
    // Both numbers lie within the range tested above, so they get a refusal of their own rather
    // than the one for a wrong operand.
    if (target == 256 || target == kProgramBlocks) return ScriptRefusal::RefusedCallTarget;
    // The target is made zero-based and then split into two bytes: block 301 gives 300, stored as
    // p5 = 1 and p6 = 44. The graph puts them together again as p5 * 256 + p6. The decoder does
    // not touch p1, so it adds no condition.
    b.p5 = static_cast<int>((target - 1) / 256);
    b.p6 = static_cast<int>((target - 1) % 256);
    b.p8 = static_cast<int>(plc);
    return ScriptRefusal::None;
}

// ============================== the rows ==============================

constexpr std::string_view kBranchWithout =
    "panelRead: the live read brings the condition; reportReads: the entry reads the target's label itself";

// Designated initialisers must keep the order of the fields in InstructionBehaviour. There is no
// sceneWarning here, so a jump shows the usual warning text.
const InstructionBehaviour kJump{
    .describe = DescribeJump,
    .liveRead = ReadCondition,
    .symbol = IDB_PLC_JUMP,
    .scene = PaintJump,
    .reportEntry = WriteJumpEntry,
    .references = ConditionReference,
    .resultPlaces = &kBranchResults,
    .operandPlaces = &kBranchCondition,
    .modifyCommand = &kJumpCommand,
    .decode = DecodeJump,
    .without = kBranchWithout,
};
// Shares the condition's read, references and search places with the jump, so a change to those
// functions affects both blocks. Only the call has a warning of its own, as it can run on another
// PLC.
const InstructionBehaviour kSubCall{
    .describe = DescribeSubCall,
    .liveRead = ReadCondition,
    .symbol = IDB_PLC_SUB_CALL,
    .scene = PaintSubCall,
    .sceneWarning = CallWarning,
    .reportEntry = WriteSubCallEntry,
    .references = ConditionReference,
    .resultPlaces = &kBranchResults,
    .operandPlaces = &kBranchCondition,
    .modifyCommand = &kSubCallCommand,
    .decode = DecodeSubCall,
    .without = kBranchWithout,
};

} // namespace

// The rows are constants of this unit, so callers may keep the reference. A type that is neither
// of the two throws in NotOfFamily, which never returns, and so no return follows it.
const InstructionBehaviour& JumpCallInstructions(int type) {
    if (type == kTypeJump) return kJump;
    if (type == kTypeSubCall) return kSubCall;
    NotOfFamily("JumpCallInstructions", type);
}
