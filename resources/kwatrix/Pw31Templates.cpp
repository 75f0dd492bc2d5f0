/*
 * Lays out the Pw31's main dialog and its memory dialog as data and registers both in one call.
 * Small factories fill in the fixed fields of the common controls, and a control that needs
 * another style or height is written out in full. Positions are literal grid rows and columns, so
 * moving or widening one block means checking its neighbours by hand. Nothing here reacts to a
 * click; the ids are the link to the code that does.
 */
#include "resources/kwatrix/Pw31Templates.h"

#include <string>
#include <utility>

#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

// Labels share id 0, so they can't be told apart by id; a text that changes at run time needs a
// static with an id of its own.
ControlTemplate Label(std::string text, int row, int col, int width) {
    return {0, K::Static, std::move(text), 0, row, col, width, 2};
}
ControlTemplate Edit(int id, int row, int col, int width) {
    return {id, K::Edit, "", ES_AUTOHSCROLL, row, col, width, 2};
}
ControlTemplate Button(int id, std::string text, int row, int col, int width) {
    return {id, K::Button, std::move(text), 0, row, col, width, 2};
}
ControlTemplate Check(int id, std::string text, int row, int col, int width) {
    return {id, K::CheckBox, std::move(text), 0, row, col, width, 2};
}
// The user can only pick from the list, not type, and the template carries no entries. WS_GROUP
// also closes any group begun before the combo.
ControlTemplate Combo(int id, int row, int col, int width) {
    return {id, K::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, row, col, width, 2};
}

// Three blocks stand side by side from columns 1, 37 and 79, with the history and file controls
// below the first two. The right edge is column 159 for the panels (79 + 80), the path edit (37 +
// 122) and the Exit button (141 + 18).
DialogTemplate Pw31() {
    DialogTemplate t{IDD_PW31, "Helvane-PM-Pw31", {}};
    auto& c = t.controls;
    // service buttons
    const std::pair<int, const char*> service[] = {
        {IDC_PW31_READ_CLOCK, "Read RTCC"},
        {IDC_PW31_SET_CLOCK, "Set time and date RTCC"},
        {IDC_PW31_THREE_PHASE, "Three phase inst. values"},
        {IDC_PW31_HERTZ, "View Hertz"},
        {IDC_PW31_BIP, "Special read BIP message"},
        {IDC_PW31_MEMORY, "Memory read / write"},
        {IDC_PW31_ERASE, "Erase accumulated energy (Total)"},
        {IDC_PW31_FACTORY, "Reset factory defaults"},
    };
    // Eight buttons, three rows apart, take rows 1 to 22. A ninth would start at row 25 and run
    // into the period combo at row 26.
    int row = 1;
    for (const auto& [id, text] : service) {
        c.push_back(Button(id, text, row, 1, 34));
        row += 3;
    }
    // These two lie on the first two service buttons, at rows 1 and 4, so they must stay hidden
    // and disabled.
    c.push_back({IDC_PW31_UNUSED1, K::Button, "", TS_HIDDEN | WS_DISABLED, 1, 1, 4, 2});
    c.push_back({IDC_PW31_UNUSED2, K::Button, "", TS_HIDDEN | WS_DISABLED, 4, 1, 4, 2});
    // calibration
    constexpr int kCal = 37;
    c.push_back(Label("CT amps", 1, kCal, 12));
    c.push_back(Label("VAC calib.", 4, kCal, 12));
    // Columns are 50, 59 and 68; the last edit ends at 76, level with the 39 wide combo and
    // buttons of this block. The CT and Inv ids are counted up from their first one and must be
    // consecutive.
    for (int i = 0; i < 3; ++i) {
        c.push_back(Edit(IDC_PW31_CT_RATING1 + i, 1, kCal + 13 + 9 * i, 8));
        // The voltage ids come from a table, so they need not follow one another.
        const int volt[] = {IDC_PW31_VOLT_CAL1, IDC_PW31_VOLT_CAL2, IDC_PW31_VOLT_CAL3};
        c.push_back(Edit(volt[i], 4, kCal + 13 + 9 * i, 8));
        c.push_back(Check(IDC_PW31_INV1 + i, "Inv-" + std::to_string(i + 1), 10, kCal + 13 + 9 * i, 8));
    }
    c.push_back(Combo(IDC_PW31_CT_SECONDARY, 7, kCal, 39));
    c.push_back(Label("CT invert", 10, kCal, 12));
    c.push_back(Label("K special", 13, kCal, 12));
    c.push_back(Edit(IDC_PW31_SPECIAL, 13, kCal + 13, 8));
    c.push_back(Button(IDC_PW31_READ_CAL, "Read calibration value", 16, kCal, 39));
    // Starts disabled and has to be enabled at run time before it can be pressed. The Button
    // factory passes no style, hence the full form.
    c.push_back({IDC_PW31_WRITE_CAL, K::Button, "Write calibration values", WS_DISABLED, 19, kCal, 39, 2});
    // result panels
    constexpr int kPanel = 79;
    // The panels cover rows 1 to 9 and 11 to 34 right of column 79. That leaves row 38 free for
    // the path edit, which runs on below them.
    c.push_back({IDC_PW31_PANEL, K::Static, "", 0, 1, kPanel, 80, 9});
    c.push_back({IDC_PW31_TEXT, K::Static, "", 0, 11, kPanel, 80, 24});
    // energy history and files
    c.push_back(Combo(IDC_PW31_PERIOD, 26, 1, 34));
    c.push_back(Button(IDC_PW31_VIEW_PERIOD, "View selected period", 26, 37, 39));
    c.push_back(Button(IDC_PW31_VIEW_24H, "View energy last 24 hours", 29, 1, 34));
    c.push_back(Button(IDC_PW31_VIEW_7D, "View energy last 7 days", 29, 37, 39));
    c.push_back(Check(IDC_PW31_TOTAL, "Total accumulated", 32, 1, 34));
    c.push_back(Check(IDC_PW31_PERIODS, "Acrtual and last periods", 32, 37, 39));
    c.push_back(Check(IDC_PW31_DAYS, "Last 24 houurs and 7 days", 34, 1, 34));
    c.push_back(Check(IDC_PW31_MONTHS, "Last 12 months periods", 34, 37, 39));
    c.push_back(Check(IDC_PW31_INCLUDE_COST, "Include energy cost", 36, 1, 34));
    c.push_back(Check(IDC_PW31_OPEN_EXCEL, "Open Excel ", 36, 37, 39));
    c.push_back(Check(IDC_PW31_OPEN_AFTER_CAPTURE, "Open Excel after capture", 38, 1, 34));
    c.push_back(Edit(IDC_PW31_EXCEL_PATH, 38, 37, 122));
    c.push_back(Button(IDC_PW31_INSTANT_CSV, "Inst. values to Excel", 41, 1, 34));
    c.push_back(Button(IDC_PW31_ENERGY_CSV, "KWh -> Excel", 41, 37, 39));
    c.push_back(Button(IDC_PW31_WAVEFORM_CSV, "Capture waveform to Excel", 41, kPanel, 38));
    // The default button of this dialog; Exit is a plain one, whereas in the memory dialog Exit is
    // the default.
    c.push_back({IDC_PW31_FULL_CSV, K::Button, "Create Excel file", BS_DEFPUSHBUTTON, 44, 1, 34, 2});
    c.push_back(Button(IDCANCEL, "Exit", 44, kPanel + 62, 18));
    return t;
}

// Single-byte access is at the top, and the dump of a whole segment below it with its own buttons
// for moving and updating.
DialogTemplate MemoryDump() {
    DialogTemplate t{IDD_MEMORY_DUMP, "Pw31 internal memory", {}};
    auto& c = t.controls;
    c.push_back(Combo(IDC_MEM_AREA, 1, 1, 30));
    c.push_back(Label("Address", 4, 1, 10));
    c.push_back(Edit(IDC_MEM_ADDRESS, 4, 12, 10));
    c.push_back(Label("Value", 7, 1, 10));
    c.push_back(Edit(IDC_MEM_VALUE, 7, 12, 10));
    c.push_back(Check(IDC_MEM_REREAD, "Re-read on write", 10, 1, 24));
    c.push_back(Button(IDC_MEM_PREVIOUS, "<<", 13, 1, 6));
    c.push_back(Button(IDC_MEM_READ, "Read", 13, 8, 10));
    c.push_back(Button(IDC_MEM_NEXT, ">>", 13, 19, 6));
    c.push_back(Button(IDC_MEM_WRITE, "Write", 13, 26, 10));
    c.push_back({IDC_MEM_BYTE, K::Static, "", 0, 16, 1, 40, 2});
    c.push_back({IDC_MEM_TITLE, K::Static, "", 0, 19, 1, 80, 2});
    // One static holds all the dump's lines: 11 rows from row 22, ending just above the buttons at
    // row 34. More lines need a taller control and lower buttons.
    c.push_back({IDC_MEM_ROWS, K::Static, "", 0, 22, 1, 120, 11});
    c.push_back(Button(IDC_MEM_SEGMENT_BACK, "<<<", 34, 1, 8));
    c.push_back(Button(IDC_MEM_UPDATE, "Update segment", 34, 10, 20));
    c.push_back(Button(IDC_MEM_SEGMENT_FORWARD, ">>>", 34, 31, 8));
    c.push_back({IDCANCEL, K::Button, "Exit", BS_DEFPUSHBUTTON, 34, 103, 18, 2});
    return t;
}

} // namespace

void RegisterPw31Templates() {
    RegisterDialogTemplates({Pw31(), MemoryDump()});
}

} // namespace kwatrix
