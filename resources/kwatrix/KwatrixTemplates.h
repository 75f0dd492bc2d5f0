#pragma once
// Kwatrix's dialog templates and its icon: the main dialog and the about box
// here; each dialog family's templates in a file of its own, all registered by
// RegisterKwatrixTemplates.

#include <vector>

namespace kwatrix {

enum : int {
    IDR_MAINFRAME = 128, // the program's icon
    IDM_ABOUTBOX = 0x0010, // the system menu's about command
    IDS_ABOUTBOX = 101,

    // CAboutDlg
    IDD_ABOUTBOX = 100,
    IDC_ABOUT_ICON = 2000,
    IDC_ABOUT_TEXT = 2001,

    // CKwatrixDlg
    IDD_KWATRIX_DIALOG = 102,
    IDC_VIEW_CONSUMPTION = 1006,     // "Ver consumos"
    IDC_VIEW_INSTANT = 1003,         // "View instantaneous values"
    IDC_ENERGY_COST = 1171,          // "Energy cost"
    IDC_ADVANCED_SETUP = 1024,       // "Advanced setup"
    IDC_WAVEFORM_CAPTURE = 1000,     // "Waveform capture"
    IDC_EXPORT_EXCEL = 1159,         // "Exportar a Excel"
    IDC_PW31_SETUP = 1196,           // ".Pw31 setup and view "
    IDC_IP_COMM_TEST = 1257,         // "IP comm test"
    IDC_USE_IP = 1767,               // "Use IP       ( URL or IP address )"
    IDC_IP_ADDRESS = 1768,
    IDC_BUS_ADDRESS = 1033,
    IDC_COM1 = 1013, // radio buttons 1013..1021: COM1..COM9
    IDC_COM9 = 1021,
    IDC_LEGACY_WINDOWS = 1163,
    IDC_LEGACY_WINDOWS_VALUE = 1164,
    IDC_PORT_GROUP = 2010,
    IDC_ADDRESS_GROUP = 2011,
};

void RegisterKwatrixTemplates();
// The registration steps RegisterKwatrixTemplates runs, in order; no two
// register one template id.
const std::vector<void (*)()>& KwatrixTemplateSteps();

} // namespace kwatrix
