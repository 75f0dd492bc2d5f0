/*
 * Edits the meter's holiday list as a table of day and month pairs. The list is read before the
 * edits are filled, kept in m_holidays, and goes back to the meter only through OnApply. The port
 * is open just for the length of each transfer.
 */
#include "meter/DiasFestivos.h"

#include "meter/KwatrixState.h"
#include "meter/MeterPort.h"
#include "meter/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

CDiasFestivos::CDiasFestivos() : CDialog(IDD_DIAS_FESTIVOS) {
    ON_BN_CLICKED(IDC_HOLIDAY_APPLY, &CDiasFestivos::OnApply);
    ON_BN_CLICKED(IDC_HOLIDAYS_MEXICO, &CDiasFestivos::OnHolidaysMexico);
}

void CDiasFestivos::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int k = 0; k < kHolidays; ++k) {
        Holiday& h = m_holidays[static_cast<std::size_t>(k)];
        DDX_Text(pDX, HolidayDayEdit(k), h.day);
        DDV_MinMaxInt(pDX, h.day, 0, 31);
        DDX_Text(pDX, HolidayMonthEdit(k), h.month);
        DDV_MinMaxInt(pDX, h.month, 0, 12);
    }
}

// The first failed read stops the reading; the rest stay 0.
BOOL CDiasFestivos::OnInitDialog() {
    {
        CWaitCursor wait;
        OpenCommPort(g_portName, 1);
        for (int k = 0; k < kHolidays; ++k) {
            std::string reply;
            const auto h =
                SendAndWait(ReadHolidayFrame(k), reply) == 0 ? DecodeHolidayReply(reply) : std::nullopt;
            // Leaves only the loop, so the closing port call is still reached.
            if (!h) break;
            m_holidays[static_cast<std::size_t>(k)] = *h;
        }
        OpenCommPort(g_portName, 0);
    }
    // Called last because it fills the edits from m_holidays; called first it would show zeros.
    return CDialog::OnInitDialog();
}

// The first failed write stops the writing and is named in place of "Storing OK.".
void CDiasFestivos::OnApply() {
    if (!UpdateData(TRUE)) return;
    std::string result = "Storing OK.";
    {
        CWaitCursor wait;
        OpenCommPort(g_portName, 1);
        for (int k = 0; k < kHolidays; ++k) {
            const Holiday& h = m_holidays[static_cast<std::size_t>(k)];
            // Shown from 1, sent from 0: k = 0 with 25 December reads "Holiday[1]=25/12".
            const std::string progress = Format("Holiday[%d]=%d/%d", k + 1, h.day, h.month);
            SetDlgItemText(IDC_HOLIDAY_PROGRESS, progress);
            std::string reply;
            if (SendAndWait(WriteHolidayFrame(k, h.day, h.month), reply) != 0) {
                // The holidays before this one were already taken by the meter and are not undone.
                result = ErrorWritingText(progress);
                break;
            }
        }
        OpenCommPort(g_portName, 0);
    }
    SetDlgItemText(IDC_HOLIDAY_PROGRESS, result);
}

// Holidays 1 to 9 only; nothing is written until "Apply".
void CDiasFestivos::OnHolidaysMexico() {
    // Takes in what was typed first, or UpdateData(FALSE) would put the old values back over the
    // edits of holidays 10 to 20.
    if (!UpdateData(TRUE)) return;
    for (std::size_t k = 0; k < kMexicoHolidays.size(); ++k)
        m_holidays[k] = kMexicoHolidays[k];
    UpdateData(FALSE);
}

} // namespace kwatrix
