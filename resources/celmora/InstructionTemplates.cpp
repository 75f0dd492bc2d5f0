#include "resources/celmora/InstructionTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The controller's RES_BIT assignments as the dialogs with a fixed legend show them.
void FixedResBitLegend(Controls& c, int row, int col) {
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
        ++row;
    }
}

// Kind list and number edit of operands 1..4 from `row`, with their captions.
void OperandRows(Controls& c, int row, const char* const captions[4], unsigned disabledFrom = 5) {
    for (int k = 0; k < 4; ++k) {
        const unsigned style = static_cast<unsigned>(k + 1) >= disabledFrom ? WS_DISABLED : 0u;
        c.push_back(Static(0, captions[k], row + 3 * k, 0, 36));
        ControlTemplate kind = Combo(IDC_INSTR_KIND1 + 2 * k, row + 3 * k, 37, 48);
        kind.style |= style;
        c.push_back(kind);
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, row + 3 * k, 86, 10, ES_NUMBER | style));
    }
}

// OK, the labels editor and Cancel on one row.
void AcceptRow(Controls& c, int row, const char* labels = "Labels", const char* cancel = "Cancel") {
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
    for (int k = 0; k < 4; ++k) {
        c.push_back(Static(IDC_LMC_OPERAND_CAPTION1 + k, captions[k], 5 + 3 * k, 0, 36));
        c.push_back(Combo(IDC_INSTR_KIND1 + 2 * k, 5 + 3 * k, 37, 48));
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, 5 + 3 * k, 86, 10, ES_NUMBER));
    }
    c.push_back(Static(IDC_LMC_RESULT_CAPTION, "Result:\nRES_BIT", 17, 0, 36, 3));
    c.push_back(Edit(IDC_INSTR_RESULT, 17, 86, 10, ES_NUMBER));
    c.push_back(Radio(IDC_LMC_IN_RANGE, "In Range", 21, 0, 16, true));
    c.push_back(Radio(IDC_LMC_HYSTERESIS, "Hysteresis", 21, 17, 16));
    c.push_back(Check(IDC_LMC_INVERT, "Invert", 21, 37, 14));
    c.push_back(Check(IDC_LMC_INCLUSIVE, "Low <= X <= High", 21, 52, 24));
    // The fourth line starts with a line feed: it takes two rows.
    for (int line = 0, row = 24; line < kResBitLegendLines; ++line) {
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
    c.push_back(Edit(IDC_SPECIAL_CODE, 2, 0, 10, ES_NUMBER));
    const char* const captions[4] = {"Operand 1, (optional)", "Operand 2, result of instruction (output)",
                                     "Operand 3, index to setpoints ", "Operand 4, process variable"};
    OperandRows(c, 5, captions);
    c.push_back(Static(0, "Number of indexed setpoints (1..10)", 17, 0, 60));
    c.push_back(Edit(IDC_INSTR_RESULT, 17, 86, 10, ES_NUMBER));
    c.push_back(
        Static(0,
               "Stable special instructions:\n[122] Stepper motor driver (RZ only) \n[123]  Random "
               "number generator\n[124]  Reminder, calculate division reminder (modulus)\n[125]  Square "
               "root, obtain square root of process variable\n[125]  Superheat calculation for R-22 ref.",
               20, 0, 50, 7));
    FixedResBitLegend(c, 20, 52);
    AcceptRow(c, 32, "Edit tag labels");
    return {IDD_SPECIAL, "Special instruction defined by user in source code", c};
}

DialogTemplate TotalizerTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 37, 59));
    c.push_back(Static(0, "Input operand (pulses)", 3, 0, 36));
    c.push_back(Combo(IDC_TOT_INPUT_KIND, 3, 37, 48));
    c.push_back(Edit(IDC_TOT_INPUT, 3, 86, 10, ES_NUMBER));
    c.push_back(
        Static(0, "Binary input EB-1..40  ( BI-1..2 < 250 Hz,   BI-3..8 < 10 Hz,   any other 9..40 < 1 Hz )",
               5, 0, 96, 1));
    c.push_back(
        Static(0, "Binary output  BO-1..60  ( 1..8 < 10 Hz,   any other 9..40 < 1 Hz )", 6, 0, 96, 1));
    c.push_back(Static(0, "RES_BIT-1..255  ( < 10 Hz )", 7, 0, 96, 1));
    c.push_back(Group(0, "Count when", 8, 0, 96, 3));
    c.push_back(Radio(IDC_TOT_TO_ZERO, "Change to ZERO", 9, 1, 24, true));
    c.push_back(Radio(IDC_TOT_TO_ONE, "Change to ONE", 9, 27, 24));
    c.push_back(Radio(IDC_TOT_ANY, "Any change", 9, 53, 24));
    c.push_back(Static(0, "Totalizer type", 12, 0, 36));
    c.push_back(Combo(IDC_TOT_TYPE, 12, 37, 48));
    c.push_back(Static(0, "Result register: RES_FLT-1..40", 15, 0, 36));
    c.push_back(Static(0, "Total accumulated or current period actual", 15, 37, 48));
    c.push_back(Edit(IDC_INSTR_RESULT, 15, 86, 10, ES_NUMBER));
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
    c.push_back(Check(IDC_SECT_LONG, "Allow long Labels/Comments", 6, 0, 40, WS_DISABLED));
    c.push_back({IDC_SECT_LONG_TEXT, ControlKind::Edit, "", ES_MULTILINE | ES_AUTOVSCROLL | WS_DISABLED, 8, 0,
                 80, 6});
    c.push_back(Button(IDC_INSTR_ACCEPT, "Ok", 15, 0, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 15, 66, 14));
    return {IDD_SECTION_LABEL, "Section label tag", c};
}

} // namespace

void RegisterInstructionTemplates() {
    RegisterDialogTemplates({LogicMathCompTemplate(), HourMeterTemplate(), SpecialTemplate(),
                             TotalizerTemplate(), SectionLabelTemplate()});
}
