#pragma once
// The report entries of the output assignment (its family's row names it) and
// of the section label.

#include "plc/DocEntry.h"

void WriteOutAssignEntry(DocEntryContext& entry);    // 21
void WriteSectionLabelEntry(DocEntryContext& entry); // 29
