/*
 * Builds the one dialog that searches for BACnet MS/TP devices and points, and supplies the texts
 * of its two combo boxes. The layout is a flat list of controls placed by row, column and width,
 * which is handed over for registration together with the dialog's id and title. The combo box
 * calls carry no items, so the type and priority texts come from the two list functions. Those
 * lists are built on first use and then shared by reference, while the template is built again
 * whenever it is registered.
 */
#include "resources/celmora/MstpDiscoveryTemplates.h"

#include <utility>

#include "platform/ui/Afx.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "resources/celmora/TemplateControls.h"

using namespace template_controls;

namespace {

// Three columns: the result text; the on-line devices and the database; the
// point discovery and the present value.
constexpr int kMiddle = 55;
// The middle group ends at 55 + 48 = 103, so this start leaves two units of gap. It has to move
// along with kMiddle or kGroupWidth.
constexpr int kRight = 105;
constexpr int kGroupWidth = 48;
constexpr int kRightWidth = 52; // the priority list needs the room
// Leaves one unit free at both sides of a middle group: 48 - 2 = 46.
constexpr int kInner = 46;

DialogTemplate MstpOnlineTemplate() {
    Controls c;
    c.push_back(Static(IDC_MSTP_RESULT, "", 1, 1, 52, 54));
    c.push_back(Progress(IDC_MSTP_PROGRESS, 57, 1, 52));

    // The parts of a split row are offsets from m and should end by m + 46. The Set button, for
    // example, starts at m + 36 and is 10 wide.
    const int m = kMiddle + 1;
    c.push_back(Group(IDC_MSTP_GROUP_DEVICES, "On-line devices", 1, kMiddle, kGroupWidth, 36));
    c.push_back(Button(IDC_MSTP_REFRESH, "Refresh on-line MACs", 3, m, kInner));
    c.push_back(Button(IDC_MSTP_EXPORT, "Export on-line MACs", 6, m, kInner));
    c.push_back(Check(IDC_MSTP_CLEAR_PREVIOUS, "Clear previous results", 9, m, kInner));
    c.push_back(Button(IDC_MSTP_DISCOVER_DEVICES, "Discover devices", 12, m, kInner));
    c.push_back(Check(IDC_MSTP_NAMES_ON_DISCOVERY, "Get names on discovery", 15, m, kInner));
    c.push_back(Button(IDC_MSTP_DEVICE_NAMES, "Get device names", 18, m, kInner));
    c.push_back(Button(IDC_MSTP_VENDOR_NAMES, "Get vendor names", 21, m, kInner));
    c.push_back(Button(IDC_MSTP_MODEL_NAMES, "Get model names", 24, m, kInner));
    c.push_back(Button(IDC_MSTP_OPEN_DEVICE_FILES, "Open generated device discovery files", 27, m, kInner));
    c.push_back(
        Check(IDC_MSTP_REMOVE_ERRORS, "Remove errors from discovery files automatically", 30, m, kInner));
    c.push_back(Static(IDC_MSTP_LABEL_MAX_INFO, "MSTP Max_Info_Frames", 33, m, 26));
    c.push_back(Edit(IDC_MSTP_MAX_INFO_FRAMES, 33, m + 27, 8));
    c.push_back(Button(IDC_MSTP_SET, "Set", 33, m + 36, 10));

    // Starts one row below the devices group (1 + 36 = 37) and ends at 38 + 21 = 59, level with
    // the frame of "One object" (23 + 36 = 59).
    c.push_back(Group(IDC_MSTP_GROUP_ADD, "GTW7 database (COM1)", 38, kMiddle, kGroupWidth, 21));
    c.push_back(Static(IDC_MSTP_LABEL_COM1, "COM1 points", 40, m, 20));
    c.push_back(Edit(IDC_MSTP_COM1_FIRST, 40, m + 21, 10));
    c.push_back(Static(IDC_MSTP_LABEL_COM1_TO, "..", 40, m + 32, 3));
    c.push_back(Edit(IDC_MSTP_COM1_LAST, 40, m + 36, 10));
    c.push_back(Static(IDC_MSTP_LABEL_POINTS, "Points to add", 43, m, 20));
    c.push_back(Edit(IDC_MSTP_POINTS, 43, m + 21, 10));
    c.push_back(Static(IDC_MSTP_LABEL_FROM, "From", 46, m, 20));
    c.push_back(Edit(IDC_MSTP_FROM, 46, m + 21, 10));
    c.push_back(Static(IDC_MSTP_LABEL_TO, "To", 46, m + 32, 3));
    c.push_back(Edit(IDC_MSTP_TO, 46, m + 36, 10));
    c.push_back(Static(IDC_MSTP_LABEL_REPEAT, "Repeat for next MACs", 49, m, 34));
    c.push_back(Edit(IDC_MSTP_REPEAT, 49, m + 36, 10));
    c.push_back(Check(IDC_MSTP_GROW, "Grow RMT point DB as needed by added points", 52, m, kInner));
    c.push_back(Button(IDC_MSTP_ADD_POINTS, "Add to remotes database", 55, m, kInner));

    const int r = kRight + 1;
    c.push_back(Group(IDC_MSTP_GROUP_POINTS, "Objects of one device", 1, kRight, kRightWidth, 21));
    c.push_back(Radio(IDC_MSTP_USE_MAC, "Use MAC address", 3, r, 22, true));
    c.push_back(Radio(IDC_MSTP_USE_DEVICE_ID, "Use DEVICE-ID", 3, r + 23, 23));
    c.push_back(Static(IDC_MSTP_LABEL_ENTRY, "MAC / DEVICE-ID", 6, r, 24));
    c.push_back(Edit(IDC_MSTP_DISCOVERY_ENTRY, 6, r + 25, 21));
    c.push_back(Check(IDC_MSTP_ADD_NAME, "Add point name", 9, r, 22));
    c.push_back(Check(IDC_MSTP_ADD_VALUE, "Add point present val.", 9, r + 23, 23));
    c.push_back(Button(IDC_MSTP_POINT_DISCOVERY, "Point discovery", 12, r, kInner));
    c.push_back(Button(IDC_MSTP_OPEN_POINT_FILES, "Open generated point discovery files", 15, r, kInner));

    c.push_back(Group(IDC_MSTP_GROUP_VALUE, "One object", 23, kRight, kRightWidth, 36));
    c.push_back(Static(IDC_MSTP_LABEL_MAC, "MAC address", 25, r, 18));
    c.push_back(Edit(IDC_MSTP_COMMAND_MAC, 25, r + 19, 10));
    c.push_back(Static(IDC_MSTP_LABEL_TYPE, "Object type", 28, r, 18));
    c.push_back(Combo(IDC_MSTP_OBJECT_TYPE, 28, r + 19, 27));
    c.push_back(Static(IDC_MSTP_LABEL_INSTANCE, "Object instance", 31, r, 18));
    c.push_back(Button(IDC_MSTP_PREVIOUS, "<<", 31, r + 19, 5));
    c.push_back(Edit(IDC_MSTP_INSTANCE, 31, r + 25, 15));
    c.push_back(Button(IDC_MSTP_NEXT, ">>", 31, r + 41, 5));
    // The priority combo box starts at r + 11 = 117 and ends at 156, one unit inside the frame's
    // end at 105 + 52 = 157.
    c.push_back(Static(IDC_MSTP_LABEL_PRIORITY, "Priority", 34, r, 10));
    c.push_back(Combo(IDC_MSTP_PRIORITY, 34, r + 11, 39));
    c.push_back(Static(IDC_MSTP_LABEL_VALUE, "Present value", 37, r, 18));
    c.push_back(Edit(IDC_MSTP_VALUE, 37, r + 19, 15));
    c.push_back(Button(IDC_MSTP_READ_VALUE, "Read present value", 40, r, kInner));
    c.push_back(Button(IDC_MSTP_WRITE, "Write new value", 43, r, 30));
    c.push_back(Button(IDC_MSTP_WRITE_0, "W-0", 43, r + 31, 7));
    c.push_back(Button(IDC_MSTP_WRITE_1, "W-1", 43, r + 39, 7));
    c.push_back(Button(IDC_MSTP_RELINQUISH, "Auto (Relinquish  def.)", 46, r, kInner));
    c.push_back(Check(IDC_MSTP_ALL_PRIORITIES, "Auto all 16  priorities", 49, r, kInner));

    // Aligned with the right frame: 105 + 52 - 14 = 143. Windows also sends IDCANCEL for the Esc
    // key.
    c.push_back(Button(IDCANCEL, "Exit", 57, kRight + kRightWidth - 14, 14));
    return {IDD_BACNET_MSTP_ONLINE, "BACnet/MSTP on line devices in GTW7/COM1 and device/point discovery",
            std::move(c)};
}

} // namespace

// Positions 0 to 5 agree with the BACnet object type numbers, but the multistate types at 6, 7 and
// 8 are 13, 14 and 19 in the standard, so a list position is not a type number.
const std::vector<std::string>& MstpObjectTypeItems() {
    static const std::vector<std::string> items = {
        "Analog input", "Analog output",    "Analog value",      "Binary input",     "Binary output",
        "Binary value", "Multistate input", "Multistate output", "Multistate value",
    };
    return items;
}

const std::vector<std::string>& MstpPriorityItems() {
    // The gateway database's list, but for priority 0, which is never sent here.
    static const std::vector<std::string> items = [] {
        // Works on a copy, so the gateway dialog's own list keeps its first text. Replacing that
        // text instead of erasing it leaves the other priorities at their positions; front() needs
        // a list that is not empty.
        std::vector<std::string> list = GatewayPriorityItems();
        list.front() = "0 None -- (do not use)";
        return list;
    }();
    return items;
}

void RegisterMstpDiscoveryTemplates() {
    RegisterDialogTemplates({MstpOnlineTemplate()});
}
