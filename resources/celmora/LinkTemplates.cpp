/*
 * Describes four dialogs as plain data and hands each to RegisterDialogTemplate, which makes them
 * known under their IDD_ number. Each control entry gives id, kind, text, style, then row, column,
 * width and height in that order. Nothing here reacts to input; the dialogs' own code finds
 * controls by id, so an id may be reused in another dialog but not twice in one. Entry order
 * matters too, because radio grouping follows it.
 */
#include "resources/celmora/LinkTemplates.h"

#include "platform/ui/DialogTemplate.h"

void RegisterLinkTemplates() {
    // The message area is 10 units high, from row 3 up to the count at row 13, so several lines
    // fit. Message and count start empty, and Retry is the default button, the one Enter presses.
    RegisterDialogTemplate(DialogTemplate{
        IDD_REINTENTAR_COMM,
        "Communication error",
        {
            {IDC_RETRY_QUESTION, ControlKind::Static, "A problem with the communication has ocurred, retry ?",
             0, 1, 1, 44, 2},
            {IDC_RETRY_MESSAGE, ControlKind::Static, "", 0, 3, 1, 44, 10},
            {IDC_RETRY_COUNT, ControlKind::Static, "", 0, 13, 1, 20, 2},
            {IDC_RETRY_PROGRESS, ControlKind::Progress, "", 0, 15, 1, 44, 1},
            {IDC_RETRY, ControlKind::Button, "Retry", BS_DEFPUSHBUTTON, 17, 12, 10, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 17, 24, 10, 2},
        },
    });
    // ES_PASSWORD masks the typed text, and ES_AUTOHSCROLL lets it grow longer than the 20-column
    // field.
    RegisterDialogTemplate(DialogTemplate{
        IDD_PASSWORD,
        "Password entry",
        {
            {IDC_PASSWORD_LABEL, ControlKind::Static, "Input password:", 0, 1, 1, 16, 2},
            {IDC_PASSWORD_TEXT, ControlKind::Edit, "", ES_PASSWORD | ES_AUTOHSCROLL, 1, 18, 20, 2},
            {IDC_PASSWORD_OK, ControlKind::Button, "OK", BS_DEFPUSHBUTTON, 4, 8, 10, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 4, 20, 10, 2},
        },
    });
    // WS_GROUP on the Level 0 radio button opens a group that runs until the next WS_GROUP, on the
    // minutes box. The five power-on choices between them therefore exclude one another. An entry
    // moved into or out of that run changes the group. ES_NUMBER restricts the minutes field to
    // digits.
    RegisterDialogTemplate(DialogTemplate{
        IDD_PASSWORD_TQ8_WRITE,
        "Access keys",
        {
            {IDC_ACCESS_GROUP, ControlKind::GroupBox, "Access level settings", 0, 0, 0, 64, 27},
            {IDC_PASSWORDS_GROUP, ControlKind::GroupBox, "Enter passwords (it is case-sensitive)", 0, 1, 1,
             62, 8},
            {IDC_LEVEL0_LABEL, ControlKind::Static, "Level 0: Full Access Administrator", 0, 2, 2, 44, 2},
            {IDC_LEVEL0_PASSWORD, ControlKind::Edit, "", ES_AUTOHSCROLL, 2, 47, 14, 2},
            {IDC_LEVEL1_LABEL, ControlKind::Static, "Level 1: Operate and force binary and analog outputs", 0,
             4, 2, 44, 2},
            {IDC_LEVEL1_PASSWORD, ControlKind::Edit, "", ES_AUTOHSCROLL, 4, 47, 14, 2},
            {IDC_LEVEL2_LABEL, ControlKind::Static, "Level 2: Modify Parameters, Schedules, and Charts", 0, 6,
             2, 44, 2},
            {IDC_LEVEL2_PASSWORD, ControlKind::Edit, "", ES_AUTOHSCROLL, 6, 47, 14, 2},
            {IDC_POWER_ON_GROUP, ControlKind::GroupBox, "Power-on access level", 0, 9, 1, 62, 12},
            {IDC_POWER_ON_LEVEL_0, ControlKind::RadioButton, "Level 0: Full Access Administrator", WS_GROUP,
             10, 2, 58, 2},
            {IDC_POWER_ON_LEVEL_1, ControlKind::RadioButton,
             "Level 1: Operate and force binary and analog outputs", 0, 12, 2, 58, 2},
            {IDC_POWER_ON_LEVEL_2, ControlKind::RadioButton,
             "Level 2: Modify Parameters, Schedules, and Charts", 0, 14, 2, 58, 2},
            {IDC_POWER_ON_LEVEL_3, ControlKind::RadioButton, "Level 3, Read Only", 0, 16, 2, 58, 2},
            {IDC_POWER_ON_DISABLED, ControlKind::RadioButton,
             "Access control disabled (Equivalent to Level-0)", 0, 18, 2, 58, 2},
            {IDC_MINUTES_LABEL, ControlKind::GroupBox, "Minutes access is open", WS_GROUP, 21, 1, 30, 5},
            {IDC_ACCESS_MINUTES, ControlKind::Edit, "", ES_NUMBER, 22, 3, 8, 2},
            {IDC_SAVE_CHANGES, ControlKind::Button, "Save changes", 0, 28, 34, 14, 2},
            {IDCANCEL, ControlKind::Button, "Exit", 0, 28, 50, 12, 2},
        },
    });
    // Label, edit and OK reuse the ids of IDD_PASSWORD. This form adds a second confirming button,
    // plus a status text and a progress bar below the buttons at rows 7 and 18.
    RegisterDialogTemplate(DialogTemplate{
        IDD_PASSWORD_TQ8_OPEN,
        "Password to change configuration",
        {
            {IDC_PASSWORD_LABEL, ControlKind::Static, "Input acces password:", 0, 1, 1, 20, 2},
            {IDC_PASSWORD_TEXT, ControlKind::Edit, "", ES_PASSWORD | ES_AUTOHSCROLL, 1, 22, 14, 2},
            {IDC_PASSWORD_OK, ControlKind::Button, "Ok", BS_DEFPUSHBUTTON, 4, 1, 10, 2},
            {IDC_OK_AND_CONTINUE, ControlKind::Button, "Ok and continue", 0, 4, 12, 16, 2},
            {IDCANCEL, ControlKind::Button, "Exit", 0, 4, 30, 10, 2},
            {IDC_ACCESS_STATUS, ControlKind::Static, "", 0, 7, 1, 50, 10},
            {IDC_ACCESS_PROGRESS, ControlKind::Progress, "", 0, 18, 1, 50, 1},
        },
    });
}
