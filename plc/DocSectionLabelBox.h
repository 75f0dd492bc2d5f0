#pragma once
// The report entry of SECTIO_LABEL blocks; the label family's row names it.

#include "plc/DocEntry.h"

void WriteSectionLabelEntry(DocEntryContext& entry);
