#pragma once
// Dialog templates of the qJ setup hub, its two device dialogs and the
// network-project window.

enum : int {
    IDD_QJ_SETUP = 371,        // "qJ setup"
    IDD_QJ_DEVICE_MASTER = 372, // "qJ device master setup"
    IDD_QJ_DEVICE_SLAVE = 373,  // "qJ device slave setup"
    IDD_DORV_QJ = 410,          // "Dorv qJ"

    // --- hub ---
    IDC_QJS_CHANGE_PROJECT = 3,
    IDC_QJS_MASTER = 2261,
    IDC_QJS_SLAVE = 2260,
    IDC_QJS_ADD_SLAVES = 2262,
    IDC_QJS_NAME_IO = 2263,
    IDC_QJS_WIZARD = 2259,
    IDC_QJS_SCRIPT = 2258,
    IDC_QJS_NETWORK = 2264,
    IDC_QJS_GROUP_DEVICE = 2305,
    IDC_QJS_GROUP_WIZARD = 2306,
    IDC_QJS_GROUP_SCRIPT = 2307,
    IDC_QJS_GROUP_NETWORK = 2308,

    // --- master dialog ---
    IDC_QJM_COM1_MODBUS = 2298,
    IDC_QJM_COM2_OPTO22 = 2299,
    IDC_QJM_COM3_OPTO22 = 2300,
    IDC_QJM_ADVANCED = 2301,

    // --- slave dialog ---
    IDC_QJV_COM1_OPTO22 = 2300,
    IDC_QJV_COM1_N2 = 2299,
    IDC_QJV_COM1_MODBUS = 2302,
    IDC_QJV_COM1_BACNET = 2303,
    IDC_QJV_COM2_ASCII = 2312,
    IDC_QJV_COM2_OPTO22 = 2305,
    IDC_QJV_COM2_N2 = 2304,
    IDC_QJV_COM3_ASCII = 2313,
    IDC_QJV_COM3_OPTO22 = 2309,
    IDC_QJV_COM3_N2 = 2308,
    IDC_QJV_COM3_MODBUS = 2310,
    IDC_QJV_ADVANCED = 2301,
    IDC_QJV_ADDRESS = 1617,
    IDC_QJV_ADDRESS_LABEL = 2311,
    IDC_QJV_GROUP_COM1 = 2320,
    IDC_QJV_GROUP_COM2 = 2321,
    IDC_QJV_GROUP_COM3 = 2322,

    // --- network-project window ---
    IDC_DQ_TREE = 2652,
    IDC_DQ_EDITOR = 2659,
    IDC_DQ_LOWER_EDITOR = 2665,
    IDC_DQ_PREVIEW = 2655,
    IDC_DQ_LOWER_PREVIEW = 2656,
    IDC_DQ_SELECTION = 2660,
    IDC_DQ_STATUS = 1277,
    IDC_DQ_PROJECT = 2657,
    IDC_DQ_EDIT = 2658,
    IDC_DQ_SAVE = 1929,
    IDC_DQ_ADD = 2667,
    IDC_DQ_REMOVE = 2668,
    IDC_DQ_NETWORK = 2661,
    IDC_DQ_EDIT_BOX = 2662,
    IDC_DQ_VARIABLES = 2664,
    IDC_DQ_VIEW = 2663,
    IDC_DQ_COMPILE_ON_THE_FLY = 2666,
};

// The tree's icons, numbers of the program's own resources.
inline constexpr int kNetworkTreeIcons[3] = {32517, 268, 32537};
