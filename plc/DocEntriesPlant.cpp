#include "plc/DocEntry.h"

std::span<const DocEntryRow> PlantDocEntries() {
    return {};
}
