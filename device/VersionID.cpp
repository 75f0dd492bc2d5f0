#include "device/VersionID.h"

#include "device/DeviceTexts.h"
#include "device/IdentityDecode.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"

namespace {
constexpr float kVersionExact = 2.79f; // from here on table 0x77 holds the exact version
}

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
    g_firmwareVersion = 0;
    std::string reply;
    if (SendAndWait(IdentifyFrame(), reply) == 0) {
        const std::string model = ModelText(reply);
        if (model.starts_with("TQ")) g_firmwareVersion = VersionFromModelText(model);
        if (g_firmwareVersion >= kVersionExact &&
            SendAndWait(TableReadFrame(kTableFirmware, 0, 0), reply) == 0 && ReplyHasBytes(reply, 4))
            g_firmwareVersion = VersionFromExactReply(reply);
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
