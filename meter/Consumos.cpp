/*
 * Shows the older meters' billing periods by reading registers on a timer. OnInitDialog opens the
 * port and, for a meter of the right kind, starts the timer; OnTimer then reads the next period
 * change, the last period and the current period on successive ticks. Values pass through Read,
 * which keeps the last good one of each register. Apply writes the edited period change back, and
 * the destructor makes the closing port call.
 */
#include "meter/Consumos.h"

#include <algorithm>

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/OlderMeterGate.h"
#include "meter/Points.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

constexpr UINT_PTR kReadTimer = 1;
constexpr int kStampSlot = 128; // where the type-7 registers are kept among the last good values

} // namespace

std::string MonthName(int month) {
    static const char* const kMonths[] = {"null", "January", "February", "March",     "April",   "May",     "June",
                                          "July", "August",  "September", "October", "November", "December"};
    if (month >= 0 && month <= 12) return kMonths[month];
    return Format("%d", month);
}

CConsumos::CConsumos() : CDialog(IDD_CONSUMOS) {
    ON_BN_CLICKED(IDC_CONS_APPLY, &CConsumos::ApplyPeriodChange);
}

CConsumos::~CConsumos() {
    OpenCommPort(g_portName, 0);
}

void CConsumos::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Each DDV call must directly follow the DDX of its own control, as a failed check returns the
    // focus to the last one exchanged.
    DDX_Text(pDX, IDC_CONS_MONTH, m_month);
    DDV_MinMaxInt(pDX, m_month, 0, 12);
    DDX_Text(pDX, IDC_CONS_MINUTE, m_minute);
    DDV_MinMaxInt(pDX, m_minute, 0, 59);
    DDX_Text(pDX, IDC_CONS_DAY, m_day);
    DDV_MinMaxInt(pDX, m_day, 1, 31);
    DDX_Text(pDX, IDC_CONS_HOUR, m_hour);
    DDV_MinMaxInt(pDX, m_hour, 0, 23);
}

BOOL CConsumos::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenCommPort(g_portName, 1);
    if (!IdentifiesAsOlderMeter()) { // a Pw31's registers here are other quantities
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_tick = 0;
    // The first tick comes after 250 ms; the early return above sets no timer, so such a meter is
    // not polled.
    Arm(250);
    return TRUE;
}

void CConsumos::Arm(UINT periodMs) {
    if (!SetTimer(kReadTimer, periodMs)) AfxMessageBox("Error setting timer. ");
}

// The value read, or the last good one of the dialog; nothing before any.
std::optional<float> CConsumos::Read(int type, int index) {
    // Byte registers are shifted by 128: index 5 lands in slot 133. The 160 slots hold float
    // indexes 0 to 127 and byte indexes 0 to 31; anything beyond needs a larger array.
    std::optional<float>& good = m_good[static_cast<std::size_t>(index + (type == kPointByte ? kStampSlot : 0))];
    float value = 0;
    if (ReadPoint(g_busAddress, type, index, value) == 0) good = value;
    return good;
}

// The period's registers lie in a row from first: three each of kWh, kVAh and demand, then five
// for no power and the start. The controls in values run in the same order, so entry 4 is the
// intermediate kVAh.
void CConsumos::ReadPeriod(int first, int firstStamp, const int* values, const int* stamps, int text,
                           bool current) {
    const char* steps[3] = {current ? "Reading KWH..." : "Reading last KWH...",
                            current ? "Reading  KVAH..." : "Reading last KVAH...",
                            current ? "Reading MD..." : "Reading last MD..."};
    for (int group = 0; group < 3; ++group) {
        SetDlgItemText(IDC_CONS_STATUS, steps[group]);
        for (int i = 0; i < 3; ++i)
            if (const auto value = Read(kPointFloat, first + 3 * group + i))
                SetDlgItemText(values[3 * group + i], Format("%2.3f", static_cast<double>(*value)));
    }
    std::array<std::optional<float>, 9> stamp;
    for (int i = 0; i < 9; ++i)
        stamp[static_cast<std::size_t>(i)] = Read(kPointByte, firstStamp + i);
    // Each stamp takes three byte registers in the order minute, hour, day, and is shown only when
    // all three are known.
    for (std::size_t t = 0; t < 3; ++t) {
        const auto &minute = stamp[3 * t], &hour = stamp[3 * t + 1], &day = stamp[3 * t + 2];
        if (minute && hour && day)
            SetDlgItemText(stamps[t], Format("%02d:%02d dia=%02d", static_cast<signed char>(TruncateToInt(*hour)),
                                             static_cast<signed char>(TruncateToInt(*minute)),
                                             static_cast<signed char>(TruncateToInt(*day))));
    }
    SetDlgItemText(IDC_CONS_STATUS, current ? "Reading current period..." : "Reading last...");
    std::array<std::optional<float>, 5> p; // no power, minute, hour, day, month
    for (int i = 0; i < 5; ++i)
        p[static_cast<std::size_t>(i)] = Read(kPointFloat, first + 9 + i);
    // Readings 0, 30, 8, 1, 3 give "8:30 day 1 de March, (no power=0)."; one missing leaves the
    // text as it was.
    if (p[0] && p[1] && p[2] && p[3] && p[4])
        SetDlgItemText(text, Format("%1.0f:%02d day %1.0f de %s, (no power=%1.0f).", static_cast<double>(*p[2]),
                                    TruncateToInt(*p[1]), static_cast<double>(*p[3]),
                                    MonthName(TruncateToInt(*p[4])).c_str(), static_cast<double>(*p[0])));
}

void CConsumos::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kReadTimer) return;
    // Stopped here and armed again at the end, so slow reads cannot pile up ticks behind them.
    KillTimer(kReadTimer);
    // Held at 4, so later ticks only set "Ready." and no register is read again.
    m_tick = std::min(m_tick + 1, 4);
    if (m_tick == 1) {
        SetDlgItemText(IDC_CONS_STATUS, "Reading...");
        CWaitCursor wait;
        int* fields[] = {&m_minute, &m_hour, &m_day, &m_month};
        for (int i = 0; i < 4; ++i)
            if (const auto value = Read(kPointFloat, kOldPeriodChange + i)) *fields[i] = TruncateToInt(*value);
        UpdateData(FALSE);
    } else if (m_tick == 2) {
        CWaitCursor wait;
        ReadPeriod(kOldLastEnergy, kOldStampsLast, kConsLastValues, kConsLastStamps, IDC_CONS_LAST_TEXT, false);
    } else if (m_tick == 3) {
        CWaitCursor wait;
        ReadPeriod(kOldCurrentEnergy, kOldStampsCurrent, kConsCurrentValues, kConsCurrentStamps,
                   IDC_CONS_CURRENT_TEXT, true);
    } else {
        SetDlgItemText(IDC_CONS_STATUS, "Ready.");
    }
    Arm(1000);
}

// Write failures are not reported: the next reading shows what the meter holds.
void CConsumos::ApplyPeriodChange() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    const int values[] = {m_minute, m_hour, m_day, m_month};
    // Same order as the read in OnTimer; all four are written even when one fails.
    for (int i = 0; i < 4; ++i)
        WritePoint(g_busAddress, kPointFloat, kOldPeriodChange + i, static_cast<float>(values[i]));
}

} // namespace kwatrix
