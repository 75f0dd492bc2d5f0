#pragma once
// Dialog templates of the schedule tools: the lighting schedules, the general
// schedules and the holidays; and the pictograms of the schedules' action
// illustration.

enum : int {
    // --- shared by both schedule dialogs ---
    IDC_SCH_READ = 1184,
    IDC_SCH_SAVE_CHANGES = 1245,
    IDC_SCH_ACTION = 1250,
    IDC_SCH_START_HOUR = 1251,
    IDC_SCH_START_MINUTE = 1252,
    IDC_SCH_END_HOUR = 1256,
    IDC_SCH_END_MINUTE = 1257,
    IDC_SCH_DAY = 1258,
    IDC_SCH_MONTH = 1259,
    IDC_SCH_PERIOD_TYPE = 1278,
    IDC_SCH_ENABLED = 1273,
    IDC_SCH_STATUS = 1272,
    IDC_SCH_DESTINATION = 1288, // lighting: the destination number; general: hidden
    IDC_SCH_NAME = 1726,
    IDC_SCH_COPY = 1558,
    IDC_SCH_PASTE = 1559,
    IDC_SCH_ALLOW_DISABLE = 1575,
    IDC_SCH_SAVE_TO_DISK = 1242,
    IDC_SCH_RESTORE_FROM_DISK = 1243,
    IDC_SCH_DOCUMENT = 1719,
    IDC_SCH_DOC_DISABLED = 1720,
    IDC_SCH_VIEW_MENU = 2620,
    IDC_SCH_CLOCK = 2621,
    IDC_SCH_ADJ_MENU = 2622,
    IDC_SCH_SUNDAY = 1300, // 1300..1306 Sunday..Saturday, 1307 holiday
    IDC_SCH_HOLIDAY = 1307,
    IDC_SCH_NUMBER = 1249, // lighting: number in the group; general: the schedule number
    // captions
    IDC_SCH_NAME_CAPTION = 1308,
    IDC_SCH_CONFIG_GROUP = 1309,
    IDC_SCH_TYPE_CAPTION = 1310,
    IDC_SCH_START_CAPTION = 1311,
    IDC_SCH_END_CAPTION = 1312,
    IDC_SCH_DATE_CAPTION = 1313,
    IDC_SCH_DAY_CAPTION = 1314,
    IDC_SCH_WEEKDAY_CAPTION = 1315,
    IDC_SCH_PERIOD_CAPTION = 1316,
    IDC_SCH_NUMBER_GROUP = 1317,

    // --- CHorarios ---
    IDD_HORARIOS = 162,
    IDC_SCH_GROUP = 1248,
    IDC_SCH_GROUP_PREV = 1267,
    IDC_SCH_GROUP_NEXT = 1268,
    IDC_SCH_NUMBER_PREV = 1269,
    IDC_SCH_NUMBER_NEXT = 1270,
    IDC_SCH_RES_BIT = 1499, // radio group: RES_BIT, BO
    IDC_SCH_BO = 1500,
    IDC_SCH_DISABLE_GROUP = 1199,
    IDC_SCH_DISABLE_GROUPS = 1200,
    IDC_SCH_LIGHTING_PICTURE = 1715,
    IDC_SCH_DESTINATION_GROUP = 1318,
    IDC_SCH_GROUP_CAPTION = 1320,
    IDC_SCH_NUMBER_CAPTION = 1321,

    // --- CHorariosGenerales ---
    IDD_HORARIOS_GENERALES = 186,
    IDC_SCH_PREV = 1197,
    IDC_SCH_NEXT = 1198,
    IDC_SCH_OBJECT_TYPE = 1347,
    IDC_SCH_POINT_NUMBER = 1327,
    IDC_SCH_VALUE = 1437,
    IDC_SCH_DISABLE_ALL = 1438,
    IDC_SCH_GENERAL_PICTURE = 1716,
    IDC_SCH_VALUE_GROUP = 1319,
    IDC_SCH_OBJECT_TYPE_CAPTION = 1322,
    IDC_SCH_VALUE_CAPTION = 1323,

    // --- CFestivos ---
    IDD_FESTIVOS = 175,
    IDC_HOL_DAY = 1378,
    IDC_HOL_NUMBER = 1379,
    IDC_HOL_MONTH = 1733,
    IDC_HOL_READ = 1019,
    IDC_HOL_SAVE = 1224,
    IDC_HOL_ERASE = 1203,
    IDC_HOL_PREV = 1197,
    IDC_HOL_NEXT = 1198,
    IDC_HOL_DOCUMENT = 1719,
    IDC_HOL_SAVE_TO_DISK = 1397,
    IDC_HOL_RESTORE_FROM_DISK = 1396,
    IDC_HOL_STATUS = 1287,
    IDC_HOL_NUMBER_CAPTION = 1380,
    IDC_HOL_DAY_CAPTION = 1382,
    IDC_HOL_MONTH_CAPTION = 1383,

    // --- pictograms of the action illustration ---
    IDB_SCH_ON_AFTER_OFF = 291,
    IDB_SCH_OFF_AFTER_ON = 292,
    IDB_SCH_ON_START_OFF_END = 293,
    IDB_SCH_ON_INSIDE = 294,
    IDB_SCH_BLINK_OFF = 295,
    IDB_SCH_ADJUST_VALUE = 296,
    IDB_SCH_OFF_INSIDE = 312,
    IDB_SCH_OFF_START_ON_END = 313,
};

// The fixed texts of the lists, the same in every language.
extern const char* const kScheduleActionItems[5]; // the lighting list holds the first four
extern const char* const kScheduleMonthItems[13];
extern const char* const kSchedulePeriodItems[2];
extern const char* const kScheduleTypeItems[10];
extern const char* const kHolidayMonthItems[13];

void RegisterScheduleTemplates();
void RegisterSchedulePictures();
