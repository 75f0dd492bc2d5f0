/*
 * Reads five meter registers into the dialog's fields when it opens and writes them back on apply,
 * each in its own exchange. The minute, hour and day take three points in a row from
 * kPw31PeriodMinute, while the month and last month have constants of their own. One failed
 * register does not stop the rest, in either direction. Apply leaves the dialog open and shows a
 * message of its own only when a write fails.
 */
#include "meter/CambioPeriodo.h"

#include <string>

#include "meter/MeterMap.h"
#include "meter/Points.h"
#include "meter/SetupFrames.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

CCambioPeriodo::CCambioPeriodo() : CDialog(IDD_CAMBIO_PERIODO) {
    ON_BN_CLICKED(IDC_PERIOD_APPLY, &CCambioPeriodo::OnApply);
}

void CCambioPeriodo::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PERIOD_MONTH, m_month);
    DDV_MinMaxInt(pDX, m_month, 0, 12);
    DDX_Text(pDX, IDC_PERIOD_DAY, m_day);
    DDV_MinMaxInt(pDX, m_day, 1, 31);
    DDX_Text(pDX, IDC_PERIOD_HOUR, m_hour);
    DDV_MinMaxInt(pDX, m_hour, 0, 23);
    DDX_Text(pDX, IDC_PERIOD_MINUTE, m_minute);
    DDV_MinMaxInt(pDX, m_minute, 0, 59);
    DDX_Text(pDX, IDC_LAST_MONTH, m_lastMonth);
    DDV_MinMaxInt(pDX, m_lastMonth, 0, 12);
    DDX_Check(pDX, IDC_OVERWRITE, m_overwrite);
}

// A failed read leaves its field as it was.
BOOL CCambioPeriodo::OnInitDialog() {
    {
        CWaitCursor wait;
        const std::pair<int, int*> reads[] = {{kPw31PeriodMinute, &m_minute},
                                              {kPw31PeriodMinute + 1, &m_hour},
                                              {kPw31PeriodMinute + 2, &m_day},
                                              {kPw31PeriodMonth, &m_month},
                                              {kPw31LastMonth, &m_lastMonth}};
        for (const auto& [point, field] : reads) {
            float value = 0;
            // The points are read as floats, so 23.0 becomes hour 23. After a failure the default
            // stays, such as day 1.
            if (ReadPoint(g_busAddress, kPointFloat, point, value) == 0) *field = TruncateToInt(value);
        }
    }
    return CDialog::OnInitDialog();
}

void CCambioPeriodo::OnApply() {
    // A value out of range, such as hour 24, stops here before any register is written.
    if (!UpdateData(TRUE)) return;
    std::string failed;
    {
        CWaitCursor wait;
        const std::pair<int, int> writes[] = {{kPw31PeriodMinute, m_minute},
                                              {kPw31PeriodMinute + 1, m_hour},
                                              {kPw31PeriodMinute + 2, m_day},
                                              {kPw31PeriodMonth, m_month},
                                              {kPw31LastMonth, m_lastMonth}};
        for (const auto& [point, value] : writes) {
            if (point == kPw31LastMonth && !m_overwrite) continue;
            // WritePoint comes first in the condition, so later writes are still tried after a
            // failure. Only the first failure is kept: when hour and month both fail, the hour's
            // register is named.
            if (WritePoint(g_busAddress, kPointFloat, point, static_cast<float>(value)) != 0 &&
                failed.empty())
                failed = Format("register %d", point);
        }
    }
    if (!failed.empty()) AfxMessageBox(ErrorWritingText(failed));
}

} // namespace kwatrix
