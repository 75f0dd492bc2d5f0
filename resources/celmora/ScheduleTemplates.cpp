/*
 * Lays out the three schedule dialogs as lists of controls placed by row, column and width, and
 * holds the fixed texts of their lists. The lighting and general dialogs are built from the same
 * two blocks, the schedule's fields and the right-hand buttons, so a change to either block shows
 * in both. Each dialog then adds its own way of choosing a schedule and its own target fields. The
 * holiday dialog is laid out on its own. The combo boxes are only placed here; their texts are not
 * attached to the templates. Registration hands over all three templates at once.
 */
#include "resources/celmora/ScheduleTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

using namespace template_controls;


// The index is the month number, with 0 for an unused holiday. Accented letters are single bytes
// of the Western Windows code page, not UTF-8. December uses the octal \351 because a hex escape
// would also swallow the following "c", which is a hex digit.
const char* const kHolidayMonthItems[13] = {"--   Inactivo, Inactive, Inactif",
                                  "01  Enero, January, Janvier",
                                  "02   Febrero, February, F\xE9vrier",
                                  "03   Marzo, March, Mars",
                                  "04   Abril, April, Avril",
                                  "05   Mayo, May, Mai",
                                  "06   Junio, June, Juin",
                                  "07   Julio, July, Juillet",
                                  "08   Agosto, August, Ao\xFBt",
                                  "09   Septiembre, September, Septembre",
                                  "10   Octubre, October, Octobre",
                                  "11   Noviembre, November, Novembre",
                                  "12   Diciembre, December, D\351cembre"};
const char* const kScheduleActionItems[5] = {"Turn OFF", "Turn ON", "Turn OFF + Blink", "ON period", "Adjust value"};
// Index 0 stands for a weekly schedule and 1..12 for the month of a specific date, so index 3 is
// "(03) March". Reordering would break this match.
const char* const kScheduleMonthItems[13] = {"Weekly",         "(01) January",  "(02) February", "(03) March",   "(04) April",
                               "(05) May",       "(06) June",     "(07) July",     "(08) August",  "(09) September",
                               "(10) October",   "(11) November", "(12) December"};
const char* const kSchedulePeriodItems[2] = {"ON at start + OFF at end", "ON inside of period"};
// The three entries marked invalid hold their places so that the later ones keep their index:
// "Command BO-1..60" is 4 and "Command RES_FLT-1..40" is 9. Removing them would shift every
// command type.
const char* const kScheduleTypeItems[10] = {"NULL",
                                    "(invalid) **AI**",
                                    "(invalid) **BI**",
                                    "(invalid) **AO**",
                                    "Command BO-1..60",
                                    "Command ADF-1..100",
                                    "Command ADI-1..100",
                                    "Command ADB-1..100",
                                    "Command RES_BIT-1..255",
                                    "Command RES_FLT-1..40"};
namespace {

// The illustration's longest lines (a note, an inverted period, the set value)
// run to about 390 logical units of its Arial 12: the frame holds them whole,
// with a margin for wider fonts.
constexpr int kPictureWidth = 56;
// 121: the picture starts at column 64, and one empty column separates it from the buttons.
constexpr int kButtonColumn = 64 + kPictureWidth + 1;

// Must stay in the order of the check box ids, because the loop below pairs name d with
// IDC_SCH_SUNDAY + d.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                 "Holiday"};


// The schedule's own fields, the same in both dialogs, from `top`.
void RecordControls(Controls& c, int top) {
    // With top at 6, as both dialogs pass it, the frame covers 27 rows and ends at row 33, where
    // each dialog places its next frame. Making this block taller means moving those frames too.
    c.push_back(Group(IDC_SCH_CONFIG_GROUP, "Schedules configuration", top, 1, 62, 27));
    c.push_back(Check(IDC_SCH_ENABLED, "Enabled", top + 1, 3, 14));
    c.push_back(Static(IDC_SCH_TYPE_CAPTION, "Schedule type", top + 1, 19, 14));
    c.push_back(Combo(IDC_SCH_ACTION, top + 1, 34, 26));
    c.push_back(Static(IDC_SCH_START_CAPTION, "Start time   (0:00 .. 23:59)", top + 4, 3, 28));
    // ES_NUMBER limits typing to digits but does not check the range in the caption, so 99 can
    // still be entered as an hour. The same holds for the minutes and the month day.
    c.push_back(Edit(IDC_SCH_START_HOUR, top + 4, 32, 6, ES_NUMBER));
    c.push_back(Edit(IDC_SCH_START_MINUTE, top + 4, 39, 6, ES_NUMBER));
    c.push_back(Static(IDC_SCH_END_CAPTION, "End time   (0:00 ..  23:59)", top + 7, 3, 28));
    c.push_back(Edit(IDC_SCH_END_HOUR, top + 7, 32, 6, ES_NUMBER));
    c.push_back(Edit(IDC_SCH_END_MINUTE, top + 7, 39, 6, ES_NUMBER));
    c.push_back(Static(IDC_SCH_PERIOD_CAPTION, "Period type", top + 10, 3, 14));
    c.push_back(Combo(IDC_SCH_PERIOD_TYPE, top + 10, 18, 30));
    c.push_back(Static(IDC_SCH_DATE_CAPTION, "Specific date or weekly", top + 13, 3, 27));
    c.push_back(Combo(IDC_SCH_MONTH, top + 13, 31, 20));
    c.push_back(Static(IDC_SCH_DAY_CAPTION, "Month day", top + 16, 3, 14));
    c.push_back(Edit(IDC_SCH_DAY, top + 16, 18, 6, ES_NUMBER));
    c.push_back(Static(IDC_SCH_WEEKDAY_CAPTION, "Week day", top + 19, 3, 14));
    // Two rows of four boxes, 11 columns apart and 3 rows down. Friday, d = 5, gets id 1305, row
    // top + 22 and column 29; the holiday box, d = 7, ends the second row.
    for (int d = 0; d < 8; ++d)
        c.push_back(Check(IDC_SCH_SUNDAY + d, kDayNames[d], top + 19 + (d / 4) * 3, 18 + (d % 4) * 11, 11));
    c.push_back(Static(IDC_SCH_NAME_CAPTION, "Name (optional):", top + 25, 3, 19));
    c.push_back(Edit(IDC_SCH_NAME, top + 25, 23, 38));
}

// The buttons both dialogs have on the right, from `col`.
void CommonButtons(Controls& c, int col) {
    // Rows 25 to 33 of this column are left free for the disabling buttons that each dialog adds
    // itself.
    c.push_back(Button(IDC_SCH_READ, "Read", 1, col, 20));
    c.push_back(Button(IDC_SCH_SAVE_CHANGES, "Save changes", 4, col, 20));
    c.push_back(Button(IDC_SCH_COPY, "Copy", 7, col, 9));
    // Starts greyed and takes no clicks until the dialog's code enables it.
    c.push_back(Button(IDC_SCH_PASTE, "Paste", 7, col + 11, 9, WS_DISABLED));
    c.push_back(Button(IDC_SCH_SAVE_TO_DISK, "Save to disk", 10, col, 20));
    c.push_back(Button(IDC_SCH_RESTORE_FROM_DISK, "Restore from disk", 13, col, 20));
    c.push_back(Button(IDC_SCH_DOCUMENT, "Document", 16, col, 20));
    c.push_back(Check(IDC_SCH_DOC_DISABLED, "Docum. disabled", 19, col, 20));
    c.push_back(Check(IDC_SCH_ALLOW_DISABLE, "Allow disable all", 22, col, 20));
    c.push_back(Button(IDC_SCH_VIEW_MENU, "View menu", 34, col, 9));
    c.push_back(Button(IDC_SCH_ADJ_MENU, "Adj. menu", 34, col + 11, 9));
    c.push_back(Button(IDC_SCH_CLOCK, "Clock", 37, col, 9));
    // Windows also sends IDCANCEL for the Esc key, so Esc and this button take the same path.
    c.push_back(Button(IDCANCEL, "Exit", 37, col + 11, 9));
}

// A schedule is chosen by its lighting group and its number within the group, so there are two
// sets of arrows. With 20 groups for SCH-1..200, each group has ten schedules.
DialogTemplate LightingTemplate() {
    Controls c;
    c.push_back(Group(IDC_SCH_NUMBER_GROUP, "Schedule #", 1, 1, 62, 5));
    c.push_back(Static(IDC_SCH_GROUP_CAPTION, "Lighting group", 2, 3, 14));
    c.push_back(Button(IDC_SCH_GROUP_PREV, "<<", 2, 18, 5));
    c.push_back(Edit(IDC_SCH_GROUP, 2, 24, 5, ES_NUMBER));
    c.push_back(Button(IDC_SCH_GROUP_NEXT, ">>", 2, 30, 5));
    c.push_back(Static(IDC_SCH_NUMBER_CAPTION, "Schedule #", 2, 37, 10));
    c.push_back(Button(IDC_SCH_NUMBER_PREV, "<<", 2, 47, 4));
    c.push_back(Edit(IDC_SCH_NUMBER, 2, 52, 4, ES_NUMBER));
    c.push_back(Button(IDC_SCH_NUMBER_NEXT, ">>", 2, 57, 4));
    c.push_back(Static(IDC_SCH_STATUS, "", 4, 3, 58));
    RecordControls(c, 6);
    c.push_back(Group(IDC_SCH_DESTINATION_GROUP, "Destination of schedule", 33, 1, 62, 7));
    c.push_back(Radio(IDC_SCH_RES_BIT, "RES_BIT-1..20   for simple control.", 34, 3, 44, true));
    c.push_back(Radio(IDC_SCH_BO, "BO-41..60       for priority based control.", 36, 3, 44));
    // Read-only, so the number is shown but cannot be typed here. Row 35 puts it between the two
    // radio buttons, on rows 34 and 36.
    c.push_back(Edit(IDC_SCH_DESTINATION, 35, 50, 8, ES_READONLY));
    c.push_back(Picture(IDC_SCH_LIGHTING_PICTURE, 1, 64, kPictureWidth, 32));
    CommonButtons(c, kButtonColumn);
    // Both group-disabling buttons start greyed, so a click right after opening has no effect
    // until code enables them.
    c.push_back(Button(IDC_SCH_DISABLE_GROUP, "Disable current group", 25, kButtonColumn, 20, WS_DISABLED));
    c.push_back(Button(IDC_SCH_DISABLE_GROUPS, "Disable all 20 groups", 28, kButtonColumn, 20, WS_DISABLED));
    // c is a named variable inside a braced initializer, so without std::move the list of controls
    // would be copied.
    return {IDD_HORARIOS, "Lighting schedules SCH-1..200", std::move(c)};
}

// Here one running number selects the schedule, so a single pair of arrows is enough.
// IDC_SCH_NUMBER is that number, while in the lighting dialog the same id is the number within a
// group.
DialogTemplate GeneralTemplate() {
    Controls c;
    c.push_back(Group(IDC_SCH_NUMBER_GROUP, "Schedule #", 1, 1, 62, 5));
    c.push_back(Button(IDC_SCH_PREV, "<<", 2, 3, 5));
    c.push_back(Edit(IDC_SCH_NUMBER, 2, 9, 7, ES_NUMBER));
    c.push_back(Button(IDC_SCH_NEXT, ">>", 2, 17, 5));
    c.push_back(Static(IDC_SCH_STATUS, "", 2, 24, 37));
    // Hidden, but it keeps this id present in both schedule dialogs, so code that looks the
    // control up by id finds it in either one.
    c.push_back(Edit(IDC_SCH_DESTINATION, 4, 3, 6, ES_NUMBER | TS_HIDDEN));
    RecordControls(c, 6);
    c.push_back(Group(IDC_SCH_VALUE_GROUP, "Command a value", 33, 1, 62, 7));
    c.push_back(Static(IDC_SCH_OBJECT_TYPE_CAPTION, "Type", 34, 3, 8));
    c.push_back(Combo(IDC_SCH_OBJECT_TYPE, 34, 12, 30));
    // Id 0 gives this text no id of its own, so it cannot be looked up and changed the way the
    // other captions can.
    c.push_back(Static(0, "Nr.", 34, 44, 5));
    c.push_back(Edit(IDC_SCH_POINT_NUMBER, 34, 50, 8, ES_NUMBER));
    c.push_back(Static(IDC_SCH_VALUE_CAPTION, "Value", 37, 3, 8));
    // Has no ES_NUMBER, unlike the point number above, so a sign or a decimal point can be typed.
    c.push_back(Edit(IDC_SCH_VALUE, 37, 12, 16));
    c.push_back(Picture(IDC_SCH_GENERAL_PICTURE, 1, 64, kPictureWidth, 32));
    CommonButtons(c, kButtonColumn);
    c.push_back(Button(IDC_SCH_DISABLE_ALL, "Disable all", 25, kButtonColumn, 20, WS_DISABLED));
    return {IDD_HORARIOS_GENERALES, "General schedules SCH-201..400", std::move(c)};
}

// Some ids here repeat those of the schedule dialogs, such as 1197 and 1198 for the arrows. That
// works because an id needs to be unique only within its own dialog. The disk buttons, however,
// have other ids than in the schedule dialogs.
DialogTemplate HolidaysTemplate() {
    Controls c;
    c.push_back(Static(IDC_HOL_NUMBER_CAPTION, "Holiday", 1, 1, 12));
    c.push_back(Button(IDC_HOL_PREV, "<<", 1, 14, 5));
    c.push_back(Edit(IDC_HOL_NUMBER, 1, 20, 6, ES_NUMBER));
    c.push_back(Button(IDC_HOL_NEXT, ">>", 1, 27, 5));
    c.push_back(Static(IDC_HOL_DAY_CAPTION, "Day", 4, 1, 12));
    c.push_back(Edit(IDC_HOL_DAY, 4, 14, 6, ES_NUMBER));
    c.push_back(Static(IDC_HOL_MONTH_CAPTION, "Month", 7, 1, 12));
    c.push_back(Combo(IDC_HOL_MONTH, 7, 14, 34));
    c.push_back(Button(IDC_HOL_READ, "Read", 10, 1, 15));
    c.push_back(Button(IDC_HOL_SAVE, "Save", 10, 17, 15));
    c.push_back(Button(IDC_HOL_ERASE, "Erase", 10, 33, 15));
    c.push_back(Button(IDC_HOL_SAVE_TO_DISK, "Save to disk", 13, 1, 15));
    c.push_back(Button(IDC_HOL_RESTORE_FROM_DISK, "Restore from disk", 13, 17, 15));
    c.push_back(Button(IDC_HOL_DOCUMENT, "Document", 13, 33, 15));
    c.push_back(Static(IDC_HOL_STATUS, "", 16, 1, 32));
    c.push_back(Button(IDCANCEL, "Cancel", 16, 33, 15));
    return {IDD_FESTIVOS, "Holiday setup 1..25", std::move(c)};
}

} // namespace

void RegisterScheduleTemplates() {
    RegisterDialogTemplates({LightingTemplate(), GeneralTemplate(), HolidaysTemplate()});
}
