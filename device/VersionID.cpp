/*
 * Identifies the controller while the dialog initialises, then either ends the dialog at once or
 * leaves it open with both version numbers in its text.
 */
#include "device/VersionID.h"

#include "device/DeviceTexts.h"
#include "device/Identify.h"
#include "device/IdentityDecode.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"

CVersionID::CVersionID(CWnd* parent) : CDialogEx(IDD_VERSION_ID, parent) {}

BOOL CVersionID::OnInitDialog() {
    CDialogEx::OnInitDialog();
    for (int icon : {IDC_VERSION_ICON1, IDC_VERSION_ICON2})
        static_cast<CStatic*>(GetDlgItem(icon))->SetBitmap(IDI_EXCLAMATION);
    VerifyFirmwareVersion();
    return TRUE;
}

void CVersionID::VerifyFirmwareVersion() {
    Sleep(10);
    // Cleared first, so a failed identification or a model that does not begin with TQ counts as
    // version 0. That refuses any requirement above 0 and still passes a requirement of 0.
    g_firmwareVersion = 0;
    std::string reply;
    if (IdentifyController(reply) == 0) {
        const std::string model = ModelText(reply);
        if (model.starts_with("TQ")) g_firmwareVersion = FirmwareVersionOf(model);
    }
    if (m_requiredVersion <= g_firmwareVersion) {
        OnOK(); // passes before the window is ever shown
        return;
    }
    m_versionOk = false;
    SetDlgItemText(IDC_VERSION_TEXT,
                   Format(Tr6(kFirmwareRefusal).c_str(), static_cast<double>(g_firmwareVersion),
                          static_cast<double>(m_requiredVersion)));
}
