/*
 * Gives the instruction dialogs their common steps: moving operands between g_instructionExchange
 * and the members, binding those to the controls, testing their ranges and filling the lists.
 * Control ids come in pairs, a kind list and then a number edit, and the exchange functions
 * compute them from the slot. The range checks end in OperandRangeFault, which walks kRangeTests
 * and returns a text; the CheckOperandRanges overloads show it. CInstructionDialog adds the type
 * selector, asking the derived class through EditsType whether a chosen type may stay.
 */
#include "instructions/InstructionDialog.h"

#include <algorithm>
#include <vector>

#include "device/DeviceTexts.h"
#include "device/DrawnPanels.h"
#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/OperandKinds.h"
#include "device/ShellHooks.h"
#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/RunMode.h"
#include "state/Settings.h"

const Texts6 kTypeNotAllowedText = {
    W("Tipo no permitido para esta instrucción."),  "Type not allowed for this instruction.",
    W("Type non autorisé pour cette instruction."), W("Typ für diese Anweisung nicht zulässig."),
    "Tipo non consentito per questa istruzione.",   "Type niet toegestaan voor deze instructie.",
};

const Texts6 kDualCoreActiveText = {
    W("Doble núcleo activo."), "Dual core active.", "Dual core actif.",
    "Dual-Core aktiv.",        "Dual core attivi.", "Dual core actief.",
};

namespace {

// One test of the range check: the kinds it covers, its limit and its message;
// the I/O messages name their kinds (%s) by the operator's language.
struct RangeTest {
    // Unused places are -1, which RangeMessage prints as an empty name.
    int kinds[3];
    UINT limit;
    // Equal to limit in the rows that raising does not change, so the test needs no special case
    // for them.
    UINT raisedLimit; // with raised limits
    bool ioOrRemote;  // skipped for the gateway stand-alone
    Texts6 message;
};

// The first row that fails supplies the message, so the order of the rows is the order of
// reporting.
const RangeTest kRangeTests[] = {
    {{kObjAI, kObjBI, -1},
     40,
     40,
     true,
     {W("Número para entradas analógicas y binarias\n%s-1..40\n%s-1..40"),
      "Number for analog and binary inputs\n%s-1..40\n%s-1..40",
      W("Numéro pour les entrées analogiques et binaires\n%s-1..40\n%s-1..40"),
      W("Nummer für analoge und binäre Eingänge\n%s-1..40\n%s-1..40"),
      "Numero per ingressi analogici e binari\n%s-1..40\n%s-1..40",
      "Nummer voor analoge en binaire ingangen\n%s-1..40\n%s-1..40"}},
    {{kObjAO, -1, -1},
     10,
     10,
     true,
     {W("Número para salidas analógicas\n%s-1..10"), "Number for analog outputs\n%s-1..10",
      W("Numéro pour les sorties analogiques\n%s-1..10"), W("Nummer für analoge Ausgänge\n%s-1..10"),
      "Numero per uscite analogiche\n%s-1..10", "Nummer voor analoge uitgangen\n%s-1..10"}},
    {{kObjBO, -1, -1},
     60,
     60,
     true,
     {W("Número para salidas binarias\n%s-1..60"), "Number for binary outputs\n%s-1..60",
      W("Numéro pour les sorties binaires\n%s-1..60"), W("Nummer für binäre Ausgänge\n%s-1..60"),
      "Numero per uscite binarie\n%s-1..60", "Nummer voor binaire uitgangen\n%s-1..60"}},
    {{kObjADF, kObjADI, kObjADB},
     100,
     100,
     false,
     {W("Número para datos\nADF-1..100\nADI-1..100\nADB-1..100"),
      "Number for data\nADF-1..100\nADI-1..100\nADB-1..100",
      W("Numéro pour les données\nADF-1..100\nADI-1..100\nADB-1..100"),
      "Nummer für Daten\nADF-1..100\nADI-1..100\nADB-1..100",
      "Numero per i dati\nADF-1..100\nADI-1..100\nADB-1..100",
      "Nummer voor gegevens\nADF-1..100\nADI-1..100\nADB-1..100"}},
    {{kObjResFlt, -1, -1},
     40,
     255,
     false,
     {W("Número para resultados de tipo flotante\nRES_FLT-1..40"),
      "Number for results of type float\nRES_FLT-1..40",
      W("Numéro pour les résultats de type flottant\nRES_FLT-1..40"),
      "Nummer für Ergebnisse vom Typ Float\nRES_FLT-1..40",
      "Numero per risultati di tipo float\nRES_FLT-1..40",
      "Nummer voor resultaten van het type float\nRES_FLT-1..40"}},
    {{kObjTimer, -1, -1},
     16,
     16,
     false,
     {W("Número para temporizadores\nTM-1..16"), "Number for timers\nTM-1..16",
      W("Numéro pour les minuteurs\nTM-1..16"), "Nummer für Timer\nTM-1..16", "Numero per i timer\nTM-1..16",
      "Nummer voor timers\nTM-1..16"}},
    {{kObjRemote, -1, -1},
     50,
     255,
     true,
     {W("Número para puntos remotos\nRMT-1..50"), "Number for remote points\nRMT-1..50",
      W("Numéro pour les points distants\nRMT-1..50"), "Nummer für Fernpunkte\nRMT-1..50",
      "Numero per punti remoti\nRMT-1..50", "Nummer voor remote punten\nRMT-1..50"}},
};

// Passes three names whatever the text holds: printf-style formatting ignores surplus arguments,
// so a text with one %s uses the first and the data text, with none, uses none.
std::string RangeMessage(const RangeTest& test) {
    const auto name = [](int kind) { return std::string(kind > 0 ? DocKindName(kind, g_language) : ""); };
    return Format(Tr6(test.message).c_str(), name(test.kinds[0]).c_str(), name(test.kinds[1]).c_str(),
                  name(test.kinds[2]).c_str());
}

} // namespace

OperandRangeRules RaisedWhileExpanded() {
    return {.raised = g_dualCoreActive == 1 || g_expandedMemoryActive == 1};
}

// The tests form the outer loop and the operands the inner one, so with both AO-11 and BI-41
// present the BI message comes back, whichever operand stands first. RES_FLT-41 is a fault at the
// normal limit of 40 and passes when its operand is raised to 255.
std::string OperandRangeFault(std::span<const DialogOperand> operands, OperandRangeRules rules) {
    for (const RangeTest& test : kRangeTests) {
        if (test.ioOrRemote && rules.skipIoAndRemote) continue;
        bool past = false;
        for (std::size_t k = 0; k < operands.size() && !past; ++k) {
            // A shift by 32 or more is undefined for a 32-bit unsigned, so operands from the 33rd
            // on keep the normal limit.
            const bool raised = rules.raised && k < 32 && ((rules.raisedOperands >> k) & 1u) != 0;
            const DialogOperand& op = operands[k];
            // Tests the upper limit alone; the lower limit of 1 comes from ExchangeOperand, for
            // the slots it does not exempt.
            past = std::find(std::begin(test.kinds), std::end(test.kinds), op.kind) != std::end(test.kinds) &&
                   op.number > (raised ? test.raisedLimit : test.limit);
        }
        if (past) return RangeMessage(test);
    }
    return {};
}

bool CheckOperandRanges(std::span<const DialogOperand> operands, OperandRangeRules rules) {
    const std::string fault = OperandRangeFault(operands, rules);
    if (fault.empty()) return true;
    AfxMessageBox(fault, MB_OK);
    return false;
}

// Kinds sit in the odd fields and numbers in the even ones, p1/p2 for operand 1 up to p7/p8 for
// operand 4. StoreOperands must keep the same pairing. p9 is left to the dialog.
void LoadOperands(OperandKinds4& kinds, OperandNumbers4& numbers) {
    const InstructionExchangeRecord& r = g_instructionExchange;
    kinds = {r.p1, r.p3, r.p5, r.p7};
    numbers = {static_cast<UINT>(r.p2), static_cast<UINT>(r.p4), static_cast<UINT>(r.p6),
               static_cast<UINT>(r.p8)};
}

void StoreOperands(const OperandKinds4& kinds, const OperandNumbers4& numbers) {
    InstructionExchangeRecord& r = g_instructionExchange;
    r.p1 = kinds[0];
    r.p2 = static_cast<int>(numbers[0]);
    r.p3 = kinds[1];
    r.p4 = static_cast<int>(numbers[1]);
    r.p5 = kinds[2];
    r.p6 = static_cast<int>(numbers[2]);
    r.p7 = kinds[3];
    r.p8 = static_cast<int>(numbers[3]);
}

std::array<DialogOperand, 4> Operands(const OperandKinds4& kinds, const OperandNumbers4& numbers) {
    std::array<DialogOperand, 4> operands;
    for (std::size_t k = 0; k < operands.size(); ++k)
        operands[k] = {kinds[k], numbers[k]};
    return operands;
}

// Adds an entry for the last element of an array behind the four operands: ADF-95 with a count of
// 10 adds ADF-104, which fails the limit of 100 though the first element passes. slot must be
// 1..4, since it indexes the arrays directly.
bool CheckOperandRanges(const OperandKinds4& kinds, const OperandNumbers4& numbers,
                        std::span<const OperandArray> arrays, OperandRangeRules rules) {
    std::vector<DialogOperand> tested;
    for (const DialogOperand& operand : Operands(kinds, numbers))
        tested.push_back(operand);
    for (const OperandArray& array : arrays) {
        const auto slot = static_cast<std::size_t>(array.slot - 1);
        // A count of 1 ends on the operand already listed, and a count of 0 would make the
        // subtraction step back before it.
        if (array.count > 1) tested.push_back({kinds[slot], numbers[slot] + array.count - 1});
    }
    return CheckOperandRanges(tested, rules);
}

void ExchangeOperands(CDataExchange* pDX, OperandKinds4& kinds, OperandNumbers4& numbers,
                      unsigned unlimited) {
    for (std::size_t k = 0; k < kinds.size(); ++k)
        ExchangeOperand(pDX, static_cast<int>(k) + 1, kinds[k], numbers[k], ((unlimited >> k) & 1u) != 0);
}

// Slot 3 lies two pairs past the first, so its ids are the first ones plus 4. The range test has
// to follow the DDX_Text of the same edit, because a failing DDV call puts the focus back on the
// control last exchanged.
void ExchangeOperand(CDataExchange* pDX, int slot, int& kind, UINT& number, bool unlimited) {
    DDX_CBIndex(pDX, IDC_INSTR_KIND1 + 2 * (slot - 1), kind);
    DDX_Text(pDX, IDC_INSTR_NUMBER1 + 2 * (slot - 1), number);
    if (!unlimited) DDV_MinMaxUInt(pDX, number, 1, 255);
}

// The label editor belongs to the schedules and labels, which the shell hands over.
void OpenLabelsEditor() {
    if (g_shellHooks.openLabelEditor)
        g_shellHooks.openLabelEditor();
    else
        AfxMessageBox(Tr6(kNotAvailableText), MB_ICONINFORMATION);
}

CInstructionDialog::CInstructionDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    ON_CBN_SELCHANGE(IDC_INSTR_TYPE, &CInstructionDialog::OnTypeChange);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CInstructionDialog::OpenLabelsEditor);
}

// The :: reaches the free function; without it the method would call itself.
void CInstructionDialog::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

// UpdateData(TRUE) overwrites m_type, so the old type is saved first. On a refusal the old index
// goes back into the selector before the message box opens, and the layout then runs for the
// restored type.
void CInstructionDialog::OnTypeChange() {
    const int before = m_type;
    if (!UpdateData(TRUE)) return;
    if (!EditsType(m_type)) {
        m_type = before;
        UpdateData(FALSE);
        AfxMessageBox(Tr6(kTypeNotAllowedText));
    }
    LayOutForType();
}

// m_type is the list index, so the catalogue's row order has to be the numbering of the types.
// ResetContent lets the list be filled again without doubling the entries.
void FillTypeList(CWnd& dialog) {
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(IDC_INSTR_TYPE));
    if (list == nullptr) return;
    list->ResetContent();
    for (const InstructionInfo& row : InstructionCatalogue())
        list->AddString(W(row.dialogListText));
}

// Starts at kind 0 so that the index DDX_CBIndex reads is the kind itself.
void FillKindList(CWnd& dialog, int listId) {
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(listId));
    if (list == nullptr) return;
    list->ResetContent();
    for (int kind = 0; kind < kDialogKindCount; ++kind)
        list->AddString(std::string(KindListText(kind)));
}

void FillList(CWnd& dialog, int listId, std::span<const char* const> entries) {
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(listId));
    if (list == nullptr) return;
    list->ResetContent();
    for (const char* entry : entries)
        list->AddString(entry);
}

void GateLogicInversion(CWnd& dialog, int checkId, bool inverted) {
    constexpr float kFirmwareLogicInversion = 2.74f;
    if (g_firmwareVersion >= kFirmwareLogicInversion)
        EnableControl(dialog, checkId, true);
    else if (inverted)
        AfxMessageBox("Logic inversion is only supported starting from v2.74.0");
}

void DrawChooserPictures(CWnd& chooser, std::span<const ChooserPicture> pictures, float share, CSize block) {
    for (const ChooserPicture& picture : pictures) {
        CWnd* button = chooser.GetDlgItem(picture.buttonId);
        if (button == nullptr) continue;
        CDC* dc = button->GetDC();
        dc->SetWindowOrg(0, 0);
        ScaleToDialog(*dc, chooser, share);
        // The button has to paint itself first: Invalidate and UpdateWindow force that now, and
        // the picture goes on top. A later repaint of the button wipes the picture, so this has to
        // be called again then.
        button->Invalidate();
        button->UpdateWindow();
        DrawPicture(*dc, picture.bitmapId, 8, 4, block.cx, block.cy);
        button->ReleaseDC(dc);
    }
}

void ShowDualCoreNote(CWnd& dialog, int staticId) {
    if (g_dualCoreActive == 1) dialog.SetDlgItemText(staticId, Tr6(kDualCoreActiveText));
}

// A control missing from the template is passed over, so dialogs with different templates can
// share the call.
void EnableControl(CWnd& dialog, int id, bool enabled) {
    if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

void ShowControl(CWnd& dialog, int id, bool shown) {
    if (CWnd* control = dialog.GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}
