#pragma once
// Dialog templates of the wireless links: the live view (CWireless) and the
// setup (CWirelessSetup).

enum : int {
    // CWireless
    IDD_WIRELESS = 189,
    IDC_WLS_NUMBER = 1170,
    IDC_WLS_PREVIOUS = 1171,
    IDC_WLS_NEXT = 1172,
    IDC_WLS_LABELS = 1173,
    IDC_WLS_VALUES = 1174,
    IDC_WLS_HEARTBEAT = 1175,
    IDC_WLS_CLEAR = 1176,
    IDC_WLS_SETUP = 1177,

    // CWirelessSetup
    IDD_WIRELESS_SETUP = 198,
    IDC_WLSS_ACTIVE = 1180,  // links 1..10: 1180..1189
    IDC_WLSS_GROUP = 1190,   // 1190..1199
    IDC_WLSS_ADDRESS = 1200, // 1200..1209
    IDC_WLSS_ENABLE = 1210,
    IDC_WLSS_LINK_TIMER = 1211,
    IDC_WLSS_SET_TIMER = 1212,
    IDC_WLSS_READ = 1019,
    IDC_WLSS_SAVE = 1064,
    IDC_WLSS_SAVE_DISK = 1242,
    IDC_WLSS_RESTORE_DISK = 1243,
};
