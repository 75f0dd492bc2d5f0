#pragma once
// The report entries of the call, assignment and plant instructions: SUB_CALL,
// OUT_ASSIGN, AHU_STAGE, PROP_CONTROL, TOTALIZER, ALTER_PARALL, HOUR_METER and
// SECTIO_LABEL. PlantDocEntries lists them by type, with MINIMUM, MAXIMUM and
// AVERAGE, which are function boxes.

#include "plc/DocEntry.h"

void WriteSubCallEntry(DocEntryContext& entry);      // 30
void WriteOutAssignEntry(DocEntryContext& entry);    // 21
void WriteAhuStageEntry(DocEntryContext& entry);     // 31
void WritePropControlEntry(DocEntryContext& entry);  // 22
void WriteTotalizerEntry(DocEntryContext& entry);    // 23
void WriteAlterParallEntry(DocEntryContext& entry);  // 27
void WriteHourMeterEntry(DocEntryContext& entry);    // 28
void WriteSectionLabelEntry(DocEntryContext& entry); // 29

// A read an entry makes itself; 0 when it failed or there is no reader.
template <typename Read, typename... Args> float ValueOrZero(const Read& read, Args... args) {
    if (!read) return 0.0f;
    return read(args...).value_or(0.0f);
}

// Hours run as whole hours, minutes and seconds (the fraction's seconds truncated).
struct HoursMinutesSeconds {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
HoursMinutesSeconds SplitHours(float hours);

// The stage count an ALTER_PARALL box draws from its first register's value:
// truncated, within the instruction's 2..8 stages.
int AlterStageCount(float registerValue);
