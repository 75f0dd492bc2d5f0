/*
 * Describes four dialogs as data and hands them to the dialog registry. Each builder fills a
 * Controls list, giving a control's id, its text if it has one, then row, column and width, and
 * returns it with the dialog's id and title. The builders are private to this file, so
 * RegisterQjSetupTemplates is the one way in. Control ids need to be unique only within one
 * dialog: the master and slave dialogs both use 2299 and 2300, for different buttons.
 */
#include "resources/celmora/QjSetupTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Width of a button in the hub. The frames are four columns wider and start two further left, so a
// button from column 3 to 77 has two columns free on both sides of a frame from 1 to 79.
constexpr int kWide = 74;

DialogTemplate QjSetupTemplate() {
    Controls c;
    c.push_back(Group(IDC_QJS_GROUP_DEVICE, "One step, basic configuration of currently connected device", 0, 1,
                      kWide + 4, 14));
    c.push_back(Button(IDC_QJS_MASTER, "Make this device a bus master", 2, 3, kWide));
    c.push_back(Button(IDC_QJS_SLAVE, "Make this device a bus slave", 5, 3, kWide));
    c.push_back(Button(IDC_QJS_ADD_SLAVES, "Add slave devices to this bus master", 8, 3, kWide));
    c.push_back(Button(IDC_QJS_NAME_IO, "Name inputs and outputs for this device", 11, 3, kWide));
    // One row separates the frames: the first ends at 14, this one runs from 15 to 20, the next
    // from 21 to 26, the last from 27 to 32. Another button in one means moving down what follows.
    c.push_back(Group(IDC_QJS_GROUP_WIZARD, "Wizard App generator for building automation", 15, 1, kWide + 4, 5));
    c.push_back(Button(IDC_QJS_WIZARD, "Easy HVAC application wizard", 17, 3, kWide));
    c.push_back(Group(IDC_QJS_GROUP_SCRIPT, "Script programming and program loader", 21, 1, kWide + 4, 5));
    c.push_back(Button(IDC_QJS_SCRIPT, "Script programming", 23, 3, kWide));
    c.push_back(Group(IDC_QJS_GROUP_NETWORK, "Dorv qJ network project", 27, 1, kWide + 4, 5));
    c.push_back(Button(IDC_QJS_NETWORK, "Dorv qJ network project interface", 29, 3, kWide));
    c.push_back(Button(IDC_QJS_CHANGE_PROJECT, "Change project", 33, 1, 30));
    c.push_back(Button(IDCANCEL, "Cancel", 33, kWide - 21, 26));
    return {IDD_QJ_SETUP, "qJ setup", std::move(c)};
}

DialogTemplate QjDeviceMasterTemplate() {
    Controls c;
    c.push_back(Button(IDC_QJM_COM1_MODBUS, "COM1 setup as Modbus RTU master", 1, 1, 56));
    c.push_back(Button(IDC_QJM_COM2_OPTO22, "COM2 setup as Opto-22 and N2-Open master", 4, 1, 56));
    c.push_back(Button(IDC_QJM_COM3_OPTO22, "COM3 setup as Opto-22 and N2-Open master", 7, 1, 56));
    c.push_back(Button(IDC_QJM_ADVANCED, "Advanced setup", 11, 1, 27));
    c.push_back(Button(IDCANCEL, "Cancel", 11, 30, 27));
    return {IDD_QJ_DEVICE_MASTER, "qJ device master setup", std::move(c)};
}

DialogTemplate QjDeviceSlaveTemplate() {
    Controls c;
    c.push_back(Static(IDC_QJV_ADDRESS_LABEL, "Slave address in RS485 bus", 1, 1, 40));
    c.push_back(Edit(IDC_QJV_ADDRESS, 1, 42, 8, ES_NUMBER));
    constexpr int kBox = 26;
    constexpr int kIn = kBox - 4;
    // A box starts one column after its neighbour ends, here at 1, 28 and 55. The buttons are
    // placed from these, so a change of kBox moves them too.
    const int col1 = 1, col2 = col1 + kBox + 1, col3 = col2 + kBox + 1;
    c.push_back(Group(IDC_QJV_GROUP_COM1, "COM1", 4, col1, kBox, 15));
    c.push_back(Button(IDC_QJV_COM1_OPTO22, "Slave Opto-22", 6, col1 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM1_N2, "Slave N2-Open", 9, col1 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM1_MODBUS, "Slave Modbus RTU", 12, col1 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM1_BACNET, "Slave BACnet/MSTP", 15, col1 + 2, kIn));
    c.push_back(Group(IDC_QJV_GROUP_COM2, "COM2", 4, col2, kBox, 15));
    c.push_back(Button(IDC_QJV_COM2_ASCII, "Terminal ASCII", 6, col2 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM2_OPTO22, "Slave Opto-22", 9, col2 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM2_N2, "Slave N2-Open", 12, col2 + 2, kIn));
    c.push_back(Group(IDC_QJV_GROUP_COM3, "COM3", 4, col3, kBox, 15));
    c.push_back(Button(IDC_QJV_COM3_ASCII, "Terminal ASCII", 6, col3 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM3_OPTO22, "Slave Opto-22", 9, col3 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM3_N2, "Slave N2-Open", 12, col3 + 2, kIn));
    c.push_back(Button(IDC_QJV_COM3_MODBUS, "Slave Modbus RTU", 15, col3 + 2, kIn));
    c.push_back(Button(IDC_QJV_ADVANCED, "Advanced setup", 21, col1, kBox));
    c.push_back(Button(IDCANCEL, "Cancel", 21, col3, kBox));
    return {IDD_QJ_DEVICE_SLAVE, "qJ device slave setup", std::move(c)};
}

DialogTemplate DorvQjTemplate() {
    Controls c;
    c.push_back(Button(IDC_DQ_PROJECT, "Project", 0, 1, 14));
    c.push_back(Button(IDC_DQ_EDIT, "Edit", 0, 16, 12));
    c.push_back(Button(IDC_DQ_SAVE, "Save", 0, 29, 12));
    c.push_back(Button(IDC_DQ_ADD, "Add", 0, 42, 12));
    c.push_back(Button(IDC_DQ_REMOVE, "Remove", 0, 55, 12));
    c.push_back(Check(IDC_DQ_NETWORK, "Network", 0, 70, 14));
    c.push_back(Check(IDC_DQ_EDIT_BOX, "Edit", 0, 85, 10));
    c.push_back(Check(IDC_DQ_VARIABLES, "Variables", 0, 96, 15));
    c.push_back(Check(IDC_DQ_VIEW, "View", 0, 112, 10));
    c.push_back(Check(IDC_DQ_COMPILE_ON_THE_FLY, "Compile script on the fly", 0, 123, 34));
    c.push_back(Static(IDC_DQ_SELECTION, "Select an item from the list", 3, 1, 60));
    c.push_back(Static(IDC_DQ_STATUS, "Status:", 3, 62, 95));
    // The tree is a bare aggregate: the style comes before row 6, column 1, width 30 and height
    // 50. TVS_SHOWSELALWAYS keeps the chosen item marked while an editor has the focus.
    c.push_back({IDC_DQ_TREE, ControlKind::Tree, "",
                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 6, 1, 30, 50});
    // ES_WANTRETURN makes Enter start a new line in the text; without it the dialog would take the
    // key for its default button.
    constexpr unsigned kEditorStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    c.push_back(Edit(IDC_DQ_EDITOR, 6, 33, 60, kEditorStyle));
    // The height is set on the entry just added, so this must directly follow its push. The upper
    // pane ends at 40, and the lower one runs from 42 to 56, where the tree also ends.
    c.back().height = 34;
    c.push_back(Picture(IDC_DQ_PREVIEW, 6, 95, 62, 34));
    c.push_back(Edit(IDC_DQ_LOWER_EDITOR, 42, 33, 60, kEditorStyle));
    c.back().height = 14;
    c.push_back(Picture(IDC_DQ_LOWER_PREVIEW, 42, 95, 62, 14));
    return {IDD_DORV_QJ, "Dorv qJ", std::move(c)};
}

} // namespace

void RegisterQjSetupTemplates() {
    RegisterDialogTemplates(
        {QjSetupTemplate(), QjDeviceMasterTemplate(), QjDeviceSlaveTemplate(), DorvQjTemplate()});
}
