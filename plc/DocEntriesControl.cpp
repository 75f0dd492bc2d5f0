/*
 * Pairs three control block types with their entry writers and hands them out as a span.
 */
#include <array>

#include "plc/DocControlEntries.h"

namespace {

constexpr std::array<DocEntryRow, 3> kRows{{
    {kTypePid, WritePidEntry},
    {kTypePropStager, WritePropStagerEntry},
    {kTypeStaggeredStart, WriteStaggeredStartEntry},
}};

} // namespace

std::span<const DocEntryRow> ControlDocEntries() {
    return kRows;
}
