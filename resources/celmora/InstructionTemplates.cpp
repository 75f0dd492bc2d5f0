/*
 * Builds the sixteen dialogs for choosing and editing controller instructions, registers them in
 * one call and then has the stager templates registered as well. Helpers append the recurring
 * parts to the caller's list: operand rows, the button row, the condition rows and the RES_BIT
 * legends. None of them reports how many rows it used, so each builder has to know that and pass
 * the next free row itself. The dialogs reuse the same operand, type and result ids, so code that
 * reads IDC_INSTR_RESULT must know which dialog it serves: the field holds a register, a timer
 * number or a count.
 */
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

#include <string>
#include <utility>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The controller's RES_BIT assignments as the dialogs with a fixed legend show them.
void FixedResBitLegend(Controls& c, int row, int col) {
    // The tabs separate the bit range from its meaning. The empty last entry still adds a one-row
    // label, so the legend takes 11 rows: started at row 20, it ends with row 30.
    const char* const lines[] = {
        "RES_BIT-1..20\t\tLighting groups 1..20",
        "RES_BIT-21..36\t\tTimers 1..16",
        "RES_BIT-37,38,39\t\tFixed timers 1,2,4 seconds",
        "RES_BIT-40..246\t\tUser free",
        "RES_BIT-247..248\t\tSlave on line COM1/2",
        "RES_BIT-249\t\tFixed timer 1 minute",
        "RES_BIT-250\t\tLocal override PB1",
        "RES_BIT-251..253\t\tPower ON timer +1, +5, +10 seconds",
        "RES_BIT-254\t\tLED green",
        "RES_BIT-255\t\tLED red",
        "",
    };
    for (const char* line : lines) {
        c.push_back(Static(0, line, row, col, 44, 1));
        // row is the function's own copy, so the caller's row doesn't move.
        ++row;
    }
}

// Kind list and number edit of operands 1..4 from `row`, with their captions.
void OperandRows(Controls& c, int row, const char* const captions[4], unsigned disabledFrom = 5) {
    // Operands are three rows apart and the block takes 12 rows: started at row 5, they sit at 5,
    // 8, 11 and 14, and the caller continues at 17. Both id series advance by 2 for each operand,
    // so the header has to number the kinds and the numbers in steps of two.
    for (int k = 0; k < 4; ++k) {
        // disabledFrom counts operands from 1. With 3, the first two stay enabled and operands 3
        // and 4 are greyed out; the default 5 is beyond the last operand and disables none.
        const unsigned style = static_cast<unsigned>(k + 1) >= disabledFrom ? WS_DISABLED : 0u;
        c.push_back(Static(0, captions[k], row + 3 * k, 0, 36));
        ControlTemplate kind = Combo(IDC_INSTR_KIND1 + 2 * k, row + 3 * k, 37, 48);
        // Combo is given no style here, so the bits are added to the finished control. They are
        // combined with or, which keeps the style Combo has set.
        kind.style |= style;
        c.push_back(kind);
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, row + 3 * k, 86, 10, ES_NUMBER | style));
    }
}

// OK, the labels editor and Cancel on one row.
void AcceptRow(Controls& c, int row, const char* labels = "Labels", const char* cancel = "Cancel") {
    // OK sends IDC_INSTR_ACCEPT, not the standard IDOK, so the dialog code has to handle that id.
    // Cancel keeps IDCANCEL whatever its caption says. The row is 96 columns wide, which suits
    // only dialogs of at least that width.
    c.push_back(Button(IDC_INSTR_ACCEPT, "OK", row, 0, 14));
    c.push_back(Button(IDC_INSTR_LABELS, labels, row, 16, 26));
    c.push_back(Button(IDCANCEL, cancel, row, 82, 14));
}

DialogTemplate LogicMathCompTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_CAPTION, "", 0, 0, 60));
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    c.push_back(Static(0, "Instruction type", 2, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 37, 59));
    const char* const captions[4] = {"Orerand 1:", "Orerand 2:", "Orerand 3:", "Orerand 4:"};
    // Same positions as OperandRows started at row 5, but written out because each caption needs
    // its own id here. OperandRows gives its captions id 0, and their text could then not be
    // changed by id.
    for (int k = 0; k < 4; ++k) {
        c.push_back(Static(IDC_LMC_OPERAND_CAPTION1 + k, captions[k], 5 + 3 * k, 0, 36));
        c.push_back(Combo(IDC_INSTR_KIND1 + 2 * k, 5 + 3 * k, 37, 48));
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, 5 + 3 * k, 86, 10, ES_NUMBER));
    }
    // The line feed splits the caption in two, and the three rows, 17 to 19, keep it clear of the
    // options at row 21.
    c.push_back(Static(IDC_LMC_RESULT_CAPTION, "Result:\nRES_BIT", 17, 0, 36, 3));
    c.push_back(Edit(IDC_INSTR_RESULT, 17, 86, 10, ES_NUMBER));
    c.push_back(Radio(IDC_LMC_IN_RANGE, "In Range", 21, 0, 16, true));
    c.push_back(Radio(IDC_LMC_HYSTERESIS, "Hysteresis", 21, 17, 16));
    c.push_back(Check(IDC_LMC_INVERT, "Invert", 21, 37, 14));
    c.push_back(Check(IDC_LMC_INCLUSIVE, "Low <= X <= High", 21, 52, 24));
    // The fourth line starts with a line feed: it takes two rows.
    for (int line = 0, row = 24; line < kResBitLegendLines; ++line) {
        // Index 3 is the fourth line: it starts at row 27 and the next one at row 29. The labels
        // are created empty, with consecutive ids for filling them later. Up to the buttons at row
        // 37 there are 13 rows, enough for at most 12 legend lines.
        const int height = line == 3 ? 2 : 1;
        c.push_back(Static(IDC_LMC_LEGEND_FIRST + line, "", row, 0, 96, height));
        row += height;
    }
    c.push_back(Button(IDC_LMC_HELP, "Help BIT_TEST_SET_16_bit", 37, 44, 34));
    AcceptRow(c, 37, "Edit tags labels", "Exit");
    return {IDD_LOGIC_MATH_COMP, "Logic, math and compare instruction", c};
}

DialogTemplate HourMeterTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 37, 59));
    const char* const captions[4] = {"Operand 1: (RUN) input",
                                     "Operand 2: ADF to keep hours (nonvolatile EEPROM)",
                                     "Operand 3:", "Operand 4:"};
    // The hour meter uses two operands. The 3 leaves operands 3 and 4 visible but disabled, and
    // the rows still count, so the result register comes at row 15.
    OperandRows(c, 3, captions, 3);
    c.push_back(Static(0, "RES_FLT register for 5 minute partials", 15, 0, 60));
    c.push_back(Edit(IDC_INSTR_RESULT, 15, 86, 10, ES_NUMBER));
    AcceptRow(c, 18);
    return {IDD_HOUR_METER, "Hour meter", c};
}

DialogTemplate SpecialTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    c.push_back(Static(0, "Special block, define instruction code to execute, 100..126", 0, 0, 60));
    // ES_NUMBER keeps out anything but digits but sets no range. The limits 100..126 exist only in
    // the caption, so the code that reads the field has to check them.
    c.push_back(Edit(IDC_SPECIAL_CODE, 2, 0, 10, ES_NUMBER));
    const char* const captions[4] = {"Operand 1, (optional)", "Operand 2, result of instruction (output)",
                                     "Operand 3, index to setpoints ", "Operand 4, process variable"};
    OperandRows(c, 5, captions);
    c.push_back(Static(0, "Number of indexed setpoints (1..10)", 17, 0, 60));
    // Here the shared result field holds the number of setpoints, not a result register.
    c.push_back(Edit(IDC_INSTR_RESULT, 17, 86, 10, ES_NUMBER));
    c.push_back(
        Static(0,
               "Stable special instructions:\n[122] Stepper motor driver (RZ only) \n[123]  Random "
               "number generator\n[124]  Reminder, calculate division reminder (modulus)\n[125]  Square "
               "root, obtain square root of process variable\n[125]  Superheat calculation for R-22 ref.",
               20, 0, 50, 7));
    // The legend stands beside the list of instructions, which ends at column 50. It is the taller
    // of the two, rows 20 to 30, and so decides that the buttons go to row 32.
    FixedResBitLegend(c, 20, 52);
    AcceptRow(c, 32, "Edit tag labels");
    return {IDD_SPECIAL, "Special instruction defined by user in source code", c};
}

DialogTemplate TotalizerTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 37, 59));
    c.push_back(Static(0, "Input operand (pulses)", 3, 0, 36));
    // The totalizer has its own ids for its operands and doesn't use the IDC_INSTR_KIND and
    // IDC_INSTR_NUMBER series, so code that walks those finds nothing here.
    c.push_back(Combo(IDC_TOT_INPUT_KIND, 3, 37, 48));
    c.push_back(Edit(IDC_TOT_INPUT, 3, 86, 10, ES_NUMBER));
    c.push_back(
        Static(0, "Binary input EB-1..40  ( BI-1..2 < 250 Hz,   BI-3..8 < 10 Hz,   any other 9..40 < 1 Hz )",
               5, 0, 96, 1));
    c.push_back(
        Static(0, "Binary output  BO-1..60  ( 1..8 < 10 Hz,   any other 9..40 < 1 Hz )", 6, 0, 96, 1));
    c.push_back(Static(0, "RES_BIT-1..255  ( < 10 Hz )", 7, 0, 96, 1));
    // The box covers rows 8 to 10 and frames the three radios at row 9, which form one choice.
    c.push_back(Group(0, "Count when", 8, 0, 96, 3));
    c.push_back(Radio(IDC_TOT_TO_ZERO, "Change to ZERO", 9, 1, 24, true));
    c.push_back(Radio(IDC_TOT_TO_ONE, "Change to ONE", 9, 27, 24));
    c.push_back(Radio(IDC_TOT_ANY, "Any change", 9, 53, 24));
    c.push_back(Static(0, "Totalizer type", 12, 0, 36));
    c.push_back(Combo(IDC_TOT_TYPE, 12, 37, 48));
    c.push_back(Static(0, "Result register: RES_FLT-1..40", 15, 0, 36));
    // Plain text fills the place where the other rows have a kind list: the caption allows only
    // RES_FLT here, so there is no kind to select.
    c.push_back(Static(0, "Total accumulated or current period actual", 15, 37, 48));
    c.push_back(Edit(IDC_INSTR_RESULT, 15, 86, 10, ES_NUMBER));
    // The caption is too long for 36 columns, so it gets three rows, 18 to 20. The one at row 22
    // is laid out the same way, which puts the buttons at row 26.
    c.push_back(Static(0, "Last period register  RES_FLT-1..40 (or sample nr./10 m. energy)", 18, 0, 36, 3));
    c.push_back(Combo(IDC_TOT_LAST_KIND, 18, 37, 48));
    c.push_back(Edit(IDC_TOT_LAST, 18, 86, 10, ES_NUMBER));
    c.push_back(Static(0, "Register to save in non volatile memory EEPROM ADF-1..100", 22, 0, 36, 3));
    c.push_back(Combo(IDC_TOT_EEPROM_KIND, 22, 37, 48));
    c.push_back(Edit(IDC_TOT_EEPROM, 22, 86, 10, ES_NUMBER));
    AcceptRow(c, 26);
    return {IDD_TOTALIZER, "Totalizer instruction (pulse counter)", c};
}

DialogTemplate SectionLabelTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 20));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 21, 59));
    c.push_back(Static(0, "Label (9 characters)", 3, 0, 20));
    c.push_back(Edit(IDC_SECT_LABEL, 3, 21, 20));
    c.push_back(Button(IDC_SECT_ERASE, "Erase text", 3, 44, 16));
    // This box and the long text below are both created disabled. Code has to enable them by id
    // before long comments can be entered.
    c.push_back(Check(IDC_SECT_LONG, "Allow long Labels/Comments", 6, 0, 40, WS_DISABLED));
    // Written out in braces to set the height: 6 rows, 8 to 13, in the order id, kind, text,
    // style, row, column, width, height.
    c.push_back({IDC_SECT_LONG_TEXT, ControlKind::Edit, "", ES_MULTILINE | ES_AUTOVSCROLL | WS_DISABLED, 8, 0,
                 80, 6});
    // The dialog is only 80 columns wide and has no labels button, so AcceptRow, which puts Cancel
    // at columns 82 to 95, doesn't fit. Cancel at column 66 ends flush with the long text.
    c.push_back(Button(IDC_INSTR_ACCEPT, "Ok", 15, 0, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 15, 66, 14));
    return {IDD_SECTION_LABEL, "Section label tag", c};
}

DialogTemplate TimerTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_CAPTION, "", 0, 0, 60));
    c.push_back(Static(0, "Instruction type", 2, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 37, 59));
    c.push_back(Static(0, "Mode", 5, 0, 36));
    c.push_back(Combo(IDC_TIMER_MODE, 5, 37, 59));
    c.push_back(Static(0, "Reload value register ADI-1..100", 8, 0, 36));
    c.push_back(Edit(IDC_TIMER_ADI, 8, 86, 10, ES_NUMBER));
    c.push_back(Static(0, "Reload value 0..9999", 11, 0, 36));
    c.push_back(Edit(IDC_TIMER_RELOAD, 11, 86, 10, ES_NUMBER));
    c.push_back(Static(0, "Timer number TM-1..16", 14, 0, 36));
    // The result field holds the timer number here, 1..16 by its caption.
    c.push_back(Edit(IDC_INSTR_RESULT, 14, 86, 10, ES_NUMBER));
    // Unlike the captions around it, this one has an id, so its text can be replaced at run time.
    // The 16 bits 21..36 match the 16 timers of the RES_BIT legends.
    c.push_back(Static(IDC_TIMER_CONTROL_BIT, "Reload control bit (INPUT),   RES_BIT-21..36   ", 16, 0, 96));
    // Only operands 2 and 3 exist in this dialog. Code that loops over all four operand ids has to
    // cope with missing controls for 1 and 4.
    c.push_back(Static(0, "Operand 2: value to convert", 19, 0, 36));
    c.push_back(Combo(IDC_INSTR_KIND2, 19, 37, 48));
    c.push_back(Edit(IDC_INSTR_NUMBER2, 19, 86, 10, ES_NUMBER));
    c.push_back(Static(0, "Operand 3: pulse output", 22, 0, 36));
    c.push_back(Combo(IDC_INSTR_KIND3, 22, 37, 48));
    c.push_back(Edit(IDC_INSTR_NUMBER3, 22, 86, 10, ES_NUMBER));
    AcceptRow(c, 26);
    return {IDD_TIMER, "Timer", c};
}

// Type, caption and the condition operand of the jump and the call.
void ConditionRows(Controls& c, const char* conditional, const char* invert) {
    // The rows used are 0, 2, 8, 11 and 13. Row 5 is left free on purpose for the caller's own
    // number field, the skip distance or the subroutine block, and anything further has to start
    // at row 15 or below. The condition is stored as operand 2, so the controls of operands 1, 3
    // and 4 don't exist.
    c.push_back(Static(IDC_INSTR_CAPTION, "", 0, 0, 60));
    c.push_back(Static(0, "Instruction type", 2, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 37, 59));
    c.push_back(Static(0, "Condition operand", 8, 0, 36));
    c.push_back(Combo(IDC_INSTR_KIND2, 8, 37, 48));
    c.push_back(Edit(IDC_INSTR_NUMBER2, 8, 86, 10, ES_NUMBER));
    c.push_back(Check(IDC_JUMP_CONDITIONAL, conditional, 11, 0, 60));
    // Created disabled while the conditional box above is enabled: inverting has a meaning only
    // for a conditional jump or call.
    c.push_back(Check(IDC_JUMP_INVERT, invert, 13, 0, 60, WS_DISABLED));
}

DialogTemplate JumpTemplate() {
    Controls c;
    ConditionRows(c, "Conditional jump, jumps if operand >= 1", "Invert conditional jump logic");
    // Goes into row 5, which ConditionRows leaves empty. Being appended last, it also comes after
    // the condition controls in the list.
    c.push_back(Static(0, "Blocks to skip (1..200)", 5, 0, 36));
    c.push_back(Edit(IDC_JUMP_DISTANCE, 5, 86, 10, ES_NUMBER));
    // Written out because AcceptRow would add a labels button, which this dialog doesn't have.
    c.push_back(Button(IDC_INSTR_ACCEPT, "OK", 16, 0, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 16, 82, 14));
    return {IDD_JUMP, "Jump", c};
}

DialogTemplate SubCallTemplate() {
    Controls c;
    ConditionRows(c, "Conditional, calls subroutine if operand  >= 1", "Invert conditional call logic");
    c.push_back(Static(0, "Subroutine block (1..400)", 5, 0, 36));
    c.push_back(Edit(IDC_CALL_TARGET, 5, 86, 10, ES_NUMBER));
    // The extra row for the target PLC moves the buttons to row 18, two rows lower than in the
    // jump dialog.
    c.push_back(Static(0, "Target PLC", 15, 0, 36));
    c.push_back(Combo(IDC_CALL_PLC, 15, 37, 30));
    c.push_back(Button(IDC_INSTR_ACCEPT, "OK", 18, 0, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 18, 82, 14));
    return {IDD_SUB_CALL, "Subroutine call", c};
}

DialogTemplate LightGroupTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_CAPTION, "", 0, 0, 60));
    c.push_back(Static(0, "Instruction type", 2, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 37, 59));
    c.push_back(Static(0, "Circuits BO-1..40 (0 = none)", 5, 0, 60));
    // i / 2 picks the row and i % 2 the column, so the circuits read from left to right: circuit 1
    // at row 7, column 0, circuit 2 at row 7, column 48, and circuit 8 at row 13, column 48. The
    // eight edit ids have to be consecutive from IDC_LIGHT_CIRCUIT1.
    for (int i = 0; i < 8; ++i) {
        c.push_back(Static(0, "Circuit " + std::to_string(i + 1), 7 + 2 * (i / 2), 48 * (i % 2), 20));
        c.push_back(Edit(IDC_LIGHT_CIRCUIT1 + i, 7 + 2 * (i / 2), 48 * (i % 2) + 22, 10, ES_NUMBER));
    }
    c.push_back(Static(0, "Control source number", 16, 0, 36));
    c.push_back(Edit(IDC_INSTR_RESULT, 16, 86, 10, ES_NUMBER));
    // The two radios decide what the source number above refers to, a RES_BIT or a virtual BO. The
    // allowed ranges, 1..20 and 41..60, appear only in their captions.
    c.push_back(Radio(IDC_LIGHT_SOURCE_RES_BIT, "RES_BIT-1..20   para control sin prioridades", 18, 0, 60, true));
    c.push_back(Radio(IDC_LIGHT_SOURCE_BO, "BO-41..60   (virtual binary output)", 20, 0, 60));
    AcceptRow(c, 23);
    return {IDD_LIGHT_GROUP, "Lighting group", c};
}

DialogTemplate MultipleTransferTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    c.push_back(Static(0, "Number ofobjects to transfer (1 to 40)", 0, 0, 48));
    c.push_back(Edit(IDC_INSTR_RESULT, 0, 50, 10, ES_NUMBER));
    const char* const captions[4] = {"Operand. 1 (1st index of source array)",
                                     "Operand. 2 (1st index of destination array)", "Operand. 3", "Operand. 4"};
    const int ids[4] = {IDC_MT_RANGE1, IDC_MT_RANGE2, IDC_MT_CAPTION3, IDC_MT_CAPTION4};
    for (int k = 0; k < 4; ++k) {
        // Operands 3 and 4 are kept in the template but hidden and disabled, so their ids still
        // exist for code that handles all four. Their captions are only hidden, since a label
        // takes no input.
        const unsigned hidden = k >= 2 ? WS_DISABLED | TS_HIDDEN : 0u;
        // Captions stand above their fields here, not to the left as in OperandRows: operand 1 has
        // its caption at row 3 and its fields at row 4, operand 4 at rows 12 and 13.
        ControlTemplate caption = Static(ids[k], captions[k], 3 + 3 * k, 0, 60, 1);
        caption.style |= k >= 2 ? TS_HIDDEN : 0u;
        c.push_back(caption);
        ControlTemplate kind = Combo(IDC_INSTR_KIND1 + 2 * k, 4 + 3 * k, 0, 48);
        kind.style |= hidden;
        c.push_back(kind);
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, 4 + 3 * k, 50, 10, ES_NUMBER | hidden));
    }
    // The legend takes 12 rows, 16 to 27, one more than its 11 entries because of the two-row
    // line. The buttons follow at row 29.
    UserFreeResBitLegend(c, 16, 0);
    AcceptRow(c, 29);
    return {IDD_MULTI_TRANSFER, "Multiple transfer instruction", c};
}

DialogTemplate OutputChooserTemplate() {
    Controls c;
    c.push_back(Static(0, "Single and double output assignment", 0, 0, 30));
    c.push_back(Static(0, "Multiple transfer", 0, 32, 30));
    // Braces are used because these buttons are 15 rows high, 2 to 16. Clicking one is the choice
    // itself, so the dialog has no OK.
    c.push_back({IDC_CHOOSE_SINGLE_DOUBLE, ControlKind::Button, "Single and double", 0, 2, 0, 30, 15});
    c.push_back({IDC_CHOOSE_MULTI_TRANSFER, ControlKind::Button, "Multiple transfer", 0, 2, 32, 30, 15});
    c.push_back(Button(IDCANCEL, "Cancel", 18, 48, 14));
    return {IDD_OUTPUT_CHOOSER, "Output assignment instructions", c};
}

DialogTemplate ProportionalChooserTemplate() {
    Controls c;
    c.push_back(Static(0, "Proportional control with integration \nfor HVAC applications", 0, 0, 30));
    c.push_back(Static(0, "PID with scaled output and stager", 0, 32, 30));
    // Same layout as the output chooser: two tall buttons, each with its own id, and Cancel at row
    // 18.
    c.push_back({IDC_CHOOSE_PI, ControlKind::Button, "PI", 0, 2, 0, 30, 15});
    c.push_back({IDC_CHOOSE_PID, ControlKind::Button, "PID ", 0, 2, 32, 30, 15});
    c.push_back(Button(IDCANCEL, "Cancel", 18, 48, 14));
    return {IDD_PROPORTIONAL_CHOOSER, "Proportional control modules", c};
}

DialogTemplate ProportionalTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_CAPTION, "", 0, 0, 60));
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    c.push_back(Static(0, "Instruction type", 2, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 37, 59));
    const char* const captions[4] = {"Operand 1, process variable", "Operand 2, SP and PB",
                                     "Operand 3, MIN, MAX and INT", "Operand 4, output"};
    OperandRows(c, 5, captions);
    c.push_back(Static(0, "Options", 17, 0, 36));
    // Disabled at creation, so the options value can be shown but not typed unless code enables
    // the field.
    c.push_back(Edit(IDC_PROP_OPTIONS, 17, 86, 10, ES_NUMBER | WS_DISABLED));
    const std::pair<int, const char*> values[] = {
        {IDC_PROP_SP, "SP"}, {IDC_PROP_PB, "PB"}, {IDC_PROP_MIN, "MIN"}, {IDC_PROP_MAX, "MAX"}, {IDC_PROP_INT, "INT"}};
    int row = 20;
    // Five values at rows 20, 23, 26, 29 and 32. The loop leaves row at 35, so the buttons land on
    // 36 and move along when a value is added.
    for (const auto& [id, caption] : values) {
        c.push_back(Static(0, caption, row, 0, 10));
        c.push_back(Edit(id, row, 11, 16));
        // The name label gets the same distance from IDC_PROP_SP_NAME as the edit has from
        // IDC_PROP_SP. That works only while the header numbers the names in the same order as the
        // values; otherwise a label would take another control's id.
        c.push_back(Static(IDC_PROP_SP_NAME + (id - IDC_PROP_SP), "", row, 30, 20));
        row += 3;
    }
    AcceptRow(c, row + 1);
    return {IDD_PROPORTIONAL, "Proporcional control instruction", c};
}

DialogTemplate PidTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    const char* const captions[4] = {"Operand 1, RES_FLT for 'dt' track", "Operand 2, RES_FLT for output",
                                     "Operand 3, ADF indexed setpoints", "Operand 4, process variable"};
    OperandRows(c, 2, captions);
    c.push_back(Static(IDC_PID_SP_RANGE, "# of indexed setpoints", 14, 0, 36));
    // The count starts disabled, while the two check boxes beside it can be used at once.
    c.push_back(Edit(IDC_PID_COUNT, 14, 37, 10, ES_NUMBER | WS_DISABLED));
    c.push_back(Check(IDC_PID_FIXED_SP_BOX, "Fixed SP", 14, 50, 16));
    c.push_back(Check(IDC_PID_SCALE_BOX, "Outp. scale", 14, 68, 16));
    const std::pair<int, const char*> values[] = {
        {IDC_PID_P, "P gain"},          {IDC_PID_I, "I gain"},
        {IDC_PID_D, "D gain"},          {IDC_PID_LIMIT_MIN, "Limit min."},
        {IDC_PID_LIMIT_MAX, "Limit max."}, {IDC_PID_INDEX, "Index ** RES_FLT"},
        {IDC_PID_SCALE, "Output scale"}, {IDC_PID_STAGES, "Multiplier / stages"},
        {IDC_PID_OFFSET, "Offset"},     {IDC_PID_FIXED_SP, "Fixed SP"},
    };
    int row = 17;
    // Even entries go to the left column, odd ones to column 50, and row advances only after an
    // odd one. Ten entries fill rows 17 to 29 and leave row at 32. With an odd number of entries
    // row would stay on the last line and the summary would cover it.
    for (std::size_t k = 0; k < std::size(values); ++k) {
        const int col = k % 2 == 0 ? 0 : 50;
        c.push_back(Static(0, values[k].second, row, col, 22));
        c.push_back(Edit(values[k].first, row, col + 23, 16));
        if (k % 2 == 1) row += 3;
    }
    // All that follows is placed relative to row: with 32, the summary takes rows 32 to 39, the
    // working text 40 to 45, the update buttons row 46 and the accept buttons row 49.
    c.push_back(Static(IDC_PID_SUMMARY, "PID functionallity:", row, 0, 98, 8));
    c.push_back(Static(IDC_PID_WORKING, "", row + 8, 0, 98, 6));
    c.push_back(Button(IDC_PID_UPDATE, "Update", row + 14, 0, 14));
    c.push_back(Button(IDC_PID_DEFAULTS, "Set default values", row + 14, 16, 26));
    // The texts equal those of UserFreeResBitLegend, but the labels get id 0 here, so a change of
    // wording has to be made in both places. From row 2 the eleven entries take 12 rows and end
    // with row 13.
    const char* const legend[] = {
        "RES_BIT-1..20\t\tLighting groups 1..20",
        "RES_BIT-21..36\t\tTimers 1..16",
        "RES_BIT-37,38,39\t\tFixed timers 1,2,4 seconds",
        "\nRES_BIT-40..246\tUser free",
        "RES_BIT-247\t\tOn line as slave in COM1",
        "RES_BIT-248\t\tOn line as slave in COM2",
        "RES_BIT-249\t\tFixed one minute timer",
        "RES_BIT-250\t\tLocal overide timer PB1",
        "RES_BIT-251..253\t\tPower ON +1, +5, +10 seconds",
        "RES_BIT-254\t\tGreen LED operator",
        "RES_BIT-255\t\tRed LED operator",
    };
    // The legend beside the operands: below the summaries it made the dialog
    // taller than a laptop's screen.
    for (int line = 2; const char* text : legend) {
        const int height = text[0] == '\n' ? 2 : 1; // a leading line feed takes a row
        c.push_back(Static(0, text, line, kLegendColumn, 60, height));
        line += height;
    }
    AcceptRow(c, row + 17, "Edit tag labels");
    return {IDD_PID, "PID instruction with optional stager and output scaler", c};
}

DialogTemplate AhuStageTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 37, 59));
    const char* const captions[4] = {"Operand 1, (RUN ) input", "Operand 2, output", "Operando 3, index to setpoints",
                                     "Operand 4, process variable"};
    // Operands sit at rows 3, 6, 9 and 12, which leaves row 15 for the note about the RUN input.
    OperandRows(c, 3, captions);
    c.push_back(Static(0, "AND result of : ( FAN + ENABLE + LP_SAFETY + HP_SAFETY )", 15, 0, 98));
    c.push_back(Static(0, "Set Point", 18, 0, 22));
    c.push_back(Edit(IDC_AHU_SP, 18, 23, 16));
    c.push_back(Static(0, "Differential (/2)", 18, 50, 22));
    c.push_back(Edit(IDC_AHU_DIFFERENTIAL, 18, 73, 16));
    c.push_back(Static(0, "Timer min.\nOFF", 21, 0, 22));
    c.push_back(Combo(IDC_AHU_OFF_TIMER, 21, 23, 16));
    c.push_back(Static(0, "Timer min.\nON", 21, 50, 22));
    c.push_back(Combo(IDC_AHU_ON_TIMER, 21, 73, 16));
    c.push_back(Static(0, "Timer interstage\n** shared by stages", 24, 0, 22));
    c.push_back(Combo(IDC_AHU_STAGE_TIMER, 24, 23, 16));
    c.push_back(Radio(IDC_AHU_HEATING, "Heating", 24, 50, 16, true));
    c.push_back(Radio(IDC_AHU_COOLING, "Cooling", 24, 67, 16));
    c.push_back(Static(IDC_AHU_MAP, "", 27, 0, 98, 4));
    // IDC_AHU_MAP itself is the four-row text above; the next six ids are laid out three to a row.
    // k = 4 gives row 33, column 0, and k = 6 gives row 33, column 66.
    for (int k = 1; k <= 6; ++k)
        c.push_back(Static(IDC_AHU_MAP + k, "", 31 + 2 * ((k - 1) / 3), 33 * ((k - 1) % 3), 32));
    // This button sends IDOK, while AcceptRow would send IDC_INSTR_ACCEPT. Replacing the three
    // lines with the helper would change the command the dialog receives.
    c.push_back(Button(IDOK, "OK", 36, 0, 14));
    c.push_back(Button(IDC_INSTR_LABELS, "Labels", 36, 16, 26));
    c.push_back(Button(IDCANCEL, "Cancel", 36, 82, 14));
    return {IDD_AHU_STAGE, "HVAC stage for AHU and RTU", c};
}

DialogTemplate AssignOutputTemplate() {
    Controls c;
    c.push_back(Static(IDC_INSTR_CAPTION, "Instruction ###", 0, 0, 40));
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    c.push_back(Static(0, "Instruction type", 2, 0, 30));
    c.push_back(Combo(IDC_INSTR_TYPE, 2, 31, 50));
    const char* const captions[4] = {"Operand 1 (SOURCE)", "Operand 2 (DESTINATION) = Output",
                                     "Operand 3 (SOURCE)", "Operand 4 (DESTINATION) = Output"};
    const int scopes[4] = {IDC_AO_SCOPE1, IDC_AO_SCOPE2, IDC_AO_SCOPE3, IDC_AO_SCOPE4};
    const int texts[4] = {IDC_AO_TEXT1, IDC_AO_TEXT2, IDC_AO_TEXT3, IDC_AO_TEXT4};
    const int notes[4] = {IDC_AO_NOTE1, IDC_AO_NOTE2, IDC_AO_NOTE3, IDC_AO_NOTE4};
    // The frames cover rows 4 to 20 and 22 to 38. Each holds one source and destination pair.
    c.push_back({IDC_AO_GROUP1, ControlKind::GroupBox, "First output assigament", 0, 4, 0, 98, 17});
    c.push_back({IDC_AO_GROUP2, ControlKind::GroupBox, "Second output assignament", 0, 22, 0, 98, 17});
    for (int k = 0; k < 4; ++k) {
        // Each operand takes 8 rows, and the second pair gets 2 more to clear the frame border
        // between them: rows 5, 13, 23 and 31.
        const int row = 5 + 8 * k + (k >= 2 ? 2 : 0);
        // Only the kind list and number of operands 3 and 4 start disabled. Their scope lists are
        // created enabled like the first two.
        const unsigned second = k >= 2 ? WS_DISABLED : 0u;
        c.push_back(Static(IDC_AO_CAPTION1 + k, captions[k], row, 1, 34));
        c.push_back(Static(IDC_AO_SCOPE_CAPTION1 + k, "Scope", row, 56, 10));
        ControlTemplate scope = Combo(scopes[k], row, 67, 30);
        c.push_back(scope);
        ControlTemplate kind = Combo(IDC_INSTR_KIND1 + 2 * k, row + 2, 1, 30);
        kind.style |= second;
        c.push_back(kind);
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, row + 2, 32, 10, ES_NUMBER | second));
        c.push_back(Static(texts[k], "", row + 2, 44, 54));
        c.push_back(Static(notes[k], "", row + 4, 44, 54));
    }
    c.push_back(Check(IDC_AO_DOUBLE, "Enable double assignament", 39, 0, 30));
    c.push_back(Button(IDC_AO_SWAP, "Exchange first and second assignament", 39, 32, 36));
    // Row 42 is shared by four controls, so what Gateway places at column 0 has to end before
    // column 26.
    c.push_back(Gateway(42, 0));
    c.push_back(Check(IDC_AO_SHOW_REMAPPING, "Show remapping action", 42, 26, 24));
    c.push_back(Check(IDC_AO_SHOW_WARNINGS, "Show scoping warnings", 42, 52, 24));
    c.push_back(Button(IDC_AO_SCOPE_NOTE, "GTW7 scope (?)", 42, 78, 18));
    // The anchor markup marks the part of the text that can be clicked. The template holds no
    // target, so the dialog code has to act on the click.
    c.push_back({IDC_AO_MAPPING_LINK, ControlKind::Link, "<a>Download TQ/RZ/GTW7 mapping table</a>", 0, 45, 0, 40,
                 2});
    // The legend beside the assignments: below them it made the dialog taller
    // than a laptop's screen.
    c.push_back({IDC_AO_LEGEND_GROUP, ControlKind::GroupBox, "Result bits RES_BITS", 0, 4, kLegendColumn, 62, 15});
    // The table is in display order, not id order. The same ids label other lines in
    // UserFreeResBitLegend: 1688 is the power-on timers here but RES_BIT-247 there, so code may
    // use them only with its own dialog in mind.
    const std::pair<int, const char*> legend[] = {
        {1684, "RES_BIT-1..20\t\tLighting groups 1..20"},
        {1685, "RES_BIT-21..36\t\tTimers 1..16"},
        {1686, "RES_BIT-37,38,39\t\tFixed timers 1,2,4 seconds"},
        {1687, "\nRES_BIT-40..220\t\tUser free"},
        {1793, "RES_BIT-246\t\tDebugger breakpoint PLC stall (default)"},
        {1692, "RES_BIT-247..248\t\tOnline as slave COM1/2"},
        {1691, "RES_BIT-249\t\tFixed timer 1 minute"},
        {1792, "RES_BIT-250\t\tLocal override PB1"},
        {1688, "RES_BIT-251..253\t\tPower ON timer +1, +5, +10 seconds"},
        {1689, "RES_BIT-254\t\tLED green"},
        {1690, "RES_BIT-255\t\tLED red"},
    };
    int row = 5;
    for (const auto& [id, text] : legend) {
        const int height = text[0] == '\n' ? 2 : 1; // a leading line feed takes a row
        c.push_back(Static(id, text, row, kLegendColumn + 1, 60, height));
        row += height;
    }
    // The left side ends with the link at rows 45 and 46, and the legend with row 18, so row 48 is
    // free across the dialog.
    AcceptRow(c, 48, "Edit tags labels", "Exit");
    return {IDD_ASSIGN_OUTPUT, "Output assign", c};
}

} // namespace

// Adds the eleven-line RES_BIT legend at the given place. It stands outside the unnamed namespace
// so that other source files can call it too, and it names template_controls in full since the
// using directive is inside that namespace. The caller has to keep 12 rows free, because row is a
// copy and isn't returned.
void UserFreeResBitLegend(template_controls::Controls& c, int row, int col) {
    const char* const legend[] = {
        "RES_BIT-1..20\t\tLighting groups 1..20", "RES_BIT-21..36\t\tTimers 1..16",
        "RES_BIT-37,38,39\t\tFixed timers 1,2,4 seconds", "\nRES_BIT-40..246\tUser free",
        "RES_BIT-247\t\tOn line as slave in COM1", "RES_BIT-248\t\tOn line as slave in COM2",
        "RES_BIT-249\t\tFixed one minute timer", "RES_BIT-250\t\tLocal overide timer PB1",
        "RES_BIT-251..253\t\tPower ON +1, +5, +10 seconds", "RES_BIT-254\t\tGreen LED operator",
        "RES_BIT-255\t\tRed LED operator"};
    const int legendIds[] = {1684, 1685, 1686, 1687, 1688, 1689, 1690, 1792, 1793, 0, 0};
    // The 11 has to match both arrays. A new line needs a text, an id at the same index and a
    // higher count; the last two lines have id 0 and can't be looked up.
    for (int i = 0; i < 11; ++i) {
        const int height = legend[i][0] == '\n' ? 2 : 1; // a leading line feed takes a row
        c.push_back(template_controls::Static(legendIds[i], legend[i], row, col, 60, height));
        row += height;
    }
}

// One call registers the instruction dialogs and the stager's too, so a caller of this function
// doesn't need a separate call for the stager. The order of the list isn't the order of the
// builders above, so check by name when adding one.
void RegisterInstructionTemplates() {
    RegisterDialogTemplates({LogicMathCompTemplate(), HourMeterTemplate(), SpecialTemplate(),
                             TotalizerTemplate(), SectionLabelTemplate(), TimerTemplate(),
                             JumpTemplate(), SubCallTemplate(), LightGroupTemplate(),
                             MultipleTransferTemplate(), OutputChooserTemplate(),
                             AssignOutputTemplate(), ProportionalChooserTemplate(),
                             ProportionalTemplate(), PidTemplate(), AhuStageTemplate()});
    RegisterStagerTemplates();
}
