#pragma once
// Dialog templates of the PLC editor's tools: the copy, move and erase tool and
// the library export and import dialogs.

enum : int {
    IDD_COPY_MOVE_CLEAR = 252, // "Copy, Move, Erase PLC instructions"

    IDC_CMC_COPY = 1543, // radio group: Copy, Move, Erase
    IDC_CMC_MOVE = 1544,
    IDC_CMC_ERASE = 1545,
    IDC_CMC_FILL_END = 1547,
    IDC_CMC_SOURCE = 1288,
    IDC_CMC_DESTINATION = 1290,
    IDC_CMC_COUNT = 1289,
    IDC_CMC_STATUS = 1549,
    IDC_CMC_PROGRESS = 1099,
    IDC_CMC_VIEW_LOG = 1833,
    IDC_CMC_CLEAR_LOG = 1834,
};

enum : int {
    IDD_PLC_EXPORT = 336, // "Export a PLC program into a Library file"

    IDC_PLCEXP_NAME = 1983,
    IDC_PLCEXP_START = 1978,
    IDC_PLCEXP_LAST = 1979,
    IDC_PLCEXP_DESCRIPTION = 1984,
    IDC_PLCEXP_EXPORT = 1980,
};

enum : int {
    IDD_PLC_IMPORT = 337, // "Import a Library file program into the active PLC"

    IDC_PLCIMP_FILE = 1983,
    IDC_PLCIMP_START = 1978,
    IDC_PLCIMP_AT_CURRENT = 2152, // radio group: current instruction, as saved
    IDC_PLCIMP_AS_SAVED = 2153,
    IDC_PLCIMP_BROWSE = 1981,
    IDC_PLCIMP_IMPORT = 1982,
    IDC_PLCIMP_VIEW_LOG = 1833,
    IDC_PLCIMP_CLEAR_LOG = 1834,
};

void RegisterPlcToolTemplates();
