#include "plc/DocEntry.h"
#include "plc/DocLogicBoxes.h"

std::span<const DocEntryRow> LogicDocEntries() {
    static constexpr DocEntryRow kRows[] = {
        {kTypeLightGroup, WriteLightGroupEntry},
        {kTypeLeaderCalc, WriteLeaderEntry},
    };
    return kRows;
}
