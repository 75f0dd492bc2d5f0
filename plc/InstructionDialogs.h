#pragma once
// The instruction dialogs and choosers the editor's create commands run, by
// their template. instructions/ registers each at start-up
// (RegisterInstructionDialogs, called by the shell's InstallStartupHooks), so
// the editor names no dialog class. A template nothing registered is a dialog
// not in this build: the editor says so and writes nothing.
//
// An instruction dialog takes and gives its block through g_instructionExchange
// and sets g_instructionAccepted; a chooser's opener returns the choice (1..4,
// 0 for none).

#include <functional>
#include <span>

// Runs the dialog modally; the chooser's choice, else 0.
using InstructionDialogOpener = int (*)();

void RegisterInstructionDialog(int templateId, InstructionDialogOpener open);

// Whether the dialog of this template is in this build.
bool InstructionDialogAvailable(int templateId);
// Runs it; 0 when it is not in this build.
int RunInstructionDialog(int templateId);

// Tests put a stand-in here that plays every dialog of the table.
inline std::function<int(int templateId)> g_instructionDialogStandIn;
