/*
 * Shows the range and polarity of four analog outputs and writes them back on OK. Opening first
 * runs a firmware check, which can close the dialog, then reads the two settings separately. Each
 * successful read sets its own flag, and OnOK writes only the settings whose flag is set, so one
 * failed read does not block the other setting.
 */
#include "views/AnalogOutputSettings.h"

#include "device/VersionID.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "resources/celmora/Views2Templates.h"
#include "state/Identity.h"

namespace {

constexpr float kRequiredFirmware = 3.01f;
constexpr float kPolarityFirmware = 3.062f;
constexpr int kRangesAddress = 32430;
constexpr int kPolarityAddress = 32455;
constexpr int kOutputs = 4;
constexpr int kHighestRange = 3;

// The position in this list is the value stored in the controller, so the order must not change.
const char* const kRangeItems[4] = {"0-10 volts (0-20 mA @ 500 Ohms)", "0-5 volts  (0-20 mA @ 250 Ohms)",
                                    "2-10 volts (4-20 mA @ 500 Ohms)", "1-5 volts  (4-20 mA @ 250 Ohms)"};

} // namespace

// The byte marks normal outputs while the array marks inverted ones, so the sense is turned over.
// With only AO-2 inverted the result is 1 + 4 + 8 = 13.
int PolarityByte(const std::array<int, 4>& invert) {
    int byte = 0;
    for (int i = 0; i < kOutputs; ++i)
        if (!invert[static_cast<std::size_t>(i)]) byte |= 1 << i;
    return byte;
}

CAnalogOutputSettings::CAnalogOutputSettings() : CDialogEx(IDD_ANALOG_OUTPUT_SETTINGS) {}

void CAnalogOutputSettings::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    for (int i = 0; i < kOutputs; ++i) {
        DDX_CBIndex(pDX, IDC_AO_RANGE_FIRST + i, m_ranges[static_cast<std::size_t>(i)]);
        DDX_Check(pDX, IDC_AO_INVERT_FIRST + i, m_invert[static_cast<std::size_t>(i)]);
    }
}

BOOL CAnalogOutputSettings::OnInitDialog() {
    // The lists are filled before the base call because that call moves the members into the
    // controls, and a combo can select an index only if the item exists.
    for (int i = 0; i < kOutputs; ++i)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_AO_RANGE_FIRST + i)))
            for (const char* item : kRangeItems)
                combo->AddString(item);
    CDialogEx::OnInitDialog();
    CVersionID gate;
    gate.m_requiredVersion = kRequiredFirmware;
    gate.DoModal();
    if (g_firmwareVersion >= kPolarityFirmware)
        for (int i = 0; i < kOutputs; ++i)
            GetDlgItem(IDC_AO_INVERT_FIRST + i)->EnableWindow(TRUE);
    if (!gate.m_versionOk) {
        // Leaves before any read, so both flags stay false and nothing could be written.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    std::string reply;
    m_rangesRead = SendAndWait(EepromReadFrame(kRangesAddress), reply) == 0 && ReplyHasBytes(reply, kOutputs);
    if (!m_rangesRead) {
        AfxMessageBox("COMM_ERR CAnalogOutputSettings::OnInitDialog(1)");
    } else {
        for (int i = 0; i < kOutputs; ++i) {
            const int range = HexToByte(ReplyByteOffset(i), reply);
            // A byte above 3, such as 255 from erased memory, has no list item and is shown as
            // item 0; OK then stores that 0.
            m_ranges[static_cast<std::size_t>(i)] = range > kHighestRange ? 0 : range;
        }
    }
    m_polarityRead = SendAndWait(EepromReadFrame(kPolarityAddress), reply) == 0 && ReplyHasBytes(reply, 1);
    if (!m_polarityRead) {
        AfxMessageBox("COMM_ERR CAnalogOutputSettings::OnInitDialog(2)");
    } else {
        const int polarity = HexToByte(ReplyByteOffset(0), reply);
        // Undoes PolarityByte: 13 has bit 1 clear, so only AO-2 is shown as inverted.
        for (int i = 0; i < kOutputs; ++i)
            m_invert[static_cast<std::size_t>(i)] = (polarity >> i) & 1 ? 0 : 1;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CAnalogOutputSettings::OnOK() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    // Settings that could not be read are not known: writing the fields' defaults over them would change
    // them.
    if (m_rangesRead) {
        std::array<std::uint8_t, 4> ranges{};
        for (int i = 0; i < kOutputs; ++i)
            ranges[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(m_ranges[static_cast<std::size_t>(i)]);
        SendAndWait(ExtMemoryWriteFrame(kBankSystem, kRangesAddress, ranges), reply);
    }
    if (m_polarityRead) {
        const std::uint8_t polarity = static_cast<std::uint8_t>(PolarityByte(m_invert));
        SendAndWait(
            ExtMemoryWriteFrame(kBankSystem, kPolarityAddress, std::span<const std::uint8_t>(&polarity, 1)),
            reply);
    }
    CDialogEx::OnOK();
}
