#pragma once
// Templates of the energy dialogs of the older meters: the energy prices and
// the export.

namespace kwatrix {

enum : int {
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

void RegisterEnergyTemplates();

} // namespace kwatrix
