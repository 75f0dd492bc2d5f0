/*
 * Builds the remote-point dialog of the GTW7 gateway and supplies the texts of the BACnet priority
 * list. RemotesGtw7Template puts the tree on the left and passes one control list through four
 * helpers, which append the point, statistics, database size and report areas. Positions are
 * absolute, so no helper depends on where another stopped, but enlarging one area can run into its
 * neighbour.
 */
#include "resources/celmora/GatewayRemotesTemplates.h"

#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. An entry's index equals its priority number: index 8 is "8 Manual Operator" and
// index 0 is the release entry. Inserting or sorting entries would break that match for code that
// uses the selected index as the priority.
const std::vector<std::string>& GatewayPriorityItems() {
    static const std::vector<std::string> items = {
        "0 None -- (release)",
        "1 Manual-Life Safety -- OVERRIDE",
        "2 Automatic-Life Safety -- OVERRIDE",
        "3 Available -- COMM_OVRD",
        "4 Available -- COMM_OVRD",
        "5 Critical Equipment Control -- COMM_OVRD",
        "6 Minimum On/Off -- (do not use)",
        "7 Available -- COMM_OVRD",
        "8 Manual Operator -- COMM_OVRD",
        "9 Available -- LOGIC",
        "10 Available  -- LOGIC",
        "11 Available -- SCHEDULE",
        "12 Available  -- SCHEDULE",
        "13 Available -- COMM_WR",
        "14 Available -- COMM_WR",
        "15 Available -- OPERATE",
        "16 Available -- OPERATE",
    };
    return items;
}

namespace {

using namespace template_controls;

// Fills the middle of the window, columns 33 to 95, from row 1 down to row 33. SizeControls
// continues in the same columns at row 34.
void PointControls(Controls& c) {
    c.push_back(Static(IDC_GR_VERSION, "Remote point status view", 1, 34, 50));
    c.push_back(Static(IDC_GR_SELECTED, "", 3, 34, 24));
    c.push_back(Static(0, "Address", 5, 34, 12));
    c.push_back(Edit(IDC_GR_ADDRESS, 5, 47, 8, ES_NUMBER));
    c.push_back(Static(0, "Object nr.", 5, 57, 12));
    c.push_back(Edit(IDC_GR_NUMBER, 5, 70, 12, ES_NUMBER));
    c.push_back(Static(0, "Type", 7, 34, 12));
    c.push_back(Combo(IDC_GR_TYPE, 7, 47, 48));
    c.push_back(Button(IDC_GR_READ, "Read", 9, 34, 9));
    c.push_back(Button(IDC_GR_SAVE, "Save", 9, 44, 9));
    c.push_back(Button(IDC_GR_FIRST, "|<<", 9, 55, 6));
    c.push_back(Button(IDC_GR_PREVIOUS, "<<", 9, 62, 6));
    c.push_back(Button(IDC_GR_NEXT, ">>", 9, 69, 6));
    c.push_back(Button(IDC_GR_LAST, ">>|", 9, 76, 6));
    c.push_back(Button(IDC_GR_COPY_ADDRESS, "Copy: Address++", 11, 34, 20));
    c.push_back(Button(IDC_GR_COPY_NUMBER, "Copy: Obj. nr.++", 11, 55, 20));
    // Starts empty and takes ten rows, 13 to 22, so the data format line at row 23 follows
    // directly. More status lines would need everything below to move.
    c.push_back(Static(IDC_GR_STATUS, "", 13, 34, 61, 10));
    c.push_back(Static(IDC_GR_FORMAT_LABEL, "Modbus data format", 23, 34, 22));
    c.push_back(Combo(IDC_GR_FORMAT, 23, 57, 38));
    c.push_back(Static(IDC_GR_ORDER_LABEL, "Byte order", 25, 34, 22));
    c.push_back(Combo(IDC_GR_ORDER, 25, 57, 38));
    // The box is 7 rows high and ends with row 33, just above the "Database size" box.
    c.push_back(Group(0, "Command", 27, 33, 63, 7));
    c.push_back(Edit(IDC_GR_COMMAND_VALUE, 29, 34, 12));
    c.push_back(Button(IDC_GR_READ_CV, "Read CV", 29, 47, 11));
    c.push_back(Button(IDC_GR_WRITE, "Write", 29, 59, 11));
    c.push_back(Button(IDC_GR_OVERRIDE, "Override", 29, 71, 11));
    c.push_back(Button(IDC_GR_RELEASE, "Release", 29, 83, 11));
    c.push_back(Static(IDC_GR_PRIORITY_LABEL, "BACnet priotity", 31, 34, 18));
    c.push_back(Combo(IDC_GR_PRIORITY, 31, 53, 42));
}

// Fills the right side from column 98 with two text areas, empty at first. The remote status has
// 17 rows and ends right above its buttons at row 18; the system status covers rows 22 to 32,
// above the report box at row 34.
void StatisticsControls(Controls& c) {
    c.push_back(Static(IDC_GR_REMOTE_STATUS, "", 1, 98, 56, 17));
    c.push_back(Button(IDC_GR_STATUS_DEC, "<<", 18, 98, 6));
    c.push_back(Button(IDC_GR_STATUS_INC, ">>", 18, 105, 6));
    c.push_back(Button(IDC_GR_STATUS_DEC_S, "<", 18, 112, 6));
    c.push_back(Button(IDC_GR_STATUS_INC_S, ">", 18, 119, 6));
    c.push_back(Button(IDC_GR_RESET_STATISTICS, "Reset statistics COM1", 18, 127, 27));
    c.push_back(Check(IDC_GR_SYSTEM_STATISTICS, "Show system statistics", 20, 98, 30));
    c.push_back(Static(IDC_GR_SYSTEM_STATUS, "", 22, 98, 56, 11));
}

// The preset ids run from 1562 to 1566 in display order, so the selection can be handled as a
// range. Each label gives the total and the share of each port, as in 250+250 = 500. The numbers
// are only text here: the template sets no limits on the four range edits.
void SizeControls(Controls& c) {
    c.push_back(Group(0, "Database size", 34, 33, 63, 13));
    c.push_back(Radio(IDC_GR_PRESET_SMALL, "Small 200 (100+100)", 36, 34, 26, true));
    c.push_back(Radio(IDC_GR_PRESET_MED, "Med 500 (250+250)", 38, 34, 26));
    c.push_back(Radio(IDC_GR_PRESET_LARGE, "Large 1000 (500+500)", 40, 34, 26));
    c.push_back(Radio(IDC_GR_PRESET_FULL, "Full 2000 (1000+1000)", 42, 34, 26));
    c.push_back(Radio(IDC_GR_PRESET_CUSTOM, "Custom size", 44, 34, 26));
    c.push_back(Static(0, "COM1 first", 36, 62, 12));
    c.push_back(Edit(IDC_GR_COM1_MIN, 36, 75, 8, ES_NUMBER));
    c.push_back(Static(0, "COM1 last", 38, 62, 12));
    c.push_back(Edit(IDC_GR_COM1_MAX, 38, 75, 8, ES_NUMBER));
    c.push_back(Static(0, "COM2 first", 40, 62, 12));
    c.push_back(Edit(IDC_GR_COM2_MIN, 40, 75, 8, ES_NUMBER));
    c.push_back(Static(0, "COM2 last", 42, 62, 12));
    c.push_back(Edit(IDC_GR_COM2_MAX, 42, 75, 8, ES_NUMBER));
    c.push_back(Button(IDC_GR_SET_CUSTOM, "Set custom size", 44, 62, 20));
}

// Adds the report box on the right, rows 34 to 46, and then the rows that span the whole window.
// Those begin at row 48, below the tree, the size box and the report box, which all end with row
// 46.
void DatabaseControls(Controls& c) {
    c.push_back(Group(0, "Report", 34, 97, 58, 13));
    c.push_back(Static(0, "From", 36, 98, 8));
    c.push_back(Edit(IDC_GR_REPORT_START, 36, 107, 8, ES_NUMBER));
    c.push_back(Static(0, "To", 36, 117, 5));
    c.push_back(Edit(IDC_GR_REPORT_END, 36, 123, 8, ES_NUMBER));
    c.push_back(Button(IDC_GR_REPORT, "Create report", 36, 134, 18));
    c.push_back(Check(IDC_GR_ADD_STATUS, "Add status info.", 39, 98, 26));
    c.push_back(Check(IDC_GR_ADD_STATISTICS, "Add comm statistics", 41, 98, 26));
    c.push_back(Check(IDC_GR_DISCARD_NULL, "Discard NULL remotes", 43, 98, 26));
    c.push_back(Button(IDC_GR_SAVE_TO_DISK, "Save to disk", 48, 1, 16));
    c.push_back(Button(IDC_GR_RESTORE_FROM_DISK, "Restore from disk", 48, 18, 20));
    c.push_back(Button(IDC_GR_CLEAR, "Clear (initialize) data base of remotes ", 48, 39, 44));
    c.push_back(Button(IDC_GR_PORT_SETTINGS, "Configuration of COM1 and COM2 ports of GTW7", 48, 84, 50));
    c.push_back(Button(IDC_GR_DISCOVERY, "BACnet/MSTP discovery in COM1", 50, 1, 34));
    c.push_back(Button(IDCANCEL, "Exit", 50, 141, 14));
    c.push_back(Progress(IDC_GR_PROGRESS, 53, 1, 154));
}

DialogTemplate RemotesGtw7Template() {
    Controls c;
    // The braces give id, kind, text, style, row, column, width and height, in that order.
    // TVS_SHOWSELALWAYS keeps the selected point marked while the focus is in one of the edits or
    // buttons.
    c.push_back({IDC_GR_TREE, ControlKind::Tree, "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                 1, 1, 30, 46});
    PointControls(c);
    StatisticsControls(c);
    SizeControls(c);
    DatabaseControls(c);
    return {IDD_REMOTES_GTW7, "Remote points GTW7/GTWQP+", std::move(c)};
}

} // namespace

// RemotesGtw7Template has no other caller, so the dialog is registered only through this function.
void RegisterGatewayRemotesTemplates() {
    RegisterDialogTemplates({RemotesGtw7Template()});
}
