/*
 * Builds four dialogs for energy work (waveform capture, period registers, prices and export to
 * Excel) and registers them in one call. Each control is a plain record of id, kind, text, style,
 * row, column, width and height, written out directly without helper functions. Repeated controls
 * come from loops that add the loop index to a first id or read ids from a table, so the order of
 * ids, captions and tables has to agree.
 */
#include "resources/kwatrix/EnergyTemplates.h"

#include <utility>

#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

DialogTemplate CapturarExcel() {
    DialogTemplate t{IDD_CAPTURAR_EXCEL, "Waveform capture three phase systems", {}};
    // The reference points into t, so what is added through c is already part of the template that
    // is returned.
    auto& c = t.controls;
    c.push_back({IDC_WAVE_PLOT, K::Picture, "", 0, 1, 1, 80, 36});
    // The plot covers columns 1 to 80; the controls start two columns after it.
    constexpr int kLeft = 83;
    const std::pair<int, const char*> phases[] = {{IDC_VIEW_A_CHECK, "A"}, {IDC_VIEW_B_CHECK, "B"},
                                                  {IDC_VIEW_C_CHECK, "C"}};
    // The phase check boxes take their ids from the table, while the other two controls add i to a
    // first id, so those ids must be consecutive. For i = 1 the row is 4 and the captions are
    // "View phase B" and "Inv-2".
    for (int i = 0; i < 3; ++i) {
        c.push_back({phases[i].first, K::CheckBox, phases[i].second, 0, 1 + 3 * i, kLeft, 6, 2});
        c.push_back({IDC_VIEW_PHASE_A + i, K::Button, Format("View phase %c", 'A' + i), 0, 1 + 3 * i, kLeft + 7,
                     18, 2});
        c.push_back({IDC_INV_1 + i, K::CheckBox, Format("Inv-%d", i + 1), 0, 1 + 3 * i, kLeft + 26, 9, 2});
    }
    c.push_back({IDC_WAVE_CAPTURE, K::Button, "Waveform capture", BS_DEFPUSHBUTTON, 11, kLeft, 34, 2});
    c.push_back({0, K::Static, "File name", 0, 14, kLeft, 34, 2});
    // ES_AUTOHSCROLL lets the text scroll, so a name longer than the 34 columns can still be
    // entered.
    c.push_back({IDC_WAVE_FILE, K::Edit, "", ES_AUTOHSCROLL, 16, kLeft, 34, 2});
    c.push_back({IDC_WAVE_OPEN_EXCEL, K::CheckBox, "Open Excel after capture", 0, 19, kLeft, 34, 2});
    c.push_back({IDC_WAVE_EXCEL_PATH, K::Edit, "", ES_AUTOHSCROLL, 22, kLeft, 34, 2});
    c.push_back({IDC_CAPTURE_TO_EXCEL, K::Button, "Capture to Excel", 0, 25, kLeft, 34, 2});
    c.push_back({IDC_WAVE_PROGRESS, K::Progress, "", 0, 28, kLeft, 34, 2});
    c.push_back({IDC_WAVE_STATUS, K::Static, "", 0, 31, kLeft, 34, 4});
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 36, kLeft, 34, 2});
    return t;
}

DialogTemplate Consumos() {
    DialogTemplate t{IDD_CONSUMOS, "Energy registers", {}};
    auto& c = t.controls;
    const char* rows[] = {"KWH", "KVAH", "MD", "MD time"};
    const char* columns[] = {"Base", "Intermediate", "Peak"};
    // Draws the same table twice, the current period from column 1 and the last one from column
    // 63; only the caption and the ids differ.
    for (int period = 0; period < 2; ++period) {
        const int left = 1 + 62 * period;
        const int* values = period == 0 ? kConsCurrentValues : kConsLastValues;
        const int* stamps = period == 0 ? kConsCurrentStamps : kConsLastStamps;
        c.push_back({0, K::Static, period == 0 ? "Current period" : "Last period", 0, 0, left, 30, 2});
        for (int col = 0; col < 3; ++col)
            c.push_back({0, K::Static, columns[col], 0, 2, left + 8 + 18 * col, 16, 2});
        for (int row = 0; row < 4; ++row) {
            c.push_back({0, K::Static, rows[row], 0, 4 + 2 * row, left, 7, 2});
            // The first three rows read a flat table of nine ids, row by row: MD at Peak is
            // values[3 * 2 + 2], the last one. The fourth row holds the times and takes its ids
            // from stamps. The dashes show until a value is written.
            for (int col = 0; col < 3; ++col)
                c.push_back({row < 3 ? values[3 * row + col] : stamps[col], K::Static, "----", 0, 4 + 2 * row,
                             left + 8 + 18 * col, 17, 2});
        }
        c.push_back({period == 0 ? IDC_CONS_CURRENT_TEXT : IDC_CONS_LAST_TEXT, K::Static, "----", 0, 13, left,
                     60, 2});
    }
    c.push_back({0, K::Static, "Next period change mm / dd hh:mm", 0, 17, 1, 34, 2});
    // The order must match the mm / dd hh:mm of the caption, since the fields carry no labels of
    // their own. They stand at columns 36, 44, 52 and 60.
    const int edits[] = {IDC_CONS_MONTH, IDC_CONS_DAY, IDC_CONS_HOUR, IDC_CONS_MINUTE};
    for (int i = 0; i < 4; ++i)
        c.push_back({edits[i], K::Edit, "", ES_AUTOHSCROLL, 17, 36 + 8 * i, 6, 2});
    c.push_back({IDC_CONS_APPLY, K::Button, "Apply changes to new period change", 0, 20, 1, 40, 2});
    c.push_back({IDC_CONS_STATUS, K::Static, "", 0, 23, 1, 60, 2});
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 20, 44, 12, 2});
    return t;
}

DialogTemplate AjustePrecios() {
    DialogTemplate t{IDD_AJUSTE_PRECIOS, "Energy cost", {}};
    const char* labels[] = {"Price KWH base",          "Price KWH intermediate", "Price KWH peak",
                            "Price KW maximum demand", "FRI K by region",        "FRB K by region"};
    // The six price ids must follow IDC_PRICE_BASE without a gap and in the order of the labels: i
    // = 3 is the maximum demand price, in row 7.
    for (int i = 0; i < 6; ++i) {
        t.controls.push_back({0, K::Static, labels[i], 0, 1 + 2 * i, 1, 26, 2});
        t.controls.push_back({IDC_PRICE_BASE + i, K::Edit, "", ES_AUTOHSCROLL, 1 + 2 * i, 28, 12, 2});
    }
    t.controls.push_back({IDC_PRICES_OK, K::Button, "OK", BS_DEFPUSHBUTTON, 15, 1, 12, 2});
    t.controls.push_back({IDC_PRICES_DEFAULT, K::Button, "Default values", 0, 15, 14, 14, 2});
    t.controls.push_back({IDCANCEL, K::Button, "Cancel", 0, 15, 30, 10, 2});
    return t;
}

DialogTemplate ExportarDatosExcel() {
    DialogTemplate t{IDD_EXPORTAR_DATOS_EXCEL, "Export energy data to Excel", {}};
    auto& c = t.controls;
    c.push_back({0, K::Static, "File name", 0, 1, 1, 16, 2});
    c.push_back({IDC_EXPORT_FILE, K::Edit, "", ES_AUTOHSCROLL, 1, 18, 40, 2});
    c.push_back({0, K::Static, "Excel program", 0, 4, 1, 16, 2});
    c.push_back({IDC_EXCEL_PATH, K::Edit, "", ES_AUTOHSCROLL, 4, 18, 60, 2});
    const std::pair<int, const char*> boxes[] = {{IDC_EXPORT_ENERGY, "Energy values"},
                                                 {IDC_EXPORT_INSTANT, "Instantaneous values"},
                                                 {IDC_EXPORT_COST, "Energy cost"},
                                                 {IDC_OPEN_EXCEL, "Open Excel after capture"},
                                                 {IDC_CREATE_PDF, "Create PDF file"}};
    // The row counter moves on by two for each box and ends at 17, which puts the progress bar in
    // row 18, the status in 21 and the buttons in 24. A further box moves them all down by itself.
    int row = 7;
    for (const auto& [id, text] : boxes) {
        c.push_back({id, K::CheckBox, text, 0, row, 1, 30, 2});
        row += 2;
    }
    c.push_back({IDC_EXPORT_PROGRESS, K::Progress, "", 0, row + 1, 1, 60, 2});
    c.push_back({IDC_EXPORT_STATUS, K::Static, "", 0, row + 4, 1, 60, 2});
    c.push_back({IDC_EXPORT, K::Button, "Export", BS_DEFPUSHBUTTON, row + 7, 1, 14, 2});
    c.push_back({IDCANCEL, K::Button, "Cancel", 0, row + 7, 17, 14, 2});
    return t;
}

} // namespace

void RegisterEnergyTemplates() {
    RegisterDialogTemplates({CapturarExcel(), Consumos(), AjustePrecios(), ExportarDatosExcel()});
}

} // namespace kwatrix
