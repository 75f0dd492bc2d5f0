#pragma once
// Each instruction dialog and chooser registered against its template in the
// PLC editor's table (plc/InstructionDialogs.h), at start-up.

void RegisterInstructionDialogs();
