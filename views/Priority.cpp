/*
 * Shows the binary outputs ten to a page and refreshes one row per timer tick, so a full page
 * takes ten reads. OnInitDialog opens the port, loads the labels and starts the timer; without a
 * port no timer runs. OnTimer reads the output picked by m_page and m_row, writes its row,
 * advances m_row and rearms. The page buttons only change those two fields, and the next tick acts
 * on them.
 */
#include "views/Priority.h"

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/Views2Templates.h"
#include "schedules/PointLabels.h"
#include "views/OutputStatus.h"

namespace {

constexpr UINT kPeriodMs = 300;
constexpr int kRows = 10;
constexpr int kLastPage = 5;
constexpr const char* kProgressMarks = "+++++++++++";

const Texts6 kTitle = {
    "Ver prioridades de salidas binarias",        "View binary output priorities",
    W("Voir les priorités des sorties binaires"), W("Prioritäten der Binärausgänge anzeigen"),
    W("Visualizza priorità uscite binarie"),      "Prioriteiten binaire uitgangen bekijken"};

} // namespace

std::string PriorityRowText(int output, const OutputStatus& status) {
    return Format("%d\t%s\t\t%s\t\t%s (%d)\t%s", output, status.LocalOverride() ? "SI" : "-",
                  status.CommOverride() ? "SI" : "-", PriorityName(status.Priority()), status.Priority(),
                  StateName(status.state).c_str());
}

CPriority::CPriority() : CDeviceDialog(IDD_PRIORITY) {
    ON_BN_CLICKED(IDC_PRIO_PREVIOUS, &CPriority::OnPrevious);
    ON_BN_CLICKED(IDC_PRIO_NEXT, &CPriority::OnNext);
}

BOOL CPriority::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_row = 0;
    m_page = 0;
    SetCaptions(kTitle, {{IDCANCEL, &kCaptionExit}});
    if (!OpenPort()) return TRUE;
    GetPointLabel(1, 1, 0); // loads the label cache before the names are shown
    StartTimer(kPeriodMs);
    return TRUE;
}

void CPriority::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // Outputs are shown from 1 but read from 0: page 2, row 3 gives output 24, read as index 23.
    const int output = kRows * m_page + m_row + 1;
    const std::optional<OutputStatus> status = ReadOutputStatus(output - 1);
    if (status) SetDlgItemText(IDC_PRIO_ROW_FIRST + m_row, PriorityRowText(output, *status));
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_PRIO_NAME_FIRST + i, kUpdatingNames[i]);
    for (int r = 0; r < kRows; ++r)
        SetDlgItemText(IDC_PRIO_NAME_FIRST + r,
                       GetPointLabel(4, static_cast<std::uint8_t>(kRows * m_page + r + 1), 0));
    m_row = (m_row + 1) % kRows;
    // The count runs from 1 to 10, within the 11 characters of kProgressMarks; a count above 11
    // would read past the end of the literal.
    SetDlgItemText(IDC_PRIO_PROGRESS, std::string(kProgressMarks, static_cast<std::size_t>(m_row + 1)));
    if (!status) {
        OnCancel();
        return;
    }
    RearmTimer(kPeriodMs);
}

// Reading starts again at the top row even when the page is already the first and does not change.
void CPriority::OnPrevious() {
    m_row = 0;
    if (m_page > 0) --m_page;
}

void CPriority::OnNext() {
    m_row = 0;
    if (m_page < kLastPage) ++m_page;
}
