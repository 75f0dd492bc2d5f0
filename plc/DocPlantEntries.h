#pragma once
// The report entries of the call, assignment and control instructions:
// SUB_CALL, OUT_ASSIGN, AHU_STAGE, PROP_CONTROL and SECTIO_LABEL.
// PlantDocEntries lists them by type.

#include "plc/DocEntry.h"

void WriteSubCallEntry(DocEntryContext& entry);      // 30
void WriteOutAssignEntry(DocEntryContext& entry);    // 21
void WriteAhuStageEntry(DocEntryContext& entry);     // 31
void WritePropControlEntry(DocEntryContext& entry);  // 22
void WriteSectionLabelEntry(DocEntryContext& entry); // 29
