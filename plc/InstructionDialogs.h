#pragma once
// The instruction dialogs and choosers the editor's create commands run, one
// row per dialog template. A row without an opener is a dialog not in this
// build: the editor says so and writes nothing.
//
// To wire a dialog: put its opener into its row in InstructionDialogs.cpp:
//     {152, "CLogicMathComp", RunInstruction<CLogicMathComp>},
//     {405, "CSelectOutputAssignment", RunChooser<CSelectOutputAssignment>},
// An instruction dialog takes and gives its block through g_instructionExchange
// and sets g_instructionAccepted; a chooser's opener returns the choice (1..4,
// 0 for none).

#include <functional>
#include <span>

#include "platform/ui/Framework.h"

// Runs the dialog modally; the chooser's choice, else 0.
using InstructionDialogOpener = int (*)();

struct InstructionDialogRow {
    int templateId = 0;
    const char* dialog = "";
    InstructionDialogOpener open = nullptr;
};

// The instruction dialogs and choosers by template.
enum InstructionDialogTemplate : int {
    kDialogLogicMathComp = 152,
    kDialogLightGroup = 156,
    kDialogTimer = 154,
    kDialogJump = 158,
    kDialogAssignOutput = 159,
    kDialogProportional = 169,
    kDialogTotalizer = 195,
    kDialogAlterParall = 248,
    kDialogSectionLabel = 250,
    kDialogHourMeter = 253,
    kDialogSubCall = 325,
    kDialogAhuStage = 326,
    kDialogSpecial = 355,
    kDialogPid = 394,
    kDialogProportionalChooser = 395,
    kDialogLeaderCalc = 396,
    kDialogStagerChooser = 397,
    kDialogPropStager = 398,
    kDialogStaggeredStart = 399,
    kDialogMultiTransfer = 400,
    kDialogOutputChooser = 405,
};

std::span<const InstructionDialogRow> InstructionDialogRows();

// Whether the dialog of this template is in this build.
bool InstructionDialogAvailable(int templateId);
// Runs it; 0 when it is not in this build.
int RunInstructionDialog(int templateId);

// Tests put a stand-in here that plays every dialog of the table.
inline std::function<int(int templateId)> g_instructionDialogStandIn;

template <class Dialog> int RunInstruction() {
    Dialog dialog;
    dialog.DoModal();
    return 0;
}
template <class Chooser> int RunChooser() {
    Chooser chooser;
    chooser.DoModal();
    return chooser.m_choice;
}
