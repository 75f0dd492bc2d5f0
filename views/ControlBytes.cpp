/*
 * Shows four controller registers as 32 check boxes and writes the boxes back as whole bytes.
 * Reading fills the bytes from the device, spreads them over the bits and refreshes the window;
 * writing goes the other way, from window to bits to bytes to device. Opening the dialog runs the
 * read once.
 */
#include "views/ControlBytes.h"

#include "link/Points.h"
#include "resources/celmora/ViewsTemplates.h"
#include "state/Settings.h"

namespace {

constexpr int kModeRegister = 0;      // ADB-1: the control bytes apply while it holds 0
constexpr int kFirstControlByte = 30; // ADB-31..34

} // namespace

CControlBytes::CControlBytes() : CDeviceDialog(IDD_CONTROL_BYTES) {
    ON_BN_CLICKED(IDC_CONTROL_READ, &CControlBytes::ReadFromDevice);
    ON_BN_CLICKED(IDC_CONTROL_WRITE, &CControlBytes::WriteToDevice);
}

void CControlBytes::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // The 32 boxes need consecutive control ids, in the order of the bits.
    for (int i = 0; i < 32; ++i)
        DDX_Check(pDX, IDC_CONTROL_BIT_FIRST + i, m_bits[static_cast<std::size_t>(i)]);
}

BOOL CControlBytes::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    ReadFromDevice();
    return TRUE;
}

void CControlBytes::ReadFromDevice() {
    {
        OperationPort port(*this);
        if (!port) return;
        float mode = 0;
        // With another mode, or when a read fails, the bytes concerned keep their earlier values.
        if (ReadPointValue(0, g_busAddress, kObjADB, kModeRegister, mode) == kPointOk &&
            TruncateToInt(mode) == 0) {
            for (int b = 0; b < 4; ++b) {
                float value = 0;
                if (ReadPointValue(0, g_busAddress, kObjADB, kFirstControlByte + b, value) == kPointOk)
                    m_bytes[static_cast<std::size_t>(b)] = TruncateToInt(value) & 0xFF;
            }
        }
    }
    // Box 10 shows bit 2 of m_bytes[1], which is ADB-32.
    for (int i = 0; i < 32; ++i)
        m_bits[static_cast<std::size_t>(i)] = (m_bytes[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;
    UpdateData(FALSE);
}

void CControlBytes::WriteToDevice() {
    UpdateData(TRUE);
    for (int b = 0; b < 4; ++b) {
        int byte = 0;
        // Ticked boxes 0 and 3 give 1 + 8 = 9.
        for (int k = 0; k < 8; ++k)
            if (m_bits[static_cast<std::size_t>(8 * b + k)]) byte |= 1 << k;
        m_bytes[static_cast<std::size_t>(b)] = byte;
    }
    OperationPort port(*this);
    if (!port) return;
    for (int b = 0; b < 4; ++b)
        WritePoint(0, g_busAddress, kObjADB, kFirstControlByte + b,
                   static_cast<float>(m_bytes[static_cast<std::size_t>(b)]), kWrite);
}
