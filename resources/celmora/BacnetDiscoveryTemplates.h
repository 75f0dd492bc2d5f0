#pragma once
// Dialog template of the BACnet discovery ranges (CBacnetDiscoverySize). The
// start and end edits of the eleven object classes keep the ids the device
// tools have always used; the labels and headings have ids of their own so the
// dialog can caption them in the current language.

#include <array>

enum : int {
    IDD_BACNET_DISCOVERY = 392,
    // start and end edits, class by class
    IDC_BD_AI_START = 2525,
    IDC_BD_AI_END = 2526,
    IDC_BD_BI_START = 2527,
    IDC_BD_BI_END = 1205,
    IDC_BD_AO_START = 2529,
    IDC_BD_AO_END = 1206,
    IDC_BD_BO_START = 2530,
    IDC_BD_BO_END = 1207,
    IDC_BD_ADF_START = 2528,
    IDC_BD_ADF_END = 2531,
    IDC_BD_ADI_START = 2532,
    IDC_BD_ADI_END = 1208,
    IDC_BD_ADB_START = 2533,
    IDC_BD_ADB_END = 1209,
    IDC_BD_RES_BIT_START = 2534,
    IDC_BD_RES_BIT_END = 1210,
    IDC_BD_RES_FLT_START = 2535,
    IDC_BD_RES_FLT_END = 2536,
    IDC_BD_TMR_START = 2537,
    IDC_BD_TMR_END = 1211,
    IDC_BD_RMT_START = 2538,
    IDC_BD_RMT_END = 1212,
    IDC_BD_POINTS = 2539, // "%d points"
    IDC_BD_RECALC = 2540,
    IDC_BD_PRESET = 1562, // 1562..1566: Small, Medium, Full standard, Full dual core, Manual/Script
    IDC_BD_SOURCE = 2729, // 2729..2731: the source of the device instance
    IDC_BD_INSTANCE = 2732,
    IDC_BD_ID_LINE = 2733, // which link and instance the settings were read over
    IDC_BD_SAVE_ID = 2734,
    IDC_BD_NON_LISTED = 2891,
    // labels and headings
    IDC_BD_CLASS_LABEL = 3960, // 3960..3970, in the order of the classes
    IDC_BD_START_HEADING = 3971,
    IDC_BD_END_HEADING = 3972,
    IDC_BD_SIZE_GROUP = 3973,
    IDC_BD_ID_GROUP = 3974,
    IDC_BD_INSTANCE_LABEL = 3975,
};

// The start and end edit of each class: AI, BI, AO, BO, ADF, ADI, ADB, RES_BIT,
// RES_FLT, TMR, RMT.
struct BacnetClassEdits {
    int start;
    int end;
};
inline constexpr int kBacnetDiscoveryClasses = 11;
inline constexpr std::array<BacnetClassEdits, kBacnetDiscoveryClasses> kBacnetClassEdits{{
    {IDC_BD_AI_START, IDC_BD_AI_END},
    {IDC_BD_BI_START, IDC_BD_BI_END},
    {IDC_BD_AO_START, IDC_BD_AO_END},
    {IDC_BD_BO_START, IDC_BD_BO_END},
    {IDC_BD_ADF_START, IDC_BD_ADF_END},
    {IDC_BD_ADI_START, IDC_BD_ADI_END},
    {IDC_BD_ADB_START, IDC_BD_ADB_END},
    {IDC_BD_RES_BIT_START, IDC_BD_RES_BIT_END},
    {IDC_BD_RES_FLT_START, IDC_BD_RES_FLT_END},
    {IDC_BD_TMR_START, IDC_BD_TMR_END},
    {IDC_BD_RMT_START, IDC_BD_RMT_END},
}};
inline constexpr int kBacnetDiscoveryPresets = 5;
inline constexpr int kBacnetIdSources = 3;
