/*
 * Builds two dialogs that pick memory areas to return to factory values, one for the controller's
 * EEPROM and one for the GTW7 database. Each has check boxes that mark areas and a block of
 * buttons for clearing a single section. Ids and texts are kept in parallel arrays that the loops
 * join by index, so order, length and loop bound have to change together. The first dialog also
 * stacks three controls in one place.
 */
#include "resources/celmora/FactoryDefaultsTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The sections to mark on the left, the buttons that erase one at once on the right.
DialogTemplate XeepromClearTemplate() {
    Controls k;
    k.push_back(Group(IDC_XC_SECTIONS_GROUP, "EEPROM areas to clear at the next reset", 1, 1, 80, 19));
    // Text i labels the check box boxes[i]. If the two arrays fell out of step, a user would mark
    // another area than the one named on the screen.
    const char* sections[] = {"System, COM1, COM2, remote points RMT-1.50, alarms AL-1..10",
                              "EEPROM registers ADF-1..100, ADI-1..100, ADB-1..100",
                              "Analog input calibration configuration AI-1..40",
                              "Label tags LABEL-1..200",
                              "Schedules SCH-1..400",
                              "Graphic trend configuration GRA-1..16",
                              "PLC program PLC-1..400",
                              "Historical event log LOG-1..200"};
    const int boxes[] = {IDC_XC_SYSTEM,    IDC_XC_SETPOINTS, IDC_XC_AI_CONFIG, IDC_XC_LABELS,
                         IDC_XC_SCHEDULES, IDC_XC_TRENDS,    IDC_XC_PLC,       IDC_XC_LOG};
    // Uses rows 2, 4 and so on to 16, inside the group that covers rows 1 to 19.
    for (int i = 0; i < 8; ++i)
        k.push_back(Check(boxes[i], sections[i], 2 + 2 * i, 2, 76));
    k.push_back(Button(IDC_XC_ALL, "All", 21, 2, 12));
    k.push_back(Button(IDC_XC_NONE, "None", 21, 16, 12));

    k.push_back(Group(IDC_XC_CLEAR_NOW_GROUP, "Clear section now", 1, 83, 32, 19));
    // Ten buttons stand against eight check boxes, because the PLC program has one box but three
    // buttons. The indexes therefore part after 6: 7 is PLC2 here but the event log in boxes, so
    // do not use one index for both.
    const int buttons[] = {IDC_XC_CLEAR_SYSTEM, IDC_XC_CLEAR_SETPOINTS, IDC_XC_CLEAR_AI_CONFIG,
                           IDC_XC_CLEAR_LABELS, IDC_XC_CLEAR_SCHEDULES, IDC_XC_CLEAR_TRENDS,
                           IDC_XC_CLEAR_PLC1,   IDC_XC_CLEAR_PLC2,      IDC_XC_CLEAR_PLC3,
                           IDC_XC_CLEAR_LOG};
    const char* captions[] = {"System", "Setpoints", "Ai conf.", "Labels", "Schedules",
                              "Trends", "PLC1",      "PLC2",     "PLC3",   "Log"};
    // Fills two columns row by row: i / 2 picks the row and i % 2 the column. For i = 7, "PLC2"
    // lands at row 12, column 99. The columns are 15 apart and the buttons 14 wide, which leaves a
    // gap of one.
    for (int i = 0; i < 10; ++i)
        k.push_back(Button(buttons[i], captions[i], 3 + 3 * (i / 2), 84 + 15 * (i % 2), 14));

    k.push_back(Group(IDC_XC_REMOTES_GROUP, "Remote points", 24, 1, 114, 6));
    k.push_back(Check(IDC_XC_REMOTE_OPTOMUX, "RMT-1..50 Optomux", 25, 2, 24, WS_GROUP));
    k.push_back(Check(IDC_XC_REMOTE_MODBUS, "RMT-1..50 Modbus", 25, 28, 24));
    // This box and the next start disabled, so neither can be ticked until code enables them.
    k.push_back(Check(IDC_XC_REMOTE_EXTENDED, "RMT-51-255", 25, 54, 18, WS_DISABLED));
    k.push_back(Check(IDC_XC_RESFLT_EXTENDED, "ResFLT 1-255", 25, 74, 18, WS_DISABLED));
    k.push_back(Button(IDC_XC_CLEAR_REMOTES, "Clear", 25, 98, 14));
    k.push_back(Progress(IDC_XC_PROGRESS, 28, 2, 110));

    // The note and the LCD button stay hidden, in the place of the forced clear.
    k.push_back({IDC_XC_NOTE, ControlKind::Static,
                 "NOTE:\nSelect the desired EEPROM areas to clear and select OK", TS_HIDDEN, 31, 1, 56, 2});
    k.push_back(Button(IDC_XC_LCD_VIEW, "View operator LCD screen to force a remote reset to clear EEPROM",
                       31, 1, 56, WS_DISABLED | TS_HIDDEN));
    // Visible but disabled at the start. It covers the same 56 columns of row 31 as the note and
    // the LCD button, so code that shows one of those has to hide this one.
    k.push_back(
        Button(IDC_XC_FORCE_CLEAR, "Force EEPROM clear by issuing a software reset", 31, 1, 56, WS_DISABLED));
    k.push_back(Button(IDC_XC_GTW7, "GTW7 clear API", 31, 59, 20, WS_DISABLED));
    // Ok and Exit have ids of their own here, not IDOK and IDCANCEL as in the GTW7 dialog, so
    // handlers written for the standard ids are not reached by these buttons.
    k.push_back(Button(IDC_XC_OK, "Ok", 31, 83, 14, BS_DEFPUSHBUTTON));
    k.push_back(Button(IDC_XC_EXIT, "Exit", 31, 99, 14));
    return {IDD_XEEPROM_CLEAR, "Initialize EEPROM base memory to factory values", std::move(k)};
}

// Follows the plan of the dialog above with its own set of ids. Here boxes and buttons match one
// to one, eight of each in the same order, so index 2 is the remote points in both.
DialogTemplate XeepromClearGtw7Template() {
    Controls k;
    k.push_back(Group(IDC_XG_SECTIONS_GROUP, "GTW7 database areas", 1, 1, 64, 19));
    const char* sections[] = {"System, COM1, COM2",
                              "NVRAM registers ADF-1..100, ADI-1..100, ADB-1..100",
                              "2,000 field bus and 250 IP remote points",
                              "Label tags LABEL-1..200",
                              "Schedules SCH-1..200",
                              "E-mail 1..10 + e-mail server and authentication",
                              "PLC program PLC-1, 400 ladder instructions",
                              "PLC program PLC-2, 400 ladder instructions"};
    const int boxes[] = {IDC_XG_SYSTEM,    IDC_XG_SETPOINTS, IDC_XG_REMOTES, IDC_XG_LABELS,
                         IDC_XG_SCHEDULES, IDC_XG_EMAIL,     IDC_XG_PLC1,    IDC_XG_PLC2};
    for (int i = 0; i < 8; ++i)
        k.push_back(Check(boxes[i], sections[i], 2 + 2 * i, 2, 60));
    k.push_back(Button(IDC_XG_ALL, "All", 22, 2, 12));
    k.push_back(Button(IDC_XG_NONE, "None", 22, 16, 12));

    k.push_back(Group(IDC_XG_CLEAR_NOW_GROUP, "Clear section now", 1, 67, 32, 14));
    const int buttons[] = {IDC_XG_CLEAR_SYSTEM, IDC_XG_CLEAR_SETPOINTS, IDC_XG_CLEAR_REMOTES,
                           IDC_XG_CLEAR_LABELS, IDC_XG_CLEAR_SCHEDULES, IDC_XG_CLEAR_EMAIL,
                           IDC_XG_CLEAR_PLC1,   IDC_XG_CLEAR_PLC2};
    const char* captions[] = {"System",    "Setpoints", "Remote", "Labels",
                              "Schedules", "e-mail",    "PLC1",   "PLC2"};
    // The same two-column fill as in the first dialog; the last button, i = 7, lands at row 12,
    // column 83, inside the group that ends at row 14.
    for (int i = 0; i < 8; ++i)
        k.push_back(Button(buttons[i], captions[i], 3 + 3 * (i / 2), 68 + 15 * (i % 2), 14));

    k.push_back(Button(IDOK, "Ok", 25, 67, 14, BS_DEFPUSHBUTTON));
    k.push_back(Button(IDCANCEL, "Cancel", 25, 83, 14));
    return {IDD_XEEPROM_CLEAR_GTW7, "GTW7 factory defaults", std::move(k)};
}

} // namespace

void RegisterFactoryDefaultsTemplates() {
    RegisterDialogTemplates({
        XeepromClearTemplate(),
        XeepromClearGtw7Template(),
    });
}
