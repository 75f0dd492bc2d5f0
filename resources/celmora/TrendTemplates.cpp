/*
 * Builds the template of the trend dialog as one list of controls and hands it over for
 * registration. The left side holds the settings of one trend above a list of sixteen, the right
 * side the plot with the disk and export controls below it. Nothing is registered until
 * RegisterTrendTemplates runs. The combo boxes start without entries; the texts for two of them
 * are the arrays defined here.
 */
#include "resources/celmora/TrendTemplates.h"

#include <string>

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

using namespace template_controls;

// The header's extern declarations must be seen before these definitions: a const array at
// namespace scope otherwise has internal linkage, and other source files could not link to it. The
// sizes must agree with the header too.
const char* const kTrendIntervalItems[8] = {"Disabled", "1 min.",  "5 min.",  "10 min.",
                                            "15 min.",  "20 min.", "30 min.", "60 min."};
const char* const kTrendStorageItems[4] = {"BIN + time + date", "Val. only", "Val. + time", "Val. + time + date"};

namespace {

DialogTemplate GraficasTemplate() {
    Controls c;
    c.push_back(Static(0, "Trend #", 1, 1, 8));
    c.push_back(Button(IDC_TRD_PREVIOUS, "<<", 1, 10, 5));
    c.push_back(Edit(IDC_TRD_NUMBER, 1, 16, 6, ES_NUMBER));
    c.push_back(Button(IDC_TRD_NEXT, ">>", 1, 23, 5));
    // Two rows of eight, seven columns apart: n = 7 stands at row 4, column 50, and n = 8 starts
    // again at row 6, column 1. Only n = 0 opens the group, so the sixteen buttons exclude one
    // another across both rows.
    for (int n = 0; n < 16; ++n)
        c.push_back(Radio(IDC_TRD_RADIO_FIRST + n, std::to_string(n + 1), 4 + (n / 8) * 2, 1 + (n % 8) * 7, 6, n == 0));
    c.push_back(Static(IDC_TRD_TYPE_CAPTION, "Variable type", 9, 1, 14));
    c.push_back(Combo(IDC_TRD_TYPE, 9, 16, 36));
    c.push_back(Edit(IDC_TRD_POINT, 9, 53, 7, ES_NUMBER));
    c.push_back(Static(IDC_TRD_INTERVAL_CAPTION, "Interval", 12, 1, 14));
    c.push_back(Combo(IDC_TRD_INTERVAL, 12, 16, 20));
    c.push_back(Static(IDC_TRD_STORAGE_CAPTION, "Storage mode", 15, 1, 14));
    c.push_back(Combo(IDC_TRD_STORAGE, 15, 16, 20));
    c.push_back(Static(0, "Binary or just value = 248\nValue + time = 165\nValue + time + date = 124\nExpanded = 1,000",
                       11, 38, 22, 8));
    c.push_back(Button(IDC_TRD_READ, "Read", 19, 1, 14));
    c.push_back(Button(IDC_TRD_WRITE, "Write", 19, 16, 14));
    c.push_back(Button(IDC_TRD_CLEAR, "Clear trend", 19, 31, 14));
    c.push_back(Button(IDC_TRD_COPY, "Copy ++", 19, 46, 14));
    c.push_back(Static(IDC_TRD_HEADING, "#\tType/Nr.\tMin.\tMode\t\tHead/Tail\tName", 22, 1, 60));
    for (int n = 0; n < 16; ++n)
        c.push_back(Static(IDC_TRD_LIST_FIRST + n, "????", 24 + 2 * n, 1, 60));
    c.push_back(Static(IDC_TRD_STATUS, "", 57, 1, 30));
    c.push_back(Progress(IDC_TRD_PROGRESS, 57, 32, 28));
    // The chart needs some 545 x 470 pixels: the rest of the dialog's controls
    // stand in two columns below it, so that the whole fits a laptop's screen.
    c.push_back(Picture(IDC_TRD_PLOT, 1, 62, 70, 40));
    // The columns share the chart's width: 36 units from 62, a gap of 2, then 32 from 100, which
    // ends at 132 like the chart.
    const int left = 62;
    c.push_back(Button(IDC_TRD_SAVE_TO_DISK, "Save to disk", 42, left, 36));
    c.push_back(Button(IDC_TRD_RESTORE_FROM_DISK, "Restore from disk", 45, left, 36));
    c.push_back(Button(IDC_TRD_EXPORT, "Generate Excel file", 48, left, 36, WS_DISABLED));
    c.push_back(Edit(IDC_TRD_EXPORT_FROM, 51, left, 11, ES_NUMBER));
    c.push_back(Button(IDC_TRD_EXPORT_RANGE, "==>", 51, left + 12, 12, WS_DISABLED));
    c.push_back(Edit(IDC_TRD_EXPORT_TO, 51, left + 25, 11, ES_NUMBER));
    c.push_back(Button(IDC_TRD_VIEW, "View trend", 54, left, 36, WS_DISABLED));
    c.push_back(Button(IDC_TRD_MEMORY_SHARING, "Trending, memory sharing", 57, left, 36));
    const int right = 100;
    c.push_back(Check(IDC_TRD_EXPANDED, "Expanded graph", 42, right, 32));
    c.push_back(Check(IDC_TRD_OPEN_EXCEL, "Open Excel", 44, right, 32));
    c.push_back(Check(IDC_TRD_FAST_FRAMES, "Use 8X bacth command with 24 bit float", 46, right, 32));
    c.push_back(Check(IDC_TRD_3K_SAMPLES, "3K samples", 48, right, 32, WS_DISABLED));
    c.push_back(Static(IDC_TRD_SAMPLES_CAPTION, "Max. number of samples", 50, right, 32));
    c.push_back(Static(IDC_TRD_PATH_CAPTION, "Path to Excel program", 52, right, 32));
    c.push_back(Edit(IDC_TRD_EXCEL_PATH, 54, right, 32));
    c.push_back(Button(IDC_TRD_BROWSE, "Browse folders", 57, right, 15));
    c.push_back(Button(IDCANCEL, "Exit", 57, right + 16, 16));
    return {IDD_GRAFICAS, "Graphics and trending GRAPH-1..16", std::move(c)};
}

} // namespace

void RegisterTrendTemplates() {
    RegisterDialogTemplates({GraficasTemplate()});
}
