/*
 * Describes the dialogs of the stager instructions and the chooser that leads to them. Three of
 * the four instruction dialogs show four operands as a kind list and a number edit, added by
 * OperandRows, as does the fourth through its shared frame. The proportional stager and the
 * staggered start are both made by IndexedSetpointTemplate and differ only in what they pass to
 * it. RegisterStagerTemplates hands all five templates over. Several ids occur in more than one of
 * these dialogs with another meaning, so an id says something only together with its dialog.
 */
#include "resources/celmora/StagerTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// A grid of two by two, each button with its description above it. The four ids return as other
// controls in the stager dialogs; 2596, for one, is the leader calculator here and the summary
// text there.
DialogTemplate StagerChooserTemplate() {
    Controls c;
    const struct {
        int id;
        const char* above;
        const char* button;
    } choices[] = {
        {IDC_CHOOSE_ALTER_PARALL, "Alternate and parallel instruction", "Alternate and parallel instruction"},
        {IDC_CHOOSE_PROP_STAGER, "Proportional stager with substages instruction", "Proportional stager"},
        {IDC_CHOOSE_LEADER_CALC, "Leader calculator", "Leader calculator"},
        {IDC_CHOOSE_STAGGERED_START, "Staggered start instruction", "Staggered start instruction"},
    };
    // Choice 3 gets row 18 and column 32; its button starts at row 20 and, being 15 high, ends at
    // 35, one row above Cancel.
    for (int i = 0; i < 4; ++i) {
        const int row = 18 * (i / 2);
        const int col = 32 * (i % 2);
        c.push_back(Static(0, choices[i].above, row, col, 30));
        // Written out as a full entry to give the button its height of 15.
        c.push_back({choices[i].id, ControlKind::Button, choices[i].button, 0, row + 2, col, 30, 15});
    }
    c.push_back(Button(IDCANCEL, "Cancel", 36, 48, 14));
    return {IDD_STAGER_CHOOSER, "Stager modules", c};
}

// Kind list and number edit of operands 1..4 from `row`, with their captions.
void OperandRows(Controls& c, int row, const char* const captions[4], unsigned disabledFrom = 5) {
    // Operand k + 1 sits 3 * k rows below the first, so the block needs twelve rows. The ids go up
    // by two per operand for the lists and the edits alike. disabledFrom counts from 1: the
    // default 5 disables nothing, while 4 disables the fourth operand's list and edit but leaves
    // its caption as it is.
    for (int k = 0; k < 4; ++k) {
        const unsigned style = static_cast<unsigned>(k + 1) >= disabledFrom ? WS_DISABLED : 0u;
        c.push_back(Static(0, captions[k], row + 3 * k, 0, 50));
        ControlTemplate kind = Combo(IDC_INSTR_KIND1 + 2 * k, row + 3 * k, 51, 34);
        // The style is added with |= so that the list keeps the style bits Combo has already set.
        kind.style |= style;
        c.push_back(kind);
        c.push_back(Edit(IDC_INSTR_NUMBER1 + 2 * k, row + 3 * k, 86, 10, ES_NUMBER | style));
    }
}

// Rows are fixed by hand: the operands take rows 10 to 21, the three layout texts 22 to 28, and
// the registers start at 30. Moving one block means moving those below it.
DialogTemplate AlterParallTemplate() {
    Controls c;
    c.push_back(Static(0, "Instruction type", 0, 0, 36));
    c.push_back(Combo(IDC_INSTR_TYPE, 0, 37, 59));
    // The last argument marks the first button of a set. It is given again for the up and down
    // pair; otherwise all four buttons would exclude one another.
    c.push_back(Radio(IDC_ALT_ALTERNATE, "Alternate", 3, 0, 24, true));
    c.push_back(Radio(IDC_ALT_PARALLELING, "Alternate + paralleling", 3, 25, 30));
    c.push_back(Radio(IDC_ALT_UP, "Increment (UP)", 5, 0, 24, true));
    c.push_back(Radio(IDC_ALT_DOWN, "Decrement (DOWN)", 5, 25, 30));
    c.push_back(Check(IDC_ALT_FEEDBACK, "Stage feedback input", 7, 0, 30));
    c.push_back(Check(IDC_ALT_ENABLE, "External enable inputs", 7, 31, 30));
    c.push_back(Check(IDC_ALT_ANALOG, "Analog process variable", 7, 62, 34));
    const char* const captions[4] = {"Operand 1 (inputs)", "Operand 2 (outputs)",
                                     "Operand 3 (index to set points)",
                                     "Operand 4 (analog process variable)"};
    OperandRows(c, 10, captions);
    c.push_back(Static(IDC_ALT_INPUTS_TEXT, "", 22, 0, 96));
    c.push_back(Static(IDC_ALT_OUTPUTS_TEXT, "", 24, 0, 96));
    c.push_back(Static(IDC_ALT_REGISTERS_TEXT, "", 26, 0, 96, 3));
    const struct {
        int id;
        const char* caption;
    } registers[] = {
        {IDC_ALT_STAGES, "Stage #"},
        {IDC_ALT_LEADER, "Leader"},
        {IDC_ALT_NEXT_TIMER, "Next stage timer"},
        {IDC_ALT_ALARM_TIMER, "Alarm timer"},
        {IDC_ALT_SET_POINT, "Set Point"},
        {IDC_ALT_PROP_BAND, "Prop. band"},
    };
    // The order of the table is the order of the registers, since label i gets the id
    // IDC_ALT_REGISTER_LABEL1 + i. The first entry must remain the number of stages, because it
    // alone becomes a list instead of an edit. The last row, 30 + 3 * 5 = 45, leaves space for the
    // buttons at 49.
    for (int i = 0; i < 6; ++i) {
        const int row = 30 + 3 * i;
        c.push_back(Static(IDC_ALT_REGISTER_LABEL1 + i, "", row, 0, 24));
        c.push_back(Static(0, registers[i].caption, row, 25, 30));
        if (i == 0)
            c.push_back(Combo(IDC_ALT_STAGES, row, 56, 20));
        else
            c.push_back(Edit(registers[i].id, row, 56, 20));
    }
    c.push_back(Button(IDOK, "OK", 49, 0, 14));
    c.push_back(Button(IDC_INSTR_LABELS, "Labels", 49, 16, 26));
    c.push_back(Button(IDCANCEL, "Exit", 49, 82, 14));
    return {IDD_ALTER_PARALL, "Alternate and paralleling", c};
}

// The proportional stager's and the staggered start's common frame: operands,
// the parameters' edits from row 17, the summary, the buttons, and the legend
// at the right.
struct ParameterEdit {
    int id;
    const char* caption;
};
// Stacks its parts with a running row, so the dialog's height follows from the number of
// parameters. Nine of them put the extra controls at row 35, the summary at 43 and the buttons at
// 56; four give 25, 33 and 46. The operands argument is only a pointer, so the caller must supply
// four captions.
DialogTemplate IndexedSetpointTemplate(int templateId, const char* caption, const char* const operands[4],
                                       std::initializer_list<ParameterEdit> parameters, Controls extra) {
    Controls c;
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 0, 62, 34));
    OperandRows(c, 2, operands);
    c.push_back(Static(IDC_STAGER_SETPOINTS_TEXT, "# SP", 14, 0, 50));
    // Disabled, so it can show a number but not be typed into.
    c.push_back(Edit(IDC_INSTR_RESULT, 14, 86, 10, ES_NUMBER | WS_DISABLED));
    int row = 17;
    for (const ParameterEdit& p : parameters) {
        c.push_back(Static(0, p.caption, row, 0, 84));
        c.push_back(Edit(p.id, row, 86, 10));
        row += 2;
    }
    // The caller gives the extra controls rows counted from 0, and here they are moved below the
    // last parameter. extra is a copy, so the caller's controls keep their rows.
    for (ControlTemplate& control : extra) {
        control.row += row;
        c.push_back(control);
    }
    // A fixed allowance of eight rows, whatever extra contains; controls reaching beyond it would
    // run into the summary.
    row += 8;
    c.push_back({IDC_STAGER_SUMMARY, ControlKind::Static, "", 0, row, 0, 98, 11});
    // The legend beside the operands: below the summary it made the dialog
    // taller than a laptop's screen.
    UserFreeResBitLegend(c, 2, kLegendColumn);
    row += 13;
    c.push_back(Button(IDC_INSTR_ACCEPT, "OK", row, 0, 14));
    c.push_back(Button(IDC_INSTR_LABELS, "Edit tag labels", row, 16, 20));
    c.push_back(Button(IDC_STAGER_DEFAULTS, "Set default values", row, 38, 20));
    c.push_back(Button(IDC_STAGER_UPDATE, "Update", row, 60, 14));
    c.push_back(Button(IDCANCEL, "Cancel", row, 82, 14));
    return {templateId, caption, c};
}

// Nine parameters, listed in the order they appear, followed by four check boxes in two rows of
// two. The rows 0 and 2 given for these are relative and become 35 and 37.
DialogTemplate PropStagerTemplate() {
    const char* const operands[4] = {"Operand 1, (Emergency stop (0) or Run (1) signal)",
                                     "Operand 2, (RES_FLT to store current number of ON stages )",
                                     "Operand 3, (Index to setpoints )",
                                     "Operand 4, (Process variable, the requested stages input) "};
    return IndexedSetpointTemplate(
        IDD_PROP_STAGER, "Proportional stager with sub stages instruction", operands,
        {{IDC_STAGER_TIMER, "Inter-stage timer (TMR-1..16)"},
         {IDC_STAGER_MAIN_STAGES, "Number of main stages (1..8)"},
         {IDC_STAGER_SUB_STAGES, "Number of sub-stages (1..4)"},
         {IDC_STAGER_ENABLE, "Index to ADB enable registers, set to ZERO to disable this feature"},
         {IDC_STAGER_LEADER, "Current main stage leader"},
         {IDC_STAGER_OUTPUT_BIT, "1st RES_BIT of outputs"},
         {IDC_STAGER_HOUR_BIT, "1st RES_BIT of hour counters"},
         {IDC_STAGER_FEEDBACK_BIT, "1st RES_BIT of feedback inputs"},
         {IDC_STAGER_ALARM_BIT, "1st RES_BIT of alarm outputs"}},
        {Check(IDC_STAGER_HOURS, "Hour counter for each main stage", 0, 0, 48),
         Check(IDC_STAGER_FEEDBACK, "Feedback inputs and alarm outputs", 0, 49, 48),
         Check(IDC_STAGER_PER_SUB_STAGE, "Feedback and alarm for each sub-stage", 2, 0, 48),
         Check(IDC_STAGER_MANUAL, "Input RES_BIT ranges manually", 2, 49, 48)});
}

// Uses the parameter ids of the proportional stager, but not always in the same sense: the
// sub-stage id holds the leader stage here. The ids of the first two radio buttons are check boxes
// in the other dialog, so code serving both must know which one is open.
DialogTemplate StaggeredStartTemplate() {
    const char* const operands[4] = {"Operand 1,( 1st element of array to output stages)",
                                     "Operand 2, (RES_FLT to store current stage number)",
                                     "Operand 3, (Index to setpoints)",
                                     "Operand 4, (Process variable, trigger to start (1) or stop(0) )"};
    return IndexedSetpointTemplate(
        IDD_STAGGERED_START, "Staggered start instruction", operands,
        {{IDC_STAGER_TIMER, "Timer select"},
         {IDC_STAGER_MAIN_STAGES, "Number of stages"},
         {IDC_STAGER_SUB_STAGES, "Leader stage"},
         {IDC_STAGER_ENABLE, "Index to ADB enable registers, set to ZERO to disable this feature"}},
        {Radio(IDC_STAGGERED_START, "Staggered start   /|", 0, 0, 30, true),
         Radio(IDC_STAGGERED_STOP, "Staggered stop   |\\", 0, 32, 30),
         Radio(IDC_STAGGERED_BOTH, "Staggered start and stop   /\\", 2, 0, 40)});
}

// Has a frame of its own, but keeps the shared ids for the summary and for the OK, label and
// update buttons. There is no button for default values.
DialogTemplate LeaderCalcTemplate() {
    Controls c;
    const char* const operands[4] = {
        "Operand 1, (1st element of array containing run time for each stage)",
        "Operand 2, (Result of instruction: Selected Leader)",
        "Operand 3, (1st element of array containing enable flags (0/1) for each stage )",
        "Operand 4, (Not used)"};
    // The 4 disables the unused fourth operand. Its controls are still created, so all four pairs
    // of ids exist in this dialog as well.
    OperandRows(c, 0, operands, 4);
    c.push_back(Static(0, "Number of stages ( 1 to 8)", 12, 0, 50));
    c.push_back(Edit(IDC_LEADER_STAGES, 12, 86, 10, ES_NUMBER));
    c.push_back(Check(IDC_LEADER_LAGGER, "Lagger operation", 15, 0, 40));
    c.push_back(Static(IDC_INSTR_DUAL_CORE, "", 15, 50, 46));
    c.push_back({IDC_STAGER_SUMMARY, ControlKind::Static, "", 0, 18, 0, 98, 8});
    c.push_back(Button(IDC_INSTR_ACCEPT, "OK", 27, 0, 14));
    c.push_back(Button(IDC_INSTR_LABELS, "Edit tag labels", 27, 16, 20));
    c.push_back(Button(IDC_STAGER_UPDATE, "Update", 27, 60, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 27, 82, 14));
    return {IDD_LEADER_CALC, "Leader/Lagger calculator", c};
}

} // namespace

// Each template is built at the call and goes over in one list; a new stager dialog has to be
// added here to become known.
void RegisterStagerTemplates() {
    RegisterDialogTemplates({StagerChooserTemplate(), AlterParallTemplate(), PropStagerTemplate(),
                             StaggeredStartTemplate(), LeaderCalcTemplate()});
}
