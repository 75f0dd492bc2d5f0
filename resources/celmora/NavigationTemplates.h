#pragma once
// Dialog templates of the feature buttons' own dialogs: the four navigation
// panels and the emulator and gateway notices.

enum : int {
    IDD_NAV_SCHEDULES = 298,     // CyHorarios
    IDD_NAV_SETUP = 299,         // CyAjustes
    IDD_NAV_CONFIGURATION = 300, // CyConfiguracion
    IDD_NAV_VIEW = 303,          // CyVerEstadoIO
    IDD_EMULATOR_SUPPORT = 424,  // CEmulatorSupport
    IDD_GTW7_SUPPORT = 425,      // CGtw7Support

    // The group boxes of the navigation panels.
    IDC_NAV_GROUP1 = 2198,
    IDC_NAV_GROUP2 = 2199,
    IDC_NAV_GROUP3 = 2200,
    IDC_NAV_GROUP4 = 2201,
    IDC_NAV_GROUP5 = 2202,

    // The notices' three program icons; their text is on the OK button (IDOK).
    IDC_NOTICE_ICON1 = 2621,
    IDC_NOTICE_ICON2 = 2622,
    IDC_NOTICE_ICON3 = 2623,
};

void RegisterNavigationTemplates();
