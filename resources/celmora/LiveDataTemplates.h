#pragma once
// Dialog templates of the live data views and data editors: the data registers,
// the RES_BIT and RES_FLT adjusters and viewers, limits, alarms, the event log,
// the analog and binary inputs and outputs, control bytes and timers; their
// control ids and the item lists of their combo boxes.

#include <string>
#include <vector>

enum : int {
    // Controls several of these dialogs share.
    IDC_VIEW_READ = 1019,
    IDC_VIEW_SAVE_CHANGES = 1064,
    IDC_VIEW_SAVE_TO_DISK = 1242,
    IDC_VIEW_RESTORE_FROM_DISK = 1243,
    IDC_VIEW_PREVIOUS = 1179,
    IDC_VIEW_NEXT = 1180,
    IDC_VIEW_PROGRESS = 1099,
    IDC_VIEW_GATEWAY = 2501, // "Access Gtw7 database"

    // CDatoByte, CDatoWord, CDatoFloat
    IDD_DATO_BYTE = 134,
    IDD_DATO_WORD = 135,
    IDD_DATO_FLOAT = 136,
    IDC_BYTE_VALUE_FIRST = 1065, // 20 value edits from here, one template each
    IDC_WORD_VALUE_FIRST = 1066,
    IDC_FLOAT_VALUE_FIRST = 1067,

    // CAjustarResBit, CAjustarResFlt
    IDD_AJUSTAR_RES_BIT = 167,
    IDD_AJUSTAR_RES_FLT = 168,
    IDC_REG_NUMBER = 1327,
    IDC_REG_DOWN = 1197,
    IDC_REG_UP = 1198,
    IDC_REG_VALUE = 1329,
    IDC_REG_VALUE_LABEL = 2198,
    IDC_REG_VALUE_0 = 1481,
    IDC_REG_VALUE_1 = 1482,
    IDC_REG_GREEN_LABEL = 2199,
    IDC_REG_GREEN_0 = 1795,
    IDC_REG_GREEN_1 = 1796,
    IDC_REG_RED_LABEL = 2200,
    IDC_REG_RED_0 = 1797,
    IDC_REG_RED_1 = 1798,
    IDC_REG_READ = 1184,
    IDC_REG_MODIFY = 1028,
    IDC_REG_CLEAR_ENABLE = 1575,
    IDC_REG_CLEAR_ALL = 1331,
    IDC_REG_CORE2 = 1986,
    IDC_REG_RANGE_CAPTION = 1987, // "RES_BIT-1..255" / "RES_FLT-1..40"
    IDC_REG_NAME_LABEL = 2201,
    IDC_REG_NAME = 1794,
    IDC_REG_CLEAR_PROGRESS = 1332,
    IDC_REG_LIMITS = 1810,
    IDC_REG_LEGEND_FIRST = 2204, // 2204..2211, then 1691, 1692, 1793

    // CLimites
    IDD_LIMITES = 344,
    IDC_LIMIT_RECORD = 2085,
    IDC_LIMIT_RECORD_LABEL = 2197,
    IDC_LIMIT_MODE = 1226,
    IDC_LIMIT_MODE_LABEL = 2198,
    IDC_LIMIT_OPERAND = 2084,
    IDC_LIMIT_OPERAND_LABEL = 2199,
    IDC_LIMIT_START = 2020,
    IDC_LIMIT_END = 2021,
    IDC_LIMIT_START_LABEL = 2200,
    IDC_LIMIT_END_LABEL = 2201,
    IDC_LIMIT_MINIMUM = 2022,
    IDC_LIMIT_MAXIMUM = 2023,
    IDC_LIMIT_MINIMUM_LABEL = 2202,
    IDC_LIMIT_MAXIMUM_LABEL = 2203,
    IDC_LIMIT_REPORT = 2087,
    IDC_LIMIT_DEFAULTS = 2086,

    // Canalogicos
    IDD_ANALOGICOS = 501,
    IDC_AI_LABEL_FIRST = 3000, // ten of each from here
    IDC_AI_VALUE_FIRST = 3010,
    IDC_AI_NAME_FIRST = 3020,
    IDC_AO_LABEL_FIRST = 3030,
    IDC_AO_VALUE_FIRST = 3040,
    IDC_AO_NAME_FIRST = 3050,
    IDC_AI_HEAD = 3060,
    IDC_AO_HEAD = 3061,
    IDC_AI_NAME_HEAD = 3062,
    IDC_AO_NAME_HEAD = 3063,
    IDC_ANALOG_STATUS = 3064,
    IDC_ANALOG_PREVIOUS = 3065,
    IDC_ANALOG_NEXT = 3066,

    // Cbinarios
    IDD_BINARIOS = 502,
    IDC_BI_ROW_FIRST = 3100, // five unit rows: master, #100..#103
    IDC_BO_ROW_FIRST = 3105,
    IDC_LG_ROW_FIRST = 3110,   // 1..8, 9..16, 17..20
    IDC_BIN_UNIT_FIRST = 3113, // ten unit captions: inputs, then outputs
    IDC_LG_CAPTION_FIRST = 3123,
    IDC_BIN_HEAD_FIRST = 3126, // three "1234-5678" heads
    IDC_BI_GROUP = 3129,
    IDC_BO_GROUP = 3130,
    IDC_LG_GROUP = 3131,
    IDC_BIN_STATUS = 3132,

    // CControlBytes
    IDD_CONTROL_BYTES = 503,
    IDC_CONTROL_BIT_FIRST = 3200, // "Bit b.k" at 3200 + 8 (b - 1) + (k - 1)
    IDC_CONTROL_BYTE_GROUP_FIRST = 3232,
    IDC_CONTROL_READ = 3236,
    IDC_CONTROL_WRITE = 3237,

    // CTimer
    IDD_TIMER = 504,
    IDC_TIMER_VALUE_FIRST = 3300,
    IDC_TIMER_CAPTION_FIRST = 3316,
    IDC_TIMER_NAME_FIRST = 3332,
    IDC_TIMER_PROGRESS = 3348,
    IDC_TIMER_UPDATE = 3349,
    IDC_TIMER_SET_VALUE = 2822,

    // CEntradasAnalogicasAUXD
    IDD_RES_FLT_VIEW = 505,
    IDC_RESFLT_ROW_FIRST = 3400,
    IDC_RESFLT_NAME_FIRST = 3420,
    IDC_RESFLT_HEAD = 3440,
    IDC_RESFLT_NAME_HEAD = 3441,
    IDC_RESFLT_PAGE_1 = 3442,
    IDC_RESFLT_PAGE_2 = 3443,
    IDC_RESFLT_LIMITS = 1810,
    IDC_RESFLT_STATUS = 3445,

    // CResFlt (the RES_BIT viewer)
    IDD_RES_BIT_VIEW = 506,
    IDC_RESBIT_ROW_FIRST = 3500,
    IDC_RESBIT_PAGE_FIRST = 3508, // 1..64, 65..128, 129-192, 193-255
    IDC_RESBIT_BEAT = 3512,
    IDC_RESBIT_LEGEND_FIRST = 3513,

    // CAlarmas
    IDD_ALARMAS = 266,
    IDC_ALARM_NUMBER_FIRST = 1579, // alarm a at 1579 + 2 (a - 1)
    IDC_ALARM_CAPTION_FIRST = 1609,
    IDC_ALARM_MESSAGE_FIRST = 1617,
    IDC_ALARM_ACTIVE_FIRST = 1599,
    IDC_ALARM_ERASE_FIRST = 1626,
    IDC_ALARM_DISABLE_ALL = 1634,
    IDC_ALARM_UPPER_LABEL = 2636,
    IDC_ALARM_INDEX_RES_FLT = 2637,
    IDC_ALARM_INDEXED_GROUP = 2638,
    IDC_ALARM_UPPER_LABEL_CAPTION = 2639,
    IDC_ALARM_INDEX_CAPTION = 2640,
    IDC_ALARM_READ = 1353,
    IDC_ALARM_SAVE_CHANGES = 1224,
    IDC_ALARM_STATUS = 1625,
    IDC_ALARM_PRIORITY = 2198,
    IDC_ALARM_NUMBER_HEAD = 2199,
    IDC_ALARM_MESSAGE_HEAD = 2200,
    IDC_ALARM_ACTIVE_HEAD = 2201,
    IDC_ALARM_HIGH = 2202,
    IDC_ALARM_LOW = 2203,

    // CLog
    IDD_LOG = 181,
    IDC_LOG_BACK_ONE = 1197,
    IDC_LOG_FORWARD_ONE = 1198,
    IDC_LOG_BACK_FIVE = 1199,
    IDC_LOG_FORWARD_FIVE = 1200,
    IDC_LOG_EXPORT = 1422,
    IDC_LOG_ERASE = 1424,
    IDC_LOG_HELP = 1769,
    IDC_LOG_STATUS = 1423,
    IDC_LOG_LINE_FIRST = 1416, // five lines 1416..1420
    IDC_LOG_HEAD = 1421,
    IDC_LOG_PROGRESS = 1764,
};

// The data-register editors' row k (1..20): register caption and point-label static.
constexpr int RegisterCaptionId(int k) {
    return k == 1 ? 1181 : 1181 + k;
}
constexpr int RegisterLabelId(int k) {
    return k == 1 ? 1182 : (k <= 10 ? 1200 + k : 1210 + k);
}
// The legend statics of the RES_BIT editor, in legend order (11).
int ResBitLegendId(int index);

// Combo box items of the templates.
const std::vector<std::string>& LimitModeItems();    // "Disabled", "MIN", "MAX", "MIN+MAX"
const std::vector<std::string>& LimitOperandItems(); // "+ NULL" .. "+ REMOTE / Remote point (1..50)"

void RegisterLiveDataTemplates();
