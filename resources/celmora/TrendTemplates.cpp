#include "resources/celmora/TrendTemplates.h"

#include <string>

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

using namespace template_controls;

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
    c.push_back(Picture(IDC_TRD_PLOT, 1, 62, 70, 58));
    const int col = 134;
    c.push_back(Button(IDC_TRD_SAVE_TO_DISK, "Save to disk", 1, col, 28));
    c.push_back(Button(IDC_TRD_RESTORE_FROM_DISK, "Restore from disk", 4, col, 28));
    c.push_back(Button(IDC_TRD_EXPORT, "Generate Excel file", 8, col, 28, WS_DISABLED));
    c.push_back(Edit(IDC_TRD_EXPORT_FROM, 11, col, 6, ES_NUMBER));
    c.push_back(Button(IDC_TRD_EXPORT_RANGE, "==>", 11, col + 7, 6, WS_DISABLED));
    c.push_back(Edit(IDC_TRD_EXPORT_TO, 11, col + 14, 6, ES_NUMBER));
    c.push_back(Check(IDC_TRD_EXPANDED, "Expanded graph", 14, col, 28));
    c.push_back(Check(IDC_TRD_OPEN_EXCEL, "Open Excel", 17, col, 28));
    c.push_back(Static(IDC_TRD_PATH_CAPTION, "Path to Excel program", 20, col, 28));
    c.push_back(Edit(IDC_TRD_EXCEL_PATH, 22, col, 28));
    c.push_back(Button(IDC_TRD_BROWSE, "Browse folders", 25, col, 28));
    c.push_back(Static(IDC_TRD_SAMPLES_CAPTION, "Max. number of samples", 28, col, 28));
    c.push_back(Check(IDC_TRD_FAST_FRAMES, "Use 8X bacth command with 24 bit float", 31, col, 28));
    c.push_back(Check(IDC_TRD_3K_SAMPLES, "3K samples", 34, col, 28, WS_DISABLED));
    c.push_back(Button(IDC_TRD_VIEW, "View trend", 38, col, 28, WS_DISABLED));
    c.push_back(Button(IDC_TRD_MEMORY_SHARING, "Trending, memory sharing", 42, col, 28));
    c.push_back(Button(IDCANCEL, "Exit", 56, col, 28));
    return {IDD_GRAFICAS, "Graphics and trending GRAPH-1..16", std::move(c)};
}

} // namespace

void RegisterTrendTemplates() {
    RegisterDialogTemplates({GraficasTemplate()});
}
