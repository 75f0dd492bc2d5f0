/*
 * Edits one logic, math or compare block through a dialog whose layout comes from a table keyed by
 * instruction type. OnInitDialog copies the shared exchange record into the fields, and
 * LayOutForType enables operands, sets captions and picks a float or bit result. For HYST/InRANGE
 * the options live in operand 4's number, so the option handlers change that number and the layout
 * reads the options back from it. OnAccept runs the result limit, firmware gate and operand range
 * checks in turn, and only then stores the type, operands and result.
 */
#include "instructions/LogicMathComp.h"

#include <algorithm>
#include <initializer_list>

#include "device/DeviceTexts.h"
#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/VersionID.h"
#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/PlcEditor.h"
#include "state/Settings.h"

namespace {

// CVersionID receives these as the required version; types not named in OnAccept skip the gate.
constexpr float kFirmwareCompoundLogic = 2.68f; // types 32..35
constexpr float kFirmwareLimits = 2.74f;        // type 39
// Both limits also stand written out in kResult40Text and kResult255Text, so a new limit needs new
// texts.
constexpr UINT kResultFltLimit = 40;
constexpr UINT kResultLimit = 255;
constexpr int kRemoteResFltFrom = 41; // a RES_FLT from here on mirrors a remote point
// ShowNotes gives the remote-point notes only when the result goes to one of these two registers.
constexpr UINT kOnlineBitA = 240;
constexpr UINT kOnlineBitB = 245;

// The entries run Spanish, English, French, German, Italian, Dutch, in the same order as the other
// Texts6 tables here. Texts with letters outside ASCII are wrapped in W, and a new one with
// accents needs it too.
const Texts6 kResult255Text = {
    W("Introduzca un entero entre 1 y 255 para el registro de resultado."),
    "Enter an integer between 1 and 255 for the result register.",
    W("Entrez un entier entre 1 et 255 pour le registre de résultat."),
    W("Geben Sie eine ganze Zahl zwischen 1 und 255 für das Ergebnisregister ein."),
    "Inserire un intero tra 1 e 255 per il registro del risultato.",
    "Voer een geheel getal tussen 1 en 255 in voor het resultaatregister.",
};
const Texts6 kResult40Text = {
    W("Introduzca un entero entre 1 y 40 para el registro de resultado."),
    "Enter an integer between 1 and 40 for the result register.",
    W("Entrez un entier entre 1 et 40 pour le registre de résultat."),
    W("Geben Sie eine ganze Zahl zwischen 1 und 40 für das Ergebnisregister ein."),
    "Inserire un intero tra 1 e 40 per il registro del risultato.",
    "Voer een geheel getal tussen 1 en 40 in voor het resultaatregister.",
};

// The operand pattern named here is the one ShowNotes tests, so the two have to change together.
// The type stays AND; the operand kinds alone select this behaviour.
const Texts6 kEncodeText = {
    W("(ENCODE) \n\n La función AND cambia a BIT_SET / RESET_16_bits cuando: \n\nOP1 = NULL, OP2 = "
      "RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nPone a 0/1 el bit correspondiente de OP2 = RES_FLT-XXX según la "
      "máscara de OP3 = ADI-XXX de acuerdo al estado de OP4 = RES_BIT-XXX."),
    "(ENCODE) \n\n The AND function changes to BIT_SET / RESET_16_bits when: \n\nOP1 = NULL, OP2 = "
    "RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nSet the corresponding bit of OP2 to 0/1 = RES_FLT-XXX according to "
    "the "
    "mask of OP3 = ADI-XXX according to the state of the state of OP4 = RES_BIT-XXX.",
    W("(ENCODE) \n\n La fonction AND devient BIT_SET / RESET_16_bits lorsque: \n\nOP1 = NULL, OP2 = "
      "RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nMet à 0/1 le bit correspondant de OP2 = RES_FLT-XXX selon le "
      "masque "
      "de OP3 = ADI-XXX et l'état de OP4 = RES_BIT-XXX."),
    W("(ENCODE) \n\n Die AND-Funktion wird zu BIT_SET / RESET_16_bits, wenn: \n\nOP1 = NULL, OP2 = "
      "RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nSetzt das entsprechende Bit von OP2 = RES_FLT-XXX nach der Maske "
      "von "
      "OP3 = ADI-XXX gemäß dem Zustand von OP4 = RES_BIT-XXX auf 0/1."),
    "(ENCODE) \n\n La funzione AND diventa BIT_SET / RESET_16_bits quando: \n\nOP1 = NULL, OP2 = "
    "RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nImposta a 0/1 il bit corrispondente di OP2 = RES_FLT-XXX secondo la "
    "maschera di OP3 = ADI-XXX in base allo stato di OP4 = RES_BIT-XXX.",
    "(ENCODE) \n\n De AND-functie wordt BIT_SET / RESET_16_bits wanneer: \n\nOP1 = NULL, OP2 = RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = RES_BIT-XXX\n\nZet het overeenkomstige bit van OP2 = RES_FLT-XXX op 0/1 volgens "
    "het "
    "masker van OP3 = ADI-XXX naar de toestand van OP4 = RES_BIT-XXX.",
};

// Its pattern differs from kEncodeText's only in operand 4: none here, a RES_BIT there.
const Texts6 kDecodeText = {
    W("(DECODE) \n\nLa función AND cambia a BIT_TEST_16_bits cuando: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = NULL \n\nEl bit de resultado cambia a 0/1 según el AND bit a bit del operando "
      "OP2 = RES_FLT-xxx con la máscara de 16 bits del operando OP3 = ADI-XXX."),
    "(DECODE) \n\nThe AND function changes to BIT_TEST_16_bits when: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = NULL \n\nThe result bit changes to 0/1 according to BITWISE & The operands "
    "OP2 = RES_FLT-xxx with the 16-bit mask of operand OP3 = ADI-XXX.",
    W("(DECODE) \n\nLa fonction AND devient BIT_TEST_16_bits lorsque: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = NULL \n\nLe bit de résultat passe à 0/1 selon le ET bit à bit de l'opérande "
      "OP2 = RES_FLT-xxx avec le masque de 16 bits de l'opérande OP3 = ADI-XXX."),
    W("(DECODE) \n\nDie AND-Funktion wird zu BIT_TEST_16_bits, wenn: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
      "OP3 = ADI-XXX, OP4 = NULL \n\nDas Ergebnisbit wird 0/1 nach dem bitweisen UND des Operanden "
      "OP2 = RES_FLT-xxx mit der 16-Bit-Maske des Operanden OP3 = ADI-XXX."),
    "(DECODE) \n\nLa funzione AND diventa BIT_TEST_16_bits quando: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = NULL \n\nIl bit di risultato diventa 0/1 secondo l'AND bit a bit dell'operando "
    "OP2 = RES_FLT-xxx con la maschera a 16 bit dell'operando OP3 = ADI-XXX.",
    "(DECODE) \n\nDe AND-functie wordt BIT_TEST_16_bits wanneer: \n\n OP1 = NULL, OP2 = RES_FLT-XXX, "
    "OP3 = ADI-XXX, OP4 = NULL \n\nHet resultaatbit wordt 0/1 volgens de bitsgewijze AND van operand "
    "OP2 = RES_FLT-xxx met het 16-bits masker van operand OP3 = ADI-XXX.",
};

// Plain strings rather than Texts6 tables, so both remote notes appear in English whatever the
// language.
constexpr const char* kOrRemoteNote =
    "The OR instruction is being used to test the status of a remote point.\nXEEPROM memory position "
    "XEE_SYS_RET_n1M_ON_OFFLINE_RMT @32454 must be 255";
constexpr const char* kOnlineRemoteNote =
    "The ONLINE_REMOTE instruction is being used to test the status of a remote point.\nXEEPROM memory "
    "position XEE_SYS_RET_n1M_ON_OFFLINE_RMT @32454 must be 255";


// OnInitDialog indexes kResBitLegend up to kResBitLegendLines. A row added to or taken from just
// one side stops the build here instead of leaving a text unshown or reading past the array.
static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(kResBitLegend)>> == kResBitLegendLines);

const Texts6 kExitText = {"Salir", "Exit", "Quitter", "Verlassen", "Lasciare", "Vertrekken"};
const Texts6 kLabelsText = {
    "Editar etiquetas con nombres", "Edit tags labels",        W("Modifier les étiquettes"),
    "Etiketten bearbeiten",         "Modificare le etichette", "Labels bewerken",
};
const Texts6 kHelpText = {
    "Ayuda BIT_TEST_SET_16_bit", "Help BIT_TEST_SET_16_bit",    "Aider BIT_TEST_SET_16_bit",
    "Hilfe BIT_TEST_SET_16_bit", "Aiutare BIT_TEST_SET_16_bit", "Helpen: BIT_TEST_SET_16_bit",
};
const Texts6 kResultBitCaption = {
    "Resultado\nRES_BIT", "Result:\nRES_BIT",    W("Résultat:\nRES_BIT"),
    "Ergebnis:\nRES_BIT", "Risultato:\nRES_BIT", "Resultaat:\nRES_BIT",
};
const Texts6 kResultFltCaption = {
    "Resultado\nRES_FLT", "Result:\nRES_FLT",    W("Résultat:\nRES_FLT"),
    "Ergebnis:\nRES_FLT", "Risultato:\nRES_FLT", "Resultaat:\nRES_FLT",
};

using Captions = std::array<const char*, 4>;
constexpr Captions kPlain = {"Orerand 1:", "Orerand 2:", "Orerand 3:", "Orerand 4:"};

// How each type lays the dialog out.
struct Layout {
    std::initializer_list<int> types;
    int operands;     // operands 1..n enabled
    bool floatResult; // RES_FLT result: selector 1, legend disabled
    Captions captions;
};

// A type belongs in one row only, since FindLayout stops at the first match. Adding a type to a
// row also makes IsLogicMathCompType, and with it the dialog, accept it. Captions are set for
// disabled operands too, which is why the three-operand rows name a fourth.
const Layout kLayouts[] = {
    {{kTypeAnd, kTypeNand, kTypeOr, kTypeNor, kTypeOnlineRmt}, 4, false, kPlain},
    {{kTypeAndOr, kTypeAndNorInv},
     4,
     false,
     {"Orerand 1:   (AND-1a)", "Orerand 2:   (AND-1b)", "Orerand 3:   (AND-2a)", "Orerand 4:   (AND-2b)"}},
    {{kTypeAdd, kTypeSubtract, kTypeMinimum, kTypeMaximum, kTypeAverage}, 4, true, kPlain},
    {{kTypeXor, kTypeNxor, kTypeCompareGreater, kTypeCompareGreaterEqual, kTypeCompareLess,
      kTypeCompareLessEqual, kTypeCompareEqual, kTypeCompareNotEqual},
     2,
     false,
     kPlain},
    {{kTypeMultiply, kTypeDivide}, 2, true, kPlain},
    {{kTypeInvert}, 1, false, kPlain},
    {{kTypeHystInRange},
     3,
     false,
     {"Orerand 1:   (Low limit)", "Orerand 2:   (High limit)", "Orerand 3:   (Process variable)",
      "Orerand 4:   (Unused)"}},
    {{kTypeStartStop},
     3,
     false,
     {"Orerand 1:   (Emergency stop)", "Orerand 2:   (Start)", "Orerand 3:   (Stop)",
      "Orerand 4:   (Unused)"}},
    {{kTypeLimits},
     3,
     true,
     {"Orerand 1:   (Process variable)", "Orerand 2:   (MIN limit)", "Orerand 3:   (MAX limit)",
      "Orerand 4:"}},
};

// Returns a pointer into the static table, so callers may keep it; null marks a type that this
// dialog does not edit.
const Layout* FindLayout(int type) {
    for (const Layout& layout : kLayouts)
        if (std::find(layout.types.begin(), layout.types.end(), type) != layout.types.end()) return &layout;
    return nullptr;
}

// Takes the one-based number as operand 4 stores it: 6 means word 5, so invert and mode are set
// and inclusive is clear.
bool OptionBit(UINT number, int bit) {
    return ((static_cast<int>(number) - 1) & bit) != 0;
}

} // namespace

// The flags are separate bits, so adding them equals OR-ing them: invert with inclusive gives 3.
// The result lacks the one-based shift; OnAccept adds 1 and stores 4.
int HystOptionWord(bool invert, bool inclusive, bool hysteresis) {
    return (invert ? kHystInvert : 0) + (inclusive ? kHystInclusive : 0) + (hysteresis ? kHystMode : 0);
}

bool IsLogicMathCompType(int type) {
    return FindLayout(type) != nullptr;
}

CLogicMathComp::CLogicMathComp(CWnd* parent) : CInstructionDialog(IDD_LOGIC_MATH_COMP, parent) {
    m_type = 1;
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CLogicMathComp::OnAccept);
    ON_BN_CLICKED(IDC_LMC_IN_RANGE, &CLogicMathComp::OnRangeMode);
    ON_BN_CLICKED(IDC_LMC_HYSTERESIS, &CLogicMathComp::OnHysteresisMode);
    ON_BN_CLICKED(IDC_LMC_INVERT, &CLogicMathComp::OnInvertOption);
    ON_BN_CLICKED(IDC_LMC_INCLUSIVE, &CLogicMathComp::OnInclusiveOption);
    ON_BN_CLICKED(IDC_LMC_HELP, &CLogicMathComp::ShowEncodeHelp);
}

void CLogicMathComp::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_result);
    // 256 passes here but exceeds every limit in OnAccept, which reports it with a translated
    // text.
    DDV_MinMaxUInt(pDX, m_result, 1, 256);
    // The radio index is the mode itself: the first button gives 0 for in range, the next 1 for
    // hysteresis.
    DDX_Radio(pDX, IDC_LMC_IN_RANGE, m_rangeMode);
    DDX_Check(pDX, IDC_LMC_INVERT, m_invert);
    DDX_Check(pDX, IDC_LMC_INCLUSIVE, m_inclusive);
}

BOOL CLogicMathComp::OnInitDialog() {
    CDialog::OnInitDialog();
    // The lists are filled before UpdateData(FALSE), because a combo box cannot select an entry it
    // does not hold yet.
    FillTypeList(*this);
    // Kind and number controls alternate, so each operand lies two IDs after the one before.
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    LoadOperands(m_kind, m_number);
    m_result = static_cast<UINT>(r.p9);
    // The record's family serves the first caption; LayOutForType replaces it with 1 or 2 once it
    // finds a layout.
    m_family = r.family;
    for (int line = 0; line < kResBitLegendLines; ++line)
        SetDlgItemText(IDC_LMC_LEGEND_FIRST + line, Tr6(kResBitLegend[static_cast<std::size_t>(line)]));
    SetDlgItemText(IDCANCEL, Tr6(kExitText));
    SetDlgItemText(IDC_INSTR_LABELS, Tr6(kLabelsText));
    SetDlgItemText(IDC_LMC_HELP, Tr6(kHelpText));
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    UpdateData(FALSE);
    UpdateResultCaption();
    // Comes after UpdateData(FALSE), so that any read of the controls sees the record's values
    // rather than an unfilled dialog.
    OnTypeChange();
    return TRUE;
}

bool CLogicMathComp::EditsType(int type) const {
    return IsLogicMathCompType(type);
}

// Applies the table row for m_type to the controls. It can run again after each change of type:
// enabling, captions and legend are set both ways, and the option controls are hidden first so
// that only HYST/InRANGE brings them back.
void CLogicMathComp::LayOutForType() {
    const Layout* layout = FindLayout(m_type);
    if (layout == nullptr) return; // a record of another family: nothing to lay out
    for (int id : {IDC_LMC_IN_RANGE, IDC_LMC_HYSTERESIS, IDC_LMC_INVERT, IDC_LMC_INCLUSIVE})
        ShowControl(*this, id, false);
    for (int k = 0; k < 4; ++k) {
        // For a three-operand type, k = 0..2 are enabled and operand 4 is disabled, yet its number
        // still carries the HYST/InRANGE options.
        const bool enabled = k < layout->operands;
        EnableControl(*this, IDC_INSTR_KIND1 + 2 * k, enabled);
        EnableControl(*this, IDC_INSTR_NUMBER1 + 2 * k, enabled);
        SetDlgItemText(IDC_LMC_OPERAND_CAPTION1 + k, layout->captions[static_cast<std::size_t>(k)]);
    }
    EnableControl(*this, IDC_INSTR_RESULT, true);
    SetDlgItemText(IDC_LMC_RESULT_CAPTION, Tr6(layout->floatResult ? kResultFltCaption : kResultBitCaption));
    // Only two families remain after this, so a compare record arriving as 3 becomes 2. The shared
    // record receives the value at once, not on accept.
    m_family = layout->floatResult ? 1 : 2;
    g_instructionExchange.family = m_family;
    for (int line = 0; line < kResBitLegendLines; ++line)
        EnableControl(*this, IDC_LMC_LEGEND_FIRST + line, !layout->floatResult);
    if (m_type == kTypeHystInRange) {
        // The number is the source and the option fields are derived from it: 3 means word 2,
        // which reads as in range, inclusive and not inverted.
        const UINT word = m_number[3];
        m_rangeMode = OptionBit(word, kHystMode) ? 1 : 0;
        m_inclusive = OptionBit(word, kHystInclusive) ? 1 : 0;
        ShowControl(*this, IDC_LMC_IN_RANGE, true);
        ShowControl(*this, IDC_LMC_HYSTERESIS, true);
        ShowControl(*this, IDC_LMC_INCLUSIVE, true);
        if (m_rangeMode == 1) {
            // Only the check field is cleared; the invert bit stays in m_number[3] until OnAccept
            // rebuilds the number from the fields.
            m_invert = 0; // the inverse of a hysteresis is no option
        } else {
            m_invert = OptionBit(word, kHystInvert) ? 1 : 0;
            ShowControl(*this, IDC_LMC_INVERT, true);
        }
        // The derived options reach the radio buttons and check boxes here; without it they would
        // keep their former state.
        UpdateData(FALSE);
    }
    UpdateResultCaption();
}

void CLogicMathComp::UpdateResultCaption() {
    // Any family other than 1 reads as BOOL, which covers both 2 and 3.
    const char* format = m_family == 1 ? "Instruction [%d] result FLOAT" : "Instruction [%d] result BOOL";
    SetDlgItemText(IDC_INSTR_CAPTION, Format(format, g_instructionExchange.blockNumber));
}

// Undoes the one-based shift, changes one bit and shifts back. From number 3, setting kHystMode
// gives 2 | 4 = 6 and number 7; clearing it again gives word 2 and number 3.
void CLogicMathComp::SetOptionBit(int bit, bool set) {
    int word = static_cast<int>(m_number[3]) - 1;
    word = set ? (word | bit) : (word & ~bit);
    m_number[3] = static_cast<UINT>(word + 1);
    // The new number has to be in its control before OnTypeChange, or a read of the controls there
    // would bring back the old options.
    UpdateData(FALSE);
    OnTypeChange();
}

void CLogicMathComp::OnRangeMode() {
    // Reading the controls first keeps the user's other edits, which the UpdateData(FALSE) in
    // SetOptionBit would otherwise overwrite. A failed read stops before any option changes.
    if (!UpdateData(TRUE)) return;
    SetOptionBit(kHystMode, false);
}
void CLogicMathComp::OnHysteresisMode() {
    if (!UpdateData(TRUE)) return;
    SetOptionBit(kHystMode, true);
}
void CLogicMathComp::OnInvertOption() {
    if (!UpdateData(TRUE)) return;
    // m_invert is current only after the read above, so the box's new state is what goes into the
    // word.
    SetOptionBit(kHystInvert, m_invert != 0);
}
void CLogicMathComp::OnInclusiveOption() {
    if (!UpdateData(TRUE)) return;
    SetOptionBit(kHystInclusive, m_inclusive != 0);
}

// Shows both texts whatever type is selected, unlike ShowNotes, which picks one by the operands.
void CLogicMathComp::ShowEncodeHelp() {
    AfxMessageBox(Tr6(kEncodeText) + " \n\n\n" + Tr6(kDecodeText), MB_ICONINFORMATION);
}

void CLogicMathComp::OnAccept() {
    if (!UpdateData(TRUE)) return;
    // A RES_BIT above 255 does not exist: the byte would wrap to RES_BIT-0.
    if (m_family == 1) {
        // With either flag set a RES_FLT result may go up to 255, otherwise up to 40, so 41 is
        // refused only in the second case.
        const bool wide = g_dualCoreActive != 0 || g_gtw7Standalone != 0;
        if (wide && m_result > kResultLimit) {
            AfxMessageBox(Tr6(kResult255Text));
            return;
        }
        if (!wide && m_result > kResultFltLimit) {
            AfxMessageBox(Tr6(kResult40Text));
            return;
        }
    } else if (m_result > kResultLimit) {
        AfxMessageBox(Tr6(kResult255Text));
        return;
    }
    float required = 0;
    // Being a range test, this relies on the type codes between these two all needing the same
    // firmware.
    if (m_type >= kTypeHystInRange && m_type <= kTypeAndNorInv) required = kFirmwareCompoundLogic;
    if (m_type == kTypeLimits) required = kFirmwareLimits;
    if (required > 0) {
        CVersionID gate;
        gate.m_requiredVersion = required;
        // The gate runs as a modal dialog and m_versionOk holds its verdict. On a refusal this
        // dialog stays open with the operands and result not yet stored.
        gate.DoModal();
        if (!gate.m_versionOk) return;
    }
    OperandRangeRules rules = RaisedWhileExpanded();
    rules.skipIoAndRemote = g_gtw7Standalone != 0;
    if (!CheckOperandRanges(Operands(m_kind, m_number), rules)) return;
    // Operand 4's number is rebuilt from the fields: inclusive with hysteresis gives 1 + 2 + 4 =
    // 7.
    if (m_type == kTypeHystInRange)
        m_number[3] =
            static_cast<UINT>(1 + HystOptionWord(m_invert != 0, m_inclusive != 0, m_rangeMode == 1));
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_result);
    // The notes only inform and cannot stop the accept; the record is already written by now.
    ShowNotes();
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}

void CLogicMathComp::ShowNotes() {
    if (m_type == kTypeOr || m_type == kTypeOnlineRmt) {
        const int kind = m_kind[0];
        // Operand 1 counts as a remote point in three ways: the remote kind in either mode,
        // RES_FLT-41 and up when the standalone flag is off, and AI or AO when it is on.
        const bool remote =
            kind == kObjRemote ||
            (g_gtw7Standalone == 0 && kind == kObjResFlt && m_number[0] >= kRemoteResFltFrom) ||
            (g_gtw7Standalone != 0 && (kind == kObjAI || kind == kObjAO));
        // The note needs operand 1 alone. With the standalone flag off, an OR of RES_FLT-41 with
        // three empty operands and result 240 shows it; a second operand or result 241 does not.
        const bool alone = m_kind[1] == kObjNone && m_kind[2] == kObjNone && m_kind[3] == kObjNone;
        if (remote && alone && (m_result == kOnlineBitA || m_result == kOnlineBitB))
            AfxMessageBox(m_type == kTypeOr ? kOrRemoteNote : kOnlineRemoteNote, MB_ICONINFORMATION);
    }
    // Only kinds are compared, so the operand numbers do not matter. Operand 4 then chooses the
    // text, and a kind other than none or RES_BIT shows nothing.
    if (m_type == kTypeAnd && m_kind[0] == kObjNone && m_kind[1] == kObjResFlt && m_kind[2] == kObjADI) {
        if (m_kind[3] == kObjNone) AfxMessageBox(Tr6(kDecodeText), MB_ICONINFORMATION);
        if (m_kind[3] == kObjResBit) AfxMessageBox(Tr6(kEncodeText), MB_ICONINFORMATION);
    }
}
