/*
 * Lays out four dialogs for the binary and analog outputs: the drawn unit panel with its commands,
 * the analog output ranges, the operator panel and the priority table. Repeated controls are made
 * in loops that add the index to a first id, so those ids must be consecutive and in the same
 * order as the captions. State texts and drawings start empty here and belong to the dialogs' own
 * code. The templates take effect when they are registered at the end.
 */
#include "resources/celmora/PanelTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate UnitPanelTemplate() {
    static const char* const kUnits[5] = {"Master", "Slave 100", "Slave 101", "Slave 102", "Slave 103"};
    Controls c;
    // Buttons are 12 wide on a step of 13, so the five start at columns 1, 14, 27, 40 and 53, each
    // with its state text below.
    for (int u = 0; u < 5; ++u) {
        c.push_back(Button(IDC_TQ8_UNIT_FIRST + u, kUnits[u], 1, 1 + 13 * u, 12));
        c.push_back(Static(IDC_TQ8_UNIT_STATE_FIRST + u, "", 3, 1 + 13 * u, 12));
    }
    c.push_back(Static(IDC_TQ8_SLAVE_STATUS, "", 1, 67, 20, 2));
    // Changes the control added last, so it must directly follow the slave status line; anything
    // pushed between them would be disabled instead.
    c.back().style = WS_DISABLED;
    // The drawing is about 690 logical units wide and 470 down, drawn at about
    // a pixel a unit (the drawn panels' scale), so the frame is 86 x 29 units.
    c.push_back(Picture(IDC_TQ8_PANEL, 6, 1, 86, 29));
    // The drawing ends at 1 + 86 = 87, which leaves two units of gap.
    constexpr int r = 89; // the commands, right of the drawing
    c.push_back(Static(IDC_TQ8_UI_HEAD, "UI", 6, r, 18));
    c.push_back(Static(IDC_TQ8_BO_HEAD, "BO", 6, r + 20, 24));
    // Row k serves input and output k + 1, from row 8 down to row 22, clear of the group that
    // starts at row 25.
    for (int k = 0; k < 8; ++k) {
        const int row = 8 + 2 * k;
        c.push_back(Button(IDC_TQ8_UI_OVERRIDE_FIRST + k, "Ovrd", row, r, 8));
        c.push_back(Button(IDC_TQ8_UI_AUTO_FIRST + k, "Auto", row, r + 9, 8));
        c.push_back(Button(IDC_TQ8_BO_OFF_FIRST + k, "OFF", row, r + 20, 7));
        c.push_back(Button(IDC_TQ8_BO_ON_FIRST + k, "ON", row, r + 28, 7));
        c.push_back(Button(IDC_TQ8_BO_AUTO_FIRST + k, "Auto", row, r + 36, 8));
    }
    c.push_back(Group(IDC_TQ8_OUTPUT_GROUP, "Force/Auto outputs", 25, r, 45, 9));
    for (int m = 0; m < 2; ++m) {
        const int row = 27 + 3 * m;
        // ES_NUMBER accepts typed digits only, so neither a sign nor a decimal point can be typed.
        c.push_back(Edit(IDC_TQ8_AO_VALUE1 + m, row, r + 1, 8, ES_NUMBER));
        c.push_back(Button(IDC_TQ8_AO_FORCE1 + m, "Force", row, r + 10, 10));
        c.push_back(Button(IDC_TQ8_AO_AUTO1 + m, "Auto", row, r + 21, 10));
    }
    c.push_back(Button(IDC_TQ8_AO_SETTINGS, "AO settings", 35, r, 20));
    c.push_back(Check(IDC_TQ8_LOCK, "Override BO-1..8", 37, r, 26));
    c.push_back(Static(IDC_TQ8_STATUS, "", 39, 1, 60));
    // Ends at r + 45, flush with the output group above.
    c.push_back(Button(IDCANCEL, "Exit", 39, r + 34, 11));
    return {IDD_TQ8, "Helvane master and slave expansions", std::move(c)};
}

DialogTemplate AnalogOutputSettingsTemplate() {
    Controls c;
    for (int i = 0; i < 4; ++i) {
        const int row = 1 + 3 * i;
        c.push_back(Static(IDC_AO_RANGE_LABEL_FIRST + i, "AO-" + std::to_string(i + 1), row, 1, 6));
        c.push_back(Combo(IDC_AO_RANGE_FIRST + i, row, 8, 36));
        // Starts disabled, so it cannot be clicked until the dialog enables it.
        c.push_back(Check(IDC_AO_INVERT_FIRST + i, "Invert", row, 46, 10, WS_DISABLED));
    }
    c.push_back(Button(IDOK, "Ok", 14, 22, 10, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 14, 34, 10));
    return {IDD_ANALOG_OUTPUT_SETTINGS, "Analog output range settings", std::move(c)};
}

// The left half handles a single number, the right half all outputs or all groups at once. The
// hint numbers lighting groups 41..60, while the captions on the right count twenty groups as
// 1..20.
DialogTemplate OperateTemplate() {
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
    // The unit boxes share their rows with the command buttons of the next loop: boxes at columns
    // 48 to 67, buttons from 70.
    for (int u = 0; u < 5; ++u)
        c.push_back(Check(IDC_OPER_UNIT_FIRST + u, kUnits[u], 4 + 3 * u, 48, 20));
    const char* const kAll[5] = {"ON   1..40", "OFF   1..40", "Override ON 1..40", "Override OFF 1..40", "Auto"};
    // The captions must keep the order of the ids from IDC_OPER_ALL_ON upward; swapping two texts
    // would label a button with another one's command.
    for (int b = 0; b < 5; ++b)
        c.push_back(Button(IDC_OPER_ALL_ON + b, kAll[b], 4 + 3 * b, 70, 22));
    c.push_back(Group(IDC_OPER_GROUPS_GROUP, "All groups 1..20", 21, 47, 46, 16));
    const char* const kGroups[5] = {"ON   1..20", "OFF   1..20", "Override ON 1..20", "Override OFF 1..20",
                                    "Auto"};
    for (int b = 0; b < 5; ++b)
        c.push_back(Button(IDC_OPER_GROUPS_ON + b, kGroups[b], 22 + 3 * b, 70, 22));
    c.push_back(Check(IDC_OPER_LOCK, "Override 1..8", 39, 47, 26));
    c.push_back(Button(IDCANCEL, "Exit", 57, 82, 11));
    return {IDD_OPERAR, "Operate binary outputs and lighting groups", std::move(c)};
}

// Shows ten rows at a time, at rows 3 to 21. A row is one text whose columns are set by tabs, so
// it must use the heading's tab pattern to line up.
DialogTemplate PriorityTemplate() {
    Controls c;
    c.push_back(Static(IDC_PRIO_HEAD, "#\tOvrLoc\t\tOvrCom\t\tPriority\t\tCurrent state", 1, 1, 70));
    c.push_back(Static(IDC_PRIO_NAMES_HEAD, "Names", 1, 72, 24));
    for (int r = 0; r < 10; ++r) {
        c.push_back(Static(IDC_PRIO_ROW_FIRST + r, "", 3 + 2 * r, 1, 70));
        // The name is a separate control, so its length cannot shift the tabbed columns.
        c.push_back(Static(IDC_PRIO_NAME_FIRST + r, "", 3 + 2 * r, 72, 24));
    }
    c.push_back(Static(IDC_PRIO_PROGRESS, "", 24, 1, 20));
    c.push_back(Button(IDC_PRIO_PREVIOUS, "<<", 24, 30, 6));
    c.push_back(Button(IDC_PRIO_NEXT, ">>", 24, 37, 6));
    c.push_back(Button(IDCANCEL, "Exit", 24, 85, 11));
    return {IDD_PRIORITY, "View binary output priorities", std::move(c)};
}

} // namespace

// Builds the four templates and hands them over in a single call.
void RegisterPanelTemplates() {
    RegisterDialogTemplates({
        UnitPanelTemplate(),
        AnalogOutputSettingsTemplate(),
        OperateTemplate(),
        PriorityTemplate(),
    });
}
