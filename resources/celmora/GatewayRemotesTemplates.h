#pragma once
// Dialog template of the GTW7 gateway's remote-point database (CRemotesGTW7).

#include <string>
#include <vector>

enum : int {
    IDD_REMOTES_GTW7 = 388,
    // the point
    IDC_GR_READ = 1019,
    IDC_GR_SAVE = 1020,
    IDC_GR_ADDRESS = 1029,
    IDC_GR_TYPE = 2512,
    IDC_GR_NUMBER = 2513,
    IDC_GR_TREE = 2503,
    IDC_GR_SELECTED = 2505,   // the selected item text
    IDC_GR_STATUS = 2514,     // the point's status view
    IDC_GR_VERSION = 2524,    // "Remote point status view, ETH ver. %1.3f"
    IDC_GR_PROGRESS = 1158,
    // navigation and copies
    IDC_GR_PREVIOUS = 1197,
    IDC_GR_NEXT = 1198,
    IDC_GR_FIRST = 2518,
    IDC_GR_LAST = 2521,
    IDC_GR_COPY_ADDRESS = 2516,
    IDC_GR_COPY_NUMBER = 2517,
    // commands
    IDC_GR_COMMAND_VALUE = 1617,
    IDC_GR_READ_CV = 2641,
    IDC_GR_WRITE = 2642,
    IDC_GR_OVERRIDE = 2643,
    IDC_GR_RELEASE = 2644,
    IDC_GR_PRIORITY = 1386,
    IDC_GR_PRIORITY_LABEL = 2893,
    // statistics
    IDC_GR_RESET_STATISTICS = 1206,
    IDC_GR_REMOTE_STATUS = 2522,
    IDC_GR_SYSTEM_STATUS = 2523,
    IDC_GR_STATUS_DEC = 2519,
    IDC_GR_STATUS_INC = 2520,
    IDC_GR_STATUS_DEC_S = 1203,
    IDC_GR_STATUS_INC_S = 1204,
    IDC_GR_SYSTEM_STATISTICS = 2817,
    // database size
    IDC_GR_COM1_MIN = 2507,
    IDC_GR_COM1_MAX = 2508,
    IDC_GR_COM2_MIN = 2510,
    IDC_GR_COM2_MAX = 2511,
    IDC_GR_PRESET_SMALL = 1562, // radio group 1562..1566
    IDC_GR_PRESET_MED = 1563,
    IDC_GR_PRESET_LARGE = 1564,
    IDC_GR_PRESET_FULL = 1565,
    IDC_GR_PRESET_CUSTOM = 1566,
    IDC_GR_SET_CUSTOM = 2515,
    // Modbus data format
    IDC_GR_FORMAT = 1348,
    IDC_GR_ORDER = 1349,
    IDC_GR_FORMAT_LABEL = 2894,
    IDC_GR_ORDER_LABEL = 2895,
    // the database as a whole, the report and the tools
    IDC_GR_CLEAR = 1021,
    IDC_GR_PORT_SETTINGS = 1022,
    IDC_GR_DISCOVERY = 1829,
    IDC_GR_SAVE_TO_DISK = 1397,
    IDC_GR_RESTORE_FROM_DISK = 1396,
    IDC_GR_REPORT = 1828,
    IDC_GR_REPORT_START = 2725,
    IDC_GR_REPORT_END = 1253,
    IDC_GR_ADD_STATUS = 1287,
    IDC_GR_ADD_STATISTICS = 1288,
    IDC_GR_DISCARD_NULL = 1289,
};

// The BACnet priority list: "0 None -- (release)" .. "16 Available -- OPERATE".
// (The type list before a point is selected, the data formats and the byte
// orders are those of the other remote-point dialogs: RemoteTemplates.h.)
const std::vector<std::string>& GatewayPriorityItems();
