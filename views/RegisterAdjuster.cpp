/*
 * Holds the common flow of an editor for one numbered register; derived classes supply the value
 * field, the read, the write and the choice of registers to clear. Stepping and the gateway box
 * take the controls into the fields, change the state, show it and read the register again.
 * ClearAll walks the numbers itself, with m_clearing set while the loop runs.
 */
#include "views/RegisterAdjuster.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ViewsTemplates.h"
#include "state/Settings.h"

namespace {

const Texts6 kModify = {"Modificar", "Modify", "Modifier", W("Ändern"), "Modifica", "Wijzigen"};
const Texts6 kClearAll = {"Borrar todos a cero",  "Clear all to zero", W("Tout remettre à zéro"),
                          "Alle auf Null setzen", "Azzera tutti",      "Alles op nul zetten"};

} // namespace

CRegisterAdjuster::CRegisterAdjuster(UINT templateId, int lastNumber)
    : CDeviceDialog(templateId), m_lastNumber(lastNumber) {
    ON_EN_KILLFOCUS(IDC_REG_NUMBER, &CRegisterAdjuster::OnNumberLeft);
    ON_BN_CLICKED(IDC_REG_DOWN, &CRegisterAdjuster::OnNumberDown);
    ON_BN_CLICKED(IDC_REG_UP, &CRegisterAdjuster::OnNumberUp);
    ON_BN_CLICKED(IDC_REG_READ, &CRegisterAdjuster::OnRead);
    ON_BN_CLICKED(IDC_REG_MODIFY, &CRegisterAdjuster::OnModify);
    ON_BN_CLICKED(IDC_REG_CLEAR_ENABLE, &CRegisterAdjuster::OnClearEnable);
    ON_BN_CLICKED(IDC_REG_CLEAR_ALL, &CRegisterAdjuster::OnClearAll);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CRegisterAdjuster::OnGatewayBox);
}

void CRegisterAdjuster::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REG_NUMBER, m_number);
    // A number outside 1..m_lastNumber makes UpdateData(TRUE) fail, which is why the handlers
    // return early on false.
    DDV_MinMaxInt(pDX, m_number, 1, m_lastNumber);
    ExchangeValue(pDX);
    DDX_Check(pDX, IDC_REG_CLEAR_ENABLE, m_clearEnable);
    DDX_Check(pDX, IDC_VIEW_GATEWAY, m_gatewayBox);
}

BOOL CRegisterAdjuster::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_gatewayBox = g_gtw7Standalone;
    UpdateData(FALSE);
    EnableGatewayBox();
    SetDlgItemText(IDC_REG_READ, Tr6(kCaptionRead));
    SetDlgItemText(IDC_REG_MODIFY, Tr6(kModify));
    SetDlgItemText(IDC_REG_CLEAR_ALL, Tr6(kClearAll));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    return TRUE;
}

void CRegisterAdjuster::StepNumber(int delta) {
    if (!UpdateData(TRUE)) return;
    // At the ends the number stays put: a step down from 1 gives 0, clamped back to 1, and
    // register 1 is read again.
    m_number = std::clamp(m_number + delta, 1, m_lastNumber);
    UpdateData(FALSE);
    ReadRegister();
}

void CRegisterAdjuster::OnClearEnable() {
    // Asks the button directly instead of through UpdateData, so an invalid register number does
    // not get in the way.
    if (CWnd* button = GetDlgItem(IDC_REG_CLEAR_ALL))
        button->EnableWindow(IsDlgButtonChecked(IDC_REG_CLEAR_ENABLE) != BST_UNCHECKED);
}

void CRegisterAdjuster::OnGatewayBox() {
    if (!UpdateData(TRUE)) return;
    g_gtw7Standalone = m_gatewayBox;
    g_gtw7DatabaseMode = m_gatewayBox;
    UpdateData(FALSE);
    ReadRegister();
}

void CRegisterAdjuster::ClearAll(const std::function<bool(int)>& clearable,
                                 const std::function<std::string(int)>& progress) {
    m_clearing = true;
    bool failed = false;
    {
        LongOperation work(*this, nullptr);
        for (int i = 1; i <= m_lastNumber && work.Pump(); ++i) {
            if (!clearable(i)) continue;
            m_number = i;
            SetValueToZero();
            // The zero is known without a read, so it is marked as known before the fields are
            // shown.
            m_valueKnown = true;
            UpdateData(FALSE);
            // With the link gone every further write would fail and say so again.
            if (!WriteRegister()) {
                failed = true;
                break;
            }
            SetDlgItemText(IDC_REG_CLEAR_PROGRESS, progress(i));
        }
    }
    m_clearing = false;
    // The dialog can be ended while the loop runs; its controls are then left alone.
    if (IsEnded()) return;
    m_number = 1;
    UpdateData(FALSE);
    ReadRegister();
    // Replaces the last progress text; after a failed write that text stays and shows how far the
    // clearing came.
    if (!failed) SetDlgItemText(IDC_REG_CLEAR_PROGRESS, "Ok");
}
