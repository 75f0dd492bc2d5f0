/*
 * Turns small tables of button ids and captions into the four navigation panels, and adds two
 * notice dialogs laid out by hand. A panel is described as groups, and one layout routine computes
 * all rows and columns from the number of buttons, so adding a button means adding a table line.
 * The ids in the tables mean something only together with their dialog, because several of them
 * occur in more than one panel, sometimes under a different caption. The results are plain
 * templates that become known to the dialog code through the registration at the end.
 */
#include "resources/celmora/NavigationTemplates.h"

#include <algorithm>
#include <array>

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"

namespace {

using K = ControlKind;

// Holds a pointer, not a copy of the text. The tables pass string literals, which live as long as
// the program.
struct ButtonText {
    int id;
    const char* text; // UTF-8
};

// A group box of buttons, stacked in one of the panel's columns.
struct Group {
    int id;
    const char* title;
    // Counts from 0 and must be 0 or 1: it indexes the two-element row array in Panel without a
    // check.
    int column;
    std::vector<ButtonText> buttons;
};

// Distance from one column to the next. A group is two units narrower (70), and a button two
// narrower again (68), so a longer caption means widening this value.
constexpr int kColumnWidth = 72; // room for the longest caption of the six languages

// Stacks the groups of each column from the top down in table order. The columns grow
// independently, so the order of two groups matters for their place only when they share a column.
DialogTemplate Panel(int id, const char* title, const std::vector<Group>& groups) {
    DialogTemplate t{id, title, {}};
    // Next free row of each column. Both start at 1, so a column without groups does not affect
    // the place of the Exit button.
    std::array<int, 2> nextRow{1, 1};
    for (const Group& g : groups) {
        const int col = 1 + kColumnWidth * g.column;
        // A reference, so that the step at the end of the loop moves this column on and leaves the
        // other alone.
        int& row = nextRow[static_cast<std::size_t>(g.column)];
        // Two rows per button, two above the first and one below the last. Two buttons in a group
        // at row 1 give height 7, with the buttons at rows 3 and 5.
        const int height = 2 * static_cast<int>(g.buttons.size()) + 3;
        t.controls.push_back({g.id, K::GroupBox, W(g.title), 0, row, col, kColumnWidth - 2, height});
        for (std::size_t i = 0; i < g.buttons.size(); ++i)
            t.controls.push_back({g.buttons[i].id, K::Button, W(g.buttons[i].text), 0,
                                  row + 2 + 2 * static_cast<int>(i), col + 1, kColumnWidth - 4, 2});
        // Leaves one empty row between groups: the group of height 7 at row 1 puts the next one at
        // row 9.
        row += height + 1;
    }
    // Exit goes below the longer column. In Setup the left column ends with next row 17 and the
    // right one with 15, so Exit is placed at row 17.
    const int bottom = *std::max_element(nextRow.begin(), nextRow.end());
    t.controls.push_back({IDCANCEL, K::Button, "Exit", 0, bottom, 1, 14, 2});
    return t;
}

DialogTemplate Schedules() {
    return Panel(IDD_NAV_SCHEDULES, "Schedules",
                 {{IDC_NAV_GROUP1,
                   "Schedule programming",
                   0,
                   {{1243, "Lighting schedules, from 1 to 200"}, {1244, "General schedules, from 201 to 400"}}}});
}

// The group ids do not follow the layout: IDC_NAV_GROUP3 stands under IDC_NAV_GROUP1 on the left,
// and IDC_NAV_GROUP2 fills the right column.
DialogTemplate Setup() {
    return Panel(IDD_NAV_SETUP, "Parameter setup",
                 {{IDC_NAV_GROUP1,
                   "Parameters in non volatile memory EEPROM",
                   0,
                   {{1022, "EEPROM bytes ADB-1..100    (8 bits)"},
                    {1023, "EEPROM words ADI-1..100    (16 bits)"},
                    {1024, "EEPROM floats  ADF-1..100    (32 bits)"}}},
                  {IDC_NAV_GROUP3, "Maximum and minimum limits", 0, {{1025, "Limit set for data writes"}}},
                  {IDC_NAV_GROUP2,
                   "Parameters in volatile memory (RAM battery backed up)",
                   1,
                   {{1324, "Modify RES_BIT-1..255   (1 bit)"},
                    {1325, "Modify RES_FLT-1..40    (32 bits)"},
                    {1289, "RES_BITS-1..255"},
                    {1290, "RES_FLOATS-1..40"},
                    {1027, "RAM Timers TMR-1..16"}}}});
}

// Id 1025 is also used in Setup and 1386 in View, there with other captions. A handler must
// therefore know which panel sent the command.
DialogTemplate Configuration() {
    return Panel(IDD_NAV_CONFIGURATION, "General system configuration",
                 {{IDC_NAV_GROUP1,
                   "System and communication port set up",
                   0,
                   {{1425, "General system, COM1, COM2, COM3"},
                    {1350, "Remote points, RMT-1..50 in COM1/2"},
                    {1352, "Expanded remote points, RMT-51..255 RF-51..255"},
                    {1351, "Remote points dual core in COM2 and/or COM3"},
                    {2254, "Modbus COM1"},
                    {1353, "Remote points 1..2000 of GTW7 server"},
                    {2255, "IP remote pts."},
                    {1326, "View status wireless links"}}},
                  {IDC_NAV_GROUP2,
                   "Memory configuration EEPROM and RAM",
                   0,
                   {{1025, "Manually read and write EEPROM memory"},
                    {1386, "Initialize EEPROM memory to factory values"},
                    {1387, "Initialize RAM memory on power failure"}}},
                  {IDC_NAV_GROUP3,
                   "Clock and calendar",
                   1,
                   {{1008, "Set up real time clock"},
                    {1403, "Set up daylight saving time"},
                    {1381, "Set up holiday days 1..25"}}},
                  {IDC_NAV_GROUP4,
                   "Labels, alarms and messages",
                   1,
                   {{1400, "Label names 1..200"},
                    {1388, "Label names LCD remote points 1..50"},
                    {1577, "Alarm set up for LCD"},
                    {1579, "LCD user customized screen"},
                    {1578, "SMS text messages set up"},
                    {1158, "IP parameters and e-mail messages set up"}}},
                  {IDC_NAV_GROUP5,
                   "System security, storage, event log and reset",
                   1,
                   {{1157, "Modify access passwords"},
                    {1155, "Save and restore program to and from disk"},
                    {1415, "View historic event log"},
                    {1156, "Software reset controller"},
                    {1159, "BACnet units for analog inputs and analog outputs"}}}});
}

// Several ids of the remote points group, such as 1350 and 1425, are those of the configuration
// panel.
DialogTemplate View() {
    return Panel(IDD_NAV_VIEW, "See input / output state",
                 {{IDC_NAV_GROUP1,
                   "Analogs",
                   0,
                   {{1000, "View analog input / output state"}, {1434, "Calibrate analog inputs"}}},
                  {IDC_NAV_GROUP2,
                   "Binary (digital)",
                   0,
                   {{1007, "View state binary input / output"},
                    {1279, "Operate relays and lighting groups"},
                    {1385, "Priority level binary outputs and lighting groups"},
                    {1386, "BACnet priority"}}},
                  {IDC_NAV_GROUP4,
                   "TQ object database",
                   0,
                   {{1327, "TQ database API"}, {1028, "TQ Dynamic Data eXchange Query"}}},
                  {IDC_NAV_GROUP3,
                   "Remote points, wireless links, timers",
                   1,
                   {{1425, "General system, COM1, COM2, COM3"},
                    {1350, "View remote points 1..50 in COM1/2"},
                    {1352, "View expanded remote points XP, RMT-51..255 & RF-51..255"},
                    {1351, "View remote points dual core via COM2 or COM3"},
                    {2254, "Modbus COM1"},
                    {1353, "Remote points GTW7/GTWQP+"},
                    {2255, "IP remote pts."},
                    {1326, "View wireless links state"},
                    {1027, "View timers state"}}}});
}

// A notice: the program's icon three times, and the text on its only button.
DialogTemplate Notice(int id, const char* title) {
    // The icons are 29 columns apart and the last ends at 59 + 5 = 64, in line with the button's
    // right edge at 1 + 63. BS_DEFPUSHBUTTON lets Enter press the button.
    return {id,
            title,
            {
                {IDC_NOTICE_ICON1, K::Picture, "", 0, 1, 1, 5, 3},
                {IDC_NOTICE_ICON2, K::Picture, "", 0, 1, 30, 5, 3},
                {IDC_NOTICE_ICON3, K::Picture, "", 0, 1, 59, 5, 3},
                {IDOK, K::Button, "OK", BS_DEFPUSHBUTTON, 5, 1, 63, 3},
            }};
}

} // namespace

// A panel or notice that is not in this list is never registered from here, even if its function
// exists.
void RegisterNavigationTemplates() {
    RegisterDialogTemplates({Schedules(), Setup(), Configuration(), View(),
                             Notice(IDD_EMULATOR_SUPPORT, "Celmora: emulator"),
                             Notice(IDD_GTW7_SUPPORT, "Celmora: GTW7 stand alone")});
}
