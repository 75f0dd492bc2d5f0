/*
 * Edits a block copy: the source start in operand 1, the destination start in operand 2 and the
 * object count in p9. OnInitDialog loads the shared exchange record and replaces an unusable one
 * with defaults; later field changes read the controls again and rewrite both range texts.
 * OnAccept repeats that refresh, checks both runs and only then stores the record and sets
 * g_instructionAccepted.
 */
#include "instructions/MultipleTransfer.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/OperandKinds.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

// The message in RefreshTransferRanges spells this limit out, so the two change together.
constexpr UINT kMaxObjects = 40;
constexpr int kEnglish = 1; // the range texts name the kinds alike in every language

} // namespace

CMultipleTransfer::CMultipleTransfer(CWnd* parent) : CDialog(IDD_MULTI_TRANSFER, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CMultipleTransfer::OnAccept);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CMultipleTransfer::OpenLabelsEditor);
    for (int id : {IDC_INSTR_KIND1, IDC_INSTR_KIND2})
        ON_CBN_SELCHANGE(id, &CMultipleTransfer::OnRangeFieldChange);
    // The number fields refresh on losing focus, so a half-typed count raises no message.
    for (int id : {IDC_INSTR_NUMBER1, IDC_INSTR_NUMBER2, IDC_INSTR_RESULT})
        ON_EN_KILLFOCUS(id, &CMultipleTransfer::OnRangeFieldChange);
}

void CMultipleTransfer::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_count);
    // Counts 41..256 pass this check and are refused in RefreshTransferRanges.
    DDV_MinMaxUInt(pDX, m_count, 1, 256);
    ExchangeOperands(pDX, m_kind, m_number);
}

BOOL CMultipleTransfer::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    m_count = static_cast<UINT>(std::max(0, g_instructionExchange.p9));
    // One bad value replaces the whole transfer with two objects from BI-1 to BO-1. A negative p9
    // has become 0 above and lands here too.
    if (m_count == 0 || m_count > kMaxObjects || m_kind[0] == kObjNone || m_kind[1] == kObjNone ||
        m_number[0] == 0 || m_number[1] == 0) {
        AfxMessageBox("Incorrect indexes, setting default values!");
        m_kind[0] = kObjBI;
        m_number[0] = 1;
        m_kind[1] = kObjBO;
        m_number[1] = 1;
        m_count = 2;
    }
    // The controls must hold the values first, because RefreshTransferRanges starts by reading
    // them back.
    UpdateData(FALSE);
    RefreshTransferRanges();
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    return TRUE;
}

// Without the leading :: the name would find this member and call itself without end.
void CMultipleTransfer::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

void CMultipleTransfer::OnRangeFieldChange() {
    RefreshTransferRanges();
}

bool CMultipleTransfer::RefreshTransferRanges() {
    if (!UpdateData(TRUE)) return false;
    if (m_count < 1 || m_count > kMaxObjects) {
        // The box takes the focus from the field, whose loss of focus refreshes again.
        if (m_sayingCount) return false;
        m_sayingCount = true;
        AfxMessageBox("Transfer number must be between 1 and 40");
        // Left set, the flag would make later bad counts fail without a message.
        m_sayingCount = false;
        return false;
    }
    const char* const formats[2] = {"Operand. 1:   1st index of source array      \t%s-[%d to %d]",
                                    "Operand. 2:   1st index of destination array \t%s-[%d to %d]"};
    // The last index is first + count - 1: start 5 with count 3 shows [5 to 7].
    for (int k = 0; k < 2; ++k)
        SetDlgItemText(IDC_MT_RANGE1 + k, Format(formats[k], std::string(DocKindName(m_kind[k], kEnglish)).c_str(),
                                                 m_number[k], m_number[k] + m_count - 1));
    return true;
}

void CMultipleTransfer::OnAccept() {
    if (!UpdateData(TRUE) || !RefreshTransferRanges()) return;
    // The last element of each array is held to the same limits as the first:
    // a run past the last object would copy from or into nothing.
    const OperandArray arrays[] = {{1, m_count}, {2, m_count}};
    if (!CheckOperandRanges(m_kind, m_number, arrays, RaisedWhileExpanded())) return;
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_count);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
