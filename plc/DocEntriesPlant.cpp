/*
 * Pairs two plant block types with their writers; static storage keeps the returned span valid.
 */
#include "plc/DocEntry.h"
#include "plc/DocLogicBoxes.h"
#include "plc/DocPlantEntries.h"

std::span<const DocEntryRow> PlantDocEntries() {
    static constexpr DocEntryRow kRows[] = {
        {kTypePropControl, WritePropControlEntry},
        {kTypeAhuStage, WriteAhuStageEntry},
    };
    return kRows;
}
