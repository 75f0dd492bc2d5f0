#pragma once
// The report entries of the assignment and control instructions: OUT_ASSIGN
// (its family's row names it), AHU_STAGE, PROP_CONTROL and SECTIO_LABEL
// (PlantDocEntries lists these by type).

#include "plc/DocEntry.h"

void WriteOutAssignEntry(DocEntryContext& entry);    // 21
void WriteAhuStageEntry(DocEntryContext& entry);     // 31
void WritePropControlEntry(DocEntryContext& entry);  // 22
void WriteSectionLabelEntry(DocEntryContext& entry); // 29
