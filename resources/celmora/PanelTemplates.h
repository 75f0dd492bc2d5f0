#pragma once
// Dialog templates of the unit panel (CTQ8) with its analog output ranges, the
// operator panel (COperar) and the output priorities (CPriority), with their
// control ids.

enum : int {
    // CTQ8: the live panel of the master controller and its slave units
    IDD_TQ8 = 520,
    IDC_TQ8_UNIT_FIRST = 3100,       // Master, Slave 100..103
    IDC_TQ8_UNIT_STATE_FIRST = 3105, // "On Line" / "OFF_LINE" / "???" under each unit button
    IDC_TQ8_SLAVE_STATUS = 3110,     // "TQ8_SLV=%02Xhex", greyed
    IDC_TQ8_PANEL = 3111,            // the drawn unit
    IDC_TQ8_STATUS = 3112,
    IDC_TQ8_UI_HEAD = 3113,
    IDC_TQ8_BO_HEAD = 3114,
    IDC_TQ8_UI_OVERRIDE_FIRST = 3120, // row k at first + k
    IDC_TQ8_UI_AUTO_FIRST = 3130,
    IDC_TQ8_BO_OFF_FIRST = 3140,
    IDC_TQ8_BO_ON_FIRST = 3150,
    IDC_TQ8_BO_AUTO_FIRST = 3160,
    IDC_TQ8_AO_VALUE1 = 3170,
    IDC_TQ8_AO_VALUE2 = 3171,
    IDC_TQ8_AO_FORCE1 = 3172,
    IDC_TQ8_AO_FORCE2 = 3173,
    IDC_TQ8_AO_AUTO1 = 3174,
    IDC_TQ8_AO_AUTO2 = 3175,
    IDC_TQ8_AO_SETTINGS = 3176,
    IDC_TQ8_LOCK = 3177,
    IDC_TQ8_OUTPUT_GROUP = 3178,

    // CAnalogOutputSettings
    IDD_ANALOG_OUTPUT_SETTINGS = 414,
    IDC_AO_RANGE_FIRST = 3800,  // AO-1..AO-4
    IDC_AO_INVERT_FIRST = 3804, // "Invert", disabled in the template
    IDC_AO_RANGE_LABEL_FIRST = 3808,

    // COperar
    IDD_OPERAR = 521,
    IDC_OPER_NUMBER = 3200,
    IDC_OPER_PREVIOUS = 3201,
    IDC_OPER_NEXT = 3202,
    IDC_OPER_HINT = 3203,
    IDC_OPER_SINGLE_GROUP = 3204,
    IDC_OPER_ON = 3205,
    IDC_OPER_OFF = 3206,
    IDC_OPER_OVERRIDE_ON = 3207,
    IDC_OPER_OVERRIDE_OFF = 3208,
    IDC_OPER_AUTO = 3209,
    IDC_OPER_OPER = 3210, // "Oper."
    IDC_OPER_STATUS = 3211,
    IDC_OPER_PANEL = 3212,
    IDC_OPER_ALL_GROUP = 3213,
    IDC_OPER_UNIT_FIRST = 3214, // master, slave 100..103
    IDC_OPER_ALL_ON = 3219,
    IDC_OPER_ALL_OFF = 3220,
    IDC_OPER_ALL_OVERRIDE_ON = 3221,
    IDC_OPER_ALL_OVERRIDE_OFF = 3222,
    IDC_OPER_ALL_AUTO = 3223,
    IDC_OPER_GROUPS_GROUP = 3224,
    IDC_OPER_GROUPS_ON = 3225,
    IDC_OPER_GROUPS_OFF = 3226,
    IDC_OPER_GROUPS_OVERRIDE_ON = 3227,
    IDC_OPER_GROUPS_OVERRIDE_OFF = 3228,
    IDC_OPER_GROUPS_AUTO = 3229,
    IDC_OPER_LOCK = 3230,

    // CPriority
    IDD_PRIORITY = 522,
    IDC_PRIO_HEAD = 3300,
    IDC_PRIO_NAMES_HEAD = 3301,
    IDC_PRIO_ROW_FIRST = 3302,  // ten rows
    IDC_PRIO_NAME_FIRST = 3312, // ten names
    IDC_PRIO_PROGRESS = 3322,
    IDC_PRIO_PREVIOUS = 3323,
    IDC_PRIO_NEXT = 3324,
};

void RegisterPanelTemplates();
