/*
 * Reads the meter's bus address, lets the user change it and writes it back. OnOk speaks to the
 * meter at its old address and switches g_busAddress afterwards, so later calls reach it at the
 * new one.
 */
#include "meter/Direccion.h"

#include "meter/MeterMap.h"
#include "meter/Points.h"
#include "meter/SetupFrames.h"
#include "platform/io/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

CDireccion::CDireccion() : CDialog(IDD_DIRECCION) {
    ON_BN_CLICKED(IDC_ADDRESS_OK, &CDireccion::OnOk);
}

void CDireccion::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_ADDRESS, m_newAddress);
    DDV_MinMaxInt(pDX, m_newAddress, 1, 254);
}

BOOL CDireccion::OnInitDialog() {
    // The fallback when the read fails; both assignments come before CDialog::OnInitDialog, which
    // puts the member into the edit.
    m_newAddress = g_busAddress;
    float address = 0;
    if (ReadPoint(g_busAddress, kPointFloat, kPw31BusAddress, address) == 0)
        m_newAddress = TruncateToInt(address);
    return CDialog::OnInitDialog();
}

// g_busAddress follows only once the meter took the new address; otherwise the
// dialog stays open on the old one.
void CDireccion::OnOk() {
    if (!UpdateData(TRUE)) return;
    const int oldAddress = g_busAddress;
    if (WritePoint(oldAddress, kPointFloat, kPw31BusAddress, static_cast<float>(m_newAddress)) != 0) {
        g_busAddress = oldAddress;
        AfxMessageBox(ErrorWritingText());
        return;
    }
    g_busAddress = m_newAddress;
    EndDialog(IDOK);
    // EndDialog only marks the dialog for closing, so this still runs.
    AfxMessageBox("Address was changed, go back to main menu.");
}

} // namespace kwatrix
