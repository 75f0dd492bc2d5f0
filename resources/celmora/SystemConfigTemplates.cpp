/*
 * Describes the dialogs for the controller's system settings and communication ports, for the LCD
 * labels and the LCD viewer, and gives the entries for their lists. Small helpers add the patterns
 * that come back often, such as a port's settings or a label with its edit, and each builder
 * returns a finished template for RegisterSystemConfigTemplates to hand over. The combo boxes are
 * described without entries; the functions at the end return the texts. In those texts the
 * position counts, because a combo box reports a selection by its index.
 */
#include "resources/celmora/SystemConfigTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Two columns for the ports and the system's settings, and a wide third one,
// 165 units in all, 56 rows: a laptop's screen (1366 x 768) shows it whole with
// the desktop's font. The third column's group labels are long ("Local output
// state if equipment fails on COM configured as slaves"): its groups span it
// whole, or share it two by two below them.
constexpr int kA = 0, kB = 42, kC = 83;
// The left half is 41 wide and ends at 124, so the right half at 125 leaves a gap of one unit.
// With its 40 units it ends at 165, level with the full-width groups.
constexpr int kHalf = kC + 42; // the third column's right half
// The frames of COM2 and of the system settings both reach down to this row, so the first two
// columns end level.
constexpr int kBottom = 56;

// Adds the five rows that COM1 and COM2 have in common, from row to row + 8, each two units high.
// Everything after c is an int, so two swapped ids still compile and merely connect the wrong
// control; check the order against this signature when changing a call. The caption "Baud" has no
// id parameter and gets 0.
void PortRows(Controls& c, int row, int address, int dip, int baud, int stop, int parity, int protocol,
              int addressText, int slaveText, int stopText, int parityText, int protocolText) {
    c.push_back(Static(addressText, "Address", row, kA + 1, 8));
    c.push_back(Edit(address, row, kA + 9, 6, ES_NUMBER));
    c.push_back(Check(dip, "Use DIP-SW for address", row, kA + 16, 23));
    c.push_back(Static(slaveText, "Slave", row + 2, kA + 1, 8));
    c.push_back(Static(0, "Baud", row + 2, kA + 9, 6));
    c.push_back(Combo(baud, row + 2, kA + 16, 14));
    c.push_back(Static(stopText, "Stop bits", row + 4, kA + 1, 14));
    c.push_back(Combo(stop, row + 4, kA + 16, 14));
    c.push_back(Static(parityText, "Parity", row + 6, kA + 1, 14));
    c.push_back(Combo(parity, row + 6, kA + 16, 20));
    c.push_back(Static(protocolText, "Protocol", row + 8, kA + 1, 8));
    c.push_back(Combo(protocol, row + 8, kA + 9, 29));
}

// A question mark button two units wide. The id is the only thing that tells one from another, so
// each call needs its own.
ControlTemplate Help(int id, int row, int col) {
    return Button(id, "?", row, col, 2);
}

// Puts the edit one unit after the label. With the default widths and column kB + 1 = 43, the
// label ends at 75 and the edit spans 76 to 81, exactly where the help button at kB + 39 begins.
// Wider values in column B would therefore cover that button.
void LabelledEdit(Controls& c, int textId, const char* text, int id, int row, int col, int labelWidth = 32,
                  int editWidth = 5) {
    c.push_back(Static(textId, text, row, col, labelWidth));
    c.push_back(Edit(id, row, col + labelWidth + 1, editWidth));
}

// Fills the columns from left to right; the row numbers are absolute, so a new line in a column
// means moving those below it. Each frame is added before its contents. Controls created with
// WS_DISABLED stay unusable until the dialog's code enables them.
DialogTemplate Com1Com2Template() {
    Controls c;
    // column A: COM1 and COM2
    c.push_back(Group(IDT_SYS_GROUP_COM1, "Config. COM1", 0, kA, 42, 16));
    // Starting at row 1, the protocol line falls on row 9 and the block ends at 11, where the
    // bridging text begins.
    PortRows(c, 1, IDC_SYS_COM1_ADDRESS, IDC_SYS_COM1_DIP, IDC_SYS_COM1_BAUD, IDC_SYS_COM1_STOP,
             IDC_SYS_COM1_PARITY, IDC_SYS_COM1_PROTOCOL, IDT_SYS_COM1_ADDRESS, IDT_SYS_COM1_SLAVE,
             IDT_SYS_COM1_STOP, IDT_SYS_COM1_PARITY, IDT_SYS_COM1_PROTOCOL);
    c.push_back(Static(IDT_SYS_COM1_BRIDGING, "Bridging Min/Max between: COM1/SPI <-> COM2", 11, kA + 1, 39));
    c.push_back(Edit(IDC_SYS_BRIDGE_MIN, 13, kA + 1, 6, ES_NUMBER));
    c.push_back(Edit(IDC_SYS_BRIDGE_MAX, 13, kA + 8, 6, ES_NUMBER));
    c.push_back(Help(1734, 1, kA + 39));
    c.push_back(Help(1738, 9, kA + 39));
    c.push_back(Help(1737, 13, kA + 16));
    c.push_back(Group(IDT_SYS_GROUP_COM2, "Config. COM2", 16, kA, 42, kBottom - 16));
    // The same block 16 rows further down, which is why the help buttons for address and protocol
    // move from rows 1 and 9 to 17 and 25.
    PortRows(c, 17, IDC_SYS_COM2_ADDRESS, IDC_SYS_COM2_DIP, IDC_SYS_COM2_BAUD, IDC_SYS_COM2_STOP,
             IDC_SYS_COM2_PARITY, IDC_SYS_COM2_PROTOCOL, IDT_SYS_COM2_ADDRESS, IDT_SYS_COM2_SLAVE,
             IDT_SYS_COM2_STOP, IDT_SYS_COM2_PARITY, IDT_SYS_COM2_PROTOCOL);
    c.push_back(Static(IDT_SYS_COM2_STATUS, "Comm status mapping in RES_BITS.", 27, kA + 1, 36));
    c.push_back(Help(1735, 17, kA + 39));
    c.push_back(Help(1739, 25, kA + 39));
    c.push_back(Help(1752, 27, kA + 39));
    c.push_back(Static(IDC_SYS_STATUS_FIRST_LABEL, "Start RES_BIT-0", 29, kA + 1, 17));
    c.push_back(Edit(IDC_SYS_STATUS_FIRST, 29, kA + 19, 6, ES_NUMBER));
    c.push_back(Static(IDT_SYS_COM2_QTTY, "Qtty.", 29, kA + 26, 7));
    c.push_back(Edit(IDC_SYS_STATUS_COUNT, 29, kA + 34, 6, ES_NUMBER));
    c.push_back(Static(IDT_SYS_COM2_PRIORITY, "Poll priority", 31, kA + 1, 16));
    c.push_back(Combo(IDC_SYS_HIGH_PRIORITY, 31, kA + 18, 12));
    c.push_back(Help(1758, 31, kA + 32));
    c.push_back(Edit(IDC_SYS_POLLING_TIME, 33, kA + 18, 6, ES_NUMBER));
    c.push_back(Static(0, "x200 ms", 33, kA + 25, 9));
    // Narrower label and wider edit than the defaults: the label takes columns 1 to 23 and the
    // edit 24 to 30, inside the frame of column A.
    LabelledEdit(c, 0, "Max remote pt. COM2", IDC_SYS_MAX_REMOTE_COM2, 35, kA + 1, 22, 6);
    c.push_back(Static(0, "LED comm", 37, kA + 1, 10));
    c.push_back(Combo(IDC_SYS_COMM_LEDS, 37, kA + 12, 18));
    c.push_back(Help(1757, 37, kA + 32));
    c.push_back(Check(IDC_SYS_RS485_COM1, "Usa COM1", 39, kA + 1, 12));
    c.push_back(Static(IDC_SYS_MODEL_LABEL, "TQ8-SF", 39, kA + 14, 10));
    c.push_back(Help(1756, 39, kA + 26));
    LabelledEdit(c, 0, "Offline as slave minutes", IDC_SYS_OFFLINE_MINUTES, 41, kA + 1, 26, 6);
    c.push_back(Static(0, "(2..10 or 256)", 43, kA + 1, 18));
    c.push_back(Static(0, "/ COM2<->COM3 ", 43, kA + 21, 16));
    LabelledEdit(c, 0, "Offline as slave RES_FLT", IDC_SYS_OFFLINE_RESFLT, 45, kA + 1, 26, 6);
    c.push_back(Static(0, "(1..255 or 256)", 47, kA + 1, 18));

    // column B: system configuration
    c.push_back(Group(IDT_SYS_GROUP_SYSTEM, "System configuration", 0, kB, 41, kBottom));
    LabelledEdit(c, IDT_SYS_LCD_ADDRESS, "LCD address", IDC_SYS_LCD_ADDRESS, 1, kB + 1);
    c.push_back(Static(IDT_SYS_LCD_ADDRESS_NOTE, "255=i2c,  0=no LCD", 3, kB + 1, 30));
    LabelledEdit(c, IDT_SYS_TRIM, "Real time clock adjust +/- sec. x day", IDC_SYS_CLOCK_TRIM, 5, kB + 1);
    c.push_back(Static(IDT_SYS_TRIM_UP, "1..25 = increment", 7, kB + 1, 17));
    c.push_back(Static(IDT_SYS_TRIM_DOWN, "101.125 = decrement-100", 7, kB + 19, 21));
    LabelledEdit(c, IDT_SYS_RELAY_TIME, "Inter relay time ( x50ms )", IDC_SYS_RELAY_TIME, 9, kB + 1);
    LabelledEdit(c, IDT_SYS_AI_INTEGRATION, "Analog input integ. (x200ms)", IDC_SYS_AI_INTEGRATION, 11, kB + 1);
    LabelledEdit(c, IDT_SYS_LCD_SCREEN, "LCD default screen, default = 1", IDC_SYS_LCD_SCREEN, 13, kB + 1);
    LabelledEdit(c, IDT_SYS_BBT, "BBT address (Broadcast Block Transfer)", IDC_SYS_BBT_ADDRESS, 15, kB + 1);
    LabelledEdit(c, 0, "LCD chRX", IDC_SYS_LCD_CHRX, 17, kB + 1);
    LabelledEdit(c, 0, "RmtOVRblk#", IDC_SYS_OVERRIDE_BLOCK, 19, kB + 1);
    LabelledEdit(c, 0, "LCD standby", IDC_SYS_LCD_STANDBY, 21, kB + 1);
    LabelledEdit(c, 0, "TQSF ADC offset", IDC_SYS_TQSF_OFFSET, 23, kB + 1);
    LabelledEdit(c, 0, "Max XP pt.", IDC_SYS_MAX_XP, 25, kB + 1);
    c.push_back(Help(1740, 1, kB + 39));
    c.push_back(Help(1742, 5, kB + 39));
    c.push_back(Help(1743, 9, kB + 39));
    c.push_back(Help(1744, 11, kB + 39));
    c.push_back(Help(1745, 13, kB + 39));
    c.push_back(Help(1746, 15, kB + 39));
    c.push_back(Help(1748, 17, kB + 39));
    c.push_back(Help(1747, 19, kB + 39));
    c.push_back(Help(1759, 21, kB + 39));
    c.push_back(Help(1760, 23, kB + 39));
    c.push_back(Help(1761, 25, kB + 39));
    c.push_back(Static(0, "Dual core lang.", 27, kB + 1, 18));
    c.push_back(Combo(IDC_SYS_DUAL_LANGUAGE, 27, kB + 20, 20));
    c.push_back(Static(IDT_SYS_OVERRIDE_SCOPE, "Binary outputs override", 29, kB + 1, 26));
    // Starts a set of its own for the two scopes; the next radio button with a true as its last
    // argument starts another.
    c.push_back(Radio(IDC_SYS_SCOPE_8X, "8x", 29, kB + 28, 5, true));
    c.push_back(Radio(IDC_SYS_SCOPE_40X, "40x", 29, kB + 34, 6));
    c.push_back(Check(IDC_SYS_PB1_OVERRIDE, "Enable PB1 local override LUC8", 31, kB + 1, 37));
    c.push_back(Help(1741, 31, kB + 39));
    // \xB4 is a single byte, the acute accent in Latin-1 and Windows-1252, not a UTF-8 sequence.
    // The escape ends at the s only because s is no hexadecimal digit; a letter from a to f there
    // would be taken into it.
    c.push_back(Check(IDC_SYS_BI12_OVERRIDE, "Enable BI-1,2 local override 40 BO\xB4s", 33, kB + 1, 39));
    c.push_back(Check(IDC_SYS_AUTO_RESET, "Auto reset statistics", 35, kB + 1, 39));
    c.push_back(Check(IDC_SYS_RELAY_MIN, "T.min. 200ms", 37, kB + 1, 39));
    c.push_back(Check(IDC_SYS_INVERT_TQ32R, "Invert TQ32R rly.", 39, kB + 1, 39));
    c.push_back(Check(IDC_SYS_PLC2, "Enable PLC2 in dual core", 41, kB + 1, 39, WS_DISABLED));

    // column C, whole: fail-safe outputs and the loaded protocols
    c.push_back(Group(IDT_SYS_GROUP_FAILSAFE, "Local output state if equipment fails on COM configured as slaves", 0,
                      kC, 82, 8));
    // The eight ids must follow one another from IDC_SYS_FAILSAFE_BO1, as n is added to it. BO8
    // starts at kC + 71 and ends at kC + 80, still inside the frame of 82.
    for (int n = 0; n < 8; ++n)
        c.push_back(Check(IDC_SYS_FAILSAFE_BO1 + n, "BO" + std::to_string(n + 1), 2, kC + 1 + 10 * n, 9));
    c.push_back(Static(IDT_SYS_AO1, "AO1", 5, kC + 1, 5));
    c.push_back(Edit(IDC_SYS_FAILSAFE_AO1, 5, kC + 7, 6, ES_NUMBER));
    c.push_back(Static(IDT_SYS_AO2, "AO2", 5, kC + 15, 5));
    c.push_back(Edit(IDC_SYS_FAILSAFE_AO2, 5, kC + 21, 6, ES_NUMBER));
    c.push_back(Static(IDT_SYS_TIMEOUT, "Seconds TO (3..255)", 5, kC + 30, 22));
    c.push_back(Edit(IDC_SYS_SLAVE_TIMEOUT, 5, kC + 53, 6, ES_NUMBER));
    c.push_back(Help(1749, 5, kC + 60));
    c.push_back(Static(IDT_SYS_TIMEOUT_NOTE, "255 = Disabled", 5, kC + 64, 17));
    c.push_back(Group(IDT_SYS_GROUP_LOADED, "Loaded protocols for comm. ports: USB, COM1, COM2, I2C, SPI", 8, kC, 82,
                      14));
    // The texts and the ids below are matched by index, so an entry added to one array must be
    // added at the same place in the other.
    const char* const loaded[12] = {"Hyperterminal debugger (USB)", "Opto-22 (slave)", "JCI N2-Bus (slave)",
                                    "Modbus RTU (slave)", "BACnet/MSTP (master/slave)", "Opto-22 (master)",
                                    "Modbus RTU (master)", "I2C Phillips 400 KHz", "SPI slave TCP/IP",
                                    "SPI master FLASH", "SPI slave SRAM", "ASCII Terminal in COM2"};
    // Listed one by one because they are not consecutive: they jump from 1666 to 1679 and leave
    // out 1682.
    const int loadedIds[12] = {1659, 1660, 1661, 1662, 1663, 1664, 1665, 1666, 1679, 1680, 1681, 1683};
    // Six rows in two columns, filled downwards. Entry 9 gets row 9 + 2 * 3 = 15 in the right
    // column with id 1680.
    for (int i = 0; i < 12; ++i)
        c.push_back(Check(loadedIds[i], loaded[i], 9 + 2 * (i % 6), i < 6 ? kC + 1 : kC + 41, 36));
    c.push_back(Help(1750, 9, kC + 79));

    // column C, halves: BACnet/MSTP and Modbus
    c.push_back(Group(IDT_SYS_GROUP_BACNET, "BACnet/MSTP setup for COM1", 22, kC, 41, 16));
    // A label width of 12 puts the edit at kC + 14, in line with the two combo boxes below it.
    LabelledEdit(c, 0, "MaxMaster", IDC_SYS_MAX_MASTER, 23, kC + 1, 12, 7);
    c.push_back(Static(0, "NPDU", 25, kC + 1, 12));
    c.push_back(Combo(IDC_SYS_NPDU, 25, kC + 14, 18));
    c.push_back(Static(0, "Discovery", 27, kC + 1, 12));
    c.push_back(Combo(IDC_SYS_DISCOVERY, 27, kC + 14, 22));
    LabelledEdit(c, 0, "BacnetID", IDC_SYS_BACNET_ID, 29, kC + 1, 12, 12);
    c.push_back(Help(1736, 23, kC + 24));
    c.push_back(Help(1762, 29, kC + 28));
    c.push_back(Check(IDC_SYS_BROADCAST_IAM, "Periodically broadcast I-Am", 31, kC + 1, 39));
    c.push_back(Check(IDC_SYS_MSTP_MASTER, "Start network as MSTP master", 33, kC + 1, 39));
    c.push_back(Button(IDC_SYS_BACNET_DISCOVERY, "BACnet disc. + ID/IP", 35, kC + 1, 26));
    c.push_back(Group(0, "Modbus configuration", 22, kHalf, 40, 16));
    c.push_back(Static(0, "For master writes use:", 23, kHalf + 1, 30));
    // The four Modbus choices are pairs, each starting its own set. The second button takes the
    // first one's id plus 1, so that number must stay free in the header for each pair.
    c.push_back(Radio(IDC_SYS_MB_MASTER_COIL, "Func. 05", 25, kHalf + 1, 12, true));
    c.push_back(Radio(IDC_SYS_MB_MASTER_COIL + 1, "Func. 15", 25, kHalf + 14, 12));
    c.push_back(Static(0, "On receive write Func. 05", 27, kHalf + 1, 30));
    c.push_back(Radio(IDC_SYS_MB_SLAVE_F5, "Write", 29, kHalf + 1, 12, true));
    c.push_back(Radio(IDC_SYS_MB_SLAVE_F5 + 1, "Override", 29, kHalf + 14, 12));
    c.push_back(Static(0, "On receive write Func. 15", 31, kHalf + 1, 30));
    c.push_back(Radio(IDC_SYS_MB_SLAVE_F15, "Write", 33, kHalf + 1, 12, true));
    c.push_back(Radio(IDC_SYS_MB_SLAVE_F15 + 1, "Override", 33, kHalf + 14, 12));
    c.push_back(Radio(IDC_SYS_MB_MASTER_REG, "Func. 06", 35, kHalf + 1, 12, true));
    c.push_back(Radio(IDC_SYS_MB_MASTER_REG + 1, "Func. 16", 35, kHalf + 14, 12));

    // column C, whole: USB debug, and the buttons
    c.push_back(Group(IDT_SYS_GROUP_USB_DEBUG, "USB Debug in Terminal", 38, kC, 82, 8));
    // The numbers in brackets are part of the caption only. The choice is identified by its index,
    // since the ids are built as IDC_SYS_USB_DEBUG + i: the entry marked 104 has index 6.
    const char* const debug[7] = {"Disable",           "Com1 RX frame (101)", "Com1 TX frame (102)",
                                  "Com1 BACnet hdr (103)", "Com2 RX frame (201)", "Com2 TX frame (202)",
                                  "Com1 RX Hex (104)"};
    // Three columns of up to three, filled downwards: i = 6 lands at row 39 and column kC + 53.
    // Only i = 0 opens the set, so exactly these seven exclude one another.
    for (int i = 0; i < 7; ++i)
        c.push_back(Radio(IDC_SYS_USB_DEBUG + i, debug[i], 39 + 2 * (i % 3), kC + 1 + 26 * (i / 3), 25, i == 0));
    c.push_back(Help(1751, 43, kC + 79));
    c.push_back(Button(IDC_SYS_READ, "Read configuration from device", 47, kC, 30));
    c.push_back(Button(IDC_SYS_SAVE_CHANGES, "Save changes", 47, kC + 31, 17));
    c.push_back(Button(IDC_SYS_VIEW_LCD, "View LCD", 47, kC + 49, 16));
    c.push_back(Button(IDC_SYS_HW_VIEW, "Hw. view", 47, kC + 66, 16));
    c.push_back(Button(IDC_SYS_SAVE_DISK, "Save to disk", 50, kC, 20));
    c.push_back(Button(IDC_SYS_RESTORE_DISK, "Restore from disk", 50, kC + 21, 20));
    // This and the three buttons after it are created disabled. Exit below them is not, so the
    // dialog can be left in any state.
    c.push_back(Button(IDC_SYS_COM3_DUAL, "COM3 in dual core", 50, kC + 42, 23, WS_DISABLED));
    c.push_back(Button(IDC_SYS_COM3_RZ, "COM3 RZ", 50, kC + 66, 16, WS_DISABLED));
    c.push_back(Button(IDC_SYS_RZ, "-- RZ --", 53, kC, 13, WS_DISABLED));
    c.push_back(Button(IDC_SYS_MP_BUS, "MP-BUS", 53, kC + 14, 13, WS_DISABLED));
    c.push_back(Button(IDCANCEL, "Exit", 53, kC + 66, 16));
    // std::move hands the long control list over; naming c alone inside the braces would copy it.
    return {IDD_COM1COM2, " System configuration and communication ports COM1, COM2, COM3", std::move(c)};
}

// The button rows share a right edge at column 39: three buttons of 12 at columns 1, 14 and 27, or
// two of 18 at 1 and 21. The status text starts empty and lies under the progress bar, where it
// can have the full width.
DialogTemplate LcdLabelsTemplate() {
    Controls c;
    c.push_back(Static(0, "#", 0, 1, 4));
    c.push_back(Static(0, "Label", 0, 7, 12));
    c.push_back(Edit(IDC_LCDL_NUMBER, 2, 1, 5, ES_NUMBER));
    c.push_back(Edit(IDC_LCDL_LABEL, 2, 7, 12));
    c.push_back(Button(IDC_LCDL_PREVIOUS, "<<", 2, 21, 5));
    c.push_back(Button(IDC_LCDL_NEXT, ">>", 2, 27, 5));
    c.push_back(Button(IDC_LCDL_READ, "Read", 5, 1, 12));
    c.push_back(Button(IDC_LCDL_SAVE, "Save", 5, 14, 12));
    c.push_back(Button(IDC_LCDL_ERASE, "Erase", 5, 27, 12));
    c.push_back(Button(IDC_LCDL_COPY, "Copy ++", 8, 1, 12));
    c.push_back(Check(IDC_LCDL_AUTO_SAVE, "Auto save", 8, 14, 12));
    c.push_back(Button(IDC_LCDL_DOCUMENT, "Document", 8, 27, 12));
    c.push_back(Button(IDC_LCDL_SAVE_DISK, "Save to disk", 11, 1, 18));
    c.push_back(Button(IDC_LCDL_RESTORE_DISK, "Restore to disk", 11, 21, 18));
    c.push_back(Progress(IDC_LCDL_PROGRESS, 14, 1, 38));
    c.push_back(Static(IDC_LCDL_STATUS, "", 16, 1, 38));
    c.push_back(Button(IDCANCEL, "Exit", 19, 27, 12));
    return {IDD_LCD_LABELS, "Labels for operator LCD and BACnet/MSTP remote points", std::move(c)};
}

// The text field is four rows high and holds the whole panel in one control. The keyboard text
// shows a zero value until it is replaced.
DialogTemplate LcdShowTemplate() {
    Controls c;
    c.push_back(Static(IDC_LCDV_TEXT, "", 1, 1, 22, 4));
    // The caption also sets the form in which the value is first seen; its width of 14 leaves room
    // for a few more characters.
    c.push_back(Static(IDC_LCDV_KEYBOARD, "Kbd=[0x00]", 6, 1, 14));
    c.push_back(Button(IDC_LCDV_DEC, "DEC", 9, 1, 8));
    c.push_back(Button(IDC_LCDV_INC, "INC", 9, 10, 8));
    c.push_back(Button(IDC_LCDV_INC_DEC, "I+D", 9, 19, 8));
    c.push_back(Button(IDC_LCDV_HOME, "Home", 12, 1, 8));
    c.push_back(Button(IDC_LCDV_ENTER, "Enter", 12, 10, 8));
    c.push_back(Button(IDCANCEL, "Cancel", 12, 19, 8));
    return {IDD_LCD_SHOW, "LCD operator panel viewer", std::move(c)};
}

// The frame covers rows 0 to 34, and the read, default and save buttons stand below it. Help
// buttons are added directly here, since they are four units wide instead of the two that Help
// gives.
DialogTemplate Com3Template() {
    Controls c;
    c.push_back(Group(IDT_COM3_GROUP, "Configuration COM3 dual core", 0, 0, 58, 34));
    // Adds one line, with the label at column 1 and the field at 18. The flag picks a combo box or
    // an edit, and only the edit is limited to digits. c is captured by reference, so the controls
    // go into the list that is returned; the lambda must not outlive this function.
    auto row = [&c](int textId, const char* text, int id, int r, bool combo, int width) {
        c.push_back(Static(textId, text, r, 1, 16));
        c.push_back(combo ? Combo(id, r, 18, width) : Edit(id, r, 18, width, ES_NUMBER));
    };
    row(IDT_COM3_ADDRESS, "Address", IDC_COM3_ADDRESS, 1, false, 7);
    c.push_back(Button(IDC_COM3_HELP_ADDRESS, "?", 1, 52, 4));
    row(IDT_COM3_BAUD, "Baud rate", IDC_COM3_BAUD, 3, true, 14);
    row(IDT_COM3_STOP, "Stop bits", IDC_COM3_STOP, 5, true, 14);
    row(IDT_COM3_PARITY, "Parity", IDC_COM3_PARITY, 7, true, 18);
    row(IDT_COM3_PROTOCOL, "Protocol", IDC_COM3_PROTOCOL, 9, true, 32);
    c.push_back(Button(IDC_COM3_HELP_PROTOCOL, "?", 9, 52, 4));
    row(IDT_COM3_MASTER, "Master of RMT-51.255", IDC_COM3_MASTER, 11, true, 28);
    // Written without the lambda, with 0 as the caption's id, but at the same columns, so the
    // fields stay in line.
    c.push_back(Static(0, "Max RMT-PT", 13, 1, 16));
    c.push_back(Edit(IDC_COM3_MAX_REMOTE, 13, 18, 7, ES_NUMBER));
    c.push_back(Static(IDT_COM3_BRIDGING, "Min/Max bridging between: COM3<->COM2", 15, 1, 40));
    c.push_back(Edit(IDC_COM3_BRIDGE_MIN, 17, 1, 7, ES_NUMBER));
    c.push_back(Edit(IDC_COM3_BRIDGE_MAX, 17, 9, 7, ES_NUMBER));
    c.push_back(Button(IDC_COM3_HELP_BRIDGING, "?", 17, 52, 4));
    c.push_back(Static(IDT_COM3_ALTERNATE, "Alternate bridging between: COM3<->COM2", 19, 1, 42));
    c.push_back(Edit(IDC_COM3_ALT_ADDRESS, 21, 1, 7, ES_NUMBER));
    c.push_back(Button(IDC_COM3_HELP_ALTERNATE, "?", 21, 52, 4));
    c.push_back(Static(IDT_COM3_BACNET, "BACnet/MSTP setup en COM3", 23, 1, 40));
    c.push_back(Button(IDC_COM3_HELP_BACNET, "?", 23, 52, 4));
    c.push_back(Static(0, "MaxMaster", 25, 1, 16));
    c.push_back(Edit(IDC_COM3_MAX_MASTER, 25, 18, 7, ES_NUMBER));
    c.push_back(Static(0, "NPDU", 27, 1, 16));
    c.push_back(Combo(IDC_COM3_NPDU, 27, 18, 18));
    c.push_back(Static(0, "Discovery", 29, 1, 16));
    c.push_back(Combo(IDC_COM3_DISCOVERY, 29, 18, 20));
    c.push_back(Button(IDC_COM3_READ, "Read configuration from device", 35, 0, 36));
    c.push_back(Button(IDC_COM3_DEFAULTS, "Default values", 35, 38, 20));
    c.push_back(Button(IDC_COM3_SAVE, "Save changes", 38, 0, 20));
    c.push_back(Button(IDCANCEL, "Exit", 38, 38, 20));
    return {IDD_COM3, " Configuration COM3 dual core", std::move(c)};
}

// The captions all have id 0, so they cannot be told apart by id; giving one a text at run time
// would need an id of its own first.
DialogTemplate Com3RzTemplate() {
    Controls c;
    c.push_back(Static(0, "Address", 1, 1, 12));
    c.push_back(Edit(IDC_COM3RZ_ADDRESS, 1, 14, 7, ES_NUMBER));
    c.push_back(Static(0, "Baud", 3, 1, 12));
    c.push_back(Combo(IDC_COM3RZ_BAUD, 3, 14, 14));
    c.push_back(Static(0, "Stop bits", 5, 1, 12));
    c.push_back(Combo(IDC_COM3RZ_STOP, 5, 14, 14));
    c.push_back(Static(0, "Parity", 7, 1, 12));
    c.push_back(Combo(IDC_COM3RZ_PARITY, 7, 14, 18));
    c.push_back(Static(0, "Protocol", 9, 1, 12));
    c.push_back(Combo(IDC_COM3RZ_PROTOCOL, 9, 14, 32));
    c.push_back(Static(0, "Modbus format type for alternate regions RMT and RES_FLT (+500)", 11, 1, 66));
    // As wide as its caption, 66 units, because the format texts are long; it stands on a row of
    // its own for the same reason.
    c.push_back(Combo(IDC_COM3RZ_FORMAT, 13, 1, 66));
    c.push_back(Button(IDC_COM3RZ_READ, "Read", 16, 1, 14));
    c.push_back(Button(IDC_COM3RZ_SAVE, "Save", 16, 17, 14));
    c.push_back(Button(IDCANCEL, "Exit", 16, 53, 14));
    return {IDD_COM3_RZ, "COM3 - RZ", std::move(c)};
}

} // namespace

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid; the other list functions work the same way. The first seven rates equal those of
// SystemBaudItems, so indices 0 to 6 mean the same in both. Index 7, 115,200, exists only here.
const std::vector<std::string>& Com3BaudItems() {
    static const std::vector<std::string> items = {"2,400",  "4,800",  "9,600",  "19,200",
                                                   "38,400", "57,600", "76,800", "115,200"};
    return items;
}
// Four entries, the last one a single space. Indices 0 and 1 agree with SystemStopItems, while 2
// and 3 have no counterpart there.
const std::vector<std::string>& Com3StopItems() {
    static const std::vector<std::string> items = {"0 stop bits", "1 stop bit", "2 stop bits", " "};
    return items;
}
// Eight entries in the same order as Com3RzProtocolItems. Only the leading signs of entries 4, 6
// and 7 differ, a minus here and a plus there, so an index names the same protocol in both lists.
const std::vector<std::string>& Com3ProtocolItems() {
    static const std::vector<std::string> items = {
        "+ TERMINAL ASCII",        "+ OPTOMUX slave",   "+ N2-BUS slave",   "+ MODBUS slave",
        "-  BACNET-MSTP maester/slave", "+ MASTER_OPTOMUX/N2-BUS", "-  MASTER_MODBUS", "-  ARDUINO QUERY"};
    return items;
}
// A list of its own because the signs are part of the text. A protocol added here has to go to the
// same place in Com3ProtocolItems if the indices are to keep matching.
const std::vector<std::string>& Com3RzProtocolItems() {
    static const std::vector<std::string> items = {
        "+ TERMINAL ASCII",        "+ OPTOMUX slave",   "+ N2-BUS slave",   "+ MODBUS slave",
        "+ BACNET-MSTP maester/slave", "+ MASTER_OPTOMUX/N2-BUS", "+ MASTER_MODBUS", "+ ARDUINO QUERY"};
    return items;
}
// Three number types with four byte orders each, so the index is 4 * type + order. The order is 0
// for plain, 1 for words swapped, 2 for bytes swapped and 3 for both. Index 6 = 4 * 1 + 2 is the
// float with swapped bytes, BA DC. A Modbus register holds 16 bits, which makes two registers for
// four bytes and four for eight.
const std::vector<std::string>& RzModbusFormatItems() {
    static const std::vector<std::string> items = {
        "Long AB CD signed long. 2 registers",
        "Long CD AB signed long. 2 registers. Word swapped",
        "Long BA DC signed long. 2 registers. Byte swapped",
        "Long DC BA signed long. 2 registers. Byte and word swapped",
        "Float AB CD float. 2 registers",
        "Float CD AB float. 2 registers. Word swapped",
        "Float BA DC float. 2 registers. Byte swapped",
        "Float DC BA float. 2 registers. Byte and word swapped",
        "Double AB CD EF GH double float. 4 registers",
        "Double GH EF CD AB double float. 4 registers. Word swapped",
        "Double BA DC FE HG double float. 4 registers. Byte swapped",
        "Double HG FE DC BA double float. 4 registers. Byte and word swapped"};
    return items;
}

// One rate fewer than COM3 offers; an index of 7 taken from there would be past the end of this
// list.
const std::vector<std::string>& SystemBaudItems() {
    static const std::vector<std::string> items = {"2,400", "4,800", "9,600", "19,200", "38,400", "57,600", "76,800"};
    return items;
}
// Only two entries, so a valid index is 0 or 1.
const std::vector<std::string>& SystemStopItems() {
    static const std::vector<std::string> items = {"0 stop bits", "1 stop bit"};
    return items;
}
// Index 0 is no parity, 1 odd and 2 even. Each entry carries its wording in several languages at
// once, so the text stays the same whichever language is set.
const std::vector<std::string>& SystemParityItems() {
    static const std::vector<std::string> items = {"Sin/No/Sans", "Non/Odd/impair", "Par/Pair/Pair"};
    return items;
}
// The order is that of the COM3 lists, so indices 0 to 7 name the same protocols. Entry 5 has
// blanks in place of the sign, which keeps its name roughly in line with the others.
const std::vector<std::string>& Com1ProtocolItems() {
    static const std::vector<std::string> items = {
        "+ TERMINAL ASCII", "+ OPTOMUX slave",  "+ N2-BUS slave",  "+ MODBUS slave", "+ BACNET-MSTP master/slave",
        "   MASTER_OPTOMUX/N2-BUS", "+ MASTER_MODBUS", "+ ARDUINO QUERY"};
    return items;
}
// Ten entries: the first eight follow the order of the COM1 list, and the two for weighing devices
// come after them as 8 and 9. Those two indices have no entry in the other protocol lists. Entry 4
// offers BACnet as a slave only, unlike its counterpart for COM1.
const std::vector<std::string>& Com2ProtocolItems() {
    static const std::vector<std::string> items = {
        "+ TERMINAL ASCII",         "+ OPTOMUX slave",     "+ N2-BUS slave",
        "   MODBUS slave",          "   BACNET-MSTP slave", "+ MASTER_OPTOMUX/N2BUS",
        "   MASTER_MODBUS",         "+ ARDUINO QUERY",     "+ NSHF/NSGP weight scale",
        "+ IQ plus 355 weight Indicator"};
    return items;
}

// Hands over the five templates in one list. The entry lists are not part of it; they are fetched
// separately through the functions above.
void RegisterSystemConfigTemplates() {
    RegisterDialogTemplates(
        {Com1Com2Template(), LcdLabelsTemplate(), LcdShowTemplate(), Com3Template(), Com3RzTemplate()});
}
