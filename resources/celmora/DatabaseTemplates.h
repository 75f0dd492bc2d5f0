#pragma once
// Dialog templates of the database queries: the object API viewer (CTQdbAPI) and
// the multi-block query (CTQddx); their control ids and the item lists of the
// object types and the query's regions.

#include <string>
#include <vector>

enum : int {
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
};

// Combo box items of the templates.
const std::vector<std::string>& ObjectTypeItems(); // "NULL" .. "RMT________PunRem/RemPnt/PoiElo. (1..255)"
// The same types with the controller's own ranges (RES-FLT 1..40, RMT 1..50).
const std::vector<std::string>& ControllerObjectTypeItems();
const std::vector<std::string>& DdxRegionItems();  // the object types with the DDX limits, and K_BYTE

void RegisterDatabaseTemplates();
