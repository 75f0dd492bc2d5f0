#pragma once
// Dialog templates of the remote points and field-bus tools: the Optomux/N2
// remote points (CRemote) and the maximum point to poll, the Modbus RTU remote
// points (CRemotoModbus), the BACnet priorities and units and the MP-Bus
// configurator; their control ids and the item lists of their combo boxes.

#include <string>
#include <vector>

enum : int {
    // shared by the remote-point dialogs
    IDC_RMT_POINT = 1345,
    IDC_RMT_POINT_PREVIOUS = 1199,
    IDC_RMT_POINT_NEXT = 1200,
    IDC_RMT_READ_POINT = 1353,
    IDC_RMT_SAVE_CHANGES = 1020,
    IDC_RMT_TYPE = 1347, // type list (Optomux/N2) or function list (Modbus)
    IDC_RMT_ADDRESS = 1029,
    IDC_RMT_NUMBER = 1327, // object number (Optomux/N2) or register (Modbus)
    IDC_RMT_POINT_PLUS = 1637,
    IDC_RMT_ADDRESS_PLUS = 1638,
    IDC_RMT_AUTO_SAVE = 1817,
    IDC_RMT_PAGE_PREVIOUS = 1197,
    IDC_RMT_PAGE_NEXT = 1198,
    IDC_RMT_COMMAND_POINT = 1695,
    IDC_RMT_COMMAND_VALUE = 1696,
    IDC_RMT_COMMAND_PREVIOUS = 1211,
    IDC_RMT_COMMAND_NEXT = 1212,
    IDC_RMT_WRITE = 1692,
    IDC_RMT_MAX_TO_POLL = 2670,
    IDC_RMT_DOCUMENT = 1719,
    IDC_RMT_SAVE_TO_DISK = 1242,
    IDC_RMT_RESTORE_FROM_DISK = 1243,
    IDC_RMT_LIST_HEADER = 1352,
    IDC_RMT_ROW_FIRST = 1334, // the ten rows of the live list, 1334..1343
    IDC_RMT_LABEL_FIRST = 1182, // the first row's label; rows 2..10 are 1202..1210
    IDC_RMT_LABEL_SECOND = 1202,
    IDC_RMT_BEAT = 1287,
    IDC_RMT_PROGRESS = 1158,

    // CRemote
    IDD_REMOTE = 171,
    IDC_RMT_CLEAR_STATISTICS = 1823,
    IDC_RMT_PAGE_FIRST = 2148, // "1", "11", "21", "31", "41": 2148..2152
    IDC_RMT_VIEW = 1351,
    IDC_RMT_OVERRIDE = 1693,
    IDC_RMT_AUTO = 1694,
    IDC_RMT_PRIORITY_GROUP = 1348,
    IDC_RMT_PRIORITY_TIMEOUT = 1830,
    IDC_RMT_PRIORITY_READ = 1184,
    IDC_RMT_PRIORITY_SAVE = 1828,
    IDC_RMT_WIRELESS_HELP = 1682,
    IDC_RMT_TOTALS = 1825,
    IDC_RMT_VERSION = 2146,
    IDC_RMT_NAME_CAPTION = 2198,
    IDC_RMT_ADDRESS_CAPTION = 2199,
    IDC_RMT_TYPE_CAPTION = 2200,
    IDC_RMT_COMMAND_GROUP = 2201,
    IDC_RMT_PRIORITY_BOX = 2202,

    // the dialogs of the expanded points RMT-51..255 and RES_FLT-41..255
    IDC_XP_LIST_RMT = 1930, // the list's kind
    IDC_XP_LIST_RESFLT = 1941,
    IDC_XP_LIST_RANGE = 1928,
    IDC_XP_FIRST = 1345, // the first listed point
    IDC_XP_LIST_DOWN = 1197,
    IDC_XP_LIST_UP = 1198,
    IDC_XP_LIST_DOWN20 = 1199,
    IDC_XP_LIST_UP20 = 1200,
    IDC_XP_LIST_UPDATE = 1942,
    IDC_XP_ROW_FIRST = 1916,  // rows 0..9: 1916..1925
    IDC_XP_ROW_SECOND = 1931, // rows 10..19: 1931..1940
    IDC_XP_LABEL_FIRST = 1949, // the 20 rows' labels, 1949..1968
    IDC_XP_EDIT_RMT = 1945,    // the edited point's kind
    IDC_XP_EDIT_RESFLT = 1946,
    IDC_XP_EDIT_RANGE = 1947,
    IDC_XP_EDIT_COLUMN = 1948,
    IDC_XP_POINT = 1346,
    IDC_XP_POINT_DOWN = 1201,
    IDC_XP_POINT_UP = 1202,
    IDC_XP_LABEL = 1821,
    IDC_XP_AUTO_TEXT = 1859,
    IDC_XP_COMMAND_DOWN = 1203,
    IDC_XP_COMMAND_UP = 1204,
    IDC_XP_COMMAND_READ = 2641,
    IDC_XP_CLEAR_RMT = 1943,
    IDC_XP_CLEAR_RESFLT = 1944,
    IDC_XP_SYNCH = 1969,
    IDC_XP_CACHE_INFO = 2197,
    IDC_XP_STAMP = 1985,
    IDC_XP_INFO = 1988,
    IDC_XP_WRITE_1X = 1926, // link tests: hidden and disabled
    IDC_XP_WRITE_ALL = 1927,
    IDC_XP_MAPPING_GROUP = 2198,
    IDC_XP_COMMAND_GROUP = 2199,
    IDC_XP_CLEAR_GROUP = 2200,
    IDC_XP_RANGES_GROUP = 2201,
    IDC_XP_ADDRESS_CAPTION = 2202,
    IDC_XP_TYPE_CAPTION = 2203,
    IDC_XP_VALUE_CAPTION = 2212,

    IDC_XP_ENABLED = 2140,
    IDC_XP_LAST_POINT = 2141,
    IDC_XP_DIAGNOSTICS = 2152,

    // CRemotosDobleNucleo
    IDD_REMOTOS_DOBLE_NUCLEO = 334,

    // CRemotosExpandidos
    IDD_REMOTOS_EXPANDIDOS = 354,

    // CRemoteModbusExpandedPoints
    IDD_REMOTE_MODBUS_EXPANDED = 356,
    IDC_MB_COM1_STATUS = 2153,

    // CMaxRemotePointToPoll
    IDD_MAX_REMOTE_TO_POLL = 412,
    IDC_MAX_POLL_COM1 = 1013,
    IDC_MAX_POLL_COM2 = 1014,
    IDC_MAX_POLL_COM3 = 1015,
    IDC_MAX_POLL_OK = 2670,
    IDC_MAX_POLL_CANCEL = 2669,

    // CRemotoModbus
    IDD_REMOTO_MODBUS = 264,
    IDC_MB_FORMAT = 1348,
    IDC_MB_ORDER = 1349,
    IDC_MB_NAMES_CAPTION = 2638,
    IDC_MB_ADDRESS_CAPTION = 2639,
    IDC_MB_TYPE_CAPTION = 2348,
    IDC_MB_COMMAND_GROUP = 2640,

    // CBACnetPriority
    IDD_BACNET_PRIORITY = 413,
    IDC_PRIO_OUTPUT = 1617,
    IDC_PRIO_FROM = 2724,
    IDC_PRIO_TO = 2118,
    IDC_PRIO_UPDATE = 1147,
    IDC_PRIO_PREVIOUS = 1197,
    IDC_PRIO_NEXT = 1198,
    IDC_PRIO_FIRST_BUTTON = 2672, // 2672 + 3 (k - 1) + v: value v (0 Null, 1 Off, 2 On) at priority k
    IDC_PRIO_LAST_BUTTON = 2719,
    IDC_PRIO_ACTIVE = 2720,
    IDC_PRIO_RELEASE = 2721,
    IDC_PRIO_RELEASE_RANGE = 2722,
    IDC_PRIO_PROGRESS = 2723,

    // CBACnetUnits
    IDD_BACNET_UNITS = 409,
    IDC_UNITS_AI1 = 2625,
    IDC_UNITS_AI2 = 2626,
    IDC_UNITS_TABLE = 2627,
    IDC_UNITS_CLEAR = 2628,
    IDC_UNITS_AI3 = 2629, // AI-3..AI-40: 2629..2666
    IDC_UNITS_AO1 = 2667, // AO-1..AO-10: 2667..2676
    IDC_UNITS_DOCUMENT = 1720,
    IDC_UNITS_SAVE_TO_DISK = 1397,
    IDC_UNITS_RESTORE_FROM_DISK = 1396,

    // CBelimoMPbus
    IDD_BELIMO_MPBUS = 440,
    IDC_MP_ADDRESS_FIRST = 1854, // the eight devices' address lists, 1854..1861
    IDC_MP_MAIN_DISABLED = 2876,
    IDC_MP_MAIN_FIXED = 2899,
    IDC_MP_MAIN_INVERT = 2875,
    IDC_MP_MAIN_AO1 = 2874, // radio "Use AO-1", then "Use AO-9"
    IDC_MP_MAIN_AO9 = 2873,
    IDC_MP_SECOND_DISABLED = 2879,
    IDC_MP_SECOND_FIXED = 2900,
    IDC_MP_SECOND_INVERT = 2882,
    IDC_MP_SECOND_AO2 = 2880, // radio "Use AO-2", then "Use AO-10"
    IDC_MP_SECOND_AO10 = 2881,
    IDC_MP_SENSOR_DISABLED = 2884,
    IDC_MP_SENSOR_FIXED = 2901,
    IDC_MP_SENSOR_VARIABLES = 1850,
    IDC_MP_SENSOR2_DISABLED = 2889,
    IDC_MP_SENSOR2_FIXED = 2902,
    IDC_MP_SENSOR2_VARIABLES = 1851,
    IDC_MP_POOL_DISABLED_FIRST = 2891, // "Disable 5th device" .. "8th": 2891, 2893, 2895, 2897
    IDC_MP_SERIAL = 2247,
    IDC_MP_MANUAL_ADDRESS = 1853,
    IDC_MP_SAVE = 2734,
    IDC_MP_HELP_MAIN = 2890,
    IDC_MP_HELP_SECOND = 2892,
    IDC_MP_HELP_SENSOR = 2894,
    IDC_MP_HELP_SENSOR2 = 2896,
    IDC_MP_HELP_POOL = 2903,
    IDC_MP_AUTO_DISCOVERY = 2885,
    IDC_MP_SEMI_DISCOVERY = 2886,
    IDC_MP_GET_SERIAL = 2887,
    IDC_MP_ADDRESS_CHANGE = 2898,
};

// Combo box items of the templates.
const std::vector<std::string>& RemoteTypeItems();         // CRemote's type list, indices 0..9
const std::vector<std::string>& HighPriorityGroupItems();  // "RMT-1" .. "RMT-1..10", "Disabled"
const std::vector<std::string>& ModbusFormatItems();       // "UINT16 unsigned 16 bit (default)" ..
const std::vector<std::string>& ModbusByteOrderItems();
const std::vector<std::string>& ModbusFunctionItems();       // "INVALID / Disabled", "(1)  READ_COIL" .. (4)    // "Big-Endian ..." ..
const std::vector<std::string>& MpBusAddressItems();       // "--None--", "MP1" .. "MP15 *DP"
const std::vector<std::string>& MpBusVariableItems();      // "Temperature only" ..
const std::vector<std::string>& MpBusManualAddressItems(); // "PP", "MP1" .. "MP16", "PPX"

void RegisterRemoteTemplates();
