#pragma once
// The message queue of the user-interface thread and its pump. Posted messages,
// user input, paints and timer ticks are taken in that order of priority, one per
// call, as the Windows queue hands them out; timer ticks come only when nothing
// else is waiting, and at most one per timer.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Afx.h"

class CDialog;

// Takes at most one pending event (posted message, user input, paint, due timer
// tick) and dispatches it; the "peek, remove, translate, dispatch" step of a long
// operation. Returns whether it dispatched one. Handlers may pump again and open
// further modal dialogs: that nesting is allowed on purpose.
bool PumpMessage();

// When the next window timer is due on the process clock (MonotonicMs), if any
// timer runs: how long a wait may last before a tick is owed.
std::optional<std::int64_t> NextTimerDueMs();
// Whether a timer of the dialog's own window or of one of its controls runs: an
// owner's ticks go on beneath a modal dialog but never give it input.
bool HasOwnTimer(const CDialog& dialog);

// The dialog that takes user input now: the top running dialog, or none while a
// message box or file dialog is up or the top dialog is still initialising.
CDialog* TopModalDialog();
// Running dialogs, bottom first.
std::vector<CDialog*> RunningDialogs();

// Makes every SetTimer fail (returns 0) while set, to test the dialogs' reaction.
void SetTimerFailureForTest(bool fail);
