/*
 * Builds the dialogs for remote points, polling limits, BACnet priorities and units and the MP-BUS
 * devices as lists of controls, and supplies the texts for several of their drop-down lists. Small
 * Add functions append blocks that more than one dialog shares, so a change in one of them shows
 * in each dialog that calls it. Positions are rows and columns worked out by hand, and the blocks
 * have to be kept clear of each other. RegisterRemoteTemplates hands the finished templates to the
 * registry; the item lists are separate functions, built on first use and kept until the program
 * ends.
 */
#include "resources/celmora/RemoteTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

constexpr int kRowWidth = 72;   // the live list's rows and header
constexpr int kLabelWidth = 26; // the point labels beside them

// The live list: header, ten rows with their labels, from `row`.
void AddLiveList(Controls& c, int row, int nameCaption, const char* nameText) {
    c.push_back(Static(IDC_RMT_LIST_HEADER, "#\tAddress\tType/Nr.\tStatus\tCurrent value", row, 1, kRowWidth));
    c.push_back(Static(nameCaption, nameText, row, kRowWidth + 3, kLabelWidth));
    for (int k = 0; k < 10; ++k) {
        // Two lines go to a row, starting two below the header. With the header at 12 the ten rows
        // stand at 14, 16 and so on to 32, so the next free line is 34.
        const int at = row + 2 + 2 * k;
        c.push_back(Static(IDC_RMT_ROW_FIRST + k, "", at, 1, kRowWidth));
        // The first label has an id of its own and the other nine run on from
        // IDC_RMT_LABEL_SECOND: k = 1 gives offset 0 and k = 9 gives offset 8. Code that looks a
        // label up by row needs the same split.
        c.push_back(Static(k == 0 ? IDC_RMT_LABEL_FIRST : IDC_RMT_LABEL_SECOND + k - 1, "", at, kRowWidth + 3,
                           kLabelWidth));
    }
}

// The edited point: its number with arrows, the read and write buttons, the type
// or function list with the address and number fields under their captions.
void AddEditedPoint(Controls& c, int typeCaption, const char* typeText, int addressCaption,
                    const char* numberText) {
    // Id 0 is shared by several fixed captions, so such a text can't be found again by its id. A
    // caption that has to change at run time needs an id of its own, as the type and address
    // captions have.
    c.push_back(Static(0, "RMT-", 1, 1, 5));
    c.push_back(Button(IDC_RMT_POINT_PREVIOUS, "<<", 1, 7, 5));
    // ES_NUMBER keeps letters from being typed but sets no range, so whoever reads the field still
    // has to check the number.
    c.push_back(Edit(IDC_RMT_POINT, 1, 13, 7, ES_NUMBER));
    c.push_back(Button(IDC_RMT_POINT_NEXT, ">>", 1, 21, 5));
    c.push_back(Button(IDC_RMT_READ_POINT, "Read point", 1, 28, 16));
    c.push_back(Button(IDC_RMT_SAVE_CHANGES, "Save changes", 1, 45, 18));
    c.push_back(Static(typeCaption, typeText, 4, 1, 20));
    c.push_back(Static(addressCaption, "Address", 4, 58, 12));
    c.push_back(Static(0, numberText, 4, 72, 12));
    c.push_back(Combo(IDC_RMT_TYPE, 6, 1, 55));
    // The ids of the list and the two number fields are the same in each dialog that calls this
    // function; only the captions differ. The number field is a point number in one and a Modbus
    // register in the other.
    c.push_back(Edit(IDC_RMT_ADDRESS, 6, 58, 12, ES_NUMBER));
    c.push_back(Edit(IDC_RMT_NUMBER, 6, 72, 12, ES_NUMBER));
}

// Exit, the file buttons and the progress bar along the bottom.
void AddFileButtons(Controls& c, int row) {
    c.push_back(Progress(IDC_RMT_PROGRESS, row, 1, kRowWidth));
    c.push_back(Button(IDC_RMT_DOCUMENT, "Generate documentation", row + 2, 1, 28));
    c.push_back(Button(IDC_RMT_SAVE_TO_DISK, "Save to disk", row + 2, 31, 20));
    c.push_back(Button(IDC_RMT_RESTORE_FROM_DISK, "Restore from disk", row + 2, 53, 22));
    // Ends at column 100, a little short of the label column, which ends at 101.
    c.push_back(Button(IDCANCEL, "Exit", row + 2, 86, 14));
}

// The command of one remote point's value, in a group box at the right.
void AddCommandGroup(Controls& c, int groupId, const char* title, int col, bool overrides) {
    c.push_back(Group(groupId, title, 1, col, 46, overrides ? 12 : 10));
    c.push_back(Static(0, "RMT-", 3, col + 2, 5));
    c.push_back(Button(IDC_RMT_COMMAND_PREVIOUS, "<<", 3, col + 8, 5));
    c.push_back(Edit(IDC_RMT_COMMAND_POINT, 3, col + 14, 7, ES_NUMBER));
    c.push_back(Button(IDC_RMT_COMMAND_NEXT, ">>", 3, col + 22, 5));
    c.push_back(Edit(IDC_RMT_COMMAND_VALUE, 6, col + 2, 16));
    c.push_back(Button(IDC_RMT_WRITE, "Write", 6, col + 20, 12));
    if (overrides) {
        c.push_back(Button(IDC_RMT_OVERRIDE, "Override", 9, col + 2, 14));
        c.push_back(Button(IDC_RMT_AUTO, "Auto", 9, col + 18, 12));
    }
}

DialogTemplate RemoteTemplate() {
    Controls c;
    AddEditedPoint(c, IDC_RMT_TYPE_CAPTION, "Type", IDC_RMT_ADDRESS_CAPTION, "Nr.");
    // Fills the rest of the first line: the shared block ends at column 63, this button runs from
    // 64 to 84 and the version text from 86 to 100.
    c.push_back(Button(IDC_RMT_CLEAR_STATISTICS, "Clear statistics", 1, 64, 20));
    c.push_back(Static(IDC_RMT_VERSION, "Ver=0.00(-0)", 1, 86, 14));
    c.push_back(Button(IDC_RMT_POINT_PLUS, "Point ++", 9, 1, 14));
    c.push_back(Button(IDC_RMT_ADDRESS_PLUS, "Address ++", 9, 16, 16));
    c.push_back(Check(IDC_RMT_AUTO_SAVE, "Auto Save", 9, 34, 14));
    c.push_back(Button(IDC_RMT_WIRELESS_HELP, "Help wireless mapping", 9, 50, 26));
    c.push_back(Button(IDC_RMT_MAX_TO_POLL, "Max remote point to poll", 9, 77, 28));
    AddLiveList(c, 12, IDC_RMT_NAME_CAPTION, "Name");
    c.push_back(Static(IDC_RMT_TOTALS, "", 34, 1, kRowWidth));
    c.push_back(Button(IDC_RMT_PAGE_PREVIOUS, "<<", 36, 1, 5));
    static const char* const kPages[5] = {"1", "11", "21", "31", "41"};
    // The five buttons have consecutive ids, so the id less IDC_RMT_PAGE_FIRST is the page, from 0
    // to 4. Their texts are the first point of a page, ten apart like the rows of the list: page 2
    // starts at point 21. A change to the number of rows has to be carried over to these texts.
    for (int p = 0; p < 5; ++p)
        c.push_back(Button(IDC_RMT_PAGE_FIRST + p, kPages[p], 36, 7 + 6 * p, 5));
    c.push_back(Button(IDC_RMT_PAGE_NEXT, ">>", 36, 37, 5));
    c.push_back(Button(IDC_RMT_VIEW, "RMT-xx  /  Hw", 36, 44, 18));
    c.push_back(Static(IDC_RMT_BEAT, "", 36, 64, 14));
    // Column 108 clears the widest line at the left, where the button for the polling limit ends
    // at column 105.
    AddCommandGroup(c, IDC_RMT_COMMAND_GROUP, "Command remote point", 108, true);
    c.push_back(Group(IDC_RMT_PRIORITY_BOX, "High priority RMT-1..5", 15, 108, 46, 10));
    c.push_back(Combo(IDC_RMT_PRIORITY_GROUP, 17, 110, 20));
    c.push_back(Edit(IDC_RMT_PRIORITY_TIMEOUT, 17, 132, 8, ES_NUMBER));
    // The number beside this text counts steps of 0.2 s, so 10 stands for 2 seconds.
    c.push_back(Static(0, "x 0.2 s", 17, 141, 10));
    c.push_back(Button(IDC_RMT_PRIORITY_READ, "Read", 20, 110, 12));
    c.push_back(Button(IDC_RMT_PRIORITY_SAVE, "Save", 20, 124, 12));
    AddFileButtons(c, 38);
    return {IDD_REMOTE, "Points for remote communications RMT-1.50   (OPTOMUX/N2-BUS)", std::move(c)};
}

// The expanded points' live list: 20 rows of one line with their labels, from `row`.
void AddExpandedList(Controls& c, int row) {
    for (int k = 0; k < 20; ++k) {
        // The row ids come in two runs of ten: row 9 is IDC_XP_ROW_FIRST + 9 and row 10 is
        // IDC_XP_ROW_SECOND + 0. The labels need no such split, as their twenty ids are
        // consecutive.
        const int id = k < 10 ? IDC_XP_ROW_FIRST + k : IDC_XP_ROW_SECOND + k - 10;
        // Rows follow each other line by line, so the height is given as 1 to keep a row from
        // reaching into the next one. The question marks stand there until a value is written over
        // them.
        c.push_back(Static(id, "???", row + k, 1, kRowWidth, 1));
        c.push_back(Static(IDC_XP_LABEL_FIRST + k, "", row + k, kRowWidth + 2, kLabelWidth, 1));
    }
}

// Selects which of the three expanded dialogs is built. The builder tests for Nvram and Modbus and
// mostly lets the rest fall through to the dual core's controls, but some places test for DualCore
// itself. A fourth value would therefore get a mixture: the dual core's dialog id and buttons, but
// the spacing of the NVRAM layout.
enum class ExpandedLayout { DualCore, Nvram, Modbus };

// The dialogs of the expanded points: the dual core's; the NVRAM's with its
// Enabled and last-point boxes, firmware text and polling diagnostics in place of
// the label cache and link tests; the Modbus points' with a function, register,
// the disabled format lists and COM1's polling state.
DialogTemplate ExpandedPointsTemplate(ExpandedLayout layout) {
    const bool nvram = layout == ExpandedLayout::Nvram;
    const bool modbus = layout == ExpandedLayout::Modbus;
    const char* resFlt = layout == ExpandedLayout::DualCore ? "RES_FLT-41..255" : "RES_FLT-51.255";
    Controls c;
    // the list: its kind, its first point, 20 rows
    c.push_back(Radio(IDC_XP_LIST_RMT, "RMT-51.255", 1, 1, 16, true));
    c.push_back(Radio(IDC_XP_LIST_RESFLT, resFlt, 1, 18, 20));
    c.push_back(Static(IDC_XP_LIST_RANGE, "RMT-51..255", 1, 40, 30));
    c.push_back(Button(IDC_XP_LIST_UPDATE, "Read/ update", 1, 72, 18));
    c.push_back(Button(IDC_XP_LIST_DOWN20, "<<", 3, 1, 5));
    c.push_back(Button(IDC_XP_LIST_DOWN, "<", 3, 7, 4));
    c.push_back(Edit(IDC_XP_FIRST, 3, 12, 7, ES_NUMBER));
    c.push_back(Button(IDC_XP_LIST_UP, ">", 3, 20, 4));
    c.push_back(Button(IDC_XP_LIST_UP20, ">>", 3, 25, 5));
    if (nvram) {
        c.push_back(Static(IDC_RMT_VERSION, "Ver=0.00(-0)", 3, 32, 20, 1));
        c.push_back(Check(IDC_XP_ENABLED, "Enabled", 3, 72, 18));
    } else {
        c.push_back(Static(IDC_XP_STAMP, "", 3, 32, 36));
        if (modbus)
            c.push_back(Check(IDC_XP_ENABLED, "Enabled", 3, 72, 18));
        else
            c.push_back(Check(IDC_XP_CACHE_INFO, "Cache info", 3, 72, 18));
    }
    c.push_back(Static(0, "#\tAddress\t\tType/Nr.\tStatus\tValue", 5, 1, kRowWidth, 1));
    AddExpandedList(c, 6);
    c.push_back(Progress(IDC_RMT_PROGRESS, 27, 1, kRowWidth));
    c.push_back(Static(IDC_RMT_BEAT, "", 27, kRowWidth + 2, kLabelWidth, 1));
    c.push_back(Button(IDC_RMT_DOCUMENT, "Generate documentation", 29, 1, 28));
    c.push_back(Button(IDC_RMT_SAVE_TO_DISK, "Save to disk", 29, 31, 20));
    c.push_back(Button(IDC_RMT_RESTORE_FROM_DISK, "Restore from disk", 29, 53, 22));
    c.push_back(Button(IDC_RMT_MAX_TO_POLL, "Max remote point to poll", 36, 1, 28));
    c.push_back(Static(IDC_XP_INFO, "", 32, 1, 60, 4));
    if (nvram) {
        c.push_back(Static(IDC_XP_DIAGNOSTICS, "", 31, 62, 40, 5));
    } else if (modbus) {
        c.push_back(Static(IDC_MB_COM1_STATUS, "", 31, 62, 40, 5));
    } else {
        // Both buttons are part of the dialog but start disabled and hidden, so nothing of them
        // shows until other code changes that.
        c.push_back(Button(IDC_XP_WRITE_1X, "Write1X", 32, 64, 12, WS_DISABLED | TS_HIDDEN));
        c.push_back(Button(IDC_XP_WRITE_ALL, "WriteAll", 32, 78, 12, WS_DISABLED | TS_HIDDEN));
    }

    // the edited point's mapping
    constexpr int col = 104;
    // The NVRAM's last-point box, or the Modbus format lists one under the other
    // (side by side they made the dialog wider than a laptop's screen).
    const int extra = layout == ExpandedLayout::DualCore ? 0 : modbus ? 4 : 2;
    c.push_back(Group(IDC_XP_MAPPING_GROUP, "Modify point mapping", 1, col, 54, 17 + extra));
    // The last argument starts a new set of radio buttons. Without it this pair would join the one
    // above the list, and choosing the kind of point to edit would undo the choice of the kind
    // listed.
    c.push_back(Radio(IDC_XP_EDIT_RMT, "RMT-51.255", 3, col + 2, 16, true));
    c.push_back(Radio(IDC_XP_EDIT_RESFLT, resFlt, 3, col + 20, 20));
    c.push_back(Static(IDC_XP_EDIT_RANGE, "RMT-51..255", 3, col + 41, 12, 1));
    c.push_back(Button(IDC_XP_POINT_DOWN, "<<", 5, col + 2, 5));
    c.push_back(Edit(IDC_XP_POINT, 5, col + 8, 7, ES_NUMBER));
    c.push_back(Button(IDC_XP_POINT_UP, ">>", 5, col + 16, 5));
    c.push_back(Button(IDC_RMT_READ_POINT, "Read", 5, col + 22, 12));
    c.push_back(Button(IDC_RMT_SAVE_CHANGES, "Save changes", 5, col + 35, 17));
    c.push_back(Static(IDC_XP_TYPE_CAPTION, "Type", 7, col + 2, 12, 1));
    if (modbus) c.push_back(Static(IDC_XP_EDIT_COLUMN, "# RMT", 7, col + 30, 20, 1));
    // The ids for type, address, number, read and save are those of the smaller dialogs, so they
    // name the same kind of control in all of them. The IDC_XP_ ids belong to controls the smaller
    // dialogs lack.
    c.push_back(Combo(IDC_RMT_TYPE, 8, col + 2, 50));
    c.push_back(Static(IDC_XP_ADDRESS_CAPTION, "Address", 10, col + 2, 12, 1));
    c.push_back(Edit(IDC_RMT_ADDRESS, 11, col + 2, 10, ES_NUMBER));
    c.push_back(Static(0, modbus ? "Register" : "Nr.", 10, col + 14, 10, 1));
    c.push_back(Edit(IDC_RMT_NUMBER, 11, col + 14, 10, ES_NUMBER));
    c.push_back(Edit(IDC_XP_LABEL, 11, col + 26, 26));
    c.push_back(Button(IDC_RMT_POINT_PLUS, "Point ++", 14, col + 2, 12));
    c.push_back(Button(IDC_RMT_ADDRESS_PLUS, "Address ++", 14, col + 15, 14));
    c.push_back(Check(IDC_RMT_AUTO_SAVE, "Auto save", 16, col + 2, 14));
    c.push_back(Check(IDC_XP_AUTO_TEXT, layout == ExpandedLayout::DualCore ? "Auto++ text" : "Auto inc. text", 16,
                      col + 18, 18));
    if (nvram) c.push_back(Check(IDC_XP_LAST_POINT, "Last point to poll RMT / RES_FLT", 18, col + 2, 40));
    if (modbus) {
        // These two lists use the four extra lines of the Modbus layout, at 18 and 20, inside a
        // frame that ends at 22.
        c.push_back(Combo(IDC_MB_FORMAT, 18, col + 2, 50));
        c.push_back(Combo(IDC_MB_ORDER, 20, col + 2, 50));
    }

    // commanding a point's value
    const int command = 19 + extra;
    // One line below the mapping frame: 19, 21 or 23 depending on the layout. Eight lines high, it
    // ends just above the clearing group, which starts nine lines after it.
    c.push_back(Group(IDC_XP_COMMAND_GROUP, "Command a remote point value", command, col, 54, 8));
    c.push_back(Button(IDC_XP_COMMAND_DOWN, "<<", command + 2, col + 2, 5));
    c.push_back(Edit(IDC_RMT_COMMAND_POINT, command + 2, col + 8, 7, ES_NUMBER));
    c.push_back(Button(IDC_XP_COMMAND_UP, ">>", command + 2, col + 16, 5));
    if (layout == ExpandedLayout::DualCore)
        c.push_back(Button(IDC_XP_COMMAND_READ, "Read", command + 2, col + 22, 10));
    c.push_back(Static(IDC_XP_VALUE_CAPTION, "Value", command + 2, col + 34, 8, 1));
    c.push_back(Edit(IDC_RMT_COMMAND_VALUE, command + 5, col + 2, 12));
    // In the dual core's dialog this button starts disabled, and some other code has to enable it
    // before a value can be written. The other two layouts have it ready from the start.
    c.push_back(Button(IDC_RMT_WRITE, "Write", command + 5, col + 15, 10,
                       layout == ExpandedLayout::DualCore ? WS_DISABLED : 0));
    c.push_back(Button(IDC_RMT_OVERRIDE, "Override", command + 5, col + 26, 12));
    c.push_back(Button(IDC_RMT_AUTO, "Auto", command + 5, col + 39, 10));

    // clearing the mapping, and the label cache
    const int clear = 28 + extra;
    c.push_back(Group(IDC_XP_CLEAR_GROUP, "Initialize (clear) all remote points", clear, col, 54, 5));
    if (nvram) {
        c.push_back(Button(IDC_XP_CLEAR_RMT, "Erase all remote point configuration", clear + 2, col + 2, 44));
    } else if (modbus) {
        c.push_back(Button(IDC_XP_CLEAR_RMT, "Clear RMT-51..255", clear + 2, col + 2, 22));
        c.push_back(Button(IDC_XP_CLEAR_RESFLT, "Clear RES_FLT-41.255", clear + 2, col + 26, 24));
    } else {
        c.push_back(Button(IDC_XP_CLEAR_RMT, "RMT-51..255", clear + 2, col + 2, 16));
        c.push_back(Button(IDC_XP_CLEAR_RESFLT, "RES_FLT-41.255", clear + 2, col + 20, 18));
        c.push_back(Button(IDC_XP_SYNCH, "Synch cache N1<->N2", 34, col, 24));
    }
    c.push_back(Static(IDC_XP_RANGES_GROUP, "Select ranges", 34 + extra, col + 26, 16, 1));
    // Ends at column 158, in line with the right edge of the three frames above.
    c.push_back(Button(IDCANCEL, "Exit", 34 + extra, col + 42, 12));
    // The controls above depend on the layout but are built by one function, so the dialog id and
    // the title have to be chosen to match at the end.
    if (modbus)
        return {IDD_REMOTE_MODBUS_EXPANDED, "Points for remote communications Dual Core modbus 51..255", std::move(c)};
    if (nvram)
        return {IDD_REMOTOS_EXPANDIDOS, "Points for remote communications XP-NVRAM Optomux 51..255", std::move(c)};
    return {IDD_REMOTOS_DOBLE_NUCLEO, "Points for remote communications dual core 51..255", std::move(c)};
}

DialogTemplate MaxRemoteToPollTemplate() {
    Controls c;
    // The ids are listed one by one, so the loop doesn't depend on their being consecutive. The
    // order is that of the ports, as the captions COM1 to COM3 are made from the same index.
    const int ids[3] = {IDC_MAX_POLL_COM1, IDC_MAX_POLL_COM2, IDC_MAX_POLL_COM3};
    for (int p = 0; p < 3; ++p) {
        c.push_back(Static(0, "COM" + std::to_string(p + 1), 1 + 3 * p, 1, 8));
        c.push_back(Edit(ids[p], 1 + 3 * p, 10, 8, ES_NUMBER));
    }
    // BS_DEFPUSHBUTTON makes Enter press this button while no other button has the focus.
    c.push_back(Button(IDC_MAX_POLL_OK, "OK", 11, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDC_MAX_POLL_CANCEL, "Cancel", 11, 15, 12));
    return {IDD_MAX_REMOTE_TO_POLL, "Max remote point to poll", std::move(c)};
}

DialogTemplate RemotoModbusTemplate() {
    Controls c;
    AddEditedPoint(c, IDC_MB_TYPE_CAPTION, "Type", IDC_MB_ADDRESS_CAPTION, "Register");
    c.push_back(Combo(IDC_MB_FORMAT, 9, 1, 40));
    c.push_back(Combo(IDC_MB_ORDER, 9, 43, 54));
    c.push_back(Button(IDC_RMT_POINT_PLUS, "Point ++", 12, 1, 14));
    c.push_back(Button(IDC_RMT_ADDRESS_PLUS, "Address ++", 12, 16, 16));
    c.push_back(Check(IDC_RMT_AUTO_SAVE, "Auto Save", 12, 34, 14));
    c.push_back(Button(IDC_RMT_MAX_TO_POLL, "Max remote point to poll", 12, 50, 28));
    AddLiveList(c, 15, IDC_MB_NAMES_CAPTION, "Names");
    c.push_back(Button(IDC_RMT_PAGE_PREVIOUS, "<<", 37, 1, 5));
    c.push_back(Button(IDC_RMT_PAGE_NEXT, ">>", 37, 7, 5));
    c.push_back(Static(IDC_RMT_BEAT, "", 37, 14, 14));
    AddCommandGroup(c, IDC_MB_COMMAND_GROUP, "Remote point command", 108, false);
    AddFileButtons(c, 39);
    return {IDD_REMOTO_MODBUS, "TQ ModbusRTU remote points  RMT-1.50   (MODBUS)", std::move(c)};
}

DialogTemplate BacnetPriorityTemplate() {
    // The order is the meaning: entry k belongs to priority k + 1, and the same k is used for the
    // number shown and for the button ids. MANUAL_OPERATOR, at index 7, is shown as priority 8.
    static const char* const kNames[16] = {
        "MANUAL_LIFE_SAFETY", "AUTO_LIFE_SAFETY", "AVAILABLE_3",  "AVAILABLE_4",
        "CRITICAL_EQ_CTRL",   "MIN_ON_OFF",       "AVAILABLE_7",  "MANUAL_OPERATOR",
        "AVAILABLE_9",        "AVAILABLE_10",     "AVAILABLE_11", "AVAILABLE_12",
        "AVAILABLE_13",       "AVAILABLE_14",     "AVAILABLE_15", "AVAILABLE_16"};
    static const char* const kValues[3] = {"Null", "Off", "On"};
    Controls c;
    // Each priority takes three consecutive ids, 48 in all, so an id can be turned back into its
    // row and value. "On" at priority 8 is offset 3 * 7 + 2 = 23; 23 / 3 gives row 7 and 23 % 3
    // gives value 2. The v == 0 flag starts a new set in each row; without it the whole table
    // would allow just one pressed button.
    for (int k = 0; k < 16; ++k) {
        const int row = 1 + 2 * k;
        c.push_back(Static(0, std::to_string(k + 1), row, 1, 4));
        c.push_back(Static(0, kNames[k], row, 5, 24));
        for (int v = 0; v < 3; ++v)
            c.push_back(Radio(IDC_PRIO_FIRST_BUTTON + 3 * k + v, kValues[v], row, 30 + 9 * v, 8, v == 0));
    }
    c.push_back(Static(0, "BO nr.", 1, 60, 8));
    c.push_back(Button(IDC_PRIO_PREVIOUS, "<<", 3, 60, 5));
    c.push_back(Edit(IDC_PRIO_OUTPUT, 3, 66, 8, ES_NUMBER));
    c.push_back(Button(IDC_PRIO_NEXT, ">>", 3, 75, 5));
    c.push_back(Button(IDC_PRIO_UPDATE, "Update", 6, 60, 20));
    c.push_back(Static(0, "Active priority", 9, 60, 18));
    c.push_back(Static(IDC_PRIO_ACTIVE, "", 9, 79, 6));
    c.push_back(Button(IDC_PRIO_RELEASE, "Release all priorities", 12, 60, 36));
    c.push_back(Static(0, "From", 15, 60, 8));
    c.push_back(Edit(IDC_PRIO_FROM, 15, 69, 8, ES_NUMBER));
    c.push_back(Static(0, "To", 15, 79, 5));
    c.push_back(Edit(IDC_PRIO_TO, 15, 85, 8, ES_NUMBER));
    c.push_back(Button(IDC_PRIO_RELEASE_RANGE, "Release all priorities all relays", 18, 60, 36));
    c.push_back(Static(IDC_PRIO_PROGRESS, "", 21, 60, 36));
    c.push_back(Button(IDCANCEL, "Cancel", 31, 60, 14));
    return {IDD_BACNET_PRIORITY, "BACnet priorities", std::move(c)};
}

DialogTemplate BacnetUnitsTemplate() {
    Controls c;
    // Places one caption and its field in a grid, 16 columns by 2 lines to a cell. It captures the
    // list by reference, so the controls land in the list this function returns.
    auto unit = [&c](int id, const std::string& name, int column, int line) {
        const int col = 1 + 16 * column;
        const int row = 1 + 2 * line;
        c.push_back(Static(0, name, row, col, 7));
        c.push_back(Edit(id, row, col + 8, 6, ES_NUMBER));
    };
    for (int n = 1; n <= 40; ++n) {
        const int id = n == 1 ? IDC_UNITS_AI1 : n == 2 ? IDC_UNITS_AI2 : IDC_UNITS_AI3 + n - 3;
        unit(id, "AI-" + std::to_string(n), (n - 1) / 10, (n - 1) % 10);
    }
    // The outputs take the fifth grid column, right after the four that the forty inputs fill.
    for (int n = 1; n <= 10; ++n)
        unit(IDC_UNITS_AO1 + n - 1, "AO-" + std::to_string(n), 4, n - 1);
    c.push_back(Button(IDC_UNITS_CLEAR, "Clear all to UNITS_NO_UNITS", 22, 1, 32));
    c.push_back(Button(IDC_UNITS_TABLE, "BACnet units table", 22, 35, 22));
    c.push_back(Button(IDC_UNITS_DOCUMENT, "Document", 25, 1, 14));
    c.push_back(Button(IDC_UNITS_SAVE_TO_DISK, "Save to disk", 25, 17, 18));
    c.push_back(Button(IDC_UNITS_RESTORE_FROM_DISK, "Restore from disk", 25, 37, 22));
    c.push_back(Button(IDOK, "Ok", 28, 47, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 28, 61, 12));
    return {IDD_BACNET_UNITS, "BACnet units for analog inputs AI-1..40 and analog outputs AO-1..10",
            std::move(c)};
}

DialogTemplate BelimoMpBusTemplate() {
    Controls c;
    // Main and secondary actuator.
    struct Actuator {
        // The entries are filled by position and nearly all are plain ints, so two swapped ids
        // would still compile and simply join a box to the wrong setting. Keep the order of the
        // fields and of the tables below the same.
        const char* title;
        int row, address, disabled, fixed, invert, first, second, help;
        const char *firstText, *secondText;
    };
    const Actuator actuators[2] = {
        {"Main actuator", 1, IDC_MP_ADDRESS_FIRST, IDC_MP_MAIN_DISABLED, IDC_MP_MAIN_FIXED, IDC_MP_MAIN_INVERT,
         IDC_MP_MAIN_AO1, IDC_MP_MAIN_AO9, IDC_MP_HELP_MAIN, "Use AO-1", "Use AO-9"},
        {"Secondary actuator", 10, IDC_MP_ADDRESS_FIRST + 1, IDC_MP_SECOND_DISABLED, IDC_MP_SECOND_FIXED,
         IDC_MP_SECOND_INVERT, IDC_MP_SECOND_AO2, IDC_MP_SECOND_AO10, IDC_MP_HELP_SECOND, "Use AO-2",
         "Use AO-10"},
    };
    for (const Actuator& a : actuators) {
        // Eight lines high with the next frame nine lines on, so the two actuators and two sensors
        // start at 1, 10, 19 and 28.
        c.push_back(Group(0, a.title, a.row, 1, 66, 8));
        c.push_back(Combo(a.address, a.row + 2, 3, 18));
        c.push_back(Check(a.disabled, "Disabled", a.row + 2, 23, 14));
        c.push_back(Check(a.fixed, "Fixed mapping", a.row + 2, 39, 20));
        c.push_back(Button(a.help, "?", a.row + 2, 61, 4));
        c.push_back(Check(a.invert, "Invert rotation", a.row + 5, 3, 20));
        // The flag starts a new set for each actuator, so that the choice of output for one leaves
        // the other's alone.
        c.push_back(Radio(a.first, a.firstText, a.row + 5, 25, 14, true));
        c.push_back(Radio(a.second, a.secondText, a.row + 5, 41, 15));
    }
    // Main and secondary sensor.
    struct Sensor {
        const char* title;
        int row, address, disabled, fixed, variables, help;
    };
    const Sensor sensors[2] = {
        {"Main sensor", 19, IDC_MP_ADDRESS_FIRST + 2, IDC_MP_SENSOR_DISABLED, IDC_MP_SENSOR_FIXED,
         IDC_MP_SENSOR_VARIABLES, IDC_MP_HELP_SENSOR},
        {"Secondary sensor", 28, IDC_MP_ADDRESS_FIRST + 3, IDC_MP_SENSOR2_DISABLED, IDC_MP_SENSOR2_FIXED,
         IDC_MP_SENSOR2_VARIABLES, IDC_MP_HELP_SENSOR2},
    };
    for (const Sensor& s : sensors) {
        c.push_back(Group(0, s.title, s.row, 1, 66, 8));
        c.push_back(Combo(s.address, s.row + 2, 3, 18));
        c.push_back(Check(s.disabled, "Disabled", s.row + 2, 23, 14));
        c.push_back(Check(s.fixed, "Fixed mapping", s.row + 2, 39, 20));
        c.push_back(Button(s.help, "?", s.row + 2, 61, 4));
        c.push_back(Combo(s.variables, s.row + 5, 3, 36));
    }
    // Data pool devices and manual addressing, at the right.
    c.push_back(Group(0, "Data pool devices", 1, 69, 50, 14));
    static const char* const kPool[4] = {"Disable 5th device", "Disable 6th device", "Disable 7th device",
                                         "Disable 8th device"};
    for (int d = 0; d < 4; ++d) {
        // The address lists share one run of eight ids: offsets 0 and 1 are the actuators, 2 and 3
        // the sensors, and 4 to 7 these devices. That is why d = 0 belongs to the text for the 5th
        // device. The check boxes use every second id instead, at offsets 0, 2, 4 and 6.
        c.push_back(Combo(IDC_MP_ADDRESS_FIRST + 4 + d, 3 + 3 * d, 71, 18));
        c.push_back(Check(IDC_MP_POOL_DISABLED_FIRST + 2 * d, kPool[d], 3 + 3 * d, 91, 24));
    }
    // Sits on the frame's top line, so it takes no space from the four device rows.
    c.push_back(Button(IDC_MP_HELP_POOL, "?", 1, 114, 4));
    c.push_back(Group(0, "Manual addressing", 16, 69, 50, 12));
    c.push_back(Edit(IDC_MP_SERIAL, 18, 71, 26));
    c.push_back(Combo(IDC_MP_MANUAL_ADDRESS, 18, 99, 16));
    c.push_back(Button(IDC_MP_GET_SERIAL, "MP-BUS manual get serial number", 21, 71, 44));
    c.push_back(Button(IDC_MP_ADDRESS_CHANGE, "MP-BUS manual address change", 24, 71, 44));
    c.push_back(Button(IDC_MP_AUTO_DISCOVERY, "MP-BUS automatic device discovery", 29, 69, 50));
    c.push_back(Button(IDC_MP_SEMI_DISCOVERY, "MP-BUS semi-automatic device discovery", 32, 69, 50));
    c.push_back(Button(IDC_MP_SAVE, "Save changes", 37, 69, 20));
    c.push_back(Button(IDCANCEL, "Cancel", 37, 105, 14));
    return {IDD_BELIMO_MPBUS, "Belimo MP-BUS configurator", std::move(c)};
}

} // namespace

const std::vector<std::string>& RemoteTypeItems() {
    // The object types up to ADB as every object list names them, then the two
    // kinds of device only a remote point reaches.
    static const std::vector<std::string> items = [] {
        const std::vector<std::string>& objects = ObjectTypeItems();
        // Copies the first eight texts, so ObjectTypeItems must have at least eight; with fewer
        // the end of the range would lie past the vector. The two added texts land at positions 8
        // and 9. The copy is made once, so later changes to the object list would not show here.
        std::vector<std::string> list(objects.begin(), objects.begin() + 8);
        list.push_back("Slave expansion (Helvane/TQ8)");
        list.push_back("WIRELESS point via I2C bus");
        return list;
    }();
    return items;
}

const std::vector<std::string>& HighPriorityGroupItems() {
    static const std::vector<std::string> items = [] {
        // Position n - 1 holds the group that ends at point n: position 4 is "RMT-1..5".
        // "Disabled" comes last, at position 10, and not at 0 as the empty choice does in some of
        // the other lists.
        std::vector<std::string> list = {"RMT-1"};
        for (int n = 2; n <= 10; ++n)
            list.push_back("RMT-1.." + std::to_string(n));
        list.push_back("Disabled");
        return list;
    }();
    return items;
}

const std::vector<std::string>& ModbusFormatItems() {
    // The default stands first, so position 0 is also the plain choice. A Modbus register holds 16
    // bits, so the 32 bit formats span two registers and the 64 bit ones four.
    static const std::vector<std::string> items = {
        "UINT16 unsigned 16 bit (default)", "INT16  signed 16 bit",      "INT32  signed 32 bit",
        "UINT32 unsigned 32 bit",           "INT64  signed 64 bit",      "UINT64 unsigned 64 bit",
        "FLOAT32 float IEEE 32 bit",        "DOUBLE64 double IEEE 64 bit",
    };
    return items;
}

const std::vector<std::string>& ModbusByteOrderItems() {
    // Matters for values longer than one register. The bytes 11 22 33 44 travel in that order for
    // the first entry, as 33 44 11 22 for the second, 22 11 44 33 for the third and 44 33 22 11
    // for the last.
    static const std::vector<std::string> items = {
        "Big-Endian               Normal order in the wire",
        "Little-endian            Word swapped",
        "Big-endian byte swap     Byte swapped",
        "Little-endian byte swap  Word and byte swapped",
    };
    return items;
}

const std::vector<std::string>& MpBusAddressItems() {
    static const std::vector<std::string> items = [] {
        // "--None--" takes position 0, so the position of any other entry is its MP number. The
        // "*DP" mark from 9 on changes just the text, not the numbering.
        std::vector<std::string> list = {"--None--"};
        for (int n = 1; n <= 8; ++n)
            list.push_back("MP" + std::to_string(n));
        for (int n = 9; n <= 15; ++n)
            list.push_back("MP" + std::to_string(n) + " *DP");
        return list;
    }();
    return items;
}

const std::vector<std::string>& ModbusFunctionItems() {
    // The position equals the Modbus function code in brackets, with 0 for a point that is not in
    // use. A new entry in the middle would break that match.
    static const std::vector<std::string> items = {"INVALID / Disabled", "(1)  READ_COIL", "(2)  READ_DISCRETE_INPUT",
                                                   "(3)  READ_HOLDING_REGISTER", "(4)  READ_INPUT_REGISTER"};
    return items;
}

const std::vector<std::string>& MpBusVariableItems() {
    // Each entry adds one value to the one before, so position k stands for k + 1 values.
    static const std::vector<std::string> items = {"Temperature only", "Temperature+Humidity",
                                                   "Temp.+Humidity+CO2", "Temp.+Humidity+CO2+SetPoint"};
    return items;
}

const std::vector<std::string>& MpBusManualAddressItems() {
    static const std::vector<std::string> items = [] {
        // Here too MPn stands at position n, with "PP" at 0, but the numbers go on to 16 without a
        // mark and "PPX" follows at 17. The positions of this list and of MpBusAddressItems
        // therefore agree only from 1 to 15.
        std::vector<std::string> list = {"PP"};
        for (int n = 1; n <= 16; ++n)
            list.push_back("MP" + std::to_string(n));
        list.push_back("PPX");
        return list;
    }();
    return items;
}

void RegisterRemoteTemplates() {
    // The expanded dialog is built once for each layout, and each result has its own dialog id. A
    // new layout or builder has no effect until it is added to this list.
    RegisterDialogTemplates({
        RemoteTemplate(),
        MaxRemoteToPollTemplate(),
        RemotoModbusTemplate(),
        BacnetPriorityTemplate(),
        BacnetUnitsTemplate(),
        BelimoMpBusTemplate(),
        ExpandedPointsTemplate(ExpandedLayout::DualCore),
        ExpandedPointsTemplate(ExpandedLayout::Nvram),
        ExpandedPointsTemplate(ExpandedLayout::Modbus),
    });
}
