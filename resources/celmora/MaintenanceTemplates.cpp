/*
 * Builds the layouts of five maintenance dialogs as plain data and hands them to the dialog
 * registry in one call. Each builder fills a Controls list, placing a control by row, column and
 * width in grid cells, and returns that list with the dialog's id and title. Nothing here reads a
 * device or reacts to a click: disabled styles and empty texts are only the state in which a
 * dialog starts. Several runs of controls take consecutive ids from a FIRST constant, so loop
 * order, table order and ids have to stay in step.
 */
#include "resources/celmora/MaintenanceTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Fills the struct directly in the order id, kind, text, style, row, column, width, height, which
// gives an empty static without style bits. The link controls written out by hand further down
// rely on the same order. Swapping two of the integers still compiles and silently moves or
// resizes the control.
ControlTemplate Panel(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Static, "", 0, row, col, width, height};
}

// The plain reset button is usable from the start, while the gateway box and the bootloader button
// start disabled, so the code behind the dialog has to enable them before they can be used.
DialogTemplate ResetTemplate() {
    Controls c;
    c.push_back(Static(IDC_RESET_WARNING, "", 1, 1, 50, 6));
    // BS_DEFPUSHBUTTON makes this the button that Enter presses while no other button has the
    // focus.
    c.push_back(Button(IDC_RESET_DEVICE, "Reset device", 8, 1, 20, BS_DEFPUSHBUTTON));
    c.push_back(Check(IDC_RESET_GATEWAY, "Reset Gtw7 ", 8, 23, 16, WS_DISABLED));
    // The frame covers rows 11 to 17 (11 + 7 - 1). The box, the help button and the bootloader
    // button must stay within those rows, and Exit follows below at row 19.
    c.push_back(Group(IDC_RESET_BOOTLOADER_GROUP, "Bootloader", 11, 1, 50, 7));
    c.push_back(Check(IDC_RESET_BOOTLOADER_ENABLE, "Enable bootloader mode", 12, 2, 36));
    c.push_back(Button(IDC_RESET_HELP, "?", 12, 45, 4));
    c.push_back(Button(IDC_RESET_BOOTLOADER, "Put device in bootloader mode and reset", 15, 2, 47, WS_DISABLED));
    c.push_back(Button(IDCANCEL, "Exit", 19, 40, 11));
    return {IDD_RESET, "Reset Helvane", std::move(c)};
}

// Takes the framed text blocks from a table and adds the test controls and buttons by hand. Frames
// start at columns 1, 38 and 75 and are 36 wide, so the first ends at 36 and one column stays free
// before the next.
DialogTemplate StatisticsTemplate() {
    Controls c;
    // Hides the Panel function above for the rest of this builder: Panel written here names this
    // struct, not the control helper.
    struct Panel {
        const char* title;
        // Id of the static inside the frame. The frame's own id is not in the table, since it
        // comes from the counter below.
        int text;
        // The height counts the border rows too: a frame at row 1 with height 8 covers rows 1 to
        // 8.
        int row, col, height;
    };
    // The translated groups first, in the order their titles are set.
    const Panel kPanels[] = {
        {"Comm status", IDC_STATS_COMM_STATUS, 1, 1, 8},
        {"USB packets", IDC_STATS_USB, 10, 1, 7},
        {"USB <--> COM2  (bridging)", IDC_STATS_USB_BRIDGE, 18, 1, 5},
        {"SPI (Web server) packets", IDC_STATS_SPI, 24, 1, 7},
        {"SPI (Web server) <--> COM2  (bridging)", IDC_STATS_SPI_BRIDGE, 32, 1, 5},
        {"COM1 packets", IDC_STATS_COM1, 1, 38, 7},
        {"COM1  <--> COM2  (bridging)", IDC_STATS_COM1_BRIDGE, 9, 38, 5},
        {"COM1 modbus RTU master", IDC_STATS_MODBUS, 15, 38, 8},
        {"COM2 packets", IDC_STATS_COM2, 1, 75, 9},
        {"COM1 or COM2 master: scan time", IDC_STATS_SCAN_TIME, 11, 75, 7},
        {"COM2 Opto-22/N2-Bus master", IDC_STATS_OPTO, 19, 75, 13},
        {"XEEPROM write counter", IDC_STATS_XEEPROM, 32, 38, 4},
        {"RZ COM3", IDC_STATS_COM3, 24, 38, 7},
    };
    // Frame ids follow table order, not screen position: the XEEPROM frame at row 32 is listed
    // before the RZ COM3 frame at row 24 and gets the lower id. Inserting an entry shifts the id
    // of each frame after it, the Metasys one included.
    int group = IDC_STATS_GROUP_FIRST;
    for (const Panel& p : kPanels) {
        c.push_back(Group(group++, p.title, p.row, p.col, 36, p.height));
        // The text is inset by one cell on each side. "Comm status" at row 1 with height 8 gets a
        // static at row 2, column 2, 34 wide and 6 high, which leaves rows 1 and 8 to the border.
        // A height of 2 or less would leave no room for text.
        c.push_back(Static(p.text, "", p.row + 1, p.col + 1, 34, p.height - 2));
    }
    // After the 13 table entries the counter stands at IDC_STATS_GROUP_FIRST + 13, and that
    // becomes this frame's id. It is not in the table because it holds several controls instead of
    // one text block.
    c.push_back(Group(group, "Metasys", 33, 75, 36, 14));
    c.push_back(Check(IDC_STATS_COS_ACK, "ACK", 34, 76, 8));
    c.push_back(Check(IDC_STATS_COS_ALL, "All", 34, 85, 8));
    c.push_back(Edit(IDC_STATS_COS_COUNT, 34, 94, 6, ES_NUMBER));
    c.push_back(Button(IDC_STATS_COS_TEST, "COS test Metasys", 37, 76, 17));
    c.push_back(Button(IDC_STATS_COS_INIT, "COS init.", 37, 94, 16));
    // Covers rows 40 to 45, the last ones free inside the frame, whose bottom border is row 46 (33
    // + 14 - 1).
    c.push_back(Static(IDC_STATS_COS_RESULT, "", 40, 76, 34, 6));
    c.push_back(Button(IDC_STATS_CLEAR, "Clear statistics", 38, 1, 18));
    c.push_back(Button(IDC_STATS_BRIDGE_CACHE, "GTW7 SPI::TQ bridge cache", 38, 20, 26));
    c.push_back(Button(IDCANCEL, "Exit", 48, 100, 11));
    return {IDD_COMM_STATUS_EXPANDED, "Comm ports statistics", std::move(c)};
}

// Columns 1 to 70 hold input selection, reading, saving, integration time and the CT calculation;
// the 1K and NTC calibration stand from column 73. The status, name, value label, help and result
// statics are created empty and need their text at run time.
DialogTemplate CalibrationTemplate() {
    Controls c;
    c.push_back(Static(IDC_CALIB_INPUT_LABEL, "Current value AI", 1, 1, 16));
    c.push_back(Button(IDC_CALIB_PREVIOUS, "<<", 1, 18, 4));
    // ES_NUMBER accepts typed digits only. The value field at row 11 goes without it, so a sign or
    // a decimal point can be typed there and its text has to be parsed and checked when read.
    c.push_back(Edit(IDC_CALIB_INPUT, 1, 23, 6, ES_NUMBER));
    c.push_back(Button(IDC_CALIB_NEXT, ">>", 1, 30, 4));
    c.push_back(Static(IDC_CALIB_STATUS, "", 3, 1, 60));
    c.push_back(Static(IDC_CALIB_NAME, "", 5, 1, 60));
    c.push_back(Static(IDC_CALIB_TYPE_LABEL, "Select type of analog input", 7, 1, 40));
    // A combo template carries only an id and a place, so the entries have to be added once the
    // control exists.
    c.push_back(Combo(IDC_CALIB_TYPE, 9, 1, 70));
    c.push_back(Edit(IDC_CALIB_VALUE, 11, 1, 12));
    c.push_back(Static(IDC_CALIB_VALUE_LABEL, "", 11, 14, 40));
    c.push_back(Static(IDC_CALIB_HELP, "", 13, 1, 70, 9));
    c.push_back(Button(IDC_CALIB_READ, "Read calibration", 23, 1, 18));
    c.push_back(Button(IDC_CALIB_SAVE_CHANGES, "Save changes", 23, 20, 16, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDC_CALIB_DOCUMENT, "Document calibration", 23, 37, 22));
    c.push_back(Button(IDC_CALIB_SAVE_TO_DISK, "Save to disk", 26, 1, 18));
    c.push_back(Button(IDC_CALIB_RESTORE_FROM_DISK, "Restore from disk", 26, 20, 18));
    c.push_back(Static(IDC_CALIB_INTEGRATION_LABEL, "Integration time (x 200 ms.)", 29, 1, 26));
    c.push_back(Edit(IDC_CALIB_INTEGRATION, 29, 28, 6, ES_NUMBER));
    c.push_back(Button(IDC_CALIB_INTEGRATION_HELP, "?", 29, 35, 3));
    c.push_back(Button(IDC_CALIB_INTEGRATION_CHANGE, "Change integration time", 29, 39, 24));
    c.push_back(Static(IDC_CALIB_INTEGRATION_TEXT, "", 31, 1, 40));
    const char* const kPresets[5] = {"0 s.", "2 s.", "5 s.", "10 s.", "20 s."};
    // Button i gets id IDC_CALIB_PRESET_FIRST + i and column 1 + 7 * i: "5 s." is i = 2 and stands
    // at column 15. Width 6 leaves one free column between neighbours. The array size and this
    // bound have to change together.
    for (int i = 0; i < 5; ++i)
        c.push_back(Button(IDC_CALIB_PRESET_FIRST + i, kPresets[i], 33, 1 + 7 * i, 6));
    c.push_back(Group(IDC_CALIB_CT_GROUP, "CT", 36, 1, 70, 12));
    c.push_back(Static(IDC_CALIB_CT_PRIMARY_LABEL, "Amperes, primary", 37, 2, 18));
    c.push_back(Edit(IDC_CALIB_CT_PRIMARY, 37, 21, 8, ES_NUMBER));
    c.push_back(Static(IDC_CALIB_CT_SECONDARY_LABEL, "mA., secondary", 40, 2, 18));
    c.push_back(Edit(IDC_CALIB_CT_SECONDARY, 40, 21, 8, ES_NUMBER));
    c.push_back(Button(IDC_CALIB_CT_CALCULATE, "Calc. CT", 43, 2, 12));
    // Starts at column 32 and ends at 69, just inside the frame's right border at column 70.
    c.push_back(Static(IDC_CALIB_CT_RESULT, "", 37, 32, 38, 10));

    c.push_back(Group(IDC_CALIB_1K_GROUP, "1K resistive temp calib.", 1, 73, 40, 5));
    c.push_back(Edit(IDC_CALIB_1K_VALUE, 2, 74, 10));
    c.push_back(Button(IDC_CALIB_1K_DEFAULT, "Deault", 2, 85, 8));
    c.push_back(Button(IDC_CALIB_1K_READ, "Read", 2, 94, 8));
    c.push_back(Button(IDC_CALIB_1K_WRITE, "Write", 2, 103, 8));
    c.push_back(Group(IDC_CALIB_NTC_GROUP, "NTC", 7, 73, 40, 27));
    c.push_back(Static(IDC_CALIB_NTC_REFERENCE_LABEL, "12V reference UI", 8, 74, 16));
    c.push_back(Combo(IDC_CALIB_NTC_REFERENCE, 8, 91, 10));
    c.push_back(Static(IDC_CALIB_NTC_A_LABEL, "Curve A", 11, 74, 18));
    c.push_back(Static(IDC_CALIB_NTC_B_LABEL, "Curve B", 11, 93, 18));
    // Each pass adds one field per curve on a shared row: i = 1 puts IDC_CALIB_NTC_A_FIRST + 1 at
    // column 74 and IDC_CALIB_NTC_B_FIRST + 1 at column 93, both on row 15. The two id series must
    // not overlap, so each needs three free ids in a row.
    for (int i = 0; i < 3; ++i) {
        c.push_back(Edit(IDC_CALIB_NTC_A_FIRST + i, 13 + 2 * i, 74, 18));
        c.push_back(Edit(IDC_CALIB_NTC_B_FIRST + i, 13 + 2 * i, 93, 18));
    }
    c.push_back(Static(IDC_CALIB_NTC_TYPE_A_LABEL, "Set NTC curve A", 19, 74, 18));
    c.push_back(Static(IDC_CALIB_NTC_TYPE_B_LABEL, "Set NTC curve B", 19, 93, 18));
    c.push_back(Combo(IDC_CALIB_NTC_TYPE_A, 21, 74, 18));
    c.push_back(Combo(IDC_CALIB_NTC_TYPE_B, 21, 93, 18));
    c.push_back(Button(IDC_CALIB_NTC_DEFAULT, "Default 10K A=type III  B=type II", 24, 74, 34));
    c.push_back(Button(IDC_CALIB_NTC_WRITE, "Write", 27, 74, 10));
    c.push_back(Button(IDC_CALIB_NTC_HELP, "?", 27, 85, 4));
    // The text of a link is anchor markup, the form the Windows SysLink control takes: the words
    // between the tags are displayed and href holds the target. The quotes around the target
    // therefore have to be escaped in the literal.
    c.push_back({IDC_CALIB_URL1, ControlKind::Link,
                 "<a href=\"https://en.wikipedia.org/wiki/Steinhart%E2%80%93Hart_equation\">URL equations #1</a>",
                 0, 30, 74, 18, 2});
    c.push_back({IDC_CALIB_URL2, ControlKind::Link,
                 "<a href=\"https://en.wikipedia.org/wiki/Thermistor\">URL equations #2</a>", 0, 30, 93, 18, 2});
    c.push_back(Button(IDCANCEL, "Cancel", 46, 102, 11));
    return {IDD_CALIB_AI, "Analog inputs calibration and configuration", std::move(c)};
}

// Three blocks stand side by side. Columns in the middle and right blocks are written relative to
// m and r, so one constant moves a whole block; the middle frames end at column 105 and the right
// ones at 147.
DialogTemplate InfoTq8ExpandedTemplate() {
    Controls c;
    // Left: the status panel, 44 lines, blank from its 23rd to its 33rd. Its
    // lines are taller than the grid's rows, so where they stand depends on the
    // font: the exceptions, the voltage bars and the PLC buttons stand in the
    // right column rather than in that blank.
    c.push_back(Panel(IDC_INFO_PANEL, 1, 1, 53, 45));
    // Middle: the options.
    constexpr int m = 56;
    c.push_back(Check(IDC_INFO_PLC2, "PLC2 with dual core enabled", 1, m, 40, WS_DISABLED));
    c.push_back(Check(IDC_INFO_LOCK_I2C, "Lock PLC during I2C bus collision exception", 3, m, 50));
    // The label's id is the edit's id plus 1000. No other control in this dialog may use that
    // value, or a lookup by id could return the wrong one.
    c.push_back(Static(IDC_INFO_GLITCH + 1000, "Glitch lock (x200 ms)", 5, m, 22));
    c.push_back(Edit(IDC_INFO_GLITCH, 5, m + 23, 6, ES_NUMBER | WS_DISABLED));
    c.push_back(Button(IDC_INFO_GLITCH_CHANGE, "Change", 5, m + 30, 10, WS_DISABLED));
    c.push_back(Group(IDC_INFO_USB_GROUP, "USB storage in dual core", 7, m, 50, 14));
    // The first four boxes use offsets 0 to 3 from one base, so a loop can address them. The two
    // after them have constants of their own.
    c.push_back(Check(IDC_INFO_USB_FIRST, "Graphics 1..16", 8, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 1, "Remote points 1..50", 10, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 2, "Remote points RMT-51..255", 12, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 3, "Remote points RES_FLT-41..255", 14, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_STATUS, "Binary input / output status", 16, m + 1, 40));
    c.push_back(Check(IDC_INFO_CSV_HEADERS, "Include headers in CSV files", 18, m + 1, 40));
    c.push_back(Group(IDC_INFO_OUTPUT_GROUP, "Binary outputs integration", 22, m, 50, 8));
    // Fields are 5 wide and 6 apart: i = 7 starts at column 56 + 1 + 42 = 99 and ends at 103,
    // inside the frame that ends at 105. A ninth would start on the border.
    for (int i = 0; i < 8; ++i)
        c.push_back(Edit(IDC_INFO_OUTPUT_INTEG_FIRST + i, 23, m + 1 + 6 * i, 5, ES_NUMBER));
    c.push_back(Combo(IDC_INFO_INTEG_MODE, 26, m + 1, 16));
    c.push_back(Button(IDC_INFO_OUTPUT_INTEG_SAVE, "Save", 26, m + 38, 10));
    c.push_back(Group(IDC_INFO_INPUT_GROUP, "Universal inputs integration", 31, m, 50, 8));
    // Uses the same spacing as the outputs, so field i of both frames lines up on screen while the
    // ids run from a different base.
    for (int i = 0; i < 8; ++i)
        c.push_back(Edit(IDC_INFO_INPUT_INTEG_FIRST + i, 32, m + 1 + 6 * i, 5, ES_NUMBER));
    c.push_back(Combo(IDC_INFO_TQSF_BLOCK, 35, m + 1, 16));
    c.push_back(Button(IDC_INFO_INPUT_INTEG_SAVE, "Save", 35, m + 38, 10));
    c.push_back(Check(IDC_INFO_INVERTED_INPUTS, "Inverted binary inputs logic", 40, m, 44));
    // Right: PLC stall debug, the factory test, the version check and the
    // gateway's USB memory.
    constexpr int r = 108;
    c.push_back(Group(IDC_INFO_STALL_GROUP, "PLC stop on RES_BIT = 1 (debug)", 1, r, 40, 6));
    c.push_back(Edit(IDC_INFO_STALL_RES_BIT, 2, r + 1, 6, ES_NUMBER));
    c.push_back(Button(IDC_INFO_STALL_WRITE, "Wr.", 2, r + 8, 5));
    c.push_back(Button(IDC_INFO_STALL_CLEAR, "0", 2, r + 14, 4));
    c.push_back(Button(IDC_INFO_STALL_SET, "1", 2, r + 19, 4));
    c.push_back(Button(IDC_INFO_STALL_HELP, "?", 2, r + 24, 4));
    c.push_back(Check(IDC_INFO_AUTO_START, "Auto start on debug clear", 4, r + 1, 30));
    c.push_back(Group(IDC_INFO_FACTORY_GROUP, "Factory test", 8, r, 40, 14));
    c.push_back(Combo(IDC_INFO_FACTORY_STEP, 9, r + 1, 22));
    c.push_back(Button(IDC_INFO_FACTORY_TEST, "Factory test", 9, r + 24, 15));
    c.push_back(Check(IDC_INFO_AUTOMATED, "Automated test mode", 11, r + 1, 22));
    c.push_back(Button(IDC_INFO_CLEAR_FT, "Clear FT", 11, r + 24, 15, WS_DISABLED));
    c.push_back(Edit(IDC_INFO_SERIAL, 13, r + 1, 22));
    c.push_back(Button(IDC_INFO_SERIAL_WRITE, "Write", 13, r + 24, 15, WS_DISABLED));
    c.push_back(Check(IDC_INFO_SERIAL_AUTO, "Serial # auto increment", 15, r + 1, 22));
    c.push_back(Check(IDC_INFO_TEST_REPORT, "Test report", 17, r + 1, 22));
    c.push_back(Button(IDC_INFO_UPDATE_CHECK, "Check for updates on line", 23, r, 30));
    c.push_back({IDC_INFO_DOWNLOAD_LINK, ControlKind::Link,
                 "<a href=\"https://www.helvane.com/downloads\">Download updates...</a>", 0, 25, r, 30, 2});
    // This button and the file name field below carry the same TS_HIDDEN flag; a change of
    // visibility should treat them as a pair.
    c.push_back(Button(IDC_INFO_USB_DELETE, "Del GTW7 USB file", 28, r, 20, TS_HIDDEN));
    c.push_back(Edit(IDC_INFO_USB_FILE, 30, r, 20, ES_AUTOHSCROLL | TS_HIDDEN));
    c.push_back(Static(IDC_INFO_EXCEPTIONS, "", 32, r, 40, 5));
    // The two bars split the 40 columns of the block as 19 + 2 free + 19, so the second runs from
    // 129 to 147. The four buttons below repeat the split.
    c.push_back(Progress(IDC_INFO_CORE_BAR, 38, r, 19));
    c.push_back(Progress(IDC_INFO_BAND_GAP_BAR, 38, r + 21, 19));
    c.push_back(Button(IDC_INFO_RESET_MAX, "Reset ms. max", 40, r, 19));
    c.push_back(Button(IDC_INFO_STOP_PLC, "Stop PLC", 40, r + 21, 19));
    c.push_back(Button(IDC_INFO_START_PLC, "Start PLC", 43, r, 19));
    c.push_back(Button(IDC_INFO_OPERATE, "Operate outputs", 43, r + 21, 19));
    c.push_back(Button(IDCANCEL, "Exit", 46, r + 28, 12));
    return {IDD_INFO_TQ8_EXPANDED, "Expanded device information", std::move(c)};
}

// The page view, its navigation and single-byte access stand on the left, the bank choice and the
// bus switches on the right. The bank tables share one index, so an entry moved in one has to move
// in the other.
DialogTemplate EepromTemplate() {
    static const char* const kBanks[7] = {"32K base EEPROM memory",  "64K ID_x11 expansion 1A",
                                          "64K ID_x22 expansion 1B", "64K ID_x33 expansion 2A",
                                          "64K ID_x44 expansion 2B", "8K ID_xA4 expansion 8K",
                                          "64K base EEPROM memory"};
    constexpr int kBank8kRow = 5; // the 8 KB NVRAM: its box is "NV-8K"
    // Indicator ids are looked up here, whereas the bank radios count up from IDC_EE_BANK_FIRST.
    // Index 6, the 64K base memory, comes last although it is a base bank like index 0.
    static const int kInstalled[7] = {IDC_EE_INSTALLED_BASE, IDC_EE_INSTALLED_1A, IDC_EE_INSTALLED_1B,
                                      IDC_EE_INSTALLED_2A,   IDC_EE_INSTALLED_2B, IDC_EE_NV_8K,
                                      IDC_EE_INSTALLED_BASE_64K};
    Controls c;
    // The page: four rows of two half-rows.
    c.push_back(Panel(IDC_EE_DESCRIPTION, 1, 1, 50, 6));
    // Grid line r takes address offset r and half-row offsets 2r and 2r + 1: the last one, r = 3,
    // uses 6 and 7 and stands at row 14. Left halves thus have even offsets and right halves odd
    // ones.
    for (int row = 0; row < 4; ++row) {
        c.push_back(Static(IDC_EE_ROW_ADDRESS_FIRST + row, "0000", 8 + 2 * row, 1, 6));
        c.push_back(Static(IDC_EE_HALF_ROW_FIRST + 2 * row, "", 8 + 2 * row, 8, 22));
        c.push_back(Static(IDC_EE_HALF_ROW_FIRST + 2 * row + 1, "", 8 + 2 * row, 31, 22));
    }
    // The ids give the step in decimal and the labels give it in hex: 0x1000 is 4096, 0x0400 is
    // 1024 and 0x0040 is 64. The steps are mirrored, with the largest on the outside.
    c.push_back(Button(IDC_EE_BACK_4K, "< 0x1000", 17, 1, 10));
    c.push_back(Button(IDC_EE_BACK_1K, "< 0x0400", 17, 12, 10));
    c.push_back(Button(IDC_EE_BACK_64, "< 0x0040", 17, 23, 10));
    c.push_back(Button(IDC_EE_FORWARD_64, "0x0040 >", 17, 34, 10));
    c.push_back(Button(IDC_EE_FORWARD_1K, "0x0400 >", 17, 45, 10));
    c.push_back(Button(IDC_EE_FORWARD_4K, "0x1000 >", 17, 56, 10));
    // The four targets lie 0x4000 (16384) apart, at the quarters of a 64K address range.
    c.push_back(Button(IDC_EE_PAGE_0000, "0x0000", 19, 1, 10));
    c.push_back(Button(IDC_EE_PAGE_4000, "0x4000", 19, 12, 10));
    c.push_back(Button(IDC_EE_PAGE_8000, "0x8000", 19, 23, 10));
    c.push_back(Button(IDC_EE_PAGE_C000, "0xC000", 19, 34, 10));
    // Byte access.
    c.push_back(Static(IDC_EE_ADDRESS_LABEL, "Decimal address", 22, 1, 16));
    c.push_back(Button(IDC_EE_ADDRESS_DOWN, "<<", 22, 18, 5));
    // Only digits can be typed, to match the decimal label: 0x4000 is entered as 16384. The style
    // sets no upper limit, so the range has to be checked when the field is read.
    c.push_back(Edit(IDC_EE_ADDRESS, 22, 24, 10, ES_NUMBER));
    c.push_back(Button(IDC_EE_ADDRESS_UP, ">>", 22, 35, 5));
    c.push_back(Static(IDC_EE_DATA_LABEL, "Decimal data", 24, 1, 16));
    c.push_back(Edit(IDC_EE_DATA, 24, 24, 10, ES_NUMBER));
    c.push_back(Button(IDC_EE_READ, "Read", 26, 1, 10));
    c.push_back(Button(IDC_EE_WRITE, "Write", 26, 12, 10));
    c.push_back(Button(IDC_EE_VIEW_SEGMENT, "View segment", 26, 23, 14));
    c.push_back(Static(IDC_EE_STATUS, "", 28, 1, 40));
    // Banks and their markings.
    for (int bank = 0; bank < 7; ++bank) {
        // Only bank 0 passes true, which opens a single group for all seven radios, so choosing
        // one bank releases the one chosen before.
        c.push_back(Radio(IDC_EE_BANK_FIRST + bank, kBanks[bank], 1 + 2 * bank, 68, 28, bank == 0));
        c.push_back(Check(kInstalled[bank], bank == kBank8kRow ? "NV-8K" : "Installed", 1 + 2 * bank, 97, 12));
    }
    // Row 9 is the line of bank 4 (1 + 2 * 4), so this box belongs to expansion 2B and stands to
    // the right of its "Installed" box, which ends at column 108.
    c.push_back(Check(IDC_EE_NV_32K, "NV-32K", 9, 110, 10));
    c.push_back(Button(IDC_EE_UPDATE, "Update", 15, 68, 12));
    c.push_back(Static(IDC_EE_INSTALLED_ID, "", 15, 81, 30));
    c.push_back(Static(IDC_EE_XEE_LABEL, "readWriteXEE( )", 17, 68, 16));
    c.push_back(Static(IDC_EE_XEE_VALUE, "", 17, 85, 10));
    // The gateway's bus enables.
    static const char* const kBuses[4] = {"SPI bus", "I2C lcd", "I2C ctX", "I2C ioX"};
    for (int bus = 0; bus < 4; ++bus) {
        // Each bus takes two ids: for bus 2, Disable is offset 4, Enable is 5 and the caption is
        // 104. Passing true for each Disable radio opens a separate group per bus; without it the
        // pairs would join and setting one bus would release another.
        const int first = IDC_EE_SPI_FIRST + 2 * bus;
        c.push_back(Static(first + 100, kBuses[bus], 20 + 2 * bus, 68, 10));
        c.push_back(Radio(first, "Disable", 20 + 2 * bus, 79, 10, true));
        c.push_back(Radio(first + 1, "Enable", 20 + 2 * bus, 90, 10));
    }
    c.push_back(Gateway(28, 68));
    c.push_back(Button(IDC_EE_TEST, "Test -- EEPROM", 30, 1, 16));
    c.push_back(Button(IDCANCEL, "Exit", 30, 97, 12));
    return {IDD_EEPROM, "EEPROM memory programmer", std::move(c)};
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Index i is step 5.(i + 1): index 3 is "5.4 binary inputs". The leading spaces from 5.6 on are
// part of the text and count in a comparison.
const std::vector<std::string>& FactoryStepItems() {
    static const std::vector<std::string> items = {
        "5.1 USB (Start)",      "5.2 core voltage",   "5.3 real time clock",
        "5.4 binary inputs",    "5.5 binary outputs", " 5.6 analog outputs",
        " 5.7 analog inputs",   " 5.8 IP network",    " 5.9 comm ports"};
    return items;
}

// The builders are local to this file, so a template reaches the registry only through this list,
// and a new builder has to be added here. Call it before opening one of these dialogs.
void RegisterMaintenanceTemplates() {
    RegisterDialogTemplates({
        ResetTemplate(),
        StatisticsTemplate(),
        CalibrationTemplate(),
        InfoTq8ExpandedTemplate(),
        EepromTemplate(),
    });
}
