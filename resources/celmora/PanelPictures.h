#pragma once
// The pictures of the unit panel and the operator panel, drawn by code at the
// sizes the panels copy them with: inputs, outputs and the analog output
// (48 x 48, each also with the question marks of a unit off line), the override
// padlocks (38 x 38), the pulse output (23 x 22), the input override padlock
// (25 x 26) and the worded padlocks of the operator panel (48 x 64).

enum : int {
    IDB_INPUT_OFF = 700,
    IDB_INPUT_ON = 701,
    IDB_OUTPUT_OFF = 702,
    IDB_OUTPUT_ON = 703,
    IDB_ANALOG_OUTPUT = 704,
    IDB_OFFLINE_FIRST = 705, // the five above, in the same order, with question marks
    IDB_INPUT_OFF_OFFLINE = 705,
    IDB_INPUT_ON_OFFLINE = 706,
    IDB_OUTPUT_OFF_OFFLINE = 707,
    IDB_OUTPUT_ON_OFFLINE = 708,
    IDB_ANALOG_OUTPUT_OFFLINE = 709,
    IDB_PADLOCK_COMM = 710,  // yellow: overridden through the communication ports
    IDB_PADLOCK_LOCAL = 711, // red: overridden at the unit
    IDB_PULSE_OUTPUT = 712,
    IDB_INPUT_OVERRIDE = 713,
    IDB_PADLOCK_COMM_WORD = 714,  // yellow padlock over the word COMM
    IDB_PADLOCK_LOCAL_WORD = 715, // red padlock over the word LOCAL
};

// The off-line form of one of the five unit pictures.
constexpr int OfflinePicture(int picture) {
    return picture - IDB_INPUT_OFF + IDB_OFFLINE_FIRST;
}

void RegisterPanelPictures();
