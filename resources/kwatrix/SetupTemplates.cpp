/*
 * Describes the setup dialogs as data: a menu of buttons, small forms for single settings, and two
 * dense editors for the tariff schedule and the energy data. Each builder returns a finished
 * template by value, and one call at the end registers them together. Repeated controls come from
 * loops that compute both position and id, so the order of captions, ids and columns has to agree.
 * The holiday grid is shared by two dialogs, which differ only in where they place it.
 */
#include "resources/kwatrix/SetupTemplates.h"

#include <string>

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

// The id is 0 for every label, so code can't address one by id.
ControlTemplate Label(std::string text, int row, int col, int width) {
    return {0, K::Static, std::move(text), 0, row, col, width, 2};
}
// The default width of 8 fits the short number fields; the style neither limits input to digits
// nor hides it, so other needs are written out in full.
ControlTemplate Edit(int id, int row, int col, int width = 8) {
    return {id, K::Edit, "", ES_AUTOHSCROLL, row, col, width, 2};
}
ControlTemplate Button(int id, std::string text, int row, int col, int width = 20) {
    return {id, K::Button, std::move(text), 0, row, col, width, 2};
}
// WS_GROUP starts a new group at the combo. The list's entries are not part of the template.
ControlTemplate Combo(int id, int row, int col, int width) {
    return {id, K::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, row, col, width, 2};
}

// Twenty holidays, day and month, in two columns of ten.
void HolidayRows(std::vector<ControlTemplate>& c, int top, int left) {
    // The first ten go down the left column, the rest down the right one. k = 13 is "Holiday 14",
    // at row top + 6 and column left + 24. The block takes 20 rows and 46 columns, which callers
    // must keep free. The ids come from the same functions for every dialog, so a holiday's index
    // leads to the same pair of edits in both.
    for (int k = 0; k < 20; ++k) {
        const int row = top + 2 * (k % 10);
        const int col = left + 24 * (k / 10);
        c.push_back(Label(Format("Holiday %d", k + 1), row, col, 10));
        c.push_back(Edit(HolidayDayEdit(k), row, col + 10, 5));
        c.push_back(Label("/", row, col + 15, 1));
        c.push_back(Edit(HolidayMonthEdit(k), row, col + 17, 5));
    }
}

DialogTemplate Hub() {
    DialogTemplate t{IDD_AJUSTAR_PW27, "Pw31 Setup", {}};
    const std::pair<int, const char*> buttons[] = {
        {IDC_HUB_CLOCK, "Real time clock set"}, {IDC_HUB_PERIOD, "Period time / date change"},
        {IDC_HUB_HOLIDAYS, "Holidays"},         {IDC_HUB_TARIFFS, "Energy tariff scheduler"},
        {IDC_HUB_COMM, "COMM settings"},        {IDC_HUB_ADDRESS, "Bus address"},
        {IDC_HUB_CTS, "Current transformers"},  {IDC_HUB_ENERGY, "Initialize energy readings"},
        {IDC_HUB_FACTORY, "Factory values"},
    };
    // Row moves down with each entry, so after the nine buttons Exit lands at row 28 and makes way
    // by itself when the list grows.
    int row = 1;
    for (const auto& [id, text] : buttons) {
        t.controls.push_back(Button(id, text, row, 2, 30));
        row += 3;
    }
    t.controls.push_back({IDCANCEL, K::Button, "Exit", BS_DEFPUSHBUTTON, row, 2, 30, 2});
    return t;
}

// OK carries the standard IDOK, unlike the address, password and apply buttons of the other forms,
// which have ids of their own and need their own handlers.
DialogTemplate CommSetup() {
    return {IDD_COMM_SETUP,
            "Comm setup",
            {Label("Protocol", 1, 1, 12),
             Combo(IDC_COMM_PROTOCOL, 1, 14, 18),
             Label("Baud rate", 4, 1, 12),
             Combo(IDC_COMM_BAUD, 4, 14, 18),
             {IDOK, K::Button, "OK", BS_DEFPUSHBUTTON, 8, 1, 14, 2},
             Button(IDCANCEL, "Cancel", 8, 18, 14)}};
}

// The range 1..254 is only the label's text. The edit accepts any characters, so checking the
// number is up to the code that reads it.
DialogTemplate Direccion() {
    return {IDD_DIRECCION,
            "Select new bus address",
            {Label("New bus address (1..254)", 1, 1, 24),
             Edit(IDC_NEW_ADDRESS, 1, 26, 8),
             {IDC_ADDRESS_OK, K::Button, "Ok", BS_DEFPUSHBUTTON, 5, 1, 14, 2},
             Button(IDCANCEL, "Cancel", 5, 20, 14)}};
}

DialogTemplate DiasFestivos() {
    DialogTemplate t{IDD_DIAS_FESTIVOS, "Holidays", {}};
    // Column 11 is where the left column's day edits begin (left 1 + 10).
    t.controls.push_back(Label("Day / month", 0, 11, 12));
    HolidayRows(t.controls, 2, 1);
    // A static, so progress is shown as text here. The holiday block ends at row 21, which leaves
    // row 23 free.
    t.controls.push_back({IDC_HOLIDAY_PROGRESS, K::Static, "", 0, 23, 1, 46, 2});
    t.controls.push_back(Button(IDC_HOLIDAYS_MEXICO, "Holidays Mexico", 26, 1, 16));
    t.controls.push_back(Button(IDC_HOLIDAY_APPLY, "Apply", 26, 19, 12));
    t.controls.push_back(Button(IDCANCEL, "Cancel", 26, 33, 12));
    return t;
}

DialogTemplate Reloj() {
    DialogTemplate t{IDD_RELOJ, "Real time clock setup", {}};
    auto& c = t.controls;
    c.push_back({IDC_CLOCK_TEXT, K::Static, "", 0, 1, 1, 44, 2});
    c.push_back(Label("Voltage", 4, 1, 12));
    c.push_back(Edit(IDC_VOLTAGE, 4, 14, 10));
    c.push_back(Label("Firmware", 6, 1, 12));
    c.push_back(Edit(IDC_REVISION, 6, 14, 10));
    c.push_back(Label("Days in service", 8, 1, 12));
    c.push_back(Edit(IDC_DAYS_IN_SERVICE, 8, 14, 10));
    // These headings stand over columns 14, 24 and 34 of both season rows. The order is hour, day,
    // month, while the tariff editor asks for day and month only.
    c.push_back(Label("Hour", 11, 14, 8));
    c.push_back(Label("Day", 11, 24, 8));
    c.push_back(Label("Month", 11, 34, 8));
    c.push_back(Label("Summer start", 13, 1, 12));
    c.push_back(Edit(IDC_SUMMER_HOUR, 13, 14));
    c.push_back(Edit(IDC_SUMMER_DAY, 13, 24));
    c.push_back(Edit(IDC_SUMMER_MONTH, 13, 34));
    c.push_back(Label("Winter start", 15, 1, 12));
    c.push_back(Edit(IDC_WINTER_HOUR, 15, 14));
    c.push_back(Edit(IDC_WINTER_DAY, 15, 24));
    c.push_back(Edit(IDC_WINTER_MONTH, 15, 34));
    c.push_back(Combo(IDC_DST_MODE, 18, 1, 52));
    // A separate line below the mode combo, as wide as the combo, empty until code sets its text.
    c.push_back({IDC_DST_MODE_TEXT, K::Static, "", 0, 21, 1, 52, 2});
    c.push_back(Button(IDC_SYNC_WITH_PC, "Sych with PC", 24, 1, 16));
    c.push_back(Button(IDC_CLOCK_APPLY, "Apply", 24, 19, 14));
    c.push_back({IDCANCEL, K::Button, "Exit", BS_DEFPUSHBUTTON, 24, 35, 14, 2});
    return t;
}

DialogTemplate AjustarTCs() {
    DialogTemplate t{IDD_AJUSTAR_TCS, "CT and VAC calibration", {}};
    const char* phases[] = {"CT ratio phase A", "CT ratio phase B", "CT ratio phase C"};
    // The three ids must be consecutive from phase A on. i = 2 puts phase C at row 5, and the VAC
    // line at row 7 continues the same spacing.
    for (int i = 0; i < 3; ++i) {
        t.controls.push_back(Label(phases[i], 1 + 2 * i, 1, 18));
        t.controls.push_back(Edit(IDC_CT_RATIO_A + i, 1 + 2 * i, 20, 10));
    }
    t.controls.push_back(Label("VAC calibration", 7, 1, 18));
    t.controls.push_back(Edit(IDC_VAC_CALIBRATION, 7, 20, 10));
    t.controls.push_back(Button(IDC_CT_APPLY, "Apply changes", 11, 1, 16));
    t.controls.push_back(Button(IDCANCEL, "Cancel", 11, 19, 12));
    return t;
}

// Month 0 stands for a change in every month, as the label tells the user, so zero is a valid
// entry here and not a missing one.
DialogTemplate CambioPeriodo() {
    return {IDD_CAMBIO_PERIODO,
            "Period change",
            {Label("Month (0 = every month)", 1, 1, 24),
             Edit(IDC_PERIOD_MONTH, 1, 26),
             Label("Day", 3, 1, 24),
             Edit(IDC_PERIOD_DAY, 3, 26),
             Label("Hour", 5, 1, 24),
             Edit(IDC_PERIOD_HOUR, 5, 26),
             Label("Minute", 7, 1, 24),
             Edit(IDC_PERIOD_MINUTE, 7, 26),
             Label("Last month register", 10, 1, 24),
             Edit(IDC_LAST_MONTH, 10, 26),
             {IDC_OVERWRITE, K::CheckBox, "Overwrite", 0, 12, 1, 20, 2},
             Button(IDC_PERIOD_APPLY, "Apply changes", 16, 1, 16),
             Button(IDCANCEL, "Cancel", 16, 19, 12)}};
}

// The edit is spelled out because the Edit factory has no ES_PASSWORD, which masks what is typed.
DialogTemplate Password() {
    return {IDD_PASSWORD,
            "Password",
            {Label("Password", 1, 1, 10),
             {IDC_PASSWORD, K::Edit, "", ES_AUTOHSCROLL | ES_PASSWORD, 1, 12, 16, 2},
             {IDC_PASSWORD_OK, K::Button, "OK", BS_DEFPUSHBUTTON, 5, 1, 12, 2},
             Button(IDCANCEL, "Cancel", 5, 16, 12)}};
}

DialogTemplate Tarifas() {
    DialogTemplate t{IDD_TARIFAS, "Energy schedule editor", {}};
    auto& c = t.controls;
    c.push_back(Label("Region", 0, 1, 10));
    c.push_back(Combo(IDC_REGION, 0, 12, 34));
    const char* dayTypes[] = {"Summer Monday to Friday", "Summer Saturday", "Summer Sunday + Holidays",
                              "Winter Monday to Friday", "Winter Saturday", "Winter Sunday + Holidays"};
    // The id offset counts summer first, then winter, each as weekdays, Saturday, Sunday with
    // holidays: d = 4 is the winter Saturday at row 11. Reordering the captions would change what
    // an offset means. WS_GROUP on the first button makes the six one choice.
    for (int d = 0; d < 6; ++d)
        c.push_back(
            {IDC_DAY_TYPE + d, K::RadioButton, dayTypes[d], d == 0 ? WS_GROUP : 0u, 3 + 2 * d, 1, 28, 2});
    // Hours 0 to 11 fill the left column and 12 to 23 the right. Hour 15 has its label at row 9,
    // column 56, and its buttons at columns 63, 68 and 73.
    for (int hour = 0; hour < 24; ++hour) {
        const int row = 3 + 2 * (hour % 12);
        const int col = 32 + 24 * (hour / 12);
        c.push_back(Label(Format("%02d:00", hour), row, col, 6));
        const char* letters[] = {"B", "I", "P"};
        // WS_GROUP on the first letter gives each hour a group of its own; without it, choosing a
        // letter for one hour would clear the choice of another. The three ids must follow
        // HourGroupFirst(hour) in the order B, I, P.
        for (int i = 0; i < 3; ++i)
            c.push_back({HourGroupFirst(hour) + i, K::RadioButton, letters[i], i == 0 ? WS_GROUP : 0u, row,
                         col + 7 + 5 * i, 5, 2});
    }
    // The day types end at row 14, so the season dates fit below them. Up to row 26 this column
    // must stay left of column 32, where the hours begin; the 30 wide summer rule just does.
    c.push_back(Label("Summer start day / month", 16, 1, 28));
    c.push_back(Edit(IDC_TARIFF_SUMMER_DAY, 18, 1, 6));
    c.push_back(Edit(IDC_TARIFF_SUMMER_MONTH, 18, 9, 6));
    c.push_back({IDC_SUMMER_RULE, K::Static, "", 0, 20, 1, 30, 2});
    c.push_back(Label("Winter start day / month", 22, 1, 28));
    c.push_back(Edit(IDC_TARIFF_WINTER_DAY, 24, 1, 6));
    c.push_back(Edit(IDC_TARIFF_WINTER_MONTH, 24, 9, 6));
    // Below the last hour's row (25, 26): the rules are wider than the column of day types.
    c.push_back({IDC_WINTER_RULE, K::Static, "", 0, 27, 1, 48, 2});
    c.push_back({IDC_TARIFF_STATUS, K::Static, "", 0, 29, 1, 48, 2});
    c.push_back(Button(IDC_TARIFF_READ, "Read from Pw31", 32, 1, 16));
    c.push_back(Button(IDC_TARIFF_WRITE, "Write to Pw31", 32, 18, 16));
    c.push_back(Button(IDC_UPDATE_EDITOR, "Update editor", 32, 35, 16));
    c.push_back(Button(IDC_APPLY_REGION, "Apply region", 32, 52, 16));
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 32, 69, 12, 2});
    return t;
}

// The two periods stand side by side at the top. Below them are the transformers, the period
// change, the region and the summer tariff on the left, with the holidays on the right from column
// 56.
DialogTemplate AjustarDatosEnergia() {
    DialogTemplate t{IDD_AJUSTAR_DATOS_ENERGIA, W("Ajustar datos de energía"), {}};
    auto& c = t.controls;
    const char* rows[] = {"KWh", "KVAh", "Demanda"};
    const char* columns[] = {"Base", "Intermedia", "Punta"};
    // Current period left, last period right: three rows of base, intermediate, peak.
    for (int period = 0; period < 2; ++period) {
        const int left = 1 + 56 * period;
        // Each period needs nine consecutive ids from its first one, row by row. In the last
        // period, intermediate demand (row 2, col 1) is first + 7, at grid row 8 and column 81.
        const int first = period == 0 ? IDC_CURRENT_ENERGY : IDC_LAST_ENERGY;
        c.push_back(Label(period == 0 ? "Periodo actual" : "Periodo anterior", 0, left, 24));
        for (int col = 0; col < 3; ++col)
            c.push_back(Label(columns[col], 2, left + 10 + 14 * col, 12));
        for (int row = 0; row < 3; ++row) {
            c.push_back(Label(rows[row], 4 + 2 * row, left, 9));
            for (int col = 0; col < 3; ++col)
                c.push_back(Edit(first + 3 * row + col, 4 + 2 * row, left + 10 + 14 * col, 13));
        }
        // The four edits follow the label's order: hour, minute, day, month. One column separates
        // the parts of a pair and two separate the time from the date.
        c.push_back(Label("Inicio hh:mm dd/mm", 11, left, 18));
        c.push_back(Edit(period == 0 ? IDC_CURRENT_START_HOUR : IDC_LAST_START_HOUR, 11, left + 20, 6));
        c.push_back(Edit(period == 0 ? IDC_CURRENT_START_MINUTE : IDC_LAST_START_MINUTE, 11, left + 27, 6));
        c.push_back(Edit(period == 0 ? IDC_CURRENT_START_DAY : IDC_LAST_START_DAY, 11, left + 35, 6));
        c.push_back(Edit(period == 0 ? IDC_CURRENT_START_MONTH : IDC_LAST_START_MONTH, 11, left + 42, 6));
    }
    const char* cts[] = {"TC A", "TC B", "TC C"};
    for (int i = 0; i < 3; ++i) {
        // The ids count up from IDC_ENERGY_CT_A. The rows are 14, 16 and 18, and the VAC line
        // takes the next one.
        c.push_back(Label(cts[i], 14 + 2 * i, 1, 10));
        c.push_back(Edit(IDC_ENERGY_CT_A + i, 14 + 2 * i, 12, 8));
    }
    c.push_back(Label("Ajuste VAC", 20, 1, 10));
    c.push_back(Edit(IDC_ENERGY_VAC, 20, 12, 8));
    c.push_back(Label("Cambio de periodo hh:mm dd/mm", 23, 1, 30));
    c.push_back(Edit(IDC_CHANGE_HOUR, 25, 1, 6));
    c.push_back(Edit(IDC_CHANGE_MINUTE, 25, 8, 6));
    c.push_back(Edit(IDC_CHANGE_DAY, 25, 16, 6));
    c.push_back(Edit(IDC_CHANGE_MONTH, 25, 23, 6));
    c.push_back(Label("Region", 28, 1, 10));
    c.push_back(Combo(IDC_ENERGY_REGION, 28, 12, 34));
    // The label sets the meaning of the four edits below: start day, start month, end day, end
    // month, with consecutive ids in that order. They stand at columns 1, 9, 21 and 29, the extra
    // 4 parting the start from the end.
    c.push_back(Label("Tarifa de verano: inicio dd/mm, fin dd/mm", 31, 1, 44));
    for (int i = 0; i < 4; ++i)
        c.push_back(Edit(IDC_SUMMER_TARIFF + i, 33, 1 + 8 * i + (i >= 2 ? 4 : 0), 6));
    c.push_back(Label("Dias festivos dd/mm", 14, 56, 24));
    // Covers rows 16 to 35 and columns 56 to 101, so the progress row at 37 is the first one clear
    // of it.
    HolidayRows(c, 16, 56);
    // A real progress control, with the status text beside it on the same row; the holiday dialog
    // has only a text for both.
    c.push_back({IDC_ENERGY_PROGRESS, K::Progress, "", 0, 37, 1, 60, 2});
    c.push_back({IDC_ENERGY_STATUS, K::Static, "", 0, 37, 63, 40, 2});
    c.push_back(Button(IDC_READ_PW29, "Leer PW29", 40, 1, 16));
    c.push_back(Button(IDC_WRITE_PW29, "Escribir PW29", 40, 19, 16));
    c.push_back(Button(IDC_SAVE_TO_PC, "Salvar a PC", 40, 37, 16));
    c.push_back(Button(IDC_RESTORE_FROM_PC, "Restaurar de PC", 40, 55, 16));
    c.push_back(Button(IDCANCEL, "Cancel", 40, 73, 14));
    return t;
}

} // namespace

// A new setup dialog has to be added to this list, or its template is never registered. Its dialog
// id must differ from those of all the other steps.
void RegisterSetupTemplates() {
    RegisterDialogTemplates({Hub(), CommSetup(), Direccion(), DiasFestivos(), Reloj(), AjustarTCs(),
                             CambioPeriodo(), Password(), Tarifas(), AjustarDatosEnergia()});
}

} // namespace kwatrix
