/*
 * Builds eight dialog templates, among them the unit panel, output operation, statistics and
 * calibration, and registers them in one call of RegisterViews2Templates. Each function collects
 * controls in a local list and moves that list into the template it returns, so the functions
 * share no state and can be changed one at a time. Repeated controls come from loops that add an
 * index to a first id. Those ids must therefore stay consecutive and in the order of the labels,
 * while empty texts leave room for content set at run time.
 */
#include "resources/celmora/Views2Templates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate UnitPanelTemplate() {
    static const char* const kUnits[5] = {"Master", "Slave 100", "Slave 101", "Slave 102", "Slave 103"};
    Controls c;
    // Unit u gets a button and, right below it, a state text, each with u added to its first id,
    // so both runs need five consecutive ids. With 13 columns per unit and a width of 12, one
    // column stays free: u = 4 starts at 53 and ends at 65, short of the slave status at 67.
    for (int u = 0; u < 5; ++u) {
        c.push_back(Button(IDC_TQ8_UNIT_FIRST + u, kUnits[u], 1, 1 + 13 * u, 12));
        c.push_back(Static(IDC_TQ8_UNIT_STATE_FIRST + u, "", 3, 1 + 13 * u, 12));
    }
    c.push_back(Static(IDC_TQ8_SLAVE_STATUS, "", 1, 67, 20, 2));
    // The Static builder takes no style, so it is set on the record just added. This must directly
    // follow its push_back: with another control added in between, back() would be that control
    // and it would be disabled instead.
    c.back().style = WS_DISABLED;
    // The drawing is about 690 logical units wide and 470 down, drawn at about
    // a pixel a unit (the drawn panels' scale), so the frame is 86 x 29 units.
    c.push_back(Picture(IDC_TQ8_PANEL, 6, 1, 86, 29));
    // The drawing covers columns 1 to 86, so 89 leaves two free. The command controls are placed
    // relative to r and move together when the drawing's width changes.
    constexpr int r = 89; // the commands, right of the drawing
    c.push_back(Static(IDC_TQ8_UI_HEAD, "UI", 6, r, 18));
    c.push_back(Static(IDC_TQ8_BO_HEAD, "BO", 6, r + 20, 24));
    // One line per channel: k = 0 is at row 8 and k = 7 at row 22, ending at 24, one row above the
    // output group. The five buttons of a line take their ids from five separate runs, each eight
    // long. The same k in every run lets the channel be found as the id minus the first id of its
    // run.
    for (int k = 0; k < 8; ++k) {
        const int row = 8 + 2 * k;
        c.push_back(Button(IDC_TQ8_UI_OVERRIDE_FIRST + k, "Ovrd", row, r, 8));
        c.push_back(Button(IDC_TQ8_UI_AUTO_FIRST + k, "Auto", row, r + 9, 8));
        c.push_back(Button(IDC_TQ8_BO_OFF_FIRST + k, "OFF", row, r + 20, 7));
        c.push_back(Button(IDC_TQ8_BO_ON_FIRST + k, "ON", row, r + 28, 7));
        c.push_back(Button(IDC_TQ8_BO_AUTO_FIRST + k, "Auto", row, r + 36, 8));
    }
    // The frame does not shift what it surrounds: the controls inside have positions on the
    // dialog's own grid. If the frame is moved, they must be moved with it.
    c.push_back(Group(IDC_TQ8_OUTPUT_GROUP, "Force/Auto outputs", 25, r, 45, 9));
    // Here the first id is the one ending in 1, and m = 1 must reach the second output's id, so
    // each pair has to be consecutive. The rows are 27 and 30; the second ends at 32, inside the
    // frame, which ends at 34.
    for (int m = 0; m < 2; ++m) {
        const int row = 27 + 3 * m;
        c.push_back(Edit(IDC_TQ8_AO_VALUE1 + m, row, r + 1, 8, ES_NUMBER));
        c.push_back(Button(IDC_TQ8_AO_FORCE1 + m, "Force", row, r + 10, 10));
        c.push_back(Button(IDC_TQ8_AO_AUTO1 + m, "Auto", row, r + 21, 10));
    }
    c.push_back(Button(IDC_TQ8_AO_SETTINGS, "AO settings", 35, r, 20));
    c.push_back(Check(IDC_TQ8_LOCK, "Override BO-1..8", 37, r, 26));
    c.push_back(Static(IDC_TQ8_STATUS, "", 39, 1, 60));
    c.push_back(Button(IDCANCEL, "Exit", 39, r + 34, 11));
    return {IDD_TQ8, "Helvane master and slave expansions", std::move(c)};
}

DialogTemplate UiOverrideTemplate() {
    Controls c;
    c.push_back(Static(IDC_UI_OVERRIDE_VALUE_LABEL, "AI override value", 1, 1, 18));
    // Left without ES_NUMBER, which would accept digits only: an analog value may need a sign or a
    // decimal separator.
    c.push_back(Edit(IDC_UI_OVERRIDE_VALUE, 1, 20, 12));
    c.push_back(Static(IDC_UI_OVERRIDE_STATE_LABEL, "BI override value", 4, 1, 18));
    c.push_back(Combo(IDC_UI_OVERRIDE_STATE, 4, 20, 12));
    // In a Win32 dialog the default button is the one Enter presses, so Enter in the value field
    // acts as Override.
    c.push_back(Button(IDOK, "Override", 7, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 7, 20, 12));
    return {IDD_UI_OVERRIDE, "UI override", std::move(c)};
}

DialogTemplate AnalogOutputSettingsTemplate() {
    Controls c;
    // Output i has its label, range and invert controls at the same offset i in three id runs,
    // while the label counts from 1: i = 3 reads AO-4, at row 10. It ends at row 12, so the
    // buttons at 14 stay clear; a fifth output at row 13 would run into them.
    for (int i = 0; i < 4; ++i) {
        const int row = 1 + 3 * i;
        c.push_back(Static(IDC_AO_RANGE_LABEL_FIRST + i, "AO-" + std::to_string(i + 1), row, 1, 6));
        c.push_back(Combo(IDC_AO_RANGE_FIRST + i, row, 8, 36));
        // The invert boxes start disabled, so the dialog's code has to enable a box before the
        // user can tick it.
        c.push_back(Check(IDC_AO_INVERT_FIRST + i, "Invert", row, 46, 10, WS_DISABLED));
    }
    c.push_back(Button(IDOK, "Ok", 14, 22, 10, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 14, 34, 10));
    return {IDD_ANALOG_OUTPUT_SETTINGS, "Analog output range settings", std::move(c)};
}

DialogTemplate OperateTemplate() {
    // Each unit stands for eight outputs: index u covers 8 * u + 1 to 8 * u + 8, so u = 3 is
    // 25..32 and the last one ends at 40. The ranges are literal text, here and in kAll, so a
    // change in the number of units must be made in both.
    static const char* const kUnits[5] = {"TQ8 1..8", "TQ8 #100 9..16", "TQ8 #101 17..24", "TQ8 #102 25..32",
                                          "TQ8 #103 33..40"};
    Controls c;
    c.push_back(Static(IDC_OPER_HINT, "Circuit 1..40 Lighting group 41..60", 1, 1, 44));
    c.push_back(Group(IDC_OPER_SINGLE_GROUP, "Operate individually", 3, 1, 44, 14));
    c.push_back(Button(IDC_OPER_PREVIOUS, "<<", 4, 2, 5));
    c.push_back(Edit(IDC_OPER_NUMBER, 4, 8, 8, ES_NUMBER));
    c.push_back(Button(IDC_OPER_NEXT, ">>", 4, 17, 5));
    c.push_back(Check(IDC_OPER_OPER, "Oper.", 4, 24, 10));
    c.push_back(Button(IDC_OPER_ON, "ON", 7, 2, 10));
    c.push_back(Button(IDC_OPER_OFF, "OFF", 7, 13, 10));
    c.push_back(Button(IDC_OPER_OVERRIDE_ON, "Override ON", 10, 2, 20));
    c.push_back(Button(IDC_OPER_OVERRIDE_OFF, "Override OFF", 10, 23, 20));
    c.push_back(Button(IDC_OPER_AUTO, "Auto", 13, 2, 10));
    c.push_back(Static(IDC_OPER_STATUS, "", 18, 1, 44, 10));
    c.push_back(Picture(IDC_OPER_PANEL, 29, 1, 44, 30));
    c.push_back(Group(IDC_OPER_ALL_GROUP, "All outputs 1..40", 3, 47, 46, 16));
    for (int u = 0; u < 5; ++u)
        c.push_back(Check(IDC_OPER_UNIT_FIRST + u, kUnits[u], 4 + 3 * u, 48, 20));
    // The index of a label is also the offset from IDC_OPER_ALL_ON, so the ids must follow in this
    // order; otherwise a button would carry the label of another command. Override OFF, b = 3, has
    // the first id plus 3 and stands at row 13, level with the check box of unit 3.
    const char* const kAll[5] = {"ON   1..40", "OFF   1..40", "Override ON 1..40", "Override OFF 1..40", "Auto"};
    for (int b = 0; b < 5; ++b)
        c.push_back(Button(IDC_OPER_ALL_ON + b, kAll[b], 4 + 3 * b, 70, 22));
    c.push_back(Group(IDC_OPER_GROUPS_GROUP, "All groups 1..20", 21, 47, 46, 16));
    // Same order of commands as above, with a separate id run from IDC_OPER_GROUPS_ON. The labels
    // count the lighting groups from 1, whereas the hint at the top of the dialog gives them the
    // numbers 41..60.
    const char* const kGroups[5] = {"ON   1..20", "OFF   1..20", "Override ON 1..20", "Override OFF 1..20",
                                    "Auto"};
    for (int b = 0; b < 5; ++b)
        c.push_back(Button(IDC_OPER_GROUPS_ON + b, kGroups[b], 22 + 3 * b, 70, 22));
    c.push_back(Check(IDC_OPER_LOCK, "Override 1..8", 39, 47, 26));
    c.push_back(Button(IDCANCEL, "Exit", 57, 82, 11));
    return {IDD_OPERAR, "Operate binary outputs and lighting groups", std::move(c)};
}

DialogTemplate PriorityTemplate() {
    Controls c;
    c.push_back(Static(IDC_PRIO_HEAD, "#\tOvrLoc\t\tOvrCom\t\tPriority\t\tCurrent state", 1, 1, 70));
    c.push_back(Static(IDC_PRIO_NAMES_HEAD, "Names", 1, 72, 24));
    // Ten lines to a page, each made of a wide text and a name with the same offset r. The last
    // line is at row 21 and ends at 23, just above the paging buttons at 24, so more lines need
    // the bottom row moved down.
    for (int r = 0; r < 10; ++r) {
        c.push_back(Static(IDC_PRIO_ROW_FIRST + r, "", 3 + 2 * r, 1, 70));
        c.push_back(Static(IDC_PRIO_NAME_FIRST + r, "", 3 + 2 * r, 72, 24));
    }
    c.push_back(Static(IDC_PRIO_PROGRESS, "", 24, 1, 20));
    c.push_back(Button(IDC_PRIO_PREVIOUS, "<<", 24, 30, 6));
    c.push_back(Button(IDC_PRIO_NEXT, ">>", 24, 37, 6));
    c.push_back(Button(IDCANCEL, "Exit", 24, 85, 11));
    return {IDD_PRIORITY, "View binary output priorities", std::move(c)};
}

DialogTemplate ResetTemplate() {
    Controls c;
    c.push_back(Static(IDC_RESET_WARNING, "", 1, 1, 50, 6));
    c.push_back(Button(IDC_RESET_DEVICE, "Reset device", 8, 1, 20, BS_DEFPUSHBUTTON));
    c.push_back(Check(IDC_RESET_GATEWAY, "Reset Gtw7 ", 8, 23, 16, WS_DISABLED));
    c.push_back(Group(IDC_RESET_BOOTLOADER_GROUP, "Bootloader", 11, 1, 50, 7));
    c.push_back(Check(IDC_RESET_BOOTLOADER_ENABLE, "Enable bootloader mode", 12, 2, 36));
    c.push_back(Button(IDC_RESET_HELP, "?", 12, 45, 4));
    // Starts disabled although the check box above it is enabled: the dialog's code has to release
    // this button before the device can be sent to the bootloader from here.
    c.push_back(Button(IDC_RESET_BOOTLOADER, "Put device in bootloader mode and reset", 15, 2, 47, WS_DISABLED));
    c.push_back(Button(IDCANCEL, "Exit", 19, 40, 11));
    return {IDD_RESET, "Reset Helvane", std::move(c)};
}

DialogTemplate StatisticsTemplate() {
    Controls c;
    // One framed block of statistics: text is the id of the static inside the frame, not a string.
    // The frame's own id is not stored, as it follows from the position in the table.
    struct Panel {
        const char* title;
        int text;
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
    // Frame ids are handed out in table order, so the order carries meaning beyond the layout:
    // XEEPROM comes before RZ COM3 though it stands below it. Inserting or moving an entry changes
    // the ids of the frames after it, and titles set by id would then land on the wrong frames.
    int group = IDC_STATS_GROUP_FIRST;
    // The text is inset by one unit on each side, hence width 34 in a frame of 36 and a height
    // smaller by 2. Comm status, 8 high at row 1, gets a text 6 high at row 2. A frame must be
    // higher than 2 or no room is left for the text.
    for (const Panel& p : kPanels) {
        c.push_back(Group(group++, p.title, p.row, p.col, 36, p.height));
        c.push_back(Static(p.text, "", p.row + 1, p.col + 1, 34, p.height - 2));
    }
    // After the loop, group is already the next free id, the first one plus 13, so this frame
    // continues the run. It is built apart from the table because it holds controls and not just
    // one text.
    c.push_back(Group(group, "Metasys", 33, 75, 36, 14));
    c.push_back(Check(IDC_STATS_COS_ACK, "ACK", 34, 76, 8));
    c.push_back(Check(IDC_STATS_COS_ALL, "All", 34, 85, 8));
    c.push_back(Edit(IDC_STATS_COS_COUNT, 34, 94, 6, ES_NUMBER));
    c.push_back(Button(IDC_STATS_COS_TEST, "COS test Metasys", 37, 76, 17));
    c.push_back(Button(IDC_STATS_COS_INIT, "COS init.", 37, 94, 16));
    c.push_back(Static(IDC_STATS_COS_RESULT, "", 40, 76, 34, 6));
    c.push_back(Button(IDC_STATS_CLEAR, "Clear statistics", 38, 1, 18));
    c.push_back(Button(IDC_STATS_BRIDGE_CACHE, "GTW7 SPI::TQ bridge cache", 38, 20, 26));
    c.push_back(Button(IDCANCEL, "Exit", 48, 100, 11));
    return {IDD_COMM_STATUS_EXPANDED, "Comm ports statistics", std::move(c)};
}

DialogTemplate CalibrationTemplate() {
    Controls c;
    c.push_back(Static(IDC_CALIB_INPUT_LABEL, "Current value AI", 1, 1, 16));
    c.push_back(Button(IDC_CALIB_PREVIOUS, "<<", 1, 18, 4));
    c.push_back(Edit(IDC_CALIB_INPUT, 1, 23, 6, ES_NUMBER));
    c.push_back(Button(IDC_CALIB_NEXT, ">>", 1, 30, 4));
    c.push_back(Static(IDC_CALIB_STATUS, "", 3, 1, 60));
    c.push_back(Static(IDC_CALIB_NAME, "", 5, 1, 60));
    c.push_back(Static(IDC_CALIB_TYPE_LABEL, "Select type of analog input", 7, 1, 40));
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
    // The index is the offset from IDC_CALIB_PRESET_FIRST, so labels and ids must keep the same
    // order. The captions are in seconds, while the field above counts steps of 200 ms: 2 s.
    // corresponds to 10 steps there.
    const char* const kPresets[5] = {"0 s.", "2 s.", "5 s.", "10 s.", "20 s."};
    for (int i = 0; i < 5; ++i)
        c.push_back(Button(IDC_CALIB_PRESET_FIRST + i, kPresets[i], 33, 1 + 7 * i, 6));
    c.push_back(Group(IDC_CALIB_CT_GROUP, "CT", 36, 1, 70, 12));
    c.push_back(Static(IDC_CALIB_CT_PRIMARY_LABEL, "Amperes, primary", 37, 2, 18));
    c.push_back(Edit(IDC_CALIB_CT_PRIMARY, 37, 21, 8, ES_NUMBER));
    c.push_back(Static(IDC_CALIB_CT_SECONDARY_LABEL, "mA., secondary", 40, 2, 18));
    c.push_back(Edit(IDC_CALIB_CT_SECONDARY, 40, 21, 8, ES_NUMBER));
    c.push_back(Button(IDC_CALIB_CT_CALCULATE, "Calc. CT", 43, 2, 12));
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
    // Three fields per curve, A on the left and B on the right, at rows 13, 15 and 17. The
    // Steinhart-Hart equation, which the first link below refers to, has three coefficients. The
    // fields take free text, since ES_NUMBER would refuse a decimal separator or an exponent.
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
    // There is no builder for links, so the record is written out in full. The values go by
    // position: id, kind, text, style, row, column, width, height. The text holds the anchor
    // markup itself, with the target in href and only the words between the tags meant for
    // display.
    c.push_back({IDC_CALIB_URL1, ControlKind::Link,
                 "<a href=\"https://en.wikipedia.org/wiki/Steinhart%E2%80%93Hart_equation\">URL equations #1</a>",
                 0, 30, 74, 18, 2});
    c.push_back({IDC_CALIB_URL2, ControlKind::Link,
                 "<a href=\"https://en.wikipedia.org/wiki/Thermistor\">URL equations #2</a>", 0, 30, 93, 18, 2});
    c.push_back(Button(IDCANCEL, "Cancel", 46, 102, 11));
    return {IDD_CALIB_AI, "Analog inputs calibration and configuration", std::move(c)};
}

} // namespace

// The templates exist only as temporaries in this call, built anew each time it runs. A new dialog
// in this file has to be added to the list, or it is never registered.
void RegisterViews2Templates() {
    RegisterDialogTemplates({UnitPanelTemplate(), UiOverrideTemplate(), AnalogOutputSettingsTemplate(),
                             OperateTemplate(), PriorityTemplate(), ResetTemplate(), StatisticsTemplate(),
                             CalibrationTemplate()});
}
