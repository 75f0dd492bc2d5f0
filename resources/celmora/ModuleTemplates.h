#pragma once
// Dialog templates of the expansion modules on AUX-B (the sHX sensors, the module
// list, AUX-C and its settings, AUX-F), the RZ model's hardware viewer and
// settings, and the energy meters' export; their control ids and the item list
// of the RZ outputs.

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
const std::vector<std::string>& RzOutputItems(); // "AO_1..4" .. "AO_1..4 + AO_5..10 (UIO-17..22)"

void RegisterModuleTemplates();
