/*
 * Shows the hardware revision byte stored in the controller and writes the one picked on three
 * radio buttons. OnInitDialog reads the byte and, when it is 0 to 2, selects its radio and may
 * close the dialog at once; otherwise the dialog stays for the user to pick a revision, which OnOK
 * sends to the same EEPROM byte.
 */
#include "views/HwRevision.h"

#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

CHwRevision::CHwRevision() : CDialog(IDD_HW_REVISION) {
    ON_COMMAND_RANGE(IDC_HW_REV0, IDC_HW_REV1, &CHwRevision::OnRevision);
    // The radio ids are 1562, 1563 and 1565, so the third gets a range of its own; one range over
    // all three would take in 1564 as well.
    ON_COMMAND_RANGE(IDC_HW_REV2, IDC_HW_REV2, &CHwRevision::OnRevision);
}

void CHwRevision::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_HW_REV0, m_revision);
}

bool CHwRevision::OpenPort() {
    return OpenPortOrReport();
}

BOOL CHwRevision::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<CStatic*>(GetDlgItem(IDC_HW_PICTURE1))->SetBitmap(IDB_BOARD_REV1);
    static_cast<CStatic*>(GetDlgItem(IDC_HW_PICTURE2))->SetBitmap(IDB_BOARD_REV2);
    m_storedRevision = 255;
    if (OpenPort()) {
        std::string reply;
        if (SendAndWait(EepromReadFrame(kEepromHardwareRevision), reply) == 0 && ReplyHasBytes(reply, 1))
            m_storedRevision = static_cast<BYTE>(HexToByte(ReplyByteOffset(0), reply));
        OpenCommPort(g_portName, 0);
        // A failed read leaves 255, which does not pass, so m_revision keeps its value.
        if (m_storedRevision <= 2) {
            m_revision = m_storedRevision;
            if (g_hwRevisionKeepOpen == 0) EndDialog(IDOK);
        }
    }
    SetDlgItemText(IDC_HW_STORED, Format("HW=0x%02X", m_storedRevision));
    UpdateData(FALSE);
    return TRUE;
}

void CHwRevision::OnRevision(UINT id) {
    m_revision = id == IDC_HW_REV0 ? 0 : id == IDC_HW_REV1 ? 1 : 2;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CHwRevision::OnOK() {
    if (!UpdateData(TRUE) || m_revision < 0 || m_revision > 2) return;
    if (!OpenPort()) return;
    Sleep(10);
    std::string reply;
    SendAndWait(EepromWriteFrame(kEepromHardwareRevision, m_revision), reply);
    OpenCommPort(g_portName, 0);
    Sleep(100);
    EndDialog(IDOK);
}
