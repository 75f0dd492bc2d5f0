#pragma once
// Dialog templates of the expansion-module dialogs, the expanded device
// information, the memory programmer, the object API viewer, the multi-block
// query, the RZ dialogs and the meter export; their control ids and the item
// lists of their combo boxes.

#include <string>
#include <vector>

enum : int {
    // CHumedadTempSHX
    IDD_HUMEDAD_TEMP_SHX = 142,
    IDC_SHX_STATUS = 1147,
    IDC_SHX_PRESENT_FIRST = 3600, // "Dir. 17" .. "Dir. 24"
    IDC_SHX_HUMIDITY_FIRST = 3608,
    IDC_SHX_CELSIUS_FIRST = 3616,
    IDC_SHX_FAHRENHEIT_FIRST = 3624,
    IDC_SHX_HEAD_FIRST = 3632, // three column heads

    // CRemoteExpConfig
    IDD_REMOTE_EXP_CONFIG = 143,
    IDC_EXP_STATUS = 1147,
    IDC_EXP_SAVE = 1121,
    IDC_EXP_PRESENT_FIRST = 3700, // bus addresses 1..24
    IDC_EXP_COMM_FIRST = 3724,
    IDC_EXP_GROUP = 3748,

    // CauxC
    IDD_AUX_C = 141,
    IDC_AUXC_STATUS = 1147,
    IDC_AUXC_MODULE = 1119,
    IDC_AUXC_VIEW_FIRST = 1120,     // "Ver dir. 1" .. "Ver dir. 4"
    IDC_AUXC_SETTINGS_FIRST = 1152, // "Ajustes 1" .. "Ajustes 4"
    IDC_AUXC_PRESENT_FIRST = 3800,  // "Habilitado" under modules 1..4
    IDC_AUXC_ALARM_FIRST = 3804,    // alarm bits 0..7
    IDC_AUXC_READING_FIRST = 3812,  // readings in ADI order: +0 .. +11
    IDC_AUXC_LABEL_FIRST = 3824,    // labels of the twelve readings
    IDC_AUXC_GROUP_FIRST = 3836,    // "Volts F-neu.", "Volts F-F", "Amperes", "Alarmas"

    // CAjustesAuxC
    IDD_AJUSTES_AUX_C = 144,
    IDC_AUXC_SET_MODULE = 3900,
    IDC_AUXC_SET_APPLY = 1153,
    IDC_AUXC_SET_LABEL_FIRST = 3901, // twelve labels in setting order

    // CTestAuxF
    IDD_TEST_AUX_F = 148,
    IDC_AUXF_MODULE_FIRST = 3950, // radio group "13" .. "16"
    IDC_AUXF_SET_ADDRESS = 1168,
    IDC_AUXF_READ_INPUTS = 1167,
    IDC_AUXF_LED_TEST = 1173,
    IDC_AUXF_READ_STOP = 1177,
    IDC_AUXF_INPUTS = 3954,
    IDC_AUXF_PATTERN = 3955,
    IDC_AUXF_STATE = 3956,
    IDC_AUXF_OUTPUTS_ROW_FIRST = 3960, // modules 13..16
    IDC_AUXF_INPUTS_ROW_FIRST = 3964,
    IDC_AUXF_ROW_CAPTION_FIRST = 3968,

    // CInfoTQ8expanded
    IDD_INFO_TQ8_EXPANDED = 324,
    IDC_INFO_PANEL = 1801,
    IDC_INFO_CORE_BAR = 1831,
    IDC_INFO_BAND_GAP_BAR = 1832,
    IDC_INFO_RESET_MAX = 1802,
    IDC_INFO_STOP_PLC = 1803,
    IDC_INFO_START_PLC = 1804,
    IDC_INFO_OPERATE = 1479,
    IDC_INFO_PLC2 = 2145,
    IDC_INFO_LOCK_I2C = 2161,
    IDC_INFO_GLITCH = 2162,
    IDC_INFO_GLITCH_CHANGE = 2163,
    IDC_INFO_USB_FIRST = 2164, // 2164..2167: graphics, remote points 1..50, RMT-51.., RES_FLT-41..
    IDC_INFO_USB_STATUS = 2187,
    IDC_INFO_CSV_HEADERS = 2188,
    IDC_INFO_OUTPUT_INTEG_FIRST = 2168, // 2168..2175
    IDC_INFO_OUTPUT_INTEG_SAVE = 2176,
    IDC_INFO_INPUT_INTEG_FIRST = 2177, // 2177..2184
    IDC_INFO_INPUT_INTEG_SAVE = 2185,
    IDC_INFO_INTEG_MODE = 2186,
    IDC_INFO_EXCEPTIONS = 2159,
    IDC_INFO_SERIAL_WRITE = 2246,
    IDC_INFO_SERIAL = 2247,
    IDC_INFO_FACTORY_TEST = 2248,
    IDC_INFO_SERIAL_AUTO = 2249,
    IDC_INFO_FACTORY_STEP = 2250,
    IDC_INFO_TEST_REPORT = 2251,
    IDC_INFO_AUTOMATED = 2252,
    IDC_INFO_CLEAR_FT = 2253,
    IDC_INFO_TQSF_BLOCK = 2254,
    IDC_INFO_INVERTED_INPUTS = 2619,
    IDC_INFO_UPDATE_CHECK = 2470,
    IDC_INFO_DOWNLOAD_LINK = 2471,
    IDC_INFO_STALL_WRITE = 2810,
    IDC_INFO_STALL_RES_BIT = 2811,
    IDC_INFO_STALL_CLEAR = 2812,
    IDC_INFO_STALL_SET = 2813,
    IDC_INFO_STALL_HELP = 2814,
    IDC_INFO_AUTO_START = 2815,
    IDC_INFO_USB_DELETE = 2871,
    IDC_INFO_USB_FILE = 2872,
    IDC_INFO_USB_GROUP = 2190,
    IDC_INFO_OUTPUT_GROUP = 2191,
    IDC_INFO_INPUT_GROUP = 2192,
    IDC_INFO_FACTORY_GROUP = 2193,
    IDC_INFO_STALL_GROUP = 2194,

    // CEeprom
    IDD_EEPROM = 132,
    IDC_EE_UPDATE = 1001,
    IDC_EE_READ = 1002,
    IDC_EE_WRITE = 1003,
    IDC_EE_VIEW_SEGMENT = 1004,
    IDC_EE_ADDRESS_DOWN = 1005,
    IDC_EE_ADDRESS_UP = 1006,
    IDC_EE_BACK_64 = 1010,
    IDC_EE_BACK_1K = 1011,
    IDC_EE_BACK_4K = 1012,
    IDC_EE_FORWARD_64 = 1013,
    IDC_EE_FORWARD_1K = 1014,
    IDC_EE_FORWARD_4K = 1015,
    IDC_EE_PAGE_0000 = 1016,
    IDC_EE_PAGE_4000 = 1017,
    IDC_EE_PAGE_8000 = 1018,
    IDC_EE_PAGE_C000 = 1020,
    IDC_EE_BANK_FIRST = 1030, // radio group: banks 0..6
    IDC_EE_INSTALLED_BASE = 1040,
    IDC_EE_INSTALLED_1A = 1041,
    IDC_EE_INSTALLED_1B = 1042,
    IDC_EE_INSTALLED_2A = 1043,
    IDC_EE_INSTALLED_2B = 1044,
    IDC_EE_NV_32K = 1045,
    IDC_EE_NV_8K = 1046,
    IDC_EE_INSTALLED_BASE_64K = 1047,
    IDC_EE_DATA = 1050,
    IDC_EE_ADDRESS = 1051,
    IDC_EE_DESCRIPTION = 1052,
    IDC_EE_ROW_ADDRESS_FIRST = 1053, // four
    IDC_EE_HALF_ROW_FIRST = 1057,    // eight
    IDC_EE_STATUS = 1065,
    IDC_EE_INSTALLED_ID = 1066,
    IDC_EE_XEE_VALUE = 1067,
    IDC_EE_XEE_LABEL = 1068,
    IDC_EE_SPI_FIRST = 1070, // radio pairs "Disable", "Enable"
    IDC_EE_LCD_FIRST = 1072,
    IDC_EE_CTX_FIRST = 1074,
    IDC_EE_IOX_FIRST = 1076,
    IDC_EE_TEST = 1080,
    IDC_EE_DATA_LABEL = 1081,
    IDC_EE_ADDRESS_LABEL = 1082,

    // CTQdbAPI
    IDD_TQ_DB_API = 411,
    IDC_API_TYPE = 1100,
    IDC_API_NUMBER = 1101,
    IDC_API_PREVIOUS = 1102,
    IDC_API_NEXT = 1103,
    IDC_API_CONFIGURATION = 1104, // radio group: "Configuration", "Value"
    IDC_API_VALUE = 1105,
    IDC_API_READ = 1106,
    IDC_API_ALL_TYPES = 1107,
    IDC_API_MANUAL_RANGE = 1108,
    IDC_API_RANGE_FROM = 1109,
    IDC_API_RANGE_TO = 1110,
    IDC_API_REPORT = 1111,
    IDC_API_SCOPE_NOTE = 1112,
    IDC_API_PROGRESS = 1113,
    IDC_API_RESULT = 1114,
    IDC_API_CONTROLLER = 1115,
    IDC_API_TYPE_LABEL = 1116,
    IDC_API_NUMBER_LABEL = 1117,

    // CTQddx
    IDD_TQ_DDX = 385,
    IDC_DDX_TEST = 1200,
    IDC_DDX_ON_LINE = 1201,
    IDC_DDX_BLOCKS = 1202,
    IDC_DDX_REGION_FIRST = 1203, // four of each from here
    IDC_DDX_START_FIRST = 1207,
    IDC_DDX_QUANTITY_FIRST = 1211,
    IDC_DDX_LOG = 1215,
    IDC_DDX_SHOW_ENCODING = 1216,
    IDC_DDX_FLOAT24 = 1217,
    IDC_DDX_ONE_SECOND = 1218,
    IDC_DDX_OPEN_LOG = 1219,
    IDC_DDX_OPEN_CSV = 1220,
    IDC_DDX_CLEAR_LOG = 1221,
    IDC_DDX_CLEAR_CSV = 1222,
    IDC_DDX_ENCODING = 1223,
    IDC_DDX_DECODING = 1224,
    IDC_DDX_CONTROLLER = 1225,
    IDC_DDX_BLOCKS_LABEL = 1226,
    IDC_DDX_HEAD_FIRST = 1227,        // "Region", "Start", "Quantity"
    IDC_DDX_BLOCK_LABEL_FIRST = 1230, // "Block 1" .. "Block 4"
    IDC_DDX_SAVE = 1242,
    IDC_DDX_RESTORE = 1243,

    // CRzHardwareViewer
    IDD_RZ_HARDWARE_VIEWER = 438,
    IDC_RZHW_COLUMN_FIRST = 1300, // "AI", "BI", "BO", "AO"
    IDC_RZHW_GROUP_FIRST = 1304,

    // CRZsettings
    IDD_RZ_SETTINGS = 420,
    IDC_RZ_OUTPUTS = 1310,
    IDC_RZ_INVERT = 1311,
    IDC_RZ_OUTPUTS_LABEL = 1312,

    // CBrenzia
    IDD_BRENZIA = 269,
    IDC_BRZ_METER_FIRST = 1562, // radio group 1562..1571
    IDC_BRZ_EXPORT = 1699,
    IDC_BRZ_STATUS = 1625,
    IDC_BRZ_PROGRESS = 1158,
    IDC_BRZ_PATH = 1376,
    IDC_BRZ_PATH_LABEL = 1377,
};

// Combo box items of the templates.
const std::vector<std::string>& FactoryStepItems();  // "5.1 USB (Start)" .. " 5.9 comm ports"
const std::vector<std::string>& ObjectTypeItems();   // "NULL" .. "RMT________PunRem/RemPnt/PoiElo. (1..255)"
const std::vector<std::string>& DdxRegionItems();    // the object types with the DDX limits, and K_BYTE
const std::vector<std::string>& RzOutputItems();     // "AO_1..4" .. "AO_1..4 + AO_5..10 (UIO-17..22)"

void RegisterModuleTemplates();
