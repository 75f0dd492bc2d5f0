#pragma once
// Dialog templates of the stager instructions: their chooser, alternate and
// paralleling, the proportional stager, the leader/lagger calculator and the
// staggered start. The shared operand controls keep the ids of
// InstructionTemplates.h.

enum : int {
    IDD_STAGER_CHOOSER = 397, // "Stager modules"

    IDC_CHOOSE_ALTER_PARALL = 2595,
    IDC_CHOOSE_PROP_STAGER = 2611,
    IDC_CHOOSE_LEADER_CALC = 2596,
    IDC_CHOOSE_STAGGERED_START = 2597,
};

enum : int {
    IDD_ALTER_PARALL = 248, // "Alternate and paralleling"

    IDC_ALT_STAGES = 1517,      // "Stage #" list, "2" .. "8"
    IDC_ALT_NEXT_TIMER = 1518,  // next-stage timer, with paralleling
    IDC_ALT_ALARM_TIMER = 1519, // alarm timer, with feedback
    IDC_ALT_SET_POINT = 1520,
    IDC_ALT_PROP_BAND = 1521,
    IDC_ALT_INPUTS_TEXT = 1522, // operand 1's layout
    IDC_ALT_OUTPUTS_TEXT = 1523,
    IDC_ALT_LEADER = 1524,
    IDC_ALT_UP = 1526, // radio group: Increment (UP), Decrement (DOWN)
    IDC_ALT_DOWN = 1527,
    IDC_ALT_FEEDBACK = 1528,
    IDC_ALT_ENABLE = 1529,
    IDC_ALT_ANALOG = 1530,
    IDC_ALT_ALTERNATE = 1531, // radio group: Alternate, Alternate + paralleling
    IDC_ALT_PARALLELING = 1532,
    IDC_ALT_REGISTERS_TEXT = 1566,
    IDC_ALT_REGISTER_LABEL1 = 1567, // .. 1572, one per register r .. r+5
};

// The proportional stager and the staggered start share their layout.
enum : int {
    IDD_PROP_STAGER = 398,     // "Proportional stager with sub stages instruction"
    IDD_STAGGERED_START = 399, // "Staggered start instruction"

    IDC_STAGER_UPDATE = 1147,
    IDC_STAGER_DEFAULTS = 2002,
    IDC_STAGER_SETPOINTS_TEXT = 1683, // "# of indexed setpoints (...)"
    IDC_STAGER_SUMMARY = 2596,
    IDC_STAGER_TIMER = 2592,
    IDC_STAGER_MAIN_STAGES = 2593,
    IDC_STAGER_SUB_STAGES = 2594, // the staggered start's leader
    IDC_STAGER_ENABLE = 2595,
    IDC_STAGER_LEADER = 2600,
    IDC_STAGER_OUTPUT_BIT = 2601,
    IDC_STAGER_HOUR_BIT = 2602,
    IDC_STAGER_FEEDBACK_BIT = 2603,
    IDC_STAGER_ALARM_BIT = 2605,
    IDC_STAGER_FEEDBACK = 2608,
    IDC_STAGER_MANUAL = 2609,
    IDC_STAGER_HOURS = 2610,
    IDC_STAGER_PER_SUB_STAGE = 2611,
    IDC_STAGGERED_START = 2610, // radio group: start, stop, start and stop
    IDC_STAGGERED_STOP = 2611,
    IDC_STAGGERED_BOTH = 2612,
};

enum : int {
    IDD_LEADER_CALC = 396, // "Leader/Lagger calculator"

    IDC_LEADER_STAGES = 2613,
    IDC_LEADER_LAGGER = 2825,
};

void RegisterStagerTemplates();
