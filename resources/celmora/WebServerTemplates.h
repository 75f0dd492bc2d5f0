#pragma once
// Dialog template of the virtual web server (CWebSever).

enum : int {
    IDD_WEB_SERVER = 164,
    IDC_WEB_ANALOG_INPUTS = 1473,
    IDC_WEB_ANALOG_OUTPUTS = 1474,
    IDC_WEB_BINARY_INPUTS = 1475,
    IDC_WEB_BINARY_OUTPUTS = 1476,
    IDC_WEB_TAG_LABELS = 1356,
    IDC_WEB_REMOTE_POINTS = 1355,
    IDC_WEB_ON_LINE = 1276,
    IDC_WEB_STATUS = 1277,
};
