#pragma once
// Templates of the energy dialogs: the older meters' registers, the energy
// prices and the export, and the Pw31's waveform capture.

namespace kwatrix {

enum : int {
    // CCapturarExcel "Waveform capture three phase systems"
    IDD_CAPTURAR_EXCEL = 129,
    IDC_VIEW_A_CHECK = 1007,
    IDC_VIEW_B_CHECK = 1009,
    IDC_VIEW_C_CHECK = 1008,
    IDC_WAVE_FILE = 1010,
    IDC_WAVE_OPEN_EXCEL = 1084,
    IDC_WAVE_EXCEL_PATH = 1085,
    IDC_INV_1 = 1227, // 1227..1229
    IDC_WAVE_PROGRESS = 1011,
    IDC_WAVE_STATUS = 1197,
    IDC_WAVE_CAPTURE = 1255,
    IDC_VIEW_PHASE_A = 1164, // 1164..1166
    IDC_CAPTURE_TO_EXCEL = 1034,
    IDC_WAVE_PLOT = 1167,

    // CConsumos "Energy registers"
    IDD_CONSUMOS = 131,
    IDC_CONS_MONTH = 1019,
    IDC_CONS_MINUTE = 1013,
    IDC_CONS_DAY = 1011,
    IDC_CONS_HOUR = 1012,
    IDC_CONS_APPLY = 1031,
    IDC_CONS_STATUS = 1083,
    IDC_CONS_CURRENT_TEXT = 1088,
    IDC_CONS_LAST_TEXT = 1086,

    // CAjustePrecios "Energy cost"
    IDD_AJUSTE_PRECIOS = 144,
    IDC_PRICE_BASE = 1172, // 1172..1177: the six prices and factors in file order
    IDC_PRICES_OK = 1178,
    IDC_PRICES_DEFAULT = 1253,

    // CExportarDatosExcel "Export energy data to Excel"
    IDD_EXPORTAR_DATOS_EXCEL = 140,
    IDC_EXPORT_FILE = 1010,
    IDC_EXCEL_PATH = 1085,
    IDC_EXPORT_ENERGY = 1161,
    IDC_EXPORT_INSTANT = 1003,
    IDC_OPEN_EXCEL = 1084,
    IDC_EXPORT_COST = 1179,
    IDC_CREATE_PDF = 1180,
    IDC_EXPORT_PROGRESS = 1011,
    IDC_EXPORT_STATUS = 1082,
    IDC_EXPORT = 1160,
};

// The statics of a period's value (0..2 kWh, 3..5 kVAh, 6..8 demand; base,
// intermediate, peak) and of its demand time stamps (0..2).
inline constexpr int kConsCurrentValues[9] = {1016, 1025, 1028, 1017, 1026, 1029, 1018, 1027, 1030};
inline constexpr int kConsLastValues[9] = {1040, 1043, 1046, 1041, 1044, 1047, 1042, 1045, 1048};
inline constexpr int kConsCurrentStamps[3] = {1020, 1032, 1033};
inline constexpr int kConsLastStamps[3] = {1049, 1050, 1051};

void RegisterEnergyTemplates();

} // namespace kwatrix
