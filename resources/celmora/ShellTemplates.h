#pragma once
// Dialog templates of the application shell: the main window, About, the
// recent-project list, the folder and path dialogs, the firmware gate and the
// hardware revision dialog.

enum : int {
    IDD_ABOUTBOX = 100,
    IDD_CELMORA_DIALOG = 102,
    IDD_HW_REVISION = 261,
    IDD_PROJECT_LIST = 333,
    IDD_DIRECTORIOS = 341,
    IDD_VERSION_ID = 408,
    IDD_PATH_VERIFY = 416,

    IDR_MAINFRAME = 128,     // the program's icon
    IDI_EXCLAMATION = 32515, // the firmware gate's icon
    IDM_ABOUTBOX = 0x0010,   // the system menu's About command
    IDS_ABOUTBOX = 101,      // its text

    // --- main window: connection ---
    IDC_COMM_ADDRESS = 1033,
    IDC_COM1 = 1013, // COM1..COM9 are 1013..1021, COM10 is 1029
    IDC_COM9 = 1021,
    IDC_COM10 = 1029,
    IDC_K_WINXP = 1164,
    IDC_WINXP = 1163,
    IDC_USB = 1439,
    IDC_AUTOSEARCH = 1505,
    IDC_COMM_LOCK = 1506,
    IDC_USE_IP = 1767,
    IDC_IP_TEXT = 1768,
    IDC_IP_BUTTON = 1766,
    IDC_EMULATOR = 1769,
    IDC_GTW7 = 2501,
    IDC_SPI_TQ = 2642,
    IDC_GTW7_COM1 = 2643,
    IDC_GTW7_COM2 = 2644,
    IDC_CONNECT = 1496, // "COMM START"
    IDC_STATS = 1801,
    IDC_IP_DIAG = 1802,
    IDC_STATUS_TEXT = 1498,
    IDC_GROUP_ADDRESS = 2198,
    IDC_GROUP_DEVICE = 2199,
    IDC_GROUP_PROJECT = 2200,

    // --- main window: language, project, state ---
    IDC_LANGUAGE = 2195,
    IDC_LANGUAGE_NAME = 1827,
    IDC_PROJECT_TEXT = 1646,
    IDC_PROJECT_FOLDER = 1644,
    IDC_CHANGE_PROJECT = 1640,
    IDC_PROJECT_LIST = 1913,
    IDC_AUTO_DETECT = 1824,
    IDC_NO_AUTO_UPDATE = 2135,
    IDC_STATUS_PICTURE = 1578,
    IDC_ICON_SERIAL = 2755,
    IDC_ICON_IP = 2756,
    IDC_ICON_EMULATOR = 2757,
    IDC_DOWNLOAD_LINK = 2738,
    IDC_WEB_LINK = 2739,

    // --- main window: menu buttons ---
    IDC_QJ = 3,
    IDC_MENU_OPERATE = 1718,
    IDC_MENU_SETUP = 1719,
    IDC_MENU_SCHEDULES = 1720,
    IDC_MENU_TRENDS = 1721,
    IDC_MENU_WEB = 1722,
    IDC_MENU_CONFIG = 1723,
    IDC_MENU_VIEW = 1724,
    IDC_MENU_PLC = 1725,
    IDC_MENU_LABELS = 1726,
    IDC_MENU_PASSWORDS = 1727,
    IDC_ALARMS = 1834,

    // --- main window: state buttons ---
    IDC_VERSIONS = 1025,
    IDC_LOG_TRENDS = 2252,
    IDC_COMLOG_RESET = 2245,
    IDC_SET_CLOCK = 1008,
    IDC_FIRMWARE_VERSION = 2726, // "V.fw"
    IDC_RZ_HW = 2868,
    IDC_INFO = 1800,
    IDC_VERSIONES = 1789,
    IDC_V2 = 1790,
    IDC_SAVE_RESTORE = 1155,
    IDC_REMOTE_POINTS = 1350,

    // --- About ---
    IDC_ABOUT_ICON = 1001,
    IDC_ABOUT_NAME = 1002,

    // --- CHwRevision ---
    IDC_HW_REV0 = 1562,
    IDC_HW_REV1 = 1563,
    IDC_HW_REV2 = 1565,
    IDC_HW_STORED = 1564,
    IDC_HW_PICTURE1 = 1566,
    IDC_HW_PICTURE2 = 1567,
    IDB_BOARD_REV1 = 263,
    IDB_BOARD_REV2 = 264,

    // --- CProjectList ---
    IDC_PROJECT_QUESTION = 1625,
    IDC_RECENT_PICK1 = 1861, // row 1; row k of 2..16 is 1862 + 3 (k - 1)
    IDC_SELECT_EXISTING = 1862,
    IDC_CLEAR_LIST = 1912,
    IDC_TITLE_DEVICE = 1915,
    IDC_TITLE_FOLDER = 1916,
    IDC_TITLE_LAST_USED = 1917,

    // --- CDirectorios ---
    IDC_EXCEL_PATH = 2007,
    IDC_BROWSER_PATH = 2008,
    IDC_INTERNET_EXPLORER = 2009,
    IDC_FIREFOX = 2010,
    IDC_CHROME = 2011,
    IDC_SAFARI = 2012,
    IDC_DIRECTORIES_OK = 1388,
    IDC_EXCEL_LABEL = 2198,
    IDC_BROWSER_LABEL = 2199,

    // --- CVersionID ---
    IDC_VERSION_TEXT = 2616,
    IDC_VERSION_ICON1 = 2617,
    IDC_VERSION_ICON2 = 2618,
};

// Recent-project rows: the pick button, the device name and the folder of row k (1..16).
constexpr int RecentPickId(int row) {
    return row == 1 ? IDC_RECENT_PICK1 : 1862 + 3 * (row - 1);
}
constexpr int RecentNameId(int row) {
    return 1860 + 3 * row;
}
constexpr int RecentFolderId(int row) {
    return 1861 + 3 * row;
}

// The serial port buttons COM1..COM10 by index 0..9.
constexpr int PortButtonId(int index) {
    return index < 9 ? IDC_COM1 + index : IDC_COM10;
}

// The direct buttons of the data areas (template captions, opened by later parts).
struct DirectButton {
    int id;
    const char* caption; // UTF-8
};
extern const DirectButton kDirectButtons[];
extern const int kDirectButtonCount;

// The addresses behind the main window's two link controls.
inline constexpr const char* kDownloadAddress = "https://helvane.example/downloads/celmora/";
inline constexpr const char* kWebSiteAddress = "https://helvane.example/";

void RegisterShellTemplates();
