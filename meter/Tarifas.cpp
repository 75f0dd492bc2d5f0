/*
 * Edits the meter's schedule by moving it between three places: the meter, the packed m_table, and
 * the controls. Reading from the meter or applying a region fills the table, the region and the
 * date fields, and ShowChosenDayType then unpacks one day type into m_hours and refreshes the
 * controls. Writing runs the other way: the controls are fetched, the hours on screen are packed
 * into the table, and the dates and all six day types are sent. Handlers that take input stop at
 * once when UpdateData(TRUE) rejects a field.
 */
#include "meter/Tarifas.h"

#include "meter/KwatrixState.h"
#include "meter/MeterPort.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

namespace {
// The editor's switch dates always carry these hours.
constexpr int kSummerSwitchHour = 1;
constexpr int kWinterSwitchHour = 2;
} // namespace

CTarifas::CTarifas() : CDialog(IDD_TARIFAS) {
    // -1 leaves a radio group with no button chosen; EncodeDayType later packs such an hour as
    // base.
    m_hours.fill(-1);
    ON_BN_CLICKED(IDC_UPDATE_EDITOR, &CTarifas::OnShowDayType);
    // The day type buttons need consecutive ids, since each is reached as IDC_DAY_TYPE + d.
    for (int d = 0; d < kDayTypes; ++d)
        ON_BN_CLICKED(IDC_DAY_TYPE + d, &CTarifas::OnShowDayType);
    ON_BN_CLICKED(IDC_TARIFF_READ, &CTarifas::OnReadFromMeter);
    ON_BN_CLICKED(IDC_TARIFF_WRITE, &CTarifas::OnWriteToMeter);
    ON_BN_CLICKED(IDC_APPLY_REGION, &CTarifas::OnApplyRegion);
}

void CTarifas::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_REGION, m_region);
    DDX_Radio(pDX, IDC_DAY_TYPE, m_dayType);
    for (int hour = 0; hour < kHoursPerDay; ++hour)
        DDX_Radio(pDX, HourGroupFirst(hour), m_hours[static_cast<std::size_t>(hour)]);
    DDX_Text(pDX, IDC_TARIFF_SUMMER_DAY, m_summerDay);
    DDV_MinMaxInt(pDX, m_summerDay, 1, 31);
    DDX_Text(pDX, IDC_TARIFF_SUMMER_MONTH, m_summerMonth);
    DDV_MinMaxInt(pDX, m_summerMonth, 1, 12);
    DDX_Text(pDX, IDC_TARIFF_WINTER_DAY, m_winterDay);
    DDV_MinMaxInt(pDX, m_winterDay, 1, 31);
    DDX_Text(pDX, IDC_TARIFF_WINTER_MONTH, m_winterMonth);
    DDV_MinMaxInt(pDX, m_winterMonth, 1, 12);
}

BOOL CTarifas::OnInitDialog() {
    auto* regions = static_cast<CComboBox*>(GetDlgItem(IDC_REGION));
    // Filled before the base class call, whose data exchange selects an entry by index. The order
    // of kRegionNames makes that index the region number RegionSchedule takes.
    for (const char* name : kRegionNames)
        regions->AddString(name);
    CDialog::OnInitDialog();
    m_dayType = 0;
    m_region = 0;
    m_table = {};
    // Pushes the fields out first: OnShowDayType starts by reading the controls back and would
    // otherwise overwrite the values just set.
    UpdateData(FALSE);
    OnShowDayType();
    Status("Default values");
    OnReadFromMeter();
    return TRUE;
}

void CTarifas::Status(const std::string& text) {
    SetDlgItemText(IDC_TARIFF_STATUS, text);
}

void CTarifas::ShowChosenDayType() {
    m_hours = DecodeDayType(m_table, ChosenDayType());
    // This refreshes every bound control, not just the hours, so callers set the region and dates
    // before calling.
    UpdateData(FALSE);
}

// The hours shown before are dropped: only a write stores them.
void CTarifas::OnShowDayType() {
    if (!UpdateData(TRUE)) return;
    Status("Update screen.");
    ShowChosenDayType();
}

// A day type or the dates whose read fails keep what they held; the region shown
// is the last reply's.
void CTarifas::OnReadFromMeter() {
    CWaitCursor wait;
    Status("Reading data.");
    OpenCommPort(g_portName, 1);
    for (int t = 0; t < kDayTypes; ++t) {
        std::string reply;
        if (SendAndWait(ReadDayTypeFrame(t), reply) != 0) continue;
        // The region byte 0xFF means none chosen and becomes -1, an empty combo selection.
        // WriteDayTypeFrame does the reverse, as -1 & 0xFF is 0xFF.
        if (const auto region = DecodeDayTypeReply(reply, t, m_table))
            m_region = *region == 0xFF ? -1 : *region;
    }
    std::string reply;
    if (SendAndWait(kReadDstFrame, reply) == 0)
        if (const auto dates = DecodeDstReply(reply)) {
            // The reply's two switch hours are dropped; a write sends the constants above instead.
            m_summerDay = dates->summerDay;
            m_summerMonth = dates->summerMonth;
            m_winterDay = dates->winterDay;
            m_winterMonth = dates->winterMonth;
        }
    OpenCommPort(g_portName, 0);
    ShowChosenDayType();
}

// Every write is tried; the status names the first that failed.
void CTarifas::OnWriteToMeter() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    Status("Writing eeprom data.");
    // Only the day type on screen is packed; the other five go out as the table holds them.
    EncodeDayType(m_table, ChosenDayType(), m_hours);
    std::string failed;
    std::string reply;
    const DstDates dates{kSummerSwitchHour, m_summerDay, m_summerMonth,
                         kWinterSwitchHour, m_winterDay, m_winterMonth};
    if (SendAndWait(WriteDstFrame(dates), reply) != 0) failed = "Switch dates";
    OpenCommPort(g_portName, 1);
    // The send stands before the failed.empty() test, so an earlier failure doesn't skip later day
    // types. If 2 and 4 fail, the status names "Day type 2".
    for (int t = 0; t < kDayTypes; ++t)
        if (SendAndWait(WriteDayTypeFrame(t, m_table, m_region), reply) != 0 && failed.empty())
            failed = Format("Day type %d", t);
    OpenCommPort(g_portName, 0);
    Status(failed.empty() ? "Data written to eeprom." : ErrorWritingText(failed));
}

// Nothing is written until "Write to Pw31".
void CTarifas::OnApplyRegion() {
    Status("Selected region data");
    if (!UpdateData(TRUE)) return;
    // With no region chosen m_region is -1, and the lookups below index their arrays unchecked.
    if (m_region >= 0 && m_region < kRegions) {
        m_table = RegionSchedule(m_region);
        const RegionDates& dates = RegionSwitchDates(m_region);
        m_summerDay = dates.summerDay;
        m_summerMonth = dates.summerMonth;
        m_winterDay = dates.winterDay;
        m_winterMonth = dates.winterMonth;
        SetDlgItemText(IDC_SUMMER_RULE, dates.summerText);
        SetDlgItemText(IDC_WINTER_RULE, dates.winterText);
    }
    Status("Region selected loaded.");
    ShowChosenDayType();
}

} // namespace kwatrix
