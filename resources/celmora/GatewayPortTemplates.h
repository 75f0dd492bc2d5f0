#pragma once
// Dialog template of the GTW7 gateway's port settings (CCommSetupGTW7).

enum : int {
    IDD_COMM_SETUP_GTW7 = 453,
    // COM1 at +0, COM2 at +10: address, protocol, baud rate, stop bits, parity,
    // response timeout and its note, poll delay and its note, write function (two radios)
    IDC_GP_ADDRESS = 3700,
    IDC_GP_PROTOCOL = 3701,
    IDC_GP_BAUD = 3702,
    IDC_GP_STOP = 3703,
    IDC_GP_PARITY = 3704,
    IDC_GP_TIMEOUT = 3705,
    IDC_GP_TIMEOUT_NOTE = 3706,
    IDC_GP_DELAY = 3707,
    IDC_GP_DELAY_NOTE = 3708,
    IDC_GP_FUNC16 = 3709, // "Func. 16", then "Func. 06" at +20
    IDC_GP_FUNC06 = 3729,
    IDC_GP_FUNC05 = 3740, // +port; shown disabled, bound to nothing
    IDC_GP_FUNC15 = 3742, // +port
    IDC_GP_PORT_STEP = 10,
    IDC_GP_MAX_MASTER = 3750,
    IDC_GP_MSTP_ID = 3751,
    IDC_GP_BREAK = 3752,
    IDC_GP_ID_SOURCE = 3753, // three radios: last digit of IP, NVRAM, EEPROM in TQ
    IDC_GP_IP_ID = 3756,
    IDC_GP_ID_LINE = 3757,
    IDC_GP_SAVE_ID = 3758,
    IDC_GP_FIRE_RESFLT = 3759, // two radios: "Use GTW7 RES_FLT", "Use GTW7 remotes"
    IDC_GP_FIRE_REMOTES = 3760,
    IDC_GP_FIRE_FIRST = 3761,
    IDC_GP_FIRE_CHECK = 3762,
    IDC_GP_FLOAT_TYPE = 3763,
    IDC_GP_FLOAT_SUPPORT = 3764,
    IDC_GP_SAVE = 3765,
    IDC_GP_SAVE_RESTART = 3766,
    IDC_GP_DEFAULTS = 3767,
};
