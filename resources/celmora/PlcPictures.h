#pragma once
// The PLC editor's pictures, drawn by code at the sizes the editor copies them:
// a symbol for each instruction type, the ladder cells (48 x 48), the state
// marks, the override padlocks, the PLC badges and the button icons.

enum : int {
    // symbols of the instruction types
    IDB_PLC_ATOM = 197, // types without an instruction, disabled blocks among them
    IDB_PLC_AND = 206,  // 206..212: AND, NAND, OR, NOR, XOR, NXOR, INVERT
    IDB_PLC_NAND = 207,
    IDB_PLC_OR = 208,
    IDB_PLC_NOR = 209,
    IDB_PLC_XOR = 210,
    IDB_PLC_NXOR = 211,
    IDB_PLC_INVERT = 212,
    IDB_PLC_GREATER = 213, // 213..217: >, >=, <, <=, ==
    IDB_PLC_GREATER_EQUAL = 214,
    IDB_PLC_LESS = 215,
    IDB_PLC_LESS_EQUAL = 216,
    IDB_PLC_EQUAL = 217,
    IDB_PLC_NOT_EQUAL = 219,
    IDB_PLC_MAXIMUM = 220,
    IDB_PLC_MINIMUM = 221,
    IDB_PLC_DIVIDE = 222,
    IDB_PLC_MULTIPLY = 223,
    IDB_PLC_SUBTRACT = 224,
    IDB_PLC_ADD = 225,
    IDB_PLC_AVERAGE = 226,
    IDB_PLC_EMPTY = 227,
    IDB_PLC_END = 228,
    IDB_PLC_TIMER = 229,
    IDB_PLC_TOTALIZER = 230,
    IDB_PLC_JUMP = 231,
    IDB_PLC_PROP_CONTROL = 232,
    IDB_PLC_OUT_ASSIGN = 233,
    IDB_PLC_LIGHT_GROUP = 234,
    IDB_PLC_SECTION_LABEL = 256,
    IDB_PLC_ALTER_PARALL = 257,
    IDB_PLC_HOUR_METER = 258,
    IDB_PLC_SUB_CALL = 315,
    IDB_PLC_AHU_STAGE = 316,
    IDB_PLC_SPECIAL = 358,
    IDB_PLC_START_STOP = 359,
    IDB_PLC_HYSTERESIS = 363,
    IDB_PLC_AND_OR = 364,
    IDB_PLC_AND_NOR = 365,
    IDB_PLC_LIMITS = 394,
    IDB_PLC_PID = 398,
    IDB_PLC_STAGGERED_START = 399,
    IDB_PLC_PROP_STAGER = 401,
    IDB_PLC_LEADER_CALC = 402,
    IDB_PLC_MULTI_TRANSFER = 407, // also the output-assignment chooser's "Multiple transfer", 200 x 100
    IDB_CHOOSER_SINGLE_DOUBLE = 406, // the output-assignment chooser's "Single and double", 200 x 100
    IDB_PLC_COMMENT = 408,
    IDB_PLC_ONLINE_RMT = 429,

    // ladder cells, 48 x 48
    IDB_CELL_OPEN = 199,         // open contact, not conducting
    IDB_CELL_CLOSED = 200,       // closed contact, conducting
    IDB_CELL_COIL_OFF = 201,     // red power symbol
    IDB_CELL_COIL_ON = 202,      // green power symbol
    IDB_CELL_WIRE_OFF = 203,     // gray wire
    IDB_CELL_WIRE_ON = 204,      // green wire
    IDB_CELL_RAIL = 205,         // left rail with a green wire
    IDB_CELL_BRANCH_ON = 236,    // parallel branch with a closed contact
    IDB_CELL_BRANCH_OFF = 237,   // parallel branch with an open contact
    IDB_CELL_EMPTY = 238,        // empty white cell
    IDB_CELL_NC_OPEN = 239,      // normally closed contact, opened
    IDB_CELL_NC_CLOSED = 240,    // normally closed contact, conducting
    IDB_CELL_UP_ON = 241,        // green wire ending in an arrow up
    IDB_CELL_UP_OFF = 242,       // gray wire ending in an arrow up
    IDB_CELL_INV_COIL_ON = 247,  // inverted coil, on
    IDB_CELL_INV_COIL_OFF = 248, // inverted coil, off
    IDB_CELL_COMP_ON = 249,      // "Comp" box, comparison true
    IDB_CELL_COMP_OFF = 250,     // "Comp" box, comparison false
    IDB_CELL_UNKNOWN_ON = 284,   // "??" on a green wire
    IDB_CELL_UNKNOWN = 285,      // "???" over a contact
    IDB_CELL_UNKNOWN_OFF = 286,  // "??" on a gray wire
    IDB_CELL_DASHED = 310,       // dashed contact: the output is overridden

    // state marks and padlocks
    IDB_PLC_POWER_ON = 271,     // 31 x 31
    IDB_PLC_POWER_OFF = 272,    // 32 x 32
    IDB_PLC_NOT_ENABLED = 274,  // 32 x 32 yellow no-entry sign
    IDB_PLC_CONTROL_ON = 308,   // 73 x 31: a timer's control bit set
    IDB_PLC_CONTROL_OFF = 309,  // 66 x 32: clear
    IDB_PLC_PADLOCK_COMM = 287, // 48 x 64
    IDB_PLC_PADLOCK_LOCAL = 288,
    IDB_PLC_DIV_ZERO = 246, // 81 x 33 warning triangle
    IDB_PLC_INFINITY = 235, // 81 x 48

    // PLC badges, 32 x 32
    IDB_PLC_BADGE_1 = 329,
    IDB_PLC_BADGE_2 = 330,
    IDB_PLC_BADGE_3 = 331,
    IDB_GTW_BADGE_1 = 409,
    IDB_GTW_BADGE_2 = 410,

    // button icons: 332 is 60 x 43, 333..353 and 357 are 33 x 17, 243..245 30 x 14
    IDB_ICON_TEMPLATES = 332,
    IDB_ICON_LOGIC = 333,
    IDB_ICON_MATH = 334,
    IDB_ICON_COMPARE = 335,
    IDB_ICON_JUMP = 336,
    IDB_ICON_CALL = 337,
    IDB_ICON_TOTAL = 338,
    IDB_ICON_LIGHT_GROUP = 339,
    IDB_ICON_TIMER = 340,
    IDB_ICON_OUTPUT = 341,
    IDB_ICON_PROP = 342,
    IDB_ICON_ALTER = 343,
    IDB_ICON_AHU = 344,
    IDB_ICON_HOUR = 345,
    IDB_ICON_LABEL = 346,
    IDB_ICON_END = 347,
    IDB_ICON_DISABLE = 348,
    IDB_ICON_ENABLE = 349,
    IDB_ICON_CLEAR = 350,
    IDB_ICON_COPY = 351,
    IDB_ICON_MOVE = 352,
    IDB_ICON_CLEAR_BLOCKS = 353,
    IDB_ICON_SPECIAL = 357,
    IDB_ICON_LEFT = 243,
    IDB_ICON_RIGHT = 244,
    IDB_ICON_FROM_START = 245,
};

void RegisterPlcPictures();
