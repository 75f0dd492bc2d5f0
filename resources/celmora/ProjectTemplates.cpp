/*
 * Builds the layouts of the save and restore dialog and of the question about the current project,
 * and registers both. The first is a form with two columns of section boxes, with options, project
 * buttons and commands below; the second offers three ways to go on. Both show the project path in
 * a read-only edit with the same control id, 1641, so the path is changed through the buttons and
 * not by typing.
 */
#include "resources/celmora/ProjectTemplates.h"

#include "platform/ui/DialogTemplate.h"

namespace {

using K = ControlKind;

// The default width of 44 fits both columns: from 1 a box ends at 45, from 48 at 92, inside the
// frame of 94.
ControlTemplate Box(int id, const char* text, int row, int col, int width = 44) {
    return {id, K::CheckBox, text, 0, row, col, width, 2};
}

ControlTemplate Push(int id, const char* text, int row, int col, int width, unsigned style = 0) {
    return {id, K::Button, text, style, row, col, width, 2};
}

// Two columns of section boxes in a group, the options and the project below,
// the buttons at the bottom.
DialogTemplate PCsave() {
    // The 96 and 46 leave one unit of margin: the rightmost controls end at column 95 and the last
    // button row, 43 + 2, at 45. A control placed further out needs larger numbers here.
    DialogTemplate t{IDD_PCSAVE, "Save and restore program and configuration data to and from disk", {}, 96, 46};
    // A reference, so that the controls pushed below land in the template that is returned.
    auto& c = t.controls;
    c.push_back({IDC_PCSAVE_GROUP, K::GroupBox, "Select what is to be saved or restored", 0, 0, 0, 94, 31});
    // The plain numbers are the ids by which the section table knows the boxes, so a number
    // changed here has to change there too. They don't follow the order of the rows, so don't
    // renumber them in sequence.
    c.push_back(Box(1445, "EEPROM byte   (8 bit)    ADB-1..100", 2, 1));
    c.push_back(Box(1446, "EEPROM word  (16 bit)  ADI-1..100", 4, 1));
    c.push_back(Box(1447, "EEPROM float  (32 bit)   ADF-1..100", 6, 1));
    c.push_back(Box(1356, "Label tags LABEL-1.200", 8, 1));
    c.push_back(Box(1357, "Holiday configuration HOLIDAY-1..25", 10, 1));
    c.push_back(Box(1354, "Graphics configuration GRAPH-1..16", 12, 1));
    c.push_back(Box(1185, "General schedules SCH-201..400", 14, 1));
    c.push_back(Box(1184, "Lighting schedules SCH-1..200", 16, 1));
    // The three PLC boxes share one row: 1 + 28, 30 + 7 and 38 + 7 end at column 45, like a single
    // box of full width.
    c.push_back(Box(1183, "PLC program LOGIC-1..400", 18, 1, 28));
    c.push_back(Box(1186, "PLC2", 18, 30, 7));
    c.push_back(Box(1187, "PLC3", 18, 38, 7));
    c.push_back(Box(1358, "General system configuration, COM1 y COM2", 20, 1));
    c.push_back(Box(1359, "Analog input calibration and configuration CAL_AI-1..40", 22, 1));
    c.push_back(Box(1326, "Wireless configuration WLS-1..10", 24, 1));
    c.push_back(Box(1327, "LCD remote point labels LCD_LABEL-1..50", 26, 1));
    c.push_back(Box(1577, "Alarm configuration ALM-1..8", 28, 1));
    c.push_back(Box(1025, "Limits, minimum and maximum", 2, 48));
    c.push_back(Box(1026, "User personalized LCD screen", 4, 48));
    c.push_back(Box(1355, "Remote points RMT-1..50 (Optomux)", 6, 48));
    c.push_back(Box(1578, "Remote points RMT-1..50 (Modbus)", 8, 48));
    c.push_back(Box(2954, "Remote points Dual Core (Optomux)", 10, 48));
    c.push_back(Box(2955, "Remote points NVRAM (Optomux)", 12, 48));
    c.push_back(Box(2956, "Remote points NVRAM or Dual Core (Modbus)", 14, 48));
    c.push_back(Box(2957, "Remote points GTW7 COM1 (Optomux, Modbus, BACnet/MSTP )", 16, 48));
    c.push_back(Box(2958, "Remote points GTW7 COM2 Optomux, Modbus)", 18, 48));
    c.push_back(Box(2959, "Remote points GTW7 IP client (BACnet/IP, Modbus/TCP)", 20, 48));
    c.push_back(Push(IDC_PCSAVE_EXISTING, "Existing", 26, 48, 14));
    c.push_back(Push(IDC_PCSAVE_ALL, "All", 26, 63, 14));
    c.push_back(Push(IDC_PCSAVE_NONE, "None", 26, 78, 14));
    c.push_back(Box(IDC_PCSAVE_STOP_AT_END, "Stop on first valid END instruction", 32, 1));
    c.push_back(Box(IDC_PCSAVE_DOCUMENTATION, "Create documentation of selected items on save", 32, 48));
    c.push_back(Box(IDC_PCSAVE_OPEN_DOCUMENTS, "Open created documents", 34, 48));
    // ES_AUTOHSCROLL lets a path longer than the field be scrolled.
    c.push_back({IDC_PCSAVE_PROJECT_PATH, K::Edit, "", ES_AUTOHSCROLL | ES_READONLY, 36, 1, 94, 2});
    c.push_back(Push(IDC_PCSAVE_CREATE_PROJECT, "Create new project", 38, 1, 30));
    c.push_back(Push(IDC_PCSAVE_SELECT_PROJECT, "Select an existing project", 38, 32, 30));
    c.push_back(Push(IDC_PCSAVE_HEX_DUMP, "Generate debug HEX file from EEPROM", 38, 63, 32));
    c.push_back({IDC_PCSAVE_PROGRESS, K::Progress, "", 0, 41, 1, 60, 1});
    c.push_back({IDC_PCSAVE_STATUS, K::Static, " ", 0, 41, 63, 32, 2});
    c.push_back(Push(IDC_PCSAVE_SAVE_TO_DISK, "Save to disk", 43, 1, 30));
    c.push_back(Push(IDC_PCSAVE_RESTORE_FROM_DISK, "Restore from disk", 43, 32, 30));
    // Exit is the default button, so a stray Enter leaves the dialog and doesn't start a save or a
    // restore.
    c.push_back(Push(IDCANCEL, "Exit", 43, 80, 15, BS_DEFPUSHBUTTON));
    return t;
}

DialogTemplate AskProject() {
    // "Use current project" carries IDCANCEL and is the default button, so Enter and Escape both
    // give that answer. A caller has to read IDCANCEL as keeping the current project, not as
    // giving up; no button here stands for giving up.
    return {IDD_ASK_PROJECT,
            "Confirm to overwrite files in current project",
            {
                {IDC_ASK_PROJECT_TEXT, K::Static, "", 0, 1, 1, 70, 4},
                {IDC_ASK_PROJECT_PATH, K::Edit, "", ES_AUTOHSCROLL | ES_READONLY, 6, 1, 70, 2},
                {IDCANCEL, K::Button, "Use current project", BS_DEFPUSHBUTTON, 9, 1, 22, 2},
                {IDC_ASK_PROJECT_SELECT, K::Button, "Select an existing project", 0, 9, 25, 22, 2},
                {IDC_ASK_PROJECT_CREATE, K::Button, "Create a new project", 0, 9, 49, 22, 2},
            }};
}

} // namespace

// Has to run before either dialog is opened, since they are found through their registered
// templates.
void RegisterProjectTemplates() {
    RegisterDialogTemplates({PCsave(), AskProject()});
}
