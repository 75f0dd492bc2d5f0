#pragma once
// Dialog templates of the project save and restore (CPCsave) and of the project
// question (CqJaskAboutCurrentProject). The section boxes of CPCsave take the
// control ids of the section table (shell/PCsaveSections.cpp).

enum : int {
    IDD_PCSAVE = 190,
    IDC_PCSAVE_SAVE_TO_DISK = 1444,
    IDC_PCSAVE_ALL = 1448,
    IDC_PCSAVE_NONE = 1450,
    IDC_PCSAVE_EXISTING = 1451,
    IDC_PCSAVE_RESTORE_FROM_DISK = 1452,
    IDC_PCSAVE_HEX_DUMP = 1638,
    IDC_PCSAVE_CREATE_PROJECT = 1640,
    IDC_PCSAVE_PROJECT_PATH = 1641,
    IDC_PCSAVE_SELECT_PROJECT = 1756,
    IDC_PCSAVE_OPEN_DOCUMENTS = 1836,
    IDC_PCSAVE_STOP_AT_END = 1449,
    IDC_PCSAVE_DOCUMENTATION = 1835,
    IDC_PCSAVE_PROGRESS = 1099,
    IDC_PCSAVE_STATUS = 1402,
    IDC_PCSAVE_GROUP = 2198,

    IDD_ASK_PROJECT = 377,
    IDC_ASK_PROJECT_TEXT = 2304,
    IDC_ASK_PROJECT_SELECT = 2357,
    IDC_ASK_PROJECT_CREATE = 1926,
    IDC_ASK_PROJECT_PATH = 1641,
};

void RegisterProjectTemplates();
