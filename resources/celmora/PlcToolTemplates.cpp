/*
 * Builds the layouts of the copy, move and erase tool and of the library export and import
 * dialogs, and registers all three in one call. Each builder fills a list of controls and copies
 * it into the returned template, so a control has to be pushed before the return. Some control ids
 * are the same in two of the dialogs, such as 1983 for the library name and the file name; an id
 * needs to be unique only within its own dialog.
 */
#include "resources/celmora/PlcToolTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate CopyMoveClearTemplate() {
    Controls c;
    c.push_back(Group(0, "Operation", 0, 0, 20, 8));
    // The true marks the start of the radio set; Move and Erase follow directly and belong to it.
    c.push_back(Radio(IDC_CMC_COPY, "Copy", 1, 1, 16, true));
    c.push_back(Radio(IDC_CMC_MOVE, "Move", 3, 1, 16));
    c.push_back(Radio(IDC_CMC_ERASE, "Erase", 5, 1, 16));
    // Starts disabled, so it can't be ticked until the program enables it.
    c.push_back(Check(IDC_CMC_FILL_END, "Erased = END instruction", 8, 0, 26, WS_DISABLED));
    c.push_back(Static(0, "Source (1..400)", 0, 22, 16));
    c.push_back(Edit(IDC_CMC_SOURCE, 2, 22, 12, ES_NUMBER));
    c.push_back(Static(0, "---------->", 2, 36, 12));
    c.push_back(Static(0, "Destination (1..400)", 0, 50, 20));
    c.push_back(Edit(IDC_CMC_DESTINATION, 2, 50, 12, ES_NUMBER));
    c.push_back(Static(0, "Number of instructions to copy, move,clear (1..100)", 4, 22, 50));
    c.push_back(Edit(IDC_CMC_COUNT, 6, 22, 12, ES_NUMBER));
    c.push_back(Static(IDC_CMC_STATUS, "", 10, 0, 72)); // centred
    c.push_back(Progress(IDC_CMC_PROGRESS, 12, 0, 72));
    // The default button: Enter starts the operation unless another button has the focus.
    c.push_back(Button(IDOK, "OK", 14, 0, 14, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 14, 15, 14));
    c.push_back(Button(IDC_CMC_VIEW_LOG, "View log", 14, 43, 14));
    c.push_back(Button(IDC_CMC_CLEAR_LOG, "Clear log", 14, 58, 14));
    return {IDD_COPY_MOVE_CLEAR, "Copy, Move, Erase PLC instructions", c};
}

DialogTemplate PlcExportTemplate() {
    Controls c;
    c.push_back(Static(0, "Library name", 0, 0, 30));
    c.push_back(Edit(IDC_PLCEXP_NAME, 2, 0, 50));
    c.push_back(Static(0, "Start instruction number", 4, 0, 24));
    c.push_back(Edit(IDC_PLCEXP_START, 6, 0, 10, ES_NUMBER));
    c.push_back(Static(0, "Last instruction number", 4, 26, 24));
    c.push_back(Edit(IDC_PLCEXP_LAST, 6, 26, 10, ES_NUMBER));
    c.push_back(Static(0, "Library description", 8, 0, 20));
    c.push_back(Static(0, "Max 400 characters", 8, 21, 18));
    c.push_back(Static(0, "(CTRL + ENTER) to add a new line.", 8, 40, 32));
    // Without ES_WANTRETURN, Enter in a multiline edit goes to the dialog's default button, here
    // the export. That is why the label above tells the user to press CTRL + ENTER for a new line.
    // The 400 characters are label text; no limit is set here.
    c.push_back({IDC_PLCEXP_DESCRIPTION, ControlKind::Edit, "", ES_MULTILINE | ES_AUTOVSCROLL, 10, 0, 72, 8});
    c.push_back(Button(IDC_PLCEXP_EXPORT, "Export Library to file", 19, 0, 30, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 19, 58, 14));
    return {IDD_PLC_EXPORT, "Export a PLC program into a Library file", c};
}

DialogTemplate PlcImportTemplate() {
    Controls c;
    c.push_back(Static(0, "Library file name (*.LIB extension)", 0, 0, 40));
    c.push_back(Edit(IDC_PLCIMP_FILE, 2, 0, 60));
    c.push_back(Button(IDC_PLCIMP_BROWSE, "Browse", 2, 61, 11));
    c.push_back(Group(0, "Start loading Library at:", 4, 0, 72, 8));
    // Starts the set of two: load at the current instruction or at the one saved in the library.
    c.push_back(Radio(IDC_PLCIMP_AT_CURRENT, "Currently selected instruction", 5, 1, 34, true));
    c.push_back(Radio(IDC_PLCIMP_AS_SAVED, "Start instruction as saved in library", 7, 1, 34));
    c.push_back(Static(0, "Start instruction", 5, 37, 18));
    c.push_back(Edit(IDC_PLCIMP_START, 7, 37, 10, ES_NUMBER));
    c.push_back(Button(IDC_PLCIMP_IMPORT, "Import Library into PLC", 13, 0, 30, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDC_PLCIMP_VIEW_LOG, "View log", 13, 31, 12));
    c.push_back(Button(IDC_PLCIMP_CLEAR_LOG, "Clear log", 13, 44, 12));
    c.push_back(Button(IDCANCEL, "Cancel", 13, 58, 14));
    return {IDD_PLC_IMPORT, "Import a Library file program into the active PLC", c};
}

} // namespace

// The three templates are built anew on each call and handed over as one list.
void RegisterPlcToolTemplates() {
    RegisterDialogTemplates({CopyMoveClearTemplate(), PlcExportTemplate(), PlcImportTemplate()});
}
