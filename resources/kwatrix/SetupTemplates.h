#pragma once
// Templates of the setup hub and the dialogs it opens: clock and calendar,
// field-bus settings, bus address, transformers, period change, password, the
// tariff editor and the energy-data adjustment.

namespace kwatrix {

enum : int {
    // CAjustarPw27 "Pw31 Setup"
    IDD_AJUSTAR_PW27 = 132,
    IDC_HUB_CLOCK = 1018,    // "Real time clock set"
    IDC_HUB_PERIOD = 1020,   // "Period time / date change"
    IDC_HUB_HOLIDAYS = 1019, // "Holidays"
    IDC_HUB_TARIFFS = 1033,  // "Energy tariff scheduler"
    IDC_HUB_COMM = 1034,     // "COMM settings"
    IDC_HUB_ADDRESS = 1032,  // "Bus address"
    IDC_HUB_CTS = 1017,      // "Current transformers"
    IDC_HUB_ENERGY = 1021,   // "Initialize energy readings"
    IDC_HUB_FACTORY = 1212,  // "Factory values"

    // CCommSetupDialog "Comm setup"
    IDD_COMM_SETUP = 152,
    IDC_COMM_PROTOCOL = 1258,
    IDC_COMM_BAUD = 1259,

    // CDireccion "Select new bus address"
    IDD_DIRECCION = 133,
    IDC_NEW_ADDRESS = 1005,
    IDC_ADDRESS_OK = 1077,

    // CDiasFestivos "Holidays" (the holiday edits: HolidayDayEdit, HolidayMonthEdit)
    IDD_DIAS_FESTIVOS = 135,
    IDC_HOLIDAY_PROGRESS = 1124,
    IDC_HOLIDAY_APPLY = 1144,
    IDC_HOLIDAYS_MEXICO = 1162,

    // CReloj "Real time clock setup"
    IDD_RELOJ = 134,
    IDC_SUMMER_HOUR = 1101,
    IDC_SUMMER_DAY = 1100,
    IDC_SUMMER_MONTH = 1099,
    IDC_WINTER_HOUR = 1107,
    IDC_WINTER_DAY = 1106,
    IDC_WINTER_MONTH = 1105,
    IDC_DST_MODE = 1785,
    IDC_DST_MODE_TEXT = 1786,
    IDC_CLOCK_TEXT = 1008,
    IDC_VOLTAGE = 1108,
    IDC_REVISION = 1109,
    IDC_DAYS_IN_SERVICE = 1110,
    IDC_SYNC_WITH_PC = 1007,
    IDC_CLOCK_APPLY = 1095,

    // CAjustarTCs "CT and VAC calibration"
    IDD_AJUSTAR_TCS = 136,
    IDC_CT_RATIO_A = 1020, // 1020..1022: phases A, B, C
    IDC_VAC_CALIBRATION = 1023,
    IDC_CT_APPLY = 1002,

    // CCambioPeriodo "Period change"
    IDD_CAMBIO_PERIODO = 141,
    IDC_PERIOD_MONTH = 1019,
    IDC_PERIOD_DAY = 1011,
    IDC_PERIOD_HOUR = 1012,
    IDC_PERIOD_MINUTE = 1013,
    IDC_LAST_MONTH = 1020,
    IDC_OVERWRITE = 1232,
    IDC_PERIOD_APPLY = 1031,

    // CPassword "Password"
    IDD_PASSWORD = 143,
    IDC_PASSWORD = 1191,
    IDC_PASSWORD_OK = 1190,

    // CTarifas "Energy schedule editor"
    IDD_TARIFAS = 137,
    IDC_REGION = 1041,
    IDC_DAY_TYPE = 1035, // 1035..1040: day types 0..5
    IDC_HOURS_AM = 1043, // hours 0..11: first buttons 1043, 1046, ..., 1076
    IDC_HOURS_PM = 1115, // hours 12..23: 1115, 1118, ..., 1148
    IDC_TARIFF_SUMMER_DAY = 1153,
    IDC_TARIFF_SUMMER_MONTH = 1154,
    IDC_TARIFF_WINTER_DAY = 1155,
    IDC_TARIFF_WINTER_MONTH = 1156,
    IDC_SUMMER_RULE = 1157,
    IDC_WINTER_RULE = 1158,
    IDC_TARIFF_STATUS = 1083,
    IDC_TARIFF_READ = 1079,
    IDC_TARIFF_WRITE = 1042,
    IDC_UPDATE_EDITOR = 1081,
    IDC_APPLY_REGION = 1080,

    // CAjustarDatosEnergia "Ajustar datos de energía"
    IDD_AJUSTAR_DATOS_ENERGIA = 142,
    IDC_CURRENT_ENERGY = 1169, // 1169..1177: kWh, kVAh, demand (base, intermediate, peak)
    IDC_LAST_ENERGY = 1178,    // 1178..1186
    IDC_CURRENT_START_HOUR = 1187,
    IDC_CURRENT_START_MINUTE = 1188,
    IDC_CURRENT_START_DAY = 1153,
    IDC_CURRENT_START_MONTH = 1154,
    IDC_LAST_START_HOUR = 1191,
    IDC_LAST_START_MINUTE = 1192,
    IDC_LAST_START_DAY = 1155,
    IDC_LAST_START_MONTH = 1156,
    IDC_ENERGY_CT_A = 1020, // 1020..1022
    IDC_ENERGY_VAC = 1023,
    IDC_CHANGE_HOUR = 1012,
    IDC_CHANGE_MINUTE = 1013,
    IDC_CHANGE_DAY = 1011,
    IDC_CHANGE_MONTH = 1019,
    IDC_ENERGY_REGION = 1041,
    IDC_SUMMER_TARIFF = 1157, // 1157..1160: start day, start month, end day, end month
    IDC_ENERGY_PROGRESS = 1193,
    IDC_ENERGY_STATUS = 1194,
    IDC_READ_PW29 = 1189,
    IDC_WRITE_PW29 = 1190,
    IDC_SAVE_TO_PC = 1195,
    IDC_RESTORE_FROM_PC = 1196,
};

// The edits of holiday k (0..19), the same in the holiday dialog and the
// energy-data adjustment.
constexpr int HolidayDayEdit(int k) {
    return k == 0 ? 1066 : k == 1 ? 1086 : 1088 + 2 * (k - 2);
}
constexpr int HolidayMonthEdit(int k) {
    return HolidayDayEdit(k) + 1;
}
// The first ("B") button of hour h's group.
constexpr int HourGroupFirst(int hour) {
    return hour < 12 ? IDC_HOURS_AM + 3 * hour : IDC_HOURS_PM + 3 * (hour - 12);
}

void RegisterSetupTemplates();

} // namespace kwatrix
