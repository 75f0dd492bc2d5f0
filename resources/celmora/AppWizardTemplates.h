#pragma once
// Dialog template of the HVAC application wizard.

enum : int {
    IDD_APP_WIZARD = 368, // "App Wizard generator for building automation and HVAC application"

    IDC_AW_GROUP = 2312,
    IDC_AW_PROJECT_LABEL = 2469,
    IDC_AW_PROJECT_FOLDER = 1644,
    IDC_AW_TRANSLATE = 2319,

    // --- the sixteen application buttons ---
    IDC_AW_GENERIC = 2288,
    IDC_AW_AHU = 2281,
    IDC_AW_RTU = 2282,
    IDC_AW_CHILLER = 2286,
    IDC_AW_PUMPS = 2283,
    IDC_AW_FAN_COIL = 2280,
    IDC_AW_VAV = 2279,
    IDC_AW_WIRELESS_THERMOSTATS = 2290,
    IDC_AW_WIRED_THERMOSTATS = 2291,
    IDC_AW_LIGHTING = 2284,
    IDC_AW_POWER_METERING = 2285,
    IDC_AW_VENTILATION = 2289,
    IDC_AW_TOUCH_SCREEN = 2292,
    IDC_AW_EMAIL = 2293,
    IDC_AW_SMS = 2295,
    IDC_AW_PROTOCOL_CONVERSION = 2296,
};

void RegisterAppWizardTemplates();
