/*
 * Builds and registers the one dialog for the GTW7 port settings. PortGroup lays out the same
 * block of serial settings twice, once for each COM port, with a shifted column and shifted ids.
 * The template builder then adds the BACnet, fire printer parser, register mapping and save
 * controls below the two blocks at fixed rows.
 */
#include "resources/celmora/GatewayPortTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Ids move by 10 for each port, so the address edit is 3700 for port 0 and 3710 for port 1. Only
// ports 0 and 1 fit: port 2 would put its "Func. 16" radio on 3729, which is already "Func. 06" of
// port 0.
void PortGroup(Controls& c, int port, const char* caption, int col) {
    const int d = port * IDC_GP_PORT_STEP;
    c.push_back(Group(0, caption, 1, col, 44, 25));
    c.push_back(Static(0, "Address", 3, col + 1, 16));
    c.push_back(Edit(IDC_GP_ADDRESS + d, 3, col + 18, 8, ES_NUMBER));
    c.push_back(Static(0, "Protocol", 5, col + 1, 16));
    c.push_back(Combo(IDC_GP_PROTOCOL + d, 5, col + 18, 25));
    c.push_back(Static(0, "Baud rate", 7, col + 1, 16));
    c.push_back(Combo(IDC_GP_BAUD + d, 7, col + 18, 25));
    c.push_back(Static(0, "Stop bits", 9, col + 1, 16));
    c.push_back(Combo(IDC_GP_STOP + d, 9, col + 18, 25));
    c.push_back(Static(0, "Parity", 11, col + 1, 16));
    c.push_back(Combo(IDC_GP_PARITY + d, 11, col + 18, 25));
    c.push_back(Static(0, "Modbus timeout x10ms", 13, col + 1, 22));
    c.push_back(Edit(IDC_GP_TIMEOUT + d, 13, col + 24, 6, ES_NUMBER));
    c.push_back(Static(IDC_GP_TIMEOUT_NOTE + d, "**Min 200 ms", 13, col + 31, 13));
    c.push_back(Static(0, "Delay between polls ms", 15, col + 1, 22));
    c.push_back(Edit(IDC_GP_DELAY + d, 15, col + 24, 6, ES_NUMBER));
    c.push_back(Static(IDC_GP_DELAY_NOTE + d, "**Min 5 ms", 15, col + 31, 13));
    c.push_back(Static(0, "Modbus master writes", 17, col + 1, 22));
    // true is passed for the first radio of each set and left out for those that follow it; keep
    // that pattern when adding a radio.
    c.push_back(Radio(IDC_GP_FUNC16 + d, "Func. 16", 19, col + 1, 10, true));
    c.push_back(Radio(IDC_GP_FUNC06 + d, "Func. 06", 19, col + 12, 10));
    // This pair moves by port, not by d: 3740 and 3741, then 3742 and 3743. A step of 10 would put
    // port 1 on 3750, the id of the MAX_MASTER edit.
    c.push_back(Radio(IDC_GP_FUNC05 + port, "Func. 05", 21, col + 1, 10, true));
    // c.back() is the radio appended just before, so nothing may be pushed between the two lines.
    c.back().style |= WS_DISABLED;
    c.push_back(Radio(IDC_GP_FUNC15 + port, "Func. 15", 21, col + 12, 10));
    c.back().style |= WS_DISABLED;
}

// The port blocks are 44 columns wide at columns 1 and 47, and 25 rows high from row 1. That is
// why the lower groups can start at row 27 in the same two columns.
DialogTemplate CommSetupGtw7Template() {
    Controls c;
    PortGroup(c, 0, "COM1 (COM3 in GTWQP+)", 1);
    PortGroup(c, 1, "COM2 (Rasp.PI/Arduino in GTWQP+)", 47);
    c.push_back(Group(0, "BACnet", 27, 1, 44, 17));
    c.push_back(Static(0, "MAX_MASTER", 29, 2, 22));
    c.push_back(Edit(IDC_GP_MAX_MASTER, 29, 25, 8, ES_NUMBER));
    c.push_back(Static(0, "BACnet/MSTP device ID", 31, 2, 22));
    c.push_back(Edit(IDC_GP_MSTP_ID, 31, 25, 8, ES_NUMBER));
    c.push_back(Static(0, "Break on no token, sec.", 33, 2, 22));
    c.push_back(Edit(IDC_GP_BREAK, 33, 25, 8, ES_NUMBER));
    // The three radios take 3753 to 3755. The next id, 3756, belongs to the IP id edit, so a
    // fourth choice would need renumbering.
    c.push_back(Radio(IDC_GP_ID_SOURCE, "Use last digit of IP", 35, 2, 26, true));
    c.push_back(Radio(IDC_GP_ID_SOURCE + 1, "Use NVRAM in GTW7/QPplus", 37, 2, 26));
    c.push_back(Radio(IDC_GP_ID_SOURCE + 2, "Use EEPROM in TQ", 39, 2, 26));
    c.push_back(Edit(IDC_GP_IP_ID, 37, 30, 8, ES_NUMBER));
    c.push_back(Button(IDC_GP_SAVE_ID, "Save ID", 39, 30, 12));
    c.push_back(Static(IDC_GP_ID_LINE, "", 41, 2, 42));
    c.push_back(Group(0, "Fire printer parser", 27, 47, 44, 9));
    c.push_back(Radio(IDC_GP_FIRE_RESFLT, "Use GTW7 RES_FLT", 29, 48, 20, true));
    c.push_back(Radio(IDC_GP_FIRE_REMOTES, "Use GTW7 remotes", 29, 69, 20));
    c.push_back(Static(0, "First register", 31, 48, 20));
    c.push_back(Edit(IDC_GP_FIRE_FIRST, 31, 69, 8, ES_NUMBER));
    c.push_back(Button(IDC_GP_FIRE_CHECK, "Check printer parser remap", 33, 48, 30));
    // The long mapping texts get two rows each to wrap within 44 columns, so they start at rows
    // 37, 39 and 41.
    c.push_back(Static(0, "Modbus TCP alternate mapping for remotes into holding registers:", 37, 47, 44, 2));
    c.push_back(Static(0, "GTW7.RMT.COM1 -- 6501-7000 (only the first 500 available on alternate mapping)", 39, 47, 44,
                       2));
    c.push_back(Static(0, "GTW7.RMT.COM2 -- 4501-5000 (only the first 500 available on alternate mapping)", 41, 47, 44,
                       2));
    c.push_back(Static(0, "GTW7.RMT.IP -- 2501-2750", 43, 47, 21));
    c.push_back(Static(0, "GTW7.RES_FLT -- 3501-3755", 43, 69, 22));
    c.push_back(Combo(IDC_GP_FLOAT_TYPE, 45, 47, 30));
    c.push_back(Check(IDC_GP_FLOAT_SUPPORT, "Float support", 45, 78, 13));
    c.push_back(Button(IDC_GP_SAVE, "Save", 48, 1, 14));
    c.push_back(Button(IDC_GP_SAVE_RESTART, "Save + restart GTW7", 48, 16, 22));
    c.push_back(Button(IDC_GP_DEFAULTS, "Default values", 48, 39, 18));
    c.push_back(Button(IDCANCEL, "Cancel", 48, 77, 14));
    return {IDD_COMM_SETUP_GTW7, "GTW7 comm port settings", std::move(c)};
}

} // namespace

// Takes a list, so another dialog of this kind can be added as a further element.
void RegisterGatewayPortTemplates() {
    RegisterDialogTemplates({CommSetupGtw7Template()});
}
