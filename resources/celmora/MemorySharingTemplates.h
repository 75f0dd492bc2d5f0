#pragma once
// Dialog templates of the memory-sharing dialog (CMemorySharing, with the script
// storage) and of the power-on options (CRamClear), with their control ids.

enum : int {
    // CMemorySharing
    IDD_MEMORY_SHARING = 393,
    IDC_MS_BASE_GROUP = 2631, // "Database memory stored on base 32K EEPROM"
    IDC_MS_SEG1_GROUP = 2570,
    IDC_MS_SEG1 = 2554, // radio group, options 0..3
    IDC_MS_SEG1_SCRIPT = 2555,
    IDC_MS_SEG1_SCRIPT32K = 2556,
    IDC_MS_SEG1_LABELS = 2557,
    IDC_MS_SEG2_GROUP = 2571,
    IDC_MS_SEG2 = 2558, // radio group, options 0..3
    IDC_MS_SEG2_SCRIPT = 2559,
    IDC_MS_SEG2_PLC3 = 2560,
    IDC_MS_SEG2_LABELS = 2568,
    IDC_MS_SEG3_GROUP = 2572,
    IDC_MS_SEG3 = 2561, // radio group, options 0..5
    IDC_MS_SEG3_SCRIPT = 2562,
    IDC_MS_SEG3_EMAIL = 2563,
    IDC_MS_SEG3_SMS = 2565,
    IDC_MS_SEG3_PLC2 = 2566,
    IDC_MS_SEG3_LABELS = 2567,
    // indicators of the expansion columns
    IDC_MS_NVRAM_GROUP = 2581,
    IDC_MS_NVRAM_REMOTES = 1579,
    IDC_MS_NVRAM_RESFLT = 1580,
    IDC_MS_NVRAM_PLC2 = 1581,
    IDC_MS_NVRAM_PLC3 = 1582,
    IDC_MS_NVRAM_SCRIPT = 1583,
    IDC_MS_NVRAM_LABELS = 1584,
    IDC_MS_EXP1_GROUP = 2573,
    IDC_MS_EXP1_TRENDS1 = 2574,
    IDC_MS_EXP1_TRENDS2 = 2575,
    IDC_MS_EXP1_TRENDS3 = 2576,
    IDC_MS_EXP1_SCRIPT1 = 2577,
    IDC_MS_EXP1_SCRIPT2 = 2578,
    IDC_MS_EXP1_SCRIPT3 = 2579,
    IDC_MS_EXP2_GROUP = 2587,
    IDC_MS_EXP2_REMOTES = 1575,
    IDC_MS_EXP2_RESFLT = 1576,
    IDC_MS_EXP2_PLC2 = 1577,
    IDC_MS_EXP2_PLC3 = 1578,
    IDC_MS_EXP2_SCRIPT = 2564,
    IDC_MS_EXP2_LABELS = 1585,
    // PLC-2 and PLC-3
    IDC_MS_PLC1_PRIORITY = 2583,
    IDC_MS_CLEAR_PLCS = 2584,
    IDC_MS_CLEAR_PLC2 = 2585,
    IDC_MS_CLEAR_PLC3 = 2586,
    IDC_MS_CLEAR_STATUS = 1214,
    // script storage
    IDC_MS_SCRIPT_GROUP = 2588,
    IDC_MS_STORE_SCRIPT = 2629,
    IDC_MS_RECOVER_SCRIPT = 2630,
    IDC_MS_PROGRESS = 1764,
    IDC_MS_SCRIPT_STATUS = 2632,
    // buttons and the information text
    IDC_MS_FORCE_SAVE = 2802,
    IDC_MS_DEFAULTS = 2582,
    IDC_MS_INFO = 2580,

    // CRamClear
    IDD_RAM_CLEAR = 178,
    IDC_RAM_CLEAR_BITS = 1391, // 1391..1394: bits 0..3 of EEPROM byte 98
    IDC_RAM_CLEAR_FLOATS = 1392,
    IDC_RAM_CLEAR_LOCAL = 1393,
    IDC_RAM_CLEAR_REMOTE = 1394,
    IDC_RAM_CLEAR_OK = 1388,
    IDC_RAM_CLEAR_NOTE = 1395,
    IDC_RAM_CLEAR_WARNING = 1396,
};

void RegisterMemorySharingTemplates();
