/*
 * Lets the user edit the analog and off/on override values of one universal input; it sends
 * nothing itself and leaves the results in its public members.
 */
#include "config/UIoverride.h"

#include "platform/io/TextFile.h"
#include "resources/celmora/ConfigTemplates.h"

namespace {

constexpr int kInputs = 40;

} // namespace

CUIoverride::CUIoverride() : CDialogEx(IDD_UI_OVERRIDE) {}

void CUIoverride::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_UI_OVERRIDE_VALUE, m_aiOverrideValue);
    DDX_CBIndex(pDX, IDC_UI_OVERRIDE_STATE, m_biOverrideState);
}

BOOL CUIoverride::OnInitDialog() {
    if (auto* states = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UI_OVERRIDE_STATE))) {
        states->AddString("Off");
        states->AddString("On");
    }
    CDialogEx::OnInitDialog();
    SetWindowText(Format("UI-%d override", m_uiNumber));
    // The caller's number is checked here, once the window exists; one outside 1..40 ends the
    // dialog as cancelled.
    if (m_uiNumber < 1 || m_uiNumber > kInputs) {
        AfxMessageBox("Wrong UI channel number");
        EndDialog(IDCANCEL);
    }
    return TRUE;
}
