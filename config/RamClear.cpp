/*
 * Shows four bits of one EEPROM byte as check boxes and writes them back. Opening the dialog opens
 * the port, reads the byte and sets the boxes; the OK button packs the boxes, writes the byte,
 * closes the port and ends the dialog. The order of kBoxes is the order of the bits.
 */
#include "config/RamClear.h"

#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "resources/celmora/MemorySharingTemplates.h"

namespace {

constexpr int kEepromPowerOnOptions = 98;
constexpr int kOptionBits = 0x0F;
constexpr int kBoxes[] = {IDC_RAM_CLEAR_BITS, IDC_RAM_CLEAR_FLOATS, IDC_RAM_CLEAR_LOCAL,
                          IDC_RAM_CLEAR_REMOTE};

} // namespace

// A nonzero box counts as ticked: boxes 0 and 2 give 0x05.
int PowerOnOptionsByte(const std::array<int, 4>& boxes) {
    int byte = 0;
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        if (boxes[bit]) byte |= 1 << bit;
    return byte & kOptionBits;
}

std::array<int, 4> PowerOnOptionBoxes(int byte) {
    std::array<int, 4> boxes{};
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        boxes[bit] = (byte >> bit) & 1;
    return boxes;
}

CRamClear::CRamClear() : CDeviceDialog(IDD_RAM_CLEAR) {
    ON_BN_CLICKED(IDC_RAM_CLEAR_OK, &CRamClear::WritePowerOnOptions);
    ON_BN_CLICKED(IDC_RAM_CLEAR_REMOTE, &CRamClear::OnRemoteOverrides);
}

void CRamClear::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (std::size_t bit = 0; bit < m_clearOnPowerOn.size(); ++bit)
        DDX_Check(pDX, kBoxes[bit], m_clearOnPowerOn[bit]);
}

BOOL CRamClear::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    // Without a port the dialog still opens, with the boxes clear as m_clearOnPowerOn starts at
    // zero.
    if (!OpenPort()) return TRUE;
    int byte = 0;
    if (!ReadEepromByte(kEepromPowerOnOptions, byte)) {
        AfxMessageBox("Error al leer XEEPROM");
        return TRUE;
    }
    m_clearOnPowerOn = PowerOnOptionBoxes(byte);
    UpdateData(FALSE);
    return TRUE;
}

void CRamClear::WritePowerOnOptions() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(EepromWriteFrame(kEepromPowerOnOptions, PowerOnOptionsByte(m_clearOnPowerOn)), reply) !=
        0)
        AfxMessageBox("Error al escribir XEEPROM");
    ClosePort();
    EndDialog(IDOK);
}

void CRamClear::OnCancel() {
    CloseDeviceDialog(*this);
}
