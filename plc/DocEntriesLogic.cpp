#include "plc/DocEntry.h"

std::span<const DocEntryRow> LogicDocEntries() {
    return {};
}
