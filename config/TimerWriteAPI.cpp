/*
 * Reads and writes one controller timer at a time, as a timer object or as an ADI register. Reads
 * and writes first copy the controls into the fields with UpdateData and stop if that transfer
 * fails. A read stores the value along with whether it is known, then refreshes the box. A write
 * ends in a read, so the box shows what the controller reports. A one-second window timer repeats
 * the read while auto refresh is on.
 */
#include "config/TimerWriteAPI.h"

#include <algorithm>

#include "link/Points.h"
#include "platform/io/Clock.h"
#include "resources/celmora/ConfigTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"

namespace {

// The 0.0001 above 3.14 keeps a float holding 3.14 on the refused side whatever its rounding.
constexpr float kNewestUnsupported = 3.1401f; // the API answers from 3.14.1 on
constexpr UINT kPeriodMs = 1000;
constexpr int kChannels = 16;
constexpr int kFirstTimerRegister = 100;
constexpr int kApiTimerObject = 1;

} // namespace

CTimerWriteAPI::CTimerWriteAPI() : CDeviceDialog(IDD_TIMER_WRITE_API) {
    ON_BN_CLICKED(IDC_TIMER_API_READ, &CTimerWriteAPI::ReadTimerValue);
    ON_CBN_SELCHANGE(IDC_TIMER_API_CHANNEL, &CTimerWriteAPI::ReadTimerValue);
    ON_BN_CLICKED(IDC_TIMER_API_ADI, &CTimerWriteAPI::ReadTimerValue);
    ON_BN_CLICKED(IDC_TIMER_API_TMR, &CTimerWriteAPI::ReadTimerValue);
    ON_BN_CLICKED(IDC_TIMER_API_SET, &CTimerWriteAPI::WriteTimerValue);
    ON_BN_CLICKED(IDC_TIMER_API_AUTO_REFRESH, &CTimerWriteAPI::UpdateFromControls);
}

void CTimerWriteAPI::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_TIMER_API_CHANNEL, m_timerChannel);
    DDX_KnownText(pDX, IDC_TIMER_API_VALUE, m_timerValue, m_valueKnown);
    if (m_valueKnown) DDV_MinMaxUInt(pDX, m_timerValue, 0, 0xFFFF);
    DDX_Check(pDX, IDC_TIMER_API_AUTO_REFRESH, m_timerAutoRefresh);
    DDX_Radio(pDX, IDC_TIMER_API_ADI, m_timerApi);
}

BOOL CTimerWriteAPI::OnInitDialog() {
    // The list is filled before the base call, because the first transfer selects an index that
    // must already exist.
    if (auto* channels = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TIMER_API_CHANNEL)))
        for (const std::string& item : TimerChannelItems())
            channels->AddString(item);
    CDeviceDialog::OnInitDialog();
    if (!(g_firmwareVersion > kNewestUnsupported)) {
        AfxMessageBox("The timer write API needs version 3.14.1 or higher");
        EndDialog(IDOK);
        return TRUE;
    }
    ReadTimerValue();
    SetTimer(1, kPeriodMs);
    return TRUE;
}

int CTimerWriteAPI::ObjectType() const {
    return m_timerApi == kApiTimerObject ? kObjTimer : kObjADI;
}

int CTimerWriteAPI::ObjectNumber() const {
    // Channel index 4, shown as "Timer 5", is timer object 4 or ADI 104.
    return m_timerApi == kApiTimerObject ? m_timerChannel : kFirstTimerRegister + m_timerChannel;
}

void CTimerWriteAPI::ReadTimerValue() {
    if (!UpdateData(TRUE)) return;
    if (m_timerChannel < 0 || m_timerChannel >= kChannels) {
        m_timerChannel = 0;
        UpdateData(FALSE);
    }
    float value = 0;
    {
        CWaitCursor wait;
        // A failed read leaves the old number in m_timerValue but marks it unknown, which also
        // stops WriteTimerValue from sending it.
        m_valueKnown = ReadPointValue(0, g_busAddress, ObjectType(), ObjectNumber(), value) == kPointOk;
    }
    // Clamping keeps the number inside the range check of the next transfer: 70000 becomes 65535.
    if (m_valueKnown) m_timerValue = static_cast<UINT>(std::clamp(TruncateToInt(value), 0, 0xFFFF));
    UpdateData(FALSE);
}

void CTimerWriteAPI::WriteTimerValue() {
    if (!UpdateData(TRUE)) return;
    if (m_timerChannel < 0 || m_timerChannel >= kChannels) {
        AfxMessageBox("Wrong timer channel");
        return;
    }
    if (!m_valueKnown) return; // nothing read, nothing typed
    {
        CWaitCursor wait;
        WritePoint(0, g_busAddress, ObjectType(), ObjectNumber(), static_cast<float>(m_timerValue), kWrite);
    }
    Sleep(1000);
    ReadTimerValue();
}

void CTimerWriteAPI::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    CWnd* value = GetDlgItem(IDC_TIMER_API_VALUE);
    if (m_timerAutoRefresh) {
        if (value) value->EnableWindow(FALSE);
        ReadTimerValue();
    } else if (value) {
        value->EnableWindow(TRUE);
    }
    // Setting the same timer id again restarts its period, so the next tick counts from the end of
    // the read.
    SetTimer(1, kPeriodMs);
}
