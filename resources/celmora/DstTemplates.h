#pragma once
// Dialog template of the clock and daylight-saving dialog (CDst).

enum : int {
    IDD_DST = 188,
    IDC_DST_CLOCK = 1140,       // the live clock line
    IDC_DST_IDENTITY = 1141,    // "Real time clock": the clock chip's identity line
    IDC_DST_SYNC = 1142,
    IDC_DST_SUMMER_HOUR = 1143,
    IDC_DST_SUMMER_DAY = 1144,
    IDC_DST_SUMMER_MONTH = 1145,
    IDC_DST_WINTER_HOUR = 1146,
    IDC_DST_WINTER_DAY = 1147,
    IDC_DST_WINTER_MONTH = 1148,
    IDC_DST_MODE = 1149,
    IDC_DST_MODE_TEXT = 1150,
    IDC_DST_APPLY = 1151,
    IDC_DST_REMAP_HOURS = 1152, // seven remap edits in the address order: 1152..1158
    IDC_DST_REMAP_YEAR = 1158,
    IDC_DST_SET = 1159,
    IDC_DST_DISABLE_ALL = 1160,
    IDC_DST_ROLE = 1161,
    IDC_DST_ROLE_LABEL = 1162,
    IDC_DST_I2C = 1163,
};
