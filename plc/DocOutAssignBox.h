#pragma once
// The report entry of OUT_ASSIGN blocks; the assignment family's row names it.

#include "plc/DocEntry.h"

void WriteOutAssignEntry(DocEntryContext& entry);
