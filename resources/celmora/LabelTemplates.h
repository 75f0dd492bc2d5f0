#pragma once
// Dialog templates of the label cache refresh.

enum : int {
    IDD_GET_LABEL = 318,
    IDC_LABEL_PROGRESS = 1158,  // progress bar
    IDC_LABEL_STEP = 1402,      // per-label progress text
    IDC_LABEL_FILE_INFO = 1403, // file information
    IDC_LABEL_FILE_PATH = 1404, // path of the cache file
    IDC_LABEL_ACTIVITY = 1406,  // activity dots
};

void RegisterLabelTemplates();
