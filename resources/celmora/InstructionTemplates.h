#pragma once
// Dialog templates of the PLC instruction dialogs: the logic, math and compare
// dialog, the hour meter, the special instruction, the totalizer and the
// section label. The controls every instruction dialog shares keep one id in all.

#include "resources/celmora/TemplateControls.h"

enum : int {
    IDC_INSTR_ACCEPT = 1224,  // "OK": the dialog's accept
    IDC_INSTR_TYPE = 1233,    // the 43-entry instruction-type list
    IDC_INSTR_CAPTION = 1235, // the caption line with the block number
    IDC_INSTR_LABELS = 1356,  // the point-label editor
    IDC_INSTR_DUAL_CORE = 1927,
    // Kind lists and number edits of operands 1..4, and the result register.
    IDC_INSTR_KIND1 = 1225,
    IDC_INSTR_NUMBER1 = 1226,
    IDC_INSTR_KIND2 = 1227,
    IDC_INSTR_NUMBER2 = 1228,
    IDC_INSTR_KIND3 = 1229,
    IDC_INSTR_NUMBER3 = 1230,
    IDC_INSTR_KIND4 = 1231,
    IDC_INSTR_NUMBER4 = 1232,
    IDC_INSTR_RESULT = 1234,
};

enum : int {
    IDD_LOGIC_MATH_COMP = 152, // "Logic, math and compare instruction"

    IDC_LMC_RESULT_CAPTION = 1236,
    IDC_LMC_OPERAND_CAPTION1 = 1237, // .. 1240
    IDC_LMC_IN_RANGE = 1241,         // radio group: In Range, Hysteresis
    IDC_LMC_HYSTERESIS = 1242,
    IDC_LMC_INVERT = 1243,
    IDC_LMC_INCLUSIVE = 1244,
    IDC_LMC_LEGEND_FIRST = 1245, // the eleven RES_BIT legend lines, 1245..1255
    IDC_LMC_HELP = 1727,         // "Help BIT_TEST_SET_16_bit"
};
inline constexpr int kResBitLegendLines = 11;

enum : int {
    IDD_HOUR_METER = 253, // "Hour meter"
};

enum : int {
    IDD_SPECIAL = 355, // "Special instruction defined by user in source code"
    IDC_SPECIAL_CODE = 2191,
};

enum : int {
    IDD_TOTALIZER = 195, // "Totalizer instruction (pulse counter)"

    IDC_TOT_INPUT_KIND = 1225,
    IDC_TOT_INPUT = 1226,
    IDC_TOT_TYPE = 1227,
    IDC_TOT_LAST_KIND = 1229,
    IDC_TOT_LAST = 1230,
    IDC_TOT_EEPROM_KIND = 1231,
    IDC_TOT_EEPROM = 1232,
    IDC_TOT_TO_ZERO = 1557, // radio group: Change to ZERO, Change to ONE, Any change
    IDC_TOT_TO_ONE = 1251,
    IDC_TOT_ANY = 1252,
};

enum : int {
    IDD_SECTION_LABEL = 250, // "Section label tag"

    IDC_SECT_LABEL = 1550,
    IDC_SECT_ERASE = 1203,
    IDC_SECT_LONG = 2617,      // "Allow long Labels/Comments"
    IDC_SECT_LONG_TEXT = 2618, // the comment, up to 105 characters
};

enum : int {
    IDD_TIMER = 154, // "Timer"

    IDC_TIMER_MODE = 1225,
    IDC_TIMER_ADI = 1226,
    IDC_TIMER_RELOAD = 1534,
    IDC_TIMER_CONTROL_BIT = 1576,
};

enum : int {
    IDD_JUMP = 158,     // "Jump"
    IDD_SUB_CALL = 325, // "Subroutine call"

    IDC_JUMP_DISTANCE = 1241,
    IDC_JUMP_CONDITIONAL = 1536,
    IDC_JUMP_INVERT = 1537,
    IDC_CALL_TARGET = 1806,
    IDC_CALL_PLC = 2809,
};

enum : int {
    IDD_LIGHT_GROUP = 156, // "Lighting group"

    IDC_LIGHT_CIRCUIT1 = 1240, // .. 1247
    IDC_LIGHT_SOURCE_RES_BIT = 1499, // radio group: RES_BIT-1..20, BO-41..60
    IDC_LIGHT_SOURCE_BO = 1500,
};

enum : int {
    IDD_MULTI_TRANSFER = 400, // "Multiple transfer instruction"

    IDC_MT_RANGE1 = 2289, // range texts of operands 1 and 2
    IDC_MT_RANGE2 = 2290,
    IDC_MT_CAPTION3 = 2291,
    IDC_MT_CAPTION4 = 2292,
};

enum : int {
    IDD_OUTPUT_CHOOSER = 405, // "Output assignment instructions"

    IDC_CHOOSE_SINGLE_DOUBLE = 2614,
    IDC_CHOOSE_MULTI_TRANSFER = 2615,
};

enum : int {
    IDD_PROPORTIONAL_CHOOSER = 395, // "Proportional control modules"

    IDC_CHOOSE_PI = 2593,
    IDC_CHOOSE_PID = 2594,
};

enum : int {
    IDD_PROPORTIONAL = 169, // "Proporcional control instruction"

    IDC_PROP_OPTIONS = 1234, // p9, shown only
    IDC_PROP_SP = 1520,
    IDC_PROP_PB = 1521,
    IDC_PROP_MIN = 1522,
    IDC_PROP_MAX = 1523,
    IDC_PROP_INT = 1524,
    IDC_PROP_SP_NAME = 1691, // register names: SP, PB, MIN, MAX, INT
    IDC_PROP_PB_NAME = 1692,
    IDC_PROP_MIN_NAME = 1693,
    IDC_PROP_MAX_NAME = 1694,
    IDC_PROP_INT_NAME = 1695,
};

enum : int {
    IDD_PID = 394, // "PID instruction with optional stager and output scaler"

    IDC_PID_P = 2592,
    IDC_PID_I = 2593,
    IDC_PID_D = 2594,
    IDC_PID_LIMIT_MIN = 2595,
    IDC_PID_LIMIT_MAX = 2600,
    IDC_PID_INDEX = 2601,
    IDC_PID_SCALE = 2602,
    IDC_PID_STAGES = 2603,
    IDC_PID_OFFSET = 2605,
    IDC_PID_FIXED_SP = 2607,
    IDC_PID_COUNT = 2599,
    IDC_PID_FIXED_SP_BOX = 2598, // "Fixed SP"
    IDC_PID_SCALE_BOX = 2604,    // "Outp. scale"
    IDC_PID_DEFAULTS = 2002,
    IDC_PID_UPDATE = 1147,
    IDC_PID_SUMMARY = 2596,
    IDC_PID_WORKING = 2606,
    IDC_PID_SP_RANGE = 1683,
};

enum : int {
    IDD_AHU_STAGE = 326, // "HVAC stage for AHU and RTU"

    IDC_AHU_OFF_TIMER = 1234,
    IDC_AHU_ON_TIMER = 1237,
    IDC_AHU_STAGE_TIMER = 1238,
    IDC_AHU_SP = 1520,
    IDC_AHU_DIFFERENTIAL = 1521,
    IDC_AHU_HEATING = 1809, // radio group: Heating, Cooling
    IDC_AHU_COOLING = 1810,
    IDC_AHU_MAP = 1566, // the register map, 1566..1572
};

enum : int {
    IDD_ASSIGN_OUTPUT = 159, // "Output assign"

    IDC_AO_SCOPE1 = 1234, // scope lists of operands 1..4
    IDC_AO_SCOPE2 = 1237,
    IDC_AO_SCOPE3 = 1236,
    IDC_AO_SCOPE4 = 1238,
    IDC_AO_SCOPE_CAPTION1 = 2204, // .. 2207, "Scope"
    IDC_AO_TEXT1 = 1288,
    IDC_AO_TEXT2 = 1290,
    IDC_AO_TEXT3 = 1289,
    IDC_AO_TEXT4 = 1293,
    IDC_AO_NOTE1 = 1291, // RES_BIT notes
    IDC_AO_NOTE2 = 1292,
    IDC_AO_NOTE3 = 1294,
    IDC_AO_NOTE4 = 1295,
    IDC_AO_DOUBLE = 1999,
    IDC_AO_SWAP = 2001,
    IDC_AO_GATEWAY = 2501,
    IDC_AO_SHOW_REMAPPING = 2502,
    IDC_AO_SHOW_WARNINGS = 2503,
    IDC_AO_SCOPE_NOTE = 1357,
    IDC_AO_MAPPING_LINK = 2738,
    IDC_AO_GROUP1 = 2198,
    IDC_AO_GROUP2 = 2199,
    IDC_AO_CAPTION1 = 2200, // .. 2203
    IDC_AO_LEGEND_GROUP = 2212,
};

void RegisterInstructionTemplates();

// Where a RES_BIT legend stands beside an instruction dialog's 98 units of
// operands and values, when there is no room for it below them.
inline constexpr int kLegendColumn = 100;

// The eleven lines of reserved RES_BITs with RES_BIT-40..246 free for the user,
// twelve rows from `row`.
void UserFreeResBitLegend(template_controls::Controls& c, int row, int col);
