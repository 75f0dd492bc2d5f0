/*
 * Polls eight humidity and temperature sensors in turn, one per timer tick, and shows the latest
 * values of each. The presence boxes are filled once at the start, and the timer runs only if the
 * port could be opened.
 */
#include "views/HumedadTempSHX.h"

#include "link/Points.h"
#include "resources/celmora/ModuleTemplates.h"
#include "views/ModuleFormats.h"

namespace {

constexpr UINT kPeriodMs = 250;
constexpr int kSensors = 8;

} // namespace

CHumedadTempSHX::CHumedadTempSHX() : CDeviceDialog(IDD_HUMEDAD_TEMP_SHX) {}

CHumedadTempSHX::~CHumedadTempSHX() {
    if (m_portOpen) ClosePort();
}

void CHumedadTempSHX::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int i = 0; i < kSensors; ++i)
        DDX_Check(pDX, IDC_SHX_PRESENT_FIRST + i, m_present[static_cast<std::size_t>(i)]);
}

BOOL CHumedadTempSHX::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_portOpen = OpenPort();
    if (!m_portOpen) return TRUE;
    float present = 0;
    if (ReadPointValue(0, g_busAddress, kObjADB, kAdbModulesPresent17, present) == kPointOk) {
        const int bits = TruncateToInt(present);
        // Bit i stands for sensor i: a value of 5 (binary 101) ticks boxes 0 and 2.
        for (int i = 0; i < kSensors; ++i)
            m_present[static_cast<std::size_t>(i)] = (bits >> i) & 1;
        UpdateData(FALSE);
    }
    StartTimer(kPeriodMs);
    return TRUE;
}

void CHumedadTempSHX::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    const int i = m_sensorIndex;
    SetDlgItemText(IDC_SHX_STATUS, Format("Updating     dir.: %d", kFirstShxAddress + i));
    float value = 0;
    // The two values are read independently; one that fails keeps its last reading, and the row is
    // still redrawn.
    if (ReadPointValue(0, g_busAddress, kObjADB, kAdbShxHumidity + i, value) == kPointOk)
        m_humidity[static_cast<std::size_t>(i)] = value;
    if (ReadPointValue(0, g_busAddress, kObjADB, kAdbShxFahrenheit + i, value) == kPointOk)
        m_fahrenheit[static_cast<std::size_t>(i)] = value;
    ShowRow(i);
    // Wraps from 7 to 0. With a tick every 250 ms, a full round takes at least two seconds.
    m_sensorIndex = i >= kSensors - 1 ? 0 : i + 1;
}

void CHumedadTempSHX::ShowRow(int index) {
    const auto i = static_cast<std::size_t>(index);
    const ShxRow row = ShxRowText(m_humidity[i], m_fahrenheit[i]);
    SetDlgItemText(IDC_SHX_HUMIDITY_FIRST + index, row.humidity);
    SetDlgItemText(IDC_SHX_CELSIUS_FIRST + index, row.celsius);
    SetDlgItemText(IDC_SHX_FAHRENHEIT_FIRST + index, row.fahrenheit);
}
