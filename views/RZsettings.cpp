/*
 * Reads the RZ output count and polarity byte into a combo and a check box, and writes both back
 * on OK. The stored count and the combo index differ by kRzFirstOutputs, so RzOutputIndex converts
 * on the way in and OnOK adds the 4 back.
 */
#include "views/RZsettings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ModuleTemplates.h"

// Clamps before subtracting, so the index stays within 0..6: 7 gives 3, 12 gives 6, and 3 gives 0.
int RzOutputIndex(int storedCount) {
    return storedCount > kRzFirstOutputs ? std::min(storedCount, kRzMostOutputs) - kRzFirstOutputs : 0;
}

CRZsettings::CRZsettings() : CDeviceDialog(IDD_RZ_SETTINGS) {}

void CRZsettings::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_RZ_OUTPUTS, m_outputIndex);
    DDX_Check(pDX, IDC_RZ_INVERT, m_invert);
}

// Opens the port and leaves it open for the dialogs after it.
BOOL CRZsettings::OnInitDialog() {
    // The combo is filled first because DDX_CBIndex can only select an item that already exists.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RZ_OUTPUTS)))
        for (const std::string& item : RzOutputItems())
            combo->AddString(item);
    CDeviceDialog::OnInitDialog();
    if (!OpenPort()) return TRUE;
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableExtMemory, kBankSystem, kRzSettingsAddress), reply) == 0 &&
        ReplyHasBytes(reply, 2)) {
        m_outputIndex = RzOutputIndex(HexToByte(ReplyByteOffset(0), reply));
        m_invert = HexToByte(ReplyByteOffset(1), reply) != 0 ? 1 : 0;
    } else {
        Tell(Tr6(kTextReadDevice));
    }
    UpdateData(FALSE);
    return TRUE;
}

void CRZsettings::OnOK() {
    if (!UpdateData(TRUE)) return;
    {
        CWaitCursor wait;
        // Same byte order as the read in OnInitDialog: count, then polarity. Index 3 is stored as
        // 7.
        const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(m_outputIndex + kRzFirstOutputs),
                                                static_cast<std::uint8_t>(m_invert ? 1 : 0)};
        std::string reply;
        SendAndWait(ExtMemoryWriteFrame(kBankSystem, kRzSettingsAddress, bytes), reply);
    }
    EndDialog(IDOK);
}
