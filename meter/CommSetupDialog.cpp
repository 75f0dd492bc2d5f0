/*
 * Fills two lists, shows the field-bus settings read from the meter and writes the chosen pair
 * back on OK. List positions, not names, travel between the members, the controls and the frames.
 */
#include "meter/CommSetupDialog.h"

#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {
// The order is the coding: "N2_Open" is handed to WriteFieldBusFrame as 2, so entries cannot be
// reordered or inserted freely.
constexpr const char* kProtocols[] = {"Terminal", "Optomux", "N2_Open", "Modbus RTU", "BACnet/MSTP"};
constexpr const char* kBaudRates[] = {"2400", "4800", "9600", "19200", "38400", "57600", "76800"};
} // namespace

CCommSetupDialog::CCommSetupDialog() : CDialogEx(IDD_COMM_SETUP) {}

void CCommSetupDialog::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_COMM_PROTOCOL, m_protocol);
    DDX_CBIndex(pDX, IDC_COMM_BAUD, m_baudRate);
}

// A failed read selects nothing.
BOOL CCommSetupDialog::OnInitDialog() {
    // The names go in before CDialogEx::OnInitDialog, whose data exchange selects by index and
    // would find an empty list otherwise.
    for (const char* name : kProtocols)
        static_cast<CComboBox*>(GetDlgItem(IDC_COMM_PROTOCOL))->AddString(name);
    for (const char* name : kBaudRates)
        static_cast<CComboBox*>(GetDlgItem(IDC_COMM_BAUD))->AddString(name);
    CDialogEx::OnInitDialog();
    std::string reply;
    if (SendAndWait(ReadFieldBusFrame(g_busAddress), reply) == 0)
        if (const auto bus = DecodeFieldBusReply(reply)) {
            m_protocol = bus->protocol;
            m_baudRate = bus->baud;
            UpdateData(FALSE);
        }
    return TRUE;
}

// A write the meter did not take is said; the dialog closes either way.
void CCommSetupDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(WriteFieldBusFrame(g_busAddress, m_protocol, m_baudRate), reply) != 0)
        AfxMessageBox(ErrorWritingText());
    EndDialog(IDOK);
}

} // namespace kwatrix
