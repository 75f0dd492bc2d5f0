/*
 * Builds the write frames for the RZ model's COM3 settings and runs the dialog that edits them.
 * The five port bytes and the format byte lie at separate addresses, so reading and writing take
 * two exchanges, port first. Opening the dialog fills the lists and reads the controller into
 * members and controls; saving goes the other way and closes the dialog once both frames are
 * accepted.
 */
#include "config/Com3_RZ.h"

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Language.h"

std::string Com3RzPortFrame(int address, int baud, int stop, int parity, int protocol) {
    // ReadFromDevice takes the bytes back by position, so this order must match it.
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(baud),
                                  static_cast<std::uint8_t>(stop), static_cast<std::uint8_t>(parity),
                                  static_cast<std::uint8_t>(protocol)};
    return ExtMemoryWriteFrame(kBankSystem, kRzPortAddress, bytes);
}

std::string Com3RzFormatFrame(int format) {
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(format)};
    return ExtMemoryWriteFrame(kBankSystem, kRzFormatAddress, byte);
}

CCom3_RZ::CCom3_RZ() : CDeviceDialog(IDD_COM3_RZ) {
    ON_BN_CLICKED(IDC_COM3RZ_READ, &CCom3_RZ::ReadFromDevice);
    ON_BN_CLICKED(IDC_COM3RZ_SAVE, &CCom3_RZ::WriteToDevice);
}

void CCom3_RZ::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COM3RZ_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 1, 255);
    DDX_CBIndex(pDX, IDC_COM3RZ_BAUD, m_baud);
    DDX_CBIndex(pDX, IDC_COM3RZ_STOP, m_stop);
    DDX_CBIndex(pDX, IDC_COM3RZ_PARITY, m_parity);
    DDX_CBIndex(pDX, IDC_COM3RZ_PROTOCOL, m_protocol);
    DDX_CBIndex(pDX, IDC_COM3RZ_FORMAT, m_format);
}

BOOL CCom3_RZ::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    fill(IDC_COM3RZ_BAUD, Com3BaudItems());
    fill(IDC_COM3RZ_STOP, SystemStopItems());
    fill(IDC_COM3RZ_PARITY, SystemParityItems());
    fill(IDC_COM3RZ_PROTOCOL, Com3RzProtocolItems());
    fill(IDC_COM3RZ_FORMAT, RzModbusFormatItems());
    // The lists are filled first because DDX_CBIndex selects by position, which needs the items in
    // place.
    CDeviceDialog::OnInitDialog();
    ReadFromDevice();
    return TRUE;
}

void CCom3_RZ::ReadFromDevice() {
    BeginWaitCursor();
    std::string reply;
    bool ok = SendAndWait(TableReadFrame(kTableExtMemory, kBankSystem, kRzPortAddress), reply) == 0 &&
              ReplyHasBytes(reply, 5);
    if (ok) {
        auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        m_address = b(0), m_baud = b(1), m_stop = b(2), m_parity = b(3), m_protocol = b(4);
        UpdateData(FALSE);
        // Asked for only after the port bytes were accepted and shown; if this read fails they
        // stay on screen and the message still appears.
        ok = SendAndWait(TableReadFrame(kTableExtMemory, kBankSystem, kRzFormatAddress), reply) == 0 &&
             ReplyHasBytes(reply, 1);
        if (ok) {
            const int format = HexToByte(ReplyByteOffset(0), reply);
            // 11 is kept; 12 or 255 selects the first entry.
            m_format = format > kRzLastFormat ? 0 : format;
            UpdateData(FALSE);
        }
    }
    EndWaitCursor();
    if (!ok) AfxMessageBox(Tr6(kTextReadDevice));
}

void CCom3_RZ::WriteToDevice() {
    // False when a control fails its check, such as address 0 or 256; nothing is sent then.
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(Com3RzPortFrame(m_address, m_baud, m_stop, m_parity, m_protocol), reply) != 0) {
        AfxMessageBox(Tr6(kTextWriteDevice));
        return;
    }
    // A failure here comes after the port bytes were accepted; the dialog stays open, and saving
    // again sends both frames.
    if (SendAndWait(Com3RzFormatFrame(m_format), reply) != 0) {
        AfxMessageBox(Tr6(kTextWriteDevice));
        return;
    }
    EndDialog(IDOK);
}
