/*
 * Polls sixteen controller registers and shows them in a dialog, by itself on a timer and on
 * demand from a button. Both ways run the same cycle: dialog fields in, registers read into
 * m_timers, m_timers copied to m_fields, fields back out. While m_writeDialogOpen is set the cycle
 * skips the reads and redraws the values of the last one. The gateway box is copied into a global
 * before the reads start.
 */
#include "views/Timer.h"

#include "device/DeviceTexts.h"
#include "device/ShellHooks.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Settings.h"

namespace {

constexpr UINT kFirstPeriodMs = 100;
constexpr UINT kPeriodMs = 1000;
constexpr int kTimers = 16;
constexpr int kFirstTimerRegister = 100; // timer n is ADI object 99+n

const Texts6 kTitle = {"Temporizadores del sistema", "System timers", "Minuteries du système", "Systemtimer",
                       "Timer di sistema",           "Systeemtimers"};
const Texts6 kUpdate = {"Actualizar", "Update", W("Mettre à jour"), "Aktualisieren", "Aggiorna", "Bijwerken"};

} // namespace

CTimer::CTimer() : CDeviceDialog(IDD_TIMER) {
    ON_BN_CLICKED(IDC_TIMER_UPDATE, &CTimer::OnUpdate);
    ON_BN_CLICKED(IDC_TIMER_SET_VALUE, &CTimer::OnSetValue);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CTimer::OnGatewayBox);
}

void CTimer::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIMER_PROGRESS, m_progress);
    for (int i = 0; i < kTimers; ++i) {
        const auto t = static_cast<std::size_t>(i);
        DDX_KnownText(pDX, IDC_TIMER_VALUE_FIRST + i, m_fields[t], m_known[t]);
        // The range is checked for a timer that a read has filled. ReadTimers does not clear the
        // flag, so a later failed read leaves the last good value on view.
        if (m_known[t]) DDV_MinMaxUInt(pDX, m_fields[t], 0, 0xFFFF);
    }
    DDX_Check(pDX, IDC_VIEW_GATEWAY, m_gatewayBox);
}

BOOL CTimer::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_gatewayBox = g_gtw7Standalone;
    m_writeDialogOpen = 0;
    UpdateData(FALSE);
    EnableGatewayBox();
    SetCaptions(kTitle, {{IDC_TIMER_UPDATE, &kUpdate}, {IDCANCEL, &kCaptionExit}});
    m_progress.SetRange32(0, kTimers - 1);
    m_busy = 0;
    StartTimer(kFirstPeriodMs);
    for (int i = 0; i < kTimers; ++i)
        SetDlgItemText(IDC_TIMER_NAME_FIRST + i,
                       GetPointLabel(kObjTimer, static_cast<std::uint8_t>(i + 1), 0));
    return TRUE;
}

void CTimer::ReadTimers() {
    {
        // The inner block ends the port and the wait cursor before the fields are redrawn. Without
        // a port the function returns at once and the dialog keeps what it shows.
        OperationPort port(*this);
        if (!port) return;
        CWaitCursor wait;
        if (!m_writeDialogOpen) {
            for (int i = 0; i < kTimers; ++i) {
                float value = 0;
                if (ReadPointValue(0, g_busAddress, kObjADI, kFirstTimerRegister + i, value) == kPointOk) {
                    // Keeps the low 16 bits, so the result fits the 0 to 0xFFFF check in
                    // DoDataExchange: a register value of -1 becomes 65535.
                    m_timers[static_cast<std::size_t>(i)] =
                        static_cast<unsigned>(TruncateToInt(value) & 0xFFFF);
                    m_known[static_cast<std::size_t>(i)] = true;
                }
                m_progress.SetPos(i);
            }
        }
        m_progress.SetPos(0);
    }
    for (int i = 0; i < kTimers; ++i)
        m_fields[static_cast<std::size_t>(i)] = m_timers[static_cast<std::size_t>(i)];
    UpdateData(FALSE);
}

void CTimer::EnableSetValue(BOOL enable) {
    if (CWnd* button = GetDlgItem(IDC_TIMER_SET_VALUE)) button->EnableWindow(enable);
}

void CTimer::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || m_busy) return;
    m_busy = 1;
    UpdateData(TRUE);
    g_gtw7DatabaseMode = m_gatewayBox;
    // "Set value" stays disabled during the reads, so the write dialog cannot be opened from it
    // halfway through. ReadTimers may return early, yet the button is enabled again either way.
    EnableSetValue(FALSE);
    ReadTimers();
    EnableSetValue(TRUE);
    // Without a timer no tick would clear it: the refresh stops there.
    if (RearmTimer(kPeriodMs)) m_busy = 0;
}

void CTimer::OnUpdate() {
    UpdateData(TRUE);
    g_gtw7DatabaseMode = m_gatewayBox;
    UpdateData(FALSE);
    EnableSetValue(FALSE);
    ReadTimers();
    EnableSetValue(TRUE);
}

void CTimer::OnSetValue() {
    // Raised before the hook and lowered after it, so a tick arriving in between redraws the old
    // values and leaves the link alone.
    m_writeDialogOpen = 1;
    RunHook(g_shellHooks.openTimerWrite);
    m_writeDialogOpen = 0;
}

void CTimer::OnGatewayBox() {
    UpdateData(TRUE);
    g_gtw7Standalone = m_gatewayBox;
    g_gtw7DatabaseMode = m_gatewayBox;
    UpdateData(FALSE);
}
