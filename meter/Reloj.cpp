/*
 * Drives the clock dialog from a one-second timer: the first tick loads the daylight-saving
 * settings and the identity, and later ticks refresh the displayed time. Meter traffic runs
 * synchronously inside the handlers, and a failed exchange can open a message box that lets
 * further ticks arrive, so m_busy keeps ticks from nesting. The edits and the mode combo travel
 * through UpdateData, whose direction matters: FALSE puts the members on screen, TRUE overwrites
 * them from the controls. The two buttons write to the meter directly, outside the timer.
 */
#include "meter/Reloj.h"

#include "link/Frame.h"
#include "meter/KwatrixState.h"
#include "meter/MeterIdentify.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "meter/TariffSchedule.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

namespace {

constexpr UINT_PTR kClockTimer = 1;
// Must match the position of the manual entry in kModeNames and the 3 that DstModeFromMeter
// returns for it.
constexpr int kManualModeIndex = 3;
constexpr int kDateEdits[] = {IDC_SUMMER_HOUR, IDC_SUMMER_DAY, IDC_SUMMER_MONTH,
                              IDC_WINTER_HOUR, IDC_WINTER_DAY, IDC_WINTER_MONTH};
// The voltage edit shows a fixed figure, in tenths.
constexpr int kVoltageTenths = 120;

// An entry's position is the mode index: 0 disabled, 1 summer, 2 winter, 3 manual. OnModeChange
// and the DstMode conversions rely on this order.
const std::string kModeNames[] = {
    "Cambio de horario Invierno / Verano DESHABILITADO",
    W("Cambio automático actual = VERANO"),
    W("Cambio automático actual = INVIERNO"),
    "Cambio de horario Invierno / Verano MANUAL",
};

} // namespace

CReloj::CReloj() : CDialog(IDD_RELOJ) {
    ON_CBN_SELCHANGE(IDC_DST_MODE, &CReloj::OnModeChange);
    ON_BN_CLICKED(IDC_SYNC_WITH_PC, &CReloj::OnSyncWithPc);
    ON_BN_CLICKED(IDC_CLOCK_APPLY, &CReloj::OnApply);
}

CReloj::~CReloj() = default;

void CReloj::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Each range check follows the transfer of its own field, so it tests the value just read. The
    // hour ranges differ, 0..22 for summer and 1..23 for winter, and both months accept 0. A value
    // out of range makes UpdateData(TRUE) fail, which is what stops OnApply.
    DDX_Text(pDX, IDC_SUMMER_HOUR, m_summerHour);
    DDV_MinMaxInt(pDX, m_summerHour, 0, 22);
    DDX_Text(pDX, IDC_SUMMER_DAY, m_summerDay);
    DDV_MinMaxInt(pDX, m_summerDay, 1, 31);
    DDX_Text(pDX, IDC_SUMMER_MONTH, m_summerMonth);
    DDV_MinMaxInt(pDX, m_summerMonth, 0, 12);
    DDX_Text(pDX, IDC_WINTER_HOUR, m_winterHour);
    DDV_MinMaxInt(pDX, m_winterHour, 1, 23);
    DDX_Text(pDX, IDC_WINTER_DAY, m_winterDay);
    DDV_MinMaxInt(pDX, m_winterDay, 1, 31);
    DDX_Text(pDX, IDC_WINTER_MONTH, m_winterMonth);
    DDV_MinMaxInt(pDX, m_winterMonth, 0, 12);
    DDX_CBIndex(pDX, IDC_DST_MODE, m_dstMode);
}

BOOL CReloj::OnInitDialog() {
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_DST_MODE));
    // The entries go in before the base class runs its first data exchange, so the combo already
    // has items when an index is applied to it.
    for (const std::string& name : kModeNames)
        modes->AddString(name);
    CDialog::OnInitDialog();
    OpenCommPort(g_portName, 1);
    // Replaces the initial -1, so that the UpdateData(FALSE) below selects "disabled" until the
    // first tick has read the real mode.
    m_dstMode = 0;
    Sleep(100);
    m_firstTick = true;
    m_busy = false;
    // All loading hangs on this timer. Without it the dialog stays open but shows neither the
    // meter's settings nor its time.
    if (!SetTimer(kClockTimer, 1000)) AfxMessageBox("Error setting timer. ");
    UpdateData(FALSE);
    return TRUE;
}

void CReloj::OnDestroy() {
    OpenCommPort(g_portName, 0);
    KillTimer(kClockTimer);
}

void CReloj::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kClockTimer) return;
    // A tick that arrives while an earlier one is still in its exchange only advances the counter
    // on screen. Going on would start a second exchange inside the first. The count is not reset
    // between waits.
    if (m_busy) {
        SetDlgItemText(IDC_CLOCK_TEXT, Format("Wait %d...", ++m_waitCount));
        return;
    }
    m_busy = true;
    if (m_firstTick)
        FirstTick();
    else
        RefreshClock();
    m_busy = false;
}

// The settings, the mode, the firmware and days in service, once.
void CReloj::FirstTick() {
    CWaitCursor wait;
    std::string reply;
    // The reads are independent: when one fails, its fields keep their earlier values and the next
    // one is still tried.
    if (SendAndWait(kReadDstFrame, reply) == 0)
        if (const auto d = DecodeDstReply(reply)) {
            m_summerHour = d->summerHour;
            m_summerDay = d->summerDay;
            m_summerMonth = d->summerMonth;
            m_winterHour = d->winterHour;
            m_winterDay = d->winterDay;
            m_winterMonth = d->winterMonth;
        }
    float mode = 0;
    // The mode travels as a float and is truncated before mapping: 1.0 selects entry 1, and 255.0
    // selects entry 3, manual.
    if (ReadPoint(g_busAddress, kPointFloat, kPw31DstMode, mode) == 0)
        m_dstMode = DstModeFromMeter(TruncateToInt(mode));
    if (const std::optional<MeterIdentity> identity = IdentifyMeter()) {
        // The version's characters of the identity text ("2.80" of "PW31 2 80").
        const std::string& text = identity->text;
        SetDlgItemText(IDC_REVISION, Format("%c.%c%c", text[4], text[6], text[7]));
        SetDlgItemText(IDC_DAYS_IN_SERVICE, Format("%u", static_cast<unsigned>(identity->daysInService)));
    }
    SendAndWait(kReadClockFrame, reply);
    // Must come before OnModeChange, which begins by reading the controls back. In the other order
    // the old screen contents would overwrite the values just received.
    UpdateData(FALSE);
    OnModeChange();
    // Cleared even when reads failed, so the settings are asked for once per opening of the
    // dialog.
    m_firstTick = false;
}

// A failed read leaves the clock and the voltage as they were.
void CReloj::RefreshClock() {
    std::string reply;
    if (SendAndWait(kReadClockFrame, reply) != 0) return;
    const auto clock = DecodeClockReply(reply);
    if (!clock) return;
    SetDlgItemText(IDC_CLOCK_TEXT, ClockText(*clock));
    SetDlgItemText(IDC_VOLTAGE, Format("%2.1f", kVoltageTenths / 10.0));
}

// The six date edits are open only in manual mode.
void CReloj::OnModeChange() {
    UpdateData(TRUE);
    const bool manual = m_dstMode == kManualModeIndex;
    for (const int id : kDateEdits)
        GetDlgItem(id)->EnableWindow(manual);
    // Mode 0 and an empty selection, -1, both fall through to the "disabled" text.
    const char* text = manual           ? "Cambio de horario de verano / invierno MANUAL."
                       : m_dstMode == 1 ? "DST auto change current: Summer"
                       : m_dstMode == 2 ? "DST auto change current: Winter"
                                        : "DST disabled.";
    SetDlgItemText(IDC_DST_MODE_TEXT, text);
}

void CReloj::OnSyncWithPc() {
    // The calendar year and month are turned into struct tm form because SyncClockFrame expects it
    // and converts back: 2024 is passed as 124 and March as 2. The weekday goes through unchanged,
    // with 0 for Sunday. The displayed time follows at the next successful tick.
    const LocalTime now = ProcessClock().Now();
    std::string reply;
    if (SendAndWait(SyncClockFrame(now.year - 1900, now.month - 1, now.day, now.dayOfWeek, now.hour,
                                   now.minute, now.second),
                    reply) != 0)
        AfxMessageBox(ErrorWritingText());
}

void CReloj::OnApply() {
    // An edit out of range ends here, before anything has been sent.
    if (!UpdateData(TRUE)) return;
    bool answered = true;
    {
        // The inner block ends the wait cursor before the error box can open.
        CWaitCursor wait;
        std::string reply;
        const DstDates dates{m_summerHour, m_summerDay, m_summerMonth,
                             m_winterHour, m_winterDay, m_winterMonth};
        // The dates are sent in every mode, even when their edits are disabled.
        answered = SendAndWait(WriteDstFrame(dates), reply) == 0;
        // The write stands to the left of && so that it runs even if the dates failed. Either
        // failure leaves answered false, and one message covers both.
        answered = WritePoint(g_busAddress, kPointFloat, kPw31DstMode,
                              static_cast<float>(DstModeToMeter(m_dstMode))) == 0 &&
                   answered;
    }
    if (!answered) AfxMessageBox(ErrorWritingText());
}

} // namespace kwatrix
