#include <array>

#include "plc/DocControlEntries.h"

namespace {

constexpr int kFixedRows = 3;
constexpr int kSpecialRows = kTypeSpecialLast - kTypeSpecialFirst + 1;

constexpr std::array<DocEntryRow, kFixedRows + kSpecialRows> kRows = [] {
    std::array<DocEntryRow, kFixedRows + kSpecialRows> rows{{
        {kTypePid, WritePidEntry},
        {kTypePropStager, WritePropStagerEntry},
        {kTypeStaggeredStart, WriteStaggeredStartEntry},
    }};
    // Every user special block has the same entry.
    for (int type = kTypeSpecialFirst; type <= kTypeSpecialLast; ++type)
        rows[static_cast<std::size_t>(kFixedRows + type - kTypeSpecialFirst)] = {type, WriteSpecialEntry};
    return rows;
}();

} // namespace

std::span<const DocEntryRow> ControlDocEntries() {
    return kRows;
}
