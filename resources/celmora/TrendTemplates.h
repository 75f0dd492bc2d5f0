#pragma once
// Dialog template of the trend dialog CGraficas: configuration of one trend, the
// list of all sixteen, the export and the plot frame.

enum : int {
    IDD_GRAFICAS = 173,
    IDC_TRD_PROGRESS = 1764,
    IDC_TRD_NUMBER = 1371,
    IDC_TRD_TYPE = 1347,
    IDC_TRD_POINT = 1327,
    IDC_TRD_INTERVAL = 1372,
    IDC_TRD_STORAGE = 1373,
    IDC_TRD_EXCEL_PATH = 1376,
    IDC_TRD_EXPANDED = 1680,
    IDC_TRD_OPEN_EXCEL = 1779,
    IDC_TRD_EXPORT_FROM = 1781,
    IDC_TRD_EXPORT_TO = 1782,
    IDC_TRD_RADIO_FIRST = 1562, // 1562..1577: trends 1..16
    IDC_TRD_READ = 1353,
    IDC_TRD_WRITE = 1020,
    IDC_TRD_CLEAR = 1203,
    IDC_TRD_PREVIOUS = 1199,
    IDC_TRD_NEXT = 1200,
    IDC_TRD_COPY = 1637,
    IDC_TRD_SAVE_TO_DISK = 1242,
    IDC_TRD_RESTORE_FROM_DISK = 1243,
    IDC_TRD_EXPORT = 1375,
    IDC_TRD_EXPORT_RANGE = 1780,
    IDC_TRD_BROWSE = 2006,
    IDC_TRD_VIEW = 1502,
    IDC_TRD_MEMORY_SHARING = 2261,
    IDC_TRD_PLOT = 1501,
    IDC_TRD_LIST_FIRST = 1355, // 1355..1370: the list lines of trends 1..16
    IDC_TRD_HEADING = 1681,
    IDC_TRD_STATUS = 1287,
    IDC_TRD_STORAGE_CAPTION = 2474,
    IDC_TRD_INTERVAL_CAPTION = 2475,
    IDC_TRD_TYPE_CAPTION = 2476,
    IDC_TRD_PATH_CAPTION = 2477,
    IDC_TRD_SAMPLES_CAPTION = 2478,
    IDC_TRD_FAST_FRAMES = 2500,
    IDC_TRD_3K_SAMPLES = 3025,
};

// The fixed list texts, the same in every language (the point types are
// ControllerObjectTypeItems()).
extern const char* const kTrendIntervalItems[8];
extern const char* const kTrendStorageItems[4];

void RegisterTrendTemplates();
