#include "plc/DocEntry.h"

std::span<const DocEntryRow> ControlDocEntries() {
    return {};
}
