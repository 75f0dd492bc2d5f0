#pragma once
// Dialog templates of the device link: the retry dialog and the three password
// dialogs (the PC-side login, the controller's access keys and its unlock).

enum : int {
    // CReintentarComm
    IDD_REINTENTAR_COMM = 138,
    IDC_RETRY_QUESTION = 1201, // fixed question
    IDC_RETRY_MESSAGE = 1202,  // frame, reply, time-out and tries
    IDC_RETRY_COUNT = 1203,    // "Retry: [%u]"
    IDC_RETRY_PROGRESS = 1204, // the ten seconds before the automatic Retry
    IDC_RETRY = 1205,

    // CPassword, CPasswordTQ8write, CpassrordTQ8open
    IDD_PASSWORD = 319,
    IDD_PASSWORD_TQ8_WRITE = 320,
    IDD_PASSWORD_TQ8_OPEN = 321,
    IDC_PASSWORD_TEXT = 161, // the typed password
    IDC_PASSWORD_LABEL = 163,
    IDC_PASSWORD_OK = 1095,
    IDC_ACCESS_MINUTES = 1372,   // minutes access stays open
    IDC_POWER_ON_LEVEL_0 = 1562, // five radio buttons 1562..1566: levels 0, 1, 2, 3, disabled
    IDC_POWER_ON_LEVEL_1 = 1563,
    IDC_POWER_ON_LEVEL_2 = 1564,
    IDC_POWER_ON_LEVEL_3 = 1565,
    IDC_POWER_ON_DISABLED = 1566,
    IDC_LEVEL0_PASSWORD = 1774,
    IDC_LEVEL1_PASSWORD = 1775,
    IDC_LEVEL2_PASSWORD = 1776,
    IDC_SAVE_CHANGES = 1224,
    IDC_ACCESS_GROUP = 2479,
    IDC_PASSWORDS_GROUP = 2480,
    IDC_POWER_ON_GROUP = 2481,
    IDC_MINUTES_LABEL = 2482,
    IDC_LEVEL0_LABEL = 2483,
    IDC_LEVEL1_LABEL = 2484,
    IDC_LEVEL2_LABEL = 2485,
    IDC_ACCESS_PROGRESS = 1764,
    IDC_ACCESS_STATUS = 1287,
    IDC_OK_AND_CONTINUE = 1778,
};

void RegisterLinkTemplates();
