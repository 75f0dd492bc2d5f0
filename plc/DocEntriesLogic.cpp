/*
 * Pairs one logic block type with the function that writes its entry.
 */
#include "plc/DocEntry.h"
#include "plc/DocLogicBoxes.h"

std::span<const DocEntryRow> LogicDocEntries() {
    static constexpr DocEntryRow kRows[] = {
        {kTypeLeaderCalc, WriteLeaderEntry},
    };
    return kRows;
}
