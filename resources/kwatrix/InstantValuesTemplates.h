#pragma once
// The template of the instantaneous values and gauges (CValoresInstantaneos).

namespace kwatrix {

enum : int {
    IDD_VALORES_INSTANTANEOS = 130,
    IDC_VOLTS_LN_A = 1015, // 1015..1017: line-to-neutral volts, phases A, B, C
    IDC_VOLTS_LL_AB = 1012, // 1012..1014: line-to-line volts AB, BC, CA
    IDC_AMPS_A = 1021,      // 1021..1023
    IDC_KW_A = 1018,        // 1018..1020
    IDC_KVA_A = 1030,       // 1030..1032
    IDC_KW_TOTAL = 1024,
    IDC_KVA_TOTAL = 1025,
    IDC_POWER_FACTOR = 1026,
    IDC_TARIFF_TEXT = 1152,
    IDC_POLL_STATUS = 1083,
    IDC_GAUGES = 1170, // the drawing
    IDC_VOLTS_LN_GROUP = 2100,
    IDC_VOLTS_LL_GROUP = 2101,
    IDC_AMPS_GROUP = 2102,
    IDC_KW_GROUP = 2103,
    IDC_KVA_GROUP = 2104,
    IDC_KW_TOTAL_LABEL = 2105,
    IDC_KVA_TOTAL_LABEL = 2106,
    IDC_POWER_FACTOR_LABEL = 2107,
};

void RegisterInstantValuesTemplates();

} // namespace kwatrix
