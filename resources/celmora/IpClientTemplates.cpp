/*
 * Describes two dialogs of the IP client as data and supplies the texts for their combo boxes.
 * Each template function fills a control list through helpers that take an id, a text where there
 * is one, a row, a column and a width, then moves the list into a DialogTemplate with the dialog's
 * id and title. RegisterIpClientTemplates builds both templates and hands them over in one call.
 * The combo boxes are placed without entries; the item functions return those separately, as
 * references to vectors built once.
 */
#include "resources/celmora/IpClientTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Control ids are unique only within one dialog. Here 2834 is the document button and 2854 the
// network number, while in PointsTemplate the same values are the info text and "Copy ++". A
// handler must therefore know which dialog it serves, and IDC_IP_INFO cannot be added here without
// clashing with IDC_IPS_DOCUMENT.
DialogTemplate SocketsTemplate() {
    Controls c;
    c.push_back(Static(0, "IP socket", 1, 1, 14));
    c.push_back(Button(IDC_IP_PREVIOUS, "<<", 1, 16, 5));
    c.push_back(Combo(IDC_IP_SOCKET, 1, 22, 10));
    c.push_back(Button(IDC_IP_NEXT, ">>", 1, 33, 5));
    c.push_back(Static(0, "Protocol", 4, 1, 14));
    c.push_back(Combo(IDC_IP_PROTOCOL, 4, 16, 22));
    c.push_back(Static(0, "IP address", 7, 1, 14));
    // Spelled out in full: style 0, then row 7, column 16, width 22 and height 2. It ends at
    // column 38, like the protocol list above it.
    c.push_back(ControlTemplate{IDC_IPS_ADDRESS, ControlKind::IpAddress, "", 0, 7, 16, 22, 2});
    c.push_back(Static(0, "IP port", 10, 1, 14));
    // ES_NUMBER restricts typing to digits but sets no upper limit, so 70000 can be entered
    // although a port ends at 65535. The range has to be checked where the field is read.
    c.push_back(Edit(IDC_IPS_PORT, 10, 16, 10, ES_NUMBER));
    c.push_back(Static(0, "ID / MAC", 13, 1, 14));
    c.push_back(Edit(IDC_IPS_ID, 13, 16, 10, ES_NUMBER));
    c.push_back(Static(0, "Retry timer (sec.)", 16, 1, 14));
    c.push_back(Edit(IDC_IPS_RETRY, 16, 16, 10, ES_NUMBER));
    c.push_back(Check(IDC_IPS_USE_NETWORK, "Use network (routing/bridging)", 19, 1, 36));
    // Unlike the captions with id 0, this one has its own id, so code can address it together with
    // the number field beside it.
    c.push_back(Static(IDC_IPS_NETWORK_CAPTION, "Network nr.", 22, 1, 14));
    c.push_back(Edit(IDC_IPS_NETWORK, 22, 16, 10, ES_NUMBER));
    c.push_back(Button(IDC_IPS_READ, "Read", 25, 1, 12));
    c.push_back(Button(IDC_IPS_SAVE, "Save", 25, 14, 12));
    c.push_back(Button(IDC_IPS_DOCUMENT, "Document IP sockets", 28, 1, 25));
    c.push_back(Button(IDCANCEL, "Exit", 28, 27, 11));
    return {IDD_IP_CLIENT_SOCKETS, "IP client socket", std::move(c)};
}

// Two blocks share the grid: the point's fields start at column 1, the live value and client
// options at column 82. The buttons of row 37 run below the left block as far as column 84, so
// that row has no room for a control at column 82.
DialogTemplate PointsTemplate() {
    Controls c;
    // the point
    c.push_back(Static(0, "IP remote point", 1, 1, 16));
    c.push_back(Button(IDC_IPP_FIRST, "|<<", 1, 18, 5));
    c.push_back(Button(IDC_IP_PREVIOUS, "<<", 1, 24, 5));
    c.push_back(Edit(IDC_IPP_POINT, 1, 30, 7, ES_NUMBER));
    c.push_back(Button(IDC_IP_NEXT, ">>", 1, 38, 5));
    c.push_back(Button(IDC_IPP_LAST, ">>|", 1, 44, 5));
    c.push_back(Button(IDC_IPP_PREV_GROUP, "prev.", 1, 50, 8));
    c.push_back(Button(IDC_IPP_NEXT_GROUP, "next", 1, 59, 8));
    c.push_back(Button(IDC_IPP_READ, "Read current", 4, 1, 16));
    c.push_back(Button(IDC_IPP_WRITE_CHANGES, "Write changes", 4, 18, 16));
    c.push_back(Button(IDC_IPP_COPY, "Copy ++", 4, 35, 12));
    c.push_back(Button(IDC_IPP_DELETE, "Delete (clear)", 4, 48, 19));
    c.push_back(Static(0, "Protocol", 7, 1, 16));
    c.push_back(Combo(IDC_IP_PROTOCOL, 7, 18, 24));
    c.push_back(Static(0, "IP socket", 10, 1, 16));
    c.push_back(Combo(IDC_IP_SOCKET, 10, 18, 40));
    c.push_back(Button(IDC_IPP_EDIT_SOCKETS, "Edit IP addresses", 10, 59, 20));
    c.push_back(Static(0, "Data type", 13, 1, 16));
    c.push_back(Combo(IDC_IPP_TYPE, 13, 18, 40));
    c.push_back(Static(0, "Channel", 16, 1, 16));
    c.push_back(Edit(IDC_IPP_CHANNEL, 16, 18, 12, ES_NUMBER));
    c.push_back(Check(IDC_IPP_ZERO_BASE, "BACnet use ZERO base", 16, 32, 26));
    c.push_back(Static(0, "Quantity / priority", 19, 1, 16));
    c.push_back(Combo(IDC_IPP_QUANTITY, 19, 18, 8));
    c.push_back(Static(IDC_IPP_FORMAT_CAPTION, "Format", 22, 1, 16));
    c.push_back(Combo(IDC_IPP_FORMAT, 22, 18, 40));
    c.push_back(Static(IDC_IPP_ORDER_CAPTION, "Byte order", 25, 1, 16));
    c.push_back(Combo(IDC_IPP_ORDER, 25, 18, 40));
    c.push_back(Static(0, "Points polled", 28, 1, 16));
    c.push_back(Edit(IDC_IPP_POLLED, 28, 18, 8, ES_NUMBER));
    c.push_back(Button(IDC_IPP_POLLED_SET, "Set", 28, 27, 6));
    // live status and commands
    c.push_back(Check(IDC_IPP_ON_LINE, "On line value", 1, 82, 18));
    c.push_back(Check(IDC_IPP_CLEAR_STATISTICS, "Clear IP comm. statistics", 1, 101, 28));
    // Has no ES_NUMBER, unlike the point and channel fields, because that style would block typing
    // a minus sign or a decimal point.
    c.push_back(Edit(IDC_IPP_VALUE, 4, 82, 14));
    c.push_back(Button(IDC_IPP_COMMAND_WRITE, "Write", 4, 97, 10));
    c.push_back(Button(IDC_IPP_OVERRIDE, "Override", 4, 108, 11));
    c.push_back(Button(IDC_IPP_AUTO, "Auto", 4, 120, 9));
    // Twenty rows high from row 7, so it covers rows 7 to 26 and leaves row 27 free above the
    // client options. A taller text area would run into them.
    c.push_back(Static(IDC_IP_INFO, "", 7, 82, 47, 20));
    // client options
    c.push_back(Check(IDC_IPP_MODBUS_CLIENT, "Modbus-TCP client enabled", 28, 82, 30));
    c.push_back(Check(IDC_IPP_BACNET_CLIENT, "BACnet/IP client enabled", 30, 82, 30));
    c.push_back(Check(IDC_IPP_ROLLOVER, "Close TCP socket on rollover", 32, 82, 30));
    c.push_back(Static(0, "Offline after (sec.)", 34, 82, 20));
    c.push_back(Edit(IDC_IPP_OFFLINE, 34, 103, 7, ES_NUMBER));
    c.push_back(Button(IDC_IPP_OFFLINE_SET, "Set", 34, 111, 6));
    // the database and its files
    c.push_back(Button(IDC_IPP_CLEAR_ALL, "Clear all remote points and sockets", 31, 1, 40));
    c.push_back(Button(IDC_IPP_DOCUMENT, "Document IP remote points", 34, 1, 28));
    c.push_back(Check(IDC_IPP_INCLUDE_STATUS, "Include current value and status", 34, 30, 36));
    c.push_back(Button(IDC_IPP_EXPORT, "Export to CSV file", 37, 1, 22));
    c.push_back(Button(IDC_IPP_IMPORT, "Import from CSV file", 37, 24, 22));
    c.push_back(Button(IDC_IPP_SAVE_TO_DISK, "Save to disk", 37, 47, 16));
    c.push_back(Button(IDC_IPP_RESTORE_FROM_DISK, "Restore from disk", 37, 64, 20));
    c.push_back(Button(IDCANCEL, "Exit", 37, 117, 12));
    return {IDD_IP_CLIENT_POINTS, "IP client remote points", std::move(c)};
}

} // namespace

// The vector is built on the first call and lives until the program ends, so the returned
// reference stays valid and repeated calls cost no copy. The other item functions work the same
// way.
const std::vector<std::string>& IpProtocolItems() {
    static const std::vector<std::string> items = {"None (NULL)", "BACnet IP", "Modbus TCP"};
    return items;
}

// The disabled entry comes last here, at position 9, but first in the Modbus list. Code that maps
// a list position to a type cannot use one rule for both.
const std::vector<std::string>& IpBacnetTypeItems() {
    static const std::vector<std::string> items = {
        "Analog input",      "Analog output",      "Analog value",      "Binary input",
        "Binary output",     "Binary value",       "Multi-state input", "Multi-state output",
        "Multi-state value", "BACnet/IP -- NULL:INVALID:disabled"};
    return items;
}

// With the disabled entry at position 0, each remaining entry's position equals the number in its
// text: "(3)  READ_HOLDING_REGISTER" is at position 3. Inserting or reordering entries breaks that
// match.
const std::vector<std::string>& IpModbusTypeItems() {
    static const std::vector<std::string> items = {"Modbus-TCP -- NULL:INVALID:disabled", "(1)  READ_COIL",
                                                   "(2)  READ_DISCRETE_INPUT", "(3)  READ_HOLDING_REGISTER",
                                                   "(4)  READ_INPUT_REGISTER"};
    return items;
}

const std::vector<std::string>& IpNoneTypeItems() {
    static const std::vector<std::string> items = {"NULL (no master protocol selected)"};
    return items;
}

void RegisterIpClientTemplates() {
    RegisterDialogTemplates({SocketsTemplate(), PointsTemplate()});
}
